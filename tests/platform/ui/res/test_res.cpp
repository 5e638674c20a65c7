// Resources by number: templates parsed from the resource files, string tables,
// images, accelerators, raw resources and the override folder.
#include "afx.h"
#include "afxres.h"
#include "platform_test.h"
#include "res_test_support.h"
#include "gdi/gdi_internal.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>

namespace pt = platform::test;
namespace res = platform::res;

namespace {

// The resource store is process-wide state, so the fixture sets it up once for the suite instead
// of once per test. Tests here may read the samples freely, but one that switches folders has to
// switch back, as ResOverride does.
class Res : public ::testing::Test {
protected:
    // Static, so gtest runs it once before the first test of the suite. ResOverride inherits both
    // suite functions and therefore starts from the samples as well.
    static void SetUpTestSuite() { pt::UseSampleResources(); }
    // An empty name unsets the variable and parses again, which leaves later suites in the same
    // process without the samples.
    static void TearDownTestSuite() { pt::UseResourceDir(std::string()); }
    // Runs after each test, so that messages one test leaves behind are not met by the next one.
    void TearDown() override { pt::Pump(); }

    // Reads a sample file whole; rel is relative to the sample folder. A file that can't be opened
    // gives an empty vector and no error, so a caller that depends on the content should check for
    // that first.
    static std::vector<unsigned char> FileBytes(const std::string& rel)
    {
        std::ifstream in(pt::SampleResourceDir() + "/" + rel, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }
};

// ---- dialog templates ------------------------------------------------------------------------

TEST_F(Res, DialogTemplateHasCaptionFontStyleAndControls)
{
    const res::DialogTemplate* d = res::FindDialog(804);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->id, 804u);
    EXPECT_EQ(d->caption, L"自选详情");
    EXPECT_EQ(d->fontFace, L"宋体");
    EXPECT_EQ(d->fontPointSize, 10);
    EXPECT_EQ(d->style, DWORD(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU));
    // Comparing vectors checks the four numbers at once and prints them all on failure.
    EXPECT_EQ((std::vector<int>{d->x, d->y, d->cx, d->cy}), (std::vector<int>{0, 0, 300, 214}));

    const DWORD child = WS_CHILD | WS_VISIBLE;
    struct Want {
        int id;
        const wchar_t* cls;
        DWORD style;
        const wchar_t* text;
        int x, y, cx, cy;
    };
    // The rows stand in template order, because the loop compares by index. WS_GROUP on 1004 and
    // its absence on 1005 put the two radio buttons into one group. Styles are compared whole, so
    // a default bit too many fails just like a missing one.
    const Want want[] = {
        {1322, L"Static", child | SS_LEFT | WS_GROUP, L"金融终端", 7, 7, 160, 10},
        {1048, L"SysListView32", child | 0x0001 /*LVS_REPORT*/ | 0x0008 /*LVS_SHOWSELALWAYS*/ | WS_BORDER | WS_TABSTOP,
         L"", 7, 20, 286, 120},
        {1379, L"Static", child | SS_LEFT | WS_GROUP, L"个股数：", 7, 148, 36, 10},
        {1001, L"Edit", child | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, L"", 45, 146, 80, 14},
        {1002, L"ComboBox", child | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, L"", 132, 146, 80, 80},
        {1003, L"Button", child | BS_AUTOCHECKBOX | WS_TABSTOP, L"显示名称", 222, 148, 71, 10},
        {IDC_STATIC, L"Button", child | BS_GROUPBOX, L"选项", 7, 164, 286, 26},
        {1004, L"Button", child | BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, L"按代码", 15, 175, 60, 10},
        {1005, L"Button", child | BS_AUTORADIOBUTTON | WS_TABSTOP, L"按名称", 85, 175, 60, 10},
        {IDOK, L"Button", child | BS_DEFPUSHBUTTON | WS_TABSTOP, L"确定", 186, 194, 50, 14},
        {IDCANCEL, L"Button", child | BS_PUSHBUTTON | WS_TABSTOP, L"取消", 243, 194, 50, 14},
    };
    // Fatal on purpose: the loop indexes d->controls by the length of want, and a shorter list
    // would be read past its end.
    ASSERT_EQ(d->controls.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const res::DialogControl& c = d->controls[i];
        SCOPED_TRACE(testing::Message() << "control " << i << " id " << want[i].id);
        EXPECT_EQ(c.id, want[i].id);
        EXPECT_EQ(c.className, want[i].cls);
        EXPECT_EQ(c.style, want[i].style) << std::hex << c.style << " vs " << want[i].style;
        EXPECT_EQ(c.text, want[i].text);
        EXPECT_EQ((std::vector<int>{c.x, c.y, c.cx, c.cy}),
                  (std::vector<int>{want[i].x, want[i].y, want[i].cx, want[i].cy}));
    }
}

// The checks are relations between rectangles, not fixed coordinates, so the spacing of the
// automatic layout may change without breaking the test.
TEST_F(Res, ControlsWithoutPositionsAreStacked)
{
    const res::DialogTemplate* d = res::FindDialog(805);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->controls.size(), 4u);
    // rc's default style for a dialog, plus caption and font.
    EXPECT_EQ(d->style, DWORD(WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION | DS_SETFONT));
    const auto& c = d->controls;
    for (size_t i = 0; i < c.size(); ++i) {
        EXPECT_GT(c[i].cx, 0);
        EXPECT_GT(c[i].cy, 0);
        EXPECT_GE(c[i].x, 0);
        EXPECT_LE(c[i].x + c[i].cx, d->cx);
        if (i > 0) {   // below the previous one (a combo's rectangle includes its list)
            // With a previous control at y 7 and cy 10 the next must lie above 7 + 9 = 16 in
            // value, so 17 (touching) passes and an overlap fails. A combo box counts as 12 high,
            // since its cy covers the dropped list too.
            EXPECT_GT(c[i].y, c[i - 1].y + (c[i - 1].className == L"ComboBox" ? 12 : c[i - 1].cy - 1));
        }
    }
    EXPECT_LE(c.back().y + c.back().cy, d->cy);
    // "NOT WS_BORDER" clears a default; a given combo type replaces CBS_SIMPLE.
    EXPECT_EQ(c[1].style & WS_BORDER, 0u);
    // Clearing one default bit must leave the other defaults in place.
    EXPECT_EQ(c[1].style & WS_TABSTOP, DWORD(WS_TABSTOP));
    // The low two bits hold the combo type as a number: simple 1, drop-down 2, drop-down list 3.
    // If the default 1 were merely combined with 2, the result would be 3, a different type, so
    // the old type has to be removed first.
    EXPECT_EQ(c[2].style & 3u, DWORD(CBS_DROPDOWN));
}

