// The GDI-drawn controls: tab control, up-down with a buddy, progress bar and
// trackbar, driven by simulated clicks and keys, with the parent's notifications.
#include "cc_test_support.h"

using namespace cctest;

namespace {

// The vertical trackbar is created with IDC_SLIDER + 1, so 1171 has to stay free as well.
constexpr UINT IDC_TAB = 1000, IDC_SPIN = 1149, IDC_BUDDY = 1148, IDC_PROGRESS = 1162, IDC_SLIDER = 1170;

// A bare window whose text DefWindowProc keeps: a stand-in buddy.
HWND MakeBuddy(HWND parent, int x, int y, int cx, int cy, UINT id)
{
    // The static initialiser runs on the first call alone. A second RegisterClassW with the same
    // name would fail, and several tests call this function in one process.
    static bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"CcTestBuddy";
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    // For a WS_CHILD window the menu argument carries the control id. UINT_PTR widens it to
    // pointer size before the cast.
    return CreateWindowExW(0, L"CcTestBuddy", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, x, y, cx, cy, parent,
                           reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr, nullptr);
}

// Gives each test a new top-level parent that records what its controls send. The control wrappers
// are locals of the test body, so they are gone before TearDown destroys the parent.
class BarsTest : public ::testing::Test {
protected:
    CParentWnd parent;
    void SetUp() override { ASSERT_TRUE(parent.CreateTop()); }
    // Pumping after the destroy gives messages still queued a turn before the next test makes its
    // window.
    void TearDown() override
    {
        parent.DestroyWindow();
        pt::Pump();
    }
    // Reduces the recorded notes to their codes in order of arrival, so a test can compare a whole
    // sequence and an extra, lost or swapped notification fails it.
    std::vector<UINT> Codes() const
    {
        std::vector<UINT> out;
        for (const Note& n : parent.notes)
            out.push_back(n.code);
        return out;
    }
};

// Reads at most 63 characters plus the terminator, and longer text is cut. A window without text
// gives an empty string, because the buffer starts zeroed.
std::wstring TextOf(HWND h)
{
    WCHAR buf[64] = {};
    GetWindowTextW(h, buf, 64);
    return buf;
}

} // namespace

