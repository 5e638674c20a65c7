// The extended Hong Kong panel over the embedded market, pictured in both skins: the stock
// page, the warrant page, the VCM banner with the CAS/VCM grid during a cooling-off window,
// the CAS banner in the closing auction, and a broker's view.
#include "single_report_support.h"
#include "market_pictures_support.h"

#include "ctrlpack/SkinManager.h"
#include "../../picture_checks.h"

#include <set>

using namespace hkpanel;

namespace {

// The panel's requests go to the market, and what it answers is delivered.
class MarketPanel : public ProbedPanel {
public:
    MarketPanel() { recordOnly = false; }
};

class SingleReportPictures : public hkpanel::MarketPictures {};

} // namespace

TEST_F(SingleReportPictures, PagesBannersAndTheBrokerViewInBothSkins)
{
    struct Case {
        const char* name;
        CGmtTime time;
        int market;
        const wchar_t* code;
        bool grid;    // the CAS/VCM grid switched on
        bool broker;  // the first broker of the buy queue's view
    } cases[] = {
        {"single_report_stock", At(1430), 2002, L"00700", false, false},
        {"single_report_warrant", At(1430), 2003, L"13502", false, false},
        {"single_report_vcm", At(1440), 2002, L"00700", true, false},
        {"single_report_cas", At(1600, 30), 2002, L"00700", true, false},
        {"single_report_broker", At(1430), 2002, L"00700", false, true},
    };
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            if (center)
                center->Release();
            center = CreateCenterManager(PictureMarketAt(c.time, "hkpanel"));
            ASSERT_NE(center, nullptr);
            ASSERT_TRUE(center->WaitWorkerIdle(20000));
            CWnd frame;
            ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, 960, 640, nullptr,
                                       nullptr));
            MarketPanel panel;
            panel.SetCenterManager(center);
            ASSERT_TRUE(panel.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 960, 640), &frame, 7));
            pt::Pump();
            CMerch* m = M(c.market, c.code);
            ASSERT_TRUE(m);
            // The broker names first, as the program has them once a page asked.
            panel.OnVDataMerchChanged(m->GetMarketId(), m->GetCode(), m);
            panel.RequestViewData();
            Settle();
            panel.RequestViewData();  // a warrant's underlying came with the first answers
            Settle();
            if (c.grid) {
                NM_GRIDVIEW nm = {};
                nm.hdr.hwndFrom = panel.GetGrid().GetSafeHwnd();
                nm.hdr.idFrom = CIoViewSingleReportEx::kGridId;
                nm.hdr.code = GVN_SELCHANGING;
                panel.SendMessage(WM_NOTIFY, CIoViewSingleReportEx::kGridId, reinterpret_cast<LPARAM>(&nm));
                Settle();
                EXPECT_TRUE(panel.GetCasVcmGrid().IsWindowVisible());
            }
            if (c.broker) {
                const LPARAM no = panel.GetGrid().GetItemData(6, 5);
                ASSERT_GT(no, 0) << "a broker at the head of the queue";
                panel.EnterBrokerView(int(no));
                Settle();
                EXPECT_GT(panel.GetBrokerGrid(true).GetItemText(0, 0).GetLength(), 0);
            }
            const std::string name = std::string(c.name) + (skin ? "_white.png" : "_black.png");
            pt::Pump();
            EXPECT_TRUE(pt::RenderToPng(frame.m_hWnd, pt::OutputPath(name)));
            // What each picture is about is there.
            const std::string what = c.name;
            EXPECT_EQ(panel.IsVcmActive(), what == "single_report_vcm");
            EXPECT_EQ(panel.IsCasActive(), what == "single_report_cas");
            EXPECT_EQ(panel.IsStockPage(), what != "single_report_warrant");
            EXPECT_EQ(panel.IsBrokerView(), what == "single_report_broker");
            EXPECT_TRUE(panel.GetGrid().GetItemText(5, 2).GetLength() > 0 || c.broker) << "the last price";
            // What was drawn: the skin's background is the panel's most common colour, and the
            // banner of a running VCM or CAS period carries more than its fill.
            const pt::Capture shot = pt::CaptureWindow(panel.m_hWnd);
            ASSERT_FALSE(shot.pixels.empty());
            EXPECT_EQ(picture::MostFrequent(shot), panel.GetIoViewColor(ESCBackground)) << name;
            for (const CRect& rc : {panel.GetVcmRect(), panel.GetCasRect()}) {
                if (rc.IsRectEmpty())
                    continue;
                std::set<COLORREF> inBanner;
                for (int y = rc.top; y < rc.bottom; ++y)
                    for (int x = rc.left; x < rc.right; ++x)
                        inBanner.insert(shot.at(x, y));
                EXPECT_GE(inBanner.size(), 2u) << name << ": the banner's text";
            }
            panel.DestroyWindow();
            frame.DestroyWindow();
            pt::Pump();
            panel.SetCenterManager(nullptr);
        }
    }
}
