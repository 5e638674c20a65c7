/*
 * Runs the life of a single hidden-or-shown window that is found through a slot pointer owned by
 * the derived class's code. ShowInSlot either hands the merchandise to the existing window or
 * makes one, and OnInitDialog then builds the view and calls the hooks in order. Closing only
 * hides; real destruction ends in PostNcDestroy, which frees the view, empties the slot and
 * deletes the object.
 */
#include "dialog/settings/DlgMerchViewHost.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "ioview/base/IoViewBase.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

IMPLEMENT_DYNAMIC(CDlgMerchViewHost, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMerchViewHost, CDialogEx)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgMerchViewHost::CDlgMerchViewHost(const T_HostSpec& spec, CDlgMerchViewHost** ppSlot, CWnd* pParent)
    : CDialogEx(spec.m_nIDD, pParent), m_Spec(spec), m_ppSlot(ppSlot)
{
}

// Also reached without PostNcDestroy having run, so it clears the slot and the view itself. The
// comparison leaves a slot holding another window untouched.
CDlgMerchViewHost::~CDlgMerchViewHost()
{
    if (*m_ppSlot == this)
        *m_ppSlot = nullptr;
    delete m_pView;
}

CDlgMerchViewHost* CDlgMerchViewHost::OpenInSlot(CDlgMerchViewHost** ppSlot)
{
    // A filled slot is not enough: the object is stored there before its window is made.
    return *ppSlot && ::IsWindow((*ppSlot)->GetSafeHwnd()) ? *ppSlot : nullptr;
}

void CDlgMerchViewHost::ShowMerchInView()
{
    if (!m_pView || !m_pMerch)
        return;
    // With a main frame the change goes through it; otherwise the view is told directly.
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->OnViewMerchChanged(m_pView, m_pMerch);
    else
        m_pView->OnVDataMerchChanged(m_pMerch->GetMarketId(), m_pMerch->GetCode(), m_pMerch);
}

BOOL CDlgMerchViewHost::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);  // the view lays itself out
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    m_pView = MakeView();
    if (m_pView) {
        m_pView->SetCenterManager(pDoc ? pDoc->m_pAbsCenterManager : nullptr);
        // If the view's window cannot be made, the object is dropped and the pointer nulled; the
        // dialog still opens, and later code tests the pointer.
        if (!m_pView->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x100, this, CRect(0, 0, 0, 0), m_Spec.m_nViewID)) {
            delete m_pView;
            m_pView = nullptr;
        }
    }
    if (m_pView) {
        OnViewCreated();
        ShowMerchInView();
        m_pView->SetFocus();
        m_pView->RegisterHotKeyTarget(1, EHKTMerch);
        OnViewReady();
    }
    SetTitle();
    // Size first, then centre: CenterWindow works from the current size, and the client area read
    // below must be the final one.
    SetWindowPos(nullptr, 0, 0, m_Spec.m_iWidth, m_Spec.m_iHeight, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    CenterWindow();
    CRect rc;
    GetClientRect(&rc);
    if (m_pView)
        m_pView->MoveWindow(&rc);
    // Paired with UnRegister in OnDestroy, so the notify centre does not keep a destroyed window.
    CUiNotifyCenter::GetInistance()->Register(this);
    return FALSE;  // the view has the focus
}

void CDlgMerchViewHost::SetTitle()
{
    SetWindowText(CLanguage::GetInistance().TranslateText(m_Spec.m_pszTitleKey, m_Spec.m_pszTitle));
}

bool CDlgMerchViewHost::UiNotifyUpdate()
{
    if (GetSafeHwnd())
        SetTitle();
    return false;
}

void CDlgMerchViewHost::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    if (int(eUpdate) == 2 && GetSafeHwnd())
        ResetSkin(0);
}

void CDlgMerchViewHost::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // Sizes can arrive before the view exists, or after its window has gone.
    if (m_pView && ::IsWindow(m_pView->GetSafeHwnd())) {
        m_pView->MoveWindow(0, 0, cx, cy);
        Invalidate(FALSE);
    }
}

BOOL CDlgMerchViewHost::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgMerchViewHost::OnPaint()
{
    // Without validating, Windows would keep sending WM_PAINT, as no paint DC is opened here.
    ValidateRect(nullptr);  // the view covers the client area
}

void CDlgMerchViewHost::OnClose()
{
    ShowWindow(SW_HIDE);
}

void CDlgMerchViewHost::OnDestroy()
{
    CUiNotifyCenter::GetInistance()->UnRegister(this);
    CDialogEx::OnDestroy();
}

void CDlgMerchViewHost::PostNcDestroy()
{
    delete m_pView;
    // Nulled because the destructor, run by the delete below, deletes this pointer again.
    m_pView = nullptr;
    if (*m_ppSlot == this)
        *m_ppSlot = nullptr;
    CDialogEx::PostNcDestroy();
    delete this;
}

int CDlgMerchViewHost::ShowInSlot(CDlgMerchViewHost** ppSlot, CMerch* pMerch, CDlgMerchViewHost* (*make)(CWnd*))
{
    if (!pMerch)
        return 2;
    if (CDlgMerchViewHost* pDlg = OpenInSlot(ppSlot)) {
        pDlg->m_pMerch = pMerch;
        pDlg->ShowMerchInView();
        pDlg->ShowWindow(pDlg->IsIconic() ? SW_RESTORE : SW_SHOW);
        pDlg->SetActiveWindow();
        pDlg->BringWindowToTop();
        return 2;
    }
    CWnd* pMain = AfxGetMainWnd();
    CDlgMerchViewHost* pDlg = make(pMain);
    // Must be set before Create: OnInitDialog runs inside it and passes this merchandise to the
    // view.
    pDlg->m_pMerch = pMerch;
    *ppSlot = pDlg;
    if (!pDlg->Create(pDlg->m_Spec.m_nIDD, pMain)) {
        delete pDlg;
        return 2;
    }
    pDlg->ShowWindow(SW_SHOW);
    return 2;
}
