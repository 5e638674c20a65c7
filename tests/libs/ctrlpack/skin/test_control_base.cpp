// CControlBase key hooks, and a picture of both skins' main colours and images.
#include "ctrlpack/ControlBase.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/SkinManager.h"
#include "gdiplus.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pt = platform::test;

namespace {

// Records the keys offered to it and claims one of them.
class CKeyControl : public CControlBase {
public:
    // The default 0 is no key these tests send, so a control built without an argument records
    // keys and claims none of them.
    explicit CKeyControl(UINT claimed = 0) : m_claimed(claimed) {}
    // The key is stored before it is compared, so m_downs holds claimed and unclaimed keys alike.
    // An unclaimed key gets the base class's answer, so recording does not change the outcome.
    BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        m_downs.push_back(nChar);
        if (nChar == m_claimed)
            return TRUE;
        return CControlBase::TestKeyDown(nChar, nRepCnt, nFlags);
    }
    // The same scheme for WM_CHAR. It has a list of its own so that a test can tell which of the
    // two hooks a message reached.
    BOOL TestChar(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        m_chars.push_back(nChar);
        if (nChar == m_claimed)
            return TRUE;
        return CControlBase::TestChar(nChar, nRepCnt, nFlags);
    }
    // Compared with virtual keys in one hook and with characters in the other. The two ranges
    // overlap: 'a' is 0x61, which is also VK_NUMPAD1, so a control claiming 'a' would claim that
    // key-down too.
    UINT m_claimed;
    std::vector<UINT> m_downs, m_chars;
};

// Owns a visible popup for the lifetime of the object. The window is created in this constructor,
// before a derived part exists, so messages sent during creation do not reach a derived
// WindowProc. A derived class paints when messages are pumped later.
class CTopWnd : public CWnd {
public:
    CTopWnd(int cx, int cy)
    {
        LPCTSTR cls = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        // VERIFY still evaluates its argument in release builds, where ASSERT would drop the call
        // and no window would be made.
        VERIFY(CreateEx(0, cls, L"top", WS_POPUP | WS_VISIBLE, 20, 20, cx, cy, nullptr, nullptr));
    }
    ~CTopWnd() override
    {
        // m_hWnd is null if creation failed or the window is already gone, and then there is
        // nothing to destroy.
        if (m_hWnd)
            DestroyWindow();
    }
};

// Builds the message by hand, so a test can pass it straight to PreTranslateMessage without
// keyboard focus or a message queue.
MSG KeyMsg(HWND hwnd, UINT message, UINT key)
{
    MSG msg = {};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = key;
    // The low word of a key message's lParam is the repeat count, here 1. The high word is the
    // same for every key built here, so the tests tell keys apart by wParam alone.
    msg.lParam = MAKELPARAM(1, 0x1C);
    return msg;
}

TEST(ControlBase, ParentOffersKeysToVisibleChildrenAndEatsHandledOnes)
{
    CTopWnd top(300, 200);
    CKeyControl parent;
    ASSERT_TRUE(parent.Create(WS_VISIBLE | SS_NOTIFY, &top, CRect(0, 0, 300, 200), 10204));
    // WS_CHILD was not in the style passed above, so Create has to add it.
    EXPECT_NE(0u, parent.GetStyle() & WS_CHILD);
    EXPECT_EQ(10204, parent.GetDlgCtrlID());
    // Each child claims a different key, so a TRUE from the parent points to the one child that
    // can have caused it.
    CKeyControl claimsF5(VK_F5), claimsA('a'), hidden(VK_F6);
    ASSERT_TRUE(claimsF5.Create(WS_VISIBLE, &parent, CRect(0, 0, 100, 100), 1));
    ASSERT_TRUE(claimsA.Create(WS_VISIBLE, &parent, CRect(100, 0, 200, 100), 2));
    // Style 0 leaves out WS_VISIBLE. This is the one control that would claim F6, so a FALSE for
    // F6 shows that hidden children are skipped.
    ASSERT_TRUE(hidden.Create(0, &parent, CRect(200, 0, 300, 100), 3));
    pt::Pump();

    MSG f5 = KeyMsg(parent.GetSafeHwnd(), WM_KEYDOWN, VK_F5);
    EXPECT_TRUE(parent.PreTranslateMessage(&f5));
    MSG f6 = KeyMsg(parent.GetSafeHwnd(), WM_KEYDOWN, VK_F6);
    EXPECT_FALSE(parent.PreTranslateMessage(&f6));   // only the hidden child wants F6
    EXPECT_TRUE(hidden.m_downs.empty());
    MSG ch = KeyMsg(parent.GetSafeHwnd(), WM_CHAR, 'a');
    EXPECT_TRUE(parent.PreTranslateMessage(&ch));
    // Comparing the whole list also shows that the character was offered once, not twice.
    EXPECT_EQ(std::vector<UINT>({'a'}), claimsA.m_chars);
    // Key-up goes through its own hook: nobody claims it.
    MSG up = KeyMsg(parent.GetSafeHwnd(), WM_KEYUP, VK_F5);
    EXPECT_FALSE(parent.PreTranslateMessage(&up));

    // Every visible child was asked for F6, and the parent itself first for each key.
    EXPECT_EQ(std::vector<UINT>({VK_F5, VK_F6}), parent.m_downs);
    // The list is searched instead of compared whole, because whether this child also sees F5
    // depends on whether the walk ends at claimsF5. F6 is claimed by no visible child, so it has
    // to get this far.
    EXPECT_NE(claimsA.m_downs.end(), std::find(claimsA.m_downs.begin(), claimsA.m_downs.end(), UINT(VK_F6)));
    // A message for another window is not the control's business.
    MSG other = KeyMsg(claimsF5.GetSafeHwnd(), WM_KEYDOWN, VK_F5);
    // claimsF5 would claim this key if it were asked, so FALSE shows that the parent compares the
    // message's window with its own before offering anything.
    EXPECT_FALSE(parent.PreTranslateMessage(&other));
    // Still F5 and F6: the message for the other window did not even reach the parent's own hook.
    EXPECT_EQ(2u, parent.m_downs.size());
}

