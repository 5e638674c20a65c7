// One product-month as the option list ticks it and the option monitor watches it.
#pragma once

#include "afxstr.h"

#include <cstdint>

struct T_OptTreeCheckNode {
    CString m_StrCode;    // the product code
    int32_t m_iMonth = 0; // the month's expiry date, yyyymmdd
    bool operator==(const T_OptTreeCheckNode& o) const { return m_iMonth == o.m_iMonth && m_StrCode == o.m_StrCode; }
};
