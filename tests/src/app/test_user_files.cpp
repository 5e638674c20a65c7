// Every kind of file the program reads from the user's home folder, each damaged five ways
// (cut to half, random bytes, empty, a folder in its place, no read permission) and read by
// its own reader: a user's file is moved aside as "<name>.damaged-<time>" with its bytes (the
// folder with what it holds), the user is told once, and the reader goes on; a page the
// program ships is told about and left where it is; a few files whose text cannot be damaged
// in a way that loses anything are named with the damages that leave them alone.
#include "app/CfmManager.h"
#include "app/PlexarApp.h"
#include "app/Workspace.h"
#include "app/session_support.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/Components.h"
#include "centerhub/ReportScheme.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/CodeFile.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "config/ProxyInfoFile.h"
#include "config/UserInfoFile.h"
#include "config/UserPrivateConfig.h"
#include "ctrlpack/FaceScheme.h"
#include "damagedfile.h"
#include "dialog/alarm/AlarmCenter.h"
#include "dialog/blocks/MarkManager.h"
#include "dialog/blocks/UserNoteInfo.h"
#include "indicalc/FormulaLib.h"
#include "ioview/base/RecentMerchList.h"
#include "ioview/chart/KLineBParam.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "winfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <sys/fsuid.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The user each session opens as. The "users' default pages" document in Kinds spells the same
// name in its second record, so the two have to change together.
const wchar_t* const kUser = L"filer";

// CW2A holds its converted text only until the end of the full expression, so the result is copied
// into a std::string at once instead of being returned as a pointer. The conversion goes through
// c_str() and ends at the first null character.
std::string U8(const std::wstring& s) { return std::string(CW2A(s.c_str(), CP_UTF8)); }
std::string U8(const CString& s) { return U8(std::wstring(s.GetString())); }
fs::path P(const CString& s) { return fs::path(U8(s)); }

