/*
 * Shows a row of buttons that can be wider than its window and scrolls it sideways. The button
 * list belongs to someone else and is reached through m_pStrip; the scroll position is not stored
 * apart but lies in the buttons' own rectangles, which MoveButtons shifts. StartScroll sets a
 * distance that the timer works off through ScrollStep, while the wheel moves the row at once;
 * both update the owner's two arrows. Clicks go to the button under the mouse, and the resulting
 * commands are passed on to the owner in OnCommand.
 */
#include "toolbar/NewTBChildWnd.h"

#include "commonlib/ImageUtil.h"
#include "ctrlpack/SkinManager.h"
#include "gdiplus.h"
#include "toolbar/NewTBWnd.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CNewTBChildWnd, CWnd)

BEGIN_MESSAGE_MAP(CNewTBChildWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CNewTBChildWnd::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CNewTBChildWnd::CNewTBChildWnd(CNewTBWnd* pOwner, std::vector<CNCButton>* pStrip) : m_pStrip(pStrip), m_pOwner(pOwner)
{
    LoadImages();
}

CNewTBChildWnd::~CNewTBChildWnd()
{
    // Only the background image is owned here; the strip and the owner are borrowed and must
    // outlive this window's use of them.
    delete m_pBackground;
}

void CNewTBChildWnd::LoadImages()
{
    delete m_pBackground;
    m_pBackground = ImageFromFile(CSkinManager::Ins()->GetImagePath(ESIPToolBarBk, L"ToolBar"));
}

void CNewTBChildWnd::SkinNotifyUpdate(const E_SkinFaceUpdate&)
{
    // The image is reloaded even without a window, so one created later starts with the right
    // skin.
    LoadImages();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

CNCButton& CNewTBChildWnd::FindButton(int iId)
{
    return CNewTBWnd::FindButton(*m_pStrip, iId);
}

int CNewTBChildWnd::HitTest(CPoint pt) const
{
    // Returns the control id, not an index, with -1 for no button. Callers test for -1 before
    // passing the id to FindButton.
    for (const CNCButton& btn : *m_pStrip)
        if (btn.PtInButton(pt, FALSE) && btn.GetCreate())
            return int(btn.GetControlId());
    return -1;
}

int CNewTBChildWnd::GetScrollState() const
{
    if (m_pStrip->size() < 2 || !GetSafeHwnd())
        return kNothingHidden;
    CRect rc;
    GetClientRect(&rc);
    // In a window 500 wide, a first button at -40 and a last one ending at 620 are both cut. Edges
    // that exactly touch the window's count as not cut.
    const bool bRightCut = m_pStrip->back().GetRect().right > rc.right;
    const bool bLeftCut = m_pStrip->front().GetRect().left < 0;
    if (bRightCut && bLeftCut)
        return kBothCut;
    if (bRightCut)
        return kRightCut;
    if (bLeftCut)
        return kLeftCut;
    return kNothingHidden;
}

void CNewTBChildWnd::StartScroll(bool bForward)
{
    if (m_pStrip->empty())
        return;
    m_bDirection = bForward;
    CRect rc;
    GetClientRect(&rc);
    // The sign gives the direction. In a window 500 wide with the last button ending at 620,
    // forward gives -120 and the row moves left; with the first button at -40, back gives 40 and
    // it moves right.
    m_iRemaining = bForward ? rc.Width() - m_pStrip->back().GetRect().right : 0 - m_pStrip->front().GetRect().left;
    if (m_iRemaining != 0)
        SetTimer(kScrollTimer, kScrollPeriod, nullptr);
}

void CNewTBChildWnd::MoveButtons(int dx)
{
    for (CNCButton& btn : *m_pStrip) {
        CRect rc = btn.GetRect();
        rc.OffsetRect(dx, 0);
        btn.SetRect(rc);
    }
}

void CNewTBChildWnd::RepaintBar()
{
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->Invalidate(FALSE);
}

void CNewTBChildWnd::ScrollStep()
{
    int iStep = m_iRemaining > 0 ? kScrollStep : -kScrollStep;
    // The last tick covers what is left. If the step were 20, a distance of 50 would go 20, 20, 10
    // and a distance of 40 would go 20, 20, 0; so this branch always runs once, switches the
    // arrows and stops the timer.
    if (std::abs(m_iRemaining) < kScrollStep) {
        iStep = m_iRemaining;
        if (m_pOwner) {
            CNewTBWnd::FindButton(m_pOwner->GetArrowList(), CNewTBWnd::kArrowBack).SetVisiable(m_bDirection);
            CNewTBWnd::FindButton(m_pOwner->GetArrowList(), CNewTBWnd::kArrowForward).SetVisiable(!m_bDirection);
        }
        RepaintBar();
        // Flipped only after the arrows were set from it, so that the finished direction decides
        // which arrow shows.
        m_bDirection = !m_bDirection;
        KillTimer(kScrollTimer);
    }
    MoveButtons(iStep);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOERASE);
    m_iRemaining -= iStep;
}

void CNewTBChildWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kScrollTimer)
        ScrollStep();
}

