// The synchronisation worker over a fake workbook: what reaches the workbook from the pending
// and written maps (the later cell of a place wins, unchanged cells are skipped unless forced,
// a cleared area is written again, a dropped or unregistered sheet gets nothing), the busy
// office, the deleted sheet and the closed workbook as the owner window learns of them.
#include "export/SyncExcelThread.h"
#include "export/Workbook.h"

#include "platform_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sys/stat.h>
#include <vector>

namespace pt = platform::test;

namespace {

struct SyncFakeWrite {
    std::wstring sheet;
    int row, column;
    std::wstring text;
    bool color;
    DWORD colorValue;
    bool cleared;
    bool operator==(const SyncFakeWrite&) const = default;
};

// What the fake workbook holds and did; shared with the test, locked (the worker writes it).
struct SyncFakeState {
    std::mutex lock;
    std::set<std::wstring> sheets;
    std::vector<SyncFakeWrite> writes;
    std::vector<std::wstring> clears;
    HRESULT findFailure = S_OK;   // answered by every sheet lookup while set
    HRESULT writeFailure = S_OK;  // answered by every cell write while set
    bool visible = true;
    bool open = false;
    int closes = 0;
    // What the driver was asked, in order: "begin", "find <sheet>", "write <sheet>", "end".
    std::vector<std::wstring> calls;
    HRESULT beginFailure = S_OK;  // answered by the start of a flush's writes while set

