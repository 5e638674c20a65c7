// The login component's phone logins: a mobile number with the code the code service sent
// (the service checks it), and the automatic login with the token the last phone login left.
// Phone users need no stored account: the number is their login name.
#include "center_manager.h"
#include "centerhub/Gatepass.h"
#include "digest.h"

#include "commonlib/CodeConvert.h"
#include "commonlib/CodeFile.h"
#include "commonlib/HttpReq.h"
#include "commonlib/Json.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UserFile.h"
#include "commonlib/UrlParser.h"
#include "winfile.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

using centerhub::detail::CenterManager;
using centerhub::detail::Sha256Hex;

namespace {
constexpr std::time_t kTokenLifetime = 30 * 24 * 3600;

std::string U8(const CString& s) { return UnicodeToUtf8(s.GetString()); }

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string TokenFilePath() { return U8(PhoneLoginTokenPath()); }

// The token file: a JSON object (the last phone login's number and token, or the web
// session's tokens, which are written there too). One that does not read (another key,
// cut short, no object) is set aside and the user told; the automatic login then waits for
// the next phone login.
bool ReadTokenFile(const std::string& path, Json::Value& file)
{
    const CString StrPath(Utf8ToUnicode(path).c_str());
    CCodeFile::RegisterSecretFile(StrPath);
    return LoadUserFile(StrPath, [&file](const std::string& bytes) {
               Json::Reader reader;
               return reader.parse(bytes, file) && file.isObject();
           }) == EUserFile::Loaded &&
           file["mobile"].isString() && file["token"].isString();
}

// Next to the account store: one line per number, "<mobile> <sha256 of the token> <expiry>".
std::string TokenStorePath(const CString& StrAccountFile)
{
    std::string path = U8(StrAccountFile);
    const size_t slash = path.find_last_of("/\\");
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "phone_tokens.txt";
}

bool StoreToken(const std::string& store, const std::string& mobile, const std::string& token)
{
    std::istringstream in(ReadText(store));
    std::string out, line;
    while (std::getline(in, line))
        if (line.rfind(mobile + " ", 0) != 0)
            out += line + "\n";
    out += mobile + " " + Sha256Hex(token) + " " + std::to_string(std::time(nullptr) + kTokenLifetime) + "\n";
    return CCodeFile::WritePlainFile(CString(Utf8ToUnicode(store).c_str()), out);
}

bool TokenHolds(const std::string& store, const std::string& mobile, const std::string& token)
{
    std::istringstream in(ReadText(store));
    std::string number, digest;
    long long expiry = 0;
    while (in >> number >> digest >> expiry)
        if (number == mobile)
            return digest == Sha256Hex(token) && expiry > std::time(nullptr);
    return false;
}
} // namespace

CString PhoneLoginTokenPath()
{
    const CString StrPath = CPathFactory::GetPrivatePath() + L"auth_phone.json";
    // An earlier version kept the token under another name: taken over once.
    const CString StrOld = CPathFactory::GetPrivatePath() + L"phone_login.json";
    if (::GetFileAttributesW(StrPath) == INVALID_FILE_ATTRIBUTES && ::GetFileAttributesW(StrOld) != INVALID_FILE_ATTRIBUTES)
        ::MoveFileW(StrOld, StrPath);
    return StrPath;
}

BOOL CenterManager::LoginWithCode(const CString& StrMobile, const CString& StrCode)
{
    const CString StrService = CUrlConfig::Instance()->GetUrl(L"reqCheckVerificationCode");
    if (StrMobile.IsEmpty() || StrCode.IsEmpty()) {
        m_iLoginState = ELSFailed;
        PostAuthFailure(L"请输入手机号/验证码");
        return FALSE;
    }
    Json::Value Body(Json::objectValue);
    Body["mobile"] = U8(StrMobile);
    Body["code"] = U8(StrCode);
    Body["kind"] = 0;
    return LoginWithCodeAt(StrService, Json::FastWriter().write(Body), StrMobile);
}

