#include "dialog/export/DlgSyncExcel.h"
#include "ctrlpack/NewMenu.h"
#include "line5/Line5Program.h"

#include "quotemodel/Merch.h"
#include "quotemodel/UtilTool.h"

BEGIN_MESSAGE_MAP(CDlgSyncExcel, CDialog)
    ON_NOTIFY(NM_RCLICK, CDlgSyncExcel::IDC_SYNC_TREE, &CDlgSyncExcel::OnTreeRClick)
END_MESSAGE_MAP()

namespace {

bool SyncDlgSameMerch(const CMerch* a, const CMerch* b)
{
    if (a == b)
        return true;
    return a && b && a->GetMarketId() == b->GetMarketId() && a->GetCode() == b->GetCode();
}

} // namespace

CDlgSyncExcel::CDlgSyncExcel(CWnd* pParent) : CDialog(IDD, pParent) {}

CDlgSyncExcel::~CDlgSyncExcel() = default;

void CDlgSyncExcel::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SYNC_TREE, m_Tree);
}

int CDlgSyncExcel::EditBlocks(const CArray<T_Block, const T_Block&>& aGiven, CArray<T_Block, const T_Block&>& aEdited)
{
    m_aBlocks.Copy(aGiven);
    if (DoModal() != IDOK)
        return 0;
    if (!IsListChanged(m_aBlocks, aGiven))
        return 0;
    aEdited.Copy(m_aBlocks);
    return 1;
}

BOOL CDlgSyncExcel::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_Tree.ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
    if (m_StrTitleBase.IsEmpty())
        GetWindowText(m_StrTitleBase);
    if (m_StrTitleBase.IsEmpty())
        m_StrTitleBase = L"Excel同步商品";
    FillTree();
    UpdateTitle();
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    if (!m_bLive) {
        // The note under the buttons: the window grows to show it.
        if (CWnd* pNote = GetDlgItem(IDC_SYNC_NOTE)) {
            CRect rcNote;
            pNote->GetWindowRect(&rcNote);
            rcWnd.bottom = rcNote.bottom + 4;
            pNote->ShowWindow(SW_SHOW);
        }
    }
    // Bottom-right corner on the main window's bottom-right corner.
    CWnd* pMain = AfxGetMainWnd();
    if (pMain && ::IsWindow(pMain->GetSafeHwnd()) && pMain != this) {
        CRect rcMain;
        pMain->GetWindowRect(&rcMain);
        CRect rc(rcMain.right - rcWnd.Width(), rcMain.bottom - rcWnd.Height(), rcMain.right, rcMain.bottom);
        if (rc.Width() > 0 && rc.Height() > 0)
            rcWnd = rc;
    }
    MoveWindow(rcWnd);
    return TRUE;
}

void CDlgSyncExcel::FillTree()
{
    m_Tree.DeleteAllItems();
    for (INT_PTR i = 0; i < m_aBlocks.GetSize(); ++i) {
        const T_Block& Block = m_aBlocks[i];
        HTREEITEM hBlock = m_Tree.InsertItem(Block.m_StrName, TVI_ROOT, TVI_LAST);
        if (!hBlock)
            continue;
        m_Tree.SetItemData(hBlock, 0);
        for (INT_PTR j = 0; j < Block.m_aMerchs.GetSize(); ++j) {
            CMerch* pMerch = Block.m_aMerchs[j];
            if (!pMerch)
                continue;
            HTREEITEM hMerch = m_Tree.InsertItem(CUtilTool::GetMerchNameUseLanguage(pMerch, 0), hBlock, TVI_LAST);
            m_Tree.SetItemData(hMerch, DWORD_PTR(pMerch));
        }
        m_Tree.Expand(hBlock, TVE_EXPAND);
    }
}

void CDlgSyncExcel::UpdateTitle()
{
    int iMerchs = 0;
    for (INT_PTR i = 0; i < m_aBlocks.GetSize(); ++i)
        iMerchs += int(m_aBlocks[i].m_aMerchs.GetSize());
    CString StrTitle;
    StrTitle.Format(L"%s(%d-%d)", m_StrTitleBase.GetString(), int(m_aBlocks.GetSize()), iMerchs);
    SetWindowText(StrTitle);
}

