// Overlays: up to three further merchandise drawn as K-lines in the main region, each in a
// colour of its own, with their bar requests and the overlay buttons of the main region.
#include "ioview/kline/IoViewKLine.h"

#include "app/AppServices.h"
#include "centerhub/AbsCenterManager.h"
#include "plotcore/Drawers.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/TimeInterval.h"

#include <algorithm>
#include <cmath>

// Grey, brown and green, in the order new overlays take them.
const COLORREF CIoViewKLine::s_aOverlayColors[CIoViewKLine::kMaxOverlays] = {0x7F7F7F, 0x004080, 0x549600};

namespace {

CString KlOverlayTr(const wchar_t* pszKey, const wchar_t* pszText)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszText);
}

// The kinds of data attended for an overlay, registered by AddCmpMerch together with the
// merchandise.
constexpr DWORD kOverlayAttendKinds = EDSTKLine | EDSTGeneral;

}  // namespace

// Starts from all the overlay colours and strikes out those already drawn in the main region. With
// grey in use the next overlay gets brown 0x004080, and removing the grey one makes grey the first
// choice again.
COLORREF CIoViewKLine::ChooseOverlayColor() const
{
    std::vector<COLORREF> aPool(std::begin(s_aOverlayColors), std::end(s_aOverlayColors));
    if (m_pRegionMain)
        for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i) {
            CNodeDrawer* pDrawer = m_pRegionMain->GetCurve(i)->GetDrawer();
            if (!pDrawer)
                continue;
            // Any curve's drawer counts, not only an overlay's, so an indicator drawn in one of
            // these colours takes it out of the pool too.
            auto it = std::find(aPool.begin(), aPool.end(), pDrawer->GetSingleColor());
            if (it != aPool.end())
                aPool.erase(it);
        }
    // COLORREF(-1) tells that every colour is taken.
    return aPool.empty() ? COLORREF(-1) : aPool.front();
}

int CIoViewKLine::AskOverlayLogAxis()
{
    return TipsMessageBox(KlOverlayTr(L"IoViewKLine_13361_2", L"是否切换到对数坐标？？"), KlOverlayTr(L"IoViewKLine_13361_1", L"叠加品种"),
                          MB_YESNO | MB_ICONQUESTION);
}

int CIoViewKLine::GetKLineDrawerKindHook()
{
    return GetKLineDrawerKind();
}

void CIoViewKLine::RequestWeightDataHook()
{
    RequestWeightData();
}

// Returns 1 when the merchandise was added and 0 when it was refused. bInteractive allows toasts
// and the axis question; bRequest decides whether bars are asked for now.
int CIoViewKLine::AddCmpMerch(CMerch* pMerch, unsigned long bInteractive, unsigned long bRequest)
{
    if (!pMerch || m_MerchParamArray.GetSize() <= 0)
        return 0;
    // The loop covers the main entry too, so the main merchandise cannot be laid over itself.
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
        if (m_MerchParamArray[i] && m_MerchParamArray[i]->m_pMerchNode == pMerch) {
            if (bInteractive)
                ShowChartToast(KlOverlayTr(L"IoViewKLine_13351_0", L"叠加品种已经存在"), false);
            return 0;
        }
    // The question is put only to a user and only when the axis is not logarithmic yet; any answer
    // but yes leaves the axis alone.
    if (bInteractive && GetAxisYType() != EAYTLog && AskOverlayLogAxis() == IDYES)
        SetAxisYType(EAYTLog);
    // The extra one is the main merchandise: with three overlays the array holds four entries, and
    // the next is refused.
    if (m_MerchParamArray.GetSize() >= kMaxOverlays + 1) {
        if (bInteractive)
            ShowChartToast(KlOverlayTr(L"IoViewKLine_13377_0", L"已经超过允许的最大叠加商品数!"), false);
        return 0;
    }
    // Chosen before the new curve exists, so the pool reflects only the curves already drawn.
    const COLORREF clr = ChooseOverlayColor();
    int iReused = 0;
    T_MerchNodeUserData* pData = CreateMerchNodeUserData(pMerch, false, &iReused);
    if (!pData)
        return 0;
    // A reused entry gets no second curve; only a fresh one is given a curve, a drawer and its
    // nodes.
    if (!iReused && m_pRegionMain) {
        CChartCurve* pCurve = m_pRegionMain->CreateCurve(kOverlayCurveFlags);
        auto* pDrawer = new CChartDrawer(this, GetKLineDrawerKindHook());
        pDrawer->SetSingleColor(clr);
        pCurve->AttatchDrawer(pDrawer);
        pCurve->AttatchNodes(pData->m_pKLinesShow);
        pCurve->SetColor(clr);
        // On the plain price axis the overlay starts where the main bars start and moves by
        // its own proportion: an index of thousands must not squash a stock of ten.
        pCurve->SetScaleToAxisBase(true);
        pCurve->SetTitle(pMerch->m_MerchInfo.m_StrMerchCnName);
        // The main merchandise counts in the size, so the first overlay sees a size of 2 and takes
        // slot 1.
        const int iSlot = int(m_MerchParamArray.GetSize()) - 1;
        if (iSlot < CKLineBParam::kOverlaySlots) {
            m_KLineBParam.m_aOverlay[iSlot].m_bSet = true;
            m_KLineBParam.m_aOverlay[iSlot].m_pCurve = pCurve;
        }
        if (iSlot >= 1)
            m_KLineBParam.m_aOverlay[0].m_bSet = true;
    }
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, kOverlayAttendKinds));
    if (bRequest)
        RequestOverlayKLine(pMerch);
    // Done here and not in the button handler, so a button is also ticked when its merchandise was
    // added by another way. Market and code together identify it.
    if (m_pRegionMain)
        for (const auto& [iBtn, Merch] : m_mapOverlayBtns)
            if (Merch.iMarketId == pMerch->GetMarketId() && Merch.StrMerchCode == pMerch->GetCode())
                m_pRegionMain->CheckParticularBtnState(iBtn, true);
    return 1;
}

