// The bull/bear report's underlying row: any quote column of the Hong Kong stock scheme
// written from the underlying's records, with the rules of futures markets, the reference
// price of settlement markets, the quarter mark, the selection time, the industry block,
// the mark and the user-block colour of the name, the per-type fonts, the columns that keep
// what they show, and the widths kept and saved.
#include "ioview/hk/IoViewCBBCReport.h"

#include "../report/report_test_support.h"

#include "config/ConfigManager.h"
#include "ctrlpack/GridCellSys.h"
#include "dialog/blocks/MarkManager.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace pt = platform::test;

// The configuration's buy/sell type, set by the tests.
struct ConfigManagerTestAccess {
    // The type lives in the configuration singleton, so a value set here outlasts the test that
    // set it. The fixture remembers the value it found and TearDown puts it back.
    static int BuySellType() { return CConfigManager::Instance()->m_iBuySellType; }
    static void SetBuySellType(int iType) { CConfigManager::Instance()->m_iBuySellType = iType; }
};

namespace {

// NaN compares unequal to everything, itself included, so it has to be tested with std::isnan and
// not with ==. In return every real number, 0 and negative ones too, stays usable as an expected
// sort value.
const float kNoSort = std::nanf("");

// Turns grid text into UTF-8 bytes, so that it can be compared with the narrow literals of the
// case table and printed when a check fails.
std::string CbbcUnderU8(const CString& s)
{
    // The converter is a temporary that dies at the end of the statement; the returned string
    // holds its own copy of the bytes.
    return std::string(CT2A(s, CP_UTF8));
}

// The view with its underlying row opened to the test: any underlying, any column types.
class CbbcUnderlyingProbe : public CIoViewCBBCReport {
public:
    // Builds the row by hand instead of from the scheme. The columns stand in the order of aTypes,
    // so with {0, 1, 2, 6} type 6 is column 3.
    void ShowRow(CMerch* pMerch, const std::vector<int>& aTypes)
    {
        m_pMerchUnderlying = pMerch;
        m_aHeadsUnderlying.RemoveAll();
        for (int t : aTypes) {
            T_HeadInfo h;
            h.m_StrHeadNameCn.Format(L"列%d", t);
            h.m_eReportHeader = t;
            // The starting width of every column; the font test relies on it being a given width
            // when it checks that a column grows to fit its text.
            h.m_iHeadWidth = 60;
            m_aHeadsUnderlying.Add(h);
        }
        m_GridUnderlying.SetColumnCount(int(aTypes.size()));
        // Going down to the header row first drops the old data row, so row 1 is made anew and no
        // text, mark or font of an earlier call is left in it.
        m_GridUnderlying.SetRowCount(1);
        m_GridUnderlying.SetRowCount(2);
        // The first cell of the data row carries the merchandise pointer as its item data, next to
        // the member set above; both have to name the same merchandise.
        m_GridUnderlying.SetItemData(1, 0, LPARAM(pMerch));
        Refill();
    }
    // Runs the two steps again on the row as it stands, fonts before texts, without rebuilding the
    // columns. Tests call it after changing a mark or a block to see the new state.
    void Refill()
    {
        SetUnderlyingCellFonts();
        FillUnderlyingRow();
    }
    // Finds the first column of a type, or -1 if the row has none. Cell and Text pass the result
    // on unchecked, so ask them for types that were given to ShowRow.
    int ColumnOf(int t) const
    {
        for (int c = 0; c < int(m_aHeadsUnderlying.GetSize()); ++c)
            if (m_aHeadsUnderlying[c].m_eReportHeader == t)
                return c;
        return -1;
    }
    CGridCellBase* Cell(int t) { return m_GridUnderlying.GetCell(1, ColumnOf(t)); }
    CString Text(int t) { return m_GridUnderlying.GetItemText(1, ColumnOf(t)); }
};

class CbbcUnderlying : public ::testing::Test {
public:
    void SetUp() override
    {
        // The embedded market publishes the blocks (the industry column reads them).
        center = CreateCenterManager(ReportCenterConfig("cbbc-underlying"));
        // A failed assertion here ends SetUp and skips the test body, but TearDown still runs;
        // that is why it checks center before releasing it.
        ASSERT_NE(center, nullptr);
        // The three merchandise belong to the fixture's own manager and not to the centre's. They
        // differ in market type and in decimals: with 2 a price reads 399.00, with 0 it reads 399.
        CBreed* breed = manager.AddBreed(0, L"测试");
        stock = Make(*breed, 2002, ERTStockHk, L"00700", L"腾讯控股", 2);
        spot = Make(*breed, 9101, ERTMony, L"AU9999", L"黄金现货", 2);
        futures = Make(*breed, 9102, ERTFuturesCn, L"CU2701", L"沪铜2701", 0);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 400, nullptr, nullptr));
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 400), &parent, 1));
        pt::Pump();
    }

    // Undoes SetUp from the inside out: the child window goes before its parent, and the pending
    // messages are handled while the centre still exists.
    void TearDown() override
    {
        ConfigManagerTestAccess::SetBuySellType(savedBuySell);
        view.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
        if (center)
            center->Release();
    }

    // Gives each merchandise a market of its own but the same quote, so any difference between two
    // rows comes from the market's rules and not from the numbers.
    CMerch* Make(CBreed& breed, int marketId, E_ReportType type, const wchar_t* code, const wchar_t* name, int dec)
    {
        CMarketInfo info;
        info.m_iMarketId = marketId;
        info.m_eMarketReportType = type;
        CMarket* market = manager.AddMarket(breed, info);
        CMerchInfo mi;
        mi.m_iMarketId = marketId;
        mi.m_StrMerchCode = code;
        mi.m_StrMerchCnName = name;
        mi.m_iSaveDec = dec;
        CMerch* p = manager.AddMerch(*market, mi);
        CRealtimePrice* r = p->GetOrCreateRealtimePrice();
        // The latest price 399 lies between the previous close 400 and the previous settlement
        // 398. The direction of the change therefore tells which reference was used: -1 against
        // the close, +1 against the settlement.
        r->m_fPricePrevClose = 400.f;
        r->m_fPricePrevAvg = 398.f;
        r->m_fPriceNew = 399.f;
        r->m_fPriceHigh = 404.f;
        r->m_fPriceLow = 396.f;
        r->m_fVolumeTotal = 1000.f;
        // Open interest 800 less the previous 700 gives the change of 100 expected in column 32.
        r->m_fHoldTotal = 800.f;
        r->m_fHoldPrev = 700.f;
        r->m_fHoldCur = 6.f;
        r->m_fVolumeCur = 10.f;
        // Only the first level is filled, so the imbalance is (300 - 100) / (300 + 100) = 50
        // percent. The bid 398.5 also stands in for the price before the first trade.
        r->m_astBuyPrices[0].m_fPrice = 398.5f;
        r->m_astBuyPrices[0].m_fVolume = 300.f;
        r->m_astSellPrices[0].m_fPrice = 399.5f;
        r->m_astSellPrices[0].m_fVolume = 100.f;
        r->m_TimeCurrent = CMsTime(CGmtTime(2026, 12, 17, 6, 40, 5));  // 14:40:05 in Shanghai
        CFinanceDataNew* f = p->GetOrCreateFinanceData();
        f->SetWord(9, 3.7e11f);     // market value
        f->SetWord(10, 9.28e9f);    // issued shares
        f->SetWord(11, 9.2e9f);     // circulating shares
        f->SetWord(17, 2.35f);      // earnings per share
        return p;
    }

    CAbsCenterManager* center = nullptr;
    // Declared before the windows, so it is destroyed after them and the view's merchandise
    // pointers stay valid while the view goes away.
    CMerchManager manager;
    CMerch* stock = nullptr;
    CMerch* spot = nullptr;
    CMerch* futures = nullptr;
    CWnd parent;
    CbbcUnderlyingProbe view;
    // Read when the fixture is constructed, before any test can change the type, so TearDown has
    // the right value even if SetUp stops early.
    int savedBuySell = ConfigManagerTestAccess::BuySellType();
};

}  // namespace

