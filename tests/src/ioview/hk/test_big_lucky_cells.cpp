// The Hong Kong panel's cells: captions per layout (and what survives a change of layout),
// broker-count padding and the level texts, the indicative price, the price block, the last
// trades of the trading day, the month's high and low, the finance and warrant figures, free
// text, summary, the A/H difference and the linked warrants by pages.
#include "big_lucky_support.h"

#include "ctrlpack/GridCellComplex.h"
#include "ctrlpack/GridCellIndexScale.h"
#include "ctrlpack/GridCellPercent.h"
#include "ctrlpack/GridCellTick.h"
#include "commonlib/NumberFormat.h"
#include "ioview/hk/HkPanelText.h"
#include "quotemodel/Language.h"

using namespace biglucky;

namespace {

CTick BlcDeal(const CGmtTime& t, float price, float volume)
{
    CTick d;
    d.m_TimeCurrent = CMsTime(t);
    d.m_fPrice = price;
    d.m_fVolume = volume;
    return d;
}

// A center that pairs 00700 with an A share and knows the rate merchandise.
class PairCenter : public PanelCenter {
public:
    PairCenter()
    {
        CBreed* pBreed = m_Merchs.AddBreed(1, L"沪深");
        CMarketInfo Info;
        Info.m_iMarketId = 0;
        Info.m_iBreedId = 1;
        Info.m_iSaveDec = 2;
        CMarket* pA = m_Merchs.AddMarket(*pBreed, Info);
        aShare = AddMerch(*pA, L"600700", L"腾讯A", 0, 100);
        CMarketInfo Fx;
        Fx.m_iMarketId = 6000;
        Fx.m_iBreedId = 1;
        Fx.m_iSaveDec = 4;
        CMarket* pFx = m_Merchs.AddMarket(*pBreed, Fx);
        rate = AddMerch(*pFx, L"CNYHKD", L"人民币港币", 0, 1);
    }
    CMerch* GetAShareOfH(const CMerch* pMerchH) override
    {
        return pMerchH && (pMerchH->GetCode() == L"00700" || pMerchH->GetCode() == aShareWarrant) ? aShare : nullptr;
    }
    CMerch* aShare = nullptr;
    CMerch* rate = nullptr;
    CString aShareWarrant;  // a warrant that has the A share too (an odd pairing, for counting)
};

class BigLuckyCells : public BigLuckyTest {
protected:
    CGridCellTick* Tick(int r) { return dynamic_cast<CGridCellTick*>(panel.GetMainGrid().GetCell(r, 4)); }
};

} // namespace

TEST(BigLuckyText, BrokerCountPaddingAndWidths)
{
    const struct {
        int count, width;
        const wchar_t* text;
    } kCounts[] = {
        {0, 2, L"     "}, {0, 3, L"       "}, {0, 4, L""},       {-3, 2, L"     "},
        {5, 2, L"   5"},  {5, 3, L"     5"},  {42, 2, L" 42"},   {123, 3, L" 123"}, {123, 2, L"123"},
    };
    for (const auto& c : kCounts)
        EXPECT_EQ(CIoViewBigLucky::PadBrokerCount(c.count, c.width), CString(c.text)) << c.count << "/" << c.width;
    const struct {
        const wchar_t* text;
        double width;
        const wchar_t* padded;
    } kWidths[] = {
        {L"500", 5, L"    500"}, {L"1.5K", 5, L"  1.5K"}, {L"12.5", 5, L"   12.5"}, {L"12345", 5, L"12345"},
        {L"99K", 3, L"99K"},      {L"9", 1.5, L" 9"},
    };
    for (const auto& c : kWidths)
        EXPECT_EQ(CIoViewBigLucky::PadToWidth(c.text, c.width), CString(c.padded)) << U8(c.text);
}

