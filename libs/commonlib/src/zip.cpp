// Zip archives over minizip. Unpacking checks every entry before writing any:
// names must stay inside the target folder and links are refused.
#include "commonlib/Zip.h"

#include "cl_internal.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <sys/stat.h>
#include <unistd.h>

using commonlib::detail::Native;
using commonlib::detail::Wide;

namespace {

// Packs files into zip archives, lists their entries and unpacks them. Unpacking goes over the
// archive twice: ListSafe checks every entry and records it, then UnpackFile writes them in the
// same order. Packing fills a temporary file beside the target and renames it at the end. Failures
// leave their reason in this string, which each thread has for itself, so LastError must be asked
// on the thread that made the call.
thread_local std::string t_error;

constexpr unsigned long long kMaxTotal = 4ull << 30;  // refuse archives that unpack beyond 4 GiB

// Returns false so that a caller can record the reason and give up in one statement.
bool Fail(const std::string& why)
{
    t_error = why;
    return false;
}

// Bytes that are not valid UTF-8 do not survive the way to wide text and back unchanged.
bool ValidUtf8(const std::string& s)
{
    return platform::text::WideToUtf8(platform::text::Utf8ToWide(s)) == s;
}

struct Entry {
    std::string name;  // relative, '/'-separated, UTF-8
    bool folder = false;
    bool executable = false;  // a program of a Unix archive: runnable once unpacked
    unsigned long long size = 0;
};

// The safe relative form of an entry name, or false.
bool SafeName(const std::string& raw, bool utf8Flag, std::string& out)
{
    // A name that is neither flagged nor valid as UTF-8 is read as GBK.
    std::string name = (utf8Flag || ValidUtf8(raw)) ? raw : platform::text::WideToUtf8(platform::text::GbkToWide(raw));
    // Done after decoding, because the second byte of a GBK character may have the value of a
    // backslash.
    for (char& c : name)
        if (c == '\\')
            c = '/';
    if (name.empty())
        return Fail("an entry without a name");
    if (name[0] == '/')
        return Fail("an absolute entry name: " + name);
    if (name.size() >= 2 && name[1] == ':')
        return Fail("an entry name with a drive: " + name);
    std::string clean;
    size_t at = 0;
    while (at <= name.size()) {
        size_t slash = name.find('/', at);
        std::string part = name.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        // Only a whole part of two dots is refused; "a..b" is an ordinary name.
        if (part == "..")
            return Fail("an entry name leaving the folder: " + name);
        // Empty and "." parts are dropped, so "./a//b/" becomes "a/b". The final slash is lost
        // too, which is why ListSafe tells folders by the raw name.
        if (!part.empty() && part != ".") {
            if (!clean.empty())
                clean += '/';
            clean += part;
        }
        if (slash == std::string::npos)
            break;
        at = slash + 1;
    }
    if (clean.empty())
        return Fail("an entry without a name");
    out = clean;
    return true;
}

// The high byte of version tells which system made the entry. For 3 and 19, Unix and macOS, the
// upper half of external_fa is a Unix mode: 0xA1FF0000 gives 0xA1FF, whose type bits 0xA000 mean a
// link.
bool IsLink(const unz_file_info64& info)
{
    unsigned long madeBy = info.version >> 8;
    unsigned long mode = info.external_fa >> 16;
    return (madeBy == 3 || madeBy == 19) && (mode & S_IFMT) == S_IFLNK;
}

bool ListSafe(unzFile zf, std::vector<Entry>& entries)
{
    unsigned long long total = 0;
    for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
        unz_file_info64 info;
        char name[4096];
        if (unzGetCurrentFileInfo64(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return Fail("a damaged entry");
        std::string raw(name);
        if (IsLink(info))
            return Fail("a symbolic link entry: " + raw);
        Entry e;
        e.folder = !raw.empty() && (raw.back() == '/' || raw.back() == '\\');
        // Bit 0x800 of the flags marks the name as UTF-8.
        if (!SafeName(raw, (info.flag & 0x800) != 0, e.name))
            return false;
        e.size = info.uncompressed_size;
        const unsigned long madeBy = info.version >> 8;
        // The owner's execute bit decides. Once written, the file becomes executable for those who
        // may read it: 0644 turns into 0755.
        e.executable = (madeBy == 3 || madeBy == 19) && ((info.external_fa >> 16) & S_IXUSR);
        total += e.size;
        if (total > kMaxTotal)
            return Fail("the archive unpacks too large");
        // Every entry is recorded, folders too, because UnpackFile finds its entry by position.
        entries.push_back(e);
    }
    return true;
}

// The target's folders must not be links that lead elsewhere.
bool NoLinkOnTheWay(const std::string& root, const std::string& relative)
{
    std::string path = root;
    size_t at = 0;
    while (true) {
        size_t slash = relative.find('/', at);
        if (slash == std::string::npos)
            return true;
        path += "/" + relative.substr(at, slash - at);
        // lstat, because stat would follow the link and describe what it points to.
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            return Fail("a link in the target folder: " + path);
        at = slash + 1;
    }
}

// A refusal by ListSafe comes before anything is written. A failure in the second pass leaves the
// files already unpacked in place.
bool UnpackFile(const std::string& zipNative, const std::string& folderNative)
{
    t_error.clear();
    unzFile zf = unzOpen64(zipNative.c_str());
    if (!zf)
        return Fail("not a zip archive: " + zipNative);
    std::vector<Entry> entries;
    bool ok = ListSafe(zf, entries);
    if (ok && !commonlib::detail::MakeFolders(folderNative))
        ok = Fail("cannot create " + folderNative);
    size_t index = 0;
    // index moves in the loop header, so the continue after a folder keeps it in step with the
    // archive.
    for (int rc = ok ? unzGoToFirstFile(zf) : UNZ_END_OF_LIST_OF_FILE; ok && rc == UNZ_OK;
         rc = unzGoToNextFile(zf), ++index) {
        const Entry& e = entries[index];
        if (!NoLinkOnTheWay(folderNative, e.name)) {
            ok = false;
            break;
        }
        std::string target = folderNative + "/" + e.name;
        if (e.folder) {
            if (!commonlib::detail::MakeFolders(target))
                ok = Fail("cannot create " + target);
            continue;
        }
        if (unzOpenCurrentFile(zf) != UNZ_OK) {
            ok = Fail("cannot read " + e.name);
            break;
        }
        // The entry is collected in memory and written only after its CRC has been checked, so a
        // damaged one does not replace an existing file.
        std::string bytes;
        char buf[65536];
        int n;
        while ((n = unzReadCurrentFile(zf, buf, sizeof buf)) > 0) {
            bytes.append(buf, size_t(n));
            // ListSafe added up declared sizes, so an entry that yields more than it declared is
            // stopped. The -1 makes it count as damaged below.
            if (bytes.size() > e.size) {
                n = -1;
                break;
            }
        }
        // Closing checks the CRC of what was read.
        if (unzCloseCurrentFile(zf) != UNZ_OK || n < 0) {
            ok = Fail("a damaged entry: " + e.name);
            break;
        }
        struct stat st;
        if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            ok = Fail("the target is a link: " + target);
            break;
        }
        if (!commonlib::detail::MakeParentFolders(target) ||
            !platform::sys::AtomicWriteFile(Wide(target).c_str(), bytes)) {
            ok = Fail("cannot write " + target);
            break;
        }
        // Only the execute bits are taken from the archive: never set-id bits or wider rights.
        if (e.executable && ::stat(target.c_str(), &st) == 0)
            ::chmod(target.c_str(), (st.st_mode & 0777) | ((st.st_mode & 0444) >> 2));
    }
    // Failures break out of the loop instead of returning, so that the archive is closed here.
    unzClose(zf);
    return ok;
}

}  // namespace

