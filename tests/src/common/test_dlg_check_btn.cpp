// The self-drawn check button: clicks and the third state, a release outside, the
// check image, hover, the radio group, and how it looks in both skins.
#include "common/DlgCheckBtn.h"

#include "afx.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace pt = platform::test;

namespace {

// CountColour looks for this exact value, so the tick tests rely on the drawn tick containing more
// than ten pixels of it that smoothing has not altered.
const COLORREF kTick = RGB(33, 161, 33);

// A parent painted in the skin's client colour that records the buttons' commands.
class CHost : public CWnd {
public:
    explicit CHost(COLORREF bk = RGB(240, 240, 240)) : m_bk(bk), m_brush(bk)
    {
        // The class is registered without a background brush, so the WM_ERASEBKGND branch of
        // WindowProc has to paint the client area.
        VERIFY(CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP | WS_VISIBLE, 30, 30, 260, 120, nullptr, nullptr));
    }
    // Destroying the window takes its child buttons with it, and they delete themselves, so
    // pointers from MakeButton are valid only while the host lives.
    ~CHost() override { DestroyWindow(); }
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    COLORREF m_bk;
    CBrush m_brush;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        // The command is recorded and then still goes on to CWnd::WindowProc at the end.
        if (msg == WM_COMMAND)
            commands.emplace_back(wp, lp);
        // The host keeps ownership of this brush. A button that asks for its background gets the
        // same colour as the area around it.
        if (msg == WM_CTLCOLORSTATIC)
            return reinterpret_cast<LRESULT>(m_brush.GetSafeHandle());
        if (msg == WM_ERASEBKGND) {
            CRect rc;
            GetClientRect(rc);
            ::FillRect(reinterpret_cast<HDC>(wp), &rc, static_cast<HBRUSH>(m_brush.GetSafeHandle()));
            return TRUE;
        }
        return CWnd::WindowProc(msg, wp, lp);
    }
};

CDlgCheckBtn* MakeButton(CWnd* parent, UINT id, const CRect& rc, LPCWSTR text = L"自动刷新")
{
    auto* btn = new CDlgCheckBtn;   // deletes itself with its window
    // A plain auto check box style is requested on purpose; the first test checks that the control
    // replaces it with BS_OWNERDRAW.
    VERIFY(btn->Create(text, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, rc, parent, id));
    return btn;
}

// Pixels close to a colour (smoothed text never hits it exactly).
int CountNear(const pt::Capture& cap, const CRect& area, COLORREF clr)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            COLORREF c = cap.at(x, y);
            // The three channel differences are summed and must stay below 60. Against black, (20,
            // 20, 19) gives 59 and counts, while (20, 20, 20) gives 60 and does not.
            n += std::abs(GetRValue(c) - GetRValue(clr)) + std::abs(GetGValue(c) - GetGValue(clr)) +
                     std::abs(GetBValue(c) - GetBValue(clr)) < 60;
        }
    return n;
}

// Exact match, unlike CountNear, so that a count of zero can prove a colour is absent.
int CountColour(const pt::Capture& cap, const CRect& area, COLORREF clr)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            n += cap.at(x, y) == clr;
    return n;
}

} // namespace

TEST(DlgCheckBtn, BecomesOwnerDrawnAndMapsTheCheckMessages)
{
    CHost host;
    CDlgCheckBtn* btn = MakeButton(&host, 1001, CRect(10, 10, 150, 30));
    EXPECT_EQ(btn->GetStyle() & 0x1F, DWORD(BS_OWNERDRAW));
    EXPECT_TRUE(btn->IsKindOf(RUNTIME_CLASS(CButton)));
    btn->SetCheck(BST_CHECKED);
    EXPECT_EQ(btn->GetCheckState(), 1);
    EXPECT_EQ(btn->GetCheck(), BST_CHECKED);
    // SetCheck and SetCheckState write the same state, and either getter reads it back, including
    // the third value 2.
    btn->SetCheckState(2);
    EXPECT_EQ(btn->GetCheck(), 2);
    // The setter returns the button itself, so calls can be chained.
    EXPECT_EQ(btn->SetTextColour(RGB(1, 2, 3)).GetTextColour(), RGB(1, 2, 3));
}

