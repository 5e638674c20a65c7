/*
 * Fills a list box with the user blocks from CUserBlockManager and keeps the two in step as blocks
 * are added or removed. A change goes to the manager first and then to the list row, after which
 * SelectLast picks a row and UpdateDeleteButton recomputes the button. The chosen row reaches the
 * caller through m_BlockDesc, which OnOK fills.
 */
#include "dialog/screening/DlgChooseStockBlock.h"

#include "centerhub/UserBlockManager.h"
#include "dialog/blocks/BlockDialogs.h"
#include "quotemodel/Language.h"

IMPLEMENT_DYNAMIC(CDlgChooseStockBlock, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgChooseStockBlock, CDialogEx)
    ON_BN_CLICKED(IDC_NEW, &CDlgChooseStockBlock::OnNewBlock)
    ON_BN_CLICKED(IDC_DELETE, &CDlgChooseStockBlock::OnDeleteBlock)
    ON_LBN_SELCHANGE(IDC_LIST, &CDlgChooseStockBlock::OnListSelChange)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgChooseStockBlock::CDlgChooseStockBlock(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgChooseStockBlock::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL CDlgChooseStockBlock::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    CBlockArray aBlocks;
    CUserBlockManager::Instance()->GetBlocks(aBlocks);
    for (int i = 0; i < int(aBlocks.GetSize()); ++i)
        m_List.AddString(aBlocks[i].m_StrName);
    // SetCurSel sends no LBN_SELCHANGE, so OnListSelChange does not run here and the delete button
    // has to be updated explicitly.
    if (m_List.GetCount() > 0)
        m_List.SetCurSel(0);
    UpdateDeleteButton();
    return TRUE;
}

// With one block or none the button goes off without asking the manager. With several blocks and
// no selection it stays on, and OnDeleteBlock then returns without doing anything.
void CDlgChooseStockBlock::UpdateDeleteButton()
{
    CWnd* pDelete = GetDlgItem(IDC_DELETE);
    if (!pDelete)
        return;
    bool bEnable = m_List.GetCount() > 1;
    const int iSel = m_List.GetCurSel();
    if (bEnable && iSel != LB_ERR) {
        CString StrName;
        m_List.GetText(iSel, StrName);
        bEnable = !CUserBlockManager::Instance()->IsServerBlock(StrName);
    }
    pDelete->EnableWindow(bEnable ? TRUE : FALSE);
}

void CDlgChooseStockBlock::SelectLast()
{
    if (m_List.GetCount() > 0)
        m_List.SetCurSel(m_List.GetCount() - 1);
    UpdateDeleteButton();
}

bool CDlgChooseStockBlock::DefineBlock(T_Block& Block)
{
    // The definition dialog takes its own typing: this one does not count meanwhile.
    CKbSpiritDlgCounter::Decrease();
    const bool bOk = block_dialogs::RunBlockDefinition(this, Block, false);
    // Must run whatever the definition dialog answered, so the result is held in bOk until the
    // count is restored.
    CKbSpiritDlgCounter::Increase();
    return bOk;
}

int CDlgChooseStockBlock::Ask(const CString& StrText, const CString& StrCaption)
{
    return TipsMessageBoxEx(GetSafeHwnd(), StrText, StrCaption, MB_YESNO | MB_ICONWARNING);
}

void CDlgChooseStockBlock::ShowRefusal(const CString& StrText) { ShowToastMessageAt(GetSafeHwnd(), StrText, 0, 2000); }

void CDlgChooseStockBlock::OnNewBlock()
{
    T_Block Block;
    if (DefineBlock(Block) && !Block.m_StrName.IsEmpty()) {
        CUserBlockManager::Instance()->ResetUserBolckHeader(Block, TRUE, TRUE, TRUE, nullptr);
        m_List.AddString(Block.m_StrName);
    }
    // Runs after a cancelled definition too, so the selection moves to the last row either way.
    SelectLast();
}

void CDlgChooseStockBlock::OnDeleteBlock()
{
    const int iSel = m_List.GetCurSel();
    if (iSel == LB_ERR)
        return;
    // The rule is checked again here rather than left to the button state: a list of one row turns
    // the button off and keeps its block.
    if (m_List.GetCount() <= 1) {
        if (CWnd* pDelete = GetDlgItem(IDC_DELETE))
            pDelete->EnableWindow(FALSE);
        return;
    }
    CString StrName;
    // The manager deletes by name, so the name is read while the row still exists.
    m_List.GetText(iSel, StrName);
    const CLanguage& Language = CLanguage::GetInistance();
    if (CUserBlockManager::Instance()->IsServerBlock(StrName)) {
        ShowRefusal(Language.TranslateText(L"dlgchoosestockblock_179_0", L"无法删除服务器同步板块！"));
        return;
    }
    if (Ask(Language.TranslateText(L"dlgchoosestockblock_183_0", L"确定删除板块?"),
            Language.TranslateText(L"dlgchoosestockblock_183_1", L"删除板块")) != IDYES)
        return;
    CUserBlockManager::Instance()->DelUserBlock(StrName, 1, TRUE, TRUE, nullptr);
    m_List.DeleteString(UINT(iSel));
    SelectLast();
}

void CDlgChooseStockBlock::OnListSelChange() { UpdateDeleteButton(); }

void CDlgChooseStockBlock::OnClose() { OnCancel(); }

// With no row selected the dialog still closes with IDOK and m_BlockDesc stays as it was, so a
// caller has to look at the record and not just at the return value.
void CDlgChooseStockBlock::OnOK()
{
    const int iSel = m_List.GetCurSel();
    if (m_List.GetCount() > 0 && iSel != LB_ERR) {
        m_List.GetText(iSel, m_BlockDesc.m_StrBlockName);
        m_BlockDesc.m_eType = T_BlockDesc::EBTUserBlock;
    }
    CDialogEx::OnOK();
}
