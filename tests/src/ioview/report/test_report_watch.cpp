// The quote list's watch-list grid (SHOWCUSTOMGRID): under the list it shows the user's watch
// list with the list's columns and live values, its choice is the list's selection, its rows
// are asked for with the list's, it steps a row at a time past its ends, and it comes from the
// saved layout; pictures of the list with it in both skins.
#include "ioview/report/IoViewReport.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/UserBlockManager.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "picture_checks.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <vector>

namespace pt = platform::test;

namespace {

constexpr int kMarket = 1;
constexpr int kWidth = 900, kHeight = 600;

class ReportWatch : public ReportViewTest<ProbedReport> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(ReportCenterConfig("report_watch"), kWidth, kHeight));
        market = center->GetMerchManager()->FindMarket(kMarket);
        ASSERT_NE(market, nullptr);
        ASSERT_GT(market->m_MerchsPtr.GetSize(), 60);
        StrWatch = CUserBlockManager::Instance()->GetUserOptionsBlockName();
        if (StrWatch.IsEmpty()) {
            // No default block in this home: the first user block serves as the watch list.
            made = std::make_unique<ScopedUserBlock>(L"自选股");
            StrWatch = CUserBlockManager::Instance()->GetUserOptionsBlockName();
        }
        ASSERT_FALSE(StrWatch.IsEmpty());
        T_BlockDesc desc;
        desc.m_eType = T_BlockDesc::EBTMarket;
        desc.m_iId = kMarket;
        report.OpenBlock(desc, 0);
    }
    void TearDown() override
    {
        watch.reset();
        made.reset();
        ReportViewTest<ProbedReport>::TearDown();
    }

    // The watch list holds the market's merchandise at these positions, in this order.
    void Watch(std::vector<int> positions)
    {
        watch.reset();
        watch = std::make_unique<ScopedUserBlock>(StrWatch);
        CArray<CMerch*, CMerch*> a;
        for (int i : positions)
            a.Add(At(i));
        watch->Set(a);
        report.OnUserBlockUpdate(1);
    }
    std::vector<CMerch*> WatchRows() const
    {
        std::vector<CMerch*> out;
        for (int row = 1; row < report.GetWatchGrid()->GetRowCount(); ++row)
            out.push_back(report.GetWatchRowMerch(row));
        return out;
    }
    CMerch* At(int i) const { return market->m_MerchsPtr[i]; }
    CRect WindowRect(CWnd* w) const
    {
        CRect rc;
        w->GetWindowRect(&rc);
        report.ScreenToClient(&rc);
        return rc;
    }

    CMarket* market = nullptr;
    CString StrWatch;
    std::unique_ptr<ScopedUserBlock> made, watch;
};

} // namespace

TEST_F(ReportWatch, TheSecondGridShowsTheWatchListUnderTheList)
{
    Watch({5, 2, 9});
    EXPECT_FALSE(report.GetWatchGrid()->IsWindowVisible()) << "off unless SHOWCUSTOMGRID is set";
    const CRect rcFull = WindowRect(report.GetGrid());

    report.SetShowCustomGrid(true);
    pt::Pump();
    CGridCtrlSys* grid2 = report.GetWatchGrid();
    ASSERT_TRUE(grid2->IsWindowVisible());
    const CRect rcMain = WindowRect(report.GetGrid()), rcWatch = WindowRect(grid2);
    const CRect rcCaption = report.GetWatchCaptionRect();
    EXPECT_LT(rcMain.bottom, rcFull.bottom);
    EXPECT_EQ(rcCaption.top, rcMain.bottom);
    EXPECT_EQ(rcCaption.Height(), int(CIoViewReport::kWatchCaptionHeight));
    EXPECT_EQ(rcWatch.top, rcCaption.bottom);
    EXPECT_EQ(rcWatch.bottom, rcFull.bottom);
    EXPECT_LT(report.GetPageSize() * CIoViewReport::kRowHeight, rcMain.Height()) << "the list's page follows its height";

    // The watch list in its order, with the list's columns and values.
    EXPECT_EQ(WatchRows(), (std::vector<CMerch*>{At(5), At(2), At(9)}));
    ASSERT_EQ(grid2->GetColumnCount(), report.GetGrid()->GetColumnCount());
    for (int col = 0; col < grid2->GetColumnCount(); ++col)
        EXPECT_EQ(grid2->GetItemText(0, col), report.GetGrid()->GetItemText(0, col)) << col;
    EXPECT_EQ(grid2->GetItemText(1, 1), At(5)->GetCode());
    EXPECT_EQ(grid2->GetItemText(3, 0), CString(L"3")) << "rows numbered in the watch list";
    EXPECT_FALSE(report.GetWatchEditButton()->IsEnable()) << "its editor is not there yet";

    // The watch list follows its block; hidden again, the list takes the whole height.
    Watch({7});
    EXPECT_EQ(WatchRows(), std::vector<CMerch*>{At(7)});
    report.SetShowCustomGrid(false);
    pt::Pump();
    EXPECT_FALSE(grid2->IsWindowVisible());
    EXPECT_EQ(WindowRect(report.GetGrid()), rcFull);
}

