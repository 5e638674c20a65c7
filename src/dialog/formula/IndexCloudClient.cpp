/*
 * Carries cloud service callbacks to the UI thread by posting heap objects to windows. Data and
 * fatal messages go to the window set with SetMain; other messages, and fatal ones that cannot
 * reach it, go to a message-only window whose BoxWndProc shows the box. A successful post passes
 * ownership of the object to the receiver, a failed one leaves it here to be deleted. The
 * constructor must run on the UI thread, because a window's messages are handled by the thread
 * that made it.
 */
#include "dialog/formula/IndexCloudClient.h"

#include "afxdialog.h"
#include "app/MainFrmMsgs.h"
#include "winconst.h"
#include "winuser.h"

#include <cstdlib>
#include <memory>

namespace zvq_cloudengine {

namespace {
const wchar_t kIccBoxClass[] = L"IndexCloudClientBox";
constexpr UINT kIccBoxMessage = 0x8000 + 0x53;  // WPARAM a new CString, LPARAM 1 when fatal
}  // namespace

namespace {
std::atomic<CIndexCloudClient*> g_pIccInstance{nullptr};
}

CIndexCloudClient* CIndexCloudClient::Ins()
{
    static CIndexCloudClient* s_pClient = [] {
        auto* p = new CIndexCloudClient();
        g_pIccInstance = p;
        return p;
    }();
    return s_pClient;
}

// Reads the atomic pointer, so asking does not create the client; null until the constructor
// called in Ins has returned.
CIndexCloudClient* CIndexCloudClient::Existing()
{
    return g_pIccInstance.load();
}

CIndexCloudClient::CIndexCloudClient()
{
    static bool s_bRegistered = false;
    if (!s_bRegistered) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &CIndexCloudClient::BoxWndProc;
        wc.lpszClassName = kIccBoxClass;
        // A class that is already registered counts as success, since creating the window needs
        // just its name.
        s_bRegistered = ::RegisterClassExW(&wc) || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }
    m_hBoxWnd = ::CreateWindowExW(0, kIccBoxClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (m_hBoxWnd)
        ::SetWindowLongPtrW(m_hBoxWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CIndexCloudClient::~CIndexCloudClient()
{
    Disconnect();
    if (m_hBoxWnd) {
        ::SetWindowLongPtrW(m_hBoxWnd, GWLP_USERDATA, 0);
        ::DestroyWindow(m_hBoxWnd);
    }
}

void CIndexCloudClient::OnCloudIndexData(const CString& StrCode, const CString& StrData, const CString& StrThird)
{
    const HWND hMain = GetMain();
    if (!hMain)
        return;  // nobody to give it to yet
    auto* pRecord = new T_CloudIndexRecord{StrCode, StrData, StrThird};
    if (!::PostMessageW(hMain, kIndexDataMessage, 0, reinterpret_cast<LPARAM>(pRecord)))
        delete pRecord;
}

void CIndexCloudClient::OnCloudMessage(bool bFatal, const CString& StrText)
{
    const HWND hMain = GetMain();
    if (bFatal && hMain) {
        auto* pText = new CString(StrText);
        if (::PostMessageW(hMain, kFatalMessage, reinterpret_cast<WPARAM>(pText), 1))
            return;
        delete pText;  // the frame is gone: told as without it
    }
    auto* pText = new CString(StrText);
    if (!m_hBoxWnd || !::PostMessageW(m_hBoxWnd, kIccBoxMessage, reinterpret_cast<WPARAM>(pText), bFatal ? 1 : 0)) {
        delete pText;
        if (bFatal)
            std::_Exit(kFatalExitCode);  // not even a box can be shown
    }
}

void CIndexCloudClient::ShowServiceBox(const CString& StrText)
{
    ::MessageBoxW(nullptr, StrText, L"云指标服务", MB_OK | MB_ICONERROR);
}

void CIndexCloudClient::EndProgram(int iExitCode)
{
    // The push worker may be the caller's own thread's peer: no destructors run.
    std::_Exit(iExitCode);
}

LRESULT CALLBACK CIndexCloudClient::BoxWndProc(HWND h, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg != kIccBoxMessage)
        return ::DefWindowProcW(h, uMsg, wParam, lParam);
    // Takes over the string before the first return, so it is freed on each path that returns.
    const std::unique_ptr<CString> pText(reinterpret_cast<CString*>(wParam));
    auto* pSelf = reinterpret_cast<CIndexCloudClient*>(::GetWindowLongPtrW(h, GWLP_USERDATA));
    if (!pSelf || !pText)
        return 0;
    pSelf->ShowServiceBox(*pText);
    // lParam carries the fatal mark; the box is modal, so the program ends after the user has
    // closed it.
    if (lParam)
        pSelf->EndProgram(kFatalExitCode);
    return 0;
}

}  // namespace zvq_cloudengine
