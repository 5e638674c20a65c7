// The phase-sort worker over a small simulated market: the computed table, a stop in the
// middle, the refused and empty starts.
#include "stores/PhaseSortCalc.h"

#include "platform_test.h"
#include "quotemodel/MerchManager.h"
#include "stores/KLineDataSource.h"

#include <marketsim/calendar.h>
#include <marketsim/engine.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

// First of four consecutive messages: +0 started, +1 a merchandise begun, +2 ended, +3 a question
// to the window for missing base values.
constexpr int kBase = 1289;

// Dates are yyyymmdd integers: 20240614 / 100 % 100 is 6 and 20240614 % 100 is 14. DateOf below
// does the reverse.
CGmtTime DayOf(marketsim::Date d) { return CGmtTime(d / 10000, d / 100 % 100, d % 100, 0, 0, 0); }
marketsim::Date DateOf(const CGmtTime& t) { return t.GetYear() * 10000 + t.GetMonth() * 100 + t.GetDay(); }

// Prices and volumes are narrowed to float for each bar; Expected() narrows them the same way, so
// the sums on both sides stay comparable.
CKLine ToKLine(const marketsim::Bar& b)
{
    CKLine k;
    k.m_TimeCurrent = DayOf(b.date);
    k.m_fPriceOpen = float(b.open);
    k.m_fPriceHigh = float(b.high);
    k.m_fPriceLow = float(b.low);
    k.m_fPriceClose = float(b.close);
    k.m_fVolume = float(b.volume);
    k.m_fAmount = float(b.amount);
    return k;
}

// Day bars of the simulated market.
class SimSource : public IKLineDataSource {
public:
    // Keeps only a reference, so the engine has to outlive the source.
    explicit SimSource(const marketsim::Engine& e) : engine(e) {}
    bool ReadKLines(int iMarketId, const CString& StrCode, int, int, const CGmtTime& End, int iCount,
                    CKLineArray& aKLines) override
    {
        std::vector<marketsim::Bar> bars = engine.DayBars(Key(iMarketId, StrCode), 20200102, DateOf(End));
        // A negative count asks for that many of the newest bars, anything else for all. With 100
        // bars and -40 the loop starts at index 60; with 3 bars and -40 all 3 are kept.
        const size_t keep = iCount < 0 ? std::min(bars.size(), size_t(-iCount)) : bars.size();
        for (size_t i = bars.size() - keep; i < bars.size(); ++i)
            aKLines.Add(ToKLine(bars[i]));
        return !aKLines.IsEmpty();
    }
    // Succeeds without adding anything.
    bool ReadReferKLines(int, const CString&, int, int, CKLineArray&) override { return true; }

    static marketsim::MerchKey Key(int iMarketId, const CString& StrCode)
    {
        return marketsim::MerchKey(iMarketId, std::string(CStringA(StrCode).GetString()));
    }
    const marketsim::Engine& engine;
};

// Plays the part of the view: a window that is never shown, which records the worker's messages
// and answers its questions through onAsk.
struct Window {
    // The window procedure is static and finds its object here, so only one Window can be in use
    // at a time.
    static Window* current;
    std::vector<std::pair<UINT, LPARAM>> posted;
    std::function<void(T_PhaseSortCalcParam*, T_PhaseSortCalcRequestData*)> onAsk;
    int asked = 0;
    HWND hWnd = nullptr;

    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l)
    {
        if (current && m >= UINT(kBase) && m <= UINT(kBase + 3)) {
            // The question carries the parameters and the request row as pointers. The row is
            // filled in place before the procedure returns, so the answer is there once the
            // message has been handled. Questions are counted but not entered in the posted list.
            if (m == UINT(kBase + 3)) {
                ++current->asked;
                if (current->onAsk)
                    current->onAsk(reinterpret_cast<T_PhaseSortCalcParam*>(w),
                                   reinterpret_cast<T_PhaseSortCalcRequestData*>(l));
            } else {
                current->posted.emplace_back(m, l);
            }
            return 0;
        }
        return ::DefWindowProcW(h, m, w, l);
    }
    Window()
    {
        // Each fixture registers the same class name again. The result is not checked, since the
        // class from the first registration serves the later windows too.
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = L"PhaseSortTestWnd";
        ::RegisterClassW(&wc);
        hWnd = ::CreateWindowExW(0, L"PhaseSortTestWnd", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        current = this;
    }
    ~Window()
    {
        // Cleared first, so that messages sent during destruction go to the default handler and
        // not to an object on its way out.
        current = nullptr;
        ::DestroyWindow(hWnd);
    }
    bool Ended() const
    {
        for (const auto& p : posted)
            if (p.first == UINT(kBase + 2))
                return true;
        return false;
    }
    // Posted messages are handled only while this thread pumps, so it has to keep pumping for the
    // end message to be recorded. After 60 seconds it gives up and returns false.
    bool PumpUntilEnded()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!Ended() && std::chrono::steady_clock::now() < end) {
            platform::test::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return Ended();
    }
};
Window* Window::current = nullptr;

class PhaseSortFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set to after the close on 14 June, so the bars up to 12 June are complete.
        engine.SetTime(marketsim::BeijingTime(20240614, 16, 0));
        CBreed* breed = manager.AddBreed(0, L"上海");
        CMarketInfo info;
        info.m_iMarketId = 1;
        CMarket* market = manager.AddMarket(*breed, info);
        for (const wchar_t* code : {L"600000", L"600004", L"600009", L"600010"}) {
            CMerchInfo mi;
            mi.m_iMarketId = 1;
            mi.m_StrMerchCode = code;
            merchs.push_back(manager.AddMerch(*market, mi));
        }
        param.m_hWnd = window.hWnd;
        param.m_iMsgBase = kBase;
        param.m_pDataSource = &source;
        // Bars are stamped at midnight, so comparing them with 05:00 directly would lose the bar
        // of 3 June.
        param.m_TimeBegin = DayOf(20240603) + CGmtTimeSpan(3600 * 5);  // only the day counts
        param.m_TimeEnd = DayOf(20240612);
        for (CMerch* m : merchs) {
            param.m_aMerchs.Add(m);
            // The request rows run parallel to the merchandises: the same index means the same
            // merchandise.
            T_PhaseSortCalcRequestData rq;
            rq.m_pMerch = m;
            param.m_aRequestData.Add(rq);
        }
    }
    // The worker uses the window, source and parameters held by the fixture, so it must have ended
    // before they are destroyed.
    void TearDown() override { StopPhaseSortCalc(&param); }

    // The figures of one merchandise over the period, straight from the market's bars.
    T_PhaseSortCalcReslt Expected(CMerch* m, float circ, float marketAmount)
    {
        const marketsim::MerchKey key = SimSource::Key(m->GetMarketId(), m->GetCode());
        const std::vector<marketsim::Bar> period = engine.DayBars(key, 20240603, 20240612);
        const std::vector<marketsim::Bar> before = engine.DayBars(key, 20200102, 20240602);
        T_PhaseSortCalcReslt r;
        // The close of the last bar before the period, whatever gap of days lies between.
        r.m_fPreClose = float(before.back().close);
        r.m_fHigh = float(period[0].high);
        r.m_fLow = float(period[0].low);
        for (const marketsim::Bar& b : period) {
            r.m_fHigh = std::max(r.m_fHigh, float(b.high));
            r.m_fLow = std::min(r.m_fLow, float(b.low));
            r.m_fVolume += float(b.volume);
            r.m_fAmount += float(b.amount);
        }
        r.m_fClose = float(period.back().close);
        // Compares the last five volumes of the period with the five ending on its first day: four
        // from before plus that day. Totals of 600 and 500 give 0.2. The period needs at least
        // five bars and the history four, or the unsigned start indexes would wrap.
        float recent = 0, base = 0;
        for (size_t i = period.size() - 5; i < period.size(); ++i)
            recent += float(period[i].volume);
        for (size_t i = before.size() - 4; i < before.size(); ++i)
            base += float(before[i].volume);
        base += float(period[0].volume);
        r.m_fVolumeChange5 = (recent - base) / base;
        // Circulating shares of 1 or less count as unknown and give a rate of 0 instead of a
        // division.
        r.m_fTradeRate = circ > 1 ? r.m_fVolume / circ : 0;
        r.m_fMarketRate = marketAmount != 0 ? r.m_fAmount / marketAmount : 0;
        return r;
    }

    static void ExpectResult(const T_PhaseSortCalcReslt& got, const T_PhaseSortCalcReslt& want, int row)
    {
        const float got9[] = {got.m_fPreClose, got.m_fHigh, got.m_fLow, got.m_fClose, got.m_fVolume,
                              got.m_fAmount, got.m_fVolumeChange5, got.m_fMarketRate, got.m_fTradeRate};
        const float want9[] = {want.m_fPreClose, want.m_fHigh, want.m_fLow, want.m_fClose, want.m_fVolume,
                               want.m_fAmount, want.m_fVolumeChange5, want.m_fMarketRate, want.m_fTradeRate};
        // The tolerance is relative, as prices and amounts differ by many orders of magnitude; the
        // small constant covers an expected value of 0.
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(got9[i], want9[i], std::abs(want9[i]) * 1e-5 + 1e-9) << "row " << row << " column " << i;
    }

    // The fixed seed gives the same bars on each run. The engine is declared before the source
    // that refers to it, and so is destroyed after it.
    marketsim::Engine engine{marketsim::EngineConfig{.seed = 7}};
    SimSource source{engine};
    CMerchManager manager;
    std::vector<CMerch*> merchs;
    Window window;
    T_PhaseSortCalcParam param;
};

}  // namespace

