// AddFontResource/RemoveFontResource: a font file's family becomes a face
// name CreateFont draws with, for as long as the file stays added (counted),
// and the calls that add or remove nothing.
#include "afx.h"
#include "wincodepage.h"
#include "gdi/gdi_internal.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char* const kSystemFile = "/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf";
const QString kFamily = QStringLiteral("DejaVu Math TeX Gyre");

// A temporary folder that lives as long as the object and is removed with everything in it, also
// when a test returns early.
struct Folder {
    std::string path;
    Folder()
    {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char tmpl[] = "/tmp/vexa-fontres-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::wstring W(const std::string& rel) const
    {
        return platform::text::Utf8ToWide(path + "/" + rel);
    }
};

// The text drawn with the face into a small image.
QImage Drawn(const wchar_t* face)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 160, 40);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    RECT rc{0, 0, 160, 40};
    FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // A negative height asks for a character height of 24 pixels rather than a cell height.
    HFONT font = CreateFontW(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
    HGDIOBJ oldFont = SelectObject(dc, font);
    // The count is in characters: the sum sign is one wchar_t, which makes eight.
    TextOutW(dc, 2, 4, L"fg(x)=∑a", 8);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBmp);
    DeleteDC(dc);
    // Read once the bitmap is out of the DC and before it is deleted.
    QImage img = platform::gdi::ImageFromBitmap(bmp);
    DeleteObject(bmp);
    return img;
}

} // namespace

TEST(FontResources, AnAddedFamilyIsUsableByNameUntilRemoved)
{
    if (!std::filesystem::exists(kSystemFile))
        GTEST_SKIP() << "the DejaVu fonts are not installed";
    Folder dir;
    // The copy gets a name outside ASCII, so the path must survive the conversion from wide
    // characters to the file system's UTF-8.
    std::filesystem::copy_file(kSystemFile, dir.path + "/公式字体.ttf");
    const std::wstring file = dir.W("公式字体.ttf");
    std::wstring backslashed = file;
    for (wchar_t& c : backslashed)
        if (c == L'/')
            c = L'\\';

    // How the text looks while the name still falls back to another face; compared again once the
    // font is removed.
    const QImage before = Drawn(L"DejaVu Math TeX Gyre");
    EXPECT_NE(platform::gdi::MapFaceName(kFamily), kFamily);
    EXPECT_EQ(AddFontResourceW(backslashed.c_str()), 1);
    EXPECT_EQ(platform::gdi::MapFaceName(kFamily), kFamily);
    EXPECT_EQ(platform::gdi::MapFaceName(QStringLiteral("dejavu math tex gyre")), kFamily) << "any case";
    const QImage with = Drawn(L"DejaVu Math TeX Gyre");
    EXPECT_NE(with, before) << "the text is drawn in the added font";
    // Drawing twice gives equal images, so the difference found above comes from the font and not
    // from chance.
    EXPECT_EQ(Drawn(L"DejaVu Math TeX Gyre"), with);

    // Counted: added twice, it stays after one removal.
    EXPECT_EQ(AddFontResourceW(file.c_str()), 1);
    EXPECT_TRUE(RemoveFontResourceW(file.c_str()));
    EXPECT_EQ(platform::gdi::MapFaceName(kFamily), kFamily);
    EXPECT_TRUE(RemoveFontResourceW(backslashed.c_str()));
    EXPECT_NE(platform::gdi::MapFaceName(kFamily), kFamily);
    EXPECT_EQ(Drawn(L"DejaVu Math TeX Gyre"), before);
    // The count is back at zero, so a further removal has nothing to take.
    EXPECT_FALSE(RemoveFontResourceW(file.c_str()));

    // Private fonts: removed with the flags they were added with.
    EXPECT_EQ(AddFontResourceExW(file.c_str(), FR_PRIVATE, nullptr), 1);
    EXPECT_FALSE(RemoveFontResourceW(file.c_str()));
    EXPECT_TRUE(RemoveFontResourceExW(file.c_str(), FR_PRIVATE, nullptr));
    EXPECT_NE(platform::gdi::MapFaceName(kFamily), kFamily);
}

TEST(FontResources, FilesThatAddNothing)
{
    Folder dir;
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before anyone opens it.
    std::ofstream(dir.path + "/notes.ttf") << "not a font at all";
    int reserved = 0;
    struct Case {
        const char* what;
        std::wstring file;
        DWORD flags;
        PVOID res;
    } cases[] = {
        {"a missing file", dir.W("missing.ttf"), 0, nullptr},
        {"a file that is no font", dir.W("notes.ttf"), 0, nullptr},
        {"an empty name", L"", 0, nullptr},
        {"the reserved value set", std::wstring(kSystemFile, kSystemFile + std::strlen(kSystemFile)), FR_PRIVATE,
         &reserved},
        {"unknown flags", std::wstring(kSystemFile, kSystemFile + std::strlen(kSystemFile)), 0x4, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddFontResourceExW(c.file.c_str(), c.flags, c.res), 0) << c.what;
        // A refused add must leave no count behind, so removing with the same arguments fails too.
        EXPECT_FALSE(RemoveFontResourceExW(c.file.c_str(), c.flags, c.res)) << c.what;
    }
    EXPECT_EQ(AddFontResourceW(nullptr), 0);
}
