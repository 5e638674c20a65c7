// Tab classes and the tab strip: the positions of a class become the list's tabs (markets,
// configured blocks, user blocks, menu tabs that open a block menu); opening a block finds
// its tab or takes the last one; the strip shows at most 15 buttons, the 15th standing for
// the rest ("更多").
#include "ioview/report/IoViewReport.h"
#include "line5/Line5Blocks.h"
#include "line5/Line5Program.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/EtcConfig.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/GuiTabWnd.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/XScrollBar.h"
#include "ioview/report/ReportBar.h"
#include "ioview/report/ReportBlockMenus.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>
#include <cstdlib>
#include <tinyxml.h>

namespace {

// LoadSimpleTabInfo reads this file from the public config folder, once, when GetTabClassMap is
// first called.
const wchar_t kTabFileName[] = L"ReportSimpleTabInfo.xml";
// OnBlockMenuCommand adds this mark to the title of a menu tab. AppendMenuTabHead cuts exactly one
// character off a caption, so the mark has to stay a single character.
const wchar_t kMenuMark[] = L"▲";

CString TrTab(LPCWSTR pszKey, LPCWSTR pszText)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszText);
}

// Gives the class with id -1, which needs no file. LoadTabClass falls back on it when the wanted
// id is not in the map, so the id must stay -1.
T_TabClass BuiltInTabClass()
{
    T_TabClass Class;
    Class.m_iId = -1;
    Class.m_StrName = TrTab(L"IoViewReport_9523_0", L"默认");
    // A row without a key leaves its tab's caption empty, and FillTabStrip then labels the button
    // with the name of the block or market the tab shows.
    const struct {
        int id, idDefault, index;
        LPCWSTR key, name;
        int tabType, blockType;
    } kRows[] = {
        {2, 2003, 0, L"IoViewReport_111_0", L"所有分类▲", 0, 4},
        {-1, 4075, 1, L"IoViewReport_112_0", L"板块集合▲", 0, 4},
        {-2, -1, 2, L"IoViewReport_113_0", L"自选板块▲", 0, 1},
        {1, 1, 0, nullptr, nullptr, 1, 0},
        {1001, 1001, 1, nullptr, nullptr, 1, 0},
        {0, 0, 2, nullptr, nullptr, 1, 0},
    };
    for (const auto& r : kRows) {
        T_SimpleTabInfo Tab;
        Tab.m_iId = r.id;
        Tab.m_iIdDefault = r.idDefault;
        Tab.m_iTabIndex = r.index;
        Tab.m_iTabType = r.tabType;
        Tab.m_iBlockType = r.blockType;
        if (r.key)
            Tab.m_StrShowName = TrTab(r.key, r.name);
        Class.m_aTabs.push_back(Tab);
    }
    return Class;
}

// TinyXML gives a null pointer for a missing attribute; that becomes an empty string here, because
// CA2W's result could not be turned into a usable name.
CString FromUtf8(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

// Returns whether the attribute is present, not whether it is a good number: "12x" gives 12 and
// "x" gives 0, both with true. When the attribute is missing iOut keeps its value, so a caller's
// default survives.
bool ReadIntAttr(const TiXmlElement* pElement, const char* pszName, int& iOut)
{
    const char* psz = pElement->Attribute(pszName);
    if (!psz)
        return false;
    iOut = int(std::strtol(psz, nullptr, 10));
    return true;
}

// Whether two descriptions name the same list, as opening a block looks for it.
bool ShowsSameList(const T_BlockDesc& Tab, const T_BlockDesc& Desc)
{
    // The kind decides what identifies a list: a market goes by its id, the three block kinds by
    // name, and the recent list by its kind alone. The two merchandise list kinds count as one, so
    // either reuses the other's tab. A kind not named here matches no tab, and ShowBlock then
    // replaces the last one.
    switch (Desc.m_eType) {
    case T_BlockDesc::EBTMarket: return Tab.m_eType == Desc.m_eType && Tab.m_iId == Desc.m_iId;
    case T_BlockDesc::EBTUserBlock:
    case T_BlockDesc::EBTSysBlock:
    case T_BlockDesc::EBTLogicBlock: return Tab.m_eType == Desc.m_eType && Tab.m_StrBlockName == Desc.m_StrBlockName;
    case T_BlockDesc::EBTRecentList: return Tab.m_eType == Desc.m_eType;
    case T_BlockDesc::EBTMerchList:
    case T_BlockDesc::EBTMerchList2:
        return Tab.m_eType == T_BlockDesc::EBTMerchList || Tab.m_eType == T_BlockDesc::EBTMerchList2;
    default: return false;
    }
}

} // namespace

// ---- tab classes --------------------------------------------------------------------------------

std::map<int, T_TabClass>& CIoViewReport::GetTabClassMap()
{
    // The map is static, so every report list shares it and the file is read once per run. Callers
    // get a reference to the shared map, and a change made through it would reach all of them.
    static std::map<int, T_TabClass> s_mapClasses;
    static bool s_bBuilt = false;
    if (!s_bBuilt) {
        s_bBuilt = true;
        // The built-in class goes in before the file is read, so a class with id -1 in the file
        // replaces it. If the file can't be loaded, the built-in class is still there, which is
        // why the result of the load is not looked at.
        s_mapClasses[-1] = BuiltInTabClass();
        LoadSimpleTabInfo(CPathFactory::GetPublicConfigPath() + kTabFileName, s_mapClasses);
    }
    return s_mapClasses;
}

// Reads one tab element into a local copy and hands it over after all checks have passed, so Tab
// is unchanged when the result is false. The caption attribute must be present but may be empty;
// the five numbers must all be present.
bool CIoViewReport::SimpleTabFromXml(const TiXmlElement* pElement, T_SimpleTabInfo& Tab)
{
    if (!pElement)
        return false;
    const char* pszName = pElement->Attribute("ShowName");
    T_SimpleTabInfo Read;
    if (!pszName || !ReadIntAttr(pElement, "id", Read.m_iId) || !ReadIntAttr(pElement, "IdDefault", Read.m_iIdDefault) ||
        !ReadIntAttr(pElement, "TabIndex", Read.m_iTabIndex) || !ReadIntAttr(pElement, "TabType", Read.m_iTabType) ||
        !ReadIntAttr(pElement, "BlockType", Read.m_iBlockType))
        return false;
    // A negative position would never be shown and could not be placed.
    if (Read.m_iTabType >= 2 || Read.m_iBlockType >= 8 || Read.m_iTabIndex < 0)
        return false;
    Read.m_StrShowName = FromUtf8(pszName);
    Tab = Read;
    return true;
}

