// CFrameWnd: creation from a resource id, command routing (view, frame, app),
// menu command UI, idle updates, layout of control bars around the view,
// activation of views, titles, closing. Also CWnd::GetParentFrame/
// GetTopLevelFrame and CWnd::RepositionBars, which live with the frame classes.
#include "ui/frame/frame_internal.h"
#include "afxdialog.h"
#include "winmenu.h"

#if __has_include("afxmenu.h")
#include "afxmenu.h"
#define FRAME_HAVE_CMENU 1
#endif

#include <algorithm>

namespace {

// Each thread routes commands on its own, so both pointers are per thread. They are meaningful
// only while CFrameWnd::OnCmdMsg is running on that thread and hold null or the outer router's
// value otherwise.
thread_local CFrameWnd* t_routingFrame = nullptr;
thread_local CView* t_routingView = nullptr;

// The frame whose OnCmdMsg runs, restored when routing returns.
struct PushRoutingFrame {
    CFrameWnd* old;
    explicit PushRoutingFrame(CFrameWnd* p) : old(t_routingFrame) { t_routingFrame = p; }
    // Running in the destructor makes the restore happen on each of the return paths of OnCmdMsg.
    // When one frame's routing ends up calling another frame, the outer frame is current again
    // afterwards.
    ~PushRoutingFrame() { t_routingFrame = old; }
};

// The message argument guards the fallback: wParam is a menu handle only when the message being
// handled is the one the caller expects. With another current message, or none, the result is
// null.
HMENU HMenuOf(CMenu* pMenu, UINT message)
{
#ifdef FRAME_HAVE_CMENU
    if (pMenu)
        return pMenu->GetSafeHmenu();
#endif
    // The handle travels in wParam of the message being handled.
    const MSG* msg = CWnd::GetCurrentMessage();
    return msg && msg->message == message ? reinterpret_cast<HMENU>(msg->wParam) : nullptr;
}

// Gives null when no menu hooks are registered, so callers must cope with a menu that has a handle
// but no object. OnInitMenuPopup then passes over its sub-menus.
CMenu* MenuObject(HMENU h)
{
    const AFX_MENU_HOOKS* hooks = AfxGetMenuHooks();
    return h && hooks && hooks->pfnFromHandle ? hooks->pfnFromHandle(h) : nullptr;
}

} // namespace

CFrameWnd* AFXAPI AfxGetRoutingFrame()
{
    return t_routingFrame;
}

CView* AFXAPI AfxGetRoutingView()
{
    return t_routingView;
}

CString platform::ui::frame::LoadResString(UINT nID)
{
    CString s;
    // The buffer bounds the result: a string of more than 1023 characters is cut, and an id with
    // no string gives an empty result, which callers take as "no text".
    wchar_t buf[1024];
    int n = ::LoadStringW(AfxGetResourceHandle(), nID, buf, 1024);
    if (n > 0)
        s = CString(buf, n);
    return s;
}

// ---- CWnd members defined with the frame classes -----------------------------------------------------
CFrameWnd* CWnd::GetParentFrame() const
{
    if (!GetSafeHwnd())
        return nullptr;
    // The walk starts at the parent, so a frame asked for its parent frame never gets itself.
    // Windows without a permanent CWnd are stepped over rather than ending the search. ::GetParent
    // gives the owner of a popup, so the walk also passes from a popup to its owner.
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        CWnd* p = CWnd::FromHandlePermanent(h);
        if (p && p->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(p);
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    if (!GetSafeHwnd())
        return nullptr;
    CWnd* self = CWnd::FromHandlePermanent(m_hWnd);
    CFrameWnd* pFrame =
        self && self->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(self) : GetParentFrame();
    // Only a child frame climbs. A popup or overlapped frame is its own answer even when another
    // frame owns it.
    if (pFrame && (pFrame->GetStyle() & WS_CHILD)) {
        CFrameWnd* pTemp;
        while ((pTemp = pFrame->GetParentFrame()) != nullptr)
            pFrame = pTemp;
    }
    return pFrame;
}

void AFXAPI AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect)
{
    if (!hWnd || !lpRect)
        return;
    // SetWindowPos takes a child's position in its parent's client coordinates, so the present
    // rectangle is converted from the screen before it is compared. Without the conversion the
    // test for an unchanged position would compare two different coordinate systems.
    HWND hParent = ::GetParent(hWnd);
    CRect rectOld;
    ::GetWindowRect(hWnd, &rectOld);
    if (hParent) {
        ::ScreenToClient(hParent, reinterpret_cast<POINT*>(&rectOld.left));
        ::ScreenToClient(hParent, reinterpret_cast<POINT*>(&rectOld.right));
    }
    if (EqualRect(&rectOld, lpRect))
        return;
    // A layout with a null hDWP is a measuring pass, in which no window may move.
    if (lpLayout && !lpLayout->hDWP)
        return;
    ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                   lpRect->bottom - lpRect->top, SWP_NOACTIVATE | SWP_NOZORDER);
}

