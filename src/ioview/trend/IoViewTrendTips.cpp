// The intraday view's region callbacks: keys that walk the cross-hair and change the days,
// node tips, information-mine tips, the cross-hair's data window, the context menu 416 and the
// interval statistics of a selected range.
#include "ioview/trend/IoViewTrend.h"

#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/PlexarView.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/XTipWnd.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "ioview/trend/TickViewText.h"
#include "quotemodel/Merch.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <set>

using tickview::Tr;

namespace {

// The flags of the intraday curves: 0x100 the trend's own lines (price, average, volume).
constexpr uint32_t kCurveTrendLine = 0x100;
// GetNodeTipText tests this flag after kCurveTrendLine, so a curve that carries both gets the tip
// of a trend line.
constexpr uint32_t kCurveIndexLine = ECFIndexBase;

}  // namespace

// Null both when there is no main data and when the data has no merchandise yet, so callers check
// the result before they use it.
CMerch* CIoViewTrend::TrendMainMerch() const
{
    T_MerchNodeUserData* p = GetMainData();
    return p ? p->m_pMerchNode : nullptr;
}

// ---- keys ---------------------------------------------------------------------------------------

void CIoViewTrend::PlaceTrendCross(int iIndex, bool bMoveFloat)
{
    // The cross is switched on in the main region and all sub-regions together. The main region's
    // state stands for all of them, so the loop runs only when that one is off.
    if (!m_pRegionMain->IsActiveCross()) {
        m_pRegionMain->ActiveCross(true);
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
            if (m_SubRegions[i].m_pSubRegionMain)
                m_SubRegions[i].m_pSubRegionMain->ActiveCross(true);
    }
    // The index is kept even if NodeToClientX finds no place for it. In that case the cross
    // points, the sub-regions and the data window's position stay as they were, and fPrice goes on
    // as 0.
    m_pRegionMain->m_iNodeCross = iIndex;
    int x = 0;
    const bool bAtX = m_pRegionMain->NodeToClientX(iIndex, x);
    float fPrice = 0;
    if (bAtX) {
        // A key gives no height, so the cross goes to the middle of the curve area. The price
        // passed to OnCrossData is read back from that same height through the dependent curve.
        m_pRegionMain->m_ptCross = CPoint(x, m_pRegionMain->GetRectCurves().CenterPoint().y);
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
            if (CChartRegion* p = m_SubRegions[i].m_pSubRegionMain) {
                p->m_iNodeCross = iIndex;
                // The horizontal line belongs to the main region here; the sub-regions follow in x
                // and index only and get -1 as y.
                p->m_ptCross = CPoint(x, -1);
            }
        if (CChartCurve* pCurve = m_pRegionMain->GetDependentCurve())
            pCurve->RegionYToPriceY(m_pRegionMain->ClientYToRegion(m_pRegionMain->m_ptCross.y), fPrice);
    }
    // The data window shows the minute under the cross as it does for the mouse's cross, before
    // it steps aside from the cross.
    T_MerchNodeUserData* pData = GetMainData();
    CNodeData node;
    if (pData && pData->m_pKLinesShow && pData->m_pKLinesShow->GetAt(iIndex, node))
        OnCrossData(m_pRegionMain, iIndex, node, fPrice, true, true);
    // Left and right let the data window move away from the cross. Home and End pass false and
    // leave it where it is.
    if (bAtX && bMoveFloat)
        AdjustFloatCtrlPos(x);
    ReDrawAllRegions();
}

namespace {

// Missing data and a missing shown sequence both count as 0 nodes, so the key handlers need only
// one test for "nothing to walk on".
int ShownNodeCount(T_MerchNodeUserData* p)
{
    return p && p->m_pKLinesShow ? p->m_pKLinesShow->GetSize() : 0;
}

}  // namespace

void CIoViewTrend::OnKeyHome()
{
    // PlaceTrendCross uses m_pRegionMain without a check of its own, so each key handler that
    // calls it must test the region first.
    if (!m_pRegionMain || !m_pRegionMain->GetDependentCurve() || ShownNodeCount(GetMainData()) <= 0)
        return;
    PlaceTrendCross(0, false);
}

void CIoViewTrend::OnKeyEnd()
{
    const int n = ShownNodeCount(GetMainData());
    if (!m_pRegionMain || !m_pRegionMain->GetDependentCurve() || n <= 0)
        return;
    PlaceTrendCross(n - 1, false);
}

void CIoViewTrend::OnKeyLeft()
{
    const int n = ShownNodeCount(GetMainData());
    if (!m_pRegionMain || !m_pRegionMain->GetDependentCurve() || n <= 0)
        return;
    const int i = m_pRegionMain->IsActiveCross() ? m_pRegionMain->m_iNodeCross : 0;
    // Walks in a ring. With 240 nodes, 5 goes to 4 and 0 goes to 239. An inactive cross counts as
    // 0 and so also starts at the last node, and an index left over from a longer list, such as
    // 300, comes back to 239.
    PlaceTrendCross(i <= 0 || i > n - 1 ? n - 1 : i - 1, true);
}

