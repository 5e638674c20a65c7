// The page frame window: state, border, messages, activation and the services it gives
// the views inside it. Layout reading and writing: MPIChildFrameXml.cpp; panes:
// MPIChildFrameSplit.cpp.
#include "ioview/base/MPIChildFrame.h"

#include "afxmenu.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/NamedPages.h"
#include "app/PlexarView.h"
#include "ctrlpack/BiSplitterWnd.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "ctrlpack/TabSplitWnd.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/panels/IoViewNews.h"
#include "stores/WrapView.h"
#include "quotemodel/Language.h"
#include "toolbar/CfmPage.h"
#include "dialog/formula/IndexCloudClient.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CMPIChildFrame, CMDIChildWnd)

namespace {
// The frame constructed last: a new blank page takes its group.
CMPIChildFrame* g_pLastFrame = nullptr;
} // namespace

BEGIN_MESSAGE_MAP(CMPIChildFrame, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_MDIACTIVATE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCACTIVATE()
    ON_WM_NCHITTEST()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONUP()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_GETMINMAXINFO()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(UM_ChildFrameToggleMax, &CMPIChildFrame::OnToggleMax)
    ON_MESSAGE(UM_ChildFrameToggleMin, &CMPIChildFrame::OnToggleMin)
    ON_MESSAGE(UM_ChildFrameSetGroupId, &CMPIChildFrame::OnMsgSetGroupId)
    ON_MESSAGE(UM_ChildFrameCreateViewXml, &CMPIChildFrame::OnMsgCreateViewXml)
    ON_MESSAGE(UM_ChildFrameCreateSplitXml, &CMPIChildFrame::OnMsgCreateSplitXml)
    ON_MESSAGE(UM_ChildFrameAlive, &CMPIChildFrame::OnMsgAlive)
    ON_MESSAGE(UM_ChildFrameIsLoading, &CMPIChildFrame::OnMsgIsLoading)
    ON_MESSAGE(UM_ChildFrameClosePane, &CMPIChildFrame::OnMsgClosePane)
    ON_MESSAGE(UM_ChildFrameIsLockSplit, &CMPIChildFrame::OnMsgIsLockSplit)
    ON_MESSAGE(UM_ChildFrameSetF9Max, &CMPIChildFrame::OnMsgSetF9Max)
    ON_MESSAGE(UM_ChildFrameIsF9Max, &CMPIChildFrame::OnMsgIsF9Max)
END_MESSAGE_MAP()

CMPIChildFrame::CMPIChildFrame()
{
    g_pLastFrame = this;
}

CMPIChildFrame::~CMPIChildFrame()
{
    if (g_pLastFrame == this)
        g_pLastFrame = nullptr;
}

// ---- creation -------------------------------------------------------------------------------------

BOOL CMPIChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // No caption, no sizing border: the main frame places pages.
    cs.style &= ~(WS_SYSMENU | WS_CAPTION | FWS_ADDTOTITLE | WS_THICKFRAME | WS_BORDER);
    return CMDIChildWnd::PreCreateWindow(cs);
}

int CMPIChildFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    ModifyStyleEx(WS_EX_CLIENTEDGE | WS_EX_PALETTEWINDOW | WS_EX_DLGMODALFRAME, 0);
    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
        pSysMenu->DeleteMenu(SC_MINIMIZE, MF_BYCOMMAND);
        pSysMenu->DeleteMenu(SC_MAXIMIZE, MF_BYCOMMAND);
        pSysMenu->DeleteMenu(SC_CLOSE, MF_BYCOMMAND);
    }
    return 0;
}

BOOL CMPIChildFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    // Panes are made by the layout reader and by splitting, with this context. The
    // template names no view class, so no pane is made here.
    if (pContext) {
        m_Context = *pContext;
        m_bHasContext = true;
    }
    return CMDIChildWnd::OnCreateClient(lpcs, pContext);
}

void CMPIChildFrame::RecalcLayout(BOOL bNotify)
{
    CFrameWnd::RecalcLayout(bNotify);
}

