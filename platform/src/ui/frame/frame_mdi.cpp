// CMDIFrameWnd and CMDIChildWnd over the MDI client window: the active child gets
// commands and keys first, children are created through WM_MDICREATE with the
// creation context in MDICREATESTRUCT::lParam, activation swaps the shared menu
// and tells the child's view.
#include "ui/frame/frame_internal.h"
#include "winmenu.h"

// ---- CMDIFrameWnd -------------------------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CMDIFrameWnd::OnIdleUpdateCmdUI)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_ARRANGE, &CMDIFrameWnd::OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_CASCADE, &CMDIFrameWnd::OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_COMMAND(ID_WINDOW_NEW, &CMDIFrameWnd::OnWindowNew)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() : m_hWndMDIClient(nullptr), m_hWindowMenu(nullptr) {}

CMDIFrameWnd::~CMDIFrameWnd() = default;

// Fills in the class and styles the frame needs before its window exists. A caller that supplies
// its own class name keeps it, and the MDI frame class is registered only when none is given.
BOOL CMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) {
        VERIFY(AfxDeferRegisterClass(AFX_WNDMDIFRAME_REG));
        cs.lpszClass = _afxWndMDIFrame;
    }
    // FWS_PREFIXTITLE matters only to frames that show a document title, so it is added only next
    // to FWS_ADDTOTITLE. A frame without that bit is also skipped later by OnUpdateFrameTitle.
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    // The sunken edge belongs to the MDI client, not to the frame.
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

// Loads the frame through the base class, then remembers the menu it ended up with. A failed load
// leaves m_hMenuDefault untouched.
BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    // This handle is what OnUpdateFrameMenu, here and in the child class, puts back when no child
    // supplies a menu. It has to be read now, before any child activation replaces the menu bar
    // through WM_MDISETMENU.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    return TRUE;
}

// Finds the pop-up under which the MDI client lists its children. The search goes from the
// rightmost pop-up to the left and looks only at direct items; null means that no pop-up holds an
// id from AFX_IDM_WINDOW_FIRST to AFX_IDM_WINDOW_LAST.
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar)
{
    if (!hMenuBar)
        return nullptr;
    // The pop-up holding the window commands; else the one before the last (Windows' convention).
    int n = ::GetMenuItemCount(hMenuBar);
    for (int i = n - 1; i >= 0; --i) {
        HMENU hSub = ::GetSubMenu(hMenuBar, i);
        if (!hSub)
            continue;
        int m = ::GetMenuItemCount(hSub);
        for (int k = 0; k < m; ++k) {
            // GetMenuItemID gives UINT(-1) for an item that opens a submenu. That lies above the
            // range tested next, so nested pop-ups don't match.
            UINT id = ::GetMenuItemID(hSub, k);
            if (id >= AFX_IDM_WINDOW_FIRST && id <= AFX_IDM_WINDOW_LAST)
                return hSub;
        }
    }
    return nullptr;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    return CreateClient(lpcs, nullptr);
}

