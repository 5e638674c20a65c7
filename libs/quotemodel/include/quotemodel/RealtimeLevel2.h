// The level-2 queues of a merchandise: who stands behind the best prices.
#pragma once

#include "afxstr.h"
#include "afxcoll.h"

#include <cstdint>

// One entry of a queue. A broker queue entry is (value, kind): kind 0 a broker whose number is
// the value, kind 1 a spread marker whose value is the number of price spreads between the
// best price and the brokers that follow it. For display the entry also carries its cell texts;
// a nonzero flag makes it a plain text line (m_StrText) instead of a cell.
class CLevel2Detail {
public:
    enum { EKBroker = 0, EKSpread = 1 };

    int32_t m_iValue = 0;
    int32_t m_iKind = EKBroker;
    DWORD m_dwFlag = 0;
    CString m_StrText1;
    CString m_StrText2;
    CString m_StrText;

    friend bool operator==(const CLevel2Detail& a, const CLevel2Detail& b)
    {
        return a.m_iValue == b.m_iValue && a.m_iKind == b.m_iKind && a.m_dwFlag == b.m_dwFlag &&
               a.m_StrText1 == b.m_StrText1 && a.m_StrText2 == b.m_StrText2 && a.m_StrText == b.m_StrText;
    }
};

typedef CArray<CLevel2Detail, const CLevel2Detail&> CLevel2DetailArray;

class CRealtimeLevel2 {
public:
    int32_t m_iMarketId = -1;
    CString m_StrMerchCode;
    CLevel2DetailArray m_aBuyDetails;   // bid queue, best price first
    CLevel2DetailArray m_aSellDetails;  // ask queue, best price first
};
