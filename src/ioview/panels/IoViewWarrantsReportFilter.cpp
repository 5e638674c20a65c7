// The warrants report's filter bar: its controls, layout and painting, the two buttons, the
// reset of the filters and the condition query.
#include "ioview/panels/IoViewWarrantsReport.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "commonlib/ImageUtil.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/statistics/DlgWarrantsFilter.h"
#include "gdiplus.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/UtilTool.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace {

// DYNAMIC_DOWNCAST gives null when the main window is missing or is of another class, so callers
// test the result before asking it for the filter dialog.
CMainFrame* WarrantsBarMainFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

// Packs the local date into one integer as yyyymmdd. In that form a plain integer comparison puts
// two dates in order, which BuildConditionRequest relies on for the picker values.
int WarrantsToday()
{
    SYSTEMTIME st{};
    ::GetLocalTime(&st);
    return st.wYear * 10000 + st.wMonth * 100 + st.wDay;
}

// COLORREF keeps red in its low byte while a GDI+ color keeps blue there, so the channels are
// passed one by one; 0x0000FF stays red. Alpha 255 makes the result opaque.
Gdiplus::Color WarrantsBarColor(COLORREF c)
{
    return Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c));
}

// A decimal read as the bar reads its quantities: empty or not a number is 0.
double WarrantsBarNumber(const CString& StrText)
{
    // wcstod stops at the first character it cannot use, so "3.5x" reads as 3.5. A leading minus
    // is accepted, so the result can be below zero.
    return StrText.IsEmpty() ? 0.0 : std::wcstod(StrText.GetString(), nullptr);
}

}  // namespace

// Looks the button up with find, so an unknown id adds no entry to the map. The result is null for
// such an id and before CreateFilterControls has run; otherwise it points into the map and lasts
// as long as the entry.
const CNCButton* CIoViewWarrantsReport::GetButton(int iId) const
{
    auto it = m_mapButtons.find(iId);
    return it == m_mapButtons.end() ? nullptr : &it->second;
}

LRESULT CIoViewWarrantsReport::OnCreateControls(WPARAM, LPARAM)
{
    CreateFilterControls();
    return 0;
}

// Builds the child windows first, then colors, resets and places them. That order matters:
// ApplyControlColors, ResetFilter and RecalcLayout skip most controls that have no window yet, so
// running them earlier would leave those controls untouched.
void CIoViewWarrantsReport::CreateFilterControls()
{
    // The search box marks the bar as built; once it has a window, a repeated call changes
    // nothing.
    if (m_EditSearch.GetSafeHwnd())
        return;
    m_pImageSearch.reset(ImageFromFile(CSkinManager::Ins()->GetImagePath(ESIPSearch, CString())));
    m_FontView.DeleteObject();
    if (const LOGFONT* pLf = GetIoViewFont(E_SysFont(0)))
        m_FontView.CreateFontIndirect(pLf);
    if (m_EditSearch.Create(0x50810004, CRect(), this, kSearchId)) {
        m_EditSearch.SetImage(m_pImageSearch.get(), FALSE);
        // A click on the edit's button comes back to this view as kMsgSearchButton, where
        // OnSearchButton opens the keyboard dialog at the search box.
        m_EditSearch.SetButtonClickedMessageId(kMsgSearchButton);
        m_EditSearch.SetOwnerWnd(this);
        // A tip that is already set is kept. Otherwise the current merchandise's name is shown, or
        // the general hint when there is none.
        if (m_EditSearch.GetTipText().IsEmpty())
            m_EditSearch.SetTipText(m_pMerchXml ? CUtilTool::GetMerchNameUseLanguage(m_pMerchXml, 0)
                                                : CLanguage::GetInistance().TranslateText(L"Search_Edit", L"股票名称/代码/首字母"));
        m_EditSearch.SetTipColor(0x948E89);
        m_EditSearch.SetFont(&m_FontView);
    }
    m_DateBegin.Create(0x50010002, CRect(), this, kDateBeginId);
    m_DateEnd.Create(0x50010002, CRect(), this, kDateEndId);
    // The pickers' fixed width holds a whole date with its check box only in the buttons' font.
    if (CFont* pDateFont = gFontFactory.GetPointFont(L"Arial", 90))
        for (CNewDateTimeCtrl* pDate : {&m_DateBegin, &m_DateEnd})
            if (pDate->GetSafeHwnd())
                pDate->SetFont(pDateFont);
    for (UINT id : {UINT(kEditLowId), UINT(kEditHighId)}) {
        SingleFrameEdit& edit = id == kEditLowId ? m_EditLow : m_EditHigh;
        if (edit.Create(0x508100A4, CRect(), this, id)) {
            edit.SetNeedCheckInputChar(true);
            edit.SetFont(&m_FontView);
        }
    }
    m_SpinLow.Create(0x50000002, CRect(), this, kSpinLowId);
    m_SpinHigh.Create(0x50000002, CRect(), this, kSpinHighId);
    if (m_ComboType.Create(0x50000013, CRect(0, 0, 90, 200), this, kComboTypeId)) {
        m_ComboType.SetFont(&m_FontView);
        m_ComboType.SetDrawRightType(2);
        // The order of the items is part of the query: BuildConditionRequest maps the positions 0,
        // 1 and 2 to type values, so an item inserted or moved here needs the same change there.
        for (const wchar_t* psz : {L"选择类型", L"认购", L"认沽"})
            m_ComboType.AddItemEx(LgConvertTS(psz), 0x999999);
        m_ComboType.SetCurSel(0);
    }
    const struct {
        int id;
        const wchar_t* simplified;
        const wchar_t* traditional;
    } kButtons[] = {{kBtnFilterId, L"高级筛选", L"高級篩選"}, {kBtnQueryId, L"查询", L"查詢"}};
    // The button is set up completely as a local and then assigned into the map, so the stored
    // copy must be made last. The map sorts by id, which puts 5000 to the left of 5001 in
    // RecalcLayout.
    for (const auto& b : kButtons) {
        CNCButton btn;
        btn.CreateButton(b.simplified, CRect(), this, nullptr, 1, UINT(b.id), L"");
        btn.SetCaption(b.traditional, FALSE, 0);
        btn.SetFont(gFontFactory.GetExistFontName(L"Arial"), 9.f, 0);
        btn.SetAreaOffset(CRect(1, 1, 1, 1));
        btn.SetTextOffPos(0, 1);
        m_mapButtons[b.id] = btn;
    }
    ApplyControlColors();
    ResetFilter();
    RecalcLayout();
    Invalidate();
}

