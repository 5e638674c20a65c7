/*
 * Answers which merchandise belongs to which block by scanning one array of blocks in order.
 * Blocks are found by name, index or member, and member lists can be merged without duplicates.
 * Block pointers handed out point into that array, so they hold just until it is resized. The
 * system-wide instance is created on first use and lives until it is deleted.
 */
#include "centerhub/BlockManager.h"

#include <memory>

// Exact comparison; with equal names the first block wins, and -1 means none.
int CBlockManager::IndexOf(const CString& StrName) const
{
    for (int i = 0; i < int(m_aBlocks.GetSize()); ++i)
        if (m_aBlocks[i].m_StrName == StrName)
            return i;
    return -1;
}

void CBlockManager::GetBlocks(CBlockArray& aBlocks) const
{
    aBlocks.Copy(m_aBlocks);
}

T_Block* CBlockManager::GetBlock(const CString& StrName)
{
    const int i = IndexOf(StrName);
    return i < 0 ? nullptr : &m_aBlocks[i];
}

T_Block* CBlockManager::GetBlock(int iIndex)
{
    return iIndex >= 0 && iIndex < int(m_aBlocks.GetSize()) ? &m_aBlocks[iIndex] : nullptr;
}

// A merchandise can sit in several blocks; this gives the first in array order, GetBlockByMerch
// gives them all.
T_Block* CBlockManager::GetBlock(const CMerch* pMerch)
{
    if (!pMerch)
        return nullptr;
    for (int i = 0; i < int(m_aBlocks.GetSize()); ++i)
        if (m_aBlocks[i].FindMerch(pMerch) >= 0)
            return &m_aBlocks[i];
    return nullptr;
}

void CBlockManager::GetBlockByMerch(const CMerch* pMerch, CArray<T_Block*, T_Block*>& aBlocks)
{
    aBlocks.RemoveAll();
    if (!pMerch)
        return;
    for (int i = 0; i < int(m_aBlocks.GetSize()); ++i)
        if (m_aBlocks[i].FindMerch(pMerch) >= 0)
            aBlocks.Add(&m_aBlocks[i]);
}

BOOL CBlockManager::GetMerchsInBlock(const CString& StrName, CArray<CMerch*, CMerch*>& aMerchs) const
{
    const int i = IndexOf(StrName);
    if (i < 0)
        return FALSE;
    // Replaces the caller's list; when the name is unknown the list stays as it was.
    aMerchs.Copy(m_aBlocks[i].m_aMerchs);
    return TRUE;
}

BOOL CBlockManager::BeMerchInBlock(const CMerch* pMerch, const CString& StrName) const
{
    const int i = IndexOf(StrName);
    return i >= 0 && pMerch && m_aBlocks[i].FindMerch(pMerch) >= 0;
}

namespace {
// Appends the block's merchandise that are not in the list yet.
void AddMissingMerchs(const T_Block& b, CArray<CMerch*, CMerch*>& aMerchs)
{
    // A linear search per member keeps the first-seen order: blocks {1, 2} and {2, 3} give 1, 2,
    // 3.
    for (int k = 0; k < int(b.m_aMerchs.GetSize()); ++k) {
        CMerch* m = b.m_aMerchs[k];
        bool seen = false;
        for (int j = 0; j < int(aMerchs.GetSize()) && !seen; ++j)
            seen = aMerchs[j] == m;
        if (!seen)
            aMerchs.Add(m);
    }
}
}  // namespace

void CBlockManager::GetMerchs(CArray<CMerch*, CMerch*>& aMerchs) const
{
    aMerchs.RemoveAll();
    for (int i = 0; i < int(m_aBlocks.GetSize()); ++i)
        AddMissingMerchs(m_aBlocks[i], aMerchs);
}

// Collects the members of the blocks that hold pMerch, so pMerch itself is in the result once if a
// block holds it.
void CBlockManager::GetBlockMerchArrayByMerch(const CMerch* pMerch, CArray<CMerch*, CMerch*>& aMerchs) const
{
    aMerchs.RemoveAll();
    if (!pMerch)
        return;
    for (int i = 0; i < int(m_aBlocks.GetSize()); ++i)
        if (m_aBlocks[i].FindMerch(pMerch) >= 0)
            AddMissingMerchs(m_aBlocks[i], aMerchs);
}

namespace {
std::unique_ptr<CSysBlockManager>& SysInstance()
{
    static std::unique_ptr<CSysBlockManager> s;
    return s;
}
}  // namespace

CSysBlockManager* CSysBlockManager::Instance()
{
    auto& s = SysInstance();
    if (!s)
        s.reset(new CSysBlockManager);
    return s.get();
}

// Pointers from Instance dangle afterwards; the next Instance call builds a new manager.
void CSysBlockManager::DelInstance()
{
    SysInstance().reset();
}
