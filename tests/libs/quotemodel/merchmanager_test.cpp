/*
 * Checks the key that identifies a merchandise by market and code, and the manager that holds
 * breeds, their markets and the merchandise in them. A fixture fills a fresh manager with two
 * breeds, three markets and five merchandises. The tests then reach the same objects by key, code
 * alone, keyword, free text and neighbour. Pointers are compared by identity, so a lookup that
 * returned a copy would fail. Expected result orders follow the order in which SetUp adds things,
 * so changing that order changes what the tests expect.
 */
#include "quotemodel_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

using namespace qmtest;

// Code 000001 in market 1000 must sort after 600000 in market 1, which shows that the market
// outranks the code and compares as a number.
TEST(MerchKey, OrdersByMarketThenCodeAndHashesEqualKeysEqually)
{
    // The pair {1, 600000} is here twice: sorting keeps both, while the set further down drops
    // one, so five keys become four.
    std::vector<CMerchKey> keys = {{1000, L"000001"}, {1, L"600000"}, {0, L"000001"}, {1, L"000001"}, {1, L"600000"}};
    std::sort(keys.begin(), keys.end());
    const std::vector<CMerchKey> sorted = {{0, L"000001"}, {1, L"000001"}, {1, L"600000"}, {1, L"600000"}, {1000, L"000001"}};
    EXPECT_EQ(keys, sorted);

    EXPECT_EQ(CMerchKey(1, L"600000"), CMerchKey(1, L"600000"));
    EXPECT_NE(CMerchKey(1, L"600000"), CMerchKey(0, L"600000"));
    EXPECT_TRUE(CMerchKey(1, L"600000").IsSameMerch(1, L"600000"));
    // The second code is joined from two pieces, so equal hashes must come from the characters and
    // not from where the string is stored.
    EXPECT_EQ(std::hash<CMerchKey>()(CMerchKey(1, L"600000")), std::hash<CMerchKey>()(CMerchKey(1, CString(L"600") + L"000")));

    // Same code in two markets must not collide into one entry.
    std::unordered_set<CMerchKey> set(keys.begin(), keys.end());
    EXPECT_EQ(set.size(), 4u);

    // CMap is a separate container from unordered_set, so keeping one code apart in two markets is
    // checked in it as well.
    CMap<CMerchKey, const CMerchKey&, int, int> map;
    map[CMerchKey(0, L"000001")] = 1;
    map[CMerchKey(1000, L"000001")] = 2;
    int v = 0;
    EXPECT_TRUE(map.Lookup(CMerchKey(1000, L"000001"), v));
    EXPECT_EQ(v, 2);
}

// Googletest builds a new fixture object for each test, so a test may add merchandise or clear the
// manager without touching the others.
class MerchManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CBreed* sh = mgr.AddBreed(0, L"上海");
        CBreed* sz = mgr.AddBreed(1, L"深圳");
        // StockMarketInfo fills in the A-share name and report type. Both are replaced for the two
        // index markets, so that the name 上海A股 finds only shA and the report type tells an index
        // from a stock.
        CMarketInfo idx = StockMarketInfo(0);
        idx.m_StrCnName = L"上海指数";
        idx.m_eMarketReportType = ERTExp;
        shIndex = mgr.AddMarket(*sh, idx);
        shA = mgr.AddMarket(*sh, StockMarketInfo(1));
        CMarketInfo szInfo = StockMarketInfo(1000);
        szInfo.m_StrCnName = L"深圳指数";
        szInfo.m_eMarketReportType = ERTExp;
        szIndex = mgr.AddMarket(*sz, szInfo);

        // Info sets no market id; AddMerch takes it from the market given.
        mgr.AddMerch(*shIndex, Info(L"000001", L"上证指数", L"SZZS"));
        mgr.AddMerch(*shA, Info(L"600000", L"浦发银行", L"PFYH"));
        mgr.AddMerch(*shA, Info(L"600036", L"招商银行", L"ZSYH"));
        mgr.AddMerch(*shA, Info(L"600519", L"贵州茅台", L"GZMT"));
        mgr.AddMerch(*szIndex, Info(L"399001", L"深证成指", L"SZCZ"));
    }

    CMerchManager mgr;
    CMarket* shIndex = nullptr;
    CMarket* shA = nullptr;
    CMarket* szIndex = nullptr;
};

