// The offline data download: what the center manager asks the market for, what it keeps in the
// user's K-line folder and how it reports.
#include "centerhub_test_util.h"
#include "offline_store.h"

#include "centerhub/OffLineReadRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace centerhub_test;

namespace {

// Collects the download's reports so that a test can check their number, order and text
// afterwards. Steps, finishes and errors are kept apart because a good run must show finishes
// without errors, and a cancelled one must show neither.
struct Recorder : COffLineDataNotify {
    std::vector<std::pair<std::wstring, int>> steps;
    int finishes = 0;
    std::vector<std::wstring> errors;
    CAbsCenterManager* stopOnFirstStep = nullptr;
    void OnOffLineDataStep(const T_OffLineDataItem* pItem, int iReqType) override
    {
        steps.emplace_back(pItem ? pItem->m_StrText.GetString() : L"", iReqType);
        // The cancel is issued from inside the step callback, so the manager has to cope with
        // being stopped while it is still reporting. The pointer stays null in tests that let the
        // download run.
        if (stopOnFirstStep)
            stopOnFirstStep->CancelOffLineDownload();
    }
    void OnOffLineDataFinish() override { ++finishes; }
    void OnOffLineDataError(const CString& s) override { errors.emplace_back(s.GetString()); }
};

// A file that does not exist gives an empty vector rather than a failure, so callers check the
// size before they index a line. The header counts as a line: a file with five bars gives six
// entries.
std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Start is called by the test body instead of being a SetUp, because each test names its own data
// folder and one needs a manager with nobody logged in.
class OfflineStoreTest : public ::testing::Test {
protected:
    void Start(const char* folder)
    {
        holder = std::make_unique<ManagerHolder>(CreateCenterManager(ManualConfig(15, 30, 7, folder)));
        m = holder->p;
        CString error;
        m->EnterOfflineMode(1);
        ASSERT_TRUE(m->OfflineLogin(L"alice", error));
        m->SetOffLineDataNotify(&notify);
        // Built after the login, since the private folder belongs to the logged-in user. The tests
        // read files below it directly, without going through the manager.
        kline = std::string(CW2A(m->GetUserPrivateFolder(), CP_UTF8)) + "/kline/";
    }
    // The recorder is declared after the holder and so is destroyed before the manager. Detaching
    // it here keeps the manager from holding a pointer to a dead object. A null manager means that
    // none was created.
    void TearDown() override
    {
        if (m)
            m->SetOffLineDataNotify(nullptr);
    }
    CMerch* Find(int market, const wchar_t* code) { return m->GetMerchManager()->FindMerch(code, market); }
    T_OffLineDataReq Req(int type, int kind, std::initializer_list<CMerch*> merchs, int days = 10)
    {
        T_OffLineDataReq r;
        r.eReqType = type;
        r.eKLineType = kind;
        for (CMerch* p : merchs)
            r.aMerchs.Add(p);
        // The span is counted in calendar days back from today with the time of day dropped. With
        // days = 10 and today the 30th it starts on the 20th, so it holds fewer bars than days
        // once a weekend falls inside.
        r.TimeEnd = m->GetServerTime();
        SaveDay(r.TimeEnd);
        r.TimeStart = r.TimeEnd - CGmtTimeSpan(days, 0, 0, 0);
        return r;
    }
    // An error ends the wait as well as a finish, so a failed download shows up at once in the
    // checks that follow. The counts are cumulative: before a second download the recorder must be
    // reset, or this is true immediately.
    bool Done() { return notify.finishes > 0 || !notify.errors.empty(); }

    std::unique_ptr<ManagerHolder> holder;
    CAbsCenterManager* m = nullptr;
    Recorder notify;
    std::string kline;
};

}  // namespace

