// The chart's region tree: the base layout, axis sizes, sub regions added and deleted with
// their limits, painting, and indicators placed into regions after a suitability check.
#include "ioview/chart/IoViewChart.h"

#include "ctrlpack/BiSplitterWnd.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "indicalc/FormulaLib.h"
#include "ioview/chart/CloudIndexCurves.h"
#include "ioview/chart/IndexParamsDialog.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

#include <algorithm>

namespace {

// AddSubRegion takes this set except for chart types 1 and 8, which use the next one; the two
// differ only in the 0x8000 bit.
constexpr uint32_t kSubRegionFlags = 0x71;
constexpr uint32_t kSubRegionFlagsKLine = 0x8071;
constexpr uint32_t kSubYRegionFlags = 0x10004;
constexpr uint32_t kRegionFlagPlaced = 64;
constexpr uint32_t kRegionFlagRightBlank = 0x4000;
constexpr uint32_t kRegionFlagNoIndex = 2048;
constexpr int kDefaultSubHeight = 100;
// AddSubRegion refuses a region below this height before it creates anything, so a refusal leaves
// the tree as it was.
constexpr int kMinSubHeight = 20;
// Upper limit for the share of all sub regions in the height they have together with the main
// region. AddSubRegion tests it only when a sub region already exists.
constexpr float kMaxSubRatio = 0.6f;

// The intraday charts (0, 2 and the arbitrage trend, 5) label prices on the left.
bool HasLeftAxis(int iChartType)
{
    return iChartType == 0 || iChartType == 2 || iChartType == 5;
}

// Shifts the rectangle and keeps its height; the children of the region are not moved here. Null
// is accepted so that callers can pass a main region and its two Y axes in one loop although an
// axis may be missing.
void MoveRect(CRegion* p, int dy)
{
    if (!p)
        return;
    CRect rc = p->GetRectView();
    rc.OffsetRect(0, dy);
    p->SetRectView(rc);
}

// Moves one edge only, so the height changes with it. The caller must move the neighbouring
// region's edge by the same amount, or the two overlap or leave a gap.
void SetBottom(CRegion* p, int iBottom)
{
    if (!p)
        return;
    CRect rc = p->GetRectView();
    rc.bottom = iBottom;
    p->SetRectView(rc);
}

void SetTop(CRegion* p, int iTop)
{
    if (!p)
        return;
    CRect rc = p->GetRectView();
    rc.top = iTop;
    p->SetRectView(rc);
}

void SetVertical(CRegion* p, int iTop, int iBottom)
{
    if (!p)
        return;
    CRect rc = p->GetRectView();
    rc.top = iTop, rc.bottom = iBottom;
    p->SetRectView(rc);
}

// Lists the places a formula's flags allow, for the refusal text of IsIndexSupported. Both flags
// give 主图\副图, and neither gives an empty string.
CString RegionString(DWORD dwFlag)
{
    CString Str;
    if (dwFlag & EFFMainChart)
        Str += L"主图";
    if (dwFlag & EFFSubChart) {
        if (!Str.IsEmpty())
            Str += L"\\";
        Str += L"副图";
    }
    return Str;
}

}  // namespace

// ---- layout ------------------------------------------------------------------------------------

void CIoViewChart::SplitRegion()
{
    // The bits are set even when there is no main region, so code that tests kStateSplit must test
    // m_pRegionMain as well, as DrawPart does.
    m_uiChartState |= kStateSplit | kStateSplitDone;
    if (!m_pRegionMain)
        return;
    CRect rcView;
    CRegionViewParam* pParam = m_pRegionMain->GetViewParam();
    if (pParam && pParam->GetViewRegionRect(&rcView))
        m_pRegionMain->SetRectView(rcView);
    // The time axis is split off while the main region still has its full width, and the Y axes
    // come last. The axis has corner regions of its own for that reason, and they must stay as
    // wide as the Y axes above them.
    if (m_pRegionXAxis)
        m_pRegionMain->SplitRegion(m_pRegionXAxis, ESDBottom, CSize(1, 12));
    // The anchor starts with no height, directly above the time axis. It marks the place where
    // AddSubRegion splits in each new sub region.
    if (m_pRegionSubAnchor)
        m_pRegionMain->SplitRegion(m_pRegionSubAnchor, ESDBottom, CSize(1, 0));
    if (m_pRegionXAxis && m_pRegionXAxisLeft && HasLeftAxis(m_iChartType))
        m_pRegionXAxis->SplitRegion(m_pRegionXAxisLeft, ESDLeft, CSize(28, 12));
    if (m_pRegionXAxis && m_pRegionXAxisRight)
        m_pRegionXAxis->SplitRegion(m_pRegionXAxisRight, ESDRight, CSize(0, 12));
    if (m_pRegionLeftY && HasLeftAxis(m_iChartType))
        m_pRegionMain->SplitRegion(m_pRegionLeftY, ESDLeft, CSize(28, 12));
    // A disabled right axis is still split in, with width 0, so that UpdateAxisSize can widen it
    // later without changing the tree.
    if (m_pRegionRightY)
        m_pRegionMain->SplitRegion(m_pRegionRightY, ESDRight, CSize(m_iEnableRightY ? 28 : 0, 12));
}

