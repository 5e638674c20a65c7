// The war-zone panels fed by hand: the sector-stock grid's columns from the configuration,
// the status tables' tick boxes, filters and rotation order, the line strip's counts, the
// strategy panel's monitors across the switch times, and the sell-tip list.
#include "ctrlpack/GridCellCheck3.h"
#include "warzone_view_support.h"

using namespace warzonetest;
using namespace zvq_cloudengine;

namespace {

// Reads the header row from left to right, the serial column included. A tick-box header cell
// keeps its caption in the pre-text, so it is asked for that. For a plain cell the cast yields
// null and the ordinary item text is used instead.
std::vector<CString> Titles(CGridCtrl& grid)
{
    std::vector<CString> a;
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
        auto* p = dynamic_cast<CGridCellCheck3*>(grid.GetCell(0, c));
        a.push_back(p ? p->GetPreText() : grid.GetItemText(0, c));
    }
    return a;
}

using Texts = std::vector<CString>;

// One view serves all the cases. Each pass overwrites the configuration and the request before the
// header is built again, so BuildHeader has to replace the columns of the pass before and not add
// to them.
TEST_F(WarZoneViewTest, ResultColumnsComeFromTheConfiguration)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45));
    struct Case {
        const char* name;
        std::vector<T_WarZoneTableField> fields;
        const wchar_t* mode;
        const wchar_t* period;
        const wchar_t* strategy;
        Texts titles;
        std::vector<int> checkColumns;
    };
    // The titles pin the placing rule. With tick boxes the three price columns follow the last
    // box: boxes at 2 and 3 put the prices at 4 to 6, then "名称" at 7 and "理由" at 8. Without boxes
    // they go just before the last configured column. A strategy-bound column needs both the
    // indicator mode and its own strategy code, as the two "i_jb" cases show. A repeated code
    // keeps its first column, so "重复" is dropped.
    const Case cases[] = {
        {"empty", {}, L"rotate", L"Min60", L"", {L"序号", L"现价", L"涨跌幅%", L"换手率%"}, {}},
        {"no tick-box block: price columns before the last",
         {Field(L"symbol", L"代码"), Field(L"title", L"名称"), Field(L"reason", L"理由")},
         L"rotate", L"Min60", L"",
         {L"序号", L"代码", L"名称", L"现价", L"涨跌幅%", L"换手率%", L"理由"}, {}},
        {"after the tick-box block",
         {Field(L"symbol", L"代码"), Field(L"rotate_90", L"轮A", true), Field(L"rotate_91", L"轮B", true),
          Field(L"title", L"名称"), Field(L"reason", L"理由")},
         L"rotate", L"Min60", L"",
         {L"序号", L"代码", L"轮A", L"轮B", L"现价", L"涨跌幅%", L"换手率%", L"名称", L"理由"}, {2, 3}},
        {"strategy-bound columns in their own strategy only",
         {Field(L"symbol", L"代码"), Field(L"j1", L"夹板分", false, L"i_jb"), Field(L"q1", L"强势分", false, L"i_qstz"),
          Field(L"symbol", L"重复"), Field(L"reason", L"理由")},
         L"indicator", L"Day1", L"i_jb",
         {L"序号", L"代码", L"夹板分", L"现价", L"涨跌幅%", L"换手率%", L"理由"}, {}},
        {"no strategy columns in the rotation",
         {Field(L"symbol", L"代码"), Field(L"j1", L"夹板分", false, L"i_jb"), Field(L"reason", L"理由")},
         L"rotate", L"Min60", L"i_jb",
         {L"序号", L"代码", L"现价", L"涨跌幅%", L"换手率%", L"理由"}, {}},
        {"hourly decision renamed outside the hourly period",
         {Field(L"symbol", L"代码"), Field(L"i_mmzs", L"小时决策"), Field(L"reason", L"理由")},
         L"rotate", L"Day1", L"",
         {L"序号", L"代码", L"长线决策", L"现价", L"涨跌幅%", L"换手率%", L"理由"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode, period and strategy come from the view's request and the fields from its
        // configuration, so all of them must be in place before BuildHeader runs.
        view->m_PublicConfig = MakeConfig();
        view->m_PublicConfig.tableFields = c.fields;
        view->m_SectorsParam.mode = c.mode;
        view->m_SectorsParam.period = c.period;
        view->m_SectorsParam.strategyCode = c.strategy;
        auto* result = view->Com<CWarZoneResult>(CIoViewWarZone::kComResult);
        ASSERT_NE(result, nullptr);
        result->BuildHeader();
        EXPECT_EQ(Titles(result->GetGrid()), c.titles);
        std::vector<int> checks;
        for (int col = 0; col < result->GetGrid().GetColumnCount(); ++col)
            if (dynamic_cast<CGridCellCheck3*>(result->GetGrid().GetCell(0, col)))
                checks.push_back(col);
        // These are grid column numbers, counted with the serial column at 0, so the second
        // configured field sits at 2.
        EXPECT_EQ(checks, c.checkColumns);
        // An empty reply shows only the header.
        result->FillRows();
        // The reply list was never filled here, and the one row counted is the header itself.
        EXPECT_EQ(result->GetGrid().GetRowCount(), 1);
    }
}

// The tick boxes in the header and the request's rotateCodes are two views of one state: the list
// sets the boxes when the header is built, and later clicks on the boxes edit the list.
TEST_F(WarZoneViewTest, TickingARotateColumnEditsTheRotateCodesOnceAndTheSortLeavesOutTickBoxes)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45));
    view->m_PublicConfig.tableFields = {Field(L"symbol", L"代码", false, L"", true), Field(L"rotate_90", L"轮A", true, L"", true),
                                        Field(L"rotate_91", L"轮B", true, L"", true), Field(L"reason", L"理由", false, L"", true)};
    // All four columns are offered as sortable, the tick-box ones too. Their absence from the
    // candidates below is therefore the work of GetSortSelection and not of the configuration.
    for (const auto& f : view->m_PublicConfig.tableFields)
        view->m_PublicConfig.sortableFields.push_back({f.code, f.title});
    // Set before BuildHeader, since that is when the boxes take their first state: A is listed and
    // starts ticked, B is not.
    view->m_SectorsParam.rotateCodes = {L"rotate_90"};
    auto* result = view->Com<CWarZoneResult>(CIoViewWarZone::kComResult);
    result->BuildHeader();
    CGridCtrl& grid = result->GetGrid();
    auto* boxA = dynamic_cast<CGridCellCheck3*>(grid.GetCell(0, 2));
    auto* boxB = dynamic_cast<CGridCellCheck3*>(grid.GetCell(0, 3));
    ASSERT_TRUE(boxA && boxB);
    EXPECT_EQ(boxA->GetCheck(), 1);
    EXPECT_EQ(boxB->GetCheck(), 0);
    // Taken before the click, so that exactly one new request can be checked, however many the
    // opening has sent.
    const size_t sent = view->sent.size();
    // A click ticks B: its code joins the list, the view refreshes.
    boxB->OnClick(CPoint(1, 1));
    // OnClick turns the box over and OnGridClick then carries its state into the request, so the
    // two calls must come in this order.
    result->OnGridClick(0, 3);
    EXPECT_EQ(view->m_SectorsParam.rotateCodes, (Texts{L"rotate_90", L"rotate_91"}));
    EXPECT_EQ(view->sent.size(), sent + 1);
    // A click that did not turn the box over changes nothing but still clears the sort.
    result->OnGridClick(0, 3);
    // The box is still ticked and its code already listed, so a second "rotate_91" must not be
    // added.
    EXPECT_EQ(view->m_SectorsParam.rotateCodes, (Texts{L"rotate_90", L"rotate_91"}));
    // Unticking A removes it.
    boxA->OnClick(CPoint(1, 1));
    result->OnGridClick(0, 2);
    EXPECT_EQ(view->m_SectorsParam.rotateCodes, Texts{L"rotate_91"});

    T_WarZoneSortSelection sel;
    result->GetSortSelection(sel);
    // Two of the four sortable fields are left, in their configured order.
    ASSERT_EQ(sel.candidates.size(), 2u);
    EXPECT_EQ(sel.candidates[0].code, CString(L"symbol"));
    EXPECT_EQ(sel.candidates[1].code, CString(L"reason"));
}

