// "Static": SS_NOTIFY clicks (STN_CLICKED/STN_DBLCLK) and clicks passing through
// without it, text repainted on WM_SETTEXT in the parent's WM_CTLCOLORSTATIC
// colours (including a transparent background), images, owner draw.
#include "ctl_test_support.h"

#include "gdi/gdi_internal.h"

#include <QImage>

namespace {

using namespace ctltest;

// Only statics with this ID reach OnLabelClicked through the map. The others use small IDs and are
// checked with Count.
constexpr UINT IDC_LABEL = 1322;

// Paints its client area green; answers WM_CTLCOLORSTATIC as told.
class CStaticParent : public CRecordingParent {
public:
    int clicks = 0;
    // Counts raw button presses arriving at the parent itself, while clicks counts notifications
    // from the label. A press on a static should raise one or the other.
    int parentClicks = 0;
    enum class Answer { Default, Red, Hollow } answer = Answer::Default;
    // Kept as a member because the control paints with the returned handle after OnCtlColor has
    // finished; a local brush would already be deleted by then.
    CBrush red;
    CStaticParent() { red.CreateSolidBrush(RGB(255, 0, 0)); }

protected:
    afx_msg void OnLabelClicked() { ++clicks; }
    afx_msg void OnLButtonDown(UINT, CPoint) { ++parentClicks; }
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        // Green occurs in no other answer, so finding it inside a static proves that the parent's
        // own painting is visible there.
        dc.FillSolidRect(&rc, RGB(0, 128, 0));
    }
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        // Default passes the message on to the standard handling, whose result is the brush for
        // the ordinary dialog colour.
        if (nCtlColor != CTLCOLOR_STATIC || answer == Answer::Default)
            return reinterpret_cast<HBRUSH>(Default());
        pDC->SetTextColor(RGB(255, 255, 255));
        if (answer == Answer::Red)
            return static_cast<HBRUSH>(red.GetSafeHandle());
        // The hollow brush alone is not enough: in opaque mode the text would still fill the box
        // behind its characters. The stock brush needs no clean-up.
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStaticParent, CRecordingParent)
    ON_STN_CLICKED(IDC_LABEL, &CStaticParent::OnLabelClicked)
    ON_WM_LBUTTONDOWN()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class StaticTest : public CtlTest {
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        ASSERT_TRUE(parent.CreateParent());
        pt::Pump();
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        CtlTest::TearDown();
    }
    // Compares exactly, so smoothed text edges do not count. That suits a plain background; the
    // white text below is counted with a threshold instead.
    static int CountColor(const pt::Capture& c, COLORREF color)
    {
        int n = 0;
        for (COLORREF p : c.pixels)
            n += p == color ? 1 : 0;
        return n;
    }
    CStaticParent parent;
};

} // namespace

