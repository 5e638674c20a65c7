// User-drawn lines on the chart: their names, the context menu of a drawn line and its
// commands, deletion, re-creation of saved lines and the hand-over of line alarms to the
// alarm store.
#include "ioview/chart/IoViewChart.h"

#include "export/ExportHelpers.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/NewMenu.h"
#include "dialog/alarm/AlarmCenter.h"
#include "dialog/alarm/DlgDrawAlarmTip.h"
#include "dialog/settings/drawbar/DialogSDSetting.h"
#include "dialog/settings/drawbar/DlgSelfDrawParamSet.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>

namespace {

// One row of the kind-to-name table. GetSelfDrawName compares iKind with the kind it is given,
// which DoRegionMenu2 takes from the node's m_eType.
struct T_SelfDrawName {
    int iKind;
    const wchar_t* pszKey;  // null: the text is only converted to the UI script
    const wchar_t* pszText;
};

// The kinds have gaps, so a row's position is not its kind: kind 10 sits at index 7. Rows must
// therefore be searched by iKind and never indexed with it.
const T_SelfDrawName s_aSelfDrawNames[] = {
    {0, nullptr, L"箭头"},
    {1, L"IoViewChart_4301_0", L"线段"},
    {2, L"IoViewChart_4304_0", L"直线"},
    {3, L"IoViewChart_4307_0", L"价格通道线"},
    {4, L"IoViewChart_4310_0", L"平行直线"},
    {5, L"IoViewChart_4313_0", L"圆弧线"},
    {6, L"IoViewChart_4316_0", L"黄金分割线"},
    {10, L"IoViewChart_4319_0", L"百分比线"},
    {11, L"IoViewChart_4322_0", L"波段线"},
    {12, L"IoViewChart_4325_0", L"矩形"},
    {13, L"IoViewChart_4328_0", L"矩形回归带"},
    {14, L"IoViewChart_4331_0", L"延长线型回归带"},
    {15, L"IoViewChart_4334_0", L"线型回归带"},
    {16, L"IoViewChart_4337_0", L"周期线"},
    {17, L"IoViewChart_4340_0", L"费波拉契线"},
    {18, L"IoViewChart_4343_0", L"阻速线"},
    {19, L"IoViewChart_4346_0", L"江恩角度线"},
    {20, L"UserBlockManager_898_0", L"45°向上"},
    {21, L"UserBlockManager_899_0", L"45°向下"},
    {22, L"UserBlockManager_900_0", L"竖线"},
    {23, L"UserBlockManager_901_0", L"水平线"},
    {24, L"IoViewChart_4349_0", L"涨标记"},
    {25, L"IoViewChart_4352_0", L"跌标记"},
    {26, L"IoViewChart_4355_0", L"文字注释"},
    {27, L"UserBlockManager_896_0", L"最高价"},
    {28, L"UserBlockManager_897_0", L"最低价"},
    {29, L"UserBlockManager_905_0", L"开盘价"},
    {30, L"UserBlockManager_906_0", L"收盘价"},
    {31, L"UserBlockManager_902_0", L"设置颜色"},
    {32, nullptr, L"高低线"},
    {33, L"UserBlockManager_907_0", L"画线预警-直线"},
    {34, L"UserBlockManager_908_0", L"画线预警-价格通道线"},
};

CString SdTr(const wchar_t* pszKey, const wchar_t* pszText)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszText);
}

// Compares addresses only and never dereferences pCurve, so it can be asked about a curve that may
// already have been deleted. A null region or curve counts as not held.
bool SdRegionHolds(const CChartRegion* pRegion, const CSelfDrawCurve* pCurve)
{
    if (!pRegion || !pCurve)
        return false;
    const std::vector<CSelfDrawCurve*>& a = pRegion->m_aSelfDrawCurves;
    return std::find(a.begin(), a.end(), pCurve) != a.end();
}

}  // namespace

// Scans the table for the first row of that kind. A kind without a row, such as 7, gets the
// generic name at the end, so the result is a usable menu text for unknown kinds too.
CString CIoViewChart::GetSelfDrawName(int iKind)
{
    for (const T_SelfDrawName& n : s_aSelfDrawNames)
        if (n.iKind == iKind)
            return n.pszKey ? SdTr(n.pszKey, n.pszText) : LgConvertTS(n.pszText);
    return SdTr(L"IoViewChart_4358_0", L"自画线");
}

