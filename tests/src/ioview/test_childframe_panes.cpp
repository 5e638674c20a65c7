// Page panes: splitting in four directions, tab pages, closing panes, the pane tree read
// from and written to the layout (a real page with three panes on two tab pages), and
// damaged layouts.
#include "ioview/childframe_support.h"

#include "commonlib/XmlHelper.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/plain_test_view.h"
#include "ioview/panels/IoViewTimeSale.h"
#include "ioview/trend/IoViewTrend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace frametest;
namespace fs = std::filesystem;

class PanesTest : public FrameFixture {
protected:
    CMPIChildFrame* OneView()
    {
        int result = 0;
        CMPIChildFrame* frame = PageFromXml(OneViewPage(), &result);
        EXPECT_NE(result, 0);
        return frame;
    }

    static std::string Golden()
    {
        // __FILE__ is relative to the build folder, the executable's parent folder.
        fs::path file = fs::path(__FILE__).parent_path() / "data" / "page_three_panes.cfm";
        if (file.is_relative() && !fs::exists(file))
            file = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / file;
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Both texts name the same elements in the same tree with the same values of the
    // attributes the page's classes own (shares compared as numbers).
    static void ExpectSameTree(const TiXmlElement* a, const TiXmlElement* b, const std::string& path = "")
    {
        ASSERT_NE(a, nullptr) << path;
        ASSERT_NE(b, nullptr) << path;
        const std::string here = path + "/" + a->Value();
        ASSERT_STREQ(a->Value(), b->Value()) << here;
        static const char* const kAttrs[] = {"GroupId", "showCmd", "lockSplit", "lockGroupId", "CrossLink",
                                             "NormalPosition.left", "NormalPosition.right", "NormalPosition.top",
                                             "NormalPosition.bottom", "Current", "Style", "Name", "isH",
                                             "RightRect", "TopRect", "CanDrag", "ShowFirst", "bActive"};
        for (const char* name : kAttrs) {
            const char* va = a->Attribute(name);
            if (!va)
                continue;
            const char* vb = b->Attribute(name);
            ASSERT_NE(vb, nullptr) << here << "@" << name;
            EXPECT_STREQ(va, vb) << here << "@" << name;
        }
        if (const char* scale = a->Attribute("Scale")) {
            ASSERT_NE(b->Attribute("Scale"), nullptr) << here;
            EXPECT_NEAR(std::atof(scale), std::atof(b->Attribute("Scale")), 0.5) << here;  // whole pixels
        }
        const TiXmlElement* ca = a->FirstChildElement();
        const TiXmlElement* cb = b->FirstChildElement();
        for (; ca && cb; ca = ca->NextSiblingElement(), cb = cb->NextSiblingElement())
            ExpectSameTree(ca, cb, here);
        EXPECT_EQ(ca == nullptr, cb == nullptr) << here << ": different child counts";
    }
};

TEST_F(PanesTest, SplittingInFourDirectionsPutsTheNewViewOnItsSide)
{
    struct Case {
        int type;
        UINT orientation;
        int newPane;
    } cases[] = {
        {1, CBiSplitterWnd::kSplitVert, 0},  // left
        {2, CBiSplitterWnd::kSplitVert, 1},  // right
        {3, CBiSplitterWnd::kSplitHorz, 0},  // above
        {4, CBiSplitterWnd::kSplitHorz, 1},  // below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CMPIChildFrame* frame = OneView();
        ASSERT_NE(frame, nullptr);
        CPlexarView* old = frame->GetFirstPlexarView();
        ASSERT_NE(old, nullptr);
        ASSERT_EQ(frame->SplitPane(old, RUNTIME_CLASS(CPlexarView), c.type, nullptr, 0.5), 1);
        platform::test::Pump();

        // The frame's content is now a splitter with the content's id.
        auto* split = dynamic_cast<CBiSplitterWnd*>(Content(frame));
        ASSERT_NE(split, nullptr);
        EXPECT_EQ(split->AcquireStyles() & 3u, c.orientation);
        EXPECT_EQ(split->GetPaneView(UINT(1 - c.newPane)), old);
        auto* fresh = dynamic_cast<CPlexarView*>(split->GetPaneView(UINT(c.newPane)));
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, old);
        EXPECT_EQ(frame->GetActivePlexarView(), fresh);
        // Half the space each.
        CRect r0, r1;
        old->GetWindowRect(&r0);
        fresh->GetWindowRect(&r1);
        if (c.orientation == CBiSplitterWnd::kSplitVert)
            EXPECT_NEAR(r0.Width(), r1.Width(), 8);
        else
            EXPECT_NEAR(r0.Height(), r1.Height(), 8);
        EXPECT_GT(r0.Width() * r0.Height(), 0);
        frame->DestroyWindow();
        platform::test::Pump();
    }
}

