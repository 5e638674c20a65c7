/*
 * Offers markets, configured blocks and user blocks on three tree pages and turns the selected
 * item into a T_BlockDesc. The sheet gives each page its kind before adding it; FillTree branches
 * on that kind to build the tree, and TakeSelection branches on it again to look the item up.
 * Selecting an item switches the sheet's OK button, and OK goes through OnCommand to
 * TakeSelection, which must succeed before the base class sees the command. Markets and user
 * blocks are found again by their text, configured blocks by the id in their item data.
 */
#include "dialog/blocks/BlockSelect.h"
#include "line5/Line5Program.h"

#include "app/AppServices.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "dialog/blocks/BlockDialogs.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchManager.h"

namespace {

constexpr int kSelectParentImage = 2;
constexpr int kSelectChildImage = 3;
constexpr int kSelectApplyButton = 12321;

struct T_SelectPageDef {
    int type;
    const wchar_t* text;
};
// The row index is shared by m_aPages, the tab captions and SetActivePage, so the row order is the
// tab order: EBTLogicBlock is row 1 and thus the second tab.
const T_SelectPageDef kSelectPages[3] = {
    {T_BlockDesc::EBTMarket, L"物理板块"},
    {T_BlockDesc::EBTLogicBlock, L"股票板块"},
    {T_BlockDesc::EBTUserBlock, L"用户板块"},
};

} // namespace

IMPLEMENT_DYNAMIC(CDlgBlockSelect, CPropertyPage)

BEGIN_MESSAGE_MAP(CDlgBlockSelect, CPropertyPage)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, &CDlgBlockSelect::OnTreeSelChanged)
END_MESSAGE_MAP()

CDlgBlockSelect::CDlgBlockSelect() : CPropertyPage(IDD) {}

void CDlgBlockSelect::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TREE, m_Tree);
}

BOOL CDlgBlockSelect::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The tree only refers to a normal image list and does not own it, so the list is a member
    // that lives as long as the page.
    if (block_dialogs::CreateBlockImageList(m_ImageList))
        m_Tree.SetImageList(&m_ImageList, TVSIL_NORMAL);
    FillTree();
    return TRUE;
}

// Texts go in unconverted because TakeSelection reads them back as the lookup name of a market or
// user block; a converted text could miss its record.
void CDlgBlockSelect::FillTree()
{
    m_Tree.DeleteAllItems();
    if (m_iPageType == T_BlockDesc::EBTMarket) {
        CMerchManager* pMerchs = block_dialogs::AppMerchManager();
        for (INT_PTR i = 0; pMerchs && i < pMerchs->m_BreedListPtr.GetSize(); ++i) {
            CBreed* pBreed = pMerchs->m_BreedListPtr[i];
            HTREEITEM hBreed = m_Tree.InsertItem(pBreed->m_StrBreedCnName, kSelectParentImage, kSelectParentImage);
            for (INT_PTR k = 0; k < pBreed->m_MarketListPtr.GetSize(); ++k)
                m_Tree.InsertItem(pBreed->m_MarketListPtr[k]->m_MarketInfo.m_StrCnName, kSelectChildImage, kSelectChildImage, hBreed);
        }
    } else if (m_iPageType == T_BlockDesc::EBTUserBlock) {
        CBlockArray aBlocks;
        CUserBlockManager::Instance()->GetBlocks(aBlocks);
        for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i)
            m_Tree.InsertItem(aBlocks[i].m_StrName, kSelectParentImage, kSelectParentImage);
    } else if (m_iPageType == T_BlockDesc::EBTLogicBlock && IsLine5Program()) {
        // -1 asks for the top level of the block tree; the recursion hangs everything else below
        // it.
        InsertTreeBlocks(-1, TVI_ROOT);
    } else if (m_iPageType == T_BlockDesc::EBTLogicBlock) {
        CBlockConfig* pConfig = CBlockConfig::Instance();
        CArray<int, int> aIds;
        pConfig->GetCollectionIdArray(aIds);
        for (INT_PTR i = 0; i < aIds.GetSize(); ++i) {
            CBlockCollection* pCollection = pConfig->GetBlockCollectionById(aIds[i]);
            // Collections of user blocks are left out here, since user blocks have a page of their
            // own.
            if (!pCollection || pCollection->IsUserBlockCollection())
                continue;
            HTREEITEM hCollection = m_Tree.InsertItem(pCollection->m_StrName, kSelectParentImage, kSelectParentImage);
            CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
            pCollection->GetValidBlocks(aBlocks);
            for (INT_PTR k = 0; k < aBlocks.GetSize() && aBlocks[k]; ++k) {
                HTREEITEM hBlock = m_Tree.InsertItem(aBlocks[k]->m_blockInfo.m_StrBlockName, kSelectChildImage, kSelectChildImage,
                                                     hCollection);
                m_Tree.SetItemData(hBlock, DWORD_PTR(aBlocks[k]->m_blockInfo.m_iBlockId));
            }
        }
    }
}

