// Internal helpers shared by commonlib's sources.
#pragma once

#include "afx.h"

#include <string>
#include <string_view>

namespace commonlib::detail {

inline std::string Utf8(std::wstring_view s) { return platform::text::WideToUtf8(s); }
inline std::wstring Wide(std::string_view s) { return platform::text::Utf8ToWide(s); }

// The Linux path of a Windows-style path (see platform::sys::NativePath).
inline std::string Native(const wchar_t* path) { return platform::sys::NativePath(path ? path : L""); }
inline std::string Native(const char* utf8Path) { return platform::sys::NativePath(std::string_view(utf8Path ? utf8Path : "")); }

// Raw bytes of a file; false when it cannot be read.
bool ReadRawFile(const std::string& nativePath, std::string& bytes);
// Creates the folders of a native path up to its last '/'.
bool MakeParentFolders(const std::string& nativePath);
// Creates a native folder and its parents.
bool MakeFolders(const std::string& nativeFolder);

}  // namespace commonlib::detail
