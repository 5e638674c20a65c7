/*
 * Runs the block configuration, the user-block store with its server synchronisation, the report
 * columns, the trade calendar, the server measurement and the XML and digest helpers through their
 * public calls. The block tests first create a manager and then reach the singletons that work on
 * its market; those touching user blocks log a user in before that. Messages meant for a window go
 * to a recorder window whose procedure appends them to g_posted, and they arrive only when Pump or
 * Settle dispatches the queue. All recorder windows share that one list, so a test clears it
 * before the calls whose messages it counts. Singletons outlive a test, which is why observers,
 * folders, servers and modes set on them are taken back at the end.
 */
#include "centerhub_test_util.h"

#include "digest.h"
#include "xml_file.h"

#include "damagedfile.h"
#include "winconst.h"
#include "winfile.h"
#include "winuser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

using namespace centerhub_test;

namespace {

// Filled by every recorder window in order of arrival. The parameters are kept as raw numbers and
// must not be followed as pointers later.
std::vector<MSG> g_posted;

// Records the messages from 0x600 up to 0x13FF, which takes in the synchronisation answers 0x1390
// to 0x1395, and leaves the rest, window creation included, to the default procedure.
LRESULT CALLBACK RecorderProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg >= 0x600 && msg < 0x1400) {
        MSG m = {};
        m.hwnd = h;
        m.message = msg;
        m.wParam = w;
        m.lParam = l;
        g_posted.push_back(m);
        // These two messages hand over a heap CString in wParam, so the receiver has to free it.
        // The recorded copy keeps the old pointer value, which is dangling from here on.
        if (msg == UM_CENTER_PROGRESS_TEXT || msg == UM_CENTER_AUTH_MESSAGE)
            delete reinterpret_cast<CString*>(w);
        return 0;
    }
    return DefWindowProcW(h, msg, w, l);
}

// Each call makes a new window of one class, registered on the first call only. The window is
// never shown, and the caller destroys it.
HWND MakeRecorder()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = RecorderProc;
        wc.lpszClassName = L"CenterHubTestRecorder";
        RegisterClassExW(&wc);
        registered = true;
    }
    return CreateWindowExW(0, L"CenterHubTestRecorder", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// Counts over all recorder windows since the last clear; the comparison yields 0 or 1, which is
// added to n.
size_t CountPosted(UINT msg)
{
    size_t n = 0;
    for (const auto& m : g_posted)
        n += m.message == msg;
    return n;
}

// Keeps the kind of each announcement in order. The test only constructs one and still receives
// announcements, so the base class sees to the registration.
struct Observer : CObserverUserBlock {
    std::vector<int> kinds;
    void OnUserBlockUpdate(int kind) override { kinds.push_back(kind); }
};

// A file that cannot be opened reads as an empty string, so a missing file fails the caller's
// comparison instead of throwing.
std::string ReadFile(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

}  // namespace

TEST(Blocks, ConfiguredBlocksComeFromTheMarket)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0)));
    CBlockConfig* bc = CBlockConfig::Instance();
    CBlockLikeMarket* all = bc->GetDefaultMarketClassBlock();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->m_blockInfo.m_iBlockId, 2000);
    EXPECT_EQ(all->m_blockInfo.m_StrBlockName, L"沪深A股");
    EXPECT_EQ(all->m_blockInfo.GetBlockType(), int(CBlockInfo::EBTMarketClass));
    CMerch* pfyh = Find(m.p, 1, L"600000");
    EXPECT_TRUE(all->IsMerchInBlock(pfyh));
    // Market 0 with code 000001 is the index, while other tests use 1001 with the same code for
    // another merchandise: the code alone does not identify one.
    EXPECT_FALSE(all->IsMerchInBlock(Find(m.p, 0, L"000001")));  // an index

    // 浦发银行 is in the bank sector, whose collection the industry column looks for.
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
    bc->GetBlocksByMerch(1, L"600000", blocks);
    // The checks inside the loop run only for a block named 银行; the flag makes the test fail when
    // the merchandise has no such block at all.
    bool bank = false;
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
        if (blocks[i]->m_blockInfo.m_StrBlockName == L"银行") {
            bank = true;
            EXPECT_NE(bc->GetCollectionName(blocks[i]->m_blockInfo.m_iCollectionId).Find(L"行业"), -1);
            EXPECT_TRUE(bc->IsIndustryBlock(blocks[i]->m_blockInfo.m_iBlockId));
        }
    EXPECT_TRUE(bank);

    CArray<int, int> ids;
    bc->GetCollectionIdArray(ids);
    // Four collections only: the style and curated groups of the tree are not listed among them.
    ASSERT_EQ(ids.GetSize(), 4);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CBlockCollection* c = bc->GetBlockCollectionById(ids[i]);
        ASSERT_TRUE(c);
        CArray<CBlockLikeMarket*, CBlockLikeMarket*> valid;
        c->GetValidBlocks(valid);
        EXPECT_GT(valid.GetSize(), 0) << ids[i];
        CArray<CBlockLikeMarket*, CBlockLikeMarket*> children;
        // The id of a collection's top block is derived from the collection id as -id - 100, so
        // collection 3 would have its children under -103. The children are all of the
        // collection's blocks, not just those GetValidBlocks returns.
        bc->GetChildBlocks(-ids[i] - 100, children);
        EXPECT_EQ(children.GetSize(), INT_PTR(c->m_aBlocks.size()));
    }
    // The system block manager finds the same block by name and holds its block id as the server
    // id.
    EXPECT_EQ(CSysBlockManager::Instance()->GetBlock(L"沪深A股")->m_iServerId, 2000);
}

// The names must be those of the merchandise's normal blocks, in the order GetBlocksByMerch gives
// them.
TEST(Blocks, CloudBlockNamesAreTheSectorsAndConceptsOfAMerchandise)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0)));
    CBlockConfig* bc = CBlockConfig::Instance();
    CMerch* pfyh = Find(m.p, 1, L"600000");
    ASSERT_TRUE(pfyh);
    CStringArray names;
    ASSERT_TRUE(bc->GetCloudBlockNameByMerch(pfyh, names));
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
    bc->GetBlocksByMerch(1, L"600000", blocks);
    // Runs through names while i runs through blocks, and falls behind at each block that is
    // skipped. With the market class first and 银行 second, 银行 is block 1 but name 0.
    INT_PTR next = 0;
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
        if (blocks[i]->m_blockInfo.m_iType != CBlockInfo::EBTNormal)
            continue;  // the market class 沪深A股 is no cloud block
        ASSERT_LT(next, names.GetSize());
        EXPECT_EQ(names[next++], blocks[i]->m_blockInfo.m_StrBlockName);
    }
    // Every name has been matched, so nothing is left over at the end of the list.
    EXPECT_EQ(next, names.GetSize());
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        EXPECT_NE(names[i], L"沪深A股");
    // On a null merchandise the call fails and also empties the array, which still held the names
    // from the call above.
    EXPECT_FALSE(bc->GetCloudBlockNameByMerch(nullptr, names));
    EXPECT_EQ(names.GetSize(), 0);
    // A preset value shows that the failing lookup leaves the caller's string untouched.
    CString code = L"keep";
    EXPECT_FALSE(bc->GetCloudBlockCode(L"880001", code));
    EXPECT_EQ(code, L"keep");
}

