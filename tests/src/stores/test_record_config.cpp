// The quote recorder without a database: its configuration file, request times, the K-line
// request sequence and its timeout, moving averages, value texts and the timed K-line pass,
// against the embedded market on its manual clock.
#include "app/session_support.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "stores/RecordDataCenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// The converted text lives in a temporary that dies at the end of the expression, so it is copied
// into a std::string. Narrow text also compares directly with the literals below and prints in a
// failure message.
std::string Utf8(const CString& s) { return std::string(CW2A(s, CP_UTF8)); }

// Monday 2024-06-03, a trading day; Beijing time is UTC+8.
CGmtTime Beijing(int day, int hour, int minute, int second = 0)
{
    // The hour may go below zero: Beijing(4, 0, 30) passes hour -8 of 4 June and has to come out
    // as 16:30 UTC on 3 June. The tests that use early hours depend on CGmtTime carrying this over
    // to the day before.
    return CGmtTime(2024, 6, day, hour - 8, minute, second);
}

// A complete database element without dbport, so whoever reads it falls back to the default port.
// It comes first in a body, and a test appends the other three elements after it.
const char* const kDb = R"(<DataBase address="db.local" dbname="quotes" username="rec" password="pw"/>)";

// Each test gets its own home directory and its own market center. The center stands at Monday
// 10:00 Beijing time until a test advances the clock, so server times can be compared exactly.
class RecorderConfigTest : public ::testing::Test {
protected:
    fs::path home;
    CAbsCenterManager* center = nullptr;

    void SetUp() override
    {
        home = apptest::MakeTestHome("recconfig");
        // The roots are redirected before the center exists, so that paths it asks for while
        // starting already lie in the test home. The resource path is handed back unchanged.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        T_CenterConfig config;
        // With the manual clock, time passes only through AdvanceClock. The timeout and
        // once-per-minute tests need this to stand exactly on their limits.
        config.m_bManualClock = true;
        config.m_uSeed = 11;
        config.m_iStartTime = Beijing(3, 10, 0).GetTime();
        config.m_StrPrivateRoot = CString((home / "users").c_str());
        config.m_StrAccountFile = CString((home / "accounts.ini").c_str());
        center = CreateCenterManager(config);
        ASSERT_NE(center, nullptr);
        // The worker finishes first and its messages are pumped afterwards; in the other order,
        // messages posted late would run in the middle of a test.
        center->WaitWorkerIdle(60000);
        platform::test::Pump();
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp, so center can still be null here.
        // The center goes before its home directory, where its users and accounts are kept.
        if (center)
            center->Release();
        platform::test::Pump();
        apptest::RemoveTestHome(home);
    }

    // Writes the body into the one sqlconfig.xml of this home and returns its path. A second call
    // overwrites the first file, so a recorder must have read its configuration before the next
    // one is written.
    CString Config(const std::string& body)
    {
        const fs::path file = home / "sqlconfig.xml";
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before a recorder opens it.
        std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SqlConfig>" << body << "</SqlConfig>\n";
        return CString(file.c_str());
    }
    // Reads the file from disk again, which shows what ReadConfig wrote back into it.
    std::string ConfigText()
    {
        std::ifstream in(home / "sqlconfig.xml");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Gives the center's own object, so tests can look it up by pointer in the recorder's sets.
    // The market comes first here but second in FindMerch.
    CMerch* Merch(int iMarketId, const wchar_t* pszCode) { return center->GetMerchManager()->FindMerch(pszCode, iMarketId); }
};

}  // namespace

