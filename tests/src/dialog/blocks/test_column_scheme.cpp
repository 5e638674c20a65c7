// The column-scheme page over the report scheme service: the active list's scheme first,
// columns added, removed and moved with their stored names, widths and fixed counts, new and
// deleted schemes, and only OK handing the copy back.
#include "dialog/blocks/DlgSetMerch.h"

#include "ctrlpack/SkinManager.h"
#include "dlg_support.h"
#include "quotemodel/Language.h"
#include "quotemodel/QuoteTypes.h"
#include "picture_checks.h"

#include <functional>

using namespace wsptest;

namespace {

using Page = CDlgSetMerch;

// Stands in for the two things the page asks of the outside: which list is active, and what name a
// new scheme gets. Everything else runs the page's own code, driven through its controls by the
// helpers below.
class CPage : public CDlgSetMerch {
public:
    // -1 means that no list is active; the page then opens on the ERTStockCn scheme.
    int m_iActiveType = -1;
    std::deque<std::pair<INT_PTR, CString>> m_names;  // answers of the name dialog
    // One entry for each time a name was asked for, in order: the names the page wanted refused at
    // that moment.
    std::vector<std::vector<std::wstring>> m_refused;

protected:
    int FindActiveReportType() const override { return m_iActiveType; }
    INT_PTR AskSchemeName(const CStringArray& aRefused, CString& StrName) override
    {
        std::vector<std::wstring> v;
        for (int i = 0; i < aRefused.GetSize(); ++i)
            v.emplace_back(aRefused[i].GetString());
        // Recorded before the queue is looked at, so a request that ends in a cancel is counted
        // too.
        m_refused.push_back(v);
        // With no answer left the request is cancelled, so an extra press of the new-scheme button
        // adds nothing and no real dialog opens inside the test.
        if (m_names.empty())
            return IDCANCEL;
        auto [r, name] = m_names.front();
        m_names.pop_front();
        StrName = name;
        return r;
    }
};

// The combo's texts in display order, as the user sees them. CB_GETLBTEXT takes no buffer size, so
// an entry has to fit in 256 characters with its terminator.
std::vector<std::wstring> ComboItems(HWND dlg)
{
    std::vector<std::wstring> out;
    HWND combo = ::GetDlgItem(dlg, Page::IDC_COMBO);
    const int n = int(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t buf[256] = {};
        ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
        out.emplace_back(buf);
    }
    return out;
}

// The selected index, or CB_ERR (-1) when nothing is selected.
int ComboSel(HWND dlg)
{
    return int(::SendDlgItemMessageW(dlg, Page::IDC_COMBO, CB_GETCURSEL, 0, 0));
}

// Picks the entry as a user would. CB_SETCURSEL sends no notice to the parent, so CBN_SELCHANGE is
// sent by hand; without it the page would go on working with the former scheme. A missing entry
// fails the test but returns only from this helper, and the caller carries on.
void SelectCombo(HWND dlg, const std::wstring& text)
{
    HWND combo = ::GetDlgItem(dlg, Page::IDC_COMBO);
    const int i = int(::SendMessageW(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str())));
    ASSERT_GE(i, 0) << U8(text);
    ::SendMessageW(combo, CB_SETCURSEL, i, 0);
    ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(Page::IDC_COMBO, CBN_SELCHANGE), LPARAM(combo));
}

// Selects exactly these entries of a multi-selection list (the caret on the last).
void SelectRows(HWND dlg, int id, const std::vector<int>& rows)
{
    // LB_SETSEL works on multi-selection lists only, and index -1 addresses all rows, so the old
    // selection is cleared first. The list sends no notice for these messages, so one
    // LBN_SELCHANGE follows when the whole selection is in place.
    HWND list = ::GetDlgItem(dlg, id);
    ::SendMessageW(list, LB_SETSEL, FALSE, -1);
    for (int r : rows)
        ::SendMessageW(list, LB_SETSEL, TRUE, r);
    // An empty set of rows is allowed and just clears the selection; back() needs at least one
    // row.
    if (!rows.empty())
        ::SendMessageW(list, LB_SETCARETINDEX, rows.back(), 0);
    ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), LPARAM(list));
}

