// The embedded browser's application object. The engine (Qt WebEngine) starts on
// demand, with the first page a browser window shows (CWndCef), so the process's
// start-up initialises nothing; after the login InitCef hands the web session to the
// engine as cookies of the configured cookie domains.
#pragma once

#include "centerhub/Components.h"  // T_WebTokens, iExtendDataNotify
#include "wintypes.h"

#include <memory>
#include <string>

class ClientApp {
public:
    ClientApp() = default;
    explicit ClientApp(int iProcessKind) : m_iProcessKind(iProcessKind) {}
    // The first call marks the library as started (it starts with its first page); once a
    // user is logged in, every call sets the session cookies: for each configured cookie
    // domain of a service host, the five web tokens in the order rfToken, scToken, token,
    // X-SessionId, x-jwt. Returns -1 (this process is no sub-process of the engine).
    int InitCef(HINSTANCE hInstance);
    // One session cookie for https://<domain>; nothing when a text holds ";".
    static void SetSessionCookie(const CString& StrEntry, const CString& StrDomain, const CString& StrName,
                                 const CString& StrValue);
    void ShutdownCef();
    int GetProcessKind() const { return m_iProcessKind; }
    static bool IsLibraryInitialised();

private:
    int m_iProcessKind = 1;
};

// The counted reference the application holds.
typedef std::shared_ptr<ClientApp> ClientAppRef;

// The receiver of the login's web session from the authentication client: the portal
// user id and access token (the login copies both into the document) and the five web
// tokens (the browser's session cookies), which it also writes, with the client's data,
// to the token files auth.json and auth_phone.json of the private folder, sealed.
// Its values are written and read on the UI thread.
class CHttpExtendDataManager : public iExtendDataNotify {
public:
    static CHttpExtendDataManager* Instance();
    // Registers with the authentication component of the document's center manager (in
    // krvnmain the document's gatepass); false without an application, a document or that
    // component.
    bool RegisterWithPlugin();
    bool IsRegistered() const { return m_bRegistered; }
    int GetUserId() const { return m_iUserId; }
    const char* GetAccessToken() const { return m_strToken.c_str(); }
    void SetUserData(int iUserId, const std::string& strTokenUtf8)
    {
        m_iUserId = iUserId;
        m_strToken = strTokenUtf8;
    }

    // uid (a 32-bit integer; in krvnmain any integral number, taken as 32 bits) and
    // access_token (a string) of the value; other types are ignored. False for a null value.
    bool OnUserToken(const Json::Value& Value) override;
    // The tokens of the value that are strings replace the kept ones; then, with a logged-in
    // user, writes the token files (telAuth true for kind 7). False for a null value, without
    // a document, or without a logged-in user (the tokens are kept all the same). krvnmain
    // takes no token-refresh reply: false, nothing kept or written.
    bool OnWebTokens(const Json::Value& Value, int iKind) override;
    T_WebTokens GetWebTokens() override { return m_WebTokens; }

    // krvnmain's QR reply of the authentication component: "result"."uuid" holds a prefix, a
    // comma and the Base64 text of the login window's QR picture, saved as PNG at
    // StrImagePath. False, writing nothing, for a reply that does not parse, fails IsCodeOk or
    // HasResult, has no comma, or whose text is no picture, and for a path outside the user's
    // private folder.
    bool OnQrReply(const std::string& strReplyJson, const CString& StrImagePath) override;
    // "code" is an integer equal to 0.
    static bool IsCodeOk(const Json::Value& Value);
    static bool HasResult(const Json::Value& Value);
    // "message" from UTF-8; empty when missing or not a text.
    static CString GetMessageText(const Json::Value& Value);

    // The token files' full names (private folder).
    static CString GetTokenFilePath();
    static CString GetPhoneTokenFilePath();
    // The token file's JSON text for the user id and login kind (compact, members sorted).
    std::string BuildTokenFileText(const CString& StrUserId, int iKind) const;

private:
    bool m_bRegistered = false;
    int m_iUserId = 0;
    std::string m_strToken;
    T_WebTokens m_WebTokens;
};
