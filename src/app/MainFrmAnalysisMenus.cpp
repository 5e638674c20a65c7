// The menu bar's analysis pop-ups (every offered view type, or the page-opening charts while the
// page's split is locked), the quote-list column schemes among them, the feature pop-up under
// the installation's captions and the system pop-up trimmed after an offline login.
#include "app/MainFrm.h"
#include "app/FrameState.h"

#include "common/SpecialMenuCaptions.h"
#include "config/ConfigManager.h"
#include "ctrlpack/IoViewBase.h"
#include "dialog/login/DlgNewLogin.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/report/IoViewReport.h"

namespace {

// The menu tool bar's pictures: bitmap 601 in 20 x 16 cells for these commands, ended by 0.
const UINT kMenuToolBar[] = {601, 20, 16, 34015, 34800, 34800, 34006, 34007, 0};

const wchar_t kAnalysisCaption[] = L"分析(&F)";

// The charts that open their page, in the order of the page navigation's view commands.
const UINT kChartMenuIds[] = {33351, 33352, 33353, 33355, 33368, 33407, 33370, 33373, 33375, 33376, 33399};

constexpr UINT kPhaseSortView = 33376;
constexpr UINT kCompositeRanking = 46029, kMultiCycle = 46071, kMultiContract = 46072;
constexpr UINT kHeaderSchemeFirst = 46080;
constexpr int kQuoteListImage = 440;
constexpr UINT kFeatureBarToggle = 35106;

bool IsQuoteList(const T_IoViewObject& Object)
{
    return Object.m_pRuntimeClass && Object.m_pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CIoViewReport));
}

} // namespace

void LoadCommonMenuImages(CNewMenu& Menu)
{
    Menu.LoadToolBar(kMenuToolBar, COLORREF(-1));
}

int CMainFrame::GetViewMenuMask() const
{
    // Every view type is offered: the center manager restricts none.
    return -1;
}

int CMainFrame::GetConfigMode() const
{
    return CConfigManager::Instance()->GetMode();
}

CNewMenu* CMainFrame::GetAnalysisMenu(BOOL bLocked)
{
    CNewMenu& Menu = bLocked ? m_menuAnalysisChart : m_menuAnalysisView;
    if (!::IsMenu(Menu.GetSafeHmenu())) {
        Menu.CreatePopupMenu();
        Menu.LoadToolBar(kMenuToolBar, COLORREF(-1));
    }
    return &Menu;
}

void CMainFrame::BuildReportTypeMenu()
{
    if (::IsMenu(m_menuMain.GetSafeHmenu()))
        m_menuMain.LoadToolBar(kMenuToolBar, COLORREF(-1));
    const int iMask = GetViewMenuMask();
    CNewMenu* pViews = GetAnalysisMenu(FALSE);
    for (int i = 0; i < CIoViewManager::GetIoViewObjectCount(); ++i) {
        const T_IoViewObject* pObject = CIoViewManager::GetIoViewObject(i);
        if (!pObject || pObject->m_uID == kPhaseSortView || IsQuoteList(*pObject) || (pObject->m_iMenuMask & iMask) == 0)
            continue;
        pViews->AppendODMenu(pObject->m_StrShowName, 0, pObject->m_uID, -1);
    }
    CNewMenu* pCharts = GetAnalysisMenu(TRUE);
    for (UINT uId : kChartMenuIds)
        if (const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectById(uId))
            pCharts->AppendODMenu(pObject->m_StrShowName, 0, uId, -1);
    pCharts->AppendODMenu(L"综合排名", 0, kCompositeRanking, -1);
    pCharts->AppendODMenu(L"", MF_SEPARATOR, 0, -1);
    pCharts->AppendODMenu(L"多周期同列", 0, kMultiCycle, -1);
    pCharts->AppendODMenu(L"多合约同列", 0, kMultiContract, -1);
    UpdateAnalysisMenu(FALSE);
}

