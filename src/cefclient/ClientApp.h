// The embedded browser's application object. The engine (Qt WebEngine) starts on
// demand, with the first page a browser window shows (CWndCef), so the process's
// start-up has nothing to initialise: InitCef reports false, which start-up accepts
// (it does not examine the result).
#pragma once

#include "wintypes.h"

#include <memory>
#include <string>

class ClientApp {
public:
    explicit ClientApp(int iProcessKind);
    // Process start-up of the browser: nothing to do here (see above), so false.
    bool InitCef(HINSTANCE hInstance);
    void ShutdownCef();
    int GetProcessKind() const { return m_iProcessKind; }
    static bool IsLibraryInitialised();

private:
    int m_iProcessKind;
};

// The counted reference the application holds.
typedef std::shared_ptr<ClientApp> ClientAppRef;

// Keeps the portal user id and access token that the authentication component's
// data carries; the login copies both into the document.
class CHttpExtendDataManager {
public:
    static CHttpExtendDataManager* Instance();
    // Registers with the authentication component of the document's center manager;
    // false without an application, a document or that component.
    bool RegisterWithPlugin();
    bool IsRegistered() const { return m_bRegistered; }
    int GetUserId() const { return m_iUserId; }
    const char* GetAccessToken() const { return m_strToken.c_str(); }
    void SetUserData(int iUserId, const std::string& strTokenUtf8)
    {
        m_iUserId = iUserId;
        m_strToken = strTokenUtf8;
    }

private:
    bool m_bRegistered = false;
    int m_iUserId = 0;
    std::string m_strToken;
};
