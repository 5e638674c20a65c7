#include "user_block_link.h"

#include "text_util.h"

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
    if (CBlockConfig* bc = CBlockConfig::PureInstance(); bc && bc->GetUserBlockSvrLink() == this)
        bc->SetUserBlockSvrLink(nullptr);
    CUserBlockManager::Instance()->SetChangeHook(nullptr);
}

void UserBlockLink::GetServerBlocks(CArray<T_ServerUserBlock, const T_ServerUserBlock&>& aBlocks)
{
    if (m_StrUser.IsEmpty())
        return;
    for (const marketsim::ServerBlock& b : m_Desk.Blocks(ToUtf8(m_StrUser))) {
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
    static const marketsim::UserBlockOp kOps[] = {marketsim::UserBlockOp::AddBlock, marketsim::UserBlockOp::RenameBlock,
                                                  marketsim::UserBlockOp::DeleteBlock, marketsim::UserBlockOp::AddMerchs,
                                                  marketsim::UserBlockOp::DelMerchs};
    r.op = kOps[Req.m_eRequest];
    r.user = ToUtf8(m_StrUser);
    r.block = ToUtf8(Req.m_StrName);
    r.newName = ToUtf8(Req.m_StrNewName);
    for (const CMerch* m : Req.m_aMerchs)
        r.merchs.push_back(KeyOfMerch(m));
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
        for (int k = 0; k < int(b.m_aMerchs.GetSize()); ++k)
            if (b.m_aMerchs[k])
                s.merchs.push_back(KeyOfMerch(b.m_aMerchs[k]));
        copy.push_back(std::move(s));
    }
    m_Desk.Mirror(ToUtf8(m_StrUser), copy);
}

}  // namespace centerhub::detail
