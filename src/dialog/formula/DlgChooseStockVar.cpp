/*
 * Runs a modal picker that narrows from a tab to a group to rows and returns merchandise pointers.
 * FillGroups rebuilds the left list for the tab and ends in ShowGroup, which copies the chosen
 * group's pointers into m_aShown; the right list then asks for its cells by row index into that
 * array. A choice arrives in m_aResult by one of two ways: CollectChoice reads the selected rows,
 * or the keyboard spirit sends a hot key that OnHotKeyChosen resolves. The spirit belongs to the
 * main frame, so it is looked up through the frame whenever it is needed.
 */
#include "dialog/formula/DlgChooseStockVar.h"
#include "line5/Line5Program.h"

#include "app/MainFrm.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/HotKey.h"
#include "dialog/blocks/BlockDialogs.h"
#include "dialog/blocks/KeyBoardOldDlg.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kGroupImage = 2;
constexpr int kMerchImage = 4;
// The first tab's parameter. FillGroups recognises that tab by its position, not by this value.
constexpr LPARAM kMarketsTab = 0;
// The code box lost the focus: looked at once the focus change is over.
constexpr UINT kMsgCodeLeft = WM_APP + 1;
constexpr UINT kMsgOkAfterSpirit = WM_APP + 2;  // OK's second half, after the spirit's choice

CMainFrame* PickerFrame()
{
    // Gives null when there is no main window or it is of another class, so callers test the
    // result before using the frame.
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

} // namespace

IMPLEMENT_DYNAMIC(CDlgChooseStockVar, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgChooseStockVar, CDialogEx)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TAB, &CDlgChooseStockVar::OnTabSelChange)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_GROUPS, &CDlgChooseStockVar::OnGroupChanged)
    ON_NOTIFY(LVN_GETDISPINFO, IDC_MERCHS, &CDlgChooseStockVar::OnMerchDispInfo)
    ON_NOTIFY(NM_DBLCLK, IDC_MERCHS, &CDlgChooseStockVar::OnMerchDblClick)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_MERCHS, &CDlgChooseStockVar::OnMerchCustomDraw)
    ON_WM_MOVE()
    ON_WM_DESTROY()
    ON_MESSAGE(CKeyBoardOldDlg::UM_HotKeyChosen, &CDlgChooseStockVar::OnHotKeyChosen)
    ON_MESSAGE(kMsgCodeLeft, &CDlgChooseStockVar::OnCodeLeft)
    ON_MESSAGE(kMsgOkAfterSpirit, &CDlgChooseStockVar::OnOkAfterSpirit)
END_MESSAGE_MAP()

CDlgChooseStockVar::CDlgChooseStockVar(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgChooseStockVar::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TAB, m_Tab);
    DDX_Control(pDX, IDC_GROUPS, m_Groups);
    DDX_Control(pDX, IDC_MERCHS, m_Merchs);
}

