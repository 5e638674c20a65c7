// The phase ranking over a source of day bars the test writes, in a pop-up parent: a view
// whose wait box, toast and menus are the test's, and helpers that build merchandise and bars.
#pragma once

#include "ioview/panels/IoViewPhaseSort.h"

#include "centerhub/BlockManager.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "stores/KLineDataSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace phasetest {

inline CGmtTime Day(int yyyymmdd) { return CGmtTime(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100, 0, 0, 0); }

inline CKLine Bar(int yyyymmdd, float open, float high, float low, float close, float volume, float amount)
{
    CKLine k;
    k.m_TimeCurrent = Day(yyyymmdd);
    k.m_fPriceOpen = open;
    k.m_fPriceHigh = high;
    k.m_fPriceLow = low;
    k.m_fPriceClose = close;
    k.m_fPriceAvg = close;
    k.m_fVolume = volume;
    k.m_fAmount = amount;
    return k;
}

// Day bars by code, read from any thread; a read may wait (slow disks) and is counted.
class TableSource : public IKLineDataSource {
public:
    bool ReadKLines(int, const CString& StrCode, int, int, const CGmtTime& End, int iCount, CKLineArray& aKLines) override
    {
        const int now = ++inFlight;
        for (int m = maxInFlight; now > m && !maxInFlight.compare_exchange_weak(m, now);)
            ;
        if (delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        aKLines.RemoveAll();
        std::vector<CKLine> bars;
        {
            std::lock_guard<std::mutex> lock(mutex);
            const auto it = table.find(std::wstring(StrCode.GetString()));
            if (it != table.end())
                bars = it->second;
            else if (everyCode)
                bars = everyCode(StrCode);
        }
        CGmtTime EndDay = End;
        SaveDay(EndDay);
        std::vector<CKLine> upTo;
        for (const CKLine& k : bars)
            if (k.m_TimeCurrent <= EndDay)
                upTo.push_back(k);
        const size_t keep = iCount < 0 ? std::min(upTo.size(), size_t(-iCount)) : upTo.size();
        for (size_t i = upTo.size() - keep; i < upTo.size(); ++i)
            aKLines.Add(upTo[i]);
        ++reads;
        --inFlight;
        return !aKLines.IsEmpty();
    }
    bool ReadReferKLines(int, const CString&, int, int, CKLineArray& aKLines) override
    {
        aKLines.RemoveAll();
        return true;
    }
    bool GetDataFilePath(int iKind, int, const CString& StrCode, CString& StrPath) const override
    {
        StrPath.Empty();
        if (iKind != 1 || financeDir.IsEmpty())
            return false;
        StrPath = financeDir + StrCode + L".fin";
        return true;
    }

    std::mutex mutex;
    std::map<std::wstring, std::vector<CKLine>> table;
    std::function<std::vector<CKLine>(const CString&)> everyCode;  // bars of codes not in the table
    CString financeDir;
    int delayMs = 0;
    std::atomic<int> reads{0};
    std::atomic<int> inFlight{0};
    std::atomic<int> maxInFlight{0};
};

// Twenty trading days of June 2024 of a merchandise whose price starts at p0 and moves by step.
inline std::vector<CKLine> JuneBars(float p0, float step, float volume)
{
    std::vector<CKLine> v;
    float p = p0;
    for (int d = 3; d <= 28; ++d) {
        const int wd = (d - 3) % 7;  // June 3rd 2024 was a Monday
        if (wd >= 5)
            continue;
        const float close = p + step;
        v.push_back(Bar(20240600 + d, p, std::max(p, close) * 1.01f, std::min(p, close) * 0.99f, close, volume,
                        volume * close));
        p = close;
    }
    return v;
}

// The view with the test's wait box, toast and menus. The wait box's script gets the caption;
// without one the box stays up until the worker's end arrives, as the real one does.
class PhaseView : public CIoViewPhaseSort {
public:
    std::function<int(const CString&)> onWait;
    bool realDialog = false;  // the program's own wait box, run modally
    std::vector<CString> captions;
    std::vector<CString> toasts;
    int menuAnswer = 0;
    std::function<bool(T_PhaseSortParam&)> onEdit;
    std::atomic<int> asks{0};  // missing-input questions the window answered
    int ended = 0;             // worker ends handled

