/*
 * Checks how CMarketData reads day files, applies its settings and downloads months of data, using
 * a local HTTP server or a plain folder as the source. The first tests call the parsers directly.
 * The others build a store over a temporary folder, queue a month or set a server time, start the
 * workers and wait. Notifications are collected in a locked log, since they arrive while the test
 * thread is reading it. Workers are stopped before the listener is removed, because the listener
 * is a local that dies before the store.
 */
#include "stores/MarketData.h"

#include "platform_test_http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

using testhttp::LocalHttpServer;
using testhttp::Reply;
using testhttp::Request;

namespace {

// Packs one 24-byte record: four 32-bit integers, then two floats, in the machine's own byte order
// and with no padding. ParseDayFile has to agree with these offsets.
std::string Record(int32_t block, int32_t rise, int32_t fall, int32_t equal, float in, float out)
{
    char b[24];
    std::memcpy(b, &block, 4);
    std::memcpy(b + 4, &rise, 4);
    std::memcpy(b + 8, &fall, 4);
    std::memcpy(b + 12, &equal, 4);
    std::memcpy(b + 16, &in, 4);
    std::memcpy(b + 20, &out, 4);
    return std::string(b, 24);
}

// Day keys are the midnight timestamp of the date narrowed to int, the same form in which the
// store keys its day map.
int Day(int y, int m, int d) { return int(CGmtTime(y, m, d, 0, 0, 0).GetTime()); }

class Listener : public CMarketDataNotify {
public:
    void OnMarketDataTodayUpdate() override { Log("today"); }
    void OnMarketDataDownloadBegin(int month, int count) override
    {
        Log("begin " + std::to_string(month) + " " + std::to_string(count));
    }
    void OnMarketDataDownloadProgress(int, int count, int done) override
    {
        Log("progress " + std::to_string(done) + "/" + std::to_string(count));
    }
    void OnMarketDataDownloadEnd(int month) override { Log("end " + std::to_string(month)); }

    // Returns a copy made under the lock, so a test can compare it while further calls are being
    // logged.
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> g(lock);
        return calls;
    }

private:
    void Log(const std::string& s)
    {
        std::lock_guard<std::mutex> g(lock);
        calls.push_back(s);
    }
    std::mutex lock;
    std::vector<std::string> calls;
};

// Tests the condition before looking at the clock, so one that already holds returns at once. The
// condition runs again every 5 ms and must bear being repeated. False means that the time ran out.
bool WaitFor(const std::function<bool()>& done, int maxMs = 30000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class MarketDataFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("marketdata-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::unique_ptr<CMarketData> Store(const std::string& base, const T_MarketDataSettings& settings = {})
    {
        // The address is widened character by character, which is right only for plain ASCII.
        auto store = std::make_unique<CMarketData>(settings, CString(std::wstring(base.begin(), base.end()).c_str()),
                                                   CString((dir / "marketdata").wstring().c_str()),
                                                   CString((dir / "flag.xml").wstring().c_str()), L"flag.xml");
        // By default no server time is available; a test that needs today's file sets its own
        // source afterwards.
        store->SetServerTimeSource([](CGmtTime&) { return false; });
        return store;
    }

    std::filesystem::path dir;
};

}  // namespace

TEST(MarketDataFiles, DayFileRecordsAndTheirTrailingPiece)
{
    std::string bytes = Record(1999, 10, 20, 3, 1.5f, 2.5f) + Record(1998, 1, 1, 1, 0, 0) + Record(7701, 4, 5, 6, 7, 8) +
                        Record(7702, 1, 2, 3, 4, 5) + "\x01\x02\x03\x04";
    // Four records of 24 bytes make 96, and the four stray bytes bring it to 100. The tail is too
    // short for a record and is ignored.
    ASSERT_EQ(bytes.size(), 100u);
    const std::vector<T_MarketDataRecord> records = CMarketData::ParseDayFile(bytes);
    // The record for block 1998 is dropped while its neighbours stay, so later records move up:
    // 7701 is at index 1.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].m_iBlockId, 1999);
    EXPECT_EQ(records[0].m_iRiseCount, 10);
    EXPECT_EQ(records[0].m_iFallCount, 20);
    EXPECT_EQ(records[0].m_iEqualCount, 3);
    EXPECT_FLOAT_EQ(records[0].m_fCapitalIn, 1.5f);
    EXPECT_FLOAT_EQ(records[0].m_fCapitalOut, 2.5f);
    EXPECT_EQ(records[1].m_iBlockId, 7701);
    EXPECT_EQ(records[2].m_iBlockId, 7702);
    // One byte short of a record gives no record at all.
    EXPECT_TRUE(CMarketData::ParseDayFile(Record(7700, 0, 0, 0, 0, 0).substr(0, 23)).empty());
}

