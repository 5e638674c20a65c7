// The logged-in user's private JSON settings (users/<name>/config/UserPrivateConfig.json).
#pragma once

#include "afxstr.h"

#include <string>

namespace userPrivateConfig {

class CUserPrivateConfig {
public:
    static CUserPrivateConfig* Instance();
    // Reads the file (UTF-8 path); a missing file leaves the defaults. A malformed one is
    // moved aside and the user told; the keys read before the damage apply and are written
    // in its place. True when read.
    bool Load(const char* path);
    const std::string& GetPath() const { return m_strPath; }

    bool GetRealtimePriceLineOn() const { return m_bRealtimePriceLineOn; }
    bool GetSysClockShow() const { return m_bSysClockShow; }
    bool GetToolBarShow() const { return m_bToolBarShow; }
    bool GetRecommendNewsOn() const { return m_bRecommendNewsOn; }

    // Each stores the value under its key ("realtimePriceLineOn", "RecommendNewsOn",
    // "SysClockShow", "ToolBarShow") and rewrites the file of the last Load, keeping the
    // file's other keys; the file is replaced atomically. False when there is no file path
    // or writing failed (the value is still held for this session).
    bool SetRealtimePriceLineOn(bool bOn);
    bool SetRecommendNewsOn(bool bOn);
    bool SetSysClockShow(bool bShow);
    bool SetToolBarShow(bool bShow);

private:
    bool Store(const char* key, bool bValue);

    std::string m_strPath;
    bool m_bRealtimePriceLineOn = true;
    bool m_bSysClockShow = true;
    bool m_bToolBarShow = true;
    bool m_bRecommendNewsOn = true;
};

} // namespace userPrivateConfig

using userPrivateConfig::CUserPrivateConfig;