// Fits the layout to the axis texts in two steps: first the time axis takes its text height, then
// the Y axes share one width. Rectangles are touched only where a size differs, and the nested
// layout runs only after such a change. DrawPart passes 0 after drawing so that no further redraw
// is queued; AddSubRegion passes 1 to force one.
void CIoViewChart::UpdateAxisSize(unsigned long ulRelayout)
{
    if (!m_pRegionMain)
        return;
    if (ulRelayout) {
        m_pRegionMain->SetDrawFlag(ERDFLayout);
        ReDrawAysnc();
    }
    bool bChanged = false;
    if (m_pRegionXAxis && m_hWnd) {
        // The time axis's text height is known before its first paint, so regions laid out
        // now keep their heights when it is drawn.
        CClientDC dc(this);
        m_pRegionXAxis->SetAxisTextFont(GetIoViewFontObject(ESFSmall));
        m_pRegionXAxis->MeasureAxisText(&dc);
    }
    // Without a time axis the height falls back to 12, the size SplitRegion gives that axis.
    const int H = m_pRegionXAxis ? m_pRegionXAxis->m_iAxisTextHeight : 12;
    m_pRegionMain->SetTopSkip(32);
    // Chart type 4 counts as K-line here, while AddSubRegion's own test covers only 1 and 8. With
    // H = 12 the Y axes skip 26 at the top for these kinds and 20 for the others.
    const bool bKLineKind = m_iChartType == 1 || m_iChartType == 4 || m_iChartType == 8;
    for (CChartRegion* p : {m_pRegionLeftY, m_pRegionRightY})
        if (p)
            p->SetTopSkip(bKLineKind ? H + 14 : H + 8);
    // Blank room kept to the right of the newest node. A main region 800 wide with a ratio of 0.25
    // gives 200, and the sub regions get the same value below so that their nodes stay in line
    // with the main chart.
    const int R = m_bSplitRightSpace ? int(float(m_pRegionMain->GetRectView().Width()) * m_fSplitRightSpaceRatio) : 0;
    m_pRegionMain->SetRightSkip(R);
    if (m_bSplitRightSpace)
        m_pRegionMain->AddFlag(kRegionFlagRightBlank);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
        // The top skip set here replaces the 18 that AddSubRegion starts with; H = 12 gives 16.
        const T_SubRegionParam& s = m_SubRegions[i];
        for (CChartRegion* p : {s.m_pSubRegionMain, s.m_pSubRegionYLeft, s.m_pSubRegionYRight})
            if (p)
                p->SetTopSkip(H + 4);
        if (s.m_pSubRegionMain)
            s.m_pSubRegionMain->SetRightSkip(R);
    }

    // The time axis takes the height of its text; what lies above it follows.
    if (m_pRegionXAxis && m_pRegionXAxis->GetParent()) {
        // Positive when the axis must grow. With H = 15 and a present height of 12, dh is 3: the
        // axis top and the anchor go up by 3 and the region just above gives up 3 at its bottom. A
        // negative dh moves everything the other way.
        const int dh = H - m_pRegionXAxis->GetRectView().Height();
        if (dh != 0) {
            bChanged = true;
            SetTop(m_pRegionXAxis, m_pRegionXAxis->GetRectView().top - dh);
            for (CChartRegion* p : {m_pRegionXAxisLeft, m_pRegionXAxisRight})
                if (p && p->GetParent() == m_pRegionXAxis)
                    SetTop(p, m_pRegionXAxis->GetRectView().top);
            MoveRect(m_pRegionSubAnchor, -dh);
            // The last array entry is the lowest sub region, since AddSubRegion appends and places
            // each new one directly above the time axis. Without sub regions the main region
            // borders the axis and gives up the height itself.
            CRegion* pLowest = m_SubRegions.GetSize() > 0 ? m_SubRegions[m_SubRegions.GetSize() - 1].m_pSubRegionMain
                                                          : static_cast<CRegion*>(m_pRegionMain);
            SetBottom(pLowest, pLowest->GetRectView().bottom - dh);
        }
    }

    // One width for every left axis: the widest text any of them needs.
    auto inTree = [](CRegion* p) { return p && p->GetParent(); };
    int W = 0;
    // Left axes count only while they have a parent. For charts without a left axis AddSubRegion
    // creates one but does not split it in, and its width must not influence the others.
    if (inTree(m_pRegionLeftY))
        W = std::max(W, m_pRegionLeftY->m_iAxisTextMaxWidth);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (inTree(m_SubRegions[i].m_pSubRegionYLeft))
            W = std::max(W, m_SubRegions[i].m_pSubRegionYLeft->m_iAxisTextMaxWidth);
    if (m_pRegionRightY)
        W = std::max(W, m_pRegionRightY->m_iAxisTextMaxWidth);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (m_SubRegions[i].m_pSubRegionYRight)
            W = std::max(W, m_SubRegions[i].m_pSubRegionYRight->m_iAxisTextMaxWidth);
    // Before any axis measured its text (nothing drawn yet) the split widths stay.
    const bool bMeasured = W > 0;
    // One pixel and the label inset are added to the widest text: 40 with an inset of 4 gives 45.
    // The inset is left out while nothing has been measured.
    W += 1 + (bMeasured ? GetYAxisLabelInset() : 0);
    // Holds the axis's outer edge and moves the inner one, then moves the owner's touching edge by
    // the same difference. A left axis from 0 to 28 widened to 45 has d = 17, and the owner's left
    // edge goes from 28 to 45. An axis without a parent is left alone.
    auto setWidth = [&](CChartRegion* pAxis, CChartRegion* pOwner, bool bLeft, int iWidth) {
        if (!inTree(pAxis))
            return;
        CRect rc = pAxis->GetRectView();
        const int d = iWidth - rc.Width();
        if (d == 0)
            return;
        bChanged = true;
        if (bLeft)
            rc.right = rc.left + iWidth;
        else
            rc.left = rc.right - iWidth;
        pAxis->SetRectView(rc);
        // The owner gives way only if it really is the axis's parent; otherwise its rectangle has
        // no edge in common that must follow.
        if (pOwner && pOwner == pAxis->GetParent()) {
            CRect rcOwner = pOwner->GetRectView();
            bLeft ? rcOwner.left += d : rcOwner.right -= d;
            pOwner->SetRectView(rcOwner);
        }
    };
    // With nothing measured, the present width of the right axis serves for all. A disabled axis
    // has width 0, and then the split width of 28 is used.
    if (!bMeasured && m_pRegionRightY)
        W = m_pRegionRightY->GetRectView().Width() > 0 ? m_pRegionRightY->GetRectView().Width() : 28;
    setWidth(m_pRegionLeftY, m_pRegionMain, true, W);
    setWidth(m_pRegionXAxisLeft, m_pRegionXAxis, true, W);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        setWidth(m_SubRegions[i].m_pSubRegionYLeft, m_SubRegions[i].m_pSubRegionMain, true, W);
    // Disabling the right axis narrows it to nothing in every region and in the time axis corner,
    // but leaves the regions in the tree.
    const int WR = m_iEnableRightY ? W : 0;
    if (m_pRegionRightY) {
        setWidth(m_pRegionRightY, m_pRegionMain, false, WR);
        setWidth(m_pRegionXAxisRight, m_pRegionXAxis, false, WR);
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
            setWidth(m_SubRegions[i].m_pSubRegionYRight, m_SubRegions[i].m_pSubRegionMain, false, WR);
    }
    const CRect& rcMain = m_pRegionMain->GetRectView();
    // Nested sizing runs only when there is room to lay out. With H = 12 the main region must be
    // higher than 20 and wider than 3, which a window still being created or folded away may not
    // reach.
    if (bChanged && rcMain.Height() > H + 8 && rcMain.Width() > 3)
        m_pRegionMain->NestSizeAll();
}

// ---- sub regions ---------------------------------------------------------------------------------

