// The message-centre client's callbacks. The program registers one connection callback
// and one data callback for the process; the client's transport calls them on the thread it
// runs on. Registration and dispatch may happen on different threads.
#pragma once

#include <string>

namespace http_client {

// A change of the connection (the notice's code is the transport's).
using CallHttpConn = void (*)(int iNotice);
// A JSON text pushed by the server (narrow, as received).
using CallHttpData = void (*)(const std::string& strJson);

class CHttpClient {
public:
    // Null unregisters. The last registration wins.
    static void SetCallHttpConn(CallHttpConn pfn);
    static void SetCallHttpData(CallHttpData pfn);
    static CallHttpConn GetCallHttpConn();
    static CallHttpData GetCallHttpData();

    // For the transport: hands a notice or a pushed text to the registered callback; false
    // when none is registered (the notice or text is dropped).
    static bool DispatchConn(int iNotice);
    static bool DispatchData(const std::string& strJson);
};

} // namespace http_client
