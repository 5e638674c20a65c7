// Handles backed by a file descriptor: files from CreateFile, and pipes or
// other descriptors made elsewhere in this module (derive from KFile and set
// fd), so ReadFile, WriteFile, FlushFileBuffers and CloseHandle work on them.
#pragma once

#include "kobject.h"

#include <string>

namespace platform::sys {

struct KFile : KObject {
    int fd = -1;
    std::string path;            // native path; empty for pipes
    bool canRead = true;
    bool canWrite = true;
    bool deleteOnClose = false;  // FILE_FLAG_DELETE_ON_CLOSE
    ~KFile() override;           // closes fd (and deletes the file when asked)
};

// The descriptor behind a handle, or -1 (ERROR_INVALID_HANDLE set).
int HandleToFd(HANDLE handle);

}  // namespace platform::sys
