#include "dialog/settings/DlgTimeWait.h"

#include "commctrl.h"
#include "quotemodel/Language.h"

namespace {
constexpr UINT kMsgWaitShown = WM_APP + 0x314;
}  // namespace

BEGIN_MESSAGE_MAP(CDlgTimeWait, CDialogEx)
ON_WM_TIMER()
ON_MESSAGE(kMsgWaitShown, &CDlgTimeWait::OnShown)
END_MESSAGE_MAP()

CDlgTimeWait::CDlgTimeWait(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgTimeWait::Setup(BOOL bCountdown, int iSeconds, BOOL bProgress, const CString& StrCaption,
                         const CString& StrPrompt)
{
    m_bCountdown = bCountdown;
    m_iSeconds = iSeconds;
    m_bProgress = bProgress;
    m_StrTitle = StrCaption;
    m_StrPrompt = StrPrompt;
}

int CDlgTimeWait::RunModal(BOOL bCountdown, int iSeconds, BOOL bProgress, const CString& StrCaption,
                           const CString& StrPrompt)
{
    if (m_iMode != EMNone)
        return -1;
    Setup(bCountdown, iSeconds, bProgress, StrCaption, StrPrompt);
    m_iMode = EMModal;
    const int iCode = int(DoModal());
    m_iMode = EMNone;
    return iCode;
}

int CDlgTimeWait::ShowModeless(BOOL bCountdown, int iSeconds, BOOL bProgress, const CString& StrCaption,
                               const CString& StrPrompt)
{
    if (m_iMode != EMNone)
        return -1;
    Setup(bCountdown, iSeconds, bProgress, StrCaption, StrPrompt);
    m_iMode = EMModeless;
    CWnd* pMain = AfxGetMainWnd();
    if (!Create(IDD, pMain)) {
        m_iMode = EMNone;
        return -1;
    }
    if (CWnd* p = GetDlgItem(IDCANCEL))
        p->ShowWindow(SW_HIDE);
    ModifyStyle(WS_SYSMENU, 0);
    ShowWindow(SW_SHOWNA);
    CenterWindow(pMain);
    return 0;
}

BOOL CDlgTimeWait::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    SetWindowText(m_StrTitle);
    if (CWnd* p = GetDlgItem(IDC_PROMPT))
        p->SetWindowText(m_StrPrompt);
    if (CWnd* p = GetDlgItem(IDC_PROGRESS))
        p->ShowWindow(m_bProgress ? SW_SHOW : SW_HIDE);
    SetProgress(0, 100);
    m_StrCancelCaption.Empty();
    if (m_iSeconds > 0)
        SetTimer(kTimerCountdown, 1000, nullptr);
    else
        m_bCountdown = FALSE;
    UpdateCancelCaption();
    if (m_iMode == EMModal)
        PostMessage(kMsgWaitShown, 0, 0);
    return TRUE;
}

void CDlgTimeWait::UpdateCancelCaption()
{
    CWnd* pCancel = m_bCountdown ? GetDlgItem(IDCANCEL) : nullptr;
    if (!pCancel)
        return;
    if (m_StrCancelCaption.IsEmpty())
        pCancel->GetWindowText(m_StrCancelCaption);
    CString Str;
    Str.Format(L"(%d)", m_iSeconds);
    pCancel->SetWindowText(m_StrCancelCaption + Str);
}

LRESULT CDlgTimeWait::OnShown(WPARAM, LPARAM)
{
    if (m_pfnShown)
        m_pfnShown(this, m_pShownContext);
    return 0;
}

void CDlgTimeWait::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTimerCountdown)
        return CDialogEx::OnTimer(nIDEvent);
    UpdateCancelCaption();
    if (--m_iSeconds < 0) {
        KillTimer(kTimerCountdown);
        CloseWait(IDCANCEL);
    }
}

void CDlgTimeWait::SetTitleDetail(const CString& StrDetail)
{
    if (m_hWnd)
        SetWindowText(m_StrTitle + L" - [" + StrDetail + L"]");
}

void CDlgTimeWait::SetPrompt(const CString& StrPrompt)
{
    m_StrPrompt = StrPrompt;
    if (m_hWnd)
        if (CWnd* p = GetDlgItem(IDC_PROMPT))
            p->SetWindowText(StrPrompt);
}

void CDlgTimeWait::SetProgress(int iPos, int iRange)
{
    if (!m_hWnd)
        return;
    if (CWnd* p = GetDlgItem(IDC_PROGRESS)) {
        p->SendMessage(PBM_SETRANGE32, 0, iRange);
        p->SendMessage(PBM_SETPOS, WPARAM(iPos), 0);
    }
}

void CDlgTimeWait::CloseWait(int iCode)
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return;
    if (m_iMode == EMModal) {
        EndDialog(iCode);
    } else if (m_iMode == EMModeless) {
        DestroyWindow();
        m_iMode = EMNone;
    }
}

void CDlgTimeWait::OnCancel()
{
    if (m_iMode == EMModal)
        CloseWait(IDCANCEL);
}
