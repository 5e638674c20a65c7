// The registry over a per-user JSON file. Open keys are handles naming their
// key by path, so a reload (another process changed the file) leaves them valid.
#include "winreg.h"
#include "damagedfile.h"
#include "file_internal.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::sys::fs {
namespace {

// Implements the Win32 registry calls on an in-memory tree that mirrors one JSON file. Handles
// carry a root index and a path of folded names instead of a node pointer, so a call finds its key
// again under the store lock. Reads go through RegRead and changes through RegChange; both first
// reload the file if its identity has changed. RegChange also takes a lock file, saves, and brings
// the autostart desktop entries in line with the current user's Run key. Node and value pointers
// are good only inside those two functions, since a reload replaces the whole tree.
struct RegValue {
    std::wstring name;
    std::wstring fold;
    DWORD type = REG_NONE;
    std::string data;
};

// Children are owned through unique_ptr, so erasing an entry deletes its whole subtree. Volatile
// keys live in memory only and are left out of the file.
struct RegNode {
    std::wstring name;
    std::wstring className;
    std::map<std::wstring, std::unique_ptr<RegNode>> subkeys;  // by folded name: enumeration order
    std::vector<RegValue> values;                               // in creation order
    FILETIME lastWrite{};
    bool isVolatile = false;
};

// The order is fixed by the predefined handles: HKEY_CURRENT_USER is 0x80000001 and therefore
// entry 1. The names are also the top-level keys of the file, so renaming one would cut off what
// is saved under it.
constexpr int kRegRootCount = 6;
const char* const kRegRootNames[kRegRootCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                                  "HKEY_USERS",        "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG"};
constexpr int kHkcu = 1;

struct RegStore {
    std::mutex lock;
    bool loaded = false;
    std::string path;
    // Null until the first load and again after ReloadRegistry; FreshRegStore has to run before
    // they are dereferenced.
    std::unique_ptr<RegNode> roots[kRegRootCount];
    bool known = false;  // the identity below describes the file as we last saw it
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime {};
};

RegStore& TheRegStore()
{
    static RegStore store;
    return store;
}

// If the key at this path is deleted, using the handle gives ERROR_KEY_DELETED; if a key is later
// created at the same path, the handle works again.
struct KRegKey : KObject {
    int root = 0;
    std::vector<std::wstring> path;  // folded names
    REGSAM access = 0;
};

struct RegRef {
    int root = 0;
    std::vector<std::wstring> path;
    REGSAM access = 0;
};

FILETIME RegNow()
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return ToFileTime(ts);
}

// Accepts predefined and opened keys alike and copies the contents out, so callers need not hold
// on to the handle object. Predefined keys get full access.
bool ResolveRegHandle(HKEY h, RegRef* out)
{
    auto v = reinterpret_cast<uintptr_t>(h);
    // Predefined keys are 32-bit values sign-extended to 64 bits: in 0xFFFFFFFF80000002 the upper
    // half is all ones, and the lower half minus 0x80000000 gives root 2.
    if ((v >> 32) == 0xFFFFFFFFu && (v & 0xFFFFFFFFu) >= 0x80000000u && (v & 0xFFFFFFFFu) < 0x80000000u + kRegRootCount) {
        out->root = static_cast<int>((v & 0xFFFFFFFFu) - 0x80000000u);
        out->path.clear();
        out->access = KEY_ALL_ACCESS;
        return true;
    }
    auto key = LookupAs<KRegKey>(reinterpret_cast<HANDLE>(h));
    if (!key)
        return false;
    out->root = key->root;
    out->path = key->path;
    out->access = key->access;
    return true;
}

// "A\\B\\C" into folded and displayed components; empty parts are skipped.
void SplitRegPath(LPCWSTR sub, std::vector<std::wstring>* folded, std::vector<std::wstring>* names)
{
    // A null subkey adds nothing, so a path that already holds the base key keeps meaning that
    // key.
    if (!sub)
        return;
    std::wstring_view s(sub);
    size_t i = 0;
    while (i < s.size()) {
        size_t j = s.find(L'\\', i);
        if (j == std::wstring_view::npos)
            j = s.size();
        if (j > i) {
            std::wstring part(s.substr(i, j - i));
            folded->push_back(FoldCase(part));
            if (names)
                names->push_back(std::move(part));
        }
        i = j + 1;
    }
}

// An empty path gives the root itself, and a missing component gives null. The pointer must not
// outlive the store lock, as a reload or a delete frees nodes.
RegNode* FindRegNode(RegStore& s, int root, const std::vector<std::wstring>& path)
{
    RegNode* node = s.roots[root].get();
    for (auto& part : path) {
        auto it = node->subkeys.find(part);
        if (it == node->subkeys.end())
            return nullptr;
        node = it->second.get();
    }
    return node;
}

// A null name and an empty one both mean the key's default value. The result points into the
// vector, so adding or erasing values invalidates it.
RegValue* FindRegValue(RegNode* node, LPCWSTR name)
{
    std::wstring fold = FoldCase(name ? name : L"");
    for (auto& v : node->values)
        if (v.fold == fold)
            return &v;
    return nullptr;
}

bool IsRegString(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ || type == REG_LINK; }

// ---- the file ----------------------------------------------------------------------------
std::string RegistryFilePath()
{
    const char* env = getenv("VEXA_REGISTRY_FILE");
    if (env && *env)
        return env;
    return UserConfigDir() + "/registry.json";
}

