// The panel's captions (both layouts and the VCM/CAS grid), the division of the client area
// among boxes, grids and scroll bars, and the drawing of the VCM and CAS boxes and the broker
// title.
#include "ioview/hk/IoViewBigLucky.h"

#include "centerhub/AbsCenterManager.h"
#include "common/MemDC.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellIndexScale.h"
#include "ctrlpack/GridCellPercent.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr UINT BllkLeft = 2084;
constexpr UINT BllkCentre = 2085;
constexpr UINT BllkTopLeft = 2080;
constexpr COLORREF BllkVcmFill = RGB(254, 206, 0);
constexpr COLORREF BllkCasFill = RGB(133, 190, 159);

// A caption: translated (a key), converted (no key, bConvert) or literal.
struct BllT_Caption {
    // A null key means no lookup takes place, and the caption comes straight from text.
    LPCTSTR key;
    LPCTSTR text;
    // Read only when key is null; for a keyed caption either value gives the same result.
    bool convert;
};

// The key wins over the convert flag. {nullptr, L"成交对比", true} goes through LgConvertTS, while
// {nullptr, L"最低", false} has neither key nor flag and shows exactly as written, whatever the
// language.
CString BllText(const BllT_Caption& c)
{
    if (c.key)
        return CLanguage::GetInistance().TranslateText(c.key, c.text);
    return c.convert ? LgConvertTS(c.text) : CString(c.text);
}

CString BllTr(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// Gives a label followed by time and date. tm counts years from 1900 and months from 0, hence the
// two additions: tm_year 124, tm_mon 0, tm_mday 5 at five past nine ends up as "09:05:00
// 2024-01-05".
CString BllBoxTime(const CString& StrLabel, int64_t t)
{
    tm Tm = {};
    GetMarketTm(CGmtTime(t), &Tm);
    CString Str;
    Str.Format(L"%s : %02d:%02d:%02d %04d-%02d-%02d", StrLabel.GetString(), Tm.tm_hour, Tm.tm_min, Tm.tm_sec,
               Tm.tm_year + 1900, Tm.tm_mon + 1, Tm.tm_mday);
    return Str;
}

CString BllPair(const CString& StrLabel, const CString& StrValue)
{
    CString Str;
    Str.Format(L"%s : %s", StrLabel.GetString(), StrValue.GetString());
    return Str;
}

// These captions stand apart from the literals in SetGridCaptions because most of them are placed
// more than once or sit on different rows in the two layouts. A changed key or text here reaches
// each of those places.
const BllT_Caption BllkHigh = {L"IoViewSingleReport_2574_2", L"最高", false};
const BllT_Caption BllkLow = {nullptr, L"最低", false};
const BllT_Caption BllkChange = {L"IoViewSingleReport_2633_1", L"涨跌", false};
const BllT_Caption BllkChangePct = {L"IoViewSingleReport_2640_1", L"涨跌幅", false};
const BllT_Caption Bllk52High = {L"IoViewSingleReport_939_0", L"52周高位", false};
const BllT_Caption Bllk52Low = {L"IoViewSingleReport_940_0", L"52周低位", false};
const BllT_Caption BllkMonthHigh = {nullptr, L"月高", false};
const BllT_Caption BllkMonthLow = {nullptr, L"月低", false};

} // namespace

// ---- captions -------------------------------------------------------------------------------------------