// Gives the number of base bars to request, where iScale is the number of base bars in one shown
// bar. With 120 nodes of which 5 are blank space and a scale of 5, the screen needs 115 * 5 = 575;
// the minimum, also scaled, wins when it is larger.
int CIoViewKLine::GetOverlayRequestCount(int iScale) const
{
    const int iSpace = int(std::floor(CKLineBParamMgr::Instance().GetKLineSpace()));
    const int iShown = (m_iShowNodeNum - iSpace) * iScale;
    return std::max(int(kOverlayMinBars), std::max(int(kOverlayMinBars) * iScale, iShown));
}

// Requests the overlay's bars in the interval of the main merchandise, so both can share one time
// axis. The request is dropped when there is no main data, the interval cannot be resolved or the
// server time is unknown.
void CIoViewKLine::RequestOverlayKLine(CMerch* pMerch)
{
    T_MerchNodeUserData* pMain = MainNodeData();
    if (!pMerch || !pMain)
        return;
    E_NodeTimeInterval eBase = ENTIDay;
    E_KLineTypeBase eKind = EKTBDay;
    int iScale = 1;
    // Turns the shown interval, including user-defined minutes or days, into a base bar type and a
    // scale; the request is made in base bars.
    if (!GetTimeIntervalInfo(pMain->m_iTimeUserMultipleMinutes, pMain->m_iTimeUserMultipleDays,
                             pMain->m_eTimeIntervalFull, eBase, eKind, iScale))
        return;
    CGmtTime Now;
    if (!GetNowServerTime(Now))
        return;
    CMmiReqMerchKLine Req;
    Req.m_iMarketId = pMerch->GetMarketId();
    Req.m_StrMerchCode = pMerch->GetCode();
    Req.m_eKLineTypeBase = eKind;
    Req.m_eReqTimeType = ERTYFrontCount;
    Req.m_TimeSpecify = Now;
    Req.m_iFrontCount = GetOverlayRequestCount(iScale);
    DoRequestViewData(Req);
    // Adjustment data is asked for along with the bars.
    RequestWeightDataHook();
}

void CIoViewKLine::RemoveCmpMerch(CMerch* pMerch)
{
    int iRemoved = 0;
    // Runs backwards because removing an entry shifts those behind it. The main entry is skipped
    // even when it is the same merchandise.
    for (INT_PTR i = m_MerchParamArray.GetSize() - 1; i >= 0; --i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (p && !p->m_bMainMerch && p->m_pMerchNode == pMerch) {
            RemoveMerchNodeUserData(int(i));
            ++iRemoved;
        }
    }
    if (iRemoved > 0) {
        for (INT_PTR i = m_aSmartAttendMerchs.GetSize() - 1; i >= 0; --i)
            if (m_aSmartAttendMerchs[i].m_pMerch == pMerch)
                m_aSmartAttendMerchs.RemoveAt(i);
        // A slot is freed when its curve is no longer in the main region, so this has to follow
        // the removal of the entries.
        for (CSuperimposedKLlineParam& Slot : m_KLineBParam.m_aOverlay)
            if (Slot.m_pCurve && m_pRegionMain && m_pRegionMain->CurveIndex(Slot.m_pCurve) < 0) {
                Slot.m_pCurve = nullptr;
                Slot.m_bSet = false;
            }
        // Once the main merchandise stands alone, the axis returns to normal, whatever type was
        // set before.
        if (m_MerchParamArray.GetSize() <= 1)
            SetAxisYType(EAYTNormal);
        if (m_pRegionMain)
            m_pRegionMain->SetDrawFlag(0x70000000);
        if (m_hWnd)
            Invalidate();
    }
    // Runs even when nothing was removed, so the button ends up unticked in either case.
    if (m_pRegionMain && pMerch)
        for (const auto& [iBtn, Merch] : m_mapOverlayBtns)
            if (Merch.iMarketId == pMerch->GetMarketId() && Merch.StrMerchCode == pMerch->GetCode())
                m_pRegionMain->CheckParticularBtnState(iBtn, false);
}

