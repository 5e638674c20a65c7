// The indicator side of the chart: the context menu of an indicator curve, the region title
// buttons, editing an indicator's formula, deleting it and its usage notes.
#include "ioview/chart/IoViewChart.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "ctrlpack/NewMenu.h"
#include "dialog/formula/DlgIndexHelp.h"
#include "dialog/formula/TaiKlineDlgEditScreenStock.h"
#include "indicalc/FormulaLib.h"
#include "ioview/chart/IndexParamsDialog.h"
#include "quotemodel/Language.h"

#include <algorithm>

namespace {

CString ImTr(const wchar_t* pszKey, const wchar_t* pszText)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszText);
}

}  // namespace

// Prepares the state that the menu's commands work on, then shows the menu. The commands
// themselves carry no curve: EditIndexFormula, ShowIndexHelp, AdjustIndexParams and
// DeleteCurrentIndex are picked by id in OnIndexMenuCommand and start from m_pCurveCurrent and
// m_pRegionCurrent.
void CIoViewChart::DoRegionIndexMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y)
{
    if (!m_pRegionMain || !pCurve)
        return;
    m_pRegionCurrent = pRegion;
    // An unselected curve gets no menu and leaves m_pCurveCurrent as it was, but its region has
    // already become the current one.
    if (!pCurve->IsSelected())
        return;
    m_pCurveCurrent = pCurve;
    HideAllTips();
    CPoint ptScreen(x, y);
    if (m_hWnd)
        ClientToScreen(&ptScreen);

    CNewMenu menu;
    CNewMenu* pPopup = LoadCurveMenuPopup(menu);
    if (!pPopup)
        return;
    pPopup->AppendODMenu(ImTr(L"IoViewChart_5122_0", L"编辑指标公式"), MF_OWNERDRAW, kCmdIndexEdit);
    pPopup->AppendODMenu(ImTr(L"IoViewChart_5123_0", L"指标用法注释"), MF_OWNERDRAW, kCmdIndexHelp);
    pPopup->AppendODMenu(ImTr(L"IoViewChart_5124_0", L"调整指标参数"), MF_OWNERDRAW, kCmdIndexParams);
    pPopup->AppendODMenu(ImTr(L"IoViewChart_5125_0", L"删除当前指标"), MF_OWNERDRAW, kCmdIndexDelete);
    TrackChartMenu(pPopup, ptScreen);
    menu.DestroyMenu();
}

// Carries out the title buttons of a region by their numeric id. Unlike the context menu it does
// not ask for a selected curve, but it sets the same two current members first, because the
// handlers called below take no region or curve as argument.
void CIoViewChart::OnRegionButtonCommand(CChartRegion* pRegion, CChartCurve* pCurve, int iId)
{
    if (!m_pRegionMain || !pCurve)
        return;
    m_pRegionCurrent = pRegion;
    m_pCurveCurrent = pCurve;
    switch (iId) {
    case 8888: ShowIndexHelp(); break;
    case 8889: AdjustIndexParams(); break;
    case 8890: case 8891: HandleChartRegionIndexBnt(iId); break;
    case 8892:
        // Posted instead of called, so the command runs from the message queue once this button
        // handler has returned, and not in the middle of it.
        if (m_hWnd)
            PostMessage(WM_COMMAND, kCmdDelSubRegion, 0);
        break;
    case 8893: case 8894: case 8895: case 8896: HandleChartRegionOverlayMerchBnt(iId); break;
    default: break;
    }
}

// Tells OnCommand whether the id was one of the four menu entries. True means recognised, not
// done: a command that finds nothing to work on still returns true, and the base class does not
// see it.
bool CIoViewChart::OnIndexMenuCommand(UINT nId)
{
    switch (nId) {
    case kCmdIndexEdit: EditIndexFormula(); return true;
    case kCmdIndexHelp: ShowIndexHelp(); return true;
    case kCmdIndexParams: AdjustIndexParams(); return true;
    case kCmdIndexDelete: DeleteCurrentIndex(); return true;
    default: return false;
    }
}