    std::vector<SyncFakeWrite> TakeWrites()
    {
        std::lock_guard<std::mutex> g(lock);
        return std::exchange(writes, {});
    }
};

class SyncFakeDriver : public CSyncWorkbookDriver {
public:
    explicit SyncFakeDriver(std::shared_ptr<SyncFakeState> s) : m_s(std::move(s)) {}
    bool IsLive() const override { return true; }
    HRESULT StartApplication() override
    {
        m_bApp = true;
        return S_OK;
    }
    bool HasApplication() const override { return m_bApp; }
    HRESULT OpenWorkbook(const CString&, CString&) override
    {
        std::lock_guard<std::mutex> g(m_s->lock);
        m_s->open = true;
        return S_OK;
    }
    bool HasWorkbook() const override
    {
        std::lock_guard<std::mutex> g(m_s->lock);
        return m_s->open;
    }
    HRESULT SheetCount(int& n) override
    {
        std::lock_guard<std::mutex> g(m_s->lock);
        n = int(m_s->sheets.size());
        return m_s->findFailure;
    }
    HRESULT FindSheet(const CString& name, bool add, bool& found, bool& created) override
    {
        std::lock_guard<std::mutex> g(m_s->lock);
        found = created = false;
        if (FAILED(m_s->findFailure))
            return m_s->findFailure;
        m_s->calls.push_back(L"find " + std::wstring(name.GetString()));
        found = m_s->sheets.count(name.GetString()) != 0;
        if (!found && add) {
            m_s->sheets.insert(name.GetString());
            found = created = true;
        }
        return S_OK;
    }
    HRESULT ActivateSheet(const CString&) override { return S_OK; }
    HRESULT WriteCell(const CString& sheet, int row, int column, const CString& text, bool clear, bool color,
                      DWORD value) override
    {
        std::lock_guard<std::mutex> g(m_s->lock);
        if (FAILED(m_s->writeFailure))
            return m_s->writeFailure;
        if (m_s->calls.empty() || m_s->calls.back() != L"write " + std::wstring(sheet.GetString()))
            m_s->calls.push_back(L"write " + std::wstring(sheet.GetString()));
        m_s->writes.push_back({sheet.GetString(), row, column, text.GetString(), color, color ? value : 0, clear});
        return S_OK;
    }
    HRESULT BeginWrites() override
    {
        std::lock_guard<std::mutex> g(m_s->lock);
        m_s->calls.push_back(L"begin");
        return m_s->beginFailure;
    }
    HRESULT EndWrites() override
    {
        std::lock_guard<std::mutex> g(m_s->lock);
        m_s->calls.push_back(L"end");
        return S_OK;
    }
    HRESULT ClearRange(const CString& sheet, int rows, int columns) override
    {
        std::lock_guard<std::mutex> g(m_s->lock);
        CString s;
        s.Format(L"%s:%dx%d", sheet.GetString(), rows, columns);
        m_s->clears.push_back(s.GetString());
        return S_OK;
    }
    HRESULT IsVisible(bool& v) override
    {
        std::lock_guard<std::mutex> g(m_s->lock);
        v = m_s->visible;
        return S_OK;
    }
    HRESULT Show() override { return S_OK; }
    void CloseWorkbook() override
    {
        std::lock_guard<std::mutex> g(m_s->lock);
        if (m_s->open)
            ++m_s->closes;
        m_s->open = false;
        m_bApp = false;
    }

private:
    std::shared_ptr<SyncFakeState> m_s;
    bool m_bApp = false;
};

// The owner window: collects the worker's notices.
class SyncOwnerWnd : public CWnd {
public:
    std::vector<std::wstring> sheetsGone;
    int excelGone = 0;
    std::vector<int> ready;
    std::vector<std::wstring> notices;
    std::vector<std::wstring> texts;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case UM_SYNC_SHEETGONE: {
            std::unique_ptr<CString> p(reinterpret_cast<CString*>(wParam));
            sheetsGone.push_back(p->GetString());
            return 1;
        }
        case UM_SYNC_EXCELGONE:
            ++excelGone;
            return 1;
        case UM_SYNC_READY:
            ready.push_back(int(wParam));
            return 1;
        case UM_SYNC_NOTICE: {
            std::unique_ptr<T_SyncNotice> p(reinterpret_cast<T_SyncNotice*>(wParam));
            notices.push_back(p->m_StrCaption.GetString());
            texts.push_back(p->m_StrText.GetString());
            return 1;
        }
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

class SyncThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        state = std::make_shared<SyncFakeState>();
        auto s = state;
        CSyncExcelThread::SetDriverFactory([s] { return std::make_unique<SyncFakeDriver>(s); });
        CSyncExcelThread::SetFlushInterval(0);
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        thread = CSyncExcelThread::GetSyncThread();
        ASSERT_NE(thread, nullptr);
        thread->SetWorkbookPath(L"/nowhere/book.xlsx");
        thread->SetOwner(owner.GetSafeHwnd());
        Settle();
        ASSERT_EQ(owner.ready, std::vector<int>{1});
    }
    void TearDown() override
    {
        CSyncExcelThread::StopSyncThread();
        CSyncExcelThread::SetDriverFactory(nullptr);
        CSyncExcelThread::SetFlushInterval(1000);
        owner.DestroyWindow();
    }
    // Lets the worker handle everything posted, then the owner its notices.
    void Settle()
    {
        ASSERT_TRUE(thread->WaitIdle());
        pt::Pump();
    }
    void Queue(const wchar_t* sheet, WORD row, WORD col, const wchar_t* text, DWORD colorFlag = 0, DWORD color = 0,
               DWORD force = 0)
    {
        thread->QueueCell(sheet, row, col, text, colorFlag, color, force);
    }

    std::shared_ptr<SyncFakeState> state;
    SyncOwnerWnd owner;
    CSyncExcelThread* thread = nullptr;
};

TEST(SyncCellAddress, LettersInBijectiveBase26)
{
    struct Case {
        int row, column;
        const wchar_t* address;
    } cases[] = {{1, 1, L"A1"}, {2, 26, L"Z2"}, {7, 27, L"AA7"}, {3, 52, L"AZ3"}, {1, 53, L"BA1"},
                 {9, 256, L"IV9"}, {0, 3, L""}, {4, 0, L""}};
    for (const Case& c : cases)
        EXPECT_EQ(CSyncExcelThread::CellAddress(c.row, c.column), c.address) << c.row << "," << c.column;
}

TEST(SyncCellEquality, ForceNeverCountsColourOnlyWhenFlagged)
{
    T_SyncCell a;
    a.m_StrSheet = L"s";
    a.m_wRow = 2;
    a.m_wColumn = 3;
    a.m_StrText = L"1.00";
    T_SyncCell b = a;
    b.m_dwForce = 1;
    b.m_dwColor = 255;  // no flag: the colour is not compared
    EXPECT_TRUE(a == b);
    b.m_dwColorFlag = 1;
    EXPECT_FALSE(a == b) << "the flag differs";
    a.m_dwColorFlag = 1;
    a.m_dwColor = 225;
    EXPECT_FALSE(a == b) << "both flagged, colours differ";
    b.m_StrSheet = L"S";
    b.m_dwColor = 225;
    EXPECT_FALSE(a == b) << "sheet names compare case-sensitively";
    EXPECT_EQ(a.Key(), 2u * 65536u + 3u);
}

