// The synchronisation worker against a real headless LibreOffice Calc: the workbook is created
// in the office, cells written through the worker read back with their colours, a sheet the
// user deletes and a document the user closes reach the owner window as notices. Skipped only
// where LibreOffice is not installed.
#include "export/SyncExcelThread.h"
#include "export/export_test_support.h"
#include "export/sync_live_office.h"

#include "platform_test.h"

#include <gtest/gtest.h>

#include <filesystem>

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

TEST_F(SyncLiveTest, CellsReachTheOfficeAndTheUsersDeletionsAreNoticed)
{
    CSyncExcelThread* thread = CSyncExcelThread::GetSyncThread();
    thread->SetWorkbookPath(exporttest::WidePath(book).c_str());
    thread->SetOwner(owner.GetSafeHwnd());
    Settle(thread);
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
    ASSERT_EQ(office.OpenOrCreate(exporttest::WidePath(book), true), calcuno::Status::Ok);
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

} // namespace
