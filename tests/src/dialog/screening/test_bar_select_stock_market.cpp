// The selection data worker over the embedded market: every kind of data a condition can need
// is asked, answered and tested, without a time-out.
#include "dialog/screening/BarSelectStock.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/PluginDataStore.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Screens at most 130 shares from two markets with a four-condition task and checks that the
// worker ends with the right selection. The worker reports through the listener, whose flags end a
// polling loop that keeps pumping messages for up to 60 seconds. The test then copies the same
// kinds of data from each share itself, runs the same condition test and compares the two sets.
class BmListener : public ISelectStockNotify {
public:
    void OnSelectFinished() override { finished = true; }
    void OnSelectStarted() override {}
    void OnSelectStopped(const CString&) override { stopped = true; }
    void OnSelectProgress(int iDone, int iTotal, int) override
    {
        done = iDone;
        total = iTotal;
    }
    std::atomic<bool> finished{false}, stopped{false};
    std::atomic<int> done{0}, total{0};
};

class BmWorker : public CBarSelectStock {
public:
    explicit BmWorker(CAbsCenterManager* p) : center(p) { SetStepInterval(5); }
    // Stopping here, not in the base destructor, means the GetCenterManager override still answers
    // while the worker shuts down.
    ~BmWorker() override { Stop(false); }
    CAbsCenterManager* GetCenterManager() const override { return center; }
    // Not owned: the test releases it only after the worker's block has ended.
    CAbsCenterManager* center;
};

// With idToCmp at -1 the field is compared with value; otherwise the field named by idToCmp is the
// right-hand side and value plays no part.
T_BSSCell BmCell(int id, int cmp, float value, int andOr, int idToCmp = -1)
{
    T_BSSCell c;
    c.CustomID = id;
    c.CustomCmp = cmp;
    c.CustomfValue = value;
    c.CustomAndOr = andOr;
    c.CustomIDToCmp = idToCmp;
    return c;
}

}  // namespace

TEST(BarSelectStockMarket, AScreenOverEveryKindOfDataEndsWithTheMarketsAnswers)
{
    T_CenterConfig c;
    c.m_uSeed = 7;
    c.m_bManualClock = true;
    // A Monday afternoon, inside the trading session of both exchanges.
    c.m_iStartTime = GmtTimeFromMarketTime(2024, 6, 3, 14, 0).GetTime();
    const char* home = std::getenv("VEXA_TEST_HOME");
    const std::filesystem::path dir =
        std::filesystem::path(home ? home : "/tmp/bss-test-" + std::to_string(getpid())) / "bar-select-stock";
    std::filesystem::create_directories(dir);
    c.m_StrPrivateRoot = CString(((dir / "users").string()).c_str());
    c.m_StrAccountFile = CString(((dir / "accounts.ini").string()).c_str());
    CAbsCenterManager* center = CreateCenterManager(c);
    ASSERT_NE(center, nullptr);
    // The Shanghai and Shenzhen A shares.
    CArray<CMerch*, CMerch*> aShares;
    for (int iMarket : {1, 1001})
        if (CMarket* pMarket = center->GetMerchManager()->FindMarket(iMarket))
            aShares.Append(pMarket->m_MerchsPtr);

    // MA5 上穿 MA10, OR 市盈率 > 0, AND 幅度% > 0, OR 月低 > 最新: indicators with their
    // previous values, day bars, finance files, month bars and realtime prices.
    T_BssTask task;
    // The conditions fold left to right as ((A or B) and C) or D, and the join of this first one
    // is not used. A share that fails C can therefore still be selected by D alone.
    task.aCells.Add(BmCell(2, EBOCrossUp, 0, 0, 3));
    task.aCells.Add(BmCell(201, EBOGreater, 0, 1));
    task.aCells.Add(BmCell(107, EBOGreater, 0, 0));
    task.aCells.Add(BmCell(29, EBOGreater, 0, 1, 100));
    const int n = std::min(130, int(aShares.GetSize()));
    ASSERT_GT(n, 100);  // two batches
    for (int i = 0; i < n; ++i)
        task.aMerchs.Add(aShares[i]);

    // Declared outside the worker's block so that it outlives the worker that notifies it.
    BmListener listener;
    {
        BmWorker worker(center);
        worker.SetNotify(&listener);
        worker.SetTask(task);
        worker.Start();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!listener.finished && !listener.stopped && std::chrono::steady_clock::now() < deadline) {
            center->WaitWorkerIdle(1000);
            platform::test::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(listener.finished);
        EXPECT_FALSE(listener.stopped);
        EXPECT_EQ(listener.done.load(), n);
        EXPECT_EQ(listener.total.load(), n);

        // What the merchandise now hold (the market's clock stands still) gives the same
        // selection as the copies the worker tested.
        CArray<CMerch*, CMerch*> result;
        worker.GetResult(result);
        // Sets make the comparison independent of the order in which the worker found the shares.
        std::set<CMerch*> got(result.GetData(), result.GetData() + result.GetSize()), expected;
        int withIndicators = 0, withFinance = 0, withMonth = 0;
        for (int i = 0; i < n; ++i) {
            CMerch* m = task.aMerchs[i];
            // A fresh copy for each share, so no value carries over from the one before.
            T_BssMerchData d;
            BssCopyRealtime(*m, d);
            BssCopyFinance(*m, d);
            BssCopyBars(*m, EKTBDay, d);
            BssCopyBars(*m, EKTBMonth, d);
            BssCopyIndicators(*m, center->GetPluginDataStore(), d);
            // Bits 0 and 1 are MA5 and MA10; the crossing needs both, so a share counts only when
            // it has the two.
            withIndicators += d.Indicators.count(0) && d.Indicators.count(1);
            withFinance += d.bFinance;
            withMonth += !d.MonthBars.empty();
            if (BssTestTask(task.aCells, &d))
                expected.insert(m);
        }
        // Missing data makes conditions false on both sides, so the sets could agree without
        // testing much. With 130 shares, each kind must be present for at least 66.
        EXPECT_GT(withIndicators, n / 2);
        EXPECT_GT(withFinance, n / 2);
        EXPECT_GT(withMonth, n / 2);
        EXPECT_EQ(got, expected);
        // An empty or complete selection could match by accident; the screen must really divide
        // the shares.
        EXPECT_FALSE(got.empty());
        EXPECT_LT(int(got.size()), n);
        worker.Stop(false);
    }
    platform::test::Pump();
    center->Release();
}
