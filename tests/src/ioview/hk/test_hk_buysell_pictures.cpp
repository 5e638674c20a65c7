// The Hong Kong price panel, the buy/sell panel and the broker board over the embedded market,
// pictured in both skins: a stock and a warrant in the price panel, the book with both broker
// queues, and the board in queue and broker mode inside its window.
#include "../picture_checks.h"
#include "hk_quote_support.h"
#include "../../picture_checks.h"
#include "../panels/market_pictures_support.h"

#include "ctrlpack/SkinManager.h"
#include "ioview/hk/DlgBuySellBrokerData.h"

using namespace hkquote;

namespace {

// Puts a probed panel to work on real data by switching off its record-only mode. The this-> is
// needed because the member comes from a base that depends on the template parameter.
template <class Base>
class Live : public Base {
public:
    Live() { this->recordOnly = false; }
};

class HkQuotePictures : public hkpanel::MarketPictures {
protected:
    void SetUp() override
    {
        // The centre runs over a prepared market, and the test starts only once its worker is
        // idle, with at most 20 seconds to get there. The panels would otherwise ask while the
        // data is still being loaded.
        center = CreateCenterManager(hkpanel::PictureMarketAt(At(1430), "hkquote"));
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(center->WaitWorkerIdle(20000));
    }
    void TearDown() override
    {
        MarketPictures::TearDown();
        // The followed brokers sit in a shared store that outlives the centre, so they are cleared
        // separately from the base's own cleanup.
        CFavBrokerStore::Instance()->Clear();
    }
};

} // namespace

TEST_F(HkQuotePictures, PriceAndBuySellPanelsInBothSkins)
{
    struct Case {
        const char* name;
        int market;
        const wchar_t* code;
    } cases[] = {{"hk_price_stock", 2002, L"00700"}, {"hk_price_warrant", 2003, L"13502"}};
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const std::string suffix = skin ? "_white.png" : "_black.png";
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Frame and panels are made anew for each case after the skin is set, so nothing drawn
            // in the other skin is left. Both panels are children of one frame, so a single
            // picture shows them together.
            CWnd frame;
            ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, 480, 700, nullptr,
                                       nullptr));
            Live<ProbedPrice> price;
            price.SetCenterManager(center);
            ASSERT_TRUE(price.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 300), &frame, 1));
            Live<ProbedBuySell> buysell;
            buysell.SetCenterManager(center);
            ASSERT_TRUE(
                buysell.Create(AfxRegisterWndClass(CS_DBLCLKS), L"", WS_CHILD | WS_VISIBLE, CRect(0, 300, 480, 700), &frame, 2));
            pt::Pump();
            CMerch* m = M(c.market, c.code);
            ASSERT_TRUE(m);
            // The panel has to know its merchandise before it is asked to request data; Settle
            // then lets the answers arrive before the next step.
            price.OnVDataMerchChanged(m->GetMarketId(), m->GetCode(), m);
            buysell.OnVDataMerchChanged(m->GetMarketId(), m->GetCode(), m);
            price.RequestViewData();
            buysell.RequestViewData();
            Settle();
            price.RequestViewData();  // a warrant's underlying came with the first answers
            Settle();
            price.ToggleExpand();
            // Expanding changes the price panel's total height, so it is sized after the toggle
            // and the buy/sell panel gets what is left of the 700 pixels.
            price.MoveWindow(0, 0, 480, price.GetTotalHeight());
            buysell.MoveWindow(0, price.GetTotalHeight(), 480, 700 - price.GetTotalHeight());
            pt::Pump();
            EXPECT_FALSE(price.GetGrid().GetItemText(0, 1).IsEmpty()) << "the day's high";
            EXPECT_FALSE(buysell.GetBookGrid().GetItemText(0, 1).IsEmpty()) << "the best bid";
            if (c.market == 2002) {
                // Above zero means a real broker: a spread marker carries -1 and an empty cell 0.
                // The name below is looked up from this number.
                EXPECT_GT(buysell.GetBrokerGrid().GetItemData(0, 0), 0) << "a broker at the head of the bid queue";
                // A followed broker shows in its colour.
                const CString StrName = HkBrokerName(center, int(buysell.GetBrokerGrid().GetItemData(0, 0)));
                buysell.frameBroker = StrName;
                buysell.OnBrokerCommand(kHkCmdFollowBroker);
                EXPECT_EQ(CFavBrokerStore::Instance()->GetBrokers(m).size(), 1u) << U8(StrName);
                EXPECT_EQ(buysell.GetFollowedBrokers().size(), 1u);
                EXPECT_EQ(buysell.GetBrokerGrid().GetCell(0, 0)->GetBackClr(), kHkFollowColor);
            } else {
                EXPECT_TRUE(price.GetUnderlying());
                EXPECT_EQ(price.GetGrid().GetItemText(2, 0), L"溢价");
            }
            pt::Pump();
            EXPECT_TRUE(pt::RenderToPng(frame.m_hWnd, pt::OutputPath(c.name + suffix)));
            // Drawn: each panel on the skin's background with texts of several colours.
            for (CIoViewBase* pView : {static_cast<CIoViewBase*>(&price), static_cast<CIoViewBase*>(&buysell)}) {
                const pt::Capture shot = pt::CaptureWindow(pView->m_hWnd);
                // The commonest colour shows that the panel is painted in the current skin, but an
                // empty panel would pass that too; the count of at least three colours shows that
                // something is drawn on it.
                EXPECT_EQ(picture_checks::MostCommonColour(shot), pView->GetIoViewColor(ESCBackground)) << c.name;
                EXPECT_GE(picture_checks::ColourCount(shot), 3u) << c.name;
            }
            // The windows go first, children before their frame, and the centre is taken from the
            // panels only after the remaining messages are pumped.
            price.DestroyWindow();
            buysell.DestroyWindow();
            frame.DestroyWindow();
            pt::Pump();
            price.SetCenterManager(nullptr);
            buysell.SetCenterManager(nullptr);
            // This can't wait for TearDown: the follow command toggles, so a broker still followed
            // from the black round would be unfollowed in the white one and the checks above would
            // fail.
            CFavBrokerStore::Instance()->Clear();
        }
    }
}

