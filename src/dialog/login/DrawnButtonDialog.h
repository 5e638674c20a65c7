// A dialog that draws its own buttons (CNCButton in m_mapButtons): their hover, press and
// release, and a paint through a memory bitmap. A press or release on no button goes on to
// CDialog; a released button sends its command to the dialog.
#pragma once

#include "afx.h"
#include "ctrlpack/NCButton.h"
#include "dialog/login/DrawnButtonHover.h"

#include <functional>
#include <map>

class CDrawnButtonDialog : public CDialog {
    DECLARE_DYNAMIC(CDrawnButtonDialog)
public:
    using CDialog::CDialog;

protected:
    // The button under the point, -1 for none: by default a created, enabled one.
    virtual int HitButton(CPoint point) const;
    // The argument a button's hover, leave, press and release take (TRUE by default).
    virtual BOOL ButtonRedraw(int iId) const { (void)iId; return TRUE; }
    // Paints the client area through a memory bitmap of its size: Draw paints the bitmap
    // (rc the client area, rcClip the box of what needs painting). Nothing for an empty area.
    void PaintBuffered(CPaintDC& dc, const std::function<void(CDC& Mem, const CRect& rc, const CRect& rcClip)>& Draw);
    // The buttons that meet rcClip (all of them for an empty one).
    void DrawButtons(CDC& dc, const CRect& rcClip);

    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    std::map<int, CNCButton> m_mapButtons;
    CDrawnButtonHover m_Hover;
};
