// The stock-selection pair: the two lists' rectangles for client heights 0, 1, 2 and 301,
// elements of other kinds refused, a round trip keeping the colours, fonts and tab names
// (texts that need escaping included) and leaving the lists out, the keys going to the view
// when it is activated, and pictures in both skins.
#include "ioview/panels/IoViewSmartChooseStock.h"

#include "app/MainFrm.h"
#include "app/PlexarView.h"
#include "app/session_support.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewManager.h"
#include "platform_test.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <string>

namespace pt = platform::test;

namespace {

// Gives UTF-8 bytes, so a wide string compares equal to the narrow literals below, 選股 included,
// and can be parsed as TIXML_ENCODING_UTF8.
std::string U8(const CString& s)
{
    // The std::string copies the text while the CW2A temporary still lives; a returned pointer
    // would dangle.
    return std::string(CW2A(s, CP_UTF8));
}

// The fixture never deletes the view: AddView hands it to the host's manager. A second AddView
// replaces the pointer, so list references taken from the earlier view must not be used after it.
struct PairTest : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;
    CIoViewSmartChooseStock* view = nullptr;

    void SetUp() override
    {
        // The roots are redirected before the frame opens, so the session starts on the test's own
        // directory; the resource path is passed back unchanged.
        home = apptest::MakeTestHome("choosepair");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        // A failure here leaves SetUp before AddView, with the view still null; gtest then skips
        // the test body but still runs TearDown.
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"pairuser", center, frame, hFrame, page, host));
        AddView();
    }
    void TearDown() override
    {
        // The frame is null if SetUp failed early, and its window may already be gone.
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }
    void AddView()
    {
        CIoViewManager& manager = host->GetIoViewManager();
        // Emptying the manager first makes the new view the page at index 0, which SetCurTab(0)
        // selects.
        manager.DeleteAllIoViews();
        view = new CIoViewSmartChooseStock;
        view->SetCenterManager(center);
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(manager.AddIoView(view));
        manager.SetCurTab(0);
        manager.ShowCurTabIoView();
        pt::Pump();
    }
    // Goes through screen coordinates, so the result does not depend on where the parent stands on
    // the screen.
    static CRect RectIn(CWnd& child, CWnd& parent)
    {
        CRect rc;
        child.GetWindowRect(&rc);
        parent.ScreenToClient(&rc);
        return rc;
    }
};

} // namespace

TEST_F(PairTest, TheListsShareTheHeightWithOneRowBetween)
{
    CIoViewReportSelect& top = view->GetTopList();
    CIoViewReportSelect& bottom = view->GetBottomList();
    EXPECT_EQ(top.GetDlgCtrlID(), 12304);
    EXPECT_EQ(bottom.GetDlgCtrlID(), 12320);
    EXPECT_EQ(top.m_bShowTab, 0);
    EXPECT_EQ(bottom.m_bShowTab, 0);
    EXPECT_EQ(top.GetCenterManager(), center);
    // The view's colours and fonts are the lists'.
    EXPECT_EQ(std::memcmp(top.m_aIoViewColor, view->m_aIoViewColor, sizeof(view->m_aIoViewColor)), 0);
    EXPECT_EQ(std::memcmp(bottom.m_aIoViewColor, view->m_aIoViewColor, sizeof(view->m_aIoViewColor)), 0);

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 400, 400, nullptr, nullptr));
    view->SetParent(&parent);
    struct Case {
        int height;
        CRect top, bottom;
    };
    // The top list ends at height / 2 and the bottom one starts a row later: 301 / 2 = 150, so
    // rows 0 to 149, a free row 150, then 151 to 300. Height 0 must come right after height 1,
    // whose rectangles it expects to find unchanged.
    const Case cases[] = {
        {301, CRect(0, 0, 200, 150), CRect(0, 151, 200, 301)},
        {2, CRect(0, 0, 200, 1), CRect(0, 2, 200, 2)},
        {1, CRect(0, 0, 200, 0), CRect(0, 1, 200, 1)},
        {0, CRect(0, 0, 200, 0), CRect(0, 1, 200, 1)},  // nothing moves: the rectangles of height 1 stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        view->MoveWindow(0, 0, 200, c.height);
        pt::Pump();
        EXPECT_EQ(RectIn(top, *view), c.top);
        EXPECT_EQ(RectIn(bottom, *view), c.bottom);
    }
    // The view goes back to the host first, because destroying the popup would destroy its child
    // windows too.
    view->SetParent(host);
    parent.DestroyWindow();
}

