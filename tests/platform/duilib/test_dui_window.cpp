// Skinned windows at work: clicks reaching Notify/OnClick and ending a modal
// run with an id, the caption strip and sizing border, the close button,
// options and check boxes, text entry, control timers, lists with callback
// texts, the combo box's drop-down, and window shadows.
#include "dui_test_support.h"

using namespace duitest;

namespace {

// Drives whole skinned windows with simulated input and checks the notifications, states and
// window positions that result. Most tests open this frame in a TestWnd, find controls by name
// through pm(), click or type, pump the queue and then look at the recorded notes. A TestWnd with
// deleteOnFinal set is gone once its window closes, so results needed later are copied out through
// finalFlag or onFinal. Expected positions follow from the numbers in this markup: the close
// button, for example, spans x 332 to 344, as 360 less a padding of 16 less a width of 12.
const wchar_t kFrame[] = LR"(<Window size="360,220" caption="0,0,0,32" sizebox="4,4,4,4" mininfo="300,180">
  <Font id="0" name="宋体" size="14"/>
  <VerticalLayout bkcolor="#FF2C2C2C">
    <HorizontalLayout height="38" bkcolor="#FF383838">
      <Label name="caption" text="提示" width="200" textcolor="#FFC8C8C8" padding="20,0,0,0"/>
      <Control/>
      <Button name="closebtn" width="12" height="12" padding="0,13,16,0" bkcolor="#FF808080"/>
    </HorizontalLayout>
    <HorizontalLayout height="30" childpadding="8" inset="10,0,10,0">
      <Option name="o1" text="日线" group="g" selected="true" width="60" selectedtextcolor="#FFFFFFFF"/>
      <Option name="o2" text="60分钟" group="g" width="60"/>
      <CheckBox name="chk" text="包括ST股" width="90"/>
    </HorizontalLayout>
    <Edit name="edit" height="26" padding="10,6,10,0" textcolor="#FFFFFFFF" bkcolor="#FF202020"/>
    <RichEdit name="rich" height="40" padding="10,6,10,0" textcolor="#FFFFFFFF" multiline="true" wantreturn="true"/>
    <Control/>
    <HorizontalLayout height="30">
      <Control/>
      <Button name="MB_Cancel" text="取消" width="63" font="0" bkcolor="#FF383838" textcolor="#FFFFFFFF"/>
      <Control width="8"/>
      <Button name="MB_Yes" text="是" width="63" font="0" bkcolor="#FFFF5356" textcolor="#FFFFFFFF"/>
      <Control width="20"/>
    </HorizontalLayout>
    <Control height="10"/>
  </VerticalLayout>
</Window>)";

// Gives the recorded notes in order as "type:sender", for example "click:MB_Yes". Start-up, focus
// and mouse-hover notes are left out, because they depend on where the pointer and focus happen to
// be and would disturb exact comparisons.
std::vector<std::wstring> Types(const TestWnd& w)
{
    std::vector<std::wstring> out;
    for (const Note& n : w.notes)
        if (n.type != L"windowinit" && n.type != L"setfocus" && n.type != L"killfocus" &&
            n.type != L"mouseenter" && n.type != L"mouseleave")
            out.push_back(n.type + L":" + n.sender);
    return out;
}

} // namespace

class Windows : public DuiTest {};

