// The keyboard spirits of the frame: making the dialogs for the hot-key target, the hot-key
// table they search, and the status bar's merchandise box they open over.
#include "app/MainFrm.h"

#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/NamedPages.h"
#include "app/PlexarDoc.h"
#include "app/ShortcutTable.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/ReportScheme.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/Pelling.h"
#include "dialog/blocks/DlgRecentMerch.h"
#include "dialog/blocks/KeyBoardDlg.h"
#include "dialog/blocks/KeyBoardOldDlg.h"
#include "indicalc/FormulaLib.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/base/IoViewContainer.h"
#include "ioview/chart/IoViewMultiCycleKline.h"
#include "ioview/hk/IoViewBigLucky.h"
#include "ioview/hk/IoViewHongKongHot.h"
#include "ioview/hk/IoViewMainWarrantsReport.h"
#include "ioview/panels/IoViewBlockReport.h"
#include "ioview/panels/IoViewDaDanPaiHang.h"
#include "ioview/panels/IoViewDuoGuTongLie.h"
#include "ioview/panels/IoViewNews.h"
#include "ioview/panels/IoViewRadar.h"
#include "ioview/panels/IoViewSingleReportEx.h"
#include "ioview/panels/IoViewSmLucky.h"
#include "ioview/panels/IoViewSort20.h"
#include "ioview/panels/IoViewWarrantsReport.h"
#include "ioview/panels/IoViewWebCapitalFlow.h"
#include "ioview/hk/IoViewAHReport.h"
#include "ioview/hk/IoViewCBBCReport.h"
#include "ioview/options/IoViewOptionsReport.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/report/IoViewTinyReport.h"
#include "ioview/warzone/IoViewWarZone.h"
#include "line5/Line5Program.h"
#include "ioview/trend/IoViewTick.h"
#include "ioview/trend/IoViewTrend.h"
#include "ctrlpack/IoViewBase.h"
#include "app/PlexarView.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "toolbar/CfmPage.h"

#include <algorithm>
#include <iterator>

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

CHotKeyMap& CMainFrame::GetHotKeyMap()
{
    CPlexarDoc* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc ? pDoc->m_mapHotKeys : m_mapHotKeys;
}

void CMainFrame::RemakeHotKeyList()
{
    const CHotKeyMap& mapHotKeys = GetHotKeyMap();
    m_aHotKeys.RemoveAll();
    m_aHotKeys.SetSize(0, INT_PTR(mapHotKeys.size()));
    for (const auto& [Key, HotKey] : mapHotKeys)
        m_aHotKeys.Add(HotKey);
    if (CPlexarDoc* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument()))
        pDoc->m_aHotKeys.Copy(m_aHotKeys);
}

void CMainFrame::BuildHotKeyList()
{
    InitPy();
    if (IsLine5Program()) {
        // Line 5 keeps them in a map; the user blocks' entries join on their own message.
        CHotKeyMap& mapHotKeys = GetHotKeyMap();
        mapHotKeys.clear();
        for (int i = 0, n = GetShortcutCount(); i < n; ++i) {
            const T_ShortcutItem* pItem = GetShortcutItem(i);
            AddHotKeyToMap(mapHotKeys, CHotKey(EHKTShortCut, pItem->text, pItem->caption, pItem->text), 1);
        }
        CBlockConfig::Instance()->BuildHotKeyList(mapHotKeys);
        CArray<CHotKey, const CHotKey&> aMerchKeys;
        AddMerchHotKeys(aMerchKeys);
        AddHotKeysToMap(mapHotKeys, aMerchKeys.GetData(), size_t(aMerchKeys.GetSize()));
        CFormulaLib::instance()->BuildHotKeyList(mapHotKeys);
        RemakeHotKeyList();
        return;
    }
    m_aHotKeys.RemoveAll();
    for (int i = 0, n = GetShortcutCount(); i < n; ++i) {
        const T_ShortcutItem* pItem = GetShortcutItem(i);
        m_aHotKeys.Add(CHotKey(EHKTShortCut, pItem->text, pItem->caption, pItem->text));
    }
    CBlockConfig::Instance()->BuildHotKeyList(m_aHotKeys);
    CUserBlockManager::Instance()->BuildUserBlockHotKeyList(m_aHotKeys);
    AddMerchHotKeys(m_aHotKeys);
    BuildIndicatorHotKeys(m_aHotKeys);
}

