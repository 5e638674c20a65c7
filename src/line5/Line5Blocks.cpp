/*
 * Turns the block configuration's tree into the id lists, names and menu entries that views show.
 * Nothing is cached here, so a result reflects the configuration at the time of the call. The
 * block report runs in three steps: GetBlockReportClassIds gives the tabs, GetBlockReportRows
 * turns a tab into block ids, and GetBlockReportMarkets turns those ids into markets. The
 * top-block menus and the chart tabs share ForEachTopBlockWithChildren and differ in the test and
 * the action they pass.
 */
#include "line5/Line5Blocks.h"

#include "centerhub/BlockConfig.h"
#include "ctrlpack/NewMenu.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

#include <algorithm>

namespace line5 {

const wchar_t kCuratedBlockName[] = L"精选";

namespace {

constexpr int kStatisticDefaultBlock = 1999;  // 全部A股 of the daily statistics
constexpr int kIndustryChildLevel = 2;

CBlockConfig* Config() { return CBlockConfig::Instance(); }

bool Contains(const CArray<int, int>& a, int v)
{
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i] == v)
            return true;
    return false;
}

}  // namespace

bool IsCuratedBlockName(const CString& StrName)
{
    return LgConvertTS(StrName) == LgConvertTS(kCuratedBlockName);
}

UINT BlockMenuColumnBreak(int iItem, int iCount, bool bWide)
{
    // With bWide, 150 items break before items 30, 60, 90 and 120; 149 items break before 20, 40
    // and so on.
    const int iColumn = bWide && iCount >= 150 ? 30 : 20;
    // Item 0 needs its own test because 0 % iColumn is 0 too, and would ask for a break before the
    // first entry.
    return iItem > 0 && iItem % iColumn == 0 ? MF_MENUBARBREAK : 0;
}

CString ShortMenuBlockName(const CString& StrName)
{
    return StrName.GetLength() > 7 ? StrName.Left(6) + L"..." : StrName;
}

void ForEachTopBlockWithChildren(const TopBlockTest& Keep, const TopBlockVisit& Visit)
{
    CBlockConfig* pConfig = Config();
    CBlockPtrArray aTops;
    pConfig->GetTopBlocks(aTops);
    for (INT_PTR i = 0; i < aTops.GetSize(); ++i) {
        CBlockPtrArray aChildren;
        pConfig->GetChildBlocks(aTops[i]->m_blockInfo.m_iBlockId, aChildren);
        // Emptiness is tested before Keep runs, so Keep may read aChildren[0] without checking the
        // size; both tests in this file rely on that. The array lives for one pass, so Visit must
        // not hold on to the reference.
        if (!aChildren.IsEmpty() && Keep(*aTops[i], aChildren))
            Visit(*aTops[i], aChildren);
    }
}

bool AppendTopBlockMenus(CNewMenu& Menu, UINT uCmdBase, int iCurBlockId, bool bQuoteList)
{
    CBlockConfig* pConfig = Config();
    bool bAny = false;
    auto Keep = [&](const CBlockLikeMarket& Top, const CBlockPtrArray& aChildren) {
        if (Top.m_blockInfo.m_iBlockId == CBlockConfig::TopBlockIdOf(CBlockConfig::ECIMarketClass))
            return false;
        if (bQuoteList && IsCuratedBlockName(Top.m_blockInfo.m_StrBlockName))
            return false;
        // The first child alone decides for the whole sub-menu; later children of another kind are
        // listed with it.
        const int iFirst = aChildren[0]->m_blockInfo.m_iBlockId;
        return pConfig->IsNormalBlock(iFirst) || pConfig->IsMarketClassBlock(iFirst);
    };
    ForEachTopBlockWithChildren(Keep, [&](const CBlockLikeMarket& Top, const CBlockPtrArray& aChildren) {
        CNewMenu* pPopup = Menu.AppendODPopupMenu(Top.m_blockInfo.m_StrBlockName);
        if (!pPopup)
            return;
        bAny = true;
        const int iCount = int(aChildren.GetSize());
        for (int j = 0; j < iCount; ++j) {
            const CBlockInfo& Info = aChildren[j]->m_blockInfo;
            // With uCmdBase 5000, block 12 gets command 5012. Only the label is shortened, so two
            // names cut to the same text still give different commands.
            pPopup->AppendODMenu(ShortMenuBlockName(Info.m_StrBlockName),
                                 MF_OWNERDRAW | (Info.m_iBlockId == iCurBlockId ? MF_CHECKED : 0) |
                                     BlockMenuColumnBreak(j, iCount, bQuoteList),
                                 uCmdBase + UINT(Info.m_iBlockId));
        }
    });
    return bAny;
}

