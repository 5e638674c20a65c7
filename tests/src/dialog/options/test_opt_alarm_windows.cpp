// The option alarm and option monitor windows: service record times and their zones, the
// kind codes, the result files (a week kept, damage set aside), our option alarm service
// (its rule, one alarm a day, closing while it delivers), the monitor centre's conditions on
// live prices, the monitor's choice of months and its formula menu, the WAV-only tone, and
// pictures of both windows in both skins.
#include "alarm/OptAlarmService.h"
#include "app/session_support.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/SkinManager.h"
#include "damagedfile.h"
#include "dialog/alarm/AlarmCenter.h"
#include "dialog/options/DlgOptAlarm.h"
#include "dialog/options/DlgOptMonitor.h"
#include "dialog/options/OptAlarmResultList.h"
#include "indicalc/FormulaLib.h"
#include "platform_test.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UiNotify.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace pt = platform::test;
namespace fs = std::filesystem;

namespace {

// CW2A holds its text in a temporary; the std::string copies it before that temporary ends with
// the statement.
std::string OptU8(const CString& s)
{
    return std::string(CW2A(s.GetString(), CP_UTF8));
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string OptReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The fields are read as UTC. Market time in these tests is eight hours ahead, so 06:40 here
// stands for 14:40 in a record.
int64_t OptUtc(int y, int mo, int d, int h, int mi, int s)
{
    return CGmtTime(y, mo, d, h, mi, s).GetTime();
}

}  // namespace

TEST(OptAlarmTimes, ServiceTimesAndTheirZones)
{
    // A text without a zone is read as UTC. With one, the offset is subtracted: 10:00:00+0800
    // gives 02:00 UTC and 10:00:00-0530 gives 15:30. The zone must be a sign and four digits; a
    // blank before it is allowed. The utc member is compared for accepted texts only.
    struct Case {
        const wchar_t* text;
        bool ok;
        int64_t utc;
    } const cases[] = {
        {L"2024-03-01 10:00:00+0800", true, OptUtc(2024, 3, 1, 2, 0, 0)},
        {L"2024-03-01 10:00:00", true, OptUtc(2024, 3, 1, 10, 0, 0)},
        {L"2024-03-01 10:00:00-0530", true, OptUtc(2024, 3, 1, 15, 30, 0)},
        {L"2024-03-01 01:30:00+0200", true, OptUtc(2024, 2, 29, 23, 30, 0)},  // across a leap day
        {L"2024-03-01", true, OptUtc(2024, 3, 1, 0, 0, 0)},
        {L"2024-03-01 10:00:00 +0800", true, OptUtc(2024, 3, 1, 2, 0, 0)},
        {L"2024-03-01 10:00:00+08:00", false, 0},  // six characters
        {L"2024-03-01 10:00:00 0800", false, 0},   // four
        {L"2024-03-01 10:00:00*0800", false, 0},   // no sign
        {L"2024-03-01 10:00:00+08a0", false, 0},
        {L"", false, 0},
        {L"   ", false, 0},
        {L"x", false, 0},                          // no date
        {L"2024-03 10:00:00", false, 0},
        {L"2024-03-01 10:00", false, 0},
    };
    for (const Case& c : cases) {
        int64_t t = -1;
        EXPECT_EQ(CDlgOptAlarm::ParseServiceTime(c.text, t), c.ok) << OptU8(c.text);
        if (c.ok) {
            EXPECT_EQ(t, c.utc) << OptU8(c.text);
        }
    }
    // The record time the service writes reads back as the moment it was made.
    const int64_t t0 = OptUtc(2026, 12, 17, 6, 40, 5);
    int64_t back = 0;
    ASSERT_TRUE(CDlgOptAlarm::ParseServiceTime(CString(optAlarmService::COptAlarmService::FormatTime(t0).c_str()), back));
    EXPECT_EQ(back, t0);
    // The service writes market time with its zone: 06:40:05 UTC becomes 14:40:05+0800. That zone
    // is what lets the text read back as the same moment.
    EXPECT_EQ(optAlarmService::COptAlarmService::FormatTime(t0), "2026-12-17 14:40:05+0800");
}

TEST(OptAlarmTimes, KindCodesOfCallsAndPuts)
{
    // Codes 6 and 22 are calls. An unknown or empty code gives false just as the put codes 7 and
    // 23 do, so false alone does not prove a put.
    struct Case {
        const wchar_t* kind;
        bool call;
    } const cases[] = {{L"6", true}, {L"22", true}, {L"7", false}, {L"23", false}, {L"5", false}, {L"", false}, {L"x", false}};
    for (const Case& c : cases)
        EXPECT_EQ(CDlgOptAlarm::IsCallType(c.kind), c.call) << OptU8(c.kind);
}

// Calendar days count, not elapsed hours. From 2026-12-17 14:40:00, both 12-11 00:00:01 and 12-10
// 23:59:59 lie about six days and fifteen hours back, yet the first stays and the second expires
// because its date is seven days earlier.
TEST(OptAlarmResults, RowsExpireAfterAWeekByTheServerDay)
{
    // The server's clock: 2026-12-17 14:40 market time.
    const int64_t now = OptUtc(2026, 12, 17, 6, 40, 0);
    struct Case {
        const wchar_t* time;
        int64_t now;
        bool expired;
    } const cases[] = {
        {L"2026-12-17 09:30:00", now, false},
        {L"2026-12-11 00:00:01", now, false},  // six days before
        {L"2026-12-10 23:59:59", now, true},   // seven
        {L"2026-11-30 10:00:00", now, true},
        {L"2026-12-18 09:30:00", now, true},   // after the server's time
        {L"not a time", now, true},
        {L"", now, true},
        {L"2020-01-01 10:00:00", 0, false},    // no server time: every row stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(COptAlarmResultList::IsResultExpired(c.time, c.now), c.expired) << OptU8(c.time);
}

TEST(OptAlarmResults, TheFileTextRoundTripsAndRejectsWhatIsNotOurs)
{
    const std::vector<std::string> keys = {"time", "code", "name"};
    // The cells hold Chinese text and double quotes, so encoding and escaping must both survive
    // the round trip.
    const std::vector<std::vector<CString>> rows = {{L"2026-12-16 10:00:00", L"HSI19000L6", L"恒指 购"},
                                                    {L"2026-12-17 10:00:00", L"HSI19200X6", L"恒指 沽 \"x\""}};
    std::vector<std::vector<CString>> back;
    ASSERT_TRUE(COptAlarmResultList::RowsFromJson(COptAlarmResultList::RowsToJson(keys, rows), keys, back));
    EXPECT_EQ(back, rows);
    // A list without rows is written as null, not as an empty array, and the reader has to accept
    // that as no rows.
    const std::string empty = COptAlarmResultList::RowsToJson(keys, {});
    EXPECT_NE(empty.find("\"data\":null"), std::string::npos) << empty;
    // back still holds the two rows read before, so finding it empty afterwards shows that the
    // reader clears its output.
    ASSERT_TRUE(COptAlarmResultList::RowsFromJson(empty, keys, back));
    EXPECT_TRUE(back.empty());
    // Missing or non-string members give empty cells; an element that is no object no row.
    ASSERT_TRUE(COptAlarmResultList::RowsFromJson(R"({"data":[{"time":5,"code":"A"},7]})", keys, back));
    // The number 5 given as time becomes an empty cell, the missing name another, and the bare 7
    // adds no row: two elements in, one row out.
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], (std::vector<CString>{L"", L"A", L""}));
    // In order: text cut short, an array as the root, no "data" member, "data" as an object, and
    // bytes that are no JSON. A missing "data" is refused although a null one is accepted.
    for (const char* bad : {"{\"data\":[", "[]", "{\"rows\":[]}", "{\"data\":{}}", "\x01\x02"})
        EXPECT_FALSE(COptAlarmResultList::RowsFromJson(bad, keys, back)) << bad;
}

