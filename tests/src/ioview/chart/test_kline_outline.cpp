// The K-line overview strip: layout of the window box and the more button, clicks and drags
// moving the shown range, observers, the curve and its year labels, and the picture.
#include "ioview/chart/KlineOutline.h"

#include "afx.h"
#include "platform_test.h"

#include "ctrlpack/SkinManager.h"
#include "ctrlpack/XTipWnd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using klineOutline::CKlineOutline;
using klineOutline::CKlineOutlineObs;
namespace pt = platform::test;

namespace {

// Day bars from 2019-12-20, one per calendar day, closes on a slow wave.
CArray<CKLine> MakeHistory(int n, bool flat = false)
{
    CArray<CKLine> a;
    a.SetSize(n);
    const int64_t t0 = GmtTimeFromDate(20191220).GetTime();
    for (int i = 0; i < n; ++i) {
        CKLine& k = a[i];
        k.m_TimeCurrent = CGmtTime(t0 + int64_t(i) * 86400);
        const float c = flat ? 10.0f : 10.0f + 3.0f * std::sin(float(i) / 25.0f) + float(i % 7) * 0.1f;
        k.m_fPriceOpen = c;
        k.m_fPriceClose = c;
        k.m_fPriceHigh = flat ? c : c + 0.3f;
        k.m_fPriceLow = flat ? c : c - 0.3f;
    }
    return a;
}

CArray<CKLine> Slice(const CArray<CKLine>& a, int start, int count)
{
    CArray<CKLine> s;
    s.SetSize(count);
    for (int i = 0; i < count; ++i)
        s[i] = a[start + i];
    return s;
}

struct CRecorder : CKlineOutlineObs {
    struct T_Range {
        int start, end, count;
        int64_t firstTime;
    };
    std::vector<T_Range> ranges;
    int more = 0;
    std::vector<int>* order = nullptr;
    int id = 0;
    void OnKlineOutlineShowRange(const CArray<CKLine>* shown, int start, int end) override
    {
        ranges.push_back({start, end, int(shown->GetSize()), shown->GetSize() ? (*shown)[0].m_TimeCurrent.GetTime() : 0});
    }
    void OnKlineOutlineRequestMore() override
    {
        ++more;
        if (order)
            order->push_back(id);
    }
};

class COwner : public CWnd {
public:
    COwner(int cx, int cy)
    {
        LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW));
        VERIFY(CreateEx(0, cls, _T("owner"), WS_POPUP | WS_VISIBLE, 40, 40, cx, cy, nullptr, nullptr));
    }
    ~COwner() override
    {
        if (m_hWnd)
            DestroyWindow();
    }
    CKlineOutline* outline = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND)
            return 1;
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            CRect rc;
            GetClientRect(&rc);
            dc.FillSolidRect(&rc, RGB(20, 20, 20));
            if (outline)
                outline->Draw(&dc);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Exposes the drag's cursor confinement.
class CTestOutline : public CKlineOutline {
public:
    bool IsConfining() const { return m_bClipping; }
};

class KlineOutlineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = std::make_unique<COwner>(520, 80);
        owner->outline = &outline;
        outline.SetParentWnd(owner.get());
        outline.SetParams(owner->GetSafeHwnd(), true, 0, 100000);
        outline.SetShowOutline(true);
        outline.AddObserver(&obs);
    }
    void TearDown() override
    {
        outline.SetParentWnd(nullptr);
        owner.reset();
        pt::Pump();
    }
    // A strip 500 wide at (10, 20) over `n` bars with `shown` bars from `start`.
    void Load(int n, int start, int shown, bool flat = false)
    {
        history = MakeHistory(n, flat);
        outline.SetOutlineRect(10, 20, 510, 60);
        outline.SetKLineData(Slice(history, start, shown), history);
    }

    std::unique_ptr<COwner> owner;
    CTestOutline outline;
    CRecorder obs;
    CArray<CKLine> history;
};

}  // namespace