// The selected rows in ascending order. LB_GETSEL gives a positive value for a selected row, 0 for
// an unselected one and LB_ERR (-1) on failure, hence the test for greater than zero.
std::vector<int> Selected(HWND dlg, int id)
{
    HWND list = ::GetDlgItem(dlg, id);
    std::vector<int> v;
    const int n = int(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
        if (::SendMessageW(list, LB_GETSEL, i, 0) > 0)
            v.push_back(i);
    return v;
}

std::wstring Text(HWND dlg, int id)
{
    return WindowText(::GetDlgItem(dlg, id));
}

// The stored column names of a scheme, which stay in simplified script. Compare them with
// ListItems to tell what is stored from what the screen shows.
std::vector<std::wstring> Columns(const T_HeadNode& node)
{
    std::vector<std::wstring> v;
    for (const auto& h : node.m_aHeads)
        v.emplace_back(h.m_StrHeadNameCn.GetString());
    return v;
}

// Looks in the page's working copy, not in the service; the two differ while changes are not
// confirmed. Schemes are keyed by name, and at() throws when the type's scheme is not there.
const T_HeadNode& SchemeOf(const Page& page, int reportType)
{
    return page.GetSchemes().at(CReportScheme::GetReportHeadName(reportType));
}

// The scheme service and the language are shared by the whole process, so each test starts from
// the default schemes and puts both back when it ends.
class ColumnScheme : public ::testing::Test {
protected:
    void SetUp() override
    {
        CReportScheme::Instance()->SetPrivateRoot(CString());
        CReportScheme::Instance()->Construct(CString());  // defaults, nothing written
    }
    void TearDown() override
    {
        // Some tests press OK or write schemes straight into the service, and two switch to
        // traditional script; neither may leak into the next test.
        CReportScheme::Instance()->Construct(CString());
        CLanguage::GetInistance().SetLanguageType(ELTSimplifiedChinese);
        pt::Pump();
    }
    CWinApp app{L"vexatest"};
};

}  // namespace

TEST_F(ColumnScheme, TheActiveListsSchemeComesFirst)
{
    // With no active list the page falls back on ERTStockCn, and type 99 ends on report type 0.
    // The locked row shows that locking disables the combo but still leaves the active scheme
    // selected.
    struct {
        int active;
        int locked;
        int first;  // the report type whose scheme is first and selected
    } cases[] = {{ERTExp, 0, ERTExp}, {-1, 0, ERTStockCn}, {ERTFuturesCn, 1, ERTFuturesCn}, {99, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.active);
        std::vector<std::wstring> items;
        // CB_GETCURSEL does not return -2, so a hook that never ran cannot pass for a real answer.
        // For the same reason deleteEnabled starts as true, the opposite of what is expected.
        int sel = -2;
        bool comboEnabled = false, deleteEnabled = true;
        std::wstring width, fixed;
        CPage page;
        page.m_iActiveType = c.active;
        page.SetSchemeLocked(c.locked);
        // The controls exist only while the dialog runs, so their state is copied out here and
        // checked afterwards.
        RunModal(page, [&](HWND h) {
            items = ComboItems(h);
            sel = ComboSel(h);
            comboEnabled = Enabled(h, Page::IDC_COMBO);
            deleteEnabled = Enabled(h, Page::IDC_BTN_DELETE_SCHEME);
            width = Text(h, Page::IDC_EDIT_WIDTH);
            fixed = Text(h, Page::IDC_EDIT_FIXED);
        });
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items[0], std::wstring(CReportScheme::GetReportHeadName(c.first).GetString()));
        EXPECT_EQ(sel, 0);
        EXPECT_EQ(comboEnabled, c.locked == 0);
        EXPECT_FALSE(deleteEnabled);  // built in
        // The page opens with the first column current, so the width box shows that column's
        // width.
        EXPECT_EQ(width, std::to_wstring(SchemeOf(page, c.first).m_aHeads[0].m_iHeadWidth));
        EXPECT_EQ(fixed, std::to_wstring(SchemeOf(page, c.first).m_iFixCol));
    }
}

