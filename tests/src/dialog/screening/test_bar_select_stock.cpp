// The selection data worker against a center manager of the test's own: the test thread
// plays the UI thread (it answers the requests the worker sent), the worker steps on its own
// thread with a short pause and a clock the test moves.
#include "dialog/screening/BarSelectStock.h"

#include "app/stub_center.h"
#include "centerhub/PluginDataStore.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// A request the worker sent, as the fake center recorded it.
struct BwSent {
    int id = -1;
    int flag = 0;
    std::unique_ptr<CMmiCommBase> req;           // quote requests
    std::unique_ptr<CMmiQuotePluginBase> plugin;  // the indicator request
};

class BwCenter : public apptest::StubCenter, public CRequestService {
public:
    CRequestService* GetRequestService() override { return this; }
    bool RequestData(const CMmiCommBase& Req, CReqNodeArray& aNodes, int iFlag, int) override
    {
        std::lock_guard<std::mutex> g(mu);
        auto s = std::make_shared<BwSent>();
        s->id = nextId++;
        s->flag = iFlag;
        s->req = Req.CloneUnique();
        log.push_back(s);
        queue.push_back(s);
        T_ReqNode n;
        n.m_iCommunicationId = s->id;
        n.m_eCommType = Req.GetCommType();
        aNodes.Add(n);
        cv.notify_all();
        return true;
    }
    int RequestPluginData(const CMmiQuotePluginBase* pReq, int) override
    {
        std::lock_guard<std::mutex> g(mu);
        auto s = std::make_shared<BwSent>();
        s->id = nextId++;
        s->plugin = pReq->CloneUnique();
        log.push_back(s);
        queue.push_back(s);
        cv.notify_all();
        return s->id;
    }
    CGmtTime GetServerTime() const override { return GmtTimeFromDate(20261217); }
    void AddDataListner(CViewDataListner* p) override
    {
        std::lock_guard<std::mutex> g(mu);
        listeners.insert(p);
    }
    void DelDataListner(CViewDataListner* p) override
    {
        std::lock_guard<std::mutex> g(mu);
        listeners.erase(p);
    }
    const CPluginDataStore* GetPluginDataStore() const override { return &store; }

    // Waits for the worker's next unanswered request; null once giveUp says so (or after a
    // minute: a guard against a hang, not a timing check).
    std::shared_ptr<BwSent> Next(const std::function<bool()>& giveUp = nullptr)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::unique_lock<std::mutex> g(mu);
        while (queue.empty()) {
            if ((giveUp && giveUp()) || std::chrono::steady_clock::now() > deadline)
                return nullptr;
            cv.wait_for(g, std::chrono::milliseconds(5));
        }
        auto s = queue.front();
        queue.pop_front();
        return s;
    }
    std::vector<std::shared_ptr<BwSent>> Log()
    {
        std::lock_guard<std::mutex> g(mu);
        return log;
    }
    bool Listens(CViewDataListner* p)
    {
        std::lock_guard<std::mutex> g(mu);
        return listeners.count(p) != 0;
    }

    CPluginDataStore store;  // UI thread only

private:
    std::mutex mu;
    std::condition_variable cv;
    int nextId = 100;
    std::vector<std::shared_ptr<BwSent>> log;
    std::deque<std::shared_ptr<BwSent>> queue;
    std::set<CViewDataListner*> listeners;
};

class BwListener : public ISelectStockNotify {
public:
    void OnSelectFinished() override { Push([this] { finished = true; }); }
    void OnSelectStarted() override { Push([this] { ++started; }); }
    void OnSelectStopped(const CString& StrMsg) override
    {
        const bool onCaller = std::this_thread::get_id() == caller;
        Push([&] {
            stopped.push_back(StrMsg);
            stoppedOnCaller.push_back(onCaller);
        });
    }
    void OnSelectProgress(int iDone, int iTotal, int iSelected) override
    {
        Push([&] { progress.push_back({iDone, iTotal, iSelected}); });
    }
    bool WaitFor(const std::function<bool()>& pred)
    {
        std::unique_lock<std::mutex> g(mu);
        return cv.wait_for(g, std::chrono::seconds(60), pred);
    }
    template <class F>
    auto Read(F f)
    {
        std::lock_guard<std::mutex> g(mu);
        return f();
    }

