// Where the second program's views and frames differ from the first's, each place run with the
// program switch off and on: the view-type numbers, the view manager's answers to the view
// library, a page's group merchandise lists, closing a manager's current view, the block list's
// index prices, the quote list's sorts per list kind (a user block sorted by the plug-in
// service) and the hot keys kept by key.
#include "app/PlexarApp.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "commonlib/HotKey.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/IoViewBase.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/IoViewManagerBase.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/panels/IoViewBlockReport.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/report/report_test_support.h"
#include "line5/Line5Program.h"
#include "line5/frame/MainFrmLine5.h"
#include "common/UITips.h"
#include "stores/WrapView.h"
#include "platform_test.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// The program switch for one test; off again afterwards.
struct ScopedProgram {
    // Takes effect at once, so the object has to be created before the calls whose answers depend
    // on the program.
    explicit ScopedProgram(bool bLine5) { SetLine5Program(bLine5); }
    // The destructor switches off instead of restoring the former value. Scopes must not be
    // nested: the end of an inner one would also end the second program for the outer one.
    ~ScopedProgram() { SetLine5Program(false); }
};

// Used in failure messages and as the suffix of parameterized test names, so the names must differ
// and consist of letters, digits or underscores, as GoogleTest demands.
const char* ProgramName(bool bLine5) { return bLine5 ? "krvnmain" : "vexa"; }

// ---- view-type numbers -------------------------------------------------------------------------

TEST(Line5ViewTypes, NumbersAndAliasesPerProgram)
{
    // No number in the table is known to both programs. The aliases do not follow the order of the
    // first numbers: 4001 is the trend and 4002 the K line, but 4038 is the K line and 4039 the
    // trend. 4082 and 33391 lie next to known numbers and must be found in neither program.
    const struct {
        UINT number;
        const wchar_t* vexa;   // XML name found in the first program (null: none)
        const wchar_t* line5;  // in the second
    } cases[] = {
        {4001, nullptr, L"IoViewTrend"},
        {4002, nullptr, L"IoViewKLine"},
        {4003, nullptr, L"IoViewTick"},
        {4038, nullptr, L"IoViewKLine"},
        {4039, nullptr, L"IoViewTrend"},
        {4040, nullptr, L"IoViewTick"},
        {4037, nullptr, L"IoViewMainWarrantsReport"},
        {4041, nullptr, L"IoViewTimeSaleStatistic"},
        {4081, nullptr, L"IoViewDynSelectStock"},
        {4082, nullptr, nullptr},
        {33351, L"IoViewTrend", nullptr},
        {33389, L"IoViewTrend", nullptr},
        {33435, L"IoViewDynSelectStock", nullptr},
        {33391, nullptr, nullptr},
    };
    for (bool bLine5 : {false, true}) {
        ScopedProgram Program(bLine5);
        for (const auto& c : cases) {
            const T_IoViewObject* p = CIoViewManager::FindIoViewObjectByCommand(c.number);
            const wchar_t* want = bLine5 ? c.line5 : c.vexa;
            // A null name means that the lookup itself must fail, so there is no entry whose name
            // could be compared.
            if (!want) {
                EXPECT_EQ(p, nullptr) << ProgramName(bLine5) << " " << c.number;
                continue;
            }
            // This has to be an assertion that stops the test, since the next line dereferences
            // the entry.
            ASSERT_NE(p, nullptr) << ProgramName(bLine5) << " " << c.number;
            EXPECT_EQ(std::wstring(p->m_StrXmlName.GetString()), std::wstring(want)) << ProgramName(bLine5) << " " << c.number;
        }
    }
    // Entry for entry: every entry's number leads back to it, in both programs.
    for (bool bLine5 : {false, true}) {
        ScopedProgram Program(bLine5);
        // The round trip goes from index to entry, from entry to number, and from number back to
        // the same entry. Two entries sharing a number would break it, because the lookup can
        // return just one of them.
        for (int i = 0; i < CIoViewManager::GetIoViewObjectCount(); ++i) {
            const T_IoViewObject* p = CIoViewManager::GetIoViewObject(i);
            const UINT id = CIoViewManager::GetIoViewCommandId(p);
            // The number ranges are disjoint: the second program's stay below 5000 and the first
            // program's do not.
            EXPECT_EQ(bLine5, id < 5000) << p->m_uID;
            EXPECT_EQ(CIoViewManager::FindIoViewObjectByCommand(id), p) << ProgramName(bLine5) << " " << id;
        }
    }
}

// ---- the view manager --------------------------------------------------------------------------

class L5MgrView : public CIoViewBase {
    // The runtime class lets the type table name this class and lets the manager compare a view
    // with it.
    DECLARE_DYNCREATE(L5MgrView)
public:
    bool FromXml(TiXmlElement*) override { return true; }
    CString ToXml() override { return CString(); }
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
    // Keeps the notices in order, so a test can see a missing or repeated one as well as the final
    // group.
    void OnIoViewGroupIdChange(int iGroupId) override { groups.push_back(iGroupId); }
    std::vector<int> groups;
};
IMPLEMENT_DYNCREATE(L5MgrView, CIoViewBase)

