#include "common/BalloonMsg.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace {

// 1 asks every running balloon to close, 0 lets them run.
std::atomic<int> g_balloonCloseFlag{0};
// The anchor window's class, registered on first use.
CString g_strBalloonClass;
// Balloons alive now; only the UI thread touches it.
std::vector<CBalloonMsgWnd*> g_liveBalloons;

// Posted to a balloon to end it outside the handler that decided so.
constexpr UINT WM_BALLOON_QUIT = WM_USER + 0x1B1;

} // namespace

BEGIN_MESSAGE_MAP(CBalloonMsgWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_BALLOON_QUIT, &CBalloonMsgWnd::OnBalloonQuit)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CBalloonMsgWnd::OnToolTipNeedText)
END_MESSAGE_MAP()

CBalloonMsgWnd::CBalloonMsgWnd()
{
    g_liveBalloons.push_back(this);
}

CBalloonMsgWnd::~CBalloonMsgWnd()
{
    g_liveBalloons.erase(std::remove(g_liveBalloons.begin(), g_liveBalloons.end(), this), g_liveBalloons.end());
    delete[] m_pText;
    m_pText = nullptr;
}

std::vector<CBalloonMsgWnd*> CBalloonMsgWnd::GetLiveBalloons()
{
    return g_liveBalloons;
}

BOOL CBalloonMsgWnd::CreateBalloon(CWnd* pParent)
{
    POINT pt{0, 0};
    ::GetCursorPos(&pt);
    pt.x -= kParentOffset;
    pt.y -= kParentOffset;
    if (g_strBalloonClass.IsEmpty())
        g_strBalloonClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    // Never painted: it only anchors the tooltip and receives its notices; it must
    // never take the activation (the caller's focus change closes the balloon).
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE, g_strBalloonClass, L"BalloonMsgAnchor", WS_POPUP, pt.x, pt.y,
                    2 * kParentOffset, 2 * kParentOffset, pParent ? pParent->GetSafeHwnd() : nullptr, nullptr, nullptr);
}

int CBalloonMsgWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_tip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON)) {
        TOOLINFOW ti{};
        ti.cbSize = sizeof(ti);
        ti.uFlags = TTF_TRACK;
        ti.hwnd = m_hWnd;
        ti.uId = 1;
        GetClientRect(&ti.rect);
        ti.lpszText = LPSTR_TEXTCALLBACKW;
        m_tip.SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        m_tip.SendMessage(TTM_SETTITLEW, WPARAM(m_nIcon), reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(m_strTitle)));
        if (m_bPosition)
            m_tip.SendMessage(TTM_TRACKPOSITION, 0, MAKELPARAM(m_nX, m_nY));
        m_tip.SendMessage(TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
    }
    // The timer runs even when the tooltip failed, so the balloon still ends.
    m_nTimer = SetTimer(kTimerId, kTimerPeriodMs, nullptr);
    m_bOwnedByWindow = true;
    return 0;
}