// ---- the service ----------------------------------------------------------------------------------

namespace {

// The default market, 2007, is the one the service watches; another value makes a quote it must
// ignore. The single deal's volume is fixed at 10 and plays no part in the expected results.
optAlarmService::T_OptQuote OptQuote(const char* code, double holdPrev, double total, int64_t t, int market = 2007)
{
    optAlarmService::T_OptQuote q;
    q.m_iMarketId = market;
    q.m_strCode = code;
    q.m_tTime = t;
    q.m_fHoldPrev = holdPrev;
    q.m_fVolumeTotal = total;
    q.m_fVolume = 10;
    return q;
}

}  // namespace

TEST(OptAlarmService, AContractPassingThePreviousOpenInterestAlarmsOnceADay)
{
    std::mutex m;
    std::vector<std::vector<std::string>> lists;
    // Flattens a list to texts such as "A@2026-12-17 10:00:00+0800 500/501": code, time, previous
    // open interest and total volume. The callback may run on the service's own thread, so the
    // shared lists are guarded by the mutex.
    optAlarmService::COptAlarmService service([&](const T_OptAlarmContract* p, int n) {
        std::vector<std::string> codes;
        for (int i = 0; i < n; ++i)
            codes.push_back(std::string(p[i].m_szCode) + "@" + p[i].m_szTime + " " + std::to_string(p[i].m_iOpenInterest) +
                            "/" + std::to_string(p[i].m_iTotalVolume));
        std::lock_guard<std::mutex> lock(m);
        lists.push_back(codes);
    });
    service.Start();
    // 02:00 UTC is 10:00 market time, so both moments lie well inside their market day.
    const int64_t day1 = OptUtc(2026, 12, 17, 2, 0, 0), day2 = OptUtc(2026, 12, 18, 2, 0, 0);
    // The rounds share one service and depend on their order: the third stays silent because A
    // already fired in the second, and the fourth fires again because the day has changed.
    struct Round {
        std::vector<optAlarmService::T_OptQuote> quotes;
        std::vector<std::string> fired;  // empty: no list
    } const rounds[] = {
        {{OptQuote("A", 500, 500, day1), OptQuote("B", 0, 0, day1)}, {}},  // equal is not above; no volume no alarm
        {{OptQuote("A", 500, 501, day1), OptQuote("B", 0, 3, day1), OptQuote("C", 9, 99, day1, 2015)},
         {"A@2026-12-17 10:00:00+0800 500/501", "B@2026-12-17 10:00:00+0800 0/3"}},  // another market is not ours
        {{OptQuote("A", 500, 900, day1 + 60)}, {}},  // once a day
        {{OptQuote("A", 500, 900, day2)}, {"A@2026-12-18 10:00:00+0800 500/900"}},
    };
    size_t expected = 0;
    for (const Round& r : rounds) {
        service.PushQuotes(r.quotes);
        // Waits before taking the mutex. The callback needs the same mutex to store its list, so
        // waiting for the service while holding it would block both sides.
        service.WaitIdle();
        std::lock_guard<std::mutex> lock(m);
        if (!r.fired.empty()) {
            // Counts lists, not contracts: the second round fires A and B together and still adds
            // one.
            ++expected;
            ASSERT_EQ(lists.size(), expected);
            EXPECT_EQ(lists.back(), r.fired);
        }
        EXPECT_EQ(lists.size(), expected);
    }
    service.Stop();
    service.PushQuotes({OptQuote("Z", 0, 5, day2)});  // stopped: nothing more
    EXPECT_EQ(lists.size(), expected);
}

// ---- the windows in the program ---------------------------------------------------------------

namespace {

// Makes two inherited members callable from the tests and records what would be opened, without
// opening it.
class OptFrame : public CMainFrame {
public:
    using CMainFrame::OptAlarmSysNotify;
    using CMainFrame::SetupAlarmCentres;
    std::vector<std::string> shown;
    bool ShowMerchInPage(int iMarketId, const CString& StrCode, int iViewType) override
    {
        // An entry reads market:code@view. Returning true tells the caller that the contract was
        // shown, though the page stays as it was.
        shown.push_back(std::to_string(iMarketId) + ":" + OptU8(StrCode) + "@" + std::to_string(iViewType));
        return true;
    }
};

// A listener that holds a delivery until the test lets it go.
struct HeldDelivery : optAlarmService::IOptAlarmServiceObs {
    std::mutex m;
    std::condition_variable cv;
    bool inside = false, release = false;
    void OnAlarmChanged(void*, int, int) override {}
    void OnMerchAlarm(CMerch*, const CString&, int, int) override {}
    void OnArbitrageAlarm(CArbitrage*, const CString&) override {}
    void OnAlarmsReloaded() override {}
    void OnServiceAlarmRecords(const T_OptAlarmContract*, int) override
    {
        // Reports first that the delivery has arrived, then blocks the delivering thread until
        // release is set. The predicate covers spurious wake-ups and a release set before the wait
        // begins. Waiting frees the mutex, so the test can take it to set release.
        std::unique_lock<std::mutex> lock(m);
        inside = true;
        cv.notify_all();
        cv.wait(lock, [this] { return release; });
    }
};

// Opens a complete offline session for every test: application, main frame, document and both
// option centres, with its files in a folder of its own. The raw pointers are filled in by SetUp,
// and the fixture does not delete them.
struct OptWindowsFixture : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    OptFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    fs::path home;
    CPlexarDoc* doc = nullptr;
    std::vector<CMerch*> options;  // HSI calls and puts of two months
    std::vector<std::wstring> toasts;
    app_services::ToastSink oldToast;

