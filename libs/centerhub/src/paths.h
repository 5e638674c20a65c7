// Folders centerhub keeps its files in.
#pragma once

#include <string>

namespace centerhub::detail {

// The per-user configuration folder ($XDG_CONFIG_HOME/vexa or ~/.config/vexa), UTF-8.
std::string ConfigFolder();
// Creates a folder and its parents; true when it exists afterwards.
bool EnsureFolder(const std::string& utf8Path);
// A user name made safe as one folder name (no separators, no dot-only names).
std::string SafeFolderName(const std::string& utf8Name);

}  // namespace centerhub::detail
