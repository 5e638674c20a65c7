// One broker trade program of the user's list ("我的交易") and the rules every part of the
// trade corner shares: which names a program may carry, where its files go, its checksum.
// Programs and their descriptions come from the trade service's page and are untrusted: a
// name that could leave the program's own folder is refused, and a zip is unpacked only when
// its SHA-256 is the one the service gave.
#pragma once

#include "afxstr.h"

#include <string>

struct T_TradeItem {
    CString brokerName;   // drawn on the card
    CString appName;      // the card's lower text
    CString shortcut;     // broker code: the key (any case), the program's folder
    int type = 1;         // carried and stored
    int isDefault = 0;    // the program the frame's trade button starts
    CString run;          // the file to start, relative to the program's folder
    CString url;          // the zip's file name on the service and in the zip cache
    CString logo;         // the logo's file name on the service and in the logo folder
    CString sha256;       // the zip's SHA-256, lower-case hex
    int needDownload = 0; // runtime: the card downloads when it is initialised
    int isDownload = 0;   // the program is unpacked with its run file present
};

namespace trade_prog {

// A single file or folder name: not empty, no separator, drive colon, control character or
// character Windows refuses in names, not "." or "..", not starting with '.'.
bool IsPlainName(const CString& StrName);
// The last part of a name, path or address (before any '?' or '#'), trimmed.
CString ReduceToPlainName(const CString& StrName);
// A path of plain names below the program's folder ("bin/trade.exe"; '\' or '/'), with '/'.
// Empty when the text is empty or any part is not a plain name.
CString SafeRunPath(const CString& StrRun);
// Lower-case 64-digit hex, or empty when the text is not a SHA-256.
CString NormalSha256(const CString& StrHex);

// Reduces shortcut, url and logo to plain names, checks run and the checksum. False with the
// reason (shown to the user) when the item may not be downloaded or kept. An empty logo is
// allowed (the default logo shows); bNeedChecksum false for items read back from the
// configuration file, whose program is unpacked already.
bool SanitizeItem(T_TradeItem& Item, bool bNeedChecksum, CString& StrReason);

// The trade service's base address ("alias://tradeDownload") and page ("alias://tradeSet");
// empty when none is configured.
CString DownloadBase();
CString ServicePage();
// Whether an address is served from the configured trade service's host (the host of its
// page or of its download base; http or https, port included, any case).
bool IsTradeServiceUrl(const CString& StrUrl);

// Files of a user's programs.
CString ProgramFolder(const CString& StrUser, const CString& StrShortcut);  // ends with '/'
CString ProgramFile(const CString& StrUser, const T_TradeItem& Item);
CString ZipFolder(const CString& StrShortcut);                              // ends with '/'
CString ZipFile(const T_TradeItem& Item);
CString LogoFile(const CString& StrLogo);
// The zip's address on the service: base/shortcut/url?rd=<seconds>; empty without a base.
CString ZipUrl(const T_TradeItem& Item, unsigned int uiStamp);
CString LogoUrl(const CString& StrLogo);

// The file's SHA-256 in lower-case hex; empty when it cannot be read.
CString FileSha256(const CString& StrPath);
// The logged-in user's name (empty without a document or a center manager).
CString CurrentUser();

}  // namespace trade_prog
