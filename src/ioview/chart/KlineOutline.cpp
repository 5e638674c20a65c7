/*
 * Keeps copies of the price history and of the bars shown from it, turns them into a box, a button
 * and a curve in owner client coordinates, and paints these through a cached bitmap. New data or a
 * new rectangle passes through RecalcLayout and then a curve step, while moving the shown part
 * redoes the layout alone. Mouse events are tested against the same rectangles, and a click or
 * drag that moves the range tells the observers. The picture key holds the rectangles, hover
 * state, skin and curve version, so a change to anything drawn must reach that key or the old
 * bitmap stays.
 */
#include "ioview/chart/KlineOutline.h"

#include "ctrlpack/FontFactory.h"
#include "ctrlpack/XTipWnd.h"
#include "gdiplus.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace klineOutline {

namespace {

// The member order matches the brace lists of the table below: alpha first, then red, green and
// blue.
struct T_Argb {
    BYTE a, r, g, b;
};

// Rows are skins 0 and 1 and columns follow E_Colour, so a new colour needs an entry at the same
// place in both rows. A row left short still compiles and is filled with zeros, which is fully
// transparent black.
const T_Argb kColours[2][CKlineOutline::ECCount] = {
    {{255, 42, 42, 50}, {255, 42, 42, 50}, {128, 51, 51, 57}, {128, 24, 24, 30}, {128, 66, 74, 82}, {128, 97, 79, 25},
     {255, 0, 0, 0}, {255, 0, 0, 0}, {255, 190, 190, 190}, {255, 81, 124, 213}, {128, 48, 153, 253}, {32, 48, 153, 253}},
    {{255, 223, 237, 253}, {255, 223, 237, 253}, {128, 200, 200, 200}, {128, 200, 200, 200}, {128, 255, 255, 255},
     {128, 36, 49, 101}, {255, 215, 215, 215}, {255, 215, 215, 215}, {255, 80, 80, 80}, {255, 50, 161, 254},
     {128, 36, 49, 101}, {32, 36, 49, 101}},
};

const wchar_t kMoreTip[] = L"点击可查看更早期数据";

Gdiplus::Color ToColor(DWORD argb)
{
    return Gdiplus::Color(BYTE(argb >> 24), BYTE(argb >> 16), BYTE(argb >> 8), BYTE(argb));
}

// A COLORREF has no alpha, so the top byte is dropped and a translucent table entry comes out
// opaque when drawn through plain GDI.
COLORREF ToColorRef(DWORD argb)
{
    return RGB(BYTE(argb >> 16), BYTE(argb >> 8), BYTE(argb));
}

int YearOf(const CKLine& k)
{
    // Dividing by 10000 cuts off the four digits of month and day and leaves the year.
    return GetMarketDate(k.m_TimeCurrent) / 10000;
}

void DrawCentredText(CDC& dc, const CString& text, CRect rc, CFont* pFont, COLORREF clr)
{
    // A null font means that the caller has already selected one, which then stays in use. A font
    // selected here is taken out again below, so the DC leaves with the font it came with.
    CFont* pOld = pFont ? dc.SelectObject(pFont) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(clr);
    dc.DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (pOld)
        dc.SelectObject(pOld);
}

}  // namespace

DWORD CKlineOutline::GetColour(int iSkinType, int iIndex)
{
    // The check covers both table dimensions, so a skin number from outside can be passed on
    // unchecked.
    if (iSkinType < 0 || iSkinType > 1 || iIndex < 0 || iIndex >= ECCount)
        return 0xFFFFFFFF;
    const T_Argb& c = kColours[iSkinType][iIndex];
    // Packs alpha into the top byte, the layout ToColor and ToColorRef take apart again: 255, 42,
    // 42, 50 becomes 0xFF2A2A32.
    return (DWORD(c.a) << 24) | (DWORD(c.r) << 16) | (DWORD(c.g) << 8) | DWORD(c.b);
}

