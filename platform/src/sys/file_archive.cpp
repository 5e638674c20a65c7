// CArchive: MFC's serialization format over a CFile (see afxfile.h).
#include "afxfile.h"
#include "wincodepage.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
namespace archive_impl {

// Reads and writes object graphs in MFC's binary archive format through a buffer over a CFile. Put
// and Read move the raw bytes, and the operators for strings, counts and objects build on them.
// Classes and objects share one numbering in the order they first appear: storing keeps it in
// m_storeMap, loading in m_loadArray, so both sides must register things in the same order. A
// later appearance is written as its number alone. Close or the destructor flushes the buffer, and
// failures are thrown as exceptions.
constexpr WORD kArchiveNullTag = 0;
// Index 0x7FFF with the class bit would look the same as this tag, one reason why short tags stop
// below 0x7FFF.
constexpr WORD kArchiveNewClassTag = 0xFFFF;
constexpr WORD kArchiveClassTag = 0x8000;
// Announces that a 32-bit tag follows, for indexes that do not fit in 15 bits.
constexpr WORD kArchiveBigObjectTag = 0x7FFF;
constexpr DWORD kArchiveBigClassTag = 0x80000000;
// A corrupt length must not make the reader allocate it all at once.
constexpr ULONGLONG kArchiveChunk = 64 * 1024;

} // namespace archive_impl
} // namespace
using namespace archive_impl;

// ---- the exception ---------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CArchiveException, CException)

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName ? lpszArchiveName : L"")
{
}

// Returns FALSE without touching the text when there is no buffer to fill, though the help context
// is cleared even then.
BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0)
        return FALSE;
    const wchar_t* what = L"An unknown error occurred while accessing %s.";
    switch (m_cause) {
    case readOnly: what = L"Tried to write to %s, which was opened for reading."; break;
    case endOfFile: what = L"Unexpected end of file while reading %s."; break;
    case writeOnly: what = L"Tried to read from %s, which was opened for writing."; break;
    case badIndex: what = L"%s has an invalid format."; break;
    case badClass: what = L"%s contains an unexpected object."; break;
    case badSchema: what = L"%s contains an incorrect schema."; break;
    default: break;
    }
    CString msg;
    msg.Format(what, m_strFileName.IsEmpty() ? L"an unnamed file" : m_strFileName.GetString());
    wcsncpy(lpszError, msg.GetString(), nMaxError - 1);
    // wcsncpy adds no terminator when it truncates. With nMaxError 10, at most 9 characters are
    // copied and index 9 is set to zero.
    lpszError[nMaxError - 1] = 0;
    return TRUE;
}

void AFXAPI AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName)
{
    // Thrown as a heap pointer in the MFC manner, so whoever catches it must call Delete, as the
    // archive's destructor does.
    throw new CArchiveException(cause, lpszArchiveName);
}

// ---- class references -------------------------------------------------------------------------
void CRuntimeClass::Store(CArchive& ar) const
{
    // The name is stored as a 16-bit length and its bytes without a terminator; Load reads the
    // same fields in the same order.
    const WORD len = WORD(std::strlen(m_lpszClassName));
    ar << WORD(m_wSchema) << len;
    ar.Write(m_lpszClassName, len);
}

CRuntimeClass* PASCAL CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD schema = 0, len = 0;
    ar >> schema >> len;
    std::string name(len, '\0');
    if (ar.Read(name.data(), len) != len)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    if (pwSchemaNum)
        *pwSchemaNum = schema;
    // An unknown name is left to the caller: ReadClass turns a null result into badClass.
    return FromName(name.c_str());
}

// ---- the archive ---------------------------------------------------------------------------------
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile), m_nMode(nMode), m_nBufSize(UINT(std::max(nBufSize, 128)))
{
    if (!pFile)
        AfxThrowInvalidArgException();
    // Slot 0 stands for the null tag, so the first thing loaded gets index 1.
    m_loadArray.push_back({nullptr, false, 0});
}

CArchive::~CArchive()
{
    // After an explicit Close m_pFile is null, so nothing is flushed twice. The CFile itself is
    // never closed here; the archive just lets go of it.
    if (m_pFile && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();  // a destructor cannot report it
        }
    }
    Abort();
}