TEST_F(OfflineStoreTest, EachKindLandsInItsFolderAndStepsThenFinishes)
{
    Start("offline-kinds");
    CMerch* pfyh = Find(1, L"600000");
    CMerch* index = Find(0, L"000001");
    ASSERT_TRUE(pfyh && index);
    CGmtTime t;
    EXPECT_FALSE(m->GetOffLineDataTime(t, EKTBDay)) << "nothing kept yet";
    EXPECT_EQ(t.GetTime(), 0);

    struct Case {
        int type, kind;
        const char* folder;
        const char* header;
        // Compared with each file on its own, and the header comes on top: 48 asks for at least 49
        // lines. The 240 one-minute bars of the last K-line case make 240 / 5 = 48 five-minute
        // bars.
        size_t minLines;  // bars of the two merchandise over ten days, at least
    } cases[] = {
        {EOLRTKLine, EKTBDay, "day", "date,open,high,low,close,volume,amount", 5},
        {EOLRTKLine, EKTBMonth, "month", "date,open,high,low,close,volume,amount", 1},
        {EOLRTKLine, EKTB5Min, "min5", "time,open,high,low,close,volume,amount", 48},
        {EOLRTKLine, EKTBMinute, "min1", "time,open,high,low,close,volume,amount", 240},
        {EOLRTRealtime, 5, "quote", "date,time,open,high,low,last,prevclose,volume,amount,volrate,traderate,perate", 1},
    };
    for (const Case& c : cases) {
        // Assigned in place, so the address registered with the manager stays valid while the
        // counts go back to zero.
        notify = Recorder();
        const T_OffLineDataReq r = Req(c.type, c.kind, {pfyh, index});
        // Quotes have their own entry point, but they report through the same notifications and
        // are checked in the same way as bars.
        const bool started = c.type == EOLRTRealtime ? m->ReqOffLineRealtimeData(r) : m->ReqOffLineKLineData(r);
        ASSERT_TRUE(started) << c.folder;
        ASSERT_TRUE(Settle(m, [&] { return Done(); })) << c.folder;
        EXPECT_TRUE(notify.errors.empty()) << c.folder;
        EXPECT_EQ(notify.finishes, 1) << c.folder;
        // One step for each merchandise, in the order of the request; that is why the first step's
        // text below must belong to 600000.
        ASSERT_EQ(notify.steps.size(), 2u) << c.folder;
        for (const auto& [text, type] : notify.steps)
            EXPECT_EQ(type, c.type) << c.folder;
        EXPECT_EQ(notify.steps[0].first.substr(0, 7), L"600000 ") << "code and name";
        for (const char* file : {"1_600000.csv", "0_000001.csv"}) {
            const auto lines = Lines(kline + c.folder + "/" + file);
            ASSERT_GE(lines.size(), c.minLines + 1) << c.folder << "/" << file;
            EXPECT_EQ(lines[0], c.header);
            // Dates and times are written at fixed width from the largest unit down, so comparing
            // the lines as text compares their times. With a single bar the first and last line
            // are the same and the strict comparison would fail.
            if (c.minLines > 1) {
                EXPECT_LT(lines[1], lines.back()) << "oldest first";
            }
        }
    }
    // The day file is the user's day-bar layout: today's bar last, stamped with the market's date.
    const auto day = Lines(kline + "day/1_600000.csv");
    CGmtTime today = m->GetServerTime();
    SaveDay(today);
    // Nine characters are the eight digits of the date and the comma after them, which also shows
    // that no time of day follows the date.
    EXPECT_EQ(day.back().substr(0, 9), std::string(CW2A(today.Format(L"%Y%m%d"))) + ",");
    ASSERT_TRUE(m->GetOffLineDataTime(t, EKTBDay));
    EXPECT_EQ(t, today);
    EXPECT_TRUE(m->GetOffLineDataTime(t, EKTBMinute));
    EXPECT_GT(t, today) << "a minute of today";
}