std::string ReadAll(const fs::path& p)
{
    // Binary mode, because the results are compared byte for byte. A file that is not there gives
    // an empty string and no error, so where that difference matters the callers check the file
    // itself.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& p, const std::string& bytes)
{
    // The parent folders are made on demand. RunCase relies on this for Damage::Folder: writing
    // "inside.txt" below the damaged path makes that path itself a folder.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A sealed file, as the program keeps its secrets.
void WriteSealed(const fs::path& p, const std::string& plain)
{
    const CString StrPath(CA2W(p.string().c_str(), CP_UTF8));
    // The path is registered before the write, the same order the web tokens' writer keeps further
    // down.
    CCodeFile::RegisterSecretFile(StrPath);
    fs::create_directories(p.parent_path());
    // A fatal assertion returns only from this function. The calling lambda goes on, and RunCase
    // catches a file that was never made by checking for a regular file.
    ASSERT_TRUE(CCodeFile::WritePlainFile(StrPath, plain));
}

// The order is part of the contract: the value of a damage is its index in FileKind::outcome, so
// Empty (2) reads outcome[2]. A new damage needs a place in that array, in Name, in DamagedBytes
// and in the loop of the test.
enum class Damage { Half, Random, Empty, Folder, NoPermission };
const char* Name(Damage d)
{
    switch (d) {
    case Damage::Half: return "cut to half";
    case Damage::Random: return "random bytes";
    case Damage::Empty: return "empty";
    case Damage::Folder: return "a folder in its place";
    case Damage::NoPermission: return "no read permission";
    }
    // Reached only with a value that is none of the enumerators; it gives every path a return
    // value.
    return "";
}

// What must come of a damage.
enum class Outcome {
    SetAside,  // moved aside with its bytes, told once
    Shipped,   // told once, left as it is
    Nothing,   // not told: nothing is lost (the file's own notes say why)
    NotSaved,  // the write the program makes is refused (the file is read-only too): told, left
};

// One row of the table that Kinds builds and RunCase plays. The rows are brace-initialised by
// position with the first four fields, so those must keep their order; the fields after them take
// the defaults below unless a row changes them.
struct FileKind {
    const char* name;
    // A function and not a stored path, because a path may depend on the session or on the number
    // of the running case. RunCase calls it once per case and keeps the result.
    std::function<fs::path()> path;
    // Gets the path of the case, but several writers ignore it and save through the program's own
    // functions. Those must end up at the same path, which RunCase verifies.
    std::function<void(const fs::path&)> writeGood;
    // Called at least twice per case, so it must be repeatable: it drops or avoids anything kept
    // in memory that would let it answer without going to the file. Its results are ignored; only
    // the notices and the fate of the file are judged.
    std::function<void()> read;  // the program reading the file (or writing it, for a file nothing reads)
    // The outcome of each damage, in the order of Damage.
    Outcome outcome[5] = {Outcome::SetAside, Outcome::SetAside, Outcome::SetAside, Outcome::SetAside,
                          Outcome::SetAside};
    // Left empty when nothing goes with the file; RunCase tests it before calling, since calling
    // an empty std::function throws.
    std::function<std::vector<fs::path>()> companions;  // set aside with it
    bool noticeSaysLogInAgain = false;
};

// The damaged bytes of a good file; a folder holding one file for Damage::Folder.
std::string DamagedBytes(Damage d, const std::string& good)
{
    switch (d) {
    // Integer division: 101 good bytes leave the first 50. The cut ignores character and tag
    // borders, so an XML document loses at least its closing tag.
    case Damage::Half: return good.substr(0, good.size() / 2);
    case Damage::Random: {
        // The seed is fixed, and std::mt19937 gives the same sequence everywhere, so a failure can
        // be repeated with the same 57 bytes.
        std::mt19937 gen(78);
        std::string bytes(57, '\0');
        for (char& c : bytes)
            c = char(gen() & 0xff);
        // Makes sure the bytes hold a null whatever the generator gave, so a reader that treats
        // the content as a C string sees it end after at most five characters.
        bytes[5] = '\0';
        return bytes;
    }
    case Damage::Empty: return std::string();
    // Unrelated to the good bytes: this is the content of the one file placed in the folder, used
    // later to recognise the folder after it was moved.
    case Damage::Folder: return "a file the folder held";
    // The content stays good here. The damage is the missing permission, which
    // AsUserWithoutReadPermission applies around the read.
    case Damage::NoPermission: return good;
    }
    return good;
}

// Reads as a user who may not read the file: the file loses its read permission, and for root
// (whom permissions do not stop) the reading thread takes another user's file-system identity
// and the home folder becomes that user's.
struct AsUserWithoutReadPermission {
    fs::path home;
    // Kept as a member so that the destructor undoes exactly what the constructor did. Without
    // root the dropped permission is enough, because it binds the file's owner too.
    bool root = ::geteuid() == 0;
    // Used as both user and group id. It must not be 0, or the permission checks would be passed
    // over again.
    static constexpr uid_t kOther = 65534;
    AsUserWithoutReadPermission(const fs::path& h, const fs::path& file) : home(h)
    {
        fs::permissions(file, fs::perms::none);
        if (root) {
            // Ownership changes first, while the thread still has root's file rights; after
            // setfsuid to a non-root id it could no longer give files away. The whole home changes
            // hands, because moving a file aside needs write access to its folder and not to the
            // file.
            Own(kOther);
            ::setfsuid(kOther);
            ::setfsgid(kOther);
        }
    }
    // Restores identity and ownership but not the file's permissions: those stay with the file
    // when it is renamed, and RunCase gives them back before it reads the bytes.
    ~AsUserWithoutReadPermission()
    {
        if (root) {
            ::setfsuid(0);
            ::setfsgid(0);
            // Only after the thread is root again, since chown needs that right. Walking the tree
            // anew also covers files the reader created or renamed in the meantime.
            Own(0);
        }
    }
    // Hands the home folder and everything below it to one id. lchown changes a symbolic link
    // itself and not its target, so nothing outside the home is touched. Errors are ignored, and a
    // walk that fails simply ends early.
    void Own(uid_t uid)
    {
        std::error_code ec;
        (void)::lchown(home.c_str(), uid, uid);
        for (auto it = fs::recursive_directory_iterator(home, ec); it != fs::recursive_directory_iterator();
             it.increment(ec))
            (void)::lchown(it->path().c_str(), uid, uid);
    }
};

// Picks the notices for one file. The paths are compared as text by component, without asking the
// disk, so this also works after the file was moved away; a notice naming the same file through a
// link would not match.
std::vector<platform::sys::DamagedFileNotice> NoticesAbout(const std::vector<platform::sys::DamagedFileNotice>& all,
                                                           const fs::path& file)
{
    std::vector<platform::sys::DamagedFileNotice> out;
    for (const platform::sys::DamagedFileNotice& n : all)
        if (fs::path(n.file) == file)
            out.push_back(n);
    return out;
}

// Each test gets a new fixture with its own home folder, but the managers it drives are
// process-wide instances that outlive it. SetUp points them at this home, and TearDown has to
// detach them again so that the next test does not start with data from a folder that is gone.
class UserFiles : public ::testing::Test {
protected:
    CPlexarApp app;
    fs::path home;
    CAbsCenterManager* center = nullptr;
    // Number of the running case, raised at the start of RunCase, so it counts from 1. The "system
    // page" kind builds its file name from it.
    int m_iCase = 0;

    void SetUp() override
    {
        ASSERT_TRUE(apptest::OpenHomeSession(app, "userfiles", kUser, home, center));
        CCfmManager::Instance().SetUserFolder(kUser);
        // Drops whatever opening the session reported, so that a test sees only notices it caused
        // itself.
        platform::sys::TakeDamagedFileNotices();
    }
    void TearDown() override
    {
        platform::sys::TakeDamagedFileNotices();
        // The instances are reset before the session ends, while the home they read from is still
        // open; EndHomeSession stays last.
        CMarkManager::Instance().ResetForTest();
        CUserNoteInfoManager::Instance().ResetForTest();
        CFaceScheme::DelInstance();
        CUserPrivateConfig::Instance()->Load("");
        // The path is set before the load, because LoadSysConfig takes no argument and works from
        // the path set last. The "system settings" kind had pointed it into this home.
        CConfigManager::Instance()->SetSysConfigPath(CString());
        CConfigManager::Instance()->LoadSysConfig();
        apptest::EndHomeSession(center, home);
    }
    // Returns null when market 1 is not there or holds nothing. The first test asserts on this
    // once, before any kind that needs an instrument is run.
    CMerch* FirstMerch() const
    {
        CMarket* pMarket = center->GetMerchManager()->FindMarket(1);
        return pMarket && pMarket->m_MerchsPtr.GetSize() > 0 ? pMarket->m_MerchsPtr[0] : nullptr;
    }
    // The key under which the diary kind both writes and looks up its notes. Without an instrument
    // it falls back to a default key instead of dereferencing null.
    CMerchKey NoteKey() const
    {
        CMerch* pMerch = FirstMerch();
        return pMerch ? CMerchKey(pMerch->m_MerchInfo.m_iMarketId, pMerch->m_MerchInfo.m_StrMerchCode) : CMerchKey();
    }
    // Wraps a body in the envelope shared by the XML fixtures; pszKind becomes the data attribute
    // that tells one kind of document from another. The body is inserted as it stands, so it must
    // already be well-formed and escaped.
    static std::string Xml(const char* pszKind, const std::string& body)
    {
        return std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" data=\"") +
               pszKind + "\">\n" + body + "\n</XMLDATA>\n";
    }
    // A small page that counts as one: a ChildFrame document with its version and a PlexarView
    // layout inside, the same conditions the second test takes apart one by one.
    static std::string Page()
    {
        return Xml("ChildFrame", "  <ChildFrame GroupId=\"1\" showCmd=\"1\">\n    <PlexarView>\n      <IoViewManager>\n"
                                 "        <IoView IoViewType=\"IoViewKLine\" MerchCode=\"600000\" MakretId=\"1\"/>\n"
                                 "      </IoViewManager>\n    </PlexarView>\n  </ChildFrame>");
    }

    // One kind, one damage: what the reader does of it.
    void RunCase(const FileKind& kind, Damage damage);

    // Builds the table of kinds. Nothing is read or written here: the lambdas run later, inside
    // RunCase. Some of them capture this, so the table must not outlive the fixture. A row without
    // its own outcomes expects SetAside for all five damages.
    std::vector<FileKind> Kinds()
    {
        const CString user(kUser);
        auto config = [user](const wchar_t* name) { return P(CPathFactory::GetPrivateConfigPath(user) + name); };
        // Returns a writer that carries its own copy of the bytes. The inner capture has to be by
        // value, because the outer parameter is gone once fixture returns.
        auto fixture = [](std::string bytes) { return [bytes](const fs::path& p) { WriteAll(p, bytes); }; };
        std::vector<FileKind> kinds;
        kinds.push_back({"user blocks", [user] { return P(CPathFactory::GetUserBlocksFileFullName(user)); },
                         fixture(Xml("userblock", "  <block name=\"观察\" shortname=\"GC\">\n"
                                                  "    <merch market=\"1\" code=\"600000\"/>\n  </block>")),
                         [] {
                             CUserBlockManager::Instance()->Load(CPathFactory::GetUserBlocksFileFullName(kUser));
                         }});
        kinds.push_back({"marks", [] { return P(CMarkManager::GetMarkFilePath()); },
                         fixture(Xml("markData", "  <mark merchId=\"00000001600000\" markType=\"1\" markTip=\"\"/>\n"
                                                 "  <mark merchId=\"00000001600004\" markType=\"2\" markTip=\"\"/>")),
                         [this] {
                             // The good and the damaged file are both written behind the manager's
                             // back, so it is reset to make the query load from disk again instead
                             // of answering from an earlier case.
                             CMarkManager::Instance().ResetForTest();
                             T_MarkData Mark;
                             CMarkManager::Instance().QueryMark(FirstMerch(), Mark);
                         }});
        kinds.push_back({"user formulas", [config] { return config(L"user_formulas.xml"); },
                         fixture(Xml("formula", "  <group name=\"mine\">\n    <index name=\"A\" formula=\"C;\"/>\n  </group>")),
                         [config] {
                             CIndexContentXml Store;
                             Store.Load(CString(CA2W(config(L"user_formulas.xml").c_str(), CP_UTF8)), true, false);
                         }});
        kinds.push_back({"K-line settings", [user] { return P(CPathFactory::GetUseKLineConfigFileName(user)); },
                         fixture(Xml("KLineConfig", "  <KLine_Param_Item_Group>\n    <KLine_Param_Item iMarketId=\"1\" "
                                                    "StrMerchCode=\"600000\"/>\n  </KLine_Param_Item_Group>")),
                         [user] {
                             CKLineBParamMgr Mgr;
                             Mgr.LoadFromFile(CPathFactory::GetUseKLineConfigFileName(user));
                         }});
        kinds.push_back({"face scheme", [user] { return P(CFaceScheme::GetUserFaceFilePath(user)); },
                         fixture(Xml("FaceScheme", "  <SysColor>\n    <Color index=\"0\" value=\"255\"/>\n  </SysColor>")),
                         [user] {
                             // The instance is dropped and built again for the same reason as the
                             // marks: a scheme kept from an earlier case must not hide the damaged
                             // file.
                             CFaceScheme::DelInstance();
                             CFaceScheme::Instance()->Contruct(user);
                         }});
        kinds.push_back({"report columns", [config] { return config(L"ReportScheme.xml"); },
                         fixture(Xml("ReportScheme", "  <scheme type=\"0\">\n    <col type=\"1\" width=\"60\"/>\n  </scheme>")),
                         [user] {
                             CReportScheme Scheme;
                             Scheme.Construct(user);
                         }});
        kinds.push_back({"private settings", [user] { return P(CPathFactory::GetUserPrivateConfig(user)); },
                         fixture("{\n  \"SysClockShow\" : false,\n  \"ToolBarShow\" : true\n}\n"),
                         [user] {
                             CUserPrivateConfig::Instance()->Load(U8(CPathFactory::GetUserPrivateConfig(user)).c_str());
                         }});
        kinds.push_back({"condition alarms", [user] { return P(CPathFactory::GetCustomAlarmPath(user) + L"CondAlarm.xml"); },
                         fixture(Xml("CondAlarm", "  <Switch alarm=\"1\" sound=\"1\"/>\n  <Merch market=\"1\" code=\"600000\">\n"
                                                  "    <Condition kind=\"0\" value=\"9.5\"/>\n  </Merch>")),
                         [this, user] {
                             CAlarmCenterNew Alarms;
                             Alarms.FromXml(CPathFactory::GetCustomAlarmPath(user) + L"CondAlarm.xml",
                                            center->GetMerchManager());
                         }});
        kinds.push_back({"option alarms", [user] { return P(CPathFactory::GetCustomAlarmPath(user) + L"OptAlarm.xml"); },
                         fixture(Xml("OptAlarm", "  <Switch alarm=\"1\" type=\"0\"/>\n  <Scope>\n    <Node id=\"1\"/>\n  </Scope>")),
                         [user] {
                             COptAlarmCenter Alarms;
                             Alarms.FromXml(CPathFactory::GetCustomAlarmPath(user) + L"OptAlarm.xml");
                         }});
        kinds.push_back({"recent merchandise", [user] { return P(CPathFactory::GetRecentMerchFileName(user)); },
                         fixture("[{\"code\":\"600000\",\"market\":1,\"time\":1797471000},"
                                 "{\"code\":\"600004\",\"market\":1,\"time\":1797471060}]\n"),
                         [this, user] {
                             // The last argument is a fixed number, 100 above the time of the
                             // first record and 40 above that of the second, so the reader gets
                             // the same input on whatever day the test runs.
                             CRecentMerchList List;
                             List.LoadFromFile(CPathFactory::GetRecentMerchFileName(user), center->GetMerchManager(),
                                               1797471100);
                         }});
        kinds.push_back({"users' default pages", [] { return P(CCfmManager::GetUserDefaultsPath()); },
                         fixture(Xml("CfmManager", "  <record user=\"\" cfm=\"HangQing\"/>\n  <record user=\"filer\" cfm=\"Mine\"/>")),
                         [] { CCfmManager::Instance().LoadUserDefaults(); }});
        kinds.push_back({"system settings", [] { return P(CPathFactory::GetSysConfigFilePath()); },
                         fixture(Xml("SysConfig", "  <APP appname=\"Kept\" needMicroTrade=\"0\"/>\n"
                                                  "  <CustomCfg defuser=\"\" firstLogin=\"0\"/>")),
                         [] {
                             // The load works from the path set here, so the order of these two
                             // calls matters. TearDown takes the path back.
                             CConfigManager::Instance()->SetSysConfigPath(CPathFactory::GetSysConfigFilePath());
                             CConfigManager::Instance()->LoadSysConfig();
                         }});
        kinds.push_back({"user info (sealed)", [] { return P(CPathFactory::GetUserInfoPath()); },
                         [](const fs::path&) {
                             T_UsersInfo Jon;
                             Jon.m_StrUserName = L"jon";
                             Jon.m_iAutoLogin = 1;
                             // SaveUserInfo finds the file by itself, which is why the path passed
                             // in has no name here.
                             ASSERT_TRUE(SaveUserInfo(Jon, 1));
                         },
                         [] {
                             T_UserLoginFlags Flags;
                             LoadUserLoginFlags(L"jon", Flags);
                         }});
        kinds.push_back({"proxy settings (sealed)", [user] { return P(CPathFactory::GetProxyInfoPath(user)); },
                         [user](const fs::path&) {
                             T_ProxyFile File;
                             File.m_iUseProxy = 1;
                             File.m_Proxy.m_StrAddress = L"127.0.0.1";
                             File.m_Proxy.m_iPort = 8080;
                             ASSERT_TRUE(SaveProxyInfo(user, File));
                         },
                         [user] {
                             T_ProxyFile File;
                             LoadProxyInfo(user, File);
                         }});
        kinds.push_back({"phone login token (sealed)", [] { return P(PhoneLoginTokenPath()); },
                         [](const fs::path& p) { WriteSealed(p, "{\"mobile\":\"13800000000\",\"token\":\"t0\"}"); },
                         [this] {
                             // Without a client holder nothing would be read, and the case would
                             // then fail on the missing notice rather than pass unseen.
                             if (CAuthClientHolder* pAuth = center->GetAuthClientHolder())
                                 pAuth->AutoLogin();
                         }});
        kinds.push_back({"workspace", [user] { return P(CPathFactory::GetPrivateWorkspacePath(user) + L"mine.wsp"); },
                         fixture(Xml("WorkSpace", "  <MainFrame WindowCounts=\"1\" showCmd=\"3\">\n"
                                                  "    <ChildFrame zindex=\"0\" cfmname=\"null\"/>\n  </MainFrame>")),
                         [user] {
                             ReadWorkspaceShowName(U8(CPathFactory::GetPrivateWorkspacePath(user) + L"mine.wsp").c_str());
                         }});
        // This kind and the two after it share one reader, which scans for pages and is not given
        // a file. RunCase removes each case's file at its end, so a later scan does not report an
        // earlier page and the count of exactly one notice holds.
        kinds.push_back({"user's page", [user] { return P(CPathFactory::GetPrivateWorkspacePath(user) + L"Mine.cfu"); },
                         fixture(Page()), [] { CCfmManager::Instance().RescanCfmFiles(); }});
        kinds.push_back({"user's copy of a system page",
                         [user] { return P(CPathFactory::GetPrivateWorkspacePath(user) + L"KXianFenXi.cfm"); },
                         fixture(Page()), [] { CCfmManager::Instance().RescanCfmFiles(); }});
        {
            // Told once a run: each damage under a name of its own.
            FileKind shipped{"system page",
                             [this] {
                                 // Evaluated after RunCase has raised m_iCase. With 18 kinds of
                                 // five damages before this one, its cases are 91 to 95 and the
                                 // files Shipped91.cfm to Shipped95.cfm.
                                 return P(CPathFactory::GetPublicWorkspacePath()) /
                                        ("Shipped" + std::to_string(m_iCase) + ".cfm");
                             },
                             fixture(Page()), [] { CCfmManager::Instance().RescanCfmFiles(); }};
            std::fill(std::begin(shipped.outcome), std::end(shipped.outcome), Outcome::Shipped);
            kinds.push_back(shipped);
        }
        // The path is that of the note list for one instrument, so the damage hits the list and
        // not the stored notes themselves.
        kinds.push_back({"diary note list", [this] { return P(CUserNoteInfoManager::GetUserNoteHeaderPath(NoteKey())); },
                         [this](const fs::path&) {
                             T_UserNoteInfo Note;
                             Note.m_MerchKey = NoteKey();
                             Note.m_Time = CGmtTime(int64_t(1797471000));
                             Note.m_StrTitle = L"看多";
                             Note.m_StrContent = L"放量";
                             // Starts from an empty manager, so that the list on disk holds just
                             // the two notes made here and nothing loaded by the case before.
                             CUserNoteInfoManager::Instance().ResetForTest();
                             ASSERT_NE(CUserNoteInfoManager::Instance().NewUserNote(Note), 0u);
                             // The same object is used for the second note, so its id goes back to
                             // zero before it is handed in as a new one.
                             Note.m_uUniqueId = 0;
                             Note.m_StrTitle = L"看空";
                             ASSERT_NE(CUserNoteInfoManager::Instance().NewUserNote(Note), 0u);
                         },
                         [this] {
                             // The writer left both notes in the manager's memory. Without the
                             // reset the list could be answered from there and the damage would go
                             // unnoticed.
                             CUserNoteInfoManager::Instance().ResetForTest();
                             std::vector<T_UserNoteInfo> Notes;
                             CUserNoteInfoManager::Instance().GetUserNotesHeaderArray(NoteKey(), Notes);
                         }});
        {
            // The sealing key: the files it sealed go aside with it, and the user logs in again.
            FileKind key{"sealing key", [] { return P(CPathFactory::GetPrivatePath() + L"seal.key"); },
                         [](const fs::path&) {
                             std::string sealed;
                             ASSERT_TRUE(CCodeFile::ProtectText("made", sealed));  // makes the key
                             // Sealed after the key exists, so that it depends on the very key
                             // that is damaged next. It is the companion that has to go aside
                             // together with the key.
                             WriteSealed(P(CPathFactory::GetPrivatePath() + L"auth_phone.json"),
                                         "{\"mobile\":\"13800000000\",\"token\":\"t0\"}");
                         },
                         [] {
                             std::string sealed;
                             // Sealing any text needs the key, so this is enough to make the
                             // program read the key file. The sealed result is not looked at.
                             CCodeFile::ProtectText("next", sealed);
                         }};
            key.companions = [] { return std::vector<fs::path>{P(CPathFactory::GetPrivatePath() + L"auth_phone.json")}; };
            // Makes RunCase expect a NewSealKey notice instead of a Damaged one.
            key.noticeSaysLogInAgain = true;
            kinds.push_back(key);
        }
        {
            // The frame's handle is written there and nothing reads it; an empty INI file is an
            // INI file without entries.
            FileKind trace{"trace.ini", [this] { return home / "trace.ini"; },
                           [](const fs::path& p) {
                               ASSERT_TRUE(::WritePrivateProfileStringW(L"TRACE2", L"HWND", L"123456",
                                                                        p.wstring().c_str()));
                           },
                           [this] {
                               // The case changed the file through plain streams, not through the
                               // profile calls, so the profile cache is flushed before the write
                               // to have it start from what is on disk.
                               platform::sys::FlushProfileCache();
                               ::WritePrivateProfileStringW(L"TRACE2", L"HWND", L"0", (home / "trace.ini").wstring().c_str());
                           }};
            trace.outcome[int(Damage::Empty)] = Outcome::Nothing;
            kinds.push_back(trace);
        }
        {
            // The program's own marker of what it copied from its resources: any text of it reads
            // (a lost line only has a shipped file compared again).
            FileKind seeded{"seeding marker", [this] { return home / ".seeded"; }, [](const fs::path&) {},
                            [] { CPathFactory::SeedFromResources(); }};
            // Folder and NoPermission keep the default SetAside: only damages that leave some
            // readable text are harmless here. The writer of this kind does nothing, because
            // RunCase lets the reader make the marker when the file is missing.
            seeded.outcome[int(Damage::Half)] = seeded.outcome[int(Damage::Random)] =
                seeded.outcome[int(Damage::Empty)] = Outcome::Nothing;
            kinds.push_back(seeded);
        }
        {
            // The web session's tokens, written at each change and read by nothing: a sealed file
            // that does not open is kept aside before the write, a folder moved away; other text is
            // simply replaced, and a file without permissions is not replaced (the user is told).
            FileKind tokens{"web tokens (sealed, written only)", [] { return P(CPathFactory::GetPrivatePath() + L"auth.json"); },
                            [](const fs::path& p) { WriteSealed(p, "{\"token\":\"t0\"}"); },
                            [] {
                                const CString StrPath = CPathFactory::GetPrivatePath() + L"auth.json";
                                CCodeFile::RegisterSecretFile(StrPath);
                                CCodeFile::WritePlainFile(StrPath, "{\"token\":\"t1\"}");
                            }};
            // Half and Folder keep the default SetAside; the other three damages are set here and
            // on the next line.
            tokens.outcome[int(Damage::Random)] = tokens.outcome[int(Damage::Empty)] = Outcome::Nothing;
            tokens.outcome[int(Damage::NoPermission)] = Outcome::NotSaved;
            kinds.push_back(tokens);
        }
        return kinds;
    }
};

} // namespace

