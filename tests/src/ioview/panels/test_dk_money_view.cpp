// The long/short money view: what it asks for and when, the replies it takes (its own
// merchandise only; both amounts 0 clear the figures, which then read "--" without columns),
// the labels and bar heights, the rounded tops, the column layout and the legend's swatches.
#include "ioview/panels/IoViewDKMoney.h"

#include "ioview/panels/signals_test_support.h"

using namespace index_signals;
using namespace signaltest;

namespace {

class DKMoney : public SignalsTest {
protected:
    void SetUp() override
    {
        SignalsTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 420, 300, nullptr,
                                    nullptr));
        view.SetCenterManager(spy.get());
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 300), &parent, 1));
        platform::test::Pump();
        spy->sent.clear();
    }
    void TearDown() override
    {
        view.DestroyWindow();
        parent.DestroyWindow();
        view.SetCenterManager(nullptr);
        SignalsTest::TearDown();
    }
    void Show(CMerch* pMerch) { view.OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch); }
    void Reply(CMerch* pMerch, float a, float b, float c, float d)
    {
        const CMmiRespDKMoney r = MoneyReply(pMerch, a, b, c, d);
        view.OnVDataPluginResp(&r);
    }

    CWnd parent;
    CIoViewDKMoney view;
};

}  // namespace

TEST_F(DKMoney, AsksOnChangeActivationAndTimer)
{
    CMerch* pStock = Find(1, L"600000");
    // Nothing without a merchandise.
    view.RequestViewData();
    EXPECT_EQ(spy->sent.size(), 0u);
    Show(pStock);
    Show(pStock);
    view.OnIoViewActive();
    view.SendMessage(WM_TIMER, CIoViewDKMoney::kTimerRequest, 0);
    const auto aSent = spy->Of(EPCTReqDKMoney, true);
    ASSERT_EQ(aSent.size(), 3u) << "change (once), activation, timer";
    for (const T_Sent& s : aSent) {
        EXPECT_EQ(s.iMarketId, 1);
        EXPECT_EQ(s.StrCode, CString(L"600000"));
        EXPECT_EQ(s.iKind, 2);
    }
    // Through the document's center manager: none, nothing sent.
    app.m_pDocument->m_pAbsCenterManager = nullptr;
    view.RequestViewData();
    EXPECT_EQ(spy->Of(EPCTReqDKMoney, true).size(), 3u);
}

TEST_F(DKMoney, ZeroRuleAndMerchandiseMatch)
{
    CMerch* pStock = Find(1, L"600000");
    CMerch* pOther = Find(1, L"600004");
    Show(pStock);
    EXPECT_FALSE(view.HasFigures());
    EXPECT_EQ(view.PercentText(view.GetFigures().m_fLongPercent), CString(L"--"));
    const struct {
        const char* name;
        CMerch* merch;
        float in[4];
        bool figures;
        const wchar_t* longText;
        const wchar_t* shortText;
    } cases[] = {
        {"own figures", pStock, {5000, 3000, 63.456f, 36.544f}, true, L"63.46%", L"36.54%"},
        {"another merchandise's: ignored", pOther, {1, 1, 50, 50}, true, L"63.46%", L"36.54%"},
        {"both amounts 0, percentages ignored", pStock, {0, 0, 40, 60}, false, L"--", L"--"},
        {"above 100: 100", pStock, {10, 1, 180, 0}, true, L"100.00%", L"0.00%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply(c.merch, c.in[0], c.in[1], c.in[2], c.in[3]);
        EXPECT_EQ(view.HasFigures(), c.figures);
        EXPECT_EQ(view.PercentText(view.GetFigures().m_fLongPercent), CString(c.longText));
        EXPECT_EQ(view.PercentText(view.GetFigures().m_fShortPercent), CString(c.shortText));
    }
    // A new merchandise starts without figures.
    Reply(pStock, 10, 10, 50, 50);
    Show(pOther);
    EXPECT_FALSE(view.HasFigures());
}

TEST_F(DKMoney, ColumnsLayoutAndBars)
{
    // 420 wide: u = 40 from 10 on.
    const CIoViewDKMoney::T_Layout L = CIoViewDKMoney::CalcLayout(CRect(0, 0, 420, 300), 16);
    EXPECT_EQ(L.m_rcLong.left, 130);
    EXPECT_EQ(L.m_rcLong.right, 170);
    EXPECT_EQ(L.m_rcShort.left, 250);
    EXPECT_EQ(L.m_rcShort.right, 290);
    EXPECT_EQ(L.m_rcLegend, CRect(10, 290 - 36, 410, 290));
    EXPECT_EQ(L.m_rcLong.top, 10 + 16 + 4);
    EXPECT_EQ(L.m_rcLong.bottom, L.m_rcLegend.top);
    EXPECT_EQ(view.GetLayout().m_rcLong.left, 130);

    const CRect column(0, 0, 40, 200);
    EXPECT_EQ(CIoViewDKMoney::BarRect(column, 180).Height(), 200);
    EXPECT_EQ(CIoViewDKMoney::BarRect(column, 63.456f).Height(), 126);
    EXPECT_FALSE(CIoViewDKMoney::HasRoundTop(3));
    EXPECT_FALSE(CIoViewDKMoney::HasRoundTop(4));
    EXPECT_TRUE(CIoViewDKMoney::HasRoundTop(5));
}

TEST_F(DKMoney, SwatchesOnlyWhereTheyFit)
{
    const struct {
        int width;
        bool swatches;
    } cases[] = {{420, true}, {200, true}, {40, false}};
    for (const auto& c : cases) {
        const CIoViewDKMoney::T_Layout L = CIoViewDKMoney::CalcLayout(CRect(0, 0, c.width, 300), 16);
        const CIoViewDKMoney::T_Legend G = CIoViewDKMoney::CalcLegend(L, 14, 16);
        EXPECT_EQ(G.m_bSwatches, c.swatches) << c.width;
        if (G.m_bSwatches) {
            EXPECT_EQ(G.m_rcLongSwatch.Width(), 10);
            EXPECT_LT(G.m_rcLongSwatch.right, G.m_rcLongName.left);
        }
    }
}

TEST_F(DKMoney, ColumnsDrawnOnlyWithFigures)
{
    CMerch* pStock = Find(1, L"600000");
    Show(pStock);
    const auto RedIn = [&](const CRect& rc) {
        const platform::test::Capture shot = platform::test::CaptureWindow(view.m_hWnd);
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) {
                const COLORREF clr = shot.at(x, y);
                n += GetRValue(clr) > 200 && GetGValue(clr) < 110 && GetBValue(clr) < 110 ? 1 : 0;
            }
        return n;
    };
    const CRect& rcLong = view.GetLayout().m_rcLong;
    platform::test::Pump();
    EXPECT_EQ(RedIn(rcLong), 0) << "no figures: no column";
    Reply(pStock, 6000, 4000, 60, 40);
    platform::test::Pump();
    const int iRed = RedIn(rcLong);
    EXPECT_GT(iRed, rcLong.Width() * rcLong.Height() * 55 / 100);
    EXPECT_LT(iRed, rcLong.Width() * rcLong.Height() * 62 / 100);
    // The top corners of a tall column are rounded off.
    const CRect bar = CIoViewDKMoney::BarRect(rcLong, 60);
    const platform::test::Capture shot = platform::test::CaptureWindow(view.m_hWnd);
    EXPECT_NE(shot.at(bar.left, bar.top), shot.at(bar.left + bar.Width() / 2, bar.top + 3));
}
