// CPropertySheetEX: the sheet's client area follows the skin (at opening and when the skin
// changes while it is open) and tabs can be renamed once the sheet exists.
#include "ctrlpack/PropertySheetEX.h"

#include "wnd_test_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wndtest;

namespace {

// A child-page template in memory: one label.
std::vector<WORD> PageTemplate(const wchar_t* caption)
{
    // Builds a DLGTEMPLATE word by word. Strings are written as UTF-16 with a closing zero, and
    // 32-bit values low word first, so the layout needs no packed struct.
    std::vector<WORD> w;
    auto word = [&](WORD v) { w.push_back(v); };
    auto dword = [&](DWORD v) { word(WORD(v & 0xFFFF)), word(WORD(v >> 16)); };
    auto text = [&](const wchar_t* s) {
        for (; *s; ++s)
            word(WORD(*s));
        word(0);
    };
    // The order is fixed by the template format: style, extended style, item count, x, y, cx, cy,
    // menu, class, title. Point size and face name follow because DS_SETFONT is set.
    dword(WS_CHILD | WS_CAPTION | DS_SETFONT);
    dword(0);
    word(1);
    word(0), word(0), word(160), word(80);
    word(0), word(0);
    text(caption);
    word(9);
    text(L"宋体");
    // An item must start on a DWORD boundary. A two-character caption gives 18 words and needs no
    // padding; a one-character caption gives 17 and gets one zero word.
    if (w.size() % 2)
        word(0);
    dword(WS_CHILD | WS_VISIBLE | SS_LEFT);
    dword(0);
    word(8), word(8), word(60), word(10);
    word(1001);
    // 0xFFFF says that an ordinal follows instead of a class name; 0x0082 is the static control.
    word(0xFFFF), word(0x0082);
    text(L"板块:");
    word(0);
    return w;
}

class CPage : public CPropertyPage {
public:
    explicit CPage(const wchar_t* caption) : m_tpl(PageTemplate(caption))
    {
        // With PSP_DLGINDIRECT the page is read from pResource in memory, not from a resource.
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = reinterpret_cast<LPCDLGTEMPLATE>(m_tpl.data());
    }

private:
    // Owns the memory pResource points to, so it must stay unchanged while the page can still be
    // created.
    std::vector<WORD> m_tpl;
};

struct Sheet {
    // Declared before the sheet, so the pages are destroyed after the sheet that holds pointers to
    // them.
    CPage market{L"页一"}, block{L"页二"};
    CPropertySheetEX sheet{L"选择板块"};
    Sheet()
    {
        sheet.AddPage(&market);
        sheet.AddPage(&block);
        VERIFY(sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE));
        pt::Pump();
    }
    ~Sheet()
    {
        if (sheet.m_hWnd)
            sheet.DestroyWindow();
    }
    // A point of the sheet's own client area, below the tabs.
    COLORREF SheetPixel()
    {
        // Takes a point two pixels in from the tab control's left edge, halfway between its bottom
        // and the client bottom. The pixel is then addressed from the window's top-left corner,
        // caption and border included.
        CRect rcTab, rcClient;
        sheet.GetTabControl()->GetWindowRect(&rcTab);
        sheet.ScreenToClient(&rcTab);
        sheet.GetClientRect(&rcClient);
        CPoint pt(rcTab.left + 2, (rcTab.bottom + rcClient.bottom) / 2);
        sheet.ClientToScreen(&pt);
        CRect wr;
        sheet.GetWindowRect(&wr);
        return pt::RenderedPixel(sheet.m_hWnd, pt.x - wr.left, pt.y - wr.top);
    }
};

}  // namespace

TEST(CPropertySheetEX, ClientAreaFollowsTheSkinInForce)
{
    // Indexed by the skin constants, which therefore have to be 0 and 1.
    COLORREF seen[2] = {0, 0};
    for (int skin : {ESTBlack, ESTWhite}) {
        CSkinScope scope(skin);
        Sheet s;
        seen[skin] = s.SheetPixel();
        EXPECT_EQ(seen[skin], CSkinManager::Ins()->GetOneColor(ESOCClientBk)) << skin;
    }
    EXPECT_NE(seen[ESTBlack], seen[ESTWhite]);
}

TEST(CPropertySheetEX, RepaintsWhenTheSkinChangesWhileOpen)
{
    Sheet s;
    // The scope below ends by setting black, so the last comparison holds only if black is in
    // force here.
    const COLORREF before = s.SheetPixel();
    {
        CSkinScope scope(ESTWhite);
        pt::Pump();
        EXPECT_NE(s.SheetPixel(), before);
        EXPECT_EQ(s.SheetPixel(), CSkinManager::Ins()->GetOneColor(ESOCClientBk));
    }
    pt::Pump();
    EXPECT_EQ(s.SheetPixel(), before);
}

TEST(CPropertySheetEX, TabTextsSetOncePresent)
{
    CPage a(L"页一"), b(L"页二");
    CPropertySheetEX sheet(L"选择板块");
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    EXPECT_FALSE(sheet.SetTabText(0, L"物理板块"));  // no sheet yet
    ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION));
    struct Case {
        int page;
        const wchar_t* text;
        bool ok;
    } cases[] = {{0, L"物理板块", true}, {1, L"用户板块", true}, {2, L"股票板块", false}, {-1, L"x", false}};
    for (const Case& c : cases) {
        // SetTabText returns a BOOL, so it is turned into a bool before the comparison. With two
        // pages, 2 is the first index past the end.
        EXPECT_EQ(sheet.SetTabText(c.page, c.text) != FALSE, c.ok) << c.page;
        if (c.ok) {
            EXPECT_EQ(sheet.GetTabText(c.page), CString(c.text));
        }
    }
    EXPECT_EQ(sheet.GetTabText(0), CString(L"物理板块"));  // a later tab leaves it
    sheet.DestroyWindow();
}
