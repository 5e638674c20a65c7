// The merchandise news pane under a chart: its bar, the pane's three states on its splitter,
// the page calls that tell the page the merchandise and the tab, its layout element, and
// pictures of the bar in both skins.
#include "ioview/panels/IoViewMerchNews.h"

#include "analysis_test_support.h"
#include "app/AppServices.h"
#include "cefclient/JsBridgeRegistry.h"
#include "commonlib/Json.h"
#include "commonlib/UrlParser.h"
#include "ctrlpack/BiSplitterWnd.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace pt = platform::test;

// The text is copied into the std::string before the temporary conversion buffer goes away, so the
// result can be kept. The tests compare all their texts in UTF-8.
std::string MnU8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

// A page that keeps what the program calls in it: the function and its parameters as the
// JSON writer wrote them.
struct MnPage : CJsBridgePage {
    // In the order of the calls, since the tests check order as well as content; it grows until
    // Take() empties it.
    std::vector<std::pair<std::string, std::string>> calls;
    void CallJsFunction(const CString& StrFunction, const Json::Value& Value) override
    {
        std::string s = Json::FastWriter().write(Value);
        // FastWriter ends its text with a newline. It is cut here so that the expected values can
        // be written as bare JSON.
        if (!s.empty() && s.back() == '\n')
            s.pop_back();
        calls.emplace_back(MnU8(StrFunction), s);
    }
    // Hands over the calls since the last Take() and starts afresh, so each test step is compared
    // with its own calls only.
    std::vector<std::pair<std::string, std::string>> Take()
    {
        auto r = std::move(calls);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly before the
        // next calls are added.
        calls.clear();
        return r;
    }
};

// Replaces only the browser id, so that the view's page calls go to the page the fixture
// registered. Bar, splitter and merchandise handling remain those of the base class.
class TestMerchNews : public CIoViewMerchNews {
public:
    // Stays -1 until SetUp() has registered the page and stored the id it got.
    int pageId = -1;
    int GetPageBrowserId() const override { return pageId; }
};

// Builds a top window with a stacked splitter in it, the chart above and the tested view below.
// The view starts with the stock loaded, so each test begins with a folded pane and an unmounted
// page.
struct MerchNewsFixture : ::testing::Test {
    static constexpr int kWidth = 560, kHeight = 600;

