// The Hong Kong turnover statistics over day files served by the test HTTP server: table
// columns for short and long months, damaged day files, the month menu, notices of other
// months, the progress dialog, both display modes and their chart geometry, the embedded
// market's own published files, the element and the pictures.
#include "ioview/hk/IoViewMarketData.h"

#include "../report/report_test_support.h"
#include "../../picture_checks.h"

#include "centerhub/BlockConfig.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/login/DlgLoadRecord.h"
#include "platform_test_http.h"

#include <tinyxml.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace pt = platform::test;

// The platform's test hook for pop-up menus: no pop-up shows; the hook picks the command.
namespace platform::ui {
using MenuTrackHook = std::function<UINT(HMENU menu, HWND owner)>;
// Passing nullptr takes the hook out again. A hook that captures a test's locals has to be removed
// before they go out of scope.
void SetMenuTrackHook(MenuTrackHook hook);
} // namespace platform::ui
using testhttp::LocalHttpServer;
using testhttp::Reply;
using testhttp::Request;

namespace {

// Builds one 24-byte record in host byte order: the block id at offset 0, the three counts at 4, 8
// and 12, money in at 16 and money out at 20. The tests for damaged files cut this string by
// bytes, so these offsets matter to them.
std::string MdRecord(int32_t block, int32_t rise, int32_t fall, int32_t equal, float in, float out)
{
    char b[24];
    const int32_t ints[4] = {block, rise, fall, equal};
    std::memcpy(b, ints, 16);
    std::memcpy(b + 16, &in, 4);
    std::memcpy(b + 20, &out, 4);
    return std::string(b, 24);
}

// The day's midnight as an int, the form in which MonthItems takes its days and the download
// notices name theirs.
int MdDay(int y, int m, int d) { return int(CGmtTime(y, m, d, 0, 0, 0).GetTime()); }

// Day files by name; the flag file lists them all.
class DayFileServer {
public:
    // The handler made by Start reads this map at each request, so change it only while nothing is
    // downloading.
    std::map<std::string, std::string> files;