    void SetUp() override
    {
        home = apptest::MakeTestHome("optalarm");
        // Redirected before the frame opens, so that the session's files are looked for and
        // written in the test's folder from the start.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"optuser", center, frame, hFrame, page, host));
        doc = app.m_pDocument;
        AddOptionMarket();
        frame->SetupAlarmCentres(center);
        ASSERT_NE(doc->m_pOptAlarmCenter, nullptr);
        ASSERT_NE(doc->m_pOptMonitorCenter, nullptr);
        // Takes away notices left from before, since the tests that count damaged files expect
        // exactly their own.
        platform::sys::TakeDamagedFileNotices();
        // The sink captures this, so TearDown has to put the old one back before the fixture is
        // gone.
        oldToast = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> t, int, bool, int, bool) {
            for (auto& s : t)
                toasts.push_back(s);
        });
    }
    void TearDown() override
    {
        app_services::SetToastSink(oldToast);
        // SetUp may have stopped at one of its assertions, so the frame may not exist; hence both
        // checks.
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        // Removed after the frame and the session have ended, so that what they write while
        // closing goes with the folder.
        apptest::RemoveTestHome(home);
        platform::sys::TakeDamagedFileNotices();
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
    }
    // Fixture contracts in the option market (until the embedded market has its own).
    void AddOptionMarket()
    {
        CMerchManager* merchs = center->GetMerchManager();
        // The market and the contracts are looked up first and added only when missing, so an
        // entry already there is used again and just gets its prices set.
        CMarket* market = merchs->FindMarket(2007);
        if (!market) {
            CBreed* breed = merchs->AddBreed(77, L"香港期权");
            CMarketInfo info;
            info.m_iMarketId = 2007;
            market = merchs->AddMarket(*breed, info);
        }
        // The loops fix the order the tests index by: expiry outermost, then kind, then strike.
        // options[0] and [1] are the December calls at 19000 and 19200, [2] and [3] the December
        // puts, [4] to [7] the same four for January.
        int i = 0;
        for (int expiry : {20261230, 20270128})
            for (const wchar_t* kind : {L"6", L"7"})
                for (float strike : {19000.f, 19200.f}) {
                    CMerchInfo mi;
                    mi.m_iMarketId = 2007;
                    // The last five digits of the expiry end the code: 20261230 % 100000 is 61230,
                    // so the first contract is TST19000C61230. Strike, kind and expiry together
                    // keep the eight codes distinct.
                    mi.m_StrMerchCode.Format(L"TST%05d%c%d", int(strike), kind[0] == L'6' ? L'C' : L'P', expiry % 100000);
                    mi.m_StrMerchCnName.Format(L"测试%d", ++i);
                    mi.m_iMerchType = 6;
                    mi.m_iSaveDec = 0;
                    mi.m_StrUnderlyingCode = L"TST";
                    mi.m_StrContractKind = kind;
                    mi.m_iExpiryDate = expiry;
                    mi.m_fStrikePrice = strike;
                    CMerch* p = merchs->FindMerch(mi.m_StrMerchCode, 2007);
                    if (!p)
                        p = merchs->AddMerch(*market, mi);
                    CRealtimePrice* price = p->GetOrCreateRealtimePrice();
                    price->m_fHoldPrev = 800;
                    price->m_fHoldTotal = 820;
                    // i runs from 1 to 8 here, which gives total volumes of 110 to 180, all well
                    // below the previous open interest of 800.
                    price->m_fVolumeTotal = 100 + 10 * i;
                    price->m_fVolumeCur = 5;
                    options.push_back(p);
                }
    }
    // With false the window is made if it is missing but not shown. The cast gives null when there
    // is no such window, so callers check the result before using it.
    CDlgOptAlarm* AlarmWindow()
    {
        frame->m_wndStatusBar.ToggleOptionAlarmDialog(false);
        return dynamic_cast<CDlgOptAlarm*>(frame->m_pDlgOptAlarm);
    }
    CDlgOptMonitor* MonitorWindow()
    {
        frame->m_wndStatusBar.ToggleOptionMonitorDialog(false);
        return dynamic_cast<CDlgOptMonitor*>(frame->m_pDlgOptMonitor);
    }
    // Fills a record the way the service hands it over. hold and total are the figures that the
    // result list shows in columns 5 and 6.
    T_OptAlarmContract Record(CMerch* m, const char* time, int hold, int total)
    {
        T_OptAlarmContract r;
        r.m_iMarketId = m->GetMarketId();
        std::strncpy(r.m_szCode, OptU8(m->GetCode()).c_str(), sizeof(r.m_szCode) - 1);
        std::strncpy(r.m_szTime, time, sizeof(r.m_szTime) - 1);
        r.m_iOpenInterest = hold;
        r.m_iTotalVolume = total;
        r.m_iVolume = 7;
        return r;
    }
    // The names depend on the user, and the two windows keep separate files.
    fs::path ResultFile(bool monitor) const
    {
        const CString s = monitor ? CPathFactory::GetOptMonitorRetFileName(center->GetUserName())
                                  : CPathFactory::GetOptAlarmRetFileName(center->GetUserName());
        return fs::path(s.GetString());
    }
};

}  // namespace

