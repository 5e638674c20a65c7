// Process start-up shared by CreateProcess, WinExec and ShellExecute.
#pragma once

#include "sync_internal.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::sys {

// Windows' command-line splitting (CommandLineToArgvW's rules).
std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine);
// The inverse: one argument quoted so SplitCommandLine gives it back.
std::wstring QuoteArgument(const std::wstring& arg, bool first);

// Finds a program as CreateProcess does (see winthread.h); "" with *error set
// to a Windows error when there is none.
std::string ResolveProgram(const std::string& nativePath, DWORD* error);

struct SpawnRequest {
    std::string program;                  // resolved path
    std::vector<std::string> argv;        // argv[0] included
    const std::vector<std::string>* env = nullptr;  // null: this process's environment
    std::string directory;                // empty: the current folder
    bool newSession = false;
    bool newGroup = false;
    int stdFds[3] = {-1, -1, -1};         // descriptors for the child's 0, 1, 2 (-1: inherited)
};
// Starts the program (posix_spawn, no shell) and a reaper for it. Null with
// *error set to a Windows error on failure.
std::shared_ptr<ProcessObject> SpawnProcess(const SpawnRequest& request, DWORD* error);

std::string SelfExePath();
bool IsDirectory(const std::string& path);
bool Exists(const std::string& path);

} // namespace platform::sys