    // The caller owns the server. Its handler holds this object's address, so the object must
    // outlive the server; the fixture drops the server in TearDown.
    std::unique_ptr<LocalHttpServer> Start()
    {
        return std::make_unique<LocalHttpServer>([this](const Request& rq) {
            Reply r;
            r.contentType = "application/octet-stream";
            // Cuts off a query. Without a '?' find gives npos and substr keeps the whole path.
            const std::string path = rq.path.substr(0, rq.path.find('?'));
            if (path == "/md/flag.xml") {
                // The crc32 written for each file is a fixed text, not computed from the bytes, so
                // a test may serve damaged contents without touching the list.
                r.body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><list>";
                for (const auto& [name, bytes] : files)
                    r.body += "<file name=\"" + name + "\" crc32=\"1\"/>";
                r.body += "</list>";
                return r;
            }
            // rfind with position 0 is a starts-with test. "/md/20240603.dat" gives
            // "20240603.dat"; a path outside /md/ gives an empty name, which no test file has, and
            // so ends in the 404.
            const std::string name = path.rfind("/md/", 0) == 0 ? path.substr(4) : std::string();
            auto it = files.find(name);
            if (it == files.end())
                r.status = 404;
            else
                r.body = it->second;
            return r;
        });
    }
};

// One day's file, with the counts of 1999 and the rises of 7700 following base so that days can be
// told apart. For base 1 the net money is 100 - 50 = 50 for 1999, -10 for 7700, 0 for 7701 and -1
// for 7702. The records stand in the order 7701, 7702 while the table shows 7702 first, so a
// reader going by position instead of id would fail.
std::string FourBlocks(int base)
{
    return MdRecord(1999, base, base + 1, base + 2, 100.f * base, 50.f * base) + MdRecord(7700, base + 3, 2, 1, 10, 20) +
           MdRecord(7701, 1, 1, 1, 5, 5) + MdRecord(7702, 2, 2, 2, 0, 1);
}

// SetUp makes what needs no day files: the folder, the center and the parent window. Each test
// then calls Open with its files, which starts the server, the store and the view in that order,
// and TearDown takes them down from the view backwards.
class MarketDataView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side apart. Tests of one process
        // share the name, hence the removal before the folder is made.
        dir = std::filesystem::temp_directory_path() / ("md-view-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        center = CreateCenterManager(ReportCenterConfig("market-data-view"));
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(center->WaitWorkerIdle(60000));
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 640, nullptr, nullptr));
    }

    // May be called again within a test, but only after the old view is destroyed and the old
    // store stopped and dropped, since the members are simply overwritten.
    void Open(std::map<std::string, std::string> files)
    {
        server.files = std::move(files);
        http = server.Start();
        // The url exists only once the server has started. It is widened character by character,
        // which is enough for its ASCII text.
        const std::string url = http->Url("/md/");
        store = std::make_unique<CMarketData>(T_MarketDataSettings{}, CString(std::wstring(url.begin(), url.end()).c_str()),
                                              CString((dir / "data").wstring().c_str()),
                                              CString((dir / "flag.xml").wstring().c_str()), L"flag.xml");
        // The source reports failure, so the store gets no server time from it and the tests need
        // no time service.
        store->SetServerTimeSource([](CGmtTime&) { return false; });
        // The view class gets a plain pointer while the fixture keeps ownership, so it has to be
        // cleared before the store is destroyed.
        CIoViewMarketData::SetStoreForTest(store.get());
        view = std::make_unique<CIoViewMarketData>();
        view->SetCenterManager(center);
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 640), &parent, 1));
        // Started last, when the view already exists to take the notices.
        store->StartDownload();
    }

    // Shows the month and waits until its days are read and shown.
    bool ShowAndWait(int y, int m)
    {
        // The 9th merely stands for the month; any of its days would name it.
        const CGmtTime month(y, m, 9, 0, 0, 0);
        // The first call asks for the month and Settle then polls the store until it answers 1.
        // The second call fills the view from the records now there. The comma expression makes
        // the result true, and && skips it after a timeout, so the caller sees false.
        view->ShowMonth(month);
        return Settle([&] {
            CMarketData::DayMap days;
            return store->GetMonthRecords(month, days) == 1;
        }) && (view->ShowMonth(month), true);
    }

    // Polls done while handling window messages, for at most ms milliseconds. The condition is
    // tested before the deadline, so one that already holds succeeds even with ms at 0.
    bool Settle(const std::function<bool()>& done, int ms = 20000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            // Window messages are handled on this thread; sleeping alone would leave posted
            // notices waiting.
            pt::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Handles what was posted between the last pump and the condition coming true.
        pt::Pump();
        return true;
    }

    void TearDown() override
    {
        // Some tests drop the view themselves, and a failed SetUp never made one. The same goes
        // for the checks on store and center below.
        if (view) {
            view->DestroyWindow();
            view->SetCenterManager(nullptr);
            view.reset();
        }
        if (store)
            store->StopDownload();
        // Cleared before the store dies, or the view class would keep a dangling pointer into the
        // next test. The server goes after the store because the store downloads from it.
        CIoViewMarketData::SetStoreForTest(nullptr);
        store.reset();
        http.reset();
        parent.DestroyWindow();
        pt::Pump();
        if (center)
            center->Release();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    CAbsCenterManager* center = nullptr;
    CWnd parent;
    // Declared before http, so it is destroyed after it even if TearDown did not reset http.
    DayFileServer server;
    std::unique_ptr<LocalHttpServer> http;
    std::unique_ptr<CMarketData> store;
    std::unique_ptr<CIoViewMarketData> view;
};

// Files for the 1st to the given day, weekends included. The day number is the base of FourBlocks,
// so 20240512.dat shows 12 rises for block 1999.
std::map<std::string, std::string> MonthFiles(int y, int m, int days)
{
    std::map<std::string, std::string> files;
    for (int d = 1; d <= days; ++d) {
        char name[32];
        std::snprintf(name, sizeof name, "%04d%02d%02d.dat", y, m, d);
        files[name] = FourBlocks(d);
    }
    return files;
}

}  // namespace

