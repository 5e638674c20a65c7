// The description of a list a quote list shows: a market, a user, system or configured
// block, or a list the caller put together, with its merchandise, an optional server sort
// and an optional local sort. A plain value: it owns its two arrays, not the merchandise.
#pragma once

#include "afx.h"

class CBlockLikeMarket;
class CMarket;
class CMerch;
struct T_Block;

struct T_BlockDesc {
    enum E_BlockType {
        EBTMarket = 0,       // m_iId names the market, m_pMarket holds it
        EBTUserBlock = 1,    // the user block named m_StrBlockName
        EBTSysBlock = 2,     // the system block named m_StrBlockName
        EBTMerchList = 3,    // the record's own merchandise (3 and 5 match each other)
        EBTLogicBlock = 4,   // the configured block m_iId
        EBTMerchList2 = 5,
        EBTRecentList = 6,   // the record's own merchandise, such as the recently viewed ones
        EBTNone = 8,
    };
    enum { kSortFieldNone = 200 };  // CReportScheme::ERHCount: no local sort field

    T_BlockDesc() = default;
    T_BlockDesc(const T_BlockDesc& Src) { CopyFrom(Src); }
    T_BlockDesc& operator=(const T_BlockDesc& Src)
    {
        if (this != &Src)
            CopyFrom(Src);
        return *this;
    }

    // The description of a user block: its name, the key a quote list opens it by, and the
    // merchandise given (none: the list reads the block when it opens).
    static T_BlockDesc OfUserBlock(const CString& StrName, const CArray<CMerch*, CMerch*>* paMerchs = nullptr);
    static T_BlockDesc OfUserBlock(const T_Block& Block);
    // A configured block's: EBTLogicBlock by its id, or a user block by its name where the block
    // configuration holds it as one; its merchandise as the configuration has it now.
    static T_BlockDesc OfConfigBlock(const CBlockLikeMarket& Block, bool bUserBlock = false);
    static T_BlockDesc OfMarket(CMarket& Market);
    // The same on a description at hand: kind, id, name, market and merchandise change, the
    // sorts stay.
    void SetUserBlock(const CString& StrName, const CArray<CMerch*, CMerch*>* paMerchs = nullptr);
    void SetUserBlock(const T_Block& Block);
    void SetConfigBlock(const CBlockLikeMarket& Block, bool bUserBlock = false);
    void SetMarket(CMarket& Market);

    // The merchandise to show: in local sort order while a local sort is set, else as given.
    const CArray<CMerch*, CMerch*>& GetShowMerchs() const { return m_iSortMode != 0 ? m_aMerchsSorted : m_aMerchs; }
    const CArray<CMerch*, CMerch*>& GetSortedMerchs() const { return m_aMerchsSorted; }
    // Stores the local sort (mode 0 none, 1 descending, 2 ascending) and, for modes 1 and 2,
    // sorts again; an unchanged field and mode do nothing unless bForce.
    void SetSort(int iField, int iMode, bool bForce = false);
    int GetSortMode() const { return m_iSortMode; }
    int GetSortField() const { return m_iSortField; }

    int m_eType = EBTNone;
    int m_iId = -1;                  // market id (kind 0) or configured block id (kind 4)
    CString m_StrBlockName;          // display name; the key of user and system blocks
    CMarket* m_pMarket = nullptr;    // kind 0 only
    CArray<CMerch*, CMerch*> m_aMerchs;
    CArray<CMerch*, CMerch*> m_aMerchsSorted;
    int m_iServerSortKey = -1;       // the quote server's sort key to open with; -1 none
    int m_iServerSortColumn = -1;    // report column the quote list found for that key; -1 none

private:
    void CopyFrom(const T_BlockDesc& Src);
    void SortMerchs();

    int m_iSortMode = 0;
    int m_iSortField = kSortFieldNone;
};
