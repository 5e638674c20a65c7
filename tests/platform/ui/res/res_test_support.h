// Sample resources for tests (tests/platform/ui/res/data): dialog 804, menu 128,
// strings, accelerators 128, bitmap 601, icon 128, cursor 140, tool bar 128,
// "ZIPRES" 2601. Other areas' tests may include this header too.
#pragma once

#include "ui/res/res_internal.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform::test {

// The sample folder, found from this header's path (which may be relative to
// the build folder when the compiler was given relative paths).
inline std::string SampleResourceDir()
{
    namespace fs = std::filesystem;
    fs::path data = fs::path(__FILE__).parent_path() / "data";
    if (data.is_absolute())
        return data.string();
    for (fs::path p = fs::current_path();; p = p.parent_path()) {
        if (fs::exists(p / data))
            return fs::canonical(p / data).string();
        if (p == p.parent_path())
            break;
    }
    return data.string();
}

// Makes the sample folder the resource override folder and parses again.
inline void UseResourceDir(const std::string& dir)
{
    if (dir.empty())
        unsetenv("VEXA_RESOURCE_DIR");
    else
        setenv("VEXA_RESOURCE_DIR", dir.c_str(), 1);
    platform::res::Reload();
}

inline void UseSampleResources()
{
    UseResourceDir(SampleResourceDir());
}

} // namespace platform::test