// Each bar whose id lies in the range gets WM_SIZEPARENT with the same layout record and cuts its
// share out of layout.rect, and the window nIDLeftOver takes the rest. With a client area of 800
// by 600 and a toolbar 30 high on top, the leftover window gets (0, 30, 800, 600).
void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch)
{
    if (!GetSafeHwnd())
        return;
    AFX_SIZEPARENTPARAMS layout{};
    HWND hWndLeftOver = nullptr;
    layout.bStretch = bStretch;
    if (lpRectClient)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    // The value 1 is only a marker for "move the windows", not a handle from BeginDeferWindowPos,
    // so it must not be passed to the deferred positioning functions. AfxRepositionWindow tests it
    // for null and moves windows at once.
    layout.hDWP = nFlags == reposQuery ? nullptr : reinterpret_cast<HANDLE>(1);

    // Bars in z-order (the first created first), each taking its side.
    std::vector<HWND> children;
    // The handles are gathered before any message is sent, because a handler may reorder or
    // destroy siblings and so upset a walk by GW_HWNDNEXT. The IsWindow test below drops those
    // that have gone since.
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        children.push_back(h);
    for (HWND h : children) {
        if (!::IsWindow(h))
            continue;
        UINT nIDC = UINT(::GetDlgCtrlID(h)) & 0xFFFF;
        CWnd* pWnd = CWnd::FromHandlePermanent(h);
        // This test comes first because the range may include the leftover id, as the one from
        // RecalcLayout does. Otherwise the view would be asked to take a side like a bar.
        if (nIDC == nIDLeftOver)
            hWndLeftOver = h;
        else if (nIDC >= nIDFirst && nIDC <= nIDLast && pWnd)
            ::SendMessageW(h, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }

    // A query reports what is left when stretching, or else the total size the bars want, and
    // moves nothing.
    if (nFlags == reposQuery) {
        if (lpRectParam) {
            if (bStretch)
                *lpRectParam = layout.rect;
            else {
                lpRectParam->left = lpRectParam->top = 0;
                lpRectParam->right = layout.sizeTotal.cx;
                lpRectParam->bottom = layout.sizeTotal.cy;
            }
        }
        return;
    }
    if (nIDLeftOver != 0 && hWndLeftOver) {
        // Here lpRectParam holds four border widths, not a rectangle. Borders of 2 on each side
        // turn (0, 30, 800, 600) into (2, 32, 798, 598).
        if (nFlags == reposExtra && lpRectParam) {
            layout.rect.left += lpRectParam->left;
            layout.rect.top += lpRectParam->top;
            layout.rect.right -= lpRectParam->right;
            layout.rect.bottom -= lpRectParam->bottom;
        }
        if ((nFlags & reposNoPosLeftOver) != reposNoPosLeftOver) {
            // In a small window the bars can use up more than there is. A top of 50 with a bottom
            // of 20 becomes a height of 0 instead of -30.
            if (layout.rect.right < layout.rect.left)
                layout.rect.right = layout.rect.left;
            if (layout.rect.bottom < layout.rect.top)
                layout.rect.bottom = layout.rect.top;
            AfxRepositionWindow(&layout, hWndLeftOver, &layout.rect);
        }
    }
}

// ---- CFrameWnd --------------------------------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ACTIVATE()
    ON_WM_NCACTIVATE()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_WM_ERASEBKGND()
    ON_WM_QUERYENDSESSION()
    ON_WM_ENDSESSION()
    ON_WM_ENTERIDLE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
    ON_MESSAGE(WM_POPMESSAGESTRING, &CFrameWnd::OnPopMessageString)
    ON_MESSAGE(WM_RECALCPARENT, &CFrameWnd::OnRecalcParent)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_REBAR, &CFrameWnd::OnBarCheck)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd()
    : m_bAutoMenuEnable(TRUE), m_nWindow(-1), m_hMenuDefault(nullptr), m_hAccelTable(nullptr), m_nIDHelp(0),
      m_pFloatingFrameClass(nullptr), m_nIdleFlags(0), m_bInRecalcLayout(FALSE), m_rectBorder(0, 0, 0, 0),
      m_dwPromptContext(0), m_hMenuAlt(nullptr), m_nIDTracking(0), m_nIDLastMessage(0), m_cModalStack(0),
      m_pViewActive(nullptr)
{
}

