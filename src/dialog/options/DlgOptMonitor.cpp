/*
 * Edits a working copy of the monitor's settings (months, conditions, formulas) and lists the
 * alarms its centre raises. The copy lives in m_aNodes, m_Formulas, m_iCombine and the controls
 * themselves; it is loaded from the centre when the window is initialised. Edits end in
 * CheckConditionsChanged, which compares the copy with the centre and shows or hides the change
 * notice, and OnSaveSettings replaces the centre's settings with the copy. In the other direction
 * the centre calls OnMerchAlarm and OnAlarmChanged, which add and remove result rows, from the
 * constructor's AddNotify until the destructor's DelNotify.
 */
#include "dialog/options/DlgOptMonitor.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/NewMenu.h"
#include "dialog/alarm/DlgAlarmFormularNew.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"

#include <cwchar>

namespace {

// The order must match the cells OnMerchAlarm passes to InsertRow: time, code, name, open
// interest, total volume, current volume.
const T_OptResultColumn kOptMonitorColumns[CDlgOptMonitor::kColumns] = {
    {"time", L"时间", true},    {"code", L"商品代码", true}, {"name", L"商品名称", true},
    {"grossoi", L"未平仓", true}, {"totalvol", L"总量", true}, {"vol", L"成交量", true},
};

// Shared by all instances and null until set. OnInitDialog enables the choose button by it once,
// so it has to be set before the window is created.
CDlgOptMonitor::PFN_ChooseMonths g_pfnOptMonthChooser = nullptr;

// Compares position by position, so the same formulas in another order count as different. The
// size check comes first because the loop tests the end of one list only and would otherwise run
// past the other.
bool SameFormulas(const T_AlarmFormularCdts& a, const T_AlarmFormularCdts& b)
{
    if (a.m_iEnable != b.m_iEnable || a.m_iPeriod != b.m_iPeriod || a.m_aFormulas.size() != b.m_aFormulas.size())
        return false;
    for (auto ia = a.m_aFormulas.begin(), ib = b.m_aFormulas.begin(); ia != a.m_aFormulas.end(); ++ia, ++ib) {
        if (!*ia || !*ib)
            return true;  // a missing formula ends the walk
        if (!(*ia)->EqualFormulaData(**ib) || !(*ia)->EqualParam(**ib))
            return false;
    }
    return true;
}

}  // namespace

void CDlgOptMonitor::SetMonthChooser(PFN_ChooseMonths pfn)
{
    g_pfnOptMonthChooser = pfn;
}

CDlgOptMonitor::PFN_ChooseMonths CDlgOptMonitor::GetMonthChooser()
{
    return g_pfnOptMonthChooser;
}

BEGIN_MESSAGE_MAP(CDlgOptMonitor, CDlgOptAlarmBase)
    ON_BN_CLICKED(CDlgOptMonitor::IDC_CONDITION_PANEL, &CDlgOptMonitor::OnConditionPanel)
    ON_BN_CLICKED(CDlgOptMonitor::IDC_CHOOSE, &CDlgOptMonitor::OnChooseMerchandise)
    ON_BN_CLICKED(CDlgOptMonitor::IDC_VOLUME_ON, &CDlgOptMonitor::OnConditionChanged)
    ON_BN_CLICKED(CDlgOptMonitor::IDC_HOLD_ON, &CDlgOptMonitor::OnConditionChanged)
    ON_BN_CLICKED(CDlgOptMonitor::IDC_FORMULA_ON, &CDlgOptMonitor::OnConditionChanged)
    ON_BN_CLICKED(CDlgOptMonitor::IDC_COMBINE_ALL, &CDlgOptMonitor::OnCombineClicked)
    ON_BN_CLICKED(CDlgOptMonitor::IDC_COMBINE_ANY, &CDlgOptMonitor::OnCombineClicked)
    ON_BN_CLICKED(CDlgOptMonitor::IDC_SAVE, &CDlgOptMonitor::OnSaveSettings)
    ON_BN_CLICKED(CDlgOptMonitor::IDC_FORMULA, &CDlgOptMonitor::OnChooseFormula)
    ON_BN_CLICKED(CDlgOptMonitor::IDC_PARAMS, &CDlgOptMonitor::OnSetParameters)
    ON_BN_CLICKED(CDlgOptMonitor::IDC_CYCLE, &CDlgOptMonitor::OnChooseCycle)
    ON_BN_CLICKED(CDlgOptMonitor::IDC_DELETE, &CDlgOptMonitor::OnDeleteFormulas)
    ON_CBN_SELCHANGE(CDlgOptMonitor::IDC_OPERATOR, &CDlgOptMonitor::OnConditionChanged)
    ON_CBN_SELCHANGE(CDlgOptMonitor::IDC_DIRECTION, &CDlgOptMonitor::OnConditionChanged)
    ON_CBN_SELCHANGE(CDlgOptMonitor::IDC_QUANTITY, &CDlgOptMonitor::OnConditionChanged)
    ON_EN_KILLFOCUS(CDlgOptMonitor::IDC_THRESHOLD, &CDlgOptMonitor::OnConditionChanged)
    ON_COMMAND_RANGE(CDlgOptMonitor::kMenuFirst, CDlgOptMonitor::kMenuLast, &CDlgOptMonitor::OnMenuCommand)