// Can be run again after a change of skin, since it reads the colors anew on every call. Controls
// without a window are passed over, apart from the spin buttons, which take their colors
// unconditionally.
void CIoViewWarrantsReport::ApplyControlColors()
{
    const COLORREF clrBack = GetIoViewColor(ESCBackground), clrText = GetIoViewColor(ESCText);
    const COLORREF clrBorder = GetIoViewColor(ESCBorder);
    CSkinManager* pSkin = CSkinManager::Ins();
    if (m_EditSearch.GetSafeHwnd())
        m_EditSearch.SetBkColor(pSkin->GetOneColor(47));
    for (CNewDateTimeCtrl* p : {&m_DateBegin, &m_DateEnd})
        if (p->GetSafeHwnd()) {
            p->SetBkgndColor(clrBack);
            p->SetBorderColor(clrBorder);
            p->SetTextColor(clrText);
        }
    for (SingleFrameEdit* p : {&m_EditLow, &m_EditHigh})
        if (p->GetSafeHwnd()) {
            p->SetBkColor(clrBack);
            p->SetTextColors(clrText, clrText);
            p->SetFrameColors(0xD77800, clrBorder);
        }
    for (CNewSpinButtonCtrl* p : {&m_SpinLow, &m_SpinHigh})
        p->SetColors(clrBack, clrText, clrBorder);
    if (m_ComboType.GetSafeHwnd()) {
        m_ComboType.SetBkGroundColor(clrBack);
        m_ComboType.SetComboxBkColor(clrBack);
        m_ComboType.SetBorder(1, clrBorder);
    }
    const T_SkinThreeColor text = pSkin->GetThreeColor(3), back = pSkin->GetThreeColor(2);
    const Gdiplus::Color frame = WarrantsBarColor(pSkin->GetOneColor(22));
    for (auto& [id, btn] : m_mapButtons) {
        btn.SetTextColor(text);
        btn.SetTextBkgColor(back);
        btn.SetTextFrameColor(frame, frame, frame);
        btn.SetBtnBkgColor(pSkin->GetOneColor(21));
    }
    // The view owns the image and the edit gets a bare pointer. reset deletes the old image, so
    // the SetImage below has to follow in the same pass, or the edit could be left with a pointer
    // to a deleted object.
    if (m_pImageSearch)
        m_pImageSearch.reset(ImageFromFile(pSkin->GetImagePath(ESIPSearch, CString())));
    if (m_EditSearch.GetSafeHwnd())
        m_EditSearch.SetImage(m_pImageSearch.get(), TRUE);
}

