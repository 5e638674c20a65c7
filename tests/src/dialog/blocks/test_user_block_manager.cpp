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
    EXPECT_EQ(boxes.size(), 1u);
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