// Walks depth first: if the top level holds 10 and 20 and 10 has the child 11, the items are made
// in the order 10, 11 (below 10), 20. A skipped block takes its whole subtree with it.
void CDlgBlockSelect::InsertTreeBlocks(int iParentId, HTREEITEM hParent)
{
    CBlockConfig* pConfig = CBlockConfig::Instance();
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aChildren;
    pConfig->GetChildBlocks(iParentId, aChildren);
    for (INT_PTR i = 0; i < aChildren.GetSize(); ++i) {
        const CBlockInfo& Info = aChildren[i]->m_blockInfo;
        // A block listed as its own child must be skipped, or the recursion would call itself with
        // the same id without end.
        if (pConfig->IsUserBlock(Info.m_iBlockId) || Info.m_iBlockId == iParentId)
            continue;
        HTREEITEM hItem = m_Tree.InsertItem(Info.m_StrBlockName, kSelectParentImage, kSelectParentImage, hParent);
        m_Tree.SetItemData(hItem, DWORD_PTR(Info.m_iBlockId));
        InsertTreeBlocks(Info.m_iBlockId, hItem);
    }
}

// itemNew is the item that becomes selected. Without one, or on a page that has no sheet, the OK
// button keeps its state.
void CDlgBlockSelect::OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    auto* pInfo = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    HTREEITEM hItem = pInfo ? pInfo->itemNew.hItem : nullptr;
    if (!hItem || !m_pSheet)
        return;
    // Breeds and collections only group: they cannot be confirmed.
    if (CWnd* pOk = m_pSheet->GetDlgItem(IDOK))
        pOk->EnableWindow(m_Tree.ItemHasChildren(hItem) ? FALSE : TRUE);
}

IMPLEMENT_DYNAMIC(CBlockSelect, CPropertySheetEX)

CBlockSelect::CBlockSelect(T_BlockDesc Desc, LPCTSTR pszCaption, CWnd* pParent, UINT iSelectPage)
    : CPropertySheetEX(pszCaption, pParent, iSelectPage)
{
    SetTitle(LgConvertTS(L"选择板块"));
    // Only kind, id and name are taken over from the caller's description; the market pointer and
    // the merchandise are filled by TakeSelection.
    m_BlockDesc.m_eType = Desc.m_eType;
    m_BlockDesc.m_iId = Desc.m_iId;
    m_BlockDesc.m_StrBlockName = Desc.m_StrBlockName;
    // The sheet keeps pointers to the added pages, which is why they are members and not locals.
    // Kind and sheet must be set before a page's window is created, because its OnInitDialog fills
    // the tree by kind.
    for (int i = 0; i < 3; ++i) {
        m_aPages[i].m_iPageType = kSelectPages[i].type;
        m_aPages[i].m_pSheet = this;
        AddPage(&m_aPages[i]);
    }
}