// Loads the menu resource into the caller's menu and strips its first submenu, so that the caller
// can append its own entries. The returned popup belongs to that menu object, which must outlive
// its use. Returns null when the resource cannot be loaded.
CNewMenu* CIoViewChart::LoadCurveMenuPopup(CNewMenu& menu)
{
    CNewMenu* pPopup = menu.LoadMenu(kMenuChartCurve) ? menu.GetSubMenu(0) : nullptr;
    // The entries move up after each removal, so position 0 is removed until none is left.
    if (pPopup)
        while (pPopup->GetMenuItemCount() > 0)
            pPopup->RemoveMenu(0, MF_BYPOSITION);
    return pPopup;
}

// Turns m_pSelectedCurve into a drawn line by finding which region lists it: the current region
// first, then the main one, then the sub regions. A non-null result is listed by a region and has
// a node, so callers may use GetNode() without a test of their own.
CSelfDrawCurve* CIoViewChart::GetSelectedSelfDraw(CChartRegion** ppRegion)
{
    // Cleared first, so that every null return also leaves the caller's region null.
    if (ppRegion)
        *ppRegion = nullptr;
    if (!m_pSelectedCurve)
        return nullptr;
    // The pointer is only compared until a region is found to hold it: the drawing may be gone.
    auto holds = [this](CChartRegion* p) {
        if (!p)
            return false;
        // The list entry is cast up for the comparison, so nothing is read through the selected
        // pointer while it may still be stale.
        for (CSelfDrawCurve* c : p->m_aSelfDrawCurves)
            if (static_cast<CDrawingCurve*>(c) == m_pSelectedCurve)
                return true;
        return false;
    };
    CChartRegion* pFound = nullptr;
    if (holds(m_pRegionCurrent))
        pFound = m_pRegionCurrent;
    else if (holds(m_pRegionMain))
        pFound = m_pRegionMain;
    else
        for (INT_PTR i = 0; i < m_SubRegions.GetSize() && !pFound; ++i)
            if (holds(m_SubRegions[i].m_pSubRegionMain))
                pFound = m_SubRegions[i].m_pSubRegionMain;
    if (!pFound)
        return nullptr;  // a chart curve or a deleted drawing: not a drawn line to act on
    // The downcast is valid only after the search: the pointer has just been matched with an entry
    // of a list of CSelfDrawCurve.
    auto* pCurve = static_cast<CSelfDrawCurve*>(static_cast<CDrawingCurve*>(m_pSelectedCurve));
    for (CSelfDrawCurve* c : pFound->m_aSelfDrawCurves)
        if (static_cast<CDrawingCurve*>(c) == m_pSelectedCurve)
            pCurve = c;
    // A line without a node has nothing to edit, so the selection is dropped as well. The
    // not-found return above leaves it alone, because the selection may be an ordinary chart
    // curve.
    if (!pCurve->GetNode()) {
        m_pSelectedCurve = nullptr;
        return nullptr;
    }
    if (ppRegion)
        *ppRegion = pFound;
    return pCurve;
}