TEST_F(CbbcUnderlying, EachColumnTypeFollowsTheMarketsRules)
{
    // Figures before the first trade come from the bid: 398.5 - 400 = -1.5, shown as 1.50 with the
    // fall mark, and -1.5 / 400 = -0.375 percent, shown as 0.38. The circulating value is 9.2e9 *
    // 400 / 10000 = 3.68e8.
    const struct {
        const char* what;
        std::function<CMerch*(CbbcUnderlying&)> merch;
        // Changes the merchandise or the configuration just before the row is filled; null leaves
        // the quote as Make wrote it.
        std::function<void(CMerch*)> setup;
        int type;
        const char* text;          // exact text, or null
        // Used where only the figure at the end matters and whatever the cell puts in front of it
        // is left open. Both text fields may be null, and then the sort value alone is checked.
        const char* endsWith;      // or the end of it
        // 9 is the "not checked" value because -1, 0 and 1 are all real marks.
        int mark;                  // symbol cells: 1 rise, -1 fall, 0 flat; 9 not a symbol cell
        float sort;                // kNoSort: not checked
    } cases[] = {
        {"a stock has no settlement price", [](auto& t) { return t.stock; }, nullptr, 4, "--", nullptr, 9, kNoSort},
        {"a stock has no open interest", [](auto& t) { return t.stock; }, nullptr, 13, "-", nullptr, 9, kNoSort},
        {"a stock has no open-interest change", [](auto& t) { return t.stock; }, nullptr, 32, "-", nullptr, 9, kNoSort},
        {"a stock has no opening positions", [](auto& t) { return t.stock; }, nullptr, 65, "-", nullptr, 9, kNoSort},
        {"a stock has no current positions", [](auto& t) { return t.stock; }, nullptr, 69, "-", nullptr, 9, kNoSort},
        {"spot with buy/sell type 2 shows the previous close as settlement",
         [](auto& t) { return t.spot; }, [](CMerch*) { ConfigManagerTestAccess::SetBuySellType(2); }, 4, nullptr,
         "400.00", 0, 400.f},
        {"spot with buy/sell type 1 shows the previous settlement",
         [](auto& t) { return t.spot; }, [](CMerch*) { ConfigManagerTestAccess::SetBuySellType(1); }, 4, nullptr,
         "398.00", 0, 398.f},
        {"futures show open interest", [](auto& t) { return t.spot; }, nullptr, 13, "800", nullptr, 9, 800.f},
        {"futures show the open-interest change", [](auto& t) { return t.spot; }, nullptr, 32, "100", nullptr, 9, 100.f},
        {"settlement markets price against the previous settlement: 399 rises over 398",
         [](auto& t) { return t.futures; }, nullptr, 6, nullptr, "399", 1, 399.f},
        {"and change by it", [](auto& t) { return t.futures; }, nullptr, 14, nullptr, "1", 1, 1.f},
        {"other markets price against the previous close: 399 falls under 400",
         [](auto& t) { return t.stock; }, nullptr, 6, nullptr, "399.00", -1, 399.f},
        {"before the first trade the change is the bid's but sorts by minus the reference",
         [](auto& t) { return t.stock; }, [](CMerch* p) { p->m_pRealtimePrice->m_fPriceNew = 0; }, 14, nullptr,
         "1.50", -1, -400.f},
        {"and its percentage is the bid's", [](auto& t) { return t.stock; },
         [](CMerch* p) { p->m_pRealtimePrice->m_fPriceNew = 0; }, 15, nullptr, "0.38", -1, -0.375f},
        {"no trade and no bid: no change", [](auto& t) { return t.stock; },
         [](CMerch* p) {
             // Both prices have to go: with the bid left in place, the change would be worked out
             // from it as in the two cases before.
             p->m_pRealtimePrice->m_fPriceNew = 0;
             p->m_pRealtimePrice->m_astBuyPrices[0].m_fPrice = 0;
         },
         15, " -", nullptr, 0, 0.f},
        {"quarter 2 marks the earnings figure with the third sign", [](auto& t) { return t.stock; },
         [](CMerch* p) { p->m_pRealtimePrice->m_iSeason = 2; }, 83, nullptr, "2.35\u3222", 9, 2.35f},
        {"an unknown quarter marks nothing", [](auto& t) { return t.stock; },
         [](CMerch* p) { p->m_pRealtimePrice->m_iSeason = 7; }, 83, nullptr, "2.35", 9, 2.35f},
        {"no selection time: the quote's time", [](auto& t) { return t.stock; }, nullptr, 152, "14:40:05", nullptr, 9, kNoSort},
        {"a selection time wins", [](auto& t) { return t.stock; },
         [](CMerch* p) { p->m_TimeStamp = CGmtTime(2026, 12, 17, 2, 0, 1); }, 152, "10:00:01", nullptr, 9, kNoSort},
        {"neither time: a dash", [](auto& t) { return t.stock; },
         [](CMerch* p) { p->m_pRealtimePrice->m_TimeCurrent = CMsTime(); }, 152, "-", nullptr, 9, kNoSort},
        {"circulating value takes the close before the first trade", [](auto& t) { return t.stock; },
         [](CMerch* p) { p->m_pRealtimePrice->m_fPriceNew = 0; }, 87, nullptr, nullptr, 9, 9.2e9f * 400.f / 10000.f},
        {"a stock of an industry block shows the block", [](auto& t) { return t.stock; }, nullptr, 125, "互联网",
         nullptr, 9, kNoSort},
        {"a merchandise in no industry block shows nothing", [](auto& t) { return t.spot; }, nullptr, 125, "", nullptr,
         9, kNoSort},
        {"the row number", [](auto& t) { return t.stock; }, nullptr, 0, "1", nullptr, 9, 1.f},
        {"five-level imbalance", [](auto& t) { return t.stock; }, nullptr, 24, nullptr, "50.00", 1, 50.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMerch* p = c.merch(*this);
        // All cases share the fixture's three merchandise, so the price record and the time stamp
        // are copied here and put back at the end of the round. The buy/sell type is not: it lasts
        // until TearDown, so a case that depends on it sets it itself.
        const CRealtimePrice savedRt = *p->m_pRealtimePrice;
        const CGmtTime savedStamp = p->m_TimeStamp;
        if (c.setup)
            c.setup(p);
        // Type 0 is already the first column. For that case type 3 fills the fourth place, so no
        // type appears twice.
        view.ShowRow(p, {0, 1, 2, c.type == 0 ? 3 : c.type});
        const CString text = view.Text(c.type);
        if (c.text) {
            EXPECT_EQ(CbbcUnderU8(text), c.text);
        }
        if (c.endsWith) {
            const std::string t = CbbcUnderU8(text), e = c.endsWith;
            // The length is compared first because the sizes are unsigned: a text shorter than the
            // expected end would make the subtraction wrap round.
            EXPECT_TRUE(t.size() >= e.size() && t.compare(t.size() - e.size(), e.size(), e) == 0) << t;
        }
        CGridCellBase* cell = view.Cell(c.type);
        ASSERT_NE(cell, nullptr);
        if (c.mark != 9) {
            // The cast gives null if the column was not built with a symbol cell, so the assertion
            // checks the cell's class as well.
            auto* sym = dynamic_cast<CGridCellSymbol*>(cell);
            ASSERT_NE(sym, nullptr);
            EXPECT_EQ(sym->GetSymbolMark(), c.mark);
        }
        if (!std::isnan(c.sort)) {
            // The relative part allows for float rounding of large values, about 3680 on 3.68e8;
            // the absolute part keeps the tolerance above zero when the expected value is 0.
            EXPECT_NEAR(cell->GetCompareFloat(), c.sort, std::fabs(c.sort) * 1e-5 + 1e-4);
        }
        *p->m_pRealtimePrice = savedRt;
        p->m_TimeStamp = savedStamp;
    }
}

TEST_F(CbbcUnderlying, ColumnsWithoutDataKeepWhatTheyShowAcrossUpdates)
{
    view.ShowRow(stock, {0, 1, 2, 6, 73, 130});
    // The texts are put in by hand, so they can survive the update below only if filling the row
    // leaves columns 73 and 130 alone.
    view.GetUnderlyingGrid().SetItemText(1, view.ColumnOf(73), L"保留");
    view.GetUnderlyingGrid().SetItemText(1, view.ColumnOf(130), L"不变");
    stock->m_pRealtimePrice->m_fPriceNew = 401.f;
    view.OnVDataRealtimePriceUpdate(stock);
    EXPECT_EQ(view.Text(73), CString(L"保留"));
    EXPECT_EQ(view.Text(130), CString(L"不变"));
    // The price column is the counter-check: its last six bytes must read 401.00, which shows that
    // the update did reach the row.
    EXPECT_EQ(CbbcUnderU8(view.Text(6)).substr(CbbcUnderU8(view.Text(6)).size() - 6), "401.00");
}

TEST_F(CbbcUnderlying, TheNameCarriesTheMarkTipAndTheUserBlockColour)
{
    // Marks are kept in a singleton, so the test takes this one off again further down.
    ASSERT_TRUE(CMarkManager::Instance().SetMark(stock, T_MarkData(EMT_Text, L"看多")));
    view.ShowRow(stock, {0, 1, 2});
    CGridCellBase* name = view.Cell(2);
    EXPECT_TRUE(name->GetState() & GVIS_MARKTEXT);
    EXPECT_EQ(name->GetMarkText(), CString(L"看多"));
    EXPECT_EQ(CbbcUnderU8(name->GetTipText()), "腾讯控股(00700)\tCtrl+Q修改标记文字");
    EXPECT_EQ(name->GetTextClr(), view.GetIoViewColor(E_SysColor(45)));
    // A numbered mark: no mark text.
    CMarkManager::Instance().SetMark(stock, EMT_2);
    view.Refill();
    EXPECT_FALSE(view.Cell(2)->GetState() & GVIS_MARKTEXT);
    // The mark goes before the block colours are tried, so no mark is in play when the colour of
    // the name is read.
    CMarkManager::Instance().RemoveMark(stock);
    view.Refill();
    EXPECT_FALSE(view.Cell(2)->GetState() & GVIS_MARKTEXT);
    {
        // A user block without a colour of its own: the view's text colour.
        ScopedUserBlock block(L"港股组", {stock});
        // CLR_DEFAULT stands for "no colour of its own". The block is changed in place, and the
        // row shows it after the next Refill.
        CUserBlockManager::Instance()->GetBlock(L"港股组")->m_clrBlock = CLR_DEFAULT;
        view.Refill();
        EXPECT_EQ(view.Cell(2)->GetTextClr(), view.GetIoViewColor(ESCText));
        CUserBlockManager::Instance()->GetBlock(L"港股组")->m_clrBlock = RGB(1, 2, 3);
        view.Refill();
        EXPECT_EQ(view.Cell(2)->GetTextClr(), RGB(1, 2, 3));
    }
}

TEST_F(CbbcUnderlying, CellFontsFollowTheColumnType)
{
    view.ShowRow(stock, {0, 1, 2, 53, 125, 6});
    // Number and code are small, name, type 53 and industry are normal, and a price column is big.
    const struct {
        int type;
        E_SysFont font;
    } cases[] = {{0, ESFSmall}, {1, ESFSmall}, {2, ESFNormal}, {53, ESFNormal}, {125, ESFNormal}, {6, ESFBig}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const LOGFONT* got = view.Cell(c.type)->GetFont();
        const LOGFONT* want = view.GetIoViewFont(c.font);
        ASSERT_TRUE(got && want);
        EXPECT_EQ(got->lfHeight, want->lfHeight);
        EXPECT_EQ(got->lfWeight, want->lfWeight);
        // Compared as strings, because the bytes behind the terminating null of the face name
        // carry no meaning.
        EXPECT_EQ(std::wstring(got->lfFaceName), std::wstring(want->lfFaceName));
    }
    // The big figures are not cut: a column narrower than its text grows.
    const int c6 = view.ColumnOf(6);
    // ShowRow started this column at 60, so the check holds for any font size only if filling the
    // row widens the column when needed.
    EXPECT_GE(view.GetUnderlyingGrid().GetColumnWidth(c6), int(view.Cell(6)->GetCellExtent(nullptr).cx));
}
