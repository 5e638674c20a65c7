/*
 * Shows short-lived popups of two kinds: toasts that close when their time is up or on a click,
 * and one index toast that hides and is reused. The show functions set an object's options, create
 * its window, fit the text with the vexa_tips helpers and position it; InitWindow starts the
 * display timer, which HandleCustomMessage answers. g_pIndex carries the index toast from one call
 * to the next until its window is destroyed. Both kinds delete themselves on the final message, so
 * the returned pointers are valid only while the window lives.
 */
#include "common/UIToast.h"

#include "common/UITips.h"

#include "afx.h"
#include "duilib/UIlib.h"

#include <algorithm>

using namespace DuiLib;

namespace {

// Timer ids. The display timer is killed when it fires; the hover timer repeats every kHoverMs.
constexpr UINT kTimerShow = 1;
constexpr UINT kTimerHover = 2;
constexpr UINT kHoverMs = 500;
constexpr DWORD kIndexTextColor = 0xFF30B774;
// The index toast's rows around its text: title 38, gap 12, gap 20, separator 1,
// gap 10, button row 30, bottom gap 10.
constexpr int kIndexChrome = 38 + 12 + 20 + 1 + 10 + 30 + 10;
constexpr int kIndexMinWidth = 344;

// The one index toast; cleared when its window goes.
CUIIndex* g_pIndex = nullptr;

void FitToastText(CPaintManagerUI& pm, HWND h, const std::wstring& text, DWORD color)
{
    vexa_tips::Fit fit = vexa_tips::FitToast(vexa_tips::MeasureLines(h, vexa_tips::SplitLines(text), pm.GetFont(3)));
    // The text column starts 44 pixels in (gap, icon, gap): leave it the whole text width.
    fit.windowWidth = std::max<int>({fit.windowWidth, fit.textWidth + 60, int(pm.GetInitSize().cx)});
    vexa_tips::ApplyFit(pm, h, fit, text, color, L"0,4,0,0", false, true);
}

void FitIndexText(CPaintManagerUI& pm, HWND h, const std::wstring& text)
{
    vexa_tips::Fit fit = vexa_tips::FitToast(vexa_tips::MeasureLines(h, vexa_tips::SplitLines(text), pm.GetFont(3)));
    if (fit.inLabel) {
        if (pm.FindControl(L"content")) {
            // ApplyFit leaves the window size alone in the label form, so the layout's own size is
            // set here.
            SIZE init = pm.GetInitSize();
            vexa_tips::ApplyFit(pm, h, fit, text, kIndexTextColor, L"0,4,0,0", false, true);
            ::SetWindowPos(h, nullptr, 0, 0, init.cx, init.cy, SWP_NOZORDER | SWP_NOMOVE);
            return;
        }
        // A reused toast has lost its label to an earlier long text: a short
        // text goes into the rich-text form too.
        fit.inLabel = false;
        // Two rows of 20. With the minimum width and the surrounding rows added below, the window
        // becomes 344 by 161.
        fit.lines = 2;
        fit.textWidth = 220;
        fit.windowWidth = 266;
        fit.windowHeight = 40;
    }
    fit.windowWidth = std::max(fit.windowWidth, kIndexMinWidth);
    fit.windowHeight += kIndexChrome;
    // Indented as the layout's own label.
    vexa_tips::ApplyFit(pm, h, fit, text, kIndexTextColor, L"20,4,20,0", false, true);
}

std::wstring LayoutPath(bool whiteSkin, const wchar_t* name)
{
    return std::wstring(vexa_tips::SkinFolder(whiteSkin)) + name;
}

int WidthOf(const RECT& r)
{
    return r.right - r.left;
}
int HeightOf(const RECT& r)
{
    return r.bottom - r.top;
}

// Places toasts in a column centred over owner's client coordinates, 10 pixels apart.
void PlaceColumn(HWND owner, const std::vector<HWND>& windows)
{
    RECT ro{};
    ::GetWindowRect(owner, &ro);
    // Each toast counts with a gap, the last one included. Two toasts 40 high make 100, so under
    // an owner 600 high the tops lie at 250 and 300.
    int total = 0;
    for (HWND h : windows) {
        RECT r{};
        ::GetWindowRect(h, &r);
        total += HeightOf(r) + 10;
    }
    int y = HeightOf(ro) / 2 - total / 2;
    for (HWND h : windows) {
        RECT r{};
        ::GetWindowRect(h, &r);
        POINT pt{WidthOf(ro) / 2 - WidthOf(r) / 2, y};
        if (owner)
            ::ClientToScreen(owner, &pt);
        ::SetWindowPos(h, nullptr, pt.x, pt.y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
        y += HeightOf(r) + 10;
    }
}

} // namespace

const wchar_t* ToastLayoutName(int kind)
{
    switch (kind) {
    case kToastNormal:
        return L"ToastNormal.xml";
    case kToastError:
        return L"ToastError.xml";
    case kToastWarn:
        return L"ToastWarn.xml";
    // Unknown kinds count as OK here and in ToastTextColor; a new kind needs a case in both.
    default:
        return L"ToastOk.xml";
    }
}

DWORD ToastTextColor(int kind)
{
    switch (kind) {
    case kToastNormal:
        return 0xFF0B9DFF;
    case kToastError:
        return 0xFFFA3D41;
    case kToastWarn:
        return 0xFFFE8E01;
    default:
        return 0xFF30B774;
    }
}

int ToastSequenceStep(size_t count)
{
    // The time by which each toast in a sequence outlasts the one before. Six texts starting at
    // 3000 ms last 3000, 3800 and so on up to 7000; with five or fewer the step is 1000.
    return count > 5 ? 800 : 1000;
}

// ---- CUIToast -----------------------------------------------------------------------------------

CUIToast::CUIToast(LPCTSTR xmlPath) : CXMLWnd(xmlPath) {}
CUIToast::~CUIToast() = default;

LRESULT CUIToast::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // A click anywhere on the toast dismisses it; the message still goes on to the base class.
    if (uMsg == WM_LBUTTONDOWN)
        Close();
    return CXMLWnd::HandleMessage(uMsg, wParam, lParam);
}

