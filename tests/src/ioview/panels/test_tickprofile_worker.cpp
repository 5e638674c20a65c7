// The tick profile on the market-profile worker: a thousand changes of merchandise and interval
// (new generations, whole days handed over, new deals added to a waiting step) while steps
// run; nothing hangs, and the result taken is the last change's. Also built under
// ThreadSanitizer (test_tickprofile_tsan).
#include "ioview/chart/MarketProfileGrid.h"
#include "ioview/chart/MarketProfileWorker.h"
#include "ioview/panels/MarketProfileTicks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace {

using CTpWorker = mprofile::CProfileWorker<T_TickProfileJob, T_TickProfileResult>;

CTickArray TpwDay(int n, uint32_t seed)
{
    CTickArray a;
    a.SetSize(n);
    int64_t t = GmtTimeFromMarketTime(2026, 12, 17, 9, 30).GetTime();
    int cents = 1000;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        t += (seed >> 16) % 2;
        cents += int((seed >> 8) % 5) - 2;
        a[i].m_TimeCurrent = CMsTime(CGmtTime(t), int(i % 1000));
        a[i].m_fPrice = float(cents) / 100.f;
        a[i].m_fVolume = float(100 * (1 + (seed >> 4) % 20));
    }
    return a;
}

T_TickProfileJob TpwJob(const CTickArray& a, int iFrom, int iCount, float fInterval, bool bReset)
{
    T_TickProfileJob job;
    job.m_bReset = bReset;
    job.m_aTicks.SetSize(iCount);
    std::copy(a.GetData() + iFrom, a.GetData() + iFrom + iCount, job.m_aTicks.GetData());
    job.m_Input.m_fInterval = fInterval;
    job.m_Input.m_iLotSize = 100;
    job.m_Input.m_iDecimals = 2;
    job.m_Input.m_bHasOpenTime = true;
    job.m_Input.m_TimeFirstOpen = GmtTimeFromMarketTime(2026, 12, 17, 9, 30);
    if (bReset)
        mprofile::InitPeriodLetters(job.m_aLetters, false);
    return job;
}

std::string TpwRows(const CMarketProfileMap& map)
{
    std::string s;
    for (const auto& [key, cell] : map)
        s += std::string(CStringA(key.GetText()).GetString()) + ":" + std::to_string(int(cell.m_fVolume)) + ":" +
             CStringA(cell.m_StrLetters).GetString() + ":" + std::to_string(cell.m_iMark) + " ";
    return s;
}

class CTpwCancel : public CTickProfile::IObserver {
public:
    explicit CTpwCancel(const mprofile::CCalcStop& stop) : m_Stop(stop) {}
    bool IsCancelled() const override { return m_Stop.IsCancelled(); }

private:
    const mprofile::CCalcStop& m_Stop;
};

TEST(TickProfileWorker, ChangesWhileStepsRunLeaveTheLastOnesResult)
{
    const CTickArray a = TpwDay(6100, 3), b = TpwDay(6100, 4);
    CTickProfileWork work;  // the worker's own: only its thread touches it
    CTpWorker worker("TpTest", [&work](T_TickProfileJob& job, T_TickProfileResult& out, const mprofile::CCalcStop& stop) {
        CTpwCancel obs(stop);
        return work.Step(job, out, &obs);
    });
    worker.Start();
    for (int i = 0; i < 1000; ++i) {
        const CTickArray& day = i % 2 ? b : a;
        worker.NewGeneration();
        worker.Submit(TpwJob(day, 0, 6000, i % 3 ? 0.05f : 0.10f, true));
        if (i % 7 == 0) {
            // New deals while the whole day waits or runs.
            worker.Amend([&](T_TickProfileJob& job, bool bHad) {
                if (!bHad)
                    job = TpwJob(day, 0, 0, i % 3 ? 0.05f : 0.10f, false);
                for (int k = 6000; k < 6100; ++k)
                    job.m_aTicks.Add(day[k]);
            });
        }
        if (i % 100 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The last change: day b with 0.10 (999 is odd and divisible by 3), then 100 more deals.
    worker.Amend([&](T_TickProfileJob& job, bool bHad) {
        if (!bHad)
            job = TpwJob(b, 0, 0, 0.10f, false);  // new deals only, with the settings
        for (int k = 6000; k < 6100; ++k)
            job.m_aTicks.Add(b[k]);
    });
    T_TickProfileResult res, last;
    bool bAny = false;
    for (int i = 0; i < 20000 && (worker.IsBusy() || !bAny); ++i) {
        if (worker.TakeResult(res)) {
            last = std::move(res);
            res = T_TickProfileResult();
            bAny = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (worker.TakeResult(res)) {
        last = std::move(res);
        bAny = true;
    }
    ASSERT_TRUE(bAny);
    T_TickProfileJob whole = TpwJob(b, 0, 6100, 0.10f, true);
    CTickProfileWork direct;
    T_TickProfileResult want;
    ASSERT_TRUE(direct.Step(whole, want, nullptr));
    EXPECT_EQ(TpwRows(last.m_mapCells), TpwRows(want.m_mapCells));
    worker.NewGeneration();
    worker.Submit(TpwJob(a, 0, 6000, 0.05f, true));
    worker.Stop();  // mid-step: returns at once
}

}  // namespace
