// What the block dialogs share: their image list, the texts of a request that waits for the
// quote server, the block-definition step and the server's id of a new user block.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "afxstr.h"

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

} // namespace block_dialogs