int CIoViewChart::AddSubRegion(unsigned long ulFromXml, unsigned long ulShowTip, unsigned long ulUserOperate, int iHeight)
{
    // Adds a region at the bottom of the stack. Its height comes out of the main region, and the
    // older sub regions move up. The main region and the anchor from SplitRegion must exist, and
    // all refusals come before the first change. The result is 1 when the region was added, else
    // 0.
    if (!m_pRegionMain || !m_pRegionSubAnchor || m_SubRegions.GetSize() >= kMaxSubRegions)
        return 0;
    int S = 0;
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        S += m_SubRegions[i].m_pSubRegionMain->GetRectView().Height();
    if (S > 0) {
        // The new region's height is taken from the main region, so the sum below the line stays
        // the same and only the sub regions' share grows. One sub region of 100 under a main
        // region of 400 gives 200 / 500 = 0.4 and passes; under a main region of 200 it gives 200
        // / 300 = 0.67 and is refused. The default height is used here whatever iHeight says.
        const float fRatio = float(S + kDefaultSubHeight) / float(S + m_pRegionMain->GetRectView().Height());
        if (fRatio > kMaxSubRatio) {
            if (ulShowTip)
                ShowChartToast(LgConvertTS(L"当前主副图比例不支持继续拆分副图！"), true);
            return 0;
        }
    }

    const int iNumber = int(m_SubRegions.GetSize());
    int h = iHeight;
    bool bUserOperate = ulUserOperate != 0;
    // A height given by the caller wins over the saved layout, which is looked up only when
    // iHeight is 0.
    if (h == 0) {
        h = kDefaultSubHeight;
        if (ulFromXml) {
            for (const IChartRegionData::_Region_XML& r : m_aRegionXml) {
                // Saved region ids count from 1, the array from 0: the first sub region has
                // iNumber 0 and looks for id 1.
                if (r.iRegionId != iNumber + 1)
                    continue;
                // A saved ratio has precedence over a saved height and refers to the client
                // height, that of the parent while this window has no area. If neither is saved,
                // the default stays.
                if (r.fHeightRatio != 0) {
                    CRect rc;
                    if (m_hWnd)
                        GetClientRect(&rc);
                    if (rc.IsRectEmpty() && GetParent())
                        GetParent()->GetClientRect(&rc);
                    h = int(float(rc.Height()) * float(r.fHeightRatio));
                } else if (r.iHeight != 0) {
                    h = r.iHeight;
                }
                bUserOperate = r.bUserOperate != 0;
                // The default height is also the upper limit for a restored region. A ratio of
                // 0.125 of 480 gives 60, while 0.25 of 600 gives 150 and is cut to 100.
                h = std::min(h, kDefaultSubHeight);
                break;
            }
        }
    }
    // This also catches a saved ratio applied while neither window has an area, since the height
    // then comes out as 0.
    if (h < kMinSubHeight) {
        if (ulShowTip)
            ShowChartToast(CLanguage::GetInistance().TranslateText(L"IoViewChart_1957_0", L"窗口高度不够."), false);
        return 0;
    }

    // The bottom edge of the main region now borders a sub region and can be dragged. DelSubRegion
    // switches this off again with the last sub region.
    for (CChartRegion* p : {m_pRegionMain, m_pRegionLeftY, m_pRegionRightY})
        if (p)
            p->SetBottomDragAble(true);
    CChartRegionViewParam* pParam = m_pRegionMain->GetChartViewParam();
    const bool bKLineKind = m_iChartType == 1 || m_iChartType == 8;
    CString StrName;
    StrName.Format(L"Sub%d", iNumber);
    // The view owns this object and its two Y axes through the T_SubRegionParam entry;
    // DelSubRegion frees them.
    auto* pSub = new CChartRegion(pParam, this, StrName, bKLineKind ? kSubRegionFlagsKLine : kSubRegionFlags, nullptr,
                                  bUserOperate);
    pSub->SetFace(this);
    pSub->SetRegionData(this);
    pSub->SetDataSourceRegion(m_pRegionMain);
    pSub->SetTopSkip(18);
    pSub->SetBottomSkip(0);
    pSub->SetRightSkip(0);
    if (m_pRegionDrawNotify) {
        pSub->AddDrawNotify(m_pRegionDrawNotify, EDNBeforeCurves);
        pSub->AddDrawNotify(m_pRegionDrawNotify, EDNAfterCurves);
    }
    // The split only links the region into the tree at the anchor with a nominal size. Its real
    // height is set further down by moving the edges.
    m_pRegionSubAnchor->SplitRegion(pSub, ESDSub, CSize(1, 1));

    // Builds one Y axis for the new region. It is registered as dependent on pSub and takes its
    // data from there, so its scale follows the sub region and not the main chart.
    auto makeY = [&](const wchar_t* pszFormat, bool bLeft) {
        CString StrY;
        StrY.Format(pszFormat, iNumber);
        auto* pY = new CChartRegion(pParam, this, StrY, kSubYRegionFlags | (bLeft ? uint32_t(ECRFYAxisLeft) : 0u));
        pY->SetFace(this);
        pY->SetRegionData(this);
        pY->SetTopSkip(18);
        pY->SetBottomSkip(0);
        if (bLeft) {
            // The left axis object is created for each chart type but enters the tree only where
            // prices are labelled on the left. Elsewhere it has no parent, which is what
            // UpdateAxisSize tests.
            if (HasLeftAxis(m_iChartType))
                pSub->SplitRegion(pY, ESDLeft, CSize(28, 1));
        } else {
            // Taking over the present width of the main right axis keeps the plot areas aligned
            // from the start, also when that axis is switched off and has width 0.
            pSub->SplitRegion(pY, ESDRight, CSize(m_pRegionRightY ? m_pRegionRightY->GetRectView().Width() : 0, 1));
        }
        pSub->AddYDependentRegion(pY);
        if (m_pRegionDrawNotify)
            pY->AddDrawNotify(m_pRegionDrawNotify, EDNBeforeCurves);
        pY->SetDataSourceRegion(pSub);
        return pY;
    };
    T_SubRegionParam Param;
    Param.m_pSubRegionMain = pSub;
    Param.m_pSubRegionYLeft = makeY(L"LeftYSub%d", true);
    Param.m_pSubRegionYRight = makeY(L"RightYSub%d", false);
    // Array order is screen order from top to bottom. StackSubRegions, UpdateAxisSize and
    // DelSubRegion depend on it.
    m_SubRegions.Add(Param);

    // The new region takes h from the main region's bottom; older ones move up with it.
    SetBottom(m_pRegionMain, m_pRegionMain->GetRectView().bottom - h);
    SetTop(pSub, pSub->GetRectView().top - h);
    const CRect& rcSub = pSub->GetRectView();
    if (!(m_iChartType == 0 && !ulFromXml)) {
        SetVertical(Param.m_pSubRegionYLeft, rcSub.top, rcSub.top + h);
        SetVertical(Param.m_pSubRegionYRight, rcSub.top, rcSub.top + h);
    }
    pSub->AddFlag(kRegionFlagPlaced);
    // The new region takes over the crosshair state of the main region, so the cross does not stop
    // at its border.
    pSub->ActiveCross(m_pRegionMain->IsActiveCross());
    // Stops before the last entry, the new region, which is already in place and keeps the time
    // axis as its lower neighbour. Example with the axis at 500: main 0 to 400 and an old region
    // 400 to 500; adding 100 gives main 0 to 300, old 300 to 400, new 400 to 500.
    for (INT_PTR i = 0; i + 1 < m_SubRegions.GetSize(); ++i) {
        const T_SubRegionParam& s = m_SubRegions[i];
        for (CChartRegion* p : {s.m_pSubRegionMain, s.m_pSubRegionYLeft, s.m_pSubRegionYRight}) {
            if (!p)
                continue;
            p->SetBottomDragAble(true);
            MoveRect(p, -h);
        }
    }
    // Chart type 1 keeps the heights by region for StackSubRegions. The map is filled anew because
    // it must hold the regions of the array and no others.
    if (m_iChartType == 1) {
        m_mapSubRegionHeight.clear();
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
            m_mapSubRegionHeight[m_SubRegions[i].m_pSubRegionMain] = m_SubRegions[i].m_pSubRegionMain->GetRectView().Height();
    }
    m_pRegionMain->NestSizeAll();
    // While a saved layout is restored, the axis pass and the full redraw are skipped for each
    // region. The next paint of a split chart runs UpdateAxisSize in any case.
    if (!ulFromXml) {
        UpdateAxisSize(1);
        m_pRegionMain->SetDrawFlag(ERDFAll);
    }
    // The new region becomes the current one, the target of BuildRegionIndexMenu and
    // AdjustIndexParams.
    m_pRegionCurrent = pSub;
    return 1;
}