void CIoViewWarrantsReport::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

// Places the bar, the grid and the scroll bars from the client rectangle. The bar's controls sit
// at fixed pixel offsets from the left edge and do not shrink with the window; the grid takes the
// space below the bar, less the scroll bars.
void CIoViewWarrantsReport::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    const int B = kBarHeight, top = rc.top, left = rc.left;
    m_rcBar = CRect(rc.left, rc.top, rc.right, rc.top + B);
    int iTextHeight = 16;
    {
        CClientDC dc(this);
        CFont font;
        if (const LOGFONT* pLf = GetIoViewFont(E_SysFont(0)))
            font.CreateFontIndirect(pLf);
        CFont* pOld = font.GetSafeHandle() ? dc.SelectObject(&font) : nullptr;
        // The measured text height becomes a divisor below, so it is held to at least 1. The font
        // is then selected out again before it is destroyed at the end of the block.
        iTextHeight = std::max(1, int(dc.GetTextExtent(L"行高度测试").cy));
        if (pOld)
            dc.SelectObject(pOld);
    }
    // The page size comes from the text height, not from the grid's row height, and the added 1
    // covers a partly visible row. With a client height of 658 and text of 16, (658 - 58) / 16 + 1
    // gives 38; a window far lower than the bar gives 0.
    const int iRows = std::max(0, (rc.Height() - B) / iTextHeight + 1);
    const bool bGrew = iRows > m_iPageRows;
    m_iPageRows = iRows;
    const bool bHorz = m_pScrollH && m_pScrollH->GetSafeHwnd();
    const int iBottom = bHorz ? rc.bottom - kScrollSize : rc.bottom;
    if (m_GridReport.GetSafeHwnd())
        m_GridReport.MoveWindow(CRect(rc.left, top + B, rc.right - kScrollSize, iBottom));
    if (m_ScrollV.GetSafeHwnd())
        m_ScrollV.MoveWindow(CRect(rc.right - kScrollSize, top + B, rc.right, iBottom));
    // Without an active horizontal bar the control gets a rectangle of zero height at the bottom
    // edge, and the grid reaches down to that edge.
    if (m_ScrollH.GetSafeHwnd())
        m_ScrollH.MoveWindow(bHorz ? CRect(rc.left, rc.bottom - kScrollSize, rc.right, rc.bottom)
                                   : CRect(rc.left, rc.bottom, rc.right, rc.bottom));
    // Turns offsets inside the bar into client coordinates; the arguments are left, right, top,
    // bottom, not the usual rectangle order.
    auto at = [&](int x1, int x2, int y1, int y2) { return CRect(left + x1, top + y1, left + x2, top + y2); };
    m_rcLabelSearch = at(10, 120, 15, 43);
    m_rcSearch = at(120, 290, 15, 43);
    m_rcLabelExpiry = at(310, 360, 16, 42);
    m_rcDash1 = at(471, 489, 16, 42);
    m_rcLabelQuantity = at(620, 710, 16, 42);
    m_rcDash2 = at(796, 814, 18, 39);
    if (m_EditSearch.GetSafeHwnd()) {
        m_EditSearch.MoveWindow(m_rcSearch);
        m_EditSearch.SetEditArea(30, 0, 15, 0, m_rcSearch.Width() - 2, m_rcSearch.Height() - 2);
    }
    if (m_DateBegin.GetSafeHwnd())
        m_DateBegin.MoveWindow(at(370, 470, 16, 42));
    if (m_DateEnd.GetSafeHwnd())
        m_DateEnd.MoveWindow(at(490, 590, 16, 42));
    if (m_EditLow.GetSafeHwnd())
        m_EditLow.MoveWindow(at(720, 780, 17, 41));
    if (m_SpinLow.GetSafeHwnd())
        m_SpinLow.MoveWindow(at(780, 795, 18, 39));
    if (m_EditHigh.GetSafeHwnd())
        m_EditHigh.MoveWindow(at(815, 875, 17, 40));
    if (m_SpinHigh.GetSafeHwnd())
        m_SpinHigh.MoveWindow(at(875, 890, 18, 39));
    if (m_ComboType.GetSafeHwnd())
        m_ComboType.MoveWindow(at(920, 1010, 19, 39));
    int i = 0;
    for (auto& [id, btn] : m_mapButtons) {
        // Buttons are 65 wide at a pitch of 75: the first spans 1030 to 1095, the second 1105 to
        // 1170.
        btn.SetRect(at(1030 + 75 * i, 1095 + 75 * i, 15, 43));
        ++i;
    }
    if (m_GridReport.GetSafeHwnd()) {
        m_GridReport.SetRowHeight(0, 40);
        m_GridReport.SetDefCellHeight(28);
        RestoreColumnWidths();
    }
    // A larger page uncovers rows whose prices may not have been requested yet. A shrinking or
    // unchanged page asks for nothing, which spares requests during resizing.
    if (bGrew && m_pMerchXml)
        RequestVisibleData();
}