class L5MgrTrend : public L5MgrView {
    // Derived from the other test view on purpose: a class check that accepted base classes would
    // confuse the two.
    DECLARE_DYNCREATE(L5MgrTrend)
};
IMPLEMENT_DYNCREATE(L5MgrTrend, L5MgrView)

T_IoViewObject g_L5Types[] = {
    T_IoViewObject(33351, 0, FALSE, L"分时走势", L"分時走勢", L"分时", L"分", L"", L"L5MgrTrend", 1,
                   RUNTIME_CLASS(L5MgrTrend)),
    T_IoViewObject(33352, 1, FALSE, L"测试视图", L"測試視圖", L"测试", L"测", L"", L"L5MgrView", 4,
                   RUNTIME_CLASS(L5MgrView)),
};

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp(L"测试终端") {}
};

// Builds a real view manager inside a visible frame, with the two test views as the entire type
// table. The program switch is set before anything is created and taken back after everything is
// gone.
class Line5Manager : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        SetLine5Program(GetParam());
        // The type table is global state of the face scheme. The old count and pointer are kept so
        // that TearDown can restore them for other tests.
        oldCount = CFaceScheme::GetIoViewObjectCount();
        oldTable = CFaceScheme::GetIoViewObjects();
        CFaceScheme::SetIoViewObjects(int(std::size(g_L5Types)), g_L5Types);
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
        app = new TestApp;
        // A CFrameWnd made with new deletes itself when its window is destroyed, which is why
        // TearDown destroys the window and never deletes host.
        host = new CFrameWnd;
        ASSERT_TRUE(host->Create(nullptr, L"测试", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 420)));
        host->ShowWindow(SW_SHOW);
        mgr = new CIoViewManager;
        ASSERT_TRUE(mgr->Create(WS_CHILD | WS_VISIBLE, host, CIoViewManager::kControlId));
        mgr->MoveWindow(CRect(0, 0, 600, 400));
        pt::Pump();
    }
    void TearDown() override
    {
        // SetUp stops at a failed assertion, but TearDown still runs, so the frame may be absent
        // or have no window.
        if (host && ::IsWindow(host->m_hWnd))
            host->DestroyWindow();
        pt::Pump();
        // The manager's window is a child of the frame and has gone with it, so what is left to
        // free here is the C++ object. If SetUp stopped early the pointer is still null and the
        // delete does nothing.
        delete mgr;
        delete app;
        CFaceScheme::SetIoViewObjects(oldCount, oldTable);
        SetLine5Program(false);
    }
    template <class V = L5MgrView>
    V* Add(const CString& StrTab)
    {
        auto* p = new V;
        // The name is set before the view is handed over, so the manager has it when it makes the
        // tab.
        p->m_StrTabName = StrTab;
        EXPECT_TRUE(mgr->AddIoView(p));
        // The pointer is for comparing and for reading the recorded groups; the fixture never
        // deletes the view.
        return p;
    }
    TestApp* app = nullptr;
    CFrameWnd* host = nullptr;
    CIoViewManager* mgr = nullptr;
    int oldCount = 0;
    T_IoViewObject* oldTable = nullptr;
};

TEST_P(Line5Manager, AnswersTheViewLibrary)
{
    const bool bLine5 = GetParam();
    // This view takes tab 0 and the trend view tab 1; the indexes below rely on that order.
    L5MgrView* a = Add(L"一");
    L5MgrTrend* trend = Add<L5MgrTrend>(L"二");
    CIoViewManagerBase* base = mgr->GetManagerBase();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetTabCount(), 2);
    EXPECT_EQ(base->GetIoViewCount(), 2);
    EXPECT_EQ(base->GetIoViewAt(0), a);
    // An index below 0 or equal to the count gives null, with no clamping to the nearest view.
    EXPECT_EQ(base->GetIoViewAt(-1), nullptr);
    EXPECT_EQ(base->GetIoViewAt(2), nullptr);

    // The trend view by the program's numbers: 4039 is an alias of 4001 in line 5.
    EXPECT_EQ(base->FindIoViewById(4039), bLine5 ? trend : nullptr);
    // The table installed by the fixture holds just 33351 and 33352. In the second program the
    // trend view is nevertheless found under 4001 and not under 33351, so the numbers go through
    // the program's own numbering.
    EXPECT_EQ(base->FindIoViewById(4001), bLine5 ? trend : nullptr);
    EXPECT_EQ(base->FindIoViewById(33351), bLine5 ? nullptr : trend);
    EXPECT_EQ(base->FindIoViewById(bLine5 ? 4002 : 33352), a);
    // An alias leads to the same view in both programs: 4039 in the second, 33389 in the first.
    EXPECT_EQ(base->GetIoViewById(bLine5 ? 4039 : 33389, false), trend);
    EXPECT_EQ(base->GetIoViewStringById(bLine5 ? 4002 : 33352), CString(L"L5MgrView"));
    // The other program's number is unknown here and gives an empty string.
    EXPECT_EQ(base->GetIoViewStringById(bLine5 ? 33352 : 4002), CString());
    EXPECT_EQ(U8(base->GetIoViewNameByClass(trend)), U8(g_L5Types[0].m_StrShowName));
    EXPECT_FALSE(base->GetIoViewNameByClass(trend).IsEmpty());
    EXPECT_EQ(base->GetIoViewNameByClass(nullptr), CString());

    // DeleteTab at the tab count or below 0 changes nothing.
    base->DeleteTab(base->GetTabCount());
    base->DeleteTab(-1);
    EXPECT_EQ(base->GetTabCount(), 2);

    mgr->SetCurTab(1);
    EXPECT_TRUE(base->IsIoViewOfClassOnCurTab(RUNTIME_CLASS(L5MgrTrend)));
    // The class must match exactly. The current view is an L5MgrTrend, which derives from
    // L5MgrView and CIoViewBase, yet neither base is accepted.
    EXPECT_FALSE(base->IsIoViewOfClassOnCurTab(RUNTIME_CLASS(L5MgrView)));
    EXPECT_FALSE(base->IsIoViewOfClassOnCurTab(RUNTIME_CLASS(CIoViewBase)));

    // Group ids: cleared, cleared again (the previous id stays), restored.
    base->SetGroupId(7);
    base->ClearGroupId();
    EXPECT_EQ(base->GetGroupId(), 0);
    // If this second clear saved the current id again, it would store 0 over the 7 and the restore
    // below would bring back 0.
    base->ClearGroupId();
    base->RestoreGroupId();
    EXPECT_EQ(base->GetGroupId(), 7);
    // Four calls but three notices: the second clear changes nothing, so the view hears nothing of
    // it.
    EXPECT_EQ(a->groups, (std::vector<int>{7, 0, 7}));
    EXPECT_FALSE(base->HasTabBar());
}