// A cloud block is found by its own code, among the sector, concept and region blocks only;
// of the embedded market's blocks only the industry blocks carry one.
TEST(Blocks, CloudBlockInfoIsFoundByTheBlocksOwnCode)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0)));
    CBlockConfig* bc = CBlockConfig::Instance();
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
    bc->GetBlocksByMerch(1, L"600000", blocks);
    CBlockLikeMarket* sector = nullptr;
    CBlockLikeMarket* marketClass = nullptr;
    // The conditional picks which of the two pointers is assigned, so each ends up on the last
    // block of its kind; a block that is not normal counts as the market class.
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
        (blocks[i]->m_blockInfo.m_iType == CBlockInfo::EBTNormal ? sector : marketClass) = blocks[i];
    ASSERT_TRUE(sector && marketClass);
    EXPECT_EQ(bc->FindCloudBlockInfo(L"BK0475"), nullptr);
    // Blocks without a code hold an empty one, so an empty search must be turned down instead of
    // matching the first of them.
    EXPECT_EQ(bc->FindCloudBlockInfo(L""), nullptr);

    CMerch* index = Find(m.p, 0, L"000001");
    // The codes are written straight into the live records, so the lookup succeeds only if it
    // reads them as they are now, not from a table built earlier.
    sector->m_blockInfo.m_StrBlockCode = L"BK0475";
    sector->m_blockInfo.m_pIndexMerch = index;
    marketClass->m_blockInfo.m_StrBlockCode = L"BK0001";
    const CBlockInfo* found = bc->FindCloudBlockInfo(L"BK0475");
    // The result points at the block's own record and is no copy, which is why the addresses are
    // compared.
    ASSERT_EQ(found, &sector->m_blockInfo);
    EXPECT_EQ(found->m_pIndexMerch, index);
    EXPECT_EQ(bc->FindCloudBlockInfo(L"BK0001"), nullptr);  // a market class is no cloud block
    // The code is compared with regard to case.
    EXPECT_EQ(bc->FindCloudBlockInfo(L"bk0475"), nullptr);
}

// The industry blocks are known by "BK" and their id, with their index as their merchandise;
// concept and region blocks have no code.
TEST(Blocks, IndustryBlocksCarryTheirCloudCode)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0)));
    CBlockConfig* bc = CBlockConfig::Instance();
    struct Case {
        int collection;
        bool coded;
    } cases[] = {{CBlockConfig::ECISector, true}, {CBlockConfig::ECIConcept, false}, {CBlockConfig::ECIRegion, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collection);
        const CBlockCollection* col = bc->GetBlockCollectionById(c.collection);
        ASSERT_TRUE(col && !col->m_aBlocks.empty());
        for (const CBlockLikeMarket* b : col->m_aBlocks) {
            CString code;
            // The id goes in without padding, so block 475 would be "BK475". For the uncoded
            // collections the same string is built to show that the search finds nothing under it.
            code.Format(L"BK%d", b->m_blockInfo.m_iBlockId);
            EXPECT_EQ(b->m_blockInfo.m_StrBlockCode, c.coded ? code : CString());
            const CBlockInfo* found = bc->FindCloudBlockInfo(code);
            EXPECT_EQ(found, c.coded ? &b->m_blockInfo : nullptr);
            if (c.coded)
                EXPECT_NE(found->m_pIndexMerch, nullptr);
        }
    }
}

// Two sessions over the same configuration: the first changes the blocks and checks announcements
// and file, the second must find the result again and keep it from another user.
TEST(Blocks, UserBlocksArePersistedPerUserAndAnnounced)
{
    T_CenterConfig c = ManualConfig(10, 0, 7, "userblocks");
    HWND hWnd = MakeRecorder();
    g_posted.clear();
    {
        ManagerHolder m(CreateCenterManager(c));
        m->SetNotifyWnd(hWnd);
        CString error;
        ASSERT_TRUE(m->OfflineLogin(L"alice", error));
        CUserBlockManager* ub = CUserBlockManager::Instance();
        // Constructed after the login, so its list begins with the first change made below.
        Observer observer;
        ASSERT_TRUE(ub->GetUserOptionsBlock());
        EXPECT_EQ(ub->GetUserOptionsBlockName(), L"自选股");

        CMerch* a = Find(m.p, 1, L"600000");
        CMerch* b = Find(m.p, 1001, L"000001");
        EXPECT_TRUE(ub->AddMerchToUserBlock(a, L"自选股"));
        // A refused duplicate changes nothing and must not be announced; the counts further down
        // rely on that.
        EXPECT_FALSE(ub->AddMerchToUserBlock(a, L"自选股"));  // once
        EXPECT_TRUE(ub->AddMerchToUserBlock(b, L"自选股"));
        T_Block mine;
        mine.m_StrName = L"观察";
        mine.m_clrBlock = RGB(255, 0, 0);
        EXPECT_TRUE(ub->ResetUserBolckHeader(mine));
        EXPECT_FALSE(ub->ResetUserBolckHeader(mine));  // names are unique
        CArray<CMerch*, CMerch*> list;
        list.Add(b);
        EXPECT_TRUE(ub->AddMerchsToUserBlock(list, L"观察"));
        // TRUE moves towards the front, so the block goes from a, b to b, a. The second session
        // checks that this order was stored.
        EXPECT_TRUE(ub->ChangeOwnMerchPosition(TRUE, L"自选股", b));  // b moves up
        EXPECT_EQ(ub->GetBlock(a), ub->GetBlock(L"自选股"));
        CArray<T_Block*, T_Block*> holding;
        ub->GetBlockByMerch(b, holding);
        EXPECT_EQ(holding.GetSize(), 2);
        // Traced: adding a gives 1, adding b gives 1, the new block 观察 gives 2, adding the list
        // gives 1 and the move gives 1. The two refused calls give nothing.
        EXPECT_EQ(observer.kinds, (std::vector<int>{1, 1, 2, 1, 1}));
        Settle(m.p);
        // One message was posted to the notify window per announcement; Settle has to run first,
        // since they wait in the queue until then.
        EXPECT_EQ(CountPosted(UM_CENTER_USER_BLOCKS), 5u);
        // The watch list is 自选股 only: a merchandise only another block holds is not in it.
        CMerch* c = Find(m.p, 1, L"600004");
        CArray<CMerch*, CMerch*> other;
        other.Add(c);
        EXPECT_TRUE(ub->AddMerchsToUserBlock(other, L"观察"));
        EXPECT_TRUE(ub->IsInUserOptions(a));
        EXPECT_FALSE(ub->IsInUserOptions(c));
        EXPECT_NE(ub->GetBlock(c), nullptr);
        EXPECT_FALSE(ub->IsInUserOptions(nullptr));
        // Taken out again so that 观察 is left with b alone, as it was before this check.
        EXPECT_TRUE(ub->DelMerchFromUserBlock(other, L"观察"));

        // Renaming marks the block with its old name.
        T_Block renamed = *ub->GetBlock(L"观察");
        renamed.m_StrName = L"重点";
        ASSERT_TRUE(ub->ModifyUserBlock(L"观察", renamed));
        ASSERT_TRUE(ub->GetBlock(L"重点"));
        EXPECT_EQ(ub->GetBlock(L"重点")->m_StrOldName, L"观察");
        EXPECT_NE(ub->GetBlock(L"重点")->m_iFlag, 0);

        const std::string file = CStringA(ub->GetFilePath()).GetString();
        // The user's name is a folder of the path, which keeps the stores of different users
        // apart.
        EXPECT_NE(file.find("/alice/"), std::string::npos);
        const std::string text = ReadFile(file);
        EXPECT_NE(text.find("<block name=\"自选股\""), std::string::npos);
        // Written whole by replacement: no temporaries are left beside it.
        size_t files = 0;
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
            files += e.is_regular_file();
        EXPECT_EQ(files, 1u);
    }
    // A new session of the same user finds the blocks again.
    {
        // The first manager is gone by now, so what is found here can only have come from the
        // file.
        ManagerHolder m(CreateCenterManager(c));
        CString error;
        ASSERT_TRUE(m->OfflineLogin(L"alice", error));
        CUserBlockManager* ub = CUserBlockManager::Instance();
        CArray<CMerch*, CMerch*> merchs;
        ASSERT_TRUE(ub->GetMerchsInBlock(L"自选股", merchs));
        ASSERT_EQ(merchs.GetSize(), 2);
        EXPECT_EQ(merchs[0], Find(m.p, 1001, L"000001"));
        EXPECT_EQ(merchs[1], Find(m.p, 1, L"600000"));
        ASSERT_TRUE(ub->GetBlock(L"重点"));
        EXPECT_EQ(ub->GetBlock(L"重点")->m_clrBlock, RGB(255, 0, 0));
        // Another user starts with the default block alone.
        m->Logout();
        ASSERT_TRUE(m->OfflineLogin(L"bob", error));
        CBlockArray blocks;
        ub->GetBlocks(blocks);
        ASSERT_EQ(blocks.GetSize(), 1);
        EXPECT_EQ(blocks[0].m_aMerchs.GetSize(), 0);
    }
    DestroyWindow(hWnd);
}