TEST_F(MarketDataView, TheTableHasTenColumnsAtLeastAndOneMorePerDayPastEight)
{
    auto files = MonthFiles(2024, 5, 12);
    auto june = MonthFiles(2024, 6, 3);
    files.insert(june.begin(), june.end());
    Open(files);
    // Two fixed columns plus one per day, but never fewer than eight: 3 days give 2 + 8 = 10 and
    // 12 days give 2 + 12 = 14. June comes again after May to show that the table shrinks and
    // keeps nothing of the longer month.
    struct Case {
        int month, days, columns;
    } cases[] = {{6, 3, 10}, {5, 12, 14}, {6, 3, 10}};
    CGridCtrlSys& g = view->GetGrid();
    for (const Case& c : cases) {
        ASSERT_TRUE(ShowAndWait(2024, c.month)) << c.month;
        EXPECT_EQ(g.GetColumnCount(), c.columns) << c.month;
        EXPECT_EQ(g.GetFixedColumnCount(), 2);
        CString date;
        date.Format(L"%02d-01", c.month);
        EXPECT_EQ(g.GetItemText(0, 2), date);
        EXPECT_EQ(g.GetItemText(1, 2), CString(L"1")) << "rises of block 1999 on the first day";
        // Columns past the days are emptied, also of a longer month shown before.
        for (int col = 2 + c.days; col < g.GetColumnCount(); ++col)
            EXPECT_TRUE(g.GetItemText(1, col).IsEmpty()) << col;
    }
    // The fixed texts and the blocks' names from the block configuration, in the order 1999, 7700, 7702, 7701.
    EXPECT_EQ(g.GetItemText(0, 0), CString(L"香港市场成交统计"));
    EXPECT_EQ(g.GetItemText(1, 1), CString(L"上涨"));
    EXPECT_EQ(g.GetItemText(6, 1), CString(L"资金净值"));
    CBlockConfig* blocks = CBlockConfig::PureInstance();
    ASSERT_NE(blocks, nullptr);
    // Each block takes six rows below the header, so the blocks begin at rows 1, 7, 13 and 19. The
    // name stands in column 0 of the first row and net money in the sixth, which is row 6, 12, 18
    // or 24.
    const int order[4] = {1999, 7700, 7702, 7701};
    for (int b = 0; b < 4; ++b) {
        EXPECT_FALSE(blocks->GetBlockName(order[b]).IsEmpty()) << order[b];
        EXPECT_EQ(g.GetItemText(1 + 6 * b, 0), blocks->GetBlockName(order[b]));
    }
    // Net money: in - out, coloured by its sign (zero unchanged).
    EXPECT_EQ(g.GetItemFgColour(6, 2), view->GetIoViewColor(ESCRise));    // 1999: 100 - 50
    EXPECT_EQ(g.GetItemFgColour(12, 2), view->GetIoViewColor(ESCFall));   // 7700: 10 - 20
    EXPECT_EQ(g.GetItemFgColour(24, 2), view->GetIoViewColor(ESCKeep));   // 7701: 5 - 5
}