TEST_F(MerchManagerTest, FindsByCodeAndMarket)
{
    CMerch* p = nullptr;
    ASSERT_TRUE(mgr.FindMerch(L"600519", 1, p));
    EXPECT_EQ(p->m_MerchInfo.m_StrMerchCnName, CString(L"贵州茅台"));
    EXPECT_EQ(p->m_MerchInfo.m_iMarketId, 1);  // taken from the market
    EXPECT_EQ(&p->m_Market, shA);
    EXPECT_EQ(p->GetReportType(), ERTStockCn);
    // p still points to the merchandise found above, so the null check after this proves that a
    // failed lookup clears its output.
    EXPECT_FALSE(mgr.FindMerch(L"600519", 0, p));
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(mgr.FindMerch(L"600000", 1), mgr.FindMerch(CString(L"600000"), 1));
    EXPECT_EQ(mgr.GetMerchCount(), 5);

    // Adding an existing key gives the existing merchandise.
    EXPECT_EQ(mgr.AddMerch(*shA, Info(L"600000", L"other")), mgr.FindMerch(L"600000", 1));
    // Still three: the repeated key was not appended to the market's list.
    EXPECT_EQ(shA->m_MerchsPtr.GetSize(), 3);

    CMarket* m = nullptr;
    EXPECT_TRUE(mgr.FindMarket(1000, m));
    EXPECT_EQ(m, szIndex);
    EXPECT_TRUE(mgr.FindMarket(CString(L"上海A股"), m));
    EXPECT_EQ(m, shA);
    CBreed* b = nullptr;
    EXPECT_TRUE(mgr.FindBreed(CString(L"深圳"), b));
    EXPECT_EQ(b->m_MarketListPtr.GetSize(), 1);
}

TEST_F(MerchManagerTest, FindsByCodeAloneAcrossMarkets)
{
    // 000001 is both the Shanghai composite (market 0, an index) and a stock listed later.
    mgr.AddMerch(*shA, Info(L"000001", L"(test stock)"));
    CMerch* p = nullptr;
    ASSERT_TRUE(mgr.FindMerch(CString(L"000001"), p));
    EXPECT_EQ(p->GetMarketId(), 0);  // first market in id order
    // With 1 as the third argument the answer moves from market 0, whose report type is ERTExp, to
    // market 1, which is ERTStockCn.
    ASSERT_TRUE(mgr.FindMerch(CString(L"000001"), p, 1));
    EXPECT_EQ(p->GetMarketId(), 1);  // a stock market preferred
    EXPECT_FALSE(mgr.FindMerch(CString(L"999999"), p));
}

TEST_F(MerchManagerTest, PrevAndNextWrapWithinTheMarket)
{
    // Market 1 lists 600000, 600036 and 600519 in that order, so these two are the ends where
    // wrapping must happen.
    CMerch* first = mgr.FindMerch(L"600000", 1);
    CMerch* last = mgr.FindMerch(L"600519", 1);
    CMerch* p = nullptr;
    ASSERT_TRUE(mgr.FindNextMerch(first, p));
    EXPECT_EQ(p->GetCode(), CString(L"600036"));
    ASSERT_TRUE(mgr.FindNextMerch(last, p));
    EXPECT_EQ(p, first);
    ASSERT_TRUE(mgr.FindPrevMerch(first, p));
    EXPECT_EQ(p, last);
    EXPECT_FALSE(mgr.FindPrevMerch(nullptr, p));
    EXPECT_EQ(p, nullptr);
    // A single merchandise is its own neighbour.
    ASSERT_TRUE(mgr.FindNextMerch(mgr.FindMerch(L"399001", 1000), p));
    EXPECT_EQ(p->GetCode(), CString(L"399001"));
}

