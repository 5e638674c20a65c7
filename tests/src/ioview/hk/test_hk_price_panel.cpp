// The Hong Kong price panel: row heights from the text height, collapsed and expanded
// heights, the reset from a stock to a warrant with one forced request for its underlying,
// the gearing once the underlying arrives, the warrant's dates, and its layout element.
#include "hk_quote_support.h"

#include <tinyxml.h>

using namespace hkquote;

namespace {

// A window that keeps the panel-height messages its grandchild posts.
class HeightListener : public CWnd {
public:
    std::vector<WPARAM> heights;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CIoViewHKPrice::kMsgPanelHeight)
            heights.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class HkPriceTest : public HkQuoteTest {
protected:
    CString Text(int r, int c) { return price.GetGrid().GetItemText(r, c); }
};

} // namespace

TEST(HkPriceRows, RowHeightFollowsTheTextHeight)
{
    struct {
        int text, row;
    } cases[] = {{12, 20}, {24, 32}, {18, 27}, {6, 13}};
    for (const auto& c : cases)
        EXPECT_EQ(CIoViewHKPrice::RowHeightForTextHeight(c.text), c.row) << c.text;
}

TEST_F(HkPriceTest, CollapsedShowsThreeRowsExpandedAllEightAndTheContainerHearsOfIt)
{
    HeightListener grand;
    ASSERT_TRUE(grand.CreateEx(0, AfxRegisterWndClass(0), L"G", WS_POPUP | WS_VISIBLE, 0, 0, 600, 600, nullptr, nullptr));
    CWnd cell;
    ASSERT_TRUE(cell.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 600), &grand, 5));
    price.SetCenterManager(&center);
    ASSERT_TRUE(price.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 500), &cell, 1));
    pt::Pump();
    const int rh = price.GetRowHeight();
    ASSERT_GT(rh, 0);
    struct {
        bool expanded;
        int rows;
    } steps[] = {{false, 3}, {true, 8}, {false, 3}};
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            price.ToggleExpand();
        pt::Pump();
        EXPECT_EQ(price.IsExpanded(), steps[i].expanded);
        EXPECT_EQ(price.GetGridRect().Height(), steps[i].rows * rh);
        EXPECT_EQ(price.GetTotalHeight(), steps[i].rows * rh + 92);
        CRect rcGrid;
        price.GetGrid().GetWindowRect(&rcGrid);
        EXPECT_EQ(rcGrid.Height(), steps[i].rows * rh);
        // The button sits centred under the grid.
        EXPECT_EQ(price.GetExpandButton().GetRect().top, price.GetGridRect().bottom);
    }
    EXPECT_EQ(grand.heights, (std::vector<WPARAM>{1, 0}));
    price.DestroyWindow();
    price.SetCenterManager(nullptr);
    grand.DestroyWindow();
}

