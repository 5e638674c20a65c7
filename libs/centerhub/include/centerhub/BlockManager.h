// Blocks as lists of merchandise: the block record T_Block and the block managers (the
// user's blocks in CUserBlockManager, the market-class system blocks in CSysBlockManager).
// UI thread.
#pragma once

#include "quotemodel/QuoteTypes.h"
#include "afxcoll.h"
#include "afxstr.h"

class CMerch;

struct T_Block {
    CString m_StrName;
    CString m_StrOldName;     // the name before the last rename (m_iFlag non-zero after a rename)
    CString m_StrShortName;   // pinyin initials
    COLORREF m_clrBlock = 0xFF000000;  // 0xFF000000: no colour
    int32_t m_iServerId = -1;
    int32_t m_iHeadType = ERTCustom;   // report type of its columns
    int32_t m_iFlag = 0;
    CArray<CMerch*, CMerch*> m_aMerchs;  // block order

    int FindMerch(const CMerch* pMerch) const
    {
        for (int i = 0; i < int(m_aMerchs.GetSize()); ++i)
            if (m_aMerchs[i] == pMerch)
                return i;
        return -1;
    }
};

typedef CArray<T_Block, const T_Block&> CBlockArray;

class CBlockManager {
public:
    virtual ~CBlockManager() = default;

    int GetBlockCount() const { return int(m_aBlocks.GetSize()); }
    // Copies of all blocks in store order.
    void GetBlocks(CBlockArray& aBlocks) const;
    T_Block* GetBlock(const CString& StrName);
    T_Block* GetBlock(int iIndex);
    // The first block holding the merchandise, or null.
    T_Block* GetBlock(const CMerch* pMerch);
    // Every block holding the merchandise.
    void GetBlockByMerch(const CMerch* pMerch, CArray<T_Block*, T_Block*>& aBlocks);
    BOOL GetMerchsInBlock(const CString& StrName, CArray<CMerch*, CMerch*>& aMerchs) const;
    BOOL BeMerchInBlock(const CMerch* pMerch, const CString& StrName) const;
    BOOL HaveMerchInBlock(const CString& StrName, const CMerch* pMerch) const { return BeMerchInBlock(pMerch, StrName); }
    // The merchandise of every block, each once, in store order.
    void GetMerchs(CArray<CMerch*, CMerch*>& aMerchs) const;
    // For each block holding the merchandise, that block's merchandise (in one array, each once).
    void GetBlockMerchArrayByMerch(const CMerch* pMerch, CArray<CMerch*, CMerch*>& aMerchs) const;

protected:
    int IndexOf(const CString& StrName) const;
    CBlockArray m_aBlocks;
};

// The market-class blocks of the market (沪深A股, 中小企业...), as quote-list system blocks.
class CSysBlockManager : public CBlockManager {
public:
    static CSysBlockManager* Instance();
    static void DelInstance();
    // Rebuilt by the center manager when it loads the market.
    void SetBlocks(const CBlockArray& aBlocks) { m_aBlocks.Copy(aBlocks); }

private:
    CSysBlockManager() = default;
};
