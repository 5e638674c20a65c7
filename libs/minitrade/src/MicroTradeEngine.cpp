/*
 * Answers a trade login in two steps. Login keeps the request in m_Pending and posts its number to
 * the window; HandleMessage matches that number, checks the account against the store and calls
 * the notify. At most one request waits at a time, and its password is wiped on each way out. The
 * accounts path is shared by the whole process behind g_PathLock, while the engine's own members
 * have no lock.
 */
#include "minitrade/MicroTrade.h"

#include "centerhub/AccountStore.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>

namespace {

CString g_StrAccountsPath;
std::mutex g_PathLock;

// Goes up two levels from the quote store's file: "C:/cfg/quote/a.ini" gives
// "C:/cfg/minitrade/accounts.ini".
CString DefaultAccountsPath()
{
    // Beside the quote login's account store: "<configuration folder>/minitrade/accounts.ini".
    const CString StrQuote = CAccountStore().GetPath();
    std::filesystem::path p(std::string(CW2A(StrQuote.GetString(), CP_UTF8)));
    p = p.parent_path().parent_path() / "minitrade" / "accounts.ini";
    return CString(CA2W(reinterpret_cast<const char*>(p.u8string().c_str()), CP_UTF8));
}

// The characters are overwritten while the length is still known; ReleaseBuffer(0) then leaves the
// string empty.
void WipeAccountText(CString& s)
{
    if (s.IsEmpty())
        return;
    LPTSTR p = s.GetBuffer();
    std::fill(p, p + s.GetLength(), L'\0');
    s.ReleaseBuffer(0);
}

class CMicroTradeEngine : public iMicroTradeNotify {
public:
    void Notify() override {}

    bool Login(iMicroTradeLoginNotify* pNotify, const CString& StrAccount, const CString& StrPassword,
               HWND hWnd) override
    {
        // Comes before the argument checks, so a refused call also discards the login that was
        // waiting.
        Drop();
        if (!pNotify)
            return false;
        if (!hWnd || !::IsWindow(hWnd)) {
            pNotify->OnTradeLoginFailed(L"交易登录失败：没有接收结果的窗口");
            return false;
        }
        // The number ties a posted message to its request: if login 2 replaces login 1, the
        // message carrying 1 finds no match.
        m_Pending.reset(new Pending{pNotify, StrAccount, StrPassword, ++m_uNext});
        pNotify->OnTradeLoginMessage(L"交易登录中...");
        ::PostMessageW(hWnd, kLoginMessage, WPARAM(m_Pending->uId), 0);
        return true;
    }

    void CancelLogin(iMicroTradeLoginNotify* pNotify) override
    {
        if (m_Pending && m_Pending->pNotify == pNotify)
            Drop();
    }

    int HandleMessage(WPARAM wParam, LPARAM) override
    {
        if (!m_Pending || m_Pending->uId != UINT(wParam))
            return 0;  // a login that was dropped or replaced meanwhile
        // Ownership leaves m_Pending before any callback, so a callback may call Login again
        // without destroying the request still in use here.
        std::unique_ptr<Pending> p(m_Pending.release());
        const CAccountStore Store(minitrade::GetTradeAccountsPath());
        const CAccountStore::E_CheckResult eResult = Store.Check(p->StrAccount, p->StrPassword, false);
        WipeAccountText(p->StrPassword);
        if (eResult == CAccountStore::ECRAccepted) {
            // Set before the callback, which can already read it; a failed login keeps the earlier
            // account.
            m_StrAccount = p->StrAccount;
            p->pNotify->OnTradeLoginSuccess();
        } else {
            p->pNotify->OnTradeLoginFailed(eResult == CAccountStore::ECRBadPassword ? L"交易密码错误"
                                                                                     : L"交易账号不存在");
        }
        return 1;
    }

    CString GetTradeAccount() const override { return m_StrAccount; }

private:
    struct Pending {
        iMicroTradeLoginNotify* pNotify;
        CString StrAccount;
        CString StrPassword;
        UINT uId;
        // Covers requests that are dropped or replaced before their check.
        ~Pending() { WipeAccountText(StrPassword); }
    };
    void Drop() { m_Pending.reset(); }

    std::unique_ptr<Pending> m_Pending;
    UINT m_uNext = 0;
    CString m_StrAccount;
};

}  // namespace

bool iMicroTradeNotify::Login(iMicroTradeLoginNotify* pNotify, const CString&, const CString&, HWND)
{
    if (pNotify)
        pNotify->OnTradeLoginFailed(L"交易服务不可用");
    return false;
}

iMicroTradeNotify* GetMicroTradeObj()
{
    static CMicroTradeEngine s_Engine;
    return &s_Engine;
}

namespace minitrade {

CString GetTradeAccountsPath()
{
    std::lock_guard<std::mutex> lock(g_PathLock);
    // DefaultAccountsPath runs under the lock and must not take g_PathLock itself, as std::mutex
    // is not recursive. Setting an empty path brings the default back.
    return g_StrAccountsPath.IsEmpty() ? DefaultAccountsPath() : g_StrAccountsPath;
}

void SetTradeAccountsPath(const CString& StrPath)
{
    std::lock_guard<std::mutex> lock(g_PathLock);
    g_StrAccountsPath = StrPath;
}

bool SetTradeAccount(const CString& StrAccount, const CString& StrPassword)
{
    CAccountStore Store(GetTradeAccountsPath());
    return Store.SetAccount(StrAccount, StrPassword);
}

}  // namespace minitrade