TEST_P(Line5Manager, Message0x667ClosesTheCurrentViewInLine5Only)
{
    const bool bLine5 = GetParam();
    // Three views with the middle one current, so that after the close it can be seen which
    // neighbour becomes current.
    Add(L"一");
    L5MgrView* b = Add(L"二");
    L5MgrView* c = Add(L"三");
    mgr->SetCurTab(1);
    mgr->SendMessage(UM_IOVIEW_CLOSE_CURRENT, 0, 0);  // another first parameter: nothing
    EXPECT_EQ(mgr->GetIoViewCount(), 3);
    mgr->SendMessage(UM_IOVIEW_CLOSE_CURRENT, 1, 0);
    // The first program ignores the message: the count and the view in the middle stay as they
    // were.
    if (!bLine5) {
        EXPECT_EQ(mgr->GetIoViewCount(), 3);
        EXPECT_EQ(mgr->GetIoView(1), b);
        return;
    }
    // The last tab becomes current; its splitter step waits for the 10 ms timer.
    EXPECT_TRUE(mgr->IsAfterClose());
    ASSERT_EQ(mgr->GetIoViewCount(), 2);
    EXPECT_EQ(mgr->GetTabCount(), 2);
    EXPECT_EQ(mgr->GetCurTab(), 1);
    // The third view has moved from index 2 to index 1, the place of the closed one.
    EXPECT_EQ(mgr->GetIoView(1), c);
    // The test clock is moved by hand: 20 ms is past the 10 ms timer, and pumping then delivers
    // it.
    pt::AdvanceClock(20);
    pt::Pump();
    EXPECT_FALSE(mgr->IsAfterClose());
    // The clock is not moved between these messages, so a further close also has to work before
    // the timer step of the one before has run. Two views are left, so the third message finds an
    // empty manager.
    mgr->SendMessage(UM_IOVIEW_CLOSE_CURRENT, 1, 0);
    mgr->SendMessage(UM_IOVIEW_CLOSE_CURRENT, 1, 0);
    mgr->SendMessage(UM_IOVIEW_CLOSE_CURRENT, 1, 0);  // nothing left
    EXPECT_EQ(mgr->GetIoViewCount(), 0);
    EXPECT_EQ(mgr->GetTabCount(), 0);
}

// Bool() yields false and true, so each test of the fixture runs once per program and carries the
// program's name.
INSTANTIATE_TEST_SUITE_P(BothPrograms, Line5Manager, ::testing::Bool(),
                         [](const auto& info) { return std::string(ProgramName(info.param)); });

// ---- group merchandise lists of a page ------------------------------------------------------------

