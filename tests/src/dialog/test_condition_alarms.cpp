// Condition alarms that fire: the centre's checks of pushed prices (a condition fires once as
// it comes true and is armed again when it no longer holds; arbitrage spreads likewise), the
// input rule of the price dialog, the pop-up rule, the list of fired alarms (newest on top,
// 299 rows, rows keep their kind) and its week-long log.
#include "app/session_support.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "damagedfile.h"
#include "dialog/alarm/AlarmCenter.h"
#include "dialog/alarm/ArbitrageManage.h"
#include "dialog/alarm/DlgAlarmModifyNew.h"
#include "dialog/alarm/DlgAlarmNew.h"
#include "dialog/alarm/DlgAlarmSettingNew.h"
#include "ioview/panels/IoViewDetail.h"
#include "platform_test.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/KLine.h"
#include "quotemodel/Language.h"
#include "quotemodel/UiNotify.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// The wide text becomes UTF-8 so that it compares with the narrow literals of the tests and prints
// readably when an expectation fails. The CW2A buffer lives until the end of the return statement,
// which is long enough for the string to copy it.
std::string CondU8(const CString& s)
{
    return std::string(CW2A(s.GetString(), CP_UTF8));
}

// A centre whose sounds are counted instead of played.
class QuietCentre : public CAlarmCenterNew {
public:
    int sounds = 0;

protected:
    // Replacing the playing step alone leaves the decision to make a sound with the base class, so
    // the counter tells how often that decision was taken.
    void PlayAlarmSound() override { ++sounds; }
};

// Turns each firing into one comparable text. A merchandise alarm is logged as it stands when it
// comes with kind 0 and cycle -1; other values add " ?", so a wrong kind or cycle breaks the text
// comparison without an expectation of its own. Arbitrage firings get the prefix "arb ", which
// keeps the two callbacks apart.
struct FiredLog : CAlarmNotify {
    std::vector<std::string> fired;
    void OnAlarmChanged(void*, int, int) override {}
    void OnMerchAlarm(CMerch*, const CString& StrText, int iKind, int iCycle) override
    {
        fired.push_back(CondU8(StrText) + (iKind == 0 && iCycle == -1 ? "" : " ?"));
    }
    void OnArbitrageAlarm(CArbitrage*, const CString& StrText) override { fired.push_back("arb " + CondU8(StrText)); }
    void OnAlarmsReloaded() override {}
};

// Fills the value slots by meaning: 0 upper break, 1 lower break, 2 the switch used by arbitrage
// alarms, 3 rise and 4 fall in percent. The parameters are not in slot order, as the switch comes
// last: CondOf(1.0f, 0, 0, 0, 1) gives {1, 0, 1, 0, 0}. A 0 leaves its condition unset.
CAlarmConditions CondOf(float up, float down, float rise = 0, float fall = 0, float on = 0)
{
    CAlarmConditions c;
    c.m_aValues[0] = up;
    c.m_aValues[1] = down;
    c.m_aValues[2] = on;
    c.m_aValues[3] = rise;
    c.m_aValues[4] = fall;
    return c;
}

// Two stocks of one market, a centre that is switched on and a log that listens to it. No center
// manager is involved, so prices reach the centre only through Push.
class ConditionEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CBreed* breed = merchs.AddBreed(1, L"上海");
        CMarketInfo info;
        info.m_iMarketId = 1;
        CMarket* market = merchs.AddMarket(*breed, info);
        for (const wchar_t* code : {L"600000", L"600001"}) {
            CMerchInfo mi;
            mi.m_iMarketId = 1;
            mi.m_StrMerchCode = code;
            mi.m_StrMerchCnName = L"测试";
            mi.m_iSaveDec = 2;
            stocks.push_back(merchs.AddMerch(*market, mi));
        }
        // The arbitrage manager is one shared instance that outlives the fixture. It is emptied
        // here and again in TearDown, because its entries point at merchandise owned by this
        // fixture's merchs.
        CArbitrageManage::Instance()->Clear();
        centre.AddNotify(&log);
        centre.SetAlarmFlag(1);
    }
    void TearDown() override { CArbitrageManage::Instance()->Clear(); }

    // Stores the price and then calls the centre directly, so the check has run when Push returns
    // and the log can be compared at once. The price has to be written first, because the call
    // passes nothing but the merchandise. With the default previous close of 10, a price of 10.5
    // is a rise of 5% and 9.7 a fall of 3%.
    void Push(CMerch* m, float fNew, float fPrevClose = 10.f)
    {
        CRealtimePrice* p = m->GetOrCreateRealtimePrice();
        p->m_fPriceNew = fNew;
        p->m_fPricePrevClose = fPrevClose;
        centre.OnMerchPrice(m);
    }

    CMerchManager merchs;
    std::vector<CMerch*> stocks;
    QuietCentre centre;
    FiredLog log;
};