TEST_F(PanesTest, SplittingASplitPaneNestsASplitterAndClosingGivesTheSiblingItsPlace)
{
    CMPIChildFrame* frame = OneView();
    ASSERT_NE(frame, nullptr);
    CPlexarView* first = frame->GetFirstPlexarView();
    ASSERT_EQ(frame->SplitPane(first, nullptr, 2, nullptr, 0.5), 1);
    auto* outer = dynamic_cast<CBiSplitterWnd*>(Content(frame));
    ASSERT_NE(outer, nullptr);
    auto* second = dynamic_cast<CPlexarView*>(outer->GetPaneView(1));
    ASSERT_NE(second, nullptr);

    // Below the right view: pane 1 of the outer splitter becomes a nested splitter.
    ASSERT_EQ(frame->SplitPane(second, nullptr, 4, nullptr, 0.5), 1);
    platform::test::Pump();
    auto* nested = dynamic_cast<CBiSplitterWnd*>(outer->GetPaneView(1));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetParent(), outer);
    EXPECT_EQ(nested->GetPaneView(0), second);
    auto* third = dynamic_cast<CPlexarView*>(nested->GetPaneView(1));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(Views(frame).size(), 3u);
    EXPECT_EQ(frame->GetIoViewManagers().size(), 3u);

    // Closing the third view: the second takes the nested splitter's pane and id.
    const int nestedId = nested->GetDlgCtrlID();
    const HWND hThird = third->m_hWnd;
    EXPECT_NE(frame->CloseSplitPane(third), 0);
    platform::test::Pump();
    EXPECT_FALSE(::IsWindow(hThird));
    EXPECT_EQ(outer->GetPaneView(1), second);
    EXPECT_EQ(second->GetParent(), outer);
    EXPECT_EQ(second->GetDlgCtrlID(), nestedId);
    EXPECT_EQ(frame->GetActivePlexarView(), second);

    // Closing the second: the first takes the frame's content place.
    EXPECT_NE(frame->CloseSplitPane(second), 0);
    platform::test::Pump();
    EXPECT_EQ(Content(frame), first);
    EXPECT_EQ(first->GetParent(), frame);
    EXPECT_EQ(frame->GetIoViewManagers().size(), 1u);  // the closed panes' managers left
    EXPECT_EQ(frame->GetActivePlexarView(), first);

    // The only view of a frame stays.
    EXPECT_EQ(frame->CloseSplitPane(first), 0);
    EXPECT_TRUE(::IsWindow(first->m_hWnd));
    EXPECT_EQ(Views(frame).size(), 1u);
    // The message of the splitters does the same.
    EXPECT_EQ(frame->SendMessage(UM_ChildFrameClosePane, WPARAM(static_cast<CWnd*>(first))), 1);
    EXPECT_TRUE(::IsWindow(first->m_hWnd));
}

