// The composite ranking board over the embedded market: nine rankings of one market selection
// (one market or several), each grid followed as its answer comes, answers to an older request
// ignored, the grids emptied on a tab change, the saved element (layouts that cannot hold the
// nine rankings and periods of zero or below refused), and the picture in both skins.
#include "ioview/hk/IoViewHongKongHot.h"

#include "../report/report_test_support.h"
#include "../../picture_checks.h"

#include "ctrlpack/SkinManager.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"

#include <tinyxml.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

namespace pt = platform::test;

namespace {

// Runs the ranking board over an embedded market and checks how a round of requests travels:
// SelectTab or RequestViewData registers nine pending ids, each mapped to a grid unit, and an
// answer reaching OnReportData under a pending id fills that unit, follows its merchandise and
// drops the id. Most tests let answers come by waiting for the worker and pumping messages, while
// one feeds them by hand to control their order. The others cover the request class a unit builds,
// the saved element and the drawing in both skins, with the shared skin put back afterwards.
class HkHotBoard : public ::testing::Test {
protected:
    void SetUp() override
    {
        center = CreateCenterManager(ReportCenterConfig("hk-hot"));
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 700, nullptr, nullptr));
        board.SetCenterManager(center);
        ASSERT_TRUE(board.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 700), &parent, 1));
        board.DoInitNoXml();
        pt::Pump();
    }

    // The board is a member and outlives this method, so its window is destroyed and the queue
    // pumped while the center manager is still there; the manager is detached from the board
    // before it is released.
    void TearDown() override
    {
        board.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
        board.SetCenterManager(nullptr);
        if (center)
            center->Release();
    }

    // Answers need both the worker and this thread's messages, so the two take turns for up to 50
    // rounds. The predicate is checked after each round and once more at the end.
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

    // True when no request id is waiting. A board that has sent nothing passes as well, so this
    // belongs after a SelectTab.
    bool Answered()
    {
        return Settle([&] { return board.GetPendingCount() == 0; });
    }

    // Being a set, ten entries of one market give one number; a unit without an answer gives an
    // empty set.
    std::set<int> MarketsOfUnit(int i)
    {
        std::set<int> s;
        const auto& a = board.GetUnit(i).Merchs();
        for (INT_PTR k = 0; k < a.GetSize(); ++k)
            s.insert(a[k]->GetMarketId());
        return s;
    }

    CAbsCenterManager* center = nullptr;
    CWnd parent;
    CIoViewHongKongHot board;
};

}  // namespace

// A comma list of markets leads to the NoSingleMarket classes and sort field 22 to the FiveRise
// ones, so the combinations give four classes. An empty list falls back to market 2002. The unit
// has no window here: Init and SetMarkets are enough to build a request.
TEST_F(HkHotBoard, EachRankingAsksTheVariantOfItsMarkets)
{
    struct Case {
        const wchar_t* markets;
        int sortField;
        const char* type;
    };
    const Case cases[] = {
        {L"1004", 0, typeid(CMmiReqReport).name()},
        {L"1004", 22, typeid(CMmiReqFiveRiseReport).name()},
        {L"1,1001", 0, typeid(CMmiReqNoSingleMarketReport).name()},
        {L"5,1006", 22, typeid(CMmiReqNoSingleMarketFiveRiseReport).name()},
        {L"", 14, typeid(CMmiReqReport).name()},  // none: the Hong Kong main board
    };
    for (const Case& c : cases) {
        CIoViewHongKongHot::_GridUnit u;
        const int types[5] = {1, 2, 15, 6, 14};
        u.Init(L"t", c.sortField, false, types, 5);
        u.SetMarkets(c.markets);
        // The caller owns the request that CreateRequest returns.
        std::unique_ptr<CMmiCommBase> req(u.CreateRequest());
        ASSERT_TRUE(req);
        // typeid names the exact class of the object, so a class derived from the expected one
        // would not pass.
        EXPECT_STREQ(typeid(*req).name(), c.type) << CStringA(c.markets).GetString();
        if (auto* r = dynamic_cast<CMmiReqReport*>(req.get())) {
            EXPECT_EQ(r->m_iMarketId, c.markets[0] ? _wtoi(c.markets) : 2002);
            EXPECT_EQ(r->m_iCount, 10);
            EXPECT_FALSE(r->m_bDescSort);
        }
        if (auto* r = dynamic_cast<CMmiReqNoSingleMarketReport*>(req.get())) {
            EXPECT_EQ(r->m_StrMarketList, CString(c.markets));
        }
    }
}

