// The hourglass view: its grid of days and price levels, the search box, layout and paint.
#include "ioview/chart/IoViewHourGlass.h"

#include "commonlib/ImageUtil.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/settings/DlgMarketProfile.h"
#include "gdiplus.h"
#include "plotcore/MemDCEx.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

namespace hourclass {

namespace {

// These shades are fixed and do not follow the skin. The two background shades are light in every
// skin, so text on them has to stay dark, which DayTextColor takes care of.
const COLORREF kHgHeaderText = RGB(43, 87, 154);
const COLORREF kHgValueAreaBk = RGB(216, 215, 221);
const COLORREF kHgPocBk = RGB(181, 179, 189);
constexpr UINT kHgCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kHgRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kHgLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE;

// Any value other than 0 to 2 gives an empty string, so callers append the result without testing
// the mark first.
CString HgMarkText(int iMark)
{
    switch (iMark) {
    case 0:
        return L"★";
    case 1:
        return L"☆";
    case 2:
        return L"★☆";
    default:
        return CString();
    }
}

// The key goes straight into CGmtTime as a time value. The year is dropped, so the text is for
// display only and must not serve as a key.
CString HgMonthDay(int32_t iDayKey)
{
    const CGmtTime t(iDayKey);
    CString Str;
    Str.Format(L"%02d-%02d", t.GetMonth(), t.GetDay());
    return Str;
}

}  // namespace

// The first day's black stays on the light shading of the value area and the points of
// control; on the grid's own background it is the skin's text colour, so that it reads on
// a dark grid too (and the third day's blue a lighter one).
COLORREF CIoViewHourGlass::DayTextColor(COLORREF clrDay, bool bShaded)
{
    // The all-ones value counts as "no colour set" and becomes black here, before the tests below,
    // so on an unshaded cell it ends up as the skin's text colour.
    if (clrDay == COLORREF(0xFFFFFFFF))
        clrDay = RGB(0, 0, 0);
    if (bShaded)
        return clrDay;
    if (clrDay == RGB(0, 0, 0))
        return GetIoViewColor(ESCText);
    // Pure blue does not read on a dark grid: a lighter blue there.
    const COLORREF clrBk = GetIoViewColor(ESCBackground);
    // The weights add up to 1000, so the result stays within 0 to 255. A background of RGB(30, 30,
    // 30) gives 30 and counts as dark; white gives 255.
    const int iLuma = (GetRValue(clrBk) * 299 + GetGValue(clrBk) * 587 + GetBValue(clrBk) * 114) / 1000;
    // Only exact pure blue is replaced. Every other day colour passes through unchanged, whatever
    // the background.
    if (clrDay == RGB(0, 0, 255) && iLuma < 128)
        return RGB(90, 150, 255);
    return clrDay;
}

// ---- search box -------------------------------------------------------------------------------------

void CIoViewHourGlass::LoadSearchBoxFace()
{
    // The old icon goes first, so without a skin manager the view has no icon and keeps its
    // previous background colour. The search box is only given the raw pointer, so a reload has to
    // be followed by SetImage, as SkinNotifyUpdate does.
    m_pSearchIcon.reset();
    if (!CSkinManager::HasInstance())
        return;
    m_pSearchIcon.reset(ImageFromFile(CSkinManager::Ins()->GetImagePath(ESIPSearch, CString())));
    m_clrBackground = CSkinManager::Ins()->GetOneColor(9);
}

void CIoViewHourGlass::CreateSearchBox()
{
    // Created with an empty rectangle; LayoutSearchBox gives it its place. If creation fails, the
    // other methods notice the missing window handle and lay out the view without the box.
    if (!m_SearchBox.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE, CRect(), this,
                            kSearchEditId))
        return;
    m_SearchBox.SetImage(m_pSearchIcon.get(), FALSE);
    m_SearchBox.SetButtonClickedMessageId(kMsgSearchButton);
    m_SearchBox.SetOwnerWnd(this);
    m_SearchBox.SetTipText(MerchDisplayName().IsEmpty()
                               ? CLanguage::GetInistance().TranslateText(L"Search_Edit", L"股票名称/代码/首字母")
                               : MerchDisplayName());
    m_SearchBox.SetTipColor(RGB(137, 142, 148));
    if (CSkinManager::HasInstance())
        m_SearchBox.SetBkColor(CSkinManager::Ins()->GetOneColor(47));
    if (LOGFONT* pLf = GetIoViewFont(ESFNormal)) {
        // A CFont must be empty before it can take a new font. It is a member because a window
        // does not own the font set on it: the font has to live as long as the box uses it.
        m_SearchFont.DeleteObject();
        if (m_SearchFont.CreateFontIndirect(pLf))
            m_SearchBox.SetFont(&m_SearchFont);
    }
}

