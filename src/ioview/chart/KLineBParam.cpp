/*
 * Keeps value-axis settings per market id and code in memory and stores them, with the right
 * space, in one XML file per user. Loading parses each item into a record and files it through
 * UpdateKLineBParam, so the key stays unique; saving turns the records with an axis setting in use
 * back into text. The user's path is worked out anew for each load or save.
 */
#include "ioview/chart/KLineBParam.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"

#include <tinyxml.h>

#include <cstdlib>
#include <string>

namespace {

// Times are stored as their seconds since 1970 (UTC).
CString KLineParamTimeText(const CTime& Time)
{
    CString Str;
    // The cast matches %lld whatever type GetTime returns. One day after the epoch is written as
    // 86400.
    Str.Format(L"%lld", static_cast<long long>(Time.GetTime()));
    return Str;
}

CTime KLineParamTextTime(const std::wstring& Str)
{
    // Text that does not start with a number gives 0, the same value as an unset time.
    return CTime(__time64_t(std::wcstoll(Str.c_str(), nullptr, 10)));
}

// At most 255 characters of an attribute, decoded from UTF-8.
bool ReadKLineParamText(TiXmlElement* pElement, const char* pszName, std::wstring& Out)
{
    // When the attribute is missing, Out stays untouched and false tells FromXml to keep its
    // field.
    const char* p = pElement->Attribute(pszName);
    if (!p)
        return false;
    Out = Utf8ToUnicode(p);
    if (Out.size() > 255)
        Out.resize(255);
    return true;
}

CString KLineParamEscaped(const CString& Str)
{
    // The result goes inside a quoted attribute, where a raw quote or ampersand in a code would
    // break the document.
    return CString(XmlEscape(std::wstring(Str.GetString())).c_str());
}

}  // namespace

// Serves both the copy constructor and the assignment, so a new field must be added here or it is
// lost whenever a record passes through the manager. The overlay slots are left out: a constructed
// copy starts with default slots, an assigned record keeps its own.
void CKLineBParam::CopyFrom(const CKLineBParam& Other)
{
    m_fUserMaxTop = Other.m_fUserMaxTop;
    m_fUserMinLow = Other.m_fUserMinLow;
    m_fUserYClip = Other.m_fUserYClip;
    m_fCurYClip = Other.m_fCurYClip;
    m_bUseMaxTop = Other.m_bUseMaxTop;
    m_bUseMinLow = Other.m_bUseMinLow;
    m_bUseYClip = Other.m_bUseYClip;
    m_TimeBegin = Other.m_TimeBegin;
    m_TimeEnd = Other.m_TimeEnd;
    m_iMarketId = Other.m_iMarketId;
    m_StrMerchCode = Other.m_StrMerchCode;
    m_dwSpare = Other.m_dwSpare;
}

void CKLineBParam::ToXml(CString& StrOut) const
{
    CString Str;
    // The arguments are name and value pairs and must keep the order of the format. Values are
    // rounded to three decimals, so 12.34567 returns as 12.346. m_fCurYClip and m_dwSpare are not
    // written.
    Str.Format(L"<%s %s=\"%d\"  %s=\"%s\" %s=\"%.3f\" %s=\"%0.3f\" %s=\"%0.3f\" %s=\"%d\" %s=\"%d\" %s=\"%d\" %s =\"%s\" "
               L"%s =\"%s\" />\r\n",
               L"KLine_Param_Item", L"iMarketId", m_iMarketId, L"MerchCode", KLineParamEscaped(m_StrMerchCode).GetString(),
               L"UseDefYMaxTop", double(m_fUserMaxTop), L"UseDefYMinLow", double(m_fUserMinLow), L"UseDefYClip",
               double(m_fUserYClip), L"UseYClip", m_bUseYClip, L"UseMaxTop", m_bUseMaxTop, L"UseMinLow", m_bUseMinLow,
               L"UseDayBegin", KLineParamTimeText(m_TimeBegin).GetString(), L"UseDayEnd", KLineParamTimeText(m_TimeEnd).GetString());
    StrOut += Str;
}

void CKLineBParam::FromXml(TiXmlElement* pElement)
{
    if (!pElement)
        return;
    std::wstring Str;
    // Numbers go through atoi and atof, so an attribute that is present but not numeric sets 0
    // instead of keeping the old value.
    if (const char* p = pElement->Attribute("iMarketId"))
        m_iMarketId = std::atoi(p);
    if (ReadKLineParamText(pElement, "MerchCode", Str))
        m_StrMerchCode = Str.c_str();
    if (ReadKLineParamText(pElement, "UseDayBegin", Str))
        m_TimeBegin = KLineParamTextTime(Str);
    if (ReadKLineParamText(pElement, "UseDayEnd", Str))
        m_TimeEnd = KLineParamTextTime(Str);
    if (const char* p = pElement->Attribute("UseDefYMaxTop"))
        m_fUserMaxTop = float(std::atof(p));
    if (const char* p = pElement->Attribute("UseDefYMinLow"))
        m_fUserMinLow = float(std::atof(p));
    if (const char* p = pElement->Attribute("UseDefYClip"))
        m_fUserYClip = float(std::atof(p));
    // Flags are normalised to 0 or 1; a stored 2 is read as 1.
    if (const char* p = pElement->Attribute("UseMaxTop"))
        m_bUseMaxTop = std::atoi(p) != 0 ? 1 : 0;
    if (const char* p = pElement->Attribute("UseMinLow"))
        m_bUseMinLow = std::atoi(p) != 0 ? 1 : 0;
    if (const char* p = pElement->Attribute("UseYClip"))
        m_bUseYClip = std::atoi(p) != 0 ? 1 : 0;
}

