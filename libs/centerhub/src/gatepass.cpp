// The line-5 authentication component: accounts against the center manager's account store,
// codes and QR sessions against the configured authentication service.
#include "gatepass.h"
#include "center_manager.h"

#include "commonlib/CodeConvert.h"
#include "commonlib/CodeFile.h"
#include "commonlib/HttpReq.h"
#include "commonlib/Json.h"
#include "commonlib/UrlParser.h"
#include "centerhub/ServerList.h"
#include "winfile.h"
#include "winuser.h"

#include <chrono>

namespace centerhub::detail {

namespace {
constexpr int kRequestTimeoutMs = 10000;
constexpr auto kQrPollPeriod = std::chrono::milliseconds(1000);

std::string U8(const CString& s) { return UnicodeToUtf8(s.GetString()); }
CString FromU8(const std::string& s) { return CString(Utf8ToUnicode(s).c_str()); }

// A message whose text (may be null) travels in lParam.
void PostWithText(HWND hWnd, UINT uMsg, WPARAM wParam, const CString* pText)
{
    CString* p = pText ? new CString(*pText) : nullptr;
    if (!hWnd || !::PostMessageW(hWnd, uMsg, wParam, reinterpret_cast<LPARAM>(p)))
        delete p;
}

// A message whose text travels in wParam.
void PostTextW(HWND hWnd, UINT uMsg, const CString& StrText, LPARAM lParam)
{
    auto* p = new CString(StrText);
    if (!hWnd || !::PostMessageW(hWnd, uMsg, reinterpret_cast<WPARAM>(p), lParam))
        delete p;
}

const wchar_t kNoService[] = L"认证服务未配置";

// The QR reply handed to the reply receiver: "code" 0 and "result"."uuid" holding a data
// prefix, a comma and the picture's Base64 text.
std::string QrReplyText(const std::string& strBase64Png)
{
    Json::Value Reply(Json::objectValue);
    Reply["code"] = 0;
    Reply["message"] = "";
    Reply["result"]["uuid"] = "data:image/png;base64," + strBase64Png;
    return Json::FastWriter().write(Reply);
}
} // namespace

std::vector<auth::T_GatepassServer> GatepassSubService::GetServerList()
{
    std::vector<auth::T_GatepassServer> aServers;
    std::vector<T_QuoteServerEntry> aEntries;
    ReadQuoteServers(m_StrServerInfoFile, aEntries);
    for (const T_QuoteServerEntry& e : aEntries) {
        auth::T_GatepassServer s;
        s.m_StrName = e.m_StrName;
        s.m_StrAddr = e.m_StrAddr;
        s.m_iPort = e.m_iPort;
        s.m_iMainStation = 1;
        aServers.push_back(s);
    }
    std::lock_guard lock(m_Lock);
    aServers.insert(aServers.end(), m_aServiceServers.begin(), m_aServiceServers.end());
    return aServers;
}

void GatepassSubService::SetServiceServers(std::vector<auth::T_GatepassServer> aServers)
{
    std::lock_guard lock(m_Lock);
    m_aServiceServers = std::move(aServers);
}

bool GatepassSubService::ParseServers(const Json::Value& Servers, std::vector<auth::T_GatepassServer>& aOut)
{
    aOut.clear();
    if (!Servers.isArray())
        return false;
    for (const Json::Value& v : Servers) {
        if (!v.isObject() || !v["addr"].isString() || v["addr"].asString().empty() || !v["port"].isIntegral())
            continue;
        const Json::Int64 iPort = v["port"].asInt64();
        if (iPort < 1 || iPort > 65535)
            continue;
        auth::T_GatepassServer s;
        s.m_StrAddr = FromU8(v["addr"].asString());
        s.m_StrName = v["name"].isString() && !v["name"].asString().empty() ? FromU8(v["name"].asString()) : s.m_StrAddr;
        s.m_iPort = int(iPort);
        const Json::Value& Main = v["main"];
        s.m_iMainStation = Main.isBool() ? (Main.asBool() ? 1 : 0) : Main.isIntegral() ? (Main.asInt64() != 0 ? 1 : 0) : 1;
        aOut.push_back(s);
    }
    return true;
}

Gatepass::Gatepass(CenterManager& Center) : m_Center(Center), m_SubService(Center.m_Config.m_StrServerInfoFile) {}

Gatepass::~Gatepass()
{
    m_bCancel = true;
    {
        std::lock_guard lock(m_Lock);
        m_bQrStop = true;
    }
    m_Cv.notify_all();
    if (m_QrThread.joinable())
        m_QrThread.join();
    std::vector<std::thread> requests;
    {
        std::lock_guard lock(m_Lock);
        requests.swap(m_aRequests);
    }
    for (std::thread& t : requests)
        t.join();
}

CString Gatepass::ServiceUrl() { return CUrlConfig::Instance()->GetUrl(L"gatepassService"); }

bool Gatepass::HasService() const { return !ServiceUrl().IsEmpty(); }

void Gatepass::SetServer(const CString& StrAddr, const CString& StrUserAgent, const std::vector<CString>&,
                         const CString& StrOrgKey)
{
    m_StrServer = StrAddr;
    m_StrUserAgent = StrUserAgent;
    m_StrOrgKey = StrOrgKey;
}

void Gatepass::SetReplyNotify(iExtendDataNotify* pNotify) { m_Center.SetExtendDataNotify(pNotify); }

void Gatepass::Initialize(const std::string& strConfig, const auth::T_RequestOptions&, const CString& StrUserAgent,
                          const CString& StrOrgKey)
{
    m_strConfig = strConfig;
    m_StrUserAgent = StrUserAgent;
    m_StrOrgKey = StrOrgKey;
    FetchServers();
}

void Gatepass::FetchServers()
{
    const std::string url = U8(ServiceUrl());
    if (url.empty())
        return;
    std::lock_guard lock(m_Lock);
    m_aRequests.emplace_back([this, url] {
        Json::Value Body(Json::objectValue), Reply;
        Body["operation"] = "servers";
        CString StrWhy;
        std::vector<auth::T_GatepassServer> aServers;
        // A failed answer keeps the list the service gave before.
        if (Exchange(url, Body, Reply, StrWhy) && Reply["ok"].isBool() && Reply["ok"].asBool() &&
            GatepassSubService::ParseServers(Reply["servers"], aServers) && !m_bCancel)
            m_SubService.SetServiceServers(std::move(aServers));
    });
}

void Gatepass::Synchronize() { m_Center.RefreshUserInfo(); }

bool Gatepass::Exchange(const std::string& strUrl, const Json::Value& Body, Json::Value& Reply, CString& StrWhy)
{
    CHttpReq req;
    req.SetTimeout(kRequestTimeoutMs);
    req.SetCancelFlag(&m_bCancel);
    const std::string body = Json::FastWriter().write(Body);
    std::string reply;
    if (!req.Connect(strUrl.c_str(), "POST")) {
        StrWhy = L"认证服务地址无效";
        return false;
    }
    if (!req.SendRequest(L"Content-Type: application/json", body.data(), DWORD(body.size()), reply)) {
        StrWhy.Format(L"认证服务无法连接 (%ld)", req.GetStatusCode());
        return false;
    }
    Json::Reader reader;
    if (!reader.parse(reply, Reply) || !Reply.isObject()) {
        StrWhy = L"认证服务的回答无法识别";
        return false;
    }
    return true;
}

bool Gatepass::Login(const auth::T_LoginData& Data)
{
    if (Data.m_iKind == 1)
        return m_Center.Login(Data.m_StrUser, Data.m_StrPassword) != FALSE;
    const CString StrService = ServiceUrl();
    if (StrService.IsEmpty()) {
        m_Center.SetLoginState(ELSFailed);
        m_Center.PostAuthFailure(kNoService);
        return false;
    }
    Json::Value Body(Json::objectValue);
    Body["operation"] = "check_code";
    Body["mobile"] = U8(Data.m_StrUser);
    Body["code"] = U8(Data.m_StrCode);
    return m_Center.LoginWithCodeAt(StrService, Json::FastWriter().write(Body), Data.m_StrUser) != FALSE;
}

bool Gatepass::SendVerifyCode(const CString& StrPhone, const CString& StrPurpose, int iKind)
{
    const HWND hWnd = m_Center.GetNotifyWnd();
    const std::string url = U8(ServiceUrl());
    if (url.empty()) {
        const CString StrWhy(kNoService);
        PostWithText(hWnd, auth::UM_GP_CODE_RESULT, 0, &StrWhy);
        return false;
    }
    Json::Value Body(Json::objectValue);
    Body["operation"] = "send_code";
    Body["mobile"] = U8(StrPhone);
    Body["purpose"] = U8(StrPurpose);
    Body["kind"] = iKind;
    std::lock_guard lock(m_Lock);
    m_aRequests.emplace_back([this, hWnd, url, Body] {
        Json::Value Reply;
        CString StrWhy;
        bool bOk = Exchange(url, Body, Reply, StrWhy);
        if (bOk) {
            bOk = Reply["ok"].isBool() && Reply["ok"].asBool();
            StrWhy = Reply["msg"].isString() ? FromU8(Reply["msg"].asString()) : CString();
        }
        if (!m_bCancel)
            PostWithText(hWnd, auth::UM_GP_CODE_RESULT, bOk ? 1 : 0, StrWhy.IsEmpty() ? nullptr : &StrWhy);
    });
    return true;
}

bool Gatepass::AutoLogin() { return m_Center.LoginWithPhoneToken(); }

bool Gatepass::OpenQrSession(const std::string& strSession, const CString& StrImagePath)
{
    if (ServiceUrl().IsEmpty()) {
        PostTextW(m_Center.GetNotifyWnd(), auth::UM_GP_QR_INFO, kNoService, 0);
        return false;
    }
    std::unique_lock lock(m_Lock);
    if (m_bQrOpen)
        return true;
    m_StrQrImagePath = StrImagePath;
    m_strQrSession = strSession;
    m_iQrAsked = 0;
    m_bQrStop = false;
    m_bQrOpen = true;
    if (m_QrThread.joinable()) {
        lock.unlock();
        m_QrThread.join();  // an earlier session's thread that ended by itself
        lock.lock();
    }
    m_QrThread = std::thread([this] { QrMain(); });
    return true;
}

void Gatepass::CloseQrSession()
{
    {
        std::lock_guard lock(m_Lock);
        m_bQrStop = true;
    }
    m_Cv.notify_all();
    if (m_QrThread.joinable())
        m_QrThread.join();
    std::lock_guard lock(m_Lock);
    m_bQrOpen = false;
}

bool Gatepass::SendQrRequest(const std::string& strJson)
{
    Json::Value Request;
    Json::Reader reader;
    if (!reader.parse(strJson, Request) || !Request.isObject() || Request["operation"].asString() != "get_qr")
        return false;
    {
        std::lock_guard lock(m_Lock);
        if (!m_bQrOpen)
            return false;
        ++m_iQrAsked;
    }
    m_Cv.notify_all();
    return true;
}

void Gatepass::AcceptScan(const CString& StrUser)
{
    CenterManager* pCenter = &m_Center;
    m_Center.EnqueueLoginStep([pCenter, StrUser] {
        pCenter->m_Outbox.push_back([pCenter, StrUser] {
            if (pCenter->GetLoginState() == ELSLoggedIn)
                return;
            pCenter->SetLoginState(ELSLogging);
            pCenter->m_bOfflineLogin = false;
            pCenter->AcceptPhoneUser(StrUser);
        });
    });
}

void Gatepass::QrMain()
{
    const std::string url = U8(ServiceUrl());
    for (;;) {
        bool bAsk = false;
        std::string strSession;
        CString StrPath;
        {
            std::unique_lock lock(m_Lock);
            m_Cv.wait_for(lock, kQrPollPeriod, [this] { return m_bQrStop || m_iQrAsked > 0; });
            if (m_bQrStop)
                return;
            bAsk = m_iQrAsked > 0;
            m_iQrAsked = 0;
            strSession = m_strQrSession;
            StrPath = m_StrQrImagePath;
        }
        const HWND hWnd = m_Center.GetNotifyWnd();
        Json::Value Reply;
        CString StrWhy;
        if (bAsk) {
            Json::Value Body(Json::objectValue);
            Body["operation"] = "get_qr";
            bool bOk = Exchange(url, Body, Reply, StrWhy);
            if (bOk && !(Reply["ok"].isBool() && Reply["ok"].asBool())) {
                bOk = false;
                StrWhy = Reply["msg"].isString() ? FromU8(Reply["msg"].asString()) : CString(L"二维码请求被拒绝");
            }
            if (bOk && !Reply["session"].isString()) {
                bOk = false;
                StrWhy = L"二维码图片无法识别";
            }
            // The picture is the reply receiver's to check and write; without one nothing
            // shows the code.
            if (bOk) {
                iExtendDataNotify* pNotify = m_Center.GetExtendDataNotify();
                const std::string strImage = Reply["image"].isString() ? Reply["image"].asString() : std::string();
                if (!pNotify || !pNotify->OnQrReply(QrReplyText(strImage), StrPath)) {
                    bOk = false;
                    StrWhy = L"二维码图片无法识别";
                }
            }
            if (m_bCancel)
                return;
            if (bOk) {
                std::lock_guard lock(m_Lock);
                m_strQrSession = Reply["session"].asString();
            }
            if (bOk) {
                ::PostMessageW(hWnd, auth::UM_GP_QR_INFO, 0, 1);
            } else {
                PostTextW(hWnd, auth::UM_GP_QR_INFO, StrWhy, 0);
                std::lock_guard lock(m_Lock);
                m_bQrOpen = false;  // the session ends with its failed code
                return;
            }
            continue;
        }
        if (strSession.empty())
            continue;  // no code shown yet
        Json::Value Body(Json::objectValue);
        Body["operation"] = "qr_status";
        Body["session"] = strSession;
        if (!Exchange(url, Body, Reply, StrWhy))
            continue;  // the next poll tries again
        if (m_bCancel)
            return;
        const std::string status = Reply["status"].asString();
        const CString StrMsg = Reply["msg"].isString() ? FromU8(Reply["msg"].asString()) : FromU8(status);
        if (status == "waiting")
            continue;
        if (status == "scanned") {
            PostTextW(hWnd, auth::UM_GP_QR_STATUS, StrMsg, 1);
            continue;
        }
        if (status == "expired") {
            {
                std::lock_guard lock(m_Lock);
                m_strQrSession.clear();  // nothing to poll until a new code
            }
            PostTextW(hWnd, auth::UM_GP_QR_EXPIRED, StrMsg, 0);
            continue;
        }
        if (status == "confirmed" && Reply["user"].isString() && !Reply["user"].asString().empty()) {
            {
                std::lock_guard lock(m_Lock);
                m_strQrSession.clear();
            }
            AcceptScan(FromU8(Reply["user"].asString()));
            continue;
        }
        PostTextW(hWnd, auth::UM_GP_QR_STATUS, StrMsg, 0);
        std::lock_guard lock(m_Lock);
        m_bQrOpen = false;
        return;
    }
}

} // namespace centerhub::detail
