// "ComboBox": items, sorting, item data, searches and CB_ERR; a pick from the
// dropped list reaching the parent as CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE
// (CB_SETCURSEL notifies nothing); the edit field of CBS_DROPDOWN; the height
// rule; owner draw through CComboBox::MeasureItem/DrawItem.
#include "ctl_test_support.h"

#include "core/core_internal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

using namespace ctltest;

constexpr UINT IDC_COMBO = 1160;

class CComboParent : public CRecordingParent {
public:
    int selChanges = 0;
    // The start value is neither an index nor CB_ERR, which is -1, so it shows that the handler
    // has not run.
    int curSelAtChange = -2;

protected:
    afx_msg void OnSelChange()
    {
        ++selChanges;
        // Asked from inside the handler, as programs do: the control must have stored the new
        // selection before it notifies.
        curSelAtChange = int(SendDlgItemMessage(IDC_COMBO, CB_GETCURSEL));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CComboParent, CRecordingParent)
    ON_CBN_SELCHANGE(IDC_COMBO, &CComboParent::OnSelChange)
END_MESSAGE_MAP()

class ComboTest : public CtlTest {
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        ASSERT_TRUE(parent.CreateParent());
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        CtlTest::TearDown();
    }
    // The height covers the closed combo and its dropped list together, so the window itself comes
    // out lower than the value passed here.
    HWND MakeCombo(DWORD style, int height = 200)
    {
        HWND c = Child(parent, L"ComboBox", L"", style | WS_VSCROLL | WS_TABSTOP, 10, 10, 160, height, IDC_COMBO);
        pt::Pump();
        return c;
    }
    static void Add(HWND c, std::initializer_list<const wchar_t*> items)
    {
        for (const wchar_t* i : items)
            SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(i));
    }
    // The Qt widget behind the window, or null if that is not a combo box; callers use the result
    // unchecked, so pass a combo. The name does not hide the Qt namespace below, because a name in
    // front of :: is not looked up among functions.
    static QComboBox* Qt(HWND c) { return qobject_cast<QComboBox*>(platform::core::HostedWidget(c)); }
    // A click on row `row` of the dropped list, as the user makes it.
    // (Qt ignores a release that comes within a double-click time of the opening press;
    // the test's clicks come at once, so that time is zero here.)
    static void ClickListRow(HWND c, int row)
    {
        // The list has to be open, so that its rows are laid out and have a rectangle. That
        // rectangle is in viewport coordinates, which is why the events go to the viewport and not
        // to the view.
        QAbstractItemView* v = Qt(c)->view();
        QRect r = v->visualRect(Qt(c)->model()->index(row, 0));
        QPoint p = r.center();
        QPoint g = v->viewport()->mapToGlobal(p);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(g), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // The release carries NoButton as its last button argument because that one gives the
        // state after the event; the press carries the left button there.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), QPointF(g), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(v->viewport(), &press);
        QCoreApplication::sendEvent(v->viewport(), &release);
    }
    CComboParent parent;
};

} // namespace