void CMainFrame::AddMerchHotKeys(CArray<CHotKey, const CHotKey&>& aHotKeys)
{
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
                        aHotKeys.Add(HotKey);
                    }
                }
        }
}

void CMainFrame::BuildIndicatorHotKeys(CArray<CHotKey, const CHotKey&>& aHotKeys)
{
    std::vector<CHotKey> aKeys;
    CFormulaLib::instance()->BuildHotKeyList(aKeys);
    for (const CHotKey& HotKey : aKeys)
        aHotKeys.Add(HotKey);
}

void CMainFrame::AddViewedMerch(CMerch* pMerch)
{
    if (!pMerch)
        return;
    m_RecentMerchList.Touch(pMerch);
    if (auto* pDlg = dynamic_cast<CDlgRecentMerch*>(m_pDlgRecentMerch); pDlg && ::IsWindow(pDlg->GetSafeHwnd()))
        pDlg->RefreshRows();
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

namespace {

// Pages where a typed code only changes the active view (and its linked views).
const wchar_t* const kMerchOnlyPages[] = {L"FalcorZhuiZong", L"VortelKXian", L"DuoZhouQiTongLie", L"DuoGuTongLie",
                                          L"ZhiShuZouShi"};
// Feature pages whose active view takes the code as it is.
const wchar_t* const kFeaturePages[] = {L"Quistral", L"GeGuZiJin", L"ZhanLveCaoPan",
                                        L"ZhanLveKanPan", L"ZhuLiJianKong", L"SolvaneLiangHua"};

bool IsOneOf(const CString& StrName, const wchar_t* const* ppNames, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (StrName == ppNames[i])
            return true;
    return false;
}

// The chart command of a chart page (named page types 1, 2, 9 to 12) for its active view.
int ChartCommandOfPage(int iPageType, CIoViewBase* pView)
{
    if (pView && pView->IsKindOf(RUNTIME_CLASS(CIoViewKLine)))
        return 33352;
    if (pView && pView->IsKindOf(RUNTIME_CLASS(CIoViewTrend)))
        return 33351;
    if (pView && pView->IsKindOf(RUNTIME_CLASS(CIoViewTick)))
        return 33353;
    switch (iPageType) {
    case 1:
    case 9: return 33352;
    case 2:
    case 10: return 33351;
    default: return 33353;
    }
}

}  // namespace

void CMainFrame::ShowMerchInActivePage(int iMarketId, const CString& StrCode)
{
    CMerch* pMerch = GetCenterManager() ? FindMerch(StrCode, iMarketId) : nullptr;
    if (!pMerch)
        return;
    CIoViewBase* pView = GetActiveIoView();
    auto* pPage = pView ? DYNAMIC_DOWNCAST(CMPIChildFrame, pView->GetParentFrame()) : nullptr;
    if (pPage) {
        const CString StrPage = pPage->GetCfmName();
        // The user's own pages, linked pages and the pages that follow one merchandise: only
        // the active view and its linked views change.
        if (CCfmManager::Instance().IsActiveCfmUserOnly() || pPage->IsCrossLink() ||
            IsOneOf(StrPage, kMerchOnlyPages, std::size(kMerchOnlyPages))) {
            OnViewMerchChanged(pView, pMerch);
            return;
        }
        if (StrPage == L"HangQing")
            if (auto* pContainer = DYNAMIC_DOWNCAST(CIoViewContainer, pView))
                if (CIoViewBase* pInner = pContainer->GetCurPageIoView())
                    pView = pInner;
        if (IsOneOf(StrPage, kFeaturePages, std::size(kFeaturePages))) {
            ChangeViewMerch(pMerch, pView);
            return;
        }
        const int iPageType = GetNamedPageType(StrPage);
        // The Hong Kong chart pages show a Hong Kong code where it was typed: their panels sit
        // beside the chart, which the mainland chart pages do not have.
        if ((iPageType == 9 || iPageType == 10 || iPageType == 12) && CReportScheme::IsHKMerch(pMerch->GetReportType()))
            if (CIoViewBase* pChart = FindIoViewInFrame(ChartCommandOfPage(iPageType, pView), pPage)) {
                ChangeGroupViewsMerch(pChart, pMerch);
                return;
            }
        if (iPageType == 1 || iPageType == 2 || (iPageType >= 9 && iPageType <= 12)) {
            ShowMerchChart(ChartCommandOfPage(iPageType, pView), StrCode, iMarketId, 1);
        } else {
            ShowMerchInViewOfClass(pView, pMerch);
            // The Hong Kong single-security panel is the page of the code: it stays in front.
            if (pView->IsKindOf(RUNTIME_CLASS(CIoViewBigLucky)))
                return;
        }
    }
    // Whatever the page, the K-line page follows.
    ShowIoViewWithMerch(33352, pMerch, false);
}

void CMainFrame::ShowMerchInViewOfClass(CIoViewBase* pView, CMerch* pMerch)
{
    auto take = [pMerch](CIoViewBase* pTaker) {
        if (!pTaker)
            return;
        pTaker->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
        pTaker->ForceUpdateVisibleIoView();
    };
    for (CRuntimeClass* pClass : {RUNTIME_CLASS(CIoViewBigLucky), RUNTIME_CLASS(CIoViewSingleReportEx),
                                  RUNTIME_CLASS(CIoViewSmLucky)})
        if (pView->IsKindOf(pClass))
            return take(pView);
    // The multi-cycle view shows one merchandise in all its charts; the side-by-side view
    // hands it to its active inner chart.
    if (pView->IsKindOf(RUNTIME_CLASS(CIoViewMultiCycleKline)))
        return take(pView);
    if (pView->IsKindOf(RUNTIME_CLASS(CIoViewDuoGuTongLie)))
        return take(pView->GetActiveIoView());
    if (auto* pContainer = DYNAMIC_DOWNCAST(CIoViewContainer, pView))
        return take(pContainer->GetCurPageIoView());
    // From a list the merchandise opens in its chart page.
    for (CRuntimeClass* pClass :
         {RUNTIME_CLASS(CIoViewReport), RUNTIME_CLASS(CIoViewWebCapitalFlow), RUNTIME_CLASS(CIoViewOptionsReport),
          RUNTIME_CLASS(CIoViewSort20), RUNTIME_CLASS(CIoViewMainWarrantsReport), RUNTIME_CLASS(CIoViewWarrantsReport),
          RUNTIME_CLASS(CIoViewBlockReport), RUNTIME_CLASS(CIoViewAHReport), RUNTIME_CLASS(CIoViewDaDanPaiHang),
          RUNTIME_CLASS(CIoViewCBBCReport), RUNTIME_CLASS(CIoViewNews), RUNTIME_CLASS(CIoViewTinyReport),
          RUNTIME_CLASS(CIoViewRadar), RUNTIME_CLASS(CIoViewWarZone), RUNTIME_CLASS(CIoViewHongKongHot)})
        if (pView->IsKindOf(pClass)) {
            ShowMerchChart(33351, pMerch->GetCode(), pMerch->GetMarketId(), 1);
            return;
        }
    take(pView);
}

CIoViewBase* CMainFrame::ShowKLinePageOfMerch(CMerch* pMerch)
{
    CMPIChildFrame* pPage = ShowMerchChartByMerch(33352, pMerch, 0);
    return pPage ? FindIoViewInFrame(33352, pPage) : nullptr;
}

CString CMainFrame::GetPageOfViewType(int iViewType)
{
    int iPageType = -1;
    switch (iViewType) {
    case 33351: iPageType = 2; break;
    case 33352: iPageType = 1; break;
    case 33353: iPageType = 11; break;
    case 33356: iPageType = 3; break;
    case 33358:
    case 33433: iPageType = 0; break;
    case 33376: iPageType = 4; break;
    case 33377: iPageType = 5; break;
    case 33388: iPageType = 9; break;
    case 33389: iPageType = 10; break;
    case 33390: iPageType = 12; break;
    case 33399: iPageType = 7; break;
    case 33400: iPageType = 6; break;
    default: break;
    }
    CString StrPage;
    GetNamedPageName(iPageType, StrPage);
    return StrPage;
}

CMPIChildFrame* CMainFrame::OpenPageForViewType(int iViewType, bool bCreate)
{
    const CString StrPage = GetPageOfViewType(iViewType);
    if (StrPage.IsEmpty())
        return nullptr;
    CCfmManager& Cfm = CCfmManager::Instance();
    if (CMPIChildFrame* pOpen = Cfm.FindCfmFrame(StrPage))
        return pOpen;
    if (!bCreate)
        return nullptr;
    if (Cfm.QueryCfm(StrPage, nullptr))
        return Cfm.OpenCfm(StrPage);  // a page file that cannot be read is told about there
    return CreatePageForViewType(StrPage, iViewType, true, nullptr);
}

namespace {
const int kQuotePageTabClass = 1;
}  // namespace

CMPIChildFrame* CMainFrame::CreatePageForViewType(const CString& StrPage, int iViewType, bool bMark, CMerch* pMerch)
{
    CCfmManager& Cfm = CCfmManager::Instance();
    if (StrPage.IsEmpty() || Cfm.QueryCfm(StrPage, nullptr))
        return nullptr;
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectById(UINT(iViewType));
    if (!pObject || !pObject->m_pRuntimeClass)
        return nullptr;
    // A blank page holding the view type, known by the page's name.
    CMDIChildWnd* pActive = MDIGetActive();
    NewBlankChildFrame();
    auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, MDIGetActive());
    CPlexarView* pHost = pPage && pPage != pActive ? pPage->GetFirstPlexarView() : nullptr;
    if (!pHost)
        return nullptr;
    CIoViewManager& Manager = pHost->GetIoViewManager();
    Manager.DeleteAllIoViews();
    auto* pView = DYNAMIC_DOWNCAST(CIoViewBase, pObject->m_pRuntimeClass->CreateObject());
    if (!pView)
        return nullptr;
    pView->SetCenterManager(GetCenterManager());
    auto* pReport = DYNAMIC_DOWNCAST(CIoViewReport, pView);
    if (pReport)
        pReport->m_bShowTab = 1;  // the page's list carries its tab strip
    if (!Manager.AddIoView(pView)) {
        delete pView;  // nothing done with it
        return nullptr;
    }
    // The quote-list page's strip is the shipped tab class 1 (the markets and blocks of
    // Shanghai and Shenzhen); without the tab file the list falls back to the built-in class.
    if (pReport)
        pReport->SetTabClassId(kQuotePageTabClass);
    Manager.SetCurTab(0);
    Manager.ShowCurTabIoView();
    if (pMerch && pView->GetCenterManager() && pView->GetMerchXml() != pMerch)
        OnViewMerchChanged(pView, pMerch);
    // Saved at once as the user's page of that name, under the view's own name, so the page
    // opens again from its file and its tab shows a name a person reads.
    const CString StrCaption = pObject->m_StrName;
    pPage->SetCfmName(StrPage);
    pPage->SetWindowText(StrCaption);
    Cfm.SaveActiveFrameAsCfm(StrPage, StrCaption, bMark);
    NotifyCfmPageOpened(pPage->GetSafeHwnd(), Cfm.CaptionOf(StrPage) == StrPage ? StrCaption : Cfm.CaptionOf(StrPage),
                        StrPage);
    return pPage;
}

