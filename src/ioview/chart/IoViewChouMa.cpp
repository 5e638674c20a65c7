// The chip view's link to its K-line chart, its data and its layout.
#include "ioview/chart/IoViewChouMa.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/IoViewXmlMerch.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/kline/IoViewKLine.h"
#include "plotcore/ChartRegion.h"
#include "plotcore/MerchNodeUserData.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/UtilTool.h"

#include <tinyxml.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cstring>

// Follows one K-line chart and turns its bars into a chip distribution that lines up with the
// candles. Chart events enter through DispatchKLineEventToChouMaViews and OnKLineEvent, which
// attach the chart, copy its bars, take over its price axis or move the cursor. CalcChouMa then
// works out m_mapDistributions from the bars up to the cursor time, and painting reads that map.
// m_bStale links the two sides: work that is put off sets it, and the next paint catches up. A
// calculation needs a merchandise, a price range and a chart area with some height, so the axis
// and layout come before it.
IMPLEMENT_DYNCREATE(CIoViewChouMa, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewChouMa, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

const int kKLineViewType = 33352;

CString DisplayName(const CIoViewBase* pView)
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(pView);
    // An absent record and an empty name both fall back to the built-in name. The cast gives both
    // arms of the conditional the same type.
    return LgConvertTS(pObject && !pObject->m_StrName.IsEmpty() ? (LPCTSTR)pObject->m_StrName : L"筹码分布");
}

CFrameWnd* PageFrameOf(CWnd* pWnd)
{
    // The handle is tested as well as the pointer, because GetParentFrame needs an existing
    // window. A null pWnd, as from a failed cast in the dispatcher, gives null.
    return pWnd && pWnd->m_hWnd ? pWnd->GetParentFrame() : nullptr;
}

}  // namespace

// The range starts inverted, so m_fMaxPrice - m_fMinPrice is negative and the "> 0" tests in
// CalcChouMa, PriceToY and CalcFace hold until a real range arrives.
CIoViewChouMa::CIoViewChouMa() : m_fMinPrice(FLT_MAX), m_fMaxPrice(-FLT_MAX)
{
    // Indexing creates the period-0 entry with an empty bucket list, so the map has its main
    // profile entry from the start.
    m_mapDistributions[0];
}

CIoViewChouMa::~CIoViewChouMa() = default;

// ---- dispatching the chart's events ----------------------------------------------------------------

int DispatchKLineEventToChouMaViews(const T_ChartUpdateMsg& Msg)
{
    if (!Msg.m_hWnd || !::IsWindow(Msg.m_hWnd))
        return 0;
    // FromHandlePermanent finds just windows that already have a lasting C++ object in this
    // thread's map; for others it gives null, which the cast passes on to the test below.
    auto* pChart = dynamic_cast<CIoViewKLine*>(CWnd::FromHandlePermanent(Msg.m_hWnd));
    CFrameWnd* pFrame = PageFrameOf(pChart);
    if (!pChart || !pFrame || !pFrame->IsKindOf(RUNTIME_CLASS(CMPIChildFrame)))
        return 0;
    const int iGroupId = pChart->GetIoViewGroupId();
    if (iGroupId < 0)
        return 0;
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (!pMain)
        return 0;
    // The views are gathered before the first one is called, because a handler redraws at once and
    // the loop over m_aIoViews should not depend on what happens meanwhile.
    std::vector<CIoViewChouMa*> aChips;
    for (INT_PTR i = 0; i < pMain->m_aIoViews.GetSize(); ++i)
        if (auto* pChip = DYNAMIC_DOWNCAST(CIoViewChouMa, pMain->m_aIoViews[i]))
            if (::IsWindow(pChip->GetSafeHwnd()) && (pChip->GetIoViewGroupId() & iGroupId) != 0 &&
                PageFrameOf(pChip) == pFrame)
                aChips.push_back(pChip);
    // The group ids were matched as bit masks: a chart with id 2 reaches a chip view with id 6 (6
    // & 2 = 2) but not one with id 4. An id of 0 matches nothing.
    for (CIoViewChouMa* pChip : aChips)
        pChip->OnKLineEvent(pChart, Msg);
    return int(aChips.size());
}

// Kind 0 is the one that can change which chart is followed. The methods behind the other kinds
// return at once unless pChart is already the followed chart, so events of a second chart in the
// group have no effect until it attaches.
void CIoViewChouMa::OnKLineEvent(CIoViewKLine* pChart, const T_ChartUpdateMsg& Msg)
{
    switch (Msg.m_iKind) {
    case 0: AttachKLineView(pChart); break;
    case 1: SyncKLineAxis(pChart); break;
    case 2: OnKLineCross(pChart, Msg.m_fValue, Msg.m_lValue); break;
    case 3:
    case 4: CopyKLines(pChart); break;
    default: break;
    }
}

