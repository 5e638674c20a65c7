// The keyboard spirits of the frame: making the dialogs for the hot-key target, the hot-key
// table they search, and the status bar's merchandise box they open over.
#include "app/MainFrm.h"

#include "app/CfmManager.h"
#include "app/NamedPages.h"
#include "app/ShortcutTable.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/Pelling.h"
#include "dialog/blocks/DlgRecentMerch.h"
#include "dialog/blocks/KeyBoardDlg.h"
#include "dialog/blocks/KeyBoardOldDlg.h"
#include "indicalc/FormulaLib.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/report/IoViewReport.h"
#include "app/PlexarView.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "toolbar/CfmPage.h"

#include <algorithm>

CRect CMainFrame::FitSpiritRect(const CRect& rcScreen)
{
    CRect rc = rcScreen;
    const int cyScreen = ::GetSystemMetrics(SM_CYFULLSCREEN);
    if (cyScreen > 0 && rc.bottom > cyScreen)
        rc.OffsetRect(0, std::max(0, cyScreen - rc.Height()) - rc.top);
    return rc;
}

CWnd* CMainFrame::CreateKeyBoardDlg(CWnd* pParent, int iKind, const MSG* pInitialKey)
{
    if (!pParent || !::IsWindow(pParent->GetSafeHwnd()))
        return nullptr;
    CKeyBoardDlg* pDlg = iKind == kHotKeyTargetFrame ? new CKeyBoardDlg(GetHotKeys(), pParent, iKind)
                                                     : new CKeyBoardDlg(iKind, pParent);
    if (pInitialKey)
        pDlg->SetPendingKey(*pInitialKey);
    pDlg->SetShowRect(m_rectSpiritShow);
    if (!pDlg->Create(pParent)) {
        delete pDlg;
        return nullptr;
    }
    // Opened for typing it takes the keyboard; opened by a bound edit, the edit types on.
    pDlg->ShowWindow(pInitialKey || m_rectSpiritShow.IsRectEmpty() ? SW_SHOW : SW_SHOWNOACTIVATE);
    return pDlg;
}

CWnd* CMainFrame::ShowKeyBoardOldDlg(const CRect& rcScreen, const MSG* pInitialKey, CWnd* pTarget, int iKind)
{
    CloseKeyBoardOldDlg();
    SetHotKeyTarget(pTarget, iKind);
    CWnd* pParent = GetHotKeyTarget();
    const int iTargetKind = GetHotKeyKind();
    CKeyBoardOldDlg* pDlg = iTargetKind == kHotKeyTargetFrame ? new CKeyBoardOldDlg(GetHotKeys(), pParent)
                                                              : new CKeyBoardOldDlg(iTargetKind, pParent);
    if (pInitialKey)
        pDlg->SetPendingKey(*pInitialKey);
    pDlg->SetShowRect(rcScreen);
    if (!pDlg->Create(pParent)) {
        delete pDlg;
        return nullptr;
    }
    SetKeyBoardOldDlg(pDlg);
    pDlg->ShowWindow(SW_SHOWNOACTIVATE);
    return pDlg;
}

CWnd* CMainFrame::GetKeyBoardOldDlg() const
{
    return (m_hDlgKeyBoardOld && ::IsWindow(m_hDlgKeyBoardOld)) ? CWnd::FromHandlePermanent(m_hDlgKeyBoardOld) : nullptr;
}

void CMainFrame::CloseKeyBoardOldDlg()
{
    if (CWnd* pDlg = GetKeyBoardOldDlg())
        pDlg->SendMessage(WM_CLOSE);
    // A spirit that stays (the mouse over it) goes all the same.
    if (CWnd* pDlg = GetKeyBoardOldDlg())
        pDlg->DestroyWindow();
    m_hDlgKeyBoardOld = nullptr;
}

CMerch* CMainFrame::FindMerch(const CString& StrCode, int iMarketId) const
{
    CAbsCenterManager* pCenter = GetCenterManager();
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    return pMerchs ? pMerchs->FindMerch(StrCode, iMarketId) : nullptr;
}