CKlineOutline::CKlineOutline() = default;

CKlineOutline::~CKlineOutline()
{
    // The cursor clip belongs to the whole desktop and not to this object, so it would outlive a
    // strip destroyed in the middle of a drag.
    EndDrag();
    DestroyTip();
}

void CKlineOutline::DestroyTip()
{
    if (!m_pTip)
        return;
    // The tip's window may be gone already, or may never have been created if Create failed, while
    // the object still has to be deleted.
    if (m_pTip->GetSafeHwnd())
        m_pTip->DestroyWindow();
    delete m_pTip;
    m_pTip = nullptr;
}

void CKlineOutline::SetParentWnd(CWnd* pOwner)
{
    m_pOwner = pOwner;
    // Null clears only the pointer. That is enough to make IsShown false, which stops both drawing
    // and mouse handling.
    if (!pOwner)
        return;
    m_hOwner = pOwner->GetSafeHwnd();
    DestroyTip();
    if (m_hOwner) {
        m_pTip = new CXTipWnd();
        // A failed Create leaves m_pTip null again; every use of the tip tests for that, so the
        // strip works without one.
        if (!m_pTip->Create(pOwner))
            DestroyTip();
    }
}

void CKlineOutline::SetParams(HWND hOwner, bool bShowMoreButton, int iSkinType, int value)
{
    m_hOwner = hOwner;
    m_bShowMoreButton = bShowMoreButton ? 1 : 0;
    m_iSkinType = iSkinType;
    m_iOwnerValue = value;
}

void CKlineOutline::SetShowMoreButton(bool bShow)
{
    m_bShowMoreButton = bShow ? 1 : 0;
    // The button rectangle exists only while the button is on, so it is rebuilt at once for hit
    // tests and drawing.
    RecalcLayout();
}

void CKlineOutline::AddObserver(CKlineOutlineObs* pObs)
{
    // The pointer is not owned and duplicates are not filtered: an observer added twice is told
    // twice, and RemoveObserver takes out one entry per call.
    m_aObservers.push_back(pObs);
}

void CKlineOutline::RemoveObserver(CKlineOutlineObs* pObs)
{
    auto it = std::find(m_aObservers.begin(), m_aObservers.end(), pObs);
    if (it != m_aObservers.end())
        m_aObservers.erase(it);
}

void CKlineOutline::SetOutlineRect(int left, int top, int right, int bottom)
{
    m_rcOutline.SetRect(left, top, right, bottom);
    RecalcLayout();
    // The points are stored in client pixels, so a moved or resized strip needs all of them
    // computed again.
    RecalcCurve();
}

void CKlineOutline::SetKLineData(const CArray<CKLine>& aShown, const CArray<CKLine>& aHistory)
{
    m_aShown.Copy(aShown);
    const bool bNewestOnly = TakeHistory(aHistory.GetData(), int(aHistory.GetSize()));
    RecalcLayout();
    // The newest-point step relies on the extremes and points left by the last full pass, so it
    // may run only when TakeHistory reports that nothing before the last bar changed.
    bNewestOnly ? RecalcNewestPoint() : RecalcCurve();
}

void CKlineOutline::SetKLineData(const CArray<CKLine>& aHistory, int iFirst, int iCount, int iSameBefore)
{
    const int n = int(aHistory.GetSize());
    // Clamping iFirst before iCount keeps the second limit from going negative. With 100 bars,
    // first 90 and count 20, the shown part is cut to 10 bars.
    iFirst = std::clamp(iFirst, 0, n);
    iCount = std::clamp(iCount, 0, n - iFirst);
    m_aShown.SetSize(iCount);
    if (iCount > 0)
        std::memcpy(static_cast<void*>(m_aShown.GetData()), aHistory.GetData() + iFirst, sizeof(CKLine) * size_t(iCount));
    const bool bNewestOnly = TakeHistory(aHistory.GetData(), n, iSameBefore);
    RecalcLayout();
    bNewestOnly ? RecalcNewestPoint() : RecalcCurve();
}