void CArchive::Fail(int cause) const
{
    AfxThrowArchiveException(cause, m_pFile ? m_pFile->GetFilePath().GetString() : nullptr);
}

BOOL CArchive::IsBufferEmpty() const
{
    return IsStoring() || m_pos >= m_buf.size();
}

// The schema can be fetched once per object: the call resets it, and a second one returns
// UINT(-1).
UINT CArchive::GetObjectSchema()
{
    UINT schema = m_nObjectSchema;
    m_nObjectSchema = UINT(-1);
    return schema;
}

CArchive& CArchive::Put(const void* p, UINT n)
{
    if (!IsStoring())
        Fail(CArchiveException::readOnly);
    const BYTE* b = static_cast<const BYTE*>(p);
    m_buf.insert(m_buf.end(), b, b + n);
    // The whole buffer goes out as soon as it reaches the limit, so one large Put is written at
    // once instead of in pieces.
    if (m_buf.size() >= m_nBufSize) {
        m_pFile->Write(m_buf.data(), UINT(m_buf.size()));
        m_buf.clear();
    }
    return *this;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (nMax)
        Put(lpBuf, nMax);
}

void CArchive::FillBuffer(UINT nNeeded)
{
    // Drops the bytes already consumed, so the unread ones start at 0 and the buffer does not grow
    // with the file.
    if (m_pos > 0) {
        m_buf.erase(m_buf.begin(), m_buf.begin() + long(m_pos));
        m_pos = 0;
    }
    while (m_buf.size() < nNeeded) {
        const size_t have = m_buf.size();
        // Reads at least a full buffer ahead. With a 4096-byte buffer, 10 bytes held and 100
        // needed, it asks for 4096, not 90.
        const UINT want = std::max<UINT>(m_nBufSize, nNeeded - UINT(have));
        m_buf.resize(have + want);
        const UINT got = m_pFile->Read(m_buf.data() + have, want);
        // Trims the buffer to what arrived. A read of zero bytes means end of file and stops the
        // loop with less than was asked for.
        m_buf.resize(have + got);
        if (got == 0)
            break;
    }
}

// A short count at the end of the file is returned, not thrown; Get is the variant that insists on
// the full size.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    if (!IsLoading())
        Fail(CArchiveException::writeOnly);
    if (m_buf.size() - m_pos < nMax)
        FillBuffer(nMax);
    const UINT n = UINT(std::min<size_t>(nMax, m_buf.size() - m_pos));
    if (n)
        std::memcpy(lpBuf, m_buf.data() + m_pos, n);
    m_pos += n;
    return n;
}

CArchive& CArchive::Get(void* p, UINT n)
{
    if (Read(p, n) != n)
        Fail(CArchiveException::endOfFile);
    return *this;
}

void CArchive::Flush()
{
    if (!m_pFile)
        return;
    if (IsStoring()) {
        if (!m_buf.empty())
            m_pFile->Write(m_buf.data(), UINT(m_buf.size()));
        m_buf.clear();
    } else if (m_pos < m_buf.size()) {
        // Bytes read ahead go back to the file.
        m_pFile->Seek(-LONGLONG(m_buf.size() - m_pos), CFile::current);
        m_buf.clear();
        m_pos = 0;
    }
}

// If the flush throws, m_pFile stays set.
void CArchive::Close()
{
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_buf.clear();
    m_pos = 0;
    m_pFile = nullptr;
}

CArchive& CArchive::operator>>(bool& v)
{
    BYTE b = 0;
    Get(&b, 1);
    v = b != 0;
    return *this;
}

// Characters take two bytes in the archive whatever the size of wchar_t on the platform.
CArchive& CArchive::operator>>(wchar_t& v)
{
    WORD w = 0;
    Get(&w, 2);
    v = wchar_t(w);
    return *this;
}

