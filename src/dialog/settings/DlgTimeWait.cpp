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

int CDlgTimeWait::RunModal(BOOL bCountdown, int iSeconds, BOOL bProgress, const CString& StrCaption,
                           const CString& StrPrompt)
{
    if (m_bShown)
        return -1;
    m_bCountdown = bCountdown;
    m_iSeconds = iSeconds;
    m_bProgress = bProgress;
    m_StrTitle = StrCaption;
    m_StrPrompt = StrPrompt;
    m_bShown = true;
    const int iCode = int(DoModal());
    m_bShown = false;
    return iCode;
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
    if (m_bCountdown && m_iSeconds > 0)
        SetTimer(kTimerCountdown, 1000, nullptr);
    PostMessage(kMsgWaitShown, 0, 0);
    return TRUE;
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
    if (--m_iSeconds <= 0) {
        KillTimer(kTimerCountdown);
        CloseWait(IDOK);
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
    if (m_bShown && m_hWnd)
        EndDialog(iCode);
}

void CDlgTimeWait::OnCancel()
{
    CloseWait(IDCANCEL);
}
