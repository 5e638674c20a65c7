// The index stock-picking core: its conditions, windows and merges as tables, and whole runs of
// its three workers over the embedded market's merchandise with the data routed through a
// fake (replies answered, held or refused), including stop, reset and restart mid-run.
#include "dialog/screening/IndexChsStkMideCore.h"

#include "app/PlexarApp.h"
#include "app/session_support.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "ioview/base/IoViewBase.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The position in the list decides the meaning: buy first, then sell, then clean. Changing the
// order would change what the condition table below tests.
std::vector<T_IndexChsStkCondition> SpConds(bool buy, int nBuy, bool sell, int nSell, bool clean, int nClean)
{
    return {{buy, nBuy}, {sell, nSell}, {clean, nClean}};
}

// Day bars ending the day before `end`: a slow wave, so the trend turns a few times.
CKLineArray SpBars(const CGmtTime& end, int count, float base)
{
    CKLineArray a;
    const int64_t day = 86400;
    // The integer division cuts the time to midnight, and one more day is taken off. An end of 19
    // December gives a last bar on the 18th, and 40 bars then start on 9 November. Bars fall on
    // calendar days, weekends included.
    const int64_t last = (end.GetTime() / day - 1) * day;
    for (int i = 0; i < count; ++i) {
        CKLine k;
        k.m_TimeCurrent = CGmtTime(last - int64_t(count - 1 - i) * day);
        // The close swings between 0.8 and 1.2 times the base, with a full wave about every 57
        // bars. The factors below keep low, open, close and high in rising order on every bar.
        const float c = base * (1.f + 0.2f * std::sin(float(i) / 9.f));
        k.m_fPriceOpen = c * 0.99f;
        k.m_fPriceClose = c;
        k.m_fPriceHigh = c * 1.01f;
        k.m_fPriceLow = c * 0.98f;
        k.m_fPriceAvg = c;
        k.m_fVolume = 1000;
        a.Add(k);
    }
    return a;
}

// The tests tell the ways of ending a run apart by the stopped count: Stop must raise it by one,
// Reset must leave it alone.
class SpSink : public CIndexChsStkSink {
public:
    void SetResults(const std::vector<T_IndexChsStkResult>& a) override
    {
        std::lock_guard g(lock);
        results = a;
        ++sets;
    }
    void OnPickingStopped() override { ++stopped; }
    std::mutex lock;
    std::vector<T_IndexChsStkResult> results;
    int sets = 0, stopped = 0;
};

// The core with its data routed here; replies are answered at once unless held.
class SpCore : public CIndexChsStkMideCore {
public:
    explicit SpCore(CAbsCenterManager* p) : center(p) {}
    // The workers call the overrides below and use the members of this class, so they have to be
    // ended here. By the time the base destructor runs, both are already gone.
    ~SpCore() override { Reset(); }

    CAbsCenterManager* center;
    // Filled by the test before Prepare, which resolves the names to merchandise. A name that is
    // not in the map gives an empty list.
    std::map<CString, std::vector<CMerch*>> blocks;
    // Guards what the workers and the test share: replies, requests, local bars, posts and
    // results. It is not recursive, so a test holding it must not call Count, Requests, WaitDone,
    // Release, Inject or Results.
    std::mutex lock;
    bool hold = false;
    // A reply in ready is handed out at the next TakeReplies; one in held stays back until Release
    // moves it over.
    std::vector<T_IndexChsStkRespData> ready, held;
    std::vector<CMmiReqMerchKLine> requests;
    std::vector<CMerch*> weightAsked;
    std::map<CMerch*, CKLineArray> local;
    std::vector<std::pair<int, CString>> posts;
    // Ids start at 100 and go on counting across runs of the same core, so a later run never gets
    // an id that an earlier one used.
    int nextId = 100, timeouts = 0, registered = 0;

