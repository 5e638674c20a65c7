// The caret: one per thread, owned by a window, hidden until shown with nested
// hiding, drawn inverted over the window's pixels, blinking on the tick clock, gone
// with its window, its window's focus or when another window makes one.
#include "afx.h"
#include "platform_test.h"

#include <gtest/gtest.h>

namespace pt = platform::test;

namespace {

constexpr COLORREF kBack = RGB(0, 128, 255);
constexpr COLORREF kInverted = RGB(255, 127, 0);

LRESULT CALLBACK FilledProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT rc;
        GetClientRect(h, &rc);
        HBRUSH b = CreateSolidBrush(kBack);
        FillRect(dc, &rc, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

const wchar_t* FilledClass()
{
    static bool done = false;
    if (!done) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = FilledProc;
        wc.lpszClassName = L"CoreCaretTestWnd";
        EXPECT_NE(RegisterClassW(&wc), 0);
        done = true;
    }
    return L"CoreCaretTestWnd";
}

// A top-level window with a border and a child, both filled with kBack; the clock
// stands still so the blink phase is the test's to choose.
class Caret : public ::testing::Test {
protected:
    void SetUp() override
    {
        pt::FreezeClock(true);
        SetCaretBlinkTime(500);
        top = CreateWindowExW(0, FilledClass(), L"", WS_POPUP | WS_VISIBLE | WS_BORDER, 100, 100, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
        child = CreateWindowExW(0, FilledClass(), L"", WS_CHILD | WS_VISIBLE, 150, 20, 120, 80, top, HMENU(1),
                                nullptr, nullptr);
        pt::Pump();
    }
    void TearDown() override
    {
        DestroyCaret();
        if (IsWindow(top))
            DestroyWindow(top);
        pt::Pump();
        SetCaretBlinkTime(530);
        pt::FreezeClock(false);
    }
    // A pixel of the window's client area as it shows.
    static COLORREF At(HWND h, int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(h, &p);
        RECT wr;
        GetWindowRect(h, &wr);
        return pt::RenderedPixel(h, p.x - wr.left, p.y - wr.top);
    }
    HWND top = nullptr, child = nullptr;
};

} // namespace

TEST_F(Caret, HiddenUntilShownAndHidingNests)
{
    ASSERT_TRUE(CreateCaret(top, nullptr, 2, 14));
    ASSERT_TRUE(SetCaretPos(20, 30));
    EXPECT_EQ(At(top, 20, 30), kBack);  // a new caret is hidden
    ASSERT_TRUE(ShowCaret(top));
    EXPECT_EQ(At(top, 20, 30), kInverted);
    EXPECT_EQ(At(top, 21, 43), kInverted);
    EXPECT_EQ(At(top, 22, 30), kBack);  // two pixels wide
    EXPECT_EQ(At(top, 20, 44), kBack);  // fourteen high
    EXPECT_TRUE(pt::RenderToPng(top, pt::OutputPath("core_caret_solid.png")));
    EXPECT_TRUE(HideCaret(top));
    EXPECT_TRUE(HideCaret(nullptr));  // null: the caret of this thread, whoever owns it
    EXPECT_TRUE(ShowCaret(top));
    EXPECT_EQ(At(top, 20, 30), kBack);  // hidden twice, shown once
    EXPECT_TRUE(ShowCaret(top));
    EXPECT_EQ(At(top, 20, 30), kInverted);
    // Another window does not own it.
    EXPECT_FALSE(HideCaret(child));
    EXPECT_FALSE(ShowCaret(child));
    POINT p{};
    ASSERT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p.x, 20);
    EXPECT_EQ(p.y, 30);
    // It is not part of what the window painted: painting again leaves it over the new pixels.
    InvalidateRect(top, nullptr, TRUE);
    pt::Pump();
    EXPECT_EQ(At(top, 20, 30), kInverted);
    EXPECT_EQ(At(top, 40, 30), kBack);
}

