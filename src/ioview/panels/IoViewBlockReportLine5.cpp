// The line-5 block list: each block's rise and price follow its index, the indexes' prices are
// asked for with the blocks' figures, and a list restored from a page reloads on its own message.
#include "ioview/panels/IoViewBlockReport.h"

#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"

#include <cmath>

void CIoViewBlockReport::ApplyIndexQuote(CBlockLikeMarket& Block, const CRealtimePrice* pPrice)
{
    // A null quote or a previous close that is not above zero leaves the block's earlier rise and
    // price untouched.
    if (!pPrice || pPrice->m_fPricePrevClose <= 0)
        return;
    const float fLatest = pPrice->m_fPriceNew;
    // The rise is a fraction, so 10.5 against a close of 10 gives 0.05. A latest price of about
    // zero gives 0 instead of a fall of the whole price.
    Block.m_fRise = std::fabs(fLatest) < 0.00001f ? 0.f : (fLatest - pPrice->m_fPricePrevClose) / pPrice->m_fPricePrevClose;
    Block.m_fPrice = fLatest;
}

// Unlike ApplyIndexQuote this returns percent: a close of 10 and no deal with a bid of 9.8 gives
// -2. A zero close forces fLatest to 0, so the division is never reached with it.
float CIoViewBlockReport::IndexRisePercent(const CRealtimePrice* pPrice)
{
    if (!pPrice)
        return 0;
    const float fPrev = pPrice->m_fPricePrevClose;
    float fLatest = pPrice->m_fPriceNew;
    // No deal yet: the bid stands in for the latest price, as elsewhere in the lists.
    if (fLatest == 0 || fPrev == 0)
        fLatest = pPrice->GetBuyPrice(0) != 0 && fPrev != 0 ? pPrice->GetBuyPrice(0) : 0;
    return fLatest == 0 ? 0 : (fLatest - fPrev) / fPrev * 100;
}

// Blocks without an index are skipped, so the result can be shorter than aBlockIds and must not be
// matched to it by position.
std::vector<CMerch*> CIoViewBlockReport::RequestIndexPrices(const CArray<long, long>& aBlockIds)
{
    std::vector<CMerch*> aIndexes;
    CMmiReqRealtimePrice Req;
    for (int i = 0; i < int(aBlockIds.GetSize()); ++i) {
        CMerch* pIndex = GetBlockIndexMerch(int(aBlockIds[i]));
        if (!pIndex)
            continue;
        AddRequestMerch(Req, pIndex->GetKey());
        aIndexes.push_back(pIndex);
    }
    if (!aIndexes.empty())
        SendPriceRequest(Req);
    return aIndexes;
}

void CIoViewBlockReport::RequestAllIndexPrices()
{
    CArray<long, long> aIds;
    for (int t = 0; t < int(m_aTabs.GetSize()); ++t)
        aIds.Append(m_aTabs[t].m_aBlockIds);
    RequestIndexPrices(aIds);
}

LRESULT CIoViewBlockReport::OnMsgReloadLine5(WPARAM, LPARAM)
{
    // The tabs come first, because RequestAllIndexPrices collects its ids from m_aTabs.
    RebuildTabs();
    if (m_hWnd)
        RecalcLayout();
    RequestAllIndexPrices();
    return 0;
}

void CIoViewBlockReport::RequestBlockDataLine5()
{
    if (!IsCurTabValid())
        return;
    const T_BlockReportTab& Tab = m_aTabs[GetCurTab()];
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    // Leaving on an empty tab also guarantees that aIds[0] below exists.
    if ((pConfig && pConfig->IsUserBlock(int(Tab.m_iCollectionId))) || Tab.m_aBlockIds.IsEmpty())
        return;
    const CArray<long, long>& aIds = m_aShowBlockIds.IsEmpty() ? Tab.m_aBlockIds : m_aShowBlockIds;
    CMmiReqLogicBlock Req;
    // The first id travels in m_iBlockId and the others in m_aBlockIds.
    Req.m_iBlockId = int32_t(aIds[0]);
    for (int i = 1; i < int(aIds.GetSize()); ++i)
        Req.m_aBlockIds.Add(int32_t(aIds[i]));
    SendViewRequest(Req);
    m_aSmartAttendMerchs.RemoveAll();
    // Index prices cover the whole tab, even when the figures above were asked for the shown
    // blocks alone.
    for (CMerch* pIndex : RequestIndexPrices(Tab.m_aBlockIds))
        m_aSmartAttendMerchs.Add(CSmartAttendMerch(pIndex, 8));
}
