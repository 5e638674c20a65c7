// The index-signal views' test bench: a center manager that records what the views ask for and
// answers nothing (merchandise and the clock come from the embedded market), the application's
// document over it, day bars made to a shape, and formulas of the tests' own.
#pragma once

#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/stub_center.h"
#include "centerhub/PluginDataStore.h"
#include "indicalc/FormulaLib.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace signaltest {

// One request as a view sent it.
struct T_Sent {
    bool bPlugin = false;
    int iType = 0;  // E_CommType, or the plug-in type
    int iMarketId = -1;
    CString StrCode;
    int iCount = 0;     // bars: how many
    int64_t iTime = 0;  // bars: the time they end at
    int iKind = -1;     // bars: the base kind; public file: its kind; money: the third field
    int iMode = -1;     // bars: the request mode
};

class SpyCenter : public apptest::StubCenter {
public:
    explicit SpyCenter(CAbsCenterManager* pMarket) : m_pMarket(pMarket) {}
    CMerchManager* GetMerchManager() override { return m_pMarket->GetMerchManager(); }
    CGmtTime GetServerTime() const override { return m_pMarket->GetServerTime(); }
    const CPluginDataStore* GetPluginDataStore() const override { return &m_Store; }
    int RequestData(const CMmiCommBase& Req, int, int) override
    {
        T_Sent s;
        s.iType = Req.GetCommType();
        if (auto* p = MmiCast<CMmiReqMerchKLine>(&Req)) {
            s.iMarketId = p->m_iMarketId, s.StrCode = p->m_StrMerchCode;
            s.iCount = p->m_iFrontCount, s.iTime = p->m_TimeSpecify.GetTime();
            s.iKind = int(p->m_eKLineTypeBase), s.iMode = int(p->m_eReqTimeType);
        } else if (auto* p = MmiCast<CMmiReqRealtimePrice>(&Req)) {
            s.iMarketId = p->m_iMarketId, s.StrCode = p->m_StrMerchCode;
        } else if (auto* p = MmiCast<CMmiReqPublicFile>(&Req)) {
            s.iMarketId = p->m_iMarketId, s.StrCode = p->m_StrMerchCode, s.iKind = int(p->m_ePublicFileType);
        }
        sent.push_back(s);
        return 1;
    }
    int RequestPluginData(const CMmiQuotePluginBase* pReq, int) override
    {
        T_Sent s;
        s.bPlugin = true;
        s.iType = pReq->GetCommType();
        if (auto* p = PluginCast<CMmiReqDKMoney>(pReq))
            s.iMarketId = p->m_iMarketId, s.StrCode = p->m_StrMerchCode, s.iKind = p->m_iFlag;
        else if (auto* p = PluginCast<CMmiReqGeneralFinance>(pReq))
            s.iMarketId = p->m_iMarketId;
        sent.push_back(s);
        return 1;
    }
    int Count(int iType, bool bPlugin) const
    {
        int n = 0;
        for (const T_Sent& s : sent)
            n += s.iType == iType && s.bPlugin == bPlugin;
        return n;
    }
    std::vector<T_Sent> Of(int iType, bool bPlugin) const
    {
        std::vector<T_Sent> a;
        for (const T_Sent& s : sent)
            if (s.iType == iType && s.bPlugin == bPlugin)
                a.push_back(s);
        return a;
    }

    CAbsCenterManager* m_pMarket;
    CPluginDataStore m_Store;
    std::vector<T_Sent> sent;
};

// n day bars from 2024-01-02 on, the close moving by fStep a day (a flat step moves it up and
// down by turns), with a volume.
inline CKLineArray MakeBars(int n, float fStart, float fStep)
{
    CKLineArray a;
    float fClose = fStart;
    for (int i = 0; i < n; ++i) {
        CKLine k;
        k.m_TimeCurrent = CGmtTime(int64_t(1704153600) + int64_t(i) * 86400);
        const float fOpen = fClose;
        fClose = fStep == 0 ? fStart + ((i % 2) ? 0.3f : -0.3f) : fClose + fStep;
        k.m_fPriceOpen = fOpen;
        k.m_fPriceClose = fClose;
        k.m_fPriceHigh = std::max(fOpen, fClose) + 0.1f;
        k.m_fPriceLow = std::min(fOpen, fClose) - 0.1f;
        k.m_fVolume = 100000.f + float(i % 7) * 1000.f;
        k.m_fAmount = k.m_fVolume * fClose;
        a.Add(k);
    }
    return a;
}