TEST_F(SyncThreadTest, LaterCellOfAPlaceWinsAndUnchangedCellsAreSkippedUnlessForced)
{
    ASSERT_TRUE(thread->CreateSheet(L"自选股"));
    // Held back until both are queued: only the later text of the place reaches the workbook.
    {
        std::lock_guard<std::mutex> g(state->lock);
        state->findFailure = kSyncCallRejected;
    }
    Queue(L"自选股", 2, 3, L"10.00", 1, 225);
    Queue(L"自选股", 2, 3, L"10.50", 1, 32512);
    Settle();
    EXPECT_TRUE(state->TakeWrites().empty()) << "the busy office got nothing";
    EXPECT_EQ(thread->PendingCount(), 1u) << "the cells wait";
    {
        std::lock_guard<std::mutex> g(state->lock);
        state->findFailure = S_OK;
    }
    Sleep(260);  // past the busy pause; the worker's beat comes back for the cells
    Settle();
    Sleep(300);
    Settle();
    EXPECT_EQ(state->TakeWrites(), (std::vector<SyncFakeWrite>{{L"自选股", 2, 3, L"10.50", true, 32512, true}}));

    struct Step {
        const wchar_t* text;
        DWORD colorFlag, color, force;
        bool written;
    } steps[] = {
        {L"10.50", 1, 32512, 0, false},  // same text and colour
        {L"10.50", 1, 32512, 1, true},   // forced
        {L"10.50", 1, 225, 0, true},     // colour changed
        {L"10.50", 0, 0, 0, true},       // colour flag dropped
        {L"10.60", 0, 0, 0, true},       // text changed
    };
    for (const Step& s : steps) {
        Queue(L"自选股", 2, 3, s.text, s.colorFlag, s.color, s.force);
        Settle();
        std::vector<SyncFakeWrite> w = state->TakeWrites();
        ASSERT_EQ(w.size(), s.written ? 1u : 0u) << s.text << " force " << s.force << " colour " << s.color;
        if (s.written) {
            EXPECT_FALSE(w[0].cleared) << "a known place is not cleared first";
        }
    }
    EXPECT_EQ(thread->GetWrittenCells(L"自选股").at(2u * 65536u + 3u).m_StrText, L"10.60");
}

TEST_F(SyncThreadTest, ClearedAreaIsWrittenAgainAndInvalidCellsNever)
{
    ASSERT_TRUE(thread->CreateSheet(L"A"));
    Queue(L"A", 1, 1, L"代码");
    Queue(L"A", 2, 1, L"600000");
    Queue(L"A", 0, 1, L"row 0");
    Queue(L"A", 1, 0, L"column 0");
    Settle();
    EXPECT_EQ(state->TakeWrites().size(), 2u);
    thread->ClearArea(L"A", 3, 2);
    Settle();
    EXPECT_EQ(state->clears, std::vector<std::wstring>{L"A:3x2"});
    Queue(L"A", 2, 1, L"600000");
    Settle();
    EXPECT_EQ(state->TakeWrites(), (std::vector<SyncFakeWrite>{{L"A", 2, 1, L"600000", false, 0, false}}))
        << "the cleared place counts as changed";
}

TEST_F(SyncThreadTest, UnregisteredAndDroppedSheetsGetNothing)
{
    Queue(L"never", 1, 1, L"x");
    Settle();
    EXPECT_EQ(thread->PendingCount(), 0u) << "a sheet never created takes no cells";
    EXPECT_TRUE(state->TakeWrites().empty());

    ASSERT_TRUE(thread->CreateSheet(L"B"));
    ASSERT_TRUE(thread->CreateSheet(L"C"));
    Queue(L"B", 1, 1, L"b");
    Queue(L"C", 1, 1, L"c");
    Settle();
    state->TakeWrites();
    // The user deletes sheet B: the next flush finds it gone, drops it and tells the owner.
    {
        std::lock_guard<std::mutex> g(state->lock);
        state->sheets.erase(L"B");
    }
    Queue(L"B", 2, 1, L"b2");
    Queue(L"C", 2, 1, L"c2");
    Settle();
    EXPECT_EQ(owner.sheetsGone, std::vector<std::wstring>{L"B"});
    EXPECT_EQ(state->TakeWrites(), (std::vector<SyncFakeWrite>{{L"C", 2, 1, L"c2", false, 0, true}}));
    EXPECT_FALSE(thread->IsRegistered(L"B"));
    Queue(L"B", 3, 1, L"after the drop");
    Settle();
    EXPECT_EQ(thread->PendingCount(), 0u);
    EXPECT_TRUE(state->TakeWrites().empty());
    EXPECT_EQ(owner.excelGone, 0);
}

