// The tip boxes' layouts as the program opens them: from the zip resource 2601
// (resource type 4), in the black and the white skin, with their sizes, names,
// colours and close-button strip; the rich edit that replaces the message label
// at run time; a modal answer.
#include "dui_test_support.h"

#include <cstdlib>

using namespace duitest;

namespace {

// Opens every listed tip layout as a real window and compares its geometry, control names and
// captured pixels with what each skin should give. OpenTip creates a TipBox that owns itself,
// shows it and pumps messages, after which a test reads controls through pm() and colours through
// a capture. Flat areas are compared exactly with a Look, while text and glyphs, whose edges are
// blended, are judged by counting pixels close to a colour. The later tests rebuild a box's
// content at run time, answer a modal box from inside its loop, and click at a screen position
// that both shadows cover.
struct Look {
    COLORREF frame, border, title, separator, caption, main, other, otherBorder;
};

// Colours as the skins give them (COLORREF: 0x00BBGGRR).
const Look kBlack{RGB(0x2C, 0x2C, 0x2C), RGB(0x2C, 0x2C, 0x2C), RGB(0x38, 0x38, 0x38), RGB(0x38, 0x38, 0x38),
                  RGB(0xC8, 0xC8, 0xC8), RGB(0xFF, 0x53, 0x56), RGB(0x38, 0x38, 0x38), CLR_INVALID};
// Here otherBorder is a real colour, since the white skin outlines its buttons. kBlack keeps
// CLR_INVALID in that field, and the layout test reads it just when white is true.
const Look kWhite{RGB(0xFA, 0xFA, 0xFA), RGB(0xE2, 0xE2, 0xE2), RGB(0xFA, 0xFA, 0xFA), RGB(0xE8, 0xE8, 0xE8),
                  RGB(0x33, 0x33, 0x33), RGB(0xFF, 0x15, 0x2F), RGB(0xFF, 0xFF, 0xFF), RGB(0xE8, 0xE8, 0xE8)};

// Compares channel by channel, with the tolerance inclusive: at tol 48 a channel of 0xC8 (200)
// accepts 152 to 248. All three channels have to pass, so a strong difference in one of them is
// enough to reject a pixel.
bool Near(COLORREF a, COLORREF b, int tol = 48)
{
    return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= tol &&
           std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= tol &&
           std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= tol;
}

// Treats the rectangle as Windows does, with right and bottom excluded: Rect(316, 13, 328, 25)
// visits 12 x 12 = 144 pixels. Nothing is clamped here, so the caller passes a rectangle that lies
// inside the capture; an empty one gives 0.
int CountNear(const pt::Capture& cap, RECT r, COLORREF color, int tol = 48)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += Near(cap.at(x, y), color, tol) ? 1 : 0;
    return n;
}

// A tip box the way the program makes one: the layout path, resource type 4
// (the "ZIPRES" resource 2601), and its own window shadow.
class TipBox : public CXMLWnd {
public:
    TipBox(LPCTSTR path, bool white) : CXMLWnd(path), m_white(white) {}
    UILIB_RESOURCETYPE GetResourceType() const override { return UILIB_RESOURCETYPE(4); }
    LPCTSTR GetResourceID() const override { return MAKEINTRESOURCE(2601); }
    // The base handles each message first and its result is returned unchanged. The shadow is
    // attached during WM_CREATE, when m_hWnd is already valid, and for other messages nothing is
    // added.
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT r = CXMLWnd::HandleMessage(uMsg, wParam, lParam);
        if (uMsg == WM_CREATE) {
            m_shadow.Create(m_hWnd);
            // The layout test repeats these two sizes when it works out the shadow's rectangle, so
            // a change here has to be made there too. With the position at 0, 0 the shadow reaches
            // equally far on all four sides.
            m_shadow.SetSize(m_white ? 2 : 5);
            m_shadow.SetPosition(0, 0);
            m_shadow.SetDarkness(20);
            m_shadow.SetSharpness(2);
        }
        return r;
    }
    // The box owns itself: it has to be made with new, and its pointer is dead once the window is
    // destroyed. Tests therefore copy the window and shadow handles first. The base is called
    // before the delete because no member may be touched afterwards.
    void OnFinalMessage(HWND hWnd) override
    {
        CXMLWnd::OnFinalMessage(hWnd);
        delete this;
    }
    // Whichever button is clicked, its name is recorded and the box closes with IDOK. The name is
    // copied into the vector before Close, so it stays readable after the box and its controls are
    // gone.
    void OnClick(TNotifyUI& msg) override
    {
        if (clicked)
            clicked->push_back(msg.pSender->GetName().GetData());
        Close(IDOK);
    }
    CPaintManagerUI& pm() { return m_PaintManager; }
    // Read this while the box is alive; the handle can then be kept to check that the shadow went
    // with its window.
    HWND Shadow() const { return m_shadow.GetHWND(); }
    // Optional and borrowed: null records nothing, and a vector set here has to outlive the box.
    std::vector<std::wstring>* clicked = nullptr;

