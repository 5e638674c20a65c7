#include "ioview/base/IoViewBase.h"

#include "afxmenu.h"

IMPLEMENT_DYNAMIC(CIoViewBase, CWnd)

BEGIN_MESSAGE_MAP(CIoViewBase, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CIoViewBase::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CIoViewBase::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, GetIoViewColor(ESCBackground));
}

BOOL CIoViewBase::BeValidDragArea(const CPoint& pt)
{
    if (!IsDragEnabled() || !m_hWnd)
        return FALSE;
    CRect rc;
    GetClientRect(&rc);
    return rc.PtInRect(pt);
}

CString CIoViewBase::ToXml()
{
    CString Str;
    Str.Format(L"<IoView %s=\"%s\" />\n", L"IoViewType", (LPCWSTR)GetXmlName());
    return Str;
}

int CIoViewBase::AppendIoViewsMenu(CMenu* pMenu, DWORD dwLocked)
{
    // The view-type table is not built yet: nothing can be offered.
    (void)pMenu;
    (void)dwLocked;
    return 0;
}
