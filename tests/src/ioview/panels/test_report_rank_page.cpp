// The ranking view on a page of its own: the context menu it builds there (the page's view
// manager and frame allow one), and when a selection opens the row's merchandise.
#include "ioview/panels/IoViewReportRank.h"

#include "ctrlpack/NewMenu.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/childframe_support.h"
#include "ioview/report/report_test_support.h"
#include "quotemodel/Merch.h"

#include <string>
#include <vector>

namespace {

using RankPage = frametest::FrameFixture;

CIoViewReportRank* FindRankView(CWnd* wnd)
{
    for (HWND h = ::GetWindow(wnd->m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CWnd* child = CWnd::FromHandlePermanent(h);
        if (!child)
            continue;
        if (auto* view = dynamic_cast<CIoViewReportRank*>(child))
            return view;
        if (CIoViewReportRank* view = FindRankView(child))
            return view;
    }
    return nullptr;
}

TEST_F(RankPage, MenuOfThePage)
{
    CAbsCenterManager* center = CreateCenterManager(ReportCenterConfig("rank-page", 5));
    ASSERT_NE(center, nullptr);
    const std::string page =
        "<ChildFrame GroupId=\"1\" showCmd=\"1\" NormalPosition.left=\"0\" NormalPosition.top=\"0\" "
        "NormalPosition.right=\"800\" NormalPosition.bottom=\"600\"><PlexarView><IoViewManager>"
        "<IoView IoViewType=\"IoViewReportRank\" RANKFIELD=\"15\" RANKDESC=\"1\"/></IoViewManager></PlexarView></ChildFrame>";
    CMPIChildFrame* frame = PageFromXml(page);
    ASSERT_NE(frame, nullptr);
    CIoViewReportRank* view = FindRankView(frame);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetHeader().m_StrName, CString(L"今日振幅排名"));
    ASSERT_NE(view->GetIoViewManager(), nullptr);

    // No rows yet: no item to open, the two pop-ups and the font items.
    CNewMenu menu;
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> markets;
    CArray<int, int> rankings;
    ASSERT_TRUE(view->BuildRankMenu(menu, markets, rankings));
    auto texts = [](CNewMenu& m) {
        std::vector<std::string> out;
        for (int i = 0; i < int(m.GetMenuItemCount()); ++i) {
            CString s;
            m.GetMenuText(UINT(i), s, MF_BYPOSITION);
            out.push_back(U8(s));
        }
        return out;
    };
    std::vector<std::string> items = texts(menu);
    ASSERT_GE(items.size(), 5u);
    EXPECT_EQ(items[0], "选择市场");
    EXPECT_EQ(items[1], "选择排行");
    EXPECT_EQ(items[3], "字体放大 CTRL+↑");
    EXPECT_EQ(items[4], "字体缩小 CTRL+↓");
    CNewMenu* ranks = menu.GetSubMenu(1);
    ASSERT_NE(ranks, nullptr);
    std::vector<std::string> rankTexts = texts(*ranks);
    ASSERT_EQ(rankTexts.size(), 8u);
    EXPECT_EQ(rankTexts[0], "今日涨幅排名");
    EXPECT_EQ(rankTexts[2], "5分钟涨速排名");  // the current one (振幅) left out
    EXPECT_EQ(ranks->GetMenuItemID(2), UINT(CIoViewReportRank::kCmdRankingFirst + 2));
    CNewMenu* blocks = menu.GetSubMenu(0);
    ASSERT_NE(blocks, nullptr);
    EXPECT_EQ(int(blocks->GetMenuItemCount()), int(markets.GetSize()));

    // With rows: the selected row's merchandise first, as the default item.
    CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(view->GetBlockId());
    ASSERT_NE(block, nullptr);
    const CMmiReqBlockReport& r = view->GetRankRequest();
    CMerchPtrArray a;
    for (int i = 0; i < 5; ++i)
        a.Add(block->m_blockInfo.m_aSubMerchs[i]);
    view->OnVDataReportInBlockUpdate(r.m_iBlockId, r.m_eMerchReportField, r.m_bDescSort, 0, r.m_iCount, a);
    CNewMenu withRow;
    ASSERT_TRUE(view->BuildRankMenu(withRow, markets, rankings));
    items = texts(withRow);
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0], "打开商品[" + U8(block->m_blockInfo.m_aSubMerchs[0]->m_MerchInfo.m_StrMerchCnName) + "]");
    EXPECT_EQ(withRow.GetMenuItemID(0), 1u);
    EXPECT_EQ(items[2], "选择市场");
    // The page has no chart and the program no main frame: a selection opens nothing.
    EXPECT_FALSE(view->CanOpenOnSelect());

    frame->DestroyWindow();
    platform::test::Pump();
    center->Release();
}

}  // namespace
