// The title bar's menu model: the market menus built from the quote-menu configuration, the
// entries' command ids written back so the commands find their group or market again.
#include "app/MainFrm.h"

#include "config/ConfigManager.h"
#include "config/UserPrivateConfig.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/Language.h"

namespace {

using MenuCmd = CMainFrame::MenuActionCmd;

// The caption images are the frame's kinds 0 to 8; the nested-list mark is kind 6.
constexpr int kSubMenuImageKind = 6;

CMainFrame::T_QuoteMenuItem ItemOf(const ::T_QuoteMenuItem& Config, UINT uId)
{
    CMainFrame::T_QuoteMenuItem Item;
    Item.m_iMarketType = Config.m_iMarketType;
    Item.m_iMarketId = Config.m_iMarketId;
    Item.m_StrSimpleName = Config.m_StrSimpleName;
    Item.m_StrTraditionalName = Config.m_StrTraditionalName;
    Item.m_iPic = Config.m_iPic;
    Item.m_StrCfmName = Config.m_StrCfmName;
    Item.m_StrVirtualId = Config.m_StrVirtualId;
    Item.m_iReserved = Config.m_iReserved;
    Item.m_uCommandId = uId;
    return Item;
}

} // namespace

void CMainFrame::PushMenuItem(std::vector<T_MenuItem>& aItems, int iCommandId, const CString& StrText,
                              const CString& StrText2, bool bHasSubMenu, Gdiplus::Image* pImage,
                              const CString& StrText3)
{
    T_MenuItem Item;
    Item.m_iCommandId = iCommandId;
    Item.m_StrText = StrText;
    Item.m_StrText2 = StrText2;
    Item.m_StrText3 = StrText3;
    Item.m_bHasSubMenu = bHasSubMenu;
    Item.m_pImage = pImage;
    aItems.push_back(Item);
}

const std::vector<CMainFrame::T_MenuItem>* CMainFrame::GetMenuItems(int iKey) const
{
    auto it = m_mapMenus.find(iKey);
    return it == m_mapMenus.end() || it->second.empty() ? nullptr : &it->second;
}

void CMainFrame::BuildMainMenu(int)
{
    m_mapMenus.clear();
    m_aMarketMenuGroups.clear();
    m_aMarketMenuItemsCN.clear();
    m_aMarketMenuItems.clear();
    BuildMarketMenu();
    BuildMarketSubMenu(L"港股");
    BuildMarketSubMenu(L"期货");
    BuildMarketSubMenu(L"全球指数");
    if (CConfigManager::Instance()->IsNeedMicroTrade())
        BuildFunctionMenuHK();
    else
        BuildFunctionMenu();
}

void CMainFrame::BuildMarketMenu()
{
    const std::vector<T_QuoteMenu>& aGroups = CConfigManager::Instance()->GetQuoteMenus();
    if (aGroups.empty())
        return;
    m_aMarketMenuGroups.clear();
    m_aMarketMenuItemsCN.clear();
    std::vector<T_MenuItem> aMarkets;
    int iNextId = int(MenuCmd::MarketCNFirst);
    int iNextKey = kMenuMarketGroupFirst;
    for (size_t i = 0; i < aGroups.size(); ++i) {
        const T_QuoteMenu& Group = aGroups[i];
        const int iGroupId = int(MenuCmd::MarketGroupFirst) + int(i);
        ::T_QuoteMenuItem GroupItem;
        GroupItem.m_iMarketId = Group.m_iMarketId;
        GroupItem.m_StrSimpleName = Group.m_StrSimpleName;
        GroupItem.m_StrTraditionalName = Group.m_StrTraditionalName;
        GroupItem.m_iPic = Group.m_iPic;
        GroupItem.m_StrCfmName = Group.m_StrCfmName;
        GroupItem.m_StrVirtualId = Group.m_StrVirtualId;
        GroupItem.m_iReserved = Group.m_iReserved;
        m_aMarketMenuGroups.push_back(ItemOf(GroupItem, UINT(iGroupId)));
        if (Group.m_aItems.empty()) {
            PushMenuItem(aMarkets, iGroupId, Group.m_StrSimpleName, Group.m_StrTraditionalName, false,
                         GetCaptionImage(Group.m_iPic));
            continue;
        }
        PushMenuItem(aMarkets, iGroupId, Group.m_StrSimpleName, Group.m_StrTraditionalName, true,
                     GetCaptionImage(kSubMenuImageKind));
        std::vector<T_MenuItem>& aSub = m_mapMenus[iNextKey++];
        aSub.clear();
        for (const ::T_QuoteMenuItem& Entry : Group.m_aItems) {
            const int iId = iNextId++;
            PushMenuItem(aSub, iId, Entry.m_StrSimpleName, Entry.m_StrTraditionalName, false, GetCaptionImage(Entry.m_iPic));
            m_aMarketMenuItemsCN.push_back(ItemOf(Entry, UINT(iId)));
        }
    }
    m_mapMenus[kMenuMarket] = aMarkets;
}