TEST_F(ConditionEngineTest, PriceConditionsFireOnceAndReArmOnReturn)
{
    struct Step {
        float price;
        std::vector<std::string> fired;
    };
    struct Case {
        const char* name;
        CAlarmConditions cdts;
        std::vector<Step> steps;
    };
    // Reaching a limit exactly counts as crossing it. With an upper break of 10.5, 10.5 fires,
    // 10.8 stays silent because the condition still holds, 10.49 arms it again and 10.6 fires once
    // more. Conditions on one alarm are armed separately: 10.6 fires the break and the 5% rise,
    // 9.4 fires the lower break and arms those two again, and 10.5 then fires both a second time,
    // the break text first.
    const Case cases[] = {
        {"upper break",
         CondOf(10.5f, 0),
         {{10.4f, {}}, {10.5f, {"上破价10.50"}}, {10.8f, {}}, {10.49f, {}}, {10.6f, {"上破价10.50"}}}},
        {"lower break",
         CondOf(0, 9.5f),
         {{9.6f, {}}, {9.5f, {"下破价9.50"}}, {9.0f, {}}, {9.7f, {}}, {9.4f, {"下破价9.50"}}}},
        {"rise from the previous close",
         CondOf(0, 0, 5),
         {{10.49f, {}}, {10.5f, {"涨幅达到5.00%"}}, {10.7f, {}}, {10.2f, {}}, {10.6f, {"涨幅达到5.00%"}}}},
        {"fall from the previous close",
         CondOf(0, 0, 0, 3),
         {{9.71f, {}}, {9.7f, {"跌幅达到3.00%"}}, {9.9f, {}}, {9.6f, {"跌幅达到3.00%"}}}},
        {"beyond when set: fires at the first price",
         CondOf(10.2f, 0),
         {{10.3f, {"上破价10.20"}}, {10.4f, {}}}},
        {"both breaks and a rise on one alarm",
         CondOf(10.5f, 9.5f, 5),
         {{10.6f, {"上破价10.50", "涨幅达到5.00%"}}, {9.4f, {"下破价9.50"}}, {10.0f, {}}, {10.5f, {"上破价10.50", "涨幅达到5.00%"}}}},
        {"no trade yet (price 0) is no crossing",
         CondOf(0, 9.5f),
         {{0.f, {}}, {9.6f, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The alarm is added afresh for each case and deleted at its end, so a condition left
        // fired by one case cannot silence the next.
        centre.AddMerchAlarms(stocks[0], c.cdts);
        for (const Step& s : c.steps) {
            // Emptied before the push, so that the comparison sees what this one price fired and a
            // step with no expected texts really demands silence.
            log.fired.clear();
            Push(stocks[0], s.price);
            EXPECT_EQ(log.fired, s.fired) << s.price;
        }
        // Another merchandise's price checks nothing of this alarm.
        log.fired.clear();
        // 100 lies above the upper breaks and beyond the rises of the table, so it would fire them
        // if the centre mixed up the two stocks.
        Push(stocks[1], 100.f);
        EXPECT_TRUE(log.fired.empty());
        centre.DelMerchAlarms(stocks[0]);
    }
}

TEST_F(ConditionEngineTest, SwitchChangesAndSoundFollowTheAlarms)
{
    centre.AddMerchAlarms(stocks[0], CondOf(10.5f, 0));
    // The master switch off: nothing fires, and the crossing seen meanwhile is not used up.
    centre.SetAlarmFlag(0);
    Push(stocks[0], 10.6f);
    EXPECT_TRUE(log.fired.empty());
    centre.SetAlarmFlag(1);
    // The price was already above 10.5 while the switch was off, and it has not dropped below
    // since. It fires now because the unchecked push at 10.6 left the condition armed.
    Push(stocks[0], 10.7f);
    EXPECT_EQ(log.fired, std::vector<std::string>{"上破价10.50"});
    EXPECT_EQ(centre.sounds, 1);
    // A changed alarm is armed anew, even with the same values.
    centre.ModifyMerchAlarms(stocks[0], CondOf(10.5f, 0));
    Push(stocks[0], 10.7f);
    // The log is not cleared in this test, so the sizes are running totals: one firing from before
    // the change and one after it, at the same price of 10.7.
    EXPECT_EQ(log.fired.size(), 2u);
    // A deleted alarm fires no more; the centre attends only merchandise with alarms.
    std::vector<CMerch*> attend;
    centre.GetAttendMerchs(attend);
    EXPECT_EQ(attend, std::vector<CMerch*>{stocks[0]});
    centre.DelMerchAlarms(stocks[0]);
    // 10.4 would arm the old condition again and 10.8 would cross it, so an alarm that survived
    // its deletion would raise the total to 3.
    Push(stocks[0], 10.4f);
    Push(stocks[0], 10.8f);
    EXPECT_EQ(log.fired.size(), 2u);
    // The vector still holds the stock from the first call, so the empty result also shows that
    // GetAttendMerchs replaces the contents instead of appending to them.
    centre.GetAttendMerchs(attend);
    EXPECT_TRUE(attend.empty());
}

TEST_F(ConditionEngineTest, ArbitrageSpreadsFireWhenSwitchedOn)
{
    CArbitrage def;
    def.m_MerchA.m_pMerch = stocks[0];
    def.m_MerchB.m_pMerch = stocks[1];
    def.m_eArbPrice = EAPDDifference;
    def.m_iSaveDec = 2;
    ASSERT_TRUE(CArbitrageManage::Instance()->AddArbitrage(def));
    // The alarm functions need the manager's own entry, not the local definition that was used to
    // add it. FindStored hands it out as const, hence the cast.
    CArbitrage* arb = const_cast<CArbitrage*>(CArbitrageManage::Instance()->FindStored(def));
    ASSERT_NE(arb, nullptr);
    // The spread is leg A minus leg B, so B needs a price before the steps move A. With B held at
    // 10, the spread is A's price less 10.
    Push(stocks[1], 10.f);

    struct Step {
        float legA;
        std::vector<std::string> fired;
    };
    struct Case {
        const char* name;
        CAlarmConditions cdts;
        std::vector<Step> steps;
    };
    // A at 11.0 gives a spread of 1.00, which reaches the upper break; 10.9 gives 0.90 and arms it
    // again. For the lower break, 9.5 gives -0.50 and fires, while 9.2 stays below and is silent.
    // In the last case the spread is 1.50, beyond the break, but slot 2 is 0 and nothing fires.
    const Case cases[] = {
        {"upper spread, switched on",
         CondOf(1.0f, 0, 0, 0, 1),
         {{10.5f, {}}, {11.0f, {"arb 上破价1.00"}}, {11.5f, {}}, {10.9f, {}}, {11.2f, {"arb 上破价1.00"}}}},
        {"a negative lower spread",
         CondOf(0, -0.5f, 0, 0, 1),
         {{10.0f, {}}, {9.5f, {"arb 下破价-0.50"}}, {9.2f, {}}}},
        {"switched off", CondOf(1.0f, 0, 0, 0, 0), {{11.5f, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the spread back to 0 before the alarm exists, so a case does not start from the
        // last price of the one before.
        Push(stocks[0], 10.f);
        centre.AddArbitrageAlarms(arb, c.cdts);
        for (const Step& s : c.steps) {
            log.fired.clear();
            Push(stocks[0], s.legA);
            EXPECT_EQ(log.fired, s.fired) << s.legA;
        }
        centre.DelArbitrageAlarms(arb);
    }
    // The legs are attended while the alarm is there.
    centre.AddArbitrageAlarms(arb, CondOf(1.0f, 0, 0, 0, 1));
    std::vector<CMerch*> attend;
    centre.GetAttendMerchs(attend);
    // The order matters in this comparison: leg A is expected before leg B.
    EXPECT_EQ(attend, (std::vector<CMerch*>{stocks[0], stocks[1]}));
}

// 600000 over the embedded market: the centre attends its alarm's merchandise, so the
// market's pushes reach it, and the crossing fires once.
TEST(ConditionAlarmPushes, PricesOf600000FireThroughTheCenterManager)
{
    // The process id in the name keeps test programs that run at the same time out of each other's
    // directory.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("condalarm-push-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    T_CenterConfig c;
    c.m_uSeed = 3;
    c.m_bManualClock = true;
    c.m_iStartTime = 1717378260;  // 2024-06-03 09:31 Beijing, a trading Monday
    c.m_StrPrivateRoot = CString(((dir / "users").string()).c_str());
    c.m_StrAccountFile = CString(((dir / "accounts.ini").string()).c_str());
    CAbsCenterManager* center = CreateCenterManager(c);
    ASSERT_NE(center, nullptr);
    CMerch* merch = center->GetMerchManager()->FindMerch(L"600000", 1);
    ASSERT_NE(merch, nullptr);
    {
        QuietCentre centre;
        FiredLog log;
        centre.AddNotify(&log);
        centre.SetAlarmFlag(1);
        // Connects the centre to the market. From here on prices come from the manager's pushes
        // and no longer from direct calls as in the engine tests.
        centre.SetCenterManager(center);
        // A break far below any price of the day: the first pushed price crosses it.
        centre.AddMerchAlarms(merch, CondOf(0.01f, 0));
        // The number of rounds is bounded, so a push that does not arrive ends in a failed
        // comparison below and not in an endless loop. A round moves the market on, waits for the
        // worker and then pumps this thread's messages, so that what the worker posted is handled
        // before the log is looked at.
        for (int i = 0; i < 20 && log.fired.empty(); ++i) {
            center->AdvanceMarketTime(30);
            center->WaitWorkerIdle(5000);
            pt::Pump();
        }
        EXPECT_EQ(log.fired, std::vector<std::string>{"上破价0.01"});
        // Further pushes above it fire nothing more.
        for (int i = 0; i < 5; ++i) {
            center->AdvanceMarketTime(30);
            center->WaitWorkerIdle(5000);
            pt::Pump();
        }
        EXPECT_EQ(log.fired.size(), 1u);
        // The centre is detached while the manager still exists. The inner scope then ends the
        // centre and its log before the manager is released.
        centre.SetCenterManager(nullptr);
    }
    center->Release();
    std::error_code ignored;
    // The error_code overload does not throw, so a file that cannot be removed does not fail the
    // test.
    std::filesystem::remove_all(dir, ignored);
}

TEST(ConditionAlarmRules, BreakPricesAndNegativesAreRefused)
{
    const CString kOrder = L"上破价必须大于下破价", kNegative = L"价格和幅度不能为负数";
    struct Case {
        float up, down, rise, fall;
        CString error;
    };
    // An empty text means the input is accepted. The upper break must be strictly above the lower
    // one, so 10 and 10 is refused, but the order counts only when both are set, which is why 0
    // and 5 passes. Negative values are refused in each of the four fields.
    const Case cases[] = {
        {12, 10, 0, 0, L""},
        {10, 12, 0, 0, kOrder},  // also for a new alarm
        {10, 10, 0, 0, kOrder},
        {0, 0, 0, 0, L""},
        {0, 5, 0, 0, L""},   // 0 leaves the upper break unset
        {5, 0, 0, 0, L""},
        {-1, 0, 0, 0, kNegative},
        {0, -1, 0, 0, kNegative},
        {0, 0, -2, 0, kNegative},
        {0, 0, 0, -2, kNegative},
        {12, 10, 3, 4, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CondU8(CAlarmConditions::CheckInput(c.up, c.down, c.rise, c.fall)), CondU8(c.error))
            << c.up << " " << c.down << " " << c.rise << " " << c.fall;
    // An arbitrage's spread may be negative; the order of its breaks still holds.
    const Case spreads[] = {
        {-0.5f, -1.5f, 0, 0, L""},
        {0, -2, 0, 0, L""},
        {-1.5f, -0.5f, 0, 0, kOrder},
        {1, 1, 0, 0, kOrder},
    };
    // The last argument selects the rule for spreads. Left out, as in the loop above, negatives
    // are refused; here -0.5 over -1.5 passes because it is in order, and the same pair swapped is
    // refused with the order message.
    for (const Case& c : spreads)
        EXPECT_EQ(CondU8(CAlarmConditions::CheckInput(c.up, c.down, c.rise, c.fall, true)), CondU8(c.error))
            << c.up << " " << c.down;
}

TEST(ConditionAlarmRules, PopUpNeedsTheSwitchNoPromptAndThePopUpBit)
{
    struct Case {
        int alarm, prompt;
        unsigned type;
        bool popUp;
    };
    // Bit 8 is the one that counts: 2 | 8 | 16 contains it and pops up, 2 | 16 does not. The alarm
    // switch must be on and the no-prompt flag 0 as well; failing one of the three is enough to
    // keep the window down.
    const Case cases[] = {
        {1, 0, 8, true}, {1, 0, 2 | 8 | 16, true}, {0, 0, 8, false},
        {1, 1, 8, false}, {1, 0, 2 | 16, false},
    };
    for (const Case& c : cases) {
        CAlarmCenterNew centre;
        centre.SetAlarmFlag(c.alarm);
        centre.SetPromptFlag(c.prompt);
        centre.SetAlarmType(c.type);
        EXPECT_EQ(CDlgAlarmNew::ShouldPopUp(&centre), c.popUp) << c.alarm << c.prompt << " " << c.type;
    }
    // Without a centre there is nothing to ask, and the answer is no pop-up rather than a crash.
    EXPECT_FALSE(CDlgAlarmNew::ShouldPopUp(nullptr));
}

TEST(ConditionAlarmRules, SoundFollowsTheAlarmType)
{
    struct Case {
        unsigned type;
        CAlarmCenterNew::E_AlarmSound sound;
    };
    // Bit 4 wins over bit 2 when both are set, and bit 1 silences the sound even though bit 2 is
    // there too. Bits 8 and 16 alone choose no sound.
    const Case cases[] = {
        {0, CAlarmCenterNew::EASNone},          {2, CAlarmCenterNew::EASSystem},
        {4, CAlarmCenterNew::EASCustom},        {2 | 4, CAlarmCenterNew::EASCustom},
        {1 | 2 | 8, CAlarmCenterNew::EASNone},  {8 | 16, CAlarmCenterNew::EASNone},
        {kAlarmTypeDefault, CAlarmCenterNew::EASSystem},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAlarmCenterNew::ChooseAlarmSound(c.type), c.sound) << c.type;
    // Our own tone ships as a PCM wave file.
    std::ifstream wav(CondU8(CAlarmCenterNew::ShippedSoundFile()), std::ios::binary);
    // Twelve bytes cover the start of a wave file: "RIFF" at 0, a four-byte size that is not
    // checked, and "WAVE" at 8. A missing or shorter file fails the read, and the message then
    // names the path.
    char head[12] = {};
    ASSERT_TRUE(wav.read(head, sizeof head)) << CondU8(CAlarmCenterNew::ShippedSoundFile());
    EXPECT_EQ(std::string(head, 4), "RIFF");
    EXPECT_EQ(std::string(head + 8, 4), "WAVE");
}

TEST(ConditionAlarmRules, LogKeepsAWeek)
{
    // Server time: 2026-12-17 14:40 at the market.
    const int64_t now = GmtTimeFromMarketTime(2026, 12, 17, 14, 40).GetTime();
    struct Case {
        const wchar_t* time;
        bool expired;
    };
    // The rule counts calendar days, not hours. Seven times 24 hours before now would be
    // 2026-12-10 14:40 and would keep a record of 23:59:59 that day, yet it counts as expired. The
    // server's day and the six days before it are kept from midnight on. A later day or a text
    // without a date expires too.
    const Case cases[] = {
        {L"2026-12-17 09:30:00", false},
        {L"2026-12-11 23:59:59", false},  // six days back
        {L"2026-12-11 00:00:00", false},
        {L"2026-12-10 23:59:59", true},   // seven days back
        {L"2026-12-10 00:00:00", true},
        {L"2026-12-18 09:30:00", true},   // after the server's day
        {L"14:35", true},                  // not a date
        {L"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDlgAlarmNew::IsRecordExpiredAt(c.time, now), c.expired) << CondU8(c.time);
    // No server time yet: everything is kept.
    EXPECT_FALSE(CDlgAlarmNew::IsRecordExpiredAt(L"2000-01-01 00:00:00", 0));
    // Even an empty time, which expires once the server time is known, is kept while that time is
    // 0. Otherwise a log loaded too early would lose its rows.
    EXPECT_FALSE(CDlgAlarmNew::IsRecordExpiredAt(L"", 0));
}

TEST(ConditionAlarmRules, RecordFileTextRoundTrip)
{
    // The rows stand as in the grid, newest first, with the time in column 0, the name in 1, the
    // code in 2 and the condition text in 6.
    const std::vector<std::vector<CString>> rows = {
        {L"2026-12-17 14:40:00", L"浦发银行", L"600000", L"10.50", L"1200", L"", L"上破价10.50"},
        {L"2026-12-17 14:30:00", L"沪深价差", L"沪深价差", L"1.00", L"", L"", L"上破价1.00"},
    };
    const std::string text = CDlgAlarmNew::RecordsToJson(rows);
    // The file lists the oldest (bottom) row first.
    EXPECT_LT(text.find("14:30:00"), text.find("14:40:00")) << text;
    std::vector<std::vector<CString>> back;
    ASSERT_TRUE(CDlgAlarmNew::RecordsFromJson(text, back));
    ASSERT_EQ(back.size(), 2u);
    // Oldest first in the file: the newest row comes last.
    EXPECT_EQ(back[0], rows[1]);
    EXPECT_EQ(back[1], rows[0]);

    // A cleared list is saved as null data and reads back empty.
    const std::string empty = CDlgAlarmNew::RecordsToJson({});
    EXPECT_NE(empty.find("\"data\":null"), std::string::npos) << empty;
    // Back still holds the two rows read before, so the empty check also shows that reading clears
    // what was in it.
    EXPECT_TRUE(CDlgAlarmNew::RecordsFromJson(empty, back));
    EXPECT_TRUE(back.empty());

    // Members that are not strings read as empty texts.
    ASSERT_TRUE(CDlgAlarmNew::RecordsFromJson(R"({"data":[{"time":5,"name":"x","cond":[1]}]})", back));
    // A bad member costs its own text and not the row: the number and the array become empty, the
    // name is kept, and the row still reaches up to column 6.
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0][0], CString());
    EXPECT_EQ(back[0][1], CString(L"x"));
    EXPECT_EQ(back[0][6], CString());

    // Refused are a text that breaks off, a root that is no object, an object without "data", and
    // "data" that is an object. Null data is accepted, so a cleared log and a damaged one can be
    // told apart.
    for (const char* bad : {"{\"data\":[", "[]", "{\"rows\":[]}", "{\"data\":{}}"})
        EXPECT_FALSE(CDlgAlarmNew::RecordsFromJson(bad, back)) << bad;
}

// ---- the list in the program ---------------------------------------------------------------------

class AlarmFrame : public CMainFrame {
public:
    using CMainFrame::SetupAlarmCentres;
    std::vector<std::string> shown;
    // Notes the request as "market:code@view type" instead of changing the page, and reports
    // success to the caller.
    bool ShowMerchInPage(int iMarketId, const CString& StrCode, int iViewType) override
    {
        shown.push_back(std::to_string(iMarketId) + ":" + CondU8(StrCode) + "@" + std::to_string(iViewType));
        return true;
    }
};

// The list without its pop-up (which would move the test's windows around).
class CountingAlarmList : public CDlgAlarmNew {
public:
    int popUps = 0;

protected:
    void PopUp() override { ++popUps; }
};

// Runs the list inside an offline session with a real frame and document. The alarm centre belongs
// to the document, so a test that fires through doc->m_pAlarmCenter takes the same way to the list
// as the program does.
struct AlarmListFixture : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    AlarmFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;
    CPlexarDoc* doc = nullptr;
    CMerch* merch = nullptr;

    void SetUp() override
    {
        home = apptest::MakeTestHome("condalarm");
        // The data root must point to the test's home before the session opens, because the path
        // of the alarm log is taken from it.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"alarmuser", center, frame, hFrame, page, host));
        doc = app.m_pDocument;
        ASSERT_NE(doc, nullptr);
        frame->SetupAlarmCentres(center);
        ASSERT_NE(doc->m_pAlarmCenter, nullptr);
        merch = center->GetMerchManager()->FindMerch(L"600000", 1);
        ASSERT_NE(merch, nullptr);
        CRealtimePrice* p = merch->GetOrCreateRealtimePrice();
        // The fired rows show a price. A stock that has none yet gets 10.5; a price the session
        // already delivered is left alone.
        if (p->m_fPriceNew <= 0)
            p->m_fPriceNew = 10.5f;
        // Taking the notices empties their list, so the test that expects exactly one is not
        // disturbed by messages from opening the session.
        platform::sys::TakeDamagedFileNotices();
    }
    void TearDown() override
    {
        // TearDown also runs when an ASSERT in SetUp has failed, so the frame may be missing. If
        // it is there, it goes before the session it uses, and the home directory is removed after
        // both.
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
        platform::sys::TakeDamagedFileNotices();
    }
    CountingAlarmList* MakeList()
    {
        auto* list = new CountingAlarmList();  // deletes itself with its window
        EXPECT_TRUE(list->Create(frame));
        return list;
    }
    // The log is kept per user, so the path depends on the session's user name and can be asked
    // for only while center exists.
    std::string LogPath() const
    {
        return CondU8(CPathFactory::GetCondAlarmRetFileName(center->GetUserName()));
    }
};

TEST_F(AlarmListFixture, RowsGoOnTopKeepTheirKindAndTheListKeeps299)
{
    CountingAlarmList* list = MakeList();
    CGridCtrlSys& grid = list->GetGrid();
    ASSERT_EQ(grid.GetColumnCount(), 7);
    EXPECT_EQ(CondU8(grid.GetItemText(0, 6)), "预警条件");

    CAlarmCenterNew* centre = doc->m_pAlarmCenter;
    for (int i = 1; i <= 300; ++i)
        centre->FireMerchAlarm(merch, L"第" + CString(std::to_wstring(i).c_str()));
    // Row 0 is the header. The 300th alarm pushes out the bottom row, so row 1 holds number 300
    // and row 299 holds number 2.
    EXPECT_EQ(grid.GetRowCount(), 300);  // the header and 299 alarms
    EXPECT_EQ(CondU8(grid.GetItemText(1, 6)), "第300");
    EXPECT_EQ(CondU8(grid.GetItemText(299, 6)), "第2");  // the first is gone
    EXPECT_EQ(CondU8(grid.GetItemText(1, 2)), "600000");
    EXPECT_EQ(list->GetRowKind(1), CDlgAlarmNew::ERKMerch);

    // An arbitrage named like nothing else: on top, without trimming, opened as itself.
    CArbitrageManage::Instance()->Clear();
    CArbitrage def;
    def.m_MerchA.m_pMerch = merch;
    def.m_MerchB.m_pMerch = merch;
    ASSERT_TRUE(CArbitrageManage::Instance()->AddArbitrage(def));
    auto* arb = const_cast<CArbitrage*>(CArbitrageManage::Instance()->FindStored(def));
    centre->FireArbitrageAlarm(arb, L"上破价1.00");
    // The arbitrage row comes on top of the full 300 rows and removes none of them: the limit is
    // applied when a merchandise alarm is added.
    EXPECT_EQ(grid.GetRowCount(), 301);
    EXPECT_EQ(list->GetRowKind(1), CDlgAlarmNew::ERKArbitrage);
    EXPECT_EQ(grid.GetItemText(1, 1), arb->GetShowName());

    // A merchandise row whose name equals an arbitrage's show name still opens the merchandise.
    grid.SetItemText(2, 1, arb->GetShowName());
    // The grid's double-click message is built by hand and sent to the list, which reads the row
    // from iRow. No mouse position is needed.
    NM_GRIDVIEW nm{};
    nm.hdr.hwndFrom = grid.GetSafeHwnd();
    nm.hdr.idFrom = CDlgAlarmNew::IDC_LIST;
    nm.hdr.code = NM_DBLCLK;
    nm.iRow = 2;
    list->SendMessage(WM_NOTIFY, CDlgAlarmNew::IDC_LIST, LPARAM(&nm));
    EXPECT_EQ(frame->shown, std::vector<std::string>{"1:600000@33351"});

    // The arbitrage alarm deleted: its rows go, the others stay.
    centre->DelArbitrageAlarms(arb);  // no alarm: nothing told
    EXPECT_EQ(list->GetRowKind(1), CDlgAlarmNew::ERKArbitrage);
    list->OnAlarmChanged(arb, kAlarmChangeDeleted, 0);
    EXPECT_EQ(grid.GetRowCount(), 300);
    EXPECT_EQ(list->GetRowKind(1), CDlgAlarmNew::ERKMerch);
    CArbitrageManage::Instance()->Clear();
    list->DestroyWindow();
}

TEST_F(AlarmListFixture, PopUpFollowsTheSwitchesAndTheCheckBoxesWriteThem)
{
    CountingAlarmList* list = MakeList();
    CAlarmCenterNew* centre = doc->m_pAlarmCenter;
    struct Case {
        int alarm, prompt;
        unsigned type;
        int popUps;
    };
    const Case cases[] = {{1, 0, 8, 1}, {1, 1, 8, 0}, {0, 0, 8, 0}, {1, 0, 2, 0}};
    for (const Case& c : cases) {
        list->popUps = 0;
        centre->SetAlarmFlag(c.alarm);
        centre->SetPromptFlag(c.prompt);
        centre->SetAlarmType(c.type);
        // The rows of earlier cases stay in the list, so the count is compared with the one just
        // before the firing.
        const int before = list->GetGrid().GetRowCount();
        centre->FireMerchAlarm(merch, L"上破价10.00");
        EXPECT_EQ(list->GetGrid().GetRowCount(), before + 1);  // listed however it is announced
        EXPECT_EQ(list->popUps, c.popUps) << c.alarm << c.prompt << c.type;
    }
    // The check boxes follow the centre and write it back at once.
    centre->SetAlarmFlag(1);
    list->LoadAlarmFlags();
    EXPECT_EQ(list->IsDlgButtonChecked(CDlgAlarmNew::IDC_ALARM_ON), BST_CHECKED);
    // CheckDlgButton changes the box but sends no BN_CLICKED. The command is sent by hand, as a
    // user's click would cause it.
    list->CheckDlgButton(CDlgAlarmNew::IDC_ALARM_ON, BST_UNCHECKED);
    list->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAlarmNew::IDC_ALARM_ON, BN_CLICKED), 0);
    EXPECT_EQ(centre->GetAlarmFlag(), 0);
    list->CheckDlgButton(CDlgAlarmNew::IDC_NO_PROMPT, BST_CHECKED);
    list->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAlarmNew::IDC_NO_PROMPT, BN_CLICKED), 0);
    EXPECT_EQ(centre->GetPromptFlag(), 1);
    list->DestroyWindow();
}

TEST_F(AlarmListFixture, LogSurvivesARestartForAWeekAndADamagedOneIsSetAside)
{
    CountingAlarmList* list = MakeList();
    CAlarmCenterNew* centre = doc->m_pAlarmCenter;
    centre->FireMerchAlarm(merch, L"旧");
    CTick tick;
    // The server's time gives the monitor row a date inside the week that the log keeps.
    tick.m_TimeCurrent = CMsTime(center->GetServerTime());
    const float price = 10.5f, volume = 3000;
    list->AddMonitorAlarm(merch, tick, &price, &volume, L"大单");
    centre->FireMerchAlarm(merch, L"新");
    ASSERT_EQ(list->GetGrid().GetRowCount(), 4);
    EXPECT_EQ(list->GetGrid().GetItemText(2, 0).GetLength(), 5);  // a monitor row shows hh:mm
    list->SaveAlarmRecords();
    list->DestroyWindow();
    pt::Pump();

    CountingAlarmList* again = MakeList();
    CGridCtrlSys& grid = again->GetGrid();
    ASSERT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(CondU8(grid.GetItemText(1, 6)), "新");
    // The grid shows this row's time as hh:mm, and a text without a date counts as expired. That
    // the row is still here means the log was given the full date.
    EXPECT_EQ(CondU8(grid.GetItemText(2, 6)), "大单");  // the monitor row kept its date
    EXPECT_EQ(CondU8(grid.GetItemText(3, 6)), "旧");
    // After a reload the row is a plain record: the kind it had when it fired is not restored.
    EXPECT_EQ(again->GetRowKind(1), CDlgAlarmNew::ERKRecord);
    again->DestroyWindow();
    pt::Pump();

    // A damaged log: set aside (the user told once), an empty list, the next save a new log.
    {
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before the next list reads it.
        std::ofstream(LogPath(), std::ios::trunc) << "{\"data\":[{";
    }
    CountingAlarmList* third = MakeList();
    EXPECT_EQ(third->GetGrid().GetRowCount(), 1);
    EXPECT_EQ(platform::sys::TakeDamagedFileNotices().size(), 1u);
    third->SaveAlarmRecords();
    std::vector<std::vector<CString>> rows;
    std::ifstream in(LogPath());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The list was empty when it was saved, so this also shows that the new log replaced the
    // broken text with one that can be read.
    EXPECT_TRUE(CDlgAlarmNew::RecordsFromJson(text, rows));
    third->DestroyWindow();
}

TEST_F(AlarmListFixture, PriceDialogRefusesBadInputAndKeepsWhatItDoesNotShow)
{
    struct Case {
        const wchar_t *up, *down;
        bool ok;
    };
    const Case cases[] = {{L"12", L"10", true}, {L"10", L"12", false}, {L"0", L"5", true}, {L"-1", L"0", false}};
    for (const Case& c : cases) {
        CDlgAlarmModifyNew dlg(frame);
        // Slot 2 and the cloud flag have no field in the dialog. They are set to 1 so that a
        // dialog that rebuilt the conditions from its fields alone would be caught losing them.
        CAlarmConditions in = CondOf(11, 9, 0, 0, 1);
        in.m_bCloud = 1;
        dlg.SetConditions(in);
        dlg.SetMerchInfo(merch);
        bool accepted = false;
        CString caption;
        // DoModal does not return while the dialog is open, so the input is made from this hook,
        // installed beforehand. The closing command is posted, not sent, so the dialog handles it
        // in its own loop after the hook has returned.
        auto old = platform::ui::SetModalHook([&](HWND h) {
            if (h != dlg.GetSafeHwnd())
                return false;
            dlg.GetWindowText(caption);
            dlg.SetDlgItemText(CDlgAlarmModifyNew::IDC_UPPER, c.up);
            dlg.SetDlgItemText(CDlgAlarmModifyNew::IDC_LOWER, c.down);
            accepted = dlg.ValidateInput();
            ::PostMessageW(h, WM_COMMAND, accepted ? IDOK : IDCANCEL, 0);
            return false;
        });
        const INT_PTR result = dlg.DoModal();
        // The lambda refers to locals of this round, so the former hook must be back before they
        // go out of scope.
        platform::ui::SetModalHook(old);
        EXPECT_EQ(accepted, c.ok) << CondU8(c.up) << " " << CondU8(c.down);
        EXPECT_EQ(result, c.ok ? IDOK : IDCANCEL);
        EXPECT_EQ(CondU8(caption), "预警条件 - " + CondU8(merch->m_MerchInfo.m_StrMerchCnName));
        CAlarmConditions out;
        // After a cancel this gives the conditions that were set, not what was typed: with 10 and
        // 12 entered, the upper break is still 11.
        dlg.GetConditions(out);
        EXPECT_EQ(out.m_aValues[2], 1.0f);  // passed through
        EXPECT_EQ(out.m_bCloud, 1);
        if (c.ok)
            EXPECT_EQ(out.m_aValues[0], float(_wtof(c.up)));
        else
            EXPECT_EQ(out.m_aValues[0], 11.0f);
    }
}

// A view's 设置条件预警 on 600000: the dialog's conditions become the merchandise's alarm (a
// second time the existing one is changed), the alarms are switched on and the merchandise
// is shown in the intraday chart.
class AlarmCommandView : public CIoViewDetail {
public:
    using CIoViewBase::OnMerchAlarmCommand;
};

TEST_F(AlarmListFixture, ViewCommandSetsThePriceAlarm)
{
    AlarmCommandView view;
    view.SetCenterManager(center);
    view.OnVDataMerchChanged(1, L"600000", merch);
    CAlarmCenterNew* centre = doc->m_pAlarmCenter;
    // Switched off first, so that the 1 expected at the end can only come from the command.
    centre->SetAlarmFlag(0);
    struct Case {
        const wchar_t* upper;
        float stored;
    };
    for (const Case& c : {Case{L"12.5", 12.5f}, Case{L"13", 13.f}}) {
        auto old = platform::ui::SetModalHook([&](HWND h) {
            // The command creates its dialog itself and the test has no pointer to it, so the
            // dialog is recognised by its class.
            if (!dynamic_cast<CDlgAlarmModifyNew*>(CWnd::FromHandle(h)))
                return false;
            ::SetDlgItemTextW(h, CDlgAlarmModifyNew::IDC_UPPER, c.upper);
            ::PostMessageW(h, WM_COMMAND, IDOK, 0);
            return false;
        });
        view.OnMerchAlarmCommand();
        platform::ui::SetModalHook(old);
        CAlarmConditions got;
        // The first round adds the alarm with 12.5. The second must read back 13, so the existing
        // alarm has to take over the new value.
        ASSERT_TRUE(centre->GetMerchFixAlarms(merch, got));
        EXPECT_EQ(got.m_aValues[0], c.stored);
    }
    EXPECT_EQ(centre->GetAlarmFlag(), 1);
    EXPECT_EQ(frame->shown, (std::vector<std::string>{"1:600000@33351", "1:600000@33351"}));
    view.SetCenterManager(nullptr);
}

TEST_F(AlarmListFixture, LanguageChangeConvertsTheListedTexts)
{
    CountingAlarmList* list = MakeList();
    doc->m_pAlarmCenter->FireMerchAlarm(merch, L"上破价10.80");
    CLanguage::GetInistance().SetLanguageType(ELTTraditionalChinese);
    CUiNotifyCenter::GetInistance()->SendUiUpdateMsg();
    EXPECT_EQ(CondU8(list->GetGrid().GetItemText(1, 6)), "上破價10.80");
    EXPECT_EQ(CondU8(list->GetGrid().GetItemText(0, 6)), CondU8(LgConvertTS(L"预警条件")));
    // The language belongs to one shared instance, so it is put back for the tests that follow.
    CLanguage::GetInistance().SetLanguageType(ELTSimplifiedChinese);
    CUiNotifyCenter::GetInistance()->SendUiUpdateMsg();
    EXPECT_EQ(CondU8(list->GetGrid().GetItemText(1, 6)), "上破价10.80");
    list->DestroyWindow();
    pt::Pump();
    // The list has deleted itself with its window, and its pointer serves here as an address to
    // look up. A registration left behind would send the next update to a dead object.
    EXPECT_FALSE(CUiNotifyCenter::GetInistance()->IsRegistered(list));
}

TEST_F(AlarmListFixture, ASkinChangeGivesTheListAndItsSettingPageTheNewSkinsColours)
{
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
    CountingAlarmList* list = MakeList();
    auto* pPage = dynamic_cast<CDlgAlarmSettingNew*>(list->GetSettingPanel());
    ASSERT_NE(pPage, nullptr);
    list->ShowWindow(SW_SHOW);
    pt::Pump();
    // Plain client: the list's margin at its top-left corner, the page's right of its page buttons.
    const auto ListMargin = [&] {
        CRect rcWindow;
        list->GetWindowRect(&rcWindow);
        CPoint pt(2, 2);
        list->ClientToScreen(&pt);
        return pt::RenderedPixel(list->GetSafeHwnd(), pt.x - rcWindow.left, pt.y - rcWindow.top);
    };
    const auto PageClient = [&] {
        CRect rc;
        pPage->GetClientRect(&rc);
        return pt::RenderedPixel(pPage->GetSafeHwnd(), rc.right - 4, 3);
    };
    COLORREF aListBk[2] = {0, 0};
    // The list was made under skin 0, so starting with 1 makes the first step a real change.
    // Ending with 0 leaves the shared skin as it was at the start. The skin number is also the
    // index into aListBk.
    for (int skin : {1, 0}) {
        CSkinManager::Ins()->ChangeSkinType(skin);  // told to every window as a skin change
        pt::Pump();
        const COLORREF clrClient = CSkinManager::Ins()->GetOneColor(ESOCClientBk);
        EXPECT_EQ(ListMargin(), clrClient) << skin;
        EXPECT_EQ(PageClient(), clrClient) << skin;
        aListBk[skin] = pPage->PriceList().GetBkColor();
        EXPECT_EQ(aListBk[skin], CFaceScheme::Instance()->GetSysColor(0)) << skin;
        EXPECT_EQ(pPage->FormulaList().GetTextColor(), CFaceScheme::Instance()->GetSysColor(1)) << skin;
    }
    // If both skins had the same colours, the comparisons above would pass without a repaint, so
    // the colours are required to differ.
    EXPECT_NE(aListBk[0], aListBk[1]);
    EXPECT_NE(CSkinManager::Ins()->GetOneColor(ESOCClientBk, ESTBlack), CSkinManager::Ins()->GetOneColor(ESOCClientBk, ESTWhite));
    list->DestroyWindow();
    pt::Pump();
}

TEST_F(AlarmListFixture, PicturesInBothSkins)
{
    CAlarmCenterNew* centre = doc->m_pAlarmCenter;
    for (int skin : {0, 1}) {
        // The skin is set before the windows are made, so they start in it and need no change
        // message.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const std::string suffix = skin ? "_white.png" : "_black.png";
        CountingAlarmList* list = MakeList();
        centre->SetAlarmFlag(1);
        list->LoadAlarmFlags();
        centre->FireMerchAlarm(merch, L"下破价10.20");
        // Fired last, so this row is the upper one in the picture.
        centre->FireMerchAlarm(merch, L"上破价10.80");
        list->ShowWindow(SW_SHOW);
        pt::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(list->GetSafeHwnd(), "condition_alarm_list" + suffix));
        list->DestroyWindow();
        pt::Pump();

        CDlgAlarmModifyNew dlg(frame);
        dlg.SetMerchInfo(merch);
        dlg.SetConditions(CondOf(10.8f, 10.2f, 5, 0));
        auto old = platform::ui::SetModalHook([&](HWND h) {
            if (h != dlg.GetSafeHwnd())
                return false;
            // The hook runs while the dialog is opening; pumping lets it paint before its picture
            // is taken.
            pt::Pump();
            EXPECT_TRUE(picture::SavedWithItsTexts(h, "price_alarm_dialog" + suffix));
            ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        dlg.DoModal();
        platform::ui::SetModalHook(old);
    }
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
}

} // namespace
