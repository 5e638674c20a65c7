// The block configuration: the market's configured blocks (market classes, sectors,
// concepts, regions) grouped in collections, and the server synchronisation of user-block
// changes. The center manager fills it when it loads the market. UI thread.
#pragma once

#include "centerhub/BlockManager.h"
#include "plugquote/PluginComm.h"
#include "wintypes.h"
#include "afxcoll.h"
#include "afxstr.h"

#include <functional>
#include <memory>
#include <vector>

#include "commonlib/HotKey.h"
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
    int32_t m_iLevel = 0;         // depth in the block tree: 1 a top block, 2 its children; 0 none
    CString m_StrBlockName;
    CString m_StrBlockCode;       // the block's own code when it has one (its index), else empty
    CMerch* m_pIndexMerch = nullptr;  // the merchandise that stands for the block, when it has one
    CArray<CMerch*, CMerch*> m_aSubMerchs;  // members, in universe order
};

// A configured block: a list of merchandise that behaves like a market in the quote list.
class CBlockLikeMarket {
public:
    bool IsMerchInBlock(const CMerch* pMerch) const;
    bool IsValidBlock() const { return m_blockInfo.m_iBlockId != CBlockInfo::GetInvalidId(); }
    // The block's latest figures (the block list's columns): valid once a figures reply for it
    // came in (SetLogicBlockData); before that the list shows none.
    bool IsValidLogicBlockData() const { return m_bLogicBlockValid; }
    const T_LogicBlock& GetLogicBlockData() const { return m_LogicBlock; }
    void SetLogicBlockData(const T_LogicBlock& Data)
    {
        m_LogicBlock = Data;
        m_LogicBlock.m_iBlockId = m_blockInfo.m_iBlockId;
        m_bLogicBlockValid = true;
    }

    CBlockInfo m_blockInfo;
    T_LogicBlock m_LogicBlock;
    bool m_bLogicBlockValid = false;
    // The line-5 block list's rise (a fraction) and price, taken from the block's index.
    float m_fRise = 0;
    float m_fPrice = 0;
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
    // Shown only in the block tree (the style and curated groups): not one of the collections
    // GetCollectionIdArray lists, and its blocks are no merchandise's blocks (GetBlocksByMerch).
    bool m_bTreeOnly = false;
    std::vector<CBlockLikeMarket*> m_aBlocks;  // owned by the configuration
};

class CBlockConfigListener {
public:
    virtual ~CBlockConfigListener() = default;
    virtual void OnBlockConfigInitialize(int iFlag) {}
    // A block changed (iKind 1: its members or figures); -1: every block.
    virtual void OnBlockConfigChange(long lBlockId, int iKind) {}
};

// The quote server's side of the user-block requests. The center manager gives the block
// configuration one at login (the embedded market's user-block desk).
class CUserBlockSvrLink {
public:
    enum E_Request { ERAddBlock, ERModBlock, ERDelBlock, ERAddMerch, ERDelMerch };
    struct T_Request {
        E_Request m_eRequest = ERAddBlock;
        CString m_StrName;     // the block (the old name of a rename)
        CString m_StrNewName;  // a rename's new name
        int32_t m_iServerId = -1;
        std::vector<CMerch*> m_aMerchs;
    };
    virtual ~CUserBlockSvrLink() = default;
    // Sends the request; fnAnswer gets the verdict (true: agreed) at once or later, on the UI
    // thread, at most once.
    virtual void Submit(const T_Request& Req, std::function<void(bool)> fnAnswer) = 0;
    // Hands the server the local store's copy again (after an answer nobody applied).
    virtual void Resync() = 0;
    // A slow server, for tests: answers wait until let go (ReleaseAnswers: how many went).
    virtual void HoldAnswers(bool bHold) = 0;
    virtual int ReleaseAnswers() = 0;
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
        ECIStyle = 9,     // tree only
        ECICurated = 11,  // tree only: the curated top block "精选"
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
    // The sector, concept or region block whose own code is StrCode; null when none has it
    // (the embedded market's blocks have no codes of their own).
    const CBlockInfo* FindCloudBlockInfo(const CString& StrCode) const;

    void GetCollectionIdArray(CArray<int, int>& aIds) const;
    CBlockCollection* GetBlockCollectionById(int iCollectionId) const;
    CString GetCollectionName(int iCollectionId) const;
    int GetMarketClassCollectionId() const { return ECIMarketClass; }
    void GetMarketClassBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const;
    CBlockLikeMarket* GetDefaultMarketClassBlock() const;
    int GetDefaultMarketClassBlockId() const;
    static int GetDefaultMarketlClassBlockPseudoId();
    CString GetSysDefineBlockGroupName() const { return GetCollectionName(ECIMarketClass); }

