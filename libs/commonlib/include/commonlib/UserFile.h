// The one rule for the files of the user's home folder that the program reads (settings,
// blocks, marks, pages, workspaces, notes, logins...):
//  - nothing there: Missing, the caller takes its defaults, nothing is told;
//  - something there that does not read (no read permission, a folder in the file's
//    place, a sealed file that does not open) or whose bytes the caller's parser refuses
//    (cut short, random bytes, empty, wrong kind): Damaged. It is moved aside as
//    "<name>.damaged-<time>" (never deleted, never written over) and the user is told
//    once which file it was (platform::sys::SetAsideDamagedFile); the parser keeps what
//    it could read, so the caller goes on with that and defaults for the rest.
// Files the program ships are not the user's: their readers use ReadShippedFile, which
// tells but leaves them where they are.
#pragma once

#include "wintypes.h"

#include <functional>
#include <string>

enum class EUserFile { Loaded, Missing, Damaged };

// The whole file, unsealed or unscrambled as commonlib keeps it. Damaged (set aside,
// told, `bytes` empty) when something is there that cannot be read.
EUserFile ReadUserFile(LPCWSTR path, std::string& bytes);

// ReadUserFile, then `parse` on the bytes: it keeps what it can read and answers
// whether the bytes read whole and were of the right kind; false sets the file aside.
// `parse` is not called for a missing file or one that cannot be read.
EUserFile LoadUserFile(LPCWSTR path, const std::function<bool(const std::string& bytes)>& parse);

// For a file the program ships: Loaded when it reads and `parse` takes it; otherwise
// (something there that does not read, or bytes `parse` refuses) the user is told once
// and the file stays as it is.
EUserFile ReadShippedFile(LPCWSTR path, const std::function<bool(const std::string& bytes)>& parse);
