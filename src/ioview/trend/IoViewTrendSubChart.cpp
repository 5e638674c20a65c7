// The intraday chart's sub-charts: the button row under the chart (one tab per kind of lower
// chart, grouped by market class), what each kind shows, indicator sub-charts up to five
// regions, the special sub-charts made of fixed curves and the choices kept per market class.
#include "ioview/trend/IoViewTrend.h"

#include "commonlib/NumberFormat.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/SkinManager.h"
#include "indicalc/FormulaLib.h"
#include "plotcore/Drawers.h"
#include "plotcore/MemDCEx.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

#include <algorithm>
#include <cwctype>
#include <utility>

namespace {

// Passed to SetDrawFlag on the main region after sub-charts, indicators or the layout change; a
// plain Invalidate accompanies it in most places but does not replace it.
constexpr uint32_t kFullRedraw = 0x70000000;
constexpr uint32_t kBottomCurveFlags = 0x308110;
// Given for report types without a button group and while no merchandise is set.
constexpr int kGroupNone = T_TrendBtn::kNoKind;
// A button with this caption is handled apart from the others: it goes to the front of the row, is
// hidden when the row is painted and is not reported by HitTestTrendBtn.
const wchar_t* const kTrendIndexCaption = L"分时指标";
// The wind-warning line's formula is named in traditional characters.
const wchar_t* const kWindWarnFormula = L"風警線";

// The library may keep the formula under its simplified name only.
CString WindWarnFormulaName()
{
    // The traditional name is looked up first. If it is not found, the simplified name is returned
    // without a lookup, so the caller may still get a name that AddIndex refuses.
    if (CFormulaLib::instance()->GetFomular(kWindWarnFormula))
        return kWindWarnFormula;
    return L"风警线";
}

// A null pszKey marks a curve without a title, for which GetTrendBottomCurveTitle returns an empty
// string. iStyle is handed to CIndexDrawer.
struct T_BottomCurve {
    const wchar_t* pszKey;
    const wchar_t* pszTitle;
    int iStyle;
};

// Bottom curve kinds 1 ... 8 (index kind - 1).
const T_BottomCurve kBottomCurves[] = {
    {L"IoViewTrend_9390_0", L"多空", 0}, {L"IoViewTrend_9391_0", L"涨家", 0}, {L"IoViewTrend_9392_0", L"跌家", 0},
    {nullptr, L"", 6},                   {L"IoViewTrend_9394_0", L"量比", 0}, {L"IoViewTrend_9395_0", L"委买", 0},
    {L"IoViewTrend_9396_0", L"委卖", 0}, {nullptr, L"", 6},
};

// The curve kinds drawn together for one tab. Tab kind 8, for example, gives 2, 3 and 4: the
// rising count, the falling count and an untitled curve with style 6. An empty list makes
// ShowBottomCurves stop after clearing the extra sub-charts.
std::vector<int> BottomCurvesOfKind(int iKind)
{
    switch (iKind) {
    case 3: return {5};
    case 5: return {6, 7, 8};
    case 7: return {1};
    case 8: return {2, 3, 4};
    default: return {};
    }
}

// Several report types share one group: 3 and 10 both give 3, while 0, 5, 8, 9 and 11 give 0.
// Types not listed, such as 2, get no group.
int GroupOfReportType(int iType)
{
    switch (iType) {
    case 1: case 4: return iType;
    case 3: case 10: return 3;
    case 0: case 5: case 8: case 9: case 11: return 0;
    default: return kGroupNone;
    }
}

// The buttons of every group, made once and shared by the trend views.
std::vector<T_TrendBtn>& SharedTrendBtns()
{
    // Filled on the first call and returned by reference afterwards. CreateTrendBtns copies the
    // matching elements into its own row, so per-view settings such as the parent window are made
    // on the copies. Table order becomes row order within a group.
    static std::vector<T_TrendBtn> s_aBtns;
    if (s_aBtns.empty()) {
        static const int kTable[][2] = {{2, 4}, {2, 1}, {0, 4}, {3, 4}, {5, 4}, {6, 4}, {4, 4}, {0, 1}, {3, 1},
                                        {5, 1}, {6, 1}, {4, 1}, {2, 3}, {0, 3}, {0, 0}, {2, 0}, {0, 22}, {2, 22}};
        for (const auto& e : kTable)
            s_aBtns.emplace_back(e[0], e[1], nullptr);
        s_aBtns.front().m_Btn.SetDrawExLine(FALSE, TRUE);
    }
    return s_aBtns;
}

}  // namespace

CString GetTrendBottomCurveTitle(int iCurveKind)
{
    // Kinds start at 1 while the table starts at 0, so the range must be checked before 1 is
    // subtracted. Kinds 4 and 8 have no key and give an empty title as well.
    if (iCurveKind < 1 || iCurveKind > 8)
        return CString();
    const T_BottomCurve& c = kBottomCurves[iCurveKind - 1];
    return c.pszKey ? CLanguage::GetInistance().TranslateText(c.pszKey, c.pszTitle) : CString();
}

int GetTrendBottomCurveStyle(int iCurveKind)
{
    // A kind out of range gets style 0, the same as an ordinary titled curve.
    return iCurveKind < 1 || iCurveKind > 8 ? 0 : kBottomCurves[iCurveKind - 1].iStyle;
}

// ---- the button row --------------------------------------------------------------------------

void CIoViewTrend::CreateTrendBtns()
{
    const std::vector<T_TrendBtn>& aShared = SharedTrendBtns();
    const int iType = m_pMerchXml ? int(GetMerchKind(m_pMerchXml)) : kGroupNone;
    const int iGroup = m_pMerchXml ? GroupOfReportType(iType) : kGroupNone;
    if (m_pMerchXml) {
        // The position chosen earlier for this report type is restored before the row is built. It
        // may not fit the new row, so it is checked further down.
        auto it = m_mapTrendBtnByType.find(iType);
        if (it != m_mapTrendBtnByType.end())
            m_iCurTrendBtn = it->second;
    }
    m_aTrendBtn.clear();
    // Two passes over the shared buttons put those captioned kTrendIndexCaption first and the rest
    // after them, keeping table order inside each pass. Positions in this row are what
    // m_iCurTrendBtn and m_mapTrendBtnByType store, so changing the order changes what a
    // remembered position means.
    for (int iPass = 0; iPass < 2; ++iPass)
        for (const T_TrendBtn& b : aShared) {
            if (b.m_iGroup != iGroup || (b.m_Btn.GetCaption() == kTrendIndexCaption) != (iPass == 0))
                continue;
            m_aTrendBtn.push_back(b);
            m_aTrendBtn.back().SetParentWnd(this);
        }
    for (T_TrendBtn& b : m_aTrendBtn) {
        b.m_Btn.EnableDrawEx(TRUE);
        b.m_Btn.SetDrawExLine(FALSE, FALSE);
        b.m_Btn.SetDrawExTopLine(FALSE);
        b.m_Btn.SetDrawBkgClr(FALSE);
    }
    if (!m_aTrendBtn.empty()) {
        // This catches a remembered position beyond the row as well as the -1 that
        // GotoCompletePrice may leave behind; both fall back to the second button.
        if (m_iCurTrendBtn < 0 || m_iCurTrendBtn >= int(m_aTrendBtn.size()))
            m_iCurTrendBtn = 1;
        CPolygonButton& Btn = m_aTrendBtn[size_t(m_iCurTrendBtn)].m_Btn;
        Btn.SetCheckStatus(TRUE, TRUE);
        Btn.LButtonUp(TRUE);
    }
    UpdateTrendBtnCaptions();
    SetTrendBtnColors();
}

