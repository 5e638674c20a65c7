/*
 * Gives the block dialogs common steps that reach the application's managers and put their results
 * into dialog terms. The functions keep no state of their own: each fetches the document, main
 * window or singleton it needs when called. The two lookups through the document and the main
 * window check each link of the chain and fall back to null or a default id. The texts pass
 * through LgConvertTS at each call.
 */
#include "dialog/blocks/BlockDialogs.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "app/MainFrm.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/BlockManager.h"
#include "centerhub/UserBlockManager.h"
#include "centerhub/Components.h"
#include "dialog/blocks/DlgBlockSet.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/UtilTool.h"

namespace block_dialogs {

CMerchManager* AppMerchManager()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CAbsCenterManager* pCenter = pDoc ? pDoc->m_pAbsCenterManager : nullptr;
    return pCenter ? pCenter->GetMerchManager() : nullptr;
}

CString MerchShownName(const CMerch* pMerch)
{
    return CUtilTool::GetMerchNameUseLanguage(pMerch, 0);
}

// A list that already has a handle is kept, so a repeated call does not create it twice.
bool CreateBlockImageList(CImageList& List)
{
    if (List.GetSafeHandle())
        return true;
    return List.Create(287, 16, 1, RGB(255, 255, 255)) != FALSE;
}

CString WaitingText()
{
    return LgConvertTS(L"正在等待服务器应答,请稍候.");
}

CString NoAnswerText()
{
    return LgConvertTS(L"服务器未应答,请稍后重试.");
}

CString GoneText()
{
    return LgConvertTS(L"所选板块已不存在,请重新选择.");
}

// Block is written only after IDOK, so a cancelled edit leaves the caller's record untouched. With
// bEdit false the values in Block are not shown in the dialog.
bool RunBlockDefinition(CWnd* pParent, T_Block& Block, bool bEdit)
{
    CDlgBlockSet Dlg(pParent);
    Dlg.SetEditMode(bEdit ? 1 : 0);
    if (bEdit) {
        Dlg.m_StrName = Block.m_StrName;
        Dlg.m_StrShortName = Block.m_StrShortName;
        Dlg.SetColor(Block.m_clrBlock);
        Dlg.SetHeadType(Block.m_iHeadType);
    }
    // The definition dialog takes typing of its own: the keyboard spirit stays shut meanwhile.
    if (Dlg.DoModal() != IDOK)
        return false;
    Block.m_StrName = Dlg.m_StrName;
    Block.m_StrShortName = Dlg.m_StrShortName;
    Block.m_clrBlock = Dlg.GetColor();
    Block.m_iHeadType = Dlg.GetHeadType();
    return true;
}

// Without a main window, a loaded login client or a user, the result is the id a default T_Block
// carries, the same value a record has before the server gave it one.
int FindServerBlockId(const CString& StrName)
{
    CMainFrame* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    CAuthClientHolder* pAuth = pMain ? pMain->GetAuthClient() : nullptr;
    const CLoginUser* pUser = pAuth && pAuth->IsLoaded() ? pAuth->GetUser() : nullptr;
    return pUser ? pUser->GetServerBlockId(StrName) : T_Block().m_iServerId;
}

bool FillChildBlockRows(CListCtrl& List, int iBlockId, int iImage)
{
    CBlockConfig* pConfig = CBlockConfig::Instance();
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aChildren;
    pConfig->GetChildBlocks(iBlockId, aChildren);
    if (aChildren.IsEmpty())
        return false;
    // Cleared only once children are known to exist, which keeps the old rows when the function
    // returns false.
    List.DeleteAllItems();
    // The test is on the parent, so one answer holds for all its children: either every name goes
    // through the language lookup or none does.
    const bool bSysDefine = pConfig->IsMarketClassBlock(iBlockId);
    for (INT_PTR i = 0; i < aChildren.GetSize(); ++i) {
        CString StrName = aChildren[i]->m_blockInfo.m_StrBlockName;
        if (bSysDefine)
            StrName = CUserBlockManager::Instance()->GetSysDefienBlockNameLanguage(StrName);
        const int iRow = List.InsertItem(List.GetItemCount(), LgConvertTS(StrName), iImage);
        List.SetItemData(iRow, DWORD_PTR(aChildren[i]->m_blockInfo.m_iBlockId));
    }
    return true;
}

} // namespace block_dialogs
