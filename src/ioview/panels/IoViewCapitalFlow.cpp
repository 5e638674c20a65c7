/*
 * Shows the capital flow of one merch as a pie of bought against sold volume, a pair of volume
 * bars for each order size and a chart of net amounts. A timer and a change of day mode send the
 * requests, and replies that belong to the current merch become entries of m_aRecords.
 * UpdateFlowData reduces those to the single set m_Shown, which the painting reads, so a change to
 * the records has no effect until it has run. RecalcLayout sets the rectangles that painting and
 * mouse clicks share, and an empty rectangle switches its part off.
 */
#include "ioview/panels/IoViewCapitalFlow.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "common/MemDC.h"
#include "ctrlpack/ColorStep.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/IoViewXmlMerch.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/UtilTool.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNCREATE(CIoViewCapitalFlow, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewCapitalFlow, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// The order sizes: the first and the second caption of each bar pair.
const wchar_t* const kClassNames[4] = {L"超大单", L"大单", L"中单", L"小单"};
// Entry c belongs to the same size as kClassNames[c] and as the figures c, 4 + c, 8 + c and 12 +
// c.
const wchar_t* const kClassOwners[4] = {L"(机构)", L"(大户)", L"(中户)", L"(小户)"};

// DT_NOPREFIX keeps an ampersand in a name from being taken as an underline mark.
const UINT kSingleLine = DT_SINGLELINE | DT_NOPREFIX;
const COLORREF kWhite = RGB(255, 255, 255);

CString Tr(LPCTSTR pszText)
{
    return LgConvertTS(pszText);
}

// Falls back to the built-in caption when the view has no object or the object's name is empty.
CString DisplayName(const CIoViewBase* pView)
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(pView);
    return Tr(pObject && !pObject->m_StrName.IsEmpty() ? (LPCTSTR)pObject->m_StrName : L"资金流向");
}

// Callers pass 1 or 10000; for 1 the text is empty and the caption shows the plain unit.
CString UnitText(float fUnit)
{
    return fUnit >= 10000 ? Tr(L"万") : CString();
}

// With a null font the text is measured in whatever font the context holds. The previous font is
// put back, so a caller can measure in the middle of its drawing.
int TextHeight(CDC& dc, CFont* pFont, LPCTSTR pszText)
{
    CFont* pOld = pFont ? dc.SelectObject(pFont) : nullptr;
    const int cy = dc.GetTextExtent(pszText).cy;
    if (pOld)
        dc.SelectObject(pOld);
    return cy;
}

}  // namespace

// ---- figures ---------------------------------------------------------------------------------------

void T_CapitalFlowDataPseudo::Reset()
{
    std::fill(std::begin(m_afFigures), std::end(m_afFigures), 0.f);
}

// Adds up to kCompared, the same bound operator== uses, so a figure at or past that index would
// neither be summed nor cause a repaint.
T_CapitalFlowDataPseudo& T_CapitalFlowDataPseudo::operator+=(const T_CapitalFlowDataPseudo& o)
{
    for (int i = 0; i < kCompared; ++i)
        m_afFigures[i] += o.m_afFigures[i];
    return *this;
}

// The comparison is exact, without a tolerance, because it decides no more than whether
// SetFlowData has something new to show.
bool T_CapitalFlowDataPseudo::operator==(const T_CapitalFlowDataPseudo& o) const
{
    for (int i = 0; i < kCompared; ++i)
        if (m_afFigures[i] != o.m_afFigures[i])
            return false;
    return true;
}

CIoViewCapitalFlow::CIoViewCapitalFlow() = default;
CIoViewCapitalFlow::~CIoViewCapitalFlow() = default;

void CIoViewCapitalFlow::TickExToFlowData(const T_TickEx& TickEx, T_CapitalFlowDataPseudo& Data)
{
    // Values 1-8 are the bought and sold volume of each size in turn, 11-18 the amounts.
    for (int c = 0; c < 4; ++c) {
        // The interleaved pairs are split into runs of four: 0-3 bought volume, 4-7 sold volume,
        // 8-11 bought amount, 12-15 sold amount. For c = 1, values 3, 4, 13 and 14 go to figures
        // 1, 5, 9 and 13.
        Data.m_afFigures[c] = TickEx.Value(1 + 2 * c);
        Data.m_afFigures[4 + c] = TickEx.Value(2 + 2 * c);
        Data.m_afFigures[8 + c] = TickEx.Value(11 + 2 * c);
        Data.m_afFigures[12 + c] = TickEx.Value(12 + 2 * c);
    }
    for (int i = 0; i < 4; ++i)
        Data.m_afFigures[16 + i] = TickEx.Value(19 + i);
}

// Looks the record up by code and market together and then compares pointers, so it relies on
// m_pMerchXml being the object the merch manager itself holds. Without a centre manager or a merch
// the answer is false.
bool CIoViewCapitalFlow::IsOwnRecord(const T_TickEx& TickEx) const
{
    CMerchManager* pMerchs = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    CMerch* pFound = nullptr;
    return pMerchs && m_pMerchXml && pMerchs->FindMerch(TickEx.m_StrMerchCode, TickEx.m_iMarketId, pFound) &&
           pFound == m_pMerchXml;
}