END_MESSAGE_MAP()

CDlgOptMonitor::CDlgOptMonitor() : CDlgOptAlarmBase(IDD, kOptMonitorColumns, kColumns, false)
{
    // Without a document or center manager the pointers stay null; the window still opens, with
    // default conditions. m_pMonCentre and the base's m_pCentre point to the same centre.
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    if (pDoc && pDoc->m_pAbsCenterManager) {
        m_pCenterManager = pDoc->m_pAbsCenterManager;
        m_pMonCentre = pDoc->m_pOptMonitorCenter;
        m_pCentre = m_pMonCentre;
        if (m_pMonCentre)
            m_pMonCentre->AddNotify(this);
    }
}

CDlgOptMonitor::~CDlgOptMonitor()
{
    // The centre was given a raw pointer to this window and must drop it before the window is
    // gone, or the next alarm would call a destroyed object.
    if (m_pMonCentre)
        m_pMonCentre->DelNotify(this);
}

void CDlgOptMonitor::ClearFramePointer()
{
    // Clears the frame's pointer only if it still refers to this window, so another instance
    // registered there is not lost.
    if (auto* pMain = dynamic_cast<CMainFrame*>(AfxGetMainWnd()); pMain && pMain->m_pDlgOptMonitor == this)
        pMain->m_pDlgOptMonitor = nullptr;
}

CString CDlgOptMonitor::ResultFileFor(const CString& StrUser) const
{
    return CPathFactory::GetOptMonitorRetFileName(StrUser);
}

// The codes are not in order of length: 1 is the daily cycle and 2 is five minutes. An unknown
// code gives an empty text.
CString CDlgOptMonitor::GetCycleName(int iCode)
{
    static const wchar_t* const kNames[] = {L"1分鐘", L"日線", L"5分鐘", L"15分鐘", L"30分鐘", L"1小時"};
    return iCode >= 0 && iCode < 6 ? LgConvertTS(kNames[iCode]) : CString();
}

void CDlgOptMonitor::DoDataExchange(CDataExchange* pDX)
{
    CDlgOptAlarmBase::DoDataExchange(pDX);
    // The exchange fails on a missing control, hence the test. m_iCombine is the index of the
    // chosen button within the radio group that starts here.
    if (GetDlgItem(IDC_COMBINE_ALL))
        DDX_Radio(pDX, IDC_COMBINE_ALL, m_iCombine);
}

BOOL CDlgOptMonitor::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    InitSharedControls();
    // Must come before ShowConditions, which writes the formula captions from m_Formulas.
    LoadCenterSettings();
    ShowConditions(true);
    // The grid has to exist before LayoutControls places it and LoadResults fills it.
    m_List.CreateResultGrid(this);
    LoadFlags();
    SetWindowPos(nullptr, 0, 0, 800, 660, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    CenterWindow();
    if (CWnd* p = GetDlgItem(IDC_CHOOSE))
        p->EnableWindow(GetMonthChooser() != nullptr);
    LayoutControls();
    ShowPanel(0);
    LoadResults();
    // Sets the radio buttons from the loaded m_iCombine. RefreshFormulaTexts does so too, but it
    // returns early when there are no formulas, so this call is needed.
    UpdateData(FALSE);
    return TRUE;
}