// Adds the file's classes to the map, replacing those with the same id. It returns false, with the
// map untouched, when the document can't be loaded or has no root; a bad tab element is skipped
// without losing its class.
bool CIoViewReport::LoadSimpleTabInfo(const CString& StrPath, std::map<int, T_TabClass>& mapClasses)
{
    CXmlDocument Doc;
    if (!Doc.LoadFile(static_cast<LPCWSTR>(StrPath)) || !Doc.RootElement())
        return false;
    for (const TiXmlElement* pClass = Doc.RootElement()->FirstChildElement("class"); pClass;
         pClass = pClass->NextSiblingElement("class")) {
        T_TabClass Class;
        ReadIntAttr(pClass, "id", Class.m_iId);
        Class.m_StrName = FromUtf8(pClass->Attribute("name"));
        for (const TiXmlElement* pTab = pClass->FirstChildElement("tabinfo"); pTab; pTab = pTab->NextSiblingElement("tabinfo")) {
            T_SimpleTabInfo Tab;
            if (!SimpleTabFromXml(pTab, Tab))
                continue;
            // Positions are unique within a class: a later element with a position already taken
            // replaces the earlier one. Otherwise upper_bound keeps the list sorted, so elements
            // read with positions 2, 0, 1 end up as 0, 1, 2.
            auto it = std::find_if(Class.m_aTabs.begin(), Class.m_aTabs.end(),
                                   [&](const T_SimpleTabInfo& t) { return t.m_iTabIndex == Tab.m_iTabIndex; });
            if (it != Class.m_aTabs.end())
                *it = Tab;
            else
                Class.m_aTabs.insert(std::upper_bound(Class.m_aTabs.begin(), Class.m_aTabs.end(), Tab,
                                                      [](const T_SimpleTabInfo& a, const T_SimpleTabInfo& b) {
                                                          return a.m_iTabIndex < b.m_iTabIndex;
                                                      }),
                                     Tab);
        }
        mapClasses[Class.m_iId] = Class;
    }
    return true;
}

// Switches the list to another class; the current id or an id missing from the map does nothing.
// The order matters: LoadTabClass fills m_TabClass, BuildTabs makes the tabs from it, and
// RebuildTabStrip makes the buttons from those and brings m_iCurTab into range before ShowCurTab
// uses it.
void CIoViewReport::SetTabClassId(int iId)
{
    const auto& mapClasses = GetTabClassMap();
    if (iId == m_iTabClassId || mapClasses.find(iId) == mapClasses.end())
        return;
    m_iTabClassId = iId;
    LoadTabClass();
    BuildTabs();
    RebuildTabStrip();
    ShowCurTab();
    if (m_hWnd)
        Invalidate();
}

// Copies the chosen class out of the shared map into m_TabClass, laid out so that an entry's place
// in the array equals its m_iTabIndex. BuildTabs relies on that match.
void CIoViewReport::LoadTabClass()
{
    const auto& mapClasses = GetTabClassMap();
    auto it = mapClasses.find(m_iTabClassId);
    if (it == mapClasses.end())
        it = mapClasses.find(-1);
    m_TabClass = T_TabClass();
    if (it == mapClasses.end())
        return;
    const T_TabClass& Class = it->second;
    m_TabClass.m_iId = Class.m_iId;
    m_TabClass.m_StrName = Class.m_StrName;
    const int n = int(Class.m_aTabs.size());
    m_TabClass.m_aTabs.resize(size_t(n));
    // Every slot is numbered beforehand, so a position the class leaves out still has a valid
    // entry. With three tabs at positions 0, 1 and 5, the array has three slots, the tab at 5 is
    // dropped below and slot 2 stays a default entry.
    for (int i = 0; i < n; ++i)
        m_TabClass.m_aTabs[size_t(i)].m_iTabIndex = i;
    for (const T_SimpleTabInfo& Tab : Class.m_aTabs) {
        if (Tab.m_iTabIndex < 0 || Tab.m_iTabIndex >= n)
            continue;
        T_SimpleTabInfo& Into = m_TabClass.m_aTabs[size_t(Tab.m_iTabIndex)];
        Into = Tab;
        // The 15th button keeps its own caption when the class has exactly 15 tabs, as it then
        // stands for one tab. With 17 tabs, the entry at position 14 is captioned "更多", since that
        // button covers positions 14 to 16.
        if (Tab.m_iTabIndex == kMaxStripTabs - 1 && n != kMaxStripTabs)
            Into.m_StrShowName = TrTab(L"IoViewReport_more_0", L"更多");
    }
}