    void SetUp() override
    {
        stock = center.Add(0, 1, L"600000", L"浦发银行");
        other = center.Add(0, 1, L"600036", L"招商银行");
        // Shares the code 000001 with the index below. Only the market id, 1001 against 1000,
        // tells them apart, so a lookup that ignored the market would be noticed.
        board = center.Add(1, 1001, L"000001", L"平安银行", ERTStockHk);
        index = center.Add(0, 1000, L"000001", L"上证指数", ERTExp);
        foreign = center.Add(2, 3, L"00700", L"腾讯控股");
        ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), L"top", WS_POPUP | WS_VISIBLE,
                                 CRect(0, 0, kWidth, kHeight), nullptr, 0));
        ASSERT_TRUE(splitter.Create(&top, CBiSplitterWnd::kSplitHorz, 1));
        // The splitter is a member of the fixture, so it must not delete itself when its window is
        // destroyed.
        splitter.SetAutoDelete(0);
        ASSERT_TRUE(chart.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10),
                                   &splitter, 2));
        // Set before the window is created and before Load(), which needs the centre to turn code
        // and market into a merchandise.
        view.SetCenterManager(&center);
        ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10),
                                  &splitter, 3));
        splitter.CreatePane(0, CBiSplitterWnd::kPanePlain, L"", &chart);
        // Pane 1 of a kSplitHorz splitter is the lower one, the only place where the view moves
        // the splitter; MerchNewsView.OtherSplittersKeepTheirLayout covers the other places.
        splitter.CreatePane(1, CBiSplitterWnd::kPanePlain, L"", &view);
        splitter.MoveWindow(0, 0, kWidth, kHeight);
        splitter.ShowWindow(SW_SHOW);
        // Needs the browser's window handle, so it comes after the view's creation. The id
        // returned here is what GetPageBrowserId() answers from now on.
        view.pageId = CJsBridgeRegistry::Instance()->RegisterPage(view.GetBrowser()->GetSafeHwnd(), &page);
        Load(stock);
        pt::Pump();
    }
    void TearDown() override
    {
        // The registry holds a pointer to a member of the fixture, so the page is taken out before
        // the windows and the fixture go.
        CJsBridgeRegistry::Instance()->UnregisterPage(&page);
        // A SetUp() that stopped early may have left no top window.
        if (::IsWindow(top.GetSafeHwnd()))
            top.DestroyWindow();
    }
    // Gives the view its merchandise the way a saved layout does, through FromXml(). A failed
    // check in here ends only this helper; the calling test runs on with the failure recorded.
    void Load(CMerch* pMerch)
    {
        CString StrXml;
        StrXml.Format(L"<IoView IoViewType=\"IoViewMerchNews\" MerchCode=\"%s\" MakretId=\"%d\"></IoView>",
                      pMerch->GetCode().GetString(), pMerch->GetMarketId());
        TiXmlDocument Doc;
        // The text has no XML declaration, so the encoding is passed to the parser explicitly.
        Doc.Parse(MnU8(StrXml).c_str(), nullptr, TIXML_ENCODING_UTF8);
        ASSERT_TRUE(view.FromXml(Doc.RootElement()));
    }
    int SplitterHeight() const
    {
        CRect rc;
        splitter.GetClientRect(&rc);
        return rc.Height();
    }
    // Where the bar's items are, in the view.
    void ClickFold() { Click(10, 11); }
    // The tabs start right of the fold button and are 100 pixels wide, and the click lands in the
    // middle: tab 2 is hit at kBarHeight + 250.
    void ClickTab(int i) { Click(int(CIoViewMerchNews::kBarHeight) + 100 * i + 50, 12); }
    // SendMessage returns after the handler has run, so the view's own state can be checked
    // directly afterwards. The coordinates are those of the view's client area, which also works
    // while the pane has no height.
    void Click(int x, int y)
    {
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }

    // Declared before the view, which keeps its address: members are destroyed in reverse order,
    // so the centre outlives the view.
    analysistest::CRecordingCenter center;
    CMerch* stock = nullptr;
    CMerch* other = nullptr;
    CMerch* board = nullptr;
    CMerch* index = nullptr;
    CMerch* foreign = nullptr;
    CWnd top;
    CBiSplitterWnd splitter;
    CWnd chart;
    TestMerchNews view;
    MnPage page;
};

TEST_F(MerchNewsFixture, StocksOfTheListedMarketsHaveNewsPages)
{
    const struct {
        // A pointer to member, so that the table can name the fixture's merchandise; line by line
        // it is resolved against this test object in the loop.
        CMerch* MerchNewsFixture::*merch;
        bool stock;
    } cases[] = {
        {&MerchNewsFixture::stock, true},
        {&MerchNewsFixture::board, true},     // a Hong Kong-type market among the listed ones
        {&MerchNewsFixture::index, false},    // an index
        {&MerchNewsFixture::foreign, false},  // a stock of a market not listed
    };
    for (const auto& c : cases) {
        CMerch* m = this->*c.merch;
        SCOPED_TRACE(MnU8(m->GetCode()) + " in " + std::to_string(m->GetMarketId()));
        EXPECT_EQ(CIoViewMerchNews::IsNewsStock(m), c.stock);
    }
    // No merchandise at all counts as "no news pages" and must not be dereferenced.
    EXPECT_FALSE(CIoViewMerchNews::IsNewsStock(nullptr));
}

