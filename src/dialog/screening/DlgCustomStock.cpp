/*
 * Collects conditions and merchandise, hands both to the screening engine and files what it finds
 * into the chosen user block. The engine is created once the window exists, OnRun refuses to start
 * without conditions, merchandise and an existing target block, and the engine answers with posted
 * UM_SELECT_STOCK messages that OnSelectStock handles on the UI thread. The running flag ties this
 * together: while it is set, the run button asks to stop and closing the dialog asks first. Only
 * the end message clears it, not the request to stop.
 */
#include "dialog/screening/DlgCustomStock.h"
#include "commonlib/Thread.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "centerhub/ReportScheme.h"
#include "centerhub/UserBlockManager.h"
#include "dialog/blocks/BlockDialogs.h"
#include "dialog/blocks/DlgAddToBlock.h"
#include "dialog/formula/DlgChooseStockVar.h"
#include "dialog/screening/DlgCustomCondition.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "stores/BlockDesc.h"

namespace {

// Zero-based index into the image list that OnInitDialog gives the field list.
constexpr int kCsFieldImage = 2;
constexpr int kCsToastMs = 2000;

CString CsText(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

void CsToast(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    ShowToastMessage(CsText(pszKey, pszDefault), 0, kCsToastMs);
}

// A yes/no question captioned with the application's name.
bool CsAskYes(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return TipsMessageBox(CsText(pszKey, pszDefault), AfxGetAppName(), MB_YESNO | MB_ICONQUESTION, true) == IDYES;
}

} // namespace

// Button clicks are absent from the map because OnCommand dispatches them itself.
IMPLEMENT_DYNAMIC(CDlgCustomStock, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgCustomStock, CDialogEx)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_NOTIFY(NM_DBLCLK, IDC_FIELDS, &CDlgCustomStock::OnFieldDblClick)
    ON_MESSAGE(UM_SELECT_STOCK, &CDlgCustomStock::OnSelectStock)
END_MESSAGE_MAP()

CDlgCustomStock::CDlgCustomStock(CWnd* pParent) : CDialogEx(IDD, pParent) {}

// Stop can reach the same engine several times, from AskStop, from OnDestroy and from here, so it
// has to tolerate repeated calls.
CDlgCustomStock::~CDlgCustomStock()
{
    if (m_pEngine)
        m_pEngine->Stop();
}

// The engine gets the window handle at construction, so this must run after the window exists;
// OnInitDialog calls it, not the constructor.
std::unique_ptr<CSelectStockCenter> CDlgCustomStock::CreateEngine()
{
    return std::make_unique<CSelectStockCenter>(m_hWnd);
}

// Cell is both the editor's starting content and its result. It is filled from the editor only on
// IDOK, so after a cancel the caller can drop it or keep its old condition.
INT_PTR CDlgCustomStock::EditCondition(int iMode, T_CustomCdtCell& Cell, const CString& StrName, const CString& StrUnit)
{
    CDlgCustomCondition Dlg(this);
    Dlg.Setup(iMode, Cell, StrName, StrUnit);
    const INT_PTR iResult = Dlg.DoModal();
    if (iResult == IDOK)
        Dlg.GetCondition(Cell);
    return iResult;
}

bool CDlgCustomStock::ChooseMerchs(CArray<CMerch*, CMerch*>& aMerchs)
{
    return ::ChooseStocksByDialog(aMerchs, 1, 0, this) != 0;
}

void CDlgCustomStock::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FIELDS, m_FieldList);
    DDX_Control(pDX, IDC_CONDITIONS, m_ConditionList);
    DDX_Control(pDX, IDC_MERCHS, m_MerchList);
    DDX_Text(pDX, IDC_MERCH_COUNT, m_iMerchCount);
    DDX_Text(pDX, IDC_SELECTED_COUNT, m_iSelectedCount);
    // DDX_Radio stores the position of the checked button within its group, not its control id.
    // The tab order in the dialog resource must therefore keep AND before OR, and the field groups
    // in the order of E_FieldGroup: with the quote group checked, m_iFieldGroup becomes 1.
    DDX_Radio(pDX, IDC_ALL_AND, m_iLogic);
    DDX_Radio(pDX, IDC_GROUP_BASIC, m_iFieldGroup);
}

BOOL CDlgCustomStock::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    TranslateCustomCdtCellUnits();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    // DoDataExchange does not cover the progress bar, so it is attached by hand.
    m_Progress.SubclassDlgItem(IDC_PROGRESS, this);
    if (block_dialogs::CreateBlockImageList(m_Images))
        m_FieldList.SetImageList(&m_Images, LVSIL_SMALL);
    m_FieldList.ModifyStyle(LVS_TYPEMASK, LVS_SMALLICON);
    FillFields();
    FillMerchs();
    m_pEngine = CreateEngine();
    UpdateData(FALSE);
    return TRUE;
}

