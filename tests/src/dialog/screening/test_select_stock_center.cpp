// The screening engine over a local store held in memory: the bar window, the fold of several
// formulas, the end date, the condition fields, and the worker's start, stop and result.
#include "dialog/screening/SelectStockCenter.h"

#include "app/stub_center.h"
#include "indicalc/FormulaLib.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "atltime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pt = platform::test;

namespace {

CGmtTime SscDay(int yyyymmdd) { return CGmtTime(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100, 0, 0, 0); }

// 00:00:00 and 23:59:59 of a market day, as the screening dialog sets them.
int64_t SscLocal(int yyyymmdd, int h, int m, int s)
{
    return CTime(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100, h, m, s).GetTime();
}

// Day bars from 2026-12-01 on; bar i rises (close above open) when rises[i] is set.
CKLineArray SscBars(const std::vector<int>& rises)
{
    CKLineArray a;
    for (size_t i = 0; i < rises.size(); ++i) {
        CKLine k;
        k.m_TimeCurrent = SscDay(20261201 + int(i));
        k.m_fPriceOpen = 10.f;
        k.m_fPriceClose = rises[i] ? 11.f : 9.f;
        k.m_fPriceHigh = 11.5f;
        k.m_fPriceLow = 8.5f;
        k.m_fVolume = 1000.f + float(i);
        k.m_fAmount = 10000.f;
        a.Add(k);
    }
    return a;
}

// The local store in memory: bars, quotes and finance files by code. Reads may be held back
// (gate) to catch what waits for a run.
class SscStore : public apptest::StubCenter {
public:
    CGmtTime GetServerTime() const override { return SscDay(20261217) + CGmtTimeSpan(0, 7, 0, 0); }
    bool ReadOffLineKLines(int, const CString& StrCode, int eKLineType, int, const CGmtTime&, int, int,
                           CKLineArray& aKLines) const override
    {
        ++reads;
        {
            std::unique_lock<std::mutex> lock(gateLock);
            gateCv.wait(lock, [&] { return open; });
        }
        aKLines.RemoveAll();
        auto it = bars.find(std::wstring(StrCode.GetString()));
        if (eKLineType != EKTBDay || it == bars.end())
            return false;
        aKLines.Copy(it->second);
        return aKLines.GetSize() > 0;
    }
    bool ReadOffLineRealtimePrice(int, const CString& StrCode, CRealtimePrice& Price) const override
    {
        auto it = prices.find(std::wstring(StrCode.GetString()));
        if (it == prices.end())
            return false;
        Price.m_fPriceNew = it->second;
        Price.m_fPricePrevClose = 10.f;
        return true;
    }
    bool GetOffLineFilePath(int iKind, int, const CString& StrCode, CString& StrPath) const override
    {
        auto it = finance.find(std::wstring(StrCode.GetString()));
        if (iKind != 1 || it == finance.end())
            return false;
        StrPath = it->second.c_str();
        return true;
    }
    void Hold()
    {
        std::lock_guard<std::mutex> lock(gateLock);
        open = false;
    }
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(gateLock);
            open = true;
        }
        gateCv.notify_all();
    }

    std::map<std::wstring, CKLineArray> bars;
    std::map<std::wstring, float> prices;
    std::map<std::wstring, std::wstring> finance;
    mutable std::atomic<int> reads{0};
    mutable std::mutex gateLock;
    mutable std::condition_variable gateCv;
    bool open = true;
};

std::unique_ptr<CFormularContent> SscFormula(const wchar_t* pszName, const wchar_t* pszText)
{
    auto p = std::make_unique<CFormularContent>();
    p->InitNew();
    p->name = pszName;
    p->formular = pszText;
    p->m_eFormularType = EFTCdtChose;
    return p;
}

