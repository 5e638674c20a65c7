// The expand-tool panel: hit testing, tips by script, hover, commands posted to the
// owner (its own IDOK/IDCANCEL included), and how it looks in both skins.
#include "common/DlgExpandTool.h"

#include "afx.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "quotemodel/Language.h"

#include <gtest/gtest.h>

#include <vector>

namespace pt = platform::test;

namespace {

// The tool bar standing in as the owner: records the commands that reach it.
class COwner : public CWnd {
public:
    // VERIFY still evaluates its argument in release builds, so the window is created there too.
    // It has to be a real window, because commands posted to it arrive through its message queue.
    COwner() { VERIFY(CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP | WS_VISIBLE, 40, 40, 400, 60, nullptr, nullptr)); }
    ~COwner() override { DestroyWindow(); }
    std::vector<std::pair<WPARAM, LPARAM>> commands;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        // Commands are recorded and answered here without going to CWnd, so no default command
        // routing runs on them. Other messages keep their normal handling.
        if (msg == WM_COMMAND) {
            commands.emplace_back(wp, lp);
            return 0;
        }
        return CWnd::WindowProc(msg, wp, lp);
    }
};

struct LanguageScope {
    // This initialiser runs before the constructor body switches the language, so the destructor
    // restores the language that was in force when the scope opened.
    E_LanguageType old = CLanguage::GetInistance().GetLanguageType();
    explicit LanguageScope(E_LanguageType e) { CLanguage::GetInistance().SetLanguageType(e); }
    ~LanguageScope() { CLanguage::GetInistance().SetLanguageType(old); }
};

const int kW = 64, kH = 26, kGap = 4;

// Client rectangle of button i; neighbours start 68 pixels apart (64 wide plus a gap of 4). Button
// 2 spans x 140 to 204 and y 4 to 30, so its centre is (172, 17).
CRect ButtonRect(int i)
{
    return CRect(kGap + i * (kW + kGap), kGap, kGap + i * (kW + kGap) + kW, kGap + kH);
}

// The panel as the tool bar sets it up: four buttons 14000..14003 and their tips.
struct Panel {
    // Declared before the tool, which is given its address: members are destroyed in reverse
    // order, so the owner window outlives the panel.
    COwner owner;
    CDlgExpandTool tool{&owner};
    Panel()
    {
        VERIFY(tool.Create(CDlgExpandTool::IDD, &owner));
        const wchar_t* caps[] = {L"预警线", L"画笔", L"开收线", L"高低线"};
        const wchar_t* trad[] = {L"預警線", L"畫筆", L"開收線", L"高低線"};
        std::vector<CNCButton> buttons(4);
        CDlgExpandTool::TipMap tips;
        auto* skin = CSkinManager::Ins();
        for (int i = 0; i < 4; ++i) {
            buttons[i].CreateButton(caps[i], ButtonRect(i), &tool, nullptr, 3, 14000 + i);
            buttons[i].SetCaption(trad[i], FALSE, 0);
            buttons[i].SetClientDC(TRUE);
            buttons[i].SetFont(L"宋体", 9.0f);
            // Colours are read from the current skin while the panel is built, so a test that
            // wants another skin must switch it before constructing a Panel.
            const Gdiplus::Color text = Gdiplus::Color::FromCOLORREF(skin->GetOneColor(ESOCButtonText));
            const Gdiplus::Color textHot = Gdiplus::Color::FromCOLORREF(skin->GetOneColor(ESOCButtonTextHot));
            buttons[i].SetTextColor(text, textHot, textHot);
            COLORREF bk = skin->GetOneColor(ESOCToolBarBk);
            COLORREF hot = skin->GetOneColor(ESOCToolBarSep);
            buttons[i].SetTextBkgColor(Gdiplus::Color::FromCOLORREF(bk), Gdiplus::Color::FromCOLORREF(hot),
                                       Gdiplus::Color::FromCOLORREF(hot));
            buttons[i].SetTextFrameColor(Gdiplus::Color::FromCOLORREF(hot), Gdiplus::Color::FromCOLORREF(hot),
                                         Gdiplus::Color::FromCOLORREF(hot));
            buttons[i].SetBtnBkgColor(bk);
            buttons[i].EnableDrawEx(TRUE);
            // The tip pair holds the simplified text first and the traditional one second;
            // GetTipText picks between them by the current language.
            tips[14000 + i] = {caps[i], trad[i]};
        }
        tool.SetButtons(buttons);
        tool.SetTipTexts(tips);
        // The size leaves a gap on all four sides: 4 * 68 + 4 = 276 wide and 26 + 8 = 34 high,
        // while the last button ends at x = 272.
        tool.SetWindowPos(nullptr, 60, 100, 4 * (kW + kGap) + kGap, kH + 2 * kGap, SWP_NOZORDER | SWP_NOACTIVATE);
        tool.ShowWindow(SW_SHOWNA);
        pt::Pump();
    }
};

} // namespace