// Each kind of request has an answer message of its own, posted to the window that was passed in.
// The requests build on each other: a block is created, renamed and then deleted under its new
// name.
TEST(Blocks, ServerSynchronisationAnswersTheAskingWindow)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0)));
    CString error;
    ASSERT_TRUE(m->OfflineLogin(L"alice", error));
    HWND hWnd = MakeRecorder();
    g_posted.clear();
    CArray<CMerch*, CMerch*> list;
    list.Add(Find(m.p, 1, L"600000"));
    CBlockConfig* bc = CBlockConfig::Instance();
    // One request at a time: each is answered before the next goes.
    EXPECT_TRUE(bc->SyncAddMearchToSvr(L"自选股", list, hWnd));
    // Delivers the answer and thereby ends the wait; without it the next request would be refused.
    platform::test::Pump();
    EXPECT_TRUE(bc->SyncDelMearchToSvr(L"自选股", list, hWnd));
    platform::test::Pump();
    EXPECT_TRUE(bc->SyncAddUserBlockToSvr(L"新板块", hWnd));
    platform::test::Pump();
    // The new name comes first, the present one second.
    EXPECT_TRUE(bc->SyncModUserBlockToSvr(L"新名", L"新板块", hWnd));
    platform::test::Pump();
    EXPECT_TRUE(bc->SyncDelUserBlockToSvr(L"新名", -1, hWnd));
    platform::test::Pump();
    // Without a window to answer, the request is refused and nothing is posted, so the list below
    // stays at five.
    EXPECT_FALSE(bc->SyncAddMearchToSvr(L"自选股", list, nullptr));
    platform::test::Pump();
    std::vector<UINT> got;
    for (const auto& p : g_posted) {
        got.push_back(p.message);
        EXPECT_EQ(p.wParam, WPARAM(1));
    }
    // In the order sent: add merchandise, remove it, new block, rename, delete. The message
    // numbers are not in that order, as rename is 0x1395 and delete 0x1394.
    EXPECT_EQ(got, (std::vector<UINT>{0x1390, 0x1391, 0x1393, 0x1395, 0x1394}));
    DestroyWindow(hWnd);
}

namespace {

// A recorded answer with its lParam taken apart: the verdict is 1 for agreement and 0 for refusal,
// and a time-out is a refusal with a mark on it.
struct SyncAnswer {
    UINT message = 0;
    WPARAM verdict = 0;
    int request = 0;
    bool timeOut = false;
};

// Picks the synchronisation answers out of everything recorded. The lParam packs the request's id
// together with the time-out mark, so both are read through the configuration's own helpers.
std::vector<SyncAnswer> Answers()
{
    std::vector<SyncAnswer> a;
    for (const auto& p : g_posted)
        if (p.message >= 0x1390 && p.message <= 0x1395)
            a.push_back({p.message, p.wParam, CBlockConfig::SyncRequestOf(p.lParam), CBlockConfig::IsSyncTimeOut(p.lParam)});
    return a;
}

// Needs a logged-in user. The names become std::wstring so that whole lists can be compared at
// once, in the server's order.
std::vector<std::wstring> ServerBlockNames(CAbsCenterManager* m)
{
    CArray<T_ServerUserBlock, const T_ServerUserBlock&> a;
    m->GetCurrentUser()->GetServerBlocks(a);
    std::vector<std::wstring> names;
    for (int i = 0; i < int(a.GetSize()); ++i)
        names.push_back(a[i].m_StrName.GetString());
    return names;
}

}  // namespace

