// The title bar's menu model: the market menus built from the quote-menu configuration, the
// entries' command ids written back so the commands find their group or market again.
#include "app/MainFrm.h"
#include "line5/Line5Program.h"

#include "app/CfmManager.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "config/ConfigManager.h"
#include "config/UserPrivateConfig.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewContainer.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/report/IoViewReport.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchManager.h"
#include "toolbar/DlgPullDown.h"
#include "gdiplus.h"

#include <algorithm>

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
    if (bConnected && IsLine5Program())
        return bSimplified ? L"断开行情主站" : L"斷開行情主站";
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

// ---- the drop-downs ------------------------------------------------------------------------------

namespace {

// A press and release on a tab lie this close together (ms).
constexpr DWORD kMenuReclickMs = 500;

// A drop-down button of an entry: its picture's width and a third of its height, else 90 x 31.
CNCButton MakeMenuButton(const CMainFrame::T_MenuItem& Item, CWnd* pList, int iTop)
{
    const int cx = Item.m_pImage ? int(Item.m_pImage->GetWidth()) : 90;
    // An item stays tall enough for its text even with a picture of one low strip.
    const int cy = Item.m_pImage ? std::max(int(Item.m_pImage->GetHeight()) / 3, 24) : 31;
    CNCButton btn;
    btn.CreateButton(Item.m_StrText, CRect(0, iTop, cx, iTop + cy), pList, Item.m_pImage, 3, UINT(Item.m_iCommandId),
                     L"");
    btn.SetCaption(Item.m_StrText2, FALSE, 0);
    btn.SetFont(gFontFactory.GetExistFontName(L"SimSun"), 9.0f, 0);
    btn.SetTextColor(CSkinManager::Ins()->GetThreeColor(ESTCMenuText));
    btn.SetTextOffPos(15, 0);
    return btn;
}

int ButtonHeight(const CNCButton& btn)
{
    return btn.GetRect().Height();
}

} // namespace

void CMainFrame::ShowMenuDropDown(const T_MenuDropDownInfo& Info, const CRect& rcScreen, bool bChinese)
{
    (void)bChinese;  // the buttons carry both captions and draw the one of the language in force
    if (!m_pDlgPullDown) {
        auto* pList = new CDlgPullDown(this);
        if (!pList->CreatePullDown()) {
            delete pList;
            return;
        }
        m_pDlgPullDown = pList;
    }
    CDlgPullDown* pList = m_pDlgPullDown;
    if (pList->IsWindowVisible()) {
        pList->ShowWindow(SW_HIDE);  // a second click on the caption closes its menu
        m_nShownMenuTab = 0;
        return;
    }
    const bool bJustClosedHere = m_nClosedMenuTab != 0 && m_nClosedMenuTab == Info.m_nId &&
                                 ::GetTickCount() - m_dwMenuClosedTick < kMenuReclickMs;
    m_nClosedMenuTab = 0;
    if (bJustClosedHere)
        return;  // the press on this tab took the focus from its open menu, which closed
    const bool bOpenedBefore = m_mapShownMenus.count(Info.m_nId) != 0;
    m_aMenuButtons.clear();
    static const std::vector<T_MenuItem> kNone;
    const std::vector<T_MenuItem>* pItems = GetMenuItems(Info.m_iKind);
    const std::vector<T_MenuItem>& aItems = pItems ? *pItems : kNone;
    const bool bConnected = (GetConnectFlags() & kConnectQuoteServers) != 0;
    int iTop = 0;
    for (size_t i = 0; i < aItems.size(); ++i) {
        const T_MenuItem& Item = aItems[i];
        CNCButton btn = MakeMenuButton(Item, pList, iTop);
        const int cx = btn.GetRect().Width(), cy = ButtonHeight(btn);
        if (Item.m_bHasSubMenu) {
            const int x = rcScreen.left + cx + 1;
            int y = rcScreen.bottom + int(i) * cy;
            if (Info.m_iKind == 1 || Info.m_iKind == 12)
                y -= 10;
            CDlgPullDown* pSub = nullptr;
            if (!bOpenedBefore) {
                if (const int iSubKey = GetSubMenuKey(Item.m_iCommandId))
                    pSub = BuildSubMenuDropDown(Item, iSubKey, x, y);
            } else {
                pSub = FindSubMenuDropDown(Item.m_StrText, x, y);
            }
            if (pSub)
                btn.AddChildMenu(pSub);
        }
        if (Info.m_iKind == 9 && Item.m_iCommandId == 2506) {
            btn.SetCaption(GetConnectionItemCaption(bConnected, true), FALSE, 1);
            btn.SetCaption(GetConnectionItemCaption(bConnected, false), FALSE, 0);
        }
        if (Info.m_iKind == 11 && Item.m_iCommandId >= 2052 && Item.m_iCommandId <= 2055)
            btn.SetCheckStatus(IsMenuItemChecked(Item.m_iCommandId), FALSE);
        if (!IsMenuEntryAvailable(Item.m_iCommandId))
            btn.EnableButton(FALSE, FALSE);
        m_aMenuButtons.push_back(btn);
        iTop += cy;
    }
    if (m_aMenuButtons.empty()) {
        pList->SetButtons({}, CRect());  // a menu without entries shows nothing
        return;
    }
    const int cxList = m_aMenuButtons.back().GetRect().Width();
    const CRect rcList(rcScreen.left, rcScreen.bottom, rcScreen.left + cxList, rcScreen.bottom + iTop);
    pList->SetOwnerNames(Info.m_StrCaption, Info.m_StrCaptionTrad);
    pList->SetButtons(m_aMenuButtons, rcList);
    pList->MoveWindow(&rcList);
    m_mapShownMenus[Info.m_nId] = Info.m_StrCaption;
    m_nShownMenuTab = Info.m_nId;
    pList->ShowWindow(SW_SHOW);
    pList->Invalidate(FALSE);
}