TEST_F(OptWindowsFixture, ServiceRecordsReachTheListThroughTheMainWindow)
{
    CDlgOptAlarm* dlg = AlarmWindow();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(::IsWindow(dlg->GetSafeHwnd()));
    EXPECT_FALSE(dlg->IsWindowVisible());  // created hidden at login
    COptAlarmResultList& list = dlg->GetResultList();
    // Row 0 is the header and data starts at row 1; GetDataRowCount leaves the header out. From
    // column 0 on, the tests read time, code, month, call/put, strike, open interest and total
    // volume.
    ASSERT_EQ(list.GetColumnCount(), 8);
    EXPECT_EQ(OptU8(list.GetText(0, 3)), "call/put");

    // A record of a contract not in the directory is skipped; the rows keep the record's values.
    std::vector<T_OptAlarmContract> records = {Record(options[0], "2026-12-17 10:00:00+0800", 800, 900),
                                               Record(options[0], "bad time", 1, 2), Record(options[6], "x", 3, 4)};
    // Replaces the code with one the directory does not have. This record must vanish without
    // stopping the one after it.
    std::strcpy(records[1].m_szCode, "NOSUCH");
    // The pointer is valid and the count is 0, so it is the count that decides.
    dlg->OnServiceAlarmRecords(records.data(), 0);  // nothing for an empty list
    dlg->OnServiceAlarmRecords(records.data(), int(records.size()));
    EXPECT_EQ(list.GetDataRowCount(), 0);  // posted, not yet handled
    pt::Pump();
    // Three records went in and the unknown contract dropped out, which leaves two rows.
    ASSERT_EQ(list.GetDataRowCount(), 2);
    // Newest on top: the last record of the list is the top row.
    EXPECT_EQ(OptU8(list.GetText(1, 1)), OptU8(options[6]->GetCode()));
    EXPECT_EQ(OptU8(list.GetText(1, 0)), "x");  // an unparsable time is shown as received
    EXPECT_EQ(OptU8(list.GetText(1, 3)), "put");
    // The month comes from the contract's expiry, not from the record: 20270128 is shown as
    // 202701.
    EXPECT_EQ(OptU8(list.GetText(1, 2)), "202701");
    EXPECT_EQ(OptU8(list.GetText(2, 0)), "2026-12-17 10:00:00");
    EXPECT_EQ(OptU8(list.GetText(2, 3)), "call");
    EXPECT_EQ(OptU8(list.GetText(2, 4)), "19000");
    EXPECT_EQ(OptU8(list.GetText(2, 5)), "800");
    EXPECT_EQ(OptU8(list.GetText(2, 6)), "900");

    // A double click opens the contract's intraday chart; the header does nothing.
    for (int row : {0, 2}) {
        // Builds by hand the notification the grid sends on a double click. Row 2 holds
        // options[0]; row 0 is the header and must add nothing to the frame's list.
        NM_GRIDVIEW nm{};
        nm.hdr.hwndFrom = list.GetGrid().GetSafeHwnd();
        nm.hdr.idFrom = COptAlarmResultList::kGridId;
        nm.hdr.code = NM_DBLCLK;
        nm.iRow = row;
        dlg->SendMessage(WM_NOTIFY, COptAlarmResultList::kGridId, LPARAM(&nm));
    }
    // Comparing the whole vector shows both that the contract was opened once and that the header
    // opened nothing.
    EXPECT_EQ(frame->shown, std::vector<std::string>{"2007:" + OptU8(options[0]->GetCode()) + "@33351"});

    // The close box and Escape only hide; the rows stay.
    dlg->ShowWindow(SW_SHOW);
    // Sent, not posted, so the window has handled it by the next line.
    dlg->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(dlg->GetSafeHwnd()));
    EXPECT_FALSE(dlg->IsWindowVisible());
    EXPECT_EQ(list.GetDataRowCount(), 2);
    // The status bar's toggle shows it and hides it again.
    frame->m_wndStatusBar.ToggleOptionAlarmDialog(true);
    EXPECT_TRUE(dlg->IsWindowVisible());
    frame->m_wndStatusBar.ToggleOptionAlarmDialog(true);
    EXPECT_FALSE(dlg->IsWindowVisible());
}

TEST_F(OptWindowsFixture, ClosingTheServiceWhileItDeliversDoesNotWaitForTheUiThread)
{
    CDlgOptAlarm* dlg = AlarmWindow();
    ASSERT_NE(dlg, nullptr);
    COptAlarmCenter* centre = doc->m_pOptAlarmCenter;
    HeldDelivery held;
    centre->AddNotify(&held);  // delivered to before the window
    optAlarmService::COptAlarmService* service = centre->GetAlarmService();
    ASSERT_NE(service, nullptr);
    // 900 is above the previous open interest of 800, so this quote raises an alarm and starts a
    // delivery.
    service->PushQuotes({OptQuote(OptU8(options[1]->GetCode()).c_str(), 800, 900, center->GetServerTime().GetTime())});
    {
        std::unique_lock<std::mutex> lock(held.m);
        // Going on only when the listener is entered makes sure that the service is closed during
        // a delivery and not before it.
        held.cv.wait(lock, [&] { return held.inside; });
        held.release = true;  // the window's turn comes while the UI thread closes
        held.cv.notify_all();
    }
    // The UI thread stops the service mid-delivery: it returns once the window has handed the
    // list on, without the UI thread having to answer anything.
    centre->CloseAlarmService();
    // Closing also lets go of the service, so the centre no longer hands one out.
    EXPECT_EQ(centre->GetAlarmService(), nullptr);
    // held lives on this test's stack, so the centre must forget it before the test returns.
    centre->DelNotify(&held);
    // The window posted its list to the frame during the close. The message outlives the service
    // and becomes a row only when it is pumped here.
    pt::Pump();
    ASSERT_EQ(dlg->GetResultList().GetDataRowCount(), 1);
    EXPECT_EQ(OptU8(dlg->GetResultList().GetText(1, 1)), OptU8(options[1]->GetCode()));
}

