// The intraday view's overlaid merchandise: at most three, each a line of its own colour in
// the main region, scaled from its own reference price.
#include "ioview/trend/IoViewTrend.h"

#include "ioview/trend/TickViewText.h"
#include "plotcore/Drawers.h"
#include "quotemodel/Merch.h"

using tickview::Tr;

COLORREF CIoViewTrend::GetOverlayColor(int iPosition)
{
    static const COLORREF s_aColors[3] = {0x549600, 0x004080, 0x7F7F7F};
    // The double remainder keeps the index in 0 to 2 for negative positions too: -1 gives 2.
    // Positions from 3 on start over with the first colour.
    return s_aColors[((iPosition % 3) + 3) % 3];
}

BOOL CIoViewTrend::OnVDataAddCompareMerch(CMerch* pMerch)
{
    (void)pMerch;
    return TRUE;  // overlays come only through AddCmpMerch
}

// Adds an overlay and returns 1, or 0 when nothing was added. It needs a main record, whose time
// range the overlay shares.
int CIoViewTrend::AddCmpMerch(CMerch* pMerch, unsigned long ulShowMsg, unsigned long ulRequestNow)
{
    if (!pMerch || !m_pMerchXml || m_MerchParamArray.GetSize() == 0)
        return 0;
    // The search includes record 0, so the main merchandise cannot be laid over itself.
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
        if (m_MerchParamArray[i] && m_MerchParamArray[i]->m_pMerchNode == pMerch) {
            if (ulShowMsg)
                ShowChartToast(Tr(L"IoViewTrend_6955_0", L"叠加品种已经存在"), false);
            return 0;
        }
    // The limit applies to all records, the main one included.
    if (m_MerchParamArray.GetSize() >= kMaxNodeData) {
        if (ulShowMsg)
            ShowChartToast(Tr(L"IoViewTrend_6976_0", L"已经超过允许的最大叠加商品数!"), false);
        return 0;
    }
    // The colour is taken before the new record exists: with just the main record the size is 1
    // and the first overlay gets position 0.
    const COLORREF clr = GetOverlayColor(int(m_MerchParamArray.GetSize()) - 1);
    T_MerchNodeUserData* pData = CreateMerchNodeUserData(pMerch, false, nullptr);
    if (!pData)
        return 0;
    SetupTradingDay(pData, true);
    if (m_pRegionMain && pData->m_pKLinesShow) {
        CChartCurve* pCurve = m_pRegionMain->CreateCurve(0x8512);
        auto* pDrawer = new CChartDrawer(this, 0);
        pDrawer->SetSingleColor(clr);
        pCurve->AttatchDrawer(pDrawer);
        // The curve reads the record's shown list, so later updates of that list reach it without
        // attaching again.
        pCurve->AttatchNodes(pData->m_pKLinesShow);
        pCurve->SetColor(clr);
    }
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, EDSTKLine | EDSTPrice, FALSE));
    // The request has to follow the creation of the record, since RequestCmpMerchData looks it up
    // and returns if there is none.
    if (ulRequestNow)
        RequestCmpMerchData(pMerch);
    return 1;
}

void CIoViewTrend::RemoveCmpMerch(CMerch* pMerch)
{
    int iRemoved = 0;
    // The loop runs backwards because a removal shifts the records behind it.
    for (INT_PTR i = m_MerchParamArray.GetSize() - 1; i >= 0; --i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (p && !p->m_bMainMerch && p->m_pMerchNode == pMerch)
            iRemoved += RemoveMerchNodeUserData(int(i)) ? 1 : 0;
    }
    // If no record went, the attended list and the drawing stay untouched.
    if (!iRemoved)
        return;
    for (INT_PTR i = m_aSmartAttendMerchs.GetSize() - 1; i >= 0; --i)
        if (m_aSmartAttendMerchs[i].m_pMerch == pMerch)
            m_aSmartAttendMerchs.RemoveAt(i);
    if (m_pRegionMain) {
        m_pRegionMain->SetDrawFlag(ERDFAll);
        if (m_hWnd)
            Invalidate(TRUE);
    }
}

void CIoViewTrend::RemoveAllCmpMerch()
{
    int iRemoved = 0;
    for (INT_PTR i = m_MerchParamArray.GetSize() - 1; i >= 0; --i) {
        T_MerchNodeUserData* p = m_MerchParamArray[i];
        if (p && !p->m_bMainMerch)
            iRemoved += RemoveMerchNodeUserData(int(i)) ? 1 : 0;
    }
    if (!iRemoved)
        return;
    UpdateAxisSize(0);
    // Whatever is not the main merchandise is dropped from the attended list, so only the main
    // one's entries survive.
    for (INT_PTR i = m_aSmartAttendMerchs.GetSize() - 1; i >= 0; --i)
        if (m_aSmartAttendMerchs[i].m_pMerch != m_pMerchXml)
            m_aSmartAttendMerchs.RemoveAt(i);
    if (m_pRegionMain) {
        m_pRegionMain->SetDrawFlag(ERDFAll);
        if (m_hWnd)
            Invalidate(TRUE);
    }
}
