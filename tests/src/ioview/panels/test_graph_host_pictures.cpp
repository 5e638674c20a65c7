// Pictures of the index panels over the embedded market, in both skins: the graph host for a
// stock (600000) and a signal index (399006), the trend panel in its three states, the position
// panel, the money view with figures and without, and the valuation panel for a stock and an
// index. Each also checks what the picture must show.
#include "ioview/panels/IoViewDKMoney.h"
#include "ioview/panels/IoViewGraph.h"
#include "ioview/panels/IoViewSuggestPosition.h"
#include "ioview/panels/IoViewTrendAnalysis.h"
#include "ioview/panels/IoViewValue.h"

#include "ctrlpack/SkinManager.h"
#include "ioview/panels/signals_test_support.h"

#include <functional>
#include <string>

using namespace index_signals;
using namespace signaltest;
namespace pt = platform::test;

namespace {

// Picture carries the tests: for each skin it builds a frame and a view, feeds the view a
// merchandise, lets Settle run until the view reports its data, saves a PNG and hands the view to
// the test's check. Market and skin are shared beyond one test, so the skin is remembered in SetUp
// and restored in TearDown.
class Pictures : public SignalsTest {
protected:
    void SetUp() override
    {
        SignalsTest::SetUp();
        // The views and the document use the market itself here.
        app.m_pDocument->m_pAbsCenterManager = s_pMarket;
        iSkin = CSkinManager::GetSkinType();
    }
    void TearDown() override
    {
        // Picture ends with skin 1 selected, so without this the next test would start in the
        // white skin.
        CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), false);
        SignalsTest::TearDown();
    }
    // Alternates between waiting for the market's worker and pumping messages, since a reply may
    // need both before a view sees it. done is asked after each round, so one round is the
    // minimum. The default never holds and runs all 40 rounds. Running out of rounds is not
    // reported here; the caller's check has to notice.
    void Settle(const std::function<bool()>& done = [] { return false; })
    {
        for (int i = 0; i < 40; ++i) {
            s_pMarket->WaitWorkerIdle(60000);
            pt::Pump();
            if (done())
                return;
        }
    }
    // Day K-lines of the merchandise from the market, as another view of the page would ask.
    void AskDayBars(CMerch* pMerch)
    {
        CMmiReqMerchKLine Req;
        FillDayKLineRequest(Req, pMerch->GetMarketId(), pMerch->GetCode(), s_pMarket);
        s_pMarket->RequestData(Req, -1, 0);
        touched.push_back(pMerch);
    }
    // A view of type TView of cx by cy in a frame of its own, shown for pMerch; pPrepare runs
    // once the data are in, then the picture is kept (under name + skin) and checked.
    template <class TView>
    void Picture(const std::string& name, CMerch* pMerch, int cx, int cy, const std::function<bool(TView&)>& done,
                 const std::function<void(TView&)>& check, const std::function<void(TView&)>& prepare = nullptr)
    {
        // Skin 0 is saved as black and 1 as white. The skin is switched before the view is
        // created, and each pass has its own frame and view, so no view state carries over from
        // the black picture to the white one.
        for (int skin = 0; skin <= 1; ++skin) {
            SCOPED_TRACE(name + (skin ? " white" : " black"));
            CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
            CWnd frame;
            // A failed ASSERT returns from Picture only; the calling test goes on with its next
            // statement.
            ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr));
            TView view;
            view.SetCenterManager(s_pMarket);
            ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &frame, 9));
            if (pMerch) {
                view.OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
                view.OnVDataForceUpdate();
            }
            // The outcome of done is not looked at. If it never holds, the picture is still taken,
            // so check must state everything that matters itself.
            Settle([&] { return done(view); });
            // Comes after settling so that what the test sets up replaces figures or bars the
            // market has already delivered.
            if (prepare)
                prepare(view);
            // Repaints after prepare, so the capture shows the state that check is about to
            // examine.
            view.Invalidate();
            pt::Pump();
            EXPECT_TRUE(pt::RenderToPng(frame.m_hWnd, pt::OutputPath(name + (skin ? "_white.png" : "_black.png"))));
            check(view);
            // The child goes before its frame, and messages left by both are pumped while the view
            // object still exists and has its center manager.
            view.DestroyWindow();
            frame.DestroyWindow();
            pt::Pump();
            view.SetCenterManager(nullptr);
        }
    }
    // The share of the rectangle's pixels that are not the view's background.
    static double Ink(CIoViewBase& view, const CRect& rc)
    {
        // Coordinates are the view's own and rc is not clipped to it. Right and bottom are
        // exclusive: in a 10 by 10 rectangle with 30 pixels off the background colour the result
        // is 0.3. An empty rectangle gives 0 instead of a division by zero. The comparison is
        // exact, so a blended edge pixel counts as ink.
        const pt::Capture shot = pt::CaptureWindow(view.m_hWnd);
        const COLORREF clrBack = view.GetIoViewColor(ESCBackground);
        int n = 0, all = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x, ++all)
                n += shot.at(x, y) != clrBack ? 1 : 0;
        return all ? double(n) / all : 0;
    }

    int iSkin = 0;
};

}  // namespace