CFrameWnd::~CFrameWnd()
{
    // Accelerator tables of resources are shared; the default menu went with the window.
    if (t_routingFrame == this)
        t_routingFrame = nullptr;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU hMenu = nullptr;
    if (lpszMenuName) {
        hMenu = ::LoadMenuW(AfxGetResourceHandle(), lpszMenuName);
        if (!hMenu) {
            // No window exists yet, so no window message would lead to PostNcDestroy. The call
            // deletes this object, so neither this code nor the caller may touch the frame after
            // FALSE.
            PostNcDestroy();  // frames on the heap delete themselves
            return FALSE;
        }
    }
    // Kept apart from the window text because UpdateFrameTitleForDocument builds each later title
    // from it.
    m_strTitle = lpszWindowName;
    int x = rect.left, y = rect.top, cx, cy;
    // CW_USEDEFAULT is the smallest int, so taking a width from rectDefault as right minus left
    // would overflow. The marker is passed for all four values instead.
    if (rect.left == int(CW_USEDEFAULT)) {
        x = y = cx = cy = int(CW_USEDEFAULT);
    } else {
        cx = rect.right - rect.left;
        cy = rect.bottom - rect.top;
    }
    HWND hParent = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy, hParent, hMenu,
                  static_cast<LPVOID>(pContext))) {
        // A window that was made and then failed in WM_CREATE may already have destroyed its menu,
        // hence the IsMenu test before the menu is freed here.
        if (hMenu && ::IsMenu(hMenu))
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

namespace {

// A frame class with the resource's icon, when there is one.
LPCTSTR IconWndClass(DWORD dwDefaultStyle, UINT nIDResource)
{
    // Without an icon the null class name reaches PreCreateWindow, which fills in the common frame
    // class.
    HICON hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
    if (!hIcon)
        return nullptr;
    // The common class must be registered before GetClassInfoW can read it. The new class copies
    // its style, cursor and background and differs only in the icon.
    VERIFY(AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_REG));
    WNDCLASSW wc{};
    if (!::GetClassInfoW(AfxGetInstanceHandle(), _afxWndFrameOrView, &wc))
        return nullptr;
    (void)dwDefaultStyle;
    return AfxRegisterWndClass(wc.style, wc.hCursor, wc.hbrBackground, hIcon);
}

// Picks a piece of a string divided by "\n", counting from 0. From "Main\nDoc\nNew", index 1 gives
// "Doc" and index 3 gives an empty string.
CString SubString(const CString& full, int index)
{
    int start = 0;
    for (int i = 0; i < index; ++i) {
        int n = full.Find(L'\n', start);
        if (n < 0)
            return CString();
        start = n + 1;
    }
    int end = full.Find(L'\n', start);
    return end < 0 ? full.Mid(start) : full.Mid(start, end - start);
}

} // namespace

// One id names the string, menu, accelerators and icon. The string, accelerators and icon may be
// absent, but the menu may not: Create fails for a nonzero id that has no menu resource.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString full = platform::ui::frame::LoadResString(nIDResource);
    if (!full.IsEmpty())
        m_strTitle = SubString(full, 0);
    LPCTSTR lpszClass = IconWndClass(dwDefaultStyle, nIDResource);
    // Create assigns its window name to m_strTitle, so it is given a copy rather than a pointer
    // into the very member it overwrites.
    CString strTitle = m_strTitle;
    if (!Create(lpszClass, strTitle, dwDefaultStyle, rectDefault, pParentWnd, MAKEINTRESOURCEW(nIDResource), 0L,
                pContext))
        return FALSE;
    // Taken from the finished window, so it is the menu really in place. OnUpdateFrameMenu and
    // OnDestroy go back to it after a document's menu was shown.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    m_hAccelTable = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
    if (HICON hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource))) {
        SetIcon(hIcon, TRUE);
        SetIcon(hIcon, FALSE);
    }
    // With a context the initial update is left to InitialUpdateFrame, which sends it when the
    // frame is to be made visible. Without one it is sent here.
    if (!pContext)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) {
        VERIFY(AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_REG));
        cs.lpszClass = _afxWndFrameOrView;
    }
    // A frame that shows the document name puts it in front, as in "Report - App", since
    // UpdateFrameTitleForDocument chooses the order by this style.
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

void CFrameWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    // The rectangle is changed in place from client to window size. An nAdjustType of 0 leaves out
    // the client edge. AdjustWindowRectEx allows for a menu bar of one row, so a wrapped menu
    // needs more room than this gives.
    DWORD dwExStyle = GetExStyle();
    if (nAdjustType == 0)
        dwExStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), ::GetMenu(m_hWnd) != nullptr, dwExStyle);
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (!pContext || !pContext->m_pNewViewClass)
        return nullptr;
    // The class must derive from CWnd, as the cast is not checked, and must support dynamic
    // creation, or CreateObject gives null.
    CWnd* pView = static_cast<CWnd*>(pContext->m_pNewViewClass->CreateObject());
    if (!pView)
        return nullptr;
    // The view starts with no size, and RecalcLayout stretches it later. That works because
    // OnCreateClient passes AFX_IDW_PANE_FIRST as its id, which RecalcLayout names as the leftover
    // window and InitialUpdateFrame looks up.
    if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;  // the view deleted itself in PostNcDestroy
    // The view's edge replaces the frame's.
    if (pView->GetExStyle() & WS_EX_CLIENTEDGE)
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return pView;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext && pContext->m_pNewViewClass) {
        if (!CreateView(pContext, AFX_IDW_PANE_FIRST))
            return FALSE;
    }
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    CCreateContext* pContext = nullptr;
    if (lpcs) {
        if (lpcs->dwExStyle & WS_EX_MDICHILD) {
            // For an MDI child, Windows passes the MDICREATESTRUCT as the creation parameter and
            // the context sits in its lParam. Reading the parameter as the context directly would
            // misread that structure.
            if (auto* mcs = static_cast<MDICREATESTRUCTW*>(lpcs->lpCreateParams))
                pContext = reinterpret_cast<CCreateContext*>(mcs->lParam);
        } else {
            pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
        }
    }
    return OnCreateHelper(lpcs, pContext);
}

int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!OnCreateClient(lpcs, pContext))
        return -1;
    // Posted rather than sent, so it is handled after creation has finished. A status bar that a
    // derived class creates after calling this function then gets the idle text too.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    RecalcLayout();
    return 0;
}

void CFrameWnd::OnDestroy()
{
    // Dock bars belong to the frame; the menu shown may be a shared one (a template's).
    if (m_hMenuDefault && ::IsMenu(m_hMenuDefault) && ::GetMenu(m_hWnd) != m_hMenuDefault)
        ::SetMenu(m_hWnd, m_hMenuDefault);
    // Windows destroys the menu attached to a window together with the window, so the swap has to
    // be done by this point. The default menu goes with the frame, and a shared one survives.
    CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy()
{
    // Runs as the last step of the window's life, so frames must be allocated with new.
    delete this;
}

// The active document may refuse first, then the main window closes all documents of the
// application, and any other frame decides between closing its document and closing only itself.
// Several of these steps can delete the frame, which is why the returns follow them directly.
void CFrameWnd::OnClose()
{
    CDocument* pDocument = GetActiveDocument();
    if (pDocument && !pDocument->CanCloseFrame(this))
        return;
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_pMainWnd == this) {
        // With an active document, CanCloseFrame has already been asked above. Without one, all
        // modified documents are asked here, and a refusal keeps the application open.
        if (!pDocument && !pApp->SaveAllModified())
            return;
        pApp->CloseAllDocuments(FALSE);
        // Closing the documents may have destroyed the main window.
        if (pApp->m_pMainWnd == nullptr) {
            // The frame object may be deleted by now, so nothing below may use its members.
            AfxPostQuitMessage(0);
            return;
        }
    }
    if (pDocument && pDocument->m_bAutoDelete) {
        // Look for a view of the document in another frame. If frames A and B both show it,
        // closing A finds the view in B, so only A is destroyed and the document stays open. If A
        // is the only one, the document itself is closed.
        BOOL bOtherFrame = FALSE;
        POSITION pos = pDocument->GetFirstViewPosition();
        while (pos) {
            CView* pView = pDocument->GetNextView(pos);
            if (pView && pView->GetParentFrame() != this) {
                bOtherFrame = TRUE;
                break;
            }
        }
        if (!bOtherFrame) {
            pDocument->OnCloseDocument();
            return;
        }
        pDocument->PreCloseFrame(this);
    }
    DestroyWindow();
}

