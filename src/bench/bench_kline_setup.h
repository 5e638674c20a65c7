// The K-line view of the K-line push benchmark: 10 000 daily bars (or as many as asked) of 600000
// of the embedded market with five indicators, and the push that changes only the newest bar.
// Shared by the benchmarks that compare themselves with that push.
#pragma once

#include "centerhub/AbsCenterManager.h"
#include "ioview/kline/IoViewKLine.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"

#include "bench_support.h"

#include "afxwin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace klinebench {

namespace pt = platform::test;

constexpr int kStart = 1717381800;  // 2024-06-03 10:30 Beijing, a trading Monday
constexpr int kBars = 10000;

// iBars daily bars ending before today, a random walk from fStart with a weak pull back towards
// it, so that the price stays in a trading range at any length (a free walk of 100 000 bars
// ended near zero, where a push's cent moved the scale and every push repainted the view).
inline void FillDailyBars(CMerch* merch, uint64_t uSeed, double fStart, int iBars = kBars)
{
    CMerchKLineNode* pNode = merch->GetOrCreateMerchKLineNode(EKTBDay);
    pNode->m_KLines.RemoveAll();
    double close = fStart;
    uint64_t s = uSeed;
    auto rnd = [&] {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(s >> 11) / double(1ULL << 53);
    };
    const int64_t iFirstDay = int64_t(kStart) / 86400 * 86400 - int64_t(iBars) * 86400;
    for (int i = 0; i < iBars; ++i) {
        CKLine k;
        k.m_TimeCurrent = CGmtTime(iFirstDay + int64_t(i) * 86400);
        const double open = close * (1 + (rnd() - 0.5) * 0.03 + 0.002 * std::log(fStart / close));
        close = open * (1 + (rnd() - 0.5) * 0.06);
        k.m_fPriceOpen = float(open);
        k.m_fPriceClose = float(close);
        k.m_fPriceHigh = float(std::max(open, close) * (1 + rnd() * 0.02));
        k.m_fPriceLow = float(std::min(open, close) * (1 - rnd() * 0.02));
        k.m_fVolume = float(1e6 * (0.3 + rnd()));
        k.m_fAmount = k.m_fVolume * k.m_fPriceClose;
        pNode->m_KLines.Add(k);
    }
}

// The K-line view as the page makes it, with the overview strip's picture count.
class CBenchKLineView : public CIoViewKLine {
public:
    int StripBuilds() const { return m_pKlineOutline ? m_pKlineOutline->GetPictureBuilds() : -1; }
    // Whether the last push repainted only the newest bar's strips (1) or the whole view (0).
    int NewestOnly() { return RepaintsNewestOnly() ? 1 : 0; }
};

struct Setup : benchsupport::CBenchSession {
    CMerch* merch = nullptr;
    CBenchKLineView* view = nullptr;
    int indexes = 0;

    bool Start(bool bIndicators = true, int iBars = kBars)
    {
        home = benchsupport::BenchHome("kline");
        std::filesystem::create_directories(home);
        T_CenterConfig c = benchsupport::BenchCenterConfig(home, 1, kStart);
        OpenCenter(c);
        merch = center ? center->GetMerchManager()->FindMerch(L"600000", 1) : nullptr;
        if (!merch)
            return false;
        OpenHost(1280, 900);
        view = new CBenchKLineView;
        CreateChild(*view, 1280, 900);
        view->SetCenterManager(center);
        pt::Pump();
        view->OnVDataMerchChanged(1, L"600000", merch);
        for (int i = 0; i < 4; ++i)
            view->AddSubRegion(0, 0, 0, 120);
        FillDailyBars(merch, 12345, 12.0, iBars);
        view->UpdateMainMerchKLine(view->GetMainData(), true);
        const wchar_t* aNames[] = {L"MA", L"VOL", L"MACD", L"KDJ", L"RSI"};
        for (int i = 0; bIndicators && i < 5; ++i) {
            CChartRegion* pRegion = i == 0 ? view->m_pRegionMain
                                           : (i - 1 < view->GetSubRegionCount() ? view->m_SubRegions[i - 1].m_pSubRegionMain : nullptr);
            if (pRegion && view->AddIndex(pRegion, aNames[i], i == 0 ? 1 : 0, false))
                ++indexes;
        }
        view->UpdateMainMerchKLine(view->GetMainData(), true);
        Repaint();
        return true;
    }
    void Repaint()
    {
        view->m_pRegionMain->SetDrawFlag(ERDFAll);
        for (INT_PTR i = 0; i < view->m_SubRegions.GetSize(); ++i)
            view->m_SubRegions[i].m_pSubRegionMain->SetDrawFlag(ERDFAll);
        view->Invalidate();
        view->UpdateWindow();
    }
    void Push(int i)
    {
        // The newest bar arrives as the service's answers bring it: merged into the node.
        CMerchKLineNode* pNode = merch->FindMerchKLineNode(EKTBDay);
        CKLine k = pNode->m_KLines[pNode->m_KLines.GetSize() - 1];
        k.m_fPriceClose += (i & 1) ? 0.01f : -0.01f;
        k.m_fVolume += 100;
        pNode->MergeKLines(&k, 1);
        view->OnVDataMerchKLineUpdate(merch, EKTBDay);
        // The view's own repaint of a push: its redraw timer, then the paint it asks for.
        view->SendMessage(WM_TIMER, CIoViewChart::kTimerRedrawAsync);
        view->UpdateWindow();
    }
    void Stop()
    {
        CloseView(view);
        Close();
    }
};

}  // namespace klinebench
