/*
 * Lists the local user blocks, returns a copy of the chosen one, and carries changes to them
 * through a request and answer cycle. A button handler collects the input, calls BeginRequest,
 * stores the m_StrPending names, and passes the result of AskServer to RequestSent. The answer
 * comes back as a window message whose handler lets TakeAnswer match it, then changes the store
 * from the pending names and refills the list. While m_uPendingAnswer is set, the buttons, OK and
 * Cancel are all refused, so the pending names belong to exactly one request.
 */
#include "dialog/blocks/DlgAddToBlock.h"

#include "app/AppServices.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "dialog/blocks/BlockDialogs.h"
#include "quotemodel/Language.h"

IMPLEMENT_DYNAMIC(CDlgAddToBlock, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgAddToBlock, CDialogEx)
    ON_BN_CLICKED(IDC_NEW, &CDlgAddToBlock::OnNewBlock)
    ON_BN_CLICKED(IDC_EDIT, &CDlgAddToBlock::OnEditBlock)
    ON_BN_CLICKED(IDC_DELETE, &CDlgAddToBlock::OnDeleteBlock)
    ON_NOTIFY(NM_DBLCLK, IDC_LIST, &CDlgAddToBlock::OnListDblClick)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, &CDlgAddToBlock::OnListItemChanged)
    ON_WM_DESTROY()
    ON_MESSAGE(UM_BlockAdded, &CDlgAddToBlock::OnBlockAdded)
    ON_MESSAGE(UM_BlockDeleted, &CDlgAddToBlock::OnBlockDeleted)
    ON_MESSAGE(UM_BlockRenamed, &CDlgAddToBlock::OnBlockRenamed)
END_MESSAGE_MAP()

CDlgAddToBlock::CDlgAddToBlock(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgAddToBlock::~CDlgAddToBlock() = default;

int CDlgAddToBlock::SelectBlock(T_Block& Block)
{
    CDlgAddToBlock Dlg;
    if (Dlg.DoModal() != IDOK)
        return 0;
    Block = Dlg.m_ChosenBlock;
    return 1;
}

void CDlgAddToBlock::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL CDlgAddToBlock::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    if (block_dialogs::CreateBlockImageList(m_ImageList))
        m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CRect rcList;
    m_List.GetClientRect(&rcList);
    // Leaves 4 pixels of the client width free but never goes below 40: a width of 300 gives 296,
    // a width of 30 gives 40.
    m_List.InsertColumn(0, L"", LVCFMT_LEFT, std::max(40, int(rcList.Width()) - 4));
    FillBlockList();
    UpdateButtons();
    return TRUE;
}

// The row's visible text has gone through LgConvertTS and may differ from the stored name, so
// store lookups must use this map instead of the item text.
CString CDlgAddToBlock::GetRowBlockName(int iRow) const
{
    const auto it = m_mapRowNames.find(iRow);
    return it == m_mapRowNames.end() ? CString() : it->second;
}

// A row is returned even when the store no longer knows its block; the record then stays as the
// caller passed it. Callers that start with a fresh T_Block therefore test for an empty name as
// well as for -1.
int CDlgAddToBlock::GetSelectedBlock(T_Block* pBlock)
{
    if (!::IsWindow(m_List.GetSafeHwnd()))
        return -1;
    const int iRow = m_List.GetNextItem(-1, LVNI_SELECTED);
    if (iRow < 0 || !pBlock)
        return iRow;
    if (const T_Block* pStored = CUserBlockManager::Instance()->GetBlock(GetRowBlockName(iRow)))
        *pBlock = *pStored;
    return iRow;
}

