/*
 * Holds the tree of blocks and passes user-block changes on to the server link. Reset takes over
 * blocks and collections, builds one top block per collection and tells the listeners; the lookups
 * then search these three lists. A change goes through Sync, which notes the waiting request,
 * starts a timer and submits it. The answer is posted to a message-only window, where OnRelay
 * matches its id and Finish sends the verdict to the window that asked. One request can wait at a
 * time.
 */
#include "centerhub/BlockConfig.h"

#include "commonlib/HotKey.h"
#include "quotemodel/Merch.h"

#include "winconst.h"
#include "winuser.h"

#include <algorithm>

namespace {

// Returned by reference so that Instance can fill the pointer and DeleteInstance can empty it.
// After a deletion the next Instance call makes a new configuration without blocks or listeners.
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

// Used between the link's callback and the relay window alone; the asking window receives one of
// the answer codes above instead.
constexpr UINT kRelayAnswer = 0x8000 + 0x52;  // WM_APP + 0x52: WPARAM verdict, LPARAM request id
constexpr UINT_PTR kTimeOutTimer = 1;
const wchar_t kRelayClass[] = L"CenterHubUserBlockSync";

}  // namespace

// The comparison is exact, and of several entries with the same name the first in list order is
// returned.
CMerch* CBlockInfo::FindMerchByCnName(const CString& StrName) const
{
    for (int i = 0; i < int(m_aSubMerchs.GetSize()); ++i)
        if (m_aSubMerchs[i]->m_MerchInfo.m_StrMerchCnName == StrName)
            return m_aSubMerchs[i];
    return nullptr;
}

// Compares pointers, not market and code, so another object describing the same merchandise is not
// found.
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

// Valid means holding at least one merchandise. GetValidBlockIdArray applies the same test in the
// same order, so entry n of both results belongs to the same block.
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

// Looks without creating: the result is null before the first Instance call and after
// DeleteInstance.
CBlockConfig* CBlockConfig::PureInstance()
{
    return ConfigInstance().get();
}

void CBlockConfig::DeleteInstance()
{
    ConfigInstance().reset();
}

// The collections point into aBlocks without owning the blocks, so both vectors must belong
// together. The previous blocks, collections and top blocks are destroyed here; pointers obtained
// from earlier lookups must be fetched again afterwards.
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
        // The user flag is tested first and wins when a collection carries both flags. Only top
        // blocks get their type here; the blocks below keep the type they came with.
        top->m_blockInfo.m_iType = c->m_bUser ? CBlockInfo::EBTUser
                                   : c->m_bMarketClass ? CBlockInfo::EBTMarketClass : CBlockInfo::EBTNormal;
        top->m_blockInfo.m_iLevel = 1;
        // Links each block to its top block and puts it on level 2. IsHSAChildBlock and
        // GetIndustryLevelBlocks rely on these levels. A block listed in two collections ends up
        // with the later one as its parent.
        for (CBlockLikeMarket* b : c->m_aBlocks) {
            b->m_blockInfo.m_iParentId = top->m_blockInfo.m_iBlockId;
            b->m_blockInfo.m_iLevel = 2;
        }
        m_aTopBlocks.push_back(std::move(top));
    }
    // The loop runs over a copy because a callback may add or remove listeners. The search in the
    // live list skips one removed during the round, which may already be destroyed; one added
    // meanwhile is not called until the next notification.
    const auto listeners = m_aListeners;
    for (CBlockConfigListener* l : listeners)
        if (std::find(m_aListeners.begin(), m_aListeners.end(), l) != m_aListeners.end())
            l->OnBlockConfigInitialize(1);
}

// Searches the ordinary blocks before the top blocks, so an ordinary block wins if both carry the
// same id.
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