// ---- the followed chart ----------------------------------------------------------------------------

CIoViewKLine* CIoViewChouMa::GetFollowedChart() const
{
    // The stored pointer is compared but not dereferenced here, since the chart may have been
    // destroyed. Checking that the handle still maps to the same object also covers a handle value
    // that Windows has given to another window.
    if (!m_pKLineView || !m_hKLineView || !::IsWindow(m_hKLineView) ||
        CWnd::FromHandlePermanent(m_hKLineView) != m_pKLineView)
        return nullptr;
    return m_pKLineView;
}

// Keeps a living link as it is. Otherwise the main frame is searched first and this view's own
// manager second; a found view that is not a CIoViewKLine leaves the link unchanged.
void CIoViewChouMa::FindKLineView()
{
    if (GetFollowedChart())
        return;
    CIoViewBase* pFound = nullptr;
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pFound = pMain->FindIoView(kKLineViewType, this, true, false, true, true, true);
    if (!pFound && m_pIoViewManager)
        pFound = m_pIoViewManager->FindIoViewByType(kKLineViewType);
    if (auto* pChart = dynamic_cast<CIoViewKLine*>(pFound))
        AttachKLineView(pChart);
}

void CIoViewChouMa::AttachKLineView(CIoViewKLine* pChart)
{
    if (!pChart || !pChart->m_hWnd)
        return;
    m_pKLineView = pChart;
    m_hKLineView = pChart->m_hWnd;
    // The bars are copied before the axis is synced, because SyncKLineAxis ends in CalcChouMa and
    // would otherwise calculate over the bars of the chart followed before. Both calls need the
    // pointer and handle set above, as they check GetFollowedChart.
    CopyKLines(pChart);
    SyncKLineAxis(pChart);
}