TEST_F(StaticTest, SsNotifyStaticsReportClicksOthersLetThemThrough)
{
    CStatic label;
    ASSERT_TRUE(label.Create(L"60000", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 110, 30), &parent, IDC_LABEL));
    pt::Click(label, 5, 5);
    pt::Pump();
    EXPECT_EQ(parent.clicks, 1);
    // With SS_NOTIFY the static keeps the mouse message, and the parent gets only the
    // notification.
    EXPECT_EQ(parent.parentClicks, 0);
    pt::DoubleClick(label, 5, 5);
    pt::Pump();
    EXPECT_EQ(parent.Count(IDC_LABEL, STN_DBLCLK), 1);

    HWND plain = Child(parent, L"Static", L"股票代码:", SS_LEFT, 10, 40, 100, 20, 2);
    pt::Click(plain, 5, 5);
    pt::Pump();
    EXPECT_EQ(parent.parentClicks, 1);  // HTTRANSPARENT: the click is the parent's
    EXPECT_EQ(parent.Count(2, STN_CLICKED), 0);
    EXPECT_EQ(SendMessageW(plain, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(StaticTest, TextRepaintsInTheParentsColours)
{
    HWND s = Child(parent, L"Static", L"", SS_LEFT, 10, 10, 120, 24, IDC_LABEL);
    pt::Pump();
    pt::Capture empty = pt::CaptureWindow(s);
    // With no text, all 2880 pixels must have the dialog colour. This fixes the starting point, so
    // the red found later can only come from the changed answer.
    EXPECT_EQ(CountColor(empty, GetSysColor(COLOR_3DFACE)), 120 * 24);  // the default answer

    parent.answer = CStaticParent::Answer::Red;
    // The answer is changed first, because the repaint caused by the new text is what asks the
    // parent for its colours again.
    SetWindowTextW(s, L"上证指数");
    pt::Pump();
    pt::Capture red = pt::CaptureWindow(s);
    // A point near the lower right corner, clear of the four left-aligned characters, so it shows
    // background and not text.
    EXPECT_EQ(red.at(110, 20), RGB(255, 0, 0));
    int white = 0;
    for (COLORREF p : red.pixels)
        white += (GetRValue(p) > 200 && GetGValue(p) > 200 && GetBValue(p) > 200) ? 1 : 0;
    EXPECT_GT(white, 20);  // the text, in the parent's text colour

    // A hollow brush shows the parent's painting through.
    parent.answer = CStaticParent::Answer::Hollow;
    // Changing the answer does not repaint anything, so the static has to be invalidated by hand.
    InvalidateRect(s, nullptr, TRUE);
    pt::Pump();
    EXPECT_EQ(pt::RenderedPixel(s, 110, 20), RGB(0, 128, 0));
}

TEST_F(StaticTest, AlignmentAndEllipsis)
{
    // Scans column by column from the left and returns the first x holding a pixel that is not
    // background, which is the left edge of the text. A blank control gives -1, which the check
    // for at least 0 catches.
    auto firstInk = [](HWND h) {
        pt::Capture c = pt::CaptureWindow(h);
        for (int x = 0; x < c.width; ++x)
            for (int y = 0; y < c.height; ++y)
                if (c.at(x, y) != GetSysColor(COLOR_3DFACE))
                    return x;
        return -1;
    };
    HWND left = Child(parent, L"Static", L"abc", SS_LEFT, 10, 10, 200, 20, 1);
    HWND right = Child(parent, L"Static", L"abc", SS_RIGHT, 10, 40, 200, 20, 2);
    HWND center = Child(parent, L"Static", L"abc", SS_CENTER, 10, 70, 200, 20, 3);
    pt::Pump();
    int l = firstInk(left), c = firstInk(center), r = firstInk(right);
    EXPECT_GE(l, 0);
    EXPECT_LT(l, 5);
    // The ranges are wide because the width of abc depends on the font. If it were 20 pixels,
    // centred text would start at (200 - 20) / 2 = 90 and right-aligned text at 180.
    EXPECT_GT(c, 70);
    EXPECT_LT(c, 100);
    EXPECT_GT(r, 150);

    // Too long for its width: SS_ENDELLIPSIS keeps one line; plain text wraps.
    const wchar_t* longText = L"一二三四五六七八九十一二三四五六七八九十";
    HWND wrap = Child(parent, L"Static", longText, SS_LEFT, 10, 100, 60, 60, 4);
    HWND dots = Child(parent, L"Static", longText, SS_LEFT | SS_ENDELLIPSIS, 10, 170, 60, 60, 5);
    pt::Pump();
    // Counts the pixel rows that contain any ink, so the result grows with the number of text
    // lines whatever the characters are.
    auto inkRows = [](HWND h) {
        pt::Capture cap = pt::CaptureWindow(h);
        int rows = 0;
        for (int y = 0; y < cap.height; ++y) {
            bool ink = false;
            for (int x = 0; x < cap.width && !ink; ++x)
                ink = cap.at(x, y) != GetSysColor(COLOR_3DFACE);
            rows += ink ? 1 : 0;
        }
        return rows;
    };
    // Both controls have the same text and size. The margin of 10 rows asks for about a further
    // line of text, more than a small difference in glyph height could give.
    EXPECT_GT(inkRows(wrap), inkRows(dots) + 10);
}

TEST_F(StaticTest, BitmapStaticsTakeTheImageAndItsSize)
{
    QImage img(16, 12, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 255));
    HBITMAP bmp = platform::gdi::BitmapFromImage(img);
    CStatic pic;
    ASSERT_TRUE(pic.Create(L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(10, 10, 100, 100), &parent, 3));
    // Returns the image held before: none at first, and bmp when it is taken out again below.
    EXPECT_EQ(pic.SetBitmap(bmp), nullptr);
    EXPECT_EQ(pic.GetBitmap(), bmp);
    CRect rc;
    pic.GetClientRect(&rc);
    // Created 90 by 90, the control has shrunk to the size of the bitmap.
    EXPECT_EQ(rc.Width(), 16);
    EXPECT_EQ(rc.Height(), 12);
    pt::Pump();
    EXPECT_EQ(pt::RenderedPixel(pic, 8, 6), RGB(0, 0, 255));
    EXPECT_EQ(pic.SetBitmap(nullptr), bmp);
    // A text static does not take images.
    HWND text = Child(parent, L"Static", L"x", SS_LEFT, 10, 120, 50, 20, 4);
    EXPECT_EQ(SendMessageW(text, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bmp)), 0);
    EXPECT_EQ(SendMessageW(text, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    // The handle stays with the caller throughout. It is deleted only after the picture control
    // has let go of it and the text static has refused it.
    DeleteObject(bmp);

    QImage iconImg(16, 16, QImage::Format_ARGB32_Premultiplied);
    iconImg.fill(QColor(255, 128, 0));
    HICON icon = platform::gdi::IconFromImage(iconImg);
    HWND ic = Child(parent, L"Static", L"", SS_ICON | SS_CENTERIMAGE, 200, 10, 40, 40, 5);
    EXPECT_EQ(SendMessageW(ic, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0), 0);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(ic, STM_GETICON, 0, 0)), icon);
    RECT irc;
    GetClientRect(ic, &irc);
    EXPECT_EQ(irc.right, 40);  // SS_CENTERIMAGE keeps the control's size
    pt::Pump();
    // The 16-pixel icon is centred in 40 pixels and covers 12 to 27 each way. So (20, 20) falls on
    // the icon and (5, 5) on the background around it.
    EXPECT_EQ(pt::RenderedPixel(ic, 20, 20), RGB(255, 128, 0));
    EXPECT_EQ(pt::RenderedPixel(ic, 5, 5), GetSysColor(COLOR_3DFACE));
    // The control still refers to the icon, so it goes first.
    DestroyWindow(ic);
    DestroyIcon(icon);
}

