// A message pushed by the service, as the pushed-message pop-up shows it.
#pragma once

#include "afx.h"

#include <string>

struct T_PushMessage {
    CString m_StrSource;   // the caption ("消息提醒" when empty)
    CString m_StrTitle;    // in the interface's Chinese script
    CString m_StrContent;  // the body
    CString m_StrUrl;      // the address a click on the message opens
    CString m_StrText3;    // the authentication service's third text
    CString m_StrText4;
    std::string m_strData;
    std::string m_strExData;  // the payload: Base64url of a JSON object, as it came (bytes)
    int m_iInfoType = 0;      // the service's information type
};