TEST_F(Res, DialogAndMenuResourcesAreFoundByType)
{
    HRSRC dlg = FindResourceW(nullptr, MAKEINTRESOURCEW(804), RT_DIALOG);
    ASSERT_TRUE(dlg);
    // The locked data is expected to be the resource's UTF-8 text, in which the caption can be
    // searched, and not a binary dialog template.
    const char* text = static_cast<const char*>(LockResource(LoadResource(nullptr, dlg)));
    ASSERT_TRUE(text);
    EXPECT_TRUE(std::strstr(text, "自选详情"));
    EXPECT_TRUE(FindResourceW(nullptr, MAKEINTRESOURCEW(128), RT_MENU));
    // Number 128 exists as a menu, so this shows that a number is looked up within its type only.
    EXPECT_FALSE(FindResourceW(nullptr, MAKEINTRESOURCEW(128), RT_DIALOG));
    EXPECT_FALSE(res::FindDialog(9999));
}

// ---- menus ---------------------------------------------------------------------------------------

TEST_F(Res, MenuHasPopupsSeparatorsStatesAndAcceleratorTexts)
{
    const res::MenuTemplate* m = res::FindMenu(128);
    ASSERT_TRUE(m);
    // The size checks are fatal because the lines after them index the items directly.
    ASSERT_EQ(m->items.size(), 2u);
    const res::MenuItem& file = m->items[0];
    EXPECT_EQ(file.text, L"文件(&F)");
    // Flags are compared for equality, so this also shows that a popup carries no other state.
    EXPECT_EQ(file.flags, UINT(MF_POPUP));
    ASSERT_EQ(file.children.size(), 8u);
    // The text keeps the mnemonic's ampersand, and a tab separates the label from the shortcut, as
    // in Windows menu strings.
    EXPECT_EQ(file.children[0].text, L"新建(&N)\tCtrl+N");
    EXPECT_EQ(file.children[0].id, UINT(ID_FILE_NEW));
    // A plain, enabled, unchecked item has no bits set, since MF_STRING and MF_ENABLED are both 0.
    EXPECT_EQ(file.children[0].flags, 0u);
    EXPECT_EQ(file.children[1].id, UINT(ID_FILE_SAVE));
    EXPECT_EQ(file.children[2].flags, UINT(MF_SEPARATOR));
    EXPECT_TRUE(file.children[2].text.empty());
    EXPECT_EQ(file.children[3].id, 32771u);
    EXPECT_EQ(file.children[3].flags, UINT(MF_CHECKED));
    EXPECT_EQ(file.children[4].flags, UINT(MF_GRAYED));
    const res::MenuItem& recent = file.children[5];
    EXPECT_EQ(recent.flags, UINT(MF_POPUP));
    ASSERT_EQ(recent.children.size(), 1u);
    EXPECT_EQ(recent.children[0].id, UINT(ID_FILE_MRU_FILE1));
    EXPECT_EQ(file.children[7].id, UINT(ID_APP_EXIT));
    EXPECT_EQ(file.children[7].text, L"退出(&X)\tAlt+F4");
    EXPECT_EQ(m->items[1].id, UINT(ID_APP_ABOUT));
    // This item sits directly on the menu bar as a command: it has an id and no MF_POPUP.
    EXPECT_EQ(m->items[1].flags, UINT(MF_HELP));
}

// ---- strings ---------------------------------------------------------------------------------------

