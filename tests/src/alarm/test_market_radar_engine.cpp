// The radar engine: its request batches paced on a clock of the test's own, the evaluator's
// hits and withdrawals, the start refused with nothing to watch, the restart that keeps the
// running state, and a stop while both workers wait. Also built under ThreadSanitizer.
#include "alarm/MarketRadarCalc.h"
#include "commonlib/EtcConfig.h"
#include "commonlib/PathFactory.h"
#include "radar_fake_host.h"
#include "winthread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace radartest;
namespace fs = std::filesystem;

namespace {

// Waits (in real time) for something the workers do; false when it never happens.
template <class Fn>
bool RadarWaitFor(Fn&& fnDone)
{
    for (int i = 0; i < 4000; ++i) {
        if (fnDone())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return fnDone();
}

class CRecordingListener : public CMarketRadarListener {
public:
    void OnRadarResults(const std::map<CMerch*, T_MarketRadarResult>& mapResults, int iRepeated) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const auto& [pMerch, r] : mapResults)
            m_aCalls.push_back({pMerch, r.m_iCondition, iRepeated});
    }
    void OnRadarResultRemoved(CMerch* pMerch, int iReason) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_aRemoved.push_back({pMerch, iReason});
    }
    void OnRadarResultsCleared() override {}
    struct T_Call {
        CMerch* m_pMerch;
        int m_iCondition;
        int m_iRepeated;
    };
    std::vector<T_Call> Calls()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_aCalls;
    }
    std::vector<std::pair<CMerch*, int>> Removed()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_aRemoved;
    }

private:
    std::mutex m_lock;
    std::vector<T_Call> m_aCalls;
    std::vector<std::pair<CMerch*, int>> m_aRemoved;
};

class MarketRadarEngine : public testing::Test {
protected:
    void SetUp() override
    {
        m_Home = fs::temp_directory_path() / ("radar-engine-" + std::to_string(::GetCurrentProcessId()) + "-" +
                                              std::to_string(++s_iRun));
        fs::remove_all(m_Home);
        fs::create_directories(m_Home / "config");
        CPathFactory::SetRootsForTest(CString(m_Home.c_str()), CPathFactory::GetResourcePath());
        CEtcXmlConfig::Instance()->Reload();
        m_Calc.SetHost(&m_Host);
        m_Calc.SetClock([this] { return m_dwClock.load(); });
    }
    void TearDown() override
    {
        m_Calc.Stop();
        fs::remove_all(m_Home);
    }
    void Advance(DWORD dwTo)
    {
        m_dwClock.store(dwTo);
        m_Calc.WakeWorkers();
    }
    // Watches n merchandise of the market-class block with the given conditions.
    void Watch(int n, uint32_t uiConditions = kMarketRadarDefaultConditions)
    {
        m_aMerchs = KnownMerchs(m_Host, n);
        m_Host.m_aMarketBlock = m_aMerchs;
        T_MarketRadarParam Param;
        Param.m_uiConditions = uiConditions;
        m_Calc.SetParam(Param);
    }

    static inline int s_iRun = 0;
    fs::path m_Home;
    CFakeRadarHost m_Host;
    std::atomic<DWORD> m_dwClock{100000};
    CMarketRadarCalc m_Calc;
    std::vector<CMerch*> m_aMerchs;
};

struct T_PaceStep {
    DWORD m_dwAt;          // the clock, from the start
    size_t m_iBatchSize;   // the batch then sent (0: none)
    DWORD m_dwNextAfter;   // when the next one is due, from the start
};

// 40 merchandise: a full cycle 5 s after the start, batches of 18, 18 and 4 every 3 s, an
// empty request list, then the next full cycle 60 s later (nobody was asked within a minute).
const T_PaceStep kPaceSteps[] = {
    {5000, 18, 8000}, {8000, 18, 11000}, {11000, 4, 14000}, {14000, 0, 74000}, {74000, 18, 77000},
};

class MarketRadarPacing : public MarketRadarEngine, public testing::WithParamInterface<bool> {};

