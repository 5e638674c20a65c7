// The quote recorder against real databases: a PostgreSQL server this executable starts (once)
// and an SQLite file. The embedded market runs on its manual clock; the rows the recorder writes
// (report upserts, deals, bars of three cycles with their averages) are read back and compared
// with the market's own data; a server stopped and started again mid-run loses and doubles
// nothing.
#include "app/session_support.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "stores/DataBase.h"
#include "stores/RecordDataCenter.h"
#include "stores/pg_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// GoogleTest messages and std::string searches need narrow text, so every CString that ends up in
// one passes through here.
std::string Utf8(const CString& s) { return std::string(CW2A(s, CP_UTF8)); }

// Reads in binary mode, so line ends and UTF-8 bytes arrive as they were written. A file that
// cannot be opened gives an empty string rather than an error; callers notice because they search
// the text for something that must be there.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using dbtest::PgEnvironment;

// Beijing is eight hours ahead of GMT, so Beijing(3, 10, 0) is 02:00 GMT on 3 June 2024. Year and
// month are fixed, and an hour below 8 would hand the constructor a negative number.
CGmtTime Beijing(int day, int hour, int minute, int second = 0)
{
    return CGmtTime(2024, 6, day, hour - 8, minute, second);
}

const wchar_t* const kNumber = L"NUMERIC(20,4)";
// Differs on purpose from the password in the fixture's own connection strings: it reaches the
// recorder only through the config file, and the log test searches the recorder's output for
// exactly this text.
const char* const kPassword = "Pw-7c1e9";  // the server trusts its socket: any password does

// The format takes the table name and then ten number types, one for each column from priceopen to
// ma3; a new number column needs one more argument. The table has no key or unique index, so a bar
// written twice shows up as an extra row instead of being refused by the database.
CString KLineTable(const wchar_t* name)
{
    CString s;
    s.Format(L"CREATE TABLE %s (code VARCHAR(16), name VARCHAR(40), time TIMESTAMP, priceopen %s, pricehigh %s, "
             L"pricelow %s, priceclose %s, priceavg %s, volume %s, hold %s, ma1 %s, ma2 %s, ma3 %s)",
             name, kNumber, kNumber, kNumber, kNumber, kNumber, kNumber, kNumber, kNumber, kNumber, kNumber);
    return s;
}

// Counts the deals the recorder is to write: those with a deal before them in the merchandise's
// time and sales, while counting is on.
class DealCounter : public CViewDataListner {
public:
    CAbsCenterManager* m_pCenter = nullptr;
    // Filled from the recorder's own set after Start, so deals of other merchandise in the market
    // are not counted.
    std::set<CMerch*> m_setMerchs;
    bool m_bCounting = false;
    int m_iDeals = 0;

    // Runs while the test pumps messages, just as the recorder's handler does, and applies the
    // same rule to each deal of the push. The final total is what the Ticks table must hold.
    void OnRealtimeTick(const CMmiRespRealtimeTick* pResp, int) override
    {
        CMerch* pMerch = m_pCenter->GetMerchManager()->FindMerch(pResp->m_StrMerchCode, pResp->m_iMarketId);
        if (!m_bCounting || !pMerch || !m_setMerchs.count(pMerch) || !pMerch->m_pMerchTimeSales)
            return;
        // Index 0 is the first deal of the series, with nothing before it, and a negative result
        // means not found. Only an index above 0 counts: a push whose deals lie at 0, 1 and 2 adds
        // two.
        for (INT_PTR i = 0; i < pResp->m_aTicks.GetSize(); ++i)
            if (pMerch->m_pMerchTimeSales->QuickFindTickByTime(pResp->m_aTicks[i].m_TimeCurrent) > 0)
                ++m_iDeals;
    }
};

// A message box of the recorder is answered, and its text kept.
class QuietRecorder : public CRecordDataCenter {
public:
    using CRecordDataCenter::CRecordDataCenter;
    // Tests that expect no database trouble assert at the end that this is still empty.
    std::vector<CString> m_aShown;

protected:
    void ShowDbErrorText(const CString& StrText) override { m_aShown.push_back(StrText); }
};

// Each test runs once per dialect against tables that start empty. The usual course is
// WriteConfig, Start, Settle for the history, RunMarket for live data, Settle again and Stop, and
// only then are the rows read back through db.
class RecorderDbTest : public ::testing::TestWithParam<E_DbDialect> {
protected:
    fs::path home;
    // Created in SetUp and released in TearDown. It stays null if SetUp gave up earlier.
    CAbsCenterManager* center = nullptr;
    CDataBase db;  // the test's own connection, to make and read the tables
    DealCounter counter;
    CString StrProvider;

