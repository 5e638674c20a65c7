// The sector list over the embedded market: the block indices it links, header clicks and the
// requests they send, the repaint of a figures answer, stepping through the rows, the cells of
// each column kind, the menu and the layout element.
#include "block_report_support.h"

#include "commonlib/XmlHelper.h"

#include <tinyxml.h>

#include <set>

using namespace bktest;

namespace {

class BlockReportView : public BlockViewTest {
protected:
    const char* Folder() const override { return "blockreport_view"; }
};

// Every sector, concept and region block stands for an index of its own that carries its id.
TEST_F(BlockReportView, EveryFigureBlockHasItsOwnIndexMerchandise)
{
    std::set<CString> codes;
    for (int col : {CBlockConfig::ECISector, CBlockConfig::ECIConcept, CBlockConfig::ECIRegion}) {
        CBlockCollection* c = Config().GetBlockCollectionById(col);
        ASSERT_NE(c, nullptr);
        ASSERT_FALSE(c->m_aBlocks.empty());
        for (CBlockLikeMarket* b : c->m_aBlocks) {
            SCOPED_TRACE(U8(b->m_blockInfo.m_StrBlockName));
            CMerch* m = b->m_blockInfo.m_pIndexMerch;
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->m_MerchInfo.m_iBlockId, b->m_blockInfo.m_iBlockId);
            EXPECT_EQ(m->m_MerchInfo.m_iMarketId, 0);
            EXPECT_TRUE(codes.insert(m->m_MerchInfo.m_StrMerchCode).second);
            EXPECT_FALSE(b->IsMerchInBlock(m)) << "an index is no member of its block";
        }
    }
    for (CBlockLikeMarket* b : Config().GetBlockCollectionById(CBlockConfig::ECIMarketClass)->m_aBlocks)
        EXPECT_EQ(b->m_blockInfo.m_pIndexMerch, nullptr);
}

TEST_F(BlockReportView, LoadingATabAsksForItsFiguresAndLinksTheFirstBlock)
{
    CTestBlockReport& v = MakeReport();
    EXPECT_EQ(v.GetCurCollectionId(), CBlockConfig::ECISector);
    const auto& tabs = v.GetTabs();
    ASSERT_EQ(tabs.GetSize(), 3);
    EXPECT_EQ(tabs[0].m_iCollectionId, CBlockConfig::ECISector);
    EXPECT_EQ(tabs[1].m_iCollectionId, CBlockConfig::ECIConcept);
    EXPECT_EQ(tabs[2].m_iCollectionId, CBlockConfig::ECIRegion);
    ASSERT_GT(v.GetRows().GetSize(), 20);
    const T_BkSent* f = v.Last("figures");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(int(f->ids.size()), int(v.GetRows().GetSize()));
    EXPECT_EQ(f->ids[0], v.GetRows()[0]);
    CBlockLikeMarket* first = Config().FindBlock(int(v.GetRows()[0]));
    ASSERT_FALSE(v.linked.empty());
    EXPECT_EQ(v.linked.back(), first->m_blockInfo.m_pIndexMerch);
    ASSERT_FALSE(v.reports.empty());
    EXPECT_EQ(v.reports.back(), first->m_blockInfo.m_StrBlockName);

    // Another tab: its own rows and request.
    v.GetTabWnd().SetCurtab(2, FALSE);
    EXPECT_EQ(v.GetCurCollectionId(), CBlockConfig::ECIRegion);
    EXPECT_EQ(Config().FindBlock(int(v.GetRows()[0]))->m_blockInfo.m_iCollectionId, CBlockConfig::ECIRegion);
}

// Clicking a server-sortable header twice asks descending then ascending; column 0 brings the
// collection's own order back; the column of member counts ignores clicks.
TEST_F(BlockReportView, HeaderClicksGoDescendingAscendingAndBackToTheNaturalOrder)
{
    CTestBlockReport& v = MakeReport();
    const int rise = ColumnOf(CBlockDataPseudo::EHRisePercent);
    std::vector<long> natural(v.GetRows().GetData(), v.GetRows().GetData() + v.GetRows().GetSize());
    struct Step {
        int col;
        int sorts;       // sort requests sent so far
        bool desc;       // the last one's direction
        int sortColumn;  // the view's sort column after the click
        bool server;
    };
    const Step steps[] = {
        {rise, 1, true, rise, true},
        {rise, 2, false, rise, true},
        {ColumnOf(CBlockDataPseudo::EHRiseOfAll), 2, false, rise, true},  // never sorted
        {0, 2, false, -1, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.col);
        CCellID cell(0, s.col);
        v.OnFixedRowClickCB(cell);
        EXPECT_EQ(v.Sent("sort"), s.sorts);
        EXPECT_EQ(v.Last("sort")->desc, s.desc);
        EXPECT_EQ(v.Last("sort")->field, EBSRisePercent);
        EXPECT_EQ(v.Last("sort")->collection, CBlockConfig::ECISector);
        EXPECT_EQ(v.GetSortColumn(), s.sortColumn);
        EXPECT_EQ(v.IsServerSort(), s.server);
    }
    EXPECT_EQ(std::vector<long>(v.GetRows().GetData(), v.GetRows().GetData() + v.GetRows().GetSize()), natural);
    EXPECT_EQ(v.GetTabs()[0].m_iTopRow, 1) << "the saved top-left cell is reset";
    EXPECT_EQ(v.GetTabs()[0].m_iLeftCol, 2);
}

