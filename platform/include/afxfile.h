// MFC's file classes: CFile, CStdioFile, CFileFind, CFileException and
// CFileStatus, over the layer's Win32 file calls (winfile.h).
//
// CFile::modeCreate truncates the file in place, as MFC does; code that
// replaces a user's file writes it with platform::sys::AtomicWriteFile.
//
// CStdioFile reads and writes text: in text mode (the default) "\r\n" reads
// as "\n" and "\n" writes as "\r\n", as Windows' text mode does. Content is
// decoded by code page: a byte-order mark decides when present; otherwise
// typeUnicode means UTF-16LE, typeUTF8 (ours) UTF-8, SetCodePage (ours) any
// code page, and without either the file is UTF-8 when its start is valid
// UTF-8 and GBK otherwise. Text written to a file that was read keeps the
// encoding it was read in; new text files are UTF-8 without BOM (UTF-16LE
// with BOM for typeUnicode).
#pragma once

#include "wintypes.h"
#include "winerror.h"
#include "winfile.h"
#include "afxobject.h"
#include "afxstr.h"
#if __has_include("atltime.h")
#include "atltime.h"
#define AFXFILE_HAS_CTIME 1
#endif

class CFileException;

struct CFileStatus {
#ifdef AFXFILE_HAS_CTIME
    CTime m_ctime;  // status change time (Linux keeps no creation time)
    CTime m_mtime;
    CTime m_atime;
#endif
    ULONGLONG m_size;
    BYTE m_attribute;  // CFile::Attribute bits
    BYTE m_padding;
    TCHAR m_szFullName[_MAX_PATH];
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags {
        modeRead = 0x00000,
        modeWrite = 0x00001,
        modeReadWrite = 0x00002,
        shareCompat = 0x00000,
        shareExclusive = 0x00010,
        shareDenyWrite = 0x00020,
        shareDenyRead = 0x00030,
        shareDenyNone = 0x00040,
        modeNoInherit = 0x00080,
        typeUnicode = 0x00400,  // CStdioFile: UTF-16LE content
        modeCreate = 0x01000,
        modeNoTruncate = 0x02000,
        typeText = 0x04000,    // CStdioFile only
        typeBinary = 0x08000,  // CStdioFile only
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
        typeUTF8 = 0x100000,  // ours: CStdioFile with UTF-8 content
    };
    enum Attribute {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

    static inline const HANDLE hFileNull = INVALID_HANDLE_VALUE;

    CFile();
    explicit CFile(HANDLE hFile);  // not closed by the destructor
    // Throws CFileException* when the file cannot be opened.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    operator HANDLE() const { return m_hFile; }

    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL);
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual void Flush();
    virtual void Close();
    virtual void Abort();  // closes without throwing
    virtual void LockRange(ULONGLONG dwPos, ULONGLONG dwCount);
    virtual void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount);
    virtual CFile* Duplicate() const;

    // The full path given to Open, its last component, and that without extension.
    virtual CString GetFilePath() const;
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual void SetFilePath(LPCTSTR lpszNewName);

    BOOL GetStatus(CFileStatus& rStatus) const;
    static BOOL PASCAL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
    // Throw CFileException* on failure.
    static void PASCAL Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
    static void PASCAL Remove(LPCTSTR lpszFileName);

    HANDLE m_hFile;

protected:
    BOOL m_bCloseOnDelete;
    CString m_strFileName;
};

class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile();
    CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL) override;
    // Writes the text; in text mode each "\n" becomes "\r\n".
    virtual void WriteString(LPCTSTR lpsz);
    // Up to nMax - 1 characters, stopping after a '\n' (kept); NULL at the end.
    virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    // The next line without its line end; FALSE at the end of the file.
    virtual BOOL ReadString(CString& rString);

    // Bytes, with text-mode newline translation.
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    // Ours: the content's code page (CP_UTF8, 936 GBK, 54936, CP_UTF16LE...);
    // 0 (the default) detects it. Call after Open, before the first read.
    void SetCodePage(UINT nCodePage);
    UINT GetCodePage() const { return m_nCodePage; }

