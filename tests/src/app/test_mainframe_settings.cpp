// The settings menu of the main frame: preferences written for the user and read back by a
// new start, the automatic-login commands, the bars, and the clipboard monitor.
#include "app/session_support.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/FileUtil.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "config/UserInfoFile.h"
#include "config/UserPrivateConfig.h"
#include "platform_test.h"
#include "quotemodel/Language.h"
#include "quotemodel/MerchManager.h"
#include "winclip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The same name opens the session, locates the private settings file and looks up the stored login
// flags, so a written value and the value read back belong to one user.
const wchar_t kUser[] = L"settingsuser";

std::string U8(const CString& s)
{
    return UnicodeToUtf8(s.GetString());
}

// RestartSelf does nothing here, so a command that ends in a restart request leaves the test
// process running. The tests imitate a new start with Restart instead.
struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// A frame whose clipboard dialog and start-up registration are recorded.
struct SettingsFrame : CMainFrame {
    std::vector<std::vector<std::wstring>> dialogs;  // codes offered, per dialog run
    // IDCANCEL stands for a dialog that ran and was closed. A test sets -1 to imitate one that
    // could not be shown.
    INT_PTR dialogResult = IDCANCEL;
    std::vector<bool> runAtStartup;

    // Answers at once instead of running a modal loop, so Pump returns to the test. The codes are
    // copied as strings, so the record does not depend on the CMerch objects later.
    INT_PTR RunClipboardStockDlg(const CArray<CMerch*, CMerch*>& aMerchs) override
    {
        std::vector<std::wstring> codes;
        for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
            codes.emplace_back(aMerchs[i]->m_MerchInfo.m_StrMerchCode.GetString());
        dialogs.push_back(codes);
        return dialogResult;
    }
    // Recorded rather than carried out, so toggling the option does not register anything with the
    // system.
    void ApplyRunAtStartup(bool bRun) override { runAtStartup.push_back(bRun); }
};

// A window of the clipboard viewer chain that records what reaches it.
struct ChainWnd : CWnd {
    std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>> got;
    // Records before handing on to CWnd, and leaves out other messages so the tests can compare
    // exact counts.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DRAWCLIPBOARD || message == WM_CHANGECBCHAIN)
            got.push_back({message, {wParam, lParam}});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Replaces the clipboard content with Unicode text. It returns false if the clipboard cannot be
// opened or the data is refused, so callers assert on it before they look at the frame.
bool PutClipboardText(HWND hOwner, const CString& StrText)
{
    if (!::OpenClipboard(hOwner))
        return false;
    ::EmptyClipboard();
    // One extra character for the terminator, which CF_UNICODETEXT needs: a 6-character code takes
    // 7 wchar_t, and empty text still takes one.
    const size_t bytes = (size_t(StrText.GetLength()) + 1) * sizeof(wchar_t);
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(::GlobalLock(hMem), StrText.GetString(), bytes);
    ::GlobalUnlock(hMem);
    // Once this succeeds the system owns the memory block, so it is not freed here.
    const bool ok = ::SetClipboardData(CF_UNICODETEXT, hMem) != nullptr;
    ::CloseClipboard();
    return ok;
}

void RememberUser(const wchar_t* name)
{
    T_UsersInfo user;
    user.m_StrUserName = name;
    ASSERT_TRUE(SaveUserInfo(user, 1));
}

// The embedded market logged in offline as kUser, in a temporary program folder with a
// system configuration, and a frame over it.
struct SettingsFixture : ::testing::Test {
    NoRestartApp app;
    // Stays null when the session cannot be opened, which is why TearDown tests it before logging
    // out.
    CAbsCenterManager* center = nullptr;
    SettingsFrame* frame = nullptr;
    // Kept apart from the frame pointer because the frame deletes itself with its window. IsWindow
    // can be asked about the handle after the object is gone.
    HWND hFrame = nullptr;
    fs::path home;

