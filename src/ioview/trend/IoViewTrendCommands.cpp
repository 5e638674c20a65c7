// The intraday view's window side: its message map, creation, sizing, timers, mouse
// tracking, keys, the commands of its menus and the limit prices.
#include "ioview/trend/IoViewTrend.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "commonlib/EtcConfig.h"
#include "commonlib/SysInfo.h"
#include "ctrlpack/NewMenu.h"
#include "dialog/statistics/DlgTrendInterval.h"
#include "ctrlpack/SkinManager.h"
#include "indicalc/FormulaLib.h"
#include "ioview/base/IoViewManager.h"
#include "plotcore/ChartRegion.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"
#include "toolbar/OpenCfmPage.h"

#include <algorithm>

// Most menu ranges end in the single handler OnMenuCommand, which tells the commands apart by id.
// A new menu id therefore needs both a range here and a branch there. The hover and leave messages
// arrive only after OnMouseMove has asked for them.
BEGIN_MESSAGE_MAP(CIoViewTrend, CIoViewChart)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_COMMAND_RANGE(32781, 32880, &CIoViewTrend::OnMenuCommand)
ON_COMMAND_RANGE(33497, 33531, &CIoViewTrend::OnMenuCommand)
ON_COMMAND_RANGE(35151, 35161, &CIoViewTrend::OnMenuCommand)
ON_COMMAND_RANGE(46003, 46005, &CIoViewTrend::OnMenuCommand)
ON_COMMAND_RANGE(46006, 46008, &CIoViewTrend::OnMenuCommand)
ON_COMMAND_RANGE(34020, 34200, &CIoViewTrend::OnMenuCommand)
ON_COMMAND_RANGE(34201, 34401, &CIoViewTrend::OnMenuCommand)
ON_COMMAND_RANGE(46051, 46051, &CIoViewTrend::OnMenuCommand)
ON_COMMAND_RANGE(46058, 46058, &CIoViewTrend::OnMenuCommand)
ON_COMMAND_RANGE(46076, 46076, &CIoViewTrend::OnMenuCommand)
ON_COMMAND_RANGE(46802, 46802, &CIoViewTrend::OnMenuCommand)
ON_COMMAND(CIoViewTrend::kCmdShowIntervalStatistics, &CIoViewTrend::OnShowIntervalStatistics)
ON_MESSAGE(CIoViewTrend::kMsgTrendVolColorChanged, &CIoViewTrend::OnVolColorChanged)
ON_COMMAND_RANGE(49900, 50900, &CIoViewTrend::OnSubIndexMenu)
ON_UPDATE_COMMAND_UI_RANGE(49900, 50900, &CIoViewTrend::OnUpdateSubIndexMenu)
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSEHOVER, &CIoViewTrend::OnMouseHover)
ON_MESSAGE(WM_MOUSELEAVE, &CIoViewTrend::OnMouseLeave)
END_MESSAGE_MAP()

// ---- window -----------------------------------------------------------------------------------------

int CIoViewTrend::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base creates its part first; returning -1 makes Windows abandon the creation, so nothing
    // below may run after a failure.
    if (CIoViewChart::OnCreate(lpCreateStruct) == -1)
        return -1;
    CString StrValue;
    // The same view string and key are written by WriteTrendOption. A missing entry keeps the
    // present value, and text that is not a number reads as 0, which is off.
    if (CEtcXmlConfig::Instance()->ReadEtcConfig(CIoViewManager::GetIoViewString(this), L"ShowRiseFallMax", nullptr,
                                                 StrValue))
        m_bShowRiseFallMax = _wtoi(StrValue) != 0;
    // A cell of a multi-chart panel has no economic tip and no button row.
    if (m_bEmbedded)
        return 0;
    // The economic-calendar tip exists only where the document knows the calendar's server.
    if (auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument()); pDoc && pDoc->HasCalendarTipIp())
        m_dlgEconomicTip.Create(CDlgEconomicTip::IDD, this);
    CreateTrendBtns();
    return 0;
}

void CIoViewTrend::OnDestroy()
{
    // The lamp timers are stopped while the window handle is still valid.
    KillTimer(kTimerLamp1);
    KillTimer(kTimerLamp2);
    KillTimer(kTimerLamp3);
    if (m_pRegionViewParam)
        m_pRegionViewParam->ReleaseMemDC();
    CIoViewChart::OnDestroy();
    m_pCellFloatLastTitle = nullptr;
    // The curves of the auxiliary series go with the regions.
    m_pRatioCurve = nullptr;
    m_pLeadCurve = nullptr;
}

