// CNCButton: clicks reach the parent as WM_COMMAND only when completed, hit
// testing, the image frame and colours of each state, captions by language,
// repainting in client and window coordinates, and a rendered strip of states.
#include "ctl_test_support.h"

#include "ctrlpack/NCButton.h"

#include <memory>
#include <string>

using namespace ctltest;

namespace {

// The click test compares the whole wParam of WM_COMMAND with this id, so the high word, where a
// notification code would sit, has to be 0.
constexpr UINT kId = 4660;

// A strip of n frames, w x h each, frame i filled with colours[i].
std::unique_ptr<Gdiplus::Bitmap> MakeFrames(int w, int h, const std::vector<Gdiplus::Color>& colours)
{
    // Frames are stacked from top to bottom: four colours with h = 20 give a bitmap 80 rows high,
    // and frame 2 fills rows 40 to 59.
    auto bmp = std::make_unique<Gdiplus::Bitmap>(w, h * int(colours.size()), PixelFormat32bppARGB);
    Gdiplus::Graphics g(bmp.get());
    for (size_t i = 0; i < colours.size(); ++i) {
        Gdiplus::SolidBrush br(colours[i]);
        g.FillRectangle(&br, 0, int(i) * h, w, h);
    }
    return bmp;
}

// The colour at the centre of the button after drawing it on a white canvas.
COLORREF DrawnCentre(CNCButton& btn)
{
    // The button draws at its own rectangle, not at the origin, so the canvas must reach past its
    // right and bottom edges. A button at (10, 10, 50, 30) gets a 60 x 40 canvas and is read at
    // (30, 20).
    CRect rc = btn.GetRect();
    Gdiplus::Bitmap canvas(rc.right + 10, rc.bottom + 10, PixelFormat32bppARGB);
    {
        // The Graphics lives in an inner scope so that its drawing is finished before the pixel is
        // read from the bitmap.
        Gdiplus::Graphics g(&canvas);
        Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
        // No test expects white, so a button that paints nothing at its centre fails the
        // comparison.
        g.FillRectangle(&white, 0, 0, rc.right + 10, rc.bottom + 10);
        btn.DrawButton(&g);
    }
    return PixelOf(canvas, rc.CenterPoint().x, rc.CenterPoint().y);
}

// Gives each test its own host window and a 100 x 30 button without an image at (20, 20). The
// button is no window of its own: tests call its mouse methods directly, then look at the messages
// logged by the host, the host's update rectangle or a drawn pixel.
class NCButtonTest : public SkinTest {
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        host = std::make_unique<CHost>();
        CRect rc(20, 20, 120, 50);
        btn.CreateButton(L"自选", &rc, host.get(), nullptr, 3, kId);
        // From here the rectangle counts from the host's client corner. The framed window in the
        // repaint test leaves this call out and so works in window coordinates.
        btn.SetClientDC(TRUE);
    }
    void TearDown() override
    {
        // The host window goes first, while everything SkinTest::SetUp prepared is still in place.
        host.reset();
        SkinTest::TearDown();
    }
    std::vector<T_Msg> Commands() const { return host->Of(WM_COMMAND); }

    std::unique_ptr<CHost> host;
    CNCButton btn;
};

} // namespace