TEST_F(PanesTest, InsertingContentMakesTabPagesWithTheOldContentFirst)
{
    CMPIChildFrame* frame = OneView();
    ASSERT_NE(frame, nullptr);
    CPlexarView* old = frame->GetFirstPlexarView();
    ASSERT_EQ(frame->SplitPane(old, nullptr, 0, nullptr, 0.5), 1);
    platform::test::Pump();
    auto* tabs = dynamic_cast<CTabSplitWnd*>(Content(frame));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->m_tabWnd.GetCount(), 2);
    EXPECT_EQ(tabs->m_tabWnd.GetCurtab(), 0);
    EXPECT_EQ(tabs->GetPageWnd(0), old);
    EXPECT_TRUE(old->IsWindowVisible());
    EXPECT_EQ(old->GetParent(), tabs);
    EXPECT_EQ(tabs->GetGroupIDAt(0), frame->GetGroupId());
    EXPECT_EQ(Views(frame).size(), 2u);

    // Another insertion adds a third page and shows it.
    ASSERT_EQ(frame->SplitPane(old, nullptr, 0, nullptr, 0.5), 1);
    platform::test::Pump();
    EXPECT_EQ(tabs->m_tabWnd.GetCount(), 3);
    EXPECT_EQ(tabs->m_tabWnd.GetCurtab(), 2);
    EXPECT_FALSE(old->IsWindowVisible());
    EXPECT_EQ(Views(frame).size(), 3u);

    // The page tree writes itself and reads back the same.
    CString error;
    const CString text = frame->ToXml(0, nullptr, &error);
    ASSERT_FALSE(text.IsEmpty()) << U8(error);
    TiXmlDocument doc;
    doc.Parse(U8(text).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_NE(doc.RootElement(), nullptr) << U8(text);
    int result = 0;
    CMPIChildFrame* copy = PageFromXml(U8(text), &result);
    EXPECT_NE(result, 0) << U8(text);
    auto* copyTabs = dynamic_cast<CTabSplitWnd*>(Content(copy));
    ASSERT_NE(copyTabs, nullptr);
    EXPECT_EQ(copyTabs->m_tabWnd.GetCount(), 3);
}

// Tab pages read from a layout: each page's view marked active is the one its page activates
// when shown; activating another view of a page makes it that page's; with the tab bar at the
// bottom, its strip is no edge of the page.
TEST_F(PanesTest, TabPagesRememberTheirActiveViewsAndABottomTabBarIsNoEdge)
{
    const std::string xml =
        "<ChildFrame GroupId=\"1\" showCmd=\"1\"><TabSplitWnd Current=\"0\">"
        "<TabItem Name=\"a\" GroupId=\"1\"><DualSplitWnd Scale=\"0.5\">"
        "<PlexarView><IoViewManager/></PlexarView><PlexarView bActive=\"1\"><IoViewManager/></PlexarView>"
        "</DualSplitWnd></TabItem>"
        "<TabItem Name=\"b\" GroupId=\"2\"><PlexarView bActive=\"1\"><IoViewManager/></PlexarView></TabItem>"
        "</TabSplitWnd></ChildFrame>";
    int result = 0;
    CMPIChildFrame* frame = PageFromXml(xml, &result);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(result, 0);
    auto* tabs = dynamic_cast<CTabSplitWnd*>(Content(frame));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->m_tabWnd.GetCount(), 2);
    ASSERT_EQ(tabs->GetActiveChildViewCount(), 2);
    auto* split = dynamic_cast<CBiSplitterWnd*>(tabs->GetPageWnd(0));
    ASSERT_NE(split, nullptr);
    auto* marked = dynamic_cast<CPlexarView*>(split->GetPaneView(1));
    auto* other = dynamic_cast<CPlexarView*>(split->GetPaneView(0));
    ASSERT_TRUE(marked && other);
    EXPECT_EQ(tabs->GetChildView(0), marked);
    EXPECT_EQ(frame->GetActiveView(), marked) << "the shown page's marked view is the active one";
    EXPECT_NE(tabs->GetChildView(1), nullptr);

    frame->SetActiveView(other, TRUE);
    platform::test::Pump();
    EXPECT_EQ(tabs->GetChildView(0), other);

    // The bottom edge of the page: above a tab bar at the bottom.
    frame->MoveWindow(0, 0, 800, 600);
    tabs->m_tabWnd.SetALingTabs(CGuiTabWnd::EABottom);
    tabs->RecalcLayout();
    platform::test::Pump();
    const int iBar = tabs->m_tabWnd.GetFitHorW();
    ASSERT_GT(iBar, 3);
    CRect rcFrame;
    frame->GetClientRect(&rcFrame);
    for (const auto& [iFromBottom, iEdge] : {std::pair{iBar + 1, 3}, std::pair{1, 0}}) {
        CPoint pt(rcFrame.CenterPoint().x, rcFrame.bottom - iFromBottom);
        frame->ClientToScreen(&pt);
        other->ScreenToClient(&pt);
        MSG msg{other->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y)};
        other->PreTranslateMessage(&msg);
        EXPECT_EQ(other->m_iDragEdge, iEdge) << iFromBottom;  // 3: the bottom edge
        other->EndSplitDrag();
        if (::GetCapture() == other->GetSafeHwnd())
            ::ReleaseCapture();
    }
}

