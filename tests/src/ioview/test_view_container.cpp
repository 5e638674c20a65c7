// The view container: reading and writing its layout (cells, units, lists, the locker
// group), laying units out by percentages and limits, showing cells through the tabs and
// the "更多▼" menu, bound containers, and layouts it cannot fully read.
#include "app/session_support.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarView.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/CowBearState.h"
#include "ioview/base/IoViewContainer.h"
#include "ioview/base/IoViewContainer_DPBJ.h"
#include "ioview/hk/IoViewHKBuySellInfo.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewFenShiChaJia.h"
#include "ioview/price/IoViewPrice.h"
#include "quotemodel/MerchManager.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "line5/Line5Program.h"
#include "platform_test.h"
#include "stores/WrapView.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform::ui {
using MenuTrackHook = std::function<UINT(HMENU menu, HWND owner)>;
// The hook is given the menu and its owner window and returns the command id of the chosen item,
// with 0 standing for a dismissed menu. Tests use it to answer a menu without a user; an empty
// hook removes it again.
void SetMenuTrackHook(MenuTrackHook hook);
} // namespace platform::ui

namespace fs = std::filesystem;
namespace pt = platform::test;

// A panel that records what the container asks of it and keeps the "name" of its element.
class RecordingPanel : public CIoViewBase {
    // The run-time class made by this macro is what the type table below refers to. It lets the
    // container create the panel from the IoViewType text of an element.
    DECLARE_DYNCREATE(RecordingPanel)
public:
    void OnVDataMerchChanged(int, const CString&, CMerch* pMerch) { m_pMerchXml = pMerch; }
    // Returning false makes the container drop the whole cell, so the panel refuses just a null
    // element or one with another tag. A missing name is accepted and leaves m_StrName as it was.
    bool FromXml(TiXmlElement* pElement) override
    {
        if (!pElement || std::strcmp(pElement->Value(), "IoView") != 0)
            return false;
        // TinyXML returns the attribute with its entities already decoded, as UTF-8. An element
        // written with name="a&amp;amp;1" therefore arrives here as a&amp;1 and has to be escaped
        // again in ToXml.
        if (const char* psz = pElement->Attribute("name"))
            m_StrName = CA2W(psz, CP_UTF8);
        return true;
    }
    CString GetDefaultXML() override { return L"<IoView IoViewType=\"RecordingPanel\" />"; }
    void SetChildFrameTitle() override {}
    // The name is escaped on the way out, so a name holding an ampersand or a quote still gives an
    // element that can be parsed. The container's round-trip test depends on this.
    CString ToXml() override
    {
        return CString(L"<IoView IoViewType=\"RecordingPanel\" name=\"") +
               XmlEscape(std::wstring(m_StrName.GetString())).c_str() + L"\" />";
    }
    // Counts instead of loading anything. The tests read the counter to tell a first showing,
    // which asks for data, from a mere resize, which must not.
    void RequestViewData() override { ++requests; }
    // Returns the running count, so the result is non-zero from the first call on.
    int OnContainer_ShowLayout(BOOL) override { return ++shownLayouts; }
    void OnVDataForceUpdate() override { ++forced; }

    CString m_StrName;
    int forced = 0;
    int requests = 0;
    int shownLayouts = 0;
};
IMPLEMENT_DYNCREATE(RecordingPanel, CIoViewBase)

// A panel whose element never reads.
class RefusingPanel : public CIoViewBase {
    DECLARE_DYNCREATE(RefusingPanel)
public:
    void OnVDataMerchChanged(int, const CString&, CMerch*) {}
    // The refusal comes after the object has been created, so a container that meets this panel
    // has a live view to dispose of as well as a cell to reject.
    bool FromXml(TiXmlElement*) override { return false; }
    CString ToXml() override { return L"<IoView IoViewType=\"RefusingPanel\" />"; }
    CString GetDefaultXML() override { return ToXml(); }
    void SetChildFrameTitle() override {}
};
IMPLEMENT_DYNCREATE(RefusingPanel, CIoViewBase)

// A price panel whose merchandise and preferred height the test sets.
class TestPricePanel : public CIoViewPrice {
    DECLARE_DYNCREATE(TestPricePanel)
public:
    // Sets the member directly and notifies nobody. A test has to call RefreshLayout afterwards
    // before the container takes the new merchandise into account.
    void SetMerch(CMerch* pMerch) { m_pMerchXml = pMerch; }
    // Replaces the height of the price panel by a number the test picks, so the expected stack
    // heights do not depend on fonts or on the rows of the real panel.
    int GetTotalHeight() override { return m_iPreferredHeight; }
    int m_iPreferredHeight = 0;
};
IMPLEMENT_DYNCREATE(TestPricePanel, CIoViewPrice)

// A K-line view that records the keys passed on to it.
class KeyKLine : public CIoViewKLine {
    DECLARE_DYNCREATE(KeyKLine)
public:
    // Answers TRUE, while the key test expects FALSE from the container's own TestKeyDown. That
    // difference shows that the container passes the key on without handing back the chart's
    // answer.
    BOOL TestKeyDown(UINT nChar, UINT, UINT) override
    {
        downs.push_back(nChar);
        return TRUE;
    }
    BOOL TestKeyUp(UINT nChar, UINT, UINT) override
    {
        ups.push_back(nChar);
        return TRUE;
    }
    // Key codes are kept in order of arrival, so comparing the whole vector also catches a key
    // that was delivered twice.
    std::vector<UINT> downs, ups;
};
IMPLEMENT_DYNCREATE(KeyKLine, CIoViewKLine)

namespace {

struct NoRestartApp : CPlexarApp {
    // Does nothing, so tested code that asks the application to restart cannot do so in the middle
    // of a test run.
    void RestartSelf() override {}
};

// The view types the layouts below use; "NoClassPanel" is listed without a class.
T_IoViewObject g_aTypes[] = {
    T_IoViewObject(33417, 0, FALSE, L"视图容器", L"視圖容器", L"视图容器", L"容", L"视图容器", L"IoViewViewContainer", 0,
                   RUNTIME_CLASS(CIoViewContainer)),
    T_IoViewObject(40001, 0, FALSE, L"记录面板", L"記錄面板", L"记录面板", L"记", L"", L"RecordingPanel", 4,
                   RUNTIME_CLASS(RecordingPanel)),
    T_IoViewObject(40002, 0, FALSE, L"拒读面板", L"拒讀面板", L"拒读面板", L"拒", L"", L"RefusingPanel", 4,
                   RUNTIME_CLASS(RefusingPanel)),
    T_IoViewObject(40003, 0, FALSE, L"无类面板", L"無類面板", L"无类面板", L"无", L"", L"NoClassPanel", 4, nullptr),
    T_IoViewObject(33419, 0, FALSE, L"视图容器-大盘报价", L"視圖容器-大盤報價", L"视图容器-大盘报价", L"BSD", L"",
                   L"IoViewContainer_DPBJ", 0, RUNTIME_CLASS(CIoViewContainer_DPBJ)),
    T_IoViewObject(40004, 0, FALSE, L"价格面板", L"價格面板", L"价格面板", L"价", L"", L"TestPricePanel", 3,
                   RUNTIME_CLASS(TestPricePanel)),
    T_IoViewObject(33365, 0, TRUE, L"买卖信息", L"買賣信息", L"买卖信息", L"BSI", L"", L"IoViewHKBuySellInfo", 0,
                   RUNTIME_CLASS(CIoViewHKBuySellInfo)),
    T_IoViewObject(33362, 0, FALSE, L"分时查价", L"分時查價", L"分时查价", L"查", L"", L"IoViewFenShiChaJia", 4,
                   RUNTIME_CLASS(CIoViewFenShiChaJia)),
    T_IoViewObject(40005, 0, FALSE, L"按键Ｋ线", L"按鍵Ｋ線", L"按键Ｋ线", L"K", L"", L"KeyKLine", 1,
                   RUNTIME_CLASS(KeyKLine)),
};

std::string U8(const CString& s)
{
    // The converter is a temporary that owns the UTF-8 buffer. Copying into a std::string in the
    // same expression is needed, since a pointer into that buffer would dangle after the return.
    return std::string(CW2A(s, CP_UTF8));
}

// The name goes in as it is, without escaping. A caller that wants special characters must pass
// them as entities, as the round-trip test does.
std::string Panel(const char* name)
{
    return std::string("<IoView IoViewType=\"RecordingPanel\" name=\"") + name + "\" />";
}

// Opens a session with a main frame and a blank page, and offers helpers to build containers
// inside that page. TearDown undoes the steps in an order that matters, because containers, frame,
// session and type table refer to one another.
struct ContainerFixture : ::testing::Test {
    NoRestartApp app;
    CAbsCenterManager* center = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    fs::path home;
    // The fixture owns these containers: MakeAs adds each one it creates and TearDown deletes it.
    // Tests must not delete them themselves.
    std::vector<CIoViewContainer*> containers;
    // The type table is global state of CFaceScheme. The previous table and its length are kept
    // together so that later tests find what they expect.
    T_IoViewObject* savedTypes = nullptr;
    int savedTypeCount = 0;

