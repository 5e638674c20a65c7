// The rotation-decision strategy of the K-line view: the process-wide request record, the
// banner that runs the strategy commands and the view's period switch.
#include "ioview/kline/IoViewKLine.h"

#include "app/MainFrm.h"
#include "ioview/base/MPIChildFrame.h"
#include "centerhub/BlockConfig.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/Merch.h"

#include <memory>
#include <vector>

// ---- product names (settings of the strategy feature) ---------------------------------------

namespace {

// These are the texts by which the strategy's formulas are looked up in the formula library. The
// initializers are the defaults that hold until T_StrategyNames::Set replaces the whole record.
struct T_Names {
    CString m_StrRotation = L"轮动决策";
    CString m_StrRotationIndex = L"轮动指数";
    CString m_StrTracking = L"个股跟踪";
};

// The record is built on first use, so a caller that runs during static initialization already
// finds the defaults. The reference lets Set write through it.
T_Names& Names()
{
    static T_Names s;
    return s;
}

}  // namespace

CString T_StrategyNames::RotationFormula() { return Names().m_StrRotation; }
CString T_StrategyNames::RotationIndex() { return Names().m_StrRotationIndex; }
CString T_StrategyNames::TrackingIndex() { return Names().m_StrTracking; }

// All three names change together. An empty argument is stored as it is and does not bring a
// default back.
void T_StrategyNames::Set(const CString& StrRotation, const CString& StrRotationIndex, const CString& StrTracking)
{
    Names() = T_Names{StrRotation, StrRotationIndex, StrTracking};
}

// ---- T_ComposeStrategy -------------------------------------------------------------------

T_ComposeStrategy& T_ComposeStrategy::Instance()
{
    static T_ComposeStrategy s;
    return s;
}

// This only records the request and runs nothing. There is one record for the process, so a second
// call overwrites a request that has not been read yet.
void T_ComposeStrategy::GloabSet(int iMarketId, const CString& StrCode, int iCommand, int iPeriod,
                                 const CString& StrExtraIndex)
{
    m_bSet = 1;
    m_iPeriod = iPeriod;
    m_iCommand = iCommand;
    m_iMarketId = iMarketId;
    m_StrCode = StrCode;
    m_StrExtraIndex = StrExtraIndex;
}

void T_ComposeStrategy::GloabClear()
{
    m_bSet = 1;
    m_iPeriod = 0;
    m_iCommand = 0;
    // Market 0 is a real market (ShowIndexMerchForStrategy looks codes up in it), so the empty
    // record uses -1.
    m_iMarketId = -1;
    m_StrCode.Empty();
    m_StrExtraIndex.Empty();
}

// ---- CComposeStrategyBar -------------------------------------------------------------------

bool CComposeStrategyBar::IsFormulaOfKind4(const CFormularContent* pFormula)
{
    // This test is narrower than IsCloudFormulaForStrategy, which accepts kind 5 as well. Where
    // both are asked, only kind 4 passes.
    return pFormula && pFormula->m_eFormularType == 4;
}

bool CComposeStrategyBar::IsFormulaActive() const
{
    // m_pMerch and m_pFormula are filled by ShowRotationDecision, so the answer is false until
    // that has run with a known formula.
    return m_pMerch && IsFormulaOfKind4(m_pFormula) && m_pOwner && m_pOwner->IsCloudStrategyFormula(m_pFormula);
}

void CComposeStrategyBar::SetPeriodByNodeType(int iNodeType)
{
    // Day bars give 0, 60-minute bars 1 and any other interval 2. Command 5 can turn only 0 and 1
    // back into a change of cycle.
    m_iPeriodSel = iNodeType == ENTIDay ? 0 : iNodeType == ENTIMinute60 ? 1 : 2;
}

