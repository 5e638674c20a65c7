/*
 * Keeps one dial gauge child window stretched over the whole view and moves its needle from
 * formula results. OnVDataMerchChanged stores the merchandise in m_pMerchXml and at once replays
 * the day K-lines through OnVDataMerchKLineUpdate, which runs the formula and hands its output to
 * LevelOfOutput. FromXml takes the same path, so a restored page and a later switch of merchandise
 * behave alike. The needle moves only when a valid level comes out; in the other cases it stays
 * where it was.
 */
#include "ioview/panels/IoViewPositions.h"

#include "common/MemDC.h"
#include "indicalc/FormulaLib.h"
#include "ioview/panels/IndexSignals.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"

#include <memory>

IMPLEMENT_DYNCREATE(CIoViewPositions, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewPositions, CIoViewBase)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CIoViewPositions::CIoViewPositions() = default;
CIoViewPositions::~CIoViewPositions() = default;

int CIoViewPositions::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    // The rectangle is empty on purpose of size alone: OnSize stretches the gauge over the client
    // area once the view has a size.
    m_Meter.Create(L"", 0x50810004, CRect(100, 100, 100, 100), this, kMeterId);
    m_Meter.SetValueDecimals(0);
    m_Meter.UpdateNeedle(0);
    m_Meter.ShowWindow(SW_SHOW);
    // 300000 ms makes one tick every five minutes.
    SetTimer(kTimerRequest, kTimerRequestMs, nullptr);
    return 0;
}

void CIoViewPositions::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    GetClientRect(&m_rcClient);
    // The client rectangle is recorded even while the gauge has no window; only moving and
    // rebuilding it need one.
    if (m_Meter.GetSafeHwnd()) {
        m_Meter.MoveWindow(m_rcClient, TRUE);
        m_Meter.ReconstructControl();
    }
}

BOOL CIoViewPositions::OnEraseBkgnd(CDC*)
{
    // TRUE tells Windows the background is done. OnPaint fills the whole client area itself, so
    // erasing first would only add flicker.
    return TRUE;
}

void CIoViewPositions::OnPaint()
{
    // CPaintDC is built before the early return because it validates the update region; without it
    // Windows would keep sending WM_PAINT during a drag.
    CPaintDC dc(this);
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rc;
    GetClientRect(&rc);
    CMemDC dcMem(&dc, &rc);
    dcMem.SetBkColor(GetIoViewColor(ESCBackground));
    dcMem.FillSolidRect(rc, GetIoViewColor(ESCBackground));
}

void CIoViewPositions::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerRequest)
        RequestViewData();
    CIoViewBase::OnTimer(nIDEvent);
}

// ---- data ---------------------------------------------------------------------------------------------

void CIoViewPositions::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    if (pMerch == m_pMerchXml)
        return;
    // Must be set before the K-line call below, which drops merchandise that differs from
    // m_pMerchXml. A null is stored too: later arrivals are then ignored and the needle keeps its
    // last position.
    m_pMerchXml = pMerch;
    if (!pMerch)
        return;
    m_aSmartAttendMerchs.RemoveAll();
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, EDSTKLine));
    // The day K-lines the page already holds show at once.
    OnVDataMerchKLineUpdate(pMerch, EKTBDay);
}

bool CIoViewPositions::LevelOfOutput(const T_IndexOutArray* pOut, double& dLevel)
{
    if (!pOut)
        return false;
    bool bFound = false;
    double dValue = 0;
    for (int i = 0; i < pOut->iIndexNum && i < indicalc::kMaxOutputLines; ++i) {
        const T_IndexOut& Line = pOut->index[i];
        if (CString(CA2W(Line.StrName, CP_UTF8)).CompareNoCase(kLineName) != 0)
            continue;
        // An invalid last point (the formula's missing value) gives no level.
        if (Line.iPointNum > 0 && Line.pPoint && IsIndexValueValid(Line.pPoint[Line.iPointNum - 1])) {
            // No break here, so a later matching line overrides an earlier one. With last points
            // 40 and then 70 the value is 70, returned as 60; if the second last point is invalid,
            // 40 stands.
            dValue = Line.pPoint[Line.iPointNum - 1];
            bFound = true;
        }
    }
    if (!bFound)
        return false;
    // Only the upper end is limited; a negative value passes unchanged.
    dLevel = dValue > kMaxLevel ? kMaxLevel : dValue;
    return true;
}

