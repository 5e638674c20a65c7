// Mutex kernel objects (CreateMutex). The wait functions take them through
// KObject::IsSignaled/Acquire; ReleaseMutex (mutex_named.cpp) gives them back.
#pragma once

#include "kobject.h"

#include <string>

namespace platform::sys {

struct KMutex : KObject {
    bool Waitable() const override { return true; }
    // Free, already ours (recursion), or left by a thread that ended.
    bool IsSignaled(DWORD threadId) const override;
    bool IsAbandoned(DWORD threadId) const override;
    void Acquire(DWORD threadId) override;
    // Under WaitLock(): one level of ownership back; false when threadId
    // does not own the mutex.
    bool Release(DWORD threadId);
    ~KMutex() override;

    DWORD owner = 0;   // 0: not owned
    LONG count = 0;    // recursion depth
    std::wstring name; // named mutexes only
};

}  // namespace platform::sys