LRESULT CMainFrame::OnMenuDropDownClosed(WPARAM, LPARAM)
{
    m_nClosedMenuTab = m_nShownMenuTab;
    m_dwMenuClosedTick = ::GetTickCount();
    m_nShownMenuTab = 0;
    return 0;
}

void CMainFrame::RestyleMenuDropDowns()
{
    // The drop-down builds its buttons afresh each time it is shown; the nested lists made
    // before stay and take the new pictures.
    if (m_pDlgPullDown && ::IsWindow(m_pDlgPullDown->GetSafeHwnd())) {
        m_pDlgPullDown->ShowWindow(SW_HIDE);
        m_pDlgPullDown->SetButtons({}, CRect());
    }
    m_aMenuButtons.clear();
    m_aSubMenuButtons.clear();
    if (!m_mapMenus.empty())
        BuildMainMenu(1);
    ApplySkinToSubMenus(CLanguage::GetInistance().IsChinese());
}

CDlgPullDown* CMainFrame::BuildSubMenuDropDown(const T_MenuItem& Item, int iKey, int x, int y)
{
    const std::vector<T_MenuItem>* pItems = GetMenuItems(iKey);
    if (!pItems || !m_pDlgPullDown)
        return nullptr;
    m_aSubMenuButtons.clear();
    auto* pList = new CDlgPullDown(m_pDlgPullDown);
    if (!pList->CreatePullDown()) {
        delete pList;
        return nullptr;
    }
    m_aSubMenuDropDowns.push_back(pList);
    int iTop = 0;
    for (const T_MenuItem& Entry : *pItems) {
        if (!Entry.m_pImage || Entry.m_pImage->GetWidth() == 0)
            continue;  // nested lists show only the entries with a picture
        CNCButton btn = MakeMenuButton(Entry, pList, iTop);
        btn.SetNoWrap(TRUE);
        btn.SetCheckStatus(IsMenuItemChecked(Entry.m_iCommandId), FALSE);
        if (!IsMenuEntryAvailable(Entry.m_iCommandId))
            btn.EnableButton(FALSE, FALSE);
        const int cy = ButtonHeight(btn);
        pList->AddItemSize(cy, btn.GetRect().Width());
        m_aSubMenuButtons.push_back(btn);
        iTop += cy;
    }
    CRect rcList(x, y + 10, x + pList->GetItemWidth(), y + 10 + pList->GetTotalHeight());
    CRect rcFrame;
    GetWindowRect(&rcFrame);
    if (rcList.bottom > rcFrame.bottom)
        rcList.bottom = rcFrame.bottom;  // a tall list ends at the frame's bottom edge
    pList->MoveWindow(&rcList);
    pList->SetButtons(m_aSubMenuButtons, rcList);
    pList->SetOwnerNames(Item.m_StrText, Item.m_StrText2);
    return pList;
}

