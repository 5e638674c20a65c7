// The line-5 program's block lists, taken from the block tree of the block configuration
// (top blocks and their children) where vexa lists block collections. The views, dialogs and
// menus that list blocks call these in krvnmain (IsLine5Program) and keep their collection
// code for vexa.
#pragma once

#include "afx.h"
#include "afxcoll.h"

#include <functional>

class CBlockConfig;
class CBlockLikeMarket;
class CMerch;
class CNewMenu;

namespace line5 {

typedef CArray<CBlockLikeMarket*, CBlockLikeMarket*> CBlockPtrArray;
typedef std::function<bool(const CBlockLikeMarket& Top, const CBlockPtrArray& aChildren)> TopBlockTest;
typedef std::function<void(const CBlockLikeMarket& Top, const CBlockPtrArray& aChildren)> TopBlockVisit;

// The walk the block lists share over the block tree: every top block that has children and
// that Keep takes goes to Visit with its children, in the configuration's order.
void ForEachTopBlockWithChildren(const TopBlockTest& Keep, const TopBlockVisit& Visit);

// The curated top block that the block menus and the scatter chart leave out.
extern const wchar_t kCuratedBlockName[];  // "精选"
// True when the name is the curated block's, both compared in the current language form.
bool IsCuratedBlockName(const CString& StrName);

// A block menu's column break before item iItem of a menu of iCount items: columns of 30 for
// 150 items or more when bWide, else of 20.
UINT BlockMenuColumnBreak(int iItem, int iCount, bool bWide);
// A block name in a menu of top blocks: longer than 7 characters, its first 6 and "...".
CString ShortMenuBlockName(const CString& StrName);

// The menu of every top block (entry -1 of a block menu tab): one sub-menu per top block
// other than the market classes' (the tree's counterpart of collection 2), taken when it has
// children and its first child is a normal or a market-class block; bQuoteList also leaves
// out the curated block and lays a sub-menu of 150 entries or more in columns of 30. Entries
// are uCmdBase + block id, checked on iCurBlockId. False when no sub-menu was added.
bool AppendTopBlockMenus(CNewMenu& Menu, UINT uCmdBase, int iCurBlockId, bool bQuoteList);
// The children of one block as entries uCmdBase + block id (columns of 20), checked on
// iCurBlockId; false when the block does not exist or has no children.
bool AppendChildBlockItems(CNewMenu& Menu, int iBlockId, UINT uCmdBase, int iCurBlockId);

// A merchandise's industry: the name (current language form) of the first of its blocks whose
// parent block is an industry block; empty when none is.
CString MerchIndustryName(const CMerch* pMerch);
CString MerchIndustryName(int iMarketId, const CString& StrCode);

// The block report's tabs: the top blocks that are industry, concept, territory or style
// blocks, in the configuration's order.
void GetBlockReportClassIds(CArray<int, int>& aIds);
// The block report's rows of a class (its children; an industry child only at level 2); for
// the class -2, the children of the classes of aTabIds from the second on, skipping a class
// without children or whose first child is neither a normal nor a user block.
void GetBlockReportRows(int iClassId, const CArray<int, int>& aTabIds, CArray<int, int>& aRows);
// The markets the block report attends for those rows' blocks: of market-class, normal, user
// and HS A child blocks only.
void GetBlockReportMarkets(const CArray<int, int>& aRows, CArray<int, int>& aMarkets);

// The scatter chart's block tabs: the top blocks that have children, a named first child and
// are user, industry, territory, concept, market-class or style blocks, the curated one left out.
void GetStarryBlockIds(CArray<int, int>& aIds);

// The time-and-sales statistics view's industries (the industry blocks of level 2) and its
// default industry (the first of them, else 1999).
void GetStatisticIndustryBlocks(CBlockPtrArray& aBlocks);
int GetDefaultStatisticIndustryBlock();

// The block-membership dialog's "板块类别": the block's parent block's name; empty without one.
CString BlockClassName(const CBlockLikeMarket* pBlock);

// The price panel's block names of a merchandise: those of all its blocks that are not user
// blocks, in order; false when there are none.
bool GetPriceTabBlockNames(const CMerch* pMerch, CStringArray& aNames);

}  // namespace line5
