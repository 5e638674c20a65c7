// A white 32-bit memory DC whose pixels the GDI tests read on the device, whatever
// mapping mode or clip the DC has.
#pragma once

#include "wingdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace gditest {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A device rectangle, right and bottom exclusive.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Box& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
inline std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << "[" << b.left << "," << b.top << " - " << b.right << "," << b.bottom << ")";
}

class PixelDC : public ::testing::Test {
protected:
    static constexpr int kW = 64, kH = 64;

    void SetUp() override
    {
        bmp = CreateBitmap(kW, kH, 1, 32, nullptr);
        dc = CreateCompatibleDC(nullptr);
        oldBmp = SelectObject(dc, bmp);
        Clear();
    }
    void TearDown() override
    {
        SelectObject(dc, oldBmp);
        DeleteDC(dc);
        DeleteObject(bmp);
    }
    // Paints the whole bitmap, whatever the DC's mapping and clip.
    void Clear(COLORREF c = kWhite)
    {
        int saved = SaveDC(dc);
        ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
        SetGraphicsMode(dc, GM_COMPATIBLE);
        SetMapMode(dc, MM_TEXT);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SelectClipRgn(dc, nullptr);
        HBRUSH b = CreateSolidBrush(c);
        RECT all{0, 0, kW, kH};
        FillRect(dc, &all, b);
        DeleteObject(b);
        RestoreDC(dc, saved);
    }
    // The device pixels, row by row.
    std::vector<COLORREF> Pixels() const
    {
        std::vector<DWORD> bits(size_t(kW) * kH);
        GetBitmapBits(bmp, LONG(bits.size() * 4), bits.data());
        std::vector<COLORREF> out(bits.size());
        for (size_t i = 0; i < bits.size(); ++i)
            out[i] = RGB((bits[i] >> 16) & 0xFF, (bits[i] >> 8) & 0xFF, bits[i] & 0xFF);
        return out;
    }
    COLORREF Px(int x, int y) const { return Pixels()[size_t(y) * kW + size_t(x)]; }
    // The device box around every pixel that is not `background`.
    Box Ink(COLORREF background = kWhite) const
    {
        std::vector<COLORREF> px = Pixels();
        Box b{kW, kH, -1, -1};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (px[size_t(y) * kW + size_t(x)] != background) {
                    b.left = std::min(b.left, x);
                    b.top = std::min(b.top, y);
                    b.right = std::max(b.right, x + 1);
                    b.bottom = std::max(b.bottom, y + 1);
                }
        return b.right < 0 ? Box{} : b;
    }
    int Count(COLORREF c) const
    {
        std::vector<COLORREF> px = Pixels();
        return int(std::count(px.begin(), px.end(), c));
    }

    HDC dc{};
    HBITMAP bmp{};
    HGDIOBJ oldBmp{};
};

} // namespace gditest