TEST_F(BigLuckyCells, CaptionsPerLayout)
{
    struct Case {
        int market;
        const wchar_t* code;
        const wchar_t* r8;
        const wchar_t* r9;
        const wchar_t* c2[11];  // column 2, rows 4 to 14
    };
    const Case kCases[] = {
        {2002, L"00700", L"市盈率", L"周息(厘)",
         {L"市值百万", L"发行股数", L"10天均线", L"50天均线", L"10天强弱", L"10天摆动", L"52周高位", L"52周低位", L"月高",
          L"月低", L""}},
        {2003, L"13502", L"换股比", L"行使价",
         {L"正股价", L"涨跌", L"涨跌幅", L"杠杆(倍)", L"溢价", L"街货量", L"到期日", L"52周高位", L"52周低位", L"月高",
          L"月低"}},
        {2004, L"50123", L"换股比", L"行使价",
         {L"正股价", L"涨跌", L"涨跌幅", L"杠杆(倍)", L"溢价", L"街货量", L"到期日", L"52周高位", L"52周低位", L"月高",
          L"月低"}},
        // Back to a stock: the warrant's (14,2) does not stay.
        {2002, L"00005", L"市盈率", L"周息(厘)",
         {L"市值百万", L"发行股数", L"10天均线", L"50天均线", L"10天强弱", L"10天摆动", L"52周高位", L"52周低位", L"月高",
          L"月低", L""}},
    };
    for (const Case& c : kCases) {
        Show(M(c.market, c.code));
        EXPECT_EQ(Text(8, 0), CString(c.r8)) << U8(c.code);
        EXPECT_EQ(Text(9, 0), CString(c.r9)) << U8(c.code);
        for (int r = 4; r <= 14; ++r)
            EXPECT_EQ(Text(r, 2), CString(c.c2[r - 4])) << U8(c.code) << " row " << r;
        EXPECT_EQ(Text(2, 0), CString(L"最高"));
        EXPECT_EQ(Text(15, 0), CString(L"买入经纪"));
        EXPECT_EQ(Text(15, 7), CString(L"卖出经纪"));
        EXPECT_EQ(Shown(3, 4), CString(L"现价"));
        EXPECT_EQ(Text(30, 0), CString(L"后页"));
        EXPECT_TRUE(dynamic_cast<CGridCellPercent*>(panel.GetMainGrid().GetCell(0, 5)));
    }
    // The VCM/CAS grid's captions, in order.
    const wchar_t* kVcmCas[] = {L" CAS",     L"参考价",  L"最高价",   L"最低价",   L"买卖盘差额", L"买卖盘差额方向", L"沽空金額",
                                L" VCM",     L"参考价",  L"开始时间", L"结束时间", L"最高价",     L"最低价"};
    for (int r = 0; r < 13; ++r)
        EXPECT_EQ(panel.GetVcmCasGrid().GetItemText(r, 0), CString(kVcmCas[r])) << r;
}

TEST_F(BigLuckyCells, TraditionalChineseConvertsSomeCaptionsAndKeepsTheLiteralOnes)
{
    CLanguage& lang = CLanguage::GetInistance();
    const E_LanguageType eOld = lang.GetLanguageType();
    lang.SetLanguageType(ELTTraditionalChinese);
    Show(M(2003, L"13502"));
    EXPECT_EQ(Text(0, 4), LgConvertTS(L"成交对比"));
    EXPECT_NE(Text(0, 4), CString(L"成交对比"));
    EXPECT_EQ(Text(1, 4), LgConvertTS(L"委托对比"));
    for (const auto& [r, c, text] : {std::tuple{3, 0, L"最低"}, {13, 2, L"月高"}, {14, 2, L"月低"}, {10, 2, L"到期日"}})
        EXPECT_EQ(Text(r, c), CString(text));
    panel.SetVcmCasCaptions();
    EXPECT_EQ(panel.GetVcmCasGrid().GetItemText(6, 0), CString(L"沽空金額"));
    lang.SetLanguageType(eOld);
}

