// A simulated market on a manual clock whose private files (users, accounts) live in a folder
// of the test's own: $VEXA_TEST_HOME, or /tmp/<stem>-test-<pid>, then the folder given.
#pragma once

#include "centerhub/AbsCenterManager.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline T_CenterConfig IoTestMarketConfig(uint64_t uSeed, int64_t iStartTime, const std::string& stem,
                                         const std::string& folder)
{
    T_CenterConfig c;
    c.m_uSeed = uSeed;
    c.m_bManualClock = true;
    c.m_iStartTime = iStartTime;
    const char* home = std::getenv("VEXA_TEST_HOME");
    const std::filesystem::path dir =
        std::filesystem::path(home ? home : "/tmp/" + stem + "-test-" + std::to_string(getpid())) / folder;
    std::filesystem::create_directories(dir);
    c.m_StrPrivateRoot = CString(((dir / "users").string()).c_str());
    c.m_StrAccountFile = CString(((dir / "accounts.ini").string()).c_str());
    return c;
}
