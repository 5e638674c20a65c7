// CSplitterControl: a thin bar (a static control) the user drags to move a boundary
// between neighbouring child windows. While dragging it draws an inverted double line
// on the screen; on release it moves itself and tells its parent how far it moved
// (WM_NOTIFY, code SPN_SIZED, SPC_NMHDR). The static helpers move or stretch the
// neighbours in their parent's client coordinates.
#pragma once

#include "afx.h"

#define SPN_SIZED 0x401   // WM_NOTIFY code of a finished drag

#define SPS_VERTICAL 1     // a vertical bar: moves left and right
#define SPS_HORIZONTAL 2   // a horizontal bar: moves up and down

#define SPS_LEFT_SIDE 1    // ExtendWindowWidth: the right edge moves
#define SPS_RIGHT_SIDE 2   // ExtendWindowWidth: the left edge moves
#define SPS_TOP_SIDE 3     // ExtendWindowEdge: the bottom edge moves
#define SPS_BOTTOM_SIDE 4  // ExtendWindowEdge: the top edge moves

// The moved notification: the header, then the distance along the bar's axis
// (positive to the right or down).
struct SPC_NMHDR {
    NMHDR hdr;
    int delta;
};

class CSplitterControl : public CStatic {
public:
    CSplitterControl();
    ~CSplitterControl() override;

    // Narrower than tall: vertical, else horizontal; the bar is made 5 pixels thick.
    // The range starts as the bar's own centre (no movement) until SetRange.
    BOOL CreateSplitter(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);

    // Allowed range of the bar's centre along its axis, in the parent's client coordinates.
    void SetRange(int nMin, int nMax);
    // min = root - below, max = root + above; root < 0: the bar's current centre
    // (parent client coordinates). Returns the maximum.
    int SetRangeAround(int nBelow, int nAbove, int nRoot = -1);
    int GetMin() const { return m_nMin; }
    int GetMax() const { return m_nMax; }

    int GetOrientation() const { return m_nType; }
    int SetOrientation(int nType);
    BOOL IsDragging() const { return m_bIsPressed; }

    // Two inverted lines either side of (x, y) along the bar (screen coordinates):
    // drawing the same line twice erases it.
    virtual void DrawDragLine(CDC* pDC, int x, int y);
    // Centres the bar along its axis at x (vertical) or y (horizontal), parent coordinates.
    void MoveToPoint(int x, int y);

    static void OffsetWindow(CWnd* pWnd, int dx, int dy);           // by (-dx, +dy)
    static void ExtendWindowWidth(CWnd* pWnd, int nDelta, int nSide);
    static void ExtendWindowEdge(CWnd* pWnd, int nDelta, int nSide);

protected:
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    void DrawLineOnScreen();

    BOOL m_bIsPressed;
    int m_nType;
    int m_nX, m_nY;          // drag line, screen coordinates
    int m_nMin, m_nMax;
    int m_nSavePos;          // drag start along the axis, screen coordinates

    static HCURSOR s_hCursorWE;
    static HCURSOR s_hCursorNS;
};
