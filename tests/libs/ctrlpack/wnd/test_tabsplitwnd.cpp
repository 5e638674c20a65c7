/*
 * Drives a tabbed splitter through real windows: a layout text is loaded into a test frame, tabs
 * are clicked or commanded, and the resulting child windows are inspected. The frame's callback
 * hands page elements to CLayoutReader, which creates the views and nested splitters. Most checks
 * rest on the control ids: the page in front carries kPageId, a hidden page its index plus one.
 * The pane writer and the modal hook are set through static functions, so the fixture clears both
 * after each test. Messages are pumped after layout and clicks, before results are read.
 */
#include "ctrlpack/TabSplitWnd.h"

#include "wnd_test_support.h"

#include <commonlib/XmlHelper.h>
#include <gtest/gtest.h>

#include <string>

using namespace wndtest;

namespace {

constexpr UINT kPageId = CTabSplitWnd::kIdPage;

// Three tabs with a foreign element between the first two, so tab indexes must count TabItem
// elements and not children. Style 32769 is 0x8001.
const char* kLayout =
    "<TabSplitWnd Align=\"\" Style=\"32769\" Current=\"0\">"
    "  <TabItem Name=\"自选\" GroupId=\"3\"><PlexarView name=\"a\"/></TabItem>"
    "  <Note/>"
    "  <TabItem Name=\"分析\" GroupId=\"40\">"
    "    <DualSplitWnd isH=\"1\" Scale=\"50\"><PlexarView name=\"b1\"/><PlexarView name=\"b2\"/></DualSplitWnd>"
    "  </TabItem>"
    "  <TabItem Name=\"资讯\" GroupId=\"5\"><PlexarView name=\"c\"/></TabItem>"
    "</TabSplitWnd>";

// A tabbed splitter filling a child frame whose pages the frame builds from XML.
class TabSplitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Needed before ToXml is called, since the writer supplies the text of the test views.
        CBiSplitterWnd::SetPaneXmlWriter(&WriteTestView);
        m_frame = NewFrame();
    }
    void TearDown() override
    {
        for (CTestFrame* f : m_frames)
            if (::IsWindow(f->m_hWnd))
                f->DestroyWindow();
        CBiSplitterWnd::SetPaneXmlWriter(nullptr);
        platform::ui::SetModalHook(nullptr);
    }

    CTestFrame* NewFrame()
    {
        auto* frame = new CTestFrame;
        // Views and splitters go through the same reader, which goes by the element name, so the
        // bool is ignored. The lambda is stored in the frame it points to and cannot outlive it.
        frame->m_build = [frame](bool, const T_SplitXmlCreateParam& p) {
            CLayoutReader reader(frame);
            return reader.Read(p.m_pElement, p.m_pParent, p.m_iPane) != nullptr ? 1 : 0;
        };
        m_frames.push_back(frame);
        return frame;
    }

    // Creates the splitter, gives it an empty tab strip, fills it from the text and lays it out,
    // in that order. The document is local, so its elements are valid only until this method
    // returns.
    CTabSplitWnd* MakeTabs(CTestFrame* frame, const char* xml)
    {
        auto* tabs = new CTabSplitWnd;
        EXPECT_TRUE(tabs->CreateStatic(frame, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST));
        EXPECT_TRUE(tabs->CreateEmptyTabs());
        TiXmlDocument doc;
        EXPECT_TRUE(LoadTiXmlDocFromText(doc, xml));
        EXPECT_EQ(tabs->FromXml(doc.RootElement()), 1u);
        // The tabs were created with AFX_IDW_PANE_FIRST, the id of the child a frame window
        // stretches over its free client area.
        frame->RecalcLayout();
        pt::Pump();
        return tabs;
    }

    // Gives an empty name for null and for a window that is not a CTestView, such as a splitter
    // page.
    static CString NameOf(CWnd* wnd)
    {
        auto* v = dynamic_cast<CTestView*>(wnd);
        return v ? v->m_name : CString();
    }
    static CWnd* Child(CWnd* parent, UINT id) { return parent->GetDlgItem(int(id)); }

    // Clicks the middle of the tab. The ASSERT leaves only this method, so a failed lookup is
    // reported but the calling test goes on.
    void ClickTab(CTabSplitWnd* tabs, int iTab)
    {
        CRect rc;
        ASSERT_TRUE(tabs->GetTabWnd().GetTabRect(iTab, rc));
        pt::Click(tabs->GetTabWnd().m_hWnd, rc.CenterPoint().x, rc.CenterPoint().y);
        pt::Pump();
    }

    CTestFrame* m_frame = nullptr;
    // Every frame from NewFrame, because some tests open more than one and TearDown closes them
    // all.
    std::vector<CTestFrame*> m_frames;
};

}  // namespace

