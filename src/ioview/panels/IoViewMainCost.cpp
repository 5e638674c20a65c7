/*
 * Draws the cost levels of one merchandise against its price and keeps the figures, the geometry
 * and the painting apart. A merchandise change clears the figures, and a day-bar update for the
 * current merchandise runs Compute, which takes the levels from a formula's output and the price
 * from the realtime record. Both then call Layout, which turns figures and client size into
 * rectangles and dot positions, and OnPaint only reads what Layout stored. Whatever changes a
 * figure or the window size must therefore run Layout before the next paint, or the dots stand at
 * old places.
 */
#include "ioview/panels/IoViewMainCost.h"

#include "centerhub/AbsCenterManager.h"
#include "common/MemDC.h"
#include "indicalc/FormulaLib.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

IMPLEMENT_DYNCREATE(CIoViewMainCost, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewMainCost, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

const COLORREF kCostAboveColor = RGB(185, 250, 0);
const COLORREF kCostBelowColor = RGB(255, 17, 50);
const COLORREF kLegendAboveColor = RGB(185, 252, 0);
const COLORREF kLegendBelowColor = RGB(255, 71, 90);

std::string MainCostUtf8(const CString& Str)
{
    return std::string(CW2A(Str, CP_UTF8));
}

// The extra 1 on the right and bottom is there because Ellipse leaves those edges out: r = 2 gives
// a dot 5 pixels wide, centred on pt. The old pen and brush go back before the local ones are
// destroyed, since a GDI object must not be deleted while it is selected.
void MainCostDot(CDC& dc, CPoint pt, int r, COLORREF clr)
{
    CPen Pen(PS_SOLID, 1, clr);
    CBrush Brush(clr);
    CPen* pOldPen = dc.SelectObject(&Pen);
    CBrush* pOldBrush = dc.SelectObject(&Brush);
    dc.Ellipse(pt.x - r, pt.y - r, pt.x + r + 1, pt.y + r + 1);
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldBrush);
}

// On a light background the fixed light greens are unreadable as text: a darker pair there.
bool MainCostLightBack(COLORREF clr)
{
    // The three weights add up to 1000, so brightness runs from 0 for black to 255000 for white
    // and the test needs no floating point. White is light at 255000 > 128000; RGB(100, 100, 100)
    // gives 100000 and counts as dark.
    return GetRValue(clr) * 299 + GetGValue(clr) * 587 + GetBValue(clr) * 114 > 128 * 1000;
}

// Any colour that is not one of the two "above" colours is taken as a "below" one and becomes dark
// red on a light background. Pass only level colours here; the legend keeps its neutral colour
// away from this function for that reason.
COLORREF MainCostText(COLORREF clr, bool bLight)
{
    if (!bLight)
        return clr;
    return clr == kCostAboveColor || clr == kLegendAboveColor ? RGB(70, 140, 0) : RGB(215, 20, 45);
}

CString MainCostFigure(bool bKnown, float f)
{
    if (!bKnown)
        return L"--";
    CString Str;
    Str.Format(L"%0.2f", double(f));
    return Str;
}

}  // namespace

CIoViewMainCost::CIoViewMainCost() = default;
CIoViewMainCost::~CIoViewMainCost() = default;

// The names serve twice: Compute matches them against the formula's output lines, and the legend
// shows them as captions. Changing a text or the order here also changes which output feeds which
// level. An index out of range gives an empty string.
const wchar_t* CIoViewMainCost::LevelName(int i)
{
    static const wchar_t* const kNames[kLevelCount] = {L"超短期", L"短期", L"中期", L"长期"};
    return i >= 0 && i < kLevelCount ? kNames[i] : L"";
}

// The flags carry the meaning, not the zeros: a figure counts as known only while its flag is set,
// so a real 0.00 stays distinct from "--".
void CIoViewMainCost::ResetFigures()
{
    m_bPrice = false;
    m_fPrice = 0.f;
    for (int i = 0; i < kLevelCount; ++i) {
        m_abCost[i] = false;
        m_afCost[i] = 0.f;
    }
}

// ---- data ---------------------------------------------------------------------------------------

BOOL CIoViewMainCost::IsAttendData(CMerch*, E_DataServiceType eType)
{
    // A bit test: the type may carry other bits as well, and one bit shared with the mask is
    // enough.
    return (int(eType) & kAttendMask) != 0;
}

