// The Windows clipboard over QClipboard, with the viewer chain and format
// listeners emulated inside the program.
//
// Data set between OpenClipboard and CloseClipboard is kept as the caller's
// HGLOBALs and goes to the desktop clipboard in one piece at CloseClipboard
// (one change, as Windows' viewers see it). Data read from the desktop is
// turned into HGLOBALs on demand and cached until the contents change.
#include "winclip.h"
#include "winconst.h"
#include "winerror.h"
#include "winuser.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwctype>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform::core::clip_impl {

constexpr UINT kFirstRegistered = 0xC000;

struct State {
    bool hooked = false;
    bool open = false;
    HWND openWindow = nullptr;
    HWND owner = nullptr;
    bool emptied = false;  // EmptyClipboard in this session: older contents are gone
    bool changed = false;  // something to hand to the desktop at CloseClipboard
    std::map<UINT, HGLOBAL> pending;   // set in this session (ours to free)
    std::map<UINT, HGLOBAL> rendered;  // handed out for the contents of `renderedSeq`
    DWORD renderedSeq = 0;
    bool committing = false;
    int notifyDepth = 0;
    HWND viewerHead = nullptr;
    std::vector<HWND> listeners;
};

// Registered format names, from kFirstRegistered; any thread may register.
struct Names {
    std::mutex lock;
    std::vector<std::wstring> list;
};

Names& FormatNames()
{
    static Names n;
    return n;
}

std::wstring NameOf(UINT f)
{
    Names& n = FormatNames();
    std::lock_guard<std::mutex> guard(n.lock);
    if (f < kFirstRegistered || f - kFirstRegistered >= n.list.size())
        return {};
    return n.list[f - kFirstRegistered];
}

State& S()
{
    static State s;
    return s;
}

std::atomic<DWORD> g_clipSequence{1};

bool OnUiThread()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

QClipboard* Desktop()
{
    return QGuiApplication::clipboard();
}

void FreeAll(std::map<UINT, HGLOBAL>& m)
{
    for (auto& [format, h] : m)
        GlobalFree(h);
    m.clear();
}

bool IsTextFormat(UINT f)
{
    return f == CF_UNICODETEXT || f == CF_TEXT || f == CF_OEMTEXT;
}

bool IsGdiFormat(UINT f)
{
    return f == CF_BITMAP || f == CF_PALETTE || f == CF_METAFILEPICT || f == CF_ENHMETAFILE ||
           (f >= CF_GDIOBJFIRST && f <= CF_GDIOBJLAST);
}

QString MimeFor(UINT f)
{
    std::wstring registered = NameOf(f);
    if (!registered.empty()) {
        QByteArray name = QUrl::toPercentEncoding(QString::fromStdWString(registered));
        return QStringLiteral("application/x-vexa-cf-") + QString::fromLatin1(name);
    }
    return QStringLiteral("application/x-vexa-cf-%1").arg(f);
}

// "\r\n" inside the program, "\n" on the desktop.
QString ToDesktopText(const std::wstring& text)
{
    QString q = QString::fromStdWString(text);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return q;
}

std::wstring FromDesktopText(const QString& text)
{
    std::wstring in = text.toStdWString(), out;
    out.reserve(in.size() + in.size() / 16);
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == L'\n' && (i == 0 || in[i - 1] != L'\r'))
            out += L'\r';
        out += in[i];
    }
    return out;
}

// The text in a block of the given format, up to its NUL or its end.
bool TextOf(HGLOBAL h, UINT format, std::wstring* out)
{
    SIZE_T size = GlobalSize(h);
    const void* p = GlobalLock(h);
    if (!p)
        return false;
    if (format == CF_UNICODETEXT) {
        const auto* w = static_cast<const wchar_t*>(p);
        size_t n = size / sizeof(wchar_t);
        *out = std::wstring(w, std::find(w, w + n, L'\0'));
    } else {
        const auto* c = static_cast<const char*>(p);
        QByteArray bytes(c, int(std::find(c, c + size, '\0') - c));
        *out = QString::fromUtf8(bytes).toStdWString();
    }
    GlobalUnlock(h);
    return true;
}