TEST_F(UserFiles, EveryKindThroughTheFiveDamages)
{
    // Checked up front, because the marks and diary kinds would otherwise work with a null
    // instrument or a default key and fail in a less telling way.
    ASSERT_NE(FirstMerch(), nullptr);
    for (const FileKind& kind : Kinds()) {
        // 24 kinds with five damages each make 120 cases. A fatal assertion in RunCase ends only
        // that case, so one run shows every kind that fails.
        for (Damage damage : {Damage::Half, Damage::Random, Damage::Empty, Damage::Folder, Damage::NoPermission})
            RunCase(kind, damage);
    }
}

// Plays one case in a fixed order: write a good file, remember its bytes, forget the notices so
// far, damage the file, let the reader at it, then compare the notices and the disk with the
// expected outcome. A last read checks that nothing is told twice.
void UserFiles::RunCase(const FileKind& kind, Damage damage)
{
    SCOPED_TRACE(std::string(kind.name) + ", " + Name(damage));
    // Must come before kind.path(), which may use the number; the path then stays the same for the
    // whole case.
    ++m_iCase;
    const fs::path file = kind.path();
    std::error_code ec;
    // Whatever the case's end, the next one finds no file there.
    struct Cleanup {
        fs::path file;
        // Runs on every way out, including a failed ASSERT. Permissions come first so that the
        // file or folder can be opened and removed. The error_code overloads keep a file that was
        // already moved aside from throwing out of a destructor. The notices are dropped so that
        // the next case starts with none.
        ~Cleanup()
        {
            std::error_code ignored;
            fs::permissions(file, fs::perms::owner_all, ignored);
            fs::remove_all(file, ignored);
            platform::sys::TakeDamagedFileNotices();
        }
    } cleanup{file};
    // The session may already have put a file here, so the path is emptied before the writer runs.
    fs::remove_all(file, ec);
    kind.writeGood(file);
    if (!fs::exists(file))
        kind.read();  // the marker is made by the reader itself
    // Proves that the writer saved to the path the case is about. Without it, a writer using
    // another place would leave the damage on a file the reader never looks at.
    ASSERT_TRUE(fs::is_regular_file(file));
    // Read back from disk, because sealed files and those saved by the program have bytes the test
    // does not know beforehand.
    const std::string good = ReadAll(file);
    // Taken before the damage: once the reader has run, the companions are under another name.
    std::vector<std::pair<fs::path, std::string>> companions;
    if (kind.companions)
        for (const fs::path& p : kind.companions())
            companions.push_back({p, ReadAll(p)});
    // Writing the good file may have reported something itself; only what the damaged read reports
    // shall count.
    platform::sys::TakeDamagedFileNotices();

    const std::string bytes = DamagedBytes(damage, good);
    if (damage == Damage::Folder) {
        // The file has to go first, since a folder cannot be made where a file of that name
        // stands.
        fs::remove(file);
        WriteAll(file / "inside.txt", bytes);
    } else {
        WriteAll(file, bytes);
    }
    if (damage == Damage::NoPermission) {
        // Lives only for this block, so the test is itself again before it looks at the results.
        AsUserWithoutReadPermission other(home, file);
        kind.read();
    } else {
        kind.read();
    }
    const auto notices = platform::sys::TakeDamagedFileNotices();
    const auto about = NoticesAbout(notices, file);
    switch (kind.outcome[int(damage)]) {
    case Outcome::SetAside: {
        // Fatal, because about[0] is used right below; two notices are as wrong as none.
        ASSERT_EQ(about.size(), 1u);
        const platform::sys::DamagedFileNotice& n = about[0];
        EXPECT_EQ(n.kind, kind.noticeSaysLogInAgain ? platform::sys::FileNoticeKind::NewSealKey
                                                    : platform::sys::FileNoticeKind::Damaged);
        ASSERT_FALSE(n.copy.empty());
        // rfind with start 0 can match only at the beginning, so this is a prefix test:
        // "a.xml.damaged-1" gives 0 for "a.xml.damaged-", and anything else gives npos.
        EXPECT_EQ(n.copy.rfind(file.wstring() + L".damaged-", 0), 0u);
        const fs::path copy(n.copy);
        if (damage == Damage::Folder) {
            EXPECT_TRUE(fs::is_directory(copy));
            EXPECT_EQ(ReadAll(copy / "inside.txt"), bytes);
            // Tests for a folder and not for existence, because the reader may already have put a
            // new file there.
            EXPECT_FALSE(fs::is_directory(file));  // the file can be written again
        } else {
            // A renamed file keeps its mode, so after NoPermission the copy is still unreadable.
            // For the other damages this changes nothing that is checked.
            fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, ec);
            EXPECT_EQ(ReadAll(copy), bytes);
        }
        for (const auto& [p, was] : companions) {
            const auto aside = NoticesAbout(notices, p);
            ASSERT_EQ(aside.size(), 1u) << p;
            EXPECT_EQ(ReadAll(fs::path(aside[0].copy)), was);
        }
        // Nothing else may be told about: one notice for most kinds, two for the sealing key with
        // its one companion.
        EXPECT_EQ(notices.size(), 1 + companions.size());
        break;
    }
    case Outcome::Shipped:
        ASSERT_EQ(about.size(), 1u);
        EXPECT_EQ(about[0].kind, platform::sys::FileNoticeKind::Shipped);
        if (damage == Damage::Folder) {
            EXPECT_EQ(ReadAll(file / "inside.txt"), bytes);
        } else {
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
            // The shipped page must still be at its own path with the damaged bytes, neither moved
            // nor replaced.
            EXPECT_EQ(ReadAll(file), bytes) << "left as it is";
        }
        EXPECT_EQ(notices.size(), 1u);
        break;
    case Outcome::Nothing:
        // Only notices about this file are looked at; the content is not compared, since the
        // reader may have rewritten it.
        EXPECT_TRUE(about.empty());
        break;
    case Outcome::NotSaved:
        ASSERT_EQ(about.size(), 1u);
        EXPECT_EQ(about[0].kind, platform::sys::FileNoticeKind::NotSaved);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
        // The refused write must not have touched the old bytes.
        EXPECT_EQ(ReadAll(file), bytes) << "left as it is";
        break;
    }
    // Told once: reading again tells nothing more.
    kind.read();
    // The meaning differs by outcome: after SetAside the damaged file is no longer at its path,
    // while a shipped page is still there and the program has to remember that it was told.
    EXPECT_TRUE(NoticesAbout(platform::sys::TakeDamagedFileNotices(), file).empty());
}