void CIoViewTrend::OnSize(UINT nType, int cx, int cy)
{
    CIoViewChart::OnSize(nType, cx, cy);
    // The base takes the new size first; the buttons are placed afterwards.
    LayoutTrendBtns(FALSE);
    // The economic-calendar marks follow the new width of the time axis.
    if (!m_strEconomicData.empty())
        m_bEconomicRelayout = true;
}

void CIoViewTrend::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int i = HitTestTrendBtn(point);
    // The tab only takes its pressed state here; its command waits for the release. The base
    // handler gets the click in either case.
    if (i >= 0)
        m_aTrendBtn[size_t(i)].m_Btn.LButtonDown(TRUE);
    CIoViewChart::OnLButtonDown(nFlags, point);
}

void CIoViewTrend::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The "more" button is tested before the tabs, so a point on both opens the menu. Without main
    // data the handler ends here and the base does not see the release.
    if (m_btnMore.GetCreate() && m_btnMore.PtInButton(point)) {
        T_MerchNodeUserData* pMain = GetMainData();
        if (!pMain)
            return;
        ShowMoreBtnsMenu(pMain);
    } else if (const int i = HitTestTrendBtn(point); i >= 0) {
        // A release on a tab sends its command (3000 + kind) to the view.
        T_TrendBtn& Btn = m_aTrendBtn[size_t(i)];
        // The button id less kTrendBtnFirstId is the kind. A click on the tab of a kind that is
        // already active sends nothing, so the sub-chart is not switched again.
        if (!IsActiveSubKind(int(Btn.m_nID) - kTrendBtnFirstId))
            Btn.m_Btn.LButtonUp(TRUE);
    }
    CIoViewChart::OnLButtonUp(nFlags, point);
}

// Lists the tabs that found no room in the row. pMain must not be null; the caller has checked it.
void CIoViewTrend::ShowMoreBtnsMenu(T_MerchNodeUserData* pMain)
{
    CNewMenu Menu;
    if (!Menu.CreatePopupMenu())
        return;
    // The colour is set through a static member and not on this Menu object, so it is not confined
    // to this popup.
    if (CSkinManager::GetSkinType() == 1)
        CNewMenu::SetMenuItemSelColor(RGB(0xE5, 0xE5, 0xE5));
    int iItems = 0;
    for (int iBtn : m_aMoreBtns) {
        // m_aMoreBtns holds indexes into m_aTrendBtn; one that no longer fits the array is passed
        // over.
        if (iBtn < 0 || iBtn >= int(m_aTrendBtn.size()))
            continue;
        const T_TrendBtn& Btn = m_aTrendBtn[size_t(iBtn)];
        // The converted caption is both what is shown and what is compared with the index names,
        // so a tick depends on the two texts being identical.
        const CString StrCaption = LgConvertTS(Btn.m_Btn.GetCaption());
        bool bShown = false;
        for (int k = 0; k < pMain->GetIndexParamNum() && !bShown; ++k)
            if (T_IndexParam* p = pMain->GetIndexParam(k))
                bShown = StrCaption == p->strIndexName;
        // The item carries the id of its tab, so choosing it leads to the same command as a click
        // on the tab.
        Menu.AppendODMenu(StrCaption, MF_STRING | (bShown ? MF_CHECKED : 0u), Btn.m_nID);
        ++iItems;
    }
    // The menu opens upwards, so its height is estimated before it exists: 5 items with a system
    // menu height of 20 give 5 * 20 + 15 = 115 pixels above the button.
    const int iHeight = int(iItems * GetSystemMetrics(SM_CYMENU) + iItems * 3.0);
    CPoint pt(m_btnMore.GetRect().right, m_btnMore.GetRect().top - iHeight);
    ClientToScreen(&pt);
    TrackChartMenuEx(&Menu, pt, TPM_VERTICAL | TPM_RIGHTALIGN, this);
}

