#include "centerhub/BlockConfig.h"

#include "commonlib/HotKey.h"
#include "quotemodel/Merch.h"

#include "winuser.h"

#include <algorithm>

namespace {

std::unique_ptr<CBlockConfig>& ConfigInstance()
{
    static std::unique_ptr<CBlockConfig> s;
    return s;
}

// Answers of the user-block synchronisation.
constexpr UINT kAddMerchAnswer = 0x1390;
constexpr UINT kDelMerchAnswer = 0x1391;
constexpr UINT kAddBlockAnswer = 0x1393;
constexpr UINT kDelBlockAnswer = 0x1394;
constexpr UINT kModBlockAnswer = 0x1395;

int TopBlockIdOf(int collectionId) { return -collectionId - 100; }

bool Answer(HWND hWnd, UINT msg)
{
    return hWnd && IsWindow(hWnd) && PostMessageW(hWnd, msg, 1, 0);
}

}  // namespace

CMerch* CBlockInfo::FindMerchByCnName(const CString& StrName) const
{
    for (int i = 0; i < int(m_aSubMerchs.GetSize()); ++i)
        if (m_aSubMerchs[i]->m_MerchInfo.m_StrMerchCnName == StrName)
            return m_aSubMerchs[i];
    return nullptr;
}

bool CBlockLikeMarket::IsMerchInBlock(const CMerch* pMerch) const
{
    if (!pMerch)
        return false;
    for (int i = 0; i < int(m_blockInfo.m_aSubMerchs.GetSize()); ++i)
        if (m_blockInfo.m_aSubMerchs[i] == pMerch)
            return true;
    return false;
}

CBlockLikeMarket* CBlockCollection::FindBlock(int iBlockId) const
{
    for (CBlockLikeMarket* b : m_aBlocks)
        if (b->m_blockInfo.m_iBlockId == iBlockId)
            return b;
    return nullptr;
}

void CBlockCollection::GetValidBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const
{
    aBlocks.RemoveAll();
    for (CBlockLikeMarket* b : m_aBlocks)
        if (b->m_blockInfo.m_aSubMerchs.GetSize() > 0)
            aBlocks.Add(b);
}

void CBlockCollection::GetValidBlockIdArray(CArray<int, int>& aIds) const
{
    aIds.RemoveAll();
    for (CBlockLikeMarket* b : m_aBlocks)
        if (b->m_blockInfo.m_aSubMerchs.GetSize() > 0)
            aIds.Add(b->m_blockInfo.m_iBlockId);
}

CBlockConfig* CBlockConfig::Instance()
{
    auto& s = ConfigInstance();
    if (!s)
        s.reset(new CBlockConfig);
    return s.get();
}

CBlockConfig* CBlockConfig::PureInstance()
{
    return ConfigInstance().get();
}

void CBlockConfig::DeleteInstance()
{
    ConfigInstance().reset();
}

void CBlockConfig::Reset(std::vector<std::unique_ptr<CBlockLikeMarket>> aBlocks,
                         std::vector<std::unique_ptr<CBlockCollection>> aCollections, int iDefaultMarketClassBlockId)
{
    m_aBlocks = std::move(aBlocks);
    m_aCollections = std::move(aCollections);
    m_iDefaultMarketClassBlockId = iDefaultMarketClassBlockId;
    m_aTopBlocks.clear();
    for (const auto& c : m_aCollections) {
        auto top = std::make_unique<CBlockLikeMarket>();
        top->m_blockInfo.m_iBlockId = TopBlockIdOf(c->m_iCollectionId);
        top->m_blockInfo.m_iCollectionId = c->m_iCollectionId;
        top->m_blockInfo.m_StrBlockName = c->m_StrName;
        top->m_blockInfo.m_iType = c->m_bMarketClass ? CBlockInfo::EBTMarketClass : CBlockInfo::EBTNormal;
        for (CBlockLikeMarket* b : c->m_aBlocks)
            b->m_blockInfo.m_iParentId = top->m_blockInfo.m_iBlockId;
        m_aTopBlocks.push_back(std::move(top));
    }
    const auto listeners = m_aListeners;
    for (CBlockConfigListener* l : listeners)
        if (std::find(m_aListeners.begin(), m_aListeners.end(), l) != m_aListeners.end())
            l->OnBlockConfigInitialize(1);
}

