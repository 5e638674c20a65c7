// Strategy records of the K-line view (trade points a strategy service reports as JSON) and
// the rotation-strategy banner with its process-wide request record.
#pragma once

#include "afx.h"
#include "quotemodel/GmtTime.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

class CIoViewKLine;
class CChartRegion;
class CFormularContent;
class CMerch;
class CDC;

// One trade point of a strategy.
struct T_StrategyRecord {
    CString m_StrStrategyName;
    int64_t m_iTradeTime = 0;  // seconds (UTC) of the market-zone time the service gave
    int32_t m_iDirector = 1;   // 0 sell, 1 buy
    float m_fPrice = 0;
    int32_t m_iMarketId = 0;
    CString m_StrCode;
};
using StrategyRecordMap = std::multimap<int64_t, T_StrategyRecord>;

// A strategy reply that is not of the agreed form; what() is the reason.
class CStrategyReplyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The records of a strategy reply (UTF-8 JSON) whose day lies at least six days before the
// server's day `Now`. Unparsable text gives an empty map (and sets *pUnparsable); a reply
// without the agreed keys or with a non-zero code throws CStrategyReplyError. Elements
// missing a key are skipped.
StrategyRecordMap ParseFiveAgoStrategyRecords(const std::string& StrJson, const CGmtTime& Now,
                                              bool* pUnparsable = nullptr);

// The product names of the strategy feature (settings; these are their defaults).
struct T_StrategyNames {
    static CString RotationFormula();     // the rotation-decision strategy formula
    static CString RotationIndex();       // the strategy's rotation-index indicator
    static CString TrackingIndex();       // the stock-tracking indicator
    static void Set(const CString& StrRotation, const CString& StrRotationIndex, const CString& StrTracking);
};

// What other views ask of the next K-line view restored from the view memory cache.
struct T_ComposeStrategy {
    enum ERoateStragetyCommand { ERSCNone = 0 };  // the callers' own values; stored only

    static T_ComposeStrategy& Instance();
    void GloabSet(int iMarketId, const CString& StrCode, int iCommand, int iPeriod, const CString& StrExtraIndex);
    void GloabClear();

    uint8_t m_bSet = 0;
    int32_t m_iPeriod = 0;   // 0 long-term (days), 1 hourly (60 minutes)
    int32_t m_iCommand = 0;
    int32_t m_iMarketId = -1;
    CString m_StrCode;
    CString m_StrExtraIndex;
};

// The rotation-strategy banner of a K-line view: the strategy it is bound to and the commands
// that show and hide the strategy's indicators.
class CComposeStrategyBar {
public:
    enum { kCmdNone = 6 };
    explicit CComposeStrategyBar(CIoViewKLine* pOwner) : m_pOwner(pOwner) {}

    bool IsFormulaActive() const;
    static bool IsFormulaOfKind4(const CFormularContent* pFormula);
    bool IsExecuting() const { return m_iCommand >= 1 && m_iCommand <= 5; }
    void SetPeriodByNodeType(int iNodeType);
    void DoCommand(int iCommand, int iValue, const CString& StrText);
    void Layout(CChartRegion* pRegion);
    // The paint and click hooks; both idle while the banner is not shown.
    void Paint(CDC* pDC);
    bool OnClick(CPoint pt);

    int m_iCommand = kCmdNone;
    int m_iValue = 0;
    CString m_StrText;
    CMerch* m_pMerch = nullptr;
    int m_iPeriodSel = 2;  // 0 long-term, 1 hourly, 2 neither
    CFormularContent* m_pFormula = nullptr;
    CString m_StrStrategyText;
    uint8_t m_bShown = 0;
    uint8_t m_bRotationIndex = 0;
    CRect m_rcLongTerm, m_rcHourly, m_rcRotation;
    CIoViewKLine* m_pOwner;
};