TEST_F(Windows, AClickNotifiesAndEndsTheModalRunWithItsId)
{
    struct Case {
        const wchar_t* button;
        // Plain numbers for IDYES and IDCANCEL, so the test also fixes the values a caller
        // receives.
        UINT expected;
    } cases[] = {{L"MB_Yes", 6}, {L"MB_Cancel", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.button, c.button + wcslen(c.button)));
        auto* w = new TestWnd(kFrame);
        bool finished = false;
        // The flag lives in the test, not in the window, and so can be read after the window has
        // deleted itself.
        w->finalFlag = &finished;
        w->deleteOnFinal = true;
        w->closeOn = {{L"MB_Yes", IDYES}, {L"MB_Cancel", IDCANCEL}};
        std::vector<std::wstring> clicks, types;
        HWND h = w->Create(nullptr, L"Tips", 0x96C80000, 0);
        ASSERT_TRUE(IsWindow(h));
        // The style's caption is dropped: the layout draws the whole window.
        EXPECT_EQ(GetWindowLongW(h, GWL_STYLE) & WS_CAPTION, 0);
        w->CenterWindow();
        // Last chance to read the window's records: they are copied into locals here, since w no
        // longer exists when ShowModal returns.
        w->onFinal = [&](TestWnd& self) {
            clicks = self.clicks;
            types = Types(self);
        };
        int steps = 0;
        auto old = platform::ui::SetModalHook([&](HWND dlg) {
            // Testing the handle first keeps the one permitted step for this dialog; a call for
            // another window does not count.
            if (dlg != h || steps++ > 0)
                return false;
            // Input only: the modal loop itself takes it (and the WM_CLOSE after).
            POINT p = CenterOf(w->pm().FindControl(c.button));
            pt::Click(h, p.x, p.y);
            return true;
        });
        UINT id = w->ShowModal();
        // Has to happen in this pass, because the hook holds references to steps, h, w and c.
        platform::ui::SetModalHook(std::move(old));
        EXPECT_EQ(id, c.expected);
        EXPECT_TRUE(finished);
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(clicks, std::vector<std::wstring>{c.button});
        // The click is the sole note left after filtering, so closing the window adds none of its
        // own.
        EXPECT_EQ(types, std::vector<std::wstring>{std::wstring(L"click:") + c.button});
    }
}