CBlockLikeMarket* CBlockConfig::FindBlock(int iBlockId) const
{
    for (const auto& b : m_aBlocks)
        if (b->m_blockInfo.m_iBlockId == iBlockId)
            return b.get();
    for (const auto& b : m_aTopBlocks)
        if (b->m_blockInfo.m_iBlockId == iBlockId)
            return b.get();
    return nullptr;
}

CString CBlockConfig::GetBlockName(int iBlockId) const
{
    const CBlockLikeMarket* b = FindBlock(iBlockId);
    return b ? b->m_blockInfo.m_StrBlockName : CString();
}

void CBlockConfig::GetBlocksByName(const CString& StrName, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const
{
    aBlocks.RemoveAll();
    for (const auto& b : m_aBlocks)
        if (b->m_blockInfo.m_StrBlockName == StrName)
            aBlocks.Add(b.get());
}

void CBlockConfig::GetBlocksByMerch(int iMarketId, const CString& StrCode,
                                    CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const
{
    aBlocks.RemoveAll();
    for (const auto& c : m_aCollections)
        for (CBlockLikeMarket* b : c->m_aBlocks)
            for (int i = 0; i < int(b->m_blockInfo.m_aSubMerchs.GetSize()); ++i) {
                const CMerch* m = b->m_blockInfo.m_aSubMerchs[i];
                if (m->GetMarketId() == iMarketId && m->GetCode() == StrCode) {
                    aBlocks.Add(b);
                    break;
                }
            }
}

bool CBlockConfig::GetCloudBlockNameByMerch(const CMerch* pMerch, CStringArray& aNames) const
{
    aNames.RemoveAll();
    if (!pMerch)
        return false;
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
    GetBlocksByMerch(pMerch->GetMarketId(), pMerch->GetCode(), aBlocks);
    for (int i = 0; i < int(aBlocks.GetSize()); ++i)
        if (aBlocks[i]->m_blockInfo.m_iType == CBlockInfo::EBTNormal)
            aNames.Add(aBlocks[i]->m_blockInfo.m_StrBlockName);
    return aNames.GetSize() > 0;
}

bool CBlockConfig::GetCloudBlockCode(const CString&, CString&) const
{
    return false;
}

void CBlockConfig::GetCollectionIdArray(CArray<int, int>& aIds) const
{
    aIds.RemoveAll();
    for (const auto& c : m_aCollections)
        aIds.Add(c->m_iCollectionId);
}

CBlockCollection* CBlockConfig::GetBlockCollectionById(int iCollectionId) const
{
    for (const auto& c : m_aCollections)
        if (c->m_iCollectionId == iCollectionId)
            return c.get();
    return nullptr;
}

CString CBlockConfig::GetCollectionName(int iCollectionId) const
{
    const CBlockCollection* c = GetBlockCollectionById(iCollectionId);
    return c ? c->m_StrName : CString();
}

void CBlockConfig::GetMarketClassBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const
{
    aBlocks.RemoveAll();
    if (const CBlockCollection* c = GetBlockCollectionById(ECIMarketClass))
        for (CBlockLikeMarket* b : c->m_aBlocks)
            aBlocks.Add(b);
}

CBlockLikeMarket* CBlockConfig::GetDefaultMarketClassBlock() const
{
    return FindBlock(m_iDefaultMarketClassBlockId);
}

int CBlockConfig::GetDefaultMarketClassBlockId() const
{
    return m_iDefaultMarketClassBlockId;
}

int CBlockConfig::GetDefaultMarketlClassBlockPseudoId()
{
    // The default market-class block's own id stands for it.
    const CBlockConfig* c = PureInstance();
    return c ? c->m_iDefaultMarketClassBlockId : CBlockInfo::GetInvalidId();
}

void CBlockConfig::GetTopBlockIds(CArray<int, int>& aIds) const
{
    aIds.RemoveAll();
    for (const auto& b : m_aTopBlocks)
        aIds.Add(b->m_blockInfo.m_iBlockId);
}

void CBlockConfig::GetTopBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const
{
    aBlocks.RemoveAll();
    for (const auto& b : m_aTopBlocks)
        aBlocks.Add(b.get());
}

void CBlockConfig::GetChildBlocks(int iBlockId, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const
{
    aBlocks.RemoveAll();
    for (const auto& top : m_aTopBlocks)
        if (top->m_blockInfo.m_iBlockId == iBlockId)
            if (const CBlockCollection* c = GetBlockCollectionById(top->m_blockInfo.m_iCollectionId))
                for (CBlockLikeMarket* b : c->m_aBlocks)
                    aBlocks.Add(b);
}

bool CBlockConfig::IsNormalBlock(int iBlockId) const
{
    const CBlockLikeMarket* b = FindBlock(iBlockId);
    return b && b->m_blockInfo.m_iType == CBlockInfo::EBTNormal;
}

bool CBlockConfig::IsMarketClassBlock(int iBlockId) const
{
    const CBlockLikeMarket* b = FindBlock(iBlockId);
    return b && b->m_blockInfo.m_iType == CBlockInfo::EBTMarketClass;
}

bool CBlockConfig::IsIndustryBlock(int iBlockId) const
{
    const CBlockLikeMarket* b = FindBlock(iBlockId);
    return b && b->m_blockInfo.m_iCollectionId == ECISector && b->m_blockInfo.m_iBlockId >= 0;
}

bool CBlockConfig::IsUserBlock(int iBlockId) const
{
    const CBlockLikeMarket* b = FindBlock(iBlockId);
    return b && b->m_blockInfo.m_iType == CBlockInfo::EBTUser;
}

bool CBlockConfig::IsUserCollection(int iCollectionId) const
{
    const CBlockCollection* c = GetBlockCollectionById(iCollectionId);
    return c && c->m_bUser;
}

bool CBlockConfig::SyncAddMearchToSvr(const CString&, const CArray<CMerch*, CMerch*>& aMerchs, HWND hWnd)
{
    return Answer(hWnd, kAddMerchAnswer);
}

bool CBlockConfig::SyncDelMearchToSvr(const CString&, const CArray<CMerch*, CMerch*>& aMerchs, HWND hWnd)
{
    return Answer(hWnd, kDelMerchAnswer);
}

bool CBlockConfig::SyncAddUserBlockToSvr(const CString& StrBlockName, HWND hWnd)
{
    return !StrBlockName.IsEmpty() && Answer(hWnd, kAddBlockAnswer);
}

bool CBlockConfig::SyncModUserBlockToSvr(const CString& StrNewName, const CString& StrOldName, HWND hWnd)
{
    return !StrNewName.IsEmpty() && Answer(hWnd, kModBlockAnswer);
}

bool CBlockConfig::SyncDelUserBlockToSvr(const CString& StrBlockName, int, HWND hWnd)
{
    return Answer(hWnd, kDelBlockAnswer);
}

void CBlockConfig::AddListener(CBlockConfigListener* p)
{
    if (p && std::find(m_aListeners.begin(), m_aListeners.end(), p) == m_aListeners.end())
        m_aListeners.push_back(p);
}

void CBlockConfig::RemoveListener(CBlockConfigListener* p)
{
    m_aListeners.erase(std::remove(m_aListeners.begin(), m_aListeners.end(), p), m_aListeners.end());
}

void CBlockConfig::NotifyChange(long lBlockId, int iKind)
{
    const auto listeners = m_aListeners;
    for (CBlockConfigListener* l : listeners)
        if (std::find(m_aListeners.begin(), m_aListeners.end(), l) != m_aListeners.end())
            l->OnBlockConfigChange(lBlockId, iKind);
}

void CBlockConfig::BuildHotKeyList(CArray<CHotKey, const CHotKey&>& aHotKeys) const
{
    for (const auto& b : m_aBlocks) {
        CString id;
        id.Format(L"%d", b->m_blockInfo.m_iBlockId);
        CHotKey k(EHKTBlock, b->m_blockInfo.m_StrBlockName, b->m_blockInfo.m_StrBlockName, id);
        k.m_iShowId = 2000;
        aHotKeys.Add(k);
    }
}