// Shows the context menu of one drawn line; x and y are client coordinates. Region and line are
// recorded in m_pRegionCurrent and m_pSelectedCurve before the menu opens, because a menu command
// carries only its id and OnSelfDrawCommand has to find the line again through those members.
void CIoViewChart::DoRegionMenu2(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int x, int y)
{
    if (!m_pRegionMain || !pCurve)
        return;
    // The delete command acts only when this region lists the selected line, so it has to be the
    // region the menu was opened for.
    m_pRegionCurrent = pRegion;
    if (!pCurve->GetChartRegion())
        return;
    m_pSelectedCurve = pCurve;
    const CSelfDrawNode* pNode = pCurve->GetNode();
    if (!pNode)
        return;
    const int iKind = pNode->m_eType;
    const CString StrName = GetSelfDrawName(iKind);
    CPoint ptScreen(x, y);
    if (m_hWnd)
        ClientToScreen(&ptScreen);

    // Must stay alive until tracking ends, since pPopup is a submenu of it.
    CNewMenu menu;
    CNewMenu* pPopup = LoadCurveMenuPopup(menu);
    if (!pPopup)
        return;

    // The kind's name goes between the brackets: kind 1 gives 删除[线段] before any translation.
    const CString StrDelete = SdTr(L"IoViewChart_4377_0", L"删除[") + StrName + L"]";
    // An alarm line offers deletion only; colour, style and coordinates are not editable from this
    // menu.
    if (iKind == ESDTAlarmLine || iKind == ESDTAlarmChannel) {
        pPopup->AppendODMenu(StrDelete, MF_OWNERDRAW, kCmdSdDelete);
        TrackChartMenu(pPopup, ptScreen);
        menu.DestroyMenu();
        return;
    }
    pPopup->AppendODMenu(SdTr(L"IoViewChart_4375_0", L"设置颜色"), MF_OWNERDRAW, kCmdSdColor);
    // The high-low line gets no coordinates entry.
    if (iKind != ESDTHighLow)
        pPopup->AppendODMenu(SdTr(L"IoViewChart_4376_0", L"设置坐标"), MF_OWNERDRAW, kCmdSdCoord);
    CNewMenu* pStyle = pPopup->AppendODPopupMenu(SdTr(L"UserBlockManager_903_0", L"设置线型"));
    pStyle->AppendODMenu(SdTr(L"UserBlockManager_903_1", L"实线"), MF_OWNERDRAW, kCmdSdSolid);
    pStyle->AppendODMenu(SdTr(L"UserBlockManager_903_2", L"虚线"), MF_OWNERDRAW, kCmdSdDash);
    pStyle->AppendMenu(MF_SEPARATOR);
    pStyle->AppendODMenu(SdTr(L"UserBlockManager_903_3", L"正常"), MF_OWNERDRAW, kCmdSdThin);
    pStyle->AppendODMenu(SdTr(L"UserBlockManager_903_4", L"偏粗"), MF_OWNERDRAW, kCmdSdThicker);
    pStyle->AppendODMenu(SdTr(L"UserBlockManager_903_5", L"粗线"), MF_OWNERDRAW, kCmdSdThick);
    pPopup->AppendMenu(MF_SEPARATOR);
    const CString StrUnextend = SdTr(L"IoViewChart_4380_0", L"取消延伸");
    if (iKind == ESDTArrow || iKind == ESDTSegment) {
        // The label names what the command will do, not the present state: a line with a non-zero
        // m_iExtend offers to take the extension back.
        pPopup->AppendODMenu(pNode->m_iExtend ? StrUnextend : SdTr(L"IoViewChart_4379_0", L"延伸线段"), MF_OWNERDRAW,
                             kCmdSdExtend);
        // Kept in client coordinates for the copy command, which picks the new line up at this
        // point. The conversion returns to the x and y the menu was called with.
        m_ptSelfDrawMenu = ptScreen;
        if (m_hWnd)
            ScreenToClient(&m_ptSelfDrawMenu);
        pPopup->AppendODMenu(SdTr(L"IoViewChart_4381_0", L"复制线段"), MF_OWNERDRAW, kCmdSdCopy);
        pPopup->AppendODMenu(pNode->m_bShowData ? SdTr(L"IoViewChart_4383_0", L"隐藏数据")
                                                : SdTr(L"IoViewChart_4382_0", L"显示数据"),
                             MF_OWNERDRAW, kCmdSdShowData);
    } else if (iKind == ESDTRectRegress) {
        pPopup->AppendODMenu(pNode->m_iExtend ? StrUnextend : SdTr(L"IoViewChart_4379_0", L"延伸画线"), MF_OWNERDRAW,
                             kCmdSdExtend);
    } else if (iKind == ESDTGann) {
        // The Gann fan draws extended by default: its value 1 means "not extended".
        pPopup->AppendODMenu(pNode->m_iExtend == 1 ? SdTr(L"IoViewChart_4379_0", L"延伸画线") : StrUnextend, MF_OWNERDRAW,
                             kCmdSdExtend);
    } else if (iKind == ESDTGolden) {
        // These parameters are the percentages shared by all golden section lines, not values of
        // this one line.
        pPopup->AppendODMenu(SdTr(L"IoViewChart_4385_0", L"设置参数"), MF_OWNERDRAW, kCmdSdParams);
    }
    pPopup->AppendODMenu(StrDelete, MF_OWNERDRAW, kCmdSdDelete);
    TrackChartMenu(pPopup, ptScreen);
    menu.DestroyMenu();
}

// TPM_RETURNCMD is not set, so the choice reaches this window as a command message rather than as
// a return value.
void CIoViewChart::TrackChartMenu(CNewMenu* pPopup, CPoint ptScreen)
{
    TrackChartMenuEx(pPopup, ptScreen, TPM_VERTICAL);
}