// Keeps the selection by name, then by row number, then falls back to row 0. With A, B, C listed
// and B just deleted from the store, no name matches and row 1 is selected again, now C. Had C at
// row 2 been deleted, 2 is not below the new count of 2, so row 0 is selected.
void CDlgAddToBlock::FillBlockList()
{
    T_Block Selected;
    // Must run before the map and the list are cleared, because it reads both.
    const int iSelectedBefore = GetSelectedBlock(&Selected);
    m_mapRowNames.clear();
    m_List.DeleteAllItems();
    CBlockArray aBlocks;
    CUserBlockManager::Instance()->GetBlocks(aBlocks);
    int iSelect = -1;
    for (int i = 0; i < int(aBlocks.GetSize()); ++i) {
        m_List.InsertItem(i, LgConvertTS(aBlocks[i].m_StrName), 2);
        m_mapRowNames[i] = aBlocks[i].m_StrName;
        if (iSelect < 0 && iSelectedBefore >= 0 && aBlocks[i].m_StrName == Selected.m_StrName)
            iSelect = i;
    }
    if (iSelect < 0)
        iSelect = iSelectedBefore >= 0 && iSelectedBefore < m_List.GetItemCount() ? iSelectedBefore : 0;
    // In an empty list iSelect is 0 and so is the count, so nothing is selected.
    if (iSelect < m_List.GetItemCount()) {
        m_List.SetItemState(iSelect, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_List.EnsureVisible(iSelect, FALSE);
    }
    // Called directly because an empty list selects nothing, and the buttons must still be brought
    // up to date.
    UpdateButtons();
}

// Delete needs a selected block that is not the default one and at least two rows, so the last
// remaining block cannot be deleted from here. Edit and OK need only a selection.
void CDlgAddToBlock::UpdateButtons()
{
    T_Block Block;
    const bool bSelected = GetSelectedBlock(&Block) >= 0;
    const bool bDefault = Block.m_StrName == CUserBlockManager::GetDefaultUserOptionsBlockName();
    auto Enable = [this](int iId, bool bOn) {
        if (CWnd* p = GetDlgItem(iId))
            p->EnableWindow(bOn ? TRUE : FALSE);
    };
    Enable(IDC_EDIT, bSelected);
    Enable(IDC_DELETE, bSelected && !bDefault && m_List.GetItemCount() >= 2);
    Enable(IDOK, bSelected);
}

// After a true result the caller must reach RequestSent, since the wait is already marked here and
// would otherwise never be released.
bool CDlgAddToBlock::BeginRequest(UINT uAnswer)
{
    // Another window's request waiting would make the store refuse this one without a word.
    if (m_uPendingAnswer || CBlockConfig::Instance()->IsSyncWaiting()) {
        ShowToastMessage(block_dialogs::WaitingText(), 0, 2000);
        return false;
    }
    m_uPendingAnswer = uAnswer;
    m_iWaitingSync = 0;
    return true;
}

void CDlgAddToBlock::RequestSent(int iSyncId)
{
    m_iWaitingSync = iSyncId;
    // A request that was not sent gets no answer. Without this reset the dialog would go on
    // waiting and refuse both OK and Cancel.
    if (!iSyncId)
        m_uPendingAnswer = 0;
}

// Both the message and the request id must match: while a rename with id 7 waits, a rename answer
// with id 6 or a delete answer is ignored and the wait goes on. True means only that the answer
// was the awaited one, so the handlers check m_bAnswerAgreed too.
bool CDlgAddToBlock::TakeAnswer(UINT uAnswer, WPARAM wParam, LPARAM lParam)
{
    if (!m_uPendingAnswer || m_uPendingAnswer != uAnswer || CBlockConfig::SyncRequestOf(lParam) != m_iWaitingSync)
        return false;
    // The wait ends before the time-out text is shown, so a repeated answer arriving meanwhile no
    // longer matches.
    m_uPendingAnswer = 0;
    m_iWaitingSync = 0;
    m_bAnswerAgreed = wParam != 0;
    if (CBlockConfig::IsSyncTimeOut(lParam)) {
        // A time-out counts as a refusal whatever WPARAM holds, so the local store stays
        // unchanged.
        m_bAnswerAgreed = false;
        TipsMessage(block_dialogs::NoAnswerText(), MB_OK);
    }
    return true;
}

void CDlgAddToBlock::OnDestroy()
{
    // An answer arriving after the dialog went reaches nobody.
    if (CBlockConfig* pConfig = CBlockConfig::PureInstance())
        pConfig->ForgetSyncWnd(GetSafeHwnd());
    m_uPendingAnswer = 0;
    m_iWaitingSync = 0;
    CDialogEx::OnDestroy();
}

void CDlgAddToBlock::OnOK()
{
    if (m_uPendingAnswer) {
        ShowToastMessage(block_dialogs::WaitingText(), 0, 2000);
        return;
    }
    // Only the row is asked for here. GetSelectedBlock does not tell whether the store still has
    // the block, so the lookup is made separately below.
    const int iRow = GetSelectedBlock(nullptr);
    if (iRow < 0)
        return;
    // A block deleted elsewhere since the list was filled: the user chooses again.
    const T_Block* pStored = CUserBlockManager::Instance()->GetBlock(GetRowBlockName(iRow));
    if (!pStored) {
        ShowToastMessage(block_dialogs::GoneText(), 0, 2000);
        FillBlockList();
        return;
    }
    // Copied because the pointer belongs to the store, while the choice is read after the dialog
    // has ended.
    m_ChosenBlock = *pStored;
    EndDialog(IDOK);
}

// Closing during a wait would unregister the window in OnDestroy, and a change the server agreed
// to would then not reach the local store.
void CDlgAddToBlock::OnCancel()
{
    if (m_uPendingAnswer) {
        ShowToastMessage(block_dialogs::WaitingText(), 0, 2000);
        return;
    }
    CDialogEx::OnCancel();
}

void CDlgAddToBlock::OnListDblClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // A double-click beside the rows may leave nothing selected; OnOK returns without closing in
    // that case.
    OnOK();
}