TEST_F(PanesTest, GoldenPageWithThreePanesOnTabPagesRoundTrips)
{
    const std::string golden = Golden();
    ASSERT_FALSE(golden.empty());
    int result = 0;
    CMPIChildFrame* frame = PageFromXml(golden, &result);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(result, 0);
    EXPECT_FALSE(frame->IsLayoutIncomplete());
    EXPECT_EQ(Views(frame).size(), 4u);
    auto* tabs = dynamic_cast<CTabSplitWnd*>(Content(frame));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->m_tabWnd.GetTabsTitle(0), CString(L"走势 & <K线> \"日\""));
    auto* outer = dynamic_cast<CBiSplitterWnd*>(tabs->GetPageWnd(0));
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->AcquireStyles() & 3u, UINT(CBiSplitterWnd::kSplitVert));
    // The 40 % share is applied once the splitter has a size.
    CRect rcOuter, rcLeft;
    outer->GetClientRect(&rcOuter);
    outer->GetPaneView(0)->GetWindowRect(&rcLeft);
    EXPECT_NEAR(double(rcLeft.Width()) / rcOuter.Width(), 0.4, 0.02);
    EXPECT_NE(dynamic_cast<CBiSplitterWnd*>(outer->GetPaneView(1)), nullptr);
    EXPECT_EQ(frame->GetIoViewManagers().size(), 4u);  // every pane's manager is listed

    CString error;
    const CString written = frame->ToXml(0, nullptr, &error);
    ASSERT_FALSE(written.IsEmpty()) << U8(error);
    TiXmlDocument goldenDoc, writtenDoc;
    goldenDoc.Parse(golden.c_str(), nullptr, TIXML_ENCODING_UTF8);
    writtenDoc.Parse(U8(written).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(writtenDoc.Error()) << U8(written);
    ExpectSameTree(goldenDoc.RootElement()->FirstChildElement("ChildFrame"), writtenDoc.RootElement());

    // Written again after reading what was written: the same text.
    CMPIChildFrame* copy = PageFromXml(U8(written), &result);
    ASSERT_NE(result, 0);
    EXPECT_EQ(copy->ToXml(0), written);
}

