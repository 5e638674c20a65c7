// What a cell of the quote list shows per column type: text, colour (the rise/fall mark of
// symbol cells or a view colour) and sort value, for stocks, futures and Hong Kong shares.
#include "ioview/report/IoViewReport.h"

#include "commonlib/NumberFormat.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

namespace {

// The CT2A converter is a temporary that lives to the end of the full expression, so its text is
// copied into the string before it goes.
std::string U8(const CString& s)
{
    return std::string(CT2A(s, CP_UTF8));
}

// Fixture with one merchandise for each of three market types, as the same column type can give
// different results for a stock, a future and a Hong Kong share. No window is needed, since the
// tests call the static FormatCell directly.
class ReportCells : public ::testing::Test {
public:
    void SetUp() override
    {
        // The save decimals differ on purpose: 2, 1 and 3. That is why the same latest price reads
        // 10.50 for the stock and 10.5 for the future.
        CBreed* breed = manager.AddBreed(0, L"上海");
        stock = Make(*breed, 1, ERTStockCn, L"600000", 2);
        future = Make(*breed, 4100, ERTFuturesCn, L"IF2406", 1);
        hk = Make(*breed, 2002, ERTStockHk, L"00001", 3);
    }

    // Adds a new market on each call, so it is meant for one merchandise per market id. A second
    // one in the same market is added through the manager, as the put in the warrant test is.
    CMerch* Make(CBreed& breed, int marketId, E_ReportType type, const wchar_t* code, int decimals)
    {
        CMarketInfo info;
        info.m_iMarketId = marketId;
        info.m_eMarketReportType = type;
        CMarket* market = manager.AddMarket(breed, info);
        CMerchInfo mi;
        mi.m_iMarketId = marketId;
        mi.m_StrMerchCode = code;
        mi.m_StrMerchCnName = L"样本";
        mi.m_iSaveDec = decimals;
        CMerch* m = manager.AddMerch(*market, mi);
        // Also creates the finance, plug-in and price records, so a merchandise made here always
        // has them.
        Reset(m);
        return m;
    }

    // Fresh records for each case.
    static void Reset(CMerch* m)
    {
        *m->GetOrCreateFinanceData() = CFinanceDataNew();
        *m->GetOrCreatePluginExtent() = CPluginExtent();
        // The date sits on the merchandise itself and not in a record, so replacing the records
        // would not clear it.
        m->m_iDate = 0;
        CRealtimePrice* p = m->GetOrCreateRealtimePrice();
        *p = CRealtimePrice();
        // The expected texts follow from these numbers. Against the previous close of 10, the
        // latest price of 10.5 is a change of 0.50 or 5.00 %, and the range from 9.6 to 10.8 is an
        // amplitude of 12.00 %. Futures compare with 9.5 instead. The open interest change is 5000
        // - 4800 = 200.
        p->m_fPricePrevClose = 10.f;
        p->m_fPricePrevAvg = 9.5f;
        p->m_fPriceNew = 10.5f;
        p->m_fPriceOpen = 9.8f;
        p->m_fPriceHigh = 10.8f;
        p->m_fPriceLow = 9.6f;
        p->m_fVolumeTotal = 123456.f;
        p->m_fAmountTotal = 250000000.f;
        p->m_fHoldTotal = 5000.f;
        p->m_fHoldPrev = 4800.f;
    }

    // GoogleTest builds a new fixture for each test, so markets and merchandise added in one test
    // are not seen by the next.
    CMerchManager manager;
    CMerch* stock = nullptr;
    CMerch* future = nullptr;
    CMerch* hk = nullptr;
};

} // namespace

