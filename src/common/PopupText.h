// CPopupText: a one-line tip in the system's tooltip colours beside a point. It
// sizes itself to its text (SetWindowText), can appear after a delay, never takes
// the activation, and hides itself once the mouse is over neither it nor its owner.
#pragma once

#include "afx.h"

#define PTS_JUSTIFYLEFT 0x0000
#define PTS_JUSTIFYRIGHT 0x0001   // the right edge stays put when the text changes

class CPopupText : public CWnd {
    DECLARE_DYNAMIC(CPopupText)
public:
    enum { kTimerShow = 1, kTimerWatch = 2, kWatchPeriod = 200 };

    CPopupText();
    ~CPopupText() override;

    // Created hidden at the point (screen), owned by pOwner.
    BOOL CreatePopup(CPoint pt, CWnd* pOwner, UINT nOptions = 0, UINT nID = 0);
    // Starts watching the mouse; shows after nMsec (0: now).
    void ShowDelayed(UINT nMsec);
    void ShowNow();
    // Stops both timers and hides.
    void Cancel();

    // Set when the popup hid itself because the mouse left it and its owner.
    BOOL IsCancelled() const { return m_bCancel; }
    void SetCancelled(BOOL bCancel) { m_bCancel = bCancel; }
    CSize GetMargins() const { return m_szMargins; }
    void SetMargins(CSize sz) { m_szMargins = sz; }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;   // the object outlives its window

    afx_msg void OnPaint();
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    void DrawText(CDC& dc, LPCTSTR lpText, CRect& rc, UINT flags);

    CSize m_szMargins;
    CFont m_font;
    UINT m_nOptions;
    UINT_PTR m_nShowTimer;
    UINT_PTR m_nWatchTimer;
    BOOL m_bCancel;
};

// The one popup that serves the item tips of every combo tree.
CPopupText& GetSharedPopupText();
