/*
 * Draws small graph widgets on an off-screen surface and copies the finished picture to a target
 * DC. CreateSurface has to come before Draw, and Draw before PaintTo; without a surface, drawing
 * and copying do nothing. Each Draw begins with a background and ends with EndDraw, which puts
 * back the font and text colour that the base background left changed. Drawing uses coordinates
 * counted from the surface's own top left corner, and PaintTo alone applies its position in the
 * target. Colours come from the host view, with fixed fallbacks when there is no host.
 */
#include "ioview/panels/GraphWidgets.h"

#include "common/MemDC.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/ColorStep.h"
#include "gdiplus.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/panels/IndexSignals.h"
#include "quotemodel/Language.h"

#include <algorithm>

namespace {

// DT_VCENTER works only together with DT_SINGLELINE, so the flags belong together.
constexpr UINT kFormatCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;  // 37

void CreateArial(CFont& Font, int iHeight)
{
    // Windows matches a positive height to the character cell and a negative one to the glyphs
    // without internal leading, so -14 gives larger letters than 14.
    Font.CreateFont(iHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                    CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
}

}  // namespace

COLORREF PaneTextColor(CIoViewBase* pHost, COLORREF clrOnDark, E_SysColor eOnLight)
{
    if (!pHost)
        return clrOnDark;
    const COLORREF clrBack = pHost->GetIoViewColor(ESCBackground);
    // The weights add up to 1000, so the brightness stays within 0 to 255. A background of
    // RGB(200, 200, 200) gives 200, counts as light and takes the host's colour; black gives 0 and
    // keeps clrOnDark.
    const int iLuma = (GetRValue(clrBack) * 299 + GetGValue(clrBack) * 587 + GetBValue(clrBack) * 114) / 1000;
    return iLuma > 128 ? pHost->GetIoViewColor(eOnLight) : clrOnDark;
}

// ---- IGraph ---------------------------------------------------------------------------------------

IGraph::IGraph(CIoViewBase* pHost, int iType, const CString& StrCaption)
    : m_iType(iType), m_pHost(pHost), m_StrCaption(StrCaption)
{
    CreateArial(m_Font, 14);
}

IGraph::~IGraph()
{
    ReleaseSurface();
}

void IGraph::CreateSurface(CDC* pTarget, const CRect& rc)
{
    // The old surface goes even when the target is null, so PaintTo cannot show a picture left
    // from an earlier size.
    ReleaseSurface();
    if (!pTarget)
        return;
    m_pSurface = std::make_unique<CMemDC>(pTarget, &rc);
    // The target goes back to the host right away: the surface is copied out by PaintTo.
    m_pSurface->ReleaseTarget();
}

void IGraph::ReleaseSurface()
{
    // The saved font belongs to the surface being dropped; kept, it could be selected into the
    // next surface by EndDraw.
    m_pSavedFont = nullptr;
    m_pSurface.reset();
}

void IGraph::PaintTo(CDC* pDC)
{
    if (!m_pSurface || !pDC)
        return;
    const CRect& rc = m_pSurface->GetRect();
    // The source starts at 0, 0 because the widgets draw in local coordinates; the surface's
    // rectangle supplies the place in the target.
    pDC->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), m_pSurface.get(), 0, 0, SRCCOPY);
}

void IGraph::SetMargins(int iLeft, int iTop, int iRight, int iBottom)
{
    m_aMargins[0] = iLeft;
    m_aMargins[1] = iTop;
    m_aMargins[2] = iRight;
    m_aMargins[3] = iBottom;
}

CRect IGraph::GetLocalRect() const
{
    if (!m_pSurface)
        return CRect(0, 0, 0, 0);
    CRect rc = m_pSurface->GetRect();
    // A surface at (100, 50) to (400, 250) becomes (0, 0) to (300, 200).
    rc.OffsetRect(-rc.left, -rc.top);
    return rc;
}

CDC* IGraph::GetSurface() const
{
    return m_pSurface.get();
}