void CIoViewBigLucky::SetGridCaptions()
{
    // Captions are written into existing cells, so a call before the grid has its window, rows and
    // columns leaves nothing behind and has to be repeated once they exist.
    if (!::IsWindow(m_GridMain.GetSafeHwnd()) || m_GridMain.GetRowCount() <= 0 || m_GridMain.GetColumnCount() <= 0)
        return;
    // Writes format, colours and text in one go. A position that yields no CGridCellSys is skipped
    // silently, so a wrong row or column shows up as a missing caption, not as a failure. Colours
    // are passed as ESC identifiers, not RGB values.
    auto Caption = [this](int r, int c, const BllT_Caption& Cap, UINT nFormat, int iColor) {
        auto* pCell = dynamic_cast<CGridCellSys*>(m_GridMain.GetCell(r, c));
        if (!pCell)
            return;
        pCell->SetFormat(nFormat);
        pCell->SetDefaultTextColor(iColor);
        pCell->SetDefaultBkColor(ESCBackground);
        pCell->SetText(BllText(Cap));
    };
    auto Left = [&](int r, int c, const BllT_Caption& Cap) { Caption(r, c, Cap, BllkLeft, ESCText); };

    // 1. Both layouts.
    Caption(0, 4, {nullptr, L"成交对比", true}, BllkCentre, ESCText);
    Caption(1, 4, {nullptr, L"委托对比", true}, BllkCentre, ESCText);
    Left(2, 0, BllkHigh);
    Left(3, 0, BllkLow);
    Left(4, 0, {L"IoViewSingleReport_2581_1", L"开市", false});
    Left(5, 0, {L"IoViewSingleReport_2588_1", L"昨收", false});
    Left(6, 0, {L"IoViewSingleReport_2617_1", L"均价", false});
    Left(7, 0, {L"IoViewSingleReport_2624_1", L"差价", false});
    Left(2, 2, BllkChange);
    Left(3, 2, BllkChangePct);
    Left(10, 0, {L"IoViewSingleReport_2602_1", L"成交股数", false});
    Left(11, 0, {L"IoViewSingleReport_2609_1", L"成交金额", false});
    Left(12, 0, {L"IoViewSingleReport_1852_0", L"资金流向", false});
    Left(13, 0, {L"IoViewSingleReport_752_0", L"每手股数", false});
    Left(14, 0, {L"IoViewSingleReport_818_0", L"货币", false});

    // 2. The two comparison cells.
    m_GridMain.SetCellType(0, 5, RUNTIME_CLASS(CGridCellPercent));
    // Changing the type replaces the cell object, so both types are set before the loop fetches
    // the cells again and gives them format and colours. Styling done earlier, or through an older
    // cell pointer, could be lost.
    m_GridMain.SetCellType(1, 5, RUNTIME_CLASS(CGridCellIndexScale));
    for (int r : {0, 1})
        if (auto* pCell = dynamic_cast<CGridCellSys*>(m_GridMain.GetCell(r, 5))) {
            pCell->SetFormat(BllkCentre);
            pCell->SetDefaultTextColor(ESCText);
            pCell->SetDefaultBkColor(ESCBackground);
            pCell->SetText(L"");
        }

    // 3. By layout.
    if (IsStockMerch()) {
        // From here on a row number means different things in the two layouts: row 8 of column 0
        // is 市盈率 for a stock and 换股比 otherwise. Code that addresses these rows has to make the
        // same IsStockMerch distinction.
        Left(8, 0, {L"IoViewSingleReport_861_0", L"市盈率", false});
        Left(9, 0, {L"IoViewSingleReport_867_0", L"周息(厘)", false});
        Left(4, 2, {L"IoViewSingleReport_849_0", L"市值百万", false});
        Left(5, 2, {L"IoViewSingleReport_850_0", L"发行股数", false});
        Left(6, 2, {L"IoViewSingleReport_966_0", L"10天均线", false});
        Left(7, 2, {L"IoViewSingleReport_967_0", L"50天均线", false});
        Left(8, 2, {L"IoViewSingleReport_993_0", L"10天强弱", false});
        Left(9, 2, {L"IoViewSingleReport_1065_0", L"10天摆动", false});
        Left(10, 2, Bllk52High);
        Left(11, 2, Bllk52Low);
        Left(12, 2, BllkMonthHigh);
        Left(13, 2, BllkMonthLow);
    } else {
        Left(8, 0, {L"IoViewSingleReport_1090_0", L"换股比", false});
        Left(9, 0, {L"IoViewSingleReport_1095_0", L"行使价", false});
        Left(4, 2, {L"IoViewSingleReport_1089_0", L"正股价", false});
        // The change pair appears a second time in this layout, below 正股价. With one more row used
        // before them, the 52-week captions start at row 11 here instead of row 10, and the month
        // pair ends at row 14.
        Left(5, 2, BllkChange);
        Left(6, 2, BllkChangePct);
        Left(7, 2, {L"IoViewSingleReport_1092_0", L"杠杆(倍)", false});
        Left(8, 2, {L"IoViewSingleReport_1093_0", L"溢价", false});
        Left(9, 2, {L"IoViewSingleReport_1094_0", L"街货量", false});
        Left(10, 2, {nullptr, L"到期日", false});
        Left(11, 2, Bllk52High);
        Left(12, 2, Bllk52Low);
        Left(13, 2, BllkMonthHigh);
        Left(14, 2, BllkMonthLow);
    }

    // 4. The right-hand block and the lower rows.
    SetMergeCellText(2, 4, BllTr(L"IoViewSingleReport_1066_0", L"交易记录"), ESCText, BllkCentre, false);
    Caption(2, 6, {L"IoViewSingleReport_1204_0", L"买入", false}, BllkCentre, ESCBuySide);
    Caption(2, 7, {L"IoViewSingleReport_1212_0", L"卖出", false}, BllkCentre, ESCSellSide);
    // Merged cells bypass the Caption helper, so their text is translated first with BllTr and
    // passed on as a finished string.
    SetMergeCellText(3, 4, BllTr(L"IoViewPrice_3241_0", L"现价"), ESCText, BllkCentre, true);
    Caption(15, 0, {L"IoViewSingleReport_1194_1", L"买入经纪", false}, BllkCentre, ESCBuySide);
    Caption(15, 7, {L"IoViewSingleReport_1230_1", L"卖出经纪", false}, BllkCentre, ESCSellSide);
    Caption(26, 0, {L"IoViewSingleReport_1067_0", L"A股编号", false}, BllkCentre, ESCText);
    Caption(26, 2, {L"IoViewSingleReport_1068_0", L"A股现价", false}, BllkCentre, ESCText);
    Caption(26, 4, BllkChange, BllkCentre, ESCText);
    Caption(26, 6, {L"IoViewSingleReport_1069_0", L"AH差价", false}, BllkCentre, ESCText);
    Caption(28, 0, {L"IoViewSingleReport_1088_0", L"认股证:", false}, BllkCentre, ESCText);
    Caption(29, 0, {L"IoViewSingleReport_1666_0", L"前页", false}, BllkCentre, ESCPanelLink);
    Caption(30, 0, {L"IoViewSingleReport_1708_0", L"后页", false}, BllkCentre, ESCPanelLink);
}

