#include "stores/WrapView.h"

IMPLEMENT_DYNCREATE(CWrapView, CView)

BEGIN_MESSAGE_MAP(CWrapView, CView)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CWrapView::CWrapView() : m_bReserved(0)
{
}

CWrapView::~CWrapView()
{
    m_bReserved = 0;
}

void CWrapView::OnDraw(CDC*)
{
}

BOOL CWrapView::OnEraseBkgnd(CDC*)
{
    // The hosted view covers the client area.
    return TRUE;
}
