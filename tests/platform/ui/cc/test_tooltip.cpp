// The tooltip control: tips over tools after the initial delay, from a subclassed
// tool window or from messages relayed in PreTranslateMessage; text asked for
// with TTN_GETDISPINFO; tracking balloons placed with TTM_TRACKPOSITION.
#include "cc_test_support.h"

using namespace cctest;

namespace {

HWND MakeTool(HWND parent, int x, int y, int cx, int cy)
{
    // The static's initializer runs on the first call and not again, so the class is registered
    // once however many tests call this. A second RegisterClassW with the same name in the module
    // would fail.
    static bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = L"CcTestTool";
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    return CreateWindowExW(0, L"CcTestTool", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, x, y, cx, cy, parent, nullptr,
                           nullptr, nullptr);
}

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(L"cc-tooltip-test") {}
};

// A window that hands mouse messages to its tooltip control, as MFC programs do.
class CRelayWnd : public CParentWnd {
public:
    CToolTipCtrl tip;
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // The tip is a member that has no window until the test creates it, and messages can
        // arrive before that. Relaying ahead of the base call shows the tip the message whatever
        // the base then returns.
        if (tip.GetSafeHwnd())
            tip.RelayEvent(pMsg);
        return CParentWnd::PreTranslateMessage(pMsg);
    }
};

} // namespace

TEST(ToolTip, SubclassedToolShowsTheParentsTextAfterTheDelay)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.CreateTop());
    HWND tool = MakeTool(parent.m_hWnd, 20, 20, 120, 40);
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&parent, TTS_ALWAYSTIP));
    EXPECT_TRUE(tip.GetExStyle() & WS_EX_TOOLWINDOW);
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = parent.m_hWnd;
    // With TTF_IDISHWND the id is the tool's window handle. The same value comes back as idFrom in
    // TTN_GETDISPINFO, which the handler below compares.
    ti.uId = reinterpret_cast<UINT_PTR>(tool);
    // No text is stored with the tool; the control asks ti.hwnd for it when a tip is about to
    // show.
    ti.lpszText = LPSTR_TEXTCALLBACK;
    ASSERT_TRUE(tip.SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
    EXPECT_EQ(tip.GetToolCount(), 1);
    // The lambda holds references to locals of this test, so it is taken off the parent before the
    // windows are destroyed.
    parent.answer = [&](NMHDR* h) -> LRESULT {
        if (h->code == TTN_GETDISPINFO) {
            auto* di = reinterpret_cast<NMTTDISPINFO*>(h);
            EXPECT_EQ(di->hdr.idFrom, reinterpret_cast<UINT_PTR>(tool));
            wcscpy(di->szText, L"最新价：12.34");
        }
        return 0;
    };
    pt::Pump();

    pt::MouseMove(tool, 30, 20);
    pt::Pump();
    EXPECT_FALSE(tip.IsWindowVisible());  // not before the initial delay
    // The delay is read back from the control, so the test holds for whatever default it uses. The
    // extra 50 ms puts the clock past the deadline, and the Pump lets the tip appear.
    pt::AdvanceClock(tip.GetDelayTime(TTDT_INITIAL) + 50);
    pt::Pump();
    ASSERT_TRUE(tip.IsWindowVisible());
    EXPECT_EQ(parent.Count(TTN_GETDISPINFO), 1);
    EXPECT_EQ(parent.Count(TTN_SHOW), 1);
    EXPECT_TRUE(tip.GetCurrentTool(nullptr));
    CRect tr, toolRect;
    tip.GetWindowRect(&tr);
    ::GetWindowRect(tool, &toolRect);
    EXPECT_GT(tr.top, toolRect.top);  // below the cursor
    EXPECT_GT(tr.Width(), 40);
    ASSERT_TRUE(pt::RenderToPng(tip.m_hWnd, pt::OutputPath("cc_tooltip.png")));

    // The mouse leaves the tool: the tip goes (TTN_POP).
    pt::MouseMove(parent.m_hWnd, 300, 200);
    pt::Pump();
    pt::AdvanceClock(150);
    pt::Pump();
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_EQ(parent.Count(TTN_POP), 1);
    parent.answer = nullptr;
    tip.DestroyWindow();
    parent.DestroyWindow();
    pt::Pump();
}

