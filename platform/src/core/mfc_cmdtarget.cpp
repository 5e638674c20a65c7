// CCmdTarget: command routing through message maps; CCmdUI.
#include "mfc_internal.h"

// Routes commands, notifications and command-update requests to handlers listed in message maps.
// OnCmdMsg walks the maps from the object's own class towards its bases, AfxFindMessageEntry picks
// the first matching entry, and DispatchCmdMsg casts the stored handler to its real signature and
// calls it. CCmdUI::DoUpdate sends itself along that same route, and the handler answers through
// the CCmdUI setters, which act on a menu item through the shared menu hooks or on a control
// window. The hooks must be set before menu items can change.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

// ---- message map lookup ---------------------------------------------------------------------------
const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode, UINT nID)
{
    // The scan has no length to go by, so each table must end with an AfxSig_end entry. The first
    // match wins, and both ends of the ID range count: 100 to 105 matches 105 but not 106.
    for (; lpEntry->nSig != AfxSig_end; ++lpEntry) {
        if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID && nID <= lpEntry->nLastID)
            return lpEntry;
    }
    return nullptr;
}

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap()
{
    // The root of the chain: an empty table and a null base link, which ends the walk in OnCmdMsg.
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {{0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0}};
    static const AFX_MSGMAP messageMap = {nullptr, &_messageEntries[0]};
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

namespace platform::mfc {
namespace {

// TRUE means the command was handled, FALSE that the caller may offer it elsewhere.
BOOL DispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra, UINT_PTR nSig,
                    AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (pHandlerInfo) {
        // Only asked whether a handler exists.
        pHandlerInfo->pTarget = pTarget;
        pHandlerInfo->pmf = pfn;
        return TRUE;
    }
// The entry holds a generic member pointer, so nSig must name the handler's true signature;
// calling through a wrong type is undefined.
#define AFX_CALL(sig, ...) (pTarget->*_AfxPmCast<_AfxPm_##sig>(pfn))(__VA_ARGS__)
    // Handlers without a result leave this TRUE and so count as handled; the others decide for
    // themselves.
    BOOL bResult = TRUE;
    switch (nSig) {
    case AfxSigCmd_v:
        AFX_CALL(Cmd_v);
        break;
    case AfxSigCmd_b:
        bResult = AFX_CALL(Cmd_b);
        break;
    case AfxSigCmd_RANGE:
        AFX_CALL(Cmd_RANGE, nID);
        break;
    case AfxSigCmd_EX:
        bResult = AFX_CALL(Cmd_EX, nID);
        break;
    case AfxSigNotify_v: {
        auto* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
        if (!pNotify)
            return FALSE;
        AFX_CALL(Notify_v, pNotify->pNMHDR, pNotify->pResult);
        break;
    }
    case AfxSigNotify_b: {
        auto* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
        if (!pNotify)
            return FALSE;
        bResult = AFX_CALL(Notify_b, pNotify->pNMHDR, pNotify->pResult);
        break;
    }
    case AfxSigNotify_RANGE: {
        auto* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
        if (!pNotify)
            return FALSE;
        AFX_CALL(Notify_RANGE, nID, pNotify->pNMHDR, pNotify->pResult);
        break;
    }
    case AfxSigNotify_EX: {
        auto* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
        if (!pNotify)
            return FALSE;
        bResult = AFX_CALL(Notify_EX, nID, pNotify->pNMHDR, pNotify->pResult);
        break;
    }
    case AfxSigCmdUI:
    case AfxSigCmdUI_RANGE: {
        auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
        if (!pCmdUI)
            return FALSE;
        // Cleared first so that only a ContinueRouting call made by this handler turns the result
        // into FALSE.
        pCmdUI->m_bContinueRouting = FALSE;
        if (nSig == AfxSigCmdUI)
            AFX_CALL(CmdUI, pCmdUI);
        else
            AFX_CALL(CmdUI_RANGE, pCmdUI, nID);
        bResult = !pCmdUI->m_bContinueRouting;
        pCmdUI->m_bContinueRouting = FALSE;
        break;
    }
    // Here pExtra goes to the handler unchecked, so the handler has to cope with null.
    case AfxSigCmd_v_pv:
        AFX_CALL(Cmd_v_pv, pExtra);
        break;
    case AfxSigCmd_b_pv:
        bResult = AFX_CALL(Cmd_b_pv, pExtra);
        break;
    default:
        // A window-message signature in a command entry: not a command handler.
        return FALSE;
    }
#undef AFX_CALL
    (void)nCode;
    return bResult;
}

} // namespace
} // namespace platform::mfc

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // nCode packs the message in its high word (0 meaning WM_COMMAND), except
    // for CN_UPDATE_COMMAND_UI which is -1 as a whole.
    UINT nMsg = 0;
    // Splitting -1 would give message 0xFFFF and code 0xFFFF, which matches no update entry. A
    // packed WM_NOTIFY with code -2 does split, into WM_NOTIFY and 0xFFFE.
    if (nCode != (int)CN_UPDATE_COMMAND_UI) {
        nMsg = HIWORD(nCode);
        nCode = LOWORD(nCode);
    }
    if (nMsg == 0)
        nMsg = WM_COMMAND;

    // The search stops at the first match even if that handler returns FALSE, so a derived entry
    // hides the base one.
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        const AFX_MSGMAP_ENTRY* lpEntry = AfxFindMessageEntry(pMap->lpEntries, nMsg, (UINT)nCode, nID);
        if (lpEntry)
            return platform::mfc::DispatchCmdMsg(this, nID, nCode, lpEntry->pfn, pExtra, lpEntry->nSig, pHandlerInfo);
    }
    return FALSE;
}