bool CKlineOutline::TakeHistory(const CKLine* pHistory, int n, int iSameBefore)
{
    const int iOld = int(m_aHistory.GetSize());
    // The caller may hand back this object's own array, as GetHistory exposes it, and then there
    // is nothing to copy. An empty history must answer false, because RecalcNewestPoint reads bar
    // n - 1.
    if (pHistory == m_aHistory.GetData())
        return iOld > 0;
    // The short cut trusts iSameBefore, but only for a history that has not shrunk and has at most
    // two bars to copy. With 500 bars stored, 501 given and 499 the same, bars 499 and 500 are
    // copied; the changed length then makes the answer false, since every x position shifts.
    if (iSameBefore > 0 && iSameBefore <= iOld && n >= iOld && n - iSameBefore <= 2) {
        const bool bNewestOnly = n > 1 && n == iOld && iSameBefore >= n - 1 &&
                                 m_aHistory[n - 1].m_TimeCurrent == pHistory[n - 1].m_TimeCurrent;
        // SetSize keeps the elements already there, which is what lets the unchanged bars stay
        // uncopied.
        m_aHistory.SetSize(n);
        for (int i = iSameBefore; i < n; ++i)
            m_aHistory[i] = pHistory[i];
        return bNewestOnly;
    }
    // The bars are plain data compared as memory, as the views compare them.
    if (n > 1 && n == iOld && m_aHistory[n - 1].m_TimeCurrent == pHistory[n - 1].m_TimeCurrent &&
        std::memcmp(m_aHistory.GetData(), pHistory, sizeof(CKLine) * size_t(n - 1)) == 0) {
        m_aHistory[n - 1] = pHistory[n - 1];
        return true;
    }
    m_aHistory.SetSize(n);
    if (n > 0)
        std::memcpy(static_cast<void*>(m_aHistory.GetData()), pHistory, sizeof(CKLine) * size_t(n));
    return false;
}

bool CKlineOutline::IsShown() const
{
    // All mouse handlers and both Draw calls start with this test. m_bShow starts at 0, so the
    // strip does nothing until SetShowOutline turns it on.
    return m_pOwner && m_hOwner && ::IsWindow(m_hOwner) && ::IsWindowVisible(m_hOwner) && m_bShow;
}

bool CKlineOutline::HitTest(int x, int y, int iPart) const
{
    // PtInRect counts the left and top edges as inside and the right and bottom ones as outside.
    // The parts overlap, as the box and the button lie within the strip, so the caller's order of
    // tests decides which one wins.
    const CPoint pt(x, y);
    switch (iPart) {
    case EPBox:
        return !m_rcBox.IsRectEmpty() && m_rcBox.PtInRect(pt);
    case EPMoreButton:
        return m_bShowMoreButton && !m_rcButton.IsRectEmpty() && m_rcButton.PtInRect(pt);
    case EPStrip:
        return !m_rcOutline.IsRectEmpty() && m_rcOutline.PtInRect(pt);
    default:
        return false;
    }
}

int CKlineOutline::XToIndex(int x) const
{
    const int n = int(m_aHistory.GetSize());
    if (m_fStep == 0 || n == 0)
        return -1;
    // With the strip's left at 10 and a step of 2.5 pixels, x = 31 gives 21 / 2.5 = 8.4 and so bar
    // 8. Positions beyond either end fall on the first or last bar, which keeps a drag usable
    // there.
    const int i = int(float(x - m_rcOutline.left) / m_fStep);
    return std::clamp(i, 0, n - 1);
}

