// The mark dialogs: the manager's type filters, its change menu applied to the ticked rows,
// the refusals without a tick; the text editor's limits, its start and its delete; both in
// both skins.
#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/session_support.h"
#include "centerhub/UserBlockManager.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/blocks/DlgAddToBlock.h"
#include "dialog/blocks/DlgMark.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// Stands in for the user at the manager's two stops, the change menu and the text editor, so that
// a click on the change button runs to its end without input. Each test sets the answers before
// the click and reads the counters after it.
class TestMarkManager : public CDlgMarkManager {
public:
    // The menu's answer; 0 means it was dismissed and no row changes.
    UINT command = 0;
    int menus = 0;
    // In call order, cancelled edits included.
    std::vector<CMerch*> edited;
    INT_PTR editResult = IDOK;
    CString editText;  // stored by the editor as the user would; empty: deleted

protected:
    UINT ChooseMarkCommand() override
    {
        ++menus;
        return command;
    }
    INT_PTR RunMarkText(CDlgMarkText&, CMerch* pMerch, int& iMarkResult) override
    {
        // Recorded before the result is looked at, so a test can see that a cancel on one row does
        // not keep the next row from being asked.
        edited.push_back(pMerch);
        // On a cancel neither the store nor iMarkResult is touched.
        if (editResult != IDOK)
            return editResult;
        // The caller learns what happened through iMarkResult alone: 0 says the mark is gone and
        // the row can leave, otherwise it carries what SetMark returned. The store is already
        // changed when this returns.
        if (editText.IsEmpty()) {
            CMarkManager::Instance().RemoveMark(pMerch);
            iMarkResult = 0;
        } else {
            iMarkResult = int(CMarkManager::Instance().SetMark(pMerch, T_MarkData(EMT_Text, editText)));
        }
        return IDOK;
    }
};

// Opens a whole offline session with a frame for every test. The mark store, the skin and the
// toast sink outlive the fixture, so SetUp or TearDown puts each of them back.
struct MarkDialogs : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;
    std::vector<std::wstring> toasts;
    app_services::ToastSink oldSink;

    void SetUp() override
    {
        home = apptest::MakeTestHome("markdlg");
        // Has to come before the frame opens, so that what the session reads and writes is looked
        // up under the temporary home; the resource root stays as it was.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"markdlguser", center, frame, hFrame, page, host));
        // The store is one instance for the process; marks left by an earlier test would show up
        // as extra rows.
        CMarkManager::Instance().ResetForTest();
        // The texts of all toasts go into one flat list in the order shown, so two refusals in a
        // row give two entries.
        oldSink = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
            toasts.insert(toasts.end(), texts.begin(), texts.end());
        });
    }
    void TearDown() override
    {
        // The sink captures this fixture and must be gone before the fixture is, and before
        // windows close that might still raise a toast.
        app_services::SetToastSink(oldSink);
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
        // TearDown also runs when the ASSERT in SetUp failed, so the frame may be null or its
        // window already gone.
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        CMarkManager::Instance().ResetForTest();
        // Last, once the session that uses the folder has ended.
        apptest::RemoveTestHome(home);
    }
    // The first n merchandise in the market's own order. An unknown market or a short one gives
    // fewer, which is why callers assert the size before indexing.
    std::vector<CMerch*> Merchs(int iMarketId, int n)
    {
        std::vector<CMerch*> out;
        CMarket* pMarket = center->GetMerchManager()->FindMarket(iMarketId);
        for (INT_PTR i = 0; pMarket && i < pMarket->m_MerchsPtr.GetSize() && int(out.size()) < n; ++i)
            out.push_back(pMarket->m_MerchsPtr[i]);
        return out;
    }
    static void Click(CWnd& dlg, int id)
    {
        // Sent, not posted: the handler has finished when Click returns, including any modal
        // dialog it opened.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(dlg.GetSafeHwnd(), id)));
    }
    // CheckDlgButton changes the box but sends no BN_CLICKED, so the click has to follow for the
    // dialog to rebuild its list. The type is the index into kTypeBoxes: 0 is the text mark, 1 and
    // up are the numbered ones.
    static void Tick(CWnd& dlg, int type, bool on)
    {
        ::CheckDlgButton(dlg.GetSafeHwnd(), CDlgMarkManager::kTypeBoxes[type], on ? BST_CHECKED : BST_UNCHECKED);
        Click(dlg, CDlgMarkManager::kTypeBoxes[type]);
    }
    // The rows as "code:label", top to bottom.
    static std::vector<std::wstring> Rows(CDlgMarkManager& dlg)
    {
        std::vector<std::wstring> out;
        for (int i = 0; i < dlg.GetList().GetItemCount(); ++i)
            out.push_back(std::wstring(dlg.GetList().GetItemText(i, 0).GetString()) + L":" +
                          dlg.GetList().GetItemText(i, 2).GetString());
        return out;
    }
    // The expected form of one entry of Rows, so that both sides of a comparison are built alike.
    static std::wstring Row(CMerch* p, const wchar_t* label)
    {
        return std::wstring(p->m_MerchInfo.m_StrMerchCode.GetString()) + L":" + label;
    }
    static void Picture(CWnd& dlg, const char* name)
    {
        // Skin 0 gives the _black picture and skin 1 the _white one, e.g. mark_manager_black.png.
        // The dialog is already open, so it is told to reset and then fully repainted before it is
        // rendered.
        for (int skin : {0, 1}) {
            CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
            if (auto* p = dynamic_cast<CDialogEx*>(&dlg))
                p->ResetSkin(0);
            ::RedrawWindow(dlg.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
            pt::Pump();
            EXPECT_TRUE(pt::RenderToPng(dlg.GetSafeHwnd(), pt::OutputPath(std::string(name) + (skin ? "_white.png" : "_black.png"))));
        }
        // Back to the skin the tests start with, so that a picture in mid-test does not alter what
        // follows.
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
    }
};

}  // namespace

