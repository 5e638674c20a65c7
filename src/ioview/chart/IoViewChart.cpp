/*
 * Implements how a chart view reacts to outside events: merchandise and formula changes,
 * activation, skin changes, keys and drawn-line alarms. The main merchandise is held in
 * m_pMerchXml, the merchandise being followed in m_aSmartAttendMerchs, and the records behind the
 * shown data in m_MerchParamArray, so a change often has to touch more than one of them. Most
 * handlers update that state first, then flag the regions for redrawing and invalidate the window.
 * Arrow and zoom keys are also passed on to the linked K-line charts of the same frame. Many
 * handlers can run before the window or the regions exist, hence the repeated tests of m_hWnd and
 * m_pRegionMain.
 */
#include "ioview/chart/IoViewChart.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XTipWnd.h"
#include "centerhub/AbsCenterManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/chart/KeyRepeatLimiter.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "toolbar/DlgPullDown.h"

IMPLEMENT_DYNCREATE(CIoViewChart, CIoViewBase)

BOOL CIoViewChart::s_bShowVolBuySellColor = FALSE;

namespace {

// The result is kept in m_bMerchKindStockLike each time the chart changes its merchandise.
bool IsStockLikeReportType(E_ReportType e)
{
    const int i = int(e);
    return i == 1 || i == 4 || i == 17 || i == 3 || i == 10;
}

// Alarm lines carry the kind of line in their drawing type: a channel is 34, a line 33.
int AlarmDrawType(const T_DrawAlarmCondition& Cond)
{
    return Cond.m_iType != 0 ? ESDTAlarmChannel : ESDTAlarmLine;
}

// Market, code, alarm number and line type must all agree, so a line and a channel with the same
// number on one merchandise stay apart. A curve whose node has no merchandise does not match.
bool AlarmCurveMatches(CSelfDrawCurve* pCurve, const T_DrawAlarmCondition& Cond)
{
    if (!pCurve || !pCurve->BeDrawAlarmCurve())
        return false;
    const CSelfDrawNode* pNode = pCurve->GetNode();
    if (!pNode || !pNode->m_pMerch)
        return false;
    return pNode->m_pMerch->GetMarketId() == Cond.m_iMarketId && pNode->m_pMerch->GetCode() == Cond.m_StrCode &&
           pNode->m_iAlarmNumber == Cond.m_iNumber && pNode->m_eType == AlarmDrawType(Cond);
}

}  // namespace

CIoViewChart::CIoViewChart()
{
    // -1 marks both ends of the interval as not set.
    m_TimeIntervalBegin = CGmtTime(-1);
    m_TimeIntervalEnd = CGmtTime(-1);
    m_pKeyRepeatFilter = std::make_unique<CKeyRepeatFilter>(100, 200);
}

CIoViewChart::~CIoViewChart()
{
    ClearParsedXml();
    m_aIndexToolBarNames.RemoveAll();
    // Whatever the chart's type now, it must not stay a listener of the alarm-line store.
    CDrawAlarmManager::Instance()->DelNotify(this);
    // A chart destroyed without its window going first still frees what it owns.
    while (m_MerchParamArray.GetSize() > 0)
        RemoveMerchNodeUserData(0);
    // The regions are freed last, after the chart has left the alarm store, whose notifications
    // work on m_pRegionMain, and after the merchandise records are gone.
    FreeRegions();
}

CMerch* CIoViewChart::GetPrevNextMerch(bool bPrev)
{
    // The list the chart was opened from, else the market's order of merchandise.
    return m_pMerchXml ? GetNextMerchInList(bPrev ? 1 : 0) : nullptr;
}

void CIoViewChart::ShowChartToast(const CString& StrText, bool bOverView)
{
    if (bOverView)
        ShowToastMessageAt(GetSafeHwnd(), StrText, 0, 2000);
    else
        ShowToastMessage(StrText, 0, 2000);
}

// ---- merchandise --------------------------------------------------------------------------------

