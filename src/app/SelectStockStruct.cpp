/*
 * Holds the fixed tables that describe what a stock screen can compare, and turns field ids and
 * conditions into display text. There are two separate sets: the simple conditions use two field
 * tables plus the indicator names, while the other set has one item table and an operator table.
 * The text of a simple condition is put together from the caption and unit lookups, which go
 * through the language object where a text key or header name is available. The tables are const
 * and filled during static initialisation, so static initialisers in other source files must not
 * rely on them.
 */
#include "app/SelectStockStruct.h"

#include "centerhub/ReportScheme.h"
#include "quotemodel/Language.h"

namespace {

typedef CReportScheme SsRS;

const wchar_t* const kSsKeyWanGu = L"SelectStockStruct_205_0";   // "万股"
const wchar_t* const kSsKeyWanYuan = L"SelectStockStruct_207_0"; // "万元"

// Takes a pointer and a length so that one scan serves both field tables, whose array types differ
// in size. The first match wins, and null means the id is not in that table.
const T_CdtFieldUnit* SsFindCdtField(const T_CdtFieldUnit* p, size_t n, int iFieldId)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i].fieldId == iFieldId)
            return &p[i];
    return nullptr;
}

// Builds a row from plain literals. The arguments follow the member order of T_BssItem, because
// the braces fill the members by position.
T_BssItem SsBssRow(int32_t id, const wchar_t* name, int32_t source, int32_t category, int32_t crossable, uint32_t flag,
              const wchar_t* unit)
{
    return T_BssItem{id, CString(name), source, category, crossable, flag, CString(unit)};
}

// Fills one array in three runs, with n carrying on from run to run: 28 indicators, 18 quote rows
// and 22 finance rows. Nothing checks n against the array size, so kBssItemCount must equal their
// sum, 68, and has to change together with the rows.
std::array<T_BssItem, kBssItemCount> SsMakeBssItems()
{
    // The position in this list fixes a row's id, source and flag. Inserting or reordering names
    // renumbers the rows after them, so any stored id would then point to another indicator.
    static const wchar_t* const kIndicatorNames[28] = {
        L"MA5",   L"MA10",   L"MA20",   L"MA60",  L"SMA5",  L"SMA10", L"SMA20", L"SMA60",  L"EMA50",  L"EMA100",
        L"EMA250", L"WMA50", L"WMA100", L"WMA250", L"MACD", L"K9",    L"D3",    L"RSI6",   L"RSI9",   L"RSI12",
        L"RSI14", L"MTM6",   L"MTM12",  L"BIAS6", L"BIAS12", L"BIAS24", L"月高", L"月低"};
    std::array<T_BssItem, kBssItemCount> a;
    size_t n = 0;
    for (int32_t k = 0; k < 28; ++k) {
        // "月高" (id 28) carries bit 30: the selection worker and its request mask use that bit
        // for it, so bit 26 belongs to no row.
        const uint32_t flag = k == 26 ? 0x40000000u : (1u << k);
        // For MA20, k is 2, which gives id 4, source 8 and flag 0x4. For the last name k is 27,
        // which gives id 29, source 108 and flag 0x8000000.
        a[n++] = SsBssRow(k + 2, kIndicatorNames[k], 4 * k, EBCIndicator, 1, flag, L"");
    }
    // These rows have flag 0, as only indicators own a request bit. Several rows share
    // kBssComputed as their source, so a row must be told apart by its id and not by its source.
    const T_BssItem quote[18] = {
        SsBssRow(100, L"最新", EBPFPriceNew, EBCQuote, 1, 0, L"元"),
        SsBssRow(101, L"开盘", EBPFPriceOpen, EBCQuote, 1, 0, L"元"),
        SsBssRow(102, L"最高", EBPFPriceHigh, EBCQuote, 1, 0, L"元"),
        SsBssRow(103, L"最低", EBPFPriceLow, EBCQuote, 1, 0, L"元"),
        SsBssRow(104, L"昨收", EBPFPricePrevClose, EBCQuote, 1, 0, L"元"),
        SsBssRow(105, L"成交量", EBPFVolumeTotal, EBCQuote, 1, 0, L"股"),
        SsBssRow(106, L"金额", EBPFAmountTotal, EBCQuote, 1, 0, L"元"),
        SsBssRow(107, L"幅度%", kBssComputed, EBCQuote, 1, 0, L"%"),
        SsBssRow(108, L"振幅%", kBssComputed, EBCQuote, 1, 0, L"%"),
        SsBssRow(109, L"量比", EBPFVolumeRate, EBCQuote, 0, 0, L"%"),
        SsBssRow(110, L"委比", kBssComputed, EBCQuote, 0, 0, L"%"),
        SsBssRow(111, L"委差", kBssComputed, EBCQuote, 0, 0, L"股"),
        SsBssRow(112, L"买价", EBPFBuyPrice1, EBCQuote, 0, 0, L"元"),
        SsBssRow(113, L"卖价", EBPFSellPrice1, EBCQuote, 0, 0, L"元"),
        SsBssRow(114, L"涨跌", kBssComputed, EBCQuote, 0, 0, L"元"),
        SsBssRow(115, L"结算价", EBPFPricePrevSettle, EBCQuote, 0, 0, L"元"),
        SsBssRow(116, L"未平仓", EBPFGrossOI, EBCQuote, 0, 0, L"股"),
        SsBssRow(117, L"换股价", kBssComputed, EBCQuote, 0, 0, L"元"),
    };
    for (const T_BssItem& r : quote)
        a[n++] = r;
    // Id 202 is not used here, so ids in this run cannot be turned into positions by subtracting
    // 200.
    const T_BssItem finance[22] = {
        SsBssRow(200, L"市净率", kBssComputed, EBCFinance, 0, 0, L""),
        SsBssRow(201, L"市盈率", kBssComputed, EBCFinance, 0, 0, L""),
        SsBssRow(203, L"净利润", EBFWNetProfit, EBCFinance, 0, 0, L"元"),
        SsBssRow(204, L"营业收入", EBFWRevenue, EBCFinance, 0, 0, L"元"),
        SsBssRow(205, L"流通股本", EBFWCircShares, EBCFinance, 0, 0, L"股"),
        SsBssRow(206, L"流通市值", kBssComputed, EBCFinance, 0, 0, L"元"),
        SsBssRow(207, L"总资产", EBFWTotalAssets, EBCFinance, 0, 0, L"元"),
        SsBssRow(208, L"总负债", EBFWTotalLiabilities, EBCFinance, 0, 0, L"元"),
        SsBssRow(209, L"总流动资产", EBFWCurrentAssets, EBCFinance, 0, 0, L"元"),
        SsBssRow(210, L"总股本", EBFWTotalShares, EBCFinance, 0, 0, L"股"),
        SsBssRow(211, L"净利率", EBFWNetMargin, EBCFinance, 0, 0, L"%"),
        SsBssRow(212, L"派息比率", kBssComputed, EBCFinance, 0, 0, L"%"),
        SsBssRow(213, L"资产负债率", kBssComputed, EBCFinance, 0, 0, L"%"),
        SsBssRow(214, L"净资产收益率", kBssComputed, EBCFinance, 0, 0, L"%"),
        SsBssRow(215, L"流动比率", EBFWCurrentRatio, EBCFinance, 0, 0, L"倍"),
        SsBssRow(216, L"速动比率", EBFWQuickRatio, EBCFinance, 0, 0, L"倍"),
        SsBssRow(217, L"每股盈利", EBFWEps, EBCFinance, 0, 0, L"元"),
        SsBssRow(218, L"每股盈利(摊薄)", EBFWDilutedEps, EBCFinance, 0, 0, L"元"),
        SsBssRow(219, L"每股派息", EBFWDividendPerShare, EBCFinance, 0, 0, L"元"),
        SsBssRow(220, L"每股净资产", EBFWNavPerShare, EBCFinance, 0, 0, L"元"),
        SsBssRow(221, L"每股现金流", EBFWCashFlowPerShare, EBCFinance, 0, 0, L"元"),
        SsBssRow(222, L"股价/每股现金", EBFWPriceToCash, EBCFinance, 0, 0, L"倍"),
    };
    for (const T_BssItem& r : finance)
        a[n++] = r;
    return a;
}

}  // namespace

