// Cost on the UI thread of a page's realtime-price answer: 500 merchandise of the embedded
// market's Shanghai market, sorted by change %, written as the page's reply and run as the
// script that calls the page (a page that only takes the text). Pages refresh it every 3 s;
// "ms" is the UI thread's CPU time per answer.
#include "centerhub/AbsCenterManager.h"
#include "cefclient/JsBridgeRegistry.h"
#include "cefclient/QuoteJson.h"
#include "commonlib/Json.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"

#include "bench_support.h"

#include "afxwin.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace pt = platform::test;

namespace {

constexpr int kMarket = 1;
constexpr int kAsked = 500;
constexpr int kStart = 1717378260;  // 2024-06-03 09:31 Beijing, a trading Monday

struct SinkPage : CJsBridgePage {
    size_t bytes = 0;
    void RunScript(const std::string& script) override { bytes += script.size(); }
};

void BM_RealtimePriceAnswer(benchmark::State& state)
{
    const std::string home = benchsupport::BenchHome("bridge");
    std::filesystem::create_directories(home);
    T_CenterConfig c = benchsupport::BenchCenterConfig(home, 1, kStart);
    c.m_uSyntheticTotal = 2000;
    CAbsCenterManager* center = CreateCenterManager(c);
    CMarket* market = center->GetMerchManager()->FindMarket(kMarket);
    if (!market || market->m_MerchsPtr.GetSize() < kAsked) {
        state.SkipWithError("the embedded market has no 500 merchandise in Shanghai");
        center->Release();
        return;
    }
    // The prices of the 500, as the page's first request brings them.
    CMmiReqRealtimePrice req;
    std::vector<CString> codes;
    for (int i = 0; i < kAsked; ++i) {
        CMerch* m = market->m_MerchsPtr[i];
        codes.push_back(m->GetCode());
        if (i == 0) {
            req.m_iMarketId = m->GetMarketId();
            req.m_StrMerchCode = m->GetCode();
        } else {
            req.m_aMerchMore.Add(m->GetKey());
        }
    }
    center->RequestData(req);
    for (int i = 0; i < 50 && !market->m_MerchsPtr[kAsked - 1]->m_pRealtimePrice; ++i) {
        center->WaitWorkerIdle(INFINITE);
        pt::Pump();
    }

    SinkPage page;
    CJsBridgeRegistry* reg = CJsBridgeRegistry::Instance();
    const int browser = reg->RegisterPage(nullptr, &page);
    size_t answered = 0;
    const double fCpu = benchsupport::ThreadCpuSeconds();
    for (auto _ : state) {
        // What the frame does for the answer: find the codes, sort, write, call the page.
        std::vector<T_AskedMerch> asked;
        for (const CString& code : codes) {
            CMerch* m = nullptr;
            if (center->GetMerchManager()->FindMerch(code, m) && m)
                asked.emplace_back(m, code);
        }
        answered = asked.size();
        reg->ExecuteJsText(L"MerchRealtimeprice", BuildRealtimePriceReplyText(asked, L"ChangePercent", L"desc"), browser);
    }
    const double n = double(state.iterations());
    state.counters["ms"] = 1000.0 * (benchsupport::ThreadCpuSeconds() - fCpu) / n;
    state.counters["merchs"] = double(answered);
    state.counters["KB"] = double(page.bytes) / n / 1024.0;
    reg->UnregisterPage(&page);
    center->Release();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}
BENCHMARK(BM_RealtimePriceAnswer)->Iterations(50)->Unit(benchmark::kMillisecond);

benchsupport::CBenchApp theApp;

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunBenchMain(argc, argv, "bridge", false);
}
