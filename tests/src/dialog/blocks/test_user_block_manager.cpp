// The user-block manager: every change asked of the embedded market first and made in the
// tree, the list and the store only when it agrees; stored names behind shown ones; one
// request at a time with nothing lost on closing; the local reordering; the keyboard
// spirit's count.
#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/session_support.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/HotKey.h"
#include "dialog/blocks/DlgUserBlockManager.h"
#include "dialog/blocks/scripted_block_server.h"
#include "platform_test.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

class CTestManager : public CDlgUserBlockManager {
public:
    CTestManager() : CDlgUserBlockManager(nullptr) {}
    bool RunBlockSet(bool bEdit, CString& StrName, CString& StrShortName, COLORREF& clrBlock, int& iHeadType) override
    {
        edits.push_back(bEdit);
        shownName = StrName;
        if (answerName.empty())
            return false;
        StrName = answerName.c_str();
        StrShortName = L"X";
        (void)clrBlock, (void)iHeadType;
        return true;
    }
    void ShowTip(const CString& StrText) override { tips.push_back(StrText.GetString()); }
    void Click(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(id)->GetSafeHwnd())); }

    std::wstring answerName;  // empty: the block dialog is cancelled
    CString shownName;
    std::vector<bool> edits;
    std::vector<std::wstring> tips;
};