// Picks a readable form where that restores the same bytes, and hex otherwise. The type number is
// stored separately, so a REG_DWORD holding 3 bytes goes out as hex and still comes back as
// REG_DWORD.
QJsonObject RegValueToJson(const RegValue& v)
{
    QJsonObject o;
    o["name"] = QString::fromStdWString(v.name);
    o["type"] = static_cast<qint64>(v.type);
    bool asText = IsRegString(v.type) && v.data.size() % sizeof(wchar_t) == 0;
    if (asText) {
        std::u32string units(v.data.size() / sizeof(wchar_t), U'\0');
        std::memcpy(units.data(), v.data.data(), v.data.size());
        // QString holds UTF-16, so a surrogate code or a value above 0x10FFFF would not survive
        // the round trip; such data falls through to hex. Terminating nulls are kept as part of
        // the text.
        for (char32_t c : units)
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
                asText = false;
        if (asText) {
            o["sz"] = QString::fromUcs4(units.data(), static_cast<qsizetype>(units.size()));
            return o;
        }
    }
    if (v.type == REG_DWORD && v.data.size() == 4) {
        uint32_t d;
        std::memcpy(&d, v.data.data(), 4);
        // Widened first, so 0xFFFFFFFF is written as 4294967295 and not as -1.
        o["dword"] = static_cast<qint64>(d);
    } else if (v.type == REG_QWORD && v.data.size() == 8) {
        uint64_t q;
        std::memcpy(&q, v.data.data(), 8);
        // Written as a string because JSON numbers are commonly held as doubles, which lose digits
        // above 2^53.
        o["qword"] = QString::number(q);
    } else {
        o["hex"] = QString::fromLatin1(QByteArray(v.data.data(), static_cast<qsizetype>(v.data.size())).toHex());
    }
    return o;
}

// Goes by which field is present, not by the type. Only an unreadable qword makes it fail; with
// none of the fields there the data ends up empty.
bool RegValueFromJson(const QJsonObject& o, RegValue* v)
{
    v->name = o["name"].toString().toStdWString();
    v->fold = FoldCase(v->name);
    v->type = static_cast<DWORD>(o["type"].toInteger());
    if (o.contains("sz")) {
        QList<uint> units = o["sz"].toString().toUcs4();
        v->data.resize(static_cast<size_t>(units.size()) * sizeof(wchar_t));
        for (qsizetype i = 0; i < units.size(); ++i) {
            wchar_t c = static_cast<wchar_t>(units[i]);
            std::memcpy(v->data.data() + static_cast<size_t>(i) * sizeof(wchar_t), &c, sizeof c);
        }
    } else if (o.contains("dword")) {
        uint32_t d = static_cast<uint32_t>(o["dword"].toInteger());
        v->data.assign(reinterpret_cast<const char*>(&d), 4);
    } else if (o.contains("qword")) {
        bool ok = false;
        uint64_t q = o["qword"].toString().toULongLong(&ok);
        if (!ok)
            return false;
        v->data.assign(reinterpret_cast<const char*>(&q), 8);
    } else {
        QByteArray bytes = QByteArray::fromHex(o["hex"].toString().toLatin1());
        v->data.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    return true;
}

// Empty fields are left out, so an untouched root yields an empty object that SaveRegStore can
// omit.
QJsonObject RegNodeToJson(const RegNode& node)
{
    QJsonObject o;
    if (!node.name.empty())
        o["name"] = QString::fromStdWString(node.name);
    if (!node.className.empty())
        o["class"] = QString::fromStdWString(node.className);
    // Joins the two halves into one 64-bit time; RegNodeFromJson splits it again with the same
    // mask and shift.
    unsigned long long t = (static_cast<unsigned long long>(node.lastWrite.dwHighDateTime) << 32) | node.lastWrite.dwLowDateTime;
    if (t)
        o["time"] = QString::number(t);
    QJsonArray values;
    for (auto& v : node.values)
        values.append(RegValueToJson(v));
    if (!values.isEmpty())
        o["values"] = values;
    QJsonArray keys;
    // Skipping a volatile child also skips what lies below it; RegCreateKeyExW refuses to create
    // persistent keys there.
    for (auto& [fold, child] : node.subkeys)
        if (!child->isVolatile)
            keys.append(RegNodeToJson(*child));
    if (!keys.isEmpty())
        o["keys"] = keys;
    return o;
}

// Where the file repeats a name that folds the same, the first value or key wins. A key without a
// name is dropped, since the map is keyed by it.
void RegNodeFromJson(const QJsonObject& o, RegNode* node)
{
    node->name = o["name"].toString().toStdWString();
    node->className = o["class"].toString().toStdWString();
    unsigned long long t = o["time"].toString().toULongLong();
    node->lastWrite.dwLowDateTime = static_cast<DWORD>(t & 0xFFFFFFFF);
    node->lastWrite.dwHighDateTime = static_cast<DWORD>(t >> 32);
    for (const QJsonValue& jv : o["values"].toArray()) {
        RegValue v;
        if (RegValueFromJson(jv.toObject(), &v) && !FindRegValue(node, v.name.c_str()))
            node->values.push_back(std::move(v));
    }
    for (const QJsonValue& jk : o["keys"].toArray()) {
        auto child = std::make_unique<RegNode>();
        RegNodeFromJson(jk.toObject(), child.get());
        std::wstring fold = FoldCase(child->name);
        if (!fold.empty() && !node->subkeys.count(fold))
            node->subkeys.emplace(std::move(fold), std::move(child));
    }
}

// Called after a save as well as after a load, so that our own write is not taken for a change by
// another process.
void RememberRegFile(RegStore& s)
{
    struct stat st;
    s.known = stat(s.path.c_str(), &st) == 0;
    if (s.known) {
        s.dev = st.st_dev;
        s.ino = st.st_ino;
        s.size = st.st_size;
        s.mtime = st.st_mtim;
    }
}

// Replaces the tree in full. A missing file is an ordinary empty registry; one that cannot be
// read, or that does not hold a JSON object, counts as damaged, and whatever could not be loaded
// leaves empty roots.
void LoadRegStore(RegStore& s)
{
    for (auto& root : s.roots)
        root = std::make_unique<RegNode>();
    std::string bytes;
    bool damaged = false;
    if (ReadWholeFile(s.path, &bytes)) {
        QJsonParseError err{};
        QJsonDocument doc = QJsonDocument::fromJson(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), &err);
        if (doc.isObject()) {
            QJsonObject top = doc.object();
            for (int i = 0; i < kRegRootCount; ++i)
                RegNodeFromJson(top[kRegRootNames[i]].toObject(), s.roots[i].get());
        } else {
            damaged = true;
        }
    } else {
        damaged = GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND;
    }
    if (damaged) {
        // Kept aside before the next change writes a fresh store in its place.
        std::wstring wide = FromUtf8(s.path);
        SetAsideDamagedFile(wide.c_str());
    }
    RememberRegFile(s);
}

