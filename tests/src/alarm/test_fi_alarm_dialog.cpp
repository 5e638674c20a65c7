// The future-index alarm window: its pages, the choice it saves, the records it lists (handed
// over from the push thread), the export and its failures, and its pictures in both skins.
#include "dialog/alarm/DlgFiAlarm.h"

#include "alarm/FutureIndexAlarmCenter.h"
#include "alarm/FutureIndexQuoteFeed.h"
#include "alarm/FutureIndexSignalService.h"
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/Json.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/alarm/DlgIndexAlarm.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "platform_test_http.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace pt = platform::test;

namespace {

// Drives the alarm dialog through its public methods with a hidden window, a real centre and a
// real signal service, and checks the grid, the toasts, the stored settings and exported files.
// Settings travel from the page through the centre to the service, and records travel back from
// the service or a proxy through the centre to the grid. Records from another thread appear only
// after the UI messages are pumped, so tests pump before they count rows. The last two tests add
// the quote feed and move the market clock by hand.
std::string FiDlgRead(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

T_FutureAlarmRecord FiDlgRecord(int id, const wchar_t* code, const wchar_t* signal, int dir, int period)
{
    T_FutureAlarmRecord r;
    r.m_iId = id;
    r.m_iMarketId = 2015;
    r.m_StrCode = code;
    r.m_StrSignal = signal;
    r.m_iDirection = dir;
    r.m_iPeriod = period;
    r.m_fPrice = 19480.5 + id;
    r.m_StrTime.Format(L"2026-12-17 14:%02d:00", id % 60);
    return r;
}

// Wires one dialog to its own centre, service and settings folder for each test, so that no stored
// choice or record passes from one test to the next.
class FiAlarmDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = CreateCenterManager(ReportCenterConfig("fi-alarm-dialog"));
        ASSERT_NE(manager, nullptr);
        center = std::make_unique<CFutureIndexAlarmCenter>(manager);
        // The process id keeps test processes running side by side out of each other's folder, and
        // the removal clears what an aborted run with the same id left behind.
        dir = std::filesystem::temp_directory_path() / ("fi-dlg-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        service.Login(CString((dir / "FutureIndexAlarm.json").wstring().c_str()), nullptr);
        // The centre gets its proxy before the dialog is built on it, so the dialog never meets a
        // centre without a service.
        center->SetProxy(&service);
        dlg = new CDlgFiAlarm(center.get(), manager);
        // Messages are collected in order, so a test can compare the whole list and also notice a
        // toast too many.
        dlg->m_fnToast = [this](const CString& s) { toasts.push_back(s); };
        ASSERT_TRUE(dlg->CreateHidden(nullptr));
        pt::Pump();
    }
    void TearDown() override
    {
        // The order matters: the dialog holds a plain pointer to the centre, and the centre was
        // built on the manager, so they go in the reverse order of their making. The check covers
        // a window that is already gone.
        if (dlg && ::IsWindow(dlg->GetSafeHwnd()))
            dlg->DestroyWindow();  // deletes itself
        pt::Pump();
        center.reset();
        manager->Release();
        std::filesystem::remove_all(dir);
        // The skin belongs to a process-wide object, and the picture test ends on skin 1, so skin
        // 0 is put back for whichever test runs next.
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
    }
    // The saved info enables the alarm but names no futures. THSIC0 is therefore added again after
    // the save, which leaves it on the centre's list whatever the save did to the first entry.
    void SwitchOn()
    {
        center->AddAlarmMerch(manager->GetMerchManager()->FindMerch(L"THSIC0", 2015), {});
        auth::T_FutureAlarmMerchAndIndexInfo info;
        info.m_bEnabled = true;
        center->SaveFutureAlarmMerchAndIndexInfo(&info);
        center->AddAlarmMerch(manager->GetMerchManager()->FindMerch(L"THSIC0", 2015), {});
    }
    CAbsCenterManager* manager = nullptr;
    CFutureIndexSignalService service;
    std::unique_ptr<CFutureIndexAlarmCenter> center;
    // Not a smart pointer, because destroying the window also deletes the object and a second
    // owner would free it twice.
    CDlgFiAlarm* dlg = nullptr;
    std::vector<CString> toasts;
    std::filesystem::path dir;
};

}  // namespace