void CIoViewTrend::OnTimer(UINT_PTR nIDEvent)
{
    CMerch* pMerch = m_pMerchXml;
    // A hidden view skips the work, the base handler included, but its timers keep running and
    // take effect again once it is visible.
    if (!m_hWnd || !IsWindowVisible() || !pMerch)
        return;
    switch (nIDEvent) {
    case kTimerLamp1:
    case kTimerLamp2:
    case kTimerLamp3:
        if (m_bShowBreathLamp)
            DrawBreathLamp(int(nIDEvent));
        else
            KillTimer(nIDEvent);
        break;
    case kTimerSubChartPush:
        // Outside trading hours the first test fails, so nothing is requested and the timer lives
        // on for the next session. It is stopped only when a request made during trading is turned
        // down.
        if (IsNowInTradeTimes(pMerch, 1) && !RequestAuxPush())
            KillTimer(nIDEvent);
        break;
    default:
        // The minute refresh, the deferred sub-chart and the information mines.
        OnTrendCoreTimer(nIDEvent);
        break;
    }
    CIoViewChart::OnTimer(nIDEvent);
}

void CIoViewTrend::OnMouseMove(UINT nFlags, CPoint point)
{
    // Windows reports hover and leave once per request. m_bMouseTrack keeps the request from being
    // repeated on every move, and OnMouseLeave clears it so that the next entry asks again.
    if (!m_bMouseTrack) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_HOVER | TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        tme.dwHoverTime = 1;
        m_bMouseTrack = _TrackMouseEvent(&tme);
    }
    if (!m_pMerchXml)
        return;
    // The tip window is not created for an embedded cell, so the hit test is left out there.
    if (GetMerchKind(m_pMerchXml) == ERTMony && !m_bEmbedded)
        ShowEconomicTipAt(point);
    const int iHover = HitTestTrendBtn(point);
    // The buttons are touched only when the hovered tab changes, not on each move. The old index
    // is checked against the size because the tabs may have been rebuilt in the meantime.
    if (iHover != m_iHoverTrendBtn) {
        if (m_iHoverTrendBtn >= 0 && m_iHoverTrendBtn < int(m_aTrendBtn.size()))
            m_aTrendBtn[size_t(m_iHoverTrendBtn)].m_Btn.MouseLeave(TRUE);
        m_iHoverTrendBtn = -1;
        if (iHover != -1) {
            m_iHoverTrendBtn = iHover;
            m_aTrendBtn[size_t(iHover)].m_Btn.MouseHover(TRUE);
        }
    }
    CIoViewChart::OnMouseMove(nFlags, point);
}

void CIoViewTrend::ShowEconomicTipAt(CPoint point)
{
    if (!HasEconomicTipWindow())
        return;
    bool bOnMark = false;
    for (const T_EconomicMark& Mark : m_vecEconomicMarks) {
        if (!Mark.m_rect.PtInRect(point))
            continue;
        bOnMark = true;
        // A tip that is already up stays as it is, so moving within a mark does not rebuild it
        // each time.
        if (m_dlgEconomicTip.IsWindowVisible())
            break;
        CPoint p(Mark.m_rect.right, Mark.m_rect.bottom);
        // The tip is placed in screen coordinates, from the lower right corner of the mark.
        ClientToScreen(&p);
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        // The lower 45 pixels of the window are not counted as room for the tip.
        rcWindow.bottom -= 45;
        auto it = m_dlgEconomicTip.m_mapEventGroups.find(Mark.m_strTime);
        // A mark without events still counts as hit, so a tip is neither shown nor hidden for it.
        if (it == m_dlgEconomicTip.m_mapEventGroups.end())
            break;
        const T_EconomicEventGroup& Group = it->second;
        int n = int(Group.m_vecEvents.size());
        // Two single and one double event make 2 * 120 + 125 = 365 pixels.
        int iHeight = 120 * Group.m_nSingleCount + 125 * Group.m_nDoubleCount;
        // If the group is too high, the number of events is cut by the larger row height, so
        // whichever kinds are shown fit: 510 pixels of room give 4 events and a height of 500.
        if (rcWindow.Height() < iHeight) {
            n = rcWindow.Height() / 125;
            iHeight = n * 125;
        }
        // With less than its own width left at the right edge, the tip is moved to the left by
        // that width.
        if (rcWindow.right - p.x < 335)
            p.x -= 335;
        m_dlgEconomicTip.MoveWindow(p.x, p.y, 335, iHeight);
        m_dlgEconomicTip.ShowEvents(n, Group.m_vecEvents);
        m_dlgEconomicTip.ShowWindow(SW_SHOW);
        break;
    }
    if (!bOnMark) {
        m_dlgEconomicTip.ClearEvents();
        m_dlgEconomicTip.ShowWindow(SW_HIDE);
    }
}