void CMPIChildFrame::ActivateFrame(int nCmdShow)
{
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

CWnd* CMPIChildFrame::GetMessageBar()
{
    return CMDIChildWnd::GetMessageBar();
}

void CMPIChildFrame::OnUpdateFrameMenu(BOOL, CWnd*, HMENU)
{
    // The main frame keeps its own menu; its analysis menu follows the split lock.
    if (auto* pMain = dynamic_cast<CMainFrame*>(m_hWnd ? GetMDIFrame() : nullptr))
        pMain->UpdateAnalysisMenu(m_bLockSplit);
}

void CMPIChildFrame::RestoreShowCmd()
{
    if (!m_hWnd)
        return;
    const int iShow = IsIconic() ? SW_SHOWMINNOACTIVE : (IsZoomed() ? SW_SHOWMAXIMIZED : SW_SHOWNA);
    ShowWindow(iShow);
}

// ---- messages -------------------------------------------------------------------------------------

LRESULT CMPIChildFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT:
        m_StrText = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        m_bTextStored = true;
        CMDIChildWnd::WindowProc(message, wParam, lParam);
        return 1;
    case WM_GETTEXT:
        if (m_bTextStored) {
            auto* pszBuffer = reinterpret_cast<LPWSTR>(lParam);
            const int iSize = int(wParam);
            if (!pszBuffer || iSize < 1)
                return 0;
            const int iCount = std::min(m_StrText.GetLength(), iSize - 1);
            wmemcpy(pszBuffer, m_StrText.GetString(), size_t(iCount));
            pszBuffer[iCount] = L'\0';
            return iCount;
        }
        break;
    case WM_GETTEXTLENGTH:
        if (m_bTextStored)
            return m_StrText.GetLength();
        break;
    default:
        break;
    }
    return CMDIChildWnd::WindowProc(message, wParam, lParam);
}

LRESULT CMPIChildFrame::OnToggleMax(WPARAM, LPARAM)
{
    SendMessage(WM_SYSCOMMAND, m_bMaxSize ? SC_RESTORE : SC_MAXIMIZE, 0);
    return 0;
}

LRESULT CMPIChildFrame::OnToggleMin(WPARAM, LPARAM)
{
    PostMessage(WM_SYSCOMMAND, IsIconic() ? SC_RESTORE : SC_MINIMIZE, 0);
    return 0;
}

LRESULT CMPIChildFrame::OnMsgSetGroupId(WPARAM wParam, LPARAM)
{
    SetGroupId(int(wParam));
    return 1;
}

LRESULT CMPIChildFrame::OnMsgCreateViewXml(WPARAM, LPARAM lParam)
{
    auto* pParam = reinterpret_cast<T_SplitXmlCreateParam*>(lParam);
    return pParam ? CreatePlexarViewFromXml(pParam->m_pElement, pParam->m_pParent, pParam->m_iPane) : 0;
}

LRESULT CMPIChildFrame::OnMsgCreateSplitXml(WPARAM, LPARAM lParam)
{
    auto* pParam = reinterpret_cast<T_SplitXmlCreateParam*>(lParam);
    return pParam ? CreateBiSplitterFromXml(pParam->m_pElement, pParam->m_pParent, pParam->m_iPane) : 0;
}

LRESULT CMPIChildFrame::OnMsgAlive(WPARAM, LPARAM)
{
    return 1;
}

LRESULT CMPIChildFrame::OnMsgIsLoading(WPARAM, LPARAM)
{
    return m_bLoadingXml ? 1 : 0;
}

LRESULT CMPIChildFrame::OnMsgClosePane(WPARAM wParam, LPARAM)
{
    CloseSplitPane(reinterpret_cast<CWnd*>(wParam));
    return 1;
}

LRESULT CMPIChildFrame::OnMsgIsLockSplit(WPARAM, LPARAM)
{
    return m_bLockSplit;
}