TEST_F(SyncThreadTest, SheetDeletedBetweenWritesIsFoundByTheVerification)
{
    ASSERT_TRUE(thread->CreateSheet(L"D"));
    ASSERT_TRUE(thread->SheetExists(L"D"));
    EXPECT_FALSE(thread->SheetExists(L"E")) << "looking does not add";
    {
        std::lock_guard<std::mutex> g(state->lock);
        state->sheets.erase(L"D");
    }
    thread->VerifySheets();
    Settle();
    EXPECT_EQ(owner.sheetsGone, std::vector<std::wstring>{L"D"});
    // No sheet is left and the workbook is no longer shown: the office counts as closed.
    {
        std::lock_guard<std::mutex> g(state->lock);
        state->visible = false;
    }
    thread->VerifySheets();
    Settle();
    EXPECT_EQ(owner.excelGone, 1);
    EXPECT_EQ(state->closes, 1) << "the workbook is closed once";
}

TEST_F(SyncThreadTest, ClosedWorkbookEmptiesBothMapsAndTellsTheOwnerOnce)
{
    ASSERT_TRUE(thread->CreateSheet(L"F"));
    ASSERT_TRUE(thread->CreateSheet(L"G"));
    Queue(L"F", 1, 1, L"f");
    Settle();
    {
        std::lock_guard<std::mutex> g(state->lock);
        state->findFailure = kSyncServerGone;
    }
    Queue(L"G", 1, 1, L"g");
    Settle();
    EXPECT_EQ(owner.excelGone, 1);
    EXPECT_TRUE(owner.sheetsGone.empty()) << "the sheets go with the workbook, not one by one";
    EXPECT_FALSE(thread->IsRegistered(L"F"));
    EXPECT_EQ(thread->PendingCount(), 0u);
    EXPECT_FALSE(thread->HasWorkbook());
}

// One flush's lookups and writes of every sheet come between one start and one end (the office
// driver keeps the sheet names for that long); an office gone at the start is gone.
TEST_F(SyncThreadTest, AFlushsSheetsAreWrittenBetweenOneBeginAndOneEnd)
{
    ASSERT_TRUE(thread->CreateSheet(L"J"));
    ASSERT_TRUE(thread->CreateSheet(L"K"));
    Queue(L"J", 1, 1, L"j");
    Settle();
    // Both sheets' cells wait out the write interval and go in one flush.
    CSyncExcelThread::SetFlushInterval(800);
    Queue(L"J", 2, 1, L"j2");
    Queue(L"K", 1, 1, L"k");
    for (int i = 0; i < 100 && thread->PendingCount(); ++i)
        Sleep(50);
    Settle();
    {
        std::lock_guard<std::mutex> g(state->lock);
        const std::vector<std::wstring> flushes(std::find(state->calls.begin(), state->calls.end(), L"begin"),
                                                state->calls.end());
        EXPECT_EQ(flushes, (std::vector<std::wstring>{L"begin", L"find J", L"write J", L"end", L"begin", L"find J",
                                                      L"write J", L"find K", L"write K", L"end"}));
        state->beginFailure = kSyncServerGone;
    }
    Queue(L"K", 2, 1, L"k2");
    for (int i = 0; i < 100 && thread->PendingCount(); ++i)
        Sleep(50);
    Settle();
    EXPECT_EQ(owner.excelGone, 1);
    EXPECT_EQ(thread->PendingCount(), 0u);
}