TEST_F(TabSplitTest, PagesExchangeIdsWhenTabsAreClicked)
{
    CTabSplitWnd* tabs = MakeTabs(m_frame, kLayout);
    CGuiTabWnd& strip = tabs->GetTabWnd();
    ASSERT_EQ(strip.GetCount(), 3);   // the other element is skipped
    EXPECT_EQ(strip.GetTabsTitle(1), CString(L"分析"));
    EXPECT_EQ(strip.GetALingTabs(), int(CGuiTabWnd::EABottom));
    EXPECT_EQ(tabs->GetGroupIDAt(1), 40);   // taken from the layout without a range test

    CWnd* page0 = Child(tabs, kPageId);
    ASSERT_NE(page0, nullptr);
    EXPECT_EQ(NameOf(page0), CString(L"a"));
    EXPECT_TRUE(Child(tabs, 2)->IsKindOf(RUNTIME_CLASS(CBiSplitterWnd)));
    EXPECT_EQ(NameOf(Child(tabs, 3)), CString(L"c"));
    EXPECT_EQ(Child(tabs, 1), nullptr);

    // Page 0 fills the area above the strip, which lies along the bottom.
    CRect client, strip0, rcPage;
    tabs->GetClientRect(&client);
    // Kept to check that another page, once in front, takes over exactly this rectangle.
    rcPage = ChildRect(page0);
    strip0 = ChildRect(&strip);
    EXPECT_EQ(rcPage.top, 0);
    EXPECT_EQ(rcPage.Width(), client.Width());
    // The strip ends one pixel above the client bottom, and the next check lets the page overlap
    // it by at most two pixels.
    EXPECT_EQ(strip0.bottom, client.bottom - 1);
    EXPECT_GE(strip0.top, rcPage.bottom - 2);

    ClickTab(tabs, 2);
    EXPECT_EQ(tabs->GetCurPage(), 2);
    EXPECT_EQ(tabs->GetGroupID(), 5);
    CWnd* shown = Child(tabs, kPageId);
    EXPECT_EQ(NameOf(shown), CString(L"c"));
    EXPECT_TRUE(shown->IsWindowVisible());
    EXPECT_EQ(ChildRect(shown), rcPage);
    // The ids have been exchanged: page 0 went from kPageId to 0 + 1 = 1, page 2 from 3 to
    // kPageId. GetPageView still finds page 0 by its index.
    EXPECT_EQ(Child(tabs, 1), page0);
    EXPECT_FALSE(page0->IsWindowVisible());
    EXPECT_EQ(tabs->GetPageView(0), page0);

    // A splitter page shows its views.
    ClickTab(tabs, 1);
    CWnd* split = Child(tabs, kPageId);
    ASSERT_TRUE(split->IsKindOf(RUNTIME_CLASS(CBiSplitterWnd)));
    auto* bi = static_cast<CBiSplitterWnd*>(split);
    CView* pageView = tabs->GetPageView(1);
    // Either pane's view is accepted as the view of a splitter page.
    EXPECT_TRUE(pageView == bi->GetPaneView(0) || pageView == bi->GetPaneView(1));
    EXPECT_TRUE(bi->GetPaneView(0)->IsWindowVisible());
    EXPECT_EQ(tabs->GetGroupID(), 40);
    // Page 2 has left the front and is back at 2 + 1 = 3.
    EXPECT_EQ(NameOf(Child(tabs, 3)), CString(L"c"));
}