BOOL CFrameWnd::OnQueryEndSession()
{
    CWinApp* pApp = AfxGetApp();
    // Only the main window asks about modified documents, so several frames do not repeat the
    // question. FALSE tells Windows not to end the session.
    if (pApp && pApp->m_pMainWnd == this)
        return pApp->SaveAllModified();
    return TRUE;
}

void CFrameWnd::OnEndSession(BOOL bEnding)
{
    if (!bEnding)
        return;
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_pMainWnd == this) {
        pApp->CloseAllDocuments(TRUE);
        // Windows may end the process once this message returns, so the application's normal way
        // out of its message loop cannot be relied on to call ExitInstance.
        pApp->ExitInstance();
    }
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimized window has an empty client area, and a layout for it would squeeze the bars and
    // the view to nothing.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC)
{
    if (m_pViewActive)
        return TRUE;  // the view paints itself
    return CWnd::OnEraseBkgnd(pDC);
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    if (m_pViewActive && m_pViewActive->GetSafeHwnd())
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    CView* pActiveView = GetActiveView();
    // A frame without a view of its own uses the one in its active frame. GetActiveFrame returns
    // this frame here, so the step matters only for classes that override it, such as an MDI main
    // frame.
    if (!pActiveView) {
        CFrameWnd* pActiveFrame = GetActiveFrame();
        if (pActiveFrame && pActiveFrame != this)
            pActiveView = pActiveFrame->GetActiveView();
    }
    if (pActiveView) {
        // When the frame loses activation its view stays the active one and gets no
        // OnActivateView(FALSE). It learns of the change through OnActivateFrame.
        if (nState != WA_INACTIVE && !bMinimized)
            pActiveView->OnActivateView(TRUE, pActiveView, pActiveView);
        pActiveView->OnActivateFrame(nState, this);
    }
}

BOOL CFrameWnd::OnNcActivate(BOOL bActive)
{
    return CWnd::OnNcActivate(bActive);
}

void CFrameWnd::OnEnterIdle(UINT nWhy, CWnd* pWho)
{
    CWnd::OnEnterIdle(nWhy, pWho);
    // The main idle loop does not run while a menu is open, so the prompt noted by OnMenuSelect is
    // shown from here. Comparing the two ids avoids setting the same text again and again.
    if (nWhy == MSGF_MENU && m_nIDTracking != m_nIDLastMessage)
        SetMessageText(m_nIDTracking);
}

// ---- views and documents --------------------------------------------------------------------------------------
CView* CFrameWnd::GetActiveView() const
{
    return m_pViewActive;
}

// With bNotify FALSE only the new view's activation call is left out; the old view is told in
// either case. Choosing the view that is already active does nothing.
void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    m_pViewActive = nullptr;  // none while the old one is told
    if (pViewOld)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    if (m_pViewActive)
        return;  // OnActivateView chose another one
    m_pViewActive = pViewNew;
    if (pViewNew && bNotify)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* pView = GetActiveView();
    return pView ? pView->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return this;
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // Here -1 means "as it is": a hidden frame is shown, a minimized one restored, and a visible
    // one keeps its state and is only raised.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (!(GetStyle() & WS_CHILD) && nCmdShow != SW_HIDE && nCmdShow != SW_MINIMIZE &&
        nCmdShow != SW_SHOWMINNOACTIVE && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE)
        BringWindowToTop();
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        // Raised again because the window may have been hidden or minimized at the first call.
        // Child frames and show commands that must not activate are left out in both places.
        if (!(GetStyle() & WS_CHILD) && nCmdShow != SW_HIDE && nCmdShow != SW_MINIMIZE &&
            nCmdShow != SW_SHOWMINNOACTIVE && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE) {
            BringWindowToTop();
            ::SetActiveWindow(m_hWnd);
        }
    }
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* pView = nullptr;
    if (!GetActiveView()) {
        CWnd* pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = static_cast<CView*>(pWnd);
            // The view is not notified yet, because it has neither had its initial update nor been
            // shown. Its OnActivateView call follows ActivateFrame below.
            SetActiveView(pView, FALSE);
        }
    }
    if (bMakeVisible) {
        // Sent before the frame is shown, so the views have their content ready for the first
        // painting.
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (pView)
            pView->OnActivateFrame(WA_INACTIVE, this);
        int nCmdShow = -1;
        CWinApp* pApp = AfxGetApp();
        // The first top-level frame takes the show command the program was started with, and -1
        // then marks it as used. This relies on m_pMainWnd still being null, so a caller has to
        // set it after this call.
        if (pApp && !pApp->m_pMainWnd && !(GetStyle() & WS_CHILD)) {
            nCmdShow = pApp->m_nCmdShow;
            pApp->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
        if (pView)
            pView->OnActivateView(TRUE, pView, pView);
    }
    if (pDoc)
        pDoc->UpdateFrameCounts();
    // Comes last because the title depends on the active view's document and on m_nWindow.
    OnUpdateFrameTitle(TRUE);
}

