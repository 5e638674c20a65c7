// The finance sheet of CIoViewFinanceData: the grid's shape, the 66 titles of the two layouts
// and the value of each title.
#include "ioview/panels/IoViewFinanceData.h"

#include "centerhub/AbsCenterManager.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/UtilTool.h"

#include <ctime>

namespace {

constexpr UINT kSheetFormat = 38;   // single line, vertically centred, right aligned
constexpr UINT kHeaderFormat = 37;  // single line, vertically centred, centred
// One width per grid column, title and value columns alternating, 810 in all. SetColumnWidths
// indexes it by column, so it needs at least kColumns entries.
const int kColumnWidths[] = {150, 130, 160, 110, 150, 110};

// A title is stored as its translation key together with the Simplified Chinese text passed along
// with it. SheetText asks for the translation each time a title is written, so these tables hold
// nothing that a language change would make stale.
struct T_SheetTitle {
    const wchar_t* key;
    const wchar_t* text;
};

// The position in the array is the data row: entry 0 goes to grid row 1, entry 21 to row 22.
// UpdateFinanceValues addresses the values by the same numbers, so moving a title means moving its
// value too; entry 12, for instance, is filled by Row(12). Both layouts use this column.
const T_SheetTitle kColumnA[] = {
    {L"IoViewFinanceData_367_0", L"最新股价"},       {L"IoViewFinanceData_367_1", L"最新公布业绩"},
    {L"IoViewFinanceData_367_2", L"每股盈利增长"},   {L"IoViewFinanceData_367_3", L"52周高/低"},
    {L"IoViewFinanceData_367_4", L"52周变动(%)"},    {L"IoViewFinanceData_367_5", L"今年高/低"},
    {L"IoViewFinanceData_367_6", L"发行股本(股)"},   {L"IoViewFinanceData_368_0", L"市价总值"},
    {L"IoViewFinanceData_368_1", L"Morvan分类比重(%)"}, {L"IoViewFinanceData_368_2", L"指数成份股"},
    {L"IoViewFinanceData_368_3", L"指数比重(%)"},    {L"IoViewFinanceData_368_4", L"每价位指数变动"},
    {L"IoViewFinanceData_368_5", L"市盈率(倍)"},     {L"IoViewFinanceData_368_6", L"周息(厘)"},
    {L"IoViewFinanceData_369_0", L"股价/每股资产"},  {L"IoViewFinanceData_369_1", L"股价/每股现金"},
    {L"IoViewFinanceData_369_2", L"股价/每股负债"},  {L"IoViewFinanceData_369_3", L"52周股价表现(%)"},
    {L"IoViewFinanceData_369_4", L"相对恒生指数(%)"}, {L"IoViewFinanceData_369_5", L"相对Morvan分类(%)"},
    {L"IoViewFinanceData_370_0", L"今年平均成交(元)"}, {L"IoViewFinanceData_370_1", L"今年平均成交(股)"},
};

// Entries 5 to 18 pair with kValueBGeneral, whose index is the row minus 5: the title at 10 gets
// the value at 5, EFSLongDebtToEquity. Entries 0 to 4 and 19 to 21 equal those of the bank table,
// and their values are written outside the table loop.
const T_SheetTitle kColumnBGeneral[] = {
    {L"IoViewFinanceData_375_0", L" Morvan分类指数"},   {L"IoViewFinanceData_375_1", L" 财政年度"},
    {L"IoViewFinanceData_375_2", L" 每股盈利(元)"},     {L"IoViewFinanceData_375_3", L" 每股派息(元)"},
    {L"IoViewFinanceData_375_4", L" 每股资产净值(元)"}, {L"IoViewFinanceData_375_5", L" 每股现金流动(元)"},
    {L"IoViewFinanceData_375_6", L" 每股负债(元)"},     {L"IoViewFinanceData_375_7", L" 每股现金(元)"},
    {L"IoViewFinanceData_376_0", L" 流动比率(X)"},      {L"IoViewFinanceData_376_1", L" 流速比率(X)"},
    {L"IoViewFinanceData_376_2", L" 长期债/股东权益(%)"}, {L"IoViewFinanceData_376_3", L" 总债项/股东权益(%)"},
    {L"IoViewFinanceData_376_4", L" 总债项/资本运用(%)"}, {L"IoViewFinanceData_376_5", L" 净债项/股东权益(%)"},
    {L"IoViewFinanceData_376_6", L" 股东权益回报率(%)"}, {L"IoViewFinanceData_377_0", L" 总资产回报率(%)"},
    {L"IoViewFinanceData_377_1", L" 营业利润率(%)"},    {L"IoViewFinanceData_377_2", L" 边际利润率(%)"},
    {L"IoViewFinanceData_377_3", L" 存货营业比率(X)"},  {L"IoViewFinanceData_377_4", L" 派息比率(%)"},
    {L"IoViewFinanceData_377_5", L" 高/低市盈率"},      {L"IoViewFinanceData_377_6", L" 高/低周息(厘)"},
};

const T_SheetTitle kColumnBBank[] = {
    {L"IoViewFinanceData_375_0", L" Morvan分类指数"},   {L"IoViewFinanceData_375_1", L" 财政年度"},
    {L"IoViewFinanceData_375_2", L" 每股盈利(元)"},     {L"IoViewFinanceData_375_3", L" 每股派息(元)"},
    {L"IoViewFinanceData_375_4", L" 每股资产净值(元)"}, {L"IoViewFinanceData_377_8", L" 资本充足比率(%)"},
    {L"IoViewFinanceData_377_9", L" 成本/收入(%)"},     {L"IoViewFinanceData_377_10", L" 贷款增长(%)"},
    {L"IoViewFinanceData_377_11", L" 存款增长(%)"},     {L"IoViewFinanceData_377_12", L" 流动资产/存款(%)"},
    {L"IoViewFinanceData_377_13", L" 贷款/存款(%)"},    {L"IoViewFinanceData_377_14", L" 贷款/股东权益(X)"},
    {L"IoViewFinanceData_377_15", L" 贷款/总资产(%)"},  {L"IoViewFinanceData_377_16", L" 存款/股东权益(X)"},
    {L"IoViewFinanceData_377_17", L" 存款/总资产(%)"},  {L"IoViewFinanceData_377_18", L" 贷款回报率(%)"},
    {L"IoViewFinanceData_377_19", L" 存款回报率(%)"},   {L"IoViewFinanceData_377_20", L" 股东权益回报"},
    {L"IoViewFinanceData_377_21", L" 总资产回报率(%)"}, {L"IoViewFinanceData_377_4", L" 派息比率(%)"},
    {L"IoViewFinanceData_377_5", L" 高/低市盈率"},      {L"IoViewFinanceData_377_6", L" 高/低周息(厘)"},
};

// Entries 1 and 11 are statement headings without a figure; their value cells carry the unit
// caption. The second one must stay at 11, where the value table, counted from row 2, has its
// ESFNone entry at index 9.
const T_SheetTitle kColumnCGeneral[] = {
    {L"IoViewFinanceData_382_0", L" 时间"},           {L"IoViewFinanceData_382_1", L" 综合损益结算表"},
    {L"IoViewFinanceData_382_2", L" 营业额"},         {L"IoViewFinanceData_382_3", L" 营业溢利"},
    {L"IoViewFinanceData_382_4", L" 特殊项目"},       {L"IoViewFinanceData_382_5", L" 除税前溢利"},
    {L"IoViewFinanceData_382_6", L" 税项"},           {L"IoViewFinanceData_382_7", L" 股东应占溢利"},
    {L"IoViewFinanceData_383_0", L" 折旧"},           {L"IoViewFinanceData_383_1", L" 贷款利息"},
    {L"IoViewFinanceData_383_2", L" 利息拨做发展资本"}, {L"IoViewFinanceData_383_3", L" 综合资产负债表"},
    {L"IoViewFinanceData_383_4", L" 固定资产"},       {L"IoViewFinanceData_383_5", L" 投资"},
    {L"IoViewFinanceData_383_6", L" 流动资产"},       {L"IoViewFinanceData_384_0", L" 现金及银行结存"},
    {L"IoViewFinanceData_384_1", L" 存货"},           {L"IoViewFinanceData_384_2", L" 总资产"},
    {L"IoViewFinanceData_384_3", L" 流动负债"},       {L"IoViewFinanceData_384_4", L" 短期债项"},
    {L"IoViewFinanceData_384_5", L" 长期债项"},       {L"IoViewFinanceData_384_6", L" 股东权益"},
};

const T_SheetTitle kColumnCBank[] = {
    {L"IoViewFinanceData_382_0", L" 时间"},           {L"IoViewFinanceData_382_1", L" 综合损益结算表"},
    {L"IoViewFinanceData_385_1", L" 净利息收入"},     {L"IoViewFinanceData_385_2", L" 其他营业收入"},
    {L"IoViewFinanceData_385_3", L" 营业支出"},       {L"IoViewFinanceData_385_4", L" 呆坏账准备"},
    {L"IoViewFinanceData_385_5", L" 出售资产"},       {L"IoViewFinanceData_385_6", L" 营业溢利"},
    {L"IoViewFinanceData_385_7", L" 特殊项目"},       {L"IoViewFinanceData_385_8", L" 除税前溢利"},
    {L"IoViewFinanceData_385_9", L" 股东应占溢利"},   {L"IoViewFinanceData_383_3", L" 综合资产负债表"},
    {L"IoViewFinanceData_383_4", L" 固定资产"},       {L"IoViewFinanceData_383_5", L" 投资"},
    {L"IoViewFinanceData_386_1", L" 贷款"},           {L"IoViewFinanceData_386_2", L" 现金及短期资金"},
    {L"IoViewFinanceData_386_3", L" 其他流动资产"},   {L"IoViewFinanceData_384_2", L" 总资产"},
    {L"IoViewFinanceData_386_4", L" 存款"},           {L"IoViewFinanceData_386_5", L" 其他流动负债"},
    {L"IoViewFinanceData_386_6", L" 长期负债"},       {L"IoViewFinanceData_384_6", L" 股东权益"},
};

// How a value cell shows its figure.
enum E_SheetForm { ESFPlain, ESFPerUnit, ESFUndivided, ESFNone };

// ESFPerUnit is the only form that divides by the amount unit. ESFNone puts the unit caption in
// the cell, and its field is not read. The column B loop uses the field alone.
struct T_SheetValue {
    E_SheetForm form;
    int field;  // E_FinanceSheetField
};

// Columns B and C rows 5-21 (B) and 2-21 (C) of the two layouts; the other rows are shared.
const T_SheetValue kValueBGeneral[] = {
    {ESFPlain, EFSCashFlowPerShare}, {ESFPlain, EFSLiabilitiesPerShare}, {ESFPlain, EFSCashPerShare},
    {ESFPlain, EFSCurrentRatio},     {ESFPlain, EFSQuickRatio},          {ESFPlain, EFSLongDebtToEquity},
    {ESFPlain, EFSTotalDebtToEquity}, {ESFPlain, EFSTotalDebtToCapital}, {ESFPlain, EFSNetDebtToEquity},
    {ESFPlain, EFSReturnOnEquity},   {ESFPlain, EFSReturnOnAssets},      {ESFPlain, EFSOperatingMargin},
    {ESFPlain, EFSProfitMargin},     {ESFPlain, EFSInventoryTurnover},
};
// Fourteen entries, as in the general table, for rows 5 to 18; the loop reads pB[0] to pB[13] of
// the chosen table.
const T_SheetValue kValueBBank[] = {
    {ESFPlain, EFSCapitalAdequacy},  {ESFPlain, EFSCostToIncome},        {ESFPlain, EFSLoanGrowth},
    {ESFPlain, EFSDepositGrowth},    {ESFPlain, EFSLiquidAssetsToDeposits}, {ESFPlain, EFSLoansToDeposits},
    {ESFPlain, EFSLoansToEquity},    {ESFPlain, EFSLoansToAssets},       {ESFPlain, EFSDepositsToEquity},
    {ESFPlain, EFSDepositsToAssets}, {ESFPlain, EFSReturnOnLoans},       {ESFPlain, EFSReturnOnDeposits},
    {ESFPlain, EFSReturnOnEquity},   {ESFPlain, EFSReturnOnAssets},
};
const T_SheetValue kValueCGeneral[] = {
    {ESFPerUnit, EFSTurnover},        {ESFPerUnit, EFSOperatingProfit},   {ESFPerUnit, EFSExceptionalItems},
    {ESFPerUnit, EFSProfitBeforeTax}, {ESFPerUnit, EFSTax},               {ESFPerUnit, EFSProfitAttributable},
    {ESFPerUnit, EFSDepreciation},    {ESFPerUnit, EFSLoanInterest},      {ESFPerUnit, EFSInterestCapitalised},
    {ESFNone, 0},                     {ESFPerUnit, EFSFixedAssets},       {ESFPerUnit, EFSInvestments},
    {ESFPerUnit, EFSCurrentAssets},   {ESFPerUnit, EFSCashAndBank},       {ESFPerUnit, EFSInventory},
    {ESFPerUnit, EFSTotalAssets},     {ESFPerUnit, EFSCurrentLiabilities}, {ESFPerUnit, EFSShortTermDebt},
    {ESFPerUnit, EFSLongTermDebt},    {ESFPerUnit, EFSShareholdersEquity},
};
// Mixes two forms under one caption: ESFUndivided figures are printed as stored, ESFPerUnit
// figures are divided first. Keep each form with its field when rows are moved, or a figure
// changes by the factor of the unit.
const T_SheetValue kValueCBank[] = {
    {ESFUndivided, EFSNetInterestIncome}, {ESFUndivided, EFSOtherOperatingIncome}, {ESFUndivided, EFSOperatingExpenses},
    {ESFUndivided, EFSBadDebtProvision},  {ESFUndivided, EFSAssetDisposals},       {ESFUndivided, EFSOperatingProfit},
    {ESFPerUnit, EFSExceptionalItems},    {ESFPerUnit, EFSProfitBeforeTax},        {ESFPerUnit, EFSProfitAttributable},
    {ESFNone, 0},                         {ESFPerUnit, EFSFixedAssets},            {ESFPerUnit, EFSInvestments},
    {ESFUndivided, EFSLoans},             {ESFUndivided, EFSCashAndShortTermFunds}, {ESFUndivided, EFSOtherCurrentAssets},
    {ESFPerUnit, EFSTotalAssets},         {ESFUndivided, EFSDeposits},             {ESFUndivided, EFSOtherCurrentLiabilities},
    {ESFPerUnit, EFSLongTermDebt},        {ESFPerUnit, EFSShareholdersEquity},
};

CString SheetText(const T_SheetTitle& t)
{
    return CLanguage::GetInistance().TranslateText(t.key, t.text);
}

// Plain and Large differ in one flag of Float2String. Issued shares, market value, average
// turnover and volume, and the price-earnings figure go through Large; the other single figures go
// through Plain.
CString Plain(double v, int d)
{
    return Float2String(v, d, false, true, false);
}

CString Large(double v, int d)
{
    return Float2String(v, d, true, true, false);
}

}  // namespace