// Creates the MDI client as a child of this frame. The frame's menu should be attached by now,
// because the window pop-up is looked up in the current menu bar and pWindowMenu is not used.
BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu)
{
    (void)pWindowMenu;
    platform::ui::frame::EnsureClass(L"MDIClient");
    DWORD dwStyle = WS_VISIBLE | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | MDIS_ALLCHILDSTYLES;
    DWORD dwExStyle = WS_EX_CLIENTEDGE;
    CLIENTCREATESTRUCT ccs{};
    m_hWindowMenu = GetWindowMenuPopup(::GetMenu(m_hWnd));
    ccs.hWindowMenu = m_hWindowMenu;
    // The client numbers its children upwards from this id: the first gets AFX_IDM_FIRST_MDICHILD,
    // the second that plus 1. OnCommand uses the same constant as its lower bound, so the two must
    // change together.
    ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
    // Scroll bars asked for on the frame belong to the client area that scrolls the children. They
    // are moved, not copied: set on the client and removed from the frame.
    if (lpCreateStruct && (lpCreateStruct->style & (WS_HSCROLL | WS_VSCROLL))) {
        dwStyle |= lpCreateStruct->style & (WS_HSCROLL | WS_VSCROLL);
        ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0, SWP_NOREDRAW | SWP_FRAMECHANGED);
    }
    // Created with zero size, since RecalcLayout gives it its place. For a child window the menu
    // argument is the control id, and AFX_IDW_PANE_FIRST is what marks it as the pane to be laid
    // out.
    m_hWndMDIClient = ::CreateWindowExW(dwExStyle, L"MDIClient", nullptr, dwStyle, 0, 0, 0, 0, m_hWnd,
                                        reinterpret_cast<HMENU>(UINT_PTR(AFX_IDW_PANE_FIRST)), AfxGetInstanceHandle(),
                                        &ccs);
    if (!m_hWndMDIClient)
        return FALSE;
    ::BringWindowToTop(m_hWndMDIClient);
    return TRUE;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window procedure other than the class default (a subclass) keeps its turn.
    if (m_pfnSuper && m_pfnSuper != ::DefWindowProcW)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    // DefFrameProcW needs the client handle to do its MDI work. The handle is still null for
    // messages that arrive before CreateClient has stored it.
    return ::DefFrameProcW(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

void CMDIFrameWnd::OnDestroy()
{
    CFrameWnd::OnDestroy();
}

void CMDIFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    // The client is placed by RecalcLayout (it is the pane); DefFrameProc would fill the frame.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
    (void)cx;
    (void)cy;
}

// Returns the active child, or null when there is no client yet, no active child, or an active
// window that is not a CMDIChildWnd. Command routing depends on the early null, since it can run
// before CreateClient.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    if (!m_hWndMDIClient) {
        if (pbMaximized)
            *pbMaximized = FALSE;
        return nullptr;
    }
    // The client writes the maximised state through lParam and returns the child's handle, so one
    // message answers both questions. pbMaximized may be null when the caller needs only the
    // child.
    HWND h = reinterpret_cast<HWND>(
        ::SendMessageW(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(pbMaximized)));
    // Only a permanent map entry will do: a temporary wrapper would be a plain CWnd and not the
    // program's own child object. The class check then justifies the static_cast.
    CWnd* p = h ? CWnd::FromHandlePermanent(h) : nullptr;
    CMDIChildWnd* child = p && p->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(p) : nullptr;
    // Keeps the two results consistent: a null return goes with FALSE, even if the client reported
    // a maximised window that has no CMDIChildWnd object.
    if (!child && pbMaximized)
        *pbMaximized = FALSE;
    return child;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    ::SendMessageW(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pWndActivate->GetSafeHwnd()), 0);
}

void CMDIFrameWnd::MDIIconArrange()
{
    ::SendMessageW(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    ::SendMessageW(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(pWnd->GetSafeHwnd()), 0);
}

void CMDIFrameWnd::MDINext()
{
    ::SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, 0);
}

void CMDIFrameWnd::MDIPrev()
{
    ::SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, 1);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    ::SendMessageW(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(pWnd->GetSafeHwnd()), 0);
}

CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu)
{
    const AFX_MENU_HOOKS* hooks = AfxGetMenuHooks();
    (void)pFrameMenu;
    (void)pWindowMenu;
    HMENU old = ::GetMenu(m_hWnd);
    return old && hooks && hooks->pfnFromHandle ? hooks->pfnFromHandle(old) : nullptr;
}

void CMDIFrameWnd::MDITile()
{
    ::SendMessageW(m_hWndMDIClient, WM_MDITILE, 0, 0);
}

void CMDIFrameWnd::MDICascade()
{
    ::SendMessageW(m_hWndMDIClient, WM_MDICASCADE, 0, 0);
}

void CMDIFrameWnd::MDITile(int nType)
{
    ::SendMessageW(m_hWndMDIClient, WM_MDITILE, WPARAM(nType), 0);
}

void CMDIFrameWnd::MDICascade(int nType)
{
    ::SendMessageW(m_hWndMDIClient, WM_MDICASCADE, WPARAM(nType), 0);
}

