#include "config/ProxyInfoFile.h"

#include "commonlib/CodeConvert.h"
#include "commonlib/CodeFile.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"

#include <cstdlib>
#include <string>

namespace {

std::string ProxyUtf8(const CString& s) { return UnicodeToUtf8(s.GetString()); }
CString ProxyWide(const char* p) { return CString(Utf8ToUnicode(p ? p : "").c_str()); }
int ProxyNumber(const char* p) { return p ? std::atoi(p) : 0; }

std::string ProxyAttr(const char* name, const std::string& utf8Value)
{
    return std::string(name) + "=\"" + XmlEscape(utf8Value) + "\"";
}

} // namespace

bool LoadProxyInfo(const CString& StrUser, T_ProxyFile& Out)
{
    if (StrUser.IsEmpty())
        return false;
    TiXmlDocument doc;
    if (LoadUserXmlDoc(doc, CPathFactory::GetProxyInfoPath(StrUser).GetString()) != EUserXml::Loaded)
        return false;
    const TiXmlElement* pRoot = doc.RootElement();
    const TiXmlElement* pInfo = pRoot ? pRoot->FirstChildElement() : nullptr;
    if (!pInfo || pInfo->ValueStr() != "ProxyInfo")
        return false;
    const TiXmlElement* pProxy = pInfo->FirstChildElement();
    if (!pProxy || pProxy->ValueStr() != "Proxy")
        return false;
    for (const char* name : {"bUseProxy", "ProxyType", "ProxyAddress", "ProxyPort"})
        if (!pProxy->Attribute(name))
            return false;
    T_ProxyFile f;
    f.m_iUseProxy = ProxyNumber(pProxy->Attribute("bUseProxy"));
    f.m_Proxy.m_iProxyType = ProxyNumber(pProxy->Attribute("ProxyType"));
    f.m_Proxy.m_StrAddress = ProxyWide(pProxy->Attribute("ProxyAddress"));
    f.m_Proxy.m_iPort = ProxyNumber(pProxy->Attribute("ProxyPort"));
    f.m_Proxy.m_StrUserName = ProxyWide(pProxy->Attribute("ProxyUserName"));
    const char* pszPwd = pProxy->Attribute("ProxyUserPwd");
    std::string plain;
    if (pszPwd && CCodeFile::UnprotectText(pszPwd, plain))
        f.m_Proxy.m_StrPassword = ProxyWide(plain.c_str());
    else
        f.m_Proxy.m_StrPassword = ProxyWide(pszPwd);  // written in clear by an older release
    f.m_iGreenChannel = ProxyNumber(pProxy->Attribute("GreenChannel"));
    Out = f;
    return true;
}

bool SaveProxyInfo(const CString& StrUser, const T_ProxyFile& In)
{
    if (StrUser.IsEmpty())
        return false;
    std::string pwd;
    if (!In.m_Proxy.m_StrPassword.IsEmpty() && !CCodeFile::ProtectText(ProxyUtf8(In.m_Proxy.m_StrPassword), pwd))
        return false;
    // The layout is fixed (other readers compare it as text); values are escaped by hand.
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
                       "<XMLDATA version=\"1.0\" app= \"plexar\" data=\"ProxyInfo\">\n"
                       "<ProxyInfo><Proxy  ";
    text += ProxyAttr("bUseProxy", std::to_string(In.m_iUseProxy)) + " ";
    text += ProxyAttr("ProxyType", std::to_string(In.m_Proxy.m_iProxyType)) + " ";
    text += ProxyAttr("ProxyAddress", ProxyUtf8(In.m_Proxy.m_StrAddress)) + " ";
    text += ProxyAttr("ProxyPort", std::to_string(In.m_Proxy.m_iPort)) + " ";
    text += ProxyAttr("ProxyUserName", ProxyUtf8(In.m_Proxy.m_StrUserName)) + " ";
    text += ProxyAttr("ProxyUserPwd", pwd) + " ";
    text += ProxyAttr("GreenChannel", std::to_string(In.m_iGreenChannel));
    text += "/>\n</ProxyInfo></XMLDATA>";
    return SaveXmlFile(CPathFactory::GetProxyInfoPath(StrUser).GetString(), text.c_str());
}