void CMainFrame::BuildMarketSubMenu(const CString& StrMarket)
{
    const std::vector<T_QuoteMenu>& aGroups = CConfigManager::Instance()->GetQuoteMenus();
    if (aGroups.empty())
        return;
    struct T_SubMenu {
        const wchar_t* market;
        const wchar_t* group;
        int key;
        int firstId;
    };
    static const T_SubMenu kSubMenus[] = {
        {L"港股", L"港股市场", kMenuHongKong, int(MenuCmd::MarketHKFirst)},
        {L"期货", L"国内期货", kMenuFutures, int(MenuCmd::MarketFuturesFirst)},
        {L"全球指数", L"全球指数", kMenuGlobalIndex, int(MenuCmd::MarketGlobalFirst)},
    };
    const T_SubMenu* pSub = nullptr;
    for (const T_SubMenu& s : kSubMenus)
        if (StrMarket == s.market)
            pSub = &s;
    if (!pSub)
        return;
    for (const T_QuoteMenu& Group : aGroups) {
        if (Group.m_StrSimpleName != pSub->group)
            continue;
        if (Group.m_aItems.empty())
            return;
        std::vector<T_MenuItem>& aItems = m_mapMenus[pSub->key];
        aItems.clear();
        int iId = pSub->firstId;
        for (const ::T_QuoteMenuItem& Entry : Group.m_aItems) {
            PushMenuItem(aItems, iId, Entry.m_StrSimpleName, Entry.m_StrTraditionalName, false, GetCaptionImage(Entry.m_iPic));
            m_aMarketMenuItems.push_back(ItemOf(Entry, UINT(iId)));
            ++iId;
        }
        return;  // the first group of that name
    }
}

// ---- the settings entries' captions and check marks ---------------------------------------------

CString CMainFrame::GetConnectionItemCaption(bool bConnected, bool bSimplified)
{
    if (bConnected)
        return bSimplified ? L"断开连线" : L"斷開連綫";
    return bSimplified ? L"重新连线" : L"重新連綫";
}

int CMainFrame::GetCheckedColorItem(int iSkinType, bool bRedRising)
{
    if (iSkinType == 1)
        return bRedRising ? 2052 : 2053;
    return bRedRising ? 2054 : 2055;
}

bool CMainFrame::IsMenuItemChecked(int iCommandId) const
{
    // The first id of each pair is checked when its condition holds, the second otherwise.
    auto pair = [iCommandId](int iOn, int iOff, bool bOn) {
        return (iCommandId == iOn && bOn) || (iCommandId == iOff && !bOn);
    };
    switch (iCommandId) {
    case 2504:
    case 2505:
        return pair(2504, 2505, IsAutoLoginOn());
    case 2508:
    case 2509:
        return pair(2508, 2509, CUserPrivateConfig::Instance()->GetRealtimePriceLineOn());
    case 2536:
    case 2537:
        return pair(2536, 2537, CUserPrivateConfig::Instance()->GetRecommendNewsOn());
    case 2511:
    case 2512:
        return pair(2511, 2512, m_pNewWndTB && ::IsWindow(m_pNewWndTB->GetSafeHwnd()) && m_pNewWndTB->IsWindowVisible());
    case 2544:
    case 2545:
        return pair(2544, 2545, m_bShowCaptionClock != 0);
    case 2523:
    case 2524:
        return pair(2524, 2523, CLanguage::GetInistance().IsChinese());
    case 2526:
        return CSkinManager::GetSkinType() == 0;
    case 2527:
        return CSkinManager::GetSkinType() == 1;
    case 2531:
        return CFaceScheme::Instance()->GetFontBold();
    case 2052:
    case 2053:
    case 2054:
    case 2055:
        return iCommandId ==
               GetCheckedColorItem(CSkinManager::GetSkinType(), CFaceScheme::Instance()->GetH5Font().m_bRaiseRed != 0);
    default:
        return false;
    }
}