TEST_F(PanesTest, SplitterElementsBuildTwoPanesWithTheirStyles)
{
    const std::string view = "<PlexarView><IoViewManager/></PlexarView>";
    struct Case {
        std::string splitter;
        int result;
        UINT style0, style1;
    } cases[] = {
        // Three children: the first two are built.
        {"<DualSplitWnd>" + view + view + view + "</DualSplitWnd>", 1, 0x40, 0x40},
        {"<DualSplitWnd RightRect=\"2\" TopRect=\"1\">" + view + view + "</DualSplitWnd>", 1, 0x40, 0x4000},
        {"<DualSplitWnd RightRect=\"1\">" + view + view + "</DualSplitWnd>", 1, 0x1000, 0x40},
        {"<DualSplitWnd TopRect=\"2\">" + view + view + "</DualSplitWnd>", 1, 0x8000, 0x40},
        {"<DualSplitWnd RightRect=\"2\">" + view + view + "</DualSplitWnd>", 1, 0x40, 0x2000},
        // One child: no splitter, the read fails.
        {"<DualSplitWnd>" + view + "</DualSplitWnd>", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.splitter);
        int result = -1;
        CMPIChildFrame* frame = PageFromXml("<ChildFrame GroupId=\"1\" showCmd=\"1\" NormalPosition.right=\"600\" "
                                            "NormalPosition.bottom=\"400\">" +
                                                c.splitter + "</ChildFrame>",
                                            &result);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(result != 0, c.result != 0);
        auto* split = dynamic_cast<CBiSplitterWnd*>(Content(frame));
        if (!c.result) {
            EXPECT_EQ(split, nullptr);
            EXPECT_TRUE(frame->IsLayoutIncomplete());
        } else {
            ASSERT_NE(split, nullptr);
            EXPECT_EQ(split->AcquirePaneStyles(0), c.style0);
            EXPECT_EQ(split->AcquirePaneStyles(1), c.style1);
            EXPECT_EQ(Views(frame).size(), 2u);
        }
        frame->DestroyWindow();
        platform::test::Pump();
    }
}

