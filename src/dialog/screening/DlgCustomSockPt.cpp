/*
 * Edits a list of stock-pick conditions, runs it over a range of securities and offers the hits to
 * a user block. The conditions stand in m_aConditions and in the list control at equal indices,
 * newest first, so an edit has to change both. ApplyRules derives the enabled state of the
 * controls from what they show and follows such edits. OnRun hands the conditions, oldest first,
 * and the range to the worker, whose callbacks post messages that the OnWorker handlers turn into
 * progress and results. While m_iRunning is set the dialog refuses to close.
 */
#include "dialog/screening/DlgCustomSockPt.h"
#include "dialog/screening/DlgChooseStock.h"
#include "line5/Line5Program.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/NumberFormat.h"
#include "dialog/blocks/DlgAddToBlock.h"
#include "dialog/blocks/DlgSelectPlate.h"
#include "dialog/screening/CustomConditionFile.h"
#include "quotemodel/Language.h"
#include "quotemodel/MerchManager.h"
#include "stores/BlockDesc.h"

#include <afxdlgs.h>
#include <shlwapi.h>

namespace {

const wchar_t* const kSockPtQuoteCategory = L"行情数据";
const wchar_t* const kSockPtIndicatorCategory = L"指标数据";
const wchar_t* const kSockPtFinanceCategory = L"财务数据";
constexpr int kSockPtConditionColumnWidth = 350;
constexpr int kSockPtLogicColumnWidth = 120;
constexpr int kSockPtToastMs = 2000;

CString SockPtText(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

void SockPtToast(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    ShowToastMessage(SockPtText(pszKey, pszDefault), 0, kSockPtToastMs);
}

// The text is also the first level of the field tree's paths, so filling and searching the trees
// must both take it from here. Whatever is neither quote nor indicator counts as finance.
CString SockPtCategoryText(int iCategory)
{
    switch (iCategory) {
    case EBCQuote:
        return SockPtText(L"DlgCustomSockPt_426_0", kSockPtQuoteCategory);
    case EBCIndicator:
        return SockPtText(L"DlgCustomSockPt_427_0", kSockPtIndicatorCategory);
    default:
        return SockPtText(L"DlgCustomSockPt_428_0", kSockPtFinanceCategory);
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CDlgCustomSockPt, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgCustomSockPt, CDialogEx)
    ON_NOTIFY(NM_CLICK, IDC_LIST, &CDlgCustomSockPt::OnListClick)
    ON_NOTIFY(NM_DBLCLK, IDC_LIST, &CDlgCustomSockPt::OnListDblClick)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, &CDlgCustomSockPt::OnListChanged)
    ON_WM_CLOSE()
    ON_MESSAGE(UM_SelectFinished, &CDlgCustomSockPt::OnWorkerFinished)
    ON_MESSAGE(UM_SelectStarted, &CDlgCustomSockPt::OnWorkerStarted)
    ON_MESSAGE(UM_SelectStopped, &CDlgCustomSockPt::OnWorkerStopped)
    ON_MESSAGE(UM_SelectProgress, &CDlgCustomSockPt::OnWorkerProgress)
    ON_MESSAGE(CUserBlockManager::kMsgSyncAdded, &CDlgCustomSockPt::OnResultsAddedToBlock)
END_MESSAGE_MAP()

CDlgCustomSockPt::CDlgCustomSockPt(CWnd* pParent)
    : CDialogEx(IDD, pParent), m_pWorker(std::make_unique<CBarSelectStock>())
{
    m_pWorker->SetNotify(this);
    CBlockArray aBlocks;
    CUserBlockManager::Instance()->GetBlocks(aBlocks);
    // The first user block is the default target; with no blocks the target stays as constructed
    // until SetTargetBlock is called.
    if (aBlocks.GetSize() > 0) {
        m_TargetBlock = aBlocks[0];
        m_StrTargetName = LgConvertTS(m_TargetBlock.m_StrName);
    }
}

CDlgCustomSockPt::~CDlgCustomSockPt()
{
    // The window is gone: nothing may post to it any more.
    if (m_pWorker) {
        m_pWorker->SetNotify(nullptr);
        m_pWorker->Stop(false);
    }
}

void CDlgCustomSockPt::SetWorker(std::unique_ptr<CBarSelectStock> pWorker)
{
    // The old worker loses its notify target before it is stopped, so stopping it cannot call back
    // into this dialog. The new one is attached only after the swap.
    if (m_pWorker) {
        m_pWorker->SetNotify(nullptr);
        m_pWorker->Stop(false);
    }
    m_pWorker = std::move(pWorker);
    if (m_pWorker)
        m_pWorker->SetNotify(this);
}

// Copies the pointers and not the securities, so the CMerch objects have to outlive the dialog's
// use of the range. Before the window exists the name is only stored, and DoDataExchange shows it
// later.
void CDlgCustomSockPt::SetRange(const CString& StrName, const CArray<CMerch*, CMerch*>& aMerchs)
{
    m_StrRangeName = StrName;
    m_aRange.Copy(aMerchs);
    if (GetSafeHwnd())
        SetDlgItemText(IDC_RANGE, m_StrRangeName);
}

// The block keeps its own name for calls to the manager; m_StrTargetName is the converted form and
// serves for display only.
void CDlgCustomSockPt::SetTargetBlock(const T_Block& Block)
{
    m_TargetBlock = Block;
    m_StrTargetName = LgConvertTS(Block.m_StrName);
    if (GetSafeHwnd())
        SetDlgItemText(IDC_BLOCK, m_StrTargetName);
}

void CDlgCustomSockPt::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OPERATOR, m_OperatorBox);
    DDX_Control(pDX, IDC_LOGIC, m_LogicBox);
    DDX_Control(pDX, IDC_LIST, m_List);
    DDX_Control(pDX, IDC_PROGRESS, m_Progress);
    DDX_Text(pDX, IDC_VALUE, m_StrValue);
    DDX_Text(pDX, IDC_UNIT, m_StrUnit);
    // Operator and logic are exchanged as row positions, so both boxes must hold their rows before
    // UpdateData(FALSE) can select one.
    DDX_CBIndex(pDX, IDC_OPERATOR, m_iOperator);
    DDX_CBIndex(pDX, IDC_LOGIC, m_iLogic);
    // The radio pair gives 0 for comparing with a value and 1 for comparing with another field.
    DDX_Radio(pDX, IDC_BY_VALUE, m_iCompareMode);
    DDX_Text(pDX, IDC_RANGE, m_StrRangeName);
    DDX_Text(pDX, IDC_BLOCK, m_StrTargetName);
    DDX_Text(pDX, IDC_TOTAL, m_iTotal);
    DDX_Text(pDX, IDC_SELECTED, m_iSelected);
    DDX_Text(pDX, IDC_PROGRESS_TEXT, m_StrProgress);
}