// Every posted list is freed exactly once, whichever way it ends: taken by the frame's handler,
// refused by a window that is gone, or still queued when the frame closes. The count of lists
// on their way shows what would leak.
TEST_F(OptWindowsFixture, TheFramesHandlerOwnsThePostedList)
{
    CDlgOptAlarm* dlg = AlarmWindow();
    ASSERT_NE(dlg, nullptr);
    const std::vector<T_OptAlarmContract> one = {Record(options[2], "2026-12-17 10:00:00+0800", 1, 2)};
    // The count belongs to the class and not to one window, so it has to start at zero for the
    // steps below to add up.
    ASSERT_EQ(CDlgOptAlarm::PostedRecordListsOnTheirWay(), 0);

    // Taken by the frame's handler: one row, nothing left on its way.
    ASSERT_TRUE(CDlgOptAlarm::PostRecordList(frame->GetSafeHwnd(), one.data(), 1));
    // Posting counts the list at once; it leaves the count when the frame's handler takes it
    // during the pump.
    EXPECT_EQ(CDlgOptAlarm::PostedRecordListsOnTheirWay(), 1);
    pt::Pump();
    EXPECT_EQ(CDlgOptAlarm::PostedRecordListsOnTheirWay(), 0);
    EXPECT_EQ(dlg->GetResultList().GetDataRowCount(), 1);
    // A pointer that is not on its way (never posted, or already taken) is not touched.
    std::vector<T_OptAlarmContract> notPosted = one;
    // The address of a local vector stands for a pointer the handler does not know. The handler
    // must look it up among the posted lists before using it: taking it would add a row and free
    // memory that is not on the heap.
    frame->OptAlarmSysNotify(WPARAM(&notPosted), 1);
    frame->OptAlarmSysNotify(0, 3);
    EXPECT_EQ(dlg->GetResultList().GetDataRowCount(), 1);

    // A window that is gone refuses the post; the copy is freed at once.
    CWnd gone;
    ASSERT_TRUE(gone.CreateEx(0, AfxRegisterWndClass(0), L"G", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The handle is kept from before the window is destroyed, so it has the form of a real one but
    // no longer names a window, and the post fails.
    const HWND hGone = gone.GetSafeHwnd();
    gone.DestroyWindow();
    EXPECT_FALSE(CDlgOptAlarm::PostRecordList(hGone, one.data(), 1));
    EXPECT_EQ(CDlgOptAlarm::PostedRecordListsOnTheirWay(), 0);

    // Still queued when the frame closes the service: freed there, and the message that comes
    // after finds nothing to take.
    ASSERT_TRUE(CDlgOptAlarm::PostRecordList(frame->GetSafeHwnd(), one.data(), 1));
    ASSERT_TRUE(CDlgOptAlarm::PostRecordList(frame->GetSafeHwnd(), one.data(), 1));
    EXPECT_EQ(CDlgOptAlarm::PostedRecordListsOnTheirWay(), 2);
    // The two messages stay in the queue although their lists are freed here. The handler
    // therefore has to find out that their pointers are no longer known instead of following them.
    frame->CloseOptionAlarmService();
    EXPECT_EQ(CDlgOptAlarm::PostedRecordListsOnTheirWay(), 0);
    pt::Pump();
    // Still the single row from the first step; none of the later posts added one.
    EXPECT_EQ(dlg->GetResultList().GetDataRowCount(), 1);
}

TEST_F(OptWindowsFixture, ResultFilesKeepAWeekAndADamagedOneIsSetAside)
{
    const fs::path file = ResultFile(false);
    // The test's folder is new, so the directory of the result file may not exist yet.
    fs::create_directories(file.parent_path());
    const int64_t now = center->GetServerTime().GetTime();
    ASSERT_GT(now, 0);
    // The first ten characters of the text are the date. Both dates come from the server's clock,
    // which is also what expiry is measured by; eight days back is safely past the week.
    const std::string today = OptU8(COptAlarmResultList::NowText(now)).substr(0, 10);
    const std::string old = OptU8(COptAlarmResultList::NowText(now - 8 * 86400)).substr(0, 10);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // AlarmWindow makes the window that reads it. Rows stand oldest first in the file, while the
    // window shows the newest on top.
    std::ofstream(file, std::ios::binary)
        << R"({"data":[{"time":")" << old << R"( 10:00:00","code":"OLD"},{"time":")" << today
        << R"( 00:00:01","code":"MID","type":"put"},{"time":")" << today << R"( 00:00:02","code":"NEW"}]})";
    CDlgOptAlarm* dlg = AlarmWindow();
    ASSERT_NE(dlg, nullptr);
    COptAlarmResultList& list = dlg->GetResultList();
    ASSERT_EQ(list.GetDataRowCount(), 2);  // the old row expired
    EXPECT_EQ(OptU8(list.GetText(1, 1)), "NEW");
    EXPECT_EQ(OptU8(list.GetText(2, 3)), "put");
    EXPECT_EQ(list.GetRowMerch(1), nullptr);  // restored rows open nothing

    // Calls the window's listener method directly, so the row is there without pumping messages.
    dlg->OnMerchAlarm(options[3], L"", 1, -1);
    ASSERT_EQ(list.GetDataRowCount(), 3);
    dlg->SaveResults(0);
    const std::string saved = OptReadFile(file);
    // Compares positions in the text. The file keeps oldest first even though the list on screen
    // runs the other way, so a saved file loads in the same order again.
    EXPECT_LT(saved.find("\"MID\""), saved.find("\"NEW\"")) << saved;  // oldest first
    EXPECT_LT(saved.find("\"NEW\""), saved.find(OptU8(options[3]->GetCode()))) << saved;
    // The expired row was dropped on loading, so saving removes it from the file as well.
    EXPECT_EQ(saved.find("OLD"), std::string::npos);

    // "清空" empties the list; saved, the file says null.
    dlg->OnClearClicked();
    EXPECT_EQ(list.GetDataRowCount(), 0);
    dlg->SaveResults(0);
    EXPECT_NE(OptReadFile(file).find("\"data\":null"), std::string::npos);

    // A damaged file of the monitor window is moved aside (kept), the user told once.
    const fs::path monitorFile = ResultFile(true);
    // JSON cut off in the middle of a row. It has to be in place before MonitorWindow makes the
    // window that loads it.
    std::ofstream(monitorFile, std::ios::binary) << "{\"data\":[{\"time\":";
    CDlgOptMonitor* monitor = MonitorWindow();
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->GetResultList().GetDataRowCount(), 0);
    EXPECT_FALSE(fs::exists(monitorFile));
    const auto notices = platform::sys::TakeDamagedFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(fs::exists(fs::path(notices[0].copy)));
    // The copy holds the same bytes as the damaged file, so nothing of it is lost by setting it
    // aside.
    EXPECT_EQ(OptReadFile(fs::path(notices[0].copy)), "{\"data\":[{\"time\":");
}

TEST_F(OptWindowsFixture, PopUpsFollowTheSwitchesAndThePopUpBit)
{
    CDlgOptAlarm* dlg = AlarmWindow();
    ASSERT_NE(dlg, nullptr);
    int popUps = 0;
    // Replaces the window's own pop-up with a counter, so the cases can tell whether it was asked
    // for.
    dlg->m_fnPopUp = [&] { ++popUps; };
    COptAlarmCenter* centre = doc->m_pOptAlarmCenter;
    // A pop-up needs three things: alarms on, the no-prompt switch off and the pop-up bit set.
    // Each of the last three cases lacks exactly one of them.
    struct Case {
        const char* what;
        int alarmOn, noPrompt;
        unsigned type;
        bool pops;
    } const cases[] = {
        {"on, prompts, pop-up bit", 1, 0, kAlarmTypePopup | kAlarmTypeNoSound, true},
        {"不再提示 ticked", 1, 1, kAlarmTypePopup, false},
        {"alarms off", 0, 0, kAlarmTypePopup, false},
        {"no pop-up bit", 1, 0, kAlarmTypeBalloon | kAlarmTypeNoSound, false},
    };
    for (const Case& c : cases) {
        centre->SetAlarmFlag(c.alarmOn);
        centre->SetPromptFlag(c.noPrompt);
        centre->SetAlarmType(c.type);
        popUps = 0;
        // Goes straight to the window and not through the centre, so it is the window that has to
        // look at the switches.
        dlg->OnMerchAlarm(options[0], L"", 1, -1);
        EXPECT_EQ(popUps, c.pops ? 1 : 0) << c.what;
    }
}