// Chooses the list a tab shows at first, from the entry's tab type and block type. A branch that
// finds nothing falls through to the market fallback at the end; false means that failed too, and
// BuildTabs then leaves the tab out.
bool CIoViewReport::FillTabBlock(T_TabInfo& Tab, const T_SimpleTabInfo& Entry)
{
    CBlockConfig* pConfig = CBlockConfig::Instance();
    CMerchManager* pMerchs = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    T_BlockDesc& Desc = Tab.m_Block;
    if (Entry.m_iTabType == T_TabInfo::kMenuTab && Entry.m_iBlockType == T_BlockDesc::EBTLogicBlock) {
        const CBlockLikeMarket* pBlock = nullptr;
        if (IsLine5Program()) {
            // The tab's id names a block of the tree; its default is looked up anywhere.
            if (!(pBlock = pConfig->FindBlock(Entry.m_iIdDefault)))
                pBlock = pConfig->GetDefaultMarketClassBlock();
        } else if (CBlockCollection* pCollection = pConfig->GetBlockCollectionById(Entry.m_iId))
            pBlock = pCollection->FindBlock(Entry.m_iIdDefault);
        else if (!(pBlock = pConfig->FindBlock(Entry.m_iIdDefault)))
            pBlock = pConfig->GetDefaultMarketClassBlock();
        if (pBlock) {
            Desc.SetConfigBlock(*pBlock);
            return true;
        }
    } else if (Entry.m_iTabType == T_TabInfo::kMenuTab && Entry.m_iBlockType == T_BlockDesc::EBTUserBlock) {
        CUserBlockManager* pUser = CUserBlockManager::Instance();
        // The user's options block is preferred, then the first user block. With no user block at
        // all the tab falls through to a market.
        T_Block* pBlock = pUser->GetUserOptionsBlock();
        if (!pBlock)
            pBlock = pUser->GetBlock(0);
        if (pBlock) {
            Desc.SetUserBlock(*pBlock);
            Desc.m_iId = 0;
            return true;
        }
    } else if (Entry.m_iTabType == T_TabInfo::kFixedTab && Entry.m_iBlockType == T_BlockDesc::EBTMarket) {
        // Without the market's directory the tab waits, empty, for a center manager.
        if (!m_pAbsCenterManager)
            return true;
        CMarket* pMarket = pMerchs ? pMerchs->FindMarket(Entry.m_iId) : nullptr;
        // An id unknown to the market directory gives way to market 1001 before the general
        // fallback is tried.
        if (!pMarket && pMerchs)
            pMarket = pMerchs->FindMarket(1001);
        if (pMarket) {
            Desc.SetMarket(*pMarket);
            return true;
        }
    } else if (Entry.m_iTabType == T_TabInfo::kFixedTab && Entry.m_iBlockType == T_BlockDesc::EBTLogicBlock) {
        const CBlockLikeMarket* pBlock = pConfig->FindBlock(Entry.m_iId);
        if (!pBlock)
            pBlock = pConfig->FindBlock(pConfig->GetDefaultMarketClassBlockId());
        if (pBlock) {
            Desc.SetConfigBlock(*pBlock);
            return true;
        }
    }
    // Anything else shows market 1001, else the first market there is.
    CMarket* pMarket = pMerchs ? pMerchs->FindMarket(1001) : nullptr;
    // Both sizes are checked before indexing, because the first breed may exist without having a
    // market.
    if (!pMarket && pMerchs && pMerchs->m_BreedListPtr.GetSize() > 0 && pMerchs->m_BreedListPtr[0]->m_MarketListPtr.GetSize() > 0)
        pMarket = pMerchs->m_BreedListPtr[0]->m_MarketListPtr[0];
    if (!pMarket)
        return false;
    Desc.SetMarket(*pMarket);
    return true;
}

// Makes the working tabs anew from m_TabClass. Blocks opened in the old tabs, their row ranges and
// their scroll positions are lost with RemoveAll.
void CIoViewReport::BuildTabs()
{
    m_aTabInfos.RemoveAll();
    for (int j = 0; j < int(m_TabClass.m_aTabs.size()); ++j) {
        const T_SimpleTabInfo& Entry = m_TabClass.m_aTabs[size_t(j)];
        if (Entry.m_iTabIndex != j)
            continue;
        T_TabInfo Tab;
        Tab.m_iTabType = Entry.m_iTabType;
        Tab.m_StrShowName = Entry.m_StrShowName;
        Tab.m_StrShowTradName = Entry.m_StrShowName.IsEmpty() ? CString() : CLanguage::ConvertTS(Entry.m_StrShowName, FALSE);
        if (FillTabBlock(Tab, Entry))
            m_aTabInfos.Add(Tab);
    }
}

// ---- the strip ------------------------------------------------------------------------------------

void CIoViewReport::RebuildTabStrip()
{
    // The refresh comes first because it can drop the tab of a deleted user block; buttons made
    // before it would no longer match the tabs.
    RefreshTabBlocks(-1);
    FillTabStrip();
}

// Recreates the buttons from m_aTabInfos and selects the current one again, as DeleteAll has
// removed it. It also works without a strip window: the market names and m_iCurTab are still
// brought up to date.
void CIoViewReport::FillTabStrip()
{
    if (m_pTabStrip && m_pTabStrip->GetSafeHwnd())
        m_pTabStrip->DeleteAll();
    for (int i = 0; i < GetTabCount(); ++i) {
        T_TabInfo& Tab = m_aTabInfos[i];
        CString StrCaption = Tab.m_StrShowName.IsEmpty() ? Tab.m_Block.m_StrBlockName : Tab.m_StrShowName;
        // A market's name may have changed since the tab was made: the next rebuild shows it.
        if (Tab.m_Block.m_eType == T_BlockDesc::EBTMarket && Tab.m_Block.m_pMarket)
            Tab.m_Block.m_StrBlockName = Tab.m_Block.m_pMarket->m_MarketInfo.m_StrCnName;
        if (m_pTabStrip && m_pTabStrip->GetSafeHwnd() && i < m_iMaxTab)
            m_pTabStrip->Addtab(CLanguage::ConvertTS(StrCaption, TRUE), CLanguage::ConvertTS(StrCaption, FALSE));
        // The loop ends after index 14, so a 16th tab gets no button and is reached through the
        // menu of BuildMoreTabMenu.
        if (i >= kMaxStripTabs - 1)
            break;
    }
    // With no tabs the upper bound would be -1, below the lower one, which std::clamp doesn't
    // allow. Otherwise a current tab of 7 in a list cut to three tabs becomes 2.
    if (GetTabCount() > 0)
        m_iCurTab = std::clamp(m_iCurTab, 0, GetTabCount() - 1);
    SelectTabButton(m_iCurTab, false);
    if (m_pTabStrip && m_pTabStrip->GetSafeHwnd())
        m_pTabStrip->Invalidate();
}

// Highlights the button of a tab without making the tab current; callers set m_iCurTab and run
// ShowCurTab themselves. It does nothing when the tab's button is not on the strip, as the strip
// may hold fewer buttons than there are tabs.
void CIoViewReport::SelectTabButton(int iTab, bool bNotify)
{
    if (iTab < 0 || iTab >= GetTabCount() || !m_pTabStrip || !m_pTabStrip->GetSafeHwnd())
        return;
    const int iButton = StripButtonOfTab(iTab);
    if (iButton >= m_pTabStrip->GetCount())
        return;
    // The list makes the tab current itself: the strip's own notice of the change is not taken.
    m_bHighlighting = true;
    // m_bHighlighting is set around this call so that OnTabChanged returns at once; otherwise it
    // would overwrite m_iPreTab and show the tab a second time.
    m_pTabStrip->SetCurtab(iButton, bNotify ? TRUE : FALSE);
    m_bHighlighting = false;
}