TEST_F(BigLuckyCells, LevelTextsAndABidSideWidenedByACountAbove99)
{
    CMerch* m = M(2002, L"00700");
    CRealtimePrice& p = Price(m);
    p.m_fPriceNew = 371.2f;
    p.m_fPricePrevClose = 370.f;
    for (int i = 0; i < 10; ++i) {
        p.m_astBuyPrices[i] = {371.f - i * 0.2f, 1000.f * (i + 1), i == 0 ? 5 : 0};
        p.m_astSellPrices[i] = {371.2f + i * 0.2f, 500.f, i == 1 ? 7 : 0};
    }
    Show(m);
    EXPECT_EQ(Text(5, 6), CString(L"1000(   5) "));
    EXPECT_EQ(Text(6, 6), CString(L"2000  "));  // no count
    EXPECT_EQ(Text(6, 7), CString(L"500(   7)  "));
    EXPECT_EQ(Text(5, 7), CString(L"500    "));
    p.m_astBuyPrices[3].m_iOrderCount = 120;
    panel.FillPriceRows(FALSE);
    EXPECT_EQ(Text(5, 6), CString(L"1000(     5) "));  // the whole bid side widens
    EXPECT_EQ(Text(8, 6), CString(L"4000( 120) "));
    EXPECT_EQ(Text(6, 7), CString(L"500(   7)  "));  // the ask side keeps its width
    auto* pOrder = dynamic_cast<CGridCellIndexScale*>(panel.GetMainGrid().GetCell(1, 5));
    ASSERT_TRUE(pOrder);
    EXPECT_EQ(pOrder->GetBuyData(), 55000);
    EXPECT_EQ(pOrder->GetSellData(), 5000);
}

TEST_F(BigLuckyCells, IndicativePriceChangeAndFuturesReference)
{
    CMerch* m = M(2002, L"00005");
    CRealtimePrice& p = Price(m);
    const struct {
        float iep, iev;
        const wchar_t* text;
    } kCases[] = {
        {0, 0, L"I EP:  I EV: "},
        {-1, -1, L"I EP:  I EV: "},
        {61.35f, 12000, nullptr},
    };
    Show(m);
    for (const auto& c : kCases) {
        p.m_fIndicativePrice = c.iep;
        p.m_fIndicativeVolume = c.iev;
        panel.FillPriceRows(FALSE);
        const CString StrWant =
            c.text ? CString(c.text) : L"I EP: 61.350 I EV: " + Float2DelvoString(panel.BeShortShow() != FALSE, 12000, 3, true);
        EXPECT_EQ(U8(Shown(1, 2)), U8(StrWant));
    }
    // A previous close of 0: the change is shown, its per cent is not.
    p.m_fPriceNew = 61.5f;
    p.m_fPricePrevClose = 0;
    panel.FillPriceRows(FALSE);
    EXPECT_FALSE(Text(2, 3).IsEmpty());
    EXPECT_TRUE(Text(3, 3).IsEmpty());
    EXPECT_EQ(Text(8, 1), CString(L"-"));  // no finance record yet
}