void CIoViewHourGlass::LayoutSearchBox()
{
    if (!m_SearchBox.GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    // The casts keep the subtraction signed, since the enum is UINT and a narrow window would
    // otherwise wrap to a huge value. A client width of 1000 gives (1000 - 222) / 2 = 389 as the
    // left edge; below 222 the box sticks out on both sides.
    m_rcSearch = CRect(rc.left + (rc.Width() - int(kSearchWidth)) / 2, rc.top + int(kSearchTop), 0, 0);
    m_rcSearch.right = m_rcSearch.left + kSearchWidth;
    m_rcSearch.bottom = m_rcSearch.top + kSearchHeight;
    m_SearchBox.SetEditArea(30, 0, 15, 0, kSearchWidth - 2, kSearchHeight - 2);
    m_SearchBox.MoveWindow(&m_rcSearch);
}

// ---- grid ---------------------------------------------------------------------------------------------

void CIoViewHourGlass::CreateHeaderFont()
{
    // A bold copy is made so that the view's shared font stays as it is. The pointer is null when
    // there is no normal font, so each use tests it.
    m_pCellFont.reset();
    if (LOGFONT* pLf = GetIoViewFont(ESFNormal)) {
        m_pCellFont = std::make_unique<LOGFONTW>(*pLf);
        m_pCellFont->lfWeight = FW_BOLD;
    }
}

void CIoViewHourGlass::CreateGrid()
{
    if (m_Grid.GetSafeHwnd())
        return;
    if (!m_Grid.Create(CRect(), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
        return;
    m_Grid.SetIoViewBase(this);
    // FillGrid and FillGroupColumns cast cells to CGridCellSys for the separator lines and the
    // multi-coloured texts. With another cell class the casts would fail and both would be missing
    // without an error.
    m_Grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellSys));
    m_Grid.SetTextColor(CLR_DEFAULT);
    m_Grid.SetFixedTextColor(CLR_DEFAULT);
    m_Grid.SetTextBkColor(CLR_DEFAULT);
    m_Grid.SetBkColor(CLR_DEFAULT);
    m_Grid.SetFixedBkColor(CLR_DEFAULT);
    m_Grid.EnableBlink(TRUE);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            if (CGridCellBase* pDefault = m_Grid.GetDefaultCell(r, c)) {
                pDefault->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                if (LOGFONT* pLf = GetIoViewFont(ESFNormal))
                    pDefault->SetFont(pLf);
            }
    m_Grid.SetHeaderSort(FALSE);
    m_Grid.EnableSelection(FALSE);
    m_Grid.SetGridLines(2);
    m_Grid.SetDrawFixedCellGridLineAsNormal(TRUE);
    m_Grid.SetFullShowCell(TRUE);
    m_Grid.SetAutoHideFragmentaryCell(FALSE);
    CreateHeaderFont();
    // The bars are children of the view, not of the grid, although the grid owns their
    // notifications. Moving or showing the grid therefore does not move or show them: RecalcLayout
    // and FillGrid do that for each bar.
    m_ScrollV.Create(WS_CHILD | WS_VISIBLE | 0x100 | SBS_VERT, this, CRect(), kScrollVId);
    m_ScrollH.Create(WS_CHILD | WS_VISIBLE | 0x100, this, CRect(), kScrollHId);
    for (CXScrollBar* p : {&m_ScrollV, &m_ScrollH}) {
        p->SetScrollRange(0, 10);
        p->SetOwnerWnd(&m_Grid);
        p->SetFaceChemeColor(GetIoViewColor(ESCBackground));
    }
    m_Grid.SetScrollBar(&m_ScrollH, &m_ScrollV);
    m_Grid.AutoSize();
}

// Rebuilds the whole grid from the stored profile without calculating it anew, which makes it
// usable after a mere skin or setting change. Without a profile, a merchandise or a grid window it
// leaves everything as it is.
void CIoViewHourGlass::FillGrid()
{
    if (m_mapDays.empty() || !m_pMerchXml || !m_Grid.GetSafeHwnd())
        return;
    // The grid may have been hidden. IsWindowVisible is also false while a parent is hidden;
    // ShowWindow then just sets the visible style again.
    if (!m_Grid.IsWindowVisible()) {
        m_Grid.ShowWindow(SW_SHOW);
        for (CXScrollBar* p : {&m_ScrollV, &m_ScrollH})
            if (p->GetSafeHwnd())
                p->ShowWindow(SW_SHOW);
    }
    // Every way out from here on has to switch redrawing back on, including the early return
    // below, or the grid would stop painting.
    m_Grid.SetRedraw(FALSE);
    m_Grid.DeleteAllItems();
    // Three heading rows (date, high, low) come before the price levels: 40 levels make 43 rows.
    const int iRows = int(m_aPriceLevels.size()) + 3;
    int iCols = 0;
    if (m_iDaysPerColumn <= 1) {
        // For example, the setting already says 10 days while the stored profile still has 5. The
        // old items are gone by this point.
        if (int(m_mapDays.size()) != m_iDays) {
            m_Grid.SetRedraw(TRUE, TRUE);
            return;  // the stored days do not match the setting: the grid stays empty
        }
        iCols = m_iDays + 1;
    } else {
        iCols = int(m_aGroups.size()) + 1;
    }
    // The price column and the heading rows are part of these totals, so the totals are set before
    // the fixed counts.
    m_Grid.SetRowCount(iRows);
    m_Grid.SetColumnCount(iCols);
    m_Grid.SetFixedColumnCount(1);
    m_Grid.SetFixedRowCount(3);
    const int iDec = m_pMerchXml->m_MerchInfo.m_iSaveDec;
    // Done on each refill with the current percentage, and before the columns are filled, because
    // they read the value area flags to choose the shading.
    CalcValueArea(m_mapDays, m_aGroups, m_iDaysPerColumn, m_Settings.m_iPercent, iDec, false);

    // Maps a price's text to its grid row. The profiles are keyed by price text as well, so rows
    // are found without comparing floats.
    std::map<CString, int, PriceLess> mapRows;
    for (int i = 0; i < iRows; ++i) {
        m_Grid.SetItemFgColour(i, 0, kHgHeaderText);
        if (m_pCellFont)
            m_Grid.SetItemFont(i, 0, m_pCellFont.get());
        if (i == 0) {
            m_Grid.SetItemFormat(i, 0, kHgCentred);
            m_Grid.SetItemText(i, 0, L"Date");
        } else if (i < 3) {
            m_Grid.SetItemFormat(i, 0, kHgRight);
            m_Grid.SetItemText(i, 0, i == 1 ? L"HighPrice" : L"LowPrice");
        } else {
            // Turns the order round: with 43 rows, row 3 shows level 39 and row 42 shows level 0,
            // so the last level is on top.
            const int iLevel = iRows - i - 1;
            const CString Str = Float2DelvoString(false, m_aPriceLevels[size_t(iLevel)], iDec);
            m_Grid.SetItemFormat(i, 0, kHgCentred);
            m_Grid.SetItemText(i, 0, Str);
            // The key comes from PriceToString and not from the displayed text, which is formatted
            // by another function and need not match the profile's keys.
            mapRows[mprofile::PriceToString(m_aPriceLevels[size_t(iLevel)], iDec)] = i;
        }
    }
    if (m_iDaysPerColumn <= 1)
        FillDayColumns(mapRows, iDec);
    else
        FillGroupColumns(mapRows, iDec);
    for (int r = 3; r < iRows; ++r)
        for (int c = 1; c < iCols; ++c)
            if (auto* pCell = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(r, c)))
                pCell->SetCellRectDrawFlag(r == iRows - 1 ? GCRDF_BOTTOMSEP : GCRDF_BOTTOM, 1);
    // Sizing comes after all texts and fonts are set, as it depends on them, and before redrawing
    // resumes, so the intermediate widths are not painted.
    m_Grid.AutoSize();
    m_Grid.SetRedraw(TRUE, TRUE);
}

