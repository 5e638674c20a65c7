// The region tree: splits in four directions, skips, nested sizes, resizing, bottom drag.
#include "plotcore/PlotCore.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the window: a region tree asks its view parameter for the rectangle it has to
// fill. m_rc is public so that the resize test can swap the rectangle under a finished tree and
// then call ReSizeAll.
class CFixedViewParam : public CChartRegionViewParam {
public:
    explicit CFixedViewParam(CRect rc) : m_rc(rc) {}
    bool GetViewRegionRect(LPRECT p) override
    {
        *p = m_rc;
        return true;
    }
    CRect m_rc;
};

// One split of an 800 x 600 parent. rcChild is what the new region receives, rcParent what the
// parent has left. A side split reads just the width of size and a bottom split just the height:
// CSize(50, 12) to the left gives a child 50 wide and the full 600 high.
struct SplitCase {
    int iDirection;
    CSize size;
    CRect rcChild, rcParent;
};

TEST(PlotRegion, SplitsTakeTheirSideOfTheParent)
{
    const SplitCase cases[] = {
        {ESDLeft, CSize(50, 12), CRect(0, 0, 50, 600), CRect(50, 0, 800, 600)},
        {ESDRight, CSize(60, 12), CRect(740, 0, 800, 600), CRect(0, 0, 740, 600)},
        {ESDBottom, CSize(1, 20), CRect(0, 580, 800, 600), CRect(0, 0, 800, 580)},
        // A sub region sits on the anchor's top edge without height; the parent keeps its rectangle.
        {ESDSub, CSize(1, 1), CRect(0, 0, 800, 0), CRect(0, 0, 800, 600)},
        // Larger than the parent: the parent is used up, never inverted.
        {ESDLeft, CSize(900, 1), CRect(0, 0, 800, 600), CRect(800, 0, 800, 600)},
    };
    for (const SplitCase& c : cases) {
        // A fresh pair for each case, because a split that succeeds shrinks the parent and ties
        // the child to it.
        CRegion parent(nullptr, L"p"), child(nullptr, L"c");
        parent.SetRectView(CRect(0, 0, 800, 600));
        ASSERT_TRUE(parent.SplitRegion(&child, c.iDirection, c.size)) << c.iDirection;
        EXPECT_EQ(child.GetRectView(), c.rcChild) << c.iDirection;
        EXPECT_EQ(parent.GetRectView(), c.rcParent) << c.iDirection;
        EXPECT_EQ(child.GetParent(), &parent);
        EXPECT_EQ(child.GetSplitDirection(), c.iDirection);
    }
}

TEST(PlotRegion, SplitRefusesBadArguments)
{
    CRegion a(nullptr, L"a"), b(nullptr, L"b"), c(nullptr, L"c");
    a.SetRectView(CRect(0, 0, 100, 100));
    // The directions run from 0 to 3, so 4 and -1 fall just outside both ends.
    EXPECT_FALSE(a.SplitRegion(&b, 4, CSize(10, 10)));
    EXPECT_FALSE(a.SplitRegion(&b, -1, CSize(10, 10)));
    EXPECT_FALSE(a.SplitRegion(nullptr, ESDLeft, CSize(10, 10)));
    EXPECT_FALSE(a.SplitRegion(&a, ESDLeft, CSize(10, 10)));
    ASSERT_TRUE(a.SplitRegion(&b, ESDLeft, CSize(10, 10)));
    EXPECT_FALSE(c.SplitRegion(&b, ESDLeft, CSize(10, 10)));  // already in a tree
    // Only the one accepted split has cut the rectangle, moving left from 0 to 10. Had a refused
    // call taken its 10 columns as well, left would be 20 or more.
    EXPECT_EQ(a.GetRectView(), CRect(10, 0, 100, 100));
}

