// AnimateWindow: the frames of each kind of animation over the window's
// WM_PRINT picture, the state the window ends in, and the calls Windows
// refuses; and WM_PRINT's default drawing of a window with a child.
#include "afx.h"
#include "platform_test.h"
#include "core/animate.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <chrono>
#include <vector>

namespace pt = platform::test;

namespace {

// Neither colour is white, the background the print test starts from, so one pixel tells whether
// the body, a child or nobody painted there.
const COLORREF kBody = RGB(30, 90, 200);
const COLORREF kChild = RGB(220, 40, 40);

// One step as the hook reports it: shown is the visible part in window coordinates, at is where
// the picture's top left corner is drawn. Halfway through an upward slide of a 240 by 160 window
// that is about shown (0, 80, 240, 80) with at (0, 80).
struct Frame {
    QRect shown;
    QPoint at;
    qreal opacity;
};
// Filled by the hook while AnimateWindow runs, so a test clears it just before the call it wants
// to look at.
std::vector<Frame> g_frames;
// Overwritten at each step; after a call it holds the picture of the last one.
QImage g_picture;
int g_printClient = 0;

// Fills the client rectangle from the DC's origin, so the caller must hand in a DC whose origin is
// already the client area's corner.
void Fill(HDC dc, HWND h, COLORREF c)
{
    RECT rc;
    GetClientRect(h, &rc);
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &rc, b);
    DeleteObject(b);
}

// Paints the same fill for WM_PAINT and WM_PRINTCLIENT, but counts only the latter. A non-zero
// count therefore proves that a picture was asked for, whatever ordinary painting went on besides.
LRESULT CALLBACK BodyProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_PRINTCLIENT) {
        ++g_printClient;
        Fill(reinterpret_cast<HDC>(w), h, kBody);
        return 0;
    }
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        Fill(dc, h, kBody);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

// Paints kChild for WM_PRINTCLIENT alone; WM_PAINT goes to the default procedure. That colour in a
// picture can only come from a print request that reached the child.
LRESULT CALLBACK ChildProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_PRINTCLIENT) {
        Fill(reinterpret_cast<HDC>(w), h, kChild);
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

// Runs before each test, while a class name can be registered only once per process, hence the
// static flag.
void Register()
{
    static bool done = false;
    if (done)
        return;
    WNDCLASSW wc{};
    wc.lpfnWndProc = BodyProc;
    wc.lpszClassName = L"AnimateBody";
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&wc);
    wc.lpfnWndProc = ChildProc;
    wc.lpszClassName = L"AnimateChild";
    RegisterClassW(&wc);
    done = true;
}

