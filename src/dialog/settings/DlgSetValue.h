// CDlgSetValue: asks for one number against a bound, with an optional check box that turns the
// setting on. The edit and the range text are usable only while the box is ticked (always
// when the box is hidden). OK refuses a value below the bound (bound mode minimum) or above it
// (maximum) with a message box; an entry that is not a number gets the number-entry message.
// UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"

class CDlgSetValue : public CDialogEx {
    DECLARE_DYNCREATE(CDlgSetValue)
public:
    enum { IDD = 771, IDC_STATIC_PROMPT = 871, IDC_STATIC_RANGE = 873, IDC_EDIT_VALUE = 1228, IDC_CHECK_SET = 1802 };
    enum E_BoundMode { EBMMaximum = 0, EBMMinimum = 1 };

    explicit CDlgSetValue(CWnd* pParent = NULL, bool bShowCheck = true);
    ~CDlgSetValue() override;

    CString m_StrCaption, m_StrPrompt, m_StrRange;
    float m_fBound = 0;
    int m_iBoundMode = EBMMinimum;
    float m_fValue = 0;   // the starting value; the entered one after IDOK
    bool m_bChecked = false;

    // The refusal of OK's value (a message box); a seam for tests.
    virtual void ShowRefusal(const CString& StrText);
    // The text of a refusal: the bound formatted by the mode.
    CString RefusalText() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnCheckClicked();
    void EnableValueControls();
    DECLARE_MESSAGE_MAP()

    bool m_bShowCheck = true;
};
