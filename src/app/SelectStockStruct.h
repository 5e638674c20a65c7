// The stock-screening structures shared by the screening dialogs and the selection worker:
// the field tables of the custom condition dialog and the field table of the custom
// stock screener (gBssItems). Built once before the application object starts, constant
// afterwards and read without locks from any thread.
#pragma once

#include "wintypes.h"
#include "afxstr.h"
#include "afxcoll.h"
#include "quotemodel/MerchData.h"

#include <array>
#include <cstdint>

// ---- condition fields of the custom screening dialog ----------------------------------------

// One field a custom condition can test: a quote-list column type (CReportScheme::E_ReportHeader)
// and the unit written after a condition value.
struct T_CdtFieldUnit {
    int32_t fieldId = -1;
    CString unit;                    // empty when the field has none
    const wchar_t* unitKey = nullptr;  // text key the dialog translates the unit with, when it has one
};

inline constexpr int kCdtBasicDataFieldCount = 11;
inline constexpr int kCdtQuoteFieldCount = 10;
inline constexpr int kCdtIndicatorCount = 3;
inline constexpr int kCdtIndicatorFirstId = 1000;  // entry k of gCdtIndicatorNames has id 1000 + k

extern const std::array<T_CdtFieldUnit, kCdtBasicDataFieldCount> gCdtBasicDataFields;
extern const std::array<T_CdtFieldUnit, kCdtQuoteFieldCount> gCdtQuoteFields;  // in the dialog's list order
extern const std::array<CString, kCdtIndicatorCount> gCdtIndicatorNames;

// The unit shown after a condition on the field, in the interface language: empty for -1, -2, -3
// and for a field in neither table; otherwise the first basic-data row with that id, then the
// first quote row.
CString GetCdtFieldUnit(int iFieldId);
// The caption of a condition field: the indicator caption for 1000 to 1002, otherwise the
// report scheme's name of the column type translated with the name as key and default.
CString GetCdtFieldCaption(int iFieldId);

// ---- simple screening conditions (the screening engine's condition mode) ----------------------

// One simple condition: a field (a report column id, or 1000-1002 for the KDJ J, RSI2 and DMI
// ADX values), a comparison and a threshold.
struct T_CustomCdtCell {
    int32_t m_iFieldId = 0;
    int32_t m_iCmp = -1;     // -1 less than, 0 equal to, 1 greater than the threshold
    float m_fValue = 0.0f;

    bool operator==(const T_CustomCdtCell& o) const
    {
        return m_iFieldId == o.m_iFieldId && m_iCmp == o.m_iCmp && m_fValue == o.m_fValue;
    }
    bool operator!=(const T_CustomCdtCell& o) const { return !(*this == o); }
};

typedef CArray<T_CustomCdtCell, const T_CustomCdtCell&> CCustomCdtCellArray;

// The line a condition list shows: name, sign, threshold with two decimals, unit
// ("%s%s %.2f %s"); the sign is empty for a comparison other than -1, 0, 1.
CString GetCustomCdtCellText(const T_CustomCdtCell& Cell);
CString GetCustomCdtCellName(const T_CustomCdtCell& Cell);
CString GetCustomCdtCellUnit(const T_CustomCdtCell& Cell);
// Takes the finance units anew from the language (after a language change).
void TranslateCustomCdtCellUnits();

// ---- the custom stock screener's fields ------------------------------------------------------

// Where a field's value comes from. Quote rows name a realtime price member (E_BssPriceField);
// finance rows a figure of the finance record (E_BssFinanceWord); indicator rows four times
// their position among the indicator rows. kBssComputed: the worker derives the value.
inline constexpr int32_t kBssComputed = -1;

enum E_BssPriceField : int32_t {
    EBPFPriceNew = 0,
    EBPFPriceOpen,
    EBPFPriceHigh,
    EBPFPriceLow,
    EBPFPricePrevClose,
    EBPFVolumeTotal,
    EBPFAmountTotal,
    EBPFVolumeRate,
    EBPFBuyPrice1,       // price of the first bid level
    EBPFSellPrice1,      // price of the first ask level
    EBPFPricePrevSettle,
    EBPFGrossOI,
};

// Where a finance row reads its figure in CFinanceDataNew. Below kBssSheetSource: a word of
// the record (10, 11, 13, 17 and 18 are the record's own named words: total and circulating
// shares, cash flow, earnings and net assets per share). From kBssSheetSource on: a figure of
// the finance sheet (E_FinanceSheetField), which the service fills for stocks. The sheet has
// no line for two rows; they are derived from it: total liabilities are the total assets less
// the shareholders' equity, diluted earnings the attributable profit over the total shares.
inline constexpr int32_t kBssSheetSource = 0x1000;