    int Count(int kind)
    {
        std::lock_guard g(lock);
        int n = 0;
        for (auto& p : posts)
            n += p.first == kind;
        return n;
    }
    size_t Requests()
    {
        std::lock_guard g(lock);
        return requests.size();
    }
    // Lets the held replies go in the order they were asked for. Because hold is cleared under the
    // same lock, requests sent after this are answered at once and none is left behind in held.
    void Release()
    {
        std::lock_guard g(lock);
        hold = false;
        for (auto& r : held)
            ready.push_back(r);
        held.clear();
    }
    // Puts a reply straight into ready, past the hold, so it can arrive while the real replies are
    // still kept back.
    void Inject(const T_IndexChsStkRespData& r)
    {
        std::lock_guard g(lock);
        ready.push_back(r);
    }
    // Polls until the done post is recorded or the time is up. PostDone stores the results and the
    // post under one lock, so after true Results gives the complete list. An old done post would
    // satisfy it at once, so posts must be cleared before a core is run again.
    bool WaitDone(int ms = 20000)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            if (Count(EICSPDone) > 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

protected:
    CAbsCenterManager* GetCenterManager() override { return center; }
    void GetBlockMerchs(const CString& StrName, CArray<CMerch*, CMerch*>& a) override
    {
        a.RemoveAll();
        for (CMerch* m : blocks[StrName])
            a.Add(m);
    }
    void AttendMerchs(bool) override {}
    bool SendWeightRequest(CMerch* m) override
    {
        std::lock_guard g(lock);
        weightAsked.push_back(m);
        return true;
    }
    // The reply is built and queued before the id is returned. It echoes market, code and bar type
    // from the request, so the core can match it by id and by merchandise.
    int SendKLineRequest(const CMmiReqMerchKLine& Req) override
    {
        std::lock_guard g(lock);
        requests.push_back(Req);
        T_IndexChsStkRespData r;
        r.m_iRequestId = nextId++;
        r.m_iMarketId = Req.m_iMarketId;
        r.m_StrMerchCode = Req.m_StrMerchCode;
        r.m_iKLineType = Req.m_eKLineTypeBase;
        // A request for a count of bars gets 260, standing for the whole history; one by start
        // time gets 3, of which some overlap the kept bars. Both end on the day before the server
        // time.
        const CKLineArray bars = SpBars(m_TimeServer, Req.m_eReqTimeType == ERTYFrontCount ? 260 : 3, 10.f);
        for (INT_PTR i = 0; i < bars.GetSize(); ++i)
            r.m_aKLines.Add(const_cast<CKLine&>(bars[i]));
        (hold ? held : ready).push_back(r);
        return r.m_iRequestId;
    }
    void RegisterReceiver(bool bOn, int) override
    {
        std::lock_guard g(lock);
        registered += bOn ? 1 : 0;
    }
    // Appends to the list without clearing it and empties ready, so a reply is delivered once.
    void TakeReplies(std::vector<T_IndexChsStkRespData>& a) override
    {
        std::lock_guard g(lock);
        for (auto& r : ready)
            a.push_back(r);
        ready.clear();
    }
    bool IsReplyComplete() override { return true; }
    CMerch* FindMerch(const CString& code, int market) override
    {
        return center->GetMerchManager()->FindMerch(code, market);
    }
    // The list is emptied first, so merchandise without kept bars returns false and leaves no bars
    // of an earlier call in it.
    bool ReadLocal(CMerch* m, int, CKLineArray& a) override
    {
        std::lock_guard g(lock);
        a.RemoveAll();
        auto it = local.find(m);
        if (it != local.end())
            a.Copy(it->second);
        return !a.IsEmpty();
    }
    // Merges by bar time: a bar with a known time overwrites the kept one, a new one goes to the
    // end. Nothing is sorted, so the kept bars stay in time order only if new bars are later than
    // the kept ones.
    bool WriteLocal(CMerch* m, int, const CKLineArray& a) override
    {
        std::lock_guard g(lock);
        CKLineArray& kept = local[m];
        for (INT_PTR i = 0; i < a.GetSize(); ++i) {
            bool replaced = false;
            for (INT_PTR j = 0; j < kept.GetSize() && !replaced; ++j) {
                if (kept[j].m_TimeCurrent == a[i].m_TimeCurrent) {
                    kept[j] = a[i];
                    replaced = true;
                }
            }
            if (!replaced)
                kept.Add(a[i]);
        }
        return true;
    }
    bool ReadLocalWeights(CMerch*) override { return true; }
    // Always true, so the runs do not depend on the time of day the session happens to have.
    bool IsLastBarComplete(CMerch*, const CGmtTime&) override { return true; }
    void ShowTimeoutToast() override { ++timeouts; }
    // Records the progress messages alone. Counting by kind would be wrong if other messages got
    // in with the same numbers.
    void Post(UINT uMsg, int iKind, const CString& StrText) override
    {
        if (uMsg != UM_IndexChsStkProgress)
            return;
        std::lock_guard g(lock);
        posts.push_back({iKind, StrText});
    }
    void PostDone(const std::vector<T_IndexChsStkResult>& a) override
    {
        std::lock_guard g(lock);
        done = a;
        posts.push_back({EICSPDone, L"完成"});
    }
    // Keeps the pauses between steps minimal, so that whole runs fit into the wait limit.
    int GetPause(int) const override { return 1; }

public:
    std::vector<T_IndexChsStkResult> done;
    std::vector<T_IndexChsStkResult> Results()
    {
        std::lock_guard g(lock);
        return done;
    }
};

// Opens a session for each test and picks merchandise from the embedded market: up to three from
// the market that holds 600000, and one future. stocks and future point into the center's data, so
// they must not be used after TearDown.
struct SmartPickCore : ::testing::Test {
    CPlexarApp app;
    std::filesystem::path home;
    CAbsCenterManager* center = nullptr;
    std::vector<CMerch*> stocks;
    CMerch* future = nullptr;
    SpSink sink;