void CIoViewChart::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    // Makes pMerch the main merchandise: refreshes the list used for stepping to the next one,
    // swaps the stored identity, adjusts the automatic overlay and renews the attend entry. Null
    // or the merchandise already shown changes nothing.
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    // Tested before anything is written, so a refused merchandise leaves the chart as it was.
    if (!CanChangeToMerch(pMerch))
        return;
    // The list the merchandise came from: the one remembered, else the list view the user
    // last clicked a row of.
    CIoViewBase* pList = GetResourceReort();
    // The chart cannot serve as its own source list, and a view without a live window is passed
    // over.
    if (!pList && m_pIoViewMerchChangeSrc && m_pIoViewMerchChangeSrc != this &&
        ::IsWindow(m_pIoViewMerchChangeSrc->GetSafeHwnd()))
        pList = m_pIoViewMerchChangeSrc;
    // Without a list, the earlier stepping list and m_hResourceReport stay in force.
    if (pList) {
        CArray<CMerch*, CMerch*> aMerchs;
        pList->GetMerchArray(aMerchs);
        SetNextMerchs(aMerchs);
        m_hResourceReport = pList->GetSafeHwnd();
    }
    m_bMerchKindStockLike = IsStockLikeReportType(pMerch->GetReportType());

    // The old merchandise is still needed below, for its attend entry and its index, after
    // m_pMerchXml has been overwritten.
    CMerch* pOld = m_pMerchXml;
    m_pMerchXml = pMerch;
    m_iMarketIdXml = pMerch->GetMarketId();
    m_StrMerchCodeXml = pMerch->GetCode();
    m_fPricePrevClose = 0;
    if (int i = IndexOfAttendMerch(pOld); i >= 0)
        m_aSmartAttendMerchs.RemoveAt(i);

    // With the automatic overlay on, the index belonging to the merchandise is shown along with
    // it. The index is not added here but by a 10 ms timer, which needs a window.
    if (m_iAutoAddCmpExp) {
        CMerch* pOldExp = pOld ? FindAccordExpMerch(pOld) : nullptr;
        CMerch* pNewExp = FindAccordExpMerch(pMerch);
        if (pOldExp != pNewExp) {
            if (pOldExp)
                RemoveCmpMerch(pOldExp);
            // An index that is itself the new main merchandise is not laid over itself.
            if (pNewExp && pNewExp != pMerch && m_hWnd)
                SetTimer(kTimerAutoAddExp, 10, nullptr);
        } else if (pNewExp && pNewExp != pMerch) {
            // Old and new merchandise share one index. If it is still among the overlays it simply
            // stays; if it is absent, the timer is set to add it again.
            bool bShown = false;
            for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
                T_MerchNodeUserData* p = m_MerchParamArray[i];
                bShown |= p && !p->m_bMainMerch && p->m_pMerchNode == pNewExp;
            }
            if (!bShown && m_hWnd)
                SetTimer(kTimerAutoAddExp, 10, nullptr);
        }
    }
    // A merchandise is never its own overlay.
    for (INT_PTR i = m_MerchParamArray.GetSize() - 1; i >= 0; --i) {
        // The walk runs from the last record down, because a removal may shorten the array.
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (p && !p->m_bMainMerch && p->m_pMerchNode == pMerch)
            RemoveCmpMerch(pMerch);
    }
    // Added after the overlay removal above, since OnVDataRemoveCompareMerch drops the attend
    // entry of the merchandise it is given.
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, EDSTKLine | EDSTPrice, TRUE));
    HideAllTips();
}

// Enters the merchandise in the attend list alone; no node record is made here. Returns FALSE for
// null and for one already attended, which includes the main merchandise once OnVDataMerchChanged
// has entered it.
BOOL CIoViewChart::OnVDataAddCompareMerch(CMerch* pMerch)
{
    if (!pMerch || IndexOfAttendMerch(pMerch) >= 0)
        return FALSE;
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, EDSTKLine | EDSTPrice, TRUE));
    return TRUE;
}

// Removes the merchandise from both the attend list and the node records. The main record is
// skipped, so the chart keeps its own data.
void CIoViewChart::OnVDataRemoveCompareMerch(CMerch* pMerch)
{
    if (int i = IndexOfAttendMerch(pMerch); i >= 0)
        m_aSmartAttendMerchs.RemoveAt(i);
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (p && !p->m_bMainMerch && p->m_pMerchNode == pMerch) {
            RemoveMerchNodeUserData(int(i));
            if (m_pRegionMain)
                m_pRegionMain->SetDrawFlag(ERDFAll);
            if (m_hWnd)
                Invalidate();
            // The removal has shifted the records behind it, so the index is no longer good for
            // going on.
            break;
        }
    }
}

