#include "stores/SoftUserBlockScanner.h"

#include "ioview/chart/ChartIndexHelpers.h"
#include "quotemodel/Merch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path SubFsPath(const CString& Str)
{
    return fs::path(std::string(CW2A(Str, CP_UTF8)));
}

CString SubFromFs(const fs::path& p)
{
    return CString(CA2W(p.string().c_str(), CP_UTF8));
}

bool SubReadBytes(const CString& StrPath, std::string& out)
{
    std::ifstream in(SubFsPath(StrPath), std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::wstring SubLower(std::wstring s)
{
    for (wchar_t& c : s)
        c = wchar_t(std::towlower(c));
    return s;
}

// ---- a Wine registry file ("system.reg") ----
// Keys are kept with single backslashes and lower case (Windows keys ignore case); of the
// values only the texts matter here (REG_SZ and REG_EXPAND_SZ).
struct T_SubRegKey {
    std::wstring m_Name;                           // as written, single backslashes
    std::map<std::wstring, std::wstring> m_Texts;  // lower-case value name -> text
};

struct T_SubRegFile {
    bool m_bWin64 = false;
    std::vector<T_SubRegKey> m_aKeys;  // in file order
};

// Reads an escaped text up to the unescaped `end` at `i` (which is left after it); false when
// the text does not end on this line.
bool SubUnescape(const std::wstring& line, size_t& i, wchar_t end, std::wstring& out)
{
    out.clear();
    while (i < line.size()) {
        const wchar_t c = line[i++];
        if (c == end)
            return true;
        if (c != L'\\' || i >= line.size()) {
            out.push_back(c);
            continue;
        }
        const wchar_t e = line[i++];
        switch (e) {
        case L'n': out.push_back(L'\n'); break;
        case L'r': out.push_back(L'\r'); break;
        case L't': out.push_back(L'\t'); break;
        case L'x': {
            unsigned v = 0;
            int n = 0;
            while (n < 4 && i < line.size() && std::iswxdigit(line[i])) {
                const wchar_t h = line[i++];
                v = v * 16 + unsigned(std::iswdigit(h) ? h - L'0' : std::towlower(h) - L'a' + 10);
                ++n;
            }
            out.push_back(n ? wchar_t(v) : L'x');
            break;
        }
        default:
            if (e >= L'0' && e <= L'7') {
                unsigned v = unsigned(e - L'0');
                for (int n = 1; n < 3 && i < line.size() && line[i] >= L'0' && line[i] <= L'7'; ++n)
                    v = v * 8 + unsigned(line[i++] - L'0');
                out.push_back(wchar_t(v));
            } else {
                out.push_back(e);  // \\ and \" and anything else stand for themselves
            }
        }
    }
    return false;
}

bool SubReadRegFile(const CString& StrPath, T_SubRegFile& file)
{
    std::string bytes;
    if (!SubReadBytes(StrPath, bytes))
        return false;
    const std::wstring text(CString(CA2W(bytes.c_str(), CP_UTF8)).GetString());
    T_SubRegKey* pKey = nullptr;
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find(L'\n', at);
        if (nl == std::wstring::npos)
            nl = text.size();
        std::wstring line = text.substr(at, nl - at);
        at = nl + 1;
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        if (line.rfind(L"#arch=", 0) == 0) {
            file.m_bWin64 = line == L"#arch=win64";
            continue;
        }
        if (line.empty() || line[0] == L';' || line[0] == L'#')
            continue;
        size_t i = 1;
        std::wstring name;
        if (line[0] == L'[') {
            pKey = nullptr;
            if (!SubUnescape(line, i, L']', name))
                continue;
            file.m_aKeys.push_back({name, {}});
            pKey = &file.m_aKeys.back();
            continue;
        }
        if (!pKey)
            continue;
        if (line[0] == L'@') {
            name.clear();
        } else if (line[0] != L'"' || !SubUnescape(line, i, L'"', name)) {
            continue;
        }
        if (i >= line.size() || line[i] != L'=')
            continue;
        ++i;
        if (line.compare(i, 7, L"str(2):") == 0)
            i += 7;
        if (i >= line.size() || line[i] != L'"')
            continue;  // not a text
        ++i;
        std::wstring value;
        if (SubUnescape(line, i, L'"', value))
            pKey->m_Texts[SubLower(name)] = value;
    }
    return true;
}

// The breed names of the other programs' market table and the breeds that stand for them
// here (the embedded market names its breeds after the exchanges).
const struct {
    const wchar_t* m_pszTable;
    const wchar_t* m_pszBreed;
} kSubBreedAliases[] = {{L"上海证券", L"SSE"}, {L"深圳证券", L"SZSE"}, {L"香港证券", L"HKEX"}};

CMerch* SubDefaultFind(const CString& StrBreed, const CString& StrCode)
{
    CMerch* pMerch = nullptr;
    if (FindTradeMerchByBreedNameAndCode(StrBreed, StrCode, pMerch) && pMerch)
        return pMerch;
    for (const auto& a : kSubBreedAliases)
        if (StrBreed == a.m_pszTable && FindTradeMerchByBreedNameAndCode(a.m_pszBreed, StrCode, pMerch) && pMerch)
            return pMerch;
    return nullptr;
}

} // namespace