// Pairs days and daily K-lines by position alone: column 3 shows the third day of the map and
// K-line index 2. Both must hold the same days in the same order, or the headings would belong to
// other days. A day beyond the last K-line gets no volume, high or low.
void CIoViewHourGlass::FillDayColumns(const std::map<CString, int, PriceLess>& mapRows, int iDecimals)
{
    int c = 1;
    for (const auto& [iKey, Day] : m_mapDays) {
        if (c >= m_Grid.GetColumnCount())
            break;
        const CKLine* pK = (c - 1) < m_aDayKLines.GetSize() ? &m_aDayKLines[c - 1] : nullptr;
        CString StrHead;
        // The temporary strings behind these GetString pointers live until the whole Format call
        // has ended, so the pointers stay valid for it.
        StrHead.Format(L"[%s]   %s", HgMonthDay(iKey).GetString(),
                       pK ? Float2DelvoString(true, pK->m_fVolume, 0).GetString() : L"");
        m_Grid.SetItemText(0, c, StrHead);
        m_Grid.SetItemText(1, c, pK ? Float2DelvoString(false, pK->m_fPriceHigh, iDecimals) : CString());
        m_Grid.SetItemText(2, c, pK ? Float2DelvoString(false, pK->m_fPriceLow, iDecimals) : CString());
        for (int r = 0; r < 3; ++r) {
            m_Grid.SetItemFormat(r, c, kHgCentred);
            m_Grid.SetItemFgColour(r, c, kHgHeaderText);
            if (m_pCellFont)
                m_Grid.SetItemFont(r, c, m_pCellFont.get());
        }
        for (const auto& [StrPrice, Cell] : Day) {
            // A price without a row of its own is left out rather than given a new row.
            auto it = mapRows.find(StrPrice);
            if (it == mapRows.end())
                continue;
            const int r = it->second;
            m_Grid.SetItemFormat(r, c, kHgLeft);
            // The value area comes first: a price that carries both flags gets the value area's
            // shade.
            if (Cell.m_bValueArea)
                m_Grid.SetItemBkColour(r, c, kHgValueAreaBk);
            else if (Cell.m_bPoc)
                m_Grid.SetItemBkColour(r, c, kHgPocBk);
            // The shaded flag has to agree with the background chosen just above, or a dark skin's
            // light text could land on a light shade.
            m_Grid.SetItemFgColour(r, c, DayTextColor(Cell.m_clrDay, Cell.m_bValueArea || Cell.m_bPoc));
            m_Grid.SetItemText(r, c, Cell.m_StrLetters + HgMarkText(Cell.m_iMark));
        }
        ++c;
    }
}