void CIoViewChart::OnVDataClearCompareMerchs()
{
    m_aSmartAttendMerchs.RemoveAll();
    if (m_pMerchXml)
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(m_pMerchXml, EDSTKLine | EDSTPrice, TRUE));
    // Collected first because each removal changes m_MerchParamArray. With records M, A, B,
    // removing A moves B from index 2 to 1, and a loop stepping on to 2 would miss it.
    std::vector<CMerch*> aCmp;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
        if (T_MerchNodeUserData* p = m_MerchParamArray[i]; p && !p->m_bMainMerch)
            aCmp.push_back(p->m_pMerchNode);
    for (CMerch* p : aCmp)
        OnVDataRemoveCompareMerch(p);
}

void CIoViewChart::OnVDataFormulaChanged(int eUpdateType, const CString& StrName)
{
    // 0 means changed parameters, 1 changed defaults and 2 changed text, as in
    // NotifyViewsFormulaChanged; 3 removes the indicator. Other values are ignored.
    switch (eUpdateType) {
    case 0: RecalcIndexByName(StrName); break;
    case 1:
    case 2: ReloadIndexFormula(StrName); break;
    case 3: DeleteIndexByName(StrName); break;
    default: break;
    }
}

// ---- activation, menus, short show -------------------------------------------------------------

void CIoViewChart::OnIoViewActive()
{
    CFrameWnd* pFrame = m_hWnd ? GetParentFrame() : nullptr;
    if (pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CMPIChildFrame)) &&
        static_cast<CMPIChildFrame*>(pFrame)->IsLoadingFromXml())
        return;  // a page being opened activates its views one after the other
    m_bActive = IsActiveInFrame() ? TRUE : FALSE;
    if (m_hWnd)
        SetFocus();
    RequestLastIgnoredReqData();
    if (m_pGridFloat && m_pGridFloat->GetSafeHwnd() && m_pGridFloat->IsWindowVisible()) {
        CRect rc;
        m_pGridFloat->GetClientRect(&rc);
        // Shifts the grid's client rectangle by the float offset before clipping. With the initial
        // offset of 1, 1, a client area of 0, 0, 100, 60 becomes 1, 1, 101, 61.
        rc.OffsetRect(m_ptFloatOffset);
        ClipGridCtrlFloat(rc);
    }
}

