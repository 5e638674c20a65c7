// What keeping text runs for copying costs: a run is drawn again for the cache only when
// it comes back, and what comes back stays kept while other runs come and go.
#include "gdi/gdi_internal.h"
#include "wingdi.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cwchar>
#include <ostream>
#include <string>
#include <tuple>

namespace {

using platform::gdi::TextRunsRenderedForCache;

// A 32-bit surface with a 12-pixel font; each text is drawn opaque at one place, so it
// always lands on the same plain background.
class RunCacheDC : public ::testing::Test {
protected:
    void SetUp() override
    {
        surface = CreateBitmap(160, 40, 1, 32, nullptr);
        dc = CreateCompatibleDC(nullptr);
        oldBitmap = SelectObject(dc, surface);
        font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
        oldFont = SelectObject(dc, font);
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, RGB(0, 0, 0));
        SetTextColor(dc, RGB(255, 60, 57));
    }
    void TearDown() override
    {
        SelectObject(dc, oldFont);
        DeleteObject(font);
        SelectObject(dc, oldBitmap);
        DeleteDC(dc);
        DeleteObject(surface);
    }
    void Draw(const std::wstring& s) { TextOutW(dc, 4, 4, s.c_str(), int(s.size())); }
    // A tag no text drawn before has (the cache outlives a test).
    static int NewTag()
    {
        static int s_next = 1;
        return s_next++;
    }
    // Distinct texts, as prices of a quote list; `tag` keeps sets apart.
    static std::wstring Price(int tag, int i)
    {
        wchar_t buf[32];
        std::swprintf(buf, 32, L"%d.%03d", tag, i);
        return buf;
    }
    // Drawings made for the cache while `draw` runs.
    template <class F>
    static uint64_t RenderedDuring(F draw)
    {
        const uint64_t before = TextRunsRenderedForCache();
        draw();
        return TextRunsRenderedForCache() - before;
    }
    HBITMAP surface{};
    HDC dc{};
    HFONT font{};
    HGDIOBJ oldBitmap{}, oldFont{};
};

// Texts that change every time (a quote list's new prices) go straight to the painter;
// one that comes back is kept after its second drawing and copied from then on.
TEST_F(RunCacheDC, OnlyRunsThatComeBackAreKept)
{
    const int tag = NewTag();
    EXPECT_EQ(RenderedDuring([&] {
                  for (int i = 0; i < 300; ++i)
                      Draw(Price(tag, i));
              }),
              0u);
    EXPECT_GT(RenderedDuring([&] { Draw(Price(tag, 299)); }), 0u);
    EXPECT_EQ(RenderedDuring([&] {
                  for (int i = 0; i < 5; ++i)
                      Draw(Price(tag, 299));
              }),
              0u);
}

// A screen of texts drawn over and over (a full quote list repainted) is kept whole, and
// a text drawn on every repaint stays kept while many other texts come and go.
TEST_F(RunCacheDC, RunsDrawnAgainStayKept)
{
    const std::wstring kTitle = L"MA5:21.36";
    auto screen = [&](int tag, int n) {
        Draw(kTitle);
        for (int i = 0; i < n; ++i)
            Draw(Price(tag, i));
    };
    const int tag = NewTag();
    screen(tag, 1500);
    screen(tag, 1500);  // the second time round each run is kept
    EXPECT_EQ(RenderedDuring([&] { screen(tag, 1500); }), 0u);

    // Many other screens of texts, each drawn twice (so kept), the title once between
    // them: the title is never drawn again for the cache.
    uint64_t titleRendered = 0;
    for (int n = 0; n < 11; ++n) {
        titleRendered += RenderedDuring([&] { Draw(kTitle); });
        const int other = NewTag();
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < 1000; ++i)
                Draw(Price(other, i));
    }
    EXPECT_EQ(titleRendered, 0u);
}

} // namespace

