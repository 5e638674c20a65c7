// Checks on a rendered window (platform::test::Capture): what a region holds, where ink lies.
// Text is antialiased, so colours are compared with a tolerance per channel.
#pragma once

#include "atltypes.h"
#include "platform_test.h"
#include "winuser.h"
#include "afxstr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace picture {

namespace pt = platform::test;

// Largest difference of the three channels.
inline int ColourDistance(COLORREF a, COLORREF b)
{
    const int dr = std::abs(int(GetRValue(a)) - int(GetRValue(b)));
    const int dg = std::abs(int(GetGValue(a)) - int(GetGValue(b)));
    const int db = std::abs(int(GetBValue(a)) - int(GetBValue(b)));
    return dr > dg ? (dr > db ? dr : db) : (dg > db ? dg : db);
}

// Pixels of the area within the tolerance of the colour (0: exactly the colour).
inline int CountNear(const pt::Capture& cap, const CRect& area, COLORREF clr, int tolerance = 0)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = cap.at(x, y);
            if (c != CLR_INVALID && ColourDistance(c, clr) <= tolerance)
                ++n;
        }
    return n;
}

// The smallest rectangle holding every pixel of the area that differs from the field by more
// than the tolerance (empty when there is none): where text or lines were drawn.
inline CRect InkBounds(const pt::Capture& cap, const CRect& area, COLORREF field, int tolerance = 40)
{
    CRect rc(0, 0, 0, 0);
    bool bAny = false;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = cap.at(x, y);
            if (c == CLR_INVALID || ColourDistance(c, field) <= tolerance)
                continue;
            if (!bAny) {
                rc = CRect(x, y, x + 1, y + 1);
                bAny = true;
            } else {
                rc.left = x < rc.left ? x : rc.left;
                rc.right = x + 1 > rc.right ? x + 1 : rc.right;
                rc.top = y < rc.top ? y : rc.top;
                rc.bottom = y + 1 > rc.bottom ? y + 1 : rc.bottom;
            }
        }
    return rc;
}

// The smallest rectangle holding every pixel of the area within the tolerance of the colour.
inline CRect ColourBounds(const pt::Capture& cap, const CRect& area, COLORREF clr, int tolerance = 0)
{
    CRect rc(0, 0, 0, 0);
    bool bAny = false;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = cap.at(x, y);
            if (c == CLR_INVALID || ColourDistance(c, clr) > tolerance)
                continue;
            if (!bAny) {
                rc = CRect(x, y, x + 1, y + 1);
                bAny = true;
            } else {
                rc.left = x < rc.left ? x : rc.left;
                rc.right = x + 1 > rc.right ? x + 1 : rc.right;
                rc.top = y < rc.top ? y : rc.top;
                rc.bottom = y + 1 > rc.bottom ? y + 1 : rc.bottom;
            }
        }
    return rc;
}

// Where a window's client area starts in a capture of it: a frame or border comes first.
inline CPoint ClientOrigin(HWND hWnd)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    POINT pt{0, 0};
    ::ClientToScreen(hWnd, &pt);
    return CPoint(pt.x - rc.left, pt.y - rc.top);
}

// A rectangle in the window's client coordinates, moved into a capture of the window.
inline CRect ClientToCapture(HWND hWnd, CRect rc)
{
    rc.OffsetRect(ClientOrigin(hWnd));
    return rc;
}

// A child window's rectangle (its border included) in a capture of the window hWnd.
inline CRect ChildInCapture(HWND hWnd, HWND hChild)
{
    RECT rcTop, rc;
    ::GetWindowRect(hWnd, &rcTop);
    ::GetWindowRect(hChild, &rc);
    return CRect(rc.left - rcTop.left, rc.top - rcTop.top, rc.right - rcTop.left, rc.bottom - rcTop.top);
}

// The part of a progress bar's width its fill covers: the run of the colour at its left end
// along a row near its top (clear of a centred text).
inline double FilledPart(const pt::Capture& cap, const CRect& rcBar)
{
    const COLORREF fill = cap.at(rcBar.left + 3, rcBar.top + 3);
    const CRect rcRow(rcBar.left, rcBar.top + 3, rcBar.right, rcBar.top + 4);
    return rcBar.Width() > 0 ? double(ColourBounds(cap, rcRow, fill, 8).Width()) / rcBar.Width() : 0;
}

inline bool HasInk(const pt::Capture& cap, const CRect& area, COLORREF field, int tolerance = 40)
{
    return !InkBounds(cap, area, field, tolerance).IsRectEmpty();
}

// The most frequent colour of an area of a capture (its field), and of the whole capture.
inline COLORREF MostFrequent(const pt::Capture& cap, const CRect& area)
{
    std::map<COLORREF, int> counts;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            ++counts[cap.at(x, y)];
    COLORREF best = CLR_INVALID;
    int most = 0;
    for (const auto& [clr, n] : counts)
        if (n > most)
            most = n, best = clr;
    return best;
}

inline COLORREF MostFrequent(const pt::Capture& cap)
{
    return MostFrequent(cap, CRect(0, 0, cap.width, cap.height));
}