TEST_F(WarZoneViewTest, HeaderClicksSortDescendingThenAscending)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45));
    view->m_PublicConfig.tableFields = {Field(L"symbol", L"代码"), Field(L"reason", L"理由")};
    auto* result = view->Com<CWarZoneResult>(CIoViewWarZone::kComResult);
    result->BuildHeader();
    T_WarZoneSectorsResult stocks;
    // The codes arrive in neither ascending nor descending order, so a click that sorted nothing
    // would leave 600001 on top and fail the first check.
    for (const wchar_t* s : {L"600001.SS", L"600003.SS", L"600002.SS"}) {
        T_WarZoneSectorStock st;
        st.symbol = s;
        st.reason = s;
        stocks.push_back(st);
    }
    view->m_SectorsResult = stocks;
    result->FillRows();
    CGridCtrl& grid = result->GetGrid();
    const int col = result->ColumnOf(L"symbol");
    // Column 0 holds the serial number, so a configured field can only be found to the right of
    // it.
    ASSERT_GT(col, 0);
    result->OnGridClick(0, col);
    // The cell shows the code without its ".SS" market suffix.
    EXPECT_EQ(grid.GetItemText(1, col), CString(L"600003"));
    // Serial numbers belong to the row and not to the stock: 600003 came second in the reply but
    // reads "1" once it is sorted to the top.
    EXPECT_EQ(grid.GetItemText(1, 0), CString(L"1"));
    result->OnGridClick(0, col);
    EXPECT_EQ(grid.GetItemText(1, col), CString(L"600001"));
    // The sort stays over a refill.
    result->FillRows();
    // FillRows starts again from the reply's order and has to apply the ascending sort once more.
    EXPECT_EQ(grid.GetItemText(1, col), CString(L"600001"));
    EXPECT_EQ(grid.GetItemText(3, col), CString(L"600003"));
    // A row without a code opens nothing.
    view->m_SectorsResult.front().symbol = L"";
    result->FillRows();
    view->opened.clear();
    for (int r = 1; r < grid.GetRowCount(); ++r)
        result->OnGridDblClick(r, 1, false);
    EXPECT_TRUE(view->opened.empty());
}

