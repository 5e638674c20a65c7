/*
 * Holds one parsed JSON value and reads typed members from it. Each keyed getter passes through
 * Member, which throws unless the value is an object with that key; the text getters add a type
 * check in StringMember. What is thrown here is a std::string, so a handler for std::exception
 * does not catch it.
 */
#include "stores/JsonHelper.h"

#include "afx.h"

#include <cstdio>

namespace {

// printf-style into a string of the length needed.
std::string Formatted(const char* pszFormat, const std::string& StrArg)
{
    // The first call only measures; the second writes the text, its closing null landing on the
    // string's own terminator.
    const int iLen = std::snprintf(nullptr, 0, pszFormat, StrArg.c_str());
    std::string Str(size_t(iLen > 0 ? iLen : 0), '\0');
    std::snprintf(Str.data(), Str.size() + 1, pszFormat, StrArg.c_str());
    return Str;
}

}  // namespace

bool CJsonHelper::Parse(const std::string& StrText)
{
    Json::Reader Reader;
    if (!Reader.parse(StrText, m_Value, true))
        throw Formatted("json parse failed! json string->%s", StrText);
    return true;
}

const Json::Value& CJsonHelper::Member(const std::string& StrKey) const
{
    if (!m_Value.isObject() || !m_Value.isMember(StrKey))
        throw Formatted("key:%s no exsit!", StrKey);
    return m_Value[StrKey];
}

const Json::Value& CJsonHelper::StringMember(const std::string& StrKey) const
{
    const Json::Value& Value = Member(StrKey);
    if (!Value.isString())
        throw Formatted("key:%s no string type!", StrKey);
    return Value;
}

Json::Value& CJsonHelper::GetMember(const std::string& StrKey)
{
    // The check must come first: the non-const operator[] would add a null member for a missing
    // key.
    Member(StrKey);
    return m_Value[StrKey];
}

int CJsonHelper::GetInt(const std::string& StrKey)
{
    // Only presence is checked here; the conversion of the value is left to the JSON library.
    return Member(StrKey).asInt();
}

bool CJsonHelper::GetBool(const std::string& StrKey)
{
    return Member(StrKey).asBool();
}

float CJsonHelper::GetFloat(const std::string& StrKey)
{
    return Member(StrKey).asFloat();
}

double CJsonHelper::GetDouble(const std::string& StrKey)
{
    return Member(StrKey).asDouble();
}

long long CJsonHelper::GetInt64(const std::string& StrKey)
{
    return static_cast<long long>(Member(StrKey).asInt64());
}

std::string CJsonHelper::GetString(const std::string& StrKey)
{
    return StringMember(StrKey).asString();
}

std::wstring CJsonHelper::GetWString(const std::string& StrKey)
{
    const std::string StrUtf8 = StringMember(StrKey).asString();
    return std::wstring(CA2W(StrUtf8.c_str(), CP_UTF8));
}
