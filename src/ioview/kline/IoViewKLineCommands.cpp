// The K-line view's message map and its commands: the region menu, the display and axis menus,
// the title bar's buttons, the interval statistics and the chart-update message.
#include "ioview/kline/IoViewKLine.h"
#include "dialog/formula/DlgChooseStockVar.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "ctrlpack/NewMenu.h"
#include "dialog/blocks/DlgNotePad.h"
#include "dialog/settings/DlgKLineInteval.h"
#include "dialog/settings/DlgKLineQuant.h"
#include "dialog/settings/DlgMenuUserCycleSet.h"
#include "dialog/settings/DlgSetValue.h"
#include "export/ExportHelpers.h"
#include "ioview/chart/ChartUpdateMsg.h"
#include "ioview/chart/IoViewChouMa.h"
#include "plotcore/SelfDraw.h"
#include "quotemodel/Language.h"
#include "quotemodel/MerchKLineNode.h"

#include <algorithm>
#include <cfloat>

// Turns window messages and menu commands of the K-line view into changes of the chart and its
// stored parameters, then asks for a redraw. Command ids arrive through the ranges below, and a
// handler subtracts the start of a range to get a type, style or cycle number. The first entry of
// m_MerchParamArray is the main series; statistics, axis and zoom commands read it, while a cycle
// change walks the whole array. The interval commands share m_aIntervalKLines, which has to be
// filled before RunIntervalDialog is called. Dialogs and pop-ups sit behind small helpers near the
// end, and settings shared between views go through CKLineBParamMgr.
BEGIN_MESSAGE_MAP(CIoViewKLine, CIoViewChart)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
_AFX_WM(WM_MOUSEMOVE, v_u_p, &CIoViewKLine::SyncCrossOnMouseMove)
_AFX_WM(WM_LBUTTONDOWN, v_u_p, &CIoViewKLine::OnStrategyLButtonDown)
ON_COMMAND_RANGE(32781, 32880, &CIoViewKLine::OnMenu)
ON_COMMAND_RANGE(46051, 46053, &CIoViewKLine::OnMenu)
ON_COMMAND_RANGE(46055, 46057, &CIoViewKLine::OnMenu)
ON_COMMAND_RANGE(33497, 33531, &CIoViewKLine::OnMenu)
ON_COMMAND_RANGE(46895, 46895, &CIoViewKLine::OnMenu)
ON_COMMAND_RANGE(CIoViewKLine::kCmdWeightFirst, CIoViewKLine::kCmdWeightLast, &CIoViewKLine::SetWeightTypeByCommand)
ON_COMMAND_RANGE(63095, 63101, &CIoViewKLine::OnKLineShowMenu)
ON_COMMAND_RANGE(46003, 46005, &CIoViewKLine::OnMenu)
// The indicator pop-ups of the region menu: their items are numbered by list position.
ON_COMMAND_RANGE(CIoViewKLine::kCmdSpecialSignalFirst, CIoViewKLine::kCmdSpecialSignalLast, &CIoViewKLine::OnSpecialSignalMenu)
ON_COMMAND_RANGE(CIoViewKLine::kCmdIndexMenuFirst, CIoViewKLine::kCmdIndexMenuLast, &CIoViewKLine::OnAllIndexMenu)
ON_COMMAND_RANGE(CIoViewKLine::kCmdSpecialFirst, CIoViewKLine::kCmdSpecialLast, &CIoViewKLine::OnSpecialIndexMenu)
ON_COMMAND_RANGE(CIoViewKLine::kCmdExpertTradeFirst, CIoViewKLine::kCmdExpertTradeLast, &CIoViewKLine::OnExpertTradeMenu)
ON_COMMAND_RANGE(CIoViewKLine::kCmdKorvaneFirst, CIoViewKLine::kCmdKorvaneLast, &CIoViewKLine::OnKorvaneIndexMenu)
ON_COMMAND(CIoViewKLine::kCmdIntervalStatistics, &CIoViewKLine::OnIntervalStatistics)
ON_COMMAND(CIoViewKLine::kCmdStrategyBarSwitch, &CIoViewKLine::OnStrategyBarSwitch)
ON_MESSAGE(WM_TITLE_BAR_COMMAND, &CIoViewKLine::OnTitleBarCommand)
ON_MESSAGE(WM_CHART_UPDATE, &CIoViewKLine::OnChartUpdateMessage)
ON_COMMAND_RANGE(63085, 63092, &CIoViewKLine::OnAxisMenu)
END_MESSAGE_MAP()

namespace {

CString Tr(LPCTSTR pszKey, LPCTSTR pszText)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszText);
}

// The main frame's cycle length in minutes for a cycle; 0 leaves it as it is.
int CycleMinutes(int iCycle)
{
    // The codes are not in order of length: 1 is a day (24 * 60 = 1440) and 2 is five minutes. A
    // week counts as 7 such days, a month as 30 and a year as 365. Codes 6 and 7, the user-defined
    // cycles, reach the default, so DoCycleCommand leaves the frame's value alone for them.
    switch (iCycle) {
    case 0: return 1;
    case 1: return 1440;
    case 2: return 5;
    case 3: return 15;
    case 4: return 30;
    case 5: return 60;
    case 8: return 10080;
    case 9: return 43200;
    case 11: return 525600;
    case 12: return 180;
    case 13: return 240;
    default: return 0;
    }
}

}  // namespace