TEST(PlotRegion, SkipsNarrowTheCurveArea)
{
    // The skips are counted inwards from the view rectangle (10, 20, 210, 120). In the third case
    // left is 10 + 3 = 13, top 20 + 18 = 38, right 210 - 40 = 170 and bottom 120 - 4 = 116. In the
    // last one top would be 220, so it stops at the bottom edge, 120.
    struct Case {
        int top, bottom, left, right;
        CRect rc;
    } cases[] = {
        {0, 0, 0, 0, CRect(10, 20, 210, 120)},
        {32, 0, 0, 0, CRect(10, 52, 210, 120)},
        {18, 4, 3, 40, CRect(13, 38, 170, 116)},
        {200, 0, 0, 0, CRect(10, 120, 210, 120)},  // never inverted
    };
    for (const Case& c : cases) {
        CRegion r(nullptr, L"r");
        r.SetRectView(CRect(10, 20, 210, 120));
        r.SetTopSkip(c.top), r.SetBottomSkip(c.bottom), r.SetLeftSkip(c.left), r.SetRightSkip(c.right);
        EXPECT_EQ(r.GetRectCurves(), c.rc) << c.top << "," << c.bottom << "," << c.left << "," << c.right;
    }
}

// The chart's own layout: time axis and anchor below the main region, corners beside the
// time axis, axes beside the main region, a sub region from the anchor with its axes.
struct ChartTree {
    // Declared before the regions, which take its address in their initialisers; it is therefore
    // built first and destroyed last.
    CFixedViewParam param{CRect(0, 0, 800, 600)};
    CChartRegion main{&param, nullptr, L"main", 0}, xaxis{&param, nullptr, L"x", ECRFXAxis},
        anchor{&param, nullptr, L"anchor", 0}, cornerL{&param, nullptr, L"cl", 0}, cornerR{&param, nullptr, L"cr", 0},
        leftY{&param, nullptr, L"ly", ECRFYAxis}, rightY{&param, nullptr, L"ry", ECRFYAxis},
        sub{&param, nullptr, L"Sub0", 0}, subL{&param, nullptr, L"LeftYSub0", ECRFYAxis},
        subR{&param, nullptr, L"RightYSub0", ECRFYAxis};
    // The order of the splits decides who gets which pixels, since each split cuts from what its
    // parent still has. The time axis takes rows 588 to 600 across the full width before the side
    // axes narrow the main region to 28..772, so it is not limited to the width between them.
    ChartTree()
    {
        main.SetRectView(CRect(0, 0, 800, 600));
        main.SplitRegion(&xaxis, ESDBottom, CSize(1, 12));
        // Height 0: the anchor takes no rows and marks the line y = 588, from which the sub region
        // grows upwards.
        main.SplitRegion(&anchor, ESDBottom, CSize(1, 0));
        xaxis.SplitRegion(&cornerL, ESDLeft, CSize(28, 12));
        xaxis.SplitRegion(&cornerR, ESDRight, CSize(0, 12));
        main.SplitRegion(&leftY, ESDLeft, CSize(28, 12));
        main.SplitRegion(&rightY, ESDRight, CSize(28, 12));
        anchor.SplitRegion(&sub, ESDSub, CSize(1, 1));
        // A sub region starts without height, so its 100 rows are taken from the main region by
        // hand: main's bottom and then sub's top go from 588 to 488. Both must move by the same
        // amount, or the two would overlap or leave a gap.
        CRect rc = main.GetRectView();
        rc.bottom -= 100;
        main.SetRectView(rc);
        rc = sub.GetRectView();
        rc.top -= 100;
        sub.SetRectView(rc);
        // Split off after the sub region has its height, so its axes start out with the same 100
        // rows.
        sub.SplitRegion(&subL, ESDLeft, CSize(28, 1));
        sub.SplitRegion(&subR, ESDRight, CSize(28, 1));
        // Fits the dependent regions to the rectangles set by hand; afterwards the main region's
        // axes end at 488, as it does.
        main.NestSizeAll();
    }
};

