/*
 * Keeps the user's named blocks of merchs in memory, loads them from an XML file and writes them
 * back. Most edits find a block by name, alter m_aBlocks and finish in Changed, which saves, runs
 * the hook and then informs observers and a window. The manager is created on first use and lives
 * until DelInstance; observers join it when constructed. Blocks hold plain CMerch pointers that
 * are never deleted here.
 */
#include "centerhub/UserBlockManager.h"
#include "centerhub/BlockConfig.h"

#include "xml_file.h"

#include "commonlib/HotKey.h"
#include "commonlib/XmlHelper.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include "winfile.h"
#include "winuser.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace centerhub::detail;

namespace {

// Hands out the holder itself, so a caller can see whether a manager exists without creating one.
std::unique_ptr<CUserBlockManager>& UserInstance()
{
    static std::unique_ptr<CUserBlockManager> s;
    return s;
}

// Carries no detail in its parameters, so the receiving window has to read the blocks again.
constexpr UINT kUserBlocksChanged = 0x640;

}  // namespace

// ---- observers -----------------------------------------------------------------------------------

CObserverUserBlock::CObserverUserBlock()
{
    // Creates the manager if there is none yet.
    CUserBlockManager::Instance()->AddObserver(this);
}

CObserverUserBlock::~CObserverUserBlock()
{
    // Instance() would build a new manager just to leave it. After DelInstance there is no list
    // left to be removed from.
    if (auto& s = UserInstance())
        s->DelObserver(this);
}

void CSubjectUserBlock::AddObserver(CObserverUserBlock* p)
{
    // Null and repeated registrations are ignored, so one DelObserver call is enough to leave.
    if (p && std::find(m_aObservers.begin(), m_aObservers.end(), p) == m_aObservers.end())
        m_aObservers.push_back(p);
}

void CSubjectUserBlock::DelObserver(CObserverUserBlock* p)
{
    m_aObservers.erase(std::remove(m_aObservers.begin(), m_aObservers.end(), p), m_aObservers.end());
}

void CSubjectUserBlock::Notify(int iKind)
{
    // A callback may add or remove observers, so the loop runs over a copy. The lookup in the live
    // list skips an observer that an earlier callback removed and perhaps destroyed. One added
    // during the round waits for the next Notify.
    const auto copy = m_aObservers;
    for (CObserverUserBlock* p : copy)
        if (std::find(m_aObservers.begin(), m_aObservers.end(), p) != m_aObservers.end())
            p->OnUserBlockUpdate(iKind);
}

// ---- the manager --------------------------------------------------------------------------------

CUserBlockManager* CUserBlockManager::Instance()
{
    auto& s = UserInstance();
    if (!s)
        s.reset(new CUserBlockManager);
    return s.get();
}

void CUserBlockManager::DelInstance()
{
    // Pointers obtained from Instance() dangle after this; the next Instance() call starts with a
    // new manager.
    UserInstance().reset();
}

CString CUserBlockManager::GetDefaultUserOptionsBlockName()
{
    return L"自选股";
}

CString CUserBlockManager::GetUserOptionsBlockName() const
{
    const CString name = GetDefaultUserOptionsBlockName();
    // An empty string tells the caller that the default block is not in the list.
    return IndexOf(name) >= 0 ? name : CString();
}

bool CUserBlockManager::IsInUserOptions(const CMerch* pMerch) const
{
    return pMerch && BeMerchInBlock(pMerch, GetDefaultUserOptionsBlockName()) != FALSE;
}

T_Block* CUserBlockManager::GetUserOptionsBlock()
{
    return GetBlock(GetDefaultUserOptionsBlockName());
}

void CUserBlockManager::EnsureDefaultBlock()
{
    if (IndexOf(GetDefaultUserOptionsBlockName()) >= 0)
        return;
    T_Block b;
    b.m_StrName = GetDefaultUserOptionsBlockName();
    b.m_StrShortName = L"ZXG";
    // Goes in front, so every other block moves up by one index.
    m_aBlocks.InsertAt(0, b);
}

