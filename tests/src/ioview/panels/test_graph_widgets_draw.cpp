// The graph host's widgets: nothing drawn without a surface, the vertical caption's rows, a
// picture at its own size, the money bars' data test and heights, and the border lines the
// margins ask for — read off the pixels of the surfaces.
#include "ioview/panels/GraphWidgets.h"

#include "common/MemDC.h"
#include "ioview/panels/IoViewGraph.h"
#include "platform_test.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kBand = RGB(10, 20, 30);
constexpr COLORREF kBody = RGB(24, 24, 30);

// A host whose face is known: band (colour 13) and body (colour 0) apart from black lines.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.InitialIoViewFace(&host);
        host.m_aIoViewColor[ESCBackground] = kBody;
        host.m_aIoViewColor[ESCGridSelected] = kBand;
        ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), L"W", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
        pTarget = window.GetDC();
    }
    void TearDown() override
    {
        window.ReleaseDC(pTarget);
        window.DestroyWindow();
    }
    // A surface of w by h at (0, y) of the host.
    void Surface(IGraph& g, int w, int h, int y = 0)
    {
        g.CreateSurface(pTarget, CRect(0, y, w, y + h));
    }
    COLORREF Pixel(IGraph& g, int x, int y) { return g.GetSurface()->GetPixel(x, y); }

    CIoViewGraph host;
    CWnd window;
    CDC* pTarget = nullptr;  // what the surfaces are made compatible with: a window's
};

}  // namespace

TEST_F(WidgetTest, WithoutSurfaceNothingIsDrawn)
{
    CCaptionGraph caption(&host);
    CAnalysisGraph trend(&host);
    CDKMoneyGraph money(&host);
    money.SetData(1, 2, 3, 4);
    for (IGraph* g : std::initializer_list<IGraph*>{&caption, &trend, &money}) {
        g->Draw();
        EXPECT_TRUE(g->GetLocalRect().IsRectEmpty());
        EXPECT_EQ(g->GetSurface(), nullptr);
    }
    // Painting copies nothing either.
    const CRect rcDc(0, 0, 50, 50);
    CMemDC dc(pTarget, &rcDc);
    dc.ReleaseTarget();
    dc.FillSolidRect(0, 0, 50, 50, RGB(1, 2, 3));
    trend.PaintTo(&dc);
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(1, 2, 3));
}

TEST_F(WidgetTest, VerticalCaptionRows)
{
    const struct {
        const char* name;
        CRect content;
        int chars;
        float height;
        float y0;
        float width;
        float gap;
    } cases[] = {
        // 4 rows of 14 with 3 gaps of 5: 71, centred in 99.
        {"wide: 37 wide", CRect(0, 1, 300, 100), 4, 14.f, 14.f, 37.f, 5.f},
        {"a third below 40: a third less 3", CRect(0, 1, 90, 100), 4, 14.f, 14.f, 27.f, 5.f},
        {"one row", CRect(0, 0, 300, 100), 1, 20.f, 40.f, 37.f, 5.f},
        // Seven rows of 16 (112) in 124: the gaps close to 2 to fit.
        {"a long caption closes its gaps", CRect(0, 1, 300, 125), 7, 16.f, 0.f, 37.f, 2.f},
        {"and runs over only when the rows alone do", CRect(0, 0, 300, 100), 7, 16.f, -6.f, 37.f, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = IGraph::CaptionRows(c.content, c.chars, c.height);
        ASSERT_EQ(int(rows.size()), c.chars);
        for (int i = 0; i < c.chars; ++i) {
            EXPECT_FLOAT_EQ(rows[size_t(i)].X, float(c.content.left));
            EXPECT_FLOAT_EQ(rows[size_t(i)].Y, c.y0 + float(i) * (c.height + c.gap));
            EXPECT_FLOAT_EQ(rows[size_t(i)].Width, c.width);
            EXPECT_FLOAT_EQ(rows[size_t(i)].Height, c.height);
        }
    }
    EXPECT_TRUE(IGraph::CaptionRows(CRect(0, 0, 300, 100), 0, 14.f).empty());
}

TEST_F(WidgetTest, LightTextsStayReadableOnALightFace)
{
    // The dark face keeps the panes' own light colours.
    EXPECT_EQ(PaneTextColor(&host, RGB(220, 220, 220)), RGB(220, 220, 220));
    host.m_aIoViewColor[ESCBackground] = RGB(255, 255, 255);
    host.m_aIoViewColor[ESCText] = RGB(51, 51, 51);
    host.m_aIoViewColor[ESCSpecialText] = RGB(0, 80, 200);
    EXPECT_EQ(PaneTextColor(&host, RGB(220, 220, 220)), RGB(51, 51, 51));
    EXPECT_EQ(PaneTextColor(&host, RGB(249, 249, 148), ESCSpecialText), RGB(0, 80, 200));
    EXPECT_EQ(PaneTextColor(nullptr, RGB(1, 2, 3)), RGB(1, 2, 3));
}

TEST_F(WidgetTest, EmptyCaptionDrawsNoText)
{
    CAnalysisGraph trend(&host);
    Surface(trend, 300, 100);
    trend.Draw();
    // The band holds the caption's light characters.
    int iLight = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 37; ++x)
            iLight += GetRValue(Pixel(trend, x, y)) > 100 ? 1 : 0;
    EXPECT_GT(iLight, 20);
    EXPECT_EQ(CSuggestVolumnGraph(&host).GetCaption(), CString(L"建议仓位"));
    // A widget without a caption leaves the band plain.
    struct NoCaption : CAnalysisGraph {
        explicit NoCaption(CIoViewBase* p) : CAnalysisGraph(p) { m_StrCaption.Empty(); }
    } plain(&host);
    Surface(plain, 300, 100);
    plain.Draw();
    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 37; x += 3)
            ASSERT_EQ(Pixel(plain, x, y), kBand) << x << "," << y;
}

