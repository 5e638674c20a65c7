// The chip view beside its K-line: the bars it computes over as the cursor moves, its modes
// and buttons, the tradable capital it takes, the values of its drawing (profit shares,
// concentration, a flat profile, the split profile of a mode without layers), its layout
// element, and its pictures in the three modes and both skins.
#include "chouma_test_support.h"
#include "picture_checks.h"

#include "ctrlpack/SkinManager.h"
#include "plotcore/ChartRegion.h"
#include "quotemodel/MerchData.h"

#include <tinyxml.h>

#include <set>
#include <string>

using namespace choumatest;

namespace {

// Drives a chip view in three ways: on a page beside a chart, alone in a host window, and on a
// page in either skin for pictures. On a page, MakePage comes first and Post(0) gives the view its
// chart and bars; Post(2, ...) then moves the cursor, which picks the bars the distribution is
// calculated over. Alone, Show hands over the price range and the bars itself. Results are read as
// numbers from CalcFace and GetDistributions and as pixels from captures. Keys relies on the map's
// ascending key order, since the period lists it is compared with are sorted.
std::vector<int> Keys(const ChipDistributionMap& m)
{
    std::vector<int> a;
    for (const auto& [k, v] : m)
        a.push_back(k);
    return a;
}

class ChouMaWindow : public ChouMaPage {};

TEST_F(ChouMaWindow, TheBarsEndAtTheCursorBarSixHundredAtMost)
{
    MakePage(700);
    Post(0);
    ASSERT_EQ(chip.GetFollowedChart(), &chart);
    ASSERT_EQ(chip.GetKLines().size(), 700u);
    // The window ends at bar i and starts at i - 599, or at 0 when there are fewer bars: 650 gives
    // 51 and 600 bars, 100 gives 0 and 101 bars. A time before the first bar is replaced by the
    // last bar's; a time between bars or after the last stays as given, and the window ends at the
    // nearest earlier bar.
    struct Case {
        const char* what;
        long lTime;
        int iFirst, iCount;
        long lCursor;
    } cases[] = {
        {"before the first bar: the last bar", TimeOf(0) - 86400, 100, 600, TimeOf(699)},
        {"bar 650", TimeOf(650), 51, 600, TimeOf(650)},
        {"bar 100: all bars up to it", TimeOf(100), 0, 101, TimeOf(100)},
        {"between two bars: the earlier", TimeOf(300) + 3600, 0, 301, TimeOf(300) + 3600},
        {"after the last bar", TimeOf(699) + 86400 * 3, 100, 600, TimeOf(699) + 86400 * 3},
    };
    for (const Case& c : cases) {
        Post(2, 10.f, c.lTime);
        EXPECT_EQ(chip.GetWindowFirst(), c.iFirst) << c.what;
        EXPECT_EQ(chip.GetWindowCount(), c.iCount) << c.what;
        EXPECT_EQ(chip.GetCursorTime(), c.lCursor) << c.what;
        EXPECT_FALSE(chip.GetDistributions().at(0).empty()) << c.what;
    }
}

TEST_F(ChouMaWindow, TheProfileLiesBesideTheCandlesOfItsPrices)
{
    MakePage(200);
    Post(0);
    CChartRegion* pRegion = chart.m_pRegionMain;
    const CRect rcCurves = pRegion->GetRectCurves();
    EXPECT_EQ(chip.GetChartRect().top, rcCurves.top);
    EXPECT_EQ(chip.GetChartRect().bottom, rcCurves.bottom);
    CChartCurve* pCurve = pRegion->GetDependentCurve();
    ASSERT_TRUE(pCurve);
    // The lowest, middle and highest price are tried, so a wrong offset and a wrong scale both
    // show. The curve's y counts from the top of the region's view, hence the top added.
    for (float fPrice : {chip.GetMinPrice(), (chip.GetMinPrice() + chip.GetMaxPrice()) / 2, chip.GetMaxPrice()}) {
        int y = 0;
        ASSERT_TRUE(pCurve->PriceYToRegionY(fPrice, y));
        EXPECT_EQ(chip.PriceToY(fPrice), y + pRegion->GetRectView().top) << fPrice;
    }
    // A new axis (kind 1) is taken again.
    chart.MoveWindow(0, 0, 760, 400);
    chart.Draw();
    pt::Pump();
    EXPECT_EQ(chip.GetChartRect().bottom, pRegion->GetRectCurves().bottom);
}

TEST_F(ChouMaWindow, ModesTheirPeriodsAndTheButtons)
{
    MakePage(300);
    Post(0);
    const T_ChouMaParam Setting = GetChouMaSetting();
    EXPECT_EQ(chip.GetDisplayMode(), 1) << "a new view shows the long-term layers";
    EXPECT_EQ(Keys(chip.GetDistributions()), Setting.m_aCycles0);
    auto click = [&](int iButton) {
        const CPoint pt = chip.GetButtonRect(iButton).CenterPoint();
        chip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        chip.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    };
    // The rows build on each other: a click starts from the mode the row before left. Button 0
    // changes the mode to 0 while the map keeps the long-term periods, and iDialogs adds up over
    // the rows.
    struct Case {
        int iButton;
        int iMode;
        std::vector<int> keys;
        int iDialogs;
    } cases[] = {
        {1, 1, Setting.m_aCycles0, 0},  // the mode shown: nothing
        {0, 0, Setting.m_aCycles0, 0},  // the plain profile needs no new calculation
        {2, 2, Setting.m_aCycles1, 0},
        {3, 2, Setting.m_aCycles1, 1},  // the settings; the mode stays
    };
    for (const Case& c : cases) {
        click(c.iButton);
        EXPECT_EQ(chip.GetDisplayMode(), c.iMode) << "button " << c.iButton;
        EXPECT_EQ(Keys(chip.GetDistributions()), c.keys) << "button " << c.iButton;
        EXPECT_EQ(chip.iDialogs, c.iDialogs) << "button " << c.iButton;
    }
    chip.SetDisplayMode(0);
    chip.CalcChouMa();
    EXPECT_EQ(Keys(chip.GetDistributions()), std::vector<int>{0}) << "calculated, the plain profile alone";
    // Buttons: 16 by 16, one pixel apart, the last 16 pixels before the right edge.
    CRect rcClient;
    chip.GetClientRect(&rcClient);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(chip.GetButtonRect(i).Size(), CSize(16, 16));
        // 17 is a button and its gap: button 3 ends 16 pixels before the right edge, button 0 ends
        // 16 + 51 = 67 before it.
        EXPECT_EQ(chip.GetButtonRect(i).right, rcClient.right - 16 - 17 * (3 - i));
    }
}