TEST_F(PhaseSortFixture, ThePeriodTableOfASmallMarket)
{
    window.onAsk = [](T_PhaseSortCalcParam*, T_PhaseSortCalcRequestData* rq) {
        rq->m_fCircStock = 1e9f;
        rq->m_fMarketAmount = 5e11f;
    };
    param.m_aRequestData[1].m_fCircStock = 2e9f;  // the view had the base values of this one
    param.m_aRequestData[1].m_fMarketAmount = 4e11f;
    ASSERT_EQ(StartPhaseSortCalc(&param), 1);
    ASSERT_TRUE(window.PumpUntilEnded());
    EXPECT_EQ(param.m_iStatus.load(), T_PhaseSortCalcParam::kStatusDone);
    // Four merchandises but three questions: the second row already had both values, so the window
    // is not asked about it.
    EXPECT_EQ(window.asked, 3);
    ASSERT_EQ(param.m_aResults.GetSize(), 4);
    for (int i = 0; i < 4; ++i) {
        const bool own = i == 1;
        ExpectResult(param.m_aResults[i], Expected(merchs[size_t(i)], own ? 2e9f : 1e9f, own ? 4e11f : 5e11f), i);
    }
    // Started, each merchandise begun in order, ended with status 1.
    std::vector<std::pair<UINT, LPARAM>> want = {{kBase, 0}, {kBase + 1, 0}, {kBase + 1, 1}, {kBase + 1, 2},
                                                 {kBase + 1, 3}, {kBase + 2, 1}};
    EXPECT_EQ(window.posted, want);
    EXPECT_EQ(param.m_hThread.load(), nullptr);  // closed by the worker
}

TEST_F(PhaseSortFixture, AStopInTheMiddleKeepsWhatWasDone)
{
    window.onAsk = [this](T_PhaseSortCalcParam* p, T_PhaseSortCalcRequestData* rq) {
        rq->m_fCircStock = 1e9f;
        rq->m_fMarketAmount = 5e11f;
        // The flag is raised while the third row is waiting for its answer. That row is still
        // finished, and the worker stops before the fourth.
        if (rq->m_pMerch == merchs[2])
            p->m_bStop = 1;  // as the view's stop would, while the third is being worked on
    };
    param.m_iAskWindow = 1;
    ASSERT_EQ(StartPhaseSortCalc(&param), 1);
    ASSERT_TRUE(window.PumpUntilEnded());
    EXPECT_EQ(param.m_iStatus.load(), T_PhaseSortCalcParam::kStatusStopped);
    // The end message carries 2 for a stopped run, where a completed one carries 1.
    EXPECT_EQ(window.posted.back(), (std::pair<UINT, LPARAM>(kBase + 2, 2)));
    for (int i = 0; i < 3; ++i)
        ExpectResult(param.m_aResults[i], Expected(merchs[size_t(i)], 1e9f, 5e11f), i);
    // The fourth row exists but still holds its default values.
    ExpectResult(param.m_aResults[3], T_PhaseSortCalcReslt(), 3);
}

