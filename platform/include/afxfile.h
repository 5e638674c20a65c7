// MFC's file classes: CFile, CStdioFile, CMemFile, CFileFind, CFileException
// and CFileStatus, over the layer's Win32 file calls (winfile.h), and CArchive
// (serialization over any CFile).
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

#include <unordered_map>
#include <vector>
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

// ---- serialization ------------------------------------------------------------------------------
// CArchive stores and loads over a CFile (a CMemFile too) in MFC's binary
// format, so what one writes the other reads:
// - numbers little-endian at their Windows sizes: BYTE, char, bool (one byte),
//   short, WORD and wchar_t (two: one UTF-16 unit, U+FFFD for characters above
//   U+FFFF), int/LONG, UINT/DWORD and float (four), LONGLONG, ULONGLONG, double
//   (eight);
// - CString as MFC's Unicode form: 0xFF, 0xFFFE, the length prefix (a BYTE
//   below 255, else 0xFF and a WORD below 0xFFFE, else 0xFFFF and a DWORD, else
//   0xFFFFFFFF and a ULONGLONG), then UTF-16 units; CStringA without the
//   Unicode mark, its bytes as they are. A CString loads either form; a
//   one-byte string stored by the Windows program is GBK text;
// - objects by WriteObject/ReadObject: a null tag (WORD 0), a reference to an
//   object or class met before (its index: a WORD below 0x7FFF, classes with
//   bit 0x8000; else 0x7FFF and a DWORD, classes with bit 0x80000000), or a new
//   class (0xFFFF, WORD schema, WORD name length, the ASCII name) followed by
//   the object's Serialize. Classes and objects share one numbering from 1.
//   Loading a stored schema other than the class's fails with badSchema unless
//   IMPLEMENT_SERIAL gave VERSIONABLE_SCHEMA (then GetObjectSchema tells it).
// Reading past the data throws CArchiveException* (endOfFile); an unknown
// class or one that is not the kind asked for, badClass; a bad reference,
// badIndex; storing into a loading archive, readOnly; loading from a storing
// one, writeOnly. The archive buffers: Flush or Close writes what is stored
// (the destructor does too, unless bNoFlushOnDelete); Close of a loading
// archive sets the file back to just after what was read.
class CDocument;

#define VERSIONABLE_SCHEMA (0x80000000)

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
    };
    explicit CArchiveException(int cause = CArchiveException::none, LPCTSTR lpszArchiveName = NULL);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AFXAPI AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = NULL);

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // nBufSize and lpBuf size the buffer (lpBuf is not used: the archive keeps its own).
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = NULL);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    // TRUE when a loading archive holds no bytes read ahead from the file.
    BOOL IsBufferEmpty() const;
    CFile* GetFile() const { return m_pFile; }

    // The stored schema of the object being loaded (once; (UINT)-1 afterwards).
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes: Read returns what there was (fewer at the end, no exception).
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    void Flush();
    void Close();
    void Abort();  // drops what is buffered; never throws

    // Text lines: WriteString writes UTF-16 units without a line end; ReadString
    // reads up to "\n" and drops "\r\n" or "\n" (FALSE when nothing was left).
    void WriteString(LPCTSTR lpsz);
    BOOL ReadString(CString& rString);

    CObject* ReadObject(const CRuntimeClass* pClass);
    void WriteObject(const CObject* pOb);
    // A class reference as WriteObject writes it; the stored schema goes to
    // *pSchema (else to GetObjectSchema). pObTag receives an object reference
    // instead of a class (NULL result); without it one throws badIndex.
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = NULL, UINT* pSchema = NULL,
                             DWORD* pObTag = NULL);
    void WriteClass(const CRuntimeClass* pClassRef);
    void SerializeClass(const CRuntimeClass* pClassRef);
    // Counts as CArray::Serialize writes them: a WORD below 0xFFFF, else 0xFFFF
    // and a DWORD, else 0xFFFFFFFF and a ULONGLONG.
    DWORD_PTR ReadCount();
    void WriteCount(DWORD_PTR dwCount);
    // Gives an object an index without storing it (objects the reader already has).
    void MapObject(const CObject* pOb);
    void SetStoreParams(UINT = 2053, UINT = 128) {}
    void SetLoadParams(UINT = 1024) {}

    CArchive& operator<<(BYTE v) { return Put(&v, 1); }
    CArchive& operator<<(char v) { return Put(&v, 1); }
    CArchive& operator<<(bool v) { return *this << BYTE(v ? 1 : 0); }
    CArchive& operator<<(short v) { return Put(&v, 2); }
    CArchive& operator<<(WORD v) { return Put(&v, 2); }
    CArchive& operator<<(wchar_t v) { return *this << WORD(unsigned(v) <= 0xFFFF ? v : 0xFFFD); }
    CArchive& operator<<(int v) { return Put(&v, 4); }
    CArchive& operator<<(UINT v) { return Put(&v, 4); }
    CArchive& operator<<(float v) { return Put(&v, 4); }
    CArchive& operator<<(LONGLONG v) { return Put(&v, 8); }
    CArchive& operator<<(ULONGLONG v) { return Put(&v, 8); }
    CArchive& operator<<(double v) { return Put(&v, 8); }
    CArchive& operator<<(const CString& s);
    CArchive& operator<<(const CStringA& s);
    CArchive& operator<<(LPCWSTR s) { return *this << CString(s); }

    CArchive& operator>>(BYTE& v) { return Get(&v, 1); }
    CArchive& operator>>(char& v) { return Get(&v, 1); }
    CArchive& operator>>(bool& v);
    CArchive& operator>>(short& v) { return Get(&v, 2); }
    CArchive& operator>>(WORD& v) { return Get(&v, 2); }
    CArchive& operator>>(wchar_t& v);
    CArchive& operator>>(int& v) { return Get(&v, 4); }
    CArchive& operator>>(UINT& v) { return Get(&v, 4); }
    CArchive& operator>>(float& v) { return Get(&v, 4); }
    CArchive& operator>>(LONGLONG& v) { return Get(&v, 8); }
    CArchive& operator>>(ULONGLONG& v) { return Get(&v, 8); }
    CArchive& operator>>(double& v) { return Get(&v, 8); }
    CArchive& operator>>(CString& s);
    CArchive& operator>>(CStringA& s);

    CDocument* m_pDocument = nullptr;

private:
    CArchive& Put(const void* p, UINT n);
    CArchive& Get(void* p, UINT n);  // exactly n bytes or endOfFile
    void FillBuffer(UINT nNeeded);
    [[noreturn]] void Fail(int cause) const;
    // The length prefix of a stored string and whether its units are UTF-16.
    ULONGLONG ReadStringLength(bool& unicode);
    void WriteStringLength(ULONGLONG n, bool unicode);

    struct Loaded {
        void* p;
        bool isClass;
        UINT schema;
    };
    CFile* m_pFile;
    UINT m_nMode;
    UINT m_nBufSize;
    UINT m_nObjectSchema = UINT(-1);
    std::vector<BYTE> m_buf;  // storing: bytes not yet written; loading: bytes read ahead
    size_t m_pos = 0;         // loading: next unread byte in m_buf
    std::unordered_map<const void*, DWORD> m_storeMap;  // object or class -> index
    std::vector<Loaded> m_loadArray;  // index -> object or class; [0] is null
    DWORD m_nMapCount = 1;
};

CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb);
CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb);
CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb);