// ---- lists ----------------------------------------------------------------------------------

void CDlgCustomStock::FillFields()
{
    m_FieldList.DeleteAllItems();
    // The item data carries the field id, which OnAdd reads back; the row text is only a caption.
    auto AddRow = [this](const CString& StrName, int iFieldId) {
        const int iRow = m_FieldList.InsertItem(m_FieldList.GetItemCount(), StrName, kCsFieldImage);
        m_FieldList.SetItemData(iRow, DWORD_PTR(iFieldId));
    };
    const CLanguage& Language = CLanguage::GetInistance();
    if (m_iFieldGroup == EFGBasic) {
        for (const T_CdtFieldUnit& Field : gCdtBasicDataFields)
            AddRow(GetCdtFieldCaption(Field.fieldId), Field.fieldId);
    } else if (m_iFieldGroup == EFGQuote) {
        for (const T_CdtFieldUnit& Field : gCdtQuoteFields)
            AddRow(GetCdtFieldCaption(Field.fieldId), Field.fieldId);
    } else {
        // Indicator ids follow from position: the first name gets kCdtIndicatorFirstId, the third
        // kCdtIndicatorFirstId + 2. Reordering gCdtIndicatorNames would change which id a name
        // stands for.
        for (int i = 0; i < kCdtIndicatorCount; ++i)
            AddRow(Language.TranslateText(gCdtIndicatorNames[size_t(i)], gCdtIndicatorNames[size_t(i)]),
                   kCdtIndicatorFirstId + i);
    }
}

void CDlgCustomStock::FillMerchs()
{
    m_MerchList.ResetContent();
    for (CMerch* pMerch : m_aMerchs)
        m_MerchList.AddString(block_dialogs::MerchShownName(pMerch));
    m_iMerchCount = int(m_aMerchs.size());
    // Writes the one control directly; UpdateData(FALSE) would also write the radio members back
    // over the buttons.
    if (GetSafeHwnd())
        SetDlgItemInt(IDC_MERCH_COUNT, UINT(m_iMerchCount));
}

void CDlgCustomStock::FillConditions()
{
    // The selection is kept by row number, not by condition. Deleting row 1 of three selects row 1
    // again, now the former row 2; deleting row 2 leaves two rows, 2 is out of range, and row 0 is
    // selected.
    const int iOld = m_ConditionList.GetCurSel();
    m_ConditionList.ResetContent();
    for (INT_PTR i = 0; i < m_aConditions.GetSize(); ++i) {
        const int iRow = m_ConditionList.AddString(GetCustomCdtCellText(m_aConditions[i]));
        m_ConditionList.SetItemData(iRow, DWORD_PTR(i));
    }
    if (m_ConditionList.GetCount() > 0)
        m_ConditionList.SetCurSel(iOld >= 0 && iOld < m_ConditionList.GetCount() ? iOld : 0);
}

// ---- conditions -----------------------------------------------------------------------------

void CDlgCustomStock::OnAdd()
{
    const int iRow = m_FieldList.GetNextItem(-1, LVNI_SELECTED);
    if (iRow < 0) {
        CsToast(L"dlgcustomstock_309_0", L"请选择条件");
        return;
    }
    // Operator -1 and value 0 are just the editor's starting point; the cell joins m_aConditions
    // only after IDOK.
    T_CustomCdtCell Cell;
    Cell.m_iFieldId = int(m_FieldList.GetItemData(iRow));
    Cell.m_iCmp = -1;
    Cell.m_fValue = 0;
    // Indicator fields are offered without a unit.
    const CString StrUnit = m_iFieldGroup == EFGOther ? CString() : GetCdtFieldUnit(Cell.m_iFieldId);
    if (EditCondition(CDlgCustomCondition::EMAdd, Cell, m_FieldList.GetItemText(iRow, 0), StrUnit) != IDOK)
        return;
    m_aConditions.Add(Cell);
    const int iItem = m_ConditionList.AddString(GetCustomCdtCellText(Cell));
    // The item data is the index of the condition just added: with two already there, the third
    // gets 3 - 1 = 2.
    m_ConditionList.SetItemData(iItem, DWORD_PTR(m_aConditions.GetSize() - 1));
}

