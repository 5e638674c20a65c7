#include "toolbar/DlgPullDown.h"

#include "business/StockSelectManager.h"
#include "gdiplus.h"
#include "ioview/base/CowBearState.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDlgPullDown, CDialog)

BEGIN_MESSAGE_MAP(CDlgPullDown, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CDlgPullDown::CDlgPullDown(CWnd* pOwner) : CDialog(IDD, pOwner), m_pOwner(pOwner) {}

CDlgPullDown::~CDlgPullDown()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CDlgPullDown::CreatePullDown()
{
    return Create(IDD, m_pOwner);
}

void CDlgPullDown::SetButtons(const std::vector<CNCButton>& aButtons, const CRect& rcAnchor)
{
    m_aItems = aButtons;
    m_rcAnchor = rcAnchor;
    m_iHoveredId = -1;
}

void CDlgPullDown::SetOwnerNames(const CString& StrFirst, const CString& StrSecond)
{
    m_StrOwnerName1 = StrFirst;
    m_StrOwnerName2 = StrSecond;
}

int CDlgPullDown::HitTest(CPoint pt) const
{
    for (const CNCButton& btn : m_aItems)
        if (btn.PtInButton(pt, FALSE))
            return int(btn.GetControlId());
    return -1;
}

CNCButton& CDlgPullDown::FindItem(int iId)
{
    for (CNCButton& btn : m_aItems)
        if (int(btn.GetControlId()) == iId)
            return btn;
    static CNCButton s_blank;
    s_blank = CNCButton();  // a caller may have changed it
    return s_blank;
}

bool CDlgPullDown::IsClosingCommand(WPARAM wParam)
{
    const WPARAM w = wParam;
    return (w >= 2001 && w <= 2970) || (w >= 12201 && w <= 12300) || (w >= 15001 && w <= 15099);
}

void CDlgPullDown::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetWindowRect(&rc);
    rc.OffsetRect(-rc.left, -rc.top);
    CRect rcClip;
    dc.GetClipBox(&rcClip);
    CDC memDC;
    memDC.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, std::max(1, rc.Width()), std::max(1, rc.Height()));
    CBitmap* pOld = memDC.SelectObject(&bmp);
    // A new bitmap is black: the items are meant to cover the window.
    memDC.FillSolidRect(&rc, RGB(0, 0, 0));
    memDC.SetBkMode(TRANSPARENT);
    {
        Gdiplus::Graphics graphics(memDC.GetSafeHdc());
        const CStockSelectManager& Select = CStockSelectManager::Instance();
        const int iDaPan = CCowBearState::Instance()->GetState();
        for (CNCButton& btn : m_aItems) {
            const CRect rcItem = btn.GetRect();
            btn.SetSelectStockFlagAndDaPanStatus(Select.GetSelectTypes(), Select.GetSelectFlags(), iDaPan);
            CRect rcInter;
            if (!rcClip.IsRectEmpty() && !rcInter.IntersectRect(&rcClip, &rcItem))
                continue;
            btn.DrawButton(&graphics);
        }
    }
    dc.BitBlt(0, 0, rc.Width(), rc.Height(), &memDC, 0, 0, SRCCOPY);
    dc.SelectClipRgn(nullptr);
    memDC.SelectObject(pOld);
}

void CDlgPullDown::OnMouseMove(UINT nFlags, CPoint point)
{
    const int iHit = HitTest(point);
    if (iHit != m_iHoveredId) {
        if (m_iHoveredId != -1) {
            FindItem(m_iHoveredId).MouseLeave(TRUE);
            m_iHoveredId = -1;
        }
        if (iHit != -1) {
            m_iHoveredId = iHit;
            CNCButton& btn = FindItem(iHit);
            btn.MouseHover(TRUE);
            if (m_pShownChild && ::IsWindow(m_pShownChild->GetSafeHwnd()))
                m_pShownChild->ShowWindow(SW_HIDE);
            m_pShownChild = nullptr;
            if (CWnd* pChild = btn.GetChildMenu()) {
                if (::IsWindow(pChild->GetSafeHwnd())) {
                    // Brought above everything: the frame may have been raised over the nested
                    // list since it was last shown. The focus stays in this list.
                    pChild->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0,
                                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
                    m_pShownChild = pChild;
                }
            }
        }
    }
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    CDialog::OnMouseMove(nFlags, point);
}

void CDlgPullDown::OnMouseLeave()
{
    if (m_iHoveredId != -1) {
        FindItem(m_iHoveredId).MouseLeave(TRUE);
        m_iHoveredId = -1;
    }
}

void CDlgPullDown::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int iHit = HitTest(point);
    if (iHit != -1)
        FindItem(iHit).LButtonDown(TRUE);
    CDialog::OnLButtonDown(nFlags, point);
}

void CDlgPullDown::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int iHit = HitTest(point);
    if (iHit != -1) {
        CNCButton& btn = FindItem(iHit);
        if (!btn.IsEnable() && m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd()))
            m_pOwner->PostMessage(kMsgDisabledEntry, WPARAM(iHit), 0);
        btn.LButtonUp(TRUE);
    }
    CDialog::OnLButtonUp(nFlags, point);
}

void CDlgPullDown::OnRButtonUp(UINT, CPoint point)
{
    const int iHit = HitTest(point);
    if (iHit != -1)
        FindItem(iHit).RButtonUp(TRUE);
}

BOOL CDlgPullDown::PreTranslateMessage(MSG* pMsg)
{
    // The dialog's own Esc handling would hand IDCANCEL to the owner as a command.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        CloseChain();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgPullDown::CloseChain()
{
    CDlgPullDown* pFirst = this;
    while (auto* p = DYNAMIC_DOWNCAST(CDlgPullDown, pFirst->GetParent()))
        pFirst = p;
    for (CDlgPullDown* p = pFirst; p;) {
        CWnd* pChild = p->m_pShownChild;
        p->m_pShownChild = nullptr;
        p->Close();
        p = pChild && ::IsWindow(pChild->GetSafeHwnd()) ? DYNAMIC_DOWNCAST(CDlgPullDown, pChild) : nullptr;
    }
    Close();
    if (pFirst->m_pOwner && ::IsWindow(pFirst->m_pOwner->GetSafeHwnd()))
        pFirst->m_pOwner->PostMessage(kMsgClosed, 0, 0);
}

BOOL CDlgPullDown::OnCommand(WPARAM wParam, LPARAM)
{
    if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd()))
        m_pOwner->PostMessage(WM_COMMAND, wParam, 0);
    if (IsClosingCommand(wParam))
        Close();
    return TRUE;
}

void CDlgPullDown::OnKillFocus(CWnd* pNewWnd)
{
    CDialog::OnKillFocus(pNewWnd);
    CWnd* pParent = GetParent();
    auto* pParentList = DYNAMIC_DOWNCAST(CDlgPullDown, pParent);
    if (pNewWnd && IsWindowVisible()) {
        if (!pParent)
            return;
        auto* pNewList = DYNAMIC_DOWNCAST(CDlgPullDown, pNewWnd);
        if (!pNewList) {
            // The focus left the chain of lists: the whole chain (up to three) closes.
            Close();
            if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd()))
                m_pOwner->PostMessage(kMsgClosed, 0, 0);
            if (pParentList) {
                pParentList->Close();
                if (auto* pGrand = DYNAMIC_DOWNCAST(CDlgPullDown, pParentList->GetParent()))
                    pGrand->Close();
            }
        } else if (pNewList->GetParent() != this) {
            Close();
        }
        return;
    }
    Close();
    if (pParentList && pParentList != pNewWnd)
        pParentList->Close();
}