// The field and operator vectors are filled before the controls because tree items and operator
// rows store the addresses of their elements. Growing or reassigning either vector later would
// leave those pointers dangling.
BOOL CDlgCustomSockPt::OnInitDialog()
{
    // The fields (captions above the indicator abbreviations translated) and the operators.
    m_aFields.assign(gBssItems.begin(), gBssItems.end());
    for (T_BssItem& Field : m_aFields)
        if (Field.id > 27)
            Field.name = SockPtText(Field.name, Field.name);
    m_aOperators.clear();
    for (int i = 0; i < kBssOperatorCount; ++i) {
        T_BssItem Op = gBssOperators[size_t(i)];
        // The id becomes the table index, the same number that CustomCmp stores.
        Op.id = i;
        Op.name = SockPtText(gBssOperatorKeys[size_t(i)], gBssOperators[size_t(i)].name);
        m_aOperators.push_back(Op);
    }

    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    m_FieldTree.ReplaceComboControl(IDC_FIELD, this);
    m_CmpFieldTree.ReplaceComboControl(IDC_CMP_FIELD, this);

    // Quote and finance fields only: indicator fields are not offered.
    for (T_BssItem& Field : m_aFields) {
        if (Field.category != EBCQuote && Field.category != EBCFinance)
            continue;
        // The newline separates the tree levels: category first, field below it. SelectFieldPath
        // builds the identical string to find the item again.
        const CString StrPath = SockPtCategoryText(Field.category) + L"\n" + Field.name;
        m_FieldTree.SetItemData(m_FieldTree.AddPath(StrPath), DWORD_PTR(&Field));
        m_CmpFieldTree.SetItemData(m_CmpFieldTree.AddPath(StrPath), DWORD_PTR(&Field));
    }
    // Both trees start on field 100. If the table or the tree lacks it, nothing is selected and
    // the unit stays empty.
    SelectFieldPath(m_FieldTree, 100);
    SelectFieldPath(m_CmpFieldTree, 100);
    const T_BssItem* pField = SelectedField();
    m_StrUnit = pField ? pField->unit : CString();

    // A null field sets no limit, so the whole operator table is loaded.
    FillOperators(nullptr);

    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_List.InsertColumn(0, LgConvertTS(L"条件"), LVCFMT_LEFT, kSockPtConditionColumnWidth);
    m_List.InsertColumn(1, LgConvertTS(L"逻辑"), LVCFMT_LEFT, kSockPtLogicColumnWidth);
    SetDlgItemText(IDCANCEL, SockPtText(L"DlgCustomSockPt_140_0", L"退出选股"));
    if (CWnd* pPlaceholder = GetDlgItem(IDC_CMP_PLACEHOLDER))
        pPlaceholder->EnableWindow(FALSE);
    m_ValueEdit.SubclassDlgItem(IDC_VALUE, this);
    m_ValueEdit.SetLimitText(kValueMaxChars);
    m_ValueEdit.SetInputMode(CNumberEditEx::EIMSignedDecimal);
    m_ValueEdit.SetMaxDecimals(3);

    // Row positions are stored as CustomAndOr: 0 is AND and 1 is OR. LogicText reads them back by
    // the same position, so the order must not change.
    m_LogicBox.ResetContent();
    m_LogicBox.AddString(LgConvertTS(L"与(AND)"));
    m_LogicBox.AddString(LgConvertTS(L"或(OR)"));
    m_iLogic = 0;
    m_Progress.SetRange32(0, 100);
    // Needs the operator and logic rows in place. ApplyRules comes after it because it reads the
    // radio buttons and selections from the controls.
    UpdateData(FALSE);
    ApplyRules();

    // In this mode the hits are kept as codes in m_aResultCodes and go to no block, so the
    // controls for choosing one are hidden.
    if (m_bBuySell)
        for (int id : {int(IDC_BLOCK_LABEL), int(IDC_BLOCK), int(IDC_CHOOSE_BLOCK)})
            if (CWnd* p = GetDlgItem(id))
                p->ShowWindow(SW_HIDE);
    return TRUE;
}

