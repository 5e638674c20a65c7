// A progress bar that draws itself: the done part as a horizontal colour gradient,
// the rest in flat blue, and the percentage centred in white over both.
//
// SetPos may be called from a worker thread: the position then travels to the
// window's thread as a posted PBM_SETPOS, and only that thread stores it and paints,
// so a worker never waits for the window (nor deadlocks with a window thread that
// waits for the worker).
#pragma once

#include "afxwin.h"
#include "afxcmn.h"

class CCustomProgress : public CProgressCtrl {
    DECLARE_DYNCREATE(CCustomProgress)
public:
    CCustomProgress();
    ~CCustomProgress() override;

    // Stores the position, lets the control know, updates and invalidates the window.
    // Returns 0.
    int SetPos(int nPos);
    int GetPos() const { return m_nPos; }

    // Public for drawing tests: paints the bar into `pDC` over `rcClient`.
    void DrawBar(CDC* pDC, const CRect& rcClient);

    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    COLORREF m_clrStart = RGB(60, 190, 250);
    COLORREF m_clrEnd = RGB(17, 130, 146);
    COLORREF m_clrBk = RGB(26, 130, 240);
    COLORREF m_clrText = RGB(255, 255, 255);
    BOOL m_bShowPercent = TRUE;
    BOOL m_bTextMode = FALSE;
    CString m_strText;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnSetPosMsg(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void DrawGradient(CDC* pDC, const CRect& rcClient, int nDoneWidth);

private:
    int m_nPos = 0;  // written and read on the window's thread only
};