TEST_F(MarketDataView, AShortOrDamagedDayFileGivesOnlyItsWholeRecords)
{
    std::map<std::string, std::string> files;
    files["20240603.dat"] = FourBlocks(1);
    // 24 + 20 = 44 bytes: one whole record and a rest too short for a second.
    files["20240604.dat"] = MdRecord(7700, 9, 9, 9, 1, 1) + MdRecord(1999, 4, 4, 4, 1, 1).substr(0, 20);  // cut short
    // The unknown id comes first, so the 1999 record shows only if the reader skips the foreign
    // one and goes on.
    files["20240605.dat"] = MdRecord(4242, 1, 1, 1, 1, 1) + MdRecord(1999, 7, 0, 0, 0, 0);               // a foreign id
    files["20240606.dat"] = std::string(10, '\x5a');                                                       // no whole record
    Open(files);
    ASSERT_TRUE(ShowAndWait(2024, 6));
    CGridCtrlSys& g = view->GetGrid();
    EXPECT_EQ(g.GetItemText(0, 2), CString(L"06-03"));
    EXPECT_EQ(g.GetItemText(0, 3), CString(L"06-04"));
    EXPECT_TRUE(g.GetItemText(1, 3).IsEmpty()) << "the cut 1999 record is not read";
    EXPECT_EQ(g.GetItemText(7, 3), CString(L"9")) << "the whole 7700 record is";
    EXPECT_EQ(g.GetItemText(0, 4), CString(L"06-05"));
    EXPECT_EQ(g.GetItemText(1, 4), CString(L"7"));
    // Column 5 exists because of the ten-column minimum, so its empty header means there is no
    // fourth day.
    EXPECT_TRUE(g.GetItemText(0, 5).IsEmpty()) << "a file without a whole record gives no day";
}

TEST(MarketDataMonths, TheMonthMenuListsEveryMonthWithADayUnderItsYear)
{
    // Five entries give three items: the two January days fall together and -1 names no month. The
    // ids count up from 1111 across the years without starting again.
    const std::set<int> days = {MdDay(2023, 12, 29), MdDay(2024, 1, 5), MdDay(2024, 1, 8), MdDay(2024, 3, 1), -1};
    const auto items = CIoViewMarketData::MonthItems(days);
    ASSERT_EQ(items.size(), 3u);
    const struct {
        int y, m;
        UINT id;
    } expected[] = {{2023, 12, 1111}, {2024, 1, 1112}, {2024, 3, 1113}};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].iYear, expected[i].y);
        EXPECT_EQ(items[i].iMonth, expected[i].m);
        EXPECT_EQ(items[i].nId, expected[i].id);
    }
    EXPECT_TRUE(CIoViewMarketData::MonthItems({}).empty());
}

TEST_F(MarketDataView, NoticesOfOtherMonthsAreDroppedAndTheDialogClosesWithTheView)
{
    Open({});
    view->ShowMonth(CGmtTime(2024, 6, 9, 0, 0, 0));
    // A notice belongs to the shown month if its day lies in it; the 20th matches although the
    // month was chosen by its 9th.
    const int other = MdDay(2024, 5, 9), shown = MdDay(2024, 6, 20);
    // The cases run in order on one view, and dialog tells whether one is open after that notice.
    // An end notice for another month must therefore leave the dialog of the case before it open.
    struct Case {
        std::function<void()> notice;
        bool dialog;
    } cases[] = {
        {[&] { view->OnMarketDataDownloadBegin(other, 4); }, false},
        {[&] { view->OnMarketDataDownloadProgress(other, 4, 1); }, false},
        {[&] { view->OnMarketDataDownloadProgress(shown, 4, 2); }, true},  // opens one
        {[&] { view->OnMarketDataDownloadEnd(other); }, true},             // not this month's
        {[&] { view->OnMarketDataDownloadEnd(shown); }, false},
        {[&] { view->OnMarketDataDownloadBegin(shown, 3); }, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        cases[i].notice();
        // Notices reach the dialog through the message queue, so the state may be read only after
        // pumping.
        pt::Pump();
        EXPECT_EQ(view->GetProgressDialog() != nullptr, cases[i].dialog) << i;
    }
    view->OnMarketDataDownloadProgress(shown, 3, 2);
    pt::Pump();
    ASSERT_NE(view->GetProgressDialog(), nullptr);
    EXPECT_EQ(view->GetProgressDialog()->GetStatusText(), CString(L"(2/3)"));
    // The handle is kept because the dialog object may not be asked once the view is gone.
    const HWND dlg = view->GetProgressDialog()->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(dlg));
    view->DestroyWindow();
    view->SetCenterManager(nullptr);
    view.reset();
    pt::Pump();
    EXPECT_FALSE(::IsWindow(dlg)) << "the dialog goes with the view";
}

