// The user-block requests of the logged-in user, answered by the embedded market's user-block
// desk, or, with quote servers, by the server the quotes come from; the answering side's copy
// follows the local user-block store. UI thread.
#pragma once

#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"

#include <marketsim/user_blocks.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace centerhub::detail {

class UserBlockLink final : public CUserBlockSvrLink {
public:
    explicit UserBlockLink(const marketsim::Universe* pUniverse);
    ~UserBlockLink() override;

    // The user whose blocks the requests concern (empty: nobody logged in, every request refused).
    void SetUser(const CString& StrUser) { m_StrUser = StrUser; }
    // The block configuration and the store use this link from now on / no longer.
    void Connect();
    void Disconnect();
    // The user's server block list (the login user's copy).
    void GetServerBlocks(CArray<T_ServerUserBlock, const T_ServerUserBlock&>& aBlocks);

    // The quote server answers from now on: fnSend sends a request (false: no server
    // connected), fnCopy the blocks' copy. Its answers come through OnRemoteAnswer.
    void SetRemote(std::function<bool(const std::string&)> fnSend, std::function<void(const std::string&)> fnCopy);
    bool IsRemote() const { return bool(m_fnSend); }
    // The server's answer (id 0: to the copy) with the user's server blocks.
    void OnRemoteAnswer(std::int32_t iId, bool bAgreed, std::vector<marketsim::ServerBlock> aBlocks);

    void Submit(const T_Request& Req, std::function<void(bool)> fnAnswer) override;
    void Resync() override;
    void HoldAnswers(bool bHold) override { m_Desk.HoldAnswers(bHold); }
    int ReleaseAnswers() override { return int(m_Desk.ReleaseAnswers()); }

private:
    marketsim::UserBlockDesk m_Desk;
    CString m_StrUser;
    bool m_bConnected = false;
    std::function<bool(const std::string&)> m_fnSend;
    std::function<void(const std::string&)> m_fnCopy;
    std::map<std::int32_t, std::function<void(bool)>> m_mapWaiting;  // remote requests by id
    std::int32_t m_iLastId = 0;
    std::vector<marketsim::ServerBlock> m_aRemoteBlocks;  // as the server last told them
};

}  // namespace centerhub::detail