CMPIChildFrame* CMainFrame::ShowIoViewWithMerch(int iViewType, CMerch* pMerch, bool bFront)
{
    if (!pMerch)
        if (CIoViewBase* pActive = GetActiveIoView())
            pMerch = pActive->GetMerchXml();
    CMPIChildFrame* pFrame = OpenPageForViewType(iViewType, true);
    if (!pFrame)
        return nullptr;
    CIoViewBase* pView = FindIoViewInFrame(iViewType, pFrame);
    if (pMerch) {
        // The page's views follow one merchandise: hand it to the view's group (a page made
        // here has its one view).
        CIoViewBase* pTarget = pView;
        for (INT_PTR i = 0; !pTarget && i < m_aIoViews.GetSize(); ++i)
            if (m_aIoViews[i] && m_aIoViews[i]->GetParentFrame() == pFrame)
                pTarget = m_aIoViews[i];
        if (pTarget && (pFrame->GetGroupId() > 0 || pTarget->GetIoViewGroupId() > 0 || pTarget == pView))
            ChangeGroupViewsMerch(pTarget, pMerch);
    }
    if (bFront && pView)
        pView->BringIoViewToFront(CString());
    if (MDIGetActive() != pFrame)
        MDIActivate(pFrame);
    // The keys of the page go to the cell of the view type (the chart, not the panel
    // beside it) unless another view of that cell is active.
    CPlexarView* pActiveHost = pFrame->GetActivePlexarView();
    if (pView && (!pActiveHost || &pActiveHost->GetIoViewManager() != pView->GetIoViewManager()))
        for (CWnd* p = pView->GetParent(); p && p != pFrame; p = p->GetParent())
            if (auto* pHost = DYNAMIC_DOWNCAST(CPlexarView, p)) {
                pFrame->SetActiveIoView(pHost);
                break;
            }
    // The keys go to the page's active view at once: a page just opened leaves the focus
    // where it was (the view of the page left behind), and the user's next key would be lost.
    CPlexarView* pHost = pFrame->GetActivePlexarView();
    CIoViewBase* pKeys = pHost ? pHost->GetIoViewManager().GetActiveIoView() : nullptr;
    if (!pKeys)
        pKeys = pView;
    if (pKeys && ::IsWindowVisible(pKeys->GetSafeHwnd())) {
        HWND hFocus = ::GetFocus();
        if (hFocus != pKeys->GetSafeHwnd() && !::IsChild(pKeys->GetSafeHwnd(), hFocus))
            pKeys->SetFocus();
    }
    RecordPageVisit(iViewType);
    return pFrame;
}