void CIoViewTrend::OnKeyRight()
{
    const int n = ShownNodeCount(GetMainData());
    if (!m_pRegionMain || !m_pRegionMain->GetDependentCurve() || n <= 0)
        return;
    int i = 0;
    // The ring in the other direction: with 240 nodes, 238 goes to 239 and 239 goes to 0. An
    // inactive cross or a negative index starts at the first node.
    if (m_pRegionMain->IsActiveCross())
        i = m_pRegionMain->m_iNodeCross >= n - 1 || m_pRegionMain->m_iNodeCross < 0 ? 0 : m_pRegionMain->m_iNodeCross + 1;
    PlaceTrendCross(i, true);
}

void CIoViewTrend::OnKeyUp()
{
    // Up takes a day away and Down adds one. The count is held between 1 and kMaxTrendDays, and at
    // either end the call is still made with the unchanged count.
    SetTrendMultiDay(std::max(1, m_iTrendDayCount - 1), 1, 1);
}

void CIoViewTrend::OnKeyDown()
{
    SetTrendMultiDay(std::min(int(kMaxTrendDays), m_iTrendDayCount + 1), 1, 1);
}

// ---- interval statistics ------------------------------------------------------------------------

bool CIoViewTrend::TakeIntervalKLines(int iFirst, int iLast)
{
    T_MerchNodeUserData* p = GetMainData();
    if (!p)
        return false;
    const CArray<CKLine, const CKLine&>& a = p->m_aKLinesFull;
    // A range in the full list is cut down to the part on screen. With a show position of 240 and
    // a count of 240 the limits are 240 and 479, so 100 to 300 becomes 240 to 300. A count of 0
    // means no cut.
    if (p->m_iShowCountInFullList > 0) {
        iFirst = std::max(iFirst, p->m_iShowPosInFullList);
        iLast = std::min(iLast, p->m_iShowPosInFullList + p->m_iShowCountInFullList - 1);
    }
    if (iFirst < 0 || iFirst >= a.GetSize())
        return false;
    // An end outside the list is read as "up to the last bar", whereas a first index outside it
    // makes the call fail.
    if (iLast < 0 || iLast >= a.GetSize())
        iLast = int(a.GetSize()) - 1;
    // Statistics need at least two bars. This also catches a range that the cut above has turned
    // round, for example first 240 and last 100.
    if (iLast - iFirst + 1 < 2)
        return false;
    // The bars are appended, so callers empty m_aIntervalKLines before the call. Every failing
    // return lies above this loop and leaves the array untouched.
    for (int i = iFirst; i <= iLast; ++i)
        m_aIntervalKLines.Add(a[i]);
    // The reference price is the close of the bar before the range. The very first bar has none
    // before it, so its own close is used.
    m_fIntervalPrePrice = a[iFirst > 0 ? iFirst - 1 : 0].m_fPriceClose;
    return true;
}

void CIoViewTrend::OnKeySpace()
{
    // The base class handles the key first, and the interval times are looked at only afterwards.
    // Until both are set there is nothing to evaluate and no dialog.
    CIoViewChart::OnKeySpace();
    T_MerchNodeUserData* p = GetMainData();
    if (!p || m_TimeIntervalBegin.GetTime() <= 0 || m_TimeIntervalEnd.GetTime() <= 0)
        return;
    const int iFirst = FindKLineIndexByTime(p->m_aKLinesFull, long(m_TimeIntervalBegin.GetTime()));
    const int iLast = FindKLineIndexByTime(p->m_aKLinesFull, long(m_TimeIntervalEnd.GetTime()));
    // Both times must be found in the full list and lie on different bars in rising order.
    // Otherwise the selection is dropped and redrawn, so that the next key press starts afresh.
    if (iFirst < 0 || iLast < 0 || iFirst >= iLast) {
        ClearIntervalTime();
        ReDrawAysnc();
        return;
    }
    // Bars of an earlier selection must go first, because TakeIntervalKLines only appends.
    m_aIntervalKLines.RemoveAll();
    if (!TakeIntervalKLines(iFirst, iLast)) {
        m_aIntervalKLines.RemoveAll();
        ClearIntervalTime();
        ReDrawAysnc();
        return;
    }
    ReDrawAysnc();
    RunIntervalDialog();
}

void CIoViewTrend::OnRectIntervalStatistics(int iFirst, int iLast)
{
    // Emptied before any check, so a refused selection does not leave the bars of the one before.
    // Unlike OnKeySpace, this path takes indexes instead of times, works for a single day only and
    // opens no dialog.
    m_aIntervalKLines.RemoveAll();
    if (m_MerchParamArray.GetSize() < 1 || m_iTrendDayCount != 1 || !GetMainData() || iFirst >= iLast)
        return;
    if (!TakeIntervalKLines(iFirst, iLast)) {
        m_aIntervalKLines.RemoveAll();
        return;
    }
    ReDrawAysnc();
}

// ---- region callbacks -----------------------------------------------------------------------------

