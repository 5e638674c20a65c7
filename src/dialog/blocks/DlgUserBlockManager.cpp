#include "dialog/blocks/DlgUserBlockManager.h"

#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/HotKey.h"
#include "commonlib/PathFactory.h"
#include "commonlib/Pelling.h"
#include "dialog/blocks/DlgBlockSet.h"
#include "dialog/blocks/KeyBoardDlg.h"
#include "dialog/blocks/BlockDialogs.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <memory>

namespace {

constexpr int kTreeImage = 2;
constexpr int kListImage = 4;
constexpr int kHotKeyAllKinds = 6;

CMainFrame* Frame()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

CPlexarApp* App()
{
    return dynamic_cast<CPlexarApp*>(AfxGetApp());
}

CAbsCenterManager* Center()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc ? pDoc->m_pAbsCenterManager : nullptr;
}

CString Tr(LPCWSTR pszKey, LPCWSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}


}  // namespace

IMPLEMENT_DYNAMIC(CDlgUserBlockManager, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgUserBlockManager, CDialogEx)
    ON_BN_CLICKED(IDC_ADD_GROUP, &CDlgUserBlockManager::OnBtnAddGroup)
    ON_BN_CLICKED(IDC_DEL_GROUP, &CDlgUserBlockManager::OnBtnDelGroup)
    ON_BN_CLICKED(IDC_EDIT_GROUP, &CDlgUserBlockManager::OnBtnEditGroup)
    ON_BN_CLICKED(IDC_ADD_MERCH, &CDlgUserBlockManager::OnBtnAddMerch)
    ON_BN_CLICKED(IDC_DEL_MERCH, &CDlgUserBlockManager::OnBtnDelMerch)
    ON_BN_CLICKED(IDC_MERCH_UP, &CDlgUserBlockManager::OnBtnMerchUp)
    ON_BN_CLICKED(IDC_MERCH_DOWN, &CDlgUserBlockManager::OnBtnMerchDown)
    ON_BN_CLICKED(IDC_CLOSE, &CDlgUserBlockManager::OnBtnClose)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, &CDlgUserBlockManager::OnTreeSelChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_LIST, &CDlgUserBlockManager::OnListDblClk)
    ON_WM_DESTROY()
    ON_MESSAGE(UM_HotKeyMerch, &CDlgUserBlockManager::OnHotKeyMerch)
    ON_MESSAGE(UM_SpiritClosed, &CDlgUserBlockManager::OnSpiritClosed)
    ON_MESSAGE(UM_AddGroupResp, &CDlgUserBlockManager::OnAddGroupResp)
    ON_MESSAGE(UM_DelGroupResp, &CDlgUserBlockManager::OnDelGroupResp)
    ON_MESSAGE(UM_ModGroupResp, &CDlgUserBlockManager::OnModGroupResp)
    ON_MESSAGE(UM_AddMerchResp, &CDlgUserBlockManager::OnAddMerchResp)
    ON_MESSAGE(UM_DelMerchResp, &CDlgUserBlockManager::OnDelMerchResp)
    ON_MESSAGE(UM_Ignored, &CDlgUserBlockManager::OnIgnoredResp)
END_MESSAGE_MAP()

CDlgUserBlockManager::CDlgUserBlockManager(CWnd* pParent) : CDialogEx(IDD, pParent)
{
    // Typing in the dialog must not open the frame's keyboard spirit.
    if (CPlexarApp* pApp = App()) {
        m_bSavedSpiritFlag = BYTE(pApp->m_bKbSpiritOn);
        pApp->m_bKbSpiritOn = 0;
    }
}

CDlgUserBlockManager::~CDlgUserBlockManager()
{
    if (CPlexarApp* pApp = App())
        pApp->m_bKbSpiritOn = m_bSavedSpiritFlag;
}

void CDlgUserBlockManager::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TREE, m_Tree);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL CDlgUserBlockManager::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    SetProgramIcon();
    if (CMainFrame* pFrame = Frame())
        pFrame->SetHotKeyTarget(this, kHotKeyAllKinds);
    if (m_ImageList.Create(287, 16, 1, RGB(255, 255, 255))) {
        m_Tree.SetImageList(&m_ImageList, TVSIL_NORMAL);
        m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
    }
    m_List.InsertColumn(0, Tr(L"UserBlockManager_195_0", L"商品"), LVCFMT_LEFT, 40);
    FillBlockTree();
    CenterWindow(AfxGetMainWnd());
    return TRUE;
}

