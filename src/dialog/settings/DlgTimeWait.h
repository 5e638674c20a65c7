// CDlgTimeWait: the modal "please wait" box of long jobs, with a prompt line, an optional
// progress bar and an optional countdown that closes it with IDOK. The job drives it from the
// messages the modal loop dispatches (SetTitleDetail, SetPrompt, SetProgress) and ends it with
// CloseWait; Cancel (the button, Esc, the close box) ends it with IDCANCEL. UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"

class CDlgTimeWait : public CDialogEx {
public:
    enum { IDD = 314, IDC_PROMPT = 1311, IDC_PROGRESS = 1312, kTimerCountdown = 1 };

    explicit CDlgTimeWait(CWnd* pParent = nullptr);

    // Runs the box modally unless it is already shown (then -1 at once); the code it was
    // closed with otherwise (IDOK, IDCANCEL).
    int RunModal(BOOL bCountdown, int iSeconds, BOOL bProgress, const CString& StrCaption, const CString& StrPrompt);
    // The caption text the next SetTitleDetail starts from.
    void SetTitle(const CString& StrTitle) { m_StrTitle = StrTitle; }
    const CString& GetTitle() const { return m_StrTitle; }
    // The window caption becomes the stored caption, " - [", the text and "]".
    void SetTitleDetail(const CString& StrDetail);
    void SetPrompt(const CString& StrPrompt);
    const CString& GetPrompt() const { return m_StrPrompt; }
    void SetProgress(int iPos, int iRange);
    void CloseWait(int iCode);
    bool IsShown() const { return m_bShown; }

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
    afx_msg LRESULT OnShown(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CString m_StrTitle;
    CString m_StrPrompt;
    BOOL m_bCountdown = FALSE;
    BOOL m_bProgress = FALSE;
    int m_iSeconds = 0;
    bool m_bShown = false;
    void (*m_pfnShown)(CDlgTimeWait*, void*) = nullptr;
    void* m_pShownContext = nullptr;
};