// ---- requests and replies --------------------------------------------------------------------------

void CIoViewCapitalFlow::RequestViewData()
{
    // The timer can get here before a merch has been set, and then there is nothing to ask for.
    if (!m_pMerchXml || !m_pAbsCenterManager)
        return;
    const int iMarketId = m_pMerchXml->GetMarketId();
    const CString StrCode = m_pMerchXml->GetCode();
    // Mode 1 adds up several records and so asks for the history; any other mode asks for the
    // current record.
    if (m_iDayMode == 1) {
        CMmiReqHistoryTickEx Req;
        Req.m_iMarketId = iMarketId;
        Req.m_StrMerchCode = StrCode;
        DoRequestViewData(Req, FALSE, TRUE);
    } else {
        CMmiReqTickEx Req;
        Req.m_iMarketId = iMarketId;
        Req.m_StrMerchCode = StrCode;
        DoRequestViewData(Req, FALSE, TRUE);
    }
    // The push request goes out with both modes, and again on each timer round.
    CMmiReqPushPlugInMerchData Push;
    Push.m_iMarketId = iMarketId;
    Push.m_StrMerchCode = StrCode;
    Push.m_iType = EPPTTickEx;
    DoRequestViewData(Push, FALSE, TRUE);
}

// Sorts the reply by its type. Single records go to OnTickExResp and lists to OnTickExListResp;
// other types are ignored.
void CIoViewCapitalFlow::OnVDataPluginResp(const CMmiQuotePluginBase* pResp)
{
    if (!pResp)
        return;
    if (const auto* pDay = PluginCast<CMmiRespTickEx>(pResp))
        OnTickExResp(pDay->m_aTickEx);
    else if (const auto* pPeriod = PluginCast<CMmiRespPeriodTickEx>(pResp))
        OnPeriodTickExResp(*pPeriod);
    else if (const auto* pList = PluginCast<CMmiRespTickExList>(pResp))
        OnTickExListResp(pList->m_aTickEx);
}

// Takes the first record of the view's own merch and stops there. Records of other merchs in the
// same reply are passed over.
void CIoViewCapitalFlow::OnTickExResp(const CTickExArray& aTickEx)
{
    if (!m_pMerchXml || !m_pAbsCenterManager || aTickEx.IsEmpty())
        return;
    for (INT_PTR i = 0; i < aTickEx.GetSize(); ++i) {
        if (!IsOwnRecord(aTickEx[i]))
            continue;
        T_CapitalFlowDataPseudo Data;
        TickExToFlowData(aTickEx[i], Data);
        // Record 0 is replaced in place and the others stay, so a push also refreshes the sum of
        // mode 1: records of 100, 40 and 30 with a new first value of 120 go from 170 to 190.
        if (m_aRecords.IsEmpty())
            m_aRecords.Add(Data);
        else
            m_aRecords[0] = Data;
        UpdateFlowData();
        return;
    }
}

void CIoViewCapitalFlow::OnPeriodTickExResp(const CMmiRespPeriodTickEx& Resp)
{
    // Only a day's figures stand for record 0; a push of several days' totals does not.
    if (Resp.m_bytePeriod > 1)
        return;
    CMmiRespPeriodTickEx Copy(Resp);
    OnTickExResp(Copy.m_aTickEx);
}

void CIoViewCapitalFlow::OnTickExListResp(const CTickExArray& aTickEx)
{
    if (!m_pMerchXml || !m_pAbsCenterManager || aTickEx.IsEmpty())
        return;
    // The last record speaks for the list. The test has to stand before RemoveAll, so that a late
    // reply for another merch does not wipe the current records.
    if (!IsOwnRecord(aTickEx[aTickEx.GetUpperBound()]))
        return;
    m_aRecords.RemoveAll();
    // The records are still filtered one by one, since the test above looked at the last one
    // alone.
    for (INT_PTR i = 0; i < aTickEx.GetSize(); ++i)
        if (IsOwnRecord(aTickEx[i])) {
            T_CapitalFlowDataPseudo Data;
            TickExToFlowData(aTickEx[i], Data);
            m_aRecords.Add(Data);
        }
    UpdateFlowData();
}

// Mode 1 sums the records and any other mode takes record 0. Without records a newly made set is
// passed on, which is how the figures are cleared; the sum likewise counts on that set starting at
// zero.
void CIoViewCapitalFlow::UpdateFlowData()
{
    T_CapitalFlowDataPseudo Data;
    if (!m_aRecords.IsEmpty()) {
        if (m_iDayMode == 1)
            for (INT_PTR i = 0; i < m_aRecords.GetSize(); ++i)
                Data += m_aRecords[i];
        else
            Data = m_aRecords[0];
    }
    SetFlowData(Data);
}

