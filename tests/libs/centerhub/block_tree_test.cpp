// The block configuration as a tree over the embedded market (top blocks, their children and
// the kind of each), the blocks of a merchandise, and the center manager's server test and
// reported time.
#include "centerhub_test_util.h"

#include "centerhub/BlockConfig.h"
#include "centerhub/BlockDataPseudo.h"
#include "centerhub/Components.h"
#include "centerhub/UserBlockManager.h"

#include "winuser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

using namespace centerhub_test;

namespace {

CString NameOf(const CBlockLikeMarket* p) { return p ? p->m_blockInfo.m_StrBlockName : CString(L"<none>"); }

}  // namespace

// Walks the tree from the root down two levels and asks the kind predicates by id at both, then
// checks from the merchandise side that the tree's own groups do not leak into other lookups.
TEST(BlockTree, TopBlocksTheirChildrenAndTheKindOfEach)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0)));
    CBlockConfig* bc = CBlockConfig::Instance();
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> tops;
    bc->GetTopBlocks(tops);
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> root;
    bc->GetChildBlocks(-1, root);
    // The sizes must agree before the loop below, which reads root[i] by the index of tops and
    // compares the two arrays pointer by pointer.
    ASSERT_EQ(root.GetSize(), tops.GetSize()) << "the root's children are the top blocks";

    // One top block per group, in order, each of the kind of its children.
    const struct {
        // At most one flag is set per row; 精选 sets none, so its group must be refused by each of
        // the five kind predicates.
        const wchar_t* name;
        bool industry, conceptKind, territory, style, marketClass;
    } expected[] = {
        {L"市场分类", false, false, false, false, true}, {L"行业板块", true, false, false, false, false},
        {L"概念板块", false, true, false, false, false}, {L"地区板块", false, false, true, false, false},
        {L"风格板块", false, false, false, true, false}, {L"精选", false, false, false, false, false},
    };
    // Rows are matched to top blocks by position, so a differing count must stop the test before
    // expected[i] is read past its end.
    ASSERT_EQ(tops.GetSize(), INT_PTR(std::size(expected)));
    for (INT_PTR i = 0; i < tops.GetSize(); ++i) {
        const auto& e = expected[i];
        // The predicates take a block id, and a top block's own id must answer like those of its
        // children: for 行业板块 IsIndustryBlock holds for the group and for each sector under it.
        const int top = tops[i]->m_blockInfo.m_iBlockId;
        SCOPED_TRACE(std::string(CW2A(e.name, CP_UTF8)));
        EXPECT_EQ(NameOf(tops[i]), CString(e.name));
        EXPECT_EQ(root[i], tops[i]);
        EXPECT_EQ(tops[i]->m_blockInfo.m_iLevel, 1);
        EXPECT_EQ(bc->IsIndustryBlock(top), e.industry);
        EXPECT_EQ(bc->IsConceptBlock(top), e.conceptKind);
        EXPECT_EQ(bc->IsTerritoryBlock(top), e.territory);
        EXPECT_EQ(bc->IsStyleBlock(top), e.style);
        EXPECT_EQ(bc->IsMarketClassBlock(top), e.marketClass);
        EXPECT_FALSE(bc->IsUserBlock(top));
        CArray<CBlockLikeMarket*, CBlockLikeMarket*> children;
        bc->GetChildBlocks(top, children);
        // Without this an empty group would pass, as the loop below would have nothing to check.
        ASSERT_GT(children.GetSize(), 0);
        for (INT_PTR k = 0; k < children.GetSize(); ++k) {
            const CBlockInfo& c = children[k]->m_blockInfo;
            EXPECT_EQ(c.m_iParentId, top);
            EXPECT_EQ(c.m_iLevel, 2);
            EXPECT_GT(c.m_aSubMerchs.GetSize(), 0) << std::string(CW2A(c.m_StrBlockName, CP_UTF8));
            EXPECT_EQ(bc->IsIndustryBlock(c.m_iBlockId), e.industry);
            EXPECT_EQ(bc->IsStyleBlock(c.m_iBlockId), e.style);
        }
    }
    // The A-share parts are HS A children; 沪深A股 itself and other kinds are not.
    EXPECT_FALSE(bc->IsHSAChildBlock(2000));
    EXPECT_TRUE(bc->IsHSAChildBlock(2006));
    EXPECT_TRUE(bc->IsHSAChildBlock(2007));
    EXPECT_FALSE(bc->IsHSAChildBlock(8001));
    // The embedded market keeps no user blocks in the tree.
    EXPECT_EQ(bc->GetUserDefineBlocId(), -1);

    // The tree's own groups stay out of the collections and of a merchandise's blocks.
    CArray<int, int> ids;
    bc->GetCollectionIdArray(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        EXPECT_NE(ids[i], int(CBlockConfig::ECIStyle));
        EXPECT_NE(ids[i], int(CBlockConfig::ECICurated));
    }
    // The merchandise is taken out of a curated block on purpose. One that is in no curated block
    // would satisfy the inequality below without showing that the lookup filters the group out.
    const CBlockLikeMarket* curated = bc->FindBlock(8101);
    ASSERT_NE(curated, nullptr);
    CMerch* member = curated->m_blockInfo.m_aSubMerchs[0];
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> ofMerch;
    // The lookup goes by market id and code, while IsMerchInBlock below goes by the pointer, so
    // the two views of membership are checked against each other.
    bc->GetBlocksByMerch(member->GetMarketId(), member->GetCode(), ofMerch);
    ASSERT_GT(ofMerch.GetSize(), 0);
    for (INT_PTR i = 0; i < ofMerch.GetSize(); ++i) {
        EXPECT_NE(ofMerch[i]->m_blockInfo.m_iCollectionId, int(CBlockConfig::ECICurated));
        EXPECT_TRUE(ofMerch[i]->IsMerchInBlock(member));
    }
}

