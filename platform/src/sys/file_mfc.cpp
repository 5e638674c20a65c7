// CFile, CStdioFile, CFileFind and CFileException over the Win32 file calls.
#include "afxfile.h"
#include "file_internal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <fcntl.h>
#include <unistd.h>

// Builds the MFC file classes on the Win32 calls. CFile is a thin layer that turns failed calls
// into CFileException. CStdioFile adds a read-ahead buffer, newline translation and text encoding;
// its unread bytes lie in m_buf from m_pos on, so the handle's position runs ahead of the logical
// one until DropBuffer seeks back, which must happen before each write or seek. Its encoding is
// settled once, by the first line read or string written. CFileFind walks a folder one entry
// ahead, so it can tell whether more follow.
IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)
IMPLEMENT_DYNAMIC(CFileFind, CObject)
IMPLEMENT_DYNAMIC(CFileException, CException)

namespace platform::sys::fs {
namespace {

// Without a separator both searches give -1, so Mid(0) returns the whole text. A path that ends in
// a separator gives an empty name.
CString LastComponent(const CString& path)
{
    int slash = std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
    return path.Mid(slash + 1);
}

// Only the last dot counts: "a.tar.gz" becomes "a.tar", and ".profile" becomes empty.
CString WithoutExtension(const CString& name)
{
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? name : name.Left(dot);
}

#ifdef AFXFILE_HAS_CTIME
// A zero FILETIME means no time is known and maps to an empty CTime instead of a date in 1601.
// Fractions of a second are dropped.
CTime FileTimeToCTime(const FILETIME& ft)
{
    if (ft.dwLowDateTime == 0 && ft.dwHighDateTime == 0)
        return CTime();
    return CTime(static_cast<time_t>(FromFileTime(ft).tv_sec));
}
#endif

// The content's encoding from its first bytes: the code page and the length
// of its byte-order mark; `fallback` (0: UTF-8 when valid, else GBK) without one.
UINT SniffEncoding(std::string_view head, bool complete, UINT fallback, size_t* bomLength)
{
    *bomLength = 0;
    if (head.size() >= 3 && static_cast<unsigned char>(head[0]) == 0xEF && static_cast<unsigned char>(head[1]) == 0xBB &&
        static_cast<unsigned char>(head[2]) == 0xBF) {
        *bomLength = 3;
        return CP_UTF8;
    }
    if (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF && static_cast<unsigned char>(head[1]) == 0xFE) {
        *bomLength = 2;
        return CP_UTF16LE;
    }
    if (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFE && static_cast<unsigned char>(head[1]) == 0xFF) {
        *bomLength = 2;
        return CP_UTF16BE;
    }
    // A byte-order mark has already won by this point, so a code page set by the caller only
    // decides for content without one.
    if (fallback)
        return fallback;
    // When the sample is not the complete content, its last character may be cut in half, and that
    // must not count against UTF-8. Plain ASCII is valid UTF-8 and so ends up there too.
    return IsValidUtf8(head, !complete) ? CP_UTF8 : CP_GBK;
}

// How much content the encoding guess may see. A file whose first non-ASCII character comes later
// than this is taken for UTF-8.
constexpr size_t kSniffBytes = 65536;

// The first bytes of the file behind a handle, also for a write-only handle.
std::string FileHead(HANDLE h, size_t n)
{
    std::string head(n, '\0');
    auto file = LookupAs<KFile>(h);
    if (!file)
        return std::string();
    // pread leaves the handle's position alone, which matters because WriteEncoded calls this just
    // before writing. On a write-only handle it fails, and the file is opened a second time by
    // path for reading.
    ssize_t got = pread(file->fd, head.data(), n, 0);
    if (got < 0 && !file->path.empty()) {
        int fd = open(file->path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            got = pread(fd, head.data(), n, 0);
            close(fd);
        }
    }
    head.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return head;
}

}  // namespace
}  // namespace platform::sys::fs

// ---- CFileException ----------------------------------------------------------------------
CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName)
{
}

CFileException::~CFileException() = default;