TEST_F(Res, LoadStringCopiesTruncatesAndGivesPointers)
{
    wchar_t buf[64];
    // The result counts characters without the terminator.
    EXPECT_EQ(LoadStringW(nullptr, 100, buf, 64), 4);
    EXPECT_STREQ(buf, L"上证指数");
    // Escapes as in resource scripts.
    EXPECT_EQ(LoadStringW(nullptr, 101, buf, 64), 8);
    // Four characters, a tab and three characters make the 8 above; an escape left undecoded would
    // give a larger count.
    EXPECT_STREQ(buf, L"深证成指\t涨跌幅");
    EXPECT_EQ(LoadStringW(nullptr, 102, buf, 64), 7);
    EXPECT_STREQ(buf, L"第一行\n第二行");
    // Truncation leaves room for the terminator.
    EXPECT_EQ(LoadStringW(nullptr, 100, buf, 3), 2);
    EXPECT_STREQ(buf, L"上证");
    // cchBufferMax 0: a read-only pointer to the string, and its length.
    LPCWSTR p = nullptr;
    // With size 0 the buffer argument is really the address of a pointer that receives the result,
    // hence the cast.
    EXPECT_EQ(LoadStringW(nullptr, 100, reinterpret_cast<LPWSTR>(&p), 0), 4);
    ASSERT_TRUE(p);
    // Built with an explicit length, because Windows does not terminate strings reached this way.
    EXPECT_EQ(std::wstring(p, 4), L"上证指数");
    // Missing strings.
    buf[0] = L'x';
    // The x put in beforehand makes the next check meaningful: the failed call has to write an
    // empty string itself.
    EXPECT_EQ(LoadStringW(nullptr, 4321, buf, 64), 0);
    EXPECT_EQ(buf[0], 0);
    // The narrow form is UTF-8 and never cuts a character in two.
    char nb[8];
    // Each of these characters takes 3 bytes in UTF-8. Of 8 bytes one is for the terminator, so
    // two characters (6 bytes) fit in the remaining 7, and the spare byte stays unused.
    EXPECT_EQ(LoadStringA(nullptr, 100, nb, 8), 6);
    EXPECT_STREQ(nb, "上证");
}

TEST_F(Res, CStringLoadStringUsesTheStringTable)
{
    CString s;
    EXPECT_TRUE(s.LoadString(100));
    EXPECT_EQ(s, CString(L"上证指数"));
    // The constructor gets a number disguised as a pointer and has to load string 115 rather than
    // read from that address.
    CString t(MAKEINTRESOURCE(115));
    EXPECT_EQ(t, CString(L"块尾"));
    CString u(L"unchanged");
    // A failed load must leave the old text alone, unlike LoadStringW, which empties its buffer.
    EXPECT_FALSE(u.LoadString(4321));
    EXPECT_EQ(u, CString(L"unchanged"));
}

TEST_F(Res, FrameworkStringsAreCompiledIn)
{
    // Found while the sample folder is active, so an override folder adds to the compiled-in
    // resources and does not hide them as a whole.
    const std::wstring* idle = res::FindString(AFX_IDS_IDLEMESSAGE);
    ASSERT_TRUE(idle) << "the compiled-in resources are missing (resources.cmake not included?)";
    EXPECT_EQ(*idle, L"就绪");
    CString msg;
    EXPECT_TRUE(msg.LoadString(AFX_IDP_PARSE_INT_RANGE));
    // The %1 placeholder must come through parsing intact, because the framework puts the range
    // limits in there later.
    EXPECT_NE(msg.Find(L"%1"), -1);
}

TEST_F(Res, StringBlocksHaveWindowsLayout)
{
    // Strings 96..111 make block 7: sixteen counted UTF-16 strings.
    HRSRC h = FindResourceW(nullptr, MAKEINTRESOURCEW(100 / 16 + 1), RT_STRING);
    ASSERT_TRUE(h);
    const auto* b = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, h)));
    DWORD size = SizeofResource(nullptr, h);
    ASSERT_TRUE(b);
    std::vector<std::u16string> block;
    // Each entry is a 16-bit length followed by that many 16-bit units. The loop ends after
    // sixteen entries or when no further length word fits into the resource.
    for (size_t at = 0; at + 2 <= size && block.size() < 16;) {
        // Put together from bytes, low byte first, so the result depends neither on alignment nor
        // on the machine's byte order.
        size_t n = size_t(b[at] | (b[at + 1] << 8));
        at += 2;
        std::u16string s;
        for (size_t i = 0; i < n; ++i, at += 2)
            s += char16_t(b[at] | (b[at + 1] << 8));
        block.push_back(s);
    }
    // Numbers without a string still take an entry of length zero. Without those, the later
    // strings would slide to wrong positions.
    ASSERT_EQ(block.size(), 16u);
    // 100 % 16 is 4, the fifth entry, as the block begins with string 96. Entry 0, checked below,
    // is string 96, which doesn't exist.
    EXPECT_EQ(block[100 % 16], u"上证指数");
    EXPECT_EQ(block[102 % 16], u"第一行\n第二行");
    EXPECT_TRUE(block[0].empty());
}

