// The other quote programs' watch lists: the text lists (market digit, carried market, Hong
// Kong lines), the fixed-record lists (header, marker, backup folders), merging per user
// folder, a Wine prefix's uninstall keys in both views with its paths mapped into the drives,
// a folder the user picks, and the look-up through the embedded market's breeds.
#include "stores/SoftUserBlockScanner.h"

#include "app/session_support.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/Merch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ScU8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

CString ScW(const std::string& s)
{
    return CString(CA2W(s.c_str(), CP_UTF8));
}

void ScWrite(const fs::path& p, const std::string& bytes)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// A fixed-record list: the header, then one 16-byte record per (code, marker).
std::string DzhBytes(const std::vector<std::pair<std::string, uint16_t>>& aRecords,
                     std::string header = std::string("\xA6\x00\x51\xFF\x01", 5))
{
    std::string b = std::move(header);
    for (const auto& [code, marker] : aRecords) {
        std::string rec(16, '\0');
        rec.replace(0, std::min<size_t>(code.size(), 12), code.substr(0, 12));
        rec[12] = 'x';
        rec[13] = 'y';
        rec[14] = char(marker & 0xFF);
        rec[15] = char(marker >> 8);
        b += rec;
    }
    return b;
}

// A few merchandise of three breeds; every look-up is recorded as "breed:code".
struct FakeMarket {
    CBreed breed{0, L"fake"};
    CMarketInfo info;
    std::unique_ptr<CMarket> market;
    std::vector<std::pair<std::string, std::unique_ptr<CMerch>>> merchs;  // "breed:code"
    std::vector<std::string> asked;

    FakeMarket()
    {
        info.m_iMarketId = 1;
        market = std::make_unique<CMarket>(breed, info);
        for (const char* key : {"上海证券:600000", "上海证券:600004", "深圳证券:000001", "深圳证券:000002",
                                "深圳证券:000003", "香港证券:00700"}) {
            const std::string k(key);
            CMerchInfo mi;
            mi.m_iMarketId = 1;
            mi.m_StrMerchCode = ScW(k.substr(k.find(':') + 1));
            mi.m_StrMerchCnName = L"名" + mi.m_StrMerchCode;
            merchs.emplace_back(k, std::make_unique<CMerch>(*market, mi));
        }
    }
    CSoftUserBlockScanner::MerchFinder Finder()
    {
        return [this](const CString& StrBreed, const CString& StrCode) -> CMerch* {
            const std::string k = ScU8(StrBreed) + ":" + ScU8(StrCode);
            asked.push_back(k);
            for (auto& [key, p] : merchs)
                if (key == k)
                    return p.get();
            return nullptr;
        };
    }
};

std::vector<std::string> Codes(const T_SoftUserBlock& b)
{
    std::vector<std::string> a;
    for (const T_SoftMerchItem& m : b.m_aMerchs)
        a.push_back(ScU8(m.m_StrCode));
    return a;
}

struct ScannerTest : ::testing::Test {
    fs::path dir;
    FakeMarket fake;
    CSoftUserBlockScanner scanner;

    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("soft-scan-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        scanner.SetWinePrefixes({});
        scanner.SetMerchFinder(fake.Finder());
    }
    void TearDown() override { fs::remove_all(dir); }
    CString P(const fs::path& rel) const { return ScW((dir / rel).string()); }
};

} // namespace