// Unlike the single-day columns, the volume, high and low come from the group itself, so no K-line
// has to be matched by position.
void CIoViewHourGlass::FillGroupColumns(const std::map<CString, int, PriceLess>& mapRows, int iDecimals)
{
    int c = 1;
    for (const T_DayGroup& G : m_aGroups) {
        if (c >= m_Grid.GetColumnCount())
            break;
        CString StrDays;
        StrDays.Format(L"%s -> %s", HgMonthDay(G.m_iFirstDay).GetString(), HgMonthDay(G.m_iLastDay).GetString());
        CString StrHead;
        StrHead.Format(L"[%s]   %s", StrDays.GetString(), Float2DelvoString(true, G.m_fVolume, 0).GetString());
        m_Grid.SetItemText(0, c, StrHead);
        m_Grid.SetItemText(1, c, Float2DelvoString(false, G.m_fHigh, iDecimals));
        m_Grid.SetItemText(2, c, Float2DelvoString(false, G.m_fLow, iDecimals));
        for (int r = 0; r < 3; ++r) {
            m_Grid.SetItemFormat(r, c, kHgCentred);
            m_Grid.SetItemFgColour(r, c, kHgHeaderText);
            if (m_pCellFont)
                m_Grid.SetItemFont(r, c, m_pCellFont.get());
        }
        for (const auto& [StrPrice, Cell] : G.m_mapPrices) {
            auto it = mapRows.find(StrPrice);
            if (it == mapRows.end())
                continue;
            const int r = it->second;
            m_Grid.SetItemFormat(r, c, kHgLeft);
            // The point of control is found here by comparing letter counts, not by a flag. If the
            // highest count is 7 and two prices outside the value area have 7, both are shaded.
            if (Cell.m_bValueArea)
                m_Grid.SetItemBkColour(r, c, kHgValueAreaBk);
            else if (Cell.m_iLetterCount == G.m_iMaxLetterCount)
                m_Grid.SetItemBkColour(r, c, kHgPocBk);
            // The joined texts size the column; the cell draws them each in its day's colour.
            CString StrAll;
            CArray<COLORREF, COLORREF> aColors;
            // Adds exactly one colour per text, with black standing in for a missing one, so that
            // both arrays handed to SetGroupText have the same length.
            for (INT_PTR k = 0; k < Cell.m_aDayTexts.GetSize(); ++k) {
                StrAll += Cell.m_aDayTexts[k];
                aColors.Add(DayTextColor(k < Cell.m_aDayColors.GetSize() ? Cell.m_aDayColors[k] : RGB(0, 0, 0),
                                         Cell.m_bValueArea || Cell.m_iLetterCount == G.m_iMaxLetterCount));
            }
            m_Grid.SetItemText(r, c, StrAll);
            if (auto* pCell = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(r, c)))
                pCell->SetGroupText(Cell.m_aDayTexts, aColors);
        }
        ++c;
    }
}

