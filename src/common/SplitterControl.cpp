#include "common/SplitterControl.h"

HCURSOR CSplitterControl::s_hCursorWE = nullptr;
HCURSOR CSplitterControl::s_hCursorNS = nullptr;

BEGIN_MESSAGE_MAP(CSplitterControl, CStatic)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CSplitterControl::CSplitterControl()
    : m_bIsPressed(FALSE), m_nType(SPS_VERTICAL), m_nX(0), m_nY(0), m_nMin(-1), m_nMax(-1), m_nSavePos(0)
{
}

CSplitterControl::~CSplitterControl() = default;

BOOL CSplitterControl::CreateSplitter(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    CRect rc(rect);
    m_nType = rc.Width() < rc.Height() ? SPS_VERTICAL : SPS_HORIZONTAL;
    if (m_nType == SPS_VERTICAL)
        rc.right = rc.left + 5;
    else
        rc.bottom = rc.top + 5;
    if (!CStatic::Create(_T(""), dwStyle | SS_NOTIFY, rc, pParent, nID))
        return FALSE;
    if (!s_hCursorWE)
        s_hCursorWE = ::LoadCursorW(nullptr, IDC_SIZEWE);
    if (!s_hCursorNS)
        s_hCursorNS = ::LoadCursorW(nullptr, IDC_SIZENS);
    SetRangeAround(0, 0, -1);
    return TRUE;
}

void CSplitterControl::SetRange(int nMin, int nMax)
{
    m_nMin = nMin;
    m_nMax = nMax;
}

int CSplitterControl::SetRangeAround(int nBelow, int nAbove, int nRoot)
{
    if (nRoot < 0) {
        // The range is in the parent's client coordinates, so the root is too.
        CRect rc;
        GetWindowRect(rc);
        if (CWnd* pParent = GetParent())
            pParent->ScreenToClient(rc);
        nRoot = m_nType == SPS_VERTICAL ? rc.CenterPoint().x : rc.CenterPoint().y;
    }
    m_nMin = nRoot - nBelow;
    m_nMax = nRoot + nAbove;
    return m_nMax;
}

int CSplitterControl::SetOrientation(int nType)
{
    int nOld = m_nType;
    m_nType = nType;
    return nOld;
}

void CSplitterControl::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(rc);
    dc.Draw3dRect(rc, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    rc.DeflateRect(1, 1);
    CPen pen(PS_SOLID, 1, RGB(200, 200, 200));
    CBrush brush(RGB(200, 220, 220));
    CPen* pOldPen = dc.SelectObject(&pen);
    CBrush* pOldBrush = dc.SelectObject(&brush);
    dc.Rectangle(rc);
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldPen);
}

void CSplitterControl::DrawDragLine(CDC* pDC, int x, int y)
{
    CRect rc;
    GetWindowRect(rc);
    int nOldRop = pDC->SetROP2(R2_NOTXORPEN);
    CPen pen(PS_SOLID, 1, RGB(200, 200, 200));
    CPen* pOldPen = pDC->SelectObject(&pen);
    if (m_nType == SPS_VERTICAL) {
        pDC->MoveTo(x - 1, rc.top);
        pDC->LineTo(x - 1, rc.bottom);
        pDC->MoveTo(x + 1, rc.top);
        pDC->LineTo(x + 1, rc.bottom);
    } else {
        pDC->MoveTo(rc.left, y - 1);
        pDC->LineTo(rc.right, y - 1);
        pDC->MoveTo(rc.left, y + 1);
        pDC->LineTo(rc.right, y + 1);
    }
    pDC->SelectObject(pOldPen);
    pDC->SetROP2(nOldRop);
}

void CSplitterControl::DrawLineOnScreen()
{
    CWindowDC dc(nullptr);
    DrawDragLine(&dc, m_nX, m_nY);
}

void CSplitterControl::OnLButtonDown(UINT nFlags, CPoint point)
{
    CStatic::OnLButtonDown(nFlags, point);
    m_bIsPressed = TRUE;
    SetCapture();
    CRect rc;
    GetWindowRect(rc);
    m_nX = rc.CenterPoint().x;
    m_nY = rc.CenterPoint().y;
    m_nSavePos = m_nType == SPS_VERTICAL ? m_nX : m_nY;
    DrawLineOnScreen();
}

