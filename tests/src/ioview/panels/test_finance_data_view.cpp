// The finance data panel and its sheet: the unit captions, the value forms of the two layouts,
// the kinds it takes, the search box with the keyboard spirit, and its layout element.
#include "ioview/panels/IoViewFinanceData.h"

#include "commonlib/HotKey.h"
#include "commonlib/NumberFormat.h"
#include "ioview/panels/signals_test_support.h"
#include "quotemodel/Language.h"
#include "quotemodel/MerchData.h"

#include <tinyxml.h>

using namespace signaltest;

namespace {

// The panel with the keyboard spirit counted instead of shown.
class CountingFinanceView : public CIoViewFinanceData {
public:
    // Stands in for the dialog: it counts the call, keeps the rectangle and returns at once, so a
    // test is not held up by an open window.
    int DisplayKeyboardDlg(const CRect& rc) override
    {
        ++iSpirits;
        rcSpirit = rc;
        return 1;
    }
    int iSpirits = 0;
    CRect rcSpirit;
};

class FinanceData : public SignalsTest {
protected:
    void SetUp() override
    {
        SignalsTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr, nullptr));
        view.SetCenterManager(spy.get());
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 700), &parent, 1));
        platform::test::Pump();
        // Drops whatever was requested while the panel was being created, so the tests count their
        // own requests alone.
        spy->sent.clear();
    }
    void TearDown() override
    {
        view.DestroyWindow();
        parent.DestroyWindow();
        // The view is a member and outlives this function, so it must let go of the spy before the
        // base class cleans up.
        view.SetCenterManager(nullptr);
        // The merchandise outlives the test, so the records made for it are deleted and their
        // pointers cleared; the next test then starts with no price and no finance data.
        for (CMerch* p : priced) {
            delete p->m_pRealtimePrice;
            p->m_pRealtimePrice = nullptr;
            delete p->m_pFinanceData;
            p->m_pFinanceData = nullptr;
        }
        // The language is shared by the whole program, and the caption test changes it.
        CLanguage::GetInistance().SetLanguageType(ELTSimplifiedChinese);
        SignalsTest::TearDown();
    }
    void Show(CMerch* pMerch) { view.OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch); }
    // Starts from a blank record even if one exists, so figures set earlier in the same test do
    // not linger. fUnit is the amount unit by which the sheet divides.
    CFinanceDataNew* Finance(CMerch* pMerch, float fUnit)
    {
        CFinanceDataNew* f = pMerch->GetOrCreateFinanceData();
        *f = CFinanceDataNew();
        f->SetSheet(EFSAmountUnit, fUnit);
        f->m_StrCurrency = L"HKD";
        // Price and Finance may both be called for one merchandise; it is listed once for
        // TearDown.
        if (std::find(priced.begin(), priced.end(), pMerch) == priced.end())
            priced.push_back(pMerch);
        return f;
    }
    CRealtimePrice* Price(CMerch* pMerch, float fNew, float fPrev, float fPe)
    {
        CRealtimePrice* p = pMerch->GetOrCreateRealtimePrice();
        p->m_fPriceNew = fNew;
        p->m_fPricePrevClose = fPrev;
        p->m_fPeRate = fPe;
        if (std::find(priced.begin(), priced.end(), pMerch) == priced.end())
            priced.push_back(pMerch);
        return p;
    }
    // Counts rows from the first data row, below the fixed header rows of the grid.
    CString Cell(int iDataRow, int iCol) { return view.GetGrid().GetItemText(CIoViewFinanceData::kFixedRows + iDataRow, iCol); }

    CWnd parent;
    CountingFinanceView view;
    std::vector<CMerch*> priced;
};

}  // namespace

