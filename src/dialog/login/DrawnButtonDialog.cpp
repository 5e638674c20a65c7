#include "dialog/login/DrawnButtonDialog.h"

#include "gdiplus.h"

IMPLEMENT_DYNAMIC(CDrawnButtonDialog, CDialog)

BEGIN_MESSAGE_MAP(CDrawnButtonDialog, CDialog)
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CDrawnButtonDialog::OnMouseLeave)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

int CDrawnButtonDialog::HitButton(CPoint point) const
{
    return CDrawnButtonHover::Hit(m_mapButtons, point);
}

void CDrawnButtonDialog::PaintBuffered(CPaintDC& dc,
                                       const std::function<void(CDC& Mem, const CRect& rc, const CRect& rcClip)>& Draw)
{
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    CDC Mem;
    Mem.CreateCompatibleDC(&dc);
    CBitmap Bmp;
    Bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
    CBitmap* pOld = Mem.SelectObject(&Bmp);
    Draw(Mem, rc, CRect(dc.m_ps.rcPaint));
    dc.BitBlt(0, 0, rc.Width(), rc.Height(), &Mem, 0, 0, SRCCOPY);
    Mem.SelectObject(pOld);
}

void CDrawnButtonDialog::DrawButtons(CDC& dc, const CRect& rcClip)
{
    Gdiplus::Graphics g(dc.GetSafeHdc());
    CDrawnButtonHover::Draw(g, m_mapButtons, rcClip);
    g.Flush();
}

void CDrawnButtonDialog::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_Hover.fnRedraw)
        m_Hover.fnRedraw = [this](int iId) { return ButtonRedraw(iId); };
    m_Hover.Move(m_hWnd, m_mapButtons, HitButton(point));
    CDialog::OnMouseMove(nFlags, point);
}

LRESULT CDrawnButtonDialog::OnMouseLeave(WPARAM, LPARAM)
{
    m_Hover.Leave(m_mapButtons);
    return 0;
}

void CDrawnButtonDialog::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int iId = HitButton(point);
    if (iId != -1)
        m_mapButtons[iId].LButtonDown(ButtonRedraw(iId));
    CDialog::OnLButtonDown(nFlags, point);
}

void CDrawnButtonDialog::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int iId = HitButton(point);
    if (iId != -1) {
        m_mapButtons[iId].LButtonUp(ButtonRedraw(iId));
        return;
    }
    CDialog::OnLButtonUp(nFlags, point);
}