TEST_F(ComboTest, ItemsSortingDataAndSearches)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST | CBS_SORT);
    CComboBox w;
    w.Attach(c);
    for (const wchar_t* s : {L"beta", L"Alpha", L"gamma", L"alpha2"})
        w.AddString(s);
    ASSERT_EQ(w.GetCount(), 4);
    CString t;
    // Sorting ignores case: by character code the capital in Alpha would be compared differently
    // from the small letters in the other items.
    const wchar_t* order[] = {L"Alpha", L"alpha2", L"beta", L"gamma"};
    for (int i = 0; i < 4; ++i) {
        w.GetLBText(i, t);
        EXPECT_EQ(t, CString(order[i])) << i;
    }
    EXPECT_EQ(w.GetLBTextLen(1), 6);
    // Adding fills the list without selecting anything.
    EXPECT_EQ(w.GetCurSel(), CB_ERR);
    // The list is now Alpha, zeta, alpha2, beta, gamma. The searches and indexes below count on
    // this order.
    EXPECT_EQ(w.InsertString(1, L"zeta"), 1);  // no sorting for inserts
    w.GetLBText(1, t);
    EXPECT_EQ(t, CString(L"zeta"));
    EXPECT_EQ(w.InsertString(99, L"x"), CB_ERR);

    struct Find {
        UINT msg;
        int start;
        const wchar_t* text;
        int expect;
    };
    // The search begins after the start index, and -1 begins at the top. From 0 the next match is
    // alpha2 at 2; from 2 it passes 3 and 4, wraps and finds Alpha at 0. The exact search compares
    // the whole text, so a mere prefix fails.
    const Find finds[] = {
        {CB_FINDSTRING, -1, L"ALP", 0},       // prefix, case-insensitive
        {CB_FINDSTRING, 0, L"alp", 2},        // after the start
        {CB_FINDSTRING, 2, L"alp", 0},        // wraps around
        {CB_FINDSTRINGEXACT, -1, L"ALPHA", 0},
        {CB_FINDSTRINGEXACT, -1, L"alp", CB_ERR},
        {CB_FINDSTRING, -1, L"q", CB_ERR},
    };
    for (const Find& f : finds)
        EXPECT_EQ(SendMessageW(c, f.msg, WPARAM(f.start), reinterpret_cast<LPARAM>(f.text)), f.expect) << f.text;

    // The value needs more than 32 bits, so the next line would catch item data cut to an int on
    // the way.
    EXPECT_EQ(w.SetItemData(3, 0x12345678ABCDull), CB_OKAY);
    EXPECT_EQ(w.GetItemData(3), DWORD_PTR(0x12345678ABCDull));
    EXPECT_EQ(SendMessageW(c, CB_GETITEMDATA, 40, 0), CB_ERR);
    EXPECT_EQ(w.SelectString(-1, L"gam"), 4);
    EXPECT_EQ(w.GetCurSel(), 4);
    EXPECT_EQ(TextOf(c), L"gamma");
    // The result is the number of items left, 5 - 1 = 4, which here happens to equal the index
    // deleted.
    EXPECT_EQ(w.DeleteString(4), 4);
    EXPECT_EQ(w.GetCurSel(), CB_ERR);  // the selected item went
    EXPECT_EQ(w.DeleteString(9), CB_ERR);
    EXPECT_EQ(w.SetCurSel(9), CB_ERR);
    EXPECT_EQ(w.SetCurSel(0), 0);
    EXPECT_EQ(parent.selChanges, 0);  // none of this was the user's doing
    w.ResetContent();
    EXPECT_EQ(w.GetCount(), 0);
    EXPECT_EQ(w.GetCurSel(), CB_ERR);
    // Detached so that the wrapper's destructor leaves the window alone; the parent destroys it in
    // TearDown.
    w.Detach();
}