// Names need not be unique, so all matches are returned. Top blocks are not searched.
void CBlockConfig::GetBlocksByName(const CString& StrName, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const
{
    aBlocks.RemoveAll();
    for (const auto& b : m_aBlocks)
        if (b->m_blockInfo.m_StrBlockName == StrName)
            aBlocks.Add(b.get());
}

// Goes through the collections rather than the block list in order to leave out those marked
// tree-only. Merchandise is matched by market id and code, so here a different object for the same
// merchandise does count.
void CBlockConfig::GetBlocksByMerch(int iMarketId, const CString& StrCode,
                                    CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const
{
    aBlocks.RemoveAll();
    for (const auto& c : m_aCollections) {
        if (c->m_bTreeOnly)
            continue;
        for (CBlockLikeMarket* b : c->m_aBlocks)
            for (int i = 0; i < int(b->m_blockInfo.m_aSubMerchs.GetSize()); ++i) {
                const CMerch* m = b->m_blockInfo.m_aSubMerchs[i];
                if (m->GetMarketId() == iMarketId && m->GetCode() == StrCode) {
                    aBlocks.Add(b);
                    // One hit is enough: without this, a block listing the merchandise twice would
                    // be added twice.
                    break;
                }
            }
    }
}

// Inherits the tree-only exclusion from GetBlocksByMerch and then keeps the normal blocks,
// dropping market-class and user ones. The names are emptied first, so a false result leaves no
// old entries behind.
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

const CBlockInfo* CBlockConfig::FindCloudBlockInfo(const CString& StrCode) const
{
    // An empty code would otherwise match the first normal block that has no code.
    if (StrCode.IsEmpty())
        return nullptr;
    // Tree-only collections are searched too, unlike in GetBlocksByMerch. The returned pointer
    // leads into the block itself and lasts no longer than the next Reset.
    for (const auto& c : m_aCollections)
        for (const CBlockLikeMarket* b : c->m_aBlocks)
            if (b->m_blockInfo.m_iType == CBlockInfo::EBTNormal && b->m_blockInfo.m_StrBlockCode == StrCode)
                return &b->m_blockInfo;
    return nullptr;
}

// Tree-only collections are left out of this list, yet GetBlockCollectionById still finds them by
// id.
void CBlockConfig::GetCollectionIdArray(CArray<int, int>& aIds) const
{
    aIds.RemoveAll();
    for (const auto& c : m_aCollections)
        if (!c->m_bTreeOnly)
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

// Null when the id given to Reset belongs to no block.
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
    // Goes through PureInstance so that asking for the id does not create a configuration.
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

// The id -1 stands for the root and gives the top blocks. The id of a top block gives the blocks
// of its collection, while that of an ordinary block gives an empty list, since the tree has two
// levels.
void CBlockConfig::GetChildBlocks(int iBlockId, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const
{
    aBlocks.RemoveAll();
    if (iBlockId == -1) {
        GetTopBlocks(aBlocks);
        return;
    }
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

// Tests the collection, not the type. A top block carries the id of its collection, so the sector
// collection's top block passes as well; the concept, territory and style tests work the same way.
bool CBlockConfig::IsIndustryBlock(int iBlockId) const
{
    const CBlockLikeMarket* b = FindBlock(iBlockId);
    return b && b->m_blockInfo.m_iCollectionId == ECISector;
}

bool CBlockConfig::IsConceptBlock(int iBlockId) const
{
    const CBlockLikeMarket* b = FindBlock(iBlockId);
    return b && b->m_blockInfo.m_iCollectionId == ECIConcept;
}

bool CBlockConfig::IsTerritoryBlock(int iBlockId) const
{
    const CBlockLikeMarket* b = FindBlock(iBlockId);
    return b && b->m_blockInfo.m_iCollectionId == ECIRegion;
}

bool CBlockConfig::IsStyleBlock(int iBlockId) const
{
    const CBlockLikeMarket* b = FindBlock(iBlockId);
    return b && b->m_blockInfo.m_iCollectionId == ECIStyle;
}

// Level 2 shuts out the top block of the market classes, and the last test shuts out the default
// market-class block.
bool CBlockConfig::IsHSAChildBlock(int iBlockId) const
{
    const CBlockLikeMarket* b = FindBlock(iBlockId);
    return b && b->m_blockInfo.m_iType == CBlockInfo::EBTMarketClass && b->m_blockInfo.m_iLevel == 2 &&
           iBlockId != m_iDefaultMarketClassBlockId;
}

// After a Reset, level 1 gives the top block of the sector collection, level 2 gives the blocks in
// it, and other levels give an empty list.
void CBlockConfig::GetIndustryLevelBlocks(int iLevel, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const
{
    aBlocks.RemoveAll();
    for (const auto& top : m_aTopBlocks)
        if (top->m_blockInfo.m_iCollectionId == ECISector && iLevel == 1)
            aBlocks.Add(top.get());
    for (const auto& c : m_aCollections)
        if (c->m_iCollectionId == ECISector)
            for (CBlockLikeMarket* b : c->m_aBlocks)
                if (b->m_blockInfo.m_iLevel == iLevel)
                    aBlocks.Add(b);
}

// Gives the top block of the first user collection, or the invalid id when there is none.
int CBlockConfig::GetUserDefineBlocId() const
{
    for (const auto& top : m_aTopBlocks)
        if (top->m_blockInfo.m_iType == CBlockInfo::EBTUser)
            return top->m_blockInfo.m_iBlockId;
    return CBlockInfo::GetInvalidId();
}

// Goes by the block's type, so the top block of a user collection counts as a user block too.
// IsUserCollection expects a collection id, not a block id.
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

CBlockConfig::~CBlockConfig()
{
    if (m_hRelay) {
        // Cleared before the window goes, so that a message handled during its destruction finds
        // no object and takes the default path. A request still waiting at this point gets no
        // verdict.
        SetWindowLongPtrW(m_hRelay, GWLP_USERDATA, 0);
        DestroyWindow(m_hRelay);
    }
}

LRESULT CALLBACK CBlockConfig::RelayProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Null for the messages that arrive while the window is being created, since Sync stores the
    // pointer only after CreateWindowExW has returned.
    auto* self = reinterpret_cast<CBlockConfig*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (self && (uMsg == kRelayAnswer || uMsg == WM_TIMER)) {
        self->OnRelay(uMsg, wParam, lParam);
        return 0;
    }
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

// False means that nothing was submitted and no answer will come: there is no live window, no
// server link, or an earlier request still waits. Callers must therefore not count on an answer
// after false.
bool CBlockConfig::Sync(const CUserBlockSvrLink::T_Request& Req, UINT uAnswer, HWND hWnd)
{
    if (!hWnd || !IsWindow(hWnd) || !m_pSvrLink || m_Waiting.m_iId)
        return false;
    // The relay window is made with the first request and kept until the destructor. It belongs to
    // the thread that created it, so answers and time-outs are handled when that thread fetches
    // its messages.
    if (!m_hRelay) {
        static bool s_registered = false;
        if (!s_registered) {
            WNDCLASSEXW wc = {};
            wc.cbSize = sizeof(wc);
            wc.lpfnWndProc = &CBlockConfig::RelayProc;
            wc.lpszClassName = kRelayClass;
            // A class that is already registered will do as well; any other failure ends the
            // request before anything is noted as waiting.
            if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
                return false;
            s_registered = true;
        }
        // A message-only window is never shown and receives no broadcasts; it serves purely as the
        // address for answers and the timer.
        m_hRelay = CreateWindowExW(0, kRelayClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        if (!m_hRelay)
            return false;
        SetWindowLongPtrW(m_hRelay, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    const int id = ++m_iLastSyncId;
    // Noted before Submit, because the link may answer from within that call and the answer is
    // recognised by this id.
    m_Waiting = T_Waiting{id, uAnswer, hWnd};
    SetTimer(m_hRelay, kTimeOutTimer, m_uSyncTimeOut, nullptr);
    // The answer comes through the relay's queue, so even one given at once arrives after
    // this call returned, as a server's would.
    HWND relay = m_hRelay;
    // The callback captures the window handle and the id, not this object. An answer that comes
    // after the configuration is gone is posted to a destroyed window and does not reach freed
    // memory through the callback.
    m_pSvrLink->Submit(Req, [relay, id](bool bAgreed) { PostMessageW(relay, kRelayAnswer, bAgreed ? 1 : 0, id); });
    return true;
}

void CBlockConfig::OnRelay(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_TIMER) {
        // A window timer repeats until it is killed, while one time-out per request is wanted.
        KillTimer(m_hRelay, kTimeOutTimer);
        if (m_Waiting.m_iId)
            Finish(false, true);
        return;
    }
    // For example, request 7 has timed out and 8 is waiting when the answer to 7 arrives: the ids
    // differ, so 8 keeps waiting. If 7 was agreed to, the link is resynchronised; a refusal is
    // simply dropped.
    if (int(lParam) != m_Waiting.m_iId) {
        // An answer nobody waits for any more (timed out, or its window went): the server
        // may have changed what the local store did not, so it takes the store's copy again.
        if (wParam && m_pSvrLink)
            m_pSvrLink->Resync();
        return;
    }
    Finish(wParam != 0, false);
}

// Ends the waiting request and reports to its window. WPARAM is the verdict, and the sign of
// LPARAM tells an answer from a time-out: request 7 gives 1 and 7 when agreed, 0 and 7 when
// refused, and 0 and -7 when timed out.
void CBlockConfig::Finish(bool bAgreed, bool bTimeOut)
{
    // Copied and cleared before the message is sent. The window's handler may start the next
    // request at once, which Sync would refuse while this one still counted as waiting, and
    // clearing afterwards would wipe out that new request.
    const T_Waiting w = m_Waiting;
    m_Waiting = T_Waiting();
    if (m_hRelay)
        KillTimer(m_hRelay, kTimeOutTimer);
    // Sent, so the window has made its local change before a new request can go out.
    if (w.m_hWnd && IsWindow(w.m_hWnd))
        SendMessageW(w.m_hWnd, w.m_uMsg, bAgreed ? 1 : 0, bTimeOut ? -LPARAM(w.m_iId) : LPARAM(w.m_iId));
}

// Handles answers already in the relay's queue without waiting for the message loop. Just the
// answer message is taken out, so a pending time-out stays queued. Outdated answers pass through
// OnRelay on the way, and the asking window's handler runs inside this call. The result is also
// true when nothing was waiting to begin with.
bool CBlockConfig::TakeArrivedAnswer()
{
    MSG msg;
    while (m_Waiting.m_iId && m_hRelay && PeekMessageW(&msg, m_hRelay, kRelayAnswer, kRelayAnswer, PM_REMOVE))
        OnRelay(msg.message, msg.wParam, msg.lParam);
    return m_Waiting.m_iId == 0;
}

// For a window that no longer wants its verdict; a request from another window is left alone. The
// server is not told, so an agreement arriving later meets no matching id in OnRelay and leads to
// a resynchronisation there.
void CBlockConfig::ForgetSyncWnd(HWND hWnd)
{
    if (!hWnd || m_Waiting.m_hWnd != hWnd)
        return;
    m_Waiting = T_Waiting();
    if (m_hRelay)
        KillTimer(m_hRelay, kTimeOutTimer);
}

namespace {

CUserBlockSvrLink::T_Request MakeRequest(CUserBlockSvrLink::E_Request eRequest, const CString& StrName,
                                         const CArray<CMerch*, CMerch*>* pMerchs = nullptr)
{
    CUserBlockSvrLink::T_Request r;
    r.m_eRequest = eRequest;
    r.m_StrName = StrName;
    // Null entries are skipped and the order of the rest is kept. Requests about a block as a
    // whole pass no array and leave the list empty.
    if (pMerchs)
        for (int i = 0; i < int(pMerchs->GetSize()); ++i)
            if ((*pMerchs)[i])
                r.m_aMerchs.push_back((*pMerchs)[i]);
    return r;
}

}  // namespace

bool CBlockConfig::SyncAddMearchToSvr(const CString& StrBlockName, const CArray<CMerch*, CMerch*>& aMerchs, HWND hWnd)
{
    return Sync(MakeRequest(CUserBlockSvrLink::ERAddMerch, StrBlockName, &aMerchs), kAddMerchAnswer, hWnd);
}

bool CBlockConfig::SyncDelMearchToSvr(const CString& StrBlockName, const CArray<CMerch*, CMerch*>& aMerchs, HWND hWnd)
{
    return Sync(MakeRequest(CUserBlockSvrLink::ERDelMerch, StrBlockName, &aMerchs), kDelMerchAnswer, hWnd);
}

bool CBlockConfig::SyncAddUserBlockToSvr(const CString& StrBlockName, HWND hWnd)
{
    return Sync(MakeRequest(CUserBlockSvrLink::ERAddBlock, StrBlockName), kAddBlockAnswer, hWnd);
}

bool CBlockConfig::SyncModUserBlockToSvr(const CString& StrNewName, const CString& StrOldName, HWND hWnd)
{
    // The request is addressed by the old name, under which the server still knows the block; the
    // new one travels in its own field. Note that the parameters come in the opposite order, new
    // name first.
    CUserBlockSvrLink::T_Request r = MakeRequest(CUserBlockSvrLink::ERModBlock, StrOldName);
    r.m_StrNewName = StrNewName;
    return Sync(r, kModBlockAnswer, hWnd);
}

bool CBlockConfig::SyncDelUserBlockToSvr(const CString& StrBlockName, int iServerId, HWND hWnd)
{
    CUserBlockSvrLink::T_Request r = MakeRequest(CUserBlockSvrLink::ERDelBlock, StrBlockName);
    // Sent along with the name, so the link has both to identify the block by.
    r.m_iServerId = iServerId;
    return Sync(r, kDelBlockAnswer, hWnd);
}

// Null and repeated registrations are ignored, so a listener hears each change once and a single
// RemoveListener is enough.
void CBlockConfig::AddListener(CBlockConfigListener* p)
{
    if (p && std::find(m_aListeners.begin(), m_aListeners.end(), p) == m_aListeners.end())
        m_aListeners.push_back(p);
}

// May be called from within a callback, since the notification loops run over a copy of the list.
// An unknown pointer changes nothing.
void CBlockConfig::RemoveListener(CBlockConfigListener* p)
{
    m_aListeners.erase(std::remove(m_aListeners.begin(), m_aListeners.end(), p), m_aListeners.end());
}

void CBlockConfig::NotifyChange(long lBlockId, int iKind)
{
    // Copy and membership test serve the same purpose as in Reset: listeners may come and go
    // during the round.
    const auto listeners = m_aListeners;
    for (CBlockConfigListener* l : listeners)
        if (std::find(m_aListeners.begin(), m_aListeners.end(), l) != m_aListeners.end())
            l->OnBlockConfigChange(lBlockId, iKind);
}

void CBlockConfig::BuildHotKeyList(CHotKeyMap& mapHotKeys) const
{
    CArray<CHotKey, const CHotKey&> aHotKeys;
    BuildHotKeyList(aHotKeys);
    AddHotKeysToMap(mapHotKeys, aHotKeys.GetData(), size_t(aHotKeys.GetSize()));
}

void CBlockConfig::BuildHotKeyList(CArray<CHotKey, const CHotKey&>& aHotKeys) const
{
    // Walks the block list, not the collections, so top blocks get no entry, while a block whose
    // collection id is unknown still gets one.
    for (const auto& b : m_aBlocks) {
        const CBlockCollection* c = GetBlockCollectionById(b->m_blockInfo.m_iCollectionId);
        if (c && c->m_bTreeOnly)
            continue;
        CString id;
        // The entry carries the block id as decimal text, so block 12 is stored as "12"; the block
        // name serves for both text arguments before it.
        id.Format(L"%d", b->m_blockInfo.m_iBlockId);
        CHotKey k(EHKTBlock, b->m_blockInfo.m_StrBlockName, b->m_blockInfo.m_StrBlockName, id);
        k.m_iShowId = 2000;
        aHotKeys.Add(k);
    }
}
