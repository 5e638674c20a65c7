// MFC's CDialog over the dialog manager.
#include "dlg_internal.h"

#include <algorithm>
#include <utility>
#include <vector>

using platform::res::DialogTemplate;

namespace {

// Takes a CDialog from template to window to result. The Create functions and DoModal meet in
// CreateDialogWindow, which finds the template and makes the window through CreateDialogFor.
// DoModal wraps this in PreModal, RunModal and PostModal: the owner is disabled, the window
// created, the loop run until the dialog ends, the owner enabled and the window destroyed.
// RunModal and RunDialogModalLoop work on the dialog's own flags and result by reference, so an
// EndDialog from a handler is seen by the loop at its next round. A dialog may delete itself while
// closing, which is why DoModal keeps what it needs in locals.
HWND HwndOf(const CWnd* p)
{
    return p ? p->m_hWnd : nullptr;
}

} // namespace

// ---- AfxDlgProc -------------------------------------------------------------------------------------------------------
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        // FromHandlePermanent finds just windows that already have a C++ object and makes no
        // temporary one. TRUE, the answer for other windows, lets the dialog manager set the
        // initial focus.
        CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
        return pDlg ? pDlg->OnInitDialog() : TRUE;
    }
    return 0;
}

// ---- CDialog ------------------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_MESSAGE(WM_SETFONT, &CDialog::HandleSetFont)
END_MESSAGE_MAP()