// Level 1 is the industry group's top block alone and level 2 its children, the same pointers in
// the same order as GetChildBlocks gives them.
TEST(BlockTree, IndustryBlocksOfALevel)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0)));
    CBlockConfig* bc = CBlockConfig::Instance();
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> level1, level2, level3, sectors;
    bc->GetIndustryLevelBlocks(1, level1);
    bc->GetIndustryLevelBlocks(2, level2);
    bc->GetIndustryLevelBlocks(3, level3);
    bc->GetChildBlocks(CBlockConfig::TopBlockIdOf(CBlockConfig::ECISector), sectors);
    ASSERT_EQ(level1.GetSize(), 1);
    EXPECT_EQ(NameOf(level1[0]), CString(L"行业板块"));
    // Guards the loop that reads sectors[i] by the index of level2.
    ASSERT_EQ(level2.GetSize(), sectors.GetSize());
    for (INT_PTR i = 0; i < level2.GetSize(); ++i)
        EXPECT_EQ(level2[i], sectors[i]);
    // A level deeper than the tree gives an empty array.
    EXPECT_EQ(level3.GetSize(), 0);
}

TEST(BlockTree, StyleBlocksHaveFiguresAndServerSortsByTheirTopBlock)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    PluginView view;
    // The view is a local declared after the manager and so is destroyed before it; it has to come
    // off the listener list at the end of the test while it still exists.
    m->AddViewListner(&view);
    CMmiReqBlockSort req;
    // The field carries the id of the group's top block here, not the collection's own enum value.
    req.m_iCollectionId = CBlockConfig::TopBlockIdOf(CBlockConfig::ECIStyle);
    req.m_iSortField = 0;
    req.m_bDescSort = TRUE;
    req.m_iStart = 0;
    // A count of -1 from start 0 brings back both style blocks, not an empty page.
    req.m_iCount = -1;
    const auto* resp = PluginCast<CMmiRespBlockSort>(Ask(m.p, view, req));
    ASSERT_NE(resp, nullptr);
    EXPECT_EQ(resp->m_iErrorCode, EPENone);
    EXPECT_EQ(resp->m_aBlockIds.GetSize(), 2) << "高价股 and 低价股";
    m->DelViewListner(&view);
}

