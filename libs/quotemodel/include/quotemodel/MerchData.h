// Per-merchandise data records besides prices and bars: ex-rights (weight) records,
// the finance record, the plug-in extension, information mines, and the attention
// entries by which views tell the center manager what they watch.
#pragma once

#include "quotemodel/GmtTime.h"
#include "quotemodel/QuoteTypes.h"
#include "afxstr.h"
#include "afxcoll.h"

#include <cstdint>
#include <map>
#include <vector>

class CMerch;

// One ex-rights event, per share: cash dividend, bonus and transfer shares, rights issue.
// Reference price on the ex-date: (prev - dividend + rightsPrice * rightsRatio) / (1 + bonus + rights).
class CWeightData {
public:
    CGmtTime m_TimeCurrent;     // ex-date, 00:00 UTC of the date
    float m_fDividend = 0;      // cash per share
    float m_fBonusRatio = 0;    // new shares per share (10送3 -> 0.3)
    float m_fRightsRatio = 0;   // rights shares per share
    float m_fRightsPrice = 0;   // price per rights share

    friend bool operator==(const CWeightData& a, const CWeightData& b)
    {
        return a.m_TimeCurrent == b.m_TimeCurrent && a.m_fDividend == b.m_fDividend && a.m_fBonusRatio == b.m_fBonusRatio &&
               a.m_fRightsRatio == b.m_fRightsRatio && a.m_fRightsPrice == b.m_fRightsPrice;
    }
};

// The figures of the finance sheet, each a named line of the finance file ("Turnover=...").
// Statement amounts are in currency units; AmountUnit is the unit they are shown in.
#define QUOTEMODEL_FINANCE_SHEET_FIELDS(X)                                                       \
    X(AmountUnit) X(EpsGrowth) X(Change52Week) X(YearHigh) X(YearLow) X(IndexWeight)             \
    X(IndexPointsPerTick) X(PriceToNav) X(PriceToCash) X(PriceToLiabilities) X(RelativeToIndex)  \
    X(AvgTurnoverYear) X(AvgVolumeYear) X(Dps) X(CashFlowPerShare) X(LiabilitiesPerShare)        \
    X(CashPerShare) X(CurrentRatio) X(QuickRatio) X(LongDebtToEquity) X(TotalDebtToEquity)       \
    X(TotalDebtToCapital) X(NetDebtToEquity) X(ReturnOnEquity) X(ReturnOnAssets)                 \
    X(OperatingMargin) X(ProfitMargin) X(InventoryTurnover) X(PayoutRatio) X(PeHigh) X(PeLow)    \
    X(YieldHigh) X(YieldLow) X(CapitalAdequacy) X(CostToIncome) X(LoanGrowth) X(DepositGrowth)   \
    X(LiquidAssetsToDeposits) X(LoansToDeposits) X(LoansToEquity) X(LoansToAssets)               \
    X(DepositsToEquity) X(DepositsToAssets) X(ReturnOnLoans) X(ReturnOnDeposits) X(Turnover)     \
    X(OperatingProfit) X(ExceptionalItems) X(ProfitBeforeTax) X(Tax) X(ProfitAttributable)       \
    X(Depreciation) X(LoanInterest) X(InterestCapitalised) X(FixedAssets) X(Investments)         \
    X(CurrentAssets) X(CashAndBank) X(Inventory) X(TotalAssets) X(CurrentLiabilities)            \
    X(ShortTermDebt) X(LongTermDebt) X(ShareholdersEquity) X(NetInterestIncome)                  \
    X(OtherOperatingIncome) X(OperatingExpenses) X(BadDebtProvision) X(AssetDisposals) X(Loans)  \
    X(CashAndShortTermFunds) X(OtherCurrentAssets) X(Deposits) X(OtherCurrentLiabilities)         \
    X(High52Week) X(Low52Week) X(MarketValue) X(DividendYield)

enum E_FinanceSheetField {
#define QUOTEMODEL_FINANCE_ENUM(Name) EFS##Name,
    QUOTEMODEL_FINANCE_SHEET_FIELDS(QUOTEMODEL_FINANCE_ENUM)
#undef QUOTEMODEL_FINANCE_ENUM
    EFSCount
};
// The file name of a sheet field (null out of range).
const char* FinanceSheetFieldName(int iField);