TEST(Line5GroupMerchs, NextPreviousAndKeptLists)
{
    // Only the identities matter here.
    int cells[4] = {};
    // The pointers are addresses of integers and must never be dereferenced. The test therefore
    // holds only as long as the group functions compare pointers and do not look into the
    // merchandise.
    auto m = [&](int i) { return reinterpret_cast<CMerch*>(&cells[i]); };
    CMPIChildFrame frame;
    EXPECT_EQ(frame.GetGroupNextMerch(1, true, m(0)), nullptr);  // no list

    // A list of one wraps round to its own member in both directions.
    frame.SetGroupMerchs(1, {m(0)});
    EXPECT_EQ(frame.GetGroupNextMerch(1, true, m(0)), m(0));
    EXPECT_EQ(frame.GetGroupNextMerch(1, false, m(0)), m(0));

    frame.SetGroupMerchs(1, {m(0), m(1), m(2)});
    frame.SetGroupMerchs(1, {});  // an empty list keeps the old one
    // The list is 0, 1, 2 and closes to a ring: the next of 2 is 0 and the previous of 0 is 2.
    // Member 3 is not in the list and gives null, not the first entry.
    const struct {
        bool next;
        int from, to;  // -1: none
    } cases[] = {{true, 0, 1}, {true, 2, 0}, {false, 0, 2}, {false, 1, 0}, {true, 3, -1}, {false, 3, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(frame.GetGroupNextMerch(1, c.next, m(c.from)), c.to < 0 ? nullptr : m(c.to))
            << c.next << " " << c.from;
    EXPECT_EQ(frame.GetGroupNextMerch(1, true, nullptr), nullptr);
    EXPECT_EQ(frame.GetGroupNextMerch(2, true, m(0)), nullptr);  // another group has none
    EXPECT_TRUE(frame.IsMerchInGroup(1, m(2)));
    EXPECT_FALSE(frame.IsMerchInGroup(1, m(3)));
    EXPECT_FALSE(frame.IsMerchInGroup(2, m(0)));
}

// ---- the block list ---------------------------------------------------------------------------------

TEST(Line5BlockReport, RiseAndPriceFromTheIndex)
{
    // The rise is a fraction: (10.5 - 10) / 10 = 0.05, and (9 - 10) / 10 = -0.1. Without a latest
    // price both figures become 0. Without a previous close there is nothing to divide by, and the
    // block keeps its 0.3 and 7.
    const struct {
        float prev, latest;
        float rise, price;  // the block starts with rise 0.3 and price 7 from the answer
    } cases[] = {
        {10.00f, 10.50f, 0.05f, 10.50f},
        {10.00f, 0.f, 0.f, 0.f},
        {0.f, 10.50f, 0.3f, 7.f},
        {10.00f, 9.f, -0.1f, 9.f},
    };
    for (const auto& c : cases) {
        CBlockLikeMarket block;
        block.m_fRise = 0.3f;
        block.m_fPrice = 7.f;
        CRealtimePrice price;
        price.m_fPricePrevClose = c.prev;
        price.m_fPriceNew = c.latest;
        CIoViewBlockReport::ApplyIndexQuote(block, &price);
        EXPECT_NEAR(block.m_fRise, c.rise, 1e-6) << c.prev << " " << c.latest;
        EXPECT_FLOAT_EQ(block.m_fPrice, c.price) << c.prev << " " << c.latest;
    }
    CBlockLikeMarket block;
    block.m_fRise = 0.3f;
    // A missing quote, too, leaves the block's own figures alone.
    CIoViewBlockReport::ApplyIndexQuote(block, nullptr);
    EXPECT_FLOAT_EQ(block.m_fRise, 0.3f);

    // The sort of column kind 17 without figures: the index's rise %, the bid for a missing
    // latest price.
    CRealtimePrice p;
    p.m_fPricePrevClose = 10.f;
    p.m_fPriceNew = 10.5f;
    // Unlike the block's rise this is in percent: (10.5 - 10) / 10 * 100 = 5.
    EXPECT_NEAR(CIoViewBlockReport::IndexRisePercent(&p), 5.f, 1e-4);
    // The latest price is gone and the test sets no bid either, so the answer is 0 and not a fall
    // of 100 percent.
    p.m_fPriceNew = 0;
    EXPECT_FLOAT_EQ(CIoViewBlockReport::IndexRisePercent(&p), 0.f);
    // A previous close of 0 must give 0 instead of a division by zero.
    p.m_fPricePrevClose = 0;
    p.m_fPriceNew = 10.5f;
    EXPECT_FLOAT_EQ(CIoViewBlockReport::IndexRisePercent(&p), 0.f);
    EXPECT_FLOAT_EQ(CIoViewBlockReport::IndexRisePercent(nullptr), 0.f);
}

// ---- hot keys -----------------------------------------------------------------------------------------

TEST(Line5HotKeys, KeysOrderByMarketTextTypeAndSecondText)
{
    const T_ShortKey fresh;
    EXPECT_EQ(fresh.m_iMarketId, 0);
    EXPECT_EQ(fresh.m_iType, 6);
    EXPECT_TRUE(fresh.m_StrKey.IsEmpty() && fresh.m_StrKey2.IsEmpty());

    // A key lists text, second text, market and type, but the order weighs them differently:
    // market first, then text, then type, then second text, with both texts compared regardless of
    // case. So "zzz" in market 0 comes before "aaa" in market 1, and "aaa" of type 5 before "BBB"
    // of type 0. Market -1 sorts before 0.
    const struct {
        T_ShortKey a, b;
        int order;  // -1 a first, 0 one entry, 1 b first
    } cases[] = {
        {{L"abc", L"", 1, 0}, {L"ABC", L"", 1, 0}, 0},
        {{L"abc", L"x", 1, 0}, {L"abc", L"X", 1, 0}, 0},
        {{L"zzz", L"", 0, 0}, {L"aaa", L"", 1, 0}, -1},
        {{L"aaa", L"", 1, 5}, {L"BBB", L"", 1, 0}, -1},
        {{L"aaa", L"", 1, 1}, {L"AAA", L"", 1, 0}, 1},
        {{L"aaa", L"b", 1, 0}, {L"aaa", L"A", 1, 0}, 1},
        {{L"600000", L"", -1, 0}, {L"000001", L"", 0, 0}, -1},
    };
    for (const auto& c : cases) {
        // Uses nothing but the less-than operator, as the map does: two keys are one entry when
        // neither is less than the other.
        const int got = c.a < c.b ? -1 : c.b < c.a ? 1 : 0;
        EXPECT_EQ(got, c.order) << std::string(CW2A(c.a.m_StrKey)) << " " << std::string(CW2A(c.b.m_StrKey));
    }

    // Entries differing only in the case of their key text are one: the later replaces.
    CHotKeyMap map;
    // The last argument is the type in the key. The first two calls share type 3 and collapse into
    // one entry; the third has the same text under type 1 and stays apart.
    AddHotKeyToMap(map, CHotKey(EHKTIndex, L"macd", L"平滑异同"), 3);
    AddHotKeyToMap(map, CHotKey(EHKTIndex, L"MACD", L"指数平滑"), 3);
    AddHotKeyToMap(map, CHotKey(EHKTShortCut, L"MACD", L"功能"), 1);
    ASSERT_EQ(map.size(), 2u);
    // Found with a third spelling, and the name is that of the later entry, so the replacement
    // took the new contents and not just the old key.
    EXPECT_EQ(map.at(T_ShortKey(L"Macd", L"", 0, 3)).m_StrName, CString(L"指数平滑"));
    const CHotKey list[] = {CHotKey(EHKTMerch, L"600000", L"浦发", L"", 1), CHotKey(EHKTMerch, L"600000", L"浦发", L"", 1001)};
    // The same code in markets 1 and 1001 makes two entries, which brings the map from two to
    // four.
    AddHotKeysToMap(map, list, 2);
    ASSERT_EQ(map.size(), 4u);
    // Market 0 first, then 1, then 1001.
    std::vector<int> markets;
    // The map is walked in key order, so the collected markets show the ordering directly.
    for (const auto& [key, hot] : map)
        markets.push_back(key.m_iMarketId);
    EXPECT_EQ(markets, (std::vector<int>{0, 0, 1, 1001}));
}

TEST(Line5HotKeys, SpiritMerchandiseJoinsTheMapUnderType0)
{
    CHotKeyMap map;
    T_SpiritMerch merchs[3];
    merchs[0].m_iMarketId = 1;
    merchs[0].m_StrCode = L"600000";
    merchs[0].m_StrName = L"浦发银行";
    // The copy keeps market and code, which make the key, and differs in name alone.
    merchs[1] = merchs[0];
    merchs[1].m_StrName = L"浦发";  // the same merchandise pushed again
    merchs[2].m_iMarketId = 1001;
    merchs[2].m_StrCode = L"000001";
    merchs[2].m_StrName = L"平安银行";
    // Three are passed but 2 is returned: the repeated merchandise is not counted again, though
    // its newer name replaces the old one.
    EXPECT_EQ(AddSpiritMerchs(map, merchs, 3, nullptr), 2);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at(T_ShortKey(L"600000", L"", 1, 0)).m_StrName, CString(L"浦发"));
    // Without an array the count of 3 must not be believed; the answer is 0.
    EXPECT_EQ(AddSpiritMerchs(map, nullptr, 3, nullptr), 0);
}

// ---- the quote list's sorts ----------------------------------------------------------------------

TEST(Line5ReportSort, PluginSortFieldsPerColumnType)
{
    // The first 21 pairs use the fields 1 to 21 once each, not in the order of the column types.
    // Any other type, including 0 and -1, falls back to 22.
    const std::pair<int, int> cases[] = {{1, 1},   {3, 3},   {6, 2},   {11, 16}, {12, 17}, {14, 15}, {15, 4},
                                         {16, 21}, {17, 13}, {24, 20}, {25, 8},  {26, 9},  {27, 14}, {73, 10},
                                         {74, 11}, {75, 12}, {87, 19}, {88, 18}, {203, 5}, {204, 6}, {205, 7},
                                         {0, 22},  {2, 22},  {4, 22},  {125, 22}, {-1, 22}};
    for (const auto& [type, field] : cases)
        EXPECT_EQ(CIoViewReport::GetPluginSortField(type), field) << type;
}

constexpr int kRows = 8;

// A list whose current tab's merchandise the test replaces (as fresh selection results do).
class L5Report : public CIoViewReport {
public:
    // Replaces the list without sorting or redrawing; the caller has to trigger the sort itself
    // afterwards.
    void SetTabMerchs(const CArray<CMerch*, CMerch*>& aMerchs) { m_aTabInfos[m_iCurTab].m_Block.m_aMerchs.Copy(aMerchs); }
};

// Each program works with its own folder and with a view just high enough for eight rows. Blocks
// of 12 or 20 members are therefore longer than what is shown, which separates sorting a whole
// block from sorting the visible rows.
class Line5ReportSort : public ReportViewTest<L5Report>, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        SetLine5Program(GetParam());
        const int height = CIoViewReport::kHeaderHeight + kRows * CIoViewReport::kRowHeight + CIoViewReport::kScrollBarSize;
        // A fatal failure inside Start leaves only Start itself. The wrapper makes it stop SetUp
        // as well, before center is used.
        ASSERT_NO_FATAL_FAILURE(Start(ReportCenterConfig(GetParam() ? "l5sort5" : "l5sort4"), 900, height));
        market = center->GetMerchManager()->FindMarket(1);
        ASSERT_NE(market, nullptr);
        // The tests reach up to index 38 of this market (every second one of the first 39), so a
        // smaller market would be indexed out of range.
        ASSERT_GT(market->m_MerchsPtr.GetSize(), 40);
    }
    void TearDown() override
    {
        ReportViewTest<L5Report>::TearDown();
        SetLine5Program(false);
    }
    // An answer has to be worked off by the worker and then delivered as a message, so both are
    // driven in turn, up to 50 rounds, until the condition holds. It returns early on success and
    // otherwise with the result of a last check.
    bool Settle(const std::function<bool()>& done)
    {
        for (int i = 0; i < 50; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
            if (done())
                return true;
        }
        return done();
    }
    std::vector<CMerch*> Rows() const
    {
        std::vector<CMerch*> out;
        // Row 0 is the header, so the merchandise starts at row 1.
        for (int row = 1; row < report.GetGrid()->GetRowCount(); ++row)
            out.push_back(report.GetRowMerch(row));
        return out;
    }
    CMarket* market = nullptr;
};