void CIoViewCapitalFlow::SetFlowData(const T_CapitalFlowDataPseudo& Data)
{
    // The timer keeps bringing replies with the same figures, and leaving here spares a repaint
    // for them.
    if (Data == m_Shown)
        return;
    m_Shown = Data;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CIoViewCapitalFlow::SetDayMode(int iMode)
{
    if (iMode == m_iDayMode)
        return;
    // The records stay until the reply of the new mode replaces them.
    m_iDayMode = iMode;
    // RequestViewData picks its request by m_iDayMode, so the mode must be set before this call.
    RequestViewData();
    // Repaints at once for the tab highlight and the captions, which depend on the mode; the
    // figures follow with the reply.
    if (m_hWnd)
        Invalidate(FALSE);
}

// The result is put in front of the three chart captions. An unknown mode gives an empty string,
// so the caption starts with its own text.
CString CIoViewCapitalFlow::GetDayModeName(int iMode)
{
    if (iMode == 0)
        return Tr(L"一日");
    if (iMode == 1)
        return Tr(L"五日");
    return CString();
}

// ---- view operations -------------------------------------------------------------------------------

void CIoViewCapitalFlow::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    // Setting the same merch again keeps the records and causes no repaint.
    if (pMerch == m_pMerchXml)
        return;
    m_pMerchXml = pMerch;
    if (pMerch) {
        m_aSmartAttendMerchs.RemoveAll();
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, 1));
    }
    if (m_hWnd && !m_RectTitle.IsRectEmpty())
        InvalidateRect(m_RectTitle, FALSE);
    // The records belong to the merch before, so they are dropped and UpdateFlowData resets
    // m_Shown; otherwise old figures would stand under the new name. No request is sent from here,
    // that is left to the caller or the timer.
    if (!m_aRecords.IsEmpty()) {
        m_aRecords.RemoveAll();
        UpdateFlowData();
        if (m_hWnd)
            Invalidate(FALSE);
    }
}

bool CIoViewCapitalFlow::FromXml(TiXmlElement* pElement)
{
    // The element's name and its view type are both checked before anything is changed, so a
    // rejected element leaves the view as it was.
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(CA2T(pszType, CP_UTF8)) != GetIoViewXmlName())
        return false;
    // The merch is put back after FromXmlSimple so that OnVDataMerchChanged compares against the
    // one shown until now. If the new merch were already in m_pMerchXml, that method would return
    // early and keep the old records.
    CMerch* pBefore = m_pMerchXml;
    FromXmlSimple(pElement);  // tab names, colours and fonts
    m_pMerchXml = pBefore;
    int iMarketId = -1;
    CString StrCode;
    CMerch* pMerch = MerchOfViewXml(m_pAbsCenterManager, pElement, iMarketId, StrCode);
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    // Runs even when the merch is the same, a case in which OnVDataMerchChanged does nothing.
    OnVDataForceUpdate();
    return true;
}

CString CIoViewCapitalFlow::ToXml()
{
    // The day mode is not kept.
    return ToXmlSimple();
}

CString CIoViewCapitalFlow::GetDefaultXML()
{
    return GetDefaultXmlSimple(L"IoViewCapitalFlow");
}

void CIoViewCapitalFlow::SetChildFrameTitle()
{
    CString StrTitle = DisplayName(this);
    if (m_pMerchXml)
        StrTitle += L" " + CUtilTool::GetMerchNameUseLanguage(m_pMerchXml);
    // DYNAMIC_DOWNCAST gives null for a parent frame of another class, and then no title is set.
    if (CMPIChildFrame* pFrame = m_hWnd ? DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()) : nullptr)
        pFrame->SetChildFrameTitle(StrTitle);
}

void CIoViewCapitalFlow::OnIoViewActive()
{
    if (m_hWnd)
        SetFocus();
    m_bActive = IsActiveInFrame() ? TRUE : FALSE;
    RequestLastIgnoredReqData();
    SetChildFrameTitle();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CIoViewCapitalFlow::OnIoViewDeactive()
{
    m_bActive = FALSE;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CIoViewCapitalFlow::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    // The layout is measured in the normal font, so kinds 0 and 2 work it out again before the
    // repaint, while kind 1 just repaints.
    if (iKind == 0 || iKind == 2)
        RecalcLayout();
    if ((iKind == 0 || iKind == 1 || iKind == 2) && m_hWnd)
        Invalidate(FALSE);
}

// ---- window ------------------------------------------------------------------------------------------

int CIoViewCapitalFlow::OnCreate(LPCREATESTRUCT lpcs)
{
    // A manager that is already set is kept. Without one, RequestViewData and the reply handlers
    // return at once.
    if (!m_pAbsCenterManager)
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            SetCenterManager(pMain->GetCenterManager());
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    // Asks for the data again at a fixed interval; OnTimer leaves out the rounds in which
    // m_bShowFlag is off.
    SetTimer(kTimerRequest, kTimerRequestMs, nullptr);
    return 0;
}

void CIoViewCapitalFlow::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CIoViewCapitalFlow::OnTimer(UINT_PTR nIDEvent)
{
    if (m_bShowFlag && nIDEvent == kTimerRequest)
        RequestViewData();
    CIoViewBase::OnTimer(nIDEvent);
}

BOOL CIoViewCapitalFlow::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    // OnPaint fills the whole client area itself, so erasing first would merely add flicker.
    return TRUE;
}