// Folds many Win32 codes into the few MFC causes. Callers that need the exact reason find it in
// m_lOsError. Codes not listed become genericException.
int PASCAL CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_HANDLE:
    case ERROR_NO_MORE_FILES: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_SAME_DEVICE:
    case ERROR_BAD_NETPATH:
    case ERROR_DUP_NAME:
    case ERROR_BUFFER_OVERFLOW:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_LEVEL:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_WRITE_FAULT:
    case ERROR_FILE_EXISTS:
    case ERROR_CANNOT_MAKE:
    case ERROR_BUSY:
    case ERROR_ALREADY_EXISTS: return accessDenied;
    case ERROR_CURRENT_DIRECTORY:
    case ERROR_DIR_NOT_EMPTY: return removeCurrentDir;
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_GEN_FAILURE:
    case ERROR_OPERATION_ABORTED:
    case ERROR_IO_INCOMPLETE:
    case ERROR_IO_PENDING: return hardIO;
    case ERROR_SEEK:
    case ERROR_READ_FAULT:
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION:
    case ERROR_NOT_LOCKED: return lockViolation;
    case ERROR_HANDLE_EOF: return endOfFile;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return diskFull;
    default: return genericException;
    }
}

// The counterpart for C library errors. The mappings differ in places: EBADF gives invalidFile,
// whereas ERROR_INVALID_HANDLE above gives fileNotFound.
int PASCAL CFileException::ErrnoToException(int nErrno)
{
    switch (nErrno) {
    case EPERM:
    case EACCES: return accessDenied;
    case EBADF: return invalidFile;
    case EDEADLK: return sharingViolation;
    case EMFILE: return tooManyOpenFiles;
    case ENOENT:
    case ENFILE: return fileNotFound;
    case ENOSPC: return diskFull;
    case EINVAL:
    case EIO: return hardIO;
    default: return genericException;
    }
}

void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName)
{
    AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

// m_lOsError then holds an errno value, not a Win32 code, so it must not be read as one.
void PASCAL CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName)
{
    AfxThrowFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0)
        return FALSE;
    // Indexed directly by m_cause, so the order must match the cause values. A new cause needs its
    // text at the same place.
    static const wchar_t* const kText[] = {
        L"No error occurred.",
        L"An unknown error occurred while accessing %1.",
        L"%1 was not found.",
        L"%1 contains an invalid path.",
        L"%1 could not be opened because there are too many open files.",
        L"Access to %1 was denied.",
        L"An invalid file handle was associated with %1.",
        L"%1 could not be removed because it is the current directory.",
        L"%1 could not be created because the directory is full.",
        L"Seek failed on %1.",
        L"A hardware I/O error was reported while accessing %1.",
        L"A sharing violation occurred while accessing %1.",
        L"A locking violation occurred while accessing %1.",
        L"Disk full while accessing %1.",
        L"An attempt was made to access %1 past its end.",
    };
    int cause = m_cause >= 0 && m_cause < static_cast<int>(std::size(kText)) ? m_cause : genericException;
    std::wstring text = kText[cause];
    size_t at = text.find(L"%1");
    if (at != std::wstring::npos)
        text.replace(at, 2, m_strFileName.IsEmpty() ? L"an unnamed file" : m_strFileName.GetString());
    // Leaves room for the terminating NUL. Long text is cut: a buffer of 10 receives 9 characters
    // and the NUL, and a buffer of 1 receives only the NUL.
    size_t n = std::min(text.size(), static_cast<size_t>(nMaxError - 1));
    std::wmemcpy(lpszError, text.data(), n);
    lpszError[n] = 0;
    return TRUE;
}

void AFXAPI AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    // Allocated on the heap because MFC handlers catch a pointer and release it with Delete.
    THROW(new CFileException(cause, lOsError, lpszFileName));
}