TEST_P(Line5ReportSort, UserBlockSortsOnTheServerOrInThreeStates)
{
    const bool bLine5 = GetParam();
    T_BlockDesc block;
    block.m_eType = T_BlockDesc::EBTUserBlock;
    block.m_StrBlockName = L"五号自选";
    for (INT_PTR i = 0; i < 20; ++i)
        block.m_aMerchs.Add(market->m_MerchsPtr[i * 2]);
    ScopedUserBlock stored(block.m_StrBlockName);
    stored.Set(block.m_aMerchs);
    report.OpenBlock(block, 0);
    // Prices for every member, so the service has something to sort by.
    CMmiReqRealtimePrice prices;
    for (INT_PTR i = 0; i < block.m_aMerchs.GetSize(); ++i)
        AddRequestMerch(prices, block.m_aMerchs[i]->GetKey());
    report.DoRequestViewData(prices, 1, 0);
    // The last of the 20 members serves as the sign that the prices have arrived; the sort check
    // below dereferences them.
    ASSERT_TRUE(Settle([&] { return block.m_aMerchs[19]->m_pRealtimePrice != nullptr; }));

    // 最新 (type 6) has a server key and plug-in field 2; 涨幅% (type 15) field 4.
    const int colPrice = 3, colRange = 4;
    ASSERT_EQ(report.GetGrid()->GetItemData(0, colPrice), 3);
    ASSERT_EQ(report.GetGrid()->GetItemData(0, colRange), 0);
    // A column clicked for the first time sorts descending and a second click turns it round.
    // Going to another column starts with descending again.
    const struct {
        int col;
        bool desc;
    } clicks[] = {{colPrice, true}, {colPrice, false}, {colRange, true}};
    for (const auto& c : clicks) {
        report.OnHeaderClick(CCellID(0, c.col));
        if (!bLine5) {
            EXPECT_TRUE(report.GetCustomSortRequest().m_aMerchs.IsEmpty()) << "the first program never asks";
            continue;
        }
        const CMmiReqCustomMerchSort& req = report.GetCustomSortRequest();
        EXPECT_EQ(req.m_bDescSort != FALSE, c.desc) << c.col;
        EXPECT_EQ(req.m_iSortKey, c.col == colPrice ? 2 : 4);
        EXPECT_EQ(req.m_iStart, 0);
        // The request names all 20 members and sorts among them, but asks back just as many as the
        // grid has rows below its header.
        EXPECT_EQ(req.m_iMerchCount, 20);
        EXPECT_EQ(req.m_aMerchs.GetSize(), 20);
        EXPECT_EQ(req.m_iCount, int(report.GetGrid()->GetRowCount()) - 1);
        EXPECT_TRUE(report.IsServerSortMode());
        // The embedded market answers kind 78: the rows come in the asked order.
        ASSERT_TRUE(Settle([&] {
            std::vector<CMerch*> rows = Rows();
            if (rows.size() < 2 || !rows.front() || !rows.back())
                return false;
            // The rise is compared as (latest - previous close) / previous close. The missing
            // factor of 100 does not matter for the order.
            auto value = [&](CMerch* m) {
                return c.col == colPrice ? m->m_pRealtimePrice->m_fPriceNew
                                         : (m->m_pRealtimePrice->m_fPriceNew - m->m_pRealtimePrice->m_fPricePrevClose) /
                                               m->m_pRealtimePrice->m_fPricePrevClose;
            };
            // Equal neighbours pass, since nothing fixes the order of members with the same value.
            for (size_t i = 1; i < rows.size(); ++i)
                if (c.desc ? value(rows[i - 1]) < value(rows[i]) : value(rows[i - 1]) > value(rows[i]))
                    return false;
            return true;
        })) << c.col << " " << c.desc;
        EXPECT_EQ(report.GetGrid()->GetSortAscending() != FALSE, !c.desc);
    }

    // The code column (no server key) steps through the view's counter: three server clicks
    // brought it round to 1 again, so the next click sorts ascending, then unsorted, then
    // descending.
    if (!bLine5)
        return;
    // The block's own order, cut to the rows that are visible; the unsorted state has to show
    // exactly this.
    const std::vector<CMerch*> natural(block.m_aMerchs.GetData(), block.m_aMerchs.GetData() + kRows);
    // The counter runs 1, 2, 0, 1. State 2 is ascending, 0 is unsorted with sort column -1, and 1
    // is descending.
    const struct {
        int counter, sortColumn;
        bool ascending;
    } steps[] = {{2, 1, true}, {0, -1, false}, {1, 1, false}};
    ASSERT_EQ(report.GetSortCounter(), 1);
    for (const auto& s : steps) {
        report.OnHeaderClick(CCellID(0, 1));
        EXPECT_EQ(report.GetSortCounter(), s.counter);
        EXPECT_EQ(report.GetSortColumn(), s.sortColumn);
        // A click on this column also leaves the server mode that the price clicks had switched
        // on.
        EXPECT_FALSE(report.IsServerSortMode());
        // The first two rows are enough to see the direction. The comparison is strict because
        // codes within the market differ.
        const CString a = report.GetGrid()->GetItemText(1, 1), b = report.GetGrid()->GetItemText(2, 1);
        if (s.sortColumn < 0) {
            EXPECT_EQ(Rows(), natural);
            continue;
        }
        EXPECT_EQ(report.GetGrid()->GetSortAscending() != FALSE, s.ascending);
        EXPECT_TRUE(s.ascending ? a < b : a > b) << U8(a) << " " << U8(b);
    }
}