    // The block tree: one top block per collection (its id is TopBlockIdOf(collection id)),
    // level 1, the collection's blocks as its children, level 2. GetChildBlocks of -1 gives
    // the top blocks.
    static int TopBlockIdOf(int iCollectionId) { return -iCollectionId - 100; }
    void GetTopBlockIds(CArray<int, int>& aIds) const;
    void GetTopBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const;
    void GetChildBlocks(int iBlockId, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const;
    // The kind of a block of the tree; a top block has the kind of its children.
    bool IsNormalBlock(int iBlockId) const;
    bool IsMarketClassBlock(int iBlockId) const;
    bool IsIndustryBlock(int iBlockId) const;
    bool IsConceptBlock(int iBlockId) const;
    bool IsTerritoryBlock(int iBlockId) const;
    bool IsStyleBlock(int iBlockId) const;
    // A market-class block that is a part of the default one (沪深A股): 中小企业, 创业板, 科创板.
    bool IsHSAChildBlock(int iBlockId) const;
    bool IsUserBlock(int iBlockId) const;
    bool IsUserCollection(int iCollectionId) const;
    // The industry blocks at that tree level, in configuration order.
    void GetIndustryLevelBlocks(int iLevel, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const;
    // The top block of the user blocks; -1 when the configuration has none.
    int GetUserDefineBlocId() const;

    // User-block changes asked of the quote server. The answer goes to the window as 0x1390
    // add merchandise, 0x1391 remove merchandise, 0x1393 add block, 0x1394 delete block or
    // 0x1395 rename block, sent (not posted) from a message of the block configuration's own,
    // with WPARAM non-zero when the server agreed and LPARAM the request's id
    // (SyncRequestOf); the window then makes the local change (CUserBlockManager). One request
    // waits at a time: while it waits (until its answer, or the time-out, which answers
    // WPARAM 0 with IsSyncTimeOut true) a new one is refused. False (nothing sent) without a
    // window, while a request waits, or without a server.
    bool SyncAddMearchToSvr(const CString& StrBlockName, const CArray<CMerch*, CMerch*>& aMerchs, HWND hWnd);
    bool SyncDelMearchToSvr(const CString& StrBlockName, const CArray<CMerch*, CMerch*>& aMerchs, HWND hWnd);
    bool SyncAddUserBlockToSvr(const CString& StrBlockName, HWND hWnd);
    bool SyncModUserBlockToSvr(const CString& StrNewName, const CString& StrOldName, HWND hWnd);
    bool SyncDelUserBlockToSvr(const CString& StrBlockName, int iServerId, HWND hWnd);

    // The waiting request: its id (0: none) and the window its answer goes to.
    int GetWaitingSyncId() const { return m_Waiting.m_iId; }
    HWND GetWaitingSyncWnd() const { return m_Waiting.m_hWnd; }
    bool IsSyncWaiting() const { return m_Waiting.m_iId != 0; }
    // Hands the waiting request's answer to its window now when it has arrived already;
    // true when no request waits afterwards. For callers that send several in a row.
    bool TakeArrivedAnswer();
    // A window that goes away: its waiting request is forgotten (its answer is dropped).
    void ForgetSyncWnd(HWND hWnd);
    static int SyncRequestOf(LPARAM lParam) { return int(lParam < 0 ? -lParam : lParam); }
    static bool IsSyncTimeOut(LPARAM lParam) { return lParam < 0; }
    void SetSyncTimeOut(UINT uMilliseconds) { m_uSyncTimeOut = uMilliseconds; }
    UINT GetSyncTimeOut() const { return m_uSyncTimeOut; }
    void SetUserBlockSvrLink(CUserBlockSvrLink* pLink) { m_pSvrLink = pLink; }
    CUserBlockSvrLink* GetUserBlockSvrLink() const { return m_pSvrLink; }

    // Appends one keyboard-spirit entry per configured block.
    void BuildHotKeyList(CArray<CHotKey, const CHotKey&>& aHotKeys) const;
    // The same entries filed in a hot-key map (each under its kind).
    void BuildHotKeyList(CHotKeyMap& mapHotKeys) const;

    void AddListener(CBlockConfigListener* p);
    void RemoveListener(CBlockConfigListener* p);
    void NotifyChange(long lBlockId, int iKind);

    // Filled by the center manager (replaces everything and tells the listeners).
    void Reset(std::vector<std::unique_ptr<CBlockLikeMarket>> aBlocks, std::vector<std::unique_ptr<CBlockCollection>> aCollections,
               int iDefaultMarketClassBlockId);

    ~CBlockConfig();

private:
    CBlockConfig() = default;
    struct T_Waiting {
        int m_iId = 0;
        UINT m_uMsg = 0;
        HWND m_hWnd = nullptr;
    };
    bool Sync(const CUserBlockSvrLink::T_Request& Req, UINT uAnswer, HWND hWnd);
    static LRESULT CALLBACK RelayProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void OnRelay(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // Ends the waiting request with its verdict: the window hears it once.
    void Finish(bool bAgreed, bool bTimeOut);

    CUserBlockSvrLink* m_pSvrLink = nullptr;
    HWND m_hRelay = nullptr;  // message-only window: answers and the time-out arrive here
    T_Waiting m_Waiting;
    int m_iLastSyncId = 0;
    UINT m_uSyncTimeOut = 15000;
    std::vector<std::unique_ptr<CBlockLikeMarket>> m_aBlocks;
    std::vector<std::unique_ptr<CBlockCollection>> m_aCollections;
    std::vector<std::unique_ptr<CBlockLikeMarket>> m_aTopBlocks;
    std::vector<CBlockConfigListener*> m_aListeners;
    int m_iDefaultMarketClassBlockId = -1;
};