// ---- CFile ------------------------------------------------------------------------------------
CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// Wraps a handle without taking it over: the destructor leaves it open. An explicit Close still
// closes it.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
    CFileException e;
    // Open reports into a local exception object, whose values are copied into the one that is
    // thrown. The caller never sees a half-opened file.
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete) {
        // A destructor must not let an exception out, as that would end the program. Code that
        // wants to know about a failed close has to call Close itself.
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Abort is virtual, so a CStdioFile that is reopened also drops what it had buffered from the
    // old file.
    if (m_hFile != hFileNull)
        Abort();
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    // Fills the caller's exception, if there is one, and sets the last error too, so both ways of
    // asking give the same code. The name is stored as it was passed in.
    auto fail = [&](DWORD err) {
        if (pError) {
            pError->m_lOsError = static_cast<LONG>(err);
            pError->m_cause = CFileException::OsErrorToException(static_cast<LONG>(err));
            pError->m_strFileName = lpszFileName;
        }
        SetLastError(err);
        return FALSE;
    };
    if (!lpszFileName || !*lpszFileName)
        return fail(ERROR_INVALID_NAME);
    DWORD access;
    // The low two bits hold the access mode. The combination 3 is no mode and is refused before
    // anything on disk is touched.
    switch (nOpenFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default: return fail(ERROR_INVALID_PARAMETER);
    }
    DWORD share;
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: share = 0; break;
    }
    // modeNoTruncate counts only together with modeCreate: both keep existing content, modeCreate
    // alone empties it, and without modeCreate the file must exist.
    DWORD disposition = (nOpenFlags & modeCreate) ? ((nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS)
                                                  : OPEN_EXISTING;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (nOpenFlags & osWriteThrough)
        attributes |= FILE_FLAG_WRITE_THROUGH;
    HANDLE h = CreateFileW(lpszFileName, access, share, nullptr, disposition, attributes, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return fail(GetLastError());
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    // Stored in absolute form, so a later change of the current folder does not alter which file
    // GetStatus looks at.
    m_strFileName = vxfs::FullPathOf(lpszFileName).c_str();
    return TRUE;
}

// Fewer bytes than asked, down to zero, mean the end of the file and are not an error. Only a
// failed call throws.
UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    DWORD got = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &got, nullptr))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return got;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    DWORD written = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &written, nullptr))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    // Covers a call that succeeds with a short count. There is no system code for that, so -1 goes
    // into the exception.
    if (written != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LARGE_INTEGER dist, pos;
    dist.QuadPart = lOff;
    // An nFrom that is neither current nor end counts as begin, while CMemFile::Seek throws for
    // unknown values.
    DWORD method = nFrom == current ? FILE_CURRENT : nFrom == end ? FILE_END : FILE_BEGIN;
    if (!SetFilePointerEx(m_hFile, dist, &pos, method))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(pos.QuadPart);
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER zero, pos;
    zero.QuadPart = 0;
    // Moving by zero from the current position changes nothing and returns where it is.
    if (!SetFilePointerEx(m_hFile, zero, &pos, FILE_CURRENT))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(pos.QuadPart);
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_hFile, &size))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    // SetEndOfFile works at the current position, so the file is left positioned at its new end.
    // Seek is virtual, which makes a CStdioFile drop its read-ahead first.
    Seek(static_cast<LONGLONG>(dwNewLen), begin);
    if (!SetEndOfFile(m_hFile))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

