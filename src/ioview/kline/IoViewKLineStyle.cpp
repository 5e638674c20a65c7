// The main K-line draw style: candles, American bars, close line or tower line, kept per view
// kind in the etc configuration and shared by every K-line view of the main window.
#include "ioview/kline/IoViewKLine.h"

#include "app/MainFrm.h"
#include "commonlib/EtcConfig.h"
#include "ioview/base/IoViewManager.h"

#include <cwchar>

// Cleared until a shared style is chosen, either by the first view that reads its configuration or
// by an explicit style change. After that, views created later leave the shared value alone.
bool CIoViewKLine::s_bStaticStyleSet = false;

namespace {
const wchar_t* const kDrawStyleKey = L"KlineDrawStyle";
}

// Any number without its own case, EMKDSStoredHollow included, is drawn as a hollow candle.
int CIoViewKLine::DrawStyleToDrawerKind(int iStyle)
{
    switch (iStyle) {
    case EMKDSSolidCandle: return ECDSSolidCandle;
    case EMKDSAmerican: return ECDSAmerican;
    case EMKDSCloseLine: return ECDSCloseLine;
    case EMKDSTowerLine: return ECDSTowerLine;
    default: return ECDSHollowCandle;
    }
}

CString CIoViewKLine::GetDrawStyleSection()
{
    return CIoViewManager::GetIoViewString(this);
}

void CIoViewKLine::ReadDrawStyleAtCreate()
{
    CString StrValue;
    if (CEtcXmlConfig::Instance()->ReadEtcConfig(GetDrawStyleSection(), kDrawStyleKey, nullptr, StrValue)) {
        // Text that doesn't start with a number parses as 0; a number above EMKDSStoredHollow
        // falls back to the hollow candle.
        m_iKlineDrawStyle = int(std::wcstol(StrValue.GetString(), nullptr, 10));
        if (m_iKlineDrawStyle > EMKDSStoredHollow)
            m_iKlineDrawStyle = EMKDSHollowCandle;
    }
    if (!s_bStaticStyleSet) {
        s_iKLineDrawStyle = m_iKlineDrawStyle;
        s_bStaticStyleSet = true;
    }
}

void CIoViewKLine::SetDrawStyle(int iStyle)
{
    if (iStyle > EMKDSTowerLine)
        iStyle = EMKDSHollowCandle;
    // This must compare before ApplyDrawStyleToAll, which overwrites m_iKlineDrawStyle; the other
    // way round nothing would ever be written.
    if (iStyle != m_iKlineDrawStyle) {
        CString Str;
        Str.Format(L"%d", iStyle);
        CEtcXmlConfig::Instance()->WriteEtcConfig(GetDrawStyleSection(), kDrawStyleKey, Str);
    }
    ApplyDrawStyleToAll(iStyle);
}

void CIoViewKLine::CollectStyleViews(std::vector<CIoViewKLine*>& aViews)
{
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!pFrame)
        return;
    for (INT_PTR i = 0; i < pFrame->m_aIoViews.GetSize(); ++i)
        if (CIoViewBase* p = pFrame->m_aIoViews[i]; p && p->IsKindOf(RUNTIME_CLASS(CIoViewKLine)))
            aViews.push_back(static_cast<CIoViewKLine*>(p));
}

void CIoViewKLine::ApplyDrawStyleToAll(int iStyle)
{
    s_iKLineDrawStyle = iStyle;
    s_bStaticStyleSet = true;
    // Without a centre manager only the shared value changes; no view, not even this one, is
    // restyled.
    if (!GetCenterManager())
        return;
    std::vector<CIoViewKLine*> aViews;
    CollectStyleViews(aViews);
    for (CIoViewKLine* p : aViews)
        p->ApplyDrawStyle(iStyle);
}

void CIoViewKLine::ApplyDrawStyle(int iStyle)
{
    if (iStyle == m_iKlineDrawStyle)
        return;
    // Stored before the region check, so a view whose main region doesn't exist yet still
    // remembers the style.
    m_iKlineDrawStyle = iStyle;
    if (!m_pRegionMain)
        return;
    const int iKind = DrawStyleToDrawerKind(iStyle);
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        CNodeSequence* pNodes = m_MerchParamArray[i] ? m_MerchParamArray[i]->m_pKLinesShow : nullptr;
        if (!pNodes)
            continue;
        // Only curves flagged ECFKLine are switched, so indicator curves attached to the same
        // nodes keep their drawers' styles. The cast skips drawers of other types.
        for (int j = 0; j < pNodes->GetAttatchedCurveNum(); ++j) {
            CChartCurve* pCurve = pNodes->GetAttatchedCurve(j);
            if (!pCurve || !(pCurve->GetFlag() & ECFKLine))
                continue;
            if (auto* pDrawer = dynamic_cast<CChartDrawer*>(pCurve->GetDrawer()))
                pDrawer->SetDrawStyle(iKind);
        }
    }
    m_pRegionMain->SetDrawFlag(ERDFAll);
    if (m_hWnd)
        Invalidate(TRUE);
}