LRESULT CIoViewTrend::OnMouseHover(WPARAM wParam, LPARAM lParam)
{
    (void)wParam, (void)lParam;
    m_bMouseHover = TRUE;
    return 0;
}

LRESULT CIoViewTrend::OnMouseLeave(WPARAM wParam, LPARAM lParam)
{
    (void)wParam, (void)lParam;
    if (HasEconomicTipWindow())
        m_dlgEconomicTip.ShowWindow(SW_HIDE);
    m_bMouseHover = FALSE;
    // Without this reset the next OnMouseMove would not ask for tracking again, and no further
    // leave message would come.
    m_bMouseTrack = FALSE;
    if (m_iHoverTrendBtn >= 0 && m_iHoverTrendBtn < int(m_aTrendBtn.size()))
        m_aTrendBtn[size_t(m_iHoverTrendBtn)].m_Btn.MouseLeave(TRUE);
    // Forgetting the tab lets the next move highlight it again even if the mouse returns to the
    // same one.
    m_iHoverTrendBtn = -1;
    CIoViewChart::OnMouseLeave();
    return 0;
}

LRESULT CIoViewTrend::OnVolColorChanged(WPARAM wParam, LPARAM lParam)
{
    (void)wParam, (void)lParam;
    // The volume colours enter through the bar update, so it is run again on the present data;
    // without a merchandise there is nothing to redo.
    if (CMerch* pMerch = m_pMerchXml) {
        OnVDataMerchKLineUpdate(pMerch, 0);
        RequestAuxData();
    }
    return 0;
}

// ---- keys ----------------------------------------------------------------------------------------------

BOOL CIoViewTrend::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_SYSCHAR) {
        // Alt with a digit picks the number of days, with 0 standing for 10. The time-period view
        // is left first, because its axis takes precedence over a multi-day one.
        if (pMsg->wParam >= '0' && pMsg->wParam <= '9') {
            SetTimePeriod(false);
            SetTrendMultiDay(pMsg->wParam == '0' ? 10 : int(pMsg->wParam - '0'), 0, 1);
            return TRUE;
        }
        if (pMsg->wParam == '-' && !m_bHistoryTrend) {
            SetTimePeriod(!m_bTimePeriod);
            return TRUE;
        }
    }
    if (pMsg->message == WM_KEYDOWN) {
        float fHigh = 0, fLow = 0;
        // The two prices are not used here; the call only tests whether limits exist. If they do
        // not, the key goes on to the normal handling.
        if (pMsg->wParam == VK_OEM_1 && CalcRiseFallMaxPrice(fHigh, fLow)) {
            if (m_hWnd)
                PostMessage(WM_COMMAND, kCmdRiseFallAxis);
            return TRUE;
        }
        if (pMsg->wParam == VK_UP && IsCtrlPressed()) {
            // At the largest day count the key is still consumed, so the base never sees Ctrl+Up;
            // Ctrl+Down behaves the same at one day.
            if (m_iTrendDayCount < int(kMaxTrendDays)) {
                SetTimePeriod(false);
                SetTrendMultiDay(m_iTrendDayCount + 1, 0, 1);
            }
            return TRUE;
        }
        if (pMsg->wParam == VK_DOWN && IsCtrlPressed()) {
            if (m_iTrendDayCount > 1) {
                SetTimePeriod(false);
                SetTrendMultiDay(m_iTrendDayCount - 1, 0, 1);
            }
            return TRUE;
        }
        if (pMsg->wParam == VK_F8) {
            if (m_hWnd)
                PostMessage(WM_COMMAND, kCmdFlashChart);
            return TRUE;
        }
    }
    // A past day is a still picture: the chart's own keys do not apply to it.
    if (m_bHistoryTrend)
        return CControlBase::PreTranslateMessage(pMsg);
    return CIoViewChart::PreTranslateMessage(pMsg);
}

// ---- commands ----------------------------------------------------------------------------------------------

void CIoViewTrend::RedrawTrendMain()
{
    if (!m_pRegionMain)
        return;
    // Only the main region is marked for redrawing. Without a window the mark is set and nothing
    // is invalidated.
    m_pRegionMain->SetDrawFlag(0x70000000);
    if (m_hWnd)
        Invalidate();
}