// Keeps just m_iCombine of the conditions, because the radio exchange works on that member.
// ShowConditions fetches the rest again and puts it straight into the controls.
void CDlgOptMonitor::LoadCenterSettings()
{
    if (!m_pMonCentre)
        return;
    _OptMonitorCondition Condition;
    m_pMonCentre->GetAlarmConditions(Condition);
    m_iCombine = Condition.m_iCombine;
    m_pMonCentre->GetOptTreeCheckNode(m_aNodes);
    m_pMonCentre->GetFormularCdts(m_Formulas);
}

// Emptying the combo also drops its selection, so the caller must select again. The stored
// condition is the entry's index, for example 0 for ">" and 2 for "<", so the order of the texts
// must not change.
void CDlgOptMonitor::FillCombo(int iId, std::initializer_list<const wchar_t*> aTexts, bool bConvert)
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(iId));
    if (!pCombo)
        return;
    pCombo->ResetContent();
    for (const wchar_t* psz : aTexts)
        pCombo->AddString(bConvert ? LgConvertTS(psz) : CString(psz));
}

void CDlgOptMonitor::ShowConditions(bool bFromCentre)
{
    _OptMonitorCondition Condition;
    if (bFromCentre) {
        if (m_pMonCentre)
            m_pMonCentre->GetAlarmConditions(Condition);
    } else {
        // Read before the combos are refilled: afterwards they have no selection and would all
        // report -1.
        Condition = ReadConditions();
    }
    FillCombo(IDC_OPERATOR, {L">", L">=", L"<", L"<="}, false);
    FillCombo(IDC_DIRECTION, {L"A(买)", L"B(卖)", L"X(不指定)"}, true);
    FillCombo(IDC_QUANTITY, {L"总量", L"成交量"}, true);
    CheckDlgButton(IDC_VOLUME_ON, Condition.m_iVolumeOn ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_HOLD_ON, Condition.m_iHoldOn ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FORMULA_ON, Condition.m_iFormulaOn ? BST_CHECKED : BST_UNCHECKED);
    // An index of -1, which ReadConditions gives for "nothing selected", clears the selection
    // again.
    for (auto [iId, iSel] : {std::pair{int(IDC_DIRECTION), Condition.m_iDirection},
                             std::pair{int(IDC_OPERATOR), Condition.m_iOperator},
                             std::pair{int(IDC_QUANTITY), Condition.m_iHoldQuantity}})
        if (auto* pCombo = static_cast<CComboBox*>(GetDlgItem(iId)))
            pCombo->SetCurSel(iSel);
    CString StrThreshold;
    StrThreshold.Format(L"%d", Condition.m_iThreshold);
    SetDlgItemText(IDC_THRESHOLD, StrThreshold);
    RefreshFormulaTexts();
}

// Takes the values from the controls, except m_iCombine, which is up to date only after
// UpdateData(TRUE); OnCombineClicked sees to that.
_OptMonitorCondition CDlgOptMonitor::ReadConditions() const
{
    _OptMonitorCondition c;
    c.m_iVolumeOn = IsDlgButtonChecked(IDC_VOLUME_ON) == BST_CHECKED;
    c.m_iHoldOn = IsDlgButtonChecked(IDC_HOLD_ON) == BST_CHECKED;
    c.m_iFormulaOn = IsDlgButtonChecked(IDC_FORMULA_ON) == BST_CHECKED;
    auto Sel = [this](int iId) {
        const auto* pCombo = static_cast<const CComboBox*>(GetDlgItem(iId));
        return pCombo ? pCombo->GetCurSel() : -1;
    };
    c.m_iDirection = Sel(IDC_DIRECTION);
    c.m_iOperator = Sel(IDC_OPERATOR);
    c.m_iHoldQuantity = Sel(IDC_QUANTITY);
    CString StrThreshold;
    GetDlgItemText(IDC_THRESHOLD, StrThreshold);
    // The text must begin with a digit, and the number ends at the first character that is not
    // one: "12a" gives 12, while "-5", " 7" and an empty field give 0.
    c.m_iThreshold = (!StrThreshold.IsEmpty() && iswdigit(StrThreshold[0])) ? int(std::wcstol(StrThreshold.GetString(), nullptr, 10)) : 0;
    c.m_iCombine = m_iCombine;
    return c;
}