// Three pieces of state move together here: the tick boxes on screen, the view's check map and the
// request's sectorCodes. The filters narrow the rows and the codes but leave the map alone, which
// is how the ticks come back when a filter is lifted.
TEST_F(WarZoneViewTest, StatusTableTicksFiltersAndRankOrder)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45));
    T_WarZoneRecord record;
    // The states are mixed on purpose: B2 and B3 pass the rotation filter, B2 and B4 the position
    // filter, and B1 neither.
    record.hangye = {Sector(L"B1", L"银行", L"轮空"), Sector(L"B2", L"券商", L"轮动中", L"持仓"),
                     Sector(L"B3", L"保险", L"开始轮动"), Sector(L"B4", L"地产", L"平稳", L"开仓")};
    view->m_WarZoneRecord = record;
    auto* status = view->Com<CWarZoneStatus>(CIoViewWarZone::kComSectorStatus);
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(status->GetKind(), 1);
    // The header goes first, because the boxes that steer the rows live in it.
    status->BuildStatusHeader();
    status->FillStatusRows();
    CGridCtrl& grid = status->GetGrid();
    ASSERT_EQ(grid.GetRowCount(), 5);
    // Not read from a page: every sector starts ticked and chosen.
    EXPECT_EQ(view->m_SectorsParam.sectorCodes, (std::set<CString>{L"B1", L"B2", L"B3", L"B4"}));
    // This pointer, like those of the two filter boxes, is used again after the rows have been
    // refilled. The header cells must therefore outlive a refill, while a row's box is only used
    // until the next one.
    auto* head = dynamic_cast<CGridCellCheck3*>(grid.GetCell(0, 0));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetCheck(), 1);
    // Starts at -1, so a call that never wrote the count could not be mistaken for a result.
    int count = -1;
    status->GetRotationCount(&count);
    EXPECT_EQ(count, 2);  // "轮动中" and "开始轮动", not "轮空"

    // Unticking one row clears the header box; ticking it again brings it back.
    auto* row2 = dynamic_cast<CGridCellCheck3*>(grid.GetCell(2, 0));
    ASSERT_NE(row2, nullptr);
    row2->OnClick(CPoint(1, 1));
    status->OnGridClick(2, 0);
    EXPECT_EQ(head->GetCheck(), 0);
    EXPECT_EQ(view->m_SectorsParam.sectorCodes.size(), 3u);
    // An unticked sector stays in the map as false. Were it erased, at() would throw.
    EXPECT_FALSE(view->m_mapBlockChecks.at(L"B2"));
    row2->OnClick(CPoint(1, 1));
    status->OnGridClick(2, 0);
    EXPECT_EQ(head->GetCheck(), 1);
    EXPECT_EQ(view->m_SectorsParam.sectorCodes.size(), 4u);

    // The rotation filter: only the rotating sectors, the starting ones first.
    auto* rotateBox = dynamic_cast<CGridCellCheck3*>(grid.GetCell(0, 2));
    ASSERT_NE(rotateBox, nullptr);
    rotateBox->OnClick(CPoint(1, 1));
    status->OnGridClick(0, 2);
    ASSERT_EQ(grid.GetRowCount(), 3);
    // B3 comes after B2 in the record but is listed above it, since "开始轮动" ranks before "轮动中".
    EXPECT_EQ(grid.GetItemText(1, 1), CString(L"保险"));
    EXPECT_EQ(grid.GetItemText(2, 1), CString(L"券商"));
    // B1 and B4 are still ticked in the map, yet they leave the request while the filter hides
    // them.
    EXPECT_EQ(view->m_SectorsParam.sectorCodes, (std::set<CString>{L"B2", L"B3"}));
    // Unticking the filter lists them all again, ticked as the check map says.
    rotateBox->OnClick(CPoint(1, 1));
    status->OnGridClick(0, 2);
    EXPECT_EQ(grid.GetRowCount(), 5);
    EXPECT_EQ(view->m_SectorsParam.sectorCodes.size(), 4u);

    // The position filter keeps the held and opened ones.
    auto* posBox = dynamic_cast<CGridCellCheck3*>(grid.GetCell(0, 3));
    posBox->OnClick(CPoint(1, 1));
    status->OnGridClick(0, 3);
    ASSERT_EQ(grid.GetRowCount(), 3);
    // Compared as a set because the order of these two rows is not at issue.
    EXPECT_EQ((std::set<CString>{grid.GetItemText(1, 1), grid.GetItemText(2, 1)}), (std::set<CString>{L"券商", L"地产"}));

    // The header box unticks every row and every code of the list.
    head->SetCheck(0);
    // The position filter is still on, so just two rows are listed. An empty request shows that no
    // code of a hidden sector lingers either.
    status->OnGridClick(0, 0);
    EXPECT_TRUE(view->m_SectorsParam.sectorCodes.empty());
}

