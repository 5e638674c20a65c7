// The extended panel's children placed (banners, the CAS/VCM grid, the page or the broker
// view), the banners and the broker caption painted with the background, and the way back
// from the broker view.
#include "ioview/panels/IoViewSingleReportEx.h"

#include "centerhub/AbsCenterManager.h"
#include "common/MemDC.h"
#include "commonlib/NumberFormat.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>
#include <ctime>

namespace {

// DrawBannerLines writes in black whatever the skin, so both fills have to stay light enough for
// black text.
constexpr COLORREF SrlkVcmFill = RGB(254, 206, 0);
constexpr COLORREF SrlkCasFill = RGB(133, 190, 159);

CString SrlTr(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// Builds a line such as "label : 09:30:05 ..." in market time: GetMarketTm splits the moment, and
// the format adds 1900 to the year and 1 to the month, because tm counts years from 1900 and
// months from 0.
CString SrlBannerTime(LPCTSTR pszLabel, int64_t t)
{
    // Zeroed first, so that Format never prints indeterminate digits for a field that stays unset.
    tm Tm = {};
    GetMarketTm(CGmtTime(t), &Tm);
    CString Str;
    Str.Format(L"%s : %02d:%02d:%02d %04d-%02d-%02d", pszLabel, Tm.tm_hour, Tm.tm_min, Tm.tm_sec, Tm.tm_year + 1900,
               Tm.tm_mon + 1, Tm.tm_mday);
    return Str;
}

CString SrlPair(LPCTSTR pszLabel, const CString& StrValue)
{
    CString Str;
    Str.Format(L"%s : %s", pszLabel, StrValue.GetString());
    return Str;
}

} // namespace

// ---- layout ---------------------------------------------------------------------------------------------

void CIoViewSingleReportEx::RecalcLayout(bool bKeepGrid)
{
    // R starts as the whole client area, and each step below cuts its own strip off it. What is
    // left at the end goes to the page or to the broker view, so the order of the steps is the
    // order on screen.
    if (!m_hWnd || !::IsWindow(m_GridCtrl.GetSafeHwnd()))
        return;
    CRect R;
    GetClientRect(&R);
    if (R.IsRectEmpty())
        return;
    // Two text rows, because a banner holds an upper and a lower line. With a row height of 18 the
    // band is 36, and with both banners active VCM takes 0 to 36 and CAS 36 to 72.
    const int iBand = 2 * m_iTextRowHeight;
    // An inactive banner keeps its old rectangle here; the drawing methods test the active flag
    // before they use it.
    if (m_bVcmActive) {
        m_rcVcm = R;
        m_rcVcm.bottom = R.top + iBand;
        R.top = m_rcVcm.bottom;
    }
    if (m_bCasActive) {
        m_rcCas = R;
        m_rcCas.bottom = R.top + iBand;
        R.top = m_rcCas.bottom;
    }
    if (m_bCasVcmMerch && m_bShowCasVcm && ::IsWindow(m_GridCasVcm.GetSafeHwnd())) {
        int w = 0;
        {
            // The inner block releases the DC before any window is moved. The view font is
            // selected for the measurement, as a fresh client DC would measure with the system
            // font.
            CClientDC dc(this);
            CFont* pOld = nullptr;
            if (CFont* pFont = GetIoViewFontObject(ESFNormal))
                pOld = dc.SelectObject(pFont);
            w = dc.GetTextExtent(SrlTr(L"IoViewSingleReport_2471_9", L"买卖盘差额方向")).cx;
            if (pOld)
                dc.SelectObject(pOld);
        }
        CRect G = R;
        // Room for two columns as wide as the longest expected label, with 5 spare pixels each and
        // 10 over: a label of 80 gives 2 * 85 + 10 = 180.
        G.right = R.left + 2 * (w + 5) + 10;
        // The side grid starts level with row 2 of the page grid, 2 pixels higher: a row top of 40
        // puts it 38 below R.top. If the cell has no rectangle, it starts at R.top.
        CRect rc20;
        if (m_GridCtrl.GetCellRect(2, 0, &rc20))
            G.top += rc20.top - 2;
        m_GridCasVcm.MoveWindow(G, TRUE);
        m_GridCasVcm.ExpandColumnsToFit(TRUE);
        // From here on everything is laid out to the right of the side grid.
        R.left = G.right;
    }
    // Caption on top, two grids below it. The gaps are left for the dotted lines of
    // DrawBrokerCaption: one pixel under the caption and two between the grids. With R from 0 to
    // 401, the buy grid ends at 199 and the sell grid starts at 201.
    if (m_bBrokerView) {
        m_rcBrokerCaption = R;
        m_rcBrokerCaption.bottom = R.top + iBand;
        m_rcBrokerBuy = R;
        m_rcBrokerBuy.top = m_rcBrokerCaption.bottom + 1;
        m_rcBrokerBuy.right = R.left + R.Width() / 2 - 1;
        CRect rcSell = R;
        rcSell.top = m_rcBrokerCaption.bottom + 1;
        rcSell.left = m_rcBrokerBuy.right + 2;
        m_GridBrokerBuy.MoveWindow(m_rcBrokerBuy, TRUE);
        m_GridBrokerSell.MoveWindow(rcSell, TRUE);
        // Sized to their content first, so that the virtual sizes tell what the text needs. The
        // grids are stretched only where that fits; the buy grid's figures decide for both, which
        // keeps the two sides alike.
        m_GridBrokerBuy.AutoSize(GVS_DEFAULT);
        m_GridBrokerSell.AutoSize(GVS_DEFAULT);
        if (m_rcBrokerBuy.Width() >= m_GridBrokerBuy.GetVirtualWidth()) {
            m_GridBrokerBuy.ExpandColumnsToFit(TRUE);
            m_GridBrokerSell.ExpandColumnsToFit(TRUE);
        }
        if (m_rcBrokerBuy.Height() >= m_GridBrokerBuy.GetVirtualHeight()) {
            m_GridBrokerBuy.ExpandRowsToFit(TRUE);
            m_GridBrokerSell.ExpandRowsToFit(TRUE);
        }
    } else {
        // Only the broker view has a caption, and DrawBrokerCaption draws nothing for an empty
        // rectangle.
        m_rcBrokerCaption.SetRectEmpty();
        CRect G = R, V = R, H = R;
        V.left = R.right - kScrollBarSize;
        H.top = R.bottom - kScrollBarSize;
        V.bottom -= H.Height();
        // Until the deferred start shows the page its bars stay hidden.
        const bool bPageShown = m_GridCtrl.IsWindowVisible() != FALSE;
        // The page height is tested against the view less the horizontal bar's thickness, whether
        // or not that bar is needed. With bars of 16 and a view of 310, a page higher than 294
        // gets the vertical bar.
        const bool bVert = m_GridCtrl.GetVirtualHeight() > V.Height();
        const bool bHorz = m_GridCtrl.GetVirtualWidth() > H.Width();
        if (bVert) {
            G.right = V.left;
        } else {
            // Back to the start without a bar, otherwise a page scrolled earlier would stay
            // shifted with nothing to scroll it back.
            m_GridCtrl.SetScrollPos32(SB_VERT, 0, FALSE);
        }
        if (bHorz) {
            G.bottom = H.top;
        } else {
            m_GridCtrl.SetScrollPos32(SB_HORZ, 0, FALSE);
        }
        m_XSBVert.ShowWindow(bVert && bPageShown ? SW_SHOW : SW_HIDE);
        m_XSBHorz.ShowWindow(bHorz && bPageShown ? SW_SHOW : SW_HIDE);
        // Without a horizontal bar the corner is free, so the vertical bar runs down to the
        // bottom.
        if (!bHorz && bVert)
            V.bottom = R.bottom;
        // With bKeepGrid set only the bars are placed anew and the page grid stays where it is.
        if (!bKeepGrid)
            m_GridCtrl.MoveWindow(G, TRUE);
        m_XSBHorz.SetSBRect(H, FALSE);
        m_XSBVert.SetSBRect(V, FALSE);
    }
    m_XSBVert.SetFaceChemeColor(GetIoViewColor(ESCBackground));
    m_XSBHorz.SetFaceChemeColor(GetIoViewColor(ESCBackground));
    AutoSizeColumns();
}

// Does nothing outside the broker view, so it can be called without a check. The key given may
// name another merchandise than the one shown; it serves only to find what the frame is told.
void CIoViewSingleReportEx::ExitBrokerView(int iMarketId, const CString& StrCode, bool bNotifyFrame)
{
    if (!m_bBrokerView)
        return;
    // Cleared before the layout and the redraw below, because RecalcLayout and OnEraseBkgnd both
    // choose their branch by this flag.
    m_bBrokerView = false;
    if (m_hWnd)
        KillTimer(kTimerBrokerView);
    // An unknown key falls back to the merchandise on show. Without a center manager nothing is
    // looked up and the frame gets a null pointer.
    CMerch* pMerch = nullptr;
    if (m_pAbsCenterManager) {
        if (CMerchManager* pMerchs = m_pAbsCenterManager->GetMerchManager())
            pMerch = pMerchs->FindMerch(StrCode, iMarketId);
        if (!pMerch)
            pMerch = m_pMerchXml;
    }
    const HWND hFocus = ::GetFocus();
    if (m_hWnd && hFocus && (hFocus == m_GridBrokerBuy.GetSafeHwnd() || hFocus == m_GridBrokerSell.GetSafeHwnd()))
        SetFocus();  // the broker grids go out of sight
    m_GridBrokerBuy.ShowWindow(SW_HIDE);
    m_GridBrokerSell.ShowWindow(SW_HIDE);
    m_iBrokerNo = -1;
    m_GridCtrl.ShowWindow(SW_SHOW);
    // Placed once the page shows, so that the bars come back only where they are needed.
    RecalcLayout(false);
    RedrawWhole();
    // The frame is told last, when the page is already visible and laid out.
    if (bNotifyFrame)
        NotifyFrameMerchChanged(pMerch);
}

// ---- painting ------------------------------------------------------------------------------------------

BOOL CIoViewSingleReportEx::OnEraseBkgnd(CDC* pDC)
{
    // The full fill has to come first, since the banners and the caption are painted over it. Each
    // drawing method checks the DC itself, so a null pDC passes through.
    if (pDC) {
        CRect rc;
        GetClientRect(&rc);
        pDC->FillSolidRect(&rc, GetIoViewColor(ESCBackground));
    }
    DrawVcmBanner(pDC);
    DrawCasBanner(pDC);
    if (m_bBrokerView)
        DrawBrokerCaption(pDC);
    else
        EraseHiddenScrollBars(pDC);
    // TRUE tells Windows that the background is done, so it doesn't erase again.
    return TRUE;
}

void CIoViewSingleReportEx::OnPaint()
{
    // The grids draw themselves; the banners and the caption come with the background.
    CPaintDC dc(this);
}

// Fills the places of hidden bars with the background colour. It runs only for the page, as the
// broker view does not place the bars and its grids take that room.
void CIoViewSingleReportEx::EraseHiddenScrollBars(CDC* pDC)
{
    if (!pDC)
        return;
    for (CXScrollBar* pBar : {&m_XSBVert, &m_XSBHorz}) {
        if (!::IsWindow(pBar->GetSafeHwnd()) || pBar->IsWindowVisible())
            continue;
        CRect rc;
        pBar->GetWindowRect(&rc);
        ScreenToClient(&rc);
        pDC->FillSolidRect(&rc, GetIoViewColor(ESCBackground));
    }
}

// The title takes a column of full height at the left; the rest is split into two lines of half
// the height. In a band from 0 to 36, the upper texts stand in 0 to 18 and the lower ones in 18 to
// 36.
void CIoViewSingleReportEx::DrawBannerLines(CDC* pDC, const CRect& rcBanner, const CString& StrTitle,
                                            const CString& StrUpperLeft, const CString& StrUpperRight,
                                            const CString& StrLowerLeft, const CString& StrLowerMid,
                                            const CString& StrLowerRight, COLORREF clrFill)
{
    // Selected before the title is measured, because its width sets where both lines begin.
    // Without a banner font the DC keeps its current one and there is nothing to put back.
    CFont* pOld = m_pBannerFont ? pDC->SelectObject(m_pBannerFont) : nullptr;
    pDC->FillSolidRect(&rcBanner, clrFill);
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    const UINT nLine = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    CRect rcTitle = rcBanner;
    rcTitle.right = rcBanner.left + pDC->GetTextExtent(L" " + StrTitle + L" ").cx + 3;
    pDC->DrawText(StrTitle, &rcTitle, nLine | DT_CENTER);
    const int iMid = rcBanner.top + rcBanner.Height() / 2;
    CRect rcUpper(rcTitle.right, rcBanner.top, rcBanner.right, iMid);
    CRect rcLower(rcTitle.right, iMid, rcBanner.right, rcBanner.bottom);
    pDC->DrawText(StrUpperLeft, &rcUpper, nLine | DT_LEFT);
    pDC->DrawText(StrUpperRight, &rcUpper, nLine | DT_RIGHT);
    pDC->DrawText(StrLowerLeft, &rcLower, nLine | DT_LEFT);
    pDC->DrawText(StrLowerMid, &rcLower, nLine | DT_CENTER);
    pDC->DrawText(StrLowerRight, &rcLower, nLine | DT_RIGHT);
    if (pOld)
        pDC->SelectObject(pOld);
}

void CIoViewSingleReportEx::DrawVcmBanner(CDC* pDC)
{
    const CRealtimePrice* pPrice = m_pMerchXml ? m_pMerchXml->m_pRealtimePrice : nullptr;
    if (!pDC || !m_bVcmActive || m_rcVcm.IsRectEmpty() || !pPrice)
        return;
    CRect rcCell;
    // The banner ends with the last page column. The cell rectangle counts from the grid, so the
    // grid's left edge is added: 180 + 500 = 680, cut to 600 in a client area that wide.
    // RecalcLayout later sets the full width again.
    if (::IsWindow(m_GridCtrl.GetSafeHwnd()) && m_GridCtrl.GetCellRect(0, m_GridCtrl.GetColumnCount() - 1, &rcCell)) {
        CRect rcGrid, rcClient;
        m_GridCtrl.GetWindowRect(&rcGrid);
        ScreenToClient(&rcGrid);
        GetClientRect(&rcClient);
        // Within the client area, as the CAS banner: a page wider than the view keeps the
        // banner's right-hand texts in sight.
        m_rcVcm.right = std::min(rcGrid.left + rcCell.right, rcClient.right);
    }
    DrawBannerLines(pDC, m_rcVcm, L"VCM", SrlBannerTime(SrlTr(L"IoViewSingleReport_2471_3", L"开始时间"), pPrice->m_iVcmStartTime),
                    SrlBannerTime(SrlTr(L"IoViewSingleReport_2471_4", L"结束时间"), pPrice->m_iVcmEndTime),
                    SrlPair(SrlTr(L"IoViewSingleReport_2471_5", L"参考价"), VcmPriceText(pPrice->m_fVcmRefPrice, false)),
                    SrlPair(SrlTr(L"IoViewSingleReport_2471_6", L"最高价"), VcmPriceText(pPrice->m_fVcmUpperPrice, true)),
                    SrlPair(SrlTr(L"IoViewSingleReport_2471_7", L"最低价"), VcmPriceText(pPrice->m_fVcmLowerPrice, true)),
                    SrlkVcmFill);
}

void CIoViewSingleReportEx::DrawCasBanner(CDC* pDC)
{
    // The price record is read again at each paint, so a repaint is enough to show new values.
    // Without a merchandise or a price record the band stays plain background.
    const CRealtimePrice* pPrice = m_pMerchXml ? m_pMerchXml->m_pRealtimePrice : nullptr;
    if (!pDC || !m_bCasActive || m_rcCas.IsRectEmpty() || !pPrice)
        return;
    CRect rcCell;
    if (::IsWindow(m_GridCtrl.GetSafeHwnd()) && m_GridCtrl.GetCellRect(0, m_GridCtrl.GetColumnCount() - 1, &rcCell)) {
        CRect rcGrid, rcClient;
        m_GridCtrl.GetWindowRect(&rcGrid);
        ScreenToClient(&rcGrid);
        GetClientRect(&rcClient);
        m_rcCas.right = std::min(rcGrid.left + rcCell.right, rcClient.right);
    }
    const int iDec = m_pMerchXml->m_MerchInfo.m_iSaveDec;
    auto Price = [iDec](float f) { return Float2String_Cn(f, iDec, false, true, false); };
    CString StrQty, StrSide;
    StrQty.Format(L"%s: %s", SrlTr(L"IoViewSingleReport_2471_8", L"买卖盘差额").GetString(),
                  Price(pPrice->m_fImbalanceQty).GetString());
    // An empty direction shows as a dash, so the label never stands without a value.
    if (pPrice->m_StrImbalanceDirection.IsEmpty())
        StrSide.Format(L"%s: -", SrlTr(L"IoViewSingleReport_2471_9", L"买卖盘差额方向").GetString());
    else
        StrSide.Format(L"%s: %s", SrlTr(L"IoViewSingleReport_2471_9", L"买卖盘差额方向").GetString(),
                       pPrice->m_StrImbalanceDirection.GetString());
    DrawBannerLines(pDC, m_rcCas, L"CAS", StrQty, StrSide, SrlPair(SrlTr(L"IoViewSingleReport_2471_5", L"参考价"), Price(pPrice->m_fCasRefPrice)),
                    SrlPair(SrlTr(L"IoViewSingleReport_2471_6", L"最高价"), Price(pPrice->m_fCasUpperPrice)),
                    SrlPair(SrlTr(L"IoViewSingleReport_2471_7", L"最低价"), Price(pPrice->m_fCasLowerPrice)), SrlkCasFill);
}

void CIoViewSingleReportEx::DrawBrokerCaption(CDC* pDC)
{
    if (!pDC || m_rcBrokerCaption.IsRectEmpty())
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // Painted through a memory DC over the whole client area, which therefore needs its own
    // background fill before the lines and the text.
    CMemDC dc(pDC, &rcClient);
    const int iSaved = dc.SaveDC();
    CFont* pOldFont = nullptr;
    if (CFont* pFont = GetIoViewFontObject(ESFNormal))
        pOldFont = dc.SelectObject(pFont);
    dc.SetTextColor(GetIoViewColor(ESCPanelValue));
    dc.FillSolidRect(&rcClient, GetIoViewColor(ESCBackground));
    dc.SetBkMode(TRANSPARENT);
    CPen Pen;
    Pen.CreatePen(PS_DOT, 1, GetIoViewColor(ESCPanelDotLine));
    CPen* pOldPen = dc.SelectObject(&Pen);
    // Both lines run in the gaps that RecalcLayout left; anywhere else the grids, being child
    // windows, would cover them.
    dc.MoveTo(m_rcBrokerCaption.left, m_rcBrokerCaption.bottom);
    dc.LineTo(m_rcBrokerCaption.right, m_rcBrokerCaption.bottom);
    dc.MoveTo(m_rcBrokerBuy.right, m_rcBrokerBuy.top);
    dc.LineTo(m_rcBrokerBuy.right, m_rcBrokerBuy.bottom);
    // The text uses the upper of the caption's two rows and is centred on the whole client area,
    // not only on the part right of the side grid.
    CRect rcText(rcClient.left, m_rcBrokerCaption.top, rcClient.right, m_rcBrokerCaption.top + m_iTextRowHeight);
    dc.DrawText(GetBrokerCaption(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    if (pOldFont)
        dc.SelectObject(pOldFont);
    // GDI can't delete a pen while it is selected, so the old one goes back before DeleteObject.
    dc.SelectObject(pOldPen);
    Pen.DeleteObject();
    dc.RestoreDC(iSaved);
}
