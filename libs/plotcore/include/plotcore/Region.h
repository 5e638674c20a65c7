// The region tree every chart draws into: a root (the main region) and regions split off
// its sides, each with skips, colours, draw flags, draw notifications and input routing.
#pragma once

#include "afx.h"
#include "plotcore/MemDCEx.h"

#include <cstdint>
#include <memory>
#include <vector>

class CRegion;

// Draw flags (SetDrawFlag). Set on the root they apply to the whole tree.
enum E_RegionDrawFlag : uint32_t {
    ERDFLastNode = 0x08000000,  // only the newest node changed: its strip is redrawn when the scale holds
    ERDFLayout = 0x10000000,    // frames, backgrounds outside the curve areas, borders
    ERDFCurves = 0x20000000,    // curve areas: grid, curves, titles, axis labels
    ERDFDrawings = 0x40000000,  // user-drawn lines, the cross cursor and what lies over the curves
    ERDFAll = 0x70000000,
    ERDFMask = 0x78000000,
};

// Split directions (SplitRegion).
enum E_SplitDirection {
    ESDLeft = 0,   // a region on the left side, as tall as this one
    ESDRight = 1,  // a region on the right side
    ESDSub = 2,    // a sub region stacked over this (anchor) region
    ESDBottom = 3, // a region below, as wide as this one
};

// Draw notification kinds.
enum E_DrawNotifyKind {
    EDNBeforeCurves = 1,
    EDNAfterCurves = 2,
    EDNAfterAll = 4,  // after the drawings, over everything of the region
};

class CRegionDrawNotify {
public:
    virtual ~CRegionDrawNotify() = default;
    virtual void OnDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind) {}
};

// What a region asks of the view that owns the tree.
class CRegionViewParam {
public:
    explicit CRegionViewParam(CWnd* pView = nullptr) : m_pView(pView) {}
    virtual ~CRegionViewParam() = default;
    // The rectangle the main region takes in the view; false when there is none.
    virtual bool GetViewRegionRect(LPRECT pRect);
    virtual CWnd* GetView() { return m_pView; }
    // A rectangle of the view covered by a floating window: the chart keeps it unpainted.
    virtual void EnableClipDiff(bool bEnable, LPCRECT pRect);
    bool GetClipDiff(CRect& rc) const;
    // The skin or fonts changed: regions re-read their GDI objects.
    virtual void UpdateGDIObject() {}
    virtual void ReleaseMemDC() {}

protected:
    CWnd* m_pView;
    bool m_bClipDiff = false;
    CRect m_rcClipDiff;
};

class CRegion {
public:
    CRegion(CRegionViewParam* pViewParam, const CString& StrName, uint32_t uiFlags = 0);
    // Counts the trees' redraws (ReDrawAll) on this thread: what one pass works out for a
    // later step of the same pass carries its number.
    static uint64_t DrawPassSerial() { return s_uiDrawPass; }
    virtual ~CRegion();
    CRegion(const CRegion&) = delete;
    CRegion& operator=(const CRegion&) = delete;

    // ---- tree --------------------------------------------------------------------------
    // Attaches pNew as a child at a side (E_SplitDirection) and gives it its rectangle:
    // left/right take size.cx of this region's width, bottom takes size.cy of its height
    // (this region shrinks); a sub region (2) is placed with no height on this anchor
    // region's top edge, which keeps its rectangle; the caller gives it its height.
    bool SplitRegion(CRegion* pNew, int iDirection, CSize size);
    CRegion* GetParent() const { return m_pParent; }
    CRegion* GetRoot();
    int GetChildNum() const { return int(m_aChildren.size()); }
    CRegion* GetChild(int i) const;
    int GetSplitDirection() const { return m_iSplitDirection; }
    // Leaves the tree (children stay attached to this region).
    void Delete();
    // Every descendant leaves the tree; the objects belong to whoever created them.
    void FreeAll();
    // All regions of the subtree, this one first, depth first.
    void GetAllRegions(std::vector<CRegion*>& aRegions);