void CIoViewBigLucky::SetVcmCasCaptions()
{
    if (m_GridVcmCas.GetRowCount() <= 0 || m_GridVcmCas.GetColumnCount() <= 0)
        return;
    // An entry's position is its grid row. CAS occupies rows 0 to 6 and VCM starts at row 7, so
    // 参考价 on row 1 belongs to CAS and the same caption on row 8 to VCM. Inserting an entry shifts
    // all rows after it.
    const BllT_Caption kCaptions[kVcmCasRows] = {
        {nullptr, L" CAS", false},
        {L"IoViewSingleReport_2471_5", L"参考价", false},
        {L"IoViewSingleReport_2471_6", L"最高价", false},
        {L"IoViewSingleReport_2471_7", L"最低价", false},
        {L"IoViewSingleReport_2471_8", L"买卖盘差额", false},
        {L"IoViewSingleReport_2471_9", L"买卖盘差额方向", false},
        {nullptr, L"沽空金額", false},
        {nullptr, L" VCM", false},
        {L"IoViewSingleReport_2471_5", L"参考价", false},
        {L"IoViewSingleReport_2471_3", L"开始时间", false},
        {L"IoViewSingleReport_2471_4", L"结束时间", false},
        {L"IoViewSingleReport_2471_6", L"最高价", false},
        {L"IoViewSingleReport_2471_7", L"最低价", false},
    };
    // Bounded by the table and by the grid, so a grid with fewer rows receives just the first
    // captions.
    for (int r = 0; r < kVcmCasRows && r < m_GridVcmCas.GetRowCount(); ++r)
        if (auto* pCell = dynamic_cast<CGridCellSys*>(m_GridVcmCas.GetCell(r, 0))) {
            pCell->SetFormat(BllkTopLeft);
            pCell->SetDefaultTextColor(ESCPanelValue);
            pCell->SetDefaultBkColor(ESCBackground);
            pCell->SetText(BllText(kCaptions[r]));
        }
}

// ---- layout -----------------------------------------------------------------------------------------------