// The three buttons double as displays of the formula choice. OnMenuCommand reads the first
// caption back to tell whether a formula has been chosen, so the placeholder text must be the same
// in both places.
void CDlgOptMonitor::RefreshFormulaTexts()
{
    if (m_Formulas.m_aFormulas.empty()) {
        SetDlgItemText(IDC_FORMULA, LgConvertTS(L"选择公式"));
        SetDlgItemText(IDC_PARAMS, LgConvertTS(L"设定参数"));
        SetDlgItemText(IDC_CYCLE, LgConvertTS(L"设定周期"));
        return;
    }
    // A button draws "&&" as a single "&"; one "&" would be taken as a shortcut mark.
    SetDlgItemText(IDC_FORMULA, m_Formulas.GetFormulaNames(L"&&"));
    CString StrParams;
    // Shows the first formula's parameters only; values 5 and 10 read "5.00, 10.00".
    if (const CFormularContent* p = m_Formulas.GetFirstFormula())
        for (int i = 0; i < p->numPara && i < kFormulaMaxParams; ++i) {
            CString StrOne;
            StrOne.Format(L"%.2f", double(p->defaultValTemp[i]));
            StrParams += (i ? L", " : L"") + StrOne;
        }
    SetDlgItemText(IDC_PARAMS, StrParams);
    SetDlgItemText(IDC_CYCLE, GetCycleName(m_Formulas.m_iPeriod));
    UpdateData(FALSE);
}

// Compares afresh instead of keeping a "changed" flag, so setting a threshold from 100 to 200 and
// back to 100 hides the notice again. The months are compared in order. Without a centre there is
// nothing to differ from and the result is false.
bool CDlgOptMonitor::CheckConditionsChanged()
{
    bool bChanged = false;
    if (m_pMonCentre) {
        _OptMonitorCondition Centre;
        m_pMonCentre->GetAlarmConditions(Centre);
        std::vector<T_OptTreeCheckNode> aNodes;
        m_pMonCentre->GetOptTreeCheckNode(aNodes);
        T_AlarmFormularCdts Formulas;
        m_pMonCentre->GetFormularCdts(Formulas);
        bChanged = ReadConditions() != Centre || aNodes != m_aNodes || !SameFormulas(Formulas, m_Formulas);
    }
    // On the other panel the notice stays hidden, though the return value still reports the
    // difference.
    ShowControls({IDC_CHANGED}, bChanged && m_iPanel == 0);
    return bChanged;
}

bool CDlgOptMonitor::IsChangeNoticeShown() const
{
    const CWnd* p = GetDlgItem(IDC_CHANGED);
    // Tests the control's own style bit, so the answer holds even while the whole window is
    // hidden.
    return p && (p->GetStyle() & WS_VISIBLE);
}

void CDlgOptMonitor::OnConditionChanged()
{
    CheckConditionsChanged();
}

void CDlgOptMonitor::OnCombineClicked()
{
    // Brings the clicked button into m_iCombine first; ReadConditions would otherwise compare the
    // old choice.
    UpdateData(TRUE);
    CheckConditionsChanged();
}

void CDlgOptMonitor::Toast(const CString& StrText)
{
    ShowToastMessage(StrText, 0, 2000);
}

// Exactly kMaxMonths months are accepted. A longer list is refused as a whole, not cut, and
// m_aNodes stays as it was.
bool CDlgOptMonitor::TakeChosenMonths(const std::vector<T_OptTreeCheckNode>& aNodes)
{
    if (aNodes.size() > size_t(kMaxMonths)) {
        Toast(LgConvertTS(L"商品数量不允许超过10个！"));
        return false;
    }
    m_aNodes = aNodes;
    CheckConditionsChanged();
    return true;
}