bool CUserBlockManager::Load(const CString& StrFilePath)
{
    // Kept even if nothing can be read, because Save writes to this path.
    m_StrFilePath = StrFilePath;
    m_aBlocks.RemoveAll();
    TiXmlDocument doc;
    // A damaged file is kept aside; the blocks read before the damage stay.
    EUserXml state = EUserXml::Missing;
    const TiXmlElement* root = ReadXmlFile(doc, StrFilePath, &state);
    for (const TiXmlElement* be = root ? root->FirstChildElement("block") : nullptr; be;
         be = be->NextSiblingElement("block")) {
        T_Block b;
        b.m_StrName = GetXmlAttrW(be, "name").c_str();
        b.m_StrName.Trim();
        // The first block with a given name wins; a later one is skipped together with its merchs.
        if (b.m_StrName.IsEmpty() || IndexOf(b.m_StrName) >= 0)
            continue;
        b.m_StrShortName = GetXmlAttrW(be, "shortname").c_str();
        b.m_iHeadType = XmlIntAttr(be, "headtype", ERTCustom);
        b.m_iServerId = XmlIntAttr(be, "serverid", -1);
        const char* color = be->Attribute("color");
        // Base 0 accepts the hex form Save writes as well as decimal: "0x000000FF" and "255" both
        // give 255.
        b.m_clrBlock = color && *color ? COLORREF(std::strtoul(color, nullptr, 0)) : 0xFF000000;
        // Without a merch manager no code can be resolved, so the blocks load without merchs.
        for (const TiXmlElement* me = m_pMerchManager ? be->FirstChildElement("merch") : nullptr; me;
             me = me->NextSiblingElement("merch")) {
            CMerch* m = m_pMerchManager->FindMerch(GetXmlAttrW(me, "code").c_str(), XmlIntAttr(me, "market", -1));
            if (m && b.FindMerch(m) < 0)
                b.m_aMerchs.Add(m);
        }
        m_aBlocks.Add(b);
    }
    // Runs after reading, so a default block found in the file keeps its stored position.
    EnsureDefaultBlock();
    // Does not go through Changed, as that could write the file again and would also post to the
    // window.
    Notify(EUBUAll);
    if (m_fnChangeHook)
        m_fnChangeHook();
    // A missing file counts as success and leaves just the default block.
    return state != EUserXml::Damaged;
}

bool CUserBlockManager::Save()
{
    if (m_StrFilePath.IsEmpty())
        return false;
    TiXmlElement root("XMLDATA");
    root.SetAttribute("version", "1.0");
    root.SetAttribute("app", "plexar");
    root.SetAttribute("data", "userblock");
    for (int i = 0; i < int(m_aBlocks.GetSize()); ++i) {
        const T_Block& b = m_aBlocks[i];
        // LinkEndChild takes ownership of the new element, so it must not be deleted here.
        auto* be = static_cast<TiXmlElement*>(root.LinkEndChild(new TiXmlElement("block")));
        SetXmlAttrW(be, "name", b.m_StrName);
        SetXmlAttrW(be, "shortname", b.m_StrShortName);
        be->SetAttribute("headtype", b.m_iHeadType);
        be->SetAttribute("serverid", b.m_iServerId);
        char color[16];
        std::snprintf(color, sizeof color, "0x%08X", unsigned(b.m_clrBlock));
        be->SetAttribute("color", color);
        for (int k = 0; k < int(b.m_aMerchs.GetSize()); ++k) {
            const CMerch* m = b.m_aMerchs[k];
            auto* me = static_cast<TiXmlElement*>(be->LinkEndChild(new TiXmlElement("merch")));
            me->SetAttribute("market", m->GetMarketId());
            SetXmlAttrW(me, "code", m->GetCode());
        }
    }
    return WriteXmlFile(m_StrFilePath, root);
}

// Saving comes first, so a hook or observer that reads the file finds the new state. The hook runs
// even with both flags off. Observers are called directly, while the window gets a posted message
// and reacts later.
void CUserBlockManager::Changed(int iKind, BOOL bSave, BOOL bNotify)
{
    if (bSave)
        Save();
    if (m_fnChangeHook)
        m_fnChangeHook();
    if (bNotify) {
        Notify(iKind);
        if (m_hNotifyWnd && IsWindow(m_hNotifyWnd))
            PostMessageW(m_hNotifyWnd, kUserBlocksChanged, 0, 0);
    }
}

BOOL CUserBlockManager::AddMerchToUserBlock(CMerch* pMerch, const CString& StrName, DWORD, bool bSave, bool bNotify, HWND)
{
    T_Block* b = GetBlock(StrName);
    // A refused add neither saves nor notifies.
    if (!b || !pMerch || b->FindMerch(pMerch) >= 0)
        return FALSE;
    b->m_aMerchs.Add(pMerch);
    Changed(EUBUMerch, bSave, bNotify);
    return TRUE;
}

