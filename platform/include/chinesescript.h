// Simplified/traditional Chinese conversion with OpenCC's phrase rules, shared by the
// layer's LCMapString and the language object. Thread-safe; the text comes back
// unchanged when OpenCC or its data is missing.
#pragma once

#include <string>

namespace platform::text {

std::wstring ConvertChineseScript(const std::wstring& text, bool toTraditional);

} // namespace platform::text