void CMainFrame::RecordPageVisit(int iViewType)
{
    // The chart and quote-list pages are remembered as visited (for Esc and Back); a view
    // type without such a page leaves the history alone.
    static const std::pair<int, int> kVisited[] = {{33351, 2}, {33352, 1}, {33358, 0}, {33388, 9}, {33389, 10}};
    CString StrPage;
    for (const auto& [iType, iPage] : kVisited)
        if (iType == iViewType)
            GetNamedPageName(iPage, StrPage);
    if (!StrPage.IsEmpty() && StrPage != gDefaultCfmName)
        CCfmManager::Instance().MoveToPageListEnd({StrPage, CString()});
}

CMPIChildFrame* CMainFrame::ShowMerchChartByMerch(int iCommand, CMerch* pMerch, int iOpenOnly)
{
    if (!pMerch || !GetCenterManager())
        return nullptr;
    // The intraday commands open the K-line page too: its cell holds the intraday view.
    int iPageViewType = iCommand;
    if (iCommand == 33351 || iCommand == 33352 || iCommand == 33388 || iCommand == 33389)
        iPageViewType = 33352;
    else if (iCommand == 33353 || iCommand == 33390)
        iPageViewType = 33353;
    CMPIChildFrame* pFrame = ShowIoViewWithMerch(iPageViewType, pMerch, false);
    if (!pFrame)
        return nullptr;
    if (iOpenOnly)
        return pFrame;
    int iViewType = 0;
    if (iCommand == 33351 || iCommand == 33389)
        iViewType = 33351;
    else if (iCommand == 33352 || iCommand == 33388)
        iViewType = 33352;
    if (CIoViewBase* pView = iViewType ? FindIoViewInFrame(iViewType, pFrame) : nullptr) {
        CIoViewManager* pManager = pView->GetIoViewManager();
        if (pManager && pManager->GetActiveIoView() != pView)
            pManager->ActivateTabByRuntimeClass(pView->GetRuntimeClass());
    }
    return pFrame;
}