// ---- strings -------------------------------------------------------------------------------------
void CArchive::WriteStringLength(ULONGLONG n, bool unicode)
{
    // The marker FF, FFFE comes before the length and says that two-byte units follow. A Unicode
    // string of 300 units starts with FF, FFFE, FF, 012C.
    if (unicode)
        *this << BYTE(0xFF) << WORD(0xFFFE);
    if (n < 0xFF) {
        *this << BYTE(n);
        return;
    }
    *this << BYTE(0xFF);
    // The limit is 0xFFFE and not 0xFFFF because the reader would take a 16-bit 0xFFFE for the
    // Unicode marker. Such a length moves on to the 32-bit form.
    if (n < 0xFFFE) {
        *this << WORD(n);
        return;
    }
    *this << WORD(0xFFFF);
    if (n < 0xFFFFFFFF) {
        *this << DWORD(n);
        return;
    }
    *this << DWORD(0xFFFFFFFF) << ULONGLONG(n);
}

ULONGLONG CArchive::ReadStringLength(bool& unicode)
{
    unicode = false;
    BYTE b = 0;
    *this >> b;
    if (b < 0xFF)
        return b;
    WORD w = 0;
    *this >> w;
    // After the marker the length starts over with its one-byte form, so the byte and the word are
    // both read again.
    if (w == 0xFFFE) {
        unicode = true;
        *this >> b;
        if (b < 0xFF)
            return b;
        *this >> w;
    }
    if (w < 0xFFFF)
        return w;
    DWORD d = 0;
    *this >> d;
    if (d < 0xFFFFFFFF)
        return d;
    ULONGLONG q = 0;
    *this >> q;
    return q;
}

namespace {
namespace archive_impl {

// Reads n units of `unit` bytes in chunks, so a length past the data ends in
// endOfFile before it is allocated whole.
std::string ReadArchiveUnits(CArchive& ar, ULONGLONG n, UINT unit)
{
    std::string bytes;
    while (n > 0) {
        const ULONGLONG part = std::min(n, kArchiveChunk);
        const size_t at = bytes.size();
        bytes.resize(at + size_t(part * unit));
        if (ar.Read(bytes.data() + at, UINT(part * unit)) != part * unit)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        n -= part;
    }
    return bytes;
}

// A stored string's bytes read as UTF-16 units.
CString WideFromUtf16Bytes(const std::string& bytes)
{
    std::u16string units(bytes.size() / 2, u'\0');
    // Copied, since a byte string need not be aligned for 16-bit access.
    std::memcpy(units.data(), bytes.data(), units.size() * 2);
    return FromUtf16(units.data(), int(units.size()));
}

} // namespace archive_impl
} // namespace

CArchive& CArchive::operator<<(const CString& s)
{
    std::u16string units = ToUtf16(s.GetString(), s.GetLength());
    // The count is that of the converted UTF-16 units, which can differ from GetLength where
    // wchar_t is wider.
    WriteStringLength(units.size(), true);
    Write(units.data(), UINT(units.size() * 2));
    return *this;
}

CArchive& CArchive::operator<<(const CStringA& s)
{
    WriteStringLength(ULONGLONG(s.GetLength()), false);
    Write(s.GetString(), UINT(s.GetLength()));
    return *this;
}

CArchive& CArchive::operator>>(CString& s)
{
    bool unicode = false;
    const ULONGLONG n = ReadStringLength(unicode);
    std::string bytes = ReadArchiveUnits(*this, n, unicode ? 2 : 1);
    if (unicode) {
        s = WideFromUtf16Bytes(bytes);
    } else {
        // Text stored without the Unicode marker is taken as GBK.
        s = platform::text::GbkToWide(bytes).c_str();
    }
    return *this;
}

CArchive& CArchive::operator>>(CStringA& s)
{
    bool unicode = false;
    const ULONGLONG n = ReadStringLength(unicode);
    std::string bytes = ReadArchiveUnits(*this, n, unicode ? 2 : 1);
    if (unicode) {
        const CString wide = WideFromUtf16Bytes(bytes);
        // Unicode text becomes UTF-8 here, while strings stored as bytes are kept unchanged.
        s = platform::text::WideToUtf8(std::wstring_view(wide.GetString(), size_t(wide.GetLength()))).c_str();
    } else {
        s = CStringA(bytes.data(), int(bytes.size()));
    }
    return *this;
}

