#include "config/UserPrivateConfig.h"

#include "commonlib/FileUtil.h"
#include "commonlib/Json.h"
#include "afx.h"

namespace userPrivateConfig {

namespace {
bool ReadObject(const std::string& path, Json::Value& root)
{
    std::string bytes;
    CString wpath;
    wpath = CA2W(path.c_str(), CP_UTF8);
    if (path.empty() || !ReadFileToString(wpath.GetString(), bytes))
        return false;
    Json::Reader reader;
    return reader.parse(bytes, root) && root.isObject();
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
    if (!ReadObject(m_strPath, root))
        return false;
    auto flag = [&root](const char* key, bool def) {
        const Json::Value& v = root[key];
        return v.isBool() ? v.asBool() : (v.isIntegral() ? v.asInt() != 0 : def);
    };
    m_bRealtimePriceLineOn = flag("realtimePriceLineOn", true);
    m_bSysClockShow = flag("SysClockShow", true);
    m_bToolBarShow = flag("ToolBarShow", true);
    m_bRecommendNewsOn = flag("RecommendNewsOn", true);
    return true;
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
    // a malformed file is replaced by the settings held now.
    Json::Value root;
    if (!ReadObject(m_strPath, root)) {
        root = Json::Value(Json::objectValue);
        root["realtimePriceLineOn"] = m_bRealtimePriceLineOn;
        root["SysClockShow"] = m_bSysClockShow;
        root["ToolBarShow"] = m_bToolBarShow;
        root["RecommendNewsOn"] = m_bRecommendNewsOn;
    }
    root[key] = bValue;
    Json::StyledWriter writer;
    const std::string text = writer.write(root);
    return SaveToFile(m_strPath.c_str(), text.data(), text.size());
}

} // namespace userPrivateConfig