// ---- window messages ----------------------------------------------------------------------------

int CIoViewKLine::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base runs first because it creates the window and the regions; kStateCreated is set
    // after it succeeds, so a failed creation leaves the flag unset.
    if (CIoViewChart::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The stored draw style was read as the base made the regions (CreateRegion).
    m_uiChartState |= kStateCreated;
    return 0;
}

// Writes back what must outlive the window, then frees what belongs to it. The base handler comes
// last, so the steps before it still work on a live window.
void CIoViewKLine::OnDestroy()
{
    if (m_pRegionViewParam)
        m_pRegionViewParam->ReleaseMemDC();
    CKLineBParamMgr& Mgr = CKLineBParamMgr::Instance();
    // A user-set Y axis is put back under its market and code before the modified check, so that
    // the save below can take in the change.
    if (m_KLineBParam.IsValid() && m_KLineBParam.IsUserYAxisSet())
        Mgr.ReplaceKLineBParam(m_KLineBParam.GetMarketId(), m_KLineBParam.GetMerchCode(), &m_KLineBParam);
    if (Mgr.IsModified())
        Mgr.SaveToXml();
    // Records still queued would leak with the window.
    FreeQueuedChartUpdateMessages(m_hWnd);
    CIoViewChart::OnDestroy();
}

// kTimerMerchChanged works as a one-shot: it is killed on its first tick, then the companion found
// for the current instrument is subscribed and its bars are requested. With no companion, or one
// already on the chart, the handler returns without reaching the base.
void CIoViewKLine::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerMerchChanged) {
        KillTimer(kTimerMerchChanged);
        CMerch* pExp = FindAccordExpMerch(m_pMerchXml);
        if (!pExp)
            return;
        // Compared by node pointer over the main series and the overlays, so the same companion is
        // not requested twice. Slots of the array may be null.
        for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
            if (m_MerchParamArray[i] && m_MerchParamArray[i]->m_pMerchNode == pExp)
                return;
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(pExp, EDSTKLine | EDSTGeneral));
        RequestOverlayKLine(pExp);
    }
    CIoViewChart::OnTimer(nIDEvent);
}

// Receives a heap record through wParam and takes ownership of it: it is passed by reference to
// the linked views and then deleted. A sender must therefore allocate it with new and must not
// touch it after posting; a null record is ignored.
LRESULT CIoViewKLine::OnChartUpdateMessage(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    auto* pMsg = reinterpret_cast<T_ChartUpdateMsg*>(wParam);
    if (pMsg) {
        DispatchKLineEventToChouMaViews(*pMsg);
        delete pMsg;
    }
    return 1;
}

// ---- save and redraw ----------------------------------------------------------------------------

void CIoViewKLine::SaveKLineParamAndRedraw()
{
    // The manager is handed a copy rather than the view's own m_KLineBParam. Every change made by
    // the axis menu ends here, except the right-hand space and the index snapshot.
    CKLineBParam Copy(m_KLineBParam);
    CKLineBParamMgr::Instance().UpdateKLineBParam(Copy);
    ReDrawAysnc();
}

// Marks the whole main region as stale before invalidating the window. Without the flag the paint
// would have no request to rebuild the region's drawing. It may be called before the window
// exists, in which case the flag alone is set.
void CIoViewKLine::RepaintMain()
{
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    if (m_hWnd)
        Invalidate(TRUE);
}

// ---- the region menu ----------------------------------------------------------------------------

