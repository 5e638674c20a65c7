// CNoKeySpiritEdit: an edit control that keeps a copy of the application's keyboard-spirit
// switch while it has the focus (taken on gaining the focus, released on losing it). The
// switch itself is left alone: the application never routes typing in an edit control to
// the keyboard spirit, so the copy is bookkeeping for derived edits.
// UI thread only.
#pragma once

#include "afx.h"

class CNoKeySpiritEdit : public CEdit {
    DECLARE_DYNCREATE(CNoKeySpiritEdit)
public:
    CNoKeySpiritEdit();
    ~CNoKeySpiritEdit() override;

    bool IsCopyHeld() const { return m_bCopyHeld; }
    bool GetCopiedValue() const { return m_bCopiedValue; }
    void SetCopyOnFocus(bool bCopy) { m_bCopyOnFocus = bCopy; }

protected:
    // The application's keyboard-spirit switch (on when there is no application object).
    virtual bool ReadKbSpiritSwitch() const;
    // Lets go of the copy: a copy that read off is read again first.
    void ReleaseCopy();

    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

    bool m_bCopiedValue;
    bool m_bCopyOnFocus;
    bool m_bCopyHeld;
};
