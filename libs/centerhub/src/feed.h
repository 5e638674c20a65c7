// The worker side of the center manager: serves requests from the simulated market and
// gathers the pushes of the attended merchandise after each move of the market clock.
// Only the worker thread uses a Feed (the engine may be read by others meanwhile).
#pragma once

#include "market_model.h"

#include "plugquote/PluginComm.h"
#include "quotemodel/MmiComm.h"

#include <marketsim/engine.h>

#include <cstdint>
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
    void SetAttends(const AttendList& attends);
    size_t AttendCount() const { return m_nAttended; }
    // After the clock moved: the attended merchandise that changed.
    PushBatch PushPass();
    // Forget what was pushed (after the clock was set back).
    void Resync();

    QuoteRecord MakeRecord(const marketsim::Quote& q);

private:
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
    // Ranks the traded members of the markets by their five-minute rise into resp's page.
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

    // Bars of a series between two times (both included), oldest first.
    std::vector<CKLine> Bars(std::uint32_t idx, E_KLineTypeBase type, std::int64_t from, std::int64_t to, bool* pFirst);
    std::vector<CKLine> MinuteBarsOfDay(std::uint32_t idx, E_KLineTypeBase type, marketsim::Date day);
    std::vector<CKLine> DayBars(std::uint32_t idx, marketsim::Date from, marketsim::Date to);
    void KLineTail(std::uint32_t idx, std::uint32_t types, const marketsim::Quote& q, PushBatch& batch);
    const marketsim::DaySchedule& Schedule(std::uint32_t idx, marketsim::Date day);

    marketsim::Engine& m_Engine;
    const marketsim::Universe& m_Universe;
    std::uint64_t m_uSequence = 0;
    size_t m_nAttended = 0;
    std::vector<std::uint32_t> m_aAttendMask;   // by universe index, 0 = not attended
    std::vector<std::uint32_t> m_aTickCount;    // deals already handed out (attended with deals)
    std::vector<marketsim::Date> m_aTickDay;
    std::unordered_map<std::uint32_t, std::uint32_t> m_mapKLineSubs;  // index -> E_KLineTypeBase bits
    std::map<std::pair<int, marketsim::Date>, marketsim::DaySchedule> m_mapSchedules;  // (profile, day)
};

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

// The plug-in index values of a merchandise from its quote (see T_MerchIndexItem).
void MerchIndexValues(const marketsim::Quote& q, const marketsim::MerchInfo& m, float* aValues);

}  // namespace centerhub::detail