    void SetUp() override
    {
        ASSERT_TRUE(apptest::OpenHomeSession(app, "smartpick-core", L"picker", home, center));
        CMerchManager* merchs = center->GetMerchManager();
        CMerch* first = merchs->FindMerch(L"600000", 1);
        ASSERT_NE(first, nullptr);
        for (INT_PTR i = 0; i < first->m_Market.m_MerchsPtr.GetSize() && stocks.size() < 3; ++i)
            stocks.push_back(first->m_Market.m_MerchsPtr[i]);
        // The future's market id is not fixed here, so ids are tried from 0 up to the first market
        // whose first merchandise is a future. If there is none, future stays null, and the test
        // that uses it has to check that.
        for (int id = 0; id < 10000 && !future; ++id) {
            CMarket* fm = merchs->FindMarket(id);
            if (fm && !fm->m_MerchsPtr.IsEmpty() && CReportScheme::IsFuture(CIoViewBase::GetMerchKind(fm->m_MerchsPtr[0])))
                future = fm->m_MerchsPtr[0];
        }
    }
    void TearDown() override { apptest::EndHomeSession(center, home); }

    // Prepare resolves the blocks and reports the count, then the sink is set, then Start launches
    // the workers. An expectCount of -1 skips the count check. A failed ASSERT leaves only this
    // helper, so the calling test goes on to its own checks.
    void Run(SpCore& core, int mode, const CStringArray& blocks, const std::vector<T_IndexChsStkCondition>& conds,
             int cycle = ENTIDay, int expectCount = -1)
    {
        int n = 0;
        ASSERT_TRUE(core.Prepare(n, mode, blocks, conds, cycle, -1));
        if (expectCount >= 0) {
            EXPECT_EQ(n, expectCount);
        }
        core.SetNotifyWnd(nullptr, &sink);
        ASSERT_TRUE(core.Start());
    }
};

CStringArray SpNames(std::initializer_list<const wchar_t*> names)
{
    CStringArray a;
    for (auto* n : names)
        a.Add(n);
    return a;
}

}  // namespace

