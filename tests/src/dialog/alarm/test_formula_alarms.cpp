// Formula alarm records and their dates, formula alarms of user blocks at bar closes, and
// drawn alarm lines and channels crossed at their period's bar time.
#include "dialog/alarm/AlarmCenter.h"
#include "dialog/alarm/AlarmFormularCdts.h"
#include "dialog/alarm/DrawAlarmManager.h"

#include "centerhub/BlockManager.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Makes a condition formula that is true on bars closing above their open unless another text is
// given. The caller keeps the object, while a record that toggles it in stores a clone.
std::unique_ptr<CFormularContent> MakeFormula(const wchar_t* pszName, const wchar_t* pszText = L"X:C>O;", int nParams = 0)
{
    auto p = std::make_unique<CFormularContent>();
    p->InitNew();
    p->name = pszName;
    p->descripion = CString(pszName) + L"说明";
    p->formular = pszText;
    p->m_eFormularType = EFTCdtChose;
    p->numPara = nParams;
    for (int i = 0; i < nParams; ++i) {
        p->namePara[i].Format(L"N%d", i + 1);
        p->min[i] = 1;
        p->max[i] = 100;
        // Two arrays hold the same start value. The file test further down changes defaultValTemp
        // and expects that one to be saved.
        p->defaultVal[i] = p->defaultValTemp[i] = float(10 + i);
    }
    return p;
}

// A record keeps its formulas sorted by name without regard to case, and owns them. With "MA" and
// "kdj" the joined names are kdj&MA, where a sort by character code would put the capital M first.
TEST(AlarmFormularCdts, CopiesOwnTheirFormulasAndTogglesIgnoreCase)
{
    auto ma = MakeFormula(L"MA"), kdj = MakeFormula(L"kdj"), lowerMa = MakeFormula(L"ma");
    T_AlarmFormularCdts Src;
    EXPECT_EQ(Src.m_iPeriod, 2);
    EXPECT_EQ(Src.m_iEnable, 0);
    // Toggling a formula whose name is not in the record adds it, toggling it again removes it.
    Src.ToggleFormula(ma.get());
    Src.ToggleFormula(kdj.get());
    Src.m_iEnable = 1;
    Src.m_iFlag = 7;
    {
        // The inner scope destroys the copy. If it shared formulas with the source, the checks
        // after the scope would read freed objects.
        T_AlarmFormularCdts Copy(Src);
        ASSERT_EQ(Copy.m_aFormulas.size(), 2u);
        EXPECT_EQ(Copy.m_iFlag, 7);
        for (CFormularContent* p : Copy.m_aFormulas) {
            // The set compares names, so the copy's pointer finds the source's formula although
            // the two addresses differ.
            EXPECT_EQ(Src.m_aFormulas.count(p), 1u);  // equal by name...
            EXPECT_NE(*Src.m_aFormulas.find(p), p);    // ...but an object of its own
        }
    }
    // The copy is gone; the source's formulas are whole.
    EXPECT_EQ(Src.GetFormulaNames(L"&"), CString(L"kdj&MA"));
    EXPECT_TRUE(Src.HasFormula(lowerMa.get()));
    Src.ToggleFormula(lowerMa.get());  // "ma" removes "MA"
    EXPECT_EQ(Src.GetFormulaNames(L"&"), CString(L"kdj"));
    // The name is added again, this time from the lower case formula, so the record now holds "ma"
    // and no longer "MA".
    Src.ToggleFormula(lowerMa.get());
    ASSERT_NE(Src.FindFormulaByName(ma.get()), nullptr);
    EXPECT_EQ(Src.FindFormulaByName(ma.get())->name, CString(L"ma"));  // the argument's clone
    EXPECT_NE(Src.FindFormulaByName(ma.get()), lowerMa.get());
    // A null formula changes nothing, and asking for one gives null or false.
    Src.ToggleFormula(nullptr);
    EXPECT_EQ(Src.FindFormulaByName(nullptr), nullptr);
    EXPECT_FALSE(Src.HasFormula(nullptr));

    T_AlarmFormularCdts Names;
    auto macd = MakeFormula(L"MACD"), kdj2 = MakeFormula(L"KDJ");
    Names.ToggleFormula(macd.get());
    Names.ToggleFormula(kdj2.get());
    // MACD was added first but comes second, since the names are sorted and not kept in the order
    // of adding.
    EXPECT_EQ(Names.GetFormulaNames(L"&"), CString(L"KDJ&MACD"));
    EXPECT_EQ(Names.GetFirstFormula()->name, CString(L"KDJ"));
    // Names held KDJ and MACD. After the assignment neither is left, and its first formula is a
    // different object from the one in Src.
    Names = Src;  // assignment replaces, no formula shared
    EXPECT_EQ(Names.GetFormulaNames(L"&"), CString(L"kdj&ma"));
    EXPECT_NE(Names.GetFirstFormula(), Src.GetFirstFormula());
    // An empty record gives an empty text and a null first formula, so callers have to test for
    // null.
    EXPECT_EQ(T_AlarmFormularCdts().GetFormulaNames(L"&"), CString());
    EXPECT_EQ(T_AlarmFormularCdts().GetFirstFormula(), nullptr);
}