// Shows a popup after greying what the chart cannot offer now. The chosen id is returned only when
// nFlags holds TPM_RETURNCMD; otherwise TrackPopupMenu's result is a mere success flag, and 0 is
// returned so that nobody takes it for a command id. Without pOwner the chart itself receives the
// menu messages.
UINT CIoViewChart::TrackChartMenuEx(CNewMenu* pPopup, CPoint ptScreen, UINT nFlags, CWnd* pOwner)
{
    if (!pPopup)
        return 0;
    DisableUnavailableChartItems(pPopup);
    const BOOL bResult = pPopup->TrackPopupMenu(nFlags, ptScreen.x, ptScreen.y, pOwner ? pOwner : this);
    return (nFlags & TPM_RETURNCMD) ? UINT(bResult) : 0;
}

// The entry is addressed by command id, so a popup that does not contain it, such as the one for
// drawn lines, is left as it is.
void CIoViewChart::DisableUnavailableChartItems(CMenu* pMenu) const
{
    if (pMenu && pMenu->GetSafeHmenu() && !CanExportChartData())
        pMenu->EnableMenuItem(kCmdExportChartData, MF_BYCOMMAND | MF_GRAYED);
}

// Returns the nodes of the main region's dependent curve, or null if any link from region to
// merchandise is absent. A non-null result therefore guarantees user data with a merchandise, on
// which ExportChartData relies without testing again.
CNodeSequence* CIoViewChart::GetExportChartNodes() const
{
    CChartCurve* pDep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
    CNodeSequence* pNodes = pDep ? pDep->GetNodes() : nullptr;
    const auto* pData = pNodes ? static_cast<const T_MerchNodeUserData*>(pNodes->GetUserData()) : nullptr;
    return pData && pData->m_pMerchNode ? pNodes : nullptr;
}

void CIoViewChart::ExportChartData()
{
    if (CNodeSequence* pNodes = GetExportChartNodes())
        ExportNodesToFile(static_cast<T_MerchNodeUserData*>(pNodes->GetUserData()), pNodes, m_iChartType);
}

// clr is both the colour preselected in the dialog and the result; it stays unchanged when the
// user cancels.
bool CIoViewChart::ChooseDrawingColor(COLORREF& clr)
{
    CColorDialog dlg(clr, CC_FULLOPEN, this);
    if (dlg.DoModal() != IDOK)
        return false;
    clr = dlg.GetColor();
    return true;
}

// Lets the user edit the line's anchors within the price range now visible in pRegion, or in the
// main region when that is null. False means either that the user cancelled or that no data, axis
// curve or price range was available, so the caller has nothing to redraw.
bool CIoViewChart::RunSelfDrawSettingDialog(CSelfDrawNode* pNode, CChartRegion* pRegion)
{
    T_MerchNodeUserData* pMain = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    CChartRegion* pRange = pRegion ? pRegion : m_pRegionMain;
    CChartCurve* pCurve = pRange ? pRange->GetAxisCurve() : nullptr;
    if (!pNode || !pMain || !pCurve)
        return false;
    // The values stay within the prices the curve's value axis shows now.
    CPriceToAxisYObject& Axis = pCurve->GetAxisYCalcObject();
    // Either end of the axis may convert to the higher price, so the two are ordered before use:
    // ends of 12.5 and 10.0 are passed on as 10.0 and 12.5.
    float fLow = 0, fHigh = 0;
    if (!Axis.AxisYToPriceY(Axis.GetAxisYMin(), fLow) || !Axis.AxisYToPriceY(Axis.GetAxisYMax(), fHigh))
        return false;
    return RunAnchorDialog(pNode, pMain, std::min(fLow, fHigh), std::max(fLow, fHigh));
}

bool CIoViewChart::RunAnchorDialog(CSelfDrawNode* pNode, T_MerchNodeUserData* pData, double fLow, double fHigh)
{
    CDialogSDSetting Dlg(pNode, pData, fLow, fHigh, nullptr);
    return Dlg.DoModal() == IDOK;
}