BOOL CBalloonMsgWnd::OnToolTipNeedText(UINT /*id*/, NMHDR* pHeader, LRESULT* pResult)
{
    *pResult = 0;
    ::SendMessageW(pHeader->hwndFrom, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
    auto* pInfo = reinterpret_cast<NMTTDISPINFOW*>(pHeader);
    if (pHeader->idFrom == reinterpret_cast<UINT_PTR>(m_hWnd) && (pInfo->uFlags & TTF_IDISHWND))
        return FALSE;
    if (m_strBody.IsEmpty())
        return FALSE;
    delete[] m_pText;
    m_pText = nullptr;
    const int nLen = m_strBody.GetLength();
    m_pText = new (std::nothrow) wchar_t[size_t(nLen) + 1];
    if (!m_pText)
        return FALSE;
    std::wmemcpy(m_pText, static_cast<LPCWSTR>(m_strBody), size_t(nLen));
    m_pText[nLen] = L'\0';
    pInfo->lpszText = m_pText;
    return TRUE;
}

BOOL CBalloonMsgWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
    if (pHeader && pHeader->code == TTN_POP && m_tip.GetSafeHwnd() && pHeader->hwndFrom == m_tip.GetSafeHwnd()) {
        *pResult = 0;
        Quit();
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

void CBalloonMsgWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (m_bStop || g_balloonCloseFlag.load() != 0) {
        Quit();
    } else if (kDisplayTimeMs != 0 && m_tip.GetSafeHwnd()) {
        // Counted whether or not the tip could show (an empty balloon ends too).
        ++m_nTicks;
        if (UINT(m_nTicks) * kTimerPeriodMs >= kDisplayTimeMs)
            Quit();
    }
    if (!m_bQuitting && m_tip.GetSafeHwnd() && m_tip.IsWindowVisible() && CallerStateChanged())
        Quit();
    CWnd::OnTimer(nIDEvent);
}

void CBalloonMsgWnd::GetCallerGuiInfo(GUITHREADINFO* pInfo) const
{
    std::memset(pInfo, 0, sizeof(*pInfo));
    pInfo->cbSize = sizeof(*pInfo);
    pInfo->hwndActive = ::GetActiveWindow();
    pInfo->hwndFocus = ::GetFocus();
    pInfo->hwndCapture = ::GetCapture();
}

bool CBalloonMsgWnd::CallerStateChanged()
{
    if (!m_snapshot.hwndFocus) {
        GetCallerGuiInfo(&m_snapshot);
        return false;
    }
    GUITHREADINFO now;
    GetCallerGuiInfo(&now);
    return now.hwndFocus != m_snapshot.hwndFocus || now.hwndActive != m_snapshot.hwndActive ||
           now.hwndCapture != m_snapshot.hwndCapture || ((now.flags ^ m_snapshot.flags) & ~DWORD(GUI_CARETBLINKING)) != 0;
}

void CBalloonMsgWnd::RequestStop()
{
    m_bStop = TRUE;
    Quit();
}

void CBalloonMsgWnd::Quit()
{
    if (m_bQuitting)
        return;
    m_bQuitting = true;
    if (m_hWnd)
        PostMessage(WM_BALLOON_QUIT, 0, 0);
}

LRESULT CBalloonMsgWnd::OnBalloonQuit(WPARAM, LPARAM)
{
    DestroyWindow();  // deletes this object (PostNcDestroy)
    return 0;
}

void CBalloonMsgWnd::OnDestroy()
{
    if (m_nTimer)
        KillTimer(m_nTimer);
    m_nTimer = 0;
    m_bQuitting = true;  // the tooltip's pop while it goes needs no answer
    if (m_tip.GetSafeHwnd())
        m_tip.DestroyWindow();
    CWnd::OnDestroy();
}

void CBalloonMsgWnd::PostNcDestroy()
{
    // Before creation succeeded the caller still owns the object.
    if (m_bOwnedByWindow)
        delete this;
}

BOOL CBalloonMsgWnd::PreTranslateMessage(MSG* pMsg)
{
    if (m_tip.GetSafeHwnd())
        m_tip.SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CBalloonMsgWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

void ShowBalloonMsg(CString strTitle, CString strBody, int nIcon, const POINT* pWhere)
{
    POINT cursor{0, 0};
    ::GetCursorPos(&cursor);
    const POINT pt = pWhere ? *pWhere : cursor;
    if (pt.x < 0 || pt.y < 0)
        return;
    // A quit request that came just before this balloon reaches every older one
    // now, so clearing the flag below cannot make them miss it.
    if (g_balloonCloseFlag.load() != 0) {
        for (CBalloonMsgWnd* p : CBalloonMsgWnd::GetLiveBalloons())
            p->RequestStop();
    }
    auto* pBalloon = new CBalloonMsgWnd;
    pBalloon->m_dwCallerThread = ::GetCurrentThreadId();
    pBalloon->m_strTitle = strTitle;
    pBalloon->m_strBody = strBody;
    pBalloon->m_nIcon = nIcon;
    pBalloon->m_bPosition = TRUE;
    pBalloon->m_nX = pt.x;
    pBalloon->m_nY = pt.y;
    g_balloonCloseFlag.store(0);
    // No owner: the balloon must not follow or activate any window of the caller.
    if (!pBalloon->CreateBalloon(nullptr)) {
        delete pBalloon;  // creation failed: nothing to show, nothing left behind
        return;
    }
    // The anchor stays hidden: the tracked tooltip shows by itself, and a shown anchor, which
    // paints nothing, left a blank square under the pointer over the frame.
}

void QuitBalloonMsgThreads()
{
    g_balloonCloseFlag.store(1);
    for (CBalloonMsgWnd* p : CBalloonMsgWnd::GetLiveBalloons())
        p->RequestStop();
}

int GetBalloonCloseFlag()
{
    return g_balloonCloseFlag.load();
}