// Deletes only a curve that belongs to an indicator set; other curves are left alone. The main
// region is flagged before the redraw is asked for, and neither happens when DelCurve reports
// failure.
void CIoViewChart::DeleteCurrentIndex()
{
    if (!m_pCurveCurrent || !FindIndexParamByCurve(m_pCurveCurrent))
        return;
    if (DelCurve(m_pCurveCurrent)) {
        if (m_pRegionMain)
            m_pRegionMain->SetDrawFlag(0x70000000);
        ReDrawAysnc();
    }
}

// The set of the current curve wins. Without one, the records are searched for a set drawn in the
// current region; null comes back when there is no such set or no current region.
T_IndexParam* CIoViewChart::FindIndexParamToEdit()
{
    T_IndexParam* pSet = m_pCurveCurrent ? FindIndexParamByCurve(m_pCurveCurrent) : nullptr;
    if (pSet || !m_pRegionCurrent)
        return pSet;
    // The first set of each record shown in the region; a later record's replaces the choice.
    for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
        T_MerchNodeUserData* d = m_MerchParamArray[i];
        if (!d)
            continue;
        for (int k = 0; k < d->GetIndexParamNum(); ++k)
            if (T_IndexParam* p = d->GetIndexParam(k); p && p->pRegion == m_pRegionCurrent) {
                pSet = p;
                break;
            }
    }
    return pSet;
}

// Runs the modal editor on pFormula and hands back a copy of what was confirmed. iChanged is 1
// when the text changed, 2 when only parameters did and 0 for neither; a change of both counts as
// 1. Result stays untouched unless IDOK is returned.
int CIoViewChart::RunFormulaEditorOn(CFormularContent* pFormula, bool bEditable, CFormularContent& Result,
                                     int& iChanged)
{
    iChanged = 0;
    if (!pFormula)
        return IDCANCEL;
    // A system formula keeps its name and text; its parameters and lines may change.
    CTaiKlineDlgEditScreenStock Dlg(CFormulaLib::instance(), pFormula, this);
    Dlg.SetNeedChangeColor(TRUE);
    Dlg.SetEditExisting(1);
    Dlg.SetNameEditable(bEditable ? 1 : 0);
    Dlg.SetTextEditable(bEditable);
    if (Dlg.DoModal() != IDOK || !Dlg.GetFormularContent())
        return IDCANCEL;
    // Copied here because Dlg, from which the content is fetched, ends with this function.
    Result.Assign(*Dlg.GetFormularContent());
    iChanged = Dlg.IsFormulaChanged() ? 1 : Dlg.IsParamChanged() ? 2 : 0;
    return IDOK;
}

void CIoViewChart::NotifyViewsFormulaChanged(int iType, const CString& StrName)
{
    // Every open view of the frame's list; this chart as well when it is not (yet) listed.
    std::vector<CIoViewBase*> aViews;
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        for (INT_PTR i = 0; i < pMain->m_aIoViews.GetSize(); ++i)
            if (pMain->m_aIoViews[i])
                aViews.push_back(pMain->m_aIoViews[i]);
    if (std::find(aViews.begin(), aViews.end(), this) == aViews.end())
        aViews.push_back(this);
    // A copy: a view may leave the list while it reacts.
    for (CIoViewBase* pView : aViews)
        pView->OnVDataFormulaChanged(iType, StrName);
}