CRect IGraph::GetSurfaceRect() const
{
    return m_pSurface ? m_pSurface->GetRect() : CRect(0, 0, 0, 0);
}

CRect IGraph::ContentRect() const
{
    // Call this with a surface in place: without one the local rectangle is empty, and positive
    // margins turn its width and height negative. The callers here test the surface first.
    CRect rc = GetLocalRect();
    rc.left += m_aMargins[0];
    rc.top += m_aMargins[1];
    rc.right -= m_aMargins[2];
    rc.bottom -= m_aMargins[3];
    return rc;
}

void IGraph::DrawBackground()
{
    if (!m_pSurface)
        return;
    CDC* pDC = m_pSurface.get();
    const CRect R = GetLocalRect();
    const COLORREF clrBand = m_pHost ? m_pHost->GetIoViewColor(ESCGridSelected) : RGB(0, 0, 0);
    const COLORREF clrBody = m_pHost ? m_pHost->GetIoViewColor(ESCBackground) : RGB(0, 0, 0);
    // The local rectangle starts at x 0, so kBandWidth serves both as the band's width and as the
    // left edge of the body.
    pDC->FillSolidRect(CRect(R.left, R.top, kBandWidth, R.bottom), clrBand);
    pDC->FillSolidRect(CRect(kBandWidth, R.top, R.right, R.bottom), clrBody);

    CPen Pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* pOldPen = pDC->SelectObject(&Pen);
    // Unlike the pen, the font and the text colour stay in the surface after this method, so the
    // widget's own drawing can use them. EndDraw must follow to put the old ones back.
    m_pSavedFont = pDC->SelectObject(&m_Font);
    m_clrSavedText = pDC->SetTextColor(m_clrText);
    const auto Line = [pDC](int x1, int y1, int x2, int y2) {
        pDC->MoveTo(x1, y1);
        pDC->LineTo(x2, y2);
    };
    // Margins also decide on the border: a side whose margin is 0 gets no line.
    if (m_aMargins[0])
        Line(R.left, R.top, R.left, R.bottom);
    if (m_aMargins[1])
        Line(R.left, R.top, R.right, R.top);
    if (m_aMargins[2])
        Line(R.right, R.top, R.right, R.bottom);
    if (m_aMargins[3])
        Line(R.left, R.bottom, R.right, R.bottom);
    Line(kBandDivider, R.top, kBandDivider, R.bottom);
    // The pen is local and must be out of the DC before its destructor deletes it.
    pDC->SelectObject(pOldPen);
}

void IGraph::EndDraw()
{
    if (!m_pSurface)
        return;
    // The pointer is null after the background of CCaptionGraph, which leaves no font selected.
    // Clearing it below keeps a second call from selecting an old font again.
    if (m_pSavedFont)
        m_pSurface->SelectObject(m_pSavedFont);
    m_pSavedFont = nullptr;
    m_pSurface->SetTextColor(m_clrSavedText);
}

std::vector<Gdiplus::RectF> IGraph::CaptionRows(const CRect& rcContent, int iChars, float fRowHeight)
{
    std::vector<Gdiplus::RectF> aRows;
    if (iChars <= 0)
        return aRows;
    // A long caption closes its gaps rather than running off the widget.
    float fGap = float(kCaptionGap);
    // The gap shrinks to what the characters leave over: four rows of 20 in a height of 89 leave
    // 9, so the three gaps are 3 each. If the characters alone are too tall the gap stops at 0.
    // The test for more than one character also prevents a division by zero.
    if (iChars > 1 && float(iChars) * fRowHeight + float(iChars - 1) * fGap > float(rcContent.Height()))
        fGap = std::max(0.f, (float(rcContent.Height()) - float(iChars) * fRowHeight) / float(iChars - 1));
    const float fTotal = float(iChars) * fRowHeight + float(iChars - 1) * fGap;
    // The column is centred in the content height; rows taller than that make y0 negative, as 80
    // in a height of 60 gives -10.
    const float y0 = (float(rcContent.Height()) - fTotal) / 2.f;
    // In a narrow widget the column is limited to a third of the content: a width of 90 allows 30,
    // less 3 gives 27, provided the band is no narrower than 30.
    const float fWidth = float(std::min<int>(kBandWidth, rcContent.Width() / 3) - 3);
    for (int i = 0; i < iChars; ++i)
        aRows.emplace_back(float(rcContent.left), y0 + float(i) * (fRowHeight + fGap), fWidth, fRowHeight);
    return aRows;
}

