// Cloud drawers: what each draws of its nodes, which values make their range, and what the
// title-only curves leave out.
#include "plotcore/CloudDrawers.h"
#include "plotcore/PlotCore.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

const COLORREF kBack = RGB(0, 0, 0);
const COLORREF kInk = RGB(200, 100, 50);

// Ten nodes at times 0..9 with closes 10..19 (highs +2, lows -2), drawn in one region.
struct CloudPad {
    CChartRegionViewParam param;
    CChartRegion region{&param, nullptr, L"r", 0};
    CNodeSequence nodes;
    CMemDCEx dc;
    CChartCurve* curve = nullptr;

    CloudPad(CCloudDrawer* pDrawer, const std::function<void(int, CNodeData&)>& edit = nullptr)
    {
        region.SetRectView(CRect(10, 10, 210, 130));
        region.SetBackColor(kBack);
        region.SetBorderColor(RGB(9, 9, 9));
        region.SetGridColor(RGB(9, 9, 9));
        curve = region.CreateCurve(ECFDependent);
        curve->AttatchNodes(&nodes);
        pDrawer->SetSingleColor(kInk);
        curve->AttatchDrawer(pDrawer);
        for (int i = 0; i < 10; ++i) {
            CNodeData n;
            n.m_iID = i;
            n.m_fClose = n.m_fOpen = 10.0f + float(i);
            n.m_fHigh = n.m_fClose + 2;
            n.m_fLow = n.m_fClose - 2;
            if (edit)
                edit(i, n);
            nodes.Add(n);
        }
        dc.Create(220, 140);
        dc.FillSolidRect(0, 0, 220, 140, RGB(50, 50, 50));
        region.ReDrawAll(&dc);
    }
    ~CloudPad() { region.Destruct(); }
    int Count(COLORREF clr)
    {
        int n = 0;
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 220; ++x)
                n += dc.GetPixel(x, y) == clr;
        return n;
    }
    // Pixels near a colour (text edges are smoothed).
    int CountNear(COLORREF clr)
    {
        int n = 0;
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 220; ++x) {
                const COLORREF c = dc.GetPixel(x, y);
                n += std::abs(GetRValue(c) - GetRValue(clr)) < 40 && std::abs(GetGValue(c) - GetGValue(clr)) < 40 &&
                     std::abs(GetBValue(c) - GetBValue(clr)) < 40;
            }
        return n;
    }
    // The columns that hold the colour.
    std::vector<int> Columns(COLORREF clr)
    {
        std::vector<int> cols;
        for (int x = 0; x < 220; ++x)
            for (int y = 0; y < 140; ++y)
                if (dc.GetPixel(x, y) == clr) {
                    cols.push_back(x);
                    break;
                }
        return cols;
    }
};

}  // namespace

TEST(CloudDrawers, PlainCurveJoinsItsValuesAndSkipsMarkers)
{
    CloudPad all(new CCloudDrawer(nullptr));
    EXPECT_GT(all.Count(kInk), 100);
    // Nodes 4 to 9 without a drawn value (the service's marker or no value): the line
    // stops after node 3.
    CloudPad part(new CCloudDrawer(nullptr), [](int i, CNodeData& n) {
        if (i >= 4) {
            n.m_fClose = i % 2 ? kCloudEpsilon : FLT_MAX;
            n.m_dwFlag |= i % 2 ? uint32_t(ECNFEpsilon) : uint32_t(ENFInvalid);
        }
    });
    const std::vector<int> cols = part.Columns(kInk);
    ASSERT_FALSE(cols.empty());
    EXPECT_LT(cols.back(), all.Columns(kInk).back() - 50);
}

TEST(CloudDrawers, BandsFillBetweenTheirEdgesInTheirColour)
{
    auto* band = new CCloudBandDrawer(nullptr, T_CloudIndexBand{});
    CloudPad pad(band, [](int, CNodeData& n) {
        n.m_fHigh = n.m_fOpen = n.m_fClose + 5;
        n.m_fLow = n.m_fClose - 5;
        n.m_fClose = n.m_fLow;
    });
    EXPECT_GT(pad.Count(kInk), 2000);  // an area, not a line
    float lo = 0, hi = 0;
    ASSERT_TRUE(band->CalcY(pad.nodes.GetNodes(), 0, 10, lo, hi));
    EXPECT_FLOAT_EQ(lo, 5);
    EXPECT_FLOAT_EQ(hi, 24);
}