// Reverses AddSubRegion in a fixed order: indicators, tree links, neighbouring rectangles, array
// and height map, edited formulas, notification, and the objects last. Null and the main region
// are refused with 0. With bNestSize false the caller must run the nested layout itself.
int CIoViewChart::DelSubRegion(CChartRegion* pRegion, unsigned long ulSecond, bool bNestSize)
{
    (void)ulSecond;
    if (!pRegion || pRegion == m_pRegionMain)
        return 0;
    // Cleared first, so that nothing called further down finds a current region that is on its way
    // out.
    if (pRegion == m_pRegionCurrent)
        m_pRegionCurrent = nullptr;
    INT_PTR iPos = -1;
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (m_SubRegions[i].m_pSubRegionMain == pRegion)
            iPos = i;
    const bool bUserOperated = pRegion->GetUserRegionOperate();

    for (INT_PTR r = 0; r < m_MerchParamArray.GetSize(); ++r) {
        T_MerchNodeUserData* pData = m_MerchParamArray[r];
        if (!pData)
            continue;
        // The sets are gathered before the first one is removed, because removal changes the list
        // that is being walked by index. A set is freed only if RemoveIndexParam did take it out.
        std::vector<T_IndexParam*> aIn;
        for (int k = 0; k < pData->GetIndexParamNum(); ++k)
            if (T_IndexParam* p = pData->GetIndexParam(k); p && p->pRegion == pRegion)
                aIn.push_back(p);
        for (T_IndexParam* p : aIn)
            if (RemoveIndexParam(p))
                FreeIndexParam(p);
    }
    // The height is needed after the region has left the tree, so it is read while the rectangle
    // still counts.
    const int h = pRegion->GetRectView().Height();
    // A region that is not in the array has lost its indicators by now, and this counts as
    // success; its object is neither detached nor freed here.
    if (iPos < 0)
        return 1;
    // A copy, not a reference: RemoveAt below destroys the entry, while the three pointers are
    // used up to the deletes at the end.
    const T_SubRegionParam Param = m_SubRegions[iPos];
    // The axes are children of the sub region and are detached before it. The memory stays valid
    // until the deletes at the end of the method.
    for (CChartRegion* p : {Param.m_pSubRegionYLeft, Param.m_pSubRegionYRight, Param.m_pSubRegionMain}) {
        if (!p)
            continue;
        p->Destruct();
        p->Delete();
    }
    const INT_PTR iCount = m_SubRegions.GetSize();
    // The count still includes the region being removed. When the lowest goes, the one above it
    // becomes the neighbour of the time axis, and its bottom edge must no longer be draggable.
    if (iPos == iCount - 1 && iCount > 1) {
        const T_SubRegionParam& n = m_SubRegions[iPos - 1];
        for (CChartRegion* p : {n.m_pSubRegionMain, n.m_pSubRegionYLeft, n.m_pSubRegionYRight})
            if (p)
                p->SetBottomDragAble(false);
    }
    if (iCount == 1)
        for (CChartRegion* p : {m_pRegionMain, m_pRegionLeftY, m_pRegionRightY})
            if (p)
                p->SetBottomDragAble(false);

    SetBottom(m_pRegionMain, m_pRegionMain->GetRectView().bottom + h);
    // Only the regions above the removed one move down; those below keep their place. Main 0 to
    // 300, A 300 to 400, B 400 to 500: without B, main ends at 400 and A takes 400 to 500; without
    // A, main ends at 400 and B stays.
    for (INT_PTR i = 0; i < iPos; ++i) {
        const T_SubRegionParam& s = m_SubRegions[i];
        for (CChartRegion* p : {s.m_pSubRegionMain, s.m_pSubRegionYLeft, s.m_pSubRegionYRight})
            MoveRect(p, h);
    }
    if (m_pRegionSubAnchor && m_pRegionXAxis) {
        CRect rc = m_pRegionSubAnchor->GetRectView();
        // The anchor goes back to zero height on top of the time axis, where the next AddSubRegion
        // expects it.
        rc.top = rc.bottom = m_pRegionXAxis->GetRectView().top;
        m_pRegionSubAnchor->SetRectView(rc);
    }
    // The entry must be out of both the array and the map before RedistributeSubRegionHeight,
    // which walks the one and reads the other and could otherwise hand the height to the region
    // being deleted.
    m_SubRegions.RemoveAt(iPos);
    m_mapSubRegionHeight.erase(pRegion);
    if (bNestSize)
        m_pRegionMain->NestSizeAll();
    if (m_iChartType == 1)
        RedistributeSubRegionHeight(bUserOperated, h);
    // Edited formulas are kept by region pointer, so the entry has to go before the region is
    // freed. A later region could get the same address.
    RemoveEditedContent(pRegion);
    // Their curves told the view of their end as the regions were emptied above.
    for (CChartRegion* p : {Param.m_pSubRegionYLeft, Param.m_pSubRegionYRight, Param.m_pSubRegionMain})
        if (p)
            OnChartRegionGone(p);
    delete Param.m_pSubRegionYLeft;
    delete Param.m_pSubRegionYRight;
    delete Param.m_pSubRegionMain;
    return 1;
}

// Places the sub regions one below the other from the main region's bottom, in array order. A
// height in the map wins over the rectangle. With the main bottom at 300 and heights of 80 and 120
// they take 300 to 380 and 380 to 500. The main region must exist and have its final bottom edge
// already.
void CIoViewChart::StackSubRegions()
{
    int y = m_pRegionMain->GetRectView().bottom;
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
        const T_SubRegionParam& s = m_SubRegions[i];
        auto it = m_mapSubRegionHeight.find(s.m_pSubRegionMain);
        const int h = it != m_mapSubRegionHeight.end() ? it->second : s.m_pSubRegionMain->GetRectView().Height();
        for (CChartRegion* p : {s.m_pSubRegionMain, s.m_pSubRegionYLeft, s.m_pSubRegionYRight})
            SetVertical(p, y, y + h);
        y += h;
    }
}

// Hands the height of a deleted user region to another user region instead of leaving it with the
// main chart, to which DelSubRegion has just given it. Main 0 to 400 and one user region 400 to
// 500, with 100 freed: the region gets 200, main ends at 300 again, and the region takes 300 to
// 500.
void CIoViewChart::RedistributeSubRegionHeight(bool bUserOperated, int iHeight)
{
    if (m_iChartType == 1 && bUserOperated && m_pRegionMain) {
        CChartRegion* pReceiver = nullptr;
        CChartRegion* pFirstUser = nullptr;
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
            CChartRegion* p = m_SubRegions[i].m_pSubRegionMain;
            if (!p->GetUserRegionOperate())
                continue;
            if (!pFirstUser)
                pFirstUser = p;
            auto it = m_mapSubRegionHeight.find(p);
            const int h = it != m_mapSubRegionHeight.end() ? it->second : p->GetRectView().Height();
            // The first user region with room beyond its title skip is preferred. If all of them
            // are folded to less, the first user region takes the height, and if there is none,
            // the main region keeps it.
            if (!pReceiver && h > p->GetTopSkip())
                pReceiver = p;
        }
        if (!pReceiver)
            pReceiver = pFirstUser;
        if (pReceiver) {
            auto it = m_mapSubRegionHeight.find(pReceiver);
            const int h = it != m_mapSubRegionHeight.end() ? it->second : pReceiver->GetRectView().Height();
            m_mapSubRegionHeight[pReceiver] = h + iHeight;
            // The main region shrinks before StackSubRegions, which starts at its bottom edge.
            SetBottom(m_pRegionMain, m_pRegionMain->GetRectView().bottom - iHeight);
            StackSubRegions();
            if (m_pRegionSubAnchor && m_pRegionXAxis) {
                CRect rc = m_pRegionSubAnchor->GetRectView();
                rc.top = rc.bottom = m_pRegionXAxis->GetRectView().top;
                m_pRegionSubAnchor->SetRectView(rc);
            }
            m_pRegionMain->NestSizeAll();
        }
    }
    // Runs on each path, also when nothing was handed over, so that the map holds the heights the
    // last layout left and no removed regions.
    m_mapSubRegionHeight.clear();
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        m_mapSubRegionHeight[m_SubRegions[i].m_pSubRegionMain] = m_SubRegions[i].m_pSubRegionMain->GetRectView().Height();
}

