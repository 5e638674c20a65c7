/*
 * Shows one of three pictures for the trend state worked out from day K-lines. A new merchandise,
 * from the view group or a saved element, becomes the attended one and is evaluated at once from
 * the K-lines already held; requests then bring fresh ones, and each K-line notification evaluates
 * again. A result with a value selects the picture, recalculates its place and repaints. Window
 * handlers and data callbacks share m_pMerchXml, m_pCurrentImage and m_rcImage.
 */
#include "ioview/panels/IoViewTrendAnalysis.h"

#include "gdiplus.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"

using namespace index_signals;

IMPLEMENT_DYNCREATE(CIoViewTrendAnalysis, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewTrendAnalysis, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CIoViewTrendAnalysis::CIoViewTrendAnalysis() = default;
// Defaulted here rather than in the header because the unique_ptr members can delete
// Gdiplus::Image only where gdiplus.h makes it a complete type.
CIoViewTrendAnalysis::~CIoViewTrendAnalysis() = default;

int CIoViewTrendAnalysis::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    // These three own the pictures for the life of the view; m_pCurrentImage only borrows one of
    // them, so replacing a picture later would leave it dangling.
    m_pImgBull.reset(LoadTrendImage(ETSBull));
    m_pImgBear.reset(LoadTrendImage(ETSBear));
    m_pImgConsolidation.reset(LoadTrendImage(ETSConsolidation));
    m_aSignalIndexes = SignalIndexTable();
    SetTimer(kTimerRequest, kTimerRequestMs, nullptr);
    return 0;
}

void CIoViewTrendAnalysis::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CIoViewTrendAnalysis::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerRequest)
        RequestViewData();
    CIoViewBase::OnTimer(nIDEvent);
}

BOOL CIoViewTrendAnalysis::OnEraseBkgnd(CDC*)
{
    // Reporting the background as erased keeps Windows from filling it before OnPaint, even after
    // Invalidate(TRUE), which avoids flicker.
    return TRUE;
}

void CIoViewTrendAnalysis::OnPaint()
{
    CPaintDC dc(this);
    PaintPanelImage(*this, dc, m_pCurrentImage, m_rcImage);
}

void CIoViewTrendAnalysis::RecalcLayout()
{
    PlacePanelImage(*this, m_pImgConsolidation.get(), m_rcImage);
}

Gdiplus::Image* CIoViewTrendAnalysis::GetStateImage(int iState) const
{
    switch (iState) {
    case ETSBull: return m_pImgBull.get();
    case ETSBear: return m_pImgBear.get();
    case ETSConsolidation:
    case ETSConsolidation2: return m_pImgConsolidation.get();
    default: return nullptr;
    }
}

bool CIoViewTrendAnalysis::IsIndexMerch(const CMerch* pMerch) const
{
    // The cached table is filled in OnCreate, so a call made before the window exists falls back
    // to the shared table.
    const std::vector<T_IndexCodeName>& aTable = m_aSignalIndexes.empty() ? SignalIndexTable() : m_aSignalIndexes;
    return pMerch && IsSignalIndex(aTable, pMerch->GetMarketId(), pMerch->GetCode());
}

// ---- data ---------------------------------------------------------------------------------------------

void CIoViewTrendAnalysis::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    (void)iMarketId, (void)StrMerchCode;
    // Must be set before the calls below: RequestKLines reads this member to choose which index to
    // ask for.
    m_pMerchXml = pMerch;
    m_aSmartAttendMerchs.RemoveAll();
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, EDSTKLine));
    if (!IsIndexMerch(pMerch))
        RequestKLines(true);
    // What is known already shows at once rather than at the next notification.
    if (CMerch* pSource = TrendKLineSource(pMerch))
        OnVDataMerchKLineUpdate(pSource, EKTBDay);
}

void CIoViewTrendAnalysis::RequestKLines(bool bForce)
{
    // Timer ticks and forced updates can come before any merchandise is set; nothing is asked for
    // then.
    if (!m_pMerchXml)
        return;
    CMmiReqMerchKLine Req;
    if (IsIndexMerch(m_pMerchXml))
        FillDayKLineRequest(Req, m_pMerchXml->GetMarketId(), m_pMerchXml->GetCode(), m_pAbsCenterManager);
    else
        FillDayKLineRequest(Req, kDefaultIndexMarket, kDefaultIndexCode, m_pAbsCenterManager);
    DoRequestViewData(Req, bForce ? 1 : 0, 1);
}

void CIoViewTrendAnalysis::RequestViewData()
{
    RequestKLines(false);
}

void CIoViewTrendAnalysis::OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD)
{
    if (!m_pMerchXml)
        return;
    CMerch* pSource = TrendKLineSource(m_pMerchXml);
    // The bars come from the source of the view's own merchandise, whichever merchandise the
    // notification names.
    const CKLineArray* pKLines = DayKLines(pSource);
    if (!pKLines)
        return;
    const T_SignalResult Trend = CalcTrendState(pMerch, *pKLines, this);
    // Without a value the last picture stays, so a short or incomplete series does not blank the
    // panel.
    if (!Trend.m_bHasValue)
        return;
    m_pCurrentImage = GetStateImage(Trend.m_iValue);
    RecalcLayout();
    if (m_hWnd) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

BOOL CIoViewTrendAnalysis::IsAttendData(CMerch*, E_DataServiceType eDataServiceType)
{
    // A bit test on the service type: with the mask 2, values 2 and 3 are attended, 1 and 4 are
    // not. The merchandise plays no part.
    return (int(eDataServiceType) & kAttendMask) ? TRUE : FALSE;
}

void CIoViewTrendAnalysis::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    if (m_hWnd)
        Invalidate(TRUE);
}

void CIoViewTrendAnalysis::OnIoViewActive()
{
    if (m_hWnd)
        SetFocus();
    m_bActive = IsActiveInFrame() ? TRUE : FALSE;
    RequestLastIgnoredReqData();
    SetChildFrameTitle();
    if (m_hWnd)
        Invalidate(TRUE);
}

void CIoViewTrendAnalysis::OnIoViewDeactive()
{
    m_bActive = FALSE;
    if (m_hWnd)
        Invalidate(TRUE);
}

bool CIoViewTrendAnalysis::FromXml(TiXmlElement* pElement)
{
    int iMarketId = -1;
    CString StrCode;
    CMerch* pMerch = nullptr;
    if (!SignalViewFromXml(this, pElement, kXmlName, iMarketId, StrCode, pMerch))
        return false;
    // The merchandise goes first so that the forced update asks for its K-lines. When it is null
    // or unchanged this call does nothing, and the update still serves the current one.
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    OnVDataForceUpdate();
    return true;
}
