// CNewDateTimeCtrl: a date picker in colours of its own.
#include "ctrlpack/NewDateTimeCtrl.h"

IMPLEMENT_DYNAMIC(CNewDateTimeCtrl, CDateTimeCtrl)

BOOL CNewDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CDateTimeCtrl::Create(dwStyle | WS_BORDER, rect, pParentWnd, nID))
        return FALSE;
    Recolour();
    return TRUE;
}

void CNewDateTimeCtrl::SetBkgndColor(COLORREF clr)
{
    m_clrBk = clr;
    Recolour();
}

void CNewDateTimeCtrl::SetBorderColor(COLORREF clr)
{
    m_clrBorder = clr;
    if (GetSafeHwnd())
        PaintBorder();
}

void CNewDateTimeCtrl::SetTextColor(COLORREF clr)
{
    m_clrText = clr;
    Recolour();
}

// The picker asks its parent for the field's colours, which hands the question back here.
void CNewDateTimeCtrl::Recolour()
{
    if (m_brBk.GetSafeHandle())
        m_brBk.DeleteObject();
    m_brBk.CreateSolidBrush(m_clrBk == CLR_DEFAULT ? ::GetSysColor(COLOR_WINDOW) : m_clrBk);
    if (GetSafeHwnd()) {
        SendMessage(WM_THEMECHANGED, 0, 0);
        PaintBorder();
    }
}

BOOL CNewDateTimeCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_CTLCOLOREDIT) {
        HDC hdc = reinterpret_cast<HDC>(wParam);
        ::SetTextColor(hdc, m_clrText == CLR_DEFAULT ? ::GetSysColor(COLOR_WINDOWTEXT) : m_clrText);
        ::SetBkColor(hdc, m_clrBk == CLR_DEFAULT ? ::GetSysColor(COLOR_WINDOW) : m_clrBk);
        if (pResult)
            *pResult = reinterpret_cast<LRESULT>(m_brBk.GetSafeHandle());
        return TRUE;
    }
    return CDateTimeCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

void CNewDateTimeCtrl::PaintBorder()
{
    CWindowDC dc(this);
    CRect rc;
    GetWindowRect(&rc);
    rc.OffsetRect(-rc.left, -rc.top);
    const COLORREF clr = m_clrBorder == CLR_DEFAULT ? ::GetSysColor(COLOR_WINDOWFRAME) : m_clrBorder;
    dc.Draw3dRect(&rc, clr, clr);
}

LRESULT CNewDateTimeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCPAINT) {
        PaintBorder();
        return 0;
    }
    return CDateTimeCtrl::WindowProc(message, wParam, lParam);
}

int CNewDateTimeCtrl::GetDateNumber() const
{
    if (!GetSafeHwnd())
        return 0;
    SYSTEMTIME st{};
    if (GetTime(&st) != GDT_VALID)
        return 0;
    return st.wYear * 10000 + st.wMonth * 100 + st.wDay;
}

BOOL CNewDateTimeCtrl::SetDateNumber(int iDate)
{
    if (iDate == 0)
        return SetTime(static_cast<LPSYSTEMTIME>(nullptr));
    SYSTEMTIME st{};
    st.wYear = WORD(iDate / 10000);
    st.wMonth = WORD(iDate / 100 % 100);
    st.wDay = WORD(iDate % 100);
    return SetTime(&st);
}
