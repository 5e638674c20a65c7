// Shared by the file, INI and registry code of platform_sys. Everything here
// lives in platform::sys::fs (alias vxfs) so that unity builds, which join
// several .cpp files of the module, never see two helpers of the same name.
#pragma once

#include "winfile.h"
#include "kfile.h"

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace platform::sys::fs {

// Functions that say `using namespace vxfs;` see the whole module namespace too.
using namespace platform::sys;

// ---- text ---------------------------------------------------------------------------
std::string ToUtf8(std::wstring_view s);
std::wstring FromUtf8(std::string_view s);
inline std::string ToUtf8(LPCWSTR s) { return s ? ToUtf8(std::wstring_view(s)) : std::string(); }
// Case-insensitive comparisons as the file system and registry make them.
std::wstring FoldCase(std::wstring_view s);
bool EqualNoCase(std::wstring_view a, std::wstring_view b);
// Windows' buffer convention for functions returning a length: fits -> the
// length without NUL; too small -> the size needed including the NUL.
DWORD CopyOut(std::wstring_view s, LPWSTR buf, DWORD size);
// True when the bytes are valid UTF-8 (a sequence cut at the very end counts
// as valid when `partialEnd`, for samples of a longer file).
bool IsValidUtf8(std::string_view bytes, bool partialEnd = false);

// ---- errors -----------------------------------------------------------------------------
DWORD ErrnoToWin32(int err);
// errno after a failed call on `native`: ENOENT becomes ERROR_PATH_NOT_FOUND
// when the parent folder is missing too, else ERROR_FILE_NOT_FOUND.
DWORD PathErrno(int err, const std::string& native);
// Returns false after SetLastError(code), for one-line failure returns.
bool Fail(DWORD code);

// ---- paths --------------------------------------------------------------------------------
// The folder part of a native path ("." for a bare name, "/" for "/x").
std::string ParentOf(const std::string& native);
std::string BaseNameOf(const std::string& native);
// Resolves everything but the last component (case-insensitively) and keeps
// the last as given: for names about to be created or renamed to.
std::string NativePathForCreate(LPCWSTR path);
// Lexical absolute form with '/' separators (GetFullPathName's rules).
std::wstring FullPathOf(std::wstring_view path);
// The per-user configuration folder ($XDG_CONFIG_HOME/vexa or ~/.config/vexa).
std::string UserConfigDir();
std::string XdgConfigHome();
// A file name for any text: bytes outside [A-Za-z0-9._-] become %XX (UTF-8),
// a leading '.' too; very long results end in a hash instead.
std::string EscapeFileName(std::wstring_view name);
// mkdir -p; true when the folder exists afterwards.
bool MakeDirs(const std::string& native);

// ---- attributes and times --------------------------------------------------------------------
inline bool IsReadOnlyMode(mode_t mode) { return (mode & S_IWUSR) == 0; }
DWORD AttributesOf(const struct stat& st, std::string_view name);
FILETIME ToFileTime(const struct timespec& ts);
struct timespec FromFileTime(const FILETIME& ft);
void FillFindData(const struct stat& st, std::string_view name, WIN32_FIND_DATAW* data);

// ---- wildcards ------------------------------------------------------------------------------
// Windows' file-name matching: '*' and '?', case-insensitive, "*.*" matches
// every name, a trailing ".*" also matches names without extension, a
// trailing "." only names without one.
bool MatchFileSpec(std::wstring_view pattern, std::wstring_view name);
// Plain '*' / '?' matching, case-insensitive.
bool MatchWildcard(std::wstring_view pattern, std::wstring_view name);

// ---- whole files ------------------------------------------------------------------------------
// AtomicWriteFile; without `durable` the data is not forced to disk (the
// replacement is still all or nothing for the processes that read it).
bool ReplaceFileContent(LPCWSTR path, const void* data, size_t size, bool durable);
// Reads a whole file; false with last error set.
bool ReadWholeFile(const std::string& native, std::string* out);

}  // namespace platform::sys::fs

namespace vxfs = platform::sys::fs;