TEST_F(BarsTest, TabSelectionNotifies)
{
    CTabCtrl tab;
    // The rectangle makes the control 390 by 190, the size from which the AdjustRect checks start.
    ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 400, 200), &parent, IDC_TAB));
    EXPECT_EQ(tab.InsertItem(0, L"行情"), 0);
    EXPECT_EQ(tab.InsertItem(1, L"资讯"), 1);
    // This tab alone carries a parameter. It is read back after the click, to show that the value
    // stays with its item.
    EXPECT_EQ(tab.InsertItem(TCIF_TEXT | TCIF_PARAM, 2, L"交易", 0, 77), 2);
    EXPECT_EQ(tab.GetItemCount(), 3);
    // The first tab inserted becomes the selected one without a SetCurSel.
    EXPECT_EQ(tab.GetCurSel(), 0);
    pt::Pump();

    CRect r2;
    ASSERT_TRUE(tab.GetItemRect(2, &r2));
    pt::Click(tab.m_hWnd, r2.CenterPoint().x, r2.CenterPoint().y);
    pt::Pump();
    EXPECT_EQ(tab.GetCurSel(), 2);
    // The notes have not been cleared since the parent was made, so this exact list also shows
    // that creation and the inserts recorded nothing. The question comes first, then the change,
    // then the click, which makes notes[1] the TCN_SELCHANGE.
    EXPECT_EQ(Codes(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}));
    EXPECT_EQ(parent.notes[1].id, IDC_TAB);
    TCITEM item{};
    // With TCIF_PARAM alone no text is asked for, so the item needs no buffer.
    item.mask = TCIF_PARAM;
    ASSERT_TRUE(tab.GetItem(2, &item));
    EXPECT_EQ(item.lParam, 77);

    // TCN_SELCHANGING answered TRUE keeps the tab.
    parent.notes.clear();
    // Answers TRUE to the question alone. Other codes get 0, so a change that went through in
    // spite of the refusal would still be recorded and counted below.
    parent.answer = [](NMHDR* h) -> LRESULT { return h->code == TCN_SELCHANGING ? TRUE : 0; };
    CRect r1;
    tab.GetItemRect(1, &r1);
    pt::Click(tab.m_hWnd, r1.CenterPoint().x, r1.CenterPoint().y);
    pt::Pump();
    EXPECT_EQ(tab.GetCurSel(), 2);
    EXPECT_EQ(parent.Count(TCN_SELCHANGE), 0);
    // The refusal has to go before the key press, or that selection change would be turned down
    // too.
    parent.answer = nullptr;

    // SetCurSel is quiet; keys move the selection with notifications.
    parent.notes.clear();
    // SetCurSel returns the index selected before, 2 here, which confirms once more that the
    // refused click changed nothing.
    EXPECT_EQ(tab.SetCurSel(0), 2);
    EXPECT_TRUE(parent.notes.empty());
    tab.SetFocus();
    pt::KeyPress(VK_RIGHT);
    pt::Pump();
    EXPECT_EQ(tab.GetCurSel(), 1);
    // A key gives the same question and change as the mouse, but TCN_KEYDOWN comes ahead of them
    // and no NM_CLICK follows.
    EXPECT_EQ(Codes(), (std::vector<UINT>{TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}));

    TCHITTESTINFO hti{};
    hti.pt = r1.CenterPoint();
    EXPECT_EQ(tab.HitTest(&hti), 1);
    EXPECT_NE(hti.flags & TCHT_ONITEM, 0u);
    // The display area lies below the tabs and inside the frame.
    CRect area(0, 0, 390, 190);
    // FALSE turns a window rectangle into the display area and TRUE does the reverse, so the round
    // trip must return to exactly 390 by 190.
    tab.AdjustRect(FALSE, &area);
    EXPECT_GE(area.top, r2.bottom);
    EXPECT_GT(area.left, 0);
    CRect back = area;
    tab.AdjustRect(TRUE, &back);
    EXPECT_EQ(back, CRect(0, 0, 390, 190));
    // Tab 1 is selected when tab 0 goes. The same tab stays selected, and its index drops from 1
    // to 0.
    ASSERT_TRUE(tab.DeleteItem(0));
    EXPECT_EQ(tab.GetItemCount(), 2);
    EXPECT_EQ(tab.GetCurSel(), 0);
}

namespace {

// Paints the tabs itself and records which ones it was asked for, so a test can check both the
// requests and the resulting pixels.
class COwnerDrawParent : public CParentWnd {
public:
    std::vector<UINT> drawn;  // item ids of WM_DRAWITEM for tabs
    // Holds the index of the tab last drawn as selected, not its state bits. It starts at 0, so a
    // test must select another tab to see it change.
    UINT selectedState = 0;

protected:
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT dis)
    {
        // Owner-drawn buttons, lists and menus use WM_DRAWITEM too, and those must not count as
        // tabs.
        if (dis->CtlType != ODT_TAB)
            return;
        drawn.push_back(dis->itemID);
        if (dis->itemState & ODS_SELECTED)
            selectedState = dis->itemID;
        // Tab 1 has a colour of its own, so a captured pixel tells which item was painted at that
        // place.
        HBRUSH b = CreateSolidBrush(dis->itemID == 1 ? RGB(255, 200, 0) : RGB(200, 200, 255));
        FillRect(dis->hDC, &dis->rcItem, b);
        DeleteObject(b);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerDrawParent, CParentWnd)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

} // namespace

// Needs its own parent class and so does without the fixture, which is why it destroys the window
// and pumps at its end.
TEST(BarsOwnerDraw, OwnerDrawnTabsAskTheParent)
{
    COwnerDrawParent parent;
    ASSERT_TRUE(parent.CreateTop());
    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE | TCS_OWNERDRAWFIXED, CRect(10, 10, 300, 120), &parent, IDC_TAB));
    tab.InsertItem(0, L"一");
    tab.InsertItem(1, L"二");
    tab.SetCurSel(1);
    pt::Pump();
    pt::Capture cap = pt::CaptureWindow(tab.m_hWnd);
    // A lower bound, since a tab may be painted more than once before the capture is done.
    EXPECT_GE(parent.drawn.size(), 2u);
    EXPECT_EQ(parent.selectedState, 1u);
    CRect r1;
    tab.GetItemRect(1, &r1);
    // The control has no border, so client coordinates from GetItemRect serve directly as
    // positions in the captured image.
    EXPECT_EQ(cap.at(r1.CenterPoint().x, r1.CenterPoint().y), RGB(255, 200, 0));
    parent.DestroyWindow();
    pt::Pump();
}

