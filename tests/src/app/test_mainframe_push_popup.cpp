// The frame's pushed-message pop-up as the user meets it: a click on the body or "查看>>"
// opens the message's target through the frame by its type and closes the pop-up; the close
// glyph closes it; the check box of recommended news switches such pushes off and on.
#include "app/session_support.h"
#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"
#include "config/ConfigManager.h"
#include "config/UserPrivateConfig.h"
#include "dialog/news/DlgPushMessage.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace pt = platform::test;

namespace {

// Drives a real frame window in an offline session and checks what clicks on its pop-up lead to.
// The fixture builds a throwaway home, loads the configuration from it, opens the session and
// shows a frame whose page-opening methods are replaced by recorders. Each message then passes
// through the frame's own ShowPushPopup, simulated mouse input acts on the resulting window, and
// the tests compare the recorded strings, the window's visibility and the stored preference. One
// pop-up window serves successive messages, so state carries over from one step to the next within
// a test.
struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

std::string Utf8Of(const CString& s)
{
    return UnicodeToUtf8(s.GetString());
}

// Records the pages and dialogs a pop-up opens.
struct PushFrame : CMainFrame {
    // One string per call, in call order, led by a word naming the method: "model 价值 0" comes from
    // OpenStockModelPage with k = 0. Clear it between steps that are judged separately.
    std::vector<std::string> opened;
    void ShowUrlInPage(const CString& p, const CString& u, const CString&, int) override
    {
        opened.push_back("page " + Utf8Of(p) + " " + Utf8Of(u));
    }
    void OpenStockModelPage(const CString& n, int k) override
    {
        opened.push_back("model " + Utf8Of(n) + " " + std::to_string(k));
    }
    void OpenCommentWeb(const CString& u, int w, int h, int x, int y, const CString& t) override
    {
        opened.push_back("web " + Utf8Of(u) + " " + std::to_string(w) + "x" + std::to_string(h) + " " +
                         std::to_string(x) + "," + std::to_string(y) + " '" + Utf8Of(t) + "'");
    }
};

struct PushPopupFrame : ::testing::Test {
    NoRestartApp app;
    CAbsCenterManager* center = nullptr;
    PushFrame* frame = nullptr;
    // Kept apart from the frame pointer so that TearDown can ask whether the window still exists
    // without touching the object. It stays null when SetUp stops early, and the destroy step is
    // then skipped.
    HWND hFrame = nullptr;
    fs::path home;

