/*
 * Draws the long and short sides of one merchandise as two upright columns with their percentages,
 * standing on a base line above a legend. A change of merchandise clears m_Money and sends a
 * request, which a timer and activation repeat. Replies enter through OnVDataPluginResp, are
 * dropped unless they belong to the current merchandise, and otherwise overwrite m_Money and
 * invalidate the window. OnPaint then combines m_Money with m_Layout, which OnSize must have
 * computed before from the client size and the normal font's height.
 */
#include "ioview/panels/IoViewDKMoney.h"

#include "common/MemDC.h"
#include "ctrlpack/ColorStep.h"
#include "ioview/panels/GraphWidgets.h"
#include "gdiplus.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

using namespace index_signals;

namespace {

// DT_NOCLIP matters for the long side, whose value box is only 20 pixels wide: the percentage runs
// past it instead of being cut.
constexpr UINT kFormatValue = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;  // 293
constexpr UINT kFormatName = DT_LEFT | DT_VCENTER | DT_SINGLELINE;                 // 36

// The negative height asks for a character height of 14 units without internal leading, not a cell
// height.
void CreateMoneyFont(CFont& Font, int iWeight)
{
    Font.CreateFont(-14, 0, 0, 0, iWeight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                    CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
}

// COLORREF and GDI+ order their colour bytes differently, so the channels are passed one by one;
// 255 makes the colour opaque.
Gdiplus::Color GdiColor(COLORREF clr)
{
    return Gdiplus::Color(255, GetRValue(clr), GetGValue(clr), GetBValue(clr));
}

// Caps the upper end only; negative values pass through, and DrawBar draws no column for them.
float Clamped(float fPercent)
{
    return fPercent > 100.f ? 100.f : fPercent;
}

}  // namespace

IMPLEMENT_DYNCREATE(CIoViewDKMoney, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewDKMoney, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CIoViewDKMoney::CIoViewDKMoney()
{
    CreateMoneyFont(m_FontNormal, FW_NORMAL);
    CreateMoneyFont(m_FontBold, FW_BOLD);
}

CIoViewDKMoney::~CIoViewDKMoney() = default;

int CIoViewDKMoney::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    ClearFigures();
    SetTimer(kTimerRequest, kTimerRequestMs, nullptr);
    return 0;
}

void CIoViewDKMoney::ClearFigures()
{
    m_Money.m_fLongAmount = m_Money.m_fShortAmount = 0;
    m_Money.m_fLongPercent = m_Money.m_fShortPercent = 0;
}

// Tests the amounts, not the percentages: a side at zero beside a non-zero other side still shows
// 0.00%, while two zero amounts show "--".
bool CIoViewDKMoney::HasFigures() const
{
    return m_Money.m_fLongAmount != 0 || m_Money.m_fShortAmount != 0;
}

// Takes a 10 pixel margin, two text lines plus 4 for the legend and one line plus 4 above the
// columns, then splits the width into tenths. A 320 x 220 client with cy0 = 16 gives a legend from
// y 174 to 210 and columns from y 30 to 174, the long one at x 100 to 130, the short one at 190 to
// 220.
CIoViewDKMoney::T_Layout CIoViewDKMoney::CalcLayout(const CRect& rcClient, int cy0)
{
    T_Layout L;
    CRect C(rcClient);
    C.DeflateRect(10, 10);
    L.m_rcLegend.SetRect(C.left, C.bottom - 2 * cy0 - 4, C.right, C.bottom);
    const CRect B(C.left, C.top + cy0 + 4, C.right, L.m_rcLegend.top);
    const int u = B.Width() / 10;
    L.m_rcLong.SetRect(B.left + 3 * u, B.top, B.left + 4 * u, B.bottom);
    L.m_rcShort.SetRect(B.left + 6 * u, B.top, B.left + 7 * u, B.bottom);
    return L;
}

void CIoViewDKMoney::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    CDC* pDC = GetDC();
    if (!pDC)
        return;
    // The height must be measured with the view's normal font, so that font is selected first and
    // the old one put back before the DC is released.
    CFont* pOld = pDC->SelectObject(GetIoViewFontObject(ESFNormal));
    const int cy0 = pDC->GetTextExtent(L"字").cy;
    pDC->SelectObject(pOld);
    ReleaseDC(pDC);
    CRect rcClient;
    GetClientRect(&rcClient);
    m_Layout = CalcLayout(rcClient, cy0);
}

void CIoViewDKMoney::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerRequest)
        RequestViewData();
    CIoViewBase::OnTimer(nIDEvent);
}