// Under s.lock: the store, loaded, and re-read if the file changed.
void FreshRegStore(RegStore& s)
{
    if (!s.loaded) {
        s.path = RegistryFilePath();
        LoadRegStore(s);
        s.loaded = true;
        return;
    }
    struct stat st;
    bool exists = stat(s.path.c_str(), &st) == 0;
    // A file that has appeared or vanished since the last look also counts as changed. Device and
    // inode are compared because a replacement can have the same size and time as the old file.
    bool same = exists ? s.known && st.st_dev == s.dev && st.st_ino == s.ino && st.st_size == s.size &&
                             st.st_mtim.tv_sec == s.mtime.tv_sec && st.st_mtim.tv_nsec == s.mtime.tv_nsec
                       : !s.known;
    if (!same)
        LoadRegStore(s);
}

LSTATUS SaveRegStore(RegStore& s)
{
    QJsonObject top;
    top["format"] = QStringLiteral("vexa-registry-1");
    for (int i = 0; i < kRegRootCount; ++i) {
        // A root left out here comes back as an empty node, because the loader creates all roots
        // before it reads the file.
        QJsonObject root = RegNodeToJson(*s.roots[i]);
        if (!root.isEmpty())
            top[kRegRootNames[i]] = root;
    }
    QByteArray json = QJsonDocument(top).toJson(QJsonDocument::Indented);
    MakeDirs(ParentOf(s.path));
    std::wstring wpath = FromUtf8(s.path);
    // Replaced whole on every change; not forced to disk each time, as the
    // registry's own lazy flushing does not either.
    if (!ReplaceFileContent(wpath.c_str(), json.constData(), static_cast<size_t>(json.size()), false))
        return static_cast<LSTATUS>(GetLastError());
    RememberRegFile(s);
    return ERROR_SUCCESS;
}

// ---- the log-on Run key and XDG autostart -------------------------------------------------------
const std::vector<std::wstring>& RunKeyPath()
{
    // Compared directly with folded subkey names, so the spelling has to be what FoldCase
    // produces.
    static const std::vector<std::wstring> path = {L"SOFTWARE", L"MICROSOFT", L"WINDOWS", L"CURRENTVERSION", L"RUN"};
    return path;
}

struct RunEntry {
    std::wstring name;
    std::wstring command;
};

// Takes a snapshot of the current user's Run values, keyed by folded name, so that RegChange can
// compare before and after. Unnamed values and types other than the two plain string types are
// left out.
std::map<std::wstring, RunEntry> RunEntries(RegStore& s)
{
    std::map<std::wstring, RunEntry> out;
    RegNode* run = FindRegNode(s, kHkcu, RunKeyPath());
    if (!run)
        return out;
    for (auto& v : run->values) {
        if (v.name.empty() || (v.type != REG_SZ && v.type != REG_EXPAND_SZ))
            continue;
        std::wstring cmd(v.data.size() / sizeof(wchar_t), L'\0');
        std::memcpy(cmd.data(), v.data.data(), cmd.size() * sizeof(wchar_t));
        // Cuts the text at its first null, since a string may be stored with or without a
        // terminator; without this, the nulls would end up in the desktop entry.
        cmd.resize(std::wcslen(cmd.c_str()));
        out[v.fold] = RunEntry{v.name, cmd};
    }
    return out;
}