TEST_F(OfflineStoreTest, DayBarsAreCompleteUpToTheLastClosedTradingDay)
{
    Start("offline-complete");  // 15:30 of a trading day
    CMerch* pfyh = Find(1, L"600000");
    ASSERT_TRUE(pfyh);
    EXPECT_FALSE(m->IsOffLineDataComplete(EKTBDay)) << "nothing kept";
    ASSERT_TRUE(m->ReqOffLineKLineData(Req(EOLRTKLine, EKTBDay, {pfyh}, 5)));
    ASSERT_TRUE(Settle(m, [&] { return Done(); }));
    EXPECT_TRUE(m->IsOffLineDataComplete(EKTBDay));
    EXPECT_FALSE(m->IsOffLineDataComplete(EKTBMonth)) << "another kind has its own bars";
    // The next trading day: complete until its session has ended.
    const marketsim::Date next = marketsim::TradingCalendar::Get(marketsim::CalendarId::China).Next(TradingDay());
    const struct {
        int hour, minute;
        bool complete;
    } times[] = {{9, 0, true}, {14, 59, true}, {15, 1, false}};
    for (const auto& t : times) {
        // Nothing is downloaded in this loop; just the clock moves. At 14:59 the new day's bar is
        // not yet due, at 15:01 it is and the kept file lacks it. Waiting for the worker lets the
        // new time take effect before the question is asked.
        m->SetMarketTime(CGmtTime(marketsim::BeijingTime(next, t.hour, t.minute)));
        ASSERT_TRUE(m->WaitWorkerIdle(INFINITE));
        EXPECT_EQ(m->IsOffLineDataComplete(EKTBDay), t.complete) << t.hour << ":" << t.minute;
    }
}

TEST_F(OfflineStoreTest, ANewerDownloadReplacesItsOwnDaysAndKeepsTheOthers)
{
    Start("offline-merge");
    CMerch* pfyh = Find(1, L"600000");
    ASSERT_TRUE(m->ReqOffLineKLineData(Req(EOLRTKLine, EKTBDay, {pfyh}, 30)));
    ASSERT_TRUE(Settle(m, [&] { return Done(); }));
    const auto wide = Lines(kline + "day/1_600000.csv");
    notify = Recorder();
    // The three days lie inside the thirty already kept. Appending them would repeat lines and
    // overwriting the file would lose the older ones, so comparing the whole file catches both.
    ASSERT_TRUE(m->ReqOffLineKLineData(Req(EOLRTKLine, EKTBDay, {pfyh}, 3)));
    ASSERT_TRUE(Settle(m, [&] { return Done(); }));
    EXPECT_EQ(Lines(kline + "day/1_600000.csv"), wide) << "the same bars, no line twice";
    // The partial file must be gone once the download has finished, leaving just the complete one
    // under the final name.
    EXPECT_FALSE(std::filesystem::exists(kline + "day/1_600000.csv.part"));
}

TEST_F(OfflineStoreTest, NothingIsReportedAfterACancel)
{
    Start("offline-cancel");
    std::vector<CMerch*> all;
    CBlockLikeMarket* block = CBlockConfig::Instance()->GetDefaultMarketClassBlock();
    ASSERT_TRUE(block);
    T_OffLineDataReq r = Req(EOLRTKLine, EKTBDay, {});
    for (INT_PTR i = 0; i < block->m_blockInfo.m_aSubMerchs.GetSize() && i < 40; ++i)
        r.aMerchs.Add(block->m_blockInfo.m_aSubMerchs[i]);
    // More than twenty merchandise leave plenty of steps still to come when the first one cancels.
    // With a single one the test would pass even if cancelling did nothing to later steps.
    ASSERT_GT(r.aMerchs.GetSize(), 20);
    notify.stopOnFirstStep = m;
    ASSERT_TRUE(m->ReqOffLineKLineData(r));
    // The predicate stays false on purpose: the wait must not end early, so that a late step,
    // finish or error has time to arrive and be counted.
    Settle(m, [] { return false; }, 10);
    EXPECT_EQ(notify.steps.size(), 1u) << "the step that cancelled, then nothing";
    EXPECT_EQ(notify.finishes, 0);
    EXPECT_TRUE(notify.errors.empty());
}