namespace {

class COwnerStatic : public CStatic {
public:
    std::vector<DRAWITEMSTRUCT> draws;
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        draws.push_back(*dis);
        // An unusual colour that no default painting would produce, so the pixel checked below
        // must come from this override.
        HBRUSH b = CreateSolidBrush(RGB(10, 20, 30));
        FillRect(dis->hDC, &dis->rcItem, b);
        DeleteObject(b);
    }
};

} // namespace

TEST_F(StaticTest, OwnerDrawStaticDrawsThroughTheWrapper)
{
    COwnerStatic s;
    ASSERT_TRUE(s.Create(L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, CRect(10, 10, 60, 40), &parent, 7));
    pt::Pump();
    // Stops the test when nothing was drawn, since the lines after it index the first entry.
    ASSERT_FALSE(s.draws.empty());
    EXPECT_EQ(s.draws[0].CtlType, UINT(ODT_STATIC));
    EXPECT_EQ(s.draws[0].CtlID, 7u);
    EXPECT_EQ(pt::RenderedPixel(s, 25, 15), RGB(10, 20, 30));
}

TEST_F(StaticTest, EtchedAndRectangleKinds)
{
    HWND line = Child(parent, L"Static", L"", SS_ETCHEDHORZ, 10, 10, 100, 2, 1);
    HWND black = Child(parent, L"Static", L"", SS_BLACKRECT, 10, 20, 20, 20, 2);
    HWND sunken = Child(parent, L"Static", L"x", SS_LEFT | SS_SUNKEN, 10, 50, 60, 20, 3);
    pt::Pump();
    // The control is two pixels tall and the etched look is made of exactly these rows, a shadow
    // line above a highlight line.
    EXPECT_EQ(pt::RenderedPixel(line, 50, 0), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(pt::RenderedPixel(line, 50, 1), GetSysColor(COLOR_3DHILIGHT));
    // The rectangle styles use system colours: SS_BLACKRECT means the window frame colour, not a
    // fixed black.
    EXPECT_EQ(pt::RenderedPixel(black, 10, 10), GetSysColor(COLOR_WINDOWFRAME));
    // SS_SUNKEN is turned into an extended style on the window, so the edge is checked through the
    // style bits and not by its pixels.
    EXPECT_TRUE(GetWindowLongW(sunken, GWL_EXSTYLE) & WS_EX_STATICEDGE);
}