// The embedded market judges each request against the blocks it knows, which follow the
// local store (the store is not changed here: only the server's copy answers).
TEST(Blocks, ServerAgreesOrRefusesEachRequest)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0)));
    CString error;
    ASSERT_TRUE(m->OfflineLogin(L"alice", error));
    CUserBlockManager* ub = CUserBlockManager::Instance();
    CMerch* a = Find(m.p, 1, L"600000");
    CMerch* b = Find(m.p, 1001, L"000001");
    // From here the store holds 自选股 with a in it and 观察 with nothing in it, and the rows below are
    // judged against exactly that.
    ASSERT_TRUE(ub->AddMerchToUserBlock(a, L"自选股"));
    T_Block watch;
    watch.m_StrName = L"观察";
    ASSERT_TRUE(ub->ResetUserBolckHeader(watch));
    HWND hWnd = MakeRecorder();
    CBlockConfig* bc = CBlockConfig::Instance();
    CArray<CMerch*, CMerch*> onlyA, onlyB, both;
    onlyA.Add(a);
    onlyB.Add(b);
    both.Add(b);
    both.Add(a);
    // The request is kept as a function so that it goes out inside the loop, after the server's
    // copy has been put back and the recorder cleared.
    struct Row {
        const char* what;
        std::function<bool()> send;
        UINT answer;
        WPARAM verdict;
    };
    // Adding is all or nothing: the row with both b and a is refused because a is already in 自选股,
    // although b is not.
    const Row rows[] = {
        {"new block", [&] { return bc->SyncAddUserBlockToSvr(L"短线", hWnd); }, 0x1393, 1},
        {"new block, empty name", [&] { return bc->SyncAddUserBlockToSvr(L"", hWnd); }, 0x1393, 0},
        {"new block, taken name", [&] { return bc->SyncAddUserBlockToSvr(L"观察", hWnd); }, 0x1393, 0},
        {"rename", [&] { return bc->SyncModUserBlockToSvr(L"重点", L"观察", hWnd); }, 0x1395, 1},
        {"rename an unknown block", [&] { return bc->SyncModUserBlockToSvr(L"新", L"无此板块", hWnd); }, 0x1395, 0},
        {"rename onto another block", [&] { return bc->SyncModUserBlockToSvr(L"自选股", L"观察", hWnd); }, 0x1395, 0},
        {"delete", [&] { return bc->SyncDelUserBlockToSvr(L"观察", -1, hWnd); }, 0x1394, 1},
        {"delete the default block", [&] { return bc->SyncDelUserBlockToSvr(L"自选股", -1, hWnd); }, 0x1394, 0},
        {"delete an unknown block", [&] { return bc->SyncDelUserBlockToSvr(L"无此板块", -1, hWnd); }, 0x1394, 0},
        {"add merchandise", [&] { return bc->SyncAddMearchToSvr(L"观察", onlyB, hWnd); }, 0x1390, 1},
        {"add merchandise already there", [&] { return bc->SyncAddMearchToSvr(L"自选股", both, hWnd); }, 0x1390, 0},
        {"add to an unknown block", [&] { return bc->SyncAddMearchToSvr(L"无此板块", onlyB, hWnd); }, 0x1390, 0},
        {"remove merchandise", [&] { return bc->SyncDelMearchToSvr(L"自选股", onlyA, hWnd); }, 0x1391, 1},
        {"remove merchandise not there", [&] { return bc->SyncDelMearchToSvr(L"观察", onlyA, hWnd); }, 0x1391, 0},
    };
    // The server changes its own copy when it agrees, so the rows would disturb each other without
    // the resync: after the rename row 观察 would be gone, and the delete row would be refused.
    for (const Row& r : rows) {
        // The server's copy is the store's again before each row.
        bc->GetUserBlockSvrLink()->Resync();
        g_posted.clear();
        // True means only that the request went out. The refused rows return true as well and
        // learn their fate from the answer.
        ASSERT_TRUE(r.send()) << r.what;
        // The wait begins with the request and ends when its answer is delivered by the pump, so
        // it is checked on both sides of that.
        EXPECT_TRUE(bc->IsSyncWaiting()) << r.what;
        platform::test::Pump();
        const auto got = Answers();
        ASSERT_EQ(got.size(), 1u) << r.what;
        EXPECT_EQ(got[0].message, r.answer) << r.what;
        EXPECT_EQ(got[0].verdict, r.verdict) << r.what;
        EXPECT_FALSE(got[0].timeOut) << r.what;
        EXPECT_FALSE(bc->IsSyncWaiting()) << r.what;
    }
    DestroyWindow(hWnd);
}

// While a request waits, no other goes; a late answer (after the time-out) and one whose
// window went reach nobody, and the server takes the store's copy back.
TEST(Blocks, OneUserBlockRequestWaitsAtATime)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0)));
    CString error;
    ASSERT_TRUE(m->OfflineLogin(L"alice", error));
    CBlockConfig* bc = CBlockConfig::Instance();
    CUserBlockSvrLink* link = bc->GetUserBlockSvrLink();
    ASSERT_TRUE(link);
    HWND hWnd = MakeRecorder();
    HWND other = MakeRecorder();
    CArray<CMerch*, CMerch*> list;
    list.Add(Find(m.p, 1, L"600000"));
    // Held answers stay with the link until they are released, which gives the test a request that
    // is surely still waiting.
    link->HoldAnswers(true);

    // Held: the second request (from any window) is refused until the first is answered.
    g_posted.clear();
    ASSERT_TRUE(bc->SyncAddUserBlockToSvr(L"观察", hWnd));
    // The id is not 0 while a request waits; the answer must bring the same id back.
    const int first = bc->GetWaitingSyncId();
    EXPECT_NE(first, 0);
    EXPECT_EQ(bc->GetWaitingSyncWnd(), hWnd);
    EXPECT_FALSE(bc->SyncAddMearchToSvr(L"自选股", list, hWnd));
    // The limit covers the whole configuration, not one window: another window is refused too.
    EXPECT_FALSE(bc->SyncAddUserBlockToSvr(L"短线", other));
    platform::test::Pump();
    EXPECT_TRUE(Answers().empty());
    // Returns how many answers were held; 1 shows that the two refused requests never reached the
    // server.
    EXPECT_EQ(link->ReleaseAnswers(), 1);
    platform::test::Pump();
    auto got = Answers();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, 0x1393u);
    EXPECT_EQ(got[0].verdict, WPARAM(1));
    EXPECT_EQ(got[0].request, first);
    EXPECT_FALSE(bc->IsSyncWaiting());

    // No answer in time: the window hears a refusal marked as a time-out; the answer that
    // comes afterwards is dropped and the server forgets the block the store never made.
    bc->SetSyncTimeOut(200);
    g_posted.clear();
    ASSERT_TRUE(bc->SyncAddUserBlockToSvr(L"短线", hWnd));
    const int late = bc->GetWaitingSyncId();
    // The clock is moved by 250, past the limit of 200, so the time-out falls due in the next pump
    // without real waiting.
    platform::test::AdvanceClock(250);
    platform::test::Pump();
    got = Answers();
    ASSERT_EQ(got.size(), 1u);
    // A time-out carries the same verdict 0 as a refusal by the server; the mark alone tells them
    // apart.
    EXPECT_EQ(got[0].verdict, WPARAM(0));
    EXPECT_TRUE(got[0].timeOut);
    EXPECT_EQ(got[0].request, late);
    EXPECT_FALSE(bc->IsSyncWaiting());
    EXPECT_EQ(link->ReleaseAnswers(), 1);
    platform::test::Pump();
    // The late answer was released, yet the count is still the one from the time-out, so it was
    // dropped and not posted a second time.
    EXPECT_EQ(Answers().size(), 1u);
    const auto names = ServerBlockNames(m.p);
    EXPECT_EQ(std::count(names.begin(), names.end(), L"短线"), 0);

    // The asking window goes before the answer: nobody hears it, the next request may go.
    bc->SetSyncTimeOut(15000);
    g_posted.clear();
    // The limit was raised before this, so the wait can end here only because the window is
    // forgotten, not because time ran out.
    ASSERT_TRUE(bc->SyncAddUserBlockToSvr(L"短线", other));
    DestroyWindow(other);
    // Ends the wait of a window that is going away; otherwise the next request would be refused
    // until the time-out.
    bc->ForgetSyncWnd(other);
    EXPECT_FALSE(bc->IsSyncWaiting());
    EXPECT_EQ(link->ReleaseAnswers(), 1);
    platform::test::Pump();
    EXPECT_TRUE(Answers().empty());
    link->HoldAnswers(false);
    ASSERT_TRUE(bc->SyncAddUserBlockToSvr(L"长线", hWnd));
    platform::test::Pump();
    got = Answers();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].verdict, WPARAM(1));
    DestroyWindow(hWnd);
}

