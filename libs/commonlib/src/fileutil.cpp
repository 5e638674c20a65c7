// File and folder helpers.
#include "commonlib/FileUtil.h"

#include "commonlib/CodeFile.h"
#include "cl_internal.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace commonlib::detail {

// Supplies raw file reading and folder creation to the library's sources, and path, save and
// delete helpers to its callers. Reads and saves offered to callers go through CCodeFile, so
// sealed and scrambled files are handled without their noticing, whereas ReadRawFile returns the
// bytes as stored. Windows-style paths are turned into native ones before they reach system calls.
bool ReadRawFile(const std::string& nativePath, std::string& bytes)
{
    int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // Checked on the open descriptor, so the answer concerns the very file that is read. Folders
    // and devices are refused.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    std::string out;
    // Only a hint: the loop reads until the end, so a file that grows meanwhile is still taken in.
    out.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    bytes.swap(out);
    return true;
}

bool MakeFolders(const std::string& nativeFolder)
{
    if (nativeFolder.empty())
        return true;
    struct stat st;
    if (::stat(nativeFolder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    // Makes each level in turn: "/a/b" gives "/a", then "/a/b". Starting at 1 skips the leading
    // slash. EEXIST is accepted, as a parent or another process may already have made it; the
    // final stat rejects a plain file of that name.
    for (size_t at = 1; at <= nativeFolder.size(); ++at) {
        if (at == nativeFolder.size() || nativeFolder[at] == '/') {
            std::string part = nativeFolder.substr(0, at);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    return ::stat(nativeFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeParentFolders(const std::string& nativePath)
{
    size_t slash = nativePath.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return true;
    return MakeFolders(nativePath.substr(0, slash));
}

}  // namespace commonlib::detail

using commonlib::detail::Native;

namespace {

// The folder part of a Windows-style path: up to its last separator.
std::wstring FolderPart(const wchar_t* path)
{
    // "C:\x\y.txt" gives "C:\x", and a path ending in a separator gives the whole folder before
    // it.
    std::wstring p = path ? path : L"";
    size_t cut = p.find_last_of(L"/\\");
    return cut == std::wstring::npos ? std::wstring() : p.substr(0, cut);
}

// lstat keeps links from being followed: the link goes, its target stays. Something already gone
// counts as success.
bool RemoveTree(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(path.c_str()) == 0;
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return false;
    bool ok = true;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        // The call stands before "&& ok" so that one failure does not stop the remaining entries
        // from being deleted.
        ok = RemoveTree(path + "/" + name) && ok;
    }
    ::closedir(dir);
    return ::rmdir(path.c_str()) == 0 && ok;
}

}  // namespace

// The last component is taken for a file name: "a/b" makes only "a", while "a/b/" makes both. A
// bare name needs no folder.
BOOL _tcheck_if_mkdir(const wchar_t* path)
{
    std::wstring folder = FolderPart(path);
    if (folder.empty())
        return TRUE;
    return commonlib::detail::MakeFolders(Native(folder.c_str())) ? TRUE : FALSE;
}

BOOL tcheck_if_mkdir(const char* path)
{
    return path ? _tcheck_if_mkdir(commonlib::detail::Wide(path).c_str()) : FALSE;
}

// Refuses an empty path, the root and the current folder, since everything below the path is
// deleted.
BOOL DeleteDirectory(const wchar_t* path)
{
    if (!path || !*path)
        return FALSE;
    std::string native = Native(path);
    if (native.empty() || native == "/" || native == ".")
        return FALSE;
    return RemoveTree(native) ? TRUE : FALSE;
}

bool SaveToFile(const wchar_t* path, const char* data, size_t length, bool append)
{
    if (!path || !*path || (!data && length))
        return false;
    std::string bytes(data ? data : "", length);
    // Appending rewrites the whole file, because a sealed one cannot be extended in place. A
    // missing file counts as empty.
    if (append) {
        std::string old;
        if (CCodeFile::ReadPlainFile(path, old))
            bytes = old + bytes;
    }
    return CCodeFile::WritePlainFile(path, bytes);
}

bool SaveToFile(const char* path, const char* data, size_t length, bool append)
{
    return path && SaveToFile(commonlib::detail::Wide(path).c_str(), data, length, append);
}

bool ReadFileToString(const wchar_t* path, std::string& bytes) { return CCodeFile::ReadPlainFile(path, bytes); }

CString GetPathOrURLShortName(const CString& pathOrUrl)
{
    std::wstring s = pathOrUrl.GetString();
    // The query goes first, as it may contain slashes: "h/b.txt?u=/1" gives "b.txt", not "1".
    size_t cut = s.find_first_of(L"?#");
    if (cut != std::wstring::npos)
        s = s.substr(0, cut);
    size_t slash = s.find_last_of(L"/\\");
    if (slash != std::wstring::npos)
        s = s.substr(slash + 1);
    return CString(s.c_str());
}

// Accepts ASCII letters, digits, '.', '_' and '-' only. With no separators and no leading dot,
// "..", ".x" and "a/b" are refused while "a.b-1" passes.
bool IsPlainFileCode(const CString& StrCode)
{
    if (StrCode.IsEmpty() || StrCode[0] == L'.')
        return false;
    for (int i = 0; i < StrCode.GetLength(); ++i) {
        const wchar_t c = StrCode[i];
        const bool bPlain = (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') ||
                            c == L'.' || c == L'_' || c == L'-';
        if (!bPlain)
            return false;
    }
    return true;
}

// Drops the characters Windows forbids in names: "a:b?.txt" becomes "ab.txt". The result can be
// empty.
void RemoveFileNameSpecSym(CString& fileName)
{
    std::wstring out;
    for (const wchar_t* p = fileName.GetString(); *p; ++p)
        if (!std::wcschr(L"\\/:*?\"<>|", *p))
            out += *p;
    fileName = out.c_str();
}