void IGraph::DrawVerticalCaption(Gdiplus::Graphics& Graphics, CFont& Font)
{
    if (!m_pSurface || m_StrCaption.IsEmpty())
        return;
    LOGFONT lf{};
    Font.GetLogFont(&lf);
    // GDI+ cannot use the CFont itself, so an equal font is built from its LOGFONT.
    Gdiplus::Font GdiFont(m_pSurface->m_hDC, &lf);
    const COLORREF clrText = PaneTextColor(m_pHost, RGB(200, 200, 200));
    Gdiplus::SolidBrush Brush(Gdiplus::Color(255, GetRValue(clrText), GetGValue(clrText), GetBValue(clrText)));
    Gdiplus::StringFormat Format;
    Format.SetAlignment(Gdiplus::StringAlignmentCenter);
    Format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::RectF Box;
    // One full-width character sets the row height for the whole caption, so the rows are evenly
    // spaced whatever characters it holds.
    Graphics.MeasureString(L"中", 1, &GdiFont, Gdiplus::PointF(0, 0), &Box);
    const CString StrCaption = LgConvertTS(m_StrCaption);
    // Rows are counted from the converted text, which is also the one drawn, so each row index is
    // valid in the string.
    const std::vector<Gdiplus::RectF> aRows = CaptionRows(ContentRect(), StrCaption.GetLength(), Box.Height);
    for (size_t i = 0; i < aRows.size(); ++i) {
        const wchar_t ch = StrCaption[int(i)];
        Graphics.DrawString(&ch, 1, &GdiFont, aRows[i], &Format, &Brush);
    }
}

// ---- CCaptionGraph ------------------------------------------------------------------------------

CCaptionGraph::CCaptionGraph(CIoViewBase* pHost) : IGraph(pHost, EGTCaption, L"提示，以下数据仅供参考") {}

void CCaptionGraph::DrawBackground()
{
    // A plain fill replaces the base background: no side band, divider or border, and no font or
    // colour saved for EndDraw.
    if (m_pSurface)
        m_pSurface->FillSolidRect(GetLocalRect(), m_pHost ? m_pHost->GetIoViewColor(ESCBackground) : RGB(0, 0, 0));
}

void CCaptionGraph::Draw()
{
    DrawBackground();
    if (m_pSurface) {
        CDC* pDC = m_pSurface.get();
        // Since the background saved nothing, colour, mode and font are saved and restored here.
        const COLORREF clrOld = pDC->SetTextColor(PaneTextColor(m_pHost, RGB(249, 249, 148), ESCSpecialText));
        const int iOldMode = pDC->SetBkMode(TRANSPARENT);
        CFont* pOldFont = pDC->SelectObject(&m_Font);
        CRect R = GetLocalRect();
        pDC->DrawText(LgConvertTS(m_StrCaption), &R, kFormatCentred);
        pDC->SelectObject(pOldFont);
        pDC->SetBkMode(iOldMode);
        pDC->SetTextColor(clrOld);
    }
    EndDraw();
}

// ---- CAnalysisGraph -----------------------------------------------------------------------------

CAnalysisGraph::CAnalysisGraph(CIoViewBase* pHost, int iType, const CString& StrCaption)
    : IGraph(pHost, iType, StrCaption)
{
    CreateArial(m_FontCaption, 14);
}

CAnalysisGraph::CAnalysisGraph(CIoViewBase* pHost) : CAnalysisGraph(pHost, EGTTrend, index_signals::kTrendCaption) {}

