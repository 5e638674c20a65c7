#include "config/UserInfoFile.h"
#include "line5/Line5Program.h"

#include "commonlib/CodeConvert.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "afx.h"

#include <string>

namespace {
const char kUserInfo[] = "UserInfo";
const char kUser[] = "User";

std::string Utf8(const CString& s) { return UnicodeToUtf8(s.GetString()); }
std::string Num(int i) { return std::to_string(i); }

int StoredServerIndex(const T_UsersInfo& User, int iServerCount)
{
    return User.m_iServerIndex < 0 || User.m_iServerIndex >= iServerCount ? 0 : User.m_iServerIndex;
}

// The document of an older release: <UserInfo> as the root, users as <User name=...>
// with only the frame's switches. Rebuilt in today's layout; the switches are kept.
void ConvertOldLayout(TiXmlDocument& doc)
{
    TiXmlDocument fresh;
    TiXmlElement* pInfo = static_cast<TiXmlElement*>(
        ConstructPlexarAppXmlDocHeader(fresh, kUserInfo, "1.0")->LinkEndChild(new TiXmlElement(kUserInfo)));
    for (const TiXmlElement* p = doc.RootElement()->FirstChildElement(kUser); p; p = p->NextSiblingElement(kUser)) {
        const char* pszName = p->Attribute("name");
        if (!pszName || !*pszName)
            continue;
        TiXmlElement* pUser = static_cast<TiXmlElement*>(pInfo->LinkEndChild(new TiXmlElement(kUser)));
        pUser->SetAttribute("UserName", pszName);
        pUser->SetAttribute("UserPwd", "");
        pUser->SetAttribute("bSave", "0");
        pUser->SetAttribute("bLastUser", "0");
        pUser->SetAttribute("ServerIndex", "0");
        pUser->SetAttribute("EnvIndex", "0");
        pUser->SetAttribute("bAutoLogin", Num(GetXmlAttrInt(p, "autoLogin", 0) != 0).c_str());
        pUser->SetAttribute("bShowScToolBar", Num(GetXmlAttrInt(p, "showScToolBar", 0) != 0).c_str());
        pUser->SetAttribute("bLoginType", "1");  // that release logged in by account only
        pUser->SetAttribute("bAutoLoginPhone", Num(GetXmlAttrInt(p, "autoLoginPhone", 1) != 0).c_str());
    }
    doc = fresh;
}

enum class EOpen {
    Missing,  // no file
    Kept,     // unreadable and still in place: never written over
    Aside,    // unreadable, moved aside (the user is told): a new file may be written
    Unusable, // read, but without <UserInfo>: a new file may be written
    Ready,
};

// The <UserInfo> element of the file. A file of the older layout is converted and, with
// bRewrite, written back at once so it is read in that layout only this time.
EOpen OpenUserInfo(TiXmlDocument& doc, TiXmlElement*& pInfo, bool bRewrite)
{
    pInfo = nullptr;
    const CString StrPath = CPathFactory::GetUserInfoPath();
    const EUserXml state = LoadUserXmlDoc(doc, StrPath.GetString());
    if (state == EUserXml::Missing)
        return EOpen::Missing;
    if (state == EUserXml::Damaged)
        return ::GetFileAttributesW(StrPath.GetString()) != INVALID_FILE_ATTRIBUTES ? EOpen::Kept : EOpen::Aside;
    TiXmlElement* pRoot = doc.RootElement();
    if (!pRoot)
        return EOpen::Unusable;
    if (pRoot->ValueStr() == kUserInfo) {
        ConvertOldLayout(doc);
        if (bRewrite)
            SaveTiXmlDoc(doc, StrPath.GetString());
        pRoot = doc.RootElement();
    }
    pInfo = pRoot->FirstChildElement(kUserInfo);
    return pInfo ? EOpen::Ready : EOpen::Unusable;
}

T_UsersInfo ReadUser(const TiXmlElement* p)
{
    T_UsersInfo u;
    u.m_StrUserName = GetXmlAttrW(p, "UserName").c_str();
    u.m_StrPassword = GetXmlAttrW(p, "UserPwd").c_str();
    u.m_iSavePassword = GetXmlAttrInt(p, "bSave", 0);
    u.m_iLastUser = GetXmlAttrInt(p, "bLastUser", 0);
    u.m_iServerIndex = GetXmlAttrInt(p, "ServerIndex", 0);
    u.m_iEnvIndex = GetXmlAttrInt(p, "EnvIndex", 0);
    u.m_iAutoLogin = GetXmlAttrInt(p, "bAutoLogin", 0);
    u.m_iShowScToolBar = GetXmlAttrInt(p, "bShowScToolBar", 0);
    u.m_iLoginType = GetXmlAttrInt(p, LoginTypeAttribute(), 0);
    u.m_iAutoLoginPhone = GetXmlAttrInt(p, "bAutoLoginPhone", 1);
    return u;
}

// Sets the attributes of every user named exactly StrUser; false when none is.
bool StoreAttributes(const CString& StrUser, std::initializer_list<std::pair<const char*, std::string>> attrs)
{
    if (StrUser.IsEmpty())
        return false;
    TiXmlDocument doc;
    TiXmlElement* pInfo = nullptr;
    if (OpenUserInfo(doc, pInfo, false) != EOpen::Ready)
        return false;
    const std::string strName = Utf8(StrUser);
    bool bFound = false;
    for (TiXmlElement* p = pInfo->FirstChildElement(kUser); p; p = p->NextSiblingElement(kUser)) {
        const char* pszName = p->Attribute("UserName");
        if (!pszName || strName != pszName)
            continue;
        bFound = true;
        for (const auto& a : attrs)
            p->SetAttribute(a.first, a.second.c_str());
    }
    return bFound && SaveTiXmlDoc(doc, CPathFactory::GetUserInfoPath().GetString());
}

} // namespace