// Edits the ten levels in place and writes them back only after OK; a cancelled dialog leaves the
// array untouched.
bool CIoViewChart::RunSelfDrawParamDialog(float aPercent[10])
{
    // The chart keeps fractions, the dialog shows percentages: the entries run to the last
    // level that is not 0 (the first level may be 0).
    int n = 1;
    // Zeros between used levels count as entries: 0, 0.382, 0, 0.618 followed by zeros gives n =
    // 4. An array of zeros still gives one entry.
    for (int i = 0; i < 10; ++i)
        if (aPercent[i] != 0)
            n = i + 1;
    CDlgSelfDrawParamSet Dlg(nullptr);
    for (int i = 0; i < n; ++i) {
        CString Str;
        Str.Format(L"%.3f", double(aPercent[i]) * 100);
        // Strips trailing zeros and then the point: 0.382 is formatted as 38.200 and shown as
        // 38.2. The test for a point stops the loop in time, so 100.000 ends as 100 and not as 1.
        while (Str.Find(L'.') >= 0 && (Str.Right(1) == L"0" || Str.Right(1) == L"."))
            Str.Delete(Str.GetLength() - 1);
        Dlg.m_aPercent.Add(Str);
    }
    if (Dlg.DoModal() != IDOK)
        return false;
    CStringArray aSorted;
    Dlg.GetSortedParams(aSorted);
    // Back to fractions, 38.2 becoming 0.382. Unused places are filled with 0, which marks the end
    // of the list for the next call, and entries after the tenth are ignored.
    for (int i = 0; i < 10; ++i)
        aPercent[i] = i < aSorted.GetSize() ? float(_wtof(aSorted[i]) / 100.0) : 0.0f;
    return true;
}

