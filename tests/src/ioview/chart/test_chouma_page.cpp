// The shipped K-line page: its right pane holds the quote panel and, as tabs, the capital flow,
// the chip profile and the web capital flow; the frame's chip and capital-flow commands open
// the page and bring their tab to the front, where the chip view follows the page's K-line.
#include "app/session_support.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/chart/IoViewChouMa.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewCapitalFlow.h"
#include "ioview/panels/IoViewWebCapitalFlow.h"
#include "ioview/price/IoViewPrice.h"
#include "quotemodel/Merch.h"
#include "plotcore/ChartRegion.h"

#include <gtest/gtest.h>


namespace pt = platform::test;

namespace {

class KLinePageTabs : public apptest::FrameSessionTest<CMainFrame> {
protected:
    void SetUp() override
    {
        ReloadChouMaSettingOnNextUse();
        ASSERT_NO_FATAL_FAILURE(OpenFrameSession("klinetabs", L"tabsuser"));
    }
    void TearDown() override
    {
        apptest::FrameSessionTest<CMainFrame>::TearDown();
        ReloadChouMaSettingOnNextUse();
    }
    // The manager of the active page that holds a view of the class, and that view.
    template <class T>
    T* Find(CIoViewManager*& pManager)
    {
        auto* pPage = dynamic_cast<CMPIChildFrame*>(frame->MDIGetActive());
        for (CIoViewManager* m : pPage ? pPage->GetIoViewManagers() : std::vector<CIoViewManager*>())
            for (int i = 0; i < m->GetIoViewCount(); ++i)
                if (auto* p = dynamic_cast<T*>(m->GetIoView(i))) {
                    pManager = m;
                    return p;
                }
        return nullptr;
    }
};

TEST_F(KLinePageTabs, TheCommandsBringTheirTabToTheFrontOfTheRightPane)
{
    frame->SendMessage(WM_COMMAND, CMainFrame::MenuActionCmd::KLineChouMa, 0);
    pt::Pump();
    CIoViewManager* pPane = nullptr;
    CIoViewChouMa* pChip = Find<CIoViewChouMa>(pPane);
    ASSERT_TRUE(pChip) << "the K-line page holds the chip view";
    // The pane's four tabs, the quote panel first.
    ASSERT_EQ(pPane->GetIoViewCount(), 4);
    EXPECT_TRUE(dynamic_cast<CIoViewPrice*>(pPane->GetIoView(0)));
    EXPECT_TRUE(dynamic_cast<CIoViewCapitalFlow*>(pPane->GetIoView(1)));
    EXPECT_TRUE(dynamic_cast<CIoViewWebCapitalFlow*>(pPane->GetIoView(3)));
    EXPECT_EQ(pPane->GetIoView(pPane->GetCurTab()), pChip);
    EXPECT_TRUE(pChip->IsWindowVisible());
    // The chip view follows the page's K-line (whose bars the offline session does not bring).
    CIoViewManager* pChartManager = nullptr;
    CIoViewKLine* pChart = Find<CIoViewKLine>(pChartManager);
    ASSERT_TRUE(pChart);
    EXPECT_EQ(pChip->GetFollowedChart(), pChart);
    EXPECT_NE(pChartManager, pPane);
    ASSERT_TRUE(pChip->GetMerchXml());
    EXPECT_EQ(pChip->GetMerchXml()->GetCode(), L"600000");
    EXPECT_EQ(pChip->GetChartRect().top, pChart->m_pRegionMain->GetRectCurves().top) << "beside its price region";

    frame->SendMessage(WM_COMMAND, CMainFrame::MenuActionCmd::KLineCapitalFlow, 0);
    pt::Pump();
    CIoViewWebCapitalFlow* pWeb = Find<CIoViewWebCapitalFlow>(pPane);
    ASSERT_TRUE(pWeb);
    EXPECT_EQ(pPane->GetIoView(pPane->GetCurTab()), pWeb);
    EXPECT_FALSE(pChip->IsWindowVisible());

    // The capital-flow tab, as a click on it brings it to the front.
    pPane->ActivateTabByRuntimeClass(RUNTIME_CLASS(CIoViewCapitalFlow));
    EXPECT_TRUE(dynamic_cast<CIoViewCapitalFlow*>(pPane->GetIoView(pPane->GetCurTab())));
    EXPECT_FALSE(pWeb->IsWindowVisible());
}

}  // namespace
