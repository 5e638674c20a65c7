// The disclaimer (or another document the caller names, the login's user agreement) shown
// read-only in a rich-text box: the documents are RTF files of the public configuration
// folder, chosen by the interface language when no name is given.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "ctrlpack/DialogEx.h"

class CDlgResponsibility : public CDialogEx {
    DECLARE_DYNAMIC(CDlgResponsibility)
public:
    enum { IDD = 450, IDC_TEXT = 1167, IDC_HIDDEN = 1312 };

    // bSmallCaption goes to CDialogEx (callers pass 1).
    explicit CDlgResponsibility(CWnd* pParent = nullptr, BOOL bSmallCaption = TRUE);
    ~CDlgResponsibility() override;

    // The document to show (a file name in the public configuration folder); empty: the
    // disclaimer of the interface language.
    void SetFileName(const CString& StrName) { m_StrFileName = StrName; }
    // The file shown for a name and language: the name, else "notifyclause-simplified.rtf"
    // for Chinese and "notifyclause-tw.rtf" otherwise, in the public configuration folder.
    static CString DocumentPath(const CString& StrName, bool bChinese);
    // The text box's plain text (what the user reads).
    CString GetShownText() const;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    bool ReadRtfFile(const CString& StrPath);
    CRichEditCtrl m_Text;
    CString m_StrFileName;
};