TEST(SmartPickConditions, TheKthNodeFromTheEndDecidesAndAnyEnabledConditionPasses)
{
    // States are listed from oldest to newest, and a count of k looks at the element at size minus
    // k. Sell 2 over {6, 0} reads index 0, finds 6 and passes. With buy 3 over two nodes there is
    // no such element, so it fails.
    struct Case {
        const char* name;
        std::vector<T_IndexChsStkCondition> conds;
        std::vector<int> states;
        bool pass;
    } cases[] = {
        {"no condition passes all", {}, {}, true},
        {"empty nodes fail", SpConds(true, 1, false, 1, false, 1), {}, false},
        {"buy-open 3: third from the end is 9", SpConds(true, 3, false, 1, false, 1), {9, 1, 1}, true},
        {"buy-open 3: only two nodes", SpConds(true, 3, false, 1, false, 1), {9, 2}, false},
        {"buy-open 1: last is 2", SpConds(true, 1, false, 1, false, 1), {0, 0, 2}, true},
        {"buy-open 1: last is 5", SpConds(true, 1, false, 1, false, 1), {0, 0, 5}, false},
        {"sell-open: 5 and 6", SpConds(false, 1, true, 2, false, 1), {6, 0}, true},
        {"sell-open: 9 is not", SpConds(false, 1, true, 1, false, 1), {9}, false},
        {"clear: 4, 5, 8, 9", SpConds(false, 1, false, 1, true, 1), {8}, true},
        {"clear: 2 is not", SpConds(false, 1, false, 1, true, 1), {2}, false},
        {"a disabled condition is ignored", SpConds(false, 1, false, 1, false, 1), {2}, false},
        {"any enabled one holds", SpConds(true, 1, true, 1, true, 2), {4, 1}, true},
    };
    for (const Case& c : cases) {
        CArray<T_SaneIndexNode, T_SaneIndexNode&> nodes;
        for (int s : c.states) {
            T_SaneIndexNode n;
            n.m_iState = s;
            nodes.Add(n);
        }
        EXPECT_EQ(CIndexChsStkMideCore::PassesConditions(c.conds, nodes), c.pass) << c.name;
    }
}

TEST(SmartPickConditions, TheWindowIsTheLargestEnabledCountOr200)
{
    EXPECT_EQ(CIndexChsStkMideCore::GetStatWindow({}), 200);
    EXPECT_EQ(CIndexChsStkMideCore::GetStatWindow(SpConds(false, 50, false, 60, false, 70)), 200);
    // The 60 belongs to a disabled condition and does not count, which leaves the larger of 5 and
    // 12.
    EXPECT_EQ(CIndexChsStkMideCore::GetStatWindow(SpConds(true, 5, false, 60, true, 12)), 12);
}

TEST_F(SmartPickCore, MergesKeepTheBaseBarsOrCombineThemAndAnUnknownCycleFails)
{
    const CKLineArray days = SpBars(CGmtTime(2026, 12, 19, 0, 0, 0), 40, 10.f);
    CKLineArray out;
    ASSERT_TRUE(CIndexChsStkMideCore::MergeBars(stocks[0], ENTIDay, -1, days, out));
    EXPECT_EQ(out.GetSize(), days.GetSize());
    ASSERT_TRUE(CIndexChsStkMideCore::MergeBars(stocks[0], ENTIDayUser, 5, days, out));
    // 40 day bars in groups of 5 give 8.
    EXPECT_EQ(out.GetSize(), 8);
    ASSERT_TRUE(CIndexChsStkMideCore::MergeBars(stocks[0], ENTIWeek, -1, days, out));
    // The bars run from Monday 9 November to Friday 18 December 2026, which touches six calendar
    // weeks. The range leaves room for one more or less at the edges.
    EXPECT_GE(out.GetSize(), 5);
    EXPECT_LE(out.GetSize(), 7);
    // 14 is also what GetCycle returns after Reset, so it stands for no cycle being chosen and
    // there is nothing to merge by.
    EXPECT_FALSE(CIndexChsStkMideCore::MergeBars(stocks[0], 14, -1, days, out));
}