BOOL CBlockSelect::OnInitDialog()
{
    // The base class comes first: the buttons and the tab control changed below exist only after
    // it.
    const BOOL bResult = CPropertySheetEX::OnInitDialog();
    if (CWnd* pApply = GetDlgItem(kSelectApplyButton)) {
        pApply->ShowWindow(SW_HIDE);
        pApply->EnableWindow(FALSE);
    }
    // OK and Cancel take the place the hidden Apply leaves.
    for (int id : {IDCANCEL, IDOK}) {
        if (CWnd* pButton = GetDlgItem(id)) {
            CRect rc;
            // GetWindowRect answers in screen coordinates while MoveWindow on a child expects the
            // parent's client coordinates, hence the conversion. A button whose left edge is at
            // 200 in the sheet ends at 250.
            pButton->GetWindowRect(&rc);
            ScreenToClient(&rc);
            rc.OffsetRect(50, 0);
            pButton->MoveWindow(&rc, TRUE);
        }
    }
    for (int i = 0; i < 3; ++i)
        SetTabText(i, LgConvertTS(kSelectPages[i].text));
    // Opens the page of the kind passed in. A kind found in no row leaves the page the base class
    // activated.
    for (int i = 0; i < 3; ++i)
        if (kSelectPages[i].type == m_BlockDesc.m_eType)
            SetActivePage(i);
    return bResult;
}

// Works on the active page only; a selection left on another page is ignored. m_BlockDesc is
// written after the lookup succeeded, so a refused choice leaves the earlier values whole.
bool CBlockSelect::TakeSelection()
{
    auto* pPage = dynamic_cast<CDlgBlockSelect*>(GetActivePage());
    HTREEITEM hItem = pPage && ::IsWindow(pPage->GetTree().GetSafeHwnd()) ? pPage->GetTree().GetSelectedItem() : nullptr;
    if (!hItem) {
        ShowToastMessage(LgConvertTS(L"请您先选中板块"), 0, 2000);
        return false;
    }
    CTreeCtrl& Tree = pPage->GetTree();
    const CString StrName = Tree.GetItemText(hItem);
    const int iKind = pPage->m_iPageType;
    CMarket* pMarket = nullptr;
    const CBlockLikeMarket* pBlock = nullptr;
    bool bFound = false;
    if (iKind == T_BlockDesc::EBTMarket) {
        CMerchManager* pMerchs = block_dialogs::AppMerchManager();
        bFound = pMerchs && pMerchs->FindMarket(StrName, pMarket) && pMarket;
    } else if (iKind == T_BlockDesc::EBTLogicBlock) {
        // The id comes from the item data that FillTree or InsertTreeBlocks stored, so two blocks
        // of the same name stay distinct.
        pBlock = CBlockConfig::Instance()->FindBlock(int(Tree.GetItemData(hItem)));
        bFound = pBlock != nullptr;
    } else {
        bFound = CUserBlockManager::Instance()->GetBlock(StrName) != nullptr;
    }
    // A market or block gone since the tree was filled: the choice stays as it was and the
    // page shows what there is now.
    if (!bFound) {
        ShowToastMessage(LgConvertTS(L"请您选择正确板块"), 0, 2000);
        pPage->FillTree();
        return false;
    }
    m_BlockDesc.m_eType = iKind;
    if (pMarket) {
        m_BlockDesc.m_iId = pMarket->GetMarketId();
        m_BlockDesc.m_pMarket = pMarket;
    } else if (pBlock) {
        m_BlockDesc.m_iId = pBlock->m_blockInfo.m_iBlockId;
        m_BlockDesc.m_aMerchs.Copy(pBlock->m_blockInfo.m_aSubMerchs);
    } else {
        // A user block is identified by its name alone, so the id is set to -1 and an earlier id
        // cannot remain.
        m_BlockDesc.m_iId = -1;
    }
    m_BlockDesc.m_StrBlockName = StrName;
    return true;
}

BOOL CBlockSelect::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Returning TRUE marks the command as handled and keeps the base class from closing the sheet.
    // Any other command, and OK with a valid choice, goes on to it.
    if (LOWORD(wParam) == IDOK && !TakeSelection())
        return TRUE;
    return CPropertySheetEX::OnCommand(wParam, lParam);
}