BOOL CDlgChooseStockVar::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the tab and list members to their windows;
    // they cannot be used before it.
    CDialogEx::OnInitDialog();
    const CLanguage& Language = CLanguage::GetInistance();
    Language.TranslateDialog(this, IDD);
    if (block_dialogs::CreateBlockImageList(m_Images)) {
        m_Groups.SetImageList(&m_Images, LVSIL_SMALL);
        m_Merchs.SetImageList(&m_Images, LVSIL_SMALL);
    }
    m_Groups.SetExtendedStyle(m_Groups.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_Groups.InsertColumn(0, Language.TranslateText(L"DlgChooseStockVar_67_0", L"板块名称"), LVCFMT_LEFT);
    CRect rcList;
    m_Merchs.GetClientRect(&rcList);
    m_Merchs.InsertColumn(0, LgConvertTS(L"代码"), LVCFMT_LEFT, 100);
    // The name column takes what the two fixed columns of 100 pixels leave, but at least 60: a
    // client width of 500 gives 300, a width of 240 gives 60 instead of 40.
    m_Merchs.InsertColumn(1, LgConvertTS(L"商品名称"), LVCFMT_LEFT, std::max(60, int(rcList.Width()) - 200));
    m_Merchs.InsertColumn(2, LgConvertTS(L"交易代码"), LVCFMT_LEFT, 100);
    m_Merchs.SetExtendedStyle(m_Merchs.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // The selection style is switched at run time, so one dialog template serves both single and
    // multiple choice.
    if (m_iMultiple) {
        m_Merchs.ModifyStyle(LVS_SINGLESEL, 0);
        SetDlgItemText(IDC_HINT, Language.TranslateText(L"DlgChooseStockVar_80_0", L"可多选，使用键盘精灵仅快速选择一个商品"));
    } else {
        m_Merchs.ModifyStyle(0, LVS_SINGLESEL);
        SetDlgItemText(IDC_HINT, Language.TranslateText(L"DlgChooseStockVar_74_0", L"仅单选，可使用键盘精灵快速选择"));
    }
    if (CWnd* pAll = GetDlgItem(IDC_SELECT_ALL))
        pAll->ShowWindow(m_iMultiple ? SW_SHOW : SW_HIDE);

    // This tab must stay at index 0, because FillGroups takes position 0 for the market mode and
    // reads the parameter of later tabs as a block or collection id.
    m_Tab.InsertItem(TCIF_TEXT | TCIF_PARAM, 0, Language.TranslateText(L"DlgChooseStockVar_86_0", L"全部市场"), 0,
                     kMarketsTab);
    CBlockConfig* pConfig = CBlockConfig::Instance();
    // Stays empty in the Line5 branch, so the collection loop further down then adds no tabs.
    CArray<int, int> aIds;
    if (IsLine5Program()) {
        // One tab per top block of the block tree, holding the block's id.
        CArray<CBlockLikeMarket*, CBlockLikeMarket*> aTops;
        pConfig->GetTopBlocks(aTops);
        for (INT_PTR i = 0; i < aTops.GetSize(); ++i)
            m_Tab.InsertItem(TCIF_TEXT | TCIF_PARAM, m_Tab.GetItemCount(), LgConvertTS(aTops[i]->m_blockInfo.m_StrBlockName),
                             0, LPARAM(aTops[i]->m_blockInfo.m_iBlockId));
    } else {
        pConfig->GetCollectionIdArray(aIds);
    }
    // An id for which no collection is found gets no tab.
    for (INT_PTR i = 0; i < aIds.GetSize(); ++i)
        if (const CBlockCollection* pCollection = pConfig->GetBlockCollectionById(aIds[i]))
            m_Tab.InsertItem(TCIF_TEXT | TCIF_PARAM, m_Tab.GetItemCount(), LgConvertTS(pCollection->m_StrName), 0,
                             LPARAM(aIds[i]));
    // Selecting a tab by code sends no TCN_SELCHANGE, so the first fill has to be called directly.
    m_Tab.SetCurSel(0);
    FillGroups();
    return TRUE;
}

// The rows' item data has two meanings: a CMarket pointer in market mode, a block id otherwise.
// m_bMarketMode must change together with the rows, because ShowGroup relies on it to decode the
// data.
void CDlgChooseStockVar::FillGroups()
{
    if (!m_Groups.GetSafeHwnd())
        return;
    TCITEM Item{};
    Item.mask = TCIF_PARAM;
    const int iTab = m_Tab.GetCurSel();
    if (iTab > 0)
        m_Tab.GetItem(iTab, &Item);
    // Also covers GetCurSel's -1 when no tab is selected: the markets are shown then.
    if (iTab <= 0) {
        m_bMarketMode = true;
        m_Groups.DeleteAllItems();
        if (CMerchManager* pMerchs = block_dialogs::AppMerchManager())
            for (INT_PTR b = 0; b < pMerchs->m_BreedListPtr.GetSize(); ++b)
                for (INT_PTR m = 0; m < pMerchs->m_BreedListPtr[b]->m_MarketListPtr.GetSize(); ++m) {
                    CMarket* pMarket = pMerchs->m_BreedListPtr[b]->m_MarketListPtr[m];
                    const int iRow = m_Groups.InsertItem(m_Groups.GetItemCount(),
                                                         LgConvertTS(pMarket->m_MarketInfo.m_StrCnName), kGroupImage);
                    // The row borrows the pointer from the merchandise manager's market list;
                    // nothing here frees it.
                    m_Groups.SetItemData(iRow, DWORD_PTR(pMarket));
                }
    } else if (IsLine5Program()) {
        // A block without children leaves the list as it was.
        if (block_dialogs::FillChildBlockRows(m_Groups, int(Item.lParam), kGroupImage))
            m_bMarketMode = false;
    } else if (const CBlockCollection* pCollection = CBlockConfig::Instance()->GetBlockCollectionById(int(Item.lParam))) {
        m_bMarketMode = false;
        m_Groups.DeleteAllItems();
        CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
        pCollection->GetValidBlocks(aBlocks);
        for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i) {
            if (!aBlocks[i])
                continue;
            CString StrName = aBlocks[i]->m_blockInfo.m_StrBlockName;
            if (pCollection->IsMarketClassBlockCollection())
                StrName = CUserBlockManager::Instance()->GetSysDefienBlockNameLanguage(StrName);
            const int iRow = m_Groups.InsertItem(m_Groups.GetItemCount(), LgConvertTS(StrName), kGroupImage);
            m_Groups.SetItemData(iRow, DWORD_PTR(aBlocks[i]->m_blockInfo.m_iBlockId));
        }
    }
    m_Groups.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
    // Rows inserted above start unselected, so the right list becomes empty until a group is
    // picked. Where the rows were left as they were, their selection is applied again.
    ShowGroup();
}