CKLineBParamMgr& CKLineBParamMgr::Instance()
{
    static CKLineBParamMgr s_Mgr;
    return s_Mgr;
}

CString CKLineBParamMgr::UserFilePath()
{
    // An empty path means no document of this type or no center manager, and both callers then
    // return false without touching a file.
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CAbsCenterManager* pCenter = pDoc ? pDoc->m_pAbsCenterManager : nullptr;
    if (!pCenter)
        return CString();
    return CPathFactory::GetUseKLineConfigFileName(pCenter->GetUserName());
}

bool CKLineBParamMgr::LoadFromXml()
{
    const CString StrPath = UserFilePath();
    return !StrPath.IsEmpty() && LoadFromFile(StrPath);
}

bool CKLineBParamMgr::SaveToXml()
{
    const CString StrPath = UserFilePath();
    return !StrPath.IsEmpty() && SaveToFile(StrPath);
}

bool CKLineBParamMgr::LoadFromFile(const CString& StrPath)
{
    TiXmlDocument Doc;
    // A damaged file is moved aside here, so a later save never writes over it.
    if (LoadUserXmlDoc(Doc, StrPath) != EUserXml::Loaded)
        return false;
    m_aParams.RemoveAll();
    TiXmlElement* pRoot = Doc.RootElement();
    if (!pRoot)
        return false;
    if (TiXmlElement* pGroup = pRoot->FirstChildElement("KLine_Param_Item_Group")) {
        // Without this attribute the current space stays in force.
        if (const char* p = pGroup->Attribute("XRightSpace"))
            m_fKLineSpace = float(std::atof(p));
        for (TiXmlElement* pItem = pGroup->FirstChildElement("KLine_Param_Item"); pItem;
             pItem = pItem->NextSiblingElement("KLine_Param_Item")) {
            CKLineBParam Param;
            Param.FromXml(pItem);
            // Filing by key means that two items with the same market id and code leave one
            // record, holding the later item's values.
            UpdateKLineBParam(Param);
        }
    }
    // A root without the item group also counts as loaded, with no records.
    m_bLoaded = true;
    return true;
}

CString CKLineBParamMgr::BuildXmlText() const
{
    CString Str = L"<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n";
    Str += L"<XMLDATA version=\"1.0\" app = \"plexar\" data = \"KLineBParam\">\n";
    CString StrSpace;
    StrSpace.Format(L" %s=\"%0.3f\"", L"XRightSpace", double(m_fKLineSpace));
    Str += L"<KLine_Param_Item_Group" + StrSpace + L">\r\n";
    // Records with no axis setting in use stay in memory but are not written, so the next load
    // drops them.
    for (INT_PTR i = 0; i < m_aParams.GetSize(); ++i)
        if (m_aParams[i].IsUserYAxisSet())
            m_aParams[i].ToXml(Str);
    Str += L"</KLine_Param_Item_Group>\r\n";
    Str += L"</XMLDATA>";
    return Str;
}

bool CKLineBParamMgr::SaveToFile(const CString& StrPath) const
{
    return SaveXmlFile(StrPath.GetString(), BuildXmlText().GetString());
}

int CKLineBParamMgr::FindKLineBParam(int iMarketId, CString StrCode) const
{
    // A linear scan; the code must match exactly, including case. The index stays valid until the
    // list is next loaded.
    for (INT_PTR i = 0; i < m_aParams.GetSize(); ++i)
        if (m_aParams[i].m_iMarketId == iMarketId && m_aParams[i].m_StrMerchCode == StrCode)
            return int(i);
    return -1;
}

// Replaces the record with the same key in place, or appends it, and returns its index. Param is a
// copy, so passing an element of the list itself is fine even when Add reallocates.
int CKLineBParamMgr::UpdateKLineBParam(CKLineBParam Param)
{
    m_bModified = true;
    const int i = FindKLineBParam(Param.m_iMarketId, Param.m_StrMerchCode);
    if (i >= 0) {
        m_aParams[i] = Param;
        return i;
    }
    return int(m_aParams.Add(Param));
}

bool CKLineBParamMgr::GetKLineBParam(int iMarketId, CString StrCode, CKLineBParam* pOut) const
{
    if (!pOut)
        return false;
    // On a miss *pOut is reset to defaults, with market id -1, so settings of an earlier
    // merchandise do not linger. Its overlay slots are unchanged either way.
    const int i = FindKLineBParam(iMarketId, StrCode);
    if (i < 0) {
        *pOut = CKLineBParam();
        return false;
    }
    *pOut = m_aParams[i];
    return true;
}

bool CKLineBParamMgr::ReplaceKLineBParam(int iMarketId, CString StrCode, const CKLineBParam* pParam)
{
    // Never adds a record, unlike UpdateKLineBParam. The whole record is overwritten, its market
    // id and code included.
    const int i = FindKLineBParam(iMarketId, StrCode);
    if (i < 0 || !pParam)
        return false;
    m_aParams[i] = *pParam;
    m_bModified = true;
    return true;
}
