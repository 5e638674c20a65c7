// Small pieces of the login dialogs: the mobile-number check, the URL-safe Base64 of the
// login and frame code, the verification-code countdowns and the code service client.
#pragma once

#include "afxstr.h"
#include "wintypes.h"

#include <cstddef>

class CAbsCenterManager;

// Hands a connection message the login dialogs receive (0x60C..0x612, 0x649) on to the
// center manager; other messages are left alone.
void ForwardLoginCenterMessage(CAbsCenterManager& Center, UINT uMsg, WPARAM wParam, LPARAM lParam);

// The unattended login of test and demonstration runs (VEXA_LOGIN_USER): the name when the
// login takes it as a guest (no stored account of that name, guests allowed), else empty. It
// logs in without a password: none is read from the environment or made up from the name,
// so the window is never bypassed for an account, here or on a quote server.
CString UnattendedGuestName(const CAbsCenterManager* pCenter);

// Eleven digits, the first 1 and the second 3 to 9, and nothing else.
bool IsValidPhoneNumber(const CString& StrNumber);

// The character of a 6-bit value in the URL-safe alphabet ('-' for 62, '_' for 63); '='
// outside 0 to 63.
char Base64UrlChar(int iValue);
// Writes the URL-safe Base64 of iLength bytes (a negative length: pIn is a NUL-terminated
// text) with '=' padding and a terminating NUL into pOut of uCapacity bytes. Returns the
// characters written; 0 with an empty text (when there is room for it) for no input, and
// when the encoding does not fit.
int Base64UrlEncode(char* pOut, size_t uCapacity, const unsigned char* pIn, int iLength);

// A code request's countdown on the get-code button: 60 seconds for an SMS, 120 for a voice
// call. Tick once a second; the button shows ButtonText while it runs.
class CCodeCountdown {
public:
    void Start(bool bVoice)
    {
        m_bVoice = bVoice;
        m_iCount = 0;
        m_bRunning = true;
    }
    bool IsRunning() const { return m_bRunning; }
    bool IsVoice() const { return m_bVoice; }
    int Length() const { return m_bVoice ? 120 : 60; }
    // One second passed: false when the countdown has just ended.
    bool Tick()
    {
        if (!m_bRunning)
            return false;
        if (++m_iCount >= Length()) {
            m_bRunning = false;
            m_iCount = 0;
            return false;
        }
        return true;
    }
    // "%dS" with the seconds left while it runs; after an SMS "获取验证码", after a voice call
    // "重新获取" (simplified; the caller converts).
    CString ButtonText() const;

private:
    bool m_bRunning = false;
    bool m_bVoice = false;
    int m_iCount = 0;
};

// Message posted with the outcome of a code request: wParam non-zero when the service
// accepted it, lParam a CString* (may be null) the receiver deletes.
constexpr UINT UM_LOGIN_CODE_SENT = 0x138B;

// Sends a code request (kind 4 SMS, 2 voice) for the number to the code service at
// StrAddress, on a worker thread, and posts UM_LOGIN_CODE_SENT to hWnd with the outcome: the
// service's message when it refused, or why it could not be reached. An empty address posts
// the failure "验证码服务未配置" at once. The request is a POST of the JSON
// {"mobile":"...","kind":4}; the reply is JSON with "ok" (true/false) and "msg".
void SendCodeRequest(HWND hWnd, int iKind, const CString& StrNumber, const CString& StrAddress);