void CIoViewMainCost::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    // A null merchandise leaves the present one and its figures in place, and a repeat of the same
    // one does not wipe costs already computed.
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    m_pMerchXml = pMerch;
    m_aSmartAttendMerchs.RemoveAll();
    // The attention list holds just this merchandise, so the K-line updates asked for follow the
    // change and the former entry is dropped.
    m_aSmartAttendMerchs.Add(CSmartAttendMerch(pMerch, kAttendMask));
    // Another merchandise's costs must not stand for this one's.
    ResetFigures();
    // With the flags cleared, Layout puts the four points at mid-height; OnPaint draws none of
    // them until a level and the price are known.
    Layout();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CIoViewMainCost::OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD)
{
    if (pMerch && pMerch == m_pMerchXml)
        Compute();
}

// Needs day bars and the formula; when either is missing, or the formula gives no output, it
// returns early and the figures shown so far stay. A level whose line is absent or ends in an
// invalid value likewise keeps its last figure, because only a merchandise change clears the
// flags.
void CIoViewMainCost::Compute()
{
    CMerch* pMerch = m_pMerchXml;
    CMerchKLineNode* pNode = pMerch ? pMerch->FindMerchKLineNode(EKTBDay) : nullptr;
    if (!pNode || pNode->m_KLines.GetSize() <= 0)
        return;
    CFormularContent* pFormula = GetFomular(FormulaName());
    if (!pFormula)
        return;
    MerchExtraInfo Info;
    Info.pMerch = pMerch;
    Info.eTimeInterval = 1;  // day bars
    // The result belongs to this function and is released on every way out, so the figures are
    // copied into members and no pointer into it is kept.
    const std::unique_ptr<T_IndexOutArray> pOut(
        formula_index(pFormula, pNode->m_KLines.GetData(), int(pNode->m_KLines.GetSize()), &Info));
    if (!pOut || pOut->iIndexNum <= 0)
        return;
    // Lines are matched by name without regard to case, so their order in the output does not
    // matter. Only the last point counts, the value at the newest bar; if two lines share a name,
    // the later valid one wins.
    for (int l = 0; l < pOut->iIndexNum; ++l) {
        const T_IndexOut& Line = pOut->index[l];
        const CString StrName(CA2W(Line.StrName, CP_UTF8));
        for (int i = 0; i < kLevelCount; ++i)
            if (StrName.CompareNoCase(LevelName(i)) == 0 && Line.iPointNum > 0 && Line.pPoint &&
                IsIndexValueValid(Line.pPoint[Line.iPointNum - 1])) {
                m_afCost[i] = Line.pPoint[Line.iPointNum - 1];
                m_abCost[i] = true;
            }
    }
    if (const CRealtimePrice* pPrice = pMerch->m_pRealtimePrice) {
        // A latest price of practically zero means there is none to compare with, so the previous
        // close stands in. With 0.00 as latest and 12.30 as previous close, the costs are measured
        // against 12.30.
        m_fPrice = std::fabs(pPrice->m_fPriceNew) < 1e-6f ? pPrice->m_fPricePrevClose : pPrice->m_fPriceNew;
        m_bPrice = true;
    }
    Layout();
    // Compute also works without a window; the figures are then stored and nothing is drawn. With
    // one, UpdateWindow paints at once instead of waiting for the message queue to run empty.
    if (m_hWnd) {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

// ---- layout -------------------------------------------------------------------------------------

CString CIoViewMainCost::TitleText() const
{
    const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this);
    return LgConvertTS(pObject && !pObject->m_StrName.IsEmpty() ? (LPCTSTR)pObject->m_StrName : L"主力成本");
}

// Works from the top and the bottom towards the middle: title first, then the legend fixed to the
// lower edge, and the chart takes what is left. It needs the window for its size and for text
// measurement, so without one the old geometry stays.
void CIoViewMainCost::Layout()
{
    if (!m_hWnd)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    CClientDC dc(this);
    const CSize szChar = dc.GetTextExtent(L"字");
    CSize szFont0 = szChar;
    // Each font is measured with its own character because the legend height follows the view's
    // normal font while the title and the gaps follow the DC's default one. If the view has no
    // such font, the default size serves for both.
    if (CFont* pFont = GetIoViewFontObject(ESFNormal)) {
        CFont* pOld = dc.SelectObject(pFont);
        szFont0 = dc.GetTextExtent(L"字");
        dc.SelectObject(pOld);
    }
    CRect rcArea = rcClient;
    rcArea.DeflateRect(10, 10);
    m_RectTitle = rcArea;
    m_RectTitle.right = std::min<int>(rcArea.right, rcArea.left + int(1.2 * TitleText().GetLength() * szChar.cx));
    m_RectTitle.bottom = std::min<int>(rcArea.bottom, rcArea.top + szChar.cy + 8);
    CRect rcRest = rcArea;
    rcRest.top = std::min<int>(rcArea.bottom, m_RectTitle.bottom + szChar.cy);

    m_RectLegend = rcRest;
    m_RectLegend.bottom = rcRest.bottom - 10;
    m_RectLegend.top = m_RectLegend.bottom - (3 * szFont0.cy + 12);
    m_RectChart = rcRest;
    // In a low window the legend would push the chart's bottom above its top; the limit makes the
    // height 0 instead of negative.
    m_RectChart.bottom = std::max<int>(rcRest.top, m_RectLegend.top - 10);

    const int W = m_RectChart.Width(), H = m_RectChart.Height();
    m_iPriceY = m_RectChart.top + H / 2;
    m_iPriceLeft = m_RectChart.left + W / 10;
    m_iPriceRight = m_RectChart.right - W / 20;

    // The range is twice the largest distance from the price, so the farthest level lands on the
    // chart's edge and the others keep their proportion. It stays 0 when no level or no price is
    // known, or when all costs equal the price, and the test below then avoids a division by zero.
    float fRange = 0.f;
    for (int i = 0; i < kLevelCount; ++i)
        if (m_abCost[i] && m_bPrice)
            fRange = std::max(fRange, std::fabs(m_afCost[i] - m_fPrice));
    fRange *= 2.f;
    // Horizontal places are fixed per level and rise from left to right, which PathDots relies on.
    // For a chart 600 wide they are 200, 300, 420 and 540, with the price line running from 60 to
    // 570.
    const int aX[kLevelCount] = {W / 3, W / 2, W / 10 * 7, W / 10 * 9};
    for (int i = 0; i < kLevelCount; ++i) {
        double fRatio = 0.5;
        if (m_abCost[i] && m_bPrice && fRange > 0.f) {
            const float d = std::fabs(m_afCost[i] - m_fPrice);
            // The ratio counts from the top. With price 10 and costs 9, 10.5, 11 and 12 the range
            // is 4: cost 12 gives (2 - 2) / 4 = 0, the top edge; 10.5 gives (2 - 0.5) / 4 = 0.375;
            // 9 gives (1 + 2) / 4 = 0.75, below the line. A cost equal to the price keeps 0.5 and
            // sits on the line.
            if (d >= 1e-7f)
                fRatio = m_afCost[i] > m_fPrice ? (fRange / 2 - d) / fRange : (d + fRange / 2) / fRange;
        }
        m_aPoints[i] = CPoint(m_RectChart.left + aX[i], m_RectChart.top + int(H * fRatio));
    }
}

std::vector<CIoViewMainCost::T_PathDot> CIoViewMainCost::PathDots(CPoint ptStart, CPoint ptTarget, int iLineY,
                                                                  bool bTargetAbove)
{
    std::vector<T_PathDot> aDots;
    // A target less than 8 pixels to the right, or to the left, gives no dots, which also keeps n
    // from being a zero divisor. From (20, 100) to (100, 60) n is 10 and the steps are 8 and -4:
    // the first dot is (28, 96) and the last is the target. The start is not included, so joined
    // segments do not repeat it.
    const int n = (ptTarget.x - ptStart.x) / 8;
    if (n <= 0)
        return aDots;
    const double dx = double(ptTarget.x - ptStart.x) / n, dy = double(ptTarget.y - ptStart.y) / n;
    // The position is summed in floating point and cut to whole pixels only for the dot; summing
    // cut values would let a flat segment drift off its target.
    double x = ptStart.x, y = ptStart.y;
    for (int k = 0; k < n; ++k) {
        x += dx;
        y += dy;
        const CPoint pt{int(x), int(y)};
        aDots.push_back({pt, pt.y == iLineY ? bTargetAbove : pt.y < iLineY});
    }
    return aDots;
}

// ---- view operations ----------------------------------------------------------------------------

void CIoViewMainCost::OnIoViewActive()
{
    if (m_hWnd)
        SetFocus();
    m_bActive = IsActiveInFrame() ? TRUE : FALSE;
    RequestLastIgnoredReqData();
    SetChildFrameTitle();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CIoViewMainCost::OnIoViewDeactive()
{
    m_bActive = FALSE;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CIoViewMainCost::SetChildFrameTitle()
{
    CString StrTitle = TitleText();
    if (m_pMerchXml)
        StrTitle += L" " + CUtilTool::GetMerchNameUseLanguage(m_pMerchXml);
    if (CMPIChildFrame* pFrame = m_hWnd ? DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()) : nullptr)
        pFrame->SetChildFrameTitle(StrTitle);
}

void CIoViewMainCost::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    if (m_hWnd)
        Invalidate(FALSE);
}

bool CIoViewMainCost::FromXml(TiXmlElement* pElement)
{
    // Both the element name and the view type must match before anything is changed, so a refused
    // element leaves the view as it was.
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || std::strcmp(pszType, "IoViewMainCost") != 0)
        return false;
    // Fonts come before the merchandise because the change below runs Layout, which measures with
    // them.
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    const char* pszCode = pElement->Attribute(GetXmlElementAttrMerchCode());
    const int iMarketId = pszMarket ? std::atoi(pszMarket) : -1;
    const CString StrCode = pszCode ? CString(CA2W(pszCode, CP_UTF8)) : CString();
    CMerch* pMerch = nullptr;
    if (m_pAbsCenterManager)
        if (CMerchManager* pMerchs = m_pAbsCenterManager->GetMerchManager())
            if (!pMerchs->FindMerch(StrCode, iMarketId, pMerch))
                pMerch = nullptr;
    // A merchandise that is not found arrives as null and is ignored there, so the view keeps its
    // present one and the element still counts as read.
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    OnVDataForceUpdate();
    return true;
}

