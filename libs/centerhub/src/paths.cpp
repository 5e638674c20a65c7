/*
 * Picks the configuration folder from the environment, creates folders, and cleans names for use
 * as one folder.
 */
#include "paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace centerhub::detail {

std::string ConfigFolder()
{
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && home[0])
        base = std::string(home) + "/.config";
    else
        base = "/tmp";
    return base + "/vexa";
}

bool EnsureFolder(const std::string& utf8Path)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::u8path(utf8Path), ec);
    // The check decides, as create_directories also returns false for a folder that already
    // existed.
    return std::filesystem::is_directory(std::filesystem::u8path(utf8Path), ec);
}

std::string SafeFolderName(const std::string& utf8Name)
{
    std::string s;
    for (char c : utf8Name) {
        // Where char is signed, UTF-8 bytes above 0x7F are negative and would be replaced as
        // control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        s.push_back(c == '/' || c == '\\' || c == ':' || u < 0x20 ? '_' : c);
    }
    if (s.empty() || s == "." || s == "..")
        s = "_" + s;
    return s;
}

}  // namespace centerhub::detail
