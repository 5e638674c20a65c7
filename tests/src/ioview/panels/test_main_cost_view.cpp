// The main-force cost view: the four levels from the formula's last values, "--" until computed
// and again after a merchandise change, where the dots sit against the price line, the dotted
// path's steps, and the picture in both skins.
#include "ioview/panels/IoViewMainCost.h"

#include "analysis_test_support.h"
#include "picture_checks.h"
#include "ctrlpack/SkinManager.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <map>
#include <memory>
#include <string>

using namespace analysistest;
namespace pt = platform::test;

namespace {

class CTestMainCost : public CIoViewMainCost {
public:
    // Answers for FormulaName() with a formula built from StrText, and with null for other names
    // or an empty StrText, which is how a test plays a formula that does not exist.
    CFormularContent* GetFomular(const CString& StrName) const override
    {
        if (StrName != FormulaName() || StrText.IsEmpty())
            return nullptr;
        // Rebuilt when the text has changed, otherwise reused. The view keeps ownership, so a
        // pointer handed out earlier dies with the next rebuild.
        if (!pFormula || pFormula->formular != StrText) {
            pFormula = std::make_unique<CFormularContent>();
            pFormula->InitNew();
            pFormula->name = StrName;
            pFormula->formular = StrText;
        }
        return pFormula.get();
    }
    CString StrText;
    mutable std::unique_ptr<CFormularContent> pFormula;
};

// Day bars of one merchandise whose closes step by fStep from fStart.
void MainCostBars(CMerch* pMerch, int n, float fStart, float fStep)
{
    CMerchKLineNode* pNode = pMerch->GetOrCreateMerchKLineNode(EKTBDay);
    // The old bars go first because MergeKLines merges into what the node holds, and bars of an
    // earlier, longer run could stay behind.
    pNode->m_KLines.RemoveAll();
    CKLineArray a;
    for (int i = 0; i < n; ++i) {
        CKLine k;
        // The bars are 86400 seconds apart, so each has a day of its own.
        k.m_TimeCurrent = CGmtTime(int64_t(1704153600) + int64_t(i) * 86400);
        // All four prices are the same, so a formula on the close gives a figure that is easy to
        // foretell. 60 bars from 12 by -0.05 end at 12 - 59 * 0.05 = 9.05.
        k.m_fPriceOpen = k.m_fPriceClose = k.m_fPriceHigh = k.m_fPriceLow = fStart + fStep * float(i);
        k.m_fVolume = 1000.f;
        a.Add(k);
    }
    pNode->MergeKLines(a);
}

void MainCostPrice(CMerch* pMerch, float fNew, float fPrevClose)
{
    // The price is made on first use and then changed in place; the view is not told.
    if (!pMerch->m_pRealtimePrice)
        pMerch->m_pRealtimePrice = new CRealtimePrice;
    pMerch->m_pRealtimePrice->m_fPriceNew = fNew;
    pMerch->m_pRealtimePrice->m_fPricePrevClose = fPrevClose;
}

class MainCost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 420, 320, nullptr, nullptr));
        pA = center.Add(0, 1, L"600001", L"甲股份");
        pB = center.Add(0, 1, L"600002", L"乙股份");
        view.SetCenterManager(&center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 320), &host, 1));
        view.OnVDataMerchChanged(1, L"600001", pA);
    }
    void TearDown() override
    {
        view.DestroyWindow();
        host.DestroyWindow();
    }
    CWnd host;
    CRecordingCenter center;
    CTestMainCost view;
    CMerch *pA = nullptr, *pB = nullptr;
};

}  // namespace