private:
    bool FillBuffer();
    void DetectEncoding();
    bool ReadLineBytes(std::string& line);
    void DropBuffer();
    void WriteEncoded(const std::wstring& text);

    bool m_bText = true;
    bool m_bDecided = false;   // m_nCodePage holds the content's code page
    UINT m_nCodePage = 0;
    std::string m_buf;         // bytes read from the file and not consumed
    size_t m_pos = 0;          // consumption point in m_buf
    bool m_eof = false;
    std::wstring m_pending;    // decoded text not yet returned by ReadString(LPTSTR, n)
};

// A file in memory. It grows by nGrowBytes at a time; a block attached with
// nGrowBytes 0 is the file's whole content and cannot grow (writing past its
// end throws CMemoryException*). Seeking before the start throws
// CFileException* (badSeek); seeking past the end is allowed, and writing
// there fills the gap with zeros. Duplicate, LockRange and UnlockRange throw
// CNotSupportedException*.
class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    // nGrowBytes 0: the block's nBufferSize bytes are the file. Otherwise the
    // file starts empty and the block (from malloc) is reallocated as it grows.
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Closes the file and hands its block to the caller (free() it when the
    // file allocated it); read GetLength first to keep the content's size.
    BYTE* Detach();

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override;
    void Close() override;
    void Abort() override;
    void LockRange(ULONGLONG dwPos, ULONGLONG dwCount) override;
    void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount) override;
    CFile* Duplicate() const override;

protected:
    virtual BYTE* Alloc(SIZE_T nBytes);
    virtual BYTE* Realloc(BYTE* lpMem, SIZE_T nBytes);
    virtual BYTE* Memcpy(BYTE* lpMemTarget, const BYTE* lpMemSource, SIZE_T nBytes);
    virtual void Free(BYTE* lpMem);
    virtual void GrowFile(SIZE_T dwNewLen);

    UINT m_nGrowBytes;
    SIZE_T m_nPosition;
    SIZE_T m_nBufferSize;
    SIZE_T m_nFileSize;
    BYTE* m_lpBuffer;
    BOOL m_bAutoDelete;
};

class CFileFind : public CObject {
    DECLARE_DYNAMIC(CFileFind)
public:
    CFileFind();
    ~CFileFind() override;
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // NULL means "*.*". The found entries come one per FindNextFile: call it
    // before reading the first; it returns FALSE when the entry it moved to is
    // the last one.
    virtual BOOL FindFile(LPCTSTR pstrName = NULL, DWORD dwUnused = 0);
    virtual BOOL FindNextFile();
    void Close();

    ULONGLONG GetLength() const;
    virtual CString GetFileName() const;
    virtual CString GetFilePath() const;   // the folder's full path, '/', the name
    virtual CString GetFileTitle() const;  // the name without extension
    virtual CString GetFileURL() const;
    virtual CString GetRoot() const;

    virtual BOOL GetLastWriteTime(FILETIME* pTimeStamp) const;
    virtual BOOL GetLastAccessTime(FILETIME* pTimeStamp) const;
    virtual BOOL GetCreationTime(FILETIME* pTimeStamp) const;
#ifdef AFXFILE_HAS_CTIME
    virtual BOOL GetLastWriteTime(CTime& refTime) const;
    virtual BOOL GetLastAccessTime(CTime& refTime) const;
    virtual BOOL GetCreationTime(CTime& refTime) const;
#endif

    virtual BOOL MatchesMask(DWORD dwMask) const;
    virtual BOOL IsDots() const;
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsCompressed() const { return MatchesMask(FILE_ATTRIBUTE_COMPRESSED); }
    BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    BOOL IsTemporary() const { return MatchesMask(FILE_ATTRIBUTE_TEMPORARY); }
    BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }
    BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }

protected:
    WIN32_FIND_DATAW* m_pFoundInfo;
    WIN32_FIND_DATAW* m_pNextInfo;
    HANDLE m_hContext;
    CString m_strRoot;
    TCHAR m_chDirSeparator;
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    CFileException(int cause = CFileException::none, LONG lOsError = -1, LPCTSTR lpszArchiveName = NULL);
    ~CFileException() override;

    static int PASCAL OsErrorToException(LONG lOsError);
    static int PASCAL ErrnoToException(int nErrno);
    [[noreturn]] static void PASCAL ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = NULL);
    [[noreturn]] static void PASCAL ThrowErrno(int nErrno, LPCTSTR lpszFileName = NULL);

    // "<name> was not found." and the like; "an unnamed file" without a name.
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AFXAPI AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = NULL);