void CUIToast::OnFinalMessage(HWND hWnd)
{
    ::KillTimer(hWnd, kTimerShow);
    CXMLWnd::OnFinalMessage(hWnd);
    delete this;
}

// The timer takes its time from m_nShowMs, so SetShowTime must come before Create. A negative time
// counts as 0, which SetTimer raises to its own minimum, so such a toast closes almost at once.
void CUIToast::InitWindow()
{
    ::SetTimer(m_hWnd, kTimerShow, UINT(std::max(m_nShowMs, 0)), nullptr);
}

UILIB_RESOURCETYPE CUIToast::GetResourceType() const
{
    return UILIB_ZIPRESOURCE;
}

LPCTSTR CUIToast::GetResourceID() const
{
    return MAKEINTRESOURCE(2601);
}

LRESULT CUIToast::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    if (uMsg == WM_TIMER && wParam == kTimerShow) {
        ::KillTimer(m_hWnd, kTimerShow);
        // The timer is killed first because a window timer keeps firing until it is stopped.
        bHandled = TRUE;
        Close();
        return 0;
    }
    // Leaves every other message to the normal handling.
    bHandled = FALSE;
    return 0;
}

// Drops the controls' notifications; the toast reacts to the mouse message and its timer instead.
void CUIToast::Notify(TNotifyUI&) {}

// ---- CUIIndex -----------------------------------------------------------------------------------

CUIIndex::CUIIndex(LPCTSTR xmlPath) : CXMLWnd(xmlPath) {}

CUIIndex::~CUIIndex()
{
    // Compared first, because an object whose creation failed was never stored and must not clear
    // the pointer to another.
    if (g_pIndex == this)
        g_pIndex = nullptr;
}