// Edits the library's formula and spreads the result: to the library under its name, to the
// chart's own set, and to the region's entry in m_mapEditedContent, where the next edit looks
// first. Returns 0 for cancelled or missing input. The editor's codes are swapped on the way out:
// 1 (text) becomes 2, 2 (parameters) becomes 1, and 0 becomes 3, so that 0 can mean cancelled.
int CIoViewChart::RunFormulaEditor(CFormulaLib* pLib, CFormularContent* pLibFormula, T_IndexParam* pSet)
{
    if (!pLib || !pLibFormula || !pSet || !pSet->pContent)
        return 0;
    CFormularContent Result;
    int iChanged = 0;
    if (RunFormulaEditorOn(pLibFormula, !pLibFormula->bSystem, Result, iChanged) != IDOK)
        return 0;
    StoreIndexFormulaByName(*pLib, Result);
    pSet->pContent->Assign(Result);
    if (m_pRegionCurrent)
        m_mapEditedContent[m_pRegionCurrent] = pSet->pContent;
    return iChanged == 1 ? 2 : iChanged == 2 ? 1 : 3;
}

// Returns 1 once the editor was confirmed, also without a change, and 0 otherwise. The set, its
// content and a library formula of the same name must all exist before a dialog opens.
int CIoViewChart::EditIndexFormula()
{
    T_IndexParam* pSet = FindIndexParamToEdit();
    CFormulaLib* pLib = CFormulaLib::instance();
    if (!pSet || !pLib)
        return 0;
    CFormularContent* pLibFormula = pLib->GetFomular(pSet->strIndexName);
    if (!pLibFormula || !pSet->pContent)
        return 0;
    int iResult = 0;
    CFormularContent* pEdited = GetEditedContent(m_pRegionCurrent);
    // Content edited earlier in this region is opened again, provided it still has the name of the
    // indicator being edited. Otherwise the region has moved on to another indicator and the
    // library's formula is used. In both cases the library's bSystem flag decides whether name and
    // text may be edited.
    if (pEdited && pEdited->name.CompareNoCase(pLibFormula->name) == 0) {
        CFormularContent Result;
        int iChanged = 0;
        if (RunFormulaEditorOn(pEdited, !pLibFormula->bSystem, Result, iChanged) != IDOK)
            return 0;
        StoreIndexFormulaByName(*pLib, Result);
        pSet->pContent->Assign(Result);
        m_mapEditedContent[m_pRegionCurrent] = pSet->pContent;
        iResult = iChanged == 1 ? 2 : iChanged == 2 ? 1 : 3;
    } else {
        iResult = RunFormulaEditor(pLib, pLibFormula, pSet);
        if (!iResult)
            return 0;
    }
    // 2: the text changed, 1: only the parameters, 3: nothing to tell.
    const CString StrName = pSet->pContent->name;
    if (iResult == 2)
        NotifyViewsFormulaChanged(2, StrName);
    else if (iResult == 1)
        NotifyViewsFormulaChanged(0, StrName);
    return 1;
}

// Looks for the formula in three steps: the set of the current curve, then the indicator shown in
// the main chart, then GetClrFomular(). The first that exists supplies the notes.
void CIoViewChart::ShowIndexHelp()
{
    // A cross-linked chart shows the notes only while it is active; a chart that is not linked
    // shows them in either state.
    if (!(IsActive() || !m_iCrossLink))
        return;
    T_IndexParam* pSet = m_pCurveCurrent ? FindIndexParamByCurve(m_pCurveCurrent) : nullptr;
    CFormulaLib* pLib = CFormulaLib::instance();
    if (!pSet && pLib)
        pSet = FindShownMainChartIndex(true);
    CFormularContent* pFormula = pSet ? pSet->pContent : GetClrFomular();
    if (!pFormula)
        return;
    CString StrTitle;
    // The translated text is used as a format string, so each translation has to keep exactly one
    // %s for the formula's name.
    StrTitle.Format(ImTr(L"IoViewChart_2779_0", L"指标说明-%s"), pFormula->name.GetString());
    // The extra note is the box's link: a web address, or a help picture of the indicator.
    ShowIndexHelpNotes(GetIndexHelpText(*pFormula), StrTitle, pFormula->explainBrief);
}
