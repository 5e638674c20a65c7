// CScrollView: bars that come and go with the document's size, scrolling by
// the bars (messages and real clicks) and the wheel, positions in logical and
// device units, and OnPrepareDC moving the drawing so the window shows the
// scrolled part of the document.
#include "afxctrl.h"
#include "frame_test_support.h"

namespace pt = platform::test;

namespace {

constexpr int kCell = 100;

// The colour of the document at a point: one colour per 100-pixel cell.
COLORREF DocColour(int x, int y)
{
    return RGB((x / kCell) * 12 % 256, (y / kCell) * 16 % 256, 160);
}

class CQuoteSheetView : public CScrollView {
public:
    CSize total{2000, 1500};
    void OnInitialUpdate() override {}
    void OnDraw(CDC* pDC) override
    {
        for (int y = 0; y < total.cy; y += kCell)
            for (int x = 0; x < total.cx; x += kCell)
                pDC->FillSolidRect(x, y, kCell, kCell, DocColour(x, y));
    }
    using CScrollView::UpdateBars;
    using CScrollView::OnPrepareDC;
};

class ScrollView : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = new CWnd;
        ASSERT_TRUE(parent->CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, 100, 100, 700, 600,
                                     nullptr, nullptr));
        view = new CQuoteSheetView;
        ASSERT_TRUE(view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 220), parent, 1));
        view->SetScrollSizes(MM_TEXT, view->total);
        pt::Pump();
    }
    void TearDown() override
    {
        parent->DestroyWindow();  // the view deletes itself
        delete parent;
        pt::Pump();
    }
    CSize Client() const
    {
        CRect rc;
        view->GetClientRect(&rc);
        return rc.Size();
    }
    // What the window shows at a client point, against the document there.
    void ExpectShows(const char* what)
    {
        pt::Pump();
        const CPoint pos = view->GetDeviceScrollPosition();
        CPoint origin(0, 0);
        view->ClientToScreen(&origin);
        CRect wr;
        view->GetWindowRect(&wr);
        pt::Capture cap = pt::CaptureWindow(view->m_hWnd);
        for (CPoint p : {CPoint(3, 3), CPoint(Client().cx - 4, Client().cy - 4), CPoint(150, 90)}) {
            const COLORREF shown = cap.at(origin.x - wr.left + p.x, origin.y - wr.top + p.y);
            EXPECT_EQ(shown, DocColour(pos.x + p.x, pos.y + p.y)) << what << " at " << p.x << "," << p.y;
        }
    }
    CWnd* parent = nullptr;
    CQuoteSheetView* view = nullptr;
};

} // namespace

TEST_F(ScrollView, BarsShowThePageOverTheDocument)
{
    EXPECT_TRUE(view->GetStyle() & WS_HSCROLL);
    EXPECT_TRUE(view->GetStyle() & WS_VSCROLL);
    SCROLLINFO h{sizeof(h), SIF_ALL, 0, 0, 0, 0, 0}, v{sizeof(v), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(::GetScrollInfo(view->m_hWnd, SB_HORZ, &h));
    ASSERT_TRUE(::GetScrollInfo(view->m_hWnd, SB_VERT, &v));
    EXPECT_EQ(h.nMin, 0);
    EXPECT_EQ(h.nMax, 1999);
    EXPECT_EQ(int(h.nPage), Client().cx);
    EXPECT_EQ(v.nMax, 1499);
    EXPECT_EQ(int(v.nPage), Client().cy);
    int mode;
    SIZE total, page, line;
    view->GetDeviceScrollSizes(mode, total, page, line);
    EXPECT_EQ(mode, MM_TEXT);
    EXPECT_EQ(CSize(page), CSize(200, 150));  // a tenth of the document
    EXPECT_EQ(CSize(line), CSize(20, 15));    // a tenth of the page
    ExpectShows("at the start");

    // A document that fits loses its bars and its position.
    view->ScrollToPosition(CPoint(300, 200));
    view->total = CSize(250, 120);
    view->SetScrollSizes(MM_TEXT, view->total);
    EXPECT_FALSE(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(0, 0));
    // One dimension past the window: one bar; a bar's width can make the other needed.
    view->total = CSize(1000, 120);
    view->SetScrollSizes(MM_TEXT, view->total);
    EXPECT_TRUE(view->GetStyle() & WS_HSCROLL);
    EXPECT_FALSE(view->GetStyle() & WS_VSCROLL);
    view->total = CSize(1000, 215);
    view->SetScrollSizes(MM_TEXT, view->total);
    EXPECT_TRUE(view->GetStyle() & WS_HSCROLL);
    EXPECT_TRUE(view->GetStyle() & WS_VSCROLL) << "215 rows fit 220 pixels, not 220 less the bar";
}

TEST_F(ScrollView, ScrollingByTheBarsAndTheWheel)
{
    const int limitY = 1500 - Client().cy;
    const int limitX = 2000 - Client().cx;
    struct Case {
        const char* what;
        std::function<void()> act;
        CPoint expect;
    } cases[] = {
        {"a line down", [&] { view->SendMessage(WM_VSCROLL, SB_LINEDOWN); }, CPoint(0, 15)},
        {"a page down", [&] { view->SendMessage(WM_VSCROLL, SB_PAGEDOWN); }, CPoint(0, 165)},
        {"a line right", [&] { view->SendMessage(WM_HSCROLL, SB_LINERIGHT); }, CPoint(20, 165)},
        {"a page left, stopped at the start", [&] { view->SendMessage(WM_HSCROLL, SB_PAGELEFT); }, CPoint(0, 165)},
        {"the thumb dropped", [&] { view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 700)); },
         CPoint(0, 700)},
        {"the bottom", [&] { view->SendMessage(WM_VSCROLL, SB_BOTTOM); }, CPoint(0, limitY)},
        {"a page down at the bottom stays", [&] { view->SendMessage(WM_VSCROLL, SB_PAGEDOWN); }, CPoint(0, limitY)},
        {"the right end", [&] { view->SendMessage(WM_HSCROLL, SB_BOTTOM); }, CPoint(limitX, limitY)},
        {"the top", [&] { view->SendMessage(WM_VSCROLL, SB_TOP); }, CPoint(limitX, 0)},
        {"the wheel down: three lines", [&] { pt::Wheel(view->m_hWnd, 50, 50, -120); }, CPoint(limitX, 45)},
        {"the wheel up twice, stopped at the top", [&] { pt::Wheel(view->m_hWnd, 50, 50, 240); }, CPoint(limitX, 0)},
        {"to a position", [&] { view->ScrollToPosition(CPoint(250, 310)); }, CPoint(250, 310)},
        {"to a position past the end", [&] { view->ScrollToPosition(CPoint(99999, -5)); }, CPoint(limitX, 0)},
    };
    for (const Case& c : cases) {
        c.act();
        pt::Pump();
        EXPECT_EQ(view->GetDeviceScrollPosition(), c.expect) << c.what;
        EXPECT_EQ(view->GetScrollPosition(), c.expect) << c.what << ": MM_TEXT, logical is device";
        EXPECT_EQ(::GetScrollPos(view->m_hWnd, SB_VERT), c.expect.y) << c.what;
        ExpectShows(c.what);
    }

    // A real click on the lower arrow of the vertical bar.
    view->ScrollToPosition(CPoint(0, 0));
    CRect wr;
    view->GetWindowRect(&wr);
    const int bw = GetSystemMetrics(SM_CXVSCROLL), bh = GetSystemMetrics(SM_CYHSCROLL);
    // The bar tracks the button from the press on, as the user's release comes after it.
    const POINT arrow{wr.right - bw / 2 - 1, wr.bottom - bh - GetSystemMetrics(SM_CYVSCROLL) / 2 - 1};
    pt::MouseDownAt(nullptr, arrow.x, arrow.y);
    pt::Pump();
    pt::MouseUpAt(nullptr, arrow.x, arrow.y);
    pt::Pump();
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(0, 15));
    ExpectShows("after a click on the arrow");
    EXPECT_TRUE(pt::RenderToPng(view->m_hWnd, pt::OutputPath("scrollview_scrolled.png")));
    EXPECT_EQ(::GetCapture(), nullptr) << "the bar's tracking ended with the release";
}