void CIoViewKLine::OnMenu(UINT nId)
{
    // Every command of this handler, even one that does not touch the curve, is dropped while the
    // main region has no curve with a drawer.
    CChartCurve* pCurve = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
    if (!pCurve || !pCurve->GetDrawer())
        return;
    if (nId >= kCmdCycleFirst && nId <= kCmdCycleLast) {
        DoCycleCommand(nId);
        return;
    }
    // The 32 drawing tools map to types 0 to 31, for example 33500 to type 3. The ids 33529 and
    // 33530 belong to the same message range but are left to the switch below.
    if (nId >= 33497 && nId <= 33528) {
        CChartRegion::SetSelfDrawType(int(nId - 33497), this);
        return;
    }
    switch (nId) {
    case 32781: ExportChartDataHook(); break;
    case 32782: AddSubRegionWithIndex(); break;
    case 32783: DelCurrentSubRegion(); break;
    case 32784: DelSelectedIndex(); break;
    case 32786: EditIndexFormula(); break;
    case 32788:
        m_bShowPriceVolumeProfile = !m_bShowPriceVolumeProfile;
        ReDrawAysnc();
        break;
    case 32807:
    case 32808:
    case 32809:
    case 32810:
    case 32811:
        // Ids 32807 to 32811 become draw styles 0 to 4. For the last two, 3 and 4, the overlay
        // curves are brought into line as well.
        SetDrawStyle(int(nId - 32807));
        if (nId >= 32810)
            SyncOverlayCurveStyle();
        RepaintMain();
        break;
    case 32813: ShowIndexHelp(); break;
    case 32814: AdjustIndexParams(); break;
    case 32815: ClearSelectedRegionIndex(); break;
    case 32819: OverlayIndexByDialog(); break;
    case 32824: ClearStrategyCurves(); break;
    case 33529: DoLineStylePopup(); break;
    case 33530: DelAllSelfDrawCurves(); break;
    case 46003:
        // A zero result ends the command before the chooser opens.
        if (!SetAutoAddCmpExp(0, 1))
            break;
        AddOverlayByChooser();
        break;
    case 46005:
        SetAutoAddCmpExp(0, 0);
        RemoveAllCmpMerch();
        break;
    case 46051: {
        // The old copy goes first, so a missing or empty interval leaves the array empty and
        // RunIntervalDialog then returns without opening anything.
        m_aIntervalKLines.RemoveAll();
        T_MerchNodeUserData* pData = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
        if (!pData)
            break;
        int iBegin = -1, iEnd = -1;
        GetIntervalNodeRange(iBegin, iEnd);
        // The end is exclusive and cut to the list's size, which keeps the copy inside the loaded
        // bars.
        if (iBegin >= 0 && iBegin < iEnd && pData->m_aKLinesFull.GetSize() > 0)
            CopyIntervalKLines(iBegin, std::min(iEnd, int(pData->m_aKLinesFull.GetSize())));
        RunIntervalDialog();
        break;
    }
    case 46052:
        // Statistics need one of the two trading indicators on the chart and daily bars; otherwise
        // a toast tells the user which condition is missing.
        if (!CheckIndexExist(L"短线操盘") && !CheckIndexExist(L"中线操盘"))
            ShowChartToast(Tr(L"IoViewKLine_2811_0", L"请先切换为短线操盘或中线操盘指标!"), false);
        else if (m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0]->m_eTimeIntervalFull != ENTIDay)
            ShowChartToast(Tr(L"IoViewKLine_2812_0", L"目前仅支持日线统计!"), false);
        else
            RunQuantStatistics();
        break;
    case 46053: ShowHistoryRecall(); break;
    case 46055:
    case 46056:
    case 46057: SetAxisYType(int(nId - 46055)); break;
    case 46895: OpenInvestDiaryHook(); break;
    default: break;  // other ids of the ranges do nothing
    }
}

// The marked interval as bar indexes of the full list: [begin, end).
void CIoViewKLine::GetIntervalNodeRange(int& iBegin, int& iEnd)
{
    // Both values start at -1, which callers read as "no interval"; a mark whose time is -1 is not
    // set.
    iBegin = iEnd = -1;
    T_MerchNodeUserData* pData = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    if (!pData || m_TimeIntervalBegin.GetTime() == -1 || m_TimeIntervalEnd.GetTime() == -1)
        return;
    iBegin = FindKLineIndexByTime(pData->m_aKLinesFull, long(m_TimeIntervalBegin.GetTime()));
    const int iLast = FindKLineIndexByTime(pData->m_aKLinesFull, long(m_TimeIntervalEnd.GetTime()));
    // One is added to make the end exclusive: marks on bars 10 and 20 give 10 and 21, eleven bars.
    // If the last bar is not found the end stays -1, and the callers' test iBegin < iEnd fails.
    iEnd = iLast >= 0 ? iLast + 1 : -1;
}

// Switches every series on the chart to the cycle given by the id's offset from kCmdCycleFirst, so
// overlays keep the same bar length as the main series. Data is requested once, after the loop,
// and the linked views follow last.
void CIoViewKLine::DoCycleCommand(UINT nId)
{
    const int iCycle = int(nId - kCmdCycleFirst);
    int iCount = 1;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* pData = m_MerchParamArray[i];
        if (!pData)
            continue;
        // User-defined minutes (6) and days (7) need a count, asked for once, at the main series,
        // before any series has been switched. Cancelling therefore leaves the whole chart on its
        // old cycle.
        if ((iCycle == 6 || iCycle == 7) && i == 0) {
            iCount = iCycle == 7 ? pData->m_iTimeUserMultipleDays : pData->m_iTimeUserMultipleMinutes;
            if (AskUserCycle(iCycle, iCount) != IDOK)
                return;  // nothing changed yet
        }
        if (CycleMinutes(iCycle) > 0)
            s_iFrameCycleMinutes = CycleMinutes(iCycle);
        SetTimeInterval(pData, E_NodeTimeInterval(iCycle));
        SetCurveTitle(pData);
    }
    RequestViewData();
    OnCurvesChanged();
    RepaintMain();
    ApplyCycleToLinkedViews(nId, iCount);
}