TEST_F(ComboTest, UserPickFromTheDroppedListNotifiesInWindowsOrder)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST);
    Add(c, {L"上证A股", L"深证A股", L"创业板"});
    SendMessageW(c, CB_SETCURSEL, 0, 0);
    parent.commands.clear();
    // This setting is global to the application, so the old value is kept and put back after the
    // pick. ClickListRow depends on the zero: its press follows the opening click at once.
    int interval = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(0);
    pt::Click(c, 150, 10);  // on the button
    pt::Pump();
    EXPECT_TRUE(SendMessageW(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(parent.CodesFrom(IDC_COMBO), (std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN}));
    ClickListRow(c, 2);
    pt::Pump();
    QApplication::setDoubleClickInterval(interval);
    EXPECT_FALSE(SendMessageW(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(parent.CodesFrom(IDC_COMBO),
              (std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    EXPECT_EQ(parent.selChanges, 1);
    // The handler ran after the list had closed and already saw the picked row.
    EXPECT_EQ(parent.curSelAtChange, 2);
    EXPECT_EQ(TextOf(c), L"创业板");
}

TEST_F(ComboTest, ClosingTheListWithoutAPickCancels)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST);
    Add(c, {L"a", L"b"});
    SendMessageW(c, CB_SHOWDROPDOWN, TRUE, 0);
    pt::Pump();
    SendMessageW(c, CB_SHOWDROPDOWN, FALSE, 0);
    pt::Pump();
    // There is no CBN_SETFOCUS, unlike after a mouse click: opening the list by message does not
    // move the focus. The cancel comes before the close.
    EXPECT_EQ(parent.CodesFrom(IDC_COMBO), (std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_EQ(parent.selChanges, 0);
}

TEST_F(ComboTest, KeyboardSelectionNotifiesSelChange)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST);
    Add(c, {L"a", L"b", L"c"});
    // Starting from row 0 makes the result of the Down key certain: row 1.
    SendMessageW(c, CB_SETCURSEL, 0, 0);
    SetFocus(c);
    pt::KeyPress(VK_DOWN);
    pt::Pump();
    EXPECT_EQ(parent.selChanges, 1);
    EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 1);
    pt::KeyPress('C');  // typing selects by the first letter
    pt::Pump();
    EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(parent.selChanges, 2);
}

TEST_F(ComboTest, DropDownEditFollowsTheEditRules)
{
    HWND c = MakeCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    Add(c, {L"600000", L"600036"});
    SetFocus(c);
    pt::KeyPress('6');
    pt::KeyPress('0');
    pt::Pump();
    EXPECT_EQ(TextOf(c), L"60");
    // One update and one change for each of the two characters.
    EXPECT_EQ(parent.Count(IDC_COMBO, CBN_EDITUPDATE), 2);
    EXPECT_EQ(parent.Count(IDC_COMBO, CBN_EDITCHANGE), 2);
    EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), CB_ERR);  // typing picks nothing
    // Down picks the next item into the edit field: a selection change, not an edit.
    pt::KeyPress(VK_DOWN);
    pt::Pump();
    EXPECT_EQ(parent.selChanges, 1);
    // Nothing was selected before, so the next item is the first one, although the typed text fits
    // both.
    EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(TextOf(c), L"600000");
    EXPECT_EQ(parent.Count(IDC_COMBO, CBN_EDITCHANGE), 2);

    // The program's changes of the edit text are not the user's.
    SendMessageW(c, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(TextOf(c), L"600036");
    SetWindowTextW(c, L"abc");
    EXPECT_EQ(TextOf(c), L"abc");
    // Still the two from typing: neither CB_SETCURSEL nor SetWindowTextW added one.
    EXPECT_EQ(parent.Count(IDC_COMBO, CBN_EDITCHANGE), 2);

    CComboBox w;
    w.Attach(c);
    EXPECT_TRUE(w.SetEditSel(0, -1));
    // An end of -1 means the end of the text. For the three characters of abc the result packs
    // start 0 in the low word and end 3 in the high word.
    EXPECT_EQ(w.GetEditSel(), DWORD(MAKELONG(0, 3)));
    EXPECT_TRUE(w.LimitText(4));
    SetFocus(c);
    // Moves the caret behind the text. With everything still selected, the first key would replace
    // abc and not add to it. With the limit of 4, D fits and E is refused.
    SendMessageW(c, CB_SETEDITSEL, 0, MAKELPARAM(3, 3));
    pt::KeyPress('D');
    pt::KeyPress('E');
    pt::Pump();
    EXPECT_EQ(TextOf(c), L"abcd");
    w.Detach();

    // A drop-down list has no edit field, so messages meant for one fail with CB_ERR.
    HWND list = MakeCombo(CBS_DROPDOWNLIST);
    EXPECT_EQ(SendMessageW(list, CB_LIMITTEXT, 3, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(list, CB_GETEDITSEL, 0, 0), CB_ERR);
}

TEST_F(ComboTest, TheWindowIsAsTallAsTheClosedComboAndTheRestIsTheList)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST, 200);
    RECT wr;
    GetWindowRect(c, &wr);
    // Index -1 asks for the height of the selection field and not of a list row; 6 pixels of frame
    // are added to it.
    int closed = int(SendMessageW(c, CB_GETITEMHEIGHT, WPARAM(-1), 0)) + 6;
    EXPECT_EQ(wr.bottom - wr.top, closed);
    EXPECT_LT(closed, 40);
    RECT dr;
    SendMessageW(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dr));
    // The full 200 asked for at creation, since this rectangle includes the closed part.
    EXPECT_EQ(dr.bottom - dr.top, 200);
    int item = int(SendMessageW(c, CB_GETITEMHEIGHT, 0, 0));
    // The rows that fit completely below the closed part. With a closed height of 22 and rows of
    // 16, (200 - 22) / 16 gives 11; the remainder is dropped.
    EXPECT_EQ(Qt(c)->maxVisibleItems(), (200 - closed) / item);
    // Sizing the window again sets the dropped height; the window stays closed-height.
    MoveWindow(c, 10, 10, 160, closed + 5 * item, TRUE);
    GetWindowRect(c, &wr);
    EXPECT_EQ(wr.bottom - wr.top, closed);
    // The new height less the closed part is exactly 5 rows.
    EXPECT_EQ(Qt(c)->maxVisibleItems(), 5);
}

