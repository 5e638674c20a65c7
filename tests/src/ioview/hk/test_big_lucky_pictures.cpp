// The Hong Kong single-security panel over the embedded market, pictured in both skins: a
// stock, a warrant, the VCM box with the detail grid during a cooling-off period, the CAS box
// in the closing auction, broker mode, and the followed-brokers dialog over a panel whose
// followed broker is coloured.
#include "../picture_checks.h"
#include "big_lucky_support.h"
#include "../../picture_checks.h"
#include "../panels/market_pictures_support.h"

#include "commdlg.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/hk/DlgFavBroker.h"
#include "quotemodel/UtilTool.h"

using namespace biglucky;

namespace {

// Renders the panel to PNG files in both skins and checks its state and colours beside each
// picture. Here the panel works against a real center manager over an embedded market, so
// recordOnly is switched off and its requests bring answers. Both tests follow one path: change
// the skin, replace the center, create a frame with a panel in it, pass in a merchandise, request
// its data and settle before reading cells. The order matters at the end too, because the panel
// must let go of the center before the next round releases it.
class MarketBigLucky : public ProbedBigLucky {
public:
    MarketBigLucky() { recordOnly = false; }
};

class BigLuckyPictures : public hkpanel::MarketPictures {
protected:
    // The store of followed brokers is a singleton that outlives the fixture. It is cleared here
    // as well as in the dialog test, since a failed ASSERT returns early and would otherwise leave
    // a coloured broker for the next test.
    void TearDown() override
    {
        MarketPictures::TearDown();
        CFavBrokerStore::Instance()->Clear();
    }
};

} // namespace

TEST_F(BigLuckyPictures, StockWarrantBoxesAndBrokerModeInBothSkins)
{
    // The market's time decides which box appears: the same stock 00700 has none at 1430, the VCM
    // box at 1440 and the CAS box at 1600. The grid flag opens the detail grid and the broker flag
    // enters broker mode.
    struct Case {
        const char* name;
        CGmtTime time;
        int market;
        const wchar_t* code;
        bool grid;
        bool broker;
    } cases[] = {
        {"big_lucky_stock", At(1430), 2002, L"00700", false, false},
        {"big_lucky_warrant", At(1430), 2003, L"13502", false, false},
        {"big_lucky_vcm", At(1440), 2002, L"00700", true, false},
        {"big_lucky_cas", At(1600, 30), 2002, L"00700", true, false},
        {"big_lucky_broker", At(1430), 2002, L"00700", false, true},
    };
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The time is fixed when the market is built, so each case needs its own center and
            // the previous one is released first.
            if (center)
                center->Release();
            center = CreateCenterManager(hkpanel::PictureMarketAt(c.time, "biglucky"));
            ASSERT_NE(center, nullptr);
            ASSERT_TRUE(center->WaitWorkerIdle(20000));
            CWnd frame;
            ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 780, nullptr,
                                       nullptr));
            MarketBigLucky panel;
            panel.SetCenterManager(center);
            ASSERT_TRUE(panel.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 780), &frame, 7));
            // The grids stay hidden until the deferred start, which runs in this pump.
            pt::Pump();
            CMerch* m = M(c.market, c.code);
            ASSERT_TRUE(m);
            panel.OnVDataMerchChanged(m->GetMarketId(), m->GetCode(), m);
            // Changing the merchandise sends no request by itself, so the data has to be asked for
            // explicitly.
            panel.RequestViewData();
            Settle();
            panel.RequestViewData();  // a warrant's underlying came with the first answers
            Settle();
            if (c.grid) {
                panel.Notify(CIoViewBigLucky::kGridMainId, 0, 0, false);
                Settle();
                EXPECT_TRUE(panel.GetVcmCasGrid().IsWindowVisible());
            }
            if (c.broker) {
                // The item data of row 16, column 0 holds the number of the first broker in the
                // bid queue, which is what EnterBrokerMode takes. Zero would mean an empty queue,
                // so the test stops there.
                const LPARAM no = panel.GetMainGrid().GetItemData(16, 0);
                ASSERT_GT(no, 0) << "a broker at the head of the bid queue";
                panel.EnterBrokerMode(int(no));
                Settle();
                EXPECT_GT(panel.GetBrokerGrid(true).GetItemText(0, 0).GetLength(), 0);
            }
            const std::string name = std::string(c.name) + (skin ? "_white.png" : "_black.png");
            pt::Pump();
            EXPECT_TRUE(pt::RenderToPng(frame.m_hWnd, pt::OutputPath(name)));
            // Drawn: the skin's background behind texts of several colours.
            const pt::Capture shot = pt::CaptureWindow(panel.m_hWnd);
            // The two colour checks work together: a window filled with nothing but the background
            // passes the first and fails the second, which wants at least three further colours.
            EXPECT_EQ(picture_checks::MostCommonColour(shot), panel.GetIoViewColor(ESCBackground)) << name;
            EXPECT_GE(picture_checks::ColourCount(shot), 4u) << name;
            const std::string what = c.name;
            // The expected values are derived from the case name, held as a std::string so that ==
            // compares text and not addresses. Each mode is thereby also proved absent elsewhere:
            // big_lucky_stock expects no VCM, no CAS and no broker mode.
            EXPECT_EQ(panel.IsVcmActive() != FALSE, what == "big_lucky_vcm");
            EXPECT_EQ(panel.IsCasActive() != FALSE, what == "big_lucky_cas");
            EXPECT_EQ(panel.IsStockMerch(), what != "big_lucky_warrant");
            EXPECT_EQ(panel.IsBrokerMode() != FALSE, what == "big_lucky_broker");
            EXPECT_TRUE(panel.GetMainGrid().GetItemText(2, 1).GetLength() > 0 || c.broker) << "the day's high";
            panel.DestroyWindow();
            frame.DestroyWindow();
            pt::Pump();
            panel.SetCenterManager(nullptr);
        }
    }
}

