#include "dialog/news/DlgPushMessage.h"

#include "app/MainFrm.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/Language.h"

IMPLEMENT_DYNAMIC(CDlgPushMessage, CDialog)

BEGIN_MESSAGE_MAP(CDlgPushMessage, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

bool CDlgPushMessage::CreatePopup(CWnd* pParent)
{
    if (!Create(IDD, pParent))
        return false;
    ShowWindow(SW_HIDE);
    return true;
}

void CDlgPushMessage::ShowMessage(const T_PushMessage& Msg)
{
    m_Msg = Msg;
    if (::IsWindow(m_hWnd)) {
        Invalidate(FALSE);
        // A new message gets its full time on the screen.
        SetTimer(kTimerClose, kShowMs, nullptr);
    }
}

void CDlgPushMessage::ShowPopup()
{
    if (!::IsWindow(m_hWnd))
        return;
    if (!IsWindowVisible() && !AnimateWindow(kSlideMs, AW_SLIDE | AW_VER_NEGATIVE | AW_ACTIVATE))
        ShowWindow(SW_SHOW);
    Invalidate(FALSE);
    SetTimer(kTimerClose, kShowMs, nullptr);
}

CRect CDlgPushMessage::CloseButtonRect() const
{
    CRect rc;
    GetClientRect(&rc);
    return CRect(rc.right - kCaptionBand, rc.top, rc.right, rc.top + kCaptionBand);
}

CRect CDlgPushMessage::TextRect() const
{
    CRect rc;
    GetClientRect(&rc);
    rc.DeflateRect(12, kCaptionBand + 8, 12, 10);
    return rc;
}

BOOL CDlgPushMessage::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgPushMessage::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CSkinManager* pSkin = CSkinManager::Ins();
    const COLORREF clrBack = pSkin->GetOneColor(ESOCRichBk);
    const COLORREF clrText = pSkin->GetOneColor(ESOCRichText);
    const COLORREF clrBand = pSkin->GetOneColor(ESOCTitleStrip);
    dc.FillSolidRect(rc, clrBack);
    dc.FillSolidRect(CRect(rc.left, rc.top, rc.right, rc.top + kCaptionBand), clrBand);
    dc.SetBkMode(TRANSPARENT);
    const CString StrFace = gFontFactory.GetExistFontName(L"微软雅黑");
    CFont fontSmall, fontTitle;
    fontSmall.CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, StrFace);
    fontTitle.CreateFont(-14, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, StrFace);
    CFont* pOld = dc.SelectObject(&fontSmall);
    // The source line and the close cross in the band.
    dc.SetTextColor(pSkin->GetOneColor(ESOCTitleText));
    const CString StrSource = LgConvertTS(m_StrSource.IsEmpty() ? CString(L"消息提醒") : m_StrSource);
    CRect rcSource(rc.left + 10, rc.top, rc.right - kCaptionBand, rc.top + kCaptionBand);
    dc.DrawText(StrSource, rcSource, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    const CRect rcClose = CloseButtonRect();
    CPen pen(PS_SOLID, 1, pSkin->GetOneColor(ESOCTitleText));
    CPen* pOldPen = dc.SelectObject(&pen);
    const CPoint c = rcClose.CenterPoint();
    dc.MoveTo(c.x - 5, c.y - 5);
    dc.LineTo(c.x + 6, c.y + 6);
    dc.MoveTo(c.x + 5, c.y - 5);
    dc.LineTo(c.x - 6, c.y + 6);
    dc.SelectObject(pOldPen);
    // The title, then the text wrapped below it.
    CRect rcText = TextRect();
    dc.SelectObject(&fontTitle);
    dc.SetTextColor(clrText);
    CRect rcTitle = rcText;
    dc.DrawText(m_Msg.m_StrTitle, rcTitle, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS | DT_CALCRECT);
    rcTitle.right = rcText.right;
    dc.DrawText(m_Msg.m_StrTitle, rcTitle, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    rcText.top = rcTitle.bottom + (m_Msg.m_StrTitle.IsEmpty() ? 0 : 8);
    dc.SelectObject(&fontSmall);
    dc.SetTextColor(m_Msg.m_StrUrl.IsEmpty() ? clrText : pSkin->GetOneColor(ESOCLinkText));
    dc.DrawText(m_Msg.m_StrContent, rcText, DT_WORDBREAK | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS | DT_EDITCONTROL);
    dc.SelectObject(pOld);
    // A one-pixel frame.
    CBrush frame(pSkin->GetOneColor(ESOCViewBorder));
    dc.FrameRect(rc, &frame);
}

void CDlgPushMessage::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerClose) {
        KillTimer(kTimerClose);
        ShowWindow(SW_HIDE);
        return;
    }
    CDialog::OnTimer(nIDEvent);
}

void CDlgPushMessage::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (CloseButtonRect().PtInRect(point)) {
        KillTimer(kTimerClose);
        ShowWindow(SW_HIDE);
        return;
    }
    if (TextRect().PtInRect(point) && !m_Msg.m_StrUrl.IsEmpty()) {
        // Only web addresses reach the desktop; the frame refuses the rest.
        if (CMainFrame* pFrame = CMainFrame::GetGlobal())
            pFrame->OpenWebAddressInShell(m_Msg.m_StrUrl);
        KillTimer(kTimerClose);
        ShowWindow(SW_HIDE);
        return;
    }
    CDialog::OnLButtonUp(nFlags, point);
}