TEST(YmdHmsToTime, MarketLocalTimesWithNormalisedFields)
{
    // Dates are written as yyyymmdd and times as hhmmss, so 93000 is 09:30:00. The market is eight
    // hours ahead of UTC, and midnight on 29 February is 16:00 UTC the day before.
    struct Case {
        int32_t iDate, iTime;
        int64_t tExpected;
    } aCases[] = {
        {20240229, 93000, 1709170200},   // a leap day, half past nine
        {20240300, 0, 1709136000},       // day 0: the last day of February, midnight
        {20241301, 0, 1735660800},       // month 13: January of the next year
        {20261217, 144005, 1797489605},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(YmdHmsToTime(c.iDate, c.iTime), c.tExpected) << c.iDate << " " << c.iTime;
}

// A user block manager of our own for the centre.
class CTestBlocks : public CBlockManager {
public:
    // The result refers to the entry in the manager's list, not to the local block that was filled
    // here.
    T_Block& Add(const wchar_t* pszName, std::initializer_list<CMerch*> aMerchs)
    {
        T_Block b;
        b.m_StrName = pszName;
        for (CMerch* p : aMerchs)
            b.m_aMerchs.Add(p);
        m_aBlocks.Add(b);
        return m_aBlocks[m_aBlocks.GetSize() - 1];
    }
};

// One call of OnMerchAlarm, with the text as shown to the user and the period of the alarm that
// fired.
struct Fired {
    CMerch* pMerch;
    std::wstring text;
    int iCycle;
};

// Notes merchandise alarms and ignores the other notices, so the size of the log is the number of
// alarms fired so far in a test.
class CFiredLog : public CAlarmNotify {
public:
    void OnAlarmChanged(void*, int, int) override {}
    void OnMerchAlarm(CMerch* pMerch, const CString& StrText, int, int iCycle) override
    {
        a.push_back({pMerch, StrText.GetString(), iCycle});
    }
    void OnArbitrageAlarm(CArbitrage*, const CString&) override {}
    void OnAlarmsReloaded() override {}
    std::vector<Fired> a;
};

// The first two stocks are in the block 自选股 and the third is in no block, which lets the tests
// show that an alarm stays within its block.
class FormulaAlarmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CBreed* breed = merchs.AddBreed(0, L"沪深");
        CMarketInfo info;
        info.m_iMarketId = 0;
        CMarket* market = merchs.AddMarket(*breed, info);
        for (const wchar_t* code : {L"600000", L"600001", L"600002"}) {
            CMerchInfo mi;
            mi.m_iMarketId = 0;
            mi.m_StrMerchCode = code;
            stocks.push_back(merchs.AddMerch(*market, mi));
        }
        blocks.Add(L"自选股", {stocks[0], stocks[1]});
        centre.SetBlockManager(&blocks);
        centre.AddNotify(&log);
        // Switches alarms on as a whole. A later test sets 0 and expects silence.
        centre.SetAlarmFlag(1);
        // The store of drawn lines is a single shared object, so it is emptied before and after a
        // test.
        CDrawAlarmManager::Instance()->Clear();
    }
    void TearDown() override
    {
        // The log is declared after the centre and is destroyed before it, so the centre has to
        // let go of it here.
        centre.DelNotify(&log);
        CDrawAlarmManager::Instance()->Clear();
    }

    // Bars 5 minutes apart from 09:35; a bar closing above its open is up.
    static CKLineArray Bars(std::initializer_list<bool> aUp)
    {
        CKLineArray a;
        int64_t t = 1797471300;  // 2026-12-17 09:35 local
        for (bool bUp : aUp) {
            CKLine k;
            k.m_TimeCurrent = CGmtTime(t);
            k.m_fPriceOpen = 10;
            // The open is 10, so an up bar at 10.5 meets C>O and C>10.2 and a down bar at 9.5
            // meets neither. No bar meets C>100.
            k.m_fPriceClose = bUp ? 10.5f : 9.5f;
            k.m_fPriceHigh = 10.6f;
            k.m_fPriceLow = 9.4f;
            k.m_fVolume = 100;
            a.Add(k);
            t += 300;
        }
        return a;
    }

    CMerchManager merchs;
    std::vector<CMerch*> stocks;
    CTestBlocks blocks;
    CAlarmCenterNew centre;
    CFiredLog log;
};