// ---- images ------------------------------------------------------------------------------------------

TEST_F(Res, BitmapByNumberLoadsWithItsSizeAndPixels)
{
    HBITMAP bmp = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(601));
    ASSERT_TRUE(bmp);
    BITMAP bm{};
    ASSERT_TRUE(GetObjectW(bmp, sizeof(bm), &bm));
    EXPECT_EQ(bm.bmWidth, 100);
    EXPECT_EQ(bm.bmHeight, 16);
    QImage img = platform::gdi::ImageFromBitmap(bmp);
    // The mask drops alpha. A QRgb has red in the high byte and blue in the low one, the reverse
    // of a COLORREF, so 0x0000FF is blue here.
    EXPECT_EQ(img.pixelColor(45, 8).rgb() & 0xFFFFFF, 0x0000FFu);   // third cell is blue
    EXPECT_EQ(img.pixelColor(5, 3).rgb() & 0xFFFFFF, 0xFF0000u);
    // LoadBitmapW gives the caller a bitmap of its own, which has to be deleted; the CBitmap below
    // deletes its own handle.
    DeleteObject(bmp);
    // The MFC wrapper (null instance: the program).
    CBitmap cb;
    EXPECT_TRUE(cb.LoadBitmap(601));
    EXPECT_FALSE(CBitmap().LoadBitmap(602));
    // The raw resource is a packed DIB, as Windows stores bitmaps.
    HRSRC h = FindResourceW(nullptr, MAKEINTRESOURCEW(601), RT_BITMAP);
    ASSERT_TRUE(h);
    const auto* bih = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(nullptr, h)));
    EXPECT_EQ(bih->biSize, 40u);
    EXPECT_EQ(bih->biWidth, 100);
    // A .bmp file starts with a 14-byte file header that the packed form lacks, so the resource is
    // exactly that much shorter.
    EXPECT_EQ(SizeofResource(nullptr, h), DWORD(FileBytes("images/menu_601.bmp").size() - 14));
}

TEST_F(Res, IconsAreSharedAndSized)
{
    HICON a = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128));
    ASSERT_TRUE(a);
    // LoadIconW hands out one shared handle per icon, so a second load gives the same one and the
    // test doesn't destroy it.
    EXPECT_EQ(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128)), a);
    EXPECT_EQ(platform::gdi::IconImage(a).size(), QSize(32, 32));
    // Without LR_SHARED, LoadImageW makes a separate icon in the requested size. It belongs to the
    // caller, hence the DestroyIcon below.
    HICON small = static_cast<HICON>(LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128), IMAGE_ICON, 16, 16, 0));
    ASSERT_TRUE(small);
    EXPECT_NE(small, a);
    EXPECT_EQ(platform::gdi::IconImage(small).size(), QSize(16, 16));
    DestroyIcon(small);
    // System icons for a null instance.
    HICON err = LoadIconW(nullptr, IDI_ERROR);
    ASSERT_TRUE(err);
    EXPECT_EQ(platform::gdi::IconImage(err).size(), QSize(32, 32));
    EXPECT_NE(LoadIconW(nullptr, IDI_WARNING), err);
    EXPECT_FALSE(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(129)));
}

TEST_F(Res, SystemIconsDraw)
{
    // The order matters: icon i is drawn into the 40-pixel cell starting at x = 40 * i, and the
    // pixel checks below rely on error being 1 and warning being 3.
    LPCWSTR ids[] = {IDI_APPLICATION, IDI_ERROR, IDI_QUESTION, IDI_WARNING, IDI_INFORMATION, IDI_SHIELD};
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 40 * int(std::size(ids)), 40);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT all{0, 0, 40 * LONG(std::size(ids)), 40};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    for (size_t i = 0; i < std::size(ids); ++i)
        EXPECT_TRUE(DrawIcon(dc, 4 + 40 * int(i), 4, LoadIconW(nullptr, ids[i])));
    // Cell 1 starts at 40 and the icon is inset by 4, so this reads (50, 20): 6 pixels in from the
    // icon's left edge and halfway down its 32 pixels.
    COLORREF err = GetPixel(dc, 40 + 4 + 6, 4 + 16);   // the error icon's red disc
    // Cell 3 starts at 120, which gives (132, 30), near the lower left corner where the triangle
    // is wide.
    COLORREF warn = GetPixel(dc, 120 + 4 + 8, 4 + 26);  // the warning triangle's yellow
    // The bitmap has to leave the DC before it is saved and deleted, since a bitmap that is still
    // selected can't be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    // The limits are loose so that shading and smoothed edges pass while a wrong colour does not.
    EXPECT_GT(GetRValue(err), 150);
    EXPECT_LT(GetGValue(err), 100);
    EXPECT_GT(GetGValue(warn), 150);
    EXPECT_LT(GetBValue(warn), 100);
    EXPECT_TRUE(platform::gdi::SaveBitmapFile(bmp, QString::fromStdString(pt::OutputPath("res_system_icons.png")).toStdWString().c_str()));
    DeleteObject(bmp);
}