TEST_F(KlineOutlineTest, WindowBoxFollowsTheShownBarsWithAMinimumWidth)
{
    struct Case {
        const char* name;
        int n, start, shown;
        float step;
        CRect box;
    };
    const Case cases[] = {
        // 40 bars of 0.5 px would be 20 px: the box is widened to 32.
        {"narrow range widened", 1000, 100, 40, 0.5f, CRect(60, 20, 92, 60)},
        {"wide range", 100, 10, 20, 5.0f, CRect(60, 20, 160, 60)},
        // A box that would pass the right edge ends exactly at it.
        {"pushed back from the right", 1000, 990, 10, 0.5f, CRect(478, 20, 510, 60)},
        {"whole history", 50, 0, 50, 10.0f, CRect(10, 20, 510, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.n, c.start, c.shown);
        EXPECT_FLOAT_EQ(outline.GetStep(), c.step);
        EXPECT_EQ(outline.GetWindowBoxRect(), c.box);
    }
    // The more button sits at the strip's left, 28 x 18, 3 px below the centre line.
    EXPECT_EQ(outline.GetMoreButtonRect(), CRect(10, 34, 38, 52));
    outline.SetShowMoreButton(false);
    EXPECT_TRUE(outline.GetMoreButtonRect().IsRectEmpty());
    EXPECT_FALSE(outline.HitTest(20, 40, CKlineOutline::EPMoreButton));
}

TEST_F(KlineOutlineTest, NoBoxWithoutDataOrWhenTheShownBarsAreNotInTheHistory)
{
    Load(200, 0, 20);
    EXPECT_FALSE(outline.GetWindowBoxRect().IsRectEmpty());

    // Bars of another merchandise: their first time is not in the history.
    CArray<CKLine> other = Slice(history, 10, 20);
    for (INT_PTR i = 0; i < other.GetSize(); ++i)
        other[i].m_TimeCurrent = CGmtTime(other[i].m_TimeCurrent.GetTime() + 3600);
    outline.SetKLineData(other, history);
    EXPECT_TRUE(outline.GetWindowBoxRect().IsRectEmpty());
    // Clicks still move the range, onto bars of the history.
    EXPECT_TRUE(outline.OnLButtonDown(260, 40));
    ASSERT_EQ(obs.ranges.size(), 1u);
    EXPECT_EQ(obs.ranges[0].count, 20);
    EXPECT_EQ(obs.ranges[0].firstTime, history[obs.ranges[0].start].m_TimeCurrent.GetTime());
    EXPECT_FALSE(outline.GetWindowBoxRect().IsRectEmpty());

    outline.SetKLineData(CArray<CKLine>(), CArray<CKLine>());
    EXPECT_FALSE(outline.HasData());
    EXPECT_EQ(outline.XToIndex(100), -1);
    EXPECT_FALSE(outline.CentreShownRangeAt(100));
    EXPECT_TRUE(outline.GetWindowBoxRect().IsRectEmpty());
}

TEST_F(KlineOutlineTest, ClicksCentreTheShownRangeInsideTheHistory)
{
    outline.SetShowMoreButton(false);
    struct Case {
        const char* name;
        int x;
        int start;
    };
    // 1000 bars over 500 px: x - 10 is half the index; 40 bars shown.
    const Case cases[] = {
        {"first pixel", 10, 0},
        {"middle", 260, 480},      // index 500, centred
        {"near the left", 20, 0},  // index 20 - 20 = 0
        {"near the right end", 505, 960},
        {"last pixel", 509, 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(1000, 300, 40);
        obs.ranges.clear();
        EXPECT_TRUE(outline.OnLButtonDown(c.x, 40));
        EXPECT_FALSE(outline.OnLButtonUp(c.x, 40));
        ASSERT_EQ(obs.ranges.size(), 1u);
        EXPECT_EQ(obs.ranges[0].start, c.start);
        EXPECT_EQ(obs.ranges[0].end, c.start + 39);
        EXPECT_EQ(obs.ranges[0].count, 40);
        EXPECT_EQ(obs.ranges[0].firstTime, history[c.start].m_TimeCurrent.GetTime());
        EXPECT_EQ(outline.GetShownStart(), c.start);
        EXPECT_EQ(outline.GetShownEnd(), c.start + 39);
    }
    // Outside the strip nothing is taken.
    obs.ranges.clear();
    EXPECT_FALSE(outline.OnLButtonDown(200, 70));
    EXPECT_TRUE(obs.ranges.empty());
}

TEST_F(KlineOutlineTest, ShownRangeRefusesRangesOutsideTheHistory)
{
    Load(100, 0, 10);
    EXPECT_FALSE(outline.SetShownRange(-1, 5));
    EXPECT_FALSE(outline.SetShownRange(100, 1));
    EXPECT_FALSE(outline.SetShownRange(95, 6));
    EXPECT_EQ(outline.GetShownKLines().GetSize(), 10);
    EXPECT_TRUE(outline.SetShownRange(95, 5));
    EXPECT_EQ(outline.GetShownStart(), 95);
    EXPECT_EQ(outline.GetShownEnd(), 99);
    EXPECT_EQ(outline.GetShownKLines()[0], history[95]);
    // More bars shown than the history holds: the whole history.
    outline.SetKLineData(MakeHistory(30), Slice(history, 0, 20));
    EXPECT_TRUE(outline.CentreShownRangeAt(300));
    EXPECT_EQ(obs.ranges.back().start, 0);
    EXPECT_EQ(obs.ranges.back().count, 20);
}

TEST_F(KlineOutlineTest, MoreButtonAsksEveryObserverInOrder)
{
    std::vector<int> order;
    CRecorder a, b;
    a.id = 1, b.id = 2;
    a.order = b.order = &order;
    obs.id = 0;
    obs.order = &order;
    outline.AddObserver(&a);
    outline.AddObserver(nullptr);
    outline.AddObserver(&b);
    outline.AddObserver(&a);
    Load(300, 100, 30);

    EXPECT_TRUE(outline.OnLButtonDown(20, 40));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 1}));
    EXPECT_TRUE(obs.ranges.empty());

    // RemoveObserver takes the first equal entry only.
    order.clear();
    outline.RemoveObserver(&a);
    EXPECT_TRUE(outline.OnLButtonDown(20, 40));
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1}));
    outline.ClearObservers();
    order.clear();
    EXPECT_TRUE(outline.OnLButtonDown(20, 40));
    EXPECT_TRUE(order.empty());

    // With the button hidden its place is an ordinary spot of the strip.
    outline.AddObserver(&obs);
    outline.SetShowMoreButton(false);
    EXPECT_TRUE(outline.OnLButtonDown(20, 40));
    EXPECT_TRUE(order.empty());
    ASSERT_EQ(obs.ranges.size(), 1u);
    EXPECT_EQ(obs.ranges[0].start, 0);
}