private:
    CWndShadow m_shadow;
    bool m_white;
};

// Returns a shown box that will delete itself, or null when the window could not be created, which
// the tests turn into a failed assertion. The caller ends it with DestroyWindow and does not
// delete it.
TipBox* OpenTip(const std::wstring& path, bool white)
{
    auto* box = new TipBox(path.c_str(), white);
    HWND h = box->Create(nullptr, L"Tips", 0x96C80000, 0);
    if (!h) {
        return nullptr;
    }
    box->CenterWindow();
    box->ShowWindow(true, true);
    // Runs the queued messages before the box is handed out, so that callers can go straight to
    // control positions and pixels.
    pt::Pump();
    return box;
}

// What one button should look like. The main flag picks both the expected fill and the label
// colour: the main button is red with light text in either skin.
struct Button {
    const wchar_t* name;
    const wchar_t* text;
    bool main;
};

} // namespace

class Tips : public DuiTest {};

TEST_F(Tips, LayoutsFromTheZipResourceInBothSkins)
{
    struct Layout {
        const wchar_t* file;
        // Listed from left to right as on screen. The index goes into the expected x position, so
        // reordering the entries changes the geometry being checked.
        std::vector<Button> buttons;
        bool plainFrame;  // 0xFF242424 / 0xFFFFFFFF frames
    };
    const Layout layouts[] = {
        {L"TipOk.xml", {{L"MB_Ok", L"确定", true}}, true},
        {L"TipCancelOk.xml", {{L"MB_Cancel", L"取消", false}, {L"MB_Ok", L"确定", true}}, false},
        {L"TipYesNo.xml", {{L"MB_Cancel", L"否", false}, {L"MB_Yes", L"是", true}}, false},
        {L"TipYesNoCancel.xml", {{L"MB_Cancel", L"取消", false}, {L"MB_Yes", L"是", true}, {L"MB_No", L"否", false}}, false},
        {L"TipIndexHelp.xml", {{L"MB_Ok", L"使用详解", true}}, true},
    };
    for (bool white : {false, true}) {
        const Look& look = white ? kWhite : kBlack;
        for (const Layout& l : layouts) {
            std::wstring path = std::wstring(white ? L"Tips\\white\\" : L"Tips\\black\\") + l.file;
            // The path holds plain ASCII, so narrowing it one character at a time loses nothing.
            SCOPED_TRACE(testing::Message() << (white ? "white " : "black ") << std::string(path.begin(), path.end()));
            TipBox* box = OpenTip(path, white);
            ASSERT_NE(box, nullptr);
            HWND h = box->GetHWND();
            CPaintManagerUI& pm = box->pm();
            RECT rw;
            GetWindowRect(h, &rw);
            EXPECT_EQ(rw.right - rw.left, 344);
            EXPECT_EQ(rw.bottom - rw.top, 150);
            EXPECT_EQ(pm.GetMinInfo().cx, 344);
            // The strip that drags the window ends at 32, although the title row is 38 high.
            EXPECT_EQ(pm.GetCaptionRect().bottom, 32);
            EXPECT_EQ(pm.GetSizeBox().right, 4);
            // This is the shadow the layout asks for, separate from TipBox's own m_shadow; an open
            // box therefore has two.
            EXPECT_TRUE(pm.GetShadow()->IsShowShadow());
            EXPECT_EQ(pm.GetFontInfo(2)->iSize, 18);
            EXPECT_TRUE(pm.GetFontInfo(2)->bBold);
            // Font 3 is also the one given to the rich edit in the run-time test.
            EXPECT_EQ(pm.GetFontInfo(3)->iSize, 14);
            // Title row: caption 250 x 38 at 20 (black) or 19 (white); close button 12 x 12.
            CControlUI* caption = pm.FindControl(L"caption");
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(std::wstring(caption->GetText()), L"提示");
            EXPECT_TRUE(SameRect(caption->GetPos(), Rect(white ? 19 : 20, 0, white ? 269 : 270, 38)))
                << Show(caption->GetPos());
            CControlUI* close = pm.FindControl(L"closebtn");
            ASSERT_NE(close, nullptr);
            EXPECT_TRUE(SameRect(close->GetPos(), Rect(316, 13, 328, 25))) << Show(close->GetPos());
            EXPECT_EQ(std::wstring(close->GetToolTip()), L"关闭");
            CControlUI* content = pm.FindControl(L"content");
            ASSERT_NE(content, nullptr);
            // The label has to be a direct child of "contents", because the run-time test replaces
            // it by emptying that container.
            EXPECT_EQ(content->GetParent(), pm.FindControl(L"contents"));
            EXPECT_TRUE(SameRect(content->GetPos(), Rect(20, 51, 320, 75))) << Show(content->GetPos());
            // Buttons 63 x 30 in 65-pixel cells, 8 apart, 50 from the right, 24 from the bottom.
            int n = int(l.buttons.size());
            for (int i = 0; i < n; ++i) {
                CControlUI* b = pm.FindControl(l.buttons[size_t(i)].name);
                ASSERT_NE(b, nullptr);
                EXPECT_EQ(std::wstring(b->GetText()), l.buttons[size_t(i)].text);
                // Counts back from the right edge, 73 being a 65-pixel cell plus the gap of 8.
                // With three buttons the lefts are 83, 156 and 229; a single button also lands at
                // 229. Since a button fills 63 of its 65 pixels, the last one ends at 292, which
                // is 52 from the right edge.
                int left = 344 - 50 - 65 - (n - 1 - i) * 73;
                EXPECT_TRUE(SameRect(b->GetPos(), Rect(left, 96, left + 63, 126))) << Show(b->GetPos());
            }
            // The pixels.
            pt::Capture cap = pt::CaptureWindow(h);
            // The sample points below assume this width, (343, 140) being in the last column, so a
            // capture of another size stops the test here.
            ASSERT_EQ(cap.width, 344);
            // The two single-button layouts use their own frame colour; the others take the
            // skin's.
            COLORREF frame = l.plainFrame ? (white ? RGB(0xFF, 0xFF, 0xFF) : RGB(0x24, 0x24, 0x24)) : look.frame;
            // Row 80 lies between the label, which ends at 75, and the buttons, which start at 96,
            // so nothing but the frame is drawn there.
            EXPECT_EQ(cap.at(100, 80), frame);
            EXPECT_EQ(cap.at(0, 80), look.border);
            EXPECT_EQ(cap.at(343, 140), look.border);
            // A point in the title row between the caption and the close button. The white skin's
            // title takes the frame colour, which differs for the plain layouts (0xFF against
            // 0xFA); the black skin has a separate title colour.
            EXPECT_EQ(cap.at(290, 5), white ? frame : look.title);
            EXPECT_EQ(cap.at(100, 38), look.separator);
            // Row 38 is the separator directly under the title row, and row 39 is frame again, so
            // the line is one pixel thick.
            EXPECT_EQ(cap.at(100, 39), frame);
            for (int i = 0; i < n; ++i) {
                const RECT& r = pm.FindControl(l.buttons[size_t(i)].name)->GetPos();
                // Three pixels in from the corner is past the outline and short of the label, so
                // this reads the plain fill.
                EXPECT_EQ(cap.at(r.left + 3, r.top + 3), l.buttons[size_t(i)].main ? look.main : look.other);
                if (white) {
                    // Halfway down the left edge, away from the corners. The main button is
                    // checked too: in the white skin it carries the same outline colour.
                    EXPECT_EQ(cap.at(r.left, r.top + 15), look.otherBorder);
                }
                // The label: white on red, white (black skin) or black (white skin) on the others.
                bool lightText = l.buttons[size_t(i)].main || !white;
                // A tolerance of 60 keeps the fill out of the count: 0x38 is 199 below 255, and
                // the main button's green channel is more than 170 below it. What remains is the
                // text itself.
                EXPECT_GT(CountNear(cap, r, lightText ? RGB(255, 255, 255) : RGB(0, 0, 0), 60), 10);
            }
            // The caption's text and the close glyph's normal look (left third of the strip).
            EXPECT_GT(CountNear(cap, Rect(20, 8, 60, 30), look.caption, 40), 20);
            COLORREF glyph = white ? RGB(0x99, 0x99, 0x99) : RGB(0x9A, 0x9A, 0x9A);
            EXPECT_GT(CountNear(cap, Rect(316, 13, 328, 25), glyph, 40), 8);
            if (std::wstring(l.file) == L"TipYesNoCancel.xml" || std::wstring(l.file) == L"TipOk.xml") {
                std::string png = std::string("duilib_tip_") + (white ? "white_" : "black_") +
                                  std::string(l.file, l.file + wcslen(l.file) - 4) + ".png";
                ASSERT_TRUE(pt::RenderToPng(h, pt::OutputPath(png)));
            }
            // The window's own shadow stands around it.
            HWND sh = box->Shadow();
            ASSERT_TRUE(IsWindow(sh));
            RECT rs;
            GetWindowRect(sh, &rs);
            // For the black skin the shadow window is 354 x 160 around a 344 x 150 box, for the
            // white one 348 x 154.
            int size = white ? 2 : 5;
            EXPECT_TRUE(SameRect(rs, Rect(rw.left - size, rw.top - size, rw.right + size, rw.bottom + size)));
            // From here on box and pm are dangling, as the box deletes itself with its window. The
            // handle in sh was copied before and can still be tested.
            DestroyWindow(h);
            pt::Pump();
            EXPECT_FALSE(IsWindow(sh));
        }
    }
}

