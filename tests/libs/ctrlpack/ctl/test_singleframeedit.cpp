// SingleFrameEdit (a number field with a frame by focus) and CNewSpinButtonCtrl (the flat
// up-down) as the filter bars use them.
#include "ctl_test_support.h"

#include "ctrlpack/NewSpinButtonCtrl.h"
#include "ctrlpack/SingleFrameEdit.h"

using namespace ctltest;

// Covers the number field and the flat up-down with real child windows: characters are sent as
// WM_CHAR, colours are read from captures of the host, and spin clicks are observed through the
// parent's WM_NOTIFY. AcceptsChar is also asked directly, since its answer depends on the text and
// selection at that moment.
TEST(SingleFrameEdit, CheckedInputTakesOnlyANonNegativeDecimal)
{
    CHost host;
    SingleFrameEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 120, 34), &host, 5200));
    struct Case {
        const char* name;
        bool check;
        const wchar_t* typed;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"digits and one point", true, L"1.2.5", L"1.25"},
        {"no minus, no letters", true, L"-3x4", L"34"},
        {"unchecked takes anything", false, L"-a.b.", L"-a.b."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit.SetWindowText(L"");
        edit.SetNeedCheckInputChar(c.check);
        // With the check on, 1.2.5 becomes 1.25: the second point is refused because the text
        // already has one, and the 5 after it still goes in.
        for (const wchar_t* p = c.typed; *p; ++p)
            edit.SendMessage(WM_CHAR, WPARAM(*p), 1);
        CString text;
        edit.GetWindowText(text);
        EXPECT_EQ(text, c.text);
    }
    edit.SetNeedCheckInputChar(true);
    edit.SetWindowText(L"2.5");
    edit.SetSel(1, 2);  // the point selected: typing a new one replaces it
    EXPECT_TRUE(edit.AcceptsChar(L'.'));
    // Now only the caret stands at the end, so the point in 2.5 would remain and a second one is
    // refused.
    edit.SetSel(3, 3);
    EXPECT_FALSE(edit.AcceptsChar(L'.'));
    // Backspace arrives as a character too; refusing it would make the field impossible to
    // correct.
    EXPECT_TRUE(edit.AcceptsChar(L'\b'));
}

TEST(SingleFrameEdit, FrameAndTextFollowTheFocus)
{
    CHost host(300, 120, RGB(20, 20, 24));
    SingleFrameEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(20, 20, 100, 44), &host, 5200));
    edit.SetBkColor(RGB(20, 20, 24));
    edit.SetTextColors(RGB(220, 220, 220), RGB(255, 255, 0));
    edit.SetFrameColors(RGB(0, 0x78, 0xD7), RGB(80, 80, 80));
    EXPECT_EQ(edit.GetFrameColor(TRUE), RGB(0, 0x78, 0xD7));
    EXPECT_EQ(edit.GetFrameColor(FALSE), RGB(80, 80, 80));
    EXPECT_EQ(edit.GetTextColorOf(FALSE), RGB(220, 220, 220));
    EXPECT_EQ(edit.GetTextColorOf(TRUE), RGB(255, 255, 0));
    CNewSpinButtonCtrl spin;
    // The spin starts at x = 100, where the edit's rectangle ends, so both frames appear in one
    // capture of the host.
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT, CRect(100, 21, 115, 43), &host, 5300));
    spin.SetColors(RGB(20, 20, 24), RGB(230, 230, 230), RGB(80, 80, 80));
    edit.SetWindowText(L"1.50");
    pt::Pump();
    pt::Capture cap = pt::CaptureWindow(host.m_hWnd);
    // The top left pixel of the edit in host coordinates, so it belongs to the frame. It is read
    // before and after SetFocus.
    EXPECT_EQ(cap.at(20, 20), RGB(80, 80, 80));
    EXPECT_EQ(cap.at(100, 21), RGB(80, 80, 80));  // the spin's frame
    edit.SetFocus();
    pt::Pump();
    EXPECT_EQ(pt::CaptureWindow(host.m_hWnd).at(20, 20), RGB(0, 0x78, 0xD7));
    EXPECT_TRUE(pt::RenderToPng(host.m_hWnd, pt::OutputPath("ctl_single_frame_edit_spin.png")));
}

// The spin asks its parent before each step; a click on the upper half steps up.
TEST(NewSpinButtonCtrl, ClicksNotifyTheParentWithTheStep)
{
    CHost host;
    host.m_watched.push_back(WM_NOTIFY);
    std::vector<int> deltas;
    host.m_onMsg = [&](UINT msg, WPARAM, LPARAM lParam) {
        // Every notification begins with an NMHDR, so the code and id can be read first; iDelta
        // has a meaning only for UDN_DELTAPOS.
        const auto* nm = reinterpret_cast<const NMUPDOWN*>(lParam);
        if (msg == WM_NOTIFY && nm->hdr.code == UDN_DELTAPOS && nm->hdr.idFrom == 5301)
            deltas.push_back(nm->iDelta);
    };
    CNewSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 25, 40), &host, 5301));
    pt::Pump();
    // The spin is 30 pixels high: y = 4 is in the upper half and y = 26 in the lower.
    pt::Click(spin.m_hWnd, 7, 4);
    pt::Pump();
    pt::Click(spin.m_hWnd, 7, 26);
    pt::Pump();
    ASSERT_EQ(deltas.size(), 2u);
    EXPECT_NE(deltas[0], 0);
    // Requires equal steps in opposite directions, without fixing which sign belongs to which
    // half.
    EXPECT_EQ(deltas[1], -deltas[0]);
}