TEST_F(OfflineStoreTest, RefusesWithoutAUserOrAKnownKind)
{
    // Created by hand because Start would log a user in, and the first request here has to be made
    // without one.
    holder = std::make_unique<ManagerHolder>(CreateCenterManager(ManualConfig(15, 30, 7, "offline-refuse")));
    m = holder->p;
    m->SetOffLineDataNotify(&notify);
    T_OffLineDataReq r;
    r.eReqType = EOLRTKLine;
    r.eKLineType = EKTBDay;
    EXPECT_FALSE(m->ReqOffLineKLineData(r)) << "nobody logged in";
    CString error;
    ASSERT_TRUE(m->OfflineLogin(L"alice", error));
    // The first pair has a known request type with a kind that is not kept, the second an unknown
    // type. A refusal is told by the return value alone; the recorder must stay untouched.
    for (auto [type, kind] : {std::pair<int, int>{EOLRTKLine, 3}, std::pair<int, int>{98, 1}}) {
        r.eReqType = type;
        r.eKLineType = kind;
        EXPECT_FALSE(m->ReqOffLineKLineData(r)) << type << " " << kind;
    }
    Settle(m, [] { return false; }, 3);
    EXPECT_TRUE(notify.steps.empty() && notify.errors.empty() && notify.finishes == 0);
    // An empty list finishes at once.
    r.eReqType = EOLRTKLine;
    r.eKLineType = EKTBDay;
    ASSERT_TRUE(m->ReqOffLineKLineData(r));
    // Checked without waiting: the finish is reported before the request returns. A caller must
    // therefore have its notification ready before it asks.
    EXPECT_EQ(notify.finishes, 1);
}

TEST_F(OfflineStoreTest, WhatADownloadKeptReadsBackForScreening)
{
    Start("offline-read");
    CMerch* pfyh = Find(1, L"600000");
    ASSERT_TRUE(pfyh);
    CKLineArray bars;
    CRealtimePrice price;
    EXPECT_FALSE(m->ReadOffLineKLines(1, L"600000", EKTBDay, 2, CGmtTime(0), -1, 0, bars)) << "nothing kept yet";
    EXPECT_FALSE(m->ReadOffLineRealtimePrice(1, L"600000", price));

    // Day bars bring the finance file along; today's quotes are their own download.
    ASSERT_TRUE(m->ReqOffLineKLineData(Req(EOLRTKLine, EKTBDay, {pfyh}, 30)));
    ASSERT_TRUE(Settle(m, [&] { return Done(); }));
    notify = Recorder();
    ASSERT_TRUE(m->ReqOffLineRealtimeData(Req(EOLRTRealtime, 5, {pfyh})));
    ASSERT_TRUE(Settle(m, [&] { return Done(); }));
    ASSERT_TRUE(notify.errors.empty());

    // A time of 0 sets no last day and a count of -1 sets no limit, so this reads the whole file,
    // today's bar included.
    ASSERT_TRUE(m->ReadOffLineKLines(1, L"600000", EKTBDay, 2, CGmtTime(0), -1, 0, bars));
    const auto lines = Lines(kline + "day/1_600000.csv");
    ASSERT_EQ(size_t(bars.GetSize()), lines.size() - 1) << "every kept bar, the header skipped";
    for (INT_PTR i = 1; i < bars.GetSize(); ++i)
        EXPECT_LT(bars[i - 1].m_TimeCurrent, bars[i].m_TimeCurrent) << "oldest first";
    CGmtTime today = m->GetServerTime();
    SaveDay(today);
    EXPECT_EQ(bars[bars.GetSize() - 1].m_TimeCurrent, today);
    EXPECT_GT(bars[0].m_fPriceClose, 0.f);
    // The last bars up to a day.
    CKLineArray last2;
    // The day given is itself included. With n bars kept, asking for two up to bar n-2 returns
    // bars n-3 and n-2 and leaves out today's, which is n-1.
    ASSERT_TRUE(m->ReadOffLineKLines(1, L"600000", EKTBDay, 2, bars[bars.GetSize() - 2].m_TimeCurrent, 2, 0, last2));
    ASSERT_EQ(last2.GetSize(), 2);
    EXPECT_EQ(last2[1].m_TimeCurrent, bars[bars.GetSize() - 2].m_TimeCurrent);

    ASSERT_TRUE(m->ReadOffLineRealtimePrice(1, L"600000", price));
    ASSERT_TRUE(pfyh->m_pRealtimePrice);
    // The kept quote is compared with the live price the manager holds for the same merchandise,
    // so the test does not depend on particular market figures.
    EXPECT_NEAR(price.m_fPriceNew, pfyh->m_pRealtimePrice->m_fPriceNew, 0.001);
    EXPECT_NEAR(price.m_fPricePrevClose, pfyh->m_pRealtimePrice->m_fPricePrevClose, 0.001);
    EXPECT_NEAR(price.m_fPeRate, pfyh->m_pRealtimePrice->m_fPeRate, 0.001);

    CString path;
    ASSERT_TRUE(m->GetOffLineFilePath(1, 1, L"600000", path));
    // Opened as binary so that the bytes reach FromFileData exactly as they were stored.
    std::ifstream in(std::string(CW2A(path, CP_UTF8)), std::ios::binary);
    ASSERT_TRUE(in) << "the finance file came with the day bars";
    std::stringstream text;
    text << in.rdbuf();
    CFinanceData finance;
    ASSERT_TRUE(finance.FromFileData(text.str().data(), int(text.str().size())));
    EXPECT_GT(finance.m_afValues[0], 0.f) << "total shares";

    // Codes that cannot name a file in the folder read nothing.
    for (const wchar_t* code : {L"../600000", L"..", L"60/0000", L""}) {
        EXPECT_FALSE(m->ReadOffLineKLines(1, code, EKTBDay, 2, CGmtTime(0), -1, 0, bars)) << CW2A(code);
        EXPECT_FALSE(m->GetOffLineFilePath(1, 1, code, path)) << CW2A(code);
    }
    EXPECT_FALSE(m->GetOffLineFilePath(0, 1, L"600000", path)) << "only finance files are kept";
}