TEST_F(HkPriceTest, AStockKeepsTheGridAWarrantResetsItAndAsksForItsUnderlyingOnce)
{
    Make(price);
    struct Step {
        int market;
        const wchar_t* code;
        const wchar_t* title20;  // row 2, column 0
        int origins;             // forced underlying requests so far
    } steps[] = {
        {2002, L"00700", L"振幅", 0},
        {2002, L"00005", L"振幅", 0},
        {2003, L"13502", L"溢价", 1},
        {2003, L"13502", L"溢价", 1},  // the same again: nothing
        {2002, L"00700", L"振幅", 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(U8(s.code));
        Show(price, M(s.market, s.code));
        EXPECT_EQ(price.GetGrid().GetRowCount(), 8);
        EXPECT_EQ(price.GetGrid().GetColumnCount(), 6);
        EXPECT_EQ(Text(2, 0), s.title20);
        EXPECT_EQ(price.Count("origin"), s.origins);
    }
    for (const T_Sent& t : price.sent)
        if (t.kind == "origin") {
            EXPECT_TRUE(t.force);
            EXPECT_EQ(t.code, L"13502");
            EXPECT_EQ(t.market, 2003);
        }
    EXPECT_EQ(price.GetUnderlying(), nullptr);
}

TEST_F(HkPriceTest, GearingShowsOnceTheUnderlyingArrivesAndFollowsItsPrice)
{
    Make(price);
    CMerch* w = M(2003, L"13502");
    CMerch* u = M(2002, L"00700");
    Price(w).m_fPriceNew = 0.5f;
    Price(w).m_fPricePrevClose = 0.45f;
    w->GetOrCreateFinanceData()->SetWord(CFinanceDataNew::EFWConversionRatio, 10);
    w->GetOrCreateFinanceData()->SetWord(CFinanceDataNew::EFWDelta, 0.5f);
    Price(u).m_fPriceNew = 400;
    Show(price, w);
    EXPECT_EQ(Text(3, 1), L"-") << "no underlying yet";

    // The answer for another warrant is not this panel's.
    price.OnVDataOriginMerchByWarrant(u, M(2003, L"14218"));
    EXPECT_EQ(price.GetUnderlying(), nullptr);
    price.OnVDataOriginMerchByWarrant(u, w);
    EXPECT_EQ(price.GetUnderlying(), u);
    EXPECT_EQ(Text(3, 1), L"80.00");   // 400 / (0.5 x 10)
    EXPECT_EQ(Text(4, 1), L"40.000");  // delta x gearing
    EXPECT_EQ(Text(4, 5), L"5.000");   // conversion price: 10 x 0.5

    // The underlying is asked for with the warrant, and its update alone refills the cells.
    price.sent.clear();
    price.RequestViewData();
    ASSERT_GE(price.Count("price"), 1);
    EXPECT_EQ(price.sent[0].code, L"13502");
    EXPECT_EQ(price.sent[0].more, (std::vector<CString>{L"00700"}));
    Price(u).m_fPriceNew = 500;
    price.OnVDataRealtimePriceUpdate(u);
    EXPECT_EQ(Text(3, 1), L"100.00");
    // An unrelated merchandise changes nothing.
    Price(u).m_fPriceNew = 600;
    price.OnVDataRealtimePriceUpdate(M(2002, L"00005"));
    EXPECT_EQ(Text(3, 1), L"100.00");
}

TEST(HkPriceDates, ExpiryAndLastTradingTexts)
{
    struct {
        int date;
        const wchar_t* text;
    } expiry[] = {{0, L"-"}, {20270630, L"2027-06-30"}, {20261201, L"2026-12-01"}};
    for (const auto& c : expiry)
        EXPECT_EQ(CIoViewHKPrice::FormatExpiryDate(c.date), c.text) << c.date;
    struct {
        const wchar_t* in;
        const wchar_t* out;
    } last[] = {{L"", L""}, {L"20270624", L"2027-06-24"}, {L"0", L"0"}, {L"待定", L"待定"}};
    for (const auto& c : last)
        EXPECT_EQ(CIoViewHKPrice::FormatLastTradeText(c.in), c.out) << U8(c.in);
}

TEST_F(HkPriceTest, AWarrantWithoutExpiryShowsADash)
{
    Make(price);
    CMerch* w = M(2003, L"13502");
    w->m_MerchInfo.m_iExpiryDate = 0;
    Show(price, w);
    EXPECT_EQ(Text(4, 2), L"到期日");
    EXPECT_EQ(Text(4, 3), L"-");
    w->m_MerchInfo.m_iExpiryDate = 20270630;
    price.OnVDataRealtimePriceUpdate(w);
    EXPECT_EQ(Text(4, 3), L"2027-06-30");
}

TEST_F(HkPriceTest, ValuesOfTheGeneralLayout)
{
    Make(price);
    CMerch* m = M(2002, L"00700");
    CRealtimePrice& p = Price(m);
    p.m_fPriceNew = 0;  // no deal yet: the ratios take the previous close
    p.m_fPricePrevClose = 400;
    p.m_fPriceHigh = 410;
    p.m_fPriceLow = 390;
    p.m_astBuyPrices[0].m_fVolume = 300;
    p.m_astSellPrices[0].m_fVolume = 100;
    CFinanceDataNew* f = m->GetOrCreateFinanceData();
    f->SetWord(CFinanceDataNew::EFWEps, 20);
    f->SetWord(CFinanceDataNew::EFWNavPerShare, 100);
    f->SetWord(CFinanceDataNew::EFWDividendPerShare, 4);
    Show(price, m);
    struct {
        int r, c;
        const wchar_t* text;
    } cells[] = {
        {2, 1, L"5.00%"},      // amplitude: 20 x 100 / 400
        {3, 1, L"50.00%"},     // order ratio: (300 - 100) / 400
        {2, 5, L"20.000"},     // P/E: 400 / 20
        {3, 5, L"4.000"},      // P/B
        {7, 5, L"1.000%"},     // dividend yield: 4 / 400
        {6, 5, L"4.000"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(StripSymbolStringMark(Text(c.r, c.c)), c.text) << c.r << "," << c.c;
    // A previous close of 0 leaves the amplitude at 0, not a division by zero.
    p.m_fPricePrevClose = 0;
    price.OnVDataRealtimePriceUpdate(m);
    EXPECT_EQ(StripSymbolStringMark(Text(2, 1)), L"-");
}

TEST_F(HkPriceTest, LayoutElementRoundTrips)
{
    Make(price);
    Show(price, M(2003, L"13502"));
    const CString xml = price.ToXml();
    EXPECT_NE(xml.Find(L"IoViewType=\"IoViewHKPrice\""), -1);
    EXPECT_NE(xml.Find(L"MerchCode=\"13502\""), -1);
    EXPECT_NE(xml.Find(L"MakretId=\"2003\""), -1);
    EXPECT_NE(price.GetDefaultXML().Find(L"MakretId=\"-1\""), -1);

    ProbedPrice other;
    other.SetCenterManager(&center);
    ASSERT_TRUE(other.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 2));
    TiXmlDocument doc;
    doc.Parse(std::string(CW2A(xml, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_TRUE(doc.RootElement());
    EXPECT_TRUE(other.FromXml(doc.RootElement()));
    pt::Pump();  // the deferred start takes the restored merchandise, not the default one
    ASSERT_TRUE(other.GetMerchXml());
    EXPECT_EQ(other.GetMerchXml()->GetCode(), L"13502");
    EXPECT_EQ(other.GetGrid().GetItemText(2, 0), L"溢价");
    // Another view's element is refused and changes nothing.
    TiXmlDocument wrong;
    wrong.Parse("<IoView IoViewType=\"IoViewKLine\" MerchCode=\"00700\" MakretId=\"2002\"/>");
    EXPECT_FALSE(other.FromXml(wrong.RootElement()));
    EXPECT_EQ(other.GetMerchXml()->GetCode(), L"13502");
    other.DestroyWindow();
    other.SetCenterManager(nullptr);
}