    void SetUp() override
    {
        home = apptest::MakeTestHome("recdb");
        // Must come before the market and any recorder are created, since the recorder's log
        // folder lies under this root. The resource path is handed back unchanged.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        CString StrDatabase;
        if (GetParam() == EDDPostgres) {
            // A fatal assertion in SetUp makes GoogleTest skip the test body but still run
            // TearDown, which therefore has to cope with a half-built fixture.
            ASSERT_NE(PgEnvironment::Server(), nullptr) << "the PostgreSQL server did not start: " << PgEnvironment::Error();
            const std::string socket = PgEnvironment::Server()->SocketDir();
            // A database per test: each starts empty.
            CDataBase admin;
            // PostgreSQL can neither create nor drop the database a session is connected to, so
            // this goes through the standard postgres database. The data source is the socket's
            // folder followed by the port.
            admin.SetConnectionString(L"Provider=PostgreSQL;User ID=vexa;Password=x;Initial Catalog=postgres;Data Source=" +
                                      CString(socket.c_str()) + L",5432;");
            ASSERT_TRUE(admin.Open()) << Utf8(admin.GetLastErrorText());
            // For a parameterized test the name reads like
            // "StopEndsWhileTheServerIsAway/PostgreSQL". It is cut to 40 characters, which with
            // the prefix stays well below PostgreSQL's 63-byte limit for identifiers, and the
            // slash is replaced because an unquoted identifier cannot contain one.
            const CString name(::testing::UnitTest::GetInstance()->current_test_info()->name());
            StrDatabase = L"t_" + name.Left(40);
            StrDatabase.Replace(L'/', L'_');
            // PostgreSQL folds unquoted names to lower case in CREATE DATABASE but takes the name
            // in a connection string literally. With capitals left in, the database would be
            // created under one name and looked up under another.
            StrDatabase.MakeLower();
            // Removes what an earlier run may have left under the same name. Without it the CREATE
            // below would fail on the second run against a server that kept its data.
            admin.Execute(L"DROP DATABASE IF EXISTS " + StrDatabase);
            ASSERT_TRUE(admin.Execute(L"CREATE DATABASE " + StrDatabase)) << Utf8(admin.GetLastErrorText());
            StrProvider = L"PostgreSQL";
            db.SetConnectionString(L"Provider=PostgreSQL;User ID=vexa;Password=x;Initial Catalog=" + StrDatabase +
                                   L";Data Source=" + CString(socket.c_str()) + L",5432;");
            // The same database as in the connection string above, but written as the config
            // element the recorder reads, so the recorder and the test look at the same tables.
            configDb = "<DataBase provider=\"PostgreSQL\" address=\"" + socket + "\" dbname=\"" + Utf8(StrDatabase) +
                       "\" dbport=\"5432\" username=\"vexa\" password=\"" + std::string(kPassword) + "\"/>";
        } else {
            // The file lies in the test's home folder, so it is new for each test and disappears
            // with the folder.
            const std::string file = (home / "quotes.db").string();
            db.SetConnectionString(L"Provider=SQLite;Data Source=" + CString(file.c_str()));
            configDb = "<DataBase provider=\"SQLite\" address=\"local\" dbname=\"" + file +
                       "\" username=\"none\" password=\"" + std::string(kPassword) + "\"/>";
        }
        ASSERT_TRUE(db.Open()) << Utf8(db.GetLastErrorText());
        CString s;
        // Fifteen number columns, fifteen arguments. As with the bar tables there is no unique
        // constraint, so ExpectReport can tell an update from a second insert by counting rows.
        s.Format(L"CREATE TABLE Report (name VARCHAR(40), code VARCHAR(16), priceopen %s, pricehigh %s, pricelow %s, "
                 L"priceclose %s, volume %s, hold %s, pricepreclose %s, priceavg %s, pricepreavg %s, volumecur %s, "
                 L"holddif %s, buyprice1 %s, sellprice1 %s, buyvolume1 %s, sellvolume1 %s, time TIMESTAMP)",
                 kNumber, kNumber, kNumber, kNumber, kNumber, kNumber, kNumber, kNumber, kNumber, kNumber, kNumber,
                 kNumber, kNumber, kNumber, kNumber);
        ASSERT_TRUE(db.Execute(s)) << Utf8(db.GetLastErrorText());
        // priceavg may be NULL; the test of a deal without an average price depends on that.
        s.Format(L"CREATE TABLE Ticks (name VARCHAR(40), code VARCHAR(16), priceclose %s, priceavg %s, volumecur %s, "
                 L"holddif %s, property VARCHAR(8), time TIMESTAMP)",
                 kNumber, kNumber, kNumber, kNumber);
        ASSERT_TRUE(db.Execute(s)) << Utf8(db.GetLastErrorText());
        // The number in a table's name is the cycle's value in the config. All five are made for
        // every test, though a config names only some of them.
        for (const wchar_t* table : {L"KLine1", L"KLine3", L"KLine5", L"KLine1000", L"KLine2000"})
            ASSERT_TRUE(db.Execute(KLineTable(table))) << Utf8(db.GetLastErrorText());

        T_CenterConfig config;
        // With a manual clock the market moves only in AdvanceMarketTime, and with a fixed seed
        // the test does not ask for different random data on each run.
        config.m_bManualClock = true;
        config.m_uSeed = 5;
        // 3 June 2024 is a Monday, and 10:00 is inside the morning session of the mainland
        // exchanges, so advancing the clock by a few minutes produces deals.
        config.m_iStartTime = Beijing(3, 10, 0).GetTime();
        config.m_StrPrivateRoot = CString((home / "users").c_str());
        config.m_StrAccountFile = CString((home / "accounts.ini").c_str());
        center = CreateCenterManager(config);
        ASSERT_NE(center, nullptr);
        // The worker has to finish first and the pump comes second, so that what the worker posted
        // is delivered here and not in the middle of a test.
        center->WaitWorkerIdle(60000);
        platform::test::Pump();
        counter.m_pCenter = center;
    }

