// The worker side of the center manager: serves requests from the simulated market and
// gathers the pushes of the attended merchandise after each move of the market clock.
// Only the worker thread uses a Feed (the engine may be read by others meanwhile).
#pragma once

#include "market_model.h"
#include "news_feed.h"

#include "centerhub/AbsCenterManager.h"

#include "plugquote/PluginComm.h"
#include "quotemodel/MmiComm.h"

#include <marketsim/engine.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace centerhub::detail {

// The answer to one request, to be applied on the UI thread.
struct Reply {
    int id = -1;
    E_CommType reqType = ECTUnknown;
    std::vector<QuoteRecord> quotes;                   // realtime prices carried by the reply
    std::vector<std::unique_ptr<CMmiCommBase>> resps;  // the reply objects, in order
    std::vector<std::unique_ptr<CMmiQuotePluginBase>> pluginResps;  // replies of a plug-in request
};

// What one clock move changed for the attended merchandise.
struct PushBatch {
    std::vector<QuoteRecord> quotes;
    std::vector<std::unique_ptr<CMmiRespRealtimeTick>> ticks;
    std::vector<std::unique_ptr<CMmiRespMerchKLine>> klines;
    bool Empty() const { return quotes.empty() && ticks.empty() && klines.empty(); }
};

// One push round of the quote server, shared by its clients: what changed after `from`, found
// once, and each changed quote's wire bytes, encoded once when a client first attends it.
struct SharedPush {
    enum State : std::uint8_t { KUnread, KMissing, KEncoded };
    std::uint64_t from = 0, sequence = 0;
    std::vector<std::uint32_t> changed;            // universe indices
    std::vector<State> state;                      // per entry of changed
    std::vector<std::pair<std::uint32_t, std::uint32_t>> span;  // per entry: its bytes in `bytes`
    std::string bytes;
    void Reset(std::uint64_t fromSequence, std::uint64_t toSequence, std::vector<std::uint32_t> indices)
    {
        from = fromSequence, sequence = toSequence, changed = std::move(indices);
        state.assign(changed.size(), KUnread);
        span.resize(changed.size());
        bytes.clear();
    }
};

// One attended merchandise: its universe index and the data kinds (E_DataServiceType bits).
typedef std::vector<std::pair<std::uint32_t, std::uint32_t>> AttendList;

class Feed {
public:
    explicit Feed(marketsim::Engine& engine);

    marketsim::Engine& Engine() { return m_Engine; }

    Reply Serve(const CMmiCommBase& req);
    // A plug-in request (plugin_feed.cpp).
    Reply ServePlugin(const CMmiQuotePluginBase& req);
    // Whether ServePlugin knows the request's kind.
    static bool IsServedPluginType(int iCommType);
    // Hong Kong detail data and linked merchandise (quote_requests_hk.cpp); false for other kinds.
    bool ServeHkDetail(const CMmiCommBase& req, Reply& r);
    // The broad market's state (quote_requests_state.cpp).
    void ServeDapanState(const CMmiReqDapanState& req, Reply& r);
    // The quote of the broad market's index (the Shanghai composite, 0:000001); false without it.
    bool BroadIndexQuote(marketsim::Quote& q) const;
    void SetAttends(const AttendList& attends);
    size_t AttendCount() const { return m_nAttended; }
    // After the clock moved: the attended merchandise that changed.
    PushBatch PushPass();
    // The same for a feed whose pushes went up to shared.from: the quotes appended to `out` as
    // their wire bytes (taken from, or first written into, shared), `count` of them; deals and
    // bars into batch. False, with nothing done, for a feed at another point.
    bool PushPass(SharedPush& shared, std::string& out, std::uint32_t& count, PushBatch& batch);
    // Forget what was pushed (after the clock was set back).
    void Resync();
    // The record of every market at a minute (its members' counts by the sign of their
    // change and their turnover), by market id.
    std::vector<std::pair<std::int32_t, T_MarketRecord>> MarketRecords(std::int64_t iMinute);

    // ---- plug-in pushes (plugin_requests_push.cpp) ----
    // A push subscription's reply, for its subscriber (null: every plug-in data view).
    struct PluginPush {
        const void* subscriber = nullptr;
        int id = -1;
        std::unique_ptr<CMmiQuotePluginBase> resp;
    };
    // Subscribes or withdraws (push kinds); false for a request that is no push kind or a
    // push type the market does not serve.
    bool SubscribePlugin(const CMmiQuotePluginBase& req, const void* subscriber);
    static bool IsPluginPushType(const CMmiQuotePluginBase& req);
    // A view's block figures: after new deals of the blocks' members the view gets the figures
    // again (reply 10023). A later ask of the view replaces the blocks it follows.
    void SubscribeLogicBlocks(const CMmiReqLogicBlock& req, const void* subscriber);
    // Drops every subscription of a subscriber (it closed).
    void DropPluginSubscriber(const void* subscriber);
    // After the clock moved: what the subscriptions get.
    std::vector<PluginPush> PluginPushPass();