void CIoViewKLine::DoLineStylePopup()
{
    CNewMenu Menu;
    Menu.CreatePopupMenu();
    Menu.AppendODMenu(Tr(L"UserBlockManager_903_1", L"实线"), MF_OWNERDRAW, kCmdSdSolid);
    Menu.AppendODMenu(Tr(L"UserBlockManager_903_2", L"虚线"), MF_OWNERDRAW, kCmdSdDash);
    Menu.AppendODMenu(Tr(L"UserBlockManager_903_3", L"正常"), MF_OWNERDRAW, kCmdSdThin);
    Menu.AppendODMenu(Tr(L"UserBlockManager_903_4", L"偏粗"), MF_OWNERDRAW, kCmdSdThicker);
    Menu.AppendODMenu(Tr(L"UserBlockManager_903_5", L"粗线"), MF_OWNERDRAW, kCmdSdThick);
    CPoint pt;
    ::GetCursorPos(&pt);
    // TPM_RETURNCMD makes the call return the chosen id instead of sending a command message, so
    // these ids need no entry in the message map. Dismissing the menu gives 0, which falls to the
    // default below.
    const UINT nCmd = TrackKLinePopup(&Menu, pt, TPM_RETURNCMD | TPM_VERTICAL);
    Menu.DestroyMenu();
    CSelfDrawCurve* pSelected = GetSelectedSelfDraw();
    CSelfDrawNode* pNode = pSelected ? pSelected->GetNode() : nullptr;
    switch (nCmd) {
    case kCmdSdSolid:
    case kCmdSdDash:
        // The static member holds the style for the whole class, and a selected drawing takes the
        // same value at once. The subtraction relies on the dash id following the solid id
        // directly.
        CSelfDrawNode::m_siLineStyle = int(nCmd - kCmdSdSolid);
        if (pNode)
            pNode->m_iLineStyle = CSelfDrawNode::m_siLineStyle;
        break;
    case kCmdSdThin:
    case kCmdSdThicker:
    case kCmdSdThick:
        // Thickness counts from 1, so the three consecutive ids give 1, 2 and 3.
        CSelfDrawNode::m_siLineThick = int(nCmd - kCmdSdThin) + 1;
        if (pNode)
            pNode->m_iLineThick = CSelfDrawNode::m_siLineThick;
        break;
    default: return;  // dismissed
    }
    ReDrawAysnc();
}

// ---- the display menu ---------------------------------------------------------------------------

void CIoViewKLine::OnKLineShowMenu(UINT nId)
{
    // The switches live in m_aShowRightInfo, where slot 0 stands for "all" and slots 1 to 5 for
    // single items. Toggling the tool bar returns early and skips the redraw at the end.
    switch (nId) {
    case 63095: ShowViewToolBar(!IsShowTopToolBar()); return;
    case 63096: m_aShowRightInfo[1] = !m_aShowRightInfo[1]; break;  // 行业板块
    case 63097: m_aShowRightInfo[2] = !m_aShowRightInfo[2]; break;  // 概念板块
    case 63098: m_aShowRightInfo[3] = !m_aShowRightInfo[3]; break;  // area block
    case 63099: m_aShowRightInfo[4] = !m_aShowRightInfo[4]; break;  // 最后K线涨幅
    case 63100: m_aShowRightInfo[5] = !m_aShowRightInfo[5]; break;  // K线涨停板
    case 63101: {
        // The new state comes from slot 0 alone, not from the single items: with slot 0 off and
        // slot 3 on, this turns everything on. Single toggles do not update slot 0.
        const int iAll = !m_aShowRightInfo[0];
        for (int& i : m_aShowRightInfo)
            i = iAll;
        break;
    }
    default: return;
    }
    ReDrawAysnc();
}

// ---- the axis menu ------------------------------------------------------------------------------