    // The counter is a member of the fixture, so it is taken off the market's listener list before
    // the market is released; tests that never added it pass through the same call. The connection
    // is closed before the home folder is removed because the SQLite file lies in that folder.
    void TearDown() override
    {
        if (center) {
            center->DelDataListner(&counter);
            center->Release();
        }
        platform::test::Pump();
        db.Close();
        apptest::RemoveTestHome(home);
    }

    // The DataBase element for the chosen backend, set by SetUp and placed in the file by
    // WriteConfig.
    std::string configDb;

    // In the default cycles only the 5-minute one has reqtime -1, and it is the one whose table is
    // expected to hold the whole series. The cycles with reqtime 0 are only checked for at least
    // one row and the right newest close.
    CString WriteConfig(const char* cycles = "<C value=\"1\" reqtime=\"0\"/><C value=\"5\" reqtime=\"-1\"/>"
                                             "<C value=\"1000\" reqtime=\"0\"/>")
    {
        const fs::path file = home / "sqlconfig.xml";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the recorder can open it. The third average period is 0, which the
        // tests expect to be stored as an ma3 of 0.
        std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SqlConfig>" << configDb
                            << "<Merchs><M code=\"600000\" id=\"1\"/><M code=\"000001\" id=\"1001\"/></Merchs>"
                               "<Circles>" << cycles << "</Circles>"
                               "<MA><P value=\"5\"/><P value=\"10\"/><P value=\"0\"/></MA></SqlConfig>\n";
        return CString(file.c_str());
    }

    // Takes the market first and the code second, the reverse of FindMerch.
    CMerch* Merch(int iMarketId, const wchar_t* pszCode) { return center->GetMerchManager()->FindMerch(pszCode, iMarketId); }

