// CDlgInputShowName: asks for one line of display text under a caller-given caption and
// prompt, starting from a given text. An empty text is refused with a toast; blanks count
// as text.
// UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"

class CDlgInputShowName : public CDialogEx {
    DECLARE_DYNCREATE(CDlgInputShowName)
public:
    enum { IDD = 504, IDC_EDIT_TEXT = 1209, IDC_STATIC_PROMPT = 1331 };

    explicit CDlgInputShowName(CWnd* pParent = NULL);
    ~CDlgInputShowName() override;

    // Runs the dialog without a parent; an empty prompt or caption keeps the template's.
    // On IDOK StrText gets the entered text; otherwise it is left alone. Returns DoModal's
    // result.
    static int DoInput(CString& StrText, const CString& StrPrompt, const CString& StrCaption);

    CString m_StrText;            // the entered text (edit 1209)
    CString m_StrPrompt;          // the prompt (static 1331)
    CString m_StrInitText;
    CString m_StrPromptOverride;
    CString m_StrCaptionOverride;

protected:
    // The toast that refuses an empty text.
    virtual void ShowEmptyTextToast();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()
};
