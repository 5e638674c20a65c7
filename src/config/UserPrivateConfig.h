// The logged-in user's private JSON settings (users/<name>/config/UserPrivateConfig.json).
#pragma once

#include "afxstr.h"

#include <string>

namespace userPrivateConfig {

class CUserPrivateConfig {
public:
    static CUserPrivateConfig* Instance();
    // Reads the file (UTF-8 path); a missing or malformed file leaves the defaults. True when read.
    bool Load(const char* path);
    const std::string& GetPath() const { return m_strPath; }

    bool GetRealtimePriceLineOn() const { return m_bRealtimePriceLineOn; }
    bool GetSysClockShow() const { return m_bSysClockShow; }
    bool GetToolBarShow() const { return m_bToolBarShow; }

private:
    std::string m_strPath;
    bool m_bRealtimePriceLineOn = true;
    bool m_bSysClockShow = true;
    bool m_bToolBarShow = true;
};

} // namespace userPrivateConfig

using userPrivateConfig::CUserPrivateConfig;