// The currency is matched without regard to case, and one that is not known, such as EUR or an
// empty text, reads as yuan. The unit goes by size, not by exact value: 5000 still reads as
// thousands, 2000000 as millions, and 500 gets no unit word.
TEST_F(FinanceData, AmountUnitCaptionsByCurrencyUnitAndLanguage)
{
    const struct {
        E_LanguageType lang;
        const wchar_t* currency;
        float unit;
        const wchar_t* text;
    } cases[] = {
        {ELTSimplifiedChinese, L"hkd", 1000000, L"(百万港币)"},
        {ELTTraditionalChinese, L"hkd", 1000000, L"(百萬港幣)"},
        {ELTEnglish, L"hkd", 1000000, L"(MillionHKD)"},
        {ELTSimplifiedChinese, L"USD", 1000, L"(千美元)"},
        {ELTTraditionalChinese, L"usd", 5000, L"(千美元)"},
        {ELTEnglish, L"USD", 1000, L"(ThousandUSD)"},
        {ELTSimplifiedChinese, L"EUR", 500, L"(人民币)"},
        {ELTTraditionalChinese, L"", 2000000, L"(百萬人民幣)"},
        {ELTEnglish, L"CNY", 1, L"(CNY)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CStringA(c.text).GetString());
        // The caption function is static and takes no language, so it has to be set before each
        // call.
        CLanguage::GetInistance().SetLanguageType(c.lang);
        EXPECT_EQ(CIoViewFinanceData::GetAmountUnitText(c.currency, c.unit), c.text);
    }
}

TEST_F(FinanceData, SheetValuesOfTheGeneralLayout)
{
    CMerch* pStock = Find(2002, L"00700");
    ASSERT_TRUE(pStock);
    ASSERT_EQ(pStock->m_MerchInfo.m_iFinanceType, 1);
    CFinanceDataNew* f = Finance(pStock, 1000);
    f->SetSheet(EFSTurnover, 2500000);
    f->SetSheet(EFSChange52Week, 12.5f);
    f->SetSheet(EFSPeHigh, 12.4f);
    f->SetSheet(EFSPeLow, 8.6f);
    f->SetSheet(EFSMarketValue, 7.5e9f);
    f->SetWord(CFinanceDataNew::EFWTotalShares, 1e9f);
    f->m_StrFiscalYear = L"2025/12";
    // A latest price of 0 stands for no price yet, while the previous close is already known.
    Price(pStock, 0, 300, 20);
    Show(pStock);
    // Requests: realtime, then the finance file.
    ASSERT_EQ(spy->sent.size(), 2u);
    EXPECT_EQ(spy->sent[0].iType, int(ECTReqRealtimePrice));
    EXPECT_EQ(spy->sent[1].iType, int(ECTReqPublicFile));
    EXPECT_EQ(spy->sent[1].iKind, int(EPFTF10));
    // The record is filled already, but the panel waits for the notice that the file has come.
    EXPECT_EQ(Cell(0, 1), L"");  // values come with the data
    view.OnVDataPublicFileUpdate(pStock, EPFTF10);

    const CString dash = Float2String(0, 3, false, true, false);
    EXPECT_EQ(Cell(0, 1), dash + L"[-]");            // no price yet: the change is "-"
    // Without a price there is nothing to multiply the shares by, so the file's own market value
    // is shown.
    EXPECT_EQ(Cell(7, 1), Float2String(7.5e9, 3, true, true, false));  // market value from the file
    // 2500000 divided by the amount unit 1000 gives 2500.
    EXPECT_EQ(Cell(2, 5), Float2String(2500, 3, false, true, false));  // turnover per unit
    // The 52-week change appears in two rows, which must agree.
    EXPECT_EQ(Cell(4, 1), Cell(17, 1));
    EXPECT_EQ(Cell(4, 1), Float2String(12.5, 3, false, true, false));
    for (auto [r, c] : {std::pair{8, 1}, {19, 1}, {0, 3}})
        EXPECT_EQ(Cell(r, c), L"NA");
    // The highest and lowest ratio are rounded to whole numbers: 12.4 gives 12 and 8.6 gives 9.
    EXPECT_EQ(Cell(20, 3), L"12 / 9");
    EXPECT_EQ(Cell(1, 3), L"2025/12");
    EXPECT_EQ(Cell(1, 5), L"(千港币)");
    EXPECT_EQ(Cell(11, 5), L"(千港币)");
    // The code 00700 loses its leading zeros here.
    EXPECT_EQ(view.GetGrid().GetItemText(0, 4), L"联会编号: 700");
    EXPECT_EQ(view.GetGrid().GetItemText(1, 4), L" 时间");

    // A price: the market value follows it, rows 0, 7 and 12 on every price.
    Price(pStock, 310, 300, 20);
    view.OnVDataRealtimePriceUpdate(pStock);
    // The brackets hold the change from the previous close: 310 - 300 = 10.
    EXPECT_EQ(Cell(0, 1), Float2String(310, 3, false, true, false) + L"[" + Float2String(10, 3, false, true, false) + L"]");
    // 310 times 1e9 shares gives 3.1e11, which takes the place of the 7.5e9 from the file.
    EXPECT_EQ(Cell(7, 1), Float2String(310.0 * 1e9, 3, true, true, false));
    EXPECT_EQ(Cell(12, 1), Float2String(20, 3, true, true, false));

    // Every merchandise's push reaches the panel: another's leaves the sheet (and its grid
    // unpainted); its own brings what changed meanwhile.
    CMerch* pOther = Find(2002, L"00005");
    ASSERT_TRUE(pOther);
    // The new price is stored without a push for this stock. The other merchandise's push must
    // leave 310 on the sheet, and the stock's own push then brings 320 and the change of 20.
    Price(pStock, 320, 300, 21);
    view.OnVDataRealtimePriceUpdate(pOther);
    EXPECT_EQ(Cell(0, 1), Float2String(310, 3, false, true, false) + L"[" + Float2String(10, 3, false, true, false) + L"]");
    view.OnVDataRealtimePriceUpdate(pStock);
    EXPECT_EQ(Cell(0, 1), Float2String(320, 3, false, true, false) + L"[" + Float2String(20, 3, false, true, false) + L"]");
}

TEST_F(FinanceData, BankLayoutUnitZeroAndKindsTheViewRefuses)
{
    CMerch* pBank = Find(2002, L"00005");
    CMerch* pStock = Find(2002, L"00700");
    CMerch* pIndex = Find(0, L"000001");
    ASSERT_TRUE(pBank && pStock && pIndex);
    ASSERT_EQ(pBank->m_MerchInfo.m_iFinanceType, 2);
    // The general layout comes first, so the titles checked later prove that the sheet changed
    // over to the bank's.
    Show(pStock);
    EXPECT_EQ(Cell(5, 2), L" 每股现金流动(元)");
    CFinanceDataNew* f = Finance(pBank, 1000);
    // Interest income and turnover get the same figure on purpose. This cell shows 2500000
    // undivided for a bank, where the general layout would show 2500.
    f->SetSheet(EFSNetInterestIncome, 2500000);
    f->SetSheet(EFSTurnover, 2500000);
    Show(pBank);
    // Titles of the bank layout; the statement's bank figures shown as they come.
    EXPECT_EQ(Cell(5, 2), L" 资本充足比率(%)");
    EXPECT_EQ(Cell(2, 4), L" 净利息收入");
    view.OnVDataPublicFileUpdate(pBank, EPFTF10);
    EXPECT_EQ(Cell(2, 5), Float2String(2500000, 3, false, true, false));
    EXPECT_EQ(view.GetGrid().GetItemText(0, 4), L"联会编号: 5");

    // An amount unit of 0 writes nothing.
    Show(pStock);
    // A zero unit cannot be divided by, so the value columns 1, 3 and 5 stay empty in every data
    // row, even though a turnover is present.
    Finance(pStock, 0)->SetSheet(EFSTurnover, 100);
    view.OnVDataPublicFileUpdate(pStock, EPFTF10);
    for (int r = 0; r < CIoViewFinanceData::kDataRows; ++r)
        for (int c : {1, 3, 5})
            EXPECT_EQ(Cell(r, c), L"") << r << "," << c;

    // An index (kind 0) and a kind 3 are refused: the panel keeps the stock.
    const int iKind = pBank->m_MerchInfo.m_iFinanceType;
    // The kind is changed on merchandise that other tests use too, so it is put back before
    // anything is checked.
    pBank->m_MerchInfo.m_iFinanceType = 3;
    spy->sent.clear();
    Show(pBank);
    Show(pIndex);
    pBank->m_MerchInfo.m_iFinanceType = iKind;
    // The refusal comes before any request is sent, and the stock shown before stays.
    EXPECT_TRUE(spy->sent.empty());
    EXPECT_EQ(view.m_pMerchXml, pStock);
}

TEST_F(FinanceData, AKeystrokeEmptiesTheSearchBoxOnceAndOpensTheSpirit)
{
    CSpecialCEdit& box = view.GetSearchEdit();
    ASSERT_TRUE(box.m_hWnd);
    EXPECT_EQ(box.GetTipText(), L"股票名称/代码/首字母");
    // 200 × 26, centred, 15 pixels below the top.
    EXPECT_EQ(view.GetSearchRect(), CRect(350, 15, 550, 41));
    EXPECT_EQ(view.GetGridRect().top, 56);
    box.SetFocus();
    box.SendMessage(WM_CHAR, L'6', 0);
    platform::test::Pump();
    // Emptying the box changes its text a second time, and that change must not open the spirit
    // again.
    EXPECT_EQ(view.iSpirits, 1);
    CString StrText;
    box.GetWindowText(StrText);
    EXPECT_TRUE(StrText.IsEmpty());
    // Text the program sets does not open it.
    box.SetWindowText(L"600000");
    box.SetWindowText(L"");
    platform::test::Pump();
    EXPECT_EQ(view.iSpirits, 1);
    // The button opens it too.
    view.SendMessage(CIoViewFinanceData::UM_SearchButton, CIoViewFinanceData::kSearchId, 0);
    EXPECT_EQ(view.iSpirits, 2);
}

TEST_F(FinanceData, TheSpiritsChoiceSwitchesTheMerchandise)
{
    CMerch* pBank = Find(2002, L"00005");
    ASSERT_TRUE(pBank);
    // The choice travels as a pointer in the message, and the test keeps no copy of it. Code 00005
    // in market 2002 is found, so the handler returns 1 and the search box shows the chosen name
    // as its tip.
    EXPECT_EQ(view.SendMessage(CIoViewFinanceData::UM_HotKeySelected,
                               WPARAM(new CHotKey(EHKTMerch, L"00005", L"汇丰控股", L"00005", 2002)), 0), 1);
    EXPECT_EQ(view.m_pMerchXml, pBank);
    EXPECT_EQ(view.GetSearchEdit().GetTipText(), L"汇丰控股");
    // A code the market does not have returns 0, as does the null choice below, and the bank stays
    // in both cases.
    EXPECT_EQ(view.SendMessage(CIoViewFinanceData::UM_HotKeySelected,
                               WPARAM(new CHotKey(EHKTMerch, L"99999", L"?", L"99999", 2002)), 0), 0);
    EXPECT_EQ(view.SendMessage(CIoViewFinanceData::UM_HotKeySelected, 0, 0), 0);
    EXPECT_EQ(view.m_pMerchXml, pBank);
    EXPECT_EQ(view.SendMessage(CIoViewFinanceData::UM_KeyboardSpiritClosed, 0, 0), 1);
}

TEST_F(FinanceData, LayoutElementRoundTripAndForeignElementsRefused)
{
    CMerch* pBank = Find(1, L"600000");
    ASSERT_TRUE(pBank);
    Show(pBank);
    // A name with a quote, an ampersand and an angle bracket would break the element if it were
    // written raw. Neither the name nor its attribute may turn up in the text, which must still
    // parse.
    view.m_StrTabName = L"a\"&<b";
    const CString StrXml = view.ToXml();
    EXPECT_EQ(StrXml.Find(L"a\"&<b"), -1);
    EXPECT_EQ(StrXml.Find(L"TABNAME"), -1);
    TiXmlDocument doc;
    doc.Parse(CStringA(CW2A(StrXml, CP_UTF8)).GetString(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(doc.Error());
    TiXmlElement* e = doc.RootElement();
    ASSERT_TRUE(e);
    EXPECT_STREQ(e->Attribute("IoViewType"), "IoViewFinanceData");
    EXPECT_STREQ(e->Attribute("MerchCode"), "600000");

    // A second panel reads the element, so what it shows can come from the element alone.
    CountingFinanceView other;
    other.SetCenterManager(spy.get());
    ASSERT_TRUE(other.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent, 2));
    EXPECT_TRUE(other.FromXml(e));
    EXPECT_EQ(other.m_pMerchXml, pBank);
    // The code and market name a bank that exists, so the type is the reason for the refusal. The
    // element after it has no type at all and is refused too.
    TiXmlElement k("IoView");
    k.SetAttribute("IoViewType", "IoViewKLine");
    k.SetAttribute("MerchCode", "00005");
    k.SetAttribute("MakretId", "2002");
    EXPECT_FALSE(other.FromXml(&k));
    TiXmlElement none("IoView");
    EXPECT_FALSE(other.FromXml(&none));
    // A refused element must leave the panel as it was, still with 600000.
    EXPECT_EQ(other.m_pMerchXml, pBank);
    other.DestroyWindow();
    other.SetCenterManager(nullptr);
}
