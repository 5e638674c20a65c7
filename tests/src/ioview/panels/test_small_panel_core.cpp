// The compact Hong Kong panel's cells from records a test writes: the padding of order counts
// and deal volumes, the title marks, the stock and warrant rows, the order-count widths from
// the first five levels, the spread text, the change at a last price of 0 and the deals of the
// day. The panel sends nothing here.
#include "small_panel_support.h"

#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellIndexScale.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Market.h"

using namespace smallpanel;

namespace {

CGmtTime At(int yyyymmdd, int hhmm, int ss = 0)
{
    return GmtTimeFromMarketTime(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100, hhmm / 100, hhmm % 100, ss);
}

CTick Deal(CGmtTime t, float price, float volume, wchar_t mark = 0)
{
    CTick d;
    d.m_TimeCurrent = CMsTime(t, 0);
    d.m_fPrice = price;
    d.m_fVolume = volume;
    d.m_dwFlag = mark;
    return d;
}

// A book of ten levels around 452.40 with the given order counts.
void FillBook(CRealtimePrice& p, const int (&bidCounts)[10], const int (&askCounts)[10])
{
    for (int i = 0; i < 10; ++i) {
        p.m_astBuyPrices[i].m_fPrice = 452.4f - 0.2f * float(i);
        p.m_astBuyPrices[i].m_fVolume = float(1000 * (i + 1));
        p.m_astBuyPrices[i].m_iOrderCount = bidCounts[i];
        p.m_astSellPrices[i].m_fPrice = 452.6f + 0.2f * float(i);
        p.m_astSellPrices[i].m_fVolume = float(500 * (i + 1));
        p.m_astSellPrices[i].m_iOrderCount = askCounts[i];
    }
}

class SmallPanelCore : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        stock = Find(2002, L"00700");
        warrant = Find(2003, L"13502");
        ASSERT_TRUE(stock && warrant);
        stockFlags = stock->m_MerchInfo.m_dwFlag;
    }
    void TearDown() override
    {
        if (stock)
            stock->m_MerchInfo.m_dwFlag = stockFlags;
        PanelTest::TearDown();
    }
    // A realtime record of 00700 and a panel (sending nothing) showing it.
    CTestSmLucky& ShowStock(float last = 452.4f, float pre = 450.f)
    {
        CRealtimePrice& p = *stock->GetOrCreateRealtimePrice();
        p = CRealtimePrice();
        p.m_fPriceNew = last;
        p.m_fPricePrevClose = pre;
        p.m_fPriceOpen = 451.f;
        p.m_fPriceHigh = 455.f;
        p.m_fPriceLow = 449.f;
        p.m_fVolumeTotal = 1234567.f;
        p.m_fAmountTotal = 5.6e8f;
        const int bids[10] = {3, 12, 0, 99, 7, 1000, 1, 1, 1, 1};
        const int asks[10] = {5, 100, 2, 0, 9, 1, 1, 1, 1, 1};
        FillBook(p, bids, asks);
        CTestSmLucky& v = Make(false);
        Show(v, stock);
        return v;
    }

    CMerch* stock = nullptr;
    CMerch* warrant = nullptr;
    DWORD stockFlags = 0;
};

