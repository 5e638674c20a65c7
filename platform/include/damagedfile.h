// A user's file that fails to load, and one that fails to save. Every loader of a file
// under the home folder that falls back to a default (or to what it could read) when the
// file cannot be read or parsed calls SetAsideDamagedFile before anything is written over
// it: the damaged file is kept next to the original under a new name, never overwritten,
// and the user is told once which file it was and where the copy is. A replacement of a
// user's file that cannot be written is told the same way (AtomicWriteFile records it).
#pragma once

#include "wintypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::sys {

enum class FileNoticeKind {
    Damaged,     // did not read: moved aside to `copy` (empty: it could not be moved, stays)
    NewSealKey,  // the sealing key did not read: moved aside, with the files it sealed, and a
                 // new key made; saved logins are gone, so the user logs in again
    Shipped,     // a file the program ships did not read: left where it is and not used
    NotSaved,    // could not be written: the file keeps what it held before
};

struct DamagedFileNotice {
    std::wstring file;  // the file concerned (absolute, '/' separators)
    std::wstring copy;  // Damaged, NewSealKey: where it is now; empty when it stays in place
    FileNoticeKind kind = FileNoticeKind::Damaged;
};

// Moves what is at `path` aside in its own folder as "<name>.damaged-YYYYMMDD-HHMMSS"
// (local market time; "-2", "-3"... follow when that name is taken, so an earlier copy
// is never replaced) and records a notice for the user. A folder standing where a file
// belongs is moved the same way (only under a file's name, one with a '.' in it), so
// that the file can be written again. Returns the copy's path; empty when there is
// nothing there (nothing to keep, nothing recorded) or it could not be moved (last error
// set; the notice then says it stays in place, once per file). Any thread.
std::wstring SetAsideDamagedFile(LPCWSTR path, FileNoticeKind kind = FileNoticeKind::Damaged);

// A file the program ships (not the user's) that does not read: it is left as it is and
// the user told, once per file and run.
void TellShippedFileDamaged(LPCWSTR path);

// A user's file that could not be written: told once per file and run. AtomicWriteFile
// calls it for every failed replacement under the user's folders (the home folder given
// to SetUserFilesRoot and the layer's configuration folder), unless a
// SaveFailureToldByCaller is alive on the thread.
void TellFileNotSaved(LPCWSTR path);

// The folder holding the user's files (the program's home folder); empty: none.
void SetUserFilesRoot(const std::wstring& root);
// Whether `path` lies in the user's folders.
bool IsUserFilePath(LPCWSTR path);

// While one lives on a thread, a failed replacement there is not recorded: the caller
// tells the user itself (its own message box).
class SaveFailureToldByCaller {
public:
    SaveFailureToldByCaller();
    ~SaveFailureToldByCaller();
    SaveFailureToldByCaller(const SaveFailureToldByCaller&) = delete;
    SaveFailureToldByCaller& operator=(const SaveFailureToldByCaller&) = delete;
    static bool Active();
};

// The notices not yet shown, oldest first, one per file and kind; taking them empties
// the list.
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