// Carries out a command of the drawn-line menu on the selected line. True means the id belongs to
// this menu, even if nothing was done because the user cancelled or no line was selected; false
// leaves the id to the caller.
bool CIoViewChart::OnSelfDrawCommand(UINT nId)
{
    // Foreign ids are turned away before anything else, since the code further down may clear the
    // selection.
    switch (nId) {
    case kCmdSdColor: case kCmdSdCoord: case kCmdSdDelete: case kCmdSdExtend: case kCmdSdCopy:
    case kCmdSdShowData: case kCmdSdParams: case kCmdSdSolid: case kCmdSdDash: case kCmdSdThin:
    case kCmdSdThicker: case kCmdSdThick: break;
    default: return false;
    }
    if (nId == kCmdSdParams) {
        // The percentages are class-wide: they change even without a selected drawing.
        float a[10];
        // The dialog works on a copy, so the shared levels change only when the user confirms.
        std::copy(std::begin(CSelfDrawNode::m_saHjfgPercent), std::end(CSelfDrawNode::m_saHjfgPercent), a);
        if (!RunSelfDrawParamDialog(a))
            return true;
        std::copy(std::begin(a), std::end(a), CSelfDrawNode::m_saHjfgPercent);
        if (CSelfDrawCurve* p = GetSelectedSelfDraw())
            if (p->GetNode()->m_eType == ESDTGolden)
                p->GetNode()->m_bChanged = true;
        ReDrawAysnc();
        return true;
    }
    CChartRegion* pRegion = nullptr;
    CSelfDrawCurve* pCurve = GetSelectedSelfDraw(&pRegion);
    if (!pCurve) {
        // Whatever was selected is not a drawn line held by a region, so the selection is cleared
        // and the command ends here.
        m_pSelectedCurve = nullptr;
        return true;
    }
    CSelfDrawNode* pNode = pCurve->GetNode();
    switch (nId) {
    case kCmdSdColor: {
        COLORREF clr = pNode->m_clr;
        // Messages keep running while the colour dialog is open, and the line may disappear
        // meanwhile. pNode is therefore not touched afterwards: the colour is posted, and
        // ApplyDrawingColor looks the selected line up anew.
        if (ChooseDrawingColor(clr) && m_hWnd)
            PostMessage(kMsgDrawingColor, WPARAM(clr), 0);
        return true;
    }
    case kCmdSdCoord:
        if (RunSelfDrawSettingDialog(pNode, m_pRegionCurrent) && m_pRegionMain) {
            m_pRegionMain->SetDrawFlag(0x60000000);
            ReDrawAysnc();
        }
        return true;
    case kCmdSdSolid: case kCmdSdDash:
        pNode->m_iLineStyle = nId == kCmdSdSolid ? 0 : 1;
        break;
    case kCmdSdThin: case kCmdSdThicker: case kCmdSdThick:
        // Relies on the three ids being consecutive in this order, which gives widths 1, 2 and 3.
        pNode->m_iLineThick = int(nId - kCmdSdThin) + 1;
        break;
    case kCmdSdExtend:
        // Any non-zero value becomes 0, and 0 becomes 1. For the Gann fan this reads the other way
        // round: going from 0 to 1 ends the extension.
        pNode->m_iExtend = pNode->m_iExtend ? 0 : 1;
        if (pNode->m_eType != ESDTGann)
            pNode->m_bChanged = true;
        ReDrawAysnc();
        return true;
    case kCmdSdShowData:
        pNode->m_bShowData = !pNode->m_bShowData;
        break;
    case kCmdSdCopy: {
        // Needs the point stored when the menu was opened; without a valid one there is no place
        // from which to start the move.
        if (m_ptSelfDrawMenu.x < 0 || m_ptSelfDrawMenu.y < 0 || !pCurve->GetChartRegion())
            return true;
        CChartRegion* pOwner = pRegion;
        CSelfDrawCurve* pCopy = pOwner->CopySelfDrawCurve(pCurve, 0, 0);
        if (!pCopy)
            return true;
        // The copy starts exactly on top of the original and goes straight into a move. The hit
        // state is then forced to the body, whatever the hit test found, so that the whole line is
        // moved rather than a single anchor.
        pCopy->HitTest(m_ptSelfDrawMenu);
        pCopy->m_iHitState = ESDHBody;
        pOwner->StartMoveSelfDraw(pCopy, m_ptSelfDrawMenu);
        ReDrawAysnc();
        return true;
    }
    case kCmdSdDelete: {
        // The selected line may have been found in another region than the current one; in that
        // case nothing is deleted.
        CChartRegion* pCur = SdRegionHolds(m_pRegionCurrent, pCurve) ? m_pRegionCurrent : nullptr;
        if (!pCur)
            return true;  // the menu's region no longer holds it
        if (pCurve->BeDrawAlarmCurve()) {
            // The store deletes the alarm; its notification removes the curve.
            OnDrawAlarmCurve(1, pCurve, kAlarmDelete);
            // pCurve may be a dangling pointer by now, so it is only compared. If the store call
            // did nothing, for instance because m_bShowDrawAlarm is off, the line is still listed
            // and stays selected.
            if (!SdRegionHolds(pCur, pCurve))
                m_pSelectedCurve = nullptr;  // gone with the notification: no stale selection
            return true;
        }
        // pCurve must not be used after this call, so the selection that still points to it is
        // cleared next.
        pCur->RemoveSelfDrawCurve(pCurve);
        m_pSelectedCurve = nullptr;
        pCur->SetDrawFlag(0x60000000);
        if (m_hWnd)
            Invalidate();
        return true;
    }
    default: return false;
    }
    // Reached only by the style, width and show-data commands; the other cases have already
    // returned.
    pNode->m_bChanged = true;
    ReDrawAysnc();
    return true;
}

// Second half of the colour command. The selection is resolved again, so a line deleted since the
// dialog was opened is simply skipped.
void CIoViewChart::ApplyDrawingColor(COLORREF clr)
{
    CSelfDrawCurve* pCurve = GetSelectedSelfDraw();
    if (!pCurve || !pCurve->GetNode())
        return;
    pCurve->GetNode()->m_clr = clr;
    pCurve->GetNode()->m_bChanged = true;
    ReDrawAysnc();
}

// Gives each chart cycle one number, by which a line is tied to the cycle it was drawn in.
// User-defined cycles carry their multiple above the low eight bits: a multiple of 7 adds 7 << 8 =
// 1792, so 7-minute and 10-minute charts get different keys. Without main data the key is 0.
int CIoViewChart::GetSelfDrawCycleKey() const
{
    const T_MerchNodeUserData* pMain = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    if (!pMain)
        return 0;
    const int iCycle = int(pMain->m_eTimeIntervalFull);
    if (iCycle == ENTIMinuteUser)
        return iCycle | (pMain->m_iTimeUserMultipleMinutes << 8);
    if (iCycle == ENTIDayUser)
        return iCycle | (pMain->m_iTimeUserMultipleDays << 8);
    return iCycle;
}