void CDlgChooseStockVar::ShowGroup()
{
    const int iRow = m_Groups.GetNextItem(-1, LVNI_SELECTED);
    if (iRow < 0) {
        m_aShown.RemoveAll();
    } else if (m_bMarketMode) {
        if (const auto* pMarket = reinterpret_cast<const CMarket*>(m_Groups.GetItemData(iRow)))
            m_aShown.Copy(pMarket->m_MerchsPtr);
    } else if (const CBlockLikeMarket* pBlock = CBlockConfig::Instance()->FindBlock(int(m_Groups.GetItemData(iRow)))) {
        m_aShown.Copy(pBlock->m_blockInfo.m_aSubMerchs);
    }
    // m_aShown is already replaced at this point. The list asks for cells by index, so the array
    // has to be in place before the new row count is announced.
    m_Merchs.DeleteAllItems();
    m_Merchs.SetItemCountEx(int(m_aShown.GetSize()));
    m_Merchs.Invalidate();
}

void CDlgChooseStockVar::OnTabSelChange(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    FillGroups();
}

void CDlgChooseStockVar::OnGroupChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pChange = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // The notification also comes for mere focus changes. The exclusive-or keeps the bits that
    // differ: from selected and focused to selected only, the selected bit is equal on both sides
    // and nothing is reloaded.
    if (pChange && (pChange->uChanged & LVIF_STATE) && ((pChange->uOldState ^ pChange->uNewState) & LVIS_SELECTED))
        ShowGroup();
}

void CDlgChooseStockVar::OnMerchDispInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    auto* pInfo = reinterpret_cast<NMLVDISPINFOW*>(pNMHDR);
    LVITEMW& Item = pInfo->item;
    // A request for a row outside the array, or for an empty entry, is left unanswered instead of
    // indexing past the end.
    if (Item.iItem < 0 || Item.iItem >= int(m_aShown.GetSize()) || !m_aShown[Item.iItem])
        return;
    const CMerch* pMerch = m_aShown[Item.iItem];
    if (Item.mask & LVIF_IMAGE)
        Item.iImage = kMerchImage;
    if (Item.mask & LVIF_PARAM)
        Item.lParam = LPARAM(pMerch);
    if ((Item.mask & LVIF_TEXT) && Item.pszText && Item.cchTextMax > 0) {
        // The embedded market trades every merchandise under its own code.
        m_StrCellText = Item.iSubItem == 1 ? block_dialogs::MerchShownName(pMerch) : pMerch->GetCode();
        // cchTextMax counts the terminator. With room for 8 and a text of 10 characters, 7 are
        // copied and the terminator goes to index 7.
        const int n = std::min(m_StrCellText.GetLength(), Item.cchTextMax - 1);
        std::copy(m_StrCellText.GetString(), m_StrCellText.GetString() + n, Item.pszText);
        Item.pszText[n] = L'\0';
    }
}

void CDlgChooseStockVar::OnMerchCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pDraw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    // Each stage has to ask for the next one: without the flags returned for the control and the
    // item, the subitem stage that sets the colours would never arrive.
    switch (pDraw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
    case CDDS_ITEMPREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYSUBITEMDRAW;
        break;
    // dwItemSpec is the row index here, so rows 1, 3, 5 take the first colour and rows 0, 2, 4 the
    // second.
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        // Alternate light rows; the text stays dark on them in either skin.
        pDraw->clrTextBk = (pDraw->nmcd.dwItemSpec % 2) ? RGB(246, 242, 238) : RGB(244, 232, 223);
        pDraw->clrText = RGB(0, 0, 0);
        break;
    default:
        break;
    }
}