TEST_F(SmartPickCore, AFullRunWithoutConditionsListsEveryMerchandiseAndAsksNoExRightsForFutures)
{
    ASSERT_NE(future, nullptr);
    ASSERT_TRUE(CReportScheme::IsFuture(CIoViewBase::GetMerchKind(future)));
    SpCore core(center);
    core.blocks[L"A"] = {stocks[0], stocks[1], stocks[2], future};
    Run(core, EICSMFull, SpNames({L"A"}), {}, ENTIDay, 4);
    ASSERT_TRUE(core.WaitDone());
    // Three of the four ask for weights, because the future is left out; all four are still
    // calculated.
    EXPECT_EQ(core.Count(EICSPWeight), 3);
    EXPECT_EQ(core.Count(EICSPCalc), 4);
    EXPECT_EQ(core.Count(EICSPDone), 1);
    // The done post has to come last, after the progress of all three workers.
    EXPECT_EQ(core.posts.back().second, L"完成");
    for (CMerch* m : core.weightAsked)
        EXPECT_NE(m, future);
    ASSERT_EQ(core.requests.size(), 4u);
    for (auto& r : core.requests) {
        EXPECT_EQ(r.m_eReqTimeType, ERTYFrontCount);
        // The core asks for 300 bars and the fake gives 260, so the run also shows that a shorter
        // history is accepted.
        EXPECT_EQ(r.m_iFrontCount, 300);
        EXPECT_EQ(r.m_byteKeepUpdate, 0);
    }
    const std::vector<T_IndexChsStkResult> results = core.Results();
    ASSERT_EQ(results.size(), 4u);
    for (auto& r : results) {
        // Accuracy is a fraction from 0 to 1, not a percentage.
        EXPECT_GE(r.m_fAccuracy, 0.f);
        EXPECT_LE(r.m_fAccuracy, 1.f);
    }
    // Reset after a finished run must bring mode, cycle and multiple back to their idle values,
    // not just end the workers.
    core.Reset();
    EXPECT_FALSE(core.IsRunning());
    EXPECT_EQ(core.GetMode(), EICSMIdle);
    EXPECT_EQ(core.GetCycle(), 14);
    EXPECT_EQ(core.GetMultiple(), -1);
}

TEST_F(SmartPickCore, AMerchandiseInTwoBlocksIsRequestedAndCalculatedOnce)
{
    SpCore core(center);
    core.blocks[L"A"] = {stocks[0], stocks[1]};
    core.blocks[L"B"] = {stocks[1], stocks[2]};
    Run(core, EICSMFull, SpNames({L"A", L"B"}), {}, ENTIDay, 3);
    // The blocks name four entries, with stocks[1] in both. The list keeps the first place each
    // one was seen, which gives three in block order.
    EXPECT_EQ(core.GetMerchs(), (std::vector<CMerch*>{stocks[0], stocks[1], stocks[2]}));
    ASSERT_TRUE(core.WaitDone());
    EXPECT_EQ(core.Requests(), 3u);
    EXPECT_EQ(core.Count(EICSPCalc), 3);
    EXPECT_EQ(core.Results().size(), 3u);
}

TEST_F(SmartPickCore, IncrementalRunsAskTheWholeHistoryOnlyWhenNothingIsKeptLocally)
{
    SpCore core(center);
    core.blocks[L"A"] = {stocks[0], stocks[1]};
    // The first has 250 local bars up to two days ago, the second none.
    core.local[stocks[0]] = SpBars(center->GetServerTime() - CGmtTimeSpan(86400), 250, 10.f);
    const CGmtTime localEnd = core.local[stocks[0]][249].m_TimeCurrent;
    Run(core, EICSMIncrement, SpNames({L"A"}), {});
    ASSERT_TRUE(core.WaitDone());
    ASSERT_EQ(core.requests.size(), 2u);
    EXPECT_EQ(core.requests[0].m_eReqTimeType, ERTYSpecifyTime);
    // The request starts at the last kept bar itself, not the day after, so that bar comes again
    // and replaces the kept one.
    EXPECT_EQ(core.requests[0].m_TimeStart, localEnd);
    EXPECT_EQ(core.requests[1].m_eReqTimeType, ERTYFrontCount);
    // The increment joined the kept bars; the new merchandise is kept from now on.
    EXPECT_EQ(core.local[stocks[0]].GetSize(), 251);
    EXPECT_EQ(core.local[stocks[1]].GetSize(), 260);
    const std::vector<T_IndexChsStkResult> results = core.Results();
    EXPECT_EQ(results.size(), 2u);
}

TEST_F(SmartPickCore, LocalRunsCalculateTheKeptBarsAndCannotStartWithoutAny)
{
    SpCore empty(center);
    empty.blocks[L"A"] = {stocks[0], stocks[1]};
    int n = 0;
    // Prepare succeeds and counts both, since it looks at the blocks. The missing bars show up at
    // Start, which refuses and must leave nothing running.
    ASSERT_TRUE(empty.Prepare(n, EICSMLocal, SpNames({L"A"}), {}, ENTIDay, -1));
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(empty.Start());
    EXPECT_FALSE(empty.IsRunning());

    SpCore core(center);
    core.blocks[L"A"] = {stocks[0], stocks[1], stocks[2]};
    core.local[stocks[0]] = SpBars(center->GetServerTime(), 120, 10.f);
    core.local[stocks[2]] = SpBars(center->GetServerTime(), 120, 20.f);
    Run(core, EICSMLocal, SpNames({L"A"}), {});
    ASSERT_TRUE(core.WaitDone());
    EXPECT_EQ(core.Requests(), 0u);
    // stocks[1] has no kept bars and is passed over without a request, so two of the three are
    // calculated.
    EXPECT_EQ(core.Count(EICSPCalc), 2);
    const std::vector<T_IndexChsStkResult> results = core.Results();
    ASSERT_EQ(results.size(), 2u);
}

