/*
 * Makes a centred dialog that keeps a browser, once it has one, stretched over its client area.
 */
#include "dialog/news/DlgWebContent.h"

#include "cefclient/WndCef.h"

IMPLEMENT_DYNAMIC(CDlgWebContent, CDialog)

BEGIN_MESSAGE_MAP(CDlgWebContent, CDialog)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgWebContent::CDlgWebContent(CWnd* pParent) : CDialog(IDD, pParent), m_pParent(pParent) {}

CDlgWebContent::~CDlgWebContent()
{
    // The window goes before the browser object, so an OnSize during the teardown still finds
    // m_pBrowser valid.
    if (m_hWnd)
        DestroyWindow();
    delete m_pBrowser;
}

CDlgWebContent* CDlgWebContent::CreateHidden(CWnd* pParent)
{
    auto* pDlg = new CDlgWebContent(pParent);
    if (!pDlg->Create(IDD, pParent)) {
        delete pDlg;
        return nullptr;
    }
    // From here the caller owns the object: closing the window does not delete it.
    return pDlg;
}

BOOL CDlgWebContent::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_StrTitle);
    MoveWindow(0, 0, kWidth, kHeight);
    CenterWindow();
    return TRUE;
}

void CDlgWebContent::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // MoveWindow in OnInitDialog already causes a WM_SIZE, when no browser is set yet.
    if (m_pBrowser && m_pBrowser->GetSafeHwnd())
        m_pBrowser->MoveWindow(0, 0, cx, cy);
}

void CDlgWebContent::OnPaint()
{
    ValidateRect(nullptr);
}

BOOL CDlgWebContent::OnEraseBkgnd(CDC*)
{
    return TRUE;
}
