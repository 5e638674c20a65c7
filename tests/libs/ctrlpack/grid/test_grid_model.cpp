// The grid's model without input: sorting 5 000 rows, rows keeping their cells,
// selection following sorted rows, cell kinds, symbol texts and flashes.
#include "grid_test_support.h"

#include "ctrlpack/FaceScheme.h"

#include <algorithm>
#include <cstring>
#include <set>

using namespace gridtest;

namespace {

// One 5 000-row quote table for the sorting tests (sorting reorders it in place;
// every test sorts before it checks).
class GridSort : public ::testing::Test {
protected:
    // googletest runs this once before the first test of a suite. GridSort and the GridSortBy
    // instantiation are separate suites, so each builds its own table through the same static
    // pointer, and the teardown clears it in between.
    static void SetUpTestSuite()
    {
        s_grid = new CGridCtrlSys;
        BuildQuoteTable(*s_grid, kRows);
    }
    static void TearDownTestSuite()
    {
        delete s_grid;
        s_grid = nullptr;
    }
    // The key sits in the item data of the column 0 cell, so it moves with the row and tells which
    // row ended up at a position after a sort.
    static int Key(int row) { return static_cast<int>(s_grid->GetItemData(row, 0)); }

    // Every row still holds the cells made for its key.
    static void ExpectRowsIntact()
    {
        // A duplicated row would repeat a key and leave the set smaller than kRows, which the
        // count after the loop catches.
        std::set<int> keys;
        for (int r = 1; r <= kRows; ++r) {
            int key = Key(r);
            keys.insert(key);
            CString code;
            // The expected code is derived from the key alone: key 7 is odd and gives 600007, key
            // 8 is even and gives 000009. The ASSERT below leaves this helper on a mismatch, not
            // the calling test.
            code.Format(L"%06d", (key % 2 ? 600000 : 1) + key);
            ASSERT_STREQ(s_grid->GetItemText(r, 0), code) << "row " << r;
        }
        EXPECT_EQ(static_cast<int>(keys.size()), kRows);
    }