// The login user's server block list names the server's blocks with their ids; a block the
// server created is found there by name.
TEST(Blocks, LoginUserGivesTheServerBlockList)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0)));
    CString error;
    ASSERT_TRUE(m->OfflineLogin(L"alice", error));
    CLoginUser* user = m->GetCurrentUser();
    ASSERT_TRUE(user);
    // Before any request the server knows just the default block, as the local store does.
    EXPECT_EQ(ServerBlockNames(m.p), (std::vector<std::wstring>{L"自选股"}));
    EXPECT_EQ(user->GetServerBlockId(L"观察"), -1);
    HWND hWnd = MakeRecorder();
    ASSERT_TRUE(CBlockConfig::Instance()->SyncAddUserBlockToSvr(L"观察", hWnd));
    platform::test::Pump();
    const int id = user->GetServerBlockId(L"观察");
    // A known block has an id of 0 or more, while -1 stands for an unknown name, so the new block
    // must have gained a number of its own.
    EXPECT_GE(id, 0);
    EXPECT_NE(id, user->GetServerBlockId(L"自选股"));
    // The store takes the block with that id; the server keeps it.
    T_Block b;
    b.m_StrName = L"观察";
    // Storing the block under the id the server gave ties the two together: the list below shows
    // 观察 once, with its id unchanged.
    b.m_iServerId = id;
    ASSERT_TRUE(CUserBlockManager::Instance()->ResetUserBolckHeader(b));
    EXPECT_EQ(user->GetServerBlockId(L"观察"), id);
    EXPECT_EQ(ServerBlockNames(m.p), (std::vector<std::wstring>{L"自选股", L"观察"}));
    DestroyWindow(hWnd);
}

// Block names with markup characters, references and Chinese come back exactly as they were,
// and the file keeps its layout byte for byte.
TEST(Blocks, UserBlockFileKeepsEveryCharacterOfTheNames)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0, 7, "userblock-names")));
    CString error;
    ASSERT_TRUE(m->OfflineLogin(L"erin", error));
    CUserBlockManager* ub = CUserBlockManager::Instance();
    // Lies apart from the user's own file. Once loaded, this path also becomes the one that later
    // changes are saved to, and the comparison below depends on it.
    const std::string path = TestFolder("userblock-names-file") + "/UserBlocks.xml";
    {
        // Written by hand: a byte-order mark, a comment, single quotes, entities and character
        // references in decimal and hexadecimal.
        std::ofstream f(path, std::ios::binary);
        // The two references spell 观察: 35266 in decimal is 观, 5BDF in hexadecimal is 察.
        f << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- mine -->\n"
             "<XMLDATA data='userblock'>\n"
             "  <block name=\"&#35266;&#x5BDF; &amp;&lt;&gt;&quot;&apos;\" shortname='GC' color=\"255\">\n"
             "    <merch market=\"1\" code=\"600000\"/>\n"
             "  </block>\n"
             "</XMLDATA>\n";
    }
    ASSERT_TRUE(ub->Load(CString(path.c_str())));
    const CString read = L"观察 &<>\"'";
    ASSERT_TRUE(ub->GetBlock(read));
    EXPECT_EQ(ub->GetBlock(read)->m_StrShortName, L"GC");
    // The plain decimal 255 is read as the colour and written back below in hexadecimal as
    // 0x000000FF.
    EXPECT_EQ(ub->GetBlock(read)->m_clrBlock, COLORREF(255));
    ASSERT_EQ(ub->GetBlock(read)->m_aMerchs.GetSize(), 1);

    T_Block tricky;
    // The text &#x41; is meant literally. If its ampersand were not escaped on saving, it would
    // come back as the letter A.
    tricky.m_StrName = L"A&B <\"重点\"> &#x41; &amp; 'q'\tz\nw";
    tricky.m_StrShortName = L"重&";
    ASSERT_TRUE(ub->ResetUserBolckHeader(tricky));  // saves
    // The default block comes first although the file read had none, and the hand-written comment
    // and single-quoted attributes are gone. Tab and newline become &#9; and &#10;, because an XML
    // reader may turn raw ones in an attribute into spaces. A block without merchandise closes
    // itself.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"userblock\">\n"
        "  <block name=\"自选股\" shortname=\"ZXG\" headtype=\"14\" serverid=\"-1\" color=\"0xFF000000\"/>\n"
        "  <block name=\"观察 &amp;&lt;&gt;&quot;'\" shortname=\"GC\" headtype=\"14\" serverid=\"-1\" "
        "color=\"0x000000FF\">\n"
        "    <merch market=\"1\" code=\"600000\"/>\n"
        "  </block>\n"
        "  <block name=\"A&amp;B &lt;&quot;重点&quot;&gt; &amp;#x41; &amp;amp; 'q'&#9;z&#10;w\" "
        "shortname=\"重&amp;\" headtype=\"14\" serverid=\"-1\" color=\"0xFF000000\"/>\n"
        "</XMLDATA>\n";
    EXPECT_EQ(ReadFile(path), expected);

    // Reading the written file back closes the circle: escaping and parsing must undo each other
    // exactly.
    ASSERT_TRUE(ub->Load(CString(path.c_str())));
    CBlockArray blocks;
    ub->GetBlocks(blocks);
    ASSERT_EQ(blocks.GetSize(), 3);
    EXPECT_EQ(blocks[1].m_StrName, read);
    EXPECT_EQ(blocks[1].m_aMerchs.GetSize(), 1);
    EXPECT_EQ(blocks[2].m_StrName, tricky.m_StrName);
    EXPECT_EQ(blocks[2].m_StrShortName, tricky.m_StrShortName);
}