// Any non-zero value is stored as 1, under the view's own configuration string, which OnCreate
// reads from.
void CIoViewTrend::WriteTrendOption(const wchar_t* pszKey, BOOL bValue)
{
    CString StrValue;
    StrValue.Format(L"%d", bValue ? 1 : 0);
    CEtcXmlConfig::Instance()->WriteEtcConfig(CIoViewManager::GetIoViewString(this), pszKey, StrValue);
}

void CIoViewTrend::OnMenuCommand(UINT nId)
{
    // Single ids are settled in the switch and return at once; the consecutive ranges after it see
    // only what is left.
    switch (nId) {
    case 32781:
        ExportChartData();
        return;
    case 32783:
        DeleteMenuSubRegion();
        return;
    case 32784:
        DeleteMenuCurve();
        return;
    case 32786:
        EditIndexFormula();
        return;
    case 32813:
        ShowIndexHelp();
        return;
    case 32814:
        AdjustIndexParams();
        return;
    case 33530:
        DelAllSelfDrawCurves();
        return;
    case 35151:
        SetTimePeriod(!m_bTimePeriod);
        return;
    case 46003: {
        // The automatic comparison is switched off before one is chosen by hand; if that is
        // refused, the command ends.
        if (!SetAutoAddCmpExp(0, 1))
            return;
        if (CMerch* pCmp = ChooseCmpMerch(); pCmp && AddCmpMerch(pCmp, 1, 0)) {
            RequestCmpMerchData(pCmp);
            ReDrawAysnc();
        }
        return;
    }
    case 46004:
        SetAutoAddCmpExp(IsAutoAddCmpExp() ? 0 : 1, 0);
        return;
    case 46005:
        SetAutoAddCmpExp(0, 0);
        RemoveAllCmpMerch();
        return;
    case 46006:
        m_bShowRiseFallMax = !m_bShowRiseFallMax;
        WriteTrendOption(L"ShowRiseFallMax", m_bShowRiseFallMax);
        RedrawTrendMain();
        return;
    case 46802:
        m_bShowAvgNewPrice = !m_bShowAvgNewPrice;
        WriteTrendOption(L"ShowAvgPrice", m_bShowAvgNewPrice);
        RedrawTrendMain();
        return;
    case 46007:
        // Unlike ShowRiseFallMax and ShowAvgPrice above, this switch is not written to the
        // configuration.
        m_bRiseFallAxis = !m_bRiseFallAxis;
        RedrawTrendMain();
        return;
    case 46008:
        SetEnableRightY(m_iEnableRightY ? 0 : 1);
        RedrawTrendMain();
        return;
    case 46051: {
        // Emptied first, so that every early exit leaves no bars of an earlier interval behind;
        // the interval functions do nothing on an empty list.
        m_aIntervalKLines.RemoveAll();
        T_MerchNodeUserData* pData = GetMainData();
        if (m_iTrendDayCount != 1 || !pData)
            return;
        const int iStart = pData->m_iShowPosInFullList;
        // The shown range is cut to the bars that exist: start 240 with count 241 in a list of 400
        // ends at 400.
        const int iEnd = std::min<int>(iStart + pData->m_iShowCountInFullList, int(pData->m_aKLinesFull.GetSize()));
        if (iStart >= 0 && iStart < iEnd) {
            for (int i = iStart; i < iEnd; ++i)
                m_aIntervalKLines.Add(pData->m_aKLinesFull[i]);
            // The reference price is the close of the bar before the first shown one. If the range
            // starts at bar 0 there is none before it, and that bar's own close is used.
            m_fIntervalPrePrice = pData->m_aKLinesFull[iStart > 0 ? iStart - 1 : 0].m_fPriceClose;
        }
        RunIntervalDialog();
        return;
    }
    case 46058:
        if (m_pMerchXml)
            OpenFlashChart(m_pMerchXml);
        return;
    case 46076:
        SetShowVolBuySellColor(!IsShowVolBuySellColor());
        return;
    default:
        break;
    }
    // 35152 to 35161 stand for 1 to 10 days; 35151 itself was handled in the switch as the
    // time-period toggle.
    if (nId >= 35152 && nId <= 35161) {
        SetTimePeriod(false);
        SetTrendMultiDay(int(nId - 35151), 1, 1);
    } else if (nId >= 34020 && nId <= 34199) {
        // The id is an offset into the list of menu names, and the bound is checked because the
        // range is wider than the list may be. The next branch does the same for the second list.
        const int i = int(nId - 34020);
        if (i < m_aStrIndexMenu.GetSize() && GetCurTrendKind() == 2)
            ToggleSubIndex(m_aStrIndexMenu[i]);
    } else if (nId >= 34201 && nId <= 34400) {
        const int i = int(nId - 34201);
        if (i < m_aMenuIndexNames.GetSize() && GetCurTrendKind() == 2)
            ToggleSubIndex(m_aMenuIndexNames[i]);
    } else if (nId >= 33497 && nId <= 33529) {
        CChartRegion::SetSelfDrawType(int(nId - 33497), this);
    }
    // 32782 ... 32880 otherwise, 33531, 34200 and 34401: routed here, nothing to do.
}

