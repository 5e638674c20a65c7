#include "dialog/blocks/BlockDialogs.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockManager.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

namespace block_dialogs {

CMerchManager* AppMerchManager()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CAbsCenterManager* pCenter = pDoc ? pDoc->m_pAbsCenterManager : nullptr;
    return pCenter ? pCenter->GetMerchManager() : nullptr;
}

CString MerchShownName(const CMerch* pMerch)
{
    return pMerch ? LgConvertTS(pMerch->m_MerchInfo.m_StrMerchCnName) : CString();
}

bool CreateBlockImageList(CImageList& List)
{
    if (List.GetSafeHandle())
        return true;
    return List.Create(287, 16, 1, RGB(255, 255, 255)) != FALSE;
}

CString WaitingText()
{
    return LgConvertTS(L"正在等待服务器处理上一个请求，请稍候");
}

CString NoAnswerText()
{
    return LgConvertTS(L"服务器没有应答，板块没有修改，请稍后再试");
}

bool RunBlockDefinition(CWnd* pParent, T_Block& Block, bool bEdit)
{
    // The block-definition dialog comes with the user-block manager.
    (void)pParent, (void)Block, (void)bEdit;
    return false;
}

int FindServerBlockId(const CString& StrName)
{
    // The logged-in user's server block list comes with the login component's block list.
    (void)StrName;
    return T_Block().m_iServerId;
}

} // namespace block_dialogs