// ---- fields and operators -------------------------------------------------------------------

const T_BssItem* CDlgCustomSockPt::FieldOf(HTREEITEM hItem, ComboTree& Tree) const
{
    if (!hItem || !Tree.GetSafeHwnd())
        return nullptr;
    // The item data is the T_BssItem address that OnInitDialog stored on the field's item.
    return reinterpret_cast<const T_BssItem*>(Tree.GetDropList().GetItemData(hItem));
}

const T_BssItem* CDlgCustomSockPt::SelectedField() const
{
    auto& Tree = const_cast<ComboTree&>(m_FieldTree);
    return Tree.GetSafeHwnd() ? FieldOf(Tree.GetSelectedItem(), Tree) : nullptr;
}

const T_BssItem* CDlgCustomSockPt::SelectedCmpField() const
{
    auto& Tree = const_cast<ComboTree&>(m_CmpFieldTree);
    return Tree.GetSafeHwnd() ? FieldOf(Tree.GetSelectedItem(), Tree) : nullptr;
}

// The pointer leads into m_aFields and is valid as long as that vector is not refilled. An unknown
// id gives null.
const T_BssItem* CDlgCustomSockPt::FindField(int iId) const
{
    for (const T_BssItem& Field : m_aFields)
        if (Field.id == iId)
            return &Field;
    return nullptr;
}

CString CDlgCustomSockPt::FieldName(int iId) const
{
    if (const T_BssItem* p = FindField(iId))
        return p->name;
    // A file may name a field this table lacks: its condition is never true.
    CString StrName;
    // For example, id 999 missing from the table is shown as [999].
    StrName.Format(L"[%d]", iId);
    return StrName;
}

// The index may come from a loaded file, so it is checked against the table; one outside it shows
// a question mark.
CString CDlgCustomSockPt::OperatorText(int iCmp) const
{
    return iCmp >= 0 && iCmp < int(m_aOperators.size()) ? m_aOperators[size_t(iCmp)].name : CString(L"?");
}

// The text is taken from the combo box itself, so it is empty before the box exists and for a
// position the box does not have.
CString CDlgCustomSockPt::LogicText(int iAndOr) const
{
    CString StrText;
    if (m_LogicBox.GetSafeHwnd() && iAndOr >= 0 && iAndOr < m_LogicBox.GetCount())
        m_LogicBox.GetLBText(iAndOr, StrText);
    return StrText;
}

// Fails for an id the table lacks, and also for an indicator field: the table may know it, but the
// trees were not given it.
bool CDlgCustomSockPt::SelectFieldPath(ComboTree& Tree, int iFieldId)
{
    const T_BssItem* pField = FindField(iFieldId);
    if (!pField || !Tree.GetSafeHwnd())
        return false;
    return Tree.FindAndSelectItem(SockPtCategoryText(pField->category) + L"\n" + pField->name) != nullptr;
}

// A field that is not crossable gets only the first kBssPlainOperatorCount operators. The short
// list is a prefix of the full one, so a row number means the same operator in both and can be
// stored directly as CustomCmp. The previous choice is kept if its row still exists, otherwise row
// 0 is taken.
void CDlgCustomSockPt::FillOperators(const T_BssItem* pField)
{
    m_OperatorBox.ResetContent();
    const int iCount = pField && !pField->crossable ? kBssPlainOperatorCount : kBssOperatorCount;
    for (int i = 0; i < iCount; ++i) {
        const int iRow = m_OperatorBox.AddString(m_aOperators[size_t(i)].name);
        m_OperatorBox.SetItemDataPtr(iRow, &m_aOperators[size_t(i)]);
    }
    if (m_iOperator >= iCount || m_iOperator < 0)
        m_iOperator = 0;
    m_OperatorBox.SetCurSel(m_iOperator);
}

void CDlgCustomSockPt::OnFieldChanged()
{
    // Saves what the controls hold before anything is rebuilt; without it the UpdateData(FALSE)
    // below would put back an older value and operator.
    UpdateData(TRUE);
    const T_BssItem* pField = SelectedField();
    m_StrUnit = pField ? pField->unit : CString();
    FillOperators(pField);
    UpdateData(FALSE);
    ApplyRules();
}

// Works from the controls rather than the exchanged members, so it gives the right answer without
// a prior UpdateData. Call it after a change to the list, the selections, the radio buttons or
// m_iRunning.
void CDlgCustomSockPt::ApplyRules()
{
    if (!GetSafeHwnd())
        return;
    auto Enable = [this](int id, bool bOn) {
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(bOn);
    };
    auto Show = [this](int id, bool bOn) {
        if (CWnd* p = GetDlgItem(id))
            p->ShowWindow(bOn ? SW_SHOW : SW_HIDE);
    };
    // If neither radio button is checked, the comparison counts as one with a value.
    const bool bByValue = IsDlgButtonChecked(IDC_BY_FIELD) != BST_CHECKED;
    Enable(IDC_VALUE, bByValue);
    Enable(IDC_UNIT, bByValue);
    Enable(IDC_CMP_FIELD, !bByValue);
    Show(IDC_CMP_FIELD, !bByValue);
    Show(IDC_CMP_PLACEHOLDER, bByValue);
    // The first condition has nothing to be joined to, so the logic box is available only once the
    // list has a row. Saving and running need a row as well.
    const bool bRows = m_List.GetItemCount() > 0;
    Enable(IDC_LOGIC, bRows);
    Enable(IDC_LOGIC_LABEL, bRows);
    // Comparing with a field also needs a field chosen in the second tree; comparing with a value
    // does not check the typed text here, as BuildCandidate does that.
    const bool bCanAdd = SelectedField() && m_OperatorBox.GetCurSel() >= 0 && (bByValue || SelectedCmpField());
    Enable(IDC_ADD, bCanAdd);
    const bool bRow = m_List.GetNextItem(-1, LVNI_SELECTED) >= 0;
    Enable(IDC_DELETE, bRow);
    Enable(IDC_MODIFY, bRow);
    Enable(IDC_SAVE, bRows);
    Enable(IDC_RUN, bRows);
    // Only the exit button is switched off here. Other ways of closing are stopped by
    // RefuseWhileRunning.
    Enable(IDCANCEL, m_iRunning == 0);
}