void CDlgOptMonitor::OnChooseMerchandise()
{
    PFN_ChooseMonths pfn = GetMonthChooser();
    if (!pfn)
        return;
    // The list starts from the saved choice: one taken but not saved is dropped here.
    if (m_pMonCentre)
        m_pMonCentre->GetOptTreeCheckNode(m_aNodes);
    // The chooser edits a copy, so cancelling leaves m_aNodes alone. The notice is still checked
    // after a cancel, because the reset above may have dropped an unsaved choice.
    std::vector<T_OptTreeCheckNode> aChosen = m_aNodes;
    if (pfn(this, aChosen))
        TakeChosenMonths(aChosen);
    else
        CheckConditionsChanged();
}

// Gives the formulas consecutive ids from kFormulaFirst and remembers which formula each id stands
// for. A null entry uses up no id. With a null pMenu the map and the count are still built, just
// no menu items.
int CDlgOptMonitor::FillFormulaMenu(CNewMenu* pMenu, const std::map<CString, std::vector<CFormularContent*>>& mapGroups)
{
    m_mapFormulaMenu.clear();
    int n = 0;
    for (const auto& [StrGroup, aFormulas] : mapGroups) {
        if (n >= kMaxMenuFormulas)
            break;
        CNewMenu* pSub = pMenu ? pMenu->AppendODPopupMenu(LgConvertTS(StrGroup)) : nullptr;
        for (CFormularContent* p : aFormulas) {
            // The formula ids end where the cycle ids begin.
            if (n >= kMaxMenuFormulas)
                break;
            if (!p)
                continue;
            const UINT nId = UINT(kFormulaFirst + n++);
            m_mapFormulaMenu[nId] = p;
            if (pSub) {
                CString StrText;
                StrText.Format(L"%s - %s", p->name.GetString(), p->descripion.GetString());
                pSub->AppendODMenu(LgConvertTS(StrText), MF_STRING | (m_Formulas.HasFormula(p) ? MF_CHECKED : 0), nId);
            }
        }
    }
    return n;
}

void CDlgOptMonitor::OnChooseFormula()
{
    CFormulaLib* pLib = CFormulaLib::instance();
    if (!pLib)
        return;
    std::map<CString, std::vector<CFormularContent*>> mapGroups;
    pLib->GetFomulars(2, 1, mapGroups);
    CNewMenu Menu;
    Menu.CreatePopupMenu();
    FillFormulaMenu(&Menu, mapGroups);
    CPoint pt;
    ::GetCursorPos(&pt);
    // The choice arrives as a command message after the menu has closed, so m_mapFormulaMenu has
    // to outlive this method; it is cleared when the menu is next filled.
    Menu.TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, this);
    Menu.DestroyMenu();
}

void CDlgOptMonitor::OnChooseCycle()
{
    CNewMenu Menu;
    Menu.CreatePopupMenu();
    // Lists the cycles from short to long. The id comes from the code, not from the position: the
    // daily entry is last but has id kCycleFirst + 1.
    for (int iCode : {0, 2, 3, 4, 5, 1})
        Menu.AppendODMenu(GetCycleName(iCode), MF_STRING, UINT_PTR(kCycleFirst + iCode));
    CPoint pt;
    ::GetCursorPos(&pt);
    Menu.TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, this);
    Menu.DestroyMenu();
}

void CDlgOptMonitor::OnMenuCommand(UINT nId)
{
    if (nId >= UINT(kFormulaFirst) && nId <= UINT(kFormulaLast)) {
        const auto it = m_mapFormulaMenu.find(nId);
        if (it == m_mapFormulaMenu.end() || !it->second)
            return;
        CString StrButton;
        GetDlgItemText(IDC_FORMULA, StrButton);
        // The placeholder caption means no formula yet: the first pick starts a new set with the
        // period EAP5Min, which also replaces a cycle picked earlier. Later picks toggle a formula
        // within the existing set and keep its cycle.
        if (StrButton.IsEmpty() || StrButton == LgConvertTS(L"选择公式")) {
            T_AlarmFormularCdts Fresh;
            Fresh.m_iEnable = 1;
            Fresh.m_iFlag = 0;
            Fresh.m_iPeriod = EAP5Min;
            Fresh.AddFormula(it->second);
            m_Formulas = Fresh;
        } else {
            m_Formulas.ToggleFormula(it->second);
        }
    } else if (nId >= UINT(kCycleFirst) && nId <= UINT(kMenuLast - 1)) {
        // Turns the id back into the cycle code: kCycleFirst + 3 becomes 3, shown as 15 minutes.
        m_Formulas.m_iPeriod = int(nId) - kCycleFirst;
    }
    RefreshFormulaTexts();
    CheckConditionsChanged();
}

