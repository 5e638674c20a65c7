// What keeping text runs for copying costs: a run is drawn again for the cache only when
// it comes back, and what comes back stays kept while other runs come and go.
#include "gdi/gdi_internal.h"
#include "wingdi.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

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