// OnPaint fills the whole client area itself, so erasing here would only add flicker.
BOOL CIoViewDKMoney::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// The column keeps its foot and grows upwards. For a column from y 30 to 174, 25% gives 36 pixels
// and a top of 138. The height is truncated, so a tiny share can come out as 0 pixels.
CRect CIoViewDKMoney::BarRect(const CRect& rcColumn, float fPercent)
{
    CRect rc(rcColumn);
    rc.top = rc.bottom - int(float(rcColumn.Height()) * Clamped(fPercent) / 100.f);
    return rc;
}

CString CIoViewDKMoney::PercentText(float fPercent) const
{
    if (!HasFigures())
        return L"--";
    CString Str;
    Str.Format(L"%.2f%%", double(Clamped(fPercent)));
    return Str;
}

void CIoViewDKMoney::OnPaint()
{
    // Constructed before the early return because it validates the update region; otherwise
    // Windows would keep sending WM_PAINT during a drag.
    CPaintDC dc(this);
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rcClient;
    GetClientRect(&rcClient);
    CMemDC dcMem(&dc, &rcClient);
    dcMem.FillSolidRect(rcClient, GetIoViewColor(ESCBackground));
    dcMem.SetBkMode(TRANSPARENT);
    if (!m_pMerchXml)
        return;

    CFont* pOldFont = dcMem.SelectObject(&m_FontBold);
    // szChar is measured on dc, not on dcMem, so the bold font has to be selected there too.
    dc.SelectObject(&m_FontBold);
    const CSize szChar = dc.GetTextExtent(L"字");
    // The value's box ends level with the column's top, so the text rises with the figure: left of
    // the long column, right of the short one.
    const auto ValueRect = [&](const CRect& rcColumn, float fPercent, bool bLong) {
        CRect rc;
        rc.bottom = rcColumn.bottom - int(float(rcColumn.Height()) * Clamped(fPercent) / 100.f);
        rc.top = rc.bottom - int(float(szChar.cy) * 1.2f);
        if (bLong) {
            rc.right = rcColumn.left - 5;
            rc.left = rc.right - 20;
        } else {
            rc.left = rcColumn.right + 5;
            rc.right = rc.left + 2 * szChar.cx;
        }
        return rc;
    };
    const CRect& rcLong = m_Layout.m_rcLong;
    const CRect& rcShort = m_Layout.m_rcShort;
    DrawBar(&dcMem, rcLong, m_Money.m_fLongPercent, ValueRect(rcLong, m_Money.m_fLongPercent, true), RGB(246, 48, 62),
            RGB(255, 76, 34));
    DrawBar(&dcMem, rcShort, m_Money.m_fShortPercent, ValueRect(rcShort, m_Money.m_fShortPercent, false),
            RGB(20, 188, 76), RGB(50, 204, 102));

    CPen Pen(PS_SOLID, 1, RGB(48, 48, 54));
    CPen* pOldPen = dcMem.SelectObject(&Pen);
    const int iTenth = rcClient.Width() / 10;
    // Drawn after the columns because DrawBar's first row lies on y = rcColumn.bottom, the very
    // row of this line.
    dcMem.MoveTo(iTenth, rcLong.bottom);
    dcMem.LineTo(iTenth * 9, rcLong.bottom);
    dcMem.SelectObject(pOldPen);

    dcMem.SelectObject(&m_FontNormal);
    DrawLegend(&dcMem, m_Layout.m_rcLegend, RGB(230, 70, 70), RGB(51, 204, 102));
    dcMem.SelectObject(pOldFont);
}

void CIoViewDKMoney::DrawBar(CDC* pDC, const CRect& rcColumn, float fPercent, const CRect& rcValue, COLORREF clrFrom,
                             COLORREF clrTo)
{
    // Font, colours and background mode changed below are all undone by RestoreDC, so the caller's
    // selections survive.
    const int iSaved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetBkColor(GetIoViewColor(ESCBackground));
    // Without figures, or for a side with none of them, no column stands for a value.
    if (HasFigures() && fPercent >= 0.00001f) {
        Gdiplus::Graphics Graphics(pDC->m_hDC);
        Graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        const CRect rcBar = BarRect(rcColumn, fPercent);
        const int h = rcBar.Height();
        CColorStep Step;
        Step.InitColorRange(clrFrom, clrTo, h, true);
        // Fills row by row from the foot, one colour step per row. With a rounded top and h = 36,
        // rows 0 to 33 are filled, then at i = 33 a cap of height 4 closes the column and ends the
        // loop. Otherwise the rows run up to i = h - 1.
        for (int i = 0; i < h; ++i) {
            const COLORREF clr = Step.NextColor();
            pDC->FillSolidRect(rcBar.left, rcBar.bottom - i, rcBar.Width(), 1, clr);
            if (HasRoundTop(h) && i > h - 4) {
                // The width is one less because the outline also covers the pixel at x + w, which
                // would otherwise stick out of the column.
                FillRoundTop(Graphics, clr, rcBar.left, rcBar.top, rcBar.Width() - 1, rcBar.Height() - i + 1);
                StrokeRoundTop(Graphics, clr, rcBar.left, rcBar.top, rcBar.Width() - 1, rcBar.Height() - i + 1);
                break;
            }
        }
    }
    // Outside the condition above, so "--" or 0.00% appears even where no column is drawn.
    pDC->SelectObject(&m_FontBold);
    pDC->SetTextColor(PaneTextColor(this, RGB(220, 220, 220)));
    CRect rcText(rcValue);
    pDC->DrawText(PercentText(fPercent), &rcText, kFormatValue);
    pDC->RestoreDC(iSaved);
}