TEST(PlotRegion, ChartLayoutNestsFromTheRectanglesSet)
{
    ChartTree t;
    struct Expect {
        CRegion* p;
        CRect rc;
    } expects[] = {
        {&t.main, CRect(28, 0, 772, 488)},     {&t.leftY, CRect(0, 0, 28, 488)},
        {&t.rightY, CRect(772, 0, 800, 488)},  {&t.xaxis, CRect(28, 588, 800, 600)},
        {&t.cornerL, CRect(0, 588, 28, 600)},  {&t.cornerR, CRect(800, 588, 800, 600)},
        {&t.anchor, CRect(0, 588, 800, 588)},  {&t.sub, CRect(28, 488, 772, 588)},
        {&t.subL, CRect(0, 488, 28, 588)},     {&t.subR, CRect(772, 488, 800, 588)},
    };
    // The names are wide strings; CStringA makes them narrow so that a failure message can print
    // them.
    for (const Expect& e : expects)
        EXPECT_EQ(e.p->GetRectView(), e.rc) << CStringA(e.p->GetName()).GetString();

    // The chart moves the main region's left edge: the axes, the time axis and the sub region
    // follow.
    CRect rc = t.main.GetRectView();
    // The left edge goes from 28 to 40 and the axes keep their width of 28, so they move to 12..40
    // instead of growing. The right edges stay where they were.
    rc.left = 40;
    t.main.SetRectView(rc);
    t.main.NestSizeAll();
    EXPECT_EQ(t.leftY.GetRectView(), CRect(12, 0, 40, 488));
    EXPECT_EQ(t.subL.GetRectView(), CRect(12, 488, 40, 588));
    EXPECT_EQ(t.xaxis.GetRectView(), CRect(40, 588, 800, 600));
    EXPECT_EQ(t.cornerL.GetRectView(), CRect(12, 588, 40, 600));
    EXPECT_EQ(t.sub.GetRectView(), CRect(40, 488, 772, 588));
}

TEST(PlotRegion, ResizeKeepsTheHeightsOfTheRegionsBelow)
{
    ChartTree t;
    // Of the 100 extra rows the regions below take none: the time axis keeps 12 (688..700), the
    // sub region 100 (588..688), and the main region grows from 488 to 588 rows. Across, the axes
    // keep 28 columns and the middle takes the other 200.
    t.param.m_rc = CRect(0, 0, 1000, 700);
    t.main.ReSizeAll();
    EXPECT_EQ(t.xaxis.GetRectView(), CRect(28, 688, 1000, 700));
    EXPECT_EQ(t.sub.GetRectView(), CRect(28, 588, 972, 688));
    EXPECT_EQ(t.main.GetRectView(), CRect(28, 0, 972, 588));
    EXPECT_EQ(t.rightY.GetRectView(), CRect(972, 0, 1000, 588));
    EXPECT_EQ(t.subR.GetRectView(), CRect(972, 588, 1000, 688));
}

TEST(PlotRegion, BottomDragMovesTheEdgeBetweenTwoRegions)
{
    // The edge starts at 488 with the sub region ending at 588. Moving by 95 would put it at 583
    // and leave 5 rows, so it stops at 588 - 8 = 580; moving by -600 stops 8 rows below the main
    // region's top, 0.
    struct Case {
        int dy;
        int mainBottom;
    } cases[] = {
        {30, 518},
        {-40, 448},
        {95, 580},    // the sub region keeps 8 rows
        {-600, 8},    // so does the main region
    };
    for (const Case& c : cases) {
        ChartTree t;
        t.main.SetBottomDragAble(true);
        // A rectangle's bottom is exclusive, so the last row inside the main region is bottom - 1
        // = 487.
        const int y = t.main.GetRectView().bottom - 1;
        ASSERT_EQ(t.main.TestLButtonDown(MK_LBUTTON, CPoint(300, y)), 1);
        // The press went to the main region, yet the sub region reports the drag too: the drag
        // state is not private to the region pressed.
        EXPECT_TRUE(t.sub.IsDragging());
        EXPECT_EQ(t.main.TestMouseMove(MK_LBUTTON, CPoint(300, y + c.dy)), 1);
        EXPECT_EQ(t.main.TestLButtonUp(0, CPoint(300, y + c.dy)), 1);
        EXPECT_FALSE(t.main.IsDragging());
        EXPECT_EQ(t.main.GetRectView().bottom, c.mainBottom) << c.dy;
        EXPECT_EQ(t.sub.GetRectView().top, c.mainBottom) << c.dy;
        // The lower edge stays, so the drag only passes rows from one region to the other.
        EXPECT_EQ(t.sub.GetRectView().bottom, 588);
        EXPECT_EQ(t.leftY.GetRectView().bottom, c.mainBottom);   // the axes follow
        EXPECT_EQ(t.subL.GetRectView().top, c.mainBottom);
    }
}

