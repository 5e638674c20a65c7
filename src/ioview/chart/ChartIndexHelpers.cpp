/*
 * Turns indicator formula output into chart curves and keeps them current as bars arrive, next to
 * the time texts, searches, conversions, merch look-ups and guards that chart views share.
 * CalcIndexToCurves removes a set's old curves, computes the formula over the full series and
 * leaves one CIndexNodeList in the set for each curve it makes. UpdateIndexCurvesTail walks those
 * entries in the same order and patches their nodes from a computation of the newest bars, once
 * the values before the change have proved equal. UpdateIndexOutTail does the same for raw output
 * arrays. The signal icons stay cached between calls until ReleaseSignalIcons.
 */
#include "ioview/chart/ChartIndexHelpers.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/IoViewBase.h"
#include "plotcore/Drawers.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/TimeInterval.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

// Curve attribute words as the chart engine takes them.
constexpr uint32_t kCurveBase = 0x8090;
// This bit and kCurveValueLine are already part of kCurveBase (0x8090 = 0x8000 + 0x80 + 0x10), so
// the code below masks them out instead of adding them.
constexpr uint32_t kCurveIndexBase = 0x80;
constexpr uint32_t kCurveFirstShown = 0x800;
constexpr uint32_t kCurveSubIndex = 0x1000;
constexpr uint32_t kCurveOwnRange = 0x4000;
constexpr uint32_t kCurveValueLine = 0x8000;
constexpr uint32_t kCurveDependent = 0x1;

// IndexOutNode compares with ==, so a value has to match this float exactly to be flagged; one
// that is merely close counts as ordinary.
constexpr float kEpsilonMarker = 1.1920929e-7f;  // 2^-23

// Draw-style numbers of the indicator output this computation treats apart.
enum : int {
    kStyleStickPair = 11,
    kStyleKLine = 14,
    kStyleTexts = 15,
    kStyleNoTitle = 16,
    kStyleOpenPair = 20,
    kStyleTexts2 = 21,
    kStyleStickPair2 = 22,
    kStyleVolAmountHold = 23,
    kStyleExtraValue = 24,
};

// Null when the document is of another class or has no center yet, so callers test the result
// before a look-up.
CMerchManager* ChartMerchManager()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CAbsCenterManager* pCenter = pDoc ? pDoc->m_pAbsCenterManager : nullptr;
    return pCenter ? pCenter->GetMerchManager() : nullptr;
}

// A line without this extra array reads as the invalid marker, which lets IndexOutNode fetch the
// three extras without knowing which of them the style has.
float IndexOutAt(const float* p, int k)
{
    return p ? p[k] : KInvalidNodeValue;
}

// The node of output line `Line` at its position k, over the bar it belongs to.
CNodeData IndexOutNode(const T_IndexOut& Line, int k, const CKLine& Bar, int iStyle, bool bTickColor)
{
    // The bar's values go in first and the style then overwrites some of them, so whatever a style
    // does not set keeps the bar's own value. With kStyleExtraValue, for instance, open, high, low
    // and close stay those of the bar.
    CNodeData Node;
    KLine2NodeData(Bar, Node);
    const float v = Line.pPoint[k];
    const float v2 = IndexOutAt(Line.pPointExt1, k), v3 = IndexOutAt(Line.pPointExt2, k), v4 = IndexOutAt(Line.pPointExt3, k);
    if (bTickColor) {
        // Tick bars carry the deal's side in their second trailing word.
        Node.m_dwFlag |= ENFColorOwn;
        // Tick2KLine stores TickDirection in this word: 1 for a buy, 2 for a sell, 0 for neither.
        // A bar that did not come from a tick holds something else here, so bTickColor must be set
        // for tick bars alone.
        const int iSide = Bar.m_usFallMerchCount;
        Node.m_clrNode = iSide == 1 ? 0xff000003 : iSide == 2 ? 0xff000001 : 0xff000002;
        Node.m_iRiseFall = iSide == 1 ? 1 : iSide == 2 ? -1 : 0;
    }
    // The drawers read the line's extra arrays from here.
    Node.m_fValue2 = v2, Node.m_fValue3 = v3, Node.m_fValue4 = v4;
    // The style decides which node fields the output value v and the extras v2 to v4 land in.
    // Where a style has no use for a field, it mostly repeats v there, so that a range taken over
    // that field stays within the line's values.
    switch (iStyle) {
    case kStyleKLine:
        // The four arrays of this style come in the order high, open, low, close, not in the usual
        // open, high, low, close.
        Node.m_fHigh = v, Node.m_fOpen = v2, Node.m_fLow = v3, Node.m_fClose = v4;
        Node.m_fAvg = Node.m_fVolume = Node.m_fAmount = Node.m_fHold = v;
        break;
    case kStyleVolAmountHold:
        // The extras bring volume, amount and hold while v is the price; open and high remain
        // those of the bar.
        Node.m_fVolume = v2, Node.m_fAmount = v3, Node.m_fHold = v4;
        Node.m_fLow = Node.m_fClose = Node.m_fAvg = v;
        break;
    case kStyleExtraValue:
        Node.m_fExtra = v;
        break;
    case kStyleOpenPair:
        Node.m_fOpen = v2;
        Node.m_fHigh = Node.m_fClose = Node.m_fLow = Node.m_fAvg = v;
        Node.m_fVolume = Node.m_fAmount = Node.m_fHold = v;
        break;
    case kStyleStickPair:
    case kStyleStickPair2:
        // With v = 3 and v2 = 5 the node gets high 5, low 3, open 3 and close 5: high and low are
        // sorted, while open and close keep the order of the two values.
        Node.m_fHigh = std::max(v, v2), Node.m_fLow = std::min(v, v2);
        Node.m_fOpen = v, Node.m_fClose = v2;
        Node.m_fAvg = Node.m_fVolume = Node.m_fAmount = Node.m_fHold = v;
        Node.m_clrNode = COLORREF(Line.clrLine);
        // The stick drawer spans the close to the second value.
        Node.m_fValue2 = v;
        break;
    default:
        Node.m_fOpen = Node.m_fClose = Node.m_fHigh = Node.m_fLow = v;
        Node.m_fAvg = Node.m_fVolume = Node.m_fAmount = Node.m_fHold = v;
        break;
    }
    // An invalid value still yields a node, flagged, so that node k goes on belonging to bar k.
    if (!BeValidFloat(v))
        Node.m_dwFlag |= ENFInvalid;
    if (v == kEpsilonMarker)
        Node.m_dwFlag |= ENFEpsilonValue;
    return Node;
}

// Both the fixed postfix and the format callback of a curve title go through here, which keeps
// their texts alike for the same value.
CString IndexTitlePostfix(float fValue, bool bHK, int iDec)
{
    CString Str = L":";
    Str += bHK ? Float2DelvoString(false, fValue, iDec, true) : Float2String(fValue, iDec, true, true, false);
    return Str;
}