TEST_F(ReportCells, EachColumnTypeShowsItsValueColourAndSortValue)
{
    // The two markers work differently: -1 is really compared with the cell's colour, while the
    // sort marker only selects the check that the cell has no sort value.
    constexpr int kNoColour = -1;
    constexpr float kNoSort = -12345.f;
    const struct {
        const char* what;
        int type;
        // A pointer to member, because the table names the merchandise by field and the loop
        // resolves it on the running fixture.
        CMerch* ReportCells::*merch;
        // Changes the fresh records before formatting; a null entry leaves the function empty and
        // the loop skips it.
        std::function<void(CMerch*)> setup;
        const char* text;  // shown text (after the mark)
        int mark;          // symbol cells: 1 rise, -1 fall, 0 flat
        int colour;        // view colour number, -1 none
        float sort;        // kNoSort: none
    } cases[] = {
        {"row number", 0, &ReportCells::stock, nullptr, "7", 0, 1, 7.f},
        {"code", 1, &ReportCells::stock, nullptr, "600000", 0, 46, FLT_MAX},
        {"name", 2, &ReportCells::stock, nullptr, "样本", 0, 45, FLT_MAX},
        {"previous close is flat", 3, &ReportCells::stock, nullptr, "10.00", 0, kNoColour, 10.f},
        {"stock previous price", 4, &ReportCells::stock, nullptr, "10.00", 0, kNoColour, 10.f},
        {"futures previous price is the settlement", 4, &ReportCells::future, nullptr, "9.5", 0, kNoColour, 9.5f},
        {"open below close", 5, &ReportCells::stock, nullptr, "9.80", -1, kNoColour, 9.8f},
        {"latest above close", 6, &ReportCells::stock, nullptr, "10.50", 1, kNoColour, 10.5f},
        {"futures latest against the settlement", 6, &ReportCells::future, nullptr, "10.5", 1, kNoColour, 10.5f},
        {"high", 8, &ReportCells::stock, nullptr, "10.80", 1, kNoColour, 10.8f},
        {"change", 14, &ReportCells::stock, nullptr, "0.50", 1, kNoColour, 0.5f},
        {"change %", 15, &ReportCells::stock, nullptr, "5.00", 1, kNoColour, 5.f},
        {"change before the first deal", 15, &ReportCells::stock, [](CMerch* m) { m->m_pRealtimePrice->m_fPriceNew = 0; },
         "-", 0, kNoColour, 0.f},
        {"change without a previous close", 14, &ReportCells::stock,
         [](CMerch* m) { m->m_pRealtimePrice->m_fPricePrevClose = 0; }, "0.00", 0, kNoColour, 0.f},
        {"amplitude %", 16, &ReportCells::stock, nullptr, "12.00", 1, kNoColour, 12.f},
        {"volume in 万", 11, &ReportCells::stock, nullptr, "12.35万", 0, kNoColour, 123456.f},
        {"amount in 亿", 12, &ReportCells::stock, nullptr, "2.50亿", 0, kNoColour, 250000000.f},
        {"Hong Kong amount in full", 12, &ReportCells::hk, nullptr, "2.50亿", 0, kNoColour, 250000000.f},
        {"open interest of a stock", 13, &ReportCells::stock, nullptr, "-", 0, 16, kNoSort},
        {"open interest of a future", 13, &ReportCells::future, nullptr, "5000", 0, 16, 5000.f},
        {"open interest change", 32, &ReportCells::future, nullptr, "200", 0, 16, 200.f},
        {"imbalance at the limit up", 24, &ReportCells::stock,
         [](CMerch* m) {
             // The limit equals the latest price of 10.5, and only the buying side has volume, so
             // the imbalance is the full 100.
             m->m_pRealtimePrice->m_fPriceLimitUp = 10.5f;
             m->m_pRealtimePrice->m_astBuyPrices[0].m_fVolume = 100;
         },
         "100.00", 1, kNoColour, 100.f},
        {"imbalance from the book", 24, &ReportCells::stock,
         [](CMerch* m) {
             // (300 - 100) / (300 + 100) gives the expected 50.00.
             m->m_pRealtimePrice->m_astBuyPrices[0].m_fVolume = 300;
             m->m_pRealtimePrice->m_astSellPrices[0].m_fVolume = 100;
         },
         "50.00", 1, kNoColour, 50.f},
        {"circulating value uses the close before a deal", 87, &ReportCells::stock,
         [](CMerch* m) {
             // With no latest price the previous close of 10 is used: 10 * 1000 = 10000, shown as
             // 1.00万, while the sort value stays the unscaled 10000.
             m->m_pRealtimePrice->m_fPriceNew = 0;
             m->GetOrCreateFinanceData()->SetWord(11, 1000.f);
         },
         "1.00万", 0, kNoColour, 10000.f},
        {"earnings with the season mark", 83, &ReportCells::stock,
         [](CMerch* m) {
             // The season value 2 adds the mark ㈢ to the text only; the sort value remains the
             // plain 0.25.
             m->GetOrCreateFinanceData()->SetWord(17, 0.25f);
             m->m_pRealtimePrice->m_iSeason = 2;
         },
         "0.25㈢", 0, kNoColour, 0.25f},
        {"plug-in value", 127, &ReportCells::stock, [](CMerch* m) { m->GetOrCreatePluginExtent()->SetFloat(2, -1.5f); },
         "-1.50", -1, kNoColour, -1.5f},
        {"signal label", 73, &ReportCells::stock, [](CMerch* m) { m->GetOrCreatePluginExtent()->SetFloat(0, 2.7f); },
         "持有", 0, kNoColour, kNoSort},
        {"signal out of range", 74, &ReportCells::stock, [](CMerch* m) { m->GetOrCreatePluginExtent()->SetFloat(1, 4.f); },
         "", 0, kNoColour, kNoSort},
        {"no value", 170, &ReportCells::stock, nullptr, "-", 0, 1, kNoSort},
        {"unknown column", -1, &ReportCells::stock, nullptr, "-", 0, kNoColour, kNoSort},
        {"last deal prices", 36, &ReportCells::stock, [](CMerch* m) { m->m_pRealtimePrice->m_fPriceLast[0] = 9.9f; },
         "9.90", -1, 47, 9.9f},
        {"date", 46, &ReportCells::stock, [](CMerch* m) { m->m_iDate = 20240603; }, "2024-06-03", 0, 1, 20240603.f},
        {"empty columns", 113, &ReportCells::stock, nullptr, "", 0, kNoColour, 0.f},
    };
    for (const auto& c : cases) {
        CMerch* merch = this->*c.merch;
        // The cases share three merchandise objects, so each starts from fresh records. Without
        // this, the zero latest price set by one case would carry over into the next. It must come
        // before the setup, which it would otherwise wipe out.
        Reset(merch);
        if (c.setup)
            c.setup(merch);
        T_ReportCell cell;
        // The row number passed in is 7, which is what the first case expects to see.
        CIoViewReport::FormatCell(c.type, merch, 7, true, cell);
        // A symbol cell carries its rise or fall mark inside the text, so the mark is stripped
        // before the text is compared and then checked by itself. For other kinds of cell the mark
        // column of the table is not used.
        const bool symbol = cell.m_iKind == T_ReportCell::EKSymbol;
        EXPECT_EQ(U8(symbol ? StripSymbolStringMark(cell.m_StrText) : cell.m_StrText), c.text) << c.what;
        if (symbol) {
            EXPECT_EQ(GetSymbolStringMark(cell.m_StrText), c.mark) << c.what;
        }
        EXPECT_EQ(cell.m_iColor, c.colour) << c.what;
        if (c.sort == kNoSort) {
            EXPECT_FALSE(cell.m_bHasSort) << c.what;
        } else {
            EXPECT_FLOAT_EQ(cell.m_fSort, c.sort) << c.what;
        }
    }
}