void CIoViewFinanceData::SetColumnWidths()
{
    if (!m_Grid.m_hWnd || m_Grid.GetColumnCount() <= 0)
        return;
    for (int i = 0; i < m_Grid.GetColumnCount() && i < kColumns; ++i)
        m_Grid.SetColumnWidth(i, kColumnWidths[i]);
}

// Sets the grid's shape and its heading row, and is called again on later changes; without a grid
// window it does nothing. SetRowTitles calls it first, so the data rows exist before titles go in.
void CIoViewFinanceData::InitGrid()
{
    if (!m_Grid.m_hWnd)
        return;
    m_Grid.SetFixedRowCount(kFixedRows);
    m_Grid.SetRowCount(kFixedRows + kDataRows);
    m_Grid.SetColumnCount(kColumns);
    m_Grid.SetRowHeight(0, 0);
    SetColumnWidths();
    CLanguage& Lang = CLanguage::GetInistance();
    CString StrName = Lang.TranslateText(L"IoViewFinanceData_256_0", L"名称: ");
    CString StrCode = Lang.TranslateText(L"IoViewFinanceData_273_0", L"联会编号: ");
    if (m_pMerchXml) {
        // The translated text serves as the format string, so each translation needs exactly one
        // %s for the name.
        StrName.Format(Lang.TranslateText(L"IoViewFinanceData_259_0", L"名称: %s"),
                       CUtilTool::GetMerchNameUseLanguage(m_pMerchXml, 0).GetString());
        CString StrDigits = m_pMerchXml->GetCode();
        // A code such as 00700 is shown as 700; a code made up of zeros alone leaves only the
        // caption.
        StrDigits.TrimLeft(L'0');
        StrCode += StrDigits;
    }
    const CString aTexts[] = {StrName, Lang.TranslateText(L"IoViewFinanceData_270_0", L"基本数据"), StrCode};
    for (int i = 0; i < 3; ++i) {
        m_Grid.MergeCells(0, 2 * i, 0, 2 * i + 1);
        m_Grid.SetItemText(0, 2 * i, aTexts[i]);
        m_Grid.SetItemFormat(0, 2 * i, kHeaderFormat);
        m_Grid.SetItemFgColour(0, 2 * i, GetIoViewColor(ESCText));
        if (auto* pCell = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(0, 2 * i)))
            pCell->SetCellRectDrawFlag(GCRDF_BOTTOMSEP, 0);
    }
}