TEST_F(BigLuckyCells, TradesOfTheTradingDayOnly)
{
    center.m_Time = At(1430);
    CMerch* m = M(2002, L"00700");
    CMerchTimeSales* sales = m->GetOrCreateTimeSales();
    const CGmtTime yesterday = GmtTimeFromMarketTime(2026, 12, 16, 15, 59, 0);
    sales->m_Ticks.Add(BlcDeal(yesterday, 370.f, 100));
    for (int i = 0; i < 3; ++i)
        sales->m_Ticks.Add(BlcDeal(At(1000 + i), 371.f + float(i), 100.f * float(i + 1)));
    Show(m);
    EXPECT_EQ(U8(Tick(5)->GetLeftText().Left(5)), "10:00");
    EXPECT_EQ(U8(Tick(7)->GetLeftText().Left(5)), "10:02");
    EXPECT_TRUE(Tick(8)->GetLeftText().IsEmpty());
    EXPECT_EQ(U8(Tick(5)->GetRightText()), "371.000(100) ");

    // The newest tick of another day: nothing at all.
    sales->m_Ticks.RemoveAll();
    sales->m_Ticks.Add(BlcDeal(yesterday - CGmtTimeSpan(60), 369.f, 100));
    sales->m_Ticks.Add(BlcDeal(yesterday, 370.f, 100));
    panel.OnVDataMerchTimeSalesUpdate(m, 0);
    for (int r = 5; r <= 14; ++r)
        EXPECT_TRUE(Tick(r)->GetLeftText().IsEmpty()) << r;

    // Twelve of the day: the last ten, the volumes padded to the widest.
    sales->m_Ticks.RemoveAll();
    for (int i = 0; i < 12; ++i)
        sales->m_Ticks.Add(BlcDeal(At(1000 + i), 371.f, i == 11 ? 12000.f : 100.f));
    panel.OnVDataMerchTimeSalesUpdate(m, 0);
    EXPECT_EQ(U8(Tick(5)->GetLeftText().Left(5)), "10:02");
    EXPECT_EQ(U8(Tick(14)->GetLeftText().Left(5)), "10:11");
    const bool bShort = panel.BeShortShow() != FALSE;
    const double w = HkVolumeTextWidth(Float2DelvoString(bShort, 12000, 0, false));
    EXPECT_EQ(U8(Tick(5)->GetRightText()), "371.000(" + U8(HkPadToWidth(Float2DelvoString(bShort, 100, 0, false), w)) + ") ");
    EXPECT_LT(U8(Tick(5)->GetRightText()).size(), U8(Tick(14)->GetRightText()).size() + 3);
}

TEST_F(BigLuckyCells, MonthHighAndLowStandOneRowLowerForAWarrant)
{
    for (const auto& [market, code, row] : {std::tuple{2002, L"00700", 12}, {2003, L"13502", 13}}) {
        CMerch* m = M(market, code);
        CMerchKLineNode* pNode = m->GetOrCreateMerchKLineNode(EKTBMonth);
        CKLine k;
        k.m_fPriceHigh = 400.f;
        k.m_fPriceLow = 350.f;
        pNode->m_KLines.Add(k);
        Show(m);
        panel.OnVDataMerchKLineUpdate(m, EKTBMonth);
        EXPECT_EQ(U8(Text(row, 3)), "400.000") << U8(code);
        EXPECT_EQ(U8(Text(row + 1, 3)), "350.000") << U8(code);
    }
}

TEST_F(BigLuckyCells, FinanceAndWarrantFigures)
{
    CMerch* w = M(2003, L"13502");
    CFinanceDataNew* f = w->GetOrCreateFinanceData();
    f->m_StrText = L"w79=10";  // a file came
    f->SetWord(CFinanceDataNew::EFWConversionRatio, 10.f);
    f->SetWord(CFinanceDataNew::EFWGearing, 4.5f);
    f->SetWord(CFinanceDataNew::EFWPremium, 12.25f);
    f->SetWord(CFinanceDataNew::EFWOutstanding, 3500000.f);
    w->m_MerchInfo.m_fStrikePrice = 420.f;
    w->m_MerchInfo.m_iExpiryDate = 20270628;
    Show(w);
    EXPECT_EQ(U8(Text(8, 1)), "10.000");
    EXPECT_EQ(U8(Text(9, 1)), "420.000");
    EXPECT_EQ(U8(Text(7, 3)), "4.500");
    EXPECT_EQ(U8(Text(8, 3)), "12.250");
    EXPECT_FALSE(Text(9, 3).IsEmpty());
    EXPECT_EQ(U8(Text(10, 3)), "20270628");
    // The first figures of a merchandise flash as changed values.
    EXPECT_NE(panel.GetMainGrid().GetCell(7, 3)->GetBlinkDirection(), 0);
    EXPECT_NE(panel.GetMainGrid().GetCell(9, 1)->GetBlinkDirection(), 0);
}

