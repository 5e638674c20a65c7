// The signal statistics panel: the comparison of old and new bars, the confirmation windows
// of the three cycles, the element's round trip, user cycles of 364 and 365 days, the rows
// and statistics texts, an update of another cycle leaving the list, and pictures of the
// panel over the embedded market in both skins.
#include "ioview/panels/IoViewDetail.h"

#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/settings/DlgUserCycleSet.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <string>

namespace pt = platform::test;

// The platform's test hook for pop-up menus: no pop-up shows; the hook picks the command.
namespace platform::ui {
using MenuTrackHook = std::function<UINT(HMENU menu, HWND owner)>;
// Declared here by hand, so the signature must stay equal to the platform's own definition or the
// program does not link. The hook's return value is the chosen command, and 0 chooses none.
void SetMenuTrackHook(MenuTrackHook hook);
} // namespace platform::ui

namespace {

// 2024-06-03 00:00 UTC, the day bar of the test's trading Monday.
constexpr int64_t kToday = 1717372800;

// Makes bars one calendar day apart that end at iLast; with 60 bars the first lies 59 days before
// it. Prices start from 10 whatever the count, so two series whose first bars share a date agree
// bar by bar for as long as both run.
CKLineArray DayBars(int iCount, int64_t iLast = kToday, float fStep = 0.1f)
{
    CKLineArray a;
    float c = 10;
    for (int i = 0; i < iCount; ++i) {
        // Up for 40 bars, down for 30, then up again: turns of the trend at known places.
        const int k = i % 100;
        // With the default step the price climbs to about 14 at bar 39, falls to about 11 at bar
        // 69 and then climbs through bar 139, since the next hundred opens with a rise as well.
        c += (k < 40 || k >= 70) ? fStep : -fStep;
        CKLine b;
        b.m_TimeCurrent = CGmtTime(iLast - int64_t(iCount - 1 - i) * 86400);
        b.m_fPriceOpen = b.m_fPriceHigh = b.m_fPriceLow = b.m_fPriceClose = c;
        b.m_fVolume = 1000;
        a.Add(b);
    }
    return a;
}

// The panel with the clock and the market's closed state the test sets, and the user-cycle
// dialog answered by the test.
class TestDetail : public CIoViewDetail {
public:
    // Stands in for the clock, so the confirmation tests place the moment to the second.
    CGmtTime now{0};
    bool passed = false;
    int dialogRuns = 0;
    bool dialogOk = true;
    bool useRealDialog = false;

protected:
    CGmtTime GetNow() override { return now; }
    bool IsPassedClose(CMerch*) override { return passed; }
    // Counts the calls even when the answer is a cancel, so a test can tell a refused dialog from
    // one that was never opened.
    bool RunUserCycleDialog(int iKind) override
    {
        ++dialogRuns;
        return useRealDialog ? CIoViewDetail::RunUserCycleDialog(iKind) : dialogOk;
    }
};

class SignalStats : public ::testing::Test {
protected:
    void Start(const char* pszFolder, int iWidth = 360, int iHeight = 420)
    {
        center = CreateCenterManager(ReportCenterConfig(pszFolder, 5));
        ASSERT_NE(center, nullptr);
        // The call fills merch through its reference argument. Both the result and the pointer are
        // checked, because the tests use the pointer without asking again.
        ASSERT_TRUE(center->GetMerchManager()->FindMerch(L"600000", 1, merch) && merch);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, iWidth, iHeight, nullptr,
                                    nullptr));
        view.SetCenterManager(center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, iWidth, iHeight), &parent, 1));
        pt::Pump();
    }

    // The child window goes before its parent, and queued messages are pumped while the manager is
    // still there. Only then does the view drop the manager, which can be released after that.
    void TearDown() override
    {
        if (view.m_hWnd)
            view.DestroyWindow();
        if (parent.m_hWnd)
            parent.DestroyWindow();
        pt::Pump();
        view.SetCenterManager(nullptr);
        if (center)
            center->Release();
    }

    // False means either that the text gave no root element or that the view refused it. The
    // document lives only during this call.
    bool FromXml(const std::string& xml)
    {
        TiXmlDocument doc;
        doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
        return doc.RootElement() && view.FromXml(doc.RootElement());
    }

    // The bars of a series of the merchandise, as a K-line answer leaves them.
    void SetSeries(E_KLineTypeBase eType, const CKLineArray& a)
    {
        // Only the stored series changes here; the panel is not told. Tests that want it to
        // compute call OnVDataMerchKLineUpdate afterwards.
        merch->GetOrCreateMerchKLineNode(eType)->m_KLines.Copy(a);
    }

    // Joins the three columns of a row into one string, so a test can compare the whole list
    // before and after a step with a single check.
    std::vector<std::wstring> Rows()
    {
        std::vector<std::wstring> rows;
        CGridCtrlSys& g = view.GetGrid();
        for (int r = 0; r < g.GetRowCount(); ++r)
            rows.push_back(std::wstring(g.GetItemText(r, 0)) + L"|" + std::wstring(g.GetItemText(r, 1)) + L"|" +
                           std::wstring(g.GetItemText(r, 2)));
        return rows;
    }

    CAbsCenterManager* center = nullptr;
    CMerch* merch = nullptr;
    CWnd parent;
    TestDetail view;
};