// A progress notice still queued when the view goes is dropped with the window: it holds its
// figures itself, so nothing is left allocated (the sanitized run's leak check fails otherwise).
TEST_F(MarketDataView, AProgressNoticeQueuedWhenTheViewGoesLeavesNothingBehind)
{
    Open({});
    view->ShowMonth(CGmtTime(2024, 6, 9, 0, 0, 0));
    const int shown = MdDay(2024, 6, 20);
    // Cut to 16 bits, these would read 4464 and 1, so the text below shows that both figures
    // travel whole.
    view->OnMarketDataDownloadProgress(shown, 70000, 65537);  // figures past 16 bits
    pt::Pump();
    ASSERT_NE(view->GetProgressDialog(), nullptr);
    EXPECT_EQ(view->GetProgressDialog()->GetStatusText(), CString(L"(65537/70000)"));
    // Not pumped on purpose: the notice has to be still in the queue when the window is destroyed.
    view->OnMarketDataDownloadProgress(shown, 70000, 65538);
    view->DestroyWindow();
    view->SetCenterManager(nullptr);
    view.reset();
    pt::Pump();
}

// The context menu's 显示时间 lists the months with days; before there is one its "(无)" shows
// disabled instead of an item that does nothing.
TEST_F(MarketDataView, TheTimeMenuWithoutMonthsShowsItsPlaceholderDisabled)
{
    struct Seen {
        bool found = false;
        UINT state = 0;    // of "(无)"
        int years = 0;     // year lists in its place
    } seen;
    // Looks for the month submenu by its ids, not its position or text: either its first item is
    // the placeholder 1110, or its first item is itself a submenu whose ids start at 1111 or
    // above.
    platform::ui::SetMenuTrackHook([&](HMENU hMenu, HWND) {
        // Forgets the previous click, so the second check cannot pass on what the first one found.
        seen = Seen{};
        CMenu* pMenu = CMenu::FromHandle(hMenu);
        for (int i = 0; pMenu && i < int(pMenu->GetMenuItemCount()); ++i) {
            CMenu* pSub = pMenu->GetSubMenu(i);
            if (!pSub || pSub->GetMenuItemCount() == 0)
                continue;
            if (pSub->GetMenuItemID(0) == 1110) {
                seen.found = true;
                seen.state = pSub->GetMenuState(1110, MF_BYCOMMAND);
            } else if (pSub->GetSubMenu(0) && pSub->GetSubMenu(0)->GetMenuItemID(0) >= 1111) {
                seen.found = true;
                seen.years = int(pSub->GetMenuItemCount());
            }
        }
        // 0 means no command was chosen, so the view does nothing after the menu.
        return UINT(0);
    });
    // A guard rather than a last statement, because a failing ASSERT leaves the test early and the
    // hook refers to seen.
    struct Unhook {
        ~Unhook() { platform::ui::SetMenuTrackHook(nullptr); }
    } unhook;
    // Hands the message straight to the view, so the hook has run and seen is filled when this
    // returns.
    auto RightClick = [&] {
        MSG msg{};
        msg.hwnd = view->m_hWnd;
        msg.message = WM_RBUTTONUP;
        EXPECT_TRUE(view->PreTranslateMessage(&msg));
    };
    Open({});
    RightClick();
    ASSERT_TRUE(seen.found);
    EXPECT_NE(seen.state & MF_GRAYED, 0u);
    EXPECT_EQ(seen.years, 0);

    // The view goes before the store it uses, and downloading stops before Open replaces the files
    // that the old server still reads.
    view->DestroyWindow();
    view.reset();
    store->StopDownload();
    CIoViewMarketData::SetStoreForTest(nullptr);
    store.reset();
    Open(MonthFiles(2024, 5, 3));
    ASSERT_TRUE(ShowAndWait(2024, 5));
    RightClick();
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.years, 1);
}