// A window that keeps what the engine posts.
class SscReceiver : public CWnd {
public:
    std::vector<std::wstring> progress;
    std::vector<std::wstring> ends;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UM_SELECT_STOCK) {
            std::unique_ptr<CString> p(reinterpret_cast<CString*>(wParam));
            (lParam == ESSNEnd ? ends : progress).push_back(p ? p->GetString() : L"");
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class SelectStockCenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CBreed* pBreed = manager.AddBreed(0, L"上海");
        CMarketInfo mi;
        mi.m_iMarketId = 1;
        mi.m_OpenCloseTimes.Add(T_OpenCloseTime(90, 210));
        mi.m_OpenCloseTimes.Add(T_OpenCloseTime(300, 420));
        market = manager.AddMarket(*pBreed, mi);
    }
    CMerch* Merch(const wchar_t* code, const std::vector<int>& rises, int iExpiry = 0)
    {
        CMerchInfo info;
        info.m_iMarketId = 1;
        info.m_StrMerchCode = code;
        info.m_StrMerchCnName = CString(L"股") + code;
        info.m_iExpiryDate = iExpiry;
        CMerch* p = manager.AddMerch(*market, info);
        if (!rises.empty())
            store.bars[code] = SscBars(rises);
        return p;
    }
    T_FormulaSelectRequest Request(std::initializer_list<CMerch*> merchs, std::initializer_list<CFormularContent*> formulas,
                                   int iRecent, int iAnd)
    {
        T_FormulaSelectRequest r;
        for (CMerch* p : merchs)
            r.m_aMerchs.insert(p);
        for (CFormularContent* f : formulas)
            r.m_aFormulas.insert(f);
        r.m_iRecentBars = iRecent;
        r.m_iAllFormulas = iAnd;
        r.m_iUseDateRange = 0;
        r.m_iCycle = ENTIDay;
        return r;
    }
    std::vector<std::wstring> Run(CSelectStockCenter& engine)
    {
        engine.Start();
        while (!engine.IsRunDone())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.Stop();
        CSelectMerchSet result;
        engine.GetResult(result);
        std::vector<std::wstring> codes;
        for (CMerch* p : result)
            codes.push_back(p->GetCode().GetString());
        return codes;
    }

    CMerchManager manager;
    CMarket* market = nullptr;
    SscStore store;
};

using Codes = std::vector<std::wstring>;

}  // namespace

TEST(SelectStockWindow, RecentBarsAndDateRangesPlaceTheWindow)
{
    const CKLineArray bars = SscBars({1, 0, 1});
    struct Case {
        const char* what;
        int recent, useDates;
        int64_t start, end;
        bool placed;
        int first, last;
    } cases[] = {
        {"recent 0 scans every bar", 0, 0, 0, 0, true, 0, 2},
        {"recent beyond the bars scans every bar", 9, 0, 0, 0, true, 0, 2},
        {"recent 1 of 3 is the last bar", 1, 0, 0, 0, true, 2, 2},
        {"a whole market day is its bar", 0, 1, SscLocal(20261202, 0, 0, 0), SscLocal(20261202, 23, 59, 59), true, 1, 1},
        {"days around the bars take them all", 0, 1, SscLocal(20261120, 0, 0, 0), SscLocal(20261231, 23, 59, 59), true, 0,
         2},
        {"days after the bars place nothing", 0, 1, SscLocal(20270101, 0, 0, 0), SscLocal(20270105, 23, 59, 59), false, 0, 0},
        {"start after end places nothing", 0, 1, SscLocal(20261203, 0, 0, 0), SscLocal(20261201, 23, 59, 59), false, 0, 0},
    };
    for (const Case& c : cases) {
        T_FormulaSelectRequest r;
        r.m_iRecentBars = c.recent;
        r.m_iUseDateRange = c.useDates;
        r.m_iStartTime = c.start;
        r.m_iEndTime = c.end;
        int first = -1, last = -1;
        ASSERT_EQ(CSelectStockCenter::GetWindow(bars, r, first, last), c.placed) << c.what;
        if (c.placed) {
            EXPECT_EQ(first, c.first) << c.what;
            EXPECT_EQ(last, c.last) << c.what;
        }
    }
}