void CIoViewCapitalFlow::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The split is the same centre line at which OnPaint divides the two captions. With a tab area
    // from 100 to 180, x = 139 picks mode 0 and x = 140 picks mode 1.
    if (m_RectDayTab.PtInRect(point))
        SetDayMode(point.x < m_RectDayTab.CenterPoint().x ? 0 : 1);
    CIoViewBase::OnLButtonDown(nFlags, point);
}

// ---- layout ----------------------------------------------------------------------------------------

void CIoViewCapitalFlow::RecalcLayout()
{
    // Emptied first, so that an early return below leaves the parts that found no room empty: they
    // are not drawn, and PtInRect never hits an empty tab area.
    m_RectTitle.SetRectEmpty();
    m_RectDayTab.SetRectEmpty();
    m_RectPie.SetRectEmpty();
    m_RectDetail.SetRectEmpty();
    m_RectNet.SetRectEmpty();
    if (!m_hWnd)
        return;
    CRect r;
    GetClientRect(&r);
    r.DeflateRect(2, 2);
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    CSize s;
    {
        // Measured in the font the title and the tabs are drawn in.
        CClientDC dc(this);
        CFont* pOld = nullptr;
        if (CFont* pNormal = GetIoViewFontObject(ESFNormal))
            pOld = dc.SelectObject(pNormal);
        // The width of this sample line, not the window, sets the width of the parts. A wider
        // window therefore does not stretch the charts.
        r.right = r.left + dc.GetTextExtent(Tr(L"资金流向  固定商品标  一日  五日 ")).cx;
        s = dc.GetTextExtent(Tr(L" 一日 "));
        if (pOld)
            dc.SelectObject(pOld);
    }
    m_RectDayTab = r;
    m_RectDayTab.bottom = m_RectDayTab.top + s.cy + 8;
    // Two tabs of equal width sit at the right end, and the title gets what remains to their left.
    m_RectDayTab.left = m_RectDayTab.right - 2 * s.cx;
    if (m_RectDayTab.Width() < r.Width())
        m_RectTitle.SetRect(r.left, m_RectDayTab.top, m_RectDayTab.left, m_RectDayTab.bottom);
    // From here each part is cut from the top of r, and r then starts at that part's bottom. The
    // layout ends as soon as no height is left.
    r.top = m_RectDayTab.bottom + 10;
    if (r.Height() <= 0)
        return;
    m_RectPie = r;
    // DrawPie uses the lowest 150 pixels for the circle, which leaves s.cy + 10 for the caption.
    m_RectPie.bottom = m_RectPie.top + s.cy + 160;
    r.top = m_RectPie.bottom;
    if (r.Height() <= 0)
        return;
    m_RectDetail = r;
    // Half of the rest, but not less than s.cy + 160. With s.cy = 16, a rest of 500 is split 250
    // and 250, a rest of 300 is split 176 and 124, and a rest of 170 leaves nothing for the net
    // chart.
    m_RectDetail.bottom = m_RectDetail.top + std::max(int(s.cy) + 160, r.Height() / 2);
    r.top = m_RectDetail.bottom;
    if (r.Height() <= 0)
        return;
    m_RectNet = r;
}

// Works out sweep and labels without drawing. Bought 30000 and sold 10000 give a unit of 10000, a
// sweep of 270 degrees and the labels 3(75%) and 1(25%).
CIoViewCapitalFlow::T_PieFace CIoViewCapitalFlow::CalcPieFace(const T_CapitalFlowDataPseudo& Data)
{
    T_PieFace Face;
    Face.fBought = Data.Bought();
    Face.fSold = Data.Sold();
    // Only the selling decides the unit.
    Face.fUnit = Face.fSold >= 10000 ? 10000.f : 1.f;
    Face.StrUnit = UnitText(Face.fUnit);
    float fTotal = Face.fBought + Face.fSold;
    float fSector = Face.fBought;
    if (fTotal == 0) {
        // Nothing traded: two equal halves, the labels keep their zeros.
        fTotal = 2;
        fSector = 1;
    }
    Face.fSweep = fSector * 360.f / fTotal;
    // The percentages come from the unscaled figures; the unit affects just the number in front of
    // the bracket.
    Face.StrBought.Format(L"%0.0f(%0.0f%%)", double(Face.fBought / Face.fUnit), double(Face.fBought * 100 / fTotal));
    Face.StrSold.Format(L"%0.0f(%0.0f%%)", double(Face.fSold / Face.fUnit), double(Face.fSold * 100 / fTotal));
    return Face;
}