TEST_F(RecorderConfigTest, TheFileGivesDatabaseMerchandiseCyclesAndAverages)
{
    CRecordDataCenter rec(center);
    // Of the five merchandise entries two survive: the repeated 600000 counts once, 999999 is
    // unknown, and 000001 is found only with its market 1001. Of the five cycles 5 and 1000
    // survive.
    rec.SetConfigPath(Config(std::string(kDb) +
                             R"(<Merchs><M code="600000" id="1"/><M code="600000" id="1"/><M code="999999" id="1"/>
                                <M code="000001"/><M code="000001" id="1001"/></Merchs>
                                <Circles><C value="5" reqtime="-1"/><C value="600" reqtime="0"/>
                                <C value="1000" reqtime="0"/><C value="5" reqtime="0"/><C value="1"/></Circles>
                                <MA><P value="250"/><P value="-5"/><P value="7"/><P value="9"/></MA>)"));
    ASSERT_TRUE(rec.ReadConfig());
    EXPECT_EQ(rec.GetPort(), 1433);  // no dbport
    EXPECT_EQ(rec.GetMerchs().size(), 2u);  // listed twice, recorded once; unknown ones skipped
    EXPECT_TRUE(rec.GetMerchs().count(Merch(1, L"600000")));
    EXPECT_TRUE(rec.GetMerchs().count(Merch(1001, L"000001")));
    ASSERT_EQ(rec.GetCycles().size(), 2u);  // 600 is no cycle; 1 has no request time
    EXPECT_EQ(Utf8(rec.GetCycles().at(5).m_StrTableName), "KLine5");
    EXPECT_EQ(rec.GetCycles().at(5).m_TimeRequest.GetTime(), -1);  // the first entry of a cycle stays
    EXPECT_EQ(Utf8(rec.GetCycles().at(1000).m_StrTableName), "KLine1000");
    int ma[3];
    rec.GetMaParams(ma);
    // Periods are held within 0 to 200: 250 comes back as 200 and -5 as 0, while 7 passes
    // unchanged.
    EXPECT_EQ(ma[0], 200);
    EXPECT_EQ(ma[1], 0);
    EXPECT_EQ(ma[2], 7);  // the fourth is not read
    // A request time is used once.
    const std::string text = ConfigText();
    // The recorder keeps the -1 in memory, as checked above, but the file no longer holds it.
    // Reading the file again would therefore not repeat the large request.
    EXPECT_EQ(text.find("reqtime=\"-1\""), std::string::npos) << text;
    EXPECT_NE(text.find("<C value=\"5\" reqtime=\"0\""), std::string::npos) << text;
}

TEST_F(RecorderConfigTest, AMissingElementOrRequiredAttributeFailsTheRead)
{
    // The three elements after the database, all empty. The first two cases add them so that only
    // the database element can be the cause of the failure.
    const std::string rest = R"(<Merchs/><Circles/><MA/>)";
    const std::string cases[] = {
        R"(<DataBase address="db.local" dbname="quotes" username="rec"/>)" + rest,            // no password
        R"(<DataBase address="" dbname="quotes" username="rec" password="pw"/>)" + rest,     // empty address
        std::string(kDb) + R"(<Merchs/><Circles/>)",                                          // no fourth child
        "",
    };
    for (const std::string& body : cases) {
        // A new recorder for each case, so nothing read from one body can help the next one
        // through.
        CRecordDataCenter rec(center);
        rec.SetConfigPath(Config(body));
        EXPECT_FALSE(rec.ReadConfig()) << body;
    }
    CRecordDataCenter rec(center);
    rec.SetConfigPath(CString((home / "missing.xml").c_str()));
    EXPECT_FALSE(rec.ReadConfig());
    // Start fails as well when its configuration cannot be read.
    EXPECT_FALSE(rec.Start());
}

// The position of an average decides which of the three values it fills, so an entry without a
// value must count as 0 and not be dropped. Otherwise 12 would move from the second place to the
// first.
TEST_F(RecorderConfigTest, AnAverageWithoutValueKeepsItsPlace)
{
    CRecordDataCenter rec(center);
    rec.SetConfigPath(Config(std::string(kDb) + R"(<Merchs/><Circles/><MA><P/><P value="12"/></MA>)"));
    ASSERT_TRUE(rec.ReadConfig());
    int ma[3];
    rec.GetMaParams(ma);
    EXPECT_EQ(ma[0], 0);
    EXPECT_EQ(ma[1], 12);
    EXPECT_EQ(ma[2], 0);
}

TEST_F(RecorderConfigTest, RequestTimesAreBeijingTimesNotAfterTheServerTime)
{
    // The texts "0" and "-1" pass through as numbers. Any other text needs 14 digits that form a
    // real date and time, read as Beijing time: 11:26:30 becomes 03:26:30 UTC.
    CRecordDataCenter rec(center);
    struct Case {
        const wchar_t* text;
        bool ok;
        int64_t time;
    } cases[] = {
        {L"0", true, 0},
        {L"-1", true, -1},
        {L"20110318112630", true, CGmtTime(2011, 3, 18, 3, 26, 30).GetTime()},
        {L"2011031811263", false, 0},    // 13 characters
        {L"20110230112630", false, 0},   // 30 February
        {L"20110318242630", false, 0},   // hour 24
        {L"2011031811263x", false, 0},
        {L"20240603100001", false, 0},   // a second after the server time
        {L"20240603100000", true, Beijing(3, 10, 0).GetTime()},
    };
    for (const Case& c : cases) {
        // The start value 12345 matches no expected time, so a text that is accepted without
        // setting the time still fails the check. For refused texts only the return value counts.
        CGmtTime t(12345);
        EXPECT_EQ(rec.ParseRequestTime(c.text, t), c.ok) << Utf8(c.text);
        if (c.ok) {
            EXPECT_EQ(t.GetTime(), c.time) << Utf8(c.text);
        }
    }
}

TEST_F(RecorderConfigTest, CyclesOfOneBaseTypeShareTheWidestRequest)
{
    CRecordDataCenter rec(center);
    // Cycles 1 and 3 minutes both come from minute bars; 1000 from day bars.
    rec.SetConfigPath(Config(std::string(kDb) +
                             R"(<Merchs><M code="600000" id="1"/><M code="000001" id="1001"/></Merchs>
                                <Circles><C value="1" reqtime="0"/><C value="3" reqtime="20240603093000"/>
                                <C value="1000" reqtime="-1"/></Circles>
                                <MA><P value="5"/><P value="10"/><P value="0"/></MA>)"));
    ASSERT_TRUE(rec.ReadConfig());
    ASSERT_TRUE(rec.BuildRequestSequence());
    // Three cycles need only two requests per merchandise, because 1 and 3 are both built from
    // minute bars.
    ASSERT_EQ(rec.GetBaseRequests().size(), 2u);
    EXPECT_EQ(rec.GetCycles().at(3).m_eKLineTypeBase, EKTBMinute);
    EXPECT_EQ(rec.GetCycles().at(3).m_iMultiple, 3);
    // The longest average has 10 bars, and a 3-minute bar takes 3 minute bars, so 3 x 10 = 30 are
    // needed. A day bar is its own base, which gives 1 x 10.
    EXPECT_EQ(rec.GetRequiredCounts().at(EKTBMinute), 30);  // the later cycle's 3 x 10
    EXPECT_EQ(rec.GetRequiredCounts().at(EKTBDay), 10);

    // Each merchandise has its own list of requests, minute bars first and day bars last. The loop
    // expects the same pair for both.
    auto pending = rec.GetPendingRequests();
    ASSERT_EQ(pending.size(), 2u);
    // The clock has not moved since the sequence was built, so this is the very time the requests
    // were given as their end.
    const CGmtTime now = center->GetServerTime();
    for (auto& [merch, reqs] : pending) {
        ASSERT_EQ(reqs.size(), 2u);
        const CMmiReqMerchKLine* minute = reqs.front();
        EXPECT_EQ(minute->m_eKLineTypeBase, EKTBMinute);
        EXPECT_EQ(minute->m_eReqTimeType, ERTYSpecifyTime);  // the range wins over "0"
        // The range runs from the configured 09:30 to the server time, 10:00. Cycle 1 asked with
        // "0" and shares this request.
        EXPECT_EQ(minute->m_TimeStart, Beijing(3, 9, 30));
        EXPECT_EQ(minute->m_TimeEnd, now);
        const CMmiReqMerchKLine* day = reqs.back();
        EXPECT_EQ(day->m_eKLineTypeBase, EKTBDay);
        // Request time -1 turns into a count: 10000 bars back from the server time.
        EXPECT_EQ(day->m_eReqTimeType, ERTYFrontCount);
        EXPECT_EQ(day->m_iFrontCount, 10000);
        EXPECT_EQ(day->m_TimeSpecify, now);
        EXPECT_EQ(day->m_iMarketId, merch->GetMarketId());
    }
}

TEST_F(RecorderConfigTest, RequestTimeZeroAsksForTheBarsTheAveragesNeed)
{
    CRecordDataCenter rec(center);
    rec.SetConfigPath(Config(std::string(kDb) + R"(<Merchs><M code="600000" id="1"/></Merchs>
                                <Circles><C value="2000" reqtime="0"/></Circles><MA><P value="4"/></MA>)"));
    ASSERT_TRUE(rec.ReadConfig());
    ASSERT_TRUE(rec.BuildRequestSequence());
    auto pending = rec.GetPendingRequests();
    ASSERT_EQ(pending.size(), 1u);
    // The longest average of 4 weeks times 5 day bars per week gives 20 bars.
    EXPECT_EQ(pending.begin()->second.front()->m_iFrontCount, 5 * 4);  // a week is five day bars

    // The file is overwritten here, which is harmless to the first recorder as it has already read
    // it. Reading succeeds even though 600 is skipped; only building the sequence fails, since no
    // cycle is left.
    CRecordDataCenter none(center);
    none.SetConfigPath(Config(std::string(kDb) + R"(<Merchs/><Circles><C value="600" reqtime="0"/></Circles><MA/>)"));
    ASSERT_TRUE(none.ReadConfig());
    EXPECT_FALSE(none.BuildRequestSequence());  // no cycle, no request
}

TEST_F(RecorderConfigTest, UnansweredRequestsTimeOutAfterTwoMinutes)
{
    CRecordDataCenter rec(center);
    rec.SetConfigPath(Config(std::string(kDb) + R"(<Merchs><M code="600000" id="1"/></Merchs>
                                <Circles><C value="1000" reqtime="0"/><C value="5" reqtime="0"/></Circles><MA/>)"));
    ASSERT_TRUE(rec.ReadConfig());
    ASSERT_TRUE(rec.BuildRequestSequence());
    // False alone does not tell whether a request went out, because a successful send below
    // returns false too. The request id, still at its starting -100, shows that nothing was sent.
    EXPECT_FALSE(rec.RequestNext());  // not allowed yet: nothing sent
    EXPECT_EQ(rec.GetPendingRequestId(), -100);

    // Setting the send time to the current tick stands in for a request that is waiting for its
    // answer.
    rec.SetSendTimeForTest(int64_t(::GetTickCount()));
    // After 119 seconds the recorder still waits. One more second makes exactly 120000 ms, which
    // already counts as timed out.
    platform::test::AdvanceClock(119000);
    rec.OnTimer(CRecordDataCenter::kTimerId);
    EXPECT_FALSE(rec.IsNextRequestAllowed());
    platform::test::AdvanceClock(1000);
    rec.OnTimer(CRecordDataCenter::kTimerId);
    EXPECT_TRUE(rec.IsNextRequestAllowed());

    EXPECT_FALSE(rec.RequestNext());  // sent: the chain goes on
    // A real send replaces the starting id, sets the send time and takes one request off the list,
    // leaving one of the two.
    EXPECT_GE(rec.GetPendingRequestId(), 0);
    EXPECT_NE(rec.GetSendTime(), -1);
    EXPECT_EQ(rec.GetPendingRequests().begin()->second.size(), 1u);
}

TEST(RecorderValues, MovingAveragesGrowTheirWindowAtTheStart)
{
    CKLine bars[4];
    const float closes[4] = {10, 11, 12, 13};
    for (int i = 0; i < 4; ++i)
        bars[i].m_fPriceClose = closes[i];
    std::vector<float> ma;
    ASSERT_TRUE(CRecordDataCenter::CalcMa(bars, 4, 3, ma));
    // The window grows until it holds 3 bars: 10, then (10 + 11) / 2 = 10.5, (10 + 11 + 12) / 3 =
    // 11 and (11 + 12 + 13) / 3 = 12. These values are exact in a float, so plain equality is
    // enough.
    EXPECT_EQ(ma, (std::vector<float>{10, 10.5f, 11, 12}));
    // Without bars the call fails and also empties the result, which still held four averages from
    // the call before. A period of 0 and a null pointer are refused too.
    EXPECT_FALSE(CRecordDataCenter::CalcMa(bars, 0, 3, ma));
    EXPECT_TRUE(ma.empty());
    EXPECT_FALSE(CRecordDataCenter::CalcMa(bars, 4, 0, ma));
    EXPECT_FALSE(CRecordDataCenter::CalcMa(nullptr, 4, 3, ma));
}

TEST(RecorderValues, TimesAreBeijingWallClockAndNumbersTakeThePriceDecimals)
{
    EXPECT_EQ(Utf8(CRecordDataCenter::TimeText(Beijing(3, 15, 0))), "2024-06-03 15:00:00");
    // This moment is 16:30 UTC on 3 June, so the text must show the Beijing date and not the UTC
    // one. The next line crosses midnight in the same way, from 17:30 UTC.
    EXPECT_EQ(Utf8(CRecordDataCenter::TimeText(Beijing(4, 0, 30))), "2024-06-04 00:30:00");
    EXPECT_EQ(Utf8(CRecordDataCenter::TimeText(CGmtTime(2011, 3, 18, 17, 30, 0))), "2011-03-19 01:30:00");
    // The second argument is the number of decimals. The text is rounded, not cut: 12.3456 gives
    // 12.35, and with 0 decimals there is no point at all.
    EXPECT_EQ(Utf8(CRecordDataCenter::NumberText(12.3456, 2)), "12.35");
    EXPECT_EQ(Utf8(CRecordDataCenter::NumberText(-3, 0)), "-3");
}

TEST(RecorderValues, BatchStatementsCarryOnePlaceholderPerValue)
{
    CString del, ins;
    CRecordDataCenter::BuildKLineBatchSql(EDDPostgres, L"KLine5", 50, del, ins);
    const std::string remove = Utf8(del);
    // The delete statement takes one value more than there are bars: 50 + 1.
    EXPECT_EQ(std::count(remove.begin(), remove.end(), '?'), 51);
    const std::string insert = Utf8(ins);
    // Thirteen columns for each of 50 bars make 650 placeholders. Values have to be bound row by
    // row in the column order checked below.
    EXPECT_EQ(std::count(insert.begin(), insert.end(), '?'), 50 * 13);
    // Searching backwards from position 0 can only match at the start, so this tests the beginning
    // of the text. The column order is also that of a queued row: close is index 6 and the
    // averages are 10 to 12.
    EXPECT_EQ(insert.rfind("INSERT INTO KLine5 (code, name, time, priceopen, pricehigh, pricelow, priceclose, priceavg, "
                           "volume, hold, ma1, ma2, ma3) VALUES (?",
                           0),
              0u);
}

TEST_F(RecorderConfigTest, TheTimedPassWritesTheNewestBarOncePerMinute)
{
    CRecordDataCenter rec(center);
    rec.SetConfigPath(Config(std::string(kDb) + R"(<Merchs><M code="600000" id="1"/><M code="000001" id="1001"/></Merchs>
                                <Circles><C value="1000" reqtime="0"/><C value="5" reqtime="0"/></Circles>
                                <MA><P value="5"/><P value="0"/><P value="20"/></MA>)"));
    ASSERT_TRUE(rec.ReadConfig());
    ASSERT_TRUE(rec.BuildRequestSequence());
    EXPECT_EQ(rec.GetRequiredCounts().at(EKTBDay), 20);
    // 12 day bars closing 1 to 12 for the first merchandise; the second has no day bars and
    // neither has five-minute bars.
    CMerch* merch = Merch(1, L"600000");
    CMerch* other = Merch(1001, L"000001");
    ASSERT_TRUE(merch && other);
    // Bars already in the node are removed, so the averages below come only from the twelve bars
    // added here.
    CMerchKLineNode* node = merch->GetOrCreateMerchKLineNode(EKTBDay);
    node->m_KLines.RemoveAll();
    for (int i = 1; i <= 12; ++i) {
        CKLine bar;
        // The bars lie on 11 to 22 May at midnight UTC, which is why the newest one appears as
        // 08:00 Beijing time in the row.
        bar.m_TimeCurrent = CGmtTime(2024, 5, 10 + i, 0, 0, 0);
        bar.m_fPriceOpen = bar.m_fPriceHigh = bar.m_fPriceLow = bar.m_fPriceClose = float(i);
        node->m_KLines.Add(bar);
    }
    // Two merchandises with two cycles could give four rows. Clearing the other bars leaves just
    // one, as a cycle without bars queues nothing.
    if (CMerchKLineNode* p = other->FindMerchKLineNode(EKTBDay))
        p->m_KLines.RemoveAll();
    for (CMerch* m : {merch, other})
        if (CMerchKLineNode* p = m->FindMerchKLineNode(EKTB5Min))
            p->m_KLines.RemoveAll();

    // A pass with recording off queues nothing and does not use up the minute: the pass right
    // after switching on writes at once.
    rec.RecordOnTimer();
    EXPECT_EQ(rec.GetQueuedItemCount(), 0u);  // recording is off
    rec.SetRecordingEnabled(true);
    rec.RecordOnTimer();
    auto items = rec.GetQueuedItems();
    ASSERT_EQ(items.size(), 1u);
    const T_RecordItem& item = items.front();
    EXPECT_EQ(Utf8(item.m_StrTable), "KLine1000");
    EXPECT_FALSE(item.m_bBatch);
    // Only the newest of the twelve bars is queued, as a single row and not as a batch.
    ASSERT_EQ(item.m_aBars.size(), 1u);
    const std::vector<CString>& row = item.m_aBars[0];
    EXPECT_EQ(Utf8(row[0]), "600000");
    EXPECT_EQ(Utf8(row[2]), "2024-05-22 08:00:00");
    EXPECT_EQ(Utf8(row[6]), "12.00");   // close
    EXPECT_EQ(Utf8(row[10]), "10.00");  // the 5-bar average of 8 to 12
    EXPECT_EQ(Utf8(row[11]), "0.00");   // no second average
    EXPECT_EQ(Utf8(row[12]), "6.50");   // all 12 closes: fewer than 20 bars are there

    // The newest bar moves on; a pass within the minute writes nothing, the next one does (and,
    // the bar's row being still queued, its newest values replace the queued ones).
    node->m_KLines[11].m_fPriceClose = 13;
    platform::test::AdvanceClock(59000);
    rec.RecordOnTimer();
    ASSERT_EQ(rec.GetQueuedItemCount(), 1u);
    EXPECT_EQ(Utf8(rec.GetQueuedItems().front().m_aBars[0][6]), "12.00");
    // Now exactly 60 seconds have passed since the last write, and that is enough for the next
    // one.
    platform::test::AdvanceClock(1000);
    rec.RecordOnTimer();
    ASSERT_EQ(rec.GetQueuedItemCount(), 1u);
    EXPECT_EQ(Utf8(rec.GetQueuedItems().front().m_aBars[0][6]), "13.00");
    // The 5-bar average follows the new close: (8 + 9 + 10 + 11 + 13) / 5 = 10.2.
    EXPECT_EQ(Utf8(rec.GetQueuedItems().front().m_aBars[0][10]), "10.20");
}