bool CIoViewTrend::GetViewRegionRect(LPRECT pRect)
{
    if (!pRect || !m_hWnd)
        return false;
    GetClientRect(pRect);
    if (m_bShowTopToolBar)
        pRect->top += m_iTopMerchBarHeight + kTopToolBarHeight;
    // Chart type 7 keeps the full height at the bottom even if the index tool bar is switched on.
    if (m_bShowIndexToolBar && m_iChartType != 7)
        pRect->bottom -= kIndexToolBarHeight;
    // In a very low window the bars can take more than the whole height. The bottom is then held
    // at the top, so the caller gets a height of 0 and false instead of a turned-over rectangle.
    pRect->bottom = std::max(pRect->bottom, pRect->top);
    return !::IsRectEmpty(pRect);
}

void CIoViewTrend::OnRegionMenu2(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int x, int y)
{
    DoRegionMenu2(pRegion, pCurve, x, y);
}

void CIoViewTrend::OnRegionIndexMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y)
{
    DoRegionIndexMenu(pRegion, pCurve, x, y);
}

void CIoViewTrend::OnRegionIndexBtn(CChartRegion* pRegion, int iButton, int iCommand)
{
    (void)iCommand;
    // The button acts on m_pCurveCurrent, which OnRegionMenu sets; the command number passed in is
    // not used.
    OnRegionButtonCommand(pRegion, m_pCurveCurrent, iButton);
}

void CIoViewTrend::OnDropCurve(CChartRegion* pSrc, CChartCurve* pCurve, CChartRegion* pDest)
{
    (void)pSrc;
    // A drop without a target region deletes the curve. In both cases the curve change is
    // announced before the data update runs for the main merchandise.
    if (pDest)
        DoDropCurve(pCurve, pDest);
    else
        DelCurve(pCurve);
    OnCurvesChanged();
    OnVDataMerchKLineUpdate(TrendMainMerch(), 0);
}

void* CIoViewTrend::GetRegionParentIoView()
{
    // The result is an untyped pointer to the bridge, not to the view, so a receiver must cast it
    // to the bridge's type. Each assignment converts this to the field's own type while the class
    // is still known. The bridge is a member, so the pointer must not outlive the view.
    m_TrendBridge.pView = this;
    m_TrendBridge.pFace = this;
    m_TrendBridge.pRegionData = this;
    return &m_TrendBridge;
}

CString CIoViewTrend::OnTime2String(int64_t iTime)
{
    CGmtTime Time(iTime);
    return Time2String(Time, ENTIMinute, 0, 1);
}

CString CIoViewTrend::OnFloat2String(float fValue, bool bZeroAsHyphen, bool bAddPercent)
{
    return DoFloat2String(fValue, bZeroAsHyphen ? 1 : 0, bAddPercent ? 1 : 0);
}

void CIoViewTrend::OnSliderId(int iId, int iSteps)
{
    long lTime = iId;
    OffsetNodeTime(&lTime, iSteps);
}

// ---- tips -------------------------------------------------------------------------------------------

CString CIoViewTrend::GetNodeTipText(CChartCurve* pCurve, CNodeSequence* pNodes, const CNodeData& Node,
                                     CString& StrTitle)
{
    // The title is set even when the text stays empty; OnPickNode decides by the text alone
    // whether a tip appears.
    StrTitle = pNodes ? pNodes->GetName() : CString();
    if (!pCurve)
        return CString();
    T_MerchNodeUserData* pData = GetMainData();
    CMerch* pMerch = TrendMainMerch();
    CGmtTime Time(Node.m_iID);
    const CString StrTime = Time2String(Time, pData ? pData->m_eTimeIntervalFull : ENTIMinute, 1, 1);
    CString Str;
    if (pCurve->GetFlag() & kCurveTrendLine) {
        const CString StrCurveTitle = pCurve->GetTitle();
        // The lines are told apart by their titles in the current language. The comparison is
        // exact, leading space included, so the strings here must stay equal to those given to the
        // curves.
        const bool bAvg = StrCurveTitle == Tr(L"IoViewTrend_89_0", L"均线");
        const bool bKnown = bAvg || StrCurveTitle == Tr(L"IoViewTrend_88_0", L" 分时走势") ||
                            StrCurveTitle == Tr(L"IoViewTrend_90_0", L"成交量");
        // Curves with one of the three known titles keep the node sequence's name as tip title;
        // another trend line shows its own title.
        if (!bKnown)
            StrTitle = StrCurveTitle;
        const CString StrValue = Float2String(bAvg ? Node.m_fClose : Node.m_fVolume, 0, true, true, false);
        if (bAvg)
            Str.Format(Tr(L"IoViewTrend_2136_0", L"时: %s \n收: %s\n"), StrTime.GetString(),
                       Float2String(Node.m_fClose, pMerch ? pMerch->m_MerchInfo.m_iSaveDec : 2, true, true, false)
                           .GetString());
        else
            Str.Format(Tr(L"IoViewTrend_2130_0", L"时: %s \n量: %s\n"), StrTime.GetString(), StrValue.GetString());
    } else if (pCurve->GetFlag() & kCurveIndexLine) {
        // An index value is labelled with the name of its node sequence and rounded to the
        // merchandise's decimals, or to 2 without a merchandise.
        Str.Format(Tr(L"IoViewTrend_2156_0", L"时: %s\n%s: %s\n"), StrTime.GetString(),
                   pNodes ? pNodes->GetName().GetString() : L"",
                   Float2String(Node.m_fClose, pMerch ? pMerch->m_MerchInfo.m_iSaveDec : 2, true, true, false)
                       .GetString());
    }
    // A curve with neither flag leaves the text empty, and so gets no tip.
    return Str;
}

