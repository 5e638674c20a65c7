// A bare view a child frame uses to host one view window directly: the hosted view is its
// first child window. It draws nothing itself.
#pragma once

#include "afx.h"
#include "afxframe.h"

class CWrapView : public CView {
    DECLARE_DYNCREATE(CWrapView)
public:
    CWrapView();
    ~CWrapView() override;

    void OnDraw(CDC* pDC) override;
    // The second program lets the hosted view decide on its keys (WM_KEYDOWN to WM_UNICHAR).
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    BYTE m_bReserved;
};