// Turns the row position into the button's kind. With an empty row or a position of -1 it gives
// kTrendKindNone, so callers can switch on the result without checking the row first.
int CIoViewTrend::GetCurTrendKind() const
{
    if (m_iCurTrendBtn < 0 || m_iCurTrendBtn >= int(m_aTrendBtn.size()))
        return kTrendKindNone;
    return m_aTrendBtn[size_t(m_iCurTrendBtn)].m_iKind;
}

// An unknown id also gives 0, so the result alone does not prove a match. Callers that care check
// that 0 lies inside the row and compare the kind of the button found, as GotoCompletePrice does.
int CIoViewTrend::GetTrendBtnIndexById(UINT nId) const
{
    for (size_t i = 0; i < m_aTrendBtn.size(); ++i)
        if (m_aTrendBtn[i].m_nID == nId)
            return int(i);
    return 0;
}

// Gives the row position under the point. -1 stands both for a miss and for a button that cannot
// be chosen by a press.
int CIoViewTrend::HitTestTrendBtn(CPoint pt) const
{
    for (size_t i = 0; i < m_aTrendBtn.size(); ++i) {
        const T_TrendBtn& b = m_aTrendBtn[i];
        if (!b.m_Btn.PtInButton(pt))
            continue;
        // The volume tab is always shown: a press on it selects nothing.
        if (b.m_nID == UINT(kTrendBtnFirstId) || b.m_Btn.GetCaption() == kTrendIndexCaption)
            return -1;
        return int(i);
    }
    return -1;
}

void CIoViewTrend::UpdateTrendBtnCaptions()
{
    // Captions follow from the kind, so this can be run again at any time to refresh the texts
    // without rebuilding the row.
    for (T_TrendBtn& b : m_aTrendBtn)
        b.m_Btn.SetCaption(GetTrendSubRegionName(b.m_iKind), FALSE);
}

void CIoViewTrend::SetTrendBtnColors()
{
    if (m_aTrendBtn.empty())
        return;
    // The skin colours are fetched once and applied to the row's buttons and to the "more" button
    // alike, so that both look the same after a skin change.
    CSkinManager* pSkin = CSkinManager::Ins();
    const COLORREF clrBack = pSkin->GetOneColor(21);
    const COLORREF clrFrame = pSkin->GetOneColor(22);
    const T_SkinThreeColor clrTextBack = pSkin->GetThreeColor(2);
    const T_SkinThreeColor clrText = pSkin->GetThreeColor(3);
    const Gdiplus::Color f = Gdiplus::Color::MakeARGB(255, GetRValue(clrFrame), GetGValue(clrFrame), GetBValue(clrFrame));
    for (T_TrendBtn& b : m_aTrendBtn) {
        b.m_Btn.SetTextColor(clrText);
        b.m_Btn.SetTextBkgColor(clrTextBack);
        b.m_Btn.SetTextFrameColor(f, f, f);
        b.m_Btn.SetBtnBkgColor(clrBack);
    }
    m_btnMore.SetTextColor(clrText);
    m_btnMore.SetTextBkgColor(clrTextBack);
    m_btnMore.SetTextFrameColor(f, f, f);
    m_btnMore.SetBtnBkgColor(clrBack);
}

void CIoViewTrend::UpdateTrendBtnCheck()
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain)
        return;
    // The button with the first id is checked and those with ids from 3010 up are cleared; buttons
    // in between keep their state here. Kinds that are really active are checked again below,
    // which is why clearing must come first.
    for (T_TrendBtn& b : m_aTrendBtn) {
        if (b.m_nID == UINT(kTrendBtnFirstId))
            b.m_Btn.SetCheckStatus(TRUE, FALSE);
        else if (b.m_nID >= 3010)
            b.m_Btn.SetCheckStatus(FALSE, FALSE);
    }
    // Without indicator parameters on the main data the active kinds are not consulted, and the
    // states set above stand.
    if (pMain->GetIndexParamNum() > 0)
        for (T_TrendBtn& b : m_aTrendBtn)
            if (IsActiveSubKind(b.m_iKind))
                b.m_Btn.SetCheckStatus(TRUE, FALSE);
}

// If the row has an auction button, the current kind decides. Without one there is no position to
// stand for the auction chart, so -1 is read as "selected"; GotoCompletePrice sets that value for
// this purpose.
bool CIoViewTrend::IsAuctionChartSelected() const
{
    for (const T_TrendBtn& b : m_aTrendBtn)
        if (b.m_iKind == kTrendKindAuction)
            return GetCurTrendKind() == kTrendKindAuction;
    return m_iCurTrendBtn < 0;
}

void CIoViewTrend::UpdateAuctionTitleButton()
{
    auto it = m_mapTrendBtns.find(kBtnTrendAuction);
    if (it == m_mapTrendBtns.end())
        return;
    // The title button follows the row: it is shown while the row holds an auction button.
    // Visibility is set only when it differs from the current state.
    bool bHasAuction = false;
    for (const T_TrendBtn& b : m_aTrendBtn)
        bHasAuction |= b.m_nID == UINT(kTrendBtnFirstId + kTrendKindAuction);
    if (bool(it->second.IsVisiable()) != bHasAuction)
        it->second.SetVisiable(bHasAuction ? TRUE : FALSE);
}