BOOL CMyZip::Zip_UnPackFiles(const wchar_t* zipPath, const wchar_t* folder, HWND)
{
    if (!zipPath || !folder || !*folder)
        return FALSE;
    return UnpackFile(Native(zipPath), Native(folder)) ? TRUE : FALSE;
}

// minizip opens archives by name, so the bytes go through a temporary file, which is removed
// whether unpacking worked or not.
BOOL CMyZip::UnPackBuffer(const void* data, size_t size, const wchar_t* folder)
{
    if (!data || !size || !folder)
        return FALSE;
    // An array and not a pointer to a literal: mkstemp writes the chosen name into it.
    char tmpl[] = "/tmp/vexa-zip-XXXXXX";
    int fd = ::mkstemp(tmpl);
    if (fd < 0)
        return FALSE;
    // A short write counts as a failure, as the archive would be cut off.
    bool written = ::write(fd, data, size) == ssize_t(size);
    ::close(fd);
    bool ok = written && UnpackFile(tmpl, Native(folder));
    ::unlink(tmpl);
    return ok ? TRUE : FALSE;
}

BOOL CMyZip::Zip_PackFiles(const wchar_t* zipPath, const wchar_t* baseFolder,
                           const std::vector<std::wstring>& relativeNames)
{
    t_error.clear();
    if (!zipPath || !baseFolder)
        return FALSE;
    std::string target = Native(zipPath);
    // An existing archive stays untouched until the new one is complete; the name next to it keeps
    // rename on the same file system.
    std::string tmp = target + ".packing";
    zipFile zf = zipOpen64(tmp.c_str(), APPEND_STATUS_CREATE);
    if (!zf)
        return Fail("cannot create " + target) ? TRUE : FALSE;
    std::string base = Native(baseFolder);
    bool ok = true;
    for (const std::wstring& rel : relativeNames) {
        std::string bytes;
        std::string name = commonlib::detail::Utf8(rel);
        if (!commonlib::detail::ReadRawFile(base + "/" + Native(rel.c_str()), bytes)) {
            ok = Fail("cannot read " + name);
            break;
        }
        zip_fileinfo zi{};
        // Negative window bits give raw deflate data, as zip needs. 0x800 marks the name as UTF-8,
        // which ListSafe reads back, and the last 1 turns on zip64.
        if (zipOpenNewFileInZip4_64(zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr,
                                    0, 0, 0x800, 1) != ZIP_OK ||
            zipWriteInFileInZip(zf, bytes.data(), unsigned(bytes.size())) != ZIP_OK ||
            zipCloseFileInZip(zf) != ZIP_OK) {
            ok = Fail("cannot add " + name);
            break;
        }
    }
    // Runs after a failed entry too, to release the handle. Its result counts, because closing
    // writes the central directory, without which the archive cannot be read.
    if (zipClose(zf, nullptr) != ZIP_OK)
        ok = false;
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0)
        ok = Fail("cannot replace " + target);
    if (!ok)
        ::unlink(tmp.c_str());
    return ok ? TRUE : FALSE;
}

// Gives the names as stored, without SafeName's decoding or checks. A damaged entry ends the list
// early, still with TRUE and the names found so far.
BOOL CMyZip::ListEntries(const wchar_t* zipPath, std::vector<std::string>& names)
{
    names.clear();
    unzFile zf = zipPath ? unzOpen64(Native(zipPath).c_str()) : nullptr;
    if (!zf)
        return FALSE;
    for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
        unz_file_info64 info;
        char name[4096];
        if (unzGetCurrentFileInfo64(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        names.push_back(name);
    }
    unzClose(zf);
    return TRUE;
}

std::string CMyZip::LastError() { return t_error; }