void CIoViewFinanceData::SetRowTitles(int iFinanceType)
{
    InitGrid();
    if (!m_Grid.m_hWnd)
        return;
    // Any type but 1 gets the bank layout here; OnVDataMerchChanged accepts only 1 and 2 for the
    // current merchandise.
    const bool bGeneral = iFinanceType == 1;
    const T_SheetTitle* aColumns[] = {kColumnA, bGeneral ? kColumnBGeneral : kColumnBBank,
                                      bGeneral ? kColumnCGeneral : kColumnCBank};
    // Normally 23 rows less the fixed one, which is 22. Taking the smaller value keeps the loop
    // inside both the title arrays and the grid.
    const int iRows = std::min(int(kDataRows), m_Grid.GetRowCount() - int(kFixedRows));
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < iRows; ++r)
            SetCell(kFixedRows + r, 2 * c, SheetText(aColumns[c][r]));
    m_Grid.AutoSizeRows();
}

// Colour and format are set on every write, so rewriting the cells is enough to bring in a new
// text colour after a skin change.
void CIoViewFinanceData::SetCell(int iRow, int iCol, const CString& StrText)
{
    m_Grid.SetItemFormat(iRow, iCol, kSheetFormat);
    m_Grid.SetItemFgColour(iRow, iCol, GetIoViewColor(ESCText));
    m_Grid.SetItemText(iRow, iCol, StrText);
}