// Bit for bit, so that invalid markers and signed zeros count as they are.
bool SameFloat(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Compares field by field, not as one block, so that padding bytes cannot make equal nodes differ.
// A field that IndexOutNode starts to fill has to be added here too, or the check in
// UpdateIndexCurvesTail will not notice a difference in it.
bool SameNode(const CNodeData& a, const CNodeData& b)
{
    return a.m_iID == b.m_iID && SameFloat(a.m_fOpen, b.m_fOpen) && SameFloat(a.m_fClose, b.m_fClose) &&
           SameFloat(a.m_fHigh, b.m_fHigh) && SameFloat(a.m_fLow, b.m_fLow) && SameFloat(a.m_fAvg, b.m_fAvg) &&
           SameFloat(a.m_fVolume, b.m_fVolume) && SameFloat(a.m_fAmount, b.m_fAmount) &&
           SameFloat(a.m_fHold, b.m_fHold) && a.m_dwFlag == b.m_dwFlag && a.m_clrNode == b.m_clrNode &&
           SameFloat(a.m_fValue2, b.m_fValue2) && SameFloat(a.m_fValue3, b.m_fValue3) &&
           SameFloat(a.m_fValue4, b.m_fValue4) && a.m_iRiseFall == b.m_iRiseFall && SameFloat(a.m_fExtra, b.m_fExtra);
}

}  // namespace

// Needs a non-null pData, which the callers here have checked before. The result holds plain
// pointers to the node and its merch, so it must not outlive them.
MerchExtraInfo IndexExtraInfo(T_MerchNodeUserData* pData)
{
    MerchExtraInfo Info;
    Info.iShowCount = pData->m_iShowCountInFullList;
    Info.iShowBegin = pData->m_iShowPosInFullList;
    Info.eTimeInterval = pData->m_eTimeIntervalFull;
    Info.iUserMinutes = pData->m_iTimeUserMultipleMinutes;
    Info.iUserDays = pData->m_iTimeUserMultipleDays;
    Info.pMerch = pData->m_pMerchNode;
    Info.pMerchIndex = GetHSIMerch(pData->m_pMerchNode);
    Info.pNodeData = pData;
    return Info;
}

// Looks the base cycle up into locals first, so a null node or an interval without a base leaves
// pData and *pBaseBars as they were.
bool TakeNodeBaseCycle(T_MerchNodeUserData* pData, int* pBaseBars)
{
    E_NodeTimeInterval eBase = ENTIDay;
    E_KLineTypeBase eKind = EKTBDay;
    int M = 1;
    if (!pData || !GetTimeIntervalInfo(pData->m_iTimeUserMultipleMinutes, pData->m_iTimeUserMultipleDays,
                                       pData->m_eTimeIntervalFull, eBase, eKind, M))
        return false;
    pData->m_eTimeIntervalCompare = eBase;
    pData->m_eKLineTypeBaseUse = eKind;
    if (pBaseBars)
        *pBaseBars = M;
    return true;
}

namespace {

// The newest kIndexTailBars bars computed on their own (a shorter series whole, from iStart 0:
// the same values as before, and the lines still take only the bars from iFrom on), or null when
// the bars before iFrom cannot be checked.
std::unique_ptr<T_IndexOutArray> ComputeIndexTail(const CFormularContent* pContent, T_MerchNodeUserData* pData,
                                                  int iFrom, int& iStart)
{
    // Position k of the returned output belongs to bar iStart + k, so users subtract iStart when
    // they read it. If the window does not start at bar 0, its first kIndexTailWarmup values are
    // not trusted and iFrom must lie beyond them. Were iStart 400 and the warm-up 100, iFrom 500
    // would be refused, while 501 would leave bar 500 to compare.
    const int n = int(pData->m_aKLinesFull.GetSize());
    iStart = std::max(0, n - kIndexTailBars);
    if (!pContent || iFrom < 1 || iFrom > n || (iStart > 0 && iFrom <= iStart + kIndexTailWarmup))
        return nullptr;
    const MerchExtraInfo Info = IndexExtraInfo(pData);
    return std::unique_ptr<T_IndexOutArray>(
        formula_index(pContent, pData->m_aKLinesFull.GetData() + iStart, n - iStart, &Info));
}

// Indexed by tm_wday, where 0 is Sunday; the order must not change.
const wchar_t* const kChartWeekChars[7] = {L"日", L"一", L"二", L"三", L"四", L"五", L"六"};

}  // namespace

// ---- indicator curves ------------------------------------------------------------------------

void ClearIndexParamLines(T_IndexParam* pParam)
{
    // Deletes the set's entries but not the curves they point to. CalcIndexToCurves therefore
    // removes the curves from their regions before it calls this, while they can still be found
    // through the set.
    if (!pParam)
        return;
    for (INT_PTR i = 0; i < pParam->aIndexLines.GetSize(); ++i)
        delete pParam->aIndexLines[i];
    pParam->aIndexLines.RemoveAll();
}

// Gives a single bit to test against a formula's flag word. The bits do not follow the order of
// the intervals and leave out 2048, so they cannot be worked out by shifting. An interval without
// its own case, the plain minute among them, shares bit 1.
unsigned TimeIntervalToPeriodFlag(E_NodeTimeInterval eInterval)
{
    switch (eInterval) {
    case ENTIDay: return 2;
    case ENTIMinute5: return 4;
    case ENTIMinute15: return 8;
    case ENTIMinute30: return 16;
    case ENTIMinute60: return 32;
    case ENTIMinuteUser: return 64;
    case ENTIDayUser: return 128;
    case ENTIWeek: return 256;
    case ENTIMonth: return 512;
    case ENTIQuarter: return 1024;
    case ENTIYear: return 4096;
    case ENTIMinute180: return 8192;
    case ENTIMinute240: return 16384;
    default: return 1;
    }
}

// Null both when there is no library and when the library returns nothing for the name.
CFormularContent* GetFomular(const CString& StrName)
{
    CFormulaLib* pLib = CFormulaLib::instance();
    return pLib ? pLib->GetFomular(StrName) : nullptr;
}