TEST_F(HkQuotePictures, BrokerBoardInBothModesInBothSkins)
{
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const std::string suffix = skin ? "_white.png" : "_black.png";
        CWnd owner;
        // The owner is never shown; it only gives the board's window a parent to belong to.
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"O", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        CDlgBuySellBrokerData dlg;
        dlg.SetCenterManager(center);
        ASSERT_TRUE(dlg.Create(CDlgBuySellBrokerData::IDD, &owner));
        CIoViewHKBuySellData* pBoard = dlg.GetHostedView();
        ASSERT_TRUE(pBoard);
        dlg.ShowWindow(SW_SHOW);
        pt::Pump();
        CMerch* m = M(2002, L"00700");
        ASSERT_TRUE(m);
        // The hosted board is given the merchandise before ShowMerch and the request, so its queue
        // can be filled once Settle returns.
        pBoard->OnVDataMerchChanged(m->GetMarketId(), m->GetCode(), m);
        dlg.ShowMerch(2002, L"00700", TRUE, FALSE);
        pBoard->RequestViewData();
        Settle();
        EXPECT_FALSE(pBoard->GetQueueGrid().GetItemText(0, 0).IsEmpty());
        EXPECT_TRUE(picture::SavedWithItsTexts(dlg.m_hWnd, "broker_board_queue" + suffix));
        EXPECT_TRUE(picture::GridTextsDrawn(pBoard->GetQueueGrid())) << "the queue's brokers";

        // The broker is read from the head of the queue and not fixed in the test. It is thus
        // known to stand in this stock's bid queue, which is what lets the broker mode below
        // expect at least one position.
        const LPARAM no = pBoard->GetQueueGrid().GetItemData(0, 0);
        ASSERT_GT(no, 0);
        // Switches the same open window from the queue to one broker; the positions are new data,
        // so it has to settle again before the grid is read.
        dlg.ShowBroker(int(no));
        Settle();
        EXPECT_EQ(pBoard->GetMode(), CIoViewHKBuySellData::kModeBroker);
        EXPECT_FALSE(pBoard->GetPositionGrid(true).GetItemText(0, 0).IsEmpty()) << "it stands in 00700's bid queue";
        pt::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(dlg.m_hWnd, "broker_board_broker" + suffix));
        EXPECT_TRUE(picture::GridTextsDrawn(pBoard->GetPositionGrid(true))) << "the broker's places in the bid queue";
        // The board goes before its owner, since destroying an owner also destroys the windows it
        // owns.
        dlg.DestroyWindow();
        owner.DestroyWindow();
        pt::Pump();
    }
}