    void SetUp() override
    {
        home = apptest::MakeTestHome("container");
        // Just the first root is moved to the test's own folder; the resource path is passed back
        // unchanged, so the resources are still found in their usual place.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        savedTypes = CFaceScheme::GetIoViewObjects();
        savedTypeCount = CFaceScheme::GetIoViewObjectCount();
        // The table has to be in place before any layout is read, because a cell with a type that
        // is not listed is dropped. It is a static array, so it lives longer than the fixture that
        // installs it.
        CFaceScheme::SetIoViewObjects(int(std::size(g_aTypes)), g_aTypes);

        // A fatal failure here makes GoogleTest skip the test body but still run TearDown. That is
        // why TearDown checks frame and hFrame before it uses them.
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"containeruser", center, frame, hFrame, page, host));
    }

    void TearDown() override
    {
        for (CIoViewContainer* c : containers) {
            // The container is taken off the frame's register before its window and object go, so
            // the frame does not keep a pointer to a deleted view.
            if (frame && ::IsWindow(hFrame))
                frame->UnregisterIoView(c);
            // The window is destroyed while the C++ object still exists, then the object is
            // deleted. Both steps are needed, as destroying the window does not free the container
            // here.
            if (c->m_hWnd)
                c->DestroyWindow();
            delete c;
        }
        containers.clear();
        // The frame goes after the containers. They are child windows inside its page, so
        // destroying the frame first would take their windows away before the loop above has dealt
        // with them.
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        // A test's hook may capture local variables by reference, and those are gone once the test
        // body has returned. The hook must therefore not outlive the test.
        platform::ui::SetMenuTrackHook({});
        // The old table comes back after the windows and the session have ended, so nothing that
        // was built from the test types is still open when they disappear.
        CFaceScheme::SetIoViewObjects(savedTypeCount, savedTypes);
        apptest::RemoveTestHome(home);
    }

    // A container of the given size in the page's default view, its layout read from xml.
    CIoViewContainer* Make(const std::string& xml, CRect rc = CRect(0, 0, 1000, 600), int* pResult = nullptr)
    {
        return MakeAs<CIoViewContainer>(xml, rc, pResult);
    }
    // Creates the container, connects it, reads the layout and then sizes it. Reading before
    // sizing matters: the window starts at zero size, and the final rectangle is applied to a
    // layout that already exists.
    template <typename T>
    T* MakeAs(const std::string& xml, CRect rc = CRect(0, 0, 1000, 600), int* pResult = nullptr)
    {
        auto* c = new T;
        // Stored before the window is created, so TearDown frees the object even when a later step
        // fails.
        containers.push_back(c);
        LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
        // The child id grows with the number of containers: the first gets 5001, the second 5002,
        // so several can stand side by side under the same host.
        EXPECT_TRUE(c->Create(cls, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), host,
                              5000 + UINT(containers.size())));
        // Needed before FromXml, which refuses to read anything while the container has no center
        // manager.
        c->SetCenterManager(center);
        // Registration is what lets containers find each other, so tests of bound groups and of
        // CollectContainers depend on it.
        frame->RegisterIoView(c);
        TiXmlDocument doc;
        doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
        // The document is local and dies at the end of this function, so views have to take what
        // they need from their elements during this call. The result goes to the caller instead of
        // being asserted, since some tests expect a refusal.
        const int r = c->FromXml(doc.RootElement()) ? 1 : 0;
        if (pResult)
            *pResult = r;
        // As a holder does: the view is placed once its layout is read.
        c->MoveWindow(rc);
        // Handles the messages that creating and moving the windows has queued, so a test sees the
        // settled state.
        pt::Pump();
        return c;
    }

    // The first index is the position in the container's cell list, not the layoutid. The result
    // is null for a missing cell, for an index past its units, and for a unit of another panel
    // class.
    static RecordingPanel* Unit(CIoViewContainer* c, int cell, int unit)
    {
        const CIoViewContainer::T_Cell* p = c->GetCell(cell);
        if (!p || unit >= int(p->m_aUnits.size()))
            return nullptr;
        return dynamic_cast<RecordingPanel*>(p->m_aUnits[size_t(unit)].m_pIoView);
    }

    // The unit's rectangle as the windows show it, in container client coordinates.
    static CRect ShownRect(CIoViewContainer* c, CIoViewBase* v)
    {
        CRect rc;
        // Measures the parent of the view, which is the wrapper window the container places, not
        // the view itself.
        v->GetParent()->GetWindowRect(&rc);
        c->ScreenToClient(&rc);
        return rc;
    }

    // Walks the direct children and counts the wrappers, one for each view the container still
    // holds. A view left behind by a rejected cell would show up as a count that is too high.
    static int CountWraps(CWnd* c)
    {
        int n = 0;
        for (CWnd* p = c->GetWindow(GW_CHILD); p; p = p->GetWindow(GW_HWNDNEXT))
            if (DYNAMIC_DOWNCAST(CWrapView, p))
                ++n;
        return n;
    }
};

// Attributes and cells are inserted unescaped. Both groups are written even when their text is
// empty, so a test that passes no locker still gets an empty Locker element.
std::string Layout(const std::string& attrs, const std::string& tab, const std::string& locker = "")
{
    return "<IoView IoViewType=\"IoViewViewContainer\" " + attrs + "><Tab>" + tab + "</Tab><Locker>" + locker +
           "</Locker></IoView>";
}

} // namespace