    // ---- geometry (client coordinates of the view) ---------------------------------------
    const CRect& GetRectView() const { return m_RectView; }
    void SetRectView(const CRect& rc) { m_RectView = rc; }
    void SetTopSkip(int i) { m_iTopSkip = i; }
    int GetTopSkip() const { return m_iTopSkip; }
    void SetBottomSkip(int i) { m_iBottomSkip = i; }
    int GetBottomSkip() const { return m_iBottomSkip; }
    void SetLeftSkip(int i) { m_iLeftSkip = i; }
    int GetLeftSkip() const { return m_iLeftSkip; }
    void SetRightSkip(int i) { m_iRightSkip = i; }
    int GetRightSkip() const { return m_iRightSkip; }
    // The rectangle without the skips, where curves draw.
    CRect GetRectCurves() const;
    // Re-lays the tree from the rectangles set directly: left and right children take
    // their parent's height at its sides with their own width; bottom children and sub
    // regions keep their height and span the parent's outer width (with its side regions)
    // less their own side regions; recursively.
    void NestSizeAll();
    // The view was resized: the root takes the view rectangle, regions below keep their
    // heights (sub regions stacked from the bottom ones up), then NestSizeAll.
    void ReSizeAll();

    // Region coordinates are relative to the region's top left corner.
    int RegionXToClient(int x) const { return x + m_RectView.left; }
    int RegionYToClient(int y) const { return y + m_RectView.top; }
    int ClientXToRegion(int x) const { return x - m_RectView.left; }
    int ClientYToRegion(int y) const { return y - m_RectView.top; }
    void RegionToClient(CPoint& pt) const { pt.Offset(m_RectView.left, m_RectView.top); }
    void ClientToRegion(CPoint& pt) const { pt.Offset(-m_RectView.left, -m_RectView.top); }
    // The deepest region of this subtree under a client point, or null.
    CRegion* RegionFromPoint(CPoint pt);

    // ---- flags, level, colours --------------------------------------------------------
    uint32_t GetFlag() const { return m_uiFlags; }
    void SetFlag(uint32_t ui) { m_uiFlags = ui; }
    void AddFlag(uint32_t ui) { m_uiFlags |= ui; }
    void RemoveFlag(uint32_t ui) { m_uiFlags &= ~ui; }
    void SetLevel(int i) { m_iLevel = i; }
    int GetLevel() const { return m_iLevel; }
    const CString& GetName() const { return m_StrName; }
    void SetBackColor(COLORREF clr) { m_clrBack = clr; }
    COLORREF GetBackColor() const { return m_clrBack; }
    void SetBorderColor(COLORREF clr) { m_clrBorder = clr; }
    COLORREF GetBorderColor() const { return m_clrBorder; }
    CRegionViewParam* GetViewParam() const { return m_pViewParam; }

    // ---- drawing ------------------------------------------------------------------------
    void SetDrawFlag(uint32_t ui) { m_uiDrawFlag |= (ui & ERDFMask); }
    void ClearDrawFlag(uint32_t ui = ERDFMask) { m_uiDrawFlag &= ~ui; }
    uint32_t GetDrawFlag() const { return m_uiDrawFlag; }
    // Draws what the flags of the tree name into pDC (a buffer of the view's client size)
    // and clears the flags. Called on the root; on another region it draws the root's tree.
    void ReDrawAll(CMemDCEx* pDC);
    void AddDrawNotify(CRegionDrawNotify* pNotify, int iKind);
    void RemoveDrawNotify(CRegionDrawNotify* pNotify);
    int GetDrawNotifyNum() const { return int(m_aNotifies.size()); }
    // How often each pass ran for this region (the layout, curve and drawing passes).
    int m_iLayoutPasses = 0, m_iCurvePasses = 0, m_iDrawingPasses = 0;

    // ---- bottom drag -------------------------------------------------------------------
    void SetBottomDragAble(bool b) { m_bBottomDrag = b; }
    bool GetBottomDragAble() const { return m_bBottomDrag; }
    // True while the root drags a region's lower edge.
    bool IsDragging() const;