TEST_F(Windows, TheCaptionStripDragsAndTheCloseButtonCloses)
{
    auto* w = new TestWnd(kFrame);
    bool finished = false;
    w->finalFlag = &finished;
    w->deleteOnFinal = true;
    HWND h = w->Open();
    RECT before;
    GetWindowRect(h, &before);
    // WM_NCHITTEST takes screen coordinates, so the offsets are added to the window's origin. That
    // origin was read once, so these probes have to come before the drag moves the window.
    auto hit = [&](int x, int y) { return SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(before.left + x, before.top + y)); };
    // Offsets are from the top left of a 360 x 220 window with a 4-pixel sizing border. At (180,
    // 1) the border and the caption strip overlap and the border wins; (358, 100) counts as the
    // right edge because it is past 356.
    struct Case {
        int x, y;
        LRESULT code;
    } cases[] = {
        {100, 20, HTCAPTION},   // over the caption label
        {250, 20, HTCAPTION},   // over the title row's spacer
        {338, 19, HTCLIENT},    // over the close button: it keeps its clicks
        {100, 36, HTCLIENT},    // under the 32-pixel strip
        {1, 100, HTLEFT},      {358, 100, HTRIGHT},   {180, 1, HTTOP},       {180, 218, HTBOTTOM},
        {1, 1, HTTOPLEFT},     {358, 218, HTBOTTOMRIGHT}, {180, 120, HTCLIENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hit(c.x, c.y), c.code) << c.x << "," << c.y;
    // The layout's minimum size is the window's minimum tracking size.
    MINMAXINFO mmi{};
    SendMessageW(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(mmi.ptMinTrackSize.x, 300);
    EXPECT_EQ(mmi.ptMinTrackSize.y, 180);

    // Dragging the strip moves the window.
    POINT start{100, 20};
    ClientToScreen(h, &start);
    pt::MouseDownScreen(h, start.x, start.y);
    // The press is handled before the pointer moves, so the drag is under way when the move
    // arrives.
    pt::Pump();
    pt::MouseMoveScreen(h, start.x + 37, start.y + 21);
    pt::MouseUpScreen(h, start.x + 37, start.y + 21);
    pt::Pump();
    RECT after;
    GetWindowRect(h, &after);
    // The two distances differ, so swapped axes would show.
    EXPECT_EQ(after.left - before.left, 37);
    EXPECT_EQ(after.top - before.top, 21);
    // The width is unchanged: the window was moved and not resized.
    EXPECT_EQ(after.right - after.left, 360);

    // The close button closes the window (WindowImplBase's "closebtn").
    ClickControl(h, w->pm().FindControl(L"closebtn"));
    pt::Pump();
    // w has deleted itself by now; the flag and the handle are what remains to check.
    EXPECT_TRUE(finished);
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(Windows, OptionsCheckBoxesAndTheirNotifications)
{
    auto* w = new TestWnd(kFrame);
    w->deleteOnFinal = true;
    HWND h = w->Open();
    CPaintManagerUI& pm = w->pm();
    auto* o1 = static_cast<COptionUI*>(pm.FindControl(L"o1"));
    auto* o2 = static_cast<COptionUI*>(pm.FindControl(L"o2"));
    auto* chk = static_cast<CCheckBoxUI*>(pm.FindControl(L"chk"));
    ASSERT_TRUE(o1 && o2 && chk);
    EXPECT_TRUE(o1->IsSelected());
    // Drops what opening the window recorded, so the comparison starts at the click.
    w->notes.clear();
    ClickControl(h, o2);
    // "click" comes before the state changes, "selectchanged" after; the group's
    // other option is cleared (and says so).
    EXPECT_EQ(Types(*w), (std::vector<std::wstring>{L"click:o2", L"selectchanged:o1", L"selectchanged:o2"}));
    EXPECT_TRUE(o2->IsSelected());
    EXPECT_FALSE(o1->IsSelected());
    // Clicking a selected option of a group keeps it selected and says nothing more.
    w->notes.clear();
    ClickControl(h, o2);
    EXPECT_EQ(Types(*w), (std::vector<std::wstring>{L"click:o2"}));
    EXPECT_TRUE(o2->IsSelected());
    // A check box toggles; SetCheck notifies only when asked to and when it changes.
    w->notes.clear();
    ClickControl(h, chk);
    EXPECT_TRUE(chk->GetCheck());
    // The click has already checked the box, so this call changes nothing and stays silent. The
    // next one does change it but asks for no notice, and the third both changes it and asks. That
    // leaves two selectchanged notes: one from the click and one from the third call.
    chk->SetCheck(true, true);
    chk->SetCheck(false, false);
    chk->SetCheck(true, true);
    EXPECT_EQ(Types(*w), (std::vector<std::wstring>{L"click:chk", L"selectchanged:chk", L"selectchanged:chk"}));
    // The last notice, sent as the box became checked, carries 1 in wParam.
    EXPECT_EQ(w->notes.back().wParam, WPARAM(1));
    DestroyWindow(h);
}

TEST_F(Windows, TextEntryThroughTheWindowsFocus)
{
    auto* w = new TestWnd(kFrame);
    w->deleteOnFinal = true;
    HWND h = w->Open();
    CPaintManagerUI& pm = w->pm();
    auto* edit = static_cast<CEditUI*>(pm.FindControl(L"edit"));
    auto* rich = static_cast<CRichEditUI*>(pm.FindControl(L"rich"));
    ASSERT_TRUE(edit && rich);
    ClickControl(h, edit);
    // Typed text goes to whichever control has the focus, so this has to hold before anything is
    // typed.
    EXPECT_EQ(pm.GetFocus(), edit);
    EXPECT_EQ(w->CountNotes(L"setfocus", L"edit"), 1);
    pt::TypeText(L"600000浦发");
    pt::Pump();
    EXPECT_EQ(std::wstring(edit->GetText()), L"600000浦发");
    // One note per character: six digits and two Chinese characters.
    EXPECT_EQ(w->CountNotes(L"textchanged", L"edit"), 8);
    pt::KeyPress(VK_BACK);
    pt::KeyPress(VK_HOME);
    pt::TypeText(L"S");
    pt::Pump();
    // Backspace took the last character, Home moved the caret to the front, and the S went in
    // there.
    EXPECT_EQ(std::wstring(edit->GetText()), L"S600000浦");
    pt::KeyPress(VK_RETURN);
    pt::Pump();
    EXPECT_EQ(w->CountNotes(L"return", L"edit"), 1);
    // Number-only and password modes filter and mask.
    edit->SetText(L"");
    edit->SetNumberOnly(true);
    pt::TypeText(L"1a2%3");
    pt::Pump();
    // Characters are filtered one by one: the letter and the percent sign are dropped while the
    // digits around them stay.
    EXPECT_EQ(std::wstring(edit->GetText()), L"123");
    // Tab moves the focus on; the rich edit takes lines.
    pt::KeyPress(VK_TAB);
    pt::Pump();
    // The rich edit is the next text field after the edit in the layout, and it gets the typing
    // that follows without a click.
    EXPECT_EQ(pm.GetFocus(), rich);
    EXPECT_EQ(w->CountNotes(L"killfocus", L"edit"), 1);
    pt::TypeText(L"第一行");
    pt::KeyPress(VK_RETURN);
    pt::TypeText(L"第二行");
    pt::Pump();
    // Return becomes part of the text here, as the layout sets multiline and wantreturn, whereas
    // in the single-line edit it produced a "return" note.
    EXPECT_EQ(std::wstring(rich->GetText()), L"第一行\n第二行");
    EXPECT_EQ(rich->GetLineCount(), 2);
    // Read-only text takes no typing.
    rich->SetReadOnly(true);
    // The rich edit still has the focus, so the key does reach it and is refused there.
    pt::TypeText(L"x");
    pt::Pump();
    EXPECT_EQ(std::wstring(rich->GetText()), L"第一行\n第二行");
    ASSERT_TRUE(pt::RenderToPng(h, pt::OutputPath("duilib_entry.png")));
    DestroyWindow(h);
}

TEST_F(Windows, ControlTimersNotifyUntilKilled)
{
    auto* w = new TestWnd(kFrame);
    w->deleteOnFinal = true;
    HWND h = w->Open();
    CControlUI* caption = w->pm().FindControl(L"caption");
    // The 7 is the id the control sees; it comes back as wParam of the "timer" note.
    ASSERT_TRUE(w->pm().SetTimer(caption, 7, 60000));
    // The test moves the clock itself instead of waiting. Each period is followed by its own pump,
    // so the two ticks are delivered one at a time.
    pt::AdvanceClock(60000);
    pt::Pump();
    pt::AdvanceClock(60000);
    pt::Pump();
    EXPECT_EQ(w->CountNotes(L"timer", L"caption"), 2);
    EXPECT_EQ(w->notes.back().wParam, WPARAM(7));
    EXPECT_TRUE(w->pm().KillTimer(caption, 7));
    // Three more periods pass after the kill, and the count has to stay at 2.
    pt::AdvanceClock(180000);
    pt::Pump();
    EXPECT_EQ(w->CountNotes(L"timer", L"caption"), 2);
    // Window timers of the program's own are left to its HandleCustomMessage.
    int own = 0;
    // Claims WM_TIMER with id 1 and nothing else; whatever is not marked as handled goes on to the
    // window's normal processing. It counts into a local, so the window has to be destroyed before
    // this test returns, as it is below.
    w->custom = [&](UINT m, WPARAM id, LPARAM, BOOL& handled) -> LRESULT {
        handled = m == WM_TIMER && id == 1;
        own += handled ? 1 : 0;
        return 0;
    };
    // Set directly on the window, not through the paint manager, so it belongs to no control.
    SetTimer(h, 1, 60000, nullptr);
    pt::AdvanceClock(60000);
    pt::Pump();
    EXPECT_EQ(own, 1);
    DestroyWindow(h);
}

namespace {

// Supplies the cell texts and records each request, so the test can see which row and column were
// asked for.
class SellTips : public IListCallbackUI {
public:
    // m_text is overwritten by the next call, so the pointer returned is to the copy held by the
    // row. A row has one such slot for all its columns, so after painting it holds the column
    // asked for last, the name.
    LPCTSTR GetItemText(CControlUI* pControl, int iIndex, int iSubItem) override
    {
        calls.push_back({pControl, iIndex, iSubItem});
        static const wchar_t* names[] = {L"浦发银行", L"平安银行", L"万科A", L"招商银行"};
        if (iSubItem == 0)
            m_text = L"●";
        else if (iSubItem == 1)
            m_text = std::to_wstring(600000 + iIndex);
        else
            m_text = names[iIndex % 4];
        pControl->SetUserData(m_text.c_str());
        return pControl->GetUserData();
    }
    struct Call {
        CControlUI* row;
        int index, sub;
    };
    // Grows with every repaint, so tests search it rather than compare its length.
    std::vector<Call> calls;

private:
    std::wstring m_text;
};

} // namespace

TEST_F(Windows, ListsAskTheCallbackForTheirTexts)
{
    auto* w = new TestWnd(LR"(<Window size="300,160">
      <VerticalLayout bkcolor="#FFF0F0F0">
        <List name="SellList" header="hidden" vscrollbar="true" itemalign="center" itemselectedtextcolor="#FFDC143C">
          <ListHeader>
            <ListHeaderItem text="No" width="20"/>
            <ListHeaderItem text="symbol" width="80"/>
            <ListHeaderItem text="name"/>
          </ListHeader>
        </List>
      </VerticalLayout>
    </Window>)");
    w->deleteOnFinal = true;
    HWND h = w->Open();
    auto* list = static_cast<CListUI*>(w->pm().FindControl(L"SellList"));
    ASSERT_NE(list, nullptr);
    SellTips tips;
    // The list is given a pointer to a local, so the window has to be destroyed before tips goes
    // out of scope.
    list->SetTextCallback(&tips);
    std::vector<CListTextElementUI*> rows;
    for (int i = 0; i < 12; ++i) {
        auto* row = new CListTextElementUI;
        row->SetTag(UINT_PTR(i));
        // The list owns the row from here on; rows just keeps the pointers for the checks below.
        list->Add(row);
        rows.push_back(row);
    }
    pt::Pump();
    ASSERT_EQ(list->GetCount(), 12);
    // The hidden header still gives the three columns.
    TListInfoUI* info = list->GetListInfo();
    ASSERT_EQ(info->nColumns, 3);
    // The first two columns have the widths given in the header; the third has none of its own.
    EXPECT_EQ(info->rcColumn[0].right - info->rcColumn[0].left, 20);
    EXPECT_EQ(info->rcColumn[1].right - info->rcColumn[1].left, 80);
    // Painting asked for each visible row's cells, with the row control itself.
    bool sawFirst = false;
    // Looks for one expected request, the name in row 0, without relying on how often or in what
    // order cells are painted.
    for (const auto& c : tips.calls)
        if (c.row == rows[0] && c.index == 0 && c.sub == 2)
            sawFirst = true;
    EXPECT_TRUE(sawFirst);
    // The name column was requested last for this row, so that is the text left in its user data.
    EXPECT_EQ(std::wstring(rows[1]->GetUserData()), L"平安银行");
    // Twelve rows do not fit: the list scrolls.
    ASSERT_NE(list->GetVerticalScrollBar(), nullptr);
    EXPECT_TRUE(list->GetVerticalScrollBar()->IsVisible());
    EXPECT_GT(list->GetScrollRange().cy, 0);
    // A click selects; a double click activates.
    ClickControl(h, rows[1]);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(w->CountNotes(L"itemselect", L"SellList"), 1);
    POINT p = CenterOf(rows[1]);
    pt::DoubleClick(h, p.x, p.y);
    pt::Pump();
    EXPECT_EQ(w->CountNotes(L"itemactivate"), 1);
    // Keys move the selection and keep it in view.
    for (int i = 0; i < 10; ++i)
        pt::KeyPress(VK_DOWN);
    pt::Pump();
    // Ten steps down from row 1 end on row 11, the last of the twelve.
    EXPECT_EQ(list->GetCurSel(), 11);
    EXPECT_GT(list->GetScrollPos().cy, 0);
    RECT body = list->GetList()->GetClientPos();
    // The selected row's lower edge is inside the list body, so it was scrolled fully into view
    // and not just partly.
    EXPECT_LE(rows[11]->GetPos().bottom, body.bottom);
    ASSERT_TRUE(pt::RenderToPng(h, pt::OutputPath("duilib_list.png")));
    DestroyWindow(h);
}

TEST_F(Windows, TheComboDropsDownItsItems)
{
    auto* w = new TestWnd(LR"(<Window size="320,200">
      <VerticalLayout bkcolor="#FFFFFFFF" inset="10,10,10,10">
        <Combo name="ComboStocksSel" width="130" height="24" itemtextpadding="6,0,0,0" itemselectedbkcolor="#FFC1E3FF" itemhotbkcolor="#FF09A3DC" dropboxsize="200,150">
          <ListLabelElement name="AllSel" text="全部股票" selected="true"/>
          <ListLabelElement name="MoreSel" text="定制选股器"/>
        </Combo>
        <Control/>
      </VerticalLayout>
    </Window>)");
    w->deleteOnFinal = true;
    HWND h = w->Open();
    auto* combo = static_cast<CComboUI*>(w->pm().FindControl(L"ComboStocksSel"));
    ASSERT_NE(combo, nullptr);
    // The selection comes from the item's selected attribute, before any input.
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_EQ(std::wstring(combo->GetText()), L"全部股票");
    ClickControl(h, combo);
    HWND drop = combo->GetDropWindow();
    ASSERT_TRUE(drop && IsWindowVisible(drop));
    EXPECT_EQ(w->CountNotes(L"dropdown", L"ComboStocksSel"), 1);
    RECT rcDrop, rcCombo = combo->GetPos();
    GetWindowRect(drop, &rcDrop);
    // GetPos is relative to the client area and the drop-down's rectangle is in screen
    // coordinates, so the combo's corner is converted before the two are compared.
    POINT below{rcCombo.left, rcCombo.bottom};
    ClientToScreen(h, &below);
    EXPECT_EQ(rcDrop.left, below.x);
    EXPECT_EQ(rcDrop.top, below.y);
    // The width comes from dropboxsize, not from the combo's own 130.
    EXPECT_EQ(rcDrop.right - rcDrop.left, 200);
    ASSERT_TRUE(pt::RenderToPng(drop, pt::OutputPath("duilib_combo_drop.png")));
    // Clicking the second item selects it and closes the drop-down; the item's
    // own click reaches the combo's window.
    CControlUI* more = combo->GetItemAt(1);
    // Sent to the drop-down's window: while it is open, the item is laid out there and not in the
    // main window.
    ClickControl(drop, more);
    pt::Pump();
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(std::wstring(combo->GetText()), L"定制选股器");
    // The item's click and the combo's selection are separate notes with different senders, and
    // both arrive at the main window.
    EXPECT_EQ(w->CountNotes(L"itemclick", L"MoreSel"), 1);
    EXPECT_EQ(w->CountNotes(L"itemselect", L"ComboStocksSel"), 1);
    EXPECT_FALSE(IsWindow(drop));
    EXPECT_EQ(combo->GetDropWindow(), nullptr);
    // The items are the combo's again.
    EXPECT_EQ(more->GetManager(), &w->pm());

    // The same when the drop-down is destroyed outright; the combo then paints its item with
    // its own window's manager.
    ASSERT_TRUE(combo->Activate());
    drop = combo->GetDropWindow();
    ASSERT_TRUE(drop && IsWindow(drop));
    EXPECT_NE(more->GetManager(), &w->pm());  // the drop-down's while it is down
    DestroyWindow(drop);
    pt::Pump();
    EXPECT_EQ(combo->GetDropWindow(), nullptr);
    EXPECT_EQ(more->GetManager(), &w->pm());
    EXPECT_EQ(combo->GetItemAt(0)->GetManager(), &w->pm());
    // Forces a repaint after the drop-down has gone. The combo draws its selected item, and an
    // item still tied to the destroyed window's manager would be used here.
    InvalidateRect(h, nullptr, TRUE);
    pt::Pump();
    DestroyWindow(h);
}

TEST_F(Windows, ShadowsFollowTheirWindow)
{
    auto* w = new TestWnd(kFrame);
    w->deleteOnFinal = true;
    // Opened with WS_POPUP and without WS_VISIBLE, so the shadow can first be checked while its
    // window is hidden.
    HWND h = w->Open(nullptr, WS_POPUP);
    CWndShadow::Initialize(CPaintManagerUI::GetInstance());
    CWndShadow shadow;
    shadow.Create(h);
    EXPECT_TRUE(shadow.SetSize(5));
    EXPECT_TRUE(shadow.SetDarkness(80));
    EXPECT_TRUE(shadow.SetSharpness(3));
    EXPECT_TRUE(shadow.SetPosition(0, 0));
    EXPECT_FALSE(shadow.SetSize(40));  // out of range: unchanged
    HWND sh = shadow.GetHWND();
    ASSERT_TRUE(IsWindow(sh));
    EXPECT_FALSE(IsWindowVisible(sh));  // hidden with its window
    ShowWindow(h, SW_SHOWNOACTIVATE);
    pt::Pump();
    EXPECT_TRUE(IsWindowVisible(sh));
    // Reads both rectangles afresh at each call, so the same check serves before and after the
    // move. The 5 is the size set above; the refused 40 must not show up here.
    auto expectAround = [&]() {
        RECT rw, rs;
        GetWindowRect(h, &rw);
        GetWindowRect(sh, &rs);
        EXPECT_TRUE(SameRect(rs, Rect(rw.left - 5, rw.top - 5, rw.right + 5, rw.bottom + 5)))
            << Show(rs) << " around " << Show(rw);
    };
    expectAround();
    SetWindowPos(h, nullptr, 300, 240, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pt::Pump();
    expectAround();
    ShowWindow(h, SW_HIDE);
    pt::Pump();
    EXPECT_FALSE(IsWindowVisible(sh));
    DestroyWindow(h);
    pt::Pump();
    // The shadow object is still in scope, but its window went together with the one it follows.
    EXPECT_FALSE(IsWindow(sh));
    // The layout's own shadow (showshadow) comes with the window.
    auto* w2 = new TestWnd(LR"(<Window size="200,100" showshadow="true" shadowsize="2"><Control bkcolor="#FF383838"/></Window>)");
    w2->deleteOnFinal = true;
    HWND h2 = w2->Open();
    HWND sh2 = w2->pm().GetShadow()->GetHWND();
    ASSERT_TRUE(IsWindow(sh2));
    RECT r2, rs2;
    GetWindowRect(h2, &r2);
    GetWindowRect(sh2, &rs2);
    // With shadowsize 2, a 200 x 100 window gets a 204 x 104 shadow.
    EXPECT_TRUE(SameRect(rs2, Rect(r2.left - 2, r2.top - 2, r2.right + 2, r2.bottom + 2))) << Show(rs2);
    DestroyWindow(h2);
}

TEST_F(Windows, AManagerOutlivesTheOneItBorrowsResourcesFrom)
{
    // Neither window sets deleteOnFinal here, so the test decides when each object and its manager
    // end, and deletes both itself.
    auto* owner = new TestWnd(kFrame);
    HWND hOwner = owner->Open(nullptr, WS_POPUP);
    auto* borrower = new TestWnd(kFrame);
    HWND hBorrower = borrower->Open(nullptr, WS_POPUP);
    CPaintManagerUI& pm = borrower->pm();
    pm.UseParentResource(&owner->pm());
    EXPECT_EQ(pm.GetParentResource(), &owner->pm());

    DestroyWindow(hOwner);
    // Destroying the window alone would leave the lending manager alive; it goes with this delete,
    // and the borrower has to have let go of it by then.
    delete owner;
    pt::Pump();
    // The borrower draws with its own default font from now on.
    EXPECT_EQ(pm.GetParentResource(), nullptr);
    // Asked for after the lender is gone, so the font has to come from the borrower itself, with a
    // valid handle.
    TFontInfo* font = pm.GetDefaultFontInfo();
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->hFont, nullptr);
    DestroyWindow(hBorrower);
    delete borrower;
}
