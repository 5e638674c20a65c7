#include "toolbar/FrameBars.h"

#include "ctrlpack/SkinManager.h"

IMPLEMENT_DYNAMIC(CStatusBarEx, CStatusBar)
IMPLEMENT_DYNAMIC(CCommentStatusBar, CStatusBar)
IMPLEMENT_DYNAMIC(CNewTBWnd, CWnd)
IMPLEMENT_DYNAMIC(CNewCaptionTBWnd, CWnd)
IMPLEMENT_DYNAMIC(CShortCutMenuToolBar, CToolBar)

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

BOOL CCommentStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!CStatusBar::Create(pParentWnd, dwStyle, nID))
        return FALSE;
    static const UINT kPane = ID_SEPARATOR;
    return SetIndicators(&kPane, 1);
}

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

// ---- caption tab bar ---------------------------------------------------------------------------

namespace {
CNewCaptionTBWnd* g_pCaptionTB = nullptr;
}

BEGIN_MESSAGE_MAP(CNewCaptionTBWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CNewCaptionTBWnd::CNewCaptionTBWnd()
{
    g_pCaptionTB = this;
}

CNewCaptionTBWnd::~CNewCaptionTBWnd()
{
    if (g_pCaptionTB == this)
        g_pCaptionTB = nullptr;
}

CNewCaptionTBWnd* CNewCaptionTBWnd::GetInstance()
{
    return g_pCaptionTB;
}

BOOL CNewCaptionTBWnd::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    return CWnd::Create(NULL, lpszWindowName, dwStyle, rect, pParent, nID);
}

void CNewCaptionTBWnd::OnPaint()
{
    FillSkinBackground(this, ESOCTabBk);
}
