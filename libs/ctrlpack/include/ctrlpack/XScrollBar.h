// CXScrollBar: the kit's skinned scroll bar, a thin flat bar (12 pixels by default)
// with small arrow buttons, a channel and a rounded thumb in the skin's colours.
//
// It behaves like a standard scroll bar control towards the window it scrolls:
// WM_VSCROLL/WM_HSCROLL with Windows' SB_* codes, MAKEWPARAM(code, pos) and the
// bar's window in lParam. Unlike a standard bar it moves itself before it
// notifies (a line click has already moved the position by the step, a page
// click by the page, a drag follows the mouse), so a receiver simply reads
// GetScrollPos(); setting the position again is harmless.
//
// Notifications go to the owner window (SetOwnerWnd), else to the parent. Every
// listener (AddMsgListener) additionally gets XSB_MSG_SCROLLED (0x700) with the
// bar's window in wParam and MAKELPARAM(code, pos) in lParam.
//
// All setters work without a window (the values are kept in the object), so a
// bar may be configured, re-skinned or scrolled before or without Create.
// The SBM_* messages (and so ::GetScrollPos/::SetScrollInfo with SB_CTL) work on
// the bar's window as on a standard scroll bar.
#pragma once

#include "afx.h"

#include <vector>

// Sent to listeners after every scroll the bar reports.
#define XSB_MSG_SCROLLED 0x700

// Style bits of Create besides WS_*: SBS_VERT (1) makes a vertical bar; the bit
// 0x100 asks for the skinned look, which is the only look this bar has.
#define XSBS_SKINNED 0x0100

class CXScrollBar : public CScrollBar {
    DECLARE_DYNAMIC(CXScrollBar)
public:
    CXScrollBar();
    ~CXScrollBar() override;

    // dwStyle: WS_CHILD, WS_VISIBLE... plus SBS_VERT for a vertical bar.
    BOOL Create(DWORD dwStyle, CWnd* pParentWnd, const RECT& rect, UINT nID);
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

    BOOL IsVertical() const { return m_bVertical; }

    // The window that the bar scrolls and notifies (null: the parent).
    void SetOwnerWnd(CWnd* pOwner);
    CWnd* GetOwnerWnd() const;
    // Windows that also hear of every scroll (XSB_MSG_SCROLLED); duplicates are ignored.
    void AddMsgListener(HWND hWnd);
    void AddMsgListener(CWnd* pWnd) { AddMsgListener(pWnd ? pWnd->GetSafeHwnd() : HWND(nullptr)); }
    void RemoveMsgListener(HWND hWnd);

    // Places the bar's window at rect (parent's client coordinates).
    void SetSBRect(const RECT& rect, BOOL bRedraw = TRUE);
    void SetSBRect(LPCRECT lpRect, BOOL bRedraw = TRUE);
    CRect GetSBRect() const { return m_rcBar; }
    // The thickness the bar wants: its width when vertical, its height when horizontal.
    int GetFitHorW() const { return m_nFitSize; }
    void SetFitHorW(int n) { m_nFitSize = n > 4 ? n : 4; }

    // Range and position (standard scroll-bar semantics; with a page the largest
    // position is max - page + 1).
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const;
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);   // returns the previous position
    int GetScrollPos() const { return m_nPos; }
    int GetTrackPos() const { return m_nTrackPos; }
    void SetScrollPage(UINT nPage, BOOL bRedraw = TRUE);
    UINT GetScrollPage() const { return m_nPage; }
    BOOL SetScrollInfo(LPCSCROLLINFO lpsi, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(LPSCROLLINFO lpsi, UINT nMask = SIF_ALL) const;
    int GetScrollLimit() const;   // the largest position
    // How far a line click (arrow, ScrollUp...) moves; at least 1.
    void SetStep(int nStep) { m_nStep = nStep > 0 ? nStep : 1; }
    int GetStep() const { return m_nStep; }

    // The thumb's length follows page / range (on), or stays a fixed 24 pixels
    // (off, the default) unless a page size was set.
    void SetDynThumbLength(BOOL bDyn) { m_bDynThumb = bDyn; }
    BOOL GetDynThumbLength() const { return m_bDynThumb; }
    // Whether the arrow buttons are shown (default on).
    void ShowArrows(BOOL bShow);

    // Programmatic scrolling; each moves, redraws and notifies like the mouse would.
    void ScrollUp();       // SB_LINEUP
    void ScrollDown();     // SB_LINEDOWN
    void ScrollLeft() { ScrollUp(); }     // SB_LINELEFT
    void ScrollRight() { ScrollDown(); }  // SB_LINERIGHT
    void PageUp();         // SB_PAGEUP
    void PageDown();       // SB_PAGEDOWN
    void ScrollToMin();    // SB_TOP
    void ScrollToMax();    // SB_BOTTOM

    // True while the user drags the thumb.
    BOOL IsMouseDrag() const { return m_nDragPart == kThumb; }

    // Colours: the face colour is the background the bar sits on (typically the
    // view's colour 0); thumb and channel are derived from it and the skin.
    void SetFaceChemeColor(COLORREF clrFace);
    COLORREF GetFaceChemeColor() const { return m_clrFace; }
    // Reloads the skin's colours and images (after a skin switch).
    void InitResurceId(BOOL bRedraw = FALSE);
    // Draw from the application's images instead of the kit's own look: each number
    // is a skin image (CSkinManager::GetImagePath) or else a bitmap resource, -1 none.
    // The channel image is stretched; the thumb image holds three states stacked
    // (normal, hover, dragged); arrows keep the kit's glyphs.
    void UseAppRes(BOOL bUse, int nArrowImage = -1, int nChannelImage = -1, int nThumbImage = -1);

    // Parts of the bar (for tests and owners that hit-test the bar).
    enum EPart { kNone = 0, kArrowUp, kPageUp, kThumb, kPageDown, kArrowDown };
    EPart HitTest(CPoint ptClient) const;
    CRect GetPartRect(EPart part) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(CDC* pDC);
    void Notify(UINT nCode, int nPos);
    BOOL MoveTo(int nPos);        // clamps; TRUE when the position changed
    void LineOrPage(EPart part);  // one step of an arrow or channel click
    void Redraw();
    int ThumbLength(int nTrack) const;
    void TrackBounds(int* pStart, int* pEnd) const;
    void LoadSkin();

    BOOL m_bVertical;
    HWND m_hOwner;
    std::vector<HWND> m_listeners;
    CRect m_rcBar;
    int m_nFitSize;
    int m_nMin, m_nMax, m_nPos, m_nTrackPos;
    UINT m_nPage;
    int m_nStep;
    BOOL m_bDynThumb;
    BOOL m_bArrows;
    // Colours (COLORREF): face, channel, thumb normal/hover/pressed, arrow glyph.
    COLORREF m_clrFace, m_clrChannel, m_clrThumb[3], m_clrArrow, m_clrArrowHot;
    BOOL m_bFaceSet;
    BOOL m_bAppRes;
    int m_nArrowImage, m_nChannelImage, m_nThumbImage;
    void* m_pImages;   // the application images in use (owned)

    // Mouse state.
    EPart m_nHotPart;
    EPart m_nDragPart;    // the part pressed (kNone when not pressed)
    int m_nGrabOffset;    // mouse offset inside the thumb while dragging
    BOOL m_bTrackLeave;
};