TEST_F(PhaseSortFixture, StopWaitsForTheWorkerWhileItAsksTheWindow)
{
    // The stopper answers the worker's question itself while it waits.
    window.onAsk = [](T_PhaseSortCalcParam*, T_PhaseSortCalcRequestData* rq) { rq->m_fCircStock = 1e9f; };
    ASSERT_EQ(StartPhaseSortCalc(&param), 1);
    StopPhaseSortCalc(&param);  // returns only once the worker has ended
    EXPECT_EQ(param.m_hThread.load(), nullptr);
    // The run may finish before the stop is noticed, so either final status will do; only
    // "running" is ruled out.
    EXPECT_NE(param.m_iStatus.load(), T_PhaseSortCalcParam::kStatusRunning);
    EXPECT_EQ(param.m_bCloseWhenDone.load(), 1);
    // Handles the messages still queued while the window exists.
    window.PumpUntilEnded();
}

TEST_F(PhaseSortFixture, RefusedAndEmptyStarts)
{
    EXPECT_EQ(StartPhaseSortCalc(nullptr), 0);
    param.m_TimeEnd = DayOf(20240601);  // before the begin
    EXPECT_EQ(StartPhaseSortCalc(&param), 0);
    // A refused start leaves the status untouched at its initial value, which is the same as that
    // of a running calculation. Only the return value tells the two apart.
    EXPECT_EQ(param.m_iStatus.load(), T_PhaseSortCalcParam::kStatusRunning);
    // Put right again so that the missing data source is the only reason for the next refusal.
    param.m_TimeEnd = DayOf(20240612);
    param.m_pDataSource = nullptr;
    EXPECT_EQ(StartPhaseSortCalc(&param), 0);

    param.m_pDataSource = &source;
    param.m_aMerchs.RemoveAll();
    EXPECT_EQ(StartPhaseSortCalc(&param), 1);
    EXPECT_EQ(param.m_iStatus.load(), T_PhaseSortCalcParam::kStatusDone);
    EXPECT_EQ(param.m_hThread.load(), nullptr);  // no thread
    // Even without a worker the start and end messages are posted, so they are recorded only after
    // a pump.
    platform::test::Pump();
    std::vector<std::pair<UINT, LPARAM>> want = {{kBase, 0}, {kBase + 2, 1}};
    EXPECT_EQ(window.posted, want);
    StopPhaseSortCalc(nullptr);
}

TEST_F(PhaseSortFixture, APeriodBeforeTheFirstBarReadStartsFromItsOpen)
{
    // Five days of history read: the period starts at the first bar.
    param.m_TimeBegin = DayOf(20200101);
    // The simulated history begins on 2 January 2020, so no bar lies before this period.
    param.m_TimeEnd = DayOf(20200103);
    // With questions turned off the base values stay at 0, which is what leads to the two zero
    // rates below.
    param.m_iAskWindow = 0;
    param.m_aMerchs.SetSize(1);
    ASSERT_EQ(StartPhaseSortCalc(&param), 1);
    ASSERT_TRUE(window.PumpUntilEnded());
    const marketsim::MerchKey key = SimSource::Key(1, L"600000");
    const std::vector<marketsim::Bar> bars = engine.DayBars(key, 20200102, 20200103);
    ASSERT_FALSE(bars.empty());
    // With no earlier close to take, the open of the first bar stands in as the previous close.
    EXPECT_FLOAT_EQ(param.m_aResults[0].m_fPreClose, float(bars[0].open));
    EXPECT_EQ(param.m_aResults[0].m_fTradeRate, 0.f);   // no circulating shares
    EXPECT_EQ(param.m_aResults[0].m_fMarketRate, 0.f);  // no market amount
    EXPECT_EQ(window.asked, 0);
}
