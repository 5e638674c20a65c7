// Cloud indicators in a chart: formulas of kind 4 and 5 are computed by the cloud indicator
// service, and every graphic of its answer becomes one chart curve with a cloud drawer and
// one node per bar.
//
// The service is never waited for. The first computation of an indicator asks the service
// and draws nothing; when the answer arrives (on the UI thread) the chart that asked is told
// through CIoViewListner::OnVDataMerchCloudDataUpdate(merchandise, formula name) and computes
// the indicator again, which now finds the answer. An answer is used for a minute, after
// which the next computation asks again and keeps drawing the old answer meanwhile. A failed
// or malformed answer draws nothing (the client logs why).
#pragma once

#include "afx.h"
#include "cloudsvc/CloudIndex.h"
#include "quotemodel/KLine.h"
#include "quotemodel/QuoteTypes.h"

#include <functional>
#include <map>
#include <vector>

class CChartCurve;
class CChartRegion;
class CChartRegionViewParam;
class CCloudDrawer;
class CFormularContent;
class CIoViewBase;
class CMerch;
class CNodeData;
class CNodeSequence;
class IIoViewBase;
class T_MerchNodeUserData;
struct T_IndexParam;

// What a cloud curve needs beyond the curve and its node sequence, for the caller to put
// on them.
struct T_CloudCurveExtras {
    CString StrGroupTitle;    // the indicator set's name
    CString StrNamePostfix;   // ":" and the title value
    std::function<CString(float)> fnNamePostfix;  // the same text of any value
    CString StrCloudGraphNum; // the curve's cloud graph number text
    bool bDrawTitleText = true;
    CString StrSeqText1, StrSeqText2;  // a band's two texts for its sequence
};

// One line built from one graphic.
struct T_CloudIndexLine {
    CChartCurve* pCurve = nullptr;     // created in the region (the region owns it)
    CNodeSequence* pNodes = nullptr;   // attached to the curve; the line's holder frees it
    CArray<CNodeData, CNodeData&> aNodesFull;  // one node per bar of the node data
    T_CloudCurveExtras extras;
    bool bEmpty = false;               // no bar has a value (the curve is hidden)
};

// Where the curves of one indicator set go.
struct T_CloudIndexTarget {
    CChartRegionViewParam* pViewParam = nullptr;
    CChartRegion* pRegion = nullptr;
    bool bMainRegion = false;          // pRegion is the chart's main region
    T_MerchNodeUserData* pNodeData = nullptr;
    T_IndexParam* pIndex = nullptr;
    int iBegin = 0, iEnd = 0;          // the shown bars of the node data
    // Appends the line to the set's lines (a CIndexNodeList holding the curve, the node
    // sequence and the bar nodes) and puts the extras on the curve and sequence.
    std::function<void(T_CloudIndexLine&)> addLine;
};

// ---- the request ----
// The code the service knows the merchandise by: a block's own code for a block
// placeholder, else the exchange-prefixed code; empty without one.
CString GetCloudMerchCode(CMerch* pMerch);
CString GetCloudIndexParamText(const CFormularContent* pContent);
// The service's name of a cycle; empty for cycles it has none for.
CString GetCloudPeriodName(int eInterval);
// "re" forward, "ex" backward, "0" as traded.
CString GetCloudRightsText(int eWeightType);

// ---- one graphic ----
CCloudDrawer* CreateCloudDrawer(const zvq_any::Any& graphic, IIoViewBase& view);
unsigned GetCloudCurveAttributes(const zvq_any::Any& graphic);
void FillCloudNode(const zvq_any::Any& graphic, const CKLine& kline, CNodeData& node, CCloudDrawer* pDrawer);
void SetupCloudCurve(const CString& StrFormulaName, const CString& StrSetName, CChartCurve* pCurve,
                     CNodeSequence* pNodes, CCloudDrawer* pDrawer, const zvq_any::Any& graphic,
                     T_CloudCurveExtras& extras);

// Builds the lines of an answer into the target. False without a library formula, for an
// answer without graphics, or when a curve cannot be created (the lines so far stay).
bool BuildCloudIndexCurves(CFormularContent* pLibFormula, const zvq_cloudengine::T_CloudResult& result,
                           T_CloudIndexTarget& target, IIoViewBase& face);

// The chart's entry (its CalcIndexToCurves hands cloud formulas here after removing the
// set's previous lines). True with no curves for a merchandise without a cloud code and
// while the service has not answered yet; false without a library formula, for a formula
// that is not a cloud indicator and for a failed or empty answer.
bool CalcCloudIndexToCurves(CFormularContent* pLibFormula, CIoViewBase* pChart, T_CloudIndexTarget& target,
                            E_NodeTimeInterval eInterval);

// The answers of the process, by request; the charts waiting for each.
class CCloudIndexAnswers {
public:
    static CCloudIndexAnswers& Instance();
    static constexpr DWORD kRefreshMs = 60000;
    static constexpr size_t kMaxAnswers = 256;

    // The answer kept for the request, or null; `fresh` tells whether it is younger than
    // the refresh period.
    const zvq_cloudengine::T_CloudResult* Find(const zvq_cloudengine::T_PostCloudIndexInfo& info, bool* fresh = nullptr) const;
    // Asks the service unless a request for it is on its way; the chart is told when it
    // arrives. False when the engine cannot run.
    bool Request(const zvq_cloudengine::T_PostCloudIndexInfo& info, CIoViewBase* pChart, CMerch* pMerch);
    bool IsPending(const zvq_cloudengine::T_PostCloudIndexInfo& info) const { return m_mapWaiting.count(info) != 0; }
    // Forgets the answers and the waiting charts (cancels the requests in flight).
    void Clear();

private:
    struct T_Kept {
        zvq_cloudengine::T_CloudResult result;
        DWORD dwTime = 0;
    };
    struct T_Waiter {
        HWND hWnd;
        CIoViewBase* pChart;
        CMerch* pMerch;
    };
    struct T_Waiting {
        unsigned id = 0;
        std::vector<T_Waiter> waiters;
    };
    void OnAnswer(const zvq_cloudengine::T_PostCloudIndexInfo& info, const zvq_cloudengine::T_CloudResult& result);
    std::map<zvq_cloudengine::T_PostCloudIndexInfo, T_Kept> m_mapAnswers;
    std::map<zvq_cloudengine::T_PostCloudIndexInfo, T_Waiting> m_mapWaiting;
};