void CIoViewTrend::OnPickNode(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode,
                              int x, int y, int iFlag)
{
    (void)x, (void)y, (void)iFlag;
    // A null node means that no node is picked any more, so the tip still on screen is taken away.
    if (!pNode) {
        if (m_pTipWnd)
            m_pTipWnd->Hide();
        return;
    }
    CString StrTitle;
    const CString Str = GetNodeTipText(pCurve, pNodes, *pNode, StrTitle);
    if (pRegion && !Str.IsEmpty())
        pRegion->ShowTip(m_ptLastMouseMove, Str, StrTitle);
}

bool CIoViewTrend::GetTips(CPoint pt, CString& StrText, CString& StrTitle)
{
    StrText.Empty();
    if (m_bHistoryTrend) {
        // A past day is shown in a window of its own: tips only while that window is active.
        CWnd* pOwner = m_hWnd ? GetTopLevelParent() : nullptr;
        if (!pOwner || ::GetActiveWindow() != pOwner->m_hWnd)
            return false;
    }
    if (m_mapLandMineRect.empty())
        return false;
    // Several mine rectangles can overlap under the point. The set brings their keys into text
    // order, which fixes the order of the lines below.
    std::set<CString> aKeys;
    for (const auto& kv : m_mapLandMineRect)
        if (kv.second.PtInRect(pt))
            aKeys.insert(kv.first);
    for (const CString& StrKey : aKeys) {
        auto it = m_mapLandMine.find(StrKey);
        if (it == m_mapLandMine.end() || it->second.empty())
            continue;
        if (StrTitle.IsEmpty())
            StrTitle = Tr(L"IoViewTrend_10750_0", L"实时信息地雷(双击查看)");
        // Each title is put in front of the earlier ones, so the text runs backwards. Titles A and
        // B under the first key and C under the second give C, B, A from top to bottom.
        for (const T_LandMineTitle& Mine : it->second)
            StrText.Insert(0, Mine.m_StrTitle + L"\r\n");
    }
    return !StrTitle.IsEmpty();
}

