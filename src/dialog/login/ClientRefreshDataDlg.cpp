#include "dialog/login/ClientRefreshDataDlg.h"

#include "ctrlpack/SkinManager.h"
#include "quotemodel/Language.h"

IMPLEMENT_DYNAMIC(CClientRefreshDataDlg, CWnd)

BEGIN_MESSAGE_MAP(CClientRefreshDataDlg, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CClientRefreshDataDlg::~CClientRefreshDataDlg()
{
    if (::IsWindow(GetSafeHwnd()))
        DestroyWindow();
}

BOOL CClientRefreshDataDlg::Create(CWnd* pParent)
{
    const LPCTSTR lpszClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(nullptr, IDC_ARROW));
    return CreateEx(WS_EX_TOOLWINDOW, lpszClass, LgConvertTS(L"数据刷新"), WS_POPUP | WS_BORDER,
                    CRect(0, 0, kWidth, kHeight), pParent, 0);
}

void CClientRefreshDataDlg::SetProgress(int iProgress)
{
    m_iProgress = iProgress < 0 ? 0 : (iProgress > 100 ? 100 : iProgress);
    if (::IsWindow(GetSafeHwnd()))
        Invalidate();
}

CString CClientRefreshDataDlg::GetProgressText() const
{
    CString StrText;
    StrText.Format(L"%s %d%%", LgConvertTS(L"正在刷新行情数据, 请稍候...").GetString(), m_iProgress);
    return StrText;
}

BOOL CClientRefreshDataDlg::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CClientRefreshDataDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const bool bWhite = CSkinManager::GetSkinType() == 1;
    const COLORREF clrBack = bWhite ? RGB(245, 245, 245) : RGB(30, 32, 38);
    const COLORREF clrText = bWhite ? RGB(40, 40, 40) : RGB(220, 220, 220);
    dc.FillSolidRect(&rc, clrBack);

    CRect rcText(rc.left + 20, rc.top + 40, rc.right - 20, rc.top + 80);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(clrText);
    dc.DrawText(GetProgressText(), &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    CRect rcBar(rc.left + 20, rc.top + 100, rc.right - 20, rc.top + 114);
    dc.FillSolidRect(&rcBar, bWhite ? RGB(220, 220, 220) : RGB(60, 62, 70));
    CRect rcDone = rcBar;
    rcDone.right = rcBar.left + rcBar.Width() * m_iProgress / 100;
    dc.FillSolidRect(&rcDone, RGB(232, 76, 61));
}