// Feeds growing bar lists to one alarm. The last bar is taken as unfinished, so what counts is the
// bar before it, and the first look at a stock just marks where it stands.
TEST_F(FormulaAlarmTest, FiresOnceAtEachBarCloseWhereEveryFormulaHolds)
{
    auto up = MakeFormula(L"UP", L"X:C>O;");
    T_AlarmFormularCdts Cdts;
    Cdts.m_iEnable = 1;
    Cdts.m_iPeriod = EAP5Min;
    Cdts.ToggleFormula(up.get());
    centre.AddFormularAlarms(L"自选股", Cdts);

    // The counts add up over the steps. With {up, up, down} the second bar has closed up and fires
    // the first alarm; with one more bar the down bar has closed, and the count stays 1.
    struct Step {
        const char* what;
        CKLineArray bars;  // the last one still forming
        CMerch* pMerch;
        int iPeriod;
        size_t nFired;
    } aSteps[] = {
        {"first look only marks", Bars({true, true}), stocks[0], EAP5Min, 0},
        {"same bars again", Bars({true, true}), stocks[0], EAP5Min, 0},
        {"an up bar closed", Bars({true, true, false}), stocks[0], EAP5Min, 1},
        {"same closed bar, later tick", Bars({true, true, false}), stocks[0], EAP5Min, 1},
        {"a down bar closed", Bars({true, true, false, true}), stocks[0], EAP5Min, 1},
        {"another period", Bars({true, true, false, true, true, true}), stocks[0], EAP15Min, 1},
        {"outside the block", Bars({true, true}), stocks[2], EAP5Min, 1},
        {"outside the block, closed", Bars({true, true, true}), stocks[2], EAP5Min, 1},
        {"second member first look", Bars({true, true}), stocks[1], EAP5Min, 1},
        {"second member up bar", Bars({true, true, true}), stocks[1], EAP5Min, 2},
    };
    for (Step& s : aSteps) {
        // The mark is kept for each stock. The second member of the block therefore has a first
        // look of its own before it can fire.
        centre.CheckFormularBars(s.pMerch, s.iPeriod, s.bars, true);
        EXPECT_EQ(log.a.size(), s.nFired) << s.what;
    }
    // Stops the test here if the number is wrong, as the lines below index the log.
    ASSERT_EQ(log.a.size(), 2u);
    EXPECT_EQ(log.a[0].pMerch, stocks[0]);
    EXPECT_EQ(log.a[0].iCycle, EAP5Min);
    EXPECT_EQ(log.a[0].text, L"自选股: UP (5分钟)");
    EXPECT_EQ(log.a[1].pMerch, stocks[1]);
}

// Puts two alarms on the same block, one needing UP and BIG, the other NEVER as well, and then
// tries both ways of switching alarms off.
TEST_F(FormulaAlarmTest, AllFormulasMustHoldAndSwitchesStopIt)
{
    auto up = MakeFormula(L"UP", L"X:C>O;"), big = MakeFormula(L"BIG", L"X:C>10.2;"), never = MakeFormula(L"NEVER", L"X:C>100;");
    T_AlarmFormularCdts Both;
    Both.m_iEnable = 1;
    Both.ToggleFormula(up.get());
    Both.ToggleFormula(big.get());
    centre.AddFormularAlarms(L"自选股", Both);
    // A copy with clones of its own, so adding NEVER leaves the first record as it was.
    T_AlarmFormularCdts Not = Both;
    Not.ToggleFormula(never.get());
    centre.AddFormularAlarms(L"自选股", Not);

    // The first look marks the stock. The second call brings one more up bar and can fire.
    centre.CheckFormularBars(stocks[0], EAP5Min, Bars({true}), false);
    centre.CheckFormularBars(stocks[0], EAP5Min, Bars({true, true}), false);
    ASSERT_EQ(log.a.size(), 1u);  // BIG&UP holds, BIG&NEVER&UP does not
    EXPECT_EQ(log.a[0].text, L"自选股: BIG&UP (5分钟)");

    // Switched off: the alarm, or every alarm.
    T_AlarmFormularCdts Off = Both;
    Off.m_iEnable = 0;
    // The alarm to change is found by its block and its joined formula names, which are sorted, so
    // BIG comes before UP.
    centre.ModifyFormularAlarms(blocks.GetBlock(L"自选股"), L"BIG&UP", Off);
    centre.CheckFormularBars(stocks[0], EAP5Min, Bars({true, true}), false);
    // The bar list has grown by an up bar, which would fire if the alarm were on.
    centre.CheckFormularBars(stocks[0], EAP5Min, Bars({true, true, true}), false);
    EXPECT_EQ(log.a.size(), 1u);
    // The alarm is switched on again first, so the silence that follows comes from the general
    // switch alone.
    centre.ModifyFormularAlarms(blocks.GetBlock(L"自选股"), L"BIG&UP", Both);
    centre.SetAlarmFlag(0);
    centre.CheckFormularBars(stocks[0], EAP5Min, Bars({true, true, true}), false);
    centre.CheckFormularBars(stocks[0], EAP5Min, Bars({true, true, true, true}), false);
    EXPECT_EQ(log.a.size(), 1u);
}