BOOL CIoViewTrend::OnTrendBtnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nId = LOWORD(wParam);
    // Ids outside the row's range belong to other controls and go to the base class.
    if (nId < UINT(kTrendBtnFirstId) || nId > UINT(kTrendBtnLastId))
        return CIoViewChart::OnCommand(wParam, lParam);
    // The volume tab acts only as the way back from the auction chart. In any other state its
    // command is swallowed and the current tab stays.
    if (nId == UINT(kTrendBtnFirstId) && !IsAuctionChartSelected())
        return FALSE;
    const int iIndex = GetTrendBtnIndexById(nId);
    // These ids exclude one another: the other buttons lose their hover and check state before the
    // pressed one is checked. The volume tab is left out because it stays checked.
    if (nId >= 3003 && nId <= 3006) {
        for (T_TrendBtn& b : m_aTrendBtn)
            if (b.m_nID != UINT(kTrendBtnFirstId)) {
                b.m_Btn.MouseLeave(FALSE);
                b.m_Btn.SetCheckStatus(FALSE, FALSE);
            }
        if (iIndex < int(m_aTrendBtn.size()))
            m_aTrendBtn[size_t(iIndex)].m_Btn.SetCheckStatus(TRUE, FALSE);
    }
    // A command for the tab already current does not apply its kind again. This matters because
    // ToggleSubIndex would otherwise remove the indicator that the first press added.
    if (iIndex != m_iCurTrendBtn) {
        m_iCurTrendBtn = iIndex;
        ApplyTrendBtnKind(TRUE);
        DrawTrendBtnBar();
        // A row holds at most six buttons.
        if (iIndex > 5) {
            m_iCurTrendBtn = 0;
            return FALSE;
        }
    }
    return CIoViewChart::OnCommand(wParam, lParam);
}

// Places the buttons from left to right along the bottom edge. It only sets rectangles; which
// buttons fit is decided in DrawTrendBtnBar.
void CIoViewTrend::LayoutTrendBtns(BOOL bResize)
{
    if (!HasTrendBtnBar() || !m_hWnd)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // Inside another view the row takes no room.
    const bool bNoRow = m_aTrendBtn.empty() || ParentIsIoView();
    int x = rcClient.left;
    for (T_TrendBtn& b : m_aTrendBtn) {
        b.m_Btn.SetClientDC(TRUE);
        // With no row the rectangles have zero width and height at the bottom edge. Otherwise a
        // client bottom of 300 gives buttons from y 280 to 298.
        b.m_Btn.SetRect(bNoRow ? CRect(x, rcClient.bottom, x, rcClient.bottom)
                               : CRect(x, rcClient.bottom - 20, x + kTrendBtnWidth, rcClient.bottom - 2));
        // One pixel less than the width, so that neighbours share their border line instead of
        // showing a double one.
        x += kTrendBtnWidth - 1;
    }
    if (bResize && m_pRegionMain)
        m_pRegionMain->ReSizeAll();
}

void CIoViewTrend::DrawTrendBtnBar()
{
    if (!HasTrendBtnBar() || !m_hWnd)
        return;
    // The check states are brought up to date first, because the buttons paint themselves from
    // them.
    UpdateTrendBtnCheck();
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.Width() <= 0 || rcClient.Height() <= kTrendBarHeight)
        return;
    const CRect rcBar(0, rcClient.bottom - kTrendBarHeight, rcClient.right, rcClient.bottom);
    CClientDC dc(this);
    CDC mem;
    CBitmap bmp;
    // The bitmap covers the whole client area although just the bar is copied out, so the buttons
    // can paint at their client coordinates without shifting.
    if (!mem.CreateCompatibleDC(&dc) || !bmp.CreateCompatibleBitmap(&dc, rcClient.Width(), rcClient.Height()))
        return;
    CBitmap* pOld = mem.SelectObject(&bmp);
    CSkinManager* pSkin = CSkinManager::Ins();
    mem.FillSolidRect(&rcBar, pSkin->GetOneColor(21));
    // Rebuilt on each paint. It holds positions in m_aTrendBtn of the buttons that did not fit.
    m_aMoreBtns.clear();
    {
        // The Graphics object lives in its own block so that it is destroyed, and its output
        // finished, before plain GDI calls use the same device context again.
        Gdiplus::Graphics g(mem.GetSafeHdc());
        int iSum = 0;
        bool bLatin = false;
        for (size_t i = 0; i < m_aTrendBtn.size(); ++i) {
            CPolygonButton& Btn = m_aTrendBtn[i].m_Btn;
            const CString StrCaption = Btn.GetCaption();
            // One caption starting with an ASCII letter is enough to switch the mode: that button
            // and those after it are drawn with no text offset.
            if (!bLatin && !StrCaption.IsEmpty() && StrCaption[0] < 0x80 && iswalpha(StrCaption[0]))
                bLatin = true;
            if (bLatin)
                Btn.SetTextOffPos(0, 0);
            if (StrCaption == kTrendIndexCaption) {
                Btn.SetVisiable(FALSE);
                continue;
            }
            const CRect rc = Btn.GetRect();
            iSum += rc.Width();
            // iSum already includes this button, and room for one more button and for "more" is
            // kept free. With a bar of 400, buttons of 70 and, say, 50 for "more", the limit is
            // 280: the fourth button (280) is shown and the fifth (350) goes to the overflow list.
            if (rcBar.Width() - rc.Width() - kTrendMoreWidth < iSum) {
                Btn.SetVisiable(FALSE);
                m_aMoreBtns.push_back(int(i));
                // Created the first time a button does not fit, then kept; later paints just move
                // it, since the bar's right edge changes with the window.
                if (!m_btnMore.GetCreate()) {
                    const CRect rcMore(rcBar.right - kTrendMoreWidth, rc.top - 1, rcBar.right, rc.bottom + 1);
                    m_btnMore.CreateButton(L"更多▲", rcMore, this, nullptr, 0, 0, L"");
                    m_btnMore.SetClientDC(TRUE);
                    m_btnMore.EnableDrawEx(TRUE);
                    m_btnMore.SetFont(gFontFactory.GetExistFontName(L"Arial"), 9.0f);
                }
                m_btnMore.SetRect(CRect(rcBar.right - kTrendMoreWidth, rc.top - 1, rcBar.right, rc.bottom + 1));
            } else {
                Btn.SetVisiable(TRUE);
                Btn.DrawButton(&g);
            }
        }
        if (m_btnMore.GetCreate()) {
            m_btnMore.SetTextColor(pSkin->GetThreeColor(3));
            m_btnMore.SetTextBkgColor(pSkin->GetThreeColor(2));
            m_btnMore.SetBtnBkgColor(pSkin->GetOneColor(21));
            // After the window is widened the button still exists but has nothing to offer, so it
            // is hidden.
            m_btnMore.SetVisiable(m_aMoreBtns.empty() ? FALSE : TRUE);
            if (!m_aMoreBtns.empty())
                m_btnMore.DrawButton(&g);
        }
    }
    mem.FillSolidRect(rcBar.left, rcBar.top + 1, rcBar.Width(), 1, pSkin->GetOneColor(22));
    dc.BitBlt(rcBar.left, rcBar.top, rcBar.Width(), rcBar.Height(), &mem, rcBar.left, rcBar.top, SRCCOPY);
    // The old bitmap must be selected back before bmp is destroyed, because GDI does not delete a
    // bitmap that is still selected into a device context.
    mem.SelectObject(pOld);
}

