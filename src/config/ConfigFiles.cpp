// The configuration manager's files after the system configuration: the clipboard
// markets, the quote menus, the two tool-bar files and the indicator groups.
#include "config/ConfigManager.h"

#include "afx.h"
#include "app/FileScrambler.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/PathFactory.h"
#include "commonlib/Pelling.h"
#include "commonlib/XmlHelper.h"
#include "damagedfile.h"
#include "quotemodel/Language.h"

#include <cstdlib>
#include <cstring>

namespace {

// Texts are read in the system code page (UTF-8 in this process), numbers as atoi reads
// them; each rule runs when its attribute is there.
bool FileText(const TiXmlElement* e, const char* name, CString& value)
{
    const char* p = e->Attribute(name);
    if (!p)
        return false;
    value = MultiChar2Unicode(CP_ACP, p).c_str();
    return true;
}

bool FileInt(const TiXmlElement* e, const char* name, int& value)
{
    const char* p = e->Attribute(name);
    if (!p)
        return false;
    value = std::atoi(p);
    return true;
}

bool IsNamed(const TiXmlElement* e, const char* name) { return std::strcmp(e->Value(), name) == 0; }

// A configuration file of the home folder: false when it is missing or does not read (a
// damaged one is moved aside and the user told; the shipped copy comes back at the next
// start).
bool LoadConfigXml(TiXmlDocument& doc, const wchar_t* pszPath)
{
    return LoadUserXmlDoc(doc, pszPath) == EUserXml::Loaded && doc.RootElement() != nullptr;
}

CString PinyinOf(const CString& StrName) { return CPelling::ins()->ConvertHZToPYExtra(StrName); }

// The plain text of a scrambled tool-bar file; false when it is missing, not scrambled
// with the configured key and phrase, or empty.
bool ReadToolBarFile(const CString& StrFile, const CString& StrQualifier, CString& StrPath, std::string& strText)
{
    if (!CPathFactory::GetExistConfigFileName(StrPath, StrFile, StrQualifier) || StrPath.IsEmpty())
        return false;
    return Decrypt(StrPath, strText) && !strText.empty();
}

} // namespace

// ---- clipboard markets ---------------------------------------------------------------------------

bool CConfigManager::LoadClipboardMarket(const char* pszPath)
{
    TiXmlDocument doc;
    if (!pszPath || !LoadConfigXml(doc, MultiChar2Unicode(CP_ACP, pszPath).c_str()))
        return false;
    m_aClipboardMarkets.clear();
    const TiXmlElement* pList = doc.RootElement()->FirstChildElement();
    if (!pList || !IsNamed(pList, "list"))
        return false;
    for (const TiXmlElement* e = pList->FirstChildElement("market"); e; e = e->NextSiblingElement("market")) {
        const char* pszId = e->Attribute("id");
        if (!pszId)
            continue;
        const std::wstring StrId = MultiChar2Unicode(CP_UTF8, pszId);
        if (IsAllNumbers(StrId.c_str()))
            m_aClipboardMarkets.push_back(std::atoi(pszId));
    }
    return true;
}

// ---- quote menus ------------------------------------------------------------------------------------

bool CConfigManager::LoadQuoteMenu()
{
    TiXmlDocument doc;
    if (!LoadConfigXml(doc, L"CONFIG//QuoteMenu.xml"))
        return false;
    for (const TiXmlElement* q = doc.RootElement()->FirstChildElement("Quote"); q; q = q->NextSiblingElement("Quote")) {
        // Each Quote element replaces the menus of an earlier one.
        m_aQuoteMenus.clear();
        for (const TiXmlElement* m = q->FirstChildElement("Menu"); m; m = m->NextSiblingElement("Menu")) {
            T_QuoteMenu Menu;
            FileText(m, "SimpleName", Menu.m_StrSimpleName);
            FileText(m, "TraditionalName", Menu.m_StrTraditionalName);
            FileText(m, "virtualId", Menu.m_StrVirtualId);
            FileInt(m, "Marketid", Menu.m_iMarketId);
            FileInt(m, "Pic", Menu.m_iPic);
            FileText(m, "cfmName", Menu.m_StrCfmName);
            for (const TiXmlElement* i = m->FirstChildElement(); i; i = i->NextSiblingElement()) {
                T_QuoteMenuItem Item;
                FileInt(i, "marketType", Item.m_iMarketType);
                FileInt(i, "Marketid", Item.m_iMarketId);
                FileText(i, "SimpleName", Item.m_StrSimpleName);
                FileText(i, "TraditionalName", Item.m_StrTraditionalName);
                FileInt(i, "Pic", Item.m_iPic);
                FileText(i, "cfmName", Item.m_StrCfmName);
                FileText(i, "virtualId", Item.m_StrVirtualId);
                Menu.m_aItems.push_back(Item);
            }
            m_aQuoteMenus.push_back(Menu);
        }
    }
    return true;
}

// ---- tool bars ----------------------------------------------------------------------------------------