    // Pumps (the market's replies and pushes reach the recorder) until done or the limit.
    bool WaitFor(const std::function<bool()>& done, QuietRecorder& rec, int seconds = 60)
    {
        // The limit is real time on the steady clock, independent of the market's clock and of the
        // platform clock that RunMarket moves. It is checked only between rounds, so one long
        // round can overrun it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            // One round lets the market's worker finish, delivers its messages to the recorder and
            // then gives the recorder its timer call. The condition is tested after that, so even
            // one that already holds costs a full round, and messages still under way are seen
            // first.
            center->WaitWorkerIdle(60000);
            platform::test::Pump();
            rec.OnTimer(CRecordDataCenter::kTimerId);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The market moves on by minutes, 15 seconds a step; each minute the timed pass is due.
    void RunMarket(QuietRecorder& rec, int minutes)
    {
        // Two clocks move together: four steps of 15 seconds take the market forward one minute,
        // then the platform clock jumps 60000 ms. RunMarket(rec, 6) is thus six market minutes and
        // six timed passes, with no real waiting for either clock.
        for (int m = 0; m < minutes; ++m) {
            for (int s = 0; s < 4; ++s) {
                center->AdvanceMarketTime(15);
                center->WaitWorkerIdle(60000);
                platform::test::Pump();
                rec.OnTimer(CRecordDataCenter::kTimerId);
            }
            // A minute later the timed pass is due (its worker tells the UI thread's timer, which
            // is called here at once).
            platform::test::AdvanceClock(60000);
            rec.RecordOnTimer();
        }
    }

    // Everything asked for is answered and everything queued written.
    bool Settle(QuietRecorder& rec, int seconds = 120)
    {
        return WaitFor(
            [&] {
                // All four must hold in the same round, because work passes from one stage to the
                // next: a request that has been answered turns into rows that still have to be
                // written. Testing the queue alone could succeed before the history has arrived.
                return rec.GetPendingRequests().empty() && rec.GetSendTime() == -1 && !rec.HasParkedKLineNode() &&
                       rec.GetQueuedItemCount() == 0;
            },
            rec, seconds);
    }

    // The statement must name its result column n. A failed statement reports a test failure and
    // returns -1, which no real count equals, so the caller's comparison fails as well and the
    // test goes on.
    long Count(const CString& StrSql, const std::vector<CString>& aValues = {})
    {
        CRecordSet rs;
        if (!db.Execute(StrSql, &rs, aValues)) {
            ADD_FAILURE() << Utf8(StrSql) << ": " << Utf8(db.GetLastErrorText());
            return -1;
        }
        long n = -1;
        rs.GetLongField(L"n", n);
        return n;
    }

    // Requires exactly one row, so a missing or doubled row is reported here. NAN equals nothing,
    // not even itself, so a later EXPECT_NEAR or EXPECT_EQ on it cannot pass by accident.
    double Number(const CString& StrSql, const wchar_t* field, const std::vector<CString>& aValues)
    {
        CRecordSet rs;
        if (!db.Execute(StrSql, &rs, aValues) || rs.GetRecordCount() != 1) {
            ADD_FAILURE() << Utf8(StrSql) << ": " << Utf8(db.GetLastErrorText());
            return NAN;
        }
        double f = NAN;
        rs.GetDoubleField(field, f);
        return f;
    }

    // The bars of one cycle: as many rows as the merchandise's series has bars, none twice, the
    // newest with the merchandise's close.
    void ExpectBars(const wchar_t* table, CMerch* merch, E_KLineTypeBase eType, bool bAllBars)
    {
        CMerchKLineNode* node = merch->FindMerchKLineNode(eType);
        // A fatal assertion in a helper leaves only the helper; the calling test continues with
        // its next check.
        ASSERT_TRUE(node && node->m_KLines.GetSize() > 0) << Utf8(table);
        const CString code = merch->GetCode();
        const long rows = Count(CString(L"SELECT COUNT(*) AS n FROM ") + table + L" WHERE code = ?", {code});
        // Bars are told apart by their time alone, within one code. If a bar were stored twice,
        // rows would be one higher than distinct. The alias d is there because PostgreSQL can
        // insist on a name for a subquery in FROM.
        const long distinct =
            Count(CString(L"SELECT COUNT(*) AS n FROM (SELECT DISTINCT time FROM ") + table + L" WHERE code = ?) d", {code});
        EXPECT_EQ(rows, distinct) << Utf8(table) << " " << Utf8(code);
        if (bAllBars) {
            EXPECT_EQ(rows, long(node->m_KLines.GetSize())) << Utf8(table) << " " << Utf8(code);
        } else {
            EXPECT_GE(rows, 1) << Utf8(table);
        }
        const CKLine& last = node->m_KLines[node->m_KLines.GetSize() - 1];
        const int dec = merch->m_MerchInfo.m_iSaveDec;
        // The row is looked up with TimeText, the recorder's own time format, so both sides agree
        // on the text. The expected close is rounded to the merchandise's number of saved
        // decimals: with two, 10.456 becomes round(1045.6) / 100 = 10.46.
        EXPECT_NEAR(Number(CString(L"SELECT priceclose FROM ") + table + L" WHERE code = ? AND time = ?", L"priceclose",
                           {code, CRecordDataCenter::TimeText(last.m_TimeCurrent)}),
                    std::round(last.m_fPriceClose * std::pow(10, dec)) / std::pow(10, dec), 1e-6)
            << Utf8(table);
    }

    void ExpectReport(CMerch* merch)
    {
        ASSERT_NE(merch->m_pRealtimePrice, nullptr);
        const int dec = merch->m_MerchInfo.m_iSaveDec;
        // However many price pushes there were, one row must remain: the first creates it and
        // later ones update it.
        EXPECT_EQ(Count(L"SELECT COUNT(*) AS n FROM Report WHERE code = ?", {merch->GetCode()}), 1);
        EXPECT_NEAR(Number(L"SELECT priceclose FROM Report WHERE code = ?", L"priceclose", {merch->GetCode()}),
                    std::round(merch->m_pRealtimePrice->m_fPriceNew * std::pow(10, dec)) / std::pow(10, dec), 1e-6);
    }
};

}  // namespace

TEST_P(RecorderDbTest, RecordsPricesDealsAndBarsAndReadsThemBack)
{
    QuietRecorder rec(center);
    // The counter joins before the recorder starts, but counts nothing until the set of
    // merchandise is known. Nothing is pumped between Start and the switch below, so no push is
    // delivered to the test in that gap.
    center->AddDataListner(&counter);
    rec.SetConfigPath(WriteConfig());
    ASSERT_TRUE(rec.Start()) << Utf8(rec.GetDataBase() ? rec.GetDataBase()->GetLastErrorText() : CString());
    counter.m_setMerchs = rec.GetMerchs();
    counter.m_bCounting = true;
    ASSERT_TRUE(Settle(rec)) << "the history requests were not answered and written";
    RunMarket(rec, 6);
    ASSERT_TRUE(Settle(rec));
    // Switched off only after Settle, when the recorder has handled every push the counter has
    // seen. Ending the count earlier would leave deals in the table that were never counted.
    counter.m_bCounting = false;
    rec.Stop();

    CMerch* a = Merch(1, L"600000");
    CMerch* b = Merch(1001, L"000001");
    EXPECT_EQ(Count(L"SELECT COUNT(*) AS n FROM Report"), 2);
    ExpectReport(a);
    ExpectReport(b);
    // Without this the comparison below would also pass with no deals at all, as 0 equals 0.
    EXPECT_GT(counter.m_iDeals, 0);
    EXPECT_EQ(Count(L"SELECT COUNT(*) AS n FROM Ticks"), counter.m_iDeals);
    for (CMerch* m : {a, b}) {
        ExpectBars(L"KLine5", m, EKTB5Min, true);   // all history again, then the timed passes
        ExpectBars(L"KLine1000", m, EKTBDay, false);
        ExpectBars(L"KLine1", m, EKTBMinute, false);
    }
    // The newest day bar carries the 5- and 10-bar averages of the closes; no third average.
    CMerchKLineNode* days = a->FindMerchKLineNode(EKTBDay);
    ASSERT_TRUE(days && days->m_KLines.GetSize() >= 10);
    const INT_PTR n = days->m_KLines.GetSize();
    double ma5 = 0, ma10 = 0;
    // One pass over the last ten closes serves both averages. With n = 30 it covers bars 20 to 29,
    // and bars 25 to 29 also go into ma5.
    for (INT_PTR i = n - 10; i < n; ++i) {
        ma10 += days->m_KLines[i].m_fPriceClose / 10.0;
        if (i >= n - 5)
            ma5 += days->m_KLines[i].m_fPriceClose / 5.0;
    }
    const std::vector<CString> key{a->GetCode(), CRecordDataCenter::TimeText(days->m_KLines[n - 1].m_TimeCurrent)};
    // Rounding to two decimals moves an average by up to 0.005; the rest of the tolerance is for
    // float arithmetic.
    EXPECT_NEAR(Number(L"SELECT ma1 FROM KLine1000 WHERE code = ? AND time = ?", L"ma1", key), ma5, 0.006);
    EXPECT_NEAR(Number(L"SELECT ma2 FROM KLine1000 WHERE code = ? AND time = ?", L"ma2", key), ma10, 0.006);
    EXPECT_EQ(Number(L"SELECT ma3 FROM KLine1000 WHERE code = ? AND time = ?", L"ma3", key), 0.0);
    EXPECT_TRUE(rec.m_aShown.empty());
}