// ---- what a kind shows -----------------------------------------------------------------------

CString CIoViewTrend::GetTrendIndexName(int iKind) const
{
    // Kind 9 is entry 0 of the name list, so kind 10 reads entry 1 and kind 21 entry 12. A kind
    // outside the list gives an empty name.
    const INT_PTR i = iKind - 9;
    return i >= 0 && i < m_aIndexToolBarNames.GetSize() ? m_aIndexToolBarNames[i] : CString();
}

void CIoViewTrend::SwitchToOneDayForAuction()
{
    // Nothing is reset if the chart already shows one day, which spares the K-line update on each
    // press of the auction tab.
    if (GetTrendMultiDay() == 1)
        return;
    SetTrendMultiDay(1, 0, 0);
    OnVDataMerchKLineUpdate(m_pMerchXml, 0);
}

void CIoViewTrend::ApplyTrendBtnKind(BOOL bRequest)
{
    if (!m_pMerchXml)
        return;
    const int iType = int(GetMerchKind(m_pMerchXml));
    // The position is stored before the kind is looked at, so it is remembered even if the branch
    // below does nothing, as for an auction tab on something that is not a stock.
    m_mapTrendBtnByType[iType] = m_iCurTrendBtn;
    // Used where sub-charts have been removed or stay as they are: the regions are sized again,
    // then the axis, and then the full redraw is requested.
    auto relayout = [this]() {
        if (!m_pRegionMain)
            return;
        m_pRegionMain->NestSizeAll();
        UpdateAxisSize(1);
        m_pRegionMain->SetDrawFlag(kFullRedraw);
    };
    const int iKind = GetCurTrendKind();
    switch (iKind) {
    case kTrendKindIndex: {
        auto it = m_mapIndexNameByType.find(iType);
        const CString StrWind = CLanguage::GetInistance().TranslateText(L"IoViewTrend_11170_0", L"风警线");
        // The wind-warning line has a kind of its own, so if it was the last indicator used for
        // this type, it does not replace the name kept for the index tab. Both the translated and
        // the traditional name are compared, since either may have been stored.
        if (it != m_mapIndexNameByType.end() && it->second != StrWind && it->second != kWindWarnFormula)
            m_StrSubIndexName = it->second;
        if (!m_StrSubIndexName.IsEmpty())
            ToggleSubIndex(m_StrSubIndexName);
        break;
    }
    case kTrendKindVolRatio:
    case kTrendKindBuySell:
        ShowBottomCurves();
        if (bRequest)
            RequestAuxData();
        SetActiveSubKind(iKind);
        break;
    case kTrendKindAuction:
        if (!IsStock(m_pMerchXml))
            break;
        // The chart goes back to one day and loses its extra sub-charts before the auction nodes
        // are updated and the regions are laid out again.
        SwitchToOneDayForAuction();
        RemoveExtraSubRegions();
        UpdateAuctionNodes();
        relayout();
        if (m_hWnd)
            Invalidate(FALSE);
        if (bRequest)
            RequestAuxData();
        SetActiveSubKind(kTrendKindAuction);
        break;
    case kTrendKindWindWarn:
        // Clearing the extra sub-charts also drops their indicators. A wind-warning line already
        // shown there is therefore gone before ToggleSubIndex runs, which then adds it instead of
        // removing it.
        RemoveExtraSubRegions();
        relayout();
        ToggleSubIndex(WindWarnFormulaName());
        if (m_hWnd)
            Invalidate(FALSE);
        SetActiveSubKind(kTrendKindWindWarn);
        break;
    case kTrendKindLongShort:
    case kTrendKindRiseFall:
        ShowBottomCurves();
        if (bRequest)
            RequestAuxData();
        break;
    case kTrendKindVolume:
        // The first sub-chart is the one that stays. RemoveExtraSubRegions asks for its own
        // redraw, so just the other branch has to do so.
        if (m_SubRegions.GetSize() > 1) {
            RemoveExtraSubRegions();
        } else {
            relayout();
            if (m_hWnd)
                Invalidate(FALSE);
        }
        break;
    default:
        // The tabs for named indicators. Each press toggles the indicator, and it also ends an
        // active auction display together with that button's check mark.
        if (iKind >= 10 && iKind <= 21) {
            ToggleSubIndex(GetTrendIndexName(iKind));
            if (IsActiveSubKind(kTrendKindAuction)) {
                m_setActiveSubKind.clear();
                const int i = GetTrendBtnIndexById(UINT(kTrendBtnFirstId + kTrendKindAuction));
                // GetTrendBtnIndexById gives 0 for an id not in the row, so the kind is compared
                // before the button is cleared.
                if (i < int(m_aTrendBtn.size()) && m_aTrendBtn[size_t(i)].m_iKind == kTrendKindAuction)
                    m_aTrendBtn[size_t(i)].m_Btn.SetCheckStatus(FALSE, FALSE);
            }
        }
        break;  // 1 and 9 show nothing of their own
    }
}

// ---- indicator sub-charts ----------------------------------------------------------------------

BOOL CIoViewTrend::IsIndexShown(const CString& StrName)
{
    // Looks through the main data's parameters only and compares the full name. DelIndexSubRegion
    // searches the parameters of all merchandise in the view.
    T_MerchNodeUserData* pMain = GetMainData();
    for (int i = 0; pMain && i < pMain->GetIndexParamNum(); ++i)
        if (T_IndexParam* p = pMain->GetIndexParam(i); p && StrName == p->strIndexName)
            return TRUE;
    return FALSE;
}

void CIoViewTrend::ShowTrendToast(const CString& StrText)
{
    ShowChartToast(StrText, false);
}

