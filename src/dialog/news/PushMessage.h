// A message pushed by the service, as the pushed-message pop-up shows it.
#pragma once

#include "afx.h"

#include <string>

struct T_PushMessage {
    CString m_StrSource;   // the source line ("消息提醒" when empty)
    CString m_StrTitle;    // in the interface's Chinese script
    CString m_StrContent;
    CString m_StrUrl;      // the address a click on the message opens
    CString m_StrText3;    // the authentication service's third text
    CString m_StrText4;
    std::string m_strData;
    std::string m_strExData;  // the message's extra data, as it came (bytes)
    int m_iInfoType = 0;      // the service's information type
};