// Covers three things about stored alarms: which changes are refused, how many blocks may have
// alarms, and what survives being written to a file and read back.
TEST_F(FormulaAlarmTest, StoreLimitsAndTheFile)
{
    auto up = MakeFormula(L"UP"), dn = MakeFormula(L"DN", L"X:C<O;");
    T_AlarmFormularCdts Cdts;
    Cdts.m_iEnable = 1;
    Cdts.m_iPeriod = EAP30Min;
    Cdts.ToggleFormula(up.get());
    T_Block* pBlock = blocks.GetBlock(L"自选股");
    T_AlarmFormularCdts Empty;
    centre.AddFormularAlarms(L"自选股", Empty);  // no formula: not stored
    CFormularAlarms::FormularAlarmMap map;
    centre.GetFormularMap(map);
    EXPECT_TRUE(map.empty());
    centre.AddFormularAlarms(L"自选股", Cdts);
    // A copy of the first record with DN added, so the two alarms of the block are UP and DN&UP.
    T_AlarmFormularCdts Two = Cdts;
    Two.ToggleFormula(dn.get());
    centre.AddFormularAlarms(L"自选股", Two);
    centre.GetFormularMap(map);
    // Both entries have the same block as their key, so the map has to allow a key more than once.
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.begin()->first, pBlock);

    // Refused changes: none left, or equal to the block's other alarm.
    EXPECT_NE(centre.BeFormularCdtExsit(pBlock, Cdts, up.get()), 0);   // UP -> nothing
    // The question is what the record would become if the formula were toggled. UP with DN added
    // would equal the block's other alarm.
    EXPECT_NE(centre.BeFormularCdtExsit(pBlock, Cdts, dn.get()), 0);   // UP -> DN&UP exists
    EXPECT_EQ(centre.BeFormularCdtExsit(pBlock, Two, dn.get()), 1);    // DN&UP -> UP exists
    auto other = MakeFormula(L"OTHER");
    // UP with OTHER added is neither empty nor equal to a stored alarm, so 0 means that the change
    // may be made.
    EXPECT_EQ(centre.BeFormularCdtExsit(pBlock, Cdts, other.get()), 0);

    // Fifty blocks at most, pending ones counted; a block already counted may always go on.
    std::vector<T_Block*> aPending;
    // Filled completely before pointers to its blocks are taken.
    CTestBlocks many;
    for (int i = 0; i < 60; ++i)
        many.Add(std::to_wstring(i).c_str(), {});
    for (int i = 0; i < 49; ++i)
        aPending.push_back(many.GetBlock(i));
    EXPECT_EQ(centre.CanAddFormularAlarms(aPending, many.GetBlock(55)), 0);  // 自选股 + 49 = 50
    EXPECT_EQ(centre.CanAddFormularAlarms(aPending, many.GetBlock(3)), 1);
    EXPECT_EQ(centre.CanAddFormularAlarms(aPending, pBlock), 1);
    // With 48 pending blocks and 自选股 the count is 49, which leaves room for one more.
    aPending.pop_back();
    EXPECT_EQ(centre.CanAddFormularAlarms(aPending, many.GetBlock(55)), 1);

    // The file: formulas by name from the library, their values and the record's fields.
    CFormularContent* pMacd = CFormulaLib::instance()->GetFomular(L"MACD");
    ASSERT_NE(pMacd, nullptr);
    // The test changes the formula's first parameter, so the formula must have one.
    ASSERT_GT(pMacd->numPara, 0);
    T_AlarmFormularCdts Lib;
    Lib.m_iEnable = 0;
    Lib.m_iFlag = 3;
    Lib.m_iPeriod = EAPDay;
    Lib.ToggleFormula(pMacd);
    const float fWas = Lib.GetFirstFormula()->defaultValTemp[0];
    // Moves the value by one, down if the minimum is lower and up otherwise, so it differs from
    // the library's. A value that was not saved would then show after reading.
    Lib.GetFirstFormula()->defaultValTemp[0] = pMacd->min[0] < fWas ? fWas - 1 : fWas + 1;
    const float fSet = Lib.GetFirstFormula()->defaultValTemp[0];
    centre.DelAllFormularAlarms();
    centre.AddFormularAlarms(L"自选股", Lib);
    const fs::path file = fs::temp_directory_path() / ("fmlalarm-" + std::to_string(::getpid()) + ".xml");
    ASSERT_TRUE(centre.ToXmlFile(CString(file.wstring().c_str())));
    CAlarmCenterNew Again;
    // The second centre gets the same block manager before it reads the file, so the alarm read
    // back can be looked up with the same pBlock.
    Again.SetBlockManager(&blocks);
    Again.FromXml(CString(file.wstring().c_str()), &merchs);
    // Removed before the checks, so a failing one leaves no file behind.
    fs::remove(file);
    T_AlarmFormularCdts Read;
    // Stored as MACD and asked for as macd, because the lookup ignores case.
    ASSERT_EQ(Again.GetFormularCdts(pBlock, L"macd", Read), 1);
    EXPECT_EQ(Read.m_iEnable, 0);
    EXPECT_EQ(Read.m_iFlag, 3);
    EXPECT_EQ(Read.m_iPeriod, EAPDay);
    EXPECT_FLOAT_EQ(Read.GetFirstFormula()->defaultValTemp[0], fSet);
}