// This table is searched before the quote fields, so its row would win if an id stood in both. A
// null key means the unit text is shown as it stands.
const std::array<T_CdtFieldUnit, kCdtBasicDataFieldCount> gCdtBasicDataFields = {{
    {SsRS::ERHTotalShares, L"万股", kSsKeyWanGu},
    {SsRS::ERHCircShares, L"万股", kSsKeyWanGu},
    {SsRS::ERHFinance78, L"万元", kSsKeyWanYuan},
    {SsRS::ERHFinance79, L"万元", kSsKeyWanYuan},
    {SsRS::ERHFinance80, L"元", nullptr},
    {SsRS::ERHFinance81, L"万元", kSsKeyWanYuan},
    {SsRS::ERHFinance82, L"元", nullptr},
    {SsRS::ERHEps, L"元", nullptr},
    {SsRS::ERHNavPerShare, L"元", nullptr},
    {SsRS::ERHFinance85, L"元", nullptr},
    {SsRS::ERHFinance86, L"", nullptr},
}};

// Volume is counted in 手 here but in 股 in gBssItems, so a threshold cannot be carried from one set
// to the other unchanged.
const std::array<T_CdtFieldUnit, kCdtQuoteFieldCount> gCdtQuoteFields = {{
    {SsRS::ERHPriceNew, L"元", nullptr},
    {SsRS::ERHPriceOpen, L"元", nullptr},
    {SsRS::ERHPriceHigh, L"元", nullptr},
    {SsRS::ERHPriceLow, L"元", nullptr},
    {SsRS::ERHPricePrevClose, L"元", nullptr},
    {SsRS::ERHVolumeTotal, L"手", nullptr},
    {SsRS::ERHAmount, L"元", nullptr},
    {SsRS::ERHRangePercent, L"%", nullptr},
    {SsRS::ERHSwing, L"%", nullptr},
    {SsRS::ERHVolumeRate, L"", nullptr},
}};