void CIoViewKLine::OnAxisMenu(UINT nId)
{
    CKLineBParam& P = m_KLineBParam;
    // The visible bars' extremes start the dialogs when the user set no value.
    float fHigh = 0, fLow = 0;
    if (T_MerchNodeUserData* pData = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr) {
        // FLT_MAX lets the first bar set the low; if no bar is visible it is still there after the
        // loop and is turned into 0, so the dialog does not start with a huge number.
        fLow = FLT_MAX;
        for (int i = 0; i < pData->m_iShowCountInFullList; ++i) {
            const CKLine& k = pData->m_aKLinesFull[pData->m_iShowPosInFullList + i];
            fHigh = std::max(fHigh, k.m_fPriceHigh);
            fLow = std::min(fLow, k.m_fPriceLow);
        }
        if (fLow == FLT_MAX)
            fLow = 0;
    }
    T_AxisValueAsk Ask;
    switch (nId) {
    case 63085:
        P.m_bUseMaxTop = 0;
        P.m_bUseMinLow = 0;
        SaveKLineParamAndRedraw();
        return;
    case 63086:
        Ask.StrCaption = Tr(L"IoViewKLine_15410_0", L"调整Y轴高点");
        Ask.StrPrompt = Tr(L"IoViewKLine_15411_0", L"请输入Y轴高点");
        Ask.StrRange = Tr(L"IoViewKLine_15412_0", L"(大于0的数)");
        // The stored low is passed as the lower limit for the new high; the low's own case below
        // does the reverse with the stored high as upper limit.
        Ask.fBound = P.m_fUserMinLow;
        Ask.bBoundIsMinimum = true;
        Ask.bChecked = P.m_bUseMaxTop != 0;
        Ask.fValue = P.m_bUseMaxTop ? P.m_fUserMaxTop : fHigh;
        if (AskAxisValue(Ask) != IDOK)
            return;
        // Unchecking the box clears the flag but keeps the stored value, so the number is not
        // lost. While the flag is off, the next dialog starts from the visible extreme instead.
        P.m_bUseMaxTop = Ask.bChecked ? 1 : 0;
        if (Ask.bChecked && Ask.fValue != P.m_fUserMaxTop)
            P.m_fUserMaxTop = Ask.fValue;
        SaveKLineParamAndRedraw();
        return;
    case 63087:
        Ask.StrCaption = Tr(L"IoViewKLine_15444_0", L"调整Y轴低点");
        Ask.StrPrompt = Tr(L"IoViewKLine_15445_0", L"请输入Y轴低点");
        Ask.StrRange = Tr(L"IoViewKLine_15446_0", L"(大于0的数)");
        Ask.fBound = P.m_fUserMaxTop;
        Ask.bBoundIsMinimum = false;
        Ask.bChecked = P.m_bUseMinLow != 0;
        Ask.fValue = P.m_bUseMinLow ? P.m_fUserMinLow : fLow;
        if (AskAxisValue(Ask) != IDOK)
            return;
        P.m_bUseMinLow = Ask.bChecked ? 1 : 0;
        if (Ask.bChecked && Ask.fValue != P.m_fUserMinLow)
            P.m_fUserMinLow = Ask.fValue;
        SaveKLineParamAndRedraw();
        return;
    case 63088:
        Ask.StrCaption = Tr(L"IoViewKLine_15485_0", L"调整坐标增量");
        Ask.StrPrompt = Tr(L"IoViewKLine_15486_0", L"请输入坐标增量值");
        Ask.StrRange = Tr(L"IoViewKLine_15446_0", L"(大于0的数)");
        Ask.fBound = 0;
        Ask.bChecked = P.m_bUseYClip != 0;
        Ask.fValue = P.m_fUserYClip;
        if (AskAxisValue(Ask) != IDOK)
            return;
        P.m_bUseYClip = 1;  // the check box does not turn the step off
        P.m_fUserYClip = Ask.fValue;
        SaveKLineParamAndRedraw();
        return;
    // Resetting means asking for 0, which SetRightSpace raises to the minimum space.
    case 63089: SetRightSpace(0); return;
    case 63090:
        P.m_bUseYClip = 0;
        P.m_fUserYClip = 0;
        SaveKLineParamAndRedraw();
        return;
    case 63091: {
        Ask.StrCaption = Tr(L"IoViewKLine_15482_0", L"调整右侧空隙");
        Ask.StrPrompt = Tr(L"IoViewKLine_15483_0", L"请输入右侧空隙值");
        Ask.StrRange.Format(Tr(L"IoViewKLine_15484_0", L"(默认%d根k线宽度)"), CKLineBParamMgr::GetMinKLineSpace());
        Ask.bShowCheck = false;
        Ask.fBound = 0;
        Ask.fValue = CKLineBParamMgr::Instance().GetKLineSpace();
        if (AskAxisValue(Ask) != IDOK)
            return;
        SetRightSpace(Ask.fValue);
        return;
    }
    case 63092:
        m_IndexSnapshoot.SetEnabled(!m_IndexSnapshoot.IsEnabled());
        // A snapshot is taken when the feature is turned on with an empty list; turning it off and
        // on again keeps the lists already there.
        if (m_IndexSnapshoot.IsEnabled() && m_IndexSnapshoot.GetLists().empty())
            m_IndexSnapshoot.SetItem(TakeIndexSnapshot());
        return;
    default: return;
    }
}

// Stores the empty space right of the newest bar, in bar widths, and changes the number of shown
// bars to match: less space shows more bars, more space fewer. Returns the result of the shift, or
// 0 when the value is unchanged.
int CIoViewKLine::SetRightSpace(float fBars)
{
    CKLineBParamMgr& Mgr = CKLineBParamMgr::Instance();
    const float fOld = Mgr.GetKLineSpace();
    const float fMin = float(CKLineBParamMgr::GetMinKLineSpace());
    // With a minimum of 5, an old value of 8 and a request of 0, the stored value becomes 5 while
    // the shift below is worked out from 8 bar widths.
    Mgr.SetKLineSpace(fMin > fBars ? fMin : fBars);
    UpdateAxisSize(0);
    const float fWidth = float(kKLineWidth);
    // The shift follows the requested value, also when the stored one was raised to the minimum.
    if (fOld > fBars)
        return ShiftShowCountByPixels(int((fOld - fBars) * fWidth), false);
    if (fBars > fOld)
        return ShiftShowCountByPixels(int((fBars - fOld) * fWidth), true);
    return 0;
}