void CDlgOptMonitor::OnSetParameters()
{
    if (m_Formulas.m_aFormulas.empty()) {
        Toast(LgConvertTS(L"请先选择公式！"));
        return;
    }
    // Editing works on a copy, so a cancelled dialog leaves m_Formulas unchanged.
    T_AlarmFormularCdts Edited = m_Formulas;
    bool bOk = false;
    if (m_fnEditParams) {
        bOk = m_fnEditParams(Edited.m_aFormulas);
    } else {
        CDlgAlarmFormularNew Dlg(this);
        Dlg.SetFormulas(Edited.m_aFormulas);
        if (Dlg.DoModal() == IDOK) {
            // The dialog's list replaces the old one completely; without clearing, its formulas
            // would be added to those already there.
            Edited.Clear();
            for (CFormularContent* p : Dlg.GetFormulas())
                Edited.AddFormula(p);
            bOk = true;
        }
    }
    if (!bOk)
        return;
    m_Formulas = Edited;
    RefreshFormulaTexts();
    CheckConditionsChanged();
}

void CDlgOptMonitor::OnDeleteFormulas()
{
    if (TipsMessageBox(L"是否删除?", AfxGetAppName(), MB_YESNO, true) != IDYES)
        return;
    // Changes the working copy only. The centre goes on with its formulas until the settings are
    // saved.
    m_Formulas.m_iEnable = 0;
    m_Formulas.Clear();
    RefreshFormulaTexts();
    CheckConditionsChanged();
}

void CDlgOptMonitor::OnSaveSettings()
{
    const _OptMonitorCondition Condition = ReadConditions();
    // Saving without months removes all existing alarms and adds none, so the user is asked first;
    // any answer but yes leaves the centre as it is.
    if (m_aNodes.empty() &&
        TipsMessageBox(L"没有设置期权商品, 是否清空已有预警商品！", AfxGetAppName(), MB_YESNO, true) != IDYES)
        return;
    CArray<CMerch*, CMerch*> aMerchs;
    COptMonitorCenter::CollectMerchs(m_pCenterManager ? m_pCenterManager->GetMerchManager() : nullptr, m_aNodes, aMerchs);
    if (m_pMonCentre) {
        // Deleting first makes the save a full replacement; otherwise months that are no longer
        // chosen would keep their alarms.
        m_pMonCentre->DelAllMerchAlarms();
        m_pMonCentre->AddMerchAlarms(aMerchs, Condition, m_aNodes, m_Formulas);
    }
    ShowControls({IDC_CHANGED}, false);
    Toast(LgConvertTS(L"设置成功！\t\t\t\t"));
}

// The list includes the change notice, so panel 0 first shows it regardless of its state. The
// check that follows sets it right, and it reads m_iPanel, which must already be 0 by then.
void CDlgOptMonitor::ShowOwnPanel(int iPanel)
{
    ShowControls({IDC_CHOOSE, IDC_COUNT_NOTE, IDC_VOLUME_ON, IDC_DIRECTION, IDC_VOLUME_LABEL, IDC_OPERATOR, IDC_THRESHOLD,
                  IDC_HOLD_ON, IDC_QUANTITY, IDC_HOLD_LABEL, IDC_FORMULA_ON, IDC_FORMULA, IDC_PARAMS, IDC_CYCLE, IDC_DELETE,
                  IDC_COMBINE_ALL, IDC_COMBINE_ANY, IDC_COMBINE_NOTE, IDC_SAVE, IDC_CHANGED},
                 iPanel == 0);
    if (iPanel == 0)
        CheckConditionsChanged();
}