TEST(PlotRegion, NoDragWithoutTheFlagOrAwayFromTheEdge)
{
    ChartTree t;
    // The first press is on the edge but the flag is still off; the second has the flag but lies
    // 10 rows above the edge. Each shows one condition failing alone.
    const int y = t.main.GetRectView().bottom - 1;
    EXPECT_EQ(t.main.TestLButtonDown(MK_LBUTTON, CPoint(300, y)), 0);
    t.main.SetBottomDragAble(true);
    EXPECT_EQ(t.main.TestLButtonDown(MK_LBUTTON, CPoint(300, y - 10)), 0);
    EXPECT_FALSE(t.main.IsDragging());
}

TEST(PlotRegion, DeleteLeavesTheTreeAndDestructionDetaches)
{
    ChartTree t;
    EXPECT_EQ(t.sub.GetChildNum(), 2);
    // Delete unlinks the region and does not destroy the object, which is a member of the tree
    // struct and is still asked for its parent on the next line.
    t.subL.Delete();
    EXPECT_EQ(t.subL.GetParent(), nullptr);
    EXPECT_EQ(t.sub.GetChildNum(), 1);
    {
        CRegion tmp(nullptr, L"tmp");
        t.sub.SplitRegion(&tmp, ESDLeft, CSize(5, 5));
        EXPECT_EQ(t.sub.GetChildNum(), 2);
    }
    EXPECT_EQ(t.sub.GetChildNum(), 1);  // a deleted child never stays in its parent
    // Reaches below the direct children: the time axis loses its own two corners as well as its
    // parent.
    t.main.FreeAll();
    EXPECT_EQ(t.main.GetChildNum(), 0);
    EXPECT_EQ(t.xaxis.GetParent(), nullptr);
    EXPECT_EQ(t.xaxis.GetChildNum(), 0);
}

TEST(PlotRegion, CoordinatesConvertBetweenRegionAndClient)
{
    CRegion r(nullptr, L"r");
    // Left and top differ (30 and 40), so a conversion that mixed up the axes would show: region y
    // 10 is client 50, region x 10 is client 40.
    r.SetRectView(CRect(30, 40, 300, 400));
    EXPECT_EQ(r.RegionYToClient(10), 50);
    EXPECT_EQ(r.RegionXToClient(10), 40);
    EXPECT_EQ(r.ClientYToRegion(50), 10);
    EXPECT_EQ(r.ClientXToRegion(40), 10);
    CPoint pt(5, 6);
    r.RegionToClient(pt);
    EXPECT_EQ(pt, CPoint(35, 46));
    r.ClientToRegion(pt);
    EXPECT_EQ(pt, CPoint(5, 6));
}

} // namespace

namespace {

TEST(PlotRegion, RegionsForgetADeletedDataSource)
{
    CChartRegionViewParam param;
    // On the heap so that it can be destroyed while the regions that refer to it live on.
    auto* pMain = new CChartRegion(&param, nullptr, L"main", 0);
    CChartRegion sub(&param, nullptr, L"Sub0", 0), axis(&param, nullptr, L"LeftYSub0", ECRFYAxis);
    pMain->SetRectView(CRect(0, 0, 100, 100));
    pMain->SplitRegion(&sub, ESDBottom, CSize(1, 30));
    sub.SplitRegion(&axis, ESDLeft, CSize(10, 1));
    // The sub region now refers to the main region twice, as its parent and as its data source.
    // The destructor has to clear both, or the redraw below would follow a dangling pointer.
    sub.SetDataSourceRegion(pMain);
    sub.AddYDependentRegion(&axis);
    EXPECT_EQ(axis.GetYOwnerRegion(), &sub);
    delete pMain;
    EXPECT_EQ(sub.GetDataSourceRegion(), nullptr);
    EXPECT_EQ(sub.GetParent(), nullptr);
    CMemDCEx dc;
    dc.Create(120, 120);
    sub.ReDrawAll(&dc);  // draws alone, without the main region
    // The link between sub region and axis has two ends; removing it from the owner's side also
    // clears the axis's owner.
    sub.RemoveYDependentRegion(&axis);
    EXPECT_EQ(axis.GetYOwnerRegion(), nullptr);
}

} // namespace
