// Where layouts and images come from: the module instance, the resource folder
// and the resource zip (a file, or memory such as the "ZIPRES" resource), shared
// by every window of the process; the decoded-image cache.
#include "dui_internal.h"

#include "gdi/gdi_internal.h"
#include "winfile.h"
#include "winthread.h"

#include <QBuffer>
#include <QHash>
#include <QPainter>

#include <minizip/unzip.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace DuiLib {

namespace {

// A zip archive read at once into memory, entries by normalised name.
class ZipStore {
public:
    bool Open(const unsigned char* data, size_t size);
    bool Has() const { return m_open; }
    void Close()
    {
        m_entries.clear();
        m_open = false;
    }
    const QByteArray* Find(const QString& name) const
    {
        auto it = m_entries.find(Normalize(name));
        return it == m_entries.end() ? nullptr : &it->second;
    }
    static QString Normalize(QString name)
    {
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        while (name.startsWith(QLatin1String("./")))
            name.remove(0, 2);
        while (name.startsWith(QLatin1Char('/')))
            name.remove(0, 1);
        return name.toLower();
    }

private:
    std::map<QString, QByteArray> m_entries;
    bool m_open = false;
};

// minizip reading from a memory block.
struct MemStream {
    const unsigned char* data;
    uLong size;
    uLong pos;
};

voidpf ZCALLBACK MemOpen(voidpf opaque, const char*, int)
{
    auto* src = static_cast<MemStream*>(opaque);
    return new MemStream{src->data, src->size, 0};
}
uLong ZCALLBACK MemRead(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* s = static_cast<MemStream*>(stream);
    uLong n = s->pos >= s->size ? 0 : (s->size - s->pos < size ? s->size - s->pos : size);
    std::memcpy(buf, s->data + s->pos, n);
    s->pos += n;
    return n;
}
uLong ZCALLBACK MemWrite(voidpf, voidpf, const void*, uLong)
{
    return 0;
}
long ZCALLBACK MemTell(voidpf, voidpf stream)
{
    return long(static_cast<MemStream*>(stream)->pos);
}
long ZCALLBACK MemSeek(voidpf, voidpf stream, uLong offset, int origin)
{
    auto* s = static_cast<MemStream*>(stream);
    uLong base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? s->pos : s->size;
    if (base + offset > s->size)
        return -1;
    s->pos = base + offset;
    return 0;
}
int ZCALLBACK MemClose(voidpf, voidpf stream)
{
    delete static_cast<MemStream*>(stream);
    return 0;
}
int ZCALLBACK MemError(voidpf, voidpf)
{
    return 0;
}

bool ZipStore::Open(const unsigned char* data, size_t size)
{
    Close();
    if (!data || size < 22)
        return false;
    MemStream src{data, uLong(size), 0};
    zlib_filefunc_def io{};
    io.zopen_file = MemOpen;
    io.zread_file = MemRead;
    io.zwrite_file = MemWrite;
    io.ztell_file = MemTell;
    io.zseek_file = MemSeek;
    io.zclose_file = MemClose;
    io.zerror_file = MemError;
    io.opaque = &src;
    unzFile zf = unzOpen2("memory", &io);
    if (!zf)
        return false;
    for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
        unz_file_info info{};
        char name[1024];
        if (unzGetCurrentFileInfo(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            continue;
        QString entry = QString::fromUtf8(name);
        if (entry.endsWith(QLatin1Char('/')))
            continue;
        if (unzOpenCurrentFile(zf) != UNZ_OK)
            continue;
        QByteArray bytes(qsizetype(info.uncompressed_size), Qt::Uninitialized);
        int got = info.uncompressed_size ? unzReadCurrentFile(zf, bytes.data(), unsigned(bytes.size())) : 0;
        unzCloseCurrentFile(zf);
        if (got != int(info.uncompressed_size))
            continue;
        m_entries[Normalize(entry)] = bytes;
    }
    unzClose(zf);
    m_open = true;
    return true;
}

struct ResourceState {
    std::recursive_mutex mutex;
    HINSTANCE instance = nullptr;
    HINSTANCE resourceDll = nullptr;
    CDuiString resourcePath;
    CDuiString resourceZip;   // file name, or "<memory>"
    CDuiString currentPath;
    bool cachedZip = false;
    ZipStore zip;
    QHash<QString, QImage> images;
    short hue = 180, saturation = 100, lightness = 100;
    bool useHsl = false;
};

ResourceState& State()
{
    static ResourceState* s = new ResourceState;  // lives for the process
    return *s;
}

bool IsAbsolutePath(const QString& p)
{
    return p.startsWith(QLatin1Char('/')) || (p.size() > 2 && p.at(1) == QLatin1Char(':') &&
                                              (p.at(2) == QLatin1Char('\\') || p.at(2) == QLatin1Char('/')));
}

bool ReadDiskFile(const QString& path, QByteArray* out)
{
    std::wstring w = path.toStdWString();
    HANDLE h = CreateFileW(w.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD size = GetFileSize(h, nullptr);
    bool ok = size != INVALID_FILE_SIZE;
    if (ok) {
        out->resize(qsizetype(size));
        DWORD got = 0;
        ok = size == 0 || (ReadFile(h, out->data(), size, &got, nullptr) && got == size);
    }
    CloseHandle(h);
    return ok;
}

QString FolderOf(const std::wstring& file)
{
    size_t cut = file.find_last_of(L"\\/");
    return cut == std::wstring::npos ? QString() : QString::fromStdWString(file.substr(0, cut + 1));
}

} // namespace

namespace detail {

bool ReadSkinFile(const QString& name, QByteArray* out)
{
    ResourceState& st = State();
    std::lock_guard<std::recursive_mutex> lock(st.mutex);
    if (name.isEmpty())
        return false;
    if (st.zip.Has() && !IsAbsolutePath(name)) {
        if (const QByteArray* b = st.zip.Find(name)) {
            *out = *b;
            return true;
        }
    }
    QString path = name;
    if (!IsAbsolutePath(name))
        path = ToQ(st.resourcePath) + name;
    if (ReadDiskFile(path, out))
        return true;
    return !IsAbsolutePath(name) && ReadDiskFile(name, out);
}

QImage SkinImage(const QString& name, DWORD mask)
{
    ResourceState& st = State();
    std::lock_guard<std::recursive_mutex> lock(st.mutex);
    QString key = ZipStore::Normalize(name) + QLatin1Char('|') + QString::number(mask, 16);
    auto it = st.images.find(key);
    if (it != st.images.end())
        return it.value();
    QImage img;
    QByteArray bytes;
    if (ReadSkinFile(name, &bytes))
        img = platform::gdi::DecodeImage(bytes);
    if (!img.isNull()) {
        img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (mask) {
            QRgb key = qRgb(int((mask >> 16) & 0xFF), int((mask >> 8) & 0xFF), int(mask & 0xFF));
            img = img.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < img.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x)
                    if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                        line[x] = 0;
            }
            img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
    }
    st.images.insert(key, img);  // misses are remembered too
    return img;
}

void ClearImageCache()
{
    ResourceState& st = State();
    std::lock_guard<std::recursive_mutex> lock(st.mutex);
    st.images.clear();
}

QPainter* PainterOf(HDC hdc)
{
    return platform::gdi::ActivePainter(hdc);
}

DWORD ParseColor(LPCTSTR value)
{
    if (!value)
        return 0;
    while (*value == L' ')
        ++value;
    if (*value == L'#')
        ++value;
    return DWORD(std::wcstoul(value, nullptr, 16));
}

RECT ParseRect(LPCTSTR value)
{
    RECT rc{0, 0, 0, 0};
    if (!value)
        return rc;
    LONG* parts[4] = {&rc.left, &rc.top, &rc.right, &rc.bottom};
    const wchar_t* p = value;
    for (LONG* part : parts) {
        wchar_t* end = nullptr;
        *part = LONG(std::wcstol(p, &end, 10));
        if (end == p)
            break;
        p = end;
        while (*p == L' ' || *p == L',')
            ++p;
    }
    return rc;
}

SIZE ParseSize(LPCTSTR value)
{
    RECT rc = ParseRect(value);
    return SIZE{rc.left, rc.top};
}

bool ParseBool(LPCTSTR value)
{
    return value && (_wcsicmp(value, L"true") == 0 || _wcsicmp(value, L"1") == 0 || _wcsicmp(value, L"yes") == 0);
}

WORD KeyStateNow()
{
    WORD state = 0;
    if (GetKeyState(VK_CONTROL) < 0)
        state |= MK_CONTROL;
    if (GetKeyState(VK_RBUTTON) < 0)
        state |= MK_RBUTTON;
    if (GetKeyState(VK_LBUTTON) < 0)
        state |= MK_LBUTTON;
    if (GetKeyState(VK_SHIFT) < 0)
        state |= MK_SHIFT;
    if (GetKeyState(VK_MENU) < 0)
        state |= 0x20;  // the library's MK_ALT
    return state;
}

} // namespace detail

// ---- CPaintManagerUI: process-wide resources ---------------------------------------------------------
HINSTANCE CPaintManagerUI::GetInstance()
{
    return State().instance;
}

CDuiString CPaintManagerUI::GetInstancePath()
{
    wchar_t buf[MAX_PATH * 4] = {0};
    DWORD n = GetModuleFileNameW(State().instance, buf, DWORD(sizeof buf / sizeof buf[0]));
    if (n == 0)
        return CDuiString();
    return detail::FromQ(FolderOf(std::wstring(buf, n)));
}

CDuiString CPaintManagerUI::GetCurrentPath()
{
    ResourceState& st = State();
    std::lock_guard<std::recursive_mutex> lock(st.mutex);
    if (!st.currentPath.IsEmpty())
        return st.currentPath;
    wchar_t buf[MAX_PATH * 4] = {0};
    GetCurrentDirectoryW(DWORD(sizeof buf / sizeof buf[0]), buf);
    return CDuiString(buf);
}

HINSTANCE CPaintManagerUI::GetResourceDll()
{
    ResourceState& st = State();
    return st.resourceDll ? st.resourceDll : st.instance;
}

const CDuiString& CPaintManagerUI::GetResourcePath()
{
    return State().resourcePath;
}

const CDuiString& CPaintManagerUI::GetResourceZip()
{
    return State().resourceZip;
}

bool CPaintManagerUI::IsCachedResourceZip()
{
    return State().cachedZip;
}

HANDLE CPaintManagerUI::GetResourceZipHandle()
{
    ResourceState& st = State();
    return st.zip.Has() ? reinterpret_cast<HANDLE>(&st.zip) : nullptr;
}

void CPaintManagerUI::SetInstance(HINSTANCE hInst)
{
    State().instance = hInst;
}

void CPaintManagerUI::SetCurrentPath(LPCTSTR pStrPath)
{
    ResourceState& st = State();
    std::lock_guard<std::recursive_mutex> lock(st.mutex);
    st.currentPath = pStrPath;
    if (pStrPath && *pStrPath)
        SetCurrentDirectoryW(pStrPath);
}

void CPaintManagerUI::SetResourceDll(HINSTANCE hInst)
{
    State().resourceDll = hInst;
}

void CPaintManagerUI::SetResourcePath(LPCTSTR pStrPath)
{
    ResourceState& st = State();
    std::lock_guard<std::recursive_mutex> lock(st.mutex);
    CDuiString path = pStrPath;
    if (!path.IsEmpty()) {
        TCHAR last = path.GetAt(path.GetLength() - 1);
        if (last != L'\\' && last != L'/')
            path += L'\\';
    }
    if (path == st.resourcePath)
        return;
    st.resourcePath = path;
    st.images.clear();
}

void CPaintManagerUI::SetResourceZip(LPVOID pVoid, unsigned int len)
{
    ResourceState& st = State();
    std::lock_guard<std::recursive_mutex> lock(st.mutex);
    if (st.resourceZip == _T("membuffer") && st.zip.Has())
        return;  // the same resource is handed in by every window; parsed once
    if (st.zip.Open(static_cast<const unsigned char*>(pVoid), len)) {
        st.resourceZip = _T("membuffer");
        st.cachedZip = true;
    } else {
        st.resourceZip.Empty();
        st.cachedZip = false;
    }
    st.images.clear();
}

void CPaintManagerUI::SetResourceZip(LPCTSTR pStrPath, bool bCachedResourceZip)
{
    ResourceState& st = State();
    std::lock_guard<std::recursive_mutex> lock(st.mutex);
    if (st.resourceZip == pStrPath && st.zip.Has())
        return;
    st.zip.Close();
    st.resourceZip.Empty();
    st.cachedZip = false;
    st.images.clear();
    if (!pStrPath || !*pStrPath)
        return;
    QString name = detail::ToQ(pStrPath);
    QString path = IsAbsolutePath(name) ? name : detail::ToQ(st.resourcePath) + name;
    QByteArray bytes;
    if (!ReadDiskFile(path, &bytes))
        return;
    if (st.zip.Open(reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()))) {
        st.resourceZip = pStrPath;
        st.cachedZip = bCachedResourceZip;
    }
}

void CPaintManagerUI::GetHSL(short* H, short* S, short* L)
{
    ResourceState& st = State();
    *H = st.hue;
    *S = st.saturation;
    *L = st.lightness;
}

void CPaintManagerUI::SetHSL(bool bUseHSL, short H, short S, short L)
{
    ResourceState& st = State();
    st.useHsl = bUseHSL;
    st.hue = H;
    st.saturation = S;
    st.lightness = L;
}

void CPaintManagerUI::ReloadSkin()
{
    detail::ClearImageCache();
}

bool CPaintManagerUI::LoadResourceFile(LPCTSTR pstrFile, CDuiString* pText, void** ppData, DWORD* pSize)
{
    QByteArray bytes;
    if (!detail::ReadSkinFile(detail::ToQ(pstrFile), &bytes))
        return false;
    if (pText)
        *pText = detail::FromQ(QString::fromUtf8(bytes));
    if (ppData) {
        *ppData = std::malloc(size_t(bytes.size()) + 1);
        std::memcpy(*ppData, bytes.constData(), size_t(bytes.size()));
        static_cast<char*>(*ppData)[bytes.size()] = 0;
    }
    if (pSize)
        *pSize = DWORD(bytes.size());
    return true;
}

} // namespace DuiLib