// With the ticks read from a saved page, a sector missing from the map counts as unticked. This is
// the reverse of a fresh view, where each sector starts ticked.
TEST_F(WarZoneViewTest, SavedTicksDecideTheRowsAndASignalColoursItsCell)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45));
    // Must be set before the rows are filled, as it decides how a missing map entry is read.
    view->m_bBlocksFromXml = true;
    view->m_mapBlockChecks = {{L"B1", false}, {L"B2", true}};
    view->m_SectorsParam.sectorCodes = {L"B2"};
    view->m_WarZoneRecord.hangye = {Sector(L"B1", L"银行", L"轮空"), Sector(L"B2", L"券商", L"轮动中"),
                                    Sector(L"B3", L"保险", L"开始轮动")};
    auto* status = view->Com<CWarZoneStatus>(CIoViewWarZone::kComSectorStatus);
    status->BuildStatusHeader();
    status->FillStatusRows();
    CGridCtrl& grid = status->GetGrid();
    // Only for rows that exist and hold a tick box in column 0, since the cast is used without a
    // check.
    auto tick = [&](int r) { return dynamic_cast<CGridCellCheck3*>(grid.GetCell(r, 0))->GetCheck(); };
    EXPECT_EQ(tick(1), 0);
    EXPECT_EQ(tick(2), 1);
    EXPECT_EQ(tick(3), 0);  // not in the saved map
    EXPECT_EQ(view->m_SectorsParam.sectorCodes, std::set<CString>{L"B2"});

    T_WarZoneSectorSignal sig;
    sig.code = L"B2";
    sig.strategyCode = L"i_gjhy";
    sig.colorHex = L"#00FF00";
    // The signal finds its row by the sector code and its column by the strategy code, here row 2
    // and column 4. It changes the text colour and leaves the cell's text empty.
    status->OnSectorSignal(sig);
    EXPECT_EQ(grid.GetItemText(2, 4), CString());
    EXPECT_EQ(grid.GetItemFgColour(2, 4), RGB(0, 255, 0));
}

