// The valuation panel: the stock and index layouts and the switch between them, the figures of
// each (rows without a source, and the return on net assets, read "--"), the exchange figures
// and their 5-second refresh (ignored while the panel is not shown), and its layout element.
#include "ioview/panels/IoViewValue.h"

#include "ioview/panels/signals_test_support.h"
#include "quotemodel/MerchData.h"

#include <tinyxml.h>

using namespace signaltest;

namespace {

class Valuation : public SignalsTest {
protected:
    void SetUp() override
    {
        SignalsTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 320, 460, nullptr,
                                    nullptr));
        view.SetCenterManager(spy.get());
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 460), &parent, 1));
        platform::test::Pump();
        spy->sent.clear();
    }
    void TearDown() override
    {
        view.DestroyWindow();
        parent.DestroyWindow();
        view.SetCenterManager(nullptr);
        for (CMerch* p : priced) {
            delete p->m_pRealtimePrice;
            p->m_pRealtimePrice = nullptr;
            delete p->m_pFinanceData;
            p->m_pFinanceData = nullptr;
        }
        SignalsTest::TearDown();
    }
    void Show(CMerch* pMerch) { view.OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch); }
    // A quote and a finance record for the merchandise (taken away at the end).
    void Figures(CMerch* pMerch, float fTotal, float fCirc, float fEps, float fNav, float fPe, float fReserve,
                 float fUndistributed)
    {
        CRealtimePrice* pPrice = pMerch->GetOrCreateRealtimePrice();
        pPrice->m_fPriceNew = 10.5f;
        pPrice->m_fPeRate = fPe;
        CFinanceDataNew* pFinance = pMerch->GetOrCreateFinanceData();
        pFinance->SetWord(10, fTotal);
        pFinance->SetWord(11, fCirc);
        pFinance->SetWord(17, fEps);
        pFinance->SetWord(18, fNav);
        pFinance->SetWord(14, fReserve);
        pFinance->SetWord(16, fUndistributed);
        priced.push_back(pMerch);
    }
    std::vector<CString> Values()
    {
        std::vector<CString> a;
        for (int i = 0; i < view.GetGrid().GetRowCount(); ++i)
            a.push_back(view.GetValueText(i));
        return a;
    }
    bool TimerRunning() { return ::KillTimer(view.m_hWnd, CIoViewValue::kTimerFinance) != FALSE; }

    CWnd parent;
    CIoViewValue view;
    std::vector<CMerch*> priced;
};

}  // namespace