TEST_F(Tips, ARichEditTakesTheLabelsPlaceAtRunTime)
{
    // The caller states the line count and the text width, and both the edit and the window are
    // sized from them: 2 lines at 450 give a 490 x 145 window, 3 lines at 500 give 540 x 165.
    struct Case {
        bool white;
        std::wstring message;
        int lines, textWidth;
    } cases[] = {
        {false, L"当前版本过低，请升级到最新版本后再使用该功能。", 2, 450},
        {true, L"画线已修改，是否保存到模板？\n保存后，所有使用该模板的页面都会更新。\n否则修改只在本页面有效。", 3, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.white ? "white" : "black");
        TipBox* box = OpenTip(c.white ? L"Tips\\white\\TipYesNo.xml" : L"Tips\\black\\TipYesNo.xml", c.white);
        ASSERT_NE(box, nullptr);
        HWND h = box->GetHWND();
        CPaintManagerUI& pm = box->pm();
        auto* contents = static_cast<CContainerUI*>(pm.FindControl(L"contents"));
        ASSERT_NE(contents, nullptr);
        // Destroys the old label, so a pointer to "content" taken earlier must not be used after
        // this.
        contents->RemoveAll();
        auto* rich = new CRichEditUI;
        // The container owns the edit from here on and deletes it with the window.
        contents->Add(rich);
        rich->SetMaxHeight(c.lines * 20);
        rich->SetMaxWidth(c.textWidth);
        rich->SetFont(3);
        // The 20 pixels on either side account for the 40 added to the text width when the window
        // is resized.
        rich->SetAttribute(L"padding", L"20,0,20,0");
        rich->SetTextColor(c.white ? 0xFF000000 : 0xFFFFFFFF);
        rich->SetText(c.message.c_str());
        rich->SetEnabled(false);
        static_cast<CLabelUI*>(pm.FindControl(L"caption"))->SetText(L"保存画线");
        // The 105 is the 51 pixels above the text plus 54 for the 30-high button row and the 24
        // below it.
        SetWindowPos(h, nullptr, 0, 0, c.textWidth + 40, c.lines * 20 + 105, SWP_NOZORDER | SWP_NOMOVE);
        // Resizing kept the top left corner in place, so the box has to be centred again for its
        // new size.
        box->CenterWindow();
        // The new layout has to be worked out and painted before positions and pixels are read.
        pt::Pump();
        EXPECT_EQ(pm.FindControl(L"content"), nullptr);  // the label went with its container's children
        EXPECT_TRUE(SameRect(rich->GetPos(), Rect(20, 51, 20 + c.textWidth, 51 + c.lines * 20))) << Show(rich->GetPos());
        EXPECT_EQ(std::wstring(rich->GetText()), c.message);
        // Buttons follow the new width: the main one 50 from the right.
        EXPECT_EQ(pm.FindControl(L"MB_Yes")->GetPos().right, c.textWidth + 40 - 52);
        // The text shows in its colour, though the edit is disabled (it only drops the caret).
        pt::Capture cap = pt::CaptureWindow(h);
        COLORREF ink = c.white ? RGB(0, 0, 0) : RGB(255, 255, 255);
        EXPECT_GT(CountNear(cap, rich->GetPos(), ink, 60), 40 * c.lines);
        // The area is wider than in the layout test (to 110, not 60) because the new caption has
        // four characters instead of two.
        EXPECT_GT(CountNear(cap, Rect(20, 8, 110, 30), c.white ? RGB(0x33, 0x33, 0x33) : RGB(0xC8, 0xC8, 0xC8), 40), 40);
        ASSERT_TRUE(pt::RenderToPng(h, pt::OutputPath(c.white ? "duilib_tip_white_richtext.png"
                                                               : "duilib_tip_black_richtext.png")));
        DestroyWindow(h);
    }
}

