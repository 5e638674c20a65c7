/*
 * Passes the logged-in user's block requests either to the in-process desk or, once a send
 * function is set, as encoded payloads to a quote server; both ways end in the same yes/no
 * callback. Remote requests wait in a map under their id until OnRemoteAnswer brings the verdict
 * together with a fresh block list. Changes in the local store run Resync, which hands the
 * complete block list to whichever side answers. While the user is empty, requests are refused and
 * no copy goes out.
 */
#include "user_block_link.h"

#include "text_util.h"
#include "wire.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/UserBlockManager.h"
#include "quotemodel/Merch.h"

namespace centerhub::detail {

namespace {

marketsim::MerchKey KeyOfMerch(const CMerch* pMerch)
{
    return marketsim::MerchKey(pMerch->GetMarketId(), ToUtf8(pMerch->GetCode()));
}

}  // namespace

UserBlockLink::UserBlockLink(const marketsim::Universe* pUniverse)
    : m_Desk(pUniverse, ToUtf8(CUserBlockManager::GetDefaultUserOptionsBlockName()))
{
}

UserBlockLink::~UserBlockLink()
{
    Disconnect();
}

// Set the user first: the closing Resync does nothing for an empty user, and it is what gives the
// answering side its starting copy before any change occurs.
void UserBlockLink::Connect()
{
    m_bConnected = true;
    CBlockConfig::Instance()->SetUserBlockSvrLink(this);
    CUserBlockManager::Instance()->SetChangeHook([this] { Resync(); });
    Resync();
}

void UserBlockLink::Disconnect()
{
    if (!m_bConnected)
        return;
    m_bConnected = false;
    // Unregisters only itself; a link that took its place meanwhile stays registered.
    if (CBlockConfig* bc = CBlockConfig::PureInstance(); bc && bc->GetUserBlockSvrLink() == this)
        bc->SetUserBlockSvrLink(nullptr);
    // The hook captured this, so it must be gone before the object is.
    CUserBlockManager::Instance()->SetChangeHook(nullptr);
}

void UserBlockLink::SetRemote(std::function<bool(const std::string&)> fnSend, std::function<void(const std::string&)> fnCopy)
{
    m_fnSend = std::move(fnSend);
    m_fnCopy = std::move(fnCopy);
}

void UserBlockLink::OnRemoteAnswer(std::int32_t iId, bool bAgreed, std::vector<marketsim::ServerBlock> aBlocks)
{
    // The list is replaced even for id 0 or an unknown id, and before the callback, which can
    // therefore already read the new blocks.
    m_aRemoteBlocks = std::move(aBlocks);
    auto it = m_mapWaiting.find(iId);
    if (iId == 0 || it == m_mapWaiting.end())
        return;
    // Taken out of the map before the call, so the callback may submit again without touching a
    // live entry.
    std::function<void(bool)> fn = std::move(it->second);
    m_mapWaiting.erase(it);
    fn(bAgreed);
}

// Appends to aBlocks without emptying it.
void UserBlockLink::GetServerBlocks(CArray<T_ServerUserBlock, const T_ServerUserBlock&>& aBlocks)
{
    if (m_StrUser.IsEmpty())
        return;
    for (const marketsim::ServerBlock& b : IsRemote() ? m_aRemoteBlocks : m_Desk.Blocks(ToUtf8(m_StrUser))) {
        T_ServerUserBlock e;
        e.m_StrName = FromUtf8(b.name);
        e.m_iId = b.id;
        aBlocks.Add(e);
    }
}

void UserBlockLink::Submit(const T_Request& Req, std::function<void(bool)> fnAnswer)
{
    if (m_StrUser.IsEmpty()) {
        fnAnswer(false);
        return;
    }
    marketsim::UserBlockRequest r;
    // Indexed by m_eRequest, so the order must follow that enum's values.
    static const marketsim::UserBlockOp kOps[] = {marketsim::UserBlockOp::AddBlock, marketsim::UserBlockOp::RenameBlock,
                                                  marketsim::UserBlockOp::DeleteBlock, marketsim::UserBlockOp::AddMerchs,
                                                  marketsim::UserBlockOp::DelMerchs};
    r.op = kOps[Req.m_eRequest];
    r.user = ToUtf8(m_StrUser);
    r.block = ToUtf8(Req.m_StrName);
    r.newName = ToUtf8(Req.m_StrNewName);
    for (const CMerch* m : Req.m_aMerchs)
        r.merchs.push_back(KeyOfMerch(m));
    if (IsRemote()) {
        // The server knows the user by the connection's login.
        const std::int32_t id = ++m_iLastId;
        // Stored before sending, so an answer arriving during the send finds its callback; a
        // failed send takes it back and answers false. Ids start at 1, as 0 marks an answer to the
        // copy.
        m_mapWaiting[id] = std::move(fnAnswer);
        if (!m_fnSend(wire::EncodeUserBlockRequest(id, r))) {
            auto fn = std::move(m_mapWaiting[id]);
            m_mapWaiting.erase(id);
            fn(false);
        }
        return;
    }
    m_Desk.Submit(std::move(r), [fn = std::move(fnAnswer)](marketsim::UserBlockVerdict v) {
        fn(v == marketsim::UserBlockVerdict::Agreed);
    });
}

void UserBlockLink::Resync()
{
    if (m_StrUser.IsEmpty())
        return;
    CBlockArray aBlocks;
    CUserBlockManager::Instance()->GetBlocks(aBlocks);
    std::vector<marketsim::ServerBlock> copy;
    for (int i = 0; i < int(aBlocks.GetSize()); ++i) {
        const T_Block& b = aBlocks[i];
        marketsim::ServerBlock s;
        s.name = ToUtf8(b.m_StrName);
        s.id = b.m_iServerId;
        // Empty slots are skipped because KeyOfMerch dereferences its argument.
        for (int k = 0; k < int(b.m_aMerchs.GetSize()); ++k)
            if (b.m_aMerchs[k])
                s.merchs.push_back(KeyOfMerch(b.m_aMerchs[k]));
        copy.push_back(std::move(s));
    }
    if (IsRemote())
        m_fnCopy(wire::EncodeUserBlocks(copy));
    else
        m_Desk.Mirror(ToUtf8(m_StrUser), copy);
}

}  // namespace centerhub::detail