TEST(SelectStockFold, AndOrWithPointsThatHaveNoValue)
{
    const float kMax = FLT_MAX, kMin = FLT_MIN;
    struct Case {
        const char* what;
        std::vector<std::vector<float>> lines;
        bool bAnd;
        std::vector<int> flags;
    } cases[] = {
        {"one formula: 1.0 or more signals", {{1.f, 0.99f, 2.f, kMax}}, false, {1, 0, 1, 0}},
        {"AND keeps bars where both signal", {{1.f, 1.f, 0.f}, {1.f, 0.f, 1.f}}, true, {1, 0, 0}},
        {"OR takes bars where either signals", {{1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}}, false, {1, 1, 0}},
        {"AND: no value clears an earlier signal", {{1.f, 1.f}, {kMax, kMin}}, true, {0, 0}},
        {"OR: no value leaves an earlier signal", {{1.f, 0.f}, {kMax, kMin}}, false, {1, 0}},
        {"first formula: no value is no signal", {{kMax, kMin, 1.f}}, true, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        CArray<int, int> flags;
        flags.SetSize(INT_PTR(c.flags.size()));
        for (INT_PTR i = 0; i < flags.GetSize(); ++i)
            flags[i] = 7;  // the first formula sets every flag anew
        bool first = true;
        for (const auto& line : c.lines) {
            CSelectStockCenter::FoldSignals(line.data(), int(line.size()), first, c.bAnd, flags);
            first = false;
        }
        for (size_t i = 0; i < c.flags.size(); ++i)
            EXPECT_EQ(flags[INT_PTR(i)], c.flags[i]) << c.what << " bar " << i;
    }
}

TEST_F(SelectStockCenterTest, AnInvalidRequestLeavesTheEngineAsItWas)
{
    CMerch* a = Merch(L"600001", {1});
    auto up = SscFormula(L"UP", L"X:C>O;");
    CSelectStockCenter engine(nullptr, &store);
    const T_FormulaSelectRequest good = Request({a}, {up.get()}, 3, 0);
    engine.SetFormulaRequest(good);
    ASSERT_EQ(engine.GetMode(), CSelectStockCenter::EMFormula);

    struct Case {
        const char* what;
        void (*spoil)(T_FormulaSelectRequest&);
    } cases[] = {
        {"no formula", [](T_FormulaSelectRequest& r) { r.m_aFormulas.clear(); }},
        {"no merchandise", [](T_FormulaSelectRequest& r) { r.m_aMerchs.clear(); }},
        {"cycle 14", [](T_FormulaSelectRequest& r) { r.m_iCycle = 14; }},
        {"negative recent bars", [](T_FormulaSelectRequest& r) { r.m_iRecentBars = -1; }},
        {"start after end", [](T_FormulaSelectRequest& r) {
             r.m_iUseDateRange = 1;
             r.m_iStartTime = SscLocal(20261203, 0, 0, 0);
             r.m_iEndTime = SscLocal(20261202, 23, 59, 59);
         }},
        {"dates unset", [](T_FormulaSelectRequest& r) { r.m_iUseDateRange = 1; }},
    };
    for (const Case& c : cases) {
        T_FormulaSelectRequest bad = Request({a}, {up.get()}, 1, 1);
        c.spoil(bad);
        engine.SetFormulaRequest(bad);
        EXPECT_EQ(engine.GetMode(), CSelectStockCenter::EMFormula) << c.what;
        EXPECT_EQ(engine.GetFormulaRequest().m_iRecentBars, 3) << c.what;
        EXPECT_EQ(engine.GetFormulaRequest().m_iAllFormulas, 0) << c.what;
    }
    // Times beyond 32 bits are kept whole.
    T_FormulaSelectRequest late = good;
    late.m_iUseDateRange = 1;
    late.m_iStartTime = int64_t(5000000000);
    late.m_iEndTime = int64_t(5000086399);
    engine.SetFormulaRequest(late);
    EXPECT_EQ(engine.GetFormulaRequest().m_iEndTime, int64_t(5000086399));
}

TEST_F(SelectStockCenterTest, FormulaScreeningSelectsBySignalWindowAndEndDate)
{
    CMerch* early = Merch(L"600001", {1, 0, 0});   // rose on its first bar only
    CMerch* late = Merch(L"600002", {0, 0, 1});    // rose on its last bar
    CMerch* never = Merch(L"600003", {0, 0, 0});
    CMerch* expired = Merch(L"600004", {1, 1, 1}, 20261130);  // ended before today
    CMerch* bare = Merch(L"600005", {});           // nothing stored
    CMerch* current = Merch(L"600006", {1, 1, 1}, 20271231);
    auto up = SscFormula(L"UP", L"X:C>O;");
    auto vol = SscFormula(L"VOL1", L"X:V>1001;");      // from the third bar on
    auto two = SscFormula(L"TWO", L"A:C>O;B:C>O;");    // two output lines
    auto broken = SscFormula(L"BROKEN", L"X:C>>;");    // does not compile

    struct Case {
        const char* what;
        std::vector<CFormularContent*> formulas;
        int recent, bAnd;
        Codes selected;
    } cases[] = {
        {"any bar", {up.get()}, 0, 0, {L"600001", L"600002", L"600006"}},
        {"the last bar", {up.get()}, 1, 0, {L"600002", L"600006"}},
        {"AND on the same bar", {up.get(), vol.get()}, 0, 1, {L"600002", L"600006"}},
        {"OR over either", {up.get(), vol.get()}, 1, 0, {L"600001", L"600002", L"600003", L"600006"}},
        {"AND: a two-line formula rejects all", {up.get(), two.get()}, 0, 1, {}},
        {"OR: a two-line formula is passed over", {up.get(), two.get()}, 1, 0, {L"600002", L"600006"}},
        {"AND: a broken formula rejects all", {broken.get(), up.get()}, 0, 1, {}},
        {"OR: a broken formula is passed over", {broken.get(), up.get()}, 1, 0, {L"600002", L"600006"}},
    };
    for (const Case& c : cases) {
        CSelectStockCenter engine(nullptr, &store);
        T_FormulaSelectRequest r = Request({early, late, never, expired, bare, current}, {}, c.recent, c.bAnd);
        for (CFormularContent* f : c.formulas)
            r.m_aFormulas.insert(f);
        engine.SetFormulaRequest(r);
        EXPECT_EQ(Run(engine), c.selected) << c.what;
        EXPECT_TRUE(engine.IsStopped()) << c.what;
    }
}

// A run computes each formula over merchandise of differing bar counts one after another;
// the next run of the same engine takes the formula as it is then (text and values in use).
TEST_F(SelectStockCenterTest, EachRunTakesItsFormulasAsTheyAreOverSeriesOfAnyLength)
{
    CMerch* longRise = Merch(L"600011", {0, 0, 0, 0, 0, 0, 0, 1});  // volume 1000 + bar
    CMerch* single = Merch(L"600012", {1});
    CMerch* midFall = Merch(L"600013", {1, 1, 0});
    CMerch* twoRise = Merch(L"600014", {0, 1, 1});
    auto f = SscFormula(L"UPV", L"X:C>O AND V>=N;");
    f->numPara = 1;
    f->namePara[0] = L"n";
    f->defaultVal[0] = 1000, f->min[0] = 1, f->max[0] = 10000;
    f->InitDefaultValArray();
    CSelectStockCenter engine(nullptr, &store);
    engine.SetFormulaRequest(Request({longRise, single, midFall, twoRise}, {f.get()}, 1, 0));
    EXPECT_EQ(Run(engine), (Codes{L"600011", L"600012", L"600014"}));
    f->defaultValTemp[0] = 1005;
    EXPECT_EQ(Run(engine), (Codes{L"600011"}));
    f->formular = L"X:C<O AND V>=N;";
    f->defaultValTemp[0] = 1000;
    EXPECT_EQ(Run(engine), (Codes{L"600013"}));
}

TEST_F(SelectStockCenterTest, LongerCyclesScreenMergedBars)
{
    // Three December days: up on the first only, so the week and the month fall (open 10,
    // close 9) although a day rose.
    CMerch* p = Merch(L"600001", {1, 0, 0});
    auto up = SscFormula(L"UP", L"X:C>O;");
    for (int cycle : {int(ENTIDay), int(ENTIWeek), int(ENTIMonth)}) {
        CSelectStockCenter engine(nullptr, &store);
        T_FormulaSelectRequest r = Request({p}, {up.get()}, 0, 0);
        r.m_iCycle = cycle;
        engine.SetFormulaRequest(r);
        EXPECT_EQ(Run(engine), cycle == ENTIDay ? Codes{L"600001"} : Codes{}) << "cycle " << cycle;
    }
}

TEST_F(SelectStockCenterTest, ProgressPerMerchandiseAndOneEndMessage)
{
    SscReceiver rx;
    ASSERT_TRUE(rx.CreateEx(0, AfxRegisterWndClass(0), L"rx", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CMerch* a = Merch(L"600001", {1});
    CMerch* b = Merch(L"600002", {0});
    auto up = SscFormula(L"UP", L"X:C>O;");
    CSelectStockCenter engine(rx.GetSafeHwnd(), &store);
    engine.SetFormulaRequest(Request({b, a}, {up.get()}, 0, 0));
    Run(engine);
    pt::Pump();
    EXPECT_EQ(rx.progress, (Codes{L"股600001", L"股600002"})) << "in set order, one each";
    EXPECT_EQ(rx.ends, (Codes{L"选股完成"}));

    // Without a data source the run cannot go on; it still ends, so no requester stays running.
    CSelectStockCenter orphan(rx.GetSafeHwnd(), nullptr);
    orphan.SetFormulaRequest(Request({a}, {up.get()}, 0, 0));
    Run(orphan);
    pt::Pump();
    EXPECT_EQ(rx.ends.size(), 2u);
    EXPECT_TRUE(orphan.IsStopped());
    rx.DestroyWindow();
}

// Formula runs give each merchandise's finance record its stored file, and a run after the
// file or the store's folder changed takes the new one (folders settled between steps, so a
// run may answer an unchanged folder from memory).
TEST_F(SelectStockCenterTest, FormulaRunsTakeTheStoredFinanceFileAfterEachChange)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("ssc-fin-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "a");
    std::filesystem::create_directories(root / "b");
    auto Put = [&](const char* folder, const std::string& text) {
        // Replaced as the store replaces its files: a finished copy renamed into place.
        const std::filesystem::path tmp = root / folder / "600001.tmp", p = root / folder / "600001.fin";
        FILE* f = std::fopen(tmp.string().c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        std::filesystem::rename(tmp, p);
        return p.wstring();
    };
    CMerch* merch = Merch(L"600001", {1});
    CMerch* other = Merch(L"600002", {1});  // its file lies in the other folder throughout
    store.finance[L"600002"] = Put("b", "w10=7\n");
    std::filesystem::rename(root / "b" / "600001.fin", root / "b" / "600002.fin");
    store.finance[L"600002"] = (root / "b" / "600002.fin").wstring();
    auto up = SscFormula(L"UP", L"X:C>O;");

    struct Step {
        const char* what;
        std::function<void()> change;
        float total;  // word 10 of the record after the run
    } steps[] = {
        {"first run", [&] { store.finance[L"600001"] = Put("a", "w10=100\n"); }, 100.f},
        {"unchanged", [] {}, 100.f},
        {"replaced", [&] { Put("a", "w10=200\n"); }, 200.f},
        {"unchanged again", [] {}, 200.f},
        {"the store moved to another folder", [&] { store.finance[L"600001"] = Put("b", "w10=300\n"); }, 300.f},
        {"malformed: the record stays", [&] { Put("b", "w10=1.5.2\n"); }, 300.f},
        {"removed: the record stays", [&] { std::filesystem::remove(root / "b" / "600001.fin"); }, 300.f},
        {"back in the first folder, as it was left", [&] { store.finance[L"600001"] = (root / "a" / "600001.fin").wstring(); },
         200.f},
    };
    for (const Step& step : steps) {
        step.change();
        std::this_thread::sleep_for(std::chrono::milliseconds(80));  // the folders' times settle
        for (int iRun = 0; iRun < 2; ++iRun) {
            CSelectStockCenter engine(nullptr, &store);
            engine.SetFormulaRequest(Request({merch, other}, {up.get()}, 0, 0));
            Run(engine);
            ASSERT_NE(merch->m_pFinanceData, nullptr) << step.what;
            EXPECT_EQ(merch->m_pFinanceData->GetWord(10), step.total) << step.what << ", run " << iRun;
            ASSERT_NE(other->m_pFinanceData, nullptr) << step.what;
            EXPECT_EQ(other->m_pFinanceData->GetWord(10), 7.f) << step.what << ", run " << iRun;
        }
    }
    std::filesystem::remove_all(root);
}

TEST_F(SelectStockCenterTest, ConditionFieldsOnStoredQuotesAndFinance)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ssc-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto WriteFile = [&](const char* name, const std::string& text) {
        const std::filesystem::path p = dir / name;
        FILE* f = std::fopen(p.string().c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return p.wstring();
    };
    CMerch* rich = Merch(L"600001", {1});    // 10.5, 60 000 000 shares
    CMerch* zero = Merch(L"600002", {1});    // stored price 0, finance file unreadable
    CMerch* none = Merch(L"600003", {1});    // nothing stored but bars
    store.prices[L"600001"] = 10.5f;
    store.prices[L"600002"] = 0.f;
    store.finance[L"600001"] = WriteFile("a.fin", "w10=60000000\nw11=1000\n");
    store.finance[L"600002"] = WriteFile("b.fin", "w10=1.5.2\n");
    store.finance[L"600003"] = (dir / "missing.fin").wstring();

    auto Cell = [](int id, int cmp, float v) {
        T_CustomCdtCell c;
        c.m_iFieldId = id;
        c.m_iCmp = cmp;
        c.m_fValue = v;
        return c;
    };
    struct Case {
        const char* what;
        std::vector<T_CustomCdtCell> cells;
        int bAnd;
        Codes selected;
    } cases[] = {
        {"latest price above 10", {Cell(6, 1, 10.f)}, 0, {L"600001"}},
        {"a price of 0 has no value, so not below 10 either", {Cell(6, -1, 10.f)}, 0, {}},
        {"total shares in ten-thousands above 5000", {Cell(76, 1, 5000.f)}, 0, {L"600001"}},
        {"exactly 6000", {Cell(76, 0, 6000.f)}, 0, {L"600001"}},
        {"no conditions select nothing", {}, 0, {}},
        {"AND stops at the first that fails", {Cell(6, -1, 1.f), Cell(76, 1, 0.f)}, 1, {}},
        {"OR takes any", {Cell(6, -1, 1.f), Cell(77, 1, 0.f)}, 0, {L"600001"}},
        {"an unknown field never holds", {Cell(7, 1, -1e9f)}, 0, {}},
        {"comparison 2 never holds", {Cell(6, 2, 10.f)}, 0, {}},
    };
    for (const Case& c : cases) {
        T_ConditionSelectRequest r;
        r.m_aMerchs = {rich, zero, none};
        for (const T_CustomCdtCell& cell : c.cells)
            r.m_aConditions.Add(cell);
        r.m_iAllConditions = c.bAnd;
        CSelectStockCenter engine(nullptr, &store);
        engine.SetConditionRequest(r);
        EXPECT_EQ(engine.GetMode(), CSelectStockCenter::EMCondition);
        EXPECT_EQ(Run(engine), c.selected) << c.what;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SelectStockCenterTest, ResultWaitsForTheRunAndStopLeavesAfterTheCurrentMerchandise)
{
    std::vector<CMerch*> merchs;
    for (int i = 0; i < 50; ++i) {
        wchar_t code[16];
        std::swprintf(code, 16, L"60%04d", i);
        merchs.push_back(Merch(code, {1}));
    }
    auto up = SscFormula(L"UP", L"X:C>O;");
    T_FormulaSelectRequest r = Request({}, {up.get()}, 0, 0);
    for (CMerch* p : merchs)
        r.m_aMerchs.insert(p);

    // GetResult during a run returns only once the run has ended, with its whole selection.
    {
        CSelectStockCenter engine(nullptr, &store);
        engine.SetFormulaRequest(r);
        store.Hold();
        engine.Start();
        while (store.reads.load() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::atomic<bool> got{false};
        CSelectMerchSet result;
        std::thread reader([&] {
            engine.GetResult(result);
            got = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(got.load()) << "the run holds its result";
        store.Release();
        reader.join();
        EXPECT_EQ(result.size(), merchs.size());
        engine.Stop();
    }
    // Stop while the worker reads: it leaves after that merchandise.
    {
        store.reads = 0;
        CSelectStockCenter engine(nullptr, &store);
        engine.SetFormulaRequest(r);
        store.Hold();
        engine.Start();
        while (store.reads.load() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            store.Release();
        });
        engine.Stop();
        releaser.join();
        EXPECT_FALSE(engine.IsRunning());
        EXPECT_EQ(store.reads.load(), 1) << "no merchandise after the stop";
        // Restart runs the whole request again.
        Run(engine);
        EXPECT_EQ(store.reads.load(), 1 + int(merchs.size()));
    }
    // Wait lets the run come to its end by itself: every merchandise is read and selected.
    {
        store.reads = 0;
        CSelectStockCenter engine(nullptr, &store);
        engine.SetFormulaRequest(r);
        store.Hold();
        engine.Start();
        while (store.reads.load() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            store.Release();
        });
        engine.Wait();
        releaser.join();
        EXPECT_TRUE(engine.IsRunDone());
        EXPECT_FALSE(engine.IsRunning());
        EXPECT_EQ(store.reads.load(), int(merchs.size()));
        CSelectMerchSet result;
        engine.GetResult(result);
        EXPECT_EQ(result.size(), merchs.size());
    }
}

// Replies keep arriving on the UI thread while a run goes on (rights and finance of the very
// merchandise screened): the run screens on the rights as they were when it started, and the
// finance files it read reach the records on the UI thread afterwards. Under ThreadSanitizer
// (VEXA_TSAN) this is also the check that the worker and the UI thread share nothing unguarded.
TEST_F(SelectStockCenterTest, RepliesDuringARunNeitherRaceNorChangeIt)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("ssc-race-" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    const std::filesystem::path file = root / "fin";
    FILE* f = std::fopen(file.string().c_str(), "wb");
    std::fputs("w10=100\n", f);
    std::fclose(f);
    std::vector<CMerch*> merchs;
    for (int i = 0; i < 60; ++i) {
        wchar_t code[16];
        std::swprintf(code, 16, L"61%04d", i);
        merchs.push_back(Merch(code, {1, 1, 1}));
        store.finance[code] = file.wstring();
    }
    // A 10-for-10 bonus after the last bar halves the earlier prices: closes of 11 fall below 8.
    CWeightDataArray bonus;
    CWeightData w;
    w.m_TimeCurrent = SscDay(20261231);
    w.m_fBonusRatio = 1.0f;
    bonus.Add(w);
    auto above = SscFormula(L"ABOVE", L"X:C>8;");
    T_FormulaSelectRequest r = Request({}, {above.get()}, 0, 0);
    for (CMerch* p : merchs)
        r.m_aMerchs.insert(p);
    const std::string reply = "w10=5\n";

    for (bool bRightsAtStart : {true, false}) {
        SCOPED_TRACE(bRightsAtStart);
        for (CMerch* p : merchs)
            p->m_aWeightDatas.Copy(bRightsAtStart ? bonus : CWeightDataArray());
        CSelectStockCenter engine(nullptr, &store);
        engine.SetFormulaRequest(r);
        store.Hold();
        engine.Start();
        // As the center manager does when a K-line page's rights and finance answers arrive.
        int rounds = 0;
        while (!engine.IsRunDone()) {
            for (CMerch* p : merchs) {
                p->m_aWeightDatas.Copy(rounds % 2 ? bonus : CWeightDataArray());
                p->GetOrCreateFinanceData()->ProcessData(reply.data(), int(reply.size()));
            }
            if (++rounds == 3)
                store.Release();
        }
        engine.Stop();
        CSelectMerchSet result;
        engine.GetResult(result);
        EXPECT_EQ(result.size(), bRightsAtStart ? 0u : merchs.size());
        // The first run gives each record the file it read, on this thread; the second finds the
        // file the record took already and leaves the answer that came since.
        for (CMerch* p : merchs) {
            ASSERT_NE(p->m_pFinanceData, nullptr);
            EXPECT_EQ(p->m_pFinanceData->GetWord(10), bRightsAtStart ? 100.f : 5.f);
        }
    }
    std::filesystem::remove_all(root);
}

TEST(CustomCdtCellText, NameSignValueAndUnit)
{
    struct Case {
        int id, cmp;
        float value;
        const wchar_t* text;
    } cases[] = {
        {1000, -1, 20.f, L"KDJ中的J值< 20.00 "},
        {11, 1, 100000.f, L"总量> 100000.00 手"},
        {1000, 2, 5.f, L"KDJ中的J值 5.00 "},
        {76, 0, 5000.f, L"总股本= 5000.00 万股"},
        {15, 1, 3.f, L"涨幅%> 3.00 %"},
    };
    for (const Case& c : cases) {
        T_CustomCdtCell cell;
        cell.m_iFieldId = c.id;
        cell.m_iCmp = c.cmp;
        cell.m_fValue = c.value;
        EXPECT_EQ(std::wstring(GetCustomCdtCellText(cell).GetString()), std::wstring(c.text)) << c.id;
    }
    T_CustomCdtCell turnover;
    turnover.m_iFieldId = 26;
    EXPECT_FALSE(GetCustomCdtCellName(turnover).IsEmpty()) << "a report column caption";
    EXPECT_TRUE(GetCustomCdtCellUnit(turnover).IsEmpty());
}