// ---- the condition list ---------------------------------------------------------------------

CString CDlgCustomSockPt::CellRowText(const T_BSSCell& Cell, const CString& StrValueText) const
{
    // CustomIDToCmp of -1 marks a comparison with a value. The value comes in as text, so a row
    // just added shows the digits as typed, while RefillList passes the formatted number.
    CString StrText = FieldName(Cell.CustomID) + OperatorText(Cell.CustomCmp);
    StrText += Cell.CustomIDToCmp != -1 ? FieldName(Cell.CustomIDToCmp) : StrValueText;
    return StrText;
}

// Turns the input controls into a condition and its row text without touching the list. An
// incomplete selection fails silently, an invalid number with a toast. CustomAndOr keeps its
// default, because only the caller knows which row the condition will take.
bool CDlgCustomSockPt::BuildCandidate(T_BSSCell& Cell, CString& StrRowText)
{
    UpdateData(TRUE);
    const T_BssItem* pField = SelectedField();
    const int iOp = m_OperatorBox.GetCurSel();
    const bool bByField = m_iCompareMode == 1;
    const T_BssItem* pCmp = bByField ? SelectedCmpField() : nullptr;
    if (!pField || iOp < 0 || (bByField && !pCmp))
        return false;
    // The value branch does not set CustomIDToCmp and relies on the default that this reset
    // restores.
    Cell = T_BSSCell();
    Cell.CustomID = pField->id;
    Cell.CustomCmp = iOp;
    CString StrValue = m_StrValue;
    StrValue.Trim();
    if (bByField) {
        Cell.CustomIDToCmp = pCmp->id;
    } else {
        float fValue = 0;
        // The converted UTF-8 text is a temporary that lasts until the call returns, so the parser
        // gets it directly and no pointer to it is kept.
        if (!ParseWholeFloat(CW2A(StrValue.GetString(), CP_UTF8), fValue)) {
            SockPtToast(L"DlgCustomSockPt_1245_6", L"请输入正确的数值！");
            return false;
        }
        Cell.CustomfValue = fValue;
    }
    StrRowText = CellRowText(Cell, StrValue);
    return true;
}

// Callers ask before they set CustomAndOr, so the candidate is compared with its default logic
// under T_BSSCell's own equality.
bool CDlgCustomSockPt::HasCondition(const T_BSSCell& Cell) const
{
    for (INT_PTR i = 0; i < m_aConditions.GetSize(); ++i)
        if (m_aConditions[i] == Cell)
            return true;
    return false;
}

// Puts the new condition on top, with its logic joining it to the rows below. Adding A and then B
// with OR gives the rows "B, OR" and "A, blank", which OnRun passes on as A, then B joined by OR.
void CDlgCustomSockPt::OnAdd()
{
    UpdateData(TRUE);
    if (!SelectedField() || m_OperatorBox.GetCurSel() < 0 || (m_iCompareMode == 1 && !SelectedCmpField()))
        return;
    const bool bRows = m_List.GetItemCount() > 0;
    if (bRows && m_LogicBox.GetCurSel() < 0) {
        SockPtToast(L"DlgCustomSockPt_1245_1", L"请选择逻辑关系");
        return;
    }
    T_BSSCell Cell;
    CString StrRow;
    if (!BuildCandidate(Cell, StrRow))
        return;
    if (HasCondition(Cell)) {
        SockPtToast(L"DlgCustomSockPt_1245_5", L"该条件已经存在，请添加其他条件！");
        return;
    }
    if (bRows)
        Cell.CustomAndOr = m_LogicBox.GetCurSel();
    // Array and list take the new entry at the same index; every row handler uses a list row
    // directly as an index into m_aConditions.
    m_aConditions.InsertAt(0, Cell);
    m_List.InsertItem(0, StrRow);
    if (bRows) {
        CString StrLogic;
        m_LogicBox.GetLBText(m_LogicBox.GetCurSel(), StrLogic);
        m_List.SetItemText(0, 1, StrLogic);
    }
    // Inserting at the top moved the older rows down by one, so their stored indices are
    // renumbered.
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        m_List.SetItemData(i, DWORD_PTR(i));
    ApplyRules();
}

