// The center manager's link to the quote servers of the server-info file: one TCP connection
// at a time, made and watched by a thread of its own. It logs in, keeps what the server must
// know again after a new connection (the attention list, the push subscriptions, the requests
// not answered yet) and hands what arrives to its callbacks on that thread. A server that does
// not answer within the connect time-out, or sends nothing for the link time-out (pushes come
// every push interval), counts as gone: the link moves on to the next server.
#pragma once

#include "feed.h"

#include "centerhub/ServerList.h"

#include <marketsim/user_blocks.h>
#include "sockcore/SocketClient.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace centerhub::detail {

class RemoteLink {
public:
    struct Callbacks {
        std::function<void(Reply&&)> reply;
        std::function<void(std::int64_t, PushBatch&&)> push;
        std::function<void(std::uint64_t token, int id, std::unique_ptr<CMmiQuotePluginBase>)> pluginPush;
        std::function<void(std::vector<std::pair<std::int32_t, T_MarketRecord>>&&)> records;
        std::function<void(int id, const CString& text)> error;
        // A server took the login (bFirst: the first connection of this link).
        std::function<void(int iServer, bool bFirst)> connected;
        // The first round over every server failed: why.
        std::function<void(const CString& why)> failed;
        // An established connection ended; the link reconnects by itself.
        std::function<void(int iServer)> lost;
        // The server's answer to a user-block request (id 0: to the blocks' copy) with the
        // user's server blocks.
        std::function<void(std::int32_t id, bool bAgreed, std::vector<marketsim::ServerBlock>&&)> userBlockAnswer;
    };
    struct Timing {
        int connectTimeoutMs = 3000;
        int linkTimeoutMs = 10000;
        int retryDelayMs = 1000;
    };
    // Traffic of one server, since its current connection began.
    struct Flow {
        std::atomic<std::uint64_t> up{0}, down{0};
        std::atomic<double> since{0};     // steady seconds the connection began (0: never)
        std::atomic<bool> connected{false};
        std::atomic<unsigned> ping{0};    // last measured, ms
    };

    RemoteLink(const marketsim::Universe& universe, std::vector<T_QuoteServerEntry> servers, Timing timing,
               Callbacks callbacks);
    ~RemoteLink();

    const std::vector<T_QuoteServerEntry>& Servers() const { return m_aServers; }
    // The proxy of the next connections (null or kind none: direct). Not while running.
    void SetProxy(const CProxyInfo* pProxy);
    const CProxyInfo* Proxy() const { return m_bProxy ? &m_Proxy : nullptr; }
    // Starts connecting (the servers in order from iFirst) as user, with the password a
    // server's account needs (a guest's is not looked at).
    void Start(const CString& StrUser, const CString& StrPassword, int iFirst);
    void Stop();
    bool IsConnected() const { return m_iCurrent.load() >= 0; }
    int Current() const { return m_iCurrent.load(); }
    Flow& FlowOf(int i) { return *m_aFlows[size_t(i)]; }

    // Any thread. Kept until answered and sent again after a reconnection.
    void Request(int id, bool bPlugin, const std::string& comm);
    void SetAttends(const AttendList& list);
    void Subscribe(std::uint64_t token, bool bBlocks, const std::string& pluginComm);
    void DropSubscriber(std::uint64_t token);
    // A user-block request (wire::EncodeUserBlockRequest): false when no server is connected
    // (it is not kept: its asker gives up on it).
    bool SendUserBlock(const std::string& payload);
    // The user's blocks as the client keeps them: sent now and again after a new connection.
    void SetUserBlockCopy(const std::string& payload);

    // A round trip to a server on a connection of its own (connect, ping, pong) in ms, or
    // kMaxPing when it does not answer within the time-out.
    static unsigned Ping(const T_QuoteServerEntry& server, int iTimeoutMs, unsigned kMaxPing,
                         const CProxyInfo* pProxy = nullptr);

private:
    void Main();
    // Connects and logs in; the socket, or -1 with why.
    int Open(int i, CString& why);
    // Reads until the connection ends or the link stops.
    void Serve(int fd, int i);
    void SendFrame(std::uint16_t kind, const std::string& payload);
    bool SendLocked(const std::string& frame);
    void Dispatch(std::uint16_t kind, const std::string& payload);

    const marketsim::Universe& m_Universe;
    std::vector<T_QuoteServerEntry> m_aServers;
    std::vector<std::unique_ptr<Flow>> m_aFlows;
    Timing m_Timing;
    Callbacks m_Cb;
    CString m_StrUser;
    CString m_StrPassword;
    int m_iFirst = 0;
    std::string m_StrLeftover;
    CProxyInfo m_Proxy;
    bool m_bProxy = false;  // link thread: what came after the login's answer

    std::thread m_Thread;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_iCurrent{-1};
    int m_WakePipe[2] = {-1, -1};

    std::mutex m_Lock;  // the socket's writes and the kept state
    std::condition_variable m_StopCv;
    int m_fd = -1;
    std::string m_StrAttends;                                   // the last attention frame
    std::string m_StrUserBlocks;                                // the last user-block copy frame
    std::vector<std::pair<std::uint64_t, std::string>> m_aSubs; // subscription frames by token
    std::map<int, std::string> m_mapPending;                    // unanswered request frames by id
};

}  // namespace centerhub::detail