// Writes neither a length nor a line end. ReadString finds the end of a line by its '\n', so the
// caller must include one in the text.
void CArchive::WriteString(LPCTSTR lpsz)
{
    if (!lpsz)
        return;
    std::u16string units = ToUtf16(lpsz);
    Write(units.data(), UINT(units.size() * 2));
}

BOOL CArchive::ReadString(CString& rString)
{
    std::u16string line;
    char16_t c = 0;
    // Tells an empty line from the end of the file: a lone "\n" gives an empty string and TRUE, no
    // data at all gives FALSE.
    bool any = false;
    while (Read(&c, 2) == 2) {
        any = true;
        if (c == u'\n')
            break;
        line.push_back(c);
    }
    // Accepts both line endings: "a\r\n" and "a\n" each yield "a".
    if (!line.empty() && line.back() == u'\r')
        line.pop_back();
    rString = FromUtf16(line.data(), int(line.size()));
    return any ? TRUE : FALSE;
}

// ---- counts ----------------------------------------------------------------------------------------
void CArchive::WriteCount(DWORD_PTR dwCount)
{
    // The largest value of each width signals that a wider one follows. So 65534 takes one word,
    // while 65535 is written as 0xFFFF and then a 32-bit 65535.
    if (dwCount < 0xFFFF) {
        *this << WORD(dwCount);
        return;
    }
    *this << WORD(0xFFFF);
    if (dwCount < 0xFFFFFFFF) {
        *this << DWORD(dwCount);
        return;
    }
    *this << DWORD(0xFFFFFFFF) << ULONGLONG(dwCount);
}

DWORD_PTR CArchive::ReadCount()
{
    WORD w = 0;
    *this >> w;
    if (w != 0xFFFF)
        return w;
    DWORD d = 0;
    *this >> d;
    if (d != 0xFFFFFFFF)
        return d;
    ULONGLONG q = 0;
    *this >> q;
    return DWORD_PTR(q);
}

// ---- objects ---------------------------------------------------------------------------------------
void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    if (!IsStoring())
        Fail(CArchiveException::readOnly);
    if (!pClassRef || pClassRef->m_wSchema == 0xFFFF)
        AfxThrowNotSupportedException();  // not a serial class
    auto it = m_storeMap.find(pClassRef);
    if (it != m_storeMap.end()) {
        const DWORD index = it->second;
        // Index 3 is written as 0x8003. From 0x7FFF up, the wide form is used, with the class flag
        // in the top bit of the 32-bit value.
        if (index < kArchiveBigObjectTag)
            *this << WORD(kArchiveClassTag | index);
        else
            *this << kArchiveBigObjectTag << DWORD(kArchiveBigClassTag | index);
        return;
    }
    *this << kArchiveNewClassTag;
    pClassRef->Store(*this);
    // The class is numbered here and its object afterwards, in WriteObject. ReadClass and
    // ReadObject append in that same order.
    m_storeMap.emplace(pClassRef, m_nMapCount++);
}