TEST_F(BlockReportView, TheServersOrderReplacesTheRowsOnlyForTheRequestItAnswers)
{
    CTestBlockReport& v = MakeReport();
    const int rise = ColumnOf(CBlockDataPseudo::EHRisePercent);
    CCellID cell(0, rise);
    v.OnFixedRowClickCB(cell);
    const long a = v.GetRows()[0], b = v.GetRows()[1], c = v.GetRows()[2];
    CMmiRespBlockSort r;
    r.m_iCollectionId = CBlockConfig::ECISector;
    r.m_bDescSort = TRUE;
    r.m_iSortField = EBSRisePercent;
    r.m_aBlockIds.Add(int32_t(c));
    r.m_aBlockIds.Add(int32_t(a));
    CMmiRespBlockSort older = r;
    older.m_bDescSort = FALSE;  // an answer to an earlier click
    v.OnVDataPluginResp(&older);
    EXPECT_EQ(v.GetRows()[0], a);
    const int figures = v.Sent("figures");
    v.OnVDataPluginResp(&r);
    EXPECT_EQ(v.GetRows()[0], c);
    EXPECT_EQ(v.GetRows()[1], a);
    EXPECT_EQ(v.GetRows()[2], b);
    EXPECT_EQ(v.GetGrid().GetSortColumn(), rise);
    EXPECT_FALSE(v.GetGrid().GetSortAscending());
    EXPECT_EQ(v.Sent("figures"), figures + 1) << "the new order's figures are asked for";
    EXPECT_EQ(v.GetSortOrder(), 1);
}

// A local sort by the name: the grid orders its rows through the view's comparison.
TEST_F(BlockReportView, ANameClickSortsLocallyThroughTheRowComparison)
{
    CTestBlockReport& v = MakeReport();
    const int name = ColumnOf(CBlockDataPseudo::EHName);
    CCellID cell(0, name);
    v.OnFixedRowClickCB(cell);
    EXPECT_EQ(v.Sent("sort"), 0);
    EXPECT_FALSE(v.IsServerSort());
    EXPECT_EQ(v.GetSortColumn(), name);
    EXPECT_EQ(v.GetSortOrder(), 1) << "a new column sorts descending first";
    CGridCtrlNormalSys& g = v.GetGrid();
    std::vector<CString> shown;
    for (int r = 1; r < g.GetRowCount(); ++r)
        shown.push_back(Config().FindBlock(v.GetRowBlockId(r))->m_blockInfo.m_StrBlockName);
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_GE(CompareStringW(LOCALE_SYSTEM_DEFAULT, 0, shown[i - 1], -1, shown[i], -1), CSTR_EQUAL) << i;
    // The row number column counts the rows as shown.
    EXPECT_EQ(U8(v.Cell(g.GetDataRowNO(1), 0).strText), "1  ");
    v.OnFixedRowClickCB(cell);
    EXPECT_EQ(v.GetSortOrder(), 0) << "a second click reverses";

    // Another local column starts descending on its own figures.
    const int id = ColumnOf(CBlockDataPseudo::EHId);
    CCellID byId(0, id);
    v.OnFixedRowClickCB(byId);
    EXPECT_EQ(v.GetSortColumn(), id);
    EXPECT_EQ(v.GetSortOrder(), 1);
    for (int r = 2; r < g.GetRowCount(); ++r)
        EXPECT_GT(v.GetRowBlockId(r - 1), v.GetRowBlockId(r)) << r;
}

