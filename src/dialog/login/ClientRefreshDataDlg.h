// The start-up data refresh window: a small pop-up over the main frame that shows how far
// the refresh of the market data has come. The frame owns it and recreates it for each
// progress message. UI thread.
#pragma once

#include "afx.h"

class CClientRefreshDataDlg : public CWnd {
    DECLARE_DYNAMIC(CClientRefreshDataDlg)
public:
    enum { kWidth = 344, kHeight = 171 };

    CClientRefreshDataDlg() = default;
    ~CClientRefreshDataDlg() override;

    // Creates the (hidden) pop-up owned by pParent's top-level window.
    BOOL Create(CWnd* pParent);
    // 0 to 100; values outside are clamped. Repaints.
    void SetProgress(int iProgress);
    int GetProgress() const { return m_iProgress; }
    // The text shown above the bar.
    CString GetProgressText() const;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    int m_iProgress = 0;
};