// Three slots with the same day cycle. The attribute is spelled MakretId, and the elements in
// these tests have to use that spelling.
const char* kThreeDays =
    "<IoView IoViewType=\"IoViewDetail\" MakretId=\"1\" MerchCode=\"600000\"><Kline>"
    "<Kline Interval=\"1\"/><Kline Interval=\"1\"/><Kline Interval=\"1\"/></Kline></IoView>";

}  // namespace

// The result tells how much has changed: 0 nothing, 1 the last bar, 2 one bar more, 3 anything
// else, an empty side included. At 10000 bars the meaning shifts: a series moved on by one bar
// gives 1, and a change of the last bar alone gives 3.
TEST(SignalStatsCompare, KindsOfChangeBetweenOldAndNewBars)
{
    const CKLineArray base = DayBars(50);
    CKLineArray lastChanged;
    lastChanged.Copy(base);
    lastChanged[49].m_fPriceClose += 1;
    CKLineArray appended;
    appended.Copy(base);
    // The added bar is dated one day after the last bar of base, so the first 50 bars stay equal
    // and only the length differs.
    appended.Add(DayBars(1, kToday + 86400)[0]);
    CKLineArray middleChanged;
    middleChanged.Copy(base);
    middleChanged[10].m_fPriceClose += 1;
    // One bar more than the full length: the old series takes bars 0 to 9999 and the shifted one 1
    // to 10000, so they overlap in 9999 bars.
    const CKLineArray full = DayBars(10001, kToday + 86400);
    CKLineArray fullOld, fullShifted, fullLast;
    for (int i = 0; i < 10000; ++i)
        fullOld.Add(full[i]), fullShifted.Add(full[i + 1]);
    fullLast.Copy(fullOld);
    fullLast[9999].m_fPriceClose += 1;
    const CKLineArray empty;
    // The members are references, and one case binds to a temporary from DayBars. Brace
    // initialization of this aggregate keeps that temporary alive as long as the array; building
    // the cases through a constructor or a function would not.
    struct Case {
        const char* name;
        const CKLineArray& a;
        const CKLineArray& b;
        int kind;
    } const cases[] = {
        {"old empty", empty, base, 3},
        {"new empty", base, empty, 3},
        {"equal", base, base, 0},
        {"last bar changed", base, lastChanged, 1},
        {"one appended", base, appended, 2},
        {"a middle bar changed", base, middleChanged, 3},
        {"two appended", base, DayBars(52, kToday + 2 * 86400), 3},
        {"10000 shifted by one", fullOld, fullShifted, 1},
        {"10000 with only the last changed", fullOld, fullLast, 3},
        {"10000 equal", fullOld, fullOld, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CIoViewDetail::CompareKLines(c.a, c.b), c.kind) << c.name;
}

// The slots do not share one window: 10 seconds after the close time slots 0 and 2 still confirm,
// while slot 1 does so at 9 seconds but not at 10. A confirmed bar gets its node, and the
// merchandise enters the slot's confirmed list.
TEST_F(SignalStats, ConfirmationWindowsOfTheThreeSlots)
{
    Start("stats-confirm");
    ASSERT_TRUE(FromXml(kThreeDays));
    // Seven hours after midnight UTC is 15:00 in Beijing, and ten seconds are taken off.
    const CGmtTime Close(kToday + 7 * 3600 - 10);  // 14:59:50 Beijing
    struct Case {
        const char* name;
        int slot;
        int64_t offset;        // now - close time
        bool passed;           // the market closed
        bool confirmedBefore;  // the merchandise is in the confirmed list already
        bool confirmed;        // afterwards
        int pending;           // afterwards
    } const cases[] = {
        {"slot 0 at the window's end", 0, 10, false, false, true, 0},
        {"slot 1 at the window's end", 1, 10, false, false, false, 1},
        {"slot 1 inside", 1, 9, false, false, true, 0},
        {"slot 2 at the window's end", 2, 10, false, false, true, 0},
        {"slot 0 before the window", 0, -1, false, false, false, 1},
        {"closed market: slot 0 ends after its pass", 0, 5, true, false, false, 0},
        {"closed market: slot 1 goes on to the window", 1, 5, true, false, true, 0},
        {"confirmed already: the tick ends", 2, 5, false, true, true, 1},
    };
    for (const Case& c : cases) {
        T_DetailCycle& s = view.GetCycle(c.slot);
        s.m_aKLines.Copy(DayBars(60));
        // The index functions take an array type of their own, so the bars are copied over one by
        // one.
        CArray<CKLine, CKLine&> bars;
        for (INT_PTR i = 0; i < s.m_aKLines.GetSize(); ++i)
            bars.Add(s.m_aKLines[i]);
        // The calculated averages are handed to the cycle's owning pointer, which frees those of
        // the previous case.
        s.m_pEma.reset(CalcIndexEMAForSane(bars));
        CalcHistorySaneIndex(false, false, s.m_pEma.get(), bars, s.m_aNodes);
        // 60 bars give 59 nodes here, because the last bar has none until it is confirmed. The
        // check keeps the later count of 60 meaningful.
        ASSERT_EQ(s.m_aNodes.GetSize(), 59);
        // Several cases use the same slot, so a confirmation left by an earlier one would end the
        // tick at once.
        s.m_aConfirmed.RemoveAll();
        if (c.confirmedBefore)
            s.m_aConfirmed.Add(merch);
        s.m_iPending = 1;
        s.m_TimeClose = Close;
        view.now = Close + CGmtTimeSpan(c.offset);
        view.passed = c.passed;
        view.OnConfirmTick(c.slot);
        EXPECT_EQ(s.m_aConfirmed.GetSize() > 0, c.confirmed) << c.name;
        EXPECT_EQ(s.m_iPending, c.pending) << c.name;
        // A merchandise that was confirmed before ends the tick early, so no new node is asked for
        // in that case.
        if (c.confirmed && !c.confirmedBefore) {
            EXPECT_EQ(s.m_aNodes.GetSize(), 60) << c.name << ": the last bar has its node";
        }
    }
}

TEST_F(SignalStats, AfterTheWindowTheSlotIsScheduledAgainAndUserDaysNever)
{
    Start("stats-schedule");
    ASSERT_TRUE(FromXml(kThreeDays));
    // A reference into the panel, so the checks below see what the view writes to the slot.
    T_DetailCycle& s = view.GetCycle(0);
    s.m_aKLines.Copy(DayBars(60));
    s.m_TimeClose = CGmtTime(kToday + 3600);
    s.m_iPending = 1;
    // The window still counts at 10 seconds, as the test above shows, so 11 is the first whole
    // second past it.
    view.now = s.m_TimeClose + CGmtTimeSpan(11);
    // The tick confirms nothing any more and plans the next close instead. From 09:00:11 in
    // Beijing that is 14:59:50 on the same day, with one confirmation pending and the timer on.
    view.OnConfirmTick(0);
    // The day bar completes at the close of the trading day, 10 s early.
    EXPECT_EQ(s.m_TimeClose.GetTime(), kToday + 7 * 3600 - 10);
    EXPECT_EQ(s.m_iPending, 1);
    EXPECT_TRUE(view.IsConfirmTimerOn(0));

    // A closed market stops the scheduling.
    view.passed = true;
    view.ScheduleConfirm(0);
    // Pending count, timer and close time are cleared together, so nothing of the old plan is left
    // in the slot.
    EXPECT_EQ(s.m_iPending, 0);
    EXPECT_FALSE(view.IsConfirmTimerOn(0));
    EXPECT_EQ(s.m_TimeClose.GetTime(), 0);

    // The user-defined day cycle never gets a timer.
    view.passed = false;
    // The market is open again here, so the cycle kind alone has to keep the timer off.
    s.m_eInterval = ENTIDayUser;
    s.m_iPending = 0;
    view.ScheduleConfirm(0);
    EXPECT_FALSE(view.IsConfirmTimerOn(0));
    EXPECT_EQ(s.m_iPending, 0);
}

TEST_F(SignalStats, ElementRoundTrip)
{
    Start("stats-xml");
    // Without the attribute the title is off, yet the panel has 6 rows; only an explicit "0" gives
    // 5.
    struct Case {
        const char* showTitle;  // null: no attribute
        bool title;
        int rows;
    } const cases[] = {{"0", false, 5}, {"1", true, 6}, {nullptr, false, 6}};
    for (const Case& c : cases) {
        // This panel never gets a window, so reading and writing the element must work without
        // one.
        TestDetail v;
        v.SetCenterManager(center);
        std::string xml = "<IoView IoViewType=\"IoViewDetail\" MakretId=\"1\" MerchCode=\"600000\" CurIndex=\"2\" WeightType=\"0\"";
        if (c.showTitle)
            xml += std::string(" showTitle=\"") + c.showTitle + "\"";
        // The second slot gives no UserMins and the third neither count. The checks below expect
        // 10 minutes for the second.
        xml += "><Kline><Kline Interval=\"6\" UserMins=\"45\" UserDays=\"3\"/><Kline Interval=\"7\" UserDays=\"364\"/>"
               "<Kline Interval=\"11\"/></Kline></IoView>";
        TiXmlDocument doc;
        doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
        ASSERT_TRUE(v.FromXml(doc.RootElement()));
        EXPECT_EQ(v.IsShowTitle(), c.title);
        EXPECT_EQ(v.GetPanelRowCount(), c.rows);
        EXPECT_EQ(v.GetCurIndex(), 2);
        EXPECT_EQ(v.GetWeightType(), EWTPre);
        EXPECT_EQ(v.GetMerchXml(), merch);
        EXPECT_EQ(int(v.GetCycle(0).m_eInterval), 6);
        EXPECT_EQ(v.GetCycle(0).m_iUserMinutes, 45);
        EXPECT_EQ(v.GetCycle(0).m_iUserDays, 3);
        EXPECT_EQ(int(v.GetCycle(1).m_eInterval), 7);
        EXPECT_EQ(v.GetCycle(1).m_iUserMinutes, 10);
        EXPECT_EQ(v.GetCycle(1).m_iUserDays, 364);
        EXPECT_EQ(int(v.GetCycle(2).m_eInterval), 11);

        // A quote, an ampersand and an angle bracket would break the attribute if they were
        // written unescaped.
        v.m_StrTabName = L"a\"&<b";
        const CString out = v.ToXml();
        TiXmlDocument again;
        again.Parse(std::string(CW2A(out, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
        ASSERT_FALSE(again.Error()) << again.ErrorDesc();
        TiXmlElement* e = again.RootElement();
        EXPECT_STREQ(e->Attribute("TABNAME"), "a\"&<b");
        EXPECT_STREQ(e->Attribute("showTitle"), c.title ? "1" : "0");
        TestDetail copy;
        copy.SetCenterManager(center);
        ASSERT_TRUE(copy.FromXml(e));
        // ToXml writes showTitle in each case. A panel read without the attribute is therefore
        // written with "0", and its copy has 5 rows where the first had 6.
        EXPECT_EQ(copy.GetPanelRowCount(), c.title ? 6 : 5);
        EXPECT_EQ(copy.GetCurIndex(), 2);
        for (int i = 0; i < CIoViewDetail::kCycleCount; ++i) {
            EXPECT_EQ(copy.GetCycle(i).m_eInterval, v.GetCycle(i).m_eInterval);
            EXPECT_EQ(copy.GetCycle(i).m_iUserMinutes, v.GetCycle(i).m_iUserMinutes);
            EXPECT_EQ(copy.GetCycle(i).m_iUserDays, v.GetCycle(i).m_iUserDays);
        }
        // Both local panels let go of the manager, which the fixture releases only at the end of
        // the test.
        copy.SetCenterManager(nullptr);
        v.SetCenterManager(nullptr);
    }
    // Another kind of element is refused.
    TiXmlElement other("IoView");
    other.SetAttribute("IoViewType", "IoViewKLine");
    TestDetail v;
    EXPECT_FALSE(v.FromXml(&other));
}

TEST_F(SignalStats, AnIndexOutOfRangeSelectsTheFirstSlotAtTheFirstPaint)
{
    Start("stats-curindex");
    ASSERT_TRUE(FromXml("<IoView IoViewType=\"IoViewDetail\" MakretId=\"1\" MerchCode=\"600000\" CurIndex=\"7\"/>"));
    // Invalidate only marks the window; UpdateWindow makes it paint at once. The index 7 lies
    // beyond the three slots, and it has to be 0 after that paint.
    view.Invalidate();
    view.UpdateWindow();
    pt::Pump();
    EXPECT_EQ(view.GetCurIndex(), 0);
}

TEST_F(SignalStats, UserCyclesOf364DaysAnd720Minutes)
{
    Start("stats-user");
    ASSERT_TRUE(FromXml(kThreeDays));
    SetSeries(EKTBDay, DayBars(60));
    // The rows build on each other, as each one starts from the slot the previous one left. A
    // count outside the range is ignored: 0 days leaves 364 standing, and 721 minutes leaves 720.
    // Kind 3 has no user count, so the 9 goes nowhere.
    struct Case {
        int kind, count;
        int minutes, days;  // of the current slot afterwards
    } const cases[] = {
        {7, 364, 10, 364}, {7, 365, 10, 364}, {7, 0, 10, 364}, {7, 5, 10, 5},
        {6, 720, 720, 5},  {6, 721, 720, 5},  {6, 1, 1, 5},    {3, 9, 1, 5},
    };
    for (const Case& c : cases) {
        view.SetUserCycle(c.kind, c.count);
        EXPECT_EQ(view.GetCycle(0).m_iUserMinutes, c.minutes) << c.kind << " " << c.count;
        EXPECT_EQ(view.GetCycle(0).m_iUserDays, c.days) << c.kind << " " << c.count;
    }
    // The dialog's helper treats bad counts differently from SetUserCycle: it moves them to the
    // nearest limit, so 0 days becomes 1 instead of being ignored.
    EXPECT_EQ(CDlgUserCycleSet::ClampCount(7, 365), 364);
    EXPECT_EQ(CDlgUserCycleSet::ClampCount(7, 0), 1);
    EXPECT_EQ(CDlgUserCycleSet::ClampCount(6, 1000), 720);
}

// A command is 32790 plus the cycle's number, so 32797 sets cycle 7 and 32790 sets cycle 0. The
// result is true only when the cycle of the current slot has changed.
TEST_F(SignalStats, CycleCommandsAndACancelledUserCycle)
{
    Start("stats-commands");
    ASSERT_TRUE(FromXml(kThreeDays));
    SetSeries(EKTBDay, DayBars(60));
    // Cancelled: the command ends, the cycle stays.
    view.dialogOk = false;
    EXPECT_FALSE(view.OnCycleCommand(32797));
    EXPECT_EQ(view.dialogRuns, 1);
    EXPECT_EQ(int(view.GetCycle(0).m_eInterval), 1);
    // Confirmed: the cycle is set, once.
    view.dialogOk = true;
    EXPECT_TRUE(view.OnCycleCommand(32797));
    EXPECT_EQ(int(view.GetCycle(0).m_eInterval), 7);
    EXPECT_FALSE(view.OnCycleCommand(32797)) << "the same cycle again changes nothing";
    // A plain cycle opens no dialog; 32802..32805 are not cycles.
    const int runs = view.dialogRuns;
    // Cycle 8 follows directly after the user days, and the run count checked below shows that it
    // asked for nothing.
    EXPECT_TRUE(view.OnCycleCommand(32798));
    EXPECT_EQ(int(view.GetCycle(0).m_eInterval), 8);
    EXPECT_FALSE(view.OnCycleCommand(32803));
    EXPECT_EQ(view.dialogRuns, runs);
    // Another current slot takes the next command.
    view.SetCurIndex(2);
    EXPECT_TRUE(view.OnCycleCommand(32790));
    EXPECT_EQ(int(view.GetCycle(2).m_eInterval), 0);
    EXPECT_EQ(int(view.GetCycle(0).m_eInterval), 8);
}

TEST_F(SignalStats, MenusShowTheCurrentCycleChecked)
{
    Start("stats-menus");
    ASSERT_TRUE(FromXml(kThreeDays));
    view.SetCurIndex(1);
    // Holds what the hook saw in the menu tracked last. The checked cycle is found either in the
    // menu itself or in its cycle sub menu, while the count covers only items that lie directly in
    // the menu.
    struct Track {
        std::vector<std::wstring> texts;
        int cycles = 0;  // cycle items of the menu tracked
        UINT checked = 0;
        bool hasCycles = false;
    } last;
    // The hook captures local variables by reference, so it must be removed before this test
    // returns.
    platform::ui::SetMenuTrackHook([&](HMENU hMenu, HWND) {
        last = Track{};
        CMenu* pMenu = CMenu::FromHandle(hMenu);
        // The texts are taken from CNewMenu's own item data. An item without such data is recorded
        // with an empty text, which keeps the positions right.
        auto* pNew = dynamic_cast<CNewMenu*>(pMenu);
        for (int i = 0; pMenu && i < int(pMenu->GetMenuItemCount()); ++i) {
            CString Str;
            if (CNewMenuItemData* pData = pNew ? pNew->FindMenuItem(UINT(i), MF_BYPOSITION) : nullptr)
                Str = pData->GetString();
            last.texts.push_back(std::wstring(Str.GetString()));
            if (CMenu* pSub = pMenu->GetSubMenu(i); pSub && Str == L"选择周期") {
                last.hasCycles = true;
                for (UINT id = 32790; id <= 32801; ++id)
                    if (pSub->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED)
                        last.checked = id;
            }
            // An item that opens a sub menu reports the ID -1, which as a UINT lies far outside
            // the range and is not counted as a cycle.
            const UINT id = pMenu->GetMenuItemID(i);
            last.cycles += id >= 32790 && id <= 32801;
            if (id >= 32790 && id <= 32801 && (pMenu->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED))
                last.checked = id;
        }
        // Zero means that no command was picked, so looking at a menu leaves the panel as it was.
        return UINT(0);
    });
    // The context menu: its cycle list with the current slot's cycle (day) checked.
    MSG msg{};
    msg.hwnd = view.m_hWnd;
    msg.message = WM_RBUTTONDOWN;
    // The right button is handled before the message is dispatched, so the message goes straight
    // to PreTranslateMessage and the result must say it was taken.
    EXPECT_TRUE(view.PreTranslateMessage(&msg));
    EXPECT_TRUE(last.hasCycles);
    EXPECT_EQ(last.checked, 32791u);
    ASSERT_FALSE(last.texts.empty());
    EXPECT_EQ(last.texts.front(), L"返回");
    EXPECT_EQ(last.texts.back(), L"版面布局");
    // The title bar's menus: the cycles with the current one checked, and the indicator.
    view.GetCycle(1).m_eInterval = E_NodeTimeInterval(5);
    view.SendMessage(CIoViewDetail::kMsgTitleMenu, 0, 0);
    EXPECT_EQ(last.checked, 32795u);
    EXPECT_EQ(last.cycles, 12);
    // The first message parameter picks the title bar's menu: 0 the cycles, 1 the indicator.
    view.SendMessage(CIoViewDetail::kMsgTitleMenu, 1, 0);
    EXPECT_EQ(last.texts, (std::vector<std::wstring>{L"Stelmar趋势"}));
    // Out of range: no menu.
    last = Track{};
    // Beyond the three slots. The record was emptied first, so texts of an earlier menu cannot
    // hide that no menu was tracked.
    view.SetCurIndex(5);
    view.SendMessage(CIoViewDetail::kMsgTitleMenu, 1, 0);
    EXPECT_TRUE(last.texts.empty());
    platform::ui::SetMenuTrackHook(nullptr);
}

TEST_F(SignalStats, RowsOnlyForBuysAndSellsInTheirColours)
{
    Start("stats-rows");
    ASSERT_TRUE(FromXml(kThreeDays));
    T_DetailCycle& s = view.GetCycle(0);
    s.m_aKLines.Copy(DayBars(30));
    // One node for each bar: node i belongs to bar i and takes its date from there.
    s.m_aNodes.SetSize(30);
    struct Case {
        int node, state;
        const wchar_t* text;  // null: no row
        int color;
    } const cases[] = {
        {22, ESNSBuy, L"买入", ESCRise},  {23, ESNSHoldUp, nullptr, 0}, {24, ESNSSell, L"卖出", ESCFall},
        {25, ESNSHoldDown, nullptr, 0}, {26, ESNSNone, nullptr, 0},    {27, ESNSBuy, L"买入", ESCRise},
    };
    for (const Case& c : cases)
        s.m_aNodes[c.node].m_iState = c.state;
    // Kind 3 builds the list from the nodes, which the test has filled without running a
    // calculation.
    view.RefreshList(3);
    const std::vector<std::wstring> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    // Newest first: the rows of nodes 27, 24 and 22.
    const int expected[] = {27, 24, 22};
    // Bar 29 is 2024-06-03 and the bars are a day apart, so node 27 falls on 06-01, node 24 on
    // 05-29 and node 22 on 05-27.
    const wchar_t* dates[] = {L"2024-06-01", L"2024-05-29", L"2024-05-27"};
    for (int r = 0; r < 3; ++r) {
        const Case* pCase = nullptr;
        for (const Case& c : cases)
            if (c.node == expected[r])
                pCase = &c;
        EXPECT_EQ(std::wstring(view.GetGrid().GetItemText(r, 1)), pCase->text);
        auto* pCell = dynamic_cast<CGridCellSys*>(view.GetGrid().GetCell(r, 1));
        ASSERT_NE(pCell, nullptr);
        // The cell keeps the index of a skin colour, not a fixed colour value, so the index is
        // what gets compared.
        EXPECT_EQ(pCell->GetDefaultTextColorIndex(), pCase->color);
        EXPECT_EQ(std::wstring(view.GetGrid().GetItemText(r, 0)), dates[r]);
    }
    // A refresh of kind 1 on a holding node leaves row 0 as it was.
    s.m_aNodes[29].m_iState = ESNSHoldUp;
    // The last node now holds and is neither a buy nor a sell, so a refresh for a changed last bar
    // has no row to add or replace.
    view.RefreshList(1);
    EXPECT_EQ(Rows(), rows);
}

TEST_F(SignalStats, StatisticsTextsAndColours)
{
    Start("stats-texts");
    ASSERT_TRUE(FromXml(kThreeDays));
    const COLORREF rise = view.GetIoViewColor(ESCRise), fall = view.GetIoViewColor(ESCFall);
    // The figures are fractions shown as percentages with two decimals. An accuracy of exactly 0.5
    // already takes the rising colour and 0.4999 the plain one; a profit of 0 counts as rising and
    // only a negative one as falling.
    struct Case {
        float accuracy, profit;
        const wchar_t *accText, *profitText;
        COLORREF accColor, profitColor;
    } const cases[] = {
        {0.5f, 0.0f, L"50.00%", L"0.00%", rise, rise},
        {0.4999f, -0.125f, L"49.99%", L"-12.50%", CIoViewDetail::ValueColor(), fall},
        {1.0f, 0.3f, L"100.00%", L"30.00%", rise, rise},
    };
    for (const Case& c : cases) {
        view.GetCycle(0).m_fAccuracy = c.accuracy;
        view.GetCycle(0).m_fProfit = c.profit;
        EXPECT_EQ(std::wstring(view.GetAccuracyText()), c.accText);
        EXPECT_EQ(std::wstring(view.GetProfitText()), c.profitText);
        EXPECT_EQ(view.GetAccuracyColor(), c.accColor) << c.accuracy;
        EXPECT_EQ(view.GetProfitColor(), c.profitColor) << c.profit;
    }
}

// The second slot has cycle 5, which reads the hour series, while the other two read the day
// series. That lets the test feed one series without the other.
TEST_F(SignalStats, BarUpdatesComputeTheCyclesAndAnotherSlotLeavesTheList)
{
    Start("stats-update");
    ASSERT_TRUE(FromXml("<IoView IoViewType=\"IoViewDetail\" MakretId=\"1\" MerchCode=\"600000\"><Kline>"
                        "<Kline Interval=\"1\"/><Kline Interval=\"5\"/><Kline Interval=\"1\"/></Kline></IoView>"));
    // Without the first slot's series nothing is computed.
    SetSeries(EKTBHour, DayBars(120));
    view.OnVDataMerchKLineUpdate(merch);
    // The hour bars are there, but the first slot's series is missing, and this holds back the
    // second slot as well.
    EXPECT_EQ(view.GetCycle(1).m_aKLines.GetSize(), 0);

    SetSeries(EKTBDay, DayBars(150));
    view.OnVDataMerchKLineUpdate(merch);
    for (int i = 0; i < CIoViewDetail::kCycleCount; ++i)
        EXPECT_GT(view.GetCycle(i).m_aNodes.GetSize(), 100) << i;
    EXPECT_EQ(view.GetCycle(0).m_iKLineNums, 149);  // the forming bar waits for its confirmation
    EXPECT_GT(view.GetCycle(0).m_iTradeTimes, 0);
    const std::vector<std::wstring> rows = Rows();
    ASSERT_FALSE(rows.empty());

    // A new bar of the second slot's series only: the list of the first stays.
    CKLineArray hours = DayBars(121);
    SetSeries(EKTBHour, hours);
    // Nodes already computed must not get lost when the longer series comes in.
    const INT_PTR before = view.GetCycle(1).m_aNodes.GetSize();
    view.OnVDataMerchKLineUpdate(merch);
    EXPECT_EQ(view.GetCycle(1).m_aKLines.GetSize(), 121);
    EXPECT_GE(view.GetCycle(1).m_aNodes.GetSize(), before);
    // The first slot is the current one, so the list shows its rows, and the second slot's new
    // figures must not touch them.
    EXPECT_EQ(Rows(), rows);
}

TEST_F(SignalStats, TheMarketsNewBarsReachThePanel)
{
    Start("stats-live");
    ASSERT_TRUE(FromXml("<IoView IoViewType=\"IoViewDetail\" MakretId=\"1\" MerchCode=\"600000\"/>"));
    // Here the bars come from the embedded market through the worker, unlike the tests that write
    // a series by hand.
    view.RequestViewData();
    // Each round lets the worker finish and then pumps its answers to the panel. The limit of 60
    // rounds makes a missing answer fail at the check below instead of hanging the test.
    for (int i = 0; i < 60 && view.GetCycle(0).m_aNodes.GetSize() == 0; ++i) {
        center->WaitWorkerIdle(60000);
        pt::Pump();
    }
    const INT_PTR before = view.GetCycle(0).m_aKLines.GetSize();
    // Must stop the test on failure, because the next line reads the bar at before - 1.
    ASSERT_GT(before, 0);
    // The time of the last bar is remembered rather than the number of bars, since a changed last
    // bar alone would not prove that a newer one came.
    const int64_t last = view.GetCycle(0).m_aKLines[before - 1].m_TimeCurrent.GetTime();
    // Ten minutes on: the five-minute cycle has newer bars without asking again.
    center->AdvanceMarketTime(600);
    // Reads the array afresh in each round, because an update may replace the bars and change
    // their number.
    for (int i = 0; i < 60 && view.GetCycle(0).m_aKLines[view.GetCycle(0).m_aKLines.GetSize() - 1].m_TimeCurrent.GetTime() == last; ++i) {
        center->WaitWorkerIdle(60000);
        pt::Pump();
    }
    const T_DetailCycle& c = view.GetCycle(0);
    EXPECT_GT(c.m_aKLines[c.m_aKLines.GetSize() - 1].m_TimeCurrent.GetTime(), last);
}

// Draws four pictures, each skin with and without the title, and builds the manager and the
// windows anew for each.
TEST(SignalStatsPicture, PanelOverTheMarketInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        for (int title = 0; title <= 1; ++title) {
            CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
            CAbsCenterManager* center = CreateCenterManager(ReportCenterConfig(skin ? "stats-png-white" : "stats-png-black", 5));
            ASSERT_NE(center, nullptr);
            CWnd parent;
            ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 360, 420, nullptr, nullptr));
            TestDetail view;
            view.SetCenterManager(center);
            ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 360, 420), &parent, 1));
            std::string xml = "<IoView IoViewType=\"IoViewDetail\" MakretId=\"1\" MerchCode=\"600000\" showTitle=\"";
            xml += title ? "1\"/>" : "0\"/>";
            TiXmlDocument doc;
            doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
            ASSERT_TRUE(view.FromXml(doc.RootElement()));
            // The element was read after the window was created, so the unchanged size is sent
            // once more to lay the panel out with the title setting just read.
            view.SendMessage(WM_SIZE, 0, MAKELPARAM(360, 420));
            view.RequestViewData();
            // Waits until both the first and the last slot have nodes, as their answers need not
            // come in the same round.
            for (int i = 0; i < 60 && (view.GetCycle(0).m_aNodes.GetSize() == 0 || view.GetCycle(2).m_aNodes.GetSize() == 0); ++i) {
                center->WaitWorkerIdle(60000);
                pt::Pump();
            }
            EXPECT_GT(view.GetCycle(0).m_aNodes.GetSize(), 0);
            EXPECT_GT(view.GetCycle(2).m_aNodes.GetSize(), 0);
            view.Invalidate();
            view.GetGrid().Invalidate();
            pt::Pump();
            // The title and the skin both go into the name, so the four pictures do not overwrite
            // each other; one is signal_stats_title_white.png.
            const std::string name = std::string("signal_stats_") + (title ? "title_" : "") + (skin ? "white" : "black") + ".png";
            EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(name)));
            const pt::Capture shot = pt::CaptureWindow(parent.m_hWnd);
            const COLORREF bk = view.GetIoViewColor(ESCBackground);
            // Counts the pixels of the panel area that differ from the skin's background. More
            // than 500 means that something was painted, without tying the test to exact glyphs.
            int ink = 0;
            for (int y = view.GetPanelRect().top; y < view.GetPanelRect().bottom; ++y)
                for (int x = 0; x < 360; ++x)
                    ink += shot.at(x, y) != bk;
            EXPECT_GT(ink, 500) << "the panel is drawn";
            view.DestroyWindow();
            parent.DestroyWindow();
            pt::Pump();
            // Comes after the windows are gone and the queue is empty, and before the manager is
            // released.
            view.SetCenterManager(nullptr);
            center->Release();
        }
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