void CIoViewTrend::OnChartDBClick(CPoint pt, int iNodeIndex)
{
    T_MerchNodeUserData* pData = GetMainData();
    // In a past day's window a double click does nothing at all: it neither opens a mine nor
    // reaches the host view.
    if (!pData || !pData->m_pMerchNode || m_bHistoryTrend || !m_pRegionMain)
        return;
    if (iNodeIndex < 0 || iNodeIndex >= ShownNodeCount(pData))
        return;
    for (const auto& kv : m_mapLandMineRect) {
        if (!kv.second.PtInRect(pt))
            continue;
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        // The key itself holds the time as year-month-day hour:minute:second. All six numbers must
        // be read and the key must still have mines; otherwise the next rectangle under the point
        // gets its turn.
        if (swscanf(kv.first.GetString(), L"%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6 ||
            m_mapLandMine.find(kv.first) == m_mapLandMine.end())
            continue;
        ShowMineNotePad(GmtTimeFromMarketTime(y, mo, d, h, mi, s));
        return;
    }
    // Reached only when no usable mine lies under the point, so one double click never does both
    // things.
    ForwardChartDoubleClick(pt, iNodeIndex);
}

void CIoViewTrend::ShowMineNotePad(const CGmtTime& Time)
{
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->ShowNotePad(0, &Time, this);
}

void CIoViewTrend::ForwardChartDoubleClick(CPoint pt, int iNodeIndex)
{
    (void)pt, (void)iNodeIndex;
    // The nearest CPlexarView up the parent chain takes the double click. Without one it is
    // dropped silently.
    for (CWnd* p = GetParent(); p; p = p->GetParent())
        if (auto* pHost = DYNAMIC_DOWNCAST(CPlexarView, p)) {
            pHost->OnChartDoubleClick(this);
            return;
        }
}

// ---- the cross-hair's data window --------------------------------------------------------------------

void CIoViewTrend::OnCrossData(CChartRegion* pRegion, int iPos, CNodeData& node, float fPrice, bool bValid, bool bShow)
{
    (void)bValid;
    CGridCtrl* pGrid = GetFloatGrid();
    // Hiding comes before the data checks, so the window can go away even when the main data or
    // the merchandise is already gone. The clip area kept free for it is released at the same
    // time.
    if (!bShow) {
        if (pGrid && pGrid->GetSafeHwnd())
            pGrid->ShowWindow(SW_HIDE);
        if (m_pRegionViewParam)
            m_pRegionViewParam->EnableClipDiff(false, CRect());
        return;
    }
    T_MerchNodeUserData* pData = GetMainData();
    CMerch* pMerch = TrendMainMerch();
    // Only the main region fills the data window; a cross reported from a sub-region leaves its
    // contents alone.
    if (!pData || !pMerch || pRegion != m_pRegionMain)
        return;
    CKLine KLine;
    NodeData2KLine(node, KLine);
    CString StrDate, StrTime;
    // Date and time come from the node passed in, so a minute without data still shows its time
    // beside the empty values.
    Time2DateTimeStrings(CGmtTime(node.m_iID), ENTIMinute, StrDate, StrTime, false);
    // A node flagged 1 is a minute without data: its values are not shown.
    CNodeData Shown;
    // The node is read again by its position, since the shown sequence holds the flag that decides
    // here. A position outside the sequence is treated like a minute without data.
    const bool bNode = pData->m_pKLinesShow && iPos >= 0 && pData->m_pKLinesShow->GetAt(iPos, Shown);
    if (!bNode || (Shown.m_dwFlag & 1))
        KLine = CKLine();
    SetFloatData(pGrid, KLine, GetTrendReferPrice(), fPrice, StrDate, StrTime, pMerch->m_MerchInfo.m_iSaveDec);
}

void CIoViewTrend::OnCrossNoData(const CString& StrText, bool bShow)
{
    CGridCtrl* pGrid = GetFloatGrid();
    if (!pGrid)
        return;
    // Must be read before the window is shown below, because the clip area depends on whether it
    // was already visible.
    const bool bWasVisible = pGrid->GetSafeHwnd() && pGrid->IsWindowVisible();
    if (pGrid->GetRowCount() > 0)
        pGrid->SetItemText(0, 1, StrText + L" ");
    // Row 0 carries the message; the value cells of the other rows are blanked so that no figures
    // of the last minute stay beside it.
    for (int r = 1; r < pGrid->GetRowCount(); ++r)
        pGrid->SetItemText(r, 1, L" ");
    if (!bShow) {
        if (pGrid->GetSafeHwnd())
            pGrid->ShowWindow(SW_HIDE);
        if (m_pRegionViewParam)
            m_pRegionViewParam->EnableClipDiff(false, CRect());
        return;
    }
    // The cells can be filled without a window, but from here on a window handle is needed.
    if (!pGrid->GetSafeHwnd())
        return;
    if (bWasVisible) {
        CRect rc;
        pGrid->GetClientRect(&rc);
        // The client rectangle starts at 0,0 and is moved by the float offset. A grid of 120 by
        // 200 with offset 10,30 keeps 10,30 to 130,230 clear.
        rc.OffsetRect(m_ptFloatOffset);
        if (m_pRegionViewParam)
            m_pRegionViewParam->EnableClipDiff(true, &rc);
    }
    pGrid->ShowWindow(SW_SHOW);
    pGrid->Refresh();
}

// ---- context menu ---------------------------------------------------------------------------------------

CNewMenu* CIoViewTrend::BuildTrendMenu(CNewMenu& Menu)
{
    // The popup returned is a part of Menu, so it is usable only until Menu is destroyed. Null
    // means no merchandise or no menu resource.
    CMerch* pMerch = TrendMainMerch();
    if (!pMerch || !Menu.LoadMenu(kMenuTrend))
        return nullptr;
    CNewMenu* pPopup = Menu.GetSubMenu(0);
    if (!pPopup)
        return nullptr;
    auto check = [&](UINT nId, bool b) { pPopup->CheckMenuItem(nId, MF_BYCOMMAND | (b ? MF_CHECKED : MF_UNCHECKED)); };
    auto remove = [&](UINT nId) { pPopup->DeleteMenu(nId, MF_BYCOMMAND); };
    const int iDays = std::clamp(m_iTrendDayCount, 1, int(kMaxTrendDays));
    // The day entries follow 35151 in order: 1 day is 35152 and 5 days are 35156. The clamp keeps
    // the number inside the block of day entries.
    check(35151 + UINT(iDays), true);
    // With the half-session display on, a single day is marked at 35151 instead of 35152, so this
    // must come after the general day check.
    if (iDays == 1 && m_bTimePeriod)
        check(35152, false);
    check(35151, m_bTimePeriod);
    check(46076, IsShowVolBuySellColor() != FALSE);
    check(46004, IsAutoAddCmpExp() != 0);
    float fHigh = 0, fLow = 0;
    // Both entries depend on rise and fall limits. If none can be calculated they are removed
    // rather than shown unchecked.
    if (CalcRiseFallMaxPrice(fHigh, fLow)) {
        check(46006, m_bShowRiseFallMax != FALSE);
        check(46007, m_bRiseFallAxis != FALSE);
    } else {
        remove(46006);
        remove(46007);
    }
    check(46008, m_iEnableRightY != 0);
    if (pMerch->m_pRealtimePrice)
        check(46802, m_bShowAvgNewPrice);
    else
        remove(46802);
    if (iDays > 1 || IsStock(pMerch)) {
        remove(46051);
    }
    if (IsStock(pMerch))
        remove(46076);
    if (CUserBlockManager* pBlocks = CUserBlockManager::Instance()) {
        CString StrBlock = pBlocks->GetUserOptionsBlockName();
        if (StrBlock.IsEmpty())
            StrBlock = CUserBlockManager::GetDefaultUserOptionsBlockName();
        // For a merchandise already in the user's own block, entry 35146 is replaced by 35147 with
        // the text for removal, so the menu offers just one of the two.
        if (pBlocks->BeMerchInBlock(pMerch, StrBlock))
            pPopup->ModifyMenu(35146, MF_BYCOMMAND | MF_STRING, 35147, Tr(L"IoViewBase_2006_0", L"删除自选股"));
    }
    // The submenu is found by its text. If the translated string and the menu resource differ,
    // nothing is inserted.
    if (CNewMenu* pInsert = pPopup->GetSubMenu(Tr(L"IoViewTrend_1633_0", L"插入内容")))
        CIoViewBase::AppendIoViewsMenu(pInsert, IsLockedSplit());
    // The half-session display needs a day of two sessions or more (four open and close times).
    if (pMerch->m_Market.m_MarketInfo.m_OpenCloseTimes.GetSize() * 2 < 4)
        remove(35151);
    CFrameWnd* pFrame = m_hWnd ? GetParentFrame() : nullptr;
    // The type test makes the static_cast below valid. In any other kind of frame the menu keeps
    // all these entries.
    if (pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CMPIChildFrame))) {
        auto* pChild = static_cast<CMPIChildFrame*>(pFrame);
        if (pChild->IsLockedSplit())
            pChild->RemoveMenuItemsByName(pPopup, std::vector<CString>());
        if (!CCfmManager::Instance().IsActiveCfmUserOnly())
            CMPIChildFrame::RemoveCopyPasteMenuItems(pPopup);
    }
    return pPopup;
}

