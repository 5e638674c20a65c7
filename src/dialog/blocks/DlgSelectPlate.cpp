/*
 * Lets the user choose a market or block through tabs and gives back its id, its name and a copy
 * of its merchandise array. Tab 0 holds the markets and tab 1 the user blocks; tabs from 2 on come
 * from the block configuration and carry an id as their parameter. FillList keeps for the rows an
 * id or, for user blocks, a name, and OnOK looks the choice up again with it, since the data can
 * change while the dialog is open.
 */
#include "dialog/blocks/DlgSelectPlate.h"
#include "line5/Line5Program.h"

#include "app/AppServices.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "dialog/blocks/BlockDialogs.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchManager.h"

namespace {

constexpr int kPlateRowImage = 2;
constexpr LPARAM kPlateUserBlocksTab = -1;

} // namespace

IMPLEMENT_DYNAMIC(CDlgSelectPlate, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSelectPlate, CDialogEx)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TAB, &CDlgSelectPlate::OnTabSelChange)
    ON_NOTIFY(NM_DBLCLK, IDC_LIST, &CDlgSelectPlate::OnListDblClick)
END_MESSAGE_MAP()

CDlgSelectPlate::CDlgSelectPlate(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgSelectPlate::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TAB, m_Tab);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL CDlgSelectPlate::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    const CLanguage& Language = CLanguage::GetInistance();
    Language.TranslateDialog(this, IDD);
    if (block_dialogs::CreateBlockImageList(m_ImageList))
        m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_List.InsertColumn(0, Language.TranslateText(L"DlgChooseStockVar_67_0", L"板块名称"), LVCFMT_LEFT);
    m_List.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);

    // FillList and OnOK tell these two tabs by their positions 0 and 1, so they must be inserted
    // first and in this order.
    m_Tab.InsertItem(TCIF_TEXT | TCIF_PARAM, 0, Language.TranslateText(L"DlgChooseStockVar_86_0", L"全部市场"), 0, 0);
    m_Tab.InsertItem(TCIF_TEXT | TCIF_PARAM, 1, Language.TranslateText(L"DlgChooseStockVar_87_0", L"自定义板块"), 0,
                     kPlateUserBlocksTab);
    CBlockConfig* pConfig = CBlockConfig::Instance();
    // Stays empty in the Line5 case, so the loop after the branches adds nothing then.
    CArray<int, int> aIds;
    if (IsLine5Program()) {
        // One tab per top block of the tree, named in the current language form.
        CArray<CBlockLikeMarket*, CBlockLikeMarket*> aTops;
        pConfig->GetTopBlocks(aTops);
        for (INT_PTR i = 0; i < aTops.GetSize(); ++i) {
            if (pConfig->IsUserBlock(aTops[i]->m_blockInfo.m_iBlockId))
                continue;
            // The parameter is a block id here and a collection id in the loop below; FillList
            // makes the same IsLine5Program test to tell which one it reads.
            m_Tab.InsertItem(TCIF_TEXT | TCIF_PARAM, m_Tab.GetItemCount(), LgConvertTS(aTops[i]->m_blockInfo.m_StrBlockName), 0,
                             LPARAM(aTops[i]->m_blockInfo.m_iBlockId));
            // Ends after the first tab added, not the first block looked at: skipped user blocks
            // don't reach this line.
            if (!m_iShowAllCollections)
                break;
        }
    } else {
        pConfig->GetCollectionIdArray(aIds);
    }
    for (INT_PTR i = 0; i < aIds.GetSize(); ++i) {
        const CBlockCollection* pCollection = pConfig->GetBlockCollectionById(aIds[i]);
        // User blocks have their own tab.
        if (!pCollection || pCollection->IsUserBlockCollection())
            continue;
        m_Tab.InsertItem(TCIF_TEXT | TCIF_PARAM, m_Tab.GetItemCount(), LgConvertTS(pCollection->m_StrName), 0,
                         LPARAM(aIds[i]));
        if (!m_iShowAllCollections)
            break;
    }
    m_Tab.SetCurSel(0);
    m_iChosenTab = 0;
    // SetCurSel sends no TCN_SELCHANGE, so the first list is filled by hand.
    FillList();
    UpdateData(FALSE);
    return TRUE;
}