TEST_F(ColumnScheme, ColumnsAddedAndRemovedKeepTheirStoredNames)
{
    CLanguage::GetInistance().SetLanguageType(ELTTraditionalChinese);
    std::vector<std::wstring> chosenShown, availableTail;
    std::vector<std::wstring> toasts;
    CPage page;
    page.m_iActiveType = ERTStockCn;
    const INT_PTR r = RunModal(page, [&](HWND h) {
        // Lives only inside the hook, so its texts have to be copied out before the hook returns.
        ToastRecorder t;
        const std::vector<std::wstring> before = ListItems(h, Page::IDC_LIST_CHOSEN);
        // The first two available columns (in traditional script on screen) go to the end.
        SelectRows(h, Page::IDC_LIST_AVAILABLE, {0, 1});
        // Added columns go to the end, so the code and name columns are still at rows 1 and 2 for
        // the removal that follows.
        Click(h, Page::IDC_BTN_ADD);
        // Remove the scheme's code and name columns.
        SelectRows(h, Page::IDC_LIST_CHOSEN, {1, 2});
        Click(h, Page::IDC_BTN_REMOVE);
        chosenShown = ListItems(h, Page::IDC_LIST_CHOSEN);
        const auto avail = ListItems(h, Page::IDC_LIST_AVAILABLE);
        // Removed columns are appended to the available list, so the last two entries are the ones
        // just taken out.
        availableTail.assign(avail.end() - 2, avail.end());
        // Removing every column is refused.
        std::vector<int> all;
        for (int i = 0; i < int(chosenShown.size()); ++i)
            all.push_back(i);
        SelectRows(h, Page::IDC_LIST_CHOSEN, all);
        Click(h, Page::IDC_BTN_REMOVE);
        toasts = t.texts;
        // The refusal is all or nothing: no column goes when the selection covers the whole list.
        EXPECT_EQ(ListItems(h, Page::IDC_LIST_CHOSEN).size(), chosenShown.size());
        (void)before;
        // Has to come last, since OK ends the dialog.
        Click(h, IDOK);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(toasts, (std::vector<std::wstring>{L"不允許全部刪除!"}));
    // Stored in simplified script whatever the screen shows.
    const std::vector<std::wstring> cols = Columns(SchemeOf(page, ERTStockCn));
    EXPECT_EQ(cols[0], L"序号");
    // The first two available ones (昨收 is among the scheme's own).
    EXPECT_EQ(std::vector<std::wstring>(cols.end() - 2, cols.end()), (std::vector<std::wstring>{L"前收", L"均价"}));
    EXPECT_EQ(std::find(cols.begin(), cols.end(), L"代码"), cols.end());
    EXPECT_EQ(availableTail, (std::vector<std::wstring>{L"代碼", L"名稱"}));
    EXPECT_EQ(chosenShown.back(), L"均價");
    // OK handed the scheme to the service, with the added column's own width.
    CArray<T_HeadInfo, const T_HeadInfo&> heads;
    int fixed = 0;
    CReportScheme::Instance()->GetReportHeadInfoList(ERTStockCn, heads, fixed);
    ASSERT_EQ(size_t(heads.GetSize()), cols.size());
    // The column is identified by its header id here, which does not depend on the script in use.
    EXPECT_EQ(heads[heads.GetSize() - 1].m_eReportHeader, int(CReportScheme::ERHPriceAverage));
    EXPECT_EQ(heads[heads.GetSize() - 1].m_iHeadWidth, CReportScheme::GetReportColDefaultWidth(CReportScheme::ERHPriceAverage));
}

TEST_F(ColumnScheme, RemovingAllButOneWorksTheLastIsKept)
{
    std::vector<std::wstring> left, toasts;
    CPage page;
    page.m_iActiveType = ERTExp;
    RunModal(page, [&](HWND h) {
        ToastRecorder t;
        const int n = int(ListItems(h, Page::IDC_LIST_CHOSEN).size());
        std::vector<int> rows;
        // Starts at 1 so that row 0 stays unselected; a selection that covers every row would be
        // refused as a whole.
        for (int i = 1; i < n; ++i)
            rows.push_back(i);
        SelectRows(h, Page::IDC_LIST_CHOSEN, rows);
        Click(h, Page::IDC_BTN_REMOVE);
        // One column is left, so selecting it is again selecting everything, and the removal is
        // refused with the toast.
        SelectRows(h, Page::IDC_LIST_CHOSEN, {0});
        Click(h, Page::IDC_BTN_REMOVE);
        left = ListItems(h, Page::IDC_LIST_CHOSEN);
        toasts = t.texts;
    });
    EXPECT_EQ(left, (std::vector<std::wstring>{L"序号"}));
    EXPECT_EQ(Columns(SchemeOf(page, ERTExp)), (std::vector<std::wstring>{L"序号"}));
    EXPECT_EQ(toasts, (std::vector<std::wstring>{L"不允许全部删除!"}));
}

TEST_F(ColumnScheme, MovesStayInsideTheListAndNeedOneSelection)
{
    // A move swaps the column with its neighbour and the selection goes with it: row 2 moved up
    // turns 序号, 代码, 名称 into 序号, 名称, 代码 and leaves row 1 selected. At the edge, or with two rows
    // selected, both order and selection stay.
    struct {
        const char* why;
        std::vector<int> rows;
        int button;
        std::vector<std::wstring> first3;
        std::vector<int> selected;
    } cases[] = {
        {"down", {0}, Page::IDC_BTN_DOWN, {L"代码", L"序号", L"名称"}, {1}},
        {"up", {2}, Page::IDC_BTN_UP, {L"序号", L"名称", L"代码"}, {1}},
        {"first up", {0}, Page::IDC_BTN_UP, {L"序号", L"代码", L"名称"}, {0}},
        {"two selected", {0, 1}, Page::IDC_BTN_DOWN, {L"序号", L"代码", L"名称"}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::wstring> shown;
        std::vector<int> sel;
        CPage page;
        page.m_iActiveType = ERTExp;
        RunModal(page, [&](HWND h) {
            SelectRows(h, Page::IDC_LIST_CHOSEN, c.rows);
            Click(h, c.button);
            shown = ListItems(h, Page::IDC_LIST_CHOSEN);
            sel = Selected(h, Page::IDC_LIST_CHOSEN);
        });
        EXPECT_EQ(std::vector<std::wstring>(shown.begin(), shown.begin() + 3), c.first3);
        // OK was not pressed, yet the page's copy has the new order: moves are written to the copy
        // at once, and only the hand-over to the service waits for OK.
        const std::vector<std::wstring> cols = Columns(SchemeOf(page, ERTExp));
        EXPECT_EQ(std::vector<std::wstring>(cols.begin(), cols.begin() + 3), c.first3);
        EXPECT_EQ(sel, c.selected);
    }
    // The last column down does nothing either.
    std::vector<std::wstring> before, after;
    CPage page;
    page.m_iActiveType = ERTExp;
    RunModal(page, [&](HWND h) {
        before = ListItems(h, Page::IDC_LIST_CHOSEN);
        SelectRows(h, Page::IDC_LIST_CHOSEN, {int(before.size()) - 1});
        Click(h, Page::IDC_BTN_DOWN);
        after = ListItems(h, Page::IDC_LIST_CHOSEN);
    });
    EXPECT_EQ(after, before);
}

TEST_F(ColumnScheme, WidthAndFixedCountFollowTheChosenColumn)
{
    std::wstring widthShown;
    CPage page;
    page.m_iActiveType = ERTExp;
    RunModal(page, [&](HWND h) {
        // Row 2 is the name column in this scheme, as the default width compared below shows.
        SelectRows(h, Page::IDC_LIST_CHOSEN, {2});
        widthShown = Text(h, Page::IDC_EDIT_WIDTH);
        ::SetDlgItemTextW(h, Page::IDC_EDIT_WIDTH, L"123");
        ::SetDlgItemTextW(h, Page::IDC_EDIT_FIXED, L"2");
        ::SetDlgItemTextW(h, Page::IDC_EDIT_WIDTH, L"501");  // refused: the width stays
    });
    const T_HeadNode& node = SchemeOf(page, ERTExp);
    EXPECT_EQ(widthShown, std::to_wstring(CReportScheme::GetReportColDefaultWidth(CReportScheme::ERHMerchName)));
    // 123 was taken and the later 501 left it alone; a refused width neither replaces the stored
    // one nor is cut to fit.
    EXPECT_EQ(node.m_aHeads[2].m_iHeadWidth, 123);
    EXPECT_EQ(node.m_iFixCol, 2);
    // Cancelled: the service kept its scheme.
    CArray<T_HeadInfo, const T_HeadInfo&> heads;
    int fixed = 0;
    CReportScheme::Instance()->GetReportHeadInfoList(ERTExp, heads, fixed);
    EXPECT_NE(heads[2].m_iHeadWidth, 123);
    EXPECT_EQ(fixed, 3);
}

TEST_F(ColumnScheme, NewSchemesTakeTheNextIdAndRefuseKnownNames)
{
    // Set before the page opens, so the combo is filled with traditional names while the scheme
    // map keeps the names as typed.
    CLanguage::GetInistance().SetLanguageType(ELTTraditionalChinese);
    std::vector<std::wstring> firstItems;
    std::wstring width, fixed;
    bool deleteEnabled = false;
    CPage page;
    page.m_iActiveType = ERTStockCn;
    // Taken front first, one for each press of the new-scheme button.
    page.m_names = {{IDOK, L"我的表头"}, {IDOK, L"第二"}};
    RunModal(page, [&](HWND h) {
        Click(h, Page::IDC_BTN_NEW);
        // Read between the two presses, while the first new scheme is still on top; the second one
        // takes that place later.
        firstItems = ComboItems(h);
        width = Text(h, Page::IDC_EDIT_WIDTH);
        fixed = Text(h, Page::IDC_EDIT_FIXED);
        deleteEnabled = Enabled(h, Page::IDC_BTN_DELETE_SCHEME);
        Click(h, Page::IDC_BTN_NEW);
    });
    const T_HeadNode& mine = page.GetSchemes().at(L"我的表头");
    // The first new scheme gets 23 and the second 24, so ids given out in this run count although
    // nothing has been saved.
    EXPECT_EQ(mine.m_iId, 23);
    EXPECT_TRUE(mine.m_aHeads.empty());
    EXPECT_EQ(mine.m_iFixCol, 3);
    EXPECT_EQ(mine.m_bSystem, 0);
    EXPECT_EQ(page.GetSchemes().at(L"第二").m_iId, 24);
    EXPECT_EQ(firstItems[0], L"我的表頭");
    EXPECT_EQ(page.GetComboNames()[0], CString(L"第二"));
    // The new scheme has no columns to take a width from, so the box shows 70.
    EXPECT_EQ(width, L"70");
    EXPECT_EQ(fixed, L"3");
    EXPECT_TRUE(deleteEnabled);
    // Both the stored names and the shown ones are refused.
    ASSERT_EQ(page.m_refused.size(), 2u);
    // The second request is the one to look at: its list must also hold the scheme made by the
    // first press, which exists only in the page's copy.
    const auto& refused = page.m_refused[1];
    auto has = [&](const wchar_t* s) { return std::find(refused.begin(), refused.end(), s) != refused.end(); };
    EXPECT_TRUE(has(L"沪深股票"));
    EXPECT_TRUE(has(L"滬深股票"));
    EXPECT_TRUE(has(L"我的表头"));
}

TEST_F(ColumnScheme, NameDialogRefusals)
{
    // Mode 1 names a column scheme and refuses known or blank names, with spaces alone counting as
    // blank. Mode 0 names a group and accepts the same known name.
    struct {
        int mode;
        const wchar_t* typed;
        const wchar_t* toast;  // null: accepted
    } cases[] = {
        {1, L"沪深股票", L"名称已存在, 请输入其他名称."},
        {1, L"  ", L"名称不能为空!"},
        {1, L" 新表头 ", nullptr},
        {0, L"沪深股票", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(c.typed));
        ToastRecorder toasts;
        std::wstring caption;
        bool stillOpen = false;
        CDlgAddGroupName dlg;
        dlg.m_bColumnNameMode = c.mode;
        CStringArray names;
        names.Add(L"沪深股票");
        dlg.SetExistingNames(names);
        const INT_PTR r = RunModal(
            dlg,
            [&](HWND h) {
                caption = WindowText(h);
                ::SetDlgItemTextW(h, CDlgAddGroupName::IDC_EDIT_NAME, c.typed);
                Click(h, IDOK);
            },
            &stillOpen);
        EXPECT_EQ(caption, c.mode ? L"栏目名称" : L"组合名称");
        if (c.toast) {
            // A refusal keeps the dialog open for another try; RunModal then cancels it, so
            // stillOpen is what tells a refusal from a closed dialog.
            EXPECT_TRUE(stillOpen);
            EXPECT_EQ(toasts.texts, (std::vector<std::wstring>{c.toast}));
        } else {
            EXPECT_EQ(r, IDOK);
            EXPECT_TRUE(toasts.texts.empty());
        }
    }
}

TEST_F(ColumnScheme, DeletingAUserSchemeAsksYesOrNo)
{
    // A scheme of the user's own, kept by the service.
    HeadNodeMap map;
    // Starts from the full map, because the whole map is handed back below and the built-in
    // schemes have to be in it.
    CReportScheme::Instance()->GetAllReportHeadData(map, 0);
    T_HeadNode mine;
    mine.m_StrName = L"我的表头";
    mine.m_iId = 30;
    mine.m_aHeads.push_back(T_HeadInfo{L"代码", L"Code", 70, 1});
    // The key has to equal the scheme's own name, since schemes are looked up by name.
    map[mine.m_StrName] = mine;
    CReportScheme::Instance()->ReSetAllReportHeadData(map);
    struct {
        int answer;
        bool kept;
    } cases[] = {{IDNO, true}, {IDYES, false}};
    // Neither run presses OK, so the service still holds the scheme when the second row starts,
    // whatever the first one did to its copy.
    for (const auto& c : cases) {
        BoxRecorder boxes;
        boxes.answers = {c.answer};
        std::wstring first;
        CPage page;
        page.m_iActiveType = -1;
        RunModal(page, [&](HWND h) {
            SelectCombo(h, L"我的表头");
            EXPECT_TRUE(Enabled(h, Page::IDC_BTN_DELETE_SCHEME));
            Click(h, Page::IDC_BTN_DELETE_SCHEME);
            const auto items = ComboItems(h);
            first = items[size_t(ComboSel(h))];
        });
        // Just one question may appear. A second box would find the queue empty and be answered
        // IDOK, and this count would show it.
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, L"确认删除");
        // The low four bits of a message box type hold the button set; the mask drops icon and
        // default-button flags, so MB_YESNO with MB_ICONQUESTION (0x24) still gives 4.
        EXPECT_EQ(boxes.boxes[0].type & 0xF, int(MB_YESNO));
        EXPECT_EQ(page.GetSchemes().count(L"我的表头") != 0, c.kept);
        // After a deletion the first scheme of the service's order is selected.
        EXPECT_EQ(first, c.kept ? L"我的表头" : std::wstring(CReportScheme::GetReportHeadName(0).GetString()));
    }
}

TEST_F(ColumnScheme, EscapeClosesWithoutSaving)
{
    CPage page;
    page.m_iActiveType = ERTExp;
    bool stillOpen = true;
    const INT_PTR r = RunModal(
        page,
        [&](HWND h) {
            // Moves a column first, so there is an unsaved change that Escape has to drop.
            SelectRows(h, Page::IDC_LIST_CHOSEN, {0});
            Click(h, Page::IDC_BTN_DOWN);
            HWND list = ::GetDlgItem(h, Page::IDC_LIST_CHOSEN);
            // Addressed to the list, as a key pressed while the list has the focus would be, and
            // given to PreTranslateMessage directly because the hook runs outside the message
            // queue.
            MSG msg{list, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
            page.PreTranslateMessage(&msg);
        },
        &stillOpen);
    // RunModal's own fallback also ends with IDCANCEL, so the result alone would not prove that
    // Escape closed the dialog; this does.
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(r, IDCANCEL);
    CArray<T_HeadInfo, const T_HeadInfo&> heads;
    int fixed = 0;
    CReportScheme::Instance()->GetReportHeadInfoList(ERTExp, heads, fixed);
    EXPECT_EQ(heads[0].m_eReportHeader, int(CReportScheme::ERHRowNo));
}

TEST_F(ColumnScheme, RenderedInBothSkins)
{
    // The skin is shared by the process. The checks below are EXPECTs, which carry on after a
    // failure, so the old skin is restored at the end either way.
    const int old = CSkinManager::GetSkinType();
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const std::string suffix = skin ? "_white.png" : "_black.png";
        bool written[2] = {false, false};
        CPage page;
        page.m_iActiveType = ERTStockCn;
        RunModal(page, [&](HWND h) {
            SelectRows(h, Page::IDC_LIST_CHOSEN, {3});
            // Lets pending messages, painting among them, be handled before the picture is taken.
            pt::Pump();
            written[0] = bool(picture::SavedWithItsTexts(h, "column_scheme" + suffix));
        });
        CDlgAddGroupName name;
        name.m_bColumnNameMode = 1;
        RunModal(name, [&](HWND h) {
            ::SetDlgItemTextW(h, CDlgAddGroupName::IDC_EDIT_NAME, L"我的表头");
            pt::Pump();
            written[1] = bool(picture::SavedWithItsTexts(h, "scheme_name" + suffix));
        });
        EXPECT_TRUE(written[0] && written[1]);
    }
    CSkinManager::Ins()->ChangeSkinType(old, CString(), false);
}