bool CKlineOutline::SetShownRange(int iStart, int iCount)
{
    const int n = int(m_aHistory.GetSize());
    // A range that does not fit is refused before anything changes, rather than being cut to size.
    if (iStart < 0 || iStart >= n || iCount < 0 || iStart + iCount > n)
        return false;
    m_aShown.SetSize(iCount);
    for (int i = 0; i < iCount; ++i)
        m_aShown[i] = m_aHistory[iStart + i];
    m_iStart = iStart;
    // The end is inclusive: start 10 with 5 bars gives end 14.
    m_iEnd = iStart + iCount - 1;
    // Only the box moves here. The history and the rectangle are the same, so the curve and its
    // version stay valid.
    RecalcLayout();
    return true;
}

bool CKlineOutline::CentreShownRangeAt(int x)
{
    if (!HasData())
        return false;
    const int i = XToIndex(x);
    if (i < 0)
        return false;
    const int nHistory = int(m_aHistory.GetSize());
    int n = std::min(int(m_aShown.GetSize()), nHistory);
    // The range is pushed back inside at both ends instead of being shortened. With 200 bars, 50
    // shown and bar 190 under the cursor, start is first 165, and 165 + 50 passes 200, so it
    // becomes 150.
    int start = std::max(i - n / 2, 0);
    if (start + n > nHistory)
        start = nHistory - n;
    if (!SetShownRange(start, n))
        return false;
    NotifyShowRange();
    return true;
}

void CKlineOutline::NotifyShowRange()
{
    // An observer may remove itself while told: walk a copy.
    const std::vector<CKlineOutlineObs*> aObs = m_aObservers;
    for (CKlineOutlineObs* p : aObs)
        if (p)
            p->OnKlineOutlineShowRange(&m_aShown, m_iStart, m_iEnd);
}

void CKlineOutline::RecalcLayout()
{
    // Everything is cleared first, so that the early returns below leave a zero step and an empty
    // box, which XToIndex, HitTest and the drawing code all test for.
    m_fStep = 0;
    m_rcBox.SetRectEmpty();
    m_rcButton.SetRectEmpty();
    if (m_bShowMoreButton) {
        m_rcButton.left = m_rcOutline.left;
        m_rcButton.right = m_rcButton.left + kButtonWidth;
        m_rcButton.top = m_rcOutline.top + (m_rcOutline.Height() - m_iButtonHeight) / 2 + 3;
        m_rcButton.bottom = m_rcButton.top + m_iButtonHeight;
    }
    const int nHistory = int(m_aHistory.GetSize());
    if (nHistory == 0 || m_aShown.GetSize() == 0)
        return;
    // A fractional step lets a long history fit: 1000 bars in 500 pixels give 0.5 pixel each.
    m_fStep = float(m_rcOutline.Width()) / float(nHistory);

    const int64_t tFirst = m_aShown[0].m_TimeCurrent.GetTime();
    const CKLine* pBegin = m_aHistory.GetData();
    const CKLine* pEnd = pBegin + nHistory;
    // The binary search needs the history in ascending time order. It finds the box by the time of
    // the first shown bar and not by m_iStart, which SetKLineData leaves as it was.
    const CKLine* it = std::lower_bound(pBegin, pEnd, tFirst, [](const CKLine& k, int64_t t) {
        return k.m_TimeCurrent.GetTime() < t;
    });
    // If the first shown bar is not in the history, the box stays empty, but the step is already
    // set, so clicks still map to bars.
    if (it == pEnd || it->m_TimeCurrent.GetTime() != tFirst)
        return;
    const int index = int(it - pBegin);
    // The minimum width keeps the box easy to grab. At 0.5 pixel per bar, 40 shown bars need 20
    // pixels and get 32; from bar 960 in a strip from 0 to 500 that would reach 512, so the box is
    // moved to 468 ... 500.
    const int width = std::max(int(float(m_aShown.GetSize()) * m_fStep), kMinBoxWidth);
    int left = m_rcOutline.left + int(float(index) * m_fStep);
    int right = left + width;
    if (right > m_rcOutline.right) {
        right = m_rcOutline.right;
        left = right - width;
    }
    m_rcBox.SetRect(left, m_rcOutline.top, right, m_rcOutline.bottom);
}