// ---- the look of both skins ---------------------------------------------------------------------

// Paints, for each skin side by side: title bar and tool icons from the skin images,
// a tab strip, a quote list, a menu and the main system colours.
class CSwatchWnd : public CTopWnd {
public:
    // One skin takes 380 pixels, so the window is 760 wide: skin 0 covers x 0 to 379 and skin 1
    // covers 380 to 759.
    static constexpr int kHalf = 380, kHeight = 330;
    CSwatchWnd() : CTopWnd(kHalf * 2, kHeight) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Returning 1 reports the background as erased, which keeps the white class brush out of
        // the picture. PaintSkin fills its whole half first, so no pixel is left unpainted.
        if (message == WM_ERASEBKGND)
            return 1;
        if (message != WM_PAINT)
            return CWnd::WindowProc(message, wParam, lParam);
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region. Without the BeginPaint and EndPaint pair,
        // WM_PAINT would keep coming back.
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        for (int skin = 0; skin < 2; ++skin)
            PaintSkin(dc, skin, skin * kHalf);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }

private:
    // The right and bottom edges are exclusive, as in FillRect, so Fill with t = 95 and b = 96
    // paints a single row.
    static void Fill(HDC dc, int l, int t, int r, int b, COLORREF c)
    {
        RECT rc = {l, t, r, b};
        HBRUSH br = ::CreateSolidBrush(c);
        ::FillRect(dc, &rc, br);
        ::DeleteObject(br);
    }
    // A width of 0 means a 300 pixel box; alignment such as DT_CENTER needs the real width. The
    // box is 22 high, one list row, and DT_VCENTER takes effect only together with DT_SINGLELINE.
    static void Text(HDC dc, int x, int y, const wchar_t* s, COLORREF c, CFont* f, int w = 0, UINT fmt = DT_LEFT)
    {
        ::SelectObject(dc, f->GetSafeHandle());
        ::SetTextColor(dc, c);
        ::SetBkMode(dc, TRANSPARENT);
        RECT rc = {x, y, x + (w ? w : 300), y + 22};
        ::DrawTextW(dc, s, -1, &rc, fmt | DT_SINGLELINE | DT_VCENTER);
    }
    // Draws the top frame of an image whose states are stacked vertically. With states = 4, an
    // image 96 pixels high gives a frame of 24. A w or h of 0 keeps the frame's own size, other
    // values stretch it. states is a divisor and must not be 0.
    static void DrawSkinImage(Gdiplus::Graphics& g, int id, E_SkinType skin, const wchar_t* group, int x, int y,
                              int states, int w = 0, int h = 0)
    {
        CString path;
        if (!CSkinManager::Ins()->GetImagePath(id, skin, path, group))
            return;
        Gdiplus::Image img(path.GetString());
        int iw = int(img.GetWidth()), ih = int(img.GetHeight()) / states;
        g.DrawImage(&img, Gdiplus::Rect(x, y, w ? w : iw, h ? h : ih), 0, 0, iw, ih, Gdiplus::UnitPixel);
    }

    void PaintSkin(HDC dc, int skin, int x0)
    {
        CSkinManager* sm = CSkinManager::Ins();
        const E_SkinType st = static_cast<E_SkinType>(skin);
        // Both helpers name the skin explicitly instead of using the one in force, so two skins
        // can be painted in one pass without switching.
        auto sys = [&](int i) { return CFaceScheme::GetDefaultSysColor(skin, i); };
        auto one = [&](int i) { return sm->GetOneColor(i, st); };
        // The fonts belong to the factory, which hands out shared objects, so they are not deleted
        // here.
        CFont* font = gFontFactory.GetFont(L"宋体", -12);
        CFont* fontBig = gFontFactory.GetFont(L"微软雅黑", -13, FW_BOLD);
        Fill(dc, x0, 0, x0 + kHalf, kHeight, sys(ESCBackground));

        {   // title bar with logo and window buttons, tool bar with icons
            // The inner block ends the Graphics object before plain GDI calls draw on the same dc
            // again.
            Gdiplus::Graphics g(dc);
            DrawSkinImage(g, ESIPCaptionBack, st, L"MainMenu", x0, 0, 1, kHalf, 32);
            DrawSkinImage(g, ESIPLogo, st, L"MainMenu", x0 + 4, 0, 1);
            DrawSkinImage(g, ESIPToolBarBk, st, L"ToolBar", x0, 32, 1, kHalf, 40);
            const int icons[] = {27, 21, 28, 30, 23, 29, 38, 39};
            // Icons stand 40 pixels apart, the first at x0 + 8 and the last at x0 + 288, which
            // leaves the right end free for the search image.
            for (int i = 0; i < 8; ++i)
                DrawSkinImage(g, icons[i], st, L"ToolBar//new", x0 + 8 + i * 40, 36, 4);
            DrawSkinImage(g, ESIPSearch, st, L"", x0 + kHalf - 28, 43, 1);
        }
        Text(dc, x0 + 130, 5, L"行情交易终端", sm->GetThreeColor(ESTCMenuText, st).m_clrNormal, fontBig);

        // Tab strip: background 0, frame 1, tab backgrounds triple 0, texts triple 1.
        int ty = 72;
        Fill(dc, x0, ty, x0 + kHalf, ty + 24, one(ESOCTabBk));
        const wchar_t* tabs[] = {L"自选股", L"沪深A股", L"创业板"};
        T_SkinThreeColor bk = sm->GetThreeColor(ESTCTabBk, st), tx = sm->GetThreeColor(ESTCTabText, st);
        for (int i = 0; i < 3; ++i) {
            // The three tabs show the three states of each triple: tab 0 selected, tab 1 hovered,
            // tab 2 normal.
            COLORREF b = i == 0 ? bk.m_clrSelect : i == 1 ? bk.m_clrHover : bk.m_clrNormal;
            COLORREF t = i == 0 ? tx.m_clrSelect : i == 1 ? tx.m_clrHover : tx.m_clrNormal;
            // Each tab is 72 wide with a gap of 4: tab 0 covers 4 to 76, tab 1 covers 80 to 152.
            Fill(dc, x0 + 4 + i * 76, ty + 2, x0 + 76 + i * 76, ty + 24, b);
            Text(dc, x0 + 4 + i * 76, ty + 2, tabs[i], t, font, 72, DT_CENTER);
        }
        // Drawn after the tabs because it covers their lowest pixel row.
        Fill(dc, x0, ty + 23, x0 + kHalf, ty + 24, one(ESOCTabFrame));

        // Quote list.
        int gy = ty + 28;
        Fill(dc, x0, gy, x0 + kHalf, gy + 22, sys(ESCGridFixedBk));
        const wchar_t* head[] = {L"代码", L"名称", L"最新", L"涨幅", L"成交量"};
        const int cx[] = {6, 70, 150, 220, 290};
        for (int i = 0; i < 5; ++i)
            Text(dc, x0 + cx[i], gy, head[i], sys(ESCGridFixedText), font);
        struct Row {
            const wchar_t *code, *name, *price, *pct, *vol;
            // Index of a system colour, not a COLORREF. It is looked up per skin when the price
            // and the percentage are drawn.
            int colour;
        } const rows[] = {{L"600519", L"贵州茅台", L"1688.00", L"+2.35%", L"3.2万", ESCRise},
                          {L"000001", L"平安银行", L"11.42", L"-1.21%", L"85.6万", ESCFall},
                          {L"300750", L"宁德时代", L"198.60", L"0.00%", L"12.4万", ESCKeep},
                          {L"601318", L"中国平安", L"45.83", L"+0.88%", L"41.0万", ESCRise}};
        for (int r = 0; r < 4; ++r) {
            int y = gy + 22 + r * 22;
            // The selected row's background has to be filled before its text, or it would cover
            // it.
            if (r == 1)
                Fill(dc, x0, y, x0 + kHalf, y + 22, sys(ESCGridSelected));
            Text(dc, x0 + cx[0], y, rows[r].code, sys(ESCReportCode), font);
            Text(dc, x0 + cx[1], y, rows[r].name, sys(ESCReportName), font);
            Text(dc, x0 + cx[2], y, rows[r].price, sys(rows[r].colour), font);
            Text(dc, x0 + cx[3], y, rows[r].pct, sys(rows[r].colour), font);
            Text(dc, x0 + cx[4], y, rows[r].vol, sys(ESCVolume), font);
            Fill(dc, x0, y + 21, x0 + kHalf, y + 22, sys(ESCBorder));
        }

        // Menu: background 25, icon column 26, selection 27, border 28, texts 29 / 30 / 31.
        int my = gy + 22 + 4 * 22 + 8;
        // The border is a full rectangle, and the background drawn over it is one pixel smaller on
        // each side, which leaves a one pixel frame. The order of these fills matters.
        Fill(dc, x0 + 8, my, x0 + 160, my + 74, one(ESOCMenuBorder));
        Fill(dc, x0 + 9, my + 1, x0 + 159, my + 73, one(ESOCMenuBk));
        Fill(dc, x0 + 9, my + 1, x0 + 30, my + 73, one(ESOCMenuBitmapBk));
        Fill(dc, x0 + 31, my + 25, x0 + 158, my + 48, one(ESOCMenuItemSel));
        Text(dc, x0 + 36, my + 2, L"分时走势", one(ESOCMenuText), font);
        Text(dc, x0 + 36, my + 26, L"K线分析", one(ESOCMenuSelText), font);
        Text(dc, x0 + 36, my + 50, L"闪电图", one(ESOCMenuDisableText), font);

        // The main system colours, numbered.
        const int main[] = {ESCBackground, ESCText, ESCChartAxisLine, ESCRise, ESCKeep, ESCFall,
                            ESCVolume,     ESCAmount, ESCSpecialText, ESCBorder, ESCGuideLine1, ESCGuideLine3};
        for (int i = 0; i < 12; ++i) {
            // Four swatches to a row: i = 5 gives column 1, row 1, so sx = x0 + 222 and sy = my +
            // 25.
            int sx = x0 + 170 + (i % 4) * 52, sy = my + (i / 4) * 25;
            Fill(dc, sx, sy, sx + 20, sy + 20, sys(ESCBorder));
            Fill(dc, sx + 1, sy + 1, sx + 19, sy + 19, sys(main[i]));
            wchar_t num[8];
            swprintf(num, 8, L"%d", main[i]);
            Text(dc, sx + 22, sy - 1, num, sys(ESCText), font);
        }
        Text(dc, x0 + 8, kHeight - 24, skin ? L"白色皮肤" : L"黑色皮肤", sys(ESCSpecialText), fontBig);
    }
};