// Windows' command-line splitting: the program name up to a blank (or in
// quotes), then arguments with the backslash-before-quote rules.
std::vector<std::wstring> SplitWindowsCommandLine(const std::wstring& cmd)
{
    // Follows the same rules as SplitCommandLine, except that blanks before the program name are
    // skipped. At least one element is returned, so DesktopEntryFor can read args[0].
    std::vector<std::wstring> args;
    size_t i = 0, n = cmd.size();
    auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    while (i < n && blank(cmd[i]))
        ++i;
    std::wstring first;
    if (i < n && cmd[i] == L'"') {
        ++i;
        while (i < n && cmd[i] != L'"')
            first += cmd[i++];
        if (i < n)
            ++i;
    } else {
        while (i < n && !blank(cmd[i]))
            first += cmd[i++];
    }
    args.push_back(first);
    for (;;) {
        while (i < n && blank(cmd[i]))
            ++i;
        if (i >= n)
            break;
        std::wstring arg;
        bool quoted = false;
        while (i < n && (quoted || !blank(cmd[i]))) {
            if (cmd[i] == L'\\') {
                size_t k = 0;
                while (i < n && cmd[i] == L'\\') {
                    ++k;
                    ++i;
                }
                // Two backslashes and a quote give one backslash, and the quote is left for the
                // next round, where it switches quoting. With three, the quote is literal and is
                // consumed here.
                if (i < n && cmd[i] == L'"') {
                    arg.append(k / 2, L'\\');
                    if (k % 2) {
                        arg += L'"';
                        ++i;
                    }
                } else {
                    arg.append(k, L'\\');
                }
            } else if (cmd[i] == L'"') {
                // A doubled quote inside a quoted part yields one quote without ending that part.
                if (quoted && i + 1 < n && cmd[i + 1] == L'"') {
                    arg += L'"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
            } else {
                arg += cmd[i++];
            }
        }
        args.push_back(arg);
    }
    return args;
}

// One argument of a desktop entry's Exec key (quoted where the format needs it).
std::string QuoteExecArg(const std::string& a)
{
    std::string out;
    // An empty argument needs quotes too, or it would disappear between the blanks of the Exec
    // line.
    bool quote = a.empty() || a.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
    if (quote)
        out += '"';
    for (char c : a) {
        // Only these four characters take a backslash inside the quotes: a$b becomes "a\$b".
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            out += '\\';
        // Doubled with or without quotes, because a single percent sign starts a field code in
        // Exec: 50% becomes 50%%.
        if (c == '%')
            out += '%';
        out += c;
    }
    if (quote)
        out += '"';
    return out;
}

// A desktop entry string value: backslashes and control characters escaped.
std::string EscapeDesktopString(const std::string& s)
{
    // For Exec this comes on top of QuoteExecArg, as a reader undoes this layer first: one
    // backslash in an argument is two after quoting and four in the file.
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// Built from the value's displayed name, not its command, so SyncAutostart can find the file again
// when the value is gone.
std::string AutostartFile(const std::wstring& valueName)
{
    return XdgConfigHome() + "/autostart/" + EscapeFileName(valueName) + ".desktop";
}

std::string DesktopEntryFor(const RunEntry& e)
{
    std::vector<std::wstring> args = SplitWindowsCommandLine(e.command);
    std::string exec;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = ToUtf8(args[i]);
        // Only a program name containing a slash or backslash is treated as a path and converted.
        // A bare name is left for the desktop to look up, and arguments are not converted.
        if (i == 0 && args[0].find_first_of(L"\\/") != std::wstring::npos)
            a = NativePath(args[0].c_str());
        if (i)
            exec += ' ';
        exec += QuoteExecArg(a);
    }
    std::string out = "[Desktop Entry]\nType=Application\n";
    out += "Name=" + EscapeDesktopString(ToUtf8(e.name)) + "\n";
    out += "Exec=" + EscapeDesktopString(exec) + "\n";
    out += "X-GNOME-Autostart-enabled=true\n";
    return out;
}

// Applies only the difference between the two snapshots, so files of entries that did not change
// are neither rewritten nor removed.
void SyncAutostart(const std::map<std::wstring, RunEntry>& before, const std::map<std::wstring, RunEntry>& after)
{
    for (auto& [fold, entry] : before) {
        auto it = after.find(fold);
        // The maps are keyed by folded name but the file is named after the displayed one, so a
        // change of letter case alone also has to remove the old file.
        if (it == after.end() || it->second.name != entry.name)
            unlink(AutostartFile(entry.name).c_str());
    }
    for (auto& [fold, entry] : after) {
        auto it = before.find(fold);
        if (it != before.end() && it->second.command == entry.command && it->second.name == entry.name)
            continue;
        std::string file = AutostartFile(entry.name);
        MakeDirs(ParentOf(file));
        std::wstring wfile = FromUtf8(file);
        AtomicWriteFile(wfile.c_str(), DesktopEntryFor(entry));
    }
}

// ---- running operations ----------------------------------------------------------------------------
// A read under the store lock.
template <class F>
LSTATUS RegRead(F f)
{
    // The lock is held while f runs. std::mutex is not recursive, so f must not call another
    // registry function that ends up in RegRead or RegChange.
    RegStore& s = TheRegStore();
    std::lock_guard<std::mutex> lock(s.lock);
    FreshRegStore(s);
    return f(s);
}

// A change: under the store lock and a lock file shared with other processes,
// on the file's latest content; saved when `f` reports a change.
template <class F>
LSTATUS RegChange(F f)
{
    RegStore& s = TheRegStore();
    std::lock_guard<std::mutex> lock(s.lock);
    // The lock file's name is needed before FreshRegStore gets to set the path.
    if (!s.loaded)
        s.path = RegistryFilePath();
    MakeDirs(ParentOf(s.path));
    // The registry file itself is replaced on each save, so processes lock a separate file that
    // stays in place.
    std::string lockPath = s.path + ".lock";
    int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd >= 0)
        while (flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
        }
    // Reloading only after the lock is held picks up what another process saved while we waited;
    // otherwise our save would overwrite it. The Run snapshot follows the reload, so that the
    // comparison shows only the effect of f.
    FreshRegStore(s);
    auto runBefore = RunEntries(s);
    bool changed = false, persist = false;
    LSTATUS r = f(s, changed, persist);
    // f reports changed for the tree in memory and persist for whether the file is affected, so a
    // change to volatile keys alone is not saved.
    if (r == ERROR_SUCCESS && changed && persist)
        r = SaveRegStore(s);
    if (r == ERROR_SUCCESS && changed)
        SyncAutostart(runBefore, RunEntries(s));
    // Closing the descriptor releases the lock. It comes last so that the registry file and the
    // autostart entries are both written under it.
    if (lockFd >= 0)
        close(lockFd);
    return r;
}

HKEY NewRegHandle(int root, std::vector<std::wstring> path, REGSAM access)
{
    auto key = std::make_shared<KRegKey>();
    key->root = root;
    key->path = std::move(path);
    // There is a single store, so the bits that select a 32-bit or 64-bit view are dropped.
    key->access = access & ~static_cast<REGSAM>(KEY_WOW64_RES);
    return reinterpret_cast<HKEY>(InsertObject(key));
}