HGLOBAL BlockOf(const void* data, size_t bytes)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!h)
        return nullptr;
    if (bytes)
        std::memcpy(GlobalLock(h), data, bytes);
    GlobalUnlock(h);
    return h;
}

HGLOBAL TextBlock(const std::wstring& text, UINT format)
{
    if (format == CF_UNICODETEXT)
        return BlockOf(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    QByteArray utf8 = QString::fromStdWString(text).toUtf8();
    return BlockOf(utf8.constData(), size_t(utf8.size()) + 1);
}

HGLOBAL LocaleBlock()
{
    DWORD lcid = 0x0804;
    return BlockOf(&lcid, sizeof lcid);
}

// Formats the session's own data offers (text is readable in every text format).
std::vector<UINT> PendingFormats()
{
    State& s = S();
    std::vector<UINT> out;
    bool text = false;
    for (auto& [f, h] : s.pending) {
        if (IsTextFormat(f))
            text = true;
        else
            out.push_back(f);
    }
    if (text)
        out.insert(out.begin(), {CF_UNICODETEXT, CF_LOCALE, CF_TEXT, CF_OEMTEXT});
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<UINT> DesktopFormats()
{
    std::vector<UINT> out;
    const QMimeData* md = Desktop()->mimeData();
    if (!md)
        return out;
    if (md->hasText())
        out = {CF_UNICODETEXT, CF_LOCALE, CF_TEXT, CF_OEMTEXT};
    const QString prefix = QStringLiteral("application/x-vexa-cf-");
    for (const QString& mime : md->formats()) {
        if (!mime.startsWith(prefix))
            continue;
        QString rest = mime.mid(prefix.size());
        bool number = false;
        UINT f = rest.toUInt(&number);
        if (!number) {
            std::wstring name = QUrl::fromPercentEncoding(rest.toLatin1()).toStdWString();
            f = RegisterClipboardFormatW(name.c_str());
        }
        if (f && std::find(out.begin(), out.end(), f) == out.end())
            out.push_back(f);
    }
    return out;
}

std::vector<UINT> AvailableFormats()
{
    State& s = S();
    if (!s.open || !s.changed)
        return DesktopFormats();
    std::vector<UINT> all = PendingFormats();
    if (!s.emptied)
        for (UINT f : DesktopFormats())
            if (std::find(all.begin(), all.end(), f) == all.end())
                all.push_back(f);
    return all;
}

void Notify()
{
    State& s = S();
    if (s.notifyDepth > 4)
        return;  // a viewer that changes the clipboard from WM_DRAWCLIPBOARD would never end
    ++s.notifyDepth;
    if (s.viewerHead) {
        if (IsWindow(s.viewerHead))
            SendMessageW(s.viewerHead, WM_DRAWCLIPBOARD, 0, 0);
        else
            s.viewerHead = nullptr;  // the head died without leaving the chain
    }
    std::vector<HWND> listeners = s.listeners;
    for (HWND h : listeners)
        if (!PostMessageW(h, WM_CLIPBOARDUPDATE, 0, 0) && !IsWindow(h))
            s.listeners.erase(std::remove(s.listeners.begin(), s.listeners.end(), h), s.listeners.end());
    --s.notifyDepth;
}

void OnDesktopChanged()
{
    State& s = S();
    if (!s.committing) {
        ++g_clipSequence;  // another application (or Qt code) changed it
        s.owner = nullptr;
    }
    Notify();
}

void Hook()
{
    State& s = S();
    if (s.hooked)
        return;
    s.hooked = true;
    QObject::connect(Desktop(), &QClipboard::dataChanged, QCoreApplication::instance(), &OnDesktopChanged);
}

// Hands the session's data to the desktop clipboard.
void Commit()
{
    State& s = S();
    auto* md = new QMimeData;
    if (!s.emptied) {
        // SetClipboardData without EmptyClipboard adds to what is there.
        if (const QMimeData* old = Desktop()->mimeData())
            for (const QString& f : old->formats())
                md->setData(f, old->data(f));
    }
    std::wstring text;
    bool haveText = false;
    for (UINT f : {UINT(CF_UNICODETEXT), UINT(CF_TEXT), UINT(CF_OEMTEXT)})
        if (auto it = s.pending.find(f); !haveText && it != s.pending.end())
            haveText = TextOf(it->second, f, &text);
    if (haveText)
        md->setText(ToDesktopText(text));
    for (auto& [f, h] : s.pending) {
        if (IsTextFormat(f) || f == CF_LOCALE)
            continue;
        SIZE_T size = GlobalSize(h);
        const void* p = GlobalLock(h);
        if (p)
            md->setData(MimeFor(f), QByteArray(static_cast<const char*>(p), int(size)));
        GlobalUnlock(h);
    }
    ++g_clipSequence;
    // The caller's handles stay valid as the clipboard's data for these contents.
    FreeAll(s.rendered);
    s.rendered = std::move(s.pending);
    s.pending.clear();
    s.renderedSeq = g_clipSequence;
    s.committing = true;
    Desktop()->setMimeData(md);
    s.committing = false;
}

HGLOBAL Render(UINT format)
{
    State& s = S();
    if (s.renderedSeq != g_clipSequence) {
        FreeAll(s.rendered);
        s.renderedSeq = g_clipSequence;
    }
    if (auto it = s.rendered.find(format); it != s.rendered.end())
        return it->second;
    HGLOBAL h = nullptr;
    if (IsTextFormat(format)) {
        // Another text format of ours first (it keeps "\r\n" exactly), else the desktop's.
        for (UINT f : {UINT(CF_UNICODETEXT), UINT(CF_TEXT), UINT(CF_OEMTEXT)})
            if (auto it = s.rendered.find(f); !h && it != s.rendered.end()) {
                std::wstring text;
                if (TextOf(it->second, f, &text))
                    h = TextBlock(text, format);
            }
        const QMimeData* md = Desktop()->mimeData();
        if (!h && md && md->hasText())
            h = TextBlock(FromDesktopText(md->text()), format);
    } else if (format == CF_LOCALE) {
        const QMimeData* md = Desktop()->mimeData();
        if (md && md->hasText())
            h = LocaleBlock();
    } else {
        const QMimeData* md = Desktop()->mimeData();
        QString mime = MimeFor(format);
        if (md && md->hasFormat(mime)) {
            QByteArray bytes = md->data(mime);
            h = BlockOf(bytes.constData(), size_t(bytes.size()));
        }
    }
    if (h)
        s.rendered[format] = h;
    return h;
}

HGLOBAL RenderPending(UINT format)
{
    State& s = S();
    if (auto it = s.pending.find(format); it != s.pending.end())
        return it->second;
    if (!IsTextFormat(format) && format != CF_LOCALE)
        return nullptr;
    for (UINT f : {UINT(CF_UNICODETEXT), UINT(CF_TEXT), UINT(CF_OEMTEXT)})
        if (auto it = s.pending.find(f); it != s.pending.end()) {
            std::wstring text;
            if (!TextOf(it->second, f, &text))
                return nullptr;
            HGLOBAL h = format == CF_LOCALE ? LocaleBlock() : TextBlock(text, format);
            if (h)
                s.pending[format] = h;
            return h;
        }
    return nullptr;
}

bool RequireOpen()
{
    if (!S().open || !OnUiThread()) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return false;
    }
    return true;
}

} // namespace platform::core::clip_impl

