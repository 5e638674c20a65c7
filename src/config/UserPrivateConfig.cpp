#include "config/UserPrivateConfig.h"

#include "commonlib/FileUtil.h"
#include "commonlib/Json.h"
#include "afx.h"

namespace userPrivateConfig {

CUserPrivateConfig* CUserPrivateConfig::Instance()
{
    static CUserPrivateConfig s_Ins;
    return &s_Ins;
}

bool CUserPrivateConfig::Load(const char* path)
{
    m_strPath = path ? path : "";
    m_bRealtimePriceLineOn = m_bSysClockShow = m_bToolBarShow = true;
    std::string bytes;
    CString wpath;
    wpath = CA2W(m_strPath.c_str(), CP_UTF8);
    if (m_strPath.empty() || !ReadFileToString(wpath.GetString(), bytes))
        return false;
    Json::Value root;
    Json::Reader reader;
    if (!reader.parse(bytes, root) || !root.isObject())
        return false;
    auto flag = [&root](const char* key, bool def) {
        const Json::Value& v = root[key];
        return v.isBool() ? v.asBool() : (v.isIntegral() ? v.asInt() != 0 : def);
    };
    m_bRealtimePriceLineOn = flag("realtimePriceLineOn", true);
    m_bSysClockShow = flag("SysClockShow", true);
    m_bToolBarShow = flag("ToolBarShow", true);
    return true;
}

} // namespace userPrivateConfig
