// The side-by-side view over the embedded market in its three layouts, pictured in both skins:
// a 3 x 3 grid of K-line cells, a 2 x 3 grid of trend cells and three columns of a K-line cell
// above a trend cell, each with a highlighted cell.
#include "../picture_checks.h"
#include "market_pictures_support.h"

#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewDuoGuTongLie.h"
#include "ioview/trend/IoViewTrend.h"
#include "plotcore/MerchNodeUserData.h"

#include <string>

namespace pt = platform::test;

namespace {

class DuoGuPictures : public hkpanel::MarketPictures {};

TEST_F(DuoGuPictures, TheThreeLayoutsInBothSkins)
{
    const struct {
        const char* name;
        int type, rows, cols, active;
    } cases[] = {
        {"duogu_kline_3x3", 0, 3, 3, 4},
        {"duogu_trend_2x3", 1, 2, 3, 2},
        {"duogu_kline_trend_3", 2, 2, 3, 1},
    };
    center = CreateCenterManager(hkpanel::PictureMarketAt(hkpanel::At(1440), "duogu"));
    ASSERT_NE(center, nullptr);
    ASSERT_TRUE(center->WaitWorkerIdle(20000));
    CMerch* pFirst = M(1, L"600000");
    ASSERT_NE(pFirst, nullptr);
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (skin ? " white" : " black"));
            CWnd frame;
            ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 760, nullptr,
                                       nullptr));
            CIoViewDuoGuTongLie view;
            view.SetCenterManager(center);
            ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE, &frame, CRect(0, 0, 1200, 760), 7));
            view.SetSubView(c.type, c.rows, c.cols);
            view.ShowMerch(pFirst);
            view.SetActiveSubView(c.active);
            // The answers, then the cells' redraw timers (axes widened to their labels).
            for (int i = 0; i < 3; ++i) {
                Settle();
                pt::MakeTimersDue();
                pt::Pump();
            }
            // The page lays the view out again once its cells have their data, as a page does.
            view.MoveWindow(0, 0, 1199, 760);
            view.MoveWindow(0, 0, 1200, 760);
            pt::MakeTimersDue();
            pt::Pump();
            CArray<CIoViewBase*, CIoViewBase*> aViews;
            view.GetSubViews(aViews);
            // Every cell shows its merchandise's bars (or minutes).
            ASSERT_EQ(aViews.GetSize(), c.rows * c.cols);
            for (INT_PTR i = 0; i < aViews.GetSize(); ++i) {
                auto* pChart = DYNAMIC_DOWNCAST(CIoViewChart, aViews[i]);
                ASSERT_NE(pChart, nullptr);
                ASSERT_GT(pChart->m_MerchParamArray.GetSize(), 0) << i;
                EXPECT_GT(pChart->m_MerchParamArray[0]->m_aKLinesFull.GetSize(), 0) << "cell " << i;
                EXPECT_FALSE(pChart->m_bShowKlineOutline) << "cell " << i;
            }
            EXPECT_TRUE(pt::RenderToPng(frame.m_hWnd, pt::OutputPath(std::string(c.name) + (skin ? "_white" : "_black") + ".png")));
            // Drawn: the cells' charts, not a blank area.
            EXPECT_GE(picture_checks::ColourCount(pt::CaptureWindow(view.m_hWnd)), 4u) << c.name;
            view.DestroyWindow();
            frame.DestroyWindow();
        }
    }
}

}  // namespace