int CIoViewReport::StripButtonOfTab(int iTab) const
{
    // Tabs 0 to 13 have their own buttons and the rest share button 14: tab 5 gives 5, tab 17
    // gives 14.
    return std::min(iTab, int(kMaxStripTabs) - 1);
}

// ---- the current tab ------------------------------------------------------------------------------

bool CIoViewReport::GetCurTab(int& iIndex, int& iKind) const
{
    // The index is handed out even when it names no tab, so callers must look at the result before
    // using it.
    iIndex = m_iCurTab;
    iKind = T_BlockDesc::EBTNone;
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    if (!pTab)
        return false;
    iKind = pTab->m_Block.m_eType;
    return true;
}

// The pointer leads into m_aTabInfos. It must not be kept across calls that add, remove or rebuild
// tabs, such as ShowBlock or BuildTabs.
T_BlockDesc* CIoViewReport::GetCurTabBlockDesc()
{
    return m_iCurTab >= 0 && m_iCurTab < GetTabCount() ? &m_aTabInfos[m_iCurTab].m_Block : nullptr;
}

// Without a current tab both ends come back as 0 and the result is false, so a range of 0 to 0
// alone doesn't tell whether there is a tab.
bool CIoViewReport::GetCurTabRange(int& iFirst, int& iLast) const
{
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    iFirst = pTab ? pTab->m_iDataIndexBegin : 0;
    iLast = pTab ? pTab->m_iDataIndexEnd : 0;
    return pTab != nullptr;
}

void CIoViewReport::SetTabRange(int iTab, int iFirst, int iLast)
{
    if (iTab < 0 || iTab >= GetTabCount())
        return;
    m_aTabInfos[iTab].m_iDataIndexBegin = iFirst;
    m_aTabInfos[iTab].m_iDataIndexEnd = iLast;
}

void CIoViewReport::SetTabScrollPos(int iTab, int iPos)
{
    if (iTab >= 0 && iTab < GetTabCount())
        m_aTabInfos[iTab].m_iVScrollPos = iPos;
}

// Replaces the description and nothing else: the tab keeps its caption, range and scroll position,
// and neither strip nor grid is redrawn.
void CIoViewReport::SetTabBlockDesc(int iTab, const T_BlockDesc& Desc)
{
    if (iTab >= 0 && iTab < GetTabCount())
        m_aTabInfos[iTab].m_Block = Desc;
}

bool CIoViewReport::SetTab(int iTab)
{
    if (iTab < 0 || iTab >= GetTabCount())
        return false;
    // Choosing the current tab again reloads it but leaves m_iPreTab alone, so the previous tab is
    // not lost.
    if (iTab != m_iCurTab)
        m_iPreTab = m_iCurTab;
    m_iCurTab = iTab;
    SelectTabButton(iTab, false);
    ShowCurTab();
    // ShowCurTab refreshes the tab's block and may leave another tab current, so success is judged
    // by the index afterwards.
    return m_iCurTab == iTab;
}

// Loads the current tab into the grid. The steps depend on each other: the head type decides the
// columns, the refreshed block and the reset range decide the rows, and cells are filled after the
// rows exist. Callers set m_iCurTab first.
void CIoViewReport::ShowCurTab()
{
    // In the user-block area the chosen sort column is kept across tabs; elsewhere both the grid's
    // mark and m_iSortColumn are cleared together so that they agree.
    const bool bKeepSort = IsUserBlockArea();
    if (m_pGrid && m_pGrid->GetSafeHwnd()) {
        m_pGrid->EndEditing();
        m_pGrid->SetEditable(FALSE);
        if (!bKeepSort)
            m_pGrid->SetSortColumn(-1);
    }
    if (!bKeepSort)
        m_iSortColumn = -1;
    if (!GetTabInfo(m_iCurTab))
        return;
    // What is left of the former tab's server sorting is dropped, including the refresh timer,
    // which would otherwise fire for a list no longer shown.
    m_bServerSort = false;
    m_bHasReportReplyTime = false;
    m_LastSortedPage = T_SortedPageKey();
    m_pSortedPageChoice = nullptr;
    if (m_hWnd)
        KillTimer(kTimerSortedRefresh);
    UpdateReportHeadType();
    SetupColumns();
    RefreshTabBlocks(m_iCurTab);
    // The tab is looked up again because the refresh just above can remove the tab of a deleted
    // block.
    if (!GetTabInfo(m_iCurTab))
        return;
    if (m_pGrid && m_pGrid->GetSafeHwnd() && m_pGrid->GetColumnCount() > 0)
        m_pGrid->ExpandColumnsToFit(FALSE);
    ResetTabRange(m_iCurTab);
    RebuildRows();
    // Data is requested one way or the other: when no sorted page is requested, the ordinary
    // delayed request for the visible rows takes over.
    if (!RequestSortedPage(true))
        DelayRequestViewData();
    FillCells();
    // Row 1 is selected, so the grid must have at least two rows.
    if (m_pGrid && m_pGrid->GetSafeHwnd() && m_pGrid->GetRowCount() > 1)
        m_pGrid->SetSelectedSingleRow(1);
    UpdatePageBar();
    if (m_pReportBar && m_bShowTopTabbar)
        m_pReportBar->SyncWithCurTab();
}

// ---- columns of a tab -----------------------------------------------------------------------------