// The merchandise's day series made to hold exactly these bars.
inline void SetDayBars(CMerch* pMerch, const CKLineArray& aBars)
{
    CMerchKLineNode* pNode = pMerch->GetOrCreateMerchKLineNode(EKTBDay);
    pNode->m_KLines.RemoveAll();
    pNode->MergeKLines(aBars);
}

inline void ClearDayBars(CMerch* pMerch)
{
    if (CMerchKLineNode* pNode = pMerch->FindMerchKLineNode(EKTBDay))
        pNode->m_KLines.RemoveAll();
}

// A formula of the tests' own, compiled like any of the library's.
inline std::unique_ptr<CFormularContent> MakeFormula(const CString& StrName, const CString& StrText)
{
    auto p = std::make_unique<CFormularContent>();
    p->InitNew();
    p->name = StrName;
    p->formular = StrText;
    return p;
}

// Formulas by name for a view: the library's unless the test put its own in place; a name
// mapped to null is missing.
struct FormulaTable {
    std::map<CString, std::unique_ptr<CFormularContent>> own;
    std::map<CString, bool> missing;
    mutable int iLookups = 0;  // how often a view asked: once per computation
    CFormularContent* Find(const CString& StrName) const
    {
        ++iLookups;
        if (missing.count(StrName))
            return nullptr;
        auto it = own.find(StrName);
        if (it != own.end())
            return it->second.get();
        CFormulaLib* pLib = CFormulaLib::instance();
        return pLib ? pLib->GetFomular(StrName) : nullptr;
    }
    void Set(const CString& StrName, const CString& StrText) { own[StrName] = MakeFormula(StrName, StrText); }
    void Remove(const CString& StrName) { missing[StrName] = true; }
};

// A view of type TView whose formulas come from a table of the test's, and which may request
// only when the test says so (forced requests go out anyway).
template <class TView>
class FormulaView : public TView {
public:
    CFormularContent* GetFomular(const CString& StrName) const override { return formulas.Find(StrName); }
    BOOL IsNowCanReqData() override { return bCanRequest ? TRUE : FALSE; }
    FormulaTable formulas;
    bool bCanRequest = true;
};

// The embedded market (once for the suite), a recording center manager over it and the
// application's document holding that center manager.
class SignalsTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        s_pMarket = CreateCenterManager(ReportCenterConfig("index-signals", 5));
        for (int i = 0; s_pMarket && i < 200 && !s_pMarket->IsMarketReady(); ++i)
            s_pMarket->WaitWorkerIdle(100);
    }
    static void TearDownTestSuite()
    {
        if (s_pMarket)
            s_pMarket->Release();
        s_pMarket = nullptr;
    }

protected:
    void SetUp() override
    {
        ASSERT_NE(s_pMarket, nullptr);
        spy = std::make_unique<SpyCenter>(s_pMarket);
        app.m_pDocument = new CPlexarDoc;
        app.m_pDocument->m_pAbsCenterManager = spy.get();
    }
    void TearDown() override
    {
        for (CMerch* p : touched)
            ClearDayBars(p);
        app.m_pDocument->m_pAbsCenterManager = nullptr;
        delete app.m_pDocument;
        app.m_pDocument = nullptr;
        platform::test::Pump();
    }
    CMerch* Find(int iMarketId, const wchar_t* pszCode)
    {
        CMerch* p = nullptr;
        s_pMarket->GetMerchManager()->FindMerch(pszCode, iMarketId, p);
        return p;
    }
    // Day bars for a merchandise, taken away again at the end of the test.
    void Bars(CMerch* pMerch, const CKLineArray& aBars)
    {
        SetDayBars(pMerch, aBars);
        touched.push_back(pMerch);
    }

    static inline CAbsCenterManager* s_pMarket = nullptr;
    CPlexarApp app;
    std::unique_ptr<SpyCenter> spy;
    std::vector<CMerch*> touched;
};

inline CMmiRespDKMoney MoneyReply(const CMerch* pMerch, float fLong, float fShort, float fLongPct, float fShortPct)
{
    CMmiRespDKMoney r;
    r.m_iMarketId = pMerch ? pMerch->GetMarketId() : -1;
    r.m_StrMerchCode = pMerch ? pMerch->GetCode() : CString();
    r.m_fLongAmount = fLong;
    r.m_fShortAmount = fShort;
    r.m_fLongPercent = fLongPct;
    r.m_fShortPercent = fShortPct;
    return r;
}

}  // namespace signaltest
