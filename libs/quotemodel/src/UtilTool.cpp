#include "quotemodel/UtilTool.h"

#include "quotemodel/HkData.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

CUtilTool& CUtilTool::GetInistance()
{
    static CUtilTool s_Tool;
    return s_Tool;
}

CString CUtilTool::GetMerchNameUseLanguage(const CMerchInfo& Info, int iMode)
{
    (void)iMode;
    if (CLanguage::GetInistance().isEnglish() && !Info.m_StrMerchEnName.IsEmpty())
        return Info.m_StrMerchEnName;
    return LgConvertTS(Info.m_StrMerchCnName);
}

CString CUtilTool::GetMerchNameUseLanguage(const CMerch* pMerch, int iMode)
{
    return pMerch ? GetMerchNameUseLanguage(pMerch->m_MerchInfo, iMode) : CString();
}

CString CUtilTool::GetBrokerName(const CBrokerInfo& Info)
{
    return LgConvertTS(Info.m_StrName);
}