TEST_F(MarketDataView, EachModeSelectsItselfAndTheSwitchRefills)
{
    auto files = MonthFiles(2024, 5, 12);
    auto june = MonthFiles(2024, 6, 3);
    files.insert(june.begin(), june.end());
    Open(files);
    ASSERT_TRUE(ShowAndWait(2024, 6));
    // The mode is set, not toggled: asking for the chart twice must not lead back to the table.
    view->SetChartMode(true);
    EXPECT_TRUE(view->IsChartMode());
    EXPECT_FALSE(view->GetGrid().IsWindowVisible());
    view->SetChartMode(true);
    EXPECT_TRUE(view->IsChartMode()) << "图表 twice stays a chart";
    // A month chosen in chart mode shows in the table at once.
    ASSERT_TRUE(ShowAndWait(2024, 5));
    view->SetChartMode(false);
    EXPECT_FALSE(view->IsChartMode());
    EXPECT_TRUE(view->GetGrid().IsWindowVisible());
    EXPECT_EQ(view->GetGrid().GetColumnCount(), 14);
    EXPECT_EQ(view->GetGrid().GetItemText(0, 2), CString(L"05-01"));
}

TEST_F(MarketDataView, ChartEqualCountsDrawMidPanelAndDaysWithoutARecordBreakTheLines)
{
    // Block 1999 has equal counts on days one and three and no record on day two, while 7700 has
    // all three days. Selecting the other block thus changes which slots have a record.
    std::map<std::string, std::string> files;
    files["20240603.dat"] = MdRecord(1999, 5, 5, 5, 10, 0) + MdRecord(7700, 1, 2, 3, 0, 0);
    files["20240604.dat"] = MdRecord(7700, 4, 5, 6, 0, 0);  // no 1999 record
    files["20240605.dat"] = MdRecord(1999, 5, 5, 5, 0, 10) + MdRecord(7700, 2, 2, 2, 0, 0);
    Open(files);
    ASSERT_TRUE(ShowAndWait(2024, 6));
    view->SetChartMode(true);
    const auto& slots = view->GetSlots();
    ASSERT_EQ(slots.size(), 10u) << "at least ten slots";
    const CRect counts = view->GetCountPanel();
    // With all counts equal the value range has no width, and the points go to the middle of the
    // panel instead of a division by zero.
    const int mid = counts.top + counts.Height() / 2;
    EXPECT_EQ(slots[0].m_ptRise.y, mid);
    EXPECT_EQ(slots[0].m_ptEqual.y, mid);
    EXPECT_TRUE(slots[0].m_bHasRecord);
    // A slot may be a day with a record, a day without one (valid, but the line breaks there) or,
    // past the last day, not valid at all.
    EXPECT_FALSE(slots[1].m_bHasRecord);
    EXPECT_TRUE(slots[1].m_bValid);
    EXPECT_FALSE(slots[3].m_bValid);
    // The net bars: up for +10, down for -10.
    const int z = view->GetNetPanel().CenterPoint().y;
    // Window y grows downwards, so a bar going up ends at a smaller y than the zero line.
    EXPECT_LT(slots[0].m_ptNet.y, z);
    EXPECT_GT(slots[2].m_ptNet.y, z);
    // The mouse right of the last day hovers the last day.
    view->SetHoverX(10000);
    EXPECT_EQ(view->GetHoverDay(), 2);
    view->SetHoverX(slots[1].m_rcSlot.CenterPoint().x);
    EXPECT_EQ(view->GetHoverDay(), 1);
    // Block 7700 has a record every day.
    view->SelectBlock(7700);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(view->GetSlots()[size_t(i)].m_bHasRecord) << i;
    // A range of no width gives the middle, 10 + 20 / 2 = 20; an empty rectangle gives -1.
    EXPECT_EQ(CIoViewMarketData::MapValue(3, 3, 3, CRect(0, 10, 10, 30)), 20);
    EXPECT_EQ(CIoViewMarketData::MapValue(3, 0, 6, CRect()), -1);
}

