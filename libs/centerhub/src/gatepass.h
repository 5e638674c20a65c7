// The center manager's authentication component of the line-5 login (see Gatepass.h).
#pragma once

#include "centerhub/Gatepass.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Json { class Value; }

namespace centerhub::detail {

class CenterManager;

// The servers the quotes come from (the center manager's server-info file: main stations)
// and after them those the configured service lists, as it last answered.
class GatepassSubService final : public auth::iGatepassSubService {
public:
    explicit GatepassSubService(CString StrServerInfoFile) : m_StrServerInfoFile(std::move(StrServerInfoFile)) {}

    // indicalc takes no compose-index manager from this component.
    void* GetComposeIndexManager() override { return nullptr; }
    std::vector<auth::T_GatepassServer> GetServerList() override;
    void SetServiceServers(std::vector<auth::T_GatepassServer> aServers);

    // The usable entries of the service's "servers" array; false when it is no array.
    static bool ParseServers(const Json::Value& Servers, std::vector<auth::T_GatepassServer>& aOut);

private:
    CString m_StrServerInfoFile;
    std::mutex m_Lock;
    std::vector<auth::T_GatepassServer> m_aServiceServers;
};

class Gatepass final : public auth::iGatepass {
public:
    explicit Gatepass(CenterManager& Center);
    ~Gatepass();

    void SetServer(const CString& StrAddr, const CString& StrUserAgent, const std::vector<CString>& aList,
                   const CString& StrOrgKey) override;
    auth::iGatepassSubService* GetSubService() override { return &m_SubService; }
    void SetReplyNotify(iExtendDataNotify* pNotify) override;
    void SetIdList(const std::vector<int>& aIds) override { m_aIds = aIds; }
    bool Login(const auth::T_LoginData& Data) override;
    bool SendVerifyCode(const CString& StrPhone, const CString& StrPurpose, int iKind) override;
    bool AutoLogin() override;
    bool OpenQrSession(const std::string& strSession, const CString& StrImagePath) override;
    void CloseQrSession() override;
    bool SendQrRequest(const std::string& strJson) override;
    void Initialize(const std::string& strConfig, const auth::T_RequestOptions& Options, const CString& StrUserAgent,
                    const CString& StrOrgKey) override;
    void Synchronize() override;
    bool HasService() const override;

    const CString& GetServer() const { return m_StrServer; }

private:
    static CString ServiceUrl();
    // One POST of Body to the service; false with StrWhy when no usable reply came.
    bool Exchange(const std::string& strUrl, const Json::Value& Body, Json::Value& Reply, CString& StrWhy);
    void QrMain();
    // A scan confirmed: the scanning user logs in (UI thread through the worker).
    void AcceptScan(const CString& StrUser);
    // Asks the service for its server list on a request thread.
    void FetchServers();

    CenterManager& m_Center;
    GatepassSubService m_SubService;
    CString m_StrServer, m_StrUserAgent, m_StrOrgKey;
    std::vector<int> m_aIds;
    std::string m_strConfig;
    std::atomic<bool> m_bCancel{false};

    // The code requests in flight and the QR session's thread; all joined when it goes.
    std::mutex m_Lock;
    std::condition_variable m_Cv;
    std::vector<std::thread> m_aRequests;
    std::thread m_QrThread;
    bool m_bQrOpen = false;
    bool m_bQrStop = false;
    int m_iQrAsked = 0;          // get_qr requests not yet sent
    std::string m_strQrSession;  // the service's session of the current code
    CString m_StrQrImagePath;
};

} // namespace centerhub::detail
