#include "config/UserInfoFile.h"

#include "commonlib/CodeConvert.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "afx.h"

namespace {
const char kRoot[] = "UserInfo";
const char kUser[] = "User";

TiXmlElement* FindUser(TiXmlElement* pRoot, const std::string& strName)
{
    for (TiXmlElement* p = pRoot ? pRoot->FirstChildElement(kUser) : nullptr; p; p = p->NextSiblingElement(kUser)) {
        const char* pszName = p->Attribute("name");
        if (pszName && strName == pszName)
            return p;
    }
    return nullptr;
}

// Sets the attributes of the user's element, adding the file, root or element as needed.
bool StoreUserAttrs(const CString& StrUser, std::initializer_list<std::pair<const char*, bool>> attrs)
{
    if (StrUser.IsEmpty())
        return false;
    const CString StrPath = CPathFactory::GetUserInfoPath();
    TiXmlDocument doc;
    // An unreadable file (damaged, or another installation's sealed file) is kept aside
    // before this one is written; the users read before the damage stay.
    const EUserXml state = LoadUserXmlDoc(doc, StrPath.GetString());
    const bool bStillThere = ::GetFileAttributesW(StrPath.GetString()) != INVALID_FILE_ATTRIBUTES;
    if (state == EUserXml::Damaged && bStillThere)
        return false;  // it could not be kept aside: never written over
    TiXmlElement* pRoot = state == EUserXml::Missing ? nullptr : doc.RootElement();
    if (!pRoot) {
        if (bStillThere)
            return false;
        doc.Clear();
        doc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
        pRoot = static_cast<TiXmlElement*>(doc.LinkEndChild(new TiXmlElement(kRoot)));
    }
    const std::string strName = UnicodeToUtf8(StrUser.GetString());
    TiXmlElement* pUser = FindUser(pRoot, strName);
    if (!pUser) {
        pUser = static_cast<TiXmlElement*>(pRoot->LinkEndChild(new TiXmlElement(kUser)));
        pUser->SetAttribute("name", strName.c_str());
    }
    for (const auto& a : attrs)
        pUser->SetAttribute(a.first, a.second ? "1" : "0");
    return SaveTiXmlDoc(doc, StrPath.GetString());
}
} // namespace

bool SaveUserAutoLoginFlags(const CString& StrUser, bool bAutoLogin, bool bAutoLoginPhone)
{
    return StoreUserAttrs(StrUser, {{"autoLogin", bAutoLogin}, {"autoLoginPhone", bAutoLoginPhone}});
}

bool SaveUserShowScToolBar(const CString& StrUser, bool bShow)
{
    return StoreUserAttrs(StrUser, {{"showScToolBar", bShow}});
}

bool LoadUserLoginFlags(const CString& StrUser, T_UserLoginFlags& Flags)
{
    if (StrUser.IsEmpty())
        return false;
    TiXmlDocument doc;
    if (LoadUserXmlDoc(doc, CPathFactory::GetUserInfoPath().GetString()) == EUserXml::Missing)
        return false;
    const TiXmlElement* pUser = FindUser(doc.RootElement(), UnicodeToUtf8(StrUser.GetString()));
    if (!pUser)
        return false;
    Flags.m_bAutoLogin = GetXmlAttrInt(pUser, "autoLogin", Flags.m_bAutoLogin ? 1 : 0) != 0;
    Flags.m_bAutoLoginPhone = GetXmlAttrInt(pUser, "autoLoginPhone", Flags.m_bAutoLoginPhone ? 1 : 0) != 0;
    Flags.m_bShowScToolBar = GetXmlAttrInt(pUser, "showScToolBar", Flags.m_bShowScToolBar ? 1 : 0) != 0;
    return true;
}
