// The screening block chooser over the session's user blocks (delete button states, server
// blocks, new and deleted blocks, OK with and without a choice) and the period chooser's
// flag word.
#include "afx.h"
#include "app/session_support.h"
#include "centerhub/UserBlockManager.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/screening/DlgChooseStockBlock.h"
#include "dialog/settings/DlgSelectZQ.h"
#include "platform_test.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// Replaces the hooks DefineBlock, Ask and ShowRefusal with answers set by the test and records of
// the texts, so a click handled by the base class runs to its end without waiting for a user.
class TestChooseStockBlock : public CDlgChooseStockBlock {
public:
    using CDlgChooseStockBlock::CDlgChooseStockBlock;
    // Plays the definition of a new block: the function fills the T_Block and returns true to
    // accept it. Left unset, it counts as a cancel.
    std::function<bool(T_Block&)> define;
    // Given to every question until a test sets another value. The default confirms, so a test of
    // the No path has to set IDNO before the click.
    int answer = IDYES;
    // Both stay empty when their path is not reached, which lets a test tell a refusal from a
    // question.
    std::vector<std::wstring> asked, refused;

protected:
    bool DefineBlock(T_Block& b) override { return define ? define(b) : false; }
    int Ask(const CString& text, const CString&) override
    {
        asked.push_back(text.GetString());
        return answer;
    }
    void ShowRefusal(const CString& text) override { refused.push_back(text.GetString()); }
};

// Ok() calls OnOK directly instead of sending WM_COMMAND, and refusals are recorded so that a
// rejected OK returns to the test at once.
class TestSelectZQ : public CDlgSelectZQ {
public:
    using CDlgSelectZQ::CDlgSelectZQ;
    std::vector<std::wstring> refused;
    void Ok() { OnOK(); }

protected:
    void ShowRefusal(const CString& text) override { refused.push_back(text.GetString()); }
};

// Both choosers are tested on this fixture: the frame is the parent of the dialogs, and the
// session behind it holds the user blocks.
struct ChooseStockBlock : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;

    // If opening the frame fails, the ASSERT leaves SetUp early but TearDown still runs, which is
    // why TearDown checks the frame for null.
    void SetUp() override
    {
        home = apptest::UseTestHome("choose-block");
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"blockchooser", center, frame, hFrame, page, host));
    }
    void TearDown() override
    {
        // The saved handle tells whether the window still exists without touching the frame
        // object. The window goes before the session ends, and the home directory is removed last.
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        std::filesystem::remove_all(home);
    }
    static CUserBlockManager* Users() { return CUserBlockManager::Instance(); }
    // The user blocks are exactly these (server id -1 unless listed in `server`).
    static void SetBlocks(const std::vector<std::wstring>& names, const std::vector<std::wstring>& server = {})
    {
        // The block manager is a singleton that outlives one call, so the old blocks go first.
        // Blocks are then added in the order of `names`. A name that stands only in `server` adds
        // nothing, because the inner loop just marks the block being built.
        Users()->DelAllUserBlock();
        for (const auto& n : names) {
            T_Block b;
            b.m_StrName = n.c_str();
            b.m_StrShortName = L"X";
            for (const auto& s : server)
                if (s == n)
                    b.m_iServerId = 7;
            Users()->ResetUserBolckHeader(b, FALSE, FALSE);
        }
    }
    // Asks the button's window rather than a member of the dialog, so the state checked is the one
    // a user would meet.
    static bool DeleteEnabled(CDlgChooseStockBlock& d) { return ::IsWindowEnabled(::GetDlgItem(d.GetSafeHwnd(), CDlgChooseStockBlock::IDC_DELETE)); }
    // SendMessage returns after the handler has run, so results can be checked on the next line.
    // The message goes to the dialog and not to the button, so it arrives even when the button is
    // disabled.
    static void Click(CWnd& d, int id) { d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(d.GetSafeHwnd(), id))); }
    static void Select(CDlgChooseStockBlock& d, int row)
    {
        // SetCurSel sends no LBN_SELCHANGE, so the notification is sent by hand below; without it
        // the dialog would not hear of the change. Row -1 clears the selection.
        d.GetList().SetCurSel(row);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgChooseStockBlock::IDC_LIST, LBN_SELCHANGE), LPARAM(d.GetList().GetSafeHwnd()));
    }
    static std::vector<std::wstring> Names(CDlgChooseStockBlock& d)
    {
        // Collects the rows in list order, so a comparison with a vector checks the order of the
        // blocks as well as their names.
        std::vector<std::wstring> out;
        for (int i = 0; i < d.GetList().GetCount(); ++i) {
            CString s;
            d.GetList().GetText(i, s);
            out.push_back(s.GetString());
        }
        return out;
    }
};

} // namespace