CDialog::CDialog()
    : m_lpszTemplateName(nullptr), m_hDialogTemplate(nullptr), m_lpDialogTemplate(nullptr), m_lpDialogInit(nullptr),
      m_pParentWnd(nullptr), m_hWndTop(nullptr), m_nIDHelp(0)
{
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CDialog()
{
    m_pParentWnd = pParentWnd;
    m_lpszTemplateName = lpszTemplateName;
    // Only an ordinal can serve as help id; a dialog named by a string keeps 0.
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = UINT(reinterpret_cast<ULONG_PTR>(lpszTemplateName) & 0xFFFF);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog()
{
    m_pParentWnd = pParentWnd;
    m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
    m_nIDHelp = nIDTemplate;
}

namespace {
// Dialogs inside DoModal with the flag each sets as it is deleted: a heap dialog that deletes
// itself as its window goes (PostNcDestroy) ends DoModal without being read again.
thread_local std::vector<std::pair<const CDialog*, bool*>> t_modalDialogs;
}  // namespace

CDialog::~CDialog()
{
    // Tells each DoModal still running on this object that it is gone; the flags live on the stack
    // of those calls.
    for (auto& e : t_modalDialogs)
        if (e.first == this)
            *e.second = true;
    // Destroys the window only if it still belongs to this object. The derived parts are already
    // destructed by now, so overrides in derived classes are not called.
    if (m_hWnd && ::IsWindow(m_hWnd) && CWnd::FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

UINT CDialog::TemplateId() const
{
    return platform::ui::TemplateIdFromName(m_lpszTemplateName);
}

// Looks for a template in a fixed order: the one in memory, the handle, then the resource name.
// The first that is set decides; if it does not parse, the result is null and the later ones are
// not tried.
HWND CDialog::CreateDialogWindow(CWnd* pParentWnd, bool modal)
{
    // Declared out here because t may point at it until the window has been created.
    DialogTemplate parsed;
    const DialogTemplate* t = nullptr;
    if (m_lpDialogTemplate) {
        if (platform::ui::ParseDialogTemplate(m_lpDialogTemplate, parsed))
            t = &parsed;
    } else if (m_hDialogTemplate) {
        if (platform::ui::ParseDialogTemplate(static_cast<LPCDLGTEMPLATE>(m_hDialogTemplate), parsed))
            t = &parsed;
    } else {
        t = platform::ui::FindDialogTemplate(TemplateId());
    }
    if (!t)
        return nullptr;
    DialogTemplate copy;
    // A modal dialog cannot be a child of the parent it disables, so the child style becomes a
    // pop-up. The change is made on a copy, since t may point at a template that other calls use
    // too.
    if (modal && (t->style & WS_CHILD)) {
        copy = *t;
        copy.style &= ~DWORD(WS_CHILD);
        copy.style |= WS_POPUP;
        t = &copy;
    }
    // Set before creation, not after it: OnInitDialog may already call EndDialog, and a later
    // reset would wipe out its result and start the loop regardless.
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    bool neverMade = false;
    HWND hWnd = platform::ui::CreateDialogFor(this, *t, HwndOf(pParentWnd), AfxDlgProc, neverMade);
    if (neverMade)
        PostNcDestroy();
    if (!hWnd)
        m_nFlags &= ~WF_CONTINUEMODAL;
    return hWnd;
}

HWND platform::ui::CreateDialogFor(CWnd* pWnd, const DialogTemplate& t, HWND parent, DLGPROC proc, bool& neverMade)
{
    // The hook ties pWnd to the window while it is being created, so the object already receives
    // the first messages.
    AfxHookWindowCreate(pWnd);
    HWND hWnd = CreateDialogFromTemplate(t, parent, proc, 0);
    // A hook that is still pending was picked up by no window. This sets a creation that never
    // began apart from a window that was made and then destroyed.
    neverMade = !AfxUnhookWindowCreate();
    if (!hWnd && pWnd->m_hWnd && !::IsWindow(pWnd->m_hWnd))
        pWnd->m_hWnd = nullptr;
    return hWnd;
}

BOOL CDialog::CreateFromName(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    // Templates from an earlier call are dropped, because CreateDialogWindow would prefer them to
    // the name.
    m_lpDialogTemplate = nullptr;
    m_hDialogTemplate = nullptr;
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = TemplateId();
    // Without a parent argument the one given to the constructor is used.
    if (!pParentWnd)
        pParentWnd = m_pParentWnd;
    m_pParentWnd = pParentWnd;
    return CreateDlgIndirect(nullptr, pParentWnd, nullptr);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    return CreateFromName(lpszTemplateName, pParentWnd);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return CreateFromName(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpDialogInit = lpDialogInit;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, nullptr);
}

BOOL CDialog::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    // The handle is taken as the address of the template itself, with no lock, so it must point at
    // readable memory.
    return CreateIndirect(static_cast<LPCDLGTEMPLATE>(hDialogTemplate), pParentWnd, nullptr);
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE)
{
    // CreateFromName passes null here, which keeps the template choice already stored in the
    // members.
    if (lpDialogTemplate)
        m_lpDialogTemplate = lpDialogTemplate;
    // A modeless pop-up without a parent belongs to the main window, as in MFC.
    if (!pParentWnd)
        pParentWnd = AfxGetMainWnd();
    return CreateDialogWindow(pParentWnd, false) != nullptr;
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    // Only the pointers are kept until DoModal, so the template has to stay alive until then.
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpDialogInit = lpDialogInit;
    m_pParentWnd = pParentWnd;
    return lpDialogTemplate != nullptr;
}

BOOL CDialog::InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    m_hDialogTemplate = hDialogTemplate;
    m_pParentWnd = pParentWnd;
    return hDialogTemplate != nullptr;
}

HWND CDialog::PreModal()
{
    AfxUnhookWindowCreate();
    // Also stores in m_hWndTop the top window that PostModal must enable again.
    return CWnd::GetSafeOwner_(HwndOf(m_pParentWnd), &m_hWndTop);
}

void CDialog::PostModal()
{
    AfxUnhookWindowCreate();
    if (m_hWnd && !::IsWindow(m_hWnd))
        m_hWnd = nullptr;
    if (::IsWindow(m_hWndTop))
        ::EnableWindow(m_hWndTop, TRUE);
    m_hWndTop = nullptr;
}

INT_PTR CDialog::DoModal()
{
    HWND hWndParent = PreModal();
    // Copied because the member can no longer be read if the dialog deletes itself during the
    // loop.
    const HWND hWndTop = m_hWndTop;
    bool bDeleted = false;
    t_modalDialogs.emplace_back(this, &bDeleted);
    const int nResult = platform::ui::RunModal(
        this, hWndParent, [&] { return CreateDialogWindow(CWnd::FromHandle(hWndParent), true); }, m_nFlags,
        m_nModalResult);
    // Found by the address of the flag, which is unique to this call, even when the same dialog
    // appears twice in the list.
    t_modalDialogs.erase(std::find_if(t_modalDialogs.begin(), t_modalDialogs.end(),
                                      [&](const auto& e) { return e.second == &bDeleted; }));
    // The object is gone, so the work of PostModal is done from the locals and the result comes
    // from RunModal's copy.
    if (bDeleted) {
        AfxUnhookWindowCreate();
        if (::IsWindow(hWndTop))
            ::EnableWindow(hWndTop, TRUE);
        return nResult;
    }
    PostModal();
    return m_nModalResult;
}

int platform::ui::RunModal(CWnd* pWnd, HWND hWndParent, const std::function<HWND()>& create, UINT& nFlags,
                           int& nModalResult)
{
    bool bEnableParent = false;
    // Only a parent that was enabled is disabled and later enabled again; one that something else
    // had disabled stays so.
    if (hWndParent && hWndParent != ::GetDesktopWindow() && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = true;
    }
    nModalResult = -1;
    try {
        if (create()) {
            // Cleared if OnInitDialog has already ended the dialog; the loop is then skipped.
            if (nFlags & WF_CONTINUEMODAL) {
                DWORD dwFlags = MLF_SHOWONIDLE;
                if (pWnd->GetStyle() & DS_NOIDLEMSG)
                    dwFlags |= MLF_NOIDLEMSG;
                pWnd->RunModalLoop(dwFlags);
            }
            if (pWnd->m_hWnd)
                pWnd->SetWindowPos(nullptr, 0, 0, 0, 0,
                                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        }
    } catch (CException* e) {
        e->Delete();
        nModalResult = -1;
    }
    // The parent is enabled before the dialog is destroyed. Otherwise the system would find no
    // enabled owner to activate and might bring another program to the front.
    if (bEnableParent && ::IsWindow(hWndParent))
        ::EnableWindow(hWndParent, TRUE);
    if (hWndParent && ::IsWindow(hWndParent) && (::GetActiveWindow() == pWnd->m_hWnd || !::GetActiveWindow()))
        ::SetActiveWindow(hWndParent);
    // The window's destruction may delete the object (and nModalResult with it): the result is
    // read first.
    const int nResult = nModalResult;
    if (pWnd->m_hWnd)
        pWnd->DestroyWindow();
    return nResult;
}

int CDialog::RunModalLoop(DWORD dwFlags)
{
    return platform::ui::RunDialogModalLoop(this, dwFlags, m_nFlags, m_nModalResult);
}

int platform::ui::RunDialogModalLoop(CWnd* pWnd, DWORD dwFlags, UINT& nFlags, int& nModalResult)
{
    const HWND hWndSelf = pWnd->m_hWnd;
    bool bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(pWnd->GetStyle() & WS_VISIBLE);
    bool bIdle = true;
    LONG lIdleCount = 0;
    HWND hWndParent = ::GetParent(hWndSelf);
    nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
    platform::core::ModalScope modal(hWndSelf);
    platform::ui::ModalIdleState st;
    // AfxPumpMessage fills this same structure, which is how the idle test at the end of the round
    // sees the message just handled.
    MSG* pMsg = AfxGetCurrentMessage();

    for (;;) {
        INT_PTR ended = 0;
        // Tested at the start of each round, since any message handled in the last one may have
        // destroyed the window.
        if (!::IsWindow(hWndSelf)) {
            nModalResult = nModalResult ? nModalResult : -1;
            break;
        }
        if (!pWnd->ContinueModal())
            break;
        if (platform::ui::DialogEnded(hWndSelf, &ended)) {
            // ::EndDialog on our window ends the loop too.
            nModalResult = int(ended);
            break;
        }
        // Only looks whether the queue is empty; AfxPumpMessage below takes the message out.
        if (!::PeekMessageW(pMsg, nullptr, 0, 0, PM_NOREMOVE)) {
            // The window appears once its first messages are dealt with, so the user does not
            // watch it being set up.
            if (bShowIdle) {
                pWnd->ShowWindow(SW_SHOWNORMAL);
                pWnd->UpdateWindow();
                bShowIdle = false;
                continue;
            }
            if (bIdle) {
                if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent && lIdleCount == 0)
                    ::SendMessageW(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(hWndSelf));
                // Sent with 0, 1, 2 and so on for as long as the handler returns nonzero. The
                // first zero ends idle work until an idle-worthy message resets the count.
                if (!(dwFlags & MLF_NOKICKIDLE) && ::IsWindow(hWndSelf) &&
                    pWnd->SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                    continue;
                bIdle = false;
                continue;
            }
            // When this has nothing more to do, control falls through to AfxPumpMessage, which
            // waits for the next message.
            if (platform::ui::ModalIdle(hWndSelf, st))
                continue;
        }
        if (!AfxPumpMessage()) {
            // The quit message was consumed here, so it is posted again for the outer loop.
            AfxPostQuitMessage(0);
            nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
            return -1;
        }
        if (AfxIsIdleMessage(pMsg)) {
            bIdle = true;
            lIdleCount = 0;
        }
    }
    nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    // WF_CONTINUEMODAL is set from creation on, so this also works from OnInitDialog, before a
    // loop runs.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

void CDialog::NextDlgCtrl() const
{
    ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    // The last argument, 1, says that the first is a window handle and not a direction.
    if (pWndCtrl && pWndCtrl->m_hWnd)
        ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), 1);
}

void CDialog::SetDefID(UINT nID)
{
    ::SendMessageW(m_hWnd, DM_SETDEFID, nID, 0);
}

DWORD CDialog::GetDefID() const
{
    return DWORD(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0));
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
    ::MapDialogRect(m_hWnd, lpRect);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    return AfxUpdateWindowData(this, bSaveAndValidate);
}

BOOL CDialog::OnInitDialog()
{
    // If the controls cannot be filled, the dialog ends with -1 instead of opening half set up.
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnSetFont(CFont*) {}

void CDialog::PreInitDialog() {}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;  // the user was told; the focus is on the control
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    PreInitDialog();
    // Position and style are recorded before the default handling, to tell afterwards whether the
    // dialog was moved or shown meanwhile.
    CRect rcBefore;
    GetWindowRect(&rcBefore);
    DWORD styleBefore = GetStyle();
    LRESULT lResult = Default();
    // The dialog may have ended and lost its window during initialization.
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return lResult;
    // MFC centres a hidden pop-up that OnInitDialog did not move, when it has no
    // owner or its owner is disabled (a modal dialog).
    if (!(styleBefore & WS_VISIBLE) && !(GetStyle() & (WS_VISIBLE | WS_CHILD))) {
        CRect rc;
        GetWindowRect(&rc);
        HWND hWndOwner = ::GetWindow(m_hWnd, GW_OWNER);
        if (rc.left == rcBefore.left && rc.top == rcBefore.top && (!hWndOwner || !::IsWindowEnabled(hWndOwner)))
            CenterWindow();
    }
    return lResult;
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM)
{
    OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)));
    return Default();
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Esc in a multi-line edit would be swallowed by the edit: it cancels the dialog.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_CANCEL) &&
        (::GetWindowLongW(pMsg->hwnd, GWL_STYLE) & ES_MULTILINE)) {
        // ES_MULTILINE is a bit that other window classes use in their own way, so the class is
        // checked too. "Edit" gives length 4, while a longer name such as "RichEdit20W" is cut to
        // 7 characters and fails.
        wchar_t cls[8];
        if (::GetClassNameW(pMsg->hwnd, cls, 8) == 4 && (cls[0] == L'E' || cls[0] == L'e') && ::IsChild(m_hWnd, pMsg->hwnd)) {
            HWND hItem = ::GetDlgItem(m_hWnd, IDCANCEL);
            // A dialog without a Cancel button still gets the command; a disabled one blocks it.
            if (!hItem || ::IsWindowEnabled(hItem)) {
                SendMessage(WM_COMMAND, IDCANCEL, 0);
                return TRUE;
            }
        }
    }
    // Keyboard and mouse input of the dialog and its controls.
    UINT m = pMsg->message;
    bool input = (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST);
    if (!input)
        return FALSE;
    return platform::ui::DialogMessage(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Only plain commands and their update requests go on to the thread, and only with ids below
    // 0xF000.
    if ((nCode != CN_COMMAND && nCode != int(CN_UPDATE_COMMAND_UI)) || nID >= 0xF000)
        return FALSE;
    // Last chance: the thread (application) object.
    if (CWinThread* pThread = AfxGetThread())
        if (pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    return FALSE;
}