// ---- layout and paint -----------------------------------------------------------------------------------

void CIoViewHourGlass::RecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    LayoutSearchBox();
    if (!m_pDlgSettings || !m_pDlgSettings->GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    CRect rcDlg;
    m_pDlgSettings->GetWindowRect(&rcDlg);
    // The settings strip keeps its own height; only its width follows the view.
    const int iDlgHeight = rcDlg.Height();
    const int iSearchHeight = m_SearchBox.GetSafeHwnd() ? int(kSearchHeight) : 0;
    m_pDlgSettings->MoveWindow(rc.left, rc.top + iSearchHeight + 30, rc.Width(), iDlgHeight);
    // Top of the grid. With the search box and a strip 40 high this is 26 + 40 + 30 = 96. OnPaint
    // works out the same border in its own way, so a change of the spacing has to be made in both.
    const int d = iSearchHeight + iDlgHeight + 30;
    if (m_Grid.GetSafeHwnd()) {
        const int s = kScrollBarSize;
        // Leaves a strip for the bars at the right and at the bottom, since they lie beside the
        // grid and not inside it.
        m_Grid.MoveWindow(rc.left, rc.top + d, rc.Width() - s, rc.Height() - d - s);
        m_ScrollV.SetSBRect(CRect(rc.right - s, rc.top + d, rc.right, rc.bottom));
        m_ScrollH.SetSBRect(CRect(rc.left, rc.bottom - s, rc.right, rc.bottom));
        m_Grid.AutoSize();
    }
}

