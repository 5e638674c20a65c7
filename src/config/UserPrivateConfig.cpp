#include "config/UserPrivateConfig.h"

#include "commonlib/FileUtil.h"
#include "commonlib/Json.h"
#include "afx.h"
#include "damagedfile.h"

namespace userPrivateConfig {

namespace {
enum class ERead { Read, Missing, Damaged };

// The file's object. A file that is there but does not read as one is moved aside and
// the user told, so what replaces it never overwrites it; `root` then holds the keys
// read before the damage (an object, possibly empty).
ERead ReadObject(const std::string& path, Json::Value& root)
{
    root = Json::Value(Json::objectValue);
    if (path.empty())
        return ERead::Missing;
    const CString wpath(CA2W(path.c_str(), CP_UTF8));
    std::string bytes;
    if (!ReadFileToString(wpath.GetString(), bytes)) {
        if (::GetFileAttributesW(wpath) == INVALID_FILE_ATTRIBUTES)
            return ERead::Missing;
        platform::sys::SetAsideDamagedFile(wpath);
        return ERead::Damaged;
    }
    Json::Value parsed;
    Json::Reader reader;
    const bool ok = reader.parse(bytes, parsed) && parsed.isObject();
    if (parsed.isObject())
        root = parsed;
    if (ok)
        return ERead::Read;
    platform::sys::SetAsideDamagedFile(wpath);
    return ERead::Damaged;
}

bool WriteObject(const std::string& path, const Json::Value& root)
{
    Json::StyledWriter writer;
    const std::string text = writer.write(root);
    return SaveToFile(path.c_str(), text.data(), text.size());
}
} // namespace

CUserPrivateConfig* CUserPrivateConfig::Instance()
{
    static CUserPrivateConfig s_Ins;
    return &s_Ins;
}

bool CUserPrivateConfig::Load(const char* path)
{
    m_strPath = path ? path : "";
    m_bRealtimePriceLineOn = m_bSysClockShow = m_bToolBarShow = m_bRecommendNewsOn = true;
    Json::Value root;
    const ERead eRead = ReadObject(m_strPath, root);
    // What was read of a damaged file takes its place, keys of other writers included.
    if (eRead == ERead::Damaged && !root.empty())
        WriteObject(m_strPath, root);
    auto flag = [&root](const char* key, bool def) {
        const Json::Value& v = root[key];
        return v.isBool() ? v.asBool() : (v.isIntegral() ? v.asInt() != 0 : def);
    };
    m_bRealtimePriceLineOn = flag("realtimePriceLineOn", true);
    m_bSysClockShow = flag("SysClockShow", true);
    m_bToolBarShow = flag("ToolBarShow", true);
    m_bRecommendNewsOn = flag("RecommendNewsOn", true);
    return eRead == ERead::Read;
}

bool CUserPrivateConfig::SetRealtimePriceLineOn(bool bOn)
{
    m_bRealtimePriceLineOn = bOn;
    return Store("realtimePriceLineOn", bOn);
}

bool CUserPrivateConfig::SetRecommendNewsOn(bool bOn)
{
    m_bRecommendNewsOn = bOn;
    return Store("RecommendNewsOn", bOn);
}

bool CUserPrivateConfig::SetSysClockShow(bool bShow)
{
    m_bSysClockShow = bShow;
    return Store("SysClockShow", bShow);
}

bool CUserPrivateConfig::SetToolBarShow(bool bShow)
{
    m_bToolBarShow = bShow;
    return Store("ToolBarShow", bShow);
}

bool CUserPrivateConfig::Store(const char* key, bool bValue)
{
    if (m_strPath.empty())
        return false;
    // Other keys of the file (written by other versions or the web pages) stay as they were;
    // a malformed file is kept aside and replaced by the settings held now.
    Json::Value root;
    if (ReadObject(m_strPath, root) != ERead::Read) {
        root["realtimePriceLineOn"] = m_bRealtimePriceLineOn;
        root["SysClockShow"] = m_bSysClockShow;
        root["ToolBarShow"] = m_bToolBarShow;
        root["RecommendNewsOn"] = m_bRecommendNewsOn;
    }
    root[key] = bValue;
    return WriteObject(m_strPath, root);
}

} // namespace userPrivateConfig
