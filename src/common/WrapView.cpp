#include "common/WrapView.h"

IMPLEMENT_DYNCREATE(CWrapView, CView)

BEGIN_MESSAGE_MAP(CWrapView, CView)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CWrapView::OnEraseBkgnd(CDC*)
{
    return TRUE;
}