TEST_P(RecorderDbTest, ARecordedMerchandiseRenamedKeepsItsReportRowUnchanged)
{
    QuietRecorder rec(center);
    rec.SetConfigPath(WriteConfig());
    ASSERT_TRUE(rec.Start());
    ASSERT_TRUE(Settle(rec));
    RunMarket(rec, 1);
    ASSERT_TRUE(Settle(rec));
    CMerch* a = Merch(1, L"600000");
    const double before = Number(L"SELECT priceclose FROM Report WHERE code = ?", L"priceclose", {a->GetCode()});
    // The merchandise object belongs to the market, so the name is kept here and put back once the
    // recorder has stopped.
    const CString name = a->m_MerchInfo.m_StrMerchCnName;
    a->m_MerchInfo.m_StrMerchCnName = L"新名字";
    // Prices go on moving for two minutes under the new name, so a recorder that updated by code
    // alone could change the row, and one that searched by name could add a second.
    RunMarket(rec, 2);
    ASSERT_TRUE(Settle(rec));
    rec.Stop();
    a->m_MerchInfo.m_StrMerchCnName = name;
    // Found by code, updated by code and name: the row stays as it was, and nothing failed.
    EXPECT_EQ(Count(L"SELECT COUNT(*) AS n FROM Report WHERE code = ?", {a->GetCode()}), 1);
    EXPECT_EQ(Number(L"SELECT priceclose FROM Report WHERE code = ?", L"priceclose", {a->GetCode()}), before);
    EXPECT_TRUE(rec.m_aShown.empty());
}

TEST_P(RecorderDbTest, BatchesOfFiftyWriteEveryBarOnceAlsoWhenWrittenAgain)
{
    QuietRecorder rec(center);
    rec.SetConfigPath(WriteConfig());
    ASSERT_TRUE(rec.Start());
    ASSERT_TRUE(Settle(rec));
    CMerch* a = Merch(1, L"600000");
    // 120 bars make two full batches of fifty and a remainder of twenty, so the short last batch
    // is exercised too.
    std::vector<CKLine> bars(120);
    std::vector<float> ma(120, 1.5f);
    for (int i = 0; i < 120; ++i) {
        // The bars are 300 seconds apart and begin in 2020, years before the market's start time,
        // so they cannot mix with bars the recorder writes by itself. Bar 119 lies 35700 seconds
        // in, still within the first day, which is the range the count below uses.
        bars[size_t(i)].m_TimeCurrent = CGmtTime(2020, 1, 1, 0, 0, 0) + CGmtTimeSpan(int64_t(i) * 300);
        bars[size_t(i)].m_fPriceClose = float(i);
    }
    // One pointer for each of ma1, ma2 and ma3. Every series must have one value per bar; the
    // second set breaks that with 119 values in the middle column.
    const std::vector<float>* apMa[3] = {&ma, &ma, &ma};
    const std::vector<float> shortMa(119, 0.f);
    const std::vector<float>* apShort[3] = {&ma, &shortMa, &ma};
    EXPECT_FALSE(rec.WriteKLines(a, L"KLine1", bars.data(), 120, apShort, true));  // an average series too short
    ASSERT_TRUE(rec.WriteKLines(a, L"KLine1", bars.data(), 120, apMa, true));
    const std::vector<float> lastMa(20, 2.5f);
    const std::vector<float>* apLast[3] = {&lastMa, &lastMa, &lastMa};
    // Writes bars 100 to 119 a second time. The averages start at index 0 of their own vectors and
    // match the shifted bar pointer, so bar 119 takes lastMa[19].
    ASSERT_TRUE(rec.WriteKLines(a, L"KLine1", bars.data() + 100, 20, apLast, true));  // again: replaced, not doubled
    ASSERT_TRUE(Settle(rec));
    rec.Stop();
    const CString since = CRecordDataCenter::TimeText(CGmtTime(2020, 1, 1, 0, 0, 0));
    const CString until = CRecordDataCenter::TimeText(CGmtTime(2020, 1, 2, 0, 0, 0));
    EXPECT_EQ(Count(L"SELECT COUNT(*) AS n FROM KLine1 WHERE code = ? AND time >= ? AND time < ?", {a->GetCode(), since, until}), 120);
    EXPECT_EQ(Number(L"SELECT priceclose FROM KLine1 WHERE code = ? AND time = ?", L"priceclose",
                     {a->GetCode(), CRecordDataCenter::TimeText(bars[119].m_TimeCurrent)}),
              119.0);
    // 2.5 rather than 1.5 proves that the second write replaced the first. Both values are exact
    // in binary, so plain equality is enough.
    EXPECT_EQ(Number(L"SELECT ma1 FROM KLine1 WHERE code = ? AND time = ?", L"ma1",
                     {a->GetCode(), CRecordDataCenter::TimeText(bars[119].m_TimeCurrent)}),
              2.5);
    EXPECT_TRUE(rec.m_aShown.empty());
}

