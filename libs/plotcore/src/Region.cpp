/*
 * Lays out a view as a tree of regions, draws them and hands mouse, key and timer input to them.
 * Splitting a region takes space from it for a child, so children lie beside or below their
 * parent's rectangle, not inside it. Shared state, such as the snapshot bitmap, the mouse capture
 * and a running border drag, is kept at the root, and most entry points go there first. Layout
 * changes set draw flags, and ReDrawAll turns the flags into as little drawing as it can. Links
 * between regions carry no ownership: unlinking a region does not delete it.
 */
#include "plotcore/Region.h"

#include <algorithm>

bool CRegionViewParam::GetViewRegionRect(LPRECT pRect)
{
    // On failure pRect is left as it was, and ReSizeAll then falls back to the sizes the regions
    // already have.
    if (!pRect || !m_pView || !::IsWindow(m_pView->GetSafeHwnd()))
        return false;
    m_pView->GetClientRect(pRect);
    return true;
}

void CRegionViewParam::EnableClipDiff(bool bEnable, LPCRECT pRect)
{
    // Enabling without a rectangle counts as disabling.
    m_bClipDiff = bEnable && pRect;
    m_rcClipDiff = m_bClipDiff ? CRect(*pRect) : CRect();
}

bool CRegionViewParam::GetClipDiff(CRect& rc) const
{
    rc = m_rcClipDiff;
    return m_bClipDiff && !rc.IsRectEmpty();
}

CRegion::CRegion(CRegionViewParam* pViewParam, const CString& StrName, uint32_t uiFlags)
    : m_pViewParam(pViewParam), m_StrName(StrName), m_uiFlags(uiFlags)
{
}

CRegion::~CRegion()
{
    // A region deleted while still in a tree leaves it, so no parent keeps a stale child.
    Delete();
    // The children live on without a parent, each as the root of its own subtree.
    for (CRegion* p : m_aChildren)
        p->m_pParent = nullptr;
}

// Cuts a strip off this region and gives it to pNew, which must not have a parent yet. The strip
// is clamped to the space there is: from a width of 800, a left split of 60 leaves 740 here, while
// one of 900 takes all 800 and leaves this region empty.
bool CRegion::SplitRegion(CRegion* pNew, int iDirection, CSize size)
{
    if (!pNew || pNew == this || pNew->m_pParent || iDirection < ESDLeft || iDirection > ESDBottom)
        return false;
    CRect rc = m_RectView;
    CRect rcNew;
    switch (iDirection) {
    case ESDLeft: {
        int w = std::clamp<int>(size.cx, 0, std::max(0, rc.Width()));
        rcNew.SetRect(rc.left, rc.top, rc.left + w, rc.bottom);
        m_RectView.left += w;
        break;
    }
    case ESDRight: {
        int w = std::clamp<int>(size.cx, 0, std::max(0, rc.Width()));
        rcNew.SetRect(rc.right - w, rc.top, rc.right, rc.bottom);
        m_RectView.right -= w;
        break;
    }
    case ESDBottom: {
        int h = std::clamp<int>(size.cy, 0, std::max(0, rc.Height()));
        rcNew.SetRect(rc.left, rc.bottom - h, rc.right, rc.bottom);
        m_RectView.bottom -= h;
        break;
    }
    // A sub region starts with no height on the parent's top edge and takes nothing from the
    // parent.
    case ESDSub:
        rcNew.SetRect(rc.left, rc.top, rc.right, rc.top);
        break;
    }
    pNew->m_RectView = rcNew;
    pNew->m_pParent = this;
    pNew->m_iSplitDirection = iDirection;
    m_aChildren.push_back(pNew);
    SetDrawFlag(ERDFAll);
    return true;
}

CRegion* CRegion::GetRoot()
{
    CRegion* p = this;
    while (p->m_pParent)
        p = p->m_pParent;
    return p;
}

CRegion* CRegion::GetChild(int i) const
{
    return i >= 0 && i < int(m_aChildren.size()) ? m_aChildren[size_t(i)] : nullptr;
}

