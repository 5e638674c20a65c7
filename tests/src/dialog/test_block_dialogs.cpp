// The block dialogs of the views' block menus: the add-to-block dialog (the server's two-step
// answers, one request at a time, the buttons and the selection it keeps, stored versus shown
// names, a rename that keeps the block's style), the remove-from-block dialog, the block-
// contents dialog (adding through the keyboard spirit's choice, deleting, moving) and the
// block-membership window.
#include "app/session_support.h"
#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/HotKey.h"
#include "ctrlpack/PropertySheetEX.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/blocks/BlockDialogs.h"
#include "dialog/blocks/BlockSelect.h"
#include "dialog/blocks/DlgAddToBlock.h"
#include "dialog/blocks/DlgBelongBlock.h"
#include "dialog/blocks/DlgBlockSet.h"
#include "dialog/blocks/DlgRemoveFromBlock.h"
#include "dialog/blocks/DlgSelectPlate.h"
#include "ioview/report/IoViewReport.h"
#include "dialog/blocks/DlgUserBlockAddMerch.h"
#include "dialog/blocks/scripted_block_server.h"
#include "platform_test.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace pt = platform::test;

namespace {

// One recorded request. A test answers it by sending the message in answer to the dialog with id
// as LPARAM, so both must be kept exactly as the dialog was given them.
struct T_Sent {
    UINT answer;
    CString name, oldName;
    int serverId;
    int id;  // the request's id the answer carries
};

// The server requests are recorded, not sent; the test answers them itself.
class TestAddToBlock : public CDlgAddToBlock {
public:
    T_Block defined;  // what the block-definition step returns; an empty name cancels it
    // One entry for each definition step, holding the edit flag it was called with; cancelled
    // steps are recorded too.
    std::vector<bool> definedEdit;
    std::vector<T_Sent> sent;
    int asked = 0;
    // The answer given to the dialog's question before a delete. It defaults to yes, so only a
    // test about the question itself has to set it.
    int reply = IDYES;
    bool ended = false;
    int endResult = 0;

    using CDlgAddToBlock::OnCancel;
    using CDlgAddToBlock::OnOK;

protected:
    bool DefineBlock(T_Block& Block, bool bEdit) override
    {
        definedEdit.push_back(bEdit);
        if (defined.m_StrName.IsEmpty())
            return false;
        // Only the two names are written. Everything else in Block stays as the dialog passed it
        // in, which lets the rename test see whether colour and head type survive.
        Block.m_StrName = defined.m_StrName;
        Block.m_StrShortName = defined.m_StrShortName;
        return true;
    }
    int AskServer(UINT uAnswer, const CString& StrName, const CString& StrOldName, int iServerId) override
    {
        // The id is worked out before the entry is added, so the first request gets 40 and the
        // next 41. Ids must not be 0, since tests use 0 as a foreign id and the negated id as the
        // mark of a time-out.
        sent.push_back({uAnswer, StrName, StrOldName, iServerId, 40 + int(sent.size())});
        return sent.back().id;
    }
    int Ask(const CString&) override
    {
        ++asked;
        return reply;
    }
    // A fixed server id, which a test later looks for in the store's new block to see that the
    // dialog asked for it and kept it.
    int ServerBlockId(const CString&) override { return 77; }
};

class TestBlockContents : public CDlgUserBlockAddMerch {
public:
    using CDlgUserBlockAddMerch::CDlgUserBlockAddMerch;
    // Each entry is the message that will carry the answer and the merchandises the request named,
    // in the order of the rows.
    std::vector<std::pair<UINT, std::vector<CMerch*>>> sent;
    // The id the last request's answer carries.
    LPARAM LastId() const { return LPARAM(60 + sent.size()); }

protected:
    int AskServer(UINT uAnswer, const CArray<CMerch*, CMerch*>& aMerchs) override
    {
        // The array is copied because it belongs to the caller and need not outlive this call.
        std::vector<CMerch*> v;
        for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
            v.push_back(aMerchs[i]);
        sent.push_back({uAnswer, v});
        // Read after the entry was added, so the id returned here is the one LastId gives the test
        // afterwards: 61 for the first request, 62 for the second.
        return int(LastId());
    }
};

// Makes the frame's command for the membership window callable from a test.
class BlockFrame : public CMainFrame {
public:
    using CMainFrame::ShowBelongBlockDlg;
};

// Runs every test inside an offline session with a real main frame and a blank page. Toasts and
// message boxes are captured in vectors instead of being shown, so a test can count them and no
// box waits for a user. The block store, language and configuration are reached through global
// instances, so each test sets up the blocks it needs.
struct BlockDialogs : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    BlockFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;
    std::vector<std::wstring> toasts;
    std::vector<std::wstring> boxes;
    // The sinks in force before the test, put back by TearDown.
    app_services::ToastSink oldToast;
    app_services::TipsBoxSink oldBox;

    void SetUp() override
    {
        // The user root moves to a directory of this test before the session opens, so the session
        // starts from that directory; the resource root stays as it was.
        home = apptest::MakeTestHome("blockdlg");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"blockdlguser", center, frame, hFrame, page, host));
        // One toast call may carry several texts, and each becomes an entry of its own. Tests that
        // compare the count therefore count texts.
        oldToast = app_services::SetToastSink(
            [this](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
                for (auto& t : texts)
                    toasts.push_back(t);
            });
        oldBox = app_services::SetTipsBoxSink([this](HWND, std::wstring text, std::wstring, int, bool, std::wstring) {
            boxes.push_back(text);
            // Answers the box at once, as if the user had pressed OK.
            return IDOK;
        });
    }
    void TearDown() override
    {
        // Both sinks hold a pointer to this fixture, so they have to be replaced before it is
        // destroyed.
        app_services::SetToastSink(oldToast);
        app_services::SetTipsBoxSink(oldBox);
        // The language is global and several tests switch it to Traditional; without the reset the
        // following tests would see converted names.
        CLanguage::GetInistance().SetLanguageType(ELTSimplifiedChinese);
        // The order matters: the frame goes while the session still exists, then the session ends,
        // and the directory is removed last.
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }

    static CUserBlockManager& Store() { return *CUserBlockManager::Instance(); }
    // The user blocks become exactly these (the default block first, as the store keeps it).
    static void SetBlocks(const std::vector<CString>& names)
    {
        Store().DelAllUserBlock();
        for (const CString& n : names) {
            T_Block b;
            b.m_StrName = n;
            Store().AddUserBlock(b);
        }
    }
    // Stored names in store order, not the converted names a list may show.
    static std::vector<CString> StoreNames()
    {
        CBlockArray a;
        Store().GetBlocks(a);
        std::vector<CString> out;
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            out.push_back(a[i].m_StrName);
        return out;
    }
    // Gives up to n merchandises in market order, and fewer or none when the market is small or
    // unknown. Callers check the size or use at(0), which throws on an empty result.
    std::vector<CMerch*> Merchs(int iMarketId, int n)
    {
        std::vector<CMerch*> out;
        CMarket* pMarket = center->GetMerchManager()->FindMarket(iMarketId);
        for (INT_PTR i = 0; pMarket && i < pMarket->m_MerchsPtr.GetSize() && int(out.size()) < n; ++i)
            out.push_back(pMarket->m_MerchsPtr[i]);
        return out;
    }
    // Sends the command straight to the dialog and returns after its handler ran. A disabled
    // button does not stop it, so a refusal seen after Click comes from the handler itself.
    static void Click(CWnd& dlg, int id)
    {
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(dlg.GetSafeHwnd(), id)));
    }
    static bool Enabled(CWnd& dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg.GetSafeHwnd(), id)) != FALSE; }
    // Sets the state of each row, so exactly one row ends up selected and focused. A row of -1
    // matches none and clears the selection.
    static void SelectRow(CListCtrl& list, int iRow)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            list.SetItemState(i, i == iRow ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // Row indexes in rising order, so a comparison with a one-element vector also proves that
    // nothing else is selected.
    static std::vector<int> Selected(CListCtrl& list)
    {
        std::vector<int> out;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)
                out.push_back(i);
        return out;
    }
};

// ---- the block images -------------------------------------------------------------------------

// The block dialogs' image list: images 1 to 4 (block held, block or group, market or block
// of a group, merchandise) each draw something of their own over any background, with white
// left transparent.
TEST_F(BlockDialogs, BlockImagesAreDrawnWithWhiteTransparent)
{
    CImageList list;
    ASSERT_TRUE(block_dialogs::CreateBlockImageList(list));
    // Index 0 is not looked at, so images 1 to 4 need at least five entries.
    ASSERT_GE(list.GetImageCount(), 5);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(list.GetSafeHandle(), &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    const struct Case {
        COLORREF back;
    } cases[] = {{RGB(0, 0, 0)}, {RGB(255, 0, 255)}};
    // Indexed by image number; element 0 stays empty.
    std::vector<std::vector<COLORREF>> drawn(5);
    for (const Case& c : cases) {
        HDC screen = ::GetDC(nullptr);
        HDC mem = ::CreateCompatibleDC(screen);
        HBITMAP bmp = ::CreateCompatibleBitmap(screen, 16, 16);
        HGDIOBJ old = ::SelectObject(mem, bmp);
        for (int image = 1; image <= 4; ++image) {
            HBRUSH brush = ::CreateSolidBrush(c.back);
            RECT rc = {0, 0, 16, 16};
            ::FillRect(mem, &rc, brush);
            ::DeleteObject(brush);
            ImageList_Draw(list.GetSafeHandle(), image, mem, 0, 0, ILD_TRANSPARENT);
            int background = 0;
            std::vector<COLORREF> pixels;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    // Background pixels are stored as CLR_INVALID so that the pictures over black
                    // and over magenta can be compared directly. A figure pixel of exactly one of
                    // these two colours would count as background in one pass only and make the
                    // comparison fail.
                    const COLORREF p = ::GetPixel(mem, x, y);
                    background += p == c.back;
                    pixels.push_back(p == c.back ? CLR_INVALID : p);
                }
            // Of the 256 pixels at least 9 must show the background and at least 21 must be drawn
            // over, which rules out both a solid square and an empty image.
            EXPECT_GT(background, 8) << image;        // the white around it is transparent
            EXPECT_LT(background, 16 * 16 - 20) << image;  // and it draws a figure
            // The first background fills the entry and the second one is compared with it.
            if (drawn[size_t(image)].empty())
                drawn[size_t(image)] = pixels;
            else
                EXPECT_EQ(drawn[size_t(image)], pixels) << image;  // the same whatever lies below
        }
        ::SelectObject(mem, old);
        ::DeleteObject(bmp);
        ::DeleteDC(mem);
        ::ReleaseDC(nullptr, screen);
    }
    // Compares all six pairs, so no two images may be the same picture.
    for (int a = 1; a <= 4; ++a)
        for (int b = a + 1; b <= 4; ++b)
            EXPECT_NE(drawn[size_t(a)], drawn[size_t(b)]) << a << " " << b;
}

// ---- add-to-block dialog ----------------------------------------------------------------------

