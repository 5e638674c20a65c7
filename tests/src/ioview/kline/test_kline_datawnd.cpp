// The K-line view's floating data window: the rows of a fixed bar (captions, texts, rise and
// fall marks, colours), the dashes of missing values, the futures row, the turnover rate from
// the circulating shares on the bar's day, the newest bar, and the picture over a chart.
#include "kline_test_view.h"

#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "quotemodel/MerchData.h"
#include "ctrlpack/SkinManager.h"

#include <gtest/gtest.h>

namespace pt = platform::test;
using klinetest::CKeysKLineView;

namespace {

// Each test starts from a visible view holding 120 stock bars with the last 80 shown, and from one
// handmade bar. Tests edit that bar and call Fill again, so each row can be worked out by hand
// without regard to the chart's own bars.
class KLineDataWnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        pStock = center.Add(0, 1, L"600001", L"测试股份");
        pFuture = center.Add(1, 2, L"IF2612", L"测试期货", ERTFuturesCn);
        // Parent and view are both created visible because IsWindowVisible, asked of the grid
        // later, is true only when every ancestor window is visible too.
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 900, 500, nullptr, nullptr));
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 500), &parent, 1));
        view.InitialIoViewFace(&view);
        pt::Pump();
        view.ShowBars(pStock, charttest::MakeBars(120), 80);
        view.RefreshRegion();
        view.Draw();
        // Midnight UTC. The time row does not come from this value: Fill hands over its date and
        // time texts ready made.
        bar.m_TimeCurrent = CGmtTime(int64_t(1765929600));  // 2025-12-17
        bar.m_fPriceOpen = 10.0f;
        bar.m_fPriceHigh = 11.0f;
        bar.m_fPriceLow = 9.5f;
        bar.m_fPriceClose = 10.5f;
        bar.m_fVolume = 1234567.0f;
        bar.m_fAmount = 12345678.0f;
        bar.m_fHold = 4321.0f;
    }
    void TearDown() override
    {
        // The child goes first. Destroying the parent would take the view's window with it, before
        // the view's own DestroyWindow call.
        view.DestroyWindow();
        parent.DestroyWindow();
    }
    CGridCtrl* Grid() { return view.GetFloatGrid(); }
    std::wstring Text(int iRow) { return std::wstring(Grid()->GetItemText(iRow, 1).GetString()); }
    // The text a symbol cell shows and its mark (1 rise, -1 fall, 0 flat).
    std::pair<std::wstring, int> Symbol(int iRow)
    {
        // A cell of another class gives a null pointer here. The mark 99 matches none of the
        // expected marks, so such a row fails its comparison instead of crashing the test.
        auto* p = dynamic_cast<CGridCellSymbol*>(Grid()->GetCell(iRow, 1));
        if (!p)
            return {L"<not a symbol cell>", 99};
        return {std::wstring(p->GetShowText()), p->GetSymbolMark()};
    }
    // The cell must derive from CGridCellSys, since the cast result is used at once. It is asked
    // only for rows 6, 7 and 10, the ones read as plain text.
    int ColorSlot(int iRow) { return dynamic_cast<CGridCellSys*>(Grid()->GetCell(iRow, 1))->GetDefaultTextColorIndex(); }
    // The reference price is the only figure a test can vary here; 0 stands for none. The cursor
    // value stays 10.8 with two decimals, and the bar is passed as it stands at the time of the
    // call.
    void Fill(float fPrev = 10.2f) { view.SetFloatData(Grid(), bar, fPrev, 10.8f, L"2025/12/17", L"/三", 2); }

    charttest::CMerchCenter center;
    CMerch* pStock = nullptr;
    CMerch* pFuture = nullptr;
    CWnd parent;
    CKeysKLineView view;
    CKLine bar;
};