// Only a page is listed: a ChildFrame document with its version holding a layout. A user's file
// that is none is kept aside and told; a system file that is none is told and left as it is.
TEST_F(UserFiles, OnlyPagesAreListedAndTheOthersAreToldAbout)
{
    const std::string layout = "<ChildFrame GroupId=\"1\"><PlexarView><IoViewManager/></PlexarView></ChildFrame>";
    // Like Xml, but with the root's attributes left to the caller, so that a document can lack its
    // version or name another kind.
    auto doc = [](const std::string& root, const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA " + root + ">" + body + "</XMLDATA>";
    };
    // The attributes of a valid page. Each bad row below departs from a good page in one point, so
    // a failure names the condition that was not checked.
    const std::string kPage = "version=\"1.0\" app=\"plexar\" data=\"ChildFrame\"";
    const struct Case {
        const char* name;
        bool system;
        std::string bytes;
        bool listed;
    } cases[] = {
        {"UserGood", false, doc(kPage, layout), true},
        {"UserNoVersion", false, doc("app=\"plexar\" data=\"ChildFrame\"", layout), false},
        {"UserNoLayout", false, doc(kPage, ""), false},
        {"UserEmptyLayout", false, doc(kPage, "<ChildFrame GroupId=\"1\"/>"), false},
        {"UserOtherKind", false, doc("version=\"1.0\" app=\"plexar\" data=\"WorkSpace\"", layout), false},
        {"SysGood", true, doc(kPage, layout), true},
        {"SysNoVersion", true, doc("app=\"plexar\" data=\"ChildFrame\"", layout), false},
        {"SysNoLayout", true, doc(kPage, ""), false},
    };
    // All files are written before the single scan, so good and bad pages lie side by side and a
    // bad one must not keep the others from being listed.
    for (const Case& c : cases) {
        const CString folder = c.system ? CPathFactory::GetPublicWorkspacePath() : CPathFactory::GetPrivateWorkspacePath(kUser);
        WriteAll(P(folder) / (std::string(c.name) + ".cfm"), c.bytes);
    }
    CCfmManager::Instance().RescanCfmFiles();
    const auto notices = platform::sys::TakeDamagedFileNotices();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString folder = c.system ? CPathFactory::GetPublicWorkspacePath() : CPathFactory::GetPrivateWorkspacePath(kUser);
        const fs::path file = P(folder) / (std::string(c.name) + ".cfm");
        T_CfmFileInfo Info;
        // Pages are looked up by name without folder or extension, which is why the names differ
        // between the user's and the system rows.
        EXPECT_EQ(bool(CCfmManager::Instance().QueryCfm(CString(c.name), &Info)), c.listed);
        const auto about = NoticesAbout(notices, file);
        // A good page is listed, causes no notice and keeps its bytes.
        if (c.listed) {
            EXPECT_TRUE(about.empty());
            EXPECT_EQ(ReadAll(file), c.bytes);
            continue;
        }
        ASSERT_EQ(about.size(), 1u);
        if (c.system) {
            EXPECT_EQ(about[0].kind, platform::sys::FileNoticeKind::Shipped);
            EXPECT_EQ(ReadAll(file), c.bytes) << "left for every user";
        } else {
            EXPECT_EQ(about[0].kind, platform::sys::FileNoticeKind::Damaged);
            // Nothing may be left under the old name; the bytes are found only through the copy
            // named in the notice.
            EXPECT_FALSE(fs::exists(file));
            EXPECT_EQ(ReadAll(fs::path(about[0].copy)), c.bytes);
        }
    }
}
