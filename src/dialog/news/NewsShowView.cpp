/*
 * Shows one news item as scrolling text under a fixed header band. SetNewsContent builds the item
 * in m_Lable as a row of positioned pieces, has it laid out and calls UpdateScrollSize, which sets
 * the scroll range from its extent. OnDraw then fills the background, draws the text shifted by
 * the scroll position and puts the band over it. m_iHeaderHeight, set in the constructor, links
 * these steps: it lengthens the scroll range, offsets the text and sizes the band.
 */
#include "dialog/news/NewsShowView.h"

#include "commonlib/ImageUtil.h"
#include "config/ConfigManager.h"
#include "ctrlpack/FontFactory.h"
#include "gdiplus.h"

IMPLEMENT_DYNCREATE(CNewsShowView, CScrollView)

BEGIN_MESSAGE_MAP(CNewsShowView, CScrollView)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEACTIVATE()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const wchar_t* const CNewsShowView::kBrandCaption = L"Vexa 资讯";
const wchar_t* const CNewsShowView::kDisclaimerHeading = L"【免责声明】";

namespace {

// Used by both OnDraw and DrawHeaderBand, so that band and text area blend.
constexpr COLORREF kNewsBack = RGB(240, 255, 240);
constexpr COLORREF kNewsGrey = RGB(105, 105, 105);
constexpr COLORREF kBrandColour = RGB(255, 180, 0);

}  // namespace

CNewsShowView::CNewsShowView()
{
    m_pHeaderImage.reset(ImageFromIDResource(kHeaderPictureId, L"PNG"));
    // Ten pixels above the picture and ten below: a 40 pixel picture gives a band of 60. Without a
    // picture there is no band and the text starts at the top.
    m_iHeaderHeight = m_pHeaderImage ? int(m_pHeaderImage->GetHeight()) + 20 : 0;
}

CNewsShowView::~CNewsShowView() = default;

void CNewsShowView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    // CScrollView needs a mapping mode before it sizes or paints; the real extent comes with
    // SetNewsContent.
    SetScrollSizes(MM_TEXT, CSize(100, 100));
}

void CNewsShowView::SetNewsContent(const CString& StrHeading, const CString& StrLine, const CString& StrBody)
{
    CRect rcClient(0, 0, 0, 0);
    if (::IsWindow(m_hWnd)) {
        GetClientRect(&rcClient);
        // Laid out as without the vertical bar, so the bar coming or going changes nothing.
        if (GetStyle() & WS_VSCROLL)
            rcClient.right += ::GetSystemMetrics(SM_CXVSCROLL);
    }
    // With a client width of 583 beside a 17 pixel bar the layout gets 600 - 20 = 580, the same as
    // with no bar.
    rcClient.right -= 20;
    m_Lable.Clear();
    m_Lable.InitStatus(rcClient, 10, 10);

    const CGraphTextFont fontDefault;
    const CGraphTextFont fontHeading(kNewsGrey, -17, 600);
    const CGraphTextFont fontLine(kNewsGrey, -14);
    const CGraphTextFont fontBody(RGB(0, 0, 0), -15);
    const CGraphTextFont fontGap(RGB(0, 0, 0), -14);
    const CGraphTextFont fontGapGrey(kNewsGrey, -14);
    const CGraphTextFont fontNoticeHead(kNewsGrey, -12);
    const CGraphTextFont fontNotice(RGB(155, 155, 155), -12);
    const int kFlow = CGraphTextLine::kTextFlow, kCentred = CGraphTextLine::kTextCentred;

    int iPos = 0;
    m_Lable.AddText(iPos, StrHeading, fontHeading, kCentred);
    iPos += StrHeading.GetLength() + 1;
    m_Lable.AddText(iPos, L"\n", fontDefault, kFlow);
    iPos += 1;
    m_Lable.AddText(iPos, StrLine, fontLine, kCentred);
    iPos += StrLine.GetLength() + 1;
    m_Lable.AddText(iPos, L"\n", fontLine, kFlow);
    iPos += 1;
    m_Lable.AddLineFlag(iPos, kNewsGrey, CGraphTextLine::kLineThin);
    iPos += 2;
    m_Lable.AddText(iPos, L"\n", fontDefault, kFlow);
    iPos += 1;
    m_Lable.AddText(iPos, CString(L"\x3000\x3000") + StrBody, fontBody, kFlow);
    iPos += 2 + StrBody.GetLength();
    m_Lable.AddText(iPos, L"\n\n", fontGap, kFlow);
    iPos += 2;
    m_Lable.AddText(iPos, L"\r\n", fontGap, kFlow);
    iPos += 1;
    m_Lable.AddLineFlag(iPos, RGB(153, 0, 0), CGraphTextLine::kLineThick);
    iPos += 1;
    m_Lable.AddText(iPos, L"\n", fontGapGrey, kFlow);
    iPos += 1;
    m_Lable.AddText(iPos, kDisclaimerHeading, fontNoticeHead, kFlow);
    iPos += CString(kDisclaimerHeading).GetLength();
    const CString StrDisclaimer = CConfigManager::Instance()->GetResponsbility();
    // The heading above stays even when there is no text to follow it.
    if (!StrDisclaimer.IsEmpty())
        m_Lable.AddText(iPos, StrDisclaimer, fontNotice, kFlow);

    if (::IsWindow(m_hWnd)) {
        CClientDC dc(this);
        m_Lable.MakeUpText(&dc);
        UpdateScrollSize(&dc);
        Invalidate(FALSE);
    } else {
        m_Lable.MakeUpText();
    }
}