TEST_F(KlineOutlineTest, DraggingTheBoxCentresItUnderTheCursorUntilRelease)
{
    Load(1000, 100, 40);  // box 60..92
    const CRect box = outline.GetWindowBoxRect();
    ASSERT_TRUE(outline.OnLButtonDown(box.left + 2, 40));
    EXPECT_EQ(outline.GetDragState(), CKlineOutline::EDSDragBox);
    EXPECT_TRUE(obs.ranges.empty());  // grabbing does not move it

    EXPECT_TRUE(outline.OnMouseMove(210, 40));  // index 400
    EXPECT_TRUE(outline.IsConfining());
    ASSERT_EQ(obs.ranges.size(), 1u);
    EXPECT_EQ(obs.ranges[0].start, 380);
    // Beyond the strip the drag still follows, clamped to the history.
    EXPECT_TRUE(outline.OnMouseMove(600, 90));
    EXPECT_EQ(obs.ranges.back().start, 960);

    EXPECT_FALSE(outline.OnLButtonUp(600, 90));
    EXPECT_EQ(outline.GetDragState(), CKlineOutline::EDSIdle);
    EXPECT_FALSE(outline.IsConfining());
    const size_t n = obs.ranges.size();
    EXPECT_TRUE(outline.OnMouseMove(100, 40));  // a plain move in the strip moves nothing
    EXPECT_FALSE(outline.OnMouseMove(100, 75));
    EXPECT_EQ(obs.ranges.size(), n);

    // Leaving the owner ends a drag too.
    ASSERT_TRUE(outline.OnLButtonDown(outline.GetWindowBoxRect().left + 2, 40));
    EXPECT_TRUE(outline.OnMouseMove(300, 40));
    EXPECT_FALSE(outline.OnMouseLeave());
    EXPECT_EQ(outline.GetDragState(), CKlineOutline::EDSIdle);
    EXPECT_FALSE(outline.IsConfining());
}