TEST(OfflineStoreParse, BarLinesMustBeWholeNumbers)
{
    CKLineArray bars;
    // The parser takes text, so no file is needed. Of the five bar lines the first and the last
    // survive. The last also has the minute form of the date and a carriage return before its line
    // feed, which must not spoil the amount.
    centerhub::detail::OfflineStore::ParseKLines("date,open,high,low,close,volume,amount\n"
                                                 "20261201,10,11,9,10.5,1000,10500\n"
                                                 "20261202,10,11,9,1.5.2,1000,10500\n"
                                                 "20261203,10,11,9,10.5,1000\n"
                                                 "2026120x,10,11,9,10.5,1000,10500\n"
                                                 "2026-12-04 09:31,10,11,9,10.75,2000,21500\r\n",
                                                 bars);
    ASSERT_EQ(bars.GetSize(), 2) << "a bad number, a short line and a bad date are skipped";
    // A day bar is stamped with midnight of its date and is not shifted by the eight hours, unlike
    // the minute bar checked below.
    EXPECT_EQ(bars[0].m_TimeCurrent, CGmtTime(2026, 12, 1, 0, 0, 0));
    EXPECT_FLOAT_EQ(bars[0].m_fPriceClose, 10.5f);
    EXPECT_FLOAT_EQ(bars[1].m_fPriceClose, 10.75f);
    EXPECT_EQ(bars[1].m_TimeCurrent, CGmtTime(2026, 12, 4, 1, 31, 0)) << "market time 09:31 is 01:31 UTC";
}

TEST(OfflineStoreParse, AChangedFileIsParsedAgain)
{
    const std::string path = TestFolder("offline-cache") + "/1_600000.csv";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next read. Prices of equal length keep the file size the same.
    auto Write = [&](const char* close) {
        std::ofstream(path, std::ios::trunc) << "date,open,high,low,close,volume,amount\n20261201,10,11,9," << close
                                             << ",1000,10500\n";
    };
    CKLineArray bars;
    Write("10.5");
    ASSERT_TRUE(centerhub::detail::OfflineStore::CachedKLines(path, bars));
    EXPECT_FLOAT_EQ(bars[0].m_fPriceClose, 10.5f);
    // The same size, written later: its new bars count.
    Write("10.7");
    // Two seconds are added because both writes may fall within one tick of the file system's
    // clock; with size and time both equal the change could not be seen.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
    ASSERT_TRUE(centerhub::detail::OfflineStore::CachedKLines(path, bars));
    EXPECT_FLOAT_EQ(bars[0].m_fPriceClose, 10.7f);
    std::filesystem::remove(path);
    EXPECT_FALSE(centerhub::detail::OfflineStore::CachedKLines(path, bars)) << "a removed file reads nothing";
}