void CDlgAddToBlock::OnListItemChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    UpdateButtons();
}

bool CDlgAddToBlock::DefineBlock(T_Block& Block, bool bEdit)
{
    return block_dialogs::RunBlockDefinition(this, Block, bEdit);
}

int CDlgAddToBlock::Ask(const CString& StrText)
{
    return TipsMessage(StrText, MB_YESNO);
}

int CDlgAddToBlock::ServerBlockId(const CString& StrName)
{
    return block_dialogs::FindServerBlockId(StrName);
}

// The id is read right after a successful send, while this request is the waiting one. An unknown
// uAnswer sends nothing and yields 0, which RequestSent treats as not sent.
int CDlgAddToBlock::AskServer(UINT uAnswer, const CString& StrName, const CString& StrOldName, int iServerId)
{
    CBlockConfig* pConfig = CBlockConfig::Instance();
    bool bSent = false;
    switch (uAnswer) {
    case UM_BlockAdded: bSent = pConfig->SyncAddUserBlockToSvr(StrName, GetSafeHwnd()); break;
    case UM_BlockRenamed: bSent = pConfig->SyncModUserBlockToSvr(StrName, StrOldName, GetSafeHwnd()); break;
    case UM_BlockDeleted: bSent = pConfig->SyncDelUserBlockToSvr(StrName, iServerId, GetSafeHwnd()); break;
    default: break;
    }
    return bSent ? pConfig->GetWaitingSyncId() : 0;
}

void CDlgAddToBlock::OnNewBlock()
{
    // Checked before the definition dialog opens, so nothing is typed in vain; BeginRequest checks
    // again afterwards and also covers requests of other windows.
    if (m_uPendingAnswer) {
        ShowToastMessage(block_dialogs::WaitingText(), 0, 2000);
        return;
    }
    T_Block Block;
    if (!DefineBlock(Block, false) || Block.m_StrName.IsEmpty())
        return;
    if (!BeginRequest(UM_BlockAdded))
        return;
    m_StrPendingNewName = Block.m_StrName;
    m_StrPendingShortName = Block.m_StrShortName;
    // AskServer uses the server id only for a delete, so -1 merely fills the place.
    RequestSent(AskServer(UM_BlockAdded, m_StrPendingNewName, CString(), -1));
}

