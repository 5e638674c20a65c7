#include "dialog/news/WebDialog.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CWebDialog, CDialogEx)

BEGIN_MESSAGE_MAP(CWebDialog, CDialogEx)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CWebDialog::CWebDialog(UINT nIDTemplate, CWnd* pParent, UINT nCefId) : CDialogEx(nIDTemplate, pParent), m_nCefId(nCefId)
{
}

BOOL CWebDialog::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);  // the browser window fills the client area itself
    CRect rc;
    GetClientRect(&rc);
    m_wndCef.Create(m_nCefId, this, rc, CString());
    return TRUE;
}

void CWebDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CDialogEx::OnGetMinMaxInfo(lpMMI);
    if (!lpMMI)
        return;
    lpMMI->ptMaxTrackSize.x = std::max<LONG>(lpMMI->ptMaxTrackSize.x, m_sizeWanted.cx);
    lpMMI->ptMaxTrackSize.y = std::max<LONG>(lpMMI->ptMaxTrackSize.y, m_sizeWanted.cy);
}

void CWebDialog::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_wndCef.m_hWnd)
        m_wndCef.MoveWindow(0, 0, cx, cy);
}

void CWebDialog::OnCancel()
{
    DestroyWindow();
}

void CWebDialog::OnOK()
{
    DestroyWindow();
}

void CWebDialog::ShowOverMainWindow(const CString& StrTitle, const CString& StrUrl, const CRect& rect,
                                    const CPoint* pPlace)
{
    SetWindowTextEx(StrTitle);
    m_wndCef.Navigate(StrUrl);

    const int cx = rect.IsRectEmpty() ? int(kDefaultWidth) : rect.Width();
    const int cy = rect.IsRectEmpty() ? int(kDefaultHeight) : rect.Height();
    CRect rcOver;
    CWnd* pMain = AfxGetMainWnd();
    if (pMain && ::IsWindow(pMain->GetSafeHwnd()))
        pMain->GetWindowRect(&rcOver);
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcOver, 0);
    m_sizeWanted = CSize(cx, cy);
    const CPoint ptAt = pPlace ? *pPlace
                               : CPoint(rcOver.left + (rcOver.Width() - cx) / 2, rcOver.top + (rcOver.Height() - cy) / 2);
    SetWindowPos(&CWnd::wndTop, ptAt.x, ptAt.y, cx, cy, SWP_SHOWWINDOW);
}