bool LoadUserInfo(std::vector<T_UsersInfo>& aUsers, int* piServerIndex)
{
    TiXmlDocument doc;
    TiXmlElement* pInfo = nullptr;
    const EOpen open = OpenUserInfo(doc, pInfo, true);
    if (open == EOpen::Missing || open == EOpen::Kept || open == EOpen::Aside || !doc.RootElement() ||
        !doc.RootElement()->FirstChildElement())
        return false;
    if (!pInfo)
        return true;  // another first element: nothing of ours in it
    aUsers.clear();
    for (const TiXmlElement* p = pInfo->FirstChildElement(kUser); p; p = p->NextSiblingElement(kUser)) {
        T_UsersInfo u = ReadUser(p);
        if (u.m_StrUserName.IsEmpty())
            continue;
        if (piServerIndex)
            *piServerIndex = u.m_iServerIndex;
        aUsers.push_back(u);
    }
    return true;
}

bool WriteUserInfoFile(const T_UsersInfo& User, int iServerCount)
{
    if (User.m_StrUserName.IsEmpty())
        return false;
    auto attr = [](const char* pszName, const std::string& strValue) {
        return std::string(pszName) + "=\"" + XmlEscape(strValue) + "\"";
    };
    std::string text = "<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n"
                       "<XMLDATA version=\"1.0\" app = \"plexar\" data = \"UserInfo\">\n"
                       "<UserInfo><User  ";
    text += attr("UserName", Utf8(User.m_StrUserName)) + " ";
    text += attr("UserPwd", User.m_iSavePassword ? Utf8(User.m_StrPassword) : std::string()) + " ";
    text += attr("bSave", Num(User.m_iSavePassword)) + " ";
    text += attr("bLastUser", "1") + " ";
    text += attr("ServerIndex", Num(StoredServerIndex(User, iServerCount))) + " ";
    text += attr("EnvIndex", "1") + " ";
    text += attr("bAutoLogin", Num(User.m_iAutoLogin)) + " ";
    text += attr("bShowScToolBar", Num(User.m_iShowScToolBar)) + " ";
    text += attr(LoginTypeAttribute(), Num(User.m_iLoginType)) + " ";
    text += attr("bAutoLoginPhone", Num(User.m_iAutoLoginPhone)) + "/>\n";
    text += "</UserInfo>\n</XMLDATA>";
    return SaveXmlFile(CPathFactory::GetUserInfoPath().GetString(), text.c_str());
}