TEST_F(MarkDialogs, TheManagerListsTheTickedTypes)
{
    std::vector<CMerch*> m = Merchs(1, 4);
    ASSERT_EQ(m.size(), 4u);
    CMarkManager& marks = CMarkManager::Instance();
    // Two merchandise share ① with one of ③ between them, so the order of the rows shows that they
    // are grouped by mark and not listed in market order.
    marks.SetMark(m[0], EMT_1);
    marks.SetMark(m[1], EMT_3);
    marks.SetMark(m[2], T_MarkData(EMT_Text, L"看多"));
    marks.SetMark(m[3], EMT_1);
    TestMarkManager dlg;
    ASSERT_TRUE(dlg.Create(CDlgMarkManager::IDD, frame));
    EXPECT_TRUE(Rows(dlg).empty()) << "no type ticked at first";
    struct Step {
        int type;
        bool on;
        std::vector<std::wstring> rows;
    };
    // The steps build on each other. With ① and ③ on, m[3] stands above m[1]; text marks follow
    // below; switching ① off takes out just its two rows; type 6 has no marks, so ticking it
    // changes nothing.
    const Step steps[] = {
        {1, true, {Row(m[0], L"①"), Row(m[3], L"①")}},
        {3, true, {Row(m[0], L"①"), Row(m[3], L"①"), Row(m[1], L"③")}},
        {0, true, {Row(m[0], L"①"), Row(m[3], L"①"), Row(m[1], L"③"), Row(m[2], L"文字")}},
        {1, false, {Row(m[1], L"③"), Row(m[2], L"文字")}},
        {6, true, {Row(m[1], L"③"), Row(m[2], L"文字")}},
    };
    for (const Step& s : steps) {
        Tick(dlg, s.type, s.on);
        EXPECT_EQ(Rows(dlg), s.rows) << s.type << (s.on ? " on" : " off");
    }
    // From here on only the picture is prepared: a ticked row, and all marked types listed.
    dlg.GetList().SetCheck(0, TRUE);
    Tick(dlg, 1, true);
    Picture(dlg, "mark_manager");
    dlg.DestroyWindow();
}

