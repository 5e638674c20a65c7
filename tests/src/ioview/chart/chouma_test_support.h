// A page frame as the K-line page lays it out: a K-line view with bars in one view manager and
// a chip view in another of the same group, with the frame's list of views; and a chip view
// standing alone in a window for the values of its distribution.
#pragma once

#include "app/MainFrm.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/chart/IoViewChouMa.h"
#include "ioview/childframe_support.h"
#include "ioview/kline/kline_draw_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pt = platform::test;

namespace choumatest {

// A chip view that counts its settings dialogs instead of showing them.
class CTestChouMa : public CIoViewChouMa {
public:
    int RunSettingDialog() override
    {
        ++iDialogs;
        return 0;
    }
    int iDialogs = 0;
};

// The frame's list of views, without a window of its own.
class CListFrame : public CMainFrame {};

// Bars around a price, one a weekday from 2023-01-02, with a volume of 1e6.
inline std::vector<CKLine> ChipBars(int iCount)
{
    std::vector<CKLine> a = klinetest::WeekdayBars(20230102, iCount);
    for (CKLine& k : a)
        k.m_fVolume = 1e6f;
    return a;
}

class ChouMaPage : public ::testing::Test {
protected:
    void MakePage(int iBars, int cx = 1000, int cy = 560, int iChipWidth = 240)
    {
        CKLineBParamMgr::Instance().SetKLineSpace(3);
        ReloadChouMaSettingOnNextUse();
        app = new frametest::NoRestartApp;
        ASSERT_NE(apptest::MakeDocument(*app), nullptr);
        list = new CListFrame;
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, L"终端", WS_OVERLAPPEDWINDOW, CRect(0, 0, cx + 40, cy + 80)));
        app->m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        page = CMPIDocTemplate::CreateMPIChildFrame(app->m_pDocTemplate, 128);
        ASSERT_TRUE(page);
        page->MoveWindow(0, 0, cx + 20, cy + 40);
        page->ShowWindow(SW_SHOW);
        pt::Pump();
        CRect rcPage;
        page->GetClientRect(&rcPage);
        const CRect rcChart(0, 0, cx - iChipWidth, cy), rcChip(cx - iChipWidth, 0, cx, cy);
        chartManager = Manager(rcChart);
        chipManager = Manager(rcChip);
        pMerch = center.Add(0, 1, L"600001", L"测试股份");
        ASSERT_TRUE(chartManager->AddIoView(&chart));  // the managers own their views
        chart.SetCenterManager(&center);
        chart.MoveWindow(CRect(CPoint(0, 0), rcChart.Size()));
        chart.ShowWindow(SW_SHOW);
        chart.InitialIoViewFace(&chart);
        pt::Pump();
        bars = ChipBars(iBars);
        chart.ShowBars(pMerch, bars);
        chart.RefreshRegion();
        pt::Pump();
        chart.Draw();
        pt::Pump();
        chart.Draw();
        ASSERT_TRUE(chipManager->AddIoView(&chip));
        chip.SetCenterManager(&center);
        chip.MoveWindow(CRect(CPoint(0, 0), rcChip.Size()));
        chip.ShowWindow(SW_SHOW);
        chip.OnVDataMerchChanged(1, L"600001", pMerch);
        pt::Pump();
    }
    void TearDown() override
    {
        for (CIoViewManager* p : managers)
            if (p->m_hWnd)
                p->DestroyWindow();
        if (app)
            app->m_pMainWnd = nullptr;
        if (main && ::IsWindow(main->m_hWnd))
            main->DestroyWindow();
        pt::Pump();
        for (CIoViewManager* p : managers)
            delete p;
        delete list;
        apptest::DropQuitMessages();
        delete app;
        ReloadChouMaSettingOnNextUse();
    }
    CIoViewManager* Manager(const CRect& rc)
    {
        auto* p = new CIoViewManager;
        managers.push_back(p);
        EXPECT_TRUE(p->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, page, CIoViewManager::kControlId));
        p->MoveWindow(rc);
        p->SetGroupId(1);
        return p;
    }
    // The chart's event as the chart posts it.
    void Post(int iKind, float fValue = 0, long lTime = 0)
    {
        ASSERT_TRUE(PostChartUpdateMessage(chart.m_hWnd, iKind, fValue, lTime));
        pt::Pump();
    }
    long TimeOf(size_t i) const { return long(bars[i].m_TimeCurrent.GetTime()); }

    frametest::NoRestartApp* app = nullptr;
    CListFrame* list = nullptr;
    CMDIFrameWnd* main = nullptr;
    CMPIChildFrame* page = nullptr;
    std::vector<CIoViewManager*> managers;
    CIoViewManager *chartManager = nullptr, *chipManager = nullptr;
    charttest::CMerchCenter center;
    CMerch* pMerch = nullptr;
    klinetest::CDrawKLineView& chart = *new klinetest::CDrawKLineView;
    CTestChouMa& chip = *new CTestChouMa;
    std::vector<CKLine> bars;
};

}  // namespace choumatest
