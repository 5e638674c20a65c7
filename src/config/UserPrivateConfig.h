// The logged-in user's private display switches: one JSON object in the user's private
// folder (users/<name>/config/UserPrivateConfig.json), held whole in memory.
#pragma once

#include "afxstr.h"
#include "commonlib/Json.h"

#include <cstdint>
#include <string>

namespace userPrivateConfig {

class CUserPrivateConfig {
public:
    static CUserPrivateConfig* Instance();
    virtual ~CUserPrivateConfig();

    // Keeps the path (UTF-8) and reads the file. True when it parsed. A missing file gives
    // the defaults; a malformed one is moved aside and the user told, and the
    // keys read before the damage stay (they are written in its place by the next save).
    bool Load(const char* path);
    const std::string& GetPath() const { return m_strPath; }
    // Writes the settings (compact JSON) over the file of the last Load, atomically;
    // nothing without a path. Always true. Also done when the object goes at exit.
    bool Save();

    // Typed readers: the value is changed only when the key holds a value of that type.
    void GetBool(const std::string& key, bool& bValue) const;
    void GetInt(const std::string& key, int& iValue) const;
    void GetUInt(const std::string& key, unsigned int& uValue) const;
    void GetString(const std::string& key, std::string& strValue) const;
    // A key whose unsigned reading is not 0, read as a 64-bit integer.
    void GetInt64(const std::string& key, int64_t& iValue) const;
    // Typed writers (in memory).
    void SetBool(const std::string& key, bool bValue);
    void SetUInt(const std::string& key, unsigned int uValue);

    // The named switches, true unless the file says otherwise. Each setter stores the
    // value and writes the file at once, so a choice survives a crash; false when there is
    // no file path or the file could not be written (the value is held for the session).
    bool GetAnanciateOn() const { return Flag("ananciateOn"); }
    bool SetAnanciateOn(bool bOn) { return Store("ananciateOn", bOn); }
    bool GetRealtimePriceLineOn() const { return Flag("realtimePriceLineOn"); }
    bool SetRealtimePriceLineOn(bool bOn) { return Store("realtimePriceLineOn", bOn); }
    bool GetRecommendNewsOn() const { return Flag("RecommendNewsOn"); }
    bool SetRecommendNewsOn(bool bOn) { return Store("RecommendNewsOn", bOn); }
    bool GetSysClockShow() const { return Flag("SysClockShow"); }
    bool SetSysClockShow(bool bShow) { return Store("SysClockShow", bShow); }
    bool GetToolBarShow() const { return Flag("ToolBarShow"); }
    bool SetToolBarShow(bool bShow) { return Store("ToolBarShow", bShow); }
    // When the user last asked the welcome dialog to stay away (seconds since 1970 UTC; 0
    // never). Only the low 32 bits are kept.
    int64_t GetWelcomeTime() const;
    bool SetWelcomeTime(int64_t iTime);

private:
    CUserPrivateConfig() = default;
    bool Flag(const char* key) const;
    bool Store(const char* key, bool bValue);
    bool Write() const;

    std::string m_strPath;
    Json::Value m_Root;
};

} // namespace userPrivateConfig

using userPrivateConfig::CUserPrivateConfig;
