#include "dialog/blocks/DlgBelongBlock.h"
#include "line5/Line5Blocks.h"
#include "line5/Line5Program.h"

#include "app/MainFrm.h"
#include "centerhub/BlockConfig.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/report/IoViewReport.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "stores/BlockDesc.h"

namespace {

constexpr int kShownBlockTypeOther = 10000;

CMainFrame* BelongFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

} // namespace

IMPLEMENT_DYNAMIC(CDlgBelongBlock, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgBelongBlock, CDialogEx)
    ON_NOTIFY(NM_DBLCLK, IDC_LIST, &CDlgBelongBlock::OnListDblClick)
    ON_BN_CLICKED(IDC_LINK, &CDlgBelongBlock::OnLinkClicked)
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_MESSAGE(UM_Follow, &CDlgBelongBlock::OnFollow)
END_MESSAGE_MAP()

CDlgBelongBlock::CDlgBelongBlock(CMerch* pMerch, CWnd* pParent) : CDialogEx(IDD, pParent), m_pMerch(pMerch) {}

CDlgBelongBlock::~CDlgBelongBlock()
{
    CUiNotifyCenter::GetInistance()->UnRegister(this);
}

BOOL CDlgBelongBlock::Create(CWnd* pParent)
{
    return CDialogEx::Create(IDD, pParent);
}

void CDlgBelongBlock::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
    DDX_Check(pDX, IDC_LINK, m_iLink);
}

BOOL CDlgBelongBlock::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    m_List.ModifyStyle(0, LVS_SHOWSELALWAYS);
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    SetUpColumns();
    SetTimer(kFollowTimer, kFollowMs, nullptr);
    CUiNotifyCenter::GetInistance()->Register(this);
    if (!m_pMerch) {
        ShowNoMerch();
    } else {
        m_iShownMarketId = m_pMerch->m_MerchInfo.m_iMarketId;
        m_StrShownCode = m_pMerch->m_MerchInfo.m_StrMerchCode;
        SetCaption();
        FillRows();
    }
    return TRUE;
}

void CDlgBelongBlock::SetUpColumns()
{
    while (m_List.DeleteColumn(0)) {
    }
    m_List.InsertColumn(0, LgConvertTS(L"板块名称"), LVCFMT_CENTER, 110);
    m_List.InsertColumn(1, LgConvertTS(L"板块类别"), LVCFMT_CENTER, 125);
    m_List.InsertColumn(2, LgConvertTS(L"股票数"), LVCFMT_CENTER, 55);
    m_List.SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER);
}

void CDlgBelongBlock::SetCaption()
{
    if (!m_pMerch)
        return;
    SetWindowTextEx(LgConvertTS(m_pMerch->m_MerchInfo.m_StrMerchCnName) + L"(" + m_pMerch->m_MerchInfo.m_StrMerchCode +
                    L")" + LgConvertTS(L"所属板块"));
}

void CDlgBelongBlock::FillRows()
{
    m_List.DeleteAllItems();
    m_aShownBlockNames.RemoveAll();
    if (!m_pMerch)
        return;
    CBlockConfig* pConfig = CBlockConfig::Instance();
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
    pConfig->GetBlocksByMerch(m_pMerch->m_MerchInfo.m_iMarketId, m_pMerch->m_MerchInfo.m_StrMerchCode, aBlocks);
    for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i) {
        const CBlockLikeMarket* pBlock = aBlocks[i];
        if (!pBlock)
            continue;
        const CBlockInfo& Info = pBlock->m_blockInfo;
        if (Info.GetBlockType() != CBlockInfo::EBTNormal && Info.GetBlockType() != kShownBlockTypeOther)
            continue;
        bool bShown = false;
        for (INT_PTR k = 0; k < m_aShownBlockNames.GetSize() && !bShown; ++k)
            bShown = m_aShownBlockNames[k] == Info.m_StrBlockName;
        if (bShown)
            continue;
        m_aShownBlockNames.Add(Info.m_StrBlockName);
        const int iRow = m_List.InsertItem(m_List.GetItemCount(), LgConvertTS(Info.m_StrBlockName));
        m_List.SetItemText(iRow, 1, LgConvertTS(IsLine5Program() ? line5::BlockClassName(pBlock)
                                                                 : pConfig->GetCollectionName(Info.m_iCollectionId)));
        CString StrCount;
        StrCount.Format(L"%d", int(Info.m_aSubMerchs.GetSize()));
        m_List.SetItemText(iRow, 2, StrCount);
        m_List.SetItemData(iRow, DWORD_PTR(Info.m_iBlockId));
    }
    m_List.SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER);
}