TEST_F(Res, CursorsKeepTheirHotspot)
{
    // Size 0 by 0 together with LR_DEFAULTSIZE asks for the system cursor size.
    HCURSOR c = static_cast<HCURSOR>(
        LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(140), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
    ASSERT_TRUE(c);
    ICONINFO ii{};
    ASSERT_TRUE(GetIconInfo(c, &ii));
    EXPECT_FALSE(ii.fIcon);
    EXPECT_EQ(ii.xHotspot, 5u);
    EXPECT_EQ(ii.yHotspot, 3u);
    // GetIconInfo creates both bitmaps for the caller, who has to delete them.
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    // In contrast to the LoadImageW call above, this gives a shared handle: the same one each
    // time, and not the caller's to destroy.
    HCURSOR shared = res::LoadCursorResource(140);
    ASSERT_TRUE(shared);
    EXPECT_EQ(res::LoadCursorResource(140), shared);
    SetCursor(shared);
    EXPECT_EQ(GetCursor(), shared);
    // System cursors still come from the core.
    EXPECT_EQ(LoadImageW(nullptr, IDC_ARROW, IMAGE_CURSOR, 0, 0, LR_SHARED), LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(Res, ToolbarHasButtonsAndItsBitmap)
{
    const res::ToolbarTemplate* t = res::FindToolbar(128);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 16);
    EXPECT_EQ(t->height, 15);
    EXPECT_EQ(t->buttons, (std::vector<UINT>{ID_FILE_NEW, ID_FILE_OPEN, ID_SEPARATOR, ID_FILE_SAVE}));
    HRSRC h = FindResourceW(nullptr, MAKEINTRESOURCEW(128), RT_TOOLBAR);
    ASSERT_TRUE(h);
    const WORD* w = static_cast<const WORD*>(LockResource(LoadResource(nullptr, h)));
    ASSERT_EQ(SizeofResource(nullptr, h), 16u);
    // The layout is version 1, image width, image height and item count, then one word per item
    // with 0 for a separator. Four header words and four items are 8 words, the 16 bytes checked
    // above.
    EXPECT_EQ((std::vector<WORD>(w, w + 8)), (std::vector<WORD>{1, 16, 15, 4, ID_FILE_NEW, ID_FILE_OPEN, 0, ID_FILE_SAVE}));
    HBITMAP bmp = LoadBitmapW(nullptr, MAKEINTRESOURCEW(128));
    ASSERT_TRUE(bmp);
    BITMAP bm{};
    GetObjectW(bmp, sizeof(bm), &bm);
    // Three images of 16 pixels: the separator has an item in the list but no picture in the
    // strip.
    EXPECT_EQ(bm.bmWidth, 48);
    DeleteObject(bmp);
}

// ---- raw resources ---------------------------------------------------------------------------------------

TEST_F(Res, CustomTypeResourceGivesTheFileBytes)
{
    const auto want = FileBytes("data/skin_sample.zip");
    ASSERT_FALSE(want.empty());
    // Type names must match without regard to case, so both spellings go through the same checks.
    for (LPCWSTR type : {L"ZIPRES", L"zipres"}) {
        HRSRC h = FindResourceW(AfxGetResourceHandle(), MAKEINTRESOURCEW(2601), type);
        ASSERT_TRUE(h);
        HGLOBAL g = LoadResource(AfxGetResourceHandle(), h);
        ASSERT_TRUE(g);
        const auto* p = static_cast<const unsigned char*>(LockResource(g));
        // Fatal because the next line reads want.size() bytes from p.
        ASSERT_EQ(SizeofResource(AfxGetResourceHandle(), h), DWORD(want.size()));
        EXPECT_EQ(std::vector<unsigned char>(p, p + want.size()), want);
        EXPECT_EQ(p[0], 'P');   // a zip archive
        FreeResource(g);
    }
    // "#2601" names the same number; FindResourceEx takes type first.
    EXPECT_EQ(FindResourceW(nullptr, L"#2601", L"ZIPRES"), FindResourceW(nullptr, MAKEINTRESOURCEW(2601), L"ZIPRES"));
    EXPECT_EQ(FindResourceExW(nullptr, L"ZIPRES", MAKEINTRESOURCEW(2601), 0),
              FindResourceW(nullptr, MAKEINTRESOURCEW(2601), L"ZIPRES"));
    const std::vector<unsigned char>* bytes = nullptr;
    // FindRaw passes back the address of a byte vector, so nothing is to be freed here.
    ASSERT_TRUE(res::FindRaw(L"ZIPRES", 2601, &bytes));
    EXPECT_EQ(*bytes, want);
    ASSERT_TRUE(res::FindRaw(L"PNG", 301, &bytes));
    EXPECT_EQ(*bytes, FileBytes("images/check.png"));
}

TEST_F(Res, MissingResourcesFailWithWindowsErrors)
{
    // Reset first, so that the code read below can only come from the failing call.
    SetLastError(0);
    EXPECT_FALSE(FindResourceW(nullptr, MAKEINTRESOURCEW(2602), L"ZIPRES"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_FALSE(FindResourceW(nullptr, MAKEINTRESOURCEW(2601), L"OTHER"));
    EXPECT_FALSE(FindResourceW(nullptr, nullptr, L"ZIPRES"));
    int notAResource = 0;
    // The address of a local variable stands in for a handle that no find call returned. It has to
    // be turned down with null, and with size 0 below.
    EXPECT_FALSE(LoadResource(nullptr, reinterpret_cast<HRSRC>(&notAResource)));
    EXPECT_EQ(SizeofResource(nullptr, reinterpret_cast<HRSRC>(&notAResource)), 0u);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(2601), L"ZIPRES"), AfxGetResourceHandle());
}

// ---- accelerators -------------------------------------------------------------------------------------------

std::vector<WPARAM> g_commands;
// Both lists are filled by AccelWndProc and outlive a single test, so a test has to clear the ones
// it checks before sending input.
std::vector<WPARAM> g_chars;

// Notes the wParam of each command and character, then lets default handling run for every
// message, including the noted ones.
LRESULT CALLBACK AccelWndProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_COMMAND)
        g_commands.push_back(w);
    if (m == WM_CHAR)
        g_chars.push_back(w);
    return DefWindowProcW(h, m, w, l);
}

