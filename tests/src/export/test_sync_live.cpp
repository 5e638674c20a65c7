// The synchronisation worker against a real headless LibreOffice Calc: the workbook is created
// in the office, cells written through the worker read back with their colours, a sheet the
// user deletes and a document the user closes reach the owner window as notices. Skipped only
// where LibreOffice is not installed.
#include "export/SyncExcelThread.h"
#include "export/export_test_support.h"
#include "export/sync_live_office.h"

#include "platform_test.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <set>

namespace pt = platform::test;

namespace {

class SyncLiveOwner : public CWnd {
public:
    std::vector<std::wstring> sheetsGone;
    int excelGone = 0;
    std::vector<int> ready;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UM_SYNC_SHEETGONE) {
            std::unique_ptr<CString> p(reinterpret_cast<CString*>(wParam));
            sheetsGone.push_back(p->GetString());
            return 1;
        }
        if (message == UM_SYNC_EXCELGONE) {
            ++excelGone;
            return 1;
        }
        if (message == UM_SYNC_READY) {
            ready.push_back(int(wParam));
            return 1;
        }
        if (message == UM_SYNC_NOTICE) {
            delete reinterpret_cast<T_SyncNotice*>(wParam);
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class SyncLiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string reason;
        if (!synclive::LiveOffice::Get().Ensure(reason))
            GTEST_SKIP() << reason;
        folder = std::filesystem::temp_directory_path() / ("vexa-sync-live-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        book = folder / std::string(CW2A(L"同步到Excel数据.xlsx", CP_UTF8));
        std::filesystem::remove(book);
        CSyncExcelThread::SetDriverFactory(nullptr);
        CSyncExcelThread::SetFlushInterval(0);
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    }
    void TearDown() override
    {
        CSyncExcelThread::StopSyncThread();
        CSyncExcelThread::SetFlushInterval(1000);
        if (owner.GetSafeHwnd())
            owner.DestroyWindow();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // The worker on the test's workbook, ready (or not: the owner's notices tell).
    CSyncExcelThread* StartWorker()
    {
        CSyncExcelThread* thread = CSyncExcelThread::GetSyncThread();
        thread->SetWorkbookPath(exporttest::WidePath(book).c_str());
        thread->SetOwner(owner.GetSafeHwnd());
        Settle(thread);
        return thread;
    }
    void Settle(CSyncExcelThread* thread)
    {
        ASSERT_TRUE(thread->WaitIdle(20000));
        pt::Pump();
    }
    std::wstring Cell(const wchar_t* sheet, int row, int column, uint32_t* rgb = nullptr)
    {
        std::wstring text;
        uint32_t colour = 0;
        calcuno::Status st = synclive::LiveOffice::Get().Session().ReadCell(sheet, row, column, text, colour);
        if (rgb)
            *rgb = colour;
        return st == calcuno::Status::Ok ? text : L"<" + std::to_wstring(int(st)) + L">";
    }

    std::filesystem::path folder, book;
    SyncLiveOwner owner;
};

// An office that goes away while the bridge writes into its pipe must come back as an error:
// with SIGPIPE at its default the write would end the whole program.
TEST(SyncOffice, AConnectionLeavesAVanishedOfficeAnErrorNotTheProgramsEnd)
{
    if (calcuno::CalcSession::OfficeProgram().empty())
        GTEST_SKIP() << "built without the office layer";
    calcuno::CalcSession session;
    EXPECT_NE(session.Connect("pipe,name=vexa-nobody-listens-" + std::to_string(getpid()), false, true, 100),
              calcuno::Status::Ok);
    struct sigaction sa {};
    ASSERT_EQ(::sigaction(SIGPIPE, nullptr, &sa), 0);
    EXPECT_EQ(sa.sa_handler, SIG_IGN);
}

TEST_F(SyncLiveTest, CellsReachTheOfficeAndTheUsersDeletionsAreNoticed)
{
    CSyncExcelThread* thread = StartWorker();
    ASSERT_EQ(owner.ready, std::vector<int>{1});
    EXPECT_TRUE(thread->IsLive());
    EXPECT_TRUE(std::filesystem::exists(book)) << "a new workbook is stored where it was asked for";

    ASSERT_TRUE(thread->CreateSheet(L"自选股"));
    ASSERT_TRUE(thread->CreateSheet(L"第二"));
    thread->QueueCell(L"自选股", 1, 2, L"名称", 0, 0, 1);
    thread->QueueCell(L"自选股", 2, 2, L"浦发银行", 0, 0, 0);
    thread->QueueCell(L"自选股", 2, 3, L"12.30", 1, 32512, 0);  // green
    thread->QueueCell(L"自选股", 2, 27, L"-0.15", 1, 225, 0);   // red, column AA
    Settle(thread);

    // The test's own connection opens the same document: what the user would see.
    calcuno::CalcSession& office = synclive::LiveOffice::Get().Session();
    ASSERT_EQ(office.OpenOrCreate(exporttest::WidePath(book), true), calcuno::Status::Ok) << office.LastError();
    uint32_t rgb = 0;
    EXPECT_EQ(Cell(L"自选股", 1, 2), L"名称");
    EXPECT_EQ(Cell(L"自选股", 2, 2), L"浦发银行");
    EXPECT_EQ(Cell(L"自选股", 2, 3, &rgb), L"12.30") << "written as text, not as a number";
    EXPECT_EQ(rgb, 0x007F00u);
    EXPECT_EQ(Cell(L"自选股", 2, 27, &rgb), L"-0.15");
    EXPECT_EQ(rgb, 0xE10000u);

    // A changed price rewrites its cell; the area clearing empties the sheet.
    thread->QueueCell(L"自选股", 2, 3, L"12.40", 1, 32512, 0);
    Settle(thread);
    EXPECT_EQ(Cell(L"自选股", 2, 3), L"12.40");
    thread->ClearArea(L"自选股", 3, 30);
    Settle(thread);
    EXPECT_EQ(Cell(L"自选股", 2, 2), L"");
    thread->QueueCell(L"自选股", 2, 2, L"浦发银行", 0, 0, 0);
    Settle(thread);
    EXPECT_EQ(Cell(L"自选股", 2, 2), L"浦发银行") << "after a clearing the same text is written again";

    // The user deletes a synchronised sheet: the verification drops it and tells the owner.
    ASSERT_EQ(office.DeleteSheet(L"第二"), calcuno::Status::Ok);
    thread->VerifySheets();
    Settle(thread);
    EXPECT_EQ(owner.sheetsGone, std::vector<std::wstring>{L"第二"});
    EXPECT_TRUE(thread->IsRegistered(L"自选股"));
    EXPECT_EQ(owner.excelGone, 0);

    // The user saves and closes the document: the next flush finds it gone, forgets every sheet
    // and the owner hears that the workbook went away, once.
    ASSERT_EQ(office.Store(), calcuno::Status::Ok);
    ASSERT_EQ(office.CloseDocument(), calcuno::Status::Ok);
    thread->QueueCell(L"自选股", 3, 2, L"after the close", 0, 0, 0);
    Settle(thread);
    EXPECT_EQ(owner.excelGone, 1);
    EXPECT_FALSE(thread->IsRegistered(L"自选股"));
    EXPECT_FALSE(thread->HasWorkbook());
    thread->VerifySheets();
    Settle(thread);
    EXPECT_EQ(owner.excelGone, 1) << "nothing more to notice";

    // A new preparation opens the saved workbook again, with what was written before the close.
    thread->SetOwner(owner.GetSafeHwnd());
    Settle(thread);
    EXPECT_EQ(owner.ready, (std::vector<int>{1, 1}));
    ASSERT_TRUE(thread->SheetExists(L"自选股"));
    EXPECT_FALSE(thread->SheetExists(L"第二"));
}

// Rounds of scattered changes over a written grid: the office is sent the ranges that cover
// the changed places, the unchanged places among them from what the worker knows. Every cell
// reads back as the last value queued for it: a place changed twice in one round shows the
// later text, one changed back shows its old text, the places between and beside the changes
// keep theirs, and a colour follows its cell.
TEST_F(SyncLiveTest, ScatteredChangesReadBackWithTheirNeighboursIntact)
{
    CSyncExcelThread* thread = StartWorker();
    ASSERT_EQ(owner.ready, std::vector<int>{1});
    ASSERT_TRUE(thread->CreateSheet(L"板块"));
    constexpr int kRows = 12, kColumns = 40;
    std::map<std::pair<int, int>, std::pair<std::wstring, uint32_t>> expected;  // place -> text, rgb
    struct Change {
        int row, column;
        const wchar_t* text;
        DWORD color;  // 0: none
    };
    auto queue = [&](const std::vector<Change>& changes) {
        std::vector<T_SyncCell> cells;
        for (const Change& c : changes) {
            T_SyncCell& cell = cells.emplace_back();
            cell.m_wRow = WORD(c.row);
            cell.m_wColumn = WORD(c.column);
            cell.m_StrText = c.text;
            cell.m_dwColorFlag = c.color ? 1 : 0;
            cell.m_dwColor = c.color;
            auto& place = expected[{c.row, c.column}];
            place.first = c.text;
            if (c.color)  // the office's 0xRRGGBB
                place.second = ((c.color & 0xFF) << 16) | (c.color & 0xFF00) | ((c.color >> 16) & 0xFF);
        }
        thread->QueueCells(L"板块", cells);
        Settle(thread);
    };
    std::vector<std::wstring> texts;
    std::vector<Change> grid;
    texts.reserve(kRows * kColumns);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c) {
            texts.push_back(std::to_wstring(r) + L"." + std::to_wstring(c));
            grid.push_back({r, c, texts.back().c_str(), 0});
        }
    const std::vector<std::vector<Change>> rounds = {
        grid,
        // Both ends of rows far apart, a lone cell in the middle, a place twice (the later wins).
        {{2, 1, L"a", 0}, {2, 40, L"b", 0}, {11, 1, L"c", 225}, {11, 40, L"d", 0}, {6, 20, L"e", 0},
         {6, 20, L"f", 32512}},
        // Changed back to the grid's texts; one neighbour pair in one row.
        {{2, 1, L"2.1", 0}, {6, 20, L"6.20", 32512}, {7, 21, L"g", 0}, {7, 22, L"h", 0}},
        // One cell alone.
        {{12, 39, L"i", 225}},
    };
    calcuno::CalcSession& office = synclive::LiveOffice::Get().Session();
    ASSERT_EQ(office.OpenOrCreate(exporttest::WidePath(book), true), calcuno::Status::Ok) << office.LastError();
    auto check = [&](int row, int column) {
        const auto& value = expected[{row, column}];
        uint32_t rgb = 0;
        ASSERT_EQ(Cell(L"板块", row, column, &rgb), value.first) << "row " << row << " column " << column;
        if (value.second) {
            EXPECT_EQ(rgb, value.second) << "row " << row << " column " << column;
        }
    };
    // After each round its places and their neighbours; after the last every place.
    for (size_t round = 0; round < rounds.size(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        queue(rounds[round]);
        if (round == 0)
            continue;
        std::set<std::pair<int, int>> near;
        for (const Change& c : rounds[round])
            for (int r = std::max(1, c.row - 1); r <= std::min(kRows, c.row + 1); ++r)
                for (int k = std::max(1, c.column - 1); k <= std::min(kColumns, c.column + 1); ++k)
                    near.insert({r, k});
        for (const auto& [r, k] : near)
            check(r, k);
    }
    for (int r = 1; r <= kRows; ++r)
        for (int k = 1; k <= kColumns; ++k)
            check(r, k);
}

// Texts an office would take for formulas, numbers, dates or truth values reach it as the very
// texts the market gave, held as text; the colours of one flush reach every sheet it wrote.
TEST_F(SyncLiveTest, TextsStayTextAndOneFlushColoursEverySheet)
{
    CSyncExcelThread* thread = StartWorker();
    ASSERT_EQ(owner.ready, std::vector<int>{1});
    const std::vector<std::wstring> sheets = {L"甲", L"乙"};
    for (const std::wstring& sheet : sheets)
        ASSERT_TRUE(thread->CreateSheet(sheet.c_str()));
    const std::vector<std::wstring> texts = {L"=1+1", L"'quoted", L"''", L"'", L"0001", L"-0.12", L"+3",
                                             L"12.5%", L"1e5", L"TRUE", L"2024-06-03", L" 5", L"停牌",
                                             L"\U0001F600"};
    constexpr DWORD kRed = 225, kGreen = 32512;  // red + 256 x green + 65536 x blue
    auto queue = [&](const std::wstring& sheet, int shift) {
        std::vector<T_SyncCell> cells;
        for (size_t i = 0; i < texts.size(); ++i) {
            T_SyncCell& cell = cells.emplace_back();
            cell.m_wRow = WORD(2 + i);
            cell.m_wColumn = WORD(3);
            cell.m_StrText = texts[i].c_str();
            cell.m_dwColorFlag = 1;
            cell.m_dwColor = (i + size_t(shift)) % 2 ? kGreen : kRed;
        }
        thread->QueueCells(sheet.c_str(), cells);
    };
    // A first write, then both sheets' cells wait out the write interval and go in one flush.
    queue(sheets[0], 0);
    Settle(thread);
    CSyncExcelThread::SetFlushInterval(1500);
    queue(sheets[0], 1);
    queue(sheets[1], 0);
    for (int i = 0; i < 200 && thread->PendingCount(); ++i)
        Sleep(50);
    Settle(thread);
    EXPECT_EQ(thread->PendingCount(), 0u);
    calcuno::CalcSession& office = synclive::LiveOffice::Get().Session();
    ASSERT_EQ(office.OpenOrCreate(exporttest::WidePath(book), true), calcuno::Status::Ok) << office.LastError();
    for (size_t s = 0; s < sheets.size(); ++s)
        for (size_t i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE("sheet " + std::to_string(s) + " row " + std::to_string(2 + i));
            std::wstring text;
            uint32_t rgb = 0;
            bool isText = false;
            ASSERT_EQ(office.ReadCell(sheets[s], int(2 + i), 3, text, rgb, &isText), calcuno::Status::Ok);
            EXPECT_EQ(text, texts[i]);
            EXPECT_TRUE(isText);
            EXPECT_EQ(rgb, (i + (s == 0 ? 1 : 0)) % 2 ? 0x007F00u : 0xE10000u);
        }
}

// Inside a batch the sheet lookups answer from the names the batch began with, a sheet added
// inside counts, and what the user does meanwhile is still seen: a sheet removed is not found,
// a document closed is gone.
TEST_F(SyncLiveTest, ABatchAnswersFromItsNamesAndStillSeesTheUsersChanges)
{
    using calcuno::Status;
    calcuno::CalcSession& user = synclive::LiveOffice::Get().Session();
    calcuno::CalcSession writer;
    ASSERT_EQ(writer.Connect(synclive::LiveOffice::Get().Connect(), false, true, 20000), Status::Ok)
        << writer.LastError();
    const std::wstring path = exporttest::WidePath(book);
    ASSERT_EQ(writer.OpenOrCreate(path, true), Status::Ok) << writer.LastError();
    bool created = false;
    ASSERT_EQ(writer.FindSheet(L"甲", true, created), Status::Ok);
    ASSERT_EQ(writer.FindSheet(L"丙", true, created), Status::Ok);
    const wchar_t* text = L"9.99";
    const std::vector<calcuno::CalcSession::CellWrite> cells = {{2, 2, text, 4, true, true, 0xE10000}};

    ASSERT_EQ(writer.BeginBatch(), Status::Ok);
    EXPECT_TRUE(writer.InBatch());
    EXPECT_EQ(writer.FindSheet(L"甲", false, created), Status::Ok);
    EXPECT_EQ(writer.FindSheet(L"乙", false, created), Status::NotFound);
    EXPECT_EQ(writer.FindSheet(L"乙", true, created), Status::Ok);
    EXPECT_TRUE(created);
    EXPECT_EQ(writer.FindSheet(L"乙", false, created), Status::Ok);
    EXPECT_EQ(writer.DeleteSheet(L"丙"), Status::Ok);
    EXPECT_EQ(writer.FindSheet(L"丙", false, created), Status::NotFound);
    // The user removes a sheet the batch began with.
    ASSERT_EQ(user.OpenOrCreate(path, true), Status::Ok) << user.LastError();
    ASSERT_EQ(user.DeleteSheet(L"甲"), Status::Ok);
    EXPECT_EQ(writer.WriteCells(L"甲", cells, nullptr), Status::NotFound);
    EXPECT_EQ(writer.WriteCells(L"乙", cells, nullptr), Status::Ok);
    EXPECT_EQ(writer.EndBatch(), Status::Ok);
    EXPECT_FALSE(writer.InBatch());
    std::wstring read;
    uint32_t rgb = 0;
    ASSERT_EQ(user.ReadCell(L"乙", 2, 2, read, rgb), Status::Ok);
    EXPECT_EQ(read, L"9.99");
    EXPECT_EQ(rgb, 0xE10000u);
    EXPECT_EQ(writer.FindSheet(L"甲", false, created), Status::NotFound) << "outside a batch the office is asked";

    // The user closes the document while a batch is open.
    ASSERT_EQ(writer.BeginBatch(), Status::Ok);
    ASSERT_EQ(user.CloseDocument(), Status::Ok);
    EXPECT_EQ(writer.WriteCells(L"乙", cells, nullptr), Status::Gone);
    writer.EndBatch();
}

// A session that starts an office where one runs already on the same profile reaches that one
// (the new office hands its arguments over and ends): it did not start the office it talks to,
// and leaving must not end it, also when it leaves at once.
TEST_F(SyncLiveTest, ASessionLeavesAnOfficeItReachedThroughAnotherRunning)
{
    using calcuno::Status;
    calcuno::CalcSession& running = synclive::LiveOffice::Get().Session();
    for (const bool waitFirst : {false, true}) {
        SCOPED_TRACE(waitFirst ? "leaving later" : "leaving at once");
        calcuno::CalcSession second;
        const std::string connect =
            synclive::LiveOffice::Get().Connect() + (waitFirst ? "-later" : "-atonce");
        ASSERT_EQ(second.Connect(connect, true, true, 60000, synclive::LiveOffice::Get().ProfileUrl()), Status::Ok)
            << second.LastError();
        if (waitFirst)
            Sleep(3000);
        second.Disconnect();
        int count = 0;
        ASSERT_EQ(running.OpenOrCreate(exporttest::WidePath(book), true), Status::Ok) << running.LastError();
        EXPECT_EQ(running.SheetCount(count), Status::Ok) << "the office the other session reached still works";
        EXPECT_GE(count, 1);
    }
}

} // namespace