// ---- drawing ---------------------------------------------------------------------------------------

void CIoViewChart::ApplyRegionFaces()
{
    // DrawPart calls this before each drawing of the regions, so changed colours or fonts show
    // with the next redraw and need no other step.
    const COLORREF clrBack = GetIoViewColor(ESCBackground);
    const COLORREF clrBorder = GetIoViewColor(ESCChartAxisLine);
    const COLORREF clrTitle = GetIoViewColor(ESCText);
    const COLORREF clrRule = GetIoViewColor(ESCFall);
    CFont* pFont = GetIoViewFontObject(ESFSmall);
    auto apply = [&](CChartRegion* p) {
        if (!p)
            return;
        p->SetBackColor(clrBack);
        p->SetBorderColor(clrBorder);
        p->SetGridColor(clrBorder);
        p->SetTitleColor(clrTitle);
        p->SetAxisTextColor(clrBorder);
        p->SetAxisRuleColor(clrRule);
        p->SetAxisTextFont(pFont);
        p->SetTitleFont(pFont);
    };
    apply(m_pRegionMain);
    // The anchor has no area of its own and gets only the border colour.
    if (m_pRegionSubAnchor)
        m_pRegionSubAnchor->SetBorderColor(clrBorder);
    for (CChartRegion* p : {m_pRegionXAxis, m_pRegionXAxisLeft, m_pRegionXAxisRight, m_pRegionLeftY, m_pRegionRightY})
        apply(p);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
        apply(m_SubRegions[i].m_pSubRegionMain);
        apply(m_SubRegions[i].m_pSubRegionYLeft);
        apply(m_SubRegions[i].m_pSubRegionYRight);
    }
}

void CIoViewChart::Draw()
{
    // A null update rectangle makes DrawPart copy the whole picture.
    DrawPart(m_pPaintUpdate);
}

namespace {

// What a newest-node pass of the regions changes: in each region with curves the strip of its
// newest node and the part of the title band above its curves the pass drew.
void NewestNodeRects(CChartRegion* pRegion, std::vector<CRect>& aRects)
{
    // No region or an empty strip adds nothing, so the caller can pass each region without a test.
    const CRect rcStrip = pRegion ? pRegion->GetLastNodeStrip() : CRect();
    if (rcStrip.IsRectEmpty())
        return;
    aRects.push_back(rcStrip);
    // The titles' band as far as the pass drew it (the rest of the band kept its pixels).
    const std::vector<CRect>& aDirty = pRegion->GetDirtyRects();
    aRects.insert(aRects.end(), aDirty.begin(), aDirty.end());
}

}  // namespace

// Draws into a memory picture that is kept between paints, then copies all of it or only the
// changed parts to the screen. bNewestPush stays fixed and selects the way of copying; bNewestOnly
// starts from it and can only fall to false, as soon as more than the newest node was drawn.
void CIoViewChart::DrawPart(const CRect* pUpdate)
{
    // Only a paint the redraw timer caused for a newest-bar push, and nothing else invalidated
    // meanwhile, may draw less.
    CRect rcIn;
    // The intersection equals the update rectangle only if the update lies wholly inside the
    // pushed area. A push for 0 to 100 with an update of 0 to 200 fails this test and gets the
    // full paint.
    const bool bNewestPush = m_bNewestOnlyPaint && pUpdate && rcIn.IntersectRect(pUpdate, &m_rcNewestPaint) &&
                             rcIn == *pUpdate;
    // The mark holds for one paint. It is cleared before the early returns, so a later ordinary
    // paint cannot be taken for a push.
    m_bNewestOnlyPaint = false;
    if (!m_hWnd)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty())
        return;
    bool bNewestOnly = bNewestPush;
    if (!m_pMemDC || m_pMemDC->GetSize() != rcClient.Size()) {
        m_pMemDC = std::make_unique<CMemDCEx>();
        CClientDC dcRef(this);
        // When the bitmap cannot be created the pointer is reset, so this paint draws nothing and
        // the next one tries again.
        if (!m_pMemDC->Create(rcClient.Width(), rcClient.Height(), &dcRef)) {
            m_pMemDC.reset();
            return;
        }
        // A new bitmap holds no earlier picture, so each region has to draw in full and copying
        // strips alone would not do.
        if (m_pRegionMain)
            m_pRegionMain->SetDrawFlag(ERDFAll);
        bNewestOnly = false;
    }
    std::vector<CRect> aNewest;
    if ((m_uiChartState & kStateSplit) && m_pRegionMain) {
        ApplyRegionFaces();
        bool bDragging = false;
        // Walks up to the nearest splitter window, which need not be the direct parent.
        for (CWnd* p = GetParent(); p; p = p->GetParent())
            if (p->IsKindOf(RUNTIME_CLASS(CBiSplitterWnd))) {
                bDragging = static_cast<CBiSplitterWnd*>(p)->BeTracking() != 0;
                break;
            }
        m_pRegionMain->m_bSplitterDragging = bDragging;
        OnBeforeReDraw(0);
        // A newest-node pass changes little of the picture, unless something else asked for
        // more meanwhile or a region's scale moved (it then draws whole).
        std::vector<CRegion*> aAll;
        m_pRegionMain->GetRoot()->GetAllRegions(aAll);
        std::vector<int> aPasses;
        for (CRegion* p : aAll) {
            // A region without area keeps its flags: it draws nothing.
            if (!p->GetRectView().IsRectEmpty() && (p->GetDrawFlag() & ~uint32_t(ERDFLastNode)))
                bNewestOnly = false;
            // The sum of both pass counters is noted before drawing and compared afterwards. A
            // region whose sum has changed drew its layout or curves anew, and then the strip of
            // the newest node does not cover what changed.
            aPasses.push_back(p->m_iLayoutPasses + p->m_iCurvePasses);
        }
        m_pRegionMain->ReDrawAll(m_pMemDC.get());
        for (size_t i = 0; i < aAll.size() && bNewestOnly; ++i)
            if (aAll[i]->m_iLayoutPasses + aAll[i]->m_iCurvePasses != aPasses[i])
                bNewestOnly = false;
        // The axes measured their texts while drawing: when they need other sizes the
        // layout follows at once rather than on the next resize.
        const CRect rcBefore = m_pRegionMain->GetRectView();
        // Noted before UpdateAxisSize so that a real change can be told. The second drawing
        // happens at most once per paint, which keeps texts and sizes from chasing each other in a
        // loop.
        const int iAxisBefore = m_pRegionXAxis ? m_pRegionXAxis->GetRectView().Height() : 0;
        const int iRightBefore = m_pRegionRightY ? m_pRegionRightY->GetRectView().Width() : 0;
        UpdateAxisSize(0);
        if (m_pRegionMain->GetRectView() != rcBefore ||
            (m_pRegionXAxis && m_pRegionXAxis->GetRectView().Height() != iAxisBefore) ||
            (m_pRegionRightY && m_pRegionRightY->GetRectView().Width() != iRightBefore)) {
            m_pRegionMain->SetDrawFlag(ERDFAll);
            m_pRegionMain->ReDrawAll(m_pMemDC.get());
            bNewestOnly = false;
        }
        // The strips are collected after the last layout change, when the regions have the places
        // they were drawn at.
        if (bNewestOnly) {
            NewestNodeRects(m_pRegionMain, aNewest);
            for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
                NewestNodeRects(m_SubRegions[i].m_pSubRegionMain, aNewest);
        }
        if (m_pGridFloat && m_pGridFloat->GetSafeHwnd() && m_pGridFloat->IsWindowVisible())
            m_pGridFloat->Invalidate();
    } else {
        m_pMemDC->FillSolidRect(&rcClient, GetIoViewColor(ESCBackground));
        bNewestOnly = false;
    }
    // Tick charts have no overview strip.
    const bool bStrip = m_pKlineOutline && m_bShowKlineOutline && m_iChartType != 2;
    if (bStrip) {
        const int iBuilds = m_pKlineOutline->GetPictureBuilds();
        m_pKlineOutline->Draw(m_pMemDC.get(), bNewestOnly);
        // A push's paint leaves the strip on the screen as the last paint put it there unless
        // its picture changed.
        if (!bNewestOnly || m_pKlineOutline->GetPictureBuilds() != iBuilds)
            aNewest.push_back(m_pKlineOutline->GetOutlineRect());
    }
    CClientDC dc(this);
    if (!bNewestPush) {
        dc.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), m_pMemDC.get(), 0, 0, SRCCOPY);
        DrawToolBars();
        return;
    }
    // A push's paint covers the regions and the strip only: the tool bars stay as they are.
    CRect rcPaint;
    // The update rectangle cannot be null here, since bNewestPush requires one.
    rcPaint.IntersectRect(&rcClient, pUpdate);
    // If more than the newest nodes was drawn, the whole update rectangle replaces the list of
    // strips.
    if (!bNewestOnly)
        aNewest.assign(1, rcPaint);
    // Each rectangle is a local copy, cut to the update area before copying; one that lies outside
    // gives no intersection and is skipped.
    for (CRect rc : aNewest)
        if (rc.IntersectRect(&rc, &rcPaint))
            dc.BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), m_pMemDC.get(), rc.left, rc.top, SRCCOPY);
}