// Converts a pixel distance into a number of bar slots, changes m_iShowNodeNum by it and applies
// the matching window of bars. Returns 0 when there is nothing to change or the layout is not
// ready.
int CIoViewKLine::ShiftShowCountByPixels(int iPixels, bool bFewer)
{
    T_MerchNodeUserData* pData = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    if (!pData || !m_pRegionMain || m_iShowNodeNum <= 0)
        return 0;
    const int K = int(pData->m_aKLinesFull.GetSize());
    const int iSpace = GetKLineSpace();
    // The shown count includes the empty slots on the right, so at this size all loaded bars
    // already fit and there is nothing to shift.
    if (m_iShowNodeNum >= K + iSpace)
        return 0;
    CRect rc = m_pRegionMain->GetRectCurves();
    rc.DeflateRect(2, 1, 1, 1);
    double fBar = double(rc.Width() - 2) / m_iShowNodeNum;
    // From three pixels up, a slot is cut to whole pixels: 7.9 becomes 7. Narrower slots keep
    // their fraction, since cutting 1.9 to 1 would distort the count badly.
    if (fBar >= 3)
        fBar = double(int(fBar));
    if (fBar <= 0)
        return 0;
    const int iOld = m_iShowNodeNum;
    // The added half makes the later cast to int round when the count grows: 36 pixels at 8 per
    // slot give 4.5 + 0.5 = 5 more slots.
    const double fDelta = iPixels / fBar + 0.5;
    int iNew = int(bFewer ? iOld - fDelta : iOld + fDelta);
    // Growth is limited twice, to 500 slots per call and to kShowNodeNumMax overall.
    iNew = std::min(iNew, iOld + 500);
    iNew = std::min(iNew, int(kShowNodeNumMax));
    if (iNew == iOld)
        return 0;
    m_iShowNodeNum = iNew + iSpace;
    const int n = std::max(1, m_iShowNodeNum - iSpace);
    if (K <= 0)
        return 1;
    const bool bNewest = IsNewestBarShown(pData);
    // By default the window ends at the newest bar: with 300 bars and room for 100 it starts at
    // 200. With fewer bars than room it starts at 0 and takes them all.
    int iFirst = n < K ? K - n : 0;
    int iCount = std::min(n, K);
    if (!bNewest && pData->m_iShowPosInFullList < K) {
        const int i = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(
            pData->m_aKLinesFull, pData->m_aKLinesFull[pData->m_iShowPosInFullList].m_TimeCurrent);
        // When the user has scrolled back, the first visible bar stays in place if more than n
        // bars follow from it. With 300 bars and n = 100, a start at 50 is kept and shows 50 to
        // 149, while a start at 220 has 80 left and falls back to 200.
        if (i >= 0 && K - i > n) {
            iFirst = i;
            iCount = n;
        }
    }
    return ApplyShowRange(pData, iFirst, iCount, bNewest, true) ? 1 : 0;
}

// ---- the title bar ------------------------------------------------------------------------------

LRESULT CIoViewKLine::OnTitleBarCommand(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    // Handles the title bar's button codes, some of which are negative. Without a main series no
    // button does anything.
    if (m_MerchParamArray.GetSize() <= 0 || !m_MerchParamArray[0])
        return 0;
    const int iCode = int(INT_PTR(wParam));
    CPoint pt;
    ::GetCursorPos(&pt);
    switch (iCode) {
    case 0: {
        m_pRegionCurrent = m_pRegionMain;
        CNewMenu Menu;
        if (!Menu.LoadMenu(kMenuKLineRegion))
            break;
        const CString StrCycle = Tr(L"IoViewKLine_4981_0", L"选择周期");
        for (int i = 0; i < int(Menu.GetSubMenu(0) ? Menu.GetSubMenu(0)->GetMenuItemCount() : 0); ++i) {
            CString StrText;
            Menu.GetSubMenu(0)->GetMenuString(UINT(i), StrText, MF_BYPOSITION);
            // The cycle submenu is found by its caption, so the menu's text must equal the
            // translated string exactly; if they differ, no pop-up appears.
            if (StrText == StrCycle) {
                CMenu* pCycle = Menu.GetSubMenu(0)->GetSubMenu(i);
                // Uses the same offset as DoCycleCommand, which is why the check mark lands on the
                // item for the current cycle.
                const UINT nCur = kCmdCycleFirst + UINT(m_MerchParamArray[0]->m_eTimeIntervalFull);
                pCycle->CheckMenuItem(nCur, MF_BYCOMMAND | MF_CHECKED);
                // Without TPM_RETURNCMD the choice comes back to this view as a command message
                // and is handled by OnMenu.
                TrackKLinePopup(pCycle, pt, TPM_VERTICAL);
                break;
            }
        }
        Menu.DestroyMenu();
        break;
    }
    case 1:
        // Button 1 first selects the main region and offers the special indicators, whereas -9
        // works on whatever region is current and lists all indicators.
        m_pRegionCurrent = m_pRegionMain;
        m_aMenuIndexNames.RemoveAll();
        TrackTitleIndexMenu(true, pt);
        break;
    case -9:
        if (m_pRegionCurrent) {
            m_aMenuIndexNames.RemoveAll();
            TrackTitleIndexMenu(false, pt);
        }
        break;
    case -5: AddSubRegionWithIndex(); break;
    case -6:
        if (m_pRegionCurrent)
            DelCurrentSubRegion();
        break;
    default: break;  // -7, -8 and the frame's -4 have no effect
    }
    return 0;
}