COLORREF CDlgOptMonitor::StaticTextColor(int iId) const
{
    if (iId == IDC_COUNT_NOTE || iId == IDC_COMBINE_NOTE)
        return RGB(160, 160, 160);
    if (iId == IDC_CHANGED)
        return RGB(255, 0, 0);
    return CDlgOptAlarmBase::StaticTextColor(iId);
}

void CDlgOptMonitor::LayoutControls()
{
    if (!::IsWindow(m_hWnd))
        return;
    CRect rc;
    GetClientRect(&rc);
    if (rc.Height() < 0)
        return;
    // Height kept free above the grid: 10 pixels below the save button, or 240 if that button is
    // missing.
    int iTop = 240;
    if (CWnd* pSave = GetDlgItem(IDC_SAVE)) {
        CRect rcSave;
        pSave->GetWindowRect(&rcSave);
        ScreenToClient(&rcSave);
        iTop = rcSave.bottom + 10;
    }
    if (m_List.GetGrid().GetSafeHwnd()) {
        // Leaves 36 pixels for the bottom bar. With iTop 260 and a client height of 620 the grid
        // is 324 high; in a very low window it shrinks to 0 instead of going negative.
        m_List.GetGrid().MoveWindow(rc.left, rc.top + iTop, rc.Width(), std::max(0, rc.bottom - 36 - (rc.top + iTop)));
        m_List.GetGrid().AutoSizeColumnsExpandFix();
        m_List.GetGrid().AutoSizeRows();
        m_List.GetGrid().Invalidate();
    }
    if (CWnd* pPanelBtn = GetDlgItem(IDC_CONDITION_PANEL)) {
        CRect rcBtn;
        pPanelBtn->GetWindowRect(&rcBtn);
        ScreenToClient(&rcBtn);
        // Spreads five controls, 22 pixels high, with six equal gaps between the panel button and
        // the grid. With iTop 260 and the button ending at 30 the gap is (260 - 30 - 110) / 6 =
        // 20, so they start at 50, 92, 134, 176 and 218.
        const int g = (iTop - rcBtn.bottom - 5 * 22) / 6;
        int y = rcBtn.bottom + g;
        for (int iId : {int(IDC_SOUND_NONE), int(IDC_SOUND_SYSTEM), int(IDC_SOUND_CUSTOM), int(IDC_POPUP), int(IDC_STATUS_BAR)}) {
            if (CWnd* p = GetDlgItem(iId))
                p->MoveWindow(rcBtn.left, y, 150, 22);
            y += 22 + g;
        }
    }
    LayoutBottomBar(rc);
}

void CDlgOptMonitor::OnAlarmChanged(void* pValue, int iCode, int)
{
    // The cast is unchecked, so the centre must pass a CMerch pointer or null here.
    RemoveRowsOnChange(static_cast<CMerch*>(pValue), iCode);
}

// The row is a snapshot of the live prices at the moment of the call; the text and numbers passed
// with the alarm are not used. Without price data there is neither a row nor a pop-up.
void CDlgOptMonitor::OnMerchAlarm(CMerch* pMerch, const CString&, int, int)
{
    if (!pMerch || !pMerch->m_pRealtimePrice)
        return;
    const CRealtimePrice& Price = *pMerch->m_pRealtimePrice;
    m_List.InsertRow({GetNowText(), pMerch->GetCode(), CUtilTool::GetMerchNameUseLanguage(pMerch->m_MerchInfo, 0),
                      Float2DelvoString2(false, Price.m_fHoldTotal, 0), Float2DelvoString2(false, Price.m_fVolumeTotal, 0),
                      Float2DelvoString2(false, Price.m_fVolumeCur, 0)},
                     pMerch);
    m_List.Refresh();
    PopUpOnAlarm();
}

bool CDlgOptMonitor::UiNotifyUpdate()
{
    CDlgOptAlarmBase::UiNotifyUpdate();
    ShowConditions(false);  // the combos' texts follow the language; the choices stay
    return true;
}