void CDlgCustomStock::OnModify()
{
    const int iRow = m_ConditionList.GetCurSel();
    // The row number is used directly as the index into m_aConditions, so nothing happens when
    // list and array differ in length.
    if (iRow < 0 || m_ConditionList.GetCount() != int(m_aConditions.GetSize()))
        return;
    // The editor works on a copy, and the stored condition is replaced only on IDOK.
    T_CustomCdtCell Cell = m_aConditions[iRow];
    if (EditCondition(CDlgCustomCondition::EMModify, Cell, GetCustomCdtCellName(Cell), GetCustomCdtCellUnit(Cell)) ==
        IDOK)
        m_aConditions[iRow] = Cell;
    FillConditions();
}

void CDlgCustomStock::OnDelete()
{
    const int iRow = m_ConditionList.GetCurSel();
    if (iRow < 0 || m_ConditionList.GetCount() != int(m_aConditions.GetSize()))
        return;
    if (!CsAskYes(L"dlgcustomstock_406_0", L"确认删除?"))
        return;
    // Later conditions move down by one, so the rows are rebuilt to give them fresh text and item
    // data.
    m_aConditions.RemoveAt(iRow);
    FillConditions();
}

void CDlgCustomStock::OnFieldDblClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    OnAdd();
}

// ---- merchandise and target -----------------------------------------------------------------

void CDlgCustomStock::OnChooseMerchs()
{
    CArray<CMerch*, CMerch*> aChosen;
    // A new choice adds to the merchandise already held; only OnClearMerchs removes any. Null
    // entries are skipped, since FillMerchs and the engine's request use the set as it is.
    if (ChooseMerchs(aChosen))
        for (INT_PTR i = 0; i < aChosen.GetSize(); ++i)
            if (aChosen[i])
                m_aMerchs.insert(aChosen[i]);
    FillMerchs();
}

void CDlgCustomStock::OnClearMerchs()
{
    if (!CsAskYes(L"dlgcustomstock_444_0", L"确认清空所有商品?"))
        return;
    m_aMerchs.clear();
    FillMerchs();
}

void CDlgCustomStock::OnChooseBlock()
{
    // Chosen into a local, so a cancelled dialog keeps the earlier target.
    T_Block Block;
    if (CDlgAddToBlock::SelectBlock(Block))
        m_TargetBlock = Block;
}

// ---- the run --------------------------------------------------------------------------------

void CDlgCustomStock::OnRun()
{
    if (m_iRunning) {
        AskStop();
        return;
    }
    // Brings the AND/OR choice into m_iLogic before the request is built.
    UpdateData(TRUE);
    if (m_aConditions.GetSize() == 0) {
        CsToast(L"dlgcustomstock_266_0", L"请设置选股条件.");
        return;
    }
    if (m_aMerchs.empty()) {
        CsToast(L"dlgcustomstock_273_0", L"请设置选股商品.");
        return;
    }
    // The name alone is not enough: the block is looked up again, as it may have gone since it was
    // chosen.
    if (m_TargetBlock.m_StrName.IsEmpty() || !CUserBlockManager::Instance()->GetBlock(m_TargetBlock.m_StrName)) {
        CsToast(L"dlgcustomstock_282_0", L"请设置选股入板块!");
        return;
    }
    if (!m_pEngine)
        return;
    SetDlgItemText(IDC_RUN, CsText(L"dlgcustomstock_507_0", L"停止选股"));
    m_Progress.SetRange32(0, int(m_aMerchs.size()));
    m_Progress.SetPos(0);
    // The request holds its own copies of the merchandise and conditions. The radio index is
    // inverted for it: AND is 0 and gives m_iAllConditions 1, OR is 1 and gives 0.
    T_ConditionSelectRequest Req;
    Req.m_aMerchs = m_aMerchs;
    Req.m_aConditions.Copy(m_aConditions);
    Req.m_iAllConditions = m_iLogic == 0 ? 1 : 0;
    m_pEngine->SetConditionRequest(Req);
    m_iRunning = 1;
    m_pEngine->Start();
}

// True means the caller may go on, not that the engine has ended: m_iRunning and the button
// caption stay as they are until OnSelectStock handles the end message.
bool CDlgCustomStock::AskStop()
{
    if (!m_iRunning)
        return true;
    if (!CsAskYes(L"dlgcustomstock_535_0", L"是否停止选股?"))
        return false;
    // The engine leaves after its current merchandise and still posts its end.
    if (m_pEngine)
        m_pEngine->Stop();
    return true;
}