TEST_F(WidgetTest, PictureAtItsOwnSize)
{
    // Larger than the area: from its top-left corner, not scaled.
    EXPECT_EQ(CAnalysisGraph::ImageRect(CRect(100, 0, 200, 100), 150, 120), CRect(100, 0, 250, 120));
    EXPECT_EQ(CAnalysisGraph::ImageRect(CRect(100, 0, 200, 100), 50, 40), CRect(125, 30, 175, 70));
    EXPECT_EQ(CAnalysisGraph::MiddleThird(CRect(0, 1, 300, 100)), CRect(100, 1, 200, 100));

    Gdiplus::Bitmap picture(150, 80);
    {
        Gdiplus::Graphics g(&picture);
        Gdiplus::SolidBrush red(Gdiplus::Color(255, 255, 0, 0));
        g.FillRectangle(&red, 0, 0, 150, 80);
    }
    CAnalysisGraph trend(&host);
    trend.AddImage(2, &picture);
    trend.SelectImage(2);
    ASSERT_EQ(trend.GetCurrentImage(), &picture);
    Surface(trend, 300, 100);
    trend.Draw();
    // The middle third is 100..200; the picture runs to 250 at its own width.
    EXPECT_EQ(Pixel(trend, 101, 20), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(trend, 245, 20), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(trend, 255, 20), kBody);
    // A key never added leaves no picture.
    trend.SelectImage(7);
    EXPECT_EQ(trend.GetCurrentImage(), nullptr);
    trend.Draw();
    EXPECT_EQ(Pixel(trend, 150, 50), kBody);
}

TEST_F(WidgetTest, MoneyBarsNeedAllFourFigures)
{
    const struct {
        float f[4];
        bool data;
    } cases[] = {
        {{1, 2, 3, 4}, true}, {{0, 2, 3, 4}, false}, {{1, 0, 3, 4}, false}, {{1, 2, 0, 4}, false}, {{1, 2, 3, 0}, false},
    };
    for (const auto& c : cases) {
        CDKMoneyGraph money(&host);
        money.SetData(c.f[0], c.f[1], c.f[2], c.f[3]);
        EXPECT_EQ(money.HasData(), c.data);
        Surface(money, 300, 150);
        money.Draw();
        // The long bar's area lies left of the middle: red only with data.
        const CDKMoneyGraph::T_Layout L = CDKMoneyGraph::CalcLayout(CRect(0, 0, 300, 150));
        int iRed = 0;
        for (int y = L.m_rcLongBar.top; y <= L.m_rcLongBar.bottom; ++y)
            for (int x = L.m_rcLongBar.left; x < L.m_rcLongBar.right; ++x) {
                const COLORREF clr = Pixel(money, x, y);
                iRed += GetRValue(clr) > 200 && GetGValue(clr) < 120 ? 1 : 0;
            }
        EXPECT_EQ(iRed > 0, c.data) << c.f[0] << c.f[1] << c.f[2] << c.f[3];
    }
}

