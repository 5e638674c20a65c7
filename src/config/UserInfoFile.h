// The users remembered on this computer (private/UserInfo.xml, which commonlib keeps sealed
// as a whole, so the saved passwords inside never reach the disk in clear):
//   <XMLDATA version="1.0" app="plexar" data="UserInfo"><UserInfo><User UserName="..." .../></UserInfo></XMLDATA>
// The login dialog reads it when it opens and writes it after every successful
// authentication; the main frame changes single switches of the logged-in user.
// An older file (root <UserInfo>, users as <User name="..." autoLogin=...>) is read once,
// its switches kept, and rewritten in this layout.
#pragma once

#include "afxstr.h"

#include <vector>

// One remembered user.
struct T_UsersInfo {
    CString m_StrUserName;
    CString m_StrPassword;     // empty unless save password was on
    int m_iSavePassword = 0;
    int m_iLastUser = 0;       // the user of the last successful login
    int m_iServerIndex = 0;
    int m_iEnvIndex = 0;       // 1 when the entry was created, 0 once updated; nothing reads it
    int m_iAutoLogin = 0;      // password mode
    int m_iAutoLoginPhone = 1; // phone mode
    int m_iShowScToolBar = 0;
    int m_iLoginType = 0;      // 1 password mode, 0 phone mode
};

// Every <User> with a non-empty UserName, in file order (missing attributes take the
// defaults above). *piServerIndex, when given, becomes the ServerIndex of the last entry
// read. False (list unchanged) when there is no readable file; a damaged one is moved aside
// and the user told.
bool LoadUserInfo(std::vector<T_UsersInfo>& aUsers, int* piServerIndex = nullptr);

// After a successful authentication: every <User> named exactly User.m_StrUserName is
// updated (EnvIndex 0) and marked as the last user, every other one unmarked; without one a
// <User> is appended (EnvIndex 1). The server index is stored as 0 when it is negative or
// not below iServerCount; the password only when save password is on. Without a readable
// document WriteUserInfoFile makes a new one.
bool SaveUserInfo(const T_UsersInfo& User, int iServerCount);
// A new file holding only this user (the last user, EnvIndex 1).
bool WriteUserInfoFile(const T_UsersInfo& User, int iServerCount);

// Single switches of the users named exactly so; false when none is (the file stays).
bool SaveUserAutoLoginFlags(const CString& StrUser, bool bAutoLogin, bool bAutoLoginPhone);
bool SaveUserShowScToolBar(const CString& StrUser, bool bShow);
// The server index of every user named exactly so (the connection settings' choice).
bool SaveUserServerIndex(const CString& StrUser, int iServerIndex);

struct T_UserLoginFlags {
    bool m_bAutoLogin = false;
    bool m_bAutoLoginPhone = false;
    bool m_bShowScToolBar = false;
};
// The stored switches of the first user of that name; false (Flags unchanged) when none.
bool LoadUserLoginFlags(const CString& StrUser, T_UserLoginFlags& Flags);