TEST_F(MerchNewsFixture, TheBarHasItsFourTabsTheFirstPressedAndThePaneStartsFolded)
{
    ASSERT_TRUE(view.IsBarCreated());
    const char* captions[] = {"新闻", "公告", "研报", "板块"};
    ASSERT_EQ(view.GetTabDefs().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view.GetTabDefs()[size_t(i)].m_iId, i);
        EXPECT_EQ(MnU8(view.GetTabDefs()[size_t(i)].m_StrCaption), captions[i]);
        ASSERT_NE(view.GetTabButton(i), nullptr);
        // The button's control id is 1000 plus the tab id, so tab 2 has 1002.
        EXPECT_EQ(view.GetTabButton(i)->GetControlId(), UINT(1000 + i));
        EXPECT_EQ(view.GetTabButton(i)->IsPress() != FALSE, i == 0);
    }
    ASSERT_NE(view.GetFoldButton(), nullptr);
    EXPECT_EQ(view.GetFoldButton()->GetRect(), CRect(0, 0, 23, 23));
    EXPECT_NE(view.GetFoldButton()->GetImage(), nullptr) << "the fold picture is a resource of the program";
    EXPECT_FALSE(view.IsOpen());
    EXPECT_EQ(view.GetCurrentTab(), 0);
    // The splitter first shows the chart with only the bar below it.
    EXPECT_DOUBLE_EQ(CIoViewMerchNews::kFoldedRatio, 0.9616648411829135);
}