TEST(MarketDataFiles, FileNamesGiveDayKeys)
{
    // A name needs exactly eight digits followed by ".dat"; seven digits, nine digits or a missing
    // extension give -1.
    const struct {
        const char* name;
        int key;
    } table[] = {{"20240105.dat", Day(2024, 1, 5)},
                 {"20231231.dat", Day(2023, 12, 31)},
                 {"2024015.dat", -1},
                 {"20240105", -1},
                 {"202401055.dat", -1},
                 {"", -1}};
    for (const auto& row : table)
        EXPECT_EQ(CMarketData::DayKeyOfFileName(row.name), row.key) << row.name;
}

TEST_F(MarketDataFixture, SettingsDefaults)
{
    struct Case {
        T_MarketDataSettings in;
        int begin, end, period, steps;
    };
    // Negative values fall back to the defaults, while a begin of 0 is kept as a real time. A
    // period of 0 does fall back, to 5000. The steps come to one per 50 of the period, so 5000
    // gives 100 and 2500 gives 50, but a period of 500 gives 20 and not 10.
    const Case cases[] = {
        {{-1, -1, -1, -1}, 90, 510, 5000, 100},
        {{0, 600, 500, 1}, 0, 600, 500, 20},
        {{30, 40, 0, 0}, 30, 40, 5000, 100},
        {{30, 40, 2500, 0}, 30, 40, 2500, 50},
    };
    for (const Case& c : cases) {
        auto store = Store("", c.in);
        EXPECT_EQ(store->GetWindowBegin(), c.begin);
        EXPECT_EQ(store->GetWindowEnd(), c.end);
        EXPECT_EQ(store->GetPollPeriod(), c.period);
        EXPECT_EQ(store->GetTodaySleepSteps(), c.steps);
    }
}

TEST_F(MarketDataFixture, AMonthIsFetchedWithProgressAndItsDaysRead)
{
    // Block 42 is not one the reader keeps, so this day ends up with a single record.
    const std::string jan5 = Record(1999, 1, 2, 3, 4, 5) + Record(42, 0, 0, 0, 0, 0);
    const std::string jan8 = Record(7700, 7, 8, 9, 1, 2);
    LocalHttpServer server([&](const Request& rq) {
        Reply r;
        // Requests carry a changing query, so it is cut off before the path is compared. Without a
        // '?' the whole path remains.
        const std::string path = rq.path.substr(0, rq.path.find('?'));
        if (path == "/md/flag.xml")
            r.body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><list>"
                     "<file name=\"20240105.dat\" crc32=\"1\"/><file name=\"20240108.dat\" crc32=\"2\"/>"
                     "<file name=\"20240109.dat\" crc32=\"3\"/><file name=\"20240201.dat\" crc32=\"4\"/>"
                     "<file name=\"\" crc32=\"5\"/><file name=\"20240301.dat\"/></list>";
        else if (path == "/md/20240105.dat")
            r.body = jan5;
        else if (path == "/md/20240108.dat")
            r.body = jan8;
        else
            r.status = 404;  // 20240109 and everything else fails
        return r;
    });
    auto store = Store(server.Url("/md/"));
    Listener listener;
    store->AddListener(&listener);
    // Any day of the month will do; the notifications repeat this value as it was given and not
    // the first of the month.
    const int month = Day(2024, 1, 20);
    EXPECT_EQ(store->RequestMonth(month), 0);
    EXPECT_EQ(store->RequestMonth(month), 0);  // queued again
    store->StartDownload();
    // Each pass gives five calls: begin, three progress steps and end. Asking twice before the
    // start is not merged into one, hence ten.
    ASSERT_TRUE(WaitFor([&] { return listener.Calls().size() >= 10; }));
    // Three files are listed for January. The one that fails still counts as progress, so the pass
    // reaches 3/3 and ends normally.
    const std::vector<std::string> expected = {"begin " + std::to_string(month) + " 3", "progress 1/3", "progress 2/3",
                                               "progress 3/3", "end " + std::to_string(month)};
    std::vector<std::string> twice = expected;
    twice.insert(twice.end(), expected.begin(), expected.end());
    EXPECT_EQ(listener.Calls(), twice);

    CMarketData::DayMap days;
    ASSERT_TRUE(WaitFor([&] {
        // Cleared on each try so that the map holds only what the last, successful call put in.
        days.clear();
        return store->GetMonthRecords(CGmtTime(month), days) == 1;
    }));
    ASSERT_EQ(days.size(), 2u);  // the failed day has no file and no records
    ASSERT_EQ(days[Day(2024, 1, 5)].size(), 1u);
    EXPECT_EQ(days[Day(2024, 1, 5)][0].m_iEqualCount, 3);
    EXPECT_EQ(days[Day(2024, 1, 8)][0].m_iBlockId, 7700);
    // Once the month has been read, a request answers 1 where it answered 0 before.
    EXPECT_EQ(store->RequestMonth(month), 1);

    std::set<int> available;
    store->GetAvailableDays(available);
    // These days come from the list and not from the disk: 9 January is present although its
    // download failed. The entry with an empty name and the one without a checksum are left out.
    EXPECT_EQ(available, (std::set<int>{Day(2024, 1, 5), Day(2024, 1, 8), Day(2024, 1, 9), Day(2024, 2, 1)}));

    // Every request for the file went with a fresh cache-breaking number.
    size_t asked = 0;
    for (const Request& rq : server.Requests())
        if (rq.path.rfind("/md/20240109.dat?abc=", 0) == 0)
            ++asked;
    EXPECT_EQ(asked, 8u);  // four attempts in each of two passes

    CStringArray changed;
    store->StopDownload();
    store->GetChangedFiles(changed);
    ASSERT_EQ(changed.GetSize(), 4);  // local checksums differ from the listed ones
    EXPECT_EQ(changed[0], L"20240105.dat");
    store->RemoveListener(&listener);
}