TEST_F(KLineDataWnd, TheRowsOfABar)
{
    ASSERT_NE(Grid(), nullptr);
    // Showing bars, refreshing and drawing in SetUp do not fill the window; the first SetFloatData
    // does.
    EXPECT_FALSE(view.m_bFloatInitialized);
    Fill();
    EXPECT_TRUE(view.m_bFloatInitialized);
    EXPECT_TRUE(Grid()->IsWindowVisible());
    ASSERT_EQ(Grid()->GetRowCount(), 11);
    ASSERT_EQ(Grid()->GetColumnCount(), 2);
    // Row 0 is already data (the time), so a row number is also the index of its caption.
    const wchar_t* aCaptions[] = {L" 时间", L" 数值", L" 开盘价", L" 最高价", L" 最低价", L" 收盘价",
                                  L" 成交量", L" 成交额", L" 涨幅", L" 振幅", L" 换手率"};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(Grid()->GetItemText(i, 0), aCaptions[i]) << i;
        EXPECT_EQ(Grid()->GetItemFormat(i, 0), 0x824u) << i;
        EXPECT_EQ(Grid()->GetItemFormat(i, 1), 0x826u) << i;
    }
    EXPECT_EQ(Text(0), L"2025/12/17/三") << "date and time with no separator";
    struct Row {
        int iRow;
        const wchar_t* pszText;
        int iMark;
    } rows[] = {
        {1, L"10.80", 0},   // the cursor value is always flat
        {2, L"10.00", -1},  // open below the reference
        {3, L"11.00", 1},
        {4, L"9.50", -1},
        {5, L"10.50", 1},
        {8, L"2.94%", 1},    // (10.5 - 10.2) / 10.2
        {9, L"14.71%", 0},   // (11 - 9.5) / 10.2, against itself
    };
    // Rows 6, 7 and 10 are missing from the table because they carry no rise or fall mark; they
    // are read through Text and ColorSlot below.
    for (const Row& r : rows) {
        const auto [StrText, iMark] = Symbol(r.iRow);
        EXPECT_EQ(StrText, r.pszText) << "row " << r.iRow;
        EXPECT_EQ(iMark, r.iMark) << "row " << r.iRow;
    }
    // Volume and amount fit the left axis' width for volumes (6 characters here).
    EXPECT_EQ(Text(6), L"123.5万");
    // 12345678 is 1234.57万. With one decimal it would take seven characters, so the decimal goes
    // and the number rounds to 1235, while the volume's 123.5万 just fits in six.
    EXPECT_EQ(Text(7), L"1235万");
    EXPECT_EQ(ColorSlot(6), 16);
    EXPECT_EQ(ColorSlot(7), 10);
    EXPECT_EQ(ColorSlot(10), 16);
    EXPECT_EQ(Text(10), L" -") << "no finance record: no turnover";
}