void CKlineOutline::RecalcCurve()
{
    // Counted up before any early return, so that a curve that has become empty also makes the
    // cached picture stale.
    ++m_uCurveVersion;
    m_aPoints.clear();
    m_mapYears.clear();
    const int n = int(m_aHistory.GetSize());
    if (n == 0)
        return;
    float fLow = FLT_MAX, fHigh = 0;
    for (int i = 0; i < n - 1; ++i) {
        fLow = std::min(fLow, m_aHistory[i].m_fPriceLow);
        fHigh = std::max(fHigh, m_aHistory[i].m_fPriceHigh);
    }
    // The extremes without the newest bar are kept apart because that bar may still change:
    // RecalcNewestPoint can then find the new range without a scan, even when the bar's earlier
    // high or low no longer holds.
    m_fLowBefore = fLow, m_fHighBefore = fHigh;
    m_fLow = fLow = std::min(fLow, m_aHistory[n - 1].m_fPriceLow);
    m_fHigh = fHigh = std::max(fHigh, m_aHistory[n - 1].m_fPriceHigh);
    // A zero range would divide by zero in fScaleY, so a flat history gets no points and no year
    // labels.
    if (fHigh == fLow)
        return;
    CRect rcInner = m_rcOutline;
    rcInner.DeflateRect(1, 1);
    const float fStepX = float(rcInner.Width()) / float(n);
    const float fScaleY = float(rcInner.Height()) / (fHigh - fLow);
    m_aPoints.reserve(size_t(n) + 3);
    for (int i = 0; i < n; ++i) {
        const CKLine& k = m_aHistory[i];
        const T_PointF pt{float(rcInner.left) + float(i) * fStepX,
                          float(rcInner.bottom) - (k.m_fPriceClose - fLow) * fScaleY};
        m_aPoints.push_back(pt);
        // A label goes where the year differs from that of the bar before, so the first bar gets
        // none.
        if (i > 0 && YearOf(k) != YearOf(m_aHistory[i - 1])) {
            CString s;
            s.Format(L"%04d", YearOf(k));
            m_mapYears[pt.x] = s;
        }
    }
    m_fNewestYVersioned = m_aPoints.back().y;
    const T_PointF first = m_aPoints.front();
    // Three more points close the area: below the newest point, the bottom left corner and the
    // first point again. Other code counts on this tail of three, with the newest bar's point at
    // size - 4.
    m_aPoints.push_back({m_aPoints.back().x, float(rcInner.bottom)});
    m_aPoints.push_back({float(rcInner.left), float(rcInner.bottom)});
    m_aPoints.push_back(first);
}

void CKlineOutline::RecalcNewestPoint()
{
    const int n = int(m_aHistory.GetSize());
    const CKLine& k = m_aHistory[n - 1];
    const float fLow = std::min(m_fLowBefore, k.m_fPriceLow), fHigh = std::max(m_fHighBefore, k.m_fPriceHigh);
    // New extremes rescale every point; a flat history had no curve to move.
    if (fLow != m_fLow || fHigh != m_fHigh || m_aPoints.size() != size_t(n) + 3) {
        RecalcCurve();
        return;
    }
    CRect rcInner = m_rcOutline;
    rcInner.DeflateRect(1, 1);
    const float fScaleY = float(rcInner.Height()) / (fHigh - fLow);
    const float y = float(rcInner.bottom) - (k.m_fPriceClose - fLow) * fScaleY;
    // Only the height changes. The closing point below the newest one uses just its x, so the tail
    // remains correct.
    m_aPoints[size_t(n) - 1].y = y;
    // The 1 pixel line cannot show the newest point's moves below half a pixel: the picture is
    // drawn anew once the point is that far from where it was drawn.
    if (std::fabs(y - m_fNewestYVersioned) >= 0.5f) {
        m_fNewestYVersioned = y;
        ++m_uCurveVersion;
    }
}

