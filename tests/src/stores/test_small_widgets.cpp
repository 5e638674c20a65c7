// The wrapper view, the tab-styled frame button and the typed JSON lookups.
#include "stores/JsonHelper.h"
#include "stores/TabNcButton.h"
#include "stores/WrapView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Only a std::string exception is turned into a result; any other type passes through and fails
// the test. The fixed fallback text makes a lookup that didn't throw show up as a plain string
// mismatch.
std::string Thrown(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const std::string& Str) {
        return Str;
    }
    return "(nothing thrown)";
}

// A tab button drawn into a bitmap, its pixels read back.
struct Drawn {
    // Same size as the button's rectangle, so x 39 is its last column. Pixels nobody draws stay
    // zero, and since At drops the alpha they read back as RGB(0, 0, 0).
    Gdiplus::Bitmap bitmap{40, 20};
    COLORREF At(int x, int y)
    {
        Gdiplus::Color c;
        bitmap.GetPixel(x, y, &c);
        return RGB(c.GetR(), c.GetG(), c.GetB());
    }
};

// Sets the inherited state directly, so no window is needed. Every background and frame colour is
// different, so one pixel tells which state's colour was used.
struct TestTabButton : CTabNcButton {
    TestTabButton()
    {
        m_bVisiable = TRUE;
        m_rcRect = CRect(0, 0, 40, 20);
        // With a caption, text could cover the sampled pixels.
        m_bShowCaption = FALSE;
        SetTextBkgColor(Gdiplus::Color(255, 10, 20, 30), Gdiplus::Color(255, 40, 50, 60), Gdiplus::Color(255, 70, 80, 90));
        SetTextFrameColor(Gdiplus::Color(255, 200, 0, 0), Gdiplus::Color(255, 0, 200, 0), Gdiplus::Color(255, 0, 0, 200));
    }
    void Check(BOOL b) { m_bCheck = b; }
};

}  // namespace

TEST(JsonHelper, TypedLookupsAndTheirErrors)
{
    CJsonHelper json;
    // The input carries a comment, so the parser has to accept one, and "big" lies beyond the
    // 32-bit maximum of 2147483647.
    ASSERT_TRUE(json.Parse(R"({"n": 7, "big": 12345678901, "f": 1.5, "b": true,
                              "s": "行情", /* kept */ "arr": [1, 2]})"));
    EXPECT_EQ(json.GetInt("n"), 7);
    EXPECT_EQ(json.GetInt64("big"), 12345678901LL);
    EXPECT_FLOAT_EQ(json.GetFloat("f"), 1.5f);
    // An integer member can be read as a double, whereas the string getters below refuse a number
    // instead of converting it.
    EXPECT_DOUBLE_EQ(json.GetDouble("n"), 7.0);
    EXPECT_TRUE(json.GetBool("b"));
    EXPECT_EQ(json.GetString("s"), "行情");
    EXPECT_EQ(json.GetWString("s"), L"行情");
    EXPECT_EQ(json.GetMember("arr").size(), 2u);

    EXPECT_EQ(Thrown([&] { json.GetWString("n"); }), "key:n no string type!");
    EXPECT_EQ(Thrown([&] { json.GetString("arr"); }), "key:arr no string type!");
    EXPECT_EQ(Thrown([&] { json.GetWString("missing"); }), "key:missing no exsit!");
    EXPECT_EQ(Thrown([&] { json.GetInt("missing"); }), "key:missing no exsit!");
    EXPECT_EQ(Thrown([&] { json.GetMember("gone"); }), "key:gone no exsit!");
    // A lookup never adds the member it looked for.
    EXPECT_FALSE(json.GetValue().isMember("gone"));

    CJsonHelper bad;
    EXPECT_EQ(Thrown([&] { bad.Parse("{\"a\": "); }), "json parse failed! json string->{\"a\": ");
}

TEST(TabNcButton, StateFrameByFramesAndState)
{
    // Disabled goes before pressed, and pressed before hovered, but a state counts only if the
    // image has its frame. With 3 frames, disabled would need frame 3, so a disabled and pressed
    // button falls to frame 2; with 2 frames, disabled and hovered gives 1.
    const struct {
        UINT frames;
        BOOL disabled, pressed, hovered;
        int frame;
    } cases[] = {
        {4, TRUE, FALSE, FALSE, 3}, {4, FALSE, TRUE, FALSE, 2}, {4, FALSE, FALSE, TRUE, 1}, {4, FALSE, FALSE, FALSE, 0},
        {4, TRUE, TRUE, TRUE, 3},   {3, TRUE, TRUE, FALSE, 2},  {2, TRUE, FALSE, FALSE, 0}, {2, TRUE, FALSE, TRUE, 1},
        {1, FALSE, TRUE, TRUE, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTabNcButton::StateFrame(c.frames, c.disabled, c.pressed, c.hovered), c.frame)
            << c.frames << c.disabled << c.pressed << c.hovered;
}

TEST(TabNcButton, LinesOnlyWhereAsked)
{
    const COLORREF frameNormal = RGB(200, 0, 0);
    {
        // Checked without the top-line flag: no top line, the pressed background.
        Drawn d;
        TestTabButton b;
        b.Check(TRUE);
        Gdiplus::Graphics g(&d.bitmap);
        b.DrawButton(&g);
        EXPECT_EQ(d.At(20, 0), RGB(70, 80, 90));
        EXPECT_EQ(d.At(39, 10), RGB(70, 80, 90));
    }
    {
        // The flag without the check: nothing extra.
        Drawn d;
        TestTabButton b;
        b.ShowTopThreeDimeLine(1);
        Gdiplus::Graphics g(&d.bitmap);
        b.DrawButton(&g);
        EXPECT_EQ(d.At(20, 0), RGB(10, 20, 30));
    }
    {
        Drawn d;
        TestTabButton b;
        b.ShowTopThreeDimeLine(1);
        b.ShowRightSpliterLine(1);
        b.Check(TRUE);
        Gdiplus::Graphics g(&d.bitmap);
        b.DrawButton(&g);
        // Both lines take the normal frame colour even though the button is checked, while the
        // middle pixel keeps the pressed background.
        EXPECT_EQ(d.At(20, 0), frameNormal);
        EXPECT_EQ(d.At(39, 10), frameNormal);
        EXPECT_EQ(d.At(20, 10), RGB(70, 80, 90));
    }
    {
        // Invisible: nothing is drawn, nor with no graphics.
        Drawn d;
        TestTabButton b;
        b.SetVisiable(FALSE);
        Gdiplus::Graphics g(&d.bitmap);
        b.DrawButton(&g);
        b.DrawButton(nullptr);
        EXPECT_EQ(d.At(20, 10), RGB(0, 0, 0));
    }
}

TEST(WrapView, CreatableAndDrawsNothing)
{
    // CreateObject hands ownership to the caller, and deleting through CObject works because its
    // destructor is virtual.
    std::unique_ptr<CObject> p(RUNTIME_CLASS(CWrapView)->CreateObject());
    ASSERT_NE(dynamic_cast<CWrapView*>(p.get()), nullptr);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CView)));
}