struct ManagerFixture : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;
    CTestManager* dlg = nullptr;
    std::vector<std::wstring> boxes;
    int boxAnswer = IDYES;
    app_services::TipsBoxSink oldBox;

    void SetUp() override
    {
        home = apptest::UseTestHome("ubmanager");
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"ubuser", center, frame, hFrame, page, host));
        oldBox = app_services::SetTipsBoxSink([this](HWND, std::wstring text, std::wstring, int, bool, std::wstring) {
            boxes.push_back(text);
            return boxAnswer;
        });
        CUserBlockManager* ub = Store();
        T_Block b;
        b.m_StrName = L"观察";
        b.m_clrBlock = RGB(200, 0, 0);
        b.m_iHeadType = 3;
        ASSERT_TRUE(ub->ResetUserBolckHeader(b));
        CMarket* pMarket = center->GetMerchManager()->FindMarket(1);
        ASSERT_TRUE(pMarket && pMarket->m_MerchsPtr.GetSize() >= 3);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(ub->AddMerchToUserBlock(pMarket->m_MerchsPtr[i], L"观察"));
        CBlockConfig::Instance()->GetUserBlockSvrLink()->Resync();
    }
    void TearDown() override
    {
        if (dlg) {
            if (::IsWindow(dlg->GetSafeHwnd()))
                dlg->DestroyWindow();
            delete dlg;
        }
        if (CBlockConfig* bc = CBlockConfig::PureInstance(); bc && bc->GetUserBlockSvrLink()) {
            bc->GetUserBlockSvrLink()->HoldAnswers(false);
            bc->GetUserBlockSvrLink()->ReleaseAnswers();
        }
        CLanguage::GetInistance().SetLanguageType(ELTSimplifiedChinese);
        app_services::SetTipsBoxSink(oldBox);
        apptest::CloseFrame(app, frame);
        apptest::EndHomeSession(center, home);
    }

    CUserBlockManager* Store() { return CUserBlockManager::Instance(); }
    CMerch* Merch(int market, const wchar_t* code) { return center->GetMerchManager()->FindMerch(code, market); }
    CUserBlockSvrLink* Server() { return CBlockConfig::Instance()->GetUserBlockSvrLink(); }

    void Open()
    {
        dlg = new CTestManager;
        ASSERT_TRUE(dlg->Create(CDlgUserBlockManager::IDD, frame));
        dlg->ShowWindow(SW_SHOW);
        pt::Pump();
    }
    std::vector<std::wstring> TreeTexts()
    {
        std::vector<std::wstring> out;
        for (HTREEITEM h = dlg->GetTree().GetRootItem(); h; h = dlg->GetTree().GetNextSiblingItem(h))
            out.push_back(dlg->GetTree().GetItemText(h).GetString());
        return out;
    }
    std::vector<std::wstring> StoreNames()
    {
        CBlockArray a;
        Store()->GetBlocks(a);
        std::vector<std::wstring> out;
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            out.push_back(a[i].m_StrName.GetString());
        return out;
    }
    std::vector<std::wstring> Rows()
    {
        std::vector<std::wstring> out;
        for (int i = 0; i < dlg->GetList().GetItemCount(); ++i)
            out.push_back(dlg->GetList().GetItemText(i, 0).GetString());
        return out;
    }
    std::vector<std::wstring> StoreRows(const wchar_t* block)
    {
        std::vector<std::wstring> out;
        const T_Block* b = Store()->GetBlock(block);
        for (INT_PTR i = 0; b && i < b->m_aMerchs.GetSize(); ++i)
            out.push_back(b->m_aMerchs[i]->m_MerchInfo.m_StrMerchCnName.GetString());
        return out;
    }
    // The item at a place in the tree (names may show alike).
    void SelectAt(int index)
    {
        HTREEITEM h = dlg->GetTree().GetRootItem();
        for (int i = 0; h && i < index; ++i)
            h = dlg->GetTree().GetNextSiblingItem(h);
        ASSERT_NE(h, nullptr);
        dlg->GetTree().SelectItem(h);
        pt::Pump();
    }
    void Select(const wchar_t* shown)
    {
        for (HTREEITEM h = dlg->GetTree().GetRootItem(); h; h = dlg->GetTree().GetNextSiblingItem(h))
            if (dlg->GetTree().GetItemText(h) == shown)
                dlg->GetTree().SelectItem(h);
        pt::Pump();
    }
    void SelectRow(int row)
    {
        CListCtrl& list = dlg->GetList();
        for (int i = 0; i < list.GetItemCount(); ++i)
            list.SetItemState(i, i == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    bool Enabled(int id) { return dlg->GetDlgItem(id)->IsWindowEnabled(); }
    void ChooseInSpirit(E_HotKeyType type, int market, const wchar_t* code)
    {
        auto* key = new CHotKey(type, code, code, code, market);
        dlg->PostMessage(CDlgUserBlockManager::UM_HotKeyMerch, WPARAM(key), 0);
        pt::Pump();
    }
};

// Shown names are in the interface's script; the store and the server hear stored names.
TEST_F(ManagerFixture, TraditionalScriptShowsConvertedNamesAndSendsStoredOnes)
{
    CLanguage::GetInistance().SetLanguageType(ELTTraditionalChinese);
    Open();
    EXPECT_EQ(TreeTexts(), (std::vector<std::wstring>{L"自選股", L"觀察"}));
    Select(L"觀察");
    EXPECT_EQ(dlg->GetSelectedBlockName(), L"观察");
    EXPECT_EQ(Rows().size(), 3u);

    // Rename: the block dialog gets the stored record; the server the stored old name.
    dlg->answerName = L"重點";
    dlg->Click(CDlgUserBlockManager::IDC_EDIT_GROUP);
    pt::Pump();
    EXPECT_EQ(dlg->shownName, L"观察");
    EXPECT_EQ(StoreNames(), (std::vector<std::wstring>{L"自选股", L"重點"}));
    EXPECT_EQ(TreeTexts(), (std::vector<std::wstring>{L"自選股", L"重點"}));
    // The rename kept what the block had.
    EXPECT_EQ(Store()->GetBlock(L"重點")->m_clrBlock, RGB(200, 0, 0));
    EXPECT_EQ(Store()->GetBlock(L"重點")->m_iHeadType, 3);
    EXPECT_EQ(StoreRows(L"重點").size(), 3u);

    // Adding merchandise to the shown block goes to the stored one.
    Select(L"自選股");
    ChooseInSpirit(EHKTMerch, 1001, L"000001");
    EXPECT_EQ(StoreRows(L"自选股").size(), 1u);
    EXPECT_EQ(Rows().size(), 1u);

    // A new block named as one shows is no new block, whichever script it was typed in.
    for (const wchar_t* typed : {L"自选股", L"自選股"}) {
        dlg->answerName = typed;
        dlg->Click(CDlgUserBlockManager::IDC_ADD_GROUP);
        pt::Pump();
        EXPECT_EQ(StoreNames(), (std::vector<std::wstring>{L"自选股", L"重點"})) << typed;
    }
}

// The rows show each merchandise's name in the interface's language.
TEST_F(ManagerFixture, RowsShowTheNamesInTheInterfacesLanguage)
{
    CMerch* pFirst = Store()->GetBlock(L"观察")->m_aMerchs[0];
    const CString StrEnBefore = pFirst->m_MerchInfo.m_StrMerchEnName;
    pFirst->m_MerchInfo.m_StrMerchEnName = L"First Holding";
    CLanguage::GetInistance().SetLanguageType(ELTEnglish);
    Open();
    Select(L"观察");
    ASSERT_FALSE(Rows().empty());
    EXPECT_EQ(Rows()[0], L"First Holding");
    pFirst->m_MerchInfo.m_StrMerchEnName = StrEnBefore;
}

// Two stored names that show alike in traditional script stay two blocks: each tree item
// works on its own block, whatever its text.
TEST_F(ManagerFixture, BlocksShownAlikeInTraditionalScriptStayApart)
{
    CLanguage::GetInistance().SetLanguageType(ELTTraditionalChinese);
    for (const wchar_t* name : {L"银行观察", L"銀行觀察"}) {
        T_Block b;
        b.m_StrName = name;
        ASSERT_TRUE(Store()->ResetUserBolckHeader(b));
    }
    CMerch* pOne = Merch(1001, L"000001");
    ASSERT_NE(pOne, nullptr);
    ASSERT_TRUE(Store()->AddMerchToUserBlock(pOne, L"银行观察"));
    Server()->Resync();
    Open();
    ASSERT_EQ(TreeTexts(), (std::vector<std::wstring>{L"自選股", L"觀察", L"銀行觀察", L"銀行觀察"}));

    const struct Row {
        int item;
        const wchar_t* stored;
        size_t rows;
    } rows[] = {{2, L"银行观察", 1}, {3, L"銀行觀察", 0}, {2, L"银行观察", 1}};
    for (const Row& r : rows) {
        SelectAt(r.item);
        EXPECT_EQ(dlg->GetSelectedBlockName(), r.stored) << r.item;
        EXPECT_EQ(Rows().size(), r.rows) << r.item;
        EXPECT_TRUE(Enabled(CDlgUserBlockManager::IDC_EDIT_GROUP)) << r.item;
    }

    // The spirit's choice goes to the block of the item selected, not to the other one.
    SelectAt(3);
    ChooseInSpirit(EHKTMerch, 1001, L"000002");
    EXPECT_EQ(StoreRows(L"銀行觀察").size(), 1u);
    EXPECT_EQ(StoreRows(L"银行观察").size(), 1u);

    // Renaming the first renames that block; deleting the second deletes that one.
    SelectAt(2);
    dlg->answerName = L"银行";
    dlg->Click(CDlgUserBlockManager::IDC_EDIT_GROUP);
    pt::Pump();
    EXPECT_EQ(StoreNames(), (std::vector<std::wstring>{L"自选股", L"观察", L"银行", L"銀行觀察"}));
    EXPECT_EQ(StoreRows(L"银行").size(), 1u);
    SelectAt(3);
    EXPECT_EQ(dlg->GetSelectedBlockName(), L"銀行觀察");
    dlg->Click(CDlgUserBlockManager::IDC_DEL_GROUP);
    pt::Pump();
    EXPECT_EQ(StoreNames(), (std::vector<std::wstring>{L"自选股", L"观察", L"银行"}));
    EXPECT_EQ(TreeTexts(), (std::vector<std::wstring>{L"自選股", L"觀察", L"銀行"}));
}

// The two-step protocol of every change the manager asks of the server: applied on agreement
// only, nothing on a refusal (creating and renaming blocks included), one request while
// another waits, a time-out told and its late answer dropped, an answer after closing lost.
TEST_F(ManagerFixture, EveryChangeFollowsTheTwoStepProtocol)
{
    enum Op { kCreate, kRename, kDelete, kAddMerch, kDelMerch };
    enum Step { kAgree, kRefuse, kSecondWhileWaiting, kTimeOutThenLate, kAnswerAfterClose };
    const char* const opNames[] = {"create", "rename", "delete", "add merchandise", "remove merchandise"};
    const struct Case {
        Op op;
        Step step;
    } cases[] = {
        {kCreate, kAgree},          {kCreate, kRefuse},          {kRename, kAgree},
        {kRename, kRefuse},         {kDelete, kAgree},           {kDelete, kRefuse},
        {kAddMerch, kAgree},        {kAddMerch, kRefuse},        {kDelMerch, kAgree},
        {kDelMerch, kRefuse},       {kCreate, kSecondWhileWaiting}, {kDelMerch, kSecondWhileWaiting},
        {kRename, kTimeOutThenLate}, {kAddMerch, kTimeOutThenLate}, {kCreate, kAnswerAfterClose},
        {kDelete, kAnswerAfterClose},
    };
    CMerch* pNew = Merch(1001, L"000001");
    ASSERT_NE(pNew, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(opNames[c.op]) + " step " + std::to_string(int(c.step)));
        if (dlg) {
            if (::IsWindow(dlg->GetSafeHwnd()))
                dlg->DestroyWindow();
            delete dlg;
            dlg = nullptr;
        }
        // Each case starts from the default block and 观察 with its three rows.
        Store()->DelUserBlock(L"短线");
        Store()->DelUserBlock(L"重点");
        if (!Store()->GetBlock(L"观察")) {
            T_Block b;
            b.m_StrName = L"观察";
            ASSERT_TRUE(Store()->ResetUserBolckHeader(b));
        }
        Store()->DelMerchFromUserBlock(pNew, L"观察");
        CMarket* pMarket = center->GetMerchManager()->FindMarket(1);
        for (int i = 0; i < 3; ++i)
            Store()->AddMerchToUserBlock(pMarket->m_MerchsPtr[i], L"观察");
        ScopedScriptedServer scripted;
        ScriptedBlockServer& server = scripted.server;
        Open();
        Select(L"观察");
        const std::vector<std::wstring> names0 = StoreNames(), tree0 = TreeTexts(), rows0 = StoreRows(L"观察");
        auto Ask = [&](Op op) {
            switch (op) {
            case kCreate:
                dlg->answerName = L"短线";
                dlg->Click(CDlgUserBlockManager::IDC_ADD_GROUP);
                break;
            case kRename:
                dlg->answerName = L"重点";
                dlg->Click(CDlgUserBlockManager::IDC_EDIT_GROUP);
                break;
            case kDelete: dlg->Click(CDlgUserBlockManager::IDC_DEL_GROUP); break;
            case kAddMerch: ChooseInSpirit(EHKTMerch, 1001, L"000001"); break;
            case kDelMerch:
                SelectRow(0);
                dlg->Click(CDlgUserBlockManager::IDC_DEL_MERCH);
                break;
            }
            pt::Pump();
        };
        // What the store holds once the change is made.
        auto Applied = [&](Op op) {
            switch (op) {
            case kCreate: return Store()->GetBlock(L"短线") != nullptr;
            case kRename: return Store()->GetBlock(L"重点") != nullptr && !Store()->GetBlock(L"观察");
            case kDelete: return Store()->GetBlock(L"观察") == nullptr;
            case kAddMerch: return StoreRows(L"观察").size() == 4;
            case kDelMerch: return StoreRows(L"观察").size() == 2;
            }
            return false;
        };
        CBlockConfig::Instance()->SetSyncTimeOut(c.step == kTimeOutThenLate ? 100 : 15000);
        Ask(c.op);
        CBlockConfig::Instance()->SetSyncTimeOut(15000);
        ASSERT_EQ(server.asked.size(), 1u);
        EXPECT_FALSE(Applied(c.op));  // not before the answer
        dlg->tips.clear();
        bool applied = false;
        switch (c.step) {
        case kAgree:
            server.AnswerAll(true);
            applied = true;
            break;
        case kRefuse: server.AnswerAll(false); break;
        case kSecondWhileWaiting:
            Ask(c.op == kCreate ? kRename : kAddMerch);
            EXPECT_EQ(dlg->tips, std::vector<std::wstring>{L"正在等待服务器应答,请稍候."});
            EXPECT_EQ(server.asked.size(), 1u);
            server.AnswerAll(true);
            applied = true;
            EXPECT_TRUE(Store()->GetBlock(L"观察"));  // the refused rename did not happen
            EXPECT_EQ(StoreRows(L"观察").size(), c.op == kDelMerch ? 2u : 3u);
            break;
        case kTimeOutThenLate:
            pt::AdvanceClock(150);
            pt::Pump();
            EXPECT_EQ(dlg->tips, std::vector<std::wstring>{L"服务器未应答,请稍后重试."});
            server.AnswerAll(true);
            EXPECT_EQ(server.resyncs, 1);  // the server takes the store's copy again
            break;
        case kAnswerAfterClose:
            dlg->DestroyWindow();
            server.AnswerAll(true);
            break;
        }
        EXPECT_EQ(server.asked.size(), 1u);
        EXPECT_FALSE(CBlockConfig::Instance()->IsSyncWaiting());
        EXPECT_EQ(Applied(c.op), applied);
        if (!applied) {
            EXPECT_EQ(StoreNames(), names0);
            EXPECT_EQ(StoreRows(L"观察"), rows0);
        }
        if (::IsWindow(dlg->GetSafeHwnd())) {
            EXPECT_EQ(TreeTexts(), StoreNames());  // tree and store alike
            if (!applied) {
                EXPECT_EQ(TreeTexts(), tree0);
            }
        }
    }
}