// Unlinks this region from its parent but keeps its own children attached. The root has to be
// found before the parent link is cut, because the capture and drag pointers to clear are held
// there.
void CRegion::Delete()
{
    CRegion* pRoot = GetRoot();
    if (pRoot != this) {
        if (pRoot->m_pCapture == this)
            pRoot->m_pCapture = nullptr;
        // A drag needs both of its regions, so losing either one ends it.
        if (pRoot->m_pDragRegion == this || pRoot->m_pDragBelow == this)
            pRoot->m_pDragRegion = pRoot->m_pDragBelow = nullptr;
        pRoot->SetDrawFlag(ERDFAll);
    }
    if (m_pParent) {
        auto& a = m_pParent->m_aChildren;
        a.erase(std::remove(a.begin(), a.end(), this), a.end());
    }
    m_pParent = nullptr;
    m_iSplitDirection = -1;
}

// Takes the whole subtree apart without deleting a region. This region keeps its own place under
// its parent.
void CRegion::FreeAll()
{
    std::vector<CRegion*> a;
    a.swap(m_aChildren);
    for (CRegion* p : a) {
        p->FreeAll();
        p->m_pParent = nullptr;
        p->m_iSplitDirection = -1;
    }
    m_pCapture = m_pDragRegion = m_pDragBelow = nullptr;
}

// Lists a parent before its children. Drawing, key and timer handling all follow this order.
void CRegion::GetAllRegions(std::vector<CRegion*>& aRegions)
{
    aRegions.push_back(this);
    for (CRegion* p : m_aChildren)
        p->GetAllRegions(aRegions);
}

CRect CRegion::GetRectCurves() const
{
    CRect rc(m_RectView.left + m_iLeftSkip, m_RectView.top + m_iTopSkip, m_RectView.right - m_iRightSkip,
             m_RectView.bottom - m_iBottomSkip);
    // Skips larger than the region leave an empty area on its edge, never outside it.
    rc.left = std::min<int>(rc.left, m_RectView.right);
    rc.top = std::min<int>(rc.top, m_RectView.bottom);
    rc.right = std::max<int>(rc.right, rc.left);
    rc.bottom = std::max<int>(rc.bottom, rc.top);
    return rc;
}

// Bottom children and sub regions span the parent's outer width (the parent with its side
// regions) less their own side regions; side regions take their parent's height.
static int SideWidth(const std::vector<CRegion*>& a, int iDirection)
{
    int w = 0;
    for (CRegion* c : a)
        if (c->GetSplitDirection() == iDirection)
            w += c->GetRectView().Width();
    return w;
}

// Places children from this region's current rectangle, so that must be final before the call; the
// recursion comes last for the same reason. Side regions keep their width, bottom and sub regions
// their top and height. With this region at 60 to 740 and side regions of 60, the outer span is 0
// to 800, and a bottom child with the same side widths gets 60 to 740 again.
void CRegion::NestChildren()
{
    const CRect& r = m_RectView;
    const int iOuterL = r.left - SideWidth(m_aChildren, ESDLeft), iOuterR = r.right + SideWidth(m_aChildren, ESDRight);
    for (CRegion* c : m_aChildren) {
        CRect& rc = c->m_RectView;
        int w = rc.Width();
        switch (c->m_iSplitDirection) {
        case ESDLeft:
            rc.SetRect(r.left - w, r.top, r.left, r.bottom);
            break;
        case ESDRight:
            rc.SetRect(r.right, r.top, r.right + w, r.bottom);
            break;
        case ESDBottom:
        case ESDSub:
            rc.left = iOuterL + SideWidth(c->m_aChildren, ESDLeft);
            rc.right = std::max<int>(rc.left, iOuterR - SideWidth(c->m_aChildren, ESDRight));
            break;
        default:
            break;
        }
        c->NestChildren();
    }
}

void CRegion::NestSizeAll()
{
    NestChildren();
    // Flagging the root is enough, since ReDrawAll adds the root's flags to those of each region.
    GetRoot()->SetDrawFlag(ERDFAll);
}