TEST_F(Pictures, GraphHost)
{
    const struct {
        const char* name;
        int market;
        const wchar_t* code;
    } cases[] = {{"graph_host_600000", 1, L"600000"}, {"graph_host_399006", 1000, L"399006"}};
    for (const auto& c : cases) {
        CMerch* pMerch = Find(c.market, c.code);
        ASSERT_NE(pMerch, nullptr);
        AskDayBars(pMerch);
        // The host asks for this index's day K-lines itself when it shows a stock, so it is noted
        // along with the merchandise asked for above.
        touched.push_back(Find(0, L"000001"));
        Picture<CIoViewGraph>(
            c.name, pMerch, 320, 420,
            [](CIoViewGraph& v) {
                auto* pMoney = static_cast<CDKMoneyGraph*>(v.FindGraph(IGraph::EGTDKMoney));
                auto* pTrend = static_cast<CAnalysisGraph*>(v.FindGraph(IGraph::EGTTrend));
                auto* pPosition = static_cast<CAnalysisGraph*>(v.FindGraph(IGraph::EGTPosition));
                // The predicate also drives the view: each round it reports a K-line update of the
                // view's own merchandise, which makes the host work out trend and position again
                // from the bars that have arrived by then.
                v.OnVDataMerchKLineUpdate(v.GetMerchXml(), EKTBDay);
                return pMoney->HasData() && pTrend->GetCurrentImage() && pPosition->GetCurrentImage();
            },
            [](CIoViewGraph& v) {
                EXPECT_TRUE(static_cast<CDKMoneyGraph*>(v.FindGraph(IGraph::EGTDKMoney))->HasData());
                EXPECT_NE(static_cast<CAnalysisGraph*>(v.FindGraph(IGraph::EGTTrend))->GetCurrentImage(), nullptr);
                EXPECT_NE(static_cast<CAnalysisGraph*>(v.FindGraph(IGraph::EGTPosition))->GetCurrentImage(), nullptr);
                // The pictures stand in the middle third of their widgets.
                const CRect rcTrend = v.FindGraph(IGraph::EGTTrend)->GetSurfaceRect();
                // At 320 by 420 the trend widget covers rows 42 to 168, so the sample is columns
                // 106 to 214 and rows 47 to 163. The 5 pixels cut at top and bottom keep the
                // widget's edges out of the count.
                EXPECT_GT(Ink(v, CRect(rcTrend.left + rcTrend.Width() / 3, rcTrend.top + 5,
                                       rcTrend.right - rcTrend.Width() / 3, rcTrend.bottom - 5)),
                          0.3);
            });
    }
}