CSoftUserBlockScanner::CSoftUserBlockScanner()
    : m_aMarketNames{L"上海证券", L"深圳证券", L"香港证券", L"预留", L"预留"},
      m_aPrefixes(DefaultWinePrefixes()),
      m_fnFind(&SubDefaultFind)
{
}

std::vector<CString> CSoftUserBlockScanner::DefaultWinePrefixes()
{
    std::vector<fs::path> aCandidates;
    if (const char* pszPrefix = std::getenv("WINEPREFIX"); pszPrefix && *pszPrefix)
        aCandidates.emplace_back(pszPrefix);
    if (const char* pszHome = std::getenv("HOME"); pszHome && *pszHome) {
        const fs::path home(pszHome);
        aCandidates.push_back(home / ".wine");
        std::error_code ec;
        std::vector<fs::path> aMore;
        for (fs::directory_iterator it(home / ".local/share/wineprefixes", ec), end; !ec && it != end; it.increment(ec))
            aMore.push_back(it->path());
        std::sort(aMore.begin(), aMore.end());
        aCandidates.insert(aCandidates.end(), aMore.begin(), aMore.end());
    }
    std::vector<CString> aPrefixes;
    std::vector<fs::path> aSeen;
    for (const fs::path& p : aCandidates) {
        std::error_code ec;
        if (!fs::is_regular_file(p / "system.reg", ec))
            continue;
        const fs::path canon = fs::weakly_canonical(p, ec);
        if (std::find(aSeen.begin(), aSeen.end(), canon) != aSeen.end())
            continue;
        aSeen.push_back(canon);
        aPrefixes.push_back(SubFromFs(p));
    }
    return aPrefixes;
}

CString CSoftUserBlockScanner::MapWinePath(const CString& StrPrefix, const CString& StrWindowsPath)
{
    const std::wstring win(StrWindowsPath.GetString());
    if (win.size() < 2 || win[1] != L':' || !std::iswalpha(win[0]))
        return CString();
    const wchar_t cDrive = wchar_t(std::towlower(win[0]));
    const fs::path prefix = SubFsPath(StrPrefix);
    std::error_code ec;
    fs::path base = prefix / "dosdevices" / (std::string(1, char(cDrive)) + ":");
    if (!fs::is_directory(base, ec)) {
        if (cDrive != L'c')
            return CString();
        base = prefix / "drive_c";
    }
    // Windows ignores case; the files keep the case they were made with.
    size_t i = 2;
    while (i < win.size()) {
        size_t j = win.find_first_of(L"\\/", i);
        if (j == std::wstring::npos)
            j = win.size();
        const std::wstring part = win.substr(i, j - i);
        i = j + 1;
        if (part.empty() || part == L".")
            continue;
        const fs::path exact = base / SubFsPath(part.c_str());
        if (part == L".." || fs::exists(exact, ec)) {
            base = exact;
            continue;
        }
        fs::path found;
        const std::wstring lower = SubLower(part);
        for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
            if (SubLower(SubFromFs(it->path().filename()).GetString()) == lower) {
                found = it->path();
                break;
            }
        base = found.empty() ? exact : found;
    }
    CString StrLocal = SubFromFs(base);
    if (StrLocal.Right(1) != L"/" && (win.back() == L'\\' || win.back() == L'/'))
        StrLocal += L"/";
    return StrLocal;
}