TEST_F(ChouMaWindow, TheFinanceFilesCirculatingSharesAreTheCapitalAsTheyAre)
{
    MakePage(200);
    Post(0);
    // With capital 0 the calculation takes its turnover from the default rate.
    EXPECT_EQ(chip.GetTradableCapital(), 0.f) << "no finance record";
    pMerch->GetOrCreateFinanceData()->SetWord(CFinanceDataNew::EFWCircShares, 2.5e7f);
    chip.OnVDataPublicFileUpdate(pMerch, EPFTF10);
    EXPECT_EQ(chip.GetTradableCapital(), 2.5e7f) << "shares like the bars' volume: not divided";
    // The distribution is the calculation's over the window with that capital.
    const T_ChouMaParam Setting = GetChouMaSetting();
    T_ChipCalcParam Param;
    // The other fields keep the record's defaults, an even spread over 600 buckets, so the
    // comparison counts on the setting having the same algorithm and ratio.
    Param.fDefaultTradeRate = Setting.m_fDefaultTradeRate;
    ChipDistributionMap Expected;
    ASSERT_TRUE(CalcChouMaDistribution(bars.data() + chip.GetWindowFirst(), chip.GetWindowCount(), 2.5e7f,
                                       Setting.m_aCycles0, &Param, Expected));
    const auto& aShown = chip.GetDistributions().at(0);
    ASSERT_EQ(aShown.size(), Expected.at(0).size());
    for (size_t i = 0; i < aShown.size(); i += 37)
        EXPECT_FLOAT_EQ(aShown[i].fChips, Expected.at(0)[i].fChips) << i;
    delete pMerch->m_pFinanceData;
    pMerch->m_pFinanceData = nullptr;
}