bool SaveUserInfo(const T_UsersInfo& User, int iServerCount)
{
    if (User.m_StrUserName.IsEmpty())
        return false;
    TiXmlDocument doc;
    TiXmlElement* pInfo = nullptr;
    switch (OpenUserInfo(doc, pInfo, false)) {
    case EOpen::Kept:
        return false;
    case EOpen::Missing:
    case EOpen::Aside:
    case EOpen::Unusable:
        return WriteUserInfoFile(User, iServerCount);
    case EOpen::Ready:
        break;
    }
    const std::string strName = Utf8(User.m_StrUserName);
    const std::string strPwd = User.m_iSavePassword ? Utf8(User.m_StrPassword) : std::string();
    const std::string strServer = Num(StoredServerIndex(User, iServerCount));
    auto fill = [&](TiXmlElement* p, const char* pszEnv) {
        p->SetAttribute("UserPwd", strPwd.c_str());
        p->SetAttribute("bSave", Num(User.m_iSavePassword).c_str());
        p->SetAttribute("bLastUser", "1");
        p->SetAttribute("ServerIndex", strServer.c_str());
        p->SetAttribute("EnvIndex", pszEnv);
        p->SetAttribute("bAutoLogin", Num(User.m_iAutoLogin).c_str());
        p->SetAttribute(LoginTypeAttribute(), Num(User.m_iLoginType).c_str());
        // krvnmain keeps an existing user's phone switch.
        if (*pszEnv == '1' || !IsLine5Program())
            p->SetAttribute("bAutoLoginPhone", Num(User.m_iAutoLoginPhone).c_str());
    };
    bool bFound = false;
    for (TiXmlElement* p = pInfo->FirstChildElement(kUser); p; p = p->NextSiblingElement(kUser)) {
        const char* pszName = p->Attribute("UserName");
        if (pszName && strName == pszName) {
            bFound = true;
            fill(p, "0");
        } else {
            p->SetAttribute("bLastUser", "0");
        }
    }
    if (!bFound) {
        TiXmlElement* p = static_cast<TiXmlElement*>(pInfo->LinkEndChild(new TiXmlElement(kUser)));
        p->SetAttribute("UserName", strName.c_str());
        fill(p, "1");
    }
    return SaveTiXmlDoc(doc, CPathFactory::GetUserInfoPath().GetString());
}

bool SaveUserAutoLoginFlags(const CString& StrUser, bool bAutoLogin, bool bAutoLoginPhone)
{
    return StoreAttributes(StrUser, {{"bAutoLogin", bAutoLogin ? "1" : "0"}, {"bAutoLoginPhone", bAutoLoginPhone ? "1" : "0"}});
}

bool SaveUserShowScToolBar(const CString& StrUser, bool bShow)
{
    return StoreAttributes(StrUser, {{"bShowScToolBar", bShow ? "1" : "0"}});
}

bool SaveUserServerIndex(const CString& StrUser, int iServerIndex)
{
    return StoreAttributes(StrUser, {{"ServerIndex", Num(iServerIndex)}});
}

bool LoadUserLoginFlags(const CString& StrUser, T_UserLoginFlags& Flags)
{
    std::vector<T_UsersInfo> aUsers;
    if (StrUser.IsEmpty() || !LoadUserInfo(aUsers))
        return false;
    for (const T_UsersInfo& u : aUsers) {
        if (u.m_StrUserName == StrUser) {
            Flags.m_bAutoLogin = u.m_iAutoLogin != 0;
            Flags.m_bAutoLoginPhone = u.m_iAutoLoginPhone != 0;
            Flags.m_bShowScToolBar = u.m_iShowScToolBar != 0;
            return true;
        }
    }
    return false;
}
