/*
 * Checks how a block description holds a merchandise list, sorts it locally into a second array
 * and shows one or the other according to the sort mode. The fixture builds one market with four
 * merchandises, and the tests copy them into a description or hand them over inside a user or
 * configured block. They then drive the sort or the kind setters and compare the outcome as a list
 * of codes. Descriptions hold plain pointers to merchandise, so the fixture's manager has to
 * outlive them.
 */
#include "stores/BlockDesc.h"

#include "centerhub/BlockConfig.h"
#include "centerhub/BlockManager.h"
#include "centerhub/ReportScheme.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Given order, price order and name order all differ, in both directions, so a shown list tells
// which sort produced it. By price ascending it is 600002, 600004, 600001, 600003; by name
// ascending 600003, 600004, 600002, 600001.
class BlockDescFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        CBreed* breed = manager.AddBreed(0, L"上海");
        CMarketInfo info;
        info.m_iMarketId = 0;
        info.m_StrCnName = L"上证A股";
        market = manager.AddMarket(*breed, info);
        const struct {
            const wchar_t* code;
            const wchar_t* name;
            float price;
        } rows[] = {{L"600001", L"乙", 12.5f}, {L"600002", L"甲", 3.25f}, {L"600003", L"丙", 40.f}, {L"600004", L"丁", 7.f}};
        for (const auto& r : rows) {
            CMerchInfo mi;
            mi.m_iMarketId = 0;
            mi.m_StrMerchCode = r.code;
            mi.m_StrMerchCnName = r.name;
            CMerch* m = manager.AddMerch(*market, mi);
            // The price record has to exist before a test changes a price, because
            // UnchangedSortRunsAgainOnlyWhenForced goes through m_pRealtimePrice directly.
            m->GetOrCreateRealtimePrice()->m_fPriceNew = r.price;
            merchs.push_back(m);
        }
    }

    void Fill(T_BlockDesc& desc) const
    {
        // Emptied first so that filling a description twice does not double the list.
        desc.m_aMerchs.RemoveAll();
        for (CMerch* m : merchs)
            desc.m_aMerchs.Add(m);
    }

    // A null entry becomes the text "null", so a hole in the array shows up as a failed comparison
    // and not as a crash.
    static std::vector<CString> CodesOf(const CArray<CMerch*, CMerch*>& a)
    {
        std::vector<CString> out;
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            out.push_back(a[i] ? a[i]->GetCode() : CString(L"null"));
        return out;
    }

    CMerchManager manager;
    CMarket* market = nullptr;
    std::vector<CMerch*> merchs;
};

using Codes = std::vector<CString>;

}  // namespace

TEST_F(BlockDescFixture, NewRecordDescribesNothingAndShowsItsMerchandiseAsGiven)
{
    T_BlockDesc desc;
    EXPECT_EQ(desc.m_eType, T_BlockDesc::EBTNone);
    EXPECT_EQ(desc.m_iId, -1);
    EXPECT_EQ(desc.m_pMarket, nullptr);
    EXPECT_EQ(desc.m_iServerSortKey, -1);
    EXPECT_EQ(desc.m_iServerSortColumn, -1);
    // Mode 0 means unsorted, and 200 is the field value that SetSort takes as no field at all.
    EXPECT_EQ(desc.GetSortMode(), 0);
    EXPECT_EQ(desc.GetSortField(), 200);
    Fill(desc);
    EXPECT_EQ(CodesOf(desc.GetShowMerchs()), (Codes{L"600001", L"600002", L"600003", L"600004"}));
    EXPECT_TRUE(desc.GetSortedMerchs().IsEmpty());
}

TEST_F(BlockDescFixture, LocalSortByPriceAndByName)
{
    struct Case {
        int field;
        int mode;
        Codes shown;
    };
    const Case cases[] = {
        {CReportScheme::ERHPriceNew, 1, {L"600003", L"600001", L"600004", L"600002"}},  // descending
        {CReportScheme::ERHPriceNew, 2, {L"600002", L"600004", L"600001", L"600003"}},  // ascending
        // Names in pinyin order: 丙 bing, 丁 ding, 甲 jia, 乙 yi.
        {CReportScheme::ERHMerchName, 2, {L"600003", L"600004", L"600002", L"600001"}},
        {CReportScheme::ERHMerchName, 1, {L"600001", L"600002", L"600004", L"600003"}},
    };
    for (const Case& c : cases) {
        // A new description for each case, since sort state left over from the previous case could
        // decide whether SetSort sorts at all.
        T_BlockDesc desc;
        Fill(desc);
        desc.SetSort(c.field, c.mode);
        EXPECT_EQ(desc.GetSortMode(), c.mode);
        EXPECT_EQ(desc.GetSortField(), c.field);
        // With mode 1 the prices shown run 40, 12.5, 7, 3.25; with mode 2 they run the other way.
        EXPECT_EQ(CodesOf(desc.GetShowMerchs()), c.shown) << c.field << " " << c.mode;
        EXPECT_EQ(CodesOf(desc.GetSortedMerchs()), c.shown);
    }
}

