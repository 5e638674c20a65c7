/*
 * Stores one batch of pushes in the market model and tells the listeners: quotes first, then
 * deals, then K-lines. Each item is stored before anyone hears of it, and items whose merchandise
 * the model lacks are skipped. The listener lists are copied once at the start, so a callback may
 * remove listeners while the batch is under way.
 */
#include "dispatch.h"

#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/RealtimePriceNotify.h"

namespace centerhub::detail {

void ApplyPushBatch(MarketModel& model, PushBatch& b, const ListenerList<CIoViewListner>& viewList,
                    const ListenerList<CViewDataListner>& dataList)
{
    auto views = viewList.Snapshot();
    auto datas = dataList.Snapshot();
    // Asked once per view for the whole batch; the answers share their index with views.items, so
    // the two must keep the same order.
    std::vector<char> wantsPush(views.items.size());
    for (size_t i = 0; i < views.items.size(); ++i)
        wantsPush[i] = views.items[i]->IsNeedRealtimePricePushNotify() ? 1 : 0;
    T_QuotePushFlag flags;
    for (const auto& q : b.quotes) {
        CMerch* m = model.MerchAt(q.quote.merchIndex);
        if (!m)
            continue;
        model.ApplyQuote(q, flags);
        for (size_t i = 0; i < views.items.size(); ++i) {
            CIoViewListner* v = views.items[i];
            if (!views.Alive(v))
                continue;
            if (wantsPush[i])
                v->OnVDataRealtimePricePush(m, &flags);
            else
                v->OnVDataRealtimePriceUpdate(m);
        }
        // The price record is dereferenced for the listener, so it has to exist by the time
        // ApplyQuote returns.
        for (CViewDataListner* d : datas.items)
            if (datas.Alive(d) && d->IsAttendCommType(ECTRespRealtimePrice))
                d->OnRealtimePrice(*m->m_pRealtimePrice, -1, 0, true);
        IRealtimePriceNotifyMsg::NotifyRealtimePrice(m);
    }
    for (const auto& t : b.ticks) {
        CMerch* m = model.Manager().FindMerch(t->m_StrMerchCode, t->m_iMarketId);
        if (!m)
            continue;
        m->GetOrCreateTimeSales()->MergeTicks(t->m_aTicks.GetData(), int(t->m_aTicks.GetSize()));
        for (CIoViewListner* v : views.items)
            if (views.Alive(v))
                v->OnVDataRealtimeTickUpdate(m);
        for (CViewDataListner* d : datas.items)
            if (datas.Alive(d) && d->IsAttendCommType(ECTRespRealtimeTick))
                d->OnRealtimeTick(t.get(), -1);
    }
    for (const auto& k : b.klines) {
        CMerch* m = model.Manager().FindMerch(k->m_StrMerchCode, k->m_iMarketId);
        if (!m)
            continue;
        // Makes the node if there is none yet, so pushed bars are kept even when that series was
        // never loaded.
        m->GetOrCreateMerchKLineNode(k->m_eKLineTypeBase)->MergeKLines(k->m_aKLines);
        for (CIoViewListner* v : views.items)
            if (views.Alive(v))
                v->OnVDataMerchKLineUpdate(m, DWORD(k->m_eKLineTypeBase));
        for (CViewDataListner* d : datas.items)
            if (datas.Alive(d) && d->IsAttendCommType(ECTRespMerchKLine))
                d->OnDataRespMerchKLine(-1, k.get());
    }
}

}  // namespace centerhub::detail