TEST_P(MarketRadarPacing, BatchesFollowTheClock)
{
    const bool bOffline = GetParam();
    m_Host.m_bOffline = bOffline;
    Watch(40);
    const DWORD t0 = m_dwClock.load();
    ASSERT_TRUE(m_Calc.Start());
    ASSERT_TRUE(RadarWaitFor([&] { return m_Calc.GetNextRequestDue() == t0 + 5000; }));
    Advance(t0 + 4999);
    m_Calc.WakeWorkers();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(m_Calc.GetNextRequestDue(), t0 + 5000);  // not yet
    size_t iBatches = 0;
    for (const T_PaceStep& Step : kPaceSteps) {
        Advance(t0 + Step.m_dwAt);
        ASSERT_TRUE(RadarWaitFor([&] { return m_Calc.GetNextRequestDue() == t0 + Step.m_dwNextAfter; }))
            << "at " << Step.m_dwAt;
        const auto aBatches = m_Host.PriceBatches();
        if (bOffline) {
            EXPECT_TRUE(aBatches.empty());  // offline: nothing goes out, every batch counts as sent
            continue;
        }
        if (Step.m_iBatchSize) {
            ASSERT_EQ(aBatches.size(), ++iBatches) << "at " << Step.m_dwAt;
            EXPECT_EQ(aBatches.back().size(), Step.m_iBatchSize) << "at " << Step.m_dwAt;
        } else {
            EXPECT_EQ(aBatches.size(), iBatches) << "at " << Step.m_dwAt;
        }
    }
    if (!bOffline) {
        // Every merchandise once in the first cycle, in the range's order.
        const auto aBatches = m_Host.PriceBatches();
        std::vector<CString> aFirstCycle;
        for (size_t i = 0; i < 3; ++i)
            aFirstCycle.insert(aFirstCycle.end(), aBatches[i].begin(), aBatches[i].end());
        ASSERT_EQ(aFirstCycle.size(), 40u);
        for (size_t i = 0; i < 40; ++i)
            EXPECT_EQ(aFirstCycle[i], m_aMerchs[i]->GetCode());
        EXPECT_EQ(m_Host.m_iTimeSalesRequests.load(), 18 + 18 + 4 + 18);
    }
}

INSTANTIATE_TEST_SUITE_P(OnlineAndOffline, MarketRadarPacing, testing::Bool());

TEST_F(MarketRadarEngine, StopReturnsWhileBothWorkersWait)
{
    Watch(5);
    ASSERT_TRUE(m_Calc.Start());
    ASSERT_TRUE(RadarWaitFor([&] { return m_Calc.GetNextRequestDue() != 0 && m_Calc.IsEvaluatorWaiting(); }));
    m_Calc.Stop();  // the clock never moves: only the stop can end the waits
    EXPECT_FALSE(m_Calc.IsRunning());
    EXPECT_EQ(m_Calc.GetNextRequestDue(), 0u);
    EXPECT_FALSE(m_Host.m_bAttachedNow.load());  // no more data for a stopped radar
    m_Calc.Stop();  // twice is harmless
}

TEST_F(MarketRadarEngine, RefusesToStartWithNothingToWatch)
{
    const struct { const char* what; int merchs; uint32_t conditions; bool center; bool started; } kCases[] = {
        {"no merchandise", 0, kMarketRadarDefaultConditions, true, false},
        {"no condition", 3, 0, true, false},
        {"no login", 3, kMarketRadarDefaultConditions, false, false},
        {"something to watch", 3, kMarketRadarDefaultConditions, true, true},
    };
    for (const auto& c : kCases) {
        m_Host.m_bCenter = c.center;
        Watch(c.merchs, c.conditions);
        EXPECT_EQ(m_Calc.Start() != FALSE, c.started) << c.what;
        EXPECT_EQ(m_Calc.IsRunning() != FALSE, c.started) << c.what;
        m_Calc.Stop();
        m_Host.m_bCenter = true;
    }
}

TEST_F(MarketRadarEngine, ARestartKeepsTheRunningStateAndTheSoundAloneDoesNotRestart)
{
    Watch(3);
    ASSERT_TRUE(m_Calc.Start());
    const int iAttached = m_Host.m_iAttached.load();
    T_MarketRadarParam Param;
    m_Calc.GetParam(Param);
    Param.m_iVoiceType = 2;
    Param.m_StrVoiceFilePath = L"/tmp/a.wav";
    m_Calc.SetParam(Param);
    EXPECT_EQ(m_Host.m_iAttached.load(), iAttached);  // not restarted
    Param.m_fRiseOverValue = 0.07f;
    m_Calc.SetParam(Param);
    EXPECT_EQ(m_Host.m_iAttached.load(), iAttached + 1);  // restarted
    EXPECT_TRUE(m_Calc.IsRunning());
    CString s;
    ASSERT_TRUE(CEtcXmlConfig::Instance()->ReadEtcConfig(L"MarketRadar", L"Start", nullptr, s));
    EXPECT_EQ(s, L"1");
    ASSERT_TRUE(CEtcXmlConfig::Instance()->ReadEtcConfig(L"MarketRadar", L"VoiceType", nullptr, s));
    EXPECT_EQ(s, L"2");
}

