/*
 * Runs a small modal entry that yields either a positive number or a merchandise, depending on the
 * mode set before it opens. Typing a code passes the text to a candidate window that belongs to
 * the main frame, and the candidate taken there comes back as a message that ends the dialog. That
 * window is looked up through the frame at every use, so no pointer to it is kept here that could
 * go stale. A number takes the plain way: it is read from the edit on OK.
 */
#include "dialog/alarm/DlgAlarmField.h"

#include "ctrlpack/DialogEx.h"

#include "app/MainFrm.h"
#include "commonlib/HotKey.h"
#include "dialog/blocks/KeyBoardOldDlg.h"
#include "quotemodel/Merch.h"

#include <cwchar>
#include <memory>

namespace {

CMainFrame* AlarmFieldFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

// Null when the main window is not a CMainFrame, or when the frame has no such window open, so
// callers test the result.
CKeyBoardOldDlg* AlarmFieldSpirit()
{
    CMainFrame* pFrame = AlarmFieldFrame();
    return pFrame ? dynamic_cast<CKeyBoardOldDlg*>(pFrame->GetKeyBoardOldDlg()) : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgAlarmField, CDialog)
ON_WM_CTLCOLOR()
ON_MESSAGE(CKeyBoardOldDlg::UM_HotKeyChosen, &CDlgAlarmField::OnHotKeyChosen)
END_MESSAGE_MAP()

CDlgAlarmField::CDlgAlarmField(CWnd* pParent) : CDialog(IDD, pParent) {}

HBRUSH CDlgAlarmField::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (HBRUSH hSkin = CDialogEx::SkinCtlColor(pDC, nCtlColor))
        return hSkin;
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CDlgAlarmField::SetField(int iMode, const CString& StrLabel)
{
    m_iMode = iMode;
    m_StrLabel = StrLabel;
}

BOOL CDlgAlarmField::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_EditValue.SubclassDlgItem(IDC_VALUE, this);
    m_EditValue.SetOnlyShowPostitive(true);
    SetDlgItemText(IDC_LABEL, m_StrLabel);
    SetDlgItemText(IDC_CODE, m_StrCode);
    CString StrValue;
    StrValue.Format(L"%g", double(m_fValue));
    m_EditValue.SetWindowText(StrValue);
    CWnd* pCode = GetDlgItem(IDC_CODE);
    if (m_iMode == kModeMerch) {
        m_EditValue.ShowWindow(SW_HIDE);
        if (pCode) {
            pCode->ShowWindow(SW_SHOW);
            pCode->SetFocus();
        }
    } else {
        m_EditValue.ShowWindow(SW_SHOW);
        m_EditValue.SetFocus();
        m_EditValue.SetSel(0, -1);
        if (pCode)
            pCode->ShowWindow(SW_HIDE);
    }
    // Set last, because filling IDC_CODE above sends EN_CHANGE at once and OnCommand would open
    // the candidate window before the user typed anything.
    m_bReady = true;
    return FALSE;  // the focus stays where it was put
}

void CDlgAlarmField::ReadControls()
{
    GetDlgItemText(IDC_CODE, m_StrCode);
    CString StrValue;
    m_EditValue.GetWindowText(StrValue);
    StrValue.Trim();
    // wcstod takes the leading number and ignores the rest: "12abc" gives 12, "abc" gives 0, and
    // "-3" is turned into 0 by the next line.
    const double f = std::wcstod(StrValue.GetString(), nullptr);
    m_fValue = f > 0 ? float(f) : 0.f;
}

void CDlgAlarmField::OnCodeTyped()
{
    ReadControls();
    CMainFrame* pFrame = AlarmFieldFrame();
    CWnd* pCode = GetDlgItem(IDC_CODE);
    if (!pFrame || !pCode)
        return;
    CKeyBoardOldDlg* pSpirit = AlarmFieldSpirit();
    if (!pSpirit) {
        CRect rc;
        pCode->GetWindowRect(&rc);
        // The area ends at the top edge of the code box: a box from 500 to 520 gives 320 to 500.
        const CRect rcSpirit(rc.left, rc.bottom - 200, rc.right, rc.top);
        pSpirit = dynamic_cast<CKeyBoardOldDlg*>(pFrame->ShowKeyBoardOldDlg(rcSpirit, nullptr, this, 0));
        if (pSpirit)
            pSpirit->SetCloseOnSelect(1);
    }
    if (pSpirit)
        pSpirit->SetInputText(m_StrCode);
    pCode->SetFocus();
}

BOOL CDlgAlarmField::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_CODE && code == EN_CHANGE) {
        if (m_bReady)  // not the dialog's own filling
            OnCodeTyped();
        return TRUE;
    }
    if (id == IDC_CODE && code == EN_KILLFOCUS) {
        if (CKeyBoardOldDlg* pSpirit = AlarmFieldSpirit())
            pSpirit->PostMessage(WM_CLOSE);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgAlarmField::PreTranslateMessage(MSG* pMsg)
{
    // While candidates are open, the arrows move their selection, Enter goes to them before the
    // dialog can take it as OK, and Escape closes them without cancelling the dialog.
    const bool bKey = (pMsg->message == WM_KEYDOWN && m_iMode == kModeMerch) || pMsg->message == WM_SYSKEYDOWN;
    if (bKey) {
        if (CKeyBoardOldDlg* pSpirit = AlarmFieldSpirit()) {
            switch (pMsg->wParam) {
            case VK_UP:
            case VK_DOWN:
                pSpirit->MoveListSel(pMsg->wParam == VK_UP);
                return TRUE;
            case VK_RETURN: return pSpirit->PreTranslateMessage(pMsg);
            case VK_ESCAPE: pSpirit->PostMessage(WM_CLOSE); return TRUE;
            default: break;
            }
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CDlgAlarmField::OnHotKeyChosen(WPARAM wParam, LPARAM)
{
    // The message hands over a heap object, so it is owned from the first line and freed on every
    // return.
    std::unique_ptr<CHotKey> pHotKey(reinterpret_cast<CHotKey*>(wParam));
    CMainFrame* pFrame = AlarmFieldFrame();
    if (pFrame && pFrame->GetHotKeyTarget() == this)
        pFrame->SetHotKeyTarget(nullptr, CMainFrame::kHotKeyTargetFrame);
    if (!pHotKey || pHotKey->m_eHotKeyType != EHKTMerch || !pFrame)
        return 0;
    // Copied out before the reset below, which deletes the hot key.
    const CString StrCode = pHotKey->m_StrParam;
    const int iMarket = pHotKey->m_iMarketId;
    pHotKey.reset();
    // A code the frame cannot find leaves the dialog open and m_pMerch unchanged.
    if (CMerch* pMerch = pFrame->FindMerch(StrCode, iMarket)) {
        m_pMerch = pMerch;
        EndDialog(IDOK);
    }
    return 0;
}

void CDlgAlarmField::OnOK()
{
    ReadControls();
    CDialog::OnOK();
}