// The finance record: 32-bit figures named by position (w0, w1, ...), plus texts and the
// sheet's named figures.
class CFinanceDataNew {
public:
    static constexpr int kWordCount = 128;
    enum {
        EFWTotalShares = 10,     // total share count
        EFWCircShares = 11,      // circulating share count
        EFWEps = 17,             // earnings per share (for the season of the realtime record)
        EFWNavPerShare = 18,     // net assets per share
        EFWRestrictedShares = 12,      // shares not yet circulating (total - circulating)
        EFWCashFlowPerShare = 13,      // operating cash flow per share
        EFWReservePerShare = 14,       // capital reserve per share
        EFWReturnOnEquity = 15,        // net profit per cent of the net assets
        EFWUndistributedPerShare = 16, // undistributed profit per share
        EFWDebtRatio = 19,             // liabilities per cent of the assets
        EFWProfitGrowth = 20,          // net profit growth against the year before, per cent
        // Hong Kong figures.
        EFWMarketValue = 41,     // market value (currency units): last price * total shares
        EFWDividendYield = 42,   // dividend yield, per cent of the last price
        EFW52WeekHigh = 43,      // highest and lowest price of the last 52 weeks
        EFW52WeekLow = 44,
        EFWAvg10 = 45,           // averages of the last 10 and 50 daily closes
        EFWAvg50 = 46,
        EFWStrength10 = 47,      // 10-day relative strength index (0-100)
        EFWOscillation10 = 48,   // 10-day oscillation index (0-100, see FinanceFileOf)
        EFWYearHigh = 49,        // highest and lowest price since the first day of the year
        EFWYearLow = 50,
        EFWDividendPerShare = 51,  // the last year's dividend per share
        // Hong Kong warrants and bull/bear contracts (the quote list's warrant columns read
        // these same words).
        EFWConversionRatio = 79, // warrants per underlying share
        EFWGearing = 80,         // underlying price / (warrant price * ratio)
        EFWPremium = 81,         // per cent of the underlying price
        EFWIssuedAmount = 82,    // warrants issued
        EFWOutstanding = 83,     // units in the market's hands, at most those issued
        EFWOutstandingRatio = 84,  // outstanding per cent of those issued
        EFWEffectiveGearing = 107, // gearing * delta
        EFWDelta = 108,          // warrant price change per underlying price change
        EFWCallLevel = 109,      // bull/bear contracts: the underlying price that ends the contract
        EFWImpliedVolatility = 110,  // per cent a year
        EFWBreakEven = 111,      // warrants: the underlying price at which exercise breaks even
    };

    float GetWord(int i) const { return i >= 0 && i < kWordCount ? m_afWords[i] : 0.f; }
    float GetSheet(int i) const { return i >= 0 && i < EFSCount ? m_afSheet[i] : 0.f; }
    void SetSheet(int i, float f) { if (i >= 0 && i < EFSCount) m_afSheet[i] = f; }
    void SetWord(int i, float f) { if (i >= 0 && i < kWordCount) m_afWords[i] = f; }
    bool IsEmpty() const { return m_StrText.IsEmpty(); }

    // Parses the finance public file (UTF-8 lines "w<index>=<number>" and "<Name>=<text>",
    // '#' comments). Returns false and leaves the record unchanged on a malformed file.
    bool ProcessData(const char* pData, int iLen);
    // The file ProcessData reads, for the center manager's cache.
    CStringA ToFileText() const;

    float m_afWords[kWordCount] = {};
    float m_afSheet[EFSCount] = {};
    CString m_StrText;           // non-empty once a file was taken
    CString m_StrCurrency;
    CString m_StrLatestResults;
    CString m_StrFiscalYear;
    CString m_StrIndexConstituent;
    CString m_StrLastTradeDate;  // warrants: the last trading day, "yyyymmdd"
};

