#include "ioview/base/IoViewXmlMerch.h"

#include "centerhub/AbsCenterManager.h"
#include "ioview/base/IoViewBase.h"
#include "quotemodel/MerchManager.h"

#include <tinyxml.h>

#include <cstdlib>

CMerch* MerchOfViewXml(CAbsCenterManager* pCenter, const TiXmlElement* pElement, int& iMarketId, CString& StrCode)
{
    const char* pszMarket = pElement->Attribute(CIoViewBase::GetXmlElementAttrMarketId());
    const char* pszCode = pElement->Attribute(CIoViewBase::GetXmlElementAttrMerchCode());
    iMarketId = pszMarket ? std::atoi(pszMarket) : -1;
    StrCode = pszCode ? CString(CA2T(pszCode, CP_UTF8)) : CString();
    CMerch* pMerch = nullptr;
    if (pCenter)
        if (CMerchManager* pMerchs = pCenter->GetMerchManager())
            if (!pMerchs->FindMerch(StrCode, iMarketId, pMerch))
                pMerch = nullptr;
    return pMerch;
}