const std::array<CString, kCdtIndicatorCount> gCdtIndicatorNames = {
    CString(L"KDJ中的J值"), CString(L"RSI指标值"), CString(L"DMI中的ADX值")};

const std::array<T_BssItem, kBssItemCount> gBssItems = SsMakeBssItems();

// Operators reuse the item type with category -1, which keeps them apart from the indicator, quote
// and finance rows. FindBssItem does not search them.
const std::array<T_BssItem, kBssOperatorCount> gBssOperators = {{
    SsBssRow(EBOGreater, L">(大于)", 0, -1, 0, 0, L""),
    SsBssRow(EBOGreaterEqual, L">=(大于等于)", 0, -1, 0, 0, L""),
    SsBssRow(EBOEqual, L"==(等于)", 0, -1, 0, 0, L""),
    SsBssRow(EBOLess, L"<(小于)", 0, -1, 0, 0, L""),
    SsBssRow(EBOLessEqual, L"<=(小于等于)", 0, -1, 0, 0, L""),
    SsBssRow(EBOCrossUp, L"上穿", 0, -1, 0, 0, L""),
    SsBssRow(EBOCrossDown, L"下穿", 0, -1, 0, 0, L""),
}};

// These keys carry no operator id, so they pair with gBssOperators by position: index 3, for
// instance, belongs to "<". Both lists must be reordered together.
const std::array<const wchar_t*, kBssOperatorCount> gBssOperatorKeys = {
    L"DlgCustomSockPt_156_0", L"DlgCustomSockPt_161_0", L"DlgCustomSockPt_166_0", L"DlgCustomSockPt_171_0",
    L"DlgCustomSockPt_176_0", L"DlgCustomSockPt_181_0", L"DlgCustomSockPt_186_0"};

// An id found in neither table gives an empty string, the same result as a field that has no unit,
// so callers cannot tell the two apart.
CString GetCdtFieldUnit(int iFieldId)
{
    if (iFieldId == -1 || iFieldId == -2 || iFieldId == -3)
        return CString();
    const T_CdtFieldUnit* p = SsFindCdtField(gCdtBasicDataFields.data(), gCdtBasicDataFields.size(), iFieldId);
    if (!p)
        p = SsFindCdtField(gCdtQuoteFields.data(), gCdtQuoteFields.size(), iFieldId);
    if (!p)
        return CString();
    if (p->unitKey)
        return CLanguage::GetInistance().TranslateText(p->unitKey, p->unit);
    return p->unit;
}

CString GetCdtFieldCaption(int iFieldId)
{
    // Ids from kCdtIndicatorFirstId upwards map to indexes 0, 1 and 2, so the first id plus 1
    // gives "RSI指标值". The lower bound check is needed because smaller ids make k negative. These
    // names are returned without translation.
    const int k = iFieldId - kCdtIndicatorFirstId;
    if (k >= 0 && k < kCdtIndicatorCount)
        return gCdtIndicatorNames[size_t(k)];
    const CString name = CReportScheme::GetReportHeaderCnName(iFieldId);
    // The Chinese header name serves both as the lookup key and as the text passed with it.
    return CLanguage::GetInistance().TranslateText(name, name);
}

// Scans linearly because the ids have gaps. The pointer refers into the static table, so the
// caller must not free it; an unknown id such as 202 gives null.
const T_BssItem* FindBssItem(int iId)
{
    for (const T_BssItem& r : gBssItems)
        if (r.id == iId)
            return &r;
    return nullptr;
}

// ---- simple screening conditions ----------------------------------------------------------------

CString GetCustomCdtCellName(const T_CustomCdtCell& Cell) { return GetCdtFieldCaption(Cell.m_iFieldId); }

CString GetCustomCdtCellUnit(const T_CustomCdtCell& Cell) { return GetCdtFieldUnit(Cell.m_iFieldId); }

CString GetCustomCdtCellText(const T_CustomCdtCell& Cell)
{
    // A comparison value other than -1, 0 or 1 leaves the sign out and the rest of the text is
    // still built.
    const wchar_t* pszSign = Cell.m_iCmp == -1 ? L"<" : Cell.m_iCmp == 0 ? L"=" : Cell.m_iCmp == 1 ? L">" : L"";
    CString StrText;
    // With sign 1, value 12.5 and unit 元 the text is the caption followed by "> 12.50 元". A field
    // without a unit leaves a trailing space. The casts pass plain string pointers to the variable
    // argument list, and the temporary strings live until the call ends.
    StrText.Format(L"%s%s %.2f %s", (LPCWSTR)GetCustomCdtCellName(Cell), pszSign, double(Cell.m_fValue),
                   (LPCWSTR)GetCustomCdtCellUnit(Cell));
    return StrText;
}

void TranslateCustomCdtCellUnits()
{
    // The finance units carry their text keys and are translated at every lookup
    // (GetCdtFieldUnit), so a language change shows at once: nothing is cached to re-read.
}