TEST_F(OptWindowsFixture, OnlyAWaveToneIsTakenAndTheAlarmTypeIsSentRegardless)
{
    CDlgOptAlarm* dlg = AlarmWindow();
    ASSERT_NE(dlg, nullptr);
    COptAlarmCenter* centre = doc->m_pOptAlarmCenter;
    const fs::path text = home / "tone.wav";
    std::ofstream(text, std::ios::binary) << "not a sound";
    std::vector<std::wstring> boxes;
    // Answers the message box for the user and keeps its text. The sink refers to a local vector,
    // so the old one goes back before the test ends.
    const auto oldBox = app_services::SetTipsBoxSink([&](HWND, std::wstring t, std::wstring, int, bool, std::wstring) {
        boxes.push_back(t);
        return IDOK;
    });
    // The place of the user's own tone file. It must not appear in either case, since neither
    // offers a usable sound.
    const fs::path kept(CAlarmCenterNew::CustomSoundFile(center->GetUserName()).GetString());
    struct Case {
        const char* what;
        fs::path chosen;  // empty: cancelled
        bool box;
    } const cases[] = {{"a text file named .wav", text, true}, {"cancelled", {}, false}};
    for (const Case& c : cases) {
        boxes.clear();
        // Starts from no bits at all, so the custom-sound bit found afterwards was set in this
        // round.
        centre->SetAlarmType(0);
        // OnCustomSound is called directly, so the two buttons are first set the way a click would
        // leave them.
        dlg->CheckDlgButton(CDlgOptAlarmBase::IDC_SOUND_CUSTOM, BST_CHECKED);
        dlg->CheckDlgButton(CDlgOptAlarmBase::IDC_SOUND_NONE, BST_UNCHECKED);
        // Takes the place of the file dialog; an empty path stands for cancelling it.
        dlg->m_fnPickSoundFile = [&] { return CString(c.chosen.wstring().c_str()); };
        dlg->OnCustomSound();
        EXPECT_EQ(boxes.size(), c.box ? 1u : 0u) << c.what;
        EXPECT_FALSE(fs::exists(kept)) << c.what;
        // The alarm type follows the button and not the file: the bit is set even though no tone
        // was taken.
        EXPECT_TRUE(centre->GetAlarmtType() & kAlarmTypeCustomSound) << c.what;
    }
    app_services::SetTipsBoxSink(oldBox);
}

// ---- the monitor --------------------------------------------------------------------------------

TEST_F(OptWindowsFixture, MonitorTakesTenMonthsAndRefusesEleven)
{
    CDlgOptMonitor* dlg = MonitorWindow();
    ASSERT_NE(dlg, nullptr);
    // Makes n distinct entries. Most of them match no contract in the directory, and ten are still
    // taken, so the limit looks at the number of entries alone.
    auto months = [](int n) {
        std::vector<T_OptTreeCheckNode> a;
        for (int i = 0; i < n; ++i)
            a.push_back({L"TST", 20270100 + i});
        return a;
    };
    EXPECT_FALSE(dlg->IsChangeNoticeShown());
    // The cases build on each other: the refused eleven leave the ten taken before them, and the
    // empty choice then clears those.
    struct Case {
        int count;
        bool taken;
        size_t kept;
    } const cases[] = {{10, true, 10}, {11, false, 10}, {0, true, 0}};
    for (const Case& c : cases) {
        toasts.clear();
        EXPECT_EQ(dlg->TakeChosenMonths(months(c.count)), c.taken) << c.count;
        EXPECT_EQ(dlg->GetChosenMonths().size(), c.kept) << c.count;
        EXPECT_EQ(toasts, c.taken ? std::vector<std::wstring>{} : std::vector<std::wstring>{L"商品数量不允许超过10个！"});
    }
    // A choice of months is a change until saved.
    dlg->TakeChosenMonths({{L"TST", 20261230}});
    EXPECT_TRUE(dlg->IsChangeNoticeShown());
    // Saving hands the choice to the centre, which is why the watched contracts are read after it.
    dlg->OnSaveSettings();
    EXPECT_FALSE(dlg->IsChangeNoticeShown());
    // The centre watches that month's four contracts, in the market's order.
    const std::vector<CMerch*> watched = doc->m_pOptMonitorCenter->GetMonitoredMerchs();
    EXPECT_EQ(watched, (std::vector<CMerch*>{options[0], options[1], options[2], options[3]}));
}

TEST_F(OptWindowsFixture, MonitorFormulaMenuStopsAt250AndCyclesKeepTheirIds)
{
    CDlgOptMonitor* dlg = MonitorWindow();
    ASSERT_NE(dlg, nullptr);
    // Owns the formulas, while the groups hold plain pointers to them. It has to outlive the menu
    // commands below, which look the formulas up by id.
    std::vector<std::unique_ptr<CFormularContent>> owned;
    std::map<CString, std::vector<CFormularContent*>> groups;
    for (int i = 0; i < 260; ++i) {
        owned.push_back(std::make_unique<CFormularContent>());
        owned.back()->name.Format(L"F%03d", i);
        // 200 formulas go to one group and 60 to the other. Neither reaches 250 alone, so the
        // limit has to count across the groups.
        groups[i < 200 ? L"甲" : L"乙"].push_back(owned.back().get());
    }
    EXPECT_EQ(dlg->FillFormulaMenu(nullptr, groups), CDlgOptMonitor::kMaxMenuFormulas);
    const auto& map = dlg->GetFormulaMenuMap();
    ASSERT_EQ(map.size(), 250u);
    // 250 ids from 55751 on end at 56000, directly below the cycle ids, which start at 56001.
    EXPECT_EQ(map.begin()->first, 55751u);
    EXPECT_EQ(map.rbegin()->first, 56000u);

    // The first pick replaces the placeholder (cycle 5 minutes), a second adds, a cycle id sets
    // the cycle, and picking a ticked formula again takes it out.
    dlg->OnMenuCommand(55751);
    EXPECT_EQ(dlg->GetFormulas().m_aFormulas.size(), 1u);
    EXPECT_EQ(dlg->GetFormulas().m_iPeriod, 2);
    EXPECT_TRUE(dlg->IsChangeNoticeShown());
    dlg->OnMenuCommand(55752);
    // The cycle is the distance from 56001, so this sets cycle 3. It leaves the two chosen
    // formulas alone.
    dlg->OnMenuCommand(56001 + 3);
    EXPECT_EQ(dlg->GetFormulas().m_aFormulas.size(), 2u);
    EXPECT_EQ(dlg->GetFormulas().m_iPeriod, 3);
    CString button;
    dlg->GetDlgItemText(CDlgOptMonitor::IDC_CYCLE, button);
    EXPECT_EQ(OptU8(button), OptU8(CDlgOptMonitor::GetCycleName(3)));
    dlg->OnMenuCommand(55751);
    EXPECT_EQ(dlg->GetFormulas().m_aFormulas.size(), 1u);
    // 55999 + 2 is 56001, one past the last formula id, so the list of formulas must stay as it
    // is.
    dlg->OnMenuCommand(55999 + 2);  // no such formula item: nothing
    EXPECT_EQ(dlg->GetFormulas().m_aFormulas.size(), 1u);
}