    // The order matters: folder and configuration file, then the path root, then the configuration
    // load, the session, the user's stored settings and last the frame, which starts with those
    // settings already in the document.
    void SetUp() override
    {
        home = apptest::MakeTestHome("settings");
        // The stream is a temporary, closed at the end of the statement, so the text is complete
        // on disk before LoadSysConfig reads it. The firstLogin value of 0 is the starting state
        // the run-at-startup test relies on.
        std::ofstream(home / "config" / "SysConfig.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA><APP appname=\"t\"/><CustomCfg firstLogin=\"0\"/></XMLDATA>\n";
        // Moves the first root to the temporary folder and passes the current resource path back
        // in, so resources are still found where they were.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(CConfigManager::Instance()->LoadSysConfig());

        CString error;
        center = apptest::OpenOfflineSession(app, kUser, error);
        ASSERT_NE(center, nullptr) << U8(error);
        RememberUser(kUser);  // as its login would have
        app.m_pDocument->LoadUserPrivateConfig();
        StartFrame();
    }

    void StartFrame()
    {
        frame = new SettingsFrame;
        ASSERT_TRUE(frame->LoadFrame(CMainFrame::kFrameResource));
        hFrame = frame->GetSafeHwnd();
        // The application's main window has to follow each new frame, since Restart replaces the
        // frame while the application object stays the same.
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        platform::test::Pump();
    }

    // Can be called again after the frame is gone: the pointer is cleared, so a second call
    // destroys nothing.
    void StopFrame()
    {
        // The pointer may only be used while its window exists, so the handle is tested before the
        // call.
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();  // the frame deletes itself
        frame = nullptr;
        app.m_pMainWnd = nullptr;
        platform::test::Pump();
    }

    void TearDown() override
    {
        // The frame goes first because it works on the session that is logged out below.
        StopFrame();
        MSG m;
        // Destroying an application's main window can post WM_QUIT. One left in the queue would
        // end the message loop of a later test in the same process.
        while (::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        if (center) {
            center->Logout();
            center->SetNotifyWnd(nullptr);
        }
        // The settings and path objects are shared by the whole process, so they are reset here
        // rather than left holding this test's user and folder.
        CUserPrivateConfig::Instance()->Load("");
        CPathFactory::SetRootsForTest(L"", L"");
        std::error_code ignored;
        // The overload with an error code does not throw, so a file that is still held open cannot
        // turn clean-up into a test failure.
        fs::remove_all(home, ignored);
    }

    // SendMessageW returns after the handler has run, so a test can check the result on the next
    // line without pumping. A zero high word and a zero LPARAM mark the command as coming from a
    // menu.
    void Command(UINT nID) { ::SendMessageW(hFrame, WM_COMMAND, nID, 0); }

    // What a new start reads: the private settings, the user information, the configuration.
    void Restart()
    {
        // The application, document and session objects live on. The frame is rebuilt and the
        // stored values are loaded again, so a setting passes the later checks by having been
        // written to disk.
        StopFrame();
        CUserPrivateConfig::Instance()->Load("");
        ASSERT_TRUE(CConfigManager::Instance()->LoadSysConfig());
        app.m_pDocument->LoadUserPrivateConfig();
        StartFrame();
    }

    bool RebarShown() const
    {
        // Reads the style bit of the bar itself. IsWindowVisible would also depend on whether the
        // parent windows are visible.
        return (::GetWindowLongW(frame->m_wndReBar.GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
    }
};

TEST_F(SettingsFixture, PreferencesPersistAcrossARestartAndKeepOtherKeys)
{
    // A key another part of the program wrote stays in the file.
    const CString path = CPathFactory::GetUserPrivateConfig(kUser);
    // The text is 13 bytes long without its terminator. Loading it afterwards makes the settings
    // in memory start from a file that already holds the foreign key.
    ASSERT_TRUE(SaveToFile(path.GetString(), "{\"custom\": 5}", 13));
    app.m_pDocument->LoadUserPrivateConfig();

    struct Case {
        const char* name;
        UINT off, on;
        std::function<bool(SettingsFixture&)> stored;  // read after the restart
        std::function<bool(SettingsFixture&)> now;     // the running frame's state, after the command
    };
    // The off command comes first in each row. The two readers differ where the running state
    // lives in a window or the frame while the stored one is read from the settings, as for the
    // tool bar and the caption clock.
    const Case cases[] = {
        {"tool bar", 2512, 2511, [](SettingsFixture&) { return CUserPrivateConfig::Instance()->GetToolBarShow(); },
         [](SettingsFixture& f) { return f.RebarShown(); }},
        {"price line", 2509, 2508,
         [](SettingsFixture& f) { return f.app.m_pDocument->m_bRealtimePriceLineOn != 0; },
         [](SettingsFixture& f) { return f.app.m_pDocument->m_bRealtimePriceLineOn != 0; }},
        {"news pop-ups", 2537, 2536,
         [](SettingsFixture&) { return CUserPrivateConfig::Instance()->GetRecommendNewsOn(); },
         [](SettingsFixture&) { return CUserPrivateConfig::Instance()->GetRecommendNewsOn(); }},
        {"caption clock", 2545, 2544,
         [](SettingsFixture&) { return CUserPrivateConfig::Instance()->GetSysClockShow(); },
         [](SettingsFixture& f) { return f.frame->m_bShowCaptionClock != 0; }},
    };
    for (const Case& c : cases) {
        // Off, then on: whatever the initial state was, the second command is a real change. Each
        // case ends switched on, so the all-off pass below changes all four again.
        for (const bool on : {false, true}) {
            Command(on ? c.on : c.off);
            EXPECT_EQ(c.now(*this), on) << c.name << " " << on;
            Restart();
            EXPECT_EQ(c.stored(*this), on) << c.name << " " << on << " after the restart";
        }
    }
    // All off, then one more restart: every value comes back off.
    for (const Case& c : cases)
        Command(c.off);
    // One restart after four commands shows that saving one preference does not bring back an
    // older value of another.
    Restart();
    for (const Case& c : cases)
        EXPECT_FALSE(c.stored(*this)) << c.name;

    std::string bytes;
    ASSERT_TRUE(ReadFileToString(path.GetString(), bytes));
    // The file has been through the saves above, so finding the key shows that they kept entries
    // they do not know.
    EXPECT_NE(bytes.find("\"custom\""), std::string::npos) << bytes;
}

TEST_F(SettingsFixture, AutoLoginCommandsSetTheNamedStateOfTheLoginKind)
{
    struct Step {
        UINT cmd;
        bool expected;
    };
    struct Case {
        // Chooses which flag the commands act on: nonzero means m_bAutoLogin, zero means
        // m_bAutoLoginPhone.
        int loginByAccount;
        std::vector<Step> steps;
    };
    // 2504 switches on and 2505 switches off, and sending either twice must not flip the state
    // back. 46856 toggles: in the first row the state runs on, on, off, off, then on and off
    // again. The second row starts with its flag on and ends with a toggle from on to off.
    const Case cases[] = {
        {1, {{2504, true}, {2504, true}, {2505, false}, {2505, false}, {46856, true}, {46856, false}}},
        {0, {{2505, false}, {2505, false}, {2504, true}, {2504, true}, {46856, false}}},
    };
    for (const Case& c : cases) {
        CPlexarDoc* doc = app.m_pDocument;
        doc->m_bLoginByAccount = c.loginByAccount;
        // With account 0 and phone 1, the flag that must be left alone is 1 in the first case and
        // 0 in the second, so both values are seen to survive.
        doc->m_bAutoLogin = 0;
        doc->m_bAutoLoginPhone = 1;
        const int otherBefore = c.loginByAccount ? doc->m_bAutoLoginPhone : doc->m_bAutoLogin;
        for (const Step& s : c.steps) {
            Command(s.cmd);
            EXPECT_EQ(frame->IsAutoLoginOn(), s.expected) << c.loginByAccount << " " << s.cmd;
            // Read from storage after each step, so the frame's answer and the saved entry are
            // checked separately.
            T_UserLoginFlags stored;
            ASSERT_TRUE(LoadUserLoginFlags(kUser, stored));
            const bool mine = c.loginByAccount ? stored.m_bAutoLogin : stored.m_bAutoLoginPhone;
            const bool other = c.loginByAccount ? stored.m_bAutoLoginPhone : stored.m_bAutoLogin;
            EXPECT_EQ(mine, s.expected) << c.loginByAccount << " " << s.cmd;
            EXPECT_EQ(other, otherBefore != 0) << "the other kind's flag is kept";
        }
    }
    // Other users' entries are left as they were.
    RememberUser(L"other");
    // Both flags are on, so the off command sent next would show if it reached this user's entry.
    ASSERT_TRUE(SaveUserAutoLoginFlags(L"other", true, true));
    Command(2505);
    T_UserLoginFlags other;
    ASSERT_TRUE(LoadUserLoginFlags(L"other", other));
    EXPECT_TRUE(other.m_bAutoLogin);
    EXPECT_TRUE(other.m_bAutoLoginPhone);
}

TEST_F(SettingsFixture, RunAtStartupTwiceReturnsToTheFirstStateAndIsKept)
{
    ASSERT_EQ(CConfigManager::Instance()->GetFirstLogin(), 0);
    Command(46035);
    // The command changes the document's flag at once. The configuration value is checked after
    // Restart has loaded it from the file, which ties firstLogin to this option.
    EXPECT_EQ(app.m_pDocument->m_bRunAtStartup, 1);
    Restart();
    EXPECT_EQ(CConfigManager::Instance()->GetFirstLogin(), 1);
    Command(46035);
    Restart();
    EXPECT_EQ(CConfigManager::Instance()->GetFirstLogin(), 0);
    // The second frame saw the one command it got.
    EXPECT_EQ(app.m_pDocument->m_bRunAtStartup, 0);
}

TEST_F(SettingsFixture, ShortcutToolBarFlagIsStoredForTheUser)
{
    const int before = app.m_pDocument->m_bShowScToolBar;
    // Through the menu command: it lies inside the tool-bar map's range and must reach the toggle.
    for (int i = 1; i <= 2; ++i) {
        Command(46920);
        // The first command must invert the starting state and the second restore it: from 1 the
        // expected values are false, then true.
        const bool expected = (i % 2 == 1) ? !before : before != 0;
        EXPECT_EQ(app.m_pDocument->m_bShowScToolBar != 0, expected);
        T_UserLoginFlags stored;
        ASSERT_TRUE(LoadUserLoginFlags(kUser, stored));
        EXPECT_EQ(stored.m_bShowScToolBar, expected);
    }
}

// 繁体语言 (2523) and 简体语言 (2524) switch to the language they name, and the settings list
// checks the entry of the language in force.
TEST_F(SettingsFixture, LanguageEntriesSwitchToTheLanguageTheyName)
{
    CLanguage& Language = CLanguage::GetInistance();
    // The language object is shared by the process. A destructor puts it back however the test
    // body is left, so later tests do not start in another language.
    struct Restore {
        ~Restore() { CLanguage::GetInistance().SetLanguageType(ELTSimplifiedChinese); }
    } restore;
    Command(2523);
    EXPECT_TRUE(Language.isHKChinese());
    EXPECT_FALSE(Language.IsChinese());
    EXPECT_TRUE(frame->IsMenuItemChecked(2523));
    EXPECT_FALSE(frame->IsMenuItemChecked(2524));
    Command(2524);
    EXPECT_TRUE(Language.IsChinese());
    EXPECT_TRUE(frame->IsMenuItemChecked(2524));
    EXPECT_FALSE(frame->IsMenuItemChecked(2523));
}

TEST_F(SettingsFixture, StatusBarAndToolBarBandToggle)
{
    auto shown = [](CWnd& w) { return (::GetWindowLongW(w.GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) != 0; };
    const bool status = shown(frame->m_wndStatusBar);
    // Compared with the state found at the start, so the test does not depend on whether the bar
    // is shown by default.
    Command(59393);
    EXPECT_NE(shown(frame->m_wndStatusBar), status);
    Command(59393);
    EXPECT_EQ(shown(frame->m_wndStatusBar), status);

    // Without a third band the command changes nothing.
    CReBarCtrl& bands = frame->m_wndReBar.GetReBarCtrl();
    const UINT count = bands.GetBandCount();
    // The command works on the band at index 2, so the first half of the test needs a frame that
    // does not have one yet.
    ASSERT_LT(count, 3u);
    Command(35106);
    EXPECT_EQ(bands.GetBandCount(), count);

    CWnd extra[3];
    // Fills up to three bands. With two already present, only extra[2] gets a window and becomes
    // the band at index 2; the lower entries stay unused.
    for (UINT i = count; i < 3; ++i) {
        ASSERT_TRUE(extra[i].CreateEx(0, AfxRegisterWndClass(0), L"band", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20),
                                      &frame->m_wndReBar, 100 + i));
        ASSERT_TRUE(frame->m_wndReBar.AddBar(&extra[i], NULL, NULL, RBBS_NOGRIPPER));
    }
    // Asks the control for the third band's style. The lambda returns a value, so the inner check
    // is an EXPECT; ASSERT can only be used in functions returning void.
    auto hidden = [&bands] {
        REBARBANDINFO rbbi = {};
        rbbi.cbSize = sizeof(rbbi);
        rbbi.fMask = RBBIM_STYLE;
        EXPECT_TRUE(bands.GetBandInfo(2, &rbbi));
        return (rbbi.fStyle & RBBS_HIDDEN) != 0;
    };
    ASSERT_FALSE(hidden());
    Command(35106);
    EXPECT_TRUE(hidden());
    Command(35106);
    EXPECT_FALSE(hidden());
}

TEST_F(SettingsFixture, ClipboardTextWithCodesOpensTheDialogOnce)
{
    CArray<CMerch*, CMerch*> all;
    center->GetMerchManager()->GetAllMerchs(all);
    ASSERT_GT(all.GetSize(), 0);
    // Taken from the loaded market, so the frame can recognise it in the copied text.
    const CString code = all[0]->m_MerchInfo.m_StrMerchCode;

    struct Case {
        const char* name;
        bool armed;
        CString text;
        size_t dialogs;
        bool armedAfter;
    };
    // A found code opens the dialog and, with the default IDCANCEL result, switches monitoring
    // off. Text without a known code opens nothing and leaves monitoring on for the next copy.
    const Case cases[] = {
        {"codes while armed", true, L"buy " + code + L" now", 1, false},
        {"codes while not armed", false, L"buy " + code + L" now", 0, false},
        {"text without codes", true, L"没有代码 -- ...", 0, true},
        {"empty text", true, L"", 0, true},
    };
    for (const Case& c : cases) {
        frame->dialogs.clear();
        // Cleared first because the text-without-codes case leaves monitoring on. The command then
        // always starts from the off state.
        frame->m_bMonitorClipboard = 0;
        if (c.armed)
            Command(2340);
        ASSERT_TRUE(PutClipboardText(hFrame, c.text)) << c.name;
        // The clipboard change reaches the frame through its messages, so the queue is run before
        // the results are read.
        platform::test::Pump();
        EXPECT_EQ(frame->dialogs.size(), c.dialogs) << c.name;
        if (c.dialogs == 1) {
            // Stops here on an empty list, since the next line reads its first element.
            ASSERT_FALSE(frame->dialogs[0].empty());
            EXPECT_EQ(frame->dialogs[0][0], std::wstring(code.GetString())) << c.name;
        }
        EXPECT_EQ(frame->m_bMonitorClipboard != 0, c.armedAfter) << c.name;
        EXPECT_FALSE(frame->m_bClipboardDlgOpen) << c.name;
        // Once offered, a second copy of the same codes opens nothing more.
        ASSERT_TRUE(PutClipboardText(hFrame, c.text + L" "));
        platform::test::Pump();
        // The count is the total for the case: it stays 1 after a dialog because monitoring has
        // ended, and stays 0 for text without codes although monitoring is still on.
        EXPECT_EQ(frame->dialogs.size(), c.dialogs) << c.name << " second copy";
    }
}

TEST_F(SettingsFixture, ClipboardChainMessagesReachTheNextViewer)
{
    ChainWnd next, other;
    ASSERT_TRUE(next.CreateEx(0, AfxRegisterWndClass(0), L"next", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), L"other", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // Set directly so the frame forwards to a window the test can watch, whatever else is in the
    // system's viewer chain.
    frame->m_hWndNextClipboardViewer = next.GetSafeHwnd();

    // A change while monitoring is off still goes on to the next viewer.
    frame->m_bMonitorClipboard = 0;
    ::SendMessageW(hFrame, WM_DRAWCLIPBOARD, 0, 0);
    ASSERT_EQ(next.got.size(), 1u);
    EXPECT_EQ(next.got[0].first, UINT(WM_DRAWCLIPBOARD));

    // Another window leaving: passed on unchanged.
    ::SendMessageW(hFrame, WM_CHANGECBCHAIN, WPARAM(other.GetSafeHwnd()), 0);
    ASSERT_EQ(next.got.size(), 2u);
    EXPECT_EQ(next.got[1].first, UINT(WM_CHANGECBCHAIN));
    EXPECT_EQ(next.got[1].second.first, WPARAM(other.GetSafeHwnd()));

    // The stored next viewer leaving: replaced, not passed on.
    ::SendMessageW(hFrame, WM_CHANGECBCHAIN, WPARAM(next.GetSafeHwnd()), LPARAM(other.GetSafeHwnd()));
    // Still 2: the departing window itself gets no message. The frame takes the replacement from
    // LPARAM, and the next change must arrive there.
    EXPECT_EQ(next.got.size(), 2u);
    EXPECT_EQ(frame->m_hWndNextClipboardViewer, other.GetSafeHwnd());
    ::SendMessageW(hFrame, WM_DRAWCLIPBOARD, 0, 0);
    EXPECT_EQ(other.got.size(), 1u);

    // Cleared before the two windows are destroyed, so the frame keeps no handle to them when it
    // is closed in TearDown.
    frame->m_hWndNextClipboardViewer = nullptr;
    next.DestroyWindow();
    other.DestroyWindow();
}

TEST_F(SettingsFixture, ADialogThatCouldNotRunLeavesMonitoringArmed)
{
    CArray<CMerch*, CMerch*> all;
    center->GetMerchManager()->GetAllMerchs(all);
    ASSERT_GT(all.GetSize(), 0);
    const CString code = all[0]->m_MerchInfo.m_StrMerchCode;
    // The value DoModal gives when a dialog cannot be created, unlike IDCANCEL or IDOK, which mean
    // the user was really offered the codes.
    frame->dialogResult = -1;
    Command(2340);
    ASSERT_TRUE(PutClipboardText(hFrame, code));
    platform::test::Pump();
    ASSERT_EQ(frame->dialogs.size(), 1u);
    // The open flag must be released after a failed run too, so that the next copy can be offered.
    EXPECT_FALSE(frame->m_bClipboardDlgOpen);
    EXPECT_NE(frame->m_bMonitorClipboard, 0);
    // The next copy is offered; once the dialog ends normally, monitoring stops.
    frame->dialogResult = IDOK;
    ASSERT_TRUE(PutClipboardText(hFrame, L"x " + code));
    platform::test::Pump();
    // The total over both copies: one failed run and one that ended with IDOK, after which
    // monitoring is off.
    EXPECT_EQ(frame->dialogs.size(), 2u);
    EXPECT_EQ(frame->m_bMonitorClipboard, 0);
}

} // namespace