TEST_F(MarketDataView, TheEmbeddedMarketsPublishedFilesCountEveryMember)
{
    const CString address = center->GetMarketDataAddress();
    ASSERT_EQ(address.Left(7), CString(L"file://"));
    const std::filesystem::path folder(std::string(CW2A(address.Mid(7), CP_UTF8)));
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".dat") {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            files[entry.path().filename().string()] = ss.str();
        }
    ASSERT_GT(files.size(), 20u) << "three months of trading days";
    Open(files);
    ASSERT_TRUE(ShowAndWait(2024, 5));
    CGridCtrlSys& g = view->GetGrid();
    EXPECT_GT(g.GetColumnCount(), 10);
    CBlockConfig* blocks = CBlockConfig::PureInstance();
    const int order[4] = {1999, 7700, 7702, 7701};
    for (int b = 0; b < 4; ++b) {
        const CBlockLikeMarket* block = blocks->FindBlock(order[b]);
        ASSERT_NE(block, nullptr);
        const int r0 = 1 + 6 * b;
        int shown = 0;
        for (int col = 2; col < g.GetColumnCount(); ++col) {
            if (g.GetItemText(r0, col).IsEmpty())
                continue;  // that market was closed
            ++shown;
            // Rises, falls and unchanged together must count each member of the block exactly
            // once.
            const int sum = _wtoi(g.GetItemText(r0, col)) + _wtoi(g.GetItemText(r0 + 1, col)) + _wtoi(g.GetItemText(r0 + 2, col));
            EXPECT_EQ(sum, int(block->m_blockInfo.m_aSubMerchs.GetSize())) << order[b] << " " << U8(g.GetItemText(0, col));
        }
        // Without this the loop would also pass on a table with no days, as empty cells are
        // skipped.
        EXPECT_GT(shown, 15) << order[b];
    }
}

TEST_F(MarketDataView, TheElementNamesTheViewOnly)
{
    Open({});
    TiXmlDocument doc;
    doc.Parse(std::string(CW2A(view->ToXml(), CP_UTF8)).c_str());
    ASSERT_NE(doc.RootElement(), nullptr);
    EXPECT_STREQ(doc.RootElement()->Value(), "IoView");
    EXPECT_STREQ(doc.RootElement()->Attribute("IoViewType"), "IoViewMarketData");
    // The view must accept the element it wrote itself, and stay in table mode after it.
    EXPECT_TRUE(view->FromXml(doc.RootElement()));
    EXPECT_FALSE(view->IsChartMode());
}

TEST_F(MarketDataView, PicturesOfTheTableAndTheChartInBothSkins)
{
    auto files = MonthFiles(2024, 5, 12);
    files.erase("20240507.dat");
    files["20240507.dat"] = MdRecord(7700, 3, 3, 3, 1, 1);  // a day without a 1999 record
    Open(files);
    ASSERT_TRUE(ShowAndWait(2024, 5));
    // The skin belongs to the whole process, so it is put back at the end for the tests that
    // follow.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        view->SkinNotifyUpdate(ESFUColor);
        view->SkinNotifyUpdate(ESFUSkin);
        view->SetChartMode(false);
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(skin ? "market_data_table_white.png" : "market_data_table_black.png")));
        EXPECT_TRUE(picture::GridTextsDrawn(view->GetGrid())) << "the table's days";
        view->SetChartMode(true);
        // Puts the hover on the fifth day, so the picture shows the chart with a day under the
        // mouse.
        view->SetHoverX(view->GetSlots()[4].m_rcSlot.CenterPoint().x);
        view->Invalidate();
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(skin ? "market_data_chart_white.png" : "market_data_chart_black.png")));
        {
            // Every day's slot holds its bars.
            const pt::Capture cap = pt::CaptureWindow(view->m_hWnd);
            // Read anew for each skin, since ink means a pixel that differs from the current
            // background.
            const COLORREF bk = view->GetIoViewColor(ESCBackground);
            // Twelve days exceed the minimum of ten slots, so there is no unused slot that would
            // rightly be blank.
            for (size_t i = 0; i < view->GetSlots().size(); ++i)
                EXPECT_TRUE(picture::HasInk(cap, picture::ClientToCapture(view->m_hWnd, view->GetSlots()[i].m_rcSlot), bk))
                    << "slot " << i;
        }
    }
    view->SetChartMode(false);
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