void CMainFrame::BuildHotKeyList()
{
    InitPy();
    m_aHotKeys.RemoveAll();
    for (int i = 0, n = GetShortcutCount(); i < n; ++i) {
        const T_ShortcutItem* pItem = GetShortcutItem(i);
        m_aHotKeys.Add(CHotKey(EHKTShortCut, pItem->text, pItem->caption, pItem->text));
    }
    CBlockConfig::Instance()->BuildHotKeyList(m_aHotKeys);
    CUserBlockManager::Instance()->BuildUserBlockHotKeyList(m_aHotKeys);
    if (CAbsCenterManager* pCenter = GetCenterManager())
        if (CMerchManager* pMerchs = pCenter->GetMerchManager()) {
            int iMarketOrder = 0;
            for (INT_PTR b = 0; b < pMerchs->m_BreedListPtr.GetSize(); ++b)
                for (INT_PTR m = 0; m < pMerchs->m_BreedListPtr[b]->m_MarketListPtr.GetSize(); ++m) {
                    CMarket* pMarket = pMerchs->m_BreedListPtr[b]->m_MarketListPtr[m];
                    ++iMarketOrder;
                    for (INT_PTR i = 0; i < pMarket->m_MerchsPtr.GetSize(); ++i) {
                        const CMerchInfo& Info = pMarket->m_MerchsPtr[i]->m_MerchInfo;
                        CHotKey HotKey(EHKTMerch, Info.m_StrMerchCode, Info.m_StrMerchCnName, Info.m_StrMerchCode,
                                       Info.m_iMarketId);
                        // The initials come with the merchandise: no pinyin lookup per search.
                        HotKey.m_aSpells.push_back(Info.m_StrMerchPinyin);
                        HotKey.m_iShowId = iMarketOrder;  // the markets in their configured order
                        HotKey.m_pMarket = pMarket;
                        m_aHotKeys.Add(HotKey);
                    }
                }
        }
    BuildIndicatorHotKeys(m_aHotKeys);
}

void CMainFrame::BuildIndicatorHotKeys(CArray<CHotKey, const CHotKey&>& aHotKeys)
{
    std::vector<CHotKey> aKeys;
    CFormulaLib::instance()->BuildHotKeyList(aKeys);
    for (const CHotKey& HotKey : aKeys)
        aHotKeys.Add(HotKey);
}

void CMainFrame::GetRecentMerchList(CArray<T_RecentMerch, const T_RecentMerch&>& aRecent) const
{
    aRecent.RemoveAll();
    for (CMerch* pMerch : m_RecentMerchList.GetRecentMerchs())
        aRecent.Add(T_RecentMerch{pMerch});
}

void CMainFrame::ShowRecentMerchDlg()
{
    if (m_pDlgRecentMerch && ::IsWindow(m_pDlgRecentMerch->GetSafeHwnd()))
        return;
    CWnd* pDlg = CreateRecentMerchDlg();
    if (!pDlg)
        return;
    m_pDlgRecentMerch = pDlg;
    pDlg->ShowWindow(SW_SHOW);
}

// ---- what a choice opens ----------------------------------------------------------------------

void CMainFrame::ShowMerchInActivePage(int iMarketId, const CString& StrCode)
{
    CMerch* pMerch = FindMerch(StrCode, iMarketId);
    if (!pMerch)
        return;
    CIoViewBase* pView = GetActiveIoView();
    // With no view to take it, or from a list, the merchandise opens in its K-line chart.
    if (!pView || pView->IsKindOf(RUNTIME_CLASS(CIoViewReport))) {
        ShowKLinePageOfMerch(pMerch);
        return;
    }
    ChangeGroupViewsMerch(pView, pMerch);
}

CIoViewBase* CMainFrame::ShowKLinePageOfMerch(CMerch* pMerch)
{
    if (!pMerch)
        return nullptr;
    for (INT_PTR i = 0; i < m_aIoViews.GetSize(); ++i) {
        CIoViewBase* pView = m_aIoViews[i];
        if (!pView->IsKindOf(RUNTIME_CLASS(CIoViewKLine)) || !::IsWindow(pView->GetSafeHwnd()))
            continue;
        if (auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, pView->GetParentFrame())) {
            MDIActivate(pPage);
            ChangeGroupViewsMerch(pView, pMerch);
            return pView;
        }
    }
    CMDIChildWnd* pActive = MDIGetActive();
    NewBlankChildFrame();
    auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, MDIGetActive());
    CPlexarView* pHost = pPage && pPage != pActive ? pPage->GetFirstPlexarView() : nullptr;
    if (!pHost)
        return nullptr;
    CIoViewManager& Manager = pHost->GetIoViewManager();
    Manager.DeleteAllIoViews();
    auto* pKLine = new CIoViewKLine;
    pKLine->SetCenterManager(GetCenterManager());
    if (!Manager.AddIoView(pKLine)) {
        delete pKLine;  // nothing done with it
        return nullptr;
    }
    Manager.SetCurTab(0);
    Manager.ShowCurTabIoView();
    pPage->SetWindowText(L"Ｋ线分析");
    ChangeGroupViewsMerch(pKLine, pMerch);
    pKLine->RequestViewData();
    return pKLine;
}

