/*
 * Runs a floating bar whose buttons have no windows of their own: the dialog receives the mouse
 * and paint messages and passes them on to the CNCButton objects it keeps in a map by command id.
 * A mouse move goes first through PreTranslateMessage, which handles the tip and its timer, and
 * then to OnMouseMove, which moves the hover from one button to another. Skin changes arrive
 * through the notify centre, where the bar is registered from OnInitDialog until OnDestroy.
 * Closing ends in PostNcDestroy, which deletes the object, so a bar has to be created with new.
 */
#include "dialog/settings/drawbar/DrawLineBar.h"

#include "app/MainFrm.h"
#include "ctrlpack/SkinManager.h"
#include "gdiplus.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/chart/IoViewChart.h"
#include "quotemodel/Language.h"

BEGIN_MESSAGE_MAP(CDrawLineBar, CDialogEx)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSELEAVE, &CDrawLineBar::OnMouseLeave)
ON_WM_LBUTTONDOWN()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
constexpr UINT kDrawBarTipMs = 2000;
}

CDrawLineBar::CDrawLineBar(UINT nIDTemplate, UINT nTipTimer)
    : CDialogEx(nIDTemplate, AfxGetMainWnd(), TRUE, RGB(255, 255, 255)), m_nTipTimer(nTipTimer)
{
    SetNeedChangeColor(TRUE);
    SetNeedDrawSpliter(TRUE);
}

CNCButton* CDrawLineBar::FindButton(int iId)
{
    // A lookup with find, since operator[] would insert an empty button for an unknown id. The
    // mouse handlers rely on the null result when they pass -1 for "no button".
    auto it = m_mapBtns.find(iId);
    return it == m_mapBtns.end() ? nullptr : &it->second;
}

CIoViewBase* CDrawLineBar::GetActiveView() const
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    return pMain && pMain->GetSafeHwnd() ? pMain->GetActiveIoView() : nullptr;
}

CIoViewChart* CDrawLineBar::GetActiveChart() const
{
    CIoViewBase* pView = GetActiveView();
    return pView && pView->IsKindOf(RUNTIME_CLASS(CIoViewChart)) ? static_cast<CIoViewChart*>(pView) : nullptr;
}

Gdiplus::Image* CDrawLineBar::LoadButtonImage(int iImage) const
{
    CString StrPath;
    if (!CSkinManager::Ins()->GetImagePath(iImage, StrPath, L"Drawline") || StrPath.IsEmpty())
        return nullptr;
    Gdiplus::Image* pImage = Gdiplus::Image::FromFile(StrPath);
    // FromFile can return an object even when the file could not be read, so the status decides.
    // The caller gets either null or a loaded picture.
    if (pImage && pImage->GetLastStatus() != Gdiplus::Ok) {
        delete pImage;
        pImage = nullptr;
    }
    return pImage;
}

void CDrawLineBar::AddButton(int iId, const CRect& rc, Gdiplus::Image* pImage)
{
    // Creates the map entry on first use. Map nodes do not move, so pointers from FindButton stay
    // valid while more buttons are added.
    CNCButton& Btn = m_mapBtns[iId];
    Btn.CreateButton(L"", rc, this, pImage, 3, UINT(iId));
    Btn.SetParentFocus(FALSE);
    Btn.SetFont(CNCButton::T_NcFont(L"Arial", 10.5f, Gdiplus::FontStyleBold, 1, 1));
    Btn.SetClientDC(TRUE);
    Btn.SetAutoFreeImage(TRUE);
}

void CDrawLineBar::ReloadButtonImages()
{
    // ImageOf turns the id into a picture number: by its default rule, id 33005 asks for picture
    // 5.
    for (auto& [iId, Btn] : m_mapBtns)
        if (Gdiplus::Image* pImage = LoadButtonImage(ImageOf(iId)))
            Btn.ChangeImage(pImage, TRUE);
}

void CDrawLineBar::SetBarTitle(const wchar_t* pszTitle)
{
    if (GetSafeHwnd())
        SetWindowTextEx(LgConvertTS(pszTitle));
}

int CDrawLineBar::HitTest(CPoint pt) const
{
    // The map runs in ascending id order, so where rectangles overlap the lowest enabled id wins.
    for (const auto& [iId, Btn] : m_mapBtns)
        if (Btn.PtInButton(pt) && Btn.IsEnable())
            return iId;
    return -1;
}

void CDrawLineBar::PlaceAtActiveView()
{
    CIoViewBase* pView = GetActiveView();
    if (!pView || !pView->GetSafeHwnd() || !GetSafeHwnd())
        return;
    CRect rcView, rcBar;
    pView->GetWindowRect(&rcView);
    GetWindowRect(&rcBar);
    // With the view's right edge at 1900, its top at 100 and a bar 300 wide, the bar goes to
    // (1600, 125). MoveWindow takes screen coordinates only for a window that is not a child, so
    // the bar must be a top-level window.
    MoveWindow(rcView.right - rcBar.Width(), rcView.top + 25, rcBar.Width(), rcBar.Height(), TRUE);
}

BOOL CDrawLineBar::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);
    CUiNotifyCenter::GetInistance()->Register(this);
    return TRUE;
}