void CArchive::WriteObject(const CObject* pOb)
{
    if (!IsStoring())
        Fail(CArchiveException::readOnly);
    if (!pOb) {
        *this << kArchiveNullTag;
        return;
    }
    auto it = m_storeMap.find(pOb);
    if (it != m_storeMap.end()) {
        const DWORD index = it->second;
        if (index < kArchiveBigObjectTag)
            *this << WORD(index);
        else
            *this << kArchiveBigObjectTag << index;
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    // Numbered before its content is written, so a reference back to the object from inside
    // Serialize becomes an index instead of endless recursion.
    m_storeMap.emplace(pOb, m_nMapCount++);
    const_cast<CObject*>(pOb)->Serialize(*this);
}

// Gives a number to an object that did not pass through WriteObject or ReadObject. Storing and
// loading code must call it at the same point, or later indexes no longer match.
void CArchive::MapObject(const CObject* pOb)
{
    if (IsStoring()) {
        if (pOb && !m_storeMap.count(pOb))
            m_storeMap.emplace(pOb, m_nMapCount++);
    } else {
        m_loadArray.push_back({const_cast<CObject*>(pOb), false, 0});
        ++m_nMapCount;
    }
}

// Reads one tag. A class tag yields the class; an object tag yields null, with the index handed
// back through pObTag for ReadObject to resolve. A caller without pObTag accepts only classes.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    if (!IsLoading())
        Fail(CArchiveException::writeOnly);
    WORD tag = 0;
    *this >> tag;
    DWORD obTag;
    if (tag == kArchiveBigObjectTag)
        *this >> obTag;
    else
        obTag = (DWORD(tag & kArchiveClassTag) << 16) | DWORD(tag & ~kArchiveClassTag);

    if (!(obTag & kArchiveBigClassTag)) {
        // An object reference (or the null tag), not a class.
        if (!pObTag)
            Fail(CArchiveException::badIndex);
        *pObTag = obTag;
        return nullptr;
    }
    CRuntimeClass* pClassRef = nullptr;
    UINT schema = 0;
    if (tag == kArchiveNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &schema);
        if (!pClassRef)
            Fail(CArchiveException::badClass);
        const UINT own = pClassRef->m_wSchema;
        // A class marked VERSIONABLE_SCHEMA accepts any stored schema and can branch on it in
        // Serialize. Otherwise the numbers must match: a class at schema 2 rejects data stored
        // with schema 1.
        if ((own & ~VERSIONABLE_SCHEMA) != schema && !(own & VERSIONABLE_SCHEMA))
            Fail(CArchiveException::badSchema);
        m_loadArray.push_back({pClassRef, true, schema});
        ++m_nMapCount;
    } else {
        const DWORD index = obTag & ~kArchiveBigClassTag;
        // The kind is checked along with the range, because the cast below would otherwise treat
        // an object as a class.
        if (index == 0 || index >= m_loadArray.size() || !m_loadArray[index].isClass)
            Fail(CArchiveException::badIndex);
        pClassRef = static_cast<CRuntimeClass*>(m_loadArray[index].p);
        schema = m_loadArray[index].schema;
    }
    if (pClassRefRequested && !pClassRef->IsDerivedFrom(pClassRefRequested))
        Fail(CArchiveException::badClass);
    // A caller that does not ask for the schema finds it through GetObjectSchema instead.
    if (pSchema)
        *pSchema = schema;
    else
        m_nObjectSchema = schema;
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    UINT schema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &schema, &obTag);
    if (!pClassRef) {
        if (obTag == kArchiveNullTag)
            return nullptr;
        // The index comes from the file, so it is checked for range and kind before the pointer is
        // used.
        if (obTag >= m_loadArray.size() || m_loadArray[obTag].isClass)
            Fail(CArchiveException::badIndex);
        CObject* pOb = static_cast<CObject*>(m_loadArray[obTag].p);
        if (pOb && pClassRefRequested && !pOb->IsKindOf(pClassRefRequested))
            Fail(CArchiveException::badClass);
        // Repeated references return the same pointer, so the loaded graph can share objects and
        // they must not be deleted once per reference.
        return pOb;
    }
    CObject* pOb = pClassRef->CreateObject();
    if (!pOb)
        AfxThrowMemoryException();
    // Indexed before its content, so references back to it inside resolve.
    const size_t index = m_loadArray.size();
    m_loadArray.push_back({pOb, false, 0});
    ++m_nMapCount;
    // Serialize may load nested objects, each with a schema of its own. Saving the value lets the
    // outer object still see its schema afterwards.
    const UINT saved = m_nObjectSchema;
    m_nObjectSchema = schema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // Cleared before the delete, so the table keeps no pointer to the destroyed object.
        m_loadArray[index].p = nullptr;
        delete pOb;
        throw;
    }
    m_nObjectSchema = saved;
    return pOb;
}

// Unlike the extraction operators below, which pass null and accept any class, this checks the
// object against pClass.
CObject* AFXAPI AfxReadObject(CArchive& ar, const CRuntimeClass* pClass)
{
    return ar.ReadObject(pClass);
}

CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}
