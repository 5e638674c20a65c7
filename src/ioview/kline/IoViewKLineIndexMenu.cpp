// The K-line view's indicator-name menu, the formula choosers, the colour K-line (a formula
// whose lines colour single bars) and the trade-system formula.
#include "ioview/kline/IoViewKLine.h"

#include "app/AppServices.h"
#include "config/ConfigManager.h"
#include "dialog/formula/DlgFormularManager.h"
#include "dialog/settings/DlgColorKLine.h"
#include "ctrlpack/NewMenu.h"
#include "plotcore/Drawers.h"
#include "quotemodel/Language.h"

#include <algorithm>
#include <cstdio>
#include <vector>

// ---- the indicator-name menu ------------------------------------------------------------------

int CIoViewKLine::BuildAllIndexMenu(CNewMenu* pMenu)
{
    // Returns -1 when there is nothing to build for: no menu, no first record or no merch data. A
    // valid menu gives 0 or more, so callers can tell the two apart.
    if (!pMenu || !IdxFirstRecord() || !m_pMerchXml)
        return -1;
    // The names go into a member, not a local, because OnAllIndexMenu later turns a command id
    // back into a name through the same list. Refilling or reordering it while the menu is open
    // would make the ids name other indicators.
    GetAllowIndexNames(m_pRegionCurrent, m_aMenuIndexNames, true);
    const bool bIndex = IdxIsIndexMerch();
    int iCount = 0;
    if (m_pRegionCurrent && m_pRegionCurrent == m_pRegionMain) {
        if (!CConfigManager::Instance()->IsNeedMicroTrade() && !m_bShowSaneIndex) {
            pMenu->AppendODMenu(GetStelmarShowName(), MF_OWNERDRAW, kCmdStelmar);
            ++iCount;
        }
        m_iPickSubRegion = 0;
    }
    // Command ids follow list positions, skipped names included.
    for (INT_PTR i = 0; i < m_aMenuIndexNames.GetSize() && i < 200; ++i) {
        // Counts list positions, not menu entries: a separator and a formula skipped below are
        // counted too. Three names with one separator and one skipped formula still add 3 to the
        // result.
        ++iCount;
        const CString& StrName = m_aMenuIndexNames[i];
        if (StrName == kSeparatorName) {
            pMenu->AppendMenu(MF_SEPARATOR);
            continue;
        }
        CFormularContent* pFormula = GetFomular(StrName);
        // Type 1 formulas are offered only for an index and type 2 only for other merches; other
        // type values fit both. A name without a formula is dropped here as well.
        if (!pFormula || (pFormula->m_iStockType == 1 && !bIndex) || (pFormula->m_iStockType == 2 && bIndex))
            continue;
        pMenu->AppendODMenu(LgConvertTS(PadTitleValueText(pFormula->name, pFormula->descripion, 1)), MF_OWNERDRAW,
                            UINT_PTR(kCmdIndexMenuFirst + i));
    }
    return iCount;
}

void CIoViewKLine::OnAllIndexMenu(UINT nId)
{
    // Reverses the id made in BuildAllIndexMenu: kCmdIndexMenuFirst + 5 gives position 5. Ids
    // below the first or past the end of the list are ignored.
    const INT_PTR iPos = INT_PTR(nId) - kCmdIndexMenuFirst;
    if (iPos >= 0 && iPos < m_aMenuIndexNames.GetSize())
        AddShowIndex(m_aMenuIndexNames[iPos], 0, 0, 1);
}

// ---- choosers ---------------------------------------------------------------------------------------

void CIoViewKLine::ChooseColorKLineByDialog()
{
    CFormularContent* pFormula = ChooseFormulaByDialog(CDlgColorKLine::kModeClrKLine);
    if (!pFormula)
        return;
    // Without merch data the view counts as not showing an index, so a type 1 formula then leads
    // to the question below.
    const bool bIndex = m_pMerchXml && IdxIsIndexMerch();
    CLanguage& Lang = CLanguage::GetInistance();
    // A formula that does not fit is asked about rather than refused, while BuildAllIndexMenu
    // leaves it out altogether. The type has one value, so at most one of the two questions
    // appears.
    if (pFormula->m_iStockType == 1 && !bIndex &&
        AskQuestion(Lang.TranslateText(L"IoViewKLine_4859_0",
                                       L"你选定的指标为大盘专用指标，与当前的商品并不匹配！\r\n您确定要选择该指标吗？")) != IDYES)
        return;
    if (pFormula->m_iStockType == 2 && bIndex &&
        AskQuestion(Lang.TranslateText(L"IoViewKLine_4869_0",
                                       L"你选定的指标为个股专用指标，与当前的商品并不匹配！\r\n您确定要选择该指标吗？")) != IDYES)
        return;
    AddShowIndex(pFormula->name, 0, 0, 1);
}