TEST_F(BlockDescFixture, SortFieldNoneStoresTheModeButLeavesTheSortedArray)
{
    T_BlockDesc desc;
    Fill(desc);
    // A mode other than 0 switches the display to the sorted array even though field 200 fills
    // nothing, so four merchandises are held and none is shown.
    desc.SetSort(200, 1);
    EXPECT_EQ(desc.GetSortMode(), 1);
    EXPECT_TRUE(desc.GetShowMerchs().IsEmpty());  // the (empty) sorted array is what shows

    desc.SetSort(CReportScheme::ERHPriceNew, 2);
    ASSERT_EQ(desc.GetSortedMerchs().GetSize(), 4);
    // Field 200 leaves the array as the price sort made it: the order is still ascending although
    // the stored mode is now 1.
    desc.SetSort(200, 1);
    EXPECT_EQ(CodesOf(desc.GetShowMerchs()), (Codes{L"600002", L"600004", L"600001", L"600003"}));  // stale
    // Mode 0 goes back to m_aMerchs in its given order, whatever the sorted array holds.
    desc.SetSort(CReportScheme::ERHPriceNew, 0);
    EXPECT_EQ(CodesOf(desc.GetShowMerchs()), (Codes{L"600001", L"600002", L"600003", L"600004"}));
}

TEST_F(BlockDescFixture, UnchangedSortRunsAgainOnlyWhenForced)
{
    T_BlockDesc desc;
    Fill(desc);
    desc.SetSort(CReportScheme::ERHPriceNew, 2);
    merchs[2]->m_pRealtimePrice->m_fPriceNew = 1.f;  // 600003 now the cheapest
    desc.m_aMerchs.RemoveAt(0);                      // and 600001 gone
    // Same field and same mode, so nothing is sorted: the shown list still has the old price order
    // and still contains 600001, which is no longer in m_aMerchs. After changing prices or the
    // list, a caller has to force the sort.
    desc.SetSort(CReportScheme::ERHPriceNew, 2);
    EXPECT_EQ(CodesOf(desc.GetShowMerchs()), (Codes{L"600002", L"600004", L"600001", L"600003"}));
    // Forced, the sort starts again from m_aMerchs with the current prices 1, 3.25 and 7.
    desc.SetSort(CReportScheme::ERHPriceNew, 2, true);
    EXPECT_EQ(CodesOf(desc.GetShowMerchs()), (Codes{L"600003", L"600002", L"600004"}));
}

TEST_F(BlockDescFixture, CopiesOwnTheirArrays)
{
    T_BlockDesc desc;
    desc.m_eType = T_BlockDesc::EBTUserBlock;
    desc.m_iId = 7;
    desc.m_StrBlockName = L"自选股";
    desc.m_iServerSortKey = 73;
    Fill(desc);
    desc.SetSort(CReportScheme::ERHPriceNew, 1);

    T_BlockDesc copy(desc);
    T_BlockDesc assigned;
    assigned = desc;
    T_BlockDesc& self = assigned;
    assigned = self;  // self-assignment keeps everything
    // The assigned description is checked after its self-assignment, so an operator that emptied
    // its arrays before copying would fail here.
    for (T_BlockDesc* c : {&copy, &assigned}) {
        EXPECT_EQ(c->m_eType, T_BlockDesc::EBTUserBlock);
        EXPECT_EQ(c->m_iId, 7);
        EXPECT_EQ(c->m_StrBlockName, L"自选股");
        EXPECT_EQ(c->m_iServerSortKey, 73);
        EXPECT_EQ(c->GetSortMode(), 1);
        EXPECT_EQ(c->GetSortField(), int(CReportScheme::ERHPriceNew));
        EXPECT_EQ(CodesOf(c->GetShowMerchs()), CodesOf(desc.GetShowMerchs()));
    }
    // Emptying both arrays of the copy must leave the source with its four entries. The arrays are
    // separate, while the CMerch objects they point to are shared.
    copy.m_aMerchs.RemoveAll();
    copy.m_aMerchsSorted.RemoveAll();
    EXPECT_EQ(desc.m_aMerchs.GetSize(), 4);
    EXPECT_EQ(desc.GetSortedMerchs().GetSize(), 4);
}

