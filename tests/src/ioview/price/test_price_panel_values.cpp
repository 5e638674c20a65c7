// The value cells of the quote panel: a golden table of texts and colours per layout from
// one fixed realtime record, the inner-volume text, and pushes that rewrite only the cells
// whose fields changed.
#include "price_panel_support.h"

#include "centerhub/IoViewListner.h"
#include "commonlib/EtcConfig.h"
#include "commonlib/NumberFormat.h"

#include <cfloat>

#include <set>
#include <utility>
#include <vector>

using namespace pricetest;

namespace {

// Colours as Colour() reports them here: 1, 0 and -1 for cells coloured by direction, and 100 plus
// a colour index for plain cells, so one int column in the tables can expect either sort.
constexpr int kRise = 1, kFlat = 0, kFall = -1;
constexpr int kVolume = 100 + ESCSpecialText;  // plain cell in the volume colour
constexpr int kText = 100 + ESCText;           // plain cell in the text colour

// One expected cell. The text is compared exactly in UTF-8, so "-" (no value) and "" (nothing
// written) are different expectations.
struct T_Cell {
    int row, col;
    const char* text;
    int colour;
};

// A layout is picked by type and code together: type 0 with code T1 and type 0 with BRC lay out
// different grids. Cells that a case doesn't list aren't checked, so a new cell in a layout needs
// its own entry here.
struct T_GoldenCase {
    const char* what;
    int type;
    const wchar_t* code;
    int buySellType;
    std::vector<T_Cell> cells;
};

using Snapshot = std::vector<std::vector<std::pair<CString, int>>>;

} // namespace

// Adds whole-grid snapshots to the panel fixture, so a test can prove that cells it doesn't name
// stayed as they were.
class PanelValues : public PanelTest {
protected:
    // Takes the text and colour of each cell by row and column. Snapshots compare with ==, so a
    // changed colour under an unchanged text counts as a difference, and so does another number of
    // rows.
    Snapshot Snap() const
    {
        Snapshot s(size_t(panel.m_GridCtrl.GetRowCount()));
        for (int r = 0; r < panel.m_GridCtrl.GetRowCount(); ++r)
            for (int c = 0; c < panel.m_GridCtrl.GetColumnCount(); ++c)
                s[size_t(r)].push_back({panel.m_GridCtrl.GetItemText(r, c), Colour(r, c)});
        return s;
    }
};