void CIoViewKLine::ChooseTradeFormulaByDialog()
{
    if (CFormularContent* pFormula = ChooseFormulaByDialog(CDlgColorKLine::kModeTradeSystem))
        SetTradeFormula(pFormula, true);
}

CFormularContent* CIoViewKLine::ChooseFormulaByDialog(int iMode)
{
    // The view can be the dialog's parent only once it has a window; before that the application's
    // main window takes its place.
    CDlgColorKLine Dlg(iMode, m_hWnd ? static_cast<CWnd*>(this) : AfxGetMainWnd());
    return Dlg.DoModal() == IDOK ? Dlg.GetSelected() : nullptr;
}

CFormularContent* CIoViewKLine::ChooseFormulaByManager()
{
    CDlgFormularManager Dlg;
    // Select mode has to be set before DoModal, since the dialog's modal loop does not return
    // until a choice has been made or cancelled.
    Dlg.SetSelectMode();
    return Dlg.DoModal() == IDOK ? Dlg.GetSelectedFormula() : nullptr;
}

int CIoViewKLine::AskQuestion(const CString& StrText)
{
    return TipsMessage(StrText, MB_YESNO | MB_ICONQUESTION);
}

// ---- colour K-line and trade system ----------------------------------------------------------------

CChartDrawer* CIoViewKLine::IdxPriceDrawer() const
{
    // Gives null without a main region, without a dependent curve, or when the curve's drawer is
    // of another type. Callers must test the result.
    CChartCurve* pCurve = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
    return pCurve ? dynamic_cast<CChartDrawer*>(pCurve->GetDrawer()) : nullptr;
}

void CIoViewKLine::ClearColorKLine(bool bRedraw)
{
    // The drawer's colour flag is lowered along with dropping the formula and its output, so that
    // the bars are not drawn with colours that no formula stands behind any more.
    if (CChartDrawer* pDrawer = IdxPriceDrawer())
        pDrawer->SetColorFlag(false);
    m_pClrKLineFormula = nullptr;
    m_pClrKLineOut.reset();
    if (bRedraw)
        ReDrawAysnc();
}

// Formulas are compared by name, not by pointer. Another object of the same name replaces the
// pointer but keeps the computed output; another name, or null, clears the old state first.
void CIoViewKLine::SetColorKLine(CFormularContent* pFormula, bool bRecompute)
{
    // The same formula again keeps its output until it is computed anew.
    if (m_pClrKLineFormula && (!pFormula || pFormula->name != m_pClrKLineFormula->name))
        ClearColorKLine(bRecompute);
    m_pClrKLineFormula = pFormula;
    // This only raises the flag. The colours of the single bars come from ApplyColorKLineColors
    // once the formula has output.
    if (pFormula && m_MerchParamArray.GetSize() > 0)
        if (CChartDrawer* pDrawer = IdxPriceDrawer())
            pDrawer->SetColorFlag(true);
    if (!bRecompute)
        return;
    // With null there is nothing to compute, but the region is still marked and repainted below so
    // that the old colours go away.
    if (pFormula && IdxFirstRecord())
        UpdateMainMerchKLine(IdxFirstRecord(), true);
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    if (m_hWnd)
        Invalidate();
}

void CIoViewKLine::ClearTradeFormula(bool bRedraw)
{
    m_pTradeFormula = nullptr;
    m_pTradeFormulaOut.reset();
    if (bRedraw)
        ReDrawAysnc();
}

void CIoViewKLine::SetTradeFormula(CFormularContent* pFormula, bool bRecompute)
{
    // As with the colour K-line, a formula of another name drops the old output before the pointer
    // changes, so output and formula do not get mixed.
    if (pFormula && m_pTradeFormula && pFormula->name != m_pTradeFormula->name)
        ClearTradeFormula(bRecompute);
    m_pTradeFormula = pFormula;
    if (!bRecompute || !pFormula)
        return;
    if (IdxFirstRecord())
        UpdateMainMerchKLine(IdxFirstRecord(), true);
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(ERDFAll);
    if (m_hWnd)
        Invalidate();
}