TEST_F(WarZoneViewTest, LineStripCountsRotatingZonesAndSectors)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45));
    auto* line = view->Com<CWarZoneLineTab>(CIoViewWarZone::kComLine);
    ASSERT_TRUE(line && line->GetWindow());
    T_WarZoneRecord record;
    // An empty record still writes "(0/0)" and does not leave the labels blank.
    line->OnWarZoneRecord(record);
    EXPECT_EQ(line->GetWindow()->GetText(L"ZoneStatus"), CString(L"(0/0)"));
    EXPECT_EQ(line->GetWindow()->GetText(L"BlockStatus"), CString(L"(0/0)"));
    record.zhanqu = {Sector(L"Z1", L"一", L"轮动中", L"", L"rotate_10"), Sector(L"Z2", L"二", L"轮空", L"", L"rotate_10"),
                     Sector(L"Z3", L"三", L"开始轮动", L"", L"rotate_20")};
    // "未轮动" contains the word "轮动" but is not rotating, so the state cannot be judged by searching
    // for that word. One of the two sectors counts.
    record.hangye = {Sector(L"B1", L"银行", L"轮动中"), Sector(L"B2", L"券商", L"未轮动")};
    line->OnWarZoneRecord(record);
    // A war zone scored over the other window counts by that score.
    EXPECT_EQ(line->GetWindow()->GetText(L"ZoneStatus"), CString(L"(2/3)"));
    EXPECT_EQ(line->GetWindow()->GetText(L"BlockStatus"), CString(L"(1/2)"));

    // The period tabs of the request's mode; a mode no menu has leaves none.
    view->m_SectorsParam.mode = L"rotate";
    view->m_SectorsParam.period = L"Day1";
    // The tabs are rebuilt from the menu of the request's mode, and each tab gets its handler at
    // the same time.
    line->OnPublicConfig(MakeConfig());
    EXPECT_EQ(line->GetWindow()->GetTabNames(), (Texts{L"Min60", L"Day1"}));
    EXPECT_TRUE(line->HasHandler(L"Day1"));
    view->m_SectorsParam.mode = L"nothing";
    line->OnPublicConfig(MakeConfig());
    EXPECT_TRUE(line->GetWindow()->GetTabNames().empty());
    // The handlers go with their tabs, so no click can reach a period the current mode does not
    // offer.
    EXPECT_FALSE(line->HasHandler(L"Day1"));
}

// Visibility of the lists, the periodAlert set in the position request and the grid's width have
// to change together at each switch.
TEST_F(WarZoneViewTest, MonitorsSwitchWhenTheClockHasCrossedASwitchTime)
{
    MakeView(MarketTime(2026, 12, 17, 11, 29, 50));
    view->m_SectorsParam.date = L"2026-12-17";
    auto* strategy = view->Com<CWarZoneStrategy>(CIoViewWarZone::kComStrategy);
    ASSERT_TRUE(strategy && strategy->GetHourList() && strategy->GetLongList());
    // Sets the opening state: the request's day is today and the clock is in the morning session,
    // so both monitors are on.
    strategy->SetPositionParam(view->m_PositionParam);
    EXPECT_TRUE(strategy->GetHourList()->IsShown());
    EXPECT_TRUE(strategy->GetLongList()->IsShown());
    EXPECT_EQ(view->m_PositionParam.periodAlert, (std::set<CString>{L"Day1", L"Min60"}));
    // A tick before the switch time, giving the next one an earlier moment to be compared with.
    strategy->OnTimer(3);
    // The tick at 11:30:01 is late: the next comes at 11:30:03, past the switch time.
    view->now = MarketTime(2026, 12, 17, 11, 30, 3);
    const size_t sent = view->sent.size();
    // Comparing the clock with one exact second would miss the switch here, so the crossing
    // between two ticks has to count.
    strategy->OnTimer(3);
    EXPECT_FALSE(strategy->GetHourList()->IsShown());
    EXPECT_FALSE(strategy->GetLongList()->IsShown());
    EXPECT_TRUE(view->m_PositionParam.periodAlert.empty());
    EXPECT_GT(view->sent.size(), sent);  // the view was told
    // The grid takes the room of the hidden lists.
    CRect rcGrid;
    strategy->GetSellGrid().GetWindowRect(&rcGrid);
    // GetWindowRect answers in screen coordinates, while the panel's rectangle is in the view's,
    // so the two can only be compared after this.
    view->ScreenToClient(&rcGrid);
    EXPECT_EQ(rcGrid.right, strategy->GetRect().right - 12);
    // 13:00:01 switches them on again.
    view->now = MarketTime(2026, 12, 17, 13, 0, 1);
    strategy->OnTimer(3);
    EXPECT_TRUE(strategy->GetHourList()->IsShown());
    EXPECT_TRUE(strategy->GetLongList()->IsShown());
    strategy->GetSellGrid().GetWindowRect(&rcGrid);
    view->ScreenToClient(&rcGrid);
    // The same edge as before less 700, the width the two lists take back when they are shown.
    EXPECT_EQ(rcGrid.right, strategy->GetRect().right - 700 - 12);
}