void CDlgUserBlockManager::FillBlockTree()
{
    if (m_bRefreshSuppressed || !m_Tree.GetSafeHwnd())
        return;
    const CString StrWasSelected = GetSelectedBlockName();
    m_Tree.DeleteAllItems();
    m_mapNames.clear();
    CBlockArray aBlocks;
    CUserBlockManager::Instance()->GetBlocks(aBlocks);
    HTREEITEM hReselect = nullptr;
    for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i) {
        const CString StrShown = LgConvertTS(aBlocks[i].m_StrName);
        HTREEITEM hItem = m_Tree.InsertItem(StrShown, kTreeImage, kTreeImage, TVI_ROOT, TVI_LAST);
        m_mapNames[hItem] = aBlocks[i].m_StrName;
        if (aBlocks[i].m_StrName == StrWasSelected)
            hReselect = hItem;
    }
    HTREEITEM hSelect = hReselect ? hReselect : m_Tree.GetFirstVisibleItem();
    if (hSelect && hSelect == m_Tree.GetSelectedItem())
        ShowBlock(hSelect);  // no change of selection, so no notification
    else if (hSelect)
        m_Tree.SelectItem(hSelect);
    else {
        m_List.DeleteAllItems();
        UpdateGroupButtons(nullptr);
    }
}

CString CDlgUserBlockManager::GetSelectedBlockName() const
{
    if (!m_Tree.GetSafeHwnd())
        return CString();
    return StoredNameOf(m_Tree.GetSelectedItem());
}

CString CDlgUserBlockManager::StoredNameOf(HTREEITEM hItem) const
{
    const auto it = hItem ? m_mapNames.find(hItem) : m_mapNames.end();
    return it == m_mapNames.end() ? CString() : it->second;
}

HTREEITEM CDlgUserBlockManager::FindItemByShownName(const CString& StrShown) const
{
    for (HTREEITEM h = m_Tree.GetRootItem(); h; h = m_Tree.GetNextSiblingItem(h))
        if (m_Tree.GetItemText(h) == StrShown)
            return h;
    return nullptr;
}

HTREEITEM CDlgUserBlockManager::FindItemByStoredName(const CString& StrStored) const
{
    for (HTREEITEM h = m_Tree.GetRootItem(); h; h = m_Tree.GetNextSiblingItem(h))
        if (StoredNameOf(h) == StrStored)
            return h;
    return nullptr;
}

void CDlgUserBlockManager::UpdateGroupButtons(HTREEITEM hItem)
{
    BOOL bEnable = m_Tree.GetCount() > 1;
    if (hItem && StoredNameOf(hItem) == CUserBlockManager::GetDefaultUserOptionsBlockName())
        bEnable = FALSE;  // the default block is neither renamed nor deleted
    if (CWnd* p = GetDlgItem(IDC_DEL_GROUP))
        p->EnableWindow(bEnable);
    if (CWnd* p = GetDlgItem(IDC_EDIT_GROUP))
        p->EnableWindow(bEnable);
}

void CDlgUserBlockManager::OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    ShowBlock(reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew.hItem);
}

void CDlgUserBlockManager::ShowBlock(HTREEITEM hItem)
{
    UpdateGroupButtons(hItem);
    if (!hItem)
        return;
    m_List.DeleteAllItems();
    const CString StrStored = StoredNameOf(hItem);
    if (StrStored.IsEmpty())
        return;
    CUserBlockManager* pStore = CUserBlockManager::Instance();
    const T_Block* pBlock = pStore->GetBlock(StrStored);
    CArray<CMerch*, CMerch*> aMerchs;
    if (!pBlock || !pStore->GetMerchsInBlock(StrStored, aMerchs))
        return;
    if (pBlock->m_clrBlock != 0xFF000000)
        m_List.SetTextColor(pBlock->m_clrBlock);
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        if (!aMerchs[i])
            continue;
        const int iRow = m_List.InsertItem(m_List.GetItemCount(), block_dialogs::MerchShownName(aMerchs[i]), kListImage);
        m_List.SetItemData(iRow, DWORD_PTR(aMerchs[i]));
    }
}

void CDlgUserBlockManager::ShowTip(const CString& StrText)
{
    ShowToastMessage(StrText, 0, 2000);
}