bool CMainFrame::ShowMerchChart(int iCommand, const CString& StrCode, int iMarketId, int iFlag)
{
    CMerch* pMerch = GetCenterManager() ? FindMerch(StrCode, iMarketId) : nullptr;
    return ShowMerchChartByMerch(iCommand, pMerch, iFlag) != nullptr;
}

bool CMainFrame::SwitchToNextChart(CIoViewBase* pView)
{
    if (!pView)
        pView = GetActiveIoView();
    // An arbitrage chart shows no merchandise of its own: its model goes to the other chart.
    if (CArbitrage* pArb = pView ? GetChartArbitrage(pView) : nullptr) {
        ShowArbitrage(*pArb, pView);
        return true;
    }
    CMerch* pMerch = pView ? pView->GetMerchXml() : nullptr;
    if (!pMerch || !MDIGetActive())
        return false;
    int iNext = 0;
    if (pView->IsKindOf(RUNTIME_CLASS(CIoViewKLine)))
        iNext = 33353;
    else if (pView->IsKindOf(RUNTIME_CLASS(CIoViewTick)))
        iNext = 33351;
    else if (pView->IsKindOf(RUNTIME_CLASS(CIoViewTrend)))
        iNext = 33352;
    if (!iNext)
        return false;
    return ShowMerchChart(iNext, pMerch->GetCode(), pMerch->GetMarketId(), 0);
}