    bool PumpUntil(const std::function<bool()>& done, int ms = 30000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < end) {
            platform::test::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    bool PumpUntilEnded(int iBefore) { return PumpUntil([&] { return ended > iBefore; }); }

protected:
    int RunWaitDialog(const CString& StrCaption, const CString& StrPrompt) override
    {
        captions.push_back(StrCaption);
        if (realDialog)
            return CIoViewPhaseSort::RunWaitDialog(StrCaption, StrPrompt);
        if (onWait)
            return onWait(StrCaption);
        const int iBefore = ended;
        return PumpUntilEnded(iBefore) ? IDOK : IDCANCEL;
    }
    void ShowPhaseToast(const CString& StrText) override { toasts.push_back(StrText); }
    int TrackPhaseMenu(CNewMenu&, CPoint, UINT) override { return menuAnswer; }
    bool EditPhaseParam(T_PhaseSortParam& Out) override { return onEdit && onEdit(Out); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kMsgCalcBase + 3)
            ++asks;
        const LRESULT r = CIoViewPhaseSort::WindowProc(message, wParam, lParam);
        if (message == kMsgCalcBase + 2)
            ++ended;
        return r;
    }
};

// Merchandise of one market of a manager of the test's own.
class LocalMarket {
public:
    explicit LocalMarket(int n, int iMarketId = 1)
    {
        CBreed* breed = manager.AddBreed(0, L"上海");
        CMarketInfo info;
        info.m_iMarketId = iMarketId;
        CMarket* market = manager.AddMarket(*breed, info);
        for (int i = 0; i < n; ++i) {
            CMerchInfo mi;
            mi.m_iMarketId = iMarketId;
            mi.m_StrMerchCode.Format(L"6%05d", i);
            mi.m_StrMerchCnName.Format(L"股票%d", i);
            merchs.push_back(manager.AddMerch(*market, mi));
        }
    }
    T_Block Block(int n = -1) const
    {
        T_Block b;
        b.m_StrName = L"测试";
        b.m_iServerId = 7;
        for (int i = 0; i < (n < 0 ? int(merchs.size()) : n); ++i)
            b.m_aMerchs.Add(merchs[size_t(i)]);
        return b;
    }
    CMerchManager manager;
    std::vector<CMerch*> merchs;
};

// The parameters of a June 2024 ranking (the 10th to the 21st), by rise.
inline T_PhaseSortParam JuneParam(int iSortType = 0)
{
    T_PhaseSortParam p;
    p.m_TimeStart = Day(20240610);
    p.m_TimeEnd = Day(20240621) + CGmtTimeSpan(0, 15, 0, 0);
    p.m_bPreWeight = 0;
    p.m_iSortType = iSortType;
    return p;
}

// A view window in a pop-up parent over the given source (no center manager).
class PhaseViewTest : public ::testing::Test {
protected:
    void Open(int cx = 900, int cy = 500)
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr));
        view.SetDataSource(&source);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &parent, 1));
        platform::test::Pump();
    }
    void TearDown() override
    {
        if (view.m_hWnd)
            view.DestroyWindow();
        if (parent.m_hWnd)
            parent.DestroyWindow();
        platform::test::Pump();
    }
    // The codes of the grid's rows, top to bottom.
    std::vector<std::wstring> RowCodes()
    {
        CArray<CMerch*, CMerch*> a;
        view.GetMerchArray(a);
        std::vector<std::wstring> v;
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            v.push_back(a[i]->GetCode().GetString());
        return v;
    }

    TableSource source;
    CWnd parent;
    PhaseView view;
};

}  // namespace phasetest