// The pane's states on its splitter, step by step: open (70 % for the chart), folded to its
// bar (35 pixels), hidden for anything but a stock.
TEST_F(MerchNewsFixture, FoldButtonTabsAndMerchandiseOpenFoldAndHideThePane)
{
    // The positions are worked out from the splitter's real client height, not from kHeight,
    // because that is the height the view itself can see.
    const int h = SplitterHeight();
    ASSERT_GT(h, 100);
    // With a height of 600 the chart's part is 420 when open, 565 when folded and 600 when hidden.
    const int open = int(h * 0.7), folded = h - 35;
    enum Act { Fold, Tab2, Tab2Again, ToOther, ToIndex, ToStock };
    // The rows form one sequence: each starts from the state the row before left, so a row can't
    // be moved or removed without working out those after it again.
    const struct {
        const char* what;
        Act act;
        int pos;  // the splitter's position asked for after it
        // "checked" is the fold button's own state and differs from "open": a pane opened by a tab
        // leaves the button unchecked.
        bool open, drag, checked;
        int tab;
    } steps[] = {
        {"fold button opens", Fold, open, true, true, true, 0},
        {"fold button folds", Fold, folded, false, false, false, 0},
        {"a tab opens a folded pane", Tab2, open, true, true, false, 2},
        {"the current tab again", Tab2Again, open, true, true, false, 2},
        {"another stock folds", ToOther, folded, false, false, false, 2},
        {"an index hides", ToIndex, h, false, false, false, 2},
        {"hidden: the fold button does nothing", Fold, h, false, false, false, 2},
        {"a stock again keeps the splitter until the next layout", ToStock, h, false, false, false, 2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        switch (s.act) {
        case Fold: ClickFold(); break;
        case Tab2:
        // The same click twice; the difference lies in the state before it. The first finds a
        // folded pane with tab 0, the second an open one with tab 2 already current.
        case Tab2Again: ClickTab(2); break;
        case ToOther: view.OnVDataMerchChanged(1, L"600036", other); break;
        // An index has no news pages, so the splitter goes to its full height and nothing is left
        // for the pane.
        case ToIndex: view.OnVDataMerchChanged(1000, L"000001", index); break;
        case ToStock: view.OnVDataMerchChanged(1, L"600000", stock); break;
        }
        // Lets queued window messages run before positions and sizes are read.
        pt::Pump();
        EXPECT_EQ(splitter.GetSplitterNumerator(), s.pos);
        CRect rcView;
        view.GetWindowRect(&rcView);
        // At position h the lower pane has no height left, so a visible height and a position
        // below h must go together.
        EXPECT_EQ(rcView.Height() > 0, s.pos < h) << "the pane shows unless hidden";
        EXPECT_EQ(view.IsOpen(), s.open);
        EXPECT_EQ(splitter.GetCanDrag() != 0, s.drag);
        EXPECT_EQ(view.GetFoldButton()->GetCheck() != FALSE, s.checked);
        EXPECT_EQ(view.GetCurrentTab(), s.tab);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(view.GetTabButton(i)->IsPress() != FALSE, i == s.tab) << i;
    }
    // A layout with a stock shown again opens nothing by itself; a click opens the pane.
    EXPECT_TRUE(view.IsStockShown());
    // The splitter still stands at h here. The same click did nothing while the index was shown;
    // now that a stock is, it opens the pane to 70 %.
    ClickFold();
    EXPECT_EQ(splitter.GetSplitterNumerator(), open);
}

// Once the page is mounted and while the pane is open, the page gets the merchandise and the
// tab: "receiveStockInfo", then "changeStockIndex", with the same object (keys in the JSON
// writer's order); a non-stock's code is the number 90000.
TEST_F(MerchNewsFixture, ThePageIsToldTheMerchandiseAndTheTabOnlyWhenMountedAndOpen)
{
    using Calls = std::vector<std::pair<std::string, std::string>>;
    // Both calls carry the same parameters, so one text describes the two calls a notice consists
    // of.
    auto pair = [](const std::string& params) {
        return Calls{{"receiveStockInfo", params}, {"changeStockIndex", params}};
    };
    // Opening the pane also sends the style. It is filtered out so that the expectations list only
    // the merchandise and tab calls; the style has its own test.
    auto withoutStyle = [](Calls calls) {
        Calls r;
        for (auto& c : calls)
            if (c.first != "updateUserConfig")
                r.push_back(c);
        return r;
    };
    // Not mounted: opening the pane tells the page nothing but the style.
    ClickFold();
    EXPECT_EQ(withoutStyle(page.Take()), Calls{});
    // Folds the pane again, and the calls recorded so far are thrown away, so the mounted part
    // starts folded with an empty record.
    ClickFold();
    page.Take();

    view.MarkPageReady();
    ASSERT_TRUE(view.IsPageReady());
    view.RequestViewData();
    // Compared without the filter: a folded pane gets no style either.
    EXPECT_EQ(page.Take(), Calls{}) << "folded";

    // A tab on the folded pane: opening sends the previous tab, then the new tab follows.
    ClickTab(2);
    Calls got = page.Take();
    ASSERT_FALSE(got.empty());
    // The style comes first, before the page is told any merchandise, so it is checked on the
    // unfiltered record.
    EXPECT_EQ(got.front().first, "updateUserConfig");
    // Four calls in all: the pair with id 0, the tab current until then, followed by the pair with
    // id 2.
    Calls expected = pair(R"({"code":"600000","id":0,"marketId":1})");
    for (const auto& c : pair(R"({"code":"600000","id":2,"marketId":1})"))
        expected.push_back(c);
    EXPECT_EQ(withoutStyle(got), expected);

    // These steps build on one another too. The pane is open on tab 2 at the start, and from the
    // index step on the market is 1000 until the last step brings a stock.
    const struct {
        const char* what;
        std::function<void()> act;
        Calls calls;
    } steps[] = {
        {"the current tab again", [&] { ClickTab(2); }, {}},
        {"another tab", [&] { ClickTab(3); }, pair(R"({"code":"600000","id":3,"marketId":1})")},
        {"a forced update", [&] { view.OnVDataForceUpdate(); }, pair(R"({"code":"600000","id":3,"marketId":1})")},
        {"an index while open", [&] { view.OnVDataMerchChanged(1000, L"000001", index); },
         pair(R"({"code":90000,"id":3,"marketId":1000})")},
        {"the same merchandise again", [&] { view.OnVDataMerchChanged(1000, L"000001", index); }, {}},
        {"a stock folds the pane: nothing", [&] { view.OnVDataMerchChanged(1, L"600036", other); }, {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        // Taking the calls after each step also makes a step expected to send nothing fail if it
        // sends something.
        EXPECT_EQ(withoutStyle(page.Take()), s.calls);
    }
}

// The style goes to the open pane's page on UI and skin notices (codes 0 to 2), and only there.
TEST_F(MerchNewsFixture, TheStyleGoesToTheOpenPaneOnly)
{
    Json::Value style;
    // Parsed and written again by the same writer as in MnPage, so that the texts can be compared
    // whatever spacing BuildWebStyleJson() uses.
    ASSERT_TRUE(Json::Reader().parse(BuildWebStyleJson(), style));
    const std::string styleText = [&] {
        std::string s = Json::FastWriter().write(style);
        // Drops the writer's final newline, as MnPage does for the calls it records.
        s.pop_back();
        return s;
    }();
    view.UiNotifyUpdate();
    EXPECT_TRUE(page.Take().empty()) << "folded";
    ClickFold();
    // Opening has already sent a style; it must not be counted with those of the notices below.
    page.Take();
    const struct {
        int code;
        bool sent;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        view.SkinNotifyUpdate(E_SkinFaceUpdate(c.code));
        const auto calls = page.Take();
        if (c.sent) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].first, "updateUserConfig");
            EXPECT_EQ(calls[0].second, styleText);
        } else {
            EXPECT_TRUE(calls.empty());
        }
    }
}

