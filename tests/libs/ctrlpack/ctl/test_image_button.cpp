// CImageButton draws its state's frame of its picture (normal, under the mouse, pressed) and
// clicks like any button; CCustomComboBox keeps one item height and paints its field in its
// own colours.
#include "ctl_test_support.h"

#include "ctrlpack/CustomComboBox.h"
#include "ctrlpack/ImageButton.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

using namespace ctltest;

namespace {

// A 24-bit bitmap file of three stacked 4 x 2 frames: red, green, blue from the top.
std::wstring WriteStateStrip()
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "vexa_image_button_states.bmp";
    const int w = 4, h = 6, row = 12;  // 4 pixels x 3 bytes, already a multiple of 4
    unsigned char file[54 + row * h] = {};
    auto put32 = [&](int at, unsigned v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = (unsigned char)(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, sizeof file);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    file[26] = 1;
    file[28] = 24;
    put32(34, row * h);
    // Rows are stored bottom-up: the bottom frame (blue) first.
    const unsigned char bgr[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};  // blue, green, red
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                file[54 + y * row + x * 3 + c] = bgr[y / 2][c];
    FILE* f = std::fopen(path.string().c_str(), "wb");
    if (f) {
        std::fwrite(file, 1, sizeof file, f);
        std::fclose(f);
    }
    return path.wstring();
}

class ImageButtonTest : public SkinTest {
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        host = std::make_unique<CHost>(320, 120, RGB(255, 255, 255));
    }
    void TearDown() override
    {
        host.reset();
        SkinTest::TearDown();
    }
    COLORREF At(int x, int y)
    {
        pt::Pump();
        return pt::CaptureWindow(host->m_hWnd).at(x, y);
    }
    std::unique_ptr<CHost> host;
};

} // namespace

// The frame drawn for a state, into a memory picture of the button's size.
COLORREF DrawnMiddle(CImageButton& btn, UINT itemState)
{
    CClientDC screen(&btn);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, 60, 24);
    CBitmap* pOld = dc.SelectObject(&bmp);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.hwndItem = btn.GetSafeHwnd();
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = RECT{0, 0, 60, 24};
    dis.itemState = itemState;
    btn.DrawItem(&dis);
    const COLORREF clr = dc.GetPixel(30, 12);
    dc.SelectObject(pOld);
    return clr;
}

TEST_F(ImageButtonTest, EachStateDrawsItsFrame)
{
    const std::wstring strip = WriteStateStrip();
    CImageButton btn;
    ASSERT_TRUE(btn.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 70, 34), host.get(), 1001));
    btn.SetImages(strip.c_str(), strip.c_str(), strip.c_str(), 3);
    ASSERT_TRUE(btn.HasImage(CImageButton::kNormal));
    // On the screen: the normal frame.
    EXPECT_TRUE(Near(At(40, 22), RGB(255, 0, 0), 40)) << std::hex << At(40, 22);
    struct Step {
        UINT message;
        UINT itemState;
        int state;
        COLORREF colour;
    } steps[] = {
        {0, 0, CImageButton::kNormal, RGB(255, 0, 0)},
        {WM_MOUSEMOVE, 0, CImageButton::kHot, RGB(0, 255, 0)},
        {0, ODS_SELECTED, CImageButton::kHot, RGB(0, 0, 255)},  // held down: pressed
        {WM_MOUSELEAVE, 0, CImageButton::kNormal, RGB(255, 0, 0)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.message);
        if (s.message)
            btn.SendMessage(s.message, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(btn.GetDrawState(), s.state);
        const COLORREF drawn = DrawnMiddle(btn, s.itemState);
        EXPECT_TRUE(Near(drawn, s.colour, 40)) << std::hex << drawn;
    }
    btn.SetTextColors(RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
    EXPECT_EQ(btn.GetTextColor(CImageButton::kHot), RGB(4, 5, 6));
    // Without a picture the button still draws a face of its own.
    btn.SetImages(L"", L"", L"", 3);
    EXPECT_FALSE(btn.HasImage(CImageButton::kNormal));
    EXPECT_FALSE(Near(DrawnMiddle(btn, 0), RGB(255, 0, 0), 40));
}

TEST_F(ImageButtonTest, TheComboKeepsItsItemHeightAndColours)
{
    CCustomComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             CRect(10, 50, 110, 200), host.get(), 1002));
    for (const wchar_t* s : {L"15", L"30", L"60"})
        combo.AddString(s);
    combo.SetCurSel(0);
    combo.SetComboItemHeight(15);
    EXPECT_EQ(combo.GetComboItemHeight(), 15);
    EXPECT_EQ(combo.GetItemHeight(0), 15);
    combo.SetBkGroundColor(RGB(14, 14, 18));
    combo.SetTextColor(RGB(220, 220, 220));
    combo.Invalidate();
    CRect rc;
    combo.GetWindowRect(&rc);
    host->ScreenToClient(&rc);
    // The field's left part, left of its text, in the field colour.
    EXPECT_TRUE(Near(At(rc.left + 4, rc.CenterPoint().y), RGB(14, 14, 18), 20));
}
