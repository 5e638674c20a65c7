// The signal statistics panel's layout and painting.
#include "ioview/panels/IoViewDetail.h"

#include "common/MemDC.h"
#include "plotcore/MerchNodeUserData.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

#include <algorithm>

void CIoViewDetail::CalcRowUnit()
{
    // Without a window, a grid or rows nothing is measured, and m_iRowUnit keeps its previous
    // value, which is -1 at the start.
    if (!m_hWnd || !m_Grid.m_hWnd || m_Grid.GetRowCount() <= 0)
        return;
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFNormal));
    // Only the height of this sample text matters, measured in the font the panel paints with. A
    // height of 16 gives a row unit of 16 + 5 = 21, which all grid rows then take.
    const CSize sz = dc.GetTextExtent(CLanguage::GetInistance().TranslateText(L"IoViewDetail_1198_0", L"一二三四"));
    dc.SelectObject(pOld);
    m_iRowUnit = sz.cy + 5;
    for (int r = 0; r < m_Grid.GetRowCount(); ++r)
        m_Grid.SetRowHeight(r, m_iRowUnit);
}

void CIoViewDetail::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    m_RectPanel = rc;
    // With a row unit of 21 and 6 rows the panel wants (21 + 5) * 6 = 156 pixels. A lower window
    // cuts it to the client height, which leaves the list a height of 0.
    m_RectPanel.bottom = std::min(rc.bottom, rc.top + (m_iRowUnit + 5) * m_iRowCount);
    m_RectList = rc;
    m_RectList.top = m_RectPanel.bottom;
    if (m_Grid.m_hWnd) {
        m_XSBVert.ShowWindow(SW_HIDE);
        m_Grid.MoveWindow(m_RectList);
        m_Grid.ExpandColumnsToFit(TRUE);
        // Must follow ExpandColumnsToFit, which would otherwise override the fixed shares.
        SetColumnWidths();
    }
    // For a row unit of 21 and a panel of 156 pixels this is 21 * 25 + 156 = 681.
    m_iContentHeight = m_iRowUnit * 25 + m_RectPanel.Height();
}

void CIoViewDetail::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    // The row unit comes first because RecalcLayout derives the panel height from it.
    CalcRowUnit();
    RecalcLayout();
}

void CIoViewDetail::SetColumnWidths()
{
    // The time column takes the long form ("09:45 31/05/2024") whole.
    const int w = m_RectList.Width();
    if (w <= 0 || m_Grid.GetColumnCount() != 3)
        return;
    // Shares of 46 and 22 percent; the last column takes what remains, so rounding leaves no gap.
    // A width of 400 gives 184, 88 and 128.
    const int w0 = w * 46 / 100, w1 = w * 22 / 100;
    m_Grid.SetColumnWidth(0, w0);
    m_Grid.SetColumnWidth(1, w1);
    m_Grid.SetColumnWidth(2, w - w0 - w1);
}

CString CIoViewDetail::CycleName(int iSlot) const
{
    const T_DetailCycle& c = m_aCycles[iSlot];
    return TimeInterval2String(c.m_eInterval, c.m_iUserMinutes, c.m_iUserDays);
}

CString CIoViewDetail::GetAccuracyText() const
{
    // An index out of range falls back to the first slot, as in the three functions below, so they
    // can be called at any time.
    const int i = (m_iCurIndex >= 0 && m_iCurIndex < kCycleCount) ? m_iCurIndex : 0;
    CString Str;
    // The field holds a fraction: 0.625 is shown as 62.50%.
    Str.Format(L"%.2f%%", double(m_aCycles[i].m_fAccuracy) * 100.0);
    return Str;
}

CString CIoViewDetail::GetProfitText() const
{
    const int i = (m_iCurIndex >= 0 && m_iCurIndex < kCycleCount) ? m_iCurIndex : 0;
    CString Str;
    Str.Format(L"%.2f%%", double(m_aCycles[i].m_fProfit) * 100.0);
    return Str;
}

COLORREF CIoViewDetail::GetAccuracyColor()
{
    const int i = (m_iCurIndex >= 0 && m_iCurIndex < kCycleCount) ? m_iCurIndex : 0;
    // Exactly 50 percent already takes the rising colour. Below that the neutral value colour is
    // used, not the falling one.
    return double(m_aCycles[i].m_fAccuracy) * 100.0 >= 50.0 ? GetIoViewColor(ESCRise) : ValueColor();
}

