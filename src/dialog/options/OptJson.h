// Reading the strategy page's and file's JSON values: a member of another type, or none,
// reads as empty, false or 0.
#pragma once

#include "commonlib/Json.h"

#include <cstdint>
#include <string>

inline std::string OptText(const Json::Value& Value, const char* pszKey)
{
    const Json::Value& v = Value[pszKey];
    return v.isString() ? v.asString() : std::string();
}

inline bool OptFlag(const Json::Value& Value, const char* pszKey)
{
    const Json::Value& v = Value[pszKey];
    return v.isBool() && v.asBool();
}

inline int32_t OptNum(const Json::Value& Value, const char* pszKey)
{
    const Json::Value& v = Value[pszKey];
    return v.isInt() ? v.asInt() : 0;
}