// The class name can be registered only once per process, hence the static flag. It is set only on
// success, so a failed registration is tried again by the next call. The caller destroys the
// window.
HWND MakeAccelWindow()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = AccelWndProc;
        wc.lpszClassName = L"ResAccelTestWnd";
        registered = RegisterClassW(&wc) != 0;
    }
    return CreateWindowExW(0, L"ResAccelTestWnd", L"快捷键", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200,
                           nullptr, nullptr, nullptr, nullptr);
}

// The program's loop: accelerators first, then translation and dispatch. The
// keys are pressed from inside the loop (as Qt delivers real input while our
// PeekMessage polls it); input sent from outside a loop is dispatched at once.
void TypeInLoop(HACCEL accel, std::function<void()> keys)
{
    // A zero timer can't fire before control gets back to Qt's event processing, so the keys are
    // pressed during one of the PeekMessageW calls below.
    QTimer::singleShot(0, std::move(keys));
    MSG msg;
    // PeekMessageW returns false as soon as the queue is empty, which can happen before the timer
    // has fired. The extra rounds give the keys and the messages they cause time to arrive.
    for (int round = 0; round < 5; ++round) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // True means the key has already become a WM_COMMAND. Passing it on to
            // TranslateMessage would make a WM_CHAR of it as well, which the g_chars checks would
            // show.
            if (TranslateAcceleratorW(msg.hwnd, accel, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

TEST_F(Res, AcceleratorTableTranslatesCtrlSIntoACommand)
{
    HACCEL accel = LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128));
    ASSERT_TRUE(accel);
    EXPECT_EQ(LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128)), accel);
    HWND h = MakeAccelWindow();
    ASSERT_TRUE(h);
    pt::Pump();
    // Key messages go to the focus window; without this AccelWndProc would not see them.
    SetFocus(h);
    g_commands.clear();
    g_chars.clear();

    // As a keyboard does it: the modifier goes down first (GetKeyState follows the messages).
    TypeInLoop(accel, [] {
        pt::KeyDown(VK_CONTROL, MK_CONTROL);
        pt::KeyPress('S', MK_CONTROL);
        pt::KeyUp(VK_CONTROL);
    });
    // The high word 1 marks a command from an accelerator; one from a menu has 0 there. Exactly
    // one entry also shows that the key release gives no second command.
    EXPECT_EQ(g_commands, (std::vector<WPARAM>{MAKEWPARAM(ID_FILE_SAVE, 1)}));
    EXPECT_TRUE(g_chars.empty());   // the accelerator took the key: no Ctrl+S character

    // Without Ctrl the key is typed, not a command; Shift+Delete and F5 match their entries.
    g_commands.clear();
    // Traced: S gives the character s, Shift+Delete gives ID_EDIT_CUT, F5 gives 32780. Ctrl+F5
    // gives nothing, because the modifiers must match the entry exactly and not just include it.
    TypeInLoop(accel, [] {
        pt::KeyPress('S');
        pt::KeyDown(VK_SHIFT, MK_SHIFT);
        pt::KeyPress(VK_DELETE, MK_SHIFT);
        pt::KeyUp(VK_SHIFT);
        pt::KeyPress(VK_F5);
        pt::KeyDown(VK_CONTROL, MK_CONTROL);
        pt::KeyPress(VK_F5, MK_CONTROL);
        pt::KeyUp(VK_CONTROL);
    });
    EXPECT_EQ(g_commands, (std::vector<WPARAM>{MAKEWPARAM(ID_EDIT_CUT, 1), MAKEWPARAM(32780, 1)}));
    EXPECT_EQ(g_chars, (std::vector<WPARAM>{'s'}));
    DestroyWindow(h);
    EXPECT_TRUE(DestroyAcceleratorTable(accel));   // shared: stays usable
    // A null buffer makes the call return the number of entries instead of copying them.
    EXPECT_EQ(CopyAcceleratorTableW(accel, nullptr, 0), 6);
}