TEST_F(SmartPickCore, RepliesOfUnknownIdsOrWithoutUsableBarsChangeNothingAndTheRunStillEnds)
{
    SpCore core(center);
    core.hold = true;
    core.blocks[L"A"] = {stocks[0], stocks[1]};
    Run(core, EICSMFull, SpNames({L"A"}), {});
    // Both requests must be out before the replies are changed, or held[1] would not exist yet.
    while (core.Requests() < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The stray reply names real merchandise and carries 100 good bars, so its id is the one thing
    // wrong with it. Ids here count up from 100 and do not reach 9999.
    T_IndexChsStkRespData stray;
    stray.m_iRequestId = 9999;
    stray.m_iMarketId = stocks[2]->GetMarketId();
    stray.m_StrMerchCode = stocks[2]->GetCode();
    const CKLineArray bars = SpBars(center->GetServerTime(), 100, 5.f);
    for (INT_PTR i = 0; i < bars.GetSize(); ++i)
        stray.m_aKLines.Add(const_cast<CKLine&>(bars[i]));
    core.Inject(stray);
    {
        // The second request answers with no bars: it is dropped, not waited for.
        std::lock_guard g(core.lock);
        core.held[1].m_aKLines.RemoveAll();
    }
    core.Release();
    ASSERT_TRUE(core.WaitDone());
    EXPECT_EQ(core.Count(EICSPCalc), 1);
    const std::vector<T_IndexChsStkResult> results = core.Results();
    ASSERT_EQ(results.size(), 1u);
    // The result is stocks[0] alone: stocks[1] was answered without bars, and stocks[2] came only
    // with the unknown id.
    EXPECT_EQ(results[0].m_pMerch, stocks[0]);
}

TEST_F(SmartPickCore, StopAndResetJoinTheWorkersMidRunAndTheCoreRunsAgainAfterwards)
{
    SpCore core(center);
    core.hold = true;
    core.blocks[L"A"] = {stocks[0], stocks[1], stocks[2]};
    // The same core goes through the three ways in turn, so each later round also proves that it
    // can start again after the one before.
    struct Case {
        const char* name;
        int how;  // 0 Stop, 1 Stop with the time-out, 2 Reset
    } cases[] = {{"stop", 0}, {"time-out", 1}, {"reset", 2}};
    for (const Case& c : cases) {
        sink.stopped = 0;
        core.hold = true;
        Run(core, EICSMFull, SpNames({L"A"}), {});
        // Once the three requests are out and their replies held, the run cannot finish by itself.
        // That makes IsRunning below certain and not a matter of timing.
        while (core.Requests() < 3)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_TRUE(core.IsRunning()) << c.name;
        if (c.how == 2)
            core.Reset();
        else
            core.Stop(c.how == 1);
        EXPECT_FALSE(core.IsRunning()) << c.name;
        // Stop tells the sink once, with or without the time-out, while Reset ends the run
        // silently. The toast belongs to the time-out alone.
        EXPECT_EQ(sink.stopped, c.how == 2 ? 0 : 1) << c.name;
        EXPECT_EQ(core.timeouts, c.how == 1 ? 1 : 0) << c.name;
        core.timeouts = 0;
        {
            std::lock_guard g(core.lock);
            core.held.clear();
            core.ready.clear();
            core.requests.clear();
            core.posts.clear();
        }
    }
    // A full run after all that.
    core.hold = false;
    Run(core, EICSMFull, SpNames({L"A"}), {});
    ASSERT_TRUE(core.WaitDone());
    const std::vector<T_IndexChsStkResult> results = core.Results();
    EXPECT_EQ(results.size(), 3u);
}
