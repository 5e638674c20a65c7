#include "stores/WrapView.h"

#include "line5/Line5Program.h"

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

BOOL CWrapView::PreTranslateMessage(MSG* pMsg)
{
    if (IsLine5Program() && pMsg && pMsg->message >= WM_KEYDOWN && pMsg->message <= WM_UNICHAR)
        if (CWnd* pChild = m_hWnd ? CWnd::FromHandlePermanent(::GetWindow(m_hWnd, GW_CHILD)) : nullptr)
            return pChild->PreTranslateMessage(pMsg);
    return CView::PreTranslateMessage(pMsg);
}
