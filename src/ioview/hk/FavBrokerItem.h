// A followed broker of a merchandise with its display colour (the broker-queue views).
#pragma once

#include "afx.h"

class CMerch;

struct T_FavBroker {
    CMerch* m_pMerch = nullptr;
    CString m_StrBroker;  // the broker text the views show
    COLORREF m_clrBroker = 0;
};