LRESULT CDlgCustomStock::OnSelectStock(WPARAM wParam, LPARAM lParam)
{
    // The message owns its heap-allocated text. Taking it over first frees it on every return
    // below; a null pointer counts as empty text.
    const std::unique_ptr<CString> pText(reinterpret_cast<CString*>(wParam));
    const CString StrText = pText ? *pText : CString();
    if (lParam == ESSNProgress) {
        m_Progress.StepIt();
        CString StrShown;
        StrShown.Format(L"%s [%s]", StrText.GetString(), m_Progress.GetPosText().GetString());
        m_Progress.SetText(StrShown);
        return 0;
    }
    // Anything other than progress is taken as the end of the run. A stopped run arrives here too,
    // so whatever result it has is also added to the block.
    m_Progress.SetForeColour(RGB(0, 255, 0));
    m_Progress.SetPos(0);
    m_Progress.SetText(CString());
    m_Progress.RedrawWindow();
    m_Progress.SetText(StrText);
    if (!m_pEngine)
        return 0;
    m_iRunning = 0;
    CSelectMerchSet aResult;
    m_pEngine->GetResult(aResult);
    SetDlgItemText(IDC_RUN, CsText(L"dlgcustomstock_564_0", L"执行选股"));
    m_iSelectedCount = int(aResult.size());
    SetDlgItemInt(IDC_SELECTED_COUNT, UINT(m_iSelectedCount));
    // Desc serves twice: its merchandise goes into the block, and then it is shown in the quote
    // list. An empty result brings no failure message.
    T_BlockDesc Desc = T_BlockDesc::OfUserBlock(m_TargetBlock.m_StrName);
    for (CMerch* pMerch : aResult)
        Desc.m_aMerchs.Add(pMerch);
    // Saved and told, so the block keeps what the run found.
    if (!CUserBlockManager::Instance()->AddMerchsToUserBlock(Desc.m_aMerchs, m_TargetBlock.m_StrName, TRUE, TRUE) &&
        !Desc.m_aMerchs.IsEmpty())
        ShowToastMessage(LgConvertTS(L"选股结果加入板块失败！"), 0, kCsToastMs);
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd())) {
        pFrame->ShowBlockInReport(Desc, false);
        // Showing the block activates its page in the frame, which this modal dialog keeps
        // disabled: the dialog takes the activation back, so its keys still reach it.
        if (::IsWindow(m_hWnd) && (GetStyle() & WS_VISIBLE))
            SetActiveWindow();
    }
    return 0;
}

// ---- commands and closing -------------------------------------------------------------------

BOOL CDlgCustomStock::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_ADD: OnAdd(); return TRUE;
        case IDC_MODIFY: OnModify(); return TRUE;
        case IDC_DELETE: OnDelete(); return TRUE;
        case IDC_CHOOSE_MERCHS: OnChooseMerchs(); return TRUE;
        case IDC_CLEAR_MERCHS: OnClearMerchs(); return TRUE;
        case IDC_CHOOSE_BLOCK: OnChooseBlock(); return TRUE;
        case IDC_RUN: OnRun(); return TRUE;
        case IDC_GROUP_BASIC:
        case IDC_GROUP_QUOTE:
        case IDC_GROUP_OTHER:
            // The new group must be read into m_iFieldGroup before FillFields, which chooses its
            // fields by it.
            UpdateData(TRUE);
            FillFields();
            return TRUE;
        case IDC_ALL_AND:
        case IDC_ALL_OR:
            UpdateData(TRUE);
            return TRUE;
        default: break;
        }
    }
    if (id == IDC_CONDITIONS && code == LBN_DBLCLK) {
        OnModify();
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

// Enter closes the dialog through the base OnCancel, just as cancelling does; the results were
// already delivered when the run ended.
void CDlgCustomStock::OnOK()
{
    if (AskStop())
        CDialogEx::OnCancel();
}

void CDlgCustomStock::OnCancel()
{
    if (AskStop())
        CDialogEx::OnCancel();
}

void CDlgCustomStock::OnClose()
{
    if (AskStop())
        CDialogEx::OnCancel();
}

void CDlgCustomStock::OnDestroy()
{
    if (m_pEngine)
        m_pEngine->Stop();
    // The engine's messages still queued for this window own their texts.
    MSG Msg;
    // PeekMessage returns WM_QUIT whatever the filter range. The loop must leave before the delete
    // then, because that message's wParam is an exit code, not a CString pointer.
    while (::PeekMessageW(&Msg, m_hWnd, UM_SELECT_STOCK, UM_SELECT_STOCK, PM_REMOVE)) {
        if (KeepPendingQuit(Msg))
            break;
        delete reinterpret_cast<CString*>(Msg.wParam);
    }
    CDialogEx::OnDestroy();
}
