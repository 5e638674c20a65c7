/*
 * Runs the formula stock screener dialog: the user gathers formula conditions, merchandise, a
 * period or date window and a destination block, and a worker engine tests them. StartRun checks
 * the input, builds a request and starts m_pEngine, which reports back through UM_SELECT_STOCK.
 * HandleNotice steps the bar on progress and ends the run on any other kind, after which FinishRun
 * offers to file the results. The request points at the formulas held in m_Conditions, so they
 * must not change while m_iRunning is set. Schemes store the same input under a name: ApplyScheme
 * fills the dialog from one and SaveSchemeUnder writes one.
 */
#include "dialog/screening/DlgChooseStock.h"
#include "line5/Line5Program.h"
#include "commonlib/Thread.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/UserBlockManager.h"
#include "dialog/blocks/DlgAddToBlock.h"
#include "dialog/blocks/DlgSelectPlate.h"
#include "dialog/formula/DlgChooseStockVar.h"
#include "dialog/login/DlgDownLoad.h"
#include "dialog/settings/DlgName.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "stores/BlockDesc.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

// One row of the period combo. The array index is the combo row, while iCycle is the number the
// engine takes, and the two part ways after the 60-minute row: the week line is row 6 but cycle 8.
// Convert through PeriodCycle, never by using the row as a cycle.
struct T_ChooseStockPeriod {
    const wchar_t* pszName;
    const wchar_t* pszKey;
    int iCycle;
};
constexpr T_ChooseStockPeriod kChooseStockPeriods[CDlgChooseStock::kPeriodRows] = {
    {L"1分钟", L"dlgchoosestock_47_0", 0}, {L"日线", L"dlgchoosestock_48_0", 1},
    {L"5分钟", L"dlgchoosestock_49_0", 2}, {L"15分钟", L"dlgchoosestock_50_0", 3},
    {L"30分钟", L"dlgchoosestock_51_0", 4}, {L"60分钟", L"dlgchoosestock_52_0", 5},
    {L"周线", L"dlgchoosestock_55_0", 8}, {L"月线", L"dlgchoosestock_56_0", 9},
    {L"季线", L"dlgchoosestock_57_0", 10}, {L"年线", L"dlgchoosestock_58_0", 11},
};
// Index of the day line in the table above; it must follow if the rows are reordered.
constexpr int kDayRow = 1;
constexpr COLORREF kChooseStockBarColour = RGB(1, 27, 146);

// The three arrays run in parallel: index r in each is the name, edit and range text of the same
// line on the parameter page.
constexpr UINT kParamNames[CDlgChooseStock::kPageRows] = {CDlgChooseStock::IDC_PARAM_NAME1, CDlgChooseStock::IDC_PARAM_NAME2,
                                                          CDlgChooseStock::IDC_PARAM_NAME3, CDlgChooseStock::IDC_PARAM_NAME4};
constexpr UINT kParamEdits[CDlgChooseStock::kPageRows] = {CDlgChooseStock::IDC_PARAM_EDIT1, CDlgChooseStock::IDC_PARAM_EDIT2,
                                                          CDlgChooseStock::IDC_PARAM_EDIT3, CDlgChooseStock::IDC_PARAM_EDIT4};
constexpr UINT kParamRanges[CDlgChooseStock::kPageRows] = {CDlgChooseStock::IDC_PARAM_RANGE1, CDlgChooseStock::IDC_PARAM_RANGE2,
                                                           CDlgChooseStock::IDC_PARAM_RANGE3, CDlgChooseStock::IDC_PARAM_RANGE4};
// The controls of the bar window that "高级选项" shows.
constexpr UINT kRecentControls[] = {CDlgChooseStock::IDC_RECENT_LABEL, CDlgChooseStock::IDC_RECENT,
                                    CDlgChooseStock::IDC_RECENT_TAIL};
// Shown under the advanced option when the period is the day line, and enabled while the date
// range mode is on.
constexpr UINT kDateControls[] = {CDlgChooseStock::IDC_FROM, CDlgChooseStock::IDC_TO, CDlgChooseStock::IDC_START,
                                  CDlgChooseStock::IDC_END};

// Looks the text up at each call, with pszDefault handed over as the fallback wording.
CString ChooseStockText(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

CString FormulaLine(const CFormularContent& F)
{
    CString s;
    s.Format(L"%s - %s", F.name.GetString(), F.descripion.GetString());
    return LgConvertTS(s);
}

// %g drops trailing zeros and keeps six significant digits: 5.0 shows as "5", 0.25 as "0.25" and
// 1234567 as "1.23457e+06".
CString ParamValueText(float f)
{
    CString s;
    s.Format(L"%g", double(f));
    return s;
}

// A typed number written whole ("1.5.2" and "12a" are not numbers); NaN otherwise.
float ParseTypedParam(const CString& StrText)
{
    CString s = StrText;
    s.Trim();
    if (s.IsEmpty())
        return std::nanf("");
    // In UTF-8 a full-width digit becomes several bytes that strtod does not read, so the end test
    // below refuses it.
    const std::string StrU8(CW2A(s.GetString(), CP_UTF8));
    char* pEnd = nullptr;
    errno = 0;
    const double f = std::strtod(StrU8.c_str(), &pEnd);
    if (pEnd == StrU8.c_str() || *pEnd != '\0' || errno == ERANGE)
        return std::nanf("");
    return float(f);
}

// These two widen picked times to whole days: a range picked at 14:30 on the 5th and on the 10th
// runs from the 5th 00:00:00 to the 10th 23:59:59.
CTime DayStart(const CTime& t) { return CTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0); }
CTime DayEnd(const CTime& t) { return CTime(t.GetYear(), t.GetMonth(), t.GetDay(), 23, 59, 59); }

} // namespace

// The two ON_CONTROL_RANGE entries below need the ids of the page buttons and of the parameter
// edits to be consecutive. OnPage also gets the page number by subtracting IDC_PAGE1.
IMPLEMENT_DYNAMIC(CDlgChooseStock, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgChooseStock, CDialogEx)
    ON_CBN_SELCHANGE(IDC_GROUP, &CDlgChooseStock::OnGroupChange)
    ON_CBN_SELCHANGE(IDC_FORMULA, &CDlgChooseStock::OnFormulaChange)
    ON_BN_CLICKED(IDC_USAGE, &CDlgChooseStock::OnUsage)
    ON_BN_CLICKED(IDC_ADD, &CDlgChooseStock::OnAddCondition)
    ON_BN_CLICKED(IDC_DELETE, &CDlgChooseStock::OnDeleteCondition)
    ON_BN_CLICKED(IDC_UPDATE, &CDlgChooseStock::OnUpdateCondition)
    ON_LBN_SELCHANGE(IDC_CONDITIONS, &CDlgChooseStock::OnConditionChange)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_PAGE1, IDC_PAGE4, &CDlgChooseStock::OnPage)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_PARAM_EDIT1, IDC_PARAM_EDIT4, &CDlgChooseStock::OnParamEdit)
    ON_BN_CLICKED(IDC_AND, &CDlgChooseStock::OnAnd)
    ON_BN_CLICKED(IDC_OR, &CDlgChooseStock::OnOr)
    ON_BN_CLICKED(IDC_ADVANCED, &CDlgChooseStock::OnAdvanced)
    ON_CBN_SELCHANGE(IDC_PERIOD, &CDlgChooseStock::OnPeriodChange)
    ON_BN_CLICKED(IDC_DATE_MODE, &CDlgChooseStock::OnDateMode)
    ON_BN_CLICKED(IDC_RECENT_MODE, &CDlgChooseStock::OnRecentMode)
    ON_BN_CLICKED(IDC_RANGE, &CDlgChooseStock::OnRange)
    ON_BN_CLICKED(IDC_BLOCK, &CDlgChooseStock::OnBlock)
    ON_BN_CLICKED(IDC_RUN, &CDlgChooseStock::OnRun)
    ON_BN_CLICKED(IDC_LOAD, &CDlgChooseStock::OnLoadScheme)
    ON_BN_CLICKED(IDC_DEL_SCHEME, &CDlgChooseStock::OnDeleteScheme)
    ON_BN_CLICKED(IDC_SAVE, &CDlgChooseStock::OnSaveScheme)
    ON_BN_CLICKED(IDC_SAVE_AS, &CDlgChooseStock::OnSaveSchemeAs)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_MESSAGE(UM_SELECT_STOCK, &CDlgChooseStock::OnSelectStock)
    ON_MESSAGE(CUserBlockManager::kMsgSyncAdded, &CDlgChooseStock::OnAddResultsToBlock)
    ON_MESSAGE(CUserBlockManager::kMsgSyncReplace, &CDlgChooseStock::OnReplaceBlockWithResults)