TEST_F(ContainerFixture, UnitsArePlacedByPercentagesAndLimits)
{
    // Gaps come off first and the shares apply to what is left. In the second case 1000 - 20 =
    // 980, so the units are 490 and 245 wide: 0 to 490, then 500 to 745, and the third runs from
    // 755 to the edge although its share is 0. Entry i of the gap list lies in front of unit i.
    struct Case {
        const char* name;
        std::string cell;
        // Limits act on the computed length before the next unit is placed. A share of 0.15 gives
        // 150, which MinX raises to 200, so the second unit starts at 200; a share of 0.8 gives
        // 800, which MaxX cuts to 500. In the vertical case 600 - 4 = 596, a quarter is 149, and
        // the last unit starts at 153.
        std::vector<CRect> expected;
    } cases[] = {
        {"three shares of 0.3: the last reaches the edge",
         "<Cell hor=\"1\" layoutid=\"0\" percent=\"0.3,0.3,0.3\">" + Panel("a") + Panel("b") + Panel("c") + "</Cell>",
         {CRect(0, 0, 300, 600), CRect(300, 0, 600, 600), CRect(600, 0, 1000, 600)}},
        {"gaps are taken from the length first",
         "<Cell hor=\"1\" layoutid=\"0\" hspace=\"0,10,10\" percent=\"0.5,0.25,0\">" + Panel("a") + Panel("b") +
             Panel("c") + "</Cell>",
         {CRect(0, 0, 490, 600), CRect(500, 0, 745, 600), CRect(755, 0, 1000, 600)}},
        {"a minimum raises a small share",
         "<Cell hor=\"1\" layoutid=\"0\" percent=\"0.15,0.5\" bMinMax=\"1,0\" MinX=\"200,0\">" + Panel("a") +
             Panel("b") + "</Cell>",
         {CRect(0, 0, 200, 600), CRect(200, 0, 1000, 600)}},
        {"limits without bMinMax are ignored",
         "<Cell hor=\"1\" layoutid=\"0\" percent=\"0.15,0.5\" bMinMax=\"0,0\" MinX=\"200,0\">" + Panel("a") +
             Panel("b") + "</Cell>",
         {CRect(0, 0, 150, 600), CRect(150, 0, 1000, 600)}},
        {"a maximum lowers a large share",
         "<Cell hor=\"1\" layoutid=\"0\" percent=\"0.8,0.2\" bMinMax=\"1,0\" MaxX=\"500,0\">" + Panel("a") +
             Panel("b") + "</Cell>",
         {CRect(0, 0, 500, 600), CRect(500, 0, 1000, 600)}},
        {"vertical cells stack top to bottom; the last reaches the bottom whatever its limit",
         "<Cell hor=\"0\" layoutid=\"0\" vspace=\"0,4\" percent=\"0.25,0.75\" bMinMax=\"0,1\" MaxY=\"0,100\">" +
             Panel("a") + Panel("b") + "</Cell>",
         {CRect(0, 0, 1000, 149), CRect(0, 153, 1000, 600)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // With showtab="0" the strip takes no height, so the units start at the top of the client
        // area. Layout id 0 is the one shown without a click.
        CIoViewContainer* c = Make(Layout("showtab=\"0\"", k.cell));
        ASSERT_EQ(c->GetCellCount(), 1);
        ASSERT_EQ(c->GetCell(0)->m_aUnits.size(), k.expected.size());
        for (size_t i = 0; i < k.expected.size(); ++i) {
            RecordingPanel* v = Unit(c, 0, int(i));
            ASSERT_NE(v, nullptr);
            // The stored rectangle and the window's real position are compared separately, because
            // the layout could be computed correctly and still not be applied to the windows.
            EXPECT_EQ(c->GetCell(0)->m_aUnits[i].m_rcUnit, k.expected[i]) << "unit " << i;
            EXPECT_EQ(ShownRect(c, v), k.expected[i]) << "unit " << i;
            EXPECT_TRUE(v->IsWindowVisible());
            EXPECT_TRUE(v->m_bShowFlag);
            // Reading the layout and then sizing the container lays the cell out more than once,
            // yet the views must be asked for data a single time.
            EXPECT_EQ(v->requests, 1) << "the shown cell asks for its data once";
        }
    }
}

TEST_F(ContainerFixture, TabStripTakesItsHeightFromTheCells)
{
    // The strip takes 24 of 600 pixels, leaving 576. Two halves of 288 then run from 24 to 312 and
    // from 312 to 600.
    CIoViewContainer* c = Make(Layout("tabheight=\"24\"", "<Cell hor=\"0\" layoutid=\"0\" percent=\"0.5,0.5\">" +
                                                              Panel("a") + Panel("b") + "</Cell>"));
    CRect strip;
    c->GetTabWnd().GetWindowRect(&strip);
    c->ScreenToClient(&strip);
    EXPECT_EQ(strip, CRect(0, 0, 1000, 24));
    EXPECT_EQ(c->GetCell(0)->m_aUnits[0].m_rcUnit, CRect(0, 24, 1000, 312));
    EXPECT_EQ(c->GetCell(0)->m_aUnits[1].m_rcUnit, CRect(0, 312, 1000, 600));

    // Resizing lays the shown cell out again, without new data requests.
    c->MoveWindow(0, 0, 800, 424);
    pt::Pump();
    // After the resize 424 - 24 = 400 pixels remain, so the halves are 200 high and the second
    // starts at 224.
    EXPECT_EQ(c->GetCell(0)->m_aUnits[1].m_rcUnit, CRect(0, 224, 800, 424));
    EXPECT_EQ(Unit(c, 0, 0)->requests, 1);
}

TEST_F(ContainerFixture, LayoutRoundTripsThroughTheXmlLibrary)
{
    // The values hold the characters XML must escape: ampersand, less-than sign and quote. The
    // shares have two decimals on purpose, to show what is lost in writing.
    const std::string xml =
        "<IoView IoViewType=\"IoViewViewContainer\" TABNAME=\"A&amp;B\" tabheight=\"22\" showtab=\"1\" "
        "bindViewContainerGroup=\"g&quot;1\" RelativeId=\"r&lt;7\">"
        "<Tab>"
        "<Cell hor=\"1\" layoutid=\"0\" simple_name=\"行情&amp;&lt;一&quot;\" trad_name=\"行情一\" vspace=\"0,5\" "
        "hspace=\"1,2\" percent=\"0.33,0.67\" virtualWnd=\"hq&amp;1\" bindVirtualWnd=\"x,y\" bMinMax=\"1,0\" "
        "MinX=\"10,0\" MaxX=\"900,0\" MinY=\"0,3\" MaxY=\"0,400\">" +
        Panel("a&amp;1") + Panel("b") +
        "</Cell>"
        "</Tab>"
        "<Locker>"
        "<Cell layoutid=\"7\" simple_name=\"备用\" trad_name=\"備用\" virtualWnd=\"spare\">" +
        Panel("c") +
        "</Cell>"
        "</Locker>"
        "</IoView>";
    CIoViewContainer* c = Make(xml);
    // Tab cells and locker cells share one list with the tab cells first. Index 1 is therefore the
    // locker cell, whose layoutid is 7.
    ASSERT_EQ(c->GetCellCount(), 2);
    EXPECT_EQ(U8(c->GetRelativeID()), "r<7");
    EXPECT_EQ(U8(c->GetBindViewContainerGroup()), "g\"1");
    EXPECT_EQ(U8(Unit(c, 0, 0)->m_StrName), "a&1");
    EXPECT_EQ(U8(Unit(c, 0, 0)->m_StrTabName), "记录面板") << "a unit without TABNAME takes the type's name";
    // TABNAME is written from this member. The second container gets the same value further down,
    // so the two texts can be compared whole.
    c->m_StrTabName = L"A&B";

    const CString text = c->ToXml();
    EXPECT_NE(text.Find(L"\r\n\t<Tab>\r\n\t\t<Cell "), -1);
    // The shares 0.33 and 0.67 are rounded to 0.3 and 0.7 when written. Saving a layout can thus
    // shift its units slightly the first time.
    EXPECT_NE(text.Find(L"percent=\"0.3,0.7\""), -1) << "one decimal";
    EXPECT_NE(text.Find(L"vspace=\"0,5\" hspace=\"1,2\""), -1);
    EXPECT_NE(text.Find(L"bMinMax=\"1,0\" MinX=\"10,0\" MaxX=\"900,0\" MinY=\"0,3\" MaxY=\"0,400\""), -1);
    EXPECT_NE(text.Find(L"bindVirtualWnd=\"x,y\""), -1);

    TiXmlDocument doc;
    // The text is parsed by the library itself and not just searched, which proves that the
    // escaping yields well-formed XML with the original values.
    doc.Parse(U8(text).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
    TiXmlElement* root = doc.RootElement();
    EXPECT_STREQ(root->Attribute("TABNAME"), "A&B");
    EXPECT_STREQ(root->Attribute("bindViewContainerGroup"), "g\"1");
    EXPECT_STREQ(root->Attribute("RelativeId"), "r<7");
    TiXmlElement* cell = root->FirstChildElement("Tab")->FirstChildElement("Cell");
    EXPECT_STREQ(cell->Attribute("simple_name"), "行情&<一\"");
    EXPECT_STREQ(cell->Attribute("virtualWnd"), "hq&1");
    EXPECT_STREQ(root->FirstChildElement("Locker")->FirstChildElement("Cell")->Attribute("layoutid"), "7");

    // Read again into a second container: the same layout, the shares cut to one decimal.
    CIoViewContainer* again = Make(U8(text));
    ASSERT_EQ(again->GetCellCount(), 2);
    const auto* c0 = again->GetCell(0);
    EXPECT_TRUE(c0->m_bHor);
    EXPECT_EQ(U8(c0->m_StrSimpleName), "行情&<一\"");
    ASSERT_EQ(c0->m_aUnits.size(), 2u);
    // The share is 0.3 and no longer 0.33, because the second container read the rounded text.
    EXPECT_FLOAT_EQ(c0->m_aUnits[0].m_fPercent, 0.3f);
    EXPECT_EQ(c0->m_aUnits[1].m_iVSpace, 5);
    EXPECT_EQ(c0->m_aUnits[0].m_iMaxX, 900);
    EXPECT_TRUE(c0->m_aUnits[0].m_bMinMax);
    // The attribute is a list separated by commas, so "x,y" becomes two names.
    ASSERT_EQ(c0->m_aBindVirtualWnds.GetSize(), 2);
    EXPECT_EQ(U8(c0->m_aBindVirtualWnds[1]), "y");
    EXPECT_TRUE(again->GetCell(1)->m_bLocker);
    EXPECT_EQ(U8(Unit(again, 0, 0)->m_StrName), "a&1");
    again->m_StrTabName = L"A&B";
    // The rounding happens once: 0.3 is written as 0.3 again, so from the second save on the text
    // stays the same.
    EXPECT_EQ(again->ToXml(), text);
}

TEST_F(ContainerFixture, EmptyContainerWritesBothGroups)
{
    CIoViewContainer* c = Make(Layout("", ""));
    EXPECT_EQ(c->GetCellCount(), 0);
    EXPECT_EQ(c->GetTabWnd().GetCount(), 0);
    const CString text = c->ToXml();
    // A container without cells still writes both group elements, each with its own closing line,
    // and so gives a layout that can be read again.
    EXPECT_NE(text.Find(L"\t<Tab>\r\n\t</Tab>\r\n\t<Locker>\r\n\t</Locker>\r\n</IoView>\r\n"), -1);
    EXPECT_TRUE(c->GetDefaultXML().IsEmpty());
}

TEST_F(ContainerFixture, CellsThatCannotBeReadAreDroppedWithTheirViews)
{
    // Tab: a good cell, then one whose second view is of an unknown type (its first view is
    // made and must go with it), then a good cell that is no longer read. Locker: read.
    const std::string xml = Layout(
        "",
        "<Cell layoutid=\"0\">" + Panel("a") + "</Cell>" + "<Cell layoutid=\"1\">" + Panel("b") +
            "<IoView IoViewType=\"Unknown\"/></Cell>" + "<Cell layoutid=\"2\">" + Panel("c") + "</Cell>",
        "<Cell layoutid=\"5\">" + Panel("d") + "</Cell>");
    CIoViewContainer* c = Make(xml);
    // The bad cell ends the reading of its own group, which is why layout id 2 is missing. The
    // locker is read independently, so ids 0 and 5 remain.
    ASSERT_EQ(c->GetCellCount(), 2);
    EXPECT_EQ(c->GetCell(0)->m_iLayoutId, 0);
    EXPECT_EQ(c->GetCell(1)->m_iLayoutId, 5);
    EXPECT_EQ(CountWraps(c), 2) << "the dropped cell's view and wrapper are gone";

    struct Case {
        const char* name;
        std::string badCell;
    } cases[] = {
        {"a view that refuses its element", "<Cell layoutid=\"1\">" + Panel("b") +
                                                "<IoView IoViewType=\"RefusingPanel\"/></Cell>"},
        {"a type without class", "<Cell layoutid=\"1\">" + Panel("b") + "<IoView IoViewType=\"NoClassPanel\"/></Cell>"},
        {"a view without type", "<Cell layoutid=\"1\">" + Panel("b") + "<IoView/></Cell>"},
        {"no view at all", "<Cell layoutid=\"1\"><Other/></Cell>"},
        {"another element", "<Row layoutid=\"1\">" + Panel("b") + "</Row>"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each bad cell stands between two good ones. A count of 1 then says two things: the bad
        // cell was rejected, and the good one behind it was not reached.
        CIoViewContainer* d =
            Make(Layout("", "<Cell layoutid=\"0\">" + Panel("a") + "</Cell>" + k.badCell + "<Cell layoutid=\"2\">" +
                                Panel("c") + "</Cell>"));
        EXPECT_EQ(d->GetCellCount(), 1);
        // In several of these cases panel b had been created before its cell failed. One wrapper
        // left means that it was destroyed together with the cell.
        EXPECT_EQ(CountWraps(d), 1);
    }

    // An element of another name ends the groups: a Locker after it is not read.
    CIoViewContainer* e = Make("<IoView IoViewType=\"IoViewViewContainer\"><Tab><Cell layoutid=\"0\">" + Panel("a") +
                               "</Cell></Tab><Extra/><Locker><Cell layoutid=\"5\">" + Panel("d") +
                               "</Cell></Locker></IoView>");
    EXPECT_EQ(e->GetCellCount(), 1);
}

TEST_F(ContainerFixture, RefusesElementsThatAreNotItsOwn)
{
    struct Case {
        const char* name;
        std::string xml;
    } cases[] = {
        {"another element name", "<Page IoViewType=\"IoViewViewContainer\"/>"},
        {"no type", "<IoView/>"},
        {"another view type", "<IoView IoViewType=\"RecordingPanel\"/>"},
        {"the type in another case", "<IoView IoViewType=\"ioviewviewcontainer\"/>"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        int result = -1;
        CIoViewContainer* c = Make(k.xml, CRect(0, 0, 100, 100), &result);
        // The result starts at -1, so a 0 here can come from nothing but a finished call of
        // FromXml that returned false.
        EXPECT_EQ(result, 0);
        EXPECT_EQ(c->GetCellCount(), 0);
    }
    // A null element is refused like a wrong one. Make can therefore pass on the root of an empty
    // document without checking it.
    EXPECT_FALSE(containers.back()->FromXml(nullptr));

    // Without a center manager nothing is read.
    CIoViewContainer lone;
    TiXmlDocument doc;
    doc.Parse(Layout("", "<Cell>" + Panel("a") + "</Cell>").c_str());
    // The element is a valid one that the other tests read without trouble. What differs is that
    // SetCenterManager was not called on this object.
    EXPECT_FALSE(lone.FromXml(doc.RootElement()));
}

TEST_F(ContainerFixture, NoCellZeroSelectsTheFirstTabButShowsNothing)
{
    CIoViewContainer* c = Make(Layout("tabheight=\"20\"", "<Cell layoutid=\"1\" simple_name=\"一\">" + Panel("a") +
                                                             "</Cell><Cell layoutid=\"2\" simple_name=\"二\">" +
                                                             Panel("b") + "</Cell>"));
    ASSERT_EQ(c->GetTabWnd().GetCount(), 2);
    // The strip marks its first tab as current while no layout is shown, so the current tab and
    // GetCurLayoutId can disagree until the first click.
    EXPECT_EQ(c->GetTabWnd().GetCurtab(), 0);
    // The value of a tab is the layoutid of its cell as text. This is how a click on a tab finds
    // the cell, whatever its position.
    EXPECT_EQ(U8(c->GetTabWnd().GetTabsValue(1)), "2");
    EXPECT_EQ(c->GetCurLayoutId(), -1);
    EXPECT_FALSE(Unit(c, 0, 0)->IsWindowVisible());
    EXPECT_FALSE(Unit(c, 1, 0)->IsWindowVisible());
    EXPECT_EQ(c->GetCurPageIoView(), nullptr);

    // A click on the second tab shows its cell, the first stays hidden.
    EXPECT_EQ(c->OnLButtonDown2(CPoint(0, 0), 1), 1u);
    // Tab index 1 has the value "2", so the click leads to layout id 2. The second argument chose
    // the tab; the point was the same for every click in this test.
    EXPECT_EQ(c->GetCurLayoutId(), 2);
    EXPECT_EQ(c->GetTabWnd().GetCurtab(), 1);
    EXPECT_TRUE(Unit(c, 1, 0)->IsWindowVisible());
    EXPECT_FALSE(Unit(c, 0, 0)->IsWindowVisible());
    EXPECT_EQ(c->GetCurPageIoView(), Unit(c, 1, 0));

    // Back to the first: the second is hidden and told it is no longer shown.
    c->OnLButtonDown2(CPoint(0, 0), 0);
    EXPECT_TRUE(Unit(c, 0, 0)->IsWindowVisible());
    EXPECT_FALSE(Unit(c, 1, 0)->IsWindowVisible());
    // Hiding the window is not enough: the flag has to be cleared as well, since the view would
    // otherwise still count as shown.
    EXPECT_FALSE(Unit(c, 1, 0)->m_bShowFlag);
    // A click beside the tabs shows nothing new.
    c->OnLButtonDown2(CPoint(0, 0), -1);
    // The index -1 stands for no tab and leaves layout id 1 current.
    EXPECT_EQ(c->GetCurLayoutId(), 1);
}

TEST_F(ContainerFixture, LockerCellsAreReachedThroughTheMoreMenu)
{
    CIoViewContainer* c =
        Make(Layout("tabheight=\"20\"", "",
                    "<Cell layoutid=\"3\" simple_name=\"甲\" trad_name=\"甲繁\">" + Panel("a") +
                        "</Cell><Cell layoutid=\"4\" simple_name=\"乙\" trad_name=\"乙繁\">" + Panel("b") + "</Cell>"));
    // The Tab group is empty, so the strip holds nothing but the entry added because the locker
    // has cells.
    ASSERT_EQ(c->GetTabWnd().GetCount(), 1);
    EXPECT_EQ(U8(c->GetTabWnd().GetTabsTitle(0)), "更多▼");
    // The extra tab has the fixed value 255 in place of the layoutid of a cell.
    EXPECT_EQ(U8(c->GetTabWnd().GetTabsValue(0)), "255");

    std::vector<std::string> items;
    platform::ui::SetMenuTrackHook([&](HMENU menu, HWND) -> UINT {
        // Cleared on each call, so the list describes the latest menu and does not grow when the
        // menu opens twice.
        items.clear();
        // The kit's menus draw their items themselves: the text is in the item data.
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            MENUITEMINFOW info{};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_DATA | MIIM_ID;
            ::GetMenuItemInfoW(menu, UINT(i), TRUE, &info);
            auto* data = reinterpret_cast<CNewMenuItemData*>(info.dwItemData);
            // The command id of each item is the layoutid of its cell, which gives "甲=3" and
            // "乙=4".
            items.push_back((data ? U8(data->GetString()) : std::string("?")) + "=" + std::to_string(info.wID));
        }
        // Acts as if the user had picked the second entry: command 4 is layout id 4, which is the
        // cell at index 1.
        return 4;
    });
    EXPECT_EQ(c->OnLButtonDown2(CPoint(0, 0), 0), 1u);
    EXPECT_EQ(items, (std::vector<std::string>{"甲=3", "乙=4"}));
    EXPECT_EQ(c->GetCurLayoutId(), 4);
    // The chosen cell has no tab of its own, so the strip stays on the menu tab while layout id 4
    // is shown.
    EXPECT_EQ(c->GetTabWnd().GetCurtab(), 0);
    EXPECT_TRUE(Unit(c, 1, 0)->IsWindowVisible());
    EXPECT_FALSE(Unit(c, 0, 0)->IsWindowVisible());

    // Dismissing the menu changes nothing.
    platform::ui::SetMenuTrackHook([](HMENU, HWND) -> UINT { return 0; });
    c->OnLButtonDown2(CPoint(0, 0), 0);
    // The hook returned 0, no command was chosen, and the cell picked earlier remains in place.
    EXPECT_EQ(c->GetCurLayoutId(), 4);
}

TEST_F(ContainerFixture, PagesByBindName)
{
    CIoViewContainer* c = Make(Layout("", "<Cell layoutid=\"0\">" + Panel("a") + "</Cell><Cell layoutid=\"1\" "
                                             "virtualWnd=\"rmbk\">" + Panel("b") + Panel("c") + "</Cell>"));
    EXPECT_FALSE(c->HasPage(L"")) << "cell 0 has an empty bind name";
    EXPECT_TRUE(c->HasPage(L"rmbk"));
    // Names are compared with regard to case.
    EXPECT_FALSE(c->HasPage(L"RMBK"));
    EXPECT_EQ(c->GetCurPageName(), L"");
    c->ShowPageByName(L"rmbk");
    EXPECT_EQ(c->GetCurLayoutId(), 1);
    EXPECT_EQ(U8(c->GetCurPageName()), "rmbk");
    // Cell 1 holds two panels of this class and the search returns the first of them.
    EXPECT_EQ(c->FindPageIoView(L"rmbk", RUNTIME_CLASS(RecordingPanel)), Unit(c, 1, 0));
    EXPECT_EQ(c->FindPageIoView(L"rmbk", RUNTIME_CLASS(CIoViewBase)), nullptr) << "exact class only";
    c->ShowPageByName(L"none");
    // An unknown name leaves the current cell alone; it does not blank the container.
    EXPECT_EQ(c->GetCurLayoutId(), 1);

    CArray<CIoViewContainer*, CIoViewContainer*> all;
    // The collection finds containers through the frame's register. Just one was made here, so
    // both the count and the entry are known.
    EXPECT_EQ(CIoViewContainer::CollectContainers(all), 1);
    EXPECT_EQ(all[0], c);
}

TEST_F(ContainerFixture, BoundContainersFollowInOneDirection)
{
    // The link runs by name: bindVirtualWnd in the cell being shown says which virtualWnd other
    // containers of the same group should show.
    const std::string first = Layout("bindViewContainerGroup=\"left\"",
                                     "<Cell layoutid=\"0\">" + Panel("a") +
                                         "</Cell><Cell layoutid=\"1\" bindVirtualWnd=\"detail\">" + Panel("b") +
                                         "</Cell>");
    const std::string second = Layout("bindViewContainerGroup=\"left\"",
                                      "<Cell layoutid=\"0\">" + Panel("c") +
                                          "</Cell><Cell layoutid=\"1\" virtualWnd=\"detail\" bindVirtualWnd=\"back\">" +
                                          Panel("d") + "</Cell>");
    CIoViewContainer* a = Make(first);
    CIoViewContainer* b = Make(second);
    CIoViewContainer* other = Make(Layout("bindViewContainerGroup=\"right\"",
                                          "<Cell layoutid=\"0\">" + Panel("e") +
                                              "</Cell><Cell layoutid=\"1\" virtualWnd=\"detail\">" + Panel("f") +
                                              "</Cell>"));
    ASSERT_EQ(b->GetCurLayoutId(), 0);
    // Cell 1 of a names "detail", so b switches to its cell with that virtualWnd. That cell names
    // "back" in turn, which no container here has, so the chain ends.
    a->ShowCell(1, true);
    EXPECT_EQ(b->GetCurLayoutId(), 1) << "same group: follows";
    EXPECT_EQ(other->GetCurLayoutId(), 0) << "another group: stays";
    b->ShowCell(0, true);
    // The cell b returns to has no bindVirtualWnd, hence a keeps its cell. Following depends on
    // the cell shown, not on the group alone.
    EXPECT_EQ(a->GetCurLayoutId(), 1) << "b's cell 0 names nothing";

    // A container without a group shows no other.
    CIoViewContainer* loose = Make(Layout("", "<Cell layoutid=\"0\">" + Panel("g") +
                                                  "</Cell><Cell layoutid=\"1\" bindVirtualWnd=\"detail\">" +
                                                  Panel("h") + "</Cell>"));
    loose->ShowCell(1, false);
    // Had the loose container reached the group, b would have gone back to 1, because "detail" is
    // the name of its cell 1.
    EXPECT_EQ(b->GetCurLayoutId(), 0);
}

TEST_F(ContainerFixture, ContainersNamingEachOtherStopAfterOneRound)
{
    // Builds a cell 1 that has one name and asks for the other. Called twice with the names
    // swapped, it makes two containers that each trigger the other.
    auto layout = [](const char* own, const char* other) {
        return Layout("bindViewContainerGroup=\"ring\"",
                      "<Cell layoutid=\"0\">" + Panel("x") + "</Cell><Cell layoutid=\"1\" virtualWnd=\"" + own +
                          "\" bindVirtualWnd=\"" + other + "\">" + Panel("y") + "</Cell>");
    };
    CIoViewContainer* a = Make(layout("pa", "pb"));
    CIoViewContainer* b = Make(layout("pb", "pa"));
    a->ShowCell(1, false);  // would recurse without end if not cut off
    // Showing pa in a asks for pb in b, and pb asks for pa again. Both must end on cell 1 once the
    // round is cut off.
    EXPECT_EQ(a->GetCurLayoutId(), 1);
    EXPECT_EQ(b->GetCurLayoutId(), 1);
}

TEST_F(ContainerFixture, ShowCellNeedsTheMainFrame)
{
    CIoViewContainer* c = Make(Layout("", "<Cell layoutid=\"0\">" + Panel("a") + "</Cell><Cell layoutid=\"1\">" +
                                             Panel("b") + "</Cell>"));
    // Containers are found through the application's main window. Without it ShowCell fails before
    // it changes anything, and the collection comes back empty.
    app.m_pMainWnd = nullptr;
    EXPECT_FALSE(c->ShowCell(1, false));
    EXPECT_EQ(c->GetCurLayoutId(), 0);
    CArray<CIoViewContainer*, CIoViewContainer*> all;
    EXPECT_EQ(CIoViewContainer::CollectContainers(all), 0);
    // The frame has to be put back before the remaining checks, which show that the same call now
    // works.
    app.m_pMainWnd = frame;
    EXPECT_TRUE(c->ShowCell(1, false));
    // The result is TRUE although layout id 7 does not exist. It tells that the main frame was
    // there, not that a cell was found.
    EXPECT_TRUE(c->ShowCell(7, false)) << "no tab leads there: nothing changes";
    EXPECT_EQ(c->GetCurLayoutId(), 1);
}

TEST_F(ContainerFixture, PictureOfTabsAndCellsInBothSkins)
{
    // The skin is shared by the whole process, so the value found at the start is set again once
    // both pictures are taken.
    const int skinBefore = CSkinManager::GetSkinType();
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, L"", false);
        // A fresh container is built for each skin. The gap checked below follows from the layout:
        // 640 - 4 = 636, and 0.4 of that is about 254, so the gap covers x from 254 to 258. The
        // pixel at x 256 and y 200 lies inside it and well below the 22 pixels of the strip.
        CIoViewContainer* c = Make(Layout("tabheight=\"22\"",
                                          "<Cell layoutid=\"0\" hor=\"1\" simple_name=\"走势\" "
                                          "percent=\"0.4,0.6\" hspace=\"0,4\">" +
                                              Panel("a") + Panel("b") + "</Cell><Cell layoutid=\"1\" "
                                              "simple_name=\"明细\">" + Panel("c") + "</Cell>",
                                          "<Cell layoutid=\"9\" simple_name=\"备用\">" + Panel("d") + "</Cell>"),
                                   CRect(0, 0, 640, 360));
        // RDW_UPDATENOW paints at once, children included, so the picture does not show a
        // half-drawn window.
        c->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pt::Pump();
        CRect rcTab;
        ASSERT_TRUE(c->GetTabWnd().GetTabRect(0, rcTab));
        // Two cells in the Tab group take the indexes 0 and 1, which puts the menu tab at index 2.
        EXPECT_EQ(c->GetTabWnd().GetTabDisplayText(2), L"更多▼");
        EXPECT_TRUE(pt::RenderToPng(c->m_hWnd, pt::OutputPath(skin == 0 ? "view_container_black.png"
                                                                         : "view_container_white.png")));
        // The gap between the two units shows the container's border colour.
        EXPECT_EQ(pt::RenderedPixel(c->m_hWnd, 256, 200), c->GetIoViewColor(E_SysColor(15)));
    }
    CSkinManager::Ins()->ChangeSkinType(skinBefore, L"", false);
}

// ---- the index-quote container ----

namespace {

// The type name differs from that of the plain container, and each class accepts its own element.
// The strip is switched off, so the stack has the full height.
std::string DpbjLayout(const std::string& tab, const std::string& locker = "")
{
    return "<IoView IoViewType=\"IoViewContainer_DPBJ\" showtab=\"0\"><Tab>" + tab + "</Tab><Locker>" + locker +
           "</Locker></IoView>";
}

// The order is price, broker queue, spread, and the expected arrays in the tests use the same
// indexes. No shares are given, since the container works out the heights itself.
std::string Stack()
{
    return "<Cell layoutid=\"0\"><IoView IoViewType=\"TestPricePanel\"/><IoView IoViewType=\"IoViewHKBuySellInfo\"/>"
           "<IoView IoViewType=\"IoViewFenShiChaJia\"/></Cell>";
}

} // namespace

// Adds an index and a stock to the session, because the heights of the stacked panels depend on
// the kind of market their merchandise belongs to.
struct DpbjFixture : ContainerFixture {
    // The panels hold plain pointers into this manager. TearDown deletes the containers before the
    // fixture's members are destroyed, so the merchandise outlives its users.
    CMerchManager merchs;
    CMerch* index = nullptr;
    CMerch* stock = nullptr;

    void SetUp() override
    {
        ContainerFixture::SetUp();
        CBreed* breed = merchs.AddBreed(0, L"上海");
        CMarketInfo indexInfo;
        indexInfo.m_iMarketId = 1000;
        indexInfo.m_iBreedId = 0;
        indexInfo.m_eMarketReportType = ERTExp;
        CMarketInfo stockInfo = indexInfo;
        // A copy of the index market in which just the id and the report type change. A difference
        // between the index and stock cases therefore comes from the market and not from the
        // breed.
        stockInfo.m_iMarketId = 1;
        stockInfo.m_eMarketReportType = ERTStockCn;
        CMerchInfo a;
        a.m_StrMerchCode = L"000001";
        index = merchs.AddMerch(*merchs.AddMarket(*breed, indexInfo), a);
        a.m_StrMerchCode = L"600000";
        stock = merchs.AddMerch(*merchs.AddMarket(*breed, stockInfo), a);
    }

    static const CIoViewContainer::T_CellUnit& UnitOf(CIoViewContainer* c, int i)
    {
        return c->GetCell(0)->m_aUnits[size_t(i)];
    }
    // Relies on the price panel being unit 0 of cell 0, as in every layout the Dpbj tests use it
    // with.
    static TestPricePanel* Price(CIoViewContainer* c)
    {
        return dynamic_cast<TestPricePanel*>(c->GetCell(0)->m_aUnits[0].m_pIoView);
    }
};

TEST_F(DpbjFixture, WithoutCellsNothingShowsAndNoScrollBar)
{
    auto* c = MakeAs<CIoViewContainer_DPBJ>(DpbjLayout(""));
    c->RefreshLayout(true);
    EXPECT_EQ(c->GetCellCount(), 0);
    EXPECT_FALSE(c->GetScrollBar().IsWindowVisible());
    // Without cells the working cell is an empty one, so callers can look at its units without a
    // check for a missing cell.
    EXPECT_TRUE(c->GetWorkingCell().m_aUnits.empty());
}

TEST_F(DpbjFixture, PanelsTakeTheHeightsTheirMarketAsks)
{
    struct Case {
        const char* name;
        bool indexMerch;
        int priceHeight;
        // With 600 pixels in all, the index case leaves 600 - 150 = 450 for the spread and the
        // stock case 600 - 150 - 175 = 275. In the last case just 50 would remain; the spread gets
        // 200 instead and the stack grows to 750.
        int expected[3];  // price, broker queue, spread
        bool scroll;
    } cases[] = {
        {"index: no broker queue, the spread fills the rest", true, 150, {150, 0, 450}, false},
        {"stock: the broker queue keeps its height", false, 150, {150, 175, 275}, false},
        {"little left: the spread gets 200 and the stack scrolls", true, 550, {550, 0, 200}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* c = MakeAs<CIoViewContainer_DPBJ>(DpbjLayout(Stack()));
        ASSERT_EQ(c->GetCellCount(), 1);
        // Merchandise and height must both be set before RefreshLayout, which reads them while it
        // works out the stack.
        Price(c)->SetMerch(k.indexMerch ? index : stock);
        Price(c)->m_iPreferredHeight = k.priceHeight;
        c->RefreshLayout(false);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(UnitOf(c, i).m_iFixedHeight, k.expected[i]) << "unit " << i;
        EXPECT_EQ(c->GetCell(0)->m_iSizeMode, 1);
        EXPECT_EQ(c->GetScrollBar().IsWindowVisible() != FALSE, k.scroll);
        EXPECT_EQ(UnitOf(c, 0).m_rcUnit.Height(), k.priceHeight);
        EXPECT_EQ(UnitOf(c, 1).m_rcUnit.top, k.priceHeight);
        // For the index the broker queue remains a unit of the cell with height 0. The unit
        // indexes are thus the same for both kinds of market.
        EXPECT_EQ(UnitOf(c, 1).m_rcUnit.Height(), k.expected[1]);
    }
}

TEST_F(DpbjFixture, TallStackScrollsByTheBarAndTheWheel)
{
    auto* c = MakeAs<CIoViewContainer_DPBJ>(DpbjLayout(Stack()));
    Price(c)->SetMerch(index);
    Price(c)->m_iPreferredHeight = 550;  // 550 + 0 + 200 in 600 pixels: 150 to scroll
    c->RefreshLayout(false);
    CXScrollBar& bar = c->GetScrollBar();
    ASSERT_TRUE(bar.IsWindowVisible());
    int lo = -1, hi = -1;
    bar.GetScrollRange(&lo, &hi);
    EXPECT_EQ(lo, 0);
    // The range is the part that does not fit: 750 - 600 = 150. At that position the bottom of the
    // stack meets the bottom of the container.
    EXPECT_EQ(hi, 150);
    EXPECT_EQ(bar.GetStep(), 15);
    CRect rcBar;
    bar.GetWindowRect(&rcBar);
    c->ScreenToClient(&rcBar);
    EXPECT_EQ(rcBar, CRect(988, 0, 1000, 600)) << "a 12-pixel strip along the right edge";
    // The units give up the 12 pixels of the bar, so it covers none of their content.
    EXPECT_EQ(UnitOf(c, 0).m_rcUnit.right, 988);

    // The bar scrolls the stack up by its position.
    bar.SetScrollPos(60);
    // The notification is sent by hand, with the bar's handle in LPARAM, after the bar has been
    // given the same position. The message and the bar thus agree.
    c->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 60), LPARAM(bar.m_hWnd));
    // The offset has the opposite sign of the bar's position: 60 on the bar moves the stack 60
    // pixels up.
    EXPECT_EQ(c->GetCell(0)->m_iScrollY, -60);
    EXPECT_EQ(UnitOf(c, 0).m_rcUnit.top, -60);

    // One wheel notch is one step.
    MSG msg{};
    msg.hwnd = c->m_hWnd;
    msg.message = WM_MOUSEWHEEL;
    // The wheel distance sits in the high word as a signed 16-bit number. The casts keep -120, one
    // notch towards the user, intact.
    msg.wParam = MAKEWPARAM(0, WORD(short(-120)));
    EXPECT_TRUE(c->PreTranslateMessage(&msg));
    pt::Pump();
    // One step of 15 is added: 60 + 15 = 75. The notch the other way brings it back to 60.
    EXPECT_EQ(bar.GetScrollPos(), 75);
    EXPECT_EQ(c->GetCell(0)->m_iScrollY, -75);
    msg.wParam = MAKEWPARAM(0, WORD(short(120)));
    EXPECT_TRUE(c->PreTranslateMessage(&msg));
    pt::Pump();
    EXPECT_EQ(c->GetCell(0)->m_iScrollY, -60);

    // When the stack fits again the bar goes and the scroll is reset.
    Price(c)->m_iPreferredHeight = 100;
    // The stack is 100 high before the spread, which can take the remaining 500. Nothing is left
    // to scroll, and a leftover offset would leave the stack shifted with no bar to move it back.
    c->RefreshLayout(false);
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_EQ(bar.GetScrollPos(), 0);
    EXPECT_EQ(c->GetCell(0)->m_iScrollY, 0);
    EXPECT_EQ(UnitOf(c, 0).m_rcUnit.top, 0);
    // The wheel is no longer the container's.
    EXPECT_FALSE(c->PreTranslateMessage(&msg));
}

TEST_F(DpbjFixture, TheMoreTabShowsNoCell)
{
    auto* c = MakeAs<CIoViewContainer_DPBJ>(
        DpbjLayout("", "<Cell layoutid=\"0\"><IoView IoViewType=\"TestPricePanel\"/></Cell>"));
    // The Tab group is empty and the locker has one cell, so the single tab is the menu tab,
    // present even though the strip itself is switched off.
    ASSERT_EQ(c->GetTabWnd().GetCount(), 1);
    c->RefreshLayout(false);
    // The locker cell has layoutid 0, the id that is shown at once when it belongs to a tab. In
    // the locker it stays hidden until it is chosen.
    EXPECT_FALSE(Price(c)->IsWindowVisible());
    EXPECT_FALSE(Price(c)->m_bShowFlag);
}

TEST_F(DpbjFixture, PanelHeightChangeLaysTheStackOutAgain)
{
    auto* c = MakeAs<CIoViewContainer_DPBJ>(DpbjLayout(Stack()));
    Price(c)->SetMerch(stock);
    Price(c)->m_iPreferredHeight = 100;
    c->RefreshLayout(false);
    auto* broker = dynamic_cast<CIoViewHKBuySellInfo*>(UnitOf(c, 1).m_pIoView);
    ASSERT_NE(broker, nullptr);
    broker->m_iPanelHeight = 380;
    // The panel's height is changed first and the message sent afterwards, as the container takes
    // the new height from the panel while it handles the message.
    EXPECT_EQ(c->SendMessage(CIoViewContainer_DPBJ::UM_PanelHeightChanged, 1, 0), 1);
    // The queue follows the price panel at 100 and ends at 480. Its right edge at 1000 shows that
    // no bar has taken room.
    EXPECT_EQ(UnitOf(c, 1).m_rcUnit, CRect(0, 100, 1000, 480));
    // What remains is 600 - 100 - 380 = 120, and the spread keeps it. The 200 given when 50 pixels
    // were left is thus not a lower bound for every stack.
    EXPECT_EQ(UnitOf(c, 2).m_iFixedHeight, 120);
}

TEST_F(DpbjFixture, DraggingTheThumbAppliesAtMostOnePositionPer150Ms)
{
    auto* c = MakeAs<CIoViewContainer_DPBJ>(DpbjLayout(Stack()));
    Price(c)->SetMerch(index);
    Price(c)->m_iPreferredHeight = 550;
    c->RefreshLayout(false);
    CXScrollBar& bar = c->GetScrollBar();
    ASSERT_TRUE(bar.IsWindowVisible());
    const CRect thumb = bar.GetPartRect(CXScrollBar::kThumb);
    const int x = thumb.CenterPoint().x;
    int y = thumb.CenterPoint().y;

    // The clock is frozen so that the time between two moves is exactly what the test adds,
    // however slow the machine is.
    pt::FreezeClock(true);
    // The jump puts a wide distance between the drag and whatever happened before, so the first
    // move is not held back.
    pt::AdvanceClock(1000);
    pt::MouseDown(bar.m_hWnd, x, y);
    pt::Pump();
    ASSERT_TRUE(bar.IsMouseDrag());
    // Each move also updates y, so the distances add up from the middle of the thumb.
    pt::MouseMove(bar.m_hWnd, x, y += 40);
    pt::Pump();
    const int applied = c->GetCell(0)->m_iScrollY;
    EXPECT_LT(applied, 0) << "the first position of the drag is applied";
    EXPECT_EQ(applied, -bar.GetScrollPos());

    pt::AdvanceClock(100);
    pt::MouseMove(bar.m_hWnd, x, y += 40);
    pt::Pump();
    // The bar itself follows the mouse right away. It is the layout of the stack that is held
    // back, since moving all the panels costs more.
    EXPECT_NE(bar.GetScrollPos(), -applied);
    EXPECT_EQ(c->GetCell(0)->m_iScrollY, applied) << "100 ms later: dropped";

    // The interval counts from the last position that was applied, not from the dropped one: 100 +
    // 50 = 150, and exactly 150 is enough.
    pt::AdvanceClock(50);
    pt::MouseMove(bar.m_hWnd, x, y += 10);
    pt::Pump();
    // The stack jumps to the bar's present position, so the dropped move is made up for and the
    // two agree again.
    EXPECT_EQ(c->GetCell(0)->m_iScrollY, -bar.GetScrollPos()) << "150 ms later: applied";
    pt::MouseUp(bar.m_hWnd, x, y);
    pt::Pump();
    pt::FreezeClock(false);
}

// Keys reach the page's active chart only when it is a unit of the cell shown.
TEST_F(ContainerFixture, KeysGoToTheActiveChartOfTheShownCellOnly)
{
    const std::string kline = "<IoView IoViewType=\"KeyKLine\" />";
    CIoViewContainer* c = Make(Layout("", "<Cell layoutid=\"1\" percent=\"0.5,0.5\">" + Panel("a") + kline +
                                              "</Cell><Cell layoutid=\"2\">" + kline + "</Cell>"));
    // No cell has layoutid 0, so nothing is visible at first and the cell has to be shown
    // explicitly.
    ASSERT_TRUE(c->ShowCell(1, true));
    // Index 0 is the cell with layoutid 1. ShowCell takes the id, while GetCell takes the
    // position.
    auto* shown = dynamic_cast<KeyKLine*>(c->GetCell(0)->m_aUnits[1].m_pIoView);
    auto* other = dynamic_cast<KeyKLine*>(c->GetCell(1)->m_aUnits[0].m_pIoView);
    ASSERT_TRUE(shown && other);
    ASSERT_EQ(frame->MDIGetActive(), page);

    // The page activates the wrapper, which is a CView, and the frame then reports the view inside
    // it. The container looks at that active view to decide where a key goes.
    page->SetActiveView(DYNAMIC_DOWNCAST(CView, shown->GetParent()));
    ASSERT_EQ(frame->GetActiveIoView(), shown);
    // The key reaches the chart although the container answers FALSE, so its answer cannot be used
    // to tell whether a chart received the key.
    EXPECT_FALSE(c->TestKeyDown('A', 1, 0));
    EXPECT_FALSE(c->TestKeyUp('A', 1, 0));
    EXPECT_EQ(shown->downs, std::vector<UINT>{'A'});
    EXPECT_EQ(shown->ups, std::vector<UINT>{'A'});

    // The chart of the hidden cell is active: nothing is passed on.
    page->SetActiveView(DYNAMIC_DOWNCAST(CView, other->GetParent()));
    ASSERT_EQ(frame->GetActiveIoView(), other);
    EXPECT_FALSE(c->TestKeyDown('B', 1, 0));
    EXPECT_TRUE(other->downs.empty());
    EXPECT_EQ(shown->downs, std::vector<UINT>{'A'});
    // Nor to a view that is no chart.
    page->SetActiveView(DYNAMIC_DOWNCAST(CView, Unit(c, 0, 0)->GetParent()));
    // This panel is in the shown cell and active, but it is no K-line view. Being shown is
    // therefore not sufficient.
    EXPECT_FALSE(c->TestKeyDown('C', 1, 0));
    EXPECT_EQ(shown->downs, std::vector<UINT>{'A'});
}

// A colour override of the container travels with its layout element.
TEST_F(ContainerFixture, FaceOverridesAreWrittenAndReadWithTheLayout)
{
    CIoViewContainer* c = Make(Layout("", "<Cell layoutid=\"1\">" + Panel("a") + "</Cell>"));
    // The setter takes a full array. Filling it with the present colours first means that the
    // background is the one entry that changes.
    COLORREF aColors[ESCCount];
    for (int i = 0; i < ESCCount; ++i)
        aColors[i] = c->GetIoViewColor(E_SysColor(i));
    aColors[ESCBackground] = RGB(1, 2, 3);
    c->SetIoViewColorArray(aColors);
    const CString xml = c->ToXml();
    TiXmlDocument doc;
    doc.Parse(U8(xml).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(doc.Error()) << U8(xml);

    CIoViewContainer* copy = Make(U8(xml));
    EXPECT_EQ(copy->GetIoViewColor(ESCBackground), RGB(1, 2, 3));
    // Comparing the whole text shows that the override is written once and in the same form after
    // it has been read.
    EXPECT_EQ(copy->ToXml(), xml);
}

// The index-quote container's shown units request at once; hidden ones from their timer.
TEST_F(ContainerFixture, ForcedUpdateOfTheIndexQuoteContainerReachesEveryUnit)
{
    auto* c = MakeAs<CIoViewContainer_DPBJ>(
        "<IoView IoViewType=\"IoViewContainer_DPBJ\"><Tab><Cell layoutid=\"0\" hor=\"0\">" + Panel("a") +
        Panel("b") + "</Cell></Tab><Locker></Locker></IoView>");
    RecordingPanel* a = Unit(c, 0, 0);
    RecordingPanel* b = Unit(c, 0, 1);
    ASSERT_TRUE(a && b);
    a->m_bShowFlag = TRUE;
    b->m_bShowFlag = FALSE;
    // Cleared beforehand, so a set flag at the end can come from nothing but the forced update.
    b->SetHasIgnoreLastViewDataReqFlag(0);
    c->OnVDataForceUpdate();
    // The view had been marked hidden and is marked shown afterwards, so the update did not skip
    // it on account of its flag.
    EXPECT_TRUE(b->m_bShowFlag);
    EXPECT_TRUE(b->GetHasIgnoreLastViewDataReqFlag());
}

// The second program's container passes a forced update to the views of the cell it shows
// only; the first program's passes none.
TEST_F(ContainerFixture, ForcedUpdateReachesTheShownCellInTheSecondProgramOnly)
{
    CIoViewContainer* c = Make(Layout("", "<Cell layoutid=\"1\" simple_name=\"一\">" + Panel("a") + Panel("b") +
                                              "</Cell><Cell layoutid=\"2\" simple_name=\"二\">" + Panel("c") + "</Cell>"));
    c->OnLButtonDown2(CPoint(0, 0), 1);
    ASSERT_EQ(c->GetCurLayoutId(), 2);
    // The update runs once for each program and the counter is read after both. A total of 1 means
    // that one of the two passed nothing on; 2 would mean that both did.
    for (bool bLine5 : {false, true}) {
        SetLine5Program(bLine5);
        c->OnVDataForceUpdate();
        // The program switch is global, so it goes back to false right after each use and cannot
        // influence later tests.
        SetLine5Program(false);
    }
    EXPECT_EQ(Unit(c, 1, 0)->forced, 1);
    EXPECT_EQ(Unit(c, 0, 0)->forced, 0);
    EXPECT_EQ(Unit(c, 0, 1)->forced, 0);
    c->OnLButtonDown2(CPoint(0, 0), 0);
    SetLine5Program(true);
    c->OnVDataForceUpdate();
    SetLine5Program(false);
    EXPECT_EQ(Unit(c, 0, 0)->forced, 1);
    EXPECT_EQ(Unit(c, 0, 1)->forced, 1);
    // The hidden cell keeps the count from the earlier update, while the two views of the cell now
    // shown each go from 0 to 1.
    EXPECT_EQ(Unit(c, 1, 0)->forced, 1);
}

TEST(CowBearState, ReadsFiveUntilAStateArrives)
{
    EXPECT_EQ(CCowBearState::Instance()->GetState(), 5);
    CCowBearState::Instance()->SetState(2);
    EXPECT_EQ(CCowBearState::Instance()->GetState(), 2);
    // The instance is shared by the whole process, so the starting value is put back for tests
    // that run later.
    CCowBearState::Instance()->SetState(5);
}