// A Hong Kong warrant list shows each warrant's terms: its kind, its underlying share (or
// index), strike, expiry and delta.
TEST_F(ReportCells, WarrantRowsShowTheirTerms)
{
    CBreed* hkBreed = manager.AddBreed(2, L"香港");
    CMerch* share = Make(*hkBreed, 2001, ERTStockHk, L"00700", 3);
    // Make gives every merchandise the same name, so the share and the index get their own here;
    // the underlying name column could not tell them apart otherwise.
    share->m_MerchInfo.m_StrMerchCnName = L"样本控股";
    CMerch* index = Make(*hkBreed, 2005, ERTExpForeign, L"HSI", 2);
    index->m_MerchInfo.m_StrMerchCnName = L"样本指数";
    CMerch* call = Make(*hkBreed, 2003, ERTWarrantHk, L"13502", 3);
    // No field for the kind is filled in. The names contain 购, 沽 and 熊, and the kind column is
    // expected to show 购, 沽 and 熊证 accordingly.
    call->m_MerchInfo.m_StrMerchCnName = L"样本六甲购A";
    // The underlying is given by code only, so the name column has to find the share, which is in
    // another market (2001) than the warrant (2003). The bear certificate does the same with an
    // index.
    call->m_MerchInfo.m_StrUnderlyingCode = L"00700";
    call->m_MerchInfo.m_fStrikePrice = 500.f;
    call->m_MerchInfo.m_iExpiryDate = 20270630;
    call->GetOrCreateFinanceData()->SetWord(CFinanceDataNew::EFWDelta, 0.412f);
    CMerch* bear = Make(*hkBreed, 2004, ERTWarrantHk, L"51267", 3);
    bear->m_MerchInfo.m_StrMerchCnName = L"样本六八熊A";
    bear->m_MerchInfo.m_StrUnderlyingCode = L"HSI";
    bear->m_MerchInfo.m_fStrikePrice = 21000.f;
    bear->m_MerchInfo.m_iExpiryDate = 20270830;
    CMerchInfo putInfo;
    putInfo.m_iMarketId = 2003;
    putInfo.m_StrMerchCode = L"14218";
    putInfo.m_iSaveDec = 3;
    // Added straight to the call's market, since Make would add market 2003 a second time.
    CMerch* put = manager.AddMerch(call->m_Market, putInfo);
    put->m_MerchInfo.m_StrMerchCnName = L"样本七乙沽A";
    put->m_MerchInfo.m_StrUnderlyingCode = L"00700";

    // Strikes use the warrant's three decimals, so 500 reads 500.000. Column 46 shows the expiry
    // date here, 20270630 as 2027-06-30, while for a stock the same column shows the merchandise's
    // own date.
    const struct {
        CMerch* merch;
        int type;
        const char* text;
    } cases[] = {
        {call, 53, "购"},        {put, 53, "沽"},          {bear, 53, "熊证"},
        {call, 41, "00700"},     {call, 42, "样本控股"},   {bear, 41, "HSI"},
        {bear, 42, "样本指数"},  {call, 45, "500.000"},    {bear, 45, "21000.000"},
        {call, 46, "2027-06-30"}, {bear, 46, "2027-08-30"}, {call, 58, "0.412"},
    };
    for (const auto& c : cases) {
        T_ReportCell cell;
        CIoViewReport::FormatCell(c.type, c.merch, 1, true, cell);
        const bool symbol = cell.m_iKind == T_ReportCell::EKSymbol;
        EXPECT_EQ(U8(symbol ? StripSymbolStringMark(cell.m_StrText) : cell.m_StrText), c.text)
            << U8(c.merch->m_MerchInfo.m_StrMerchCode) << " column " << c.type;
    }
    // A share's list keeps these columns empty of terms.
    T_ReportCell cell;
    // The code 00700 is the share's own, and the check is only that this column does not repeat
    // it; the text shown instead is left open.
    CIoViewReport::FormatCell(41, share, 1, true, cell);
    EXPECT_NE(U8(cell.m_StrText), "00700");
}

