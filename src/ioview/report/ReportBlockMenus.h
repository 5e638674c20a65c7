// The block menus of the quote list's tabs and of its tab bar: the blocks of every block class
// or of one class, as entries of a command base plus the block id. A class is a block
// collection in vexa and a top block of the block tree in krvnmain (IsLine5Program).
#pragma once

#include "afx.h"

class CNewMenu;

namespace blockMenus {

// The menu of every class (entry -1): one sub-menu per class other than the market classes'
// whose first block is a normal (or, in krvnmain, a market-class) block, its names cut to 6
// characters and "...", checked on iCurBlockId, columns of 20. bQuoteList: krvnmain also
// leaves out the curated block and lays a sub-menu of 150 entries or more in columns of 30.
// True in vexa; in krvnmain true when a sub-menu was added.
bool AppendAllClasses(CNewMenu& Menu, UINT uCmdBase, int iCurBlockId, bool bQuoteList);
// Whether class iId has a menu of its own: a collection of that id in vexa (an empty one
// too); a block with children in krvnmain.
bool HasClassMenu(int iId);
// The blocks of class iId after what the menu holds (columns of 20 counted over the menu),
// checked on iCurBlockId; false (nothing added) when HasClassMenu is false.
bool AppendClassBlocks(CNewMenu& Menu, int iId, UINT uCmdBase, int iCurBlockId);

}  // namespace blockMenus