// Follows one up-down through its ways of stepping: arrow clicks, text in the buddy and the
// buddy's keys. The checks build on each other, since the position and text left by one step are
// the start of the next.
TEST_F(BarsTest, UpDownStepsItsBuddyAndScrollsTheParent)
{
    HWND buddy = MakeBuddy(parent.m_hWnd, 20, 20, 80, 22, IDC_BUDDY);
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS,
                            CRect(0, 0, 16, 22), &parent, IDC_SPIN));
    // The spin is created at 0,0 and SetBuddy moves it to the buddy, so the rectangles are read
    // only after this call.
    spin.SetBuddy(CWnd::FromHandle(buddy));
    EXPECT_EQ(spin.GetBuddy()->m_hWnd, buddy);
    // Aligned at the buddy's right edge, the buddy narrowed.
    CRect sr, br;
    spin.GetWindowRect(&sr);
    ::GetWindowRect(buddy, &br);
    // The spin overlaps the buddy's right edge by two pixels.
    EXPECT_EQ(sr.left, br.right - 2);
    EXPECT_EQ(sr.Height(), br.Height());
    spin.SetRange32(0, 10);
    // UDS_SETBUDDYINT makes the control write each new position into the buddy as text.
    spin.SetPos32(5);
    EXPECT_EQ(TextOf(buddy), L"5");

    CRect cr;
    spin.GetClientRect(&cr);
    parent.notes.clear();
    // The arrows are stacked, so a point 3 pixels from the top hits the upper one and raises the
    // value from 5 to 6.
    pt::Click(spin.m_hWnd, cr.Width() / 2, 3);  // the up arrow
    pt::Pump();
    EXPECT_EQ(spin.GetPos32(), 6);
    EXPECT_EQ(TextOf(buddy), L"6");
    ASSERT_EQ(parent.Count(UDN_DELTAPOS), 1);
    ASSERT_GE(parent.scrolls.size(), 2u);
    // UDN_DELTAPOS asks before the step. The scroll messages tell of it afterwards, with the new
    // position 6 in the first and SB_ENDSCROLL as the last.
    EXPECT_EQ(parent.scrolls[0], std::make_pair(UINT(WM_VSCROLL), UINT(SB_THUMBPOSITION)));
    EXPECT_EQ(parent.scrollPos[0], 6u);
    EXPECT_EQ(parent.scrolls.back(), std::make_pair(UINT(WM_VSCROLL), UINT(SB_ENDSCROLL)));

    // The parent sees the proposed step and may refuse it.
    NMUPDOWN seen{};
    parent.answer = [&](NMHDR* h) -> LRESULT {
        if (h->code != UDN_DELTAPOS)
            return 0;
        // The structure is copied because the pointer is good only while the notification is being
        // handled.
        seen = *reinterpret_cast<NMUPDOWN*>(h);
        return TRUE;
    };
    pt::Click(spin.m_hWnd, cr.Width() / 2, cr.Height() - 3);  // the down arrow
    pt::Pump();
    EXPECT_EQ(seen.iPos, 6);
    // The proposal was 6 - 1 = 5. As the parent answered TRUE, the position stays 6.
    EXPECT_EQ(seen.iDelta, -1);
    EXPECT_EQ(spin.GetPos32(), 6);
    parent.answer = nullptr;

    // Text typed into the buddy is read back; steps clamp at the end of the range.
    ::SetWindowTextW(buddy, L"10");
    BOOL error = TRUE;
    // The flag starts as TRUE, so finding it FALSE shows that the call wrote to it.
    EXPECT_EQ(spin.GetPos32(&error), 10);
    EXPECT_FALSE(error);
    pt::Click(spin.m_hWnd, cr.Width() / 2, 3);
    pt::Pump();
    // The step would give 11. Without UDS_WRAP the position stops at the upper end, 10.
    EXPECT_EQ(spin.GetPos32(), 10);
    ::SetWindowTextW(buddy, L"abc");
    // Text that is no number is reported through the flag, so the returned position is not looked
    // at.
    spin.GetPos32(&error);
    EXPECT_TRUE(error);

    // UDS_ARROWKEYS: the buddy's arrow keys step too.
    ::SetWindowTextW(buddy, L"3");
    ::SetFocus(buddy);
    // The key goes to the buddy, which has the focus. The step starts from its text, so 3 becomes
    // 2.
    pt::KeyPress(VK_DOWN);
    pt::Pump();
    EXPECT_EQ(TextOf(buddy), L"2");

    // Wrapping, thousands separators and hexadecimal.
    spin.ModifyStyle(0, UDS_WRAP);
    // The range is widened before the next positions are set, because 255 would lie outside the
    // earlier 0 to 10.
    spin.SetRange32(0, 5000);
    spin.SetPos32(0);
    pt::Click(spin.m_hWnd, cr.Width() / 2, cr.Height() - 3);
    pt::Pump();
    // With UDS_WRAP a step down from the lower end, 0, lands on the upper end, 5000.
    EXPECT_EQ(spin.GetPos32(), 5000);
    EXPECT_EQ(TextOf(buddy), L"5,000");
    spin.SetBase(16);
    spin.SetPos32(255);
    EXPECT_EQ(TextOf(buddy), L"0xFF");
    // The 16-bit messages: range as (upper, lower), position with an error word.
    spin.SetBase(10);
    spin.SetRange(1, 9);
    // The upper limit sits in the low word and the lower limit in the high word, so 1 to 9 reads
    // back as 0x00010009.
    EXPECT_EQ(spin.GetRange(), DWORD(MAKELONG(9, 1)));
    spin.SetPos(4);
    EXPECT_EQ(LOWORD(spin.GetPos()), 4);
    // A high word of 0 means that the position was read without error.
    EXPECT_EQ(HIWORD(spin.GetPos()), 0);
}