// ---- interval statistics and the strategy banner ------------------------------------------------

void CIoViewKLine::OnIntervalStatistics()
{
    // Starts from bars already held in m_aIntervalKLines and sets the interval marks from the
    // first and last of them. This is the reverse of command 46051, which copies the bars from the
    // marks.
    if (m_MerchParamArray.GetSize() <= 0 || !m_MerchParamArray[0] || !m_pMerchXml || m_aIntervalKLines.GetSize() <= 0)
        return;
    SetIntervalBeginTime(m_aIntervalKLines[0].m_TimeCurrent);
    SetIntervalEndTime(m_aIntervalKLines[m_aIntervalKLines.GetSize() - 1].m_TimeCurrent);
    ReDrawAysnc();
    RunIntervalDialog();
}

void CIoViewKLine::OnStrategyBarSwitch()
{
    m_StrategyBar.DoCommand(1, -1, CString());
}

// ---- the title bar's indicator pop-up, overlays, statistics and recall ---------------------------

int CIoViewKLine::TrackTitleIndexMenu(bool bSpecialFirst, CPoint ptScreen)
{
    CNewMenu Menu;
    if (!Menu.CreatePopupMenu())
        return 0;
    int iCount = bSpecialFirst ? BuildStelmarIndexMenu(&Menu) : 0;
    if (iCount <= 0)
        iCount = BuildAllIndexMenu(&Menu);
    if (iCount <= 0) {
        if (bSpecialFirst)
            ShowChartToast(Tr(L"IoViewKLine_5027_0", L"当前无可用指标,请在指标公式中设置!"), false);
    } else {
        TrackKLinePopup(&Menu, ptScreen, TPM_VERTICAL);
    }
    Menu.DestroyMenu();
    return std::max(iCount, 0);
}

void CIoViewKLine::AddOverlayByChooser()
{
    CArray<CMerch*, CMerch*> aMerchs;
    if (!ChooseOverlayMerchs(aMerchs) || aMerchs.GetSize() <= 0 || !aMerchs[0])
        return;
    // Bars are requested after the overlay has been accepted; a result of 0 ends the command with
    // the chart unchanged. Further entries of the chooser's list are not used.
    if (AddCmpMerch(aMerchs[0], 1, 0) == 0)
        return;
    RequestOverlayKLine(aMerchs[0]);
    ReDrawAysnc();
}

void CIoViewKLine::RunQuantStatistics()
{
    // Refills the shared interval copy from the marks. Unlike the interval dialog, the quant
    // dialog opens without marks too, because RunQuantDialogHook works on the visible bars and
    // does not use iBegin.
    m_aIntervalKLines.RemoveAll();
    T_MerchNodeUserData* pData = GetMainData();
    if (!pData)
        return;
    int iBegin = -1, iEnd = -1;
    GetIntervalNodeRange(iBegin, iEnd);
    if (iBegin >= 0 && iBegin < iEnd && pData->m_aKLinesFull.GetSize() > 0)
        CopyIntervalKLines(iBegin, std::min(iEnd, int(pData->m_aKLinesFull.GetSize())));
    RunQuantDialogHook(pData, iBegin);
}

void CIoViewKLine::ShowHistoryRecall()
{
    T_MerchNodeUserData* pData = GetMainData();
    // Recall needs a bar picked through the menu, shown by a non-zero id in m_MenuNode, and daily
    // bars, because the main frame is then asked for the trend at that bar's time.
    if (!pData || m_MenuNode.m_iID == 0 || pData->m_eTimeIntervalFull != ENTIDay)
        return;
    CKLine KLine;
    NodeData2KLine(m_MenuNode, KLine);
    ShowHistoryTrendHook(KLine);
}

bool CIoViewKLine::ChooseOverlayMerchs(CArray<CMerch*, CMerch*>& aMerchs)
{
    return ChooseStocksByDialog(aMerchs, 0, 0, m_hWnd ? static_cast<CWnd*>(this) : AfxGetMainWnd()) == 1;
}

void CIoViewKLine::ExportChartDataHook()
{
    // The series the menu named (a clicked overlay's or the main one), else the main one.
    CNodeSequence* pNodes = m_pExportNodes ? m_pExportNodes : GetExportChartNodes();
    // The named series serves one export. Clearing the pointer before use makes the next export
    // fall back to the main series and leaves no old pointer behind if that overlay is removed.
    m_pExportNodes = nullptr;
    auto* pData = pNodes ? static_cast<T_MerchNodeUserData*>(pNodes->GetUserData()) : nullptr;
    if (pData && pData->m_pMerchNode)
        ExportNodesToFile(pData, pNodes, m_iChartType);
}

