// A bare view that hosts one view window directly (a container's child view, a news pane):
// the hosted view is its first child window. It draws and erases nothing itself.
#pragma once

#include "afx.h"
#include "afxframe.h"

class CWrapView : public CView {
    DECLARE_DYNCREATE(CWrapView)
public:
    CWrapView() = default;
    ~CWrapView() override = default;

protected:
    void OnDraw(CDC* pDC) override { (void)pDC; }
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