void CFile::Flush()
{
    if (m_hFile == hFileNull)
        return;
    if (!FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

void CFile::Close()
{
    // The handle is forgotten before anything is thrown, so neither the destructor nor a second
    // Close tries it again. The name is copied before it is emptied because the exception still
    // needs it.
    bool error = false;
    if (m_hFile != hFileNull)
        error = !platform::sys::RemoveObject(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    CString name = m_strFileName;
    m_strFileName.Empty();
    if (error)
        CFileException::ThrowOsError(ERROR_INVALID_HANDLE, name);
}

// Like Close, but a handle that cannot be removed is ignored, so it can be used while another
// error is being handled.
void CFile::Abort()
{
    if (m_hFile != hFileNull)
        platform::sys::RemoveObject(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

void CFile::LockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    if (!LockFile(m_hFile, static_cast<DWORD>(dwPos), static_cast<DWORD>(dwPos >> 32), static_cast<DWORD>(dwCount),
                  static_cast<DWORD>(dwCount >> 32)))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

void CFile::UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    if (!UnlockFile(m_hFile, static_cast<DWORD>(dwPos), static_cast<DWORD>(dwPos >> 32), static_cast<DWORD>(dwCount),
                    static_cast<DWORD>(dwCount >> 32)))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

CFile* CFile::Duplicate() const
{
    if (m_hFile == hFileNull)
        return nullptr;
    HANDLE h = platform::sys::DuplicateObject(m_hFile);
    if (!h)
        CFileException::ThrowOsError(ERROR_INVALID_HANDLE, m_strFileName);
    CFile* copy = new CFile(h);
    // The wrapping constructor does not take ownership, but the duplicated handle belongs to the
    // copy alone. The caller owns the returned object, which is a plain CFile.
    copy->m_bCloseOnDelete = TRUE;
    copy->m_strFileName = m_strFileName;
    return copy;
}

CString CFile::GetFilePath() const { return m_strFileName; }
CString CFile::GetFileName() const { return vxfs::LastComponent(m_strFileName); }
CString CFile::GetFileTitle() const { return vxfs::WithoutExtension(GetFileName()); }
void CFile::SetFilePath(LPCTSTR lpszNewName) { m_strFileName = lpszNewName; }

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    // A known name is looked up by path, which also fills m_szFullName. Only a wrapped handle
    // without a name is queried directly, and its full name stays empty.
    if (!m_strFileName.IsEmpty())
        return GetStatus(m_strFileName, rStatus);
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(m_hFile, &info))
        return FALSE;
    rStatus.m_size = (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // The mask keeps the low seven attribute bits, since m_attribute is a single byte.
    // FILE_ATTRIBUTE_NORMAL is 0x80 and drops out, so an ordinary file shows 0.
    rStatus.m_attribute = static_cast<BYTE>(info.dwFileAttributes & 0x7F);
    rStatus.m_padding = 0;
    rStatus.m_szFullName[0] = 0;
#ifdef AFXFILE_HAS_CTIME
    rStatus.m_ctime = vxfs::FileTimeToCTime(info.ftCreationTime);
    rStatus.m_atime = vxfs::FileTimeToCTime(info.ftLastAccessTime);
    rStatus.m_mtime = vxfs::FileTimeToCTime(info.ftLastWriteTime);
#endif
    return TRUE;
}

BOOL PASCAL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!lpszFileName || !GetFileAttributesExW(lpszFileName, GetFileExInfoStandard, &data))
        return FALSE;
    std::wstring full = vxfs::FullPathOf(lpszFileName);
    // The target array is fixed in size; longer paths are cut so that the NUL still fits.
    size_t n = std::min(full.size(), static_cast<size_t>(_MAX_PATH - 1));
    std::wmemcpy(rStatus.m_szFullName, full.data(), n);
    rStatus.m_szFullName[n] = 0;
    rStatus.m_size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    rStatus.m_attribute = static_cast<BYTE>(data.dwFileAttributes & 0x7F);
    rStatus.m_padding = 0;
#ifdef AFXFILE_HAS_CTIME
    rStatus.m_ctime = vxfs::FileTimeToCTime(data.ftCreationTime);
    rStatus.m_atime = vxfs::FileTimeToCTime(data.ftLastAccessTime);
    rStatus.m_mtime = vxfs::FileTimeToCTime(data.ftLastWriteTime);
#endif
    return TRUE;
}

void PASCAL CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName)
{
    if (!MoveFileW(lpszOldName, lpszNewName))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszOldName);
}

void PASCAL CFile::Remove(LPCTSTR lpszFileName)
{
    if (!DeleteFileW(lpszFileName))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
}

// ---- CStdioFile -----------------------------------------------------------------------------
CStdioFile::CStdioFile() = default;

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile() = default;

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // State from an earlier file must go before the base class opens the new one. The open itself
    // does not read ahead.
    m_buf.clear();
    m_pos = 0;
    m_eof = false;
    m_pending.clear();
    m_bDecided = false;
    m_bText = !(nOpenFlags & typeBinary);
    // Zero means the encoding is open and will be guessed from the content. typeUnicode wins if
    // both encoding flags are given.
    m_nCodePage = (nOpenFlags & typeUnicode) ? CP_UTF16LE : (nOpenFlags & typeUTF8) ? CP_UTF8 : 0;
    // The type bits concern only this class and are removed before the base class sees the flags.
    return CFile::Open(lpszFileName, nOpenFlags & ~(typeText | typeBinary | typeUnicode | typeUTF8), pError);
}

