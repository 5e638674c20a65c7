// Hong Kong detail data: brokers and their positions, broker deal counts, odd lots, spread
// tables, A/H pairs and the warrant list entries the quote service answers with.
#pragma once

#include "quotemodel/MerchKey.h"
#include "quotemodel/MmiStream.h"
#include "afxcoll.h"
#include "afxstr.h"

#include <cstdint>

// One entry of a broker's position list: a spread marker (m_iSpreadFlag nonzero, m_StrCode
// the number of spreads from the best price) or a merchandise where the broker stands, with
// the number of its places in that queue.
struct T_BrokerPosition {
    int32_t m_iSpreadFlag = 0;
    int32_t m_iCount = 0;
    int32_t m_iMarketId = -1;
    CString m_StrCode;
};
typedef CArray<T_BrokerPosition, const T_BrokerPosition&> CBrokerPositionArray;

// A broker of an exchange: its number and name, and where it stands in the queues (filled by
// a broker buy/sell answer; empty until then).
class CBrokerInfo {
public:
    int32_t m_iBreedId = -1;
    int32_t m_iBrokerNo = 0;
    CString m_StrName;
    CBrokerPositionArray m_aBuyPositions;   // bid queues
    CBrokerPositionArray m_aSellPositions;  // ask queues
};
typedef CArray<CBrokerInfo, const CBrokerInfo&> CBrokerInfoArray;

// How often a broker bought and sold a merchandise today.
struct T_BrokerIO {
    int32_t m_iBrokerId = 0;
    float m_fBuy = 0;
    float m_fSell = 0;
};

// A group of brokers' counts. Types: 1 deals of at least 500 000, 2 of at least 100 000,
// 3 smaller ones (in the merchandise's currency).
struct T_BrokerIOItem {
    int32_t m_iType = 0;
    CArray<T_BrokerIO, const T_BrokerIO&> m_aBrokerIO;  // most deals first
};
typedef CArray<T_BrokerIOItem, const T_BrokerIOItem&> CBrokerIOItemArray;

// An odd-lot order (fewer shares than a lot) waiting on one side.
struct T_OddLot {
    float m_fPrice = 0;
    float m_fVolume = 0;  // shares
};
typedef CArray<T_OddLot, const T_OddLot&> COddLotArray;

// One band of a spread table: prices from m_fLower (included) to m_fUpper (excluded) move
// by m_fStep.
struct T_SpreadBand {
    float m_fLower = 0;
    float m_fUpper = 0;
    float m_fStep = 0;
};

// The price steps of a market's merchandise with one spread-table key (the embedded market
// gives each market one table, key 0).
class CSpreadTable {
public:
    int32_t m_iMarketId = -1;
    int32_t m_iTableId = 0;
    CArray<T_SpreadBand, const T_SpreadBand&> m_aBands;  // ascending

    // The step that applies at a price: going up from it (bUp) or down from it. 0 outside
    // the table.
    float StepAt(float fPrice, bool bUp) const;
};

// A Hong Kong share and the A share of the same company.
struct T_AHPair {
    CMerchKey m_KeyH;
    CMerchKey m_KeyA;
    CString m_StrName;
};
typedef CArray<T_AHPair, const T_AHPair&> CAHPairArray;

MMI_RECORD(T_BrokerPosition, s(v.m_iSpreadFlag, v.m_iCount, v.m_iMarketId, v.m_StrCode))
MMI_RECORD(CBrokerInfo, s(v.m_iBreedId, v.m_iBrokerNo, v.m_StrName, v.m_aBuyPositions, v.m_aSellPositions))
MMI_RECORD(T_BrokerIO, s(v.m_iBrokerId, v.m_fBuy, v.m_fSell))
MMI_RECORD(T_BrokerIOItem, s(v.m_iType, v.m_aBrokerIO))
MMI_RECORD(T_OddLot, s(v.m_fPrice, v.m_fVolume))
MMI_RECORD(T_SpreadBand, s(v.m_fLower, v.m_fUpper, v.m_fStep))
MMI_RECORD(CSpreadTable, s(v.m_iMarketId, v.m_iTableId, v.m_aBands))
MMI_RECORD(T_AHPair, s(v.m_KeyH, v.m_KeyA, v.m_StrName))