void CMainFrame::BuildQuoteTableTypeMenu()
{
    CNewMenu* pViews = GetAnalysisMenu(FALSE);
    const T_IoViewObject* pList = nullptr;
    for (int i = 0; i < CIoViewManager::GetIoViewObjectCount() && !pList; ++i)
        if (const T_IoViewObject* pObject = CIoViewManager::GetIoViewObject(i); pObject && IsQuoteList(*pObject))
            pList = pObject;
    if (!pList)
        return;
    CNewMenu* pSchemes = pViews->AppendODPopupMenu(pList->m_StrShowName);
    if (!pSchemes)
        return;
    if (CNewMenuItemData* pData = pViews->FindMenuItem(UINT(pViews->GetMenuItemCount() - 1), MF_BYPOSITION))
        pData->m_nIcon = kQuoteListImage;
    for (const auto& [iType, Scheme] : CIoViewReport::GetHeaderSchemeMap()) {
        CString StrName = Scheme.m_StrName;
        if (StrName.IsEmpty()) {
            if (iType == -1)
                StrName = L"默认报价表类型";
            else
                StrName.Format(L"报价表类型%d", iType);
        }
        pSchemes->AppendODMenu(StrName, 0, UINT(int(kHeaderSchemeFirst) + iType), -1);
    }
    if (const T_IoViewObject* pPhase = CIoViewManager::FindIoViewObjectById(kPhaseSortView))
        pViews->AppendODMenu(pPhase->m_StrShowName, 0, kPhaseSortView, -1);
}

void CMainFrame::UpdateAnalysisMenu(BOOL bLockSplit)
{
    if (!::IsMenu(m_menuMain.GetSafeHmenu()))
        return;
    const int iCount = m_menuMain.GetMenuItemCount();
    int iPos = -1;
    for (int i = 0; i < iCount && iPos < 0; ++i) {
        CString StrText;
        m_menuMain.GetMenuText(UINT(i), StrText, MF_BYPOSITION);
        if (StrText == kAnalysisCaption)
            iPos = i;
    }
    if (iPos < 0)
        return;
    CNewMenu* pMenu = GetAnalysisMenu(bLockSplit);
    if (!pMenu || !::IsMenu(pMenu->GetSafeHmenu()) || ::GetSubMenu(m_menuMain.GetSafeHmenu(), iPos) == pMenu->GetSafeHmenu())
        return;
    // The pop-up that stood there stays the frame's when it is the other analysis menu (removed,
    // not destroyed); the bar's own first pop-up belongs to no one and goes.
    const HMENU hOld = ::GetSubMenu(m_menuMain.GetSafeHmenu(), iPos);
    m_menuMain.RemoveMenu(UINT(iPos), MF_BYPOSITION);
    CNewMenu* pOther = GetAnalysisMenu(!bLockSplit);
    if (hOld && (!pOther || hOld != pOther->GetSafeHmenu()))
        ::DestroyMenu(hOld);
    // A bar item stays a plain string.
    m_menuMain.CMenu::InsertMenu(UINT(iPos), MF_BYPOSITION | MF_POPUP | MF_STRING, UINT_PTR(pMenu->GetSafeHmenu()),
                                 kAnalysisCaption);
}

void CMainFrame::UpdateSystemMenu()
{
    if (!OfflineLoginChosen || !::IsMenu(m_menuMain.GetSafeHmenu()))
        return;
    m_menuMain.LoadToolBar(kMenuToolBar, COLORREF(-1));
    CNewMenu* pSystem = m_menuMain.GetSubMenu(L"系统(&S)");
    if (!pSystem)
        return;
    // The connection entries go; from the highest position down, so the rest keep theirs.
    for (UINT uPos : {13u, 12u, 9u, 8u, 7u, 6u, 5u, 4u, 3u, 1u, 0u})
        pSystem->RemoveMenu(uPos, MF_BYPOSITION);
}

void CMainFrame::UpdateFeatureMenu()
{
    if (!::IsMenu(m_menuMain.GetSafeHmenu()))
        return;
    CNewMenu* pFeature = m_menuMain.GetSubMenu(L"特色(&T)");
    if (!pFeature)
        return;
    if (GetConfigMode() == 6) {
        for (int i = 0, n = m_menuMain.GetMenuItemCount(); i < n; ++i)
            if (::GetSubMenu(m_menuMain.GetSafeHmenu(), i) == pFeature->GetSafeHmenu()) {
                m_menuMain.DeleteMenu(UINT(i), MF_BYPOSITION);
                break;
            }
        if (CNewMenu* pView = m_menuMain.GetSubMenu(L"查看"))
            pView->RemoveMenu(kFeatureBarToggle, MF_BYCOMMAND);
        return;
    }
    CSpecialMenuCaptions::Instance()->TranslateMenu(pFeature);
}
