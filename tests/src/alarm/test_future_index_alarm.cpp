// The future-index alarm centre (what it keeps, sounds and tells) and our signal service
// (signals at bar closes, numbered records through the push entry, the user's stored choice).
#include "alarm/FutureIndexAlarmCenter.h"
#include "alarm/FutureIndexSignalService.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/CodeFile.h"
#include "commonlib/Json.h"
#include "ioview/report/report_test_support.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "winfile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

// Stands in for the store behind the centre, so a test sets what the centre reads and sees what it
// writes. A saved choice lands in stored while reads come from info, so saving never alters what a
// later Init call reads. Warning settings use one object for both directions.
class FiTestProxy : public auth::iFutureAlarmProxy {
public:
    bool StoreFutureAlarmMerchAndIndexInfo(const auth::T_FutureAlarmMerchAndIndexInfo* p) override
    {
        // Copies the whole struct, because the tests pass a local that they change or drop after
        // the call.
        stored = *p;
        ++stores;
        return storeSucceeds;
    }
    void StoreFutureAlarmWarningSetting(auth::T_FutureAlarmWarningSetting* p) override { setting = *p; }
    const auth::T_FutureAlarmMerchAndIndexInfo* GetFutureAlarmMerchAndIndexInfo() override { return &info; }
    const auth::T_FutureAlarmWarningSetting* GetFutureAlarmWarningSetting() override { return &setting; }
    // Lends out the storage of batch itself, so the pointer holds only until a test assigns batch
    // again. An empty batch is given as null with a count of 0.
    void GetFutureAlarmRecordList(const T_FutureAlarmRecord** pp, int* pn) override
    {
        *pp = batch.empty() ? nullptr : batch.data();
        *pn = int(batch.size());
    }
    auth::T_FutureAlarmMerchAndIndexInfo info, stored;
    // The order is method, tone and then the third value, which the centre returns through
    // GetEnableObileTone. Here that is method 2, tone 1 and 2.
    auth::T_FutureAlarmWarningSetting setting{2, 1, 2};
    std::vector<T_FutureAlarmRecord> batch;
    // Becomes the return value of the store call, which lets a test make a save fail although the
    // copy is still taken.
    bool storeSucceeds = true;
    int stores = 0;
};

// Replaces the one step that would make noise: the path handed to PlayTone is noted in order, so a
// test can tell the right file from no sound at all.
class FiTestCenter : public CFutureIndexAlarmCenter {
public:
    using CFutureIndexAlarmCenter::CFutureIndexAlarmCenter;
    std::vector<CString> played;

protected:
    void PlayTone(const CString& StrPath, bool) override { played.push_back(StrPath); }
};

// Counts the Init notices and keeps each record it is told of. The two are apart on purpose: a
// batch read raises batchReads and adds nothing to records.
class FiTestListener : public CFutureIndexAlarmNotify {
public:
    void OnAlarmMessage(int, int) override {}
    void OnNewAlarmRecord(T_FutureAlarmRecord r) override
    {
        // The lock is needed because OnNewRecord runs on whichever thread feeds the centre, which
        // in the push-thread test is not the test's own.
        std::lock_guard<std::mutex> g(m);
        records.push_back(r);
        // Only the push-thread test sets center. The call back would hang if the centre told its
        // listeners while still holding a plain lock on its records.
        if (center)
            center->GetAlarmRecord();  // a listener may call back into the centre
    }
    void OnMerchAndIndexInfoInit() override { ++choiceReads; }
    void OnWarningSettingInit() override { ++settingReads; }
    void OnRecordListInit() override { ++batchReads; }
    std::mutex m;
    std::vector<T_FutureAlarmRecord> records;
    CFutureIndexAlarmCenter* center = nullptr;
    int choiceReads = 0, settingReads = 0, batchReads = 0;
};

// Builds a record in which only number, code and market vary, since those decide whether the
// centre keeps it. Market 2015 is the one the fixture's Merch looks in, so the default matches a
// watched item.
T_FutureAlarmRecord FiRecord(int id, const wchar_t* code, int market = 2015)
{
    T_FutureAlarmRecord r;
    r.m_iId = id;
    r.m_iMarketId = market;
    r.m_StrCode = code;
    r.m_iPeriod = 1;
    r.m_StrSignal = L"macd";
    r.m_iDirection = 1;
    r.m_fPrice = 19480;
    r.m_StrTime = L"2026-12-17 10:01:00";
    return r;
}