void CIoViewFinanceData::ClearValues()
{
    if (!m_Grid.m_hWnd)
        return;
    // Starts below the heading row and steps through columns 1, 3 and 5, so the titles stay.
    for (int r = kFixedRows; r < m_Grid.GetRowCount(); ++r)
        for (int c = 1; c < kColumns; c += 2)
            m_Grid.SetItemText(r, c, CString());
}

// Fills the value cells from the current merchandise. With bRealtimeOnly it stops after the cells
// that follow the price: last price, market value and price-earnings ratio, in data rows 0, 7 and
// 12. The full pass writes the remaining rows as well. An early return keeps whatever the cells
// show, so a switch of merchandise has to call ClearValues.
void CIoViewFinanceData::UpdateFinanceValues(bool bRealtimeOnly)
{
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch || !pMerch->m_pFinanceData || !m_Grid.m_hWnd)
        return;
    const int iType = pMerch->m_MerchInfo.m_iFinanceType;
    if (iType != 1 && iType != 2)
        return;
    const CFinanceDataNew Fin = *pMerch->m_pFinanceData;
    const float fUnit = Fin.GetSheet(EFSAmountUnit);
    // The unit is a divisor in column C, so zero must not get past here. No cell has been written
    // yet at this point.
    if (fUnit <= 0)
        return;
    const int d = pMerch->m_MerchInfo.m_iSaveDec;
    const CRealtimePrice* pPrice = pMerch->m_pRealtimePrice;
    const float fIssued = Fin.GetWord(CFinanceDataNew::EFWTotalShares);
    const auto Row = [&](int r) { return kFixedRows + r; };

    if (pPrice) {
        // With a new price of 0 a dash replaces the change, which would otherwise be the whole
        // previous close as a loss. With 2 decimals, 10.50 against a close of 10.20 puts a change
        // of 0.30 in the brackets.
        const CString StrChange = pPrice->m_fPriceNew == 0 ? CString(L"-") : Plain(pPrice->m_fPriceNew - pPrice->m_fPricePrevClose, d);
        SetCell(Row(0), 1, Plain(pPrice->m_fPriceNew, d) + L"[" + StrChange + L"]");
    }
    const auto MarketValue = [&] {
        // Price times issued shares when both are non-zero, for example 10.5 x 2,000,000 =
        // 21,000,000; otherwise the figure from the sheet. The cast makes the product a double, as
        // a float holds only about seven digits.
        if (pPrice && pPrice->m_fPriceNew != 0 && fIssued != 0)
            return Large(double(pPrice->m_fPriceNew) * fIssued, d);
        return Large(Fin.GetSheet(EFSMarketValue), d);
    };
    if (bRealtimeOnly) {
        SetCell(Row(7), 1, MarketValue());
        if (pPrice)
            SetCell(Row(12), 1, Large(pPrice->m_fPeRate, d));
        m_Grid.Refresh();
        return;
    }

    const auto S = [&](int f) { return double(Fin.GetSheet(f)); };
    const auto Pair = [&](double a, double b) {
        CString t;
        // Each %0.*f takes two arguments, the number of decimals and then the value: 12.5 and 8.25
        // with d = 2 give 12.50/8.25.
        t.Format(L"%0.*f/%0.*f", d, a, d, b);
        return t;
    };
    const auto WholePair = [&](double a, double b) {
        CString t;
        t.Format(L"%.f / %.f", a, b);
        return t;
    };
    // Column A.
    SetCell(Row(1), 1, Fin.m_StrLatestResults);
    SetCell(Row(2), 1, Plain(S(EFSEpsGrowth), d));
    SetCell(Row(3), 1, Pair(S(EFSHigh52Week), S(EFSLow52Week)));
    SetCell(Row(4), 1, Plain(S(EFSChange52Week), d));
    SetCell(Row(5), 1, Pair(S(EFSYearHigh), S(EFSYearLow)));
    SetCell(Row(6), 1, Large(fIssued, d));
    SetCell(Row(7), 1, MarketValue());
    SetCell(Row(8), 1, L"NA");
    SetCell(Row(9), 1, Fin.m_StrIndexConstituent);
    SetCell(Row(10), 1, Plain(S(EFSIndexWeight), d));
    SetCell(Row(11), 1, Plain(S(EFSIndexPointsPerTick), d));
    if (pPrice)
        SetCell(Row(12), 1, Large(pPrice->m_fPeRate, d));
    SetCell(Row(13), 1, Plain(S(EFSDividendYield), d));
    SetCell(Row(14), 1, Plain(S(EFSPriceToNav), d));
    SetCell(Row(15), 1, Plain(S(EFSPriceToCash), d));
    SetCell(Row(16), 1, Plain(S(EFSPriceToLiabilities), d));
    SetCell(Row(17), 1, Plain(S(EFSChange52Week), d));
    SetCell(Row(18), 1, Plain(S(EFSRelativeToIndex), d));
    SetCell(Row(19), 1, L"NA");
    SetCell(Row(20), 1, Large(S(EFSAvgTurnoverYear), d));
    SetCell(Row(21), 1, Large(S(EFSAvgVolumeYear), d));

    // Column B: rows 0-4 and 19-21 shared.
    SetCell(Row(0), 3, L"NA");
    SetCell(Row(1), 3, Fin.m_StrFiscalYear);
    // Earnings per share here and net asset value per share in row 4 come from GetWord, the other
    // numeric figures of this column from GetSheet.
    SetCell(Row(2), 3, Plain(Fin.GetWord(CFinanceDataNew::EFWEps), d));
    SetCell(Row(3), 3, Plain(S(EFSDps), d));
    SetCell(Row(4), 3, Plain(Fin.GetWord(CFinanceDataNew::EFWNavPerShare), d));
    const T_SheetValue* pB = iType == 1 ? kValueBGeneral : kValueBBank;
    for (int r = 5; r <= 18; ++r)
        SetCell(Row(r), 3, Plain(S(pB[r - 5].field), d));
    SetCell(Row(19), 3, Plain(S(EFSPayoutRatio), d));
    SetCell(Row(20), 3, WholePair(S(EFSPeHigh), S(EFSPeLow)));
    SetCell(Row(21), 3, WholePair(S(EFSYieldHigh), S(EFSYieldLow)));

    // Column C: the time, the two unit captions, the statements.
    CString StrTime;
    // This is the server clock at the time of the refresh, not the date of the results; without a
    // centre manager the cell becomes empty.
    if (m_pAbsCenterManager)
        StrTime = FormatMarketTime(m_pAbsCenterManager->GetServerTime(), L"%H:%M");
    SetCell(Row(0), 5, StrTime);
    const CString StrUnit = GetAmountUnitText(Fin.m_StrCurrency, fUnit);
    SetCell(Row(1), 5, StrUnit);
    const T_SheetValue* pC = iType == 1 ? kValueCGeneral : kValueCBank;
    // Row 11 reads entry 9, which is ESFNone, and so repeats the caption of row 1. With a unit of
    // 1,000,000, a stored 250,000,000 under ESFPerUnit appears as 250.
    for (int r = 2; r <= 21; ++r) {
        const T_SheetValue& v = pC[r - 2];
        if (v.form == ESFNone)
            SetCell(Row(r), 5, StrUnit);
        else
            SetCell(Row(r), 5, Plain(v.form == ESFPerUnit ? S(v.field) / fUnit : S(v.field), d));
    }
    m_Grid.Refresh();
}