// Draws a dotted line for each extra Y value of a formula. The height comes from the scale of the
// region's dependent curve, but the line runs across the width of the main region. Without such a
// curve there is no scale and nothing is drawn.
void CIoViewChart::DrawContentExtraYLine(CMemDCEx* pDC, CChartRegion* pRegion, CFormularContent* pFormula)
{
    if (!pDC || !pRegion || !pFormula || pFormula->numExtraY < 1 || !m_pRegionMain)
        return;
    CChartCurve* pCurve = pRegion->GetDependentCurve();
    if (!pCurve)
        return;
    // The count comes with the formula and is limited to the size of the array, so the loop cannot
    // read past its end.
    const int n = std::min<int>(pFormula->numExtraY, int(sizeof(pFormula->extraY) / sizeof(pFormula->extraY[0])));
    const CRect& rcMain = m_pRegionMain->GetRectView();
    for (int i = 0; i < n; ++i) {
        int y;
        // A value the curve cannot convert is left out, and the remaining ones are still drawn.
        if (!pCurve->PriceYToRegionY(pFormula->extraY[i], y))
            continue;
        y = pRegion->RegionYToClient(y);
        pDC->_DrawDotLine(rcMain.left, y, rcMain.right - 1, y, 4, GetIoViewColor(ESCChartAxisLine));
    }
}

bool CIoViewChart::DrawPlainFace(CDC& dc, const CRect& rc)
{
    // Chart kinds whose regions come later show their caption meanwhile.
    return DrawCaptionFace(dc, rc);
}

// ---- indicators ---------------------------------------------------------------------------------

int CIoViewChart::CheckIndexExist(const CString& StrName)
{
    return FindMainIndexParam(nullptr, StrName) ? 1 : 0;
}

// AddIndex uses this to drop the older of two indicators that exclude each other. Without a main
// region or a matching set it does nothing.
void CIoViewChart::DelMainRegionByName(const CString& StrName)
{
    if (T_IndexParam* s = m_pRegionMain ? FindMainIndexParam(m_pRegionMain, StrName) : nullptr)
        DropIndexParam(s);
}

void CIoViewChart::CalcIndexCurves(CChartRegion* pRegion, T_MerchNodeUserData* pData, T_IndexParam* pParam, int iBegin,
                                   int iEnd)
{
    // The one place the chart computes indicators: the shared helper replaces the set's curves.
    CalcIndexToCurves(this, m_pRegionViewParam, pRegion, pData, pParam, iBegin, iEnd);
}

void CIoViewChart::CalcIndexCurvesAfterPush(T_MerchNodeUserData* pData, int iChange, int iBegin, int iEnd)
{
    if (!pData)
        return;
    const int n = int(pData->m_aKLinesFull.GetSize());
    // Changes 1 and 2 can be handled by computing the last bar only: with 500 bars that is bar
    // 499. A single bar, or another kind of change, takes the full computation.
    const bool bTail = (iChange == 1 || iChange == 2) && n > 1;
    for (int i = 0; i < pData->GetIndexParamNum(); ++i) {
        T_IndexParam* p = pData->GetIndexParam(i);
        if (!p || !p->pContent)
            continue;
        // The full computation is the fallback when the tail update reports that it could not do
        // the job.
        if (bTail && UpdateIndexCurvesTail(pData, p, n - 1, iBegin, iEnd))
            continue;
        CalcIndexCurves(p->pRegion, pData, p, iBegin, iEnd);
    }
}

bool CIoViewChart::CalcCloudIndexToCurves(CFormularContent* pFormula, CChartRegionViewParam* pViewParam,
                                          CChartRegion* pRegion, T_MerchNodeUserData* pData, T_IndexParam* pParam,
                                          int iBegin, int iEnd, E_NodeTimeInterval eInterval)
{
    T_CloudIndexTarget Target;
    Target.pViewParam = pViewParam;
    Target.pRegion = pRegion;
    Target.bMainRegion = pRegion == m_pRegionMain;
    Target.pNodeData = pData;
    Target.pIndex = pParam;
    Target.iBegin = iBegin;
    Target.iEnd = iEnd;
    // The lambda keeps the bare pointer, so the indicator set must live until the computation has
    // returned.
    Target.addLine = [pParam](T_CloudIndexLine& Line) { AddCloudIndexLine(pParam, Line); };
    // The leading colons are needed: the member of the same name hides the free function, and
    // without them the call would look for a matching member.
    return ::CalcCloudIndexToCurves(pFormula, this, Target, eInterval);
}

