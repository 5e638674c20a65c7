// The index trend view's data window (the minute under the cross: date, time, price, average,
// change, percentage, volume and amount or hold, titles and values down one column), its node
// tips, its context menu and the remaining region callbacks.
#include "ioview/chart/IoViewExpTrend.h"

#include "centerhub/ReportScheme.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/XTipWnd.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "ioview/trend/TickViewText.h"
#include "quotemodel/Merch.h"

#include <algorithm>

using tickview::Tr;

namespace {

constexpr UINT kExpCellLeft = 2084;   // single line, vertically centred, no prefix, left
constexpr UINT kExpCellRight = 2086;  // the same, right-aligned

// The rows of the data window: a value cell (symbol kind, -1 plain text) or a title.
struct T_ExpFloatRow {
    const wchar_t* pszKey;  // title rows: the text's key
    const wchar_t* pszTitle;
    int iSymbol;            // value rows: the symbol kind of the cell, -1 plain
    bool bValue;
};

const T_ExpFloatRow kExpFloatRows[CIoViewExpTrend::kFloatRows] = {
    {nullptr, nullptr, 0, true},
    {nullptr, nullptr, 0, true},
    {L"IoViewExpTrend_302_0", L" 价格", -1, false},
    {nullptr, nullptr, 0, true},
    {L"IoViewExpTrend_304_0", L" 均价", -1, false},
    {nullptr, nullptr, 0, true},
    {L"IoViewExpTrend_306_0", L" 涨跌", -1, false},
    {nullptr, nullptr, 4, true},
    {L"IoViewExpTrend_308_0", L" 涨幅", -1, false},
    {nullptr, nullptr, 4, true},
    {L"IoViewExpTrend_310_0", L"成交量", -1, false},
    {nullptr, nullptr, -1, true},
    {nullptr, nullptr, -1, false},  // " 金额" or " 持仓量"
    {nullptr, nullptr, -1, true},
};

// Curve flags of the view's own lines and of indicator lines.
constexpr uint32_t kExpCurveTrendLine = 0x100;
constexpr uint32_t kExpCurveIndexLine = 0x80;

}  // namespace

// ---- data window ------------------------------------------------------------------------------------

void CIoViewExpTrend::InitCtrlFloat(CGridCtrl* pGrid)
{
    if (m_bFloatInited || !pGrid)
        return;
    m_bFloatInited = true;
    pGrid->SetDefCellHeight(19);
    pGrid->SetRowCount(kFloatRows);
    if (pGrid->GetColumnCount() < 2)
        pGrid->SetColumnCount(2);
    for (int r = 0; r < int(kFloatRows); ++r) {
        const T_ExpFloatRow& Row = kExpFloatRows[r];
        if (Row.bValue && Row.iSymbol >= 0) {
            pGrid->SetCellType(r, 0, RUNTIME_CLASS(CGridCellSymbol));
            if (auto* p = dynamic_cast<CGridCellSymbol*>(pGrid->GetCell(r, 0)))
                p->SetShowSymbol(Row.iSymbol);
        }
        CGridCellBase* pCell = pGrid->GetCell(r, 0);
        if (!pCell)
            continue;
        pCell->SetFormat(Row.bValue ? kExpCellRight : kExpCellLeft);
        if (auto* p = dynamic_cast<CGridCellSys*>(pCell))
            p->SetDefaultFont(ESFSmall);
        if (Row.pszKey)
            pCell->SetText(Tr(Row.pszKey, Row.pszTitle));
    }
    if (auto* p = dynamic_cast<CGridCellSys*>(pGrid->GetCell(11, 0)))
        p->SetDefaultTextColor(ESCVolume);
    m_pCellAmountTitle = pGrid->GetCell(12, 0);
    if (m_pCellAmountTitle)
        m_pCellAmountTitle->SetText(IsFutureIndex() ? Tr(L"IoViewExpTrend_280_0", L" 持仓量")
                                                    : Tr(L"IoViewExpTrend_281_0", L" 金额"));
    // One column holds everything: the second one takes no room.
    pGrid->SetColumnWidth(1, 0);
    int w = 0;
    if (pGrid->GetSafeHwnd()) {
        CClientDC dc(pGrid);
        CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFSmall));
        w = dc.GetTextExtent(L"0000000000").cx + 8;
        dc.SelectObject(pOld);
        pGrid->ShowWindow(SW_SHOW);
    }
    pGrid->SetColumnWidth(0, std::max(w, 104));
    LayoutFloatCtrl();
}