void CIoViewKLine::RemoveAllCmpMerch()
{
    int iRemoved = 0;
    for (INT_PTR i = m_MerchParamArray.GetSize() - 1; i >= 0; --i)
        if (m_MerchParamArray[i] && !m_MerchParamArray[i]->m_bMainMerch) {
            RemoveMerchNodeUserData(int(i));
            ++iRemoved;
        }
    // With no overlay there is nothing to undo, and the axis type the user chose stays.
    if (iRemoved == 0)
        return;
    // Only the attention of the view's own merchandise survives.
    for (INT_PTR i = m_aSmartAttendMerchs.GetSize() - 1; i >= 0; --i)
        if (m_aSmartAttendMerchs[i].m_pMerch != m_pMerchXml)
            m_aSmartAttendMerchs.RemoveAt(i);
    // Starts at 1 because the overlays' curves are recorded from slot 1 on; slot 0 is left
    // untouched.
    for (int i = 1; i < CKLineBParam::kOverlaySlots; ++i) {
        m_KLineBParam.m_aOverlay[i].m_pCurve = nullptr;
        m_KLineBParam.m_aOverlay[i].m_bSet = false;
    }
    if (m_MerchParamArray.GetSize() <= 1)
        SetAxisYType(EAYTNormal);
    if (m_pRegionMain) {
        m_pRegionMain->SetDrawFlag(0x70000000);
        if (m_hWnd)
            Invalidate();
    }
}

// Rebuilds the overlay buttons and the map from button number to merchandise, which the click
// handler and the tick marks rely on.
void CIoViewKLine::SetOverlayButtons(const std::vector<T_OverlayMerch>& aMerchs)
{
    if (!m_pRegionMain)
        return;
    CStringArray aNames;
    m_mapOverlayBtns.clear();
    CMerchManager* pManager = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    for (const T_OverlayMerch& m : aMerchs) {
        // A merchandise the manager does not know still gets a button, captioned with its code.
        CMerch* p = pManager ? pManager->FindMerch(m.StrMerchCode, m.iMarketId) : nullptr;
        aNames.Add(p ? p->m_MerchInfo.m_StrMerchCnName : m.StrMerchCode);
    }
    m_pRegionMain->InitOverlayMerchBtn(aNames);
    // The region keeps its indicator buttons first: the overlay buttons follow them.
    const int iFirst = m_pRegionMain->GetIndexBtnNum() - int(aMerchs.size());
    for (size_t i = 0; i < aMerchs.size(); ++i)
        m_mapOverlayBtns[iFirst + int(i)] = aMerchs[i];
}

// Makes the button a toggle: an absent merchandise is added and a shown overlay is removed. For
// the main merchandise only the redraw happens, and unknown buttons are ignored.
void CIoViewKLine::HandleChartRegionOverlayMerchBnt(int iId)
{
    if (!m_pRegionMain)
        return;
    auto it = m_mapOverlayBtns.find(iId);
    if (it == m_mapOverlayBtns.end())
        return;
    const T_OverlayMerch Merch = it->second;
    T_MerchNodeUserData* pShown = nullptr;
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (p && p->m_pMerchNode && p->m_pMerchNode->GetMarketId() == Merch.iMarketId &&
            p->m_pMerchNode->GetCode() == Merch.StrMerchCode)
            pShown = p;
    }
    CMerchManager* pManager = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    CMerch* pMerch = pManager ? pManager->FindMerch(Merch.StrMerchCode, Merch.iMarketId) : nullptr;
    if (!pMerch)
        return;
    // Passed as interactive, so the user may see the axis question or a refusal, and the bars are
    // requested at once.
    if (!pShown)
        AddCmpMerch(pMerch, 1, 1);
    else if (!pShown->m_bMainMerch)
        RemoveCmpMerch(pMerch);
    m_pRegionMain->SetDrawFlag(0x70000000);
    if (m_hWnd)
        Invalidate();
}