// Removes the indicator if it is shown and adds it otherwise. It returns TRUE on each path, also
// when the limit stops it, so the result does not tell whether something changed.
BOOL CIoViewTrend::ToggleSubIndex(const CString& StrName)
{
    CPolygonButton* pBtn = m_iCurTrendBtn >= 0 && m_iCurTrendBtn < int(m_aTrendBtn.size())
                               ? &m_aTrendBtn[size_t(m_iCurTrendBtn)].m_Btn
                               : nullptr;
    // Tested before the limit, so that an indicator can still be removed when all sub-chart places
    // are taken.
    if (IsIndexShown(StrName)) {
        DelIndexSubRegion(StrName, TRUE);
        if (pBtn)
            pBtn->SetCheckStatus(FALSE, TRUE);
    } else if (m_SubRegions.GetSize() >= kMaxTrendSubRegions) {
        ShowTrendToast(CLanguage::GetInistance().TranslateText(L"IoViewKLine_2814_0", L"最多添加五个副图"));
        return TRUE;
    } else {
        AddIndexSubRegion(StrName);
        if (pBtn)
            pBtn->SetCheckStatus(TRUE, TRUE);
    }
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(kFullRedraw);
    MarkBeforeFirstTradeIndexNodes();
    OnCurvesChanged();
    // The name is kept after a removal too, so the index tab can bring back the indicator that was
    // just switched off.
    if (m_pMerchXml)
        m_mapIndexNameByType[int(GetMerchKind(m_pMerchXml))] = StrName;
    if (m_hWnd)
        Invalidate(FALSE);
    return TRUE;
}

void CIoViewTrend::AddIndexSubRegion(const CString& StrName)
{
    if (!AddSubRegion(0, 1, 0, 0))
        return;
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain || !pMain->m_pMerchNode || m_SubRegions.GetSize() == 0)
        return;
    // The new sub-chart is taken to be the last in the list, so nothing may add another one
    // between AddSubRegion and this line.
    CChartRegion* pRegion = m_SubRegions[m_SubRegions.GetSize() - 1].m_pSubRegionMain;
    m_pRegionCurrent = pRegion;
    const int iStockType = GetMerchKind(pMain->m_pMerchNode) == ERTExp ? 1 : 2;
    m_aMenuIndexNames.RemoveAll();
    CFormulaLib::instance()->GetAllowNames(TimeIntervalToPeriodFlag(pMain->m_eTimeIntervalFull) | 0x200000,
                                           m_aMenuIndexNames, iStockType);
    if (m_aMenuIndexNames.GetSize() == 0)
        return;
    // The names already shown in the sub-charts are collected and taken out of the allowed names,
    // which leaves m_aMenuIndexNames with those that can still be added.
    CStringArray aShown;
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        GetRegionIndexNames(m_SubRegions[i].m_pSubRegionMain, aShown);
    RemoveStringsIn(m_aMenuIndexNames, aShown);
    if (!AddIndex(pRegion, StrName, 1, true)) {
        // A refused indicator leaves no empty sub-chart behind.
        DelSubRegion(pRegion, 0, true);
        return;
    }
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(kFullRedraw);
    OnCurvesChanged();
}

void CIoViewTrend::DelIndexSubRegion(const CString& StrName, BOOL bRedraw)
{
    CChartRegion* pRegion = nullptr;
    // The inner break leaves just the parameter loop; the test of pRegion in the outer condition
    // ends the search as a whole.
    for (INT_PTR r = 0; r < m_MerchParamArray.GetSize() && !pRegion; ++r)
        for (int i = 0; m_MerchParamArray[r] && i < m_MerchParamArray[r]->GetIndexParamNum(); ++i)
            if (T_IndexParam* p = m_MerchParamArray[r]->GetIndexParam(i); p && StrName == p->strIndexName) {
                pRegion = p->pRegion;
                break;
            }
    // An indicator drawn in the main region is left alone, because removing its region would take
    // the price chart with it.
    if (!pRegion || pRegion == m_pRegionMain)
        return;
    DelRegionAllCurves(pRegion);
    DelSubRegion(pRegion, 0, true);
    // Both pointers may refer to a curve just deleted with the region, so they are cleared before
    // the redraw.
    m_pSelectedCurve = nullptr;
    m_pCurveCurrent = nullptr;
    if (bRedraw && m_pRegionMain) {
        m_pRegionMain->SetDrawFlag(kFullRedraw);
        if (m_hWnd)
            RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    }
}

// The three numbers are not used. The call toggles, so a second one with the same name takes away
// what the first one added.
int CIoViewTrend::AddShowIndex(const CString& StrName, unsigned long a, unsigned long b, unsigned long c)
{
    (void)a, (void)b, (void)c;
    return ToggleSubIndex(StrName);
}

// Switches between the auction chart and the normal one. With an auction button in the row it goes
// through OnTrendBtnCommand, as a press would; without one it uses the position -1 as the sign for
// the auction chart.
void CIoViewTrend::GotoCompletePrice()
{
    const int iAuction = GetTrendBtnIndexById(UINT(kTrendBtnFirstId + kTrendKindAuction));
    const bool bHasAuction = iAuction < int(m_aTrendBtn.size()) && m_aTrendBtn[size_t(iAuction)].m_iKind == kTrendKindAuction;
    if (bHasAuction) {
        if (IsAuctionChartSelected()) {
            // This command gets past the check for the first id because the auction chart is still
            // selected at this point. The active kinds are cleared afterwards, once the command
            // has done its work.
            OnTrendBtnCommand(kTrendBtnFirstId + kTrendKindVolume, 0);
            m_setActiveSubKind.clear();
            m_aTrendBtn[size_t(iAuction)].m_Btn.SetCheckStatus(FALSE, FALSE);
        } else {
            OnTrendBtnCommand(kTrendBtnFirstId + kTrendKindAuction, 0);
        }
        return;
    }
    // First call without an auction button: just the sign is set. The next call finds -1, restores
    // the normal layout and goes back to position 1, which is also stored for the report type so
    // that CreateTrendBtns finds it.
    if (m_iCurTrendBtn != -1) {
        m_iCurTrendBtn = -1;
        return;
    }
    RemoveExtraSubRegions();
    if (m_pRegionMain) {
        m_pRegionMain->NestSizeAll();
        UpdateAxisSize(1);
        m_pRegionMain->SetDrawFlag(kFullRedraw);
    }
    if (m_hWnd)
        Invalidate(FALSE);
    if (!m_aTrendBtn.empty()) {
        m_iCurTrendBtn = 1;
        if (m_pMerchXml)
            m_mapTrendBtnByType[int(GetMerchKind(m_pMerchXml))] = m_iCurTrendBtn;
    }
}

// ---- special sub-charts ------------------------------------------------------------------------