void CAnalysisGraph::AddImage(int iKey, Gdiplus::Image* pImage)
{
    // A new image under a used key replaces the entry, but m_pCurrentImage keeps the earlier
    // pointer until SelectImage is called again.
    m_mapImages[iKey] = pImage;
}

void CAnalysisGraph::SelectImage(int iKey)
{
    // Cleared first, so an unknown key shows no image instead of the previous one.
    m_pCurrentImage = nullptr;
    const auto it = m_mapImages.find(iKey);
    if (it != m_mapImages.end())
        m_pCurrentImage = it->second;
}

Gdiplus::Image* CAnalysisGraph::GetImage(int iKey) const
{
    const auto it = m_mapImages.find(iKey);
    return it != m_mapImages.end() ? it->second : nullptr;
}

CRect CAnalysisGraph::MiddleThird(const CRect& rcContent)
{
    CRect rc(rcContent);
    // The division rounds down and the middle part takes the remainder: a width of 100 loses 33 on
    // each side and keeps 34.
    const int iThird = rcContent.Width() / 3;
    rc.left += iThird;
    rc.right -= iThird;
    return rc;
}

CRect CAnalysisGraph::ImageRect(const CRect& rcArea, int iWidth, int iHeight)
{
    // The image is centred at its own size, never scaled: 40 by 60 in an area of 100 by 100 starts
    // 30 in and 20 down. A larger image starts at the area's top left corner and reaches past its
    // right or bottom edge.
    const int dx = std::max(0, (rcArea.Width() - iWidth) / 2);
    const int dy = std::max(0, (rcArea.Height() - iHeight) / 2);
    return CRect(rcArea.left + dx, rcArea.top + dy, rcArea.left + dx + iWidth, rcArea.top + dy + iHeight);
}

void CAnalysisGraph::Draw()
{
    DrawBackground();
    if (m_pSurface) {
        Gdiplus::Graphics Graphics(m_pSurface->m_hDC);
        // GDI+ reports a failed load through the status rather than an exception, so it is asked
        // before the size is used. The caption is drawn with or without an image.
        if (m_pCurrentImage && m_pCurrentImage->GetLastStatus() == Gdiplus::Ok) {
            const CRect rcImage = ImageRect(MiddleThird(ContentRect()), int(m_pCurrentImage->GetWidth()),
                                            int(m_pCurrentImage->GetHeight()));
            DrawImage(Graphics, m_pCurrentImage, rcImage, 1, 0, FALSE);
        }
        DrawVerticalCaption(Graphics, m_FontCaption);
    }
    EndDraw();
}

CSuggestVolumnGraph::CSuggestVolumnGraph(CIoViewBase* pHost) : CAnalysisGraph(pHost, EGTPosition, L"建议仓位") {}

// ---- CDKMoneyGraph ------------------------------------------------------------------------------

CDKMoneyGraph::CDKMoneyGraph(CIoViewBase* pHost) : IGraph(pHost, EGTDKMoney, L"多空资金")
{
    CreateArial(m_FontBar, -14);
    CreateArial(m_FontLabel, -14);
}

void CDKMoneyGraph::SetData(float fLongAmount, float fShortAmount, float fLongPercent, float fShortPercent)
{
    // The order is fixed: amounts in 0 and 1, percentages in 2 and 3, the long side first in each
    // pair. Draw picks the values by these indexes.
    m_afData[0] = fLongAmount;
    m_afData[1] = fShortAmount;
    m_afData[2] = fLongPercent;
    m_afData[3] = fShortPercent;
}

bool CDKMoneyGraph::HasData() const
{
    // A single zero hides the bars and labels of both sides.
    return m_afData[0] != 0 && m_afData[1] != 0 && m_afData[2] != 0 && m_afData[3] != 0;
}