    // ---- input: non-zero when handled -------------------------------------------------
    virtual int TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual int TestMouseMove(UINT nFlags, CPoint pt);
    virtual int TestLButtonDown(UINT nFlags, CPoint pt);
    virtual int TestLButtonUp(UINT nFlags, CPoint pt);
    virtual int TestLButtonDblClk(UINT nFlags, CPoint pt);
    virtual int TestRButtonDown(UINT nFlags, CPoint pt);
    virtual int TestTimer(UINT_PTR nIDEvent);

    // What the region's last pass changed outside its own rectangle and newest strip
    // (client coordinates).
    const std::vector<CRect>& GetDirtyRects() const { return m_aDirtyRects; }

protected:
    // Per-region handlers the routers call (point in client coordinates).
    virtual int OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { return 0; }
    virtual int OnMouseMove(UINT nFlags, CPoint pt) { return 0; }
    virtual int OnLButtonDown(UINT nFlags, CPoint pt) { return 0; }
    virtual int OnLButtonUp(UINT nFlags, CPoint pt) { return 0; }
    virtual int OnLButtonDblClk(UINT nFlags, CPoint pt) { return 0; }
    virtual int OnRButtonDown(UINT nFlags, CPoint pt) { return 0; }
    virtual int OnTimer(UINT_PTR nIDEvent) { return 0; }

    static thread_local uint64_t s_uiDrawPass;
    // The passes (ReDrawAll). Prepare computes what the others draw from (scales, axes)
    // and answers whether the scale changed since the last time; bNewestOnly: only the
    // newest node changed since the last pass (ERDFLastNode alone).
    virtual bool PrepareDraw(bool bNewestOnly) { return false; }
    virtual void DrawLayout(CMemDCEx* pDC);
    virtual void DrawCurves(CMemDCEx* pDC, const CRect& rcClip, bool bLastNodeOnly);
    virtual void DrawDrawings(CMemDCEx* pDC, const CRect& rcClip) {}
    // The strip a last-node redraw covers (client coordinates); empty when the region
    // cannot redraw its newest node alone.
    virtual CRect GetLastNodeStrip() { return CRect(); }
    // Rectangles a pass changed outside the region's own (client coordinates).
    std::vector<CRect> m_aDirtyRects;
    void CallDrawNotifies(CMemDCEx* pDC, int iKind);
    // Mouse moves and releases go to this region until the next release.
    void CaptureMouse() { GetRoot()->m_pCapture = this; }
    void ReleaseMouse()
    {
        if (GetRoot()->m_pCapture == this)
            GetRoot()->m_pCapture = nullptr;
    }

    CRegionViewParam* m_pViewParam;
    CString m_StrName;
    uint32_t m_uiFlags;
    CRegion* m_pParent = nullptr;
    int m_iSplitDirection = -1;
    std::vector<CRegion*> m_aChildren;
    CRect m_RectView;
    int m_iTopSkip = 0, m_iBottomSkip = 0, m_iLeftSkip = 0, m_iRightSkip = 0;
    int m_iLevel = 0;
    uint32_t m_uiDrawFlag = ERDFAll;
    COLORREF m_clrBack = RGB(0, 0, 0);
    COLORREF m_clrBorder = RGB(128, 0, 0);
    bool m_bBottomDrag = false;
    struct T_Notify {
        CRegionDrawNotify* pNotify;
        int iKind;
    };
    std::vector<T_Notify> m_aNotifies;

private:
    void NestChildren();
    CRegion* DragCandidate(CPoint pt);
    CRegion* RegionBelow(CRegion* pUpper);
    // Root only: the picture without the drawings, for redrawing drawings alone.
    std::unique_ptr<CMemDCEx> m_pSnapshot;
    CRegion* m_pCapture = nullptr;
    CRegion* m_pDragRegion = nullptr;
    CRegion* m_pDragBelow = nullptr;
    int m_iDragStartY = 0;
    CRect m_rcDragUpper, m_rcDragBelow;
};