TEST_F(ManagerFixture, GroupButtonsAndTheServersVerdicts)
{
    Open();
    struct Row {
        const char* what;
        const wchar_t* select;
        bool editable;
    };
    const Row rows[] = {{"the default block", L"自选股", false}, {"another block", L"观察", true}};
    for (const Row& r : rows) {
        Select(r.select);
        EXPECT_EQ(Enabled(CDlgUserBlockManager::IDC_EDIT_GROUP), r.editable) << r.what;
        EXPECT_EQ(Enabled(CDlgUserBlockManager::IDC_DEL_GROUP), r.editable) << r.what;
    }

    // A new block: created when the server agrees, with the id the server gave it.
    dlg->answerName = L"短线";
    dlg->Click(CDlgUserBlockManager::IDC_ADD_GROUP);
    pt::Pump();
    EXPECT_EQ(dlg->edits, std::vector<bool>{false});
    EXPECT_EQ(StoreNames(), (std::vector<std::wstring>{L"自选股", L"观察", L"短线"}));
    EXPECT_EQ(TreeTexts(), StoreNames());
    CLoginUser* user = center->GetCurrentUser();
    EXPECT_GE(Store()->GetBlock(L"短线")->m_iServerId, 0);
    EXPECT_EQ(Store()->GetBlock(L"短线")->m_iServerId, user->GetServerBlockId(L"短线"));
    // A name already in the tree sends nothing.
    dlg->Click(CDlgUserBlockManager::IDC_ADD_GROUP);
    pt::Pump();
    EXPECT_EQ(StoreNames().size(), 3u);

    // Deleting asks first; No keeps the block.
    Select(L"短线");
    boxAnswer = IDNO;
    dlg->Click(CDlgUserBlockManager::IDC_DEL_GROUP);
    pt::Pump();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"您确认删除板块[短线]？");
    EXPECT_EQ(StoreNames().size(), 3u);
    boxAnswer = IDYES;
    dlg->Click(CDlgUserBlockManager::IDC_DEL_GROUP);
    pt::Pump();
    EXPECT_EQ(StoreNames(), (std::vector<std::wstring>{L"自选股", L"观察"}));
    EXPECT_EQ(TreeTexts(), StoreNames());

    // Merchandise the server refuses (already in the block; a kind that is no merchandise)
    // changes nothing; one it takes is appended.
    Select(L"观察");
    const CMerch* first = Store()->GetBlock(L"观察")->m_aMerchs[0];
    ChooseInSpirit(EHKTMerch, first->GetMarketId(), first->GetCode().GetString());
    ChooseInSpirit(EHKTBlockName, 0, L"观察");
    EXPECT_EQ(StoreRows(L"观察").size(), 3u);
    EXPECT_EQ(Rows().size(), 3u);
    ChooseInSpirit(EHKTMerch, 1001, L"000001");
    EXPECT_EQ(StoreRows(L"观察").size(), 4u);
    EXPECT_EQ(Rows(), StoreRows(L"观察"));

    // Removing the last row leaves the new last row selected.
    SelectRow(3);
    dlg->Click(CDlgUserBlockManager::IDC_DEL_MERCH);
    pt::Pump();
    EXPECT_EQ(StoreRows(L"观察").size(), 3u);
    EXPECT_EQ(Rows(), StoreRows(L"观察"));
    EXPECT_EQ(dlg->GetList().GetNextItem(-1, LVNI_SELECTED), 2);
}

