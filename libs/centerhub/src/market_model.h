// The UI side of the market: the merchandise directory built from the simulated market's
// universe, the conversions from the market's records to the quote model's, and the
// configured blocks. Everything here runs on the UI thread except the pure conversions.
#pragma once

#include "quotemodel/KLine.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"
#include "centerhub/IoViewListner.h"

#include <marketsim/engine.h>
#include <marketsim/types.h>
#include <marketsim/universe.h>

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace centerhub::detail {

// Market records of one push or reply, as the worker hands them over.
struct QuoteRecord {
    marketsim::Quote quote;
    float volumeRate = 0;  // today's volume per minute against the last five days'
};

class MarketModel {
public:
    MarketModel() = default;
    MarketModel(const MarketModel&) = delete;
    MarketModel& operator=(const MarketModel&) = delete;

    // Builds the directory (breeds by exchange, markets with their calendars and sessions,
    // merchandise in universe order). The universe must outlive the model.
    void Build(const marketsim::Universe& universe);
    bool IsBuilt() const { return m_pUniverse != nullptr; }

    CMerchManager& Manager() { return m_Manager; }
    const marketsim::Universe& Universe() const { return *m_pUniverse; }
    size_t Count() const { return m_aMerchs.size(); }
    CMerch* MerchAt(std::uint32_t index) const { return index < m_aMerchs.size() ? m_aMerchs[index] : nullptr; }
    int IndexOf(const CMerch* pMerch) const;
    int IndexOf(int iMarketId, const CString& StrCode) const;

    // Stores a realtime record in the merchandise; fills the flags of the fields that changed
    // (all fields for a first record). Keeps the five recent deal prices and the last deal's
    // open-interest change, which the market's snapshot does not carry.
    void ApplyQuote(const QuoteRecord& rec, T_QuotePushFlag& flags);

    // Fills the configured blocks, the system blocks and the trade calendar from the universe.
    void PublishBlocks();

private:
    const marketsim::Universe* m_pUniverse = nullptr;
    CMerchManager m_Manager;
    std::vector<CMerch*> m_aMerchs;  // by universe index
    std::unordered_map<const CMerch*, std::uint32_t> m_mapIndex;
};

// ---- conversions (any thread) ----------------------------------------------------------------
void QuoteToPrice(const marketsim::Quote& q, const marketsim::MerchInfo& m, bool bFutures, CRealtimePrice& out);
CKLine BarToKLine(const marketsim::Bar& b, bool bDaySeries, double multiplier, bool bFutures);
CTick TickToCTick(const marketsim::Tick& t);
void DiffPrices(const CRealtimePrice* pOld, const CRealtimePrice& now, T_QuotePushFlag& flags);
void SessionsOf(const marketsim::SessionProfile& p, CArray<T_OpenCloseTime, const T_OpenCloseTime&>& out);
// The finance file of merchandise `index` at the engine's clock (read by
// CFinanceDataNew::ProcessData): share counts and per-share figures of a stock; for Hong Kong
// securities also the market figures of its recent days and, for warrants and bull/bear
// contracts, their terms (see the EFW* words).
// `history` (may be null) keeps what the bars before the trading day give, per merchandise:
// they do not change during the day, and walking them again was most of a file's cost.
class FinanceHistory;
std::string FinanceFileOf(const marketsim::Engine& engine, std::uint32_t index, FinanceHistory* history = nullptr);

// The last year of a merchandise's day bars before a trading day, as the finance file reads
// them: the extremes of the year and of the trading day's calendar year, and the newest bars.
struct PastYearFigures {
    marketsim::Date day = 0;      // the trading day they lead up to
    size_t count = 0;             // bars in the year
    double high = 0, low = 0;     // of the year (valid when count > 0)
    double yearHigh = 0, yearLow = 0;  // of the day's calendar year; 0 when none
    std::vector<marketsim::Bar> tail;  // the newest bars, oldest first
};

class FinanceHistory {
public:
    static constexpr size_t kTailBars = 64;
    static constexpr size_t kMaxEntries = 4096;  // beyond it the oldest day's figures go first
    // The figures before `day` of merchandise `index`, computed once a day.
    PastYearFigures Get(const marketsim::Engine& engine, std::uint32_t index, marketsim::Date day);

private:
    std::mutex m_Mutex;
    std::unordered_map<std::uint32_t, PastYearFigures> m_Entries;
};
// The layout of a merchandise's finance sheet: 2 a bank, 1 another stock (A and Hong Kong
// shares), 0 anything else.
int FinanceTypeOf(const marketsim::Universe& u, const marketsim::MerchInfo& m);
// The earnings and book value per share the finance file gives a stock (false for others).
bool StockFinanceOf(const marketsim::MerchInfo& m, double& eps, double& nav);

}  // namespace centerhub::detail