CDKMoneyGraph::T_Layout CDKMoneyGraph::CalcLayout(const CRect& C)
{
    T_Layout L;
    CRect W(C.left + 20, C.top + 10, C.right, C.bottom - 10);
    // The outer thirds stay free, the left one for the caption. Content of 300 by 200 at the
    // origin gives a work area from x 120 to 200 and y 10 to 190, split at 160. The bars then span
    // y 20 to 150 and the labels the last 40 pixels, 150 to 190.
    W.left += C.Width() / 3;
    W.right -= C.Width() / 3;
    const int mid = W.left + W.Width() / 2;
    L.m_rcWork = W;
    L.m_rcLongBar.SetRect(W.left, 20, mid, W.bottom - 40);
    L.m_rcShortBar.SetRect(mid, 20, W.right, W.bottom - 40);
    L.m_rcLongText.SetRect(W.left, W.top, mid, 20);
    L.m_rcShortText.SetRect(mid, W.top, W.right, 20);
    L.m_rcLongLabel.SetRect(W.left, W.bottom - 40, mid, W.bottom);
    L.m_rcShortLabel.SetRect(mid, W.bottom - 40, W.right, W.bottom);
    return L;
}

CRect CDKMoneyGraph::BarRect(const CRect& rcArea, float fPercent)
{
    if (fPercent > 100.f)
        fPercent = 100.f;
    // Zero, negative and minute percentages count as 1, so a bar area 130 pixels high still shows
    // one row.
    if (fPercent < 0.00001f)
        fPercent = 1.f;
    CRect rc(rcArea);
    rc.top = rc.bottom - int(float(rcArea.Height()) * fPercent / 100.f);
    rc.left += rcArea.Width() / 3;
    // The width is a third of what remains after the left edge has moved, not of the whole area:
    // with 40 pixels the edge moves 13, and 27 / 3 gives a bar 9 wide.
    rc.right = rc.left + (rcArea.right - rc.left) / 3;
    return rc;
}

void CDKMoneyGraph::DrawBar(CDC* pDC, const CRect& rcArea, float fAmount, float fPercent, CRect rcText,
                            COLORREF clrText, COLORREF clrFrom, COLORREF clrTo)
{
    // RestoreDC at the end undoes fonts, colours and background mode in one step, so nothing set
    // here reaches the next bar or label.
    const int iSaved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    if (m_pHost) {
        pDC->SetBkColor(m_pHost->GetIoViewColor(ESCBackground));
        pDC->SelectObject(m_pHost->GetIoViewFontObject(ESFSmall));
    }
    const CString StrText = Float2String(fAmount, 2, true, true, false);
    const CSize szText = pDC->GetTextExtent(StrText);
    const CRect rcBar = BarRect(rcArea, fPercent);
    CColorStep Step;
    // The colour range has as many steps as the bar has rows, so the gradient spans the full
    // height whatever the percentage. Rows are filled upwards from y = rcBar.bottom.
    Step.InitColorRange(clrFrom, clrTo, rcBar.Height(), true);
    for (int i = 0; i < rcBar.Height(); ++i)
        pDC->FillSolidRect(rcBar.left, rcBar.bottom - i, rcBar.Width(), 1, Step.NextColor());
    // Of the rectangle passed in, just left and right survive: the text is set directly on top of
    // the bar and rises with it.
    rcText.bottom = rcBar.top;
    rcText.top = rcBar.top - szText.cy;
    pDC->SelectObject(&m_FontBar);
    pDC->SetTextColor(clrText);
    // The amount is wider than its half of the widget at times: shown whole, not cut.
    pDC->DrawText(StrText, &rcText, kFormatCentred | DT_NOCLIP);
    pDC->RestoreDC(iSaved);
}

