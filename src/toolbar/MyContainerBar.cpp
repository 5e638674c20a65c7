#include "toolbar/MyContainerBar.h"

IMPLEMENT_DYNAMIC(CMyContainerBar, CControlBar)

BEGIN_MESSAGE_MAP(CMyContainerBar, CControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

void CMyContainerBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    if (m_pCurWin && ::IsWindow(m_pCurWin->GetSafeHwnd()) && m_pCurWin->GetParent() == this && cx > 0 && cy > 0)
        m_pCurWin->MoveWindow(0, 0, cx, cy);
}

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
    // The first window left takes the removed current one's place.
    if (m_pCurWin == pWnd)
        m_pCurWin = nullptr;
    if (!m_pCurWin && m_aWnds.GetSize() > 0)
        SetCurWin(m_aWnds[0]);
}

int CMyContainerBar::SetCurWin(CWnd* pWnd)
{
    int iIndex = -1;
    for (INT_PTR i = 0; i < m_aWnds.GetSize(); ++i)
        if (m_aWnds[i] == pWnd)
            iIndex = int(i);
    if (iIndex < 0)
        return -1;
    m_pCurWin = pWnd;
    CRect rc;
    if (::IsWindow(m_hWnd))
        GetClientRect(&rc);
    for (INT_PTR i = 0; i < m_aWnds.GetSize(); ++i) {
        CWnd* p = m_aWnds[i];
        if (!p || !::IsWindow(p->GetSafeHwnd()))
            continue;
        if (p == pWnd && !rc.IsRectEmpty())
            p->MoveWindow(rc);
        p->ShowWindow(p == pWnd ? SW_SHOW : SW_HIDE);
    }
    return iIndex;
}

void CMyContainerBar::ToggleMyDock()
{
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(GetParentFrame()))
        pFrame->FloatControlBar(this, CPoint(0, 0));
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