bool CConfigManager::LoadNewToolBar(const CString& StrOrgCode)
{
    const CString StrQualifier = StrOrgCode == L"pwtn01" ? CString() : StrOrgCode;
    CString StrPath;
    std::string strText;
    if (!ReadToolBarFile(L"toolbar_new.xml", StrQualifier, StrPath, strText))
        return false;
    TiXmlDocument doc;
    const bool bParsed = LoadTiXmlDocFromText(doc, strText);
    const TiXmlElement* pRoot = bParsed ? doc.RootElement() : nullptr;
    if (!bParsed)
        platform::sys::SetAsideDamagedFile(StrPath);  // unscrambles but is no document
    if (!pRoot || !IsNamed(pRoot, GetXmlRootElement()))
        return true;
    int iReadOnly = 0;
    if (FileInt(pRoot, "readonly", iReadOnly))
        m_bNewToolBarReadOnly = iReadOnly != 0;
    m_aNewToolBarItems.clear();
    int iNumber = 9000;  // sub-items are numbered through the whole file
    for (const TiXmlElement* e = pRoot->FirstChildElement("Item"); e; e = e->NextSiblingElement("Item")) {
        T_NewToolBarItem Item;
        FileInt(e, "Command", Item.m_iCommand);
        Item.m_bHasCode = FileText(e, "Code", Item.m_StrCode);
        FileText(e, "SimpleName", Item.m_StrSimpleName);
        FileText(e, "TraditionalName", Item.m_StrTraditionalName);
        FileInt(e, "Pic", Item.m_iPic);
        FileInt(e, "FixedType", Item.m_iFixedType);
        int iHide = 0;
        if (FileInt(e, "Hide", iHide))
            Item.m_bHide = iHide > 0;
        FileInt(e, "iX", Item.m_iX);
        FileInt(e, "iY", Item.m_iY);
        for (const TiXmlElement* s = e->FirstChildElement("SubItem"); s; s = s->NextSiblingElement("SubItem")) {
            T_NewToolBarSubItem Sub;
            Sub.m_iNumber = iNumber++;
            Sub.m_bHasCode = FileText(s, "Code", Sub.m_StrCode);
            FileText(s, "SimpleName", Sub.m_StrSimpleName);
            FileText(s, "TraditionalName", Sub.m_StrTraditionalName);
            FileInt(s, "Pic", Sub.m_iPic);
            if (Sub.m_bHasCode && Sub.m_StrCode.IsEmpty())
                Sub.m_StrCode = PinyinOf(Sub.m_StrSimpleName);
            Item.m_aSubItems.push_back(Sub);
        }
        if (Item.m_bHasCode && Item.m_StrCode.IsEmpty())
            Item.m_StrCode = PinyinOf(Item.m_StrSimpleName);
        m_aNewToolBarItems.push_back(Item);
    }
    return true;
}

bool CConfigManager::LoadOldToolBar()
{
    CString StrPath;
    std::string strText;
    if (!ReadToolBarFile(L"toolbar_old.xml", CString(), StrPath, strText))
        return false;
    m_aOldToolBarItems.clear();
    TiXmlDocument doc;
    const bool bParsed = LoadTiXmlDocFromText(doc, strText);
    const TiXmlElement* pRoot = bParsed ? doc.RootElement() : nullptr;
    if (!bParsed)
        platform::sys::SetAsideDamagedFile(StrPath);
    if (!pRoot || !IsNamed(pRoot, GetXmlRootElement()))
        return true;
    int iNumber = 12000;
    for (const TiXmlElement* e = pRoot->FirstChildElement("Item"); e; e = e->NextSiblingElement("Item")) {
        T_OldToolBarItem Item;
        const bool bHasCode = FileText(e, "Code", Item.m_StrCode);
        FileInt(e, "Command", Item.m_iCommand);
        FileText(e, "SimpleTip", Item.m_StrSimpleTip);
        FileText(e, "TraditionaTip", Item.m_StrTraditionalTip);
        FileInt(e, "Pic", Item.m_iPic);
        for (const TiXmlElement* s = e->FirstChildElement("SubItem"); s; s = s->NextSiblingElement("SubItem")) {
            int iCommand = -1;
            FileInt(s, "Code", iCommand);
            if (iCommand < 0)
                continue;  // no command: the numbering goes on with the next one
            T_OldToolBarSubItem Sub;
            Sub.m_iNumber = iNumber++;
            Sub.m_iCommand = iCommand;
            FileText(s, "SimpleTip", Sub.m_StrSimpleTip);
            FileInt(s, "Pic", Sub.m_iPic);
            FileText(s, "TraditionaTip", Sub.m_StrTraditionalTip);
            Item.m_aSubItems.push_back(Sub);
        }
        if (bHasCode && Item.m_StrCode.IsEmpty())
            Item.m_StrCode = PinyinOf(Item.m_StrSimpleTip);
        m_aOldToolBarItems.push_back(Item);
    }
    return true;
}

// ---- indicator groups ------------------------------------------------------------------------------

bool CConfigManager::LoadIndexGroup()
{
    m_mapIndexGroups.clear();
    TiXmlDocument doc;
    if (!LoadConfigXml(doc, L"./config/IndexGroup.xml"))
        return false;
    for (const TiXmlElement* g = doc.RootElement()->FirstChildElement("GroupIndexs"); g;
         g = g->NextSiblingElement("GroupIndexs")) {
        CString StrGroup;
        FileText(g, "Indexname", StrGroup);
        std::vector<T_IndexGroupItem> aItems;
        for (const TiXmlElement* e = g->FirstChildElement(); e; e = e->NextSiblingElement()) {
            T_IndexGroupItem Item;
            FileInt(e, "region", Item.m_iRegion);
            FileText(e, "name", Item.m_StrName);
            FileInt(e, "regionMainIndex", Item.m_iRegionMainIndex);
            aItems.push_back(Item);
        }
        m_mapIndexGroups.emplace(StrGroup, std::move(aItems));  // a later group of the same name is dropped
    }
    return true;
}

void CConfigManager::GetIndexGroup(const CString& StrName, std::vector<T_IndexGroupItem>& aItems) const
{
    for (const auto& Group : m_mapIndexGroups) {
        if (Group.first != StrName && LgConvertTS(Group.first) != StrName)
            continue;
        for (T_IndexGroupItem Item : Group.second) {
            if (Item.m_StrName == L"Stelmar指标")
                Item.m_StrName = LgConvertTS(Item.m_StrName);
            aItems.push_back(Item);
        }
        return;
    }
}
