// Balloon tips: shown where asked without taking the focus, closed by their own time,
// by the close flag, by the tooltip's pop and by a change of the caller's focus; a new
// balloon after a quit request leaves no older one behind.
#include "common/BalloonMsg.h"

#include "afx.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <string>

namespace pt = platform::test;

namespace {

class BalloonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Balloon lifetimes are counted in timer ticks: only the test moves the clock.
        pt::FreezeClock(true);
        CloseAll();
    }
    void TearDown() override
    {
        CloseAll();
        pt::FreezeClock(false);
    }
    static void CloseAll()
    {
        QuitBalloonMsgThreads();
        pt::Pump();
        ASSERT_TRUE(CBalloonMsgWnd::GetLiveBalloons().empty());
    }
    // One period of the balloon timers.
    static void Tick()
    {
        pt::AdvanceClock(int(CBalloonMsgWnd::kTimerPeriodMs));
        pt::Pump();
    }
    static CBalloonMsgWnd* Only()
    {
        auto live = CBalloonMsgWnd::GetLiveBalloons();
        return live.size() == 1 ? live[0] : nullptr;
    }
    static bool TipVisible(CBalloonMsgWnd* p) { return p && p->GetToolTip().GetSafeHwnd() && p->GetToolTip().IsWindowVisible(); }
};

// A plain top-level window with two edits to move the focus between.
struct TwoEdits {
    HWND top = nullptr, a = nullptr, b = nullptr;
    TwoEdits()
    {
        top = ::CreateWindowExW(0, L"STATIC", L"Owner", WS_POPUP | WS_VISIBLE, 50, 50, 300, 120, nullptr, nullptr,
                                nullptr, nullptr);
        a = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 10, 120, 24, top, nullptr, nullptr, nullptr);
        b = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 50, 120, 24, top, nullptr, nullptr, nullptr);
        ::SetActiveWindow(top);
        ::SetFocus(a);
        pt::Pump();
    }
    ~TwoEdits()
    {
        ::DestroyWindow(top);
        pt::Pump();
    }
};

} // namespace

TEST_F(BalloonTest, ShowsTitleIconAndBodyAtThePointAndClosesAfter100Ticks)
{
    POINT where{400, 300};
    ShowBalloonMsg(L"连接断开", L"行情服务器连接已断开，正在重连", TTI_WARNING, &where);
    pt::Pump();
    CBalloonMsgWnd* p = Only();
    ASSERT_NE(p, nullptr);
    HWND anchor = p->GetSafeHwnd();
    HWND tip = p->GetToolTip().GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(anchor));
    ASSERT_TRUE(TipVisible(p));
    EXPECT_FALSE(::IsWindowVisible(anchor));  // it paints nothing: no blank square on the screen
    EXPECT_EQ(GetBalloonCloseFlag(), 0);

    wchar_t title[64] = {};
    TTGETTITLE gt{};
    gt.dwSize = sizeof(gt);
    gt.pszTitle = title;
    gt.cch = 64;
    ::SendMessageW(tip, TTM_GETTITLE, 0, reinterpret_cast<LPARAM>(&gt));
    EXPECT_EQ(std::wstring(title), L"连接断开");
    EXPECT_EQ(gt.uTitleBitmap, UINT(TTI_WARNING));
    // The balloon's stem points at the requested point: it hangs just below it.
    RECT rt{};
    ::GetWindowRect(tip, &rt);
    EXPECT_GE(where.x, rt.left);
    EXPECT_LE(where.x, rt.right);
    EXPECT_NEAR(rt.top, where.y, 2);
    // Long bodies wrap at 250 pixels.
    EXPECT_EQ(::SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), CBalloonMsgWnd::kMaxTipWidth);

    for (int i = 1; i < 100; ++i)
        Tick();
    ASSERT_EQ(Only(), p) << "closed before its 3000 ms";
    EXPECT_TRUE(TipVisible(p));
    Tick();
    pt::Pump();
    EXPECT_TRUE(CBalloonMsgWnd::GetLiveBalloons().empty());
    EXPECT_FALSE(::IsWindow(anchor));
    EXPECT_FALSE(::IsWindow(tip));
}

TEST_F(BalloonTest, PointLeftOfOrAboveTheScreenShowsNothing)
{
    const POINT points[] = {{-1, 300}, {300, -1}, {-5, -5}};
    for (const POINT& pt0 : points) {
        ShowBalloonMsg(L"t", L"b", TTI_INFO, &pt0);
        pt::Pump();
        EXPECT_TRUE(CBalloonMsgWnd::GetLiveBalloons().empty()) << pt0.x << "," << pt0.y;
    }
}