BOOL CenterManager::LoginWithCodeAt(const CString& StrService, const std::string& strBody, const CString& StrMobile)
{
    if (StrService.IsEmpty() || StrMobile.IsEmpty()) {
        m_iLoginState = ELSFailed;
        PostAuthFailure(StrService.IsEmpty() ? L"验证码服务未配置" : L"请输入手机号/验证码");
        return FALSE;
    }
    m_iLoginState = ELSLogging;
    m_bOfflineLogin = false;
    const std::string url = U8(StrService);
    const std::string body = strBody;
    EnqueueLoginStep([this, url, body, StrMobile] {
        CHttpReq req;
        req.SetTimeout(10000);
        std::string reply;
        Json::Value value;
        Json::Reader reader;
        CString StrWhy = L"验证码服务无法连接";
        bool bOk = false;
        if (req.Connect(url.c_str(), "POST") &&
            req.SendRequest(L"Content-Type: application/json", body.data(), DWORD(body.size()), reply)) {
            StrWhy = L"验证码错误";
            if (reader.parse(reply, value) && value.isObject()) {
                bOk = value["ok"].isBool() && value["ok"].asBool();
                if (value["msg"].isString() && !value["msg"].asString().empty())
                    StrWhy = Utf8ToUnicode(value["msg"].asString()).c_str();
            }
        }
        if (!bOk) {
            m_iLoginState = ELSFailed;
            PostAuthFailure(StrWhy);
            return;
        }
        m_Outbox.push_back([this, StrMobile] {
            // The token of this login, for the next automatic one.
            const std::string token = CCodeFile::GenerateRandmd5();
            if (StoreToken(TokenStorePath(m_Accounts.GetPath()), U8(StrMobile), token)) {
                Json::Value file;
                file["mobile"] = U8(StrMobile);
                file["token"] = token;
                const CString StrPath = PhoneLoginTokenPath();
                CCodeFile::RegisterSecretFile(StrPath);
                CCodeFile::WritePlainFile(StrPath, Json::FastWriter().write(file));
            }
            AcceptPhoneUser(StrMobile);
        });
    });
    return TRUE;
}

bool CenterManager::LoginWithPhoneToken()
{
    Json::Value file;
    if (!ReadTokenFile(TokenFilePath(), file))
        return false;
    const std::string mobile = file["mobile"].asString();
    if (mobile.empty() || !TokenHolds(TokenStorePath(m_Accounts.GetPath()), mobile, file["token"].asString()))
        return false;
    m_iLoginState = ELSLogging;
    m_bOfflineLogin = false;
    AcceptPhoneUser(CString(Utf8ToUnicode(mobile).c_str()));
    return true;
}

void CenterManager::AcceptPhoneUser(const CString& StrMobile)
{
    m_StrPendingUser = StrMobile;
    m_bPendingGuest = false;
    EnqueueLoginStep([this] {
        if (m_bLine5) {
            PostNotify(auth::UM_GP_CONFIG);
            return;
        }
        PostNotify(UM_CENTER_CONFIG_STAGE);
        PostText(UM_CENTER_PROGRESS_TEXT, L"认证中...");
        PostNotify(UM_CENTER_AUTH_SUCCEEDED, 1, 4);
        PostNotify(UM_CENTER_QUOTE_STAGE);
    });
}

CString CenterManager::PrivateDataUrl() const
{
    // The service's address for the user's archive, with the user named in its query.
    CString StrUrl = CUrlConfig::Instance()->GetUrl(L"userPrivateData");
    const CString StrUser = GetUserName();
    if (StrUrl.IsEmpty() || StrUser.IsEmpty())
        return CString();
    std::string query;
    for (unsigned char c : U8(StrUser)) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
            query += char(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            query += buf;
        }
    }
    StrUrl += StrUrl.Find(L'?') < 0 ? L"?user=" : L"&user=";
    return StrUrl + CString(Utf8ToUnicode(query).c_str());
}