void CIoViewChouMa::CopyKLines(CIoViewKLine* pChart)
{
    if (!pChart || pChart != GetFollowedChart())
        return;
    const T_MerchNodeUserData* pMain = pChart->GetMainData();
    if (!pMain)
        return;
    const CArray<CKLine, const CKLine&>& a = pMain->m_aKLinesFull;
    // The view keeps its own copy, so later calculations don't reach into the chart's array. An
    // empty array simply empties the copy, and CalcChouMa has a branch for that.
    m_aKLines.assign(a.GetData(), a.GetData() + a.GetSize());
    // The calculation is left to the next paint, so several bar events in a row cost one
    // calculation instead of one each.
    m_bStale = true;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CIoViewChouMa::SyncKLineAxis(CIoViewKLine* pChart)
{
    if (!pChart || pChart != GetFollowedChart())
        return;
    CChartRegion* pRegion = pChart->GetIndexMainRegion();
    CChartCurve* pCurve = pRegion ? pRegion->GetDependentCurve() : nullptr;
    if (!pCurve)
        return;
    m_AxisY = pCurve->GetAxisYCalcObject();
    m_bHasAxis = true;
    // The region's rows are the chart's; this view lies beside it, its rows taken on the screen.
    CRect rcCurves = pRegion->GetRectCurves();
    CPoint ptChart(0, 0), ptSelf(0, 0);
    ::ClientToScreen(pChart->m_hWnd, &ptChart);
    if (m_hWnd)
        ::ClientToScreen(m_hWnd, &ptSelf);
    // Converts chart rows to rows of this view by way of the screen. With the chart's client area
    // starting at screen row 100 and this one at 130, dy is -30, and chart row 50 becomes row 20
    // here.
    const int dy = ptChart.y - ptSelf.y;
    rcCurves.OffsetRect(0, dy);
    m_RectRegion = rcCurves;
    m_iAxisOffsetY = pRegion->GetRectView().top + dy;
    float fMax = 0, fMin = 0;
    // The range changes just when both ends convert; otherwise the previous one stays, so that
    // minimum and maximum belong together.
    if (m_AxisY.AxisYToPriceY(m_AxisY.GetAxisYMax(), fMax) && m_AxisY.AxisYToPriceY(m_AxisY.GetAxisYMin(), fMin)) {
        m_fMaxPrice = fMax;
        m_fMinPrice = fMin;
    }
    // Layout comes first because CalcChouMa gives up on a chart area without height, and the
    // redraw comes last because it shows the result of both.
    RecalcLayout();
    CalcChouMa();
    RedrawNow();
}

void CIoViewChouMa::OnKLineCross(CIoViewKLine* pChart, float fPrice, long lTime)
{
    if (!pChart || pChart != GetFollowedChart())
        return;
    // A new bar time changes which bars count, so the distribution is calculated again. A zero or
    // unchanged time means that just the price moved, and SetCrossPrice redraws one text line
    // instead of the whole view.
    if (lTime != 0 && lTime != m_lCursorTime) {
        m_fCrossPrice = fPrice;
        m_lCursorTime = lTime;
        CalcChouMa();
        RedrawNow();
        return;
    }
    SetCrossPrice(fPrice);
}

void CIoViewChouMa::SetCrossPrice(float fPrice)
{
    // The distribution does not depend on the cross price, so nothing is recalculated, and an
    // equal price costs nothing.
    if (fPrice == m_fCrossPrice)
        return;
    m_fCrossPrice = fPrice;
    DrawCrossProfitLine();
}

void CIoViewChouMa::SetKLines(const std::vector<CKLine>& aBars)
{
    m_aKLines = aBars;
    m_bStale = true;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CIoViewChouMa::SetPriceRange(float fMin, float fMax, const CRect& rcRegion)
{
    m_fMinPrice = fMin;
    m_fMaxPrice = fMax;
    m_RectRegion = rcRegion;
    // Dropping the axis makes PriceToY use its linear scale over the given range, rather than an
    // axis object that belongs to another region.
    m_bHasAxis = false;
    RecalcLayout();
}

void CIoViewChouMa::RedrawNow()
{
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

// ---- the distribution ------------------------------------------------------------------------------

float CIoViewChouMa::GetTradableCapital() const
{
    // The finance file and the bars both count shares, so the circulating shares are the base
    // of every bar's turnover as they are.
    if (!m_pMerchXml || !m_pMerchXml->m_pFinanceData)
        return 0;
    return m_pMerchXml->m_pFinanceData->GetWord(CFinanceDataNew::EFWCircShares);
}

// Leaves the previous distribution in place when the merchandise, the height or the range is
// lacking. m_bStale is then left as it was, so a calculation asked for by CopyKLines or SetKLines
// stays pending and OnPaint tries again.
void CIoViewChouMa::CalcChouMa()
{
    if (!m_pMerchXml)
        return;
    // A hidden view puts the work off: the flag makes the first paint after it is shown calculate.
    if (!m_hWnd || !IsWindowVisible()) {
        m_bStale = true;
        return;
    }
    if (m_RectChart.Height() <= 0 || !(m_fMaxPrice - m_fMinPrice > 0))
        return;
    m_bStale = false;
    if (m_aKLines.empty()) {
        m_mapDistributions.clear();
        m_mapDistributions[0];
        m_iWindowFirst = m_iWindowCount = 0;
        return;
    }
    const int iCount = int(m_aKLines.size());
    int iEnd = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(m_aKLines.data(), iCount,
                                                                         CGmtTime(int64_t(m_lCursorTime)));
    // When no bar lies at or before the cursor time, the last bar is used and the cursor time
    // moves to it, so the date in the text block names the bar really used.
    if (iEnd < 0 || iEnd >= iCount) {
        iEnd = iCount - 1;
        m_lCursorTime = long(m_aKLines.back().m_TimeCurrent.GetTime());
    }
    // The window ends at the cursor bar and reaches back 600 bars at most. With iEnd = 999 it
    // holds 600 bars from index 400; with iEnd = 99 it holds 100 bars from index 0.
    m_iWindowCount = std::min(iEnd + 1, int(kWindowBars));
    m_iWindowFirst = iEnd + 1 - m_iWindowCount;

    const T_ChouMaParam Setting = GetChouMaSetting();
    T_ChipCalcParam Param;
    Param.iAlgorithm = Setting.m_iChengBenFenBuSuanFa;
    Param.fTradeRateRatio = Setting.m_fTradeRateRatio;
    Param.fDefaultTradeRate = Setting.m_fDefaultTradeRate;
    Param.uiDivide = unsigned(Setting.m_iDivide);
    const CKLine* pFirst = m_aKLines.data() + m_iWindowFirst;
    const float fCapital = GetTradableCapital();
    switch (m_iDisplayMode) {
    case EMPlain:
        CalcChouMaDistribution(pFirst, m_iWindowCount, fCapital, {0}, &Param, m_mapDistributions);
        break;
    case EMLongTerm:
        CalcChouMaDistribution(pFirst, m_iWindowCount, fCapital, Setting.m_aCycles0, &Param, m_mapDistributions);
        break;
    default:
        CalcChouMaRecentDistribution(pFirst, m_iWindowCount, fCapital, Setting.m_aCycles1, &Param,
                                     m_mapDistributions);
        break;
    }
}

// Tells the view that the shared settings changed. A hidden view is marked stale by CalcChouMa and
// picks up the new settings when it is next painted.
void CIoViewChouMa::OnChouMaSettingChanged()
{
    if (!m_pMerchXml)
        return;
    CalcChouMa();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CIoViewChouMa::SetDisplayMode(int iMode)
{
    if (iMode < EMPlain || iMode > EMRecent || iMode == m_iDisplayMode)
        return;
    m_iDisplayMode = iMode;
    // Plain mode paints nothing but the period-0 entry, so the map at hand will do. The two
    // layered modes use different cycle lists and need a new calculation.
    if (iMode != EMPlain)
        CalcChouMa();
    if (m_hWnd)
        Invalidate(FALSE);
}

int CIoViewChouMa::RunSettingDialog()
{
    return ShowChouMaSettingDialog();
}

void CIoViewChouMa::OnLButtonDown(UINT nFlags, CPoint point)
{
    for (int i = 0; i < int(kButtonCount); ++i) {
        if (!m_aRectButtons[i].PtInRect(point))
            continue;
        // Buttons 0 to 2 carry the mode numbers, so a click on the current mode does nothing.
        // Index 3 can't match here, because SetDisplayMode refuses values above EMRecent.
        if (i == m_iDisplayMode)
            break;
        if (i == 3)
            RunSettingDialog();  // the mode stays
        else
            SetDisplayMode(i);
        break;
    }
    CIoViewBase::OnLButtonDown(nFlags, point);
}

// ---- layout ----------------------------------------------------------------------------------------

void CIoViewChouMa::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    int iHeader = 0;
    {
        CClientDC dc(this);
        CFont* pOld = nullptr;
        if (CFont* pSmall = GetIoViewFontObject(ESFSmall))
            pOld = dc.SelectObject(pSmall);
        iHeader = dc.GetTextExtent(CLanguage::GetInistance().TranslateText(L"IoViewChouMa_806_0", L"测试高度")).cy + 10;
        if (pOld)
            dc.SelectObject(pOld);
    }
    // The icons are 16 rows high, so a minimum of 18 leaves a row above and below them. A text
    // height of 13 gives 23, and iTop then lies 3 rows down.
    iHeader = std::max(iHeader, 18);
    m_RectTitle = rcClient;
    m_RectTitle.bottom = m_RectTitle.top + iHeader;
    const int iTop = m_RectTitle.top + (iHeader - 16) / 2;
    CRect rcButton(rcClient.right - 32, iTop, rcClient.right - 16, iTop + 16);
    // Places the buttons from right to left in steps of 17, which leaves a one-pixel gap. In a
    // client area 300 wide, button 3 starts at 268 and button 0 at 217.
    for (int i = int(kButtonCount) - 1; i >= 0; --i) {
        m_aRectButtons[i] = rcButton;
        rcButton.OffsetRect(-17, 0);
    }
    m_RectChart = rcClient;
    // The chart area takes the rows of the followed region so that prices line up with the
    // candles. Without a usable region it gets 300 rows below the title.
    if (m_RectRegion.Height() >= 1 && m_RectRegion.top >= 1) {
        m_RectChart.top = m_RectRegion.top;
        m_RectChart.bottom = m_RectRegion.bottom;
    } else {
        m_RectChart.top = m_RectTitle.bottom;
        m_RectChart.bottom = m_RectChart.top + 300;
    }
    Invalidate(FALSE);
}

int CIoViewChouMa::PriceToY(float fPrice) const
{
    int y = 0;
    // The chart's own axis goes first, since it places a price exactly where the candles have it.
    // Its rows count from the region's view, hence the offset.
    if (m_bHasAxis && m_AxisY.PriceYToRectY(fPrice, y))
        return y + m_iAxisOffsetY;
    const float fSpan = m_fMaxPrice - m_fMinPrice;
    if (!(fSpan > 0))
        return m_RectChart.top;
    // Linear fallback: with a range of 10 to 20, a top of 20 and a height of 300, price 15 lies at
    // 20 + 5 * 300 / 10 = 170.
    return m_RectChart.top + int((m_fMaxPrice - fPrice) * float(m_RectChart.Height()) / fSpan);
}

// ---- view operations -------------------------------------------------------------------------------

void CIoViewChouMa::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    // The list is replaced, not extended, so the view attends to one merchandise at a time. The
    // bars are not touched here; they come with the chart's events.
    m_aSmartAttendMerchs.RemoveAll();
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, 3));
    m_pMerchXml = pMerch;
    if (m_hWnd)
        Invalidate(FALSE);
}