TEST_F(Pictures, TrendPanelStates)
{
    CMerch* pIndex = Find(0, L"000001");
    const struct {
        const char* name;
        float step;
        int state;
    } cases[] = {{"trend_panel_bull", 5.f, ETSBull}, {"trend_panel_bear", -5.f, ETSBear},
                 {"trend_panel_consolidation", 0.f, ETSConsolidation}};
    // The sign of the step selects the state: 5 gives bull, -5 bear and 0 consolidation. done
    // holds at once, so settling takes one round, and the made bars are put in afterwards to
    // decide the result.
    for (const auto& c : cases) {
        Picture<CIoViewTrendAnalysis>(
            c.name, pIndex, 240, 200, [](CIoViewTrendAnalysis&) { return true; },
            [&](CIoViewTrendAnalysis& v) {
                EXPECT_EQ(v.GetCurrentImage(), v.GetStateImage(c.state));
                EXPECT_GT(Ink(v, v.GetImageRect()), 0.8);
            },
            [&](CIoViewTrendAnalysis& v) {
                Bars(pIndex, MakeBars(300, 3000.f, c.step));
                // The new bars take effect in the view through this notice.
                v.OnVDataMerchKLineUpdate(pIndex, EKTBDay);
            });
    }
}

TEST_F(Pictures, PositionPanel)
{
    CMerch* pStock = Find(1, L"600000");
    AskDayBars(pStock);
    // The bars are the market's own, so no particular level is expected, just that some picture is
    // chosen and fills over three tenths of its rectangle.
    Picture<CIoViewSuggestPosition>(
        "position_panel", pStock, 240, 200,
        [&](CIoViewSuggestPosition& v) {
            v.OnVDataMerchKLineUpdate(pStock, EKTBDay);
            return v.GetCurrentImage() != nullptr;
        },
        [](CIoViewSuggestPosition& v) {
            EXPECT_NE(v.GetCurrentImage(), nullptr);
            EXPECT_GT(Ink(v, v.GetImageRect()), 0.3);
        });
}

TEST_F(Pictures, MoneyView)
{
    CMerch* pStock = Find(1, L"600000");
    Picture<CIoViewDKMoney>(
        "dk_money", pStock, 320, 260, [](CIoViewDKMoney& v) { return v.HasFigures(); },
        [](CIoViewDKMoney& v) {
            EXPECT_TRUE(v.HasFigures());
            // The rectangle is derived from the percentage the view holds, so the check follows
            // whatever figures the market delivers.
            const CRect bar = CIoViewDKMoney::BarRect(v.GetLayout().m_rcLong, v.GetFigures().m_fLongPercent);
            EXPECT_GT(Ink(v, bar), 0.8);
        });
    // Before any figures: "--" and no columns.
    Picture<CIoViewDKMoney>(
        "dk_money_none", pStock, 320, 260, [](CIoViewDKMoney&) { return true; },
        [](CIoViewDKMoney& v) {
            EXPECT_FALSE(v.HasFigures());
            EXPECT_LT(Ink(v, v.GetLayout().m_rcLong), 0.05);
        },
        [](CIoViewDKMoney& v) {
            // Settling may already have brought real figures; a reply of zeros takes the view back
            // to having none.
            const CMmiRespDKMoney Zero = MoneyReply(v.GetMerchXml(), 0, 0, 0, 0);
            v.UpdateDKMoney(Zero);
        });
}

TEST_F(Pictures, Valuation)
{
    const struct {
        const char* name;
        int market;
        const wchar_t* code;
        int rows;
    } cases[] = {{"valuation_stock", 1, L"600000", 12}, {"valuation_index", 0, L"000001", 7}};
    for (const auto& c : cases) {
        CMerch* pMerch = Find(c.market, c.code);
        const int rows = c.rows;
        // Both cases use the same height of 426, so the index with its 7 rows is shown in the room
        // given to the stock's 12.
        Picture<CIoViewValue>(
            c.name, pMerch, 300, 62 + 12 * 30 + 4,
            [](CIoViewValue& v) {
                // Row 0 stands for the whole reply: empty text or dashes mean that its value has
                // not arrived yet.
                const CString s = v.GetValueText(0);
                return !s.IsEmpty() && s != L"---" && s != L"--";
            },
            [rows](CIoViewValue& v) {
                EXPECT_EQ(v.GetGrid().GetRowCount(), rows);
                EXPECT_FALSE(v.GetValueText(0).IsEmpty());
                EXPECT_NE(v.GetValueText(0), CString(L"---"));
            });
    }
}
