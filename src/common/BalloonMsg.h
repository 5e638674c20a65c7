// Balloon tips: a short notice (title, text, standard icon) that pops up at a screen
// point without taking the focus and closes by itself.
//
// Windows belong to the UI thread here, so each balloon is a window of the UI thread
// that runs on its own 30 ms timer: it closes after 3000 ms, when its tooltip pops,
// when the caller's focus, active or capture window changes, or when asked to quit
// through the process-wide close flag (QuitBalloonMsgThreads). Showing one returns at
// once; nobody holds a pointer to a balloon, it deletes itself when its window goes.
#pragma once

#include "afxwin.h"
#include "afxcmn.h"

#include <vector>

class CBalloonMsgWnd : public CWnd {
public:
    CBalloonMsgWnd();
    ~CBalloonMsgWnd() override;
    CBalloonMsgWnd(const CBalloonMsgWnd&) = delete;
    CBalloonMsgWnd& operator=(const CBalloonMsgWnd&) = delete;

    // Creates the small transparent anchor window near the cursor; its WM_CREATE puts
    // up the tracking balloon at the stored point.
    virtual BOOL CreateBalloon(CWnd* pParent);
    // The tooltip's text request: hands over the body (FALSE when there is none).
    virtual BOOL OnToolTipNeedText(UINT id, NMHDR* pHeader, LRESULT* pResult);
    // Asks this balloon to close (it does so from its own message handling).
    virtual void RequestStop();

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The balloons alive now (UI thread only).
    static std::vector<CBalloonMsgWnd*> GetLiveBalloons();
    CToolTipCtrl& GetToolTip() { return m_tip; }
    const CString& GetTitle() const { return m_strTitle; }
    const CString& GetBody() const { return m_strBody; }

    // Fixed values.
    static constexpr UINT kDisplayTimeMs = 3000;
    static constexpr UINT kTimerPeriodMs = 30;
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr int kMaxTipWidth = 250;
    static constexpr int kParentOffset = 10;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnBalloonQuit(WPARAM, LPARAM);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

    // Ends the balloon: its window is destroyed from a posted message, never from
    // inside the handler that decided it.
    void Quit();
    // The calling thread's focus, active and capture windows (the balloon's caller
    // is always the UI thread here).
    void GetCallerGuiInfo(GUITHREADINFO* pInfo) const;
    bool CallerStateChanged();

    friend void ShowBalloonMsg(CString strTitle, CString strBody, int nIcon, const POINT* pWhere);

    CToolTipCtrl m_tip;
    CString m_strTitle;
    CString m_strBody;
    int m_nIcon = 0;  // TTI_NONE, TTI_INFO, TTI_WARNING, TTI_ERROR
    BOOL m_bPosition = FALSE;
    int m_nX = 0;
    int m_nY = 0;
    UINT_PTR m_nTimer = 0;
    int m_nTicks = 0;
    wchar_t* m_pText = nullptr;  // the body handed to the tooltip (new[], owned)

    DWORD m_dwCallerThread = 0;
    GUITHREADINFO m_snapshot{};
    BOOL m_bStop = FALSE;
    bool m_bQuitting = false;
    bool m_bOwnedByWindow = false;  // set once WM_CREATE succeeded: the window deletes the object
};

// Shows a balloon at the screen point `pWhere` (null: the cursor). A point with a
// negative coordinate shows nothing. Clears the close flag.
void ShowBalloonMsg(CString strTitle, CString strBody, int nIcon, const POINT* pWhere);
// Sets the close flag: every running balloon closes. Callers call it right before
// ShowBalloonMsg so that older balloons give way to the new one.
void QuitBalloonMsgThreads();
// The close flag (1: balloons are asked to close).
int GetBalloonCloseFlag();