TEST_F(MerchNewsFixture, ItsElementKeepsTheMerchandiseAndOnlyItsOwnKindIsRead)
{
    // Compared character by character, with the two spaces before ">" and the line breaks, so a
    // change in the written form shows up here.
    EXPECT_EQ(MnU8(view.ToXml()), "<IoView IoViewType=\"IoViewMerchNews\" MerchCode=\"600000\" MakretId=\"1\"  >\n</IoView>\n");
    const struct {
        const char* xml;
        bool read;
        CMerch* MerchNewsFixture::*merch;  // null: none
    } cases[] = {
        {R"(<IoView IoViewType="IoViewMerchNews" MerchCode="600036" MakretId="1"/>)", true, &MerchNewsFixture::other},
        {R"(<IoView IoViewType="IoViewMerchNews" MerchCode="NOSUCH" MakretId="1"/>)", true, nullptr},
        {R"(<IoView IoViewType="IoViewMerchNews" MerchCode="600036"/>)", true, nullptr},  // market 0
        {R"(<IoView IoViewType="IoViewRadar" MerchCode="600036" MakretId="1"/>)", false, &MerchNewsFixture::stock},
        {R"(<IoView MerchCode="600036" MakretId="1"/>)", false, &MerchNewsFixture::stock},
        {R"(<View IoViewType="IoViewMerchNews" MerchCode="600036" MakretId="1"/>)", false, &MerchNewsFixture::stock},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        // Each case starts from the stock. A refused element must therefore leave the stock in
        // place, while an accepted one with an unknown code or market must clear it to null.
        Load(stock);
        TiXmlDocument Doc;
        Doc.Parse(c.xml);
        EXPECT_EQ(view.FromXml(Doc.RootElement()), c.read);
        EXPECT_EQ(view.GetMerchXml(), c.merch ? this->*c.merch : nullptr);
    }
    // The default element reads back as 600000 in market 1; what is written reads back.
    for (const CString& StrXml : {view.GetDefaultXML(), [&] {
             Load(board);
             return view.ToXml();
         }()}) {
        SCOPED_TRACE(MnU8(StrXml));
        TiXmlDocument Doc;
        Doc.Parse(MnU8(StrXml).c_str());
        // Puts a different merchandise in first, so that a FromXml() that did nothing could not
        // pass unnoticed.
        Load(other);
        ASSERT_TRUE(view.FromXml(Doc.RootElement()));
        ASSERT_NE(view.GetMerchXml(), nullptr);
    }
    // The last text was the board's. Its code is also the index's, so this holds only if the
    // market was written and read back as well.
    EXPECT_EQ(view.GetMerchXml(), board);
    TiXmlDocument Def;
    Def.Parse(MnU8(view.GetDefaultXML()).c_str());
    ASSERT_TRUE(view.FromXml(Def.RootElement()));
    EXPECT_EQ(view.GetMerchXml(), stock);
}