// Hands one computed line to the indicator set. The full node list is copied, while the curve and
// the shown nodes are passed on as pointers; either of these may be null.
void CIoViewChart::AddCloudIndexLine(T_IndexParam* pParam, T_CloudIndexLine& Line)
{
    // Each graphic becomes one of the set's lines, found again by its node sequence, which
    // the line now owns.
    auto* pList = new CIndexNodeList();
    pList->m_pCurve = Line.pCurve;
    pList->m_pNodesShow = Line.pNodes;
    pList->m_aNodesFull.Copy(Line.aNodesFull);
    const T_CloudCurveExtras& x = Line.extras;
    if (Line.pCurve) {
        Line.pCurve->SetGroupTitle(x.StrGroupTitle);
        Line.pCurve->SetCloudGraphNum(x.StrCloudGraphNum);
        Line.pCurve->SetDrawTitleText(x.bDrawTitleText ? 1 : 0);
    }
    if (Line.pNodes) {
        Line.pNodes->SetNamePostfix(x.StrNamePostfix);
        Line.pNodes->SetNamePostfixFormat(x.fnNamePostfix);
        Line.pNodes->SetTexts(x.StrSeqText1, x.StrSeqText2);
    }
    // The new list holds the nodes from here on, so the caller's record must let go of them. This
    // has to come after the block above, which still reaches them through Line.
    Line.pNodes = nullptr;
    pParam->aIndexLines.Add(pList);
}

int CIoViewChart::AdjustIndexParams()
{
    // Opens the parameter dialog for the current curve. The result is 0 when there is nothing to
    // edit or the user cancels, else the dialog's result code.
    if (!m_pRegionCurrent || !m_pCurveCurrent)
        return 0;
    // With linked crosshairs several views can have a current curve, and only the active one may
    // open the dialog.
    if (m_iCrossLink && !IsActive())
        return 0;
    T_IndexParam* pParam = FindIndexParamByCurve(m_pCurveCurrent);
    CFormulaLib* pLib = CFormulaLib::instance();
    if (!pParam || !pLib)
        return 0;
    CFormularContent* pLibFormula = pLib->GetFomular(CString(pParam->strIndexName));
    CWnd* pMain = AfxGetMainWnd();
    if (!pLibFormula || !pMain)
        return 0;
    // The region's edited copy is what the dialog changes when there is one of this formula.
    CFormularContent* pEdited = GetEditedContent(m_pRegionCurrent);
    // The edited copy belongs to the region, not to an indicator, and may be of another formula,
    // so the names are compared, without regard to case.
    const bool bEdited = pEdited && pEdited->name.CompareNoCase(pLibFormula->name) == 0;
    CFormularContent* pTarget = bEdited ? pEdited : pParam->pContent;
    if (!pTarget)
        return 0;
    const CString StrLibName = pLibFormula->name;  // storing may move the library's formulas
    CIndexParamsDialog Dlg(pLibFormula, pTarget, pMain);
    if (Dlg.DoModal() != IDOK)
        return 0;
    const int iResult = Dlg.GetResult();
    if (bEdited)
        pParam->pContent = pEdited;
    // The result is stored in the library before the views are notified, because they read their
    // values back from there.
    if (CFormularContent* pResult = Dlg.GetResultContent())
        StoreIndexFormulaByName(*pLib, *pResult);
    if (bEdited)
        m_mapEditedContent[m_pRegionCurrent] = pParam->pContent;
    // Every view computes changed parameters again and reads changed defaults back.
    if (iResult == CIndexParamsDialog::ERDefault)
        NotifyViewsFormulaChanged(1, StrLibName);
    else if (iResult == CIndexParamsDialog::ERModified)
        NotifyViewsFormulaChanged(0, CString(pParam->strIndexName));
    ReDrawAysnc();
    return iResult;
}

// Adds an indicator to a region and computes its curves. A set of this name already in the region
// is returned as it is, without a new computation. Null means an unknown formula, no merchandise,
// an unsupported place or cycle, or no content.
T_IndexParam* CIoViewChart::AddIndex(CChartRegion* pRegion, CString StrName, unsigned long ulMainIndex, bool bRedraw)
{
    if (!pRegion)
        return nullptr;
    CFormularContent* pFormula = CFormulaLib::instance()->GetFomular(StrName);
    if (!pFormula)
        return nullptr;
    if (m_MerchParamArray.GetSize() == 0 || !m_MerchParamArray[0])
        return nullptr;
    // Indicators belong to entry 0, the chart's own merchandise; overlays follow from entry 1.
    T_MerchNodeUserData* pData = m_MerchParamArray[0];
    if (T_IndexParam* s = FindMainIndexParam(pRegion, StrName))
        return s;
    // Checked before the conflicting indicators are dropped, so a refused one does not cost the
    // user the one already shown.
    if (!IsIndexSupported(pFormula, pRegion == m_pRegionMain, true))
        return nullptr;

    // Indicators that cannot be shown together: the older one goes.
    const CString StrMA = L"MA", StrCost = L"主力成本", StrAdjust = L"強勢調整";
    // MA excludes each of the other two, while those two do not exclude each other. The rule is
    // written out for both directions, since either side may be the one added later.
    if (StrName == StrMA && CheckIndexExist(StrCost))
        DelMainRegionByName(StrCost);
    if (StrName == StrCost && CheckIndexExist(StrMA))
        DelMainRegionByName(StrMA);
    if (StrName == StrMA && CheckIndexExist(StrAdjust))
        DelMainRegionByName(StrAdjust);
    if (StrName == StrAdjust && CheckIndexExist(StrMA))
        DelMainRegionByName(StrMA);

    auto* pParam = new T_IndexParam;
    wcsncpy(pParam->strIndexName, StrName.GetString(), 255);
    // wcsncpy writes no terminator when the name fills the limit; a name of 300 characters is cut
    // to 255 and ends here.
    pParam->strIndexName[255] = 0;
    pParam->pRegion = pRegion;
    CFormularContent* pEdited = GetEditedContent(pRegion);
    // With an edited copy of the same formula the set shares the region's content, so changed
    // parameters stay in force. Otherwise it gets content allocated for its own id.
    if (pEdited && pEdited->name.CompareNoCase(StrName) == 0)
        pParam->pContent = pEdited;
    else
        pParam->pContent = CFormulaLib::instance()->AllocContent(pParam->id, StrName);
    if (!pParam->pContent) {
        // The set is not attached to the node data yet, so it has to be freed here.
        delete pParam;
        return nullptr;
    }
    pParam->bMainIndex = ulMainIndex ? 1 : 0;
    pData->AddIndexParam(this, pParam);
    pParam->iBeginShow = pData->m_iShowPosInFullList;
    pParam->iShowCount = pData->m_iShowCountInFullList;
    if (pRegion->GetFlag() & kRegionFlagNoIndex)
        pRegion->RemoveFlag(kRegionFlagNoIndex);
    int iBegin = 0, iEnd = 0;
    GetShowNodeRange(&iBegin, &iEnd);
    CalcIndexCurves(pRegion, pData, pParam, iBegin, iEnd);
    if (bRedraw)
        ReDrawAysnc();
    return pParam;
}

