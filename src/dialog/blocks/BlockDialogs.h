// What the block dialogs share: their image list, the texts of a request that waits for the
// quote server, the block-definition step and the server's id of a new user block.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "afxstr.h"

class CListCtrl;
class CMerch;
class CMerchManager;
struct T_Block;

namespace block_dialogs {

// The merchandise manager of the application document's center manager; null without one.
CMerchManager* AppMerchManager();
// A merchandise's name in the interface's script.
CString MerchShownName(const CMerch* pMerch);
// The 16-pixel block images (bitmap 287, white transparent); false when the bitmap is missing.
bool CreateBlockImageList(CImageList& List);
// A second request while one waits for the server.
CString WaitingText();
// A request the server did not answer in time.
CString NoAnswerText();
// OK on a market or block that went away after the list was filled.
CString GoneText();
// The block-definition dialog for a new block (bEdit false) or for Block: false when
// cancelled, else Block holds the entered name, short name, colour and head type.
bool RunBlockDefinition(CWnd* pParent, T_Block& Block, bool bEdit);
// The id the logged-in user's server block list gives the named block; -1 when none.
int FindServerBlockId(const CString& StrName);
// The line-5 program's rows of a block of the block tree: its children, named in the current
// language form (a market class's in its language's names), each holding its block id. False,
// and the list left as it was, when the block has no children.
bool FillChildBlockRows(CListCtrl& List, int iBlockId, int iImage);

} // namespace block_dialogs