// *cch is the room in characters including the null on entry, and the length without it on return:
// Run needs at least 4 and comes back as 3. If the room is too small, nothing is written.
LSTATUS CopyRegName(const std::wstring& name, LPWSTR buf, LPDWORD cch)
{
    if (name.size() >= *cch)
        return ERROR_MORE_DATA;
    std::wmemcpy(buf, name.c_str(), name.size() + 1);
    *cch = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// A root has no parent to erase it from, so an empty path is refused. The removed key's whole
// subtree goes with it, and the parent gets a new write time.
bool RemoveRegNode(RegStore& s, int root, const std::vector<std::wstring>& path)
{
    if (path.empty())
        return false;
    std::vector<std::wstring> parentPath(path.begin(), path.end() - 1);
    RegNode* parent = FindRegNode(s, root, parentPath);
    if (!parent || !parent->subkeys.erase(path.back()))
        return false;
    parent->lastWrite = RegNow();
    return true;
}

bool RegNodeIsPersistent(const RegNode* node) { return !node->isVolatile; }

std::wstring ExpandEnvironment(const std::wstring& s)
{
    std::wstring out;
    size_t i = 0;
    while (i < s.size()) {
        size_t a = s.find(L'%', i);
        size_t b = a == std::wstring::npos ? a : s.find(L'%', a + 1);
        // With no pair of percent signs left the rest is copied as it stands, so 100% is
        // unchanged.
        if (b == std::wstring::npos) {
            out += s.substr(i);
            break;
        }
        out += s.substr(i, a - i);
        std::string name = ToUtf8(s.substr(a + 1, b - a - 1));
        const char* v = name.empty() ? nullptr : getenv(name.c_str());
        if (v) {
            out += FromUtf8(v);
            i = b + 1;
        } else {
            // The closing percent sign of an unknown name may open the next one, so only the part
            // before it is copied. In %NO%HOME%, with NO unset, %NO is copied and the scan goes on
            // at the second sign, which starts %HOME%.
            out += s.substr(a, b - a);
            i = b;
        }
    }
    return out;
}

}  // namespace
}  // namespace platform::sys::fs

// Only drops the tree; the next RegRead or RegChange loads it again and works out the file path
// anew.
void platform::sys::ReloadRegistry()
{
    fs::RegStore& s = fs::TheRegStore();
    std::lock_guard<std::mutex> lock(s.lock);
    s.loaded = false;
    s.known = false;
    for (auto& root : s.roots)
        root.reset();
}