    QuoteRecord MakeRecord(const marketsim::Quote& q);

    // ---- news (news_feed.h) ----
    NewsSource& News() { return m_News; }
    // After the clock moved: the pushed titles of the registered columns (a reply without id).
    Reply NewsPushPass();

private:
    // The news requests; false for other kinds.
    bool ServeNews(const CMmiCommBase& req, Reply& r);
    struct PluginServer {
        int type;
        void (*serve)(Feed&, const CMmiQuotePluginBase&, Reply&);
    };
    static const PluginServer* FindPluginServer(int iCommType);
    int Find(int iMarketId, const CString& StrCode) const;
    void ServeRealtimePrice(const CMmiReqRealtimePrice& req, Reply& r);
    void ServeRealtimeTick(const CMmiReqRealtimeTick& req, Reply& r);
    void ServeKLine(const CMmiReqMerchKLine& req, Reply& r);
    void ServeSpecificPeriod(const CMmiReqSpecificPeriodMerchKLine& req, Reply& r);
    void ServeTimeSales(const CMmiReqMerchTimeSales& req, Reply& r);
    void ServePublicFile(const CMmiReqPublicFile& req, Reply& r);
    void ServeReport(const CMmiReqReport& req, Reply& r);
    void ServeBlockReport(const CMmiReqBlockReport& req, Reply& r);
    void ServeLandMine(const CMmiNewsReqLandMine& req, Reply& r);
    void ServeMarketSnapshot(const CMmiReqMarketSnapshot& req, Reply& r);
    void ServeRealtimeLevel2(const CMmiReqRealtimeLevel2& req, Reply& r);
    void ServeMerchSummary(const CMmiReqMerchSummary& req, Reply& r);
    void ServeNoSingleMarketReport(const CMmiReqNoSingleMarketReport& req, Reply& r);
    // Ranks the traded members of the markets by their five-minute rise into resp's page (an
    // error reply when no market is known).
    template <class Resp, class Req>
    void AnswerFiveRise(const Req& req, const std::vector<std::int32_t>& markets, std::unique_ptr<Resp> resp, Reply& r);
    // Ranks the page a report request asks for and answers it in `resp` (market or block set
    // by the caller): the page's keys in the answer, their prices in the reply.
    template <class Resp, class Req>
    void AnswerReport(const Req& req, marketsim::RankQuery q, std::unique_ptr<Resp> resp, Reply& r);
    void Error(Reply& r, const CMmiCommBase& req, int code, const wchar_t* text);
    void ServeMerchIndex(const CMmiReqMerchIndex& req, Reply& r);
    void ServeMerchSort(const CMmiReqMerchSort& req, Reply& r);
    void ServeTickEx(const CMmiReqTickEx& req, Reply& r);
    void ServeHistoryTickEx(const CMmiReqHistoryTickEx& req, Reply& r);
    // The deal statistics of one day of a merchandise (false outside the kept days).
    bool DayTickEx(std::uint32_t idx, marketsim::Date day, T_TickEx& out);