BOOL CUserBlockManager::AddMerchsToUserBlock(const CArray<CMerch*, CMerch*>& aMerchs, const CString& StrName, BOOL bSave,
                                             BOOL bNotify, HWND)
{
    T_Block* b = GetBlock(StrName);
    if (!b)
        return FALSE;
    int added = 0;
    for (int i = 0; i < int(aMerchs.GetSize()); ++i)
        if (aMerchs[i] && b->FindMerch(aMerchs[i]) < 0) {
            b->m_aMerchs.Add(aMerchs[i]);
            ++added;
        }
    // One save and one notification cover the whole batch.
    if (added)
        Changed(EUBUMerch, bSave, bNotify);
    return added > 0;
}

BOOL CUserBlockManager::AddMerchsToDefaultUserBlock(const CArray<CMerch*, CMerch*>& aMerchs)
{
    // The add below fails for an unknown block name, so the default block has to exist first.
    EnsureDefaultBlock();
    return AddMerchsToUserBlock(aMerchs, GetDefaultUserOptionsBlockName());
}

BOOL CUserBlockManager::DelMerchFromUserBlock(const CArray<CMerch*, CMerch*>& aMerchs, const CString& StrName, BOOL bSave,
                                              BOOL bNotify, BOOL, HWND)
{
    T_Block* b = GetBlock(StrName);
    if (!b)
        return FALSE;
    int removed = 0;
    for (int i = 0; i < int(aMerchs.GetSize()); ++i) {
        // Looked up afresh each time, because every RemoveAt shifts the positions behind it.
        const int at = b->FindMerch(aMerchs[i]);
        if (at >= 0) {
            b->m_aMerchs.RemoveAt(at);
            ++removed;
        }
    }
    if (removed)
        Changed(EUBUMerch, bSave, bNotify);
    return removed > 0;
}

BOOL CUserBlockManager::DelMerchFromUserBlock(CMerch* pMerch, const CString& StrName)
{
    CArray<CMerch*, CMerch*> a;
    a.Add(pMerch);
    return DelMerchFromUserBlock(a, StrName);
}

// Appends Block as a new entry; a name already in the list is refused, not overwritten.
BOOL CUserBlockManager::ResetUserBolckHeader(const T_Block& Block, BOOL bSave, BOOL bNotify, BOOL, HWND)
{
    CString name = Block.m_StrName;
    name.Trim();
    if (name.IsEmpty() || IndexOf(name) >= 0)
        return FALSE;
    T_Block b = Block;
    b.m_StrName = name;
    // The flag and old name describe a rename done by ModifyUserBlock, so a new block starts
    // without them.
    b.m_iFlag = 0;
    b.m_StrOldName.Empty();
    m_aBlocks.Add(b);
    Changed(EUBUBlock, bSave, bNotify);
    return TRUE;
}

BOOL CUserBlockManager::ModifyUserBlock(const CString& StrOldName, const T_Block& Block, BOOL bSave, BOOL bNotify, HWND)
{
    const int i = IndexOf(StrOldName);
    CString name = Block.m_StrName;
    name.Trim();
    if (i < 0 || name.IsEmpty())
        return FALSE;
    const int other = IndexOf(name);
    // Finding the block itself is fine; that is how its short name is changed under the same name.
    if (other >= 0 && other != i)
        return FALSE;
    // Leaves at most one block flagged, the one renamed last.
    for (int k = 0; k < int(m_aBlocks.GetSize()); ++k)
        m_aBlocks[k].m_iFlag = 0;
    T_Block& b = m_aBlocks[i];
    // Set before Changed, so observers can match the old name to the new one. Renaming "A" to "B"
    // gives flag 1 and old name "A"; passing " A " trims back to "A" and gives flag 0.
    b.m_StrOldName = b.m_StrName;
    b.m_iFlag = name != StrOldName ? 1 : 0;
    b.m_StrName = name;
    // An empty short name means keep the present one. Colour, head type and merchs of Block are
    // not taken over.
    if (!Block.m_StrShortName.IsEmpty())
        b.m_StrShortName = Block.m_StrShortName;
    Changed(EUBUBlock, bSave, bNotify);
    return TRUE;
}

BOOL CUserBlockManager::SetUserBlockStyle(const CString& StrName, COLORREF clrBlock, int iHeadType)
{
    T_Block* b = GetBlock(StrName);
    if (!b)
        return FALSE;
    b->m_clrBlock = clrBlock;
    b->m_iHeadType = iHeadType;
    Changed(EUBUBlock, TRUE, TRUE);
    return TRUE;
}

BOOL CUserBlockManager::DelUserBlock(const CString& StrName, int, BOOL bSave, BOOL, HWND)
{
    const int i = IndexOf(StrName);
    if (i < 0)
        return FALSE;
    m_aBlocks.RemoveAt(i);
    // Observers are told of a deletion whatever the caller passes for the unnamed flag.
    Changed(EUBUBlock, bSave, TRUE);
    return TRUE;
}