void CDlgCustomSockPt::OnModify()
{
    const int iRow = m_List.GetNextItem(-1, LVNI_SELECTED);
    if (iRow < 0 || iRow >= int(m_aConditions.GetSize()))
        return;
    T_BSSCell Cell;
    CString StrRow;
    if (!BuildCandidate(Cell, StrRow))
        return;
    if (HasCondition(Cell)) {
        SockPtToast(L"DlgCustomSockPt_1245_5", L"该条件已经存在，请添加其他条件！");
        return;
    }
    // The bottom row is the oldest condition and has no logic of its own, so its second column is
    // left alone.
    const bool bBottom = iRow == m_List.GetItemCount() - 1;
    if (!bBottom && m_LogicBox.GetCurSel() >= 0) {
        Cell.CustomAndOr = m_LogicBox.GetCurSel();
        CString StrLogic;
        m_LogicBox.GetLBText(Cell.CustomAndOr, StrLogic);
        m_List.SetItemText(iRow, 1, StrLogic);
    } else if (!bBottom) {
        // With no logic chosen in the box the row keeps the join it had; the fresh candidate would
        // otherwise replace it with the default.
        Cell.CustomAndOr = m_aConditions[iRow].CustomAndOr;
    }
    m_aConditions[iRow] = Cell;
    m_List.SetItemText(iRow, 0, StrRow);
    ApplyRules();
}

void CDlgCustomSockPt::OnDelete()
{
    const int iRow = m_List.GetNextItem(-1, LVNI_SELECTED);
    if (iRow < 0 || iRow >= int(m_aConditions.GetSize()))
        return;
    // Determined before the deletion, because the row count changes with it. With three rows, row
    // 2 is the bottom one; afterwards two remain and iLast is 1.
    const bool bBottom = iRow == m_List.GetItemCount() - 1;
    m_aConditions.RemoveAt(iRow);
    m_List.DeleteItem(iRow);
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        m_List.SetItemData(i, DWORD_PTR(i));
    // The row that has become the bottom one has nothing below it to join, so its logic text is
    // blanked, just as RefillList leaves it.
    if (bBottom && m_List.GetItemCount() > 0) {
        const int iLast = m_List.GetItemCount() - 1;
        m_List.SetItemText(iLast, 1, L"");
    }
    ApplyRules();
}

void CDlgCustomSockPt::LoadRow(int iRow)
{
    if (iRow < 0 || iRow >= int(m_aConditions.GetSize()))
        return;
    // Works on a copy of the condition while the controls are being changed.
    const T_BSSCell Cell = m_aConditions[iRow];
    // The tree's selection refills the operators; the row's operator is chosen after it.
    if (!SelectFieldPath(m_FieldTree, Cell.CustomID))
        m_FieldTree.FindAndSelectItem(SockPtCategoryText(EBCIndicator) + L"\n" + FieldName(Cell.CustomID));
    OnFieldChanged();
    // This and the members below are set only after OnFieldChanged, whose UpdateData(TRUE) would
    // overwrite them with the old contents of the controls.
    m_iOperator = Cell.CustomCmp;
    if (Cell.CustomIDToCmp == -1) {
        m_iCompareMode = 0;
        const CString StrRow = m_List.GetItemText(iRow, 0);
        const CString StrHead = FieldName(Cell.CustomID) + OperatorText(Cell.CustomCmp);
        // The value is what follows the field and operator in the row text, so it comes back
        // exactly as shown. With a head of 4 characters and a row of 8, the last 4 are the value.
        // If the row does not start with the head, the box is left empty.
        m_StrValue = StrRow.Left(StrHead.GetLength()) == StrHead ? StrRow.Mid(StrHead.GetLength()) : CString();
    } else {
        m_iCompareMode = 1;
        SelectFieldPath(m_CmpFieldTree, Cell.CustomIDToCmp);
    }
    m_iLogic = Cell.CustomAndOr;
    UpdateData(FALSE);
    // An operator the current field does not offer shows as none selected, which makes ApplyRules
    // disable the add button.
    if (m_iOperator >= m_OperatorBox.GetCount())
        m_OperatorBox.SetCurSel(-1);
    ApplyRules();
}

// Rebuilds the rows from m_aConditions alone. The typed text is not part of a condition, so values
// are formatted anew from the float.
void CDlgCustomSockPt::RefillList()
{
    m_List.DeleteAllItems();
    const int iCount = int(m_aConditions.GetSize());
    for (int i = 0; i < iCount; ++i) {
        const T_BSSCell& Cell = m_aConditions[i];
        const int iRow = m_List.InsertItem(i, CellRowText(Cell, Float2String(Cell.CustomfValue, 3, false, false)));
        if (i < iCount - 1)
            m_List.SetItemText(iRow, 1, LogicText(Cell.CustomAndOr));
        m_List.SetItemData(iRow, DWORD_PTR(i));
    }
    ApplyRules();
}

void CDlgCustomSockPt::OnListClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pItem = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    int iRow = pItem ? pItem->iItem : -1;
    // A click beside the items reports -1, and the selected row is used instead. If there is none
    // either, LoadRow ignores the -1.
    if (iRow < 0)
        iRow = m_List.GetNextItem(-1, LVNI_SELECTED);
    LoadRow(iRow);
}

void CDlgCustomSockPt::OnListDblClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    ApplyRules();
}

void CDlgCustomSockPt::OnListChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pChange = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // The XOR leaves the selected bit set only if it differs between the old and new state, so a
    // change of focus alone does not trigger the rules.
    if (pChange && (pChange->uChanged & LVIF_STATE) && ((pChange->uOldState ^ pChange->uNewState) & LVIS_SELECTED))
        ApplyRules();
}

// ---- files ----------------------------------------------------------------------------------