void CNewTBChildWnd::WheelScroll(short zDelta)
{
    if (m_pStrip->empty() || !m_pOwner)
        return;
    CNewTBWnd::ButtonList& aArrows = m_pOwner->GetArrowList();
    CNCButton& back = CNewTBWnd::FindButton(aArrows, CNewTBWnd::kArrowBack);
    CNCButton& forward = CNewTBWnd::FindButton(aArrows, CNewTBWnd::kArrowForward);
    // With neither arrow showing, the wheel has no effect on the row.
    if (!back.IsVisiable() && !forward.IsVisiable())
        return;
    CRect rc;
    GetClientRect(&rc);
    const CRect rcFirst = m_pStrip->front().GetRect();
    const CRect rcLast = m_pStrip->back().GetRect();
    int iStep = 0;
    int iHide = 0;
    if (zDelta > 0) {
        // A button 80 wide gives a step of 100 to the right. Once the first button reaches into
        // view, say from -60 to 20, the step becomes 60 instead, which brings it to 0.
        iStep = rcFirst.Width() + 20;
        if (rcFirst.right >= rc.left) {
            iStep = 0 - rcFirst.left;  // the first button comes to rest at 0
            iHide = CNewTBWnd::kArrowBack;
        }
    } else {
        iStep = 20 - rcFirst.Width();
        // The exact step applies once the last button ends inside the window: at 470 in a window
        // 500 wide, the row moves 30 to the right and the forward arrow goes.
        if (rcLast.right <= rc.right) {
            iStep = rc.Width() - rcLast.right;
            iHide = CNewTBWnd::kArrowForward;
        }
    }
    MoveButtons(iStep);
    Invalidate(FALSE);
    back.SetVisiable(TRUE);
    forward.SetVisiable(TRUE);
    // Both arrows were just shown, so this hides only the one whose end has been reached; 0 stands
    // for neither.
    if (iHide)
        CNewTBWnd::FindButton(aArrows, iHide).SetVisiable(FALSE);
    RepaintBar();
}

BOOL CNewTBChildWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    WheelScroll(zDelta);
    return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

void CNewTBChildWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimized window has no useful client area, so the scroll position is kept until it is
    // restored.
    if (nType == SIZE_MINIMIZED)
        return;
    // The remaining distance was measured against the old width, so a scroll under way is dropped
    // and the row goes back to its start.
    KillTimer(kScrollTimer);
    m_iRemaining = 0;
    if (!m_pStrip->empty() && m_pStrip->front().GetRect().left < 0) {
        MoveButtons(0 - m_pStrip->front().GetRect().left);
        m_bDirection = true;
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOERASE);
    RepaintBar();
}

void CNewTBChildWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CRect rcClip;
    dc.GetClipBox(&rcClip);
    // A bitmap of zero width would come back as a single monochrome pixel, so the width is at
    // least 1.
    const int iWidth = std::max(1, rc.Width());
    CDC memDC;
    memDC.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, iWidth, CNewTBWnd::kBarHeight);
    CBitmap* pOld = memDC.SelectObject(&bmp);
    memDC.SetBkMode(TRANSPARENT);
    memDC.FillSolidRect(0, 0, iWidth, CNewTBWnd::kBarHeight, CSkinManager::Ins()->GetOneColor(ESOCToolBarBk));
    {
        // The inner block ends the Graphics object before plain GDI draws on the same device
        // context again.
        Gdiplus::Graphics graphics(memDC.GetSafeHdc());
        if (m_pBackground) {
            Gdiplus::ImageAttributes attr;
            attr.SetWrapMode(Gdiplus::WrapModeTile);
            graphics.DrawImage(m_pBackground, Gdiplus::Rect(0, 0, iWidth, 53), 0, 0, INT(m_pBackground->GetWidth()),
                               CNewTBWnd::kBarHeight, Gdiplus::UnitPixel, &attr);
        }
        for (CNCButton& btn : *m_pStrip) {
            const CRect rcBtn = btn.GetRect();
            CRect rcInter;
            // Buttons outside the area to repaint are skipped; the paint context clips the final
            // copy as well, so their pixels on screen stay as they were.
            if (!rcClip.IsRectEmpty() && !rcInter.IntersectRect(&rcClip, &rcBtn))
                continue;
            btn.DrawButton(&graphics);
        }
    }
    // The separator at the left edge, 13 pixels short of each end.
    CPen pen(PS_SOLID, 1, CSkinManager::GetSkinType() == 0 ? RGB(18, 18, 18) : RGB(226, 226, 226));
    CPen* pOldPen = memDC.SelectObject(&pen);
    memDC.MoveTo(0, rc.top + 13);
    memDC.LineTo(0, rc.bottom - 13);
    // Pen and bitmap are both deselected before the function ends, since GDI does not delete an
    // object that is still selected into a device context.
    memDC.SelectObject(pOldPen);
    dc.BitBlt(0, 0, iWidth, CNewTBWnd::kBarHeight, &memDC, 0, 0, SRCCOPY);
    memDC.SelectObject(pOld);
}

void CNewTBChildWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    const int iHit = HitTest(point);
    // The old button is left before the new one is entered, so two are never highlighted together.
    // Moving within one button does nothing.
    if (m_iHoveredId != -1 && m_iHoveredId != iHit) {
        FindButton(m_iHoveredId).MouseLeave(TRUE);
        m_iHoveredId = -1;
    }
    if (iHit != -1 && iHit != m_iHoveredId) {
        FindButton(iHit).MouseHover(TRUE);
        m_iHoveredId = iHit;
    }
    if (m_pOwner && m_pOwner->GetTipWnd().GetSafeHwnd())
        m_pOwner->GetTipWnd().Hide();
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    CWnd::OnMouseMove(nFlags, point);
}

void CNewTBChildWnd::OnMouseLeave()
{
    if (m_iHoveredId != -1)
        FindButton(m_iHoveredId).MouseLeave(TRUE);
    m_iHoveredId = -1;
    if (m_pOwner && m_pOwner->GetTipWnd().GetSafeHwnd())
        m_pOwner->GetTipWnd().Hide();
}

void CNewTBChildWnd::OnLButtonDown(UINT, CPoint point)
{
    const int iHit = HitTest(point);
    if (iHit == -1)
        return;
    FindButton(iHit).LButtonDown(TRUE);
    // One checked strip button at a time, and none of the right group.
    for (CNCButton& btn : *m_pStrip)
        btn.SetCheckStatus(int(btn.GetControlId()) == iHit, FALSE);
    Invalidate(FALSE);
    if (m_pOwner)
        m_pOwner->UncheckRightGroup(-1);
}

void CNewTBChildWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // Windows reports the second press of a quick pair as a double click, so it is treated as a
    // normal press and fast clicking loses none.
    OnLButtonDown(nFlags, point);
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CNewTBChildWnd::OnLButtonUp(UINT, CPoint point)
{
    const int iHit = HitTest(point);
    if (iHit != -1)
        FindButton(iHit).LButtonUp(TRUE);
}

void CNewTBChildWnd::OnRButtonUp(UINT, CPoint)
{
    if (m_iHoveredId != -1) {
        // Acts on the hovered button instead of testing the point. Forgetting the id afterwards
        // makes the next mouse move raise the hover again, even over the same button.
        FindButton(m_iHoveredId).RButtonUp(TRUE);
        m_iHoveredId = -1;
    }
}

BOOL CNewTBChildWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!m_pOwner || !::IsWindow(m_pOwner->GetSafeHwnd()))
        return CWnd::OnCommand(wParam, lParam);
    const UINT nId = UINT(wParam);
    // An lParam of 1 marks a right click; other values go on as ordinary commands.
    if (lParam == 1)
        return m_pOwner->OnButtonRightCommand(nId);
    // 我的板块 drops the bar's list of the user's blocks: the command table has no action for it.
    if (nId == 8017) {
        m_pOwner->ShowMyBlocksMenu();
        return TRUE;
    }
    m_pOwner->OnNewStyleCommand(*m_pStrip, nId, wParam, lParam);
    return TRUE;
}