TEST_F(MerchManagerTest, QuickSearchByCodeInitialsAndName)
{
    CArray<CMerch*, CMerch*> found;
    // 600519 does not start with 6000 and stays out.
    ASSERT_EQ(mgr.FindMerchsByKeyword(L"6000", found), 2);
    EXPECT_EQ(found[0]->GetCode(), CString(L"600000"));
    EXPECT_EQ(found[1]->GetCode(), CString(L"600036"));

    ASSERT_EQ(mgr.FindMerchsByKeyword(L"sz", found), 2);  // initials, case-insensitive, market order
    EXPECT_EQ(found[0]->GetCode(), CString(L"000001"));
    EXPECT_EQ(found[1]->GetCode(), CString(L"399001"));

    // Codes first, then initials: "6" matches codes only; "Z" initials (招商, and no code).
    ASSERT_EQ(mgr.FindMerchsByKeyword(L"z", found), 1);
    // Initials match from their start: SZZS, SZCZ and GZMT contain a Z further in but are not
    // found, only ZSYH is.
    EXPECT_EQ(found[0]->GetCode(), CString(L"600036"));

    // 银行 stands at the end of both bank names, so names match at any position. The optional third
    // argument in the next call caps the number of results.
    EXPECT_EQ(mgr.FindMerchsByKeyword(L"银行", found), 2);
    EXPECT_EQ(mgr.FindMerchsByKeyword(L"银行", found, 1), 1);
    EXPECT_EQ(mgr.FindMerchsByPinyin(L"GZ", found), 1);
    EXPECT_EQ(found[0]->GetCode(), CString(L"600519"));
    EXPECT_EQ(mgr.FindMerchsByKeyword(L"", found), 0);
}

TEST_F(MerchManagerTest, CodesInTextAndExchangeCodes)
{
    CArray<CMerch*, CMerch*> found;
    // The second 600519 is dropped, 12345 is no known code, and the results keep the order of
    // first appearance.
    EXPECT_EQ(mgr.FindMerchsInText(L"买入600519，卖出 600000 和600519; 12345", found), 2);
    EXPECT_EQ(found[0]->GetCode(), CString(L"600519"));
    EXPECT_EQ(found[1]->GetCode(), CString(L"600000"));

    CArray<int, int> only;
    only.Add(1000);
    // Limits the text search to market 1000, so 600519 from market 1 is no longer reported.
    mgr.InitMacketList(only);
    EXPECT_EQ(mgr.FindMerchsInText(L"600519 399001", found), 1);
    EXPECT_EQ(found[0]->GetCode(), CString(L"399001"));

    EXPECT_EQ(CMerchManager::GeneratorHSCode(mgr.FindMerch(L"600519", 1)), CString(L"SH600519"));
    EXPECT_EQ(CMerchManager::GeneratorHSCode(mgr.FindMerch(L"399001", 1000)), CString(L"SZ399001"));
    EXPECT_EQ(CMerchManager::GeneratorHSCode(nullptr), CString());
}

TEST_F(MerchManagerTest, IteratesInBreedMarketAndListOrder)
{
    CArray<CMerch*, CMerch*> all;
    mgr.GetAllMerchs(all);
    // Index 0 is the Shanghai index, 1 to 3 are the stocks of market 1, and 4 belongs to the
    // second breed.
    ASSERT_EQ(all.GetSize(), 5);
    EXPECT_EQ(all[0]->GetCode(), CString(L"000001"));
    EXPECT_EQ(all[3]->GetCode(), CString(L"600519"));
    EXPECT_EQ(all[4]->GetCode(), CString(L"399001"));
    mgr.Clear();
    EXPECT_EQ(mgr.GetMerchCount(), 0);
    EXPECT_EQ(mgr.FindMerch(L"600519", 1), nullptr);
    EXPECT_EQ(mgr.m_BreedListPtr.GetSize(), 0);
}