END_MESSAGE_MAP()

CDlgChooseStock::CDlgChooseStock(CWnd* pParent) : CDialogEx(IDD, pParent), m_pFormulaLib(CFormulaLib::instance()) {}

CDlgChooseStock::~CDlgChooseStock()
{
    // The worker reads the condition copies: it is gone before they are.
    if (m_pEngine)
        m_pEngine->Stop();
    // The engine is released here explicitly, before the members it reads are destroyed in their
    // own order.
    m_pEngine.reset();
}

CString CDlgChooseStock::PeriodName(int iRow)
{
    if (iRow < 0 || iRow >= kPeriodRows)
        return CString();
    return ChooseStockText(kChooseStockPeriods[iRow].pszKey, kChooseStockPeriods[iRow].pszName);
}

// The bounds test also covers an empty selection: GetCurSel then gives CB_ERR, which is -1, and
// the result is -1 instead of a read outside the table.
int CDlgChooseStock::PeriodCycle(int iRow)
{
    return iRow >= 0 && iRow < kPeriodRows ? kChooseStockPeriods[iRow].iCycle : -1;
}

void CDlgChooseStock::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRESS, m_Progress);
    DDX_Control(pDX, IDC_GROUP, m_GroupCombo);
    DDX_Control(pDX, IDC_FORMULA, m_FormulaCombo);
    DDX_Control(pDX, IDC_PERIOD, m_PeriodCombo);
    DDX_Control(pDX, IDC_CONDITIONS, m_ConditionList);
    DDX_Control(pDX, IDC_START, m_DateStart);
    DDX_Control(pDX, IDC_END, m_DateEnd);
    DDX_Control(pDX, IDC_RANGE_EDIT, m_RangeEdit);
    DDX_Control(pDX, IDC_BLOCK_EDIT, m_BlockEdit);
}

// ---- what the dialog asks of others -------------------------------------------------------------

std::unique_ptr<CSelectStockCenter> CDlgChooseStock::CreateEngine()
{
    // The engine is given the window handle its notices are posted to, so it can be created only
    // once the window exists, which is why OnInitDialog calls this and not the constructor.
    return std::make_unique<CSelectStockCenter>(GetSafeHwnd());
}

// Null when the main window is missing or is not a CMainFrame, so callers must test the result.
// UserFilePath then yields an empty path and the scheme files are read with a null merchandise
// manager.
CAbsCenterManager* CDlgChooseStock::CenterManager() const
{
    CMainFrame* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    return pMain ? pMain->GetCenterManager() : nullptr;
}

int CDlgChooseStock::Ask(const CString& StrText, const CString& StrCaption, UINT nType)
{
    return TipsMessageBoxEx(GetSafeHwnd(), StrText, StrCaption.IsEmpty() ? nullptr : StrCaption.GetString(), nType);
}

void CDlgChooseStock::ShowTip(const CString& StrText) { ShowToastMessageAt(GetSafeHwnd(), StrText, 0, 2000); }

void CDlgChooseStock::RunDownloadDialog()
{
    // Over the screener, with the picker behind its "+", as the frame's own download has it.
    CDlgDownLoad Dlg(1, this);
    // The chooser holds Dlg by reference, so it must not be used after this function returns.
    Dlg.SetStockChooser([&Dlg](CArray<CMerch*, CMerch*>& aMerchs) { return ::ChooseStocksByDialog(aMerchs, 1, 0, &Dlg) != 0; });
    Dlg.DoModal();
}

bool CDlgChooseStock::AskName(CString& StrName)
{
    CDlgName Dlg(this);
    Dlg.SetTitleText(ChooseStockText(L"dlgchoosestock_60_4", L"方案名称"));
    if (Dlg.DoModal() != IDOK)
        return false;
    StrName = Dlg.GetName();
    return true;
}

// iRangeId and StrName go in as the current choice and come out as the new one. On cancel none of
// the three arguments is written.
bool CDlgChooseStock::ChooseRange(CArray<CMerch*, CMerch*>& aMerchs, int& iRangeId, CString& StrName)
{
    CDlgSelectPlate Dlg(this);
    Dlg.m_iChosenId = iRangeId;
    Dlg.m_StrChosenName = StrName;
    if (Dlg.DoModal() != IDOK)
        return false;
    aMerchs.Copy(Dlg.m_aChosenMerchs);
    iRangeId = Dlg.m_iChosenId;
    StrName = Dlg.m_StrChosenName;
    return true;
}

bool CDlgChooseStock::ChooseBlock(T_Block& Block) { return CDlgAddToBlock::SelectBlock(Block) == 1; }

// Shows the names as a popup under a button and returns the chosen index from 0, or -1 for no
// choice. iChecked counts from 1, with 0 for no tick. With three names, picking the second gives
// command 2 and returns 1.
int CDlgChooseStock::ChooseFromMenu(UINT nButton, const std::vector<CString>& aNames, int iChecked)
{
    CMenu Menu;
    if (aNames.empty() || !Menu.CreatePopupMenu())
        return -1;
    for (size_t i = 0; i < aNames.size(); ++i)
        Menu.AppendMenu(MF_STRING | (int(i) + 1 == iChecked ? MF_CHECKED : 0), UINT(i + 1), LgConvertTS(aNames[i]));
    CRect rcButton;
    if (CWnd* pButton = GetDlgItem(nButton))
        pButton->GetWindowRect(&rcButton);
    CWnd* pOwner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
    // TPM_RETURNCMD makes the call return the chosen id, with 0 for a dismissed menu. That is why
    // the ids above start at 1.
    const int iCmd = int(Menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY,
                                             rcButton.left, rcButton.bottom, pOwner));
    InitMenuSkinColors();
    return iCmd >= 1 && iCmd <= int(aNames.size()) ? iCmd - 1 : -1;
}

void CDlgChooseStock::ShowResultBlock(const T_BlockDesc& Desc)
{
    if (CMainFrame* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
        pMain->ShowBlockInNamedPage(L"ZiXuanGu", Desc, true);
}

// ---- opening ---------------------------------------------------------------------------------------

BOOL CDlgChooseStock::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    m_pEngine = CreateEngine();
    ResetProgress();
    ReadSchemeFiles();
    SetDefaultDates(false);
    CheckDlgButton(m_iAllFormulas ? IDC_AND : IDC_OR, BST_CHECKED);
    SetDlgItemInt(IDC_RECENT, UINT(m_iRecentBars), FALSE);
    // FillGroups also fills the formula combo and sets m_pChosenFormula, which ResetParamView
    // needs: without a chosen formula it returns at once. FillPeriods comes before
    // UpdateWindowControls because the latter reads the selected period.
    FillGroups();
    FillPeriods();
    ResetParamView();
    UpdateWindowControls();
    ShowCounts();
    return TRUE;
}