TEST_F(Valuation, StockRows)
{
    // Before any merchandise: the stock layout, labels only.
    EXPECT_EQ(view.GetGrid().GetRowCount(), 12);
    EXPECT_EQ(view.GetLayoutType(), int(ERTStockHk));
    CMerch* pStock = Find(1, L"600000");
    Figures(pStock, 2.9352e10f, 2.9352e10f, 0.52f, 21.36f, 4.2f, 2.8f, 9.7f);
    Show(pStock);
    const wchar_t* labels[] = {L"总股本",    L"流通A股",       L"每股收益",   L"每股净资产",   L"净资产收益",   L"市盈率TTM",
                               L"每股经营性现金", L"每股公积金", L"每股未分配利润", L"净利润同比", L"营业收入同比", L"市净率"};
    const wchar_t* values[] = {L"293.52亿", L"293.52亿", L"0.52", L"21.36", L"--", L"4.20",
                               L"--",        L"2.80",      L"9.70", L"--",    L"--", L"--"};
    ASSERT_EQ(view.GetGrid().GetRowCount(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(view.GetLabelText(i), CString(labels[i])) << i;
        EXPECT_EQ(view.GetValueText(i), CString(values[i])) << i;
    }
    // A second stock keeps the rows and replaces the values.
    CMerch* pOther = Find(1, L"600004");
    Figures(pOther, 1.0e9f, 5.0e8f, 0.f, 3.1f, 12.f, 0.f, 0.f);
    const int iLayout = view.GetLayoutType();
    Show(pOther);
    EXPECT_EQ(view.GetLayoutType(), iLayout);
    EXPECT_EQ(view.GetValueText(0), CString(L"10.00亿"));
    EXPECT_EQ(view.GetValueText(2), CString(L"--")) << "a zero reads as no figure";
    EXPECT_EQ(view.GetValueText(3), CString(L"3.10"));
    // Stocks have no exchange figures and no refresh.
    EXPECT_FALSE(TimerRunning());
    view.RequestViewData();
    EXPECT_EQ(spy->Count(EPCTReqGeneralFinance, true), 0);
    EXPECT_EQ(spy->Count(ECTReqRealtimePrice, false), 1);
    const auto aFiles = spy->Of(ECTReqPublicFile, false);
    ASSERT_EQ(aFiles.size(), 1u);
    EXPECT_EQ(aFiles[0].iKind, int(EPFTF10));
}

TEST_F(Valuation, StockToIndexAndBack)
{
    CMerch* pStock = Find(1, L"600000");
    CMerch* pIndex = Find(0, L"000001");
    Figures(pStock, 2.9352e10f, 2.9352e10f, 0.52f, 21.36f, 4.2f, 2.8f, 9.7f);
    Show(pStock);
    Show(pIndex);
    ASSERT_EQ(view.GetGrid().GetRowCount(), 7);
    EXPECT_EQ(view.GetLabelText(2), CString(L"ＡＢ股总市值"));
    for (const CString& s : Values())
        EXPECT_EQ(s, CString(L"---"));
    EXPECT_TRUE(TimerRunning());
    Show(pStock);
    Show(pIndex);
    // The Shanghai record fills the seven figures.
    CMmiRespGeneralFinance Resp;
    Resp.m_iMarketId = 0;
    const float afValues[7] = {4.6e12f, 3.9e12f, 1.52f, 9.87f, 5.1e13f, 4.3e13f, 13.456f};
    std::copy(afValues, afValues + 7, Resp.m_GeneralFinance.m_afValues);
    CPluginMerchKey Key;
    spy->m_Store.Apply(Resp, Key);
    // The Shenzhen index's notice leaves the Shanghai composite's rows.
    view.OnVDataGeneralFinanaceUpdate(Find(1000, L"399001"));
    EXPECT_EQ(view.GetValueText(0), CString(L"---"));
    view.OnVDataGeneralFinanaceUpdate(pIndex);
    const wchar_t* values[] = {L"4.60万亿", L"3.90万亿", L"51.00万亿", L"43.00万亿", L"13.46", L"1.52", L"9.87%"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(view.GetValueText(i), CString(values[i])) << i;
    // Back to a stock: twelve rows again, the refresh stops.
    Show(pStock);
    EXPECT_EQ(view.GetGrid().GetRowCount(), 12);
    EXPECT_EQ(view.GetValueText(0), CString(L"293.52亿"));
    EXPECT_FALSE(TimerRunning());
}

TEST_F(Valuation, ExchangeRefreshOnlyWhileShown)
{
    const struct {
        int market;
        const wchar_t* code;
        int asked;  // the exchange asked for; -1 none
        bool timer;
    } cases[] = {{0, L"000001", 0, true}, {1000, L"399001", 1000, true}, {1000, L"399006", -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(CW2A(c.code));
        spy->sent.clear();
        CMerch* pIndex = Find(c.market, c.code);
        Show(pIndex);
        EXPECT_EQ(view.GetGrid().GetRowCount(), 7) << "an index shows the index layout";
        EXPECT_EQ(TimerRunning(), c.timer);
        view.SendMessage(WM_TIMER, CIoViewValue::kTimerFinance, 0);
        const auto aSent = spy->Of(EPCTReqGeneralFinance, true);
        ASSERT_EQ(aSent.size(), c.asked >= 0 ? 1u : 0u);
        if (c.asked >= 0) {
            EXPECT_EQ(aSent[0].iMarketId, c.asked);
        }
        // Not shown in its container: the tick is ignored.
        view.m_bShowFlag = FALSE;
        view.SendMessage(WM_TIMER, CIoViewValue::kTimerFinance, 0);
        EXPECT_EQ(spy->Of(EPCTReqGeneralFinance, true).size(), aSent.size());
        view.m_bShowFlag = TRUE;
    }
}

TEST_F(Valuation, LayoutElementRoundTrip)
{
    CMerch* pIndex = Find(1000, L"399001");
    Show(pIndex);
    view.m_StrTabName = L"a\"&<b";
    view.m_StrTabTradName = L"甲&乙";
    const CString StrXml = view.ToXml();
    TiXmlDocument Doc;
    Doc.Parse(CW2A(StrXml, CP_UTF8), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(Doc.Error()) << CW2A(StrXml, CP_UTF8);
    const TiXmlElement* pRoot = Doc.RootElement();
    EXPECT_STREQ(pRoot->Attribute("IoViewType"), "IoViewValue");
    EXPECT_STREQ(pRoot->Attribute("TABNAME"), "a\"&<b");
    EXPECT_STREQ(pRoot->Attribute("TABTRADNAME"), "甲&乙");
    EXPECT_STREQ(pRoot->Attribute("MerchCode"), "399001");
    EXPECT_STREQ(pRoot->Attribute("MakretId"), "1000");

    CWnd parent2;
    ASSERT_TRUE(parent2.CreateEx(0, AfxRegisterWndClass(0), L"P2", WS_POPUP, 0, 0, 300, 400, nullptr, nullptr));
    CIoViewValue back;
    back.SetCenterManager(spy.get());
    ASSERT_TRUE(back.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 300, 400), &parent2, 2));
    ASSERT_TRUE(back.FromXml(Doc.RootElement()));
    EXPECT_EQ(back.GetMerchXml(), pIndex);
    EXPECT_EQ(back.GetGrid().GetRowCount(), 7);
    // A code the market does not know: the stock layout, empty values.
    CIoViewValue unknown;
    unknown.SetCenterManager(spy.get());
    ASSERT_TRUE(unknown.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 300, 400), &parent2, 3));
    TiXmlDocument Doc2;
    Doc2.Parse("<IoView IoViewType=\"IoViewValue\" MerchCode=\"999999\" MakretId=\"1\"></IoView>");
    ASSERT_TRUE(unknown.FromXml(Doc2.RootElement()));
    EXPECT_EQ(unknown.GetMerchXml(), nullptr);
    EXPECT_EQ(unknown.GetGrid().GetRowCount(), 12);
    EXPECT_TRUE(unknown.GetValueText(0).IsEmpty());
    // Another kind is refused.
    TiXmlDocument Doc3;
    Doc3.Parse("<IoView IoViewType=\"IoViewGraph\"></IoView>");
    EXPECT_FALSE(unknown.FromXml(Doc3.RootElement()));
    back.DestroyWindow();
    unknown.DestroyWindow();
    back.SetCenterManager(nullptr);
    unknown.SetCenterManager(nullptr);
    parent2.DestroyWindow();
    // The tip line heads the panel.
    EXPECT_EQ(view.GetTip().GetTitle(), CString(L"提示:以下数据仅供参考"));
}