TEST_F(BigLuckyCells, FreeTextOf19And25Characters)
{
    CMerch* m = M(2002, L"00700");
    const CString s19(L'字', 19);
    const CString s25 = CString(L'甲', 19) + CString(L'乙', 6);
    m->m_StrFreeText = s19;
    Show(m);
    EXPECT_EQ(Shown(15, 3), s19);
    m->m_StrFreeText = s25;
    panel.OnVDataFreeTextUpdate(m);
    EXPECT_EQ(Shown(15, 3), CString(L'甲', 19) + L"  " + CString(L'乙', 6));
}

TEST_F(BigLuckyCells, SummaryFitsOrIsCutWithItsDetailTip)
{
    CMerch* m = M(2002, L"00700");
    m->m_StrSummary = L"短";
    Show(m);
    EXPECT_EQ(Shown(27, 3), CString(L"短"));
    EXPECT_EQ(Text(27, 7), CString(L" "));
    EXPECT_EQ(CString(panel.GetMainGrid().GetCell(27, 7)->GetTipText()), CString(L" "));  // no tip: the text
    CString StrLong;
    for (int i = 0; i < 200; ++i)
        StrLong += wchar_t(L'一' + i % 20);
    m->m_StrSummary = StrLong;
    panel.OnVDataMerchSummaryUpdate(m);
    const CString StrShown = Shown(27, 0);
    EXPECT_EQ(StrShown.Right(3), CString(L"..."));
    EXPECT_LT(StrShown.GetLength(), 200);
    EXPECT_EQ(Text(27, 7), CString(L"[详细]"));
    const CString StrTip(panel.GetMainGrid().GetCell(27, 7)->GetTipText());
    EXPECT_EQ(StrTip.Mid(80, 2), CString(L"\r\n"));
    EXPECT_EQ(StrTip.Mid(160, 2), CString(L"\r\n"));
    EXPECT_EQ(StrTip.GetLength(), 200 + 2 * 2);
}

TEST_F(BigLuckyCells, LinkedPagesOfThirtyEntries)
{
    CMerch* m = M(2002, L"00700");
    Show(m);
    CArray<CMerch*, CMerch*> a;
    for (int i = 0; i < 30; ++i)
        a.Add(i % 2 ? M(2003, L"13502") : M(2004, L"50123"));
    m->m_aLinkMerchs.Copy(a);
    panel.OnVDataLinkMerchUpdate(m);
    auto Items = [&](int r) {
        auto* pCell = dynamic_cast<CGridCellComplex*>(panel.GetMainGrid().GetCell(r, 1));
        return pCell ? pCell->GetComplexItemCount() : -1;
    };
    EXPECT_EQ(Items(28) + Items(29) + Items(30), 27);
    EXPECT_EQ(panel.GetLinkFirst(), 0);
    EXPECT_EQ(panel.GetLinkLast(), 26);
    panel.Notify(CIoViewBigLucky::kGridMainId, 30, 0, false);  // 后页
    EXPECT_EQ(panel.GetLinkFirst(), 3);
    EXPECT_EQ(panel.GetLinkLast(), 29);
    panel.Notify(CIoViewBigLucky::kGridMainId, 30, 0, false);  // on the last page it stays
    EXPECT_EQ(panel.GetLinkFirst(), 3);
    EXPECT_EQ(panel.GetLinkLast(), 29);
    panel.Notify(CIoViewBigLucky::kGridMainId, 29, 0, false);  // 前页
    EXPECT_EQ(panel.GetLinkFirst(), 0);
    EXPECT_EQ(panel.GetLinkLast(), 26);
    // The first page greys 前页; 后页 is live.
    auto* pBack = dynamic_cast<CGridCellSys*>(panel.GetMainGrid().GetCell(29, 0));
    EXPECT_EQ(pBack->GetTextClr(), ::GetSysColor(COLOR_GRADIENTINACTIVECAPTION));
}

