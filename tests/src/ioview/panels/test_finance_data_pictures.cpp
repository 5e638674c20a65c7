// Pictures of the finance sheet over the embedded market, in both skins: a Hong Kong company
// (00700, the general layout) and two banks (600000 and 00005, the bank layout).
#include "../picture_checks.h"
#include "ioview/panels/IoViewFinanceData.h"

#include "ctrlpack/SkinManager.h"
#include "ioview/panels/signals_test_support.h"

#include <functional>
#include <string>

using namespace signaltest;
namespace pt = platform::test;

namespace {

class FinancePictures : public SignalsTest {
protected:
    void SetUp() override
    {
        SignalsTest::SetUp();
        // The pictures need real figures, so the document is pointed at the embedded market once
        // the base class has set it up.
        app.m_pDocument->m_pAbsCenterManager = s_pMarket;
        iSkin = CSkinManager::GetSkinType();
    }
    void TearDown() override
    {
        CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), false);
        SignalsTest::TearDown();
    }
    // Runs the whole cycle once per skin: new frame and view, wait for the data, write the
    // picture, then the caller's check while the view still exists.
    void Picture(const std::string& name, CMerch* pMerch, const std::function<void(CIoViewFinanceData&)>& check)
    {
        for (int skin = 0; skin <= 1; ++skin) {
            SCOPED_TRACE(name + (skin ? " white" : " black"));
            CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
            CWnd frame;
            ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, 840, 640, nullptr, nullptr));
            CIoViewFinanceData view;
            view.SetCenterManager(s_pMarket);
            ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 840, 640), &frame, 9));
            view.OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
            // Price and finance data arrive from the market's worker and reach the grid through
            // messages, so each round waits for the one and pumps the other. After 40 rounds the
            // loop gives up without failing; an empty price cell is then reported by the check.
            for (int i = 0; i < 40 && !(pMerch->m_pFinanceData && pMerch->m_pRealtimePrice &&
                                        !view.GetGrid().GetItemText(1, 1).IsEmpty()); ++i) {
                s_pMarket->WaitWorkerIdle(60000);
                pt::Pump();
            }
            view.Invalidate();
            pt::Pump();
            EXPECT_TRUE(pt::RenderToPng(frame.m_hWnd, pt::OutputPath(name + (skin ? "_white.png" : "_black.png"))));
            // Drawn: figures over the skin's background.
            EXPECT_GE(picture_checks::ColourCount(pt::CaptureWindow(view.m_hWnd)), 3u) << name;
            check(view);
            // The child goes before its frame, and the last pump clears messages still queued for
            // both.
            view.DestroyWindow();
            frame.DestroyWindow();
            pt::Pump();
        }
    }
    int iSkin = 0;
};

}  // namespace

TEST_F(FinancePictures, GeneralAndBankSheets)
{
    const struct {
        const char* name;
        int market;
        const wchar_t* code;
        const wchar_t* title;  // row 5 of column B tells the layout
    } cases[] = {
        {"finance_sheet_00700", 2002, L"00700", L" 每股现金流动(元)"},
        {"finance_sheet_bank_600000", 1, L"600000", L" 资本充足比率(%)"},
        {"finance_sheet_bank_00005", 2002, L"00005", L" 资本充足比率(%)"},
    };
    for (const auto& c : cases) {
        CMerch* pMerch = Find(c.market, c.code);
        ASSERT_TRUE(pMerch);
        Picture(c.name, pMerch, [&](CIoViewFinanceData& v) {
            CGridCtrlSys& g = v.GetGrid();
            // Grid row 6 is data row 5, since the header takes row 0. The title differs between
            // the general and the bank layout.
            EXPECT_EQ(g.GetItemText(6, 2), c.title);
            EXPECT_FALSE(g.GetItemText(1, 1).IsEmpty());   // the price
            EXPECT_NE(g.GetItemText(1, 1).Find(L"["), -1);
            // Market 1 reports in yuan and the Hong Kong market in Hong Kong dollars, both in
            // millions.
            EXPECT_EQ(g.GetItemText(2, 5), c.market == 1 ? L"(百万人民币)" : L"(百万港币)");
            EXPECT_FALSE(g.GetItemText(22, 5).IsEmpty());  // the equity
        });
    }
}