// Empty when no user name is known. WriteUserFile treats that as a failed save and tells the user.
CString CDlgChooseStock::UserFilePath() const
{
    CAbsCenterManager* pCenter = CenterManager();
    const CString StrUser = pCenter ? pCenter->GetUserName() : CString();
    return StrUser.IsEmpty() ? CString() : selstock::UserFilePath(StrUser);
}

// Both files go into the one m_Schemes map, the public file first. Items refused in either are
// added up, so the user gets a single message.
void CDlgChooseStock::ReadSchemeFiles()
{
    CAbsCenterManager* pCenter = CenterManager();
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    const T_SelStockReadResult Public = selstock::ReadFile(selstock::PublicFilePath(), 1, pMerchs, m_Schemes);
    const T_SelStockReadResult User = selstock::ReadFile(UserFilePath(), 0, pMerchs, m_Schemes);
    const int iRefused = Public.m_iRefused + User.m_iRefused;
    if (iRefused > 0) {
        CString s;
        s.Format(ChooseStockText(L"dlgchoosestock_60_5", L"选股方案文件中有%d项内容无效, 已略过."), iRefused);
        ShowTip(s);
    }
}

bool CDlgChooseStock::WriteUserFile()
{
    const CString StrPath = UserFilePath();
    if (!StrPath.IsEmpty() && selstock::WriteFile(StrPath, m_Schemes, m_StrCurrentScheme))
        return true;
    ShowTip(ChooseStockText(L"dlgchoosestock_60_6", L"选股方案保存失败!"));
    return false;
}

void CDlgChooseStock::FillGroups()
{
    m_GroupCombo.ResetContent();
    m_aGroupNames.clear();
    if (m_pFormulaLib) {
        std::map<CString, std::vector<CFormularContent*>> mapGroups;
        m_pFormulaLib->GetFomulars(EFTCdtChose, 1, mapGroups);
        for (const auto& Group : mapGroups) {
            const int iRow = m_GroupCombo.AddString(LgConvertTS(Group.first));
            // The item data holds the index into m_aGroupNames. FillFormulas looks the group up by
            // its original name this way, whatever order the combo gives its rows and however the
            // shown text was converted.
            m_GroupCombo.SetItemData(iRow, DWORD_PTR(m_aGroupNames.size()));
            m_aGroupNames.push_back(Group.first);
        }
    }
    if (m_GroupCombo.GetCount() > 0)
        m_GroupCombo.SetCurSel(0);
    FillFormulas();
}

void CDlgChooseStock::FillFormulas()
{
    m_FormulaCombo.ResetContent();
    // Cleared before the early returns, so no formula of the previous group stays chosen when the
    // new one yields nothing.
    m_pChosenFormula = nullptr;
    const int iGroup = m_GroupCombo.GetCurSel();
    if (!m_pFormulaLib || iGroup == CB_ERR)
        return;
    const size_t uGroup = size_t(m_GroupCombo.GetItemData(iGroup));
    if (uGroup >= m_aGroupNames.size())
        return;
    std::map<CString, std::vector<CFormularContent*>> mapGroups;
    m_pFormulaLib->GetFomulars(EFTCdtChose, 1, mapGroups);
    std::vector<CFormularContent*> aFormulas = mapGroups[m_aGroupNames[uGroup]];
    std::sort(aFormulas.begin(), aFormulas.end(),
              [](const CFormularContent* a, const CFormularContent* b) { return a->name.Compare(b->name) < 0; });
    for (CFormularContent* pF : aFormulas) {
        // Leaves out formulas of another type and those the library does not want shown.
        if (!pF || pF->m_eFormularType != EFTCdtChose || !m_pFormulaLib->BeIndexShow(pF->name))
            continue;
        const int iRow = m_FormulaCombo.AddString(FormulaLine(*pF));
        m_FormulaCombo.SetItemDataPtr(iRow, pF);
    }
    if (m_FormulaCombo.GetCount() > 0) {
        m_FormulaCombo.SetCurSel(0);
        // Read back from row 0 instead of taken from the sorted vector, so it matches the row
        // shown even if the combo orders its rows itself. The pointer belongs to the library;
        // OnAddCondition clones it.
        m_pChosenFormula = static_cast<CFormularContent*>(m_FormulaCombo.GetItemDataPtr(0));
    }
}

void CDlgChooseStock::FillPeriods()
{
    m_PeriodCombo.ResetContent();
    for (int i = 0; i < kPeriodRows; ++i)
        m_PeriodCombo.AddString(PeriodName(i));
    // Index 0 falls back to the day line just as an index out of range does.
    m_PeriodCombo.SetCurSel(m_iPeriodIndex >= 1 && m_iPeriodIndex < kPeriodRows ? m_iPeriodIndex : kDayRow);
}

// Dates already held are kept only when bLoading is set and both are positive. Otherwise the range
// becomes the last five days: on the 10th it runs from the 5th to the 10th, at the current time of
// day.
void CDlgChooseStock::SetDefaultDates(bool bLoading)
{
    if (!bLoading || m_TimeStart.GetTime() <= 0 || m_TimeEnd.GetTime() <= 0) {
        m_TimeEnd = CTime::GetCurrentTime();
        m_TimeStart = m_TimeEnd - CTimeSpan(5, 0, 0, 0);
    }
    m_DateStart.SetTime(&m_TimeStart);
    m_DateEnd.SetTime(&m_TimeEnd);
}

// ---- formulas and parameters ----------------------------------------------------------------------

const CFormularContent* CDlgChooseStock::ShownFormula() const
{
    // A condition selected in the list takes precedence over the formula combo. To show the
    // combo's formula, the list selection has to be cleared first, as ResetParamView does.
    if (const CFormularContent* pSel = SelectedCondition())
        return pSel;
    return m_pChosenFormula;
}

// The pointer in a row belongs to m_Conditions, not to the list box. The window test lets this be
// called before the control exists.
CFormularContent* CDlgChooseStock::SelectedCondition() const
{
    const int iSel = m_ConditionList.GetSafeHwnd() ? m_ConditionList.GetCurSel() : LB_ERR;
    return iSel == LB_ERR ? nullptr : static_cast<CFormularContent*>(m_ConditionList.GetItemDataPtr(iSel));
}

// The flag is separate from the value because 0 is itself a value a user may type.
void CDlgChooseStock::ClearPending()
{
    for (int i = 0; i < kFormulaMaxParams; ++i) {
        m_fPending[i] = 0;
        m_bPending[i] = false;
    }
}