// A figures answer touching at most 20 shown blocks repaints their visible rows, the last
// visible row included; 21 repaint the whole grid.
TEST_F(BlockReportView, AFiguresAnswerRepaintsRowsOrTheWholeGrid)
{
    CTestBlockReport& v = MakeReport(900, 1400);
    ASSERT_GE(v.GetRows().GetSize(), 25);
    struct Case {
        int blocks;    // the first n rows' blocks answered
        int visibleTo; // last visible row
        int rows;      // rows redrawn
        int refresh;   // whole-grid refreshes
    } cases[] = {
        {20, 25, 20, 0},
        {21, 25, 0, 1},
        {5, 5, 5, 0},  // the last visible row is row 5
        {5, 4, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocks);
        v.visibleOverride = true;
        v.visible = CCellRange(1, 0, c.visibleTo, v.GetGrid().GetColumnCount() - 1);
        v.redrawn.clear();
        v.refreshed = 0;
        CMmiRespLogicBlock r;
        for (int i = 0; i < c.blocks; ++i)
            r.m_aLogicBlocks.Add(Figures(int(v.GetRows()[i]), 1.f + i));
        T_LogicBlock stranger = Figures(987654, 1.f);
        r.m_aLogicBlocks.Add(stranger);  // no such block: skipped
        v.OnVDataPluginResp(&r);
        EXPECT_EQ(int(v.redrawn.size()), c.rows);
        EXPECT_EQ(v.refreshed, c.refresh);
        EXPECT_TRUE(Config().FindBlock(int(v.GetRows()[0]))->IsValidLogicBlockData());
    }
}

TEST_F(BlockReportView, SteppingThroughTheRowsWrapsAtBothEnds)
{
    CTestBlockReport& v = MakeReport();
    const int last = v.GetGrid().GetRowCount() - 1;
    auto index = [&](int row) { return Config().FindBlock(v.GetRowBlockId(row))->m_blockInfo.m_pIndexMerch; };
    struct Case {
        int from;
        DWORD prev;
        int to;
    } cases[] = {{1, 0, 2}, {2, 1, 1}, {last, 0, 1}, {1, 1, last}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(v.GetNextMerch(index(c.from), c.prev), index(c.to));
    }
    EXPECT_EQ(v.GetNextMerch(Find(L"600000", 1), 0), nullptr) << "a merchandise no row stands for";
    CArray<CMerch*, CMerch*> all;
    EXPECT_TRUE(v.GetMerchArray(all));
    EXPECT_EQ(int(all.GetSize()), last);
}

// The text of each column kind for a block with figures; without figures every figure cell is
// " -" while the row number, id and name still show.
TEST_F(BlockReportView, CellsPerColumnKindAndWithoutFigures)
{
    CTestBlockReport& v = MakeReport();
    const int row = 1;
    const int id = int(v.GetRows()[row - 1]);
    CBlockLikeMarket* b = Config().FindBlock(id);
    ASSERT_NE(b, nullptr);
    ASSERT_FALSE(b->IsValidLogicBlockData());
    auto text = [&](int eHeader) { return U8(v.Cell(row, ColumnOf(eHeader)).strText); };
    const std::string name = U8(b->m_blockInfo.m_StrBlockName);
    for (int e : {3, 4, 8, 9, 10, 11, 12, 13, 15, 20, 23, 24})
        EXPECT_EQ(text(e), " -") << e;
    EXPECT_EQ(text(0), "1  ");
    EXPECT_EQ(text(1), std::to_string(id));
    EXPECT_EQ(text(2), name);
    EXPECT_EQ(v.Cell(row, 0).lParam, id);

    T_LogicBlock f = Figures(id, 2.345f);
    f.m_StrLeadName = b->m_blockInfo.m_aSubMerchs[0]->m_MerchInfo.m_StrMerchCnName;
    b->SetLogicBlockData(f);
    struct Case {
        int eHeader;
        std::string text;
    } cases[] = {
        {3, "+2.35"},      {4, "+9.98"},  {8, "7"}, {9, " -"},  // 0 rising shows " -"
        {11, "+3.50"},     {15, "+1.25"}, {20, "7/" + std::to_string(b->m_blockInfo.m_aSubMerchs.GetSize())},
        {23, "+75.00"},    {24, "--12.50"},
        {10, U8(b->m_blockInfo.m_aSubMerchs[0]->m_MerchInfo.m_StrMerchCnName)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.eHeader), c.text) << c.eHeader;
    // Header cells carry their column kind.
    GV_ITEM head = v.Cell(0, ColumnOf(15));
    EXPECT_EQ(head.lParam, 15);
    EXPECT_EQ(U8(head.strText), U8(CBlockDataPseudo::GetHeaderName(15)));
    // The leading stock is the merchandise the view offers for a block.
    EXPECT_EQ(v.GetMerchXml(), b->m_blockInfo.m_aSubMerchs[0]);
}