CIoViewBase* CMainFrame::ShowReportInActivePage()
{
    if (CIoViewBase* pView = GetActiveIoView(); pView && pView->IsKindOf(RUNTIME_CLASS(CIoViewReport)))
        return pView;
    if (CIoViewBase* pView = FindIoViewInFrame(33358, MDIGetActive()))
        return pView;
    // The quote-list page: open when it is, else from its page file, else made here.
    CMPIChildFrame* pPage = OpenPageForViewType(33358, true);
    if (!pPage)
        return nullptr;
    if (MDIGetActive() != pPage)
        MDIActivate(pPage);
    RecordPageVisit(33358);
    return FindIoViewInFrame(33358, pPage);
}

void CMainFrame::ShowBlockByName(const CString& StrName, int iKind)
{
    // Shown even when no configured block has the name (an empty list then).
    T_BlockDesc Desc;
    Desc.m_eType = iKind;
    Desc.m_StrBlockName = StrName;
    Desc.m_iId = -1;
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
    CBlockConfig::Instance()->GetBlocksByName(StrName, aBlocks);
    if (!aBlocks.IsEmpty() && !aBlocks[0]->m_blockInfo.m_aSubMerchs.IsEmpty())
        Desc.m_aMerchs.Copy(aBlocks[0]->m_blockInfo.m_aSubMerchs);
    ShowBlockInReport(Desc, true);
}

void CMainFrame::ShowBlockFromRecord(const CHotKey& HotKey)
{
    // A block no longer configured shows nothing.
    const int iBlockId = _wtoi(HotKey.m_StrParam);
    CBlockLikeMarket* pBlock = CBlockConfig::Instance()->FindBlock(iBlockId);
    if (!pBlock)
        return;
    T_BlockDesc Desc = T_BlockDesc::OfConfigBlock(*pBlock);
    if (!HotKey.m_StrName.IsEmpty())
        Desc.m_StrBlockName = HotKey.m_StrName;
    ShowBlockInReport(Desc, true);
}

// ---- indicators into the K-line page --------------------------------------------------------------