// Gives each test a new centre over a real manager, wired to the recording proxy and listener. The
// watch list starts empty and a test has to add its merchandise itself.
class FutureIndexAlarm : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = CreateCenterManager(ReportCenterConfig("future-index-alarm"));
        ASSERT_NE(manager, nullptr);
        center = std::make_unique<FiTestCenter>(manager);
        center->SetProxy(&proxy);
        center->AddNotify(&listener);
    }
    void TearDown() override
    {
        // The centre goes first because it was built on the manager and may still use it while
        // being destroyed. Swapping the two lines would release the manager under it.
        center.reset();
        manager->Release();
    }
    // Gives null for a code the manager does not know in market 2015, which is why the first test
    // asserts both codes before using them.
    CMerch* Merch(const wchar_t* code)
    {
        return manager->GetMerchManager()->FindMerch(code, 2015);
    }
    CAbsCenterManager* manager = nullptr;
    // proxy and listener are declared before center because the centre holds plain pointers to
    // them. Members are destroyed in reverse order, so both outlive it even without the reset in
    // TearDown.
    FiTestProxy proxy;
    FiTestListener listener;
    std::unique_ptr<FiTestCenter> center;
};

}  // namespace

TEST_F(FutureIndexAlarm, RecordsAreKeptOnlyForWatchedFuturesWhileTheAlarmIsOn)
{
    ASSERT_TRUE(Merch(L"THSIC0") && Merch(L"TMHIC0"));
    // Watched once for the whole table. The saves in the loop carry an empty code list, yet the
    // later rows still keep THSIC0 records, so saving a choice switches the alarm but does not
    // rebuild the watch list.
    center->AddAlarmMerch(Merch(L"THSIC0"), {});
    struct Case {
        const char* what;
        bool on;
        const wchar_t* code;
        int market;
        // Method 1 keeps the record silently even though tone 1 has a file. With method 2 the tone
        // decides: 1 plays the default file, while 2, 3 and 7 play nothing here, and the record is
        // kept in each case.
        int method, tone;
        bool kept;
        const wchar_t* played;  // the tone file, null for none
    } const cases[] = {
        {"alarm off", false, L"THSIC0", 2015, 2, 1, false, nullptr},
        {"unknown merchandise", true, L"NOSUCH", 2015, 2, 1, false, nullptr},
        {"same code in another market", true, L"THSIC0", 2010, 2, 1, false, nullptr},
        {"found but not watched", true, L"TMHIC0", 2015, 2, 1, false, nullptr},
        {"record only", true, L"THSIC0", 2015, 1, 1, true, nullptr},
        {"pop-up, default tone", true, L"THSIC0", 2015, 2, 1, true, L".\\Sound\\futureAlarm.wav"},
        {"pop-up, no sound", true, L"THSIC0", 2015, 2, 3, true, nullptr},
        {"pop-up, unknown tone", true, L"THSIC0", 2015, 2, 7, true, nullptr},
        {"pop-up, own tone of nobody", true, L"THSIC0", 2015, 2, 2, true, nullptr},
    };
    // The number goes up for every row, so a record that is turned down is turned down for the
    // row's reason and not as a repeated number.
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auth::T_FutureAlarmMerchAndIndexInfo info;
        info.m_bEnabled = c.on;
        center->SaveFutureAlarmMerchAndIndexInfo(&info);
        center->SetWarningMethod(c.method);
        center->SetWarningTone(c.tone);
        // Records pile up over the rows, so each row compares with the count just before it, while
        // the listener and the played tones are cleared and checked as absolute values.
        const size_t before = center->GetAlarmRecord().size();
        listener.records.clear();
        center->played.clear();
        center->OnNewRecord(FiRecord(++id, c.code, c.market));
        EXPECT_EQ(center->GetAlarmRecord().size(), before + (c.kept ? 1 : 0));
        EXPECT_EQ(listener.records.size(), c.kept ? 1u : 0u);
        EXPECT_EQ(center->played, c.played ? std::vector<CString>{c.played} : std::vector<CString>{});
    }
    // The setters stored all three values each time.
    EXPECT_EQ(proxy.setting.m_iWarningMethod, 2);
    // What remains in the proxy comes from the last row, method 2 with tone 2, so a new last row
    // with other values changes these two expectations.
    EXPECT_EQ(proxy.setting.m_iWarningTone, 2);
}