TEST_F(BlockReportView, TheMenuOpensTheBlockTogglesGridLinesAndExports)
{
    CTestBlockReport& v = MakeReport();
    v.menuChoice = CIoViewBlockReport::kMenuOpenBlock;
    v.ShowContextMenu(CPoint(10, 10));
    ASSERT_EQ(v.menus.size(), 1u);
    std::vector<std::string> items;
    for (const CString& s : v.menus[0])
        items.push_back(U8(s));
    for (const char* want : {"打开板块", "显示网格线", "导出数据"})
        EXPECT_NE(std::find(items.begin(), items.end(), want), items.end()) << want;
    ASSERT_EQ(v.charts.size(), 1u);
    EXPECT_EQ(v.charts[0], Config().FindBlock(int(v.GetRows()[0]))->m_blockInfo.m_pIndexMerch);
    v.menuChoice = CIoViewBlockReport::kMenuGridLines;
    v.ShowContextMenu(CPoint(10, 10));
    EXPECT_TRUE(v.GetGrid().IsShowGridLine());
    EXPECT_EQ(v.GetGrid().GetGridLines(), GVL_BOTH);
    v.ShowContextMenu(CPoint(10, 10));
    EXPECT_EQ(U8(v.menus.back()[std::find(items.begin(), items.end(), "显示网格线") - items.begin()]), "隐藏网格线");
    v.SendMessage(WM_COMMAND, CIoViewBlockReport::kCmdExport, 0);
    EXPECT_EQ(v.exports, 1);
}

TEST_F(BlockReportView, TheTitleNamesTheTabAndTheTradingDay)
{
    CTestBlockReport& v = MakeReport();
    EXPECT_EQ(U8(v.GetTitleText()), "热门板块分析 -- 行业板块");
    EXPECT_EQ(U8(v.GetDateText()), "今日: 2024-06-03, 一");
}

// The element's attributes are written through the XML library: a bound id with markup
// characters comes back escaped and reads back the same; a foreign element changes nothing.
TEST_F(BlockReportView, TheLayoutElementEscapesItsAttributesAndReadsBack)
{
    CTestBlockReport& v = MakeReport();
    TiXmlElement in("IoView");
    in.SetAttribute("IoViewType", "IoViewBlockReport");
    in.SetAttribute("CURCLASSID", "5");
    in.SetAttribute("SHOWTITLE", "7");
    in.SetAttribute("SORTHEADER", "3");
    in.SetAttribute("SORTHEADER_DESC", "-1");
    in.SetAttribute("BindViewID", "a\"<&>b");
    ASSERT_TRUE(v.FromXml(&in));
    EXPECT_EQ(v.GetCurCollectionId(), CBlockConfig::ECIConcept);
    const std::string out = U8(v.ToXml());
    EXPECT_NE(out.find(XmlEscape(std::string("a\"<&>b"))), std::string::npos) << out;
    EXPECT_NE(out.find("SHOWTITLE=\"1\""), std::string::npos) << out;
    EXPECT_NE(out.find("CURCLASSID=\"5\""), std::string::npos) << out;
    TiXmlDocument doc;
    doc.Parse(out.c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(doc.Error()) << out;
    EXPECT_STREQ(doc.RootElement()->Attribute("BindViewID"), "a\"<&>b");

    TiXmlElement foreign("IoView");
    foreign.SetAttribute("IoViewType", "IoViewReport");
    foreign.SetAttribute("CURCLASSID", "7");
    EXPECT_FALSE(v.FromXml(&foreign));
    EXPECT_EQ(v.GetCurCollectionId(), CBlockConfig::ECIConcept);

    TiXmlElement none("IoView");
    none.SetAttribute("IoViewType", "IoViewBlockReport");
    none.SetAttribute("CURCLASSID", "42");
    ASSERT_TRUE(v.FromXml(&none));
    EXPECT_EQ(v.GetCurTab(), 0);
    EXPECT_EQ(v.GetCurCollectionId(), CBlockConfig::ECISector) << "the first tab, once loaded";
}

}  // namespace

namespace {

// Without title and tabs the grid fills the view less the two 12-pixel bars; a view lower than
// the tab strip shows no grid at all.
TEST_F(BlockReportView, TheLayoutLeavesRoomForTheBarsAndHidesAllInATinyView)
{
    struct Case {
        int cy;
        const char* tab;
        CRect grid;  // in the view's client coordinates
    } cases[] = {
        {400, "0", CRect(0, 0, 600 - 12, 400 - 12)},
        {400, "1", CRect(0, 24, 600 - 12, 400 - 12)},
        {20, "1", CRect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cy);
        CTestBlockReport& v = MakeReport(600, c.cy);
        TiXmlElement e("IoView");
        e.SetAttribute("IoViewType", "IoViewBlockReport");
        e.SetAttribute("SHOWTAB", c.tab);
        ASSERT_TRUE(v.FromXml(&e));
        CRect rc;
        v.GetGrid().GetWindowRect(&rc);
        v.ScreenToClient(&rc);
        if (c.grid.IsRectEmpty())
            EXPECT_TRUE(rc.IsRectEmpty()) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
        else
            EXPECT_EQ(rc, c.grid) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    }
}

}  // namespace