void CDlgChooseStock::ShowParamPage(int iPage)
{
    if (iPage < 0 || iPage > 3)
        return;
    m_iParamPage = iPage;
    // Setting an edit's text raises EN_CHANGE at once. This flag makes OnParamEdit ignore it;
    // without it the values filled in here would be recorded as typed by the user. It must be
    // dropped again on the way out, so add no return in between.
    m_bFillingParams = true;
    for (int r = 0; r < kPageRows; ++r) {
        SetDlgItemText(kParamNames[r], L"");
        SetDlgItemText(kParamEdits[r], L"");
        SetDlgItemText(kParamRanges[r], L"");
        if (CWnd* pEdit = GetDlgItem(kParamEdits[r]))
            pEdit->EnableWindow(FALSE);
    }
    const CLanguage& Language = CLanguage::GetInistance();
    if (const CFormularContent* pF = ShownFormula()) {
        for (int r = 0; r < kPageRows; ++r) {
            // Maps the page row to the parameter: with four rows to a page, row 1 of page 2 is
            // parameter 9. Rows beyond the formula's last parameter stay blank and disabled from
            // the loop above.
            const int i = iPage * kPageRows + r;
            if (i >= pF->numPara || i >= kFormulaMaxParams)
                break;
            CString StrLabel = pF->descPara[i].IsEmpty() ? pF->namePara[i] : pF->descPara[i];
            if (Language.IsChinese())
                StrLabel = CLanguage::ConvertTS(StrLabel, TRUE);
            SetDlgItemText(kParamNames[r], LgConvertTS(StrLabel));
            // A typed value not yet applied wins, so turning pages does not lose it. Text that was
            // not a number is pending as NaN and shows the formula's stored value instead.
            SetDlgItemText(kParamEdits[r], m_bPending[i] && !std::isnan(m_fPending[i]) ? ParamValueText(m_fPending[i])
                                                                                       : ParamValueText(pF->defaultValTemp[i]));
            CString StrRange;
            StrRange.Format(L"(%g-%g)", double(pF->min[i]), double(pF->max[i]));
            StrRange.Replace(L"佰", L"百");
            SetDlgItemText(kParamRanges[r], LgConvertTS(StrRange));
            if (CWnd* pEdit = GetDlgItem(kParamEdits[r]))
                pEdit->EnableWindow(TRUE);
        }
    }
    const UINT aPages[] = {IDC_PAGE1, IDC_PAGE2, IDC_PAGE3, IDC_PAGE4};
    for (int p = 0; p < 4; ++p)
        CheckDlgButton(aPages[p], p == iPage ? BST_CHECKED : BST_UNCHECKED);
    m_bFillingParams = false;
}

void CDlgChooseStock::ResetParamView()
{
    if (!m_pChosenFormula)
        return;
    // The selection goes first, since ShownFormula would otherwise still return the selected
    // condition. Pending values go too, because they were typed for another formula.
    m_ConditionList.SetCurSel(-1);
    ClearPending();
    ShowParamPage(0);
}

bool CDlgChooseStock::ApplyPendingParams(CFormularContent& Formula)
{
    // In index order up to the first value out of its range, which is told; the typed values
    // stay pending for a correction.
    for (int i = 0; i < kFormulaMaxParams; ++i) {
        if (!m_bPending[i])
            continue;
        const float f = m_fPending[i];
        // NaN compares false with both limits, so it needs its own test. A value pending beyond
        // the formula's parameter count is refused as well. With limits 1 to 100 and typed values
        // 5 and 200, the first is stored, the second is reported as number 2, and the function
        // returns false.
        if (i >= Formula.numPara || std::isnan(f) || f > Formula.max[i] || f < Formula.min[i]) {
            CString s;
            s.Format(ChooseStockText(L"dlgchoosestock_200_0", L"第%d 个参数非法"), i + 1);
            ShowTip(s);
            return false;
        }
        Formula.defaultValTemp[i] = f;
    }
    // Reached when no pending value was refused, so the stored parameters are now what the edits
    // show.
    ClearPending();
    return true;
}

void CDlgChooseStock::OnGroupChange()
{
    FillFormulas();
    ResetParamView();
}

void CDlgChooseStock::OnFormulaChange()
{
    const int iSel = m_FormulaCombo.GetCurSel();
    m_pChosenFormula = iSel == CB_ERR ? nullptr : static_cast<CFormularContent*>(m_FormulaCombo.GetItemDataPtr(iSel));
    ResetParamView();
}

// Shows the help of the formula chosen in the combo, even while a condition is selected in the
// list.
void CDlgChooseStock::OnUsage()
{
    if (!m_pChosenFormula)
        return;
    if (m_pChosenFormula->help.IsEmpty()) {
        ShowTip(ChooseStockText(L"dlgchoosestock_457_0", L"此指标无用法注释"));
        return;
    }
    Ask(m_pChosenFormula->help, CString(), MB_OK | MB_ICONINFORMATION);
}

void CDlgChooseStock::OnAddCondition()
{
    if (m_iRunning)
        return;
    ReadControls();
    // A formula can be in the conditions once: the test goes by name, so a second add with other
    // parameters does nothing. Use the update button for that.
    if (!m_pChosenFormula || m_Conditions.Contains(m_pChosenFormula->name))
        return;
    // The condition gets its own copy, so typed parameters change the copy and leave the library's
    // formula as it was.
    std::unique_ptr<CFormularContent> pCopy(m_pChosenFormula->Clone());
    // A typed value outside its range is told; the copy goes in with the values before it.
    ApplyPendingParams(*pCopy);
    // Taken before the move, which leaves pCopy empty. The list row needs the address of the
    // object that m_Conditions now owns.
    CFormularContent* pKept = pCopy.get();
    if (!m_Conditions.Insert(std::move(pCopy)))
        return;
    const int iRow = m_ConditionList.AddString(FormulaLine(*pKept));
    m_ConditionList.SetItemDataPtr(iRow, pKept);
}

void CDlgChooseStock::OnUpdateCondition()
{
    if (m_iRunning)
        return;
    CFormularContent* pSel = SelectedCondition();
    if (!pSel) {
        ShowTip(ChooseStockText(L"dlgchoosestock_61_0", L"请在右侧列表中选择公式"));
        return;
    }
    // On success the page is drawn again from the stored values. On failure the edits keep what
    // was typed, ready to be corrected.
    if (ApplyPendingParams(*pSel))
        ShowParamPage(m_iParamPage);
}

void CDlgChooseStock::OnDeleteCondition()
{
    if (m_iRunning)
        return;
    const int iSel = m_ConditionList.GetCurSel();
    if (iSel == LB_ERR)
        return;
    const CFormularContent* pF = static_cast<CFormularContent*>(m_ConditionList.GetItemDataPtr(iSel));
    // The row goes before the condition, so the list never holds a pointer to a formula that
    // m_Conditions has dropped.
    m_ConditionList.DeleteString(UINT(iSel));
    m_Conditions.Remove(pF);
    ShowParamPage(0);
}

void CDlgChooseStock::OnConditionChange()
{
    // Pending values belong to the formula shown until now. Kept, they could be applied to the
    // newly selected one by the update button.
    ClearPending();
    ShowParamPage(0);
}

void CDlgChooseStock::OnPage(UINT nId) { ShowParamPage(int(nId - IDC_PAGE1)); }

// Records typed text as pending without touching the formula. An emptied edit withdraws the
// pending value, while text that is no number stays pending as NaN, so ApplyPendingParams reports
// it instead of passing over it.
void CDlgChooseStock::OnParamEdit(UINT nId)
{
    if (m_bFillingParams)
        return;
    for (int r = 0; r < kPageRows; ++r) {
        if (kParamEdits[r] != nId)
            continue;
        const int i = m_iParamPage * kPageRows + r;
        CString StrText;
        GetDlgItemText(nId, StrText);
        StrText.Trim();
        m_bPending[i] = !StrText.IsEmpty();
        m_fPending[i] = m_bPending[i] ? ParseTypedParam(StrText) : 0;
    }
}

void CDlgChooseStock::OnAnd()
{
    m_iAllFormulas = 1;
    CheckRadioButton(IDC_AND, IDC_OR, IDC_AND);
}

void CDlgChooseStock::OnOr()
{
    m_iAllFormulas = 0;
    CheckRadioButton(IDC_AND, IDC_OR, IDC_OR);
}

// ---- the bar window --------------------------------------------------------------------------------

