// Plug-in push subscriptions: what a subscriber asked to follow, and what each clock move
// brings it (new deals' statistics, main-force deals, short-term signals).
#include "feed.h"
#include "text_util.h"

#include <algorithm>
#include <limits>

namespace centerhub::detail {

namespace {


// Subscriptions of the add-push requests, by their own kinds.
constexpr int kSubGeneralNormal = -EPCTReqAddPushGeneralNormal;
constexpr int kSubTrendIndex = -EPCTReqAddPushMerchTrendIndex;
constexpr int kSubLogicBlock = -EPCTReqLogicBlock;

bool IsServedPushType(int iType)
{
    return iType == EPPTTickEx || iType == EPPTMerchIndex || iType == EPPTMainMonitor || iType == EPPTShortMonitor || iType == EPPTMainMasukura ||
           PushTypePeriod(iType) > 0;
}

}  // namespace

bool Feed::PluginSub::Follow(const marketsim::Engine& engine, std::uint32_t idx)
{
    if (std::any_of(merchs.begin(), merchs.end(), [idx](const Followed& f) { return f.idx == idx; }))
        return false;
    marketsim::Quote q;
    engine.GetQuote(idx, q);
    merchs.push_back({idx, q.tickCount, q.tradingDay, 0});
    return true;
}

bool Feed::IsPluginPushType(const CMmiQuotePluginBase& req)
{
    if (auto* p = PluginCast<CMmiReqPushPlugInMerchData>(&req))
        return IsServedPushType(p->m_iType);
    const int e = req.GetCommType();
    return e == EPCTReqRemovePushPlugInMerchData || e == EPCTReqAddPushGeneralNormal || e == EPCTReqAddPushMerchTrendIndex ||
           e == EPCTReqAddPushChooseStock;
}

bool Feed::SubscribePlugin(const CMmiQuotePluginBase& req, const void* subscriber)
{
    if (auto* choose = PluginCast<CMmiReqAddPushChooseStock>(&req))
        return SubscribeChooseStock(*choose, subscriber);
    if (auto* rm = PluginCast<CMmiReqRemovePushPlugInMerchData>(&req)) {
        std::vector<std::uint32_t> gone;
        for (int i = 0; i < int(rm->m_aMerchs.GetSize()); ++i) {
            const int idx = Find(rm->m_aMerchs[i].m_iMarketId, rm->m_aMerchs[i].m_StrMerchCode);
            if (idx >= 0)
                gone.push_back(std::uint32_t(idx));
        }
        for (auto& s : m_aPluginSubs)
            if (s.subscriber == subscriber)
                std::erase_if(s.merchs, [&](const PluginSub::Followed& f) {
                    return std::find(gone.begin(), gone.end(), f.idx) != gone.end();
                });
        std::erase_if(m_aPluginSubs, [](const PluginSub& s) { return s.merchs.empty(); });
        return true;
    }
    // The subscription's type, its merchandise and (general figures) its stock market.
    int type = 0, market = -1;
    std::vector<std::pair<int, CString>> keys;
    if (auto* add = PluginCast<CMmiReqPushPlugInMerchData>(&req)) {
        if (!IsServedPushType(add->m_iType))
            return false;
        type = add->m_iType;
        keys.emplace_back(add->m_iMarketId, add->m_StrMerchCode);
        for (int i = 0; i < int(add->m_aMerchMore.GetSize()); ++i)
            keys.emplace_back(add->m_aMerchMore[i].m_iMarketId, add->m_aMerchMore[i].m_StrMerchCode);
    } else if (auto* gn = PluginCast<CMmiReqAddPushGeneralNormal>(&req)) {
        int indexMarket = -1;
        std::string indexCode;
        if (!BenchmarkOf(gn->m_iMarketId, indexMarket, indexCode))
            return true;  // no figures to push for that market
        type = kSubGeneralNormal;
        market = gn->m_iMarketId;
        keys.emplace_back(indexMarket, FromUtf8(indexCode));
    } else if (auto* ti = PluginCast<CMmiReqAddPushMerchTrendIndex>(&req)) {
        type = kSubTrendIndex;
        keys.emplace_back(ti->m_iMarketId, ti->m_StrMerchCode);
    } else {
        return false;
    }
    auto it = std::find_if(m_aPluginSubs.begin(), m_aPluginSubs.end(), [&](const PluginSub& s) {
        return s.subscriber == subscriber && s.type == type && s.market == market;
    });
    if (it == m_aPluginSubs.end()) {
        m_aPluginSubs.push_back({});
        it = m_aPluginSubs.end() - 1;
        it->subscriber = subscriber;
        it->type = type;
        it->market = market;
    }
    it->id = req.m_iCommunicationId;
    // Subscriptions add up: a merchandise leaves only when withdrawn. Pushes start with the
    // deals after the subscription; what came before is the requests' to give.
    for (const auto& [m, code] : keys)
        if (const int idx = Find(m, code); idx >= 0)
            it->Follow(m_Engine, std::uint32_t(idx));
    if (it->merchs.empty())
        m_aPluginSubs.erase(it);
    return true;
}

void Feed::SubscribeLogicBlocks(const CMmiReqLogicBlock& req, const void* subscriber)
{
    std::erase_if(m_aPluginSubs, [subscriber](const PluginSub& s) { return s.subscriber == subscriber && s.type == kSubLogicBlock; });
    PluginSub sub;
    sub.subscriber = subscriber;
    sub.id = req.m_iCommunicationId;
    sub.type = kSubLogicBlock;
    std::vector<std::int32_t> ids{req.m_iBlockId};
    for (int i = 0; i < int(req.m_aBlockIds.GetSize()); ++i)
        ids.push_back(req.m_aBlockIds[i]);
    for (std::int32_t id : ids) {
        const marketsim::Block* b = m_Universe.FindBlock(id);
        if (!b || std::find(sub.blocks.begin(), sub.blocks.end(), id) != sub.blocks.end())
            continue;
        sub.blocks.push_back(id);
        for (std::uint32_t idx : b->members)
            sub.Follow(m_Engine, idx);
    }
    if (!sub.merchs.empty())
        m_aPluginSubs.push_back(std::move(sub));
}

void Feed::DropPluginSubscriber(const void* subscriber)
{
    std::erase_if(m_aPluginSubs, [subscriber](const PluginSub& s) { return s.subscriber == subscriber; });
    std::erase_if(m_aChooseSubs, [subscriber](const ChooseSub& s) { return s.subscriber == subscriber; });
}

std::vector<Feed::PluginPush> Feed::PluginPushPass()
{
    std::vector<PluginPush> out;
    for (auto& s : m_aPluginSubs) {
        std::unique_ptr<CMmiRespTickEx> tickEx;
        std::unique_ptr<CMmiRespMerchIndex> index;
        std::unique_ptr<CMmiRespPeriodTickEx> period;
        std::unique_ptr<CMmiRespMainMonitor> main;
        std::unique_ptr<CMmiRespShortMonitor> shortTerm;
        std::unique_ptr<CMmiRespMainMasukura> masukura;
        std::vector<std::unique_ptr<CMmiQuotePluginBase>> minutes;  // general figures, trend indexes
        bool newDay = false;
        bool blocksMoved = false;
        for (PluginSub::Followed& f : s.merchs) {
            const std::uint32_t idx = f.idx;
            marketsim::Quote q;
            if (!m_Engine.GetQuote(idx, q))
                continue;
            if (q.tradingDay != f.day) {
                newDay = true;
                f.day = q.tradingDay;
                f.seen = 0;
                f.sent = 0;
            }
            if (q.tickCount == f.seen)
                continue;
            const std::uint32_t from = q.tickCount > f.seen ? f.seen : 0;
            f.seen = q.tickCount;
            if (s.type == kSubLogicBlock) {
                blocksMoved = true;
                continue;
            }
            const auto& info = m_Universe.Merchs()[idx];
            if (s.type == EPPTTickEx) {
                T_TickEx t;
                if (!DayTickEx(idx, 0, t))
                    continue;
                if (!tickEx)
                    tickEx = std::make_unique<CMmiRespTickEx>();
                tickEx->m_aTickEx.Add(t);
            } else if (s.type == EPPTMerchIndex) {
                T_MerchIndexItem item;
                item.m_iMarketId = info.market;
                item.m_StrMerchCode = FromUtf8(info.code);
                MerchIndexValues(q, info, item.m_aValues);
                if (!index) {
                    index = std::make_unique<CMmiRespMerchIndex>();
                    index->SetKind(EPCTRespMerchIndexPush);
                }
                index->m_aItems.Add(item);
            } else if (const int days = PushTypePeriod(s.type)) {
                T_TickEx t;
                if (!PeriodTickEx(idx, days, t))
                    continue;
                if (!period) {
                    period = std::make_unique<CMmiRespPeriodTickEx>();
                    period->m_bytePeriod = BYTE(days);
                }
                period->m_aTickEx.Add(t);
                period->m_aDates.Add(q.tradingDay);
            } else if (s.type == EPPTMainMonitor) {
                T_MainMonitorItem item;
                MainMonitorNodes(m_Engine.Ticks(info.Key(), from, kAllTicks).ticks, 0, item.m_aNodes);
                if (item.m_aNodes.empty())
                    continue;
                item.m_iMarketId = info.market;
                item.m_StrMerchCode = FromUtf8(info.code);
                if (!main) {
                    main = std::make_unique<CMmiRespMainMonitor>();
                    main->SetKind(EPCTRespMainMonitorPush);
                }
                main->m_aItems.push_back(std::move(item));
            } else if (s.type == kSubGeneralNormal || s.type == kSubTrendIndex) {
                // The minutes after the last pushed one, and that one again (it may have grown).
                const size_t from = f.sent > 0 ? f.sent - 1 : 0;
                if (s.type == kSubGeneralNormal) {
                    auto resp = std::make_unique<CMmiRespGeneralNormal>();
                    resp->SetKind(EPCTRespGeneralNormalPush);
                    std::vector<T_GeneralNormal> all;
                    std::string code;
                    if (!GeneralNormalOf(s.market, all) || all.size() <= from ||
                        !BenchmarkOf(s.market, resp->m_iIndexMarketId, code))
                        continue;
                    resp->m_iMarketId = s.market;
                    resp->m_StrIndexCode = FromUtf8(code);
                    resp->m_aRecords.assign(all.begin() + std::ptrdiff_t(from), all.end());
                    f.sent = std::uint32_t(all.size());
                    minutes.push_back(std::move(resp));
                } else {
                    auto resp = std::make_unique<CMmiRespMerchTrendIndex>();
                    resp->SetKind(EPCTRespMerchTrendIndexPush);
                    std::vector<T_MerchTrendIndex> all;
                    if (!TrendIndexOf(idx, all) || all.size() <= from)
                        continue;
                    resp->m_iMarketId = info.market;
                    resp->m_StrMerchCode = FromUtf8(info.code);
                    resp->m_aRecords.assign(all.begin() + std::ptrdiff_t(from), all.end());
                    f.sent = std::uint32_t(all.size());
                    minutes.push_back(std::move(resp));
                }
            } else if (s.type == EPPTMainMasukura) {
                T_MainMasukura m;
                MainMasukuraOf(idx, m);
                if (!masukura) {
                    masukura = std::make_unique<CMmiRespMainMasukura>();
                    masukura->SetKind(EPCTRespMainMasukuraPush);
                }
                masukura->m_aItems.Add(m);
            } else if (s.type == EPPTShortMonitor) {
                // The whole day, so a fast move is judged as the day's answer judges it.
                T_ShortMonitorItem item;
                ShortMonitorEvents(m_Engine.Ticks(info.Key(), 0, kAllTicks).ticks, from, q.prevClose, item.m_aEvents);
                if (item.m_aEvents.empty())
                    continue;
                item.m_iMarketId = info.market;
                item.m_StrMerchCode = FromUtf8(info.code);
                if (!shortTerm) {
                    shortTerm = std::make_unique<CMmiRespShortMonitor>();
                    shortTerm->SetKind(EPCTRespShortMonitorPush);
                }
                shortTerm->m_aItems.push_back(std::move(item));
            }
        }
        auto emit = [&](std::unique_ptr<CMmiQuotePluginBase> resp) {
            resp->m_iCommunicationId = s.id;
            out.push_back({s.subscriber, s.id, std::move(resp)});
        };
        // A new trading day empties the signal lists before that day's first signals.
        if (newDay && s.type == EPPTShortMonitor) {
            auto reset = std::make_unique<CMmiRespShortMonitor>();
            reset->SetKind(EPCTRespShortMonitorReset);
            emit(std::move(reset));
        }
        if (tickEx)
            emit(std::move(tickEx));
        if (index)
            emit(std::move(index));
        if (period)
            emit(std::move(period));
        if (main)
            emit(std::move(main));
        if (shortTerm)
            emit(std::move(shortTerm));
        if (masukura)
            emit(std::move(masukura));
        for (auto& resp : minutes)
            emit(std::move(resp));
        if (blocksMoved) {
            auto blocks = std::make_unique<CMmiRespLogicBlock>();
            blocks->SetKind(EPCTRespLogicBlockPush);
            for (std::int32_t id : s.blocks) {
                T_LogicBlock b;
                if (LogicBlockOf(id, b))
                    blocks->m_aLogicBlocks.Add(b);
            }
            if (!blocks->m_aLogicBlocks.IsEmpty())
                emit(std::move(blocks));
        }
    }
    ChooseStockPushPass(out);
    return out;
}

}  // namespace centerhub::detail