void CIoViewHourGlass::OnPaint()
{
    // Constructed before any return, because it validates the update region; otherwise Windows
    // would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    // The finished picture is copied over the whole client area, so the search box is cut out to
    // keep it from being painted over.
    if (m_SearchBox.GetSafeHwnd())
        dc.ExcludeClipRect(&m_rcSearch);
    CMemDCEx Mem;
    if (!Mem.Create(rc.Width(), rc.Height(), &dc))
        return;
    // Finds where the settings background ends and the grid background starts. With the search box
    // ending at 41 and a strip 40 high, this gives 41 + 40 + 15 = 96, the grid's top in
    // RecalcLayout.
    int iTop = m_SearchBox.GetSafeHwnd() ? m_rcSearch.bottom : rc.top;
    if (m_pDlgSettings && m_pDlgSettings->GetSafeHwnd()) {
        CRect rcDlg;
        m_pDlgSettings->GetClientRect(&rcDlg);
        iTop += rcDlg.Height() + 15;
    }
    CRect rcTop(rc.left, rc.top, rc.right, iTop);
    CRect rcLow(rc.left, iTop, rc.right, rc.bottom);
    Mem.FillSolidRect(&rcTop, m_clrBackground);
    Mem.FillSolidRect(&rcLow, GetIoViewColor(ESCBackground));
    if (m_eState == ECSNoData) {
        // The text is drawn on the view itself, so it shows only where the grid does not cover it.
        // The old font is selected back before the memory DC goes away.
        CFont* pOld = Mem.SelectObject(GetIoViewFontObject(ESFNormal));
        const int iOldMode = Mem.SetBkMode(TRANSPARENT);
        const COLORREF clrOld = Mem.SetTextColor(GetIoViewColor(ESCText));
        Mem.DrawText(GetNoDataText(), &rcLow, kHgCentred);
        Mem.SetTextColor(clrOld);
        Mem.SetBkMode(iOldMode);
        Mem.SelectObject(pOld);
    }
    Mem.CopyTo(&dc, rc);
}

// Kind 2 renews everything, kind 0 only the heading font and the grid's contents. Any other kind
// gets the base class handling and a repaint.
void CIoViewHourGlass::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    if (iKind == 2) {
        if (m_SearchBox.GetSafeHwnd()) {
            LoadSearchBoxFace();
            // Loading has just destroyed the previous image, so the box must get the new pointer
            // before it paints again.
            m_SearchBox.SetImage(m_pSearchIcon.get(), TRUE);
            if (CSkinManager::HasInstance())
                m_SearchBox.SetBkColor(CSkinManager::Ins()->GetOneColor(47));
            LayoutSearchBox();
            m_SearchBox.Invalidate();
        }
        if (m_pDlgSettings) {
            m_pDlgSettings->ApplySkin();
            if (IsWindowVisible())
                m_pDlgSettings->Invalidate();
        }
    }
    if (iKind == 0 || iKind == 2) {
        // The font comes first, as FillGrid hands it to the cells. A refill is needed because the
        // text colours taken from the skin are stored in each cell; a repaint alone would show the
        // old ones.
        CreateHeaderFont();
        FillGrid();
        if (m_Grid.GetSafeHwnd())
            m_Grid.AutoSize();
    }
    if (iKind == 2 && m_ScrollV.GetSafeHwnd() && m_ScrollH.GetSafeHwnd()) {
        for (CXScrollBar* p : {&m_ScrollV, &m_ScrollH}) {
            p->InitResurceId(FALSE);
            p->SetFaceChemeColor(GetIoViewColor(ESCBackground));
            p->Invalidate();
        }
    }
    if (GetSafeHwnd())
        Invalidate();
}

}  // namespace hourclass
