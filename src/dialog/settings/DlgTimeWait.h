// CDlgTimeWait: the "please wait" box of long jobs, with a prompt line, an optional progress
// bar and a countdown: opened with N seconds it ends with IDCANCEL after N + 1 ticks of a
// second, the Cancel button showing the seconds left when asked. It runs modally (the job drives
// it from the messages the modal loop dispatches and ends it with CloseWait) or modelessly
// beside a loop that updates it; while it is shown a second run is refused with -1. Cancel (the
// button, Esc, the close box) ends a modal run with IDCANCEL. UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"

class CDlgTimeWait : public CDialogEx {
public:
    enum { IDD = 184, IDC_PROMPT = 1164, IDC_PROGRESS = 1162, kTimerCountdown = 1 };

    explicit CDlgTimeWait(CWnd* pParent = nullptr);

    // Runs the box modally unless it is already shown (then -1 at once); the code it was
    // closed with otherwise (IDOK, IDCANCEL).
    int RunModal(BOOL bCountdown, int iSeconds, BOOL bProgress, const CString& StrCaption, const CString& StrPrompt);
    // Shows the box without activating it, centred on the main window, without Cancel;
    // -1 when it is already shown, else 0.
    int ShowModeless(BOOL bCountdown, int iSeconds, BOOL bProgress, const CString& StrCaption, const CString& StrPrompt);
    enum E_Mode { EMNone = 0, EMModal = 1, EMModeless = 2 };
    int GetMode() const { return m_iMode; }
    int GetSecondsLeft() const { return m_iSeconds; }
    // The caption text the next SetTitleDetail starts from.
    void SetTitle(const CString& StrTitle) { m_StrTitle = StrTitle; }
    const CString& GetTitle() const { return m_StrTitle; }
    // The window caption becomes the stored caption, " - [", the text and "]".
    void SetTitleDetail(const CString& StrDetail);
    void SetPrompt(const CString& StrPrompt);
    const CString& GetPrompt() const { return m_StrPrompt; }
    void SetProgress(int iPos, int iRange);
    void CloseWait(int iCode);
    bool IsShown() const { return m_iMode != EMNone; }

    // Called once the box is up and its modal loop runs (tests close it from here).
    void SetOnShown(void (*pfn)(CDlgTimeWait*, void*), void* pContext)
    {
        m_pfnShown = pfn;
        m_pShownContext = pContext;
    }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    void UpdateCancelCaption();
    void Setup(BOOL bCountdown, int iSeconds, BOOL bProgress, const CString& StrCaption, const CString& StrPrompt);
    afx_msg LRESULT OnShown(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CString m_StrTitle;
    CString m_StrPrompt;
    BOOL m_bCountdown = FALSE;
    BOOL m_bProgress = FALSE;
    int m_iSeconds = 0;
    int m_iMode = EMNone;
    CString m_StrCancelCaption;  // the button's own caption, remembered at the first countdown
    void (*m_pfnShown)(CDlgTimeWait*, void*) = nullptr;
    void* m_pShownContext = nullptr;
};
