// The market-profile calculation thread: results of the current generation are taken,
// older ones dropped, pending inputs replaced or amended, and stopping mid-step returns.
#include "ioview/chart/MarketProfileWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using mprofile::CCalcStop;
using mprofile::CProfileWorker;

struct T_WorkIn {
    int m_iValue = 0;
    std::vector<int> m_aAdded;
};
struct T_WorkOut {
    int m_iValue = 0;
    uint64_t m_uGeneration = 0;
    size_t m_nAdded = 0;
};

// Waits for a condition the worker brings about; the bound only keeps a fault from hanging.
template <class Pred>
bool HgWaitFor(Pred pred)
{
    for (int i = 0; i < 20000; ++i) {
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
}

// A compute that holds each step until the test lets it go.
struct HgGate {
    std::atomic<bool> m_bOpen{false};
    std::atomic<int> m_iEntered{0};
};

TEST(HourGlassWorker, TakesTheResultOfTheCurrentGenerationAndDropsAnOlderOne)
{
    HgGate gate;
    CProfileWorker<T_WorkIn, T_WorkOut> worker("HgTest", [&](T_WorkIn& in, T_WorkOut& out, const CCalcStop& stop) {
        ++gate.m_iEntered;
        while (!gate.m_bOpen.load() && !stop.IsCancelled())
            std::this_thread::yield();
        out.m_iValue = in.m_iValue;
        out.m_uGeneration = stop.Generation();
        return true;
    });
    worker.Start();
    uint64_t uOld = worker.NewGeneration();
    worker.Submit(T_WorkIn{7, {}});
    ASSERT_TRUE(HgWaitFor([&] { return gate.m_iEntered.load() == 1; }));

    // Another merchandise while the step runs: its result must never be shown.
    uint64_t uNew = worker.NewGeneration();
    EXPECT_GT(uNew, uOld);
    gate.m_bOpen = true;
    ASSERT_TRUE(HgWaitFor([&] { return !worker.IsBusy(); }));
    T_WorkOut out;
    EXPECT_FALSE(worker.TakeResult(out));

    worker.Submit(T_WorkIn{9, {}});
    ASSERT_TRUE(HgWaitFor([&] { return worker.TakeResult(out); }));
    EXPECT_EQ(9, out.m_iValue);
    EXPECT_EQ(uNew, out.m_uGeneration);
    EXPECT_FALSE(worker.TakeResult(out)) << "a result is taken once";
}

TEST(HourGlassWorker, PendingInputIsReplacedOrAmendedBeforeTheWorkerTakesIt)
{
    HgGate gate;
    std::vector<int> aSeen;
    CProfileWorker<T_WorkIn, T_WorkOut> worker("HgTest", [&](T_WorkIn& in, T_WorkOut& out, const CCalcStop& stop) {
        ++gate.m_iEntered;
        while (!gate.m_bOpen.load() && !stop.IsCancelled())
            std::this_thread::yield();
        aSeen.push_back(in.m_iValue);
        out.m_iValue = in.m_iValue;
        out.m_nAdded = in.m_aAdded.size();
        return true;
    });
    worker.Start();
    worker.NewGeneration();
    worker.Submit(T_WorkIn{1, {}});
    ASSERT_TRUE(HgWaitFor([&] { return gate.m_iEntered.load() == 1; }));
    // While step 1 runs: 2 is replaced by 3, then new ticks are added to 3.
    worker.Submit(T_WorkIn{2, {}});
    worker.Submit(T_WorkIn{3, {}});
    worker.Amend([](T_WorkIn& in, bool bHad) {
        EXPECT_TRUE(bHad);
        in.m_aAdded.push_back(10);
    });
    worker.Amend([](T_WorkIn& in, bool) { in.m_aAdded.push_back(11); });
    gate.m_bOpen = true;
    T_WorkOut out;
    ASSERT_TRUE(HgWaitFor([&] { return !worker.IsBusy() && worker.TakeResult(out); }));
    worker.Stop();
    EXPECT_EQ((std::vector<int>{1, 3}), aSeen);
    EXPECT_EQ(3, out.m_iValue);
    EXPECT_EQ(2u, out.m_nAdded);
}

TEST(HourGlassWorker, AFailedStepLeavesNoResult)
{
    CProfileWorker<T_WorkIn, T_WorkOut> worker("HgTest", [](T_WorkIn&, T_WorkOut&, const CCalcStop&) { return false; });
    worker.Start();
    worker.NewGeneration();
    worker.Submit(T_WorkIn{1, {}});
    ASSERT_TRUE(HgWaitFor([&] { return !worker.IsBusy(); }));
    T_WorkOut out;
    EXPECT_FALSE(worker.TakeResult(out));
}

TEST(HourGlassWorker, StoppingDuringALongStepReturns)
{
    std::atomic<bool> bEntered{false};
    std::atomic<bool> bSawCancel{false};
    {
        CProfileWorker<T_WorkIn, T_WorkOut> worker("HgTest", [&](T_WorkIn&, T_WorkOut&, const CCalcStop& stop) {
            bEntered = true;
            while (!stop.IsCancelled())  // a step that would never end on its own
                std::this_thread::yield();
            bSawCancel = true;
            return true;
        });
        worker.Start();
        worker.NewGeneration();
        worker.Submit(T_WorkIn{});
        ASSERT_TRUE(HgWaitFor([&] { return bEntered.load(); }));
    }  // the destructor stops the thread
    EXPECT_TRUE(bSawCancel.load());
}

// A thousand merchandise and interval changes while steps run: no hang, no race, and the
// result shown at the end is that of the last change.
TEST(HourGlassWorker, AThousandChangesDuringCalculationsEndOnTheLastOne)
{
    std::atomic<int> iSteps{0};
    CProfileWorker<T_WorkIn, T_WorkOut> worker("HgTest", [&](T_WorkIn& in, T_WorkOut& out, const CCalcStop& stop) {
        ++iSteps;
        long lSum = 0;
        for (int i = 0; i < 20000 && !stop.IsCancelled(); ++i)
            lSum += i % 7;
        out.m_iValue = in.m_iValue;
        out.m_uGeneration = stop.Generation();
        return lSum >= 0;
    });
    worker.Start();
    T_WorkOut out;
    for (int i = 1; i <= 1000; ++i) {
        if (i % 2)
            worker.NewGeneration();  // a merchandise change
        worker.Submit(T_WorkIn{i, {}});  // an interval change re-submits
        if (i % 50 == 0)
            worker.TakeResult(out);
    }
    uint64_t uLast = worker.Generation();
    ASSERT_TRUE(HgWaitFor([&] { return !worker.IsBusy(); }));
    ASSERT_TRUE(worker.TakeResult(out));
    EXPECT_EQ(1000, out.m_iValue);
    EXPECT_EQ(uLast, out.m_uGeneration);
    EXPECT_GE(iSteps.load(), 1);
}

}  // namespace

