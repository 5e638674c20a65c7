// Sort predicate over merchandise by one report field (a CReportScheme::E_ReportHeader
// column type): floats and integers compare by value, texts by the system locale's word
// sort; two merchandise that do not both give a value of one kind are equal. A strict
// ordering for the standard sorts.
#pragma once

#include "wintypes.h"

#include <cstdint>

class CMerch;

struct T_MerchFieldLess {
    T_MerchFieldLess(int iField, BYTE bAscend) : m_iField(iField), m_bAscend(bAscend) {}
    bool operator()(const CMerch* pFirst, const CMerch* pSecond) const;

    int m_iField;
    BYTE m_bAscend;
};
