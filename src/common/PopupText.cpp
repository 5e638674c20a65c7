#include "common/PopupText.h"

IMPLEMENT_DYNAMIC(CPopupText, CWnd)

BEGIN_MESSAGE_MAP(CPopupText, CWnd)
    ON_WM_PAINT()
    ON_MESSAGE(WM_SETTEXT, &CPopupText::OnSetText)
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_MBUTTONDOWN()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

static CString& PopupClassName()
{
    static CString s_strClass;
    return s_strClass;
}

CPopupText::CPopupText()
    : m_szMargins(4, 4), m_nOptions(0), m_nShowTimer(0), m_nWatchTimer(0), m_bCancel(FALSE)
{
    // The status-bar font of the system when it answers, else the GUI font.
    LOGFONT lf{};
    CFont* pGui = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    if (pGui)
        pGui->GetLogFont(&lf);
    m_font.CreateFontIndirect(&lf);
}

CPopupText::~CPopupText()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

BOOL CPopupText::CreatePopup(CPoint pt, CWnd* pOwner, UINT nOptions, UINT nID)
{
    m_nOptions = nOptions;
    return CreateEx(WS_EX_TOPMOST, nullptr, nullptr, WS_POPUP | WS_VISIBLE, pt.x, pt.y, 0, 0,
                    pOwner ? pOwner->GetSafeHwnd() : nullptr, reinterpret_cast<HMENU>(UINT_PTR(nID)));
}

BOOL CPopupText::PreCreateWindow(CREATESTRUCT& cs)
{
    CString& strClass = PopupClassName();
    if (strClass.IsEmpty())
        strClass = AfxRegisterWndClass(0);
    cs.lpszClass = strClass;
    cs.style = WS_POPUP | WS_BORDER;   // created hidden
    cs.dwExStyle |= WS_EX_TOOLWINDOW;
    return CWnd::PreCreateWindow(cs);
}

void CPopupText::PostNcDestroy() {}

void CPopupText::DrawText(CDC& dc, LPCTSTR lpText, CRect& rc, UINT flags)
{
    CFont* pOld = dc.SelectObject(&m_font);
    dc.DrawText(lpText, -1, &rc, flags);
    dc.SelectObject(pOld);
}

LRESULT CPopupText::OnSetText(WPARAM wParam, LPARAM lParam)
{
    LPCTSTR lpText = reinterpret_cast<LPCTSTR>(lParam);
    CClientDC dc(this);
    CRect rc;
    GetWindowRect(rc);
    int x = (m_nOptions & PTS_JUSTIFYRIGHT) ? rc.right : rc.left;
    int y = rc.top;
    DrawText(dc, lpText ? lpText : _T(""), rc, DT_CALCRECT);
    rc.InflateRect(m_szMargins);
    if (m_nOptions & PTS_JUSTIFYRIGHT)
        x -= rc.Width();
    SetWindowPos(nullptr, x, y, rc.Width(), rc.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
    return Default();
}

void CPopupText::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(rc);
    dc.FillSolidRect(rc, ::GetSysColor(COLOR_INFOBK));
    CString strText;
    GetWindowText(strText);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_INFOTEXT));
    DrawText(dc, strText, rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

void CPopupText::ShowDelayed(UINT nMsec)
{
    if (m_nWatchTimer)
        KillTimer(m_nWatchTimer);
    m_nWatchTimer = SetTimer(kTimerWatch, kWatchPeriod, nullptr);
    m_bCancel = FALSE;
    if (nMsec > 0)
        m_nShowTimer = SetTimer(kTimerShow, nMsec, nullptr);
    else
        ShowNow();
}

void CPopupText::ShowNow()
{
    ShowWindow(SW_SHOWNA);
    Invalidate();
    UpdateWindow();
}

void CPopupText::Cancel()
{
    if (m_hWnd) {
        if (m_nShowTimer)
            KillTimer(m_nShowTimer);
        if (m_nWatchTimer)
            KillTimer(m_nWatchTimer);
        ShowWindow(SW_HIDE);
    }
    m_nShowTimer = m_nWatchTimer = 0;
}

void CPopupText::OnTimer(UINT_PTR nIDEvent)
{
    CWnd::OnTimer(nIDEvent);
    if (nIDEvent == kTimerShow) {
        ShowNow();
        KillTimer(m_nShowTimer);
        m_nShowTimer = 0;
    } else if (nIDEvent == kTimerWatch) {
        HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
        if (!hOwner)
            return;
        CPoint pt;
        ::GetCursorPos(&pt);
        HWND hUnder = ::WindowFromPoint(pt);
        if (hUnder != m_hWnd && hUnder != hOwner) {
            m_bCancel = TRUE;
            Cancel();
        }
    }
}

void CPopupText::OnLButtonDown(UINT nFlags, CPoint point)
{
    Cancel();
    CWnd::OnLButtonDown(nFlags, point);
}

void CPopupText::OnRButtonDown(UINT nFlags, CPoint point)
{
    Cancel();
    CWnd::OnRButtonDown(nFlags, point);
}

void CPopupText::OnMButtonDown(UINT nFlags, CPoint point)
{
    Cancel();
    CWnd::OnMButtonDown(nFlags, point);
}

int CPopupText::OnMouseActivate(CWnd*, UINT, UINT)
{
    return MA_NOACTIVATE;
}

CPopupText& GetSharedPopupText()
{
    // Never destroyed: at exit the window system is already gone; the process frees it.
    static CPopupText* s_pPopup = new CPopupText;
    return *s_pPopup;
}