TEST_F(SyncThreadTest, BusyWriteRequeuesAndKeepsTheWorkbook)
{
    ASSERT_TRUE(thread->CreateSheet(L"H"));
    {
        std::lock_guard<std::mutex> g(state->lock);
        state->writeFailure = kSyncAppBusy;
    }
    Queue(L"H", 5, 2, L"in edit mode");
    Settle();
    EXPECT_EQ(thread->PendingCount(), 1u);
    EXPECT_EQ(state->closes, 0);
    {
        std::lock_guard<std::mutex> g(state->lock);
        state->writeFailure = S_OK;
    }
    Sleep(300);
    Settle();
    EXPECT_EQ(state->TakeWrites().size(), 1u) << "written once the office answers again";
    // Any other failure of a write gives the sheet up.
    {
        std::lock_guard<std::mutex> g(state->lock);
        state->writeFailure = kSyncFailed;
    }
    Queue(L"H", 6, 2, L"refused");
    Settle();
    EXPECT_EQ(owner.sheetsGone, std::vector<std::wstring>{L"H"});
}

TEST_F(SyncThreadTest, NoWorkbookPathAnswersNotReady)
{
    CSyncExcelThread::StopSyncThread();
    thread = CSyncExcelThread::GetSyncThread();
    thread->SetWorkbookPath(L"");
    thread->SetOwner(owner.GetSafeHwnd());
    Settle();
    EXPECT_EQ(owner.ready, (std::vector<int>{1, 0}));
    EXPECT_FALSE(thread->CreateSheet(L"I")) << "no workbook, no sheet";
}

} // namespace