TEST_F(BlockDescFixture, DescriptionsOfUserAndConfiguredBlocksAndOfMarkets)
{
    T_Block user;
    user.m_StrName = L"自选股";
    // Added in reverse code order, so the expected list shows that a block's own order is kept.
    user.m_aMerchs.Add(merchs[1]);
    user.m_aMerchs.Add(merchs[0]);
    CBlockLikeMarket config;
    config.m_blockInfo.m_iBlockId = 4071;
    config.m_blockInfo.m_StrBlockName = L"银行";
    config.m_blockInfo.m_aSubMerchs.Add(merchs[3]);

    struct Case {
        const char* what;
        T_BlockDesc desc;
        int type;
        int id;
        const wchar_t* name;
        CMarket* market;
        Codes shown;
    };
    // A user block given by name alone and a market both start with an empty list; a market
    // description carries the market pointer and takes the market's id, here 0.
    const Case cases[] = {
        {"user block by name", T_BlockDesc::OfUserBlock(CString(L"自选股")), T_BlockDesc::EBTUserBlock, -1, L"自选股",
         nullptr, {}},
        {"user block", T_BlockDesc::OfUserBlock(user), T_BlockDesc::EBTUserBlock, -1, L"自选股", nullptr,
         {L"600002", L"600001"}},
        {"user block, merchandise given", T_BlockDesc::OfUserBlock(L"板块一", &config.m_blockInfo.m_aSubMerchs),
         T_BlockDesc::EBTUserBlock, -1, L"板块一", nullptr, {L"600004"}},
        {"configured block", T_BlockDesc::OfConfigBlock(config), T_BlockDesc::EBTLogicBlock, 4071, L"银行", nullptr,
         {L"600004"}},
        // A user block the configuration holds opens by its name, not its id.
        {"configured user block", T_BlockDesc::OfConfigBlock(config, true), T_BlockDesc::EBTUserBlock, -1, L"银行",
         nullptr, {L"600004"}},
        {"market", T_BlockDesc::OfMarket(*market), T_BlockDesc::EBTMarket, 0, L"上证A股", market, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.desc.m_eType, c.type) << c.what;
        EXPECT_EQ(c.desc.m_iId, c.id) << c.what;
        EXPECT_EQ(c.desc.m_StrBlockName, c.name) << c.what;
        EXPECT_EQ(c.desc.m_pMarket, c.market) << c.what;
        EXPECT_EQ(CodesOf(c.desc.GetShowMerchs()), c.shown) << c.what;
        EXPECT_EQ(c.desc.GetSortMode(), 0) << c.what;
    }
}

TEST_F(BlockDescFixture, ANewKindReplacesTheListButKeepsTheSorts)
{
    CBlockLikeMarket config;
    config.m_blockInfo.m_iBlockId = 12;
    config.m_blockInfo.m_StrBlockName = L"券商";
    config.m_blockInfo.m_aSubMerchs.Add(merchs[2]);

    T_BlockDesc desc;
    desc.SetMarket(*market);
    Fill(desc);
    desc.m_iServerSortKey = 73;
    desc.SetSort(CReportScheme::ERHPriceNew, 2);

    // The new kind replaces type, id, name, market and list, but the sort settings belong to the
    // view and stay. The list is read from m_aMerchs, because with mode 2 GetShowMerchs would
    // return the sorted array.
    desc.SetConfigBlock(config);
    EXPECT_EQ(desc.m_eType, T_BlockDesc::EBTLogicBlock);
    EXPECT_EQ(desc.m_iId, 12);
    EXPECT_EQ(desc.m_pMarket, nullptr);  // no market left behind
    EXPECT_EQ(CodesOf(desc.m_aMerchs), (Codes{L"600003"}));
    EXPECT_EQ(desc.GetSortMode(), 2);
    EXPECT_EQ(desc.GetSortField(), int(CReportScheme::ERHPriceNew));
    EXPECT_EQ(desc.m_iServerSortKey, 73);

    desc.SetUserBlock(L"自选股");
    EXPECT_EQ(desc.m_eType, T_BlockDesc::EBTUserBlock);
    EXPECT_EQ(desc.m_iId, -1);
    EXPECT_TRUE(desc.m_aMerchs.IsEmpty());  // the block's former merchandise is not kept
    // By now the sort mode has survived three changes of kind: to a configured block, to a user
    // block and back to a market.
    desc.SetMarket(*market);
    EXPECT_EQ(desc.m_pMarket, market);
    EXPECT_EQ(desc.m_StrBlockName, L"上证A股");
    EXPECT_EQ(desc.GetSortMode(), 2);
}