// The button depends on the number of blocks and on the selected block, not on whether a server
// block is in the list at all. With 甲 local and 乙 from the server, row 1 disables it and row 0
// enables it.
TEST_F(ChooseStockBlock, TheDeleteButtonNeedsTwoBlocksAndNoServerBlock)
{
    const struct {
        const char* what;
        std::vector<std::wstring> blocks, server;
        int select;  // -1: no selection
        bool enabled;
    } cases[] = {
        {"a single block", {L"甲"}, {}, 0, false},
        {"two local blocks", {L"甲", L"乙"}, {}, 1, true},
        {"a server block selected", {L"甲", L"乙"}, {L"乙"}, 1, false},
        {"a local block beside a server block", {L"甲", L"乙"}, {L"乙"}, 0, true},
        {"no selection among two", {L"甲", L"乙"}, {}, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The blocks have to be in place before the dialog is created, since its list is compared
        // with them straight afterwards.
        SetBlocks(c.blocks, c.server);
        TestChooseStockBlock d(frame);
        ASSERT_TRUE(d.Create(CDlgChooseStockBlock::IDD, frame));
        EXPECT_EQ(Names(d), c.blocks);
        EXPECT_EQ(d.GetList().GetCurSel(), 0) << "the first block is selected at the start";
        Select(d, c.select);
        EXPECT_EQ(DeleteEnabled(d), c.enabled);
        d.DestroyWindow();
    }
}

TEST_F(ChooseStockBlock, ServerBlocksAndTheLastBlockStay)
{
    SetBlocks({L"甲", L"乙"}, {L"乙"});
    TestChooseStockBlock d(frame);
    ASSERT_TRUE(d.Create(CDlgChooseStockBlock::IDD, frame));
    Select(d, 1);
    ::EnableWindow(::GetDlgItem(d.GetSafeHwnd(), CDlgChooseStockBlock::IDC_DELETE), TRUE);  // a click that still arrives
    // The button was enabled by hand above, so this click reaches the delete handler and shows
    // that the handler refuses a server block by itself, without relying on the button state.
    Click(d, CDlgChooseStockBlock::IDC_DELETE);
    ASSERT_EQ(d.refused.size(), 1u);
    EXPECT_EQ(d.refused[0], L"无法删除服务器同步板块！");
    // No question was asked, so the server check comes before the confirmation.
    EXPECT_TRUE(d.asked.empty());
    EXPECT_NE(Users()->GetBlock(L"乙"), nullptr);

    Select(d, 0);
    d.answer = IDNO;
    Click(d, CDlgChooseStockBlock::IDC_DELETE);
    ASSERT_EQ(d.asked.size(), 1u);
    EXPECT_EQ(d.asked[0], L"确定删除板块?");
    EXPECT_NE(Users()->GetBlock(L"甲"), nullptr) << "No keeps the block";

    d.answer = IDYES;
    // After the deletion the remaining row moves up to index 0 and is selected, and the button
    // state is worked out again without a further click in the list.
    Click(d, CDlgChooseStockBlock::IDC_DELETE);
    EXPECT_EQ(Users()->GetBlock(L"甲"), nullptr);
    EXPECT_EQ(Names(d), std::vector<std::wstring>{L"乙"});
    EXPECT_EQ(d.GetList().GetCurSel(), 0);
    EXPECT_FALSE(DeleteEnabled(d)) << "one block left";
    d.DestroyWindow();
}

TEST_F(ChooseStockBlock, NewBlocksJoinTheListAndTheLastIsSelectedEvenAfterACancel)
{
    SetBlocks({L"甲", L"乙"});
    TestChooseStockBlock d(frame);
    ASSERT_TRUE(d.Create(CDlgChooseStockBlock::IDD, frame));
    // Returning false plays a cancelled definition. The selection was on row 0 after creation, so
    // finding it on row 1 shows that the handler moved it.
    d.define = [](T_Block&) { return false; };
    Click(d, CDlgChooseStockBlock::IDC_NEW);
    EXPECT_EQ(d.GetList().GetCurSel(), 1) << "a cancel still selects the last block";
    EXPECT_EQ(Names(d).size(), 2u);

    // Accepts with a filled name. The new block becomes the third row, index 2, and is also
    // registered with the block manager.
    d.define = [](T_Block& b) {
        b.m_StrName = L"选股结果";
        b.m_StrShortName = L"XGJG";
        return true;
    };
    Click(d, CDlgChooseStockBlock::IDC_NEW);
    EXPECT_EQ(Names(d).back(), L"选股结果");
    EXPECT_EQ(d.GetList().GetCurSel(), 2);
    EXPECT_NE(Users()->GetBlock(L"选股结果"), nullptr);
    EXPECT_TRUE(DeleteEnabled(d));

    // OK copies the selected row into m_BlockDesc, which is a member of the dialog object and can
    // be read after the dialog has ended.
    d.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(d.m_BlockDesc.m_eType, T_BlockDesc::EBTUserBlock);
    EXPECT_EQ(d.m_BlockDesc.m_StrBlockName, L"选股结果");
}

TEST_F(ChooseStockBlock, OkWithoutAChoiceLeavesTheResultAsConstructed)
{
    for (bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "an empty list" : "no selection");
        SetBlocks(empty ? std::vector<std::wstring>{} : std::vector<std::wstring>{L"甲", L"乙"});
        if (empty)
            Users()->DelAllUserBlock();
        TestChooseStockBlock d(frame);
        ASSERT_TRUE(d.Create(CDlgChooseStockBlock::IDD, frame));
        // Emptying the list box itself guarantees that there is no row, whatever the dialog filled
        // in at creation. The second pass then adds one row and clears the selection, so both ways
        // of having no choice are covered.
        d.GetList().ResetContent();
        if (!empty) {
            d.GetList().AddString(L"甲");
            d.GetList().SetCurSel(-1);
        }
        d.SendMessage(WM_COMMAND, IDOK);
        // Compared with a freshly built T_BlockDesc, so the test holds whatever the default type
        // is.
        EXPECT_EQ(d.m_BlockDesc.m_eType, T_BlockDesc().m_eType);
        EXPECT_TRUE(d.m_BlockDesc.m_StrBlockName.IsEmpty());
        if (::IsWindow(d.GetSafeHwnd()))
            d.DestroyWindow();
    }
}