// Creates a child that has no document or template behind it. pClass must describe a class derived
// from CMDIChildWnd, because the result of CreateObject is cast without a check.
CMDIChildWnd* CMDIFrameWnd::CreateNewChild(CRuntimeClass* pClass, UINT nResources, HMENU hMenu, HACCEL hAccel)
{
    if (!pClass)
        return nullptr;
    auto* pFrame = static_cast<CMDIChildWnd*>(pClass->CreateObject());
    if (!pFrame)
        return nullptr;
    // Set before LoadFrame so that the menu is in place when the first activation calls
    // OnUpdateFrameMenu. LoadFrame keeps both handles here, because it replaces them only when a
    // creation context names a multi-document template.
    pFrame->SetHandles(hMenu, hAccel);
    // On failure the object is not deleted here: CMDIChildWnd::Create calls PostNcDestroy, which
    // ends the object's life. A delete at this point would be a second one.
    if (!pFrame->LoadFrame(nResources, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, this, nullptr))
        return nullptr;
    pFrame->InitialUpdateFrame(nullptr, TRUE);
    return pFrame;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* pActiveChild = MDIGetActive();
    return pActiveChild ? static_cast<CFrameWnd*>(pActiveChild) : this;
}

// Offers the command to the active child and, only if it declines, to the frame's own chain. A
// handler in the child's chain therefore hides one for the same id in the frame.
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active child (its view, its document, itself, the application) first.
    CMDIChildWnd* pActiveChild = MDIGetActive();
    if (pActiveChild && pActiveChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Window menu entries of the children go to DefFrameProc.
    UINT nID = LOWORD(wParam);
    // A zero lParam means the command came from a menu or an accelerator; a control sends its
    // window handle there. Notifications from controls with high ids thus still reach
    // CFrameWnd::OnCommand.
    if (lParam == 0 && nID >= AFX_IDM_FIRST_MDICHILD) {
        ::DefFrameProcW(m_hWnd, m_hWndMDIClient, WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return CFrameWnd::OnCommand(wParam, lParam);
}

// Gives a message to the base class, then the active child, then the frame's own accelerators.
// When both tables define a key, the child's wins because it is asked first.
BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    CMDIChildWnd* pActiveChild = MDIGetActive();
    if (pActiveChild && pActiveChild->PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        if (m_hAccelTable && ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, pMsg))
            return TRUE;
        // The built-in MDI keys, such as Ctrl+F4 and Ctrl+F6, are tried last and only while no
        // view is active, so an active view receives those keystrokes itself.
        if (!GetActiveView() && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) &&
            ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
            return TRUE;
    }
    return FALSE;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CMDIChildWnd* pActiveChild = nullptr;
    CDocument* pDocument = GetActiveDocument();
    // The order of the tests matters. pActiveChild is assigned only when bAddToTitle is set, so
    // with FALSE it stays null and the other branch passes a null title. The document comes from
    // the frame first and from the child only if the frame has none.
    if (bAddToTitle && (pActiveChild = MDIGetActive()) != nullptr && !(pActiveChild->GetStyle() & WS_MAXIMIZE) &&
        (pDocument || (pDocument = pActiveChild->GetActiveDocument()) != nullptr)) {
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    } else {
        // A maximised child shows as "Frame - [Child]", which the MDI client adds.
        CString strTitle;
        LPCTSTR lpstrTitle = nullptr;
        // Reached with a child that is not maximised when no document was found, for instance one
        // made by CreateNewChild. The child's own title stands in, and an empty one is passed on
        // as null.
        if (pActiveChild && !(pActiveChild->GetStyle() & WS_MAXIMIZE)) {
            strTitle = pActiveChild->GetTitle();
            if (!strTitle.IsEmpty())
                lpstrTitle = strTitle;
        }
        UpdateFrameTitleForDocument(lpstrTitle);
    }
}

// Lets the active child choose the menu, since it knows its document and its shared menu. Without
// a child, hMenuAlt is used, or the default menu saved by LoadFrame; if both are null the menu bar
// stays as it is.
void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    CMDIChildWnd* pActiveWnd = MDIGetActive();
    if (pActiveWnd)
        pActiveWnd->OnUpdateFrameMenu(TRUE, pActiveWnd, hMenuAlt);
    else {
        if (!hMenuAlt)
            hMenuAlt = m_hMenuDefault;
        if (hMenuAlt)
            ::SendMessageW(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenuAlt),
                           reinterpret_cast<LPARAM>(GetWindowMenuPopup(hMenuAlt)));
    }
}

