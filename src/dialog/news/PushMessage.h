// A message pushed by the authentication service, as the pushed-message pop-up shows it.
#pragma once

#include "afx.h"

#include <string>

struct T_PushMessage {
    CString m_StrTitle;    // in the interface's Chinese script
    CString m_StrContent;
    CString m_StrText3;    // the service's third text
    CString m_StrText4;
    std::string m_strData;
};
