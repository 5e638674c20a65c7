/*
 * Holds the one shared configuration object; SetConfiguredMerch replaces code and market together,
 * an empty code meaning none.
 */
#include "ioview/base/IoViewConfig.h"

namespace IoViewCfg {

CIoViewConfig* CIoViewConfig::Instance()
{
    static CIoViewConfig s_Config;
    return &s_Config;
}

void CIoViewConfig::SetConfiguredMerch(const CString& StrCode, int iMarketId)
{
    m_StrMerchCode = StrCode;
    m_iMerchMarketId = iMarketId;
}

} // namespace IoViewCfg
