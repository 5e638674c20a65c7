#include "dialog/blocks/DlgMark.h"
#include "dialog/blocks/BlockDialogs.h"
#include "dialog/blocks/DlgAddToBlock.h"

#include "app/AppServices.h"
#include "centerhub/UserBlockManager.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

void PromptAndFocus(const CString& StrText, CWnd* pControl)
{
    if (!StrText.IsEmpty())
        ShowToastMessage(StrText, 0, 2000);
    if (pControl && ::IsWindow(pControl->GetSafeHwnd())) {
        pControl->SetFocus();
        pControl->SendMessage(EM_SETSEL, 0, -1);
    }
}

namespace {


}  // namespace

// ---- the text editor ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgMarkText, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMarkText, CDialogEx)
    ON_BN_CLICKED(IDC_DELETE, &CDlgMarkText::OnDeleteMark)
END_MESSAGE_MAP()

CDlgMarkText::CDlgMarkText(CWnd* pParent) : CDialogEx(IDD, pParent) {}

BOOL CDlgMarkText::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (!m_pMerch) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    CString StrCaption;
    GetWindowText(StrCaption);
    CString StrTitle;
    StrTitle.Format(L"%s - %s[%s]", StrCaption.GetString(), block_dialogs::MerchShownName(m_pMerch).GetString(),
                    m_pMerch->m_MerchInfo.m_StrMerchCode.GetString());
    SetWindowText(StrTitle);
    T_MarkData Mark;
    if (CMarkManager::Instance().QueryMark(m_pMerch, Mark) && Mark.m_eType == EMT_Text)
        SetDlgItemText(IDC_TEXT, Mark.m_StrTip);
    return TRUE;
}

void CDlgMarkText::OnOK()
{
    CString StrText;
    GetDlgItemText(IDC_TEXT, StrText);
    CWnd* pEdit = GetDlgItem(IDC_TEXT);
    if (StrText.IsEmpty()) {
        PromptAndFocus(CString(), pEdit);
        return;
    }
    if (StrText.GetLength() > kMaxTextLength) {
        PromptAndFocus(LgConvertTS(L"文字标记内容不能超出2048个字符！"), pEdit);
        return;
    }
    m_iResult = int(CMarkManager::Instance().SetMark(m_pMerch, T_MarkData(EMT_Text, StrText)));
    EndDialog(IDOK);
}

void CDlgMarkText::OnDeleteMark()
{
    CMarkManager::Instance().RemoveMark(m_pMerch);
    m_iResult = 0;
    EndDialog(IDOK);
}

// ---- the mark manager --------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgMarkManager, CDialogEx)

const int CDlgMarkManager::kTypeBoxes[EMT_Count] = {IDC_TYPE_TEXT, IDC_TYPE_1, IDC_TYPE_2, IDC_TYPE_3,
                                                     IDC_TYPE_4,    IDC_TYPE_5, IDC_TYPE_6};

BEGIN_MESSAGE_MAP(CDlgMarkManager, CDialogEx)
    ON_BN_CLICKED(IDC_ADD_TO_BLOCK, &CDlgMarkManager::OnAddToBlock)
    ON_BN_CLICKED(IDC_CHANGE_MARK, &CDlgMarkManager::OnChangeMark)
    ON_BN_CLICKED(IDC_CHECK_ALL, &CDlgMarkManager::OnCheckAll)
    ON_BN_CLICKED(IDC_UNCHECK_ALL, &CDlgMarkManager::OnUncheckAll)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TYPE_1, IDC_TYPE_6, &CDlgMarkManager::OnMarkTypeCheck)
END_MESSAGE_MAP()

CDlgMarkManager::CDlgMarkManager(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgMarkManager::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL CDlgMarkManager::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    m_List.InsertColumn(0, LgConvertTS(L"商品代码"), LVCFMT_LEFT, 80);
    m_List.InsertColumn(1, LgConvertTS(L"商品名称"), LVCFMT_LEFT, 80);
    m_List.InsertColumn(2, LgConvertTS(L"标记"), LVCFMT_LEFT, 60);
    return TRUE;
}

void CDlgMarkManager::OnMarkTypeCheck(UINT nID)
{
    for (int eType = 0; eType < EMT_Count; ++eType)
        if (kTypeBoxes[eType] == int(nID)) {
            // The box is a plain window here: its state comes by its message.
            ShowMarksOfType(eType, !GetDlgItem(int(nID)) || IsDlgButtonChecked(int(nID)) == BST_CHECKED);
            return;
        }
}

void CDlgMarkManager::ShowMarksOfType(int eType, bool bShow)
{
    const CMerchMarkMap& Marks = CMarkManager::Instance().GetMarkMap();
    for (POSITION pos = Marks.GetStartPosition(); pos;) {
        CMerch* pMerch = nullptr;
        T_MarkData Mark;
        Marks.GetNextAssoc(pos, pMerch, Mark);
        if (int(Mark.m_eType) != eType)
            continue;
        if (bShow)
            UpdateMarkRow(pMerch, eType);
        else
            DeleteMarkRow(pMerch);
    }
}

int CDlgMarkManager::FindRow(const CMerch* pMerch) const
{
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        if (reinterpret_cast<const CMerch*>(m_List.GetItemData(i)) == pMerch)
            return i;
    return -1;
}