// An empty subkey gives a second handle to the same key. samDesired is only recorded in the
// handle; later calls such as RegQueryValueExW test it.
LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult)
{
    using namespace vxfs;
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    RegRef base;
    if (!ResolveRegHandle(hKey, &base))
        return ERROR_INVALID_HANDLE;
    std::vector<std::wstring> path = base.path;
    SplitRegPath(lpSubKey, &path, nullptr);
    LSTATUS r = RegRead([&](RegStore& s) -> LSTATUS {
        // Tells a base key deleted since it was opened from a subkey that is not there.
        if (!FindRegNode(s, base.root, base.path))
            return ERROR_KEY_DELETED;
        return FindRegNode(s, base.root, path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
    if (r == ERROR_SUCCESS)
        *phkResult = NewRegHandle(base.root, std::move(path), samDesired);
    return r;
}

LSTATUS RegOpenKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult)
{
    return RegOpenKeyExW(hKey, lpSubKey, 0, KEY_ALL_ACCESS, phkResult);
}

// Creates each missing component of the path, not only the last. If the whole path exists it is
// simply opened, and lpClass has no effect.
LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                        REGSAM samDesired, const LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                        LPDWORD lpdwDisposition)
{
    using namespace vxfs;
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    RegRef base;
    if (!ResolveRegHandle(hKey, &base))
        return ERROR_INVALID_HANDLE;
    std::vector<std::wstring> folded, names;
    SplitRegPath(lpSubKey, &folded, &names);
    bool created = false;
    LSTATUS r = RegChange([&](RegStore& s, bool& changed, bool& persist) -> LSTATUS {
        RegNode* node = FindRegNode(s, base.root, base.path);
        if (!node)
            return ERROR_KEY_DELETED;
        for (size_t i = 0; i < folded.size(); ++i) {
            auto it = node->subkeys.find(folded[i]);
            if (it != node->subkeys.end()) {
                node = it->second.get();
                continue;
            }
            // Access is needed only when something has to be created. Both errors can occur only
            // at the first missing component, because keys made in one call share their
            // volatility, so a failure leaves the tree as it was.
            if (!(base.access & KEY_CREATE_SUB_KEY))
                return ERROR_ACCESS_DENIED;
            bool makeVolatile = (dwOptions & REG_OPTION_VOLATILE) != 0;
            // RegNodeToJson skips volatile keys with their subtrees, so a persistent key below one
            // would not reach the file.
            if (node->isVolatile && !makeVolatile && node != s.roots[base.root].get())
                return ERROR_CHILD_MUST_BE_VOLATILE;
            auto child = std::make_unique<RegNode>();
            child->name = names[i];
            child->isVolatile = makeVolatile;
            child->lastWrite = RegNow();
            if (i + 1 == folded.size() && lpClass)
                child->className = lpClass;
            // Taken before the move below, which leaves child empty.
            RegNode* next = child.get();
            node->subkeys.emplace(folded[i], std::move(child));
            node->lastWrite = RegNow();
            node = next;
            created = true;
            changed = true;
            persist = persist || !makeVolatile;
        }
        return ERROR_SUCCESS;
    });
    if (r != ERROR_SUCCESS)
        return r;
    if (lpdwDisposition)
        *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    // The handle gets the full path from the root, so it does not depend on the base handle
    // staying open.
    std::vector<std::wstring> path = base.path;
    path.insert(path.end(), folded.begin(), folded.end());
    *phkResult = NewRegHandle(base.root, std::move(path), samDesired);
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult)
{
    return RegCreateKeyExW(hKey, lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, phkResult,
                           nullptr);
}

// Callers can ask for the size first by passing no data buffer, then call again. The type is
// filled in even when the buffer turns out too small.
LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData)
{
    using namespace vxfs;
    RegRef ref;
    if (!ResolveRegHandle(hKey, &ref))
        return ERROR_INVALID_HANDLE;
    if (!(ref.access & KEY_QUERY_VALUE))
        return ERROR_ACCESS_DENIED;
    if (lpData && !lpcbData)
        return ERROR_INVALID_PARAMETER;
    return RegRead([&](RegStore& s) -> LSTATUS {
        RegNode* node = FindRegNode(s, ref.root, ref.path);
        if (!node)
            return ERROR_KEY_DELETED;
        RegValue* v = FindRegValue(node, lpValueName);
        if (!v)
            return ERROR_FILE_NOT_FOUND;
        if (lpType)
            *lpType = v->type;
        DWORD size = static_cast<DWORD>(v->data.size());
        if (!lpData) {
            if (lpcbData)
                *lpcbData = size;
            return ERROR_SUCCESS;
        }
        // The room is read before the needed size replaces it; the caller gets that size along
        // with ERROR_MORE_DATA.
        DWORD room = *lpcbData;
        *lpcbData = size;
        if (room < size)
            return ERROR_MORE_DATA;
        std::memcpy(lpData, v->data.data(), size);
        // Strings stored without their NUL get one when it fits (not counted).
        if (IsRegString(v->type) && room >= size + sizeof(wchar_t)) {
            // For abc stored as 12 bytes and a 16-byte buffer, the last 4 bytes are zeroed while
            // the reported size stays 12.
            bool terminated = size >= sizeof(wchar_t) &&
                              std::memcmp(v->data.data() + size - sizeof(wchar_t), L"", sizeof(wchar_t)) == 0;
            if (!terminated)
                std::memset(lpData + size, 0, sizeof(wchar_t));
        }
        return ERROR_SUCCESS;
    });
}

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    using namespace vxfs;
    RegRef ref;
    if (!ResolveRegHandle(hKey, &ref))
        return ERROR_INVALID_HANDLE;
    if (!(ref.access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    // A null pointer is accepted with size 0 and stores an empty value.
    if (!lpData && cbData)
        return ERROR_NOACCESS;
    std::string data(reinterpret_cast<const char*>(lpData ? lpData : reinterpret_cast<const BYTE*>("")), lpData ? cbData : 0);
    return RegChange([&](RegStore& s, bool& changed, bool& persist) -> LSTATUS {
        RegNode* node = FindRegNode(s, ref.root, ref.path);
        if (!node)
            return ERROR_KEY_DELETED;
        // An existing value keeps its displayed name and its place in the enumeration; only type
        // and data are replaced.
        RegValue* v = FindRegValue(node, lpValueName);
        if (!v) {
            node->values.emplace_back();
            // Fetched after the vector has grown, since growing can move its elements.
            v = &node->values.back();
            v->name = lpValueName ? lpValueName : L"";
            v->fold = FoldCase(v->name);
        }
        v->type = dwType;
        v->data = std::move(data);
        node->lastWrite = RegNow();
        changed = true;
        persist = RegNodeIsPersistent(node);
        return ERROR_SUCCESS;
    });
}

LSTATUS RegSetKeyValueW(HKEY hKey, LPCWSTR lpSubKey, LPCWSTR lpValueName, DWORD dwType, LPCVOID lpData, DWORD cbData)
{
    HKEY key;
    // A missing subkey is created on the way. The write goes through this temporary handle, which
    // is closed whether or not it succeeds.
    LSTATUS r = RegCreateKeyExW(hKey, lpSubKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (r != ERROR_SUCCESS)
        return r;
    r = RegSetValueExW(key, lpValueName, 0, dwType, static_cast<const BYTE*>(lpData), cbData);
    RegCloseKey(key);
    return r;
}

// Builds on RegOpenKeyExW and RegQueryValueExW and adds a type filter, expansion of environment
// variables and termination of strings. It works on a private copy, so the caller's buffer gets
// data only when it fits in full.
LSTATUS RegGetValueW(HKEY hkey, LPCWSTR lpSubKey, LPCWSTR lpValue, DWORD dwFlags, LPDWORD pdwType, PVOID pvData,
                     LPDWORD pcbData)
{
    using namespace vxfs;
    // Expansion turns REG_EXPAND_SZ into REG_SZ, so asking for the former without RRF_NOEXPAND is
    // refused unless the caller accepts any type.
    if ((pvData && !pcbData) || ((dwFlags & RRF_RT_REG_EXPAND_SZ) && !(dwFlags & RRF_NOEXPAND) && (dwFlags & RRF_RT_ANY) != RRF_RT_ANY))
        return ERROR_INVALID_PARAMETER;
    // opened records whether key was opened here, so that the caller's own handle is not closed.
    HKEY key = hkey;
    bool opened = false;
    if (lpSubKey && *lpSubKey) {
        LSTATUS r = RegOpenKeyExW(hkey, lpSubKey, 0, KEY_QUERY_VALUE, &key);
        if (r != ERROR_SUCCESS)
            return r;
        opened = true;
    }
    DWORD type = 0, size = 0;
    LSTATUS r = RegQueryValueExW(key, lpValue, nullptr, &type, nullptr, &size);
    std::string data(size, '\0');
    if (r == ERROR_SUCCESS)
        r = RegQueryValueExW(key, lpValue, nullptr, &type, reinterpret_cast<LPBYTE>(data.data()), &size);
    if (opened)
        RegCloseKey(key);
    // Takes *pcbData as the size of the buffer, so it has to run before the needed size is stored
    // there.
    auto zero = [&] {
        if ((dwFlags & RRF_ZEROONFAILURE) && pvData && pcbData)
            std::memset(pvData, 0, *pcbData);
    };
    if (r != ERROR_SUCCESS) {
        zero();
        return r;
    }
    // The lock is released between the two queries, so the value may have become shorter; size now
    // holds what the second one copied.
    data.resize(size);
    if (type == REG_EXPAND_SZ && !(dwFlags & RRF_NOEXPAND)) {
        std::wstring text(data.size() / sizeof(wchar_t), L'\0');
        std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
        text.resize(std::wcslen(text.c_str()));
        text = ExpandEnvironment(text);
        // Stored without a null, which the termination step below adds. From here on the value
        // also counts as REG_SZ for the type filter.
        data.assign(reinterpret_cast<const char*>(text.c_str()), text.size() * sizeof(wchar_t));
        type = REG_SZ;
    }
    DWORD want = 0;
    switch (type) {
    case REG_NONE: want = RRF_RT_REG_NONE; break;
    case REG_SZ: want = RRF_RT_REG_SZ; break;
    case REG_EXPAND_SZ: want = RRF_RT_REG_EXPAND_SZ; break;
    case REG_BINARY: want = RRF_RT_REG_BINARY; break;
    case REG_DWORD: want = RRF_RT_REG_DWORD; break;
    case REG_MULTI_SZ: want = RRF_RT_REG_MULTI_SZ; break;
    case REG_QWORD: want = RRF_RT_REG_QWORD; break;
    default: want = 0; break;
    }
    // Types without a case have want 0 and pass only if the caller accepts any type. RRF_RT_ANY
    // combines several bits, hence the comparison with the whole mask.
    if (!(dwFlags & want) && (dwFlags & RRF_RT_ANY) != RRF_RT_ANY) {
        zero();
        return ERROR_UNSUPPORTED_TYPE;
    }
    if (IsRegString(type)) {
        // Terminate: one NUL for strings, two for multi-strings.
        size_t units = data.size() / sizeof(wchar_t);
        // Drops a trailing partial character, so that the nulls are appended on a character
        // boundary.
        data.resize(units * sizeof(wchar_t));
        auto unitAt = [&](size_t i) {
            wchar_t c;
            std::memcpy(&c, data.data() + i * sizeof(wchar_t), sizeof c);
            return c;
        };
        size_t need = type == REG_MULTI_SZ ? 2 : 1;
        size_t have = 0;
        // Counts nulls from the end, up to the number needed. A multi-string of a, null, b, null
        // has one, so one more is appended; an empty one gets both.
        while (have < need && have < units && unitAt(units - 1 - have) == 0)
            ++have;
        data.append((need - have) * sizeof(wchar_t), '\0');
    }
    if (pdwType)
        *pdwType = type;
    // Unlike in RegQueryValueExW, the reported size includes the nulls added here.
    DWORD total = static_cast<DWORD>(data.size());
    if (!pvData) {
        if (pcbData)
            *pcbData = total;
        return ERROR_SUCCESS;
    }
    if (*pcbData < total) {
        zero();
        *pcbData = total;
        return ERROR_MORE_DATA;
    }
    std::memcpy(pvData, data.data(), total);
    *pcbData = total;
    return ERROR_SUCCESS;
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName)
{
    using namespace vxfs;
    RegRef ref;
    if (!ResolveRegHandle(hKey, &ref))
        return ERROR_INVALID_HANDLE;
    if (!(ref.access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    // A null name selects the default value, as in FindRegValue.
    std::wstring fold = FoldCase(lpValueName ? lpValueName : L"");
    return RegChange([&](RegStore& s, bool& changed, bool& persist) -> LSTATUS {
        RegNode* node = FindRegNode(s, ref.root, ref.path);
        if (!node)
            return ERROR_KEY_DELETED;
        for (auto it = node->values.begin(); it != node->values.end(); ++it) {
            if (it->fold == fold) {
                node->values.erase(it);
                node->lastWrite = RegNow();
                changed = true;
                persist = RegNodeIsPersistent(node);
                return ERROR_SUCCESS;
            }
        }
        // changed is still false here, so nothing is saved.
        return ERROR_FILE_NOT_FOUND;
    });
}

namespace platform::sys::fs {
namespace {

// Serves plain deletion, which refuses a key that still has subkeys, and tree deletion, which
// takes them along. Handles open on a removed key stay in the table and get ERROR_KEY_DELETED from
// then on.
LSTATUS DeleteRegKey(HKEY hKey, LPCWSTR lpSubKey, bool tree)
{
    RegRef ref;
    if (!ResolveRegHandle(hKey, &ref))
        return ERROR_INVALID_HANDLE;
    // A null subkey has a meaning only for a tree, where it empties the key but keeps it. An empty
    // string names the key itself and deletes it.
    if (!tree && !lpSubKey)
        return ERROR_INVALID_PARAMETER;
    std::vector<std::wstring> path = ref.path;
    SplitRegPath(lpSubKey, &path, nullptr);
    return RegChange([&](RegStore& s, bool& changed, bool& persist) -> LSTATUS {
        if (!FindRegNode(s, ref.root, ref.path))
            return ERROR_KEY_DELETED;
        // path starts with the base path, so this finds the base key itself when the subkey adds
        // no component.
        RegNode* node = FindRegNode(s, ref.root, path);
        if (!node)
            return ERROR_FILE_NOT_FOUND;
        persist = true;
        if (tree && !lpSubKey) {
            // RegDeleteTree(key, NULL): everything below the key, the key stays.
            changed = !node->subkeys.empty() || !node->values.empty();
            node->subkeys.clear();
            node->values.clear();
            node->lastWrite = RegNow();
            return ERROR_SUCCESS;
        }
        if (path.empty())
            return ERROR_ACCESS_DENIED;  // a root key
        if (!tree && !node->subkeys.empty())
            return ERROR_ACCESS_DENIED;
        changed = RemoveRegNode(s, ref.root, path);
        return ERROR_SUCCESS;
    });
}

}  // namespace
}  // namespace platform::sys::fs

LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) { return vxfs::DeleteRegKey(hKey, lpSubKey, false); }

// samDesired would choose between registry views; with one store it is not looked at.
LSTATUS RegDeleteKeyExW(HKEY hKey, LPCWSTR lpSubKey, REGSAM samDesired, DWORD Reserved)
{
    return vxfs::DeleteRegKey(hKey, lpSubKey, false);
}

LSTATUS RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey) { return vxfs::DeleteRegKey(hKey, lpSubKey, true); }

// The index follows folded-name order and is resolved anew in each call. Deleting a key moves the
// later ones down by one, so a caller that deletes while enumerating has to count downwards or
// stay at index 0.
LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPWSTR lpClass,
                      LPDWORD lpcchClass, PFILETIME lpftLastWriteTime)
{
    using namespace vxfs;
    RegRef ref;
    if (!ResolveRegHandle(hKey, &ref))
        return ERROR_INVALID_HANDLE;
    if (!(ref.access & KEY_ENUMERATE_SUB_KEYS))
        return ERROR_ACCESS_DENIED;
    if (!lpName || !lpcchName)
        return ERROR_INVALID_PARAMETER;
    return RegRead([&](RegStore& s) -> LSTATUS {
        RegNode* node = FindRegNode(s, ref.root, ref.path);
        if (!node)
            return ERROR_KEY_DELETED;
        if (dwIndex >= node->subkeys.size())
            return ERROR_NO_MORE_ITEMS;
        auto it = node->subkeys.begin();
        std::advance(it, dwIndex);
        const RegNode& child = *it->second;
        LSTATUS r = CopyRegName(child.name, lpName, lpcchName);
        if (r != ERROR_SUCCESS)
            return r;
        if (lpClass && lpcchClass) {
            r = CopyRegName(child.className, lpClass, lpcchClass);
            if (r != ERROR_SUCCESS)
                return r;
        }
        if (lpftLastWriteTime)
            *lpftLastWriteTime = child.lastWrite;
        return ERROR_SUCCESS;
    });
}

// cchName is a local copy, so the length is not passed back; the name itself is null-terminated.
LSTATUS RegEnumKeyW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, DWORD cchName)
{
    return RegEnumKeyExW(hKey, dwIndex, lpName, &cchName, nullptr, nullptr, nullptr, nullptr);
}