TEST_F(ScannerTest, TextListLinesGiveMarketAndCode)
{
    const struct {
        const char* text;
        std::vector<std::string> asked;  // the look-ups, in order
        std::vector<std::string> codes;  // what the list holds
    } kCases[] = {
        {"1600000\r\n0000001\r\n31#00700\r\n", {"上海证券:600000", "深圳证券:000001", "香港证券:00700"},
         {"600000", "000001", "00700"}},
        // A digit other than 0 and 1 keeps the market of the line before.
        {"0000002\n7000003\n", {"深圳证券:000002", "深圳证券:000003"}, {"000002", "000003"}},
        // ... and with no line before, there is no market to look in.
        {"7000003\n1600004", {"上海证券:600004"}, {"600004"}},
        // Codes no market knows are dropped.
        {"1999999\n0000001\n", {"上海证券:999999", "深圳证券:000001"}, {"000001"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        fake.asked.clear();
        scanner.m_aResults.clear();
        ScWrite(dir / "ZXG.blk", c.text);
        scanner.ParseTdxFile(P("ZXG.blk"), 0, L"u");
        EXPECT_EQ(fake.asked, c.asked);
        ASSERT_EQ(scanner.m_aResults.size(), 1u);
        EXPECT_EQ(Codes(scanner.m_aResults[0]), c.codes) << "in file order";
        EXPECT_EQ(ScU8(scanner.m_aResults[0].m_aMerchs[0].m_StrName), "名" + c.codes[0]);
    }
    // A list in which nothing resolves adds no result; a missing file is skipped.
    scanner.m_aResults.clear();
    ScWrite(dir / "ZXG.blk", "1999999\n");
    scanner.ParseTdxFile(P("ZXG.blk"), 0, L"u");
    scanner.ParseTdxFile(P("missing/ZXG.blk"), 0, L"u");
    EXPECT_TRUE(scanner.m_aResults.empty());
}

TEST_F(ScannerTest, RecordListsReadTheHeaderTheMarkerAndSkipBackups)
{
    const std::string kGood = DzhBytes({{"SH600000", 7}, {"SZ000001", 7}, {"XX123456", 7}, {"HK00700", 7}});
    const struct {
        const char* path;
        std::string bytes;
        std::vector<std::string> codes;  // empty: no result
    } kCases[] = {
        {"u/自选股.blk", kGood, {"600000", "000001", "00700"}},
        // The first record whose marker differs ends the list; later ones are not read.
        {"u/自选股.blk", DzhBytes({{"SH600000", 7}, {"SZ000001", 7}, {"SH600004", 8}, {"SZ000002", 7}}),
         {"600000", "000001"}},
        // A record cut short at the end is not taken.
        {"u/自选股.blk", DzhBytes({{"SH600000", 3}}) + std::string(10, '\0'), {"600000"}},
        {"u/自选股.blk", DzhBytes({{"SH600000", 3}}, std::string("\xA6\x00\x51\xFF\x02", 5)), {}},
        {"u/自选股.blk", std::string("\xA6\x00\x51\xFF\x01", 5) + "123456", {}},  // 11 bytes
        {"u/自选/backup/a.blk", kGood, {}},
        {"u/自选BACKUP.blk", kGood, {}},
        {"u/list.blk", kGood, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        scanner.m_aResults.clear();
        fs::remove_all(dir / "u");
        ScWrite(dir / fs::u8path(c.path), c.bytes);
        scanner.ParseDzhFile(P(fs::u8path(c.path)), 2, L"u");
        if (c.codes.empty()) {
            EXPECT_TRUE(scanner.m_aResults.empty());
            continue;
        }
        ASSERT_EQ(scanner.m_aResults.size(), 1u);
        EXPECT_EQ(Codes(scanner.m_aResults[0]), c.codes);
    }
}

TEST_F(ScannerTest, ListsMergePerUserFolderAndProgram)
{
    ScWrite(dir / "a.blk", "1600004\n0000001\n");
    ScWrite(dir / "b.blk", "0000001\n1600000\n0000002\n");
    scanner.ParseTdxFile(P("a.blk"), 0, L"alice");
    ASSERT_EQ(scanner.m_aResults.size(), 1u);
    EXPECT_EQ(Codes(scanner.m_aResults[0]), (std::vector<std::string>{"600004", "000001"})) << "file order";
    // A second list of the same folder: appended, sorted by code and name, repeats removed.
    scanner.ParseTdxFile(P("b.blk"), 0, L"alice");
    ASSERT_EQ(scanner.m_aResults.size(), 1u);
    EXPECT_EQ(Codes(scanner.m_aResults[0]), (std::vector<std::string>{"000001", "000002", "600000", "600004"}));
    // Another folder is a list of its own.
    scanner.ParseTdxFile(P("a.blk"), 0, L"bob");
    ASSERT_EQ(scanner.m_aResults.size(), 2u);
    EXPECT_EQ(ScU8(scanner.m_aResults[1].m_StrUserName), "bob");
    // The record lists append without sorting or removing repeats.
    ScWrite(dir / "自选.blk", DzhBytes({{"SH600000", 1}, {"SZ000001", 1}}));
    scanner.ParseDzhFile(P("自选.blk"), 2, L"bob");
    scanner.ParseDzhFile(P("自选.blk"), 2, L"bob");
    ASSERT_EQ(scanner.m_aResults.size(), 2u);
    EXPECT_EQ(Codes(scanner.m_aResults[1]),
              (std::vector<std::string>{"600004", "000001", "600000", "000001", "600000", "000001"}));
}

TEST_F(ScannerTest, WindowsPathsMapIntoThePrefixDrives)
{
    const fs::path prefix = dir / "pfx";
    fs::create_directories(prefix / "drive_c/Program Files/quoteone");
    fs::create_directories(dir / "elsewhere/Data");
    fs::create_directories(prefix / "dosdevices");
    fs::create_directory_symlink(dir / "elsewhere", prefix / "dosdevices/e:");
    const CString StrPrefix = ScW(prefix.string());
    const struct {
        const char* windows;
        std::string local;  // empty: no local place
    } kCases[] = {
        {"C:\\Program Files\\QuoteOne\\", (prefix / "drive_c/Program Files/quoteone/").string()},
        {"c:\\program files\\quoteone", (prefix / "drive_c/Program Files/quoteone").string()},
        {"E:\\data\\", (prefix / "dosdevices/e:/Data/").string()},
        {"D:\\anything\\", ""},
        {"\\\\server\\share\\", ""},
        {"", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.windows);
        EXPECT_EQ(ScU8(CSoftUserBlockScanner::MapWinePath(StrPrefix, ScW(c.windows))), c.local);
    }
}

namespace {

// A 64-bit prefix: one text-list program in the 32-bit view and again in the 64-bit view,
// one record-list program, and keys that must be passed over.
const char kSystemReg[] = R"(WINE REGISTRY Version 2
;; All keys relative to \\Machine

#arch=win64

[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QuoteOne] 1700000000
#time=1da0000000000000
"AppExePath"="C:\\Program Files\\QuoteOne\\Tdxw.exe"
"DisplayName"="Quote One \x884c\x60c5"
"InstallLocation"="C:\\Program Files\\QuoteOne"

[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QuoteOne\\Parts] 1700000000
"AppExePath"="C:\\Program Files\\QuoteOne\\Tdxw.exe"
"DisplayName"="a subkey of a subkey"
"InstallLocation"="C:\\Program Files\\QuoteOne"

[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\NoName] 1700000000
"AppExePath"="C:\\Program Files\\QuoteOne\\Tdxw.exe"
"InstallLocation"="C:\\Program Files\\QuoteOne"

[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\WrongCase] 1700000000
"AppExePath"="C:\\Program Files\\QuoteOne\\TDXW.EXE"
"DisplayName"="wrong case"
"InstallLocation"="C:\\Program Files\\QuoteOne"

[Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QuoteOne] 1700000000
"AppExePath"="C:\\Program Files\\QuoteOne\\Tdxw.exe"
"DisplayName"="Quote One \x884c\x60c5"
"InstallLocation"=str(2):"C:\\Program Files\\QuoteOne\\"

[Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QuoteTwo_is1] 1700000000
"DisplayIcon"="C:\\QT\\dzhtool.exe,0"
"DisplayName"="Quote Two"
"Inno Setup: App Path"="C:\\QT"
"NoModify"=dword:00000001
)";

} // namespace

TEST_F(ScannerTest, APrefixsUninstallKeysLeadToTheListsInBothViews)
{
    const fs::path prefix = dir / "pfx";
    const fs::path one = prefix / "drive_c/Program Files/QuoteOne";
    ScWrite(prefix / "system.reg", kSystemReg);
    ScWrite(one / "T0002/blocknew/ZXG.blk", "1600000\n0000001\n");
    ScWrite(one / "alice/ZXG.blk", "0000002\n");
    ScWrite(one / "alice/old/ZXG.blk", "0000002\n1600004\n");
    ScWrite(one / "ZXG.blk", "31#00700\n");
    ScWrite(one / "T0002/other.blk", "1600004\n");
    const fs::path two = prefix / "drive_c/QT";
    ScWrite(two / "USERDATA/block/自选股.blk", DzhBytes({{"SH600004", 2}, {"HK00700", 2}}));
    ScWrite(two / "USERDATA/block/backup/自选股.blk", DzhBytes({{"SZ000003", 2}}));
    scanner.SetWinePrefixes({ScW(prefix.string())});

    EXPECT_TRUE(scanner.ScanTdx());
    // Found once per view, the 32-bit one first; subkeys of subkeys, keys without a display
    // name and an executable of another case are passed over.
    ASSERT_EQ(scanner.GetInstalls().size(), 2u);
    for (const T_SoftInstallInfo& i : scanner.GetInstalls()) {
        EXPECT_EQ(ScU8(i.m_StrDisplayName), "Quote One 行情");
        EXPECT_EQ(ScU8(i.m_StrInstallPath), one.string() + "/");
        EXPECT_EQ(ScU8(i.m_StrExePath), "C:\\Program Files\\QuoteOne\\Tdxw.exe");
    }
    // One list per user folder: scanned twice, the lists stay sorted without repeats.
    ASSERT_EQ(scanner.m_aResults.size(), 3u);
    EXPECT_EQ(ScU8(scanner.m_aResults[0].m_StrUserName), "T0002");
    EXPECT_EQ(Codes(scanner.m_aResults[0]), (std::vector<std::string>{"000001", "600000"}));
    EXPECT_EQ(ScU8(scanner.m_aResults[1].m_StrUserName), "") << "the list in the install folder itself";
    EXPECT_EQ(Codes(scanner.m_aResults[1]), std::vector<std::string>{"00700"});
    EXPECT_EQ(ScU8(scanner.m_aResults[2].m_StrUserName), "alice");
    EXPECT_EQ(Codes(scanner.m_aResults[2]), (std::vector<std::string>{"000002", "600004"}));

    EXPECT_TRUE(scanner.ScanDzh());
    ASSERT_EQ(scanner.GetInstalls().size(), 1u) << "the installs start again; the results grow";
    EXPECT_EQ(ScU8(scanner.GetInstalls()[0].m_StrInstallPath), two.string() + "/");
    ASSERT_EQ(scanner.m_aResults.size(), 4u);
    EXPECT_EQ(ScU8(scanner.m_aResults[3].m_StrSoftName), "Quote Two");
    EXPECT_EQ(ScU8(scanner.m_aResults[3].m_StrUserName), "USERDATA");
    EXPECT_EQ(Codes(scanner.m_aResults[3]), (std::vector<std::string>{"600004", "00700"}));
}

TEST_F(ScannerTest, NothingInstalledFindsNothing)
{
    ScWrite(dir / "empty/system.reg", "WINE REGISTRY Version 2\n\n[Software\\\\Other] 1\n\"A\"=\"b\"\n");
    for (const std::vector<CString>& prefixes :
         {std::vector<CString>{}, std::vector<CString>{P("empty")}, std::vector<CString>{P("missing")}}) {
        scanner.SetWinePrefixes(prefixes);
        EXPECT_TRUE(scanner.ScanTdx());
        EXPECT_TRUE(scanner.ScanDzh());
        EXPECT_TRUE(scanner.GetInstalls().empty());
        EXPECT_TRUE(scanner.m_aResults.empty());
    }
}

TEST_F(ScannerTest, AFolderTheUserPicksIsReadForBothPrograms)
{
    ScWrite(dir / "picked/T0002/blocknew/ZXG.blk", "1600000\n");
    ScWrite(dir / "picked/USERDATA/自选股.blk", DzhBytes({{"SZ000001", 4}}));
    EXPECT_FALSE(scanner.ScanUserFolder(P("nothing-here")));
    EXPECT_TRUE(scanner.m_aResults.empty());
    ASSERT_TRUE(scanner.ScanUserFolder(P("picked")));
    ASSERT_EQ(scanner.m_aResults.size(), 2u);
    EXPECT_EQ(ScU8(scanner.m_aResults[0].m_StrSoftName), "通达信");
    EXPECT_EQ(ScU8(scanner.m_aResults[0].m_StrUserName), "T0002");
    EXPECT_EQ(Codes(scanner.m_aResults[0]), std::vector<std::string>{"600000"});
    EXPECT_EQ(ScU8(scanner.m_aResults[1].m_StrSoftName), "大智慧365");
    EXPECT_EQ(Codes(scanner.m_aResults[1]), std::vector<std::string>{"000001"});
}

// The default look-up goes through the application's merchandise manager, whose breeds are
// named after the exchanges.
TEST(SoftUserBlockScannerMarket, TheListsResolveInTheEmbeddedMarket)
{
    CPlexarApp app;
    std::filesystem::path home;
    CAbsCenterManager* center = nullptr;
    ASSERT_TRUE(apptest::OpenHomeSession(app, "softscan", L"softscan", home, center));
    const fs::path file = home / "ZXG.blk";
    ScWrite(file, "1600000\r\n0000001\r\n31#00700\r\n1999999\r\n");
    CSoftUserBlockScanner scanner;
    scanner.ParseTdxFile(ScW(file.string()), 0, L"");
    ASSERT_EQ(scanner.m_aResults.size(), 1u);
    EXPECT_EQ(Codes(scanner.m_aResults[0]), (std::vector<std::string>{"600000", "000001", "00700"}));
    CMerch* pMerch = center->GetMerchManager()->FindMerch(L"600000", 1);
    ASSERT_NE(pMerch, nullptr);
    EXPECT_EQ(scanner.m_aResults[0].m_aMerchs[0].m_StrName, pMerch->m_MerchInfo.m_StrMerchCnName);
    apptest::EndHomeSession(center, home);
}

// A 32-bit prefix has one registry view: its installs and lists are found once.
TEST_F(ScannerTest, AThirtyTwoBitPrefixHasOneView)
{
    const fs::path prefix = dir / "pfx32";
    ScWrite(prefix / "system.reg", "WINE REGISTRY Version 2\n#arch=win32\n\n"
                                   "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\QuoteTwo] 1\n"
                                   "\"DisplayIcon\"=\"C:\\\\QT\\\\dzhtool.exe\"\n\"DisplayName\"=\"Quote Two\"\n"
                                   "\"Inno Setup: App Path\"=\"C:\\\\QT\"\n");
    ScWrite(prefix / "drive_c/QT/u/自选股.blk", DzhBytes({{"SH600000", 1}, {"SZ000001", 1}}));
    scanner.SetWinePrefixes({ScW(prefix.string())});
    scanner.ScanDzh();
    EXPECT_EQ(scanner.GetInstalls().size(), 1u);
    ASSERT_EQ(scanner.m_aResults.size(), 1u);
    EXPECT_EQ(Codes(scanner.m_aResults[0]), (std::vector<std::string>{"600000", "000001"}));
}