namespace {

// Without LibreOffice the workbook file is the sync's only output: it is created where asked,
// saved whole (replacing the file in one step) when the worker ends, and a workbook that is
// there already keeps its other sheets; one that cannot be read is left untouched.
TEST(SyncWorkbookFile, FallbackWritesTheWorkbookAndKeepsTheUsersSheets)
{
    setenv("VEXA_SYNC_OFFICE", "0", 1);
    CSyncExcelThread::SetDriverFactory(nullptr);
    CSyncExcelThread::SetFlushInterval(0);
    EXPECT_FALSE(CSyncExcelThread::LiveViewAvailable());
    const std::filesystem::path dir = std::filesystem::path(std::getenv("VEXA_TEST_HOME")) / "sync-file";
    std::filesystem::create_directories(dir);
    const std::filesystem::path book = dir / "book.xlsx";
    std::filesystem::remove(book);
    const CString path(CA2W(book.string().c_str(), CP_UTF8));
    {
        excel::_Workbook user;
        user.Add(L"我的表")->SetItem(1, 1, L"留着");
        ASSERT_TRUE(user.SaveAs(path));
    }
    SyncOwnerWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CSyncExcelThread* thread = CSyncExcelThread::GetSyncThread();
    thread->SetWorkbookPath(path);
    thread->SetOwner(owner.GetSafeHwnd());
    ASSERT_TRUE(thread->WaitIdle());
    pt::Pump();
    ASSERT_EQ(owner.ready, std::vector<int>{1});
    EXPECT_FALSE(thread->IsLive()) << "the dialog then says the live view needs LibreOffice";
    ASSERT_TRUE(thread->CreateSheet(L"自选股"));
    thread->QueueCell(L"自选股", 1, 1, L"代码", 0, 0, 1);
    thread->QueueCell(L"自选股", 2, 1, L"600000", 0, 0, 0);
    thread->QueueCell(L"自选股", 2, 2, L"-0.15", 1, 225, 0);
    ASSERT_TRUE(thread->WaitIdle());
    CSyncExcelThread::StopSyncThread();
    {
        excel::_Workbook back;
        ASSERT_EQ(back.Open(path), excel::EWE_None);
        ASSERT_GT(back.Find(L"我的表"), 0) << "the user's sheet stays";
        EXPECT_EQ(back.GetItem(back.Find(L"我的表"))->GetText(1, 1), L"留着");
        ASSERT_GT(back.Find(L"自选股"), 0);
        const excel::_Worksheet* s = back.GetItem(back.Find(L"自选股"));
        EXPECT_EQ(s->GetText(1, 1), L"代码");
        EXPECT_EQ(s->GetText(2, 1), L"600000");
        EXPECT_EQ(s->GetText(2, 2), L"-0.15") << "a text, minus kept";
        ASSERT_NE(s->GetItem(2, 2), nullptr);
        EXPECT_EQ(s->GetItem(2, 2)->dwColor, 225u);
    }
    // A damaged file is not replaced: the preparation fails with the reason and the file stays.
    { std::ofstream(book, std::ios::binary | std::ios::trunc) << "not a workbook"; }
    thread = CSyncExcelThread::GetSyncThread();
    thread->SetWorkbookPath(path);
    thread->SetOwner(owner.GetSafeHwnd());
    ASSERT_TRUE(thread->WaitIdle());
    pt::Pump();
    EXPECT_EQ(owner.ready, (std::vector<int>{1, 0}));
    ASSERT_EQ(owner.notices.size(), 1u);
    EXPECT_EQ(owner.notices[0], L"同步失败");
    // The workbook's name and the reason in the program's words; not the folder.
    EXPECT_EQ(owner.texts[0], L"无法打开同步工作簿“" + book.filename().wstring() + L"”：" +
                                  std::wstring(excel::WorkbookErrorText(excel::EWE_Damaged).GetString()));
    CSyncExcelThread::StopSyncThread();
    std::ifstream in(book, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "not a workbook");
    owner.DestroyWindow();
    CSyncExcelThread::SetFlushInterval(1000);
    unsetenv("VEXA_SYNC_OFFICE");
}

// The workbook file is saved only when what it holds changed: a forced write of the same
// text, or of the same text and colour, leaves the file alone; a change, also one changed
// back within the session, is saved with the last value. The first change is saved at the
// next beat, a later one only after the spacing, and the close saves what is left.
TEST(SyncWorkbookFile, SavedOnlyWhenItsCellsChangedAndWithTheirLastValues)
{
    const std::filesystem::path dir = std::filesystem::path(std::getenv("VEXA_TEST_HOME")) / "sync-file-saves";
    std::filesystem::create_directories(dir);
    const std::filesystem::path book = dir / "book.xlsx";
    std::filesystem::remove(book);
    const CString path(CA2W(book.string().c_str(), CP_UTF8));
    // Every save replaces the file, so a save shows as a new file number.
    const auto fileNumber = [&] {
        struct stat st {};
        return ::stat(book.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    struct Write {
        const wchar_t* text;
        bool clearFirst, color;
        DWORD colorValue;
    };
    struct Session {
        const char* what;
        std::vector<Write> writes;  // all at row 2, column 3
        bool saved;
        const wchar_t* text;  // what the file holds after it
        DWORD colorValue;     // 0: no colour
    };
    const Session sessions[] = {
        {"a new cell", {{L"12.30", true, false, 0}}, true, L"12.30", 0},
        {"the same text forced again", {{L"12.30", false, false, 0}}, false, L"12.30", 0},
        {"the same text cleared first, no colour to lose", {{L"12.30", true, false, 0}}, false, L"12.30", 0},
        {"a colour", {{L"12.30", false, true, 225}}, true, L"12.30", 225},
        {"the same text and colour", {{L"12.30", false, true, 225}}, false, L"12.30", 225},
        {"the same text cleared first loses the colour", {{L"12.30", true, false, 0}}, true, L"12.30", 0},
        {"changed and changed back", {{L"12.40", false, false, 0}, {L"12.30", false, false, 0}}, true, L"12.30", 0},
        {"the later of two texts", {{L"12.50", false, false, 0}, {L"12.60", false, false, 0}}, true, L"12.60", 0},
    };
    for (const Session& session : sessions) {
        SCOPED_TRACE(session.what);
        std::unique_ptr<CSyncWorkbookDriver> driver = CreateFileSyncDriver();
        ASSERT_EQ(driver->StartApplication(), S_OK);
        CString error;
        ASSERT_EQ(driver->OpenWorkbook(path, error), S_OK) << CW2A(error.GetString(), CP_UTF8);
        bool found = false, created = false;
        ASSERT_EQ(driver->FindSheet(L"自选股", true, found, created), S_OK);
        ASSERT_TRUE(found);
        if (created) {  // the first session: the new sheet alone is a change
            driver->CloseWorkbook();
            ASSERT_EQ(driver->OpenWorkbook(path, error), S_OK);
        }
        const ino_t before = fileNumber();
        for (const Write& w : session.writes)
            ASSERT_EQ(driver->WriteCell(L"自选股", 2, 3, w.text, w.clearFirst, w.color, w.colorValue), S_OK);
        driver->CloseWorkbook();
        EXPECT_EQ(fileNumber() != before, session.saved);
        excel::_Workbook back;
        ASSERT_EQ(back.Open(path), excel::EWE_None);
        const excel::_Worksheet* sheet = back.GetItem(back.Find(L"自选股"));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetText(2, 3), session.text);
        const excel::T_Cell* cell = sheet->GetItem(2, 3);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->bColor ? cell->dwColor : 0u, session.colorValue);
    }
    // The beat: the first change is saved at once, the next waits for the spacing, the close
    // saves it.
    std::unique_ptr<CSyncWorkbookDriver> driver = CreateFileSyncDriver();
    CString error;
    ASSERT_EQ(driver->StartApplication(), S_OK);
    ASSERT_EQ(driver->OpenWorkbook(path, error), S_OK);
    bool found = false, created = false;
    ASSERT_EQ(driver->FindSheet(L"自选股", false, found, created), S_OK);
    ino_t before = fileNumber();
    ASSERT_EQ(driver->WriteCell(L"自选股", 2, 3, L"13.00", false, false, 0), S_OK);
    driver->Idle();
    EXPECT_NE(fileNumber(), before) << "the first change is saved at the next beat";
    before = fileNumber();
    ASSERT_EQ(driver->WriteCell(L"自选股", 2, 3, L"13.10", false, false, 0), S_OK);
    driver->Idle();
    EXPECT_EQ(fileNumber(), before) << "a later change waits for the spacing";
    driver->CloseWorkbook();
    EXPECT_NE(fileNumber(), before) << "the close saves it";
    excel::_Workbook back;
    ASSERT_EQ(back.Open(path), excel::EWE_None);
    EXPECT_EQ(back.GetItem(back.Find(L"自选股"))->GetText(2, 3), L"13.10");
}

} // namespace