// ---- a chip view alone -----------------------------------------------------------------------------

class ChouMaAlone : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The setting outlives a test; having it read anew keeps one applied by an earlier test
        // out of this one.
        ReloadChouMaSettingOnNextUse();
        pMerch = center.Add(0, 1, L"600001", L"测试股份");
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 260, 600, nullptr,
                                  nullptr));
        chip.SetCenterManager(&center);
        ASSERT_TRUE(chip.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 260, 600), &host, 1));
        chip.OnVDataMerchChanged(1, L"600001", pMerch);
        // Colours of their own, to find in the picture.
        chip.m_aIoViewColor[ESCGuideLine1] = RGB(10, 200, 30);
        // ESCGuideLine1 paints the chips above the price, ESCGuideLine2 those at or below it.
        chip.m_aIoViewColor[ESCGuideLine2] = RGB(30, 10, 200);
        chip.m_aIoViewColor[ESCText] = RGB(200, 30, 10);
        pt::Pump();
    }
    void TearDown() override
    {
        // The child goes before its host. The handles are tested because TearDown also runs when
        // an assertion in SetUp stopped before a window was made.
        if (chip.m_hWnd)
            chip.DestroyWindow();
        if (host.m_hWnd)
            host.DestroyWindow();
        ReloadChouMaSettingOnNextUse();
    }
    // CalcChouMa needs the bars set before it, and UpdateWindow paints at once, so a capture after
    // Show sees the new profile.
    void Show(const std::vector<CKLine>& aBars, float fMin, float fMax)
    {
        chip.SetPriceRange(fMin, fMax, CRect());
        chip.SetKLines(aBars);
        chip.CalcChouMa();
        chip.UpdateWindow();
    }
    // Pixels of the colour inside the rectangle.
    int Count(COLORREF clr, const CRect& rc)
    {
        // One capture serves the whole count. Only exact matches count, so blended pixels at the
        // edges of text are left out.
        const pt::Capture cap = pt::CaptureWindow(chip.m_hWnd);
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += cap.at(x, y) == clr ? 1 : 0;
        return n;
    }
    static CKLine Bar(int iDay, float fLow, float fHigh, float fClose, float fVolume = 1e6f)
    {
        return klinetest::Bar(GmtTimeFromDate(20240101).GetTime() + iDay * 86400, fClose, fHigh, fLow, fClose, fVolume);
    }

    // Members are destroyed in reverse order, so chip and host go before center, whose address
    // chip was given.
    charttest::CMerchCenter center;
    CMerch* pMerch = nullptr;
    CWnd host;
    CTestChouMa chip;
};

TEST_F(ChouMaAlone, ProfitSharesOfTheCrossAndTheReferencePrice)
{
    Show({Bar(0, 10, 12, 11), Bar(1, 11, 14, 13), Bar(2, 12, 15, 14.5f)}, 9, 16);
    // 20 and 5 lie outside the price range, 15.5 and 9.5 inside it but beyond the bars' prices of
    // 10 to 15, so either all chips or none are at or below the cross. The result is in percent.
    struct Case {
        float fCross, fProfit;
    } cases[] = {{20, 100}, {15.5f, 100}, {9.5f, 0}, {5, 0}};
    for (const Case& c : cases) {
        chip.SetCrossPrice(c.fCross);
        EXPECT_NEAR(chip.CalcFace().fCrossProfit, c.fProfit, 1e-3) << c.fCross;
    }
    const CIoViewChouMa::T_Face Face = chip.CalcFace();
    EXPECT_TRUE(Face.bValid);
    EXPECT_EQ(Face.fReferencePrice, 14.5f) << "the close of the last bar";
    // This is a share from 0 to 1, not a percentage. The bars have equal volume: the first two end
    // at 12 and 14, below 14.5, and five sixths of the last one (2.5 of its 3 from 12 to 15) lie
    // below too, so the share is high but not whole.
    EXPECT_GT(Face.fProfitShare, 0.5f);
    EXPECT_LT(Face.fProfitShare, 1.f);
    EXPECT_GE(Face.fMedianPrice, 10.f);
    EXPECT_LE(Face.fMedianPrice, 15.f);
    EXPECT_GT(Face.fConcentration70, 0.f);
    EXPECT_LT(Face.fConcentration70, Face.fConcentration90);
}