// Each change waits for the server's answer: applied only on an agreeing answer of its own
// kind to its own request, one request at a time, and an answer after the store's time-out or
// to nothing waiting is dropped.
TEST_F(BlockDialogs, AddToBlockAppliesOnlyTheAwaitedAgreeingAnswer)
{
    // The values index kAnswers and kButtons below, so the three lists must keep the same order.
    enum Action { kNew, kRename, kDelete };
    // What happens between the click and the end of the case. The names ending in ThenAgree send
    // the right answer last, to show whether it is still accepted by then.
    enum Step { kAgree, kRefuse, kOtherKindThenAgree, kOtherRequestThenAgree, kSecondRequestThenAgree, kTimeOutThenAgree };
    const struct Case {
        Action action;
        Step step;
        std::vector<CString> after;  // the store's blocks afterwards
    } cases[] = {
        {kNew, kAgree, {L"自选股", L"甲", L"乙", L"丙"}},
        {kNew, kRefuse, {L"自选股", L"甲", L"乙"}},
        {kNew, kOtherKindThenAgree, {L"自选股", L"甲", L"乙", L"丙"}},
        {kNew, kOtherRequestThenAgree, {L"自选股", L"甲", L"乙", L"丙"}},
        {kRename, kOtherRequestThenAgree, {L"自选股", L"丙", L"乙"}},
        {kNew, kSecondRequestThenAgree, {L"自选股", L"甲", L"乙", L"丙"}},
        {kNew, kTimeOutThenAgree, {L"自选股", L"甲", L"乙"}},
        {kRename, kAgree, {L"自选股", L"丙", L"乙"}},
        {kRename, kRefuse, {L"自选股", L"甲", L"乙"}},
        {kRename, kTimeOutThenAgree, {L"自选股", L"甲", L"乙"}},
        {kDelete, kAgree, {L"自选股", L"乙"}},
        {kDelete, kRefuse, {L"自选股", L"甲", L"乙"}},
        {kDelete, kSecondRequestThenAgree, {L"自选股", L"乙"}},
        {kDelete, kTimeOutThenAgree, {L"自选股", L"甲", L"乙"}},
    };
    const UINT kAnswers[] = {CDlgAddToBlock::UM_BlockAdded, CDlgAddToBlock::UM_BlockRenamed,
                             CDlgAddToBlock::UM_BlockDeleted};
    const int kButtons[] = {CDlgAddToBlock::IDC_NEW, CDlgAddToBlock::IDC_EDIT, CDlgAddToBlock::IDC_DELETE};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Every case starts from the same three blocks and a new dialog, so no request or
        // selection carries over.
        SetBlocks({L"自选股", L"甲", L"乙"});
        toasts.clear();
        boxes.clear();
        TestAddToBlock dlg;
        dlg.defined.m_StrName = L"丙";
        ASSERT_TRUE(dlg.Create(CDlgAddToBlock::IDD, frame));
        // Row 1 is a block that can be both renamed and deleted; the default block in row 0 could
        // not be deleted.
        SelectRow(dlg.GetList(), 1);  // 甲
        const UINT answer = kAnswers[c.action];
        Click(dlg, kButtons[c.action]);
        ASSERT_EQ(dlg.sent.size(), 1u) << i;
        EXPECT_EQ(dlg.sent[0].answer, answer) << i;
        // The dialog's pending request is the message number it waits for, and 0 means that
        // nothing is outstanding.
        EXPECT_EQ(dlg.GetPendingRequest(), answer) << i;
        const LPARAM id = dlg.sent[0].id;
        // The dialog's handler returns 1 when it applied the answer and 0 when it refused or
        // dropped it, so the SendMessage result is checked along with the store.
        switch (c.step) {
        case kAgree: EXPECT_EQ(dlg.SendMessage(answer, 1, id), 1) << i; break;
        case kRefuse: EXPECT_EQ(dlg.SendMessage(answer, 0, id), 0) << i; break;
        // The id is the right one here and only the kind is wrong. A request to add is tested with
        // a deletion's answer, the other two with an addition's.
        case kOtherKindThenAgree: {
            const UINT other = answer == CDlgAddToBlock::UM_BlockAdded ? CDlgAddToBlock::UM_BlockDeleted
                                                                       : CDlgAddToBlock::UM_BlockAdded;
            EXPECT_EQ(dlg.SendMessage(other, 1, id), 0) << i;
            EXPECT_EQ(StoreNames(), (std::vector<CString>{L"自选股", L"甲", L"乙"})) << i;
            dlg.SendMessage(answer, 1, id);
            break;
        }
        case kOtherRequestThenAgree:
            // An answer of the same kind to another request (an earlier one, or another
            // window's) is not this one's.
            EXPECT_EQ(dlg.SendMessage(answer, 1, id + 1), 0) << i;
            EXPECT_EQ(dlg.SendMessage(answer, 1, 0), 0) << i;
            EXPECT_EQ(StoreNames(), (std::vector<CString>{L"自选股", L"甲", L"乙"})) << i;
            EXPECT_EQ(dlg.GetPendingRequest(), answer) << i;
            EXPECT_EQ(dlg.SendMessage(answer, 1, id), 1) << i;
            break;
        case kSecondRequestThenAgree:
            // All three buttons are tried while the first request is out. Each must be refused,
            // not queued: the count of sent requests stays at 1.
            for (int button : kButtons)
                Click(dlg, button);
            EXPECT_EQ(dlg.sent.size(), 1u) << i;
            EXPECT_FALSE(toasts.empty()) << i;
            dlg.SendMessage(answer, 1, id);
            break;
        case kTimeOutThenAgree:
            // The store gives up on the request: its answer is a refusal marked as a time-out.
            EXPECT_EQ(dlg.SendMessage(answer, 0, -id), 0) << i;
            EXPECT_EQ(boxes.size(), 1u) << i;  // the user is told
            EXPECT_EQ(dlg.GetPendingRequest(), 0u) << i;
            EXPECT_EQ(dlg.SendMessage(answer, 1, id), 0) << i;  // too late: nothing waits
            break;
        }
        EXPECT_EQ(dlg.GetPendingRequest(), 0u) << i;
        EXPECT_EQ(StoreNames(), c.after) << i;
        // Four names after a kNew case mean that the block was really added.
        if (c.action == kNew && c.after.size() == 4) {
            EXPECT_EQ(Store().GetBlock(CString(L"丙"))->m_iServerId, 77) << i;
            // The block selected before stays selected.
            EXPECT_EQ(dlg.GetRowBlockName(Selected(dlg.GetList()).at(0)), CString(L"甲")) << i;
        }
        dlg.DestroyWindow();
    }
}

// While a request waits, neither OK nor Cancel closes the dialog; the user is told why.
TEST_F(BlockDialogs, AddToBlockDoesNotCloseWhileARequestWaits)
{
    SetBlocks({L"自选股", L"甲"});
    TestAddToBlock dlg;
    dlg.defined.m_StrName = L"乙";
    // Starts as -1, a value IsWindowVisible cannot return here as TRUE or FALSE, so a hook that
    // never ran fails the check below.
    INT_PTR whileWaiting = -1;
    int toastsWhileWaiting = 0;
    // The hook runs inside DoModal with the dialog's window, which is the only place where the
    // test can act on the open dialog.
    auto old = platform::ui::SetModalHook([&](HWND h) {
        Click(dlg, CDlgAddToBlock::IDC_NEW);
        dlg.OnOK();
        dlg.OnCancel();
        whileWaiting = ::IsWindowVisible(h);
        toastsWhileWaiting = int(toasts.size());
        // The answer clears the wait before the posted OK is handled. In the other order the OK
        // would be turned down like the first one and the dialog would stay open.
        dlg.SendMessage(CDlgAddToBlock::UM_BlockAdded, 1, dlg.sent.at(0).id);
        ::PostMessageW(h, WM_COMMAND, IDOK, 0);
        return false;
    });
    const INT_PTR result = dlg.DoModal();
    platform::ui::SetModalHook(old);
    EXPECT_EQ(whileWaiting, TRUE);
    // One toast for OK and one for Cancel; the click on the new button, being the first request,
    // gives none.
    EXPECT_EQ(toastsWhileWaiting, 2);
    EXPECT_EQ(result, IDOK);
    // The answer's refill kept the selection on the first row.
    EXPECT_EQ(dlg.GetChosenBlock().m_StrName, CString(L"自选股"));
}