TEST_F(OptWindowsFixture, MonitorCentreFiresOnLivePricesOnceUntilTheConditionsReturn)
{
    COptMonitorCenter* centre = doc->m_pOptMonitorCenter;
    // Keeps the contracts reported with kind 2 and ignores other kinds. It is a local object, so
    // it is taken off the centre at the end of the test.
    struct Log : CAlarmNotify {
        std::vector<CMerch*> fired;
        void OnAlarmChanged(void*, int, int) override {}
        void OnMerchAlarm(CMerch* m, const CString&, int kind, int) override
        {
            if (kind == 2)
                fired.push_back(m);
        }
        void OnArbitrageAlarm(CArbitrage*, const CString&) override {}
        void OnAlarmsReloaded() override {}
    } log;
    centre->AddNotify(&log);
    centre->SetAlarmType(kAlarmTypeNoSound);
    centre->SetAlarmFlag(1);
    CMerch* m = options[0];
    CArray<CMerch*, CMerch*> merchs;
    merchs.Add(m);
    // One price update and whether it must fire. The steps of a case run in order on the same
    // contract, so what fired in one step affects the next.
    struct Step {
        float price, bid, ask, volume, total, holdPrev;
        bool fires;
    };
    struct Case {
        const char* what;
        _OptMonitorCondition cdt;
        std::vector<Step> steps;
    };
    // A deal at the ask counts as bought and one at the bid as sold. The threshold is not set
    // here, so the 500 comes from the condition's own default.
    _OptMonitorCondition boughtOver500;
    boughtOver500.m_iVolumeOn = 1;
    boughtOver500.m_iDirection = 0;
    // The total must pass the previous open interest, not just reach it: 800 against 800 is
    // silent, 801 fires.
    _OptMonitorCondition totalOverHold;
    totalOverHold.m_iHoldOn = 1;
    // Built by copying, so the volume condition comes along. A combine value of 1 asks for either
    // condition, 0 for both.
    _OptMonitorCondition eitherOfBoth = boughtOver500;
    eitherOfBoth.m_iHoldOn = 1;
    eitherOfBoth.m_iCombine = 1;
    _OptMonitorCondition bothOfBoth = eitherOfBoth;
    bothOfBoth.m_iCombine = 0;
    // In the first case 600 bought fires. The next 700 bought is silent because the condition
    // still holds. 700 sold at 9 ends it, and 501 bought fires again.
    const Case cases[] = {
        {"a bought deal over 500", boughtOver500,
         {{10, 9, 10, 600, 600, 0, true}, {10, 9, 10, 700, 1300, 0, false}, {9, 9, 10, 700, 2000, 0, false},
          {10, 9, 10, 501, 2501, 0, true}}},
        {"a sold deal is not a bought one", boughtOver500, {{9, 9, 10, 900, 900, 0, false}}},
        {"the total passes the previous open interest", totalOverHold,
         {{10, 9, 10, 5, 800, 800, false}, {10, 9, 10, 5, 801, 800, true}}},
        {"any of two", eitherOfBoth, {{9, 9, 10, 5, 900, 800, true}}},
        {"both of two", bothOfBoth, {{9, 9, 10, 5, 900, 800, false}, {10, 9, 10, 600, 1500, 800, true}}},
        {"nothing ticked fires nothing", _OptMonitorCondition{}, {{10, 9, 10, 5000, 9000, 0, false}}},
    };
    for (const Case& c : cases) {
        // Removes the contract with its fired state, so a case does not inherit the silence of the
        // one before.
        centre->DelAllMerchAlarms();
        centre->AddMerchAlarms(merchs, c.cdt, {{L"TST", 20261230}}, T_AlarmFormularCdts());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            CRealtimePrice* p = m->GetOrCreateRealtimePrice();
            // The centre gets just the contract and reads its live price itself, so every field
            // has to be written before OnMerchPrice is called.
            p->m_fPriceNew = s.price;
            p->m_astBuyPrices[0].m_fPrice = s.bid;
            p->m_astSellPrices[0].m_fPrice = s.ask;
            p->m_fVolumeCur = s.volume;
            p->m_fVolumeTotal = s.total;
            p->m_fHoldPrev = s.holdPrev;
            log.fired.clear();
            centre->OnMerchPrice(m);
            EXPECT_EQ(log.fired.size(), s.fires ? 1u : 0u) << c.what << " step " << i;
        }
    }
    // A contract not watched, or alarms off, fires nothing.
    centre->SetAlarmFlag(0);
    centre->DelAllMerchAlarms();
    // Watches options[0] again with the switch off; options[1] was not added at all.
    centre->AddMerchAlarms(merchs, totalOverHold, {}, T_AlarmFormularCdts());
    log.fired.clear();
    centre->OnMerchPrice(m);
    centre->OnMerchPrice(options[1]);
    EXPECT_TRUE(log.fired.empty());
    centre->DelNotify(&log);
}