// Joins the unit word and the currency word inside brackets. A unit of 1,000,000 with HKD gives
// (百万港币) in Simplified Chinese, which is also the choice when neither language test holds.
CString CIoViewFinanceData::GetAmountUnitText(const CString& StrCurrency, float fAmountUnit)
{
    const CLanguage& Lang = CLanguage::GetInistance();
    const bool bTrad = Lang.isHKChinese(), bEnglish = Lang.isEnglish();
    CString StrCurrencyWord;
    // The comparison ignores case. Any code other than HKD and USD, an empty one included, falls
    // through to the renminbi word.
    if (StrCurrency.CompareNoCase(L"HKD") == 0)
        StrCurrencyWord = bTrad ? L"港幣" : bEnglish ? L"HKD" : L"港币";
    else if (StrCurrency.CompareNoCase(L"USD") == 0)
        StrCurrencyWord = bEnglish ? L"USD" : L"美元";
    else
        StrCurrencyWord = bTrad ? L"人民幣" : bEnglish ? L"CNY" : L"人民币";
    CString StrUnitWord;
    // The larger limit is tested first, since a million also passes the second test. Below 1000
    // the unit word stays empty and only the currency stands in the brackets.
    if (fAmountUnit >= 1000000)
        StrUnitWord = bTrad ? L"百萬" : bEnglish ? L"Million" : L"百万";
    else if (fAmountUnit >= 1000)
        StrUnitWord = bEnglish ? L"Thousand" : L"千";
    return L"(" + StrUnitWord + StrCurrencyWord + L")";
}