bool CIoViewReport::UpdateReportHeadType()
{
    // Sets m_iReportType, the column set, from the kind of the current tab. On false, with no tab
    // or a market without its object, the former type stays; m_bCurTabUserBlock is updated in
    // either case.
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    m_bCurTabUserBlock = pTab && pTab->m_Block.m_eType == T_BlockDesc::EBTUserBlock;
    if (!pTab)
        return false;
    const T_BlockDesc& Block = pTab->m_Block;
    switch (Block.m_eType) {
    case T_BlockDesc::EBTMarket:
        if (!Block.m_pMarket)
            return false;
        m_iReportType = int(Block.m_pMarket->GetReportType());
        break;
    case T_BlockDesc::EBTUserBlock: {
        T_Block* p = CUserBlockManager::Instance()->GetBlock(Block.m_StrBlockName);
        // A user block brings its own head type; 14, the type of the recent list, stands in when
        // the block can't be found by name.
        m_iReportType = p ? int(p->m_iHeadType) : 14;
        break;
    }
    case T_BlockDesc::EBTSysBlock: m_iReportType = 4; break;
    case T_BlockDesc::EBTRecentList: m_iReportType = 14; break;
    case T_BlockDesc::EBTMerchList:
    case T_BlockDesc::EBTMerchList2: m_iReportType = 21; break;
    case T_BlockDesc::EBTLogicBlock:
        m_iReportType = 4;
        // Type 4 is the rule for configured blocks. When m_iReportHeadType is 4 a futures block
        // gets 0 instead, and the first merchandise, if there is one, overrides both with its own
        // type.
        if (m_iReportHeadType == 4) {
            const CBlockLikeMarket* p = CBlockConfig::Instance()->FindBlock(Block.m_iId);
            m_iReportType = p && p->m_blockInfo.GetBlockType() == CBlockInfo::EBTFutures ? 0 : 4;
            if (Block.m_aMerchs.GetSize() > 0 && Block.m_aMerchs[0])
                m_iReportType = int(Block.m_aMerchs[0]->GetReportType());
        }
        break;
    default:
        // Lists of other kinds take the columns of their first merchandise's market.
        if (Block.m_aMerchs.GetSize() > 0 && Block.m_aMerchs[0])
            m_iReportType = int(Block.m_aMerchs[0]->GetReportType());
        break;
    }
    return true;
}

// Tells whether the current tab touches a market listed in the configuration. A market tab is
// tested by its own id; for any other kind, one merchandise from a listed market is enough.
bool CIoViewReport::IsBuySellSwapMarket() const
{
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    CString StrList;
    if (!pTab || !CEtcXmlConfig::Instance()->ReadEtcConfig(L"BuySellPriceExchange", L"market", nullptr, StrList))
        return false;
    auto Listed = [&](int iMarket) {
        // The ids may be separated by a comma, semicolon, bar or space, so "1;1001, 0" gives three
        // of them. Tokenize skips repeated separators, and an empty token marks the end of the
        // list.
        int iPos = 0;
        for (CString Tok = StrList.Tokenize(L",;| ", iPos); !Tok.IsEmpty(); Tok = StrList.Tokenize(L",;| ", iPos))
            if (std::wcstol(Tok.GetString(), nullptr, 10) == iMarket)
                return true;
        return false;
    };
    if (pTab->m_Block.m_eType == T_BlockDesc::EBTMarket)
        return Listed(pTab->m_Block.m_iId);
    for (INT_PTR i = 0; i < pTab->m_Block.m_aMerchs.GetSize(); ++i)
        if (pTab->m_Block.m_aMerchs[i] && Listed(pTab->m_Block.m_aMerchs[i]->GetMarketId()))
            return true;
    return false;
}

// ---- opening blocks -------------------------------------------------------------------------------

bool CIoViewReport::CheckBlockDesc(T_BlockDesc& Desc)
{
    switch (Desc.m_eType) {
    case T_BlockDesc::EBTMarket: {
        CMerchManager* pMerchs = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
        // The directory's market for the id comes first, then the object the caller brought, and
        // last a search by name. Object, id and name are then written back from the same market,
        // so that the later comparison by id in ShowsSameList works.
        CMarket* pMarket = pMerchs ? pMerchs->FindMarket(Desc.m_iId) : nullptr;
        if (!pMarket)
            pMarket = Desc.m_pMarket;
        if (!pMarket && pMerchs && !Desc.m_StrBlockName.IsEmpty())
            pMerchs->FindMarket(Desc.m_StrBlockName, pMarket);
        if (!pMarket)
            return false;
        Desc.m_pMarket = pMarket;
        Desc.m_iId = pMarket->GetMarketId();
        if (!pMarket->m_MarketInfo.m_StrCnName.IsEmpty())
            Desc.m_StrBlockName = pMarket->m_MarketInfo.m_StrCnName;
        return true;
    }
    case T_BlockDesc::EBTUserBlock:
    case T_BlockDesc::EBTSysBlock: {
        if (Desc.m_StrBlockName.IsEmpty())
            return false;
        CBlockManager* pManager = Desc.m_eType == T_BlockDesc::EBTUserBlock ? static_cast<CBlockManager*>(CUserBlockManager::Instance())
                                                                              : CSysBlockManager::Instance();
        // The members are taken by name from the manager of that kind, so the caller need not
        // supply them; a name the manager refuses makes the whole description invalid.
        return pManager->GetMerchsInBlock(Desc.m_StrBlockName, Desc.m_aMerchs) != FALSE;
    }
    case T_BlockDesc::EBTLogicBlock: {
        const CBlockLikeMarket* pBlock = CBlockConfig::Instance()->FindBlock(Desc.m_iId);
        if (!pBlock)
            return false;
        // A description by id alone gets the block's name and members.
        if (Desc.m_StrBlockName.IsEmpty())
            Desc.m_StrBlockName = pBlock->m_blockInfo.m_StrBlockName;
        // Members the caller supplied are kept; the block's own are copied only into an empty
        // list.
        if (Desc.m_aMerchs.IsEmpty())
            Desc.m_aMerchs.Copy(pBlock->m_blockInfo.m_aSubMerchs);
        return true;
    }
    default: return true;
    }
}

void CIoViewReport::OpenBlockEx(const T_BlockDesc& Block, int iSortField, int bShow)
{
    (void)bShow;
    // The sort field is placed in both the description and the list before ShowBlock, because
    // showing the tab already asks for the sorted page.
    T_BlockDesc Desc = Block;
    Desc.m_iServerSortKey = iSortField;
    m_iRequestSortField = iSortField;
    ShowBlock(Desc);
}