void CIoViewTrend::OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode,
                                int x, int y)
{
    (void)pNodes;
    if (m_bHistoryTrend)
        return;
    m_aMenuIndexNames.RemoveAll();
    HideAllTips();
    if (!IsRegionSplitDone() || !TrendMainMerch())
        return;
    // Regions are numbered with 0 for the main one and i + 1 for sub-region i. A region found in
    // neither place keeps -1 and gets no menu.
    int iRegion = -1;
    if (pRegion && pRegion == m_pRegionMain)
        iRegion = 0;
    for (INT_PTR i = 0; iRegion < 0 && i < m_SubRegions.GetSize(); ++i)
        if (pRegion && m_SubRegions[i].m_pSubRegionMain == pRegion)
            iRegion = int(i) + 1;
    if (iRegion < 0)
        return;
    // The targets are stored before the menu is tracked, so they are in place when a command
    // arrives. The node is copied by value, and an empty one stands for "no node".
    m_pRegionCurrent = pRegion;
    m_pCurveCurrent = pCurve;
    m_pSelectedCurve = pCurve;
    m_MenuNode = pNode ? *pNode : CNodeData();
    CPoint pt(x, y);
    if (m_hWnd)
        ClientToScreen(&pt);
    // Number 2 is the second sub-region. In kind 2, with an index as its first curve, it gets a
    // short menu of three index commands instead of the full one.
    if (iRegion == 2 && GetCurTrendKind() == 2 && pRegion->GetCurveNum() > 0 &&
        (pRegion->GetCurve(0)->GetFlag() & ECFIndexBase)) {
        CNewMenu Menu;
        Menu.CreatePopupMenu();
        Menu.AppendMenu(MF_STRING, 32813, Tr(L"IoViewTrend_1510_0", L"指标用法注释"));
        Menu.AppendMenu(MF_STRING, 32814, Tr(L"IoViewTrend_1511_0", L"调整指标参数"));
        Menu.AppendMenu(MF_STRING, 32786, Tr(L"IoViewTrend_1512_0", L"编辑指标公式"));
        TrackChartMenu(&Menu, pt);
        Menu.DestroyMenu();
        return;
    }
    CNewMenu Menu;
    // The popup belongs to Menu, so Menu is destroyed only after tracking has returned.
    if (CNewMenu* pPopup = BuildTrendMenu(Menu))
        TrackChartMenu(pPopup, pt);
    Menu.DestroyMenu();
}

// ---- value ranges ------------------------------------------------------------------------------------------

float CIoViewTrend::CalcMinHalfSpan(int iCurvesHeight, int iTextHeight, int iDecimals, float fRefer)
{
    // Counts the text rows that fit with 12 pixels of space, makes the number even and halves it.
    // Height 300 and text height 12 give 300 / 24 + 1 = 13, then 12, then 6 rows on each side of
    // the middle.
    int iRows = iCurvesHeight / (iTextHeight + 12) + 1;
    if (iRows % 2)
        --iRows;
    iRows /= 2;
    // Whole price units for prices without decimals and for large prices.
    if (iDecimals <= 0 || fRefer >= 1000)
        return float(iRows);
    // One smallest price step per row: 6 rows with 2 decimals give 0.06, while the whole-unit case
    // above gives 6. A height of 0 ends in 0, which SetPercentMainRange takes as no minimum.
    float f = float(iRows);
    for (int i = 0; i < iDecimals; ++i)
        f /= 10;
    return f;
}