TEST_F(Tips, AModalTipAnswersWithTheButtonPressed)
{
    struct Case {
        const wchar_t* press;  // a button, or null for the Escape key
        // Escape ends the run with IDOK, not with the Cancel button's id. Code that asks a yes/no
        // question this way has to compare with IDYES rather than look for IDCANCEL.
        UINT expected;
    } cases[] = {{L"MB_Yes", IDYES}, {L"MB_Cancel", IDCANCEL}, {nullptr, IDOK}};
    // The owner: a plain skinned window.
    auto* owner = new TestWnd(LR"(<Window size="600,400"><Control bkcolor="#FF1E1E1E"/></Window>)");
    owner->deleteOnFinal = true;
    HWND ho = owner->Open();
    // Gives the owner a known place; with SWP_NOSIZE the two zeros for the size are ignored.
    SetWindowPos(ho, nullptr, 200, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    for (const Case& c : cases) {
        auto* w = new TestWnd(L"Tips\\black\\TipYesNo.xml", UILIB_ZIPRESOURCE);
        w->deleteOnFinal = true;
        w->closeOn = {{L"MB_Yes", IDYES}, {L"MB_Cancel", IDCANCEL}};
        HWND h = w->Create(ho, L"Tips", 0x96C80000, 0);
        ASSERT_TRUE(IsWindow(h));
        w->CenterWindow();
        // Centred over its owner.
        RECT rt, ro;
        GetWindowRect(h, &rt);
        GetWindowRect(ho, &ro);
        // Halving the sums can round differently for odd and even sizes, hence the tolerance of
        // one pixel.
        EXPECT_NEAR((rt.left + rt.right) / 2, (ro.left + ro.right) / 2, 1);
        EXPECT_NEAR((rt.top + rt.bottom) / 2, (ro.top + ro.bottom) / 2, 1);
        bool ownerDisabled = false;
        int steps = 0;
        // The modal loop blocks this test, so the input has to come from inside it. The hook acts
        // once, for this dialog, and returns true when it did something. The order of the
        // condition matters: a call for another window does not use up the single step.
        auto old = platform::ui::SetModalHook([&](HWND dlg) {
            if (dlg != h || steps++ > 0)
                return false;
            // Sampled during the run, because the owner is enabled again by the time ShowModal
            // returns.
            ownerDisabled = !IsWindowEnabled(ho);
            if (c.press) {
                POINT p = CenterOf(w->pm().FindControl(c.press));
                pt::Click(h, p.x, p.y);
            } else {
                pt::KeyPress(VK_ESCAPE);  // the window's default key handling closes it
            }
            return true;
        });
        // The window is destroyed before this returns and w has deleted itself, so the checks
        // below use the copied handle and the locals.
        UINT id = w->ShowModal();
        // The hook refers to locals of this loop pass, so the previous one goes back before they
        // end.
        platform::ui::SetModalHook(std::move(old));
        EXPECT_EQ(id, c.expected);
        EXPECT_FALSE(IsWindow(h));
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(IsWindowEnabled(ho));
    }
    DestroyWindow(ho);
}

TEST_F(Tips, AClickOnTheScreenReachesTheButtonPastTheShadows)
{
    // The pointer as the window system routes it, over the box's shadows (the layout's and
    // the box's own, both made after the box and covering it), with and without a compositor.
    for (int compositor : {0, 1})
        for (bool white : {false, true}) {
            SCOPED_TRACE(std::to_string(compositor) + (white ? " white" : " black"));
            pt::SetCompositorRunning(compositor);
            std::vector<std::wstring> clicked;
            TipBox* box = OpenTip(std::wstring(white ? L"Tips\\white\\" : L"Tips\\black\\") + L"TipYesNo.xml", white);
            ASSERT_NE(box, nullptr);
            box->clicked = &clicked;
            HWND h = box->GetHWND();
            // Both handles are collected while the box is alive, as the click will close and
            // delete it.
            std::vector<HWND> shadows{box->Shadow(), box->pm().GetShadow()->GetHWND()};
            POINT p = CenterOf(box->pm().FindControl(L"MB_Yes"));
            // The click is given in screen coordinates and without a target window, so finding the
            // window under the pointer is part of what is tested.
            ClientToScreen(h, &p);
            for (HWND sh : shadows) {
                ASSERT_TRUE(IsWindowVisible(sh));
                RECT rs;
                GetWindowRect(sh, &rs);
                // Establishes that the point really lies inside both visible shadows. Without
                // this, the click could reach the button just because no shadow was in its way.
                EXPECT_TRUE(PtInRect(&rs, p));
            }
            pt::ClickAt(nullptr, p.x, p.y);
            pt::Pump();
            // One entry, so the click arrived and arrived once. The window being gone also shows
            // that OnClick ran through to Close.
            EXPECT_EQ(clicked, std::vector<std::wstring>{L"MB_Yes"});
            EXPECT_FALSE(IsWindow(h));
            // When the click missed, the box is still open and is removed here, so that it does
            // not cover the next pass.
            if (IsWindow(h))
                DestroyWindow(h);
            pt::Pump();
        }
    // Leaves neither of the forced states, 0 or 1, behind for the tests that follow.
    pt::SetCompositorRunning(-1);
}