// The time of a tick is rounded down to the start of its bar. At 14:40:05 the 15-minute and
// 30-minute bars both began at 14:30, the hour bar at 14:00.
TEST(DrawAlarmBarTime, BarsOfEachPeriod)
{
    const int64_t t = 1797489605;  // 2026-12-17 14:40:05 local
    struct Case {
        int iPeriod;
        int64_t tBar;
    } aCases[] = {
        {0, 1797489600},          // 14:40
        {2, 1797489600},          // 14:40
        {3, 1797489000},          // 14:30
        {4, 1797489000},          // 14:30
        {5, 1797487200},          // 14:00
        {1, 1797465600},          // 2026-12-17 00:00 UTC
        {6, -1},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(CDrawAlarmManager::BarTime(c.iPeriod, t), c.tBar) << c.iPeriod;
}

// An alarm remembers on which side of its line the last price was and fires when that side
// changes. A channel has a third state, inside, which does not fire.
TEST_F(FormulaAlarmTest, LinesFireWhenCrossedAndChannelsWhenLeft)
{
    CDrawAlarmManager* pStore = CDrawAlarmManager::Instance();
    const int64_t t0 = 1797471000;  // 09:30 local
    // A rising line: 10 at 09:30, 11 at 10:30 (one per minute bar: +1/60 a minute).
    _DrawAlarmCurve Line;
    // The channel below is copied from this one and keeps the id 1. Both are accepted, their codes
    // and periods being different.
    Line.m_iId = 1;
    Line.m_aTime[0] = int32_t(t0);
    Line.m_aTime[1] = int32_t(t0 + 3600);
    Line.m_aPrice[0] = 10;
    Line.m_aPrice[1] = 11;
    Line.m_Condition.m_iMarketId = 0;
    Line.m_Condition.m_StrCode = L"600000";
    Line.m_Condition.m_iType = 0;
    Line.m_Condition.m_iPeriod = EAP1Min;
    ASSERT_TRUE(pStore->AddAlarmCurve(Line));
    // A flat channel 20..22 on 600001's 5-minute chart.
    _DrawAlarmCurve Chan = Line;
    // Two equal prices make the base flat at 20. The third point sets the height of the other edge
    // at 22.
    Chan.m_aPrice[0] = Chan.m_aPrice[1] = 20;
    Chan.m_aTime[2] = int32_t(t0 + 600);
    Chan.m_aPrice[2] = 22;
    Chan.m_Condition.m_StrCode = L"600001";
    // Type 0 is a line and type 1 a channel, which also decides the word found in the alarm's
    // text.
    Chan.m_Condition.m_iType = 1;
    Chan.m_Condition.m_iPeriod = EAP5Min;
    ASSERT_TRUE(pStore->AddAlarmCurve(Chan));

    // The steps run in order and each relies on the side left by the one before. The line's value
    // is taken at the start of the bar, so 10:00:20 and 10:00:55 are both compared with 10.5.
    struct Step {
        int iMerch;
        int64_t t;
        float fPrice;
        int iDirection;  // 0: no hit
    } aSteps[] = {
        {0, t0 + 1800 + 20, 10.40f, 0},   // line 10.5 at 10:00: below, first look
        {0, t0 + 1800 + 40, 10.60f, 1},   // up through it
        {0, t0 + 1800 + 50, 10.70f, 0},   // still above: once
        {0, t0 + 1800 + 55, 10.50f, 0},   // touching keeps the side
        {0, t0 + 3600 + 30, 10.90f, -1},  // at 10:30 the line is 11: below again
        {0, t0 + 3600 + 59, 10.95f, 0},
        {0, t0 + 3 * 3600, 13.2f, 1},     // the line is 13 at 12:30: above
        {1, t0 + 60, 21.0f, 0},           // inside, first look
        {1, t0 + 120, 22.5f, 1},          // above the channel
        {1, t0 + 180, 23.0f, 0},
        {1, t0 + 240, 21.5f, 0},          // back inside: re-armed
        {1, t0 + 300, 19.0f, -1},         // below the channel
        {1, t0 + 360, 22.1f, 1},          // straight from below to above
        {2, t0 + 360, 22.1f, 0},          // no line on 600002
    };
    for (const Step& s : aSteps) {
        // The length before the step, so the check is about this step alone and not the alarms
        // before it.
        const size_t n = log.a.size();
        // Note the price of 10.90 at 10:30. It is higher than the earlier 10.50, but the line has
        // risen to 11, so it counts as a break downwards. At 12:30 the line goes on past its
        // second point to 10 + 3 = 13.
        centre.CheckDrawAlarmLines(stocks[size_t(s.iMerch)], s.t, s.fPrice);
        if (s.iDirection == 0) {
            EXPECT_EQ(log.a.size(), n) << s.t - t0 << " " << s.fPrice;
            continue;
        }
        ASSERT_EQ(log.a.size(), n + 1) << s.t - t0 << " " << s.fPrice;
        const std::wstring& text = log.a.back().text;
        EXPECT_NE(text.find(s.iDirection > 0 ? L"向上突破" : L"向下跌破"), std::wstring::npos) << text;
        EXPECT_NE(text.find(s.iMerch == 0 ? L"直线" : L"通道线"), std::wstring::npos) << text;
        // The alarm reports the period of the chart the line was drawn on.
        EXPECT_EQ(log.a.back().iCycle, s.iMerch == 0 ? EAP1Min : EAP5Min);
    }

    // A moved line starts over; a deleted one is silent.
    Line.m_aPrice[0] = Line.m_aPrice[1] = 30;
    ASSERT_TRUE(pStore->ModifyAlarmCurve(Line));
    const size_t n = log.a.size();
    // The last price was above the line. Had that side been kept, 29 would be a break below 30,
    // but after the change it counts as a first look, and just the 31 fires.
    centre.CheckDrawAlarmLines(stocks[0], t0 + 4 * 3600, 29.f);
    centre.CheckDrawAlarmLines(stocks[0], t0 + 4 * 3600 + 60, 31.f);
    EXPECT_EQ(log.a.size(), n + 1);
    ASSERT_TRUE(pStore->DelAlarmCurve(Line));
    // From 31 to 29 would cross the line at 30 if it were still stored.
    centre.CheckDrawAlarmLines(stocks[0], t0 + 4 * 3600 + 120, 29.f);
    EXPECT_EQ(log.a.size(), n + 1);
}

}  // namespace