TEST(CloudDrawers, BarsTakeTheirOwnColour)
{
    const COLORREF own = RGB(0, 200, 0);
    CloudPad pad(new CCloudBarDrawer(nullptr), [&](int i, CNodeData& n) {
        n.m_fValue2 = n.m_fClose - 3;
        n.m_fValue3 = i == 5 ? float(own) : -1.0f;
    });
    EXPECT_GT(pad.Count(own), 10);
    EXPECT_GT(pad.Count(kInk), 10 * pad.Count(own) / 2);
}

TEST(CloudDrawers, IconsAndTextsAtTheirBars)
{
    auto* icons = new CCloudIconDrawer(nullptr);
    icons->Add(3, 1, L"", 0);  // an arrow up in the rise colour
    CloudPad pad(icons, [](int i, CNodeData& n) {
        if (i != 3) {
            n.m_fClose = FLT_MAX;
            n.m_dwFlag |= ENFInvalid;
        }
    });
    const std::vector<int> cols = pad.Columns(RGB(255, 61, 61));
    ASSERT_FALSE(cols.empty());
    // One icon, a few pixels wide, on bar 3 only.
    EXPECT_LT(cols.back() - cols.front(), 12);

    auto* texts = new CCloudTextDrawer(nullptr);
    texts->SetTextColor(RGB(255, 255, 0), RGB(0, 255, 255));
    texts->Add(5, L"B", L"S", L"", L"");
    // A wide range, so the texts above bar 5 stay inside the curve area.
    CloudPad withText(texts, [](int i, CNodeData& n) { n.m_fClose = i == 0 ? 80.0f : n.m_fClose; });
    EXPECT_GT(withText.CountNear(RGB(255, 255, 0)), 3);
    EXPECT_GT(withText.CountNear(RGB(0, 255, 255)), 3);
}

TEST(CloudDrawers, AStraightLineRunsBetweenItsTwoPointsOnly)
{
    T_CloudIndexCure cure;
    cure.bLine = true;
    CloudPad pad(new CCloudCurveDrawer(nullptr, cure), [](int i, CNodeData& n) {
        if (i == 2)
            n.m_dwFlag |= ECNFLineStart;
        else if (i == 7)
            n.m_dwFlag |= ECNFLineEnd;
        else {
            n.m_fClose = FLT_MAX;
            n.m_dwFlag |= ENFInvalid;
        }
    });
    const std::vector<int> cols = pad.Columns(kInk);
    ASSERT_GT(cols.size(), 50u);
    // Contiguous from the start point's column to the end point's.
    EXPECT_EQ(cols.back() - cols.front() + 1, int(cols.size()));
}

TEST(CloudDrawers, ArrowsJoinTheirPointsByTime)
{
    T_CloudIndexArrow arrow;
    arrow.arrows.push_back({{1, 11}, {{8, 18}}});
    arrow.arrows.push_back({{40, 11}, {{8, 18}}});  // a start outside the bars: not drawn
    // The nodes only give the range; the arrow draws from bar 1 to bar 8.
    CloudPad pad(new CCloudArrowDrawer(nullptr, arrow), [](int, CNodeData& n) { n.m_dwFlag |= ECNFEpsilon; });
    CloudPad none(new CCloudArrowDrawer(nullptr, T_CloudIndexArrow{}));
    const std::vector<int> cols = pad.Columns(kInk);
    ASSERT_GT(cols.size(), 100u);
    EXPECT_TRUE(none.Columns(kInk).empty());
}

TEST(CloudDrawers, TitleOnlyCurvesAndTipsMakeNoRange)
{
    CNodeData nodes[3];
    for (int i = 0; i < 3; ++i)
        nodes[i].m_fClose = float(i);
    float lo, hi;
    CCloudVirtualCurveDrawer virt(nullptr, T_CloudIndexCure{});
    CCloudTipDrawer tips(nullptr);
    CCloudDrawer plain(nullptr);
    EXPECT_FALSE(virt.CalcY(nodes, 0, 3, lo, hi));
    EXPECT_FALSE(tips.CalcY(nodes, 0, 3, lo, hi));
    EXPECT_TRUE(plain.CalcY(nodes, 0, 3, lo, hi));
}