void CDlgBelongBlock::ShowNoMerch()
{
    m_List.DeleteAllItems();
    SetWindowTextEx(LgConvertTS(L"该视图还没有关注商品"));
    m_aShownBlockNames.RemoveAll();
    m_iShownMarketId = -1;
    m_StrShownCode.Empty();
    UpdateData(FALSE);
}

void CDlgBelongBlock::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kFollowTimer)
        SendMessage(UM_Follow, 0, 0);
    else
        CDialogEx::OnTimer(nIDEvent);
}

LRESULT CDlgBelongBlock::OnFollow(WPARAM, LPARAM)
{
    CMainFrame* pMain = BelongFrame();
    if (!pMain || pMain->GetBelongBlockDlg() != this)
        return 1;
    CIoViewBase* pView = pMain->GetActiveIoView();
    CMerch* pMerch = pView ? pView->GetMerchXml() : nullptr;
    if (!pMerch) {
        // A view without merchandise shows that instead of the last one's blocks.
        if (m_iLink)
            ShowNoMerch();
    } else if (m_iLink) {
        m_pMerch = pMerch;
        if (pMerch->m_MerchInfo.m_iMarketId != m_iShownMarketId || pMerch->m_MerchInfo.m_StrMerchCode != m_StrShownCode) {
            m_iShownMarketId = pMerch->m_MerchInfo.m_iMarketId;
            m_StrShownCode = pMerch->m_MerchInfo.m_StrMerchCode;
            SetCaption();
            FillRows();
            UpdateData(FALSE);
        }
    }
    UpdateWindow();
    return 1;
}

void CDlgBelongBlock::OnLinkClicked()
{
    m_iLink = m_iLink ? 0 : 1;
}

void CDlgBelongBlock::OnListDblClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    const int iRow = m_List.GetNextItem(-1, LVNI_SELECTED);
    if (iRow != -1)
        OpenRowBlock(iRow);
}

void CDlgBelongBlock::OpenRowBlock(int iRow)
{
    if (iRow < 0 || iRow >= m_List.GetItemCount())
        return;
    const int iBlockId = int(m_List.GetItemData(iRow));
    CBlockConfig* pConfig = CBlockConfig::Instance();
    const CBlockLikeMarket* pBlock = pConfig->FindBlock(iBlockId);
    CMainFrame* pMain = BelongFrame();
    if (!pBlock || !pMain)
        return;
    const T_BlockDesc Desc = T_BlockDesc::OfConfigBlock(*pBlock, pConfig->IsUserBlock(iBlockId));
    if (auto* pReport = dynamic_cast<CIoViewReport*>(pMain->ShowBlockInReport(Desc, true)))
        pReport->LocateMerch(m_pMerch);
}

BOOL CDlgBelongBlock::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN) {
            PostMessage(WM_CLOSE);
            return TRUE;
        }
        if (CMainFrame* pMain = BelongFrame()) {
            pMain->PreTranslateKeyBoard(pMsg);
            return TRUE;
        }
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgBelongBlock::OnClose()
{
    KillTimer(kFollowTimer);
    if (CMainFrame* pMain = BelongFrame())
        if (pMain->GetBelongBlockDlg() == this)
            pMain->SetBelongBlockDlg(nullptr);
    DestroyWindow();
}

void CDlgBelongBlock::OnCancel()
{
    OnClose();
}

void CDlgBelongBlock::OnOK()
{
    OnClose();
}

void CDlgBelongBlock::PostNcDestroy()
{
    CDialogEx::PostNcDestroy();
    delete this;
}

bool CDlgBelongBlock::UiNotifyUpdate()
{
    if (!::IsWindow(GetSafeHwnd()))
        return false;
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    SetUpColumns();
    if (m_pMerch) {
        SetCaption();
        FillRows();
    }
    return true;
}

void CDlgBelongBlock::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    if (eUpdate == ESFUSkin && ::IsWindow(GetSafeHwnd()))
        ResetSkin(0);
}