void CIoViewTrend::ShowBottomCurves()
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!m_pRegionMain || !pMain)
        return;
    const int iKind = GetCurTrendKind();
    const std::vector<int> aCurves = BottomCurvesOfKind(iKind);
    // The kind becomes active even if it has no bottom curves and the method ends two steps later.
    SetActiveSubKind(iKind);
    RemoveExtraSubRegions();
    if (aCurves.empty())
        return;
    if (m_SubRegions.GetSize() == 1 && !AddSubRegion(0, 1, 0, 0))
        return;
    // The curves belong in the second sub-chart and nowhere else. GetBottomCurve looks for them
    // under the same condition, so the two must be changed together.
    if (m_SubRegions.GetSize() != 2 || !m_SubRegions[1].m_pSubRegionMain)
        return;
    CChartRegion* pRegion = m_SubRegions[1].m_pSubRegionMain;
    m_pRegionMain->SetDrawFlag(kFullRedraw);
    DelRegionAllCurves(pRegion);
    CChartRegionViewParam* pParam = pRegion->GetChartViewParam();
    for (size_t i = 0; i < aCurves.size(); ++i) {
        const int k = aCurves[i];
        uint32_t uiFlags = kBottomCurveFlags;
        if (pRegion->GetCurveNum() == 0)
            uiFlags |= 1;
        CChartCurve* pCurve = pRegion->CreateCurve(uiFlags);
        // A colour of its own per kind, so that no indicator curve later made in this
        // region passes for a bottom curve.
        pCurve->SetPickColor(RGB(0xB0, 0x7C, k));
        // The colour is read back from the curve and kept as its id; GetBottomCurve later finds
        // the curve by comparing this value.
        SetBottomCurveId(k, pCurve->GetPickColor());
        const CString StrTitle = GetTrendBottomCurveTitle(k);
        pCurve->SetTitle(StrTitle);
        pCurve->AttatchDrawer(new CIndexDrawer(this, GetTrendBottomCurveStyle(k), 0, -1, 0xFF000000, 0));
        // The map owns the nodes and the curve gets a plain pointer. Resetting the entry destroys
        // the sequence from the last time, so the old curves must already be gone, which
        // DelRegionAllCurves above sees to.
        std::unique_ptr<CNodeSequence>& pOwned = m_mapBottomNodes[k];
        pOwned.reset(pParam ? pParam->CreateNodes() : new CNodeSequence());
        CNodeSequence* pNodes = pOwned.get();
        pNodes->SetName(StrTitle);
        pNodes->SetUserData(pMain);
        pCurve->AttatchNodes(pNodes);
        // Colours count up from 17 by position, so the three curves of kind 5 get 17, 18 and 19.
        pCurve->SetColor(GetIoViewColor(E_SysColor(17 + int(i % 16))));
    }
    OnCurvesChanged();
    UpdateAuxCurves();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CIoViewTrend::RemoveExtraSubRegions()
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (m_SubRegions.GetSize() < 2 || !pMain)
        return;
    // Position 1 is removed again and again, since the list closes up after each removal; the
    // sub-chart at position 0 is never touched.
    while (m_SubRegions.GetSize() > 1) {
        CChartRegion* pRegion = m_SubRegions[1].m_pSubRegionMain;
        DelRegionAllCurves(pRegion);
        // Runs backwards because a removal shortens the list and would make a forward loop skip
        // the next entry. A parameter is freed only after it has been taken out of the list.
        for (int i = pMain->GetIndexParamNum() - 1; i >= 0; --i)
            if (T_IndexParam* p = pMain->GetIndexParam(i); p && p->pRegion == pRegion && RemoveIndexParam(p))
                FreeIndexParam(p);
        const bool bPicked = m_pSelectedCurve && m_pSelectedCurve->GetChartRegion() == pRegion;
        DelSubRegion(pRegion, 0, true);
        if (bPicked)
            m_pSelectedCurve = nullptr;
    }
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(kFullRedraw);
    if (m_hWnd)
        Invalidate(FALSE);
}

CChartCurve* CIoViewTrend::GetBottomCurve(int iCurveKind)
{
    DWORD dwPick = 0;
    if (iCurveKind < 1 || iCurveKind > 8 || !GetBottomCurveId(iCurveKind, dwPick))
        return nullptr;
    // Exactly two sub-charts are required. Once an indicator adds a third, the bottom curves are
    // reported as not found.
    if (m_SubRegions.GetSize() != 2 || !m_SubRegions[1].m_pSubRegionMain)
        return nullptr;
    // A stale pick colour finds nothing: the curve must still be in the second sub-chart.
    CChartRegion* pRegion = m_SubRegions[1].m_pSubRegionMain;
    for (int i = 0; i < pRegion->GetCurveNum(); ++i)
        if (CChartCurve* p = pRegion->GetCurve(i); p && p->GetPickColor() == dwPick)
            return p;
    return nullptr;
}

BOOL CIoViewTrend::GetBottomCurveId(int iCurveKind, DWORD& dwPickColor) const
{
    // If the kind is unknown, dwPickColor keeps the caller's value and must not be used.
    auto it = m_mapBottomCurveId.find(iCurveKind);
    if (it == m_mapBottomCurveId.end())
        return FALSE;
    dwPickColor = it->second;
    return TRUE;
}

CString CIoViewTrend::GetSubRegionTitle()
{
    if (m_aTrendBtn.empty())
        return CString();
    if (m_SubRegions.GetSize() > 1 || GetCurTrendKind() == kTrendKindAuction) {
        const int n = int(m_aTrendBtn.size());
        // In C++ the remainder of a negative number is negative or zero, so n is added and the
        // remainder taken again. With six buttons, -1 becomes 5, the last button.
        const int i = ((m_iCurTrendBtn % n) + n) % n;
        return m_aTrendBtn[size_t(i)].m_Btn.GetCaption();
    }
    return CString();
}

// ---- the latest price ------------------------------------------------------------------------

bool CIoViewTrend::GetLatestPriceTexts(float& fPrice, float& fRefer, CString& StrPrice, CString& StrChange, CDC* pDC,
                                       int& iWidth)
{
    CChartCurve* pCurve = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
    CNodeSequence* pNodes = pCurve ? pCurve->GetNodes() : nullptr;
    // The realtime price must be positive for anything to be shown, but the figure returned is the
    // close of the last node, so that the label agrees with the curve. Callers also rely on this
    // test for the region, curve and nodes being there.
    if (!m_pMerchXml || !m_pMerchXml->m_pRealtimePrice || !(m_pMerchXml->m_pRealtimePrice->m_fPriceNew > 0) ||
        !pNodes || pNodes->GetSize() == 0 || !GetMainData())
        return false;
    fPrice = pNodes->GetNodes()[pNodes->GetSize() - 1].m_fClose;
    fRefer = GetTrendReferPrice();
    StrPrice = DoFloat2String(fPrice, 0, 0);
    StrChange.Empty();
    // The change is in percent of the reference: 10.5 against 10 gives 5. With a reference of 0
    // the text stays empty, which avoids a division by zero.
    if (fRefer != 0)
        Float2StringLimitMaxLength(StrChange, (fPrice - fRefer) * 100 / fRefer, 2, GetYLeftShowCharWidth(0) - 1,
                                   false, false, true);
    // Both texts are measured with the font now selected in pDC, so that one width fits the two
    // boxes; the 5 is margin.
    iWidth = std::max(pDC->GetTextExtent(StrPrice).cx, pDC->GetTextExtent(StrChange).cx) + 5;
    return true;
}