void CKlineOutline::Invalidate()
{
    if (m_hOwner && ::IsWindow(m_hOwner))
        ::InvalidateRect(m_hOwner, &m_rcOutline, FALSE);
}

void CKlineOutline::EndDrag()
{
    // Releases the cursor only if this strip confined it, so a clip set by other code is left
    // alone.
    if (m_bClipping) {
        ::ClipCursor(nullptr);
        m_bClipping = false;
    }
}

bool CKlineOutline::OnLButtonDown(int x, int y)
{
    if (!IsShown())
        return false;
    m_iDragState = EDSIdle;
    if (!HitTest(x, y, EPStrip))
        return false;
    // The button is tested before the box because the box can lie over it when the oldest bars are
    // shown.
    if (HitTest(x, y, EPMoreButton)) {
        const std::vector<CKlineOutlineObs*> aObs = m_aObservers;
        for (CKlineOutlineObs* p : aObs)
            if (p)
                p->OnKlineOutlineRequestMore();
    } else if (HitTest(x, y, EPBox)) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        m_iDragState = EDSDragBox;
    } else {
        // A click beside the box moves the range once but starts no drag, as the state stays idle.
        CentreShownRangeAt(x);
    }
    return true;
}

bool CKlineOutline::OnLButtonUp(int, int)
{
    if (!IsShown())
        return false;
    m_iDragState = EDSIdle;
    EndDrag();
    // The answer is false even when a drag has just ended, so the release is not reported as
    // taken.
    return false;
}

bool CKlineOutline::OnMouseMove(int x, int y)
{
    if (!IsShown())
        return false;
    m_ptCursor = CPoint(x, y);
    m_bCursorKnown = true;
    bool bTaken = false;
    if (HitTest(x, y, EPStrip)) {
        bTaken = true;
        if (HitTest(x, y, EPMoreButton)) {
            ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
            // The tooltip is shown from Draw and not from here, so a repaint has to be requested.
            Invalidate();
        } else {
            if (m_pTip && m_pTip->GetSafeHwnd())
                m_pTip->Hide();
            // During a drag the hand cursor is kept, even over parts of the strip outside the box.
            if (m_iDragState != EDSDragBox)
                ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        }
    }
    if (m_iDragState != EDSDragBox)
        return bTaken;
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    // The clip is set once per drag. Its rectangle must be in screen coordinates, hence the two
    // corner conversions, and the flag is set only if the call succeeded.
    if (!m_bClipping) {
        CRect rcScreen = m_rcOutline;
        ::ClientToScreen(m_hOwner, reinterpret_cast<POINT*>(&rcScreen.left));
        ::ClientToScreen(m_hOwner, reinterpret_cast<POINT*>(&rcScreen.right));
        m_bClipping = ::ClipCursor(&rcScreen) != FALSE;
    }
    CentreShownRangeAt(x);
    return true;
}

bool CKlineOutline::OnMouseLeave()
{
    if (!IsShown())
        return false;
    m_iDragState = EDSIdle;
    EndDrag();
    m_bCursorKnown = false;
    if (m_pTip && m_pTip->GetSafeHwnd())
        m_pTip->Hide();
    Invalidate();
    return false;
}

void CKlineOutline::Draw()
{
    if (!IsShown() || m_rcOutline.IsRectEmpty())
        return;
    HDC hdc = ::GetDC(m_hOwner);
    if (!hdc)
        return;
    {
        CDC dc;
        dc.Attach(hdc);
        Draw(&dc);
        // The DC came from GetDC and must go back through ReleaseDC; without Detach, the CDC
        // destructor would delete it.
        dc.Detach();
    }
    ::ReleaseDC(m_hOwner, hdc);
}

