#include "dialog/news/DlgNews.h"

#include "config/ConfigManager.h"
#include "dialog/news/NewsShowView.h"

IMPLEMENT_DYNAMIC(CDlgNews, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgNews, CDialogEx)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_SIZE()
END_MESSAGE_MAP()

const wchar_t* const CDlgNews::kWndSizeId = L"Jpzx";

CDlgNews::CDlgNews(CWnd* pParent) : CDialogEx(IDD, pParent)
{
}

CDlgNews::~CDlgNews() = default;

void CDlgNews::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    // The hidden edit keeps the body as an edit shows it (CR LF line ends).
    if (!pDX->m_bSaveAndValidate) {
        CString StrBody = m_StrBody;
        StrBody.Replace(L"\r\n", L"\n");
        StrBody.Replace(L"\n", L"\r\n");
        DDX_Text(pDX, IDC_EDIT_BODY, StrBody);
    }
}

BOOL CDlgNews::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    int iWidth = kDefaultWidth, iHeight = kDefaultHeight;
    CWndSize Size;
    if (CConfigManager::Instance()->FindWndSize(kWndSizeId, Size)) {
        iWidth = Size.m_iWidth;
        iHeight = Size.m_iHeight;
    }
    MoveWindow(0, 0, iWidth, iHeight);
    CenterWindow(GetOwner());
    if (CWnd* pFrame = GetDlgItem(IDC_FRAME))
        pFrame->ShowWindow(SW_HIDE);
    if (CWnd* pEdit = GetDlgItem(IDC_EDIT_BODY))
        pEdit->ShowWindow(SW_HIDE);
    if (!m_StrTitle.IsEmpty())
        SetWindowText(m_StrTitle);
    if (!m_pNewsView) {
        CRect rc;
        GetClientRect(&rc);
        auto* pView = new CNewsShowView;
        if (pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, this, IDC_NEWS_VIEW, nullptr)) {
            m_pNewsView = pView;
            m_pNewsView->OnInitialUpdate();
            m_pNewsView->Invalidate();
            m_pNewsView->ShowWindow(SW_SHOW);
            m_pNewsView->SetNewsContent(m_StrTitle, m_StrTime, m_StrBody);
        } else {
            delete pView;
        }
    }
    if (m_uFocusTimer == 0)
        m_uFocusTimer = SetTimer(kTimerFocus, 100, nullptr);
    UpdateData(FALSE);
    if (m_pNewsView)
        m_pNewsView->SetFocus();
    return FALSE;
}

void CDlgNews::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerFocus) {
        if (m_pNewsView && ::IsWindow(m_pNewsView->GetSafeHwnd()))
            m_pNewsView->SetFocus();
        KillTimer(kTimerFocus);
        m_uFocusTimer = 0;
        return;
    }
    CDialogEx::OnTimer(nIDEvent);
}

void CDlgNews::OnDestroy()
{
    if (m_pNewsView && ::IsWindow(m_pNewsView->GetSafeHwnd()))
        m_pNewsView->DestroyWindow();
    m_pNewsView = nullptr;
    m_uFocusTimer = 0;
    CDialogEx::OnDestroy();
}

void CDlgNews::OnPaint()
{
    ValidateRect(nullptr);
}

void CDlgNews::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_pNewsView && ::IsWindow(m_pNewsView->GetSafeHwnd()))
        m_pNewsView->MoveWindow(0, 0, cx, cy);
}