CString CIoViewMainCost::ToXml()
{
    TiXmlElement Element(GetXmlElementValue());
    Element.SetAttribute(GetXmlElementAttrIoViewType(), "IoViewMainCost");
    // Without a merchandise the pair is an empty code and -1, the same values FromXml assumes when
    // the attributes are missing.
    Element.SetAttribute(GetXmlElementAttrMerchCode(), m_pMerchXml ? MainCostUtf8(m_pMerchXml->GetCode()).c_str() : "");
    Element.SetAttribute(GetXmlElementAttrMarketId(), m_pMerchXml ? m_pMerchXml->GetMarketId() : -1);
    return FinishIoViewXml(Element);
}

CString CIoViewMainCost::GetDefaultXML()
{
    return L"<IoView IoViewType=\"IoViewMainCost\" MerchCode=\"\" MakretId=\"-1\" >\n</IoView>\n";
}

// ---- window -------------------------------------------------------------------------------------

int CIoViewMainCost::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    m_FontTitle.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                           CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    SetTimer(kTimerRequest, kTimerRequestMs, nullptr);
    return 0;
}

void CIoViewMainCost::OnDestroy()
{
    KillTimer(kTimerRequest);
    m_FontTitle.DeleteObject();
    CIoViewBase::OnDestroy();
}