void CDlgSelectPlate::FillList()
{
    m_iChosenTab = m_Tab.GetCurSel();
    if (m_iChosenTab == 0) {
        // The branches empty the list themselves, because one of them can leave the old rows
        // standing.
        m_List.DeleteAllItems();
        if (CMerchManager* pMerchs = block_dialogs::AppMerchManager())
            for (INT_PTR i = 0; i < pMerchs->m_BreedListPtr.GetSize(); ++i)
                for (INT_PTR k = 0; k < pMerchs->m_BreedListPtr[i]->m_MarketListPtr.GetSize(); ++k) {
                    CMarket* pMarket = pMerchs->m_BreedListPtr[i]->m_MarketListPtr[k];
                    const int iRow = m_List.InsertItem(m_List.GetItemCount(), LgConvertTS(pMarket->m_MarketInfo.m_StrCnName),
                                                       kPlateRowImage);
                    // The id, not the market: a new login rebuilds the markets.
                    m_List.SetItemData(iRow, DWORD_PTR(pMarket->GetMarketId()));
                }
    } else if (m_iChosenTab == 1) {
        m_List.DeleteAllItems();
        m_mapRowNames.clear();
        CBlockArray aBlocks;
        CUserBlockManager::Instance()->GetBlocks(aBlocks);
        for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i) {
            const int iRow = m_List.InsertItem(m_List.GetItemCount(), LgConvertTS(aBlocks[i].m_StrName), kPlateRowImage);
            // The shown name may be converted to another script, so the stored one is kept by row.
            // OnOK reads this map for tab 1 alone, so entries left from an earlier visit don't
            // matter on other tabs.
            m_mapRowNames[iRow] = aBlocks[i].m_StrName;
        }
    } else {
        TCITEM Item{};
        // Without this flag GetItem would not fill lParam.
        Item.mask = TCIF_PARAM;
        m_Tab.GetItem(m_iChosenTab, &Item);
        if (IsLine5Program()) {
            // As the screening range: a block without children leaves the list as it was.
            block_dialogs::FillChildBlockRows(m_List, int(Item.lParam), kPlateRowImage);
        } else if (const CBlockCollection* pCollection = CBlockConfig::Instance()->GetBlockCollectionById(int(Item.lParam))) {
            m_List.DeleteAllItems();
            CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
            pCollection->GetValidBlocks(aBlocks);
            for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i) {
                if (!aBlocks[i])
                    continue;
                const int iRow = m_List.InsertItem(m_List.GetItemCount(), aBlocks[i]->m_blockInfo.m_StrBlockName, kPlateRowImage);
                m_List.SetItemData(iRow, DWORD_PTR(aBlocks[i]->m_blockInfo.m_iBlockId));
            }
        }
    }
    // For the last column this width takes the rest of the list, which can shrink when new rows
    // bring a scroll bar, so it is set after each fill.
    m_List.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
}

void CDlgSelectPlate::OnTabSelChange(NMHDR*, LRESULT* pResult)
{
    FillList();
    *pResult = 0;
}

void CDlgSelectPlate::OnListDblClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    OnOK();
}

BOOL CDlgSelectPlate::PreTranslateMessage(MSG* pMsg)
{
    // Returning TRUE stops the keys before the dialog handles them, so Enter doesn't reach OnOK
    // and Escape doesn't cancel.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) &&
        (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgSelectPlate::OnOK()
{
    const int iRow = m_List.GetNextItem(-1, LVNI_SELECTED);
    if (iRow < 0) {
        ShowToastMessage(CLanguage::GetInistance().TranslateText(L"DlgSelectPlate_1_0", L"请选择一个物理板块或者市场!"), 0,
                         2000);
        return;
    }
    const int iTab = m_Tab.GetCurSel();
    bool bFound = false;
    if (iTab == 0) {
        CMerchManager* pMerchs = block_dialogs::AppMerchManager();
        // A market that no longer exists, or a missing manager, gives null and leaves bFound
        // false.
        if (const CMarket* pMarket = pMerchs ? pMerchs->FindMarket(int(m_List.GetItemData(iRow))) : nullptr) {
            bFound = true;
            m_iChosenId = pMarket->GetMarketId();
            m_StrChosenName = LgConvertTS(pMarket->m_MarketInfo.m_StrCnName);
            m_aChosenMerchs.Copy(pMarket->m_MerchsPtr);
        }
    } else if (iTab == 1) {
        // The row's text is just the fallback for a row without a map entry; otherwise GetBlock is
        // asked for the stored name.
        CString StrName = m_List.GetItemText(iRow, 0);
        if (const auto it = m_mapRowNames.find(iRow); it != m_mapRowNames.end())
            StrName = it->second;
        if (const T_Block* pBlock = CUserBlockManager::Instance()->GetBlock(StrName)) {
            bFound = true;
            // User blocks share this one id, so the caller has to tell them apart by
            // m_StrChosenName.
            m_iChosenId = kUserBlockId;
            m_StrChosenName = StrName;
            m_aChosenMerchs.Copy(pBlock->m_aMerchs);
        }
    } else if (const CBlockLikeMarket* pBlock = CBlockConfig::Instance()->FindBlock(int(m_List.GetItemData(iRow)))) {
        bFound = true;
        m_iChosenId = pBlock->m_blockInfo.m_iBlockId;
        m_StrChosenName = pBlock->m_blockInfo.m_StrBlockName;
        m_aChosenMerchs.Copy(pBlock->m_blockInfo.m_aSubMerchs);
    }
    // Gone since the list was filled: the results stay as they were and the user chooses again
    // from the list as it is now.
    if (!bFound) {
        ShowToastMessage(block_dialogs::GoneText(), 0, 2000);
        FillList();
        return;
    }
    m_iChosenTab = iTab;
    EndDialog(IDOK);
}