// The clock stays on the 17th throughout. Only the request's date moves, and that alone makes the
// day a past one.
TEST_F(WarZoneViewTest, APastDayEmptiesTheSellTipsAndHidesTheMonitors)
{
    MakeView(MarketTime(2026, 12, 17, 10, 0));
    view->m_SectorsParam.date = L"2026-12-17";
    auto* strategy = view->Com<CWarZoneStrategy>(CIoViewWarZone::kComStrategy);
    strategy->SetPositionParam(view->m_PositionParam);
    T_WarZoneStrategyRecordWarn warn;
    // Builds 600000 and 600001 for the hourly period and 600002 for the daily one, at 10:00, 10:01
    // and 10:02, oldest first.
    for (int i = 0; i < 3; ++i) {
        T_WarZonePosition p;
        p.symbol.Format(L"60000%d.SS", i);
        p.posTime.Format(L"10:0%d", i);
        p.period = i == 2 ? L"Day1" : L"Min60";
        warn.positions.push_back(p);
    }
    strategy->OnStrategyRecordWarn(warn);
    // One warning is shared out by period: two tips to the hourly list and one to the long list.
    ASSERT_EQ(strategy->GetHourList()->GetItems().size(), 2u);
    ASSERT_EQ(strategy->GetLongList()->GetItems().size(), 1u);
    // Newest first, the short code shown, the full code reported.
    EXPECT_EQ(strategy->GetHourList()->GetCellText(0, 1), CString(L"600001"));
    EXPECT_EQ(strategy->GetHourList()->GetCellText(0, 0), CString(L"●"));
    EXPECT_EQ(strategy->GetHourList()->GetRowSymbol(0), CString(L"600001.SS"));

    view->m_SectorsParam.date = L"2026-12-16";
    // The panel learns of the new date through this call. It empties both lists, and not merely
    // hides them, so the tips of today cannot show under another day.
    strategy->SetPositionParam(view->m_PositionParam);
    EXPECT_TRUE(strategy->GetHourList()->GetItems().empty());
    EXPECT_TRUE(strategy->GetLongList()->GetItems().empty());
    EXPECT_TRUE(view->m_PositionParam.periodAlert.empty());
    ASSERT_NE(strategy->GetStrip(), nullptr);
    // The captions on the strip are hidden along with the lists they belong to.
    EXPECT_FALSE(strategy->GetStrip()->IsShown(L"MonitorHourSell"));
    EXPECT_FALSE(strategy->GetStrip()->IsShown(L"MonitorLongSellText"));
}

// Runs without the view fixture, since the list keeps its items and answers for its cells on its
// own.
TEST(WarZoneSellTips, TheNewestThreeHundredStayNewestFirst)
{
    CListSellTip list(L"Tab\\ZoneStrategy\\List\\List.xml");
    // Makes n tips in rising order, the last being the newest. The code is the running number, so
    // a cell's text tells which tip it holds.
    auto batch = [](int from, int n) {
        std::vector<T_SellTipItem> a;
        for (int i = from; i < from + n; ++i) {
            T_SellTipItem t;
            t.symbol.Format(L"%06d.SZ", i);
            t.shortCode.Format(L"%06d", i);
            a.push_back(t);
        }
        return a;
    };
    list.AddItems(batch(0, 298));
    // 298 and 10 make 308, which is 8 over the limit. The new batch takes rows 0 to 9 in reverse,
    // and the older tips follow from 297 down to 8.
    list.AddItems(batch(1000, 10));
    ASSERT_EQ(list.GetItems().size(), 300u);
    EXPECT_EQ(list.GetCellText(0, 1), CString(L"001009"));
    EXPECT_EQ(list.GetCellText(9, 1), CString(L"001000"));
    EXPECT_EQ(list.GetCellText(10, 1), CString(L"000297"));
    EXPECT_EQ(list.GetCellText(299, 1), CString(L"000008"));  // the 8 oldest went
    list.Clear();
    // A row beyond the items reads as an empty string, on a cleared list as well as just past the
    // last of three tips.
    EXPECT_EQ(list.GetCellText(0, 1), CString());
    list.AddItems(batch(5, 3));
    // Tips 5, 6 and 7 were added, so the newest, 7, is on top and nothing from before Clear is
    // left.
    EXPECT_EQ(list.GetCellText(0, 1), CString(L"000007"));
    EXPECT_EQ(list.GetCellText(3, 1), CString());
}

}  // namespace
