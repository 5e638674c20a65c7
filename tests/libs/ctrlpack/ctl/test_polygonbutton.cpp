// CPolygonButton's tab outline (hit tests and drawing) and command; CColorStep's range;
// GuiDrawLayer's label text kept inside its rectangle.
#include "ctl_test_support.h"

#include "ctrlpack/ColorStep.h"
#include "ctrlpack/GuiDrawLayer.h"
#include "ctrlpack/PolygonButton.h"

#include <memory>
#include <vector>

using namespace ctltest;

namespace {

constexpr UINT kId = 3002;

class PolygonButtonTest : public SkinTest {
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        host = std::make_unique<CHost>();
        CRect rc(100, 20, 180, 40);  // 80 x 20, corners cut 10 in at the top
        ASSERT_TRUE(btn.CreateButton(L"成交量", &rc, host.get(), kId, 10, 0));
        btn.SetClientDC(TRUE);
    }
    void TearDown() override
    {
        host.reset();
        SkinTest::TearDown();
    }
    std::unique_ptr<CHost> host;
    CPolygonButton btn;
};

} // namespace

TEST_F(PolygonButtonTest, HitTestsFollowTheTabOutline)
{
    const struct {
        int x, y;
        bool in;
    } points[] = {
        {140, 30, true},   // the middle
        {101, 39, true},   // near the bottom-left corner: the tab is full width there
        {101, 21, false},  // top-left corner: cut away
        {109, 21, false},  // just inside the cut at the top
        {111, 21, true},   // past the cut
        {178, 22, false},  // top-right corner: cut away
        {179, 39, true},
        {99, 30, false},   // left of the rectangle
        {140, 41, false},  // below it
    };
    for (const auto& p : points)
        EXPECT_EQ(btn.PtInButton(CPoint(p.x, p.y)) != FALSE, p.in) << p.x << "," << p.y;
    btn.SetVisiable(FALSE);
    EXPECT_FALSE(btn.PtInButton(CPoint(140, 30)));
}

TEST_F(PolygonButtonTest, AReleaseSendsTheCommandAndTheOutlineIsDrawn)
{
    btn.LButtonDown(FALSE);
    btn.LButtonUp(FALSE);
    pt::Pump();
    const std::vector<T_Msg> cmds = host->Of(WM_COMMAND);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(LOWORD(cmds[0].wParam), kId);

    btn.EnableDrawEx(TRUE);
    btn.SetTextBkgColor(Gdiplus::Color(255, 200, 0, 0), Gdiplus::Color(255, 200, 0, 0), Gdiplus::Color(255, 200, 0, 0));
    Gdiplus::Bitmap canvas(200, 60, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics g(&canvas);
        Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
        g.FillRectangle(&white, 0, 0, 200, 60);
        btn.DrawButton(&g);
    }
    EXPECT_EQ(PixelOf(canvas, 103, 37), RGB(200, 0, 0)) << "filled near the bottom corner";
    EXPECT_EQ(PixelOf(canvas, 101, 21), RGB(255, 255, 255)) << "the cut corner stays";
}

TEST(ColorStep, StepsEachChannelWithinRange)
{
    CColorStep step;
    step.InitColorRange(RGB(10, 240, 100), 32, 32, 32, true);
    EXPECT_EQ(step.GetColor(0), RGB(10, 240, 100));
    EXPECT_EQ(step.GetColor(1), RGB(42, 255, 132));
    step.InitColorRange(RGB(10, 240, 100), 32, 16, 8, false);
    EXPECT_EQ(step.GetColor(2), RGB(0, 208, 84));
}

// From one colour to another: the ends included, a smooth range turns back at the far end,
// another stays there; no step keeps the start colour.
TEST(ColorStep, FromOneColourToAnotherInSteps)
{
    struct Case {
        const char* what;
        int iSteps;
        bool bSmooth;
        std::vector<COLORREF> aWanted;
    } cases[] = {
        {"two steps, then back", 2, true,
         {RGB(200, 0, 0), RGB(228, 128, 128), RGB(255, 255, 255), RGB(228, 128, 128), RGB(200, 0, 0), RGB(228, 128, 128)}},
        {"two steps, then stays", 2, false,
         {RGB(200, 0, 0), RGB(228, 128, 128), RGB(255, 255, 255), RGB(255, 255, 255)}},
        {"no step", 0, true, {RGB(200, 0, 0), RGB(200, 0, 0)}},
        {"fewer than none", -3, false, {RGB(200, 0, 0), RGB(200, 0, 0)}},
    };
    for (const Case& c : cases) {
        CColorStep step;
        step.InitColorRange(RGB(200, 0, 0), RGB(255, 255, 255), c.iSteps, c.bSmooth);
        EXPECT_EQ(step.GetColor(), RGB(200, 0, 0)) << c.what;
        for (size_t i = 0; i < c.aWanted.size(); ++i)
            EXPECT_EQ(step.NextColor(), c.aWanted[i]) << c.what << ", colour " << i;
    }
}

TEST(GuiDrawLayer, ALabelStaysInsideItsRectangle)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(200, 40, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(CRect(0, 0, 200, 40), RGB(255, 255, 255));
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    const CRect rc(20, 10, 80, 30);
    EXPECT_GT(GuiDrawLayer::DrawTextW(&dc, L"半导体芯片概念股票", rc, 48, TRUE), 0);
    int inside = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            (rc.PtInRect(CPoint(x, y)) ? inside : outside) += dc.GetPixel(x, y) != RGB(255, 255, 255);
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(GuiDrawLayer::DrawTextW(&dc, L"", rc, 48, TRUE), 0);
    dc.SelectObject(old);
}