TEST_F(ManagerFixture, ReorderingIsLocalAndStopsAtTheEnds)
{
    Open();
    Select(L"观察");
    const std::vector<std::wstring> start = StoreRows(L"观察");
    struct Row {
        const char* what;
        int row;
        int button;
        std::vector<int> order;  // positions of the starting rows afterwards
        int selected;
    };
    const Row rows[] = {
        {"first up", 0, CDlgUserBlockManager::IDC_MERCH_UP, {0, 1, 2}, 0},
        {"last down", 2, CDlgUserBlockManager::IDC_MERCH_DOWN, {0, 1, 2}, 2},
        {"middle up", 1, CDlgUserBlockManager::IDC_MERCH_UP, {1, 0, 2}, 0},
        {"then down twice", 0, CDlgUserBlockManager::IDC_MERCH_DOWN, {0, 1, 2}, 1},
    };
    for (const Row& r : rows) {
        SelectRow(r.row);
        dlg->Click(r.button);
        pt::Pump();
        std::vector<std::wstring> expect;
        for (int i : r.order)
            expect.push_back(start[size_t(i)]);
        EXPECT_EQ(StoreRows(L"观察"), expect) << r.what;
        EXPECT_EQ(Rows(), expect) << r.what;
        EXPECT_EQ(dlg->GetList().GetNextItem(-1, LVNI_SELECTED), r.selected) << r.what;
    }
}

