// The quote servers of the server-info file (config/ServerInfo.xml): the root's "QuoteInfo"
// element holds "Server" elements with "ServerName", "ServerIp", "ServerPort" and the optional
// "ServerNetType" (default 1); an element without one of the first three is skipped. The older
// shape, "Server" elements with "name", "addr", "port" and "netType" under the root, is read
// too. An entry whose address is "embedded" (or whose port is 0) names the market inside the
// program.
#pragma once

#include "afxstr.h"

#include <vector>

struct T_QuoteServerEntry {
    CString m_StrName;
    CString m_StrAddr;
    int m_iPort = 0;
    int m_iNetType = 1;
    bool IsEmbedded() const { return m_StrAddr.CompareNoCase(L"embedded") == 0 || m_iPort <= 0; }
};

// The entries in file order; false when the file is missing or does not parse (out empty).
bool ReadQuoteServers(const CString& StrPath, std::vector<T_QuoteServerEntry>& out);