bool CDlgUserBlockManager::RunBlockSet(bool bEdit, CString& StrName, CString& StrShortName, COLORREF& clrBlock,
                                       int& iHeadType)
{
    CDlgBlockSet Dlg(this);
    Dlg.SetEditMode(bEdit ? 1 : 0);
    Dlg.m_StrName = StrName;
    Dlg.m_StrShortName = StrShortName;
    Dlg.SetColor(clrBlock);
    Dlg.SetHeadType(iHeadType);
    if (Dlg.DoModal() != IDOK)
        return false;
    StrName = Dlg.m_StrName;
    StrShortName = Dlg.m_StrShortName;
    clrBlock = Dlg.GetColor();
    iHeadType = Dlg.GetHeadType();
    return true;
}

template <typename F> bool CDlgUserBlockManager::SendRequest(F fnSend)
{
    CBlockConfig* pConfig = CBlockConfig::Instance();
    if (pConfig->IsSyncWaiting()) {
        ShowTip(LgConvertTS(L"正在等待服务器应答,请稍候."));
        return false;
    }
    if (!fnSend(pConfig))
        return false;
    m_iWaitingSync = pConfig->GetWaitingSyncId();
    return true;
}

bool CDlgUserBlockManager::IsMyAnswer(LPARAM lParam)
{
    if (m_iWaitingSync == 0 || CBlockConfig::SyncRequestOf(lParam) != m_iWaitingSync)
        return false;
    m_iWaitingSync = 0;
    if (CBlockConfig::IsSyncTimeOut(lParam))
        ShowTip(LgConvertTS(L"服务器未应答,请稍后重试."));
    return true;
}

// ---- blocks -----------------------------------------------------------------------------------

void CDlgUserBlockManager::OnBtnAddGroup()
{
    CString StrName, StrShort;
    COLORREF clr = 0xFF000000;
    int iHeadType = 14;
    CKbSpiritDlgCounter::Decrease();
    const bool bOk = RunBlockSet(false, StrName, StrShort, clr, iHeadType);
    CKbSpiritDlgCounter::Increase();
    if (!bOk)
        return;
    // The dialog takes what the user typed in the interface's script; the store keeps it so.
    StrName = LgConvertTS(StrName);
    StrName.Trim();
    if (FindItemByShownName(StrName))
        return;
    const HWND hWnd = GetSafeHwnd();
    if (SendRequest([&](CBlockConfig* p) { return p->SyncAddUserBlockToSvr(StrName, hWnd); }))
        m_StrPendingName = StrName;
}

LRESULT CDlgUserBlockManager::OnAddGroupResp(WPARAM wParam, LPARAM lParam)
{
    if (!IsMyAnswer(lParam) || !wParam || FindItemByShownName(m_StrPendingName))
        return 0;
    CAbsCenterManager* pCenter = Center();
    CLoginUser* pUser = pCenter ? pCenter->GetCurrentUser() : nullptr;
    if (!pUser)
        return 0;
    T_Block Block;
    Block.m_StrName = m_StrPendingName;
    Block.m_StrShortName = ConvertHZToPY(m_StrPendingName);
    Block.m_iServerId = pUser->GetServerBlockId(m_StrPendingName);
    HTREEITEM hItem = m_Tree.InsertItem(LgConvertTS(m_StrPendingName), kTreeImage, kTreeImage, TVI_ROOT, TVI_LAST);
    m_mapNames[hItem] = m_StrPendingName;
    CUserBlockManager::Instance()->ResetUserBolckHeader(Block, TRUE, TRUE, FALSE, GetSafeHwnd());
    // The store's change notice may have rebuilt the tree meanwhile: select the new block.
    if (HTREEITEM h = FindItemByStoredName(m_StrPendingName))
        hItem = h;
    m_Tree.SelectItem(hItem);
    UpdateGroupButtons(hItem);
    return 1;
}

void CDlgUserBlockManager::OnBtnEditGroup()
{
    HTREEITEM hItem = m_Tree.GetSelectedItem();
    if (!hItem) {
        ShowTip(Tr(L"UserBlockManager_259_0", L"请您先选中板块"));
        return;
    }
    const CString StrStored = StoredNameOf(hItem);
    if (StrStored.IsEmpty())
        return;
    const T_Block* pBlock = CUserBlockManager::Instance()->GetBlock(StrStored);
    if (!pBlock) {
        ShowTip(Tr(L"UserBlockManager_307_0", L"板块信息错误"));
        return;
    }
    CString StrName = pBlock->m_StrName, StrShort = pBlock->m_StrShortName;
    COLORREF clr = pBlock->m_clrBlock;
    int iHeadType = pBlock->m_iHeadType;
    CKbSpiritDlgCounter::Decrease();
    const bool bOk = RunBlockSet(true, StrName, StrShort, clr, iHeadType);
    CKbSpiritDlgCounter::Increase();
    if (!bOk || StrName.IsEmpty())
        return;
    const HWND hWnd = GetSafeHwnd();
    if (SendRequest([&](CBlockConfig* p) { return p->SyncModUserBlockToSvr(StrName, StrStored, hWnd); })) {
        m_StrPendingName = StrName;
        m_StrPendingTarget = StrStored;
    }
}