TEST(FiAlarmNames, IndicatorNamesCodesAndSignals)
{
    // Names are matched exactly, including case: "MACD" has a code while "macd" gives an empty
    // one. The simplified and the traditional spelling of the same indicator share one code.
    struct Case {
        const wchar_t* name;
        const wchar_t* code;
    } const names[] = {{L"Stelmar指标", L"tqzn"}, {L"主力吸筹2", L"zlxc2"}, {L"主力吸籌2", L"zlxc2"},
                       {L"主力出货", L"zlch"},    {L"MACD", L"macd"},     {L"KDJ", L"kdj"},
                       {L"Brisca", L"brc"},       {L"macd", L""},          {L"", L""}};
    for (const Case& c : names)
        EXPECT_EQ(CDlgFiAlarm::GetIndexCode(c.name), CString(c.code)) << CStringA(c.name).GetString();
    // Here the case of the code does not matter. MACD and KDJ have one name per direction, so
    // direction 3 gives nothing, while tqzn and zlch give the bare indicator name. An unknown code
    // gives an empty text.
    struct Signal {
        const wchar_t* code;
        int dir;
        const wchar_t* name;
    } const signals[] = {{L"macd", 1, L"MACD-金叉"}, {L"MACD", 2, L"MACD-死叉"}, {L"kdj", 1, L"KDJ-金叉"},
                         {L"kdj", 2, L"KDJ-死叉"},   {L"macd", 3, L""},          {L"tqzn", 2, L"Stelmar指标"},
                         {L"zlch", 2, L"主力出货"},  {L"xyz", 1, L""}};
    for (const Signal& s : signals)
        EXPECT_EQ(CDlgFiAlarm::GetSignalName(s.code, s.dir), CString(s.name)) << CStringA(s.code).GetString();
    // Period 4 is the last of the two checked here that has a text; 5 gives an empty one.
    EXPECT_EQ(CDlgFiAlarm::PeriodToText(4), CString(L"4"));
    EXPECT_EQ(CDlgFiAlarm::PeriodToText(5), CString());
    // A China-time text reads as GMT eight hours earlier.
    CGmtTime t;
    // Leading blanks are accepted, and an empty text is refused with false.
    ASSERT_TRUE(CDlgFiAlarm::ParseRecordTime(L"  2024-01-05 03:10:00", t));
    EXPECT_EQ(t.GetTime(), 1704395400);  // 2024-01-04 19:10:00 GMT
    EXPECT_FALSE(CDlgFiAlarm::ParseRecordTime(L"", t));
    EXPECT_EQ(CDlgIndexAlarm::HalfWidthOfCycle(2), 6 * 3600);
    EXPECT_EQ(CDlgIndexAlarm::HalfWidthOfCycle(5), 0);
}

TEST_F(FiAlarmDialog, SavingStoresTheChoiceInTheServiceAndTheCentre)
{
    // Futures are chosen by their position on the page: 0 and 3 come out below as THSIC0 and
    // THHIC0, joined by a comma in page order.
    dlg->SetFutureChecked(0, true);
    dlg->SetFutureChecked(3, true);
    dlg->SetAlarmSwitchChecked(true);
    dlg->TogglePeriod(4, true, 1);   // MACD rising 1 minute
    dlg->TogglePeriod(4, false, 3);  // MACD falling 5 minutes
    dlg->TogglePeriod(2, false, 1);  // 主力吸筹2 has no falling side: nothing
    EXPECT_TRUE(dlg->SaveAlarmSettings());
    EXPECT_EQ(toasts, std::vector<CString>{L"保存预警设置成功！"});
    const auth::T_FutureAlarmMerchAndIndexInfo* info = service.GetFutureAlarmMerchAndIndexInfo();
    EXPECT_EQ(info->m_StrMerchCodes, CString(L"THSIC0,THHIC0"));
    ASSERT_EQ(info->m_aIndexInfo.size(), 6u);  // every indicator, checked or not
    EXPECT_EQ(info->m_aIndexInfo[4].m_StrIndexKey, CString(L"macd"));
    // The first list holds the rising periods and the second the falling ones, each by period
    // number, so five minutes is stored as 3.
    EXPECT_EQ(info->m_aIndexInfo[4].m_StrFirstPeriods, CString(L"1"));
    EXPECT_EQ(info->m_aIndexInfo[4].m_StrSecondPeriods, CString(L"3"));
    EXPECT_TRUE(info->m_aIndexInfo[2].m_StrSecondPeriods.IsEmpty());
    CFutureIndexAlarmCenter::AlarmMap map;
    center->GetAlarmMap(map);
    // Saving also fills the centre's own map, with one entry for each of the two checked futures.
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(center->GetAlarmFlag(), 1u);
    // The page shows the choice again as read after the next login; 重置 clears only the page.
    dlg->ResetConditions();
    EXPECT_FALSE(dlg->IsFutureChecked(0));
    EXPECT_TRUE(dlg->GetCheckedPeriods(4, true).empty());
    // The centre reads the stored choice back from the service and the page follows, although the
    // reset just emptied it. Future 1 was never checked and must stay clear.
    center->InitFutureAlarmMerchAndIndexInfo();
    EXPECT_TRUE(dlg->IsFutureChecked(0) && dlg->IsFutureChecked(3) && !dlg->IsFutureChecked(1));
    EXPECT_EQ(dlg->GetCheckedPeriods(4, true), std::vector<int>{1});
    EXPECT_EQ(dlg->GetCheckedPeriods(4, false), std::vector<int>{3});
    EXPECT_TRUE(dlg->IsAlarmSwitchChecked());
}