    void SetUp() override
    {
        home = apptest::MakeTestHome("pushpopup");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before LoadSysConfig reads it.
        std::ofstream(home / "config" / "SysConfig.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA><APP appname=\"t\"/>"
               "<CustomCfg firstLogin=\"0\"/></XMLDATA>\n";
        // The root must point at the test home before the load below; the resource path is passed
        // back as it was.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(CConfigManager::Instance()->LoadSysConfig());
        CString error;
        // The session and the user's private settings come before the frame, and TearDown goes the
        // other way: window first, then session, then the directory.
        center = apptest::OpenOfflineSession(app, L"pushuser", error);
        ASSERT_NE(center, nullptr);
        app.m_pDocument->LoadUserPrivateConfig();
        frame = new PushFrame;
        ASSERT_TRUE(apptest::ShowFrame(app, frame));
        hFrame = frame->GetSafeHwnd();
    }
    void TearDown() override
    {
        if (::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        CUserPrivateConfig::Instance()->Load("");
        apptest::RemoveTestHome(home);
    }
    // Sends one message through the frame, lets the queue drain, and returns the frame's current
    // pop-up. The cast gives null if there is none of this type, so callers assert on it before
    // use.
    CDlgPushMessage* Show(int type, const std::string& payload, const CString& url)
    {
        T_PushMessage m;
        m.m_StrSource = L"Tessaro";
        m.m_StrTitle = L"标题";
        m.m_StrContent = L"正文一行";
        m.m_StrUrl = url;
        m.m_strExData = payload;
        m.m_iInfoType = type;
        frame->ShowPushPopup(m);
        pt::Pump();
        return dynamic_cast<CDlgPushMessage*>(frame->m_pDlgPushMessage);
    }
    // The point uses the same coordinates as the pop-up's own rectangles. The parameter shares its
    // name with the namespace alias, which is legal because a name before :: is looked up among
    // namespaces and types, not variables.
    static void ClickAt(CDlgPushMessage* p, CPoint pt)
    {
        pt::MouseMove(p->m_hWnd, pt.x, pt.y);
        pt::MouseDown(p->m_hWnd, pt.x, pt.y);
        pt::MouseUp(p->m_hWnd, pt.x, pt.y);
        pt::Pump();
    }
};

} // namespace

TEST_F(PushPopupFrame, ThePopupIsMadeHiddenWithTheFrameBeforeAnyLogin)
{
    // The frame is made and shown, no login ran: the pop-up waits, hidden, owned by it.
    auto* popup = dynamic_cast<CDlgPushMessage*>(frame->m_pDlgPushMessage);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(::IsWindow(popup->GetSafeHwnd()));
    EXPECT_FALSE(popup->IsWindowVisible());
    EXPECT_EQ(::GetWindow(popup->GetSafeHwnd(), GW_OWNER), hFrame);
    // The first message uses it.
    EXPECT_EQ(Show(100, "", L"https://news.example.com/a"), popup);
    EXPECT_TRUE(popup->IsWindowVisible());
}

TEST_F(PushPopupFrame, AViewActionOpensTheTargetByTypeAndClosesThePopup)
{
    // This payload has no trailing '=' while the next one has, so both spellings have to decode.
    const std::string strategy = "eyJjIjoiUzAxIn0";   // {"c":"S01"}
    const std::string model = "eyJjIjoi5Lu35YC8In0=";  // {"c":"价值"}
    struct Case {
        const char* what;
        int type;
        std::string payload;
        CString url;
        bool viewButton;  // "查看>>" instead of the body
        // Expected beginnings of the recorded strings; an empty list means that the click must
        // open nothing, though the pop-up still closes.
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"6: the strategy page", 6, strategy, L"https://x.example/", false, {"page 量化策略"}},
        {"5: the model page", 5, model, L"", false, {"model 价值 0"}},
        {"100 by its button: the web dialog", 100, "", L"https://news.example/n/1", true,
         {"web https://news.example/n/1 1000x750 -1,-1 ''"}},
        {"200: the web dialog", 200, "", L"http://news.example/", false, {"web http://news.example/ 1000x750 -1,-1 ''"}},
        {"a link that is no web address", 200, "", L"javascript:alert(1)", false, {}},
        {"800: nothing", 800, strategy, L"https://x.example/", false, {}},
    };
    CUrlConfig::Instance()->SetUrl(L"lianghua", L"https://quant.example.com/q");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->opened.clear();
        CDlgPushMessage* popup = Show(c.type, c.payload, c.url);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->IsWindowVisible());
        const CPoint at = c.viewButton ? popup->GetButton(CDlgPushMessage::kBtnView)->GetRect().CenterPoint()
                                       : popup->TextRect().CenterPoint();
        ClickAt(popup, at);
        // Fatal on a mismatch, because the indexing below relies on equal sizes.
        ASSERT_EQ(frame->opened.size(), c.opened.size());
        // Only the expected length is compared, so "page 量化策略" matches whatever address follows
        // it. The type 6 check below then pins the whole string, including the S01 taken from the
        // payload.
        for (size_t i = 0; i < c.opened.size(); ++i)
            EXPECT_EQ(frame->opened[i].substr(0, c.opened[i].size()), c.opened[i]);
        if (c.type == 6) {
            EXPECT_EQ(frame->opened[0], "page 量化策略 https://quant.example.com/q?strategy_Code=S01");
        }
        EXPECT_FALSE(popup->IsWindowVisible());
    }
    CUrlConfig::Instance()->SetUrl(L"lianghua", nullptr);
}

TEST_F(PushPopupFrame, TheCloseGlyphClosesAndOnlyTheBodyActsWithoutTheBar)
{
    // Type 2 gives a pop-up without the bottom bar, so the clicks use fixed points instead of
    // button rectangles.
    CDlgPushMessage* popup = Show(2, "", L"https://news.example/");
    ASSERT_NE(popup, nullptr);
    // Where "查看>>" would be: no bar, no button, nothing opens.
    ClickAt(popup, CPoint(265, 188));
    EXPECT_TRUE(frame->opened.empty());
    EXPECT_TRUE(popup->IsWindowVisible());
    ClickAt(popup, CPoint(283, 17));
    EXPECT_TRUE(frame->opened.empty());
    EXPECT_FALSE(popup->IsWindowVisible());
}

TEST_F(PushPopupFrame, TheCheckBoxSwitchesRecommendedNewsOffAndOn)
{
    CUserPrivateConfig* pPrivate = CUserPrivateConfig::Instance();
    // Set explicitly so that the unticked box below does not depend on a stored or default value.
    pPrivate->SetRecommendNewsOn(true);
    CDlgPushMessage* popup = Show(100, "", L"https://news.example/");
    ASSERT_NE(popup, nullptr);
    const CPoint box = popup->GetButton(CDlgPushMessage::kBtnCheck)->GetRect().CenterPoint();
    // The box has the opposite sense to the setting: unticked while recommended news is on, ticked
    // while it is off.
    EXPECT_FALSE(popup->GetButton(CDlgPushMessage::kBtnCheck)->GetCheck());
    // Ticked: switched off, and the pop-up goes.
    ClickAt(popup, box);
    EXPECT_FALSE(pPrivate->GetRecommendNewsOn());
    EXPECT_FALSE(popup->IsWindowVisible());
    // Shown again while off, the box is ticked; unticked: on again, and the pop-up stays.
    popup = Show(100, "", L"https://news.example/");
    EXPECT_TRUE(popup->GetButton(CDlgPushMessage::kBtnCheck)->GetCheck());
    ClickAt(popup, box);
    EXPECT_TRUE(pPrivate->GetRecommendNewsOn());
    EXPECT_TRUE(popup->IsWindowVisible());
    // The list was not cleared in this test, so this covers both clicks on the box.
    EXPECT_TRUE(frame->opened.empty());
}
