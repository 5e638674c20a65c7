// A quote panel in a window over the embedded market (manual clock), with hand-made markets
// of every report type the embedded market lacks, and a fixed realtime and finance record
// for every hand-made merchandise.
#pragma once

#include "ioview/price/IoViewPrice.h"

#include "centerhub/AbsCenterManager.h"
#include "config/ConfigManager.h"
#include "ctrlpack/GridCellSys.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// The configuration's buy/sell settings, set by the tests.
struct ConfigManagerTestAccess {
    static void SetBuySellType(int iType) { CConfigManager::Instance()->m_iBuySellType = iType; }
    static void SetBuySellMarkets(const std::vector<T_BuySellMarket*>& a) { CConfigManager::Instance()->m_aBuySellMarkets = a; }
};

namespace pricetest {

namespace pt = platform::test;

inline std::string U8(const CString& s)
{
    return std::string(CT2A(s, CP_UTF8));
}

// The first market id of the hand-made markets: report type t is market kFirstMarket + t.
constexpr int kFirstMarket = 9000;

inline T_CenterConfig ManualConfig()
{
    T_CenterConfig c;
    c.m_uSeed = 7;
    c.m_bManualClock = true;
    c.m_iStartTime = 1717381800;  // 2024-06-03 10:30 Beijing, a trading Monday
    const char* home = std::getenv("VEXA_TEST_HOME");
    const std::string dir = std::string(home ? home : "/tmp/price-test-" + std::to_string(getpid())) + "/price";
    std::filesystem::create_directories(dir);
    c.m_StrPrivateRoot = CString((dir + "/users").c_str());
    c.m_StrAccountFile = CString((dir + "/accounts.ini").c_str());
    return c;
}

// The fixed realtime record every layout is shown from.
inline void FillRecord(CRealtimePrice& p)
{
    p = CRealtimePrice();
    p.m_fPricePrevClose = 10.f;
    p.m_fPricePrevAvg = 9.5f;  // previous settlement
    p.m_fPriceNew = 10.5f;
    p.m_fPriceOpen = 9.8f;
    p.m_fPriceHigh = 10.8f;
    p.m_fPriceLow = 9.6f;
    p.m_fPriceAvg = 10.2f;
    p.m_fVolumeCur = 12.f;
    p.m_fVolumeTotal = 123456.f;
    p.m_fAmountTotal = 250000000.f;
    p.m_fBuyVolume = 70000.f;   // dealt at the ask: outer volume
    p.m_fSellVolume = 53456.f;  // dealt at the bid: inner volume
    p.m_fHoldPrev = 4800.f;
    p.m_fHoldCur = 6.f;
    p.m_fHoldTotal = 5000.f;
    p.m_fVolumeRate = 1.25f;
    p.m_fPriceLimitUp = 11.f;
    p.m_fPriceLimitDown = 9.f;
    p.m_fTradeRate = 3.5f;
    p.m_fPeRate = 15.2f;
    for (int i = 0; i < 5; ++i) {
        p.m_astBuyPrices[i].m_fPrice = 10.4f - 0.1f * float(i);
        p.m_astBuyPrices[i].m_fVolume = float(100 * (i + 1));
        p.m_astSellPrices[i].m_fPrice = 10.6f + 0.1f * float(i);
        p.m_astSellPrices[i].m_fVolume = float(50 * (i + 1));
    }
}

// Share capital and net assets: the market values and the price-to-book ratio.
inline void FillFinance(CFinanceDataNew& f)
{
    f = CFinanceDataNew();
    f.SetWord(10, 2e8f);  // total shares
    f.SetWord(11, 1e8f);  // circulating shares
    f.SetWord(18, 2.1f);  // net assets per share
}

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConfigManagerTestAccess::SetBuySellType(1);
        ConfigManagerTestAccess::SetBuySellMarkets({});
        center = CreateCenterManager(ManualConfig());
        ASSERT_NE(center, nullptr);
        CMerchManager* manager = center->GetMerchManager();
        CBreed* breed = manager->AddBreed(90, L"测试");
        for (int t = 0; t <= 17; ++t) {
            CMarketInfo info;
            info.m_iMarketId = kFirstMarket + t;
            info.m_eMarketReportType = E_ReportType(t);
            CMarket* market = manager->AddMarket(*breed, info);
            ASSERT_NE(market, nullptr);
            for (const wchar_t* code : {L"T1", L"BRC", L"BRBW"}) {
                CMerchInfo mi;
                mi.m_iMarketId = kFirstMarket + t;
                mi.m_StrMerchCode = code;
                mi.m_StrMerchCnName = L"样本";
                mi.m_iSaveDec = 2;
                CMerch* m = manager->AddMerch(*market, mi);
                FillRecord(*m->GetOrCreateRealtimePrice());
                FillFinance(*m->GetOrCreateFinanceData());
            }
        }
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 360, 700, nullptr,
                                    nullptr));
        panel.SetCenterManager(center);
        ASSERT_TRUE(panel.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 360, 700), &parent, 1));
        pt::Pump();
    }

    void TearDown() override
    {
        panel.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
        panel.SetCenterManager(nullptr);
        center->Release();
        ConfigManagerTestAccess::SetBuySellMarkets({});
        ConfigManagerTestAccess::SetBuySellType(1);
    }

    CMerch* Merch(int iReportType, const wchar_t* code = L"T1")
    {
        return center->GetMerchManager()->FindMerch(code, kFirstMarket + iReportType);
    }

    void Show(CMerch* m) { panel.OnVDataMerchChanged(m->GetMarketId(), m->GetCode(), m); }

    CString Text(int r, int c) const
    {
        CGridCellBase* cell = panel.m_GridCtrl.GetCell(r, c);
        if (!cell)
            return L"<none>";
        if (auto* sym = dynamic_cast<CGridCellSymbol*>(cell))
            return sym->GetShowText();
        return cell->GetText();
    }

    // Rise 1, fall -1, flat 0 of a symbol cell; 100 + the face colour of a plain one.
    int Colour(int r, int c) const
    {
        CGridCellBase* cell = panel.m_GridCtrl.GetCell(r, c);
        if (auto* sym = dynamic_cast<CGridCellSymbol*>(cell))
            return sym->GetSymbolMark();
        if (auto* sys = dynamic_cast<CGridCellSys*>(cell))
            return 100 + sys->GetDefaultTextColorIndex();
        return -100;
    }

    CAbsCenterManager* center = nullptr;
    CWnd parent;
    CIoViewPrice panel;
};

} // namespace pricetest