COLORREF CIoViewDetail::GetProfitColor()
{
    const int i = (m_iCurIndex >= 0 && m_iCurIndex < kCycleCount) ? m_iCurIndex : 0;
    // Zero counts as a gain, so a slot without trades shows its 0.00% in the rising colour.
    return double(m_aCycles[i].m_fProfit) * 100.0 >= 0 ? GetIoViewColor(ESCRise) : GetIoViewColor(ESCFall);
}

void CIoViewDetail::RepaintNow()
{
    // A hidden window is left alone. UpdateWindow paints at once instead of waiting for the next
    // paint message.
    if (m_hWnd && IsWindowVisible()) {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

void CIoViewDetail::OnPaint()
{
    // Must be constructed before any return: it validates the update region, and without that
    // Windows would keep sending paint messages.
    CPaintDC dcPaint(this);
    if (!IsWindowVisible())
        return;
    // During a drag or a splitter move painting is suspended; the next ordinary paint lifts the
    // lock again.
    if (GetParentPlexarViewDragFlag() || m_bBiSplitTrackDel) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    CRect rc;
    GetClientRect(&rc);
    // The grid draws the list itself; the view draws the panel above it.
    CRect rcDraw = rc;
    // With the grid hidden or the list without height, the view has to fill the whole client area
    // itself.
    if (m_Grid.m_hWnd && m_Grid.IsWindowVisible() && m_RectList.Height() > 0)
        rcDraw.bottom = m_RectList.top;
    if (rcDraw.IsRectEmpty())
        return;
    CMemDC dc(&dcPaint, &rcDraw);
    // OnEraseBkgnd erases nothing, so this fill is what clears the area.
    dc.FillSolidRect(rcDraw, GetIoViewColor(ESCBackground));
    DrawPanel(dc);
}

void CIoViewDetail::DrawPanel(CDC& dc)
{
    if (!m_pMerchXml)
        return;
    if (m_iCurIndex < 0 || m_iCurIndex >= kCycleCount) {
        // An index out of range selects no row now; the first slot's figures are shown and
        // the first slot is taken from here on.
        m_iCurIndex = -1;
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    dc.FillSolidRect(m_RectPanel, GetIoViewColor(ESCBackground));
    CFont* pOldFont = dc.SelectObject(GetIoViewFontObject(ESFNormal));
    const int iOldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF clrText = GetIoViewColor(ESCText);
    const COLORREF clrValue = ValueColor();
    const COLORREF clrHigh = GetIoViewColor(ESCSpecialText);
    const COLORREF clrLine = GetIoViewColor(ESCChartAxisLine);
    const CRect P = m_RectPanel;
    const CLanguage& Lg = CLanguage::GetInistance();
    // Skips a panel too small to draw in; the row count test also protects the division below.
    if (P.Width() > 10 && P.Height() > 10 && m_iRowCount > 0) {
        // Equals the row unit plus 5 unless the window cut the panel, in which case all rows
        // shrink together.
        const int h = P.Height() / m_iRowCount;
        const float W = float(P.Width());
        // The four shares are 6, 4, 5 and 4 nineteenths, together the full width. Each is
        // truncated: 400 pixels give 126, 84, 105 and 84, so x4 is 399.
        const int c1 = int(W * 0.31578946f), c2 = int(W * 0.21052632f), c3 = int(W * 0.2631579f), c4 = int(W * 0.21052632f);
        const int x1 = P.left + c1, x2 = x1 + c2, x3 = x2 + c3, x4 = x3 + c4;
        int y = P.top;
        auto HLine = [&](int yy) {
            dc.FillSolidRect(CRect(P.left, yy, P.right, yy + 1), clrLine);
        };
        if (m_bShowTitle) {
            dc.SetTextColor(clrHigh);
            DrawMerchName(dc, m_pMerchXml, CRect(P.left, y, P.right, y + h), FALSE);
            y += h;
        }
        HLine(y + 1);
        // The width of this sample caps the name cell, which also may not run past the first
        // column.
        const int iNameMax = dc.GetTextExtent(Lg.TranslateText(L"IoViewDetail_1003_0", L"200分钟")).cx;
        for (int s = 0; s < kCycleCount; ++s) {
            T_DetailCycle& c = m_aCycles[s];
            const bool bSel = s == m_iCurIndex;
            c.m_RectBox = CRect(P.left, y, P.left + h, y + h);
            CRect rcBox = c.m_RectBox;
            rcBox.DeflateRect(5, 5);
            {
                // The inner block limits the pen's life. It has to be deselected before it is
                // destroyed at the closing brace, hence the order of the last two calls.
                CPen pen(PS_SOLID, 1, clrText);
                CPen* pOld = dc.SelectObject(&pen);
                CBrush* pOldBr = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
                dc.Rectangle(rcBox);
                dc.SelectObject(pOldBr);
                dc.SelectObject(pOld);
            }
            if (bSel) {
                CRect rcCheck = c.m_RectBox;
                rcCheck.DeflateRect(8, 8);
                CPen pen(PS_SOLID, 2, clrValue);
                CPen* pOld = dc.SelectObject(&pen);
                dc.MoveTo(rcCheck.left, rcCheck.CenterPoint().y);
                dc.LineTo(rcCheck.CenterPoint().x, rcCheck.bottom);
                dc.LineTo(rcCheck.right, rcCheck.top);
                dc.SelectObject(pOld);
            }
            const int iNameRight = std::min(P.left + c1, c.m_RectBox.right + 1 + iNameMax);
            dc.SetTextColor(bSel ? clrHigh : clrText);
            CRect rcName(c.m_RectBox.right + 1, y, iNameRight, y + h);
            dc.DrawText(CycleName(s), rcName, 0x26);
            // A slot without nodes shows just its box and name. Otherwise the latest node's
            // direction colours all three texts, and any direction but rise or fall takes the
            // ESCKeep colour.
            if (c.m_aNodes.GetSize() > 0) {
                const T_SaneIndexNode& n = c.m_aNodes[c.m_aNodes.GetSize() - 1];
                dc.SetTextColor(GetIoViewColor(n.m_iDirection == ESDRise ? ESCRise
                                               : n.m_iDirection == ESDFall ? ESCFall
                                                                            : ESCKeep));
                CRect r2(x1, y, x2, y + h), r3(x2, y, x3, y + h), r4(x3, y, x4, y + h);
                dc.DrawText(GetSaneNodeIntensityString(n), r2, 0x26);
                dc.DrawText(GetSaneNodeStabilityString(n), r3, 0x26);
                dc.DrawText(GetSaneNodeUpDownString(n), r4, 0x26);
            }
            y += h;
        }
        HLine(y);
        HLine(P.bottom - 1);
        const int iSlot = (m_iCurIndex >= 0 && m_iCurIndex < kCycleCount) ? m_iCurIndex : 0;
        const T_DetailCycle& c = m_aCycles[iSlot];
        CString Str;
        // Row A: bars and trades.
        dc.SetTextColor(clrText);
        dc.DrawText(Lg.TranslateText(L"IoViewDetail_1099_0", L" K 线数"), CRect(P.left + 5, y, x1, y + h), 0x24);
        dc.SetTextColor(clrValue);
        Str.Format(L"%d", c.m_iKLineNums);
        dc.DrawText(Str, CRect(x1, y, x2, y + h), 0x26);
        dc.SetTextColor(clrText);
        dc.DrawText(Lg.TranslateText(L"IoViewDetail_1115_0", L"交易数"), CRect(x2, y, x3, y + h), 0x26);
        dc.SetTextColor(clrValue);
        Str.Format(L"%d", c.m_iTradeTimes);
        dc.DrawText(Str, CRect(x3, y, x4, y + h), 0x26);
        y += h;
        // Row B: accuracy and return.
        const int iKeep = m_iCurIndex;
        // The text and colour functions read m_iCurIndex, so it is set to the slot shown for the
        // length of this row and put back afterwards.
        m_iCurIndex = iSlot;
        dc.SetTextColor(clrText);
        dc.DrawText(Lg.TranslateText(L"IoViewDetail_1136_0", L"准确率"), CRect(P.left + 5, y, x1, y + h), 0x24);
        dc.SetTextColor(GetAccuracyColor());
        dc.DrawText(GetAccuracyText(), CRect(x1, y, x2, y + h), 0x26);
        dc.SetTextColor(clrText);
        dc.DrawText(Lg.TranslateText(L"IoViewDetail_1161_0", L"收益率"), CRect(x2, y, x3, y + h), 0x26);
        dc.SetTextColor(GetProfitColor());
        dc.DrawText(GetProfitText(), CRect(x3, y, x4, y + h), 0x26);
        m_iCurIndex = iKeep;
    }
    // The device context belongs to the caller, so its text mode and font are restored.
    dc.SetBkMode(iOldMode);
    dc.SelectObject(pOldFont);
    // Done last, so that the loop above still saw -1 and ticked no box; from the next paint on the
    // first slot is ticked.
    if (m_iCurIndex < 0 || m_iCurIndex >= kCycleCount)
        m_iCurIndex = 0;
    (void)rcClient;
}