TEST_F(BarsTest, UpDownAutoBuddyTakesThePreviousSibling)
{
    // The buddy has to exist first, since UDS_AUTOBUDDY picks the window that precedes the up-down
    // among its siblings.
    HWND buddy = MakeBuddy(parent.m_hWnd, 20, 60, 80, 22, IDC_BUDDY);
    // Created through the plain API with the style already set, so the buddy is found with no
    // SetBuddy call.
    HWND spin = CreateWindowExW(0, UPDOWN_CLASSW, nullptr,
                                WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 0, 0, 16, 22,
                                parent.m_hWnd, reinterpret_cast<HMENU>(UINT_PTR(IDC_SPIN)), nullptr, nullptr);
    ASSERT_TRUE(spin);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0)), buddy);
}

TEST_F(BarsTest, ProgressPositionsAndColours)
{
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, CRect(10, 10, 210, 30), &parent, IDC_PROGRESS));
    progress.SetRange32(0, 200);
    int lo = -1, hi = -1;
    progress.GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 200);
    // SetPos, OffsetPos and StepIt return the position from before the call, so each of these
    // checks sees the result of the one before it.
    EXPECT_EQ(progress.SetPos(100), 0);
    EXPECT_EQ(progress.GetPos(), 100);
    EXPECT_EQ(progress.OffsetPos(50), 100);
    EXPECT_EQ(progress.GetPos(), 150);
    EXPECT_EQ(progress.SetPos(500), 150);
    EXPECT_EQ(progress.GetPos(), 200);  // clamped
    progress.SetStep(30);
    progress.SetPos(190);
    // 190 + 30 = 220 passes the upper limit of 200 by 20, and the bar goes on from 20. SetPos(500)
    // above was clamped instead.
    EXPECT_EQ(progress.StepIt(), 190);
    EXPECT_EQ(progress.GetPos(), 20);  // past the end it starts over
    progress.SetPos(100);
    progress.SetBarColor(RGB(0, 128, 0));
    progress.SetBkColor(RGB(255, 255, 255));
    pt::Pump();
    pt::Capture cap = pt::CaptureWindow(progress.m_hWnd);
    // Position 100 of 200 fills half of the 200 pixel width, so x = 20 lies in the bar and x = 180
    // in the background.
    EXPECT_EQ(cap.at(20, 10), RGB(0, 128, 0));
    EXPECT_EQ(cap.at(180, 10), RGB(255, 255, 255));
}