TEST_P(Line5ReportSort, CustomSortAnswersThatNoLongerFitChangeNothing)
{
    const bool bLine5 = GetParam();
    T_BlockDesc block;
    block.m_eType = T_BlockDesc::EBTUserBlock;
    block.m_StrBlockName = L"五号答复";
    for (INT_PTR i = 0; i < 20; ++i)
        block.m_aMerchs.Add(market->m_MerchsPtr[i]);
    ScopedUserBlock stored(block.m_StrBlockName);
    stored.Set(block.m_aMerchs);
    report.OpenBlock(block, 0);
    report.OnHeaderClick(CCellID(0, 3));
    // The rows before any answer has been handed in; a rejected answer must leave exactly these.
    const std::vector<CMerch*> before = Rows();

    // Builds an answer by hand. Sort key and direction are copied from the open request, so start
    // and members alone decide whether it fits.
    auto answer = [&](int start, std::vector<CMerch*> merchs) {
        CMmiRespCustomMerchSort resp;
        resp.m_bDescSort = report.GetCustomSortRequest().m_bDescSort;
        resp.m_iSortKey = report.GetCustomSortRequest().m_iSortKey;
        resp.m_iStart = start;
        for (CMerch* m : merchs)
            resp.m_aMerchs.Add(m->GetKey());
        report.OnVDataPluginResp(&resp);
    };
    // The same members in reverse order, so an answer that was taken cannot look like one that was
    // ignored.
    const std::vector<CMerch*> reversed(before.rbegin(), before.rend());
    // The start does not match the row the list was asked from, so the rows belong to another part
    // of the block.
    answer(5, reversed);  // the user scrolled meanwhile
    EXPECT_EQ(Rows(), before);
    // Members 30 and 31 of the market are not among the block's first 20, so the answer is dropped
    // even though its start fits.
    answer(0, {market->m_MerchsPtr[30], market->m_MerchsPtr[31]});  // members that left the block
    EXPECT_EQ(Rows(), before);
    // Now start and members both fit. The second program takes the order over, while the first
    // never sorts this way and ignores it.
    answer(0, reversed);
    EXPECT_EQ(Rows(), bLine5 ? reversed : before);
}