// Values come in creation order. If the name does not fit, type and data are left unwritten.
// Unlike RegQueryValueExW, this adds no null to strings stored without one.
LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                      LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    using namespace vxfs;
    RegRef ref;
    if (!ResolveRegHandle(hKey, &ref))
        return ERROR_INVALID_HANDLE;
    if (!(ref.access & KEY_QUERY_VALUE))
        return ERROR_ACCESS_DENIED;
    if (!lpValueName || !lpcchValueName || (lpData && !lpcbData))
        return ERROR_INVALID_PARAMETER;
    return RegRead([&](RegStore& s) -> LSTATUS {
        RegNode* node = FindRegNode(s, ref.root, ref.path);
        if (!node)
            return ERROR_KEY_DELETED;
        if (dwIndex >= node->values.size())
            return ERROR_NO_MORE_ITEMS;
        const RegValue& v = node->values[dwIndex];
        LSTATUS r = CopyRegName(v.name, lpValueName, lpcchValueName);
        if (r != ERROR_SUCCESS)
            return r;
        if (lpType)
            *lpType = v.type;
        DWORD size = static_cast<DWORD>(v.data.size());
        if (lpData) {
            DWORD room = *lpcbData;
            *lpcbData = size;
            if (room < size)
                return ERROR_MORE_DATA;
            std::memcpy(lpData, v.data.data(), size);
        } else if (lpcbData) {
            *lpcbData = size;
        }
        return ERROR_SUCCESS;
    });
}

LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                         LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                         LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                         PFILETIME lpftLastWriteTime)
{
    using namespace vxfs;
    RegRef ref;
    if (!ResolveRegHandle(hKey, &ref))
        return ERROR_INVALID_HANDLE;
    return RegRead([&](RegStore& s) -> LSTATUS {
        RegNode* node = FindRegNode(s, ref.root, ref.path);
        if (!node)
            return ERROR_KEY_DELETED;
        // Name and class maxima are in characters without the null, so a buffer for RegEnumKeyExW
        // needs one more. The data maximum is in bytes.
        DWORD maxKey = 0, maxClass = 0, maxName = 0, maxData = 0;
        for (auto& [fold, child] : node->subkeys) {
            maxKey = std::max(maxKey, static_cast<DWORD>(child->name.size()));
            maxClass = std::max(maxClass, static_cast<DWORD>(child->className.size()));
        }
        for (auto& v : node->values) {
            maxName = std::max(maxName, static_cast<DWORD>(v.name.size()));
            maxData = std::max(maxData, static_cast<DWORD>(v.data.size()));
        }
        // With a buffer the class name is copied and a short buffer ends the call before the other
        // results are stored; with only the length pointer, the length alone is returned.
        if (lpClass && lpcchClass) {
            LSTATUS r = CopyRegName(node->className, lpClass, lpcchClass);
            if (r != ERROR_SUCCESS)
                return r;
        } else if (lpcchClass) {
            *lpcchClass = static_cast<DWORD>(node->className.size());
        }
        if (lpcSubKeys)
            *lpcSubKeys = static_cast<DWORD>(node->subkeys.size());
        if (lpcbMaxSubKeyLen)
            *lpcbMaxSubKeyLen = maxKey;
        if (lpcbMaxClassLen)
            *lpcbMaxClassLen = maxClass;
        if (lpcValues)
            *lpcValues = static_cast<DWORD>(node->values.size());
        if (lpcbMaxValueNameLen)
            *lpcbMaxValueNameLen = maxName;
        if (lpcbMaxValueLen)
            *lpcbMaxValueLen = maxData;
        if (lpcbSecurityDescriptor)
            *lpcbSecurityDescriptor = 0;
        if (lpftLastWriteTime)
            *lpftLastWriteTime = node->lastWrite;
        return ERROR_SUCCESS;
    });
}

// Removes the handle, not the key, which stays in the store.
LSTATUS RegCloseKey(HKEY hKey)
{
    using namespace vxfs;
    RegRef ref;
    auto v = reinterpret_cast<uintptr_t>(hKey);
    if ((v >> 32) == 0xFFFFFFFFu && (v & 0xFFFFFFFFu) >= 0x80000000u)
        return ERROR_SUCCESS;  // predefined keys are never closed
    // The typed lookup keeps a handle to some other kind of object from being removed here.
    if (!LookupAs<KRegKey>(reinterpret_cast<HANDLE>(hKey)))
        return ERROR_INVALID_HANDLE;
    RemoveObject(reinterpret_cast<HANDLE>(hKey));
    return ERROR_SUCCESS;
}

// A bad handle is still reported, although a valid one leaves nothing to do.
LSTATUS RegFlushKey(HKEY hKey)
{
    using namespace vxfs;
    RegRef ref;
    if (!ResolveRegHandle(hKey, &ref))
        return ERROR_INVALID_HANDLE;
    // Every change is already on disk.
    return ERROR_SUCCESS;
}