TEST_F(ChooseStockBlock, PicturesInBothSkins)
{
    SetBlocks({L"自选股", L"选股结果", L"观察"});
    TestChooseStockBlock d(frame);
    ASSERT_TRUE(d.Create(CDlgChooseStockBlock::IDD, frame));
    d.ShowWindow(SW_SHOW);
    for (int skin : {0, 1}) {
        // The order matters: the skin manager changes first, then the dialog takes over the new
        // skin, then the window and its children are repainted at once, and the picture is taken
        // last.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        d.ResetSkin(0);
        ::RedrawWindow(d.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pt::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(d.GetSafeHwnd(), skin ? "choose_stock_block_white.png" : "choose_stock_block_black.png"));
    }
    // The skin belongs to a shared manager, so it is put back to 0 for the tests that follow.
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
    d.DestroyWindow();
}

TEST_F(ChooseStockBlock, ThePeriodChooserTicksAndReturnsTheFlagWord)
{
    // Box numbers are not bit positions. In the second case flipping box 7 clears 0x2 and flipping
    // box 13 sets 0x20000, while 0x200000 passes through: 0x2 | 0x200000 becomes 0x20000 |
    // 0x200000.
    const struct {
        const char* what;
        DWORD preset;
        std::vector<int> toggle;  // boxes flipped before OK
        bool ends;
        DWORD result;
    } cases[] = {
        {"the preset comes back", 0x2 | 0x100 | 0x100000, {}, true, 0x2 | 0x100 | 0x100000},
        {"day off, tick chart on", 0x2 | 0x200000, {7, 13}, true, 0x20000 | 0x200000},
        {"every period", 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, true, CDlgSelectZQ::AllPeriodBits()},
        {"nothing ticked is refused", 0x2, {7}, false, 0x2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSelectZQ d(frame);
        // The flag word has to be set before Create, because the boxes are expected to show it as
        // soon as the dialog exists.
        d.m_dwFlag = c.preset;
        ASSERT_TRUE(d.Create(CDlgSelectZQ::IDD, frame));
        for (int i = 0; i < CDlgSelectZQ::kPeriodCount; ++i)
            EXPECT_EQ(::IsDlgButtonChecked(d.GetSafeHwnd(), CDlgSelectZQ::IDC_FIRST_PERIOD + i) == BST_CHECKED,
                      (c.preset & CDlgSelectZQ::PeriodBit(i)) != 0)
                << i;
        for (int i : c.toggle) {
            const UINT id = CDlgSelectZQ::IDC_FIRST_PERIOD + i;
            ::CheckDlgButton(d.GetSafeHwnd(), id, ::IsDlgButtonChecked(d.GetSafeHwnd(), id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        }
        d.Ok();
        // A refused OK leaves the flag word as it was: with 0x2 preset and box 7 cleared nothing
        // is ticked, yet m_dwFlag is still 0x2.
        EXPECT_EQ(d.m_dwFlag, c.result);
        EXPECT_EQ(d.refused.size(), c.ends ? 0u : 1u);
        if (!c.ends) {
            EXPECT_EQ(d.refused[0], L"您必须至少选择一个周期.");
            EXPECT_TRUE(::IsWindow(d.GetSafeHwnd())) << "the dialog stays open";
        }
        if (::IsWindow(d.GetSafeHwnd()))
            d.DestroyWindow();
    }
}

TEST_F(ChooseStockBlock, ThePeriodChooserKeepsTheHiddenBoxes)
{
    // The bits that "select all" ticks. 0x10000 and 0x20000 are missing because their boxes are
    // hidden; a preset 0x800 is not ticked by it but survives it.
    const DWORD kShown = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x1000 | 0x2000 | 0x4000;
    const struct {
        const char* what;
        DWORD preset;
        UINT button;  // 0: none
        bool ends;
        DWORD result;
    } cases[] = {
        {"only the hidden trend box: OK still ends", 0x10000, 0, true, 0x10000},
        {"select all keeps the hidden bits", 0x20000 | 0x800, CDlgSelectZQ::IDC_SELECT_ALL, true, kShown | 0x20000 | 0x800},
        {"clear all keeps a hidden tick box", 0x20000 | 0x2 | 0x100, CDlgSelectZQ::IDC_CLEAR_ALL, true, 0x20000},
        {"clear all without a hidden bit is refused", 0x2 | 0x100, CDlgSelectZQ::IDC_CLEAR_ALL, false, 0x2 | 0x100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSelectZQ d(frame);
        d.m_dwFlag = c.preset;
        ASSERT_TRUE(d.Create(CDlgSelectZQ::IDD, frame));
        for (int i = 0; i < CDlgSelectZQ::kPeriodCount; ++i) {
            const DWORD bit = CDlgSelectZQ::PeriodBit(i);
            // Reads the box's own style bit. IsWindowVisible would also ask about the parent
            // dialog, which is not shown in this test.
            const bool shown = (::GetWindowLongW(::GetDlgItem(d.GetSafeHwnd(), CDlgSelectZQ::IDC_FIRST_PERIOD + i), GWL_STYLE) & WS_VISIBLE) != 0;
            EXPECT_EQ(shown, bit != 0x10000 && bit != 0x20000) << i;
        }
        if (c.button)
            ::SendMessageW(d.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), LPARAM(::GetDlgItem(d.GetSafeHwnd(), c.button)));
        d.Ok();
        // The buttons change boxes and not the flag word. "Clear all" on 0x2 | 0x100 ends in a
        // refusal and both bits remain, whereas a hidden 0x20000 counts as a ticked period and
        // lets OK through.
        EXPECT_EQ(d.m_dwFlag, c.result);
        EXPECT_EQ(d.refused.size(), c.ends ? 0u : 1u);
        if (::IsWindow(d.GetSafeHwnd()))
            d.DestroyWindow();
    }
}

TEST_F(ChooseStockBlock, PeriodChooserPicturesInBothSkins)
{
    TestSelectZQ d(frame);
    // Several bits are preset so that the pictures show ticked boxes beside empty ones.
    d.m_dwFlag = 0x2 | 0x100 | 0x200 | 0x10;
    ASSERT_TRUE(d.Create(CDlgSelectZQ::IDD, frame));
    d.ShowWindow(SW_SHOW);
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        d.ResetSkin(0);
        ::RedrawWindow(d.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pt::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(d.GetSafeHwnd(), skin ? "select_zq_white.png" : "select_zq_black.png"));
    }
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
    d.DestroyWindow();
}
