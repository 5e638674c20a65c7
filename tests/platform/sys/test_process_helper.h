// The test executable doubles as the child program of the process, time-zone
// and crash tests: started with VEXA_SYS2_MODE set, it does that job before
// main() and exits (see test_process_helper.cpp).
#pragma once

#include "wincodepage.h"
#include "winthread.h"

#include <string>
#include <vector>

namespace sys2test {

// This executable's path.
std::string SelfPath();
// A fresh empty folder under the build's test output (or /tmp).
std::string TempDir(const char* name);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text, bool executable = false);

// A wide environment block: this process's environment with `extra` entries
// ("NAME=value") added or replacing same-named ones.
std::vector<wchar_t> EnvBlock(const std::vector<std::wstring>& extra);

// Runs this executable in helper mode with the given command-line tail and
// extra environment; waits for it; returns its exit code (or ~0u on failure
// to start, with the error in *error).
DWORD RunHelper(const std::wstring& mode, const std::wstring& argsTail, const std::vector<std::wstring>& env,
                DWORD* error = nullptr, DWORD* pid = nullptr);

std::wstring Widen(const std::string& s);

} // namespace sys2test