// One request waits at a time; closing while it waits is refused with a word; a late
// answer finds the dialog gone and does nothing.
TEST_F(ManagerFixture, WaitingRequestsKeepTheDialogOpen)
{
    Open();
    Server()->HoldAnswers(true);
    dlg->answerName = L"短线";
    dlg->Click(CDlgUserBlockManager::IDC_ADD_GROUP);
    pt::Pump();
    EXPECT_EQ(StoreNames().size(), 2u);  // not before the answer
    // Deleting twice while waiting sends nothing more.
    Select(L"观察");
    dlg->Click(CDlgUserBlockManager::IDC_DEL_GROUP);
    dlg->Click(CDlgUserBlockManager::IDC_DEL_GROUP);
    pt::Pump();
    EXPECT_EQ(dlg->tips.size(), 2u);
    dlg->Click(CDlgUserBlockManager::IDC_CLOSE);
    pt::Pump();
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_EQ(dlg->tips.size(), 3u);
    EXPECT_EQ(Server()->ReleaseAnswers(), 1);
    pt::Pump();
    EXPECT_EQ(StoreNames(), (std::vector<std::wstring>{L"自选股", L"观察", L"短线"}));
    EXPECT_EQ(TreeTexts(), StoreNames());

    // No answer in time: the user is told and may go on.
    CBlockConfig::Instance()->SetSyncTimeOut(100);
    Select(L"观察");
    dlg->Click(CDlgUserBlockManager::IDC_DEL_GROUP);
    pt::AdvanceClock(150);
    pt::Pump();
    EXPECT_EQ(dlg->tips.size(), 4u);
    EXPECT_FALSE(CBlockConfig::Instance()->IsSyncWaiting());
    CBlockConfig::Instance()->SetSyncTimeOut(15000);
    Server()->ReleaseAnswers();
    pt::Pump();
    EXPECT_TRUE(Store()->GetBlock(L"观察"));  // the late agreement changed nothing here

    // Closing goes once nothing waits; an answer after that reaches nobody.
    dlg->answerName = L"长线";
    dlg->Click(CDlgUserBlockManager::IDC_ADD_GROUP);
    pt::Pump();
    dlg->DestroyWindow();
    EXPECT_FALSE(CBlockConfig::Instance()->IsSyncWaiting());
    Server()->ReleaseAnswers();
    pt::Pump();
    EXPECT_FALSE(Store()->GetBlock(L"长线"));
}

// "添加个股" opens the spirit for this dialog and lowers the spirit count while it is open;
// the count is back when the spirit closes.
TEST_F(ManagerFixture, SpiritCountComesBackWhenTheSpiritCloses)
{
    const int before = app.m_iKbSpiritDlgCount;
    Open();
    EXPECT_EQ(app.m_iKbSpiritDlgCount, before + 1);
    Select(L"观察");
    dlg->Click(CDlgUserBlockManager::IDC_ADD_MERCH);
    pt::Pump();
    EXPECT_EQ(app.m_iKbSpiritDlgCount, before);
    EXPECT_EQ(frame->GetHotKeyTarget(), dlg);
    ASSERT_TRUE(frame->GetKeyBoardDlg());
    frame->CloseKeyBoardDlg();
    pt::Pump();
    EXPECT_EQ(app.m_iKbSpiritDlgCount, before + 1);
    dlg->DestroyWindow();
    pt::Pump();
    EXPECT_NE(frame->GetHotKeyTarget(), dlg);
}

}  // namespace