    struct Progress {
        int done, total, selected;
    };
    std::thread::id caller = std::this_thread::get_id();
    std::mutex mu;
    std::condition_variable cv;
    bool finished = false;
    int started = 0;
    std::vector<CString> stopped;
    std::vector<bool> stoppedOnCaller;
    std::vector<Progress> progress;

private:
    template <class F>
    void Push(F f)
    {
        std::lock_guard<std::mutex> g(mu);
        f();
        cv.notify_all();
    }
};

class BwWorker : public CBarSelectStock {
public:
    explicit BwWorker(CAbsCenterManager* p) : center(p) { SetStepInterval(1); }
    ~BwWorker() override { Stop(false); }
    CAbsCenterManager* GetCenterManager() const override { return center; }
    int64_t GetNowSeconds() const override
    {
        ++clockReads;
        return now.load();
    }
    // Waits until the worker has looked at its clock n more times (it does once a step while
    // it waits for answers); false when the listener heard of progress or an end first, or
    // after a minute (a guard against a hang).
    bool StepsWaiting(int n, BwListener& listener) const
    {
        const int target = clockReads.load() + n;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (clockReads.load() < target) {
            const bool heard = listener.Read(
                [&] { return listener.finished || !listener.stopped.empty() || !listener.progress.empty(); });
            if (heard || std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    CAbsCenterManager* center;
    std::atomic<int64_t> now{1000};
    mutable std::atomic<int> clockReads{0};
};

// A market of N stocks; merchandise k has the last price 10 + k % 7.
class BwFixture : public ::testing::Test {
protected:
    void Build(int n)
    {
        CBreed* pBreed = manager.AddBreed(0, L"上海");
        CMarketInfo mi;
        mi.m_iMarketId = 1;
        mi.m_iBreedId = 0;
        CMarket* pMarket = manager.AddMarket(*pBreed, mi);
        for (int k = 0; k < n; ++k) {
            CMerchInfo info;
            info.m_iMarketId = 1;
            info.m_StrMerchCode.Format(L"%06d", k);
            merchs.push_back(manager.AddMerch(*pMarket, info));
            task.aMerchs.Add(merchs.back());
        }
    }
    static int IndexOf(const CString& StrCode) { return _wtoi(StrCode); }
    static float PriceOf(int k) { return float(10 + k % 7); }

    // Answers one request as the UI thread would: the merchandise first, then the worker.
    void Answer(const BwSent& s, int iAnswerId)
    {
        touched.clear();
        if (auto* p = MmiCast<CMmiReqRealtimePrice>(s.req.get())) {
            CArray<CMerchKey, const CMerchKey&> keys;
            p->GetAllMerchKeys(keys);
            CArray<CMerch*, CMerch*> group;
            for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
                CMerch* m = merchs[size_t(IndexOf(keys[i].m_StrMerchCode))];
                CRealtimePrice* r = m->GetOrCreateRealtimePrice();
                r->m_fPriceNew = PriceOf(IndexOf(keys[i].m_StrMerchCode));
                r->m_fPricePrevClose = 10;
                group.Add(m);
                touched.push_back(m);
            }
            worker->OnRealtimePriceGroup(group.GetSize() ? group[0] : nullptr, iAnswerId, group);
        } else if (auto* k = MmiCast<CMmiReqMerchKLine>(s.req.get())) {
            CMmiRespMerchKLine resp;
            resp.m_iMarketId = k->m_iMarketId;
            resp.m_StrMerchCode = k->m_StrMerchCode;
            resp.m_eKLineTypeBase = k->m_eKLineTypeBase;
            for (int i = 0; i < k->m_iCount; ++i) {
                CKLine bar;
                bar.m_TimeCurrent = GmtTimeFromDate(20261210 + i);
                bar.m_fPriceClose = 10;
                resp.m_aKLines.Add(bar);
            }
            merchs[size_t(IndexOf(k->m_StrMerchCode))]->GetOrCreateMerchKLineNode(k->m_eKLineTypeBase)->MergeKLines(resp.m_aKLines);
            worker->OnDataRespMerchKLine(iAnswerId, &resp);
        } else if (auto* f = MmiCast<CMmiReqPublicFile>(s.req.get())) {
            CMmiRespPublicFile resp;
            resp.m_iMarketId = f->m_iMarketId;
            resp.m_StrMerchCode = f->m_StrMerchCode;
            resp.m_ePublicFileType = f->m_ePublicFileType;
            worker->OnDataRespPublicFile(iAnswerId, &resp);
        } else if (auto* b = dynamic_cast<const CMmiReqMerchBss*>(s.plugin.get())) {
            // Even merchandise cross: MA5 from below MA10 to above it; odd ones stay below.
            CMmiRespMerchBss resp;
            resp.m_iValueCount = b->m_iValueCount;
            for (INT_PTR i = 0; i < b->m_aMerchs.GetSize(); ++i) {
                T_MerchBss item;
                item.m_iMarketId = b->m_aMerchs[i].m_iMarketId;
                item.m_StrMerchCode = b->m_aMerchs[i].m_StrMerchCode;
                const bool cross = IndexOf(item.m_StrMerchCode) % 2 == 0;
                T_MerchBssValue ma5, ma10;
                ma5.m_iBit = 0;
                ma5.m_fPrev = 9;
                ma5.m_fCur = cross ? 11.f : 9.5f;
                ma10.m_iBit = 1;
                ma10.m_fPrev = 10;
                ma10.m_fCur = 10;
                item.m_aValues = {ma5, ma10};
                resp.m_aItems.push_back(item);
            }
            center.store.ApplyMerchBss(resp);
            for (const T_MerchBss& item : resp.m_aItems)
                worker->OnVdataMerchBssDataUpdate(iAnswerId, merchs[size_t(IndexOf(item.m_StrMerchCode))]);
            worker->OnDataRespPlugin(iAnswerId, &resp);
        }
    }

    bool Ended()
    {
        return listener.Read([this] { return listener.finished || !listener.stopped.empty(); });
    }
    // Answers every request until the run ends. After each answer the merchandise change
    // (as pushes change them): the batch must be tested on what the answers brought.
    void AnswerUntilFinished()
    {
        while (auto s = center.Next([this] { return Ended(); })) {
            Answer(*s, s->id);
            for (CMerch* m : touched)
                m->m_pRealtimePrice->m_fPriceNew = 0.5f;
        }
        EXPECT_TRUE(Ended());
    }

    void StartWith(std::initializer_list<T_BSSCell> cells)
    {
        for (const T_BSSCell& c : cells)
            task.aCells.Add(c);
        worker->SetNotify(&listener);
        worker->Stop(false);
        worker->SetTask(task);
        worker->Start();
    }

    CMerchManager manager;
    std::vector<CMerch*> merchs;
    std::vector<CMerch*> touched;  // whose price the last answer set
    T_BssTask task;
    BwCenter center;
    BwListener listener;
    std::unique_ptr<BwWorker> worker = std::make_unique<BwWorker>(&center);
};

T_BSSCell BwCell(int id, int cmp, float value, int idToCmp = -1)
{
    T_BSSCell c;
    c.CustomID = id;
    c.CustomCmp = cmp;
    c.CustomfValue = value;
    c.CustomIDToCmp = idToCmp;
    return c;
}

// Per batch: the realtime request's merchandise count; and the kinds of requests sent.
struct BwBatch {
    int realtimeKeys = 0;
    int dayBars = 0;
    int monthBars = 0;
    int files = 0;
    int indicatorKeys = -1;  // -1: no indicator request
    int valueCount = 0;
    uint32_t mask = 0;
};

std::vector<BwBatch> BwBatches(const std::vector<std::shared_ptr<BwSent>>& log)
{
    // A batch sends its bar and file requests, then its realtime request, then its
    // indicator request.
    std::vector<BwBatch> out;
    BwBatch pending;
    for (const auto& s : log) {
        if (auto* p = MmiCast<CMmiReqRealtimePrice>(s->req.get())) {
            CArray<CMerchKey, const CMerchKey&> keys;
            p->GetAllMerchKeys(keys);
            pending.realtimeKeys = int(keys.GetSize());
            out.push_back(pending);
            pending = BwBatch();
        } else if (auto* k = MmiCast<CMmiReqMerchKLine>(s->req.get())) {
            (k->m_eKLineTypeBase == EKTBDay ? pending.dayBars : pending.monthBars)++;
        } else if (MmiCast<CMmiReqPublicFile>(s->req.get())) {
            pending.files++;
        } else if (auto* b = dynamic_cast<const CMmiReqMerchBss*>(s->plugin.get())) {
            if (out.empty())
                continue;
            out.back().indicatorKeys = int(b->m_aMerchs.GetSize());
            out.back().valueCount = b->m_iValueCount;
            out.back().mask = b->m_uIndicatorMask;
        }
    }
    return out;
}

}  // namespace

TEST_F(BwFixture, RunsInBatchesAndFetchesOnlyWhatTheConditionsNeed)
{
    struct Case {
        const char* what;
        int count;
        std::vector<T_BSSCell> cells;
        std::vector<int> batchSizes;
        bool indicators, dayBars;
    } cases[] = {
        {"250: three batches", 250, {BwCell(100, EBOGreater, 12.5f)}, {100, 100, 50}, false, false},
        {"101: two batches", 101, {BwCell(100, EBOGreater, 12.5f)}, {100, 1}, false, false},
        {"MA5 上穿 MA10", 150, {BwCell(2, EBOCrossUp, 0, 3)}, {100, 50}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        merchs.clear();
        task = T_BssTask();
        listener.Read([this] {
            listener.finished = false;
            listener.progress.clear();
            listener.stopped.clear();
            return 0;
        });
        worker = std::make_unique<BwWorker>(&center);
        center.store = CPluginDataStore();
        manager.Clear();
        Build(c.count);
        const size_t before = center.Log().size();
        for (const T_BSSCell& cell : c.cells)
            task.aCells.Add(cell);
        worker->SetNotify(&listener);
        worker->Stop(false);
        worker->SetTask(task);
        worker->Start();
        EXPECT_TRUE(center.Listens(worker.get()));
        EXPECT_EQ(worker->m_iDataListnerType, CBarSelectStock::kListenerKind);
        AnswerUntilFinished();
        ASSERT_TRUE(listener.Read([this] { return listener.finished; }));

        auto all = center.Log();
        std::vector<std::shared_ptr<BwSent>> log(all.begin() + long(before), all.end());
        const std::vector<BwBatch> batches = BwBatches(log);
        ASSERT_EQ(batches.size(), c.batchSizes.size());
        for (size_t i = 0; i < batches.size(); ++i) {
            const int n = c.batchSizes[i];
            EXPECT_EQ(batches[i].realtimeKeys, n) << "batch " << i;
            EXPECT_EQ(batches[i].files, 0) << "batch " << i;
            EXPECT_EQ(batches[i].monthBars, 0) << "batch " << i;
            EXPECT_EQ(batches[i].dayBars, c.dayBars ? n : 0) << "batch " << i;
            EXPECT_EQ(batches[i].indicatorKeys, c.indicators ? n : -1) << "batch " << i;
            if (c.indicators) {
                EXPECT_EQ(batches[i].valueCount, 2) << "batch " << i;
                EXPECT_EQ(batches[i].mask, 0x3u) << "batch " << i;
            }
        }
        for (const auto& s : log) {
            if (s->req) {
                EXPECT_EQ(s->flag, 2);
            }
            // Day bars: the last one and the two before it (the previous day of 幅度%),
            // up to the market's time, fetched once.
            if (auto* k = MmiCast<CMmiReqMerchKLine>(s->req.get())) {
                EXPECT_EQ(k->m_eKLineTypeBase, EKTBDay);
                EXPECT_EQ(k->m_eReqTimeType, ERTYFrontCount);
                EXPECT_EQ(k->m_iFrontCount, 3);
                EXPECT_TRUE(k->m_TimeSpecify == GmtTimeFromDate(20261217));
                EXPECT_EQ(k->m_byteKeepUpdate, 0);
            }
        }

        // Selected: prices 13 to 16 above 12.5 (k % 7 >= 3), or the even ones that cross.
        std::vector<CMerch*> expected;
        for (int k = 0; k < c.count; ++k)
            if (c.indicators ? k % 2 == 0 : k % 7 >= 3)
                expected.push_back(merchs[size_t(k)]);
        CArray<CMerch*, CMerch*> result;
        worker->GetResult(result);
        std::set<CMerch*> got(result.GetData(), result.GetData() + result.GetSize());
        EXPECT_EQ(got, std::set<CMerch*>(expected.begin(), expected.end()));
        EXPECT_EQ(int(result.GetSize()), int(expected.size()));

        listener.Read([&] {
            EXPECT_EQ(int(listener.progress.size()), c.count);
            for (size_t i = 0; i < listener.progress.size(); ++i) {
                EXPECT_EQ(listener.progress[i].done, int(i) + 1);
                EXPECT_EQ(listener.progress[i].total, c.count);
            }
            if (!listener.progress.empty()) {
                EXPECT_EQ(listener.progress.back().done, c.count);
                EXPECT_EQ(listener.progress.back().selected, int(expected.size()));
            }
            EXPECT_TRUE(listener.stopped.empty());
            return 0;
        });
        EXPECT_EQ(worker->GetState(), CBarSelectStock::ESFinished);
        worker->Stop(false);
        EXPECT_FALSE(center.Listens(worker.get()));
    }
}

TEST_F(BwFixture, AnAnswerToAnotherRequestLeavesTheBatchWaiting)
{
    Build(3);
    StartWith({BwCell(100, EBOGreater, 0)});
    auto s = center.Next();
    ASSERT_TRUE(s && MmiCast<CMmiReqRealtimePrice>(s->req.get()));
    Answer(*s, s->id + 1000);
    Answer(*s, -1);  // a push
    // The worker looks at its clock once a step while it waits: let it step a few times.
    ASSERT_TRUE(worker->StepsWaiting(5, listener));
    EXPECT_EQ(worker->GetState(), CBarSelectStock::ESWaiting);
    EXPECT_TRUE(listener.Read([this] { return listener.progress.empty(); }));

    Answer(*s, s->id);
    ASSERT_TRUE(listener.WaitFor([this] { return listener.finished; }));
    CArray<CMerch*, CMerch*> result;
    worker->GetResult(result);
    EXPECT_EQ(result.GetSize(), 3);
}

TEST_F(BwFixture, StopEndsTheThreadAndResets)
{
    Build(250);
    StartWith({BwCell(100, EBOGreater, 0)});
    EXPECT_EQ(listener.Read([this] { return listener.started; }), 1);
    auto s = center.Next();
    ASSERT_TRUE(s);
    Answer(*s, s->id);
    ASSERT_TRUE(listener.WaitFor([this] { return listener.progress.size() == 100; }));
    CArray<CMerch*, CMerch*> result;
    worker->GetResult(result);
    EXPECT_EQ(result.GetSize(), 100);

    worker->Stop(true);
    EXPECT_FALSE(worker->IsRunning());
    EXPECT_EQ(worker->GetState(), CBarSelectStock::ESReset);
    worker->GetResult(result);
    EXPECT_EQ(result.GetSize(), 0);
    EXPECT_FALSE(center.Listens(worker.get()));
    listener.Read([this] {
        EXPECT_EQ(listener.stopped.size(), 1u);
        if (!listener.stopped.empty()) {
            EXPECT_EQ(listener.stopped[0], CString(L"选股完成!"));
            EXPECT_TRUE(listener.stoppedOnCaller[0]);
        }
        EXPECT_FALSE(listener.finished);
        return 0;
    });
    // Answers to what was still asked arrive after the reset: they change nothing.
    while (auto next = center.Next([] { return true; }))
        Answer(*next, next->id);
    EXPECT_EQ(worker->GetState(), CBarSelectStock::ESReset);

    // The worker can run again.
    worker->SetTask(task);
    worker->Start();
    EXPECT_EQ(listener.Read([this] { return listener.started; }), 2);
    worker->Stop(false);
}

TEST_F(BwFixture, SixtySecondsWithoutAnswersEndTheRunAndSayWhy)
{
    Build(5);
    StartWith({BwCell(2, EBOGreater, 0)});  // a realtime and an indicator request
    auto price = center.Next();
    auto bss = center.Next();
    ASSERT_TRUE(price && bss);
    Answer(*price, price->id);  // the indicator answer never comes

    worker->now = 1000 + 59;
    ASSERT_TRUE(worker->StepsWaiting(5, listener));
    EXPECT_EQ(worker->GetState(), CBarSelectStock::ESWaiting);

    worker->now = 1000 + 60;
    ASSERT_TRUE(listener.WaitFor([this] { return !listener.stopped.empty(); }));
    listener.Read([this] {
        EXPECT_EQ(listener.stopped[0], CString(L"接收数据超时!"));
        EXPECT_FALSE(listener.stoppedOnCaller[0]);
        EXPECT_FALSE(listener.finished);
        EXPECT_TRUE(listener.progress.empty());
        return 0;
    });
    EXPECT_EQ(worker->GetState(), CBarSelectStock::ESTimedOut);
    // A late answer does not revive the run; Stop resets it.
    Answer(*bss, bss->id);
    EXPECT_EQ(worker->GetState(), CBarSelectStock::ESTimedOut);
    EXPECT_TRUE(worker->IsRunning());
    worker->Stop(false);
    EXPECT_EQ(worker->GetState(), CBarSelectStock::ESReset);
    EXPECT_EQ(listener.Read([this] { return listener.stopped.size(); }), 1u);
}

TEST_F(BwFixture, AnIndicatorReplyWithoutMerchandiseStillAnswersTheBatch)
{
    // Only the month high: the service knows none of the asked bits and answers with no items.
    Build(2);
    StartWith({BwCell(28, EBOGreater, 5)});
    std::vector<std::shared_ptr<BwSent>> sent;
    for (int i = 0; i < 4; ++i)  // two month-bar requests, the realtime and the indicator request
        sent.push_back(center.Next());
    for (const auto& s : sent) {
        ASSERT_TRUE(s);
        if (s->plugin) {
            CMmiRespMerchBss empty;
            empty.m_iErrorCode = 1;
            worker->OnDataRespPlugin(s->id, &empty);
        } else {
            Answer(*s, s->id);
        }
    }
    ASSERT_TRUE(listener.WaitFor([this] { return listener.finished || !listener.stopped.empty(); }));
    EXPECT_TRUE(listener.Read([this] { return listener.finished; }));
}

TEST_F(BwFixture, CountsGoPastSixtyFiveThousand)
{
    const int n = 65536 + 100;
    Build(n);
    StartWith({BwCell(100, EBOGreater, 0)});
    AnswerUntilFinished();
    ASSERT_TRUE(listener.Read([this] { return listener.finished; }));
    listener.Read([&] {
        EXPECT_EQ(int(listener.progress.size()), n);
        if (listener.progress.empty())
            return 0;
        EXPECT_EQ(listener.progress.back().done, n);
        EXPECT_EQ(listener.progress.back().total, n);
        EXPECT_EQ(listener.progress.back().selected, n);
        return 0;
    });
    CArray<CMerch*, CMerch*> result;
    worker->GetResult(result);
    EXPECT_EQ(int(result.GetSize()), n);
}

TEST_F(BwFixture, AnInvalidTaskOrNoCenterStartsNothing)
{
    Build(3);
    worker->SetNotify(&listener);
    worker->SetTask(task);  // no conditions
    worker->Start();
    EXPECT_TRUE(worker->IsRunning());
    EXPECT_EQ(listener.Read([this] { return listener.started; }), 0);
    EXPECT_FALSE(center.Listens(worker.get()));
    worker->Stop(false);

    BwWorker lonely(nullptr);
    lonely.SetNotify(&listener);
    task.aCells.Add(BwCell(100, EBOGreater, 0));
    lonely.SetTask(task);
    lonely.Start();
    const int reads = lonely.clockReads.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(lonely.GetState(), CBarSelectStock::ESReset);
    EXPECT_EQ(lonely.clockReads.load(), reads);  // nothing was sent, nothing is awaited
    lonely.Stop(true);
    EXPECT_EQ(listener.Read([this] { return listener.stopped.size(); }), 1u);
    EXPECT_TRUE(center.Log().empty());
}
