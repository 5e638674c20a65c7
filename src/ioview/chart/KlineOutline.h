// The K-line overview strip: a thin band across a chart that shows the whole loaded history
// as a filled close curve, with a translucent box over the part the chart shows. Clicks and
// drags in the strip move that part; the small button at its left asks for older history.
// It is not a window: it draws into its owner's client area and takes the owner's mouse
// events, which the owner forwards.
#pragma once

#include "afx.h"
#include "quotemodel/KLine.h"

#include <map>
#include <vector>

class CXTipWnd;

namespace klineOutline {

// Told when the user moves the shown part or asks for more history.
class CKlineOutlineObs {
public:
    virtual ~CKlineOutlineObs() = default;
    // `shown` holds copies of history K-lines start ... end (inclusive).
    virtual void OnKlineOutlineShowRange(const CArray<CKLine>* shown, int start, int end) = 0;
    virtual void OnKlineOutlineRequestMore() = 0;
};

class CKlineOutline {
public:
    // Parts for HitTest.
    enum E_Part { EPBox = 2, EPMoreButton = 3, EPStrip = 4 };
    enum E_DragState { EDSIdle = 0, EDSDragBox = 1 };
    enum E_Colour {
        ECBack = 0, ECUnused, ECBox, ECBoxActive, ECButton, ECButtonHover, ECBorder, ECBorderHover,
        ECText, ECTextHover, ECCurve, ECCurveArea, ECCount
    };
    static constexpr int kButtonWidth = 28;
    static constexpr int kMinBoxWidth = 32;
    static constexpr int kArrowZone = 20;  // the part of each box end that carries its arrow

    CKlineOutline();
    virtual ~CKlineOutline();
    CKlineOutline(const CKlineOutline&) = delete;
    CKlineOutline& operator=(const CKlineOutline&) = delete;

    // ---- set-up by the owning view ----
    // Null clears the owner (the view's WM_DESTROY); a window gets a fresh tooltip.
    void SetParentWnd(CWnd* pOwner);
    // `value` is kept for the owner and has no effect here.
    void SetParams(HWND hOwner, bool bShowMoreButton, int iSkinType, int value);
    void SetSkinType(int iSkinType) { m_iSkinType = iSkinType; }
    int GetSkinType() const { return m_iSkinType; }
    void SetShowMoreButton(bool bShow);
    bool GetShowMoreButton() const { return m_bShowMoreButton != 0; }
    void SetShowOutline(bool bShow) { m_bShow = bShow ? 1 : 0; }
    bool GetShowOutline() const { return m_bShow != 0; }

    void AddObserver(CKlineOutlineObs* pObs);
    void RemoveObserver(CKlineOutlineObs* pObs);
    void ClearObservers() { m_aObservers.clear(); }

    // The strip, in the owner's client coordinates; an empty rectangle hides it.
    void SetOutlineRect(int left, int top, int right, int bottom);
    // Both arrays are copied; the shown start and end stay as they were.
    void SetKLineData(const CArray<CKLine>& aShown, const CArray<CKLine>& aHistory);
    // The same with history bars iFirst ... iFirst + iCount - 1 shown. A history that differs from
    // the last one only in its newest bar (a push) moves only the curve's newest point.
    // iSameBefore: the caller knows the history's first iSameBefore bars are those it gave last,
    // so they are neither compared nor copied.
    void SetKLineData(const CArray<CKLine>& aHistory, int iFirst, int iCount, int iSameBefore = 0);

    // ---- queries and actions ----
    bool IsShown() const;
    bool HasData() const { return m_aHistory.GetSize() > 0 && m_aShown.GetSize() > 0; }
    bool HitTest(int x, int y, int iPart) const;
    // The history index under x: -1 before layout or without history, else clamped.
    int XToIndex(int x) const;
    // Shows history K-lines start ... start + count - 1; false outside the history.
    bool SetShownRange(int iStart, int iCount);
    // Centres the shown part (its count kept) on the K-line under x and tells the observers.
    bool CentreShownRangeAt(int x);

    // ---- events forwarded by the owner; true when the strip took the event ----
    bool OnLButtonDown(int x, int y);
    bool OnLButtonUp(int x, int y);
    bool OnMouseMove(int x, int y);
    bool OnMouseLeave();