void CDlgChooseStock::UpdateWindowControls()
{
    const bool bAdvanced = IsDlgButtonChecked(IDC_ADVANCED) == BST_CHECKED;
    const bool bDay = PeriodCycle(m_PeriodCombo.GetCurSel()) == 1;
    for (UINT nId : kRecentControls)
        if (CWnd* p = GetDlgItem(nId))
            p->ShowWindow(bAdvanced ? SW_SHOW : SW_HIDE);
    for (UINT nId : kDateControls)
        if (CWnd* p = GetDlgItem(nId))
            p->ShowWindow(bAdvanced && bDay ? SW_SHOW : SW_HIDE);
    if (CWnd* p = GetDlgItem(IDC_DATE_MODE))
        p->ShowWindow(bAdvanced && bDay ? SW_SHOW : SW_HIDE);
    if (CWnd* p = GetDlgItem(IDC_RECENT_MODE))
        p->ShowWindow(bAdvanced ? SW_SHOW : SW_HIDE);
    if (!bAdvanced)
        return;  // the date-range flag keeps its value
    // Changing the period or the advanced option returns to the bar count mode. The exception is a
    // scheme being loaded with a date range: m_iLoading, set by ApplySchemeByName, keeps its flag.
    if (!(m_iLoading && m_iUseDateRange))
        m_iUseDateRange = 0;
    CheckDlgButton(IDC_DATE_MODE, m_iUseDateRange ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_RECENT_MODE, m_iUseDateRange ? BST_UNCHECKED : BST_CHECKED);
    EnableDateControls();
}

// Enables either the dates or the bar count, so the input that can be edited is the one
// m_iUseDateRange selects.
void CDlgChooseStock::EnableDateControls()
{
    for (UINT nId : kDateControls)
        if (CWnd* p = GetDlgItem(nId))
            p->EnableWindow(m_iUseDateRange ? TRUE : FALSE);
    for (UINT nId : kRecentControls)
        if (CWnd* p = GetDlgItem(nId))
            p->EnableWindow(m_iUseDateRange ? FALSE : TRUE);
}

void CDlgChooseStock::OnAdvanced() { UpdateWindowControls(); }
void CDlgChooseStock::OnPeriodChange() { UpdateWindowControls(); }

void CDlgChooseStock::OnDateMode()
{
    m_iUseDateRange = 1;
    CheckDlgButton(IDC_DATE_MODE, BST_CHECKED);
    CheckDlgButton(IDC_RECENT_MODE, BST_UNCHECKED);
    EnableDateControls();
}

void CDlgChooseStock::OnRecentMode()
{
    m_iUseDateRange = 0;
    CheckDlgButton(IDC_DATE_MODE, BST_UNCHECKED);
    CheckDlgButton(IDC_RECENT_MODE, BST_CHECKED);
    EnableDateControls();
}

// ---- merchandise and block ------------------------------------------------------------------------

void CDlgChooseStock::RefreshEdits()
{
    m_RangeEdit.SetWindowText(LgConvertTS(m_StrRangeName));
    m_BlockEdit.SetWindowText(LgConvertTS(m_StrBlockName));
}

void CDlgChooseStock::ShowCounts()
{
    // The count is derived from the set here, so call this after each change to m_aMerchs.
    m_iMerchCount = int(m_aMerchs.size());
    CString s;
    s.Format(L"%s%d", ChooseStockText(L"dlgchoosestock_1237_0", L"商品数:").GetString(), m_iMerchCount);
    SetDlgItemText(IDC_MERCH_COUNT, s);
    s.Format(L"%s%d", ChooseStockText(L"dlgchoosestock_1238_0", L"选中数:").GetString(), m_iSelectedCount);
    SetDlgItemText(IDC_SELECTED_COUNT, s);
}

void CDlgChooseStock::OnRange()
{
    CArray<CMerch*, CMerch*> aMerchs;
    // Works on copies, so cancelling the picker leaves the present range, name and merchandise as
    // they are.
    int iRangeId = m_iRangeId;
    CString StrName = m_StrRangeName;
    if (!ChooseRange(aMerchs, iRangeId, StrName))
        return;
    m_aMerchs.clear();
    // Null entries are dropped and the set merges duplicates, so the count shown can be lower than
    // the picker's array.
    for (int i = 0; i < int(aMerchs.GetSize()); ++i)
        if (aMerchs[i])
            m_aMerchs.insert(aMerchs[i]);
    m_iRangeId = iRangeId;
    m_StrRangeName = StrName;
    ShowCounts();
    RefreshEdits();
}

void CDlgChooseStock::OnBlock()
{
    T_Block Block;
    if (!ChooseBlock(Block))
        return;
    m_DestBlock = Block;
    m_StrBlockName = Block.m_StrName;
    RefreshEdits();
}

// ---- input and run ----------------------------------------------------------------------------------

void CDlgChooseStock::ReadControls()
{
    BOOL bOk = FALSE;
    // Read as signed, so "-3" survives the cast to int as -3. Empty or non-numeric text becomes 0.
    // CheckInput refuses both.
    const UINT uBars = GetDlgItemInt(IDC_RECENT, &bOk, TRUE);
    m_iRecentBars = bOk ? int(uBars) : 0;
    m_DateStart.GetTime(m_TimeStart);
    m_DateEnd.GetTime(m_TimeEnd);
}

// Returns the first problem as text, or an empty string when the input can be used. It tests the
// members, not the controls, so ReadControls must have run first. The bar count is tested in date
// mode as well.
CString CDlgChooseStock::CheckInput() const
{
    if (m_Conditions.Empty())
        return ChooseStockText(L"dlgchoosestock_834_0", L"请设置选股条件.");
    if (m_aMerchs.empty())
        return ChooseStockText(L"dlgchoosestock_841_0", L"请设置选股商品.");
    if (m_iUseDateRange && m_TimeStart > m_TimeEnd)
        return ChooseStockText(L"dlgchoosestock_850_0", L"请设置正确的时间.");
    if (m_iRecentBars <= 0)
        return ChooseStockText(L"dlgchoosestock_xxx", L"最近发出信号K 线根数非法");
    // The block may have been removed since it was picked or since the scheme was saved, so its
    // name is looked up again.
    if (m_DestBlock.m_StrName.IsEmpty() || !CUserBlockManager::Instance()->GetBlock(m_DestBlock.m_StrName))
        return ChooseStockText(L"dlgchoosestock_859_0", L"请设置选股入板块!");
    return CString();
}

void CDlgChooseStock::BuildRequest(T_FormulaSelectRequest& Req)
{
    ReadControls();
    Req = T_FormulaSelectRequest();
    Req.m_iRangeId = m_iRangeId;
    Req.m_aMerchs = m_aMerchs;
    // The request takes pointers to the formulas in m_Conditions, not copies. This is why the
    // buttons that change the conditions are disabled for the length of a run.
    for (int i = 0; i < m_Conditions.Count(); ++i)
        Req.m_aFormulas.insert(m_Conditions.At(i));
    // With the advanced option off the bar count is hidden, and the run looks at one bar whatever
    // number the edit still holds.
    Req.m_iRecentBars = IsDlgButtonChecked(IDC_ADVANCED) == BST_CHECKED ? m_iRecentBars : 1;
    Req.m_iAllFormulas = m_iAllFormulas;
    Req.m_iUseDateRange = m_iUseDateRange;
    if (m_iUseDateRange) {
        Req.m_iStartTime = DayStart(m_TimeStart).GetTime();
        Req.m_iEndTime = DayEnd(m_TimeEnd).GetTime();
    }
    Req.m_iCycle = PeriodCycle(m_PeriodCombo.GetCurSel());
}