void CIoViewBigLucky::RecalcLayout(BOOL bKeepMainGrid)
{
    if (!m_hWnd)
        return;
    // R is the area still free. The blocks below cut their share from it in turn: VCM strip, CAS
    // strip, the VCM/CAS grid on the left, then the broker grids or the main grid in what remains.
    // Changing their order changes who sits where.
    CRect R;
    GetClientRect(&R);
    if (R.IsRectEmpty())
        return;
    // With a head height of 20 a band is 40 high. If both boxes are active, VCM takes 0 to 40, CAS
    // 40 to 80, and the grids start at 80.
    const int iBand = 2 * m_iHeadHeight;
    // An inactive box keeps its old rectangle, which is why DrawVcmBox and DrawCasBox test the
    // active flag as well as the rectangle.
    if (m_bVcmActive) {
        m_rcVcm = R;
        m_rcVcm.bottom = R.top + iBand;
        R.top = m_rcVcm.bottom;
    }
    if (m_bCasActive) {
        m_rcCas = R;
        m_rcCas.bottom = m_rcCas.top + iBand;
        R.top = m_rcCas.bottom;
    }
    if (m_bVcmCasSupported && m_bVcmCasWanted && ::IsWindow(m_GridVcmCas.GetSafeHwnd())) {
        int w = 0;
        {
            // The inner block releases the client DC as soon as the caption is measured. The font
            // is selected first because the width is only right for the font used, and the old one
            // goes back before the DC is released.
            CClientDC dc(this);
            CFont* pOld = nullptr;
            if (CFont* pFont = GetIoViewFontObject(ESFNormal))
                pOld = dc.SelectObject(pFont);
            w = dc.GetTextExtent(BllTr(L"IoViewSingleReport_2471_9", L"买卖盘差额方向")).cx;
            if (pOld)
                dc.SelectObject(pOld);
        }
        CRect G = R;
        // Room for two texts as wide as this caption plus margins: a measured width of 84 gives 2
        // * 89 + 10 = 188.
        G.right = R.left + 2 * (w + 5) + 10;
        CRect S = R;
        CRect rcRow2;
        // Lines the grid up with row 2 of the main grid, leaving the height of the two rows above
        // it for the title. If the cell rectangle can't be had, the grid starts at R.top and the
        // title gets no height.
        if (::IsWindow(m_GridMain.GetSafeHwnd()) && m_GridMain.GetCellRect(2, 0, &rcRow2)) {
            G.top += rcRow2.top - 2;
            S.top += rcRow2.top - 2;
        }
        // The bar lies inside the grid's band, not beside it. With a band from 0 to 188 and a bar
        // 16 wide, the grid shrinks to 172 when the bar is needed, and the remaining area starts
        // at 188 in both cases.
        S.right = G.right;
        S.left = S.right - kScrollBarSize;
        m_ScrollVcmCas.SetSBRect(S, FALSE);
        if (m_GridVcmCas.GetVirtualHeight() > S.Height()) {
            m_ScrollVcmCas.ShowWindow(SW_SHOW);
            G.right = S.left;
            R.left = S.right;
        } else {
            // Scrolling back before hiding matters: with the bar gone, the user could not bring
            // back rows that were scrolled out of view.
            m_ScrollVcmCas.ScrollToMin();
            m_ScrollVcmCas.ShowWindow(SW_HIDE);
            R.left = G.right;
        }
        m_rcVcmCasGrid = G;
        m_GridVcmCas.MoveWindow(G, TRUE);
        m_GridVcmCas.ExpandColumnsToFit(TRUE);
        // Taken from G after any narrowing for the bar, so the title is as wide as the grid itself
        // and fills the space between R.top and the grid.
        m_rcVcmCasTitle = G;
        m_rcVcmCasTitle.top = R.top;
        m_rcVcmCasTitle.bottom = G.top;
    } else {
        if (::IsWindow(m_ScrollVcmCas.GetSafeHwnd())) {
            m_ScrollVcmCas.ScrollToMin();
            m_ScrollVcmCas.ShowWindow(SW_HIDE);
        }
        m_rcVcmCasGrid.SetRectEmpty();
        m_rcVcmCasTitle.SetRectEmpty();
    }
    if (m_bBrokerMode) {
        m_rcBrokerTitle = R;
        m_rcBrokerTitle.bottom = R.top + iBand;
        m_rcBrokerSplit = R;
        // The pixel row left free under the title is where DrawBrokerTitle puts its horizontal
        // dotted line.
        m_rcBrokerSplit.top = m_rcBrokerTitle.bottom + 1;
        // Leaves a two-pixel gap between the halves for the vertical dotted line. For R from 0 to
        // 401 the buy grid ends at 199 and the sell grid starts at 201.
        m_rcBrokerSplit.right = m_rcBrokerSplit.left + R.Width() / 2 - 1;
        m_rcBrokerSell = R;
        m_rcBrokerSell.top = m_rcBrokerTitle.bottom + 1;
        m_rcBrokerSell.left = m_rcBrokerSplit.right + 2;
        if (::IsWindow(m_GridBrokerBuy.GetSafeHwnd()) && ::IsWindow(m_GridBrokerSell.GetSafeHwnd())) {
            m_GridBrokerBuy.MoveWindow(m_rcBrokerSplit, TRUE);
            m_GridBrokerSell.MoveWindow(m_rcBrokerSell, TRUE);
            m_GridBrokerBuy.AutoSize(0);
            m_GridBrokerSell.AutoSize(0);
            // AutoSize has just set the natural size, so columns and rows are stretched only where
            // the content leaves space. The buy grid's measurements decide for both grids, which
            // keeps the two halves treated alike.
            if (m_rcBrokerSplit.Width() >= m_GridBrokerBuy.GetVirtualWidth()) {
                m_GridBrokerBuy.ExpandColumnsToFit(TRUE);
                m_GridBrokerSell.ExpandColumnsToFit(TRUE);
            }
            if (m_rcBrokerSplit.Height() >= m_GridBrokerBuy.GetVirtualHeight()) {
                m_GridBrokerBuy.ExpandRowsToFit(TRUE);
                m_GridBrokerSell.ExpandRowsToFit(TRUE);
            }
        }
    } else {
        // The empty rectangle is what makes DrawBrokerTitle do nothing outside broker mode.
        m_rcBrokerTitle.SetRectEmpty();
        // A is the main grid's area, H and V are its horizontal and vertical bars. All start as
        // the full remaining area and are trimmed below.
        CRect A = R, H = R, V = R;
        H.top = R.bottom - kScrollBarSize;
        V.left = R.right - kScrollBarSize;
        V.bottom = R.bottom - kScrollBarSize;
        if (!::IsWindow(m_GridMain.GetSafeHwnd()))
            return;
        // Until the deferred start shows the main grid its bars stay hidden.
        const bool bShown = m_GridMain.IsWindowVisible() != FALSE;
        // V is still short by the horizontal bar's height at this point. With 600 pixels available
        // and a bar of 16, content 590 high already brings up the vertical bar.
        const bool bVert = m_GridMain.GetVirtualHeight() > V.Height();
        if (bVert) {
            A.right = V.left;
        } else {
            m_ScrollMainV.ScrollToMin();
        }
        m_ScrollMainV.ShowWindow(bVert && bShown ? SW_SHOW : SW_HIDE);
        const bool bHorz = m_GridMain.GetVirtualWidth() > H.Width();
        if (bHorz) {
            A.bottom = H.top;
        } else {
            m_ScrollMainH.ScrollToMin();
        }
        m_ScrollMainH.ShowWindow(bHorz && bShown ? SW_SHOW : SW_HIDE);
        // Without a horizontal bar the corner is free, so the vertical bar runs down to the
        // bottom. This has to happen before SetSBRect places it.
        if (!bHorz && bVert)
            V.bottom = R.bottom;
        // bKeepMainGrid spares only the grid window its move; the scroll bars are still shown,
        // hidden and placed, and the columns and rows are still sized at the end.
        if (!bKeepMainGrid) {
            A.left += 1;
            m_GridMain.MoveWindow(A, TRUE);
        }
        m_ScrollMainH.SetSBRect(H, FALSE);
        m_ScrollMainV.SetSBRect(V, FALSE);
    }
    m_ScrollMainV.SetFaceChemeColor(GetIoViewColor(ESCBackground));
    m_ScrollMainH.SetFaceChemeColor(GetIoViewColor(ESCBackground));
    if (!::IsWindow(m_GridMain.GetSafeHwnd()))
        return;
    m_GridMain.AutoSizeAllColumns(20, 20);
    m_GridMain.Refresh();
    AdjustRowHeights();
}