// Angles run clockwise from the right, so the two pies are the upper left and upper right quarters
// of 4 pixel circles. The two overlapping rectangles fill the rest and leave the corner pixels to
// the pies.
void CIoViewDKMoney::FillRoundTop(Gdiplus::Graphics& Graphics, COLORREF clr, int x, int y, int w, int h)
{
    Gdiplus::SolidBrush Brush(GdiColor(clr));
    Graphics.FillPie(&Brush, x, y, 4, 4, 180.f, 90.f);
    Graphics.FillPie(&Brush, x + w - 4, y, 4, 4, 270.f, 90.f);
    Graphics.FillRectangle(&Brush, x, y + 1, w, h - 2);
    Graphics.FillRectangle(&Brush, x + 1, y, w - 2, h - 2);
}

// The straight edges stop 2 pixels short of the corners, the radius of the arcs that join them.
void CIoViewDKMoney::StrokeRoundTop(Gdiplus::Graphics& Graphics, COLORREF clr, int x, int y, int w, int h)
{
    Graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    Gdiplus::Pen Pen(GdiColor(clr), 1.f);
    Graphics.DrawLine(&Pen, x + 2, y, x + w - 2, y);
    Graphics.DrawLine(&Pen, x + 2, y + h, x + w - 2, y + h);
    Graphics.DrawLine(&Pen, x, y + 2, x, y + h - 2);
    Graphics.DrawLine(&Pen, x + w, y + 2, x + w, y + h - 2);
    Graphics.DrawArc(&Pen, x, y, 4, 4, 180.f, 90.f);
    Graphics.DrawArc(&Pen, x + w - 4, y, 4, 4, 270.f, 90.f);
}

// Places each name, with its swatch to the left, around the middle of its column. With the long
// column at x 100 to 130 and cx = 12, lw is 53, the name spans 113 to 141 and the swatch starts at
// 98.
CIoViewDKMoney::T_Legend CIoViewDKMoney::CalcLegend(const T_Layout& Layout, int cx, int cy)
{
    T_Legend L;
    const double c = cx;
    const int lw = int(c * 1.2 * 2 + c * 1.2 + 10);
    const CRect& rcLong = Layout.m_rcLong;
    const CRect& rcShort = Layout.m_rcShort;
    const int xL = rcLong.right - rcLong.Width() / 2 + lw / 2;
    const int xS = rcShort.right - rcShort.Width() / 2 + lw / 2;
    const int iNameWidth = int(c * 1.2 * 2);
    const int iTop = Layout.m_rcLegend.top;
    L.m_rcLongName.SetRect(xL - iNameWidth, iTop, xL, iTop + cy + 4);
    L.m_rcShortName.SetRect(xS - iNameWidth, iTop, xS, iTop + cy + 4);
    // The long swatch is the leftmost, so its position decides for both: either two swatches are
    // shown or none.
    L.m_bSwatches = L.m_rcLongName.left - c * 1.2 > 0;
    if (L.m_bSwatches) {
        const int iSwatchTop = L.m_rcLongName.top + (L.m_rcLongName.Height() - 10) / 2;
        const int iLong = int(L.m_rcLongName.left - c * 1.2);
        const int iShort = int(L.m_rcShortName.left - c * 1.2);
        L.m_rcLongSwatch.SetRect(iLong, iSwatchTop, iLong + 10, iSwatchTop + 10);
        L.m_rcShortSwatch.SetRect(iShort, iSwatchTop, iShort + 10, iSwatchTop + 10);
    }
    return L;
}