namespace {

// The value range of a main-region curve. A merchandise's price and average lines are their
// closes and averages: the minute bars' other prices may be left at 0 (a new day's first
// minute without a trade), and a line to zero is no price.
bool CurvePriceRange(CChartCurve* pCurve, float& fMin, float& fMax)
{
    CNodeSequence* pNodes = pCurve->GetNodes();
    // Sequences without user data are not a merchandise's own and use the curve's general range.
    if (!pNodes || !pNodes->GetUserData())
        return pCurve->CalcY(fMin, fMax);
    bool bAny = false;
    for (int i = 0; i < pNodes->GetSize(); ++i) {
        const CNodeData& n = pNodes->GetNodes()[i];
        if (n.m_dwFlag & (ENFInvalid | ENFFake))
            continue;
        for (float f : {n.m_fClose, n.m_fAvg}) {
            if (!IsValidNodeValue(f) || f == 0)
                continue;
            // The first usable value starts the range, so the caller's fMin and fMax need no
            // starting values. If none is found they stay untouched and the result is false.
            fMin = bAny ? std::min(fMin, f) : f;
            fMax = bAny ? std::max(fMax, f) : f;
            bAny = true;
        }
    }
    return bAny;
}

}  // namespace

// Puts all curves of the region on one percent axis, symmetrical about the base price. Prices are
// turned into percent first and merged afterwards, so curves with different bases can share the
// range. False means that no range was found, and the curves then get 0 to 0.
bool CIoViewTrend::SetPercentMainRange(CChartRegion* pMain, const std::function<bool(CChartCurve*, float&)>& CurveBase,
                                       const float* pAlways, const float* pWithData, float fHalfSpan,
                                       const CChartCurve* pDrawnToRange)
{
    bool bAny = false;
    float fMin = 0, fMax = 0;
    auto merge = [&](float a, float b) {
        if (!bAny)
            fMin = std::min(a, b), fMax = std::max(a, b), bAny = true;
        else
            fMin = std::min({fMin, a, b}), fMax = std::max({fMax, a, b});
    };
    CChartCurve* pDep = pMain ? pMain->GetDependentCurve() : nullptr;
    if (!pDep)
        return false;
    pDep->SetAxisYType(EAYTPercent);
    float fBase = 0;
    const bool bBase = CurveBase(pDep, fBase);
    CPriceToAxisYObject Conv;
    Conv.SetAxisYType(EAYTPercent);
    auto mergePrices = [&](float a, float b) {
        float fa = 0, fb = 0;
        if (Conv.PriceYToAxisYByBase(a, fBase, fa) && Conv.PriceYToAxisYByBase(b, fBase, fb))
            merge(fa, fb);
    };
    if (bBase) {
        for (int i = 0; i < pMain->GetCurveNum(); ++i) {
            CChartCurve* c = pMain->GetCurve(i);
            c->SetAxisYType(EAYTPercent);
            float fCurveBase = fBase;
            // A curve flagged for its own base is measured against that one. If it has none it is
            // left out of the range, as its prices mean nothing against the main base.
            if ((c->GetFlag() & ECFOwnPriceBase) && !CurveBase(c, fCurveBase))
                continue;
            c->SetPriceBase(fCurveBase);
            float a = 0, b = 0, fa = 0, fb = 0;
            // Hidden curves and the one drawn to the range have already received axis type and
            // base, but must not widen the range.
            if (c == pDrawnToRange || (c->GetFlag() & ECFHidden) || !CurvePriceRange(c, a, b))
                continue;
            if (Conv.PriceYToAxisYByBase(a, fCurveBase, fa) && Conv.PriceYToAxisYByBase(b, fCurveBase, fb))
                merge(fa, fb);
        }
        if (pAlways)
            mergePrices(pAlways[0], pAlways[1]);
        // These prices can only widen a range that exists already, whereas pAlways can start one.
        if (bAny && pWithData)
            mergePrices(pWithData[0], pWithData[1]);
        // Keeps a nearly flat day from filling the whole height. With base 10 and half span 0.06
        // the axis reaches at least 0.6 percent to each side.
        if (fHalfSpan > 0)
            mergePrices(fBase - fHalfSpan, fBase + fHalfSpan);
        if (bAny) {
            float fAxisBase = 0;
            Conv.PriceYToAxisYByBase(fBase, fBase, fAxisBase);
            // The larger side counts for both. With base 10 and prices from 9.80 to 10.50 the
            // sides are 2 and 5 percent, so the axis runs 5 percent up and down and the base stays
            // in the middle.
            const float fSide = std::max(fMax - fAxisBase, fAxisBase - fMin);
            fMin = fAxisBase - fSide;
            fMax = fAxisBase + fSide;
        }
    }
    // Every curve gets the same range, the hidden ones too, so that they fit once they are shown.
    for (int i = 0; i < pMain->GetCurveNum(); ++i)
        pMain->GetCurve(i)->GetAxisYCalcObject().SetAxisYRange(bAny ? fMin : 0, bAny ? fMax : 0);
    return bAny;
}

