// The condition bar on a fixed market clock: the day and time slot it starts with and which
// slots it takes, the refused Saturday and its tip, stepping days, and what it writes into
// the view's sector request.
#include "warzone_view_support.h"

using namespace warzonetest;

namespace {

TEST_F(WarZoneViewTest, SlotsAndDayOnOpeningFollowTheClock)
{
    struct Case {
        const char* name;
        int64_t now;
        const wchar_t* date;      // shown and written into the request
        const wchar_t* selected;  // the slot chosen
        bool enabled[4];          // 10:30, 11:30, 14:00, 15:00
    };
    const Case cases[] = {
        // Before the open: the previous trading day, every slot, "15:00".
        {"09:00", MarketTime(2026, 12, 17, 9, 0), L"2026-12-16", L"15:00", {true, true, true, true}},
        {"10:45", MarketTime(2026, 12, 17, 10, 45), L"2026-12-17", L"11:30", {true, true, false, false}},
        // The midday break keeps "14:00" closed though 11:30 has passed.
        {"12:00", MarketTime(2026, 12, 17, 12, 0), L"2026-12-17", L"11:30", {true, true, false, false}},
        {"14:30", MarketTime(2026, 12, 17, 14, 30), L"2026-12-17", L"15:00", {true, true, true, true}},
        // A Saturday shows Friday, a day that has closed.
        {"Saturday", MarketTime(2026, 12, 19, 10, 0), L"2026-12-18", L"15:00", {true, true, true, true}},
    };
    const wchar_t* const slots[] = {L"SelDate10", L"SelDate11", L"SelDate14", L"SelDate15"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeView(c.now);
        CWarZoneConditonTabUI* ui = Condition();
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->GetChosenDate().Format(L"%Y-%m-%d"), CString(c.date));
        EXPECT_EQ(view->m_SectorsParam.date, CString(c.date));
        EXPECT_EQ(ui->GetSelectedSlot(), CString(c.selected));
        EXPECT_EQ(view->m_SectorsParam.time, CString(c.selected));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ui->IsSlotEnabled(slots[i]), c.enabled[i]) << i;
        TearDown();
    }
}

TEST_F(WarZoneViewTest, TheOpenSwitchesToTodayAtTheRefreshWindow)
{
    MakeView(MarketTime(2026, 12, 17, 9, 0));
    CWarZoneConditonTabUI* ui = Condition();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(view->m_SectorsParam.date, CString(L"2026-12-16"));
    view->now = MarketTime(2026, 12, 17, 9, 30, 1);
    view->GetCom(CIoViewWarZone::kComCondition)->OnTimer(CIoViewWarZone::kTimerSecond);
    EXPECT_EQ(view->m_SectorsParam.date, CString(L"2026-12-17"));
    EXPECT_EQ(ui->GetSelectedSlot(), CString(L"10:30"));
    EXPECT_EQ(view->m_SectorsParam.time, CString(L"10:30"));
    EXPECT_TRUE(ui->IsTodayMode());
}

TEST_F(WarZoneViewTest, TheMiddayBreakStaysOnTheMorningCloseWhenTodayIsPickedAgain)
{
    MakeView(MarketTime(2026, 12, 17, 12, 0));
    CWarZoneConditonTabUI* ui = Condition();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->GetSelectedSlot(), CString(L"11:30"));
    EXPECT_TRUE(ui->PickDate(CTime(2026, 12, 17, 0, 0, 0)));
    EXPECT_EQ(ui->GetSelectedSlot(), CString(L"11:30"));
    EXPECT_EQ(view->m_SectorsParam.time, CString(L"11:30"));
    EXPECT_FALSE(ui->IsSlotEnabled(L"SelDate14"));
}

TEST_F(WarZoneViewTest, ASaturdayIsRefusedWithATipThatGoesOnTheThirdTick)
{
    MakeView(MarketTime(2026, 12, 21, 10, 45));  // a Monday
    CWarZoneConditonTabUI* ui = Condition();
    ASSERT_NE(ui, nullptr);
    const CString before = view->m_SectorsParam.date;
    EXPECT_FALSE(ui->PickDate(CTime(2026, 12, 19, 0, 0, 0)));
    EXPECT_TRUE(ui->IsTipShown());
    EXPECT_EQ(view->m_SectorsParam.date, before);
    EXPECT_EQ(ui->GetChosenDate().Format(L"%Y-%m-%d"), before);
    // A day after today is refused as well.
    EXPECT_FALSE(ui->PickDate(CTime(2026, 12, 22, 0, 0, 0)));
    auto* tab = view->GetCom(CIoViewWarZone::kComCondition).get();
    tab->OnTimer(3);
    tab->OnTimer(3);
    EXPECT_TRUE(ui->IsTipShown());
    tab->OnTimer(3);
    EXPECT_FALSE(ui->IsTipShown());

    // A trading day in the past is taken and closes its day at "15:00".
    EXPECT_TRUE(ui->PickDate(CTime(2026, 12, 16, 0, 0, 0)));
    EXPECT_EQ(view->m_SectorsParam.date, CString(L"2026-12-16"));
    EXPECT_EQ(view->m_SectorsParam.time, CString(L"15:00"));
}

TEST_F(WarZoneViewTest, SteppingDaysSkipsTheWeekendAndStopsAtTheLatestDay)
{
    MakeView(MarketTime(2026, 12, 21, 10, 45));  // a Monday
    CWarZoneConditonTabUI* ui = Condition();
    ASSERT_NE(ui, nullptr);
    // The next day is refused on the latest day.
    EXPECT_FALSE(ui->AcceptPress(L"SelDateDown"));
    view->Com<CWarZoneConditonTab>(CIoViewWarZone::kComCondition)->OnUiEvent({L"SelDateUp", false});
    EXPECT_EQ(view->m_SectorsParam.date, CString(L"2026-12-18"));  // Friday
    EXPECT_TRUE(ui->AcceptPress(L"SelDateDown"));
    view->Com<CWarZoneConditonTab>(CIoViewWarZone::kComCondition)->OnUiEvent({L"SelDateDown", false});
    EXPECT_EQ(view->m_SectorsParam.date, CString(L"2026-12-21"));
    // Slots of a day whose hour has not come are refused.
    EXPECT_TRUE(ui->AcceptPress(L"SelDate11"));
    EXPECT_FALSE(ui->AcceptPress(L"SelDate14"));
    EXPECT_TRUE(ui->AcceptPress(L"SelDate10"));
}

TEST_F(WarZoneViewTest, ADailyPeriodHidesTheSlotsAndKeepsTheRequestInStep)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45));
    CWarZoneConditonTabUI* ui = Condition();
    ASSERT_NE(ui, nullptr);
    view->m_SectorsParam.period = L"Day1";
    view->m_SectorsParam.time = L"";
    view->GetCom(CIoViewWarZone::kComCondition)->OnPublicConfig(MakeConfig());
    EXPECT_FALSE(ui->IsSlotGroupShown());
    EXPECT_EQ(view->m_SectorsParam.time, ui->GetSelectedSlot());
    view->m_SectorsParam.period = L"Min60";
    view->GetCom(CIoViewWarZone::kComCondition)->OnPublicConfig(MakeConfig());
    EXPECT_TRUE(ui->IsSlotGroupShown());
}

}  // namespace
