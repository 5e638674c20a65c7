/*
 * Gives the login dialogs their stateless helpers and the client that requests a verification
 * code. Most functions work on their arguments alone and return at once; the code request instead
 * runs on a detached thread and reports by a posted message carrying a heap string, so its outcome
 * arrives through the window's message loop. Connection messages take the opposite way, from the
 * dialog on to the center manager.
 */
#include "dialog/login/LoginSupport.h"

#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/HttpReq.h"
#include "commonlib/Json.h"
#include "afx.h"

#include <cstdlib>
#include <cstring>
#include <thread>

CString UnattendedGuestName(const CAbsCenterManager* pCenter)
{
    // Unset or empty is the normal case and stays quiet; a name that is set but not accepted is
    // reported on stderr.
    const char* pszUser = std::getenv("VEXA_LOGIN_USER");
    if (!pCenter || !pszUser || !*pszUser)
        return CString();
    CString StrUser(CA2W(pszUser, CP_UTF8));
    StrUser.Trim();
    if (StrUser.IsEmpty() || !pCenter->IsGuestName(StrUser)) {
        std::fprintf(stderr, "[vexa] VEXA_LOGIN_USER is not a guest of this login: the login window waits\n");
        return CString();
    }
    return StrUser;
}

bool IsValidPhoneNumber(const CString& StrNumber)
{
    // The length test comes first because the index reads after it rely on it. Only ASCII digits
    // pass, so full-width ones are refused.
    if (StrNumber.GetLength() != 11 || StrNumber[0] != L'1' || StrNumber[1] < L'3' || StrNumber[1] > L'9')
        return false;
    for (int i = 2; i < 11; ++i)
        if (StrNumber[i] < L'0' || StrNumber[i] > L'9')
            return false;
    return true;
}

char Base64UrlChar(int iValue)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    return iValue >= 0 && iValue < 64 ? kAlphabet[iValue] : '=';
}

int Base64UrlEncode(char* pOut, size_t uCapacity, const unsigned char* pIn, int iLength)
{
    if (!pOut || uCapacity == 0)
        return 0;
    // From here on each early return leaves a valid empty text in the buffer.
    pOut[0] = '\0';
    if (!pIn)
        return 0;
    const size_t uLength = iLength < 0 ? std::strlen(reinterpret_cast<const char*>(pIn)) : size_t(iLength);
    if (uLength == 0)
        return 0;
    // Each started group of three bytes takes four characters: 2 bytes need (2 + 2) / 3 * 4 = 4,
    // and with the NUL a capacity of 5. Nothing is written unless the whole text fits.
    const size_t uNeeded = (uLength + 2) / 3 * 4;
    if (uNeeded + 1 > uCapacity)
        return 0;
    char* p = pOut;
    for (size_t i = 0; i < uLength; i += 3) {
        const size_t uLeft = uLength - i;
        // Bytes past the end count as zero and their characters become '='. The bytes FB FF give v
        // = FBFF00, the values 62, 63 and 60, and so the text "-_8=".
        const unsigned v = unsigned(pIn[i]) << 16 | (uLeft > 1 ? unsigned(pIn[i + 1]) << 8 : 0u) |
                           (uLeft > 2 ? unsigned(pIn[i + 2]) : 0u);
        *p++ = Base64UrlChar(int(v >> 18 & 63));
        *p++ = Base64UrlChar(int(v >> 12 & 63));
        *p++ = uLeft > 1 ? Base64UrlChar(int(v >> 6 & 63)) : '=';
        *p++ = uLeft > 2 ? Base64UrlChar(int(v & 63)) : '=';
    }
    *p = '\0';
    return int(p - pOut);
}

CString CCodeCountdown::ButtonText() const
{
    if (m_bRunning) {
        CString s;
        // An SMS countdown shows 60S at the start and 59S after one tick. 0S never appears,
        // because Tick ends the run when the count reaches the length.
        s.Format(L"%dS", Length() - m_iCount);
        return s;
    }
    return m_bVoice ? CString(L"重新获取") : CString(L"获取验证码");
}

void SendCodeRequest(HWND hWnd, int iKind, const CString& StrNumber, const CString& StrAddress)
{
    if (StrAddress.IsEmpty()) {
        ::PostMessageW(hWnd, UM_LOGIN_CODE_SENT, 0, LPARAM(new CString(L"验证码服务未配置")));
        return;
    }
    const std::string strUrl = UnicodeToUtf8(StrAddress.GetString());
    const std::string strBody = "{\"mobile\":\"" + UnicodeToUtf8(StrNumber.GetString()) +
                                "\",\"kind\":" + std::to_string(iKind) + "}";
    // The thread captures its own copies, since the caller's strings may be gone before it runs.
    // The window is held as a bare handle, which does not keep it alive.
    std::thread([hWnd, strUrl, strBody] {
        CHttpReq req;
        req.SetTimeout(10000);
        std::string reply;
        bool bOk = false;
        CString StrText;
        if (!req.Connect(strUrl.c_str(), "POST")) {
            StrText = L"验证码服务地址无效";
        } else if (!req.SendRequest(L"Content-Type: application/json", strBody.data(), DWORD(strBody.size()), reply)) {
            StrText.Format(L"验证码请求失败 (%ld)", req.GetStatusCode());
        } else {
            Json::Value value;
            Json::Reader reader;
            if (!reader.parse(reply, value) || !value.isObject()) {
                StrText = L"验证码服务的回答无法识别";
            } else {
                // Only a JSON true counts as accepted; the number 1 or the text "true" is a
                // refusal. A missing or non-text "msg" leaves the text empty, and the outcome is
                // still posted.
                bOk = value.get("ok", false).isBool() && value["ok"].asBool();
                if (value["msg"].isString())
                    StrText = Utf8ToUnicode(value["msg"].asString()).c_str();
            }
        }
        // A window gone meanwhile: the text is not delivered, so it is freed here.
        CString* pText = new CString(StrText);
        // A successful post hands pText to the receiver, so it is deleted here only when the post
        // did not happen.
        if (!::IsWindow(hWnd) || !::PostMessageW(hWnd, UM_LOGIN_CODE_SENT, bOk ? 1 : 0, LPARAM(pText)))
            delete pText;
    }).detach();
}

void ForwardLoginCenterMessage(CAbsCenterManager& Center, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Each handler gets just the parameters it takes: 0x612 both, 0x60F and 0x649 none, the others
    // wParam alone.
    switch (uMsg) {
    case 0x60C: Center.OnWndMsg060C(wParam); break;
    case 0x60D: Center.OnWndMsg060D(wParam); break;
    case 0x60E: Center.OnWndMsg060E(wParam); break;
    case 0x60F: Center.OnWndMsg060F(); break;
    case 0x610: Center.OnWndMsg0610(wParam); break;
    case 0x611: Center.OnWndMsg0611(wParam); break;
    case 0x612: Center.OnWndMsg0612(wParam, lParam); break;
    case 0x649: Center.OnWndMsg0649(); break;
    default: break;
    }
}