TEST_F(ReportCells, PricesFlashAndCodesAlignLeft)
{
    T_ReportCell cell;
    CIoViewReport::FormatCell(6, stock, 1, true, cell);
    EXPECT_TRUE(cell.m_bFlash);
    EXPECT_EQ(cell.m_uFormat, 0x826u);
    // The cell is reused with its flash flag still set from the price, so this also shows that
    // FormatCell clears the flag. The two format values differ only in bit 0x2, which is set for
    // the price and clear for the code.
    CIoViewReport::FormatCell(1, stock, 1, true, cell);
    EXPECT_FALSE(cell.m_bFlash);
    EXPECT_EQ(cell.m_uFormat, 0x824u);
    // A merchandise without records reads as zeros.
    CMarketInfo info;
    info.m_iMarketId = 99;
    info.m_eMarketReportType = ERTStockCn;
    CMerchInfo mi;
    mi.m_iMarketId = 99;
    mi.m_StrMerchCode = L"000009";
    // Built without Make, which would create the records. The change in percent then has a
    // previous close of zero and must come out as a flat 0, not as a division by zero.
    CMerch* bare = manager.AddMerch(*manager.AddMarket(*manager.AddBreed(1, L"深圳"), info), mi);
    CIoViewReport::FormatCell(15, bare, 1, true, cell);
    EXPECT_FLOAT_EQ(cell.m_fSort, 0.f);
    EXPECT_EQ(GetSymbolStringMark(cell.m_StrText), 0);
}

// The time columns show the market's clock (UTC+8) whatever zone the machine is set to.
TEST_F(ReportCells, TimesAreTheMarketsWhateverTheMachineZone)
{
    const char* saved = std::getenv("TZ");
    // Copied at once, because the setenv calls below may invalidate the pointer that getenv
    // returned.
    const std::string restore = saved ? saved : "";
    const CGmtTime deal(1717381800);  // 2024-06-03 02:30 UTC, 10:30 in Beijing, June 2 in New York
    // The 250 milliseconds must not appear in the text, which ends at whole seconds.
    stock->m_pRealtimePrice->m_TimeCurrent = CMsTime(deal, 250);
    // Close enough to midnight that Tokyo, one hour ahead of Beijing, would read 00:29:59 if the
    // machine's zone were used.
    stock->m_TimeStamp = CGmtTime(1717428599);  // 15:29:59 UTC, 23:29:59 in Beijing
    for (const char* zone : {"America/New_York", "UTC", "Asia/Tokyo", "Asia/Shanghai"}) {
        setenv("TZ", zone, 1);
        // Makes the C library take up the changed TZ, so that each pass really runs in its zone.
        tzset();
        T_ReportCell cell;
        CIoViewReport::FormatCell(33, stock, 1, true, cell);
        EXPECT_EQ(U8(cell.m_StrText), "06/03 10:30:00") << zone;
        CIoViewReport::FormatCell(152, stock, 1, true, cell);
        EXPECT_EQ(U8(cell.m_StrText), "23:29:59") << zone;
    }
    // The zone is shared by the whole process, so it is restored for later tests. A variable that
    // was not set is removed instead of set to an empty text, since an empty TZ means UTC and not
    // the system's default zone.
    if (saved)
        setenv("TZ", restore.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    // No time yet: a dash.
    stock->m_TimeStamp = CGmtTime(0);
    T_ReportCell cell;
    CIoViewReport::FormatCell(152, stock, 1, true, cell);
    EXPECT_EQ(U8(cell.m_StrText), "-");
}