void CIoViewTrend::DrawLatestPriceBoxes(CMemDCEx* pDC, const CRect& rcArea, int y, int iWidth, int h,
                                        const CString& StrPrice, const CString& StrChange, COLORREF clr,
                                        COLORREF clrBack)
{
    // The price box ends at the line, the change box under it; turned over at the edges.
    int iTop = y - h;
    // With an area from 100 to 300 and h 14, y 200 puts the price box at 186 to 200 and the change
    // box at 200 to 214. At y 105 the top would be 91, so both boxes start at 105, under the line.
    if (iTop < rcArea.top)
        iTop = y;
    // Near the bottom both boxes go above the line: y 295 gives 281 at first, the pair would end
    // at 309, and the top becomes 267.
    if (iTop + 2 * h > rcArea.bottom)
        iTop = y - 2 * h;
    const CRect rcPrice(rcArea.right - iWidth, iTop, rcArea.right, iTop + h);
    const CRect rcChange(rcPrice.left, rcPrice.bottom, rcPrice.right, rcPrice.bottom + h);
    for (const auto& [rc, Str] : {std::pair<CRect, CString>{rcPrice, StrPrice}, {rcChange, StrChange}}) {
        pDC->_FillRect(rc, clrBack);
        pDC->_DrawText(Str, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE, clr);
        // Top, bottom and left sides are dotted; the right side is left open against the edge of
        // the area.
        pDC->_DrawDotLine(rc.left, rc.top, rc.right - 1, rc.top, 2, clr);
        pDC->_DrawDotLine(rc.left, rc.bottom - 1, rc.right - 1, rc.bottom - 1, 2, clr);
        pDC->_DrawDotLine(rc.left, rc.top, rc.left, rc.bottom - 1, 2, clr);
    }
}

void CIoViewTrend::DrawRealtimePriceLine(CMemDCEx* pDC)
{
    float fPrice = 0, fRefer = 0;
    CString StrPrice, StrChange;
    int iWidth = 0;
    if (!pDC || !GetLatestPriceTexts(fPrice, fRefer, StrPrice, StrChange, pDC, iWidth))
        return;
    CChartCurve* pCurve = m_pRegionMain->GetDependentCurve();
    const int iLast = pCurve->GetNodes()->GetSize() - 1;
    const COLORREF clr = GetIoViewColor(E_SysColor(fPrice == fRefer ? 7 : (fPrice < fRefer ? 8 : 6)));
    int yRegion = 0, x = 0;
    // A price off the scale ends the drawing here, and m_ptLatest, the lamp colour and the overlap
    // flag keep their former values.
    if (!pCurve->PriceYToRegionY(fPrice, yRegion) || !m_pRegionMain->NodeToClientX(iLast, x))
        return;
    const int y = m_pRegionMain->RegionYToClient(yRegion);
    m_ptLatest = CPoint(x, y);
    // The lamp's colour: the last minute against the one before while the day trades.
    T_MerchNodeUserData* pMain = GetMainData();
    m_clrLatestPoint = GetIoViewColor(E_SysColor(7));
    CGmtTime Now;
    if (pMain->m_TrendTradingDayInfo.m_bInit && GetNowServerTime(Now)) {
        const CMarketIOCTimeInfo& Day = pMain->m_TrendTradingDayInfo.GetTimeInfo();
        const bool bTrading = Day.m_TimeOpen <= Now && Now <= Day.m_TimeClose;
        // During trading the last minute is compared with the one before: 10.2 after 10.3 shows as
        // falling even if the reference is 10. Outside trading hours, or with a single node, the
        // reference is used. An equal price counts as rising.
        const float fPrev = bTrading && iLast > 0 ? pCurve->GetNodes()->GetNodes()[iLast - 1].m_fClose : fRefer;
        m_clrLatestPoint = GetIoViewColor(E_SysColor(fPrice >= fPrev ? 6 : 8));
        // Setting a timer with the same id again restarts it instead of adding a second one.
        if (m_bShowBreathLamp && m_hWnd)
            SetTimer(kTimerLamp3, 800, nullptr);
    }
    const CRect rcCurves = m_pRegionMain->GetRectCurves();
    pDC->_DrawDotLine(rcCurves.left, y, rcCurves.right - 1, y, 2, GetIoViewColor(E_SysColor(2)));
    CBrush Brush(clr);
    CBrush* pOldBrush = pDC->SelectObject(&Brush);
    CPen Pen(PS_SOLID, 1, clr);
    CPen* pOldPen = pDC->SelectObject(&Pen);
    pDC->Ellipse(x - 3, y - 3, x + 3, y + 3);
    // Pen and brush must be deselected before they are destroyed at the end of the method.
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
    // Tells whether the boxes would cover the latest point. With a right edge of 800 and a width
    // of 50 the limit is 745, so the flag is set from x 735 on. The boxes are then left to
    // DrawRealtimePriceTag, which must therefore run after this method.
    m_bLatestLabelOverlap = x + 10 >= rcCurves.right - iWidth - 5;
    const int h = m_pRegionMain->m_iAxisTextHeight + 2;
    if (!m_bLatestLabelOverlap && 2 * h < rcCurves.Height())
        DrawLatestPriceBoxes(pDC, rcCurves, y, iWidth, h, StrPrice, StrChange, clr, GetIoViewColor(E_SysColor(0)));
}