TEST_F(PanesTest, DamagedLayoutsOpenWithWhatCanBeRead)
{
    const std::string golden = Golden();
    struct Case {
        const char* what;
        std::string xml;
        bool built;     // some content was built
        size_t views;
    } cases[] = {
        // Cut short inside the second pane of the nested splitter.
        {"cut short", golden.substr(0, golden.find("<PlexarView", golden.find("isH=\"1\"")) + 40), true, 2},
        // A second tab whose content is an element no one knows.
        {"wrong element", "<ChildFrame GroupId=\"1\" showCmd=\"1\"><TabSplitWnd Current=\"0\"><TabItem Name=\"a\" GroupId=\"1\">"
                          "<PlexarView><IoViewManager/></PlexarView></TabItem><TabItem Name=\"b\" GroupId=\"2\"><Chart/>"
                          "</TabItem></TabSplitWnd></ChildFrame>",
         true, 1},
        // Out of range: the group falls back to none, the share to halves, the show command to normal.
        {"out of range", "<ChildFrame GroupId=\"999\" showCmd=\"77\"><DualSplitWnd Scale=\"-5\">"
                         "<PlexarView><IoViewManager/></PlexarView><PlexarView><IoViewManager/></PlexarView>"
                         "</DualSplitWnd></ChildFrame>",
         true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMPIChildFrame* frame = NewFrame();
        ASSERT_NE(frame, nullptr);
        TiXmlDocument doc;
        doc.Parse(c.xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
        TiXmlElement* root = doc.RootElement();
        if (root && std::string(root->Value()) == "XMLDATA")
            root = root->FirstChildElement("ChildFrame");
        ASSERT_NE(root, nullptr);
        frame->FromXml(root);
        platform::test::Pump();
        EXPECT_TRUE(frame->IsLayoutIncomplete());
        EXPECT_EQ(Content(frame) != nullptr, c.built);
        EXPECT_EQ(Views(frame).size(), c.views);
        EXPECT_TRUE(frame->GetGroupId() >= 0 && frame->GetGroupId() <= 32);
        WINDOWPLACEMENT wp = {};
        wp.length = sizeof(wp);
        frame->GetWindowPlacement(&wp);
        EXPECT_LE(wp.showCmd, UINT(SW_MAX));
        frame->DestroyWindow();
        platform::test::Pump();
    }
}

TEST_F(PanesTest, ZoomedPaneIsFoundThroughTheSplitters)
{
    int result = 0;
    CMPIChildFrame* frame = PageFromXml(Golden(), &result);
    ASSERT_NE(result, 0);
    auto* tabs = dynamic_cast<CTabSplitWnd*>(Content(frame));
    ASSERT_NE(tabs, nullptr);
    EXPECT_FALSE(frame->IsF9MaxState());
    EXPECT_EQ(frame->GetF9MaxPlexarView(), nullptr);

    // A frame holding a splitter directly: its zoomed pane's view is found.
    CMPIChildFrame* split = PageFromXml("<ChildFrame GroupId=\"1\" showCmd=\"1\" NormalPosition.right=\"600\" "
                                        "NormalPosition.bottom=\"400\"><DualSplitWnd isH=\"0\">"
                                        "<PlexarView><IoViewManager/></PlexarView><PlexarView><IoViewManager/>"
                                        "</PlexarView></DualSplitWnd></ChildFrame>",
                                        &result);
    ASSERT_NE(result, 0);
    auto* splitter = dynamic_cast<CBiSplitterWnd*>(Content(split));
    ASSERT_NE(splitter, nullptr);
    CWnd* pane1 = splitter->GetPaneView(1);
    splitter->SetRadio(splitter->GetF9Ratio(pane1), TRUE);  // tells the frame through its message
    EXPECT_TRUE(split->IsF9MaxState());
    EXPECT_EQ(split->SendMessage(UM_ChildFrameIsF9Max), 1);
    EXPECT_EQ(split->GetF9MaxPlexarView(), pane1);
    splitter->SetRadio(splitter->GetF9Ratio(pane1), TRUE);
    EXPECT_FALSE(split->IsF9MaxState());
    EXPECT_EQ(split->GetF9MaxPlexarView(), nullptr);
}

// The golden page in both skins, for the eye: three panes on the first tab page, the
// first pane's manager holding two views as tabs under its tab bar.
TEST_F(PanesTest, ThreePanePageRendersInBothSkins)
{
    const int skinBefore = CSkinManager::GetSkinType();
    for (int skin : {0, 1}) {
        SCOPED_TRACE(skin);
        ASSERT_TRUE(CSkinManager::Ins()->ChangeSkinType(skin, CString(), true));
        int result = 0;
        CMPIChildFrame* frame = PageFromXml(Golden(), &result);
        ASSERT_NE(result, 0);
        std::vector<CPlexarView*> views = Views(frame);
        ASSERT_GE(views.size(), 3u);
        // The first pane's manager is the one with tabs on top and the tab bar.
        auto tabbed = std::find_if(views.begin(), views.end(),
                                   [](CPlexarView* v) { return v->GetIoViewManager().m_eViewTab == 3; });
        ASSERT_NE(tabbed, views.end());
        CIoViewManager& manager = (*tabbed)->GetIoViewManager();
        CIoViewBase* tabs[] = {new CIoViewTrend, new CIoViewKLine};
        tabs[0]->m_StrTabName = L"分时 & 成交";
        tabs[1]->m_StrTabName = L"日线";
        for (CIoViewBase* pView : tabs)
            ASSERT_TRUE(manager.AddIoView(pView));
        manager.SetCurTab(0);
        manager.ShowCurTabIoView();
        bool bPrice = true;
        for (CPlexarView* view : views) {
            if (view == *tabbed)
                continue;
            // Kinds drawn later show their caption.
            // The quote panel needs a center manager: a plain view stands in its pane.
            CIoViewBase* pPane = bPrice ? static_cast<CIoViewBase*>(new CPlainTestView)
                                        : static_cast<CIoViewBase*>(new CIoViewTimeSale);
            if (!view->GetIoViewManager().AddIoView(pPane)) {
                ADD_FAILURE() << "the pane's view was refused";
                delete pPane;
            }
            view->GetIoViewManager().ShowCurTabIoView();
            bPrice = !bPrice;
        }
        frame->SendMessage(WM_SIZE, SIZE_RESTORED, 0);
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        platform::test::Pump();
        EXPECT_TRUE(platform::test::RenderToPng(
            frame->m_hWnd, platform::test::OutputPath(skin ? "page_three_panes_white.png" : "page_three_panes_black.png")));
        EXPECT_EQ(platform::test::RenderedPixel(frame->m_hWnd, 0, 0), CSkinManager::Ins()->GetOneColor(ESOCViewBorder));
        frame->DestroyWindow();
        platform::test::Pump();
    }
    CSkinManager::Ins()->ChangeSkinType(skinBefore, CString(), true);
}

} // namespace