int CSoftUserBlockScanner::FindInstalls(int iKind, bool bView64)
{
    const bool bTdx = iKind == ESKTdx;
    const std::wstring exeValue = bTdx ? L"appexepath" : L"displayicon";
    const CString StrExeText = bTdx ? L"Tdxw.exe" : L"dzhtool.exe";
    const std::wstring folderValue = bTdx ? L"installlocation" : L"inno setup: app path";
    for (const CString& StrPrefix : m_aPrefixes) {
        T_SubRegFile file;
        if (!SubReadRegFile(StrPrefix + L"/system.reg", file))
            continue;
        // A 32-bit program sees the 32-bit view by default; on a 64-bit system that is the
        // Wow6432Node branch. A 32-bit system has that view alone: reading its keys again as
        // the 64-bit view would list every install, and every list, twice.
        if (bView64 && !file.m_bWin64)
            continue;
        const std::wstring root = SubLower(bView64 || !file.m_bWin64
                                               ? L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                                               : L"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
        for (const T_SubRegKey& key : file.m_aKeys) {
            const std::wstring lower = SubLower(key.m_Name);
            if (lower.size() <= root.size() || lower.compare(0, root.size(), root) != 0 ||
                lower.find(L'\\', root.size()) != std::wstring::npos)
                continue;
            auto itExe = key.m_Texts.find(exeValue);
            if (itExe == key.m_Texts.end() || itExe->second.size() > 259 ||
                CString(itExe->second.c_str()).Find(StrExeText) < 0)
                continue;
            auto itFolder = key.m_Texts.find(folderValue);
            if (itFolder == key.m_Texts.end())
                continue;
            CString StrFolder = MapWinePath(StrPrefix, itFolder->second.c_str());
            if (StrFolder.IsEmpty())
                continue;
            if (StrFolder.Right(1) != L"/")
                StrFolder += L"/";
            auto itName = key.m_Texts.find(L"displayname");
            if (itName == key.m_Texts.end())
                continue;
            m_aInstalls.push_back({CString(itExe->second.c_str()), StrFolder, CString(itName->second.c_str())});
        }
    }
    return m_aInstalls.empty() ? 0 : 1;
}

void CSoftUserBlockScanner::ScanInstalls(int iKind, const CString& StrPattern)
{
    m_aInstalls.clear();
    FindInstalls(iKind, false);
    FindInstalls(iKind, true);
    for (const T_SoftInstallInfo& Info : m_aInstalls) {
        m_StrCurInstallPath = Info.m_StrInstallPath;
        m_StrCurSoftName = Info.m_StrDisplayName;
        m_iCurKind = iKind;
        ScanFolder(Info.m_StrInstallPath, StrPattern);
    }
}

bool CSoftUserBlockScanner::ScanTdx()
{
    ScanInstalls(ESKTdx, L"ZXG.blk");
    return true;
}

bool CSoftUserBlockScanner::ScanDzh()
{
    ScanInstalls(ESKDzh, L".blk");
    return true;
}

bool CSoftUserBlockScanner::ScanUserFolder(const CString& StrFolder)
{
    std::error_code ec;
    if (StrFolder.IsEmpty() || !fs::is_directory(SubFsPath(StrFolder), ec))
        return false;
    CString StrRoot = StrFolder;
    if (StrRoot.Right(1) != L"/")
        StrRoot += L"/";
    const struct {
        int m_iKind;
        const wchar_t *m_pszName, *m_pszPattern;
    } kKinds[] = {{ESKTdx, L"通达信", L"ZXG.blk"}, {ESKDzh, L"大智慧365", L".blk"}};
    for (const auto& k : kKinds) {
        m_StrCurInstallPath = StrRoot;
        m_StrCurSoftName = k.m_pszName;
        m_iCurKind = k.m_iKind;
        ScanFolder(StrRoot, k.m_pszPattern);
    }
    return true;
}

void CSoftUserBlockScanner::ScanFolder(const CString& StrRoot, const CString& StrPattern)
{
    std::error_code ec;
    std::vector<fs::directory_entry> aEntries;
    for (fs::directory_iterator it(SubFsPath(StrRoot), ec), end; !ec && it != end; it.increment(ec))
        aEntries.push_back(*it);
    std::sort(aEntries.begin(), aEntries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    for (const fs::directory_entry& e : aEntries) {
        const CString StrName = SubFromFs(e.path().filename());
        const CString StrPath = StrRoot + StrName;
        // Linked folders are left alone: a link back up (a drive's root) would never end.
        if (e.is_symlink(ec) && e.is_directory(ec))
            continue;
        if (e.is_directory(ec))
            ScanFolder(StrPath + L"/", StrPattern);
        else if (e.is_regular_file(ec) && StrPath.Find(StrPattern) >= 0)
            ParseFile(m_StrCurInstallPath, StrPath);
    }
}

void CSoftUserBlockScanner::ParseFile(const CString& StrInstallFolder, const CString& StrPath)
{
    CString StrRest = StrPath;
    if (!StrInstallFolder.IsEmpty())
        StrRest.Replace(StrInstallFolder, L"");
    const int iSlash = StrRest.Find(L'/');
    const CString StrUser = iSlash < 0 ? CString() : StrRest.Left(iSlash);
    if (m_iCurKind == ESKTdx)
        ParseTdxFile(StrPath, ESKTdx, StrUser);
    else if (m_iCurKind == ESKDzh)
        ParseDzhFile(StrPath, ESKDzh, StrUser);
}

CMerch* CSoftUserBlockScanner::Find(const CString& StrMarket, const CString& StrCode) const
{
    return m_fnFind && !StrMarket.IsEmpty() ? m_fnFind(StrMarket, StrCode) : nullptr;
}

void CSoftUserBlockScanner::ParseTdxFile(const CString& StrPath, int iKind, const CString& StrUserName)
{
    (void)iKind;
    std::string bytes;
    if (!SubReadBytes(StrPath, bytes))
        return;
    std::vector<T_SoftMerchItem> aItems;
    CString StrMarket;  // carries over from line to line
    size_t at = 0;
    while (at < bytes.size()) {
        size_t nl = bytes.find('\n', at);
        if (nl == std::string::npos)
            nl = bytes.size();
        std::string line = bytes.substr(at, nl - at);
        at = nl + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        CString StrCode;
        if (line.rfind("31#", 0) == 0) {
            StrCode = CString(CA2W(line.substr(3).c_str(), CP_UTF8));
            StrMarket = m_aMarketNames[2];
        } else {
            const long long llNumber = (long long)std::strtod(line.c_str(), nullptr);
            const long long llDigit = llNumber / 1000000;
            StrCode.Format(L"%06lld", llNumber % 1000000);
            if (llDigit == 0)
                StrMarket = m_aMarketNames[1];
            else if (llDigit == 1)
                StrMarket = m_aMarketNames[0];
        }
        if (CMerch* pMerch = Find(StrMarket, StrCode))
            aItems.push_back({pMerch->m_MerchInfo.m_StrMerchCode, pMerch->m_MerchInfo.m_StrMerchCnName, pMerch->GetMarketId()});
    }
    Merge(std::move(aItems), StrUserName, true);
}

void CSoftUserBlockScanner::ParseDzhFile(const CString& StrPath, int iKind, const CString& StrUserName)
{
    (void)iKind;
    if (StrPath.Find(L"自选") < 0 || StrPath.Find(L"backup") >= 0 || StrPath.Find(L"BACKUP") >= 0)
        return;
    std::string bytes;
    if (!SubReadBytes(StrPath, bytes))
        return;
    static const unsigned char kHeader[5] = {0xA6, 0x00, 0x51, 0xFF, 0x01};
    if (bytes.size() < 12 || std::memcmp(bytes.data(), kHeader, sizeof kHeader) != 0)
        return;
    constexpr size_t kFirst = 5, kRecord = 16, kMarkerAt = 14;
    auto Marker = [&](size_t rec) {
        return unsigned(static_cast<unsigned char>(bytes[rec + kMarkerAt])) |
               unsigned(static_cast<unsigned char>(bytes[rec + kMarkerAt + 1])) << 8;
    };
    std::vector<T_SoftMerchItem> aItems;
    unsigned uReference = 0;
    for (size_t rec = kFirst; rec + kRecord <= bytes.size(); rec += kRecord) {
        if (rec == kFirst)
            uReference = Marker(rec);
        else if (Marker(rec) != uReference)
            break;
        const char* p = bytes.data() + rec;
        const std::string code(p, strnlen(p, 12));
        CString StrMarket;
        if (code.rfind("SH", 0) == 0)
            StrMarket = m_aMarketNames[0];
        else if (code.rfind("SZ", 0) == 0)
            StrMarket = m_aMarketNames[1];
        else if (code.rfind("HK", 0) == 0)
            StrMarket = m_aMarketNames[2];
        else
            continue;
        if (CMerch* pMerch = Find(StrMarket, CString(CA2W(code.substr(2).c_str(), CP_UTF8))))
            aItems.push_back({pMerch->m_MerchInfo.m_StrMerchCode, pMerch->m_MerchInfo.m_StrMerchCnName, pMerch->GetMarketId()});
    }
    Merge(std::move(aItems), StrUserName, false);
}

void CSoftUserBlockScanner::Merge(std::vector<T_SoftMerchItem>&& aItems, const CString& StrUserName, bool bSortUnique)
{
    if (aItems.empty())
        return;
    for (T_SoftUserBlock& Block : m_aResults) {
        if (Block.m_StrUserName != StrUserName || Block.m_StrSoftName != m_StrCurSoftName)
            continue;
        Block.m_aMerchs.insert(Block.m_aMerchs.end(), aItems.begin(), aItems.end());
        if (bSortUnique) {
            std::sort(Block.m_aMerchs.begin(), Block.m_aMerchs.end());
            Block.m_aMerchs.erase(std::unique(Block.m_aMerchs.begin(), Block.m_aMerchs.end()), Block.m_aMerchs.end());
        }
        return;
    }
    m_aResults.push_back({StrUserName, m_StrCurSoftName, std::move(aItems)});
}