    // Draws the strip into the owner's window; with a DC, into that DC (client coordinates),
    // for owners that compose their picture off screen.
    void Draw();
    // bTargetHoldsPicture: pDC still holds what the last call put there (only the regions' newest
    // strips were drawn since), so an unchanged picture is not copied again.
    void Draw(CDC* pDC, bool bTargetHoldsPicture = false);

    // ---- state, for the owner and tests ----
    CRect GetOutlineRect() const { return m_rcOutline; }
    CRect GetWindowBoxRect() const { return m_rcBox; }
    CRect GetMoreButtonRect() const { return m_rcButton; }
    float GetStep() const { return m_fStep; }
    int GetShownStart() const { return m_iStart; }
    int GetShownEnd() const { return m_iEnd; }
    const CArray<CKLine>& GetShownKLines() const { return m_aShown; }
    const CArray<CKLine>& GetHistory() const { return m_aHistory; }
    int GetDragState() const { return m_iDragState; }
    struct T_PointF {
        float x, y;
    };
    const std::vector<T_PointF>& GetCurvePoints() const { return m_aPoints; }
    const std::map<float, CString>& GetYearLabels() const { return m_mapYears; }
    CXTipWnd* GetTipWnd() const { return m_pTip; }
    // Times the strip's picture was drawn anew rather than taken from its cache.
    int GetPictureBuilds() const { return m_iPictureBuilds; }
    // The ARGB colour of an index in the given skin (opaque white for unknown skins).
    static DWORD GetColour(int iSkinType, int iIndex);

protected:
    void RecalcLayout();
    void RecalcCurve();
    // Takes the history; true when it differs from the last one in its newest bar at most.
    bool TakeHistory(const CKLine* pHistory, int n, int iSameBefore = 0);
    // After TakeHistory answered true: only the newest point moves, unless the extremes did.
    void RecalcNewestPoint();
    void DrawPicture(CDC& mem, bool bInStrip, bool bOnButton, bool bActive);
    void NotifyShowRange();
    void Invalidate();
    void DestroyTip();
    void EndDrag();

    std::vector<CKlineOutlineObs*> m_aObservers;
    CWnd* m_pOwner = nullptr;
    HWND m_hOwner = nullptr;
    CRect m_rcOutline{0, 0, 0, 0};
    CRect m_rcBox{0, 0, 0, 0};
    CRect m_rcButton{0, 0, 0, 0};
    BYTE m_bShow = 0;
    BYTE m_bShowMoreButton = 1;
    int m_iSkinType = 0;
    int m_iButtonHeight = 18;
    int m_iOwnerValue = -1;
    CArray<CKLine> m_aHistory;
    CArray<CKLine> m_aShown;
    int m_iStart = 0;
    int m_iEnd = 0;
    float m_fStep = 0;
    std::vector<T_PointF> m_aPoints;
    std::map<float, CString> m_mapYears;
    // The price extremes of the curve and of the bars before the newest one.
    float m_fLow = 0, m_fHigh = 0, m_fLowBefore = 0, m_fHighBefore = 0;
    // Changes with the points and year labels, except for moves of the newest point of less
    // than half a pixel from its height at the last change.
    unsigned m_uCurveVersion = 0;
    float m_fNewestYVersioned = 0;

    // The strip's finished picture and what it was drawn from: a repaint that changes none of
    // these copies it rather than filling the curve through every bar again.
    struct T_PictureKey {
        CRect rc, box, button;
        int skin = -1;
        unsigned curve = 0;
        bool more = false, inStrip = false, onButton = false, active = false;
        bool operator==(const T_PictureKey& o) const
        {
            return rc == o.rc && box == o.box && button == o.button && skin == o.skin && curve == o.curve &&
                   more == o.more && inStrip == o.inStrip && onButton == o.onButton && active == o.active;
        }
    };
    CBitmap m_bmpPicture;
    T_PictureKey m_PictureKey;
    bool m_bPictureValid = false;
    int m_iPictureBuilds = 0;
    int m_iDragState = EDSIdle;
    bool m_bClipping = false;  // the cursor is confined to the strip by a drag
    CPoint m_ptCursor{-1, -1};
    bool m_bCursorKnown = false;
    CXTipWnd* m_pTip = nullptr;
};

}  // namespace klineOutline