LRESULT CUIIndex::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return CXMLWnd::HandleMessage(uMsg, wParam, lParam);
}

void CUIIndex::OnFinalMessage(HWND hWnd)
{
    ::KillTimer(hWnd, kTimerShow);
    ::KillTimer(hWnd, kTimerHover);
    if (g_pIndex == this)
        g_pIndex = nullptr;
    CXMLWnd::OnFinalMessage(hWnd);
    delete this;
}

void CUIIndex::InitWindow()
{
    ::SetTimer(m_hWnd, kTimerShow, UINT(std::max(m_nShowMs, 0)), nullptr);
}

UILIB_RESOURCETYPE CUIIndex::GetResourceType() const
{
    return UILIB_ZIPRESOURCE;
}

LPCTSTR CUIIndex::GetResourceID() const
{
    return MAKEINTRESOURCE(2601);
}

LRESULT CUIIndex::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    bHandled = FALSE;
    if (uMsg != WM_TIMER)
        return 0;
    if (wParam == kTimerShow) {
        ::KillTimer(m_hWnd, kTimerShow);
        bHandled = TRUE;
        // Hidden, not closed, so that the next ShowIndexToast can reuse the window.
        ShowWindow(false, false);
    } else if (wParam == kTimerHover) {
        POINT pt{};
        RECT r{};
        ::GetCursorPos(&pt);
        ::GetWindowRect(m_hWnd, &r);
        // Checked by polling. While the cursor is over the toast its display timer is cancelled,
        // so it stays up as long as it is pointed at. Once the cursor has been there and left, the
        // next check hides it, within about half a second. If the cursor never enters, the display
        // timer does the hiding.
        if (::PtInRect(&r, pt)) {
            m_bHovered = true;
            ::KillTimer(m_hWnd, kTimerShow);
        } else if (m_bHovered) {
            ShowWindow(false, false);
            m_bHovered = false;
        }
    }
    return 0;
}

void CUIIndex::Notify(TNotifyUI& msg)
{
    // The button opens the link and hides the toast, which stays alive for reuse.
    if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender && msg.pSender->GetName() == L"MB_Ok") {
        vexa_tips::OpenHelpLink(m_strLink);
        ShowWindow(false, false);
    }
    CXMLWnd::Notify(msg);
}

// ---- showing ------------------------------------------------------------------------------------