void CDlgAddToBlock::OnEditBlock()
{
    if (m_uPendingAnswer) {
        ShowToastMessage(block_dialogs::WaitingText(), 0, 2000);
        return;
    }
    T_Block Block;
    if (GetSelectedBlock(&Block) < 0 || Block.m_StrName.IsEmpty())
        return;
    // Saved first because DefineBlock overwrites the name in Block, and the request needs both the
    // old and the new one.
    const CString StrOld = Block.m_StrName;
    if (!DefineBlock(Block, true) || Block.m_StrName.IsEmpty())
        return;
    if (!BeginRequest(UM_BlockRenamed))
        return;
    m_StrPendingOldName = StrOld;
    m_StrPendingNewName = Block.m_StrName;
    m_StrPendingShortName = Block.m_StrShortName;
    RequestSent(AskServer(UM_BlockRenamed, m_StrPendingNewName, m_StrPendingOldName, -1));
}

void CDlgAddToBlock::OnDeleteBlock()
{
    if (m_uPendingAnswer) {
        ShowToastMessage(block_dialogs::WaitingText(), 0, 2000);
        return;
    }
    T_Block Block;
    if (GetSelectedBlock(&Block) < 0 || Block.m_StrName.IsEmpty())
        return;
    CString StrAsk;
    // The converted name is a temporary that lives until the end of this statement, long enough
    // for Format to read its buffer.
    StrAsk.Format(CLanguage::GetInistance().TranslateText(L"DlgAddToBlock_209_0", L"您确认删除板块[%s]？"),
                  LgConvertTS(Block.m_StrName).GetString());
    if (Ask(StrAsk) != IDYES)
        return;
    // Looked up after the question was answered, since the store may have changed while it was
    // open. The test order matters: for a block that is gone, BeginRequest is not called and no
    // wait is marked.
    const T_Block* pStored = CUserBlockManager::Instance()->GetBlock(Block.m_StrName);
    if (!pStored || !BeginRequest(UM_BlockDeleted))
        return;
    m_StrPendingOldName = Block.m_StrName;
    RequestSent(AskServer(UM_BlockDeleted, m_StrPendingOldName, CString(), pStored->m_iServerId));
}

// Builds the record from the pending names, not from the list, and adds the id from the server's
// block list. The result is 1 when the store was changed and 0 when the answer was not awaited or
// not agreed.
LRESULT CDlgAddToBlock::OnBlockAdded(WPARAM wParam, LPARAM lParam)
{
    if (!TakeAnswer(UM_BlockAdded, wParam, lParam) || !m_bAnswerAgreed)
        return 0;
    T_Block Block;
    Block.m_StrName = m_StrPendingNewName;
    Block.m_StrShortName = m_StrPendingShortName;
    Block.m_iServerId = ServerBlockId(m_StrPendingNewName);
    CUserBlockManager::Instance()->ResetUserBolckHeader(Block, TRUE);
    FillBlockList();
    return 1;
}

LRESULT CDlgAddToBlock::OnBlockDeleted(WPARAM wParam, LPARAM lParam)
{
    if (!TakeAnswer(UM_BlockDeleted, wParam, lParam) || !m_bAnswerAgreed)
        return 0;
    CUserBlockManager::Instance()->DelUserBlock(m_StrPendingOldName, TRUE);
    FillBlockList();
    return 1;
}

LRESULT CDlgAddToBlock::OnBlockRenamed(WPARAM wParam, LPARAM lParam)
{
    if (!TakeAnswer(UM_BlockRenamed, wParam, lParam) || !m_bAnswerAgreed)
        return 0;
    CUserBlockManager* pStore = CUserBlockManager::Instance();
    // The rename keeps the block's colour and head type; the name and its initials change.
    T_Block Block;
    // Starts from the stored record so that values the rename does not touch survive; if the old
    // block is gone, the defaults of T_Block apply.
    if (const T_Block* pOld = pStore->GetBlock(m_StrPendingOldName))
        Block = *pOld;
    Block.m_StrName = m_StrPendingNewName;
    // An empty short name keeps the previous one: renaming with the field left blank changes only
    // the name.
    if (!m_StrPendingShortName.IsEmpty())
        Block.m_StrShortName = m_StrPendingShortName;
    Block.m_StrOldName = m_StrPendingOldName;
    pStore->ModifyUserBlock(m_StrPendingOldName, Block, TRUE);
    FillBlockList();
    return 1;
}