// The block list's columns of each class of the embedded market's tree: every class set starts
// with the two fixed columns and the change, names each column, and is not the default set;
// any other id (a market class, the curated block, no block) takes the default set.
TEST(BlockTree, ColumnSetsPerBlockClass)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0)));
    using H = CBlockDataPseudo;
    CArray<int, int> defaults;
    H::GetDefaultColArray(defaults);
    const struct {
        // The id of a group's top block, or in the last two rows an id that belongs to no group.
        int classId;
        bool own;      // a set of its own
        int leadAt;    // the leading stock's column
    } cases[] = {
        {CBlockConfig::TopBlockIdOf(CBlockConfig::ECISector), true, 9},
        {CBlockConfig::TopBlockIdOf(CBlockConfig::ECIConcept), true, 3},
        {CBlockConfig::TopBlockIdOf(CBlockConfig::ECIRegion), true, 6},
        {CBlockConfig::TopBlockIdOf(CBlockConfig::ECIStyle), true, 9},
        {CBlockConfig::TopBlockIdOf(CBlockConfig::ECIMarketClass), false, 10},
        {CBlockConfig::TopBlockIdOf(CBlockConfig::ECICurated), false, 10},
        {-2, false, 10},
        {123456, false, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classId);
        CArray<int, int> headers;
        CStringArray names;
        H::GetColArrayByClassId(c.classId, headers);
        H::GetColNamesByClassId(c.classId, names);
        // Ids and names are parallel arrays, filled by two separate calls, so their lengths must
        // agree for names[i] to caption headers[i].
        ASSERT_EQ(names.GetSize(), headers.GetSize());
        ASSERT_GE(headers.GetSize(), 3);
        EXPECT_EQ(headers[0], int(H::EHNo));
        EXPECT_EQ(headers[1], int(H::EHName));
        // A class set shows the change as EHRise, the default set as EHRisePercent. For the sector
        // group columns 2 and 9 are EHRise and EHLeadName; for 123456 columns 2 and 10 are
        // EHRisePercent and EHLeadName.
        EXPECT_EQ(headers[2], c.own ? int(H::EHRise) : int(H::EHRisePercent));
        EXPECT_EQ(headers[c.leadAt], int(H::EHLeadName));
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            EXPECT_FALSE(names[i].IsEmpty()) << i;
        // The sizes are compared first because std::equal reads as many elements from defaults as
        // headers has; a longer class set would otherwise run past the end of defaults.
        const bool same = headers.GetSize() == defaults.GetSize() &&
                          std::equal(headers.GetData(), headers.GetData() + headers.GetSize(), defaults.GetData());
        // Checked both ways: a class with its own set must differ from the default somewhere, and
        // the others must match it column for column.
        EXPECT_EQ(same, !c.own);
    }
    // The change of a class set is the figures' rise as a fraction, sorted by the server as the
    // rise.
    T_LogicBlock figures;
    // A rise of 2.5 percent must come out of the EHRise column as 2.5 / 100 = 0.025.
    figures.m_fRisePercent = 2.5f;
    float f = 0;
    ASSERT_TRUE(H(figures).GetColValue(H::EHRise, f));
    EXPECT_FLOAT_EQ(f, 0.025f);
    // Starts at a value other than the expected one, so the test passes only if the conversion
    // writes its result.
    E_BlockSort sort = EBSAmount;
    ASSERT_TRUE(H::ConvertNativeHeaderToSortHeader(H::EHRise, sort));
    EXPECT_EQ(sort, EBSRisePercent);
}