    // ---- plug-in kinds of plugin_requests_*.cpp ----
    // The statistics of the last `days` kept trading days (today included); false when the
    // market keeps fewer days.
    bool PeriodTickEx(std::uint32_t idx, int days, T_TickEx& out);
    // The merchandise of a scope given as text: a block id, a market id or "-1" (everything);
    // false for an unknown one.
    bool ScopeMerchs(const CString& StrScope, std::vector<std::uint32_t>& out) const;
    // The merchandise a monitor request names (known ones, each once); false for an unknown scope.
    bool MonitorMerchs(int iNumber, int iMarketId, const CString& StrCode, const CPluginNumberedKeyArray& aMore,
                       std::vector<std::uint32_t>& out) const;
    void ServePeriodMerchSort(const CMmiReqPeriodMerchSort& req, Reply& r);
    void ServePeriodTickEx(const CMmiReqPeriodTickEx& req, Reply& r);
    void ServeDKMoney(const CMmiReqDKMoney& req, Reply& r);
    void ServeMainMonitor(const CMmiReqMainMonitor& req, Reply& r);
    void ServeShortMonitor(const CMmiReqShortMonitor& req, Reply& r);
    void ServeLogicBlock(const CMmiReqLogicBlock& req, Reply& r);
    void ServeBlockSort(const CMmiReqBlockSort& req, Reply& r);
    bool LogicBlockOf(std::int32_t iBlockId, T_LogicBlock& out);
    void ServeMainMasukura(const CMmiReqMainMasukura& req, Reply& r);
    // plugin_requests_figures.cpp
    // The benchmark index of a stock market (false for a market that has none).
    bool BenchmarkOf(int iStockMarket, int& iIndexMarket, std::string& StrIndexCode) const;
    bool GeneralNormalOf(int iStockMarket, std::vector<T_GeneralNormal>& out);
    bool TrendIndexOf(std::uint32_t idx, std::vector<T_MerchTrendIndex>& out);
    // false with error set: no auction for the merchandise, or none yet
    bool AuctionOf(std::uint32_t idx, std::vector<T_MerchAuction>& out, int& iError);
    bool GeneralFinanceOf(int iIndexMarket, T_GeneralFinance& out);
    void ServeGeneralNormal(int iStockMarket, Reply& r);
    void ServeGeneralNormalByIndex(const CMmiReqGeneralNormalByIndex& req, Reply& r);
    void ServeMerchTrendIndex(const CMmiReqMerchTrendIndex& req, Reply& r);
    void ServeMerchAution(const CMmiReqMerchAution& req, Reply& r);
    void ServeGeneralFinance(const CMmiReqGeneralFinance& req, Reply& r);
    void ServeFundHold(const CMmiReqFundHold& req, Reply& r);
    void ServeCustomMerchSort(const CMmiReqCustomMerchSort& req, Reply& r);
    void ServeMerchSortByDate(const CMmiReqMerchSortByDate& req, Reply& r);
    void ServeMerchBss(const CMmiReqMerchBss& req, Reply& r);  // plugin_requests_bss.cpp
    // plugin_requests_choose.cpp
    // A stock judged for the picking: the criteria it meets on the judged day.
    struct StockMark {
        std::uint32_t idx = 0;
        std::uint32_t met = 0;  // E_ChooseStockFlag bits
        double change = 0;      // % on the judged day
    };
    // The A-share stocks judged on the trading day of a time (0: the latest), best change
    // first; returns the judged day, 0 when the time lies ahead of the clock or before every
    // kept day.
    marketsim::Date MarkStocks(std::int32_t iTime, std::vector<StockMark>& out);
    // The stocks of the marks that meet every criterion of the flags into the reply, and their
    // indices into pPicked; the reply's error code set when the flags are no criteria or there
    // are no marks.
    static void FillChooseStock(std::uint32_t uFlags, std::int32_t iTime, const std::vector<StockMark>* pMarks,
                                marketsim::Date date, const marketsim::Universe& u, CMmiRespChooseStock& out,
                                std::vector<std::uint32_t>* pPicked);
    void ServeChooseStock(const CMmiReqChooseStock& req, Reply& r);
    void ServeChooseStockStatus(const CMmiReqChooseStockStatus& req, Reply& r);
    bool SubscribeChooseStock(const CMmiReqAddPushChooseStock& req, const void* subscriber);
    void ChooseStockPushPass(std::vector<PluginPush>& out);
    void MainMasukuraOf(std::uint32_t idx, T_MainMasukura& out);

    struct PluginSub {
        // A merchandise followed, and how far its day was looked at.
        struct Followed {
            std::uint32_t idx = 0;
            std::uint32_t seen = 0;     // deals already looked at
            marketsim::Date day = 0;    // the trading day of `seen`
            std::uint32_t sent = 0;     // minute records already pushed
        };
        const void* subscriber = nullptr;
        int id = -1;
        int type = 0;
        int market = -1;  // general figures: the stock market
        std::vector<Followed> merchs;
        std::vector<std::int32_t> blocks;  // block figures: the blocks followed
        // Follows a merchandise from its deals so far on (false when it is followed already).
        bool Follow(const marketsim::Engine& engine, std::uint32_t idx);
    };
    std::vector<PluginSub> m_aPluginSubs;

    // A stock-picking subscription: its result is pushed when it changes, judged once a minute.
    struct ChooseSub {
        const void* subscriber = nullptr;
        int id = -1;
        std::uint32_t flags = 0;
        std::int32_t time = 0;
        bool pending = false;              // pushed at the next pass whatever it holds
        std::int64_t minute = 0;           // market minute of the last judgement
        marketsim::Date date = 0;          // of the last result
        std::vector<std::uint32_t> last;   // the last result's stocks
    };
    std::vector<ChooseSub> m_aChooseSubs;

    // Bars of a series between two times (both included), oldest first.
    std::vector<CKLine> Bars(std::uint32_t idx, E_KLineTypeBase type, std::int64_t from, std::int64_t to, bool* pFirst);
    std::vector<CKLine> MinuteBarsOfDay(std::uint32_t idx, E_KLineTypeBase type, marketsim::Date day);
    std::vector<CKLine> DayBars(std::uint32_t idx, marketsim::Date from, marketsim::Date to);
    void KLineTail(std::uint32_t idx, std::uint32_t types, const marketsim::Quote& q, PushBatch& batch);
    // A pushed merchandise's new deals (attended with deals) and bars (subscribed).
    void DealsAndBars(std::uint32_t idx, std::uint32_t mask, const marketsim::Quote& q, PushBatch& batch);
    const marketsim::DaySchedule& Schedule(std::uint32_t idx, marketsim::Date day);

