// The embedded market's state of the broad market (the Shanghai composite's change today) and
// the records of plug-in answers posted to the notification window.
#include "center_manager.h"
#include "feed.h"

#include "text_util.h"
#include "winuser.h"

#include <cstdlib>

namespace centerhub::detail {

int DapanStateOf(double f)
{
    if (f >= 1.0)
        return EDSStrongRise;
    if (f <= -1.0)
        return EDSStrongFall;
    return f > 0 ? EDSRise : f < 0 ? EDSFall : EDSLevel;
}

bool Feed::BroadIndexQuote(marketsim::Quote& q) const
{
    const int idx = m_Universe.Find(0, "000001");
    return idx >= 0 && m_Engine.GetQuote(std::uint32_t(idx), q);
}

void Feed::ServeDapanState(const CMmiReqDapanState& req, Reply& r)
{
    auto resp = std::make_unique<CMmiRespDapanState>();
    resp->m_iCommunicationId = req.m_iCommunicationId;
    resp->m_iMarketId = 0;
    marketsim::Quote q;
    // Before the open the state is the last trading day's; an index that never traded has none.
    if (!BroadIndexQuote(q) || q.tickCount == 0) {
        resp->m_iErrorCode = EPENoData;
    } else {
        resp->m_iDate = q.tradingDay;
        resp->m_fChangePercent = float(q.ChangePercent());
        resp->m_iState = DapanStateOf(q.ChangePercent());
    }
    r.pluginResps.push_back(std::move(resp));
}

void CenterManager::PostPluginRecord(const CMmiQuotePluginBase& resp)
{
    HWND h = m_hNotifyWnd.load();
    if (!h || resp.m_iErrorCode != EPENone)
        return;
    auto post = [h](UINT msg, void* p) {
        if (p && !PostMessageW(h, msg, reinterpret_cast<WPARAM>(p), 0))
            std::free(p);
    };
    auto state = [](int32_t iMarketId, int32_t iDate, int32_t iState) {
        auto* p = static_cast<T_CenterhubStateRecord*>(std::malloc(sizeof(T_CenterhubStateRecord)));
        if (p)
            *p = {iMarketId, iDate, iState};
        return p;
    };
    if (auto* s = PluginCast<CMmiRespDapanState>(&resp))
        post(UM_CENTER_MARKET_STATE, state(s->m_iMarketId, s->m_iDate, s->m_iState));
    else if (auto* s = PluginCast<CMmiRespChooseStockStatus>(&resp))
        post(UM_CENTER_CHOOSE_STOCK_STATE, state(0, s->m_iDate, s->m_iStatus));
    else if (auto* c = PluginCast<CMmiRespChooseStock>(&resp))
        post(UM_CENTER_STOCK_PICK, CenterhubNewStockPickResult(c->m_uChooseFlag, c->m_iTime, c->m_iDate, c->m_aMerchs));
}

}  // namespace centerhub::detail