bool AppendChildBlockItems(CNewMenu& Menu, int iBlockId, UINT uCmdBase, int iCurBlockId)
{
    CBlockConfig* pConfig = Config();
    if (!pConfig->FindBlock(iBlockId))
        return false;
    CBlockPtrArray aChildren;
    pConfig->GetChildBlocks(iBlockId, aChildren);
    if (aChildren.IsEmpty())
        return false;
    // Columns of 20 counted over the whole menu (a heading may come first).
    for (INT_PTR j = 0; j < aChildren.GetSize(); ++j) {
        const CBlockInfo& Info = aChildren[j]->m_blockInfo;
        // The item count before the append is the new entry's index. After one heading the first
        // child is item 1, so the first break falls before the child at j = 19, which is item 20.
        Menu.AppendODMenu(Info.m_StrBlockName,
                          MF_OWNERDRAW | (Info.m_iBlockId == iCurBlockId ? MF_CHECKED : 0) |
                              BlockMenuColumnBreak(int(Menu.GetMenuItemCount()), 0, false),
                          uCmdBase + UINT(Info.m_iBlockId));
    }
    return true;
}

CString MerchIndustryName(int iMarketId, const CString& StrCode)
{
    CBlockConfig* pConfig = Config();
    CBlockPtrArray aBlocks;
    pConfig->GetBlocksByMerch(iMarketId, StrCode, aBlocks);
    // The parent's kind is tested, not the block's own, and the search stops at the first match,
    // so the order of aBlocks decides when several fit.
    for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i)
        if (pConfig->IsIndustryBlock(aBlocks[i]->m_blockInfo.m_iParentId))
            return LgConvertTS(aBlocks[i]->m_blockInfo.m_StrBlockName);
    return CString();
}

CString MerchIndustryName(const CMerch* pMerch)
{
    return pMerch ? MerchIndustryName(pMerch->GetMarketId(), pMerch->GetCode()) : CString();
}

void GetBlockReportClassIds(CArray<int, int>& aIds)
{
    aIds.RemoveAll();
    CBlockConfig* pConfig = Config();
    CArray<int, int> aTops;
    pConfig->GetTopBlockIds(aTops);
    for (INT_PTR i = 0; i < aTops.GetSize(); ++i) {
        const int id = aTops[i];
        // Children are not looked at here, so a class without any still gets a tab, and its rows
        // come out empty.
        if (pConfig->IsIndustryBlock(id) || pConfig->IsConceptBlock(id) || pConfig->IsTerritoryBlock(id) ||
            pConfig->IsStyleBlock(id))
            aIds.Add(id);
    }
}

namespace {

// The rows one class gives; bTestFirst: skip it unless its first child is a normal or a user
// block (the class -2).
void AppendClassRows(int iClassId, bool bTestFirst, CArray<int, int>& aRows)
{
    CBlockConfig* pConfig = Config();
    // Rows are appended without clearing aRows, which lets the class -2 gather several classes in
    // one array.
    const CBlockLikeMarket* pClass = pConfig->FindBlock(iClassId);
    if (!pClass)
        return;
    CBlockPtrArray aChildren;
    pConfig->GetChildBlocks(pClass->m_blockInfo.m_iBlockId, aChildren);
    if (aChildren.IsEmpty())
        return;
    const int iFirst = aChildren[0]->m_blockInfo.m_iBlockId;
    if (bTestFirst && !pConfig->IsNormalBlock(iFirst) && !pConfig->IsUserBlock(iFirst))
        return;
    for (INT_PTR i = 0; i < aChildren.GetSize(); ++i) {
        const CBlockInfo& Info = aChildren[i]->m_blockInfo;
        // The level limit binds industry blocks only; other kinds pass at any level.
        if (pConfig->IsIndustryBlock(Info.m_iBlockId) && Info.m_iLevel != kIndustryChildLevel)
            continue;
        aRows.Add(Info.m_iBlockId);
    }
}

}  // namespace