void CIoViewExpTrend::SetFloatData(CGridCtrl* pGrid, CKLine& KLine, float fPrevReferPrice, float fCursorValue,
                                   CString StrDate, CString StrTime, long lDecimals)
{
    (void)fCursorValue;
    if (!pGrid)
        return;
    if (!m_bFloatInited)
        InitCtrlFloat(pGrid);
    if (pGrid->GetRowCount() < int(kFloatRows))
        return;
    const bool bFuture = IsFutureIndex();
    const int iDec = int(lDecimals);
    const float R = fPrevReferPrice, fClose = KLine.m_fPriceClose;
    const int L = GetYLeftShowCharWidth(0) + 1;
    const int LV = GetYLeftShowCharWidth(1);
    CString Str;
    pGrid->SetItemText(0, 0, StrDate);
    pGrid->SetItemText(1, 0, StrTime);
    // Prices in full, coloured against the reference (this commonlib's flags for that).
    Float2SymbolStringLimitMaxLength(Str, fClose, R, iDec, L, false, true, false, false, true);
    pGrid->SetItemText(3, 0, Str);
    Float2SymbolStringLimitMaxLength(Str, KLine.m_fPriceAvg, R, iDec, L, false, true, false, false, true);
    pGrid->SetItemText(5, 0, Str);
    Str = L" -";
    if (fClose != 0)
        Float2SymbolStringLimitMaxLength(Str, fClose - R, 0, iDec, L, false, false, false, false, false);
    pGrid->SetItemText(7, 0, Str);
    Str = L" -";
    if (fClose != 0 && R != 0)
        Float2SymbolString(Str, (fClose - R) / R * 100.0, 0, 2, false, false, false, false);  // no percent sign
    pGrid->SetItemText(9, 0, Str);
    Float2StringLimitMaxLength(Str, KLine.m_fVolume, 0, LV, true, true, false, false);
    pGrid->SetItemText(11, 0, Str);
    Float2StringLimitMaxLength(Str, bFuture ? KLine.m_fHold : KLine.m_fAmount, 0, LV, true, true, false, false);
    pGrid->SetItemText(13, 0, Str);
    if (auto* p = dynamic_cast<CGridCellSys*>(pGrid->GetCell(13, 0)))
        p->SetDefaultTextColor(bFuture ? ESCVolume : ESCAmount);
    ShowFloatGrid(pGrid);
}

void CIoViewExpTrend::SetFloatData(CGridCtrl* pGrid, float fValue, long lDecimals)
{
    if (!pGrid)
        return;
    if (!m_bFloatInited)
        InitCtrlFloat(pGrid);
    if (pGrid->GetRowCount() < int(kFloatRows))
        return;
    CString Str;
    Float2SymbolString(Str, fValue, fValue, int(lDecimals), false, true, false, false);
    pGrid->SetItemText(3, 0, Str + L" ");
    if (pGrid->GetSafeHwnd())
        pGrid->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIoViewExpTrend::ClipGridCtrlFloat(CRect& rc)
{
    EnableClipDiff(true, &rc);
}

void CIoViewExpTrend::OnCrossData(CChartRegion* pRegion, int iPos, CNodeData& node, float fPrice, bool bValid,
                                  bool bShow)
{
    (void)fPrice, (void)bValid;
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain || !pMain->m_pKLinesShow || pMain->m_pKLinesShow->GetSize() == 0)
        return;
    CGridCtrl* pGrid = GetFloatGrid();
    if (!bShow) {
        if (pGrid && pGrid->GetSafeHwnd())
            pGrid->ShowWindow(SW_HIDE);
        EnableClipDiff(false, CRect());
        return;
    }
    if (pRegion != m_pRegionMain)
        return;
    CKLine KLine;
    NodeData2KLine(node, KLine);
    CString StrDate, StrTime;
    Time2DateTimeStrings(CGmtTime(node.m_iID), ENTIMinute, StrDate, StrTime, false);
    float fY = 0;
    CNodeData Shown;
    if (iPos >= 0 && pMain->m_pKLinesShow->GetAt(iPos, Shown) && !(Shown.m_dwFlag & 0x1))
        fY = Shown.m_fClose;
    const long lDec = pMain->m_pMerchNode ? long(pMain->m_pMerchNode->m_MerchInfo.m_iSaveDec) : 2;
    SetFloatData(pGrid, KLine, pMain->m_TrendTradingDayInfo.GetPrevReferPrice(), fY, StrDate, StrTime, lDec);
}

