// Draws the skin images listed in skin.xml (both skins) with GDI+. Not a check: it
// runs only when VEXA_SKIN_IMAGE_OUT names the skin folder (resources/skin), e.g.
//   VEXA_SKIN_IMAGE_OUT=$PWD/resources/skin test_ctrlpack_skin --gtest_filter='SkinImageGen.*'
#include "afx.h"
#include "gdiplus.h"

#include "commonlib/CodeConvert.h"
#include "commonlib/XmlHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Gdiplus;

namespace {

// Colours of one skin. PaletteOf fills this as an aggregate, by position, so a field added or
// moved here must be added or moved in both of its lists too. Nothing but the order ties a value
// to its name.
struct Palette {
    Color face, faceHot, facePress, faceDisabled, border, glyph, glyphHot, glyphPress, glyphDisabled, accent, text;
};

// The first number of each Color is alpha, and every entry here is opaque. The pressed glyph is
// white in both skins because it stands on the strong facePress colour.
Palette PaletteOf(bool white)
{
    if (white)
        return {Color(255, 246, 246, 246), Color(255, 228, 234, 244), Color(255, 48, 112, 240),
                Color(255, 240, 240, 240), Color(255, 204, 204, 204), Color(255, 85, 85, 85),
                Color(255, 48, 112, 240), Color(255, 255, 255, 255), Color(255, 180, 180, 180),
                Color(255, 48, 112, 240), Color(255, 51, 51, 51)};
    return {Color(255, 34, 34, 40), Color(255, 52, 52, 62), Color(255, 150, 30, 30), Color(255, 30, 30, 34),
            Color(255, 64, 64, 74), Color(255, 200, 200, 208), Color(255, 255, 204, 0),
            Color(255, 255, 255, 255), Color(255, 96, 96, 104), Color(255, 200, 40, 40),
            Color(255, 220, 220, 220)};
}

// Builds the outline from four quarter arcs in clockwise order. GDI+ joins each arc to the end of
// the one before with a straight line, which gives the top, right and bottom edges, and
// CloseFigure adds the left one. Changing the order of the arcs would make the edges cross. The
// diameter r * 2 must fit into both w and h.
void RoundRect(GraphicsPath& p, REAL x, REAL y, REAL w, REAL h, REAL r)
{
    REAL d = r * 2;
    p.AddArc(x, y, d, d, 180, 90);
    p.AddArc(x + w - d, y, d, d, 270, 90);
    p.AddArc(x + w - d, y + h - d, d, d, 0, 90);
    p.AddArc(x, y + h - d, d, d, 90, 90);
    p.CloseFigure();
}

void FillRound(Graphics& g, const Color& c, REAL x, REAL y, REAL w, REAL h, REAL r)
{
    GraphicsPath p;
    RoundRect(p, x, y, w, h, r);
    SolidBrush b(c);
    g.FillPath(&b, &p);
}

// The pen is centred on the outline, so half of its width falls outside the rectangle. Callers
// pass w - 1 and h - 1 to keep the frame inside the image.
void StrokeRound(Graphics& g, const Color& c, REAL x, REAL y, REAL w, REAL h, REAL r)
{
    GraphicsPath p;
    RoundRect(p, x, y, w, h, r);
    Pen pen(c, 1.0f);
    g.DrawPath(&pen, &p);
}

// A symbol drawn in the square (x, y, s, s).
void DrawGlyph(Graphics& g, const std::string& name, REAL x, REAL y, REAL s, const Color& c)
{
    // The line grows with the symbol but never gets thinner than 1.2 pixels: s = 28 gives 2.0,
    // while s = 14 would give 1.0 and is raised to 1.2.
    Pen pen(c, std::max<REAL>(1.2f, s / 14));
    SolidBrush br(c);
    // P turns fractions of the square into pixels, so a symbol is written once for every size.
    // With x = 6 and s = 18, the fraction .5 becomes 6 + 9 = 15. L takes fractions too, while
    // direct calls on g need the scaling written out, and widths must be scaled without adding x
    // or y.
    auto P = [&](REAL fx, REAL fy) { return PointF(x + fx * s, y + fy * s); };
    auto L = [&](REAL x1, REAL y1, REAL x2, REAL y2) { g.DrawLine(&pen, P(x1, y1), P(x2, y2)); };
    if (name == "chart" || name == "trend") {
        PointF pts[] = {P(.12f, .72f), P(.35f, .45f), P(.55f, .6f), P(.88f, .22f)};
        g.DrawLines(&pen, pts, 4);
        if (name == "chart")
            L(.1f, .88f, .9f, .88f);
        else
            g.FillEllipse(&br, x + .8f * s, y + .14f * s, .14f * s, .14f * s);
    } else if (name == "candle") {
        // Three bodies centred at .22, .5 and .78, the middle one set lower. The wick reaches .08
        // beyond the body at both ends.
        for (int i = 0; i < 3; ++i) {
            REAL cx = .22f + i * .28f, top = i == 1 ? .3f : .18f, bot = i == 1 ? .82f : .7f;
            L(cx, top - .08f, cx, bot + .08f);
            g.FillRectangle(&br, x + (cx - .08f) * s, y + top * s, .16f * s, (bot - top) * s);
        }
    } else if (name == "grid" || name == "list") {
        // Rows at .2, .4, .6 and .8. The uprights of the grid run exactly from the first to the
        // last row, so changing the spacing here means changing them as well.
        for (int i = 0; i < 4; ++i)
            L(.15f, .2f + i * .2f, .85f, .2f + i * .2f);
        if (name == "grid") {
            L(.15f, .2f, .15f, .8f);
            L(.5f, .2f, .5f, .8f);
            L(.85f, .2f, .85f, .8f);
        }
    } else if (name == "star") {
        PointF pts[10];
        // Ten corners 36 degrees apart, alternating between the outer radius .42 and the inner .2.
        // Since y grows downwards, starting at -90 degrees puts the first tip at the top: (.5, .53
        // - .42) = (.5, .11).
        for (int i = 0; i < 10; ++i) {
            double a = -M_PI / 2 + i * M_PI / 5;
            REAL r = (i % 2) ? .2f : .42f;
            pts[i] = P(REAL(.5 + r * std::cos(a)), REAL(.53 + r * std::sin(a)));
        }
        g.FillPolygon(&br, pts, 10);
    } else if (name == "gear") {
        g.DrawEllipse(&pen, x + .3f * s, y + .3f * s, .4f * s, .4f * s);
        // Eight teeth, 45 degrees apart. They start at .22 from the centre, just outside the
        // ring's radius of .2, and end at .38.
        for (int i = 0; i < 8; ++i) {
            double a = i * M_PI / 4;
            L(REAL(.5 + .22 * std::cos(a)), REAL(.5 + .22 * std::sin(a)), REAL(.5 + .38 * std::cos(a)),
              REAL(.5 + .38 * std::sin(a)));
        }
    } else if (name == "search") {
        // The lens has its centre at .39 and a radius of .25, so its rim at 45 degrees lies at
        // about .39 + .18 = .57. The handle starts there, at .56, and must move with the lens.
        g.DrawEllipse(&pen, x + .14f * s, y + .14f * s, .5f * s, .5f * s);
        Pen thick(c, std::max<REAL>(2.0f, s / 8));
        g.DrawLine(&thick, P(.56f, .56f), P(.86f, .86f));
    } else if (name == "bell") {
        // A sweep of 180 from 180 draws the upper half of the ellipse. Its box runs from .18 to
        // .78, so the arc ends at half height, y = .48, where the two sides take over.
        g.DrawArc(&pen, x + .25f * s, y + .18f * s, .5f * s, .6f * s, 180, 180);
        L(.25f, .48f, .18f, .72f);
        L(.75f, .48f, .82f, .72f);
        L(.18f, .72f, .82f, .72f);
        g.FillEllipse(&br, x + .42f * s, y + .74f * s, .16f * s, .14f * s);
    } else if (name == "book") {
        g.DrawRectangle(&pen, x + .18f * s, y + .2f * s, .64f * s, .6f * s);
        L(.5f, .2f, .5f, .8f);
        L(.26f, .35f, .42f, .35f);
        L(.58f, .35f, .74f, .35f);
        L(.26f, .5f, .42f, .5f);
        L(.58f, .5f, .74f, .5f);
    } else if (name == "person") {
        g.DrawEllipse(&pen, x + .36f * s, y + .14f * s, .28f * s, .28f * s);
        // The box of the shoulders reaches down to 1.1, outside the square, but only its upper
        // half is drawn, from y = .5 to .8.
        g.DrawArc(&pen, x + .2f * s, y + .5f * s, .6f * s, .6f * s, 180, 180);
    } else if (name == "home") {
        PointF roof[] = {P(.12f, .5f), P(.5f, .16f), P(.88f, .5f)};
        g.DrawLines(&pen, roof, 3);
        g.DrawRectangle(&pen, x + .24f * s, y + .46f * s, .52f * s, .38f * s);
    } else if (name == "refresh") {
        // The arc starts at 30 degrees and sweeps 290 clockwise to 320. The open 70 degrees are on
        // the right, where the arrow head sits.
        g.DrawArc(&pen, x + .2f * s, y + .2f * s, .6f * s, .6f * s, 30, 290);
        PointF head[] = {P(.8f, .3f), P(.82f, .52f), P(.62f, .42f)};
        g.FillPolygon(&br, head, 3);
    } else if (name == "plus" || name == "minus") {
        L(.2f, .5f, .8f, .5f);
        if (name == "plus")
            L(.5f, .2f, .5f, .8f);
    } else if (name == "flag") {
        L(.25f, .15f, .25f, .88f);
        PointF f[] = {P(.25f, .18f), P(.8f, .3f), P(.25f, .5f)};
        g.FillPolygon(&br, f, 3);
    } else if (name == "pie") {
        // The filled part starts at the top and covers 250 degrees clockwise. The full outline
        // drawn afterwards closes the remaining 110 degrees as an empty slice.
        g.FillPie(&br, x + .15f * s, y + .15f * s, .7f * s, .7f * s, -90, 250);
        g.DrawEllipse(&pen, x + .15f * s, y + .15f * s, .7f * s, .7f * s);
    } else if (name == "money") {
        g.DrawEllipse(&pen, x + .15f * s, y + .15f * s, .7f * s, .7f * s);
        L(.35f, .3f, .5f, .5f);
        L(.65f, .3f, .5f, .5f);
        L(.5f, .5f, .5f, .75f);
        L(.36f, .55f, .64f, .55f);
    } else if (name == "lock") {
        g.DrawArc(&pen, x + .3f * s, y + .15f * s, .4f * s, .4f * s, 180, 180);
        g.FillRectangle(&br, x + .22f * s, y + .42f * s, .56f * s, .44f * s);
    } else if (name == "clock") {
        g.DrawEllipse(&pen, x + .14f * s, y + .14f * s, .72f * s, .72f * s);
        L(.5f, .5f, .5f, .26f);
        L(.5f, .5f, .68f, .6f);
    } else if (name == "back" || name == "left" || name == "forward" || name == "right" || name == "up" ||
               name == "down" || name == "expand" || name == "collapse") {
        // Pairs of names share one direction, and the last else stands for both "down" and
        // "expand". A further name added to the outer condition needs its own case here, or it
        // will point down.
        PointF t[3];
        if (name == "back" || name == "left")
            t[0] = P(.66f, .2f), t[1] = P(.3f, .5f), t[2] = P(.66f, .8f);
        else if (name == "forward" || name == "right")
            t[0] = P(.34f, .2f), t[1] = P(.7f, .5f), t[2] = P(.34f, .8f);
        else if (name == "up" || name == "collapse")
            t[0] = P(.2f, .66f), t[1] = P(.5f, .3f), t[2] = P(.8f, .66f);
        else
            t[0] = P(.2f, .34f), t[1] = P(.5f, .7f), t[2] = P(.8f, .34f);
        g.FillPolygon(&br, t, 3);
    } else if (name == "info") {
        g.DrawEllipse(&pen, x + .14f * s, y + .14f * s, .72f * s, .72f * s);
        L(.5f, .44f, .5f, .72f);
        g.FillEllipse(&br, x + .45f * s, y + .26f * s, .1f * s, .1f * s);
    } else if (name == "menu" || name == "tools" || name == "news" || name == "help") {
        // These names borrow the symbol of another one. The call goes only one level deep, because
        // "list", "gear", "book" and "info" all have their own branches above.
        DrawGlyph(g, name == "menu" ? "list" : name == "tools" ? "gear" : name == "news" ? "book" : "info", x, y, s,
                  c);
    } else {
        // An empty or unknown name ends in a plain dot, so a misspelt glyph in skin.xml shows up
        // in the picture instead of stopping the run.
        g.FillEllipse(&br, x + .3f * s, y + .3f * s, .4f * s, .4f * s);
    }
}

// A drawing tool's symbol in the square (x, y, s, s): the kind of line it draws.
void DrawToolGlyph(Graphics& g, const std::string& name, REAL x, REAL y, REAL s, const Color& c, const Color& accent)
{
    // Only this pen follows the size of the symbol. The thin and dashed ones stay one pixel wide,
    // so helper lines remain lighter than the main stroke at larger sizes.
    Pen pen(c, std::max<REAL>(1.2f, s / 16));
    Pen thin(c, 1.0f);
    Pen dash(c, 1.0f);
    dash.SetDashStyle(DashStyleDash);
    SolidBrush br(c);
    SolidBrush acc(accent);
    auto P = [&](REAL fx, REAL fy) { return PointF(x + fx * s, y + fy * s); };
    auto L = [&](Pen& pn, REAL x1, REAL y1, REAL x2, REAL y2) { g.DrawLine(&pn, P(x1, y1), P(x2, y2)); };
    // Marks an anchor point in the accent colour. The dot is 3 pixels wide at every size, and the
    // 1.5 taken off centres it on the point.
    auto dot = [&](REAL fx, REAL fy) { g.FillEllipse(&acc, x + fx * s - 1.5f, y + fy * s - 1.5f, 3.0f, 3.0f); };
    auto levels = [&](std::initializer_list<REAL> ys) {
        for (REAL fy : ys)
            L(thin, .12f, fy, .88f, fy);
    };
    // Length -1 makes DrawString read up to the terminating zero. The text is centred in the whole
    // square, both ways.
    auto text = [&](const wchar_t* t, REAL size) {
        FontFamily fam(L"DejaVu Sans");
        Font font(&fam, size, FontStyleBold, UnitPixel);
        StringFormat fmt;
        fmt.SetAlignment(StringAlignmentCenter);
        fmt.SetLineAlignment(StringAlignmentCenter);
        g.DrawString(t, -1, &font, RectF(x, y, s, s), &fmt, &br);
    };
    if (name == "lock") {
        g.DrawArc(&pen, x + .3f * s, y + .12f * s, .4f * s, .42f * s, 180, 180);
        // The arc's box is .42 high from .12, so its ends are at y = .33. These two lines carry
        // the shackle from there down to the body at .45.
        L(pen, .3f, .33f, .3f, .45f);
        L(pen, .7f, .33f, .7f, .45f);
        g.FillRectangle(&br, x + .22f * s, y + .45f * s, .56f * s, .42f * s);
    } else if (name == "arrow") {
        PointF a[] = {P(.28f, .14f), P(.28f, .8f), P(.43f, .64f), P(.56f, .9f), P(.66f, .85f), P(.53f, .6f),
                      P(.74f, .6f)};
        g.FillPolygon(&br, a, 7);
    } else if (name == "segment") {
        L(pen, .18f, .78f, .82f, .22f);
        dot(.18f, .78f);
        dot(.82f, .22f);
    } else if (name == "line") {
        // Unlike the segment, which ends in its dots, this line runs on past both of them: the
        // dots lie on it at about one third and two thirds.
        L(pen, .04f, .92f, .96f, .08f);
        dot(.35f, .63f);
        dot(.65f, .37f);
    } else if (name == "channel" || name == "parallel") {
        // The second line is the first one shifted by (.22, .28). The dashed middle line of the
        // channel is shifted by half of that, (.11, .14), so all three stay parallel.
        L(pen, .08f, .62f, .7f, .12f);
        L(pen, .3f, .9f, .92f, .4f);
        if (name == "channel")
            L(dash, .19f, .76f, .81f, .26f);
        dot(.08f, .62f);
        dot(.7f, .12f);
    } else if (name == "arc") {
        // The box runs from .3 to 1.2, of which only the upper half is drawn. Its ends lie at y =
        // .3 + .45 = .75, where the dots are put.
        g.DrawArc(&pen, x + .12f * s, y + .3f * s, .76f * s, .9f * s, 180, 180);
        dot(.12f, .75f);
        dot(.88f, .75f);
    } else if (name == "golden" || name == "percent" || name == "fibonacci") {
        if (name == "golden")
            levels({.14f, .38f, .52f, .66f, .86f});
        else if (name == "percent")
            levels({.14f, .32f, .5f, .68f, .86f});
        else
            for (REAL fx : {.14f, .3f, .5f, .82f})
                L(thin, fx, .12f, fx, .88f);
        // The level tools get the slanted line that the levels are measured on. The fibonacci
        // symbol has upright lines with widening gaps (.16, .2, .32) and goes without it.
        if (name != "fibonacci")
            L(pen, .2f, .86f, .8f, .14f);
    } else if (name == "reversal" || name == "reversal1" || name == "reversal2") {
        PointF z[] = {P(.1f, .7f), P(.35f, .25f), P(.6f, .72f), P(.9f, .2f)};
        g.DrawLines(&pen, z, 4);
        L(dash, .1f, .5f, .9f, .5f);
        if (name != "reversal") {
            // The number of the reversal in the accent colour at the lower right.
            FontFamily fam(L"DejaVu Sans");
            Font font(&fam, s * .5f, FontStyleBold, UnitPixel);
            g.DrawString(name == "reversal1" ? L"1" : L"2", 1, &font, PointF(x + s * .55f, y + s * .42f), &acc);
        }
    } else if (name == "wave") {
        PointF z[] = {P(.08f, .8f), P(.3f, .3f), P(.5f, .62f), P(.72f, .16f), P(.92f, .5f)};
        g.DrawLines(&pen, z, 5);
        // The dashed lines touch the highest and the lowest corner of the zigzag, .16 and .8, and
        // have to follow if those points change.
        for (REAL fy : {.16f, .8f})
            L(dash, .08f, fy, .92f, fy);
    } else if (name == "rect") {
        g.DrawRectangle(&pen, x + .16f * s, y + .24f * s, .68f * s, .52f * s);
    } else if (name == "rectband" || name == "extband" || name == "band") {
        // The three names share a middle line with one edge .22 above and one .22 below it.
        // "extband" runs further right, "rectband" closes both ends, and "band" is left open.
        const REAL x2 = name == "extband" ? .96f : .8f;
        L(pen, .12f, .56f, x2, .3f);
        L(thin, .12f, .78f, x2, .52f);
        L(thin, .12f, .34f, x2, .08f);
        if (name == "rectband") {
            L(thin, .12f, .34f, .12f, .78f);
            L(thin, x2, .08f, x2, .52f);
        }
    } else if (name == "cycle") {
        for (REAL fx : {.14f, .38f, .62f, .86f})
            L(thin, fx, .12f, fx, .88f);
        L(pen, .14f, .88f, .86f, .88f);
    } else if (name == "speed" || name == "gann") {
        // All rays start at (.12, .88). "gann" adds a steeper and a flatter one to the three that
        // both names share.
        L(pen, .12f, .88f, .9f, .12f);
        L(thin, .12f, .88f, .9f, .4f);
        L(thin, .12f, .88f, .9f, .64f);
        if (name == "gann") {
            L(thin, .12f, .88f, .5f, .1f);
            L(thin, .12f, .88f, .9f, .8f);
        }
    } else if (name == "up45" || name == "down45") {
        if (name == "up45")
            L(pen, .14f, .86f, .86f, .14f);
        else
            L(pen, .14f, .14f, .86f, .86f);
        g.DrawArc(&thin, x + .0f * s, y + .5f * s, .56f * s, .72f * s, -45, 45);
        L(thin, .14f, name == "up45" ? .86f : .14f, .86f, name == "up45" ? .86f : .14f);
    } else if (name == "vline") {
        L(pen, .5f, .06f, .5f, .94f);
        dot(.5f, .5f);
    } else if (name == "hline") {
        L(pen, .06f, .5f, .94f, .5f);
        dot(.5f, .5f);
    } else if (name == "risemark" || name == "fallmark") {
        PointF t[3];
        if (name == "risemark")
            t[0] = P(.5f, .14f), t[1] = P(.84f, .7f), t[2] = P(.16f, .7f);
        else
            t[0] = P(.5f, .86f), t[1] = P(.84f, .3f), t[2] = P(.16f, .3f);
        // The marks carry their own red and green instead of the colour passed in, so they look
        // the same in both skins and in all states of the button.
        SolidBrush mark(name == "risemark" ? Color(255, 230, 50, 50) : Color(255, 30, 170, 80));
        g.FillPolygon(&mark, t, 3);
    } else if (name == "text") {
        text(L"A", s * .7f);
    } else if (name == "high" || name == "low" || name == "open" || name == "close") {
        L(pen, .5f, .12f, .5f, .88f);
        g.FillRectangle(&br, x + .36f * s, y + .32f * s, .28f * s, .36f * s);
        // The height of the tick picks the price on the candle: .12 and .88 are the ends of the
        // wick, .68 and .32 the lower and upper edge of the body. Open is below close, so the
        // candle shown is a rising one.
        const REAL fy = name == "high" ? .12f : name == "low" ? .88f : name == "open" ? .68f : .32f;
        L(pen, .66f, fy, .92f, fy);
        dot(.92f, fy);
    } else if (name == "colour") {
        static const Color wheel[] = {Color(255, 230, 60, 60), Color(255, 240, 180, 0), Color(255, 40, 170, 80),
                                      Color(255, 40, 120, 230)};
        // Four quarter slices, clockwise from the top: they start at -90, 0, 90 and 180 degrees.
        for (int i = 0; i < 4; ++i) {
            SolidBrush b(wheel[i]);
            g.FillPie(&b, x + .14f * s, y + .14f * s, .72f * s, .72f * s, REAL(-90 + 90 * i), 90);
        }
        g.DrawEllipse(&thin, x + .14f * s, y + .14f * s, .72f * s, .72f * s);
    } else if (name == "linestyle") {
        L(thin, .1f, .22f, .9f, .22f);
        L(dash, .1f, .46f, .9f, .46f);
        Pen thick(c, std::max<REAL>(2.5f, s / 7));
        L(thick, .1f, .74f, .9f, .74f);
    } else if (name == "deleteall") {
        L(thin, .1f, .8f, .6f, .3f);
        Pen cross(Color(255, 220, 50, 50), std::max<REAL>(1.8f, s / 10));
        L(cross, .48f, .48f, .9f, .9f);
        L(cross, .9f, .48f, .48f, .9f);
    } else {
        g.FillEllipse(&br, x + .3f * s, y + .3f * s, .4f * s, .4f * s);
    }
}

// Looks up the encoder by MIME type, since Bitmap::Save wants a CLSID. If none matches, an empty
// CLSID goes back and the check on Save in the test has to catch it.
CLSID PngEncoder()
{
    UINT n = 0, size = 0;
    GetImageEncodersSize(&n, &size);
    // The size in bytes is larger than n structures, because the strings they point to are stored
    // in the same block. The buffer must therefore be allocated by size, not by n, and must live
    // until the names have been compared.
    std::vector<BYTE> buf(size);
    auto* codecs = reinterpret_cast<ImageCodecInfo*>(buf.data());
    GetImageEncoders(n, size, codecs);
    for (UINT i = 0; i < n; ++i)
        if (std::wstring(codecs[i].MimeType) == L"image/png")
            return codecs[i].Clsid;
    return CLSID{};
}

// Paints all states of one image, stacked from top to bottom, on a surface the caller has sized
// and cleared. What an art leaves unpainted stays transparent, and an unknown art paints nothing
// at all.
void DrawImage(Graphics& g, const std::string& art, int w, int h, int states, const std::string& glyph, bool white)
{
    Palette pal = PaletteOf(white);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    // The index is the state: 0 at rest, 1 hot, 2 pressed or checked, 3 disabled. Arts that read
    // these arrays by st allow at most four states.
    const Color faces[4] = {pal.face, pal.faceHot, pal.facePress, pal.faceDisabled};
    const Color glyphs[4] = {pal.glyph, pal.glyphHot, pal.glyphPress, pal.glyphDisabled};
    for (int st = 0; st < states; ++st) {
        // Top of the current state's cell: with h = 20, state 2 starts at 40. Arts that draw at
        // fixed heights instead of from y0 are meant for a single state.
        REAL y0 = REAL(st * h);
        if (art == "captionback" || art == "toolbarback" || art == "bar") {
            Color top = white ? Color(255, 252, 252, 252) : Color(255, 44, 44, 52);
            Color bot = white ? Color(255, 234, 234, 234) : Color(255, 24, 24, 30);
            LinearGradientBrush lg(Rect(0, 0, w, h), top, bot, LinearGradientModeVertical);
            g.FillRectangle(&lg, 0, 0, w, h);
            Pen line(pal.border, 1);
            g.DrawLine(&line, 0, h - 1, w, h - 1);
        } else if (art == "logo") {
            // The logo is laid out in fixed pixels and does not follow w and h: a tile from x = 4
            // to 26, the candle 2 pixels inside it, and the text from x = 32.
            FillRound(g, pal.accent, 4, 5, 22, 22, 4);
            DrawGlyph(g, "candle", 6, 7, 18, Color(255, 255, 255, 255));
            FontFamily fam(L"DejaVu Sans");
            Font font(&fam, 15, FontStyleBold, UnitPixel);
            SolidBrush tb(pal.text);
            g.DrawString(L"VEXA", -1, &font, PointF(32, 6), &tb);
        } else if (art == "separator") {
            // Two lines side by side, the darker one on the left, read as a groove. Both stop 6
            // pixels short of the top and bottom, so h has to be more than 12.
            Pen a(white ? Color(255, 210, 210, 210) : Color(255, 12, 12, 16), 1);
            Pen b(white ? Color(255, 255, 255, 255) : Color(255, 60, 60, 70), 1);
            g.DrawLine(&a, REAL(w / 2), 6.0f, REAL(w / 2), REAL(h - 6));
            g.DrawLine(&b, REAL(w / 2 + 1), 6.0f, REAL(w / 2 + 1), REAL(h - 6));
        } else if (art == "tab") {
            // A tab at rest has no face, which lets the bar behind it show through.
            if (st > 0)
                FillRound(g, faces[st], 1, y0 + 2, REAL(w - 2), REAL(h - 2), 4);
            if (st == 2) {
                SolidBrush hl(white ? Color(255, 255, 255, 255) : Color(255, 255, 204, 0));
                // The underline of the selected tab is 2 pixels high with one row free below it,
                // and is inset by 10 on both sides: w = 80 leaves a line of 60.
                g.FillRectangle(&hl, 10, int(y0) + h - 3, w - 20, 2);
            }
        } else if (art == "button" || art == "dropitem") {
            FillRound(g, faces[st], 0.5f, y0 + 0.5f, REAL(w - 1), REAL(h - 1), art == "button" ? 3 : 0);
            if (art == "button")
                StrokeRound(g, st == 2 ? pal.accent : pal.border, 0.5f, y0 + 0.5f, REAL(w - 1), REAL(h - 1), 3);
        } else if (art == "iconbutton") {
            if (st > 0)
                FillRound(g, faces[st], 0.5f, y0 + 0.5f, REAL(w - 1), REAL(h - 1), 3);
            // On a square image the symbol is centred: w = h = 20 gives a margin of 3 and a size
            // of 14. The shorter side sets the size, so the symbol also fits a wider or taller
            // button.
            DrawGlyph(g, glyph, REAL(w) * .15f, y0 + REAL(h) * .15f, REAL(std::min(w, h)) * .7f, glyphs[st]);
        } else if (art == "icon") {
            // Here the disabled state gets no face, unlike "iconbutton", and differs from rest by
            // its glyph colour alone.
            if (st == 1 || st == 2)
                FillRound(g, faces[st], 0.5f, y0 + 0.5f, REAL(w - 1), REAL(h - 1), 4);
            DrawGlyph(g, glyph, REAL(w) * .12f, y0 + REAL(h) * .12f, REAL(w) * .76f, glyphs[st]);
        } else if (art == "captionbutton") {
            // A captioned tool-bar button: nothing at rest, a light wash when hot, the accent
            // wash and a bar under the caption when pressed or checked.
            if (st == 1) {
                // The wash keeps a low alpha in the saved picture (16 or 28 of 255), so it tints
                // whatever bar the button is drawn on instead of covering it.
                SolidBrush hb(white ? Color(16, 0, 0, 0) : Color(28, 255, 255, 255));
                g.FillRectangle(&hb, 0.0f, y0, REAL(w), REAL(h));
            } else if (st == 2) {
                SolidBrush cb(white ? Color(28, 214, 60, 40) : Color(40, 255, 204, 0));
                g.FillRectangle(&cb, 0.0f, y0, REAL(w), REAL(h));
                SolidBrush lb(white ? Color(255, 214, 60, 40) : Color(255, 255, 204, 0));
                g.FillRectangle(&lb, 4.0f, y0 + REAL(h - 2), REAL(w - 8), 2.0f);
            }
        } else if (art == "drawtool") {
            // A drawing tool's button: its symbol on a plain face, a light wash when hot,
            // an accent frame and wash when pressed or checked.
            if (st == 1)
                FillRound(g, pal.faceHot, 0.5f, y0 + 0.5f, REAL(w - 1), REAL(h - 1), 3);
            if (st == 2) {
                SolidBrush cb(white ? Color(40, 48, 112, 240) : Color(60, 255, 204, 0));
                GraphicsPath path;
                RoundRect(path, 0.5f, y0 + 0.5f, REAL(w - 1), REAL(h - 1), 3);
                // The wash is laid down before the frame. The other way round, it would tint the
                // inner half of the frame's line.
                g.FillPath(&cb, &path);
                StrokeRound(g, white ? pal.accent : Color(255, 255, 204, 0), 0.5f, y0 + 0.5f, REAL(w - 1), REAL(h - 1), 3);
            }
            const Color ink = st == 0 ? pal.glyph : st == 1 ? pal.glyphHot : (white ? pal.accent : Color(255, 255, 204, 0));
            // The symbol keeps 2 pixels free on each side: a 24 by 24 button gives a square of 20
            // at (2, y0 + 2).
            DrawToolGlyph(g, glyph, 2, y0 + 2, REAL(std::min(w, h) - 4), ink,
                          white ? Color(255, 214, 60, 40) : Color(255, 255, 120, 60));
        } else if (art == "menuitem") {
            SolidBrush b(st == 0 ? (white ? Color(255, 255, 255, 255) : Color(255, 32, 32, 38))
                                 : (white ? Color(255, 219, 235, 254) : Color(255, 58, 80, 128)));
            g.FillRectangle(&b, 0.0f, y0, REAL(w), REAL(h));
        } else if (art == "arrow") {
            // The arrow takes two fifths of the shorter side and is centred in the cell: w = 20
            // and h = 30 give s = 8 at x = 6 and y0 + 11.
            const REAL s = REAL(std::min(w, h)) * .4f;
            DrawGlyph(g, glyph, (REAL(w) - s) / 2, y0 + (REAL(h) - s) / 2, s, st == 0 ? pal.glyph : pal.glyphHot);
        } else if (art == "glyph" || art == "combo") {
            DrawGlyph(g, glyph, 1, y0 + 1, REAL(std::min(w, h) - 2), pal.glyph);
        } else if (art == "usercenter") {
            // A radius of half the height turns the rectangle into a pill: h = 29 gives a height
            // of 24 and a radius of 12.
            FillRound(g, pal.face, 0.5f, 2.5f, REAL(w - 1), REAL(h - 5), REAL(h - 5) / 2);
            DrawGlyph(g, "person", 6, 5, 18, pal.glyph);
        } else if (art == "subcaption") {
            Color c1 = white ? Color(255, 236, 242, 252) : Color(255, 44, 44, 54);
            LinearGradientBrush lg(Rect(0, 0, w, h), c1, white ? Color(255, 255, 255, 255) : Color(255, 30, 30, 36),
                                   LinearGradientModeHorizontal);
            g.FillRectangle(&lg, 0, 0, w, h);
            DrawGlyph(g, glyph, 6, 5, 18, pal.accent);
        } else if (art == "mark") {
            static const Color marks[] = {Color(255, 230, 60, 60), Color(255, 240, 140, 0),
                                          Color(255, 220, 200, 0), Color(255, 40, 170, 80),
                                          Color(255, 0, 150, 210), Color(255, 60, 90, 230),
                                          Color(255, 150, 70, 220), Color(255, 120, 120, 120),
                                          Color(255, 200, 80, 150), Color(255, 0, 160, 160)};
            // For this art the glyph attribute is a number, and its last digit selects the colour
            // and is also the digit drawn: "12" gives 2. Text that does not start with a number
            // gives 0. The number must not be negative, as k is used as an index.
            int k = std::atoi(glyph.c_str()) % 10;
            SolidBrush b(marks[k]);
            g.FillEllipse(&b, 1, 1, w - 2, h - 2);
            FontFamily fam(L"DejaVu Sans");
            Font font(&fam, REAL(h) * .62f, FontStyleBold, UnitPixel);
            SolidBrush tb(Color(255, 255, 255, 255));
            StringFormat fmt;
            fmt.SetAlignment(StringAlignmentCenter);
            fmt.SetLineAlignment(StringAlignmentCenter);
            std::wstring digit(1, wchar_t(L'0' + k));
            g.DrawString(digit.c_str(), 1, &font, RectF(0, 0, REAL(w), REAL(h)), &fmt, &tb);
        }
    }
    // This art stands outside the loop over the states because it has a layout of its own, with
    // the buttons side by side. The two rows are fixed here, so the entry needs states="2" for the
    // bitmap to hold both.
    if (art == "winbuttons") {
        // Four columns (minimise, maximise, restore, close) by two rows (normal, hot).
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 4; ++col) {
                REAL x = REAL(col * w), y = REAL(row * h);
                if (row == 1) {
                    SolidBrush hb(col == 3 ? Color(255, 220, 50, 50) : pal.faceHot);
                    g.FillRectangle(&hb, x, y, REAL(w), REAL(h));
                }
                // The hot close button has a red face, so its cross turns white. The other buttons
                // keep the normal glyph colour on the hot face.
                Pen p(row == 1 && col == 3 ? Color(255, 255, 255, 255) : pal.glyph, 1.3f);
                REAL cx = x + w / 2.0f, cy = y + h / 2.0f;
                if (col == 0)
                    g.DrawLine(&p, cx - 5, cy + 3, cx + 5, cy + 3);
                else if (col == 1)
                    g.DrawRectangle(&p, cx - 5, cy - 5, 10.0f, 10.0f);
                else if (col == 2) {
                    // The front window is a full square. The one behind it shows only its top and
                    // right edges, drawn as two lines, so that nothing crosses the front one.
                    g.DrawRectangle(&p, cx - 5, cy - 2, 8.0f, 8.0f);
                    g.DrawLine(&p, cx - 2, cy - 5, cx + 5, cy - 5);
                    g.DrawLine(&p, cx + 5, cy - 5, cx + 5, cy + 2);
                } else {
                    g.DrawLine(&p, cx - 5, cy - 5, cx + 5, cy + 5);
                    g.DrawLine(&p, cx + 5, cy - 5, cx - 5, cy + 5);
                }
            }
    }
}

} // namespace

