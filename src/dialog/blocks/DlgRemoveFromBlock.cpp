/*
 * Lists the user blocks that hold one merchandise and gives back the stored names of those the
 * user ticks. SelectBlocks sets the merchandise before the dialog runs, because OnInitDialog fills
 * the list from it. FillList keeps the stored names beside the rows, and OnOK goes back from a
 * ticked row to its name through the item data.
 */
#include "dialog/blocks/DlgRemoveFromBlock.h"

#include "app/AppServices.h"
#include "centerhub/UserBlockManager.h"
#include "dialog/blocks/BlockDialogs.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

IMPLEMENT_DYNAMIC(CDlgRemoveFromBlock, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgRemoveFromBlock, CDialogEx)
    ON_BN_CLICKED(IDC_TICK_ALL, &CDlgRemoveFromBlock::OnTickAll)
    ON_BN_CLICKED(IDC_TICK_NONE, &CDlgRemoveFromBlock::OnTickNone)
END_MESSAGE_MAP()

CDlgRemoveFromBlock::CDlgRemoveFromBlock(CWnd* pParent) : CDialogEx(IDD, pParent) {}

// aNames is replaced on OK and left alone otherwise. OnOK refuses an empty choice, so a result of
// 1 comes with at least one name.
int CDlgRemoveFromBlock::SelectBlocks(CMerch* pMerch, CStringArray& aNames)
{
    if (!pMerch)
        return 0;
    CDlgRemoveFromBlock Dlg(AfxGetMainWnd());
    Dlg.SetMerch(pMerch);
    if (Dlg.DoModal() != IDOK)
        return 0;
    aNames.Copy(Dlg.m_aChosenNames);
    return 1;
}

void CDlgRemoveFromBlock::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL CDlgRemoveFromBlock::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    if (!m_pMerch) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    if (block_dialogs::CreateBlockImageList(m_ImageList))
        m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
    m_List.InsertColumn(0, LgConvertTS(L"板块简称"), LVCFMT_LEFT);
    m_List.InsertColumn(1, LgConvertTS(L"板块名称"), LVCFMT_LEFT);
    m_List.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
    m_List.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
    // Takes in both -1 for no store and 0 for no blocks; ending here with IDCANCEL makes
    // SelectBlocks return 0.
    if (FillList() <= 0) {
        ShowToastMessage(LgConvertTS(L"该商品不属于任何自选板块！"), 0, 2000);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // The short names beside the check boxes and images are not cut; the names take the rest.
    const int iHeader = m_List.GetColumnWidth(0);
    // LVSCW_AUTOSIZE looks at the rows and not at the header, so the header's width is the lower
    // limit: a header of 80 with rows of 60 gives 80, with rows of 120 it gives 120.
    m_List.SetColumnWidth(0, LVSCW_AUTOSIZE);
    if (m_List.GetColumnWidth(0) < iHeader)
        m_List.SetColumnWidth(0, iHeader);
    m_List.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
    CString StrCaption;
    GetWindowText(StrCaption);
    SetWindowTextEx(StrCaption + L" [" + block_dialogs::MerchShownName(m_pMerch) + L"]");
    return TRUE;
}

int CDlgRemoveFromBlock::FillList()
{
    m_List.DeleteAllItems();
    m_aRowNames.RemoveAll();
    CUserBlockManager* pStore = CUserBlockManager::Instance();
    if (!pStore)
        return -1;
    CArray<T_Block*, T_Block*> aBlocks;
    pStore->GetBlockByMerch(m_pMerch, aBlocks);
    for (int i = 0; i < int(aBlocks.GetSize()); ++i) {
        const int iRow = m_List.InsertItem(i, aBlocks[i]->m_StrShortName, 1);
        if (iRow < 0)
            continue;
        m_List.SetItemText(iRow, 1, LgConvertTS(aBlocks[i]->m_StrName));
        // Add returns the name's own index, which differs from i once an insertion has failed: if
        // the second of three fails, the third name has index 1.
        m_List.SetItemData(iRow, DWORD_PTR(m_aRowNames.Add(aBlocks[i]->m_StrName)));
    }
    return int(aBlocks.GetSize());
}

void CDlgRemoveFromBlock::OnTickAll()
{
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        m_List.SetCheck(i, TRUE);
}

void CDlgRemoveFromBlock::OnTickNone()
{
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        m_List.SetCheck(i, FALSE);
}

void CDlgRemoveFromBlock::OnOK()
{
    m_aChosenNames.RemoveAll();
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        if (m_List.GetCheck(i)) {
            const INT_PTR iName = INT_PTR(m_List.GetItemData(i));
            if (iName >= 0 && iName < m_aRowNames.GetSize())
                m_aChosenNames.Add(m_aRowNames[iName]);
        }
    if (m_aChosenNames.IsEmpty()) {
        ShowToastMessage(LgConvertTS(L"您需要先选择要从哪些板块中移出！"), 0, 2000);
        return;
    }
    EndDialog(IDOK);
}