void CIoViewExpTrend::OnCrossNoData(const CString& StrText, bool bShow)
{
    CGridCtrl* pGrid = GetFloatGrid();
    if (!pGrid || pGrid->GetRowCount() < int(kFloatRows))
        return;
    // No minute under the cross: the text in the date row, every other value row blank.
    pGrid->SetItemText(0, 0, StrText + L" ");
    for (int r = 1; r < int(kFloatRows); ++r)
        if (kExpFloatRows[r].bValue)
            pGrid->SetItemText(r, 0, L" ");
    if (!bShow) {
        if (pGrid->GetSafeHwnd())
            pGrid->ShowWindow(SW_HIDE);
        EnableClipDiff(false, CRect());
        return;
    }
    if (!pGrid->GetSafeHwnd())
        return;
    if (pGrid->IsWindowVisible()) {
        CRect rc;
        pGrid->GetClientRect(&rc);
        rc.OffsetRect(m_ptFloatOffset);
        EnableClipDiff(true, &rc);
        pGrid->Refresh();
    }
    pGrid->ShowWindow(SW_SHOW);
}

// ---- tips ----------------------------------------------------------------------------------------------

void CIoViewExpTrend::OnPickNode(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode,
                                 int x, int y, int iFlag)
{
    (void)x, (void)y, (void)iFlag;
    if (!pNode || !pCurve) {
        if (pRegion)
            pRegion->HideTip();
        if (m_pTipWnd)
            m_pTipWnd->Hide();
        return;
    }
    T_MerchNodeUserData* pMain = GetMainData();
    const int iDec = pMain && pMain->m_pMerchNode ? int(pMain->m_pMerchNode->m_MerchInfo.m_iSaveDec) : 2;
    CGmtTime Time(pNode->m_iID);
    const CString StrTime = Time2String(Time, pMain ? pMain->m_eTimeIntervalFull : ENTIMinute, 1, 1);
    CString StrTitle = pNodes ? pNodes->GetName() : CString();
    CString Str;
    if (pCurve->GetFlag() & kExpCurveTrendLine) {
        const CString StrCurve = pCurve->GetTitle();
        const bool bAvg = StrCurve == Tr(L"IoViewExpTrend_89_0", L"均线");
        if (!bAvg && StrCurve != Tr(L"IoViewExpTrend_88_0", L" 分时走势") && StrCurve != L"成交量")
            StrTitle = StrCurve;
        if (bAvg)
            Str.Format(L"时: %s \n收: %s\n", StrTime.GetString(), Float2String(pNode->m_fClose, iDec, true, true).GetString());
        else
            Str.Format(L"时: %s \n量: %s\n", StrTime.GetString(), Float2String(pNode->m_fVolume, iDec, true, true).GetString());
    } else if (pCurve->GetFlag() & kExpCurveIndexLine) {
        Str.Format(L"时: %s\n%s: %s\n", StrTime.GetString(), pNodes ? pNodes->GetName().GetString() : L"",
                   Float2String(pNode->m_fClose, iDec, true, true).GetString());
    }
    if (pRegion && !Str.IsEmpty())
        pRegion->ShowTip(m_ptLastMouseMove, Str, StrTitle);
}

// ---- menus and region callbacks --------------------------------------------------------------------------