TEST_F(BarsTest, TrackbarKeysMouseAndScrollMessages)
{
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ | TBS_AUTOTICKS, CRect(10, 10, 310, 50), &parent,
                              IDC_SLIDER));
    slider.SetRange(0, 100);
    slider.SetTicFreq(10);
    slider.SetPageSize(10);
    slider.SetPos(30);
    EXPECT_EQ(slider.GetPos(), 30);
    EXPECT_TRUE(parent.scrolls.empty());  // SetPos does not notify

    slider.SetFocus();
    pt::KeyPress(VK_RIGHT);
    pt::Pump();
    EXPECT_EQ(slider.GetPos(), 31);
    // A key press gives a pair, the action and then TB_ENDTRACK. The End key below therefore adds
    // its action at index 2.
    ASSERT_EQ(parent.scrolls.size(), 2u);
    EXPECT_EQ(parent.scrolls[0], std::make_pair(UINT(WM_HSCROLL), UINT(TB_LINEDOWN)));
    EXPECT_EQ(parent.scrolls[1], std::make_pair(UINT(WM_HSCROLL), UINT(TB_ENDTRACK)));
    pt::KeyPress(VK_END);
    pt::Pump();
    EXPECT_EQ(slider.GetPos(), 100);
    EXPECT_EQ(parent.scrolls[2].second, UINT(TB_BOTTOM));

    // Dragging the thumb: THUMBTRACK with positions, then THUMBPOSITION and ENDTRACK.
    slider.SetPos(50);
    // Both vectors are cleared together because the checks below use one index for the two of
    // them.
    parent.scrolls.clear();
    parent.scrollPos.clear();
    CRect thumb, channel;
    slider.GetThumbRect(&thumb);
    slider.GetChannelRect(&channel);
    CPoint c = thumb.CenterPoint();
    // Maps the value 80 on the 0 to 100 range to a point in the channel. With a left edge of 10
    // and a width of 281 it is 10 + 280 * 80 / 100 = 234.
    int to = channel.left + (channel.Width() - 1) * 80 / 100;
    // The press is at the thumb's centre, so the thumb's centre ends up under the pointer and the
    // value matches the target.
    pt::MouseDown(slider.m_hWnd, c.x, c.y);
    pt::MouseMove(slider.m_hWnd, to, c.y, MK_LBUTTON);
    pt::MouseUp(slider.m_hWnd, to, c.y);
    pt::Pump();
    EXPECT_EQ(slider.GetPos(), 80);
    ASSERT_GE(parent.scrolls.size(), 3u);
    EXPECT_EQ(parent.scrolls[0].second, UINT(TB_THUMBTRACK));
    EXPECT_EQ(parent.scrollPos[0], 80u);
    EXPECT_EQ(parent.scrolls[parent.scrolls.size() - 2].second, UINT(TB_THUMBPOSITION));
    EXPECT_EQ(parent.scrollPos[parent.scrolls.size() - 2], 80u);
    EXPECT_EQ(parent.scrolls.back().second, UINT(TB_ENDTRACK));

    // A click in the channel left of the thumb pages down the value.
    parent.scrolls.clear();
    pt::Click(slider.m_hWnd, channel.left + 5, c.y);
    pt::Pump();
    // One page is 10, so 80 becomes 70. TB_PAGEUP stands for the move towards the minimum.
    EXPECT_EQ(slider.GetPos(), 70);
    EXPECT_EQ(parent.scrolls.front().second, UINT(TB_PAGEUP));
    EXPECT_EQ(parent.scrolls.back().second, UINT(TB_ENDTRACK));

    // A vertical one reports WM_VSCROLL.
    CSliderCtrl vslider;
    ASSERT_TRUE(vslider.Create(WS_CHILD | WS_VISIBLE | TBS_VERT, CRect(350, 10, 390, 200), &parent, IDC_SLIDER + 1));
    parent.scrolls.clear();
    vslider.SetFocus();
    pt::KeyPress(VK_DOWN);
    pt::Pump();
    ASSERT_FALSE(parent.scrolls.empty());
    EXPECT_EQ(parent.scrolls[0], std::make_pair(UINT(WM_VSCROLL), UINT(TB_LINEDOWN)));
    // On a vertical trackbar the minimum is at the top, so the Down key raises the value from 0 to
    // 1.
    EXPECT_EQ(vslider.GetPos(), 1);
}