void CComposeStrategyBar::DoCommand(int iCommand, int iValue, const CString& StrText)
{
    // A command that comes before the view has applied its XML is dropped, not queued. That is why
    // TryRotation waits for IsXmlApplied.
    if (!m_pOwner || !m_pOwner->IsXmlApplied())
        return;
    m_iValue = iValue;
    m_StrText = StrText;
    m_iCommand = iCommand;
    switch (m_iCommand) {
    case 1:
        m_pOwner->ShowRotationDecision(m_bShown == 0);
        break;
    case 2:
        m_iPeriodSel = m_iValue;
        m_StrStrategyText = m_StrText;
        // Clearing has to come before showing, because the show step adds the strategy's
        // indicators and a later clear would remove them again. The text stored above is the
        // pending indicator, which ShowVirtualCloudIndexes shows first and then empties.
        m_pOwner->ClearStrategyCurves();
        m_pOwner->ShowRotationDecision(true);
        break;
    case 3:
        m_pOwner->ShowRotationDecision(false);
        break;
    case 4:
        m_pOwner->AddVirtualCloudIndexForBanner(m_iValue != 0);
        break;
    case 5:
        m_iPeriodSel = m_iValue;
        m_StrStrategyText = m_StrText;
        // Selection 0 switches to cycle 32791 and 1 to 32795, and the strategy is shown after the
        // switch. Any other value is only stored, with no change to the chart.
        if (m_iPeriodSel == 0 || m_iPeriodSel == 1) {
            m_pOwner->KLineCycleChange(m_iPeriodSel == 0 ? 32791 : 32795);
            m_pOwner->ShowRotationDecision(true);
        }
        break;
    default:
        break;
    }
    m_iCommand = kCmdNone;
}

void CComposeStrategyBar::Layout(CChartRegion* pRegion)
{
    if (!pRegion)
        return;
    const CRect rc = pRegion->GetRectCurves();
    // Each box is 12 by 12 and sits directly above the curves, 80 apart. With curves starting at
    // left 100, top 50, the boxes span x 110-122, 190-202 and 270-282, all at y 38-50.
    m_rcLongTerm = CRect(rc.left + 10, rc.top - 12, rc.left + 22, rc.top);
    m_rcHourly = m_rcLongTerm;
    m_rcHourly.OffsetRect(80, 0);
    m_rcRotation = m_rcHourly;
    m_rcRotation.OffsetRect(80, 0);
}

void CComposeStrategyBar::Paint(CDC* pDC)
{
    // Nothing of the view shows the banner itself; its boxes stay unpainted.
    (void)pDC;
}

bool CComposeStrategyBar::OnClick(CPoint pt)
{
    (void)pt;
    // False tells ShowStrategyInfoAtPoint that the click is still free, so it goes on to the
    // strategy marks.
    return false;
}

// ---- the view's side ---------------------------------------------------------------------------

void CIoViewKLine::ShowRotationDecision(bool bShow)
{
    CFormulaLib* pLib = CFormulaLib::instance();
    // The banner's merchandise and formula are refreshed on each call, before the indicators are
    // shown or hidden, because GetVirtualCloudBanner reads them from the bar. With a null formula
    // both paths return early and only the redraw remains.
    m_StrategyBar.m_pMerch = m_pMerchXml;
    m_StrategyBar.m_pFormula = pLib ? pLib->GetFomular(T_StrategyNames::RotationFormula()) : nullptr;
    if (m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0])
        m_StrategyBar.SetPeriodByNodeType(m_MerchParamArray[0]->m_eTimeIntervalFull);
    ShowVirtualCloudIndexesForStrategy(bShow);
    ReDrawAysnc();
}

void CIoViewKLine::RotateStragegy(int iPeriod, const CString& StrText)
{
    if (!m_pRegionMain)
        return;
    // Front adjustment without the re-request SetWeightType would send.
    m_eWeightType = E_WeightType(0);
    // The strategy's own indicators take the place of the chart's. Without its formula nothing
    // would, and a switch of period keeps the chart's indicators as a cycle change does.
    CFormulaLib* pLib = CFormulaLib::instance();
    CFormularContent* pFormula = pLib ? pLib->GetFomular(T_StrategyNames::RotationFormula()) : nullptr;
    const bool bStrategy = CComposeStrategyBar::IsFormulaOfKind4(pFormula) && IsCloudStrategyFormula(pFormula);
    if (bStrategy || (iPeriod != 0 && iPeriod != 1))
        ClearStrategyCurves();
    // Command 5 does not clear the chart itself, unlike command 2, so the clearing above must be
    // done by now.
    m_StrategyBar.DoCommand(5, iPeriod, StrText);
}