TEST_F(FutureIndexAlarm, ARecordNumberIsKeptOnce)
{
    center->AddAlarmMerch(Merch(L"THSIC0"), {});
    auth::T_FutureAlarmMerchAndIndexInfo info;
    info.m_bEnabled = true;
    center->SaveFutureAlarmMerchAndIndexInfo(&info);
    // The second record 5 is dropped before the listener hears of it, hence the single entry in
    // listener.records below.
    center->OnNewRecord(FiRecord(5, L"THSIC0"));
    center->OnNewRecord(FiRecord(5, L"THSIC0"));
    // Number 5 overlaps with the pushed record, so the first read adds just 6 and 7 behind it and
    // the second adds nothing. The kept order is 5, 6, 7.
    proxy.batch = {FiRecord(5, L"THSIC0"), FiRecord(6, L"THSIC0"), FiRecord(7, L"THSIC0")};
    center->InitFutureAlarmRecordList();
    center->InitFutureAlarmRecordList();  // the same batch again
    std::vector<int> ids;
    for (const T_FutureAlarmRecord& r : center->GetAlarmRecord())
        ids.push_back(r.m_iId);
    EXPECT_EQ(ids, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(listener.records.size(), 1u);
    // Both reads are announced, including the one that brought no new number, and the batch
    // records go unreported one by one.
    EXPECT_EQ(listener.batchReads, 2);
}

// Empty pieces are skipped, whereas a piece that is not a period stays in the list as 0. So
// "1,,3,x" gives 1, 3, 0 and ",," gives nothing. In "10,0,5" all three pieces turn into 0, and a
// leading blank is enough to spoil " 1".
TEST(FutureIndexAlarmPeriods, StoredPeriodTextsReadAsPeriods)
{
    struct Case {
        const wchar_t* text;
        std::vector<int> periods;
    } const cases[] = {
        {L"1,,3,x", {1, 3, 0}}, {L"", {}}, {L",,", {}}, {L"4,2", {4, 2}}, {L"10,0,5", {0, 0, 0}}, {L" 1", {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFutureIndexAlarmCenter::ParsePeriodText(c.text), c.periods) << CStringA(c.text).GetString();
}

TEST_F(FutureIndexAlarm, AReadChoiceReplacesTheWatchList)
{
    // Watched beforehand so that the read has something to replace. If the read merely added its
    // codes, TMHIC0 would turn up in the map below.
    center->AddAlarmMerch(Merch(L"TMHIC0"), {});
    // The empty piece and the unknown code are passed over without stopping the list, so THHIC0
    // behind them is still watched.
    proxy.info.m_StrMerchCodes = L"THSIC0,,NOSUCH,THHIC0";
    // Each entry is key, first periods, second periods. Both entries apply to every watched code,
    // so each map entry carries two items, in the order given here.
    proxy.info.m_aIndexInfo = {{L"macd", L"1,,3,x", L"2"}, {L"kdj", L"", L"4"}};
    proxy.info.m_bEnabled = true;
    center->InitFutureAlarmMerchAndIndexInfo();
    CFutureIndexAlarmCenter::AlarmMap map;
    center->GetAlarmMap(map);
    std::vector<CString> codes;
    for (auto& [merch, cond] : map) {
        codes.push_back(merch->GetCode());
        ASSERT_EQ(cond.m_aItems.size(), 2u);
        EXPECT_EQ(cond.m_aItems[0].m_StrIndexKey, CString(L"macd"));
        EXPECT_EQ(cond.m_aItems[0].m_aFirstPeriods, (std::vector<int>{1, 3, 0}));
        EXPECT_EQ(cond.m_aItems[1].m_aSecondPeriods, (std::vector<int>{4}));
    }
    // The map is keyed by merchandise, so its order need not follow the code list; sorting makes
    // the comparison independent of it.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<CString>{L"THHIC0", L"THSIC0"}));  // TMHIC0 is no longer watched
    EXPECT_EQ(center->GetAlarmFlag(), 1u);
    EXPECT_EQ(listener.choiceReads, 1);
    // Reads the proxy's preset 2, 1, 2 and announces it through a notice of its own, apart from
    // the one for the choice.
    center->InitFutureAlarmWarningSetting();
    EXPECT_EQ(center->GetWarningMethod(), 2);
    EXPECT_EQ(center->GetEnableObileTone(), 2);
    EXPECT_EQ(listener.settingReads, 1);
}

TEST_F(FutureIndexAlarm, ListenersRegisterOnce)
{
    FiTestListener other;
    // SetUp has registered this listener already. A second entry would deliver record 1 twice and
    // make the count 2.
    center->AddNotify(&listener);
    center->AddNotify(nullptr);
    center->DelNotify(&other);  // not registered: nothing changes
    center->AddAlarmMerch(Merch(L"THSIC0"), {});
    auth::T_FutureAlarmMerchAndIndexInfo info;
    info.m_bEnabled = true;
    center->SaveFutureAlarmMerchAndIndexInfo(&info);
    center->OnNewRecord(FiRecord(1, L"THSIC0"));
    EXPECT_EQ(listener.records.size(), 1u);
    // After removal the next record no longer reaches the listener, so its count stays at 1
    // although record 2 has a new number and a watched code.
    center->DelNotify(&listener);
    center->OnNewRecord(FiRecord(2, L"THSIC0"));
    EXPECT_EQ(listener.records.size(), 1u);
}

TEST_F(FutureIndexAlarm, PushThreadAppendsWhileTheUiReadsSnapshots)
{
    // Set before the thread starts, because the listener reads this pointer on the push thread
    // without further protection.
    listener.center = center.get();
    center->AddAlarmMerch(Merch(L"THSIC0"), {});
    auth::T_FutureAlarmMerchAndIndexInfo info;
    info.m_bEnabled = true;
    center->SaveFutureAlarmMerchAndIndexInfo(&info);
    // Method 1 sounds no tone, which keeps the push thread out of FiTestCenter::played, a vector
    // that has no lock.
    center->SetWarningMethod(1);
    std::thread push([&] {
        for (int i = 1; i <= 2000; ++i)
            center->OnNewRecord(FiRecord(i, L"THSIC0"));
    });
    size_t last = 0;
    for (int i = 0; i < 200; ++i) {
        // A local copy that stays fixed while the other thread goes on appending, so it can be
        // walked without a lock.
        const std::vector<T_FutureAlarmRecord> snap = center->GetAlarmRecord();
        // Records are only appended in this test, so a later snapshot can never be shorter, and
        // one of size n holds exactly the numbers 1 to n in order. A torn read or a lost record
        // would break that.
        EXPECT_GE(snap.size(), last);
        for (size_t k = 0; k < snap.size(); ++k)
            ASSERT_EQ(snap[k].m_iId, int(k) + 1);
        last = snap.size();
    }
    // The 200 reads may end long before the 2000 records are in, so the full count is checked only
    // after the join.
    push.join();
    EXPECT_EQ(center->GetAlarmRecord().size(), 2000u);
}

TEST_F(FutureIndexAlarm, NoProxyStoresNothingButSwitches)
{
    center->SetProxy(nullptr);
    auth::T_FutureAlarmMerchAndIndexInfo info;
    info.m_bEnabled = true;
    // The return value speaks of storing alone. The switch takes effect in the centre even when
    // nothing could be stored, as the flag in the next check shows.
    EXPECT_FALSE(center->SaveFutureAlarmMerchAndIndexInfo(&info));
    EXPECT_EQ(center->GetAlarmFlag(), 1u);
    center->SetWarningTone(3);
    EXPECT_EQ(center->GetWarningTone(), 3);
    // With no proxy there is nothing to read, so the listeners get no notice either and
    // choiceReads stays 0.
    center->InitFutureAlarmMerchAndIndexInfo();
    EXPECT_EQ(listener.choiceReads, 0);
    center->SetProxy(&proxy);
    // With a proxy the save passes on the proxy's own answer, which is shown in both directions.
    proxy.storeSucceeds = false;
    EXPECT_FALSE(center->SaveFutureAlarmMerchAndIndexInfo(&info));
    proxy.storeSucceeds = true;
    EXPECT_TRUE(center->SaveFutureAlarmMerchAndIndexInfo(&info));
}

// ---- the signal service ----

namespace {

// Makes minute bars from closes, starting at time 0. Each bar opens at the close before it and
// reaches half a point beyond its body: closes 100 and 101 give a second bar with open 100, high
// 101.5, low 99.5. The first bar opens at its own close. Volumes that are not given count as 100.
std::vector<T_SignalBar> FiBars(const std::vector<double>& closes, const std::vector<double>& volumes = {})
{
    std::vector<T_SignalBar> out;
    for (size_t i = 0; i < closes.size(); ++i) {
        T_SignalBar b;
        b.m_tStart = __time64_t(i) * 60;
        b.m_fOpen = i ? closes[i - 1] : closes[i];
        b.m_fClose = closes[i];
        b.m_fHigh = std::max(b.m_fOpen, b.m_fClose) + 0.5;
        b.m_fLow = std::min(b.m_fOpen, b.m_fClose) - 0.5;
        b.m_fVolume = i < volumes.size() ? volumes[i] : 100;
        out.push_back(b);
    }
    return out;
}

// Every signal of a key over the closes, as (bar index, direction).
std::vector<std::pair<size_t, int>> FiFired(const std::vector<T_SignalBar>& bars, const wchar_t* key)
{
    // SignalsAtClose is asked about the state at the last bar it gets, so it is called for every
    // prefix from one bar up. A signal from the first n bars belongs to bar index n - 1.
    std::vector<std::pair<size_t, int>> out;
    for (size_t n = 1; n <= bars.size(); ++n)
        for (const T_FiredSignal& s :
             CFutureIndexSignalService::SignalsAtClose(std::vector<T_SignalBar>(bars.begin(), bars.begin() + n)))
            if (s.m_StrKey == key)
                out.push_back({n - 1, s.m_iDirection});
    return out;
}

}  // namespace

TEST(FutureIndexSignals, SignalsFireAtTheBarThatCrosses)
{
    // vee falls from 200 to 122 at index 39 and then rises by 2 a bar, so index 40 is the first
    // rising bar. flat keeps 60 equal closes, enough bars for a signal but no movement.
    std::vector<double> vee, peak, flat(60, 100.0);
    for (int i = 0; i < 40; ++i)
        vee.push_back(200 - 2.0 * i);
    for (int i = 1; i <= 20; ++i)
        vee.push_back(vee[39] + 2.0 * i);
    // Mirrors every close around 200, so each turn falls on the same index and only the direction
    // changes, from 1 for up to 2 for down.
    for (double c : vee)
        peak.push_back(400 - c);
    // Forty equal closes, then 103 at index 40 and 104 at index 41. The second one is above the
    // channel too but must not fire, as a signal marks the crossing and not the state.
    std::vector<double> breakout(40, 100.0);
    breakout.push_back(103);
    breakout.push_back(104);
    struct Case {
        const char* what;
        std::vector<double> closes;
        const wchar_t* key;
        std::vector<std::pair<size_t, int>> fired;
    } const cases[] = {
        {"MACD turns up after the fall", vee, L"macd", {{41, 1}}},
        {"MACD turns down after the rise", peak, L"macd", {{41, 2}}},
        {"KDJ crosses up low after the fall", vee, L"kdj", {{40, 1}}},
        {"KDJ crosses down high after the rise", peak, L"kdj", {{40, 2}}},
        {"Stelmar: the fast line crosses the slow ten bars after the turn", vee, L"tqzn", {{49, 1}}},
        {"Brisca: the first close above the channel", breakout, L"brc", {{40, 1}}},
        {"a flat market signals nothing", flat, L"macd", {}},
        {"a flat market signals nothing", flat, L"kdj", {}},
        {"too few bars signal nothing", std::vector<double>(vee.begin(), vee.begin() + 29), L"macd", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FiFired(FiBars(c.closes), c.key), c.fired) << c.what;
}

TEST(FutureIndexSignals, MainForceVolumeSignalsFireOnTheirSideOnly)
{
    // Alternating bars with even volume; then the rising bars carry three times the volume.
    std::vector<double> closes, volumes;
    for (int i = 0; i < 40; ++i) {
        closes.push_back(i % 2 ? 101 : 100);
        // From bar 30 on the odd bars, which close at 101 after 100, trade 300 against 100 on the
        // falling ones.
        volumes.push_back(i < 30 ? 100 : (i % 2 ? 300 : 100));
    }
    const auto bars = FiBars(closes, volumes);
    const auto buying = FiFired(bars, L"zlxc2");
    // Five heavy rising bars follow, at 31, 33, 35, 37 and 39, but the signal comes once and not
    // again for each of them.
    ASSERT_EQ(buying.size(), 1u);
    EXPECT_EQ(buying[0].second, 1);
    EXPECT_TRUE(FiFired(bars, L"zlch").empty());
    // 201 - c swaps 100 and 101, so the odd bars now fall while the volumes stay as they were. The
    // same weight then counts for the selling side.
    for (double& c : closes)
        c = 201 - c;  // the heavy bars now fall
    const auto selling = FiFired(FiBars(closes, volumes), L"zlch");
    ASSERT_EQ(selling.size(), 1u);
    EXPECT_EQ(selling[0].second, 2);
}

TEST(FutureIndexSignalService, BarsCloseOnTheClockAndRecordsGoNumberedToThePushEntry)
{
    // The mutex and the vector are declared before the service because its callback refers to them
    // and they have to outlive it.
    std::mutex m;
    std::vector<T_FutureAlarmRecord> pushed;
    CFutureIndexSignalService service;
    service.Start([&](const std::string& json) {
        Json::Value root;
        Json::Reader reader;
        // A failed ASSERT leaves only this callback, not the test. The record is then not
        // appended, and the checks on pushed show it.
        ASSERT_TRUE(reader.parse(json, root));
        EXPECT_EQ(root["fc"].asString(), "6");
        EXPECT_EQ(root["data"]["Infotypecode"].asInt(), 600);
        T_FutureAlarmRecord r;
        ASSERT_TRUE(CMainFrame::DecodeFutureAlarm(root["data"]["exdata"].asString(), r));
        std::lock_guard<std::mutex> g(m);
        pushed.push_back(r);
    });
    // A fall of one-minute closes; the second rising minute turns the MACD up (a quote at
    // each minute's start and end).
    const __time64_t t0 = 1797472800;  // 2026-12-17 10:00:00 market time, a minute start
    // The closes run from 20000 down to 19220 in minute 39, then 19240 and 19260, the shape in
    // which the MACD turns at index 41.
    std::vector<double> closes;
    for (int i = 0; i < 40; ++i)
        closes.push_back(20000 - 20.0 * i);
    closes.push_back(closes[39] + 20.0);
    closes.push_back(closes[39] + 40.0);
    for (size_t i = 0; i < closes.size(); ++i) {
        // The last argument is a running total that grows with every quote: 0 and 50 in the first
        // minute, 100 and 150 in the second.
        service.PushQuote(2015, L"THSIC0", t0 + __time64_t(i) * 60, closes[i], double(i) * 100);
        service.PushQuote(2015, L"THSIC0", t0 + __time64_t(i) * 60 + 59, closes[i], double(i) * 100 + 50);
    }
    // Quotes are worked off apart from this thread, so the wait is needed before pushed says
    // anything about them.
    service.WaitIdle();
    auto isMacd = [](const T_FutureAlarmRecord& r) { return r.m_iPeriod == 1 && r.m_StrSignal == L"macd"; };
    {
        std::lock_guard<std::mutex> g(m);
        EXPECT_EQ(std::count_if(pushed.begin(), pushed.end(), isMacd), 0);  // the last minute is still open
    }
    // The last minute closes when the clock passes its end.
    service.PushClock(t0 + __time64_t(closes.size()) * 60);
    service.WaitIdle();
    // Stopped before the checks, which read pushed without the lock and need a list that no longer
    // grows.
    service.Stop();
    ASSERT_FALSE(pushed.empty());
    for (size_t i = 0; i < pushed.size(); ++i) {
        // Numbers start at 1 and have no gaps. The centre keeps a number only once, so a repeated
        // one would cost a record there.
        EXPECT_EQ(pushed[i].m_iId, int(i) + 1);
        EXPECT_EQ(pushed[i].m_iMarketId, 2015);
        EXPECT_EQ(pushed[i].m_StrCode, CString(L"THSIC0"));
        EXPECT_EQ(pushed[i].m_iPeriod, 1);  // too few longer bars for a signal
    }
    ASSERT_EQ(std::count_if(pushed.begin(), pushed.end(), isMacd), 1);
    auto macd = std::find_if(pushed.begin(), pushed.end(), isMacd);
    EXPECT_EQ(macd->m_iDirection, 1);
    EXPECT_DOUBLE_EQ(macd->m_fPrice, closes[41]);
    // The record bears the end of its bar, 10:42:00, and not the start at 10:41:00. Its price is
    // the close of that bar, 19260.
    EXPECT_EQ(macd->m_StrTime, CString(L"2026-12-17 10:42:00"));
    // The centre's batch after a login holds the same records.
    service.Login(CString(), nullptr);
    const T_FutureAlarmRecord* first = nullptr;
    int count = 0;
    service.GetFutureAlarmRecordList(&first, &count);
    EXPECT_EQ(count, int(pushed.size()));
}

// The check is that the test ends at all. Stop has to wake a service that never got a quote, and
// WaitIdle must return afterwards because the late quote leaves no work behind.
TEST(FutureIndexSignalService, StopReturnsWhileWaiting)
{
    CFutureIndexSignalService service;
    service.Start([](const std::string&) {});
    service.Stop();
    service.PushQuote(2015, L"THSIC0", 1797472800, 19000, 1);  // ignored once stopped
    service.WaitIdle();
}

TEST(FutureIndexSignalService, EachUsersChoiceIsStoredInHisFile)
{
    // The process id keeps test runs at the same time apart, and the folder is cleared first in
    // case an earlier run with that id left files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("fi-store-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    // The folder u1 does not exist yet, so the successful store below also shows that it gets
    // created.
    const CString file = CString((dir / "u1" / "FutureIndexAlarm.json").wstring().c_str());
    {
        CFutureIndexSignalService service;
        service.Login(file, nullptr);  // no file yet: the defaults
        EXPECT_TRUE(service.GetFutureAlarmMerchAndIndexInfo()->m_StrMerchCodes.IsEmpty());
        EXPECT_EQ(service.GetFutureAlarmWarningSetting()->m_iWarningMethod, 2);
        auth::T_FutureAlarmMerchAndIndexInfo info;
        info.m_StrMerchCodes = L"THSIC0,THHIC0";
        info.m_aIndexInfo = {{L"macd", L"1,3", L""}};
        info.m_bEnabled = true;
        EXPECT_TRUE(service.StoreFutureAlarmMerchAndIndexInfo(&info));
        auth::T_FutureAlarmWarningSetting s{1, 3, 1};
        service.StoreFutureAlarmWarningSetting(&s);
    }
    // A second service has nothing in memory, so the values it reports can only come from the file
    // the first one wrote.
    CFutureIndexSignalService again;
    again.Login(file, nullptr);
    EXPECT_EQ(again.GetFutureAlarmMerchAndIndexInfo()->m_StrMerchCodes, CString(L"THSIC0,THHIC0"));
    ASSERT_EQ(again.GetFutureAlarmMerchAndIndexInfo()->m_aIndexInfo.size(), 1u);
    EXPECT_EQ(again.GetFutureAlarmMerchAndIndexInfo()->m_aIndexInfo[0].m_StrFirstPeriods, CString(L"1,3"));
    EXPECT_TRUE(again.GetFutureAlarmMerchAndIndexInfo()->m_bEnabled);
    EXPECT_EQ(again.GetFutureAlarmWarningSetting()->m_iWarningTone, 3);
    // A damaged file is set aside and the defaults are used.
    std::ofstream(dir / "u1" / "FutureIndexAlarm.json") << "{not json";
    // Same object as before: the choice it had loaded must give way to the defaults and not linger
    // when the file cannot be read.
    again.Login(file, nullptr);
    EXPECT_TRUE(again.GetFutureAlarmMerchAndIndexInfo()->m_StrMerchCodes.IsEmpty());
    int asides = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "u1"))
        asides += e.path().filename().string().find(".damaged-") != std::string::npos;
    // Exactly one file with the mark in its name, so the broken text is kept under another name
    // and set aside once.
    EXPECT_EQ(asides, 1);
    std::filesystem::remove_all(dir);
}

TEST(FutureIndexSignalService, SeededHistoryLetsTheFirstLiveCloseSignalOnce)
{
    // Forty falling minutes and a first rising one (its KDJ crosses up); the next rising
    // minute, the first live one, turns the MACD up.
    const __time64_t t0 = 1797472800;  // 2026-12-17 10:00:00 market time
    std::vector<double> closes;
    for (int i = 0; i < 40; ++i)
        closes.push_back(20000 - 20.0 * i);
    closes.push_back(closes[39] + 20.0);
    closes.push_back(closes[39] + 40.0);
    std::vector<T_SignalBar> history = FiBars(closes);
    // FiBars counts from time 0, so the bars are moved to market time. Bar 40 then starts at 10:40
    // and bar 41 at 10:41, the live minute.
    for (T_SignalBar& b : history)
        b.m_tStart += t0;
    const __time64_t tLive = t0 + 41 * 60;  // the live minute
    struct Case {
        const char* what;
        bool seed, quoteFirst;
        // 41 bars end with the closed minute 10:40. With 42 the bar of 10:41 is included, although
        // it is still forming at the time of seeding.
        size_t minutes;  // history handed over: the forming minute too when 42
        long macd;
    } const cases[] = {
        {"history before the first quote", true, false, 41, 1},
        {"history after the first quote: the live minute stays the quotes'", true, true, 42, 1},
        {"no history: one bar signals nothing", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        std::mutex m;
        std::vector<T_FutureAlarmRecord> pushed;
        CFutureIndexSignalService service;
        service.Start([&](const std::string& json) {
            Json::Value root;
            Json::Reader reader;
            ASSERT_TRUE(reader.parse(json, root));
            T_FutureAlarmRecord r;
            ASSERT_TRUE(CMainFrame::DecodeFutureAlarm(root["data"]["exdata"].asString(), r));
            std::lock_guard<std::mutex> g(m);
            pushed.push_back(r);
        });
        // This quote opens the live minute at 19255 before the history arrives, so seeding has to
        // put the older bars in front of a bar that already exists.
        if (c.quoteFirst)
            service.PushQuote(2015, L"THSIC0", tLive + 2, closes[41] - 5, 1000);
        if (c.seed)
            service.SeedMinuteBars(2015, L"THSIC0", std::vector<T_SignalBar>(history.begin(), history.begin() + c.minutes),
                                   tLive + 5);
        service.PushQuote(2015, L"THSIC0", tLive + 30, closes[41], 1100);
        // One second before the minute ends. Nothing may close yet, so the closed bars are the 41
        // from the history, and the forming one is left out even when 42 were handed over.
        service.PushClock(tLive + 59);
        service.WaitIdle();
        {
            std::lock_guard<std::mutex> g(m);
            EXPECT_TRUE(pushed.empty()) << c.what << ": the history's own crosses are not new";
        }
        EXPECT_EQ(service.GetClosedBars(2015, L"THSIC0", 1).size(), c.seed ? 41u : 0u) << c.what;
        // Now the live minute ends and becomes the last closed bar. Without history it is the only
        // bar, which is too little for a MACD signal.
        service.PushClock(tLive + 60);
        service.WaitIdle();
        service.Stop();
        const auto bars = service.GetClosedBars(2015, L"THSIC0", 1);
        ASSERT_FALSE(bars.empty()) << c.what;
        EXPECT_EQ(bars.back().m_tStart, tLive) << c.what;
        EXPECT_DOUBLE_EQ(bars.back().m_fClose, closes[41]) << c.what;
        // The KDJ cross belongs to bar 40, which came with the history. It must not be reported
        // late when bar 41 closes.
        EXPECT_EQ(std::count_if(pushed.begin(), pushed.end(), [](const T_FutureAlarmRecord& r) { return r.m_StrSignal == L"kdj"; }), 0)
            << c.what;
        auto isMacd = [](const T_FutureAlarmRecord& r) { return r.m_iPeriod == 1 && r.m_StrSignal == L"macd"; };
        ASSERT_EQ(std::count_if(pushed.begin(), pushed.end(), isMacd), c.macd) << c.what;
        for (const T_FutureAlarmRecord& r : pushed)
            EXPECT_EQ(r.m_StrTime, CString(L"2026-12-17 10:42:00")) << c.what;
        if (c.macd) {
            auto macd = std::find_if(pushed.begin(), pushed.end(), isMacd);
            EXPECT_EQ(macd->m_iDirection, 1);
            EXPECT_DOUBLE_EQ(macd->m_fPrice, closes[41]);
        }
    }
}

TEST(FutureIndexSignalService, HistoryBuildsTheLongerPeriodsAndTheirFormingBar)
{
    // Eight minutes from 10:00 handed over at 10:07:20 (the last still forming): the fifteen-minute bar is still
    // forming and goes on with the live quotes; three-minute bars 10:00 and 10:03 are closed.
    const __time64_t t0 = 1797472800;
    // The volumes 1 to 8 differ, so a sum shows exactly which minutes went into a bar.
    std::vector<T_SignalBar> minutes = FiBars({100, 101, 102, 103, 104, 105, 106, 107}, {1, 2, 3, 4, 5, 6, 7, 8});
    for (T_SignalBar& b : minutes)
        b.m_tStart += t0;
    CFutureIndexSignalService service;
    service.Start([](const std::string&) {});
    // The time given, 10:07:20, tells that the eighth minute is still open, so it stays a forming
    // bar that the next quote goes on with.
    service.SeedMinuteBars(2015, L"THSIC0", minutes, t0 + 7 * 60 + 20);
    service.PushQuote(2015, L"THSIC0", t0 + 7 * 60 + 30, 110, 50);
    // 10:15 is the end of the fifteen-minute bar and lies past the end of the three-minute bar
    // from 10:06, so this one step closes both.
    service.PushClock(t0 + 15 * 60);
    service.WaitIdle();
    const auto three = service.GetClosedBars(2015, L"THSIC0", 2);
    // Period number 2 stands for three minutes. The spans from 10:09 and 10:12 got no quote and
    // leave no empty bars, or there would be five.
    ASSERT_EQ(three.size(), 3u);  // 10:00, 10:03 from history; 10:06 with the live quote
    EXPECT_EQ(three[0].m_tStart, t0);
    EXPECT_DOUBLE_EQ(three[0].m_fOpen, minutes[0].m_fOpen);
    EXPECT_DOUBLE_EQ(three[0].m_fClose, 102);
    EXPECT_DOUBLE_EQ(three[0].m_fVolume, 1 + 2 + 3);
    EXPECT_DOUBLE_EQ(three[2].m_fClose, 110);
    // Period number 4 stands for fifteen minutes. The bar joins seven closed minutes and the
    // forming one, and its high is the live 110, above the 107.5 of the history.
    const auto fifteen = service.GetClosedBars(2015, L"THSIC0", 4);
    ASSERT_EQ(fifteen.size(), 1u);
    EXPECT_EQ(fifteen[0].m_tStart, t0);
    EXPECT_DOUBLE_EQ(fifteen[0].m_fOpen, minutes[0].m_fOpen);
    EXPECT_DOUBLE_EQ(fifteen[0].m_fHigh, 110);
    EXPECT_DOUBLE_EQ(fifteen[0].m_fClose, 110);
    // The sum is 36. The quote's total of 50 adds nothing, as the first total after seeding only
    // serves as the base for later ones.
    EXPECT_DOUBLE_EQ(fifteen[0].m_fVolume, 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8);
    service.Stop();
}
