/*
 * Opens a web page in a window whose client area has a size chosen beforehand; title, address and
 * size are applied in OnInitDialog, so later setter calls do not alter an open window.
 */
#include "dialog/news/DlgWeb.h"

#include "quotemodel/Language.h"

IMPLEMENT_DYNAMIC(CDlgWeb, CWebDialog)

CDlgWeb::CDlgWeb(CWnd* pParent) : CWebDialog(IDD, pParent, kWndCefId) {}

CDlgWeb::~CDlgWeb()
{
    if (m_hWnd)
        DestroyWindow();
}

void CDlgWeb::SetSize(int iWidth, int iHeight)
{
    // One bad side replaces both: 1000 x 0 becomes 800 x 600.
    m_Size = iWidth > 0 && iHeight > 0 ? CSize(iWidth, iHeight) : CSize(int(kDefaultWidth), int(kDefaultHeight));
}

BOOL CDlgWeb::OnInitDialog()
{
    CWebDialog::OnInitDialog();
    SetWindowTextEx(LgConvertTS(m_StrTitle));
    // The window's size is the page's: the frame around it is added.
    CRect rcWindow, rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    // With 16 x 39 of frame, 800 x 600 becomes 816 x 639.
    SetWindowPos(nullptr, 0, 0, m_Size.cx + rcWindow.Width() - rcClient.Width(),
                 m_Size.cy + rcWindow.Height() - rcClient.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!m_StrUrl.IsEmpty())
        m_wndCef.Navigate(m_StrUrl);
    return TRUE;
}
