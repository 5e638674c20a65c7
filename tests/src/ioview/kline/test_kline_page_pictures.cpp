// Pictures of the K-line view as its page shows it: day and 5-minute bars with moving
// averages, volume and MACD, an ex-rights mark (and on day bars a user note and an
// information mine) over the bars, and the floating data window of a bar, in both skins.
#include "kline_draw_view.h"
#include "../../picture_checks.h"

#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "dialog/blocks/UserNoteInfo.h"
#include "quotemodel/TimeInterval.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// Bars of 5 minutes across two sessions of two days (48 a day), built on day bars' prices.
std::vector<CKLine> FiveMinuteBars(const std::vector<CKLine>& aDays)
{
    std::vector<CKLine> a;
    for (int i = 0; i < 96; ++i) {
        const int iDay = i / 48, iSlot = i % 48;
        const int iMinute = iSlot < 24 ? 9 * 60 + 35 + iSlot * 5 : 13 * 60 + 5 + (iSlot - 24) * 5;
        CKLine k = aDays[size_t(i)];
        k.m_TimeCurrent = GmtTimeFromMarketTime(2024, 3, 4 + iDay, iMinute / 60, iMinute % 60);
        a.push_back(k);
    }
    return a;
}

TEST(KLinePagePictures, DayAndFiveMinuteChartsWithMarksAndTheDataWindowInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    charttest::CMerchCenter center;
    CMerch* pMerch = center.Add(0, 1, L"600001", L"测试股份");
    const std::vector<CKLine> aDays = klinetest::WeekdayBars(20231002, 110);
    const std::vector<CKLine> aMinutes = FiveMinuteBars(aDays);
    CUserNoteInfoManager& Notes = CUserNoteInfoManager::Instance();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        for (int iChart = 0; iChart < 2; ++iChart) {
            SCOPED_TRACE(std::string(skin ? "white " : "black ") + (iChart ? "5 minutes" : "days"));
            const std::vector<CKLine>& aBars = iChart == 0 ? aDays : aMinutes;
            klinetest::T_KLineWindow w;
            w.Make(1000, 640);
            klinetest::CDrawKLineView& v = *w.view;
            ASSERT_EQ(v.AddSubRegion(0, 0, 0, 0), 1);
            ASSERT_EQ(v.AddSubRegion(0, 0, 0, 0), 1);
            // The marks: an ex-rights day, a note and an information mine, each on a shown bar.
            const size_t iMarked = aBars.size() - 30;
            pMerch->m_aWeightDatas.RemoveAll();
            CWeightData wd;
            wd.m_TimeCurrent = iChart == 0 ? aBars[iMarked].m_TimeCurrent : GmtTimeFromDate(20240305);
            wd.m_fDividend = 0.3f;
            pMerch->m_aWeightDatas.Add(wd);
            Notes.ResetForTest();
            T_UserNoteInfo note;
            note.m_uUniqueId = 7;
            note.m_Time = aBars[iMarked + 8].m_TimeCurrent;
            Notes.AddUserNoteHeader(pMerch->GetKey(), note);
            v.ShowBars(pMerch, aBars, iChart == 0 ? ENTIDay : ENTIMinute5);
            v.m_LandMines[aBars[iMarked + 16].m_TimeCurrent.GetTime()] = {{1, 0, L"年度报告", L""}};
            v.ShowVolume(0);
            ASSERT_NE(v.AddIndex(v.m_pRegionMain, L"MA", 1, false), nullptr);
            ASSERT_NE(v.AddIndex(v.m_SubRegions[1].m_pSubRegionMain, L"MACD", 1, false), nullptr);
            v.UpdateCrossColor();
            v.RefreshRegion();
            pt::Pump();
            v.Draw();
            pt::Pump();  // axes that their labels found too narrow are widened and drawn again
            v.Draw();
            // The data window of a bar near the right edge, as the cross cursor shows it.
            CKLine k = aBars[aBars.size() - 12];
            CString StrDate, StrTime;
            Time2DateTimeStrings(k.m_TimeCurrent, iChart == 0 ? ENTIDay : ENTIMinute5, StrDate, StrTime, false);
            v.SetFloatData(v.GetFloatGrid(), k, aBars[aBars.size() - 13].m_fPriceClose, k.m_fPriceHigh, StrDate, StrTime, 2);
            pt::Pump();
            const std::string name = std::string("kline_page_") + (iChart ? "5min_" : "day_") + (skin ? "white" : "black") + ".png";
            EXPECT_TRUE(pt::RenderToPng(w.parent.m_hWnd, pt::OutputPath(name)));
            EXPECT_TRUE(picture::ShowsColours(v.m_hWnd, v.m_pRegionMain->GetRectCurves(), {v.GetIoViewColor(ESCKLineRise), v.GetIoViewColor(ESCKLineFall)}));
            EXPECT_TRUE(picture::GridTextsDrawn(*v.GetFloatGrid())) << "the data window";

            // Every mark was placed over the bars, inside the main region.
            const CRect rcMain = v.m_pRegionMain->GetRectView();
            int iWeights = 0;
            for (const CRect& rc : v.m_aWeightRects)
                iWeights += !rc.IsRectEmpty() && rcMain.PtInRect(rc.CenterPoint()) ? 1 : 0;
            EXPECT_EQ(iWeights, 1) << "the ex-rights mark";
            // Notes and information mines belong to day bars: a minute chart leaves them out.
            ASSERT_EQ(v.m_aUserNoteRects.size(), iChart == 0 ? 1u : 0u);
            ASSERT_EQ(v.m_aLandMineRects.size(), iChart == 0 ? 1u : 0u);
            if (iChart == 0) {
                EXPECT_TRUE(rcMain.PtInRect(v.m_aUserNoteRects.front().rc.CenterPoint()));
                EXPECT_TRUE(rcMain.PtInRect(v.m_aLandMineRects.front().rc.CenterPoint()));
            }
            // Every axis is as wide as its widest label: none is cut at the edge.
            for (INT_PTR i = 0; i < v.m_SubRegions.GetSize(); ++i) {
                CChartRegion* pAxis = v.m_SubRegions[i].m_pSubRegionYRight;
                ASSERT_NE(pAxis, nullptr);
                EXPECT_GE(pAxis->GetRectView().Width(), pAxis->m_iAxisTextMaxWidth + v.GetYAxisLabelInset())
                    << "sub region " << i;
            }
            EXPECT_GE(v.m_pRegionRightY->GetRectView().Width(), v.m_pRegionRightY->m_iAxisTextMaxWidth + v.GetYAxisLabelInset());
            // The data window: shown, whole inside the view, its rows filled.
            CGridCtrl* pGrid = v.GetFloatGrid();
            ASSERT_NE(pGrid, nullptr);
            EXPECT_TRUE(pGrid->IsWindowVisible());
            CRect rcGrid, rcView;
            pGrid->GetWindowRect(&rcGrid);
            v.GetWindowRect(&rcView);
            CRect rcInside;
            rcInside.IntersectRect(rcGrid, rcView);
            EXPECT_EQ(rcInside, rcGrid) << "not clipped by the view";
            Notes.ResetForTest();
            pMerch->m_aWeightDatas.RemoveAll();
        }
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

}  // namespace