// The short finance record the screening conditions read: 12 floats (48 bytes), the first 11
// the record's words 10 to 20 (total and circulating shares, restricted shares, cash flow,
// reserve, return on equity, undistributed profit, earnings and net assets per share, debt
// ratio, profit growth), the last reserved.
struct CFinanceData {
    static constexpr int kCount = 12;
    static constexpr int kFirstWord = CFinanceDataNew::EFWTotalShares;
    float m_afValues[kCount] = {};

    void Assign(const CFinanceDataNew& Data);
    // From a finance file (the text CFinanceDataNew::ProcessData reads); false, the record
    // unchanged, when the file is malformed.
    bool FromFileData(const char* pData, int iLen);
};
static_assert(sizeof(CFinanceData) == 48, "the short finance record is 48 bytes");

// 48 plug-in values of a merchandise (integers or floats by position), filled from
// plug-in replies.
class CPluginExtent {
public:
    static constexpr int kCount = 48;
    CPluginExtent() { for (auto& v : m_aValues) v.i = 0; }
    float GetFloat(int i) const { return i >= 0 && i < kCount ? m_aValues[i].f : 0.f; }
    int32_t GetInt(int i) const { return i >= 0 && i < kCount ? m_aValues[i].i : 0; }
    void SetFloat(int i, float f) { if (i >= 0 && i < kCount) m_aValues[i].f = f; }
    void SetInt(int i, int32_t v) { if (i >= 0 && i < kCount) m_aValues[i].i = v; }

    union Value {
        float f;
        int32_t i;
    } m_aValues[kCount];
};

// One information mine (news item marked on a K-line).
struct T_LandMineTitle {
    int32_t m_iInfoIndex = 0;   // the mine's id: its content is asked for by it
    int32_t m_iType = 0;
    CString m_StrTitle;
    CString m_StrUrl;
    int32_t m_iConLen = 0;      // size of the item in bytes
    CString m_StrUpdateTime;    // GMT "YYYY-MM-DD hh:mm:ss" (as the service writes it; may be odd)
    BOOL m_bContent = FALSE;    // the content has arrived
    CString m_StrContent;

    friend bool operator==(const T_LandMineTitle& a, const T_LandMineTitle& b)
    {
        return a.m_iInfoIndex == b.m_iInfoIndex && a.m_iType == b.m_iType && a.m_StrTitle == b.m_StrTitle &&
               a.m_StrUrl == b.m_StrUrl && a.m_iConLen == b.m_iConLen && a.m_StrUpdateTime == b.m_StrUpdateTime &&
               a.m_bContent == b.m_bContent && a.m_StrContent == b.m_StrContent;
    }
};
// Keyed by the mine's time (GMT seconds); mines of the same moment share a key.
typedef std::map<int64_t, std::vector<T_LandMineTitle>> LandMineMap;
// Merges a reply into a merchandise's mines: a mine already kept (same time and id) is
// replaced, keeping its content when the reply carries none; others are added.
void MergeLandMines(LandMineMap& Kept, const LandMineMap& Reply);

// A news item (title list, pushed title, content).
struct T_NewsInfo {
    int32_t m_iInfoIndex = 0;      // news id (0 or less: none)
    int32_t m_iIndexID = 0;        // news column
    int32_t m_iChildDataType = 0;
    CString m_StrTimeUpdate;       // "YYYY-MM-DD HH:MM:SS"
    CString m_StrContent;          // title, or the text (or a link) for a content reply
    CString m_StrURL;
};

// What a view watches: a merchandise and the data kinds (E_DataServiceType bits).
class CSmartAttendMerch {
public:
    CSmartAttendMerch() = default;
    CSmartAttendMerch(CMerch* pMerch, DWORD iDataServiceTypes, BOOL bNeedNews = FALSE)
        : m_pMerch(pMerch), m_iDataServiceTypes(iDataServiceTypes), m_bNeedNews(bNeedNews)
    {
    }

    CMerch* m_pMerch = nullptr;
    DWORD m_iDataServiceTypes = 0;
    BOOL m_bNeedNews = FALSE;
    BOOL m_bCurrent = FALSE;  // the view's current merchandise
};

struct T_AttendMarketData {
    int32_t m_iMarketId = -1;
    DWORD m_iEDSTypes = 0;
};