TEST_F(MainCost, LevelsComeFromTheLastValuesAndPlaceTheDotsAgainstThePrice)
{
    // Closes are 10.5, so C+1 is 11.5. In the second case the latest price is 0 and the line
    // stands for the previous close of 10.5: 11.5 and 12.5 lie above it, 9.5 and 8.5 below.
    const struct {
        const char* name;
        const wchar_t* formula;
        float fNew, fPrevClose;
        float costs[4];   // -1: "--"
        int sides[4];     // 1 above the line, -1 below, 0 on it
    } cases[] = {
        {"all at the price: on the line, drawn as above", L"超短期:C;短期:C;中期:C;长期:C;", 10.5f, 10.f,
         {10.5f, 10.5f, 10.5f, 10.5f}, {0, 0, 0, 0}},
        {"a zero latest price uses the previous close", L"超短期:C+1;短期:C-1;中期:C+2;长期:C-2;", 0.f, 10.5f,
         {11.5f, 9.5f, 12.5f, 8.5f}, {1, -1, 1, -1}},
        {"a line without values leaves its level", L"超短期:C;短期:C;中期:C;长期:DRAWNULL;", 10.f, 10.f,
         {10.5f, 10.5f, 10.5f, -1}, {1, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.OnVDataMerchChanged(1, L"600002", pB);  // a fresh start for each case
        view.OnVDataMerchChanged(1, L"600001", pA);
        MainCostBars(pA, 30, 10.5f, 0.f);  // every close 10.5
        MainCostPrice(pA, c.fNew, c.fPrevClose);
        view.StrText = c.formula;
        view.OnVDataMerchKLineUpdate(pA, EKTBDay);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(view.HasCost(i), c.costs[i] >= 0);
            if (c.costs[i] < 0)
                continue;
            EXPECT_NEAR(view.GetCost(i), c.costs[i], 1e-3);
            const int y = view.GetCostPoint(i).y;
            // Window y grows downwards, so a smaller y is a higher cost and gives 1.
            EXPECT_EQ(y < view.GetPriceLineY() ? 1 : y > view.GetPriceLineY() ? -1 : 0, c.sides[i]);
            // A dot on the line counts as above, so side 0 is expected to give true.
            EXPECT_EQ(view.IsCostAbove(i), c.sides[i] >= 0);
        }
        EXPECT_NEAR(view.GetPrice(), c.fNew != 0 ? c.fNew : c.fPrevClose, 1e-4);
        EXPECT_EQ(view.GetPriceLineY(), view.GetChartRect().top + view.GetChartRect().Height() / 2)
            << "the price line stays at half the chart height";
    }
}

TEST_F(MainCost, CostsReadDashesUntilComputedAndAgainAfterAMerchandiseChange)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(view.HasCost(i));
    EXPECT_FALSE(view.HasPrice());
    MainCostBars(pA, 20, 10.f, 0.f);
    MainCostPrice(pA, 10.f, 10.f);
    // No formula, no bars, another merchandise's bars: nothing changes.
    view.OnVDataMerchKLineUpdate(pA, EKTBDay);
    // StrText is still empty, so the view got no formula.
    EXPECT_FALSE(view.HasCost(0));
    view.StrText = L"超短期:C;短期:C;中期:C;长期:C;";
    // The formula and pA's bars are ready now, but the update names pB, which is not current, so
    // nothing is computed.
    view.OnVDataMerchKLineUpdate(pB, EKTBDay);
    EXPECT_FALSE(view.HasCost(0));
    view.OnVDataMerchKLineUpdate(pA, EKTBDay);
    EXPECT_TRUE(view.HasCost(3));
    // Another merchandise: its costs are unknown until its own bars are computed.
    view.OnVDataMerchChanged(1, L"600002", pB);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(view.HasCost(i));
    EXPECT_FALSE(view.HasPrice());
    // A null merchandise is ignored.
    view.OnVDataMerchChanged(-1, L"", nullptr);
    EXPECT_EQ(view.GetMerchXml(), pB);
    // One entry means that the change to pB has dropped pA and that the null merchandise has left
    // the list alone.
    ASSERT_EQ(view.m_aSmartAttendMerchs.GetSize(), 1);
    EXPECT_TRUE(view.IsAttendData(pB, EDSTKLine));
}

