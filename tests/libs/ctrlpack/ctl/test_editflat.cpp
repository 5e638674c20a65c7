// CEditFlat / CSpecialCEdit: the search box's icon posts its message to the owner,
// the text area still edits and notifies, the tip text is the cue, and the field,
// frame and icon take their colours.
#include "ctl_test_support.h"

#include "ctrlpack/SpecialCEdit.h"

#include <memory>

using namespace ctltest;

namespace {

// The fixture puts one search edit on a dark host window, and the tests drive it with simulated
// clicks and typing. Results are read from two places: the messages the host logged and the pixels
// of a captured window. Input, posted messages and painting take effect through the message queue,
// so pt::Pump comes between an action and its check.
constexpr UINT kEditId = 4661;
constexpr UINT kButtonMsg = 0x658;

// A 16 x 16 magnifier on transparent ground.
std::unique_ptr<Gdiplus::Bitmap> MakeMagnifier(Gdiplus::Color c)
{
    auto bmp = std::make_unique<Gdiplus::Bitmap>(16, 16, PixelFormat32bppARGB);
    Gdiplus::Graphics g(bmp.get());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::Pen pen(c, 2.0f);
    g.DrawEllipse(&pen, 2.0f, 2.0f, 9.0f, 9.0f);
    g.DrawLine(&pen, 10.0f, 10.0f, 14.0f, 14.0f);
    return bmp;
}

class EditTest : public SkinTest {
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        host = std::make_unique<CHost>(320, 120, RGB(18, 18, 22));
        icon = MakeMagnifier(Gdiplus::Color(255, 170, 170, 180));
        // ES_MULTILINE is passed on purpose: the first test expects the control to have dropped
        // it.
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE, CRect(20, 20, 242, 46),
                                host.get(), kEditId));
        edit.SetImage(icon.get(), FALSE);
        edit.SetButtonClickedMessageId(kButtonMsg);
        edit.SetOwner(host.get());
        edit.SetTipText(L"股票名称/代码/首字母");
        edit.SetBkColorref(RGB(25, 24, 30));
        edit.SetTextColor(RGB(230, 230, 230));
        // The window is 222 by 26, and its one-pixel border leaves the 220 by 24 given here. The
        // 30 reserves the icon's strip on the left, which GetIconRect reports as (0, 0, 30, 24).
        edit.SetEditArea(30, 0, 15, 0, 220, 24);
        pt::Pump();
        // Cleared only after pumping, so that messages caused by the set-up do not count in the
        // tests.
        host->m_log.clear();
    }
    void TearDown() override
    {
        // The edit is a child of the host's window, so it is destroyed first, while its handle is
        // still valid.
        edit.DestroyWindow();
        host.reset();
        SkinTest::TearDown();
    }
    std::unique_ptr<CHost> host;
    std::unique_ptr<Gdiplus::Bitmap> icon;
    CSpecialCEdit edit;
};

} // namespace

TEST_F(EditTest, TheIconPostsItsMessageToTheOwnerAndTheTextAreaEdits)
{
    EXPECT_EQ(edit.GetStyle() & ES_MULTILINE, 0u);
    EXPECT_EQ(edit.GetIconRect(), CRect(0, 0, 30, 24));

    // The icon is a small window over the field's left end.
    HWND icon = ::ChildWindowFromPoint(edit.m_hWnd, POINT{12, 12});
    // ChildWindowFromPoint returns the parent itself where no child lies and null outside it, so
    // both must be ruled out.
    ASSERT_NE(icon, edit.m_hWnd);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(::ChildWindowFromPoint(edit.m_hWnd, POINT{120, 12}), edit.m_hWnd);
    pt::Click(icon, 12, 12);
    pt::Pump();
    auto posted = host->Of(kButtonMsg);
    ASSERT_EQ(posted.size(), 1u);
    // The message carries the control's id and window handle, which lets one owner tell several
    // edits apart.
    EXPECT_EQ(posted[0].wParam, WPARAM(kEditId));
    EXPECT_EQ(posted[0].lParam, reinterpret_cast<LPARAM>(edit.m_hWnd));

    pt::Click(edit.m_hWnd, 120, 12);
    pt::Pump();
    // Still one: a click in the text area only sets the focus, which the typing below relies on.
    EXPECT_EQ(host->Of(kButtonMsg).size(), 1u);
    EXPECT_EQ(::GetFocus(), edit.m_hWnd);
    pt::TypeText(L"600000");
    pt::Pump();
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString(L"600000"));
    // WM_COMMAND holds the control id in the low word and the notification in the high word. Other
    // notifications may be logged too, so the log is searched for EN_CHANGE.
    bool changed = false;
    for (const T_Msg& m : host->Of(WM_COMMAND))
        changed = changed || (LOWORD(m.wParam) == kEditId && HIWORD(m.wParam) == EN_CHANGE);
    EXPECT_TRUE(changed);

    // Without a message id the icon does nothing.
    edit.SetButtonClickedMessageId(0);
    // The log was not cleared, so the count must stay at the one message from the first click.
    pt::Click(icon, 12, 12);
    pt::Pump();
    EXPECT_EQ(host->Of(kButtonMsg).size(), 1u);
}

TEST_F(EditTest, TipTextFieldFrameAndIconTakeTheirColours)
{
    EXPECT_EQ(edit.GetTipText(), CString(L"股票名称/代码/首字母"));
    EXPECT_EQ(edit.GetCueBanner(), CString(L"股票名称/代码/首字母"));

    CEditFlat flat;
    ASSERT_TRUE(flat.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 70, 242, 96), host.get(), 1546));
    flat.SetTipText(L"账号");
    flat.SetBkColorref(RGB(255, 255, 255));
    flat.SetFrameColor(RGB(200, 200, 200), RGB(0, 112, 255));
    pt::Pump();
    EXPECT_TRUE(pt::RenderToPng(host->m_hWnd, pt::OutputPath("ctl_edit_search.png")));
    pt::Capture cap = pt::CaptureWindow(host->m_hWnd);
    // Field colour right of the text area, the frame line, the icon's ring.
    EXPECT_EQ(cap.at(236, 33), RGB(25, 24, 30));
    EXPECT_EQ(cap.at(20, 20), edit.GetFrameColor(FALSE));
    EXPECT_EQ(cap.at(20, 70), RGB(200, 200, 200));
    // One pixel close to the pen colour is enough, since smoothing blends the edges of the ring
    // with the field.
    bool iconSeen = false;
    for (int x = 21; x < 50; ++x)
        for (int y = 21; y < 45; ++y)
            iconSeen = iconSeen || Near(cap.at(x, y), RGB(170, 170, 180), 30);
    EXPECT_TRUE(iconSeen);

    // Until now flat showed the first of its two frame colours; with the focus it must show the
    // second.
    flat.SetFocus();
    pt::Pump();
    EXPECT_EQ(pt::CaptureWindow(host->m_hWnd).at(20, 70), RGB(0, 112, 255));
    flat.DestroyWindow();
}