TEST_F(ReportWatch, ItsRowsAreLiveAndAskedForWithTheLists)
{
    Watch({40, 41});
    report.SetShowCustomGrid(true);
    pt::Pump();
    report.UpdateVisibleAttendMerchs();
    bool attended40 = false, attended41 = false;
    for (INT_PTR i = 0; i < report.m_aSmartAttendMerchs.GetSize(); ++i) {
        attended40 |= report.m_aSmartAttendMerchs[i].m_pMerch == At(40);
        attended41 |= report.m_aSmartAttendMerchs[i].m_pMerch == At(41);
    }
    EXPECT_TRUE(attended40 && attended41) << "the watch list's rows are asked for";
    // A price reaches its cell.
    CRealtimePrice* price = At(41)->GetOrCreateRealtimePrice();
    price->m_fPricePrevClose = 10.f;
    price->m_fPriceNew = 12.34f;
    report.OnVDataRealtimePriceUpdate(At(41));
    bool shown = false;
    for (int col = 0; col < report.GetWatchGrid()->GetColumnCount(); ++col)
        shown |= report.GetWatchGrid()->GetItemText(2, col).Find(L"12.34") >= 0;
    EXPECT_TRUE(shown);
}

TEST_F(ReportWatch, AChoiceInTheWatchListIsTheListsSelection)
{
    Watch({3, 4, 6});
    report.SetShowCustomGrid(true);
    pt::Pump();
    report.GetGrid()->SetSelectedSingleRow(1);
    ASSERT_EQ(report.GetSelectedMerch(), report.GetRowMerch(1));
    // A click on the watch list's second row.
    CGridCtrlSys* grid2 = report.GetWatchGrid();
    CRect rcCell;
    ASSERT_TRUE(grid2->GetCellRect(2, 2, &rcCell));
    pt::Click(grid2->GetSafeHwnd(), rcCell.CenterPoint().x, rcCell.CenterPoint().y);
    pt::Pump();
    EXPECT_TRUE(report.IsSelectionInWatchGrid());
    EXPECT_EQ(report.GetSelectedMerch(), At(4));
    CMerch* next = nullptr;
    ASSERT_TRUE(report.GetNextMerchInList(At(4), next));
    EXPECT_EQ(next, At(6));
    ASSERT_TRUE(report.GetNextMerchInList(At(6), next));
    EXPECT_EQ(next, At(3)) << "from the last back to the first";
    CArray<CMerch*, CMerch*> chosen;
    report.GetMerchXmls(chosen);
    ASSERT_EQ(chosen.GetSize(), 1);
    EXPECT_EQ(chosen[0], At(4));
    EXPECT_FALSE(report.IsSelectionInWatchGrid()) << "taken once";
    EXPECT_EQ(report.GetSelectedMerch(), report.GetRowMerch(1));
}

TEST_F(ReportWatch, ALongWatchListStepsARowPastItsEnds)
{
    std::vector<int> positions;
    for (int i = 0; i < 40; ++i)
        positions.push_back(i);
    Watch(positions);
    report.SetShowCustomGrid(true);
    pt::Pump();
    CGridCtrlSys* grid2 = report.GetWatchGrid();
    const int rows = grid2->GetRowCount() - 1;
    ASSERT_EQ(rows, report.GetWatchPageSize());
    ASSERT_LT(rows, 40);
    // Down from its last row: one row further.
    grid2->SetSelectedSingleRow(rows);
    grid2->SetFocus();
    pt::Pump();
    pt::KeyPress(VK_DOWN);
    pt::Pump();
    EXPECT_EQ(report.GetWatchFirst(), 1);
    EXPECT_EQ(report.GetWatchRowMerch(rows), At(rows));
    pt::KeyPress(VK_DOWN);
    pt::Pump();
    EXPECT_EQ(report.GetWatchFirst(), 2);
    // Up from its first row: back.
    grid2->SetSelectedSingleRow(1);
    pt::KeyPress(VK_UP);
    pt::Pump();
    EXPECT_EQ(report.GetWatchFirst(), 1);
    EXPECT_EQ(report.GetWatchRowMerch(1), At(1));
}

TEST_F(ReportWatch, TheSavedLayoutShowsItAndPicturesInBothSkins)
{
    Watch({1, 2, 3, 4});
    TiXmlDocument doc;
    doc.Parse("<IoView IoViewType=\"IoViewReport\" SHOWCUSTOMGRID=\"1\"/>", nullptr, TIXML_ENCODING_UTF8);
    ASSERT_TRUE(report.FromXml(doc.RootElement()));
    pt::Pump();
    EXPECT_TRUE(report.GetWatchGrid()->IsWindowVisible());
    EXPECT_EQ(WatchRows().size(), 4u);
    EXPECT_NE(U8(report.ToXml()).find("SHOWCUSTOMGRID=\"1\""), std::string::npos);
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        report.SkinNotifyUpdate(ESFUColor);
        report.SkinNotifyUpdate(ESFUSkin);
        report.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(parent.GetSafeHwnd(),
                                    pt::OutputPath(skin ? "report_watch_white.png" : "report_watch_black.png")));
        EXPECT_TRUE(picture::GridTextsDrawn(*report.GetWatchGrid())) << "the watched rows";
        EXPECT_TRUE(picture::GridTextsDrawn(*report.GetGrid())) << "the list";
    }
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
}