namespace {

// The same two kinds of alarm, but driven through OnMerchPrice as a pushed price would do it, with
// the bars fetched by the centre from its bar source.
TEST_F(FormulaAlarmTest, PushedPricesReachLinesAndClosedBars)
{
    // A flat line at 10 on 600000's day chart, reached through the centre's price entry.
    _DrawAlarmCurve Line;
    Line.m_iId = 1;
    // Midnight UTC, the time a day bar has for drawn lines. The second point lies one day later at
    // the same price.
    Line.m_aTime[0] = 1797465600;
    Line.m_aTime[1] = 1797465600 + 86400;
    Line.m_aPrice[0] = Line.m_aPrice[1] = 10;
    Line.m_Condition.m_StrCode = L"600000";
    Line.m_Condition.m_iPeriod = EAPDay;
    ASSERT_TRUE(CDrawAlarmManager::Instance()->AddAlarmCurve(Line));
    auto up = MakeFormula(L"UP", L"X:C>O;");
    T_AlarmFormularCdts Cdts;
    Cdts.m_iEnable = 1;
    Cdts.ToggleFormula(up.get());
    centre.AddFormularAlarms(L"自选股", Cdts);
    CKLineArray aBars = Bars({true, true});
    // The source refers to the local bar list, so assigning new bars further down changes what the
    // centre sees at the next price. It gives the same bars for any stock and period.
    centre.SetBarSource([&](CMerch*, int, CKLineArray& a) {
        a.Copy(aBars);
        return true;
    });
    std::vector<CMerch*> aAttend;
    // The second stock has no alarm or line of its own. It must be listed because it is in a block
    // with a formula alarm.
    centre.GetAttendMerchs(aAttend);
    EXPECT_NE(std::find(aAttend.begin(), aAttend.end(), stocks[1]), aAttend.end());  // a block member
    CRealtimePrice* p = stocks[0]->GetOrCreateRealtimePrice();
    p->m_TimeCurrent = CMsTime(CGmtTime(1797471300));
    // 9.9 is the first look, below the line, and 10.1 crosses it. For the formula alarm the first
    // price just marks the bars, so a single entry is expected.
    for (float f : {9.9f, 10.1f}) {
        p->m_fPriceNew = f;
        centre.OnMerchPrice(stocks[0]);
    }
    ASSERT_EQ(log.a.size(), 1u);
    EXPECT_NE(log.a[0].text.find(L"直线"), std::wstring::npos);
    aBars = Bars({true, true, false});  // the second up bar closed
    // The price is still 10.1, so the line stays silent and the new entry comes from the closed
    // bar.
    centre.OnMerchPrice(stocks[0]);
    ASSERT_EQ(log.a.size(), 2u);
    EXPECT_EQ(log.a[1].text, L"自选股: UP (5分钟)");
}

}  // namespace

