// The block configuration: the market's configured blocks (market classes, sectors,
// concepts, regions) grouped in collections, and the server synchronisation of user-block
// changes. The center manager fills it when it loads the market. UI thread.
#pragma once

#include "centerhub/BlockManager.h"
#include "wintypes.h"
#include "afxcoll.h"
#include "afxstr.h"

#include <memory>
#include <vector>

class CHotKey;
class CMerch;

class CBlockInfo {
public:
    enum E_BlockType {
        EBTNormal = 0,       // sectors, concepts, regions
        EBTMarketClass = 1,  // 沪深A股, 中小企业...
        EBTFutures = 2,
        EBTUser = 3,
    };
    static int GetInvalidId() { return -1; }

    int GetBlockType() const { return m_iType; }
    CMerch* FindMerchByCnName(const CString& StrName) const;

    int32_t m_iBlockId = -1;
    int32_t m_iType = EBTNormal;
    int32_t m_iCollectionId = -1;
    int32_t m_iParentId = -1;     // the collection's top block id in the block tree
    CString m_StrBlockName;
    CString m_StrBlockCode;       // the block's own code when it has one (its index), else empty
    CArray<CMerch*, CMerch*> m_aSubMerchs;  // members, in universe order
};

// A configured block: a list of merchandise that behaves like a market in the quote list.
class CBlockLikeMarket {
public:
    bool IsMerchInBlock(const CMerch* pMerch) const;
    bool IsValidBlock() const { return m_blockInfo.m_iBlockId != CBlockInfo::GetInvalidId(); }
    static bool IsValidLogicBlockData(int iBlockId) { return iBlockId != CBlockInfo::GetInvalidId(); }

    CBlockInfo m_blockInfo;
};

class CBlockCollection {
public:
    CBlockLikeMarket* FindBlock(int iBlockId) const;
    // The blocks that have members.
    void GetValidBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const;
    void GetValidBlockIdArray(CArray<int, int>& aIds) const;
    void GetValidBlockIdArray2(CArray<int, int>& aIds) const { GetValidBlockIdArray(aIds); }
    bool IsUserBlockCollection() const { return m_bUser; }
    bool IsMarketClassBlockCollection() const { return m_bMarketClass; }

    int32_t m_iCollectionId = -1;
    CString m_StrName;
    bool m_bUser = false;
    bool m_bMarketClass = false;
    std::vector<CBlockLikeMarket*> m_aBlocks;  // owned by the configuration
};

class CBlockConfigListener {
public:
    virtual ~CBlockConfigListener() = default;
    virtual void OnBlockConfigInitialize(int iFlag) {}
    // A block changed (iKind 1: its members or figures); -1: every block.
    virtual void OnBlockConfigChange(long lBlockId, int iKind) {}
};

class CBlockConfig {
public:
    static CBlockConfig* Instance();
    static CBlockConfig* PureInstance();  // null when none exists
    static void DeleteInstance();

    // Collection ids of the embedded market.
    enum {
        ECIMarketClass = 2,
        ECISector = 3,
        ECIConcept = 5,
        ECIRegion = 7,
    };

    CBlockLikeMarket* FindBlock(int iBlockId) const;
    CString GetBlockName(int iBlockId) const;
    void GetBlocksByName(const CString& StrName, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const;
    // The configured blocks holding a merchandise, in collection order.
    void GetBlocksByMerch(int iMarketId, const CString& StrCode, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const;
    // The names of the sector, concept and region blocks holding a merchandise, in collection
    // order; false when there are none (market classes and user blocks are not counted).
    bool GetCloudBlockNameByMerch(const CMerch* pMerch, CStringArray& aNames) const;
    // The code a block index is shown under when the service renames it; false (StrOut
    // untouched) when the code is shown as it is, as every code of the embedded market is.
    bool GetCloudBlockCode(const CString& StrCode, CString& StrOut) const;

    void GetCollectionIdArray(CArray<int, int>& aIds) const;
    CBlockCollection* GetBlockCollectionById(int iCollectionId) const;
    CString GetCollectionName(int iCollectionId) const;
    int GetMarketClassCollectionId() const { return ECIMarketClass; }
    void GetMarketClassBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const;
    CBlockLikeMarket* GetDefaultMarketClassBlock() const;
    int GetDefaultMarketClassBlockId() const;
    static int GetDefaultMarketlClassBlockPseudoId();
    CString GetSysDefineBlockGroupName() const { return GetCollectionName(ECIMarketClass); }

    // The block tree: one top block per collection (its id is -(collection id) - 100), the
    // collection's blocks as its children.
    void GetTopBlockIds(CArray<int, int>& aIds) const;
    void GetTopBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const;
    void GetChildBlocks(int iBlockId, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const;
    bool IsNormalBlock(int iBlockId) const;
    bool IsMarketClassBlock(int iBlockId) const;
    bool IsIndustryBlock(int iBlockId) const;
    bool IsUserBlock(int iBlockId) const;
    bool IsUserCollection(int iCollectionId) const;

    // User-block changes "sent to the server": the embedded market agrees at once, so the
    // window receives its answer (WPARAM 1) posted: 0x1390 add merchandise, 0x1391 remove
    // merchandise, 0x1393 add block, 0x1394 delete block, 0x1395 rename block. The window
    // then makes the local change (CUserBlockManager). False (nothing posted) without a window.
    bool SyncAddMearchToSvr(const CString& StrBlockName, const CArray<CMerch*, CMerch*>& aMerchs, HWND hWnd);
    bool SyncDelMearchToSvr(const CString& StrBlockName, const CArray<CMerch*, CMerch*>& aMerchs, HWND hWnd);
    bool SyncAddUserBlockToSvr(const CString& StrBlockName, HWND hWnd);
    bool SyncModUserBlockToSvr(const CString& StrNewName, const CString& StrOldName, HWND hWnd);
    bool SyncDelUserBlockToSvr(const CString& StrBlockName, int iServerId, HWND hWnd);

    // Appends one keyboard-spirit entry per configured block.
    void BuildHotKeyList(CArray<CHotKey, const CHotKey&>& aHotKeys) const;

    void AddListener(CBlockConfigListener* p);
    void RemoveListener(CBlockConfigListener* p);
    void NotifyChange(long lBlockId, int iKind);

    // Filled by the center manager (replaces everything and tells the listeners).
    void Reset(std::vector<std::unique_ptr<CBlockLikeMarket>> aBlocks, std::vector<std::unique_ptr<CBlockCollection>> aCollections,
               int iDefaultMarketClassBlockId);

private:
    CBlockConfig() = default;
    std::vector<std::unique_ptr<CBlockLikeMarket>> m_aBlocks;
    std::vector<std::unique_ptr<CBlockCollection>> m_aCollections;
    std::vector<std::unique_ptr<CBlockLikeMarket>> m_aTopBlocks;
    std::vector<CBlockConfigListener*> m_aListeners;
    int m_iDefaultMarketClassBlockId = -1;
};
