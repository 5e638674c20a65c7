/*
 * Draws a modeless wait marker wholly in its background erase; its life runs from CreateOver
 * through OnClose to PostNcDestroy, where the object deletes itself.
 */
#include "dialog/news/DlgWait.h"

IMPLEMENT_DYNAMIC(CDlgWait, CDialog)

BEGIN_MESSAGE_MAP(CDlgWait, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

bool CDlgWait::CreateOver(CWnd* pParent, CDlgWait** ppOwner)
{
    if (!Create(IDD, pParent))
        return false;
    m_ppOwner = ppOwner;
    if (pParent && ::IsWindow(pParent->GetSafeHwnd())) {
        CRect rcParent, rc;
        pParent->GetWindowRect(&rcParent);
        GetWindowRect(&rc);
        SetWindowPos(nullptr, rcParent.CenterPoint().x - rc.Width() / 2, rcParent.CenterPoint().y - rc.Height() / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(SW_SHOWNOACTIVATE);
    // Paints at once, without waiting for the message loop, which a busy caller may not reach for
    // a while.
    UpdateWindow();
    return true;
}

BOOL CDlgWait::PreTranslateMessage(MSG* pMsg)
{
    // Posted, not sent: OnClose ends in "delete this", and the base call below still needs the
    // object.
    if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
        PostMessage(WM_CLOSE);
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CDlgWait::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, RGB(0, 0, 0));
    pDC->SetTextColor(RGB(255, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    CFont font;
    font.CreateFont(-12, 0, 0, 0, 580, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_STROKE_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    CFont* pOld = pDC->SelectObject(&font);
    // The text's top-left corner at the centre.
    pDC->TextOut(rc.Width() / 2, rc.Height() / 2, CString(GetText()));
    // A font still selected into a DC cannot be deleted, so the old one goes back first.
    pDC->SelectObject(pOld);
    font.DeleteObject();
    return TRUE;
}

void CDlgWait::OnPaint()
{
    CPaintDC dc(this);  // validates; the marker is drawn as the background is erased
}

void CDlgWait::OnClose()
{
    // Cleared only while it points here; an owner that has moved on to another marker keeps that
    // one.
    if (m_ppOwner && *m_ppOwner == this)
        *m_ppOwner = nullptr;
    m_ppOwner = nullptr;
    DestroyWindow();
}

void CDlgWait::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    delete this;
}