TEST_F(BigLuckyPictures, FollowedBrokersDialogRecoloursThePanelBehindIt)
{
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        if (center)
            center->Release();
        center = CreateCenterManager(hkpanel::PictureMarketAt(At(1430), "biglucky"));
        ASSERT_TRUE(center->WaitWorkerIdle(20000));
        CWnd frame;
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 780, nullptr,
                                   nullptr));
        MarketBigLucky panel;
        panel.SetCenterManager(center);
        ASSERT_TRUE(panel.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 780), &frame, 7));
        pt::Pump();
        CMerch* m = M(2002, L"00700");
        panel.OnVDataMerchChanged(m->GetMarketId(), m->GetCode(), m);
        panel.RequestViewData();
        Settle();
        const LPARAM no = panel.GetMainGrid().GetItemData(16, 0);
        ASSERT_GT(no, 0);
        CBrokerInfo Info;
        ASSERT_TRUE(center->GetBrokerByNo(int(no), Info));
        // Followed from the menu, then made red in the dialog's colour cell.
        panel.frameBroker = CUtilTool::GetBrokerName(Info);
        // The command carries no broker of its own, so the name is placed in frameBroker first.
        panel.OnBrokerCommand(CIoViewBigLucky::kCmdFollowBroker);
        EXPECT_EQ(panel.GetMainGrid().GetCell(16, 0)->GetBackClr(), CIoViewBigLucky::kFollowBrokerDefaultColor);
        const std::string suffix = skin ? "_white.png" : "_black.png";
        // Answers the colour dialog with a fixed red, so no real dialog waits for input.
        auto oldColour = platform::ui::SetCommonDialogHook([&](int kind, void* data) {
            EXPECT_EQ(kind, platform::ui::kColorDialog);
            static_cast<CHOOSECOLORW*>(data)->rgbResult = RGB(220, 30, 30);
            return true;
        });
        CDlgFavBroker dlg;
        // Runs inside DoModal, while the dialog's window exists. The grid has two rows, the header
        // and the one followed broker, so the click goes to row 1. The panel's colour is checked
        // before EndDialog, which shows that it does not wait for the dialog to close.
        auto old = platform::ui::SetModalHook([&](HWND h) {
            pt::Pump();
            CGridCtrlSys& g = dlg.GetGrid();
            EXPECT_EQ(g.GetRowCount(), 2);
            CRect rc;
            EXPECT_TRUE(g.GetCellRect(1, CDlgFavBroker::kColColor, &rc));
            pt::Click(g.m_hWnd, rc.CenterPoint().x, rc.CenterPoint().y);
            pt::Pump();
            // The panel behind the dialog took the colour at once.
            EXPECT_EQ(panel.GetMainGrid().GetCell(16, 0)->GetBackClr(), RGB(220, 30, 30));
            EXPECT_TRUE(picture::SavedWithItsTexts(h, "big_lucky_fav_dialog" + suffix));
            EXPECT_TRUE(pt::RenderToPng(frame.m_hWnd, pt::OutputPath("big_lucky_followed" + suffix)));
            ::EndDialog(h, IDCANCEL);
            return false;
        });
        dlg.DoModal();
        // Both hooks must be put back within this round: the modal one holds references to dlg,
        // panel and frame, which die at the end of the loop body.
        platform::ui::SetModalHook(std::move(old));
        platform::ui::SetCommonDialogHook(std::move(oldColour));
        panel.DestroyWindow();
        frame.DestroyWindow();
        pt::Pump();
        panel.SetCenterManager(nullptr);
        // The second skin has to start with no followed broker, or the default colour and the
        // count of two rows would no longer be a fair expectation.
        CFavBrokerStore::Instance()->Clear();
    }
}