void CDKMoneyGraph::DrawSideLabel(CDC* pDC, const CRect& rcArea, float fPercent, COLORREF clrDot, COLORREF clrText,
                                  bool bLong)
{
    CFont* pFont0 = m_pHost ? m_pHost->GetIoViewFontObject(ESFNormal) : &m_FontLabel;
    CFont* pFont1 = m_pHost ? m_pHost->GetIoViewFontObject(ESFSmall) : &m_FontLabel;
    const CString StrText = Float2String(fPercent, 2, true, false, true);
    // The percentage is measured in the font it is later drawn with, so that font is selected
    // before the size is taken.
    CFont* pOldFont = pDC->SelectObject(pFont0);
    const CSize szText = pDC->GetTextExtent(StrText);
    const int iOldMode = pDC->SetBkMode(TRANSPARENT);

    CRect rcUpper(rcArea.left, rcArea.top, rcArea.right, rcArea.top + rcArea.Height() / 2);
    pDC->SelectObject(pFont1);
    pDC->SetTextColor(PaneTextColor(m_pHost, RGB(220, 220, 220)));
    pDC->DrawText(LgConvertTS(bLong ? L"多方" : L"空方"), &rcUpper, kFormatCentred);

    {
        // The scope ends the GDI+ object before GDI draws on the same DC again, so the two do not
        // interleave.
        Gdiplus::Graphics Graphics(pDC->m_hDC);
        Graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        Gdiplus::SolidBrush Brush(Gdiplus::Color(255, GetRValue(clrDot), GetGValue(clrDot), GetBValue(clrDot)));
        // The dot's left offset is half of what the width leaves after dot and text: 100 less 10
        // and 40 gives 25.
        const int x = rcArea.left + (rcArea.Width() - 10 - szText.cx) / 2;
        const int y = rcArea.top + (rcArea.Height() - 10 - szText.cy) / 2;
        Graphics.FillEllipse(&Brush, x, y, 10, 10);
    }

    CRect rcLower(rcArea.left, rcArea.top + rcArea.Height() / 2, rcArea.right, rcArea.bottom);
    pDC->SelectObject(pFont0);
    pDC->SetTextColor(clrText);
    pDC->DrawText(StrText, &rcLower, kFormatCentred);
    pDC->SetBkMode(iOldMode);
    pDC->SelectObject(pOldFont);
}

void CDKMoneyGraph::Draw()
{
    DrawBackground();
    if (m_pSurface) {
        CDC* pDC = m_pSurface.get();
        const T_Layout L = CalcLayout(ContentRect());
        // Without complete data the widget still shows its background and caption.
        if (HasData()) {
            const COLORREF clrText = PaneTextColor(m_pHost, RGB(220, 220, 220));
            DrawBar(pDC, L.m_rcLongBar, m_afData[0], m_afData[2], L.m_rcLongText, clrText, RGB(246, 48, 62),
                    RGB(255, 76, 34));
            DrawBar(pDC, L.m_rcShortBar, m_afData[1], m_afData[3], L.m_rcShortText, clrText, RGB(35, 196, 89),
                    RGB(23, 189, 78));
            CPen Pen(PS_SOLID, 1, RGB(140, 140, 140));
            CPen* pOldPen = pDC->SelectObject(&Pen);
            // This line lies on the row where both bars begin, so it is drawn after them to stay
            // unbroken. The 40 pixels must match the label height in CalcLayout.
            pDC->MoveTo(L.m_rcWork.left, L.m_rcWork.bottom - 40);
            pDC->LineTo(L.m_rcWork.right, L.m_rcWork.bottom - 40);
            pDC->SelectObject(pOldPen);
            CFont* pOldFont = pDC->SelectObject(&m_FontLabel);
            DrawSideLabel(pDC, L.m_rcLongLabel, m_afData[2], RGB(255, 76, 34), RGB(247, 52, 58), true);
            DrawSideLabel(pDC, L.m_rcShortLabel, m_afData[3], RGB(23, 189, 78), RGB(24, 191, 80), false);
            pDC->SelectObject(pOldFont);
        }
        // Created after the GDI drawing is finished, and gone at the end of the block before
        // EndDraw changes the DC.
        Gdiplus::Graphics Graphics(pDC->m_hDC);
        DrawVerticalCaption(Graphics, m_FontLabel);
    }
    EndDraw();
}