// ---- titles, menus, messages ------------------------------------------------------------------------------------
void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* pDocument = GetActiveDocument();
    if (bAddToTitle && pDocument)
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName)
{
    // For the document "Report", the frame title "App" and m_nWindow 2, the result is "Report:2 -
    // App" with FWS_PREFIXTITLE and "App - Report:2" without it. An m_nWindow of 0 or -1 adds no
    // number, and a null document name leaves just "App".
    CString text;
    CString number;
    if (m_nWindow > 0)
        number.Format(L":%d", m_nWindow);
    if (GetStyle() & FWS_PREFIXTITLE) {
        if (lpszDocName) {
            text += lpszDocName;
            text += number;
            text += L" - ";
        }
        text += m_strTitle;
    } else {
        text += m_strTitle;
        if (lpszDocName) {
            text += L" - ";
            text += lpszDocName;
            text += number;
        }
    }
    AfxSetWindowText(m_hWnd, text);
}

void CFrameWnd::UpdateFrameTitleForDocument_(LPCTSTR lpszDocName)
{
    UpdateFrameTitleForDocument(lpszDocName);
}

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    // The menu is chosen in this order: the one passed in, the active document's, the frame's
    // default.
    if (!hMenuAlt) {
        if (CDocument* pDoc = GetActiveDocument())
            hMenuAlt = pDoc->GetDefaultMenu();
        if (!hMenuAlt)
            hMenuAlt = m_hMenuDefault;
    }
    // SetMenu does not destroy the menu it replaces, so both stay usable for later switches.
    if (hMenuAlt && ::GetMenu(m_hWnd) != hMenuAlt)
        ::SetMenu(m_hWnd, hMenuAlt);
}

HACCEL CFrameWnd::GetDefaultAccelerator()
{
    HACCEL hAccel = m_hAccelTable;
    // A document's table replaces the frame's and is not merged with it, so keys found only in the
    // frame's table do nothing while that document is active.
    if (CDocument* pDoc = GetActiveDocument())
        if (HACCEL hDoc = pDoc->GetDefaultAccelerator())
            hAccel = hDoc;
    return hAccel;
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    // The prompt is the string resource of the command, before its "\n" tool tip.
    CString full = platform::ui::frame::LoadResString(nID);
    // "Opens a file\nOpen" gives "Opens a file". A string without a line break is used whole.
    int n = full.Find(L'\n');
    rMessage = n >= 0 ? full.Left(n) : full;
}

CWnd* CFrameWnd::GetMessageBar()
{
    return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    // Only the pointer travels in lParam, so the message must be sent and not posted: the text
    // needs to live no longer than this call.
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID)
{
    SendMessage(WM_SETMESSAGESTRING, WPARAM(nID), 0);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    UINT nIDLast = m_nIDLastMessage;
    // Both ids are set together, so the idle update sees no difference and does not replace the
    // text just shown. A text in lParam wins over the id in wParam, and with neither the bar is
    // cleared. The previous id is the result.
    m_nIDLastMessage = UINT(wParam);
    m_nIDTracking = UINT(wParam);
    CWnd* pMessageBar = GetMessageBar();
    if (pMessageBar) {
        // Declared outside the branches because lpsz may point into it until SetWindowText is
        // done.
        CString strMessage;
        LPCTSTR lpsz = nullptr;
        if (lParam) {
            lpsz = reinterpret_cast<LPCTSTR>(lParam);
        } else if (wParam) {
            GetMessageString(UINT(wParam), strMessage);
            lpsz = strMessage;
        }
        pMessageBar->SetWindowText(lpsz ? lpsz : L"");
        // A frame inside another one passes the text on.
        if (CFrameWnd* pFrame = pMessageBar->GetParentFrame(); pFrame && pFrame != this) {
            // The frame that owns the bar gets the same ids; otherwise its own idle update would
            // find a difference and write over the text.
            pFrame->m_nIDLastMessage = m_nIDLastMessage;
            pFrame->m_nIDTracking = m_nIDTracking;
        }
    }
    return nIDLast;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam)
{
    if (m_dwPromptContext)
        return 0;
    return OnSetMessageString(wParam, lParam);
}