bool CDlgCustomSockPt::AskSavePath(CString& StrPath)
{
    // No overwrite prompt is requested from the file dialog, since OnSave asks that question
    // itself. OFN_NOCHANGEDIR keeps browsing from changing the process's current directory.
    CFileDialog Dlg(FALSE, nullptr, SockPtText(L"DlgCustomSockPt_765_0", L"定制选股方案.cus"), OFN_NOCHANGEDIR,
                    SockPtText(L"DlgCustomSockPt_765_1", L"定制选股方案(*.cus)|*.cus||"), this);
    if (Dlg.DoModal() != IDOK)
        return false;
    StrPath = Dlg.GetPathName();
    return true;
}

bool CDlgCustomSockPt::AskLoadPath(CString& StrPath)
{
    CFileDialog Dlg(TRUE, nullptr, nullptr, OFN_NOCHANGEDIR,
                    SockPtText(L"DlgCustomSockPt_797_0", L"定制选股方案(*.cus)|*.cus|所有类型文件(*.*)|*.*||"), this);
    if (Dlg.DoModal() != IDOK)
        return false;
    StrPath = Dlg.GetPathName();
    return true;
}

void CDlgCustomSockPt::OnSave()
{
    CString StrPath;
    if (!AskSavePath(StrPath) || StrPath.IsEmpty())
        return;
    if (PathFileExistsW(StrPath) &&
        TipsMessageBox(SockPtText(L"DlgCustomSockPt_1245_4", L"该文件已经存在，是否覆盖保存？"), L"",
                       MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!SaveCustomConditionFile(StrPath, m_aConditions))
        SockPtToast(L"DlgCustomSockPt_1245_7", L"保存定制选股方案失败！");
}

void CDlgCustomSockPt::OnLoad()
{
    CString StrPath;
    if (!AskLoadPath(StrPath) || StrPath.IsEmpty())
        return;
    // An unreadable file leaves the list as it was; refused elements are counted and told.
    CBssCellArray aRead;
    const T_CustomConditionLoad Load = LoadCustomConditionFile(StrPath, aRead);
    if (!Load.bRead) {
        SockPtToast(L"DlgCustomSockPt_1245_8", L"无法读取定制选股方案文件！");
        return;
    }
    // Replaces the current conditions instead of adding to them. The array is taken in list order,
    // newest first, as OnSave writes it.
    m_aConditions.Copy(aRead);
    RefillList();
    if (Load.iRefused > 0) {
        CString StrText;
        StrText.Format(SockPtText(L"DlgCustomSockPt_1245_9", L"有%d个条件不完整或数值无效，未载入"), Load.iRefused);
        ShowToastMessage(StrText, 0, kSockPtToastMs);
    }
}

// ---- range and target block -----------------------------------------------------------------

void CDlgCustomSockPt::OnChooseRange()
{
    CDlgSelectPlate Dlg(this);
    Dlg.SetShowAllCollections(1);
    // The last tab, id and name are passed in so that the chooser can start from the current
    // range. They are taken back only on IDOK.
    Dlg.m_iChosenTab = m_iRangeTab;
    Dlg.m_iChosenId = m_iRangeSel;
    Dlg.m_StrChosenName = LgConvertTS(m_StrRangeName);
    if (Dlg.DoModal() != IDOK)
        return;
    m_iRangeTab = Dlg.m_iChosenTab;
    m_iRangeSel = Dlg.m_iChosenId;
    SetRange(LgConvertTS(Dlg.m_StrChosenName), Dlg.m_aChosenMerchs);
}

void CDlgCustomSockPt::OnChooseBlock()
{
    T_Block Block;
    // A cancelled choice leaves the previous target in place.
    if (CDlgAddToBlock::SelectBlock(Block))
        SetTargetBlock(Block);
}

// ---- the run --------------------------------------------------------------------------------

void CDlgCustomSockPt::SetRunCaption(bool bRunning)
{
    SetDlgItemText(IDC_RUN, bRunning ? SockPtText(L"dlgcustomstock_507_0", L"停止选股")
                                     : SockPtText(L"dlgcustomstock_564_0", L"执行选股"));
}

// One button both starts and stops: during a run it asks and then cancels, otherwise it checks
// conditions, range and connection in that order and starts. A failed check shows its toast and
// leaves the dialog idle.
void CDlgCustomSockPt::OnRun()
{
    if (m_iRunning) {
        if (TipsMessageBox(SockPtText(L"DlgCustomSockPt_1245_2", L"正在进行选股操作，您确认要取消？"), nullptr,
                           MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
        m_pWorker->Stop(true);
        // The state is reset here at once, without waiting for a message from the worker.
        m_iRunning = 0;
        SetRunCaption(false);
        ApplyRules();
        return;
    }
    // Any earlier run is stopped before its task is replaced.
    m_pWorker->Stop(false);
    if (m_aConditions.GetSize() == 0) {
        SockPtToast(L"DlgCustomSockPt_1162_0", L"没有选股条件，请添加选股条件！");
        return;
    }
    if (m_aRange.GetSize() == 0) {
        SockPtToast(L"DlgCustomSockPt_1169_0", L"没有选择选股范围，请添加选股的范围！");
        return;
    }
    if (!m_pWorker->CanRun()) {
        SockPtToast(L"DlgCustomSockPt_1245_11", L"未连接行情服务，无法选股！");
        return;
    }
    // Oldest first: the worker's fold joins each condition to those added before it.
    T_BssTask Task;
    // List rows C, B, A from the top are added as A, B, C. The index has to be signed, as the loop
    // ends when it reaches -1.
    for (INT_PTR i = m_aConditions.GetSize() - 1; i >= 0; --i)
        Task.aCells.Add(m_aConditions[i]);
    Task.aMerchs.Copy(m_aRange);
    m_pWorker->SetTask(Task);
    SetRunCaption(true);
    m_Progress.SetRange32(0, 100);
    m_Progress.SetPos(0);
    // Set before Start and ApplyRules, so the exit button is off at once and not only when
    // UM_SelectStarted arrives.
    m_iRunning = 1;
    m_pWorker->Start();
    ApplyRules();
}

// The worker's callbacks only post: the controls are then touched in the window's own message
// handling, whatever thread the worker calls from.
void CDlgCustomSockPt::OnSelectFinished()
{
    PostMessage(UM_SelectFinished);
}

void CDlgCustomSockPt::OnSelectStarted()
{
    PostMessage(UM_SelectStarted);
}

void CDlgCustomSockPt::OnSelectStopped(const CString& StrMsg)
{
    // The string is only borrowed for this call and cannot travel with a posted message, so it is
    // reduced to one flag: 1 if it mentions a timeout, else 0.
    PostMessage(UM_SelectStopped, StrMsg.Find(L"超时") >= 0 ? 1 : 0);
}

// Packing two counts into one word needs a 64-bit WPARAM. For example, 3 selected and 50 done give
// 0x0000000300000032, and OnWorkerProgress splits them again. The casts to uint32_t keep a sign
// bit from spreading into the other half.
void CDlgCustomSockPt::OnSelectProgress(int iDone, int iTotal, int iSelected)
{
    // Whole counts: the selected in the high and the done in the low half of the word.
    const WPARAM wParam = (WPARAM(uint32_t(iSelected)) << 32) | WPARAM(uint32_t(iDone));
    PostMessage(UM_SelectProgress, wParam, LPARAM(iTotal));
}

LRESULT CDlgCustomSockPt::OnWorkerProgress(WPARAM wParam, LPARAM lParam)
{
    const int iDone = int(uint32_t(wParam & 0xFFFFFFFFu));
    const int iSelected = int(uint32_t(uint64_t(wParam) >> 32));
    const int iTotal = int(lParam);
    // The product is formed in 64 bits because iDone * 100 overflows an int from about 21.5
    // million. The division rounds down, so 199 of 200 shows 99, and a total of 0 shows 0.
    const int iPercent = iTotal > 0 ? int(int64_t(iDone) * 100 / iTotal) : 0;
    m_Progress.SetPos(iPercent);
    m_StrProgress.Format(SockPtText(L"DlgCustomSockPt_1243_0", L"选股进度完成%d%%"), iPercent);
    m_iSelected = iSelected;
    m_iTotal = iTotal;
    UpdateData(FALSE);
    return 0;
}

LRESULT CDlgCustomSockPt::OnWorkerStarted(WPARAM, LPARAM)
{
    m_iRunning = 1;
    ApplyRules();
    return 0;
}

LRESULT CDlgCustomSockPt::OnWorkerStopped(WPARAM wParam, LPARAM)
{
    m_iRunning = 0;
    // Other stops leave the caption alone here; the cancel branch of OnRun has already reset it.
    if (wParam == 1) {
        // The answers did not come in time: the run is over, and the user is told.
        SetRunCaption(false);
        ShowToastMessage(SockPtText(L"DlgCustomSockPt_1245_10", L"接收数据超时!"), 0, kSockPtToastMs);
    }
    UpdateData(TRUE);
    ApplyRules();
    return 0;
}

LRESULT CDlgCustomSockPt::OnWorkerFinished(WPARAM, LPARAM)
{
    CArray<CMerch*, CMerch*> aResult;
    m_pWorker->GetResult(aResult);
    if (m_bBuySell) {
        // Cleared even when nothing was found, so codes from an earlier run do not remain.
        m_aResultCodes.clear();
        for (INT_PTR i = 0; i < aResult.GetSize(); ++i)
            m_aResultCodes.push_back(std::wstring(CMerchManager::GeneratorHSCode(aResult[i]).GetString()));
    }
    m_StrProgress.Format(SockPtText(L"DlgCustomSockPt_1243_0", L"选股进度完成%d%%"), 100);
    // Set to the end explicitly, since the last progress message may have reported less than 100
    // percent.
    m_Progress.SetPos(100);
    m_iSelected = int(aResult.GetSize());
    UpdateData(FALSE);
    const CString StrCaption = LgConvertTS(L"定制选股器");
    if (aResult.GetSize() > 0) {
        CString StrText;
        if (m_bBuySell) {
            StrText.Format(LgConvertTS(L"本次筛选结果数%d个商品，即将加入买卖筛选！"), int(aResult.GetSize()));
            TipsMessageBoxEx(m_hWnd, StrText, StrCaption, MB_YESNO | MB_ICONQUESTION);
        } else if (IsLine5Program()) {
            // At most 30000 go to the user block the server keeps; its answer adds them here.
            StrText = CDlgChooseStock::ResultsToBlockQuestion(int(aResult.GetSize()), m_TargetBlock.m_StrName);
            if (TipsMessageBoxEx(m_hWnd, StrText, StrCaption, MB_YESNO | MB_ICONQUESTION) == IDYES) {
                // The hits are kept in a member because the answer arrives later as kMsgSyncAdded,
                // when aResult no longer exists.
                m_aSentResults.RemoveAll();
                for (INT_PTR i = 0; i < aResult.GetSize() && i < CDlgChooseStock::kMaxResultsToBlock; ++i)
                    m_aSentResults.Add(aResult[i]);
                if (!CUserBlockManager::Instance()->SyncAddMearchToSvr(m_TargetBlock.m_StrName, m_aSentResults, m_hWnd, 0))
                    ShowToastMessage(LgConvertTS(L"选股结果加入板块失败！"), 0, kSockPtToastMs);
            }
        } else {
            StrText.Format(LgConvertTS(L"本次筛选结果数%d个商品，是否收入到板块【%s】中?"), int(aResult.GetSize()),
                           m_TargetBlock.m_StrName.GetString());
            if (TipsMessageBoxEx(m_hWnd, StrText, StrCaption, MB_YESNO | MB_ICONQUESTION) == IDYES) {
                CUserBlockManager* pBlocks = CUserBlockManager::Instance();
                // Here the block is filled directly, so its page can be shown as soon as the call
                // succeeds.
                if (pBlocks->AddMerchsToUserBlock(aResult, m_TargetBlock.m_StrName, TRUE, TRUE)) {
                    ShowTargetBlockPage();
                } else {
                    ShowToastMessage(LgConvertTS(L"选股结果加入板块失败！"), 0, kSockPtToastMs);
                }
            }
        }
    }
    // Reset only after the questions above are answered; until then the dialog still counts as
    // running and refuses to close.
    m_iRunning = 0;
    SetRunCaption(false);
    UpdateData(FALSE);
    ApplyRules();
    return 0;
}

// Second half of the server path that OnWorkerFinished begins. A zero wParam, or an answer when
// nothing was sent, adds nothing.
LRESULT CDlgCustomSockPt::OnResultsAddedToBlock(WPARAM wParam, LPARAM)
{
    if (!wParam || m_aSentResults.IsEmpty())
        return 0;
    CUserBlockManager* pBlocks = CUserBlockManager::Instance();
    pBlocks->AddMerchsToUserBlock(m_aSentResults, m_TargetBlock.m_StrName, TRUE, TRUE);
    ShowTargetBlockPage();
    return 0;
}

void CDlgCustomSockPt::ShowTargetBlockPage()
{
    // The watch-list page shows the user block that took the results.
    const T_Block* pBlock = CUserBlockManager::Instance()->GetBlock(m_TargetBlock.m_StrName);
    auto* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    // The block is looked up by name and may be missing, and the main window may not be a
    // CMainFrame; in both cases no page is opened.
    if (!pBlock || !pFrame)
        return;
    pFrame->ShowBlockInNamedPage(L"ZiXuanGu", T_BlockDesc::OfUserBlock(*pBlock), true);
}

// ---- commands and closing -------------------------------------------------------------------

BOOL CDlgCustomSockPt::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The buttons are dispatched here and not through the message map. Ids not handled below go to
    // the base class, which leads IDOK and IDCANCEL to OnOK and OnCancel.
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_ADD: OnAdd(); return TRUE;
        case IDC_DELETE: OnDelete(); return TRUE;
        case IDC_MODIFY: OnModify(); return TRUE;
        case IDC_SAVE: OnSave(); return TRUE;
        case IDC_LOAD: OnLoad(); return TRUE;
        case IDC_CHOOSE_RANGE: OnChooseRange(); return TRUE;
        case IDC_CHOOSE_BLOCK: OnChooseBlock(); return TRUE;
        case IDC_RUN: OnRun(); return TRUE;
        case IDC_BY_VALUE:
        case IDC_BY_FIELD:
            // Brings m_iCompareMode up to date with the radio button just clicked.
            UpdateData(TRUE);
            ApplyRules();
            return TRUE;
        default: break;
        }
    }
    // A new main field can change the unit and the operators on offer, so it needs the full
    // refresh; the other two boxes affect only what is enabled.
    if (code == CBN_SELCHANGE && id == IDC_FIELD) {
        OnFieldChanged();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && (id == IDC_CMP_FIELD || id == IDC_OPERATOR)) {
        ApplyRules();
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgCustomSockPt::PreTranslateMessage(MSG* pMsg)
{
    // Enter and Escape ask to close (refused while running), never the default key action.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) &&
        !(m_FieldTree.IsDropped() || m_CmpFieldTree.IsDropped())) {
        // Goes through OnClose and its running check. While a field tree is dropped down this
        // branch is skipped and the key is handled as usual.
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

// True means the request was refused and the user told; the caller must then return without
// closing.
bool CDlgCustomSockPt::RefuseWhileRunning()
{
    if (!m_iRunning)
        return false;
    SockPtToast(L"DlgCustomSockPt_1245_3", L"正在进行选股操作，请先停止选股才能执行这命令！");
    return true;
}

void CDlgCustomSockPt::OnClose()
{
    if (RefuseWhileRunning())
        return;
    // Calls the base class directly, because this class's own OnCancel would repeat the check.
    CDialogEx::OnCancel();
}

// Ends the dialog as cancelled too, so a caller cannot use IDOK to learn whether a run produced
// anything.
void CDlgCustomSockPt::OnOK()
{
    if (RefuseWhileRunning())
        return;
    CDialogEx::OnCancel();
}

void CDlgCustomSockPt::OnCancel()
{
    if (RefuseWhileRunning())
        return;
    CDialogEx::OnCancel();
}