bool CIoViewTrend::ApplyAxisYType(bool bMainOnly)
{
    if (m_MerchParamArray.GetSize() == 0)
        return false;
    m_iAxisYType = 1;
    float fHalfSpan = 0;
    if (CMerch* pMerch = TrendMainMerch(); pMerch && m_pRegionMain) {
        // Stands in for the measured text height while there is no window to measure with.
        int h = 12;
        if (m_hWnd) {
            CClientDC dc(this);
            CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFSmall));
            h = std::max(1, int(dc.GetTextExtent(Tr(L"IoViewTrend_5226_0", L"测试值")).cy));
            dc.SelectObject(pOld);
        }
        fHalfSpan = CalcMinHalfSpan(m_pRegionMain->GetRectCurves().Height(), h, pMerch->m_MerchInfo.m_iSaveDec,
                                    GetTrendReferPrice());
    }
    float aRiseFall[2] = {0, 0};
    // The function gives the high first, while the array holds the low at 0 and the high at 1.
    const bool bRiseFall = m_bRiseFallAxis && CalcRiseFallMaxPrice(aRiseFall[1], aRiseFall[0]);
    float aDay[2] = {0, 0};
    CMerch* pMerch = TrendMainMerch();
    // The day's high and low count only if both are set, since a 0 would pull the axis down to
    // zero. They belong to the current day and are left out for a past one.
    const bool bDay = !m_bHistoryTrend && pMerch && pMerch->m_pRealtimePrice &&
                      pMerch->m_pRealtimePrice->m_fPriceHigh != 0 && pMerch->m_pRealtimePrice->m_fPriceLow != 0;
    if (bDay)
        aDay[0] = pMerch->m_pRealtimePrice->m_fPriceLow, aDay[1] = pMerch->m_pRealtimePrice->m_fPriceHigh;
    const bool bAny = SetPercentMainRange(
        m_pRegionMain, [this](CChartCurve* c, float& f) { return GetCurvePercentBase(c, f) != FALSE; },
        bRiseFall ? aRiseFall : nullptr, bDay ? aDay : nullptr, fHalfSpan, m_pRatioCurve);
    if (!bMainOnly) {
        for (INT_PTR r = 0; r < m_SubRegions.GetSize(); ++r) {
            CChartRegion* pSub = m_SubRegions[r].m_pSubRegionMain;
            if (!pSub)
                continue;
            float fLo = 0, fHi = 0;
            // A sub-region without a range of its own keeps the one it had. The function's result
            // speaks for the main region only.
            if (!CalcSubRegionRange(pSub, fLo, fHi))
                continue;
            for (int i = 0; i < pSub->GetCurveNum(); ++i)
                pSub->GetCurve(i)->GetAxisYCalcObject().SetAxisYRange(fLo, fHi);
        }
    }
    return bAny;
}

// ---- curve titles --------------------------------------------------------------------------------------------

bool CIoViewTrend::OnGetCurveTitlePostfixString(CChartCurve* pCurve, CPoint pt, bool bUseLast, CString& StrPostfix)
{
    // Only the special sub-charts with a value in their title: volume ratio, buy-sell force and
    // the two ratio charts, in the second of two sub-regions.
    const int k = GetCurTrendKind();
    if (!pCurve || (k != 7 && k != 8 && k != 3 && k != 5) || m_SubRegions.GetSize() != 2 ||
        pCurve->GetChartRegion() != m_SubRegions[1].m_pSubRegionMain)
        return false;
    CNodeSequence* pNodes = pCurve->GetNodes();
    if (!pNodes || pNodes->GetName().IsEmpty())
        return false;
    const int n = pNodes->GetSize();
    // Starts at the last node, which also stays the choice when the point lies outside the axis.
    // An empty sequence gives -1 and ends as the value 0 below.
    int i = n - 1;
    if (!bUseLast && n > 0) {
        // The axis node under the point gives a time; the curve's node of that time is searched.
        CChartRegion* pRegion = pCurve->GetChartRegion();
        const int iAxis = pRegion->NodeIndexFromClientX(pt.x);
        if (iAxis >= 0 && iAxis < pRegion->GetAxisNodeCount()) {
            const int64_t t = pRegion->GetAxisNodes()[iAxis].m_iTimeId;
            int lo = 0, hi = n - 1;
            CNodeData node;
            // Finds the first node at or after the time, which needs node times in rising order.
            // With times 100, 101, 103 and t = 102, the middle 101 is too early, so 103 is taken.
            // A time after the last node gives the last node.
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                pNodes->GetAt(mid, node);
                if (node.m_iID < t)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            i = lo;
        }
        i = std::min(i, n - 1);
    }
    const int iDec = (k == 7 || k == 3) ? 2 : 0;
    CNodeData node;
    const bool bNode = i >= 0 && pNodes->GetAt(i, node);
    const float v = node.m_fClose;
    // A missing node, a flagged minute and the limit values that mark an unset number are all
    // shown as 0, so the title keeps its postfix.
    const bool bNoValue = !bNode || (node.m_dwFlag & 1) || v == FLT_MAX || v == FLT_MIN || v == -FLT_MAX;
    StrPostfix = L":" + Float2String(bNoValue ? 0.0f : v, iDec, false, false, false);
    return true;
}