// ---- boxes and the broker title -----------------------------------------------------------------------

CString CIoViewBigLucky::VcmPriceText(float fValue, bool bBand) const
{
    // Only the upper and lower prices depend on the pending flag. DrawBox passes false for the
    // reference price, which therefore shows its number while the other two show "-".
    if (bBand && m_bVcmBandPending)
        return L"-";
    // Two decimals serve as the fallback when no instrument is set.
    const int iDec = m_pMerchXml ? m_pMerchXml->m_MerchInfo.m_iSaveDec : 2;
    return Float2String_Cn(fValue, iDec, false, true, false);
}

// Paints one strip: a label on the left, two texts in the upper half and three in the lower.
// Callers must have checked m_pMerchXml and its m_pRealtimePrice, which are dereferenced here
// without a test. rcBox is the member rectangle itself, so the right edge set here stays until the
// next layout.
void CIoViewBigLucky::DrawBox(CDC* pDC, CRect& rcBox, bool bCas)
{
    const CRealtimePrice& Price = *m_pMerchXml->m_pRealtimePrice;
    CFont* pOld = m_pFontBox ? pDC->SelectObject(m_pFontBox) : nullptr;
    CRect rcCell;
    if (::IsWindow(m_GridMain.GetSafeHwnd()) && m_GridMain.GetCellRect(0, m_GridMain.GetColumnCount() - 1, &rcCell)) {
        CRect rcGrid, rcClient;
        m_GridMain.GetWindowRect(&rcGrid);
        ScreenToClient(&rcGrid);
        GetClientRect(&rcClient);
        // The cell rectangle is relative to the grid and rcGrid has been converted to this window,
        // so their sum is the last column's right edge in view coordinates. With the grid at 1 and
        // the column ending at 620, the box ends at 621.
        const int iRight = rcGrid.left + rcCell.right;
        // The CAS box also stops at the client edge: 621 becomes 600 in a client area 600 wide.
        // The cast is needed because std::min wants both arguments of one type and the rectangle
        // holds LONG.
        rcBox.right = bCas ? std::min(iRight, int(rcClient.right)) : iRight;
    }
    pDC->FillSolidRect(&rcBox, bCas ? BllkCasFill : BllkVcmFill);
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    const UINT nLine = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    const CString StrLabel = bCas ? L"CAS" : L"VCM";
    CRect rcLabel = rcBox;
    // Measured with a space on each side but drawn without them, so the centred label gets its
    // margin from the difference.
    rcLabel.right = rcBox.left + pDC->GetTextExtent(L" " + StrLabel + L" ").cx + 3;
    pDC->DrawText(StrLabel, &rcLabel, nLine | DT_CENTER);
    // An odd height gives the extra pixel to the lower half: 41 splits into 20 and 21.
    const int iMid = rcBox.top + rcBox.Height() / 2;
    CRect rcUpper(rcLabel.right, rcBox.top, rcBox.right, iMid);
    CRect rcLower(rcLabel.right, iMid, rcBox.right, rcBox.bottom);
    const int iDec = m_pMerchXml->m_MerchInfo.m_iSaveDec;
    auto Num = [iDec](float f) { return Float2String_Cn(f, iDec, false, true, false); };
    CString StrUpperLeft, StrUpperRight, StrLowerLeft, StrLowerMid, StrLowerRight;
    if (bCas) {
        StrUpperLeft.Format(L"%s: %s", BllTr(L"IoViewSingleReport_2471_8", L"买卖盘差额").GetString(),
                            Num(Price.m_fImbalanceQty).GetString());
        const CString StrSide = BllTr(L"IoViewSingleReport_2471_9", L"买卖盘差额方向");
        if (Price.m_StrImbalanceDirection.IsEmpty())
            StrUpperRight.Format(L"%s: -", StrSide.GetString());
        else
            StrUpperRight.Format(L"%s: %s", StrSide.GetString(), Price.m_StrImbalanceDirection.GetString());
        StrLowerLeft = BllPair(BllTr(L"IoViewSingleReport_2471_5", L"参考价"), Num(Price.m_fCasRefPrice));
        StrLowerMid = BllPair(BllTr(L"IoViewSingleReport_2471_6", L"最高价"), Num(Price.m_fCasUpperPrice));
        StrLowerRight = BllPair(BllTr(L"IoViewSingleReport_2471_7", L"最低价"), Num(Price.m_fCasLowerPrice));
    } else {
        StrUpperLeft = BllBoxTime(BllTr(L"IoViewSingleReport_2471_3", L"开始时间"), Price.m_iVcmStartTime);
        StrUpperRight = BllBoxTime(BllTr(L"IoViewSingleReport_2471_4", L"结束时间"), Price.m_iVcmEndTime);
        StrLowerLeft = BllPair(BllTr(L"IoViewSingleReport_2471_5", L"参考价"), VcmPriceText(Price.m_fVcmRefPrice, false));
        StrLowerMid = BllPair(BllTr(L"IoViewSingleReport_2471_6", L"最高价"), VcmPriceText(Price.m_fVcmUpperPrice, true));
        StrLowerRight = BllPair(BllTr(L"IoViewSingleReport_2471_7", L"最低价"), VcmPriceText(Price.m_fVcmLowerPrice, true));
    }
    // Texts in one half share the same rectangle and are kept apart by alignment alone, so longer
    // captions or values eat into the gap between them.
    pDC->DrawText(StrUpperLeft, &rcUpper, nLine | DT_LEFT);
    pDC->DrawText(StrUpperRight, &rcUpper, nLine | DT_RIGHT);
    pDC->DrawText(StrLowerLeft, &rcLower, nLine | DT_LEFT);
    pDC->DrawText(StrLowerMid, &rcLower, nLine | DT_CENTER);
    pDC->DrawText(StrLowerRight, &rcLower, nLine | DT_RIGHT);
    if (pOld)
        pDC->SelectObject(pOld);
}

