#include "ioview/panels/IoViewSuggestPosition.h"

#include "gdiplus.h"
#include "quotemodel/Merch.h"

using namespace index_signals;

IMPLEMENT_DYNCREATE(CIoViewSuggestPosition, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewSuggestPosition, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CIoViewSuggestPosition::CIoViewSuggestPosition() = default;
CIoViewSuggestPosition::~CIoViewSuggestPosition() = default;

int CIoViewSuggestPosition::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    m_pImgEight.reset(LoadPositionImage(EPLEight));
    m_pImgFive.reset(LoadPositionImage(EPLFive));
    m_pImgThree.reset(LoadPositionImage(EPLThree));
    SetTimer(kTimerRequest, kTimerRequestMs, nullptr);
    return 0;
}

void CIoViewSuggestPosition::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CIoViewSuggestPosition::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerRequest)
        RequestViewData();
    CIoViewBase::OnTimer(nIDEvent);
}

BOOL CIoViewSuggestPosition::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CIoViewSuggestPosition::OnPaint()
{
    CPaintDC dc(this);
    PaintPanelImage(*this, dc, m_pCurrentImage, m_rcImage);
}

void CIoViewSuggestPosition::RecalcLayout()
{
    PlacePanelImage(*this, m_pImgEight.get(), m_rcImage);
}

Gdiplus::Image* CIoViewSuggestPosition::GetLevelImage(int iLevel) const
{
    switch (iLevel) {
    case EPLThree: return m_pImgThree.get();
    case EPLFive: return m_pImgFive.get();
    case EPLEight: return m_pImgEight.get();
    default: return nullptr;
    }
}

// ---- data ---------------------------------------------------------------------------------------------

void CIoViewSuggestPosition::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    (void)iMarketId, (void)StrMerchCode;
    m_pMerchXml = pMerch;
    m_aSmartAttendMerchs.RemoveAll();
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, EDSTKLine));
    // The day K-lines the page already holds show at once.
    OnVDataMerchKLineUpdate(pMerch, EKTBDay);
}

void CIoViewSuggestPosition::OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD)
{
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    const CKLineArray* pKLines = DayKLines(pMerch);
    if (!pKLines)
        return;
    const T_SignalResult Level = CalcPositionLevel(pMerch, *pKLines, this);
    if (Level.m_bHasValue)
        m_pCurrentImage = GetLevelImage(Level.m_iValue);
    if (Level.m_bHasOutput) {
        RecalcLayout();
        if (m_hWnd) {
            Invalidate(TRUE);
            UpdateWindow();
        }
    }
}

BOOL CIoViewSuggestPosition::IsAttendData(CMerch*, E_DataServiceType eDataServiceType)
{
    return (int(eDataServiceType) & kAttendMask) ? TRUE : FALSE;
}

void CIoViewSuggestPosition::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    if (m_hWnd)
        Invalidate(TRUE);
}

void CIoViewSuggestPosition::OnIoViewActive()
{
    if (m_hWnd)
        SetFocus();
    m_bActive = IsActiveInFrame() ? TRUE : FALSE;
    RequestLastIgnoredReqData();
    SetChildFrameTitle();
    if (m_hWnd)
        Invalidate(TRUE);
}

void CIoViewSuggestPosition::OnIoViewDeactive()
{
    m_bActive = FALSE;
    if (m_hWnd)
        Invalidate(TRUE);
}

bool CIoViewSuggestPosition::FromXml(TiXmlElement* pElement)
{
    int iMarketId = -1;
    CString StrCode;
    CMerch* pMerch = nullptr;
    if (!SignalViewFromXml(this, pElement, kXmlName, iMarketId, StrCode, pMerch))
        return false;
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    OnVDataForceUpdate();
    return true;
}