// Takes effect at the next line read or string written, which checks the encoding again. At the
// start of a file a byte-order mark still overrides this choice; further on, reading keeps it.
void CStdioFile::SetCodePage(UINT nCodePage)
{
    m_nCodePage = nCodePage;
    m_bDecided = false;
}

// Appends the next block behind the unread bytes and returns false at the end of the file.
// Consumed bytes are cut off first and m_pos goes back to 0, so offsets and views into m_buf taken
// before the call are no longer valid.
bool CStdioFile::FillBuffer()
{
    if (m_eof)
        return false;
    if (m_pos > 0) {
        m_buf.erase(0, m_pos);
        m_pos = 0;
    }
    size_t old = m_buf.size();
    m_buf.resize(old + 65536);
    // The base version is named explicitly, because the virtual Read is the buffered one that
    // calls this method.
    UINT got = CFile::Read(m_buf.data() + old, 65536);
    m_buf.resize(old + got);
    if (got == 0)
        m_eof = true;
    return got > 0;
}

// Makes the handle's position equal the logical one again. If 65536 bytes were fetched and 100
// consumed, it seeks back by 65436. Without this, a write would land behind the read-ahead. It
// also clears m_eof, so reading can resume after a write or seek.
void CStdioFile::DropBuffer()
{
    size_t unread = m_buf.size() - m_pos;
    m_buf.clear();
    m_pos = 0;
    m_eof = false;
    m_pending.clear();
    if (unread && m_hFile != hFileNull)
        CFile::Seek(-static_cast<LONGLONG>(unread), current);
}

void CStdioFile::DetectEncoding()
{
    if (m_bDecided)
        return;
    m_bDecided = true;
    bool atStart = GetPosition() == 0;
    // Collects up to kSniffBytes unread bytes or everything up to the end. They stay in the buffer
    // and are read from there afterwards, so nothing is fetched twice.
    while (m_buf.size() - m_pos < vxfs::kSniffBytes && FillBuffer()) {
    }
    std::string_view head(m_buf.data() + m_pos, m_buf.size() - m_pos);
    size_t bom = 0;
    // m_eof tells whether the sample is the whole rest of the file or may stop in the middle of a
    // character.
    UINT cp = vxfs::SniffEncoding(head, m_eof, m_nCodePage, &bom);
    if (!atStart) {
        // Mid-file: no byte-order mark to skip; keep a given code page.
        bom = 0;
        if (m_nCodePage)
            cp = m_nCodePage;
    }
    // Stepping over the mark keeps it out of the first line's text.
    m_pos += bom;
    m_nCodePage = cp;
}

// Collects the raw bytes of one line including its newline, refilling the buffer as needed. A last
// line without newline still counts; false means that nothing was left.
bool CStdioFile::ReadLineBytes(std::string& line)
{
    line.clear();
    const bool wide = m_nCodePage == CP_UTF16LE || m_nCodePage == CP_UTF16BE;
    for (;;) {
        if (wide) {
            const char nl0 = m_nCodePage == CP_UTF16LE ? '\n' : '\0';
            const char nl1 = m_nCodePage == CP_UTF16LE ? '\0' : '\n';
            size_t i = m_pos;
            // Moves in whole UTF-16 units. In little-endian text the bytes 41 0A 00 42 are two
            // characters, yet the middle pair looks like a newline; a bytewise search would split
            // the line there.
            for (; i + 1 < m_buf.size(); i += 2) {
                if (m_buf[i] == nl0 && m_buf[i + 1] == nl1) {
                    line.append(m_buf, m_pos, i + 2 - m_pos);
                    m_pos = i + 2;
                    return true;
                }
            }
            // At most one odd byte stays in the buffer. FillBuffer moves it to the front, where it
            // joins its other half from the next block.
            line.append(m_buf, m_pos, i - m_pos);
            m_pos = i;
        } else {
            // A bytewise search is right here because neither UTF-8 nor GBK uses 0x0A inside a
            // multi-byte character.
            size_t nl = m_buf.find('\n', m_pos);
            if (nl != std::string::npos) {
                line.append(m_buf, m_pos, nl + 1 - m_pos);
                m_pos = nl + 1;
                return true;
            }
            line.append(m_buf, m_pos, std::string::npos);
            m_pos = m_buf.size();
        }
        if (!FillBuffer()) {
            // An odd byte left at the end of a UTF-16 file is passed on to the decoder, not
            // dropped.
            if (m_pos < m_buf.size()) {
                line.append(m_buf, m_pos, std::string::npos);
                m_pos = m_buf.size();
            }
            return !line.empty();
        }
    }
}