TEST_F(ScrollView, PreparingTheDcAndOtherMapModes)
{
    view->ScrollToPosition(CPoint(250, 310));
    CClientDC screen(view);
    view->OnPrepareDC(&screen);
    EXPECT_EQ(screen.GetViewportOrg(), CPoint(-250, -310));
    CDC printer;
    printer.CreateCompatibleDC(nullptr);
    printer.m_bPrinting = TRUE;
    view->OnPrepareDC(&printer);
    EXPECT_EQ(printer.GetViewportOrg(), CPoint(0, 0)) << "printing is never scrolled";

    // Hundredths of an inch, y upwards: a document 20 by 15 inches.
    view->SetScrollSizes(MM_LOENGLISH, CSize(2000, 1500));
    EXPECT_EQ(view->GetTotalSize(), CSize(2000, 1500));
    int mode;
    SIZE total, page, line;
    view->GetDeviceScrollSizes(mode, total, page, line);
    HDC dc = ::GetDC(nullptr);
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    ::ReleaseDC(nullptr, dc);
    EXPECT_EQ(mode, MM_LOENGLISH);
    EXPECT_NEAR(total.cx, 20 * dpiX, 1);
    EXPECT_NEAR(total.cy, 15 * dpiY, 1);
    view->ScrollToPosition(CPoint(300, -200));  // 3 inches right, 2 down
    EXPECT_NEAR(view->GetDeviceScrollPosition().x, 3 * dpiX, 1);
    EXPECT_NEAR(view->GetDeviceScrollPosition().y, 2 * dpiY, 1);
    EXPECT_NEAR(view->GetScrollPosition().x, 300, 2);
    EXPECT_NEAR(view->GetScrollPosition().y, -200, 2);
    CClientDC mapped(view);
    view->OnPrepareDC(&mapped);
    EXPECT_EQ(mapped.GetMapMode(), MM_LOENGLISH);
    CPoint topLeft(0, 0);
    mapped.DPtoLP(&topLeft);
    EXPECT_NEAR(topLeft.x, 300, 2);
    EXPECT_NEAR(topLeft.y, -200, 2);

    // A document smaller than the window: the rest is filled by FillOutsideRect.
    view->SetScrollSizes(MM_TEXT, CSize(100, 80));
    CClientDC small(view);
    view->OnPrepareDC(&small);
    CBrush grey(RGB(128, 128, 128));
    view->FillOutsideRect(&small, &grey);
    EXPECT_EQ(small.GetPixel(150, 10), RGB(128, 128, 128));
    EXPECT_EQ(small.GetPixel(50, 150), RGB(128, 128, 128));
}