namespace {
const int kQuotePageTabClass = 1;
}  // namespace

CIoViewBase* CMainFrame::ShowReportInActivePage()
{
    if (CIoViewBase* pView = GetActiveIoView(); pView && pView->IsKindOf(RUNTIME_CLASS(CIoViewReport)))
        return pView;
    auto FindIn = [this](CMDIChildWnd* pFrame) -> CIoViewBase* {
        for (INT_PTR i = 0; pFrame && i < m_aIoViews.GetSize(); ++i) {
            CIoViewBase* pView = m_aIoViews[i];
            if (pView->IsKindOf(RUNTIME_CLASS(CIoViewReport)) && ::IsWindow(pView->GetSafeHwnd()) &&
                pView->GetParentFrame() == pFrame)
                return pView;
        }
        return nullptr;
    };
    CMDIChildWnd* pActive = MDIGetActive();
    if (CIoViewBase* pView = FindIn(pActive))
        return pView;
    // The quote-list page: open when it is, else from its page file, else made here.
    CString StrPage;
    GetNamedPageName(0, StrPage);
    CCfmManager& Cfm = CCfmManager::Instance();
    if (CMPIChildFrame* pOpen = Cfm.FindCfmFrame(StrPage); pOpen || Cfm.QueryCfm(StrPage, nullptr)) {
        if (CMPIChildFrame* pPage = Cfm.OpenCfm(StrPage))
            if (CIoViewBase* pView = FindIn(pPage))
                return pView;
    }
    NewBlankChildFrame();
    auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, MDIGetActive());
    CPlexarView* pHost = pPage && pPage != pActive ? pPage->GetFirstPlexarView() : nullptr;
    if (!pHost)
        return nullptr;
    CIoViewManager& Manager = pHost->GetIoViewManager();
    Manager.DeleteAllIoViews();
    auto* pReport = new CIoViewReport;
    pReport->SetCenterManager(GetCenterManager());
    // The page's list carries its strip of the shipped tab class 1 (the markets and blocks of
    // Shanghai and Shenzhen); without the tab file the list falls back to the built-in class.
    pReport->m_bShowTab = 1;
    if (!Manager.AddIoView(pReport)) {
        delete pReport;  // nothing done with it
        return nullptr;
    }
    pReport->SetTabClassId(kQuotePageTabClass);
    Manager.SetCurTab(0);
    Manager.ShowCurTabIoView();
    const CString StrCaption = L"报价列表";
    pPage->SetCfmName(StrPage);
    pPage->SetWindowText(StrCaption);
    NotifyCfmPageOpened(pPage->GetSafeHwnd(), StrCaption, StrPage);
    return pReport;
}

void CMainFrame::ShowBlockByName(const CString& StrName, int iKind)
{
    T_BlockDesc Desc;
    Desc.m_eType = iKind;
    Desc.m_StrBlockName = StrName;
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
    CBlockConfig::Instance()->GetBlocksByName(StrName, aBlocks);
    if (!aBlocks.IsEmpty() && !aBlocks[0]->m_blockInfo.m_aSubMerchs.IsEmpty())
        Desc.m_aMerchs.Copy(aBlocks[0]->m_blockInfo.m_aSubMerchs);
    auto* pReport = DYNAMIC_DOWNCAST(CIoViewReport, ShowReportInActivePage());
    if (pReport)
        pReport->ShowBlock(Desc);
}

void CMainFrame::ShowBlockFromRecord(const CHotKey& HotKey)
{
    const int iBlockId = _wtoi(HotKey.m_StrParam);
    if (CBlockConfig::Instance()->FindBlock(iBlockId))
        ShowConfigBlockReport(iBlockId, -1, 1);
}
