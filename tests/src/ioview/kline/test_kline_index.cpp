// The K-line view's indicator management: the add, replace and remove rules, the indicators
// that leave a chart they no longer suit (cycle, kind of merchandise), stepping through a sub
// region's indicators, the snapshot per kind of merchandise and cycle, and the update after
// a push that computes only the newest bars yet equals a whole computation.
#include "kline_index_test_view.h"

#include "config/ConfigManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

using klinetest::KLineIndexFixture;

namespace {

// MakeDefault supplies the common start state. Sub() counts sub regions from 0 while Layout()
// prints them from 1, so VOL in Sub(0) reads as "1:VOL". The text Layout() gives is "main:" with
// the names joined by commas, then "|n:" for each sub region.
class KLineIndex : public KLineIndexFixture {
protected:
    // The page as the K-line view opens it: MA over the bars, VOL and MACD below.
    void MakeDefault(int iBars = 120, E_ReportType eType = ERTStockCn)
    {
        Make(iBars, eType);
        // An ASSERT that fails here returns from MakeDefault only, not from the test that called
        // it. The checks of the layout in the tests then report the incomplete page.
        ASSERT_NE(view->AddIndex(view->m_pRegionMain, L"MA", 1, false), nullptr);
        ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
        ASSERT_NE(view->AddIndex(view->Sub(0), L"VOL", 1, false), nullptr);
        ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
        ASSERT_NE(view->AddIndex(view->Sub(1), L"MACD", 1, false), nullptr);
        ASSERT_EQ(view->Layout(), "main:MA|1:VOL|2:MACD");
    }
};

// One rule per entry: act runs on a fresh default page and layout is the whole expected text, so a
// side effect on a region the rule should leave alone fails the case too. A region that exists but
// is empty still prints, as "1:".
struct RuleCase {
    const char* name;
    std::function<void(klinetest::CKLineIndexView&)> act;
    const char* layout;
};

TEST_F(KLineIndex, AddReplaceAndRemoveRules)
{
    const RuleCase cases[] = {
        {"a sub-region indicator by name goes to the current sub region",
         [](auto& v) {
             // The picked sub region is the target when the name is not shown yet: pick 0 holds
             // VOL, so KDJ takes its place and MACD in the second region stays.
             v.SetPickSubRegion(0);
             v.AddShowIndex(L"KDJ", 0, 0, 1);
         },
         "main:MA|1:KDJ|2:MACD"},
        {"an indicator already shown is not shown twice", [](auto& v) { v.AddShowIndex(L"MACD", 0, 0, 1); },
         "main:MA|1:VOL|2:MACD"},
        {"a main-region indicator joins the main region",
         [](auto& v) { v.AddShowIndex(L"BOLL", 0, 0, 1); }, "main:MA,BOLL|1:VOL|2:MACD"},
        {"replacing the main region's indicators", [](auto& v) { v.AddShowIndex(L"BOLL", 1, 0, 1); },
         "main:BOLL|1:VOL|2:MACD"},
        {"a current sub region past the end gets a new sub region",
         [](auto& v) {
             // Only picks 0 and 1 exist on the default page. Pick 7 must neither fail nor fill up
             // the gap: exactly one region is appended, and it becomes number 3.
             v.SetPickSubRegion(7);
             v.AddShowIndex(L"RSI", 0, 0, 1);
         },
         "main:MA|1:VOL|2:MACD|3:RSI"},
        {"replace a sub-region indicator where it is shown",
         [](auto& v) { v.ReplaceIndex(L"MACD", L"KDJ", 0, 0, false); }, "main:MA|1:VOL|2:KDJ"},
        {"replace one that is not shown adds the new one",
         [](auto& v) {
             // RSI is a known formula here but no region shows it, so there is no place to
             // replace. The new indicator then follows the pick, and KDJ takes VOL's place in
             // region 0.
             v.SetPickSubRegion(0);
             v.ReplaceIndex(L"RSI", L"KDJ", 0, 0, false);
         },
         "main:MA|1:KDJ|2:MACD"},
        {"replace an unknown indicator just shows the new one",
         [](auto& v) {
             // The pick decides the place here as well: with pick 1 RSI takes the place of MACD,
             // not of VOL.
             v.SetPickSubRegion(1);
             v.ReplaceIndex(L"NOSUCH", L"RSI", 0, 0, false);
         },
         "main:MA|1:VOL|2:RSI"},
        {"replace a main-region by a main-region indicator",
         [](auto& v) { v.ReplaceIndex(L"MA", L"BOLL", 0, 0, true); }, "main:BOLL|1:VOL|2:MACD"},
        {"strict: a main-region indicator replaced by a sub-region one is only removed",
         [](auto& v) { v.ReplaceIndex(L"MA", L"KDJ", 0, 0, true); }, "main:|1:VOL|2:MACD"},
        {"remove by name everywhere", [](auto& v) { v.RemoveIndexByName(L"VOL"); }, "main:MA|1:|2:MACD"},
        {"remove the main region's principal indicator by name",
         [](auto& v) { v.DelMainRegionByName(L"MA"); }, "main:|1:VOL|2:MACD"},
        {"a sub-region formula is never removed from the main region by that name",
         [](auto& v) { v.DelMainRegionByName(L"MACD"); }, "main:MA|1:VOL|2:MACD"},
        {"delete the sub region that shows an indicator",
         [](auto& v) { v.DelSubRegionByName(L"VOL", true); }, "main:MA|1:MACD"},
        {"clear the selected region", [](auto& v) {
             // Clearing goes by m_pRegionCurrent, not by the picked sub region. Only the
             // indicators leave; the region itself stays and prints as "2:".
             v.m_pRegionCurrent = v.Sub(1);
             v.ClearSelectedRegionIndex();
         },
         "main:MA|1:VOL|2:"},
        {"a region's indicators replaced by one", [](auto& v) { v.ReplaceRegionIndex(L"RSI", v.Sub(0)); },
         "main:MA|1:RSI|2:MACD"},
        {"show in a given sub region without duplicates",
         [](auto& v) { v.ShowIndexInSubRegion(L"MACD", false, 0); }, "main:MA|1:VOL|2:MACD"},
        {"show in a given sub region with duplicates allowed",
         [](auto& v) { v.ShowIndexInSubRegion(L"MACD", true, 0); }, "main:MA|1:MACD|2:MACD"},
        {"add a sub region by name", [](auto& v) { v.AddSubRegionByName(L"WR", 0, 1, 0, 0); },
         "main:MA|1:VOL|2:MACD|3:WR"},
        {"a main-region formula refused for a sub region",
         [](auto& v) { v.AddSubRegionByName(L"BOLL", 0, 1, 0, 0); }, "main:MA|1:VOL|2:MACD"},
        {"a new sub region prefers MACD, then KDJ", [](auto& v) { v.AddSubRegionWithIndex(); },
         "main:MA|1:VOL|2:MACD|3:KDJ"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own page, so the cases do not depend on their order in the table.
        MakeDefault();
        c.act(*view);
        EXPECT_EQ(view->Layout(), c.layout);
        // Called by hand so that the next case can build its page anew. The test framework calls
        // TearDown once more after the test body, so the fixture's TearDown must bear two calls in
        // a row.
        TearDown();
    }
}

TEST_F(KLineIndex, ExistenceIsExactAndOfTheMainMerchandiseOnly)
{
    // A record for a second merchandise is laid beside the main one. CheckIndexExist must look at
    // the main record only, while listing names and removing by name go through both.
    MakeDefault();
    EXPECT_EQ(view->CheckIndexExist(L"MACD"), 1);
    EXPECT_EQ(view->CheckIndexExist(L"macd"), 0);
    // An overlay's own set does not count.
    CMerch* pOther = center.Add(0, 1, L"600002", L"其他股份");
    T_MerchNodeUserData* pOverlay = view->CreateMerchNodeUserData(pOther, false, nullptr);
    ASSERT_NE(pOverlay, nullptr);
    // Built by hand with just a name and a region, without formula content; the lookups tested
    // here need no more. After AddIndexParam the test does not free the set itself.
    auto* pSet = new T_IndexParam;
    wcscpy(pSet->strIndexName, L"RSI");
    pSet->pRegion = view->Sub(1);
    pOverlay->AddIndexParam(view.get(), pSet);
    EXPECT_EQ(view->CheckIndexExist(L"RSI"), 0);

    CStringArray aNames;
    view->GetCurrentIndexNameArray(aNames);
    // Three sets of the main merchandise plus the overlay's one. The main record comes first and
    // is read backwards: MACD, VOL, MA, and then the overlay's RSI in slot 3.
    ASSERT_EQ(aNames.GetSize(), 4);
    EXPECT_EQ(aNames[0], L"MACD");  // each record's sets from the last
    EXPECT_EQ(aNames[2], L"MA");
    EXPECT_EQ(aNames[3], L"RSI");
    // Removing by name reaches the overlay's sets as well.
    view->RemoveIndexByName(L"RSI");
    // Only the set goes: the overlay's record is still there and can be asked for its count.
    EXPECT_EQ(pOverlay->GetIndexParamNum(), 0);
}

TEST_F(KLineIndex, DeletingASubRegionSelectsAnother)
{
    MakeDefault();
    ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
    ASSERT_NE(view->AddIndex(view->Sub(2), L"KDJ", 1, false), nullptr);
    // The picked number and the current region pointer are two separate states. Both are set to
    // the region about to go, because the deletion has to move both; a pointer left behind would
    // refer to a deleted region.
    view->SetPickSubRegion(2);
    view->m_pRegionCurrent = view->Sub(2);
    view->DelCurrentSubRegion();
    EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:MACD");
    // Region 2 was the last one, so the pick moves down to 1, the last that is left, and the
    // current region follows it.
    EXPECT_EQ(view->GetPickSubRegion(), 1);
    EXPECT_EQ(view->m_pRegionCurrent, view->Sub(1));

    // The selected curve's indicator goes, and with it the sub region it leaves empty.
    view->m_pRegionCurrent = view->Sub(0);
    // DelSelectedIndex finds the indicator through its curve. VOL is the only indicator in its
    // region, so the region goes too and MACD moves up from number 2 to number 1.
    view->SetSelectedCurve(view->Sub(0)->GetCurve(0));
    view->DelSelectedIndex();
    EXPECT_EQ(view->Layout(), "main:MA|1:MACD");

    // Starts with nothing picked and deletes the last sub region. The pick must end at 0, not at
    // -1, even though no sub region is left to match it.
    view->SetPickSubRegion(-1);
    view->DelSubRegionByName(L"MACD", false);
    EXPECT_EQ(view->Layout(), "main:MA");
    EXPECT_EQ(view->GetPickSubRegion(), 0);
}

TEST_F(KLineIndex, IndicatorsThatNoLongerSuitTheChartLeaveWithTheirReasons)
{
    // A formula for day bars only, one for indexes only, and the shipped ones for every cycle.
    AddUserFormula(L"DAYONLY", L"X:MA(CLOSE,3);", EFFDay | EFFSubChart);
    // The last argument restricts the kind of merchandise. With 1 the formula is refused on the
    // stock page below; the test of the merchandise change uses 2 for one that a stock accepts and
    // an index does not.
    AddUserFormula(L"IDXONLY", L"Y:MA(CLOSE,5);", EFFAllPeriods | EFFSubChart, EFTNormal, 1);
    MakeDefault();
    // With 0 as the third argument the formula joins MACD in its region instead of taking its
    // place, hence "2:MACD,DAYONLY".
    ASSERT_NE(view->AddIndex(view->Sub(1), L"DAYONLY", 0, false), nullptr);
    EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:MACD,DAYONLY");
    // The refusal must also leave the region as it was: the layouts expected below still show VOL
    // there, although a place for the new formula was asked for.
    EXPECT_EQ(view->AddIndex(view->Sub(0), L"IDXONLY", 1, false), nullptr) << "refused for a stock";

    struct Case {
        const char* name;
        E_NodeTimeInterval eInterval;
        const char* layout;
        size_t iToasts;
    };
    // Both cases work on the same page, so their order matters: the week case removes DAYONLY for
    // good, and a day case after it would no longer find it.
    const Case cases[] = {
        {"the day cycle keeps it", ENTIDay, "main:MA|1:VOL|2:MACD,DAYONLY", 0},
        {"the week cycle drops it", ENTIWeek, "main:MA|1:VOL|2:MACD", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->aToasts.clear();
        // The cycle is written straight into the record, so no cycle command runs and the call
        // below is alone responsible for what leaves the chart.
        pData->m_eTimeIntervalFull = c.eInterval;
        view->RemoveUnsuitableIndexes(true, true, true, false);
        EXPECT_EQ(view->Layout(), c.layout);
        // An ASSERT, because the next check reads aToasts[0], which must exist.
        ASSERT_EQ(view->aToasts.size(), c.iToasts);
        if (c.iToasts) {
            EXPECT_NE(view->aToasts[0].find(L"DAYONLY"), std::wstring::npos);
        }
    }
    EXPECT_EQ(view->m_pRegionCurrent, view->m_pRegionMain);

    // Two unsuitable neighbours both go, and their emptied sub region with them.
    pData->m_eTimeIntervalFull = ENTIDay;
    // A region of its own for the two day-only sets. The cycle had to go back to days first, since
    // the formula does not suit the week chart left by the last case.
    ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
    ASSERT_NE(view->AddIndex(view->Sub(2), L"DAYONLY", 1, false), nullptr);
    // The second set is added to the record directly and lands right behind the first. In the
    // order MA, VOL, MACD, DAYONLY, DAYONLY, removing entry 3 moves entry 4 into its place; a
    // forward walk that then went on to 4 would miss it.
    auto* pSecond = new T_IndexParam;
    wcscpy(pSecond->strIndexName, L"DAYONLY");
    pSecond->pRegion = view->Sub(2);
    pSecond->pContent = CFormulaLib::instance()->AllocContent(pSecond->id, L"DAYONLY");
    pData->AddIndexParam(view.get(), pSecond);
    pData->m_eTimeIntervalFull = ENTIMinute5;
    view->RemoveUnsuitableIndexes(true, false, true, false);
    // The third region is gone, not just empty: this differs from RemoveIndexByName, which leaves
    // an empty region standing.
    EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:MACD");
}

TEST_F(KLineIndex, AllowedNamesAndStepping)
{
    MakeDefault();
    CStringArray aNames;
    // The list has two parts divided by an entry "Seperator": main-region names before it,
    // sub-region names after it. With true as the last argument the names come sorted; with false
    // they keep their list order.
    view->GetAllowIndexNames(view->m_pRegionMain, aNames, true);
    ASSERT_GT(aNames.GetSize(), 3);
    INT_PTR iSep = -1;
    for (INT_PTR i = 0; i < aNames.GetSize(); ++i) {
        EXPECT_NE(aNames[i], L"MA") << "shown in the region already";
        if (aNames[i] == L"Seperator")
            iSep = i;
    }
    // More than 0, not just found: at least one main-region name must stand before the divider, or
    // the sorting check below would have nothing to look at.
    ASSERT_GT(iSep, 0);
    for (INT_PTR i = iSep + 1; i < aNames.GetSize(); ++i)
        EXPECT_TRUE(GetFomular(aNames[i])->flag & EFFSubChart);
    // Neighbours are compared without regard to case, and only up to the divider, because the
    // order starts again in the second part.
    for (INT_PTR i = 1; i < iSep; ++i)
        EXPECT_LE(aNames[i - 1].CompareNoCase(aNames[i]), 0) << "sorted";

    // The sub-region names in their list order.
    view->GetAllowIndexNames(view->Sub(1), aNames, false);
    // The divider is looked up again, since this list has its own length and order and the earlier
    // position does not apply to it.
    for (INT_PTR i = 0; i < aNames.GetSize(); ++i)
        if (aNames[i] == L"Seperator")
            iSep = i;
    std::vector<CString> aSub;
    for (INT_PTR i = iSep + 1; i < aNames.GetSize(); ++i)
        aSub.push_back(aNames[i]);
    // A name that is missing gives aSub.size(), which is why the position of MACD is checked
    // against the size before it is used. MACD must be in this list although Sub(1) shows it,
    // unlike MA in the list above.
    auto at = [&](const CString& s) { return int(std::find(aSub.begin(), aSub.end(), s) - aSub.begin()); };
    const int iMacd = at(L"MACD");
    ASSERT_LT(iMacd, int(aSub.size()));

    // Stepping works on the picked sub region: false goes to the next name in list order, true to
    // the previous one. If MACD were at position 3, the first step would show aSub[4] and the step
    // back MACD again. Reading the next name relies on MACD not being the last.
    view->SetPickSubRegion(1);
    view->StepSubRegionIndex(false);
    EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:" + std::string(CW2A(aSub[size_t(iMacd + 1)], CP_UTF8)));
    view->StepSubRegionIndex(true);
    EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:MACD");
    if (iMacd > 0) {
        view->StepSubRegionIndex(true);
        EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:" + std::string(CW2A(aSub[size_t(iMacd - 1)], CP_UTF8)));
    }

    // At the ends of the list nothing changes.
    view->ReplaceRegionIndex(aSub.back(), view->Sub(1));
    // The layout is taken after the end name is shown, so the check needs no knowledge of which
    // name that is. A step past the end must not wrap around to the other end.
    const std::string sLast = view->Layout();
    view->StepSubRegionIndex(false);
    EXPECT_EQ(view->Layout(), sLast);
    view->ReplaceRegionIndex(aSub.front(), view->Sub(1));
    const std::string sFirst = view->Layout();
    view->StepSubRegionIndex(true);
    EXPECT_EQ(view->Layout(), sFirst);
}

TEST_F(KLineIndex, SnapshotPerKindOfMerchandiseAndCycle)
{
    // Formula type 4 marks the cloud kind. It is registered first so that AllocContent can find it
    // by name further down.
    AddUserFormula(L"云趋势", L"Z:CLOSE;", EFFAllPeriods | EFFSubChart, 4);
    MakeDefault();
    view->SetColorKLine(GetFomular(L"KMA"), false);
    // A cloud indicator's set (its curves come from the service, none here).
    auto* pCloud = new T_IndexParam;
    wcscpy(pCloud->strIndexName, L"云趋势");
    pCloud->pRegion = view->Sub(1);
    pCloud->pContent = CFormulaLib::instance()->AllocContent(pCloud->id, L"云趋势");
    // The set must have its formula content; otherwise its absence from the snapshot could come
    // from the missing content rather than from its type.
    ASSERT_NE(pCloud->pContent, nullptr);
    pData->AddIndexParam(view.get(), pCloud);

    T_IndexSnapshootList List = view->TakeIndexSnapshot();
    EXPECT_EQ(List.iTimeInterval, int(ENTIDay));
    EXPECT_EQ(List.iMerchType, int(ERTStockCn));
    std::vector<std::string> aItems;
    // Each item is flattened to region, name and type, so one comparison covers content and order.
    // The colour K-line carries type 1, the ordinary indicators type 0.
    for (const T_IndexSnapshootItem& it : List.aItems)
        aItems.push_back(std::string(it.bMain ? "main " : "sub ") + std::string(CW2A(it.StrFormular, CP_UTF8)) + " " +
                         std::to_string(it.iFormularType));
    // The colour K-line first, then the sets in order; the cloud indicator is not kept.
    EXPECT_EQ(aItems, (std::vector<std::string>{"main KMA 1", "main MA 0", "sub VOL 0", "sub MACD 0"}));

    // Stored for stocks on day bars; a week chart and an index chart have their own.
    CIndexSnapshoot& Store = view->GetIndexSnapshoot();
    Store.SetEnabled(true);
    Store.SetItem(List);
    // A list is filed under kind of merchandise plus cycle. Storing this one must not overwrite
    // the day list: the day list is still applied below, after both have been stored.
    T_IndexSnapshootList Week;
    Week.iMerchType = ERTStockCn;
    Week.iTimeInterval = ENTIWeek;
    Week.aItems.push_back({false, L"KDJ", 0, 0});
    // For an item with the expert trade's name the third value is the trade type. Type 2 must
    // arrive in aExpertTypes, while 7 is dropped without stopping the rest of the list.
    Week.aItems.push_back({true, CExpertTrade::Name(), 2, 0});
    Week.aItems.push_back({true, CExpertTrade::Name(), 7, 0});  // no such trade type: ignored
    Store.SetItem(Week);

    // A bare chart on day bars gets the day list back.
    view->RemoveRegionIndexes(view->m_pRegionMain, true, true);
    view->DelSubRegionByName(L"MACD", false);
    view->DelSubRegionByName(L"VOL", false);
    // No sub region is left, so applying the list has to make both of them itself, in the order of
    // the items.
    ASSERT_EQ(view->Layout(), "main:");
    view->ApplyIndexSnapshot();
    EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:MACD");
    ASSERT_NE(view->GetClrFomular(), nullptr);
    EXPECT_EQ(view->GetClrFomular()->name, L"KMA");

    // Names already shown are not added again; the week list adds KDJ and the expert trade.
    view->ApplyIndexSnapshot();
    // Applying twice gives the same chart, so a caller need not know whether the list was applied
    // before.
    EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:MACD");
    pData->m_eTimeIntervalFull = ENTIWeek;
    view->ApplyIndexSnapshot();
    EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:MACD|3:KDJ");
    EXPECT_EQ(view->aExpertTypes, std::vector<int>{2});

    // A disabled store applies nothing.
    Store.SetEnabled(false);
    // KDJ is taken away first so that the week list would have something to bring back; otherwise
    // an unchanged chart would prove nothing about the disabled store.
    view->DelSubRegionByName(L"KDJ", false);
    view->ApplyIndexSnapshot();
    EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:MACD");
}

// A cycle change brings back the snapshot's indicators of the new cycle, but not while a
// strategy formula decides what the chart shows.
TEST_F(KLineIndex, ACycleChangeAppliesTheSnapshotUnlessAStrategyFormulaIsActive)
{
    MakeDefault();
    T_IndexSnapshootList Week;
    Week.iMerchType = ERTStockCn;
    Week.iTimeInterval = ENTIWeek;
    Week.aItems.push_back({false, L"KDJ", 0, 0});
    view->GetIndexSnapshoot().SetEnabled(true);
    view->GetIndexSnapshoot().SetItem(Week);
    CFormularContent Strategy;
    Strategy.m_eFormularType = 4;  // a strategy formula of the cloud service
    CComposeStrategyBar& Bar = view->GetStrategyBar();
    Bar.m_pMerch = pMerch;
    Bar.m_pFormula = &Strategy;
    // The precondition of the whole test: with a merchandise and a formula set the banner counts
    // as active. Without this check a snapshot held back for another reason could pass as the
    // rule.
    ASSERT_TRUE(Bar.IsFormulaActive());
    view->KLineCycleChange(CIoViewKLine::kCmdCycleFirst + int(ENTIWeek));
    EXPECT_EQ(pData->m_eTimeIntervalFull, ENTIWeek);
    EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:MACD") << "the strategy's chart";
    // Besides ending the strategy, this drops the pointer to the local Strategy object before that
    // object goes out of scope; the view belongs to the fixture and lives longer.
    Bar.m_pFormula = nullptr;
    // The chart already stands on weeks, so it goes back to days first; the week command after it
    // is then a real change of cycle and has reason to apply the list.
    view->KLineCycleChange(CIoViewKLine::kCmdCycleFirst + int(ENTIDay));
    view->KLineCycleChange(CIoViewKLine::kCmdCycleFirst + int(ENTIWeek));
    EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:MACD|3:KDJ");
}

// A change of the rights adjustment keeps the chart's indicators: one the user removed does not
// come back from the snapshot.
TEST_F(KLineIndex, ARightsChangeDoesNotBringBackRemovedSnapshotIndicators)
{
    MakeDefault();
    T_IndexSnapshootList Day;
    Day.iMerchType = ERTStockCn;
    Day.iTimeInterval = ENTIDay;
    Day.aItems.push_back({false, L"KDJ", 0, 0});
    view->GetIndexSnapshoot().SetEnabled(true);
    view->GetIndexSnapshoot().SetItem(Day);
    // Storing a list does not touch the chart. KDJ is now in the list for exactly this merchandise
    // kind and cycle but not on the chart, the same state as after a removal by the user.
    ASSERT_EQ(view->Layout(), "main:MA|1:VOL|2:MACD");
    view->SetWeightType(EWTAft);
    EXPECT_EQ(view->GetWeightType(), EWTAft);
    EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:MACD");
    // The way back is checked as well, since it is a change of the adjustment too.
    view->SetWeightType(EWTNone);
    EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:MACD");
}

// A rotation to the hourly or long-term period switches the cycle; without the strategy's
// formula no indicators of its own replace those it cleared, so the chart keeps its own.
TEST_F(KLineIndex, ARotationWithoutTheStrategyFormulaKeepsTheChartsIndicators)
{
    MakeDefault();
    view->m_bXmlApplied = true;
    const struct {
        int iPeriod;
        E_NodeTimeInterval eCycle;
        int iSel;
    } cases[] = {{1, ENTIMinute60, 1}, {0, ENTIDay, 0}};
    // Both cases run on one page: the first leaves the day cycle for 60 minutes, the second
    // returns to days, so each one is a real change.
    for (const auto& c : cases) {
        view->RotateStragegy(c.iPeriod, CString());
        EXPECT_EQ(pData->m_eTimeIntervalFull, c.eCycle) << c.iPeriod;
        EXPECT_EQ(view->GetStrategyBar().m_iPeriodSel, c.iSel) << c.iPeriod;
        EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:MACD") << c.iPeriod;
        EXPECT_EQ(view->GetWeightType(), E_WeightType(0));
    }
}

// With the strategy's formula in the library its indicators replace the chart's: the chart is
// cleared for them (this strategy brings none).
TEST_F(KLineIndex, ARotationWithTheStrategyFormulaClearsTheChartForIt)
{
    // The formula in the library is the only difference from the test before. It must be there
    // when RotateStragegy looks for it.
    ASSERT_NE(AddUserFormula(L"轮动决策", L"X:CLOSE;", EFFAllPeriods | EFFMainChart, 4), nullptr);
    MakeDefault();
    view->m_bXmlApplied = true;
    view->RotateStragegy(1, CString());
    EXPECT_EQ(pData->m_eTimeIntervalFull, ENTIMinute60);
    // The sub regions are gone altogether, not left empty, or the text would go on with "|1:".
    EXPECT_EQ(view->Layout(), "main:");
    EXPECT_TRUE(view->GetStrategyBar().IsFormulaActive());
}

// The cycle commands set the strategy banner's period: 60 minutes hourly, days long-term, the
// other commands up to 32804 neither; the one-minute command leaves it, 32804 changes no cycle.
TEST_F(KLineIndex, TheCycleCommandsSetTheStrategyBannersPeriod)
{
    // An ASSERT that fails inside Make would return only from Make; this wrapper ends the test as
    // well, before the view is used.
    ASSERT_NO_FATAL_FAILURE(Make());
    CComposeStrategyBar& Bar = view->GetStrategyBar();
    const struct {
        UINT nCmd;
        int iPeriod;
        int iCycle;
    } cases[] = {{32795, 1, ENTIMinute60}, {32790, 1, ENTIMinute}, {32791, 0, ENTIDay}, {32798, 2, ENTIWeek},
                 {32791, 0, ENTIDay},      {32804, 2, ENTIDay},     {32795, 1, ENTIMinute60}, {32805, 1, ENTIMinute60}};
    // The commands run on one view, and each row builds on the one before. The second 32791 puts
    // the period to 0 so that 32804 visibly moves it to 2 while the cycle stays on days. The last
    // row, 32805, lies past the range and must leave period 1 and the 60 minutes as they are.
    for (const auto& c : cases) {
        view->KLineCycleChange(c.nCmd);
        EXPECT_EQ(Bar.m_iPeriodSel, c.iPeriod) << c.nCmd;
        EXPECT_EQ(pData->m_eTimeIntervalFull, E_NodeTimeInterval(c.iCycle)) << c.nCmd;
    }
}

TEST_F(KLineIndex, AMerchandiseChangeDropsUnsuitableIndicatorsAndReappliesTheSnapshot)
{
    AddUserFormula(L"STKONLY", L"Y:MA(CLOSE,5);", EFFAllPeriods | EFFSubChart, EFTNormal, 2);
    MakeDefault();
    ASSERT_NE(view->AddIndex(view->Sub(1), L"STKONLY", 0, false), nullptr);
    T_IndexSnapshootList Index;
    Index.iMerchType = ERTExp;
    Index.iTimeInterval = ENTIDay;
    Index.aItems.push_back({false, L"RSI", 0, 0});
    view->GetIndexSnapshoot().SetEnabled(true);
    view->GetIndexSnapshoot().SetItem(Index);

    // The old merchandise is kept because RefreshIndexesForMerch is given the previous one and
    // compares it with the one on show; ShowBars therefore has to come first.
    CMerch* pStock = pMerch;
    CMerch* pIndex = center.Add(0, 0, L"000001", L"测试指数", ERTExp);
    view->ShowBars(pIndex, aBars);
    view->RefreshIndexesForMerch(pStock);
    // Two effects in one text: STKONLY has left MACD's region, and RSI comes from the list stored
    // for ERTExp on day bars in a new region.
    EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:MACD|3:RSI");
    EXPECT_EQ(view->iStrategyClears, 1) << "another kind of merchandise";

    // While the saved regions of the view's element wait, nothing is touched.
    view->m_aRegionXml.push_back(IChartRegionData::_Region_XML());
    // With RSI gone, a refresh that did run would bring it back from the snapshot, so the
    // unchanged layout shows that it stopped early.
    view->DelSubRegionByName(L"RSI", false);
    view->RefreshIndexesForMerch(pStock);
    EXPECT_EQ(view->Layout(), "main:MA|1:VOL|2:MACD");
}

TEST_F(KLineIndex, AnIndicatorGroupFillsTheRegionsThatExist)
{
    // The group file read from the current folder, as at start-up.
    namespace fs = std::filesystem;
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's files.
    const fs::path home = fs::temp_directory_path() / ("kline-groups-" + std::to_string(::GetCurrentProcessId()));
    fs::create_directories(home / "config");
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before it is loaded.
    std::ofstream(home / "config" / "IndexGroup.xml", std::ios::binary | std::ios::trunc)
        << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\">\n"
           "<GroupIndexs Indexname=\"测试组\"><Index name=\"BOLL\" region=\"0\" regionMainIndex=\"1\"/>"
           "<Index name=\"WR\" region=\"5\" regionMainIndex=\"1\"/><Index name=\"KDJ\" region=\"1\" regionMainIndex=\"1\"/>"
           "<Index name=\"RSI\" region=\"2\" regionMainIndex=\"1\"/></GroupIndexs>\n"
           "<GroupIndexs Indexname=\"特色组\"><Index name=\"Stelmar指标\" region=\"0\" regionMainIndex=\"1\"/></GroupIndexs>\n"
           "</XMLDATA>\n";
    // The current folder belongs to the whole process. It is put back before the folder is
    // deleted, as Windows does not delete a folder in use as the current one, and before the
    // ASSERT, so that a failed load leaves neither a wrong folder nor files behind.
    const fs::path old = fs::current_path();
    fs::current_path(home);
    const bool bLoaded = CConfigManager::Instance()->LoadIndexGroup();
    fs::current_path(old);
    fs::remove_all(home);
    ASSERT_TRUE(bLoaded);

    struct Case {
        const char* name;
        const wchar_t* group;
        // Number of sub regions made before the group is applied; aSub in the loop holds two
        // names, so it may be 0 to 2.
        int iSubs;
        const char* layout;
        bool bStelmar;
    };
    const Case cases[] = {
        // Three items for two sub regions: the one for a sixth sub region is skipped, never made.
        {"two sub regions", L"测试组", 2, "main:BOLL|1:KDJ|2:MACD", false},
        {"no sub region: nothing applied", L"测试组", 0, "main:MA", false},
        {"the special indicator by its name", L"特色组", 1, "main:|1:VOL", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        ASSERT_NE(view->AddIndex(view->m_pRegionMain, L"MA", 1, false), nullptr);
        const wchar_t* aSub[] = {L"VOL", L"MACD"};
        for (int i = 0; i < c.iSubs; ++i) {
            ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
            ASSERT_NE(view->AddIndex(view->Sub(i), aSub[i], 1, false), nullptr);
        }
        view->AddIndexGroup(c.group);
        EXPECT_EQ(view->Layout(), c.layout);
        EXPECT_EQ(view->GetShowSaneIndexFlag(), c.bStelmar);
        // When nothing is applied, the group's name is not remembered as selected either.
        EXPECT_EQ(view->GetSelectIndexGroupName(), c.iSubs ? CString(c.group) : CString());
        // One change in every case, including the one without sub regions where the layout stays
        // the same.
        EXPECT_EQ(view->iMerchChanges, 1) << "the merchandise is shown again";
        TearDown();
    }
}

// ---- the update after a push ------------------------------------------------------------------

struct T_LineState {
    // Values are copied, so a later computation cannot alter a captured state. The curve pointer
    // is kept only to tell whether the same curve object is still in use; it is compared, never
    // followed.
    std::vector<CNodeData> full, shown;
    CString postfix;
    CChartCurve* pCurve;
};

// Lines are filed under the indicator's name. Two sets of the same name would put their lines into
// one list, one after the other.
std::map<std::string, std::vector<T_LineState>> Capture(T_MerchNodeUserData* pData)
{
    std::map<std::string, std::vector<T_LineState>> m;
    for (int i = 0; i < pData->GetIndexParamNum(); ++i) {
        T_IndexParam* p = pData->GetIndexParam(i);
        auto& v = m[std::string(CW2A(p->strIndexName, CP_UTF8))];
        for (INT_PTR l = 0; l < p->aIndexLines.GetSize(); ++l) {
            CIndexNodeList* pLine = p->aIndexLines[l];
            T_LineState s;
            for (INT_PTR k = 0; k < pLine->m_aNodesFull.GetSize(); ++k)
                s.full.push_back(pLine->m_aNodesFull[k]);
            s.shown = pLine->m_pNodesShow->GetArray();
            s.postfix = pLine->m_pNodesShow->GetNamePostfix();
            s.pCurve = pLine->m_pCurve;
            v.push_back(s);
        }
    }
    return m;
}

bool SameBits(const CNodeData& a, const CNodeData& b)
{
    auto f = [](float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return a.m_iID == b.m_iID && f(a.m_fOpen, b.m_fOpen) && f(a.m_fClose, b.m_fClose) && f(a.m_fHigh, b.m_fHigh) &&
           f(a.m_fLow, b.m_fLow) && f(a.m_fValue2, b.m_fValue2) && f(a.m_fValue3, b.m_fValue3) &&
           f(a.m_fVolume, b.m_fVolume) && a.m_dwFlag == b.m_dwFlag && a.m_iRiseFall == b.m_iRiseFall;
}

// Sizes are checked before elements are read. Equal map sizes plus b.at(name) for each name of a,
// which throws when missing, mean equal sets of names. The curve pointers are left out: the
// comparison is about values, not about which object holds them.
void ExpectSameLines(const std::map<std::string, std::vector<T_LineState>>& a,
                     const std::map<std::string, std::vector<T_LineState>>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, lines] : a) {
        SCOPED_TRACE(name);
        const auto& other = b.at(name);
        ASSERT_EQ(lines.size(), other.size());
        for (size_t l = 0; l < lines.size(); ++l) {
            ASSERT_EQ(lines[l].full.size(), other[l].full.size()) << "line " << l;
            ASSERT_EQ(lines[l].shown.size(), other[l].shown.size()) << "line " << l;
            // ASSERT rather than EXPECT, so that the first differing bar ends the comparison
            // instead of reporting thousands.
            for (size_t k = 0; k < lines[l].full.size(); ++k)
                ASSERT_TRUE(SameBits(lines[l].full[k], other[l].full[k])) << "line " << l << " bar " << k;
            for (size_t k = 0; k < lines[l].shown.size(); ++k)
                ASSERT_TRUE(SameBits(lines[l].shown[k], other[l].shown[k])) << "line " << l << " shown " << k;
            EXPECT_EQ(lines[l].postfix, other[l].postfix) << "line " << l;
        }
    }
}

TEST_F(KLineIndex, APushOfTheNewestBarComputesOnlyTheNewestBarsAndEqualsAWholeComputation)
{
    // The series is far longer than the window: at the start bars 2850 to 2999 are shown.
    constexpr int kBars = 3000, kShow = 150;
    Make(kBars);
    T_MerchNodeUserData* p = view->ShowBars(pMerch, aBars, kShow);
    ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
    ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
    ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
    // Five indicators of the page, and OBV whose running sum reaches back to the first bar.
    view->AddIndex(view->m_pRegionMain, L"MA", 1, false);
    view->AddIndex(view->Sub(0), L"VOL", 1, false);
    view->AddIndex(view->Sub(1), L"MACD", 1, false);
    view->AddIndex(view->Sub(2), L"KDJ", 1, false);
    view->AddIndex(view->Sub(2), L"RSI", 0, false);
    // Left out of the check for kept curves below, because its newest value depends on all earlier
    // bars; its values are still compared with the whole computation.
    view->AddIndex(view->Sub(1), L"OBV", 0, false);
    view->SetColorKLine(GetFomular(L"KMA"), false);
    // The second argument tells what changed: 3 computes everything, 1 means the newest bar
    // changed, 2 that a bar was appended. The last two give the first shown bar and the number
    // shown.
    view->UpdateMainIndexes(p, 3, kBars - kShow, kShow);
    // Six sets, although seven formulas are in use: the colour K-line is not kept among the
    // record's sets.
    ASSERT_EQ(p->GetIndexParamNum(), 6);
    auto before = Capture(p);

    struct Push {
        const char* name;
        int iChange;
        bool bAppend;
    };
    // The order matters: the third push changes the bar that the second one appended, so the short
    // path also has to continue from its own earlier results.
    const Push pushes[] = {{"the newest bar changed", 1, false}, {"a bar appended", 2, true}, {"changed again", 1, false}};
    for (const Push& push : pushes) {
        SCOPED_TRACE(push.name);
        CKLine k = p->m_aKLinesFull[p->m_aKLinesFull.GetSize() - 1];
        if (push.bAppend) {
            // 86400 seconds put the new bar one day later, giving it a time of its own.
            k.m_TimeCurrent = CGmtTime(k.m_TimeCurrent.GetTime() + 86400);
            k.m_fPriceOpen = k.m_fPriceClose;
            p->m_aKLinesFull.Add(k);
        } else {
            // A close of 10.00 becomes 10.31. The high is raised along with it when needed, so the
            // bar stays valid with its high not below its close.
            k.m_fPriceClose *= 1.031f;
            k.m_fPriceHigh = std::max(k.m_fPriceHigh, k.m_fPriceClose);
            k.m_fVolume *= 1.7f;
            p->m_aKLinesFull.SetAt(p->m_aKLinesFull.GetSize() - 1, k);
        }
        // Taken after the push: 3000, then 3001 twice. The window start n - kShow is 2850, then
        // 2851, so an appended bar also moves the window.
        const int n = int(p->m_aKLinesFull.GetSize());
        p->UpdateShowData(n - kShow, kShow);
        // Captured after the bars and the window changed but before the indicators are computed,
        // so a difference in the curve pointers can only come from the update itself.
        const auto prior = Capture(p);
        view->UpdateMainIndexes(p, push.iChange, n - kShow, kShow);
        const auto tail = Capture(p);
        ASSERT_NE(view->GetClrKLineOut(), nullptr);
        const T_IndexOutArray& clrTail = *view->GetClrKLineOut();
        // A copy, since the whole computation below may write the output anew; a reference would
        // compare the result with itself.
        std::vector<float> aClrTail(clrTail.index[0].pPoint, clrTail.index[0].pPoint + clrTail.index[0].iPointNum);

        // The finite-memory indicators kept their curves: only their newest values changed.
        for (const char* pszKept : {"MA", "VOL", "MACD", "KDJ", "RSI"})
            for (size_t l = 0; l < tail.at(pszKept).size(); ++l)
                EXPECT_EQ(tail.at(pszKept)[l].pCurve, prior.at(pszKept)[l].pCurve) << pszKept;

        // The same bars and window again with 3, the whole computation, which gives the reference
        // for the short one.
        view->UpdateMainIndexes(p, 3, n - kShow, kShow);
        ExpectSameLines(tail, Capture(p));
        const T_IndexOutArray& clrFull = *view->GetClrKLineOut();
        // Both lengths are checked first, because memcmp reads n floats from each side.
        ASSERT_EQ(clrFull.index[0].iPointNum, n);
        ASSERT_EQ(int(aClrTail.size()), n);
        EXPECT_EQ(std::memcmp(aClrTail.data(), clrFull.index[0].pPoint, sizeof(float) * size_t(n)), 0);
    }
    // The pushes moved the values: the comparison is not between unchanged copies.
    EXPECT_NE(Capture(p).at("MA")[0].postfix, before.at("MA")[0].postfix);
}

TEST_F(KLineIndex, ATailThatDisagreesWithTheWholeSeriesIsRefused)
{
    Make(3000);
    T_MerchNodeUserData* p = view->ShowBars(pMerch, aBars, 150);
    ASSERT_EQ(view->AddSubRegion(0, 0, 0, 0), 1);
    T_IndexParam* pObv = view->AddIndex(view->Sub(0), L"OBV", 1, false);
    T_IndexParam* pMacd = view->AddIndex(view->Sub(0), L"MACD", 0, false);
    ASSERT_TRUE(pObv && pMacd);
    const int n = int(p->m_aKLinesFull.GetSize());
    // The arguments after the set are the first changed bar, the first shown bar and the number of
    // bars: 2999, 2850 and 3000. False tells the caller that the tail cannot be used and a whole
    // computation is needed.
    EXPECT_FALSE(UpdateIndexCurvesTail(p, pObv, n - 1, n - 150, n)) << "a running sum from the first bar";
    // MACD rests on averages in which old bars fade out, so a tail begun far enough back agrees
    // with the whole series.
    EXPECT_TRUE(UpdateIndexCurvesTail(p, pMacd, n - 1, n - 150, n));
    // A short series takes the tail path computed from its first bar: the newest values then
    // equal a whole computation's, a running sum's too.
    view->ShowBars(pMerch, std::vector<CKLine>(aBars.begin(), aBars.begin() + 900));
    // A whole computation over the 900 bars first, since the tail only renews the newest values
    // and needs matching older ones. The pointers p, pObv and pMacd are used on, which relies on
    // ShowBars keeping the record and its sets for the same merchandise.
    view->UpdateMainIndexes(p, 3, 0, 900);
    CKLine k = p->m_aKLinesFull[899];
    k.m_fPriceClose *= 1.031f;
    k.m_fPriceHigh = std::max(k.m_fPriceHigh, k.m_fPriceClose);
    k.m_fVolume *= 1.7f;
    p->m_aKLinesFull.SetAt(899, k);
    EXPECT_TRUE(UpdateIndexCurvesTail(p, pMacd, 899, 0, 900));
    // The same running sum that was refused on 3000 bars is accepted here: with the computation
    // starting at bar 0 nothing of the sum is missing.
    EXPECT_TRUE(UpdateIndexCurvesTail(p, pObv, 899, 0, 900));
    const auto tail = Capture(p);
    view->UpdateMainIndexes(p, 3, 0, 900);
    ExpectSameLines(tail, Capture(p));
}

}  // namespace
