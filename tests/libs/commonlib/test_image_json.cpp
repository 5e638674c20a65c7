// Images drawn by frame, decoded from bytes; JSON through commonlib's header.
#include "commonlib/ImageUtil.h"
#include "commonlib/Json.h"
#include "commonlib/CodeConvert.h"
#include "commonlib_test_support.h"

using namespace cltest;

namespace {

// A 24-bit BMP of `w` x `h` whose left half is red and right half blue.
std::string TwoColourBmp(int w, int h)
{
    int row = (w * 3 + 3) & ~3;
    int size = 54 + row * h;
    std::string b(size_t(size), '\0');
    auto put32 = [&](int at, int v) {
        for (int i = 0; i < 4; ++i)
            b[size_t(at + i)] = char((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t at = size_t(54 + y * row + x * 3);
            bool left = x < w / 2;
            b[at] = char(left ? 0 : 255);      // blue
            b[at + 2] = char(left ? 255 : 0);  // red
        }
    return b;
}

COLORREF PixelAt(Gdiplus::Bitmap& bmp, int x, int y)
{
    Gdiplus::Color c;
    bmp.GetPixel(x, y, &c);
    return RGB(c.GetR(), c.GetG(), c.GetB());
}

}  // namespace

TEST(CommonlibImage, DrawsOneFrameOfAStripStretchedOrCentred)
{
    std::string bmp = TwoColourBmp(8, 4);
    Gdiplus::Image* strip = ImageFromBytes(bmp.data(), bmp.size());
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetWidth(), 8u);
    EXPECT_EQ(ImageFromBytes("nope", 4), nullptr);

    Gdiplus::Bitmap target(40, 20, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics g(&target);
        g.Clear(Gdiplus::Color(255, 0, 255, 0));
        // Frame 1 of 2 (the blue half) stretched over the left 20x20.
        DrawImage(g, strip, CRect(0, 0, 20, 20), 2, 1, TRUE);
        // Frame 0 (red, 4x4) at its own size, centred in the right 20x20.
        DrawImage(g, strip, CRect(20, 0, 40, 20), 2, 0, FALSE);
    }
    EXPECT_EQ(PixelAt(target, 1, 1), RGB(0, 0, 255));
    EXPECT_EQ(PixelAt(target, 18, 18), RGB(0, 0, 255));
    EXPECT_EQ(PixelAt(target, 30, 10), RGB(255, 0, 0));  // the centre
    EXPECT_EQ(PixelAt(target, 21, 1), RGB(0, 255, 0));   // outside the small image
    delete strip;
    EXPECT_EQ(ImageFromIDResource(999999), nullptr);
}

TEST(CommonlibJson, ReaderAndWritersThroughCommonlib)
{
    Json::Value root;
    Json::Reader reader;
    std::string text = UnicodeToUtf8(L"{\"code\":0,\"message\":\"成功\",\"result\":[{\"typeId\":3,\"typeName\":\"价值\"}]}");
    ASSERT_TRUE(reader.parse(text, root, false));
    EXPECT_EQ(root["code"].asInt(), 0);
    EXPECT_EQ(Utf8ToUnicode(root["result"][0]["typeName"].asString()), L"价值");
    Json::FastWriter fast;
    Json::Value back;
    ASSERT_TRUE(reader.parse(fast.write(root), back));
    EXPECT_EQ(back, root);
    Json::StyledWriter styled;
    EXPECT_NE(styled.write(root).find('\n'), std::string::npos);
}

class ImageFileTest : public HomeFixture {};

// A caller keeps only pictures that loaded: every failure is null, never a broken image.
TEST_F(ImageFileTest, ReadsAPictureFileAndGivesNullForEveryFailure)
{
    WriteAll(home + "/two.bmp", TwoColourBmp(8, 4));
    WriteAll(home + "/text.png", "not a picture");
    WriteAll(home + "/empty.png", "");
    std::unique_ptr<Gdiplus::Image> image(ImageFromFile(W(home + "/two.bmp").c_str()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 8u);
    EXPECT_EQ(image->GetHeight(), 4u);
    for (const std::string& bad : {home + "/missing.png", home + "/text.png", home + "/empty.png", home})
        EXPECT_EQ(ImageFromFile(W(bad).c_str()), nullptr) << bad;
    EXPECT_EQ(ImageFromFile(L""), nullptr);
    EXPECT_EQ(ImageFromFile(nullptr), nullptr);
}