// Shows a list in the first tab that fits: one with the same list, then the menu tab for user
// blocks, then the last tab, which is replaced. It works on a copy, so the caller's description is
// not completed. False comes back only when CheckBlockDesc refuses it.
bool CIoViewReport::ShowBlock(const T_BlockDesc& Block)
{
    T_BlockDesc Desc = Block;
    if (!CheckBlockDesc(Desc))
        return false;
    for (int i = 0; i < GetTabCount(); ++i) {
        if (!ShowsSameList(m_aTabInfos[i].m_Block, Desc))
            continue;
        // The stored description is replaced even for a match, so the tab takes the members and
        // the sort key just supplied. For the current tab that is all that happens here; the grid
        // is not reloaded.
        m_aTabInfos[i].m_Block = Desc;
        if (i != m_iCurTab) {
            m_iPreTab = m_iCurTab;
            m_iCurTab = i;
            SelectTabButton(i, false);
            ShowCurTab();
        }
        return true;
    }
    if (Desc.m_eType == T_BlockDesc::EBTUserBlock) {
        // A user block goes into the class's user-block menu tab when there is one.
        for (const T_SimpleTabInfo& Entry : m_TabClass.m_aTabs) {
            // Id -2 marks the entry for user blocks. The block is looked up here because
            // PutUserBlockIntoMenuTab returns nothing and would leave the tab as it was for an
            // unknown name.
            if (Entry.m_iId != -2 || Entry.m_iTabIndex >= GetTabCount() ||
                !CUserBlockManager::Instance()->GetBlock(Desc.m_StrBlockName))
                continue;
            // PutUserBlockIntoMenuTab takes its target from m_iMenuTab, so this must be set first.
            m_iMenuTab = Entry.m_iTabIndex;
            PutUserBlockIntoMenuTab(Desc.m_StrBlockName);
            return true;
        }
    }
    // An empty list gets the class's tabs first, so that the block joins them instead of standing
    // alone.
    if (GetTabCount() == 0)
        BuildTabs();
    // The new tab takes the place of the last one, so the count doesn't grow with each block
    // opened: of six tabs the one at index 5 goes and the new one is added at 5. It has no
    // caption, so its button shows the block's name.
    if (GetTabCount() > 0)
        m_aTabInfos.RemoveAt(GetTabCount() - 1);
    T_TabInfo Tab;
    Tab.m_Block = Desc;
    m_iPreTab = m_iCurTab;
    m_iCurTab = int(m_aTabInfos.Add(Tab));
    ResetTabRange(m_iCurTab);
    RebuildTabStrip();
    ShowCurTab();
    return true;
}

// Matches the block name or the caption. Empty captions are left out, as they would otherwise
// match an empty name.
bool CIoViewReport::HasTabNamed(const CString& StrName) const
{
    for (int i = 0; i < GetTabCount(); ++i) {
        const T_TabInfo& Tab = m_aTabInfos[i];
        if (Tab.m_Block.m_StrBlockName == StrName || (!Tab.m_StrShowName.IsEmpty() && Tab.m_StrShowName == StrName))
            return true;
    }
    return false;
}

bool CIoViewReport::SetTabByName(const CString& StrName, bool bNotify)
{
    // The search goes by block name and not by caption, unlike HasTabNamed, and the first match is
    // taken.
    int iTab = -1;
    for (int i = 0; i < GetTabCount() && iTab < 0; ++i)
        if (m_aTabInfos[i].m_Block.m_StrBlockName == StrName)
            iTab = i;
    if (iTab < 0)
        return false;
    SelectTabButton(iTab, false);
    if (iTab > kMaxStripTabs - 2) {
        // Its button stands for several tabs: the tab is made current here.
        m_iPreTab = m_iCurTab;
        m_iCurTab = iTab;
        ShowCurTab();
    }
    if (bNotify && m_pGrid && m_pGrid->GetSafeHwnd() && m_pGrid->GetSelectedCellRange().IsValid())
        OnRowChanged();
    return true;
}

int CIoViewReport::SelectTabByKind(int iKind)
{
    for (int i = 0; i < GetTabCount(); ++i)
        if (m_aTabInfos[i].m_Block.m_eType == iKind) {
            SetTab(i);
            return 1;
        }
    return 0;
}

// Looks at market tabs alone; one still waiting without its market object is passed over, since
// the report type comes from that object.
bool CIoViewReport::SelectTabByReportKind(int iReportKind)
{
    for (int i = 0; i < GetTabCount(); ++i) {
        const T_BlockDesc& Block = m_aTabInfos[i].m_Block;
        if (Block.m_eType == T_BlockDesc::EBTMarket && Block.m_pMarket &&
            int(Block.m_pMarket->GetReportType()) == iReportKind) {
            SetTab(i);
            return true;
        }
    }
    return false;
}

bool CIoViewReport::SelectTabByClassEntry(int iEntryId)
{
    const auto& mapClasses = GetTabClassMap();
    auto it = mapClasses.find(m_iTabClassId);
    if (it == mapClasses.end() || !m_pTabStrip || !m_pTabStrip->GetSafeHwnd())
        return false;
    for (const T_SimpleTabInfo& Entry : it->second.m_aTabs) {
        // The first entry with the id decides: if its position has no button the result is false,
        // and later entries are not tried.
        if (Entry.m_iId != iEntryId)
            continue;
        if (Entry.m_iTabIndex < 0 || Entry.m_iTabIndex >= m_pTabStrip->GetCount())
            return false;
        // The change is notified on purpose and m_bHighlighting is not set here, so OnTabChanged
        // can take the notice and make the tab current.
        m_pTabStrip->SetCurtab(Entry.m_iTabIndex, TRUE);
        return true;
    }
    return false;
}

// Handles a change of button made on the strip and not by SelectTabButton. The button index is
// used as the tab index, which holds for the buttons before the last; button 14 selects tab 14.
void CIoViewReport::OnTabChanged()
{
    if (!m_pTabStrip || m_bHighlighting)
        return;
    const int iTab = m_pTabStrip->GetCurtab();
    if (iTab < 0 || iTab >= GetTabCount())
        return;
    RestoreMenuTabTitles(iTab);
    m_iPreTab = m_iCurTab;
    m_iCurTab = iTab;
    // Outside the user-block area sorting starts afresh, with no column and both the direction and
    // the counter at 1.
    if (!IsUserBlockArea()) {
        m_iSortColumn = -1;
        m_iUserBlockSortDesc = 1;
        m_iSortCounter = 1;
    }
    ShowCurTab();
}

