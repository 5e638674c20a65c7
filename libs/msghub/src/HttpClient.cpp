/*
 * Keeps the two process-wide callbacks in atomics, so registering and dispatching need no lock.
 */
#include "msghub/HttpClient.h"

#include <atomic>

namespace http_client {
namespace {
std::atomic<CallHttpConn> g_pfnConn{nullptr};
std::atomic<CallHttpData> g_pfnData{nullptr};
} // namespace

void CHttpClient::SetCallHttpConn(CallHttpConn pfn) { g_pfnConn.store(pfn); }
void CHttpClient::SetCallHttpData(CallHttpData pfn) { g_pfnData.store(pfn); }
CallHttpConn CHttpClient::GetCallHttpConn() { return g_pfnConn.load(); }
CallHttpData CHttpClient::GetCallHttpData() { return g_pfnData.load(); }

bool CHttpClient::DispatchConn(int iNotice)
{
    // One load serves both the test and the call, so unregistering in between cannot yield null;
    // the callback already loaded still runs.
    const CallHttpConn pfn = g_pfnConn.load();
    if (!pfn)
        return false;
    pfn(iNotice);
    return true;
}

bool CHttpClient::DispatchData(const std::string& strJson)
{
    const CallHttpData pfn = g_pfnData.load();
    if (!pfn)
        return false;
    pfn(strJson);
    return true;
}

} // namespace http_client
