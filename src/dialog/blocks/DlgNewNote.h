// CDlgNewNote: writes a new diary note or edits one for a merchandise: title, weather, text and
// date. It edits a copy and hands it back only on OK; storing it is the caller's business.
// Modal, UI thread.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "ctrlpack/DialogEx.h"
#include "dialog/blocks/UserNoteInfo.h"

class CDlgNewNote : public CDialogEx {
    DECLARE_DYNAMIC(CDlgNewNote)
public:
    enum {
        IDD = 509,
        IDC_TITLE = 1340,
        IDC_SUNNY = 1341,  // 1341 .. 1344: the weather, by its offset
        IDC_SNOW = 1344,
        IDC_CONTENT = 1167,
        IDC_DATE = 1346,
    };
    static constexpr int kMaxTitleChars = 63;
    static constexpr int kMaxContentChars = 8191;

    explicit CDlgNewNote(CWnd* pParent = nullptr);

    // Runs the editor on Note (owned by the main window): on OK the edited note is copied back
    // and the result is true; on cancel Note is untouched.
    static bool EditNote(T_UserNoteInfo& Note);

    void SetNote(const T_UserNoteInfo& Note) { m_Note = Note; }
    const T_UserNoteInfo& GetNote() const { return m_Note; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

    T_UserNoteInfo m_Note;
    CDateTimeCtrl m_Date;
};