// Fits the tree to the view's client area; the root gets the height that the regions below leave
// over. In a view of 800 x 600 with a bottom region of 100 and its sub region of 80, these take
// 500 to 600 and 420 to 500, and the root ends at 420.
void CRegion::ReSizeAll()
{
    if (m_pParent) {
        GetRoot()->ReSizeAll();
        return;
    }
    CRect rcNew;
    if (!m_pViewParam || !m_pViewParam->GetViewRegionRect(&rcNew)) {
        NestSizeAll();
        return;
    }
    int iLeft = 0, iRight = 0;
    std::vector<CRegion*> aBottom;
    for (CRegion* c : m_aChildren) {
        if (c->m_iSplitDirection == ESDLeft)
            iLeft += c->m_RectView.Width();
        else if (c->m_iSplitDirection == ESDRight)
            iRight += c->m_RectView.Width();
        else if (c->m_iSplitDirection == ESDBottom)
            aBottom.push_back(c);
    }
    // Regions below keep their heights: stacked from the view's bottom up, lowest first,
    // each anchor with its sub regions above it.
    std::stable_sort(aBottom.begin(), aBottom.end(),
                     [](CRegion* a, CRegion* b) { return a->m_RectView.bottom > b->m_RectView.bottom; });
    int iCur = rcNew.bottom;
    const int l = rcNew.left + iLeft, r = rcNew.right - iRight;
    for (CRegion* c : aBottom) {
        int h = c->m_RectView.Height();
        // The left and right edges are provisional: NestSizeAll at the end sets them again from
        // each region's own side widths.
        c->m_RectView.SetRect(l, iCur - h, r, iCur);
        iCur -= h;
        std::vector<CRegion*> aSubs;
        for (CRegion* s : c->m_aChildren)
            if (s->m_iSplitDirection == ESDSub)
                aSubs.push_back(s);
        std::stable_sort(aSubs.begin(), aSubs.end(),
                         [](CRegion* a, CRegion* b) { return a->m_RectView.top > b->m_RectView.top; });
        for (CRegion* s : aSubs) {
            int hs = s->m_RectView.Height();
            s->m_RectView.SetRect(l, iCur - hs, r, iCur);
            iCur -= hs;
        }
    }
    // In a view too low for the regions below, the root shrinks to zero height rather than turning
    // inside out.
    m_RectView.SetRect(l, rcNew.top, r, std::max<int>(rcNew.top, iCur));
    NestSizeAll();
}

// Children lie outside their parent's rectangle, so a miss on the parent can't rule them out and
// the whole subtree is searched. PtInRect leaves out the right and bottom edges, so a pixel on a
// shared border belongs to one region.
CRegion* CRegion::RegionFromPoint(CPoint pt)
{
    for (auto it = m_aChildren.rbegin(); it != m_aChildren.rend(); ++it)
        if (CRegion* p = (*it)->RegionFromPoint(pt))
            return p;
    return m_RectView.PtInRect(pt) ? this : nullptr;
}

void CRegion::AddDrawNotify(CRegionDrawNotify* pNotify, int iKind)
{
    if (!pNotify)
        return;
    // One object may register for several kinds, but once for each. RemoveDrawNotify drops all its
    // kinds together.
    for (const T_Notify& n : m_aNotifies)
        if (n.pNotify == pNotify && n.iKind == iKind)
            return;
    m_aNotifies.push_back({pNotify, iKind});
}

void CRegion::RemoveDrawNotify(CRegionDrawNotify* pNotify)
{
    m_aNotifies.erase(std::remove_if(m_aNotifies.begin(), m_aNotifies.end(),
                                     [&](const T_Notify& n) { return n.pNotify == pNotify; }),
                      m_aNotifies.end());
}

void CRegion::CallDrawNotifies(CMemDCEx* pDC, int iKind)
{
    // Goes by index and reads the size anew each time, so a callback may add a notification
    // without breaking the loop.
    for (size_t i = 0; i < m_aNotifies.size(); ++i)
        if (m_aNotifies[i].iKind == iKind)
            m_aNotifies[i].pNotify->OnDrawNotify(pDC, this, iKind);
}

void CRegion::DrawLayout(CMemDCEx* pDC)
{
    pDC->FillSolidRect(&m_RectView, m_clrBack);
}