CDlgPullDown* CMainFrame::FindSubMenuDropDown(const CString& StrCaption, int x, int y)
{
    for (CDlgPullDown* pList : m_aSubMenuDropDowns) {
        if (pList->GetOwnerName(true) != StrCaption)
            continue;
        pList->MoveWindow(x, y + 10, pList->GetItemWidth(), pList->GetTotalHeight());
        // Built once, shown again: its check marks follow the settings in force now.
        for (CNCButton& btn : pList->GetButtons())
            btn.SetCheckStatus(IsMenuItemChecked(int(btn.GetControlId())), FALSE);
        return pList;
    }
    return nullptr;
}

// ---- what a market entry opens ---------------------------------------------------------------------

bool CMainFrame::ShowPageTab(const CString& StrPage, const CString& StrTab)
{
    CMPIChildFrame* pFrame = CCfmManager::Instance().OpenCfm(StrPage);
    if (!pFrame || StrTab.IsEmpty() || StrPage != L"HangQing")
        return pFrame != nullptr;
    CIoViewContainer* pContainer = FindPageListContainer(pFrame);
    if (pContainer && pContainer->HasPage(StrTab))
        pContainer->ShowPageByName(StrTab);
    return true;
}

bool CMainFrame::ShowReportInPage(const CString& StrPage, const CString& StrTab, int iKind, int iId)
{
    CAbsCenterManager* pCenter = GetCenterManager();
    if ((iKind != 1 && iKind != 2 && iKind != 3) || !pCenter)
        return false;
    if (StrPage.IsEmpty()) {
        // An entry that names no page shows its market or block in the quote list at hand,
        // else in the quote-list page.
        // (A report kind of such an entry is taken as the market of that id.)
        return iKind == 2 ? ShowConfigBlockReport(iId, -1, 1) : ShowMarketReport(iId, -1, 1);
    }
    T_BlockDesc Desc;
    Desc.m_eType = T_BlockDesc::EBTNone;
    Desc.m_iId = -1;
    if (iKind == 1) {
        CMarket* pMarket = nullptr;
        if (pCenter->GetMerchManager() && pCenter->GetMerchManager()->FindMarket(iId, pMarket) && pMarket)
            Desc.SetMarket(*pMarket);
    } else if (iKind == 2) {
        if (CBlockLikeMarket* pBlock = CBlockConfig::Instance()->FindBlock(iId))
            Desc.SetConfigBlock(*pBlock);
    }
    CMPIChildFrame* pFrame = CCfmManager::Instance().OpenCfm(StrPage);
    if (!pFrame)
        return false;
    if (StrTab.IsEmpty() || StrPage != L"HangQing")
        return true;
    CIoViewContainer* pContainer = FindPageListContainer(pFrame);
    if (!pContainer || !pContainer->HasPage(StrTab))
        return true;
    pContainer->ShowPageByName(StrTab);
    const int iGroupId = pContainer->GetIoViewGroupId();
    CIoViewReport* pReport = nullptr;
    for (INT_PTR i = 0; i < m_aIoViews.GetSize() && !pReport; ++i) {
        CIoViewBase* pView = m_aIoViews[i];
        if (pView && pView->GetRuntimeClass() == RUNTIME_CLASS(CIoViewReport) && pView->GetParentFrame() == pFrame &&
            pView->GetIoViewGroupId() == iGroupId && pView->IsWindowVisible())
            pReport = static_cast<CIoViewReport*>(pView);
    }
    if (!pReport)
        return true;
    if (iKind == 1 || iKind == 2)
        pReport->OpenBlockEx(Desc, 73, 1);
    else
        pReport->SelectTabByReportKind(iId);  // a kind no tab carries leaves the tab as it is
    return true;
}