TEST_P(RecorderDbTest, ADealWithoutAnAveragePriceIsWrittenWithANullAverage)
{
    QuietRecorder rec(center);
    rec.SetConfigPath(WriteConfig());
    ASSERT_TRUE(rec.Start());
    ASSERT_TRUE(Settle(rec));
    RunMarket(rec, 1);
    ASSERT_TRUE(Settle(rec));
    const long before = Count(L"SELECT COUNT(*) AS n FROM Ticks");
    CMerch* a = Merch(1, L"600000");
    // Two deals are needed because the recorder writes only a deal that has another before it; the
    // one pushed again below is the last of the series.
    ASSERT_TRUE(a->m_pMerchTimeSales && a->m_pMerchTimeSales->m_Ticks.GetSize() >= 2);
    // The same deal pushed again while the merchandise has no realtime price (nothing moves the
    // market meanwhile, so nothing puts a price back).
    CMmiRespRealtimeTick push;
    push.m_iMarketId = a->GetMarketId();
    push.m_StrMerchCode = a->GetCode();
    // A reference into the market's array, still used after Settle for the row's time. It stays
    // valid only as long as no deal is added, which is another reason not to run the market here.
    const CTick& deal = a->m_pMerchTimeSales->m_Ticks[a->m_pMerchTimeSales->m_Ticks.GetSize() - 1];
    push.m_aTicks.Add(deal);
    CRealtimePrice* price = a->m_pRealtimePrice;
    a->m_pRealtimePrice = nullptr;
    // Called on the recorder directly, not through the market, so only the recorder sees the
    // repeated deal. The price pointer is put back straight afterwards, before anything else can
    // use the merchandise without it.
    rec.OnRealtimeTick(&push, 0);
    a->m_pRealtimePrice = price;
    ASSERT_TRUE(Settle(rec));
    rec.Stop();
    // The row is there (a number column refuses empty text), its average NULL.
    EXPECT_EQ(Count(L"SELECT COUNT(*) AS n FROM Ticks"), before + 1);
    EXPECT_EQ(Count(L"SELECT COUNT(*) AS n FROM Ticks WHERE code = ? AND priceavg IS NULL AND time = ?",
                    {a->GetCode(), CRecordDataCenter::TimeText(deal.m_TimeCurrent.GetTime())}),
              1);
    EXPECT_TRUE(rec.m_aShown.empty());
}