// Shared bars are the cache's own: the same object while the file stays, a new one after it
// changed, and one already handed out keeps its bars.
TEST(OfflineStoreParse, SharedBarsStayAsTheyWereWhenTheFileChanges)
{
    const std::string path = TestFolder("offline-shared") + "/1_600000.csv";
    auto Write = [&](const char* close) {
        std::ofstream(path, std::ios::trunc) << "date,open,high,low,close,volume,amount\n20261201,10,11,9," << close
                                             << ",1000,10500\n20261202,10,11,9,10.6,1000,10600\n";
    };
    Write("10.5");
    const auto first = centerhub::detail::OfflineStore::SharedKLines(path);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->GetSize(), 2);
    // Compares the pointers, not the bars: an equal but freshly parsed array would fail here.
    EXPECT_EQ(centerhub::detail::OfflineStore::SharedKLines(path), first) << "an unchanged file is not parsed again";
    Write("10.7");
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
    const auto second = centerhub::detail::OfflineStore::SharedKLines(path);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_FLOAT_EQ((*second)[0].m_fPriceClose, 10.7f);
    // The holder of the first array may still be reading it, so a changed file must produce a new
    // array instead of refilling the old one.
    EXPECT_FLOAT_EQ((*first)[0].m_fPriceClose, 10.5f) << "bars handed out before are never changed";
    CKLineArray copy;
    ASSERT_TRUE(centerhub::detail::OfflineStore::CachedKLines(path, copy));
    EXPECT_EQ(copy.GetSize(), second->GetSize());
    std::filesystem::remove(path);
    EXPECT_FALSE(centerhub::detail::OfflineStore::SharedKLines(path));
}

// Runs check each folder once: what changes between two runs is still read by the second.
TEST(OfflineStoreParse, ARunReadsWhatChangedSinceTheRunBefore)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        void (*change)(const std::string& path);
        bool bRead;
        float fClose;
    };
    auto Text = [](const char* close) {
        return std::string("date,open,high,low,close,volume,amount\n20261201,10,11,9,") + close + ",1000,10500\n";
    };
    // Static, so that the lambdas in the table can use it without a capture and still convert to
    // plain function pointers. The rename puts a finished file in place and also changes the
    // folder's own time.
    static auto Replace = [](const std::string& path, const std::string& text) {
        std::ofstream(path + ".other", std::ios::trunc) << text;
        fs::rename(path + ".other", path);
    };
    const Case cases[] = {
        {"replaced by another program (a finished copy renamed over it)",
         [](const std::string& p) {
             Replace(p, "date,open,high,low,close,volume,amount\n20261201,10,11,9,10.7,1000,10500\n");
         },
         true, 10.7f},
        {"rewritten in place by the store, which counts its writes",
         [](const std::string& p) {
             std::ofstream(p, std::ios::trunc) << "date,open,high,low,close,volume,amount\n20261201,10,11,9,10.8,1000,10500\n";
             fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(2));
             // Writing into an existing file leaves the folder's time as it was, so a check of the
             // folder alone would miss it. The counted write is what tells the next run to look
             // again.
             COffLineReadRun::NoteStoreWrite();
         },
         true, 10.8f},
        {"removed", [](const std::string& p) { fs::remove(p); }, false, 0},
    };
    int iCase = 0;
    for (const Case& c : cases) {
        const std::string folder = TestFolder("offline-run-" + std::to_string(iCase++));
        const std::string path = folder + "/1_600000.csv";
        Replace(path, Text("10.5"));
        // A folder time well in the past: the runs below answer from memory where they may.
        fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::seconds(60));
        CKLineArray bars;
        // Each pass ends its run before the next begins. The second can draw on what the first
        // learned, and must still give the same bars.
        for (int iRun = 0; iRun < 2; ++iRun) {
            COffLineReadRun run;
            ASSERT_TRUE(centerhub::detail::OfflineStore::CachedKLines(path, bars)) << c.what;
            EXPECT_FLOAT_EQ(bars[0].m_fPriceClose, 10.5f) << c.what;
        }
        c.change(path);
        // Begun after the change. A run that was already open might have checked the folder before
        // it.
        COffLineReadRun run;
        ASSERT_EQ(centerhub::detail::OfflineStore::CachedKLines(path, bars), c.bRead) << c.what;
        if (c.bRead) {
            EXPECT_FLOAT_EQ(bars[0].m_fPriceClose, c.fClose) << c.what;
        }
    }
}
