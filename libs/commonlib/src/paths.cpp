// Where the program's files live (see PathFactory.h for the layout).
#include "commonlib/PathFactory.h"

#include "commonlib/CodeFile.h"
#include "commonlib/UserFile.h"
#include "cl_internal.h"
#include "damagedfile.h"
#include "afxres.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

using commonlib::detail::Native;
using commonlib::detail::Utf8;
using commonlib::detail::Wide;

CWnd* CPathFactory::m_pMainFrame = nullptr;

namespace {

// Guards the overrides and g_seededFor. It is not recursive, so no function that takes it may be
// called while it is held.
std::mutex g_rootsLock;
std::wstring g_homeOverride, g_resourceOverride;
// True while at least one override is set. Each root also tests its own string, so one can be
// replaced alone.
bool g_overridden = false;
std::string g_seededFor;  // the home and resource folders last seeded

// Looked up under the resource folder and created under the same name in the home folder.
const char* const kSeededFolders[] = {"config", "workspace"};

bool IsDir(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Folders count as existing too. stat follows links, so a link whose target is gone does not.
bool Exists(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

std::string TrimSlash(std::string p)
{
    // The length test keeps "/" itself from becoming empty.
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

std::string ExeFolder()
{
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    // readlink adds no terminating zero, so the string is built from the returned length.
    // "/opt/app/bin/prog" gives "/opt/app/bin".
    std::string exe(buf, size_t(n));
    return exe.substr(0, exe.rfind('/'));
}

// The first source that applies wins: the override, the program's own variable, XDG_DATA_HOME,
// HOME, and last /tmp. The result is never empty.
std::string HomeRootUnregistered()
{
    {
        std::lock_guard<std::mutex> guard(g_rootsLock);
        if (g_overridden && !g_homeOverride.empty())
            return TrimSlash(Native(g_homeOverride.c_str()));
    }
    // This folder is used exactly as given, while the XDG folder is shared between programs and so
    // gets a subfolder.
    if (const char* v = std::getenv("VEXA_HOME"); v && *v)
        return TrimSlash(v);
    // A relative XDG_DATA_HOME is ignored, because it would make the home folder depend on the
    // working directory.
    if (const char* v = std::getenv("XDG_DATA_HOME"); v && *v == '/')
        return TrimSlash(v) + "/vexa";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/vexa";
}

// The home folder; the layer learns it, so a failed save of a file there is told.
std::string HomeRoot()
{
    std::string root = HomeRootUnregistered();
    // A lock of its own: g_rootsLock has already been released when this one is taken, so the two
    // are not held together here.
    static std::mutex s_lock;
    static std::string s_registered;
    std::lock_guard<std::mutex> guard(s_lock);
    // The layer is told only when the root differs from the last one registered, which includes
    // the first call and a changed override.
    if (root != s_registered) {
        s_registered = root;
        platform::sys::SetUserFilesRoot(Wide(root));
    }
    return root;
}

// Tries the override, then a resources folder beside the executable, then the installed share
// folder. An override is returned without testing that it exists. An empty result means no
// resources were found, and callers must test for it.
std::string ResourceRoot()
{
    {
        std::lock_guard<std::mutex> guard(g_rootsLock);
        if (g_overridden && !g_resourceOverride.empty())
            return TrimSlash(Native(g_resourceOverride.c_str()));
    }
    std::string exe = ExeFolder();
    if (!exe.empty()) {
        if (IsDir(exe + "/resources"))
            return exe + "/resources";
        if (IsDir(exe + "/../share/vexa/resources"))
            return exe + "/../share/vexa/resources";
    }
#ifdef COMMONLIB_SOURCE_RESOURCE_DIR
    if (IsDir(COMMONLIB_SOURCE_RESOURCE_DIR))
        return COMMONLIB_SOURCE_RESOURCE_DIR;
#endif
    return {};
}

// What each seeded file held when it was copied from the resources, so a later version's
// file can replace a copy nobody has changed since, while a changed one is left alone.
using SeedRecord = std::map<std::string, uint64_t>;
const char kSeedRecordName[] = ".seeded";

// The values are kept on disk between runs. With another formula, an untouched copy of an older
// version would no longer match its record and would stop being updated.
uint64_t BytesHash(const std::string& bytes)
{
    uint64_t h = 14695981039346656037ull;
    // unsigned char matters: a signed byte of 0x80 or more would be widened to a negative number
    // and give another hash.
    for (unsigned char c : bytes)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// Each line holds a path under the home folder, a tab and a hash in hex. Lines that do not parse
// are skipped; a file without an entry is then treated as one never recorded.
SeedRecord ReadSeedRecord(const std::string& home)
{
    SeedRecord record;
    // The program's own marker: its text needs no care, but a folder in its place (or
    // one that cannot be read) is moved aside so the marker can be written again.
    std::string text;
    // Without a readable record seeding still works: missing files are copied, and existing ones
    // that differ from the resources are kept.
    if (ReadUserFile(Wide(home + "/" + kSeedRecordName).c_str(), text) != EUserFile::Loaded)
        return record;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            eol = text.size();
        const std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        // The last tab is the separator, so a path that contains a tab is still read whole.
        const size_t tab = line.rfind('\t');
        if (tab == std::string::npos || tab == 0)
            continue;
        char* end = nullptr;
        const uint64_t h = std::strtoull(line.c_str() + tab + 1, &end, 16);
        // The hash must run to the end of the line, so an entry with trailing text is dropped.
        if (end && *end == '\0')
            record[line.substr(0, tab)] = h;
    }
    return record;
}

void WriteSeedRecord(const std::string& home, const SeedRecord& record)
{
    std::string text;
    char hex[20];
    for (const auto& [rel, h] : record) {
        // 16 hex digits and the terminating zero fit the 20 characters.
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
        text += rel + "\t" + hex + "\n";
    }
    platform::sys::AtomicWriteFile(Wide(home + "/" + kSeedRecordName).c_str(), text);
}

// Returns false when the write fails. SeedFolder then leaves the record as it was, so a later pass
// tries again.
bool PutSeededFile(const std::string& to, const std::string& dst, const std::string& bytes)
{
    commonlib::detail::MakeFolders(to);
    if (!platform::sys::AtomicWriteFile(Wide(dst).c_str(), bytes))
        return false;
    // Shipped files may be read-only; the user's copy is theirs to change.
    ::chmod(dst.c_str(), 0644);
    return true;
}

// Copies the files missing from `to`, and replaces a copy still as it was seeded when the
// resources now hold another version. `rel` is the folder's path under the home folder.
void SeedFolder(const std::string& from, const std::string& to, const std::string& rel, SeedRecord& record,
                bool& changed)
{
    // A folder that cannot be opened is skipped without an error.
    DIR* dir = ::opendir(from.c_str());
    if (!dir)
        return;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        // For "etc.xml" in the config folder the key is "config/etc.xml". It does not contain the
        // home path, so the record stays valid when the home folder moves.
        std::string src = from + "/" + name, dst = to + "/" + name, key = rel + "/" + name;
        struct stat st;
        if (::stat(src.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            // Subfolders are made even when they hold no files.
            commonlib::detail::MakeFolders(dst);
            SeedFolder(src, dst, key, record, changed);
            continue;
        }
        // stat has followed links, so a link to a regular file is copied as a file, while sockets
        // and devices are passed over.
        if (!S_ISREG(st.st_mode))
            continue;
        std::string bytes;
        if (!commonlib::detail::ReadRawFile(src, bytes))
            continue;
        const uint64_t shipped = BytesHash(bytes);
        const auto it = record.find(key);
        // The record is not consulted here, so a seeded file that was deleted comes back on the
        // next pass.
        if (!Exists(dst)) {
            // The hash is recorded only after the write succeeded; otherwise the file would count
            // as seeded without being there.
            if (PutSeededFile(to, dst, bytes)) {
                record[key] = shipped;
                changed = true;
            }
            continue;
        }
        // This has to come before the copy is read. The resources have not changed since seeding,
        // so whatever the user made of the copy stays.
        if (it != record.end() && it->second == shipped)
            continue;  // this version is already seeded
        std::string current;
        if (!commonlib::detail::ReadRawFile(dst, current))
            continue;
        // Three hashes decide: what was seeded, what is shipped and what is there now. If version
        // 1 was seeded and version 2 is shipped, a copy still equal to version 1 is replaced and
        // an edited one is kept.
        const uint64_t now = BytesHash(current);
        // The copy already equals the shipped file, so only the record is brought up to date. This
        // also adopts files that had no entry.
        if (now == shipped) {
            record[key] = shipped;
            changed = true;
        } else if (it != record.end() && now == it->second && PutSeededFile(to, dst, bytes)) {
            // Untouched since an earlier version was seeded: the new version takes its place.
            record[key] = shipped;
            changed = true;
        }
        // Otherwise the copy was changed here (or predates the record): it is kept.
    }
    ::closedir(dir);
}

// Does its work once for each pair of home and resource folders in a row; further calls only
// compare the key.
void EnsureSeeded()
{
    // Both calls take g_rootsLock themselves, so they must come before the guard below.
    std::string home = HomeRoot(), res = ResourceRoot();
    std::string key = home + "\n" + res;
    {
        std::lock_guard<std::mutex> guard(g_rootsLock);
        if (g_seededFor == key)
            return;
        // Noted before the copying starts, because the lock is not held during file work. A call
        // that arrives meanwhile returns at once instead of starting a second pass.
        g_seededFor = key;
    }
    // The home folder is needed even when there are no resources to copy.
    commonlib::detail::MakeFolders(home);
    if (res.empty())
        return;
    SeedRecord record = ReadSeedRecord(home);
    bool changed = false;
    for (const char* folder : kSeededFolders) {
        if (IsDir(res + "/" + folder)) {
            commonlib::detail::MakeFolders(home + "/" + folder);
            SeedFolder(res + "/" + folder, home + "/" + folder, folder, record, changed);
        }
    }
    // The record is rewritten only when an entry changed, so an ordinary start does not touch the
    // file.
    if (changed)
        WriteSeedRecord(home, record);
}

CString Folder(const std::string& native)
{
    std::string p = native;
    // The closing slash lets callers append a file name directly; Sub and UserSub depend on it.
    if (p.empty() || p.back() != '/')
        p += '/';
    return CString(Wide(p).c_str());
}

CString Home() { return CPathFactory::GetAppPath(); }

// `rel` has no leading slash. Going through Home() means that seeding has been started before a
// path is handed out.
CString Sub(const wchar_t* rel) { return Home() + rel; }

CString UserSub(const CString& user, const wchar_t* rel)
{
    // The user name is cleaned first, so it stays a single folder below users/. An empty name
    // gives "users/_/".
    return Home() + L"users/" + CPathFactory::SafeFolderName(user) + L"/" + rel;
}

}  // namespace

CString CPathFactory::GetAppPath()
{
    // Almost all paths of this class pass through here, so the first request for one seeds the
    // home folder.
    EnsureSeeded();
    return Folder(HomeRoot());
}

CString CPathFactory::GetInstallPath() { return Folder(ExeFolder()); }

CString CPathFactory::GetResourcePath()
{
    std::string r = ResourceRoot();
    // Folder would turn an empty string into "/", so a missing resource folder is returned as
    // empty text.
    return r.empty() ? CString() : Folder(r);
}

bool CPathFactory::EnterAppPath()
{
    // GetAppPath creates the home folder before chdir needs it. The working directory changes for
    // the whole process.
    std::string home = Native(GetAppPath().GetString());
    return ::chdir(home.c_str()) == 0;
}

void CPathFactory::SetRootsForTest(const CString& homePath, const CString& resourcePath)
{
    std::lock_guard<std::mutex> guard(g_rootsLock);
    g_homeOverride = homePath.GetString();
    g_resourceOverride = resourcePath.GetString();
    // Two empty strings switch the overrides off and bring back the normal search.
    g_overridden = !g_homeOverride.empty() || !g_resourceOverride.empty();
    // Clearing the key makes the next path request seed the new pair of folders.
    g_seededFor.clear();
}

void CPathFactory::SeedFromResources()
{
    {
        // The guard ends with its block, because EnsureSeeded takes the same lock and would
        // otherwise deadlock.
        std::lock_guard<std::mutex> guard(g_rootsLock);
        g_seededFor.clear();
    }
    EnsureSeeded();
}

// Gives a name that is valid as one path component: "a/b:c" becomes "a_b_c", ".." becomes "__" and
// an empty name becomes "_".
CString CPathFactory::SafeFolderName(const CString& name)
{
    std::wstring out;
    for (const wchar_t* p = name.GetString(); *p; ++p) {
        wchar_t c = *p;
        bool bad = c < 0x20 || c == 0x7F || c == L'/' || c == L'\\' || c == L':' || c == L'*' || c == L'?' ||
                   c == L'"' || c == L'<' || c == L'>' || c == L'|';
        out += bad ? L'_' : c;
    }
    for (wchar_t& c : out) {  // no hidden or "." / ".." names
        // Only leading dots are replaced; the loop stops at the first other character, so "a.b" is
        // kept.
        if (c != L'.')
            break;
        c = L'_';
    }
    if (out.empty())
        out = L"_";
    return CString(out.c_str());
}

// Relative paths start at the home folder, not at the working directory: "config\etc.xml" becomes
// the home path followed by "config/etc.xml".
CString CPathFactory::ComPathToAbsPath(const CString& path)
{
    if (path.IsEmpty())
        return CString();
    std::wstring p = path.GetString();
    // This must precede the test for a leading slash, so that a path starting with a backslash
    // also counts as absolute.
    for (wchar_t& c : p)
        if (c == L'\\')
            c = L'/';
    if (p[0] != L'/')
        p = std::wstring(GetAppPath().GetString()) + p;
    wchar_t buf[4096];
    DWORD n = GetFullPathNameW(p.c_str(), 4096, buf, nullptr);
    // GetFullPathNameW returns 0 on failure and the needed size when the buffer is too small. In
    // both cases the joined path is returned without being normalised.
    if (n == 0 || n >= 4096)
        return CString(p.c_str());
    return CString(buf);
}

// ---- configuration --------------------------------------------------------------------------
CString CPathFactory::GetPublicConfigPath() { return Sub(L"config/"); }
CString CPathFactory::GetPrivateConfigPath(const CString& userName) { return UserSub(userName, L"config/"); }

// The user's own file hides the public one of the same name. On false `path` is empty.
bool CPathFactory::GetExistConfigFileName(CString& path, const CString& fileName, const CString& qualifier)
{
    path.Empty();
    if (fileName.IsEmpty())
        return false;
    if (!qualifier.IsEmpty()) {
        CString priv = GetPrivateConfigPath(qualifier) + fileName;
        if (Exists(Native(priv.GetString()))) {
            path = priv;
            return true;
        }
    }
    CString pub = GetPublicConfigPath() + fileName;
    if (Exists(Native(pub.GetString()))) {
        path = pub;
        return true;
    }
    return false;
}

// With a qualifier the file goes to the user's folder even if it was read from the public one. The
// next GetExistConfigFileName then finds that private copy first. Only the folder is created, not
// the file.
CString CPathFactory::GetSaveConfigFileName(const CString& fileName, const CString& qualifier)
{
    CString folder = qualifier.IsEmpty() ? GetPublicConfigPath() : GetPrivateConfigPath(qualifier);
    commonlib::detail::MakeFolders(TrimSlash(Native(folder.GetString())));
    return folder + fileName;
}

CString CPathFactory::GetSysConfigFilePath() { return Sub(L"config/SysConfig.xml"); }
CString CPathFactory::GetServerInfoPath() { return Sub(L"config/ServerInfo.xml"); }
CString CPathFactory::GetConfigIniFileName() { return Sub(L"config/config.ini"); }
CString CPathFactory::GetToolBarConfigFilePath() { return Sub(L"config/ToolBarConfig.dat"); }
CString CPathFactory::GetUrlConfigFilePath() { return Sub(L"config/UrlConfig.xml"); }
CString CPathFactory::GetEtcConfigFilePath() { return Sub(L"config/etc.xml"); }
CString CPathFactory::GetCookieConfigFilePath() { return Sub(L"config/CookieConfig.xml"); }
CString CPathFactory::GetInfoAddressFilePath() { return Sub(L"config/InfoAddress.ini"); }
// Like the other one-line getters here, this only builds a path; the user's folder may not exist
// yet.
CString CPathFactory::GetUserPrivateConfig(const CString& u) { return UserSub(u, L"config/UserPrivateConfig.json"); }
CString CPathFactory::GetFavBrokerPath(const CString& u) { return UserSub(u, L"config/FavBroker.xml"); }
CString CPathFactory::GetRecentMerchFileName(const CString& u) { return UserSub(u, L"config/RecentMerch.xml"); }
CString CPathFactory::GetUserBlocksFileFullName(const CString& u) { return UserSub(u, L"config/UserBlocks.xml"); }
CString CPathFactory::GetChouMaParamFullName(const CString& u) { return UserSub(u, L"config/ChouMaParam.xml"); }
CString CPathFactory::GetUseKLineConfigFileName(const CString& u) { return UserSub(u, L"config/KLineConfig.xml"); }
CString CPathFactory::GetOptStrategyInfoFileName(const CString& u, const CString& underlying)
{
    // Both parts are required, as SafeFolderName would otherwise turn an empty one into "_" and
    // mix unrelated data.
    if (u.IsEmpty() || underlying.IsEmpty())
        return CString();
    return UserSub(u, L"config/OptStrategy/") + SafeFolderName(underlying) + L".json";
}
CString CPathFactory::GetAHcfgPath(const CString& u) { return UserSub(u, L"config/AHConfig.xml"); }

CString CPathFactory::GetProxyInfoPath(const CString& userName)
{
    CString p = UserSub(userName, L"config/ProxyInfo.xml");
    // Registered before the path is returned, so CCodeFile knows the file as secret before the
    // caller can open it.
    CCodeFile::RegisterSecretFile(p.GetString());
    return p;
}

CString CPathFactory::GetPrivatePath()
{
    CString p = Sub(L"private/");
    std::string native = TrimSlash(Native(p.GetString()));
    // The mode is set after this test on each call, so a folder that already existed is also
    // narrowed to its owner.
    if (!IsDir(native))
        commonlib::detail::MakeFolders(native);
    ::chmod(native.c_str(), 0700);
    return p;
}

CString CPathFactory::GetUserInfoPath()
{
    // GetPrivatePath creates the folder and limits its access before the file can be written.
    CString p = GetPrivatePath() + L"UserInfo.xml";
    CCodeFile::RegisterSecretFile(p.GetString());
    return p;
}

// ---- workspaces and user folders ------------------------------------------------------------
CString CPathFactory::GetPublicWorkspacePath() { return Sub(L"workspace/"); }
CString CPathFactory::GetPrivateWorkspacePath(const CString& u) { return UserSub(u, L"workspace/"); }
// The empty rest leaves the user's folder itself, with its closing slash.
CString CPathFactory::GetUserPath(const CString& u) { return UserSub(u, L""); }
CString CPathFactory::GetPrivateKLinePath(const CString& u) { return UserSub(u, L"kline/"); }
CString CPathFactory::GetPrivateExcelPath(const CString& u) { return UserSub(u, L"excel/"); }
CString CPathFactory::GetPrivateTradePath(const CString& u) { return UserSub(u, L"trade/"); }
CString CPathFactory::GetUserTradeCfgFileFullName(const CString& u) { return UserSub(u, L"trade/TradeConfig.xml"); }
CString CPathFactory::GetCustomAlarmPath(const CString& u) { return UserSub(u, L"alarm/"); }
CString CPathFactory::GetCondAlarmRetFileName(const CString& u) { return UserSub(u, L"alarm/CondAlarmResult.json"); }
CString CPathFactory::GetOptAlarmRetFileName(const CString& u) { return UserSub(u, L"alarm/OptAlarmResult.json"); }
CString CPathFactory::GetOptMonitorRetFileName(const CString& u)
{
    return UserSub(u, L"alarm/OptMonitorResult.json");
}
CString CPathFactory::GetSelectStockPrivatePath(const CString& u) { return UserSub(u, L"selectstock/"); }
// Lies below config/, which is a seeded folder, so shipped files can appear here.
CString CPathFactory::GetSelectStockPulbicPath() { return Sub(L"config/selectstock/"); }
CString CPathFactory::GetUserNoteInfoFilePath(const CString& u) { return UserSub(u, L"notes/"); }
CString CPathFactory::GetProfitLossFilePath(const CString& u) { return UserSub(u, L"profitloss/ProfitLoss.dat"); }
CString CPathFactory::GetProfitLossDbPath(const CString& u) { return UserSub(u, L"profitloss/ProfitLoss.db"); }
CString CPathFactory::GetLoadRecordFileName(const CString& u) { return UserSub(u, L"config/LoadRecord.xml"); }
CString CPathFactory::GetIntervalTrendPath(const CString& u) { return UserSub(u, L"config/IntervalTrend.xml"); }

// ---- data folders ---------------------------------------------------------------------------
CString CPathFactory::GetImagePath() { return Sub(L"image/"); }
CString CPathFactory::GetDumpPath() { return Sub(L"dump/"); }
CString CPathFactory::GetMarketDataDir() { return Sub(L"marketdata/"); }
CString CPathFactory::GetMarketDataFlagPath(int kind)
{
    return GetMarketDataDir() + GetMarketDataFlagName(kind);
}
CString CPathFactory::GetMarketDataFlagName(int kind)
{
    CString s;
    // Kind 1 has no number in its name; kind 2 gives "MarketDataFlag2.xml".
    if (kind == 1)
        s = L"MarketDataFlag.xml";
    else
        s.Format(L"MarketDataFlag%d.xml", kind);
    return s;
}

CString CPathFactory::GetFontPath()
{
    std::string res = ResourceRoot();
    // The shipped fonts come first. The folder under home is only the fallback and is not created
    // here.
    if (!res.empty() && IsDir(res + "/font"))
        return Folder(res + "/font");
    return Sub(L"font/");
}

// ---- images ---------------------------------------------------------------------------------
CString CPathFactory::GetImageFilePath(const CString& fileName)
{
    // An image in the home folder takes precedence, so a shipped picture can be replaced by a file
    // of the same name.
    CString own = GetImagePath() + fileName;
    if (Exists(Native(own.GetString())))
        return own;
    CString shipped = platform::res::ResourceFilePath((CString(L"images/") + fileName).GetString());
    if (!shipped.IsEmpty())
        return shipped;
    // Second chance through this class's own resource root, which also follows the override.
    std::string res = ResourceRoot();
    if (!res.empty()) {
        std::string p = res + "/images/" + Utf8(fileName.GetString());
        if (Exists(p))
            return CString(Wide(p).c_str());
    }
    // Nothing was found, so the result is the home path of a file that does not exist; callers
    // must expect the load to fail.
    return own;
}

CString CPathFactory::GetImageMainIcon32Path() { return GetImageFilePath(L"main_icon32.ico"); }
CString CPathFactory::GetImageAboutImgPathSimple() { return GetImageFilePath(L"about_simple.png"); }
CString CPathFactory::GetImageAboutImgPathTraditional() { return GetImageFilePath(L"about_traditional.png"); }
CString CPathFactory::GetImageWelcomePathSimple() { return GetImageFilePath(L"welcome_simple.png"); }
CString CPathFactory::GetImageWelcomePathTraditional() { return GetImageFilePath(L"welcome_traditional.png"); }
CString CPathFactory::GetImageHomeAdvsPathSimple() { return GetImageFilePath(L"home_advs_simple.png"); }
CString CPathFactory::GetImageHomeAdvsPathTraditional() { return GetImageFilePath(L"home_advs_traditional.png"); }
CString CPathFactory::GetImageLoginTopPathSimple() { return GetImageFilePath(L"login_top_simple.png"); }
CString CPathFactory::GetImageLoginTopPathTraditional() { return GetImageFilePath(L"login_top_traditional.png"); }
CString CPathFactory::GetImageLoginClosePath() { return GetImageFilePath(L"login_close.png"); }
CString CPathFactory::GetImageLoginCheckPath() { return GetImageFilePath(L"login_check.png"); }
CString CPathFactory::GetImageLoginUnCheckPath() { return GetImageFilePath(L"login_uncheck.png"); }
CString CPathFactory::GetImageMainFrameBkGroundPath() { return GetImageFilePath(L"mainframe_background.png"); }
CString CPathFactory::GetImageTradeBgImgPathSimple() { return GetImageFilePath(L"trade_background_simple.png"); }
CString CPathFactory::GetImageTradeLoginCaptionPath() { return GetImageFilePath(L"trade_login_caption.png"); }
CString CPathFactory::GetImageTradeLoginLogoPath() { return GetImageFilePath(L"trade_login_logo.png"); }
CString CPathFactory::GetImageTradeLoginClosePath() { return GetImageFilePath(L"trade_login_close.png"); }
CString CPathFactory::GetImageTradeLoginCheckPath() { return GetImageFilePath(L"trade_login_check.png"); }
CString CPathFactory::GetImageTradeLoginUnCheckPath() { return GetImageFilePath(L"trade_login_uncheck.png"); }
CString CPathFactory::GetImageTradeLoginSettingPath() { return GetImageFilePath(L"trade_login_setting.png"); }
CString CPathFactory::GetImageTradeLoginConnectPath() { return GetImageFilePath(L"trade_login_connect.png"); }
// Unlike the images above, the photo is taken from the home folder only, with no shipped fallback.
CString CPathFactory::GetImageUserPhotoPath() { return GetImagePath() + L"user_photo.png"; }