    marketsim::Engine& m_Engine;
    const marketsim::Universe& m_Universe;
    FinanceHistory m_FinanceHistory;  // what the finance files read of the days before today
    std::uint64_t m_uSequence = 0;
    size_t m_nAttended = 0;
    std::vector<std::uint32_t> m_aAttendMask;   // by universe index, 0 = not attended
    std::vector<std::uint32_t> m_aTickCount;    // deals already handed out (attended with deals)
    std::vector<marketsim::Date> m_aTickDay;
    std::unordered_map<std::uint32_t, std::uint32_t> m_mapKLineSubs;  // index -> E_KLineTypeBase bits
    std::map<std::pair<int, marketsim::Date>, marketsim::DaySchedule> m_mapSchedules;  // (profile, day)
    NewsSource m_News{m_Engine};
};

// A tick count meaning "all of the day's ticks" in the engine's tick pages.
constexpr size_t kAllTicks = std::numeric_limits<size_t>::max() / 2;

// Spreads the bits of a seed (the splitmix64 finaliser): the market's derived figures draw
// from it so that one seed always gives the same answers.
inline std::uint64_t Mix64(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The brokers of the Hong Kong market: number of broker k (0 <= k < kBrokerCount).
constexpr int kBrokerCount = 48;
int BrokerNumberOf(int k);
// The broker queues behind the order book of a Hong Kong security (at most 40 entries a side):
// each price level with orders gets its brokers, a level after the best one is preceded by
// a spread marker.
void BrokerQueues(const marketsim::Quote& q, const marketsim::MerchInfo& m, CRealtimeLevel2& out);
// Whether the merchandise of a market report type has broker queues (Hong Kong securities).
inline bool HasBrokerQueues(int iReportType) { return iReportType == 4 || iReportType == 7; }

// The market state of an index's change in percent (E_DapanState).
int DapanStateOf(double fChangePercent);

// The name of broker k (0 <= k < kBrokerCount).
CString BrokerNameOf(int k);
// The broker index of a broker number, -1 for a number outside the pool.
int BrokerIndexOf(int iBrokerNo);
// The spread table of a merchandise's price grid (one band per price step).
void SpreadTableOf(const marketsim::MerchInfo& m, CSpreadTable& out);

// The A/H pairs of the universe: every Hong Kong share whose "ashare" names a known A share.
void AHPairsOf(const marketsim::Universe& u, CAHPairArray& out);

// The summary text of a company (empty for merchandise that are not a company's shares).
CString MerchSummaryOf(const marketsim::MerchInfo& m);

// The rise in percent of the last five minutes from today's minute bars (oldest first, the
// running minute last): against the close five bars back, or the day's first open before that.
// False without bars.
bool FiveMinuteRise(const std::vector<marketsim::Bar>& bars, double& rise);

// The known market ids of a market list text ("2002,2003", "1000-1008"), each once, in order.
std::vector<std::int32_t> MarketsOfList(const marketsim::Universe& u, const CString& StrList);

// The field the market ranks by for a report sort field.
int RankFieldOf(int eMerchReportField);

// Deal statistics being summed over one day or several (see T_TickEx).
struct TickExSums {
    double vol[4][2] = {}, amt[4][2] = {};  // [class][0 bought, 1 sold]
    double allVolume = 0, allAmount = 0;
    size_t deals = 0;  // trades, which the ticks sum up
    void Add(const std::vector<marketsim::Tick>& ticks);
    void Fill(const marketsim::MerchInfo& info, T_TickEx& out) const;
};

// Main-force deals and short-term signals among deals [from, to) of a merchandise's day
// (ticks oldest first; prevClose the day's reference price).
void MainMonitorNodes(const std::vector<marketsim::Tick>& ticks, size_t from, std::vector<T_MainMonitorNode>& out);
void ShortMonitorEvents(const std::vector<marketsim::Tick>& ticks, size_t from, double prevClose,
                        std::vector<T_ShortMonitorEvent>& out);

// The plug-in index values of a merchandise from its quote (see T_MerchIndexItem).
void MerchIndexValues(const marketsim::Quote& q, const marketsim::MerchInfo& m, float* aValues);

// The screening indicator of a bit of CMmiReqMerchBss over day closes, highs and lows, oldest
// first (NaN where it has too few days).
std::vector<double> BssIndicator(int bit, const std::vector<double>& c, const std::vector<double>& h,
                                 const std::vector<double>& l);

}  // namespace centerhub::detail