// QRgb keeps red in the higher byte and COLORREF in the lowest, so the channels are repacked
// before comparing: kBody is 0xFF1E5AC8 as an opaque QRgb and 0x00C85A1E as a COLORREF.
COLORREF At(const QImage& img, int x, int y)
{
    QRgb c = img.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Sets up a visible window to hold the activation and a hidden one to animate, with a visible
// child inside it. The frame hook stays installed for the length of a test.
class Animate : public ::testing::Test {
protected:
    void SetUp() override
    {
        Register();
        other = CreateWindowExW(0, L"AnimateBody", L"other", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
        // Created without WS_VISIBLE: an animation that shows a window is refused when the window
        // is visible already.
        wnd = CreateWindowExW(WS_EX_TOOLWINDOW, L"AnimateBody", L"push", WS_POPUP | WS_BORDER, 600, 400, 240, 160,
                              nullptr, nullptr, nullptr, nullptr);
        child = CreateWindowExW(0, L"AnimateChild", L"", WS_CHILD | WS_VISIBLE, 20, 30, 50, 40, wnd, nullptr, nullptr,
                                nullptr);
        SetActiveWindow(other);
        pt::Pump();
        platform::core::SetAnimateFrameHook(
            [](HWND, const QRect& shown, const QPoint& at, const QImage& picture, qreal opacity) {
                g_frames.push_back({shown, at, opacity});
                g_picture = picture;
            });
        g_frames.clear();
    }
    void TearDown() override
    {
        // An empty function takes the hook out, so animations in later tests are not recorded
        // here.
        platform::core::SetAnimateFrameHook({});
        // Takes the child along, which is why the child has no call of its own.
        DestroyWindow(wnd);
        DestroyWindow(other);
        pt::Pump();
    }
    HWND other = nullptr, wnd = nullptr, child = nullptr;
};

} // namespace

TEST_F(Animate, EachKindOfAnimationAndTheStateItEndsIn)
{
    const QSize size(240, 160);
    struct Case {
        const char* what;
        DWORD flags;
        bool active;  // the window is the active one afterwards
        // Checks one frame in the middle (progress about one half).
        std::function<void(const Frame&)> middle;
    } cases[] = {
        {"slide in upwards, activated", AW_SLIDE | AW_VER_NEGATIVE | AW_ACTIVATE, true,
         [&](const Frame& f) {
             // QRect's bottom() is top plus height minus one, so a rectangle touching the lower
             // edge of 160 rows ends at 159.
             EXPECT_EQ(f.shown.bottom(), size.height() - 1);  // grows from the bottom edge
             EXPECT_EQ(f.shown.width(), size.width());
             EXPECT_EQ(f.at, QPoint(0, f.shown.top()));       // the picture's top comes first
         }},
        {"slide out downwards", AW_HIDE | AW_SLIDE | AW_VER_POSITIVE, false,
         [&](const Frame& f) {
             EXPECT_EQ(f.shown.bottom(), size.height() - 1);  // the top edge moves down
             EXPECT_EQ(f.at, QPoint(0, f.shown.top()));
         }},
        {"roll from the left, not activated", AW_HOR_POSITIVE, false,
         [&](const Frame& f) {
             EXPECT_EQ(f.shown.left(), 0);
             EXPECT_EQ(f.shown.height(), size.height());
             EXPECT_EQ(f.at, QPoint(0, 0));  // a roll leaves the picture in place
         }},
        {"roll to the upper left corner", AW_HOR_NEGATIVE | AW_VER_NEGATIVE, false,
         [&](const Frame& f) {
             EXPECT_EQ(f.shown.right(), size.width() - 1);
             EXPECT_EQ(f.shown.bottom(), size.height() - 1);
             EXPECT_EQ(f.at, QPoint(0, 0));
         }},
        {"grow from the centre", AW_CENTER | AW_ACTIVATE, true,
         [&](const Frame& f) {
             // center() rounds down from inclusive edges: the half-size rectangle (60, 40, 120,
             // 80) has its centre at (119, 79), not (120, 80), hence the tolerance of one.
             EXPECT_NEAR(f.shown.center().x(), size.width() / 2, 1);
             EXPECT_NEAR(f.shown.center().y(), size.height() / 2, 1);
             EXPECT_LT(f.shown.width(), size.width());
         }},
        {"fade in", AW_BLEND, false,
         [&](const Frame& f) {
             EXPECT_EQ(f.shown, QRect(QPoint(0, 0), size));
             EXPECT_GT(f.opacity, 0.05);
             EXPECT_LT(f.opacity, 0.95);
         }},
        {"fade out", AW_HIDE | AW_BLEND, false, [&](const Frame& f) { EXPECT_LT(f.opacity, 0.95); }},
    };
    for (const Case& c : cases) {
        const bool hide = (c.flags & AW_HIDE) != 0;
        // Hiding needs a visible window and showing a hidden one, or the call is refused.
        // SW_SHOWNA shows it without activating, so the activation check below still depends on
        // the flags alone.
        ShowWindow(wnd, hide ? SW_SHOWNA : SW_HIDE);
        SetActiveWindow(other);
        pt::Pump();
        g_frames.clear();
        g_printClient = 0;
        // A steady clock, because a change of the system time must not alter the measured length.
        // The cast below cuts off fractions, so 119.9 ms would count as 119 and fail.
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(AnimateWindow(wnd, 120, c.flags)) << c.what;
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        pt::Pump();
        EXPECT_GE(ms, 120) << c.what << ": the call lasts the animation";
        EXPECT_EQ(IsWindowVisible(wnd) != FALSE, !hide) << c.what;
        EXPECT_EQ(GetActiveWindow() == wnd, c.active) << c.what;
        EXPECT_GE(g_printClient, 1) << c.what << ": the picture came from WM_PRINT";
        // With three frames or more, the one at size() / 2 is neither the first nor the last:
        // index 1 of 3.
        ASSERT_GE(g_frames.size(), 3u) << c.what;
        // From nothing to the whole window, or back.
        const Frame& first = hide ? g_frames.back() : g_frames.front();
        // A hiding animation runs from the whole window to nothing, so its ends are swapped and
        // one set of checks serves both directions.
        const Frame& last = hide ? g_frames.front() : g_frames.back();
        if (c.flags & AW_BLEND) {
            EXPECT_EQ(first.opacity, 0.0) << c.what;
        } else {
            // Accepts an empty rectangle as well as a single pixel as the starting point.
            EXPECT_LE(first.shown.width() * first.shown.height(), 1) << c.what;
        }
        EXPECT_EQ(last.shown, QRect(QPoint(0, 0), size)) << c.what;
        EXPECT_EQ(last.at, QPoint(0, 0)) << c.what;
        c.middle(g_frames[g_frames.size() / 2]);
    }

    // The picture: the window's client area and its child where they are.
    ASSERT_EQ(g_picture.size(), size);
    RECT client;
    GetClientRect(wnd, &client);
    POINT origin{0, 0};
    MapWindowPoints(wnd, nullptr, &origin, 1);
    RECT wr;
    GetWindowRect(wnd, &wr);
    // The picture covers the whole window including its border, while the child is placed in
    // client coordinates. The difference between client origin and window corner converts one to
    // the other.
    const int cx = origin.x - wr.left, cy = origin.y - wr.top;
    EXPECT_GT(cx, 0);  // a border
    EXPECT_EQ(At(g_picture, cx + 5, cy + 5), kBody);
    // The child's middle: it sits at (20, 30) and measures 50 by 40, so (45, 50) in client
    // coordinates.
    EXPECT_EQ(At(g_picture, cx + 20 + 25, cy + 30 + 20), kChild);
    EXPECT_NE(At(g_picture, 0, 0), kBody);  // the frame, drawn by the window
    // A frame in the middle of the slide, as a picture to look at.
    ShowWindow(wnd, SW_HIDE);
    g_frames.clear();
    AnimateWindow(wnd, 120, AW_SLIDE | AW_VER_NEGATIVE);
    const Frame& mid = g_frames[g_frames.size() / 2];
    QImage shot(size, QImage::Format_RGB32);
    shot.fill(Qt::white);
    {
        QPainter p(&shot);
        // Composes the step from the recorded values: the clip limits what shows, and the offset
        // moves the picture underneath it.
        p.setClipRect(mid.shown);
        p.drawImage(mid.at, g_picture);
    }
    EXPECT_TRUE(shot.save(QString::fromStdString(pt::OutputPath("animate_slide_middle.png"))));
}

TEST_F(Animate, RefusedAnimations)
{
    // Destroyed at once to get a handle that was valid and no longer is.
    HWND gone = CreateWindowExW(0, L"AnimateBody", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    // Needed twice: the first case wants a window that is already visible, and the last one a
    // visible parent, since IsWindowVisible is false for a child whose parent is hidden.
    ShowWindow(wnd, SW_SHOWNA);
    HWND hidden = CreateWindowExW(0, L"AnimateBody", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HWND hiddenChild = CreateWindowExW(0, L"AnimateChild", L"", WS_CHILD, 100, 10, 40, 40, wnd, nullptr, nullptr,
                                       nullptr);
    struct Case {
        const char* what;
        HWND hwnd;
        DWORD flags;
        // What AnimateWindow returns; for FALSE the loop also demands that not a single frame was
        // produced.
        BOOL result;
        bool visibleAfter;
    } cases[] = {
        {"showing a visible window", wnd, AW_SLIDE | AW_VER_NEGATIVE, FALSE, true},
        {"hiding a hidden window", hidden, AW_HIDE | AW_BLEND, FALSE, false},
        {"a slide without a direction", hidden, AW_SLIDE, FALSE, false},
        {"a roll without a direction", hidden, 0, FALSE, false},
        {"a child faded", hiddenChild, AW_BLEND, FALSE, false},
        {"a child slid in", hiddenChild, AW_SLIDE | AW_HOR_POSITIVE, TRUE, true},
    };
    for (const Case& c : cases) {
        g_frames.clear();
        EXPECT_EQ(AnimateWindow(c.hwnd, 40, c.flags), c.result) << c.what;
        EXPECT_EQ(IsWindowVisible(c.hwnd) != FALSE, c.visibleAfter) << c.what;
        if (!c.result) {
            EXPECT_TRUE(g_frames.empty()) << c.what << ": nothing animated";
        }
    }
    // Cleared first, so the code read afterwards comes from this call and not from a refusal
    // above.
    SetLastError(0);
    EXPECT_FALSE(AnimateWindow(gone, 40, AW_BLEND));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    DestroyWindow(hidden);
}

TEST_F(Animate, DefaultPrintDrawsTheWindowAndItsVisibleChildren)
{
    ShowWindow(wnd, SW_SHOWNA);
    // Lacks WS_VISIBLE, so printing must skip it and the parent's colour must remain in its place.
    HWND hiddenChild = CreateWindowExW(0, L"AnimateChild", L"", WS_CHILD, 150, 30, 40, 40, wnd, nullptr, nullptr,
                                       nullptr);
    RECT client;
    GetClientRect(wnd, &client);
    struct Case {
        const char* what;
        LPARAM flags;
        COLORREF body, childArea, hiddenChildArea;
    } cases[] = {
        {"client and children", PRF_CLIENT | PRF_CHILDREN, kBody, kChild, kBody},
        {"client only", PRF_CLIENT, kBody, kBody, kBody},
        // The children get the same flags, so without PRF_CLIENT they draw nothing either.
        {"children only", PRF_CHILDREN, RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        HDC screen = GetDC(nullptr);
        HDC mem = CreateCompatibleDC(screen);
        HBITMAP bmp = CreateCompatibleBitmap(screen, client.right, client.bottom);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(mem, bmp);
        RECT all{0, 0, client.right, client.bottom};
        // White marks what nobody draws; the case without PRF_CLIENT relies on finding it
        // everywhere.
        FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SendMessageW(wnd, WM_PRINT, reinterpret_cast<WPARAM>(mem), c.flags);
        // Client coordinates: the DC stands for the client area here.
        EXPECT_EQ(GetPixel(mem, 2, 2), c.body) << c.what;
        // Ten pixels inside the visible child at (20, 30); the next line does the same for the
        // hidden one at (150, 30).
        EXPECT_EQ(GetPixel(mem, 20 + 10, 30 + 10), c.childArea) << c.what;
        EXPECT_EQ(GetPixel(mem, 150 + 10, 30 + 10), c.hiddenChildArea) << c.what;
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
    }
    DestroyWindow(hiddenChild);
}