// Every caption and value shows whole: each in its column, both columns in the window.
TEST_F(KLineDataWnd, EveryTextFitsItsColumn)
{
    Fill();
    pt::Pump();
    CRect rcWnd;
    Grid()->GetClientRect(&rcWnd);
    // Checking the columns alone is not enough: a text could fit its column while the second
    // column runs out of the window.
    EXPECT_GE(rcWnd.Width(), Grid()->GetColumnWidth(0) + Grid()->GetColumnWidth(1));
    // Text extents depend on the device context, so the cells are measured with one of the grid
    // itself.
    CClientDC dc(Grid());
    for (int r = 0; r < Grid()->GetRowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_LE(Grid()->GetCell(r, c)->GetCellExtent(&dc).cx, Grid()->GetColumnWidth(c))
                << "row " << r << " column " << c;
}

TEST_F(KLineDataWnd, MissingValuesShowDashes)
{
    // A price of 0 counts as missing. Without a close there is no rise to work out, although the
    // reference price is there.
    bar.m_fPriceClose = 0;
    Fill();
    EXPECT_EQ(Text(8), L" -");
    // The close is put back before the low is taken away, so that each row is tied to its own
    // input: the rise needs the close, the amplitude needs the low.
    bar.m_fPriceClose = 10.5f;
    bar.m_fPriceLow = 0;
    Fill();
    EXPECT_NE(Text(8), L" -");
    EXPECT_EQ(Text(9), L" -");
    bar.m_fPriceLow = 9.5f;
    // The bar is whole again, but both percentages divide by the reference price, so both rows
    // fall back to dashes.
    Fill(0);
    EXPECT_EQ(Text(8), L" -") << "no reference price";
    EXPECT_EQ(Text(9), L" -");
}

TEST_F(KLineDataWnd, AFuturesBarShowsTheOpenInterestAndTheNextStockBarTheAmount)
{
    // What row 7 holds depends on the merchandise of the view, not on the bar: the same bar has an
    // amount and a hold of 4321, and only the futures view shows the latter.
    view.ShowBars(pFuture, charttest::MakeBars(120), 80);
    Fill();
    EXPECT_EQ(Text(7), L"4321");
    EXPECT_EQ(ColorSlot(7), 16);
    // The grid is reused, so going back to the stock must reset both the text and the colour that
    // the futures bar left in row 7.
    view.ShowBars(pStock, charttest::MakeBars(120), 80);
    Fill();
    EXPECT_EQ(Text(7), L"1235万");
    EXPECT_EQ(ColorSlot(7), 10);
}

TEST_F(KLineDataWnd, CirculatingSharesOnTheBarsDay)
{
    // The finance record holds only today's count. Counts of earlier days have to be worked back
    // from it through the ex-rights events.
    pStock->GetOrCreateFinanceData()->SetWord(CFinanceDataNew::EFWCircShares, 13000000.f);
    auto addEvent = [&](int64_t iDay, float fBonus, float fRights) {
        CWeightData w;
        w.m_TimeCurrent = CGmtTime(iDay);
        w.m_fBonusRatio = fBonus;
        w.m_fRightsRatio = fRights;
        pStock->m_aWeightDatas.Add(w);
    };
    // The integer division drops the time of day, so both events lie on a midnight: 1700000000
    // becomes 1699920000.
    const int64_t kDay = 86400, kFirst = 1700000000 / kDay * kDay, kSecond = kFirst + 100 * kDay;
    addEvent(kFirst, 0.2f, 0.05f);  // 10送2, 20配1
    addEvent(kSecond, 0.3f, 0);     // 10送3
    // Going back past an event divides the count by 1 plus its two ratios: 13000000 / 1.3 =
    // 10000000 before the second event, then 10000000 / 1.25 = 8000000 before the first. A bar on
    // the event's own day still takes the count from before it.
    struct Case {
        int64_t iBarTime;
        float fShares;
    } cases[] = {
        {kSecond + 5 * kDay, 13000000.f},                   // after the last event: the current value
        {kSecond + 3600, 10000000.f},                       // on the last event's day: before it
        {kFirst + 50 * kDay, 10000000.f},                   // between the events
        {kFirst - kDay, 8000000.f},                         // before every event
    };
    for (const Case& c : cases) {
        CKLine k;
        k.m_TimeCurrent = CGmtTime(c.iBarTime);
        // Starting from -1 shows that the call really wrote the count.
        float fShares = -1;
        EXPECT_EQ(CIoViewKLine::GetCirculatingSharesAt(pStock, k, fShares), 1);
        EXPECT_NEAR(fShares, c.fShares, 1) << c.iBarTime;
    }
    // Turnover of a stock bar: volume / shares x 100 (the market's volume is in shares).
    bar.m_TimeCurrent = CGmtTime(kSecond + 5 * kDay);
    // The bar lies after the last event, so the current count applies: 130000 / 13000000 x 100 =
    // 1.00.
    bar.m_fVolume = 130000;
    Fill();
    EXPECT_EQ(Text(10), L"1.00%");
    bar.m_fVolume = 13000000;
    Fill();
    EXPECT_EQ(Text(10), L"100.0%") << "at most the price width less 2";

    // Each refusal below returns 0; in the first one the -1 must also be overwritten with 0, so a
    // caller never reads an old count.
    float fShares = -1;
    CKLine k;
    EXPECT_EQ(CIoViewKLine::GetCirculatingSharesAt(pFuture, k, fShares), 0) << "no finance record";
    EXPECT_EQ(fShares, 0);
    // With a finance record in place the missing record can no longer be the cause, so the next
    // refusal comes from the market alone.
    pFuture->GetOrCreateFinanceData()->SetWord(CFinanceDataNew::EFWCircShares, 5e6f);
    EXPECT_EQ(CIoViewKLine::GetCirculatingSharesAt(pFuture, k, fShares), 0) << "not a stock market";
    pStock->GetOrCreateFinanceData()->SetWord(CFinanceDataNew::EFWCircShares, 1);
    EXPECT_EQ(CIoViewKLine::GetCirculatingSharesAt(pStock, k, fShares), 0) << "a count of 1 or less";
    EXPECT_EQ(CIoViewKLine::GetCirculatingSharesAt(nullptr, k, fShares), 0);
}

// The cross over a bar shows that bar's figures, its rise and amplitude measured against the
// close of the bar before.
TEST_F(KLineDataWnd, TheCrossShowsItsBarAgainstThePreviousClose)
{
    T_MerchNodeUserData* pData = view.Main();
    // 120 bars loaded less 80 shown: slot n on the screen is bar 40 + n of the full list.
    ASSERT_EQ(pData->m_iShowPosInFullList, 40);
    // The first, a middle and the last slot. Slot 0 is the telling one: its previous close is bar
    // 39, which is loaded but not shown, so the reference must come from the full list.
    for (int iPos : {0, 30, 79}) {
        const CKLine& k = pData->m_aKLinesFull[40 + iPos];
        const float fPrev = pData->m_aKLinesFull[40 + iPos - 1].m_fPriceClose;
        CNodeData Node;
        pData->m_pKLinesShow->GetAt(iPos, Node);
        view.OnCrossData(view.m_pRegionMain, iPos, Node, 12.0f, true, true);
        CString Str;
        Str.Format(L"%.2f", k.m_fPriceHigh);
        EXPECT_EQ(Symbol(3).first, std::wstring(Str.GetString())) << iPos;
        // Half a cent either way counts as flat, because prices that agree in two decimals should
        // carry no mark.
        EXPECT_EQ(Symbol(3).second, k.m_fPriceHigh > fPrev + 0.005f ? 1 : k.m_fPriceHigh < fPrev - 0.005f ? -1 : 0);
        Str.Format(L"%.2f%%", (k.m_fPriceClose - fPrev) / fPrev * 100);
        EXPECT_EQ(Symbol(8).first, std::wstring(Str.GetString())) << "rise of slot " << iPos;
        Str.Format(L"%.2f%%", (k.m_fPriceHigh - k.m_fPriceLow) / fPrev * 100);
        EXPECT_EQ(Symbol(9).first, std::wstring(Str.GetString())) << "amplitude of slot " << iPos;
    }
    // The first bar loaded has no close before it: no rise, no amplitude, prices flat.
    view.ShowBars(pStock, charttest::MakeBars(120), 120);
    // All 120 bars are shown now, so slot 0 is also bar 0 of the full list and nothing stands
    // before it.
    CNodeData Node;
    view.Main()->m_pKLinesShow->GetAt(0, Node);
    view.OnCrossData(view.m_pRegionMain, 0, Node, 12.0f, true, true);
    EXPECT_EQ(Text(8), L" -");
    EXPECT_EQ(Text(9), L" -");
    EXPECT_EQ(Symbol(5).second, 0);
}

TEST_F(KLineDataWnd, TheNewestBarAndASingleBar)
{
    view.SetFloatToLatestData();
    const CKLine& last = view.Main()->m_aKLinesFull[119];
    CString StrClose;
    StrClose.Format(L"%.2f", last.m_fPriceClose);
    EXPECT_EQ(Symbol(5).first, std::wstring(StrClose.GetString()));
    EXPECT_EQ(Symbol(1).first, std::wstring(StrClose.GetString())) << "the close as the cursor value";
    CString StrRise;
    const float fPrev = view.Main()->m_aKLinesFull[118].m_fPriceClose;
    StrRise.Format(L"%.2f%%", (last.m_fPriceClose - fPrev) / fPrev * 100);
    EXPECT_EQ(Symbol(8).first, std::wstring(StrRise.GetString())) << "against the bar before";

    // A view of its own is needed here because the fixture's window has been filled by now and its
    // flag could not show that nothing happened.
    CKeysKLineView single;
    ASSERT_TRUE(single.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 400, 300), &parent, 2));
    single.ShowBars(pStock, charttest::MakeBars(1), 1);
    single.SetFloatToLatestData();
    EXPECT_FALSE(single.m_bFloatInitialized) << "one bar: the window stays as it was";
    single.DestroyWindow();
}