// A damaged block file is kept aside before anything is written in its place; the blocks
// read before the damage stay, and the user is told which file it was and where it went.
TEST(Blocks, DamagedUserBlockFileIsKeptAsideWithTheBlocksReadBeforeTheDamage)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0, 7, "userblock-damaged")));
    CString error;
    ASSERT_TRUE(m->OfflineLogin(L"gina", error));
    CUserBlockManager* ub = CUserBlockManager::Instance();
    const std::string path = TestFolder("userblock-damaged-file") + "/UserBlocks.xml";
    // Two complete blocks, then a third that breaks off inside its name, so exactly two can be
    // rescued.
    const std::string damaged = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"userblock\">\n"
                                "  <block name=\"观察\" shortname=\"GC\"><merch market=\"1\" code=\"600000\"/></block>\n"
                                "  <block name=\"持仓\"><merch market=\"1001\" code=\"000001\"/></block>\n"
                                "  <block name=\"半";
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before Load opens it.
    std::ofstream(path, std::ios::binary) << damaged;
    // Fixes the time that goes into the name of the copy, which makes the suffix -20261217-093000
    // predictable.
    platform::sys::SetDamagedFileTime(1797471000);  // 09:30:00 on 2026-12-17 in the market
    // Empties the notices left by earlier tests, so the count below belongs to this load alone.
    platform::sys::TakeDamagedFileNotices();
    // Load reports failure and yet keeps what it read; its result must not be taken to mean that
    // the store is empty.
    EXPECT_FALSE(ub->Load(CString(path.c_str())));
    platform::sys::SetDamagedFileTime(0);

    const std::string copy = path + ".damaged-20261217-093000";
    EXPECT_EQ(ReadFile(copy), damaged);
    const std::vector<platform::sys::DamagedFileNotice> notices = platform::sys::TakeDamagedFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].file, std::wstring(CString(path.c_str()).GetString()));
    EXPECT_EQ(notices[0].copy, std::wstring(CString(copy.c_str()).GetString()));
    ASSERT_TRUE(ub->GetBlock(L"观察"));
    EXPECT_EQ(ub->GetBlock(L"观察")->m_aMerchs.GetSize(), 1);
    ASSERT_TRUE(ub->GetBlock(L"持仓"));
    EXPECT_EQ(ub->GetBlock(L"持仓")->m_aMerchs.GetSize(), 1);
    // The default block is there although the damaged file did not name it.
    EXPECT_TRUE(ub->GetBlock(CUserBlockManager::GetDefaultUserOptionsBlockName()));

    // The next change writes the file anew; the copy stays as it was.
    CMerch* merch = Find(m.p, 1, L"600036");
    ASSERT_TRUE(merch);
    ASSERT_TRUE(ub->AddMerchToUserBlock(merch, L"观察"));
    EXPECT_EQ(ReadFile(copy), damaged);
    ASSERT_TRUE(ub->Load(CString(path.c_str())));
    ASSERT_TRUE(ub->GetBlock(L"观察"));
    // 600000 was rescued from the damaged file and 600036 added afterwards, so the rescued blocks
    // were saved together with the change.
    EXPECT_EQ(ub->GetBlock(L"观察")->m_aMerchs.GetSize(), 2);
    ASSERT_TRUE(ub->GetBlock(L"持仓"));
}

// Merchandise gathered over several blocks come once each, in the order first met.
TEST(Blocks, MerchandiseGatheredOverBlocksComeOnce)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0, 7, "userblock-union")));
    CString error;
    ASSERT_TRUE(m->OfflineLogin(L"fred", error));
    CUserBlockManager* ub = CUserBlockManager::Instance();
    CMerch* a = Find(m.p, 1, L"600000");
    CMerch* b = Find(m.p, 1001, L"000001");
    CMerch* c = Find(m.p, 1, L"600036");
    ASSERT_TRUE(a && b && c);
    T_Block other;
    other.m_StrName = L"另一个";
    ASSERT_TRUE(ub->ResetUserBolckHeader(other));
    // The store becomes 自选股 with a, b and 另一个 with c, b; b is the one held twice.
    ASSERT_TRUE(ub->AddMerchToUserBlock(a, L"自选股"));
    ASSERT_TRUE(ub->AddMerchToUserBlock(b, L"自选股"));
    ASSERT_TRUE(ub->AddMerchToUserBlock(c, L"另一个"));
    ASSERT_TRUE(ub->AddMerchToUserBlock(b, L"另一个"));
    auto list = [](const CArray<CMerch*, CMerch*>& arr) {
        return std::vector<CMerch*>(arr.GetData(), arr.GetData() + arr.GetSize());
    };
    CArray<CMerch*, CMerch*> got;
    ub->GetMerchs(got);
    // Read in order the blocks give a, b, c, b, and the second b is dropped.
    EXPECT_EQ(list(got), (std::vector<CMerch*>{a, b, c}));
    ub->GetBlockMerchArrayByMerch(c, got);
    // Only 另一个 holds c, so the result is that block in its own order; the entries of the previous
    // call are gone from the array.
    EXPECT_EQ(list(got), (std::vector<CMerch*>{c, b}));
    ub->GetBlockMerchArrayByMerch(b, got);
    // Both blocks hold b, so both are gathered, starting with 自选股 and not with b itself.
    EXPECT_EQ(list(got), (std::vector<CMerch*>{a, b, c}));
    ub->GetBlockMerchArrayByMerch(nullptr, got);
    EXPECT_EQ(got.GetSize(), 0);
}

// Goes from each column type to its Chinese and its English caption and back. Two types sharing a
// caption would fail here, as the way back could return only one of them.
TEST(ReportScheme, CaptionsNameTheColumnTypesBothWays)
{
    for (int t = 0; t < CReportScheme::ERHCount; ++t) {
        const CString cn = CReportScheme::GetReportHeaderCnName(t);
        ASSERT_FALSE(cn.IsEmpty()) << t;
        EXPECT_EQ(CReportScheme::GetReportHeaderEType(cn), t) << t;
        EXPECT_EQ(CReportScheme::GetReportHeaderETypeByEn(CReportScheme::GetReportHeaderEnName(t)), t) << t;
    }
    // An unknown caption gives ERHNone, not some real column.
    EXPECT_EQ(CReportScheme::GetReportHeaderEType(L"没有这一列"), CReportScheme::ERHNone);
    EXPECT_EQ(CReportScheme::GetReportHeaderEType(L"涨幅%"), CReportScheme::ERHRangePercent);
    EXPECT_TRUE(CReportScheme::IsFuture(ERTFuturesCn));
    EXPECT_TRUE(CReportScheme::IsFuture(ERTFuturesCnIndex));
    EXPECT_FALSE(CReportScheme::IsFuture(ERTStockCn));
    EXPECT_TRUE(CReportScheme::IsHKMerch(ERTStockHk));
}