// Divides the height among the caption and four pairs of bars, each pair followed by a gap. Given
// hs = 12 and hn = 16, a height of 280 gives u = 20 and so 40, 20 and 20 for caption, bar and gap.
// A height of 180 gives u = 12, too small for the text, so the bars get 14, the gap 8 and the
// caption 34.
CIoViewCapitalFlow::T_DetailRows CIoViewCapitalFlow::CalcDetailRows(int iDetailHeight, int hs, int hn)
{
    T_DetailRows Rows;
    const int iNeeded = hn + (hs + 2) * 8 + 10;
    const int iGap = (iDetailHeight - iNeeded) / 5;
    const int u = iDetailHeight / 14;
    // In fourteenths the caption takes 2 and each pair 3, which makes 14. This split is used when
    // the text fits into it, and also when even the tight split has no gap left; the bars may then
    // be lower than their text.
    if ((u >= hs + 2 && 2 * u >= hn + 10) || iGap < 1) {
        Rows.iCaption = 2 * u;
        Rows.iBar = u;
        Rows.iGap = u;
    } else {
        Rows.iCaption = hn + iGap + 10;
        Rows.iBar = hs + 2;
        Rows.iGap = iGap;
    }
    return Rows;
}

// ---- painting --------------------------------------------------------------------------------------

void CIoViewCapitalFlow::OnPaint()
{
    // Created before the early return on purpose: without BeginPaint the update region stays
    // invalid and Windows would send WM_PAINT again and again.
    CPaintDC dcPaint(this);
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rcClient;
    GetClientRect(&rcClient);
    // Declared after dcPaint and so destroyed before it, while the context it was made from still
    // exists.
    CMemDC dc(&dcPaint, &rcClient);
    dc.FillSolidRect(rcClient, GetIoViewColor(ESCBackground));
    const int iSaved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    CFont* pNormal = GetIoViewFontObject(ESFNormal);
    CFont* pSmall = GetIoViewFontObject(ESFSmall);

    if (!m_RectTitle.IsRectEmpty()) {
        CFont* pOld = pNormal ? dc.SelectObject(pNormal) : nullptr;
        dc.SetTextColor(GetIoViewColor(ESCSpecialText));
        const CString StrName = DisplayName(this);
        const CSize sz = dc.GetTextExtent(StrName);
        CRect rcName = m_RectTitle;
        dc.DrawText(StrName, rcName, kSingleLine | DT_VCENTER | DT_LEFT);
        if (m_pMerchXml) {
            CRect rcMerch = m_RectTitle;
            // Starts right after the view's name; the limit keeps the rectangle from turning
            // inside out when that name is wider than the title.
            rcMerch.left = std::min<int>(m_RectTitle.right, m_RectTitle.left + sz.cx);
            // The code goes when the name and the code do not fit beside the tabs.
            const CString StrWhole = LgConvertTS(m_pMerchXml->m_MerchInfo.m_StrMerchCnName) + L"(" +
                                     m_pMerchXml->GetCode() + L")";
            // Clipping stops a long merch name from running into the tabs, and RestoreDC lifts the
            // clip again before they are drawn.
            const int iClip = dc.SaveDC();
            dc.IntersectClipRect(m_RectTitle);
            DrawMerchName(dc, m_pMerchXml, rcMerch, dc.GetTextExtent(StrWhole).cx <= rcMerch.Width());
            dc.RestoreDC(iClip);
        }
        if (pOld)
            dc.SelectObject(pOld);
    }
    if (!m_RectDayTab.IsRectEmpty()) {
        CFont* pOld = pNormal ? dc.SelectObject(pNormal) : nullptr;
        CRect rcLeft = m_RectDayTab, rcRight = m_RectDayTab;
        rcLeft.right = rcRight.left = m_RectDayTab.CenterPoint().x;
        dc.SetTextColor(GetIoViewColor(m_iDayMode == 0 ? ESCSpecialText : ESCText));
        dc.DrawText(Tr(L"一日"), rcLeft, kSingleLine | DT_VCENTER | DT_CENTER);
        dc.SetTextColor(GetIoViewColor(m_iDayMode == 1 ? ESCSpecialText : ESCText));
        dc.DrawText(Tr(L"五日"), rcRight, kSingleLine | DT_VCENTER | DT_CENTER);
        if (pOld)
            dc.SelectObject(pOld);
    }
    CPen penLine(PS_SOLID, 1, GetIoViewColor(ESCChartAxisLine));
    {
        CPen* pOld = dc.SelectObject(&penLine);
        dc.MoveTo(rcClient.left, m_RectDayTab.bottom);
        dc.LineTo(rcClient.right, m_RectDayTab.bottom);
        // The pen must be out of the context before it is destroyed, as a selected GDI object
        // cannot be deleted.
        dc.SelectObject(pOld);
    }
    if (!m_RectPie.IsRectEmpty())
        DrawPie(dc, pNormal, pSmall);
    if (!m_RectDetail.IsRectEmpty() && m_RectDetail.Height() > 0)
        DrawDetail(dc, pNormal, pSmall);
    if (!m_RectNet.IsRectEmpty() && m_RectNet.Height() > 0)
        DrawNet(dc, dcPaint, pNormal, pSmall);
    dc.RestoreDC(iSaved);
}