// The texts of the visible child windows of hWnd (labels, buttons, edits, at any depth) whose
// place in a capture of hWnd holds no ink on its own most frequent colour: a text that was
// never drawn, or drawn in its field's colour. Children outside the capture are left out.
inline std::vector<std::wstring> BlankTexts(HWND hWnd, const pt::Capture& cap, int tolerance = 40)
{
    struct Ctx {
        HWND top;
        const pt::Capture* cap;
        int tolerance;
        std::vector<std::wstring> blank;
    } ctx{hWnd, &cap, tolerance, {}};
    ::EnumChildWindows(
        hWnd,
        [](HWND h, LPARAM l) -> BOOL {
            Ctx& c = *reinterpret_cast<Ctx*>(l);
            wchar_t text[256] = {};
            ::GetWindowTextW(h, text, 255);
            bool visible = true;
            for (HWND p = h; p && p != c.top; p = ::GetParent(p))
                visible = visible && ::IsWindowVisible(p);
            if (!visible || !text[0])
                return TRUE;
            const CRect rc = ChildInCapture(c.top, h);
            if (rc.Width() < 4 || rc.Height() < 4 || rc.left < 0 || rc.top < 0 || rc.right > c.cap->width ||
                rc.bottom > c.cap->height)
                return TRUE;
            if (!HasInk(*c.cap, rc, MostFrequent(*c.cap, rc), c.tolerance))
                c.blank.emplace_back(text);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&ctx));
    return ctx.blank;
}

// Saves the rendered window under the test output's name and checks what it drew: something on
// its field, and every text of its controls in ink.
inline ::testing::AssertionResult SavedWithItsTexts(HWND hWnd, const std::string& name)
{
    if (!pt::RenderToPng(hWnd, pt::OutputPath(name)))
        return ::testing::AssertionFailure() << name << ": no picture written";
    const pt::Capture cap = pt::CaptureWindow(hWnd);
    if (cap.width < 8 || cap.height < 8)
        return ::testing::AssertionFailure() << name << ": nothing rendered";
    if (!HasInk(cap, CRect(0, 0, cap.width, cap.height), MostFrequent(cap)))
        return ::testing::AssertionFailure() << name << ": a blank picture";
    const std::vector<std::wstring> blank = BlankTexts(hWnd, cap);
    if (blank.empty())
        return ::testing::AssertionSuccess();
    std::string list;
    for (const std::wstring& t : blank) {
        list += " \"";
        for (wchar_t ch : t) {
            char buf[12];
            if (ch < 128)
                list += char(ch);
            else {
                std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(ch));
                list += buf;
            }
        }
        list += "\"";
    }
    return ::testing::AssertionFailure() << name << ": texts not drawn:" << list;
}

// The share of the area's pixels within the tolerance of the colour (0 for an empty area).
inline double ShareNear(const pt::Capture& cap, const CRect& area, COLORREF clr, int tolerance = 0)
{
    const int iAll = area.Width() * area.Height();
    return iAll > 0 ? double(CountNear(cap, area, clr, tolerance)) / iAll : 0;
}

// Saves the rendered window under the test output's name and checks that it shows what was
// drawn on the given background: that colour covers at least the share of the picture, and at
// least one pixel in two hundred is something else (lines, bars, texts) clearly off it.
inline ::testing::AssertionResult SavedOnBackground(HWND hWnd, const std::string& name, COLORREF background,
                                                    double minShare = 0.2)
{
    if (!pt::RenderToPng(hWnd, pt::OutputPath(name)))
        return ::testing::AssertionFailure() << name << ": no picture written";
    const pt::Capture cap = pt::CaptureWindow(hWnd);
    if (cap.width < 8 || cap.height < 8)
        return ::testing::AssertionFailure() << name << ": nothing rendered";
    const CRect rcAll(0, 0, cap.width, cap.height);
    const double fBack = ShareNear(cap, rcAll, background, 8);
    if (fBack < minShare)
        return ::testing::AssertionFailure() << name << ": the background covers " << fBack << " of the picture";
    const int iAll = cap.width * cap.height;
    const int iInk = iAll - CountNear(cap, rcAll, background, 40);
    if (iInk * 200 < iAll)
        return ::testing::AssertionFailure() << name << ": nothing drawn on the background (" << iInk << " pixels)";
    return ::testing::AssertionSuccess();
}

// Ink on the field inside a rectangle of the window's client area, in a capture of the window.
inline bool InkInClient(HWND hWnd, const pt::Capture& cap, const CRect& rcClient, COLORREF field, int tolerance = 40)
{
    return HasInk(cap, ClientToCapture(hWnd, rcClient), field, tolerance);
}