UINT CDlgSyncExcel::TrackRemoveMenu(CPoint ptScreen)
{
    CNewMenu Skinned;
    CMenu Plain;
    CMenu& Menu = IsLine5Program() ? static_cast<CMenu&>(Skinned) : Plain;
    if (&Menu == &Skinned) {
        Skinned.CreatePopupMenu();
        Skinned.AppendMenu(MF_STRING, kCmdRemove, L"删除选中商品或板块");
    } else {
        Plain.CreatePopupMenu();
        Plain.AppendMenu(MF_STRING, kCmdRemove, L"删除选中商品或板块");
    }
    const UINT nCmd = TrackMenu(Menu, ptScreen);
    if (&Menu == &Skinned)
        Skinned.DestroyMenu();
    else
        Plain.DestroyMenu();
    return nCmd;
}

UINT CDlgSyncExcel::TrackMenu(CMenu& Menu, CPoint ptScreen)
{
    if (auto* pSkinned = dynamic_cast<CNewMenu*>(&Menu))
        return UINT(pSkinned->TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, ptScreen.x, ptScreen.y, this));
    return UINT(Menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, ptScreen.x, ptScreen.y, this));
}

void CDlgSyncExcel::OnTreeRClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    CPoint pt;
    GetCursorPos(&pt);
    if (TrackRemoveMenu(pt) != kCmdRemove)
        return;
    CPoint ptTree = pt;
    m_Tree.ScreenToClient(&ptTree);
    UINT nFlags = 0;
    HTREEITEM hItem = m_Tree.HitTest(ptTree, &nFlags);
    if (hItem)
        RemoveItem(hItem);
}

void CDlgSyncExcel::RemoveItem(HTREEITEM hItem)
{
    if (!hItem)
        return;
    auto* pMerch = reinterpret_cast<CMerch*>(m_Tree.GetItemData(hItem));
    if (pMerch) {
        HTREEITEM hParent = m_Tree.GetParentItem(hItem);
        const CString StrBlock = m_Tree.GetItemText(hParent);
        bool bBlockGone = false;
        for (INT_PTR i = 0; i < m_aBlocks.GetSize(); ++i) {
            if (m_aBlocks[i].m_StrName != StrBlock)
                continue;
            T_Block& Block = m_aBlocks[i];
            for (INT_PTR j = 0; j < Block.m_aMerchs.GetSize(); ++j)
                if (Block.m_aMerchs[j] == pMerch) {
                    Block.m_aMerchs.RemoveAt(j);
                    break;
                }
            if (Block.m_aMerchs.IsEmpty()) {
                m_aBlocks.RemoveAt(i);
                bBlockGone = true;
            }
            break;
        }
        m_Tree.DeleteItem(hItem);
        if (bBlockGone)
            m_Tree.DeleteItem(hParent);
    } else {
        const CString StrBlock = m_Tree.GetItemText(hItem);
        for (INT_PTR i = 0; i < m_aBlocks.GetSize(); ++i)
            if (m_aBlocks[i].m_StrName == StrBlock) {
                m_aBlocks.RemoveAt(i);
                break;
            }
        m_Tree.DeleteItem(hItem);
    }
    UpdateTitle();
}

bool CDlgSyncExcel::MerchsDiffer(const CArray<CMerch*, CMerch*>& a, const CArray<CMerch*, CMerch*>& b)
{
    auto holds = [](const CArray<CMerch*, CMerch*>& list, const CMerch* p) {
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            if (SyncDlgSameMerch(list[i], p))
                return true;
        return false;
    };
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (!holds(b, a[i]))
            return true;
    for (INT_PTR i = 0; i < b.GetSize(); ++i)
        if (!holds(a, b[i]))
            return true;
    return false;
}

bool CDlgSyncExcel::IsListChanged(const CArray<T_Block, const T_Block&>& aEdited,
                                  const CArray<T_Block, const T_Block&>& aGiven)
{
    if (aEdited.GetSize() != aGiven.GetSize())
        return true;
    for (INT_PTR i = 0; i < aEdited.GetSize(); ++i) {
        const T_Block* pGiven = nullptr;
        for (INT_PTR j = 0; j < aGiven.GetSize() && !pGiven; ++j)
            if (aGiven[j].m_StrName == aEdited[i].m_StrName)
                pGiven = &aGiven[j];
        if (!pGiven || MerchsDiffer(pGiven->m_aMerchs, aEdited[i].m_aMerchs))
            return true;
    }
    return false;
}
