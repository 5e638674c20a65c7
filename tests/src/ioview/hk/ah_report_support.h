// The A/H comparison over the embedded market on a manual clock: a view whose requests, frame
// calls and menus the test reads, its pair file in a folder of its own, and prices set by hand.
#pragma once

#include "ioview/hk/IoViewAHReport.h"

#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/NewMenu.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"
#include "platform_test.h"
#include "../market_folder_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace ahtest {

namespace pt = platform::test;

inline std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

struct T_AHSent {
    std::string kind;  // "rt", "ah", "other"
    bool force = false;
    std::vector<std::string> keys;  // "market:code", the main key first
};

class CTestAHReport : public CIoViewAHReport {
public:
    std::vector<T_AHSent> sent;
    bool live = false;
    CString pairPath;
    bool frame = true;
    std::vector<CMerch*> charts;
    std::vector<CMerch*> linked;
    CArray<CIoViewBase*, CIoViewBase*> frameViews;
    std::vector<std::vector<CString>> menus;  // item texts of each menu tracked
    CSize extent{0, 0};                       // a measured column extent; (0, 0): the grid's

    int Requests(const char* pszKind) const
    {
        int n = 0;
        for (const T_AHSent& s : sent)
            n += s.kind == pszKind;
        return n;
    }
    const T_AHSent* LastRealtime() const
    {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->kind == "rt")
                return &*it;
        return nullptr;
    }
    CString GetPairFilePath() override { return pairPath; }
    void ClearBindIds() { m_aBindRelativeViewIds.RemoveAll(); }
    // The text of a cell as the grid would be told it.
    GV_ITEM Cell(int iRow, int iCol)
    {
        GV_ITEM Item;
        Item.row = iRow;
        Item.col = iCol;
        OnGridGetDispInfo(Item);
        return Item;
    }
    using CIoViewAHReport::OnTimer;

protected:
    DWORD SendViewRequest(CMmiCommBase& Req, DWORD bForce) override
    {
        T_AHSent s;
        s.force = bForce != 0;
        if (auto* p = dynamic_cast<CMmiReqRealtimePrice*>(&Req)) {
            s.kind = "rt";
            CArray<CMerchKey, const CMerchKey&> aKeys;
            p->GetAllMerchKeys(aKeys);
            for (INT_PTR i = 0; i < aKeys.GetSize(); ++i)
                s.keys.push_back(std::to_string(aKeys[i].m_iMarketId) + ":" + U8(aKeys[i].m_StrMerchCode));
        } else if (dynamic_cast<CMmiReqAHsym*>(&Req)) {
            s.kind = "ah";
        } else {
            s.kind = "other";
        }
        sent.push_back(s);
        return live ? CIoViewAHReport::SendViewRequest(Req, bForce) : 1;
    }
    bool HasMainFrame() const override { return frame; }
    void ShowChart(CMerch* pMerch) override { charts.push_back(pMerch); }
    void ChangeLinkedViews(CMerch* pMerch) override { linked.push_back(pMerch); }
    void GetFrameViews(CArray<CIoViewBase*, CIoViewBase*>& aViews) override { aViews.Copy(frameViews); }
    void TrackContextMenu(CNewMenu& Popup, CPoint) override
    {
        std::vector<CString> items;
        for (int i = 0; i < int(Popup.GetMenuItemCount()); ++i) {
            CNewMenuItemData* pData = Popup.FindMenuItem(UINT(i), MF_BYPOSITION);
            items.push_back(pData ? pData->m_szMenuText : CString());
        }
        menus.push_back(items);
    }
    CSize MeasureColumnExtent() override { return extent.cx > 0 ? extent : CIoViewAHReport::MeasureColumnExtent(); }
};

inline T_CenterConfig AHCenterConfig(const char* pszFolder)
{
    // 2024-06-03 10:30 Beijing, a trading Monday
    return IoTestMarketConfig(7, 1717381800, "ahreport", pszFolder);
}

struct T_Pair {
    int am;
    const char* a;
    int hm;
    const char* h;
};

class AHReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        center = CreateCenterManager(AHCenterConfig(Folder()));
        ASSERT_NE(center, nullptr);
        for (int i = 0; i < 200 && !center->IsMarketReady(); ++i)
            center->WaitWorkerIdle(100);
        ASSERT_TRUE(center->IsMarketReady());
        const char* home = std::getenv("VEXA_TEST_HOME");
        dir = std::filesystem::path(home ? home : "/tmp/ahreport-test-" + std::to_string(getpid())) / Folder() / "pairs";
        std::filesystem::create_directories(dir);
        pairFile = (dir / "AHConfig.xml").string();
        std::filesystem::remove(pairFile);
    }
    void TearDown() override
    {
        for (auto& p : hosts) {
            if (p->view.m_hWnd)
                p->view.DestroyWindow();
            if (p->parent.m_hWnd)
                p->parent.DestroyWindow();
        }
        pt::Pump();
        for (auto& p : hosts)
            p->view.SetCenterManager(nullptr);
        hosts.clear();
        if (center)
            center->Release();
    }
    virtual const char* Folder() const { return "ahreport"; }

    struct T_Host {
        CWnd parent;
        CTestAHReport view;
    };
    // A view over the test's pair file; its start-up (the list asked for, the file read) done.
    CTestAHReport& Make(int cx = 900, int cy = 400, bool bLive = false)
    {
        hosts.push_back(std::make_unique<T_Host>());
        T_Host& h = *hosts.back();
        h.view.live = bLive;
        h.view.pairPath = CString(CA2W(pairFile.c_str(), CP_UTF8));
        EXPECT_TRUE(h.parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 10, 10, cx, cy, nullptr,
                                      nullptr));
        h.view.SetCenterManager(center);
        EXPECT_TRUE(h.view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &h.parent, 1));
        pt::Pump();
        return h.view;
    }
    void WritePairs(const std::vector<T_Pair>& aPairs)
    {
        std::ofstream f(pairFile, std::ios::trunc);
        f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AHConfig>\n";
        for (const T_Pair& p : aPairs)
            f << "<s am=\"" << p.am << "\" a=\"" << p.a << "\" hm=\"" << p.hm << "\" h=\"" << p.h << "\"/>\n";
        f << "</AHConfig>\n";
    }
    void WriteRaw(const std::string& text)
    {
        std::ofstream f(pairFile, std::ios::trunc);
        f << text;
    }
    // A user of the local market (its files under the user's folder).
    bool LogIn(const wchar_t* user)
    {
        CString error;
        return center->OfflineLogin(user, error) && center->GetUserName() == user;
    }
    CMerch* Find(const wchar_t* code, int market) { return center->GetMerchManager()->FindMerch(code, market); }
    // The merchandise's record as a price answer would leave it.
    static void SetPrice(CMerch* m, float fNew, float fPrevClose, float fVolume = 1000, int64_t iTime = 1717381800)
    {
        CRealtimePrice* p = m->GetOrCreateRealtimePrice();
        p->m_fPriceNew = fNew;
        p->m_fPricePrevClose = fPrevClose;
        p->m_fVolumeTotal = fVolume;
        p->m_TimeCurrent = CMsTime(CGmtTime(iTime));
    }
    void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
    }

    CAbsCenterManager* center = nullptr;
    std::filesystem::path dir;
    std::string pairFile;
    std::vector<std::unique_ptr<T_Host>> hosts;
};

// The eight pairs of the embedded market.
inline const std::vector<T_Pair>& MarketPairs()
{
    static const std::vector<T_Pair> a = {
        {1, "600028", 2002, "00386"}, {1, "601857", 2002, "00857"}, {1, "601939", 2002, "00939"},
        {1, "688981", 2002, "00981"}, {1004, "002594", 2002, "01211"}, {1, "601398", 2002, "01398"},
        {1, "601318", 2002, "02318"}, {1, "601988", 2002, "03988"},
    };
    return a;
}

}  // namespace ahtest