TEST_F(MarketRadarEngine, TheFavouritesRangeFollowsItsBlock)
{
    m_aMerchs = KnownMerchs(m_Host, 4);
    m_Host.m_aFavourites = {m_aMerchs[0], m_aMerchs[1]};
    T_MarketRadarParam Param;
    Param.m_iMerchRange = 1;
    m_Calc.SetParam(Param);
    ASSERT_TRUE(m_Calc.Start());
    EXPECT_TRUE(m_Host.m_bBlocks.load());
    {
        std::lock_guard<std::mutex> lock(m_Host.m_lock);
        m_Host.m_aFavourites = {m_aMerchs[2], m_aMerchs[1], m_aMerchs[3]};
    }
    m_Calc.OnBlockConfigChange(5, 1);  // another block: ignored
    CArray<CMerch*, CMerch*> aRange;
    m_Calc.GetRangeList(aRange);
    EXPECT_EQ(aRange.GetSize(), 2);
    m_Calc.OnBlockConfigChange(CFakeRadarHost::kFavouritesBlockId, 1);
    m_Calc.GetRangeList(aRange);
    ASSERT_EQ(aRange.GetSize(), 3);
    EXPECT_EQ(aRange[0], m_aMerchs[2]);
    EXPECT_EQ(aRange[2], m_aMerchs[3]);
}

// A price and the day's ticks of one merchandise, as the center manager delivers them.
void DeliverRadarData(CMarketRadarCalc& Calc, CMerch* pMerch, float fNew, const CGmtTime& Day)
{
    CRealtimePrice Price;
    Price.m_iMarketId = pMerch->GetMarketId();
    Price.m_StrMerchCode = pMerch->GetCode();
    Price.m_fPricePrevClose = 10;
    Price.m_fPriceOpen = 10;
    Price.m_fPriceNew = fNew;
    Price.m_fPriceHigh = 12;
    Price.m_fPriceLow = 9;
    Price.m_fVolumeTotal = 1000000;
    Price.m_fTradeRate = 1;
    Calc.OnRealtimePrice(Price, -1, 0, true);
    CMerchTimeSales* pStore = pMerch->GetOrCreateTimeSales();
    pStore->m_Ticks.RemoveAll();
    for (int i = 0; i < 3; ++i)
        pStore->m_Ticks.Add(Tick(Day.GetTime() - 3600 * 2 + 60 * i, fNew, 100, 100 * fNew));
    CMmiRespMerchTimeSales Resp;
    Resp.m_iMarketId = pMerch->GetMarketId();
    Resp.m_StrMerchCode = pMerch->GetCode();
    Calc.OnDataRespMerchTimeSales(-1, &Resp);
}

TEST_F(MarketRadarEngine, HitsReachListenersOnceAsNewThenAsRepeatedAndAreWithdrawn)
{
    Watch(2);
    CRecordingListener Listener;
    m_Calc.AddListener(&Listener);
    ASSERT_TRUE(m_Calc.Start());
    CMerch* pMerch = m_aMerchs[0];
    const CGmtTime Now = m_Host.m_ServerTime;

    DeliverRadarData(m_Calc, pMerch, 11, Now);  // a 10 % rise
    ASSERT_TRUE(RadarWaitFor([&] { return !Listener.Calls().empty(); }));
    auto aCalls = Listener.Calls();
    EXPECT_EQ(aCalls[0].m_pMerch, pMerch);
    EXPECT_EQ(aCalls[0].m_iCondition, int(EMRCRiseOver));
    EXPECT_EQ(aCalls[0].m_iRepeated, 0);
    ASSERT_TRUE(RadarWaitFor([&] { return m_Host.m_iAlarms.load() == 1; }));

    // The same again (the price and the ticks may each complete a record: one or two repeats).
    DeliverRadarData(m_Calc, pMerch, 11, Now);
    ASSERT_TRUE(RadarWaitFor([&] { return Listener.Calls().size() >= 2; }));
    for (size_t i = 1; i < Listener.Calls().size(); ++i)
        EXPECT_EQ(Listener.Calls()[i].m_iRepeated, 1) << i;

    DeliverRadarData(m_Calc, pMerch, 10.1f, Now);  // nothing met any more
    ASSERT_TRUE(RadarWaitFor([&] { return !Listener.Removed().empty(); }));
    EXPECT_EQ(Listener.Removed()[0], std::make_pair(pMerch, 1));
    EXPECT_EQ(m_Host.m_iAlarms.load(), 1);  // the repeat raised no alarm
    m_Calc.Stop();
    m_Calc.RemoveListener(&Listener);
}

TEST_F(MarketRadarEngine, DataOutsideTheRangeIsIgnored)
{
    Watch(1);
    CMerch* pOutside = KnownMerchs(m_Host, 2)[1];
    m_Host.m_aMarketBlock = {m_aMerchs[0]};
    ASSERT_TRUE(m_Calc.Start());
    DeliverRadarData(m_Calc, pOutside, 11, m_Host.m_ServerTime);
    EXPECT_EQ(m_Calc.GetQueueSize(), 0u);
}

}  // namespace
