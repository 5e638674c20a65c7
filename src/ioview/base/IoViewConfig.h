// The view library's view configuration: the merchandise (code and market) that the line-5
// views are configured with. Nothing in the program configures one yet, so it names none
// until SetConfiguredMerch is called. UI thread only.
#pragma once

#include "afxstr.h"

namespace IoViewCfg {

class CIoViewConfig {
public:
    static CIoViewConfig* Instance();

    void SetConfiguredMerch(const CString& StrCode, int iMarketId);
    const CString& GetMerchCode() const { return m_StrMerchCode; }
    int GetMerchMarketId() const { return m_iMerchMarketId; }
    bool HasConfiguredMerch() const { return !m_StrMerchCode.IsEmpty(); }

private:
    CString m_StrMerchCode;
    int m_iMerchMarketId = -1;
};

} // namespace IoViewCfg