namespace {

// An owner-drawn combo of colours: items are COLORREFs (no strings).
class CColorCombo : public CComboBox {
public:
    std::vector<MEASUREITEMSTRUCT> measures;
    std::vector<DRAWITEMSTRUCT> draws;
    std::vector<ULONG_PTR> deleted;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        // Recorded before the height is filled in, so tests see the request as it came from the
        // control.
        measures.push_back(*mis);
        // Item -1 stands for the selection field, which gets 18 pixels; list rows get 16. The test
        // tells the two apart by these values.
        mis->itemHeight = mis->itemID == UINT(-1) ? 18 : 16;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        draws.push_back(*dis);
        // With nothing selected the field is drawn with item -1, which has no item data to take a
        // colour from.
        if (dis->itemID == UINT(-1))
            return;
        HBRUSH b = CreateSolidBrush(COLORREF(dis->itemData));
        FillRect(dis->hDC, &dis->rcItem, b);
        DeleteObject(b);
    }
    int CompareItem(LPCOMPAREITEMSTRUCT cis) override
    {
        // Compared and not subtracted: the data is unsigned, so a difference would wrap and lose
        // its sign.
        return cis->itemData1 < cis->itemData2 ? -1 : cis->itemData1 > cis->itemData2 ? 1 : 0;
    }
    void DeleteItem(LPDELETEITEMSTRUCT dis) override { deleted.push_back(dis->itemData); }
};

} // namespace

TEST_F(ComboTest, OwnerDrawComboMeasuresAndDrawsThroughTheWrapper)
{
    CColorCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT,
                             CRect(10, 10, 170, 200), &parent, IDC_COMBO));
    // Two requests during creation: one for the field and one that serves all rows, as
    // CBS_OWNERDRAWFIXED gives them a common height.
    ASSERT_EQ(combo.measures.size(), 2u);
    EXPECT_EQ(combo.measures[0].itemID, UINT(-1));
    EXPECT_EQ(combo.measures[0].CtlType, UINT(ODT_COMBOBOX));
    EXPECT_EQ(combo.measures[1].itemID, 0u);
    EXPECT_EQ(combo.GetItemHeight(-1), 18);
    EXPECT_EQ(combo.GetItemHeight(0), 16);
    CRect wr;
    combo.GetWindowRect(&wr);
    EXPECT_EQ(wr.Height(), 18 + 6);

    // Sorted through CompareItem (no strings): item data order.
    combo.AddString(reinterpret_cast<LPCTSTR>(static_cast<ULONG_PTR>(RGB(0, 255, 0))));
    combo.AddString(reinterpret_cast<LPCTSTR>(static_cast<ULONG_PTR>(RGB(255, 0, 0))));
    combo.AddString(reinterpret_cast<LPCTSTR>(static_cast<ULONG_PTR>(RGB(0, 0, 255))));
    // Without CBS_HASSTRINGS the pointer argument is itself the item data. A COLORREF keeps red in
    // the lowest byte, so red is 0x0000FF, green 0x00FF00 and blue 0xFF0000, and ascending order
    // is red, green, blue.
    EXPECT_EQ(combo.GetItemData(0), DWORD_PTR(RGB(255, 0, 0)));
    EXPECT_EQ(combo.GetItemData(2), DWORD_PTR(RGB(0, 0, 255)));
    EXPECT_EQ(combo.FindString(-1, reinterpret_cast<LPCTSTR>(static_cast<ULONG_PTR>(RGB(0, 255, 0)))), 1);

    // The closed field shows the selected item as the wrapper draws it.
    combo.SetCurSel(1);
    combo.draws.clear();
    EXPECT_EQ(pt::RenderedPixel(combo, 20, 10), RGB(0, 255, 0));
    bool sawField = false;
    for (const DRAWITEMSTRUCT& d : combo.draws) {
        EXPECT_EQ(d.CtlType, UINT(ODT_COMBOBOX));
        EXPECT_EQ(d.hwndItem, combo.m_hWnd);
        // ODS_COMBOBOXEDIT marks a draw of the closed field, as opposed to the same item drawn as
        // a list row.
        sawField |= (d.itemState & ODS_COMBOBOXEDIT) && d.itemID == 1u;
    }
    EXPECT_TRUE(sawField);

    // The dropped list draws its items through DrawItem too.
    combo.draws.clear();
    combo.ShowDropDown(TRUE);
    pt::Pump();
    QAbstractItemView* v = Qt(combo)->view();
    QImage img = v->viewport()->grab().toImage();
    // Row 0 covers y 0 to 15, so y 8 is in its middle; it holds red, the lowest value.
    EXPECT_EQ(img.pixelColor(QPoint(20, 8)), QColor(255, 0, 0));
    EXPECT_GE(combo.draws.size(), 3u);
    combo.ShowDropDown(FALSE);
    pt::Pump();

    combo.DeleteString(0);
    // The control hands back the data of a deleted item through DeleteItem, which is where a
    // program would release what it stored there.
    ASSERT_EQ(combo.deleted.size(), 1u);
    EXPECT_EQ(combo.deleted[0], ULONG_PTR(RGB(255, 0, 0)));
}