void CIoViewCapitalFlow::DrawPie(CDC& dc, CFont* pNormal, CFont* pSmall)
{
    const T_PieFace Face = CalcPieFace(m_Shown);
    CString StrCaption;
    StrCaption.Format(Tr(L"%s买卖对比(%s股)"), GetDayModeName(m_iDayMode).GetString(), Face.StrUnit.GetString());
    CRect rcCaption = m_RectPie;
    rcCaption.bottom -= 150;
    CFont* pOld = pNormal ? dc.SelectObject(pNormal) : nullptr;
    dc.SetTextColor(GetIoViewColor(ESCText));
    dc.DrawText(StrCaption, rcCaption, kSingleLine | DT_VCENTER | DT_CENTER);

    // Centre and radius make the circle fill the lowest 150 pixels of m_RectPie, just below the
    // caption.
    const CPoint ptCentre(m_RectPie.CenterPoint().x, m_RectPie.bottom - 75);
    const int iRadius = 75;
    const CRect rcCircle(ptCentre.x - iRadius, ptCentre.y - iRadius, ptCentre.x + iRadius, ptCentre.y + iRadius);
    CPen penOutline(PS_SOLID, 1, GetIoViewColor(ESCBackground));
    CBrush brSell(GetIoViewColor(ESCFall)), brBuy(GetIoViewColor(ESCRise));
    CPen* pOldPen = dc.SelectObject(&penOutline);
    // The full circle is painted in the selling colour first; the buying sector then covers its
    // share, so what stays visible is the sold part.
    CBrush* pOldBrush = dc.SelectObject(&brSell);
    dc.Ellipse(rcCircle);
    // The buying sector: the circle again, clipped to the sector from the right-hand point.
    dc.BeginPath();
    dc.MoveTo(rcCircle.right, ptCentre.y);
    // AngleArc turns counter-clockwise from the three o'clock point. It also draws a line from the
    // current position to the start of the arc, and the MoveTo to that very point keeps the line
    // from adding to the shape.
    dc.AngleArc(ptCentre.x, ptCentre.y, iRadius, 0.f, Face.fSweep);
    dc.LineTo(ptCentre);
    dc.CloseFigure();
    dc.EndPath();
    dc.SelectClipPath(RGN_AND);
    dc.SelectObject(&brBuy);
    dc.Ellipse(rcCircle);
    // Drops the clip region entirely, not just the sector, so a clip set by a caller would be gone
    // after this method.
    dc.SelectClipRgn(nullptr);
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldPen);

    if (pSmall)
        dc.SelectObject(pSmall);
    // The buying sector starts just above the right-hand radius and the sold part ends just below
    // it, so the two labels go on either side of that line.
    CRect rcBought(ptCentre.x + 10, rcCircle.top, rcCircle.right, ptCentre.y - 4);
    dc.DrawText(Face.StrBought, rcBought, kSingleLine | DT_BOTTOM | DT_LEFT | DT_NOCLIP);
    CRect rcSold(ptCentre.x + 10, ptCentre.y + 4, rcCircle.right, rcCircle.bottom);
    dc.DrawText(Face.StrSold, rcSold, kSingleLine | DT_TOP | DT_LEFT | DT_NOCLIP);
    if (pOld)
        dc.SelectObject(pOld);
}

void CIoViewCapitalFlow::DrawDetail(CDC& dc, CFont* pNormal, CFont* pSmall)
{
    // Reorders the volumes into bought and sold pairs per size, so that size c has its bars at 2 *
    // c and 2 * c + 1.
    const float aValues[8] = {m_Shown.m_afFigures[0], m_Shown.m_afFigures[4], m_Shown.m_afFigures[1],
                              m_Shown.m_afFigures[5], m_Shown.m_afFigures[2], m_Shown.m_afFigures[6],
                              m_Shown.m_afFigures[3], m_Shown.m_afFigures[7]};
    // One scale for the eight bars makes their lengths comparable, and the floor of 1 avoids a
    // division by zero when nothing was traded.
    const float fLargest = std::max(1.f, *std::max_element(std::begin(aValues), std::end(aValues)));
    const float fUnit = fLargest >= 10000 ? 10000.f : 1.f;
    // Fixed sample texts are measured, so the row heights depend on the fonts and not on the
    // captions.
    const int hs = TextHeight(dc, pSmall, Tr(L"最小高度"));
    const int hn = TextHeight(dc, pNormal, Tr(L"最小高度"));
    const T_DetailRows Rows = CalcDetailRows(m_RectDetail.Height(), hs, hn);

    CString StrCaption;
    StrCaption.Format(Tr(L"%s成交明细(%s股)"), GetDayModeName(m_iDayMode).GetString(), UnitText(fUnit).GetString());
    CRect rcCaption = m_RectDetail;
    rcCaption.bottom = rcCaption.top + Rows.iCaption;
    CFont* pOld = pNormal ? dc.SelectObject(pNormal) : nullptr;
    dc.SetTextColor(GetIoViewColor(ESCText));
    dc.DrawText(StrCaption, rcCaption, kSingleLine | DT_VCENTER | DT_CENTER);
    if (pOld)
        dc.SelectObject(pOld);

    int y = rcCaption.bottom;
    for (int c = 0; c < 4; ++c) {
        const CRect rcBuy(m_RectDetail.left, y, m_RectDetail.right, y + Rows.iBar);
        // Value and scale are divided by the same unit, which changes the printed number but not
        // the length: 20000 of 50000 is passed as 2 of 5 and still fills two fifths.
        DrawFlowBarH(dc, rcBuy, Tr(kClassNames[c]), aValues[2 * c] / fUnit, fLargest / fUnit, GetIoViewColor(ESCRise));
        y += Rows.iBar;
        const CRect rcSell(m_RectDetail.left, y, m_RectDetail.right, y + Rows.iBar);
        DrawFlowBarH(dc, rcSell, Tr(kClassOwners[c]), aValues[2 * c + 1] / fUnit, fLargest / fUnit,
                     GetIoViewColor(ESCFall));
        // The gap follows the second bar, so the two bars of a size touch and the sizes stand
        // apart.
        y += Rows.iBar + Rows.iGap;
    }
}

