// The war-zone view's refresh: the parameters a refresh sends (time and rotate codes by mode
// and strategy), one send per outermost guard, the named events, and the automatic refresh
// after 300 idle seconds in trading time.
#include "warzone_view_support.h"

using namespace warzonetest;
using namespace zvq_cloudengine;

namespace {

using Codes = std::vector<CString>;

// Each row loads the view's own record, calls BuildParams and checks the two copies it fills. The
// view itself is made once and reused, so a row has to overwrite every field that its expected
// values depend on.
TEST_F(WarZoneViewTest, RefreshParametersFollowModePeriodAndStrategy)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45));
    struct Case {
        const wchar_t* mode;
        const wchar_t* period;
        const wchar_t* strategy;
        const wchar_t* time;
        Codes rotate;
        const wchar_t* sentTime;
        Codes sentRotate;
    };
    const Codes all = {L"i_kfsj", L"i_dxcpb", L"r1"};
    // In rotate mode with Min60 an empty time goes out as 15:00 and a set one, such as 10:30, as
    // it is; Day1 and the indicator rows send no time. Strategy i_jb drops i_kfsj, i_qstz drops
    // i_dxcpb, and rotate mode drops both. Only one occurrence goes: the last row holds i_kfsj
    // twice and still sends it once.
    const Case cases[] = {
        {L"rotate", L"Min60", L"", L"", all, L"15:00", {L"r1"}},
        {L"rotate", L"Min60", L"", L"10:30", all, L"10:30", {L"r1"}},
        {L"rotate", L"Day1", L"", L"10:30", all, L"", {L"r1"}},
        {L"indicator", L"Day1", L"i_jb", L"10:30", all, L"", {L"i_dxcpb", L"r1"}},
        {L"indicator", L"Min60", L"i_qstz", L"11:30", all, L"", {L"i_kfsj", L"r1"}},
        {L"indicator", L"Day1", L"other", L"", all, L"", all},
        {L"rotate", L"Min60", L"", L"14:00", {L"i_kfsj", L"i_kfsj", L"r1"}, L"14:00", {L"i_kfsj", L"r1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CW2A(c.mode, CP_UTF8) << " " << CW2A(c.strategy, CP_UTF8));
        view->m_SectorsParam.mode = c.mode;
        view->m_SectorsParam.period = c.period;
        view->m_SectorsParam.strategyCode = c.strategy;
        view->m_SectorsParam.time = c.time;
        view->m_SectorsParam.rotateCodes = c.rotate;
        view->m_SectorsParam.date = L"2026-12-17";
        // Min60 is kept here even for the Day1 rows, so the alert periods are seen to pass through
        // apart from the sectors' period.
        view->m_PositionParam.periodAlert = {L"Min60"};
        T_WarZoneSectorsParam s;
        T_WarZonePositionParam p;
        view->BuildParams(s, p);
        EXPECT_EQ(s.time, CString(c.sentTime));
        EXPECT_EQ(s.rotateCodes, c.sentRotate);
        // The view keeps its own record as it was.
        EXPECT_EQ(view->m_SectorsParam.time, CString(c.time));
        EXPECT_EQ(view->m_SectorsParam.rotateCodes, c.rotate);
        // The position request carries the sectors' period alone, their date, time and mode.
        EXPECT_EQ(p.period, std::set<CString>{c.period});
        EXPECT_EQ(p.date, CString(L"2026-12-17"));
        // Compared with the time sent, not the one recorded: in the first row the record is empty
        // and both requests carry 15:00.
        EXPECT_EQ(p.time, s.time);
        EXPECT_EQ(p.mode, CString(c.mode));
        EXPECT_EQ(p.periodAlert, std::set<CString>{L"Min60"});
    }
}

TEST_F(WarZoneViewTest, EventsInsideOneGuardSendOnceAndTheFirstRefreshIsForced)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45));
    ASSERT_TRUE(view->m_bForceRequest);
    {
        // Outer has to outlive both events. Each event only edits the requests while it is alive,
        // and the closing brace that destroys it triggers the single send.
        CIoViewWarZone::CWarZoneRefreshGuard Outer(view, false);
        T_WarZoneEvent e;
        e.value = L"CompundSort";
        view->FireEvent(L"changeStockConditon", &e);
        e.value = L"AllSel";
        view->FireEvent(L"changeBuySellConditon", &e);
        EXPECT_TRUE(view->sent.empty());
    }
    // An ASSERT, because the next line indexes the first element. That first send uses up
    // m_bForceRequest, so the flag reads false afterwards.
    ASSERT_EQ(view->sent.size(), 1u);
    EXPECT_TRUE(view->sent[0].force);
    EXPECT_FALSE(view->m_bForceRequest);
    // With no guard around it the event sends by itself, taking the count from 1 to 2, and it goes
    // unforced because the flag is already spent.
    view->FireEvent(L"changeStrategy", nullptr);
    ASSERT_EQ(view->sent.size(), 2u);
    EXPECT_FALSE(view->sent[1].force);
    // An unknown event does nothing at all.
    view->FireEvent(L"noSuchEvent", nullptr);
    EXPECT_EQ(view->sent.size(), 2u);
}

