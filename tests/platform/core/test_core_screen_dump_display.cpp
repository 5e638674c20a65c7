// Top-level windows as an X screen dump (xwd -root) pictures them: a window lying wholly over
// another top-level window shows its own pixels, as the screen does, not a black rectangle.
#include "afx.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace pt = platform::test;

namespace {

const wchar_t* SolidClass(const wchar_t* name, COLORREF colour)
{
    WNDCLASSW wc{};
    if (!GetClassInfoW(nullptr, name, &wc)) {
        wc.lpfnWndProc = DefWindowProcW;
        wc.hbrBackground = CreateSolidBrush(colour);
        wc.lpszClassName = name;
        EXPECT_NE(RegisterClassW(&wc), 0);
    }
    return name;
}

// xwd's dump of the root window: a big-endian header, the colours, then the pixels.
struct Dump {
    int width = 0, height = 0, bitsPerPixel = 0, bytesPerLine = 0, lsbFirst = 1;
    unsigned long red = 0, green = 0, blue = 0;
    std::string pixels;

    COLORREF at(int x, int y) const
    {
        const int bytes = bitsPerPixel / 8;
        const size_t off = size_t(y) * size_t(bytesPerLine) + size_t(x) * size_t(bytes);
        if (x < 0 || y < 0 || x >= width || y >= height || bytes < 3 || off + size_t(bytes) > pixels.size())
            return CLR_INVALID;
        unsigned long v = 0;
        for (int i = 0; i < bytes; ++i) {
            const unsigned long b = static_cast<unsigned char>(pixels[off + size_t(i)]);
            v |= lsbFirst ? b << (8 * i) : b << (8 * (bytes - 1 - i));
        }
        auto channel = [v](unsigned long mask) {
            if (!mask)
                return 0;
            unsigned long c = v & mask;
            while (!(mask & 1)) {
                mask >>= 1;
                c >>= 1;
            }
            return int(c * 255 / mask);
        };
        return RGB(channel(red), channel(green), channel(blue));
    }
};

bool ReadDump(Dump& d)
{
    FILE* f = popen("xwd -root -silent 2>/dev/null", "r");
    if (!f)
        return false;
    std::string data;
    char buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;)
        data.append(buf, n);
    pclose(f);
    if (data.size() < 100)
        return false;
    auto field = [&data](int i) {
        unsigned long v = 0;
        for (int b = 0; b < 4; ++b)
            v = (v << 8) | static_cast<unsigned char>(data[size_t(i) * 4 + size_t(b)]);
        return v;
    };
    const unsigned long headerSize = field(0), ncolors = field(19);
    d.width = int(field(4));
    d.height = int(field(5));
    d.lsbFirst = field(7) == 0;
    d.bitsPerPixel = int(field(11));
    d.bytesPerLine = int(field(12));
    d.red = field(14);
    d.green = field(15);
    d.blue = field(16);
    const size_t start = headerSize + ncolors * 12;
    if (start > data.size())
        return false;
    d.pixels = data.substr(start);
    return true;
}

bool HaveXwd()
{
    return std::system("command -v xwd >/dev/null 2>&1") == 0;
}

} // namespace

TEST(ScreenDump, WindowWhollyOverAnotherShowsItsPixels)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !HaveXwd())
        GTEST_SKIP() << "needs an X display and xwd";
    const COLORREF kUnder = RGB(200, 40, 40), kOver = RGB(40, 180, 60);
    // As the login dialog and the dialog it opens: the lower window away from the screen's
    // corner, the upper one within it. In the second case Qt makes both native windows anew
    // after they showed.
    struct Case {
        const char* name;
        bool recreate;
    };
    for (const Case& c : {Case{"shown", false}, Case{"re-created", true}}) {
        SCOPED_TRACE(c.name);
        HWND under = CreateWindowExW(0, SolidClass(L"DumpUnder", kUnder), L"under", WS_POPUP | WS_VISIBLE, 559, 330,
                                     802, 421, nullptr, nullptr, nullptr, nullptr);
        HWND over = CreateWindowExW(0, SolidClass(L"DumpOver", kOver), L"over", WS_POPUP | WS_VISIBLE, 770, 347, 380,
                                    387, under, nullptr, nullptr, nullptr);
        ASSERT_TRUE(under && over);
        if (c.recreate) {
            // Each a child for a while, then a top-level window again: Qt makes new native windows.
            pt::Pump();
            HWND host = CreateWindowExW(0, SolidClass(L"DumpUnder", kUnder), L"host", WS_POPUP, 0, 0, 10, 10, nullptr,
                                        nullptr, nullptr, nullptr);
            for (HWND h : {under, over}) {
                const unsigned long long before = pt::NativeWindowId(h);
                RECT r{};
                GetWindowRect(h, &r);
                SetParent(h, host);
                pt::Pump();
                SetParent(h, nullptr);
                SetWindowPos(h, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
                pt::Pump();
                ASSERT_NE(pt::NativeWindowId(h), before);
            }
            DestroyWindow(host);
        }
        // Until both windows show on the screen (a loaded machine draws the upper one late);
        // the upper one that never shows its colour is the fault.
        Dump d;
        bool shown = false, overShown = false;
        for (int round = 0; round < 100 && !overShown; ++round) {
            pt::Pump();
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            shown = ReadDump(d) && d.at(600, 700) == kUnder && d.at(1300, 700) == kUnder;
            overShown = shown && d.at(960, 540) == kOver;
        }
        ASSERT_TRUE(shown) << "the lower window never showed in the dump";
        EXPECT_EQ(d.at(960, 540), kOver);
        EXPECT_EQ(d.at(775, 352), kOver);
        EXPECT_EQ(d.at(1145, 729), kOver);
        DestroyWindow(over);
        DestroyWindow(under);
        pt::Pump();
    }
}