CString CIoViewKLine::GetStrategyMerchCode(CMerch* pMerch)
{
    if (!pMerch)
        return CString();
    CString StrCode = pMerch->GetCode();
    const int iBlockId = pMerch->m_MerchInfo.m_iBlockId;
    // A block is known to the strategy by its block code. Each failed step (no valid id, no
    // configuration, unknown block, empty code) leaves the merchandise's own code in place.
    if (iBlockId != 0 && iBlockId != CBlockInfo::GetInvalidId())
        if (CBlockConfig* pConfig = CBlockConfig::PureInstance())
            if (CBlockLikeMarket* pBlock = pConfig->FindBlock(iBlockId); pBlock && !pBlock->m_blockInfo.m_StrBlockCode.IsEmpty())
                StrCode = pBlock->m_blockInfo.m_StrBlockCode;
    return StrCode;
}

bool CIoViewKLine::IsCloudStrategyFormula(const CFormularContent* pFormula) { return IsCloudFormulaForStrategy(pFormula); }

void CIoViewKLine::AddVirtualCloudIndexForBanner(bool bShow) { AddVirtualCloudIndexForStrategy(bShow); }

// ---- a rotation for a page just opened -------------------------------------------------------

namespace {

// A request waiting for its page. The frame pointer is used only after the window handle has been
// checked.
struct T_PendingRotation {
    CMPIChildFrame* m_pFrame;
    HWND m_hFrame;  // to tell a page closed meanwhile
    int m_iPeriod;
    CString m_StrText;
    int m_iTries;
};

constexpr UINT kRotationRetryMs = 100;
// The immediate attempt counts as the first, so 49 timer attempts follow and a request is dropped
// after about 4.9 seconds.
constexpr int kRotationTries = 50;
std::vector<T_PendingRotation> g_aPendingRotations;
UINT_PTR g_uRotationTimer = 0;

// True once the request is done with: given to the chart, or dropped.
bool TryRotation(T_PendingRotation& r)
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (!pMain || !::IsWindow(r.m_hFrame))
        return true;
    auto* pKLine = DYNAMIC_DOWNCAST(CIoViewKLine, pMain->FindIoViewInFrame(33352, r.m_pFrame));
    // RotateStragegy returns without a main region and DoCommand ignores a view whose XML is not
    // applied, so passing the request on earlier would lose it.
    if (!pKLine || !pKLine->m_hWnd || !pKLine->GetIndexMainRegion() || !pKLine->IsXmlApplied())
        return ++r.m_iTries >= kRotationTries;
    pKLine->RotateStragegy(r.m_iPeriod, r.m_StrText);
    return true;
}

void CALLBACK RotationRetry(HWND, UINT, UINT_PTR, DWORD)
{
    // A rotation may open nothing new, but work on a copy: the chart's commands can run code
    // that asks for another rotation.
    std::vector<T_PendingRotation> aPending;
    aPending.swap(g_aPendingRotations);
    for (T_PendingRotation& r : aPending)
        if (!TryRotation(r))
            g_aPendingRotations.push_back(r);
    // The timer runs only while requests wait. Zeroing the id lets the next request start a new
    // one.
    if (g_aPendingRotations.empty() && g_uRotationTimer) {
        ::KillTimer(nullptr, g_uRotationTimer);
        g_uRotationTimer = 0;
    }
}

}  // namespace

void CIoViewKLine::RotateWhenPageReady(CMPIChildFrame* pFrame, int iPeriod, const CString& StrText)
{
    if (!pFrame || !pFrame->GetSafeHwnd())
        return;
    T_PendingRotation r{pFrame, pFrame->GetSafeHwnd(), iPeriod, StrText, 0};
    if (TryRotation(r))
        return;
    g_aPendingRotations.push_back(r);
    // One timer serves all waiting requests. If SetTimer fails the id stays 0, and the next
    // request that has to wait tries to start it again.
    if (!g_uRotationTimer)
        g_uRotationTimer = ::SetTimer(nullptr, 0, kRotationRetryMs, RotationRetry);
}