TEST(ReportScheme, ColumnWidthsAreKeptPerUser)
{
    T_CenterConfig c = ManualConfig(10, 0, 7, "scheme");
    CReportScheme* rs = CReportScheme::Instance();
    rs->SetPrivateRoot(c.m_StrPrivateRoot);
    struct Notify : CReportSchemeNotify {
        std::vector<int> changed;
        void OnReportSchemeChanged(int type, int) override { changed.push_back(type); }
    } notify;
    rs->AddNotify(&notify);
    // Loads the column settings of the named user from under the private root, so the root has to
    // be set first.
    rs->Construct(L"carol");
    CArray<T_HeadInfo, const T_HeadInfo&> heads;
    int fixed = 0;
    rs->GetReportHeadInfoList(ERTStockCn, heads, fixed);
    ASSERT_GE(heads.GetSize(), 10);
    // The first three columns are the fixed ones, which makes index 3, used for the width below,
    // the first column after them.
    EXPECT_EQ(fixed, 3);
    EXPECT_EQ(heads[1].m_eReportHeader, int(CReportScheme::ERHMerchCode));
    EXPECT_EQ(heads[2].m_StrHeadNameCn, L"名称");
    rs->GetReportHeadInfoList(ERTFuturesCn, heads, fixed);
    bool hold = false;
    for (INT_PTR i = 0; i < heads.GetSize(); ++i)
        hold |= heads[i].m_eReportHeader == CReportScheme::ERHHold;
    EXPECT_TRUE(hold);

    rs->SaveColumnWidth(ERTStockCn, 3, 123);
    // One saved width gives one notice. The notify object was added before Construct, so this also
    // shows that loading a user announces nothing.
    EXPECT_EQ(notify.changed, (std::vector<int>{ERTStockCn}));
    rs->Construct(L"dave");
    rs->GetReportHeadInfoList(ERTStockCn, heads, fixed);
    // The width saved for carol must not show for dave; going back to carol then has to bring it
    // up from her own file.
    EXPECT_NE(heads[3].m_iHeadWidth, 123);
    rs->Construct(L"carol");
    rs->GetReportHeadInfoList(ERTStockCn, heads, fixed);
    EXPECT_EQ(heads[3].m_iHeadWidth, 123);
    // The scheme is a singleton and outlives the local object, so the pointer has to be withdrawn
    // before the test returns.
    rs->DelNotify(&notify);
    rs->SetPrivateRoot(CString());
}

TEST(ReportScheme, DamagedColumnFileIsKeptAsideWithTheColumnsReadBeforeTheDamage)
{
    T_CenterConfig c = ManualConfig(10, 0, 7, "scheme-damaged");
    CReportScheme* rs = CReportScheme::Instance();
    rs->SetPrivateRoot(c.m_StrPrivateRoot);
    rs->Construct(L"zoe");
    // Saving one width writes the file that is then cut short; the test needs a real one to
    // damage.
    rs->SaveColumnWidth(ERTStockCn, 3, 123);
    const std::string path = std::string(CW2A(c.m_StrPrivateRoot, CP_UTF8)) + "/zoe/ReportScheme.xml";
    const std::string text = ReadFile(path);
    ASSERT_NE(text.rfind("<col"), std::string::npos);
    // Cuts at the last <col and puts an element with an open attribute in its place: the columns
    // before it are intact, and the parser fails only at the end.
    const std::string damaged = text.substr(0, text.rfind("<col")) + "<col type=\"";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;

    platform::sys::TakeDamagedFileNotices();
    rs->Construct(L"zoe");
    CArray<T_HeadInfo, const T_HeadInfo&> heads;
    int fixed = 0;
    rs->GetReportHeadInfoList(ERTStockCn, heads, fixed);
    ASSERT_GE(heads.GetSize(), 4);
    EXPECT_EQ(heads[3].m_iHeadWidth, 123);
    const std::vector<platform::sys::DamagedFileNotice> notices = platform::sys::TakeDamagedFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    // The path of the copy is taken from the notice because the time in its name is not fixed in
    // this test.
    EXPECT_EQ(ReadFile(std::string(CW2A(notices[0].copy.c_str(), CP_UTF8))), damaged);
    rs->SetPrivateRoot(CString());
}

TEST(TradeCalendar, KnowsTheHolidaysOfEachMarket)
{
    CTradeCalendar* cal = CTradeCalendar::ins();
    // Tells the calendar which markets follow the Hong Kong holidays; the rows with market 2002
    // depend on it.
    cal->SetHongKongMarkets({2002, 2003, 2004, 2005});
    struct Case {
        int market;
        int date;
        bool trading;
    } cases[] = {
        {1001, 20240603, true},   // a Monday
        {1001, 20240608, false},  // a Saturday
        {1001, 20241001, false},  // National Day
        {2002, 20241001, false},
        {1, 20240401, true},      // Easter Monday trades in Shanghai...
        {2002, 20240401, false},  // ...not in Hong Kong
    };
    for (const auto& c : cases)
        EXPECT_EQ(cal->IsInTradeDay(c.market, GmtTimeFromDate(c.date)), c.trading) << c.market << " " << c.date;
    // From Friday 7 June the 8th and 9th are the weekend and Monday the 10th is the holiday, so
    // the next trading date is Tuesday the 11th.
    EXPECT_EQ(cal->NextTradeDate(1001, 20240607), 20240611);  // Dragon Boat Festival on the Monday
    std::vector<int> days;
    cal->GetTradeDates(1001, 20240603, 20240607, days);
    // Both ends count: Monday the 3rd to Friday the 7th are five days.
    EXPECT_EQ(days.size(), 5u);
}

TEST(OptimizeServer, TimerOnTheOwnerMeasuresTheServers)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0)));
    struct Notify : COptimizeServerNotify {
        int pinged = 0, all = 0, sorted = 0;
        void OnFinishPingServer(CServerState s) override
        {
            ++pinged;
            EXPECT_EQ(s.m_uiPing, 0u);
        }
        void OnFinishAllPing() override { ++all; }
        void OnFinishSortServer() override { ++sorted; }
    } notify;
    COptimizeServer* os = COptimizeServer::Instance();
    os->AddNotify(&notify);
    os->SetSortMode(1);
    HWND hWnd = MakeRecorder();
    os->SetOwner(hWnd);
    // The timer handler is called directly, so the test needs no running timer, and the three
    // callbacks have already come by the time it returns.
    os->OnMyTimer(COptimizeServer::kTimerId);
    EXPECT_EQ(notify.pinged, 1);
    EXPECT_EQ(notify.all, 1);
    EXPECT_EQ(notify.sorted, 1);
    CArray<CServerState, const CServerState&> servers;
    os->GetSortedServers(servers);
    ASSERT_EQ(servers.GetSize(), 1);
    EXPECT_EQ(servers[0].m_iScore, 100);
    // A window passes on timers of its own as well; a foreign id must not start a measurement.
    os->OnMyTimer(12345);  // not its timer
    EXPECT_EQ(notify.pinged, 1);
    // The owner and the notify object are withdrawn before the window and the local object cease
    // to exist.
    os->SetOwner(nullptr);
    os->RemoveNotify(&notify);
    DestroyWindow(hWnd);
}