TEST_F(KlineOutlineTest, NothingIsTakenWhileTheStripIsNotShown)
{
    Load(300, 100, 30);
    struct Case {
        const char* name;
        std::function<void()> hide, show;
    };
    const Case cases[] = {
        {"show flag off", [&] { outline.SetShowOutline(false); }, [&] { outline.SetShowOutline(true); }},
        {"owner hidden", [&] { owner->ShowWindow(SW_HIDE); }, [&] { owner->ShowWindow(SW_SHOW); }},
        {"no owner", [&] { outline.SetParentWnd(nullptr); }, [&] { outline.SetParentWnd(owner.get()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.hide();
        EXPECT_FALSE(outline.IsShown());
        EXPECT_FALSE(outline.OnLButtonDown(200, 40));
        EXPECT_FALSE(outline.OnMouseMove(200, 40));
        EXPECT_TRUE(obs.ranges.empty());
        c.show();
        EXPECT_TRUE(outline.IsShown());
    }
    EXPECT_TRUE(outline.OnLButtonDown(200, 40));
}

TEST_F(KlineOutlineTest, CurveSpansTheInnerRectangleWithYearLabelsAtYearChanges)
{
    Load(400, 0, 40);  // 2019-12-20 onwards: 2020 at index 12, 2021 at index 378
    const auto& pts = outline.GetCurvePoints();
    ASSERT_EQ(pts.size(), 403u);
    const float stepX = 498.0f / 400.0f;
    EXPECT_FLOAT_EQ(pts[0].x, 11.0f);
    EXPECT_FLOAT_EQ(pts[399].x, 11.0f + 399 * stepX);
    // Closed along the inner bottom back to the first point.
    EXPECT_FLOAT_EQ(pts[400].y, 59.0f);
    EXPECT_FLOAT_EQ(pts[401].x, 11.0f);
    EXPECT_FLOAT_EQ(pts[402].x, pts[0].x);
    EXPECT_FLOAT_EQ(pts[402].y, pts[0].y);
    for (size_t i = 0; i < 400; ++i) {
        EXPECT_GE(pts[i].y, 21.0f);
        EXPECT_LE(pts[i].y, 59.0f);
    }
    const auto& years = outline.GetYearLabels();
    ASSERT_EQ(years.size(), 2u);
    auto it = years.begin();
    EXPECT_FLOAT_EQ(it->first, 11.0f + 12 * stepX);
    EXPECT_EQ(it->second, L"2020");
    ++it;
    EXPECT_FLOAT_EQ(it->first, 11.0f + 378 * stepX);
    EXPECT_EQ(it->second, L"2021");

    // Highs equal to lows everywhere: no curve, no labels.
    Load(400, 0, 40, true);
    EXPECT_TRUE(outline.GetCurvePoints().empty());
    EXPECT_TRUE(outline.GetYearLabels().empty());
}

TEST_F(KlineOutlineTest, ColourTablesPerSkin)
{
    EXPECT_EQ(CKlineOutline::GetColour(0, CKlineOutline::ECBack), 0xFF2A2A32u);
    EXPECT_EQ(CKlineOutline::GetColour(1, CKlineOutline::ECBack), 0xFFDFEDFDu);
    EXPECT_EQ(CKlineOutline::GetColour(0, CKlineOutline::ECCurveArea), 0x203099FDu);
    EXPECT_EQ(CKlineOutline::GetColour(1, CKlineOutline::ECButtonHover), 0x80243165u);
    EXPECT_EQ(CKlineOutline::GetColour(2, CKlineOutline::ECBack), 0xFFFFFFFFu);
    EXPECT_EQ(CKlineOutline::GetColour(0, 12), 0xFFFFFFFFu);
}

TEST_F(KlineOutlineTest, StripIsDrawnInBothSkins)
{
    Load(400, 300, 60);
    for (int skin : {0, 1}) {
        SCOPED_TRACE(skin);
        outline.SetSkinType(skin);
        owner->Invalidate();
        pt::Pump();
        const std::string name = skin == 0 ? "chart_outline_black.png" : "chart_outline_white.png";
        EXPECT_TRUE(pt::RenderToPng(owner->GetSafeHwnd(), pt::OutputPath(name)));
        const DWORD back = CKlineOutline::GetColour(skin, CKlineOutline::ECBack);
        const DWORD border = CKlineOutline::GetColour(skin, CKlineOutline::ECBorder);
        // Border, the background above the curve, and nothing outside the strip.
        EXPECT_EQ(pt::RenderedPixel(owner->GetSafeHwnd(), 200, 20),
                  RGB(BYTE(border >> 16), BYTE(border >> 8), BYTE(border)));
        EXPECT_EQ(pt::RenderedPixel(owner->GetSafeHwnd(), 120, 21),
                  RGB(BYTE(back >> 16), BYTE(back >> 8), BYTE(back)));
        EXPECT_EQ(pt::RenderedPixel(owner->GetSafeHwnd(), 200, 70), RGB(20, 20, 20));
        // The box darkens (black) or greys (white) the background it covers.
        const CRect box = outline.GetWindowBoxRect();
        EXPECT_NE(pt::RenderedPixel(owner->GetSafeHwnd(), box.CenterPoint().x, 22),
                  RGB(BYTE(back >> 16), BYTE(back >> 8), BYTE(back)));
    }
    // Hovering the button shows the tip.
    outline.SetSkinType(0);
    EXPECT_TRUE(outline.OnMouseMove(20, 40));
    outline.Draw();
    ASSERT_NE(outline.GetTipWnd(), nullptr);
    EXPECT_TRUE(outline.GetTipWnd()->IsShowing());
    EXPECT_EQ(outline.GetTipWnd()->GetShowText(), L"点击可查看更早期数据");
    EXPECT_TRUE(outline.OnMouseMove(300, 40));
    EXPECT_FALSE(outline.GetTipWnd()->IsShowing());
}

namespace {

// The strip's picture as Draw leaves it in a bitmap of the owner's size.
std::vector<BYTE> StripPicture(CWnd* pOwner, CKlineOutline& o)
{
    CClientDC dc(pOwner);
    CDC mem;
    CBitmap bmp;
    mem.CreateCompatibleDC(&dc);
    bmp.CreateCompatibleBitmap(&dc, 520, 80);
    CBitmap* pOld = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, 520, 80, RGB(20, 20, 20));
    o.Draw(&mem);
    mem.SelectObject(pOld);
    std::vector<BYTE> bits(520 * 80 * 4);
    bmp.GetBitmapBits(DWORD(bits.size()), bits.data());
    return bits;
}

}  // namespace

TEST_F(KlineOutlineTest, APushOfTheNewestBarDrawsWhatAFreshStripDraws)
{
    // A push is given to a strip that drew the old bars; a second strip draws the new bars from
    // scratch. Their points and labels must agree; their pictures too wherever the push moves
    // something a pixel can show (a new bar, new extremes, an older bar, a close far away).
    struct Case {
        const char* name;
        std::function<void(CArray<CKLine>&)> push;
        bool bPictureKept;  // the newest point moved by less than half a pixel
    };
    const Case cases[] = {
        {"the newest close by a hair", [](CArray<CKLine>& a) { a[a.GetSize() - 1].m_fPriceClose += 0.001f; }, true},
        {"the newest close far", [](CArray<CKLine>& a) { a[a.GetSize() - 1].m_fPriceClose -= 2.0f; }, false},
        {"a new high on the newest bar",
         [](CArray<CKLine>& a) { a[a.GetSize() - 1].m_fPriceHigh = a[a.GetSize() - 1].m_fPriceClose = 20.0f; }, false},
        {"a new low on the newest bar", [](CArray<CKLine>& a) { a[a.GetSize() - 1].m_fPriceLow = 1.0f; }, false},
        {"a new bar",
         [](CArray<CKLine>& a) {
             CKLine k = a[a.GetSize() - 1];
             k.m_TimeCurrent = CGmtTime(k.m_TimeCurrent.GetTime() + 86400);
             k.m_fPriceClose += 0.5f;
             a.Add(k);
         },
         false},
        {"an older bar", [](CArray<CKLine>& a) { a[100].m_fPriceClose += 1.0f; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(400, 300, 60);
        StripPicture(owner.get(), outline);
        const std::vector<BYTE> before = StripPicture(owner.get(), outline);
        const int iBuilds = outline.GetPictureBuilds();
        c.push(history);
        outline.SetKLineData(history, 300, 60);

        CKlineOutline fresh;
        fresh.SetParentWnd(owner.get());
        fresh.SetParams(owner->GetSafeHwnd(), true, 0, 100000);
        fresh.SetShowOutline(true);
        fresh.SetOutlineRect(10, 20, 510, 60);
        fresh.SetKLineData(Slice(history, 300, 60), history);

        const auto& a = outline.GetCurvePoints();
        const auto& b = fresh.GetCurvePoints();
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i].x, b[i].x) << i;
            ASSERT_EQ(a[i].y, b[i].y) << i;
        }
        EXPECT_EQ(outline.GetYearLabels(), fresh.GetYearLabels());
        EXPECT_EQ(outline.GetWindowBoxRect(), fresh.GetWindowBoxRect());
        const std::vector<BYTE> after = StripPicture(owner.get(), outline);
        if (c.bPictureKept) {
            EXPECT_EQ(outline.GetPictureBuilds(), iBuilds);
            EXPECT_TRUE(after == before);
        } else {
            EXPECT_EQ(outline.GetPictureBuilds(), iBuilds + 1);
            EXPECT_TRUE(after == StripPicture(owner.get(), fresh));
            EXPECT_FALSE(after == before);
        }
        fresh.SetParentWnd(nullptr);
    }
    // Hovering the strip draws its picture anew (the border lights up), and drawing it again
    // without a change takes the kept one.
    const int iBuilds = outline.GetPictureBuilds();
    EXPECT_TRUE(outline.OnMouseMove(300, 40));
    StripPicture(owner.get(), outline);
    StripPicture(owner.get(), outline);
    EXPECT_EQ(outline.GetPictureBuilds(), iBuilds + 1);
}