bool CDlgChooseStockVar::CollectChoice()
{
    // The former result goes even if nothing is selected, so a false return means m_aResult is
    // empty.
    m_aResult.RemoveAll();
    for (int i = m_Merchs.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_Merchs.GetNextItem(i, LVNI_SELECTED))
        if (i < int(m_aShown.GetSize()) && m_aShown[i])
            m_aResult.Add(m_aShown[i]);
    return m_aResult.GetSize() > 0;
}

void CDlgChooseStockVar::OnMerchDblClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // A double click that finds no selected row leaves the dialog open.
    if (CollectChoice())
        EndDialog(IDOK);
}

// Asks the frame each time rather than keeping a pointer, which could go stale once the frame
// closes the spirit. Null means none is open.
CWnd* CDlgChooseStockVar::OpenSpirit() const
{
    CMainFrame* pFrame = PickerFrame();
    return pFrame ? pFrame->GetKeyBoardOldDlg() : nullptr;
}

// Does nothing when no spirit is open, so the move, destroy and focus handlers can call it without
// a check.
void CDlgChooseStockVar::CloseSpirit()
{
    if (CMainFrame* pFrame = PickerFrame(); pFrame && OpenSpirit())
        pFrame->CloseKeyBoardOldDlg();
}

// Runs on each change of the code box. The first non-empty text opens the spirit; later changes
// just pass the text on, including an empty one, which clears the input of an open spirit.
void CDlgChooseStockVar::OnCodeTyped()
{
    CMainFrame* pFrame = PickerFrame();
    CWnd* pBox = GetDlgItem(IDC_CODE);
    if (!pFrame || !pBox)
        return;
    CString StrText;
    pBox->GetWindowText(StrText);
    auto* pSpirit = dynamic_cast<CKeyBoardOldDlg*>(OpenSpirit());
    if (!pSpirit && !StrText.IsEmpty()) {
        // Over the box: its left and right, ending at its top, reaching 200 pixels above its bottom.
        CRect rcBox;
        pBox->GetWindowRect(&rcBox);
        // Screen coordinates. A box from 500 to 520 gives a spirit from 320 to 500, 180 pixels
        // high.
        const CRect rcSpirit(rcBox.left, rcBox.bottom - 200, rcBox.right, rcBox.top);
        pSpirit = dynamic_cast<CKeyBoardOldDlg*>(pFrame->ShowKeyBoardOldDlg(rcSpirit, nullptr, this, EHKTMerch));
        if (pSpirit)
            pSpirit->SetCloseOnSelect(1);
    }
    if (pSpirit)
        pSpirit->SetInputText(StrText);
    // Opening the spirit can take the focus from the box; giving it back lets typing go on. The
    // posted kMsgCodeLeft then finds the focus in the box again and keeps the spirit open.
    pBox->SetFocus();
}

