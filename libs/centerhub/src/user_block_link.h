// The user-block requests of the logged-in user, answered by the embedded market's user-block
// desk; the desk's copy follows the local user-block store. UI thread.
#pragma once

#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"

#include <marketsim/user_blocks.h>

#include <memory>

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

    void Submit(const T_Request& Req, std::function<void(bool)> fnAnswer) override;
    void Resync() override;
    void HoldAnswers(bool bHold) override { m_Desk.HoldAnswers(bHold); }
    int ReleaseAnswers() override { return int(m_Desk.ReleaseAnswers()); }

private:
    marketsim::UserBlockDesk m_Desk;
    CString m_StrUser;
    bool m_bConnected = false;
};

}  // namespace centerhub::detail
