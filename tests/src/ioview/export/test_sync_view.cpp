// The spreadsheet sync view: cell texts and colours of the column table on fixed records, sheet
// names made valid and unique, blocks through a fake workbook (a merchandise listed twice,
// blocks synchronised twice, a sheet the user deleted, the workbook closed), and the cells of a
// headless LibreOffice following the embedded market.
#include "ioview/export/IoViewSyncExcel.h"

#include "app/AppServices.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "commonlib/PathFactory.h"
#include "export/sync_live_office.h"
#include "platform_test.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

namespace pt = platform::test;

namespace {

// Checks the spreadsheet sync from the text of one cell up to a running office. The first two
// tests call the static helpers for cells and sheet names on fixed records such as the one built
// here. The view tests then hand blocks to the view, which keeps them pending until the worker
// thread has a workbook; the worker writes through a driver, and its notices come back to the
// view's window as messages. Because two threads take part, a test calls Settle before it looks at
// the result. A fake driver over a shared in-memory book stands in for the office except in the
// last test.
T_SyncRowSource SvStock()
{
    T_SyncRowSource S;
    S.m_iDecimals = 2;
    S.m_Price.m_fPricePrevClose = 10.00f;
    S.m_Price.m_fPriceNew = 12.30f;
    S.m_Price.m_fPriceOpen = 9.50f;
    S.m_Price.m_fPriceHigh = 12.50f;
    S.m_Price.m_fPriceLow = 9.50f;
    S.m_Price.m_fVolumeTotal = 1200;
    S.m_StrName = L"浦发银行";
    return S;
}

TEST(SyncSheetCells, ColumnTableAndColourRule)
{
    // Colours with red in the lowest byte: 225 is red 225, 32512 is 127 * 256 and so green 127,
    // 8355711 has 127 in all three parts, and 32896 is red 128 with green 128.
    const DWORD kGreen = 32512, kRed = 225, kGrey = 8355711, kVolume = 32896;
    T_SyncRowSource up = SvStock();
    T_SyncRowSource down = SvStock();
    // 9.85 against a previous close of 10.00 is a move of -0.15, the text expected in the signed
    // column; the unchanged record rises by 2.30.
    down.m_Price.m_fPriceNew = 9.85f;
    T_SyncRowSource flat = SvStock();
    flat.m_Price.m_fPriceNew = 10.00f;
    T_SyncRowSource zero = SvStock();
    zero.m_Price.m_fPriceNew = 0;
    T_SyncRowSource season4 = SvStock();
    season4.m_Price.m_iSeason = 4;
    float words[20] = {};
    // The earnings column of the cases below shows this word, 0.25. The records hold a pointer to
    // the array, so it has to outlive them.
    words[17] = 0.25f;
    season4.m_pafFinance = words;
    season4.m_iFinanceWords = 20;
    // Copied after the finance words are set, so both seasons point to the same array and differ
    // in the season alone.
    T_SyncRowSource season2 = season4;
    season2.m_Price.m_iSeason = 2;
    T_SyncRowSource signals = SvStock();
    signals.m_bSignals = true;
    // Signal 2 has a symbol and 4 has none, so one record covers both outcomes.
    signals.m_iSignal1 = 2;
    signals.m_iSignal2 = 4;
    T_SyncRowSource future = SvStock();
    future.m_bFuture = true;
    // 1500 held now against 1400 before gives the change of 100.
    future.m_Price.m_fHoldTotal = 1500;
    future.m_Price.m_fHoldPrev = 1400;

    struct Case {
        const char* what;
        const T_SyncRowSource* src;
        int type;
        const wchar_t* text;
        DWORD flag, colour;
    } cases[] = {
        {"row number", &up, 0, L"4", 0, 0},
        {"name", &up, 2, L"浦发银行", 0, 0},
        {"rise in a price column: sign gone, green", &up, 6, L"12.30", 1, kGreen},
        {"fall in a price column: sign gone, red", &down, 6, L"9.85", 1, kRed},
        {"flat price: grey", &flat, 6, L"10.00", 1, kGrey},
        {"fall in a signed column keeps its minus", &down, 14, L"-0.15", 1, kRed},
        {"rise in a signed column: plus gone, green", &up, 14, L"2.30", 1, kGreen},
        {"no price: the dash, not stripped, colour 0", &zero, 6, L"-", 1, 0},
        {"change per cent without a price: empty", &zero, 15, L"", 0, 0},
        {"total volume keeps the volume colour", &up, 11, L"1200.00", 1, kVolume},
        {"order ratio with no volume either side: the text of 0, grey", &up, 24, L" -", 1, kGrey},
        {"open interest of a stock", &up, 13, L"-", 0, 0},
        {"futures form of a stock", &up, 65, L"-", 0, 0},
        {"pre-settlement of a stock", &up, 4, L"-", 0, 0},
        {"open-interest change of a future keeps the volume colour", &future, 32, L"100", 1, kVolume},
        {"earnings with the quarter mark", &season2, 83, L"0.25㈢", 0, 0},
        {"earnings of season 4: no mark", &season4, 83, L"0.25", 0, 0},
        {"plug-in signal 2: yellow dot", &signals, 73, L"●", 1, 65535},
        {"plug-in signal 4: empty", &signals, 74, L"", 0, 0},
        {"no plug-in record: empty", &up, 73, L"", 0, 0},
        {"a column without a rule", &up, 200, L" -", 0, 0},
    };
    for (const Case& c : cases) {
        // The last argument is the row counted from 0: 3 gives the text 4 in the row number
        // column.
        T_SyncCellValue v = CIoViewSyncExcel::MakeCell(c.type, *c.src, 3);
        EXPECT_EQ(std::wstring(v.m_StrText.GetString()), c.text) << c.what;
        EXPECT_EQ(v.m_dwColorFlag, c.flag) << c.what;
        // The colour counts just when the flag is set. The dash for a missing price has the flag
        // with colour 0, which differs from having no colour at all.
        if (c.flag) {
            EXPECT_EQ(v.m_dwColor, c.colour) << c.what;
        }
    }
}

TEST(SyncSheetNames, ValidAndUniqueWhateverTheBlockIsCalled)
{
    CStringArray taken;
    // The names already in use. The list is not extended in the first loop, so every case is
    // judged against the same two.
    taken.Add(L"自选股");
    taken.Add(L"A_B");
    struct Case {
        const wchar_t* block;
        const wchar_t* sheet;
    } cases[] = {
        {L"板块[1]:*?", L"板块_1____"},
        {L"a/b\\c", L"a_b_c"},
        {L"'引号'", L"引号"},
        {L"", L"Sheet"},
        {L"自选股", L"自选股(2)"},
        {L"a:b", L"a_b(2)"},  // the cleaned name is taken, ignoring case
        {L"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三", L"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一"},
    };
    // Each forbidden character becomes one underscore, so [1]:*? turns into _1____, while outer
    // quotation marks are removed. The long name has 33 characters and is cut to 31, the limit for
    // a sheet name.
    for (const Case& c : cases) {
        CString s = CIoViewSyncExcel::MakeSheetName(c.block, taken);
        EXPECT_EQ(std::wstring(s.GetString()), c.sheet) << std::wstring(c.block).size();
        EXPECT_LE(s.GetLength(), 31);
        EXPECT_EQ(s.FindOneOf(L"[]:*?/\\"), -1);
    }
    taken.RemoveAll();
    CString last;
    // The first round takes the name cut to 31 characters. The next two need (2) and (3), so 28
    // characters of the name remain beside the three of the suffix.
    for (int i = 0; i < 3; ++i) {
        last = CIoViewSyncExcel::MakeSheetName(L"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三", taken);
        taken.Add(last);
    }
    EXPECT_EQ(last.GetLength(), 31) << "a suffix shortens a long name to fit";
    EXPECT_EQ(last.Right(3), L"(3)");
}

// ---- the view over a fake workbook -----------------------------------------------------------------

struct SvFakeBook {
    // The worker thread writes through the driver while the test's thread reads and changes the
    // book, so both sides take this lock.
    std::mutex lock;
    std::set<std::wstring> sheets;
    // Sheet name, then row and column counted from 1, then the text.
    std::map<std::wstring, std::map<std::pair<int, int>, std::wstring>> cells;
    // A write is recorded even when it repeats the text already there, so the length reveals
    // needless writes.
    std::vector<std::pair<int, int>> writes;  // (row, column) of every write
    // Set to false by a test to play a user who closed the workbook.
    bool visible = true;
    bool open = false;
    bool failOpen = false;  // the workbook cannot be opened (the office's own words in the error)
};

// Answers the worker's workbook calls from the shared book. The book is held by shared_ptr, so it
// remains readable for the test after the worker has let go of its driver; whether the application
// was started belongs to the single driver.
class SvFakeDriver : public CSyncWorkbookDriver {
public:
    explicit SvFakeDriver(std::shared_ptr<SvFakeBook> b) : m_b(std::move(b)) {}
    bool IsLive() const override { return true; }
    HRESULT StartApplication() override { m_app = true; return S_OK; }
    bool HasApplication() const override { return m_app; }
    HRESULT OpenWorkbook(const CString&, CString& error) override
    {
        std::lock_guard<std::mutex> g(m_b->lock);
        // Leaves before the book is marked open, so HasWorkbook stays false. The text imitates a
        // raw office error, and a test below expects the message box to use the program's own
        // words instead.
        if (m_b->failOpen) {
            error = L"Binary URP bridge disposed during call at ./binaryurp/source/bridge.cxx:615";
            return kSyncFailed;
        }
        m_b->open = true;
        return S_OK;
    }
    bool HasWorkbook() const override
    {
        std::lock_guard<std::mutex> g(m_b->lock);
        return m_b->open;
    }
    HRESULT SheetCount(int& n) override { n = int(m_b->sheets.size()); return S_OK; }
    HRESULT FindSheet(const CString& name, bool add, bool& found, bool& created) override
    {
        std::lock_guard<std::mutex> g(m_b->lock);
        found = m_b->sheets.count(name.GetString()) != 0;
        created = false;
        if (!found && add) {
            m_b->sheets.insert(name.GetString());
            // A sheet just added counts as found too; the created flag is what tells it from one
            // that was there before.
            found = created = true;
        }
        return S_OK;
    }
    HRESULT ActivateSheet(const CString&) override { return S_OK; }
    // Keeps the text and ignores the colour and the two flags, so colours are covered by the
    // MakeCell cases and not here.
    HRESULT WriteCell(const CString& sheet, int row, int column, const CString& text, bool, bool, DWORD) override
    {
        std::lock_guard<std::mutex> g(m_b->lock);
        m_b->cells[sheet.GetString()][{row, column}] = text.GetString();
        m_b->writes.push_back({row, column});
        return S_OK;
    }
    HRESULT ClearRange(const CString& sheet, int rows, int columns) override
    {
        std::lock_guard<std::mutex> g(m_b->lock);
        auto& c = m_b->cells[sheet.GetString()];
        // Removes the cells from row 1 and column 1 up to the given limits and keeps those beyond.
        // Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
        for (auto it = c.begin(); it != c.end();)
            it = it->first.first <= rows && it->first.second <= columns ? c.erase(it) : std::next(it);
        return S_OK;
    }
    HRESULT IsVisible(bool& v) override { v = m_b->visible; return S_OK; }
    HRESULT Show() override { return S_OK; }
    void CloseWorkbook() override
    {
        std::lock_guard<std::mutex> g(m_b->lock);
        m_b->open = false;
        m_app = false;
    }

private:
    std::shared_ptr<SvFakeBook> m_b;
    bool m_app = false;
};

class SyncViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // VEXA_TEST_HOME must be set. The counter gives each test a folder of its own, so users,
        // accounts and workbooks do not carry over from one test to the next.
        home = std::filesystem::path(std::getenv("VEXA_TEST_HOME")) / ("sync-view-" + std::to_string(++s_run));
        std::filesystem::create_directories(home);
        T_CenterConfig c;
        c.m_uSeed = 7;
        // Market time starts at 10:00 and moves when a test advances it, so no price push comes
        // between a step and its check.
        c.m_bManualClock = true;
        c.m_iStartTime = GmtTimeFromMarketTime(2024, 6, 3, 10, 0, 0).GetTime();
        c.m_StrPrivateRoot = CString((home / "users").string().c_str());
        c.m_StrAccountFile = CString((home / "accounts.ini").string().c_str());
        center = CreateCenterManager(c);
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(center->WaitWorkerIdle(20000));
        pt::Pump();
        // The first three stocks of the Shanghai A-share market.
        CArray<CMerch*, CMerch*> all;
        center->GetMerchManager()->GetAllMerchs(all);
        for (INT_PTR i = 0; i < all.GetSize() && merchs.size() < 3; ++i)
            if (all[i]->GetMarketId() == 1 && all[i]->GetCode().Left(2) == L"60")
                merchs.push_back(all[i]);
        ASSERT_EQ(merchs.size(), 3u);
        for (CMerch* m : merchs)
            codes.push_back(m->GetCode().GetString());
        // Message boxes are collected as caption|text and answered with OK instead of being shown.
        // The earlier sink is kept for TearDown.
        oldBox = app_services::SetTipsBoxSink([this](HWND, std::wstring t, std::wstring c, int, bool, std::wstring) {
            boxes.push_back(c + L"|" + t);
            return IDOK;
        });
        // No waiting between flushes, where TearDown puts back 1000; otherwise the tests would
        // have to wait for the writes.
        CSyncExcelThread::SetFlushInterval(0);
        // The program's main window, which the view lives in.
        ASSERT_TRUE(mainWnd.CreateEx(0, AfxRegisterWndClass(0), L"main", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
        // The main window has to be in place before GetInstance creates the view inside it.
        app.m_pMainWnd = &mainWnd;
        view = CIoViewSyncExcel::GetInstance();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(::IsWindow(view->GetSafeHwnd())) << "a window to take the worker's notices";
        view->SetCenterManager(center);
    }
    void TearDown() override
    {
        // The order matters: the view goes first, then the worker that sends it notices, then the
        // main window, and last the center manager, to which the view was given a pointer. The box
        // sink has to be put back as well, since it captures this fixture.
        CIoViewSyncExcel::DestroyInstance();
        CIoViewSyncExcel::StopSyncThread();
        CSyncExcelThread::SetDriverFactory(nullptr);
        CSyncExcelThread::SetFlushInterval(1000);
        app_services::SetTipsBoxSink(oldBox);
        app.m_pMainWnd = nullptr;
        if (mainWnd.GetSafeHwnd())
            mainWnd.DestroyWindow();
        pt::Pump();
        if (center)
            center->Release();
    }
    void UseFakeBook()
    {
        book = std::make_shared<SvFakeBook>();
        // The factory captures the shared_ptr and not the fixture, so each driver it makes shares
        // ownership of this book.
        auto b = book;
        CSyncExcelThread::SetDriverFactory([b] { return std::make_unique<SvFakeDriver>(b); });
    }
    // Until the worker and the market have handled everything and their notices arrived.
    void Settle()
    {
        // Work passes back and forth: a notice handled in Pump can give the worker a new task,
        // whose result is again a notice. Four passes let such chains run out.
        for (int i = 0; i < 4; ++i) {
            center->WaitWorkerIdle(20000);
            pt::Pump();
            // Peek and not Get, because the worker may have ended and must not be brought back by
            // the waiting itself.
            if (CSyncExcelThread* t = CSyncExcelThread::PeekSyncThread())
                t->WaitIdle(20000);
            pt::Pump();
        }
    }
    T_Block Block(const wchar_t* name, std::vector<CMerch*> list)
    {
        T_Block b;
        b.m_StrName = name;
        // Head type 0 matches the report type 0 for which the tests look up their columns.
        b.m_iHeadType = 0;
        for (CMerch* m : list)
            b.m_aMerchs.Add(m);
        return b;
    }
    std::wstring BookCell(const wchar_t* sheet, int row, int column)
    {
        std::lock_guard<std::mutex> g(book->lock);
        auto& c = book->cells[sheet];
        auto it = c.find({row, column});
        return it == c.end() ? L"<none>" : it->second;
    }
    int CodeColumn(int reportType)
    {
        CArray<T_HeadInfo, const T_HeadInfo&> heads;
        CIoViewSyncExcel::GetHeadInfoList(reportType, heads);
        // The column depends on the configured headings, so it is searched for and not fixed.
        // Sheet columns count from 1, hence j + 1, and 0 means that the heading is not in the
        // list.
        for (int j = 0; j < int(heads.GetSize()); ++j)
            if (CReportScheme::GetReportHeaderEType(heads[j].m_StrHeadNameCn) == 1)
                return j + 1;
        return 0;
    }
    int PriceColumn(int reportType)
    {
        CArray<T_HeadInfo, const T_HeadInfo&> heads;
        CIoViewSyncExcel::GetHeadInfoList(reportType, heads);
        // Kind 6 is the price column, the same kind the tests pass to MakeCell for the text they
        // expect.
        for (int j = 0; j < int(heads.GetSize()); ++j)
            if (CReportScheme::GetReportHeaderEType(heads[j].m_StrHeadNameCn) == 6)
                return j + 1;
        return 0;
    }

    static inline int s_run = 0;
    std::filesystem::path home;
    CWinApp app{L"vexatest"};
    CWnd mainWnd;
    CAbsCenterManager* center = nullptr;
    std::vector<CMerch*> merchs;
    std::vector<std::wstring> codes;
    CIoViewSyncExcel* view = nullptr;
    std::shared_ptr<SvFakeBook> book;
    std::vector<std::wstring> boxes;
    app_services::TipsBoxSink oldBox;
};

TEST_F(SyncViewTest, BlockWaitsForTheWorkbookThenFillsItsSheetAndEveryRowOfARepeatedMerchandise)
{
    UseFakeBook();
    const int code = CodeColumn(0), price = PriceColumn(0);
    ASSERT_GT(code, 0);
    ASSERT_GT(price, 0);
    view->AddSyncBlock(Block(L"自选:股", {merchs[0], merchs[1], merchs[0]}));
    // No messages have been pumped since the block was added, so the view cannot have handled a
    // notice from the worker yet.
    EXPECT_EQ(view->GetPendingBlocks().GetSize(), 1) << "pending until the workbook is ready";
    // A second block before the workbook is ready waits with the first.
    view->AddSyncBlock(Block(L"第二", {merchs[2]}));
    Settle();
    ASSERT_EQ(view->GetSyncBlocks().GetSize(), 2);
    EXPECT_EQ(view->GetPendingBlocks().GetSize(), 0);
    EXPECT_TRUE(boxes.empty());
    const CString sheet = view->GetSheetName(L"自选:股");
    EXPECT_EQ(sheet, L"自选_股");
    // The first merchandise stands in row 2, so the list 0, 1, 0 fills rows 2 to 4.
    EXPECT_EQ(BookCell(sheet, 2, code), codes[0]);
    EXPECT_EQ(BookCell(sheet, 3, code), codes[1]);
    EXPECT_EQ(BookCell(sheet, 4, code), codes[0]) << "the repeated merchandise has its own row";
    EXPECT_EQ(BookCell(L"第二", 2, code), codes[2]);

    // A price change rewrites both rows of the repeated merchandise.
    CRealtimePrice* p = merchs[0]->m_pRealtimePrice;
    ASSERT_NE(p, nullptr);
    // The record is changed in place; the view learns of it through the call to
    // OnVDataRealtimePriceUpdate below.
    p->m_fPriceNew = p->m_fPricePrevClose * 1.05f;
    // The expected text comes from MakeCell with the merchandise's own number of decimals, so the
    // test holds whatever price the market generated.
    const std::wstring expected =
        CIoViewSyncExcel::MakeCell(6, [&] {
            T_SyncRowSource s;
            s.m_Price = *p;
            s.m_iDecimals = merchs[0]->m_MerchInfo.m_iSaveDec;
            return s;
        }(), 0).m_StrText.GetString();
    view->OnVDataRealtimePriceUpdate(merchs[0]);
    Settle();
    EXPECT_EQ(BookCell(sheet, 2, price), expected);
    EXPECT_EQ(BookCell(sheet, 4, price), expected);
    // The same price again writes nothing.
    size_t before = book->writes.size();
    view->OnVDataRealtimePriceUpdate(merchs[0]);
    Settle();
    // The number of writes shows this better than the cell would, since writing the same text
    // again would leave the cell looking right.
    EXPECT_EQ(book->writes.size(), before);
}

TEST_F(SyncViewTest, SyncingABlockAgainAppendsOnlyNewMerchandiseAndADeletedSheetStartsAnew)
{
    UseFakeBook();
    const int code = CodeColumn(0);
    view->AddSyncBlock(Block(L"观察", {merchs[0]}));
    Settle();
    ASSERT_EQ(view->GetSyncBlocks().GetSize(), 1);
    view->AddSyncBlock(Block(L"观察", {merchs[0], merchs[1]}));
    Settle();
    ASSERT_EQ(view->GetSyncBlocks()[0].m_aMerchs.GetSize(), 2);
    EXPECT_EQ(BookCell(L"观察", 3, code), codes[1]) << "appended below the held rows";
    EXPECT_EQ(BookCell(L"观察", 4, code), L"") << "the row after is blanked";
    view->AddSyncBlock(Block(L"观察", {merchs[1]}));
    Settle();
    EXPECT_EQ(view->GetSyncBlocks()[0].m_aMerchs.GetSize(), 2) << "nothing new, nothing done";

    // The user deletes the sheet: the verification removes the block, silently.
    {
        std::lock_guard<std::mutex> g(book->lock);
        // Just the sheet's name goes; the fake keeps the old cells. Row 2 still holds the first
        // code, so the check for the third code at the end can pass only after a new write.
        book->sheets.erase(L"观察");
    }
    // Asks for the verification now, so the test does not have to wait for the worker to do it by
    // itself.
    CSyncExcelThread::GetSyncThread()->VerifySheets();
    Settle();
    EXPECT_EQ(view->GetSyncBlocks().GetSize(), 0);
    EXPECT_TRUE(boxes.empty());
    // Synchronised again: a new sheet.
    view->AddSyncBlock(Block(L"观察", {merchs[2]}));
    Settle();
    ASSERT_EQ(view->GetSyncBlocks().GetSize(), 1);
    EXPECT_EQ(BookCell(L"观察", 2, code), codes[2]);
}

TEST_F(SyncViewTest, ClosedWorkbookRemovesEveryBlockAndTheDialogEditsApply)
{
    UseFakeBook();
    view->AddSyncBlock(Block(L"甲", {merchs[0], merchs[1]}));
    view->AddSyncBlock(Block(L"乙", {merchs[2]}));
    Settle();
    ASSERT_EQ(view->GetSyncBlocks().GetSize(), 2);
    // An edited list (one merchandise of 甲 removed, 乙 gone) replaces the blocks.
    CArray<T_Block, const T_Block&> edited;
    edited.Add(Block(L"甲", {merchs[1]}));
    view->SetSyncBlocks(edited);
    Settle();
    ASSERT_EQ(view->GetSyncBlocks().GetSize(), 1);
    EXPECT_EQ(view->GetSyncBlocks()[0].m_aMerchs.GetSize(), 1);
    // The remaining merchandise moves up from row 3 to row 2, so the sheet is written anew and not
    // just shortened.
    EXPECT_EQ(BookCell(L"甲", 2, CodeColumn(0)), codes[1]);
    EXPECT_EQ(BookCell(L"甲", 3, CodeColumn(0)), L"<none>") << "the old rows were cleared";

    // The workbook goes away: no block is left and the worker ends.
    {
        std::lock_guard<std::mutex> g(book->lock);
        book->sheets.clear();
        // The sheets are gone and the window is not visible, which is how the closed workbook
        // looks to the driver's callers.
        book->visible = false;
    }
    CSyncExcelThread::GetSyncThread()->VerifySheets();
    Settle();
    EXPECT_EQ(view->GetSyncBlocks().GetSize(), 0);
    EXPECT_EQ(CSyncExcelThread::PeekSyncThread(), nullptr);
}

TEST_F(SyncViewTest, WorkbookThatCannotBeOpenedListsTheFailedBlocks)
{
    UseFakeBook();
    // A file at the default place: the user is asked for one, and cancels.
    const CString folder = CPathFactory::GetPrivateExcelPath(center->GetUserName());
    // The folder may not exist yet in this test's new home, and the file cannot be written without
    // it.
    std::filesystem::create_directories(std::string(CW2A(folder, CP_UTF8)));
    const std::string file = std::string(CW2A(folder + LgConvertTS(L"同步到Excel数据") + L".xlsx", CP_UTF8));
    { std::ofstream(file) << "x"; }
    int asked = 0;
    auto old = platform::ui::SetCommonDialogHook([&](int kind, void*) {
        // Counts open-file dialogs alone; returning false cancels whatever dialog was asked for.
        asked += kind == platform::ui::kOpenFileDialog;
        return false;  // cancelled
    });
    view->AddSyncBlock(Block(L"甲", {merchs[0]}));
    view->AddSyncBlock(Block(L"乙", {merchs[1]}));
    Settle();
    // Put back before the checks, because the hook refers to the local counter.
    platform::ui::SetCommonDialogHook(std::move(old));
    std::filesystem::remove(file);
    EXPECT_EQ(asked, 1) << "asked once, while no workbook is open";
    EXPECT_EQ(view->GetSyncBlocks().GetSize(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    // One box names both blocks, so two failed blocks do not give two boxes.
    EXPECT_EQ(boxes[0], L"同步失败|同步板块添加失败:\r\n    甲    乙");
}

// A workbook the office cannot open is told once and plainly: the workbook's name without its
// folder, the reason in the program's words, no second box listing the blocks over it.
TEST_F(SyncViewTest, AWorkbookThatCannotBeOpenedIsToldOncePlainly)
{
    UseFakeBook();
    // Here the driver itself fails; in the test before, the user cancelled the choice of a file.
    book->failOpen = true;
    view->AddSyncBlock(Block(L"甲", {merchs[0]}));
    Settle();
    EXPECT_EQ(view->GetSyncBlocks().GetSize(), 0);
    ASSERT_EQ(boxes.size(), 1u) << boxes[1];
    EXPECT_EQ(boxes[0], L"同步失败|无法打开同步工作簿“" + std::wstring(LgConvertTS(L"同步到Excel数据").GetString()) +
                            L".xlsx”：写入Excel工作簿失败.");
}

// ---- the cells of a running LibreOffice follow the embedded market ---------------------------------

// The two signal columns come from the merchandise index: a reply fills the rows of its
// merchandise; a reply to another asker's set changes nothing.
TEST_F(SyncViewTest, SignalColumnsFollowTheMerchandiseIndex)
{
    UseFakeBook();
    CReportScheme* scheme = CReportScheme::Instance();
    ASSERT_NE(scheme, nullptr);
    CArray<T_HeadInfo, const T_HeadInfo&> heads, saved;
    int fixed = 0;
    scheme->GetReportHeadInfoList(0, saved, fixed);
    // The scheme is a singleton shared with other tests, so the original headings are kept in
    // saved and put back at the end.
    heads.Copy(saved);
    for (int type : {73, 74}) {
        T_HeadInfo h;
        h.InitilizeHeadInfo(type);
        heads.Add(h);
    }
    // Has to happen before the block is added, so that its sheet is laid out with the two signal
    // columns.
    scheme->SetReportHeadInfoList(0, heads, fixed);
    // Both columns were appended last: with n headings before, they stand in sheet columns n + 1
    // and n + 2.
    const int first = int(heads.GetSize()) - 1, second = int(heads.GetSize());
    view->AddSyncBlock(Block(L"信号", {merchs[0], merchs[1]}));
    Settle();
    ASSERT_EQ(view->GetSyncBlocks().GetSize(), 1);

    auto reply = [&](int set, float s1, float s2, E_PluginCommType kind = EPCTRespMerchIndex) {
        CMmiRespMerchIndex r;
        r.SetKind(kind);
        r.m_iIndexSetId = set;
        T_MerchIndexItem item;
        item.m_iMarketId = merchs[1]->GetMarketId();
        item.m_StrMerchCode = merchs[1]->GetCode();
        item.m_aValues[0] = s1;
        item.m_aValues[1] = s2;
        r.m_aItems.Add(item);
        T_MerchIndexItem unknown = item;
        // An item with a code of no listed merchandise goes along in every reply, so each call
        // also shows that such an item does not disturb the rest.
        unknown.m_StrMerchCode = L"999999";
        r.m_aItems.Add(unknown);
        view->OnVDataPluginResp(&r);
        Settle();
    };
    // Set 7 belongs to another asker, whereas the replies with -1 below are taken. The same values
    // are sent both times, so the set id alone makes the difference.
    reply(7, 2, 3);
    EXPECT_NE(BookCell(L"信号", 3, first), L"●") << "another asker's reply";
    reply(-1, 2, 3);
    EXPECT_EQ(BookCell(L"信号", 3, first), L"●");
    EXPECT_EQ(BookCell(L"信号", 3, second), L"■");
    EXPECT_NE(BookCell(L"信号", 2, first), L"●") << "the other merchandise's row is untouched";
    // The signals draw 1 as a triangle, 2 as a dot and 3 as a square. 5 has no symbol, and the
    // square from the reply before must be wiped and not left standing.
    reply(-1, 1, 5);
    EXPECT_EQ(BookCell(L"信号", 3, first), L"▲");
    EXPECT_EQ(BookCell(L"信号", 3, second), L"") << "a signal beyond 3 is empty";
    // The pushed values after new deals move the cells the same way.
    reply(-1, 3, 1, EPCTRespMerchIndexPush);
    EXPECT_EQ(BookCell(L"信号", 3, first), L"■");
    EXPECT_EQ(BookCell(L"信号", 3, second), L"▲");
    scheme->SetReportHeadInfoList(0, saved, fixed);
}

TEST_F(SyncViewTest, LiveCellsFollowTheMarket)
{
    std::string reason;
    // Skipped with the reason, not failed, on a machine where no office can be started.
    if (!synclive::LiveOffice::Get().Ensure(reason))
        GTEST_SKIP() << reason;
    // Without a factory the worker uses its built-in driver in place of the fake.
    CSyncExcelThread::SetDriverFactory(nullptr);
    const CString folder = CPathFactory::GetPrivateExcelPath(center->GetUserName());
    const std::wstring path = (folder + LgConvertTS(L"同步到Excel数据") + L".xlsx").GetString();
    // A workbook left at the default place would make the view ask the user for a file, as the
    // test with the cancelled dialog shows.
    std::filesystem::remove(std::string(CW2A(path.c_str(), CP_UTF8)));
    view->AddSyncBlock(Block(L"自选股", {merchs[0], merchs[1]}));
    Settle();
    ASSERT_EQ(view->GetSyncBlocks().GetSize(), 1) << (boxes.empty() ? std::wstring() : boxes[0]);
    EXPECT_TRUE(view->IsLiveView());
    calcuno::CalcSession& office = synclive::LiveOffice::Get().Session();
    // A session of the test's own opens the same path, so the cells are read back from the office
    // and not from the view.
    ASSERT_EQ(office.OpenOrCreate(path, true), calcuno::Status::Ok);
    const int price = PriceColumn(0), code = CodeColumn(0);
    auto cell = [&](int row, int column) {
        std::wstring text;
        uint32_t rgb = 0;
        office.ReadCell(L"自选股", row, column, text, rgb);
        return text;
    };
    // Builds the text from the record as it stands at the moment of the call, so it can be
    // compared again after the market has moved.
    auto shown = [&](CMerch* m) {
        T_SyncRowSource s;
        s.m_Price = *m->m_pRealtimePrice;
        s.m_iDecimals = m->m_MerchInfo.m_iSaveDec;
        return std::wstring(CIoViewSyncExcel::MakeCell(6, s, 0).m_StrText.GetString());
    };
    EXPECT_EQ(cell(2, code), codes[0]);
    EXPECT_EQ(cell(3, code), codes[1]);
    ASSERT_NE(merchs[0]->m_pRealtimePrice, nullptr);
    EXPECT_EQ(cell(2, price), shown(merchs[0]));
    // Minutes of trading later the market's pushes have moved the cells with the prices.
    const std::wstring first = cell(2, price) + L"/" + cell(3, price);
    bool moved = false;
    // Up to 30 steps of 60 seconds, from 10:00 to 10:30 at the latest, ending at the first change.
    // Settle follows each step so that the pushed prices have reached the cells before they are
    // read.
    for (int i = 0; i < 30 && !moved; ++i) {
        center->AdvanceMarketTime(60);
        Settle();
        moved = cell(2, price) + L"/" + cell(3, price) != first;
    }
    EXPECT_TRUE(moved) << "the prices changed in half an hour of trading";
    EXPECT_EQ(cell(2, price), shown(merchs[0]));
    EXPECT_EQ(cell(3, price), shown(merchs[1]));
}

} // namespace