namespace clip_ns = platform::core::clip_impl;

BOOL OpenClipboard(HWND hWndNewOwner)
{
    if (!clip_ns::OnUiThread()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (hWndNewOwner && !IsWindow(hWndNewOwner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    clip_ns::State& s = clip_ns::S();
    clip_ns::Hook();
    if (s.open) {
        if (s.openWindow == hWndNewOwner)
            return TRUE;
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    s.open = true;
    s.openWindow = hWndNewOwner;
    s.emptied = false;
    s.changed = false;
    return TRUE;
}

BOOL CloseClipboard()
{
    if (!clip_ns::RequireOpen())
        return FALSE;
    clip_ns::State& s = clip_ns::S();
    s.open = false;
    s.openWindow = nullptr;
    // Closed before the change goes out: viewers open the clipboard to read it.
    if (s.changed) {
        s.changed = false;
        clip_ns::Commit();
    }
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!clip_ns::RequireOpen())
        return FALSE;
    clip_ns::State& s = clip_ns::S();
    clip_ns::FreeAll(s.pending);
    s.emptied = true;
    s.changed = true;
    s.owner = s.openWindow;
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    if (!clip_ns::RequireOpen())
        return nullptr;
    if (!uFormat || !hMem || clip_ns::IsGdiFormat(uFormat)) {
        SetLastError(hMem ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!GlobalLock(hMem)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    GlobalUnlock(hMem);
    clip_ns::State& s = clip_ns::S();
    // A text format replaces the text formats synthesised from an earlier one.
    if (clip_ns::IsTextFormat(uFormat))
        for (UINT f : {UINT(CF_UNICODETEXT), UINT(CF_TEXT), UINT(CF_OEMTEXT), UINT(CF_LOCALE)})
            if (auto it = s.pending.find(f); it != s.pending.end() && it->second != hMem && f != uFormat) {
                GlobalFree(it->second);
                s.pending.erase(it);
            }
    if (auto it = s.pending.find(uFormat); it != s.pending.end() && it->second != hMem)
        GlobalFree(it->second);
    s.pending[uFormat] = hMem;
    s.changed = true;
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat)
{
    if (!clip_ns::RequireOpen())
        return nullptr;
    clip_ns::State& s = clip_ns::S();
    HGLOBAL h = nullptr;
    if (s.changed) {
        h = clip_ns::RenderPending(uFormat);
        if (!h && !s.emptied)
            h = clip_ns::Render(uFormat);
    } else {
        h = clip_ns::Render(uFormat);
    }
    if (!h)
        SetLastError(ERROR_NOT_FOUND);
    return h;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    if (!clip_ns::OnUiThread()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    clip_ns::Hook();
    std::vector<UINT> all = clip_ns::AvailableFormats();
    return std::find(all.begin(), all.end(), format) != all.end();
}

int CountClipboardFormats()
{
    if (!clip_ns::OnUiThread())
        return 0;
    clip_ns::Hook();
    return int(clip_ns::AvailableFormats().size());
}

UINT EnumClipboardFormats(UINT format)
{
    if (!clip_ns::RequireOpen())
        return 0;
    std::vector<UINT> all = clip_ns::AvailableFormats();
    auto it = format == 0 ? all.begin() : std::find(all.begin(), all.end(), format);
    if (format != 0 && it != all.end())
        ++it;
    SetLastError(ERROR_SUCCESS);  // 0 with ERROR_SUCCESS: the end of the list
    return it == all.end() ? 0 : *it;
}

int GetPriorityClipboardFormat(UINT* paFormatPriorityList, int cFormats)
{
    if (!clip_ns::OnUiThread())
        return -1;
    std::vector<UINT> all = clip_ns::AvailableFormats();
    if (all.empty())
        return 0;
    for (int i = 0; paFormatPriorityList && i < cFormats; ++i)
        if (std::find(all.begin(), all.end(), paFormatPriorityList[i]) != all.end())
            return int(paFormatPriorityList[i]);
    return -1;
}

DWORD GetClipboardSequenceNumber()
{
    return clip_ns::g_clipSequence;
}

UINT RegisterClipboardFormatW(LPCWSTR lpszFormat)
{
    if (!lpszFormat || !*lpszFormat) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::wstring name(lpszFormat);
    auto same = [&](const std::wstring& other) {
        if (other.size() != name.size())
            return false;
        for (size_t i = 0; i < name.size(); ++i)
            if (std::towlower(wint_t(other[i])) != std::towlower(wint_t(name[i])))
                return false;
        return true;
    };
    clip_ns::Names& n = clip_ns::FormatNames();
    std::lock_guard<std::mutex> guard(n.lock);
    for (size_t i = 0; i < n.list.size(); ++i)
        if (same(n.list[i]))
            return clip_ns::kFirstRegistered + UINT(i);
    if (n.list.size() >= 0x4000) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    n.list.push_back(name);
    return clip_ns::kFirstRegistered + UINT(n.list.size() - 1);
}

int GetClipboardFormatNameW(UINT format, LPWSTR lpszFormatName, int cchMaxCount)
{
    std::wstring name = clip_ns::NameOf(format);
    if (name.empty() || !lpszFormatName || cchMaxCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int n = std::min(int(name.size()), cchMaxCount - 1);
    std::wmemcpy(lpszFormatName, name.c_str(), size_t(n));
    lpszFormatName[n] = L'\0';
    return n;
}

HWND GetClipboardOwner()
{
    return clip_ns::OnUiThread() ? clip_ns::S().owner : nullptr;
}

HWND GetOpenClipboardWindow()
{
    clip_ns::State& s = clip_ns::S();
    return clip_ns::OnUiThread() && s.open ? s.openWindow : nullptr;
}

HWND SetClipboardViewer(HWND hWndNewViewer)
{
    if (!clip_ns::OnUiThread() || !IsWindow(hWndNewViewer)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    clip_ns::Hook();
    clip_ns::State& s = clip_ns::S();
    HWND previous = s.viewerHead && IsWindow(s.viewerHead) ? s.viewerHead : nullptr;
    s.viewerHead = hWndNewViewer;
    // A new viewer is told about the current contents at once, as on Windows.
    SendMessageW(hWndNewViewer, WM_DRAWCLIPBOARD, 0, 0);
    SetLastError(ERROR_SUCCESS);
    return previous;
}

HWND GetClipboardViewer()
{
    return clip_ns::OnUiThread() ? clip_ns::S().viewerHead : nullptr;
}

BOOL ChangeClipboardChain(HWND hWndRemove, HWND hWndNewNext)
{
    if (!clip_ns::OnUiThread())
        return FALSE;
    clip_ns::State& s = clip_ns::S();
    if (!s.viewerHead)
        return FALSE;
    if (hWndRemove == s.viewerHead) {
        // Nobody before the head points at it: it just hands the head over.
        s.viewerHead = hWndNewNext;
        return TRUE;
    }
    if (!IsWindow(s.viewerHead))
        return FALSE;
    return BOOL(SendMessageW(s.viewerHead, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(hWndRemove),
                             reinterpret_cast<LPARAM>(hWndNewNext)));
}

BOOL AddClipboardFormatListener(HWND hwnd)
{
    if (!clip_ns::OnUiThread() || !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    clip_ns::Hook();
    clip_ns::State& s = clip_ns::S();
    if (std::find(s.listeners.begin(), s.listeners.end(), hwnd) == s.listeners.end())
        s.listeners.push_back(hwnd);
    return TRUE;
}

BOOL RemoveClipboardFormatListener(HWND hwnd)
{
    if (!clip_ns::OnUiThread()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    clip_ns::State& s = clip_ns::S();
    auto it = std::find(s.listeners.begin(), s.listeners.end(), hwnd);
    if (it == s.listeners.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    s.listeners.erase(it);
    return TRUE;
}