TEST_F(PanelValues, EveryLayoutShowsTheFixedRecordWithItsTextsAndColours)
{
    // The order imbalance and its difference come from the levels: bids 1500, asks 750.
    const T_GoldenCase cases[] = {
        {"stock", 1, L"T1", 1,
         {{0, 1, "10.80", kRise},   {0, 3, "9.80", kFall},     {0, 5, "11.00", kRise},   {1, 1, "9.60", kFall},
          {1, 3, "10.00", kFlat},   {1, 5, "9.00", kFall},     {2, 1, "1.25", kFlat},    {2, 3, "3.50%", kRise},
          {2, 5, "15.20", kFlat},   {3, 1, "5.00%", kRise},    {3, 3, "12.00%", kRise},  {3, 5, "5.00", kFlat},
          {4, 1, "7.00万", kRise},  {4, 3, "2.50亿", kFlat},   {4, 5, "10.50亿", kFlat}, {5, 1, "5.35万", kFall},
          {5, 3, "12.35万", kFlat}, {5, 5, "21.00亿", kFlat},  {6, 1, "33.33%", kRise},  {6, 5, "750", kRise}}},
        {"index", 3, L"T1", 1,
         {{0, 1, "10.50", kRise}, {1, 1, "9.80", kFall}, {2, 1, "10.00", kFlat}, {3, 1, "0.50", kRise},
          {4, 1, "5.00%", kRise}, {5, 1, "12.35万", kVolume}, {6, 1, "2.50亿", kVolume}, {7, 1, "10.80", kRise},
          {8, 1, "9.60", kFall}}},
        {"warrant", 6, L"T1", 1,
         {{0, 1, "0.33%", kRise},  {0, 3, "-", kFlat},        {1, 1, "11.00", kRise},  {1, 3, "250", kVolume},
          {5, 1, "10.60", kRise},  {5, 3, "50", kVolume},     {6, 1, "10.40", kRise},  {10, 1, "10.00", kFlat},
          {10, 3, "500", kVolume}, {11, 1, "10.50", kRise},   {11, 3, "9.80", kFall},  {12, 1, "0.50", kRise},
          {12, 3, "10.80", kRise}, {13, 1, "5.00%", kRise},   {13, 3, "9.60", kFall},  {14, 1, "12.35万", kVolume},
          {14, 3, "1.25", kText},  {15, 1, "7.00万", kRise},  {15, 3, "5.35万", kFall}, {16, 1, "0.50", kRise},
          {16, 3, "-", kText},     {17, 1, "-", kText},       {18, 3, "-", kText},     {19, 3, "-", kFlat},
          {20, 1, "-", kText},     {20, 3, "-", kFlat}}},
        {"options", 12, L"T1", 1,
         {{0, 1, "9.80", kFall}, {0, 3, "10.00", kFlat}, {1, 1, "10.80", kRise}, {1, 3, "9.60", kFall},
          {2, 1, "11.00", kRise}, {2, 3, "250", kFlat}, {6, 1, "10.60", kRise}, {7, 1, "10.40", kRise},
          {7, 3, "100", kFlat}, {11, 1, "10.00", kFlat}, {11, 3, "500", kFlat}}},
        {"short layout 13", 13, L"T1", 1,
         {{0, 1, "10.80", kRise}, {0, 3, "9.60", kFall}, {1, 1, "9.80", kFall}, {1, 3, "10.00", kFall},
          {2, 1, "123456.00", kRise}, {2, 3, "250000000.00", kRise}}},
        {"short layout 17", 17, L"T1", 1,
         {{0, 1, "9.80", kFall}, {0, 3, "10.00", kFlat}, {1, 1, "10.80", kRise}, {1, 3, "9.60", kFall},
          {2, 1, "12.35万", kRise}, {2, 3, "2.50亿", kRise}}},
        {"futures against the previous settlement", 0, L"T1", 1,
         {{0, 1, "33.33%", kRise},  {0, 3, "750", kRise},     {1, 1, "10.60", kRise},  {1, 3, "50", kVolume},
          {2, 1, "10.40", kRise},   {2, 3, "100", kVolume},    {3, 1, "10.50", kRise},  {3, 3, "10.20", kRise},
          {4, 1, "1.00", kRise},    {4, 3, "9.50", kFlat},     {5, 1, "10.53%", kRise}, {5, 3, "9.80", kRise},
          {6, 1, "123456", kVolume}, {6, 3, "10.80", kRise},   {7, 1, "12", kVolume},   {7, 3, "9.60", kRise},
          {8, 1, "5000", kVolume},  {8, 3, "200", kVolume},    {9, 1, "70000", kRise},  {9, 3, "5.35万", kFall},
          {10, 1, "6", kRise},      {10, 3, "", 100 + ESCKeep}, {11, 1, "6.18万", kVolume}, {11, 3, "6.16万", kVolume}}},
        {"special code", 0, L"BRC", 1,
         {{0, 1, "11.00", kRise}, {4, 3, "50", kVolume}, {10, 1, "10.50", kRise}, {10, 3, "10.20", kRise},
          {11, 1, "1.00", kRise}, {11, 3, "9.50", kFlat}, {13, 1, "12.35万", kVolume}, {14, 1, "12", kVolume},
          {15, 1, "5000", kVolume}, {15, 3, "200", kVolume}, {16, 1, "7.00万", kRise}, {16, 3, "5.35万", kFall}}},
        {"spot 9", 9, L"T1", 1,
         {{0, 1, "10.50", kRise}, {0, 3, "10.20", kRise}, {1, 1, "0.50", kRise}, {1, 3, "9.50", kFall},
          {2, 1, "5.00%", kRise}, {2, 3, "9.80", kFall}, {3, 1, "10.80", kRise}, {3, 3, "9.60", kFall}}},
        {"spot 2, buy/sell type 2: previous close against the settlement", 2, L"T1", 2, {{1, 3, "10.00", kRise}}},
        {"spot 2, another buy/sell type: empty", 2, L"T1", 3, {{1, 3, "", kFlat}}},
        {"foreign futures", 5, L"T1", 1,
         {{0, 1, "10.60", kRise}, {0, 3, "10.40", kRise}, {1, 1, "10.50", kRise}, {2, 3, "9.50", kFall}}},
    };

    for (const T_GoldenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to precede the Show calls, since the cells are filled while the merchandise changes.
        // The two "spot 2" cases show the same merchandise and differ in this setting alone: 2
        // gives "10.00", 3 an empty cell.
        ConfigManagerTestAccess::SetBuySellType(c.buySellType);
        Show(Merch(1));  // a different merchandise first, so each case is a change
        Show(Merch(c.type, c.code));
        for (const T_Cell& cell : c.cells) {
            EXPECT_EQ(U8(Text(cell.row, cell.col)), cell.text) << "row " << cell.row << " col " << cell.col;
            EXPECT_EQ(Colour(cell.row, cell.col), cell.colour) << "row " << cell.row << " col " << cell.col;
        }
        // Stock values are aligned left and those of the other layouts right. One value cell, the
        // first listed, stands for the layout.
        const UINT nFormat = c.type == 1 ? UINT(DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX)
                                         : UINT(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        EXPECT_EQ(panel.m_GridCtrl.GetCell(c.cells[0].row, c.cells[0].col)->GetFormat(), nFormat);
    }
}

// A missing field must not look like a real price or ratio of zero. Two ways of missing are tried:
// a record whose fields were never filled, and no record at all.
TEST_F(PanelValues, FieldsTheMarketDoesNotHaveShowDashesNotZeros)
{
    // A stock quoted with its latest and previous prices only: no high, no limits, no
    // ratios, no levels, no finance data.
    CMerch* stock = Merch(1);
    *stock->m_pRealtimePrice = CRealtimePrice();
    // These two prices are all the stock has; the rest of the record keeps its default values.
    stock->m_pRealtimePrice->m_fPricePrevClose = 10.f;
    stock->m_pRealtimePrice->m_fPriceNew = 10.5f;
    // The pointer is cleared after the delete because Show reads the merchandise again and would
    // otherwise follow it into freed memory.
    delete stock->m_pFinanceData;
    stock->m_pFinanceData = nullptr;
    Show(stock);
    // With the full record these same cells show 10.80, 11.00, 15.20, 5.00, 10.50亿, 33.33% and
    // 750, so a dash here comes from the missing data and not from the layout.
    for (auto [r, c] : {std::pair{0, 1}, {0, 5}, {2, 5}, {3, 5}, {4, 5}, {6, 1}, {6, 5}})
        EXPECT_EQ(U8(Text(r, c)), "-") << r << "," << c;
    // Without any realtime record the prices are dashes and the change cells " -".
    CMerch* m = Merch(6);
    // The warrant layout is built even without a record. The four cells checked below hold 10.50,
    // 0.50, 5.00% and 12.35万 when there is one.
    delete m->m_pRealtimePrice;
    m->m_pRealtimePrice = nullptr;
    Show(m);
    EXPECT_EQ(U8(Text(11, 1)), "-");
    EXPECT_EQ(U8(Text(12, 1)), "-");
    EXPECT_EQ(U8(Text(13, 1)), "-");
    EXPECT_EQ(U8(Text(14, 1)), "-");
}

// The first argument is the total and the third the outer volume. The middle one decides whether
// there is a result: 0 gives a dash, FLT_MAX an empty text, and 1 lets the subtraction run.
// Working from the displayed texts keeps the three figures on the panel consistent with each
// other.
TEST(PanelTexts, InnerVolumeComesFromTheDisplayedTexts)
{
    EXPECT_EQ(CIoViewPrice::FormatInnerVolumeText(12000.f, 0.f, 5000.f), CString(L"-"));
    EXPECT_TRUE(CIoViewPrice::FormatInnerVolumeText(12000.f, FLT_MAX, 5000.f).IsEmpty());
    // 1.2万 shown for 12049 and 5000 shown: 7000, not 7049.
    EXPECT_EQ(StripSymbolStringMark(CIoViewPrice::FormatInnerVolumeText(12049.f, 1.f, 5000.f)), CString(L"7000"));
    // Both the simplified and the traditional unit characters scale the number, a leading sign is
    // dropped (-7000 gives 7000), and a lone dash counts as 0.
    const struct {
        const wchar_t* text;
        float value;
    } parsed[] = {{L"1.20万", 12000.f}, {L"+3.5亿", 3.5e8f}, {L"-7000", 7000.f}, {L"2.5萬", 25000.f},
                  {L"1.5億", 1.5e8f},   {L"12", 12.f},      {L"-", 0.f}};
    for (const auto& p : parsed)
        EXPECT_FLOAT_EQ(CIoViewPrice::ParseDisplayedNumber(p.text), p.value) << U8(p.text);
}

namespace {

// One push and the cells it may touch. Whatever is in neither set must stay as it was, so an empty
// pair of sets means that the push changes nothing. Cells in "own" are checked for a change but
// not against the full update, which may show another figure there.
struct T_PushCase {
    const char* what;
    int type;
    const wchar_t* code;
    std::vector<int> bits;
    std::set<std::pair<int, int>> cells;  // the cells the push rewrites as a full update would
    std::set<std::pair<int, int>> own;    // rewritten from the push's own figures
};

} // namespace

// Three snapshots are compared: before the push, after it, and after a full update. The record is
// changed in many fields at once, so a cell rewritten without its bit being set shows a new figure
// and is caught.
TEST_F(PanelValues, APushRewritesOnlyTheCellsOfItsFields)
{
    // Level bits run on from level 0, so EQPFSellPrice0 + 1 is the second ask and EQPFBuyVolume0 +
    // 2 the third bid. A field can reach several cells: the latest price also moves the change and
    // the percentage, and the outer volume also moves the inner volume.
    const T_PushCase cases[] = {
        {"futures open", 0, L"T1", {EQPFPriceOpen}, {{5, 3}}},
        {"futures latest", 0, L"T1", {EQPFPriceNew}, {{3, 1}, {4, 1}, {5, 1}}},
        {"futures previous settlement moves the coloured prices but the best levels", 0, L"T1", {EQPFPricePrevSettle},
         {{3, 1}, {3, 3}, {4, 1}, {4, 3}, {5, 1}, {5, 3}, {6, 3}, {7, 3}}},
        {"futures open interest", 0, L"T1", {EQPFHoldTotal}, {{8, 1}, {8, 3}, {11, 1}, {11, 3}}},
        {"futures best bid volume: the imbalance from the five levels", 0, L"T1", {EQPFBuyVolume0}, {{2, 3}},
         {{0, 1}, {0, 3}}},
        {"futures outer volume", 0, L"T1", {EQPFBuyVolume}, {{9, 1}, {9, 3}}},
        {"index high", 3, L"T1", {EQPFPriceHigh}, {{7, 1}}},
        {"index volume", 3, L"T1", {EQPFVolumeTotal}, {{5, 1}}},
        {"warrant ask 2 price", 6, L"T1", {EQPFSellPrice0 + 1}, {{4, 1}}},
        {"warrant bid 3 volume", 6, L"T1", {EQPFBuyVolume0 + 2}, {{0, 1}, {8, 3}}},
        {"options previous settlement under 昨收", 12, L"T1", {EQPFPricePrevSettle}, {}, {{0, 3}}},
        {"short 17 volume: never on a push", 17, L"T1", {EQPFVolumeTotal, EQPFAmountTotal}, {}},
        {"special code average", 0, L"BRC", {EQPFPriceAvg}, {{10, 3}}},
        {"spot 9 low", 9, L"T1", {EQPFPriceLow}, {{3, 3}}},
    };

    for (const T_PushCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Several cases share one merchandise, and showing it twice in a row would leave the
        // previous case's cells in place.
        Show(Merch(1));
        CMerch* m = Merch(c.type, c.code);
        // Undoes the previous case's changes. Without it the record would already hold 10.1 and
        // the rest, and the "changed" checks would find equal texts.
        FillRecord(*m->m_pRealtimePrice);
        Show(m);
        const Snapshot before = Snap();

        // Every field moves; the push names only some of them.
        CRealtimePrice& p = *m->m_pRealtimePrice;
        // The new figures differ from the fixed record in the displayed decimals too. For futures
        // the latest price becomes 10.10, and its change 10.1 - 9.7 = 0.40 where 1.00 stood
        // before.
        p.m_fPricePrevAvg = 9.7f;
        p.m_fPriceNew = 10.1f;
        p.m_fPriceOpen = 9.9f;
        p.m_fPriceHigh = 10.9f;
        p.m_fPriceLow = 9.55f;
        p.m_fPriceAvg = 10.05f;
        p.m_fVolumeTotal = 200000.f;
        p.m_fAmountTotal = 3.1e8f;
        p.m_fHoldTotal = 5100.f;
        p.m_fBuyVolume = 90000.f;
        // Each of the five bids grows by 7, taking their sum from 1500 to 1535 against asks of
        // 750, so the difference moves from 750 to 785.
        for (int i = 0; i < 5; ++i) {
            p.m_astSellPrices[i].m_fPrice += 0.05f;
            p.m_astBuyPrices[i].m_fVolume += 7.f;
        }
        T_QuotePushFlag flags;
        for (int b : c.bits)
            flags.SetBit(b);
        // The push must come before the full update, which would write the new figures everywhere
        // and leave the push nothing to show.
        panel.OnVDataRealtimePricePush(m, &flags);
        const Snapshot pushed = Snap();
        panel.OnVDataRealtimePriceUpdate(m);
        const Snapshot full = Snap();

        for (size_t r = 0; r < before.size(); ++r) {
            for (size_t col = 0; col < before[r].size(); ++col) {
                const std::pair<int, int> at{int(r), int(col)};
                // Checked ahead of the other set, because these cells need not equal the full
                // update.
                if (c.own.count(at)) {
                    EXPECT_NE(pushed[r][col].first, before[r][col].first) << "changed: " << r << "," << col;
                } else if (c.cells.count(at)) {
                    EXPECT_EQ(pushed[r][col], full[r][col]) << "rewritten as a full update: " << r << "," << col;
                    // Compares the text alone: a price can move and keep its direction colour.
                    EXPECT_NE(pushed[r][col].first, before[r][col].first) << "changed: " << r << "," << col;
                } else {
                    EXPECT_EQ(pushed[r][col], before[r][col]) << "untouched: " << r << "," << col;
                }
            }
        }
    }
}

// For a stock the flags don't select cells: even an empty set rewrites the grid. The one trace of
// a push is the imbalance, which gets two decimals where a full update uses the merchandise's own
// number.
TEST_F(PanelValues, AStockPushRewritesEverythingWithTwoDecimalsForTheImbalance)
{
    CMerch* m = Merch(1);
    // Set before the merchandise is shown, so that the first fill already uses three decimals.
    m->m_MerchInfo.m_iSaveDec = 3;
    Show(Merch(4));
    Show(m);
    EXPECT_EQ(U8(Text(6, 1)), "33.333%");
    m->m_pRealtimePrice->m_fPriceHigh = 11.2f;
    T_QuotePushFlag none;
    panel.OnVDataRealtimePricePush(m, &none);
    EXPECT_EQ(U8(Text(6, 1)), "33.33%");
    EXPECT_EQ(U8(Text(0, 1)), "11.200");
    panel.OnVDataRealtimePriceUpdate(m);
    EXPECT_EQ(U8(Text(6, 1)), "33.333%");
}

// An update is dropped in three situations: it concerns another merchandise, the panel doesn't
// attend its own, or a splitter is being dragged.
TEST_F(PanelValues, UpdatesForOtherMerchandiseOrDuringADragChangeNothing)
{
    CMerch* m = Merch(0);
    Show(m);
    const Snapshot before = Snap();
    // Changes the record without telling the panel, so any rewrite from here on would show as
    // 11.00 in the latest price.
    m->m_pRealtimePrice->m_fPriceNew = 11.f;
    CMerch* other = Merch(0, L"BRC");
    panel.OnVDataRealtimePriceUpdate(other);
    T_QuotePushFlag all;
    // With all the bits set, no field can be the reason why the other merchandise's push writes
    // nothing.
    for (int b = 0; b < EQPFCount; ++b)
        all.SetBit(b);
    panel.OnVDataRealtimePricePush(other, &all);
    EXPECT_EQ(Snap(), before);
    // Not attended: nothing either.
    panel.m_aSmartAttendMerchs.RemoveAll();
    panel.OnVDataRealtimePriceUpdate(m);
    EXPECT_EQ(Snap(), before);
    // Attends the merchandise again; otherwise the drag check below would pass for the wrong
    // reason.
    panel.m_aSmartAttendMerchs.Add(CSmartAttendMerch(m, 1));
    // While a splitter is dragged the cells stay; the next update writes them.
    panel.SetBiSplitTrackDelFlag(1);
    // The update isn't kept for later. It leaves the redraw lock on, and the next update after the
    // drag both writes the cells and releases the lock.
    panel.OnVDataRealtimePriceUpdate(m);
    EXPECT_EQ(Snap(), before);
    EXPECT_TRUE(panel.IsLockRedraw());
    panel.SetBiSplitTrackDelFlag(0);
    panel.OnVDataRealtimePriceUpdate(m);
    EXPECT_EQ(U8(Text(3, 1)), "11.00");
    EXPECT_FALSE(panel.IsLockRedraw());
}