TEST_F(HkHotBoard, OneMarketOrSeveralAreRanked)
{
    struct Case {
        int tab;
        std::set<int> markets;  // the markets the first ranking lists from
    };
    const Case cases[] = {{3, {1004}}, {1, {1}}, {0, {1, 1001}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        board.SelectTab(c.tab);
        EXPECT_EQ(board.GetCurrentMarkets(), CString(kHongKongHotTabs[c.tab].markets));
        ASSERT_TRUE(Answered());
        ASSERT_EQ(board.GetUnit(0).Merchs().GetSize(), 10);
        // The first ranking's ten entries may all come from one market, so they need only lie
        // within the selection; the union over the nine rankings must equal it, {1, 1001} for tab
        // 0.
        for (int m : MarketsOfUnit(0))
            EXPECT_TRUE(c.markets.count(m)) << m;
        // Over several markets the nine rankings draw from each of them.
        std::set<int> all;
        for (int u = 0; u < 9; ++u)
            for (int m : MarketsOfUnit(u))
                all.insert(m);
        EXPECT_EQ(all, c.markets);
        // Every listed merchandise is followed, each once.
        std::set<CMerch*> listed;
        // One merchandise can stand in several rankings. Comparing the followed count with the
        // size of this set catches one that was counted twice, which IsAttended alone would not
        // show.
        for (int u = 0; u < 9; ++u)
            for (INT_PTR k = 0; k < board.GetUnit(u).Merchs().GetSize(); ++k)
                listed.insert(board.GetUnit(u).Merchs()[k]);
        for (CMerch* p : listed)
            EXPECT_TRUE(board.IsAttended(p));
        EXPECT_EQ(size_t(board.GetAttendMerchCount()), listed.size());
    }
}

TEST_F(HkHotBoard, EachGridIsFollowedAsItsAnswerComesAndOlderAnswersAreIgnored)
{
    // From here on the test neither waits for the worker nor pumps messages; it plays the answers
    // itself through OnReportData, so it decides which one comes when.
    board.SelectTab(1);
    ASSERT_EQ(board.GetPendingCount(), 9u);
    // A copy, since the next RequestViewData changes the board's own map.
    const std::map<int, CIoViewHongKongHot::_GridUnit*> first = board.GetPending();
    // A newer request: the first ones' answers no longer count.
    board.RequestViewData();
    ASSERT_EQ(board.GetPendingCount(), 9u);
    CMerch* stock = center->GetMerchManager()->FindMerch(L"600000", 1);
    ASSERT_NE(stock, nullptr);
    CArray<CMerch*, CMerch*> one;
    one.Add(stock);
    const int before = board.GetRealtimeRequests();
    for (const auto& [id, unit] : first) {
        if (board.GetPending().count(id))
            continue;  // the same id again cannot be told apart
        board.OnReportData(id, one);
        EXPECT_EQ(unit->Merchs().GetSize(), 0);
    }
    EXPECT_EQ(board.GetPendingCount(), 9u);
    EXPECT_FALSE(board.IsAttended(stock));
    EXPECT_EQ(board.GetRealtimeRequests(), before);

    // One answer of the pending ones: its grid lists and is followed at once, while the
    // other eight still wait.
    const auto [id, unit] = *board.GetPending().begin();
    // id and unit are copies of the map entry, so they stay usable after this call takes the entry
    // out of the pending map.
    board.OnReportData(id, one);
    EXPECT_EQ(unit->Merchs().GetSize(), 1);
    EXPECT_EQ(board.GetPendingCount(), 8u);
    EXPECT_TRUE(board.IsAttended(stock));
    EXPECT_EQ(board.GetRealtimeRequests(), before + 1);
    // Ranked lines begin at row 2, and column 0 keeps the merchandise pointer as its item data.
    EXPECT_EQ(reinterpret_cast<CMerch*>(unit->Grid().GetItemData(2, 0)), stock);
    EXPECT_EQ(unit->Grid().GetItemText(2, 0), CString(L"600000"));
    // The same answer twice changes nothing more.
    board.OnReportData(id, one);
    // The id left the pending map with the first answer, so the repeat counts as an outdated one
    // and sends no further realtime request.
    EXPECT_EQ(board.GetRealtimeRequests(), before + 1);
}

// The grids are checked right after the second SelectTab, before messages are pumped, so they are
// seen between the old answers and the new ones. The row count stays 12, two rows on top and ten
// ranked lines, and item data of 0 means that no line still points to merchandise of the old tab.
TEST_F(HkHotBoard, ATabChangeEmptiesTheGrids)
{
    board.SelectTab(1);
    ASSERT_TRUE(Answered());
    ASSERT_GT(board.GetUnit(0).Merchs().GetSize(), 0);
    board.SelectTab(2);
    for (int u = 0; u < 9; ++u) {
        SCOPED_TRACE(u);
        CIoViewHongKongHot::_GridUnit& unit = board.GetUnit(u);
        EXPECT_EQ(unit.Merchs().GetSize(), 0);
        EXPECT_EQ(unit.Grid().GetRowCount(), 12);
        for (int r = 2; r < unit.Grid().GetRowCount(); ++r)
            EXPECT_EQ(unit.Grid().GetItemData(r, 0), 0) << r;
    }
    EXPECT_EQ(board.GetAttendMerchCount(), 0);
    ASSERT_TRUE(Answered());
    // Tab 2 lists market 1001 alone, so an answer left over from tab 1 would show here as market
    // 1.
    for (int m : MarketsOfUnit(0))
        EXPECT_EQ(m, 1001);
}

// A layout needs positive counts and at least nine cells: 2 x 4 = 8 is refused, 1 x 9 = 9 passes,
// and -3 x -3 is refused although its product is 9. A refusal leaves both counts at 3, not just
// the bad one. The period is in minutes: 2 gives a timer of 120000 ms, the default 0.5 gives
// 30000, and text that is no number keeps that default.
TEST_F(HkHotBoard, TheSavedElementKeepsItsDefaultsForLayoutsAndPeriodsItCannotUse)
{
    struct Case {
        const char* attrs;
        int hor, ver;
        float period;
        UINT timerMs;
        bool tab;
    };
    const Case cases[] = {
        {R"(HorGrids="3" VerGrids="4" PeriodUpdate="2")", 3, 4, 2.f, 120000, true},
        {R"(HorGrids="2" VerGrids="4")", 3, 3, 0.5f, 30000, true},
        {R"(HorGrids="0" VerGrids="9")", 3, 3, 0.5f, 30000, true},
        {R"(HorGrids="-3" VerGrids="-3")", 3, 3, 0.5f, 30000, true},
        {R"(HorGrids="1" VerGrids="9" PeriodUpdate="0")", 1, 9, 0.5f, 30000, true},
        {R"(PeriodUpdate="-1" ShowTab="0")", 3, 3, 0.5f, 30000, false},
        {R"(PeriodUpdate="abc")", 3, 3, 0.5f, 30000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        CIoViewHongKongHot v;
        v.SetCenterManager(center);
        ASSERT_TRUE(v.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &parent, 7));
        TiXmlDocument doc;
        doc.Parse((std::string(R"(<IoView IoViewType="IoViewHongKongHot" )") + c.attrs + " />").c_str());
        ASSERT_TRUE(v.FromXml(doc.RootElement()));
        EXPECT_EQ(v.GetHorGrids(), c.hor);
        EXPECT_EQ(v.GetVerGrids(), c.ver);
        EXPECT_FLOAT_EQ(v.GetPeriodUpdate(), c.period);
        EXPECT_EQ(v.GetTimerPeriodMs(), c.timerMs);
        EXPECT_EQ(v.GetShowTab(), c.tab);
        // Cells beyond the nine rankings get a unit too: 12 for the 3 x 4 layout.
        EXPECT_EQ(v.GetUnitCount(), c.hor * c.ver);
        EXPECT_EQ(v.GetCurrentMarkets(), CString(L"1,1001"));
        // Round trip: the element written reads back the same.
        TiXmlDocument back;
        back.Parse(CStringA(CW2A(v.ToXml(), CP_UTF8)).GetString());
        TiXmlElement* e = back.RootElement();
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->Attribute("IoViewType"), "IoViewHongKongHot");
        EXPECT_EQ(std::atoi(e->Attribute("HorGrids")), c.hor);
        EXPECT_EQ(std::atoi(e->Attribute("VerGrids")), c.ver);
        // Exact comparison works because 2 and 0.5 have exact binary forms.
        EXPECT_EQ(std::atof(e->Attribute("PeriodUpdate")), double(c.period));
        EXPECT_EQ(std::atoi(e->Attribute("ShowTab")), c.tab ? 1 : 0);
        EXPECT_STREQ(e->Attribute("MerchCode"), "");
        v.DestroyWindow();
        pt::Pump();
        v.SetCenterManager(nullptr);
    }
    // This board has neither a window nor a center manager, so the refusal rests on the element
    // alone, and the 4 in it must not get through.
    CIoViewHongKongHot v;
    TiXmlDocument doc;
    doc.Parse(R"(<IoView IoViewType="IoViewHKFuturesReport" HorGrids="4" />)");
    EXPECT_FALSE(v.FromXml(doc.RootElement()));
    EXPECT_EQ(v.GetHorGrids(), 3);
    // The default period is written with six decimals.
    EXPECT_NE(std::string(CStringA(v.ToXml()).GetString()).find("PeriodUpdate=\"0.500000\""), std::string::npos);
}

TEST_F(HkHotBoard, PicturesInBothSkins)
{
    board.SelectTab(0);
    ASSERT_TRUE(Answered());
    // The predicate stays false, so this runs the full 50 rounds: the rankings are already in, and
    // the extra rounds give the quotes behind the cells time to arrive before drawing.
    Settle([] { return false; });
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        board.SkinNotifyUpdate(ESFUColor);
        board.SkinNotifyUpdate(ESFUSkin);
        board.Invalidate();
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(skin ? "hk_hot_white.png" : "hk_hot_black.png")));
        // Checked under both skins, since a text in the background's colour could vanish in just
        // one of them.
        for (int i = 0; i < board.GetUnitCount(); ++i)
            EXPECT_TRUE(picture::GridTextsDrawn(board.GetUnit(i).Grid())) << "ranking " << i;
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