// Marks a node as belonging to the merchandise and cycle now on the chart; IsSelfDrawNodeShown
// later compares these same fields. Despite its name, m_iFirst holds the cycle key. Without a
// merchandise the market is -1 and the code empty.
void CIoViewChart::StampSelfDrawNode(CSelfDrawNode& node)
{
    const T_MerchNodeUserData* pMain = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    CMerch* pMerch = pMain ? pMain->m_pMerchNode : nullptr;
    node.m_pMerch = pMerch;
    node.m_iMarketId = pMerch ? pMerch->GetMarketId() : -1;
    node.m_StrMerchCode = pMerch ? pMerch->GetCode() : CString();
    node.m_iFirst = GetSelfDrawCycleKey();
}

// Decides whether a line belongs on the chart as it stands: same merchandise and, except for alarm
// lines, same cycle key. Without a main merchandise no line is shown.
bool CIoViewChart::IsSelfDrawNodeShown(const CSelfDrawNode& node)
{
    const T_MerchNodeUserData* pMain = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    const CMerch* pMerch = pMain ? pMain->m_pMerchNode : nullptr;
    if (!pMerch)
        return false;
    // A node whose merchandise is not resolved yet, such as one loaded from saved data, is matched
    // by market and code together; the code alone would not be enough.
    const bool bSameMerch = node.m_pMerch ? node.m_pMerch == pMerch
                                          : node.m_iMarketId == pMerch->GetMarketId() && node.m_StrMerchCode == pMerch->GetCode();
    if (!bSameMerch)
        return false;
    // Alarm lines come from the alarm store, which keeps their merchandise only.
    return node.m_eType == ESDTAlarmLine || node.m_eType == ESDTAlarmChannel || node.m_iFirst == GetSelfDrawCycleKey();
}

// Deletes the user's ordinary lines that the region shows at present, and drops null entries on
// the way.
void CIoViewChart::DelRegionSelfDrawCurves(CChartRegion* pRegion)
{
    if (!pRegion)
        return;
    std::vector<CSelfDrawCurve*>& a = pRegion->m_aSelfDrawCurves;
    // Runs backwards, so that removing an entry shifts only those already visited and none is
    // skipped.
    for (int i = int(a.size()) - 1; i >= 0; --i) {
        CSelfDrawCurve* p = a[size_t(i)];
        if (!p) {
            a.erase(a.begin() + i);
            continue;
        }
        if (p->BeDrawAlarmCurve())
            continue;  // alarm lines live as long as their record in the store
        if (!pRegion->IsSelfDrawShown(p))
            continue;  // the lines of another merchandise or cycle are not the user's to delete here
        // Done before the removal, so that the selection never refers to a removed line.
        if (static_cast<CDrawingCurve*>(p) == m_pSelectedCurve)
            m_pSelectedCurve = nullptr;
        pRegion->RemoveSelfDrawCurve(p);
    }
    if (m_pRegionMain) {
        m_pRegionMain->SetDrawFlag(0x60000000);
        if (m_hWnd)
            Invalidate();
    }
}

// Turns the nodes waiting in m_mapSelfDrawXml into curves. It can be called repeatedly: whatever
// cannot be placed yet, because its region or merchandise is not available, stays in the map for a
// later call.
void CIoViewChart::RestoreSelfDrawCurves()
{
    CAbsCenterManager* pCenter = GetCenterManager();
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    for (auto& e : m_mapSelfDrawXml) {
        // Key 0 is the main region, and key n is sub region n - 1, so key 3 means m_SubRegions[2].
        // Other keys find no region and keep their nodes.
        const int iRegion = e.first;
        CChartRegion* pRegion = nullptr;
        if (iRegion == 0)
            pRegion = m_pRegionMain;
        else if (iRegion >= 1 && iRegion <= m_SubRegions.GetSize())
            pRegion = m_SubRegions[iRegion - 1].m_pSubRegionMain;
        if (!pRegion)
            continue;
        std::vector<CSelfDrawNode*> aLeft;
        for (CSelfDrawNode* pNode : e.second) {
            if (!pNode)
                continue;
            if (!pNode->m_pMerch && pMerchs)
                pNode->m_pMerch = pMerchs->FindMerch(pNode->m_StrMerchCode, pNode->m_iMarketId);
            if (!pNode->m_pMerch) {
                aLeft.push_back(pNode);  // not drawn: its merchandise is unknown here
                continue;
            }
            auto* pCurve = new CSelfDrawCurve(pRegion);
            pCurve->SetNode(pNode);  // the curve owns its node from now on
            pRegion->AddSelfDrawCurve(pCurve);
        }
        // Only the unplaced nodes remain. Those handed to a curve must leave the map, or the next
        // call would give them a second owner.
        e.second.swap(aLeft);
    }
}

