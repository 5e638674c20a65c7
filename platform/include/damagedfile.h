// A user's file that fails to load. Every loader of a file under the home folder
// that falls back to a default (or to what it could read) when the file cannot be
// read or parsed calls SetAsideDamagedFile before anything is written over it: the
// damaged file is kept next to the original under a new name, never overwritten,
// and the user is told once which file it was and where the copy is.
#pragma once

#include "wintypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::sys {

struct DamagedFileNotice {
    std::wstring file;  // the file that failed to load (absolute, '/' separators)
    std::wstring copy;  // where it is now; empty when it could not be moved and stays in place
};

// Moves the file at `path` aside in its own folder as "<name>.damaged-YYYYMMDD-HHMMSS"
// (local market time; "-2", "-3"... follow when that name is taken, so an earlier copy
// is never replaced) and records a notice for the user. Returns the copy's path; empty
// when there is no such file (nothing to keep, nothing recorded) or it could not be
// moved (last error set; the notice then says it stays in place, once per file).
// Any thread.
std::wstring SetAsideDamagedFile(LPCWSTR path);

// The notices not yet shown, oldest first, one per file; taking them empties the list.
std::vector<DamagedFileNotice> TakeDamagedFileNotices();
bool HasDamagedFileNotices();

// Called after each new notice, on the thread that recorded it and outside the
// layer's locks, so the program can wake the thread that shows notices. Returns the
// previous listener; an empty function removes it.
using DamagedFileListener = std::function<void()>;
DamagedFileListener SetDamagedFileListener(DamagedFileListener listener);

// Test hook: copies are named after this time (UTC seconds) instead of the clock's;
// 0 goes back to the clock.
void SetDamagedFileTime(int64_t utcSeconds);

}  // namespace platform::sys
