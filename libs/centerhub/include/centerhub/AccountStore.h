// The local account store of the embedded market's login: user names with salted SHA-256
// digests of their passwords, kept in an INI file (section [Accounts], key = user name,
// value = "<salt>:<digest>" in hexadecimal). No password is built in.
#pragma once

#include "wintypes.h"
#include "afxstr.h"

class CAccountStore {
public:
    enum E_CheckResult {
        ECRAccepted = 0,     // a stored account, password right
        ECRGuest = 1,        // not stored, accepted because guests are allowed
        ECREmptyUser = 2,
        ECRBadPassword = 3,  // a stored account, password wrong
        ECRUnknownUser = 4,  // not stored and guests are not allowed
    };

    // path: the INI file; empty means "<config folder>/centerhub/accounts.ini".
    explicit CAccountStore(const CString& StrPath = CString());

    const CString& GetPath() const { return m_StrPath; }
    void SetPath(const CString& StrPath);

    // Adds or replaces an account; false for an empty user name or when the file cannot be written.
    bool SetAccount(const CString& StrUser, const CString& StrPassword);
    bool RemoveAccount(const CString& StrUser);
    bool HasAccount(const CString& StrUser) const;

    // A stored account needs its password even when guests are allowed, so a guest never
    // signs in under a stored name.
    E_CheckResult Check(const CString& StrUser, const CString& StrPassword, bool bGuestAllowed) const;

private:
    CString m_StrPath;
};