bool CDlgMarkManager::UpdateMarkRow(CMerch* pMerch, int eType)
{
    if (!pMerch)
        return false;
    if (eType < 0) {
        T_MarkData Mark;
        if (!CMarkManager::Instance().QueryMark(pMerch, Mark))
            return false;
        eType = Mark.m_eType;
    }
    int iRow = FindRow(pMerch);
    if (iRow < 0) {
        iRow = m_List.InsertItem(m_List.GetItemCount(), pMerch->m_MerchInfo.m_StrMerchCode);
        m_List.SetItemData(iRow, DWORD_PTR(pMerch));
    } else {
        m_List.SetItemText(iRow, 0, pMerch->m_MerchInfo.m_StrMerchCode);
    }
    m_List.SetItemText(iRow, 1, block_dialogs::MerchShownName(pMerch));
    m_List.SetItemText(iRow, 2, LgConvertTS(GetMarkTypeLabel(eType)));
    return true;
}

void CDlgMarkManager::DeleteMarkRow(CMerch* pMerch)
{
    if (const int iRow = FindRow(pMerch); iRow >= 0)
        m_List.DeleteItem(iRow);
}

std::vector<CMerch*> CDlgMarkManager::CollectTickedMerchs() const
{
    std::vector<CMerch*> aTicked;
    if (!::IsWindow(m_List.GetSafeHwnd()))
        return aTicked;
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        if (m_List.GetCheck(i))
            aTicked.push_back(reinterpret_cast<CMerch*>(m_List.GetItemData(i)));
    return aTicked;
}

bool CDlgMarkManager::SelectBlock(CString& StrBlock)
{
    // The add-to-block dialog, where blocks may also be made, renamed or deleted on the way.
    T_Block Block;
    if (!CDlgAddToBlock::SelectBlock(Block))
        return false;
    StrBlock = Block.m_StrName;
    return true;
}

void CDlgMarkManager::OnAddToBlock()
{
    const std::vector<CMerch*> aTicked = CollectTickedMerchs();
    if (aTicked.empty()) {
        PromptAndFocus(LgConvertTS(L"请勾选要加入板块的商品！"), nullptr);
        return;
    }
    CString StrBlock;
    if (!SelectBlock(StrBlock) || StrBlock.IsEmpty())
        return;
    CArray<CMerch*, CMerch*> aMerchs;
    for (CMerch* pMerch : aTicked)
        aMerchs.Add(pMerch);
    CUserBlockManager::Instance()->AddMerchsToUserBlock(aMerchs, StrBlock, TRUE, TRUE, GetSafeHwnd());
}

UINT CDlgMarkManager::ChooseMarkCommand()
{
    CMenu Menu;
    if (!Menu.CreatePopupMenu())
        return 0;
    Menu.AppendMenu(MF_STRING, kMarkCmdRemove, LgConvertTS(L"取消标记"));
    Menu.AppendMenu(MF_SEPARATOR, 0, LPCTSTR(nullptr));
    Menu.AppendMenu(MF_STRING, kMarkCmdText, LgConvertTS(L"标记文字"));
    for (int i = EMT_1; i <= EMT_6; ++i)
        Menu.AppendMenu(MF_STRING, UINT(kMarkCmdText + i), LgConvertTS(L"标记" + T_MarkData(E_MarkType(i)).m_StrTip));
    CRect rc;
    if (CWnd* pButton = GetDlgItem(IDC_CHANGE_MARK))
        pButton->GetWindowRect(&rc);
    CWnd* pOwner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
    const UINT nCmd = UINT(Menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, rc.left,
                                               rc.bottom + 1, pOwner));
    Menu.DestroyMenu();
    return nCmd;
}

INT_PTR CDlgMarkManager::RunMarkText(CDlgMarkText& Dlg, CMerch* pMerch, int& iMarkResult)
{
    Dlg.SetMerch(pMerch);
    const INT_PTR iResult = Dlg.DoModal();
    iMarkResult = Dlg.GetMarkResult();
    return iResult;
}

void CDlgMarkManager::OnChangeMark()
{
    const std::vector<CMerch*> aTicked = CollectTickedMerchs();
    if (aTicked.empty()) {
        PromptAndFocus(LgConvertTS(L"请勾选需要改变标记的商品！"), nullptr);
        return;
    }
    const UINT nCmd = ChooseMarkCommand();
    CMarkManager& Marks = CMarkManager::Instance();
    if (nCmd == kMarkCmdRemove) {
        for (CMerch* pMerch : aTicked) {
            Marks.RemoveMark(pMerch);
            DeleteMarkRow(pMerch);
        }
    } else if (nCmd == kMarkCmdText) {
        CDlgMarkText Dlg;
        for (CMerch* pMerch : aTicked) {
            int iMarkResult = 0;
            if (RunMarkText(Dlg, pMerch, iMarkResult) != IDOK)
                continue;
            if (iMarkResult)
                UpdateMarkRow(pMerch);
            else
                DeleteMarkRow(pMerch);
        }
    } else if (nCmd >= kMarkCmdFirstNumber && nCmd <= kMarkCmdLastNumber) {
        for (CMerch* pMerch : aTicked) {
            Marks.SetMark(pMerch, E_MarkType(nCmd - kMarkCmdText));
            UpdateMarkRow(pMerch);
        }
    }
}

void CDlgMarkManager::OnCheckAll()
{
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        m_List.SetCheck(i, TRUE);
}

void CDlgMarkManager::OnUncheckAll()
{
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        m_List.SetCheck(i, FALSE);
}
