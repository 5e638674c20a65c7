// Display names of merchandise and brokers in the interface language.
#pragma once

#include "afxstr.h"

class CMerch;
class CMerchInfo;
class CBrokerInfo;

class CUtilTool {
public:
    static CUtilTool& GetInistance();

    // The merchandise's name in the interface language: its English name in English when it
    // has one, otherwise its Chinese name in the interface's characters (simplified or
    // traditional). Empty for a null merchandise. iMode is kept for callers; every value
    // gives the same name.
    static CString GetMerchNameUseLanguage(const CMerch* pMerch, int iMode = 0);
    static CString GetMerchNameUseLanguage(const CMerchInfo& Info, int iMode = 0);
    // The name a broker is shown by: its name in the interface's characters (empty when the
    // record has none). The center manager finds the broker again by this text.
    static CString GetBrokerName(const CBrokerInfo& Info);
};