TEST_F(PairTest, ElementRoundTripKeepsTheFaceAndLeavesTheListsOut)
{
    EXPECT_EQ(U8(view->GetDefaultXML()), "<IoView IoViewType=\"IoViewSmartChooseStock\"  >\n</IoView>\n");
    CFaceScheme* scheme = CFaceScheme::Instance();
    // Picks a colour that differs from the scheme's, so a lost colour cannot pass as a kept one;
    // the font height below is chosen the same way.
    const COLORREF text = RGB(12, 34, 56) == scheme->GetSysColor(ESCText) ? RGB(13, 34, 56) : RGB(12, 34, 56);
    view->m_aIoViewColor[ESCText] = text;
    LOGFONT lf = *view->m_aIoViewFont[ESFBig].GetFont();
    lf.lfHeight = lf.lfHeight == -31 ? -29 : -31;
    view->m_aIoViewFont[ESFBig].SetFont(&lf);
    view->m_StrTabName = L"a\"&<b";
    view->m_StrTabTradName = L"選股a\"&<b";
    const std::string xml = U8(view->ToXml());
    // rfind with position 0 can match only at the start, so 0 means that the element begins with
    // this text.
    EXPECT_EQ(xml.rfind("<IoView TABNAME=\"a&quot;&amp;&lt;b\" TABTRADNAME=\"選股a&quot;&amp;&lt;b\" "
                        "IoViewType=\"IoViewSmartChooseStock\" ",
                        0),
              0u)
        << xml;
    EXPECT_EQ(xml.find("SHOWTAB"), std::string::npos) << "nothing of the lists";
    TiXmlDocument doc;
    doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(doc.Error()) << xml;
    EXPECT_STREQ(doc.RootElement()->Attribute("TABNAME"), "a\"&<b");

    // A fresh view has none of the changes, so what it shows after FromXml can come only from the
    // element.
    AddView();
    ASSERT_NE(view->m_aIoViewColor[ESCText], text);
    ASSERT_TRUE(view->FromXml(doc.RootElement()));
    EXPECT_EQ(view->m_aIoViewColor[ESCText], text);
    EXPECT_EQ(view->m_aIoViewFont[ESFBig].GetFont()->lfHeight, lf.lfHeight);

    struct Refused {
        const char* xml;
    };
    // One wrong type, one missing type, and one right type under a wrong tag name.
    const Refused refused[] = {
        {"<IoView IoViewType=\"IoViewReportSelect\"/>"},
        {"<IoView/>"},
        {"<View IoViewType=\"IoViewSmartChooseStock\"/>"},
    };
    // This is the colour just loaded, not the default, so a refused element that reset the view
    // would show as well.
    const COLORREF before = view->m_aIoViewColor[ESCText];
    for (const Refused& r : refused) {
        TiXmlDocument other;
        other.Parse(r.xml);
        EXPECT_FALSE(view->FromXml(other.RootElement())) << r.xml;
    }
    EXPECT_FALSE(view->FromXml(nullptr));
    EXPECT_EQ(view->m_aIoViewColor[ESCText], before);
}

TEST_F(PairTest, ActivationGivesTheViewItselfTheKeys)
{
    // The focus starts on a list, so the last check proves that activation moved it.
    view->GetTopList().SetFocus();
    ASSERT_EQ(::GetFocus(), view->GetTopList().GetSafeHwnd());
    view->OnIoViewActive();
    EXPECT_EQ(::GetFocus(), view->GetSafeHwnd());
}

TEST_F(PairTest, PicturesInBothSkins)
{
    // The skin belongs to a shared manager and outlives this test, so it is put back at the end;
    // the loop uses EXPECT, which does not return before that.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // The view is made anew after the change, so it starts out under the new skin.
        AddView();
        pt::Pump();
        const std::string name = std::string("choose_pair") + (skin ? "_white.png" : "_black.png");
        EXPECT_TRUE(pt::RenderToPng(view->GetSafeHwnd(), pt::OutputPath(name)));
        CRect rc;
        view->GetClientRect(&rc);
        // Height / 2 is exactly the free row: at a height of 301 it is row 150, while rows 149 and
        // 151 belong to the lists.
        const pt::Capture shot = pt::CaptureWindow(view->GetSafeHwnd());
        // The row between the lists shows the view's background.
        EXPECT_EQ(shot.at(rc.Width() / 2, rc.Height() / 2), view->GetIoViewColor(ESCBackground)) << name;
        // Beside each list's grid, where no scroll bar shows, the lists' background too.
        EXPECT_EQ(shot.at(rc.Width() - 4, rc.Height() / 4), view->GetIoViewColor(ESCBackground)) << name;
        // Three quarters down lies in the bottom list, as one quarter lies in the top one: at 301
        // these are rows 225 and 75.
        EXPECT_EQ(shot.at(rc.Width() - 4, rc.Height() * 3 / 4), view->GetIoViewColor(ESCBackground)) << name;
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
