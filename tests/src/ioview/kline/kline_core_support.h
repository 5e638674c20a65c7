// A K-line view for the core tests: it makes the regions as the view's region layout does,
// records every request it sends (and still sends it), and can stand on the embedded market's
// center manager on a manual clock.
#pragma once

#include "centerhub/AbsCenterManager.h"
#include "ioview/kline/IoViewKLine.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace klinetest {

// One request as the view sent it.
struct T_SentReq {
    E_CommType eType = ECTUnknown;
    int iMarketId = -1;
    CString StrCode;
    int iKLineKind = -1;  // bars: the server kind
    int64_t iTime = 0;    // bars: the time they end at
    int iCount = 0;       // bars, information mines: how many
    int iFileKind = -1;   // public file: the kind
    UINT uiCrc = 0;
    CString StrDate;      // information mines: the date text
    bool bDirect = false; // handed to the center manager without the view base
};

class CTestKLineView : public CIoViewKLine {
public:
    void SendViewRequest(CMmiCommBase& Req, bool bDirect) override
    {
        T_SentReq r;
        r.eType = Req.GetCommType();
        r.bDirect = bDirect;
        if (auto* p = MmiCast<CMmiReqMerchKLine>(&Req)) {
            r.iMarketId = p->m_iMarketId, r.StrCode = p->m_StrMerchCode;
            r.iKLineKind = int(p->m_eKLineTypeBase);
            r.iTime = p->m_TimeSpecify.GetTime();
            r.iCount = p->m_iFrontCount;
        } else if (auto* p = MmiCast<CMmiReqRealtimePrice>(&Req)) {
            r.iMarketId = p->m_iMarketId, r.StrCode = p->m_StrMerchCode;
        } else if (auto* p = MmiCast<CMmiReqPublicFile>(&Req)) {
            r.iMarketId = p->m_iMarketId, r.StrCode = p->m_StrMerchCode;
            r.iFileKind = int(p->m_ePublicFileType);
            r.uiCrc = p->m_uiCRC32;
        } else if (auto* p = MmiCast<CMmiNewsReqLandMine>(&Req)) {
            r.iMarketId = p->m_iMarketId, r.StrCode = p->m_StrMerchCode;
            r.iCount = p->m_iCount;
            r.StrDate = p->m_StrUpdateTime;
        }
        aSent.push_back(r);
        CIoViewKLine::SendViewRequest(Req, bDirect);
    }
    int Count(E_CommType e) const
    {
        int n = 0;
        for (const T_SentReq& r : aSent)
            n += r.eType == e;
        return n;
    }
    const T_SentReq* First(E_CommType e) const
    {
        for (const T_SentReq& r : aSent)
            if (r.eType == e)
                return &r;
        return nullptr;
    }
    T_MerchNodeUserData* Main() const { return GetMainData(); }
    std::vector<T_SentReq> aSent;
};

// The embedded market on a manual clock at 2024-06-03 10:30 Beijing (a trading Monday).
inline T_CenterConfig KLineCenterConfig(const char* pszFolder, int64_t iStart = 1717381800)
{
    T_CenterConfig c;
    c.m_uSeed = 7;
    c.m_bManualClock = true;
    c.m_iStartTime = iStart;
    const char* home = std::getenv("VEXA_TEST_HOME");
    const std::filesystem::path dir =
        std::filesystem::path(home ? home : "/tmp/kline-test-" + std::to_string(getpid())) / pszFolder;
    std::filesystem::create_directories(dir);
    c.m_StrPrivateRoot = CString(((dir / "users").string()).c_str());
    c.m_StrAccountFile = CString(((dir / "accounts.ini").string()).c_str());
    return c;
}

// A K-line view in a pop-up parent over its own center manager.
class KLineCenterTest : public ::testing::Test {
protected:
    void Start(int64_t iStart = 1717381800)
    {
        center = CreateCenterManager(KLineCenterConfig("kline", iStart));
        ASSERT_NE(center, nullptr);
        for (int i = 0; i < 200 && !center->IsMarketReady(); ++i)
            center->WaitWorkerIdle(100);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr, nullptr));
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &parent, 1));
        view.SetCenterManager(center);
        platform::test::Pump();
    }
    void TearDown() override
    {
        if (view.m_hWnd)
            view.DestroyWindow();
        if (parent.m_hWnd)
            parent.DestroyWindow();
        platform::test::Pump();
        view.SetCenterManager(nullptr);
        if (center)
            center->Release();
    }
    // Lets the worker answer and the UI thread take the answers.
    void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            center->WaitWorkerIdle(60000);
            platform::test::Pump();
        }
    }
    CMerch* Find(int iMarketId, const wchar_t* pszCode)
    {
        CMerch* p = nullptr;
        center->GetMerchManager()->FindMerch(pszCode, iMarketId, p);
        return p;
    }

    CAbsCenterManager* center = nullptr;
    CWnd parent;
    CTestKLineView view;
};

}  // namespace klinetest
