#include "dialog/blocks/DlgUserBlockAddMerch.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/HotKey.h"
#include "dialog/blocks/BlockDialogs.h"
#include "dialog/blocks/KeyBoardDlg.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <memory>

namespace {

constexpr int kContentsAllKinds = 6;
constexpr int kContentsRowImage = 4;

CMainFrame* AddMerchFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

} // namespace

IMPLEMENT_DYNAMIC(CDlgUserBlockAddMerch, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgUserBlockAddMerch, CDialogEx)
    ON_BN_CLICKED(IDC_ADD, &CDlgUserBlockAddMerch::OnAdd)
    ON_BN_CLICKED(IDC_DELETE, &CDlgUserBlockAddMerch::OnDelete)
    ON_BN_CLICKED(IDC_UP, &CDlgUserBlockAddMerch::OnMoveUp)
    ON_BN_CLICKED(IDC_DOWN, &CDlgUserBlockAddMerch::OnMoveDown)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, &CDlgUserBlockAddMerch::OnListItemChanged)
    ON_WM_DESTROY()
    ON_MESSAGE(UM_HotKeyChosen, &CDlgUserBlockAddMerch::OnHotKeyChosen)
    ON_MESSAGE(UM_MerchAdded, &CDlgUserBlockAddMerch::OnMerchAdded)
    ON_MESSAGE(UM_MerchDeleted, &CDlgUserBlockAddMerch::OnMerchDeleted)
END_MESSAGE_MAP()

CDlgUserBlockAddMerch::CDlgUserBlockAddMerch(const CString& StrBlockName, CWnd* pParent)
    : CDialogEx(IDD, pParent), m_StrBlockName(StrBlockName)
{
}

void CDlgUserBlockAddMerch::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL CDlgUserBlockAddMerch::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    if (CMainFrame* pMain = AddMerchFrame())
        pMain->SetHotKeyTarget(this, kContentsAllKinds);
    if (block_dialogs::CreateBlockImageList(m_ImageList))
        m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CRect rcList;
    m_List.GetClientRect(&rcList);
    // The one column fills the list (the header is hidden).
    m_List.InsertColumn(0, LgConvertTS(L"商品"), LVCFMT_LEFT, std::max(40, int(rcList.Width()) - 4));
    FillList();
    UpdateCountLabel();
    return FALSE;
}

void CDlgUserBlockAddMerch::FillList()
{
    m_List.DeleteAllItems();
    CUserBlockManager* pStore = CUserBlockManager::Instance();
    CArray<CMerch*, CMerch*> aMerchs;
    if (!pStore->GetBlock(m_StrBlockName) || !pStore->GetMerchsInBlock(m_StrBlockName, aMerchs))
        return;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        if (!aMerchs[i])
            continue;
        const int iRow = m_List.InsertItem(m_List.GetItemCount(), block_dialogs::MerchShownName(aMerchs[i]), kContentsRowImage);
        m_List.SetItemData(iRow, DWORD_PTR(aMerchs[i]));
    }
    SetWindowTextEx(LgConvertTS(m_StrBlockName));
}

CArray<CMerch*, CMerch*>* CDlgUserBlockAddMerch::GetRowMerchs(CArray<CMerch*, CMerch*>& aMerchs) const
{
    aMerchs.RemoveAll();
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        aMerchs.Add(reinterpret_cast<CMerch*>(m_List.GetItemData(i)));
    return &aMerchs;
}

void CDlgUserBlockAddMerch::UpdateCountLabel()
{
    CString StrCount;
    StrCount.Format(LgConvertTS(L"商品（%d个）"), m_List.GetItemCount());
    SetDlgItemText(IDC_COUNT, StrCount);
}

void CDlgUserBlockAddMerch::OnListItemChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    UpdateCountLabel();
}