// Postpones the menu change to the next idle update. Several calls before then cause a single
// change, and the last handle wins.
void CMDIFrameWnd::DelayUpdateFrameMenu(HMENU hMenuAlt)
{
    m_hMenuAlt = hMenuAlt;
    m_nIdleFlags |= idleMenu;
}

LRESULT CMDIFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    if (m_nIdleFlags & idleMenu) {
        // Cleared before the update and not after it, so that a DelayUpdateFrameMenu call made
        // during the update stays pending for the next idle pass.
        m_nIdleFlags &= ~idleMenu;
        OnUpdateFrameMenu(m_hMenuAlt);
    }
    return CFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
}

// Turns a window command into the matching message to the MDI client. With ON_COMMAND_EX, the
// FALSE returned for an unknown id lets the command travel on to other handlers.
BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID)
{
    UINT msg;
    WPARAM wParam = 0;
    switch (nID) {
    case ID_WINDOW_ARRANGE: msg = WM_MDIICONARRANGE; break;
    case ID_WINDOW_CASCADE: msg = WM_MDICASCADE; break;
    case ID_WINDOW_TILE_HORZ: msg = WM_MDITILE; wParam = MDITILE_HORIZONTAL; break;
    case ID_WINDOW_TILE_VERT: msg = WM_MDITILE; wParam = MDITILE_VERTICAL; break;
    default: return FALSE;
    }
    ::SendMessageW(m_hWndMDIClient, msg, wParam, 0);
    return TRUE;
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

// Opens another frame on the active child's document. Nothing happens without a child, a document
// or a template, because the template is what knows which frame and view classes to create.
void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* pActiveChild = MDIGetActive();
    CDocument* pDocument = pActiveChild ? pActiveChild->GetActiveDocument() : nullptr;
    if (!pDocument)
        return;
    CDocTemplate* pTemplate = pDocument->GetDocTemplate();
    if (!pTemplate)
        return;
    // The active child is passed as the model for the new frame. InitialUpdateFrame follows only
    // on success, as creation alone does not yet initialise the views.
    CFrameWnd* pFrame = pTemplate->CreateNewFrame(pDocument, pActiveChild);
    if (pFrame)
        pTemplate->InitialUpdateFrame(pFrame, pDocument);
}

// ---- CMDIChildWnd ----------------------------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_MOUSEACTIVATE()
    ON_WM_NCACTIVATE()
    ON_WM_MDIACTIVATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() : m_hMenuShared(nullptr), m_bPseudoInactive(FALSE) {}

CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_CHILD;
    return CFrameWnd::PreCreateWindow(cs);
}