// Draws the bar into a memory bitmap and copies it over in one step to avoid flicker, then draws
// the buttons on top, straight to the window.
void CIoViewWarrantsReport::OnPaint()
{
    // CPaintDC must be constructed even on the paths that return early: it validates the update
    // region, and without that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!IsWindowVisible())
        return;
    // While a view is dragged or a splitter is tracked, nothing is painted and redrawing is
    // locked; the first paint after that unlocks it.
    if (GetParentPlexarViewDragFlag() || GetBiSplitTrackDelFlag()) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    // Keeps the copy of the bar from painting over the search box.
    if (m_EditSearch.GetSafeHwnd())
        dc.ExcludeClipRect(&m_rcSearch);
    const CRect rcBar = m_rcBar;
    if (rcBar.IsRectEmpty())
        return;
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, rcBar.Width(), rcBar.Height());
    CBitmap* pOldBmp = mem.SelectObject(&bmp);
    // Shifts the memory DC's origin so that the same client coordinates serve for drawing here and
    // for the copy to the window.
    mem.SetWindowOrg(rcBar.left, rcBar.top);
    mem.FillSolidRect(rcBar, GetIoViewColor(ESCBackground));
    CFont* pOldFont = m_FontView.GetSafeHandle() ? mem.SelectObject(&m_FontView) : nullptr;
    mem.SetBkMode(TRANSPARENT);
    mem.SetTextColor(GetIoViewColor(ESCText));
    const UINT kFmt = 0x825;
    CRect r = m_rcLabelSearch;
    mem.DrawText(CLanguage::GetInistance().TranslateText(L"IoViewWarrantsReport_1_0", L"认股证/正股代码"), &r, kFmt);
    r = m_rcLabelExpiry;
    mem.DrawText(LgConvertTS(L"到期日"), &r, kFmt);
    r = m_rcDash1;
    mem.DrawText(L"--", &r, kFmt);
    r = m_rcLabelQuantity;
    mem.DrawText(LgConvertTS(L"街货量(百万)"), &r, kFmt);
    r = m_rcDash2;
    mem.DrawText(L"--", &r, kFmt);
    CPen pen(PS_SOLID, 1, GetIoViewColor(ESCBorder));
    CPen* pOldPen = mem.SelectObject(&pen);
    mem.MoveTo(rcBar.left, rcBar.bottom - 1);
    mem.LineTo(rcBar.right, rcBar.bottom - 1);
    mem.SelectObject(pOldPen);
    if (pOldFont)
        mem.SelectObject(pOldFont);
    dc.BitBlt(rcBar.left, rcBar.top, rcBar.Width(), rcBar.Height(), &mem, rcBar.left, rcBar.top, SRCCOPY);
    // The bitmap has to be selected out before it is destroyed on return, because GDI does not
    // delete an object that is still selected into a DC.
    mem.SelectObject(pOldBmp);
    Gdiplus::Graphics g(dc.GetSafeHdc());
    // Must come after the BitBlt, which would otherwise cover the buttons.
    for (auto& [id, btn] : m_mapButtons)
        btn.DrawButton(&g);
}

// Returns the id of the button under the point, or -1. Since an id comes from the map itself, the
// mouse handlers can use operator[] with it without creating an entry.
int CIoViewWarrantsReport::HitTestButton(CPoint pt) const
{
    for (const auto& [id, btn] : m_mapButtons)
        if (btn.PtInButton(pt, FALSE))
            return id;
    return -1;
}

void CIoViewWarrantsReport::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int iId = HitTestButton(point);
    if (iId != -1)
        m_mapButtons[iId].LButtonDown(TRUE);
    CIoViewBase::OnLButtonDown(nFlags, point);
}