// ShowMenuTab puts the opened block's name on a menu tab's button; this brings back the captions
// of the menu tabs except iExcept, which is the tab being opened.
void CIoViewReport::RestoreMenuTabTitles(int iExcept)
{
    if (!m_pTabStrip || !m_pTabStrip->GetSafeHwnd())
        return;
    for (int i = 0; i < GetTabCount() && i < m_pTabStrip->GetCount(); ++i) {
        const T_TabInfo& Tab = m_aTabInfos[i];
        if (i != iExcept && Tab.m_iTabType == T_TabInfo::kMenuTab && !Tab.m_StrShowName.IsEmpty())
            m_pTabStrip->SetTabsTitle(i, Tab.m_StrShowName, CLanguage::ConvertTS(Tab.m_StrShowName, FALSE));
    }
}

// ---- block menus of the strip -------------------------------------------------------------------

const T_SimpleTabInfo* CIoViewReport::FindClassEntry(int iTab) const
{
    // The entry is found by its position, not by its place in the array. The pointer leads into
    // m_TabClass and is good until LoadTabClass builds that anew.
    for (const T_SimpleTabInfo& Entry : m_TabClass.m_aTabs)
        if (Entry.m_iTabIndex == iTab)
            return &Entry;
    return nullptr;
}

// A menu tab's block menu starts with its caption (without the arrow) and a separator.
void CIoViewReport::AppendMenuTabHead(CNewMenu& Menu, const T_TabInfo& Tab)
{
    if (Tab.m_iTabType != T_TabInfo::kMenuTab)
        return;
    CString StrHead = Tab.m_StrShowName;
    if (!StrHead.IsEmpty())
        StrHead = StrHead.Left(StrHead.GetLength() - 1);
    // The caption's last character is the arrow, so "所有分类▲" gives "所有分类". The head's command is
    // one below the first block command, which keeps it apart from block id 0.
    Menu.AppendODMenu(StrHead, MF_OWNERDRAW, kCmdBlockMenuFirst - 1);
    Menu.AppendODMenu(L"", MF_OWNERDRAW | MF_SEPARATOR, 0);
}

// Fills the menu for a menu tab, with the block now shown checked. False means there is nothing to
// open, and OnLButtonDown2 then shows no menu.
bool CIoViewReport::BuildBlockMenu(CNewMenu& Menu, int iTab)
{
    const T_SimpleTabInfo* pEntry = FindClassEntry(iTab);
    const T_TabInfo* pTab = GetTabInfo(iTab);
    if (!pEntry || !pTab || pEntry->m_iTabType != T_TabInfo::kMenuTab)
        return false;
    const T_BlockDesc& Cur = pTab->m_Block;
    if (pEntry->m_iBlockType == T_BlockDesc::EBTLogicBlock) {
        // A tab that now shows another kind of list, such as a fallback market, passes the invalid
        // id, so that the market's id isn't taken for a block's.
        const int iCur = Cur.m_eType == T_BlockDesc::EBTLogicBlock ? Cur.m_iId : CBlockInfo::GetInvalidId();
        // An entry with id -1 offers the blocks of all classes and gets no head; any other id
        // names one class, which must have a menu.
        if (pEntry->m_iId == -1) {
            blockMenus::AppendAllClasses(Menu, kCmdBlockMenuFirst, iCur, true);
            return true;
        }
        if (!blockMenus::HasClassMenu(pEntry->m_iId))
            return false;
        AppendMenuTabHead(Menu, *pTab);
        return blockMenus::AppendClassBlocks(Menu, pEntry->m_iId, kCmdBlockMenuFirst, iCur);
    }
    if (pEntry->m_iBlockType == T_BlockDesc::EBTUserBlock) {
        CBlockArray aBlocks;
        CUserBlockManager::Instance()->GetBlocks(aBlocks);
        for (int i = 0; i < int(aBlocks.GetSize()); ++i) {
            const bool bCur = aBlocks[i].m_StrName == Cur.m_StrBlockName;
            // Commands for user blocks count downwards from the base: the third block, i = 2, gets
            // base - 2, and OnBlockMenuCommand finds 2 again by subtracting. Both sides must keep
            // the same direction and the same block order.
            Menu.AppendODMenu(aBlocks[i].m_StrName, MF_OWNERDRAW | (bCur ? MF_CHECKED : 0), kCmdUserBlockMenuBase - i);
        }
        return true;
    }
    return false;
}

// Lists the tabs that share the 15th button. The command carries the tab index itself, not the
// place in the menu: with 17 tabs the three items are kCmdMoreTabFirst + 14 to + 16.
void CIoViewReport::BuildMoreTabMenu(CNewMenu& Menu)
{
    for (int i = kMaxStripTabs - 1; i < GetTabCount(); ++i)
        Menu.AppendODMenu(m_aTabInfos[i].m_Block.m_StrBlockName, MF_OWNERDRAW | (i == m_iCurTab ? MF_CHECKED : 0),
                          kCmdMoreTabFirst + i);
}

// Opens the menu that belongs to the pressed button. It returns 1 when a menu was shown and 0 when
// there was none to show.
DWORD CIoViewReport::OnLButtonDown2(CPoint point, long iTab)
{
    (void)point;
    if (iTab < 0 || iTab >= GetTabCount() || !FindClassEntry(int(iTab)))
        return 0;
    CPoint ptMenu = m_pTabStrip ? m_pTabStrip->GetLeftTopPoint(int(iTab)) : CPoint();
    if (FindClassEntry(int(iTab))->m_iTabType == T_TabInfo::kMenuTab) {
        CNewMenu Menu;
        Menu.CreatePopupMenu();
        if (!BuildBlockMenu(Menu, int(iTab)))
            return 0;
        // The command handler reads m_iMenuTab to know which tab to fill, so it is set before the
        // menu is tracked.
        m_iMenuTab = int(iTab);
        TrackListMenu(Menu, TPM_LEFTALIGN | TPM_BOTTOMALIGN, ptMenu, this);
        return 1;
    }
    // With exactly 15 tabs the last button stands for its own tab and needs no menu. A menu tab at
    // this position was already handled above and opens its block menu instead.
    if (iTab == kMaxStripTabs - 1 && GetTabCount() > kMaxStripTabs) {
        CNewMenu Menu;
        Menu.CreatePopupMenu();
        BuildMoreTabMenu(Menu);
        TrackListMenu(Menu, TPM_LEFTALIGN | TPM_BOTTOMALIGN, ptMenu, this);
        return 1;
    }
    return 0;
}

