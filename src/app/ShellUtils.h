// Small free functions of the shell that other parts call: a SHA-1 digest as
// text, the URL-cache cleaner of downloads, a file's product version and
// modification time, and the local path of a downloadable resource.
//
// The number test IsAllNumbersAndDot and the download DownloadUrlToFile are
// commonlib's (included here so that callers of the shell find them): the
// download creates missing folders, replaces a read-only target, and never
// touches an existing file before the new one is complete (1 done; -1 an
// existing target could not be made writable; -2 the download failed or was
// cancelled, the old file unchanged).
#pragma once

#include "afxcoll.h"
#include "afxstr.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/HttpReq.h"
#include "wintime.h"

#include <string>

// The SHA-1 digest of the bytes of text up to its terminating zero, as 40
// lower-case hexadecimal digits; "SHA1 ERROR: Could not compute message
// digest." when it cannot be computed (a null text among others). The text
// stays valid until the calling thread's next call.
const char* Sha1Hex(const char* text);

// Removes from the URL cache the entries whose local file name (its last part,
// with the cache's "[n]" decoration dropped) equals one of names, ignoring
// case; cookie entries are left alone. False for an empty list; otherwise true
// when the cache was walked to its end.
bool ClearUrlCacheEntries(const CStringArray& names);

// The product version of a file as "%d.%d.%d.%d"; "0.0.0.0" for a file without
// a readable version resource.
CString GetFileProductVersionText(CString path);

// The file's last-modification time in seconds since 1970 (UTC); 0 when the
// file cannot be examined.
__time64_t GetFileModifyTime(CString path);

// A downloadable resource: its address, and where the downloaded file is kept.
struct T_ThirdResource {
    std::wstring m_StrUrl;
    // ".\thrdResource\" and the short name of the address (its last part, before
    // any query); empty when the address is empty.
    std::wstring GetThirdResourcePath() const;
};
