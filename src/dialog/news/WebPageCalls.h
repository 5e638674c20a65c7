// The calls every web window of the news dialogs and views makes into its page:
// "updateUserConfig" (the display style: skin, rise colour, language, fonts), sent on skin
// and language changes, and "updateStockCode" ({"marketId", "merchCode"}), sent when the
// shown merchandise changes. Each goes to one browser only: a browser without a page
// (id -1) gets nothing, since the bridge would take -1 for every page of the program.
// UI thread only.
#pragma once

#include "afxstr.h"

namespace Json { class Value; }
class CMerch;

// The style the page receives: the program's web style text, parsed. False (Params null)
// when the text does not parse or parses to null.
bool BuildUserConfigParams(Json::Value& Params);
// {"marketId": the market id, "merchCode": the code in UTF-8}.
Json::Value BuildStockCodeParams(int iMarketId, const CString& StrMerchCode);

// Sends "updateUserConfig" to the page of the browser; nothing when the style does not
// parse or the browser has no page. Returns how many pages were called (0 or 1).
int SendUpdateUserConfig(int iBrowserId);
// Sends "updateStockCode" for the merchandise; nothing without a merchandise or a page.
int SendUpdateStockCode(int iBrowserId, int iMarketId, const CString& StrMerchCode);
int SendUpdateStockCode(int iBrowserId, const CMerch* pMerch);
