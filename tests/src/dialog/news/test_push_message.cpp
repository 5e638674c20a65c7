// The pushed-message pop-up on its own: what a message opens by its type and payload, the
// bottom bar of recommended news, the body's hit area, the hide timer that waits while the
// pointer rests on it, and pictures in both skins.
#include "dialog/news/DlgPushMessage.h"

#include "afx.h"
#include "config/UserPrivateConfig.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace pt = platform::test;
using Target = CDlgPushMessage::T_PushTarget;

// {"c":"S01"} and {"c":"价值"} in Base64url, without and with padding.
const char kStrategyS01[] = "eyJjIjoiUzAxIn0";
const char kModelValue[] = "eyJjIjoi5Lu35YC8In0=";

// The body is filled in for the caller because a message without one has an empty click area.
// Tests that need a title, a source or another body set those fields on the returned copy.
T_PushMessage Message(int type, const std::string& payload, const CString& url = CString())
{
    T_PushMessage m;
    m.m_iInfoType = type;
    m.m_strExData = payload;
    m.m_StrUrl = url;
    m.m_StrContent = L"正文";
    return m;
}

// The skin belongs to a manager shared by all tests, so the fixture notes it before a test can
// change it and puts it back afterwards. The pop-up is created once per test and stays hidden
// until Show.
class PushPopup : public ::testing::Test {
protected:
    void SetUp() override
    {
        iSkin = CSkinManager::GetSkinType();
        owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 700, 500, nullptr, nullptr);
        // A fatal failure here makes GoogleTest skip the test body, though TearDown still runs.
        ASSERT_TRUE(popup.CreatePopup(&owner));
        // 300 wide and 200 high. The tests click and sample at fixed client points that depend on
        // this size: y = 188, for example, lies 12 pixels above the lower edge, inside the bottom
        // bar.
        popup.MoveWindow(CRect(380, 280, 680, 480));
    }
    void TearDown() override
    {
        // The pop-up goes before its owner, since destroying an owner window destroys the windows
        // it owns too. The pump then handles what the two left in the queue while the members
        // still exist.
        popup.DestroyWindow();
        owner.DestroyWindow();
        pt::Pump();
        CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), false);
    }
    void Show(const T_PushMessage& m)
    {
        // The message is assigned before showing, and the pump lets queued work such as painting
        // finish before a test reads pixels or state.
        popup.AssignPushMessage(m);
        popup.ShowPushMessage();
        pt::Pump();
    }
    int iSkin = 0;
    CWnd owner;
    CDlgPushMessage popup;
};

} // namespace