// Builds an alarm record from the line's node and passes it to the store as an addition, change or
// deletion. Nothing happens if iEnabled is 0, alarm lines are switched off, or the node, its
// merchandise or the main data is absent. After a deletion the curve may no longer exist, so
// neither it nor its node is used after the store call.
void CIoViewChart::OnDrawAlarmCurve(int iEnabled, CSelfDrawCurve* pCurve, int iCommand)
{
    if (!iEnabled || !pCurve || !m_bShowDrawAlarm)
        return;
    CSelfDrawNode* pNode = pCurve->GetNode();
    T_MerchNodeUserData* pMain = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
    if (!pNode || !pMain || !pNode->m_pMerch)
        return;
    CDrawAlarmManager* pStore = CDrawAlarmManager::Instance();
    _DrawAlarmCurve r;
    r.m_Condition.m_iMarketId = pNode->m_pMerch->GetMarketId();
    r.m_Condition.m_StrCode = pNode->m_pMerch->GetCode();
    // Type 0 is the straight alarm line; every other kind is recorded as 1.
    r.m_Condition.m_iType = pNode->m_eType == ESDTAlarmLine ? 0 : 1;
    r.m_Condition.m_iPeriod = int(pMain->m_eTimeIntervalFull);
    if (iCommand == kAlarmAdd && pNode->m_iAlarmId == 0) {
        // A new line takes the next free id of its condition, so a second line is not
        // refused as a copy of the first; the store's notification finds it by that id.
        std::vector<_DrawAlarmCurve> aAll;
        pStore->GetDrawAlarmCurve(aAll);
        int32_t iMax = 0;
        for (const _DrawAlarmCurve& c : aAll)
            if (c.m_Condition.m_iMarketId == r.m_Condition.m_iMarketId && c.m_Condition.m_StrCode == r.m_Condition.m_StrCode)
                iMax = std::max(iMax, c.m_iId);
        // Written to the node before the store is called, so that a notification sent during the
        // call can already match it.
        pNode->m_iAlarmId = iMax + 1;
    }
    r.m_iId = pNode->m_iAlarmId;
    r.m_aTime[0] = pNode->m_iTime1;
    r.m_aTime[1] = pNode->m_iTime2;
    r.m_aTime[2] = pNode->m_iTime3;
    r.m_aPrice[0] = pNode->m_fPrice1;
    r.m_aPrice[1] = pNode->m_fPrice2;
    r.m_aPrice[2] = pNode->m_fPrice3;
    r.m_Condition.m_iNumber = pNode->m_iAlarmNumber;
    switch (iCommand) {
    case kAlarmAdd:
        // Set ahead of the store call, so that it already holds if the store notifies the chart
        // from within that call.
        m_iDrawAlarmJustDrawn = 1;
        // Posted rather than called, so that the modal prompts open only after the drawing action
        // has finished.
        if (pStore->AddAlarmCurve(r) && GetSafeHwnd())
            PostMessage(kMsgDrawAlarmTip);
        break;
    case kAlarmModify: pStore->ModifyAlarmCurve(r); break;
    case kAlarmDelete: pStore->DelAlarmCurve(r); break;
    default: break;
    }
}

LRESULT CIoViewChart::OnDrawAlarmTipMsg(WPARAM, LPARAM)
{
    ShowDrawAlarmTips();
    return 0;
}

// Two independent prompts, one after the other: the expiry tip if the store asks for it, then an
// offer to switch the alarm centre on if its flag is off.
void CIoViewChart::ShowDrawAlarmTips()
{
    CDrawAlarmManager* pStore = CDrawAlarmManager::Instance();
    if (pStore->BeShowExpireTip()) {
        CDlgDrawAlarmTip Dlg(this);
        Dlg.DoModal();
    }
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CAlarmCenterNew* pCentre = pDoc ? pDoc->m_pAlarmCenter : nullptr;
    // The question comes last in the condition, so the user is asked only when an alarm centre
    // exists and is switched off.
    if (pCentre && !pCentre->GetAlarmFlag() &&
        TipsMessageBox(pStore->GetAlarmNoOpenTipInfo(), nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES)
        pCentre->SetAlarmFlag(1);
}