TEST_F(TabSplitTest, LayoutXmlRoundTrip)
{
    CTabSplitWnd* tabs = MakeTabs(m_frame, kLayout);
    // Brings page 2 to the front so that the saved Current differs from the 0 in kLayout.
    ClickTab(tabs, 2);
    const CString xml = tabs->ToXml();
    TiXmlDocument doc;
    ASSERT_TRUE(LoadTiXmlDocFromText(doc, std::string(CT2A(xml, CP_UTF8))));
    TiXmlElement* root = doc.RootElement();
    EXPECT_STREQ(root->Value(), "TabSplitWnd");
    // The empty Align was read as the bottom edge and is written back empty.
    EXPECT_STREQ(root->Attribute("Align"), "");
    EXPECT_STREQ(root->Attribute("Style"), "32769");
    EXPECT_STREQ(root->Attribute("Current"), "2");
    struct {
        const char* name;
        const char* group;
        const char* page;
    } expected[] = {{"自选", "3", "PlexarView"}, {"分析", "40", "DualSplitWnd"}, {"资讯", "5", "PlexarView"}};
    TiXmlElement* item = root->FirstChildElement("TabItem");
    for (const auto& e : expected) {
        ASSERT_NE(item, nullptr);
        EXPECT_STREQ(item->Attribute("Name"), e.name);
        EXPECT_STREQ(item->Attribute("GroupId"), e.group);
        ASSERT_NE(item->FirstChildElement(), nullptr);
        EXPECT_STREQ(item->FirstChildElement()->Value(), e.page);
        item = item->NextSiblingElement("TabItem");
    }
    // Null after the third entry shows that no further TabItem was written.
    EXPECT_EQ(item, nullptr);

    // Read into another frame: the same pages, page 2 in front, the same text.
    CTestFrame* other = NewFrame();
    // The temporary string lives until the end of the full expression, so its c_str() stays valid
    // throughout MakeTabs.
    CTabSplitWnd* copy = MakeTabs(other, std::string(CT2A(xml, CP_UTF8)).c_str());
    EXPECT_EQ(copy->GetTabWnd().GetCurtab(), 2);
    EXPECT_EQ(NameOf(Child(copy, kPageId)), CString(L"c"));
    EXPECT_EQ(copy->ToXml(), xml);

    // A style from the menu is saved too.
    copy->SendMessage(WM_COMMAND, CTabSplitWnd::kCmdStyle2);
    // 0x8002 is 32770 in decimal, the form in which the layout text stores it below.
    EXPECT_EQ(copy->GetTabWnd().GetStyleDispl(), 0x8002u);
    TiXmlDocument styled;
    ASSERT_TRUE(LoadTiXmlDocFromText(styled, std::string(CT2A(copy->ToXml(), CP_UTF8))));
    EXPECT_STREQ(styled.RootElement()->Attribute("Style"), "32770");
}

TEST_F(TabSplitTest, FindsAndShowsThePageOfAView)
{
    CTabSplitWnd* tabs = MakeTabs(m_frame, kLayout);
    CWnd* c = Child(tabs, 3);
    auto* split = static_cast<CBiSplitterWnd*>(Child(tabs, 2));
    CWnd* b2 = split->GetPaneView(1);
    // The answer is the tab index plus one, also for a view nested in a splitter page and for the
    // page in front, whose control id is kPageId. A window outside the pages gives -1.
    EXPECT_EQ(tabs->GetIoViewPage(c), 3);
    EXPECT_EQ(tabs->GetIoViewPage(b2), 2);
    EXPECT_EQ(tabs->GetIoViewPage(Child(tabs, kPageId)), 1);
    EXPECT_EQ(tabs->GetIoViewPage(m_frame), -1);

    tabs->SetPageByIoView(b2);
    pt::Pump();
    EXPECT_EQ(tabs->GetTabWnd().GetCurtab(), 1);
    EXPECT_EQ(tabs->GetCurPage(), 1);
    EXPECT_EQ(Child(tabs, kPageId), split);
    EXPECT_TRUE(b2->IsWindowVisible());
    // Still 2, although the page's own control id has changed to kPageId.
    EXPECT_EQ(tabs->GetIoViewPage(b2), 2);
}

TEST_F(TabSplitTest, DeletingTheCurrentPageShowsTheNext)
{
    CTabSplitWnd* tabs = MakeTabs(m_frame, kLayout);
    CWnd* split = Child(tabs, 2);
    CWnd* c = Child(tabs, 3);
    tabs->DelTab(0);
    pt::Pump();
    ASSERT_EQ(tabs->GetTabWnd().GetCount(), 2);
    EXPECT_EQ(tabs->GetTabWnd().GetTabsTitle(0), CString(L"分析"));
    EXPECT_EQ(Child(tabs, kPageId), split);
    EXPECT_TRUE(split->IsWindowVisible());
    // The remaining pages move down one index: c was page 2 with id 3 and is now page 1 with id 2.
    // The group numbers 3, 40, 5 likewise become 40, 5.
    EXPECT_EQ(Child(tabs, 2), c);
    EXPECT_EQ(tabs->GetGroupIDCount(), 2);
    EXPECT_EQ(tabs->GetGroupIDAt(0), 40);
}