CUIToast* ShowToast(HWND anchor, HWND parent, std::wstring text, int kind, bool whiteSkin, int showMs,
                    bool keepPosition)
{
    std::wstring path = LayoutPath(whiteSkin, ToastLayoutName(kind));
    auto* toast = new CUIToast(path.c_str());
    toast->SetKind(kind);
    toast->SetWhiteSkin(whiteSkin);
    // These setters come before Create because the timer starts while the window is being set up.
    toast->SetShowTime(showMs);
    HWND h = toast->Create(parent, L"Toast", WS_VISIBLE, WS_EX_TOOLWINDOW);
    if (!h || !::IsWindow(h))
        return nullptr;  // a window that failed to build has already deleted its object
    FitToastText(toast->PaintManager(), h, text, ToastTextColor(kind));
    toast->ShowWindow(true, true);
    // ShowToastSequence passes true, since PlaceColumn positions its toasts later.
    if (!keepPosition) {
        if (anchor && ::IsWindow(anchor)) {
            RECT ra{}, rt{};
            ::GetWindowRect(anchor, &ra);
            ::GetWindowRect(h, &rt);
            // An offset from the anchor's corner, converted to screen coordinates below: an anchor
            // 800 wide and a toast 300 wide give x = 250.
            POINT pt{WidthOf(ra) / 2 - WidthOf(rt) / 2, HeightOf(ra) / 2 - HeightOf(rt) / 2};
            ::ClientToScreen(anchor, &pt);
            ::SetWindowPos(h, nullptr, pt.x, pt.y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
        } else {
            toast->CenterWindow();
        }
    }
    return toast;
}

void ShowToastSequence(HWND owner, HWND parent, std::vector<std::wstring> texts, int kind, bool whiteSkin,
                       int firstShowMs)
{
    int step = ToastSequenceStep(texts.size());
    std::vector<HWND> windows;
    for (size_t i = 0; i < texts.size(); ++i) {
        // The later a toast stands in the list, the longer it stays, so the column empties from
        // the top.
        CUIToast* t = ShowToast(owner, parent, texts[i], kind, whiteSkin, int(i) * step + firstShowMs, true);
        if (t)  // a toast that could not be made leaves no gap in the column
            windows.push_back(t->GetHWND());
    }
    // Placed after the loop because the column's starting height depends on the heights of all the
    // toasts.
    PlaceColumn(owner, windows);
}

CUIIndex* ShowIndexToast(HWND parent, HWND, std::wstring text, std::wstring link, int x, int y, int kind,
                         bool whiteSkin, int showMs)
{
    CUIIndex* index = g_pIndex;
    // Drops a pointer whose window no longer exists, so that a new toast is made below.
    if (index && !::IsWindow(index->GetHWND()))
        index = g_pIndex = nullptr;
    if (!index) {
        std::wstring path = LayoutPath(whiteSkin, L"ToastIndex.xml");
        index = new CUIIndex(path.c_str());
        index->SetKind(kind);
        index->SetWhiteSkin(whiteSkin);
        index->SetLink(link);
        index->SetShowTime(showMs);
        HWND h = index->Create(parent, L"UIIndex", WS_VISIBLE, WS_EX_TOOLWINDOW);
        if (!h || !::IsWindow(h))
            return nullptr;
        FitIndexText(index->PaintManager(), h, text);
        index->ShowWindow(true, true);
        // Stored only once the window exists, so a failed creation leaves no pointer behind.
        g_pIndex = index;
        ::SetTimer(h, kTimerHover, kHoverMs, nullptr);
    } else {
        HWND h = index->GetHWND();
        // Stops the running countdown, so that the old time cannot hide the toast while it is
        // being refilled.
        if (::IsWindowVisible(h))
            ::KillTimer(h, kTimerShow);
        index->SetLink(link);
        // InitWindow does not run again for a window that already exists, so the display timer is
        // restarted by hand with the new time.
        index->SetShowTime(showMs);
        index->ShowWindow(true, true);
        ::SetTimer(h, kTimerShow, UINT(std::max(showMs, 0)), nullptr);
        FitIndexText(index->PaintManager(), h, text);
        ::SetTimer(h, kTimerHover, kHoverMs, nullptr);
    }
    HWND h = index->GetHWND();
    RECT r{};
    ::GetWindowRect(h, &r);
    int top = y;
    CWnd* main = AfxGetMainWnd();
    if (main && ::IsWindow(main->GetSafeHwnd())) {
        RECT rm{};
        ::GetWindowRect(main->GetSafeHwnd(), &rm);
        // Flips the toast above y when it would reach past 5 pixels from the main window's bottom
        // edge. With that edge at 1000, y = 900 and a height of 161, 1061 exceeds 995 and the top
        // becomes 739. Without a main window y is used as given.
        if (y + HeightOf(r) > rm.bottom - 5)
            top = y - HeightOf(r);
    }
    ::SetWindowPos(h, nullptr, x, top, WidthOf(r), HeightOf(r), SWP_NOZORDER);
    return index;
}

void ShowIndexToastSequence(HWND owner, HWND anchor, std::vector<std::wstring> texts, std::wstring link, int x,
                            int y, int kind, bool whiteSkin, int firstShowMs)
{
    int step = ToastSequenceStep(texts.size());
    std::vector<HWND> windows;
    for (size_t i = 0; i < texts.size(); ++i) {
        CUIIndex* t = ShowIndexToast(owner, anchor, texts[i], link, x, y, kind, whiteSkin,
                                     int(i) * step + firstShowMs);
        if (t)
            windows.push_back(t->GetHWND());
    }
    PlaceColumn(owner, windows);
}
