// The frame's side of the user-block manager dialog and of the views' user-block requests.
#include "app/MainFrm.h"

#include "app/AppServices.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "cefclient/JsBridgeRegistry.h"
#include "commonlib/Json.h"
#include "dialog/blocks/BlockDialogs.h"
#include "dialog/blocks/DlgUserBlockManager.h"
#include "ioview/price/IoViewPrice.h"

INT_PTR CMainFrame::RunUserBlockManagerDialog()
{
    CDlgUserBlockManager Dlg(nullptr);
    m_pUserBlockManagerDlg = &Dlg;
    const INT_PTR iResult = Dlg.DoModal();
    m_pUserBlockManagerDlg = nullptr;
    return iResult;
}

void CMainFrame::RefreshUserBlockDialog()
{
    if (m_pUserBlockManagerDlg && ::IsWindow(m_pUserBlockManagerDlg->GetSafeHwnd()))
        m_pUserBlockManagerDlg->FillBlockTree();
}

// ---- merchandise added to or removed from user blocks on the server's word ----------------------

bool CMainFrame::RequestUserBlockMerchs(const CArray<CMerch*, CMerch*>& aMerchs, const CString& StrBlock, bool bAdd)
{
    CStringArray aBlocks;
    aBlocks.Add(StrBlock);
    return RequestUserBlockMerchs(aMerchs, aBlocks, bAdd);
}

bool CMainFrame::RequestUserBlockMerchs(const CArray<CMerch*, CMerch*>& aMerchs, const CStringArray& aBlocks, bool bAdd)
{
    if (aMerchs.IsEmpty() || aBlocks.IsEmpty())
        return false;
    // One request waits at a time, the frame's own or a dialog's: a second one would be refused
    // by the block configuration without a word, and its answer taken for the first.
    const CBlockConfig* pConfig = CBlockConfig::PureInstance();
    if (m_iPendingUserBlockRequest || !m_aQueuedUserBlocks.IsEmpty() || (pConfig && pConfig->IsSyncWaiting())) {
        ShowToastMessage(block_dialogs::WaitingText(), 0, 2000);
        return false;
    }
    m_aPendingUserBlockMerchs.Copy(aMerchs);
    m_bPendingUserBlockAdd = bAdd;
    m_aQueuedUserBlocks.Copy(aBlocks);
    return SendNextUserBlockRequest();
}

bool CMainFrame::RequestUserBlockMove(const CArray<CMerch*, CMerch*>& aMerchs, const CString& StrFrom,
                                      const CString& StrTo)
{
    if (StrFrom.IsEmpty() || StrTo.IsEmpty() || StrFrom == StrTo)
        return false;
    if (!RequestUserBlockMerchs(aMerchs, StrTo, true))
        return false;
    m_StrPendingMoveFrom = StrFrom;
    return true;
}

int CMainFrame::SendUserBlockMerchRequest(const CString& StrBlock, const CArray<CMerch*, CMerch*>& aMerchs, bool bAdd)
{
    CBlockConfig* pConfig = CBlockConfig::Instance();
    const bool bSent = bAdd ? pConfig->SyncAddMearchToSvr(StrBlock, aMerchs, GetSafeHwnd())
                            : pConfig->SyncDelMearchToSvr(StrBlock, aMerchs, GetSafeHwnd());
    return bSent ? pConfig->GetWaitingSyncId() : 0;
}

bool CMainFrame::SendNextUserBlockRequest()
{
    if (m_aQueuedUserBlocks.IsEmpty()) {
        ClearPendingUserBlockChange();
        return false;
    }
    const CString StrBlock = m_aQueuedUserBlocks[0];
    m_aQueuedUserBlocks.RemoveAt(0);
    const int iRequest = SendUserBlockMerchRequest(StrBlock, m_aPendingUserBlockMerchs, m_bPendingUserBlockAdd);
    if (!iRequest) {
        // Nothing went (no server): the user hears it rather than finding the blocks unchanged.
        ClearPendingUserBlockChange();
        ShowToastMessage(block_dialogs::NoAnswerText(), 0, 2000);
        return false;
    }
    m_StrPendingUserBlockName = StrBlock;
    m_iPendingUserBlockRequest = iRequest;
    return true;
}

LRESULT CMainFrame::TakeUserBlockAnswer(bool bAdd, WPARAM wParam, LPARAM lParam)
{
    // An answer to another request (or to none) is not this change's.
    if (!m_iPendingUserBlockRequest || m_bPendingUserBlockAdd != bAdd ||
        CBlockConfig::SyncRequestOf(lParam) != m_iPendingUserBlockRequest)
        return 0;
    m_iPendingUserBlockRequest = 0;
    if (CBlockConfig::IsSyncTimeOut(lParam)) {
        // The blocks still queued are not asked: the server is not answering.
        ClearPendingUserBlockChange();
        ShowToastMessage(block_dialogs::NoAnswerText(), 0, 2000);
        return 0;
    }
    LRESULT lResult = 0;
    if (wParam) {
        CUserBlockManager* pStore = CUserBlockManager::Instance();
        if (bAdd)
            pStore->AddMerchsToUserBlock(m_aPendingUserBlockMerchs, m_StrPendingUserBlockName, TRUE, TRUE, nullptr);
        else
            pStore->DelMerchFromUserBlock(m_aPendingUserBlockMerchs, m_StrPendingUserBlockName, TRUE, TRUE, FALSE, m_hWnd);
        if (auto* pPrice = dynamic_cast<CIoViewPrice*>(GetActiveIoView()))
            pPrice->GetPriceTab().UpdateUserBlockButton(bAdd);
        CJsBridgeRegistry::Instance()->ExecuteJs(L"UpdateOptional", Json::Value(), -1);
        lResult = 1;
    }
    // A move's removal follows its agreed addition; a refused addition moves nothing.
    const CString StrMoveFrom = bAdd ? m_StrPendingMoveFrom : CString();
    m_StrPendingMoveFrom.Empty();
    if (!StrMoveFrom.IsEmpty()) {
        const CArray<CMerch*, CMerch*> aMoved = [this] {
            CArray<CMerch*, CMerch*> a;
            a.Copy(m_aPendingUserBlockMerchs);
            return a;
        }();
        ClearPendingUserBlockChange();
        if (wParam)
            RequestUserBlockMerchs(aMoved, StrMoveFrom, false);
        return lResult;
    }
    // A refused block leaves the others to their own answers.
    SendNextUserBlockRequest();
    return lResult;
}