TEST(PushPayload, Base64UrlDecodesBothAlphabetsPaddingOptionalAndRefusesTheRest)
{
    struct Case {
        std::string in;
        bool ok;
        std::string out;
    };
    // Worked example for "-_8": the characters stand for 62, 63 and 60, or 111110 111111 111100.
    // The first 16 of those 18 bits give FB FF and the two left over are dropped, so the padded
    // form yields the same bytes.
    const Case cases[] = {
        {kStrategyS01, true, "{\"c\":\"S01\"}"},
        {kModelValue, true, "{\"c\":\"\xE4\xBB\xB7\xE5\x80\xBC\"}"},
        {"-_8", true, "\xFB\xFF"},     // the URL alphabet's two characters
        {"-_8=", true, "\xFB\xFF"},
        {"+/8=", false, ""},            // the standard alphabet's are not Base64url
        {"abcde", false, ""},           // no length leaves a lone character
        {"ab===", false, ""},
        {"", true, ""},
        {"YQ", true, "a"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(CDlgPushMessage::DecodeBase64Url(c.in, out), c.ok) << c.in;
        // A refusal is judged by the return value alone; what out holds afterwards is left open.
        if (c.ok) {
            EXPECT_EQ(out, c.out) << c.in;
        }
    }
}

TEST(PushPayload, TargetsByTypeFromThePayloadOrTheLink)
{
    struct Case {
        const char* what;
        T_PushMessage msg;
        Target::E_Kind kind;
        CString text;
    };
    // Types 4 and 6 read a strategy from the payload, and 5, 7 and 30 a model, even when a link is
    // present, as in the row for 6. The other types here use the link and ignore the payload,
    // except 800, which opens nothing. The link's scheme is matched without regard to case, but
    // the text keeps its original spelling. Without a target the text is empty.
    const Case cases[] = {
        {"4: strategy", Message(4, kStrategyS01), Target::kQuantStrategy, L"S01"},
        {"6: strategy", Message(6, kStrategyS01, L"https://x.example/"), Target::kQuantStrategy, L"S01"},
        {"5: model", Message(5, kModelValue), Target::kStockModel, L"价值"},
        {"7: model", Message(7, kModelValue), Target::kStockModel, L"价值"},
        {"30: model", Message(30, kStrategyS01), Target::kStockModel, L"S01"},
        {"empty payload", Message(4, ""), Target::kNone, L""},
        {"not Base64url", Message(4, "e30+"), Target::kNone, L""},
        {"not JSON", Message(5, "bm90IGpzb24"), Target::kNone, L""},
        {"\"c\" missing", Message(5, "eyJkIjoiUzAxIn0"), Target::kNone, L""},
        {"\"c\" a number", Message(4, "eyJjIjoxMn0"), Target::kNone, L""},
        {"a JSON array", Message(4, "WyJjIl0"), Target::kNone, L""},
        {"100: its link", Message(100, kStrategyS01, L"https://news.example/a?b=1"), Target::kWebDialog,
         L"https://news.example/a?b=1"},
        {"200: its link", Message(200, "", L"http://news.example/"), Target::kWebDialog, L"http://news.example/"},
        {"another type: its link", Message(2, "", L"HTTPS://News.example/"), Target::kWebDialog,
         L"HTTPS://News.example/"},
        {"no link", Message(100, ""), Target::kNone, L""},
        {"a script link", Message(100, "", L"javascript:alert(1)"), Target::kNone, L""},
        {"a file link", Message(2, "", L"file:///etc/passwd"), Target::kNone, L""},
        {"800 opens nothing", Message(800, kStrategyS01, L"https://news.example/"), Target::kNone, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Target t = CDlgPushMessage::ResolveTarget(c.msg);
        EXPECT_EQ(t.m_eKind, c.kind);
        EXPECT_EQ(t.m_StrText, c.text);
    }
}

TEST_F(PushPopup, RecommendedNewsHasTheBottomBarOtherTypesNeither)
{
    for (int type : {100, 2, 4, 800}) {
        SCOPED_TRACE(type);
        Show(Message(type, ""));
        ASSERT_TRUE(popup.IsWindowVisible());
        EXPECT_EQ(popup.IsBottomBarShown(), type == 100);
        // The buttons exist for each type and only their visibility changes, so the pointer check
        // holds even without the bar.
        for (int id : {CDlgPushMessage::kBtnCheck, CDlgPushMessage::kBtnSwitchOff, CDlgPushMessage::kBtnView}) {
            ASSERT_NE(popup.GetButton(id), nullptr);
            EXPECT_EQ(popup.GetButton(id)->IsVisiable() != FALSE, type == 100) << id;
        }
        const pt::Capture cap = pt::CaptureWindow(popup.m_hWnd);
        // Read from the skin in use, so the check works whichever skin the test starts with.
        const COLORREF bar = CSkinManager::Ins()->GetOneColor(ESOCBottomBarBk);
        // Just right of "关闭提醒" and left of "查看>>": the bar's colour only with the bar.
        EXPECT_EQ(cap.at(170, 188) == bar, type == 100);
        popup.ShowWindow(SW_HIDE);
    }
    EXPECT_EQ(popup.GetButton(CDlgPushMessage::kBtnView)->GetCaption(), L"查看>>");
    // Caption index 1 holds the simplified text and 0 the traditional one.
    EXPECT_EQ(popup.GetButton(CDlgPushMessage::kBtnSwitchOff)->GetCaption(1), L"关闭提醒");
    EXPECT_EQ(popup.GetButton(CDlgPushMessage::kBtnSwitchOff)->GetCaption(0), L"關閉提醒");
}

TEST_F(PushPopup, TheSwitchOffLabelTakesTheUntickedBoxWhilePushesAreOnAndActsForIt)
{
    CUserPrivateConfig* pConfig = CUserPrivateConfig::Instance();
    const bool bWas = pConfig->GetRecommendNewsOn();
    for (bool bOn : {true, false}) {
        SCOPED_TRACE(bOn);
        pConfig->SetRecommendNewsOn(bOn);
        // A new pop-up for each setting, because the fixture's own was created before the setting
        // changed.
        CDlgPushMessage fresh;
        ASSERT_TRUE(fresh.CreatePopup(&owner));
        const CNCButton* pLabel = fresh.GetButton(CDlgPushMessage::kBtnSwitchOff);
        ASSERT_NE(pLabel, nullptr);
        EXPECT_EQ(pLabel->GetImage() != nullptr, bOn);
        if (bOn) {  // the box's own picture
            // Compared by pointer: the label must use the very image its box has, not a similar
            // one.
            EXPECT_EQ(pLabel->GetImage(), fresh.GetButton(CDlgPushMessage::kBtnCheck)->GetImage());
        }
        fresh.DestroyWindow();
    }

    // The label switches the pushes off as its box does, and the pop-up goes; the box
    // unticked again turns them on and keeps the pop-up.
    CWinApp app(L"vexatest");
    // The application object ends with this test body while owner lives until TearDown, so the
    // pointer is cleared again below.
    app.m_pMainWnd = &owner;
    pConfig->SetRecommendNewsOn(true);
    struct Case {
        const char* what;
        CPoint at;
        bool on;
        bool shown;
    };
    // The order matters: the first click turns pushes off and hides the pop-up, the loop shows it
    // again, and the second click finds the box ticked and unticks it.
    const Case cases[] = {
        {"the label", CPoint(65, 188), false, false},
        {"the box again", CPoint(19, 188), true, true},
    };
    Show(Message(100, ""));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(popup.IsWindowVisible());
        pt::Click(popup.m_hWnd, c.at.x, c.at.y);
        pt::Pump();
        EXPECT_EQ(pConfig->GetRecommendNewsOn(), c.on);
        EXPECT_EQ(popup.IsWindowVisible() != FALSE, c.shown);
        if (!c.shown)
            Show(Message(100, ""));
    }
    app.m_pMainWnd = nullptr;
    pConfig->SetRecommendNewsOn(bWas);
}

TEST_F(PushPopup, TheBodyStartsAtSeventyWithOrWithoutATitleAndGrowsByItsLines)
{
    struct Case {
        CString title, body;
        int lines;
    };
    const Case cases[] = {
        {L"标题", L"一行", 1},
        {L"", L"一行", 1},
        {L"", L"这是一条很长的推送正文，超过一行的宽度之后，它的点击区域就多出一行来，再多一些文字使它占三行才好。", 3},
    };
    // Measured from the one-line cases, which must therefore come before the longer one. This
    // keeps font metrics out of the test: if one line is 18 high, three must be 54.
    int lineHeight = 0;
    for (const Case& c : cases) {
        T_PushMessage m = Message(2, "");
        m.m_StrTitle = c.title;
        m.m_StrContent = c.body;
        Show(m);
        const CRect rc = popup.TextRect();
        // The title's space is kept even when there is no title, so the body does not move up.
        EXPECT_EQ(rc.top, 70);
        EXPECT_EQ(rc.left, 16);
        EXPECT_EQ(rc.right, 300);
        if (c.lines == 1)
            lineHeight = rc.Height();
        EXPECT_EQ(rc.Height(), lineHeight * c.lines) << c.lines;
        popup.ShowWindow(SW_HIDE);
    }
    // Guards the products above: with a height of 0, any number of lines would match.
    EXPECT_GT(lineHeight, 10);
    // Without a body there is nothing to click.
    T_PushMessage empty = Message(2, "");
    // Message() always supplies a body, so it has to be removed here.
    empty.m_StrContent.Empty();
    Show(empty);
    EXPECT_TRUE(popup.TextRect().IsRectEmpty());
}

TEST_F(PushPopup, ItSlidesOutAfterItsTimeUnlessThePointerRestsOnIt)
{
    Show(Message(2, ""));
    ASSERT_TRUE(popup.IsWindowVisible());
    // The pointer over it: the timer is gone, so it stays.
    pt::MoveMouseTo(popup.m_hWnd, 150, 120);
    pt::Pump();
    // Makes pending timers due without a real wait. The pump before it must have delivered the
    // mouse move, or the hide timer would still be running and the pop-up would go.
    pt::MakeTimersDue(popup.m_hWnd);
    pt::Pump();
    EXPECT_TRUE(popup.IsWindowVisible());
    // Over the close glyph it lights up.
    pt::MoveMouseTo(popup.m_hWnd, 283, 17);
    pt::Pump();
    EXPECT_TRUE(popup.IsCloseHot());
    // The pointer leaves: 15 seconds later it slides out.
    pt::MoveMouseTo(owner.m_hWnd, 20, 20);
    pt::Pump();
    EXPECT_FALSE(popup.IsCloseHot());
    // Leaving only starts the time again; the pop-up goes when that timer fires.
    EXPECT_TRUE(popup.IsWindowVisible());
    pt::MakeTimersDue(popup.m_hWnd);
    pt::Pump();
    EXPECT_FALSE(popup.IsWindowVisible());
}

TEST_F(PushPopup, ASkinChangeRepaintsTheShownPopupInTheNewSkin)
{
    // Starts from a known skin, as the one in use before the test could already be white.
    CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), false);
    Show(Message(100, ""));
    // The colour is read while black is still active, because GetOneColor answers for the current
    // skin.
    const COLORREF black = CSkinManager::Ins()->GetOneColor(ESOCBottomBarBk);
    EXPECT_EQ(pt::CaptureWindow(popup.m_hWnd).at(170, 188), black);
    // The skin manager tells its listeners; the pop-up repaints itself.
    CSkinManager::Ins()->ChangeSkinType(ESTWhite, CString(), true);
    pt::Pump();
    const COLORREF white = CSkinManager::Ins()->GetOneColor(ESOCBottomBarBk);
    // If both skins had the same bar colour, the last check would pass without any repaint.
    ASSERT_NE(white, black);
    EXPECT_EQ(pt::CaptureWindow(popup.m_hWnd).at(170, 188), white);
}

TEST_F(PushPopup, PicturesOfRecommendedNewsAndOtherMessagesInBothSkins)
{
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // Skin 0 is black and 1 is white; the suffix keeps the pictures of the two passes apart.
        const std::string suffix = skin ? "_white.png" : "_black.png";
        T_PushMessage news = Message(100, "");
        news.m_StrSource = L"Tessaro";
        news.m_StrTitle = L"早盘要闻";
        news.m_StrContent = L"央行开展逆回购操作，市场流动性保持合理充裕。";
        Show(news);
        EXPECT_TRUE(picture::SavedWithItsTexts(popup.m_hWnd, "push_popup_recommend" + suffix));
        // Hidden between the two messages, so the second picture comes from a fresh showing
        // without the bottom bar.
        popup.ShowWindow(SW_HIDE);
        T_PushMessage other = Message(4, kStrategyS01);
        other.m_StrContent = L"量化策略S01发出新信号，点击查看详情。";
        Show(other);
        EXPECT_TRUE(picture::SavedWithItsTexts(popup.m_hWnd, "push_popup_other" + suffix));
        popup.ShowWindow(SW_HIDE);
    }
}
