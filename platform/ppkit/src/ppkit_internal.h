// Internal hooks of the kits, for tests (no Qt here).
#pragma once

#include "ppkit/PPMessageBox.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ppkit::detail {

// Opens a link of a kit box: only http and https addresses (and "www." ones, as
// http) reach the opener; true when it was handed on.
bool OpenLink(const std::wstring& href);
// The opener (ShellExecuteW with "open" by default); tests replace it. Returns the previous one.
using LinkOpener = std::function<void(const std::wstring& url)>;
LinkOpener SetLinkOpener(LinkOpener opener);

// The links of an open box: client rectangles and addresses, in text order.
std::vector<std::pair<RECT, std::wstring>> BoxLinks(HWND box);

// Where an answer is remembered: the key under HKEY_CURRENT_USER and the value name.
std::wstring RememberKey(const PPMSGBOXPARAMS* params);
std::wstring RememberValueName(const PPMSGBOXPARAMS* params, const std::wstring& text, const std::wstring& caption);

} // namespace ppkit::detail