TEST(SkinLook, BothSkinsSideBySide)
{
    CSwatchWnd wnd;
    // The window paints while messages are pumped, so this has to come before the captures.
    pt::Pump();
    ASSERT_TRUE(pt::RenderToPng(wnd.GetSafeHwnd(), pt::OutputPath("ctrlpack_skin_swatch.png")));
    pt::Capture cap = pt::CaptureWindow(wnd.GetSafeHwnd());
    ASSERT_EQ(CSwatchWnd::kHalf * 2, cap.width);
    // Quote-list background under the last row's right end: the face background of each skin.
    int y = CSwatchWnd::kHeight - 8;
    // Samples x = 376, y = 322, a spot near the right edge that nothing but the first background
    // fill touches. The matching spot in the other half is x = 756.
    EXPECT_EQ(CFaceScheme::GetDefaultSysColor(ESTBlack, ESCBackground), cap.at(CSwatchWnd::kHalf - 4, y));
    EXPECT_EQ(CFaceScheme::GetDefaultSysColor(ESTWhite, ESCBackground), cap.at(2 * CSwatchWnd::kHalf - 4, y));
    // The tool bar's first icon was drawn (its pixels differ from the bar behind it).
    int differing = 0;
    // Each pixel is compared with x = 2 in its own row, left of the first icon, so a vertical
    // gradient in the bar does not count as a difference. The area holds 26 * 26 = 676 pixels.
    for (int yy = 40; yy < 66; ++yy)
        for (int xx = 12; xx < 38; ++xx)
            differing += cap.at(xx, yy) != cap.at(2, yy);
    EXPECT_GT(differing, 20);
}

} // namespace