bool CIoViewChouMa::FromXml(TiXmlElement* pElement)
{
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || std::strcmp(pszType, "IoViewChouMa") != 0)
        return false;
    CMerch* pBefore = m_pMerchXml;
    FromXmlSimple(pElement);  // tab names and relations
    // FromXmlSimple may set m_pMerchXml itself. The old value is put back so that
    // OnVDataMerchChanged sees a real change; with the new one already in place it would return
    // early and not update the attended list.
    m_pMerchXml = pBefore;
    int iMarketId = -1;
    CString StrCode;
    CMerch* pMerch = MerchOfViewXml(m_pAbsCenterManager, pElement, iMarketId, StrCode);
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    FindKLineView();
    return true;
}

CString CIoViewChouMa::ToXml()
{
    // The mode is not kept.
    return ToXmlSimple();
}

CString CIoViewChouMa::GetDefaultXML()
{
    return GetDefaultXmlSimple(L"IoViewChouMa");
}

void CIoViewChouMa::SetChildFrameTitle()
{
    CString StrTitle = DisplayName(this);
    if (m_pMerchXml)
        StrTitle += L" " + CUtilTool::GetMerchNameUseLanguage(m_pMerchXml);
    if (CMPIChildFrame* pFrame = m_hWnd ? DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()) : nullptr)
        pFrame->SetChildFrameTitle(StrTitle);
}