TEST(BigLuckyAShare, DifferenceOfTheAShareAtTheRateAndTheHShare)
{
    PairCenter center;
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 760, nullptr, nullptr));
    ProbedBigLucky panel;
    panel.SetCenterManager(&center);
    ASSERT_TRUE(panel.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 760), &parent, 1));
    pt::Pump();
    CMerch* h = center.Merch(2002, L"00700");
    h->m_MerchInfo.m_iSaveDec = 2;
    h->GetOrCreateRealtimePrice()->m_fPriceNew = 9.f;
    center.aShare->GetOrCreateRealtimePrice()->m_fPriceNew = 10.f;
    center.aShare->GetOrCreateRealtimePrice()->m_fPricePrevClose = 9.5f;
    panel.OnVDataMerchChanged(2002, L"00700", h);
    EXPECT_EQ(panel.GetAShare(), center.aShare);
    EXPECT_EQ(panel.GetRateMerch(), center.rate);
    EXPECT_EQ(panel.GetMainGrid().GetItemText(26, 1), CString(L"600700"));
    EXPECT_EQ(U8(panel.GetMainGrid().GetItemText(26, 7)), "-");  // no rate price yet
    center.rate->GetOrCreateRealtimePrice()->m_fPriceNew = 1.1f;
    panel.OnVDataRealtimePriceUpdate(center.rate);
    EXPECT_EQ(U8(panel.GetMainGrid().GetItemText(26, 7)), "2.00");
    EXPECT_EQ(U8(panel.GetMainGrid().GetItemText(26, 3)), "10.00");
    // With the A share and the rate set, three realtime requests before the ticks (own, A
    // share, rate); the two indexes come after them.
    auto pricesBeforeTicks = [&] {
        std::vector<std::string> codes;
        for (const auto& s : panel.sentRequests) {
            if (s.kind == "ticks")
                break;
            if (s.kind == "price")
                codes.push_back(U8(s.code));
        }
        return codes;
    };
    panel.sentRequests.clear();
    panel.RequestAllData(TRUE);
    EXPECT_EQ(pricesBeforeTicks(), (std::vector<std::string>{"00700", "600700", "CNYHKD"}));
    // A share, rate and an underlying all set: four, the underlying's among them.
    CMerch* w = center.Merch(2003, L"13502");
    ASSERT_NE(w, nullptr);
    center.aShareWarrant = L"13502";
    panel.OnVDataMerchChanged(2003, L"13502", w);
    w->m_aLinkMerchs.RemoveAll();
    w->m_aLinkMerchs.Add(h);
    panel.OnVDataLinkMerchUpdate(w);
    ASSERT_EQ(panel.GetUnderlying(), h);
    ASSERT_EQ(panel.GetAShare(), center.aShare);
    panel.sentRequests.clear();
    panel.RequestAllData(TRUE);
    EXPECT_EQ(pricesBeforeTicks(), (std::vector<std::string>{"13502", "600700", "CNYHKD", "00700"}));
    center.aShareWarrant.Empty();
    h->m_MerchInfo.m_iSaveDec = 3;
    panel.DestroyWindow();
    parent.DestroyWindow();
    pt::Pump();
    panel.SetCenterManager(nullptr);
}

// The currency is part of the finance file, which usually comes after the panel shows the stock.
TEST_F(BigLuckyCells, CurrencyFollowsTheFinanceFile)
{
    CMerch* s = M(2002, L"00005");
    Show(s);
    EXPECT_TRUE(Text(14, 1).IsEmpty()) << "no file yet";
    const char* file = "Currency=HKD\n";
    ASSERT_TRUE(s->GetOrCreateFinanceData()->ProcessData(file, int(std::strlen(file))));
    panel.OnVDataPublicFileUpdate(s, EPFTF10);
    EXPECT_EQ(U8(Text(14, 1)), "HKD");
}