bool CMainFrame::IsIndexInActiveKLine(const CString& StrName, int iKindFilter) const
{
    // Only the K-line page counts, and only when it is the page in front.
    CString StrKLinePage;
    GetNamedPageName(1, StrKLinePage);
    CMPIChildFrame* pPage = CCfmManager::Instance().FindCfmFrame(StrKLinePage);
    if (!pPage || !m_hWndMDIClient || MDIGetActive() != pPage)
        return false;
    auto* pKLine = DYNAMIC_DOWNCAST(CIoViewKLine, FindIoViewInFrame(33352, pPage));
    CMerch* pMerch = pKLine ? pKLine->GetMerchXml() : nullptr;
    if (!pMerch)
        return false;
    const bool bIndex = pMerch->GetReportType() == ERTExp;
    if ((iKindFilter > 0 && !bIndex) || (iKindFilter < 0 && bIndex))
        return false;
    CStringArray aNames;
    pKLine->GetCurrentIndexNameArray(aNames);
    for (INT_PTR i = 0; i < aNames.GetSize(); ++i)
        if (aNames[i] == StrName)
            return true;
    return false;
}

void CMainFrame::OnKLineIndexesChanged()
{
    if (m_pNewWndTB && m_pNewWndTB->GetSafeHwnd())
        m_pNewWndTB->MarkIndicatorChecksStale();
}

bool CMainFrame::TryShowIoViewWithMerch(int iViewType)
{
    return ShowIoViewWithMerch(iViewType, nullptr, false) != nullptr;
}

// ---- the views' indicator operations, for the menus ------------------------------------------

void CMainFrame::ShowStelmarIndex(CIoViewKLine* pView)
{
    if (pView)
        pView->ShowStelmarIndex();
}

void CMainFrame::ShowFalcorIndex(CIoViewKLine* pView)
{
    if (pView)
        pView->ShowFalcorIndex();
}

void CMainFrame::AddShowIndex(CIoViewBase* pChart, const CString& StrName, int a, int b, int c)
{
    if (auto* pView = DYNAMIC_DOWNCAST(CIoViewChart, pChart))
        pView->AddShowIndex(StrName, unsigned(a), unsigned(b), unsigned(c));
}

void CMainFrame::ReplaceIndex(CIoViewKLine* pView, const CString& StrName, const CString& StrReplaced)
{
    // As an added indicator would come: not in place of the main one, following the merchandise.
    if (pView)
        pView->ReplaceIndex(StrName, StrReplaced, 0, 1, false);
}

void CMainFrame::BringIoViewToFront(CIoViewBase* pView)
{
    if (pView)
        pView->BringIoViewToFront(CString());
}

void CMainFrame::AddIndexToKLineView(const CString& StrIndex)
{
    if (StrIndex.IsEmpty())
        return;
    // No branded indicator is known under a second name here: the name is used as given.
    CString StrKLinePage;
    GetNamedPageName(1, StrKLinePage);
    auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, MDIGetActive());
    if (pPage && pPage->GetCfmName().CompareNoCase(StrKLinePage) == 0) {
        const CString StrName = CLanguage::ConvertTS(StrIndex, TRUE);
        auto* pKLine = DYNAMIC_DOWNCAST(CIoViewKLine, FindIoViewInFrame(33352, pPage));
        CFormularContent* pFormula = GetFomular(StrName);
        if (!pKLine || !pFormula)
            return;
        ToggleKLineIndex(pKLine, StrName, (pFormula->flag & EFFMainChart) != 0);
        pKLine->BringIoViewToFront(CString());
        pKLine->ReDrawAysnc();
        return;
    }
    // Elsewhere the indicator goes the way of one chosen in the keyboard spirit, which shows it
    // in the active page's K-line chart: a page without one (a quote list) first opens the
    // K-line page of its merchandise, so that the indicator has a chart to go to.
    if (!pPage || !FindIoViewInFrame(33352, pPage))
        ShowCurrentMerchKLine();
    auto* pHotKey = new CHotKey(EHKTIndex, StrIndex, StrIndex, StrIndex);
    if (!PostMessage(UM_HotKeyChosen, reinterpret_cast<WPARAM>(pHotKey), 0))
        delete pHotKey;
}

