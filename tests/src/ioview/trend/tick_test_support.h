// The tick view under test: it records every request it sends (and still sends it), the
// menus it pops up and the intraday pages it asks for; trading days built by hand.
#pragma once

#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/NewMenu.h"
#include "ioview/trend/IoViewTick.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace ticktest {

// What a request asked for.
struct T_SentReq {
    std::string kind;  // "kline", "price", "ticks"
    int iMarketId = -1;
    CString StrCode;
    int iReqTimeType = -1;
    int64_t iStart = 0, iEnd = 0, iSpecify = 0;
    int iCount = 0;
    int iKLineType = -1;
};

// One menu item as the user sees it: the path of popup texts and the item.
struct T_MenuItem {
    CString StrPath;
    UINT nId = 0;
    bool bChecked = false;
};

// What a K-line, price or deal request asks for.
inline T_SentReq DescribeRequest(CMmiCommBase& Req)
{
    T_SentReq r;
    if (auto* k = dynamic_cast<CMmiReqMerchKLine*>(&Req)) {
        r.kind = "kline";
        r.iMarketId = k->m_iMarketId, r.StrCode = k->m_StrMerchCode;
        r.iReqTimeType = int(k->m_eReqTimeType), r.iSpecify = k->m_TimeSpecify.GetTime();
        r.iCount = k->m_iFrontCount, r.iKLineType = int(k->m_eKLineTypeBase);
    } else if (auto* p = dynamic_cast<CMmiReqRealtimePrice*>(&Req)) {
        r.kind = "price";
        r.iMarketId = p->m_iMarketId, r.StrCode = p->m_StrMerchCode;
    } else if (auto* t = dynamic_cast<CMmiReqMerchTimeSales*>(&Req)) {
        r.kind = "ticks";
        r.iMarketId = t->m_iMarketId, r.StrCode = t->m_StrMerchCode;
        r.iReqTimeType = int(t->m_eReqTimeType), r.iStart = t->m_TimeStart.GetTime(), r.iEnd = t->m_TimeEnd.GetTime();
        r.iSpecify = t->m_TimeSpecify.GetTime(), r.iCount = t->m_iFrontCount;
    }
    return r;
}

// Every command item of a popup menu and its sub-menus, with the path of popup texts.
inline void WalkMenu(CNewMenu* pMenu, const CString& StrPath, std::vector<T_MenuItem>& aMenu)
{
    for (UINT i = 0; pMenu && i < pMenu->GetMenuItemCount(); ++i) {
        CString StrText;
        pMenu->GetMenuText(i, StrText, MF_BYPOSITION);
        const UINT nId = pMenu->GetMenuItemID(int(i));
        if (CNewMenu* pSub = pMenu->GetSubMenu(int(i))) {
            WalkMenu(pSub, StrPath + StrText + L"/", aMenu);
            continue;
        }
        T_MenuItem m;
        m.StrPath = StrPath + StrText;
        m.nId = nId;
        m.bChecked = (pMenu->GetMenuState(nId, MF_BYCOMMAND) & MF_CHECKED) != 0;
        aMenu.push_back(m);
    }
}

class CTestTickView : public CIoViewTick {
public:
    std::vector<T_SentReq> aSent;
    std::vector<T_MenuItem> aMenu;
    std::vector<CMerch*> aTrendPages;
    int iRepaints = 0;

    using CIoViewTick::DoTickCommand;

    DWORD SendTickRequest(CMmiCommBase& Req) override
    {
        aSent.push_back(DescribeRequest(Req));
        return CIoViewTick::SendTickRequest(Req);
    }
    void RepaintNow() override
    {
        ++iRepaints;
        CIoViewTick::RepaintNow();
    }
    void ShowTrendPage(CMerch* pMerch) override { aTrendPages.push_back(pMerch); }
    void Draw() override
    {
        ++iDraws;
        CIoViewTick::Draw();
    }
    int iDraws = 0;
    void TrackChartMenu(CNewMenu* pPopup, CPoint ptScreen) override
    {
        (void)ptScreen;
        aMenu.clear();
        WalkMenu(pPopup, CString(), aMenu);
    }
    std::vector<T_SentReq> Sent(const std::string& kind) const
    {
        std::vector<T_SentReq> a;
        for (const T_SentReq& r : aSent)
            if (r.kind == kind)
                a.push_back(r);
        return a;
    }
};

// A trading day with its sessions, given as market-time (Beijing) hours and minutes of a
// date; the day starts 90 minutes before its first open and ends at its last close.
inline CMarketIOCTimeInfo MakeDay(int yyyymmdd, std::initializer_list<std::pair<int, int>> aSessions)
{
    CMarketIOCTimeInfo d;
    const int y = yyyymmdd / 10000, m = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
    d.m_TimeTradingDay = GmtTimeFromDate(yyyymmdd);
    for (const auto& s : aSessions) {
        d.m_aOCTimes.Add(GmtTimeFromMarketTime(y, m, day, s.first / 100, s.first % 100));
        d.m_aOCTimes.Add(GmtTimeFromMarketTime(y, m, day, s.second / 100, s.second % 100));
    }
    d.m_TimeOpen = d.m_aOCTimes[0];
    d.m_TimeClose = d.m_aOCTimes[d.m_aOCTimes.GetSize() - 1];
    d.m_TimeInit = d.m_TimeOpen - CGmtTimeSpan(90 * 60);
    d.m_TimeEnd = d.m_TimeClose;
    return d;
}