TEST_F(Res, AcceleratorTablesAreCreatedCopiedAndDestroyed)
{
    HACCEL loaded = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(128));
    ASSERT_TRUE(loaded);
    ACCEL entries[8] = {};
    ASSERT_EQ(CopyAcceleratorTableW(loaded, entries, 8), 6);
    EXPECT_EQ(entries[0].fVirt, BYTE(FVIRTKEY | FCONTROL));
    EXPECT_EQ(entries[0].key, WORD('S'));
    EXPECT_EQ(entries[0].cmd, WORD(ID_FILE_SAVE));
    EXPECT_EQ(entries[4].fVirt, BYTE(FVIRTKEY | FALT));
    EXPECT_EQ(entries[4].key, WORD(VK_RETURN));
    // Q is the 17th letter, so Ctrl+Q arrives as character 17, which is 0x11. With no FVIRTKEY the
    // entry is matched against characters and not keys.
    EXPECT_EQ(entries[5].fVirt, 0);   // a character entry: Ctrl+Q's control character
    EXPECT_EQ(entries[5].key, WORD(0x11));

    // The fields are flags, key and command: Shift+F2 as a virtual key, and a plain k as a
    // character.
    ACCEL mine[] = {{FVIRTKEY | FSHIFT, VK_F2, 500}, {0, 'k', 501}};
    HACCEL h = CreateAcceleratorTableW(mine, 2);
    ASSERT_TRUE(h);
    // The table has two entries but the buffer size given is 1, so one is copied and the result is
    // the number copied.
    EXPECT_EQ(CopyAcceleratorTableW(h, entries, 1), 1);
    EXPECT_EQ(entries[0].cmd, 500);
    HWND w = MakeAccelWindow();
    g_commands.clear();
    MSG m{w, WM_CHAR, 'k', 1};
    EXPECT_TRUE(TranslateAcceleratorW(w, h, &m));
    m.wParam = 'K';   // character entries are case-sensitive
    EXPECT_FALSE(TranslateAcceleratorW(w, h, &m));
    // A key-down message carries a virtual key code, so the character entry must not match it,
    // although the K key is the one that types k.
    m.message = WM_KEYDOWN;
    m.wParam = 'K';
    EXPECT_FALSE(TranslateAcceleratorW(w, h, &m));
    // No message loop ran in between, so the command must have been sent straight to the window,
    // and the two refused messages added nothing.
    EXPECT_EQ(g_commands, (std::vector<WPARAM>{MAKEWPARAM(501, 1)}));
    EXPECT_TRUE(DestroyAcceleratorTable(h));
    // A table made by CreateAcceleratorTableW is really gone after the first call, unlike the
    // shared one from LoadAcceleratorsW. From here on the old handle has to be refused everywhere:
    // no entries, no translation.
    EXPECT_FALSE(DestroyAcceleratorTable(h));
    EXPECT_EQ(CopyAcceleratorTableW(h, nullptr, 0), 0);
    m.message = WM_CHAR;
    m.wParam = 'k';
    EXPECT_FALSE(TranslateAcceleratorW(w, h, &m));
    DestroyWindow(w);
}

// ---- files and the override folder ------------------------------------------------------------------------