// The bar in both skins: folded with its tabs, open with a page address missing, and the empty
// bar of a non-stock.
TEST_F(MerchNewsFixture, PicturesOfTheBarInBothSkins)
{
    // The skin is shared by the whole program, so the one in use is remembered and set again at
    // the end.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        const std::string name = skin ? "white" : "black";
        SCOPED_TRACE(name);
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // The view is given the skin notice directly, before any of its pictures are taken.
        view.SkinNotifyUpdate(E_SkinFaceUpdate(1));
        view.OnVDataMerchChanged(1, L"600000", stock);
        ClickTab(1);
        pt::Pump();
        ASSERT_TRUE(view.IsOpen());
        // Paints the splitter and all its children at once, so that the pixel and the picture show
        // the current state.
        splitter.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pt::Pump();
        // The bar's line under the tabs is the skin's frame colour.
        EXPECT_EQ(pt::RenderedPixel(view.GetSafeHwnd(), 300, int(CIoViewMerchNews::kBarHeight)),
                  CSkinManager::Ins()->GetOneColor(ESOCToolBarSep));
        ASSERT_TRUE(pt::RenderToPng(top.GetSafeHwnd(), pt::OutputPath("merch_news_open_" + name + ".png")));
        view.OnVDataMerchChanged(1000, L"000001", index);
        pt::Pump();
        splitter.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pt::Pump();
        ASSERT_TRUE(pt::RenderToPng(top.GetSafeHwnd(), pt::OutputPath("merch_news_hidden_" + name + ".png")));
        view.OnVDataMerchChanged(1, L"600036", other);
        // A stock after an index leaves the splitter at its full height, as the step table above
        // shows. The position is therefore set by hand to the folded share; otherwise the picture
        // would have no bar.
        splitter.RecalcLayout();
        splitter.SetSplitterPos(int(SplitterHeight() * CIoViewMerchNews::kFoldedRatio));
        pt::Pump();
        splitter.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pt::Pump();
        ASSERT_TRUE(pt::RenderToPng(top.GetSafeHwnd(), pt::OutputPath("merch_news_folded_" + name + ".png")));
        // The next skin must start from a folded pane.
        if (view.IsOpen())
            ClickFold();
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

// Only the lower pane of a stacked splitter is the pane's: a view beside another pane, or
// above it, leaves that splitter's layout alone.
TEST(MerchNewsView, OtherSplittersKeepTheirLayout)
{
    const struct {
        const char* what;
        UINT style;
        UINT pane;
    } cases[] = {
        {"side by side, right", CBiSplitterWnd::kSplitVert, 1},
        {"stacked, above", CBiSplitterWnd::kSplitHorz, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CWnd top;
        ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 500, 400), nullptr, 0));
        CBiSplitterWnd splitter;
        ASSERT_TRUE(splitter.Create(&top, c.style, 1));
        splitter.SetAutoDelete(0);
        CWnd other;
        ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &splitter, 2));
        TestMerchNews view;
        ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &splitter, 3));
        splitter.CreatePane(c.pane, CBiSplitterWnd::kPanePlain, L"", &view);
        splitter.CreatePane(1 - c.pane, CBiSplitterWnd::kPanePlain, L"", &other);
        splitter.MoveWindow(0, 0, 500, 400);
        // A position the view would never choose itself: for a height of 400 it would take 280
        // when open or 365 when folded.
        splitter.SetSplitterPos(200);
        pt::Pump();
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 11));  // the fold button
        pt::Pump();
        // The view still switches its own state to open; only the splitter stays untouched.
        EXPECT_TRUE(view.IsOpen());
        EXPECT_EQ(splitter.GetSplitterNumerator(), 200);
        // Losing the merchandise would hide the pane in its own splitter, but must not move this
        // one.
        view.OnVDataMerchChanged(0, L"", nullptr);
        EXPECT_EQ(splitter.GetSplitterNumerator(), 200);
        // The windows are destroyed while the local objects behind them still exist, the child
        // first.
        view.DestroyWindow();
        top.DestroyWindow();
    }
}

}  // namespace