TEST_F(FiAlarmDialog, NoToastWithoutASave)
{
    // The settings file cannot be written: its folder is a file.
    std::ofstream(dir / "blocker") << "x";
    // A regular file where a folder is needed makes the write fail for every user, whereas a
    // read-only folder would not stop an administrator. The second login points the service at
    // that path.
    service.Login(CString((dir / "blocker" / "FutureIndexAlarm.json").wstring().c_str()), nullptr);
    dlg->SetFutureChecked(0, true);
    EXPECT_FALSE(dlg->SaveAlarmSettings());
    // The whole list is compared, so a success message shown beside the failure would be noticed.
    EXPECT_EQ(toasts, std::vector<CString>{L"保存预警设置失败！"});
}

TEST_F(FiAlarmDialog, RecordsFromThePushThreadAreListedOnTheUiThread)
{
    SwitchOn();
    // The thread is joined before the grid is checked. Both records have then been handed over,
    // yet this thread has handled no message, which makes the count before the pump certain.
    std::thread push([&] {
        center->OnNewRecord(FiDlgRecord(1, L"THSIC0", L"macd", 1, 1));
        center->OnNewRecord(FiDlgRecord(2, L"THSIC0", L"kdj", 2, 3));
    });
    push.join();
    CGridCtrlSys& grid = dlg->GetRecordGrid();
    EXPECT_EQ(grid.GetRowCount(), 1);  // nothing yet: the rows wait for the UI thread
    pt::Pump();
    // The header counts as a row, so two records make three.
    ASSERT_EQ(grid.GetRowCount(), 3);
    // The newest on top.
    EXPECT_EQ(grid.GetItemData(1, 0), 2);
    EXPECT_EQ(grid.GetItemText(1, 5), CString(L"KDJ-死叉"));
    EXPECT_EQ(grid.GetItemText(1, 4), CString(L"↓"));
    // Period number 3 is shown as five minutes, and direction 2 gives the falling arrow and the
    // falling name.
    EXPECT_EQ(grid.GetItemText(1, 3), CString(L"5分钟"));
    EXPECT_EQ(grid.GetItemText(2, 5), CString(L"MACD-金叉"));
    EXPECT_EQ(grid.GetItemText(2, 6), CString(L"19481.50"));
    EXPECT_EQ(grid.GetItemText(2, 7), CString(L"查看走势"));
}

TEST_F(FiAlarmDialog, AFillSkipsRecordsOfUnknownMerchandise)
{
    T_FutureAlarmRecord unknown = FiDlgRecord(2, L"NOSUCH", L"macd", 1, 1);
    // A batch as the service would hand it: an unknown code between two known ones.
    struct BatchProxy : auth::iFutureAlarmProxy {
        bool StoreFutureAlarmMerchAndIndexInfo(const auth::T_FutureAlarmMerchAndIndexInfo*) override { return true; }
        void StoreFutureAlarmWarningSetting(auth::T_FutureAlarmWarningSetting*) override {}
        const auth::T_FutureAlarmMerchAndIndexInfo* GetFutureAlarmMerchAndIndexInfo() override { return nullptr; }
        const auth::T_FutureAlarmWarningSetting* GetFutureAlarmWarningSetting() override { return nullptr; }
        void GetFutureAlarmRecordList(const T_FutureAlarmRecord** pp, int* pn) override
        {
            *pp = batch.data();
            *pn = int(batch.size());
        }
        // The list call returns a pointer into this vector, so it must not change or go away while
        // the centre reads the batch.
        std::vector<T_FutureAlarmRecord> batch;
    } proxy;
    proxy.batch = {FiDlgRecord(1, L"THSIC0", L"macd", 1, 1), unknown, FiDlgRecord(3, L"TMHIC0", L"brc", 2, 4)};
    center->SetProxy(&proxy);
    center->InitFutureAlarmRecordList();
    CGridCtrlSys& grid = dlg->GetRecordGrid();
    // The fill runs on the UI thread and needs no pump. Header plus two known records make three
    // rows, in the order of the batch: id 1, then id 3.
    ASSERT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetItemData(1, 0), 1);
    EXPECT_EQ(grid.GetItemData(2, 0), 3);
    // The proxy is a local object that dies before TearDown, so the centre must be given the
    // service again first.
    center->SetProxy(&service);
}