LRESULT CFrameWnd::OnRecalcParent(WPARAM, LPARAM)
{
    RecalcLayout();
    return 0;
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    CFrameWnd* pFrameWnd = GetTopLevelFrame();
    if (!pFrameWnd)
        return;
    // These two values together are how Windows reports that the menu was closed. The idle text is
    // set at once, while the other cases only note an id for OnEnterIdle or the idle update to
    // show.
    if (nFlags == 0xFFFF && !hSysMenu) {
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;
        pFrameWnd->SetMessageText(m_nIDTracking);
    } else if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP))) {
        m_nIDTracking = 0;
    } else if (nItemID >= 0xF000 && nItemID < 0xF1F0) {
        // The low four bits of a system command are used by Windows and are shifted out. SC_CLOSE,
        // 0xF060, gives 0x60 >> 4 = 6, so its prompt is AFX_IDS_SCFIRST + 6.
        m_nIDTracking = ((nItemID - 0xF000) >> 4) + AFX_IDS_SCFIRST;  // system commands have prompts too
    } else {
        m_nIDTracking = nItemID;
    }
    // The top-level frame needs the id as well, since its idle handling compares its own fields.
    pFrameWnd->m_nIDTracking = m_nIDTracking;
}

BOOL CFrameWnd::IsTracking() const
{
    return m_nIDTracking != 0 && m_nIDTracking != AFX_IDS_HELPMODEMESSAGE && m_nIDTracking != AFX_IDS_IDLEMESSAGE;
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    (void)nIndex;
    if (bSysMenu)
        return;
    HMENU hMenu = HMenuOf(pPopupMenu, WM_INITMENUPOPUP);
    if (!hMenu || !::IsMenu(hMenu))
        return;
    CCmdUI state;
    state.m_pMenu = pPopupMenu ? pPopupMenu : MenuObject(hMenu);
    // The menu bar holding this popup, when it is one of the frame's drop-downs.
    CWnd* pParent = GetTopLevelParent();
    if (HMENU hBar = pParent ? ::GetMenu(pParent->m_hWnd) : nullptr) {
        int n = ::GetMenuItemCount(hBar);
        for (int i = 0; i < n; ++i)
            if (::GetSubMenu(hBar, i) == hMenu) {
                state.m_pParentMenu = MenuObject(hBar);
                break;
            }
    }
    // GetMenuItemCount gives -1 on failure. Without the lower limit of 0 that would turn into a
    // huge unsigned count.
    state.m_nIndexMax = UINT(std::max(0, ::GetMenuItemCount(hMenu)));
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = ::GetMenuItemID(hMenu, int(state.m_nIndex));
        if (state.m_nID == 0)
            continue;  // separator
        if (state.m_nID == UINT(-1)) {
            // A sub-menu: routed as its first item, never disabled automatically.
            HMENU hSub = ::GetSubMenu(hMenu, int(state.m_nIndex));
            if (!hSub)
                continue;
            state.m_nID = ::GetMenuItemID(hSub, 0);
            if (state.m_nID == 0 || state.m_nID == UINT(-1))
                continue;
            state.m_pSubMenu = MenuObject(hSub);
            // Without an object m_pSubMenu would be null, and a handler could not tell the
            // sub-menu from a plain item with the id of its first entry.
            if (!state.m_pSubMenu)
                continue;
            state.DoUpdate(this, FALSE);
        } else {
            state.m_pSubMenu = nullptr;
            // Items without a handler are disabled automatically only below 0xF000, because ids
            // from there on are system commands that Windows handles itself.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // Handlers may have added or removed items.
        UINT nCount = UINT(std::max(0, ::GetMenuItemCount(hMenu)));
        if (nCount < state.m_nIndexMax) {
            state.m_nIndex -= (state.m_nIndexMax - nCount);
            while (state.m_nIndex < nCount && ::GetMenuItemID(hMenu, int(state.m_nIndex)) == state.m_nID)
                state.m_nIndex++;
        }
        // The bound follows the menu, so items a handler has added are updated in the same pass.
        state.m_nIndexMax = nCount;
    }
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    if (m_nIdleFlags & idleMenu) {
        m_nIdleFlags &= ~idleMenu;
        OnUpdateFrameMenu(m_hMenuAlt);
    }
    if (m_nIdleFlags & idleTitle)
        OnUpdateFrameTitle(TRUE);
    if (m_nIdleFlags & idleLayout) {
        // The notify flag is read into the argument before RecalcLayout clears it. UpdateWindow
        // then paints the new arrangement without waiting for the next paint message.
        RecalcLayout((m_nIdleFlags & idleNotify) != 0);
        UpdateWindow();
    }
    if (m_nIDTracking != m_nIDLastMessage)
        SetMessageText(m_nIDTracking);
    m_nIdleFlags = 0;
    return 0;
}

