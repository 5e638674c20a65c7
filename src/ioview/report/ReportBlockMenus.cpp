/*
 * Fills owner-drawn menus with blocks, each entry's command id being the caller's base plus the
 * block id, so a handler gets the block back by subtracting the base. Each function first asks
 * IsLine5Program and then works either on the block tree or on the block collections of
 * CBlockConfig. AppendClassBlocks relies on HasClassMenu to turn away an unknown class before it
 * looks the class up again. Nothing is kept between calls.
 */
#include "ioview/report/ReportBlockMenus.h"

#include "centerhub/BlockConfig.h"
#include "ctrlpack/NewMenu.h"
#include "line5/Line5Blocks.h"
#include "line5/Line5Program.h"

namespace blockMenus {

bool AppendAllClasses(CNewMenu& Menu, UINT uCmdBase, int iCurBlockId, bool bQuoteList)
{
    if (IsLine5Program())
        return line5::AppendTopBlockMenus(Menu, uCmdBase, iCurBlockId, bQuoteList);
    CBlockConfig* pConfig = CBlockConfig::Instance();
    CArray<int, int> aIds;
    pConfig->GetCollectionIdArray(aIds);
    for (INT_PTR i = 0; i < aIds.GetSize(); ++i) {
        // The market class becomes a null collection, so the same test below skips it and ids that
        // have no collection.
        CBlockCollection* pCollection =
            aIds[i] == CBlockConfig::ECIMarketClass ? nullptr : pConfig->GetBlockCollectionById(aIds[i]);
        if (!pCollection)
            continue;
        CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
        pCollection->GetValidBlocks(aBlocks);
        // Only the first valid block's type is looked at: 0 or 1 lets the whole collection in.
        if (aBlocks.IsEmpty() || (aBlocks[0]->m_blockInfo.GetBlockType() != 0 && aBlocks[0]->m_blockInfo.GetBlockType() != 1))
            continue;
        CNewMenu* pPopup = Menu.AppendODPopupMenu(pCollection->m_StrName);
        const int iCount = int(aBlocks.GetSize());
        for (int j = 0; pPopup && j < iCount; ++j) {
            const CBlockInfo& Info = aBlocks[j]->m_blockInfo;
            pPopup->AppendODMenu(line5::ShortMenuBlockName(Info.m_StrBlockName),
                                 MF_OWNERDRAW | (Info.m_iBlockId == iCurBlockId ? MF_CHECKED : 0) |
                                     line5::BlockMenuColumnBreak(j, iCount, false),
                                 uCmdBase + UINT(Info.m_iBlockId));
        }
    }
    return true;
}

bool HasClassMenu(int iId)
{
    CBlockConfig* pConfig = CBlockConfig::Instance();
    if (!IsLine5Program())
        return pConfig->GetBlockCollectionById(iId) != nullptr;
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aChildren;
    if (!pConfig->FindBlock(iId))
        return false;
    pConfig->GetChildBlocks(iId, aChildren);
    return !aChildren.IsEmpty();
}

bool AppendClassBlocks(CNewMenu& Menu, int iId, UINT uCmdBase, int iCurBlockId)
{
    if (!HasClassMenu(iId))
        return false;
    if (IsLine5Program())
        return line5::AppendChildBlockItems(Menu, iId, uCmdBase, iCurBlockId);
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
    // The collection is not tested for null here because HasClassMenu has just found it under the
    // same id.
    CBlockConfig::Instance()->GetBlockCollectionById(iId)->GetValidBlocks(aBlocks);
    for (INT_PTR j = 0; j < aBlocks.GetSize(); ++j) {
        const CBlockInfo& Info = aBlocks[j]->m_blockInfo;
        // The break position is the menu's current item count, so entries the caller added earlier
        // shift the columns.
        Menu.AppendODMenu(Info.m_StrBlockName,
                          MF_OWNERDRAW | (Info.m_iBlockId == iCurBlockId ? MF_CHECKED : 0) |
                              line5::BlockMenuColumnBreak(int(Menu.GetMenuItemCount()), 0, false),
                          uCmdBase + UINT(Info.m_iBlockId));
    }
    return true;
}

}  // namespace blockMenus
