// A user's proxy settings (config/ProxyInfo.xml in the user's folder, which commonlib keeps
// sealed). The document is written whole at every save, in this layout:
//   <?xml version="1.0" encoding="utf-8" standalone="yes"?>
//   <XMLDATA version="1.0" app= "plexar" data="ProxyInfo">
//   <ProxyInfo><Proxy  bUseProxy=".." ProxyType=".." ProxyAddress=".." ProxyPort=".."
//                      ProxyUserName=".." ProxyUserPwd=".." GreenChannel=".."/>
//   </ProxyInfo></XMLDATA>
// ProxyUserPwd never holds the password in clear: it is protected with this installation's
// key (CCodeFile::ProtectText). A value that does not open is the plain password of a file
// an older release wrote; the next save protects it. The connection settings dialog and the
// login dialogs read and write it through these functions only.
#pragma once

#include "afxstr.h"

// The proxy as stored or handed to the connection settings dialog.
struct T_ProxySetting {
    enum E_Type { EPTNone = 0, EPTHttp = 1, EPTSocks4 = 2, EPTSocks5 = 3 };
    int m_iProxyType = EPTNone;
    CString m_StrAddress;
    int m_iPort = 0;
    CString m_StrUserName;
    CString m_StrPassword;
};

struct T_ProxyFile {
    T_ProxySetting m_Proxy;
    int m_iUseProxy = 0;
    int m_iGreenChannel = 0;
};

// The user's file. False (Out unchanged) when the user name is empty, the file is missing or
// unreadable, or <ProxyInfo>/<Proxy> or one of bUseProxy, ProxyType, ProxyAddress and
// ProxyPort is missing. The optional attributes read as empty (GreenChannel as 0); numbers
// that are no numbers as 0.
bool LoadProxyInfo(const CString& StrUser, T_ProxyFile& Out);
// Writes the user's file whole (making its folders); false when it could not be written or
// the password could not be protected.
bool SaveProxyInfo(const CString& StrUser, const T_ProxyFile& In);
