#include "ioview/base/MDIClientEx.h"

#include "ctrlpack/SkinManager.h"

IMPLEMENT_DYNAMIC(CMDIClientEx, CWnd)

BEGIN_MESSAGE_MAP(CMDIClientEx, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CMDIClientEx::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, CSkinManager::Ins()->GetOneColor(ESOCClientBk));
    return TRUE;
}

// A skin change repaints without erasing: the paint fills as well.
void CMDIClientEx::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, CSkinManager::Ins()->GetOneColor(ESOCClientBk));
}