TEST_P(RecorderDbTest, MergedCyclesAreWrittenFromTheHistoryAndKeptByTheTimedPass)
{
    QuietRecorder rec(center);
    // Both cycles are built from finer bars: 3 from the minute series and 2000, the weeks, from
    // the day series.
    rec.SetConfigPath(WriteConfig("<C value=\"3\" reqtime=\"-1\"/><C value=\"2000\" reqtime=\"-1\"/>"));
    ASSERT_TRUE(rec.Start());
    ASSERT_TRUE(Settle(rec));
    RunMarket(rec, 4);
    ASSERT_TRUE(Settle(rec));
    rec.Stop();
    for (CMerch* m : {Merch(1, L"600000"), Merch(1001, L"000001")}) {
        const CString code = m->GetCode();
        // Weeks: one row per calendar week of the day bars, stamped with its first day; the
        // newest week holds its days' extremes and sums.
        CMerchKLineNode* days = m->FindMerchKLineNode(EKTBDay);
        ASSERT_TRUE(days && days->m_KLines.GetSize() > 10);
        CKLineArray weeks;
        ASSERT_TRUE(CMerchKLineNode::CombinWeek(days->m_KLines, weeks));
        EXPECT_EQ(Count(L"SELECT COUNT(*) AS n FROM KLine2000 WHERE code = ?", {code}), long(weeks.GetSize()));
        const INT_PTR n = days->m_KLines.GetSize();
        // Numbers the days so that Mondays are multiples of 7. The 8 hours turn GMT into Beijing
        // time, because Beijing midnight still belongs to the previous GMT day; the 3 is needed
        // because 1 January 1970 was a Thursday. Monday 3 June 2024 is day 19877, and 19877 + 3 =
        // 19880 = 7 * 2840.
        const int64_t lastWeek = (days->m_KLines[n - 1].m_TimeCurrent.GetTime() + 8 * 3600) / 86400 + 3;
        INT_PTR first = n - 1;
        // Integer division drops back to the Monday: a Wednesday at 19882 gives 19880. The walk
        // stops at the first bar whose predecessor is older than that, so in a week without Monday
        // trading the row is expected under the first day that has a bar.
        while (first > 0 && (days->m_KLines[first - 1].m_TimeCurrent.GetTime() + 8 * 3600) / 86400 + 3 >= lastWeek / 7 * 7)
            --first;
        const std::vector<CString> key{code, CRecordDataCenter::TimeText(days->m_KLines[first].m_TimeCurrent)};
        const CKLine& week = weeks[weeks.GetSize() - 1];
        const int dec = m->m_MerchInfo.m_iSaveDec;
        auto rounded = [dec](double f) { return std::round(f * std::pow(10, dec)) / std::pow(10, dec); };
        EXPECT_NEAR(Number(L"SELECT pricehigh FROM KLine2000 WHERE code = ? AND time = ?", L"pricehigh", key),
                    rounded(week.m_fPriceHigh), 1e-6);
        // Compared with the last day's close directly and not with the merged week, so this check
        // does not lean on CombinWeek.
        EXPECT_NEAR(Number(L"SELECT priceclose FROM KLine2000 WHERE code = ? AND time = ?", L"priceclose", key),
                    rounded(days->m_KLines[n - 1].m_fPriceClose), 1e-6);
        // Volumes are large, so a fixed tolerance would be too tight for float values: at
        // 5,000,000 this allows 0.01 + 5 = 5.01.
        EXPECT_NEAR(Number(L"SELECT volume FROM KLine2000 WHERE code = ? AND time = ?", L"volume", key),
                    rounded(week.m_fVolume), 0.01 + week.m_fVolume * 1e-6);
        // Three minutes: one row per merged bar of the minute series, none twice.
        CMerchKLineNode* minutes = m->FindMerchKLineNode(EKTBMinute);
        ASSERT_TRUE(minutes && minutes->m_KLines.GetSize() > 3);
        CKLineArray threes;
        // The expected bars come from merging the market's minute series as it stands after Stop,
        // so the table must have kept up with the timed passes as well as the history.
        ASSERT_TRUE(CMerchKLineNode::CombinMinuteN(m, 3, minutes->m_KLines, threes));
        const long rows = Count(L"SELECT COUNT(*) AS n FROM KLine3 WHERE code = ?", {code});
        EXPECT_EQ(rows, long(threes.GetSize()));
        EXPECT_EQ(rows, Count(L"SELECT COUNT(*) AS n FROM (SELECT DISTINCT time FROM KLine3 WHERE code = ?) d", {code}));
        const CKLine& three = threes[threes.GetSize() - 1];
        EXPECT_NEAR(Number(L"SELECT priceclose FROM KLine3 WHERE code = ? AND time = ?", L"priceclose",
                           {code, CRecordDataCenter::TimeText(three.m_TimeCurrent)}),
                    rounded(three.m_fPriceClose), 1e-6);
    }
    EXPECT_TRUE(rec.m_aShown.empty());
}