TEST_P(Line5ReportSort, SelectionResultsTakeTheHeaderSortAgain)
{
    const bool bLine5 = GetParam();
    T_BlockDesc block;
    // A plain merchandise list, not a stored user block: here the view sorts by itself.
    block.m_eType = T_BlockDesc::EBTMerchList;
    block.m_StrBlockName = L"选股结果";
    for (INT_PTR i = 0; i < 12; ++i)
        block.m_aMerchs.Add(market->m_MerchsPtr[i]);
    report.OpenBlock(block, 0);
    const CString first = report.GetGrid()->GetItemText(1, 1);
    report.OnHeaderClick(CCellID(0, 1));  // the code column has no server key
    if (!bLine5) {
        EXPECT_EQ(report.GetSortCounter(), 1) << "the first program keeps no such counter";
        return;
    }
    // Counter 1 -> 2: the whole list ascending by code.
    EXPECT_EQ(report.GetSortCounter(), 2);
    // The market's members are taken in rising order of code, so sorting ascending leaves the
    // first row as it was.
    EXPECT_EQ(report.GetGrid()->GetItemText(1, 1), first);
    report.OnHeaderClick(CCellID(0, 1));  // 0: unsorted
    report.OnHeaderClick(CCellID(0, 1));  // 1: descending
    ASSERT_EQ(report.GetSortCounter(), 1);
    // Member 11 is beyond the eight visible rows of the unsorted list. Finding it on top shows
    // that all 12 were sorted, not just the rows on screen.
    EXPECT_EQ(report.GetGrid()->GetItemText(1, 1), market->m_MerchsPtr[11]->GetCode());
    // Fresh results: sorted again the same way, the counter unchanged.
    T_BlockDesc fresh = block;
    fresh.m_aMerchs.RemoveAll();
    for (INT_PTR i = 20; i < 30; ++i)
        fresh.m_aMerchs.Add(market->m_MerchsPtr[i]);
    // The new list alone would stay in its own order; the call after it repeats the header's sort.
    report.SetTabMerchs(fresh.m_aMerchs);
    report.ReapplyHeaderSort();
    // The counter must stand still, for a step here would turn the user's descending order into
    // ascending. With 20 to 29 as the fresh members, 29 comes out on top.
    EXPECT_EQ(report.GetSortCounter(), 1);
    EXPECT_EQ(report.GetGrid()->GetItemText(1, 1), market->m_MerchsPtr[29]->GetCode());
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, Line5ReportSort, ::testing::Bool(),
                         [](const auto& info) { return std::string(ProgramName(info.param)); });

} // namespace