// ---- routing ----------------------------------------------------------------------------------------------------
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    PushRoutingFrame push(this);
    // The active view first (it asks its document), then the frame, then the application.
    if (CView* pView = GetActiveView()) {
        // Saved and put back by hand before the result is tested, so nested routing gets its outer
        // view back whether or not the command was handled.
        CView* oldView = t_routingView;
        t_routingView = pView;
        BOOL handled = pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        t_routingView = oldView;
        if (handled)
            return TRUE;
    }
    // Reached only when neither the view nor its document took the command, so a view's handler
    // wins over one in the frame for the same id.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return FALSE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFrameWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Windows sends this message to both children, with the activated window in lParam and the
    // other in wParam. When A gives way to B, A finds that lParam is not its own handle and gets
    // bActivate FALSE, while B gets TRUE.
    if (message == WM_MDIACTIVATE) {
        // The frame classes' own signature: OnMDIActivate(bActivate, pActivate, pDeactivate).
        for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
            const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(pMap->lpEntries, WM_MDIACTIVATE, 0, 0);
            if (!e)
                continue;
            // The maps are searched from the most derived class up. The first entry found decides,
            // and if it has another signature the message goes to the normal dispatch below, since
            // calling it through this pointer type would pass the wrong arguments.
            if (e->nSig != AfxSig_v_b_W_W)
                break;
            HWND hActivate = reinterpret_cast<HWND>(lParam);
            HWND hDeactivate = reinterpret_cast<HWND>(wParam);
            auto pfn = _AfxPmCast<_AfxPm_v_b_W_W>(e->pfn);
            (this->*pfn)(hActivate == m_hWnd, hActivate ? CWnd::FromHandle(hActivate) : nullptr,
                         hDeactivate ? CWnd::FromHandle(hDeactivate) : nullptr);
            if (pResult)
                *pResult = 0;
            return TRUE;
        }
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        // Looked up for each key message, because the active document, and with it the table, can
        // change between two keys. A translated key becomes a command sent to this frame, and TRUE
        // keeps the key from being dispatched as well.
        HACCEL hAccel = GetDefaultAccelerator();
        return hAccel && ::TranslateAcceleratorW(m_hWnd, hAccel, pMsg);
    }
    return FALSE;
}

// ---- modality ------------------------------------------------------------------------------------------------------
void CFrameWnd::BeginModalState()
{
    // Calls are counted, so with two nested modal states the frame is disabled by the first and
    // enabled again only by the second EndModalState. A surplus EndModalState is ignored and
    // leaves the count at 0.
    if (m_cModalStack++ == 0)
        EnableWindow(FALSE);
}

void CFrameWnd::EndModalState()
{
    if (m_cModalStack > 0 && --m_cModalStack == 0)
        EnableWindow(TRUE);
}

// ---- layout -----------------------------------------------------------------------------------------------------------
void CFrameWnd::RecalcLayout(BOOL bNotify)
{
    // Moving the bars and the view can bring WM_SIZE or WM_RECALCPARENT back to this frame, and
    // the flag stops that from starting a layout within a layout.
    if (m_bInRecalcLayout || !GetSafeHwnd())
        return;
    m_bInRecalcLayout = TRUE;
    if (m_nIdleFlags & idleNotify)
        bNotify = TRUE;
    (void)bNotify;
    // This layout also meets any request left by DelayRecalcLayout, so the idle update need not
    // repeat it.
    m_nIdleFlags &= ~(idleLayout | idleNotify);
    // The range takes in each possible child id, so all bars are asked, and the first pane fills
    // the rest less the widths in m_rectBorder.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::DelayRecalcLayout(BOOL bNotify)
{
    // Several requests before the next idle update merge into one layout, and a notify request
    // among them is kept even if a later call does not ask for it.
    m_nIdleFlags |= (idleLayout | (bNotify ? idleNotify : 0));
}