TEST(OptimizeServer, AForcedMeasurementIsSortedInEitherModeAndATimedOneOnlyWhenAutomatic)
{
    struct Notify : COptimizeServerNotify {
        int sorted = 0;
        void OnFinishSortServer() override { ++sorted; }
    } notify;
    COptimizeServer* os = COptimizeServer::Instance();
    CArray<CServerState, const CServerState&> servers;
    // The slower server goes in first, so the expected order can only come from sorting.
    for (UINT ping : {400u, 20u}) {
        CServerState s;
        s.m_StrServerAddr.Format(L"10.0.0.%u", ping);
        s.m_uiPing = ping;
        servers.Add(s);
    }
    os->SetServers(servers);
    // The pinger returns the time stored in each server, so nothing goes over the network and the
    // order is known beforehand.
    os->SetPinger([](const CServerState& s) { return s.m_uiPing; });
    os->AddNotify(&notify);
    struct {
        int mode;
        bool forced;
        int sorted;
    } const cases[] = {{1, false, 1}, {1, true, 1}, {0, false, 0}, {0, true, 1}};
    for (const auto& c : cases) {
        notify.sorted = 0;
        os->SetSortMode(c.mode);
        os->SetForcePingFlag(c.forced);
        os->ForceRePingServer();
        EXPECT_EQ(notify.sorted, c.sorted) << "mode " << c.mode << " forced " << c.forced;
    }
    os->GetSortedServers(servers);
    ASSERT_EQ(servers.GetSize(), 2);
    EXPECT_EQ(servers[0].m_uiPing, 20u) << "the faster first";
    EXPECT_EQ(servers[0].m_iOrder, 0);
    os->RemoveNotify(&notify);
    // Takes back the pinger, mode and server list, which would otherwise carry over into later
    // users of the singleton.
    os->SetPinger(nullptr);
    os->SetSortMode(1);
    os->SetServers(CArray<CServerState, const CServerState&>());
}

TEST(Support, XmlRoundTripAndDigest)
{
    using namespace centerhub::detail;
    TiXmlElement root("XMLDATA");
    root.SetAttribute("app", "plexar");
    // LinkEndChild hands the new element to its parent, which deletes it, so nothing is freed by
    // hand.
    auto* b = static_cast<TiXmlElement*>(root.LinkEndChild(new TiXmlElement("block")));
    b->SetAttribute("name", "A&B <\"自选\">");
    static_cast<TiXmlElement*>(b->LinkEndChild(new TiXmlElement("merch")))->SetAttribute("code", "600000");
    // The parsed elements belong to the document, so it has to live as long as back and block are
    // used.
    TiXmlDocument doc;
    const TiXmlElement* back = ParseXmlText(doc, XmlText(root));
    ASSERT_TRUE(back);
    const TiXmlElement* block = back->FirstChildElement();
    ASSERT_TRUE(block);
    EXPECT_FALSE(block->NextSiblingElement());
    EXPECT_STREQ(block->Attribute("name"), "A&B <\"自选\">");
    ASSERT_TRUE(block->FirstChildElement());
    EXPECT_STREQ(block->FirstChildElement()->Attribute("code"), "600000");
    // In turn: no root, a root left open, a wrong closing tag, an attribute value that never ends,
    // and two roots.
    for (const char* bad : {"", "<a>", "<a></b>", "<a x=\"1/>", "<a/><b/>"}) {
        TiXmlDocument d;
        EXPECT_FALSE(ParseXmlText(d, bad)) << bad;
    }
    // Integers are whole numbers or the fallback.
    TiXmlElement e("e");
    e.SetAttribute("n", "-12");
    // Text with trailing letters gives the fallback 5 and not the 12 at its start.
    e.SetAttribute("x", "12px");
    e.SetAttribute("empty", "");
    EXPECT_EQ(XmlIntAttr(&e, "n", 5), -12);
    EXPECT_EQ(XmlIntAttr(&e, "x", 5), 5);
    EXPECT_EQ(XmlIntAttr(&e, "empty", 5), 5);
    EXPECT_EQ(XmlIntAttr(&e, "missing", 5), 5);
    // The digest is lower-case hexadecimal. The second input of 1000 bytes fills fifteen 64-byte
    // blocks and leaves 40 over, which tests the carrying on from block to block as well as the
    // padding.
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex(std::string(1000, 'a')), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

// The dialogs rename with a record holding the names alone: what else the block had stays.
TEST(Blocks, RenameKeepsColourHeadTypeIdAndMerchandise)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0)));
    CString error;
    ASSERT_TRUE(m->OfflineLogin(L"alice", error));
    CUserBlockManager* ub = CUserBlockManager::Instance();
    T_Block b;
    b.m_StrName = L"观察";
    b.m_StrShortName = L"GC";
    b.m_clrBlock = RGB(0, 128, 255);
    b.m_iHeadType = 3;
    b.m_iServerId = 77;
    ASSERT_TRUE(ub->ResetUserBolckHeader(b));
    ASSERT_TRUE(ub->AddMerchToUserBlock(Find(m.p, 1, L"600000"), L"观察"));
    struct Row {
        const wchar_t* from;
        const wchar_t* to;
        const wchar_t* shortName;  // of the record passed
        const wchar_t* expectShort;
    };
    // The second row starts from the name the first one gave, so the rows depend on their order.
    const Row rows[] = {
        {L"观察", L"重点", L"ZD", L"ZD"},
        {L"重点", L"重点二", L"", L"ZD"},  // no short name given: the old one stays
    };
    for (const Row& r : rows) {
        // Carries only the names; colour, head type, server id and merchandise keep their initial
        // values and must not find their way into the stored block.
        T_Block fresh;
        fresh.m_StrName = r.to;
        fresh.m_StrOldName = r.from;
        fresh.m_StrShortName = r.shortName;
        ASSERT_TRUE(ub->ModifyUserBlock(r.from, fresh, TRUE, TRUE, nullptr)) << r.to;
        const T_Block* got = ub->GetBlock(r.to);
        ASSERT_TRUE(got) << r.to;
        EXPECT_EQ(ub->GetBlock(r.from), nullptr);
        EXPECT_EQ(got->m_clrBlock, RGB(0, 128, 255)) << r.to;
        EXPECT_EQ(got->m_iHeadType, 3) << r.to;
        EXPECT_EQ(got->m_iServerId, 77) << r.to;
        EXPECT_EQ(got->m_aMerchs.GetSize(), 1) << r.to;
        EXPECT_EQ(got->m_StrShortName, r.expectShort) << r.to;
        // The old name is that of the last rename only: after the second row it is 重点, no longer
        // 观察.
        EXPECT_EQ(got->m_StrOldName, r.from) << r.to;
    }
    // The call that does change colour and head type. The values are the ones the names test shows
    // in the file for a block that was given neither.
    ASSERT_TRUE(ub->SetUserBlockStyle(L"重点二", 0xFF000000, 14));
    EXPECT_EQ(ub->GetBlock(L"重点二")->m_clrBlock, COLORREF(0xFF000000));
    EXPECT_EQ(ub->GetBlock(L"重点二")->m_iHeadType, 14);
}