void CIoViewChouMa::OnIoViewActive()
{
    m_bActive = IsActiveInFrame() ? TRUE : FALSE;
    RequestLastIgnoredReqData();
    if (m_hWnd)
        SetFocus();
    SetChildFrameTitle();
    RedrawNow();
}

void CIoViewChouMa::OnIoViewDeactive()
{
    m_bActive = FALSE;
    RedrawNow();
}

// Asks for the file whose arrival is reported to OnVDataPublicFileUpdate. The distribution is
// calculated again there, because GetTradableCapital may then find a different finance record.
void CIoViewChouMa::RequestViewData()
{
    if (!m_pMerchXml)
        return;
    CMmiReqPublicFile Req;
    Req.m_ePublicFileType = EPFTF10;
    Req.m_iMarketId = m_pMerchXml->GetMarketId();
    Req.m_StrMerchCode = m_pMerchXml->GetCode();
    DoRequestViewData(Req, FALSE, TRUE);
}

void CIoViewChouMa::OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType)
{
    if (!pMerch || pMerch != m_pMerchXml || eType != EPFTF10)
        return;
    CalcChouMa();
    if (m_hWnd)
        Invalidate(FALSE);
}

bool CIoViewChouMa::UiNotifyUpdate()
{
    if (m_hWnd)
        Invalidate(FALSE);
    return false;
}

void CIoViewChouMa::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    // The title height is measured from the small font, so these kinds need a new layout and not
    // just a repaint.
    if (iKind == 0 || iKind == 2)
        RecalcLayout();
}

// ---- window ------------------------------------------------------------------------------------------

int CIoViewChouMa::OnCreate(LPCREATESTRUCT lpcs)
{
    // The centre manager is set before the base class creates its part, so that it is already
    // there during CIoViewBase::OnCreate.
    if (!m_pAbsCenterManager)
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            SetCenterManager(pMain->GetCenterManager());
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    // The bitmap is a strip of images 16 pixels wide, one for each button index, with black as the
    // transparent colour.
    m_ImageList.Create(kButtonBitmap, 16, 0, RGB(0, 0, 0));
    return 0;
}

void CIoViewChouMa::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    // A minimized window has no useful client area, so the last layout is kept.
    if (nType != SIZE_MINIMIZED) {
        RecalcLayout();
        if (!GetFollowedChart())
            FindKLineView();
    }
    // The chart answers by dispatching an attach to every chip view of its group.
    if (CIoViewKLine* pChart = GetFollowedChart())
        PostChartUpdateMessage(pChart->m_hWnd, 0, 0, 0);
}

BOOL CIoViewChouMa::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    // Reporting the background as erased prevents flicker; OnPaint fills the whole client area
    // itself.
    return TRUE;
}