BOOL CDlgChooseStockVar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_CODE && code == EN_CHANGE) {
        OnCodeTyped();
        return TRUE;
    }
    if (id == IDC_CODE && code == EN_KILLFOCUS) {
        PostMessage(kMsgCodeLeft);
        return TRUE;
    }
    if (id == IDC_SELECT_ALL && code == BN_CLICKED) {
        for (int i = 0; i < m_Merchs.GetItemCount(); ++i)
            m_Merchs.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        m_Merchs.SetFocus();
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

// Sees the keys before the dialog does. Without this, Enter would run OnOK and Escape OnCancel
// while the user is still choosing in the spirit.
BOOL CDlgChooseStockVar::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        if (auto* pSpirit = dynamic_cast<CKeyBoardOldDlg*>(OpenSpirit())) {
            switch (pMsg->wParam) {
            case VK_UP:
            case VK_DOWN:
                pSpirit->MoveListSel(pMsg->wParam == VK_UP);
                return TRUE;
            case VK_RETURN:
                pSpirit->SendMessage(CKeyBoardOldDlg::UM_Choose);
                return TRUE;
            case VK_ESCAPE:
                CloseSpirit();
                return TRUE;
            default:
                break;
            }
        }
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgChooseStockVar::OnOK()
{
    // The spirit's current entry goes first: its choice comes back as a posted hot key and ends
    // the dialog when it names a merchandise. The rows are collected after it (posted behind it),
    // so an entry that names none still leaves OK its usual way.
    if (auto* pSpirit = dynamic_cast<CKeyBoardOldDlg*>(OpenSpirit()); pSpirit && pSpirit->GetResults().GetSize() > 0) {
        // Cleared first, so that OnOkAfterSpirit judges by what this press of OK brought.
        m_bChosenBySpirit = false;
        pSpirit->SendMessage(CKeyBoardOldDlg::UM_Choose);
        PostMessage(kMsgOkAfterSpirit);
        return;
    }
    if (CollectChoice())
        EndDialog(IDOK);
}

LRESULT CDlgChooseStockVar::OnOkAfterSpirit(WPARAM, LPARAM)
{
    // When the spirit's hot key has already filled m_aResult, collecting the rows would replace
    // that choice, hence the flag is tested first.
    if (!m_bChosenBySpirit && CollectChoice())
        EndDialog(IDOK);
    return 0;
}

void CDlgChooseStockVar::OnCancel()
{
    // Empties the result so that GetResult holds nothing after a cancel.
    m_aResult.RemoveAll();
    CDialogEx::OnCancel();
}

LRESULT CDlgChooseStockVar::OnCodeLeft(WPARAM, LPARAM)
{
    // The focus went elsewhere than the box or the spirit (a click into its list keeps it).
    const HWND hFocus = ::GetFocus();
    CWnd* pSpirit = OpenSpirit();
    // The spirit stays while the focus is in the box, in the spirit's window or in one of its
    // children. A null focus, as when another program is active, matches none of these and closes
    // it.
    if (hFocus != ::GetDlgItem(m_hWnd, IDC_CODE) && !(pSpirit && ::IsChild(pSpirit->GetSafeHwnd(), hFocus)) &&
        !(pSpirit && pSpirit->GetSafeHwnd() == hFocus))
        CloseSpirit();
    return 0;
}

void CDlgChooseStockVar::OnMove(int x, int y)
{
    CDialogEx::OnMove(x, y);
    // The spirit was placed at fixed screen coordinates and would stay behind; the next change of
    // the code opens it at the new place.
    CloseSpirit();
}

void CDlgChooseStockVar::OnDestroy()
{
    CloseSpirit();
    // The frame must not keep a pointer to this window once it is gone. The target is given back
    // only if it is still this dialog, so another window's registration is left alone.
    if (CMainFrame* pFrame = PickerFrame(); pFrame && pFrame->GetHotKeyTarget() == this)
        pFrame->SetHotKeyTarget(nullptr, CMainFrame::kHotKeyTargetFrame);
    CDialogEx::OnDestroy();
}

LRESULT CDlgChooseStockVar::OnHotKeyChosen(WPARAM wParam, LPARAM)
{
    // The message hands over ownership of the hot key; the smart pointer frees it on every return
    // path below.
    const std::unique_ptr<CHotKey> pHotKey(reinterpret_cast<CHotKey*>(wParam));
    CMainFrame* pFrame = PickerFrame();
    if (pFrame && pFrame->GetHotKeyTarget() == this)
        pFrame->SetHotKeyTarget(nullptr, CMainFrame::kHotKeyTargetFrame);
    if (!pHotKey || pHotKey->m_eHotKeyType != EHKTMerch || !pFrame)
        return 0;
    // An entry that resolves to no merchandise leaves the dialog open and m_bChosenBySpirit unset,
    // so a pending OK goes on to the selected rows.
    if (CMerch* pMerch = pFrame->FindMerch(pHotKey->m_StrParam, pHotKey->m_iMarketId)) {
        m_aResult.RemoveAll();
        m_aResult.Add(pMerch);
        m_bChosenBySpirit = true;
        EndDialog(IDOK);
    }
    return 0;
}

int ChooseStocksByDialog(CArray<CMerch*, CMerch*>& aResult, int iMultiple, int iReserved, CWnd* pParent)
{
    (void)iReserved;
    aResult.RemoveAll();
    CDlgChooseStockVar Dlg(pParent ? pParent : AfxGetMainWnd());
    Dlg.SetMultiple(iMultiple);
    // IDOK with an empty result counts as no choice.
    if (Dlg.DoModal() != IDOK || Dlg.GetResult().GetSize() == 0)
        return 0;
    // Copied out before Dlg and its array are destroyed on return.
    aResult.Copy(Dlg.GetResult());
    return 1;
}