// TestServers answers with one posted message that carries a heap array of server states; the
// window procedure below takes the array over and copies it into the sink.
TEST(CenterServerTest, PostsTheMeasuredServersAndKeepsTheTimeOutAt1000)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0)));
    EXPECT_FALSE(m->TestServers(nullptr, 1)) << "nothing without a window";

    struct Sink {
        std::vector<CServerState> states;
        int answers = 0;
    } sink;
    // A lambda used as a window procedure cannot capture, so it reaches the local sink through
    // this static pointer. It is set on each run because each run has a new sink.
    static Sink* s_pSink = nullptr;
    s_pSink = &sink;
    // A window class name can be registered only once per process; the static initialiser runs
    // once, so repeating the test in the same process does not register it again.
    static const bool registered = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = [](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            // Everything else, the creation messages included, must reach DefWindowProcW, or
            // CreateWindowExW would fail.
            if (msg != UM_CENTER_SERVER_TEST)
                return DefWindowProcW(h, msg, w, l);
            // Ownership of the array comes with the message, and the unique_ptr frees it when the
            // procedure returns.
            std::unique_ptr<CArray<CServerState, const CServerState&>> p(
                reinterpret_cast<CArray<CServerState, const CServerState&>*>(l));
            ++s_pSink->answers;
            // A null array still counts as an answer but adds no states, which the non-empty check
            // further down would then catch.
            for (INT_PTR i = 0; p && i < p->GetSize(); ++i)
                s_pSink->states.push_back((*p)[i]);
            return 0;
        };
        wc.lpszClassName = L"CenterHubServerTest";
        return RegisterClassExW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    HWND h = CreateWindowExW(0, L"CenterHubServerTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(m->TestServers(h, 1));
    // The procedure must not have run inside TestServers; the answer arrives only when Pump
    // dispatches the queue.
    EXPECT_EQ(sink.answers, 0) << "posted, not sent";
    platform::test::Pump();
    EXPECT_EQ(sink.answers, 1);
    // An empty list would let the ping loop pass without a check and leave no states[0] to read.
    ASSERT_FALSE(sink.states.empty());
    for (const CServerState& s : sink.states)
        EXPECT_LE(s.m_uiPing, UINT(CAbsCenterManager::kServerTestTimeOut));
    EXPECT_EQ(sink.states[0].m_StrServerName, CString(L"内置行情"));
    // The window goes before the pointer is cleared, since the procedure uses s_pSink without
    // testing it.
    DestroyWindow(h);
    s_pSink = nullptr;
}

// The reported time is 0 until the market is ready; from then on it equals the server time and is
// no earlier than the configured start.
TEST(CenterServerTest, ReportedTimeIsTheMarketsClockOnceReady)
{
    const T_CenterConfig config = ManualConfig(10, 0);
    ManagerHolder m(CreateCenterManager(config));
    Settle(m.p, [&] { return m->GetReportedTime() != 0; });
    EXPECT_EQ(m->GetReportedTime(), m->GetServerTime().GetTime());
    EXPECT_GE(m->GetReportedTime(), config.m_iStartTime);
}

// The user-block service takes screening results for a block the server keeps and posts the
// server's verdict to the asking window as 0x63C; nothing goes without a window or a block.
TEST(UserBlockService, ResultsAddedOnTheServerAnswer0x63C)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0)));
    CString error;
    ASSERT_TRUE(m->OfflineLogin(L"carol", error));
    // Static so that the captureless window procedure can reach it, and cleared because it would
    // keep the answers of an earlier run in the same process.
    static std::vector<std::pair<UINT, WPARAM>> s_answers;
    s_answers.clear();
    static const bool registered = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = [](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            // Both answer messages are recorded, so an answer posted under the wrong one of the
            // two shows up in the list instead of vanishing into DefWindowProcW.
            if (msg == CUserBlockManager::kMsgSyncAdded || msg == CUserBlockManager::kMsgSyncReplace) {
                s_answers.emplace_back(msg, w);
                return 0;
            }
            return DefWindowProcW(h, msg, w, l);
        };
        wc.lpszClassName = L"CenterHubResultsToBlock";
        return RegisterClassExW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    HWND h = CreateWindowExW(0, L"CenterHubResultsToBlock", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    CUserBlockManager* pUser = CUserBlockManager::Instance();
    CArray<CMerch*, CMerch*> results;
    results.Add(Find(m.p, 1, L"600000"));
    // A missing window and an unknown block name are both refused on the spot. The single answer
    // counted further down also proves that neither call posted anything.
    EXPECT_FALSE(pUser->SyncAddMearchToSvr(L"自选股", results, nullptr, 0));
    EXPECT_FALSE(pUser->SyncAddMearchToSvr(L"没有的板块", results, h, 0));
    ASSERT_TRUE(pUser->SyncAddMearchToSvr(L"自选股", results, h, 0));
    Settle(m.p, [] { return !s_answers.empty(); });
    ASSERT_EQ(s_answers.size(), 1u);
    EXPECT_EQ(s_answers[0].first, UINT(CUserBlockManager::kMsgSyncAdded));
    // A wParam of 1 is the server's agreement; a refusal would carry 0.
    EXPECT_EQ(s_answers[0].second, WPARAM(1));
    DestroyWindow(h);
}