// Returns one line without its newline. An empty line gives TRUE with an empty string, so only the
// return value tells the end of the file.
BOOL CStdioFile::ReadString(CString& rString)
{
    rString.Empty();
    std::wstring line;
    // The other overload may have returned only the start of a line. Its rest comes first, so that
    // mixing the two calls loses no text.
    if (!m_pending.empty()) {
        line.swap(m_pending);
    } else {
        DetectEncoding();
        std::string bytes;
        if (!ReadLineBytes(bytes))
            return FALSE;
        line = platform::text::DecodeCodePage(m_nCodePage, bytes);
        // In text mode "ab\r\n" becomes "ab\n" here and "ab" below. In binary mode the '\r' stays
        // at the end of the string.
        if (m_bText && line.size() >= 2 && line.compare(line.size() - 2, 2, L"\r\n") == 0)
            line.erase(line.size() - 2, 1);
    }
    if (!line.empty() && line.back() == L'\n')
        line.pop_back();
    rString = line;
    return TRUE;
}

// Works like fgets: the newline is kept, and a line that does not fit is handed out in pieces.
// With nMax 4, "abcdef\n" arrives as "abc", "def" and "\n". With nMax 1 the result is empty and
// nothing is consumed. Null means the end of the file.
LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax)
{
    if (!lpsz || nMax == 0)
        return nullptr;
    if (m_pending.empty()) {
        DetectEncoding();
        std::string bytes;
        if (!ReadLineBytes(bytes))
            return nullptr;
        m_pending = platform::text::DecodeCodePage(m_nCodePage, bytes);
        if (m_bText && m_pending.size() >= 2 && m_pending.compare(m_pending.size() - 2, 2, L"\r\n") == 0)
            m_pending.erase(m_pending.size() - 2, 1);
    }
    size_t n = std::min(m_pending.size(), static_cast<size_t>(nMax - 1));
    std::wmemcpy(lpsz, m_pending.data(), n);
    lpsz[n] = 0;
    m_pending.erase(0, n);
    return lpsz;
}

