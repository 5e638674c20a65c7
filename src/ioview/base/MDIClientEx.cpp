#include "ioview/base/MDIClientEx.h"

#include "commonlib/ImageUtil.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/SkinManager.h"

#include <gdiplus.h>

IMPLEMENT_DYNAMIC(CMDIClientEx, CWnd)

BEGIN_MESSAGE_MAP(CMDIClientEx, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

CMDIClientEx::CMDIClientEx()
{
    m_pBkImage = ImageFromFile(CPathFactory::GetImageMainFrameBkGroundPath());
}

CMDIClientEx::~CMDIClientEx()
{
    delete m_pBkImage;
}

BOOL CMDIClientEx::OnEraseBkgnd(CDC*)
{
    return TRUE;  // the paint covers everything
}

void CMDIClientEx::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (m_pBkImage) {
        Gdiplus::Graphics graphics(dc.GetSafeHdc());
        DrawImage(graphics, m_pBkImage, rc, 1, 0, 1);
        return;
    }
    // Without a picture the area takes the skin's colour rather than what was there before.
    dc.FillSolidRect(&rc, CSkinManager::Ins()->GetOneColor(ESOCClientBk));
}

void CMDIClientEx::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    Invalidate();  // the stretched picture is drawn again
}

void CMDIClientEx::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    CWnd::OnNcCalcSize(bCalcValidRects, lpncsp);
    if (GetExStyle() & WS_EX_CLIENTEDGE) {
        const int cx = 2 * ::GetSystemMetrics(SM_CXBORDER);
        lpncsp->rgrc[0].left -= cx;
        lpncsp->rgrc[0].right += cx;
    }
}

void CMDIClientEx::OnNcPaint()
{
    CWindowDC dc(this);
    CRect rcWindow, rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    ClientToScreen(&rcClient);
    rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
    rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
    dc.ExcludeClipRect(&rcClient);
    // Past the window's left and right ends: only the top and bottom of the edge show.
    const int cx = 2 * ::GetSystemMetrics(SM_CXBORDER);
    rcWindow.InflateRect(cx, 0);
    dc.DrawEdge(&rcWindow, EDGE_SUNKEN, BF_RECT);
}