TEST_F(TabSplitTest, DeletingTheLastPageLeavesItInTheFrame)
{
    CTabSplitWnd* tabs = MakeTabs(
        m_frame, "<TabSplitWnd Current=\"0\"><TabItem Name=\"唯一\" GroupId=\"7\"><PlexarView name=\"solo\"/>"
                 "</TabItem></TabSplitWnd>");
    // Saved beforehand because tabs must not be dereferenced once the command has run.
    HWND hTabs = tabs->m_hWnd;
    CWnd* page = Child(tabs, kPageId);
    tabs->SendMessage(WM_COMMAND, CTabSplitWnd::kCmdDelete);   // the object is gone after this
    pt::Pump();
    EXPECT_FALSE(::IsWindow(hTabs));
    // The page is handed to the frame with the first pane id, so the frame's layout gives it the
    // whole client area, as checked at the end. Its group number arrives through
    // UM_ChildFrameSetGroupId.
    EXPECT_EQ(page->GetParent(), m_frame);
    EXPECT_EQ(page->GetDlgCtrlID(), int(AFX_IDW_PANE_FIRST));
    ASSERT_EQ(m_frame->m_groupIds.size(), 1u);
    EXPECT_EQ(m_frame->m_groupIds[0], 7u);
    CRect client;
    m_frame->GetClientRect(&client);
    EXPECT_EQ(ChildRect(page), client);
}

TEST_F(TabSplitTest, GroupNumbersAndRenaming)
{
    CTabSplitWnd* tabs = MakeTabs(m_frame, kLayout);
    tabs->AddGroupID(257);   // outside 0..256
    tabs->AddGroupID(-1);
    EXPECT_EQ(tabs->GetGroupIDCount(), 3);
    tabs->AddGroupID(200);   // a group of the second program's tabs
    EXPECT_EQ(tabs->GetGroupIDCount(), 4);
    EXPECT_EQ(tabs->GetGroupIDAt(3), 200);
    // There are four numbers for three tabs by now, so the call must leave the list alone.
    tabs->RemoveGroupID(0);   // only while there is one entry per tab
    EXPECT_EQ(tabs->GetGroupIDCount(), 4);

    // The rename command asks for the name in a skinned dialog with the tab-name dialog's texts.
    platform::ui::SetModalHook([](HWND dlg) {
        // Runs while the SendMessage below is still inside the rename command. It checks the
        // texts, fills in the name and presses OK itself, so no user is needed.
        wchar_t text[64] = {};
        ::GetWindowTextW(dlg, text, 64);
        EXPECT_EQ(std::wstring(text), L"名称:");
        ::GetDlgItemTextW(dlg, 1002, text, 64);
        EXPECT_EQ(std::wstring(text), L"请输入名称:");
        ::SetDlgItemText(dlg, 1001, L"港股页面");
        ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
        return false;
    });
    tabs->SendMessage(WM_COMMAND, CTabSplitWnd::kCmdRename);
    EXPECT_EQ(tabs->GetTabWnd().GetTabsTitle(0), CString(L"港股页面"));
}

TEST_F(TabSplitTest, RendersInBothSkins)
{
    for (int skin : {ESTBlack, ESTWhite}) {
        CSkinScope scope(skin);
        // Created after the skin switch, one frame for each skin; the fixture's own frame stays
        // unused here.
        CTestFrame* frame = NewFrame();
        CTabSplitWnd* tabs = MakeTabs(frame, kLayout);
        ClickTab(tabs, 1);
        CRect rc;
        ASSERT_TRUE(tabs->GetTabWnd().GetTabRect(1, rc));
        // Tab 1 was clicked, so its background must have the selected colour. The pixel lies four
        // above the tab's bottom edge.
        EXPECT_EQ(pt::RenderedPixel(tabs->GetTabWnd().m_hWnd, rc.CenterPoint().x, rc.bottom - 4),
                  CSkinManager::Ins()->GetThreeColor(ESTCTabBk).m_clrSelect);
        // The picture is written for viewing; nothing compares it.
        pt::RenderToPng(frame->m_hWnd, pt::OutputPath(skin == ESTBlack ? "wnd_tabsplit_black.png"
                                                                         : "wnd_tabsplit_white.png"));
    }
}