namespace {

// A parent answering WM_CTLCOLORLISTBOX with a dark field and light text, as a dark skin does.
class CDarkComboParent : public CRecordingParent {
public:
    // A member, because the control paints with the returned brush after the handler has ended; a
    // local brush would be gone by then.
    CBrush brush;
    bool dark = true;
    CDarkComboParent() { brush.CreateSolidBrush(RGB(20, 24, 28)); }

protected:
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor)
    {
        // Other control types, and list colours once the flag is off, get the default answer. The
        // text colour is set on the device context just when the dark brush is returned, so the
        // two change together.
        if (nCtlColor != CTLCOLOR_LISTBOX || !dark)
            return reinterpret_cast<HBRUSH>(Default());
        pDC->SetTextColor(RGB(230, 230, 230));
        return static_cast<HBRUSH>(brush.GetSafeHandle());
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDarkComboParent, CRecordingParent)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

} // namespace

// The selection field of a drop-down list takes the parent's list colours (the style paints
// it with the button colours), and the classic button face again once the parent stops answering.
TEST_F(ComboTest, DropDownListFieldTakesTheParentsListColours)
{
    CDarkComboParent dark;
    ASSERT_TRUE(dark.CreateParent());
    HWND c = Child(dark, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 160, 200, IDC_COMBO);
    Add(c, {L"日线", L"周线"});
    SendMessageW(c, CB_SETCURSEL, 0, 0);
    pt::Pump();
    EXPECT_EQ(Qt(c)->palette().color(QPalette::Active, QPalette::Button), QColor(20, 24, 28));
    EXPECT_EQ(Qt(c)->palette().color(QPalette::Active, QPalette::ButtonText), QColor(230, 230, 230));
    // Checks a painted pixel as well, since a palette entry alone does not prove that the style
    // uses it.
    EXPECT_EQ(pt::RenderedPixel(c, 6, 4), RGB(20, 24, 28));

    dark.dark = false;
    // Changing the flag tells the control nothing. It has to paint again to ask its parent for
    // colours, and UpdateWindow makes that happen now.
    InvalidateRect(c, nullptr, TRUE);
    UpdateWindow(c);
    pt::Pump();
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    EXPECT_EQ(Qt(c)->palette().color(QPalette::Active, QPalette::Button),
              QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    dark.DestroyWindow();
}
