// The frame's bars as far as the frame needs them today: the status bar, the
// scrolling-news bar, the main tool bar window, the caption tab bar and the left
// shortcut tool bar. Each paints its skin background and keeps the operations the
// frame calls; their contents (tickers, buttons, tabs) come with the tool-bar work.
#pragma once

#include "afx.h"
#include "afxext.h"
#include "afxframe.h"

// The status bar of the main frame.
class CStatusBarEx : public CStatusBar {
    DECLARE_DYNAMIC(CStatusBarEx)
public:
    CStatusBarEx() = default;
    // Starting and stopping its refresh; nothing refreshes yet.
    void Start() { m_bStarted = true; }
    void Stop() { m_bStarted = false; }
    bool IsStarted() const { return m_bStarted; }

private:
    bool m_bStarted = false;
};

// The scrolling-news bar above the status bar; shows no news until the news service exists.
class CCommentStatusBar : public CStatusBar {
    DECLARE_DYNAMIC(CCommentStatusBar)
public:
    CCommentStatusBar() = default;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
};

// The main tool bar window, a band of the first rebar.
class CNewTBWnd : public CWnd {
    DECLARE_DYNAMIC(CNewTBWnd)
public:
    CNewTBWnd() = default;
    BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    // Hides the docked instant-messaging dialog (none is docked yet).
    void HideImDialog() { ++m_iHideImCount; }
    int GetHideImCount() const { return m_iHideImCount; }
    // The mapped block or market of a command; -1 when not mapped (no map yet).
    int LookupCommandMap(UINT) const { return -1; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()

private:
    int m_iHideImCount = 0;
};

// The caption tab bar, a band of the second rebar; one lives at a time.
class CNewCaptionTBWnd : public CWnd {
    DECLARE_DYNAMIC(CNewCaptionTBWnd)
public:
    CNewCaptionTBWnd();
    ~CNewCaptionTBWnd() override;
    // The live caption tab bar; null when none exists.
    static CNewCaptionTBWnd* GetInstance();
    BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    // True when a tab has that caption; there are no tabs yet.
    bool HasTabCaption(const CString&) const { return false; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

// The left shortcut tool bar (tool-bar resource 706).
class CShortCutMenuToolBar : public CToolBar {
    DECLARE_DYNAMIC(CShortCutMenuToolBar)
public:
    CShortCutMenuToolBar() = default;
};