void GetBlockReportRows(int iClassId, const CArray<int, int>& aTabIds, CArray<int, int>& aRows)
{
    // This clears aRows before aTabIds is read, so the two arguments must be different arrays.
    aRows.RemoveAll();
    if (iClassId != -2) {
        AppendClassRows(iClassId, false, aRows);
        return;
    }
    // Entry 0 is not read: tabs {-2, 10, 20} give the children of 10, then those of 20, and a list
    // of one entry gives no rows.
    for (INT_PTR i = 1; i < aTabIds.GetSize(); ++i)
        AppendClassRows(aTabIds[i], true, aRows);
}

void GetBlockReportMarkets(const CArray<int, int>& aRows, CArray<int, int>& aMarkets)
{
    aMarkets.RemoveAll();
    CBlockConfig* pConfig = Config();
    for (INT_PTR i = 0; i < aRows.GetSize(); ++i) {
        const int id = aRows[i];
        if (!pConfig->IsMarketClassBlock(id) && !pConfig->IsNormalBlock(id) && !pConfig->IsUserBlock(id) &&
            !pConfig->IsHSAChildBlock(id))
            continue;
        const CBlockLikeMarket* pBlock = pConfig->FindBlock(id);
        if (!pBlock)
            continue;
        const auto& aMerchs = pBlock->m_blockInfo.m_aSubMerchs;
        // Null merchandise is skipped and a market goes in once, in order of first appearance:
        // markets 0, 1000, 0 give {0, 1000}.
        for (INT_PTR k = 0; k < aMerchs.GetSize(); ++k)
            if (aMerchs[k] && !Contains(aMarkets, aMerchs[k]->GetMarketId()))
                aMarkets.Add(aMerchs[k]->GetMarketId());
    }
}

void GetStarryBlockIds(CArray<int, int>& aIds)
{
    aIds.RemoveAll();
    CBlockConfig* pConfig = Config();
    auto Keep = [pConfig](const CBlockLikeMarket& Top, const CBlockPtrArray& aChildren) {
        const int id = Top.m_blockInfo.m_iBlockId;
        // The walk ensures that a first child entry exists, not that it is non-null, so the
        // pointer is tested before its name is read.
        if (IsCuratedBlockName(Top.m_blockInfo.m_StrBlockName) || !aChildren[0] ||
            aChildren[0]->m_blockInfo.m_StrBlockName.IsEmpty())
            return false;
        return pConfig->IsUserBlock(id) || pConfig->IsIndustryBlock(id) || pConfig->IsTerritoryBlock(id) ||
               pConfig->IsConceptBlock(id) || pConfig->IsMarketClassBlock(id) || pConfig->IsStyleBlock(id);
    };
    ForEachTopBlockWithChildren(Keep, [&aIds](const CBlockLikeMarket& Top, const CBlockPtrArray&) {
        aIds.Add(Top.m_blockInfo.m_iBlockId);
    });
}

void GetStatisticIndustryBlocks(CBlockPtrArray& aBlocks)
{
    Config()->GetIndustryLevelBlocks(kIndustryChildLevel, aBlocks);
}

int GetDefaultStatisticIndustryBlock()
{
    CBlockPtrArray aBlocks;
    GetStatisticIndustryBlocks(aBlocks);
    // Without a level 2 industry the caller still gets a block id, the constant one, which is not
    // looked up here.
    return aBlocks.IsEmpty() ? kStatisticDefaultBlock : aBlocks[0]->m_blockInfo.m_iBlockId;
}

CString BlockClassName(const CBlockLikeMarket* pBlock)
{
    if (!pBlock)
        return CString();
    const CBlockLikeMarket* pParent = Config()->FindBlock(pBlock->m_blockInfo.m_iParentId);
    return pParent ? pParent->m_blockInfo.m_StrBlockName : CString();
}

bool GetPriceTabBlockNames(const CMerch* pMerch, CStringArray& aNames)
{
    aNames.RemoveAll();
    if (!pMerch)
        return false;
    CBlockConfig* pConfig = Config();
    CBlockPtrArray aBlocks;
    pConfig->GetBlocksByMerch(pMerch->GetMarketId(), pMerch->GetCode(), aBlocks);
    // The user-block test is on the block itself, and names go in as stored, without the language
    // conversion that MerchIndustryName applies.
    for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i)
        if (!pConfig->IsUserBlock(aBlocks[i]->m_blockInfo.m_iBlockId))
            aNames.Add(aBlocks[i]->m_blockInfo.m_StrBlockName);
    return aNames.GetSize() > 0;
}

}  // namespace line5