void CDrawLineBar::OnOK()
{
    CDialogEx::OnOK();
    // Destroying the window runs OnDestroy and PostNcDestroy, which deletes this object: no member
    // may be touched after this call.
    DestroyWindow();
}

void CDrawLineBar::OnCancel()
{
    CDialogEx::OnCancel();
    DestroyWindow();
}

void CDrawLineBar::OnDestroy()
{
    // Unregistering comes first, so that no skin notice reaches a bar on its way to deletion. The
    // timer is stopped while the window handle is still valid.
    CUiNotifyCenter::GetInistance()->UnRegister(this);
    KillTimer(m_nTipTimer);
    if (m_TipWnd.GetSafeHwnd())
        m_TipWnd.DestroyWindow();
    CDialogEx::OnDestroy();
}

void CDrawLineBar::PostNcDestroy()
{
    CDialogEx::PostNcDestroy();
    delete this;
}

void CDrawLineBar::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    if (eUpdate != ESFUSkin || !GetSafeHwnd())
        return;
    ResetSkin(1);
    ReloadButtonImages();
    Invalidate();
}

void CDrawLineBar::OnPaint()
{
    // Made before the early return below, because CPaintDC validates the update region; without it
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty())
        return;
    CRect rcClip;
    dc.GetClipBox(&rcClip);
    CDC MemDC;
    MemDC.CreateCompatibleDC(&dc);
    CBitmap Bmp;
    Bmp.CreateCompatibleBitmap(&dc, rcClient.Width(), rcClient.Height());
    CBitmap* pOld = MemDC.SelectObject(&Bmp);
    MemDC.FillSolidRect(rcClient, GetBkgndColor());
    {
        Gdiplus::Graphics g(MemDC.GetSafeHdc());
        for (auto& [iId, Btn] : m_mapBtns) {
            CRect rcHit;
            // Buttons outside the clip box are skipped. The copy to the screen is clipped to the
            // same area, so their earlier pixels stay.
            if (rcClip.IsRectEmpty() || rcHit.IntersectRect(Btn.GetRect(), rcClip))
                Btn.DrawButton(&g);
        }
    }
    dc.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &MemDC, 0, 0, SRCCOPY);
    // The bitmap has to leave the DC before its destructor runs, as GDI does not delete a selected
    // bitmap.
    MemDC.SelectObject(pOld);
}

BOOL CDrawLineBar::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDrawLineBar::OnMouseMove(UINT nFlags, CPoint point)
{
    const int iHit = HitTest(point);
    // Only a change of button does any work. Moving from a button into a gap gives -1: the old
    // button gets MouseLeave and FindButton(-1) finds no new one.
    if (iHit != m_iHoveredId) {
        m_TipWnd.Hide();
        if (CNCButton* pOld = FindButton(m_iHoveredId))
            pOld->MouseLeave(TRUE);
        if (CNCButton* pNew = FindButton(iHit))
            pNew->MouseHover(TRUE);
        m_iHoveredId = iHit;
    }
    // A leave request is used up once WM_MOUSELEAVE has been sent, so it is made again on each
    // move.
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    CDialogEx::OnMouseMove(nFlags, point);
}

LRESULT CDrawLineBar::OnMouseLeave(WPARAM, LPARAM)
{
    m_TipWnd.Hide();
    if (CNCButton* pOld = FindButton(m_iHoveredId))
        pOld->MouseLeave(TRUE);
    m_iHoveredId = -1;
    return 0;
}

void CDrawLineBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (CNCButton* pBtn = FindButton(HitTest(point)))
        pBtn->LButtonDown(TRUE);
    CDialogEx::OnLButtonDown(nFlags, point);
}

void CDrawLineBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == m_nTipTimer) {
        // Windows timers repeat until killed; this makes the tip's timer fire once.
        KillTimer(m_nTipTimer);
        m_TipWnd.Hide();
        return;
    }
    CDialogEx::OnTimer(nIDEvent);
}

BOOL CDrawLineBar::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEMOVE && pMsg->hwnd == GetSafeHwnd() && m_TipWnd.GetSafeHwnd()) {
        // The buttons have no windows: every move over them comes to the bar.
        const CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
        CRect rcClient;
        GetClientRect(&rcClient);
        // Disabled buttons show their tip too: the test is on the rectangles alone.
        int iOver = -1;
        if (rcClient.PtInRect(pt))
            for (const auto& [iId, Btn] : m_mapBtns)
                if (Btn.GetRect().PtInRect(pt)) {
                    iOver = iId;
                    break;
                }
        if (iOver == -1)
            return CDialogEx::PreTranslateMessage(pMsg);
        const CString StrTip = GetTipText(iOver);
        // Moves within one button do not show the same tip again, but each of them restarts the
        // 2000 ms below.
        if (!m_TipWnd.IsShowing() || m_TipWnd.GetShowText() != StrTip)
            m_TipWnd.Show(pt, StrTip, nullptr, 0, false);
        KillTimer(m_nTipTimer);
        SetTimer(m_nTipTimer, kDrawBarTipMs, nullptr);
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}
