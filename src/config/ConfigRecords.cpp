#include "config/ConfigRecords.h"

#include "commonlib/CodeConvert.h"

#include <algorithm>
#include <cwchar>
#include <tinyxml.h>

namespace {
// Copies the attribute, cut to the field's size; false when it is absent.
bool CopyAttr(const TiXmlElement* pElement, const char* pszName, wchar_t* pszField)
{
    const char* psz = pElement->Attribute(pszName);
    if (!psz)
        return false;
    const std::wstring Str = MultiChar2Unicode(CP_ACP, psz);
    const size_t n = std::min<size_t>(Str.size(), CButtonConfig::kTextSize - 1);
    std::wmemcpy(pszField, Str.data(), n);
    pszField[n] = 0;
    return true;
}

bool CopyAttr(const TiXmlElement* pElement, const char* pszName, CString& Str)
{
    const char* psz = pElement->Attribute(pszName);
    if (!psz)
        return false;
    Str = MultiChar2Unicode(CP_ACP, psz).c_str();
    return true;
}
} // namespace

bool CMenuConfig::FromXml(const TiXmlElement* pElement)
{
    if (!pElement)
        return false;
    CopyAttr(pElement, "Name", m_StrName);
    CopyAttr(pElement, "ResId", m_StrResId);
    CopyAttr(pElement, "Url", m_StrUrl);
    return true;
}

CButtonConfig::CButtonConfig()
{
    std::wmemset(m_szName, 0, kTextSize);
    std::wmemset(m_szPic, 0, kTextSize);
    std::wmemset(m_szPic2, 0, kTextSize);
    std::wmemset(m_szPic3, 0, kTextSize);
}

bool CButtonConfig::FromXml(const TiXmlElement* pElement)
{
    if (!pElement)
        return false;
    m_szName[0] = 0;
    m_szPic[0] = 0;
    CopyAttr(pElement, "Name", m_szName);
    CopyAttr(pElement, "Pic", m_szPic);
    CopyAttr(pElement, "Pic2", m_szPic2);
    CopyAttr(pElement, "Pic3", m_szPic3);
    return true;
}

bool CButtonWebConfig::FromXml(const TiXmlElement* pElement)
{
    if (!CButtonConfig::FromXml(pElement))
        return false;
    if (!CopyAttr(pElement, "Url", m_StrUrl))
        return false;
    CopyAttr(pElement, "PageName", m_StrPageName);
    return true;
}