TEST_F(Res, ResourceFilePathFindsOverrideAndCompiledFiles)
{
    // The name is written the Windows way, with backslashes and mixed case, and must still lead to
    // a real file.
    CString p = res::ResourceFilePath(L"Skin\\Black\\SAMPLE.png");
    ASSERT_FALSE(p.IsEmpty());
    HBITMAP bmp = static_cast<HBITMAP>(LoadImageW(nullptr, p, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_TRUE(bmp);
    BITMAP bm{};
    GetObjectW(bmp, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmHeight, 3);
    DeleteObject(bmp);
    EXPECT_TRUE(res::ResourceFilePath(L"skin/black/none.png").IsEmpty());

    // Compiled-in files have Qt resource paths.
    EXPECT_EQ(res::ResourceFilePath(L"strings/afx.xml"), CString(L":/vexa/strings/afx.xml"));
    std::vector<BYTE> bytes;
    // The bytes come back undecoded, so the search below compares UTF-8 with UTF-8.
    ASSERT_TRUE(res::ReadResourceFile(L"strings/afx.xml", bytes));
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("就绪"), std::string::npos);
}

TEST_F(Res, ImageLoaderOpensQtResourcePaths)
{
    // Any image compiled into the program's Qt resources (Qt's own will do).
    QString found;
    for (QDirIterator it(QStringLiteral(":/"), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext() && found.isEmpty();)
        found = it.next();
    // The set of images depends on how Qt was built, so finding none is no failure.
    if (found.isEmpty())
        GTEST_SKIP() << "no PNG in the Qt resources";
    QImage want(found);
    std::wstring path = found.toStdWString();
    HBITMAP bmp = static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_TRUE(bmp) << found.toStdString();
    BITMAP bm{};
    GetObjectW(bmp, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, want.width());
    DeleteObject(bmp);
}

// For tests that build their own override folder. Files written there count only after the next
// UseResourceDir call, because that is what parses the folder again.
class ResOverride : public Res {
protected:
    // Each test gets a fresh folder, deleted along with the fixture object. That is after
    // TearDown, so the store has left the folder by then.
    QTemporaryDir dir;
    // Creates missing subfolders and overwrites an existing file. The file is closed, and so
    // flushed, on return, before a reload can read it. A failed ASSERT leaves only this function;
    // the test itself goes on.
    void Write(const QString& rel, const QByteArray& text)
    {
        QString path = dir.filePath(rel);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Replaces Res::TearDown and puts the samples back, which the suite's other tests take for
    // granted.
    void TearDown() override { pt::UseSampleResources(); }
};

TEST_F(ResOverride, OverrideFolderWinsByIdAndByFile)
{
    // Without an override folder only the compiled-in resources exist.
    pt::UseResourceDir(std::string());
    // The program's own resource files parse without a complaint.
    for (const std::wstring& w : res::Store().warnings)
        ADD_FAILURE() << QString::fromStdWString(w).toStdString();
    ASSERT_TRUE(res::FindString(AFX_IDS_IDLEMESSAGE));
    EXPECT_EQ(*res::FindString(AFX_IDS_IDLEMESSAGE), L"就绪");
    EXPECT_FALSE(res::FindString(115)) << "a resource of the samples alone";

    // A resource with the same id in another file replaces the compiled one alone.
    Write("strings/mine.xml", R"(<strings><string id="AFX_IDS_IDLEMESSAGE">准备好了</string></strings>)");
    // The new file is not seen until this call parses again.
    pt::UseResourceDir(dir.path().toStdString());
    EXPECT_EQ(*res::FindString(AFX_IDS_IDLEMESSAGE), L"准备好了");
    // Another string from the compiled file is still there, so only the one id was replaced.
    ASSERT_TRUE(res::FindString(AFX_IDS_UNTITLED));
    wchar_t buf[32];
    EXPECT_EQ(LoadStringW(nullptr, AFX_IDS_IDLEMESSAGE, buf, 32), 4);

    // A file with the same path replaces the compiled file.
    Write("strings/afx.xml", R"(<strings><string id="AFX_IDS_UNNAMED_FILE">文件</string></strings>)");
    pt::UseResourceDir(dir.path().toStdString());
    EXPECT_FALSE(res::FindString(AFX_IDS_UNTITLED));
    EXPECT_EQ(*res::FindString(AFX_IDS_UNNAMED_FILE), L"文件");
    EXPECT_EQ(res::ResourceFilePath(L"strings/afx.xml"), CString(dir.filePath("strings/afx.xml").toStdWString().c_str()));
}

TEST_F(ResOverride, BadFilesAreReportedAndSkipped)
{
    // Cut off in the middle of an element, so the file as a whole can't be parsed.
    Write("dialogs/bad.xml", "<dialog id=\"900\"><control kind=\"LTEXT\"");
    Write("dialogs/unknown.xml",
          R"(<dialog id="901"><control kind="FANCY"/><control kind="LTEXT" id="IDC_NOPE"/>)"
          R"(<control kind="LTEXT" text="好" style="WS_NOPE"/><control kind="LTEXT" text="留下"/></dialog>)");
    // One file may hold several kinds of resource under a common root; the menu is found although
    // the file lies in dialogs.
    Write("dialogs/good.xml", R"(<resources><dialog id="902" caption="好"/><menu id="903"><item id="1" text="一"/></menu></resources>)");
    Write("menus/again.xml", R"(<menu id="903"><item id="2" text="二"/></menu>)");
    pt::UseResourceDir(dir.path().toStdString());
    const auto& warnings = res::Store().warnings;
    // One for the broken file, one each for the unknown kind, id and style, and one for the menu
    // defined twice make five. More are allowed.
    EXPECT_GE(warnings.size(), 5u);
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(),
                            [](const std::wstring& w) { return w.find(L"menu 903 is also defined") != std::wstring::npos; }));
    const res::DialogTemplate* d = res::FindDialog(901);
    ASSERT_TRUE(d);
    // A control with an unknown kind, id or style is dropped alone; the dialog and its one good
    // control remain.
    ASSERT_EQ(d->controls.size(), 1u);
    EXPECT_EQ(d->controls[0].text, L"留下");
    ASSERT_TRUE(res::FindDialog(902));
    EXPECT_EQ(res::FindDialog(902)->caption, L"好");
    ASSERT_TRUE(res::FindMenu(903));
    EXPECT_EQ(res::FindMenu(903)->items.at(0).text, L"二");   // the later file wins
}

// Callers keep plain pointers from the find functions, so a reload must not free or overwrite
// templates it has already handed out.
TEST_F(ResOverride, PointersFromEarlierLoadsStayValid)
{
    const res::DialogTemplate* before = res::FindDialog(804);
    ASSERT_TRUE(before);
    pt::UseSampleResources();
    EXPECT_EQ(before->caption, L"自选详情");   // still readable
    // The reload built a new template. As the old one is still alive, the two can't share an
    // address.
    EXPECT_NE(res::FindDialog(804), before);
}

} // namespace
