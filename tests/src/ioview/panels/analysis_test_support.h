// Shared by the analysis panels' tests: a center manager that knows a few merchandise and
// records the requests it is sent, deal statistics records, and a top window to hold a view.
#pragma once

#include "ioview/chart/chart_test_view.h"
#include "platform_test.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/MmiComm.h"

#include <memory>
#include <string>
#include <vector>

namespace analysistest {

class CRecordingCenter : public charttest::CMerchCenter {
public:
    using CAbsCenterManager::RequestData;
    int RequestData(const CMmiCommBase& Req, int, int) override
    {
        aQuote.push_back(Req.GetCommType());
        if (const auto* p = dynamic_cast<const CMmiReqPublicFile*>(&Req))
            aPublicFiles.push_back(*p);
        return ++iLastId;
    }
    int RequestPluginData(const CMmiQuotePluginBase* pReq, int) override
    {
        if (!pReq)
            return -1;
        aPlugin.push_back(pReq->CloneUnique());
        return ++iLastId;
    }
    // The kinds of the plug-in requests sent since the last call, and forgets them.
    std::vector<int> TakePluginKinds()
    {
        std::vector<int> a;
        for (const auto& p : aPlugin)
            a.push_back(p->GetCommType());
        aPlugin.clear();
        return a;
    }
    std::vector<std::unique_ptr<CMmiQuotePluginBase>> aPlugin;
    std::vector<int> aQuote;
    std::vector<CMmiReqPublicFile> aPublicFiles;
    int iLastId = 0;
};

// Deal statistics of one merchandise: volumes (bought, sold) and amounts (bought, sold) of the
// four sizes from super-large to small, and the four figures carried along.
struct T_Flow {
    float afBuyVolume[4] = {}, afSellVolume[4] = {}, afBuyAmount[4] = {}, afSellAmount[4] = {};
    float afMore[4] = {};
};

inline T_TickEx MakeTickEx(int iMarketId, const wchar_t* pszCode, const T_Flow& f)
{
    T_TickEx t;
    t.m_iMarketId = iMarketId;
    t.m_StrMerchCode = pszCode;
    for (int c = 0; c < 4; ++c) {
        t.SetValue(1 + 2 * c, f.afBuyVolume[c]);
        t.SetValue(2 + 2 * c, f.afSellVolume[c]);
        t.SetValue(11 + 2 * c, f.afBuyAmount[c]);
        t.SetValue(12 + 2 * c, f.afSellAmount[c]);
        t.SetValue(19 + c, f.afMore[c]);
    }
    return t;
}

// A flow whose every figure is scaled from one base value: bought above sold for the large
// sizes, below for the small ones.
inline T_Flow SampleFlow(float fScale)
{
    T_Flow f;
    const float aBuy[4] = {52000, 38000, 24000, 16000}, aSell[4] = {31000, 29000, 27000, 26500};
    for (int c = 0; c < 4; ++c) {
        f.afBuyVolume[c] = aBuy[c] * fScale;
        f.afSellVolume[c] = aSell[c] * fScale;
        f.afBuyAmount[c] = aBuy[c] * fScale * 10.5f;
        f.afSellAmount[c] = aSell[c] * fScale * 10.5f;
    }
    return f;
}

// A top-level window that holds one view at a size.
struct T_Host {
    CFrameWnd* pFrame = nullptr;
    void Make(int cx, int cy)
    {
        pFrame = new CFrameWnd;  // frees itself with its window
        pFrame->Create(nullptr, L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, cx, cy));
        platform::test::Pump();
    }
    ~T_Host()
    {
        if (pFrame && ::IsWindow(pFrame->GetSafeHwnd()))
            pFrame->DestroyWindow();
        platform::test::Pump();
    }
};

}  // namespace analysistest