TEST_F(MarkDialogs, ChangesApplyToTheTickedRows)
{
    std::vector<CMerch*> m = Merchs(1, 3);
    ASSERT_EQ(m.size(), 3u);
    CMarkManager& marks = CMarkManager::Instance();
    marks.SetMark(m[0], EMT_1);
    marks.SetMark(m[1], EMT_1);
    marks.SetMark(m[2], EMT_2);
    TestMarkManager dlg;
    ASSERT_TRUE(dlg.Create(CDlgMarkManager::IDD, frame));
    // Only ① is listed, so m[2] with its ② stays out of the steps below.
    Tick(dlg, 1, true);

    // Nothing ticked: told, no menu.
    Click(dlg, CDlgMarkManager::IDC_CHANGE_MARK);
    Click(dlg, CDlgMarkManager::IDC_ADD_TO_BLOCK);
    // The refusal comes before the menu is asked for, not after a choice was made.
    EXPECT_EQ(dlg.menus, 0);
    EXPECT_EQ(toasts, (std::vector<std::wstring>{L"请勾选需要改变标记的商品！", L"请勾选要加入板块的商品！"}));

    struct Step {
        const char* what;
        std::vector<int> ticked;  // rows
        // What the menu returns: 46012 removes the mark, 46013 opens the text editor, 46014 sets
        // ①, 46017 sets ④ and 46018 sets ⑤.
        UINT command;
        std::vector<std::wstring> rows;
    };
    // Each step starts from the rows the one before left. A changed row stays in its place under
    // the new label even though only ① is ticked in the filter; a removed mark takes its row away,
    // so m[1] moves up to row 0.
    const Step steps[] = {
        {"dismissed", {0}, 0, {Row(m[0], L"①"), Row(m[1], L"①")}},
        {"to ⑤", {1}, 46018, {Row(m[0], L"①"), Row(m[1], L"⑤")}},
        {"all ticked to ④", {0, 1}, 46017, {Row(m[0], L"④"), Row(m[1], L"④")}},
        {"removed", {0}, 46012, {Row(m[1], L"④")}},
    };
    for (const Step& s : steps) {
        // Ticks survive a change. Without this, both rows would still be ticked from the ④ step
        // and "removed" would delete both.
        Click(dlg, CDlgMarkManager::IDC_UNCHECK_ALL);
        for (int r : s.ticked)
            dlg.GetList().SetCheck(r, TRUE);
        dlg.command = s.command;
        Click(dlg, CDlgMarkManager::IDC_CHANGE_MARK);
        EXPECT_EQ(Rows(dlg), s.rows) << s.what;
    }
    T_MarkData mark;
    // The rows could be right while the store is not, so the store is asked as well.
    EXPECT_FALSE(marks.QueryMark(m[0], mark));
    ASSERT_TRUE(marks.QueryMark(m[1], mark));
    EXPECT_EQ(mark.m_eType, EMT_4);

    // Check all, then text marks: a cancel leaves the row, a stored text relabels it.
    marks.SetMark(m[0], EMT_6);
    // m[0] comes back below m[1], which now holds row 0. The expectations that follow are
    // therefore in row order, m[1] before m[0], and not in market order.
    Tick(dlg, 6, true);
    Click(dlg, CDlgMarkManager::IDC_CHECK_ALL);
    EXPECT_EQ(dlg.CollectTickedMerchs(), (std::vector<CMerch*>{m[1], m[0]}));
    dlg.command = 46013;
    dlg.editResult = IDCANCEL;
    Click(dlg, CDlgMarkManager::IDC_CHANGE_MARK);
    // Both were asked although the first answer was already a cancel.
    EXPECT_EQ(dlg.edited, (std::vector<CMerch*>{m[1], m[0]}));
    EXPECT_EQ(Rows(dlg), (std::vector<std::wstring>{Row(m[1], L"④"), Row(m[0], L"⑥")}));
    dlg.editResult = IDOK;
    dlg.editText = L"关注";
    Click(dlg, CDlgMarkManager::IDC_CHANGE_MARK);
    EXPECT_EQ(Rows(dlg), (std::vector<std::wstring>{Row(m[1], L"文字"), Row(m[0], L"文字")}));
    dlg.editText.Empty();
    Click(dlg, CDlgMarkManager::IDC_CHANGE_MARK);
    EXPECT_TRUE(Rows(dlg).empty()) << "deleted in the editor";
    // A numbered mark for a merchandise the list does not show adds its row.
    marks.SetMark(m[2], EMT_2);
    // The marks of m[0] and m[1] were deleted above, so m[2] is the only row and row 0 is certain.
    Tick(dlg, 2, true);
    dlg.GetList().SetCheck(0, TRUE);
    dlg.command = 46014;
    Click(dlg, CDlgMarkManager::IDC_CHANGE_MARK);
    EXPECT_EQ(Rows(dlg), (std::vector<std::wstring>{Row(m[2], L"①")}));
    dlg.DestroyWindow();
}

