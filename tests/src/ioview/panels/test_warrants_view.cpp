// The warrants report as the user sees it: 00700's calls and puts under the filter bar, in
// both skins.
#include "ioview/panels/IoViewWarrantsReport.h"

#include "ioview/report/report_test_support.h"
#include "ioview/hk/deriv_cells_support.h"

#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace pt = platform::test;

TEST(WarrantsView, PicturesInBothSkins)
{
    for (int skin : {ESTBlack, ESTWhite}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CAbsCenterManager* center = CreateCenterManager(ReportCenterConfig("warrants-view"));
        ASSERT_NE(center, nullptr);
        {
            CWnd parent;
            ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1180, 360, nullptr,
                                        nullptr));
            CIoViewWarrantsReport view;
            ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1180, 360), &parent, 1));
            view.SetCenterManager(center);
            pt::Pump();
            CMerch* stock = center->GetMerchManager()->FindMerch(L"00700", 2002);
            ASSERT_TRUE(stock);
            stock->m_aLinkMerchs.RemoveAll();
            for (const wchar_t* code : {L"13502", L"14218"})
                stock->m_aLinkMerchs.Add(center->GetMerchManager()->FindMerch(code, 2003));
            view.SetLinkMerch(stock);
            view.OnVDataLinkMerchUpdate(stock);
            ASSERT_EQ(view.GetList().aAll.GetSize(), 2);
            CMerch* call = view.GetList().aAll[0];
            // Up to 10 s: the sanitized build on a loaded machine answers many times slower.
            for (int i = 0; i < 1000 && !(call->m_pRealtimePrice && call->m_pFinanceData && !call->m_pFinanceData->IsEmpty() &&
                                         stock->m_pRealtimePrice);
                 ++i) {
                pt::Pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            EXPECT_TRUE(call->m_pRealtimePrice);
            view.UiNotifyUpdate();
            pt::Pump();
            // The first drawing finds the texts; the columns they need follow a moment later.
            pt::CaptureWindow(parent.m_hWnd);
            pt::MakeTimersDue(view.m_hWnd);
            pt::Pump();
            // No figure is cut: every shown cell's text fits its column in the font it is drawn in.
            int iChecked = 0;
            for (int row = 1; row <= 2; ++row)
                iChecked += ExpectCellsFitTheirColumns(view.GetGrid(), view.GetCellCache(), view.GetRowMerch(row),
                                                      CIoViewWarrantsReport::kReportType);
            EXPECT_GT(iChecked, 20);
            ASSERT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(skin == ESTWhite ? "warrants_report_white.png"
                                                                                        : "warrants_report_black.png")));
            view.DestroyWindow();
            parent.DestroyWindow();
            pt::Pump();
            view.SetCenterManager(nullptr);
        }
        center->Release();
    }
    CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), false);
}