TEST_F(OptWindowsFixture, MonitorSettingsSurviveTheCentresFile)
{
    COptMonitorCenter* centre = doc->m_pOptMonitorCenter;
    CArray<CMerch*, CMerch*> merchs;
    COptMonitorCenter::CollectMerchs(center->GetMerchManager(), {{L"TST", 20270128}}, merchs);
    // January has two calls and two puts, hence four.
    ASSERT_EQ(merchs.GetSize(), 4);
    _OptMonitorCondition c;
    c.m_iHoldOn = 1;
    c.m_iThreshold = 77;
    c.m_iCombine = 1;
    centre->DelAllMerchAlarms();
    centre->AddMerchAlarms(merchs, c, {{L"TST", 20270128}}, T_AlarmFormularCdts());
    centre->SetAlarmFlag(1);
    // Writes the centres' settings through the frame, as the program does, into the folder from
    // which the file is read below.
    frame->SaveOptionAlarmCentres();
    COptMonitorCenter again;
    const fs::path file = fs::path(CPathFactory::GetCustomAlarmPath(center->GetUserName()).GetString()) / "OptMonitor.xml";
    // A new centre has nothing but what the file gives it. It needs the contract directory as
    // well, to turn the stored entries back into contracts.
    ASSERT_TRUE(again.FromXml(CString(file.wstring().c_str()), center->GetMerchManager()));
    _OptMonitorCondition back;
    again.GetAlarmConditions(back);
    EXPECT_EQ(back, c);
    EXPECT_EQ(again.GetAlarmFlag(), 1);
    EXPECT_EQ(again.GetMonitoredMerchs().size(), 4u);
    // A damaged settings file is set aside, not read.
    std::ofstream(file, std::ios::binary) << "<XMLDATA";
    // Clears earlier notices, so the single one counted below comes from reading the damaged file.
    platform::sys::TakeDamagedFileNotices();
    COptMonitorCenter third;
    EXPECT_FALSE(third.FromXml(CString(file.wstring().c_str()), center->GetMerchManager()));
    EXPECT_EQ(platform::sys::TakeDamagedFileNotices().size(), 1u);
}

// ---- pictures -----------------------------------------------------------------------------------

TEST_F(OptWindowsFixture, BothWindowsInBothSkins)
{
    std::vector<T_OptAlarmContract> records;
    // The figures grow from row to row, 800 to 807 and 900 to 991, so the rows can be told apart
    // in the pictures.
    for (size_t i = 0; i < options.size(); ++i)
        records.push_back(Record(options[i], "2026-12-17 14:35:00+0800", 800 + int(i), 900 + 13 * int(i)));
    for (int skin : {0, 1}) {
        // The windows of a session that starts in the skin.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // Windows from the other skin are destroyed, so that AlarmWindow and MonitorWindow make
        // new ones under the skin just set.
        for (CWnd* p : {frame->m_pDlgOptAlarm, frame->m_pDlgOptMonitor})
            if (p)
                p->DestroyWindow();
        pt::Pump();
        CDlgOptAlarm* alarm = AlarmWindow();
        CDlgOptMonitor* monitor = MonitorWindow();
        ASSERT_NE(alarm, nullptr);
        ASSERT_NE(monitor, nullptr);
        // As the alarm worker hands them over (a list the frame takes only when posted this way).
        ASSERT_TRUE(CDlgOptAlarm::PostRecordList(frame->GetSafeHwnd(), records.data(), int(records.size())));
        pt::Pump();
        for (CMerch* m : options)
            monitor->OnMerchAlarm(m, L"", 2, -1);
        monitor->TakeChosenMonths({{L"TST", 20261230}, {L"TST", 20270128}});
        const char* name = skin ? "white" : "black";
        // Two windows with two panels give four pictures for each skin, named for example
        // opt_alarm_conditions_black.png.
        for (CDlgOptAlarmBase* dlg : {static_cast<CDlgOptAlarmBase*>(alarm), static_cast<CDlgOptAlarmBase*>(monitor)}) {
            dlg->ShowWindow(SW_SHOW);
            const std::string who = dlg == alarm ? "opt_alarm" : "opt_monitor";
            for (int panel : {0, 1}) {
                dlg->ShowPanel(panel);
                pt::Pump();
                EXPECT_TRUE(picture::SavedWithItsTexts(dlg->GetSafeHwnd(), who + (panel ? "_prompt_" : "_conditions_") +
                                                                              name + ".png"));
            }
            dlg->ShowWindow(SW_HIDE);
        }
    }
}

TEST_F(OptWindowsFixture, TheMonthChoiceStartsFromTheUnsavedChoice)
{
    CDlgOptMonitor* dlg = MonitorWindow();
    ASSERT_NE(dlg, nullptr);
    // The month chooser is a plain function pointer, so the lambda cannot capture anything; what
    // it records and answers has to live in static variables.
    static std::vector<std::vector<T_OptTreeCheckNode>> s_given;
    static std::vector<T_OptTreeCheckNode> s_answer;
    static bool s_ok = true;
    // Statics keep their contents when the test is run again in the same process, so the record is
    // emptied first.
    s_given.clear();
    const CDlgOptMonitor::PFN_ChooseMonths old = CDlgOptMonitor::GetMonthChooser();
    CDlgOptMonitor::SetMonthChooser([](CWnd*, std::vector<T_OptTreeCheckNode>& nodes) {
        // Stores what the dialog passed in before the answer overwrites it. On cancel the nodes
        // stay untouched and false is returned.
        s_given.push_back(nodes);
        if (s_ok)
            nodes = s_answer;
        return s_ok;
    });
    const std::vector<T_OptTreeCheckNode> first = {{L"TST", 20261230}};
    const std::vector<T_OptTreeCheckNode> second = {{L"TST", 20261230}, {L"TST", 20270128}};
    // Three rounds follow: the first gets nothing and answers one month, the second gets that
    // month and cancels, the third gets the same month again and answers two.
    s_answer = first;
    dlg->OnChooseMerchandise();  // taken with OK, not saved
    s_answer = second;
    s_ok = false;
    dlg->OnChooseMerchandise();  // cancelled: the choice stays
    s_ok = true;
    dlg->OnChooseMerchandise();
    // Put back before the checks, so that a failed assertion cannot leave this test's chooser in
    // place for later tests.
    CDlgOptMonitor::SetMonthChooser(old);
    ASSERT_EQ(s_given.size(), 3u);
    EXPECT_TRUE(s_given[0].empty());
    EXPECT_EQ(s_given[1], first);
    EXPECT_EQ(s_given[2], first);
    EXPECT_EQ(dlg->GetChosenMonths(), second);
    EXPECT_TRUE(dlg->IsChangeNoticeShown());
}