void CSplitterControl::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bIsPressed) {
        DrawLineOnScreen();   // erase the old line
        CWnd* pParent = GetParent();
        ClientToScreen(&point);
        if (pParent)
            pParent->ScreenToClient(&point);
        int& nAxis = m_nType == SPS_VERTICAL ? point.x : point.y;
        if (nAxis < m_nMin)
            nAxis = m_nMin;
        if (nAxis > m_nMax)
            nAxis = m_nMax;
        if (pParent)
            pParent->ClientToScreen(&point);
        m_nX = point.x;
        m_nY = point.y;
        DrawLineOnScreen();
    }
    CStatic::OnMouseMove(nFlags, point);
}

void CSplitterControl::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bIsPressed) {
        DrawLineOnScreen();
        m_bIsPressed = FALSE;
        CWnd* pParent = GetParent();
        if (pParent && ::IsWindow(pParent->GetSafeHwnd())) {
            CPoint pt(m_nX, m_nY);
            pParent->ScreenToClient(&pt);
            MoveToPoint(pt.x, pt.y);
            SPC_NMHDR nmsp{};
            nmsp.hdr.hwndFrom = m_hWnd;
            nmsp.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
            nmsp.hdr.code = SPN_SIZED;
            nmsp.delta = (m_nType == SPS_VERTICAL ? m_nX : m_nY) - m_nSavePos;
            pParent->SendMessage(WM_NOTIFY, WPARAM(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&nmsp));
        }
    }
    CStatic::OnLButtonUp(nFlags, point);
    ::ReleaseCapture();
}

BOOL CSplitterControl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT) {
        ::SetCursor(m_nType == SPS_VERTICAL ? s_hCursorWE : s_hCursorNS);
        return FALSE;
    }
    return CStatic::OnSetCursor(pWnd, nHitTest, message);
}

void CSplitterControl::MoveToPoint(int x, int y)
{
    CRect rc;
    GetWindowRect(rc);
    if (CWnd* pParent = GetParent())
        pParent->ScreenToClient(rc);
    if (m_nType == SPS_VERTICAL)
        rc.OffsetRect(x - rc.CenterPoint().x, 0);
    else
        rc.OffsetRect(0, y - rc.CenterPoint().y);
    MoveWindow(rc, TRUE);
}

// The helpers work in the parent's client coordinates and need a parent.
static bool RectInParent(CWnd* pWnd, CRect& rc)
{
    if (!pWnd || !::IsWindow(pWnd->GetSafeHwnd()))
        return false;
    CWnd* pParent = pWnd->GetParent();
    if (!pParent || !::IsWindow(pParent->GetSafeHwnd()))
        return false;
    pWnd->GetWindowRect(rc);
    pParent->ScreenToClient(rc);
    return true;
}

void CSplitterControl::OffsetWindow(CWnd* pWnd, int dx, int dy)
{
    CRect rc;
    if (!RectInParent(pWnd, rc))
        return;
    rc.OffsetRect(-dx, dy);
    pWnd->MoveWindow(rc, TRUE);
}

void CSplitterControl::ExtendWindowWidth(CWnd* pWnd, int nDelta, int nSide)
{
    CRect rc;
    if (!RectInParent(pWnd, rc))
        return;
    if (nSide == SPS_LEFT_SIDE)
        rc.right += nDelta;
    else if (nSide == SPS_RIGHT_SIDE)
        rc.left -= nDelta;
    pWnd->MoveWindow(rc, TRUE);
}

void CSplitterControl::ExtendWindowEdge(CWnd* pWnd, int nDelta, int nSide)
{
    CRect rc;
    if (!RectInParent(pWnd, rc))
        return;
    if (nSide == SPS_TOP_SIDE)
        rc.bottom += nDelta;
    else if (nSide == SPS_BOTTOM_SIDE)
        rc.top -= nDelta;
    pWnd->MoveWindow(rc, TRUE);
}