// A release over a button ends here and does not reach the base class, unlike the press, which is
// passed on in either case.
void CIoViewWarrantsReport::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int iId = HitTestButton(point);
    if (iId != -1) {
        m_mapButtons[iId].LButtonUp(TRUE);
        return;
    }
    CIoViewBase::OnLButtonUp(nFlags, point);
}

void CIoViewWarrantsReport::OnMouseMove(UINT nFlags, CPoint point)
{
    // Windows reports the mouse leaving once per request, so tracking is asked for again after
    // OnMouseLeave clears the flag. If the request fails the flag stays 0 and the next move tries
    // again.
    if (!m_bMouseTracking) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        tme.dwHoverTime = 1;
        m_bMouseTracking = ::TrackMouseEvent(&tme) ? 1 : 0;
    }
    const int iId = HitTestButton(point);
    // Buttons are told only when the hovered id changes, not on every move. The value -1 is no key
    // of the map, so moving on or off the buttons skips the missing side.
    if (iId != m_iHoverButton) {
        if (auto it = m_mapButtons.find(m_iHoverButton); it != m_mapButtons.end())
            it->second.MouseLeave(TRUE);
        if (auto it = m_mapButtons.find(iId); it != m_mapButtons.end())
            it->second.MouseHover(TRUE);
        m_iHoverButton = iId;
    }
    CIoViewBase::OnMouseMove(nFlags, point);
}

// Clears the hover state when the pointer goes straight out of the window, where no further mouse
// move would do it.
LRESULT CIoViewWarrantsReport::OnMouseLeave(WPARAM, LPARAM)
{
    m_bMouseTracking = 0;
    if (auto it = m_mapButtons.find(m_iHoverButton); it != m_mapButtons.end())
        it->second.MouseLeave(TRUE);
    m_iHoverButton = -1;
    return 0;
}

LRESULT CIoViewWarrantsReport::OnSearchButton(WPARAM, LPARAM)
{
    DisplayKeyboardDlg(m_rcSearch);
    return 0;
}

BOOL CIoViewWarrantsReport::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kBtnFilterId:
        // The dialog is fetched from the main frame at each click, so the pointer is current. When
        // there is none, the command falls through to the base class.
        m_pDlgFilter = WarrantsBarMainFrame() ? WarrantsBarMainFrame()->GetWarrantsFilterDlg() : nullptr;
        if (!m_pDlgFilter)
            break;
        ShowFilterDialog();
        return TRUE;
    case kBtnQueryId:
        RequestConditionWarrant();
        return TRUE;
    default:
        break;
    }
    return CIoViewBase::OnCommand(wParam, lParam);
}

// Does nothing if the dialog is already visible, so its position is kept. MoveWindow matters for
// the size, 420 by 420, as CenterWindow then sets the position.
void CIoViewWarrantsReport::ShowFilterDialog()
{
    if (!m_pDlgFilter || !::IsWindow(m_pDlgFilter->GetSafeHwnd()) || m_pDlgFilter->IsWindowVisible())
        return;
    m_pDlgFilter->MoveWindow(CRect(100, 300, 520, 720));
    m_pDlgFilter->ShowWindow(SW_SHOW);
    m_pDlgFilter->CenterWindow();
}

// Only the sign of the delta counts, not its size. "1.25" with -1 gives "1.35", "0.05" with 1
// stops at "0.00", an empty text with -1 gives "0.10", and a delta of 0 just reformats the number.
CString CIoViewWarrantsReport::StepQuantityText(const CString& StrText, int iDelta)
{
    double v = WarrantsBarNumber(StrText);
    if (iDelta < 0)
        v += 0.1;
    else if (iDelta > 0)
        v = std::max(0.0, v - 0.1);
    CString StrOut;
    StrOut.Format(L"%.2f", v);
    return StrOut;
}

// Puts the bar back to the first type, empty quantities and an expiry from today to the same day
// next year, and drops the advanced conditions.
void CIoViewWarrantsReport::ResetFilter()
{
    CMainFrame* pMain = WarrantsBarMainFrame();
    m_pDlgFilter = pMain ? pMain->GetWarrantsFilterDlg() : nullptr;
    if (m_ComboType.GetSafeHwnd() && m_ComboType.GetCount() > 0)
        m_ComboType.SetCurSel(0);
    if (m_EditLow.GetSafeHwnd())
        m_EditLow.SetWindowText(L"");
    if (m_EditHigh.GetSafeHwnd())
        m_EditHigh.SetWindowText(L"");
    const int iToday = WarrantsToday();
    if (m_DateBegin.GetSafeHwnd())
        m_DateBegin.SetDateNumber(iToday);
    if (m_DateEnd.GetSafeHwnd())
        m_DateEnd.SetDateNumber(SameDayNextYear(iToday));
    m_mapConditions.clear();
    m_iGearing = 0;
    // The dialog has to be reset as well: BuildConditionRequest copies its values over
    // m_mapConditions and m_iGearing, so clearing the members alone would not last.
    if (m_pDlgFilter && ::IsWindow(m_pDlgFilter->GetSafeHwnd()))
        m_pDlgFilter->ResetFilter();
}