TEST(ToolTip, RelayedFromPreTranslateMessage)
{
    // In MFC it is the thread object's message loop that calls PreTranslateMessage, and a CWinApp
    // is that object for the main thread, so it is constructed before the windows.
    CTestApp app;
    CRelayWnd parent;
    ASSERT_TRUE(parent.CreateTop());
    HWND tool = MakeTool(parent.m_hWnd, 20, 80, 120, 40);
    ASSERT_TRUE(parent.tip.Create(&parent));
    // Without a rectangle the whole window is the tool. AddTool does not ask for subclassing, so
    // the tip learns of the mouse through RelayEvent alone.
    ASSERT_TRUE(parent.tip.AddTool(CWnd::FromHandle(tool), L"成交量"));
    CString text;
    parent.tip.GetText(text, CWnd::FromHandle(tool));
    EXPECT_EQ(text, CString(L"成交量"));
    parent.tip.SetDelayTime(TTDT_INITIAL, 200);
    pt::Pump();

    pt::MouseMove(tool, 40, 10);
    pt::Pump();
    pt::AdvanceClock(250);
    pt::Pump();
    EXPECT_TRUE(parent.tip.IsWindowVisible());
    // A click hides it; it does not come back while the mouse stays on the tool.
    pt::Click(tool, 40, 10);
    pt::Pump();
    EXPECT_FALSE(parent.tip.IsWindowVisible());
    // The point differs from the clicked one, so this is real movement within the tool. After
    // another 250 ms, more than the 200 ms delay, the tip must still be hidden.
    pt::MouseMove(tool, 42, 12);
    pt::Pump();
    pt::AdvanceClock(250);
    pt::Pump();
    EXPECT_FALSE(parent.tip.IsWindowVisible());

    parent.tip.UpdateTipText(L"换手率", CWnd::FromHandle(tool));
    parent.tip.GetText(text, CWnd::FromHandle(tool));
    EXPECT_EQ(text, CString(L"换手率"));
    parent.tip.DelTool(CWnd::FromHandle(tool));
    EXPECT_EQ(parent.tip.GetToolCount(), 0);
    parent.DestroyWindow();
    pt::Pump();
}

TEST(ToolTip, TrackingBalloonAtAPosition)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.CreateTop());
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&parent, TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON));
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    // There is no TTF_IDISHWND here, so uId is a plain number. TTM_TRACKACTIVATE finds the tool
    // again by hwnd and uId, which is why ti is passed unchanged later.
    ti.uFlags = TTF_TRACK;
    ti.hwnd = parent.m_hWnd;
    ti.uId = 1;
    ti.lpszText = const_cast<LPWSTR>(L"委托已提交，请在成交回报中查看结果。委托编号 20240819-0001");
    ASSERT_TRUE(tip.SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
    tip.SetMaxTipWidth(250);
    ASSERT_TRUE(tip.SetTitle(TTI_INFO, L"提示"));
    // The position is set before activation so that the balloon opens there. Both words are screen
    // coordinates: x 300, y 200.
    tip.SendMessage(TTM_TRACKPOSITION, 0, MAKELPARAM(300, 200));
    tip.SendMessage(TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
    pt::Pump();
    ASSERT_TRUE(tip.IsWindowVisible());
    CRect r;
    tip.GetWindowRect(&r);
    EXPECT_EQ(r.top, 200);  // the stem points at the position from below
    EXPECT_LE(r.left, 300);
    EXPECT_GE(r.right, 300);
    // The limit applies to the text; the further 40 pixels leave room for the margins and border,
    // so a width up to 290 passes.
    EXPECT_LE(r.Width(), 250 + 40);  // wrapped at the maximum width
    ASSERT_TRUE(pt::RenderToPng(tip.m_hWnd, pt::OutputPath("cc_tooltip_balloon.png")));
    // Tracking tips stay put however long it takes.
    pt::AdvanceClock(20000);
    pt::Pump();
    EXPECT_TRUE(tip.IsWindowVisible());
    tip.SendMessage(TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
    // There is no Pump before this check: deactivating must hide the tip before SendMessage
    // returns.
    EXPECT_FALSE(tip.IsWindowVisible());
    tip.DestroyWindow();
    parent.DestroyWindow();
    pt::Pump();
}