void CRegion::DrawCurves(CMemDCEx* pDC, const CRect& rcClip, bool bLastNodeOnly)
{
    CallDrawNotifies(pDC, EDNBeforeCurves);
    CallDrawNotifies(pDC, EDNAfterCurves);
}

thread_local uint64_t CRegion::s_uiDrawPass = 0;

// Brings the changed regions up to date and copies them to pDC. The snapshot holds layout and
// curves, while drawings go straight to pDC on top of the copy. A change in drawings alone
// therefore needs no curve work: the stored pixels are copied again and the drawings put over
// them.
void CRegion::ReDrawAll(CMemDCEx* pDC)
{
    CRegion* pRoot = GetRoot();
    if (pRoot != this) {
        pRoot->ReDrawAll(pDC);
        return;
    }
    if (!pDC || !pDC->GetSafeHdc() || pDC->GetSize().cx <= 0)
        return;
    ++s_uiDrawPass;
    std::vector<CRegion*> aAll;
    GetAllRegions(aAll);
    const CSize sz = pDC->GetSize();
    bool bFresh = false;
    if (!m_pSnapshot || m_pSnapshot->GetSize() != sz) {
        m_pSnapshot = std::make_unique<CMemDCEx>();
        if (!m_pSnapshot->Create(sz.cx, sz.cy, pDC)) {
            // The draw flags are still set here, so a later call tries the same work again.
            m_pSnapshot.reset();
            return;
        }
        // A new bitmap has no earlier picture to build on, so each region is drawn in full.
        bFresh = true;
    }
    CMemDCEx* pSnap = m_pSnapshot.get();
    const uint32_t uiRoot = m_uiDrawFlag;
    std::vector<uint32_t> aFlags(aAll.size());
    for (size_t i = 0; i < aAll.size(); ++i)
        aFlags[i] = aAll[i]->m_uiDrawFlag | uiRoot | (bFresh ? uint32_t(ERDFAll) : 0u);

    // Scales first: a newest-node redraw is only possible while they hold.
    bool bEscalate = false;
    for (size_t i = 0; i < aAll.size(); ++i)
        if (aFlags[i] & (ERDFLayout | ERDFCurves | ERDFLastNode)) {
            // The argument is true when just the newest node has changed. A result of true means
            // the scales moved, so the older curve pixels no longer fit and all regions get their
            // curves redrawn.
            bool bChanged = aAll[i]->PrepareDraw((aFlags[i] & (ERDFLayout | ERDFCurves)) == 0);
            if (bChanged && (aFlags[i] & ERDFLastNode) && !(aFlags[i] & ERDFCurves))
                bEscalate = true;
        }
    if (bEscalate)
        for (size_t i = 0; i < aAll.size(); ++i) {
            // Regions already prepared in full are skipped. The test has to come before the curve
            // flag is added below, or it would skip them all.
            if ((aFlags[i] & (ERDFLayout | ERDFCurves)) == 0)
                aAll[i]->PrepareDraw(false);
            aFlags[i] |= ERDFCurves | ERDFDrawings;
        }

    // Each region is drawn into the snapshot and then copied out with what lies over it
    // (drawings lie over the rest: wherever something below changed they are drawn again)
    // while its pixels are still in the cache. A region draws inside its own rectangle
    // alone, so this order gives the picture drawing all regions first would.
    CRect rcClipDiff;
    bool bClipDiff = m_pViewParam && m_pViewParam->GetClipDiff(rcClipDiff);
    std::vector<CRect> aRects;
    for (size_t i = 0; i < aAll.size(); ++i) {
        CRegion* p = aAll[i];
        // A region without area keeps its own flags, so its pending work is done once it has a
        // size.
        if (p->m_RectView.IsRectEmpty())
            continue;
        aRects.clear();
        if (aFlags[i] & ERDFLayout) {
            p->DrawLayout(pSnap);
            ++p->m_iLayoutPasses;
        }
        if (aFlags[i] & ERDFCurves) {
            p->m_aDirtyRects.clear();
            p->DrawCurves(pSnap, p->m_RectView, false);
            ++p->m_iCurvePasses;
        } else if (aFlags[i] & ERDFLastNode) {
            // For the newest node the strip is copied out, together with the dirty rectangles left
            // after DrawCurves. An empty strip draws and copies nothing.
            CRect rcStrip = p->GetLastNodeStrip();
            if (!rcStrip.IsRectEmpty()) {
                p->m_aDirtyRects.clear();
                p->DrawCurves(pSnap, rcStrip, true);
                aRects.push_back(rcStrip);
                aRects.insert(aRects.end(), p->m_aDirtyRects.begin(), p->m_aDirtyRects.end());
            }
        }
        if (aFlags[i] & (ERDFLayout | ERDFCurves | ERDFDrawings)) {
            // The whole region is copied in this case, which covers strips collected above.
            aRects.clear();
            aRects.push_back(p->m_RectView);
        }
        for (CRect rc : aRects) {
            rc.IntersectRect(&rc, &p->m_RectView);
            if (rc.IsRectEmpty())
                continue;
            // A floating window over the view keeps its pixels.
            int iSaved = pDC->SaveDC();
            pDC->IntersectClipRect(&rc);
            if (bClipDiff)
                pDC->ExcludeClipRect(&rcClipDiff);
            pSnap->CopyTo(pDC, rc);
            p->DrawDrawings(pDC, rc);
            p->CallDrawNotifies(pDC, EDNAfterAll);
            pDC->RestoreDC(iSaved);
            ++p->m_iDrawingPasses;
        }
        p->m_uiDrawFlag = 0;
    }
    // The loop passes over a root without area, and a flag left there would spread to all regions
    // on each later call.
    m_uiDrawFlag = 0;
}