void CIoViewExpTrend::ShowExpTrendMenu()
{
    CNewMenu Menu;
    Menu.CreatePopupMenu();
    AppendCommonHeadMenu(&Menu, true, 0);
    Menu.AppendMenu(MF_SEPARATOR);
    Menu.AppendODMenu(Tr(L"IoViewExpTrend_1510_0", L"删除当前指标"), MF_STRING, kCmdIndexDelete);
    Menu.AppendODMenu(Tr(L"IoViewExpTrend_1511_0", L"指标用法注释"), MF_STRING, kCmdIndexHelp);
    Menu.AppendODMenu(Tr(L"IoViewExpTrend_1512_0", L"调整指标参数"), MF_STRING, kCmdIndexParams);
    Menu.AppendODMenu(Tr(L"IoViewExpTrend_1513_0", L"编辑指标公式"), MF_STRING, kCmdIndexEdit);
    if (!m_pCurveCurrent || !(m_pCurveCurrent->GetFlag() & kExpCurveIndexLine))
        for (UINT nId : {UINT(kCmdIndexDelete), UINT(kCmdIndexHelp), UINT(kCmdIndexParams), UINT(kCmdIndexEdit)})
            Menu.EnableMenuItem(nId, MF_BYCOMMAND | MF_GRAYED);
    Menu.AppendMenu(MF_SEPARATOR);
    AppendCommonTailMenu(&Menu, 0);
    CPoint pt;
    GetCursorPos(&pt);
    TrackChartMenu(&Menu, pt);
    Menu.DestroyMenu();
}

void CIoViewExpTrend::OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode,
                                   int x, int y)
{
    (void)pNodes, (void)pNode, (void)x, (void)y;
    m_aMenuIndexNames.RemoveAll();
    HideAllTips();
    T_MerchNodeUserData* pMain = GetMainData();
    if (!IsRegionSplitDone() || !pMain || !pMain->m_pMerchNode)
        return;
    m_pRegionCurrent = pRegion;
    m_pCurveCurrent = nullptr;
    bool bCurves = pRegion && pRegion == m_pRegionMain;
    for (INT_PTR i = 0; !bCurves && i < m_SubRegions.GetSize(); ++i)
        bCurves = pRegion && m_SubRegions[i].m_pSubRegionMain == pRegion;
    if (!bCurves)
        return;
    m_pCurveCurrent = pCurve;
    m_pSelectedCurve = pCurve;
    ShowExpTrendMenu();
}

void CIoViewExpTrend::OnRegionMenu2(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int x, int y)
{
    DoRegionMenu2(pRegion, pCurve, x, y);
}

void CIoViewExpTrend::OnRegionIndexMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y)
{
    DoRegionIndexMenu(pRegion, pCurve, x, y);
}

void CIoViewExpTrend::OnRegionIndexBtn(CChartRegion* pRegion, int iButton, int iCommand)
{
    (void)iCommand;
    OnRegionButtonCommand(pRegion, m_pCurveCurrent, iButton);
}

void CIoViewExpTrend::OnDropCurve(CChartRegion* pSrc, CChartCurve* pCurve, CChartRegion* pDest)
{
    (void)pSrc;
    if (pDest)
        DoDropCurve(pCurve, pDest);
    else
        DelCurve(pCurve);
    OnCurvesChanged();
    OnVDataMerchKLineUpdate(m_pMerchXml, 0);
}

void* CIoViewExpTrend::GetRegionParentIoView()
{
    m_Bridge.pView = this;
    m_Bridge.pFace = this;
    m_Bridge.pRegionData = this;
    return &m_Bridge;
}

CString CIoViewExpTrend::OnTime2String(int64_t iTime)
{
    CGmtTime Time(iTime);
    return Time2String(Time, ENTIMinute, 0, 1);
}

CString CIoViewExpTrend::OnFloat2String(float fValue, bool bZeroAsHyphen, bool bAddPercent)
{
    return DoFloat2String(fValue, bZeroAsHyphen ? 1 : 0, bAddPercent ? 1 : 0);
}

void CIoViewExpTrend::OnSliderId(int iId, int iSteps)
{
    long lTime = iId;
    OffsetNodeTime(&lTime, iSteps);
}