// "加入到板块" chooses the block in the add-to-block dialog (where blocks can be made,
// renamed and deleted too) and puts the ticked merchandise into the one chosen.
TEST_F(MarkDialogs, AddToBlockChoosesInTheAddToBlockDialog)
{
    std::vector<CMerch*> m = Merchs(1, 3);
    ASSERT_EQ(m.size(), 3u);
    CUserBlockManager& store = *CUserBlockManager::Instance();
    // Starts from exactly three blocks, which fixes the rows of the dialog: 0 is 自选股, 1 is 甲, 2 is
    // 乙.
    store.DelAllUserBlock();
    for (const wchar_t* name : {L"自选股", L"甲", L"乙"}) {
        T_Block b;
        b.m_StrName = name;
        store.AddUserBlock(b);
    }
    for (CMerch* p : m)
        CMarkManager::Instance().SetMark(p, EMT_3);
    TestMarkManager dlg;
    ASSERT_TRUE(dlg.Create(CDlgMarkManager::IDD, frame));
    Tick(dlg, 3, true);
    // The blocks keep what earlier cases added. The cancelled case adds nothing, the second puts
    // m[0] and m[2] into 乙, and the third adds m[1] to 甲 while 乙 still holds its two.
    const struct Case {
        std::vector<int> ticked;  // merchandise ticked
        int row;                  // the add-to-block dialog's row chosen; -1: cancelled
        std::vector<CMerch*> inA, inB;
    } cases[] = {
        {{0, 2}, -1, {}, {}},
        {{0, 2}, 2, {}, {m[0], m[2]}},
        {{1}, 1, {m[1]}, {m[0], m[2]}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Click(dlg, CDlgMarkManager::IDC_UNCHECK_ALL);
        // The case names merchandise, not rows, so each one is found through the pointer kept as
        // the row's item data.
        for (int k : c.ticked)
            for (int r = 0; r < dlg.GetList().GetItemCount(); ++r)
                if (dlg.GetList().GetItemData(r) == DWORD_PTR(m[size_t(k)]))
                    dlg.GetList().SetCheck(r, TRUE);
        bool isAddToBlock = false, hasBlockButtons = false;
        // Runs while the add-to-block dialog is up and plays the user. It captures locals of this
        // round by reference, so the old hook must be back before the round ends.
        auto old = platform::ui::SetModalHook([&](HWND h) {
            auto* pDlg = dynamic_cast<CDlgAddToBlock*>(CWnd::FromHandlePermanent(h));
            isAddToBlock = pDlg != nullptr;
            hasBlockButtons = true;
            for (int id : {int(CDlgAddToBlock::IDC_NEW), int(CDlgAddToBlock::IDC_EDIT), int(CDlgAddToBlock::IDC_DELETE)})
                hasBlockButtons = hasBlockButtons && ::GetDlgItem(h, id) && ::IsWindowVisible(::GetDlgItem(h, id));
            // With row -1 nothing is selected and the dialog goes straight to the cancel below.
            if (pDlg && c.row >= 0) {
                CListCtrl& list = pDlg->GetList();
                // The other rows are deselected too, so that the chosen one is the only selection.
                for (int r = 0; r < list.GetItemCount(); ++r)
                    list.SetItemState(r, r == c.row ? LVIS_SELECTED : 0, LVIS_SELECTED);
                ::SendMessageW(h, WM_COMMAND, IDOK, 0);
            }
            // Closes the dialog if it was to be cancelled or if OK was refused; otherwise the
            // modal loop would never end and the test would hang.
            if (::IsWindow(h))
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        Click(dlg, CDlgMarkManager::IDC_ADD_TO_BLOCK);
        platform::ui::SetModalHook(old);
        EXPECT_TRUE(isAddToBlock) << i;
        EXPECT_TRUE(hasBlockButtons) << i;
        for (const auto& [name, expected] : {std::pair{L"甲", c.inA}, std::pair{L"乙", c.inB}}) {
            std::vector<CMerch*> held;
            const T_Block* b = store.GetBlock(CString(name));
            // Compared in stored order, so the order in which the ticked rows were added counts
            // too.
            for (INT_PTR k = 0; b && k < b->m_aMerchs.GetSize(); ++k)
                held.push_back(b->m_aMerchs[k]);
            EXPECT_EQ(held, expected) << i;
        }
        EXPECT_EQ(dlg.GetList().GetItemCount(), 3) << i;  // the list is left as it is
    }
    dlg.DestroyWindow();
}

TEST_F(MarkDialogs, TheTextEditorKeepsItsLimitAndDeletes)
{
    CMerch* m = Merchs(1, 1).at(0);
    CMarkManager& marks = CMarkManager::Instance();
    struct Case {
        const char* what;
        // 7 lies outside the marks used here and stands for "no mark", at the start and at the
        // end.
        int startType;       // 7: none
        int length;          // typed text; -1: press 删除标记
        // -1 means OK must not close the dialog; the hook then cancels it, so DoModal is expected
        // to return IDCANCEL.
        INT_PTR result;      // -1: still open
        int markResult;
        int endType;
    };
    // 2048 is the last length accepted and 2049 the first refused. An empty text is refused as
    // well and leaves ② in place: only the delete button removes a mark.
    const Case cases[] = {
        {"2048 characters", 7, 2048, IDOK, 1, 0},
        {"2049 characters", 7, 2049, -1, 0, 7},
        {"empty", 2, 0, -1, 0, 2},
        {"a text over a numbered mark", 3, 5, IDOK, 1, 0},
        {"delete a numbered mark", 4, -1, IDOK, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without the mark the previous one left, then sets its own if it has
        // one.
        marks.RemoveMark(m);
        if (c.startType != 7)
            marks.SetMark(m, E_MarkType(c.startType));
        toasts.clear();
        CDlgMarkText dlg(frame);
        dlg.SetMerch(m);
        INT_PTR result = -2;
        // Filled inside the hook, because the controls no longer exist once DoModal has returned.
        CString startText, caption;
        bool stillOpen = false;
        auto old = platform::ui::SetModalHook([&](HWND h) {
            CWnd* w = CWnd::FromHandle(h);
            // Read before anything is typed, so it shows what the dialog itself put there.
            w->GetDlgItemText(CDlgMarkText::IDC_TEXT, startText);
            w->GetWindowText(caption);
            if (c.length < 0) {
                ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgMarkText::IDC_DELETE, BN_CLICKED),
                               LPARAM(::GetDlgItem(h, CDlgMarkText::IDC_DELETE)));
            } else {
                // The character repeated, so the length is counted in characters: 5 gives 字字字字字.
                w->SetDlgItemText(CDlgMarkText::IDC_TEXT, CString(L'字', c.length));
                ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(::GetDlgItem(h, IDOK)));
            }
            // Existence alone is not enough, as a dialog that has ended can be hidden before its
            // window is destroyed.
            stillOpen = ::IsWindow(h) && ::IsWindowVisible(h);
            if (stillOpen)
                ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(::GetDlgItem(h, IDCANCEL)));
            return false;
        });
        result = dlg.DoModal();
        platform::ui::SetModalHook(old);
        EXPECT_TRUE(startText.IsEmpty()) << "a numbered mark's digit is not a text";
        EXPECT_NE(caption.Find(m->m_MerchInfo.m_StrMerchCode), -1);
        if (c.result < 0) {
            EXPECT_EQ(result, IDCANCEL);
        } else {
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(dlg.GetMarkResult(), c.markResult);
        }
        // Only the text that is too long is explained by a toast; the empty one is refused
        // silently.
        EXPECT_EQ(toasts.size(), c.length == 2049 ? 1u : 0u);
        if (c.length == 2049 && !toasts.empty()) {
            EXPECT_EQ(toasts[0], L"文字标记内容不能超出2048个字符！");
        }
        T_MarkData mark;
        // Text over ③ ends as 0, the text type; deleting ④ ends as 7; the refused 2049 characters
        // leave 7, since there was no mark to begin with.
        EXPECT_EQ(marks.QueryMark(m, mark) ? int(mark.m_eType) : 7, c.endType);
    }
    // A text mark comes back into the edit; without merchandise the editor does not open.
    marks.SetMark(m, T_MarkData(EMT_Text, L"旧文字"));
    CDlgMarkText shown(frame);
    shown.SetMerch(m);
    ASSERT_TRUE(shown.Create(CDlgMarkText::IDD, frame));
    CString text;
    shown.GetDlgItemText(CDlgMarkText::IDC_TEXT, text);
    EXPECT_EQ(text, CString(L"旧文字"));
    Picture(shown, "mark_text");
    shown.DestroyWindow();
    CDlgMarkText none(frame);
    // No hook is set here, so this returns only because the dialog never starts its modal loop.
    EXPECT_EQ(none.DoModal(), IDCANCEL);
}