LRESULT CMPIChildFrame::OnMsgSetF9Max(WPARAM wParam, LPARAM)
{
    SetF9MaxState(BOOL(wParam));
    return 1;
}

LRESULT CMPIChildFrame::OnMsgIsF9Max(WPARAM, LPARAM)
{
    return m_bF9MaxState;
}

BOOL CMPIChildFrame::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CMPIChildFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CMDIChildWnd::OnGetMinMaxInfo(lpMMI);
    lpMMI->ptMinTrackSize = CPoint(100, 200);
}

// ---- the border -----------------------------------------------------------------------------------

void CMPIChildFrame::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    CMDIChildWnd::OnNcCalcSize(bCalcValidRects, lpncsp);
    ::InflateRect(&lpncsp->rgrc[0], -kBorder, -kBorder);
}

void CMPIChildFrame::OnNcPaint()
{
    CWindowDC dc(this);
    CRect rc;
    GetWindowRect(&rc);
    rc.OffsetRect(-rc.left, -rc.top);
    const COLORREF clrOuter = CSkinManager::Ins()->GetOneColor(ESOCViewBorder);
    const COLORREF clrInner = CFaceScheme::Instance()->GetSysColor(ESCBorder);
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    dc.FillSolidRect(CRect(L, T, R, T + 4), clrOuter);
    dc.FillSolidRect(CRect(R - 4, T, R, B), clrOuter);
    dc.FillSolidRect(CRect(L, T, L + 4, B), clrOuter);
    dc.FillSolidRect(CRect(L, B - 4, R, B), clrOuter);
    dc.FillSolidRect(CRect(L + 1, T + 1, R, T + 3), clrInner);
    dc.FillSolidRect(CRect(R - 3, T + 1, R - 1, B), clrInner);
    dc.FillSolidRect(CRect(L + 1, T + 1, L + 3, B), clrInner);
    dc.FillSolidRect(CRect(L + 1, B - 3, R, B - 1), clrInner);
}

LRESULT CMPIChildFrame::OnNcHitTest(CPoint point)
{
    const LRESULT lHit = CMDIChildWnd::OnNcHitTest(point);
    switch (lHit) {
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
    case HTSYSMENU:
        return HTCAPTION;
    default:
        return lHit;
    }
}

// The border neither moves nor sizes the page.
void CMPIChildFrame::OnNcLButtonDown(UINT, CPoint) {}
void CMPIChildFrame::OnNcLButtonUp(UINT, CPoint) {}
void CMPIChildFrame::OnNcLButtonDblClk(UINT, CPoint) {}

BOOL CMPIChildFrame::OnNcActivate(BOOL bActive)
{
    // Every news view of the page hears of it (they take no notice today).
    for (CIoViewManager* pManager : GetIoViewManagers())
        for (int i = 0; i < pManager->GetIoViewCount(); ++i)
            if (auto* pNews = dynamic_cast<CIoViewNews*>(pManager->GetIoView(i)))
                pNews->OnChildFrameNcActivate(bActive);
    return CMDIChildWnd::OnNcActivate(bActive);
}

// ---- size, timer, activation, destruction ---------------------------------------------------------

void CMPIChildFrame::OnSize(UINT nType, int cx, int cy)
{
    CMDIChildWnd::OnSize(nType, cx, cy);
    m_bMaxSize = nType == SIZE_MAXIMIZED;
    if (!m_bMaxSize)
        return;
    // Restoring gives the size the page had while maximised.
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    if (!GetWindowPlacement(&wp))
        return;
    CRect rc;
    GetWindowRect(&rc);
    if (CWnd* pParent = GetParent())
        pParent->ScreenToClient(&rc);
    rc.OffsetRect(wp.ptMaxPosition.x - rc.left, wp.ptMaxPosition.y - rc.top);
    rc.top -= 4;
    wp.rcNormalPosition = rc;
    if (wp.showCmd != 0)
        wp.showCmd = SW_SHOWNA;
    SetWindowPlacement(&wp);
}

void CMPIChildFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kRelayoutTimer) {
        KillTimer(kRelayoutTimer);
        for (CWnd* p = GetWindow(GW_CHILD); p; p = p->GetWindow(GW_HWNDNEXT))
            if (auto* pSplit = DYNAMIC_DOWNCAST(CBiSplitterWnd, CWnd::FromHandlePermanent(p->GetSafeHwnd())))
                pSplit->RecalcLayout();
    }
    CMDIChildWnd::OnTimer(nIDEvent);
}

void CMPIChildFrame::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
    if (!pActivateWnd)
        return;
    NotifyCfmPageActivated(pActivateWnd->GetSafeHwnd(), bActivate != FALSE);
    // Shown views ask for their data again once their page changed state; hidden ones rest.
    for (CIoViewManager* pManager : GetIoViewManagers()) {
        CIoViewBase* pCurrent = pManager->GetActiveIoView();
        for (int i = 0; i < pManager->GetIoViewCount(); ++i) {
            CIoViewBase* pView = pManager->GetIoView(i);
            if (!pView)
                continue;
            const bool bShown = (bActivate && pView == pCurrent) || (pView->m_hWnd && pView->IsWindowVisible());
            pView->m_bShowFlag = bShown ? TRUE : FALSE;
            if (bShown)
                pView->SetHasIgnoreLastViewDataReqFlag(true);
            pView->SetKillerTimer(bShown);
        }
    }
    if (auto* pView = DYNAMIC_DOWNCAST(CPlexarView, GetActiveView())) {
        if (bActivate)
            pView->GetIoViewManager().ActivateCurrentIoView();
        else
            pView->GetIoViewManager().DeactivateCurrentIoView();
    }
}