void CIoViewBigLucky::DrawVcmBox(CDC* pDC)
{
    if (pDC && m_bVcmActive && !m_rcVcm.IsRectEmpty() && m_pMerchXml && m_pMerchXml->m_pRealtimePrice)
        DrawBox(pDC, m_rcVcm, false);
}

void CIoViewBigLucky::DrawCasBox(CDC* pDC)
{
    if (pDC && m_bCasActive && !m_rcCas.IsRectEmpty() && m_pMerchXml && m_pMerchXml->m_pRealtimePrice)
        DrawBox(pDC, m_rcCas, true);
}

// The code is padded to four digits, so 5 starts the title as "[0005 - ". Without a centre manager
// the title is a single space and no name is looked up.
CString CIoViewBigLucky::GetBrokerTitle() const
{
    if (!m_pAbsCenterManager)
        return L" ";
    CString Str;
    Str.Format(L"[%04d - %s]", m_iBrokerCode, BrokerNameOf(m_iBrokerCode).GetString());
    return Str;
}

void CIoViewBigLucky::DrawBrokerTitle(CDC* pDC)
{
    if (!pDC || m_rcBrokerTitle.IsRectEmpty())
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // Drawing goes to a memory DC that is copied to the target when it is destroyed, which avoids
    // flicker. It covers the whole client area, so the background fill does too, not just the
    // title band.
    CMemDC dc(pDC, &rcClient);
    // Restoring this state at the end puts back the font, colours and background mode together.
    const int iSaved = dc.SaveDC();
    if (CFont* pFont = GetIoViewFontObject(ESFNormal))
        dc.SelectObject(pFont);
    dc.FillSolidRect(&rcClient, GetIoViewColor(ESCBackground));
    dc.SetTextColor(GetIoViewColor(ESCPanelValue));
    dc.SetBkMode(TRANSPARENT);
    CPen Pen;
    Pen.CreatePen(PS_DOT, 1, GetIoViewColor(ESCPanelDotLine));
    CPen* pOldPen = dc.SelectObject(&Pen);
    dc.MoveTo(m_rcBrokerTitle.left, m_rcBrokerTitle.bottom);
    dc.LineTo(m_rcBrokerTitle.right, m_rcBrokerTitle.bottom);
    dc.MoveTo(m_rcBrokerSplit.right, m_rcBrokerSplit.top);
    dc.LineTo(m_rcBrokerSplit.right, m_rcBrokerSplit.bottom);
    // Text uses only the upper half of the band, which is two head heights tall: with a head
    // height of 20 it is centred in the first 20 of 40 pixels.
    CRect rcText(m_rcBrokerTitle.left, m_rcBrokerTitle.top, m_rcBrokerTitle.right, m_rcBrokerTitle.top + m_iHeadHeight);
    dc.DrawText(GetBrokerTitle(), &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The pen has to leave the DC before it is deleted, since GDI does not properly delete an
    // object that is still selected.
    dc.SelectObject(pOldPen);
    Pen.DeleteObject();
    dc.RestoreDC(iSaved);
}
