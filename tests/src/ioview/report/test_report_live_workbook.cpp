// The two report views refresh a live workbook open for their grid once they have filled every
// cell: the quote list under its tab's block name, the main warrants list under its title.
#include "ioview/hk/IoViewMainWarrantsReport.h"
#include "ioview/report/IoViewReport.h"

#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/stub_center.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/GridCtrlSys.h"
#include "export/GridWorkbook.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace pt = platform::test;

namespace {

// The tests install this as the document's centre manager. Its user name is the same literal
// LiveReportFolder passes to the path factory, so the workbook is looked for in that user's
// folder; change both together.
class CLiveReportUser : public apptest::StubCenter {
public:
    CString GetUserName() const override { return L"报表用户"; }
};

std::filesystem::path LiveReportFolder()
{
    return std::filesystem::path(U8(CPathFactory::GetPrivateExcelPath(L"报表用户")));
}

// Reads the file afresh from disk, so a test sees what was written and not what the grid holds. A
// failed open is reported with the file name, but the book is still returned and the caller
// carries on with it.
excel::_Workbook LiveReportRead(const std::filesystem::path& file)
{
    excel::_Workbook book;
    EXPECT_EQ(book.Open(CString(CA2W(file.string().c_str(), CP_UTF8))), excel::EWE_None) << file;
    return book;
}

// Pumps for a little over the views' 500 ms timer.
void LiveReportWaitTimer(CAbsCenterManager* center)
{
    // Eight rounds of 100 ms sleep at least 800 ms, which clears the 500 ms timer. The worker is
    // waited for first so that what it has queued is delivered by the pump of the same round.
    for (int i = 0; i < 8; ++i) {
        center->WaitWorkerIdle(60000);
        ::Sleep(100);
        pt::Pump();
    }
}

class LiveReportWorkbook : public ReportViewTest<CIoViewReport> {
protected:
    void SetUp() override
    {
        app.m_pDocument = new CPlexarDoc;
        app.m_pDocument->m_pAbsCenterManager = &user;
        // A workbook left by an earlier run would satisfy the exists checks. The error code keeps
        // a folder that is not there from throwing.
        std::error_code ec;
        std::filesystem::remove_all(LiveReportFolder(), ec);
        const int height = CIoViewReport::kHeaderHeight + 10 * CIoViewReport::kRowHeight + CIoViewReport::kScrollBarSize;
        ASSERT_NO_FATAL_FAILURE(Start(ReportCenterConfig("live-workbook"), 800, height));
    }
    void TearDown() override
    {
        // The workbook was opened on the report's grid, so it is closed while the view still
        // exists, before the base class takes it down.
        CloseGridWorkbook(L"上海A股");
        ReportViewTest<CIoViewReport>::TearDown();
        // The user object is a member of the fixture and not the document's, so it is detached
        // before the document is deleted.
        app.m_pDocument->m_pAbsCenterManager = nullptr;
        delete app.m_pDocument;
        app.m_pDocument = nullptr;
    }
    CPlexarApp app;
    CLiveReportUser user;
};

}  // namespace

TEST_F(LiveReportWorkbook, TheQuoteListRefreshesTheWorkbookOfItsTab)
{
    CMarket* market = center->GetMerchManager()->FindMarket(1);
    ASSERT_NE(market, nullptr);
    T_BlockDesc desc;
    desc.m_eType = T_BlockDesc::EBTMarket;
    desc.m_iId = 1;
    desc.m_pMarket = market;
    desc.m_StrBlockName = L"上海A股";
    report.OpenBlock(desc, 0);
    LiveReportWaitTimer(center);  // a refresh with no workbook open writes nothing
    const std::filesystem::path file = LiveReportFolder() / "上海A股.xlsx";
    EXPECT_FALSE(std::filesystem::exists(file));

    // Another market shown, the workbook opened, then the first market again: every cell is
    // filled anew and the workbook follows.
    CMarket* other = center->GetMerchManager()->FindMarket(1001);
    ASSERT_NE(other, nullptr);
    T_BlockDesc otherDesc = desc;
    otherDesc.m_iId = 1001;
    otherDesc.m_pMarket = other;
    otherDesc.m_StrBlockName = L"深圳A股";
    report.OpenBlock(otherDesc, 0);
    LiveReportWaitTimer(center);
    OpenGridWorkbook(report.GetGrid(), L"上海A股");
    ASSERT_TRUE(std::filesystem::exists(file));
    // Sheet rows and columns count from 1 and row 1 holds the headers, so (2, 1) is the first data
    // cell. It stays empty until the grid is filled again.
    EXPECT_EQ(LiveReportRead(file).GetItem(1)->GetText(2, 1), CString()) << "the headers only, at first";
    // Returning to the first market fills the grid under the block name the workbook was opened
    // with.
    report.OpenBlock(desc, 0);
    LiveReportWaitTimer(center);
    ASSERT_NE(FindGridWorkbook(L"上海A股"), nullptr);
    EXPECT_EQ(FindGridWorkbook(L"上海A股")->iFirstRow, 1);
    excel::_Workbook book = LiveReportRead(file);
    const excel::_Worksheet& sheet = *book.GetItem(1);
    CGridCtrlSys& grid = *report.GetGrid();
    // Grid cells count from 0 and sheet cells from 1: grid cell (1, 0) is compared with sheet cell
    // (2, 1).
    for (int c = 0; c < std::min(grid.GetColumnCount(), 4); ++c) {
        EXPECT_EQ(sheet.GetText(1, c + 1), grid.GetShownItemText(0, c)) << c;
        CString shown = grid.GetShownItemText(1, c);
        // The sheet holds figures without the leading plus the grid shows, so a shown +1.20 is
        // expected as 1.20.
        shown.TrimLeft(L'+');
        EXPECT_EQ(sheet.GetText(2, c + 1), shown) << c;
    }
}