TEST_F(WidgetTest, MoneyBarHeights)
{
    const CRect area(10, 20, 100, 120);
    const struct {
        float percent;
        int height;
    } cases[] = {{150.f, 100}, {100.f, 100}, {50.f, 50}, {0.000001f, 1}, {0.f, 1}, {-3.f, 1}, {33.3f, 33}};
    for (const auto& c : cases) {
        const CRect bar = CDKMoneyGraph::BarRect(area, c.percent);
        EXPECT_EQ(bar.Height(), c.height) << c.percent;
        EXPECT_EQ(bar.bottom, 120);
        // A third of the area's width in, a third of the rest wide.
        EXPECT_EQ(bar.left, 40);
        EXPECT_EQ(bar.right, 60);
    }
}

TEST_F(WidgetTest, MarginsDrawTheirBorderLines)
{
    const struct {
        const char* name;
        int margins[4];
        bool top, left;
    } cases[] = {
        {"(0, 1, 0, 0): the top edge only", {0, 1, 0, 0}, true, false},
        {"none", {0, 0, 0, 0}, false, false},
        {"left and top", {1, 1, 0, 0}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        struct Plain : CAnalysisGraph {
            explicit Plain(CIoViewBase* p) : CAnalysisGraph(p) { m_StrCaption.Empty(); }
        } g(&host);
        g.SetMargins(c.margins[0], c.margins[1], c.margins[2], c.margins[3]);
        Surface(g, 300, 100, 142);
        EXPECT_EQ(g.GetLocalRect(), CRect(0, 0, 300, 100));
        EXPECT_EQ(g.GetSurfaceRect(), CRect(0, 142, 300, 242));
        g.Draw();
        EXPECT_EQ(Pixel(g, 150, 0) == RGB(0, 0, 0), c.top);
        EXPECT_EQ(Pixel(g, 150, 1), kBody);
        EXPECT_EQ(Pixel(g, 0, 50) == RGB(0, 0, 0), c.left);
        EXPECT_EQ(Pixel(g, 150, 99), kBody);  // no bottom line
        EXPECT_EQ(Pixel(g, 299, 50), kBody);  // no right line
        // The band and its divider whatever the margins.
        EXPECT_EQ(Pixel(g, 20, 50), kBand);
        EXPECT_EQ(Pixel(g, 38, 50), RGB(0, 0, 0));
        EXPECT_EQ(Pixel(g, 39, 50), kBand);
        EXPECT_EQ(Pixel(g, 40, 50), kBody);
    }
}

TEST_F(WidgetTest, CaptionLineAndPaintCopy)
{
    CCaptionGraph caption(&host);
    Surface(caption, 300, 42, 0);
    caption.Draw();
    // Plain background, no band; the yellow text in the middle.
    EXPECT_EQ(Pixel(caption, 5, 5), kBody);
    int iYellow = 0;
    for (int y = 0; y < 42; ++y)
        for (int x = 0; x < 300; ++x) {
            const COLORREF clr = Pixel(caption, x, y);
            iYellow += (GetRValue(clr) > 200 && GetGValue(clr) > 200 && GetBValue(clr) < 200) ? 1 : 0;
        }
    EXPECT_GT(iYellow, 30);
    // PaintTo copies the surface to its place in the host.
    CAnalysisGraph trend(&host);
    Surface(trend, 300, 60, 42);
    trend.Draw();
    const CRect rcDc(0, 0, 300, 102);
    CMemDC dc(pTarget, &rcDc);
    dc.ReleaseTarget();
    dc.FillSolidRect(0, 0, 300, 102, RGB(1, 2, 3));
    trend.PaintTo(&dc);
    EXPECT_EQ(dc.GetPixel(150, 41), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetPixel(150, 60), kBody);
    EXPECT_EQ(dc.GetPixel(20, 60), kBand);
}