void CIoViewTrend::OnSubIndexMenu(UINT nId)
{
    // The command range 49900 to 50900 maps to keys 0 to 1000.
    m_StrSubIndexName = m_mapSubIndexMenu[int(nId) - 49900];
    ToggleSubIndex(m_StrSubIndexName);
}

void CIoViewTrend::OnShowIntervalStatistics()
{
    if (!GetMainData() || !m_pMerchXml || m_aIntervalKLines.GetSize() == 0)
        return;
    // The interval runs from the time of the first collected bar to that of the last, so it
    // depends on command 46051 having filled the list.
    SetIntervalBeginTime(m_aIntervalKLines[0].m_TimeCurrent);
    SetIntervalEndTime(m_aIntervalKLines[m_aIntervalKLines.GetSize() - 1].m_TimeCurrent);
    // The redraw is requested before the dialog opens, since DoModal returns only when it is
    // closed.
    ReDrawAysnc();
    RunIntervalDialog();
}

CMerch* CIoViewTrend::ChooseCmpMerch()
{
    // The merchandise dialog of the frame is not open to the views yet: nothing is chosen.
    TRACE(L"trend: choosing a comparison merchandise: not available\n");
    return nullptr;
}

void CIoViewTrend::OpenFlashChart(CMerch* pMerch)
{
    if (!pMerch || !CMainFrame::GetGlobal())
        return;
    // The report type only decides which of the two page names is opened.
    OpenCfmPage(CReportScheme::IsHKMerch(pMerch->GetReportType()) ? L"港股闪电图" : L"闪电图", CString(), 0, 0, 0);
}

void CIoViewTrend::RunIntervalDialog()
{
    if (!m_pMerchXml || m_aIntervalKLines.GetSize() <= 0)
        return;
    CDlgTrendInterval Dlg;
    // The bars are passed as a pointer and a count into m_aIntervalKLines, so the list has to be
    // complete before this call.
    Dlg.SetIntervalData(this, m_pMerchXml, m_fIntervalPrePrice, m_aIntervalKLines.GetData(),
                        int(m_aIntervalKLines.GetSize()));
    Dlg.DoModal();
}

// ---- limit prices --------------------------------------------------------------------------------------------

bool CIoViewTrend::CalcRiseFallMaxPrice(float& fHigh, float& fLow)
{
    // Both results are set to 0 before the first test, so a caller that gets false never reads
    // stale limits.
    fHigh = fLow = 0;
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch || !pMerch->m_pRealtimePrice || pMerch->m_MerchInfo.m_StrMerchCnName.IsEmpty())
        return false;
    const E_ReportType eType = pMerch->GetReportType();
    // Only these two report types have a limit worked out here; the others return false.
    if (eType != ERTStockCn && eType != ERTExp)
        return false;
    const CString& StrName = pMerch->m_MerchInfo.m_StrMerchCnName;
    // A new listing has no limit on its first day.
    if (StrName.Left(1) == L"N")
        return false;
    // A name containing ST narrows the limit from 10 to 5 percent: a previous close of 10 gives
    // 10.5 and 9.5 instead of 11 and 9. The results are not rounded to a price step.
    const float fRate = StrName.Find(L"ST") >= 0 ? 0.05f : 0.1f;
    const float p = pMerch->m_pRealtimePrice->m_fPricePrevClose;
    fHigh = p + p * fRate;
    fLow = p - p * fRate;
    return true;
}