TEST(MainCostPath, SegmentsStepEveryEightPixelsAndShortOnesDrawNoDots)
{
    // The width alone sets the count, one dot for each full 8 pixels: 7 across and 30 up gives
    // none, 80 across gives ten. A segment running left has none.
    const struct {
        const char* name;
        CPoint from, to;
        size_t dots;
    } cases[] = {
        {"7 pixels: none", {10, 50}, {17, 20}, 0},
        {"8 pixels: one, at the target", {10, 50}, {18, 20}, 1},
        {"80 pixels: ten", {10, 50}, {90, 90}, 10},
        {"backwards: none", {90, 50}, {10, 50}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = CIoViewMainCost::PathDots(c.from, c.to, 50, true);
        ASSERT_EQ(a.size(), c.dots);
        if (!a.empty()) {
            EXPECT_EQ(a.back().m_Pt, c.to);
        }
    }
    // A flat segment on the line takes the side of its target; others their own side.
    for (const auto& d : CIoViewMainCost::PathDots({0, 50}, {40, 50}, 50, false))
        EXPECT_FALSE(d.m_bAbove);
    // The flag passed for the target's side is true, yet the dots must read as below: the path
    // leaves y 50 towards 90, and a dot off the line goes by its own position.
    const auto a = CIoViewMainCost::PathDots({0, 50}, {40, 90}, 50, true);
    for (const auto& d : a)
        EXPECT_FALSE(d.m_bAbove) << "below the line";
}

TEST_F(MainCost, TheElementHoldsTheMerchandiseAndReadsItBack)
{
    const CString StrXml = view.ToXml();
    TiXmlDocument Doc;
    Doc.Parse(std::string(CW2A(StrXml, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(Doc.Error());
    EXPECT_STREQ(Doc.RootElement()->Attribute("MerchCode"), "600001");
    CTestMainCost back;
    // The centre must be set before reading, since the element holds just a code and a market and
    // pA has to be found by them. No window is needed for this.
    back.SetCenterManager(&center);
    ASSERT_TRUE(back.FromXml(Doc.RootElement()));
    EXPECT_EQ(back.GetMerchXml(), pA);
    TiXmlDocument Other;
    Other.Parse("<IoView IoViewType=\"IoViewF10\" MerchCode=\"600001\" MakretId=\"1\"/>");
    EXPECT_FALSE(back.FromXml(Other.RootElement()));
    EXPECT_EQ(view.GetDefaultXML(), CString(L"<IoView IoViewType=\"IoViewMainCost\" MerchCode=\"\" MakretId=\"-1\" >\n</IoView>\n"));
}

// The four legend entries as drawn: each value box filled in its colour with its figure (or
// "--") readable on it, and the title in its red.
void ExpectLegendDrawn(CIoViewMainCost& v)
{
    const pt::Capture cap = pt::CaptureWindow(v.m_hWnd);
    const CRect rcLegend = v.GetLegendRect();
    // A fatal failure here leaves this function alone; the calling test goes on.
    ASSERT_FALSE(rcLegend.IsRectEmpty());
    const int LW = rcLegend.Width();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The value box starts a fifth of the legend's width into its half, on the entry's row.
        const int x = rcLegend.left + (i % 2 ? LW / 2 : 0) + LW / 5;
        // Entries stand two by two, the odd ones in the right half. A legend 72 high gives rows of
        // (72 - 12) / 3 + 8 = 28, so the first row is sampled at 14 and the second at 42.
        const int iRowH = (rcLegend.Height() - 12) / 3 + 8;
        const int y = rcLegend.top + (i / 2 ? iRowH : 0) + iRowH / 2;
        // Taken 3 pixels inside the left edge, ahead of the figure, so that it is the box's own
        // colour and not that of the text.
        const COLORREF box = cap.at(x + 3, y);
        EXPECT_GT(picture::ColourDistance(box, v.GetIoViewColor(ESCBackground)), 40) << "the box is filled";
        const CRect rcBox = picture::ColourBounds(cap, CRect(x, y - iRowH / 2, x + LW / 5, y + iRowH / 2), box, 4);
        // The filled area has to span nearly the whole fifth of the legend's width; a stray pixel
        // of the colour would not do.
        ASSERT_GT(rcBox.Width(), LW / 5 - 4);
        EXPECT_TRUE(picture::HasInk(cap, rcBox, box, 60)) << "its figure readable on it";
    }
    EXPECT_GT(picture::CountNear(cap, CRect(0, 0, cap.width, 40), RGB(255, 56, 55), 30), 10) << "the title";
}

TEST_F(MainCost, PicturesBeforeAndAfterTheComputationInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const std::string StrSkin = skin ? "white" : "black";
        // A new view starts without formula text, so the first picture shows "--" even in the
        // second skin, when pA still has bars and a price from the first round.
        CTestMainCost v;
        v.SetCenterManager(&center);
        ASSERT_TRUE(v.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 320), &host, 2));
        v.OnVDataMerchChanged(1, L"600001", pA);
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(v.m_hWnd, pt::OutputPath("main_cost_unknown_" + StrSkin + ".png")));
        ExpectLegendDrawn(v);
        MainCostBars(pA, 60, 12.f, -0.05f);
        MainCostPrice(pA, 9.2f, 9.3f);
        // The last close is 9.05, so the costs are about 9.41, 8.78, 9.77 and 10.41 against a
        // price of 9.2: three dots above the line and one below.
        v.StrText = L"超短期:C*1.04;短期:C*0.97;中期:C*1.08;长期:C*1.15;";
        v.OnVDataMerchKLineUpdate(pA, EKTBDay);
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(v.m_hWnd, pt::OutputPath("main_cost_" + StrSkin + ".png")));
        ExpectLegendDrawn(v);
        // The dots on both sides of the price: above it in yellow-green, below it in red.
        const pt::Capture cap = pt::CaptureWindow(v.m_hWnd);
        // The title strip and the legend are left out, because the red of the one and the filled
        // boxes of the other could be counted as dots.
        const CRect rcChart(0, 40, cap.width, v.GetLegendRect().top);
        int iAbove = 0, iBelow = 0;
        for (int y = rcChart.top; y < rcChart.bottom; ++y)
            for (int x = rcChart.left; x < rcChart.right; ++x) {
                const COLORREF c = cap.at(x, y);
                iAbove += GetGValue(c) > 150 && GetRValue(c) > 120 && GetBValue(c) < 60;
                iBelow += GetRValue(c) > 200 && GetGValue(c) < 90;
            }
        EXPECT_GT(iAbove, 40);
        EXPECT_GT(iBelow, 40);
        v.DestroyWindow();
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