LRESULT CDlgUserBlockManager::OnModGroupResp(WPARAM wParam, LPARAM lParam)
{
    if (!IsMyAnswer(lParam) || !wParam)
        return 0;
    HTREEITEM hItem = FindItemByStoredName(m_StrPendingTarget);
    if (!hItem)
        return 1;
    if (!CUserBlockManager::Instance()->GetBlock(m_StrPendingTarget)) {
        ShowTip(Tr(L"UserBlockManager_307_0", L"板块信息错误"));
        return 0;
    }
    T_Block Block;
    Block.m_StrName = m_StrPendingName;
    Block.m_StrOldName = m_StrPendingTarget;
    Block.m_StrShortName = ConvertHZToPY(m_StrPendingName);
    m_mapNames[hItem] = m_StrPendingName;
    m_Tree.SetItemText(hItem, LgConvertTS(m_StrPendingName));
    m_List.Invalidate();
    CUserBlockManager::Instance()->ModifyUserBlock(m_StrPendingTarget, Block, TRUE, TRUE, GetSafeHwnd());
    return 1;
}

void CDlgUserBlockManager::OnBtnDelGroup()
{
    if (m_bDelPending)
        return;
    const CString StrStored = GetSelectedBlockName();
    if (StrStored.IsEmpty())
        return;
    const T_Block* pBlock = CUserBlockManager::Instance()->GetBlock(StrStored);
    if (!pBlock)
        return;
    CString StrAsk;
    StrAsk.Format(Tr(L"DlgAddToBlock_209_0", L"您确认删除板块[%s]？"), LgConvertTS(StrStored).GetString());
    if (TipsMessageBox(StrAsk, nullptr, MB_YESNO, false) != IDYES)
        return;
    const int iServerId = pBlock->m_iServerId;
    const HWND hWnd = GetSafeHwnd();
    if (SendRequest([&](CBlockConfig* p) { return p->SyncDelUserBlockToSvr(StrStored, iServerId, hWnd); })) {
        m_bDelPending = 1;
        m_StrPendingTarget = StrStored;
    }
}

LRESULT CDlgUserBlockManager::OnDelGroupResp(WPARAM wParam, LPARAM lParam)
{
    if (!IsMyAnswer(lParam))
        return 0;
    m_bDelPending = 0;
    if (!wParam)
        return 0;
    HTREEITEM hItem = FindItemByStoredName(m_StrPendingTarget);
    if (!hItem)
        return 1;
    if (HTREEITEM hParent = m_Tree.GetParentItem(hItem))
        m_Tree.Expand(hParent, TVE_EXPAND);
    m_mapNames.erase(hItem);
    m_Tree.DeleteItem(hItem);
    // The store first, so a notice that rebuilds the tree no longer finds the block.
    CUserBlockManager::Instance()->DelUserBlock(m_StrPendingTarget, 1, TRUE, FALSE, GetSafeHwnd());
    if (HTREEITEM hFirst = m_Tree.GetFirstVisibleItem()) {
        if (hFirst == m_Tree.GetSelectedItem())
            ShowBlock(hFirst);
        else
            m_Tree.SelectItem(hFirst);
    } else {
        m_List.DeleteAllItems();
    }
    UpdateGroupButtons(m_Tree.GetSelectedItem());
    return 1;
}

// ---- merchandise ------------------------------------------------------------------------------