// Checks that every cell of a grid (ctrlpack's grids) with a text (textOf(row, column)) shows ink in its place, in a
// capture of the grid's window, on the cell's own most frequent colour: a cell whose text was
// never drawn, or drawn in its background's colour, fails. Cells not wholly in view, and those
// too small to hold a character, are left out.
template <class Grid, class TextOf>
::testing::AssertionResult GridTextsDrawn(Grid& g, TextOf textOf)
{
    const HWND hWnd = g.GetSafeHwnd();
    if (!hWnd)
        return ::testing::AssertionFailure() << "the grid has no window";
    const pt::Capture cap = pt::CaptureWindow(hWnd);
    CRect rcClient;
    ::GetClientRect(hWnd, &rcClient);
    CRect rcView;
    rcView.IntersectRect(ClientToCapture(hWnd, rcClient), CRect(0, 0, cap.width, cap.height));
    int iChecked = 0;
    std::string blank;
    for (int r = 0; r < g.GetRowCount(); ++r)
        for (int c = 0; c < g.GetColumnCount(); ++c) {
            CString Str = textOf(r, c);
            Str.Trim();
            CRect rc;
            if (Str.IsEmpty() || !g.GetCellRect(r, c, &rc))
                continue;
            rc = ClientToCapture(hWnd, rc);
            if (rc.Width() < 8 || rc.Height() < 6 || rc.left < rcView.left || rc.top < rcView.top ||
                rc.right > rcView.right || rc.bottom > rcView.bottom)
                continue;
            ++iChecked;
            if (!HasInk(cap, rc, MostFrequent(cap, rc)))
                blank += " (" + std::to_string(r) + "," + std::to_string(c) + ")";
        }
    if (!iChecked)
        return ::testing::AssertionFailure() << "no cell with a text in view";
    if (!blank.empty())
        return ::testing::AssertionFailure() << "cells whose text is not drawn:" << blank;
    return ::testing::AssertionSuccess() << iChecked << " cells drawn";
}

// The same for the texts the grid shows (its own cells' or, in virtual mode, its owner's).
template <class Grid>
::testing::AssertionResult GridTextsDrawn(Grid& g)
{
    return GridTextsDrawn(g, [&g](int r, int c) { return CString(g.GetShownItemText(r, c)); });
}

// Pixels of the area whose colour passes the test.
template <class Pred>
int CountWhere(const pt::Capture& cap, const CRect& area, Pred pred)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = cap.at(x, y);
            n += c != CLR_INVALID && pred(c) ? 1 : 0;
        }
    return n;
}

// Clearly red (a rise) and clearly green (a fall) pixels, in either skin's shade.
inline bool IsReddish(COLORREF c)
{
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return r > 180 && r > g + 90 && r > b + 90;
}
inline bool IsGreenish(COLORREF c)
{
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return g > 110 && g > r + 50 && g > b + 30;
}

// Whether a rectangle of the window's client area holds at least iMin pixels near each of the
// colours (rising and falling candles, buying and selling bars), in a capture of the window.
inline ::testing::AssertionResult ShowsColours(HWND hWnd, const CRect& rcClient, std::initializer_list<COLORREF> colours,
                                               int iMin = 20, int tolerance = 12)
{
    const pt::Capture cap = pt::CaptureWindow(hWnd);
    const CRect rc = ClientToCapture(hWnd, rcClient);
    for (COLORREF clr : colours) {
        const int n = CountNear(cap, rc, clr, tolerance);
        if (n < iMin)
            return ::testing::AssertionFailure() << "colour " << std::hex << clr << std::dec << ": " << n << " pixels";
    }
    return ::testing::AssertionSuccess();
}

// Whether a window (a menu, a strip of tabs, a bar) shows ink over most of it: its items drawn
// across at least half its width and over the share of its height (a menu's from near its top
// to near its bottom; a bar's one line of texts less).
inline ::testing::AssertionResult DrawnAcross(HWND hWnd, double fHeightShare = 0.6)
{
    const pt::Capture cap = pt::CaptureWindow(hWnd);
    const CRect rcInk = InkBounds(cap, CRect(0, 0, cap.width, cap.height), MostFrequent(cap));
    if (rcInk.Height() < cap.height * fHeightShare || rcInk.Width() * 2 < cap.width)
        return ::testing::AssertionFailure() << "ink over " << rcInk.Width() << " x " << rcInk.Height() << " of "
                                             << cap.width << " x " << cap.height;
    return ::testing::AssertionSuccess();
}

// A page drawn in the skin's colours: its most frequent colour dark in the black skin and light
// in the white one, with something drawn on it over at least one pixel in a hundred.
inline ::testing::AssertionResult PageInSkin(HWND hWnd, bool bBlackSkin)
{
    const pt::Capture cap = pt::CaptureWindow(hWnd);
    const COLORREF field = MostFrequent(cap);
    const int iBrightness = (GetRValue(field) + GetGValue(field) + GetBValue(field)) / 3;
    if (bBlackSkin ? iBrightness >= 90 : iBrightness <= 170)
        return ::testing::AssertionFailure() << "the page's field " << std::hex << field << std::dec << " in the "
                                             << (bBlackSkin ? "black" : "white") << " skin";
    const int iAll = cap.width * cap.height;
    if ((iAll - CountNear(cap, CRect(0, 0, cap.width, cap.height), field, 40)) * 100 < iAll)
        return ::testing::AssertionFailure() << "nothing drawn on the page";
    return ::testing::AssertionSuccess();
}

}  // namespace picture