TEST_F(KLineDataWnd, AValueOnlyAndTheClippedRectangle)
{
    // This overload takes a value and its decimals but no bar, and it too marks the window as
    // filled.
    view.SetFloatData(Grid(), 1234.5678f, 2);
    EXPECT_TRUE(view.m_bFloatInitialized);
    EXPECT_FALSE(Text(1).empty());
    CRect rc(10, 20, 110, 220);
    // The rectangle handed over must come back from the view's parameters unchanged.
    view.ClipGridCtrlFloat(rc);
    CRect rcClip;
    ASSERT_TRUE(view.m_Param.GetClipDiff(rcClip));
    EXPECT_EQ(rcClip, rc);
}

// ---- the picture --------------------------------------------------------------------------------

TEST(KLineDataWndRender, TheWindowOverAChartInBothSkins)
{
    // The skin is shared by the whole process, so it is remembered here and put back after the
    // loop; later tests would otherwise run in the white one.
    const int oldSkin = CSkinManager::GetSkinType();
    charttest::CMerchCenter center;
    CMerch* pMerch = center.Add(0, 1, L"600001", L"测试股份");
    // Gives the turnover row a number in the picture; without circulating shares it would show a
    // dash.
    pMerch->GetOrCreateFinanceData()->SetWord(CFinanceDataNew::EFWCircShares, 3e8f);
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 900, 500, nullptr, nullptr));
        CKeysKLineView view;
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 500), &parent, 1));
        view.InitialIoViewFace(&view);
        pt::Pump();
        const std::vector<CKLine> bars = charttest::MakeBars(160);
        view.ShowBars(pMerch, bars, 100);
        view.RefreshRegion();
        pt::Pump();
        view.Draw();
        // Bar 140 is among the 100 shown (60 to 159), and bar 139 supplies the close that its rise
        // and amplitude are measured against.
        CKLine k = bars[140];
        CString StrDate, StrTime;
        Time2DateTimeStrings(k.m_TimeCurrent, ENTIDay, StrDate, StrTime, false);
        view.SetFloatData(view.GetFloatGrid(), k, bars[139].m_fPriceClose, k.m_fPriceHigh, StrDate, StrTime, 2);
        pt::Pump();
        const std::string path = pt::OutputPath(skin ? "kline_datawnd_white.png" : "kline_datawnd_black.png");
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, path));
        CRect rcGrid;
        view.GetFloatGrid()->GetWindowRect(&rcGrid);
        // 11 x 19 - 1 = 208, so the window must be at least 209 pixels high and no row can be cut
        // off.
        EXPECT_GT(rcGrid.Height(), 11 * 19 - 1) << "eleven rows of 19 pixels";
        view.DestroyWindow();
        parent.DestroyWindow();
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

}  // namespace