void CIoViewChart::OnIoViewDeactive()
{
    m_bActive = FALSE;
    HideAllTips();
    // RDW_UPDATENOW repaints before this call returns instead of waiting for the next paint
    // message.
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CIoViewChart::GetStdMenuEnable(MSG* pMsg)
{
    (void)pMsg;
    // FALSE once the regions are laid out and at least one merchandise record exists; TRUE until
    // then.
    return (IsRegionSplitDone() && m_MerchParamArray.GetSize() > 0) ? FALSE : TRUE;
}

void CIoViewChart::SetShortShow(BOOL bShort)
{
    CIoViewBase::SetShortShow(bShort);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (CChartRegion* p = m_SubRegions[i].m_pSubRegionMain)
            p->DrawIndexValueByMouseMove(-1);
    SetFloatToLatestData();
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIoViewChart::RefreshRegion()
{
    if (!m_pRegionMain)
        return;
    // The flag has to be set before Draw, which runs at once here.
    m_pRegionMain->SetDrawFlag(ERDFAll);
    Draw();
}

// ---- notifications -----------------------------------------------------------------------------

bool CIoViewChart::UiNotifyUpdate()
{
    if (m_pRegionMain) {
        m_pRegionMain->SetDrawFlag(ERDFAll);
        Draw();
    }
    // The names are stored as text, so they are converted in place.
    for (INT_PTR i = 0; i < m_aIndexToolBarNames.GetSize(); ++i)
        m_aIndexToolBarNames[i] = LgConvertTS(m_aIndexToolBarNames[i]);
    if (m_hWnd)
        Invalidate();
    return true;
}

void CIoViewChart::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    OnToolBarSkinChanged();
    // 0 redraws the main region, 1 changes the cross colour, and 2 passes the new skin to every
    // region and the overview strip. Other values return without invalidating the window.
    switch (int(eUpdate)) {
    case 0:
        if (m_pRegionMain)
            m_pRegionMain->SetDrawFlag(ERDFAll);
        break;
    case 1: UpdateCrossColor(); break;  // the tool bars take the new colours when they paint
    case 2:
        UpdateCrossColor();
        if (m_pRegionMain)
            m_pRegionMain->SkinNotifyUpdate();
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
            if (CChartRegion* p = m_SubRegions[i].m_pSubRegionMain)
                p->SkinNotifyUpdate();
        if (m_pKlineOutline)
            m_pKlineOutline->SetSkinType(CSkinManager::GetSkinType());
        break;
    default: return;
    }
    if (m_hWnd)
        Invalidate();
}

// ---- keys ---------------------------------------------------------------------------------------

// The other K-line charts of the same page that follow this chart's cross.
void CIoViewChart::CollectLinkedCharts(CIoViewChart* pChart, std::vector<CIoViewChart*>& aOut)
{
    // Leaves aOut as it is unless this chart is itself a K-line chart (type 1) with cross link on
    // and a window, so callers can loop over the result without testing the link.
    if (pChart->m_iChartType != 1 || !pChart->m_iCrossLink || !pChart->m_hWnd)
        return;
    CFrameWnd* pFrame = pChart->GetParentFrame();
    if (!pFrame)
        return;
    // A Windows callback cannot capture variables, so both pointers travel through the LPARAM.
    // EnumChildWindows returns only after the last callback, so the structure may live on the
    // stack.
    struct Ctx {
        CIoViewChart* pSelf;
        std::vector<CIoViewChart*>* pOut;
    } ctx{pChart, &aOut};
    ::EnumChildWindows(
        pFrame->GetSafeHwnd(),
        [](HWND h, LPARAM l) -> BOOL {
            auto* c = reinterpret_cast<Ctx*>(l);
            CWnd* pWnd = CWnd::FromHandlePermanent(h);
            // FromHandlePermanent gives null for a window without a lasting MFC object instead of
            // making a temporary one. The IsKindOf test, which also accepts derived charts, is
            // what makes the cast below valid.
            if (pWnd && pWnd != c->pSelf && pWnd->IsKindOf(RUNTIME_CLASS(CIoViewChart))) {
                auto* p = static_cast<CIoViewChart*>(pWnd);
                if (p->m_iChartType == 1 && p->m_iCrossLink && p->m_pRegionMain)
                    c->pOut->push_back(p);
            }
            // TRUE keeps the enumeration going.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&ctx));
}


bool CIoViewChart::HasEscapeState() const
{
    // The drawing tool is shared by all charts, so this can be true for a chart on which no tool
    // was picked.
    return (m_pRegionMain && m_pRegionMain->IsActiveCross()) || CChartRegion::GetSelfDrawValue() != ESDTNone;
}

// Puts away the drawing tool and the cross in one call, and returns false when neither was there
// to take back.
bool CIoViewChart::TakeBackEscapeState()
{
    bool bTaken = false;
    if (CChartRegion::GetSelfDrawValue() != ESDTNone) {
        CChartRegion::SetSelfDrawType(ESDTNone, nullptr);
        bTaken = true;
    }
    if (m_pRegionMain && m_pRegionMain->IsActiveCross()) {
        m_pRegionMain->TestKeyDown(VK_ESCAPE, 1, 0);  // every region of the chart
        bTaken = true;
    }
    if (bTaken && m_hWnd)
        Invalidate(FALSE);
    return bTaken;
}

// Handles the chart's own keys and offers the others to the main region. TRUE means the key was
// used.
BOOL CIoViewChart::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Keys that repeat too fast are dropped before anything moves. Linked charts are driven
    // directly through their OnKey methods, so they follow the accepted presses without passing
    // their own filter.
    if (m_pKeyRepeatFilter && m_pKeyRepeatFilter->IsTooSoon(int(nChar)))
        return FALSE;
    std::vector<CIoViewChart*> aLinked;
    // The high bit of GetKeyState tells that the key is down.
    const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    switch (nChar) {
    case VK_SPACE: OnKeySpace(); return TRUE;
    case VK_END: OnKeyEnd(); return TRUE;
    case VK_HOME: OnKeyHome(); return TRUE;
    case VK_LEFT:
    case VK_RIGHT: {
        const bool bLeft = nChar == VK_LEFT;
        CollectLinkedCharts(this, aLinked);
        // With the cross shown, Ctrl makes no difference and the arrows take the plain step. The
        // Ctrl variants with the repeat count are used only while no cross is active.
        if (!bCtrl || (m_pRegionMain && m_pRegionMain->IsActiveCross())) {
            // Read before this chart moves, as its own step may change the value. With the cross
            // on node 50, each linked chart is put on 50 as well and then takes the same step,
            // wherever its own cross was.
            const int iCross = m_pRegionMain ? m_pRegionMain->m_iNodeCross : -1;
            bLeft ? OnKeyLeft() : OnKeyRight();
            for (CIoViewChart* p : aLinked) {
                if (p->m_pRegionMain)
                    p->m_pRegionMain->m_iNodeCross = iCross;
                bLeft ? p->OnKeyLeft() : p->OnKeyRight();
            }
        } else {
            bLeft ? OnKeyLeftAndCtrl(long(nRepCnt)) : OnKeyRightAndCtrl(long(nRepCnt));
            for (CIoViewChart* p : aLinked)
                bLeft ? p->OnKeyLeftAndCtrl(long(nRepCnt)) : p->OnKeyRightAndCtrl(long(nRepCnt));
        }
        return TRUE;
    }
    case VK_UP:
    case VK_DOWN: ZoomWithLinkedCharts(nChar == VK_UP); return TRUE;
    default: break;
    }
    // Keys not handled above, Esc among them, end up here; without a main region they count as
    // unused.
    return m_pRegionMain ? (m_pRegionMain->TestKeyDown(nChar, nRepCnt, nFlags) ? TRUE : FALSE) : FALSE;
}

// Zooms in (fewer bars) or out round the cross bar, and the linked K-line charts round the same bar.
void CIoViewChart::ZoomWithLinkedCharts(bool bIn)
{
    // The cross bar is fetched before this chart zooms, and each linked chart receives it before
    // its own zoom. It is passed as a bar, not as a node index as with the arrow keys.
    CKLine KLine;
    GetCrossKLine(KLine);
    bIn ? OnKeyUp() : OnKeyDown();
    std::vector<CIoViewChart*> aLinked;
    CollectLinkedCharts(this, aLinked);
    for (CIoViewChart* p : aLinked) {
        p->SetCrossKLine(KLine);
        bIn ? p->OnKeyUp() : p->OnKeyDown();
    }
}

void CIoViewChart::OnKeySpace()
{
    if (!m_pRegionMain || !m_pRegionMain->IsActiveCross() || m_MerchParamArray.GetSize() == 0)
        return;
    // The first record is the main merchandise.
    T_MerchNodeUserData* pMain = m_MerchParamArray[0];
    if (!pMain || !pMain->m_pKLinesShow)
        return;
    CNodeData node;
    // The id of a bar node is its time, which becomes a point of the interval. Nothing is added
    // when the cross index has no node.
    if (pMain->m_pKLinesShow->GetAt(m_pRegionMain->m_iNodeCross, node))
        AddIntervalTimePoint(CGmtTime(node.m_iID));
}

// ---- drawn lines and their alarms --------------------------------------------------------------

void CIoViewChart::DelAllSelfDrawCurves()
{
    DelRegionSelfDrawCurves(m_pRegionMain);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        DelRegionSelfDrawCurves(m_SubRegions[i].m_pSubRegionMain);
}

void CIoViewChart::RefreshCrossData()
{
    // The region that holds the cross's point (the others hold its column only).
    auto refresh = [](CChartRegion* p) {
        // A region with a negative coordinate holds just the column, so it is passed over.
        if (!p || !p->IsActiveCross() || p->m_iNodeCross < 0 || p->m_ptCross.x < 0 || p->m_ptCross.y < 0)
            return false;
        // Setting the same point again makes the region read the node's current data.
        p->SetCrossPoint(p->m_ptCross);
        return true;
    };
    if (refresh(m_pRegionMain))
        return;
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (refresh(m_SubRegions[i].m_pSubRegionMain))
            return;
}

void CIoViewChart::OnCurvesChanged()
{
    if (!m_pRegionMain)
        OnRegionCurvesChanged(nullptr);
}

void CIoViewChart::OnDrawAlarmConditionNotify(int iEvent, const T_DrawAlarmCondition& Condition)
{
    // Only K-line charts that show alarm lines react, and only to a deleted condition.
    if (m_iChartType != 1 || !m_pRegionMain || !m_bShowDrawAlarm || iEvent != kDrawAlarmConditionDeleted)
        return;
    std::vector<CSelfDrawCurve*>& a = m_pRegionMain->m_aSelfDrawCurves;
    // a is the region's own vector, so the walk goes backwards: taking out entry 2 of 4 leaves 0
    // and 1, which are still to come, in place. All matching curves go, not just the first.
    for (int i = int(a.size()) - 1; i >= 0; --i) {
        if (!a[size_t(i)])
            a.erase(a.begin() + i);
        else if (AlarmCurveMatches(a[size_t(i)], Condition))
            m_pRegionMain->RemoveSelfDrawCurve(a[size_t(i)]);
    }
    if (m_hWnd && IsWindowVisible()) {
        m_pRegionMain->SetDrawFlag(0x60000000);
        Invalidate();
    }
}

void CIoViewChart::OnDrawAlarmCurveNotify(int iEvent, const _DrawAlarmCurve* pRecord)
{
    if (m_iChartType != 1 || !m_pRegionMain || !m_bShowDrawAlarm || !pRecord)
        return;
    int iIndex = -1;
    CSelfDrawCurve* pCurve = FindDrawAlarmCurve(*pRecord, &iIndex);
    // Shared by adding and changing, so both write the same fields. It leaves m_pMerch alone, and
    // clears the third point because an alarm record brings two.
    auto fill = [&](CSelfDrawNode& node) {
        node.m_eType = AlarmDrawType(pRecord->m_Condition);
        node.m_iTime1 = pRecord->m_aTime[0];
        node.m_iTime2 = pRecord->m_aTime[1];
        node.m_fPrice1 = pRecord->m_aPrice[0];
        node.m_fPrice2 = pRecord->m_aPrice[1];
        node.m_iAlarmNumber = pRecord->m_Condition.m_iNumber;
        node.m_iTime3 = 0;
        node.m_fPrice3 = 0;
        node.m_StrMerchCode = pRecord->m_Condition.m_StrCode;
        node.m_iMarketId = pRecord->m_Condition.m_iMarketId;
        node.m_iAlarmId = pRecord->m_iId;
    };
    switch (iEvent) {
    case kDrawAlarmCurveAdded:
        // A record whose curve is already on the chart is not added twice.
        if (!pCurve) {
            auto* pNode = new CSelfDrawNode;
            fill(*pNode);
            CAbsCenterManager* pCenter = GetCenterManager();
            CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
            // Must follow fill, which supplies the code and market searched for.
            pNode->m_pMerch = pMerchs ? pMerchs->FindMerch(pNode->m_StrMerchCode, pNode->m_iMarketId) : nullptr;
            // AlarmCurveMatches could not find a line without merchandise again, so none is made.
            // No curve holds the node yet, hence the delete here.
            if (!pNode->m_pMerch) {
                delete pNode;
                return;
            }
            auto* pNew = new CSelfDrawCurve(m_pRegionMain);
            pNew->SetNode(pNode);
            m_pRegionMain->AddSelfDrawCurve(pNew);
        }
        break;
    case kDrawAlarmCurveChanged:
        // Rewrites the node in place, so the curve object and pointers to it stay valid.
        if (pCurve && pCurve->GetNode())
            fill(*pCurve->GetNode());
        break;
    case kDrawAlarmCurveDeleted:
        if (pCurve)
            m_pRegionMain->RemoveSelfDrawCurve(pCurve);
        break;
    // An unknown event leaves before the redraw below.
    default: return;
    }
    if (m_hWnd && IsWindowVisible()) {
        m_pRegionMain->SetDrawFlag(0x60000000);
        Invalidate();
    }
}

// ---- title buttons -------------------------------------------------------------------------------

void CIoViewChart::UpdateTitleButtonCheck(int iKind, unsigned uValue)
{
    // The title-bar cycle buttons come with the tool buttons; the command a check names is
    // kept so they can follow it.
    (void)iKind, (void)uValue;
}