enum E_BssFinanceWord : int32_t {
    EBFWTotalShares = 10,
    EBFWCircShares = 11,
    EBFWCashFlowPerShare = 13,
    EBFWEps = 17,
    EBFWNavPerShare = 18,
    EBFWTotalLiabilities = kBssSheetSource + EFSCount,
    EBFWDilutedEps = kBssSheetSource + EFSCount + 1,
    EBFWNetProfit = kBssSheetSource + EFSProfitAttributable,
    EBFWRevenue = kBssSheetSource + EFSTurnover,
    EBFWTotalAssets = kBssSheetSource + EFSTotalAssets,
    EBFWCurrentAssets = kBssSheetSource + EFSCurrentAssets,
    EBFWNetMargin = kBssSheetSource + EFSProfitMargin,
    EBFWCurrentRatio = kBssSheetSource + EFSCurrentRatio,
    EBFWQuickRatio = kBssSheetSource + EFSQuickRatio,
    EBFWDividendPerShare = kBssSheetSource + EFSDps,
    EBFWPriceToCash = kBssSheetSource + EFSPriceToCash,
};

enum E_BssCategory : int32_t { EBCQuote = 0, EBCIndicator = 1, EBCFinance = 2 };

// One field of the custom stock screener. The default value stands for a missing field.
struct T_BssItem {
    int32_t id = -1;
    CString name;            // caption (simplified Chinese default text)
    int32_t source = 0;      // value field, see above
    int32_t category = -1;   // E_BssCategory
    int32_t crossable = 0;   // history flag: 1 when a previous value exists (crossing operators)
    uint32_t flag = 0;       // indicator rows: the bit naming the indicator in the screening data
    CString unit;
};

inline constexpr int kBssItemCount = 68;

// 28 indicator rows (ids 2-29), 18 quote rows (100-117), 22 finance rows (200, 201, 203-222).
extern const std::array<T_BssItem, kBssItemCount> gBssItems;

// The row with that id; null when the table has none.
const T_BssItem* FindBssItem(int iId);

// ---- operators, conditions and tasks of the custom stock screener ------------------------------

// Comparison operators by their position (the id stored in conditions and files).
enum E_BssCmp : int32_t {
    EBOGreater = 0,       // ">(大于)"
    EBOGreaterEqual = 1,  // ">=(大于等于)"
    EBOEqual = 2,         // "==(等于)"
    EBOLess = 3,          // "<(小于)"
    EBOLessEqual = 4,     // "<=(小于等于)"
    EBOCrossUp = 5,       // "上穿": at or below before, above now
    EBOCrossDown = 6,     // "下穿": at or above before, below now
    EBONone = 7,
};

inline constexpr int kBssOperatorCount = 7;
inline constexpr int kBssPlainOperatorCount = 5;  // what a field without a history is offered

// The operators as the dialog lists them: id = position, name = display text.
extern const std::array<T_BssItem, kBssOperatorCount> gBssOperators;
// Their text keys, by position.
extern const std::array<const wchar_t*, kBssOperatorCount> gBssOperatorKeys;

// The value a field has when none can be formed: the smallest positive normal float. No real
// value of a field equals it.
inline constexpr float kBssInvalidValue = 1.17549435e-38f;

// One condition of the custom stock screener.
struct T_BSSCell {
    int32_t CustomID = -1;        // the field tested
    int32_t CustomCmp = EBONone;  // E_BssCmp
    int32_t CustomIDToCmp = -1;   // the field compared with; -1: compare with CustomfValue
    float CustomfValue = -1.0f;
    int32_t CustomAndOr = 0;      // 0 AND, 1 OR: how it joins the conditions before it

    bool operator==(const T_BSSCell& o) const
    {
        return CustomID == o.CustomID && CustomCmp == o.CustomCmp && CustomIDToCmp == o.CustomIDToCmp &&
               CustomfValue == o.CustomfValue && CustomAndOr == o.CustomAndOr;
    }
    bool operator!=(const T_BSSCell& o) const { return !(*this == o); }
};

typedef CArray<T_BSSCell, const T_BSSCell&> CBssCellArray;

class CMerch;

// One screening run: the conditions in evaluation order and the merchandise to screen.
struct T_BssTask {
    CBssCellArray aCells;
    CArray<CMerch*, CMerch*> aMerchs;

    bool IsValid() const { return aCells.GetSize() > 0 && aMerchs.GetSize() > 0; }
    void Clear()
    {
        aCells.RemoveAll();
        aMerchs.RemoveAll();
    }
};