    // Counts data rows without the header, so valid data rows run from 1 to kRows inclusive.
    static constexpr int kRows = 5000;
    static CGridCtrlSys* s_grid;
};

CGridCtrlSys* GridSort::s_grid = nullptr;

struct SortCase {
    int col;
    BOOL ascending;
    // True compares the cells by GetCompareFloat, false by their text with wcscmp.
    bool numeric;
};

class GridSortBy : public GridSort, public ::testing::WithParamInterface<SortCase> {};

TEST_P(GridSortBy, OrdersTheDataRowsAndKeepsRowsTogether)
{
    const SortCase c = GetParam();
    ASSERT_TRUE(s_grid->SortItems(c.col, c.ascending));
    EXPECT_EQ(s_grid->GetSortColumn(), c.col);
    EXPECT_EQ(s_grid->GetSortAscending(), c.ascending);
    EXPECT_STREQ(s_grid->GetItemText(0, c.col), kQuoteHeaders[c.col]);  // the header stays on top
    for (int r = 2; r <= kRows; ++r) {
        // Checking neighbours is enough: if each adjacent pair is in order, the whole column is.
        // Starting at 2 keeps the header out of the comparison.
        CGridCellBase* a = s_grid->GetCell(r - 1, c.col);
        CGridCellBase* b = s_grid->GetCell(r, c.col);
        if (c.numeric) {
            // Without this check a column whose cells all held FLT_MAX would pass as sorted,
            // because equal values satisfy both comparisons below.
            ASSERT_NE(a->GetCompareFloat(), FLT_MAX);
            if (c.ascending)
                ASSERT_LE(a->GetCompareFloat(), b->GetCompareFloat()) << "rows " << r - 1 << ", " << r;
            else
                ASSERT_GE(a->GetCompareFloat(), b->GetCompareFloat()) << "rows " << r - 1 << ", " << r;
        } else {
            // wcscmp compares code units, so Chinese names are expected in character code order,
            // not in a locale or pinyin order. Equal texts pass in both directions.
            int cmp = wcscmp(a->GetText(), b->GetText());
            ASSERT_TRUE(c.ascending ? cmp <= 0 : cmp >= 0) << "rows " << r - 1 << ", " << r;
        }
    }
    ExpectRowsIntact();
}

INSTANTIATE_TEST_SUITE_P(Columns, GridSortBy,
                         ::testing::Values(SortCase{2, TRUE, true},     // price
                                           SortCase{4, FALSE, true},    // change %
                                           SortCase{9, FALSE, true},    // amount (values with 万 / 亿)
                                           SortCase{0, TRUE, false},    // code text
                                           SortCase{1, FALSE, false},   // Chinese names
                                           SortCase{29, TRUE, false})); // time text

TEST_F(GridSort, EqualValuesKeepTheirPreviousOrder)
{
    // Keys ascending first, then by industry (eight values): within one industry the
    // keys must still ascend.
    ASSERT_TRUE(s_grid->SortItems(0, TRUE));
    // Element i holds the key shown at row i + 1 after the first sort, the order that ties must
    // preserve.
    std::vector<int> before;
    for (int r = 1; r <= kRows; ++r)
        before.push_back(Key(r));
    ASSERT_TRUE(s_grid->SortItems(27, TRUE));
    for (int r = 2; r <= kRows; ++r) {
        // Rows with different industries were ordered by the sort itself; just neighbours inside
        // one industry say anything about ties.
        if (wcscmp(s_grid->GetItemText(r - 1, 27), s_grid->GetItemText(r, 27)) != 0)
            continue;
        // Positions in the earlier order are compared, not the key values, since column 0 sorts by
        // code text: key 2 (000003) comes before key 1 (600001).
        auto pa = std::find(before.begin(), before.end(), Key(r - 1));
        auto pb = std::find(before.begin(), before.end(), Key(r));
        ASSERT_LT(pa, pb) << "rows " << r - 1 << ", " << r;
    }
}

TEST_F(GridSort, SelectionAndFocusFollowTheirRow)
{
    ASSERT_TRUE(s_grid->SortItems(0, TRUE));
    s_grid->SetSelectedSingleRow(1234);
    // The row number is expected to change with the next sort, so the key is remembered to
    // recognise the row afterwards.
    const int key = Key(1234);
    ASSERT_TRUE(s_grid->SortItems(4, FALSE));
    CCellRange sel = s_grid->GetSelectedCellRange();
    ASSERT_TRUE(sel.IsValid());
    EXPECT_EQ(sel.GetMinRow(), sel.GetMaxRow());
    EXPECT_EQ(Key(sel.GetMinRow()), key);
    EXPECT_EQ(s_grid->GetFocusCell().row, sel.GetMinRow());
    // Column 5 is neither the sorted column nor column 0, so this shows that the selected state
    // covers other cells of the row too.
    EXPECT_TRUE(s_grid->GetCell(sel.GetMinRow(), 5)->IsSelected());
    // The grid is shared by the suite, so the selection is cleared here and does not carry over
    // into later tests.
    s_grid->ResetSelectedRange();
    EXPECT_EQ(s_grid->GetSelectedCount(), 0);
}

TEST_F(GridSort, ReSortAppliesTheLastSortAgain)
{
    // Descending order puts the highest prices in rows 1 to 5, so giving those rows negative
    // compare values is sure to break it. Their texts stay as they were.
    ASSERT_TRUE(s_grid->SortItems(2, FALSE));
    // New prices for a few rows break the order; ReSort restores it.
    for (int r = 1; r <= 5; ++r)
        s_grid->GetCell(r, 2)->SetCompareFloat(-1.0f * r);
    ASSERT_TRUE(s_grid->ReSort());
    for (int r = 2; r <= kRows; ++r)
        ASSERT_GE(s_grid->GetCell(r - 1, 2)->GetCompareFloat(), s_grid->GetCell(r, 2)->GetCompareFloat());
    // The lowered values -1 to -5 sort to the bottom in that order, so the row given -5 ends up
    // last.
    EXPECT_EQ(s_grid->GetCell(kRows, 2)->GetCompareFloat(), -5.0f);
    // The item data was not touched, so Key still names the right source row for rebuilding the
    // cells.
    FillQuoteRow(*s_grid, kRows, Key(kRows));  // restore the row's own values
    // Covers rows 4996 to 4999; together with row 5000 above, these are the five changed rows at
    // their new places. The table is not in price order afterwards.
    for (int r = kRows - 4; r < kRows; ++r)
        FillQuoteRow(*s_grid, r, Key(r));
}

// Rotation ranks as a panel orders its rows: the higher rank first; column 2 breaks ties.
int RotationRank(const CGridCellBase* p)
{
    CString t = p->GetText();
    return t == L"开始轮动" ? 4 : t == L"轮动中" ? 3 : t == L"轮空" ? 2 : 1;
}

// The callback is not told which column it compares, so it decides by the text: a leading digit
// means column 2, anything else is ranked as a state. Digits are compared as text, which is enough
// for the one-digit values used here but would put 10 before 2.
int CompareRotation(const CGridCellBase* a, const CGridCellBase* b, LPARAM lParam)
{
    const auto* grid = reinterpret_cast<const CGridCtrl*>(lParam);
    if (a->GetText()[0] >= L'0' && a->GetText()[0] <= L'9')
        return wcscmp(a->GetText(), b->GetText());
    int ra = RotationRank(a), rb = RotationRank(b);
    EXPECT_NE(grid, nullptr);
    // The signs are swapped on purpose: a higher rank returns -1 and so comes first when the
    // direction is 1.
    return ra < rb ? 1 : (ra > rb ? -1 : 0);
}

TEST(GridSortDirect, ListedColumnsDecideInTurn)
{
    CGridCtrl grid(1, 3, 1, 0);
    const wchar_t* rows[][3] = {{L"a", L"轮空", L"2"}, {L"b", L"开始轮动", L"1"}, {L"c", L"轮动中", L"3"},
                                {L"d", L"开始轮动", L"0"}, {L"e", L"其他", L"9"}};
    for (auto& r : rows) {
        int n = grid.InsertRow(r[0]);
        grid.SetItemText(n, 1, r[1]);
        grid.SetItemText(n, 2, r[2]);
    }
    // The order of the entries is their priority: column 1 decides, and column 2 is consulted when
    // column 1 compares equal.
    CArray<int, int> cols;
    cols.Add(1);
    cols.Add(2);
    ASSERT_TRUE(grid.SortItemsDirect(&CompareRotation, cols, 1, reinterpret_cast<LPARAM>(&grid)));
    // d and b share the top rank, and column 2 puts d (0) before b (1). Then follow c with rank 3,
    // a with rank 2 and e with rank 1.
    const wchar_t* expected[] = {L"d", L"b", L"c", L"a", L"e"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(grid.GetItemText(i + 1, 0), expected[i]) << i;
    // Any direction other than 1 reverses the comparison.
    ASSERT_TRUE(grid.SortItemsDirect(&CompareRotation, cols, 0, reinterpret_cast<LPARAM>(&grid)));
    // The tie break is reversed as well, so the result is the exact mirror: e, a, c, b, d.
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(grid.GetItemText(i + 1, 0), expected[4 - i]) << i;
}

// Virtual mode sorts a row order; the owner's comparison may even answer true for
// equal rows (as list views do with their ascending flag).
bool g_virtualAscending = true;
std::vector<int> g_virtualValues;
// The arguments are data row numbers. For equal values both SloppyLess(a, b) and SloppyLess(b, a)
// return true, which violates the strict weak ordering std::sort demands, so a sort using this
// answer must not depend on that rule.
bool SloppyLess(int a, int b)
{
    int va = g_virtualValues[static_cast<size_t>(a)], vb = g_virtualValues[static_cast<size_t>(b)];
    return va == vb ? g_virtualAscending : va < vb;
}

TEST(GridVirtualOrder, SortsTheRowOrderWithTheOwnersComparison)
{
    const int kRows = 3000;
    CGridCtrlNormalSys grid;
    grid.SetVirtualMode(TRUE);
    grid.SetColumnCount(4);
    grid.SetFixedRowCount(1);
    grid.SetRowCount(kRows + 1);
    // Index 0 stands for the header row, so data row numbers can be used as indexes directly.
    g_virtualValues.assign(kRows + 1, 0);
    // The values repeat every 97 rows: rows 1 and 98 both get 62. Over 3000 rows each value occurs
    // 30 or 31 times, which gives the comparison plenty of ties.
    for (int r = 1; r <= kRows; ++r)
        g_virtualValues[static_cast<size_t>(r)] = (r * 7919) % 97;  // many equal values
    grid.SetVirtualCompare(&SloppyLess);
    EXPECT_EQ(grid.GetCell(1, 1), nullptr);  // no stored cells

    for (BOOL asc : {TRUE, FALSE}) {
        ASSERT_TRUE(grid.SortItems(2, asc));
        // With 3000 shown rows, all in range and none repeated, the order must be a complete
        // permutation of the data rows.
        std::vector<bool> seen(kRows + 1, false);
        for (int show = 1; show <= kRows; ++show) {
            int data = grid.GetDataRowNO(show);
            ASSERT_GE(data, 1);
            ASSERT_LE(data, kRows);
            ASSERT_FALSE(seen[static_cast<size_t>(data)]) << "data row twice: " << data;
            seen[static_cast<size_t>(data)] = true;
            int no = 0;
            // The lookup from data row to shown row has to be the exact inverse of GetDataRowNO.
            ASSERT_TRUE(grid.GetShowRowNO(data, no));
            ASSERT_EQ(no, show);
            if (show > 1) {
                int prev = g_virtualValues[static_cast<size_t>(grid.GetDataRowNO(show - 1))];
                int cur = g_virtualValues[static_cast<size_t>(data)];
                ASSERT_TRUE(asc ? prev <= cur : prev >= cur) << show;
            }
        }
    }
    EXPECT_EQ(grid.GetDataRowNO(0), 0);  // the header maps to itself
    int no = 0;
    // The two lookups differ for the header: GetDataRowNO returns 0 for row 0, while GetShowRowNO
    // reports failure.
    EXPECT_FALSE(grid.GetShowRowNO(0, no));
    grid.ResetVirtualOrder();
    // After the reset a shown row is its own data row again.
    EXPECT_EQ(grid.GetDataRowNO(17), 17);
}

TEST(GridCells, SetCellTypeKeepsTheAttributesAndSkipsTheSameClass)
{
    CGridCtrlSys grid(3, 3, 1, 1);
    CGridCellBase* p = grid.GetCell(1, 1);
    p->SetText(L"+12.30");
    p->SetFormat(0x826);
    p->SetData(77);
    p->SetCompareFloat(12.3f);
    p->SetMarkText(L"T");
    static_cast<CGridCellSys*>(p)->SetDefaultTextColor(ESCReportPrice);
    ASSERT_TRUE(grid.SetCellType(1, 1, RUNTIME_CLASS(CGridCellSymbol)));
    // An object cannot change its class, so the position now holds a different cell. It has to be
    // fetched again, and p is not used from here on.
    CGridCellBase* q = grid.GetCell(1, 1);
    ASSERT_TRUE(q->IsKindOf(RUNTIME_CLASS(CGridCellSymbol)));
    EXPECT_STREQ(q->GetText(), L"+12.30");
    EXPECT_EQ(q->GetFormat(), 0x826u);
    EXPECT_EQ(q->GetData(), 77);
    EXPECT_EQ(q->GetCompareFloat(), 12.3f);
    EXPECT_EQ(q->GetMarkText(), CString(L"T"));
    EXPECT_EQ(static_cast<CGridCellSys*>(q)->GetDefaultTextColorIndex(), ESCReportPrice);
    // The same class again is free (the cell object stays); bReCreate makes a new one.
    ASSERT_TRUE(grid.SetCellType(1, 1, RUNTIME_CLASS(CGridCellSymbol), FALSE));
    EXPECT_EQ(grid.GetCell(1, 1), q);
    ASSERT_TRUE(grid.SetCellType(1, 1, RUNTIME_CLASS(CGridCellSymbol), TRUE));
    EXPECT_STREQ(grid.GetCell(1, 1)->GetText(), L"+12.30");
    // Not a cell class, or out of range: refused.
    EXPECT_FALSE(grid.SetCellType(1, 1, RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(grid.SetCellType(9, 1, RUNTIME_CLASS(CGridCellSymbol)));
}

TEST(GridCells, FixedStateFollowsTheFixedCounts)
{
    CGridCtrl grid(4, 4, 1, 1);
    EXPECT_TRUE(grid.GetCell(0, 2)->IsFixedRow());
    EXPECT_TRUE(grid.GetCell(2, 0)->IsFixedCol());
    EXPECT_FALSE(grid.GetCell(2, 2)->IsFixed());
    // Changing the count must update cells that already exist, both when it grows here and when it
    // drops to zero below.
    grid.SetFixedRowCount(2);
    EXPECT_TRUE(grid.GetCell(1, 2)->IsFixedRow());
    grid.SetFixedColumnCount(0);
    EXPECT_FALSE(grid.GetCell(2, 0)->IsFixed());
    // Inserted rows inside the fixed rows are fixed; rows below shift.
    grid.InsertRow(L"x", 0);
    EXPECT_TRUE(grid.GetCell(0, 1)->IsFixedRow());
    EXPECT_STREQ(grid.GetItemText(0, 0), L"x");
    EXPECT_EQ(grid.GetRowCount(), 5);
}

TEST(GridCells, RowEditsMoveSelectionAndFocusWithTheRows)
{
    CGridCtrlSys grid(10, 3, 1, 0);
    grid.SetListMode(TRUE);
    grid.SetSelectedSingleRow(5);
    ASSERT_EQ(grid.GetFocusCell().row, 5);
    // Inserting above the selected row pushes it from 5 to 6, and the old position must not stay
    // selected.
    grid.InsertRow(L"new", 2);
    EXPECT_EQ(grid.GetFocusCell().row, 6);
    EXPECT_TRUE(grid.IsCellSelected(6, 1));
    EXPECT_FALSE(grid.IsCellSelected(5, 1));
    grid.DeleteRow(1);
    EXPECT_EQ(grid.GetFocusCell().row, 5);
    EXPECT_TRUE(grid.IsCellSelected(5, 2));
    grid.DeleteRow(5);  // the selected row itself
    EXPECT_FALSE(grid.GetFocusCell().IsValid());
    EXPECT_EQ(grid.GetSelectedCount(), 0);
    // One insert and two deletes leave nine rows, 0 to 8, so this selects the last two.
    grid.SetSelectedRange(7, 0, 8, 2);
    POSITION pos = grid.GetFirstSelectedRowPosition();
    std::vector<int> rows;
    while (pos)
        rows.push_back(grid.GetNextSelectedRow(pos));
    EXPECT_EQ(rows, (std::vector<int>{7, 8}));
    // Rows 0 to 7 remain, so the selection is cut back to row 7 and not dropped entirely.
    grid.SetRowCount(8);  // drops row 8
    EXPECT_EQ(grid.GetSelectedCellRange().GetMaxRow(), 7);
    grid.DeleteNonFixedRows();
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.GetSelectedCount(), 0);
}

struct SymbolCase {
    const wchar_t* text;
    int mark;
    const wchar_t* shown;
};

class GridSymbolText : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(GridSymbolText, MarkAndShownText)
{
    const SymbolCase c = GetParam();
    CGridCellSymbol cell;
    cell.SetText(c.text);
    EXPECT_EQ(cell.GetSymbolMark(), c.mark);
    EXPECT_STREQ(cell.GetShowText(), c.shown);
}

// At most one leading character is taken as the mark: plus gives 1, minus gives -1, a space gives
// 0. The rest is shown, so --0.30 keeps its second minus and shows -0.30. A text starting with a
// digit is shown whole.
INSTANTIATE_TEST_SUITE_P(Texts, GridSymbolText,
                         ::testing::Values(SymbolCase{L"+12.50", 1, L"12.50"}, SymbolCase{L"--0.30", -1, L"-0.30"},
                                           SymbolCase{L"++1.20%", 1, L"+1.20%"}, SymbolCase{L" 8.88", 0, L"8.88"},
                                           SymbolCase{L"1.2万", 0, L"1.2万"}, SymbolCase{L"", 0, L""}));

struct BlinkCase {
    const wchar_t* before;
    const wchar_t* after;
    BOOL enabled;
    // 1 means the value rose, -1 that it fell, 2 that the text changed without being a number, and
    // 0 that there is no flash.
    int direction;
};

class GridBlink : public ::testing::TestWithParam<BlinkCase> {};

TEST_P(GridBlink, ChangedValuesFlashByDirection)
{
    const BlinkCase c = GetParam();
    CGridCtrlSys grid(2, 2, 1, 0);
    grid.EnableBlink(c.enabled);
    CGridCellBase* p = grid.GetCell(1, 1);
    // Sets the starting value without asking for a flash; the TRUE in the next call requests the
    // comparison with it.
    p->SetText(c.before);
    p->SetText(c.after, TRUE);
    // The new text must be stored in every case, also when blinking is disabled.
    EXPECT_STREQ(p->GetText(), c.after);
    EXPECT_EQ(p->GetBlinkDirection(), c.direction);
}

INSTANTIATE_TEST_SUITE_P(Changes, GridBlink,
                         ::testing::Values(BlinkCase{L"+10.00", L"+10.50", TRUE, 1},
                                           BlinkCase{L"10.5", L"10.2", TRUE, -1},
                                           BlinkCase{L"--0.20", L"--0.30", TRUE, -1},
                                           BlinkCase{L"停牌", L"复牌", TRUE, 2},
                                           BlinkCase{L"+10.00", L"+10.00", TRUE, 0},
                                           BlinkCase{L"+10.00", L"+10.50", FALSE, 0}));

} // namespace

namespace {

TEST(GridCells, ImageCellWithoutItsImageStillMeasuresItsLabel)
{
    CGridCtrlSys grid(2, 2, 1, 0);
    ASSERT_TRUE(grid.SetCellType(1, 1, RUNTIME_CLASS(CGridCellImage)));
    // The cast is valid because the cell type was changed first; a pointer fetched before that
    // would refer to the old cell.
    auto* p = static_cast<CGridCellImage*>(grid.GetCell(1, 1));
    p->SetImage(987654u, 3, CGridCellImage::EIALeft);
    EXPECT_EQ(p->GetImageSize(), CSize(0, 0));
    EXPECT_EQ(p->GetFrameCount(), 3);
    CSize bare = p->GetCellExtent(nullptr);
    p->SetMarkText(L"预警");
    // The mark text needs this state bit to count in the measured width. It is combined with the
    // current state so that other bits survive.
    p->SetState(p->GetState() | GVIS_MARKTEXT);
    EXPECT_GT(p->GetCellExtent(nullptr).cx, bare.cx + 10);
}

} // namespace

// A font grown by a ratio scales the column widths by it (fixed columns too).
struct ScaleCase {
    // Becomes the suffix of the test name, so it must be unique and may hold just letters, digits
    // and underscores.
    const char* name;
    float ratio;
    int minWidth;
    std::vector<int> before;
    std::vector<int> after;
};

class GridScaleColumns : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(GridScaleColumns, WidthsFollowTheRatio)
{
    const ScaleCase& c = GetParam();
    // One fixed column, so the first width in each case belongs to a fixed column and must scale
    // like the others.
    CGridCtrlSys grid(2, int(c.before.size()), 1, 1);
    for (size_t i = 0; i < c.before.size(); ++i)
        grid.SetColumnWidth(int(i), c.before[i]);
    grid.AutoSizeColumnslv(c.ratio, c.minWidth);
    for (size_t i = 0; i < c.after.size(); ++i)
        EXPECT_EQ(grid.GetColumnWidth(int(i)), c.after[i]) << "column " << i;
}

// Results round to the nearest pixel with halves going up: 107 * 1.1 = 117.7 gives 118, and 161 *
// 0.5 = 80.5 gives 81. The minimum lifts 90 * 0.1 = 9 to 20, but a width of 0 stays 0 despite it.
// A ratio of 0 leaves the widths alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridScaleColumns,
    ::testing::Values(ScaleCase{"Wider", 1.1f, 0, {90, 160, 107}, {99, 176, 118}},
                      ScaleCase{"Narrower", 0.5f, 0, {90, 161, 107}, {45, 81, 54}},
                      ScaleCase{"SameFont", 1.0f, 0, {90, 160, 107}, {90, 160, 107}},
                      ScaleCase{"FloorKept", 0.1f, 20, {90, 400}, {20, 40}},
                      ScaleCase{"HiddenStaysHidden", 2.0f, 20, {0, 50}, {0, 100}},
                      ScaleCase{"NoRatioNoChange", 0.0f, 0, {90, 160}, {90, 160}}),
    [](const ::testing::TestParamInfo<ScaleCase>& i) { return std::string(i.param.name); });