TEST_F(Caret, BlinksOnTheClockAndAMoveShowsItAtOnce)
{
    EXPECT_EQ(GetCaretBlinkTime(), 500u);
    ASSERT_TRUE(CreateCaret(top, nullptr, 1, 10));
    SetCaretPos(10, 10);
    ShowCaret(top);
    struct Step {
        int advance;
        bool shown;
    } steps[] = {{0, true}, {499, true}, {1, false}, {499, false}, {1, true}, {1000, true}, {500, false}};
    int t = 0;
    for (const Step& s : steps) {
        t += s.advance;
        SCOPED_TRACE(t);
        pt::AdvanceClock(s.advance);
        pt::Pump();
        EXPECT_EQ(At(top, 10, 12), s.shown ? kInverted : kBack);
    }
    // In the hidden half of a blink, a move shows it at the new place straight away.
    ASSERT_TRUE(SetCaretPos(50, 20));
    EXPECT_EQ(At(top, 50, 22), kInverted);
    EXPECT_EQ(At(top, 10, 12), kBack);
    pt::AdvanceClock(500);
    EXPECT_EQ(At(top, 50, 22), kBack);
    // A slower blink from now on; no blinking at all with INFINITE.
    ASSERT_TRUE(SetCaretBlinkTime(800));
    EXPECT_EQ(At(top, 50, 22), kInverted);
    pt::AdvanceClock(700);
    EXPECT_EQ(At(top, 50, 22), kInverted);
    pt::AdvanceClock(100);
    EXPECT_EQ(At(top, 50, 22), kBack);
    SetCaretBlinkTime(INFINITE);
    pt::AdvanceClock(5000);
    EXPECT_EQ(At(top, 50, 22), kInverted);
}

TEST_F(Caret, OneCaretPerThreadGoneWithItsWindow)
{
    ASSERT_TRUE(CreateCaret(top, nullptr, 2, 10));
    SetCaretPos(5, 5);
    ShowCaret(top);
    // The child makes one: the top-level's goes.
    ASSERT_TRUE(CreateCaret(child, nullptr, 3, 12));
    EXPECT_EQ(At(top, 5, 5), kBack);
    EXPECT_FALSE(ShowCaret(top));
    EXPECT_TRUE(SetCaretPos(7, 8));
    EXPECT_TRUE(ShowCaret(child));
    EXPECT_EQ(At(child, 7, 8), kInverted);
    POINT p{};
    EXPECT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p.x, 7);
    // Its window loses the focus without destroying it: the caret goes all the same.
    SetFocus(child);
    ASSERT_EQ(GetFocus(), child);
    SetFocus(top);
    EXPECT_EQ(At(child, 7, 8), kBack);
    EXPECT_FALSE(GetCaretPos(&p));
    ASSERT_TRUE(CreateCaret(child, nullptr, 3, 12));
    SetCaretPos(7, 8);
    ShowCaret(child);
    EXPECT_EQ(At(child, 7, 8), kInverted);
    // Its window goes: so does the caret.
    DestroyWindow(child);
    EXPECT_FALSE(ShowCaret(nullptr));
    EXPECT_FALSE(SetCaretPos(1, 1));
    EXPECT_FALSE(GetCaretPos(&p));
    EXPECT_FALSE(DestroyCaret());
    // A caret for a window that is gone cannot be made.
    SetLastError(0);
    EXPECT_FALSE(CreateCaret(child, nullptr, 1, 1));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Caret, GrayAndBitmapShapes)
{
    // Gray: every other pixel inverted.
    ASSERT_TRUE(CreateCaret(top, reinterpret_cast<HBITMAP>(1), 4, 4));
    SetCaretPos(30, 40);
    ShowCaret(top);
    EXPECT_EQ(At(top, 30, 40), kInverted);
    EXPECT_EQ(At(top, 31, 40), kBack);
    EXPECT_EQ(At(top, 31, 41), kInverted);
    // A bitmap: its size, white pixels invert, black ones leave the window alone.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP shape = CreateCompatibleBitmap(screen, 6, 8);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(mem, shape);
    RECT all{0, 0, 6, 8}, upper{0, 0, 6, 4};
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FillRect(mem, &upper, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(mem, old);
    DeleteDC(mem);
    ASSERT_TRUE(CreateCaret(top, shape, 0, 0));
    SetCaretPos(60, 40);
    ShowCaret(top);
    EXPECT_EQ(At(top, 30, 40), kBack);  // the gray one went
    EXPECT_EQ(At(top, 60, 40), kInverted);
    EXPECT_EQ(At(top, 65, 43), kInverted);
    EXPECT_EQ(At(top, 65, 44), kBack);
    EXPECT_EQ(At(top, 66, 40), kBack);
    DestroyCaret();
    DeleteObject(shape);
}

TEST_F(Caret, CWndCaretMembers)
{
    CWnd* wnd = CWnd::FromHandle(child);
    wnd->CreateSolidCaret(2, 9);
    CWnd::SetCaretPos(CPoint(12, 14));
    wnd->ShowCaret();
    EXPECT_EQ(CWnd::GetCaretPos(), CPoint(12, 14));
    EXPECT_EQ(At(child, 13, 22), kInverted);
    wnd->HideCaret();
    EXPECT_EQ(At(child, 13, 22), kBack);
    wnd->CreateGrayCaret(2, 2);
    CWnd::SetCaretPos(CPoint(0, 0));
    wnd->ShowCaret();
    EXPECT_EQ(At(child, 0, 0), kInverted);
    EXPECT_EQ(At(child, 1, 0), kBack);
    CWnd::DeleteTempMap();
}