void CIoViewMainCost::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    Layout();
}

BOOL CIoViewMainCost::OnEraseBkgnd(CDC*)
{
    // Reporting the background as erased stops Windows from clearing it first; OnPaint fills the
    // whole client area itself, so this avoids flicker.
    return TRUE;
}

void CIoViewMainCost::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerRequest)
        RequestViewData();
    CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewMainCost::OnPaint()
{
    // The paint DC is made before the early return because creating it validates the window;
    // without it Windows would keep sending WM_PAINT during a drag.
    CPaintDC dcPaint(this);
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rcClient;
    GetClientRect(&rcClient);
    CMemDC dc(&dcPaint, &rcClient);
    dc.FillSolidRect(rcClient, GetIoViewColor(ESCBackground));
    dc.SetBkMode(TRANSPARENT);

    if (!m_RectTitle.IsRectEmpty()) {
        CFont* pOld = m_FontTitle.GetSafeHandle() ? dc.SelectObject(&m_FontTitle) : nullptr;
        dc.SetTextColor(RGB(255, 56, 55));
        CRect rcTitle = m_RectTitle;
        dc.DrawText(TitleText(), rcTitle, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (pOld)
            dc.SelectObject(pOld);
    }

    CFont* pSmall = GetIoViewFontObject(ESFSmall);
    CFont* pOldFont = pSmall ? dc.SelectObject(pSmall) : nullptr;

    // The price line and its label.
    {
        CPen Pen(PS_SOLID, 1, GetIoViewColor(ESCVolume));
        CPen* pOld = dc.SelectObject(&Pen);
        dc.MoveTo(m_iPriceLeft, m_iPriceY);
        dc.LineTo(m_iPriceRight, m_iPriceY);
        dc.SelectObject(pOld);
    }
    const CString StrPrice = MainCostFigure(m_bPrice, m_fPrice);
    const CSize szPrice = dc.GetTextExtent(StrPrice);
    CRect rcPrice(0, m_iPriceY, int(1.3 * szPrice.cx), m_iPriceY + szPrice.cy + 8);
    COLORREF clrPrice = kCostAboveColor;
    // The price label normally hangs below the line. When the first level lies lower than the
    // line, the path starts downwards through that spot, so the label moves up by its own height
    // and takes the "below" colour.
    if (HasCost(0) && m_bPrice && m_aPoints[0].y > m_iPriceY) {
        rcPrice.OffsetRect(0, -rcPrice.Height());
        clrPrice = kCostBelowColor;
    }
    const bool bLight = MainCostLightBack(GetIoViewColor(ESCBackground));
    dc.SetTextColor(MainCostText(clrPrice, bLight));
    dc.DrawText(StrPrice, rcPrice, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    const CString StrLabel = LgConvertTS(L" 最新价");
    CRect rcLabel(rcPrice.right, rcPrice.top, rcPrice.right + dc.GetTextExtent(StrLabel).cx, rcPrice.bottom);
    dc.DrawText(StrLabel, rcLabel, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    // The path and the dots of the known levels.
    if (m_bPrice) {
        // Each known level starts the next segment, and an unknown one is skipped, so the path
        // runs straight from its left neighbour to the next known dot. The large dots come in a
        // second pass so that later path dots do not cover them.
        CPoint ptFrom(m_iPriceLeft, m_iPriceY);
        for (int i = 0; i < kLevelCount; ++i) {
            if (!HasCost(i))
                continue;
            for (const T_PathDot& Dot : PathDots(ptFrom, m_aPoints[i], m_iPriceY, IsCostAbove(i)))
                MainCostDot(dc, Dot.m_Pt, 2, Dot.m_bAbove ? kCostAboveColor : kCostBelowColor);
            ptFrom = m_aPoints[i];
        }
        for (int i = 0; i < kLevelCount; ++i)
            if (HasCost(i))
                MainCostDot(dc, m_aPoints[i], 5, IsCostAbove(i) ? kCostAboveColor : kCostBelowColor);
    }

    // The legend: caption and value of each level; unknown ones read "--".
    const int LW = m_RectLegend.Width();
    const CSize szChar = dc.GetTextExtent(L"字");
    const int iCaptionH = szChar.cy + 8;
    for (int i = 0; i < kLevelCount; ++i) {
        // Levels fill two columns row by row: 0 and 1 above, 2 and 3 below. With a legend 400
        // wide, level 1 has its caption at 200 to 280 and its value box at 280 to 360, measured
        // from the legend's left edge.
        const int x = m_RectLegend.left + (i % 2 ? LW / 2 : 0);
        const int y = m_RectLegend.top + (i / 2 ? iCaptionH : 0);
        const CRect rcCaption(x, y, x + LW / 5, y + iCaptionH);
        const CRect rcValue(rcCaption.right, y + (iCaptionH - szChar.cy) / 2, rcCaption.right + LW / 5,
                            y + (iCaptionH - szChar.cy) / 2 + szChar.cy);
        // A cost without a price is still printed as a figure, but on the neutral colour, since
        // its side cannot be told.
        const bool bKnown = HasCost(i) && m_bPrice;
        // An unknown level is on neither side.
        const COLORREF clr = !bKnown ? GetIoViewColor(ESCKeep) : m_afCost[i] >= m_fPrice ? kLegendAboveColor : kLegendBelowColor;
        dc.SetTextColor(bKnown ? MainCostText(clr, bLight) : clr);
        CRect rc = rcCaption;
        dc.DrawText(LgConvertTS(LevelName(i)), rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.FillSolidRect(rcValue, clr);
        // The figures are black on the level colours; an unknown level's "--" sits on the
        // skin's neutral colour, dark in the white skin, where it is drawn white.
        const bool bDarkBox = GetRValue(clr) * 299 + GetGValue(clr) * 587 + GetBValue(clr) * 114 < 128000;
        dc.SetTextColor(!bKnown && bDarkBox ? RGB(255, 255, 255) : RGB(0, 0, 0));
        rc = rcValue;
        dc.DrawText(MainCostFigure(HasCost(i), m_afCost[i]), rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (pOldFont)
        dc.SelectObject(pOldFont);
}