TEST_F(MarketDataFixture, StoppingEndsBothWorkersAndTodaysFileIsFetchedInItsWindow)
{
    const std::string today = Record(1999, 5, 5, 5, 0, 0);
    // Atomic because the server's handler raises it while the test thread reads it.
    std::atomic<int> todayAsked{0};
    LocalHttpServer server([&](const Request& rq) {
        Reply r;
        const std::string path = rq.path.substr(0, rq.path.find('?'));
        if (path == "/md/flag.xml") {
            r.body = "<x><file name=\"20240105.dat\" crc32=\"-12\"/></x>";
        } else if (path == "/md/20240105.dat") {
            ++todayAsked;
            r.body = today;
        } else {
            r.status = 404;
        }
        return r;
    });
    T_MarketDataSettings settings;
    settings.m_iFrequency = 1000;  // the shortest poll, 1 s
    auto store = Store(server.Url("/md/"), settings);
    // 03:00 is minute 180 of the day, between the default window limits of 90 and 510.
    const CGmtTime now(2024, 1, 5, 3, 0, 0);  // 03:00, inside 01:30-08:30
    store->SetServerTimeSource([now](CGmtTime& t) {
        t = now;
        return true;
    });
    store->StartDownload();
    // Gives the workers time to run, so that the zero below means they held back and not that they
    // had yet to start.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(todayAsked.load(), 0);  // nobody listens yet
    Listener listener;
    store->AddListener(&listener);
    ASSERT_TRUE(WaitFor([&] {
        const auto calls = listener.Calls();
        return !calls.empty() && calls.back() == "today";
    }));
    CMarketData::DayMap days;
    // Today's file makes its month readable without any RequestMonth call.
    EXPECT_EQ(store->GetMonthRecords(now, days), 1);
    EXPECT_EQ(days[Day(2024, 1, 5)][0].m_iRiseCount, 5);
    store->StopDownload();  // returns once both workers have ended
    store->RemoveListener(&listener);
}

TEST_F(MarketDataFixture, ALocalFolderAddressIsReadByPlainFileNamesOnly)
{
    const std::filesystem::path folder = dir / "published";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "flag.xml") << "<?xml version=\"1.0\" encoding=\"utf-8\"?><list>"
                                          "<file name=\"20240105.dat\" crc32=\"1\"/><file name=\"../secret.dat\" crc32=\"2\"/></list>";
    std::ofstream(folder / "20240105.dat", std::ios::binary) << Record(7702, 3, 2, 1, 9, 8);
    // Placed exactly where "../secret.dat" leads from the published folder, so the entry is passed
    // over for its name and not because the file is missing.
    std::ofstream(dir / "secret.dat", std::ios::binary) << Record(1999, 1, 1, 1, 1, 1);
    auto store = Store("file://" + folder.string() + "/");
    const int month = Day(2024, 1, 20);
    EXPECT_EQ(store->RequestMonth(month), 0);
    store->StartDownload();
    CMarketData::DayMap days;
    ASSERT_TRUE(WaitFor([&] {
        days.clear();
        return store->GetMonthRecords(CGmtTime(month), days) == 1;
    }));
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[Day(2024, 1, 5)][0].m_iBlockId, 7702);
    store->StopDownload();
    // Nor was the name cut down to its last part and stored under that.
    EXPECT_FALSE(std::filesystem::exists(dir / "marketdata" / "secret.dat"));
}