// Creates the child through the MDI client and not with a direct CreateWindowEx, so that the
// client can track it. On failure the object may already have been destroyed by PostNcDestroy, so
// a caller must not use it after FALSE.
BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    // Without a parent, the thread's main window is used if it is an MDI frame. The client must
    // exist already, so CreateClient has to have run on that frame.
    if (!pParentWnd) {
        CWinThread* pThread = AfxGetThread();
        CWnd* pMainWnd = pThread ? pThread->m_pMainWnd : nullptr;
        if (pMainWnd && pMainWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
            pParentWnd = static_cast<CMDIFrameWnd*>(pMainWnd);
    }
    if (!pParentWnd || !pParentWnd->m_hWndMDIClient) {
        PostNcDestroy();
        return FALSE;
    }
    // Let PreCreateWindow see (and change) the creation parameters first.
    CREATESTRUCT cs{};
    cs.style = dwStyle | WS_CHILD;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.hwndParent = pParentWnd->m_hWnd;
    // CW_USEDEFAULT in the left edge alone makes position and size default; the other three edges
    // are then ignored.
    if (rect.left == int(CW_USEDEFAULT)) {
        cs.x = cs.y = cs.cx = cs.cy = int(CW_USEDEFAULT);
    } else {
        // The rectangle holds edges while the structure wants a size: left 10, top 20, right 310,
        // bottom 220 becomes x 10, y 20, cx 300, cy 200.
        cs.x = rect.left;
        cs.y = rect.top;
        cs.cx = rect.right - rect.left;
        cs.cy = rect.bottom - rect.top;
    }
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = pContext;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // Copied from cs only after PreCreateWindow, so an override's changes to class, title, place
    // or style take effect. cs.hwndParent is not carried over: the window's parent is the client
    // that receives WM_MDICREATE.
    MDICREATESTRUCTW mcs{};
    mcs.szClass = cs.lpszClass;
    mcs.szTitle = cs.lpszName;
    mcs.hOwner = static_cast<HANDLE>(cs.hInstance);
    mcs.x = cs.x;
    mcs.y = cs.y;
    mcs.cx = cs.cx;
    mcs.cy = cs.cy;
    // Both bits are held back so that the window is created hidden and in normal size. They remain
    // in cs.style, which the code after creation reads to show the child in the right state.
    mcs.style = cs.style & ~(WS_MAXIMIZE | WS_VISIBLE);
    mcs.lParam = reinterpret_cast<LPARAM>(cs.lpCreateParams);

    // Ties this object to the window that the client creates inside the following SendMessage. The
    // hook must be set right before that call and taken off right after it, or another window
    // could be attached to the object.
    AfxHookWindowCreate(this);
    HWND hWnd = reinterpret_cast<HWND>(
        ::SendMessageW(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();  // never created: the object deletes itself
    if (!hWnd)
        return FALSE;
    // Apply the visible and maximised state asked for.
    if (cs.style & WS_VISIBLE) {
        // Minimised is tested before maximised, so a style with both bits gives a minimised child.
        if (cs.style & WS_MINIMIZE)
            ShowWindow(SW_SHOWMINIMIZED);
        else if (cs.style & WS_MAXIMIZE)
            ShowWindow(SW_SHOWMAXIMIZED);
        else
            ShowWindow(SW_SHOWNORMAL);
        // Only a child created visible is activated here. A hidden one stays inactive until
        // something like ActivateFrame shows it.
        MDIActivate();
        ::SendMessageW(pParentWnd->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
    return TRUE;
}

// Does the whole loading itself instead of calling the base version, because the menu of a child
// is shown in the MDI frame and not in its own window. Title and handles must be set before
// Create, which can already activate the child.
BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString full = platform::ui::frame::LoadResString(nIDResource);
    if (!full.IsEmpty()) {
        int n = full.Find(L'\n');
        // Only the text before the first newline is the title: "Plan\nPlan files" gives "Plan". A
        // string without a newline is used whole, and a missing one leaves m_strTitle as it was.
        m_strTitle = n >= 0 ? full.Left(n) : full;
    }
    // The shared menu and accelerators of the document template, when there is one.
    if (pContext && pContext->m_pNewDocTemplate &&
        pContext->m_pNewDocTemplate->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate))) {
        auto* pTemplate = static_cast<CMultiDocTemplate*>(pContext->m_pNewDocTemplate);
        m_hMenuShared = pTemplate->m_hMenuShared;
        m_hAccelTable = pTemplate->m_hAccelTable;
    }
    // Any other kind of parent becomes null, which makes Create fall back to the thread's main
    // window.
    CMDIFrameWnd* pParent = pParentWnd && pParentWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))
                                ? static_cast<CMDIFrameWnd*>(pParentWnd)
                                : nullptr;
    if (!Create(nullptr, m_strTitle, dwDefaultStyle, rectDefault, pParent, pContext))
        return FALSE;
    if (HICON hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource))) {
        SetIcon(hIcon, TRUE);
        SetIcon(hIcon, FALSE);
    }
    return TRUE;
}

void CMDIChildWnd::SetHandles(HMENU hMenu, HACCEL hAccel)
{
    m_hMenuShared = hMenu;
    m_hAccelTable = hAccel;
}