TEST_P(RecorderDbTest, TheTraceFileAndStatementDumpsLieInTheUsersLogFolderWithoutThePassword)
{
    QuietRecorder rec(center);
    const fs::path folder(Utf8(rec.GetLogFolder()));
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the text
    // starts with the given prefix.
    EXPECT_EQ(Utf8(rec.GetLogFolder()).rfind(Utf8(CPathFactory::GetAppPath()), 0), 0u);  // under the home folder
    // Checked before Start: constructing the recorder is enough to create the trace file.
    ASSERT_TRUE(fs::is_regular_file(Utf8(rec.GetTraceFile())));
    EXPECT_EQ(Utf8(rec.GetTraceFile()).rfind(Utf8(rec.GetLogFolder() + L"DbLog_"), 0), 0u);
    EXPECT_EQ(fs::file_size(Utf8(rec.GetTraceFile())), 0u);  // tracing is off
    T_RecordDebugSettings debug;
    debug.m_bTrace = true;
    debug.m_bDumpStatements = true;
    // Set before the config is read and the connection opened, so tracing covers the steps that
    // handle the password.
    rec.SetDebugSettings(debug);
    rec.SetConfigPath(WriteConfig());
    ASSERT_TRUE(rec.Start());
    ASSERT_TRUE(Settle(rec));
    RunMarket(rec, 1);
    ASSERT_TRUE(Settle(rec));
    rec.Stop();
    const std::string report = ReadAll(folder / "realtimeupdate.txt");
    const std::string klines = ReadAll(folder / "insertkline.txt");
    const std::string trace = ReadAll(Utf8(rec.GetTraceFile()));
    EXPECT_NE(report.find("UPDATE Report SET"), std::string::npos) << report;
    // The dump lists the statement's values as numbered lines. Either merchandise may be the one
    // in the file, and the line breaks on both sides make the code match as a whole line.
    EXPECT_TRUE(report.find("\n1: 600000\n") != std::string::npos || report.find("\n1: 000001\n") != std::string::npos)
        << report;
    EXPECT_NE(klines.find("INSERT INTO KLine5"), std::string::npos) << klines;
    // The trace is read after Stop because this entry is written when recording ends.
    EXPECT_NE(trace.find("停止记录"), std::string::npos) << trace;
    // Meaningful only because the searches above have shown that none of the three texts is empty.
    for (const std::string* text : {&report, &klines, &trace})
        EXPECT_EQ(text->find(kPassword), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, RecorderDbTest, ::testing::Values(EDDPostgres, EDDSqlite),
                         [](const ::testing::TestParamInfo<E_DbDialect>& info) {
                             // The suffix becomes part of the test's name, and so of the database
                             // name built in SetUp. GoogleTest allows only letters, digits and
                             // underscores here.
                             return std::string(info.param == EDDPostgres ? "PostgreSQL" : "SQLite");
                         });

// The server goes away mid-run and comes back: the rows of the failed batches are written after
// the reconnect, none lost and none twice, and the recorder stops at once when asked.
class RecorderLostConnectionTest : public RecorderDbTest {};

TEST_P(RecorderLostConnectionTest, RowsOfFailedBatchesAreWrittenAfterTheReconnect)
{
    QuietRecorder rec(center);
    center->AddDataListner(&counter);
    rec.SetConfigPath(WriteConfig());
    ASSERT_TRUE(rec.Start());
    counter.m_setMerchs = rec.GetMerchs();
    counter.m_bCounting = true;
    ASSERT_TRUE(Settle(rec));
    RunMarket(rec, 1);
    ASSERT_TRUE(Settle(rec));

    // The test's own session would not survive the server's stop, so it is closed first and opened
    // again once writing is over.
    db.Close();
    ASSERT_TRUE(PgEnvironment::Server()->Stop());
    const int before = counter.m_iDeals;
    RunMarket(rec, 2);
    // Shows that deals arrived during the outage; otherwise the test would prove nothing about
    // kept rows.
    EXPECT_GT(counter.m_iDeals, before);
    // Nothing can be written now: the rows wait.
    WaitFor([&] { return rec.GetDataBase()->GetFailureCount() > 0 || !rec.GetDataBase()->IsOpen(); }, rec, 10);
    EXPECT_GT(rec.GetQueuedItemCount(), 0u);
    ASSERT_TRUE(PgEnvironment::Server()->Resume());
    // Another market minute mixes new rows with the waiting ones and gives the recorder further
    // timer calls and a timed pass in which to go on.
    RunMarket(rec, 1);
    ASSERT_TRUE(Settle(rec)) << "the kept rows were not written after the server came back";
    counter.m_bCounting = false;
    rec.Stop();

    ASSERT_TRUE(db.Open()) << Utf8(db.GetLastErrorText());
    // The exact count works both ways: a lost batch leaves too few rows, and a batch written again
    // after an uncertain commit leaves too many.
    EXPECT_EQ(Count(L"SELECT COUNT(*) AS n FROM Ticks"), counter.m_iDeals);
    EXPECT_EQ(Count(L"SELECT COUNT(*) AS n FROM Report"), 2);
    for (CMerch* m : {Merch(1, L"600000"), Merch(1001, L"000001")})
        ExpectBars(L"KLine5", m, EKTB5Min, true);
}

TEST_P(RecorderLostConnectionTest, StopEndsWhileTheServerIsAway)
{
    QuietRecorder rec(center);
    rec.SetConfigPath(WriteConfig());
    ASSERT_TRUE(rec.Start());
    ASSERT_TRUE(Settle(rec));
    db.Close();
    ASSERT_TRUE(PgEnvironment::Server()->Stop());
    RunMarket(rec, 1);
    rec.Stop();  // returns, though nothing can be written
    EXPECT_FALSE(rec.IsRunning());
    // Stop also gives up the recorder's connection object, so GetDataBase must not be used without
    // a null check after it.
    EXPECT_EQ(rec.GetDataBase(), nullptr);
    // The server is shared by every test in the executable, so it has to be running again before
    // the next one's SetUp connects.
    ASSERT_TRUE(PgEnvironment::Server()->Resume());
}

// Only PostgreSQL, since an SQLite file has no server that could be stopped.
INSTANTIATE_TEST_SUITE_P(Server, RecorderLostConnectionTest, ::testing::Values(EDDPostgres),
                         [](const ::testing::TestParamInfo<E_DbDialect>&) { return std::string("PostgreSQL"); });