// Runs three checks, on merchandise kind, cycle and region, and collects the text of each failure
// so that one toast can show them all. An empty text means supported. m_StrIndexSupportMsg is
// replaced by each call that has a formula, also when no tip is wanted.
int CIoViewChart::IsIndexSupported(CFormularContent* pFormula, bool bMainRegion, bool bShowTip)
{
    if (!pFormula)
        return 0;
    CString StrMsg;
    const CString& N = pFormula->name;
    // Index or stock indicators: judged by the chart's own merchandise, whose record the
    // indicator is computed on; overlays (a stock chart's automatic index) never count.
    if (pFormula->m_iStockType == 1 || pFormula->m_iStockType == 2) {
        T_MerchNodeUserData* p = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
        if (p && p->m_pMerchNode) {
            const bool bIndex = int(p->m_pMerchNode->GetReportType()) == 3;
            // Stock type 1 requires an index, type 2 anything but an index. Type 2 on an index
            // gives false != true and is refused.
            if ((pFormula->m_iStockType == 1) != bIndex)
                StrMsg += N + (pFormula->m_iStockType == 1 ? L":指数指标" : L":股票指标") + L"\r\n";
        }
    }
    // Cycle.
    if (m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0]) {
        const DWORD dwPeriod = TimeIntervalToPeriodFlag(m_MerchParamArray[0]->m_eTimeIntervalFull);
        // A cycle without a period flag restricts nothing; otherwise the formula must carry that
        // flag.
        if (dwPeriod && !(pFormula->flag & dwPeriod))
            StrMsg += N + L"指标支持周期:" + pFormula->PeroidString(L"\\") + L"\r\n";
    }
    // Region.
    if ((bMainRegion && !(pFormula->flag & EFFMainChart)) || (!bMainRegion && !(pFormula->flag & EFFSubChart)))
        StrMsg += N + L"指标支持主副图:" + RegionString(pFormula->flag) + L"\r\n";
    // A formula allowed only in sub regions, tried on the main one, ends with 指标支持主副图:副图. One with
    // both region flags passes everywhere.
    m_StrIndexSupportMsg = LgConvertTS(StrMsg);
    if (bShowTip && !m_StrIndexSupportMsg.IsEmpty())
        ShowChartToast(m_StrIndexSupportMsg, false);
    return m_StrIndexSupportMsg.IsEmpty() ? 1 : 0;
}

// An unknown name gives 0 without a toast and leaves the last message unchanged.
int CIoViewChart::IsIndexSupportedByName(CString StrName, bool bMainRegion, bool bShowTip)
{
    CFormularContent* p = CFormulaLib::instance()->GetFomular(StrName);
    return p ? IsIndexSupported(p, bMainRegion, bShowTip) : 0;
}

int CIoViewChart::IsIndexSupportedByFormula(CFormularContent* pFormula, bool bMainRegion, bool bShowTip)
{
    return pFormula ? IsIndexSupported(pFormula, bMainRegion, bShowTip) : 0;
}

// Fills the indicator menu for the current region: library groups first, then the user's, each as
// a popup. The names go into m_aMenuIndexNames in the order of the command ids, which is how a
// chosen command leads back to its formula.
int CIoViewChart::BuildRegionIndexMenu(CNewMenu* pMenu)
{
    CFormulaLib* pLib = CFormulaLib::instance();
    if (!pMenu || !m_pRegionCurrent || !pLib)
        return 0;
    m_aMenuIndexNames.RemoveAll();
    // 1 for an index, 2 for other merchandise and 0 when none is known; the formula's own match
    // test decides what each means for it.
    const int iStockKind = m_pMerchXml ? (int(m_pMerchXml->GetReportType()) == 3 ? 1 : 2) : 0;
    auto fits = [&](CFormularContent* p) {
        return p && p->m_eFormularType == EFTNormal && (p->flag & (EFFMainChart | EFFSubChart)) &&
               p->IsIndexStockTypeMatched(iStockKind) && pLib->BeIndexShow(p->name);
    };
    UINT uId = 34020;
    auto add = [&](CNewMenu* pSub, CFormularContent* p) {
        // The id and the name list must grow together, here and nowhere else. Command 34023
        // belongs to entry 3 of the list.
        pSub->AppendMenu(MF_STRING, uId++, PadTitleValueText(p->name, p->descripion, 0));
        m_aMenuIndexNames.Add(p->name);
    };
    auto dropIfEmpty = [&](CNewMenu* pSub) {
        // The popup just appended is the last item, so it can be removed by position.
        if (pSub->GetMenuItemCount() == 0)
            pMenu->DeleteMenu(UINT(pMenu->GetMenuItemCount() - 1), MF_BYPOSITION);
    };
    // The shipped groups: main-chart indicators first, then the others, each by name.
    auto subgroups = [](CIndexContentXml* pStore) {
        std::vector<CIndexGroup::Sub> a;
        // Returns a copy, so a missing store or group gives an empty list and the loops need no
        // test of their own.
        if (CIndexGroup* g = pStore ? pStore->GetGroup(EFTNormal) : nullptr)
            a = g->subs;
        return a;
    };
    for (const CIndexGroup::Sub& sub : subgroups(pLib->m_pSysIndex)) {
        CStringArray aMain, aOther;
        for (const CString& StrName : sub.names) {
            CFormularContent* p = pLib->GetFomular(StrName);
            // A formula allowed in both places is listed once, among the main-chart ones.
            if (fits(p))
                ((p->flag & EFFMainChart) ? aMain : aOther).Add(p->name);
        }
        // Tested before the popup is created, so a group with nothing suitable leaves no trace.
        if (aMain.GetSize() + aOther.GetSize() == 0)
            continue;
        CNewMenu* pSub = pMenu->AppendODPopupMenu(sub.name);
        if (aMain.GetSize() > 1)
            SortStringsNoCase(aMain);
        if (aOther.GetSize() > 1)
            SortStringsNoCase(aOther);
        for (INT_PTR i = 0; i < aMain.GetSize(); ++i)
            add(pSub, pLib->GetFomular(aMain[i]));
        // The separator appears only when there is something on both sides of it.
        if (aMain.GetSize() > 0 && aOther.GetSize() > 0)
            pSub->AppendMenu(MF_SEPARATOR);
        for (INT_PTR i = 0; i < aOther.GetSize(); ++i)
            add(pSub, pLib->GetFomular(aOther[i]));
        dropIfEmpty(pSub);
    }
    // The user's groups, in library order.
    for (const CIndexGroup::Sub& sub : subgroups(pLib->m_pUserIndex)) {
        CNewMenu* pSub = pMenu->AppendODPopupMenu(sub.name);
        for (const CString& StrName : sub.names)
            if (CFormularContent* p = pLib->GetFomular(StrName); fits(p))
                add(pSub, p);
        dropIfEmpty(pSub);
    }
    // The resource's placeholder item goes.
    if (pMenu->GetMenuItemCount() > 0)
        pMenu->DeleteMenu(0, MF_BYPOSITION);
    return 1;
}

// Removes the compared merchandise a curve belongs to, found through the user data of the curve's
// nodes. The result is 0 if the curve belongs to no overlay.
int CIoViewChart::RemoveOverlayCurve(CChartCurve* pCurve)
{
    if (!GetCenterManager() || !m_pRegionMain || !pCurve || !pCurve->GetNodes())
        return 0;
    void* pUser = pCurve->GetNodes()->GetUserData();
    // Starts at 1, because entry 0 is the chart's own merchandise and must not be removed this
    // way.
    for (INT_PTR i = 1; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (p && p == pUser) {
            // Read first, because the steps below take the curve and the overlay away, and the
            // entry may no longer be there to ask.
            CMerch* pMerch = p->m_pMerchNode;
            if (CChartRegion* pRegion = pCurve->GetChartRegion())
                pRegion->RemoveCurve(pCurve);
            OnVDataRemoveCompareMerch(pMerch);
            return 1;
        }
    }
    return 0;
}