void CDlgChooseStock::OnRun()
{
    // The same button starts and stops: during a run it carries the stop text and leads to
    // AskStop.
    if (m_iRunning) {
        AskStop();
        return;
    }
    const int iRow = m_PeriodCombo.GetCurSel();
    if (iRow >= 0 && iRow < kPeriodRows) {
        const CString StrPeriod = PeriodName(iRow);
        CString StrAsk;
        StrAsk.Format(ChooseStockText(L"dlgchoosestock_300_0",
                                      L"本地%s数据可能不全,本功能需要使用完整的%s数据,\n是否下载?(若不下载补全,可能会导致结果不准确)"),
                      StrPeriod.GetString(), StrPeriod.GetString());
        if (Ask(StrAsk, CString(), MB_YESNO | MB_ICONQUESTION) == IDYES)
            RunDownloadDialog();
    }
    // The run starts whether the download was accepted, declined or cancelled; the question does
    // not decide it.
    StartRun();
}

void CDlgChooseStock::StartRun()
{
    ReadControls();
    const CString StrError = CheckInput();
    if (!StrError.IsEmpty()) {
        ShowTip(StrError);
        return;
    }
    T_FormulaSelectRequest Req;
    BuildRequest(Req);
    if (!m_pEngine || !Req.IsValid()) {
        // Nothing can run: a day the engine cannot take, else no engine or a cycle it does not
        // take. The dialog stays idle.
        const bool bDates = m_pEngine && Req.m_iUseDateRange && (Req.m_iStartTime <= 0 || Req.m_iEndTime <= 0);
        ShowTip(bDates ? ChooseStockText(L"dlgchoosestock_850_0", L"请设置正确的时间.")
                       : ChooseStockText(L"", L"无法开始选股."));
        return;
    }
    m_iSelectedCount = 0;
    ShowCounts();
    SetDlgItemText(IDC_RUN, ChooseStockText(L"dlgchoosestock_346_0", L"停止选股"));
    // The range equals the number of merchandises, and HandleNotice steps the bar by one for each
    // progress notice.
    m_Progress.SetRange32(0, int(m_aMerchs.size()));
    m_Progress.SetPos(0);
    m_pEngine->SetFormulaRequest(Req);
    // Set before Start, because HandleNotice finishes a run only while this flag is on. The
    // request likewise has to be in the engine before the worker begins.
    m_iRunning = 1;
    EnableForRun(true);
    m_pEngine->Start();
}

void CDlgChooseStock::EnableForRun(bool bRunning)
{
    // The worker reads the condition copies: nothing that changes or deletes them is open.
    for (UINT nId : {UINT(IDC_LOAD), UINT(IDC_SAVE), UINT(IDC_DEL_SCHEME), UINT(IDC_ADD), UINT(IDC_DELETE), UINT(IDC_UPDATE)})
        if (CWnd* p = GetDlgItem(nId))
            p->EnableWindow(bRunning ? FALSE : TRUE);
}