void CIoViewDKMoney::DrawLegend(CDC* pDC, const CRect& rcLegend, COLORREF clrLong, COLORREF clrShort)
{
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetBkColor(GetIoViewColor(ESCBackground));
    CFont* pOldFont = pDC->SelectObject(GetIoViewFontObject(ESFSmall));
    const CSize szChar = pDC->GetTextExtent(L"字");
    // Works on a copy so that the legend area passed in applies without changing m_Layout.
    T_Layout Layout = m_Layout;
    Layout.m_rcLegend = rcLegend;
    T_Legend L = CalcLegend(Layout, szChar.cx, szChar.cy);
    pDC->SetTextColor(PaneTextColor(this, RGB(220, 220, 220)));
    pDC->DrawText(LgConvertTS(L"多方"), &L.m_rcLongName, kFormatName);
    pDC->DrawText(LgConvertTS(L"空方"), &L.m_rcShortName, kFormatName);
    if (L.m_bSwatches) {
        const auto Swatch = [pDC](const CRect& rc, COLORREF clr) {
            CPen Pen(PS_SOLID, 1, clr);
            CBrush Brush(clr);
            // Pen and brush are deselected again before they go out of scope, since GDI objects
            // must not be deleted while selected into a DC.
            CPen* pOldPen = pDC->SelectObject(&Pen);
            CBrush* pOldBrush = pDC->SelectObject(&Brush);
            pDC->RoundRect(rc, CPoint(5, 5));
            pDC->SelectObject(pOldBrush);
            pDC->SelectObject(pOldPen);
        };
        Swatch(L.m_rcLongSwatch, clrLong);
        Swatch(L.m_rcShortSwatch, clrShort);
    }
    pDC->SelectObject(pOldFont);
}

// ---- data ---------------------------------------------------------------------------------------------

void CIoViewDKMoney::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    // Null or the merchandise already shown changes nothing, so existing figures stay on screen.
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    (void)iMarketId, (void)StrMerchCode;
    m_pMerchXml = pMerch;
    m_aSmartAttendMerchs.RemoveAll();
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, EDSTGeneral));
    // Cleared before the request, so the previous merchandise's figures never stand under the new
    // one while the reply is awaited.
    ClearFigures();
    RequestViewData();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CIoViewDKMoney::RequestViewData()
{
    SendDKMoneyRequest(DocumentCenter(), m_pMerchXml);
}

void CIoViewDKMoney::OnVDataPluginResp(const CMmiQuotePluginBase* pResp)
{
    if (const auto* pMoney = PluginCast<CMmiRespDKMoney>(pResp))
        UpdateDKMoney(*pMoney);
}

// A reply for another merchandise, such as a late one after a change, is ignored. The figures
// arrive as long amount, short amount, long percent, short percent; the percentages are taken
// over, not computed here.
void CIoViewDKMoney::UpdateDKMoney(const CMmiRespDKMoney& Resp)
{
    if (!IsDKMoneyOf(Resp, m_pMerchXml))
        return;
    float aFigures[4];
    DKMoneyFigures(Resp, aFigures);
    m_Money.m_fLongAmount = aFigures[0];
    m_Money.m_fShortAmount = aFigures[1];
    m_Money.m_fLongPercent = aFigures[2];
    m_Money.m_fShortPercent = aFigures[3];
    if (m_hWnd)
        Invalidate(FALSE);
}

// Decides by the service type alone; the merchandise is not looked at.
BOOL CIoViewDKMoney::IsAttendData(CMerch*, E_DataServiceType eDataServiceType)
{
    return (int(eDataServiceType) & kAttendMask) ? TRUE : FALSE;
}

void CIoViewDKMoney::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    if (m_hWnd)
        Invalidate(TRUE);
}

void CIoViewDKMoney::OnIoViewActive()
{
    if (m_hWnd)
        SetFocus();
    m_bActive = IsActiveInFrame() ? TRUE : FALSE;
    RequestLastIgnoredReqData();
    SetChildFrameTitle();
    if (m_hWnd)
        Invalidate(TRUE);
    RequestViewData();
}

void CIoViewDKMoney::OnIoViewDeactive()
{
    m_bActive = FALSE;
    if (m_hWnd)
        Invalidate(TRUE);
}

bool CIoViewDKMoney::FromXml(TiXmlElement* pElement)
{
    int iMarketId = -1;
    CString StrCode;
    CMerch* pMerch = nullptr;
    if (!SignalViewFromXml(this, pElement, kXmlName, iMarketId, StrCode, pMerch))
        return false;
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    // Runs even when the call above returned early because the merchandise was unchanged.
    OnVDataForceUpdate();
    return true;
}