namespace {

using platform::gdi::CreateImageDC;
using platform::gdi::DestroyImageDC;
using platform::gdi::FlushImage;
using platform::gdi::SetTextRunCacheEnabled;
using platform::gdi::TextRunsCopiedFromCache;

// One text drawn as a view draws it: its font, its colours, how it is placed and cut.
struct T_RunCase {
    const char* name;
    const wchar_t* face;
    int height;  // logical, negative for the character height
    int weight;
    BOOL italic;
    const wchar_t* text;
    COLORREF textColor, bkColor;
    COLORREF otherBk;  // a second plain background the kept run lands on
    enum Placing { Out, OpaqueOut, ClippedOut, CellRight, CellCentredCut } placing;
};

void PrintTo(const T_RunCase& c, std::ostream* os)
{
    *os << c.name;
}

// A line of news longer than any cell (a few thousand pixels).
const std::wstring kNewsLine = [] {
    std::wstring s;
    for (int i = 0; i < 12; ++i)
        s += L"恒生指数收涨0.85% Hang Seng closes up; ";
    return s;
}();

const T_RunCase kRunCases[] = {
    {"latin", L"宋体", -12, FW_NORMAL, FALSE, L"Hello, 00700 +1.25%", RGB(255, 60, 57), RGB(0, 0, 0),
     RGB(40, 0, 0), T_RunCase::Out},
    {"cjk", L"宋体", -16, FW_NORMAL, FALSE, L"腾讯控股 港股通", RGB(255, 255, 0), RGB(0, 0, 96), RGB(30, 30, 30),
     T_RunCase::Out},
    {"mixed bold", L"微软雅黑", -14, FW_BOLD, FALSE, L"恒生指数 17,234.56 涨0.85%", RGB(0, 230, 0), RGB(16, 16, 16),
     RGB(255, 255, 255), T_RunCase::OpaqueOut},
    {"dark on light", L"Arial", -20, FW_NORMAL, TRUE, L"Bid 388.20 x 12,000", RGB(0, 0, 0), RGB(255, 255, 255),
     RGB(230, 240, 255), T_RunCase::Out},
    {"grey on grey", L"DejaVu Sans Mono", -11, FW_NORMAL, FALSE, L"09:30:05 1,200", RGB(192, 192, 192),
     RGB(96, 96, 96), RGB(64, 64, 80), T_RunCase::Out},
    {"overhanging its cell", L"DejaVu Serif", -24, FW_BOLD, TRUE, L"ʄƒ 12", RGB(255, 255, 255), RGB(0, 0, 0),
     RGB(80, 0, 80), T_RunCase::Out},
    {"a long line", L"宋体", -14, FW_NORMAL, FALSE, kNewsLine.c_str(), RGB(255, 255, 255), RGB(0, 0, 0),
     RGB(0, 0, 80), T_RunCase::Out},
    {"clipped by its rectangle", L"宋体", -16, FW_NORMAL, FALSE, L"成交量 8,421万", RGB(255, 60, 57), RGB(0, 0, 0),
     RGB(0, 0, 64), T_RunCase::ClippedOut},
    {"cell right, cut on the left", L"宋体", -14, FW_NORMAL, FALSE, L"-12.345% 港元 HKD", RGB(0, 255, 255),
     RGB(24, 24, 48), RGB(60, 24, 24), T_RunCase::CellRight},
    {"cell centred, cut at both ends", L"Liberation Serif", -18, FW_BOLD, FALSE, L"Tencent 腾讯 0700.HK",
     RGB(255, 128, 0), RGB(0, 0, 0), RGB(0, 48, 0), T_RunCase::CellCentredCut},
};

// A run drawn from the cache equals the painter's drawing of it pixel for pixel: the first
// sighting (painter), the drawing that keeps it, copies on its own background, on another
// plain one and cut by a clip, and where it lands on a background that is not plain.
class RunCacheIdentity : public ::testing::TestWithParam<std::tuple<T_RunCase, QImage::Format>> {
protected:
    static constexpr int kW = 240, kH = 48;
    struct Surface {
        QImage img;
        HDC dc{};
        HFONT font{};
        HGDIOBJ oldFont{};
        explicit Surface(QImage::Format format, const T_RunCase& c) : img(kW, kH, format)
        {
            img.fill(Qt::black);
            dc = CreateImageDC(&img, QPoint(0, 0), QRegion(), nullptr);
            font = CreateFontW(c.height, 0, 0, 0, c.weight, c.italic, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, c.face);
            oldFont = SelectObject(dc, font);
            SetTextColor(dc, c.textColor);
        }
        ~Surface()
        {
            SelectObject(dc, oldFont);
            DeleteObject(font);
            DestroyImageDC(dc);
        }
        void Fill(const RECT& r, COLORREF c)
        {
            SetBkColor(dc, c);
            ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
        }
        // The text on a plain `bk`, or on black and white halves split at x = 60.
        void Draw(const T_RunCase& c, COLORREF bk, bool split = false)
        {
            const RECT all{0, 0, kW, kH};
            Fill(all, bk);
            if (split)
                Fill(RECT{60, 0, kW, kH}, bk == RGB(255, 255, 255) ? RGB(0, 0, 0) : RGB(255, 255, 255));
            SetBkColor(dc, bk);
            SetBkMode(dc, c.placing == T_RunCase::OpaqueOut ? OPAQUE : TRANSPARENT);
            const UINT n = UINT(wcslen(c.text));
            switch (c.placing) {
            case T_RunCase::Out:
            case T_RunCase::OpaqueOut:
                TextOutW(dc, 6, 10, c.text, int(n));
                break;
            case T_RunCase::ClippedOut: {  // the lower half and the right end cut off
                const RECT cut{0, 0, 90, 18};
                ExtTextOutW(dc, 6, 10, ETO_CLIPPED, &cut, c.text, n, nullptr);
                break;
            }
            case T_RunCase::CellRight: {
                RECT cell{20, 8, 110, 32};
                DrawTextW(dc, c.text, int(n), &cell, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
                break;
            }
            case T_RunCase::CellCentredCut: {
                RECT cell{30, 6, 150, 30};
                DrawTextW(dc, c.text, int(n), &cell, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
                break;
            }
            }
            FlushImage(&img);
        }
    };
    static QImage Direct(QImage::Format format, const T_RunCase& c, COLORREF bk, bool split = false)
    {
        SetTextRunCacheEnabled(false);
        Surface s(format, c);
        s.Draw(c, bk, split);
        SetTextRunCacheEnabled(true);
        return s.img;
    }
    // The first pixel that differs, or "" where the images are equal.
    static std::string FirstDifference(const QImage& a, const QImage& b)
    {
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    char buf[96];
                    std::snprintf(buf, sizeof buf, "(%d, %d): %08X drawn, %08X from the cache", x, y,
                                  unsigned(a.pixel(x, y)), unsigned(b.pixel(x, y)));
                    return buf;
                }
        return "";
    }
};

TEST_P(RunCacheIdentity, CopiesEqualTheDrawing)
{
    const T_RunCase& c = std::get<0>(GetParam());
    const QImage::Format format = std::get<1>(GetParam());
    const QImage onBk = Direct(format, c, c.bkColor), onOther = Direct(format, c, c.otherBk),
                 onSplit = Direct(format, c, c.bkColor, true);
    QImage plain(kW, kH, format);
    plain.fill(QColor(GetRValue(c.bkColor), GetGValue(c.bkColor), GetBValue(c.bkColor)));
    ASSERT_NE(FirstDifference(plain, onBk), "") << "the painter draws nothing";

    Surface s(format, c);
    s.Draw(c, c.bkColor);  // seen once: the painter's
    EXPECT_EQ(FirstDifference(onBk, s.img), "") << "first sighting";
    const uint64_t rendered = TextRunsRenderedForCache(), copied = TextRunsCopiedFromCache();
    s.Draw(c, c.bkColor);  // seen again: kept, and drawn from what is kept
    EXPECT_GT(TextRunsRenderedForCache(), rendered) << "the run is not kept";
    EXPECT_GT(TextRunsCopiedFromCache(), copied) << "the kept run is not copied";
    EXPECT_EQ(FirstDifference(onBk, s.img), "") << "the drawing that keeps the run";
    s.Draw(c, c.bkColor);
    EXPECT_EQ(FirstDifference(onBk, s.img), "") << "a copy on its own background";
    s.Draw(c, c.otherBk);
    EXPECT_EQ(FirstDifference(onOther, s.img), "") << "a copy on another background";
    s.Draw(c, c.otherBk);
    EXPECT_EQ(FirstDifference(onOther, s.img), "") << "a second copy on the other background";
    s.Draw(c, c.bkColor, true);
    EXPECT_EQ(FirstDifference(onSplit, s.img), "") << "on black and white halves";
    s.Draw(c, c.bkColor);
    EXPECT_EQ(FirstDifference(onBk, s.img), "") << "back on its own background";
}

INSTANTIATE_TEST_SUITE_P(Runs, RunCacheIdentity,
                         ::testing::Combine(::testing::ValuesIn(kRunCases),
                                            ::testing::Values(QImage::Format_RGB32,
                                                              QImage::Format_ARGB32_Premultiplied)),
                         [](const auto& info) {
                             std::string n = std::string(std::get<0>(info.param).name) +
                                             (std::get<1>(info.param) == QImage::Format_RGB32 ? "_rgb32" : "_argb32pm");
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

} // namespace
