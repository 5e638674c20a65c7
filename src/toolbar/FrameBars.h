// The frame's bars: the status bar, the scrolling-news bar, the main tool bar window, the
// caption tab bar and the left shortcut tool bar.
#pragma once

#include "afx.h"
#include "afxext.h"
#include "afxframe.h"
#include "centerhub/IoViewListner.h"
#include "cefclient/WndCef.h"
#include "quotemodel/UiNotify.h"
#include "toolbar/CommentStatusBar.h"
#include "toolbar/NewCaptionTBWnd.h"
#include "toolbar/ShortCutMenuToolBar.h"
#include "toolbar/StatusBarEx.h"

namespace Gdiplus {
class Image;
}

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