// Gives 1 for a button index past the last tab and 0 for the others.
DWORD CIoViewReport::BlindLButtonBeforeRButtonDown(long iTab)
{
    return iTab >= GetTabCount() ? 1 : 0;
}

void CIoViewReport::TrackListMenu(CNewMenu& Menu, UINT nFlags, CPoint ptScreen, CWnd* pOwner)
{
    Menu.TrackPopupMenu(nFlags, ptScreen.x, ptScreen.y, pOwner);
}

void CIoViewReport::PutUserBlockIntoMenuTab(const CString& StrName)
{
    T_Block* pBlock = CUserBlockManager::Instance()->GetBlock(StrName);
    if (!pBlock || m_iMenuTab < 0 || m_iMenuTab >= GetTabCount())
        return;
    // A new tab record is used so that the old block's range and scroll position don't carry over.
    // Just the captions are kept, because RestoreMenuTabTitles and the menu head need them later.
    T_TabInfo Tab;
    Tab.m_iTabType = T_TabInfo::kMenuTab;
    Tab.m_StrShowName = m_aTabInfos[m_iMenuTab].m_StrShowName;
    Tab.m_StrShowTradName = m_aTabInfos[m_iMenuTab].m_StrShowTradName;
    Tab.m_Block.SetUserBlock(*pBlock);
    m_aTabInfos[m_iMenuTab] = Tab;
    ShowMenuTab(pBlock->m_StrName);
}

// Makes the tab in m_iMenuTab current with StrTitle on its button. The title goes to the strip
// alone; the tab's own caption stays and returns when another tab is opened.
void CIoViewReport::ShowMenuTab(const CString& StrTitle)
{
    m_iPreTab = m_iCurTab;
    m_iCurTab = m_iMenuTab;
    if (m_pTabStrip && m_pTabStrip->GetSafeHwnd() && m_iMenuTab < m_pTabStrip->GetCount())
        m_pTabStrip->SetTabsTitle(m_iMenuTab, CLanguage::ConvertTS(StrTitle, TRUE), CLanguage::ConvertTS(StrTitle, FALSE));
    SelectTabButton(m_iCurTab, false);
    ShowCurTab();
}

// Takes the block chosen in a menu opened by OnLButtonDown2 and puts it into the tab remembered in
// m_iMenuTab. The class entry at that position tells how the command number is read: downwards for
// user blocks, upwards from kCmdBlockMenuFirst by block id for configured ones.
void CIoViewReport::OnBlockMenuCommand(UINT nId)
{
    if (m_iMenuTab < 0 || m_iMenuTab >= GetTabCount() || m_aTabInfos[m_iMenuTab].m_iTabType != T_TabInfo::kMenuTab)
        return;
    const T_SimpleTabInfo* pEntry = FindClassEntry(m_iMenuTab);
    if (pEntry && pEntry->m_iBlockType == T_BlockDesc::EBTUserBlock) {
        CUserBlockManager* pUser = CUserBlockManager::Instance();
        if (pUser->GetBlockCount() == 0)
            return;
        int iIndex = int(kCmdUserBlockMenuBase) - int(nId);
        // The blocks may have changed since the menu was built; an index out of range takes the
        // first block, which exists because the count was checked above.
        if (iIndex < 0 || iIndex >= pUser->GetBlockCount())
            iIndex = 0;
        PutUserBlockIntoMenuTab(pUser->GetBlock(iIndex)->m_StrName);
        return;
    }
    const CBlockLikeMarket* pBlock = CBlockConfig::Instance()->FindBlock(int(nId) - int(kCmdBlockMenuFirst));
    if (!pBlock)
        return;
    T_TabInfo Tab;
    Tab.m_iTabType = T_TabInfo::kMenuTab;
    Tab.m_StrShowName = m_aTabInfos[m_iMenuTab].m_StrShowName;
    Tab.m_StrShowTradName = m_aTabInfos[m_iMenuTab].m_StrShowTradName;
    Tab.m_Block.SetConfigBlock(*pBlock);
    m_aTabInfos[m_iMenuTab] = Tab;
    RestoreMenuTabTitles(m_iMenuTab);
    // The same title, arrow included, is used for the report bar and the strip, and
    // CheckItemByName looks the item up by it.
    const CString StrTitle = pBlock->m_blockInfo.m_StrBlockName + kMenuMark;
    if (m_pReportBar && m_bShowTopTabbar)
        m_pReportBar->CheckItemByName(StrTitle);
    ShowMenuTab(StrTitle);
}

// ---- user-block changes ----------------------------------------------------------------------------

void CIoViewReport::OnUserBlockUpdate(int iKind)
{
    (void)iKind;
    const T_TabInfo* pBefore = GetTabInfo(m_iCurTab);
    // The description is copied because the refresh may remove tabs and leave pBefore pointing at
    // something else; after it, pBefore is just tested for null.
    const T_BlockDesc Before = pBefore ? pBefore->m_Block : T_BlockDesc();
    // User-block tabs take their blocks' members again; a deleted block's tab goes; the watch
    // list shows its block as it is now.
    RefreshTabBlocks(-1);
    RebuildWatchRows();
    if (m_pReportBar && m_bShowTopTabbar)
        m_pReportBar->Rebuild();
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    if (!pTab || !m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    if (!pBefore || pTab->m_Block.m_eType != Before.m_eType || pTab->m_Block.m_StrBlockName != Before.m_StrBlockName) {
        // The list shown was the deleted block's: the current tab now shows another one.
        ShowCurTab();
        return;
    }
    // Changes to user blocks don't alter the members of other kinds of lists, so those need no new
    // rows.
    if (pTab->m_Block.m_eType != T_BlockDesc::EBTUserBlock)
        return;
    // The same user block is still shown, so its rows are rebuilt directly; going through
    // ShowCurTab would also set up the columns again and move the selection to row 1.
    ResetTabRange(m_iCurTab);
    RebuildRows();
    FillCells();
    DelayRequestViewData();
    UpdatePageBar();
}