void CIoViewKLine::ApplyColorKLineColors(T_MerchNodeUserData* pData, int iFirst, int iCount)
{
    if (!m_pClrKLineFormula || !m_pClrKLineOut || !pData || iFirst < 0 || iCount <= 0)
        return;
    // The range may reach past the last bar. Entries beyond iEnd keep the plain colour, and the
    // drawer still gets iCount colours.
    const int iEnd = std::min(iFirst + iCount, int(pData->m_aKLinesFull.GetSize()));
    const COLORREF clrPlain = GetIoViewColor(ESCKLineFall);
    std::vector<COLORREF> aColors(size_t(iCount), clrPlain);
    for (int k = iFirst; k < iEnd; ++k) {
        COLORREF clr = clrPlain;
        // The loop does not stop at the first hit, so when several lines have a value on one bar,
        // the last of them decides its colour.
        for (int l = 0; l < m_pClrKLineOut->iIndexNum; ++l) {
            const T_IndexOut& Line = m_pClrKLineOut->index[l];
            if (!Line.pPoint || k >= Line.iPointNum)
                continue;
            // A line colours the bars where it has a value; an invalid point is no value.
            const float v = Line.pPoint[k];
            if (v == 0 || !IsIndexValueValid(v))
                continue;
            clr = DWORD(Line.clrLine) == 0xFFFFFFFF ? GetIoViewColor(ESCKLineRise) : COLORREF(Line.clrLine);
        }
        // k counts in the full list, the colour array from iFirst: with iFirst 100, bar 120 goes
        // to entry 20.
        aColors[size_t(k - iFirst)] = clr;
    }
    if (CChartDrawer* pDrawer = IdxPriceDrawer()) {
        pDrawer->SetColors(aColors.data(), iCount);
        pDrawer->SetColorFlag(true);
    }
}

// ---- other indicator commands -----------------------------------------------------------------------

void CIoViewKLine::OverlayIndexByDialog()
{
    T_MerchNodeUserData* pData = IdxFirstRecord();
    CChartRegion* pRegion = m_pRegionCurrent;
    if (!pRegion || !pData)
        return;
    CFormularContent* pFormula = ChooseFormulaByManager();
    if (!pFormula || pFormula->name.IsEmpty())
        return;
    const CString StrName = pFormula->name;
    if (IdxIsShownIn(StrName, pRegion))
        return;
    const bool bAny = !FindIndexParams([&](const T_IndexParam& p) { return p.pRegion == pRegion; }, true).empty();
    if (!IsIndexSupportedByFormula(pFormula, true, true))
        return;
    // The first indicator of a region takes the normal AddIndex route. Only a further one is put
    // together by hand below.
    if (!bAny) {
        AddIndex(pRegion, StrName, 1, true);
        return;
    }
    // A further indicator of the region, beside the one it is shown for.
    auto* pParam = new T_IndexParam;
    pParam->pRegion = pRegion;
    wcsncpy(pParam->strIndexName, StrName.GetString(), 255);
    // wcsncpy writes no terminator when the name fills all 255 characters, so it is set here.
    pParam->strIndexName[255] = 0;
    pParam->pContent = CFormulaLib::instance()->AllocContent(pParam->id, StrName);
    // The parameter has not yet been handed to pData, so it has to be deleted here. After
    // AddIndexParam this method no longer frees it.
    if (!pParam->pContent) {
        delete pParam;
        return;
    }
    pParam->bMainIndex = 1;
    pData->AddIndexParam(this, pParam);
    pParam->iBeginShow = pData->m_iShowPosInFullList;
    pParam->iShowCount = pData->m_iShowCountInFullList;
    int iBegin = 0, iEnd = 0;
    GetShowNodeRange(&iBegin, &iEnd);
    CalcIndexCurves(pRegion, pData, pParam, iBegin, iEnd);
    ReDrawAysnc();
}

void CIoViewKLine::SyncOverlayCurveStyle()
{
    CChartDrawer* pMain = IdxPriceDrawer();
    if (!pMain)
        return;
    // m_pRegionMain needs no test of its own: IdxPriceDrawer returns a drawer only when the main
    // region exists.
    for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i) {
        CChartCurve* pCurve = m_pRegionMain->GetCurve(i);
        if (!pCurve || !(pCurve->GetFlag() & 32))
            continue;
        if (auto* pDrawer = dynamic_cast<CChartDrawer*>(pCurve->GetDrawer()))
            pDrawer->SetDrawStyle(pMain->GetDrawStyle());
    }
}

void CIoViewKLine::EnableCommandUI(CCmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->Enable(TRUE);
}
