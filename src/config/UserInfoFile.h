// Per-user login preferences in the user-information file (private/UserInfo.xml, which
// commonlib keeps sealed): one <User name="..."> element per user, whose attributes
// autoLogin, autoLoginPhone and showScToolBar hold "0" or "1".
#pragma once

#include "afxstr.h"

struct T_UserLoginFlags {
    bool m_bAutoLogin = false;
    bool m_bAutoLoginPhone = false;
    bool m_bShowScToolBar = false;
};

// Write those values of the named user (other users, elements and attributes of the file
// stay). False for an empty name or when the file cannot be written (it then stays as it was).
// A file that cannot be read (damaged, or sealed by another installation) is moved aside and
// the user told before a new one is written.
bool SaveUserAutoLoginFlags(const CString& StrUser, bool bAutoLogin, bool bAutoLoginPhone);
bool SaveUserShowScToolBar(const CString& StrUser, bool bShow);
// The stored values of the named user; false (Flags unchanged) when the user has none.
bool LoadUserLoginFlags(const CString& StrUser, T_UserLoginFlags& Flags);