TEST(SmallPanelPadding, OrderCounts)
{
    struct Case {
        int count, width;
        const wchar_t* text;
    } const cases[] = {
        {-1, 2, L"     "}, {-1, 3, L"       "}, {-1, 4, L""},  // a negative count counts as 0
        {0, 2, L"     "},  {0, 3, L"       "},  {0, 4, L""},
        {5, 2, L"   5"},   {5, 3, L"     5"},   {5, 4, L"       5"},
        {99, 2, L" 99"},   {99, 3, L"   99"},   {99, 4, L"     99"},
        {100, 2, L"100"},  {100, 3, L" 100"},   {100, 4, L"   100"},
        {1000, 2, L"1000"}, {1000, 3, L"1000"}, {1000, 4, L" 1000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CIoViewSmLucky::PadOrderCount(c.count, c.width), CString(c.text)) << c.count << " width " << c.width;
}

TEST(SmallPanelPadding, VolumeTexts)
{
    // Weighted lengths: a point counts half, a "K" one and a half.
    EXPECT_DOUBLE_EQ(CIoViewSmLucky::VolumeTextWidth(L"1.2K"), 4.0);
    EXPECT_DOUBLE_EQ(CIoViewSmLucky::VolumeTextWidth(L"12.5"), 3.5);
    EXPECT_DOUBLE_EQ(CIoViewSmLucky::VolumeTextWidth(L"3"), 1.0);
    struct Case {
        const wchar_t* text;
        double width;
        const wchar_t* padded;
    } const cases[] = {
        {L"1.2K", 0, L"1.2K"}, {L"1.2K", 4, L"1.2K"},       {L"1.2K", 5, L"  1.2K"},   {L"1.2K", 6, L"    1.2K"},
        {L"12.5", 0, L"12.5"}, {L"12.5", 3, L"12.5"},       {L"12.5", 4, L" 12.5"},    {L"12.5", 6, L"     12.5"},
        {L"3", 0, L"3"},       {L"3", 1, L"3"},             {L"3", 2, L"  3"},         {L"3", 3.5, L"     3"},
        {L"3", 6, L"          3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CIoViewSmLucky::PadVolumeText(c.text, c.width), CString(c.padded))
            << U8(c.text) << " to " << c.width;
}

TEST_F(SmallPanelCore, TitleMarks)
{
    struct Case {
        DWORD flags;
        const wchar_t* title;
    } const cases[] = {
        {CMerchInfo::EMFHkPanel, L"700"},
        {CMerchInfo::EMFHkPanel | CMerchInfo::EMFVcm, L"700(V)"},
        {CMerchInfo::EMFHkPanel | CMerchInfo::EMFCas, L"700(C)"},
        {CMerchInfo::EMFHkPanel | CMerchInfo::EMFVcm | CMerchInfo::EMFCas, L"700(V&C)"},
    };
    CTestSmLucky& v = ShowStock();
    for (const Case& c : cases) {
        stock->m_MerchInfo.m_dwFlag = c.flags;
        v.UpdatePriceCells();
        EXPECT_EQ(Text(v, 0, 0), CString(c.title));
    }
    EXPECT_EQ(Text(v, 0, 1), CString(L"腾讯控股"));
    EXPECT_EQ(CIoViewSmLucky::TitleCode(nullptr), CString());
}

TEST_F(SmallPanelCore, StockAndWarrantRows)
{
    const wchar_t* const kStock[] = {L"均价", L"资金流向", L"周息(厘)", L"市盈率", L"每手股数", L"市值(百万)"};
    const wchar_t* const kWarrant[] = {L"到期日", L"正股价", L"正股涨跌", L"行使价", L"溢价", L"杠杆(倍)"};
    CTestSmLucky& v = Make(false);
    // Without a merchandise (none found in a restored layout): the stock rows.
    v.OnVDataMerchChanged(-1, CString(), nullptr);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Text(v, 10 + i, 0), CString(kStock[i])) << i;
    // The warrant with its underlying known and finance figures; the stock again.
    warrant->m_aLinkMerchs.RemoveAll();
    warrant->m_aLinkMerchs.Add(stock);
    CRealtimePrice& u = *stock->GetOrCreateRealtimePrice();
    u = CRealtimePrice();
    u.m_fPriceNew = 452.4f;
    u.m_fPricePrevClose = 450.f;
    CRealtimePrice& w = *warrant->GetOrCreateRealtimePrice();
    w = CRealtimePrice();
    w.m_fPriceNew = 0.35f;
    w.m_fPricePrevClose = 0.33f;
    CFinanceDataNew& f = *warrant->GetOrCreateFinanceData();
    f.SetWord(CFinanceDataNew::EFWPremium, 18.25f);
    f.SetWord(CFinanceDataNew::EFWGearing, 12.9f);
    Show(v, warrant);
    EXPECT_EQ(v.GetUnderlyingMerch(), stock);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Text(v, 10 + i, 0), CString(kWarrant[i])) << i;
    const int dec = warrant->m_MerchInfo.m_iSaveDec;
    EXPECT_EQ(Text(v, 10, 1), L"20270630");  // expiry from the merchandise
    EXPECT_EQ(Text(v, 11, 1), Float2String(452.4, dec));
    EXPECT_EQ(Text(v, 12, 1), Float2String(2.4, dec));
    EXPECT_EQ(Text(v, 13, 1), Float2String(500, dec));
    EXPECT_EQ(Text(v, 14, 1), Float2String(18.25, dec));
    EXPECT_EQ(Text(v, 15, 1), Float2String(12.9, dec));
    Show(v, stock);
    EXPECT_EQ(v.GetUnderlyingMerch(), nullptr);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Text(v, 10 + i, 0), CString(kStock[i])) << i;
    EXPECT_EQ(Text(v, 14, 1), L"100");  // the lot
    EXPECT_EQ(Text(v, 13, 0), L"市盈率");
}

TEST_F(SmallPanelCore, OrderCountWidthsFromTheFirstFiveLevels)
{
    // Bids: counts below 100 in levels 1-5 (1000 at level 6 does not count): width 2.
    // Asks: 100 at level 2: width 3 for every ask level. A zero count shows no parentheses.
    CTestSmLucky& v = ShowStock();
    const bool s = true;  // short display, as created
    auto vol = [&](double x) { return Float2DelvoString(s, x, 0, true); };
    EXPECT_EQ(Text(v, 11, 2), vol(1000) + L"(   3) ");
    EXPECT_EQ(Text(v, 12, 2), vol(2000) + L"( 12) ");
    EXPECT_EQ(Text(v, 13, 2), vol(3000) + L"  ");
    EXPECT_EQ(Text(v, 14, 2), vol(4000) + L"( 99) ");
    EXPECT_EQ(Text(v, 11, 3), vol(500) + L"(     5)");
    EXPECT_EQ(Text(v, 12, 3), vol(1000) + L"( 100)");
    EXPECT_EQ(Text(v, 14, 3), vol(2000) + L"  ");
    EXPECT_EQ(TextColor(v, 11, 2), ESCBuySide);
    EXPECT_EQ(TextColor(v, 11, 3), ESCSellSide);
    const int dec = stock->m_MerchInfo.m_iSaveDec;
    EXPECT_EQ(Text(v, 9, 2), Float2String(452.4f, dec));
    EXPECT_EQ(Text(v, 9, 3), Float2String(452.6f, dec));
    // The bar compares all ten levels of each side.
    auto* bar = dynamic_cast<CGridCellIndexScale*>(v.GetGrid().GetCell(0, 2));
    ASSERT_TRUE(bar);
    EXPECT_DOUBLE_EQ(bar->GetBuyData(), 55000);
    EXPECT_DOUBLE_EQ(bar->GetSellData(), 27500);
}

TEST_F(SmallPanelCore, SpreadAndChangeAtALastPriceOfZero)
{
    CTestSmLucky& v = ShowStock(0.f, 450.f);
    // No spread table has come: both steps 0.
    EXPECT_EQ(Text(v, 7, 1), L"-");
    EXPECT_EQ(Text(v, 8, 1), L"-");
    EXPECT_EQ(Text(v, 6, 3), L"-");
    // The percentage is still computed from the last price 0.
    EXPECT_EQ(Text(v, 9, 1), L"-100.000%");
    EXPECT_EQ(Text(v, 4, 1), L"450.000");
    // A previous close of 0 leaves the percentage empty.
    stock->m_pRealtimePrice->m_fPricePrevClose = 0;
    v.UpdatePriceCells();
    EXPECT_EQ(Text(v, 9, 1), L"");
    // An ordinary day: change and percentage, coloured by their sign.
    stock->m_pRealtimePrice->m_fPriceNew = 452.4f;
    stock->m_pRealtimePrice->m_fPricePrevClose = 450.f;
    v.UpdatePriceCells();
    EXPECT_EQ(Text(v, 8, 1), L"+2.400");
    EXPECT_EQ(Text(v, 9, 1), L"0.533%");
    auto* change = dynamic_cast<CGridCellSymbol*>(v.GetGrid().GetCell(8, 1));
    ASSERT_TRUE(change);
    EXPECT_EQ(change->GetSymbolMark(), 1);
    EXPECT_EQ(Text(v, 6, 3), L"452.400");
}

TEST_F(SmallPanelCore, DealsOfTheDayOnly)
{
    CMerchTimeSales& sales = *stock->GetOrCreateTimeSales();
    sales.m_Ticks.RemoveAll();
    // The previous trading day's last deals, then three of today.
    sales.m_Ticks.Add(Deal(At(20240531, 1559, 50), 449.f, 300));
    sales.m_Ticks.Add(Deal(At(20240531, 1600), 450.f, 12500));
    sales.m_Ticks.Add(Deal(At(20240603, 930), 451.f, 1200, L'X'));
    sales.m_Ticks.Add(Deal(At(20240603, 1015, 5), 452.2f, 12.5f));
    sales.m_Ticks.Add(Deal(At(20240603, 1029, 59), 452.4f, 3, L'D'));
    CTestSmLucky& v = ShowStock();
    const bool s = true;
    const CString v1 = Float2DelvoString(s, 1200, 0), v2 = Float2DelvoString(s, 12.5, 0), v3 = Float2DelvoString(s, 3, 0);
    double width = 0;
    for (const CString& t : {v1, v2, v3})
        width = std::max(width, CIoViewSmLucky::VolumeTextWidth(t));
    EXPECT_EQ(Left(v, 1), L"09:30X");
    EXPECT_EQ(Left(v, 2), L"10:15 ");
    EXPECT_EQ(Left(v, 3), L"10:29D");
    EXPECT_EQ(Right(v, 1), L"451.000(" + CIoViewSmLucky::PadVolumeText(v1, width) + L") ");
    EXPECT_EQ(Right(v, 3), L"452.400(" + CIoViewSmLucky::PadVolumeText(v3, width) + L") ");
    for (int r : {4, 5}) {
        EXPECT_EQ(Left(v, r), L"") << r;
        EXPECT_EQ(Right(v, r), L"") << r;
    }
    // More than five of today: the latest five, oldest first.
    for (int i = 0; i < 4; ++i)
        sales.m_Ticks.Add(Deal(At(20240603, 1030, i), 452.6f, 100));
    v.UpdateTickCells();
    EXPECT_EQ(Left(v, 1), L"10:29D");
    EXPECT_EQ(Left(v, 5), L"10:30 ");
    EXPECT_EQ(TextColor(v, 1, 2), ESCPanelTick);
}

TEST_F(SmallPanelCore, ColumnsHoldWhatTheyShow)
{
    // A deal with a long volume: the deals span columns 2 and 3 and size neither alone.
    CMerchTimeSales& sales = *stock->GetOrCreateTimeSales();
    sales.m_Ticks.RemoveAll();
    sales.m_Ticks.Add(Deal(At(20240603, 1029), 452.4f, 123456789.f, L'X'));
    CTestSmLucky& v = ShowStock();
    CGridCtrlSys& g = v.GetGrid();
    auto* deal = dynamic_cast<CGridCellTick*>(g.GetCell(1, 2));
    ASSERT_TRUE(deal);
    const int need = int(deal->GetCellExtent(nullptr).cx) + 20;
    EXPECT_GE(g.GetColumnWidth(2) + g.GetColumnWidth(3), need);
    EXPECT_LT(g.GetColumnWidth(2), need - 20);
    // The cells of one column fit it; a covered cell's text sizes nothing.
    for (int r = 0; r < g.GetRowCount(); ++r)
        for (int c = 0; c < g.GetColumnCount(); ++c) {
            const CCellRange m = g.GetMergeCellRange(CCellID(r, c));
            if (m.IsValid() && (m.GetMaxCol() > m.GetMinCol() || m.GetMinRow() != r))
                continue;
            EXPECT_LE(int(g.GetCell(r, c)->GetCellExtent(nullptr).cx) + 20, g.GetColumnWidth(c)) << r << "," << c;
        }
    const int before = g.GetColumnWidth(2);
    g.GetCell(10, 2)->SetText(L"a text far too wide for the column it is hidden in");
    v.AutoSizeColumns();
    EXPECT_EQ(g.GetColumnWidth(2), before);
}

} // namespace