TEST_F(BlockDialogs, AddToBlockButtonsFollowTheSelection)
{
    // Edit and OK need a selected block. Delete needs more: at least two blocks and a selection
    // other than the default one.
    const struct Case {
        std::vector<CString> blocks;
        int select;  // -1: none
        bool edit, del, ok;
    } cases[] = {
        {{}, -1, false, false, false},
        {{L"甲"}, 0, true, false, true},                 // a single block is never deleted
        {{L"自选股", L"甲"}, 0, true, false, true},      // nor the default block
        {{L"自选股", L"甲"}, 1, true, true, true},
        {{L"自选股", L"甲"}, -1, false, false, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SetBlocks(c.blocks);
        if (c.blocks.empty())
            Store().DelAllUserBlock();
        TestAddToBlock dlg;
        ASSERT_TRUE(dlg.Create(CDlgAddToBlock::IDD, frame));
        SelectRow(dlg.GetList(), c.select);
        // Called directly so that the buttons match the selection just made, whether or not the
        // list reported a change.
        dlg.UpdateButtons();
        EXPECT_EQ(Enabled(dlg, CDlgAddToBlock::IDC_EDIT), c.edit) << i;
        EXPECT_EQ(Enabled(dlg, CDlgAddToBlock::IDC_DELETE), c.del) << i;
        EXPECT_EQ(Enabled(dlg, IDOK), c.ok) << i;
        dlg.DestroyWindow();
    }
}

// Rows show the name in the interface's script; lookups and requests use the stored name.
TEST_F(BlockDialogs, AddToBlockSendsStoredNamesInTraditionalDisplay)
{
    // Set before the dialog is created, because its rows are filled with converted names at that
    // point.
    CLanguage::GetInistance().SetLanguageType(ELTTraditionalChinese);
    // The second and third names differ in the store but look the same once shown in Traditional
    // script. Only the row tells them apart, so a lookup by shown text would find the wrong one
    // for row 1.
    SetBlocks({L"自选股", L"银行观察", L"銀行觀察"});
    TestAddToBlock dlg;
    ASSERT_TRUE(dlg.Create(CDlgAddToBlock::IDD, frame));
    ASSERT_EQ(dlg.GetList().GetItemCount(), 3);
    for (int row : {1, 2}) {
        EXPECT_EQ(dlg.GetList().GetItemText(row, 0), CString(L"銀行觀察")) << row;
        SelectRow(dlg.GetList(), row);
        T_Block b;
        ASSERT_EQ(dlg.GetSelectedBlock(&b), row);
        EXPECT_EQ(b.m_StrName, StoreNames()[size_t(row)]) << row;
    }
    // Deleting row 2 must remove the Traditional name and leave its Simplified twin, although both
    // rows read alike.
    Click(dlg, CDlgAddToBlock::IDC_DELETE);  // row 2 selected
    ASSERT_EQ(dlg.sent.size(), 1u);
    EXPECT_EQ(dlg.sent[0].name, CString(L"銀行觀察"));
    dlg.SendMessage(CDlgAddToBlock::UM_BlockDeleted, 1, dlg.sent[0].id);
    EXPECT_EQ(StoreNames(), (std::vector<CString>{L"自选股", L"银行观察"}));
    dlg.DestroyWindow();
}

TEST_F(BlockDialogs, RenameKeepsColourAndHeadTypeAndReselectsThePlace)
{
    SetBlocks({L"自选股", L"甲", L"乙"});
    T_Block* pBlock = Store().GetBlock(CString(L"甲"));
    ASSERT_NE(pBlock, nullptr);
    // Style and content are put into the store directly, as the definition step of this test
    // returns only the two names.
    pBlock->m_clrBlock = RGB(10, 20, 30);
    pBlock->m_iHeadType = 3;
    CArray<CMerch*, CMerch*> aMerchs;
    // The block gets one merchandise so that the rename can be seen to keep its members as well.
    aMerchs.Add(Merchs(1, 1).at(0));
    Store().AddMerchsToUserBlock(aMerchs, L"甲", FALSE, FALSE);
    TestAddToBlock dlg;
    dlg.defined.m_StrName = L"丁";
    dlg.defined.m_StrShortName = L"D";
    ASSERT_TRUE(dlg.Create(CDlgAddToBlock::IDD, frame));
    SelectRow(dlg.GetList(), 1);
    Click(dlg, CDlgAddToBlock::IDC_EDIT);
    // Exactly one definition step ran, and it ran in edit mode.
    EXPECT_EQ(dlg.definedEdit, std::vector<bool>{true});
    ASSERT_EQ(dlg.sent.size(), 1u);
    EXPECT_EQ(dlg.sent[0].name, CString(L"丁"));
    EXPECT_EQ(dlg.sent[0].oldName, CString(L"甲"));
    dlg.SendMessage(CDlgAddToBlock::UM_BlockRenamed, 1, dlg.sent[0].id);
    // Looked up again by the new name instead of using pBlock, as the rename may have replaced the
    // stored entry.
    const T_Block* pRenamed = Store().GetBlock(CString(L"丁"));
    ASSERT_NE(pRenamed, nullptr);
    EXPECT_EQ(pRenamed->m_clrBlock, RGB(10, 20, 30));
    EXPECT_EQ(pRenamed->m_iHeadType, 3);
    EXPECT_EQ(pRenamed->m_StrShortName, CString(L"D"));
    EXPECT_EQ(pRenamed->m_aMerchs.GetSize(), 1);
    // The renamed block keeps its place in the store, so row 1 is the same block under its new
    // name.
    EXPECT_EQ(Selected(dlg.GetList()), std::vector<int>{1});
    dlg.DestroyWindow();
}

TEST_F(BlockDialogs, DeleteAsksFirstAndSelectsTheRowThatMovedUp)
{
    const struct Case {
        int select;
        int reply;
        std::vector<CString> after;
        int selectedAfter;
    } cases[] = {
        {1, IDNO, {L"自选股", L"甲", L"乙"}, 1},
        {1, IDYES, {L"自选股", L"乙"}, 1},
        {2, IDYES, {L"自选股", L"甲"}, 0},  // the last row gone: row 0
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SetBlocks({L"自选股", L"甲", L"乙"});
        TestAddToBlock dlg;
        dlg.reply = c.reply;
        ASSERT_TRUE(dlg.Create(CDlgAddToBlock::IDD, frame));
        SelectRow(dlg.GetList(), c.select);
        Click(dlg, CDlgAddToBlock::IDC_DELETE);
        EXPECT_EQ(dlg.asked, 1) << i;
        // After a "no" nothing was sent, so there is nothing to answer; the count is checked below
        // for both replies.
        if (!dlg.sent.empty())
            dlg.SendMessage(CDlgAddToBlock::UM_BlockDeleted, 1, dlg.sent[0].id);
        EXPECT_EQ(dlg.sent.size(), c.reply == IDYES ? 1u : 0u) << i;
        EXPECT_EQ(StoreNames(), c.after) << i;
        // After 甲 in row 1 is deleted, 乙 moves up into row 1 and is selected.
        EXPECT_EQ(Selected(dlg.GetList()), std::vector<int>{c.selectedAfter}) << i;
        dlg.DestroyWindow();
    }
}

// The dialog's requests reach the block configuration and its answer changes the store.
TEST_F(BlockDialogs, AddToBlockCreatesABlockThroughTheServer)
{
    SetBlocks({L"自选股"});
    // Overrides the definition step only. The request itself goes the real way through the block
    // configuration, unlike with TestAddToBlock.
    struct Defining : CDlgAddToBlock {
        bool DefineBlock(T_Block& Block, bool) override
        {
            Block.m_StrName = L"新板块";
            return true;
        }
    } dlg;
    ASSERT_TRUE(dlg.Create(CDlgAddToBlock::IDD, frame));
    Click(dlg, CDlgAddToBlock::IDC_NEW);
    // The answer comes through the message loop, so the test pumps until the dialog no longer
    // waits. The limit keeps a lost answer from hanging the test, and the store check below then
    // fails.
    pt::PumpUntil([](void* p) { return static_cast<CDlgAddToBlock*>(p)->GetPendingRequest() == 0; }, &dlg, 200);
    EXPECT_EQ(StoreNames(), (std::vector<CString>{L"自选股", L"新板块"}));
    EXPECT_EQ(dlg.GetList().GetItemCount(), 2);
    dlg.DestroyWindow();
}

// Both dialogs against the block configuration's real request protocol (the embedded market's
// answers held back): the answer to the dialog's own request is applied once, a refusal changes
// nothing, a second request waits its turn, the store's time-out is told and its late answer
// changes nothing, and an answer after the dialog closed reaches nobody.
TEST_F(BlockDialogs, BothDialogsFollowTheStoresRequestProtocol)
{
    enum Dialog { kAddToBlock, kContents };
    enum Step { kAgree, kRefuse, kSecondRequest, kTimeOutThenLate, kClosedThenAnswer };
    // A change reaches the store only in the kAgree and kSecondRequest cases, for either dialog.
    const struct Case {
        Dialog dialog;
        Step step;
        bool changed;  // the store holds the change afterwards
    } cases[] = {
        {kAddToBlock, kAgree, true},         {kAddToBlock, kRefuse, false},
        {kAddToBlock, kSecondRequest, true}, {kAddToBlock, kTimeOutThenLate, false},
        {kAddToBlock, kClosedThenAnswer, false},
        {kContents, kAgree, true},           {kContents, kRefuse, false},
        {kContents, kSecondRequest, true},   {kContents, kTimeOutThenLate, false},
        {kContents, kClosedThenAnswer, false},
    };
    // The name is set for each case, since the refused case needs a name that exists already.
    struct Defining : CDlgAddToBlock {
        CString name;
        bool DefineBlock(T_Block& Block, bool) override
        {
            Block.m_StrName = name;
            return true;
        }
    };
    CBlockConfig* config = CBlockConfig::Instance();
    CUserBlockSvrLink* server = config->GetUserBlockSvrLink();
    ASSERT_NE(server, nullptr);
    // m[0] is put into the block beforehand and m[1] is the one to be added, so asking for m[0] is
    // the request that gets refused.
    const std::vector<CMerch*> m = Merchs(1, 2);
    ASSERT_EQ(m.size(), 2u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The store is filled first, then the server is brought in line with it, and only then are
        // its answers held back. A server that did not know 甲 and its member would have no reason
        // to refuse the kRefuse request.
        SetBlocks({L"自选股", L"甲"});
        Store().AddMerchToUserBlock(m[0], L"甲", 1, false, false);
        server->Resync();
        server->HoldAnswers(true);
        toasts.clear();
        boxes.clear();
        // A refused request names what the server has already: the block, or its merchandise.
        Defining add;
        add.name = c.step == kRefuse ? L"甲" : L"新板块";
        // Both dialog objects exist in every case, but only the one under test gets a window; dlg
        // refers to that one.
        CDlgUserBlockAddMerch contents(L"甲");
        CDialogEx& dlg = c.dialog == kAddToBlock ? static_cast<CDialogEx&>(add) : contents;
        ASSERT_TRUE(dlg.Create(c.dialog == kAddToBlock ? UINT(CDlgAddToBlock::IDD) : UINT(CDlgUserBlockAddMerch::IDD), frame)) << i;
        // Starts the request of the dialog under test: a click on the new button, or a merchandise
        // choice as the keyboard spirit delivers it. The key object is made with new and not
        // deleted here, because the message hands it over to the dialog.
        auto Ask = [&] {
            if (c.dialog == kAddToBlock) {
                Click(add, CDlgAddToBlock::IDC_NEW);
                return;
            }
            CMerch* p = c.step == kRefuse ? m[0] : m[1];
            auto* key = new CHotKey;
            key->m_eHotKeyType = EHKTMerch;
            key->m_StrParam = p->m_MerchInfo.m_StrMerchCode;
            key->m_iMarketId = p->m_MerchInfo.m_iMarketId;
            contents.SendMessage(CDlgUserBlockAddMerch::UM_HotKeyChosen, WPARAM(key), 0);
        };
        auto Pending = [&] {
            return c.dialog == kAddToBlock ? add.GetPendingRequest() : contents.GetPendingRequest();
        };
        // Looks for the result in the store and not in the dialog: the new block, or m[1] as a
        // member of 甲.
        auto Changed = [&] {
            return c.dialog == kAddToBlock ? Store().GetBlock(CString(L"新板块")) != nullptr
                                           : Store().BeMerchInBlock(m[1], L"甲") != FALSE;
        };
        // The time-out counts from the moment of asking, so the short value is needed only around
        // Ask. It is set back at once so that later requests do not inherit it.
        config->SetSyncTimeOut(c.step == kTimeOutThenLate ? 100 : 15000);
        Ask();
        config->SetSyncTimeOut(15000);
        ASSERT_TRUE(config->IsSyncWaiting()) << i;
        // The configuration remembers which window waits, and that is how it can drop the wait
        // when the window closes.
        EXPECT_EQ(config->GetWaitingSyncWnd(), dlg.GetSafeHwnd()) << i;
        EXPECT_NE(Pending(), 0u) << i;
        switch (c.step) {
        case kAgree:
        case kRefuse: break;
        case kSecondRequest:
            Ask();
            EXPECT_EQ(toasts.size(), 1u) << i;
            break;
        case kTimeOutThenLate:
            // Moves the test clock 150 past a limit of 100 and pumps, so the time-out is handled
            // without real waiting.
            pt::AdvanceClock(150);
            pt::Pump();
            EXPECT_FALSE(config->IsSyncWaiting()) << i;
            EXPECT_EQ(Pending(), 0u) << i;
            EXPECT_EQ(boxes.size(), 1u) << i;  // the user is told
            break;
        case kClosedThenAnswer:
            // Destroyed before the answer is released. The wait must end with the window, or the
            // later answer would go to a handle that no longer exists.
            dlg.DestroyWindow();
            EXPECT_FALSE(config->IsSyncWaiting()) << i;  // nothing waits for a closed window
            break;
        }
        // One answer is released in every case: the second request never reached the server, and a
        // timed-out or abandoned one is still answered by it.
        EXPECT_EQ(server->ReleaseAnswers(), 1) << i;  // never more than the one request
        pt::Pump();
        EXPECT_FALSE(config->IsSyncWaiting()) << i;
        // In the kClosedThenAnswer case the window is gone, so there is no pending state left to
        // check.
        if (::IsWindow(dlg.GetSafeHwnd())) {
            EXPECT_EQ(Pending(), 0u) << i;
        }
        EXPECT_EQ(Changed(), c.changed) << i;
        // Only a time-out is reported in a box. A refusal, a second request and a closed window
        // must not open one.
        if (c.step != kTimeOutThenLate) {
            EXPECT_TRUE(boxes.empty()) << i;
        }
        // The server outlives the case, so its normal behaviour is restored before the next one.
        server->HoldAnswers(false);
        if (::IsWindow(dlg.GetSafeHwnd()))
            dlg.DestroyWindow();
    }
}

// The block-contents dialog's deleting against the block configuration's request protocol:
// the rows and the store lose the merchandise only on the server's agreement to this request.
TEST_F(BlockDialogs, BlockContentsDeleteFollowsTheStoresRequestProtocol)
{
    enum Step { kAgree, kRefuse, kSecondRequest, kTimeOutThenLate, kClosedThenAnswer };
    const struct Case {
        Step step;
        bool removed;
    } cases[] = {{kAgree, true}, {kRefuse, false}, {kSecondRequest, true}, {kTimeOutThenLate, false},
                 {kClosedThenAnswer, false}};
    // Three members, so that one can be deleted, another can be tried in the second request and
    // the rest shows that the order of rows is kept.
    const std::vector<CMerch*> m = Merchs(1, 3);
    ASSERT_EQ(m.size(), 3u);
    CBlockConfig* config = CBlockConfig::Instance();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        SetBlocks({L"自选股", L"甲"});
        for (CMerch* p : m)
            Store().AddMerchToUserBlock(p, L"甲", 1, false, false);
        // A new scripted server for each case, in force until the end of the loop body. It records
        // requests and answers only when told to.
        ScopedScriptedServer scripted;
        ScriptedBlockServer& server = scripted.server;
        toasts.clear();
        boxes.clear();
        CDlgUserBlockAddMerch dlg(L"甲");
        ASSERT_TRUE(dlg.Create(CDlgUserBlockAddMerch::IDD, frame));
        // Selects a single row first, so the request names exactly one merchandise.
        auto Delete = [&](int row) {
            SelectRow(dlg.GetList(), row);
            Click(dlg, CDlgUserBlockAddMerch::IDC_DELETE);
        };
        // Each row's item data is its merchandise pointer, which allows comparing rows with m
        // directly instead of through texts.
        auto Rows = [&] {
            std::vector<CMerch*> v;
            for (int r = 0; r < dlg.GetList().GetItemCount(); ++r)
                v.push_back(reinterpret_cast<CMerch*>(dlg.GetList().GetItemData(r)));
            return v;
        };
        config->SetSyncTimeOut(c.step == kTimeOutThenLate ? 100 : 15000);
        Delete(0);
        config->SetSyncTimeOut(15000);
        ASSERT_EQ(server.asked.size(), 1u);
        // The request names the merchandise of the selected row, here row 0.
        EXPECT_EQ(server.asked[0].request.m_aMerchs, std::vector<CMerch*>{m[0]});
        EXPECT_NE(dlg.GetPendingRequest(), 0u);
        switch (c.step) {
        case kAgree: server.AnswerAll(true); break;
        case kRefuse: server.AnswerAll(false); break;
        case kSecondRequest:
            // Row 1 is asked for while row 0 is pending. The user gets the waiting text, the
            // server sees nothing new, and the answer that follows still removes only m[0].
            Delete(1);
            EXPECT_EQ(toasts, std::vector<std::wstring>{block_dialogs::WaitingText().GetString()});
            EXPECT_EQ(server.asked.size(), 1u);
            server.AnswerAll(true);
            break;
        case kTimeOutThenLate:
            pt::AdvanceClock(150);
            pt::Pump();
            EXPECT_EQ(dlg.GetPendingRequest(), 0u);
            EXPECT_EQ(boxes.size(), 1u);  // the user is told
            // The late agreement must not touch the store, but the server has acted on it by now,
            // so one resync brings the two sides together again.
            server.AnswerAll(true);
            EXPECT_EQ(server.resyncs, 1);
            break;
        case kClosedThenAnswer:
            dlg.DestroyWindow();
            EXPECT_FALSE(config->IsSyncWaiting());
            // The answer arrives with no window to take it, and the store keeps m[0].
            server.AnswerAll(true);
            break;
        }
        EXPECT_FALSE(config->IsSyncWaiting());
        EXPECT_EQ(server.asked.size(), 1u);
        EXPECT_EQ(!Store().BeMerchInBlock(m[0], L"甲"), c.removed);
        EXPECT_TRUE(Store().BeMerchInBlock(m[1], L"甲"));  // a refused second request changed nothing
        if (::IsWindow(dlg.GetSafeHwnd())) {
            EXPECT_EQ(dlg.GetPendingRequest(), 0u);
            // With the change applied, rows 1 and 2 move up; otherwise all three remain in their
            // old order.
            EXPECT_EQ(Rows(), c.removed ? (std::vector<CMerch*>{m[1], m[2]}) : m);
            dlg.DestroyWindow();
        }
        if (c.step != kTimeOutThenLate) {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

// ---- remove-from-block dialog ---------------------------------------------------------------

TEST_F(BlockDialogs, RemoveFromBlockListsTheHoldingBlocksAndReturnsTheTickedOnes)
{
    CLanguage::GetInistance().SetLanguageType(ELTTraditionalChinese);
    // The second and fourth names look alike in Traditional script, and the third block does not
    // hold the merchandise and so must not be listed.
    SetBlocks({L"自选股", L"银行观察", L"不含", L"銀行觀察"});
    CMerch* pMerch = Merchs(1, 1).at(0);
    for (const wchar_t* name : {L"自选股", L"银行观察", L"銀行觀察"})
        Store().AddMerchToUserBlock(pMerch, name, 1, false, false);
    Store().GetBlock(CString(L"银行观察"))->m_StrShortName = L"YHGC";

    // Rows are ticked by hand before the button is pressed, so {0, 2} followed by IDC_TICK_NONE
    // leaves nothing ticked and OK is refused.
    const struct Case {
        std::vector<int> ticked;       // rows ticked by hand, or
        int button;                    // a tick button first (0: none)
        bool ends;
        std::vector<CString> names;
    } cases[] = {
        {{}, 0, false, {}},
        {{}, CDlgRemoveFromBlock::IDC_TICK_ALL, true, {L"自选股", L"银行观察", L"銀行觀察"}},
        {{0, 2}, CDlgRemoveFromBlock::IDC_TICK_NONE, false, {}},
        {{2}, 0, true, {L"銀行觀察"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        toasts.clear();
        CStringArray aNames;
        int result = -1;
        std::vector<CString> shown;
        CString caption, shortName;
        auto old = platform::ui::SetModalHook([&](HWND h) {
            // SelectBlocks makes the dialog itself, so the test can only reach it through its
            // window handle.
            auto* pDlg = static_cast<CDlgRemoveFromBlock*>(CWnd::FromHandlePermanent(h));
            CListCtrl& list = pDlg->GetList();
            // Column 0 holds the short name and column 1 the block name.
            for (int r = 0; r < list.GetItemCount(); ++r)
                shown.push_back(list.GetItemText(r, 1));
            shortName = list.GetItemText(1, 0);
            pDlg->GetWindowText(caption);
            for (int r : c.ticked)
                list.SetCheck(r, TRUE);
            if (c.button)
                Click(*pDlg, c.button);
            // Sent and not posted, so the result of OK is known on return. When nothing is ticked
            // the dialog stays, and the posted cancel then ends it.
            pDlg->SendMessage(WM_COMMAND, IDOK, 0);
            if (::IsWindow(h))
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        result = CDlgRemoveFromBlock::SelectBlocks(pMerch, aNames);
        platform::ui::SetModalHook(old);
        EXPECT_EQ(shown, (std::vector<CString>{L"自選股", L"銀行觀察", L"銀行觀察"})) << i;
        EXPECT_EQ(shortName, CString(L"YHGC")) << i;
        EXPECT_NE(caption.Find(LgConvertTS(pMerch->m_MerchInfo.m_StrMerchCnName)), -1) << i;
        EXPECT_EQ(result, c.ends ? 1 : 0) << i;
        std::vector<CString> names;
        for (INT_PTR k = 0; k < aNames.GetSize(); ++k)
            names.push_back(aNames[k]);
        // The names returned are the stored ones: the two blocks that look alike in the list come
        // back as two different names.
        EXPECT_EQ(names, c.names) << i;
        // The toast is the refusal of an OK without a tick.
        EXPECT_EQ(toasts.size(), c.ends ? 0u : 1u) << i;
    }
}

TEST_F(BlockDialogs, RemoveFromBlockDoesNotStayForAMerchandiseInNoBlock)
{
    SetBlocks({L"自选股"});
    CMerch* pMerch = Merchs(1, 1).at(0);
    int opened = 0;
    // Runs only if a dialog opens. It cancels that dialog so that a failure shows as a count of 1
    // and not as a test that hangs.
    auto old = platform::ui::SetModalHook([&](HWND h) {
        ++opened;
        ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        return false;
    });
    CStringArray aNames;
    EXPECT_EQ(CDlgRemoveFromBlock::SelectBlocks(nullptr, aNames), 0);
    EXPECT_EQ(CDlgRemoveFromBlock::SelectBlocks(pMerch, aNames), 0);
    platform::ui::SetModalHook(old);
    EXPECT_EQ(opened, 0);
    // The two refused calls together leave exactly one toast.
    EXPECT_EQ(toasts, std::vector<std::wstring>{L"该商品不属于任何自选板块！"});
}

// ---- block-contents dialog --------------------------------------------------------------------

TEST_F(BlockDialogs, BlockContentsAddsTheSpiritsChoiceWhenTheServerAgrees)
{
    SetBlocks({L"自选股", L"甲"});
    std::vector<CMerch*> m = Merchs(1, 3);
    ASSERT_EQ(m.size(), 3u);
    Store().AddMerchToUserBlock(m[0], L"甲", 1, false, false);
    TestBlockContents dlg(L"甲");
    ASSERT_TRUE(dlg.Create(CDlgUserBlockAddMerch::IDD, frame));
    // While the dialog is open, keyboard spirit choices go to it and not to the frame. The last
    // check of this test covers the way back: after DestroyWindow the frame is the target again.
    EXPECT_EQ(frame->GetHotKeyTarget(), &dlg);
    CString label;
    dlg.GetDlgItemText(CDlgUserBlockAddMerch::IDC_COUNT, label);
    EXPECT_EQ(label, CString(L"商品（1个）"));

    // Delivers a choice as the keyboard spirit does. The key is allocated for each call and handed
    // over with the message, so it is not freed here.
    auto Choose = [&](E_HotKeyType eType, const CString& StrCode, int iMarketId) {
        auto* pKey = new CHotKey;
        pKey->m_eHotKeyType = eType;
        pKey->m_StrParam = StrCode;
        pKey->m_iMarketId = iMarketId;
        dlg.SendMessage(CDlgUserBlockAddMerch::UM_HotKeyChosen, WPARAM(pKey), 0);
    };
    const CString code1 = m[1]->m_MerchInfo.m_StrMerchCode;
    const int market = m[1]->m_MerchInfo.m_iMarketId;
    Choose(EHKTMerch, L"999999999", market);  // no such merchandise: nothing sent
    Choose(EHKTShortCut, code1, market);      // not a merchandise
    EXPECT_TRUE(dlg.sent.empty());
    Choose(EHKTMerch, code1, market);
    ASSERT_EQ(dlg.sent.size(), 1u);
    // Neither of the two choices before this one left a request, so the first recorded entry is
    // this merchandise.
    EXPECT_EQ(dlg.sent[0].second, std::vector<CMerch*>{m[1]});
    Choose(EHKTMerch, m[2]->m_MerchInfo.m_StrMerchCode, market);  // a second request waits
    EXPECT_EQ(dlg.sent.size(), 1u);
    // The id belongs to the first accepted request, because the blocked second choice added no
    // entry and LastId did not move.
    dlg.SendMessage(CDlgUserBlockAddMerch::UM_MerchAdded, 0, dlg.LastId());  // refused
    EXPECT_EQ(dlg.GetList().GetItemCount(), 1);
    EXPECT_FALSE(Store().BeMerchInBlock(m[1], L"甲"));
    // After the refusal the same merchandise can be asked for again; the wait has ended and this
    // request has an id of its own.
    Choose(EHKTMerch, code1, market);
    dlg.SendMessage(CDlgUserBlockAddMerch::UM_MerchAdded, 1, dlg.LastId());
    EXPECT_TRUE(Store().BeMerchInBlock(m[1], L"甲"));
    ASSERT_EQ(dlg.GetList().GetItemCount(), 2);
    // The new member is appended after the existing one, and the count label follows the list.
    EXPECT_EQ(dlg.GetList().GetItemData(1), DWORD_PTR(m[1]));
    dlg.GetDlgItemText(CDlgUserBlockAddMerch::IDC_COUNT, label);
    EXPECT_EQ(label, CString(L"商品（2个）"));
    dlg.DestroyWindow();
    EXPECT_EQ(frame->GetHotKeyTarget(), frame);  // handed back
}

TEST_F(BlockDialogs, BlockContentsDeletesAndMovesRows)
{
    SetBlocks({L"自选股", L"甲"});
    std::vector<CMerch*> m = Merchs(1, 5);
    ASSERT_EQ(m.size(), 5u);
    for (CMerch* p : m)
        Store().AddMerchToUserBlock(p, L"甲", 1, false, false);
    // Reads the order from the rows, and StoreOrder reads it from the store. Each move must change
    // both in the same way, or the dialog would show an order that was not kept.
    auto Order = [&](CDlgUserBlockAddMerch& dlg) {
        std::vector<CMerch*> rows;
        for (int i = 0; i < dlg.GetList().GetItemCount(); ++i)
            rows.push_back(reinterpret_cast<CMerch*>(dlg.GetList().GetItemData(i)));
        return rows;
    };
    auto StoreOrder = [&] {
        std::vector<CMerch*> v;
        const T_Block* b = Store().GetBlock(CString(L"甲"));
        for (INT_PTR i = 0; b && i < b->m_aMerchs.GetSize(); ++i)
            v.push_back(b->m_aMerchs[i]);
        return v;
    };
    TestBlockContents dlg(L"甲");
    ASSERT_TRUE(dlg.Create(CDlgUserBlockAddMerch::IDD, frame));

    // The moves build on each other, as the dialog and the store are not reset between them. The
    // third gives 1, 0, 2, 3, 4, and the fourth then moves row 2 down to get 1, 0, 3, 2, 4.
    const struct Move {
        std::vector<int> select;
        int button;
        std::vector<int> order;  // indexes into m afterwards
        int selected;
    } moves[] = {
        {{0}, CDlgUserBlockAddMerch::IDC_UP, {0, 1, 2, 3, 4}, 0},    // the top row stays
        {{4}, CDlgUserBlockAddMerch::IDC_DOWN, {0, 1, 2, 3, 4}, 4},  // the last row stays
        {{1, 3}, CDlgUserBlockAddMerch::IDC_UP, {1, 0, 2, 3, 4}, 0}, // only the first selected moves
        {{2}, CDlgUserBlockAddMerch::IDC_DOWN, {1, 0, 3, 2, 4}, 3},
    };
    for (size_t i = 0; i < std::size(moves); ++i) {
        const Move& mv = moves[i];
        SelectRow(dlg.GetList(), -1);
        // SelectRow would clear the other rows, so several rows are selected by setting the state
        // of each.
        for (int r : mv.select)
            dlg.GetList().SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
        Click(dlg, mv.button);
        std::vector<CMerch*> expected;
        for (int k : mv.order)
            expected.push_back(m[size_t(k)]);
        EXPECT_EQ(Order(dlg), expected) << i;
        EXPECT_EQ(StoreOrder(), expected) << i;
        EXPECT_EQ(Selected(dlg.GetList()), std::vector<int>{mv.selected}) << i;
    }
    EXPECT_TRUE(dlg.sent.empty());  // moving is local

    // Deleting rows 3 and 4 (the last two) sends both and leaves the new last row selected.
    SelectRow(dlg.GetList(), -1);
    for (int r : {3, 4})
        dlg.GetList().SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    Click(dlg, CDlgUserBlockAddMerch::IDC_DELETE);
    ASSERT_EQ(dlg.sent.size(), 1u);
    // The rows hold m[1], m[0], m[3], m[2], m[4] by now, so rows 3 and 4 are m[2] and m[4], sent
    // in one request.
    EXPECT_EQ(dlg.sent[0].second, (std::vector<CMerch*>{m[2], m[4]}));
    dlg.SendMessage(CDlgUserBlockAddMerch::UM_MerchDeleted, 1, dlg.LastId());
    EXPECT_EQ(Order(dlg), (std::vector<CMerch*>{m[1], m[0], m[3]}));
    EXPECT_EQ(StoreOrder(), (std::vector<CMerch*>{m[1], m[0], m[3]}));
    EXPECT_EQ(Selected(dlg.GetList()), std::vector<int>{2});
    // A row in the middle: the row that followed it takes the selection.
    SelectRow(dlg.GetList(), 1);
    // Row 1 is m[0]. After it is gone m[3] stands in row 1 and is selected.
    Click(dlg, CDlgUserBlockAddMerch::IDC_DELETE);
    dlg.SendMessage(CDlgUserBlockAddMerch::UM_MerchDeleted, 1, dlg.LastId());
    EXPECT_EQ(Order(dlg), (std::vector<CMerch*>{m[1], m[3]}));
    EXPECT_EQ(Selected(dlg.GetList()), std::vector<int>{1});
    CString label;
    dlg.GetDlgItemText(CDlgUserBlockAddMerch::IDC_COUNT, label);
    EXPECT_EQ(label, CString(L"商品（2个）"));
    dlg.DestroyWindow();
}

TEST_F(BlockDialogs, BlockContentsOfAnUnknownBlockIsEmpty)
{
    SetBlocks({L"自选股"});
    // A name the store does not have leaves the dialog usable but empty, with a caption that names
    // no block.
    TestBlockContents dlg(L"没有这个板块");
    ASSERT_TRUE(dlg.Create(CDlgUserBlockAddMerch::IDD, frame));
    EXPECT_EQ(dlg.GetList().GetItemCount(), 0);
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"添加自选"));
    dlg.DestroyWindow();
}

// ---- block-membership window ------------------------------------------------------------------

TEST_F(BlockDialogs, MembershipRowsListEachShownBlockNameOnce)
{
    CMerch* pMerch = Merchs(1, 1).at(0);
    // Two collections holding a block of the same name, a market class and a user block.
    auto Block = [&](int id, int type, int collection, const wchar_t* name) {
        // Builds a configured block that holds pMerch and some more members; the caller owns it.
        auto p = std::make_unique<CBlockLikeMarket>();
        p->m_blockInfo.m_iBlockId = id;
        p->m_blockInfo.m_iType = type;
        p->m_blockInfo.m_iCollectionId = collection;
        p->m_blockInfo.m_StrBlockName = name;
        p->m_blockInfo.m_aSubMerchs.Add(pMerch);
        // pMerch is the first of these and is skipped here, so a block has id % 10 + 1 members in
        // all: 2 for id 1001 and 4 for id 1003. These are the counts expected in the rows.
        for (CMerch* q : Merchs(1, id % 10 + 1))
            if (q != pMerch)
                p->m_blockInfo.m_aSubMerchs.Add(q);
        return p;
    };
    auto Collection = [](int id, const wchar_t* name, std::vector<CBlockLikeMarket*> blocks) {
        auto c = std::make_unique<CBlockCollection>();
        c->m_iCollectionId = id;
        c->m_StrName = name;
        c->m_aBlocks = blocks;
        return c;
    };
    std::vector<std::unique_ptr<CBlockLikeMarket>> blocks;
    blocks.push_back(Block(1001, CBlockInfo::EBTNormal, 3, L"银行"));
    blocks.push_back(Block(1002, CBlockInfo::EBTNormal, 5, L"银行"));
    blocks.push_back(Block(1003, CBlockInfo::EBTNormal, 5, L"金融科技"));
    blocks.push_back(Block(1004, CBlockInfo::EBTMarketClass, 2, L"沪深A股"));
    blocks.push_back(Block(1005, CBlockInfo::EBTUser, 9, L"自选股"));
    std::vector<std::unique_ptr<CBlockCollection>> collections;
    // The collections keep plain pointers to the blocks, so they are made before the vector is
    // moved. Moving a vector of unique_ptr leaves the blocks where they are, and the pointers stay
    // valid.
    collections.push_back(Collection(2, L"市场分类", {blocks[3].get()}));
    collections.push_back(Collection(3, L"行业板块", {blocks[0].get()}));
    collections.push_back(Collection(5, L"概念板块", {blocks[1].get(), blocks[2].get()}));
    CBlockConfig::Instance()->Reset(std::move(blocks), std::move(collections), 1004);

    CLanguage::GetInistance().SetLanguageType(ELTTraditionalChinese);
    auto* pDlg = new CDlgBelongBlock(pMerch, frame);
    ASSERT_TRUE(pDlg->Create(frame));
    CListCtrl& list = pDlg->GetList();
    // Five blocks give two rows. 1002 repeats the name of 1001 and is left out, so the row keeps
    // the id and category of the first; 1004 and 1005 do not appear.
    const struct Row {
        const wchar_t *name, *category;
        int count;
        int id;
    } rows[] = {{L"銀行", L"行業板塊", 2, 1001}, {L"金融科技", L"概念板塊", 4, 1003}};
    ASSERT_EQ(list.GetItemCount(), int(std::size(rows)));
    for (int i = 0; i < int(std::size(rows)); ++i) {
        EXPECT_EQ(list.GetItemText(i, 0), CString(rows[i].name)) << i;
        EXPECT_EQ(list.GetItemText(i, 1), CString(rows[i].category)) << i;
        EXPECT_EQ(_wtoi(list.GetItemText(i, 2)), rows[i].count) << i;
        // The row carries the block's id as item data, and the double-click tests start from that.
        EXPECT_EQ(int(list.GetItemData(i)), rows[i].id) << i;
    }
    CString caption;
    pDlg->GetWindowText(caption);
    // The merchandise name is converted to the interface's script, while the code is shown as it
    // is stored.
    EXPECT_EQ(caption, LgConvertTS(pMerch->m_MerchInfo.m_StrMerchCnName) + L"(" + pMerch->m_MerchInfo.m_StrMerchCode +
                           L")所屬板塊");
    pDlg->DestroyWindow();  // deletes itself
}

// The frame keeps one window; with no view holding a merchandise it says so, and closing it
// lets the next command make a new one.
TEST_F(BlockDialogs, MembershipWindowIsOnePerFrameAndFollowsTheActiveView)
{
    CMerch* pMerch = Merchs(1, 1).at(0);
    frame->ShowBelongBlockDlg(pMerch);
    CWnd* pFirst = frame->GetBelongBlockDlg();
    ASSERT_NE(pFirst, nullptr);
    // A call without a merchandise must neither open a second window nor replace the first, and
    // the window keeps the merchandise it had.
    frame->ShowBelongBlockDlg(nullptr);
    EXPECT_EQ(frame->GetBelongBlockDlg(), pFirst);
    auto* pDlg = dynamic_cast<CDlgBelongBlock*>(pFirst);
    ASSERT_NE(pDlg, nullptr);
    EXPECT_EQ(pDlg->GetCurrentMerch(), pMerch);
    // The blank page's active view has no merchandise: the follow step says so.
    pDlg->SendMessage(CDlgBelongBlock::UM_Follow, 0, 0);
    CString caption;
    pDlg->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"该视图还没有关注商品"));
    EXPECT_EQ(pDlg->GetList().GetItemCount(), 0);
    pDlg->SendMessage(WM_CLOSE);
    // The frame forgets its window during WM_CLOSE itself, before any further message is pumped.
    EXPECT_EQ(frame->GetBelongBlockDlg(), nullptr);
    // Lets messages left over from closing run out before a new window is made, so they cannot
    // affect it.
    pt::Pump();
    frame->ShowBelongBlockDlg(pMerch);
    ASSERT_NE(frame->GetBelongBlockDlg(), nullptr);
    frame->GetBelongBlockDlg()->SendMessage(WM_CLOSE);
    pt::Pump();
}

// A double click opens the row's block in a quote list: a configured block by its id, a user
// block by its name, and the list's cursor goes to the merchandise.
TEST_F(BlockDialogs, MembershipDoubleClickOpensTheBlockInTheQuoteList)
{
    CMerch* pMerch = Merchs(1, 1).at(0);
    auto* pDlg = new CDlgBelongBlock(pMerch, frame);
    ASSERT_TRUE(pDlg->Create(frame));
    ASSERT_GT(pDlg->GetList().GetItemCount(), 0);
    // Taken before the row is opened, to compare it with what the quote list says it shows.
    const int iBlockId = int(pDlg->GetList().GetItemData(0));
    // Calls the step behind a double click directly, so no mouse position is needed.
    pDlg->OpenRowBlock(0);
    // The quote list becomes the active view through the message loop, so it is looked for only
    // after pumping.
    pt::Pump();
    auto* pReport = dynamic_cast<CIoViewReport*>(frame->GetActiveIoView());
    ASSERT_NE(pReport, nullptr);
    const T_BlockDesc* pDesc = pReport->GetCurTabBlockDesc();
    ASSERT_NE(pDesc, nullptr);
    EXPECT_EQ(pDesc->m_eType, int(T_BlockDesc::EBTLogicBlock));
    EXPECT_EQ(pDesc->m_iId, iBlockId);
    EXPECT_EQ(pReport->GetSelectedMerch(), pMerch);
    pDlg->DestroyWindow();
}

// What a double click opens, by the row's block: a user block as kind 1 by its name, a
// configured block as kind 4 by its id, and nothing for a block the configuration no longer
// knows.
TEST_F(BlockDialogs, MembershipOpensUserBlocksByNameAndNothingForAGoneBlock)
{
    CMerch* pMerch = Merchs(1, 1).at(0);
    // The default block's name is asked for and not written out, so that the store, the configured
    // user block and the expected result agree.
    const CString StrDefault = CUserBlockManager::GetDefaultUserOptionsBlockName();
    SetBlocks({StrDefault});
    Store().AddMerchToUserBlock(pMerch, StrDefault, 1, false, false);
    std::vector<std::unique_ptr<CBlockLikeMarket>> blocks;
    // Keeps ownership in blocks and returns a plain pointer for the collections; that pointer
    // survives the move into Reset.
    auto Block = [&](int id, int type, int collection, const CString& name) {
        auto p = std::make_unique<CBlockLikeMarket>();
        p->m_blockInfo.m_iBlockId = id;
        p->m_blockInfo.m_iType = type;
        p->m_blockInfo.m_iCollectionId = collection;
        p->m_blockInfo.m_StrBlockName = name;
        p->m_blockInfo.m_aSubMerchs.Add(pMerch);
        blocks.push_back(std::move(p));
        return blocks.back().get();
    };
    CBlockLikeMarket* pSector = Block(1001, CBlockInfo::EBTNormal, 3, L"银行");
    CBlockLikeMarket* pUser = Block(1005, CBlockInfo::EBTUser, 9, StrDefault);
    std::vector<std::unique_ptr<CBlockCollection>> collections;
    // The two collections differ in the user flag, which marks the one holding the user block.
    for (auto [id, name, member, user] : {std::tuple{3, L"行业板块", pSector, false}, std::tuple{9, L"自选", pUser, true}}) {
        auto c = std::make_unique<CBlockCollection>();
        c->m_iCollectionId = id;
        c->m_StrName = name;
        c->m_bUser = user;
        c->m_aBlocks = {member};
        collections.push_back(std::move(c));
    }
    CBlockConfig::Instance()->Reset(std::move(blocks), std::move(collections), 1001);

    auto* pDlg = new CDlgBelongBlock(pMerch, frame);
    ASSERT_TRUE(pDlg->Create(frame));
    ASSERT_GT(pDlg->GetList().GetItemCount(), 0);
    // The order counts: the unknown block comes first, while the active view is still no quote
    // list. After either of the others, the check for a null pReport could not hold.
    const struct Row {
        int blockId;  // what the row names
        bool opens;
        int kind;
        const wchar_t* name;
    } rows[] = {
        {987654, false, 0, nullptr},  // gone since the rows were made
        {1005, true, T_BlockDesc::EBTUserBlock, nullptr},
        {1001, true, T_BlockDesc::EBTLogicBlock, L"银行"},
    };
    for (const Row& r : rows) {
        CIoViewBase* pBefore = frame->GetActiveIoView();
        // Row 0 is given another block's id in each pass, so one row serves all cases and its text
        // plays no part.
        pDlg->GetList().SetItemData(0, DWORD_PTR(r.blockId));
        pDlg->OpenRowBlock(0);
        pt::Pump();
        auto* pReport = dynamic_cast<CIoViewReport*>(frame->GetActiveIoView());
        if (!r.opens) {
            // An unknown id must leave the frame exactly as it was, with the same active view.
            EXPECT_EQ(frame->GetActiveIoView(), pBefore) << r.blockId;
            EXPECT_EQ(pReport, nullptr) << r.blockId;
            continue;
        }
        ASSERT_NE(pReport, nullptr) << r.blockId;
        const T_BlockDesc* pDesc = pReport->GetCurTabBlockDesc();
        ASSERT_NE(pDesc, nullptr) << r.blockId;
        EXPECT_EQ(pDesc->m_eType, r.kind) << r.blockId;
        EXPECT_EQ(pDesc->m_StrBlockName, r.name ? CString(r.name) : StrDefault) << r.blockId;
        // The id is compared only for a configured block, as a user block is known by its name.
        if (r.kind == T_BlockDesc::EBTLogicBlock) {
            EXPECT_EQ(pDesc->m_iId, r.blockId);
        }
        EXPECT_EQ(pReport->GetSelectedMerch(), pMerch) << r.blockId;
    }
    pDlg->DestroyWindow();
}

// ---- block selection sheet ----------------------------------------------------------------------

// The page of the starting kind shows first; only a leaf can be confirmed; OK without a
// selection keeps the sheet; each page hands back its kind, id and name.
TEST_F(BlockDialogs, SelectionSheetOkRules)
{
    SetBlocks({L"自选股", L"甲"});
    // In the refused cases kind is EBTNone, so the checks by kind further down are skipped for
    // them. Selecting a group (the second case) disables OK, while with nothing selected (the last
    // case) OK is enabled but answers with a toast.
    const struct Case {
        int startKind;
        int page;            // the page expected first
        int childOfFirst;    // -1: select the first root item; n: its n-th child; -2: nothing
        bool okEnabled;
        bool ends;
        int kind;
        const wchar_t* name;  // null: any non-empty name
    } cases[] = {
        {T_BlockDesc::EBTUserBlock, 2, -1, true, true, T_BlockDesc::EBTUserBlock, L"自选股"},
        {T_BlockDesc::EBTLogicBlock, 1, -1, false, false, T_BlockDesc::EBTNone, nullptr},
        {T_BlockDesc::EBTLogicBlock, 1, 0, true, true, T_BlockDesc::EBTLogicBlock, nullptr},
        {T_BlockDesc::EBTMarket, 0, 0, true, true, T_BlockDesc::EBTMarket, nullptr},
        {T_BlockDesc::EBTNone, 0, -2, true, false, T_BlockDesc::EBTNone, nullptr},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        toasts.clear();
        T_BlockDesc start;
        start.m_eType = c.startKind;
        // The sheet takes the kind to start on from the description, and after OK the same member
        // holds the result.
        CBlockSelect sheet(start, L"", frame);
        int activePage = -1;
        bool okEnabled = false, applyVisible = true;
        CString title;
        auto old = platform::ui::SetModalHook([&](HWND h) {
            activePage = sheet.GetActiveIndex();
            title = [&] { CString t; ::GetWindowTextW(h, t.GetBuffer(256), 256); t.ReleaseBuffer(); return t; }();
            HWND hApply = ::GetDlgItem(h, 12321);
            applyVisible = hApply && ::IsWindowVisible(hApply);
            auto* pPage = dynamic_cast<CDlgBlockSelect*>(sheet.GetActivePage());
            if (pPage && c.childOfFirst != -2) {
                CTreeCtrl& tree = pPage->GetTree();
                // For user blocks the first root item is already a block, while on the market and
                // stock block pages the first root item is a group whose children are the choices.
                HTREEITEM hItem = tree.GetRootItem();
                if (c.childOfFirst >= 0)
                    hItem = tree.GetChildItem(hItem);
                tree.SelectItem(hItem);
            }
            // Read before OK is sent, because an accepted OK closes the sheet.
            okEnabled = ::IsWindowEnabled(::GetDlgItem(h, IDOK)) != FALSE;
            ::SendMessageW(h, WM_COMMAND, IDOK, LPARAM(::GetDlgItem(h, IDOK)));
            // A sheet that refused OK is ended by the posted cancel; without it DoModal would not
            // return.
            if (::IsWindow(h))
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        const INT_PTR result = sheet.DoModal();
        platform::ui::SetModalHook(old);
        EXPECT_EQ(activePage, c.page) << i;
        EXPECT_EQ(title, CString(L"选择板块")) << i;
        EXPECT_FALSE(applyVisible) << i;
        EXPECT_EQ(okEnabled, c.okEnabled) << i;
        EXPECT_EQ(result, c.ends ? IDOK : IDCANCEL) << i;
        if (c.ends) {
            EXPECT_EQ(sheet.m_BlockDesc.m_eType, c.kind) << i;
            EXPECT_FALSE(sheet.m_BlockDesc.m_StrBlockName.IsEmpty()) << i;
            if (c.name) {
                EXPECT_EQ(sheet.m_BlockDesc.m_StrBlockName, CString(c.name)) << i;
            }
        }
        // User blocks carry no id in a description, so the name alone identifies them.
        if (c.kind == T_BlockDesc::EBTUserBlock) {
            EXPECT_EQ(sheet.m_BlockDesc.m_iId, -1) << i;
        }
        if (c.kind == T_BlockDesc::EBTLogicBlock) {
            // The id handed back must be one the configuration knows, and the description brings
            // as many merchandises as that block has.
            const CBlockLikeMarket* pBlock = CBlockConfig::Instance()->FindBlock(sheet.m_BlockDesc.m_iId);
            ASSERT_NE(pBlock, nullptr) << i;
            EXPECT_EQ(sheet.m_BlockDesc.m_aMerchs.GetSize(), pBlock->m_blockInfo.m_aSubMerchs.GetSize()) << i;
        }
        if (c.kind == T_BlockDesc::EBTMarket) {
            ASSERT_NE(sheet.m_BlockDesc.m_pMarket, nullptr) << i;
            // For a market the id is the market's own, next to the pointer to it.
            EXPECT_EQ(sheet.m_BlockDesc.m_iId, sheet.m_BlockDesc.m_pMarket->GetMarketId()) << i;
        }
        EXPECT_EQ(toasts.size(), c.ends ? 0u : 1u) << i;
    }
}

// The selection sheet is the program's skinned sheet: the area around its tabs takes the skin in
// force, and its tabs carry the pages' names.
TEST_F(BlockDialogs, SelectionSheetFollowsTheSkin)
{
    const struct Case {
        int skin;
    } cases[] = {{ESTBlack}, {ESTWhite}};
    // Element 0 is the black skin's pixel and element 1 the white one's.
    COLORREF seen[2] = {0, 0};
    for (const Case& c : cases) {
        CSkinManager::Ins()->ChangeSkinType(c.skin, CString(), true);
        T_BlockDesc start;
        CBlockSelect sheet(start, L"", frame);
        EXPECT_TRUE(sheet.IsKindOf(RUNTIME_CLASS(CPropertySheetEX))) << c.skin;
        COLORREF pixel = 0;
        std::vector<CString> tabs;
        auto old = platform::ui::SetModalHook([&](HWND h) {
            pt::Pump();
            CRect rcTab, rcClient, wr;
            sheet.GetTabControl()->GetWindowRect(&rcTab);
            sheet.ScreenToClient(&rcTab);
            sheet.GetClientRect(&rcClient);
            // A point 2 pixels in from the left edge of the tabs and halfway between their bottom
            // and the bottom of the sheet, so it lies outside the tab control. The conversions go
            // from screen to client and back, since the pixel is read by its offset from the
            // window's corner.
            CPoint at(rcTab.left + 2, (rcTab.bottom + rcClient.bottom) / 2);
            sheet.ClientToScreen(&at);
            sheet.GetWindowRect(&wr);
            pixel = pt::RenderedPixel(h, at.x - wr.left, at.y - wr.top);
            EXPECT_TRUE(picture::SavedWithItsTexts(h, c.skin == ESTWhite ? "block_select_white.png" : "block_select_black.png"));
            CTabCtrl* pTabs = sheet.GetTabControl();
            for (int i = 0; pTabs && i < pTabs->GetItemCount(); ++i) {
                // GetItem writes into a buffer supplied by the caller, so both the buffer and its
                // size must be set before each call.
                wchar_t text[64] = {};
                TCITEM item{};
                item.mask = TCIF_TEXT;
                item.pszText = text;
                item.cchTextMax = 64;
                pTabs->GetItem(i, &item);
                tabs.push_back(text);
            }
            ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        sheet.DoModal();
        platform::ui::SetModalHook(old);
        seen[c.skin == ESTWhite] = pixel;
        // Shows that the sheet follows the skin in force; the last check adds that the two skins
        // really differ at this point.
        EXPECT_EQ(pixel, CSkinManager::Ins()->GetOneColor(ESOCClientBk)) << c.skin;
        EXPECT_EQ(tabs, (std::vector<CString>{L"物理板块", L"股票板块", L"用户板块"})) << c.skin;
    }
    // The skin is global, so the black one is put back for the tests that follow.
    CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), true);
    EXPECT_NE(seen[0], seen[1]);
}

// ---- block and market choice dialog -------------------------------------------------------------

TEST_F(BlockDialogs, PlateChoiceReturnsStoredNamesAndIgnoresEnterAndEscape)
{
    CLanguage::GetInistance().SetLanguageType(ELTTraditionalChinese);
    SetBlocks({L"自选股", L"银行观察", L"銀行觀察"});
    CMerch* pMerch = Merchs(1, 1).at(0);
    Store().AddMerchToUserBlock(pMerch, L"銀行觀察", 1, false, false);
    // Tab 0 lists markets and tab 1 the user blocks. Rows 1 and 2 of tab 1 look the same in
    // Traditional script, so the names expected back prove that the stored ones are returned.
    const struct Case {
        int showAll;
        int tab, row;  // row -1: none selected
        bool ends;
        int id;
        const wchar_t* name;
    } cases[] = {
        {0, 1, -1, false, 0, nullptr},
        {0, 1, 2, true, CDlgSelectPlate::kUserBlockId, L"銀行觀察"},
        {0, 1, 1, true, CDlgSelectPlate::kUserBlockId, L"银行观察"},
        {1, 0, 0, true, 0, nullptr},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        toasts.clear();
        CDlgSelectPlate dlg;
        dlg.SetShowAllCollections(c.showAll);
        int tabs = 0;
        bool afterKeys = false;
        auto old = platform::ui::SetModalHook([&](HWND h) {
            tabs = dlg.GetTab().GetItemCount();
            // SetCurSel changes the tab without notifying the dialog, so the list has to be filled
            // by hand afterwards.
            dlg.GetTab().SetCurSel(c.tab);
            dlg.FillList();
            SelectRow(dlg.GetList(), c.row);
            ::SetForegroundWindow(h);
            // Neither key may close the dialog. Both are sent before OK, so OK is the first thing
            // that can end it.
            pt::KeyPress(VK_RETURN);
            pt::KeyPress(VK_ESCAPE);
            pt::Pump();
            afterKeys = ::IsWindow(h) && ::IsWindowVisible(h);
            ::SendMessageW(h, WM_COMMAND, IDOK, 0);
            if (::IsWindow(h))
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        const INT_PTR result = dlg.DoModal();
        platform::ui::SetModalHook(old);
        EXPECT_TRUE(afterKeys) << i;
        // Counts the configured collections without the user's, as the user blocks have a tab of
        // their own.
        int collections = 0;
        CArray<int, int> ids;
        CBlockConfig::Instance()->GetCollectionIdArray(ids);
        for (INT_PTR k = 0; k < ids.GetSize(); ++k) {
            const CBlockCollection* p = CBlockConfig::Instance()->GetBlockCollectionById(ids[k]);
            collections += p && !p->IsUserBlockCollection();
        }
        // Two tabs are always there. With three such collections, for example, showing all gives 5
        // tabs, and otherwise only one is added to make 3.
        EXPECT_EQ(tabs, 2 + (c.showAll ? collections : std::min(collections, 1))) << i;
        EXPECT_EQ(result, c.ends ? IDOK : IDCANCEL) << i;
        EXPECT_EQ(toasts.size(), c.ends ? 0u : 1u) << i;
        if (!c.ends)
            continue;
        EXPECT_EQ(dlg.m_iChosenTab, c.tab) << i;
        // A null name stands for a choice on the market tab, where the chosen id is looked up as a
        // market id and the whole market's merchandises are returned.
        if (c.name) {
            EXPECT_EQ(dlg.m_iChosenId, c.id) << i;
            EXPECT_EQ(dlg.m_StrChosenName, CString(c.name)) << i;
        } else {
            CMarket* pMarket = center->GetMerchManager()->FindMarket(dlg.m_iChosenId);
            ASSERT_NE(pMarket, nullptr) << i;
            EXPECT_EQ(dlg.m_aChosenMerchs.GetSize(), pMarket->m_MerchsPtr.GetSize()) << i;
        }
    }
}

// ---- OK on what went away after the list was filled -------------------------------------------

// The plate choice, the add-to-block dialog and the selection sheet: OK on a market or block
// that is gone since the list or tree was filled tells the user, fills the list again from what
// there is now, stays open and leaves the results as they were.
TEST_F(BlockDialogs, OkOnAMarketOrBlockGoneSinceFillingTellsRefillsAndStaysOpen)
{
    enum Dialog { kPlate, kAddToBlock, kSheet };
    enum Gone { kMarket, kUserBlock, kStockBlock };
    const struct Case {
        Dialog dialog;
        Gone gone;
        const wchar_t* toast;
    } cases[] = {
        {kPlate, kMarket, L"所选板块已不存在,请重新选择."},
        {kPlate, kUserBlock, L"所选板块已不存在,请重新选择."},
        {kPlate, kStockBlock, L"所选板块已不存在,请重新选择."},
        {kAddToBlock, kUserBlock, L"所选板块已不存在,请重新选择."},
        {kSheet, kMarket, L"请您选择正确板块"},
        {kSheet, kUserBlock, L"请您选择正确板块"},
        {kSheet, kStockBlock, L"请您选择正确板块"},
    };
    // An id that belongs to no market or block of the test; written over a row's data, it stands
    // for something that has gone away.
    const DWORD_PTR kNoSuchId = 987654;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        SetBlocks({L"自选股", L"甲", L"乙"});
        toasts.clear();
        bool openAfterOk = false;
        std::vector<CString> rowsBefore, rowsAfter;
        DWORD_PTR dataBefore = 0, dataAfter = 0;
        // Makes what the selected row names go away: a market or configured block whose row
        // names one the program no longer has, or a user block deleted from the store.
        auto MakeGone = [&](const CString& StrUserBlock) {
            // Only the user block is really deleted. For the other two kinds each dialog's part
            // below changes what the row or tree item names.
            if (c.gone == kUserBlock)
                Store().DelUserBlock(StrUserBlock);
        };
        if (c.dialog == kPlate) {
            CDlgSelectPlate dlg;
            // Values that no choice in this dialog would give, so any write to the results by a
            // refused OK shows.
            dlg.m_iChosenId = 4242;
            dlg.m_StrChosenName = L"之前";
            // Tabs of the plate choice: markets, user blocks, then the first configured
            // collection.
            const int tab = c.gone == kMarket ? 0 : c.gone == kUserBlock ? 1 : 2;
            auto old = platform::ui::SetModalHook([&](HWND h) {
                dlg.GetTab().SetCurSel(tab);
                dlg.FillList();
                CListCtrl& list = dlg.GetList();
                for (int r = 0; r < list.GetItemCount(); ++r)
                    rowsBefore.push_back(list.GetItemText(r, 0));
                const int row = c.gone == kUserBlock ? 2 : 0;  // 乙 among the user blocks
                SelectRow(list, row);
                // Saved before it is overwritten, so that the refilled row can be seen to carry
                // its real value again.
                dataBefore = list.GetItemData(row);
                if (c.gone != kUserBlock)
                    list.SetItemData(row, kNoSuchId);
                MakeGone(L"乙");
                ::SendMessageW(h, WM_COMMAND, IDOK, 0);
                // Checked between OK and the posted cancel, the only moment that tells a refused
                // OK from one that closed the dialog.
                openAfterOk = ::IsWindow(h) && ::IsWindowVisible(h);
                for (int r = 0; r < list.GetItemCount(); ++r)
                    rowsAfter.push_back(list.GetItemText(r, 0));
                // Row 0 is the row that was overwritten in the market and stock block cases, so it
                // is the one to compare.
                dataAfter = list.GetItemCount() ? list.GetItemData(0) : 0;
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
                return false;
            });
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
            platform::ui::SetModalHook(old);
            EXPECT_EQ(dlg.m_iChosenId, 4242);
            EXPECT_EQ(dlg.m_StrChosenName, CString(L"之前"));
            EXPECT_EQ(dlg.m_aChosenMerchs.GetSize(), 0);
        } else if (c.dialog == kAddToBlock) {
            T_Block chosen;
            chosen.m_StrName = L"之前";
            auto old = platform::ui::SetModalHook([&](HWND h) {
                // SelectBlock makes its own dialog, so the test finds it through the window
                // handle.
                auto* pDlg = static_cast<CDlgAddToBlock*>(CWnd::FromHandlePermanent(h));
                CListCtrl& list = pDlg->GetList();
                for (int r = 0; r < list.GetItemCount(); ++r)
                    rowsBefore.push_back(list.GetItemText(r, 0));
                SelectRow(list, 2);
                MakeGone(L"乙");
                ::SendMessageW(h, WM_COMMAND, IDOK, 0);
                openAfterOk = ::IsWindow(h) && ::IsWindowVisible(h);
                for (int r = 0; r < list.GetItemCount(); ++r)
                    rowsAfter.push_back(list.GetItemText(r, 0));
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
                return false;
            });
            // The result is 0 after the cancel, and the block passed in keeps the name it had.
            EXPECT_EQ(CDlgAddToBlock::SelectBlock(chosen), 0);
            platform::ui::SetModalHook(old);
            EXPECT_EQ(chosen.m_StrName, CString(L"之前"));
        } else {
            T_BlockDesc start;
            // The starting kind decides which page opens first, and the page decides which tree
            // the test works on.
            start.m_eType = c.gone == kMarket ? T_BlockDesc::EBTMarket
                            : c.gone == kUserBlock ? T_BlockDesc::EBTUserBlock
                                                   : T_BlockDesc::EBTLogicBlock;
            start.m_iId = 4242;
            start.m_StrBlockName = L"之前";
            CBlockSelect sheet(start, L"", frame);
            // Lists root items and their children in order, with the children indented, so that a
            // change of level would also show in the comparison.
            auto Names = [](CTreeCtrl& tree) {
                std::vector<CString> names;
                for (HTREEITEM h = tree.GetRootItem(); h; h = tree.GetNextSiblingItem(h)) {
                    names.push_back(tree.GetItemText(h));
                    for (HTREEITEM k = tree.GetChildItem(h); k; k = tree.GetNextSiblingItem(k))
                        names.push_back(L"  " + tree.GetItemText(k));
                }
                return names;
            };
            auto old = platform::ui::SetModalHook([&](HWND h) {
                auto* pPage = dynamic_cast<CDlgBlockSelect*>(sheet.GetActivePage());
                if (!pPage)
                    return false;
                CTreeCtrl& tree = pPage->GetTree();
                rowsBefore = Names(tree);
                HTREEITEM hItem = tree.GetRootItem();
                if (c.gone == kUserBlock)
                    hItem = tree.GetNextSiblingItem(tree.GetNextSiblingItem(hItem));  // 乙
                else
                    hItem = tree.GetChildItem(hItem);
                tree.SelectItem(hItem);
                dataBefore = tree.GetItemData(hItem);
                // The market is made unknown by its text and the stock block by its id; the market
                // item's data is left as it is.
                if (c.gone == kMarket)
                    tree.SetItemText(hItem, L"已撤销的市场");
                if (c.gone == kStockBlock)
                    tree.SetItemData(hItem, kNoSuchId);
                MakeGone(L"乙");
                ::SendMessageW(h, WM_COMMAND, IDOK, LPARAM(::GetDlgItem(h, IDOK)));
                openAfterOk = ::IsWindow(h) && ::IsWindowVisible(h);
                rowsAfter = Names(tree);
                // Gives 0 for the flat tree of user blocks, whose case does not compare this
                // value.
                dataAfter = tree.GetChildItem(tree.GetRootItem()) ? tree.GetItemData(tree.GetChildItem(tree.GetRootItem())) : 0;
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
                return false;
            });
            EXPECT_EQ(sheet.DoModal(), IDCANCEL);
            platform::ui::SetModalHook(old);
            // A refused OK followed by cancel leaves the description as it was passed in, without
            // any merchandises.
            EXPECT_EQ(sheet.m_BlockDesc.m_eType, start.m_eType);
            EXPECT_EQ(sheet.m_BlockDesc.m_iId, 4242);
            EXPECT_EQ(sheet.m_BlockDesc.m_StrBlockName, CString(L"之前"));
            EXPECT_EQ(sheet.m_BlockDesc.m_aMerchs.GetSize(), 0);
        }
        EXPECT_TRUE(openAfterOk);
        // Exactly one toast with the dialog's own text: the sheet words it differently from the
        // two other dialogs.
        EXPECT_EQ(toasts, std::vector<std::wstring>{c.toast});
        ASSERT_FALSE(rowsBefore.empty());
        if (c.gone == kUserBlock) {
            // Filled again without the deleted block.
            std::vector<CString> expected = rowsBefore;
            // 乙 must be among the rows read before OK, because erasing at the end position is not
            // allowed.
            expected.erase(std::find(expected.begin(), expected.end(), CString(L"乙")));
            EXPECT_EQ(rowsAfter, expected);
        } else {
            // Filled again: the row names what there is again.
            EXPECT_EQ(rowsAfter, rowsBefore);
            // The names alone could not show this for the rows whose data was overwritten, as
            // their text had not changed.
            EXPECT_EQ(dataAfter, dataBefore);
        }
    }
}

} // namespace

// Pictures of the block-contents dialog and the block and market choice dialog in both skins
// (test output: block_contents_*.png, plate_choice_*.png).
TEST_F(BlockDialogs, ContentsAndChoicePicturesInBothSkins)
{
    SetBlocks({L"自选股", L"观察"});
    for (CMerch* p : Merchs(1, 4))
        Store().AddMerchToUserBlock(p, L"观察", 1, false, false);
    // The skin is changed by the frame's own menu command, so the frame and its views follow it as
    // they do for a user.
    for (int skin : {ESTBlack, ESTWhite}) {
        ::SendMessageW(hFrame, WM_COMMAND, skin == ESTBlack ? CMainFrame::SettingsCmd::SkinBlack : CMainFrame::SettingsCmd::SkinWhite, 0);
        pt::Pump();
        const std::string suffix = skin == ESTBlack ? "_black.png" : "_white.png";
        {
            TestBlockContents dlg(L"观察");
            ASSERT_TRUE(dlg.Create(CDlgUserBlockAddMerch::IDD, frame));
            // Create does not run a modal loop, so the dialog is shown and pumped before its
            // picture is taken.
            dlg.ShowWindow(SW_SHOW);
            pt::Pump();
            EXPECT_EQ(dlg.GetList().GetItemCount(), 4);
            EXPECT_TRUE(picture::SavedWithItsTexts(dlg.GetSafeHwnd(), "block_contents" + suffix));
            dlg.DestroyWindow();
        }
        // The choice dialog is pictured from inside DoModal and then cancelled by a posted
        // message.
        auto old = platform::ui::SetModalHook([&](HWND h) {
            pt::Pump();
            EXPECT_TRUE(picture::SavedWithItsTexts(h, "plate_choice" + suffix));
            ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        CDlgSelectPlate plate;
        plate.DoModal();
        platform::ui::SetModalHook(old);
    }
    ::SendMessageW(hFrame, WM_COMMAND, CMainFrame::SettingsCmd::SkinBlack, 0);
    // Ends the test in the black skin and lets the repainting finish before the frame is
    // destroyed.
    pt::Pump();
}

// Pictures of the add-to-block, remove-from-block and block-definition dialogs in both skins
// (test output: add_to_block_*.png, remove_from_block_*.png, block_set_*.png).
TEST_F(BlockDialogs, AddRemoveAndDefinitionPicturesInBothSkins)
{
    // Four blocks, of which 短线 does not hold the merchandise, so the add dialog lists four rows
    // and the remove dialog three.
    SetBlocks({L"自选股", L"银行观察", L"短线", L"长线"});
    CMerch* pMerch = Merchs(1, 1).at(0);
    for (const wchar_t* name : {L"自选股", L"银行观察", L"长线"})
        Store().AddMerchToUserBlock(pMerch, name, 1, false, false);
    Store().GetBlock(CString(L"银行观察"))->m_StrShortName = L"YHGC";
    for (int skin : {ESTBlack, ESTWhite}) {
        ::SendMessageW(hFrame, WM_COMMAND, skin == ESTBlack ? CMainFrame::SettingsCmd::SkinBlack : CMainFrame::SettingsCmd::SkinWhite, 0);
        pt::Pump();
        const std::string suffix = skin == ESTBlack ? "_black.png" : "_white.png";
        {
            // The real dialog class is enough here, because no button that sends a request is
            // pressed.
            CDlgAddToBlock dlg;
            ASSERT_TRUE(dlg.Create(CDlgAddToBlock::IDD, frame));
            SelectRow(dlg.GetList(), 1);
            dlg.UpdateButtons();
            dlg.ShowWindow(SW_SHOW);
            pt::Pump();
            EXPECT_EQ(dlg.GetList().GetItemCount(), 4);
            EXPECT_TRUE(picture::SavedWithItsTexts(dlg.GetSafeHwnd(), "add_to_block" + suffix));
            dlg.DestroyWindow();
        }
        {
            CDlgRemoveFromBlock dlg;
            // The merchandise has to be set before Create, since the list is filled with its
            // blocks when the dialog is made.
            dlg.SetMerch(pMerch);
            ASSERT_TRUE(dlg.Create(CDlgRemoveFromBlock::IDD, frame));
            // A ticked row puts both states of the check box into the picture.
            dlg.GetList().SetCheck(1, TRUE);
            dlg.ShowWindow(SW_SHOW);
            pt::Pump();
            EXPECT_EQ(dlg.GetList().GetItemCount(), 3);
            // The short name fits beside its check box and image.
            EXPECT_GE(dlg.GetList().GetColumnWidth(0), dlg.GetList().GetStringWidth(L"YHGC") + 32);
            EXPECT_TRUE(picture::SavedWithItsTexts(dlg.GetSafeHwnd(), "remove_from_block" + suffix));
            dlg.DestroyWindow();
        }
        {
            CDlgBlockSet dlg;
            // The names and the edit mode are set before Create, so that the dialog comes up
            // filled in as it does for a rename.
            dlg.m_StrName = L"银行观察";
            dlg.m_StrShortName = L"YHGC";
            dlg.SetEditMode(1);
            ASSERT_TRUE(dlg.Create(CDlgBlockSet::IDD, frame));
            dlg.ShowWindow(SW_SHOW);
            pt::Pump();
            EXPECT_TRUE(picture::SavedWithItsTexts(dlg.GetSafeHwnd(), "block_set" + suffix));
            dlg.DestroyWindow();
        }
    }
    ::SendMessageW(hFrame, WM_COMMAND, CMainFrame::SettingsCmd::SkinBlack, 0);
    pt::Pump();
}