// True means the stop was requested, not that the run is over: m_iRunning stays set until the end
// message reaches HandleNotice. OnClose and PreTranslateMessage use the result to put off closing.
bool CDlgChooseStock::AskStop()
{
    if (!m_iRunning)
        return false;
    if (Ask(ChooseStockText(L"dlgchoosestock_377_0", L"是否停止选股?"), CString(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // The worker still posts its end message; the dialog finishes on it.
    if (m_pEngine)
        m_pEngine->Stop();
    return true;
}

void CDlgChooseStock::ResetProgress()
{
    m_Progress.SetForeColour(kChooseStockBarColour);
    m_Progress.SetPos(0);
    m_Progress.SetText(CString());
    Invalidate();
}

// wParam carries a CString on the heap that this side must free, and lParam the kind of notice.
// HandleNotice does the freeing.
LRESULT CDlgChooseStock::OnSelectStock(WPARAM wParam, LPARAM lParam)
{
    HandleNotice(reinterpret_cast<CString*>(wParam), lParam);
    if (lParam != ESSNProgress)
        return 0;
    // Steps queue up faster than the bar can paint: take them all before painting.
    MSG Msg;
    // Handling a notice can end the run and open message boxes, so the window is tested again
    // before each further message is taken.
    while (::IsWindow(GetSafeHwnd()) && ::PeekMessage(&Msg, GetSafeHwnd(), UM_SELECT_STOCK, UM_SELECT_STOCK, PM_REMOVE)) {
        // PeekMessage hands out WM_QUIT whatever the message filter, so a quit must be caught
        // before its wParam is taken for a text pointer.
        if (KeepPendingQuit(Msg))
            break;
        if (!Msg.wParam)
            break;
        HandleNotice(reinterpret_cast<CString*>(Msg.wParam), Msg.lParam);
    }
    // One repaint covers the whole batch of steps taken above.
    if (::IsWindow(m_Progress.GetSafeHwnd()))
        m_Progress.RedrawWindow();
    return 0;
}

void CDlgChooseStock::HandleNotice(CString* pText, LPARAM lKind)
{
    // Takes ownership at once, so the text is freed on both ways out. A null text is shown as an
    // empty string.
    std::unique_ptr<CString> pOwned(pText);
    const CString StrText = pOwned ? *pOwned : CString();
    if (lKind == ESSNProgress) {
        m_Progress.StepIt();
        CString s;
        s.Format(L"%s [%s]", StrText.GetString(), m_Progress.GetPosText().GetString());
        m_Progress.SetText(s);
        return;
    }
    // Any kind other than progress ends the run. The text is set after the reset, which would
    // otherwise wipe it.
    ResetProgress();
    m_Progress.SetText(StrText);
    // Once Finish has cleared the flag, a further end message changes the bar's text but does not
    // offer the results again.
    if (m_iRunning)
        Finish();
}

void CDlgChooseStock::Finish()
{
    FinishRun();
    if (m_bCloseWhenIdle) {
        m_bCloseWhenIdle = false;
        // Posted instead of called, so this message handler returns before the dialog ends. The
        // close then finds m_iRunning at 0 and asks nothing.
        PostMessage(WM_CLOSE);
    }
}

void CDlgChooseStock::FinishRun()
{
    // Restored first, so that the question about the results is not raised from a minimised
    // dialog.
    if (IsIconic())
        ShowWindow(SW_RESTORE);
    // Cleared before any question is asked, because the question lets further messages through and
    // they must see the run as over.
    m_iRunning = 0;
    EnableForRun(false);
    CSelectMerchSet aResult;
    if (m_pEngine)
        m_pEngine->GetResult(aResult);
    SetDlgItemText(IDC_RUN, ChooseStockText(L"dlgchoosestock_406_0", L"执行选股"));
    m_iSelectedCount = int(aResult.size());
    ShowCounts();
    if (aResult.empty())
        return;
    // This program sends the results to the server and files them when the reply arrives; other
    // programs go on below and file them at once.
    if (IsLine5Program()) {
        FinishToServer(aResult);
        return;
    }
    CString StrAsk;
    StrAsk.Format(LgConvertTS(L"本次筛选结果数%d个商品，是否收入到板块【%s】中?"), m_iSelectedCount,
                  LgConvertTS(m_StrBlockName).GetString());
    if (Ask(StrAsk, LgConvertTS(L"条件选股器"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CArray<CMerch*, CMerch*> aMerchs;
    for (CMerch* p : aResult)
        aMerchs.Add(p);
    CUserBlockManager* pUser = CUserBlockManager::Instance();
    bool bFiled = pUser->AddMerchsToUserBlock(aMerchs, m_StrBlockName, TRUE, TRUE, GetSafeHwnd()) != FALSE;
    if (!bFiled) {
        // Nothing added because all were there already is no failure.
        const T_Block* pHeld = pUser->GetBlock(m_StrBlockName);
        // Counts as filed when the block exists and holds every result. With three results all
        // present the loop ends true; with one absent it stops at that one and the failure is
        // told.
        bFiled = pHeld != nullptr;
        for (int i = 0; bFiled && i < int(aMerchs.GetSize()); ++i)
            bFiled = pHeld->FindMerch(aMerchs[i]) >= 0;
    }
    if (!bFiled) {
        CString s;
        s.Format(ChooseStockText(L"dlgchoosestock_420_0", L"选股结果收入板块【%s】失败!"), LgConvertTS(m_StrBlockName).GetString());
        ShowTip(s);
        return;
    }
    ShowFiledBlock();
}

void CDlgChooseStock::ShowFiledBlock()
{
    // Looked up again after filing, so the page opens on the block as it stands now, not on the
    // copy in m_DestBlock.
    const T_Block* pBlock = CUserBlockManager::Instance()->GetBlock(m_StrBlockName);
    if (!pBlock || !AfxGetMainWnd())
        return;
    ShowResultBlock(T_BlockDesc::OfUserBlock(*pBlock));
    // The page opened behind the dialog takes the activation: the screener keeps it.
    if (::IsWindow(GetSafeHwnd()))
        SetActiveWindow();
}

// Words the question for the server path. A count equal to kMaxResultsToBlock still gets the plain
// question; one more and the text says how many will be taken, in line with LimitResults.
CString CDlgChooseStock::ResultsToBlockQuestion(int iCount, const CString& StrBlockName)
{
    CString StrAsk;
    if (iCount <= kMaxResultsToBlock)
        StrAsk.Format(LgConvertTS(L"本次筛选结果数%d个商品，是否收入到板块【%s】中?"), iCount, LgConvertTS(StrBlockName).GetString());
    else
        StrAsk.Format(LgConvertTS(L"本次筛选结果数%d个商品，选中前%d个收入到板块【%s】中，是否添加?"), iCount,
                      int(kMaxResultsToBlock), LgConvertTS(StrBlockName).GetString());
    return StrAsk;
}

// Keeps the first kMaxResultsToBlock entries in the set's own order. The sending and the filing
// both go through here, so the same limit holds for both.
void CDlgChooseStock::LimitResults(const CSelectMerchSet& aResult, CArray<CMerch*, CMerch*>& aOut)
{
    aOut.RemoveAll();
    for (CMerch* p : aResult) {
        if (aOut.GetSize() >= kMaxResultsToBlock)
            break;
        aOut.Add(p);
    }
}

bool CDlgChooseStock::SendResultsToServer(const CString& StrBlockName, const CArray<CMerch*, CMerch*>& aMerchs)
{
    return CUserBlockManager::Instance()->SyncAddMearchToSvr(StrBlockName, aMerchs, GetSafeHwnd(), 0);
}

// Asks and sends, but files nothing locally; OnAddResultsToBlock does that on kMsgSyncAdded. A
// request that cannot be sent is told here.
void CDlgChooseStock::FinishToServer(const CSelectMerchSet& aResult)
{
    if (Ask(ResultsToBlockQuestion(int(aResult.size()), m_StrBlockName), LgConvertTS(L"指标选股"), MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    CArray<CMerch*, CMerch*> aMerchs;
    LimitResults(aResult, aMerchs);
    if (!SendResultsToServer(m_StrBlockName, aMerchs)) {
        CString s;
        s.Format(ChooseStockText(L"dlgchoosestock_420_0", L"选股结果收入板块【%s】失败!"), LgConvertTS(m_StrBlockName).GetString());
        ShowTip(s);
    }
}

// Handles kMsgSyncAdded, and a zero wParam leaves the block alone. The results are taken from the
// engine again, since FinishToServer does not keep the list it sent.
LRESULT CDlgChooseStock::OnAddResultsToBlock(WPARAM wParam, LPARAM)
{
    if (!wParam)
        return 0;
    CSelectMerchSet aResult;
    if (m_pEngine)
        m_pEngine->GetResult(aResult);
    CArray<CMerch*, CMerch*> aMerchs;
    LimitResults(aResult, aMerchs);
    CUserBlockManager::Instance()->AddMerchsToUserBlock(aMerchs, m_StrBlockName, TRUE, TRUE);
    ShowFiledBlock();
    return 0;
}

// Handles kMsgSyncReplace: empties the user block, then sends the limited results once more. A
// zero wParam changes nothing.
LRESULT CDlgChooseStock::OnReplaceBlockWithResults(WPARAM wParam, LPARAM)
{
    if (!wParam)
        return 0;
    CUserBlockManager* pUser = CUserBlockManager::Instance();
    if (const T_Block* pBlock = pUser->GetBlock(m_StrBlockName)) {
        CArray<CMerch*, CMerch*> aOld;
        // Copied first because the removal alters the block's own array, which must not be the
        // list being worked through.
        aOld.Copy(pBlock->m_aMerchs);
        pUser->DelMerchFromUserBlock(aOld, m_StrBlockName, TRUE, TRUE);
    }
    CSelectMerchSet aResult;
    if (m_pEngine)
        m_pEngine->GetResult(aResult);
    CArray<CMerch*, CMerch*> aMerchs;
    LimitResults(aResult, aMerchs);
    SendResultsToServer(m_StrBlockName, aMerchs);
    return 0;
}

BOOL CDlgChooseStock::PreTranslateMessage(MSG* pMsg)
{
    // Enter and Escape both mean close here, so they do not reach the default button or the
    // dialog's own cancel. During a run the key is swallowed even when the user declines to stop.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        if (m_iRunning) {
            // Stopped: the dialog closes once the run's end has been handled.
            if (AskStop())
                m_bCloseWhenIdle = true;
            return TRUE;
        }
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgChooseStock::OnDestroy()
{
    // The worker is gone before the window, and the texts it posted are freed with it.
    if (m_pEngine)
        m_pEngine->Stop();
    MSG Msg;
    while (::PeekMessage(&Msg, GetSafeHwnd(), UM_SELECT_STOCK, UM_SELECT_STOCK, PM_REMOVE)) {
        if (KeepPendingQuit(Msg))
            break;
        delete reinterpret_cast<CString*>(Msg.wParam);
    }
    // The base class call below sends no more notices to a run: the flag is off before the window
    // goes.
    m_iRunning = 0;
    CDialogEx::OnDestroy();
}

void CDlgChooseStock::OnClose()
{
    if (m_iRunning) {
        if (AskStop())
            m_bCloseWhenIdle = true;  // closes once the end message has been handled
        return;
    }
    EndDialog(IDCANCEL);
}

// ---- schemes ---------------------------------------------------------------------------------------

void CDlgChooseStock::FillConditionList()
{
    m_ConditionList.ResetContent();
    for (int i = 0; i < m_Conditions.Count(); ++i) {
        CFormularContent* pF = m_Conditions.At(i);
        const int iRow = m_ConditionList.AddString(FormulaLine(*pF));
        m_ConditionList.SetItemDataPtr(iRow, pF);
    }
}

// Replaces the dialog's whole input with the scheme's. Call it through ApplySchemeByName, which
// sets m_iLoading; otherwise UpdateWindowControls would drop the scheme's date range mode when the
// advanced option is on.
void CDlgChooseStock::ApplyScheme(const CString& StrName, const T_SelStockScheme& Scheme)
{
    m_StrCurrentScheme = StrName;
    m_iPeriodIndex = Scheme.m_iPeriodIndex;
    m_iAllFormulas = Scheme.m_iAllFormulas;
    m_iUseDateRange = Scheme.m_iUseDateRange;
    m_StrRangeName = Scheme.m_StrRangeName;
    m_DestBlock = Scheme.m_DestBlock;
    m_StrBlockName = Scheme.m_DestBlock.m_StrName;
    m_aMerchs.clear();
    m_aMerchs.insert(Scheme.m_aMerchs.begin(), Scheme.m_aMerchs.end());
    m_iRecentBars = Scheme.m_iRecentBars;
    SetDlgItemInt(IDC_RECENT, UINT(m_iRecentBars), TRUE);
    if (Scheme.m_iPeriodIndex > 0 && Scheme.m_iPeriodIndex < kPeriodRows)
        m_PeriodCombo.SetCurSel(Scheme.m_iPeriodIndex);
    CheckDlgButton(IDC_ADVANCED, Scheme.m_iAdvanced ? BST_CHECKED : BST_UNCHECKED);
    // Has to follow the period and the advanced box, because it reads both controls to decide what
    // is shown.
    UpdateWindowControls();
    // The rows hold pointers to the conditions about to be replaced, so the list is emptied first
    // and filled again by FillConditionList.
    m_ConditionList.ResetContent();
    m_Conditions.CopyFrom(Scheme.m_Formulas);
    ResetProgress();
    if (Scheme.m_iStartTime > 0)
        m_TimeStart = CTime(Scheme.m_iStartTime);
    if (Scheme.m_iEndTime > 0)
        m_TimeEnd = CTime(Scheme.m_iEndTime);
    // The scheme's dates count only as a pair: if one is missing, both are replaced by the last
    // five days.
    SetDefaultDates(Scheme.m_iStartTime > 0 && Scheme.m_iEndTime > 0);
    CheckDlgButton(IDC_AND, m_iAllFormulas ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_OR, m_iAllFormulas ? BST_UNCHECKED : BST_CHECKED);
    // With no formula chosen and no row selected, the parameter page below comes out blank until
    // the user picks a formula or a condition.
    m_pChosenFormula = nullptr;
    FillConditionList();
    ShowCounts();
    RefreshEdits();
    ClearPending();
    ShowParamPage(0);
}

bool CDlgChooseStock::ApplySchemeByName(const CString& StrName)
{
    const auto it = m_Schemes.find(StrName);
    if (it == m_Schemes.end())
        return false;
    m_iLoading = 1;
    ApplyScheme(it->first, it->second);
    m_iLoading = 0;
    return true;
}

void CDlgChooseStock::OnLoadScheme()
{
    if (m_iRunning || m_Schemes.empty())
        return;
    std::vector<CString> aNames;
    // System schemes are listed first, then the user's, and the map's order is kept within each
    // group.
    for (int bSystem : {1, 0})
        for (const auto& [StrName, Scheme] : m_Schemes)
            if (Scheme.m_iSystem == bSystem)
                aNames.push_back(StrName);
    // Counts from 1, as ChooseFromMenu expects; 0 leaves the menu without a tick.
    int iChecked = 0;
    for (size_t i = 0; i < aNames.size(); ++i)
        if (aNames[i].CompareNoCase(m_StrCurrentScheme) == 0)
            iChecked = int(i) + 1;
    const int iChosen = ChooseFromMenu(IDC_LOAD, aNames, iChecked);
    if (iChosen >= 0)
        ApplySchemeByName(aNames[size_t(iChosen)]);
}

void CDlgChooseStock::OnDeleteScheme()
{
    if (m_iRunning || m_Schemes.empty())
        return;
    std::vector<CString> aNames;
    // System schemes are left out of this menu, so they cannot be deleted from here.
    for (const auto& [StrName, Scheme] : m_Schemes)
        if (!Scheme.m_iSystem)
            aNames.push_back(StrName);
    const int iChosen = ChooseFromMenu(IDC_DEL_SCHEME, aNames, 0);
    if (iChosen < 0)
        return;
    const CString StrName = aNames[size_t(iChosen)];
    // The current scheme is compared without regard to case, so a name differing from it just in
    // case is refused too.
    if (StrName.CompareNoCase(m_StrCurrentScheme) == 0) {
        ShowTip(ChooseStockText(L"dlgchoosestock_60_0", L"不能删除当前方案"));
        return;
    }
    CString StrAsk;
    StrAsk.Format(L"%s [%s]?", ChooseStockText(L"dlgchoosestock_60_1", L"确认删除方案").GetString(),
                  LgConvertTS(StrName).GetString());
    if (Ask(StrAsk, CString(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_Schemes.erase(StrName);
    WriteUserFile();
}

// Stores the dialog's input under a name and rewrites the user file; false when the name, the
// input or the write is refused. The same CheckInput as for a run applies, so a scheme without
// conditions, merchandise or an existing block is not saved.
bool CDlgChooseStock::SaveSchemeUnder(const CString& StrTyped)
{
    const CString StrName = selstock::SchemeName(StrTyped);
    if (StrName.IsEmpty()) {
        ShowTip(ChooseStockText(L"dlgchoosestock_60_2", L"方案名称不能为空"));
        return false;
    }
    const auto it = m_Schemes.find(StrName);
    // Tested here as well as in OnSaveSchemeAs, because OnSaveScheme arrives with the current
    // name, which may be a system scheme's.
    if (it != m_Schemes.end() && it->second.m_iSystem) {
        ShowTip(LgConvertTS(L"系统方案不能修改"));
        return false;
    }
    ReadControls();
    const CString StrError = CheckInput();
    if (!StrError.IsEmpty()) {
        ShowTip(StrError);
        return false;
    }
    T_SelStockScheme Scheme;
    Scheme.m_StrFormulaName = m_pChosenFormula ? m_pChosenFormula->name : CString();
    // CB_ERR is stored as 0, an index for which ApplyScheme leaves the period combo as it is.
    Scheme.m_iPeriodIndex = m_PeriodCombo.GetCurSel() == CB_ERR ? 0 : m_PeriodCombo.GetCurSel();
    Scheme.m_iAdvanced = IsDlgButtonChecked(IDC_ADVANCED) == BST_CHECKED ? 1 : 0;
    Scheme.m_iAllFormulas = m_iAllFormulas;
    Scheme.m_iUseDateRange = m_iUseDateRange;
    Scheme.m_iStartTime = m_TimeStart.GetTime();
    Scheme.m_iEndTime = m_TimeEnd.GetTime();
    Scheme.m_iRecentBars = m_iRecentBars;
    Scheme.m_DestBlock = m_DestBlock;
    Scheme.m_StrRangeName = m_StrRangeName;
    Scheme.m_aMerchs.assign(m_aMerchs.begin(), m_aMerchs.end());
    Scheme.m_Formulas.CopyFrom(m_Conditions);
    // Overwrites a user scheme of the same name without asking; OnSaveSchemeAs puts that question
    // beforehand.
    m_Schemes[StrName] = std::move(Scheme);
    return WriteUserFile();
}

void CDlgChooseStock::OnSaveScheme()
{
    if (m_iRunning)
        return;
    CString StrName = m_StrCurrentScheme;
    // Asks for a name when no scheme is current; otherwise the current one is overwritten.
    if (StrName.IsEmpty() && !AskName(StrName))
        return;
    SaveSchemeUnder(StrName);
}

void CDlgChooseStock::OnSaveSchemeAs()
{
    CString StrTyped;
    if (!AskName(StrTyped))
        return;
    // Looked up under the name as SchemeName returns it, since that is the form SaveSchemeUnder
    // uses as the key. With the raw text, an existing scheme could be missed and overwritten
    // unasked.
    const CString StrName = selstock::SchemeName(StrTyped);
    const auto it = m_Schemes.find(StrName);
    if (it != m_Schemes.end()) {
        if (it->second.m_iSystem) {
            ShowTip(LgConvertTS(L"已经存在系统方案，请重新命名."));
            return;
        }
        if (Ask(ChooseStockText(L"dlgchoosestock_60_3", L"方案已经存在, 是否覆盖?"), CString(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    SaveSchemeUnder(StrName);
}