bool CRegion::IsDragging() const
{
    // Walks up by itself because GetRoot is not const.
    const CRegion* p = this;
    while (p->m_pParent)
        p = p->m_pParent;
    return p->m_pDragRegion != nullptr;
}

// Finds the region whose bottom border can be dragged at pt, within 2 pixels of its last row: with
// bottom 300, y from 297 to 301 counts. Of several hits the widest wins, and the first in tree
// order if widths are equal.
CRegion* CRegion::DragCandidate(CPoint pt)
{
    std::vector<CRegion*> aAll;
    GetAllRegions(aAll);
    CRegion* pBest = nullptr;
    for (CRegion* p : aAll) {
        const CRect& rc = p->m_RectView;
        if (!p->m_bBottomDrag || pt.x < rc.left || pt.x >= rc.right || std::abs(pt.y - (rc.bottom - 1)) > 2)
            continue;
        if (!RegionBelow(p))
            continue;
        if (!pBest || rc.Width() > pBest->m_RectView.Width())
            pBest = p;
    }
    return pBest;
}

// The region below has to start exactly at the upper one's bottom. If several do, the one sharing
// the most width is taken, and null is returned if there is none.
CRegion* CRegion::RegionBelow(CRegion* pUpper)
{
    std::vector<CRegion*> aAll;
    GetAllRegions(aAll);
    CRegion* pBest = nullptr;
    int iBestOverlap = 0;
    const CRect& ru = pUpper->m_RectView;
    for (CRegion* p : aAll) {
        const CRect& rc = p->m_RectView;
        if (p == pUpper || rc.top != ru.bottom || rc.Height() <= 0)
            continue;
        int iOverlap = std::min(rc.right, ru.right) - std::max(rc.left, ru.left);
        if (iOverlap > iBestOverlap)
            iBestOverlap = iOverlap, pBest = p;
    }
    return pBest;
}

// Asks the regions in tree order, whichever of them this is called on, and stops at the first
// nonzero answer.
int CRegion::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    std::vector<CRegion*> aAll;
    GetRoot()->GetAllRegions(aAll);
    for (CRegion* p : aAll)
        if (int i = p->OnKeyDown(nChar, nRepCnt, nFlags))
            return i;
    return 0;
}

int CRegion::TestTimer(UINT_PTR nIDEvent)
{
    std::vector<CRegion*> aAll;
    GetRoot()->GetAllRegions(aAll);
    for (CRegion* p : aAll)
        if (int i = p->OnTimer(nIDEvent))
            return i;
    return 0;
}