// Each call needs a matching EndWaitCursor; both do nothing while there is no application object.
void CCmdTarget::BeginWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(-1);
}

void CCmdTarget::RestoreWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(0);
}

// ---- menu hooks -------------------------------------------------------------------------------------
namespace platform::mfc {
namespace {
// Not owned: the table must stay alive while it is set. While null, menu updates are skipped.
const AFX_MENU_HOOKS* g_menuHooks = nullptr;
} // namespace
} // namespace platform::mfc

void AFXAPI AfxSetMenuHooks(const AFX_MENU_HOOKS* pHooks)
{
    platform::mfc::g_menuHooks = pHooks;
}

const AFX_MENU_HOOKS* AFXAPI AfxGetMenuHooks()
{
    return platform::mfc::g_menuHooks;
}

// ---- CCmdUI ---------------------------------------------------------------------------------------------
CCmdUI::CCmdUI()
    : m_nID(0), m_nIndex(0), m_pMenu(nullptr), m_pSubMenu(nullptr), m_pOther(nullptr), m_bEnableChanged(FALSE),
      m_bContinueRouting(FALSE), m_nIndexMax(0), m_pParentMenu(nullptr)
{
}

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu) {
        // Popup menus are not changed through their items.
        if (!m_pSubMenu && AfxGetMenuHooks() && AfxGetMenuHooks()->pfnEnable)
            AfxGetMenuHooks()->pfnEnable(this, bOn);
    } else if (m_pOther) {
        HWND hWnd = m_pOther->m_hWnd;
        // Move the focus away before disabling the focused control.
        if (!bOn && ::GetFocus() == hWnd) {
            if (HWND hParent = ::GetParent(hWnd))
                ::SetFocus(hParent);
        }
        ::EnableWindow(hWnd, bOn);
    }
    // Set even when nothing could be changed, since DoUpdate reads it as the handler having
    // decided the state.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu) {
        if (!m_pSubMenu && AfxGetMenuHooks() && AfxGetMenuHooks()->pfnSetCheck)
            AfxGetMenuHooks()->pfnSetCheck(this, nCheck);
    } else if (m_pOther) {
        // BM_SETCHECK has a meaning only for buttons, so the control is first asked whether it is
        // one.
        if (::SendMessageW(m_pOther->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)
            ::SendMessageW(m_pOther->m_hWnd, BM_SETCHECK, (WPARAM)nCheck, 0);
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    if (m_pMenu) {
        if (!m_pSubMenu && AfxGetMenuHooks() && AfxGetMenuHooks()->pfnSetRadio)
            AfxGetMenuHooks()->pfnSetRadio(this, bOn);
        // Menu items stop here even without a hook, so a radio mark never turns into a plain check
        // mark.
        return;
    }
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (m_pMenu) {
        if (!m_pSubMenu && AfxGetMenuHooks() && AfxGetMenuHooks()->pfnSetText)
            AfxGetMenuHooks()->pfnSetText(this, lpszText);
    } else if (m_pOther) {
        AfxSetWindowText(m_pOther->m_hWnd, lpszText);
    }
}

void CCmdUI::ContinueRouting()
{
    m_bContinueRouting = TRUE;
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    // Separators and the like have no command.
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE;

    // Cleared so that the test below sees only what this update's handler did.
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr);
    // No handler chose a state, so the command is enabled only if something handles it. Passing
    // info makes OnCmdMsg report the handler without running it.
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info{};
        BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(bHandler);
    }
    // The result is that of the update request, not of the search for a command handler.
    return bResult;
}