void CIoViewPositions::OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD)
{
    // Every view hears every merchandise's K-lines: the gauge shows its own merchandise only.
    if (!pMerch || pMerch != m_pMerchXml)
        return;
    // The day lines are read whatever K-line type the arrival was for, since the type argument is
    // ignored.
    CMerchKLineNode* pNode = pMerch->FindMerchKLineNode(EKTBDay);
    if (!pNode || pNode->m_KLines.GetSize() <= 0)
        return;
    CFormularContent* pFormula = GetFomular(kFormulaName);
    if (!pFormula)
        return;
    MerchExtraInfo Info;
    Info.pMerch = pMerch;
    Info.eTimeInterval = ENTIDay;
    // The unique_ptr owns the formula's output and frees it on return, so the level is copied out
    // into dLevel first. A null output is handled by LevelOfOutput.
    const std::unique_ptr<T_IndexOutArray> pOut(
        formula_index(pFormula, pNode->m_KLines.GetData(), int(pNode->m_KLines.GetSize()), &Info));
    double dLevel = 0;
    // An invalid last value (the formula's missing point) leaves the needle where it is.
    if (LevelOfOutput(pOut.get(), dLevel))
        m_Meter.UpdateNeedle(dLevel);
}

BOOL CIoViewPositions::IsAttendData(CMerch*, E_DataServiceType eDataServiceType)
{
    // Tests one bit and ignores the merchandise: a type of 6 gives 6 & 2 = 2 and is attended, a
    // type of 4 gives 0 and is not.
    return (int(eDataServiceType) & kAttendMask) ? TRUE : FALSE;
}

// ---- the view framework ----------------------------------------------------------------------------------

void CIoViewPositions::SetChildFrameTitle()
{
    index_signals::SetSignalViewTitle(this);
}

void CIoViewPositions::OnIoViewActive()
{
    if (m_hWnd)
        SetFocus();
    m_bActive = IsActiveInFrame() ? TRUE : FALSE;
    RequestLastIgnoredReqData();
    SetChildFrameTitle();
    if (m_hWnd)
        Invalidate(TRUE);
}

void CIoViewPositions::OnIoViewDeactive()
{
    m_bActive = FALSE;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CIoViewPositions::LockRedraw()
{
    // The flag keeps the WM_SETREDRAW messages paired: repeated locks send one "off", and
    // UnLockRedraw sends "on" only after a lock.
    if (m_bLockRedraw || !m_hWnd)
        return;
    m_bLockRedraw = TRUE;
    SendMessage(WM_SETREDRAW, 0, 0);
}

void CIoViewPositions::UnLockRedraw()
{
    if (!m_bLockRedraw || !m_hWnd)
        return;
    m_bLockRedraw = FALSE;
    SendMessage(WM_SETREDRAW, 1, 0);
}

void CIoViewPositions::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    m_Meter.ReconstructControl();
    if (m_hWnd)
        Invalidate(TRUE);
}

bool CIoViewPositions::FromXml(TiXmlElement* pElement)
{
    int iMarketId = -1;
    CString StrCode;
    CMerch* pMerch = nullptr;
    if (!index_signals::SignalViewFromXml(this, pElement, kXmlName, iMarketId, StrCode, pMerch))
        return false;
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    OnVDataForceUpdate();
    return true;
}

CString CIoViewPositions::ToXml()
{
    return index_signals::SignalViewToXml(this, kXmlName);
}

CString CIoViewPositions::GetDefaultXML()
{
    return index_signals::SignalViewDefaultXml(kXmlName);
}
