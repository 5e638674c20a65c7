#include "toolbar/FrameBars.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "commonlib/UrlParser.h"
#include "common/MemDC.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "gdiplus.h"

IMPLEMENT_DYNAMIC(CNewTBWnd, CWnd)

namespace {
void FillSkinBackground(CWnd* pWnd, int iColor)
{
    CPaintDC dc(pWnd);
    CRect rc;
    pWnd->GetClientRect(&rc);
    dc.FillSolidRect(&rc, CSkinManager::Ins()->GetOneColor(iColor));
    // A one-pixel line under the band, in the tool bar border colour.
    dc.FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, CSkinManager::Ins()->GetOneColor(ESOCToolBarBorder));
}
} // namespace

// ---- main tool bar -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNewTBWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CNewTBWnd::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    return CWnd::Create(NULL, lpszWindowName, dwStyle, rect, pParent, nID);
}

void CNewTBWnd::OnPaint()
{
    FillSkinBackground(this, ESOCToolBarBk);
}