void CIoViewKLine::RunQuantDialogHook(T_MerchNodeUserData* pData, int iBegin)
{
    (void)iBegin;
    if (!pData || !m_pMerchXml)
        return;
    // The back-test runs over the bars on screen.
    const int iAll = int(pData->m_aKLinesFull.GetSize());
    // The start is clamped first so that iAll - iStart cannot be negative, which std::clamp
    // requires of its upper limit. With 300 bars, a start of 280 and a count of 50, the count
    // becomes 20.
    const int iStart = std::clamp(pData->m_iShowPosInFullList, 0, iAll);
    const int iCount = std::clamp(pData->m_iShowCountInFullList, 0, iAll - iStart);
    const int iUserCycle = pData->m_eTimeIntervalFull == ENTIMinuteUser ? pData->m_iTimeUserMultipleMinutes
                                                                         : pData->m_iTimeUserMultipleDays;
    CDlgKLineQuant Dlg(m_hWnd ? static_cast<CWnd*>(this) : AfxGetMainWnd());
    // The last argument points into the list's own buffer at the first visible bar; with no
    // visible bars it is null and goes with a count of 0.
    Dlg.SetQuantData(this, m_pMerchXml, int(pData->m_eTimeIntervalFull), iUserCycle, iStart, iCount,
                     iCount > 0 ? pData->m_aKLinesFull.GetData() + iStart : nullptr);
    Dlg.DoModal();
}

void CIoViewKLine::ShowHistoryTrendHook(const CKLine& KLine)
{
    // The cast gives null if the main window is not a CMainFrame, and the request is then dropped.
    if (auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
        pMain->ShowHistoryTrend(this, KLine.m_TimeCurrent);
}

void CIoViewKLine::OpenInvestDiaryHook()
{
    ShowDialyDialog(1, nullptr, this);
}

// ---- dialogs and pop-ups --------------------------------------------------------------------------

int CIoViewKLine::AskAxisValue(T_AxisValueAsk& Ask)
{
    CDlgSetValue Dlg(this, Ask.bShowCheck);
    Dlg.m_StrCaption = Ask.StrCaption;
    Dlg.m_StrPrompt = Ask.StrPrompt;
    Dlg.m_StrRange = Ask.StrRange;
    Dlg.m_fBound = Ask.fBound;
    Dlg.m_iBoundMode = Ask.bBoundIsMinimum ? CDlgSetValue::EBMMinimum : CDlgSetValue::EBMMaximum;
    Dlg.m_fValue = Ask.fValue;
    Dlg.m_bChecked = Ask.bChecked;
    const int iResult = int(Dlg.DoModal());
    if (iResult == IDOK) {
        Ask.fValue = Dlg.m_fValue;
        Ask.bChecked = Dlg.m_bChecked;
    }
    return iResult;
}

void CIoViewKLine::RunIntervalDialog()
{
    T_MerchNodeUserData* pData = GetMainData();
    // Relies on the caller having filled m_aIntervalKLines; an empty array means no dialog.
    if (!pData || !m_pMerchXml || m_aIntervalKLines.GetSize() <= 0)
        return;
    // The minute multiple applies to the user-defined minute cycle; any other cycle passes the day
    // multiple.
    const int iUserCycle = pData->m_eTimeIntervalFull == ENTIMinuteUser ? pData->m_iTimeUserMultipleMinutes
                                                                         : pData->m_iTimeUserMultipleDays;
    CDlgKLineInteval Dlg(m_hWnd ? static_cast<CWnd*>(this) : AfxGetMainWnd());
    Dlg.SetIntervalData(this, m_pMerchXml, int(pData->m_eTimeIntervalFull), iUserCycle,
                        float(m_pMerchXml->m_MerchInfo.m_fCircShares), m_fIntervalPreClose, m_aIntervalKLines.GetData(),
                        int(m_aIntervalKLines.GetSize()));
    Dlg.DoModal();
}

// iCount is both the starting value and the answer, and stays as it was unless the user confirms.
// iKind is the cycle code, 6 for minutes or 7 for days.
int CIoViewKLine::AskUserCycle(int iKind, int& iCount)
{
    CDlgMenuUserCycleSet Dlg(m_hWnd ? static_cast<CWnd*>(this) : AfxGetMainWnd());
    Dlg.SetIoView(this);
    Dlg.SetCycle(iKind, iCount);
    const int iResult = int(Dlg.DoModal());
    if (iResult == IDOK)
        iCount = Dlg.GetCount();
    return iResult;
}

UINT CIoViewKLine::TrackKLinePopup(CMenu* pPopup, CPoint ptScreen, UINT nFlags)
{
    if (!pPopup || !m_hWnd)
        return 0;
    // The meaning of the result depends on nFlags: with TPM_RETURNCMD it is the chosen id or 0,
    // otherwise it just tells whether the call succeeded. This view owns the menu, so unreturned
    // choices come to its message map.
    return UINT(pPopup->TrackPopupMenu(nFlags | TPM_LEFTALIGN, ptScreen.x, ptScreen.y, this));
}