namespace {

class LiveWarrantsWorkbook : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.m_pDocument = new CPlexarDoc;
        app.m_pDocument->m_pAbsCenterManager = &user;
        std::error_code ec;
        std::filesystem::remove_all(LiveReportFolder(), ec);
        // The rest of the set-up depends on this centre, and TearDown runs even when an assertion
        // here fails, which is why it checks the pointer before releasing it.
        center = CreateCenterManager(ReportCenterConfig("live-warrants"));
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(center->WaitWorkerIdle(60000));
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 520, nullptr, nullptr));
        view.SetCenterManager(center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 520), &parent, 1));
    }
    void TearDown() override
    {
        CloseGridWorkbook(L"认股证主商品");
        view.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
        // The view lets go of the centre before the fixture gives up its own reference.
        view.SetCenterManager(nullptr);
        if (center)
            center->Release();
        app.m_pDocument->m_pAbsCenterManager = nullptr;
        delete app.m_pDocument;
        app.m_pDocument = nullptr;
    }
    CPlexarApp app;
    CLiveReportUser user;
    CAbsCenterManager* center = nullptr;
    CWnd parent;
    CIoViewMainWarrantsReport view;
};

}  // namespace

TEST_F(LiveWarrantsWorkbook, TheMainWarrantsListRefreshesTheWorkbookOfItsTitle)
{
    // The page must report a total and the grid must have a row below its header; either one alone
    // could be true before the rows are in place.
    const auto loaded = [&] { return view.GetPage().iTotal > 0 && view.GetGrid().GetRowCount() > 1; };
    // At most fifty rounds, so a list that stays empty ends in the assertion below and not in an
    // endless loop.
    for (int i = 0; i < 50 && !loaded(); ++i) {
        center->WaitWorkerIdle(60000);
        pt::Pump();
    }
    ASSERT_TRUE(loaded()) << "the embedded market has main merchandise with warrants";
    OpenGridWorkbook(&view.GetGrid(), L"认股证主商品");
    const std::filesystem::path file = LiveReportFolder() / "认股证主商品.xlsx";
    ASSERT_TRUE(std::filesystem::exists(file));
    // The rows were already loaded when the workbook was opened, so the page is requested again to
    // have the cells filled with the workbook open.
    view.RequestPage(true);
    LiveReportWaitTimer(center);
    excel::_Workbook book = LiveReportRead(file);
    const excel::_Worksheet& sheet = *book.GetItem(1);
    EXPECT_EQ(sheet.GetName(), CString(L"认股证主商品"));
    CGridCtrlSys& grid = view.GetGrid();
    for (int c = 0; c < std::min(grid.GetColumnCount(), 3); ++c) {
        CString shown = grid.GetShownItemText(1, c);
        shown.TrimLeft(L'+');
        EXPECT_EQ(sheet.GetText(2, c + 1), shown) << c;
    }
    // The comparison above would also pass if grid and sheet were both empty; this rules that out.
    // Sheet column 2 is grid column 1.
    EXPECT_FALSE(sheet.GetText(2, 2).IsEmpty()) << "the first row's code";
}