// Writes text in the file's encoding, which is settled on the first call unless a line read has
// done so already. Content that is already there decides; an empty file takes the chosen code
// page, or UTF-8 if none was chosen.
void CStdioFile::WriteEncoded(const std::wstring& text)
{
    DropBuffer();
    if (!m_bDecided) {
        m_bDecided = true;
        ULONGLONG length = CFile::GetLength();
        UINT cp = m_nCodePage;
        if (length > 0) {
            // Appending to existing text: keep its encoding.
            std::string head = vxfs::FileHead(m_hFile, std::min<ULONGLONG>(length, vxfs::kSniffBytes));
            size_t bom = 0;
            // The sample is complete only when it is as long as the file. Otherwise its last
            // character may be cut.
            cp = vxfs::SniffEncoding(head, head.size() == length, m_nCodePage, &bom);
        } else if (cp == 0) {
            cp = CP_UTF8;
        }
        m_nCodePage = cp;
        // The mark belongs only at the very start of a new file. Appended text must not carry one,
        // as it would show up as a character in the middle.
        if (length == 0 && cp == CP_UTF16LE && CFile::GetPosition() == 0)
            CFile::Write("\xFF\xFE", 2);
    }
    std::string bytes = platform::text::EncodeCodePage(m_nCodePage, text);
    CFile::Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

void CStdioFile::WriteString(LPCTSTR lpsz)
{
    if (!lpsz)
        AfxThrowInvalidArgException();
    std::wstring text;
    // Newlines are expanded before encoding. Inserting a single byte afterwards would shift all
    // following pairs of UTF-16 text.
    for (const wchar_t* p = lpsz; *p; ++p) {
        if (*p == L'\n' && m_bText)
            text += L'\r';
        text += *p;
    }
    WriteEncoded(text);
}

// Delivers bytes without decoding them; in text mode each "\r\n" becomes "\n". The count returned
// is of bytes stored, so it can be smaller than the number consumed from the file.
UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    auto* out = static_cast<char*>(lpBuf);
    UINT done = 0;
    m_pending.clear();
    while (done < nCount) {
        if (m_pos >= m_buf.size() && !FillBuffer())
            break;
        char c = m_buf[m_pos];
        if (m_bText && c == '\r') {
            if (m_pos + 1 >= m_buf.size())
                FillBuffer();  // look ahead for "\r\n"; keeps the '\r' at m_pos
            // Only the '\r' is skipped here; the next round stores the '\n'. A '\r' followed by
            // something else, or standing at the end of the file, is kept.
            if (m_pos + 1 < m_buf.size() && m_buf[m_pos + 1] == '\n') {
                ++m_pos;
                continue;
            }
        }
        out[done++] = c;
        ++m_pos;
    }
    return done;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    DropBuffer();
    if (!m_bText) {
        CFile::Write(lpBuf, nCount);
        return;
    }
    const char* in = static_cast<const char*>(lpBuf);
    std::string bytes;
    // A starting guess of one newline per 16 bytes; the string grows beyond it if needed.
    bytes.reserve(nCount + nCount / 16);
    for (UINT i = 0; i < nCount; ++i) {
        if (in[i] == '\n')
            bytes += '\r';
        bytes += in[i];
    }
    CFile::Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    // Must come first: a move relative to the current position has to start from the logical one,
    // not from the end of the read-ahead.
    DropBuffer();
    return CFile::Seek(lOff, nFrom);
}

// Takes the unread bytes off the handle's position. With 65536 fetched and 100 consumed the result
// is 100.
ULONGLONG CStdioFile::GetPosition() const
{
    return CFile::GetPosition() - (m_buf.size() - m_pos);
}

void CStdioFile::Flush()
{
    // Nothing is held back on writing; a read-ahead is given back.
    if (m_hFile != hFileNull)
        DropBuffer();
}

// The read-ahead is simply discarded, as the position of a handle about to close no longer
// matters. Clearing comes first because the base Close may throw.
void CStdioFile::Close()
{
    m_buf.clear();
    m_pos = 0;
    m_eof = false;
    m_pending.clear();
    m_bDecided = false;
    CFile::Close();
}

void CStdioFile::Abort()
{
    m_buf.clear();
    m_pos = 0;
    m_eof = false;
    m_pending.clear();
    m_bDecided = false;
    CFile::Abort();
}

// ---- CFileFind ----------------------------------------------------------------------------------
CFileFind::CFileFind() : m_pFoundInfo(nullptr), m_pNextInfo(nullptr), m_hContext(nullptr), m_chDirSeparator(L'/') {}

CFileFind::~CFileFind() { Close(); }

void CFileFind::Close()
{
    delete m_pFoundInfo;
    delete m_pNextInfo;
    m_pFoundInfo = m_pNextInfo = nullptr;
    // The search handle is released along with both records, so an object can be used for one
    // search after another.
    if (m_hContext && m_hContext != INVALID_HANDLE_VALUE)
        FindClose(m_hContext);
    m_hContext = nullptr;
}

// Starts a search and loads its first match into m_pNextInfo. No file is current yet: FindNextFile
// has to be called once before the getters return anything.
BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD dwUnused)
{
    Close();
    if (!pstrName)
        pstrName = L"*.*";
    m_pNextInfo = new WIN32_FIND_DATAW;
    m_hContext = FindFirstFileW(pstrName, m_pNextInfo);
    if (m_hContext == INVALID_HANDLE_VALUE) {
        // Kept aside because the cleanup may change the last error before the caller reads it.
        DWORD err = GetLastError();
        m_hContext = nullptr;
        Close();
        SetLastError(err);
        return FALSE;
    }
    std::wstring full = vxfs::FullPathOf(pstrName);
    size_t slash = full.rfind(L'/');
    m_strRoot = slash == 0 ? CString(L"/") : CString(full.substr(0, slash).c_str());
    return TRUE;
}