// Checks the dates and then the quantities, and fills the request only after both pass, so a
// refused query leaves it untouched. With no current merchandise it returns false without a toast.
bool CIoViewWarrantsReport::BuildConditionRequest(CMmiReqConditionWarrantNX& req)
{
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch)
        return false;
    CMainFrame* pMain = WarrantsBarMainFrame();
    m_pDlgFilter = pMain ? pMain->GetWarrantsFilterDlg() : nullptr;
    // The copy is taken before the ranges are checked, so the members follow the dialog even if
    // the query is then refused. Without a dialog the earlier values stay in use.
    if (m_pDlgFilter) {
        const std::map<int, float> values = m_pDlgFilter->GetFilterValues();
        m_mapConditions = values;
        m_iGearing = m_pDlgFilter->GetLeverageRange();
    }
    // An empty picker is an open bound (0).
    const int iBegin = m_DateBegin.GetSafeHwnd() ? std::max(0, m_DateBegin.GetDateNumber()) : 0;
    const int iEnd = m_DateEnd.GetSafeHwnd() ? std::max(0, m_DateEnd.GetDateNumber()) : 0;
    // Compared only when both bounds are set; a 0 on either side leaves that side open.
    if (iBegin > 0 && iEnd > 0 && iBegin > iEnd) {
        ShowToastMessage(LgConvertTS(L"开始日期不能大于结束日期"), 0, 2000);
        return false;
    }
    CString StrLow, StrHigh;
    if (m_EditLow.GetSafeHwnd())
        m_EditLow.GetWindowText(StrLow);
    if (m_EditHigh.GetSafeHwnd())
        m_EditHigh.GetWindowText(StrHigh);
    const double fLow = WarrantsBarNumber(StrLow), fHigh = WarrantsBarNumber(StrHigh);
    // An empty text counts as 0 here, so a low of 5 with an empty high is refused, while two empty
    // texts pass as 0 and 0.
    if (fLow > fHigh) {
        ShowToastMessage(LgConvertTS(L"街货量范围错误"), 0, 2000);
        return false;
    }
    int iType = 5;
    const int iSel = m_ComboType.GetSafeHwnd() ? m_ComboType.GetCurSel() : -1;
    // Positions 0, 1 and 2 become 3, 1 and 2. A missing combo box or no selection, -1, keeps the
    // preset 5.
    if (iSel >= 0 && iSel < (m_ComboType.GetSafeHwnd() ? m_ComboType.GetCount() : 0))
        iType = iSel == 0 ? 3 : (iSel == 1 ? 1 : (iSel == 2 ? 2 : 5));
    req.m_iMarketId = pMerch->GetMarketId();
    req.m_StrMerchCode = pMerch->GetCode();
    req.m_iStart = 1;
    req.m_iCount = 50;
    req.m_iType = iType;
    req.m_iGearing = m_iGearing;
    req.m_iEndDate = iEnd;
    req.m_iStartDate = iBegin;
    // The bar takes millions and the request takes units: 2.5 is sent as 2500000.
    req.m_fQuantityUpper = float(fHigh * 1000000.0);
    req.m_fQuantityLower = float(fLow * 1000000.0);
    // Each pair changes places: slot 0 takes condition 1 and slot 1 takes condition 0, up to slots
    // 12 and 13. operator[] adds a 0 for a missing key, so the map holds keys 0 to 13 afterwards.
    for (int i = 0; i < 7; ++i) {
        req.m_afRanges[2 * i] = m_mapConditions[2 * i + 1];
        req.m_afRanges[2 * i + 1] = m_mapConditions[2 * i];
    }
    return true;
}

// Sends nothing when the build fails; a bad range has already been reported to the user by then.
void CIoViewWarrantsReport::RequestConditionWarrant()
{
    CMmiReqConditionWarrantNX req;
    if (BuildConditionRequest(req))
        DoRequestViewData(req, 0, 1);
}
