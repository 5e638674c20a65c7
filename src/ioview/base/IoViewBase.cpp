#include "ioview/base/IoViewBase.h"

#include "afxmenu.h"

IMPLEMENT_DYNAMIC(CIoViewBase, CWnd)

BEGIN_MESSAGE_MAP(CIoViewBase, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    // The view's own commands of its context menu (IoViewBaseMenu.cpp).
    ON_COMMAND_RANGE(62000, 62999, &CIoViewBase::OnAddToUserBlockN)
    ON_COMMAND_RANGE(35146, 35149, &CIoViewBase::OnUserBlockCommand)
    ON_COMMAND_RANGE(46012, 46020, &CIoViewBase::OnMarkCommand)
    ON_COMMAND(46074, &CIoViewBase::OnFundsHoldingCommand)
    ON_COMMAND(46075, &CIoViewBase::OnMerchAlarmCommand)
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