void CDlgUserBlockAddMerch::SelectRow(int iRow)
{
    if (iRow < 0 || iRow >= m_List.GetItemCount())
        return;
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        if (i != iRow)
            m_List.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_List.SetItemState(iRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_List.EnsureVisible(iRow, FALSE);
}

bool CDlgUserBlockAddMerch::BeginRequest(UINT uAnswer)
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

void CDlgUserBlockAddMerch::RequestSent(int iSyncId)
{
    m_iWaitingSync = iSyncId;
    if (iSyncId)
        return;
    m_uPendingAnswer = 0;
    m_pPendingMerch = nullptr;
    m_aPendingRemoval.RemoveAll();
}

bool CDlgUserBlockAddMerch::TakeAnswer(UINT uAnswer, WPARAM wParam, LPARAM lParam)
{
    if (!m_uPendingAnswer || m_uPendingAnswer != uAnswer || CBlockConfig::SyncRequestOf(lParam) != m_iWaitingSync)
        return false;
    m_uPendingAnswer = 0;
    m_iWaitingSync = 0;
    m_bAnswerAgreed = wParam != 0;
    if (CBlockConfig::IsSyncTimeOut(lParam)) {
        m_bAnswerAgreed = false;
        TipsMessage(block_dialogs::NoAnswerText(), MB_OK);
    }
    return true;
}

void CDlgUserBlockAddMerch::OnOK()
{
    // Enter belongs to the list and the spirit; the dialog ends by its close box.
}

void CDlgUserBlockAddMerch::OnCancel()
{
    if (m_uPendingAnswer) {
        ShowToastMessage(block_dialogs::WaitingText(), 0, 2000);
        return;
    }
    CDialogEx::OnCancel();
}

int CDlgUserBlockAddMerch::AskServer(UINT uAnswer, const CArray<CMerch*, CMerch*>& aMerchs)
{
    CBlockConfig* pConfig = CBlockConfig::Instance();
    const bool bSent = uAnswer == UM_MerchAdded ? pConfig->SyncAddMearchToSvr(m_StrBlockName, aMerchs, GetSafeHwnd())
                                                : pConfig->SyncDelMearchToSvr(m_StrBlockName, aMerchs, GetSafeHwnd());
    return bSent ? pConfig->GetWaitingSyncId() : 0;
}

void CDlgUserBlockAddMerch::OnAdd()
{
    CMainFrame* pMain = AddMerchFrame();
    if (!pMain)
        return;
    pMain->CloseKeyBoardDlg();
    auto* pSpirit = new CKeyBoardDlg(pMain->GetHotKeys(), pMain, kContentsAllKinds);
    if (!pSpirit->Create(pMain)) {
        delete pSpirit;
        return;
    }
    pMain->SetKeyBoardDlg(pSpirit);
    pSpirit->SetAutoClose(0);
    CRect rcClient, rcSpirit;
    GetClientRect(&rcClient);
    ClientToScreen(&rcClient);
    pSpirit->GetWindowRect(&rcSpirit);
    pSpirit->SetWindowPos(&CWnd::wndTopMost, rcClient.right - rcSpirit.Width() - 1,
                          rcClient.bottom - rcSpirit.Height() + 1, 0, 0, SWP_NOSIZE | SWP_NOREDRAW);
    pSpirit->ShowWindow(SW_SHOW);
    pMain->SetHotKeyTarget(this, kContentsAllKinds);
}

LRESULT CDlgUserBlockAddMerch::OnHotKeyChosen(WPARAM wParam, LPARAM)
{
    std::unique_ptr<CHotKey> pHotKey(reinterpret_cast<CHotKey*>(wParam));
    if (!pHotKey || pHotKey->m_eHotKeyType != EHKTMerch)
        return 0;
    CMainFrame* pMain = AddMerchFrame();
    CMerch* pMerch = pMain ? pMain->FindMerch(pHotKey->m_StrParam, pHotKey->m_iMarketId) : nullptr;
    if (!pMerch || !BeginRequest(UM_MerchAdded))
        return 0;
    m_pPendingMerch = pMerch;
    CArray<CMerch*, CMerch*> aMerchs;
    aMerchs.Add(pMerch);
    RequestSent(AskServer(UM_MerchAdded, aMerchs));
    return 0;
}

LRESULT CDlgUserBlockAddMerch::OnMerchAdded(WPARAM wParam, LPARAM lParam)
{
    if (!TakeAnswer(UM_MerchAdded, wParam, lParam))
        return 0;
    CMerch* pMerch = m_pPendingMerch;
    m_pPendingMerch = nullptr;
    if (!m_bAnswerAgreed || !pMerch)
        return 0;
    if (!CUserBlockManager::Instance()->AddMerchToUserBlock(pMerch, m_StrBlockName, 1, true, true, nullptr))
        return 1;
    const int iRow = m_List.InsertItem(m_List.GetItemCount(), block_dialogs::MerchShownName(pMerch), kContentsRowImage);
    m_List.SetItemData(iRow, DWORD_PTR(pMerch));
    SelectRow(0);
    UpdateCountLabel();
    return 1;
}

void CDlgUserBlockAddMerch::OnDelete()
{
    CArray<CMerch*, CMerch*> aSelected;
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        if (m_List.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)
            aSelected.Add(reinterpret_cast<CMerch*>(m_List.GetItemData(i)));
    if (aSelected.IsEmpty() || !BeginRequest(UM_MerchDeleted))
        return;
    m_aPendingRemoval.Copy(aSelected);
    RequestSent(AskServer(UM_MerchDeleted, m_aPendingRemoval));
}

LRESULT CDlgUserBlockAddMerch::OnMerchDeleted(WPARAM wParam, LPARAM lParam)
{
    if (!TakeAnswer(UM_MerchDeleted, wParam, lParam))
        return 0;
    CArray<CMerch*, CMerch*> aRemoval;
    aRemoval.Copy(m_aPendingRemoval);
    m_aPendingRemoval.RemoveAll();
    if (!m_bAnswerAgreed || aRemoval.IsEmpty())
        return 0;
    CUserBlockManager::Instance()->DelMerchFromUserBlock(aRemoval, m_StrBlockName, 1, TRUE, FALSE, GetSafeHwnd());
    int iLowest = -1;  // the lowest deleted row, as it stood before
    int iDeleted = 0;
    for (int i = m_List.GetItemCount() - 1; i >= 0; --i) {
        const auto* pRow = reinterpret_cast<const CMerch*>(m_List.GetItemData(i));
        for (INT_PTR k = 0; k < aRemoval.GetSize(); ++k)
            if (aRemoval[k] == pRow) {
                m_List.DeleteItem(i);
                if (iLowest < 0)
                    iLowest = i;
                ++iDeleted;
                break;
            }
    }
    // The row that followed the lowest deleted one, else the new last row.
    if (iLowest >= 0 && m_List.GetItemCount() > 0)
        SelectRow(std::min(iLowest - iDeleted + 1, m_List.GetItemCount() - 1));
    UpdateCountLabel();
    return 1;
}

void CDlgUserBlockAddMerch::Move(bool bUp)
{
    const int iRow = m_List.GetNextItem(-1, LVNI_SELECTED);
    if (iRow < 0)
        return;
    const int iTo = bUp ? iRow - 1 : iRow + 1;
    if (iTo < 0 || iTo >= m_List.GetItemCount()) {
        SelectRow(iRow);
        return;
    }
    auto* pMerch = reinterpret_cast<CMerch*>(m_List.GetItemData(iRow));
    m_List.DeleteItem(iRow);
    const int iNew = m_List.InsertItem(iTo, block_dialogs::MerchShownName(pMerch), kContentsRowImage);
    m_List.SetItemData(iNew, DWORD_PTR(pMerch));
    CUserBlockManager::Instance()->ChangeOwnMerchPosition(bUp ? TRUE : FALSE, m_StrBlockName, pMerch);
    SelectRow(iNew);
}

void CDlgUserBlockAddMerch::OnMoveUp()
{
    Move(true);
}

void CDlgUserBlockAddMerch::OnMoveDown()
{
    Move(false);
}

void CDlgUserBlockAddMerch::OnDestroy()
{
    // An answer arriving after the dialog went reaches nobody.
    if (CBlockConfig* pConfig = CBlockConfig::PureInstance())
        pConfig->ForgetSyncWnd(GetSafeHwnd());
    m_uPendingAnswer = 0;
    m_iWaitingSync = 0;
    CDialogEx::OnDestroy();
    if (CMainFrame* pMain = AddMerchFrame())
        if (pMain->GetHotKeyTarget() == this)
            pMain->SetHotKeyTarget(nullptr, kContentsAllKinds);
}
