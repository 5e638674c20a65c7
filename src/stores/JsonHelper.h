// A JSON document with typed member lookups. A missing member, a mistyped text member or
// unparsable text throws a narrow string naming the key (or the text); callers catch it.
#pragma once

#include "commonlib/Json.h"

#include <string>

class CJsonHelper {
public:
    CJsonHelper() = default;

    // Parses the text (comments kept) into the held value; true. Throws on failure.
    bool Parse(const std::string& StrText);
    Json::Value& GetValue() { return m_Value; }
    Json::Value& GetMember(const std::string& StrKey);
    int GetInt(const std::string& StrKey);
    bool GetBool(const std::string& StrKey);
    float GetFloat(const std::string& StrKey);
    double GetDouble(const std::string& StrKey);
    long long GetInt64(const std::string& StrKey);
    std::string GetString(const std::string& StrKey);
    std::wstring GetWString(const std::string& StrKey);

private:
    const Json::Value& Member(const std::string& StrKey) const;
    const Json::Value& StringMember(const std::string& StrKey) const;
    Json::Value m_Value;
};