TEST_F(BalloonTest, TextRequestHandsTheBodyOnlyWhenThereIsOne)
{
    struct Case {
        const wchar_t* body;
        BOOL handled;
    } cases[] = {{L"金叉信号：均线上穿", TRUE}, {L"", FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "body '" << CStringA(c.body).GetString() << "'");
        POINT where{200, 200};
        ShowBalloonMsg(L"预警", c.body, TTI_INFO, &where);
        pt::Pump();
        CBalloonMsgWnd* p = Only();
        ASSERT_NE(p, nullptr);
        NMTTDISPINFOW di{};
        wchar_t sentinel[] = L"untouched";
        di.lpszText = sentinel;
        di.hdr.hwndFrom = p->GetToolTip().GetSafeHwnd();
        di.hdr.idFrom = 1;
        di.hdr.code = TTN_NEEDTEXTW;
        LRESULT result = 99;
        EXPECT_EQ(p->OnToolTipNeedText(1, &di.hdr, &result), c.handled);
        EXPECT_EQ(result, 0);
        if (c.handled)
            EXPECT_EQ(std::wstring(di.lpszText), c.body);
        else
            EXPECT_EQ(di.lpszText, sentinel);
        // A request for a tool that is the window itself is not the balloon's.
        di.lpszText = sentinel;
        di.hdr.idFrom = reinterpret_cast<UINT_PTR>(p->GetSafeHwnd());
        di.uFlags = TTF_IDISHWND;
        EXPECT_FALSE(p->OnToolTipNeedText(0, &di.hdr, &result));
        EXPECT_EQ(di.lpszText, sentinel);
        CloseAll();
    }
}

TEST_F(BalloonTest, CloseFlagClosesEveryBalloonAndShowClearsIt)
{
    POINT p1{100, 100}, p2{500, 400};
    ShowBalloonMsg(L"A", L"first", TTI_INFO, &p1);
    ShowBalloonMsg(L"B", L"second", TTI_ERROR, &p2);
    pt::Pump();
    ASSERT_EQ(CBalloonMsgWnd::GetLiveBalloons().size(), 2u);  // without a quit request both stay

    QuitBalloonMsgThreads();
    EXPECT_EQ(GetBalloonCloseFlag(), 1);
    pt::Pump();
    EXPECT_TRUE(CBalloonMsgWnd::GetLiveBalloons().empty());

    ShowBalloonMsg(L"C", L"third", TTI_NONE, &p1);
    EXPECT_EQ(GetBalloonCloseFlag(), 0);
    pt::Pump();
    Tick();
    ASSERT_NE(Only(), nullptr);
    EXPECT_EQ(Only()->GetTitle(), CString(L"C"));
}

TEST_F(BalloonTest, QuitThenShowLeavesOnlyTheNewBalloon)
{
    // The status bar's pattern: every notice asks older balloons to give way first.
    POINT where{300, 300};
    ShowBalloonMsg(L"旧", L"older notice", TTI_INFO, &where);
    pt::Pump();
    ASSERT_NE(Only(), nullptr);
    for (const wchar_t* title : {L"新1", L"新2"}) {
        QuitBalloonMsgThreads();
        ShowBalloonMsg(title, L"newer notice", TTI_INFO, &where);  // clears the flag at once
        pt::Pump();
        Tick();
        CBalloonMsgWnd* p = Only();
        ASSERT_NE(p, nullptr) << "older balloon missed the quit request";
        EXPECT_EQ(p->GetTitle(), CString(title));
        EXPECT_TRUE(TipVisible(p));
    }
}

TEST_F(BalloonTest, FocusChangeClosesButShowingTakesNoFocus)
{
    TwoEdits w;
    ASSERT_EQ(::GetFocus(), w.a);
    POINT where{120, 140};
    ShowBalloonMsg(L"时间", L"09:31:05", TTI_INFO, &where);
    pt::Pump();
    EXPECT_EQ(::GetFocus(), w.a);
    EXPECT_EQ(::GetActiveWindow(), w.top);
    for (int i = 0; i < 5; ++i)
        Tick();  // first tick takes the snapshot; nothing changed since
    CBalloonMsgWnd* p = Only();
    ASSERT_NE(p, nullptr);

    ::SetFocus(w.b);
    Tick();
    pt::Pump();
    EXPECT_TRUE(CBalloonMsgWnd::GetLiveBalloons().empty());
}

TEST_F(BalloonTest, ClickIntoAnotherWindowCloses)
{
    TwoEdits w;
    POINT where{120, 140};
    ShowBalloonMsg(L"提示", L"click elsewhere", TTI_INFO, &where);
    pt::Pump();
    Tick();
    ASSERT_NE(Only(), nullptr);
    pt::Click(w.b, 5, 5);
    pt::Pump();
    Tick();
    pt::Pump();
    EXPECT_TRUE(CBalloonMsgWnd::GetLiveBalloons().empty());
}

TEST_F(BalloonTest, TooltipPopClosesTheBalloon)
{
    POINT where{250, 250};
    ShowBalloonMsg(L"pop", L"body", TTI_INFO, &where);
    pt::Pump();
    CBalloonMsgWnd* p = Only();
    ASSERT_NE(p, nullptr);
    HWND anchor = p->GetSafeHwnd();
    p->GetToolTip().SendMessage(TTM_POP, 0, 0);
    pt::Pump();
    EXPECT_TRUE(CBalloonMsgWnd::GetLiveBalloons().empty());
    EXPECT_FALSE(::IsWindow(anchor));
}