// Takes a record a test added to a chart's node data back out and frees it; the chart frees the
// records it made itself.
inline void DropTestRecord(CIoViewChart& View, T_MerchNodeUserData* pData)
{
    for (INT_PTR i = View.m_MerchParamArray.GetSize() - 1; i >= 0; --i)
        if (View.m_MerchParamArray[i] == pData)
            View.m_MerchParamArray.RemoveAt(i);
    delete pData;
}

inline CGmtTime At(int yyyymmdd, int hhmm, int ss = 0)
{
    return GmtTimeFromMarketTime(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100, hhmm / 100, hhmm % 100, ss);
}

// A center manager over the embedded market on the manual clock at a market time.
inline T_CenterConfig TickCenterConfig(const char* pszFolder, int64_t iStart)
{
    T_CenterConfig c;
    c.m_uSeed = 11;
    c.m_bManualClock = true;
    c.m_iStartTime = iStart;
    const char* home = std::getenv("VEXA_TEST_HOME");
    const std::filesystem::path dir =
        std::filesystem::path(home ? home : "/tmp/tick-test-" + std::to_string(getpid())) / pszFolder;
    std::filesystem::create_directories(dir);
    c.m_StrPrivateRoot = CString(((dir / "users").string()).c_str());
    c.m_StrAccountFile = CString(((dir / "accounts.ini").string()).c_str());
    return c;
}

// A tick view over its own center manager at 14:00 of a trading Monday, in a pop-up parent.
constexpr int kToday = 20240603;     // a trading Monday
constexpr int kPrevDay = 20240531;   // the Friday before
constexpr int kMarket = 1;

class TickViewTest : public ::testing::Test {
protected:
    int64_t iStartTime = At(kToday, 1400).GetTime();  // the market clock at the start
    void SetUp() override
    {
        center = CreateCenterManager(ticktest::TickCenterConfig("tick", iStartTime));
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr,
                                    nullptr));
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &parent, 1));
        view.SetCenterManager(center);
        platform::test::Pump();
        CMarket* pMarket = center->GetMerchManager()->FindMarket(kMarket);
        ASSERT_NE(pMarket, nullptr);
        ASSERT_GT(pMarket->m_MerchsPtr.GetSize(), 0);
        merch = pMarket->m_MerchsPtr[0];
    }
    void TearDown() override
    {
        view.DestroyWindow();
        parent.DestroyWindow();
        platform::test::Pump();
        view.SetCenterManager(nullptr);
        if (center)
            center->Release();
    }
    bool Settle(const std::function<bool()>& done = [] { return false; })
    {
        for (int i = 0; i < 40; ++i) {
            center->WaitWorkerIdle(60000);
            platform::test::Pump();
            if (done())
                return true;
        }
        return done();
    }
    // The range requests of deals, in the order sent.
    std::vector<std::pair<int64_t, int64_t>> Ranges() const
    {
        std::vector<std::pair<int64_t, int64_t>> a;
        for (const T_SentReq& r : view.Sent("ticks"))
            if (r.iReqTimeType == ERTYSpecifyTime)
                a.push_back({r.iStart, r.iEnd});
        return a;
    }
    // The merchandise shown over iDays trading days, every page answered.
    void Load(int iDays)
    {
        view.OnVDataMerchChanged(merch->GetMarketId(), merch->GetCode(), merch);
        view.RequestViewData();
        ASSERT_TRUE(Settle([&] { return HasDealOn(kToday) || At(kToday, 930).GetTime() > iStartTime; }));
        if (iDays > 1) {
            view.SetRecentDays(iDays, true);
            ASSERT_TRUE(Settle([&] { return view.GetTradingDays().GetSize() == iDays; }));
        }
        Settle();
        view.RefreshRegion();
        view.Draw();
    }
    // The time of the newest deal shown on the chart (0 without deals).
    int64_t NewestDeal() const
    {
        const T_MerchNodeUserData* p = view.GetMainData();
        for (INT_PTR i = p ? p->m_aKLinesFull.GetSize() - 1 : -1; i >= 0; --i)
            if (p->m_aKLinesFull[i].m_fPriceClose > 0)
                return p->m_aKLinesFull[i].m_TimeCurrent.GetTime();
        return 0;
    }
    bool HasDealOn(int yyyymmdd) const
    {
        const T_MerchNodeUserData* p = view.GetMainData();
        for (INT_PTR i = 0; p && i < p->m_aKLinesFull.GetSize(); ++i)
            if (GetMarketDate(p->m_aKLinesFull[i].m_TimeCurrent) == yyyymmdd && p->m_aKLinesFull[i].m_fPriceClose > 0)
                return true;
        return false;
    }

    CAbsCenterManager* center = nullptr;
    CWnd parent;
    CTestTickView view;
    CMerch* merch = nullptr;
};

}  // namespace ticktest
