/*
 * Hosts one CIoViewMainMonitoring in a dialog and keeps it sized to the client area. OnInitDialog
 * creates the view and registers for language and skin notices; OnSize fits it again through
 * LayoutView, and OnClose tells it that its host was hidden. The view is a raw owned pointer,
 * freed in PostNcDestroy, or in the destructor if no window was made.
 */
#include "dialog/alarm/DlgImmediateMonitoring.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "ioview/panels/IoViewMainMonitoring.h"
#include "quotemodel/Language.h"

IMPLEMENT_DYNCREATE(CDlgImmediateMonitoring, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgImmediateMonitoring, CDialogEx)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDlgImmediateMonitoring::CDlgImmediateMonitoring(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgImmediateMonitoring::~CDlgImmediateMonitoring()
{
    CUiNotifyCenter::GetInistance()->UnRegister(this);
    delete m_pView;  // a window that never came leaves its view here
}

BOOL CDlgImmediateMonitoring::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);  // the view fills the client area itself
    m_pView = new CIoViewMainMonitoring;
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    m_pView->SetCenterManager(pDoc ? pDoc->m_pAbsCenterManager : nullptr);
    // A failed Create leaves m_pView null, which LayoutView and OnClose test, so the dialog still
    // opens without its view.
    if (!m_pView->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, CRect(0, 0, 0, 0), IDC_VIEW)) {
        delete m_pView;
        m_pView = nullptr;
    } else {
        m_pView->SetHideRightMenu(1);
    }
    CUiNotifyCenter::GetInistance()->Register(this);
    SetTitle();
    CenterWindow();
    LayoutView();
    return TRUE;
}

void CDlgImmediateMonitoring::SetTitle()
{
    if (GetSafeHwnd())
        SetWindowText(CLanguage::GetInistance().TranslateText(L"dlgImmediateMonitroing_1", L"即时监察"));
}

void CDlgImmediateMonitoring::LayoutView()
{
    // WM_SIZE can arrive before OnInitDialog has made the view.
    if (!m_pView || !::IsWindow(m_pView->GetSafeHwnd()))
        return;
    CRect rc;
    GetClientRect(&rc);
    m_pView->MoveWindow(&rc);
    m_pView->ShowWindow(SW_SHOW);
}

BOOL CDlgImmediateMonitoring::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_RBUTTONDOWN)
        return TRUE;  // no context menu anywhere in the window
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgImmediateMonitoring::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    LayoutView();
    Invalidate();
}

void CDlgImmediateMonitoring::OnClose()
{
    // Kept for the next showing: hidden, not destroyed.
    ShowWindow(SW_HIDE);
    if (m_pView)
        m_pView->OnHostHidden();
}

void CDlgImmediateMonitoring::OnDestroy()
{
    // Unregistered before the window goes, so no notice reaches SetTitle or ResetSkin on a dead
    // window.
    CUiNotifyCenter::GetInistance()->UnRegister(this);
    CDialogEx::OnDestroy();
}

BOOL CDlgImmediateMonitoring::OnEraseBkgnd(CDC*)
{
    return TRUE;  // the view covers the whole client area
}

void CDlgImmediateMonitoring::OnPaint()
{
    // Nothing is drawn, but the area must be marked valid, or Windows would keep sending WM_PAINT.
    ValidateRect(nullptr);
}

void CDlgImmediateMonitoring::PostNcDestroy()
{
    // The view's window went with this one; the dialog object stays with the frame.
    delete m_pView;
    // Null here makes the destructor's delete do nothing.
    m_pView = nullptr;
    CDialogEx::PostNcDestroy();
}

bool CDlgImmediateMonitoring::UiNotifyUpdate()
{
    SetTitle();
    return false;
}

void CDlgImmediateMonitoring::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    if (eUpdate != ESFUSkin)
        return;
    ResetSkin(0);
    SetTitle();
}