TEST_F(NCButtonTest, OnlyACompletedClickSendsTheCommandToTheParent)
{
    enum Act { Down, Up, Leave, RUp, Disable, NotCreated };
    struct Case {
        const char* name;
        std::vector<Act> acts;
        int commands;
        // Tells the two mouse buttons apart: 0 for a left click, 1 for a right click. It is
        // compared only when a command is expected.
        LPARAM lParam;
    };
    // Leaving the button drops the press, so the release that follows counts as one without a
    // press. A right click needs only its release.
    const Case cases[] = {
        {"press and release", {Down, Up}, 1, 0},
        {"release without press", {Up}, 0, 0},
        {"press, leave, release", {Down, Leave, Up}, 0, 0},
        {"right click", {RUp}, 1, 1},
        {"disabled", {Disable, Down, Up}, 0, 0},
        {"not created", {NotCreated, Down, Up}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new button for each case keeps a press or a disabled state from reaching the next one.
        // The log is emptied after creation, so that only messages caused by the acts are counted.
        CNCButton b;
        CRect rc(10, 10, 60, 30);
        b.CreateButton(L"确认", &rc, host.get(), nullptr, 3, kId);
        host->m_log.clear();
        for (Act a : c.acts) {
            switch (a) {
            case Down: b.LButtonDown(FALSE); break;
            case Up: b.LButtonUp(FALSE); break;
            case Leave: b.MouseLeave(FALSE); break;
            case RUp: b.RButtonUp(FALSE); break;
            case Disable: b.EnableButton(FALSE, FALSE); break;
            case NotCreated: b.SetNotCreate(); break;
            }
        }
        auto cmds = Commands();
        // This must be an ASSERT, because cmds[0] is read below and does not exist when no command
        // came.
        ASSERT_EQ(int(cmds.size()), c.commands);
        if (c.commands) {
            EXPECT_EQ(cmds[0].wParam, WPARAM(kId));
            EXPECT_EQ(cmds[0].lParam, c.lParam);
        }
    }
}

TEST_F(NCButtonTest, TheCommandComesLastSoTheOwnerMayDropTheButton)
{
    // The copy keeps the host and id of the fixture's button, so its click reaches the same host,
    // while the test is free to delete it.
    auto owned = std::make_unique<CNCButton>(btn);
    // Starts as true so that the check below also fails when no command arrives at all.
    bool pressedDuringCommand = true;
    // The handler runs inside LButtonUp, since the results are checked without pumping messages in
    // between. LButtonUp must therefore clear the press before it sends the command and touch no
    // member afterwards: the object is already gone when the call returns to it.
    host->m_onMsg = [&](UINT msg, WPARAM, LPARAM) {
        if (msg != WM_COMMAND)
            return;
        // The state has to be read before the reset, which deletes the button.
        pressedDuringCommand = owned->IsPress() != FALSE;
        owned.reset();   // an owner rebuilding its button list
    };
    owned->LButtonDown(FALSE);
    owned->LButtonUp(FALSE);
    EXPECT_FALSE(pressedDuringCommand);
    EXPECT_EQ(owned, nullptr);
    ASSERT_EQ(Commands().size(), 1u);
}

TEST_F(NCButtonTest, HitTestingUsesTheRectangleOrTheDrawnArea)
{
    // The four values are insets from left, top, right and bottom. The rectangle (20, 20, 120, 50)
    // shrinks to (25, 22, 115, 48), with right and bottom exclusive, so x = 114 still hits and x =
    // 115 misses.
    btn.SetAreaOffset(CRect(5, 2, 5, 2));
    struct Case {
        CPoint pt;
        BOOL area;
        BOOL inside;
    };
    const Case cases[] = {
        {{20, 20}, FALSE, TRUE},    // top-left corner is inside
        {{119, 49}, FALSE, TRUE},   // last pixel
        {{120, 30}, FALSE, FALSE},  // right edge is outside
        {{70, 50}, FALSE, FALSE},   // bottom edge is outside
        {{22, 30}, FALSE, TRUE},
        {{22, 30}, TRUE, FALSE},    // in the left offset
        {{25, 22}, TRUE, TRUE},
        {{114, 47}, TRUE, TRUE},
        {{115, 47}, TRUE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y << " area " << c.area);
        EXPECT_EQ(btn.PtInButton(c.pt, c.area), c.inside);
    }
    btn.SetVisiable(FALSE);
    EXPECT_FALSE(btn.PtInButton(CPoint(50, 30)));
    // Made visible again so that the last check can fail only through the not-created mark.
    btn.SetVisiable(TRUE);
    btn.SetNotCreate();
    EXPECT_FALSE(btn.PtInButton(CPoint(50, 30)));
}

TEST_F(NCButtonTest, EachStateDrawsItsImageFrame)
{
    const Gdiplus::Color red(255, 220, 0, 0), green(255, 0, 200, 0), blue(255, 0, 0, 220), grey(255, 128, 128, 128);
    auto four = MakeFrames(40, 20, {red, green, blue, grey});
    auto two = MakeFrames(40, 20, {red, green});
    // The frame order is normal, hover, pressed, disabled. A checked button shares frame 2 with a
    // pressed one. With two frames, both checked and disabled fall back to frame 0.
    struct Case {
        const char* name;
        Gdiplus::Bitmap* image;
        UINT count;
        bool hover, press, check, disable;
        COLORREF expect;
    };
    const Case cases[] = {
        {"normal", four.get(), 4, false, false, false, false, RGB(220, 0, 0)},
        {"hover", four.get(), 4, true, false, false, false, RGB(0, 200, 0)},
        {"pressed", four.get(), 4, false, true, false, false, RGB(0, 0, 220)},
        {"checked", four.get(), 4, false, false, true, false, RGB(0, 0, 220)},
        {"disabled", four.get(), 4, false, false, false, true, RGB(128, 128, 128)},
        {"checked, two frames: no pressed frame", two.get(), 2, false, false, true, false, RGB(220, 0, 0)},
        {"hover, two frames", two.get(), 2, true, false, false, false, RGB(0, 200, 0)},
        {"disabled, two frames", two.get(), 2, false, false, false, true, RGB(220, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNCButton b;
        // The button is exactly one frame in size, 40 x 20, and has no caption, so the centre
        // pixel is the pure frame colour and can be compared without a tolerance.
        CRect rc(10, 10, 50, 30);
        // The button gets a bare pointer to a bitmap that the test owns and uses for several
        // cases. Automatic freeing stays off here, otherwise the first button would take the image
        // away from the next.
        b.CreateButton(L"", &rc, host.get(), c.image, c.count, kId);
        if (c.hover)
            b.MouseHover(FALSE);
        if (c.press)
            b.LButtonDown(FALSE);
        if (c.check)
            b.SetCheckStatus(TRUE, FALSE);
        if (c.disable)
            b.EnableButton(FALSE, FALSE);
        EXPECT_EQ(DrawnCentre(b), c.expect);
    }
}

TEST_F(NCButtonTest, PlainButtonsFillTheirStateColourAndLabelsStayPlain)
{
    // Alpha 0 in a GDI+ value still paints opaque.
    btn.SetTextBkgColor(Gdiplus::Color(0x00C8C8C8), Gdiplus::Color(0x004646E6), Gdiplus::Color(0x00E64646));
    // The caption would cross the centre pixel that is read below.
    btn.SetShowCaption(FALSE);
    EXPECT_EQ(DrawnCentre(btn), RGB(0xC8, 0xC8, 0xC8));
    btn.MouseHover(FALSE);
    EXPECT_EQ(DrawnCentre(btn), RGB(0x46, 0x46, 0xE6));
    btn.MouseLeave(FALSE);
    btn.SetCheckStatus(TRUE, FALSE);
    EXPECT_EQ(DrawnCentre(btn), RGB(0xE6, 0x46, 0x46));

    // A skin triple (COLORREF) keeps its red and blue where they belong.
    T_SkinThreeColor tc;
    tc.m_clrNormal = RGB(10, 20, 200);
    // Hover and select are the normal colour with red and blue exchanged. Mixing up the byte order
    // of COLORREF and GDI+ would turn (10, 20, 200) into (200, 20, 10) and fail the check.
    tc.m_clrHover = tc.m_clrSelect = RGB(200, 20, 10);
    // While the button is checked it draws the select colour, so the check is removed before the
    // normal one is read.
    btn.SetCheckStatus(FALSE, FALSE);
    btn.SetTextBkgColor(tc);
    EXPECT_EQ(DrawnCentre(btn), RGB(10, 20, 200));

    CNCButton label;
    CRect rc(10, 10, 80, 30);
    // Created with a frame count of 0, this one ignores the mouse: after MouseHover it still draws
    // 30, not the hover value 90.
    label.CreateButton(L"可选周期:", &rc, host.get(), nullptr, 0, 30002);
    label.SetShowCaption(FALSE);
    label.SetTextBkgColor(Gdiplus::Color(255, 30, 30, 30), Gdiplus::Color(255, 90, 90, 90),
                          Gdiplus::Color(255, 150, 150, 150));
    label.MouseHover(FALSE);
    EXPECT_EQ(DrawnCentre(label), RGB(30, 30, 30));
}

TEST_F(NCButtonTest, TheCaptionShownFollowsTheLanguage)
{
    // Slot 0 holds the traditional caption and slot 1 the simplified one. GetCaption without an
    // argument picks the slot by language, with an index it reads that slot whatever the language
    // is.
    btn.SetCaption(L"編輯", FALSE, 0);
    btn.SetCaption(L"编辑", FALSE, 1);
    CNCButton::SetLanguageStatus(TRUE);
    EXPECT_EQ(btn.GetCaption(), CString(L"编辑"));
    CNCButton::SetLanguageStatus(FALSE);
    EXPECT_EQ(btn.GetCaption(), CString(L"編輯"));
    EXPECT_EQ(btn.GetCaption(1), CString(L"编辑"));
    // A missing traditional caption falls back to the simplified one.
    btn.SetCaption(L"", FALSE, 0);
    EXPECT_EQ(btn.GetCaption(), CString(L"编辑"));
    // The language is static and shared by all buttons, so it is set back to simplified for the
    // tests that run after this one.
    CNCButton::SetLanguageStatus(TRUE);
}

TEST_F(NCButtonTest, RepaintingTouchesOnlyTheButtonsAreaInEitherCoordinateSystem)
{
    // The first paint must be done before measuring. Otherwise the update rectangle would still
    // cover more than the button's own area.
    pt::Pump();
    RECT upd{};
    EXPECT_FALSE(::GetUpdateRect(host->m_hWnd, &upd, FALSE));
    btn.MouseHover(TRUE);
    ASSERT_TRUE(::GetUpdateRect(host->m_hWnd, &upd, FALSE));
    EXPECT_EQ(CRect(upd), CRect(20, 20, 120, 50));
    btn.MouseLeave(FALSE);   // no repaint asked
    pt::Pump();

    // Window coordinates on a framed window: the client part of the rectangle is invalidated.
    CHost framed(300, 200, RGB(255, 255, 255), WS_CAPTION | WS_BORDER);
    pt::Pump();
    CRect wr, cr;
    framed.GetWindowRect(&wr);
    framed.GetClientRect(&cr);
    framed.ClientToScreen(&cr);
    // The distance from the window's corner to its client corner, which is the frame and the title
    // bar.
    CPoint off(cr.left - wr.left, cr.top - wr.top);
    // With no offset both coordinate systems would be the same and the test would prove nothing.
    ASSERT_GT(off.y, 0);
    CNCButton nc;
    // In window coordinates the button starts 30 and 10 past the client corner and measures 60 x
    // 30, so the client rectangle to expect is (30, 10, 90, 40).
    CRect rc(off.x + 30, off.y + 10, off.x + 90, off.y + 40);
    nc.CreateButton(L"登录", &rc, &framed, nullptr, 3, 49008);
    nc.MouseHover(TRUE);
    ASSERT_TRUE(::GetUpdateRect(framed.m_hWnd, &upd, FALSE));
    EXPECT_EQ(CRect(upd), CRect(30, 10, 90, 40));
}

TEST_F(NCButtonTest, AnImageTheButtonFreesIsSharedByItsCopies)
{
    auto copy = std::make_unique<CNCButton>();
    {
        CNCButton original;
        CRect rc(10, 10, 50, 30);
        original.CreateButton(L"", &rc, host.get(), nullptr, 3, kId);
        original.SetAutoFreeImage(TRUE);
        // release() hands the bitmap over to the button, which was told just before to free its
        // image.
        original.SetImage(MakeFrames(40, 20, {Gdiplus::Color(255, 0, 160, 0)}).release());
        *copy = original;
    }
    // The original is destroyed by now. The image has to live until the last copy sharing it is
    // gone, or this would draw from freed memory.
    EXPECT_EQ(DrawnCentre(*copy), RGB(0, 160, 0));
}

TEST_F(NCButtonTest, StripOfStatesInBothSkins)
{
    for (int skin : {0, 1}) {
        UseSkin(skin);
        // Colours are fetched inside the loop, after UseSkin, because they belong to the current
        // skin.
        COLORREF back = CSkinManager::Ins()->GetOneColor(ESOCToolBarBk);
        CHost strip(560, 150, back);
        T_SkinThreeColor bk = CSkinManager::Ins()->GetThreeColor(ESTCButtonBk);
        T_SkinThreeColor tx = CSkinManager::Ins()->GetThreeColor(ESTCButtonText);
        const wchar_t* captions[] = {L"正常", L"悬停", L"按下", L"选中", L"禁用"};
        std::vector<CNCButton> plain(5), framed(5), icons(5), sys(4);
        auto icon = MakeFrames(24, 24,
                               {Gdiplus::Color(255, 90, 90, 100), Gdiplus::Color(255, 70, 140, 230),
                                Gdiplus::Color(255, 230, 70, 70), Gdiplus::Color(255, 60, 60, 60)});
        // Columns are 108 apart: 100 for the button and 8 for the gap. The index stands for the
        // same state in all three rows, in the order of the captions.
        for (int i = 0; i < 5; ++i) {
            CRect r1(10 + i * 108, 10, 110 + i * 108, 38);
            plain[size_t(i)].CreateButton(captions[i], &r1, &strip, nullptr, 3, 100 + i);
            plain[size_t(i)].SetTextBkgColor(bk);
            plain[size_t(i)].SetTextColor(tx);
            plain[size_t(i)].SetFont(CNCButton::T_NcFont(L"宋体", 10.5f));
            CRect r2(10 + i * 108, 48, 110 + i * 108, 76);
            framed[size_t(i)].CreateButton(captions[i], &r2, &strip, nullptr, 3, 200 + i);
            framed[size_t(i)].EnableDrawEx(TRUE);
            framed[size_t(i)].SetFont(CNCButton::T_NcFont(L"微软雅黑", 9.0f));
            CRect r3(10 + i * 108, 86, 34 + i * 108, 110);
            icons[size_t(i)].CreateButton(L"", &r3, &strip, icon.get(), 4, 300 + i);
        }
        for (std::vector<CNCButton>* row : {&plain, &framed, &icons}) {
            (*row)[1].MouseHover(FALSE);
            (*row)[2].LButtonDown(FALSE);
            (*row)[3].SetCheckStatus(TRUE, FALSE);
            (*row)[4].EnableButton(FALSE, FALSE);
        }
        for (int i = 0; i < 4; ++i) {
            CRect r(300 + i * 34, 114, 330 + i * 34, 140);
            sys[size_t(i)].CreateButton(L"", &r, &strip, nullptr, 3, 1599 + i);
            sys[size_t(i)].SetShowCaption(FALSE);
            sys[size_t(i)].SetSysIndex(i + 1);
            sys[size_t(i)].SetTextColor(tx);
        }
        sys[3].MouseHover(FALSE);
        sys[3].SetTextBkgColor(Gdiplus::Color(255, 200, 40, 40), Gdiplus::Color(255, 232, 17, 35),
                               Gdiplus::Color(255, 160, 20, 20));
        // Painting happens only when the host handles its paint message. The state changes above
        // asked for no repaint, so Invalidate and Pump must follow before anything is captured.
        strip.m_onPaint = [&](CDC* pDC) {
            Gdiplus::Graphics g(pDC->GetSafeHdc());
            g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
            for (std::vector<CNCButton>* row : {&plain, &framed, &icons})
                for (CNCButton& b : *row)
                    b.DrawButton(&g);
            for (CNCButton& b : sys)
                b.DrawSysButton(&g);
        };
        strip.Invalidate();
        pt::Pump();
        std::string name = skin == 0 ? "ctl_ncbutton_states_black.png" : "ctl_ncbutton_states_white.png";
        EXPECT_TRUE(pt::RenderToPng(strip.m_hWnd, pt::OutputPath(name)));
        pt::Capture cap = pt::CaptureWindow(strip.m_hWnd);
        // Hover and pressed backgrounds differ from the normal one (a corner pixel of each).
        COLORREF normal = cap.at(12, 12), hover = cap.at(12 + 108, 12), pressed = cap.at(12 + 216, 12);
        // The pixels lie 2 in from the corner of the first three plain buttons, at x = 12, 120 and
        // 228, clear of the centred captions.
        EXPECT_EQ(normal, bk.m_clrNormal);
        EXPECT_EQ(hover, bk.m_clrHover);
        EXPECT_EQ(pressed, bk.m_clrSelect);
    }
}
