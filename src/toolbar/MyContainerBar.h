// The docking bar that holds floating windows at the bottom of the main frame (the
// micro-trade windows dock here). It keeps its default size and its list of windows;
// it has no windows until micro trade docks some.
#pragma once

#include "afx.h"
#include "afxext.h"
#include "afxframe.h"

class CMyContainerBar : public CControlBar {
    DECLARE_DYNAMIC(CMyContainerBar)
public:
    CMyContainerBar() = default;
    BOOL Create(LPCTSTR lpszCaption, CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    // The size the bar takes when docked.
    void SetSizeDefault(CSize sz) { m_sizeDefault = sz; }
    CSize GetSizeDefault() const { return m_sizeDefault; }
    const CString& GetCaption() const { return m_StrCaption; }

    // The default size for a desktop work area: 700 x 330, or golden-ratio wide (863 x 330)
    // when the work area can be read.
    static CSize DefaultSizeFor(bool bWorkAreaKnown);

    void AddWindow(CWnd* pWnd);
    void RemoveWindow(CWnd* pWnd);
    bool HasWindow(CWnd* pWnd) const;
    // The window the bar shows (null when none); the others are hidden.
    CWnd* GetCurWin() const { return m_pCurWin; }
    // Shows one of the bar's windows; its index, or -1 for a window the bar does not hold.
    int SetCurWin(CWnd* pWnd);
    const CArray<CWnd*, CWnd*>& GetSubWndPtrs() const { return m_aWnds; }
    // Switches between docked and floating; bars do not float in this layer, so the bar
    // stays docked at its side.
    void ToggleMyDock();

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

protected:
    // The shown window fills the bar whatever size the frame gives it.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CString m_StrCaption;
    CSize m_sizeDefault{700, 330};
    CArray<CWnd*, CWnd*> m_aWnds;
    CWnd* m_pCurWin = nullptr;
};