void CDlgUserBlockManager::OnBtnAddMerch()
{
    m_bRefreshSuppressed = 0;
    if (!m_Tree.GetSelectedItem()) {
        ShowTip(Tr(L"UserBlockManager_418_0", L"请您先选中板块"));
        return;
    }
    CMainFrame* pFrame = Frame();
    if (!pFrame)
        return;
    // The spirit takes this dialog's typing while it is open: the count goes back up when
    // it closes (0x642) or this dialog goes.
    if (!m_bSpiritCountLowered) {
        CKbSpiritDlgCounter::Decrease();
        m_bSpiritCountLowered = true;
    }
    pFrame->CloseKeyBoardDlg();
    auto* pSpirit = new CKeyBoardDlg(pFrame->GetHotKeys(), pFrame, kHotKeyAllKinds);
    pFrame->SetKeyBoardDlg(pSpirit);
    if (!pSpirit->Create(pFrame)) {
        pFrame->SetKeyBoardDlg(nullptr);
        delete pSpirit;
        RestoreSpiritCount();
        return;
    }
    pSpirit->SetAutoClose(0);
    CRect rcClient, rcSpirit;
    GetClientRect(&rcClient);
    ClientToScreen(&rcClient);
    pSpirit->GetWindowRect(&rcSpirit);
    pSpirit->SetWindowPos(&CWnd::wndTopMost, rcClient.left - 3, rcClient.bottom - rcSpirit.Height() + 3, 0, 0,
                          SWP_NOSIZE);
    pSpirit->ShowWindow(SW_SHOW);
    pFrame->SetHotKeyTarget(this, kHotKeyAllKinds);
}

LRESULT CDlgUserBlockManager::OnSpiritClosed(WPARAM, LPARAM)
{
    RestoreSpiritCount();
    return 0;
}

void CDlgUserBlockManager::RestoreSpiritCount()
{
    if (!m_bSpiritCountLowered)
        return;
    m_bSpiritCountLowered = false;
    CKbSpiritDlgCounter::Increase();
}

LRESULT CDlgUserBlockManager::OnHotKeyMerch(WPARAM wParam, LPARAM)
{
    std::unique_ptr<CHotKey> pHotKey(reinterpret_cast<CHotKey*>(wParam));
    const CString StrStored = GetSelectedBlockName();
    if (!m_Tree.GetSelectedItem()) {
        ShowTip(Tr(L"UserBlockManager_418_0", L"请您先选中板块"));
        return 0;
    }
    if (!pHotKey || pHotKey->m_eHotKeyType != EHKTMerch || StrStored.IsEmpty())
        return 0;
    CAbsCenterManager* pCenter = Center();
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    CMerch* pMerch = pMerchs ? pMerchs->FindMerch(pHotKey->m_StrParam, pHotKey->m_iMarketId) : nullptr;
    if (!pMerch)
        return 0;
    CArray<CMerch*, CMerch*> aMerchs;
    aMerchs.Add(pMerch);
    const HWND hWnd = GetSafeHwnd();
    if (SendRequest([&](CBlockConfig* p) { return p->SyncAddMearchToSvr(StrStored, aMerchs, hWnd); })) {
        m_pPendingMerch = pMerch;
        m_StrPendingTarget = StrStored;
    }
    return 0;
}

LRESULT CDlgUserBlockManager::OnAddMerchResp(WPARAM wParam, LPARAM lParam)
{
    if (!IsMyAnswer(lParam) || !wParam || !m_pPendingMerch)
        return 0;
    CMerch* pMerch = m_pPendingMerch;
    m_pPendingMerch = nullptr;
    if (CUserBlockManager::Instance()->AddMerchToUserBlock(pMerch, m_StrPendingTarget, 1, true, true, GetSafeHwnd()) &&
        m_StrPendingTarget == GetSelectedBlockName()) {
        // A notice that rebuilt the list shows the row already.
        bool bShown = false;
        for (int i = 0; i < m_List.GetItemCount() && !bShown; ++i)
            bShown = reinterpret_cast<CMerch*>(m_List.GetItemData(i)) == pMerch;
        if (!bShown) {
            const int iRow = m_List.InsertItem(m_List.GetItemCount(), block_dialogs::MerchShownName(pMerch), kListImage);
            m_List.SetItemData(iRow, DWORD_PTR(pMerch));
        }
    }
    return 1;
}

void CDlgUserBlockManager::OnListDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    OnBtnDelMerch();
}

void CDlgUserBlockManager::OnBtnDelMerch()
{
    m_bRefreshSuppressed = 0;
    const CString StrStored = GetSelectedBlockName();
    if (!m_Tree.GetSelectedItem() || StrStored.IsEmpty()) {
        ShowTip(Tr(L"UserBlockManager_511_0", L"请选中板块"));
        return;
    }
    CArray<CMerch*, CMerch*> aMerchs;
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        if (m_List.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)
            if (auto* p = reinterpret_cast<CMerch*>(m_List.GetItemData(i)))
                aMerchs.Add(p);
    if (aMerchs.IsEmpty())
        return;
    const HWND hWnd = GetSafeHwnd();
    if (SendRequest([&](CBlockConfig* p) { return p->SyncDelMearchToSvr(StrStored, aMerchs, hWnd); })) {
        m_aPendingDel.Copy(aMerchs);
        m_StrPendingTarget = StrStored;
    }
}