namespace {

// The worker's cell table against an ordered map over many places of a large sheet: the later
// cell of a place wins, every place is found again after growing and after sorting, and the
// sorted cells come in key order.
TEST(SyncCellTable, PlacesFoundAgainAfterGrowingAndSorting)
{
    CSyncCellTable table;
    std::map<DWORD, std::wstring> expected;
    std::mt19937 random(5);
    for (int i = 0; i < 20000; ++i) {
        const WORD row = WORD(1 + random() % 3000), column = WORD(1 + random() % 40);
        const DWORD key = DWORD(row) * 65536u + column;
        const std::wstring text = std::to_wstring(i);
        T_SyncCell& cell = table.At(key);
        EXPECT_EQ(cell.Key(), key);
        cell.m_StrText = text.c_str();
        expected[key] = text;
    }
    ASSERT_EQ(table.Size(), expected.size());
    EXPECT_EQ(table.Find(0 * 65536u + 1), nullptr);
    EXPECT_EQ(table.Find(3001u * 65536u + 1), nullptr);
    table.SortByKey();
    size_t k = 0;
    for (const auto& [key, text] : expected) {
        ASSERT_EQ(table.Cells()[k++].Key(), key) << "key order";
        const T_SyncCell* cell = table.Find(key);
        ASSERT_NE(cell, nullptr) << key;
        EXPECT_EQ(std::wstring(cell->m_StrText.GetString()), text);
    }
    table.Clear();
    EXPECT_TRUE(table.Empty());
    EXPECT_EQ(table.Find(expected.begin()->first), nullptr);
    // An emptied table takes places again, the farthest place of a sheet among them; the others
    // stay gone.
    const DWORD last = 65535u * 65536u + 65535u, again = std::next(expected.begin())->first;
    table.At(last).m_StrText = L"far";
    table.At(again).m_StrText = L"again";
    EXPECT_EQ(table.Size(), 2u);
    ASSERT_NE(table.Find(last), nullptr);
    EXPECT_EQ(std::wstring(table.Find(last)->m_StrText.GetString()), L"far");
    EXPECT_EQ(std::wstring(table.Find(again)->m_StrText.GetString()), L"again");
    EXPECT_EQ(table.Find(expected.begin()->first), nullptr);
    EXPECT_EQ(table.Find(std::prev(expected.end())->first), nullptr);
}

} // namespace