void CKlineOutline::Draw(CDC* pTarget, bool bTargetHoldsPicture)
{
    if (!pTarget || !IsShown() || m_rcOutline.IsRectEmpty())
        return;
    const CRect rc = m_rcOutline;
    // The key holds what DrawPicture depends on. The cursor enters as three flags and not as a
    // position, so moving within one part does not cause a rebuild.
    T_PictureKey Key;
    Key.rc = rc;
    Key.box = m_rcBox;
    Key.button = m_rcButton;
    Key.skin = m_iSkinType;
    Key.curve = m_uCurveVersion;
    Key.more = m_bShowMoreButton != 0;
    Key.inStrip = m_bCursorKnown && rc.PtInRect(m_ptCursor);
    Key.onButton = m_bCursorKnown && HitTest(m_ptCursor.x, m_ptCursor.y, EPMoreButton);
    Key.active = m_iDragState != EDSIdle || (m_bCursorKnown && m_rcBox.PtInRect(m_ptCursor));

    CDC mem;
    if (!mem.CreateCompatibleDC(pTarget))
        return;
    const bool bBuild = !m_bPictureValid || !(Key == m_PictureKey);
    // A bitmap of the right size is drawn over again; a new one is made only for a changed size or
    // when none is valid. The flag is cleared first, so a failed creation is tried again at the
    // next call.
    if (bBuild && (!m_bPictureValid || m_PictureKey.rc.Size() != rc.Size())) {
        m_bPictureValid = false;
        m_bmpPicture.DeleteObject();
        if (!m_bmpPicture.CreateCompatibleBitmap(pTarget, rc.Width(), rc.Height()))
            return;
    }
    CBitmap* pOldBmp = mem.SelectObject(&m_bmpPicture);
    // Draw in the owner's client coordinates.
    mem.SetWindowOrg(rc.left, rc.top);
    if (bBuild) {
        DrawPicture(mem, Key.inStrip, Key.onButton, Key.active);
        if (m_aPoints.size() > 3)
            m_fNewestYVersioned = m_aPoints[m_aPoints.size() - 4].y;
        m_PictureKey = Key;
        m_bPictureValid = true;
        ++m_iPictureBuilds;
    }
    if (m_pTip && m_pTip->GetSafeHwnd()) {
        if (Key.onButton) {
            // Shown only if it is not up already, so that repeated paints do not place it anew.
            if (!m_pTip->IsShowing() || m_pTip->GetShowText() != kMoreTip)
                m_pTip->Show(m_ptCursor, kMoreTip);
        } else if (m_pTip->IsShowing()) {
            m_pTip->Hide();
        }
    }
    if (bBuild || !bTargetHoldsPicture)
        pTarget->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &mem, rc.left, rc.top, SRCCOPY);
    // The bitmap outlives this memory DC and can be selected into just one DC at a time, so it has
    // to be taken out before mem is destroyed.
    mem.SelectObject(pOldBmp);
}