LRESULT CDlgUserBlockManager::OnDelMerchResp(WPARAM wParam, LPARAM lParam)
{
    if (!IsMyAnswer(lParam) || !wParam || m_aPendingDel.IsEmpty())
        return 0;
    CArray<CMerch*, CMerch*> aGone;
    aGone.Copy(m_aPendingDel);
    m_aPendingDel.RemoveAll();
    const bool bShown = m_StrPendingTarget == GetSelectedBlockName();
    // The rows first: a notice of the store's change may rebuild the list meanwhile.
    int iLast = -1;
    if (bShown) {
        for (int i = m_List.GetItemCount() - 1; i >= 0; --i) {
            auto* p = reinterpret_cast<CMerch*>(m_List.GetItemData(i));
            for (INT_PTR k = 0; k < aGone.GetSize(); ++k)
                if (aGone[k] == p) {
                    m_List.DeleteItem(i);
                    if (iLast < 0)
                        iLast = i;
                    else
                        iLast = i < iLast ? iLast - 1 : iLast;
                    break;
                }
        }
    }
    CUserBlockManager::Instance()->DelMerchFromUserBlock(aGone, m_StrPendingTarget, TRUE, TRUE, FALSE, GetSafeHwnd());
    if (bShown && iLast >= 0 && m_List.GetItemCount() > 0) {
        const int iSel = std::min(iLast, m_List.GetItemCount() - 1);
        m_List.SetItemState(iSel, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_List.EnsureVisible(iSel, FALSE);
    }
    return 1;
}

void CDlgUserBlockManager::MoveSelectedMerch(bool bUp)
{
    m_bRefreshSuppressed = 1;
    const CString StrStored = GetSelectedBlockName();
    if (StrStored.IsEmpty())
        return;
    const int r = m_List.GetNextItem(-1, LVNI_SELECTED);
    if (r < 0)
        return;
    const int iTo = bUp ? r - 1 : r + 1;
    if (iTo < 0 || iTo >= m_List.GetItemCount()) {
        m_List.SetItemState(r, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return;
    }
    auto* pMerch = reinterpret_cast<CMerch*>(m_List.GetItemData(r));
    const CString StrText = m_List.GetItemText(r, 0);
    m_List.DeleteItem(r);
    const int iRow = m_List.InsertItem(iTo, StrText, kListImage);
    m_List.SetItemData(iRow, DWORD_PTR(pMerch));
    CUserBlockManager::Instance()->ChangeOwnMerchPosition(bUp ? TRUE : FALSE, StrStored, pMerch, TRUE, TRUE, TRUE);
    m_List.SetItemState(iRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_List.EnsureVisible(iRow, FALSE);
}

void CDlgUserBlockManager::OnBtnMerchUp()
{
    MoveSelectedMerch(true);
}

void CDlgUserBlockManager::OnBtnMerchDown()
{
    MoveSelectedMerch(false);
}

LRESULT CDlgUserBlockManager::OnIgnoredResp(WPARAM, LPARAM)
{
    return 0;
}

// ---- closing ----------------------------------------------------------------------------------

void CDlgUserBlockManager::OnBtnClose()
{
    OnCancel();
}

void CDlgUserBlockManager::OnCancel()
{
    // A change the server has not answered yet would be lost without a word.
    if (m_iWaitingSync && CBlockConfig::Instance()->GetWaitingSyncWnd() == GetSafeHwnd()) {
        ShowTip(LgConvertTS(L"正在等待服务器应答,请稍候."));
        return;
    }
    CDialogEx::OnCancel();
}

void CDlgUserBlockManager::OnDestroy()
{
    if (CBlockConfig* pConfig = CBlockConfig::PureInstance())
        pConfig->ForgetSyncWnd(GetSafeHwnd());
    if (CMainFrame* pFrame = Frame())
        if (pFrame->GetHotKeyTarget() == this)
            pFrame->SetHotKeyTarget(nullptr, kHotKeyAllKinds);
    RestoreSpiritCount();
    CDialogEx::OnDestroy();
}
