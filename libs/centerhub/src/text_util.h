// Wide (UTF-32 wchar_t) and UTF-8 text conversions used inside centerhub.
#pragma once

#include "afxstr.h"

#include <string>
#include <string_view>

namespace centerhub::detail {

std::string ToUtf8(std::wstring_view w);
inline std::string ToUtf8(const CString& s) { return ToUtf8(std::wstring_view(s.GetString(), size_t(s.GetLength()))); }
std::wstring FromUtf8W(std::string_view s);
inline CString FromUtf8(std::string_view s) { return CString(FromUtf8W(s).c_str()); }

}  // namespace centerhub::detail