void CKlineOutline::DrawPicture(CDC& mem, bool bInStrip, bool bOnButton, bool bActive)
{
    const CRect rc = m_rcOutline;
    auto colour = [this](int i) { return GetColour(m_iSkinType, i); };
    CRect rcInner = rc;
    rcInner.DeflateRect(1, 1);

    // Border and background.
    const COLORREF clrBorder = ToColorRef(colour(bInStrip ? ECBorderHover : ECBorder));
    mem.FillSolidRect(rc.left, rc.top, rc.Width(), 1, clrBorder);
    mem.FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, clrBorder);
    mem.FillSolidRect(rc.left, rc.top, 1, rc.Height(), clrBorder);
    mem.FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), clrBorder);
    mem.FillSolidRect(&rcInner, ToColorRef(colour(ECBack)));

    {
        // The block ends the Graphics object before the GDI text calls below use the same DC.
        Gdiplus::Graphics g(mem.GetSafeHdc());
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        if (m_aPoints.size() > 3) {
            std::vector<Gdiplus::PointF> pts;
            pts.reserve(m_aPoints.size());
            for (const T_PointF& p : m_aPoints)
                pts.emplace_back(p.x, p.y);
            Gdiplus::SolidBrush area(ToColor(colour(ECCurveArea)));
            g.FillClosedCurve(&area, pts.data(), INT(pts.size()), Gdiplus::FillModeAlternate, 0.5f);
            Gdiplus::Pen pen(ToColor(colour(ECCurve)), 1.0f);
            // The line leaves out the three closing points, so it follows the prices and not the
            // bottom edge. It uses the same tension as the fill.
            g.DrawCurve(&pen, pts.data(), INT(pts.size() - 3), 0.5f);
        }
        g.SetSmoothingMode(Gdiplus::SmoothingModeNone);
        if (!m_rcBox.IsRectEmpty()) {
            CRect rcFill;
            // Cut to the inside of the strip, so that the translucent fill does not tint the
            // border.
            if (rcFill.IntersectRect(&m_rcBox, &rcInner)) {
                Gdiplus::SolidBrush br(ToColor(colour(bActive ? ECBoxActive : ECBox)));
                g.FillRectangle(&br, rcFill.left, rcFill.top, rcFill.Width(), rcFill.Height());
            }
        }
        if (m_bShowMoreButton && !m_rcButton.IsRectEmpty()) {
            CRect rcFill;
            if (rcFill.IntersectRect(&m_rcButton, &rcInner)) {
                Gdiplus::SolidBrush br(ToColor(colour(bOnButton ? ECButtonHover : ECButton)));
                g.FillRectangle(&br, rcFill.left, rcFill.top, rcFill.Width(), rcFill.Height());
            }
        }
    }

    if (!m_rcBox.IsRectEmpty()) {
        CFont* pFont = gFontFactory.GetPointFont(L"宋体", 80, FW_BOLD);
        const COLORREF clr = ToColorRef(colour(bActive ? ECTextHover : ECText));
        DrawCentredText(mem, L"<", CRect(m_rcBox.left, m_rcBox.top, m_rcBox.left + kArrowZone, m_rcBox.bottom), pFont,
                        clr);
        DrawCentredText(mem, L">", CRect(m_rcBox.right - kArrowZone, m_rcBox.top, m_rcBox.right, m_rcBox.bottom),
                        pFont, clr);
    }
    if (m_bShowMoreButton && !m_rcButton.IsRectEmpty()) {
        CFont* pFont = gFontFactory.GetPointFont(gFontFactory.GetExistFontName(L"Arial"), 140, FW_BOLD);
        DrawCentredText(mem, L"\u00B7\u00B7\u00B7", m_rcButton, pFont,
                        ToColorRef(colour(bOnButton ? ECTextHover : ECText)));
    }

    if (!m_mapYears.empty()) {
        CFont* pFont = gFontFactory.GetPointFont(gFontFactory.GetExistFontName(L"Arial"), 80, FW_NORMAL);
        // Selected once for all labels: GetTextExtent has to measure with the font that draws, and
        // the null font passed below leaves it in place.
        CFont* pOld = pFont ? mem.SelectObject(pFont) : nullptr;
        const COLORREF clr = ToColorRef(colour(ECText));
        for (const auto& [fx, text] : m_mapYears) {
            const int x = int(fx);
            if (!rc.PtInRect(CPoint(x, rc.top + 1)))
                continue;
            const CSize sz = mem.GetTextExtent(text);
            int left = x;
            // A label starts at its year's first bar and is moved left if it would cross the
            // border. With the inner right at 500 and a width of 24, a label at 490 starts at 476.
            if (left + sz.cx > rcInner.right)
                left = rcInner.right - sz.cx;
            const int top = rc.bottom - sz.cy - 1;
            DrawCentredText(mem, text, CRect(left, top, left + sz.cx, top + sz.cy), nullptr, clr);
        }
        if (pOld)
            mem.SelectObject(pOld);
    }
}

}  // namespace klineOutline
