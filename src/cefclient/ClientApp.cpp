#include "cefclient/ClientApp.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "cefclient/CefEngine.h"
#include "cefclient/WndCef.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/Gatepass.h"
#include "commonlib/CodeFile.h"
#include "commonlib/EtcConfig.h"
#include "commonlib/GmtTime.h"
#include "commonlib/Json.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "line5/Line5Program.h"

#include <vector>

namespace {

bool g_bLibraryNotInitialised = true;

std::string CookieUtf8(const CString& Str)
{
    return std::string(CW2A(Str.GetString(), CP_UTF8));
}

CPlexarDoc* SessionDocument()
{
    return dynamic_cast<CPlexarDoc*>(GetAppDocument());
}

// The logged-in user of the document's center manager; null when nobody is.
CLoginUser* SessionUser()
{
    CPlexarDoc* pDoc = SessionDocument();
    return pDoc && pDoc->m_pAbsCenterManager ? pDoc->m_pAbsCenterManager->GetCurrentUser() : nullptr;
}

} // namespace

int ClientApp::InitCef(HINSTANCE)
{
    // The engine itself starts with the first page shown (CWndCef), with the settings of
    // the first call.
    if (g_bLibraryNotInitialised)
        CWndCef::SetEngineUserAgent(GetBrowserUserAgent());
    g_bLibraryNotInitialised = false;
    if (!SessionUser())
        return -1;
    const T_WebTokens Tokens = CHttpExtendDataManager::Instance()->GetWebTokens();
    std::vector<CookieConfig> aDomains;
    CCookieConfig::Instance()->GetCookies(aDomains);
    for (const CookieConfig& Entry : aDomains) {
        // The session opens the user's account: only the program's own service hosts get it.
        CString StrHost = Entry.m_strDomain;
        StrHost.TrimLeft(L'.');
        if (!CConfigManager::Instance()->IsTrustedPageUrl(L"https://" + StrHost + L"/"))
            continue;
        SetSessionCookie(Entry.m_strName, Entry.m_strDomain, L"rfToken", Tokens.m_StrRfToken);
        SetSessionCookie(Entry.m_strName, Entry.m_strDomain, L"scToken", Tokens.m_StrScToken);
        SetSessionCookie(Entry.m_strName, Entry.m_strDomain, L"token", Tokens.m_StrToken);
        SetSessionCookie(Entry.m_strName, Entry.m_strDomain, L"X-SessionId", Tokens.m_StrSessionId);
        SetSessionCookie(Entry.m_strName, Entry.m_strDomain, L"x-jwt", Tokens.m_StrJwt);
    }
    return -1;
}

void ClientApp::SetSessionCookie(const CString& StrEntry, const CString& StrDomain, const CString& StrName,
                                 const CString& StrValue)
{
    for (const CString* pText : {&StrEntry, &StrDomain, &StrName, &StrValue})
        if (pText->Find(L';') >= 0)
            return;
    T_CefCookie Cookie;
    Cookie.m_strUrl = "https://" + CookieUtf8(StrDomain);
    Cookie.m_strDomain = CookieUtf8(StrDomain);
    Cookie.m_strName = CookieUtf8(StrName);
    Cookie.m_strValue = CookieUtf8(StrValue);
    CWndCef::SetSessionCookies({Cookie});
}

void ClientApp::ShutdownCef() {}

bool ClientApp::IsLibraryInitialised()
{
    return !g_bLibraryNotInitialised;
}

CHttpExtendDataManager* CHttpExtendDataManager::Instance()
{
    static CHttpExtendDataManager s_Ins;
    return &s_Ins;
}

bool CHttpExtendDataManager::RegisterWithPlugin()
{
    CPlexarDoc* pDoc = SessionDocument();
    if (IsLine5Program()) {
        if (!pDoc || !pDoc->m_pGatepass)
            return false;
        pDoc->m_pGatepass->SetReplyNotify(this);
        m_bRegistered = true;
        return true;
    }
    if (!pDoc || !pDoc->m_pAuthClient)
        return false;
    pDoc->m_pAuthClient->RegisterExtendDataNotify(this);
    m_bRegistered = true;
    return true;
}

bool CHttpExtendDataManager::OnUserToken(const Json::Value& Value)
{
    if (Value.isNull())
        return false;
    if (Value.isObject()) {
        const Json::Value& Uid = Value["uid"];
        if (Uid.isInt())
            m_iUserId = Uid.asInt();
        else if (IsLine5Program() && Uid.isIntegral())
            m_iUserId = int(Uid.isInt64() ? Uid.asInt64() : Json::Int64(Uid.asUInt64()));
        const Json::Value& Token = Value["access_token"];
        if (Token.isString())
            m_strToken = Token.asString();
    }
    return true;
}

bool CHttpExtendDataManager::OnWebTokens(const Json::Value& Value, int iKind)
{
    if (IsLine5Program() || Value.isNull() || !SessionDocument())
        return false;
    struct Slot {
        const char* pszName;
        CString T_WebTokens::*pMember;
    };
    static const Slot kSlots[] = {
        {"rfToken", &T_WebTokens::m_StrRfToken},   {"scToken", &T_WebTokens::m_StrScToken},
        {"token", &T_WebTokens::m_StrToken},       {"X-SessionId", &T_WebTokens::m_StrSessionId},
        {"x-jwt", &T_WebTokens::m_StrJwt},
    };
    if (Value.isObject())
        for (const Slot& s : kSlots)
            if (Value[s.pszName].isString())
                m_WebTokens.*s.pMember = CString(CA2W(Value[s.pszName].asCString(), CP_UTF8));
    CLoginUser* pUser = SessionUser();
    if (!pUser)
        return false;
    const std::string strText = BuildTokenFileText(pUser->m_StrUserId, iKind);
    // Sealed in the private folder: the tokens open the user's web session. One file that
    // cannot be written does not keep the other from being written.
    for (const CString& StrPath : {GetTokenFilePath(), GetPhoneTokenFilePath()}) {
        CCodeFile::RegisterSecretFile(StrPath);
        CCodeFile::WritePlainFile(StrPath, strText);
    }
    return true;
}

CString CHttpExtendDataManager::GetTokenFilePath()
{
    return CPathFactory::GetPrivatePath() + L"auth.json";
}

CString CHttpExtendDataManager::GetPhoneTokenFilePath()
{
    return CPathFactory::GetPrivatePath() + L"auth_phone.json";
}

std::string CHttpExtendDataManager::BuildTokenFileText(const CString& StrUserId, int iKind) const
{
    Json::Value File(Json::objectValue);
    File["telAuth"] = iKind == 7;
    File["rfToken"] = CookieUtf8(m_WebTokens.m_StrRfToken);
    File["scToken"] = CookieUtf8(m_WebTokens.m_StrScToken);
    File["token"] = CookieUtf8(m_WebTokens.m_StrToken);
    File["X-SessionId"] = CookieUtf8(m_WebTokens.m_StrSessionId);
    File["x-jwt"] = CookieUtf8(m_WebTokens.m_StrJwt);
    File["userAgent"] = CookieUtf8(GetBrowserUserAgent());
    File["channel"] = "PC";
    File["deviceId"] = CookieUtf8(CConfigManager::Instance()->GetVersionNo());
    File["userId"] = CookieUtf8(StrUserId);
    File["time"] = CookieUtf8(CGmtTime::GetTickCount().Format(L"%Y-%m-%d"));
    std::string strText = Json::FastWriter().write(File);
    if (!strText.empty() && strText.back() == '\n')
        strText.pop_back();
    return strText;
}