void CUserBlockManager::DelAllUserBlock()
{
    // Clears memory only, the default block included. The file keeps its blocks until the next
    // Save.
    m_aBlocks.RemoveAll();
    Notify(EUBUAll);
}

BOOL CUserBlockManager::ChangeOwnMerchPosition(BOOL bUp, const CString& StrName, CMerch* pMerch, BOOL bSave, BOOL bNotify, BOOL)
{
    T_Block* b = GetBlock(StrName);
    if (!b)
        return FALSE;
    const int at = b->FindMerch(pMerch);
    const int to = bUp ? at - 1 : at + 1;
    // The test on at is needed for moving down: a merch not found has at -1, which makes to 0 and
    // would pass the range check. In a block of three, moving index 2 down gives 3 and is refused.
    if (at < 0 || to < 0 || to >= int(b->m_aMerchs.GetSize()))
        return FALSE;
    std::swap(b->m_aMerchs[at], b->m_aMerchs[to]);
    Changed(EUBUMerch, bSave, bNotify);
    return TRUE;
}

BOOL CUserBlockManager::ChangeOwnMerchPosition(const CString& StrName, CMerch* pMerch, CMerch* pTarget, BOOL bBefore)
{
    T_Block* b = GetBlock(StrName);
    if (!b || pMerch == pTarget)
        return FALSE;
    const int at = b->FindMerch(pMerch);
    // Both are checked before anything is removed, so a refused move leaves the block unchanged.
    if (at < 0 || b->FindMerch(pTarget) < 0)
        return FALSE;
    b->m_aMerchs.RemoveAt(at);
    // Searched again because the removal may have shifted it. Moving A after C in A, B, C leaves
    // B, C with the target at 1, so A goes in at 2.
    const int target = b->FindMerch(pTarget);
    b->m_aMerchs.InsertAt(bBefore ? target : target + 1, pMerch);
    Changed(EUBUMerch, TRUE, TRUE);
    return TRUE;
}

BOOL CUserBlockManager::IsServerBlock(const CString& StrName) const
{
    const int i = IndexOf(StrName);
    // Load uses -1 when the attribute is absent, so 0 already counts as a server id.
    return i >= 0 && m_aBlocks[i].m_iServerId >= 0;
}

void CUserBlockManager::BuildUserBlockHotKeyList(CHotKeyMap& mapHotKeys) const
{
    CArray<CHotKey, const CHotKey&> aHotKeys;
    BuildUserBlockHotKeyList(aHotKeys);
    AddHotKeysToMap(mapHotKeys, aHotKeys.GetData(), size_t(aHotKeys.GetSize()));
}

void CUserBlockManager::BuildUserBlockHotKeyList(CArray<CHotKey, const CHotKey&>& aHotKeys) const
{
    for (int i = 0; i < int(m_aBlocks.GetSize()); ++i) {
        const T_Block& b = m_aBlocks[i];
        CHotKey k(EHKTBlockName, b.m_StrName, b.m_StrName, b.m_StrName);
        k.m_StrShortName = b.m_StrShortName;
        // Follows the block's position: the third block gets 1002. The list must be rebuilt after
        // blocks are added or deleted.
        k.m_iShowId = 1000 + i;
        aHotKeys.Add(k);
    }
}

// True means the request was submitted, not that it was agreed to. The answer reaches hWnd later
// as kMsgSyncAdded, with 1 or 0 in the first parameter. The local block is not altered here.
bool CUserBlockManager::SyncAddMearchToSvr(const CString& StrName, const CArray<CMerch*, CMerch*>& aMerchs, HWND hWnd,
                                           int iFlag)
{
    (void)iFlag;
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    CUserBlockSvrLink* pLink = pConfig ? pConfig->GetUserBlockSvrLink() : nullptr;
    if (!hWnd || !pLink || !GetBlock(StrName))
        return false;
    CUserBlockSvrLink::T_Request Req;
    Req.m_eRequest = CUserBlockSvrLink::ERAddMerch;
    Req.m_StrName = StrName;
    Req.m_aMerchs.assign(aMerchs.GetData(), aMerchs.GetData() + aMerchs.GetSize());
    // Captures just the handle and checks it on reply, since the window may be gone by then.
    pLink->Submit(Req, [hWnd](bool bAgreed) {
        if (::IsWindow(hWnd))
            ::PostMessageW(hWnd, kMsgSyncAdded, bAgreed ? 1 : 0, 0);
    });
    return true;
}
