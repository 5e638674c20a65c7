// Start-up and shutdown of the application: the single-instance guard, the login
// road, damaged files told once the main window is there, start-ups that cannot go
// on, the shutdown order, the restart command line and the crash-dump names.
#include "app/AppNotices.h"
#include "app/AppServices.h"
#include "app/CrashDump.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/UserBlockManager.h"
#include "common/UITips.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "damagedfile.h"
#include "dialog/login/DlgNewLogin.h"
#include "dialog/settings/FontList.h"
#include "duilib/UIlib.h"
#include "iphlpapi.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Drives the application through start-up and shutdown, both inside the test process and as a
// separate program, and checks what each run leaves behind. In-process tests install a modal hook
// before InitInstance, because the login dialog would otherwise wait for a user; after a
// successful start they destroy the main window, remove the quit message and call ExitInstance.
// Subclasses of CPlexarApp override its start-up and shutdown steps to record their order.
// Separate runs get a home folder of their own and are judged by files, output and exit status.
// The modal hook, the toast sink and the shipped server file outlive a single test, so they are
// put back after use.
struct NameCase {
    const wchar_t* folder;
    const wchar_t* name;
};

TEST(SingleInstanceGuard, NameIsCrcOfUtf16FolderWithNul)
{
    // The expected names fix exactly which bytes are hashed. On a platform with a 4-byte wchar_t
    // the folder must first become UTF-16: U+20000 is one wchar_t there but two units, D840 DC00,
    // in the hash input. Hashing the wchar_t memory directly would give other names.
    const NameCase cases[] = {
        {L"/home/u/vexa", L"c1f0jxd2,39F05707"},
        {L"/home/U/vexa", L"c1f0jxd2,F4942FDF"},  // another case is another name
        {L"D:\\Program Files\\AcmeQuotes", L"c1f0jxd2,5AD06338"},
        {L"/数据/testco", L"c1f0jxd2,BAD7A1DF"},
        {L"/d/\U00020000", L"c1f0jxd2,DB64A4B6"},  // outside the BMP: a surrogate pair
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(CSingleInstanceGuard::MakeName(c.folder), CString(c.name)) << CW2A(c.folder, CP_UTF8);
}

TEST(SingleInstanceGuard, LongFolderIsCutTo1023Characters)
{
    // "/x" and 1021 letters make exactly 1023 characters, the longest folder that is used whole.
    // The longer one has 1223 and differs only beyond the cut, so both give one name; two such
    // folders would therefore share a guard.
    CString folder = L"/x";
    for (int i = 0; i < 1021; ++i)
        folder += L'a';
    CString longer = folder;
    for (int i = 0; i < 200; ++i)
        longer += L'b';
    EXPECT_EQ(CSingleInstanceGuard::MakeName(folder), CString(L"c1f0jxd2,7C94356B"));
    EXPECT_EQ(CSingleInstanceGuard::MakeName(longer), CString(L"c1f0jxd2,7C94356B"));
}

// Returns a folder that exists and is empty. The process id keeps simultaneous test runs apart,
// but within one run the same tag names the same folder and wipes it, so each test needs a tag of
// its own.
std::string PrivateFolder(const char* tag)
{
    const char* base = std::getenv("VEXA_TEST_HOME");
    std::string dir = std::string(base ? base : "/tmp") + "/" + tag + "-" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(SingleInstanceGuard, SecondHolderInSameFolderIsRefusedUntilReleased)
{
    const CString folder(CA2W(PrivateFolder("guard").c_str(), CP_UTF8));
    // Constructing a guard takes nothing; only Acquire does. The first two compete for one name,
    // while the added "2" gives the third a different folder and so a name that is free.
    CSingleInstanceGuard first(folder), second(folder), other(folder + L"2");
    ASSERT_TRUE(first.Acquire());
    EXPECT_FALSE(second.Acquire());
    EXPECT_FALSE(second.IsHeld());
    EXPECT_TRUE(other.Acquire());
    // The first guard object is still alive here, so it is Release itself, not the destructor,
    // that must free the name for the second.
    first.Release();
    EXPECT_TRUE(second.Acquire());
}

// Prefers the path given by the build and falls back to a "vexa" beside the running test binary.
// An empty result means neither exists, and callers skip their test on it.
std::string ProgramPath()
{
#ifdef VEXA_EXE
    if (std::filesystem::exists(VEXA_EXE))
        return VEXA_EXE;
#endif
    // With the error_code overload a link that cannot be read gives an empty path instead of an
    // exception; the candidate is then plain "vexa", looked up in the current folder.
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    auto candidate = self.parent_path() / "vexa";
    return std::filesystem::exists(candidate) ? candidate.string() : std::string();
}

// Runs the program with its home in `home`; answers every modal dialog by itself.
int RunProgram(const std::string& exe, const std::string& home, int limitSeconds = 120)
{
    // timeout ends a program that hangs, so the call returns in any case. The result is the raw
    // status from std::system, not an exit code, and has to be decoded with the wait macros before
    // it is compared with one.
    const std::string cmd = "VEXA_HOME='" + home + "' VEXA_AUTO_ANSWER_MODALS=1 QT_QPA_PLATFORM=offscreen timeout " +
                            std::to_string(limitSeconds) + " '" +
                            exe + "' >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

TEST(SingleInstanceGuard, SecondProcessFromSameFolderIsRefused)
{
    const std::string exe = ProgramPath();
    if (exe.empty())
        GTEST_SKIP() << "the program is not built next to the tests";
    // While this process holds the folder's guard, the program stops before it
    // makes its dump folder; once released, it gets that far (and ends at the login).
    const std::string home = PrivateFolder("second-copy");
    // The guard is built from the same string that is passed on as VEXA_HOME. The name is a hash
    // of the folder's text, so even a difference in case would give another name and the program
    // would not be refused.
    CSingleInstanceGuard held(CString(CA2W(home.c_str(), CP_UTF8)));
    ASSERT_TRUE(held.Acquire());
    // The refused copy ends when its box is answered; the bound only keeps a stuck box
    // from holding the test up.
    RunProgram(exe, home, 20);
    EXPECT_FALSE(std::filesystem::exists(home + "/dump"));
    held.Release();
    RunProgram(exe, home);
    // This second run gives the first its meaning: a missing dump folder would also be seen if the
    // program had failed to start at all.
    EXPECT_TRUE(std::filesystem::exists(home + "/dump"));
}

// ---- the login road -------------------------------------------------------------------------------

CDlgNewLogin* AsLoginDialog(HWND h) { return dynamic_cast<CDlgNewLogin*>(CWnd::FromHandlePermanent(h)); }

// Records the start-up steps of later subsystems, each with what it was handed, and whether
// the user was logged in and the main frame existed when it ran.
class StartUpRecordingApp : public CPlexarApp {
public:
    std::vector<std::string> steps;

protected:
    // Puts the state into the step's text, so one comparison of the list checks order and
    // conditions together. "formulas" alone means logged in and no frame yet; run too early it
    // would read "formulas (not logged in)", and run too late "formulas (frame exists)".
    void Note(const std::string& step)
    {
        // A step may run before the document exists; a missing document or center manager then
        // counts as not logged in instead of crashing the recorder.
        CAbsCenterManager* center = m_pDocument ? m_pDocument->m_pAbsCenterManager : nullptr;
        std::string s = step;
        if (!center || center->GetLoginState() != ELSLoggedIn)
            s += " (not logged in)";
        if (m_pMainWnd)
            s += " (frame exists)";
        steps.push_back(s);
    }
    // This override and the next three only record and do not call the base class, so none of
    // those subsystems really starts.
    void StartCloudEngine() override { Note("cloud engine"); }
    void SetComposeIndexManager(CAuthClientHolder* p) override
    {
        // The pointer must be the document's own client. A null or foreign one changes the
        // recorded text, which makes the list comparison in the login test fail.
        Note(p && p == m_pDocument->m_pAuthClient ? "compose index" : "compose index: wrong client");
    }
    void SetIndexDataSource(CAbsCenterManager* p) override
    {
        Note(p && p == m_pDocument->m_pAbsCenterManager ? "data source" : "data source: wrong center");
    }
    void ReloadFormulas() override { Note("formulas"); }
    BOOL CreateMainFrame() override
    {
        // Recorded without Note, so this entry carries no state. The base class is called because
        // the login test needs a real main window.
        steps.push_back("main frame");
        return CPlexarApp::CreateMainFrame();
    }
};

struct SkinScope {
    explicit SkinScope(int skin) : old(CSkinManager::GetSkinType()) { CSkinManager::Ins()->ChangeSkinType(skin, CString(), false); }
    ~SkinScope() { CSkinManager::Ins()->ChangeSkinType(old, CString(), false); }
    int old;
};

TEST(PlexarApp, CancelledLoginFailsStartUpWithoutFrameAndShutsDownCleanly)
{
    for (int skin : {0, 1}) {
        StartUpRecordingApp app;
        int logins = 0;
        // Dialogs other than the login are left alone. The cancel is posted, not sent, so the
        // dialog handles it after the hook has returned and is not closed while it is still being
        // drawn to the picture.
        auto old = platform::ui::SetModalHook([&](HWND dlg) {
            if (!AsLoginDialog(dlg))
                return false;
            ++logins;
            // The skin start-up read wins over the scope: render in the one in force.
            CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
            ::RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
            platform::test::RenderToPng(dlg, platform::test::OutputPath(skin ? "login_white.png" : "login_black.png"));
            ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        const BOOL ok = app.InitInstance();
        platform::ui::SetModalHook(old);
        EXPECT_FALSE(ok);
        // One dialog only: a cancelled login ends the start-up and is not offered again.
        EXPECT_EQ(logins, 1);
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        ASSERT_NE(app.m_pDocument, nullptr);
        EXPECT_EQ(GetAppDocument(), app.m_pDocument);
        ASSERT_NE(app.m_pDocument->m_pAbsCenterManager, nullptr);
        EXPECT_NE(app.m_pDocument->m_pAbsCenterManager->GetLoginState(), ELSLoggedIn);
        // The steps after the login never ran; the font-settings store was built before it.
        EXPECT_TRUE(app.steps.empty());
        EXPECT_NE(CFontList::GetInstance(), nullptr);
        // A failed start-up still needs ExitInstance: the document has survived until here, and
        // this call deletes it and frees the instance guard, which the next round of the loop
        // needs to find free.
        app.ExitInstance();
        EXPECT_EQ(GetAppDocument(), nullptr);
        EXPECT_FALSE(TheSingleInstanceGuard().IsHeld());
    }
}

void SetText(HWND dlg, int id, const wchar_t* text) { ::SetDlgItemTextW(dlg, id, text); }

TEST(PlexarApp, LoginReachesLoggedInStateAndOpensTheMainFrame)
{
    StartUpRecordingApp app;
    int attempts = 0;
    auto old = platform::ui::SetModalHook([&](HWND dlg) {
        if (!AsLoginDialog(dlg))
            return false;
        // The hook is called again and again while the dialog runs. Only the first call may type
        // the name and post OK; repeating that would start further logins while the first is in
        // progress.
        if (attempts++ == 0) {
            SetText(dlg, CDlgNewLogin::IDC_USER, L"tester");
            SetText(dlg, CDlgNewLogin::IDC_PASSWORD, L"any-password");
            ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
        }
        // The bound turns a login that never finishes into a failed test instead of an endless
        // wait.
        return attempts < 100000;  // keep pumping until the login ends the dialog
    });
    const BOOL ok = app.InitInstance();
    platform::ui::SetModalHook(old);
    EXPECT_TRUE(ok);
    ASSERT_NE(app.m_pMainWnd, nullptr);
    ASSERT_NE(app.m_pDocument, nullptr);
    CAbsCenterManager* center = app.m_pDocument->m_pAbsCenterManager;
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->GetLoginState(), ELSLoggedIn);
    EXPECT_EQ(center->GetUserName(), CString(L"tester"));
    // The dialog left the center manager's notifications when it closed; the frame has them now.
    EXPECT_EQ(center->GetNotifyWnd(), app.m_pMainWnd->GetSafeHwnd());
    // The later subsystems' steps ran in order, logged in, before the frame was made.
    EXPECT_EQ(app.steps,
              (std::vector<std::string>{"cloud engine", "compose index", "data source", "formulas", "main frame"}));
    EXPECT_NE(CFontList::GetInstance(), nullptr);
    // The frame goes first; closing the main window leaves a quit request for the loop.
    app.m_pMainWnd->DestroyWindow();
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    MSG quit;
    // Destroying the main window posted WM_QUIT to this thread. Left in the queue, it would end
    // the next message loop of a later test at once.
    while (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    app.ExitInstance();
    EXPECT_EQ(GetAppDocument(), nullptr);
}

TEST(PlexarApp, SecondLoginDialogRequestWhileOneRunsAnswersAtOnce)
{
    CPlexarDoc doc;
    CDlgNewLogin running(&doc, nullptr);
    // The dialog object is never shown; this pointer alone tells the document that a login is
    // already running.
    doc.m_pDlgLogin = &running;
    bool opened = false;
    auto old = platform::ui::SetModalHook([&](HWND) {
        opened = true;
        return false;
    });
    EXPECT_TRUE(doc.RunLoginDialog(TRUE));
    platform::ui::SetModalHook(old);
    EXPECT_FALSE(opened);
    // Locals are destroyed in reverse order, so the dialog goes before the document. Clearing the
    // pointer keeps the document from holding the address of a dead dialog while it is destroyed.
    doc.m_pDlgLogin = nullptr;
}

// ---- files that fail to load, start-ups that cannot go on -----------------------------------------

std::string ReadBytes(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, the same as an empty file, so a
    // caller that needs real contents has to check for that.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string U8(const CString& s) { return std::string(CW2A(s, CP_UTF8)); }
std::string U8(const std::wstring& s) { return std::string(CW2A(s.c_str(), CP_UTF8)); }

// The message of a skinned tip box: the rich edit that holds a longer message, else the label.
std::wstring TipMessage(HWND h)
{
    // The window's user data is taken as a DuiLib window pointer, and the dynamic_cast then picks
    // out tip boxes. Any other skinned window gives an empty message, which BoxesAndLogin takes as
    // "not a tip box".
    auto* box = dynamic_cast<CUITips*>(reinterpret_cast<DuiLib::CWindowWnd*>(::GetWindowLongPtrW(h, GWLP_USERDATA)));
    if (!box)
        return std::wstring();
    DuiLib::CPaintManagerUI& pm = box->PaintManager();
    if (DuiLib::CControlUI* contents = pm.FindControl(L"contents")) {
        auto* container = static_cast<DuiLib::CContainerUI*>(contents->GetInterface(DUI_CTR_CONTAINER));
        // The container counts only when it holds exactly one child and that child is a rich edit;
        // in every other case the text comes from the label.
        if (container && container->GetCount() == 1 && container->GetItemAt(0)->GetInterface(DUI_CTR_RICHEDIT))
            return container->GetItemAt(0)->GetText().GetData();
    }
    DuiLib::CControlUI* label = pm.FindControl(L"content");
    return label ? std::wstring(label->GetText().GetData()) : std::wstring();
}

// Tip boxes answered with OK, their messages kept; login dialogs log in as `user`.
struct BoxesAndLogin {
    explicit BoxesAndLogin(const wchar_t* user)
    {
        // The hook captures this object, so the object must stay where it is until its destructor
        // puts the old hook back. It has to be constructed before InitInstance, or the login
        // dialog would find nobody to answer it.
        old = platform::ui::SetModalHook([this, user](HWND dlg) {
            if (AsLoginDialog(dlg)) {
                if (!started) {
                    started = true;
                    ::SetDlgItemTextW(dlg, CDlgNewLogin::IDC_USER, user);
                    ::SetDlgItemTextW(dlg, CDlgNewLogin::IDC_PASSWORD, L"guest-password");
                    ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
                }
                return true;  // called again until the login ends the dialog
            }
            const std::wstring text = TipMessage(dlg);
            if (text.empty())
                return false;
            messages.push_back(text);
            // Only the first message is drawn to a picture, so later boxes do not overwrite it.
            if (messages.size() == 1)
                platform::test::RenderToPng(dlg, platform::test::OutputPath("damaged_file_notice.png"));
            ::PostMessageW(dlg, WM_CLOSE, IDOK, 0);
            return false;
        });
    }
    ~BoxesAndLogin() { platform::ui::SetModalHook(old); }
    platform::ui::ModalHook old;
    std::vector<std::wstring> messages;
    bool started = false;
};

TEST(PlexarApp, DamagedUserBlocksAreKeptAsideAndToldOnceTheMainWindowIsThere)
{
    const CString StrBlocks = CPathFactory::GetUserBlocksFileFullName(L"vera");
    const std::string blocks = U8(StrBlocks);
    // The text breaks off inside the second block's name. The first block is complete and must be
    // recovered; the second is lost.
    const std::string damaged = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"userblock\">\n"
                                "  <block name=\"观察\"><merch market=\"1\" code=\"600000\"/></block>\n"
                                "  <block name=\"持";
    WriteBytes(blocks, damaged);
    // Takes and drops notices that earlier tests may have left behind, since each would upset the
    // message counts below.
    platform::sys::TakeDamagedFileNotices();

    CPlexarApp app;
    BoxesAndLogin boxes(L"vera");
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.m_pMainWnd, nullptr);
    EXPECT_TRUE(boxes.messages.empty());  // nothing is shown before the main window is there

    // The block read before the damage is there; the damaged file is kept beside the new one.
    ASSERT_NE(CUserBlockManager::Instance()->GetBlock(L"观察"), nullptr);
    EXPECT_EQ(CUserBlockManager::Instance()->GetBlock(L"观察")->m_aMerchs.GetSize(), 1);
    // The end of the copy's name is not known in advance, so the folder is searched by prefix;
    // rfind with position 0 matches only at the start of a name.
    std::string copy;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(blocks).parent_path()))
        if (e.path().filename().string().rfind("UserBlocks.xml.damaged-", 0) == 0)
            copy = e.path().string();
    ASSERT_FALSE(copy.empty());
    // Compared byte for byte: the copy must be the file as it was found, not the recovered blocks
    // saved again.
    EXPECT_EQ(ReadBytes(copy), damaged);

    // No message loop runs in the test, so the idle step that shows waiting notices is called by
    // hand.
    app.OnIdle(0);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_NE(U8(boxes.messages[0]).find(blocks), std::string::npos) << U8(boxes.messages[0]);
    EXPECT_NE(U8(boxes.messages[0]).find(std::filesystem::path(copy).filename().string()), std::string::npos)
        << U8(boxes.messages[0]);
    app.OnIdle(0);
    EXPECT_EQ(boxes.messages.size(), 1u);  // told once

    // A file found damaged while the main window is there is told at the next idle moment.
    const std::string later = U8(CPathFactory::GetPrivateConfigPath(L"vera")) + "Later.xml";
    WriteBytes(later, "<XMLDATA");
    TiXmlDocument doc;
    // Loading only reports the damage and queues the notice; the box comes with the next OnIdle,
    // so the count is checked after that call.
    EXPECT_EQ(LoadUserXmlDoc(doc, CString(CA2W(later.c_str(), CP_UTF8))), EUserXml::Damaged);
    app.OnIdle(0);
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_NE(U8(boxes.messages[1]).find(later), std::string::npos) << U8(boxes.messages[1]);
    EXPECT_NE(U8(boxes.messages[1]).find("Later.xml.damaged-"), std::string::npos) << U8(boxes.messages[1]);
    // The second box speaks of the later file alone, which shows that the first notice was removed
    // once told.
    EXPECT_EQ(U8(boxes.messages[1]).find("UserBlocks"), std::string::npos);

    app.m_pMainWnd->DestroyWindow();
    MSG quit;
    while (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    app.ExitInstance();
}

// An unusable quote-server file stops the start-up with its reason in the log (no one can
// answer a box here), naming the file, and a failure exit code; no passing toast.
TEST(PlexarApp, UnusableServerFileStopsStartUpSayingWhyWithAFailureCode)
{
    const std::string path = U8(CPathFactory::GetServerInfoPath());
    // Kept in memory because the cases overwrite the file. It must not be empty, as these bytes
    // are written back at the end and later tests start the application from them.
    const std::string shipped = ReadBytes(path);
    ASSERT_FALSE(shipped.empty());
    // Each row pairs a kind of bad file with a piece of the reason expected in the log: the file
    // is empty, it is damaged, or it has no usable server. The last is well-formed XML without a
    // Server element, so a successful parse is not enough.
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"empty", "", "是空的"},
        {"garbled", "<XMLDATA><Server name=\"x\" addr=", "已损坏"},
        {"no server", "<XMLDATA data=\"ServerInfo\"/>", "没有可用的服务器"},
    };
    int toasts = 0;
    auto oldToast = app_services::SetToastSink([&](HWND, HWND, std::vector<std::wstring>, int, bool, int, bool) { ++toasts; });
    for (const Case& c : cases) {
        WriteBytes(path, c.bytes);
        CPlexarApp app;
        testing::internal::CaptureStderr();
        const BOOL ok = app.InitInstance();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(app.m_pMainWnd, nullptr) << c.name;
        EXPECT_NE(log.find(path), std::string::npos) << c.name << ": " << log;
        EXPECT_NE(log.find(c.why), std::string::npos) << c.name << ": " << log;
        EXPECT_NE(log.find("行情服务器配置文件错误\n"), std::string::npos) << c.name << ": the system's own words first";
        // ExitInstance supplies the process's exit code, so a start-up that failed has to show
        // here as a value other than zero. The call also shuts this application down before the
        // next case makes another.
        EXPECT_NE(app.ExitInstance(), 0) << c.name;
        EXPECT_EQ(ReadBytes(path), c.bytes) << c.name;  // the file is left for the user to see
    }
    app_services::SetToastSink(oldToast);
    EXPECT_EQ(toasts, 0);
    WriteBytes(path, shipped);
}

TEST(PlexarApp, ProgramWithAnEmptyServerFileExitsWithAFailureCodeNamingIt)
{
    const std::string exe = ProgramPath();
    if (exe.empty())
        GTEST_SKIP() << "the program is not built next to the tests";
    const std::string home = PrivateFolder("empty-server-file");
    WriteBytes(home + "/config/ServerInfo.xml", "");
    const std::string log = home + "/stderr.txt";
    // Unlike RunProgram, this keeps stderr in a file and does not ask for dialogs to be answered.
    // A start-up that waited on a box would be ended after 60 seconds and fail the exit code
    // check.
    const std::string cmd = "VEXA_HOME='" + home + "' QT_QPA_PLATFORM=offscreen timeout 60 '" + exe + "' >/dev/null 2>'" +
                            log + "'";
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status; WEXITSTATUS has a meaning only if the shell ended
    // normally.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kStartupFailedExitCode) << ReadBytes(log);
    EXPECT_NE(ReadBytes(log).find(home + "/config/ServerInfo.xml"), std::string::npos) << ReadBytes(log);
}

// ---- shutdown and restart -------------------------------------------------------------------------

class RecordingApp : public CPlexarApp {
public:
    std::vector<std::string> steps;
    bool guardHeldAtRestart = false;

protected:
    // The recording overrides replace the real work, except for the document, which is truly
    // closed and deleted through the base class.
    void CloseCloudEngine() override { steps.push_back("cloud"); }
    void SaveSystemConfig() override { steps.push_back("config"); }
    void ShutdownBrowser() override { steps.push_back("browser"); }
    void CloseAndDeleteDocument() override
    {
        steps.push_back("document");
        CPlexarApp::CloseAndDeleteDocument();
    }
    void UninitializeCom() override { steps.push_back("com"); }

public:
    // No second program is started. What counts is the guard's state at this moment: a new copy
    // from the same folder would be refused if this process still held it.
    void RestartSelf() override
    {
        steps.push_back("restart");
        guardHeldAtRestart = TheSingleInstanceGuard().IsHeld();
    }
};

TEST(PlexarApp, ShutdownRunsInOrderAndReleasesGuardBeforeRestart)
{
    struct Case {
        int restart;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {0, {"cloud", "config", "browser", "document", "com"}},
        {1, {"cloud", "config", "browser", "document", "com", "restart"}},
    };
    for (const Case& c : cases) {
        RecordingApp app;
        // InitInstance is not called here, so the test takes the guard itself to give ExitInstance
        // something to release.
        ASSERT_TRUE(TheSingleInstanceGuard().Acquire());
        app.m_bRestartOnExit = c.restart;
        app.ExitInstance();
        EXPECT_EQ(app.steps, c.steps);
        EXPECT_FALSE(app.guardHeldAtRestart);
        EXPECT_FALSE(TheSingleInstanceGuard().IsHeld());
    }
}

TEST(PlexarApp, RestartCommandLineQuotesThePathAndAddsRecreate)
{
    const CString cmd = CPlexarApp::BuildRestartCommandLine(L"/opt/my apps/vexa");
    EXPECT_EQ(cmd, CString(L"\"/opt/my apps/vexa\" -recreate"));
    // Splitting the line again proves the quoting: without the quotes the space in "my apps" would
    // make three arguments instead of two. The returned array is a single block, freed by one
    // LocalFree.
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(cmd, &argc);
    ASSERT_NE(argv, nullptr);
    ASSERT_EQ(argc, 2);
    EXPECT_STREQ(argv[0], L"/opt/my apps/vexa");
    EXPECT_STREQ(argv[1], L"-recreate");
    ::LocalFree(argv);
}

// ---- crash dumps, document helpers ------------------------------------------------------------------

TEST(CrashDump, FileNamesFollowLocalTimeAndRandomModulo100)
{
    // Milliseconds are padded to at least two digits, not three: 7 becomes "07" while 457 stays as
    // it is, so names differ in length. The random part is the remainder by 100, also two digits:
    // 4137 gives 37 and 5 gives "05".
    struct Case {
        int ms;
        unsigned random;
        const char* name;
    };
    const Case cases[] = {
        {7, 4137, "dump/2024-03-02-09-05-03-07-37.dmp"},
        {457, 4137, "dump/2024-03-02-09-05-03-457-37.dmp"},
        {0, 5, "dump/2024-03-02-09-05-03-00-05.dmp"},
    };
    for (const Case& c : cases) {
        char buf[64];
        ASSERT_NE(FormatCrashDumpName(buf, sizeof(buf), 2024, 3, 2, 9, 5, 3, c.ms, c.random), nullptr);
        EXPECT_STREQ(buf, c.name);
    }
    // Ten bytes cannot hold the name; the answer is a null pointer, not a shortened name that
    // could point to another file.
    char tiny[10];
    EXPECT_EQ(FormatCrashDumpName(tiny, sizeof(tiny), 2024, 3, 2, 9, 5, 3, 7, 1), nullptr);
}

TEST(PlexarDoc, MacAddressIsTheFirstEthernetAdapter)
{
    // The list runs wireless, Ethernet, Ethernet. The wireless entry is passed over although it
    // comes first, and the search stops before the third. The address starts with 0x00 so that
    // dropped leading zeros would show: six bytes always give twelve digits. AddressLength stays
    // zero here, so the result cannot depend on it.
    IP_ADAPTER_INFO wifi{}, eth{}, eth2{};
    wifi.Type = IF_TYPE_IEEE80211;
    wifi.Address[0] = 0x11;
    eth.Type = MIB_IF_TYPE_ETHERNET;
    const BYTE mac[6] = {0x00, 0x1A, 0x2B, 0xC3, 0xD4, 0xEF};
    std::copy(mac, mac + 6, eth.Address);
    eth2.Type = MIB_IF_TYPE_ETHERNET;
    eth2.Address[0] = 0xFF;
    wifi.Next = &eth;
    eth.Next = &eth2;
    EXPECT_EQ(CPlexarDoc::FormatFirstEthernetAddress(&wifi), CString(L"001A2BC3D4EF"));
    // Cutting the list after the wireless entry leaves no Ethernet adapter, and the result is then
    // an empty string, the same as for a null list.
    wifi.Next = nullptr;
    EXPECT_EQ(CPlexarDoc::FormatFirstEthernetAddress(&wifi), CString());
    EXPECT_EQ(CPlexarDoc::FormatFirstEthernetAddress(nullptr), CString());
}

TEST(PlexarDoc, SessionValues)
{
    CPlexarDoc doc;
    // Held as a separate string, so that regenerating the id cannot change the value it is
    // compared with.
    const std::string first = doc.GetRandomSessionId();
    EXPECT_FALSE(first.empty());
    doc.RegenerateSessionId();
    EXPECT_NE(doc.GetRandomSessionId(), first);
    EXPECT_EQ(doc.HasCalendarTipIp(), 0);
    doc.SetCalendarTipIp("");
    EXPECT_EQ(doc.HasCalendarTipIp(), 1);
}

TEST(AppServices, KeyboardSpiritCounterFollowsDialogLifetimes)
{
    // The counters work on the application object's count, so it has to exist before the first of
    // them and outlive the last. Each adds one when made and takes it off when its scope ends: 2
    // inside, then 1, then 0.
    CPlexarApp app;
    {
        CKbSpiritDlgCounter a;
        {
            CKbSpiritDlgCounter b;
            EXPECT_EQ(app.m_iKbSpiritDlgCount, 2);
        }
        EXPECT_EQ(app.m_iKbSpiritDlgCount, 1);
    }
    EXPECT_EQ(app.m_iKbSpiritDlgCount, 0);
}

} // namespace
