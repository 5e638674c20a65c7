#include "toolbar/MyContainerBar.h"

IMPLEMENT_DYNAMIC(CMyContainerBar, CControlBar)

BOOL CMyContainerBar::Create(LPCTSTR lpszCaption, CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_StrCaption = lpszCaption ? lpszCaption : L"";
    m_dwStyle = dwStyle & CBRS_ALL;
    const DWORD dwWndStyle = (dwStyle & ~CBRS_ALL) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CWnd::Create(NULL, lpszCaption, dwWndStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

CSize CMyContainerBar::DefaultSizeFor(bool bWorkAreaKnown)
{
    // 330 * 2.618 = 863.94, truncated.
    return bWorkAreaKnown ? CSize(int(330 * 2.618), 330) : CSize(700, 330);
}

void CMyContainerBar::AddWindow(CWnd* pWnd)
{
    if (pWnd && !HasWindow(pWnd))
        m_aWnds.Add(pWnd);
}

void CMyContainerBar::RemoveWindow(CWnd* pWnd)
{
    for (INT_PTR i = m_aWnds.GetSize() - 1; i >= 0; --i)
        if (m_aWnds[i] == pWnd)
            m_aWnds.RemoveAt(i);
}

bool CMyContainerBar::HasWindow(CWnd* pWnd) const
{
    for (INT_PTR i = 0; i < m_aWnds.GetSize(); ++i)
        if (m_aWnds[i] == pWnd)
            return true;
    return false;
}

CSize CMyContainerBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
}