// Puts the same two boxes on the price axis when DrawRealtimePriceLine found no room in the chart.
// The boxes take the full width of the axis, so the measured width goes unused.
void CIoViewTrend::DrawRealtimePriceTag(CMemDCEx* pDC, CChartRegion* pAxisRegion)
{
    float fPrice = 0, fRefer = 0;
    CString StrPrice, StrChange;
    int iWidth = 0;
    if (!pDC || !pAxisRegion || !m_bLatestLabelOverlap ||
        !GetLatestPriceTexts(fPrice, fRefer, StrPrice, StrChange, pDC, iWidth) || !(fPrice > 0) || !(fRefer > 0))
        return;
    int yRegion = 0;
    // The main region and its curve are used without a check because GetLatestPriceTexts has
    // returned true only if both exist.
    if (!m_pRegionMain->GetDependentCurve()->PriceYToRegionY(fPrice, yRegion))
        return;
    const CRect rcAxis = pAxisRegion->GetRectView();
    const COLORREF clr = GetIoViewColor(E_SysColor(fPrice == fRefer ? 7 : (fPrice < fRefer ? 8 : 6)));
    DrawLatestPriceBoxes(pDC, rcAxis, m_pRegionMain->RegionYToClient(yRegion), rcAxis.Width(),
                         m_pRegionMain->m_iAxisTextHeight + 2, StrPrice, StrChange,
                         clr, GetIoViewColor(E_SysColor(0)));
}

void CIoViewTrend::DrawOptionPriceLines(CMemDCEx* pDC)
{
    CChartCurve* pCurve = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
    if (!pDC || !pCurve || !m_pMerchXml)
        return;
    struct T_Line {
        const wchar_t* pszKey;
        const wchar_t* pszName;
        float fPrice;
        COLORREF clr;
    };
    std::vector<T_Line> aLines;
    float fHigh = 0, fLow = 0;
    if (m_bShowRiseFallMax && CalcRiseFallMaxPrice(fHigh, fLow)) {
        aLines.push_back({L"IoViewTrend_OptLimitUp", L"涨停", fHigh, GetIoViewColor(E_SysColor(6))});
        aLines.push_back({L"IoViewTrend_OptLimitDown", L"跌停", fLow, GetIoViewColor(E_SysColor(8))});
    }
    CNodeSequence* pNodes = pCurve->GetNodes();
    // The average and the newest price come from the last node. Each is left out if it is not a
    // valid positive number, so a missing value draws no line.
    if (m_bShowAvgNewPrice && pNodes && pNodes->GetSize() > 0) {
        const CNodeData& Last = pNodes->GetNodes()[pNodes->GetSize() - 1];
        if (IsValidNodeValue(Last.m_fAvg) && Last.m_fAvg > 0)
            aLines.push_back({L"IoViewTrend_OptAvg", L"均价", Last.m_fAvg, GetIoViewColor(E_SysColor(1))});
        if (IsValidNodeValue(Last.m_fClose) && Last.m_fClose > 0)
            aLines.push_back({L"IoViewTrend_OptNew", L"现价", Last.m_fClose, GetIoViewColor(ESCPriceLine)});
    }
    if (aLines.empty())
        return;
    const CRect rc = m_pRegionMain->GetRectCurves();
    // The small font is selected before any text is measured, since row height and label widths
    // must match what is drawn later.
    CFont* pOldFont = pDC->SelectObject(GetIoViewFontObject(ESFSmall));
    const int h = pDC->GetTextExtent(CString(L"123")).cy;
    const int iDec = int(m_pMerchXml->m_MerchInfo.m_iSaveDec);
    // The prices beyond the scale first, stacked at the left edge; the lines' labels keep clear
    // of them.
    struct T_Placed {
        CString StrText;
        int y;  // the line's row, -1 beyond the scale
        bool bAbove;
        COLORREF clr;
        int w;
    };
    std::vector<T_Placed> aPlaced;
    int iTopRows = 0, iBottomRows = 0;
    for (const T_Line& Line : aLines) {
        CString StrPrice;
        // The decimals come from the merchandise: with iDec 3, a price of 2.5 reads 2.500.
        StrPrice.Format(L"%.*f", iDec, double(Line.fPrice));
        T_Placed P{CLanguage::GetInistance().TranslateText(Line.pszKey, Line.pszName) + L" " + StrPrice, -1, false,
                   Line.clr, 0};
        P.w = pDC->GetTextExtent(P.StrText).cx + 4;
        int yRegion = 0;
        // y stays -1 if the price cannot be converted or its row falls outside the curve area.
        // Both cases are then treated as beyond the scale.
        if (pCurve->PriceYToRegionY(Line.fPrice, yRegion)) {
            const int y = m_pRegionMain->RegionYToClient(yRegion);
            if (y >= rc.top && y < rc.bottom)
                P.y = y;
        }
        if (P.y < 0) {
            // The side is judged against the reference price; a price equal to it goes to the
            // bottom stack. The totals must be complete before drawing starts, which is why
            // placing and drawing are separate loops.
            P.bAbove = Line.fPrice > GetTrendReferPrice();
            (P.bAbove ? iTopRows : iBottomRows) += 1;
        }
        aPlaced.push_back(P);
    }
    int iTopRow = 0, iBottomRow = 0;
    for (const T_Placed& P : aPlaced) {
        CRect rcText;
        if (P.y >= 0) {
            pDC->_DrawDotLine(rc.left, P.y, rc.right - 1, P.y, 2, P.clr);
            // The label sits above its line and moves below if it would reach into the top stack.
            // With top 100, h 12 and one stacked row, y 120 gives 107, which is less than 113, so
            // the label starts at 121.
            int iTop = P.y - h - 1;
            if (iTop < rc.top + iTopRows * h + 1)
                iTop = P.y + 1;
            // If the place below the line would run into the bottom stack, the label goes back
            // above, even if that overlaps the top stack.
            if (iTop + h > rc.bottom - 1 - iBottomRows * h)
                iTop = P.y - h - 1;
            rcText.SetRect(rc.left + 2, iTop, rc.left + 2 + P.w, iTop + h);
        } else if (P.bAbove) {
            // Beyond the scale: at the chart's left edge, clear of the latest-price boxes.
            rcText.SetRect(rc.left + 2, rc.top + 1 + iTopRow * h, rc.left + 2 + P.w, rc.top + 1 + (iTopRow + 1) * h);
            ++iTopRow;
        } else {
            // Counted up before use, unlike the top row: the first label at the bottom ends one
            // pixel above the edge and later ones are stacked upwards.
            ++iBottomRow;
            rcText.SetRect(rc.left + 2, rc.bottom - 1 - iBottomRow * h, rc.left + 2 + P.w,
                           rc.bottom - 1 - (iBottomRow - 1) * h);
        }
        // On the chart's background, so that no grid line runs through the figure.
        pDC->_FillRect(rcText, GetIoViewColor(ESCChartRegion));
        pDC->_DrawText(P.StrText, rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE, P.clr);
    }
    pDC->SelectObject(pOldFont);
}