// The hourglass calculation itself on the worker, its inputs changed a thousand times while
// it runs: the result taken at the end is that of the last input.
#include "ioview/chart/HourGlassCalc.h"

namespace {

hourclass::T_HourGlassInput HgWorkerInput(float fInterval)
{
    hourclass::T_HourGlassInput In;
    const int64_t iMonday = CGmtTime(2026, 12, 14, 0, 0, 0).GetTime();
    for (int d = 0; d < 5; ++d) {
        const int64_t iDay = iMonday + d * 86400;
        CKLine Day;
        Day.m_TimeCurrent = CGmtTime(iDay);
        Day.m_fPriceOpen = 10.0f;
        Day.m_fPriceHigh = 10.8f;
        Day.m_fPriceLow = 9.6f;
        Day.m_fPriceClose = 10.2f;
        In.m_aDayKLines.Add(Day);
        for (int k = 0; k < 16; ++k) {
            CKLine K;
            K.m_TimeCurrent = CGmtTime(iDay + (90 + k * 15) * 60);
            K.m_fPriceLow = 9.6f + 0.05f * float(k % 8);
            K.m_fPriceHigh = K.m_fPriceLow + 0.4f;
            In.m_aPeriodKLines.Add(K);
        }
    }
    In.m_aAllDayKLines.Copy(In.m_aDayKLines);
    In.m_fInterval = fInterval;
    In.m_fBase = 9.6f;
    hourclass::BuildPriceLevels(9.6f, 10.8f, fInterval, 2, In.m_aPriceLevels);
    return In;
}

TEST(HourGlassWorker, ProfilesComputedWhileInputsChangeEndOnTheLastInput)
{
    std::vector<CString> aLetters;
    mprofile::InitPeriodLetters(aLetters, true);
    CProfileWorker<hourclass::T_HourGlassInput, hourclass::T_HourGlassResult> worker(
        "HourGlass", [aLetters](hourclass::T_HourGlassInput& In, hourclass::T_HourGlassResult& Out,
                                const CCalcStop& stop) { return hourclass::CalcProfiles(In, aLetters, Out, &stop); });
    worker.Start();
    const float aIntervals[] = {0.01f, 0.02f, 0.05f, 0.1f};
    hourclass::T_HourGlassResult Out;
    for (int i = 0; i < 1000; ++i) {
        if (i % 2)
            worker.NewGeneration();
        worker.Submit(HgWorkerInput(aIntervals[i % 4]));
        if (i % 25 == 0)
            worker.TakeResult(Out);
    }
    ASSERT_TRUE(HgWaitFor([&] { return !worker.IsBusy(); }));
    ASSERT_TRUE(worker.TakeResult(Out));
    // The last input had an interval of 0.1 (999 % 4 == 3): the bars reach 9.60 to 10.35, so
    // the 9 levels 9.60 to 10.40 stay (a 0.01 input would keep 76).
    ASSERT_EQ(5u, Out.m_mapDays.size());
    ASSERT_EQ(9u, Out.m_aPriceLevels.size());
    EXPECT_FLOAT_EQ(9.6f, Out.m_aPriceLevels.front());
    EXPECT_FLOAT_EQ(10.4f, Out.m_aPriceLevels.back());
}

}  // namespace