void CMPIChildFrame::OnDestroy()
{
    if (m_bHistoryTrend) {
        if (auto* pMain = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            pMain->ClearHistoryTrendFrame(this);
    }
    if (CFaceScheme::HasInstance())
        CFaceScheme::Instance()->DelChildFrameFaceObject(this);
    CString StrKLinePage;
    if (GetNamedPageName(1, StrKLinePage) && m_StrCfmName == StrKLinePage) {
        if (auto* pMain = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            pMain->ClearCloudIndexResults();
    }
    // The cloud indicators cached for the closing page's charts go with it.
    if (auto* pCloud = zvq_cloudengine::CIndexCloudClient::Existing())
        pCloud->ClearIndex();
    NotifyCfmPageClosed(m_hWnd);
    CMDIChildWnd::OnDestroy();
}

// ---- group and locks ------------------------------------------------------------------------------

void CMPIChildFrame::SetGroupId(int iId)
{
    if (IsGroupIdValidValue(iId))
        m_iGroupId = iId;
}

bool CMPIChildFrame::CanChangeLockGroupId() const
{
    // Only the user's own pages (no system page of that name) change their group lock.
    if (m_bLoadingXml)
        return false;
    CCfmManager::CfmMap mapUserOnly;
    CCfmManager::Instance().GetUserOnlyCfmList(mapUserOnly);
    return mapUserOnly.find(m_StrCfmName) != mapUserOnly.end();
}

bool CMPIChildFrame::LockGroup()
{
    return ChangeLockGroup(true);
}

bool CMPIChildFrame::UnlockGroup()
{
    return ChangeLockGroup(false);
}

bool CMPIChildFrame::ChangeLockGroup(bool bLock)
{
    if (!CanChangeLockGroupId())
        return false;
    m_bLockGroupId = bLock;
    for (CIoViewManager* pManager : GetIoViewManagers())
        pManager->SetLockGroupId(bLock);
    return true;
}

void CMPIChildFrame::SetLockedSplit(bool bLock)
{
    const BOOL bNew = bLock ? TRUE : FALSE;
    if (bNew == m_bLockSplit)
        return;
    m_bLockSplit = bNew;
    CMDIFrameWnd* pMain = m_hWnd ? GetMDIFrame() : nullptr;
    if (pMain && pMain->MDIGetActive() == this)
        OnUpdateFrameMenu(TRUE, this, nullptr);
}

// ---- view managers --------------------------------------------------------------------------------

void CMPIChildFrame::AddIoViewManager(CIoViewManager* pManager)
{
    // Managers join when their window is made; the handle later tells whether one is gone.
    if (!pManager || !pManager->GetSafeHwnd())
        return;
    RemoveIoViewManager(pManager);
    m_aIoViewManagers.push_back(pManager);
    m_aIoViewManagerWnds.push_back(pManager->GetSafeHwnd());
}

void CMPIChildFrame::RemoveIoViewManager(CIoViewManager* pManager)
{
    if (!pManager)
        return;
    auto it = std::find(m_aIoViewManagers.begin(), m_aIoViewManagers.end(), pManager);
    if (it == m_aIoViewManagers.end())
        return;
    m_aIoViewManagerWnds.erase(m_aIoViewManagerWnds.begin() + (it - m_aIoViewManagers.begin()));
    m_aIoViewManagers.erase(it);
}

const std::vector<CIoViewManager*>& CMPIChildFrame::GetIoViewManagers()
{
    // A manager whose window went without unregistering is dropped unread: its handle tells.
    for (size_t i = m_aIoViewManagers.size(); i-- > 0;) {
        const HWND h = m_aIoViewManagerWnds[i];
        if (CWnd::FromHandlePermanent(h) == m_aIoViewManagers[i])
            continue;
        m_aIoViewManagers.erase(m_aIoViewManagers.begin() + std::ptrdiff_t(i));
        m_aIoViewManagerWnds.erase(m_aIoViewManagerWnds.begin() + std::ptrdiff_t(i));
    }
    return m_aIoViewManagers;
}

void CMPIChildFrame::ActivateIoViewTabByRuntimeClass(CRuntimeClass* pClass)
{
    if (!pClass)
        return;
    for (CIoViewManager* pManager : GetIoViewManagers())
        pManager->ActivateTabByRuntimeClass(pClass);
}

// ---- active view ----------------------------------------------------------------------------------

CPlexarView* CMPIChildFrame::SetActiveIoView(CWnd* pWnd)
{
    if (!m_hWnd)
        return nullptr;
    CPlexarView* pView = pWnd ? DYNAMIC_DOWNCAST(CPlexarView, pWnd) : FindPlexarViewInWnd(this, nullptr);
    if (!pView)
        return nullptr;
    SetActiveView(nullptr, FALSE);
    SetActiveView(pView, FALSE);
    return pView;
}

CPlexarView* CMPIChildFrame::GetActivePlexarView()
{
    CView* pActive = GetActiveView();
    if (!pActive)
        return nullptr;
    if (auto* pView = DYNAMIC_DOWNCAST(CPlexarView, pActive))
        return pView;
    // A wrapper view: the default view holding it.
    for (CWnd* p = pActive->GetParent(); p && p != this; p = p->GetParent())
        if (auto* pView = DYNAMIC_DOWNCAST(CPlexarView, p))
            return pView;
    return nullptr;
}

CPlexarView* CMPIChildFrame::GetFirstPlexarView() const
{
    return m_hWnd ? FindPlexarViewInWnd(const_cast<CMPIChildFrame*>(this), nullptr) : nullptr;
}

CWrapView* CMPIChildFrame::CreateWrapView(CWnd* pParent, UINT nID)
{
    if (!pParent || !pParent->m_hWnd)
        return nullptr;
    CCreateContext Context;
    Context.m_pCurrentFrame = this;
    auto* pWrap = static_cast<CWrapView*>(RUNTIME_CLASS(CWrapView)->CreateObject());
    if (!pWrap->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, nID, &Context))
        return nullptr;  // the view deleted itself
    return pWrap;
}

// ---- views' context menus -------------------------------------------------------------------------

CString CMPIChildFrame::GetMenuItemText(CMenu* pMenu, int iPos)
{
    CString StrText;
    if (!pMenu || !pMenu->GetSafeHmenu())
        return StrText;
    if (auto* pNew = dynamic_cast<CNewMenu*>(pMenu)) {
        if (CNewMenuItemData* pData = pNew->FindMenuItem(UINT(iPos), MF_BYPOSITION))
            return pData->GetString();
    }
    pMenu->GetMenuString(UINT(iPos), StrText, MF_BYPOSITION);
    return StrText;
}

int CMPIChildFrame::RemoveMenuItemsByName(CMenu* pMenu, const std::vector<CString>& aTexts)
{
    return RemoveMenuItemsByName(pMenu, aTexts, m_bLockSplit != FALSE);
}

int CMPIChildFrame::RemoveMenuItemsByName(CMenu* pMenu, const std::vector<CString>& aTexts, bool bLockSplit)
{
    if (!pMenu || !pMenu->GetSafeHmenu())
        return 0;
    const int iCount = pMenu->GetMenuItemCount();
    std::vector<bool> aMarked(size_t(std::max(iCount, 0)), false);
    const CLanguage& Lang = CLanguage::GetInistance();
    const CString StrSplit = Lang.TranslateText(L"MPIChildFrame_2679_0", L"分割窗口");
    const CString StrInsert = Lang.TranslateText(L"MPIChildFrame_2679_1", L"插入内容");
    bool bPrevSeparator = true;  // no unmarked item before the first one
    for (int i = 0; i < iCount; ++i) {
        MENUITEMINFO mii = {};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_ID | MIIM_FTYPE;
        if (!::GetMenuItemInfo(pMenu->GetSafeHmenu(), UINT(i), TRUE, &mii))
            continue;
        const bool bSeparator = (mii.fType & MFT_SEPARATOR) != 0;
        const CString StrText = bSeparator ? CString() : GetMenuItemText(pMenu, i);
        bool bMark = false;
        if (bLockSplit) {
            if (mii.wID == 32779 || mii.wID == 34012 || mii.wID == 34013)
                bMark = true;
            else if (!bSeparator && (StrText == StrSplit || StrText == StrInsert || StrText == L"分割窗口" ||
                                     StrText == L"插入内容"))
                bMark = true;
        }
        if (!bMark && !bSeparator) {
            for (const CString& StrName : aTexts)
                if (StrText == StrName || StrText == LgConvertTS(StrName)) {
                    bMark = true;
                    break;
                }
        }
        if (!bMark && bSeparator && bPrevSeparator)
            bMark = true;
        aMarked[size_t(i)] = bMark;
        if (!bMark)
            bPrevSeparator = bSeparator;
    }
    auto* pNew = dynamic_cast<CNewMenu*>(pMenu);
    int iDeleted = 0;
    for (int i = iCount - 1; i >= 0; --i) {
        if (!aMarked[size_t(i)])
            continue;
        const BOOL bDone = pNew ? pNew->DeleteMenu(UINT(i), MF_BYPOSITION)
                                : ::DeleteMenu(pMenu->GetSafeHmenu(), UINT(i), MF_BYPOSITION);
        iDeleted += bDone ? 1 : 0;
    }
    return iDeleted;
}

int CMPIChildFrame::RemoveCopyPasteMenuItems(CMenu* pMenu)
{
    if (!pMenu || !pMenu->GetSafeHmenu())
        return 0;
    auto* pNew = dynamic_cast<CNewMenu*>(pMenu);
    int iDeleted = 0;
    for (UINT nId : {63077u, 63078u}) {
        while (pMenu->GetMenuState(nId, MF_BYCOMMAND) != UINT(-1)) {
            const BOOL bDone =
                pNew ? pNew->DeleteMenu(nId, MF_BYCOMMAND) : ::DeleteMenu(pMenu->GetSafeHmenu(), nId, MF_BYCOMMAND);
            if (!bDone)
                break;
            ++iDeleted;
        }
    }
    return iDeleted;
}

CMPIChildFrame* CMPIChildFrame::GetLastConstructed()
{
    return g_pLastFrame;
}