int CRegion::TestMouseMove(UINT nFlags, CPoint pt)
{
    CRegion* pRoot = GetRoot();
    if (pRoot->m_pDragRegion) {
        CRegion* pUp = pRoot->m_pDragRegion;
        CRegion* pDown = pRoot->m_pDragBelow;
        // Measured from the press, not from the last move, so the border finds the cursor again
        // after being held at a limit.
        int dy = pt.y - pRoot->m_iDragStartY;
        // Both keep at least their top skip and a few rows of curves.
        int iMinUp = pUp->m_iTopSkip + pUp->m_iBottomSkip + 8;
        int iMinDown = pDown->m_iTopSkip + pDown->m_iBottomSkip + 8;
        // With heights of 300 and 100 and a minimum of 30 each, dy stays within -270 and 70. Both
        // edges then move by the same dy, so the two regions keep touching.
        dy = std::max(dy, iMinUp - pRoot->m_rcDragUpper.Height());
        dy = std::min(dy, pRoot->m_rcDragBelow.Height() - iMinDown);
        pUp->m_RectView.bottom = pRoot->m_rcDragUpper.bottom + dy;
        pDown->m_RectView.top = pRoot->m_rcDragBelow.top + dy;
        pRoot->NestSizeAll();
        return 1;
    }
    // Regions do not overlap: the one under the point (or holding the mouse) answers.
    CRegion* p = pRoot->m_pCapture ? pRoot->m_pCapture : pRoot->RegionFromPoint(pt);
    return p ? p->OnMouseMove(nFlags, pt) : 0;
}

int CRegion::TestLButtonDown(UINT nFlags, CPoint pt)
{
    CRegion* pRoot = GetRoot();
    // Borders are tested first, since the band around them also covers pixels where a region would
    // take the click itself.
    if (CRegion* pUp = pRoot->DragCandidate(pt)) {
        pRoot->m_pDragRegion = pUp;
        pRoot->m_pDragBelow = pRoot->RegionBelow(pUp);
        pRoot->m_iDragStartY = pt.y;
        pRoot->m_rcDragUpper = pUp->m_RectView;
        // DragCandidate accepts a region only if RegionBelow finds one for it, so m_pDragBelow is
        // set here.
        pRoot->m_rcDragBelow = pRoot->m_pDragBelow->m_RectView;
        return 1;
    }
    CRegion* p = pRoot->RegionFromPoint(pt);
    int i = p ? p->OnLButtonDown(nFlags, pt) : 0;
    // A region that handled the press gets the moves and the release too, even when the cursor has
    // left it.
    if (i)
        pRoot->m_pCapture = p;
    return i;
}

int CRegion::TestLButtonUp(UINT nFlags, CPoint pt)
{
    CRegion* pRoot = GetRoot();
    if (pRoot->m_pDragRegion) {
        // Cleared before the layout is flagged, so the redraw that follows sees IsDragging as
        // false.
        pRoot->m_pDragRegion = pRoot->m_pDragBelow = nullptr;
        pRoot->NestSizeAll();
        return 1;
    }
    CRegion* p = pRoot->m_pCapture ? pRoot->m_pCapture : pRoot->RegionFromPoint(pt);
    // The capture ends before the handler runs, whatever the handler returns.
    pRoot->m_pCapture = nullptr;
    return p ? p->OnLButtonUp(nFlags, pt) : 0;
}

// Goes by the point alone, without regard to capture or drag, as does TestRButtonDown. Outside the
// regions the result is 0.
int CRegion::TestLButtonDblClk(UINT nFlags, CPoint pt)
{
    CRegion* p = GetRoot()->RegionFromPoint(pt);
    return p ? p->OnLButtonDblClk(nFlags, pt) : 0;
}

int CRegion::TestRButtonDown(UINT nFlags, CPoint pt)
{
    CRegion* p = GetRoot()->RegionFromPoint(pt);
    return p ? p->OnRButtonDown(nFlags, pt) : 0;
}