// Climbs two levels, since the direct parent of a child is the MDI client and the frame is the
// client's parent. Callers must expect null, for example when the frame has no CMDIFrameWnd
// object.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame()
{
    HWND hClient = ::GetParent(m_hWnd);
    HWND hFrame = hClient ? ::GetParent(hClient) : nullptr;
    CWnd* p = hFrame ? CWnd::FromHandlePermanent(hFrame) : nullptr;
    return p && p->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(p) : nullptr;
}

void CMDIChildWnd::MDIDestroy()
{
    ::SendMessageW(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIActivate()
{
    ::SendMessageW(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIMaximize()
{
    ::SendMessageW(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIRestore()
{
    ::SendMessageW(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// Overrides the direct destruction so that the client can update its list of children. TRUE means
// that the request was sent; the client's answer is not examined.
BOOL CMDIChildWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // Through the MDI client, which activates the next child.
    MDIDestroy();
    return TRUE;
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper && m_pfnSuper != ::DefWindowProcW)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefMDIChildProcW(m_hWnd, message, wParam, lParam);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Accelerators work in the MDI frame's context (children have no menu).
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        HACCEL hAccel = GetDefaultAccelerator();
        CMDIFrameWnd* pFrame = GetMDIFrame();
        // The frame's handle receives the resulting WM_COMMAND. Its OnCmdMsg then offers the
        // command to the active child, so the child's handlers are still reached.
        return hAccel && pFrame && ::TranslateAcceleratorW(pFrame->m_hWnd, hAccel, pMsg);
    }
    return FALSE;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    CMDIFrameWnd* pFrameWnd = GetMDIFrame();
    // The value -1 means that the caller has no preference. A new child then opens maximised if
    // the current one is, and otherwise follows its own style bits; if neither applies, -1 goes on
    // to the base class.
    if (nCmdShow == -1 && pFrameWnd) {
        BOOL bMaximized = FALSE;
        pFrameWnd->MDIGetActive(&bMaximized);
        DWORD dwStyle = GetStyle();
        if (bMaximized || (dwStyle & WS_MAXIMIZE))
            nCmdShow = SW_SHOWMAXIMIZED;
        else if (dwStyle & WS_MINIMIZE)
            nCmdShow = SW_SHOWMINIMIZED;
    }
    CFrameWnd::ActivateFrame(nCmdShow);
    // The show commands listed here ask for no activation, or hide the window, so they must not
    // take the activation from another child. The style is read again because the base call may
    // have changed visibility.
    if ((GetStyle() & WS_VISIBLE) && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE &&
        nCmdShow != SW_SHOWMINNOACTIVE && nCmdShow != SW_HIDE)
        MDIActivate();
    if (pFrameWnd)
        ::SendMessageW(pFrameWnd->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
}

// Updates the frame's title first, even for a child without FWS_ADDTOTITLE, and then the child's
// own caption. With bAddToTitle FALSE the caption keeps its text.
void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->OnUpdateFrameTitle(bAddToTitle);
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    if (bAddToTitle) {
        CDocument* pDocument = GetActiveDocument();
        CString text = pDocument ? pDocument->GetTitle() : m_strTitle;
        // Numbers the windows of a document that has several: title "Plan" in window 2 becomes
        // "Plan:2". Zero or a negative number adds nothing.
        if (m_nWindow > 0) {
            CString n;
            n.Format(L":%d", m_nWindow);
            text += n;
        }
        AfxSetWindowText(m_hWnd, text);
        // The frame's "- [Child]" follows the child's text.
        if (CMDIFrameWnd* pFrame = GetMDIFrame())
            platform::ui::frame::MdiUpdateFrameText(pFrame->m_hWndMDIClient);
    }
}

// Chooses the menu in this order: the handle passed in, on activation the document's own menu,
// then the shared menu. When another child takes over (bActivate FALSE, pActivateWnd set), only a
// refresh is sent, because that child sets its menu on its own activation.
void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (!pFrame)
        return;
    if (!hMenuAlt && bActivate) {
        if (CDocument* pDoc = GetActiveDocument())
            hMenuAlt = pDoc->GetDefaultMenu();
    }
    if (!hMenuAlt)
        hMenuAlt = m_hMenuShared;
    if (hMenuAlt && bActivate) {
        ::SendMessageW(pFrame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenuAlt),
                       reinterpret_cast<LPARAM>(pFrame->GetWindowMenuPopup(hMenuAlt)));
    } else if (hMenuAlt && !bActivate && !pActivateWnd) {
        // The last child goes: the frame's own menu comes back.
        ::SendMessageW(pFrame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(pFrame->m_hMenuDefault),
                       reinterpret_cast<LPARAM>(pFrame->GetWindowMenuPopup(pFrame->m_hMenuDefault)));
    } else {
        ::SendMessageW(pFrame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
}

CWnd* CMDIChildWnd::GetMessageBar()
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    return pFrame ? pFrame->GetMessageBar() : nullptr;
}

// Returns TRUE only when the client's edge style was really changed; lpRect, if given, then
// receives the new client rectangle.
BOOL CMDIChildWnd::UpdateClientEdge(LPRECT lpRect)
{
    // A maximised child hides the MDI client's sunken edge, as Windows does.
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (!pFrame || !pFrame->m_hWndMDIClient)
        return FALSE;
    BOOL bMax = FALSE;
    CMDIChildWnd* pChild = pFrame->MDIGetActive(&bMax);
    (void)pChild;
    DWORD ex = DWORD(::GetWindowLongW(pFrame->m_hWndMDIClient, GWL_EXSTYLE));
    // Only the edge bit differs between the two results: 0x200 becomes 0 for a maximised child,
    // and 0 becomes 0x200 otherwise.
    DWORD want = bMax ? (ex & ~DWORD(WS_EX_CLIENTEDGE)) : (ex | WS_EX_CLIENTEDGE);
    // This test also ends the recursion: the frame change below can resize a maximised child,
    // whose OnSize calls this method again and finds nothing left to do.
    if (want == ex)
        return FALSE;
    ::SetWindowLongW(pFrame->m_hWndMDIClient, GWL_EXSTYLE, LONG(want));
    ::SetWindowPos(pFrame->m_hWndMDIClient, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    if (lpRect)
        ::GetClientRect(pFrame->m_hWndMDIClient, lpRect);
    return TRUE;
}

// Runs for both the child that loses activation and the one that gains it. A null pActivateWnd
// with bActivate FALSE means that no child follows, and title and menu then return to the frame's
// own.
void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    (void)pDeactivateWnd;
    m_bPseudoInactive = FALSE;
    UpdateClientEdge();
    CView* pActiveView = GetActiveView();
    if (!bActivate && pActiveView)
        pActiveView->OnActivateView(FALSE, pActiveView, pActiveView);
    OnUpdateFrameTitle(bActivate || pActivateWnd != nullptr);
    CMDIFrameWnd* pFrame = GetMDIFrame();
    // The view is activated only while the frame is the active window. Switching children in a
    // background frame must not make a view act as if it had the focus.
    if (bActivate && pActiveView && pFrame && pFrame->m_hWnd == ::GetActiveWindow())
        pActiveView->OnActivateView(TRUE, pActiveView, pActiveView);
    OnUpdateFrameMenu(bActivate, pActivateWnd, nullptr);
    if (pFrame)
        ::DrawMenuBar(pFrame->m_hWnd);
}

int CMDIChildWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    return CFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

BOOL CMDIChildWnd::OnNcActivate(BOOL bActive)
{
    return CFrameWnd::OnNcActivate(bActive);
}

void CMDIChildWnd::OnDestroy()
{
    // Comes before the base handler, while the window handle still leads to the frame and its
    // client.
    UpdateClientEdge();
    CFrameWnd::OnDestroy();
}

void CMDIChildWnd::OnSize(UINT nType, int cx, int cy)
{
    // The base class handles the size first. Edge and captions follow because maximising and
    // restoring arrive as size changes, and both depend on that state.
    CFrameWnd::OnSize(nType, cx, cy);
    UpdateClientEdge();
    if (CMDIFrameWnd* pFrame = GetMDIFrame()) {
        pFrame->OnUpdateFrameTitle(TRUE);
        platform::ui::frame::MdiUpdateFrameText(pFrame->m_hWndMDIClient);
    }
}