namespace {

// Day bars stamped at local midnight from 2026-12-16 (Wednesday); a bar closing above its
// open is up.
CKLineArray DayBarsFrom16(std::initializer_list<bool> aUp)
{
    CKLineArray a;
    // One day before midnight of 17 December in market time, so index 0 is the 16th and index 1
    // the 17th.
    int64_t t = 1797436800 - 86400;
    for (bool bUp : aUp) {
        CKLine k;
        k.m_TimeCurrent = CGmtTime(t);
        k.m_fPriceOpen = 10;
        k.m_fPriceClose = bUp ? 10.5f : 9.5f;
        k.m_fPriceHigh = 10.6f;
        k.m_fPriceLow = 9.4f;
        k.m_fVolume = 100;
        a.Add(k);
        t += 86400;
    }
    return a;
}

// The last day bar is still unfinished during trading and closes at the end of the last session.
// Both the clock and a pushed price may notice that, and between them one alarm is allowed.
TEST_F(FormulaAlarmTest, DayAlarmsFireAtTheMarketCloseOnce)
{
    // A market trading 09:30-11:30 and 13:00-15:00 (minutes after 00:00 UTC).
    CBreed* breed = merchs.AddBreed(1, L"深");
    CMarketInfo info;
    info.m_iMarketId = 1;
    info.m_OpenCloseTimes.Add(T_OpenCloseTime(90, 210));
    // 420 minutes after midnight UTC is 07:00, which is 15:00 in the market. This is the close the
    // steps wait for.
    info.m_OpenCloseTimes.Add(T_OpenCloseTime(300, 420));
    CMarket* market = merchs.AddMarket(*breed, info);
    CMerchInfo mi;
    mi.m_iMarketId = 1;
    mi.m_StrMerchCode = L"000001";
    CMerch* pStock = merchs.AddMerch(*market, mi);
    blocks.Add(L"日线组", {pStock});
    auto up = MakeFormula(L"UP", L"X:C>O;");
    T_AlarmFormularCdts Cdts;
    Cdts.m_iEnable = 1;
    Cdts.m_iPeriod = EAPDay;
    Cdts.ToggleFormula(up.get());
    centre.AddFormularAlarms(L"日线组", Cdts);
    CKLineArray aBars;
    // Any other stock or period gets no bars, so what fires can come only from this stock's day
    // bars.
    centre.SetBarSource([&](CMerch* p, int iPeriod, CKLineArray& a) {
        if (p != pStock || iPeriod != EAPDay)
            return false;
        a.Copy(aBars);
        return true;
    });

    const int64_t t17 = 1797436800;  // 2026-12-17 00:00 local
    // The first look at 14:59:59 finds the bar of the 17th unfinished. At 15:00:00 the same bar
    // counts as closed and fires. The next morning it is no longer the last bar, but it has fired
    // already, so the count stays 1 until the next close.
    struct Step {
        const char* what;
        CKLineArray bars;
        int64_t tNow;
        bool bClock;  // the frame's clock rather than a pushed price
        size_t nFired;
    } aSteps[] = {
        {"first look before the close only marks", DayBarsFrom16({true, true}), t17 + 14 * 3600 + 3599, false, 0},
        {"a second before the close", DayBarsFrom16({true, true}), t17 + 14 * 3600 + 3599, true, 0},
        {"the clock reaches 15:00", DayBarsFrom16({true, true}), t17 + 15 * 3600, true, 1},
        {"a price after the close", DayBarsFrom16({true, true}), t17 + 15 * 3600 + 30, false, 1},
        {"the clock again", DayBarsFrom16({true, true}), t17 + 15 * 3600 + 60, true, 1},
        {"next morning, the new day's bar", DayBarsFrom16({true, true, true}), t17 + 86400 + 9 * 3600 + 31 * 60, false, 1},
        {"next day before its close", DayBarsFrom16({true, true, true}), t17 + 86400 + 14 * 3600, true, 1},
        {"a price at next day's close", DayBarsFrom16({true, true, true}), t17 + 86400 + 15 * 3600, false, 2},
        {"the clock after it", DayBarsFrom16({true, true, true}), t17 + 86400 + 15 * 3600 + 1, true, 2},
        {"a down day closes", DayBarsFrom16({true, true, true, false}), t17 + 4 * 86400 + 15 * 3600, true, 2},
        {"unknown clock: the last bar still forms", DayBarsFrom16({true, true, true, false, true}), 0, false, 2},
    };
    for (Step& s : aSteps) {
        // The bar source reads aBars, so it has to be filled before either check is called.
        aBars.Copy(s.bars);
        if (s.bClock)
            centre.CheckFormularDayCloses(s.tNow);
        else
            centre.CheckFormularBars(pStock, s.tNow);
        EXPECT_EQ(log.a.size(), s.nFired) << s.what;
    }
    ASSERT_EQ(log.a.size(), 2u);
    EXPECT_EQ(log.a[0].pMerch, pStock);
    EXPECT_EQ(log.a[0].iCycle, EAPDay);
    EXPECT_EQ(log.a[0].text, L"日线组: UP (日线)");
}

// Asks the rule directly. The answer depends on the bar's own date, the market's last session and
// the time now.
TEST_F(FormulaAlarmTest, DayBarClosedOnlyForItsOwnTradingDay)
{
    CBreed* breed = merchs.AddBreed(1, L"深");
    CMarketInfo info;
    info.m_iMarketId = 1;
    info.m_OpenCloseTimes.Add(T_OpenCloseTime(90, 210));
    info.m_OpenCloseTimes.Add(T_OpenCloseTime(300, 420));
    CMarket* market = merchs.AddMarket(*breed, info);
    CMerchInfo mi;
    mi.m_iMarketId = 1;
    mi.m_StrMerchCode = L"000001";
    CMerch* pStock = merchs.AddMerch(*market, mi);
    // Index 1 is the bar of 17 December.
    const CKLine Bar17 = DayBarsFrom16({true, true})[1];
    const int64_t t17 = 1797436800;
    // The bar counts as closed from 15:00 to the end of its own day. At 09:00 on the 18th the
    // answer is no again, and a time of 0 means that the clock is unknown, which also gives no.
    struct Case {
        const char* what;
        int64_t tNow;
        bool bClosed;
    } aCases[] = {
        {"during the afternoon session", t17 + 14 * 3600, false},
        {"at the close", t17 + 15 * 3600, true},
        {"in the evening", t17 + 21 * 3600, true},
        {"next morning before the open", t17 + 86400 + 9 * 3600, false},  // the next trading day has begun
        {"no clock", 0, false},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(CFormularAlarms::DayBarClosed(pStock, Bar17, c.tNow), c.bClosed) << c.what;
    // The fixture's first market was added without sessions. There is no closing time to compare
    // with, so the bar does not count as closed even at 15:00.
    EXPECT_FALSE(CFormularAlarms::DayBarClosed(stocks[0], Bar17, t17 + 15 * 3600)) << "a market without sessions";
}

}  // namespace
