#include "config/UserPrivateConfig.h"

#include "afx.h"
#include "commonlib/FileUtil.h"
#include "commonlib/UserFile.h"
#include "damagedfile.h"

namespace userPrivateConfig {

CUserPrivateConfig* CUserPrivateConfig::Instance()
{
    static CUserPrivateConfig s_Ins;
    return &s_Ins;
}

CUserPrivateConfig::~CUserPrivateConfig() { Save(); }

bool CUserPrivateConfig::Load(const char* path)
{
    // The settings are the file's: another user's (or a missing file) never inherits the
    // switches held before.
    m_strPath = path ? path : "";
    m_Root = Json::Value();
    if (m_strPath.empty())
        return false;
    const CString wpath(CA2W(m_strPath.c_str(), CP_UTF8));
    std::string bytes;
    // Missing: the defaults. There but unreadable: kept aside (the user told) before a save.
    if (ReadUserFile(wpath.GetString(), bytes) != EUserFile::Loaded)
        return false;
    Json::Reader reader;
    Json::Value parsed;
    const bool parsedOk = reader.parse(bytes, parsed);
    // A saved empty document ("null", as earlier versions wrote it) holds no settings; it is
    // not damage.
    if (parsedOk && parsed.isNull())
        return true;
    const bool ok = parsedOk && parsed.isObject();
    if (parsed.isObject() || ok)
        m_Root = parsed;
    if (!ok)
        platform::sys::SetAsideDamagedFile(wpath);
    return ok;
}

bool CUserPrivateConfig::Write() const
{
    if (m_strPath.empty())
        return false;
    Json::FastWriter writer;
    // No setting changed yet still writes an object, so the file reads back as settings.
    const std::string text = writer.write(m_Root.isNull() ? Json::Value(Json::objectValue) : m_Root);
    return SaveToFile(m_strPath.c_str(), text.data(), text.size());
}

bool CUserPrivateConfig::Save()
{
    Write();
    return true;
}

void CUserPrivateConfig::GetBool(const std::string& key, bool& bValue) const
{
    if (m_Root.isObject() && m_Root.isMember(key) && m_Root[key].isBool())
        bValue = m_Root[key].asBool();
}

void CUserPrivateConfig::GetInt(const std::string& key, int& iValue) const
{
    if (m_Root.isObject() && m_Root.isMember(key) && m_Root[key].isInt())
        iValue = m_Root[key].asInt();
}

void CUserPrivateConfig::GetUInt(const std::string& key, unsigned int& uValue) const
{
    if (m_Root.isObject() && m_Root.isMember(key) && m_Root[key].isUInt())
        uValue = m_Root[key].asUInt();
}

void CUserPrivateConfig::GetString(const std::string& key, std::string& strValue) const
{
    if (m_Root.isObject() && m_Root.isMember(key) && m_Root[key].isString())
        strValue = m_Root[key].asString();
}

void CUserPrivateConfig::GetInt64(const std::string& key, int64_t& iValue) const
{
    if (!m_Root.isObject() || !m_Root.isMember(key))
        return;
    const Json::Value& v = m_Root[key];
    if (v.isUInt() && v.asUInt() != 0)
        iValue = v.asInt64();
}

void CUserPrivateConfig::SetBool(const std::string& key, bool bValue)
{
    if (!m_Root.isObject())
        m_Root = Json::Value(Json::objectValue);
    m_Root[key] = bValue;
}

void CUserPrivateConfig::SetUInt(const std::string& key, unsigned int uValue)
{
    if (!m_Root.isObject())
        m_Root = Json::Value(Json::objectValue);
    m_Root[key] = uValue;
}

bool CUserPrivateConfig::Flag(const char* key) const
{
    bool b = true;
    GetBool(key, b);
    return b;
}

bool CUserPrivateConfig::Store(const char* key, bool bValue)
{
    SetBool(key, bValue);
    return Write();
}

int64_t CUserPrivateConfig::GetWelcomeTime() const
{
    int64_t iTime = 0;
    GetInt64("WelcomeTime", iTime);
    return iTime;
}

bool CUserPrivateConfig::SetWelcomeTime(int64_t iTime)
{
    SetUInt("WelcomeTime", static_cast<unsigned int>(static_cast<uint64_t>(iTime) & 0xFFFFFFFFu));
    return Write();
}

} // namespace userPrivateConfig