// Makes the entry read ahead the current one and fetches the next. The result says whether another
// entry follows, so on the last file it is FALSE although the getters are valid. Loops must
// therefore use the current entry before testing the result.
BOOL CFileFind::FindNextFile()
{
    if (!m_hContext || !m_pNextInfo)
        return FALSE;
    if (!m_pFoundInfo)
        m_pFoundInfo = new WIN32_FIND_DATAW;
    std::swap(m_pFoundInfo, m_pNextInfo);
    return ::FindNextFileW(m_hContext, m_pNextInfo);
}

ULONGLONG CFileFind::GetLength() const
{
    if (!m_pFoundInfo)
        return 0;
    return (static_cast<ULONGLONG>(m_pFoundInfo->nFileSizeHigh) << 32) | m_pFoundInfo->nFileSizeLow;
}

CString CFileFind::GetFileName() const { return m_pFoundInfo ? CString(m_pFoundInfo->cFileName) : CString(); }

CString CFileFind::GetFilePath() const
{
    CString root = m_strRoot;
    // A root that already ends in a separator gets no second one, so a file x in "/" gives "/x".
    if (root.IsEmpty() || (root[root.GetLength() - 1] != L'/' && root[root.GetLength() - 1] != L'\\'))
        root += m_chDirSeparator;
    return root + GetFileName();
}

CString CFileFind::GetFileTitle() const { return vxfs::WithoutExtension(GetFileName()); }
CString CFileFind::GetFileURL() const { return CString(L"file://") + GetFilePath(); }
CString CFileFind::GetRoot() const { return m_strRoot; }

BOOL CFileFind::GetLastWriteTime(FILETIME* pTimeStamp) const
{
    if (!m_pFoundInfo || !pTimeStamp)
        return FALSE;
    *pTimeStamp = m_pFoundInfo->ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(FILETIME* pTimeStamp) const
{
    if (!m_pFoundInfo || !pTimeStamp)
        return FALSE;
    *pTimeStamp = m_pFoundInfo->ftLastAccessTime;
    return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* pTimeStamp) const
{
    if (!m_pFoundInfo || !pTimeStamp)
        return FALSE;
    *pTimeStamp = m_pFoundInfo->ftCreationTime;
    return TRUE;
}

#ifdef AFXFILE_HAS_CTIME
BOOL CFileFind::GetLastWriteTime(CTime& refTime) const
{
    if (!m_pFoundInfo)
        return FALSE;
    refTime = vxfs::FileTimeToCTime(m_pFoundInfo->ftLastWriteTime);
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(CTime& refTime) const
{
    if (!m_pFoundInfo)
        return FALSE;
    refTime = vxfs::FileTimeToCTime(m_pFoundInfo->ftLastAccessTime);
    return TRUE;
}

BOOL CFileFind::GetCreationTime(CTime& refTime) const
{
    if (!m_pFoundInfo)
        return FALSE;
    refTime = vxfs::FileTimeToCTime(m_pFoundInfo->ftCreationTime);
    return TRUE;
}
#endif

// True when at least one of the given attribute bits is set; not all of them have to be.
BOOL CFileFind::MatchesMask(DWORD dwMask) const
{
    return m_pFoundInfo && (m_pFoundInfo->dwFileAttributes & dwMask) ? TRUE : FALSE;
}

// Only folders named exactly "." or ".." count. Callers that descend into subfolders skip these,
// or they would run in circles.
BOOL CFileFind::IsDots() const
{
    if (!m_pFoundInfo || !(m_pFoundInfo->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    const wchar_t* n = m_pFoundInfo->cFileName;
    return (n[0] == L'.' && n[1] == 0) || (n[0] == L'.' && n[1] == L'.' && n[2] == 0);
}