TEST_F(ChouMaAlone, AFlatProfileDrawsNoShapeButTheText)
{
    // One bar over the whole range spreads its volume evenly: every visible bucket the same.
    Show({Bar(0, 10, 20, 15)}, 10, 20);
    const CIoViewChouMa::T_Face Face = chip.CalcFace();
    ASSERT_TRUE(Face.bValid);
    EXPECT_EQ(Face.fLargest, Face.fSmallest);
    const CRect rcChart = chip.GetChartRect();
    EXPECT_EQ(Count(RGB(10, 200, 30), rcChart) + Count(RGB(30, 10, 200), rcChart), 0) << "no profile";
    CRect rcText;
    chip.GetClientRect(&rcText);
    rcText.top = rcText.bottom - 60;
    // Text found here shows that the window was painted, so the zero above does not come from an
    // empty picture.
    EXPECT_GT(Count(RGB(200, 30, 10), rcText), 0) << "the text lines";
}

TEST_F(ChouMaAlone, ConcentrationIsZeroWithoutPositivePrices)
{
    Show({Bar(0, -4, -1, -2), Bar(1, -3, -1, -2)}, -5, 0);
    const CIoViewChouMa::T_Face Face = chip.CalcFace();
    ASSERT_TRUE(Face.bValid);
    // With prices from -4 to -1 the two bounds add up to less than zero; dividing by such a sum
    // would give a meaningless figure, so 0 is expected.
    EXPECT_LE(Face.fConcentration70High + Face.fConcentration70Low, 0.f);
    EXPECT_EQ(Face.fConcentration70, 0.f);
    EXPECT_EQ(Face.fConcentration90, 0.f);
}

TEST_F(ChouMaAlone, ALongTermModeWithoutLayersDrawsTheSplitProfile)
{
    const std::vector<CKLine> aBars = {Bar(0, 10, 12, 11), Bar(1, 11, 14, 13), Bar(2, 12, 15, 14), Bar(3, 11, 13, 12)};
    // Four bars can supply the layers of 1 and 2 bars ago; a list of 0 alone asks for none.
    struct Case {
        const char* what;
        std::vector<int> aLongTerm;
        bool bSplit;
    } cases[] = {{"layers of 5 and 10 bars ago", {0, 1, 2}, false}, {"period 0 alone", {0}, true}};
    for (const Case& c : cases) {
        T_ChouMaParam Param = GetChouMaSetting();
        Param.m_aCycles0 = c.aLongTerm;
        // The setting has to be in place before Show, whose calculation uses its periods.
        ApplyChouMaSetting(Param);
        Show(aBars, 9, 16);
        ASSERT_EQ(chip.GetDisplayMode(), 1);
        EXPECT_EQ(chip.CalcFace().fLayered > 0, !c.bSplit) << c.what;
        // The chips at or below the reference price are hatched in their own colour.
        EXPECT_EQ(Count(RGB(30, 10, 200), chip.GetChartRect()) > 0, c.bSplit) << c.what;
    }
}