// One view and one event object run through all the steps, so the order matters: the period that
// changeMode sets to Min60 is the Day1 left by the step before.
TEST_F(WarZoneViewTest, NamedEventsEditTheRequests)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45));
    T_WarZoneEvent e;
    e.value = L"indicator";
    // This event changes two fields at once: the mode becomes the event's value and the period
    // becomes Day1. The request that follows carries no time, as in the indicator rows of the
    // parameter table.
    view->FireEvent(L"changeStrategyMechod", &e);
    EXPECT_EQ(view->m_SectorsParam.mode, CString(L"indicator"));
    EXPECT_EQ(view->m_SectorsParam.period, CString(L"Day1"));
    ASSERT_FALSE(view->sent.empty());
    EXPECT_EQ(view->sent.back().sectors.time, CString());

    // In spite of its name, changeMode writes the event's value into the period.
    e.value = L"Min60";
    view->FireEvent(L"changeMode", &e);
    EXPECT_EQ(view->m_SectorsParam.period, CString(L"Min60"));

    // A key without a code gives no sort field, so two keys end as one entry, the code and its
    // direction joined by a space.
    view->m_CompoundSort.keys = {{L"i_gjhy", 1, L"desc"}, {L"", 0, L"asc"}};
    e.value = L"CompundSort";
    view->FireEvent(L"changeStockConditon", &e);
    EXPECT_EQ(view->m_SectorsParam.sortFields, Codes{L"i_gjhy desc"});

    // A symbol is put in first, so that finding the set empty afterwards proves that AllSel
    // cleared it.
    view->m_PositionParam.symbols = {L"600000.SS"};
    e.value = L"AllSel";
    view->FireEvent(L"changeBuySellConditon", &e);
    EXPECT_TRUE(view->m_PositionParam.symbols.empty());
}

TEST_F(WarZoneViewTest, IdleCountdownRefreshesAfterThreeHundredSecondsAndInputStopsIt)
{
    // Today, inside trading hours: an update is due.
    MakeView(MarketTime(2026, 12, 17, 10, 0));
    // The count starts only when this date is the day of the view's clock, so it must match the
    // time given to MakeView.
    view->m_SectorsParam.date = L"2026-12-17";
    auto* tab = view->Com<CWarZoneConditonTab>(CIoViewWarZone::kComCondition);
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(tab->GetWindow(), nullptr);
    DuiLib::CControlUI* count = tab->GetWindow()->Find(L"ConfigUpdateCount");
    ASSERT_NE(count, nullptr);

    view->OnAutoRefreshCheck();
    EXPECT_TRUE(view->m_bCountdown);
    EXPECT_EQ(view->m_nCountdown, 0);
    EXPECT_TRUE(count->IsVisible());
    // Requests sent before this point are not of interest, so later checks are made relative to
    // this number.
    const size_t before = view->sent.size();
    view->OnCountdownTick();
    EXPECT_EQ(CString(count->GetText().GetData()), CString(L"更新倒计时：299 S"));
    // One tick before the loop and 298 in it make 299, which leaves 1 second on the label and
    // nothing sent yet.
    for (int i = 1; i < 299; ++i)
        view->OnCountdownTick();
    EXPECT_EQ(CString(count->GetText().GetData()), CString(L"更新倒计时：1 S"));
    EXPECT_EQ(view->sent.size(), before);
    // The 300th tick sends one forced request and puts the counter back to 0, ready for another
    // full round.
    view->OnCountdownTick();
    EXPECT_EQ(CString(count->GetText().GetData()), CString(L"更新倒计时：0 S"));
    ASSERT_EQ(view->sent.size(), before + 1);
    EXPECT_TRUE(view->sent.back().force);
    EXPECT_EQ(view->m_nCountdown, 0);

    // A key press stops the count; the next check with the user still active does not restart it.
    MSG msg{};
    msg.hwnd = view->m_hWnd;
    msg.message = WM_KEYDOWN;
    view->PreTranslateMessage(&msg);
    EXPECT_FALSE(view->m_bCountdown);
    view->OnAutoRefreshCheck();
    EXPECT_FALSE(view->m_bCountdown);
    // Ten quiet seconds later the next check counts from 0 again.
    view->m_bUserActive = false;
    // The counter already read 0 after the refresh, so a leftover 7 is needed to show that the
    // check really resets it.
    view->m_nCountdown = 7;
    view->OnAutoRefreshCheck();
    EXPECT_TRUE(view->m_bCountdown);
    EXPECT_EQ(view->m_nCountdown, 0);
}

TEST_F(WarZoneViewTest, NoCountdownOutsideTradingHoursOrOnAnotherDay)
{
    struct Case {
        int64_t now;
        const wchar_t* date;
    };
    // Each row breaks one condition: the first two have the right day but a time outside trading,
    // the third a trading time but yesterday's date.
    const Case cases[] = {
        {MarketTime(2026, 12, 17, 12, 0), L"2026-12-17"},   // midday break
        {MarketTime(2026, 12, 17, 15, 30), L"2026-12-17"},  // after the close
        {MarketTime(2026, 12, 17, 10, 0), L"2026-12-16"},   // a past day
    };
    MakeView(cases[0].now);
    for (const Case& c : cases) {
        view->now = c.now;
        view->m_SectorsParam.date = c.date;
        // Cleared for each row, so a countdown begun in one cannot show up as a failure in the
        // next.
        view->m_bCountdown = false;
        view->OnAutoRefreshCheck();
        EXPECT_FALSE(view->m_bCountdown);
        // Starts as true so that the strategy panel has to write false; a panel that left the
        // value alone would fail here.
        bool due = true;
        view->GetCom(CIoViewWarZone::kComStrategy)->CheckUpdateDue(&due);
        EXPECT_FALSE(due);
    }
}

}  // namespace