void CNewsShowView::UpdateScrollSize(CDC* pDC)
{
    if (!::IsWindow(m_hWnd))
        return;
    CSize size = m_Lable.GetTextMaxSize();
    // The band counts as scroll height because it hides that much of the view: 900 of text and a
    // band of 60 give 961, and at the end of a 400 pixel view the offset 561 plus 340 visible
    // reaches 901.
    size.cy += m_iHeaderHeight;
    size.cx += 1;
    size.cy += 1;
    if (size == m_sizeScroll)
        return;
    std::unique_ptr<CClientDC> pOwn;
    if (!pDC) {
        pOwn = std::make_unique<CClientDC>(this);
        OnPrepareDC(pOwn.get());
        pDC = pOwn.get();
    }
    pDC->SetWindowExt(size);
    SetScrollSizes(MM_TEXT, size);
    m_sizeScroll = size;
}

BOOL CNewsShowView::OnEraseBkgnd(CDC*)
{
    // OnDraw fills the whole client area itself; erasing first would flicker.
    return TRUE;
}

void CNewsShowView::DrawHeaderBand(CDC* pDC, int iWidth)
{
    if (iWidth <= 0)
        return;
    // At least one pixel, as the bitmap needs a height; with no header nothing is copied out
    // below.
    const int iBand = std::max(m_iHeaderHeight, 1);
    CDC dcMem;
    dcMem.CreateCompatibleDC(pDC);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(pDC, iWidth, iBand);
    CBitmap* pOldBmp = dcMem.SelectObject(&bmp);
    dcMem.FillSolidRect(0, 0, iWidth, iBand, kNewsBack);
    dcMem.SetBkMode(TRANSPARENT);
    {
        // The inner block ends the Graphics before BitBlt reads the bitmap, so pending GDI+
        // drawing has reached it.
        Gdiplus::Graphics g(dcMem.GetSafeHdc());
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
        int x = 20;
        if (m_pHeaderImage) {
            g.DrawImage(m_pHeaderImage.get(), 20, 10, int(m_pHeaderImage->GetWidth()),
                        int(m_pHeaderImage->GetHeight()));
            x = 20 + int(m_pHeaderImage->GetWidth()) + 8;
        }
        const CString StrFace = gFontFactory.GetExistFontName(L"微软雅黑");
        Gdiplus::FontFamily family(StrFace);
        Gdiplus::Font font(&family, 14.0f, Gdiplus::FontStyleBold, Gdiplus::UnitPoint);
        Gdiplus::RectF rcMeasured;
        g.MeasureString(kBrandCaption, -1, &font, Gdiplus::PointF(0, 0), &rcMeasured);
        Gdiplus::StringFormat fmt;
        fmt.SetAlignment(Gdiplus::StringAlignmentCenter);
        fmt.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        Gdiplus::SolidBrush brush(Gdiplus::Color(255, GetRValue(kBrandColour), GetGValue(kBrandColour),
                                                 GetBValue(kBrandColour)));
        g.DrawString(kBrandCaption, -1, &font,
                     Gdiplus::RectF(Gdiplus::REAL(x), 1.0f, rcMeasured.Width + 2, Gdiplus::REAL(iBand)), &fmt,
                     &brush);
    }
    if (m_iHeaderHeight > 0)
        pDC->BitBlt(0, 0, iWidth, m_iHeaderHeight, &dcMem, 0, 0, SRCCOPY);
    // bmp is destroyed before dcMem and must not be selected by then.
    dcMem.SelectObject(pOldBmp);
}

void CNewsShowView::OnDraw(CDC* pDC)
{
    const int iSaved = pDC->SaveDC();
    // Painted in window pixels: the band stays put while the text scrolls under it.
    pDC->SetViewportOrg(0, 0);
    CRect rcClient;
    GetClientRect(&rcClient);
    const CPoint ptScroll = GetScrollPosition();
    pDC->FillSolidRect(rcClient, kNewsBack);
    const CRect rcText(0, m_iHeaderHeight, rcClient.right, rcClient.bottom);
    m_Lable.Draw(pDC, rcText, ptScroll);
    // After the text, to cover lines scrolled up behind the band.
    DrawHeaderBand(pDC, rcClient.Width());
    pDC->SelectClipRgn(nullptr);
    pDC->RestoreDC(iSaved);
}

void CNewsShowView::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
}

void CNewsShowView::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
}

int CNewsShowView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    // Calling CWnd's version passes over CView's, which would make this the active view; SetFocus
    // still brings the wheel messages here.
    const int iResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    SetFocus();
    return iResult;
}

BOOL CNewsShowView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // Called directly, it also scrolls with Ctrl or Shift held, when CScrollView's own handler
    // would not; the default handling below then passes the wheel on to the parent.
    DoMouseWheel(nFlags, zDelta, pt);
    return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}
