// The line-5 frame's own records: the merchandise that reaches the keyboard spirit from
// outside (message 0xBDB: wParam a new[] array of them the frame deletes, lParam the count).
#pragma once

#include "afx.h"
#include "afxcoll.h"

class CAbsCenterManager;
#include "commonlib/HotKey.h"

constexpr UINT kMsgSpiritMerchs = 0xBDB;

struct T_SpiritMerch {
    int m_iMarketId = 0;
    CString m_StrCode, m_StrName, m_StrShortName;
};

// Each merchandise into the hot keys: a known one (code and market) takes the new fields, a
// new one is added. Returns how many were added.
int AddSpiritMerchs(CArray<CHotKey, const CHotKey&>& aHotKeys, const T_SpiritMerch* pMerchs, int iCount,
                    CAbsCenterManager* pCenter);
// The same into a hot-key map, under type 0.
int AddSpiritMerchs(CHotKeyMap& mapHotKeys, const T_SpiritMerch* pMerchs, int iCount, CAbsCenterManager* pCenter);