TEST(DlgExpandTool, HitTestsTipsAndButtonsById)
{
    Panel p;
    EXPECT_EQ(p.tool.HitTestButton(ButtonRect(2).CenterPoint()), 14002);
    // (1, 1) lies in the 4-pixel margin, outside all the buttons, and -1 is the answer for no
    // button.
    EXPECT_EQ(p.tool.HitTestButton(CPoint(1, 1)), -1);
    {
        LanguageScope simp(ELTSimplifiedChinese);
        EXPECT_EQ(p.tool.GetTipText(14001), CString(L"画笔"));
    }
    {
        LanguageScope trad(ELTTraditionalChinese);
        EXPECT_EQ(p.tool.GetTipText(14001), CString(L"畫筆"));
    }
    EXPECT_TRUE(p.tool.GetTipText(15000).IsEmpty());
    EXPECT_EQ(p.tool.GetButtonById(14003).GetControlId(), 14003u);
    EXPECT_EQ(p.tool.GetButtonById(1).GetControlId(), 0u);   // the blank stand-in
    // AddToTotal returns the tool so that calls can be chained. The first arguments add up (5 + 3
    // = 8), while GetSize reports 80, the second argument of the last call, and not a sum.
    EXPECT_EQ(p.tool.AddToTotal(5, 90)->AddToTotal(3, 80)->GetTotal(), 8);
    EXPECT_EQ(p.tool.GetSize(), 80);
}

TEST(DlgExpandTool, HoverShowsTheTipAndAnEmptySpotOnlyHidesIt)
{
    // The tip text depends on the language, so it is fixed before the panel exists and restored
    // after the panel is gone.
    LanguageScope simp(ELTSimplifiedChinese);
    Panel p;
    CPoint on = ButtonRect(0).CenterPoint();
    pt::MouseMove(p.tool.GetSafeHwnd(), on.x, on.y);
    pt::Pump();
    EXPECT_EQ(p.tool.GetHoverId(), 14000);
    EXPECT_TRUE(p.tool.GetButtonById(14000).IsHover());
    EXPECT_TRUE(p.tool.GetTipWnd().IsShowing());
    EXPECT_EQ(p.tool.GetTipWnd().GetShowText(), CString(L"预警线"));

    // The mouse goes straight from one button to the next with no leave message between, so the
    // move itself must clear the first button's hover state.
    CPoint next = ButtonRect(1).CenterPoint();
    pt::MouseMove(p.tool.GetSafeHwnd(), next.x, next.y);
    pt::Pump();
    EXPECT_EQ(p.tool.GetHoverId(), 14001);
    EXPECT_FALSE(p.tool.GetButtonById(14000).IsHover());
    EXPECT_EQ(p.tool.GetTipWnd().GetShowText(), CString(L"画笔"));

    // Hiding the tip and ending the hover are separate steps: a move onto an empty spot hides the
    // tip, and the hovered id is reset to -1 by WM_MOUSELEAVE.
    pt::MouseMove(p.tool.GetSafeHwnd(), 1, 1);   // between buttons
    pt::Pump();
    EXPECT_FALSE(p.tool.GetTipWnd().IsShowing());
    EXPECT_EQ(p.tool.GetHoverId(), 14001);       // still hovered

    ::SendMessageW(p.tool.GetSafeHwnd(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(p.tool.GetHoverId(), -1);
    EXPECT_FALSE(p.tool.GetButtonById(14001).IsHover());
}

TEST(DlgExpandTool, CommandsArePostedToTheOwnerAndThePanelActsOnNone)
{
    Panel p;
    CPoint on = ButtonRect(3).CenterPoint();
    pt::Click(p.tool.GetSafeHwnd(), on.x, on.y);
    pt::Pump();
    ASSERT_EQ(p.owner.commands.size(), 1u);
    EXPECT_EQ(LOWORD(p.owner.commands[0].first), 14003);
    // The command carries no control handle in lParam, unlike the notice of a native button.
    EXPECT_EQ(p.owner.commands[0].second, 0);

    p.owner.commands.clear();
    // One command is posted and the other sent, to cover both ways in. Neither may reach the owner
    // before the queue is pumped, even though the sent one has been handled by then.
    EXPECT_TRUE(::PostMessageW(p.tool.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0));
    ::SendMessageW(p.tool.GetSafeHwnd(), WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(p.owner.commands.empty());   // posted, not sent
    pt::Pump();
    ASSERT_EQ(p.owner.commands.size(), 2u);
    // A plain dialog would close on IDOK or IDCANCEL, so the panel must still exist and be visible
    // after both.
    EXPECT_TRUE(::IsWindow(p.tool.GetSafeHwnd()));
    EXPECT_TRUE(p.tool.IsWindowVisible());
}

TEST(DlgExpandTool, RenderedInBothSkins)
{
    const int old = CSkinManager::GetSkinType();
    LanguageScope simp(ELTSimplifiedChinese);
    for (int skin : {0, 1}) {
        // The skin is switched before the Panel is built, since its constructor copies the skin's
        // colours into the buttons.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        Panel p;
        CPoint on = ButtonRect(1).CenterPoint();
        pt::MouseMove(p.tool.GetSafeHwnd(), on.x, on.y);   // one button hot
        pt::Pump();
        ASSERT_TRUE(pt::RenderToPng(p.tool.GetSafeHwnd(),
                                    pt::OutputPath(skin ? "expandtool_white.png" : "expandtool_black.png")));
        pt::Capture cap = pt::CaptureWindow(p.tool.GetSafeHwnd());
        const COLORREF bk = CSkinManager::Ins()->GetOneColor(ESOCToolBarBk);
        // Sampled three pixels in from the corner, at (7, 7), to read the button's background
        // instead of its edge.
        EXPECT_EQ(cap.at(ButtonRect(0).left + 3, ButtonRect(0).top + 3), bk);
        EXPECT_EQ(cap.at(1, 1), bk);   // the gaps too
        // Button 1 is under the mouse, so its background at (75, 7) must differ from the tool
        // bar's.
        EXPECT_NE(cap.at(ButtonRect(1).left + 3, ButtonRect(1).top + 3), bk);   // the hot one
    }
    CSkinManager::Ins()->ChangeSkinType(old, CString(), false);
}