TEST_F(FiAlarmDialog, ExportFailuresLeaveTheFileAsItWas)
{
    const std::vector<T_FutureAlarmRecord> records = {FiDlgRecord(1, L"THSIC0", L"macd", 1, 1)};
    // Only a request with the right path, session code and language gets the records; all others
    // get status 500. A wrongly built address therefore shows up as a failure of the "served"
    // case.
    testhttp::LocalHttpServer server([](const testhttp::Request& rq) {
        testhttp::Reply r;
        if (rq.path.rfind("/good/msg/futures_waring/record_list_export", 0) == 0 &&
            rq.path.find("sessionCode=S1") != std::string::npos && rq.path.find("lang=1") != std::string::npos)
            r.body = "served,records\r\n";
        else
            r.status = 500;
        return r;
    });
    const CString good = CString(server.WUrl("/good").c_str()), bad = CString(server.WUrl("/bad").c_str());
    // In the last field "old" means that the file exists beforehand and must survive, and an empty
    // text means that the content is not compared in the loop.
    struct Case {
        const char* what;
        CString server;
        std::filesystem::path target;
        bool ok;
        std::string after;  // the file's text afterwards
    } const cases[] = {
        {"served", good, dir / "a.csv", true, "served,records\r\n"},
        {"server error", bad, dir / "b.csv", false, "old"},
        {"no such server", L"http://127.0.0.1:1", dir / "c.csv", false, "old"},
        {"not a web address", L"file:///etc", dir / "d.csv", false, "old"},
        {"no server: our own records", CString(), dir / "e.csv", true, ""},
        {"no server, folder missing", CString(), dir / "none" / "f.csv", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.after == "old") {
            std::ofstream(c.target, std::ios::binary) << "old";
        }
        EXPECT_EQ(CDlgFiAlarm::ExportRecordsTo(c.server, L"S1", false, CString(c.target.wstring().c_str()), records), c.ok);
        if (!c.after.empty()) {
            EXPECT_EQ(FiDlgRead(c.target), c.after);
        }
        // The temporary download file must be gone after a success as well as after a failure.
        EXPECT_FALSE(std::filesystem::exists(c.target.string() + ".download"));
    }
    // Our own export: a header and one line a record.
    const std::string csv = FiDlgRead(dir / "e.csv");
    EXPECT_NE(csv.find("MACD-金叉"), std::string::npos);
    // Record 1 gives the time 14:01, period 1 and the rising arrow, each field in double quotes.
    EXPECT_NE(csv.find("\"2026-12-17 14:01:00\",\"THSIC0\",\"1分钟\",\"↑\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "none" / "f.csv"));
    // A write that fails half-way leaves the earlier file.
    std::ofstream(dir / "g.csv", std::ios::binary) << "old";
    platform::sys::SetAtomicWriteFault(3);
    EXPECT_FALSE(CDlgFiAlarm::ExportRecordsTo(CString(), L"", true, CString((dir / "g.csv").wstring().c_str()), records));
    // The fault is switched off right after the one export it is meant for, before anything else
    // is written.
    platform::sys::SetAtomicWriteFault(-1);
    EXPECT_EQ(FiDlgRead(dir / "g.csv"), "old");
}

TEST_F(FiAlarmDialog, PagesInBothSkins)
{
    SwitchOn();
    const wchar_t* codes[] = {L"THSIC0", L"TMHIC0", L"TMCHC0", L"THHIC0"};
    const wchar_t* signals[] = {L"macd", L"kdj", L"tqzn", L"brc", L"zlxc2", L"zlch"};
    // The twelve records go round four futures and six signals. Index 4, zlxc2, is always rising
    // and index 5, zlch, always falling; the others take their direction from the parity of i. For
    // i = 4 this gives THSIC0, zlxc2, direction 1, period 1. Each future is added before its
    // record arrives.
    for (int i = 1; i <= 12; ++i) {
        center->AddAlarmMerch(manager->GetMerchManager()->FindMerch(codes[i % 4], 2015), {});
        center->OnNewRecord(FiDlgRecord(i, codes[i % 4], signals[i % 6], i % 6 == 4 ? 1 : i % 6 == 5 ? 2 : 1 + i % 2, 1 + i % 4));
    }
    pt::Pump();
    dlg->SetFutureChecked(0, true);
    dlg->SetFutureChecked(2, true);
    dlg->SetAlarmSwitchChecked(true);
    dlg->TogglePeriod(4, true, 1);
    dlg->TogglePeriod(4, false, 2);
    dlg->TogglePeriod(5, true, 3);
    center->InitFutureAlarmWarningSetting();
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        dlg->SkinNotifyUpdate(E_SkinFaceUpdate(2));
        dlg->ShowWindow(SW_SHOW);
        const char* name = skin ? "white" : "black";
        // Three pages in two skins give six pictures, such as fi_alarm_records_white.png.
        for (int page : {int(CDlgFiAlarm::kTabSettings), int(CDlgFiAlarm::kTabRecords), int(CDlgFiAlarm::kTabReminder)}) {
            dlg->ShowPage(page, true);
            pt::Pump();
            const char* what = page == CDlgFiAlarm::kTabSettings ? "settings" : page == CDlgFiAlarm::kTabRecords ? "records" : "reminder";
            EXPECT_TRUE(pt::RenderToPng(dlg->GetSafeHwnd(), pt::OutputPath(std::string("fi_alarm_") + what + "_" + name + ".png")));
            // The page background is the skin's.
            const COLORREF bk = pt::RenderedPixel(dlg->GetSafeHwnd(), 8, 200);
            EXPECT_EQ(bk, skin ? RGB(0xF9, 0xF9, 0xF9) : RGB(0x23, 0x22, 0x28)) << what << " " << name;
        }
    }
}

// ---- the live chain: the embedded market's prices, the feed, the service, the list ----

namespace {

// Lets the market answer and the feed and the service handle it, until done() holds.
bool FiDlgSettle(CAbsCenterManager* manager, CFutureIndexSignalService& service, const std::function<bool()>& done)
{
    // A round lets the manager's worker finish, pumps its results to this thread, waits for the
    // service and pumps what that posted. One round may start new work, hence the repeats, at most
    // fifty. A condition that is always true gives exactly one round.
    for (int i = 0; i < 50; ++i) {
        manager->WaitWorkerIdle(60000);
        pt::Pump();
        service.WaitIdle();
        pt::Pump();
        if (done())
            return true;
    }
    return done();
}

}  // namespace

TEST_F(FiAlarmDialog, TheFeedSeedsTheWatchedFuturesFromTheMarketsMinuteBars)
{
    service.Start([](const std::string&) {});
    auth::T_FutureAlarmMerchAndIndexInfo info;
    info.m_StrMerchCodes = L"THSIC0";
    info.m_bEnabled = true;
    center->SaveFutureAlarmMerchAndIndexInfo(&info);
    CFutureIndexQuoteFeed feed(&service, manager);
    ASSERT_TRUE(feed.Start());
    // Read after the feed has started, as the upper bound for the end of each history bar checked
    // below.
    const __time64_t tNow = manager->GetServerTime().GetTime();
    // Enough fifteen-minute bars for every signal at the first close.
    EXPECT_TRUE(FiDlgSettle(manager, service, [&] { return service.GetClosedBars(2015, L"THSIC0", 4).size() >= 30; }));
    const auto minutes = service.GetClosedBars(2015, L"THSIC0", 1);
    ASSERT_GE(minutes.size(), 30u);
    for (size_t i = 0; i < minutes.size(); ++i) {
        // Bars start on whole minutes and strictly rise, so a bar handed over twice or out of
        // order would fail here.
        EXPECT_EQ(minutes[i].m_tStart % 60, 0);
        EXPECT_LE(minutes[i].m_tStart + 60, tNow);  // closed before the hand-over
        if (i) {
            EXPECT_GT(minutes[i].m_tStart, minutes[i - 1].m_tStart);
        }
    }
    EXPECT_TRUE(service.GetClosedBars(2015, L"THHIC0", 1).empty());  // not watched
    // The watch list gains a future: the feed's next round asks for its history.
    info.m_StrMerchCodes = L"THSIC0,THHIC0";
    center->SaveFutureAlarmMerchAndIndexInfo(&info);
    feed.Sample();
    EXPECT_TRUE(FiDlgSettle(manager, service, [&] { return service.GetClosedBars(2015, L"THHIC0", 1).size() >= 30; }));
    // The feed holds a pointer to the service and hands it prices, so it is stopped first.
    feed.Stop();
    service.Stop();
}

TEST_F(FiAlarmDialog, MarketPricesReachTheListThroughTheFeedAndTheService)
{
    // The frame's push entry in short: the pushed message decoded and handed to the centre on
    // the service's thread.
    std::atomic<int> pushes{0};
    // The callback runs on the service's thread, which is why the counter is atomic. It refers to
    // local variables, so the service must be stopped before this test returns.
    service.Start([&](const std::string& json) {
        Json::Value root;
        Json::Reader reader;
        T_FutureAlarmRecord r;
        // The record travels as a JSON text inside the outer message, hence the second decoding. A
        // push that cannot be decoded is still counted, so the comparison with the grid at the end
        // would reveal it.
        if (reader.parse(json, root) && CMainFrame::DecodeFutureAlarm(root["data"]["exdata"].asString(), r))
            center->OnNewRecord(r);
        ++pushes;
    });
    auth::T_FutureAlarmMerchAndIndexInfo info;
    info.m_StrMerchCodes = L"THSIC0";
    info.m_bEnabled = true;
    center->SaveFutureAlarmMerchAndIndexInfo(&info);
    center->AddAlarmMerch(manager->GetMerchManager()->FindMerch(L"THSIC0", 2015), {});
    CFutureIndexQuoteFeed feed(&service, manager);
    ASSERT_TRUE(feed.Start());
    ASSERT_TRUE(FiDlgSettle(manager, service, [&] { return service.GetClosedBars(2015, L"THSIC0", 1).size() >= 30; }));
    CGridCtrlSys& grid = dlg->GetRecordGrid();
    EXPECT_EQ(pushes.load(), 0);  // the history fires nothing
    EXPECT_EQ(grid.GetRowCount(), 1);
    const __time64_t tStart = manager->GetServerTime().GetTime();
    // The market clock moves twenty seconds a round; the feed samples as its timer would.
    for (int i = 0; i < 3 * 120 && grid.GetRowCount() == 1; ++i) {
        manager->AdvanceMarketTime(20);
        // The new prices have to arrive before the feed samples them, and the settling after the
        // sample carries a resulting record as far as the grid.
        FiDlgSettle(manager, service, [] { return true; });
        feed.Sample();
        FiDlgSettle(manager, service, [] { return true; });
    }
    feed.Stop();
    service.Stop();
    // Records pushed up to the stop may still wait for this thread, so they are pumped into the
    // grid before the rows are compared with the pushes.
    pt::Pump();
    ASSERT_GT(grid.GetRowCount(), 1) << "no signal in two hours of the market";
    EXPECT_EQ(grid.GetItemText(1, 1), CString(L"THSIC0"));
    EXPECT_EQ(grid.GetItemText(1, 7), CString(L"查看走势"));
    // Every record is of a bar that closed after the start, listed once.
    std::set<LPARAM> ids;
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        CGmtTime t;
        ASSERT_TRUE(CDlgFiAlarm::ParseRecordTime(grid.GetItemText(row, 0), t));
        EXPECT_GT(t.GetTime(), tStart);
        // Inserting an id that is already in the set reports false, so a record listed twice fails
        // here.
        EXPECT_TRUE(ids.insert(grid.GetItemData(row, 0)).second);
    }
    EXPECT_EQ(grid.GetRowCount() - 1, pushes.load());
    // The oldest came before thirty live one-minute bars could have closed: the history counts.
    CGmtTime tFirst;
    // New records go on top, so the last row is the first one that arrived.
    ASSERT_TRUE(CDlgFiAlarm::ParseRecordTime(grid.GetItemText(grid.GetRowCount() - 1, 0), tFirst));
    EXPECT_LT(tFirst.GetTime(), tStart + 30 * 60);
}