namespace {

// The list's "add to user block" command: the first program adds at once; the second leaves the
// block to the server's answer (sent through the main frame, which this test has none of).
TEST_P(Line5ReportSort, AddingToAUserBlockWaitsForTheServerInLine5)
{
    const bool bLine5 = GetParam();
    ScopedUserBlock target(L"五号目标");
    CUserBlockManager* pUser = CUserBlockManager::Instance();
    // The command number carries the block's position in the manager, so the position is looked up
    // by name.
    int index = -1;
    for (int i = 0; i < pUser->GetBlockCount(); ++i)
        if (pUser->GetBlock(i)->m_StrName == CString(L"五号目标"))
            index = i;
    ASSERT_GE(index, 0);
    T_BlockDesc desc;
    desc.m_eType = T_BlockDesc::EBTMarket;
    desc.m_iId = 1;
    desc.m_pMarket = market;
    report.OpenBlock(desc, 0);
    report.GetGrid()->SetSelectedSingleRow(1);
    CMerch* chosen = report.GetRowMerch(1);
    ASSERT_NE(chosen, nullptr);
    // Sent, not posted, so the command has been handled when the members are read below.
    report.SendMessage(WM_COMMAND, WPARAM(CIoViewReport::kCmdAddToUserBlockFirst + index), 0);
    const CArray<CMerch*, CMerch*>& members = target.Get()->m_aMerchs;
    EXPECT_EQ(members.GetSize(), bLine5 ? 0 : 1);
    // The size is tested again because the expectation above does not stop the test, and an empty
    // array must not be indexed.
    if (!bLine5 && members.GetSize() == 1)
        EXPECT_EQ(members[0], chosen);
}

} // namespace

namespace {

// ---- the tip window and the wrapper view ----------------------------------------------------------

TEST(Line5SmallWindows, NoIndexHelpTipInLine5)
{
    for (bool bLine5 : {false, true}) {
        ScopedProgram Program(bLine5);
        EXPECT_STREQ(vexa_tips::TipLayoutName(kTipTypeIndexHelp), bLine5 ? L"TipOk.xml" : L"TipIndexHelp.xml");
        // An ordinary yes/no tip has the same layout in both programs; the switch touches the
        // index help alone.
        EXPECT_STREQ(vexa_tips::TipLayoutName(MB_YESNO), L"TipYesNo.xml");
    }
}

// A hosted window that takes every message offered to its pre-translation.
class L5Hosted : public CWnd {
public:
    // Takes whatever it is offered. The wrapper's result then tells whether it asked this window,
    // and the list tells with which messages.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        offered.push_back(pMsg->message);
        return TRUE;
    }
    std::vector<UINT> offered;
};

TEST(Line5SmallWindows, TheWrapperLetsItsViewDecideOnKeysInLine5)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
    CWrapView* wrap = static_cast<CWrapView*>(RUNTIME_CLASS(CWrapView)->CreateObject());
    ASSERT_TRUE(wrap->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &parent, 1));
    L5Hosted hosted;
    ASSERT_TRUE(hosted.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), wrap, 2));
    for (bool bLine5 : {false, true}) {
        ScopedProgram Program(bLine5);
        hosted.offered.clear();
        // Three messages within the key range and two outside it: WM_MOUSEMOVE above and
        // WM_KEYDOWN - 1 directly below, which checks the lower bound.
        for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_CHAR), UINT(WM_UNICHAR), UINT(WM_MOUSEMOVE), UINT(WM_KEYDOWN - 1)}) {
            MSG msg{};
            msg.hwnd = hosted.GetSafeHwnd();
            msg.message = message;
            // Called directly, without a message loop, so the result is that of the wrapper alone.
            const BOOL taken = wrap->PreTranslateMessage(&msg);
            const bool key = message >= WM_KEYDOWN && message <= WM_UNICHAR;
            EXPECT_EQ(taken != FALSE, bLine5 && key) << ProgramName(bLine5) << " " << message;
        }
        // In the first program the hosted window is not asked at all, not even about keys; in the
        // second it gets the three key messages in order.
        EXPECT_EQ(hosted.offered, bLine5 ? (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_UNICHAR}) : std::vector<UINT>{});
    }
    // The windows are destroyed from the inside out, before the local C++ objects hosted and
    // parent go out of scope.
    hosted.DestroyWindow();
    wrap->DestroyWindow();
    parent.DestroyWindow();
    pt::Pump();
}

} // namespace
