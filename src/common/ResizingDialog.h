// CResizingDialog: a dialog base that keeps registered controls anchored to the
// right and bottom edges, or stretched with the dialog, when the dialog is resized,
// and that will not be made smaller than its creation size.
#pragma once

#include "afx.h"

// Anchor flags of a control (4 wins over 1, 8 over 2).
#define RSZ_MOVE_RIGHT 0x1     // moves with the right edge
#define RSZ_MOVE_BOTTOM 0x2    // moves with the bottom edge
#define RSZ_GROW_WIDTH 0x4     // its right edge follows the dialog's
#define RSZ_GROW_HEIGHT 0x8    // its bottom edge follows the dialog's

class CResizingDialog : public CDialog {
public:
    CResizingDialog(UINT nIDTemplate, CWnd* pParent = nullptr);
    ~CResizingDialog() override;

    // Flags 0 registers nothing. A control registered twice acts twice.
    void AddResizableControl(UINT nID, WORD wFlags);

    CSize GetMinTrackSize() const { return CSize(m_nMinTrackWidth, m_nMinTrackHeight); }

protected:
    BOOL OnInitDialog() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    int m_nMinTrackWidth, m_nMinTrackHeight;
    int m_nLastWidth, m_nLastHeight;
    CDWordArray m_arrControls;   // flags in the high word, control id in the low word
};