// Does nothing while the main window is not a CMainFrame, for example during start or shutdown.
void AddFormulaToRecentList(CFormularContent* pContent)
{
    if (!pContent)
        return;
    if (auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        pFrame->AddRecentFormula(pContent->name, CString(), false);
}

bool CalcIndexToCurves(IChartIndexHost* pChart, CChartRegionViewParam* pViewParam, CChartRegion* pRegion,
                       T_MerchNodeUserData* pData, T_IndexParam* pParam, int iBegin, int iEnd)
{
    // A refusal here leaves the previous curves in place. The later ones come after the old curves
    // are gone, so they leave the set empty or with just the lines made so far.
    if (!pChart || !pViewParam || !pRegion || !pData || !pParam)
        return false;
    if (iEnd < iBegin || pData->m_aKLinesFull.GetSize() <= 0)
        return false;
    const int iBarCount = int(pData->m_aKLinesFull.GetSize());

    // The set's previous curves go first, each from its own region.
    {
        // The list is collected before ClearIndexParamLines because a curve is found through its
        // line entry. Each pointer leaves the list before its curve is removed, so the loop never
        // looks at a removed curve again.
        CArray<CChartCurve*, CChartCurve*> aCurves;
        pChart->GetIndexParamCurves(pParam, aCurves);
        while (aCurves.GetSize() > 0) {
            CChartCurve* pCurve = aCurves[0];
            aCurves.RemoveAt(0);
            if (pCurve && pCurve->GetChartRegion())
                pCurve->GetChartRegion()->RemoveCurve(pCurve);
        }
        ClearIndexParamLines(pParam);
    }

    CMerch* pMerch = pData->m_pMerchNode;
    if (!pMerch)
        return false;
    const int iDec = pMerch->m_MerchInfo.m_iSaveDec;
    const bool bHK = CReportScheme::IsHKMerch(pMerch->GetReportType());

    CFormularContent* pContent = pParam->pContent;
    if (!pContent)
        return false;
    if (pContent->name == L"MA") {
        // Out-of-range periods are corrected in the set itself, so the correction stays.
        for (int i = 0; i < pContent->numPara && i < kFormulaMaxParams; ++i) {
            // Both bounds are exclusive: 1 and 1000 become 2, while 1.5 and 999 stay. The negated
            // form also turns a NaN into 2.
            const float f = pContent->defaultValTemp[i];
            if (!(f > 1 && f < 1000))
                pContent->defaultValTemp[i] = 2;
        }
    }

    CFormulaLib* pLib = CFormulaLib::instance();
    const bool bSpecial = pLib && pLib->BeSpecialSysIndex(pContent);
    // Read after the MA correction above, so the parameter text is not taken from values that are
    // about to be replaced.
    const CString StrParams = pContent->DefaultParamToString();

    const CString StrName(pParam->strIndexName);
    // The library's entry of this name decides on period and kind, while the set's pContent is
    // what gets computed and supplies parameters, colours and the shown flags.
    CFormularContent* pFormula = GetFomular(StrName);
    if (!pFormula)
        return false;
    const E_NodeTimeInterval eInterval = pData->m_eTimeIntervalFull;
    // A formula not meant for this interval ends here, with its old curves already removed.
    if ((pFormula->flag & TimeIntervalToPeriodFlag(eInterval)) == 0)
        return false;
    // Formulas of these two kinds are left wholly to the host, whose result is returned as it is.
    // UpdateIndexCurvesTail refuses the same two kinds.
    if (pFormula->m_eFormularType == 4 || pFormula->m_eFormularType == 5)
        return pChart->CalcCloudIndexToCurves(pFormula, pViewParam, pRegion, pData, pParam, iBegin, iEnd, eInterval);

    const MerchExtraInfo Info = IndexExtraInfo(pData);
    // The formula runs over the full series and not just the shown bars, since averages and the
    // like need the bars before iBegin. The unique_ptr frees the output on every return below.
    std::unique_ptr<T_IndexOutArray> pOut(formula_index(pContent, pData->m_aKLinesFull.GetData(), iBarCount, &Info));
    if (!pOut)
        return false;

    CString StrGroupTitle = StrName + StrParams;
    // The comparison includes the parameter text, so the name alone does not match once there are
    // parameters. UpdateIndexCurvesTail repeats this test and bSkipHold; both must change
    // together, or lines and entries no longer pair up.
    const bool bVolfs = StrGroupTitle.CompareNoCase(L"VOLFS") == 0;
    const bool bSkipHold = bVolfs && !CReportScheme::IsFuture(pMerch->GetReportType());
    IIoViewBase* pFace = pChart->GetIndexCurveFace();
    const bool bTickColor = pFace && pFace->GetChartType() == 2 && bVolfs;
    if (bSpecial)
        StrGroupTitle = pLib->GetSpecialSysIndexGroupName(pContent);
    // Both names go through the same conversion, so they are compared in one form whichever script
    // the set's name is written in.
    const bool bWarnLine = LgConvertTS(StrName) == LgConvertTS(CString(L"风警线"));

    // Reset before the loop because a single line can set it for the whole set. Once it is set,
    // UpdateIndexCurvesTail leaves the set to a full computation.
    pParam->bScreenAccording = 0;
    int iLineStyle0 = 0;
    bool bFirstShown = false;
    // Counts the bars of [iBegin, iEnd) that exist: for 90 to 120 with 100 bars it is min(120,
    // 100) - 90 = 10.
    const int iShownCount = std::max(0, std::min(iEnd, iBarCount) - std::max(0, iBegin));
    for (int iLine = 0; iLine < pOut->iIndexNum && iLine < indicalc::kMaxOutputLines; ++iLine) {
        T_IndexOut& Line = pOut->index[iLine];
        // The name is put in upper case before the prefix test below, so a hold line is recognised
        // in any case. A skipped line gets neither curve nor entry.
        CString StrLineName(CA2W(Line.StrName, CP_UTF8));
        StrLineName.MakeUpper();
        if (bSkipHold && StrLineName.Left(4) == L"HOLD")
            continue;

        // Lines from kFormulaMaxLines on have no shown flag and count as not shown here, so they
        // cannot become the first shown line. They are still drawn, because the draw style below
        // treats them apart.
        const bool bLineShown = iLine < kFormulaMaxLines && pContent->m_byteLineShow[iLine] != 0;
        uint32_t uiFlag = kCurveBase;
        if (bWarnLine)
            uiFlag &= ~kCurveIndexBase;
        if (pParam->bMainIndex == 0)
            uiFlag |= kCurveSubIndex;
        if (!bFirstShown && bLineShown) {
            uiFlag |= kCurveFirstShown;
            bFirstShown = true;
        }
        if (Line.StrExtraData == L"SCREEN_ACCORDING" || pContent->BeNeedScreenKLineNum())
            pParam->bScreenAccording = 1;
        // Marks the first curve of an empty region, and a main indicator's first shown line when
        // it is put outside the main region. The count has to be read before CreateCurve adds this
        // curve.
        if (pRegion->GetCurveNum() == 0 ||
            (pRegion != pChart->GetIndexMainRegion() && pParam->bMainIndex && (uiFlag & kCurveFirstShown)))
            uiFlag |= kCurveDependent;

        const int iStyle = Line.iType;
        // For these styles the value line gives way to a range of their own. A first shown line of
        // a main indicator has 0x8090 + 0x800 = 0x8890 and ends as 0x4890 with a K-line style.
        // With kStyleVolAmountHold it loses both bits and ends as 0x0890.
        switch (iStyle) {
        case kStyleKLine:
        case kStyleExtraValue:
        case kStyleOpenPair:
        case kStyleStickPair:
        case kStyleStickPair2:
            uiFlag = (uiFlag & ~kCurveValueLine) | kCurveOwnRange;
            break;
        case kStyleVolAmountHold:
            uiFlag &= ~(kCurveValueLine | kCurveOwnRange);
            break;
        default:
            break;
        }

        CChartCurve* pCurve = pRegion->CreateCurve(uiFlag);
        if (!pCurve)
            return false;
        pCurve->SetDrawLevel(pContent->m_iDrawLevel);
        pCurve->SetGroupTitle(StrGroupTitle);

        // A hidden line still gets its curve, nodes and entry and is merely not drawn. Entries
        // thus stay in step with the output lines, which the tail update relies on.
        const int iStyleEx = bLineShown || iLine >= kFormulaMaxLines ? Line.iTypeEx : indicalc::EIDSENoDraw;
        // A colour chosen in the set goes before the one from the formula; kLineNoColour stands
        // for no choice.
        long lColor = Line.clrLine;
        if (iLine < kFormulaMaxLines && pContent->m_dwLineColor[iLine] != kLineNoColour)
            lColor = long(pContent->m_dwLineColor[iLine]);
        // Taken before the change from -1 to -2 below. The drawer thus gets the line's original
        // colour or the set's, while IndexOutNode sees the changed one when it colours stick
        // pairs.
        const long lDrawerColor = lColor;
        if (bVolfs && Line.clrLine == -1)
            Line.clrLine = -2;
        auto* pDrawer = new CIndexDrawer(pFace, iStyle, iStyleEx, Line.iThick, lDrawerColor, Line.iKlineDrawType);
        pDrawer->SetDefaultColorIndex(iLine);
        pDrawer->SetText(Line.StrExtraData);
        if (Line.aStrExtraData.GetSize() > 0) {
            // Holds the shown bars only, with entry 0 belonging to bar iBegin. When 90 is the
            // first of ten shown bars and the formula gave 95 texts, the first five entries are
            // filled and the rest stay empty.
            std::vector<CString> aTexts(static_cast<size_t>(iShownCount));
            for (int i = 0; i < iShownCount; ++i)
                if (iBegin + i < Line.aStrExtraData.GetSize())
                    aTexts[size_t(i)] = Line.aStrExtraData[iBegin + i];
            pDrawer->SetTexts(std::move(aTexts));
        }
        pCurve->AttatchDrawer(pDrawer);

        CNodeSequence* pNodes = pViewParam->CreateNodes();
        if (!pNodes) {
            pRegion->RemoveCurve(pCurve);  // a curve without a line entry could never be found again
            return false;
        }
        pNodes->SetUserData(pData);
        pCurve->AttatchNodes(pNodes);
        // Entered in the set at once, so the curve can be found and removed even if a later line
        // fails. The order of the entries is the order of the output lines, and
        // ClearIndexParamLines deletes them.
        auto* pList = new CIndexNodeList();
        pList->m_pNodesShow = pNodes;
        pList->m_pCurve = pCurve;
        pParam->aIndexLines.Add(pList);

        // Ends as the newest valid close among the shown bars, not of the whole series, so the
        // title follows the window when the chart is scrolled back. Without a valid value it stays
        // 0.
        float fTitleValue = 0;
        const int n = std::min(Line.iPointNum, iBarCount);
        if (n > 0 && Line.pPoint) {
            pList->m_aNodesFull.SetSize(n);
            // Sized for the whole window first and cut to the nodes really set afterwards. For a
            // window of 90 to 120 over 100 values that is 30, then 10.
            pNodes->SetSize(iEnd - iBegin);
            int iShown = 0;
            for (int k = 0; k < n; ++k) {
                const CNodeData Node = IndexOutNode(Line, k, pData->m_aKLinesFull[k], iStyle, bTickColor);
                pList->m_aNodesFull[k] = Node;
                if (k >= iBegin && k < iEnd) {
                    pNodes->SetAt(iShown++, Node);
                    if (IsValidNodeValue(Node.m_fClose))
                        fTitleValue = Node.m_fClose;
                }
            }
            pNodes->SetSize(iShown);
        }

        // Kept so that UpdateIndexCurvesTail can tell whether the formula still gives the same
        // extra data.
        pList->m_StrExtraData = Line.StrExtraData;
        if (iStyle == kStyleTexts || iStyle == kStyleTexts2)
            pList->m_aStrExtraData.Copy(Line.aStrExtraData);

        if (iStyle == kStyleNoTitle) {
            pNodes->SetName(CString());
            pNodes->SetNamePostfix(CString());
            pNodes->SetNamePostfixFormat(nullptr);
            pNodes->SetNamePrefix(CString());
        } else {
            const CString StrPostfix = IndexTitlePostfix(fTitleValue, bHK, iDec);
            CString StrTitle = StrLineName;
            // Plain lines of a special indicator are titled by their parameter: 5 and 10 give MA5
            // and MA10. The counter advances with lines of this style alone, so other lines
            // between them do not shift the numbers. Lines beyond the last parameter keep their
            // own name.
            if (bSpecial && iStyle == indicalc::EIDSLine) {
                if (iLineStyle0 < pContent->numPara) {
                    StrTitle.Format(L"MA%.0f", double(pContent->defaultValTemp[iLineStyle0]));
                    StrTitle.MakeUpper();
                }
                ++iLineStyle0;
            }
            pNodes->SetName(StrTitle);
            pNodes->SetNamePostfix(StrPostfix);
            // Captures by value because the sequence keeps the callback after this function has
            // returned.
            pNodes->SetNamePostfixFormat([bHK, iDec](float f) { return IndexTitlePostfix(f, bHK, iDec); });
            pCurve->SetTitle(StrTitle);
        }
    }
    return true;
}

// Returns 0 for equal lists, 1 when just the newest bar differs, 2 when one bar was added behind
// unchanged ones, and 3 for anything else. Going from 100 to 101 bars gives 2 if the first 100 are
// equal, but 3 if bar 99 changed as well. An empty list on either side is 3.
int NewestBarsChange(const CArray<CKLine, const CKLine&>& aOld, const CArray<CKLine, const CKLine&>& aNew)
{
    const int o = int(aOld.GetSize()), n = int(aNew.GetSize());
    if (o == 0 || n == 0)
        return 3;
    auto same = [](const CKLine* a, const CKLine* b, int k) {
        return k <= 0 || std::memcmp(a, b, size_t(k) * sizeof(CKLine)) == 0;
    };
    // Both lists have at least one bar here, so n - 1 is not negative. With a single bar there is
    // nothing to compare before it and the last bar alone decides.
    if (o == n && same(aOld.GetData(), aNew.GetData(), n - 1))
        return same(aOld.GetData() + n - 1, aNew.GetData() + n - 1, 1) ? 0 : 1;
    return n == o + 1 && same(aOld.GetData(), aNew.GetData(), o) ? 2 : 3;
}

// Expects the bars before iFrom to be unchanged since the nodes were made. The refusals all come
// before the first write, so false means that the curves are untouched and the set still needs
// CalcIndexToCurves. Curve flags, drawers and titles are not renewed, just nodes and the title's
// value.
bool UpdateIndexCurvesTail(T_MerchNodeUserData* pData, T_IndexParam* pParam, int iFrom, int iBegin, int iEnd)
{
    if (!pData || !pParam || !pParam->pContent || !pData->m_pMerchNode || pParam->bScreenAccording || iEnd < iBegin ||
        pParam->aIndexLines.GetSize() == 0)
        return false;
    const CString StrName(pParam->strIndexName);
    CFormularContent* pFormula = GetFomular(StrName);
    // The same gates as in CalcIndexToCurves, so a formula that would get no curves there, or get
    // them from the host, is not patched here.
    if (!pFormula || pFormula->m_eFormularType == 4 || pFormula->m_eFormularType == 5 ||
        (pFormula->flag & TimeIntervalToPeriodFlag(pData->m_eTimeIntervalFull)) == 0)
        return false;
    CFormularContent* pContent = pParam->pContent;
    if (pContent->BeNeedScreenKLineNum())
        return false;
    int iStart = 0;
    std::unique_ptr<T_IndexOutArray> pOut = ComputeIndexTail(pContent, pData, iFrom, iStart);
    if (!pOut)
        return false;
    const int n = int(pData->m_aKLinesFull.GetSize());
    CMerch* pMerch = pData->m_pMerchNode;
    const bool bHK = CReportScheme::IsHKMerch(pMerch->GetReportType());
    const int iDec = pMerch->m_MerchInfo.m_iSaveDec;
    const bool bVolfs = (StrName + pContent->DefaultParamToString()).CompareNoCase(L"VOLFS") == 0;
    const bool bSkipHold = bVolfs && !CReportScheme::IsFuture(pMerch->GetReportType());

    // The output lines as CalcIndexToCurves made them into the set's lines.
    struct T_Pair {
        // Both pointers are borrowed, from pOut and from the set, so the pairs are of use only
        // while neither is cleared.
        T_IndexOut* pLine;
        CIndexNodeList* pList;
    };
    std::vector<T_Pair> aPairs;
    // Counts the set's entries apart from the output lines, because a skipped hold line has no
    // entry and must not advance it.
    INT_PTR j = 0;
    for (int iLine = 0; iLine < pOut->iIndexNum && iLine < indicalc::kMaxOutputLines; ++iLine) {
        T_IndexOut& Line = pOut->index[iLine];
        CString StrLineName(CA2W(Line.StrName, CP_UTF8));
        StrLineName.MakeUpper();
        if (bSkipHold && StrLineName.Left(4) == L"HOLD")
            continue;
        if (j >= pParam->aIndexLines.GetSize())
            return false;
        CIndexNodeList* pList = pParam->aIndexLines[j++];
        // Per-bar texts and lines without values are rebuilt whole.
        if (!pList || !pList->m_pNodesShow || Line.iPointNum != n - iStart || !Line.pPoint ||
            Line.aStrExtraData.GetSize() > 0 || pList->m_aStrExtraData.GetSize() > 0 ||
            Line.StrExtraData == L"SCREEN_ACCORDING" || Line.StrExtraData != pList->m_StrExtraData ||
            Line.iType == kStyleTexts || Line.iType == kStyleTexts2)
            return false;
        // The held nodes have to reach up to iFrom, or a gap would remain between them and the new
        // ones. More nodes than bars means that the series became shorter.
        if (pList->m_aNodesFull.GetSize() < iFrom || pList->m_aNodesFull.GetSize() > n)
            return false;
        // Repeats the change made in CalcIndexToCurves; without it stick nodes would differ in
        // colour and fail the comparison below.
        if (bVolfs && Line.clrLine == -1)
            Line.clrLine = -2;
        aPairs.push_back({&Line, pList});
    }
    // Entries left over mean that the formula now gives fewer lines than the set has curves.
    if (j != pParam->aIndexLines.GetSize())
        return false;

    // The newest bars alone must give what the whole series gave on the bars that did not
    // change; a formula that looks further back (cumulative sums, slow averages, bar counts)
    // or forward (zigzags) fails here and is computed whole.
    const bool bTickColor = false;
    // Compares at most kIndexTailChecked bars before iFrom and none from the warm-up, whose values
    // may lack earlier bars. Nodes made with tick colours carry a flag and a side colour that are
    // not added here, so such a set fails the comparison and is computed whole.
    const int iCheck = std::max(iStart + kIndexTailWarmup, iFrom - kIndexTailChecked);
    for (const T_Pair& p : aPairs)
        for (int k = iCheck; k < iFrom; ++k)
            if (!SameNode(IndexOutNode(*p.pLine, k - iStart, pData->m_aKLinesFull[k], p.pLine->iType, bTickColor),
                          p.pList->m_aNodesFull[k]))
                return false;

    const int iShowEnd = std::min(iEnd, n);
    const int iShowBegin = std::max(0, iBegin);
    for (const T_Pair& p : aPairs) {
        CIndexNodeList* pList = p.pList;
        // Nodes before iFrom are kept as the full computation made them; from iFrom on they are
        // built anew, including those of bars just added.
        pList->m_aNodesFull.SetSize(n);
        for (int k = iFrom; k < n; ++k)
            pList->m_aNodesFull[k] = IndexOutNode(*p.pLine, k - iStart, pData->m_aKLinesFull[k], p.pLine->iType, bTickColor);
        CNodeSequence* pNodes = pList->m_pNodesShow;
        // The shown nodes are copied again as a whole, since the window may have moved along with
        // the new bar.
        pNodes->SetSize(std::max(0, iShowEnd - iShowBegin));
        float fTitleValue = 0;
        for (int k = iShowBegin; k < iShowEnd; ++k) {
            pNodes->SetAt(k - iShowBegin, pList->m_aNodesFull[k]);
            if (IsValidNodeValue(pList->m_aNodesFull[k].m_fClose))
                fTitleValue = pList->m_aNodesFull[k].m_fClose;
        }
        // The name stays and just the value behind it changes. A style without a title must keep
        // its empty postfix.
        if (p.pLine->iType != kStyleNoTitle)
            pNodes->SetNamePostfix(IndexTitlePostfix(fTitleValue, bHK, iDec));
    }
    return true;
}

// The counterpart of UpdateIndexCurvesTail for a held output without curves. The lines are all
// checked in a first pass and patched in a second, so false leaves Out as it was.
bool UpdateIndexOutTail(const CFormularContent* pContent, T_MerchNodeUserData* pData, int iFrom, T_IndexOutArray& Out)
{
    if (!pContent || !pData || pContent->BeNeedScreenKLineNum())
        return false;
    int iStart = 0;
    std::unique_ptr<T_IndexOutArray> pTail = ComputeIndexTail(pContent, pData, iFrom, iStart);
    if (!pTail || pTail->iIndexNum != Out.iIndexNum)
        return false;
    const int n = int(pData->m_aKLinesFull.GetSize());
    // An array missing on both sides counts as equal, which lets lines without extras pass; one
    // missing on a single side does not. The old index is the bar's own, the new one is shifted by
    // iStart.
    auto sameTail = [&](const float* pOld, const float* pNew, int iOldCount) {
        if (!pOld || !pNew)
            return !pOld && !pNew;
        if (iOldCount < iFrom)
            return false;
        for (int k = std::max(iStart + kIndexTailWarmup, iFrom - kIndexTailChecked); k < iFrom; ++k)
            if (!SameFloat(pOld[k], pNew[k - iStart]))
                return false;
        return true;
    };
    for (int i = 0; i < Out.iIndexNum; ++i) {
        const T_IndexOut& o = Out.index[i];
        const T_IndexOut& t = pTail->index[i];
        // Per-bar texts are refused because the second pass patches the float arrays alone and
        // would leave old texts behind.
        if (t.iPointNum != n - iStart || o.iPointNum > n || t.aStrExtraData.GetSize() > 0 ||
            !sameTail(o.pPoint, t.pPoint, o.iPointNum) || !sameTail(o.pPointExt1, t.pPointExt1, o.iPointNum) ||
            !sameTail(o.pPointExt2, t.pPointExt2, o.iPointNum) || !sameTail(o.pPointExt3, t.pPointExt3, o.iPointNum))
            return false;
    }
    // Takes the pointer by reference, since a changed length needs a new array and the line must
    // own that one afterwards. The first pass made sure that the old values reach iFrom, so the
    // copy and the loop together fill all n places.
    auto patch = [&](float*& pOld, const float* pNew, int iOldCount) {
        if (!pOld)
            return;
        if (iOldCount != n) {
            auto* p = new float[size_t(n)];
            std::memcpy(p, pOld, sizeof(float) * size_t(std::min(iOldCount, n)));
            delete[] pOld;
            pOld = p;
        }
        for (int k = iFrom; k < n; ++k)
            pOld[k] = pNew[k - iStart];
    };
    for (int i = 0; i < Out.iIndexNum; ++i) {
        T_IndexOut& o = Out.index[i];
        const T_IndexOut& t = pTail->index[i];
        patch(o.pPoint, t.pPoint, o.iPointNum);
        patch(o.pPointExt1, t.pPointExt1, o.iPointNum);
        patch(o.pPointExt2, t.pPointExt2, o.iPointNum);
        patch(o.pPointExt3, t.pPointExt3, o.iPointNum);
        // Set after the four patches, because each of them compares the old count with n to decide
        // whether to allocate.
        o.iPointNum = n;
    }
    return true;
}

// ---- time texts ----------------------------------------------------------------------------

namespace {

int ChartWeekday(const tm& t, bool bSundayFirst)
{
    // tm_wday: 0 Sunday. Sunday first: 1 Sunday .. 7 Saturday; else 1 Monday .. 7 Sunday.
    return bSundayFirst ? t.tm_wday + 1 : (t.tm_wday == 0 ? 7 : t.tm_wday);
}

// Tells the caller to give up on a time of exactly 0, after showing a message. FormatNodeTime does
// its own test, which also covers negative times.
bool ChartZeroTimeToast(const CGmtTime& Time)
{
    if (Time.GetTime() != 0)
        return false;
    ShowToastMessage(L"BUG!", 0, 2000);
    return true;
}

}  // namespace

CString Time2String(CGmtTime& Time, E_NodeTimeInterval eInterval, unsigned long bLongForm, unsigned long bSundayFirst)
{
    CString Str;
    if (ChartZeroTimeToast(Time))
        return Str;
    tm t{};
    GetMarketTm(Time, &t);
    const int Y = t.tm_year + 1900, M = t.tm_mon + 1, D = t.tm_mday, h = t.tm_hour, m = t.tm_min;
    // Case 1 is the day, 0 and 2 to 6 are intervals within a day, and 7 to 11 are longer ones. For
    // month 3, day 9, 14:05 a minute interval gives "3/9 14:05" in the long form and "14:05" in
    // the short one. An interval outside 0 to 11 gives an empty text.
    switch (int(eInterval)) {
    case 0: case 2: case 3: case 4: case 5: case 6:
        if (bLongForm)
            Str.Format(L"%d/%d %d:%02d", M, D, h, m);
        else
            Str.Format(L"%d:%02d", h, m);
        break;
    case 1:
        if (bLongForm)
            Str.Format(L"%d/%d/%d/%d", Y, M, D, ChartWeekday(t, bSundayFirst != 0));
        else
            Str.Format(L"%d/%d", M, D);
        break;
    case 7: case 8:
        if (bLongForm)
            Str.Format(L"%d/%d/%d", Y, M, D);
        else
            Str.Format(L"%d/%d", M, D);
        break;
    case 9: case 10:
        if (bLongForm)
            Str.Format(L"%d/%d/%d", Y, M, D);
        else
            Str.Format(L"%d/%d", Y, M);
        break;
    case 11:
        if (bLongForm)
            Str.Format(L"%d/%d/%d", Y, M, D);
        else
            Str.Format(L"%d", Y);
        break;
    default:
        break;
    }
    return Str;
}

CString Time2FullString(CGmtTime& Time, E_NodeTimeInterval eInterval, unsigned long bSundayFirst)
{
    CString Str;
    if (ChartZeroTimeToast(Time))
        return Str;
    tm t{};
    GetMarketTm(Time, &t);
    switch (int(eInterval)) {
    case 0: case 2: case 3: case 4: case 5: case 6:
        Str.Format(L"%d/%d/%d %d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
        break;
    case 1:
        // The day's long form also carries the weekday number, so bSundayFirst matters for this
        // interval alone.
        return Time2String(Time, eInterval, 1, bSundayFirst);
    case 7: case 8: case 9: case 10: case 11:
        Str.Format(L"%d/%d/%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
        break;
    default:
        break;
    }
    return Str;
}

void Time2DateTimeStrings(const CGmtTime& Time, E_NodeTimeInterval eInterval, CString& StrFirst, CString& StrSecond,
                          bool bWithSeconds)
{
    // The dashes remain for a time of 0 or less and for an interval without a case, so the caller
    // has two texts to show in either event. No message appears here, unlike in Time2String.
    StrFirst = L"-";
    StrSecond = L"-";
    if (Time.GetTime() <= 0)
        return;
    tm t{};
    GetMarketTm(Time, &t);
    const wchar_t* pszWeek = kChartWeekChars[t.tm_wday % 7];
    // From the day upwards the split is year and then month, day and weekday; within a day it is
    // the date and then the time. Month 3, day 9 at 14:05 gives "03/09/" with the weekday
    // character, and "14:05".
    switch (int(eInterval)) {
    case 1: case 7: case 8: case 9: case 10: case 11:
        StrFirst.Format(L"%04d/", t.tm_year + 1900);
        StrSecond.Format(L"%02d/%02d/%s", t.tm_mon + 1, t.tm_mday, pszWeek);
        break;
    case 0: case 2: case 3: case 4: case 5: case 6: case 12: case 13:
        StrFirst.Format(L"%02d/%02d/%s", t.tm_mon + 1, t.tm_mday, pszWeek);
        if (bWithSeconds)
            StrSecond.Format(L"%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
        else
            StrSecond.Format(L"%02d:%02d", t.tm_hour, t.tm_min);
        break;
    default:
        break;
    }
}

CString GetWeekString(CTime Time)
{
    // A time of 0 stands for no time and gives an empty text without a message.
    if (Time.GetTime() == 0)
        return CString();
    tm t{};
    GetMarketTm(CGmtTime(int64_t(Time.GetTime())), &t);
    return CString(kChartWeekChars[t.tm_wday % 7]);
}

// Takes the seconds as a node's id holds them and converts them to market time before formatting.
// An interval without a case gives an empty text.
CString FormatNodeTime(int64_t iTime, E_NodeTimeInterval eInterval, unsigned long bSundayFirst)
{
    if (iTime <= 0) {
        ShowToastMessage(L"BUG!", 0, 2000);
        return CString();
    }
    tm t{};
    GetMarketTm(CGmtTime(iTime), &t);
    CString Str;
    switch (eInterval) {
    case ENTIMinute:
    case ENTIMinute5:
    case ENTIMinute15:
    case ENTIMinute30:
    case ENTIMinute60:
    case ENTIMinuteUser:
        Str.Format(L"%d/%d/%d %d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
        break;
    case ENTIDay: {
        // A Sunday is 1 when the week starts with Sunday and 7 when it starts with Monday.
        const int iWeekday = bSundayFirst ? t.tm_wday + 1 : (t.tm_wday == 0 ? 7 : t.tm_wday);
        Str.Format(L"%d/%d/%d/%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, iWeekday);
        break;
    }
    case ENTIDayUser:
    case ENTIWeek:
    case ENTIMonth:
    case ENTIQuarter:
    case ENTIYear:
        Str.Format(L"%d/%d/%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
        break;
    default: break;
    }
    return Str;
}

// ---- searches and conversions ----------------------------------------------------------------

namespace {

// A binary search, so the array must be sorted by ascending time. It finds exact matches only and
// gives -1 for anything else, an empty array included. Among equal times it returns whichever the
// halving meets first, not necessarily the first or last.
template <class Array, class TimeOf>
int FindIndexByTime(const Array& a, long lSeconds, TimeOf timeOf)
{
    int iLow = 0, iHigh = int(a.GetSize()) - 1;
    while (iLow <= iHigh) {
        const int iMid = (iLow + iHigh) / 2;
        const int64_t t = timeOf(a[iMid]);
        if (t == lSeconds)
            return iMid;
        if (t < lSeconds)
            iLow = iMid + 1;
        else
            iHigh = iMid - 1;
    }
    return -1;
}

}  // namespace

int FindKLineIndexByTime(const CArray<CKLine, CKLine&>& aKLines, long lSeconds)
{
    return FindIndexByTime(aKLines, lSeconds, [](const CKLine& k) { return k.m_TimeCurrent.GetTime(); });
}

// CArray types with different argument types are unrelated classes, so this list needs its own
// overload although the bars are the same.
int FindKLineIndexByTime(const CArray<CKLine, const CKLine&>& aKLines, long lSeconds)
{
    return FindIndexByTime(aKLines, lSeconds, [](const CKLine& k) { return k.m_TimeCurrent.GetTime(); });
}

int FindTickIndexByTime(const CArray<CTick, CTick&>& aTicks, long lSeconds)
{
    // Ticks are compared by whole seconds. Several ticks within one second are equal to the
    // search, so the result may be any of them.
    return FindIndexByTime(aTicks, lSeconds, [](const CTick& t) { return t.m_TimeCurrent.GetTime().GetTime(); });
}

// Hidden curves and those without a range of their own are passed over. The first range found
// replaces fMin and fMax, so their old content does not matter: ranges 3 to 8 and 1 to 5 give 1 to
// 8. When none is found they stay unchanged and the result is false.
bool ShownCurvesRange(CChartRegion* pRegion, float& fMin, float& fMax)
{
    bool bAny = false;
    for (int i = 0; i < pRegion->GetCurveNum(); ++i) {
        float a = 0, b = 0;
        CChartCurve* c = pRegion->GetCurve(i);
        if ((c->GetFlag() & ECFHidden) || !c->CalcY(a, b))
            continue;
        fMin = bAny ? std::min(fMin, a) : a;
        fMax = bAny ? std::max(fMax, b) : b;
        bAny = true;
    }
    return bAny;
}

// Hidden curves get the range as well, although ShownCurvesRange ignores them, so they share the
// scale if shown later. Without data the range is 0 to 0.
void SetCurvesRange(CChartRegion* pRegion, bool bAny, float fMin, float fMax)
{
    for (int i = 0; i < pRegion->GetCurveNum(); ++i)
        pRegion->GetCurve(i)->GetAxisYCalcObject().SetAxisYRange(bAny ? fMin : 0, bAny ? fMax : 0);
}

// Writes time, prices, volume, amount and hold only; the rise and fall counts keep what KLine held
// before, so a fresh bar should be passed where these matter.
void NodeData2KLine(const CNodeData& Node, CKLine& KLine)
{
    KLine.m_TimeCurrent = CGmtTime(Node.m_iID);
    KLine.m_fPriceOpen = Node.m_fOpen;
    KLine.m_fPriceClose = Node.m_fClose;
    KLine.m_fPriceHigh = Node.m_fHigh;
    KLine.m_fPriceLow = Node.m_fLow;
    KLine.m_fPriceAvg = Node.m_fAvg;
    KLine.m_fVolume = Node.m_fVolume;
    KLine.m_fAmount = Node.m_fAmount;
    KLine.m_fHold = Node.m_fHold;
}

// The node's id has whole seconds, so parts of a second are lost on the way back. The trade kind
// is not set either, so TickDirection on the result depends on what the tick held before.
void NodeData2Tick(const CNodeData& Node, CTick& Tick)
{
    Tick.m_TimeCurrent = CMsTime(CGmtTime(Node.m_iID));
    Tick.m_dwFlag = 0;
    Tick.m_fPrice = Node.m_fClose;
    Tick.m_fVolume = Node.m_fVolume;
    Tick.m_fHold = Node.m_fHold;
}

// IndexOutNode reads these numbers back from the bar when it colours ticks, so the two must agree.
int TickDirection(const CTick& Tick)
{
    return Tick.m_eTradeKind == ETKBuy ? 1 : Tick.m_eTradeKind == ETKSell ? 2 : 0;
}

void Tick2KLine(const CTick& Tick, CKLine& KLine)
{
    KLine.m_TimeCurrent = Tick.m_TimeCurrent.GetTime();
    KLine.m_fPriceOpen = KLine.m_fPriceClose = KLine.m_fPriceHigh = KLine.m_fPriceLow = KLine.m_fPriceAvg =
        Tick.m_fPrice;
    KLine.m_fVolume = Tick.m_fVolume;
    // A tick brings no amount to copy, so it is worked out: volume 3 at price 20 gives 60.
    KLine.m_fAmount = Tick.m_fVolume * Tick.m_fPrice;
    KLine.m_fHold = Tick.m_fHold;
    // The two count words are reused for tick bars: the first takes the low 16 bits of the flag,
    // so 0x00012345 leaves 0x2345, and the second takes the deal's side.
    KLine.m_usRiseMerchCount = uint16_t(Tick.m_dwFlag & 0xFFFF);
    KLine.m_usFallMerchCount = uint16_t(TickDirection(Tick));
}

// ---- look-ups -------------------------------------------------------------------------------

unsigned long FindTradeMerchByBreedNameAndCode(CString StrBreedName, CString StrCode, CMerch*& pMerch)
{
    // Cleared before the look-ups, so the caller gets null and not its old pointer when one of
    // them fails.
    pMerch = nullptr;
    CMerchManager* pMerchs = ChartMerchManager();
    CBreed* pBreed = nullptr;
    if (!pMerchs || !pMerchs->FindBreed(StrBreedName, pBreed) || !pBreed)
        return 0;
    // The first market in the breed's list that has the code wins, so the order of that list
    // decides when several markets use the same code.
    for (INT_PTR i = 0; i < pBreed->m_MarketListPtr.GetSize(); ++i) {
        CMarket* pMarket = pBreed->m_MarketListPtr[i];
        if (pMarket && pMerchs->FindMerch(StrCode, pMarket->GetMarketId(), pMerch) && pMerch)
            return 1;
    }
    // A failed search may have written to pMerch, so it is cleared once more.
    pMerch = nullptr;
    return 0;
}

// Searches by code alone, with no market to narrow it down.
unsigned long FindTradeMerchByCodeAndName(const CString& StrCode, CMerch*& pMerch)
{
    pMerch = nullptr;
    CMerchManager* pMerchs = ChartMerchManager();
    if (!pMerchs)
        return 0;
    return pMerchs->FindMerch(StrCode, pMerch) ? 1 : 0;
}

// The argument merely has to be non-null; the result is the same for every merch.
CMerch* GetHSIMerch(CMerch* pMerch)
{
    if (!pMerch)
        return nullptr;
    CMerchManager* pMerchs = ChartMerchManager();
    return pMerchs ? pMerchs->FindMerch(L"HSI", 2005) : nullptr;
}

// Both ends of the market range count: 2000 and 2021 give false, 2001 and 2020 go on to the trade
// type. In market 2005 type 0 gives true and type 40 gives false.
bool BeTMarkedTick(int iTradeType, int iMarketId)
{
    if (iMarketId < 2001 || iMarketId > 2020)
        return false;
    switch (iTradeType) {
    case 5: case 6: case 8: case 21: case 40: case 200:
        return false;
    default:
        return true;
    }
}

// ---- guards ---------------------------------------------------------------------------------

CAutoLockWindowUpdate::CAutoLockWindowUpdate(CWnd* pWnd)
{
    // The window is remembered only after its redraw was turned off, so the destructor turns on
    // nothing that this guard did not turn off.
    if (pWnd && ::IsWindow(pWnd->GetSafeHwnd())) {
        pWnd->SendMessage(WM_SETREDRAW, FALSE, 0);
        m_pWnd = pWnd;
    }
}

CAutoLockWindowUpdate::~CAutoLockWindowUpdate()
{
    // Tested again because the window may have been destroyed in the meantime. The CWnd object
    // itself must outlive the guard.
    if (m_pWnd && ::IsWindow(m_pWnd->GetSafeHwnd()))
        m_pWnd->SendMessage(WM_SETREDRAW, TRUE, 0);
}

// Takes the first and last nodes that are not fake, one scan from each end. For fake, 10, 20, fake
// it gives 10 and 20; a single real node gives the same time twice. Without a real node both stay
// at the default time.
void CUpdateShowDataChange::ShownTimeRange(const T_MerchNodeUserData* pData, CGmtTime& First, CGmtTime& Last)
{
    First = Last = CGmtTime();
    const CNodeSequence* pNodes = pData ? pData->m_pKLinesShow : nullptr;
    const int n = pNodes ? pNodes->GetSize() : 0;
    if (n <= 0)
        return;
    const CNodeData* p = pNodes->GetNodes();
    for (int i = 0; i < n; ++i)
        if (!(p[i].m_dwFlag & ENFFake)) {
            First = CGmtTime(p[i].m_iID);
            break;
        }
    for (int i = n - 1; i >= 0; --i)
        if (!(p[i].m_dwFlag & ENFFake)) {
            Last = CGmtTime(p[i].m_iID);
            break;
        }
}

// Remembers the shown range at the start of a scope, for the destructor to compare with the range
// at its end. Listener and data are held as plain pointers, so both must outlive this object.
CUpdateShowDataChange::CUpdateShowDataChange(CUpdateShowDataChangeListener* pListener, T_MerchNodeUserData* pData)
    : m_pListener(pListener), m_pData(pData)
{
    ShownTimeRange(pData, m_TimeFirst, m_TimeLast);
}

CUpdateShowDataChange::~CUpdateShowDataChange()
{
    if (!m_pListener)
        return;
    CGmtTime First, Last;
    ShownTimeRange(m_pData, First, Last);
    // Just the two end times are compared, so a change between them that leaves both ends alone is
    // not reported.
    if (First == m_TimeFirst && Last == m_TimeLast)
        return;
    try {
        m_pListener->OnShowDataTimeRangeChanged(m_pData);
    } catch (...) {
        // A destructor must not throw; the listener's failure only costs its own update.
    }
}

// ---- signal icons ---------------------------------------------------------------------------

namespace {
Gdiplus::Image* s_pSignalIcon548 = nullptr;
Gdiplus::Image* s_pSignalIcon550 = nullptr;
// Kept apart from the pointers so that an image that failed to load is not tried again on each
// draw.
bool s_bSignalIconsLoaded = false;
}  // namespace

Gdiplus::Image* GetSignalIcon(int iKind)
{
    if (!s_bSignalIconsLoaded) {
        s_bSignalIconsLoaded = true;
        s_pSignalIcon548 = ImageFromIDResource(548, L"PNG");
        s_pSignalIcon550 = ImageFromIDResource(550, L"PNG");
    }
    // Kind 1 has its own icon and every other number shares the second one. The result may be
    // null, and it stays the property of this cache, so callers must not delete it.
    return iKind == 1 ? s_pSignalIcon550 : s_pSignalIcon548;
}

void DrawSignalIcon(Gdiplus::Graphics& Graphics, int iKind, const CRect& Rect, unsigned long ulFlag)
{
    if (Gdiplus::Image* pImage = GetSignalIcon(iKind))
        DrawImage(Graphics, pImage, Rect, 1, 0, BOOL(ulFlag));
}

// Has to run while GDI+ is still started, since deleting an image calls into it. Pointers handed
// out by GetSignalIcon are invalid afterwards; clearing the flag lets the next call load the icons
// again.
void ReleaseSignalIcons()
{
    delete s_pSignalIcon548;
    delete s_pSignalIcon550;
    s_pSignalIcon548 = s_pSignalIcon550 = nullptr;
    s_bSignalIconsLoaded = false;
}
