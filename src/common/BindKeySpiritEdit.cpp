#include "common/BindKeySpiritEdit.h"

#include "app/MainFrm.h"
#include "commonlib/HotKey.h"

namespace {

CMainFrame* FindMainFrame()
{
    if (CMainFrame* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
        return pFrame;
    return CMainFrame::GetGlobal();
}

IKeySpiritDlg* SpiritSide(CWnd* pSpirit)
{
    return pSpirit && ::IsWindow(pSpirit->GetSafeHwnd()) ? dynamic_cast<IKeySpiritDlg*>(pSpirit) : nullptr;
}

} // namespace

IMPLEMENT_DYNCREATE(CBindKeySpiritEdit, CNoKeySpiritEdit)

BEGIN_MESSAGE_MAP(CBindKeySpiritEdit, CNoKeySpiritEdit)
    ON_CONTROL_REFLECT_EX(EN_CHANGE, &CBindKeySpiritEdit::OnEnChange)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_MESSAGE(UM_SelectAllText, &CBindKeySpiritEdit::OnSelectAllText)
    ON_MESSAGE(UM_KeySpiritResult, &CBindKeySpiritEdit::OnKeySpiritResult)
    ON_MESSAGE(UM_KeySpiritClosed, &CBindKeySpiritEdit::OnKeySpiritClosed)
END_MESSAGE_MAP()

CBindKeySpiritEdit::CBindKeySpiritEdit() = default;

CBindKeySpiritEdit::~CBindKeySpiritEdit() = default;

CRect CBindKeySpiritEdit::CalcSpiritRect(const CRect& rcEditScreen)
{
    CRect rc(rcEditScreen.left, rcEditScreen.bottom, rcEditScreen.right, rcEditScreen.bottom + kSpiritHeight);
    if (rc.Width() < kSpiritMinWidth)
        rc.right = rc.left + kSpiritMinWidth;
    return rc;
}

CWnd* CBindKeySpiritEdit::GetOpenSpirit() const
{
    CMainFrame* pFrame = FindMainFrame();
    CWnd* pSpirit = pFrame ? pFrame->GetKeyBoardDlg() : nullptr;
    return pSpirit && ::IsWindow(pSpirit->GetSafeHwnd()) ? pSpirit : nullptr;
}

CWnd* CBindKeySpiritEdit::OpenSpiritAt(const CRect& rcScreen)
{
    CMainFrame* pFrame = FindMainFrame();
    if (!pFrame)
        return nullptr;
    // The frame makes this edit its hot-key target and opens the spirit there, the edit
    // keeping the focus.
    return pFrame->ShowKeyBoardDlgForMsg(rcScreen, nullptr, this, 0);
}

void CBindKeySpiritEdit::ResetHotKeyTarget()
{
    if (CMainFrame* pFrame = FindMainFrame())
        pFrame->SetHotKeyTarget(nullptr, CMainFrame::kHotKeyTargetFrame);
}

void CBindKeySpiritEdit::SpiritSetAutoClose(CWnd* pSpirit, int iAutoClose)
{
    if (IKeySpiritDlg* p = SpiritSide(pSpirit))
        p->SetAutoClose(iAutoClose);
}

void CBindKeySpiritEdit::SpiritSetInputFlag(CWnd* pSpirit, int iInput)
{
    if (IKeySpiritDlg* p = SpiritSide(pSpirit))
        p->SetInputFlag(iInput);
}

void CBindKeySpiritEdit::SpiritMoveSelection(CWnd* pSpirit, int iDelta)
{
    if (IKeySpiritDlg* p = SpiritSide(pSpirit))
        p->MoveSelection(iDelta);
}

void CBindKeySpiritEdit::SpiritSetSearchText(CWnd* pSpirit, const CString& StrText)
{
    if (IKeySpiritDlg* p = SpiritSide(pSpirit))
        p->SetSearchText(StrText);
}

void CBindKeySpiritEdit::OpenSpiritUnderEdit()
{
    if (GetOpenSpirit())
        return;
    CRect rcEdit;
    GetWindowRect(&rcEdit);
    if (CWnd* pSpirit = OpenSpiritAt(CalcSpiritRect(rcEdit))) {
        SpiritSetInputFlag(pSpirit, 0);
        SpiritSetAutoClose(pSpirit, 1);
    }
}

BOOL CBindKeySpiritEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_RETURN) {
            if (CWnd* pSpirit = GetOpenSpirit())
                pSpirit->PostMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
        } else if (pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN) {
            if (CWnd* pSpirit = GetOpenSpirit())
                SpiritMoveSelection(pSpirit, pMsg->wParam == VK_UP ? -1 : 1);
        }
    } else if (pMsg && pMsg->message == WM_CHAR) {
        OpenSpiritUnderEdit();
    }
    // The keys are not swallowed: the edit still gets them.
    return CNoKeySpiritEdit::PreTranslateMessage(pMsg);
}

BOOL CBindKeySpiritEdit::OnEnChange()
{
    if (::GetFocus() == m_hWnd) {
        if (CWnd* pSpirit = GetOpenSpirit()) {
            CString StrText;
            GetWindowText(StrText);
            SpiritSetSearchText(pSpirit, StrText);
        }
    }
    return FALSE;  // the parent gets EN_CHANGE too
}

void CBindKeySpiritEdit::OnSetFocus(CWnd* pOldWnd)
{
    CNoKeySpiritEdit::OnSetFocus(pOldWnd);
    PostMessage(UM_SelectAllText, 0, 0);
}

LRESULT CBindKeySpiritEdit::OnSelectAllText(WPARAM, LPARAM)
{
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET, 0, 0);
    return 1;
}

void CBindKeySpiritEdit::OnKillFocus(CWnd* pNewWnd)
{
    CWnd* pSpirit = GetOpenSpirit();
    // Into the spirit's own window: it keeps running for this edit.
    if (pSpirit && pNewWnd && pNewWnd->GetSafeHwnd() == pSpirit->GetSafeHwnd())
        return;
    ResetHotKeyTarget();
    if (pSpirit) {
        SpiritSetInputFlag(pSpirit, 1);
        pSpirit->PostMessage(WM_CLOSE);
    }
    CNoKeySpiritEdit::OnKillFocus(pNewWnd);
}

LRESULT CBindKeySpiritEdit::OnKeySpiritResult(WPARAM wParam, LPARAM lParam)
{
    if (CWnd* pParent = GetParent())
        return pParent->SendMessage(UM_KeySpiritResult, wParam, lParam);
    // Nobody to take the entry: free it here rather than lose it.
    delete reinterpret_cast<CHotKey*>(wParam);
    return 0;
}

LRESULT CBindKeySpiritEdit::OnKeySpiritClosed(WPARAM wParam, LPARAM lParam)
{
    if (::GetFocus() != m_hWnd)
        ReleaseCopy();
    CWnd* pParent = GetParent();
    return pParent ? pParent->SendMessage(UM_KeySpiritClosed, wParam, lParam) : 0;
}