void CIoViewCapitalFlow::DrawNet(CDC& dc, CDC& dcPaint, CFont* pNormal, CFont* pSmall)
{
    float aNets[4];
    // Both limits start at 0, so the range includes zero even when the nets share one sign, and
    // the zero line has a place in the plot.
    float fTop = 0, fBottom = 0;
    for (int c = 0; c < 4; ++c) {
        aNets[c] = m_Shown.m_afFigures[8 + c] - m_Shown.m_afFigures[12 + c];
        fTop = std::max(fTop, aNets[c]);
        fBottom = std::min(fBottom, aNets[c]);
    }
    const float fUnit = std::max(fTop, -fBottom) >= 10000 ? 10000.f : 1.f;
    float fSpan = fTop - fBottom;
    // Four nets of zero would otherwise divide by zero when the line is placed.
    if (fSpan == 0)
        fSpan = 1;
    CString StrCaption;
    StrCaption.Format(Tr(L"%s买卖净额(%s元)"), GetDayModeName(m_iDayMode).GetString(), UnitText(fUnit).GetString());
    // The band is measured on the paint context, which has no font of the view selected.
    const int iBand = dcPaint.GetTextExtent(StrCaption).cy + 6;
    CRect rcCaption = m_RectNet;
    rcCaption.bottom = rcCaption.top + iBand;
    CFont* pOld = pNormal ? dc.SelectObject(pNormal) : nullptr;
    dc.SetTextColor(GetIoViewColor(ESCText));
    dc.DrawText(StrCaption, rcCaption, kSingleLine | DT_VCENTER | DT_CENTER);
    if (pOld)
        dc.SelectObject(pOld);

    CRect rcPlot = m_RectNet;
    rcPlot.top = rcCaption.bottom + 4;
    // Leaves one text height plus 3 pixels above and below the plot, for the value over the
    // highest bar and the captions under the columns.
    const int m = 2 * TextHeight(dc, pSmall, L"123超大单") + 6;
    rcPlot.DeflateRect(0, m / 2);
    if (rcPlot.Height() <= 0)
        return;
    // Splits the plot in the ratio of the limits: with 30000 at the top, -10000 at the bottom and
    // a height of 200, the line lies 150 below the upper edge.
    int iZeroY = rcPlot.top + int(float(rcPlot.Height()) * fTop / fSpan);
    // Without a net above zero the line would fall on the upper edge itself, so it moves down one
    // pixel.
    if (iZeroY == rcPlot.top)
        ++iZeroY;
    CPen penLine(PS_SOLID, 1, GetIoViewColor(ESCChartAxisLine));
    CPen* pOldPen = dc.SelectObject(&penLine);
    dc.MoveTo(rcPlot.left, iZeroY);
    dc.LineTo(rcPlot.right, iZeroY);
    dc.SelectObject(pOldPen);

    // Four gaps of a tenth and four bars of an eighth take nine tenths of the width; 400 pixels
    // give 40 and 50, together 360.
    const int iGap = m_RectNet.Width() / 10, iBarWidth = m_RectNet.Width() / 8;
    int x = rcPlot.left;
    for (int c = 0; c < 4; ++c) {
        const CRect rcColumn(x + iGap, rcPlot.top, x + iGap + iBarWidth, rcPlot.bottom);
        const bool bNegative = aNets[c] < 0;
        // The reference has the sign of the net, so their quotient is not negative. As the zero
        // line divides the plot in the same ratio, bars on both sides still share one scale.
        DrawFlowBarV(dc, rcColumn, iZeroY, Tr(kClassNames[c]), aNets[c] / fUnit, (bNegative ? fBottom : fTop) / fUnit,
                     GetIoViewColor(bNegative ? ESCFall : ESCRise));
        x = rcColumn.right;
    }
}