TEST_F(ChouMaAlone, TheLayoutElementKeepsTheTabNamesEscapedButNotTheMode)
{
    chip.m_StrTabName = L"a\"&<b";
    // Mode 2 is not the starting mode, so reading back 1 shows that the mode was not stored.
    chip.SetDisplayMode(2);
    TiXmlDocument Doc;
    Doc.Parse(std::string(CW2A(chip.ToXml(), CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(Doc.Error()) << Doc.ErrorDesc();
    CTestChouMa Back;
    // The merch is found again through the center manager, so that is set before FromXml. Back
    // needs no window for this.
    Back.SetCenterManager(&center);
    ASSERT_TRUE(Back.FromXml(Doc.RootElement()));
    EXPECT_EQ(Back.m_StrTabName, L"a\"&<b");
    EXPECT_EQ(Back.GetMerchXml(), pMerch);
    EXPECT_EQ(Back.GetDisplayMode(), 1);
    TiXmlDocument Other;
    Other.Parse("<IoView IoViewType=\"IoViewCapitalFlow\"></IoView>");
    EXPECT_FALSE(Back.FromXml(Other.RootElement()));
    EXPECT_NE(chip.GetDefaultXML().Find(L"IoViewType=\"IoViewChouMa\""), -1);
}

// ---- pictures --------------------------------------------------------------------------------------

// The page made in the skin, the three modes with the cursor 30 bars back, at the bar's close.
class ChouMaPictures : public ChouMaPage {
protected:
    // iSkin picks both the skin and the file name: 0 gives "black", another number "white", so the
    // two tests write six pictures under different names.
    void Shoot(int iSkin)
    {
        const int oldSkin = CSkinManager::GetSkinType();
        // The skin is changed before the page is made, so that the page is built in it. The change
        // reaches beyond this test, so the old skin is put back at the end.
        CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), false);
        ASSERT_NO_FATAL_FAILURE(MakePage(260));
        Post(0);
        for (int iMode = 0; iMode <= 2; ++iMode) {
            SCOPED_TRACE(iMode);
            chip.SetDisplayMode(iMode);
            Post(2, bars[229].m_fPriceClose, TimeOf(229));
            EXPECT_EQ(chip.GetCursorTime(), TimeOf(229));
            chip.RedrawWindow();
            pt::Pump();
            const char* const kModes[] = {"plain", "long_term", "recent"};
            const std::string name = std::string("chouma_") + kModes[iMode] + "_" + (iSkin ? "white" : "black") + ".png";
            EXPECT_TRUE(pt::RenderToPng(page->m_hWnd, pt::OutputPath(name)));
            // The chips in the mode's colours inside the chart: the plain profile in the two
            // hatch colours split at the price, the layers in their red-to-yellow (long term)
            // or green-to-blue (recent) steps.
            const pt::Capture cap = pt::CaptureWindow(chip.m_hWnd);
            const CRect rcChart = chip.GetChartRect();
            ASSERT_FALSE(rcChart.IsRectEmpty());
            auto count = [&](auto pred) {
                int n = 0;
                for (int y = rcChart.top; y < rcChart.bottom; ++y)
                    for (int x = rcChart.left; x < rcChart.right; ++x)
                        n += pred(cap.at(x, y)) ? 1 : 0;
                return n;
            };
            auto near = [](COLORREF a, COLORREF b) { return picture::ColourDistance(a, b) <= 8; };
            const COLORREF clrAbove = chip.GetIoViewColor(ESCGuideLine1), clrBelow = chip.GetIoViewColor(ESCGuideLine2);
            if (iMode == 0) {
                EXPECT_GT(count([&](COLORREF c) { return near(c, clrAbove); }), 50) << "chips above the price";
                EXPECT_GT(count([&](COLORREF c) { return near(c, clrBelow); }), 50) << "chips at or below it";
            } else if (iMode == 1) {
                // Background pixels do not pass: white fails on its blue, black on its red.
                // RGB(230, 120, 20) would count.
                EXPECT_GT(count([](COLORREF c) { return GetRValue(c) >= 215 && GetGValue(c) <= 200 && GetBValue(c) <= 40; }), 200)
                    << "long-term layers in red to yellow";
            } else {
                // White fails on its red of 255; black has little red, but neither green nor blue
                // reaches 150.
                EXPECT_GT(count([](COLORREF c) { return GetRValue(c) <= 80 && (GetGValue(c) >= 150 || GetBValue(c) >= 150); }), 200)
                    << "recent layers in green to blue";
            }
            Post(2, bars[259].m_fPriceClose, TimeOf(259));  // away, so the next mode's cursor moves again
        }
        CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
    }
};

TEST_F(ChouMaPictures, TheThreeModesBesideAKLineInTheBlackSkin)
{
    Shoot(0);
}

TEST_F(ChouMaPictures, TheThreeModesBesideAKLineInTheWhiteSkin)
{
    Shoot(1);
}

}  // namespace