// Reads skin.xml and writes a PNG for every entry that names both an art and a file, once per
// skin. Existing pictures of the same name are replaced. Without the variable the test is skipped
// and touches no file.
TEST(SkinImageGen, WritesImagesWhenAsked)
{
    const char* out = std::getenv("VEXA_SKIN_IMAGE_OUT");
    if (!out || !*out)
        GTEST_SKIP() << "set VEXA_SKIN_IMAGE_OUT to the skin folder to draw the images";
    std::string dir = out;
    TiXmlDocument doc;
    ASSERT_TRUE(LoadTiXmlDoc(doc, (dir + "/skin.xml").c_str()));
    CLSID png = PngEncoder();
    int written = 0;
    // Handles one section of skin.xml; a section that is absent gives a null sec and is passed
    // over. Entries under "Images" use the same file name in both skin folders, those under
    // "ImageIDs" have one attribute per skin.
    auto drawAll = [&](const TiXmlElement* sec, const char* tag, bool imageIds) {
        for (const TiXmlElement* e = sec ? sec->FirstChildElement(tag) : nullptr; e; e = e->NextSiblingElement(tag)) {
            std::string art = e->Attribute("art") ? e->Attribute("art") : "";
            std::string glyph = e->Attribute("glyph") ? e->Attribute("glyph") : "";
            int w = GetXmlAttrInt(e, "w", 16), h = GetXmlAttrInt(e, "h", 16), states = GetXmlAttrInt(e, "states", 1);
            for (int skin = 0; skin < 2; ++skin) {
                const char* fileAttr = imageIds ? (skin ? "file_White" : "file_Black") : "file";
                std::string file = e->Attribute(fileAttr) ? e->Attribute(fileAttr) : "";
                // An entry without art is not drawn, so the picture it names stays as it is on
                // disk. A missing file name leaves out that skin only.
                if (file.empty() || art.empty())
                    continue;
                // The bitmap has to match the layout in DrawImage: 45 by 30 with two states gives
                // 180 by 60 for "winbuttons" and 45 by 60 for other arts.
                int bw = art == "winbuttons" ? w * 4 : w, bh = h * states;
                Bitmap bmp(bw, bh, PixelFormat32bppARGB);
                {
                    // The inner block ends the life of the Graphics before Save, so all drawing
                    // has reached the bitmap by the time it is encoded.
                    Graphics g(&bmp);
                    g.Clear(Color(0, 0, 0, 0));
                    DrawImage(g, art, w, h, states, glyph, skin == 1);
                }
                std::wstring path = Utf8ToUnicode(dir + (skin ? "/white/" : "/black/") + file);
                // A failed assertion returns from this lambda only: the rest of the section is
                // dropped, but the test goes on with the next call of drawAll.
                ASSERT_EQ(Ok, bmp.Save(path.c_str(), &png)) << file;
                ++written;
            }
        }
    };
    drawAll(doc.RootElement()->FirstChildElement("Images"), "Image", false);
    drawAll(doc.RootElement()->FirstChildElement("ImageIDs"), "ImageID", true);
    // Catches a skin.xml that loads but holds no entry to draw, which would otherwise pass without
    // writing anything.
    EXPECT_GT(written, 0);
}