// Draws one row: the caption in the first quarter, then a bar of at most half the row for values
// up to fLargest, then the number. In a row of 400, a value of 1 with a largest of 4 gives a bar
// of 50 pixels starting at 100. Returns the bar's rectangle.
CRect CIoViewCapitalFlow::DrawFlowBarH(CDC& dc, const CRect& rcRow, const CString& StrCaption, float fValue,
                                       float fLargest, COLORREF clr)
{
    const int iSaved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(GetIoViewColor(ESCBackground));
    if (CFont* pSmall = GetIoViewFontObject(ESFSmall))
        dc.SelectObject(pSmall);
    dc.SetTextColor(GetIoViewColor(ESCText));
    const int q = rcRow.Width() / 4;
    if (fLargest == 0)
        fLargest = 1;
    CRect rcCaption(rcRow.left, rcRow.top, rcRow.left + q - 5, rcRow.bottom);
    dc.DrawText(StrCaption, rcCaption, kSingleLine | DT_VCENTER | DT_LEFT);
    int iLength = int(2.f * float(q) * fValue / fLargest);
    // A value of zero still gets a line one pixel wide, so the row does not look empty.
    if (iLength < 2)
        iLength = 1;
    const CRect rcArea(rcRow.left + q, rcRow.top + 1, rcRow.right, rcRow.bottom - 1);
    const CRect rcBar(rcArea.left, rcArea.top, rcArea.left + iLength, rcArea.bottom);
    CColorStep Step;
    Step.InitColorRange(clr, kWhite, rcArea.Height() / 2, true);
    // One-pixel strips build the shading, here from top to bottom and in DrawFlowBarV from left to
    // right.
    for (int y = rcBar.top; y < rcBar.bottom; ++y)
        dc.FillSolidRect(rcBar.left, y, rcBar.Width(), 1, Step.NextColor());
    CString StrValue;
    StrValue.Format(L"%0.0f", double(fValue));
    // The rectangle reaches past the row and DT_NOCLIP is set, so a long number after a full bar
    // is not cut off.
    CRect rcValue(rcBar.right + 5, rcRow.top, rcRow.right + 200, rcRow.bottom);
    dc.SetTextColor(GetIoViewColor(ESCText));
    dc.DrawText(StrValue, rcValue, kSingleLine | DT_VCENTER | DT_LEFT | DT_NOCLIP);
    // Brings back the caller's font, colours and background mode in one go, so the small font
    // needs no separate restore.
    dc.RestoreDC(iSaved);
    return rcBar;
}

// Draws one column up or down from the zero line. fValue and fReference need the same sign: with
// 100 pixels below the line, -1 against -2 gives a length of 50. Returns the bar's rectangle.
CRect CIoViewCapitalFlow::DrawFlowBarV(CDC& dc, const CRect& rcColumn, int iZeroY, const CString& StrCaption,
                                       float fValue, float fReference, COLORREF clr)
{
    const int iSaved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(GetIoViewColor(ESCBackground));
    if (CFont* pSmall = GetIoViewFontObject(ESFSmall))
        dc.SelectObject(pSmall);
    CString StrValue;
    // The number is printed without its sign, which the side of the line and the caller's colour
    // already show.
    StrValue.Format(L"%0.0f", double(std::fabs(fValue)));
    const int th = dc.GetTextExtent(StrValue).cy + 4;
    // A net of zero arrives with a reference of zero when no net is positive; 1 then gives length
    // 0, which the minimum below raises to one pixel.
    if (fReference == 0)
        fReference = 1;
    CRect rcBar, rcValue;
    if (fValue < 0) {
        int iLength = int(float(rcColumn.bottom - iZeroY) * fValue / fReference);
        iLength = std::max(iLength, 1);
        // Starts one pixel further down so that the bar does not paint over the zero line.
        rcBar.SetRect(rcColumn.left, iZeroY + 1, rcColumn.right, iZeroY + 1 + iLength);
        // For a negative net the number stands above the zero line, away from the caption at the
        // foot of the column.
        rcValue.SetRect(rcColumn.left, iZeroY - th, rcColumn.right, iZeroY);
    } else {
        int iLength = int(float(iZeroY - rcColumn.top) * fValue / fReference);
        iLength = std::max(iLength, 1);
        rcBar.SetRect(rcColumn.left, iZeroY - iLength, rcColumn.right, iZeroY);
        rcValue.SetRect(rcColumn.left, rcBar.top - th, rcColumn.right, rcBar.top);
    }
    CColorStep Step;
    Step.InitColorRange(clr, kWhite, rcBar.Width() / 2, true);
    for (int x = rcBar.left; x < rcBar.right; ++x)
        dc.FillSolidRect(x, rcBar.top, 1, rcBar.Height(), Step.NextColor());
    dc.SetTextColor(GetIoViewColor(ESCText));
    dc.DrawText(StrValue, rcValue, kSingleLine | DT_VCENTER | DT_CENTER | DT_NOCLIP);
    // The captions hang from the column's bottom, not from the bar, so they line up across the
    // four sizes.
    CRect rcCaption(rcColumn.left, rcColumn.bottom, rcColumn.right, rcColumn.bottom + th);
    dc.DrawText(StrCaption, rcCaption, kSingleLine | DT_VCENTER | DT_CENTER | DT_NOCLIP);
    dc.RestoreDC(iSaved);
    return rcBar;
}