TEST(DlgCheckBtn, ClickTogglesLeavesTheThirdStateAndAlwaysNotifies)
{
    struct Case {
        int before, after;
    };
    // State 2 is not part of the toggle: a click leaves it at 2, yet the parent must still get its
    // command.
    for (const Case c : {Case{0, 1}, Case{1, 0}, Case{2, 2}}) {
        SCOPED_TRACE(c.before);
        // A fresh host per case starts with an empty command list, which the count of exactly one
        // below depends on.
        CHost host;
        CDlgCheckBtn* btn = MakeButton(&host, 1002, CRect(10, 10, 150, 30));
        btn->SetCheckState(c.before);
        pt::Pump();
        pt::Click(btn->GetSafeHwnd(), 40, 10);
        pt::Pump();
        EXPECT_EQ(btn->GetCheckState(), c.after);
        ASSERT_EQ(host.commands.size(), 1u);
        // The control id sits in the low word and the notification code in the high word; lParam
        // carries the button's handle.
        EXPECT_EQ(host.commands[0].first, MAKEWPARAM(1002, BN_CLICKED));
        EXPECT_EQ(host.commands[0].second, reinterpret_cast<LPARAM>(btn->GetSafeHwnd()));
        EXPECT_EQ(::GetFocus(), btn->GetSafeHwnd());
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

TEST(DlgCheckBtn, ReleasingOutsideChangesNothing)
{
    CHost host;
    CDlgCheckBtn* btn = MakeButton(&host, 1003, CRect(10, 10, 150, 30));
    pt::Pump();
    pt::MouseDown(btn->GetSafeHwnd(), 40, 10);
    pt::Pump();
    EXPECT_EQ(::GetCapture(), btn->GetSafeHwnd());
    // The button is 140 x 20, so (200, 60) lies outside it. Mouse capture, checked just before, is
    // what lets a real release out there reach the button; it must be given up even though nothing
    // toggles.
    pt::MouseUp(btn->GetSafeHwnd(), 200, 60);
    pt::Pump();
    EXPECT_EQ(btn->GetCheckState(), 0);
    EXPECT_TRUE(host.commands.empty());
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST(DlgCheckBtn, DrawsTheTickOnlyWhenCheckedAndACheckImageInsteadOfIt)
{
    CHost host;
    CDlgCheckBtn* btn = MakeButton(&host, 1004, CRect(10, 10, 150, 30));
    pt::Pump();
    const CRect box = btn->GetBoxRect(CRect(0, 0, 140, 20));
    // The default box is 13 x 13 at the left edge, centred vertically: (20 - 13) / 2 gives 3, so
    // it spans rows 3 to 15.
    EXPECT_EQ(box, CRect(0, 3, 13, 16));
    EXPECT_EQ(CountColour(pt::CaptureWindow(btn->GetSafeHwnd()), box, kTick), 0);
    btn->SetCheckState(1);
    pt::Pump();
    EXPECT_GT(CountColour(pt::CaptureWindow(btn->GetSafeHwnd()), box, kTick), 10);

    // A 16 x 16 check image sets the box size and replaces the tick.
    auto* check = new Gdiplus::Bitmap(16, 16, PixelFormat32bppARGB);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            check->SetPixel(x, y, Gdiplus::Color(255, 200, 0, 0));
    btn->SetImages(check, nullptr);
    // The box has to be asked for again, because its size now follows the image rather than the
    // default 13 x 13.
    const CRect big = btn->GetBoxRect(CRect(0, 0, 140, 20));
    EXPECT_EQ(big.Size(), CSize(16, 16));
    btn->Invalidate();
    pt::Pump();
    pt::Capture cap = pt::CaptureWindow(btn->GetSafeHwnd());
    EXPECT_EQ(CountColour(cap, big, kTick), 0);
    // The image is opaque and one flat colour, so its middle pixel can be compared exactly.
    EXPECT_EQ(cap.at(big.left + 8, big.top + 8), RGB(200, 0, 0));
}

TEST(DlgCheckBtn, HoverRingFollowsTheMouse)
{
    CHost host;
    CDlgCheckBtn* btn = MakeButton(&host, 1005, CRect(10, 10, 150, 30));
    pt::Pump();
    const CRect box = btn->GetBoxRect(CRect(0, 0, 140, 20));
    const CPoint ring(box.left + 1, box.top + 1);   // the inner box's top-left pixel
    // Taken before the mouse moves, as the reference for both the hover change and the return to
    // normal after WM_MOUSELEAVE.
    const COLORREF plain = pt::CaptureWindow(btn->GetSafeHwnd()).at(ring.x, ring.y);
    pt::MouseMove(btn->GetSafeHwnd(), 60, 10);
    pt::Pump();
    EXPECT_TRUE(btn->IsHover());
    const COLORREF hot = pt::CaptureWindow(btn->GetSafeHwnd()).at(ring.x, ring.y);
    EXPECT_NE(hot, plain);
    EXPECT_GT(GetRValue(hot), GetBValue(hot) + 100);   // orange
    ::SendMessageW(btn->GetSafeHwnd(), WM_MOUSELEAVE, 0, 0);
    pt::Pump();
    EXPECT_FALSE(btn->IsHover());
    EXPECT_EQ(pt::CaptureWindow(btn->GetSafeHwnd()).at(ring.x, ring.y), plain);
}

TEST(CheckBtnGroup, BehavesLikeRadioButtons)
{
    CHost host;
    CDlgCheckBtn* a = MakeButton(&host, 1, CRect(10, 10, 100, 30), L"日线");
    CDlgCheckBtn* b = MakeButton(&host, 2, CRect(10, 35, 100, 55), L"周线");
    CDlgCheckBtn* c = MakeButton(&host, 3, CRect(10, 60, 100, 80), L"月线");
    // Declared after the host, so the group is destroyed before the buttons it points to.
    CCheckBtnGroup group;
    group.AddButton(a);
    group.AddButton(b);
    group.AddButton(a);   // once only
    group.AddButton(c);
    group.AddButton(nullptr);
    // The four entries are a, b, c and the null pointer: the second a is dropped, but null is
    // stored. Code that walks the list must therefore expect null, as UncheckOthers and UncheckAll
    // do below.
    EXPECT_EQ(group.GetButtons().size(), 4u);
    a->SetCheckState(1);
    b->SetCheckState(1);
    c->SetCheckState(2);   // not "checked": left alone
    group.UncheckOthers(b);
    EXPECT_EQ(a->GetCheckState(), 0);
    EXPECT_EQ(b->GetCheckState(), 1);
    EXPECT_EQ(c->GetCheckState(), 2);
    group.UncheckAll();
    EXPECT_EQ(b->GetCheckState(), 0);
    // Once removed, b keeps its check through the next UncheckAll.
    group.RemoveButton(b);
    b->SetCheckState(1);
    group.UncheckAll();
    EXPECT_EQ(b->GetCheckState(), 1);
}

TEST(DlgCheckBtn, RenderedInBothSkins)
{
    // The skin manager is shared by the whole process, so the current skin is remembered and put
    // back after the loop.
    const int old = CSkinManager::GetSkinType();
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // Colours are read after the switch, since they belong to the active skin.
        const COLORREF bk = CSkinManager::Ins()->GetOneColor(ESOCClientBk);
        const COLORREF text = CSkinManager::Ins()->GetOneColor(ESOCStaticText);
        CHost host(bk);
        CDlgCheckBtn* on = MakeButton(&host, 11, CRect(12, 12, 200, 32), L"显示网格线");
        CDlgCheckBtn* off = MakeButton(&host, 12, CRect(12, 40, 200, 60), L"显示坐标");
        CDlgCheckBtn* dis = MakeButton(&host, 13, CRect(12, 68, 200, 88), L"不可用选项");
        for (CDlgCheckBtn* b : {on, off, dis}) {
            b->SetTextFont(12, L"宋体", FALSE);
            b->SetTextColour(text);
        }
        on->SetCheckState(1);
        dis->EnableWindow(FALSE);
        host.Invalidate();
        pt::Pump();
        ASSERT_TRUE(pt::RenderToPng(host.GetSafeHwnd(),
                                    pt::OutputPath(skin ? "checkbtn_white.png" : "checkbtn_black.png")));
        pt::Capture cap = pt::CaptureWindow(host.GetSafeHwnd());
        // This point is right of and below every button, so it shows the host's own background.
        EXPECT_EQ(cap.at(250, 100), bk);
        EXPECT_EQ(cap.at(12 + 120, 12 + 18), bk);   // the button's own background is the parent's brush
        // The strip x 12 to 25 covers the 13-pixel box. The caption is searched from x 28, which
        // keeps the tick out of that count.
        EXPECT_GT(CountColour(cap, CRect(12, 12, 26, 32), kTick), 10);
        EXPECT_EQ(CountColour(cap, CRect(12, 40, 26, 60), kTick), 0);
        EXPECT_GT(CountNear(cap, CRect(28, 12, 200, 32), text), 5);   // caption in the skin's colour
    }
    CSkinManager::Ins()->ChangeSkinType(old, CString(), false);
}
