// The tools of the main menu: each command reaches its dialog, operation or program, the
// check marks of the radar and alarm items, outside programs started from their configured
// paths (a missing one reported), the page kept under the page manager's key, the ranking
// and VCM windows made once, and printing the screen.
#include "app/session_support.h"
#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/PlexarView.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "dialog/alarm/DlgAlarmNew.h"
#include "dialog/login/DlgSpirite.h"
#include "ctrlpack/GridCellBase.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/statistics/DlgReportRank.h"
#include "dialog/statistics/DlgVcm.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/hk/DlgBrokerWatch.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/report/IoViewReport.h"
#include "platform_test.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The session logs in under this name and the page manager's user folder gets the same one, so
// both work on the same user's data.
const wchar_t kUser[] = L"toolsuser";

// Turns wide text into the narrow UTF-8 strings that the log entries, the expected values and the
// file paths of these tests are made of.
std::string U8(const CString& s)
{
    return UnicodeToUtf8(s.GetString());
}

// With an empty RestartSelf, a command that asks for a restart leaves the test process running.
struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// A frame whose dialogs, operations, programs and toasts of later subsystems are recorded.
struct ToolsFrame : CMainFrame {
    // One entry for each recorded override, in the order of the calls. Run() empties it before a
    // command and hands back a copy, so the order of two steps can be checked as well as their
    // presence.
    std::vector<std::string> log;
    std::vector<std::wstring> toasts;
    struct StartCall {
        std::wstring app, cmd, dir;
    };
    // Filled by StartProgram before it decides how to answer, so a start shows up here whether it
    // is faked or real. Run() does not clear it; a test that counts starts has to clear it first.
    std::vector<StartCall> starts;
    // Switches both program overrides together. While false, StartProgram only answers startResult
    // and every program counts as startable; when true, both questions go on to CMainFrame.
    bool realStart = false;
    bool startResult = true;
    bool radarRunning = false;
    bool alarmOn = false;
    // The dialog answers default to cancel, so a test that wants a dialog's effect has to set IDOK
    // itself.
    INT_PTR connectSetResult = IDCANCEL;
    INT_PTR restoreResult = IDCANCEL;
    CString restoreName;
    // Neither merchandise pointer is owned here; they point into the session's market. With
    // toolBarMerch left null, an entry that carries a code reads "null".
    CMerch* toolBarMerch = nullptr;
    CMerch* chosenMerch = nullptr;
    // Only the handle's value is kept. The frame deletes the bitmap after printing, so later this
    // handle serves just to ask whether the object still exists.
    HBITMAP copied = nullptr;   // the last screen copy
    BITMAP printed{};           // the picture as the print saw it
    bool printedValid = false;

    void Log(const std::string& s) { log.push_back(s); }
    static std::string Code(CMerch* p) { return p ? U8(p->GetCode()) : std::string("null"); }

    using CMainFrame::ActivateCfmFrame;

protected:
    INT_PTR RunChooseStockDlg() override { Log("choose-stock"); return IDOK; }
    INT_PTR RunCustomStockDlg() override { Log("custom-stock"); return IDOK; }
    INT_PTR RunCustomStockPtDlg() override { Log("custom-stock-pt"); return IDOK; }
    void ShowIndexChooseStockDlg() override { Log("index-choose-stock"); }
    void SetupSyncExcel() override { Log("sync-excel"); }
    void ShowBelongBlockDlg(CMerch* p) override { Log("belong-block " + Code(p)); }
    void ShowNetFlowDlg() override { Log("net-flow"); }
    INT_PTR RunConnectSetDlg() override { Log("connect-set"); return connectSetResult; }
    // Answers like a dialog in which chosenMerch was picked: one merchandise is added and true
    // returned. With a null chosenMerch the array stays as it was and the result is false, as
    // after a cancel.
    bool ChooseStocksByDialog(CArray<CMerch*, CMerch*>& a, int) override
    {
        Log("choose-by-dialog");
        if (chosenMerch)
            a.Add(chosenMerch);
        return chosenMerch != nullptr;
    }
    void ShowNotePad(int iMode, const CGmtTime*, CIoViewBase*) override { Log("note-pad " + std::to_string(iMode)); }
    void ShowMarketRadarList() override { Log("radar-list"); }
    bool IsMarketRadarRunning() const override { return radarRunning; }
    int ShowConditionAlarmDialog() override
    {
        Log("condition-alarm");
        return 1;
    }
    bool IsConditionAlarmOn() const override { return alarmOn; }
    void ToggleFutureIndexAlarmDlg() override { Log("future-index-alarm"); }
    void ShowDrawAlarmBar() override { Log("draw-alarm-bar"); }
    void ToggleSelfDrawBar() override { Log("self-draw-bar"); }
    CMerch* GetToolBarMerch() const override { return toolBarMerch; }
    void ShowFinanceDataDlg(CMerch* p) override { Log("finance-data " + Code(p)); }
    void ShowMarketProfileDlg(CMerch* p) override { Log("market-profile " + Code(p)); }
    void ShowHourGlassDlg(CMerch* p) override { Log("hour-glass " + Code(p)); }
    void ShowMainTimeSaleDialog() override { Log("main-time-sale"); }
    void ShowImmediateMonitoringDlg() override { Log("immediate-monitoring"); }
    void ShowDetailInfoDlgDefault() override { Log("detail-info-default"); }
    void ShowDetailInfoDlg(int i) override { Log("detail-info " + std::to_string(i)); }
    void ShowDuoGuTongLiePage() override { Log("duo-gu-tong-lie"); }
    void OnCustomMenuCommand(UINT nID) override { Log("custom-menu " + std::to_string(nID)); }
    INT_PTR RunRestoreWkSpaceDlg(CString& StrName) override
    {
        Log("restore-wkspace");
        // The name is handed over even when the result is IDCANCEL. That lets a test check that a
        // cancelled dialog changes nothing although a valid name came back.
        StrName = restoreName;
        return restoreResult;
    }
    void ShowResponsibility() override { Log("responsibility"); }
    bool ShowCurrentMerchKLine() override { Log("kline"); return true; }
    bool ShowPhaseSort(const T_PhaseSortParam*) override { Log("phase-sort"); return true; }
    bool ShowMerchChart(int iCmd, const CString& StrCode, int, int iFlag) override
    {
        Log("chart " + std::to_string(iCmd) + " " + U8(StrCode) + " " + std::to_string(iFlag));
        return true;
    }
    void LaunchTradeProgram() override { Log("trade-program"); }
    void RunFormulaManager() override { Log("formula-manager"); }
    void RunOfflineDownloadDlg() override { Log("download"); }
    bool RunColumnSchemeDlg(int i) override { Log("column-scheme " + std::to_string(i)); return false; }
    // False stands for a dialog left without a name, so a save that asks for one ends here and the
    // page stays unnamed.
    bool RunCfmNameDlg(CString&) override { Log("cfm-name"); return false; }
    bool RunOpenWorksheetDlg(CString&) override { Log("open-worksheet"); return false; }
    bool StartProgram(const CString& a, const CString& c, const CString& d) override
    {
        // Recorded before the start is tried, so an empty list proves that the frame gave up
        // before reaching this call.
        starts.push_back({a.GetString(), c.GetString(), d.GetString()});
        Log("start");
        return realStart ? CMainFrame::StartProgram(a, c, d) : startResult;
    }
    void ShowToast(const CString& StrText) override { toasts.emplace_back(StrText.GetString()); }
    // Fake starts stand for installed programs.
    bool CanStartOutsideProgram(int iProgram) const override
    {
        return realStart ? CMainFrame::CanStartOutsideProgram(iProgram) : true;
    }
    HBITMAP CopyClientAreaToBitmap() override
    {
        // The real copy is made, so its size and lifetime can be checked; only the handle is noted
        // on the way.
        copied = CMainFrame::CopyClientAreaToBitmap();
        Log("copy");
        return copied;
    }
    void PrintThroughView(CPlexarView* pView) override
    {
        // GetObject returns 0 for a handle that is no longer a bitmap. Asking at this moment shows
        // that the picture still exists while the view prints, and keeps its size for the test,
        // since it is gone after the command.
        printedValid = pView && ::GetObject(copied, sizeof(printed), &printed) != 0;
        Log("print");
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The message is swallowed because the base class would go on to close the frame, and the
        // commands that follow in the same test still need it.
        if (message == WM_CLOSE) {
            Log("close");
            return 0;  // the test decides when the frame goes
        }
        return CMainFrame::WindowProc(message, wParam, lParam);
    }
};

// Boxes of the application's box service, recorded and answered.
struct Boxes {
    // The sink holds a pointer to this object, so the object must stay where it was built until
    // its destructor puts the former sink back. As a local of a test it is gone before TearDown
    // runs.
    Boxes()
    {
        old = app_services::SetTipsBoxSink([this](HWND, std::wstring text, std::wstring caption, int type, bool,
                                                  std::wstring) {
            texts.push_back(text);
            captions.push_back(caption);
            types.push_back(type);
            // The caller gets the answer at once, so no box waits for a click that no one would
            // make.
            return IDOK;
        });
    }
    ~Boxes() { app_services::SetTipsBoxSink(old); }
    app_services::TipsBoxSink old;
    std::vector<std::wstring> texts, captions;
    std::vector<int> types;
};

// Modal dialogs recorded by caption and cancelled at once.
struct Modals {
    // The hook also captures this object and is taken out again in the destructor. Modal dialogs
    // opened outside its lifetime are not ended by it.
    Modals()
    {
        old = platform::ui::SetModalHook([this](HWND h) {
            wchar_t sz[256] = {};
            ::GetWindowTextW(h, sz, 256);
            // The caption is read before EndDialog. The buffer starts zeroed, so a window without
            // a caption adds an empty string rather than nothing, and the number of entries still
            // equals the number of dialogs.
            captions.emplace_back(sz);
            ::EndDialog(h, IDCANCEL);
            return false;
        });
    }
    ~Modals() { platform::ui::SetModalHook(old); }
    platform::ui::ModalHook old;
    std::vector<std::wstring> captions;
};

// The checked and enabled state an item of the command gets.
struct ProbeCmdUI : CCmdUI {
    // -1 means that the update handler never set the state, which keeps "not touched" apart from
    // "set to 0".
    int checked = -1;
    int enabled = -1;
    void Enable(BOOL on) override
    {
        enabled = on ? 1 : 0;
        // DoUpdate looks at this flag after the update handler has run. If it were not set,
        // DoUpdate would call Enable a second time, by whether a command handler exists, and
        // overwrite the state recorded here.
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int n) override { checked = n; }
};

CString CurrentDir()
{
    // The buffer starts zeroed, so a failed call yields an empty string.
    wchar_t sz[4096] = {};
    ::GetCurrentDirectoryW(4096, sz);
    return sz;
}

// The embedded market logged in offline as kUser, in a temporary program folder, and a
// frame over it.
struct ToolsFixture : ::testing::Test {
    NoRestartApp app;
    CAbsCenterManager* center = nullptr;
    // Not owned through this pointer: the frame object is deleted when its window is destroyed.
    ToolsFrame* frame = nullptr;
    HWND hFrame = nullptr;
    fs::path home;

    void SetUp() override
    {
        // A failed assertion here skips the test body but not TearDown, which is why TearDown
        // checks both frame and center before using them.
        ASSERT_TRUE(apptest::OpenHomeSession(app, "tools", kUser, home, center));
        CCfmManager::Instance().SetUserFolder(kUser);

        frame = new ToolsFrame;
        ASSERT_TRUE(apptest::ShowFrame(app, frame));
        // The handle is kept apart from the object because it can still be passed to IsWindow
        // after the frame has deleted itself; the pointer could not be used then.
        hFrame = frame->GetSafeHwnd();
    }

    void TearDown() override
    {
        using EProgram = CConfigManager::EProgram;
        // The configuration manager is one instance for the whole process, so paths set by one
        // test would otherwise be seen by the next.
        for (EProgram e : {EProgram::Update, EProgram::RemoteHelp, EProgram::ScreenCapture, EProgram::Calculator})
            CConfigManager::Instance()->SetProgramPath(e, L"");
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();  // the frame deletes itself
        frame = nullptr;
        // The application still points at the frame, which is deleted by now, so the pointer has
        // to go before messages are pumped again.
        app.m_pMainWnd = nullptr;
        platform::test::Pump();
        // Destroying an application's main window posts a quit message. Left in the thread's
        // queue, it would reach the message loops of the next test.
        apptest::DropQuitMessages();
        CCfmManager::Instance().SetCurrentKey(L"");
        CCfmManager::Instance().SetUserFolder(L"");
        // The logout comes after the frame is gone, so no window of the frame is still using the
        // market data. The center is null when the session could not be opened.
        if (center) {
            center->Logout();
            center->SetNotifyWnd(nullptr);
        }
        // The folder goes last, once the frame and the session that use files in it are closed.
        apptest::RemoveTestHome(home);
    }

    // SendMessage returns only after the handler is done. It goes straight to the frame, past the
    // menu, so a command whose item is disabled runs its handler too.
    void Command(UINT nID) { ::SendMessageW(hFrame, WM_COMMAND, nID, 0); }

    // Runs one command and returns what it logged. The pump afterwards lets posted messages do
    // their work, so their entries are part of the result. Toasts and starts are not cleared here
    // and add up over several calls.
    std::vector<std::string> Run(UINT nID)
    {
        frame->log.clear();
        Command(nID);
        platform::test::Pump();
        return frame->log;
    }

    // Some merchandise of the embedded market.
    CMerch* AnyMerch()
    {
        // Walks breeds, then their markets, and takes the first merchandise of the first market
        // that has one. Null means that the whole market is empty, which the callers rule out with
        // an assertion.
        CMerchManager* mm = center->GetMerchManager();
        for (INT_PTR b = 0; b < mm->m_BreedListPtr.GetSize(); ++b)
            for (INT_PTR m = 0; m < mm->m_BreedListPtr[b]->m_MarketListPtr.GetSize(); ++m)
                if (mm->m_BreedListPtr[b]->m_MarketListPtr[m]->m_MerchsPtr.GetSize() > 0)
                    return mm->m_BreedListPtr[b]->m_MarketListPtr[m]->m_MerchsPtr[0];
        return nullptr;
    }

    // A new blank page, active, under the page name.
    CMPIChildFrame* NewPage(const CString& StrName)
    {
        frame->NewBlankChildFrame();
        auto* page = DYNAMIC_DOWNCAST(CMPIChildFrame, frame->MDIGetActive());
        // The cast gives null when the active MDI child is no page frame, and the callers assert
        // on that. An empty name gives a page that has not been saved, which the save commands
        // treat differently from a named one.
        if (page)
            page->SetCfmName(StrName);
        platform::test::Pump();
        return page;
    }

    ProbeCmdUI Probe(UINT nID)
    {
        ProbeCmdUI ui;
        ui.m_nID = nID;
        // TRUE asks DoUpdate to disable an item that has no command handler, so enabled == 1 also
        // says that the command is handled or was enabled explicitly.
        ui.DoUpdate(frame, TRUE);
        return ui;
    }
};

using Log = std::vector<std::string>;

TEST_F(ToolsFixture, EachCommandReachesItsDialogOrOperation)
{
    CMerch* merch = AnyMerch();
    ASSERT_NE(merch, nullptr);
    // The tool bar's merchandise feeds the finance, profile and hour-glass commands, the chosen
    // one the chart command 35150. Both are the same here, so a single code appears in all the
    // expected entries.
    frame->toolBarMerch = merch;
    frame->chosenMerch = merch;
    const std::string code = U8(merch->GetCode());
    // 帮助说明 (2062) opens the first help entry of the configuration (without one it is disabled).
    const fs::path cfg = home / "config" / "SysConfig.xml";
    fs::create_directories(cfg.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before LoadSysConfig reads it.
    std::ofstream(cfg) << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA><APP appname=\"t\"/>"
                          "<HelpCenter><A Name=\"帮助\" ResId=\"1\" Url=\"https://help.example.com/\"/></HelpCenter>"
                          "</XMLDATA>\n";
    CConfigManager::Instance()->SetSysConfigPath(CString(cfg.c_str()));
    ASSERT_TRUE(CConfigManager::Instance()->LoadSysConfig());
    struct RestoreConfig {
        // Takes the test's configuration back out of the process-wide manager when the test ends,
        // also when a later assertion leaves early.
        ~RestoreConfig()
        {
            CConfigManager::Instance()->SetSysConfigPath(CString());
            CConfigManager::Instance()->LoadSysConfig();
        }
    } restoreConfig;
    struct Case {
        UINT id;
        Log expected;
    };
    // Several commands lead to the same operation, as 33474 and 2411 both do to "kline". An entry
    // can carry arguments: 35150 first logs the dialog, then "chart 33351 <code> 1", which is the
    // command, the code and the flag passed to ShowMerchChart.
    const Case cases[] = {
        {33474, {"kline"}},
        {2411, {"kline"}},
        {33543, {"choose-stock"}},
        {2308, {"choose-stock"}},
        {46010, {"custom-stock"}},
        {2309, {"custom-stock-pt"}},
        {34811, {"index-choose-stock"}},
        {35101, {"sync-excel"}},
        {35142, {"net-flow"}},
        {35150, {"choose-by-dialog", "chart 33351 " + code + " 1"}},
        {46009, {"note-pad 1"}},
        {46033, {"note-pad 0"}},
        {46021, {"radar-list"}},
        {2303, {"radar-list"}},
        {2304, {"condition-alarm"}},
        {46024, {"condition-alarm"}},
        {2305, {"future-index-alarm"}},
        {2306, {"draw-alarm-bar"}},
        {2300, {"formula-manager"}},
        {2301, {"phase-sort"}},
        {46904, {"phase-sort"}},
        {2310, {"duo-gu-tong-lie"}},
        {46072, {"duo-gu-tong-lie"}},
        {2320, {"finance-data " + code}},
        {2322, {"market-profile " + code}},
        {2323, {"hour-glass " + code}},
        {2326, {"main-time-sale"}},
        {46025, {"main-time-sale"}},
        {2327, {"immediate-monitoring"}},
        {2328, {"detail-info-default"}},
        {2329, {"detail-info 0"}},
        {2339, {"detail-info 1"}},
        {2338, {"self-draw-bar"}},
        {33493, {"self-draw-bar"}},
        {2501, {"download"}},
        {2502, {"start"}},
        {33469, {"start"}},
        {2521, {"column-scheme 0"}},
        {2542, {"close"}},
        {2060, {"responsibility"}},
        {2062, {"custom-menu 46881"}},
        {46881, {"custom-menu 46881"}},
        {46882, {"custom-menu 46882"}},
        {46912, {"trade-program"}},
        {46845, {"restore-wkspace"}},
        {2520, {"restore-wkspace"}},
        {2514, {"cfm-name"}},
        {2518, {"cfm-name"}},
        {2515, {"open-worksheet"}},
        // commands that only keep their items enabled
        {2068, {}},
        {2307, {}},
        {2312, {}},
        {3000, {}},
        {3001, {}},
        {46011, {}},
        {46073, {}},
        {46914, {}},
    };
    for (const Case& c : cases) {
        // The whole log is compared, so an extra action or a wrong order fails just like an absent
        // one.
        EXPECT_EQ(Run(c.id), c.expected) << c.id;
        // A command with an empty expected log would also pass if no one handled it. Given an info
        // structure, OnCmdMsg only reports whether there is a handler, which tells the two apart.
        AFX_CMDHANDLERINFO info{};  // asks for the handler without running it
        EXPECT_TRUE(frame->OnCmdMsg(c.id, CN_COMMAND, nullptr, &info)) << c.id << " has a handler";
    }
    // The update program starts with its own command line.
    frame->starts.clear();
    // The table above has already started this program once, so the list is emptied first and must
    // then hold exactly one call.
    Run(2502);
    ASSERT_EQ(frame->starts.size(), 1u);
    EXPECT_EQ(frame->starts[0].cmd, L"Plexar");
    EXPECT_EQ(frame->starts[0].app, std::wstring(CMainFrame::GetUpdateProgramPath().GetString()));

    // Without a merchandise chosen nothing is shown.
    frame->chosenMerch = nullptr;
    // The dialog override now returns false, and the chart entry that followed it in the table
    // must not appear.
    EXPECT_EQ(Run(35150), Log{"choose-by-dialog"});
    // Toasts were never cleared in this test, so this covers the commands of the whole table as
    // well as the cancelled choice.
    EXPECT_TRUE(frame->toasts.empty());
}

TEST_F(ToolsFixture, PageCommandsNeedAnActivePage)
{
    // Without a page the blocks dialog and the saves have nothing to act on.
    EXPECT_EQ(Run(35141), Log{});
    // The empty log shows that the save stops before asking for a name when there is no page to
    // save.
    EXPECT_EQ(Run(2516), Log{});
    EXPECT_EQ(Run(2517), Log{});
    ASSERT_NE(NewPage(L""), nullptr);
    EXPECT_EQ(Run(35141), Log{});  // a blank page holds no view yet
    auto* host = dynamic_cast<CPlexarView*>(frame->GetActiveHostView());
    ASSERT_NE(host, nullptr);
    CIoViewManager& manager = host->GetIoViewManager();
    ASSERT_TRUE(manager.AddIoView(new CIoViewReport));
    // The added view has to be made current and shown before the command can find it as the page's
    // active view; until then the blocks command logs nothing, as checked above.
    manager.SetCurTab(0);
    manager.ShowCurTabIoView();
    platform::test::Pump();
    EXPECT_EQ(Run(35141), Log{"belong-block null"});  // the list shows no merchandise yet
    // A page without a page file is saved under a new name.
    EXPECT_EQ(Run(2516), Log{"cfm-name"});
    // The name dialog was answered with false before, so the page is still without a name and this
    // second kind of save has to ask again.
    EXPECT_EQ(Run(2517), Log{"cfm-name"});
}

TEST_F(ToolsFixture, StateEntriesFollowTheRadarAndTheAlarmFlag)
{
    for (const bool on : {false, true}) {
        frame->radarRunning = on;
        // The two flags are set opposite to each other, so an entry that followed the wrong one
        // would fail. With on == false the radar item must read 0 and the alarm item 1; the second
        // round swaps them.
        frame->alarmOn = !on;
        frame->log.clear();
        EXPECT_EQ(Probe(46021).checked, on ? 1 : 0);
        EXPECT_EQ(Probe(46024).checked, on ? 0 : 1);
        EXPECT_TRUE(frame->log.empty()) << "a state entry runs no action";
    }
    // The connect and disconnect items of both servers are always enabled.
    for (UINT id : {34503u, 34504u, 35143u, 35144u})
        EXPECT_EQ(Probe(id).enabled, 1) << id;
}

TEST_F(ToolsFixture, NetworkSettingsAndAccountsTellTheUser)
{
    // Only a network dialog closed with IDOK gives the toast; the same dialog cancelled gives
    // none. The two account commands show theirs without any dialog, so the result set for them
    // plays no part.
    struct Case {
        UINT id;
        INT_PTR result;
        std::vector<std::wstring> toasts;
    } cases[] = {
        {35145, IDOK, {L"您所做的网络设置变更将在重启后生效"}},
        {35145, IDCANCEL, {}},
        {2350, IDCANCEL, {L"账户功能暂未开放"}},
        {2351, IDCANCEL, {L"账户功能暂未开放"}},
    };
    for (const Case& c : cases) {
        frame->toasts.clear();
        frame->connectSetResult = c.result;
        Run(c.id);
        EXPECT_EQ(frame->toasts, c.toasts) << c.id << " " << c.result;
    }
}

TEST_F(ToolsFixture, QuoteConnectionToggles)
{
    // Only the bits of the quote servers are compared and their starting state is not assumed: one
    // command must change them, a second must bring them back.
    const DWORD before = frame->GetConnectFlags() & CMainFrame::kConnectQuoteServers;
    Run(2506);
    EXPECT_NE(frame->GetConnectFlags() & CMainFrame::kConnectQuoteServers, before);
    Run(2506);
    EXPECT_EQ(frame->GetConnectFlags() & CMainFrame::kConnectQuoteServers, before);
}

TEST_F(ToolsFixture, ProgramsStartFromTheirConfiguredPaths)
{
    using EProgram = CConfigManager::EProgram;
    CConfigManager* config = CConfigManager::Instance();
    // Relative program paths are expected to be joined to this folder, and it is also the working
    // directory expected for each start.
    const CString dir = CurrentDir();
    config->SetProgramPath(EProgram::Calculator, L"/opt/tools/mycalc");
    config->SetProgramPath(EProgram::RemoteHelp, L"");
    config->SetProgramPath(EProgram::ScreenCapture, L"grab/snap.exe");
    // Shows how a configured path becomes a call. An absolute path is kept, "grab/snap.exe"
    // becomes the current folder + "/grab/snap.exe", and an empty remote help path falls back to a
    // default file name in that folder. The calculator and the screen capture get their own quoted
    // path as command line, the remote help gets "Plexar".
    struct Case {
        UINT id;  // 0: the tool bar's screen capture
        std::wstring app, cmd;
    } cases[] = {
        {2534, L"/opt/tools/mycalc", L"\"/opt/tools/mycalc\""},
        {33533, L"/opt/tools/mycalc", L"\"/opt/tools/mycalc\""},
        {2069, std::wstring(dir.GetString()) + L"/SunloginClient.exe", L"Plexar"},
        {0, std::wstring(dir.GetString()) + L"/grab/snap.exe",
         L"\"" + std::wstring(dir.GetString()) + L"/grab/snap.exe\""},
    };
    Boxes boxes;
    for (const Case& c : cases) {
        frame->starts.clear();
        // The tool bar's button has no command id in this table, so id 0 calls its handler
        // directly.
        if (c.id)
            Run(c.id);
        else
            frame->OnScreenCapture();
        ASSERT_EQ(frame->starts.size(), 1u) << c.id;
        EXPECT_EQ(frame->starts[0].app, c.app) << c.id;
        EXPECT_EQ(frame->starts[0].cmd, c.cmd) << c.id;
        EXPECT_EQ(frame->starts[0].dir, std::wstring(dir.GetString())) << c.id;
    }
    EXPECT_TRUE(boxes.texts.empty());
    // The system's own calculator is looked up by the system, not in the program folder.
    config->SetProgramPath(EProgram::Calculator, L"");
    // The bare name without a folder is what leaves the lookup to the system; joined to the
    // current folder like the others, it would not be found there.
    EXPECT_EQ(CMainFrame::ResolveProgramPath(int(EProgram::Calculator)), CString(L"calc.exe"));
}

// A program that is not installed here starts nothing and shows no failure box: its entries
// are disabled, and the first try says why (once); an installed program that fails to start
// still gets its box.
TEST_F(ToolsFixture, AMissingProgramDisablesItsEntriesAndIsToldOnce)
{
    using EProgram = CConfigManager::EProgram;
    CConfigManager* config = CConfigManager::Instance();
    // The path lies in the test's own temporary folder, where nothing creates it, so the result
    // does not depend on what the machine has installed.
    const CString missing = CString(home.c_str()) + L"/nosuch/program.exe";
    for (EProgram e : {EProgram::Update, EProgram::RemoteHelp, EProgram::Calculator, EProgram::ScreenCapture})
        config->SetProgramPath(e, missing);
    // Lets CMainFrame itself decide whether a program can be started. StartProgram would now be
    // real too, but the checks below show that it is not reached.
    frame->realStart = true;
    Boxes boxes;
    struct Case {
        UINT id;  // 0: the tool bar's screen capture
        // Null means that no toast is expected. The order of the rows matters: 33533 stays quiet
        // only because 2534 has already told about the same calculator, and the second 2502 only
        // because of the first.
        const wchar_t* toast;
    } cases[] = {
        {2069, L"本机未安装远程控制程序(program.exe), 此功能不可用"},
        {2534, L"本机未安装计算器(program.exe), 此功能不可用"},
        {33533, nullptr},  // the calculator's absence was told
        {0, L"本机未安装截图程序(program.exe), 此功能不可用"},
        {2502, L"本机未安装自动更新程序(program.exe), 此功能不可用"},
        {2502, nullptr},
    };
    for (const Case& c : cases) {
        frame->toasts.clear();
        frame->starts.clear();
        if (c.id) {
            // The entry is checked before the command is run, so it is disabled from the start and
            // not just after the first failed try.
            EXPECT_FALSE(frame->IsMenuEntryAvailable(int(c.id))) << c.id;
            Run(c.id);
        } else {
            frame->OnScreenCapture();
        }
        EXPECT_TRUE(frame->starts.empty()) << c.id;
        EXPECT_EQ(frame->toasts, c.toast ? std::vector<std::wstring>{c.toast} : std::vector<std::wstring>{}) << c.id;
    }
    EXPECT_TRUE(boxes.texts.empty());

    // Installed, but the start fails: the box of the program.
    const fs::path tool = home / "tool.sh";
    {
        std::ofstream(tool) << "#!/bin/sh\n";
    }
    // The file needs the execute permission to count as an installed program, since writing it
    // through a stream does not set one.
    fs::permissions(tool, fs::perms::owner_all);
    config->SetProgramPath(EProgram::RemoteHelp, CString(tool.wstring().c_str()));
    EXPECT_TRUE(frame->IsMenuEntryAvailable(2069));
    // The availability check now passes through the override and the start answers false. That is
    // the one combination that leads to the failure box: startable, but not started.
    frame->realStart = false;
    frame->startResult = false;
    Run(2069);
    // Comparing the whole list also shows that exactly one box appeared during the test; the tries
    // with the absent program added none.
    EXPECT_EQ(boxes.texts, std::vector<std::wstring>{L"启动远程控制程序失败!"});
    EXPECT_EQ(boxes.captions, std::vector<std::wstring>{AfxGetAppName()});
    EXPECT_EQ(boxes.types, std::vector<int>{0x30});
}

TEST_F(ToolsFixture, RestoringAPageReadsTheChosenOneAfresh)
{
    CMPIChildFrame* first = NewPage(L"RestoreA");
    // The page is saved so that there is a stored state to read when it is restored later.
    ASSERT_TRUE(first && CCfmManager::Instance().SaveCfmFrame(L"RestoreA", first));
    CMPIChildFrame* second = NewPage(L"RestoreB");
    ASSERT_TRUE(second && CCfmManager::Instance().SaveCfmFrame(L"RestoreB", second));
    ASSERT_EQ(frame->MDIGetActive(), second);
    // Taken now because restoring destroys this frame. Afterwards the pointer must not be used,
    // but the handle can still be checked.
    const HWND hFirst = first->GetSafeHwnd();
    // Counts the open frames that carry a page name. 0 would mean the page was lost, 2 that it was
    // opened a second time beside its old frame.
    auto framesNamed = [&](const CString& StrName) {
        int n = 0;
        for (CMPIChildFrame* p : apptest::FramePages(frame))
            n += p->GetCfmName() == StrName ? 1 : 0;
        return n;
    };
    // The rows build on each other: each starts with the page the row before left active. The
    // first returns a valid name together with IDCANCEL, the second IDOK with no name, and neither
    // may move away from RestoreB.
    struct Case {
        INT_PTR result;
        const wchar_t* name;
        const wchar_t* active;
    } cases[] = {
        {IDCANCEL, L"RestoreA", L"RestoreB"},  // cancelled
        {IDOK, L"", L"RestoreB"},              // no page chosen
        {IDOK, L"RestoreA", L"RestoreA"},
        {IDOK, L"RestoreB", L"RestoreB"},
    };
    for (const Case& c : cases) {
        frame->restoreResult = c.result;
        frame->restoreName = c.name;
        EXPECT_EQ(Run(46845), Log{"restore-wkspace"});
        auto* active = DYNAMIC_DOWNCAST(CMPIChildFrame, frame->MDIGetActive());
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(active->GetCfmName(), CString(c.active)) << U8(c.name) << " " << c.result;
        // The chosen page is read again in place of its open frame, never beside it.
        EXPECT_EQ(framesNamed(L"RestoreA"), 1) << U8(c.name);
        EXPECT_EQ(framesNamed(L"RestoreB"), 1) << U8(c.name);
    }
    // The handle belongs to the frame from the start of the test, so its end proves that the page
    // was rebuilt and not just brought to the front.
    EXPECT_FALSE(::IsWindow(hFirst));  // RestoreA was read anew
}

TEST_F(ToolsFixture, ActivatingAPageReusesItsFrameUnlessItIsToBeReadAgain)
{
    CMPIChildFrame* first = NewPage(L"ActA");
    ASSERT_TRUE(first && CCfmManager::Instance().SaveCfmFrame(L"ActA", first));
    CMPIChildFrame* second = NewPage(L"ActB");
    ASSERT_TRUE(second && CCfmManager::Instance().SaveCfmFrame(L"ActB", second));
    ASSERT_EQ(frame->MDIGetActive(), second);

    // An empty name is refused with false and leaves the active page alone.
    EXPECT_FALSE(frame->ActivateCfmFrame(L"", 0));
    EXPECT_EQ(frame->MDIGetActive(), second);
    // Open and not to be read again: the same frame comes to the front.
    EXPECT_TRUE(frame->ActivateCfmFrame(L"ActA", 0));
    // Comparing the pointers, not the names, shows that the open frame itself was reused.
    EXPECT_EQ(frame->MDIGetActive(), first);
    // To be read again: a new frame of the page takes the old one's place.
    const size_t pages = apptest::FramePages(frame).size();
    // The frame behind second is about to be destroyed, so its handle is taken first and the
    // pointer is not used after the call.
    const HWND hOld = second->GetSafeHwnd();
    EXPECT_TRUE(frame->ActivateCfmFrame(L"ActB", 1));
    // Checked before the pump: the old frame is already gone when the call returns, not at some
    // later message.
    EXPECT_FALSE(::IsWindow(hOld));
    platform::test::Pump();
    auto* active = DYNAMIC_DOWNCAST(CMPIChildFrame, frame->MDIGetActive());
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetCfmName(), CString(L"ActB"));
    // One frame left and one came, so the number of pages is unchanged.
    EXPECT_EQ(apptest::FramePages(frame).size(), pages);
}

TEST_F(ToolsFixture, ThePageIsKeptUnderTheManagersKey)
{
    CCfmManager& manager = CCfmManager::Instance();
    // The path is asked for while the user's folder is set. It is kept in a variable, as the
    // folder is changed further down.
    const CString file = manager.GetDataFilePath();
    ASSERT_FALSE(file.IsEmpty());
    ASSERT_NE(NewPage(L"KeyedPage"), nullptr);

    // Without a key nothing is recorded or written.
    manager.SetCurrentKey(L"");
    Run(2519);
    EXPECT_FALSE(fs::exists(fs::path(U8(file))));

    manager.SetCurrentKey(L"F3");
    Run(2519);
    ASSERT_TRUE(fs::exists(fs::path(U8(file))));
    // A second key keeps the first; the data is read again with the user's folder.
    ASSERT_NE(NewPage(L"OtherPage"), nullptr);
    manager.SetCurrentKey(L"F4");
    Run(2519);
    // Changing the folder drops the keyed pages held in memory, which the empty answer for F3
    // confirms. When the user's folder is set again, both names can only come from the file, so
    // this tests the written data and not a cached copy.
    manager.SetUserFolder(L"");
    EXPECT_EQ(manager.GetKeyedCfm(L"F3"), CString());
    manager.SetUserFolder(kUser);
    EXPECT_EQ(manager.GetKeyedCfm(L"F3"), CString(L"KeyedPage"));
    EXPECT_EQ(manager.GetKeyedCfm(L"F4"), CString(L"OtherPage"));
    // No temporary file is left beside it.
    int files = 0;
    // rfind with position 0 is a prefix test. A leftover such as a "CfmManager" file with another
    // ending would raise the count to 2.
    for (auto& e : fs::directory_iterator(fs::path(U8(file)).parent_path()))
        files += e.path().filename().string().rfind("CfmManager", 0) == 0 ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST_F(ToolsFixture, RankingVcmAndBrokerWindowsAreMadeOnce)
{
    // The composite ranking: 46029 shows the default market-class block.
    Run(46029);
    CDlgReportRank* rank = CDlgReportRank::GetInstance();
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->GetBlockId(), CBlockConfig::GetDefaultMarketlClassBlockPseudoId());
    EXPECT_TRUE(rank->IsWindowVisible());
    CRect rc;
    rank->GetWindowRect(&rc);
    // In screen coordinates this is a window 800 wide (1075 - 275) and 600 high (700 - 100).
    EXPECT_EQ(rc, CRect(275, 100, 1075, 700));
    // Either relation will do. As a child or an owned window of the frame, it is destroyed
    // together with it.
    EXPECT_EQ(::GetParent(rank->GetSafeHwnd()) == hFrame || ::GetWindow(rank->GetSafeHwnd(), GW_OWNER) == hFrame,
              true);
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
    CBlockConfig::Instance()->GetMarketClassBlocks(blocks);
    // Two blocks are needed: blocks[1] to switch the open window, and blocks[0] to open a new one
    // at the end.
    ASSERT_GE(blocks.GetSize(), 2);
    const int other = blocks[1]->m_blockInfo.m_iBlockId;
    EXPECT_EQ(CDlgReportRank::ShowForBlock(other), other);
    EXPECT_EQ(CDlgReportRank::GetInstance(), rank);
    // A block the configuration does not know leaves the shown one.
    EXPECT_EQ(CDlgReportRank::ShowForBlock(-4242), other);

    // The VCM window: made once, refreshed at every command.
    Run(2324);
    CDlgVcm* vcm = CDlgVcm::GetInstance();
    ASSERT_NE(vcm, nullptr);
    EXPECT_TRUE(vcm->IsWindowVisible());
    EXPECT_EQ(vcm->GetRefreshCount(), 1);
    Run(2324);
    EXPECT_EQ(CDlgVcm::GetInstance(), vcm);
    EXPECT_EQ(vcm->GetRefreshCount(), 2);

    // The broker watch dialog, kept by the frame.
    Run(33532);
    CDlgBrokerWatch* broker = frame->GetBrokerWatchDlg();
    ASSERT_NE(broker, nullptr);
    EXPECT_TRUE(broker->IsWindowVisible());
    // Hidden first, so that the second command has to show the kept dialog again and cannot pass
    // just because it was still visible.
    broker->ShowWindow(SW_HIDE);
    Run(33532);
    EXPECT_EQ(frame->GetBrokerWatchDlg(), broker);
    EXPECT_TRUE(broker->IsWindowVisible());

    // Closing the ranking window lets it go; the next command makes a new one. The VCM
    // window is only hidden and kept for the program's life.
    rank->SendMessage(WM_COMMAND, IDCANCEL, 0);
    vcm->SendMessage(WM_COMMAND, IDCANCEL, 0);
    platform::test::Pump();
    EXPECT_EQ(CDlgReportRank::GetInstance(), nullptr);
    EXPECT_EQ(CDlgVcm::GetInstance(), vcm);
    EXPECT_FALSE(vcm->IsWindowVisible());
    Run(2324);
    EXPECT_TRUE(vcm->IsWindowVisible());
    // With the former window gone, ShowForBlock has to make one by itself, without the menu
    // command that opened the first.
    EXPECT_EQ(CDlgReportRank::ShowForBlock(blocks[0]->m_blockInfo.m_iBlockId), blocks[0]->m_blockInfo.m_iBlockId);
    ASSERT_NE(CDlgReportRank::GetInstance(), nullptr);
    // They go with the main window (the fixture destroys it).
}

TEST_F(ToolsFixture, ModalTradeDialogsRunUnderTheirCaptions)
{
    // Ends each dialog as it opens; otherwise Run would stay inside the first modal loop and the
    // next command would never be sent.
    Modals modals;
    Run(2325);
    Run(2533);
    Run(46913);
    EXPECT_EQ(modals.captions, (std::vector<std::wstring>{L"盈亏试算表", L"VCM Setting", L"交易设置"}));
}

TEST_F(ToolsFixture, TheStatusBarsFreePartOpensOneShortLineSpiriteAboveTheBar)
{
    CStatusBarEx& bar = frame->m_wndStatusBar;
    ASSERT_TRUE(::IsWindow(bar.GetSafeHwnd()));
    CRect rcBar;
    bar.GetClientRect(&rcBar);
    // Between the ticker and the search edit (or the messaging area before it): nothing there.
    const int iRight = bar.GetImRect().left >= 0 ? bar.GetImRect().left : bar.GetEditRect().left;
    // A point 4 pixels left of the neighbour's edge and at half the bar's height. A negative left
    // edge of the messaging area means that it is not shown, and the search edit is the neighbour
    // then.
    const CPoint ptFree(iRight - 4, rcBar.Height() / 2);
    auto DoubleClick = [&](CPoint pt) {
        ::SendMessageW(bar.GetSafeHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        platform::test::Pump();
    };
    // The connection icon keeps its own dialog.
    DoubleClick(bar.GetConnectionRect().CenterPoint());
    // The icon lies in the same bar, so this shows that the double click is told apart by its
    // position.
    EXPECT_EQ(CDlgSpirite::GetInstance(), nullptr);
    DoubleClick(ptFree);
    CDlgSpirite* dlg = CDlgSpirite::GetInstance();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->IsWindowVisible());
    CString StrCaption;
    dlg->GetWindowText(StrCaption);
    EXPECT_EQ(U8(StrCaption), "短线精灵");
    DoubleClick(ptFree);
    // The same pointer after a second double click means that the open window is reused.
    EXPECT_EQ(CDlgSpirite::GetInstance(), dlg) << "one at a time";

    // In the bottom-right corner of the frame, above the status bar (and the bars below it).
    CRect rcFrame, rcWnd, rcStatus;
    frame->GetClientRect(&rcFrame);
    // The client rectangle is turned into screen coordinates so that it can be compared with the
    // window rectangles below.
    frame->ClientToScreen(&rcFrame);
    dlg->GetWindowRect(&rcWnd);
    bar.GetWindowRect(&rcStatus);
    // The window ends 2 pixels inside the frame's right edge and 3 pixels above the status bar.
    EXPECT_EQ(rcWnd.right, rcFrame.right - 2);
    EXPECT_EQ(rcWnd.bottom, rcStatus.top - 3) << "just above the bar";

    // The fixed grid of placeholders: red on black, labels left and the rest right-aligned.
    CGridCtrlSys& grid = dlg->GetGrid();
    ASSERT_EQ(grid.GetColumnCount(), CDlgSpirite::kColumns);
    ASSERT_EQ(grid.GetRowCount(), CDlgSpirite::kRows);
    EXPECT_EQ(grid.GetDlgCtrlID(), int(CDlgSpirite::IDC_GRID));
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(U8(grid.GetItemText(0, c)), "111") << c;
    EXPECT_EQ(U8(grid.GetItemText(1, 0)), "服务1");
    EXPECT_EQ(U8(grid.GetItemText(9, 0)), "服务9");
    EXPECT_TRUE(grid.GetItemText(4, 2).IsEmpty());
    // Left alignment has no bit of its own in the DT_ flags, so it is checked by the absence of
    // the right and centre bits.
    EXPECT_EQ(grid.GetItemFormat(3, 0) & (DT_RIGHT | DT_CENTER), 0u);
    EXPECT_EQ(grid.GetItemFormat(3, 2) & DT_RIGHT, UINT(DT_RIGHT));
    CGridCellBase* pDefault = grid.GetDefaultCell(FALSE, FALSE);
    ASSERT_NE(pDefault, nullptr);
    EXPECT_EQ(pDefault->GetBackClr(), RGB(0, 0, 0));
    EXPECT_EQ(pDefault->GetTextClr(), RGB(255, 0, 0));
    // The cell background must stay black under both skins, so the pixel is read after each switch
    // and a full redraw.
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        ::RedrawWindow(dlg->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        platform::test::Pump();
        const HWND hGrid = grid.GetSafeHwnd();
        CRect rcCell;
        ASSERT_TRUE(grid.GetCellRect(5, 3, &rcCell));
        EXPECT_EQ(platform::test::RenderedPixel(hGrid, rcCell.left + 2, rcCell.top + 2), RGB(0, 0, 0)) << skin;
        EXPECT_TRUE(platform::test::RenderToPng(dlg->GetSafeHwnd(),
                                                platform::test::OutputPath(skin ? "spirite_white.png" : "spirite_black.png")));
    }
    // The skin manager is shared by the whole process, so the tests that follow need the first
    // skin back.
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);

    // Esc closes it and the frame lets it go; the next double click makes a new one.
    MSG msg{};
    // The key is addressed to the grid, as it would be with the focus there. The dialog has to
    // catch it in PreTranslateMessage, which a message loop calls before dispatching; a sent
    // message would skip that step, so it is called directly.
    msg.hwnd = grid.GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_ESCAPE;
    // Called through CWnd, the virtual call still reaches the dialog's own handling.
    static_cast<CWnd*>(dlg)->PreTranslateMessage(&msg);
    platform::test::Pump();
    EXPECT_EQ(CDlgSpirite::GetInstance(), nullptr);
    DoubleClick(ptFree);
    EXPECT_NE(CDlgSpirite::GetInstance(), nullptr);
}

TEST_F(ToolsFixture, ScreenPrintCopiesTheClientAreaAndReleasesThePicture)
{
    // Without a page there is nothing to print: nothing is copied.
    EXPECT_EQ(Run(2538), Log{});

    ASSERT_NE(NewPage(L""), nullptr);
    ASSERT_NE(frame->GetActiveHostView(), nullptr);
    // The order is part of the check: the picture has to be taken before the view prints it.
    EXPECT_EQ(Run(2538), (Log{"copy", "print"}));
    ASSERT_NE(frame->copied, nullptr);
    ASSERT_TRUE(frame->printedValid) << "the view holds the picture while it prints";
    // The picture is the client area less the visible tool bar band and status bar.
    CRect rc;
    frame->GetClientRect(&rc);
    for (CWnd* bar : {static_cast<CWnd*>(&frame->m_wndReBar), static_cast<CWnd*>(&frame->m_wndStatusBar)}) {
        // A bar that is hidden or was never created takes no room in the client area and must not
        // be subtracted.
        if (bar->GetSafeHwnd() && bar->IsWindowVisible()) {
            CRect rcBar;
            bar->GetWindowRect(&rcBar);
            // Only the height shrinks. For example, a client area 600 high with bars of 40 and 20
            // leaves a picture of 540 at the full width.
            rc.bottom -= rcBar.Height();
        }
    }
    EXPECT_EQ(frame->printed.bmWidth, rc.Width());
    EXPECT_EQ(frame->printed.bmHeight, rc.Height());
    // Deleted once printed.
    BITMAP bm{};
    // GetObject fails with 0 on a deleted bitmap. Without the deletion, each printed screen would
    // leave a bitmap behind.
    EXPECT_EQ(::GetObject(frame->copied, sizeof(bm), &bm), 0);
}

} // namespace

TEST_F(ToolsFixture, MonitorHitsReachTheAlarmListWhichIsShownWhenHidden)
{
    CMerch* pMerch = AnyMerch();
    ASSERT_NE(pMerch, nullptr);
    // The realtime price is created up front, so the merchandise has one when the alarm is added.
    pMerch->GetOrCreateRealtimePrice();
    T_MainMonitorNode Trade;
    Trade.m_iTime = 1797487200;
    Trade.m_fPrice = 10.f;
    Trade.m_fVolume = 3000.f;
    Trade.m_cKind = 'A';
    // The frame's own pointer is put aside for the test and given back at the end, so the frame is
    // closed in the state it was made in.
    CWnd* pOld = frame->m_pDlgAlarm;
    frame->m_pDlgAlarm = nullptr;
    EXPECT_FALSE(frame->AddMonitorAlarm(pMerch, Trade, 10.f, 3000.f, L"主力监控")) << "no list yet";
    auto* pList = new CDlgAlarmNew();  // deletes itself with its window
    ASSERT_TRUE(pList->Create(frame));
    frame->m_pDlgAlarm = pList;
    // Rows are counted relative to this number, so the test does not depend on what an empty list
    // already shows.
    const int iRows = pList->GetGrid().GetRowCount();
    const struct {
        bool visible;
        const char* shown;
    } cases[] = {{false, "condition-alarm"}, {true, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.visible);
        // SW_SHOWNA shows the list without activating it.
        pList->ShowWindow(c.visible ? SW_SHOWNA : SW_HIDE);
        frame->log.clear();
        EXPECT_TRUE(frame->AddMonitorAlarm(pMerch, Trade, 10.f, 3000.f, L"主力监控"));
        EXPECT_EQ(frame->log, c.shown ? Log{c.shown} : Log{});
    }
    // Both hits of the loop add a row, whether the list was hidden or visible. The refused call
    // before the list existed adds none.
    EXPECT_EQ(pList->GetGrid().GetRowCount(), iRows + 2);
    EXPECT_EQ(CString(pList->GetGrid().GetItemText(1, 6)), CString(L"主力监控"));
    // A hit without merchandise is refused even though the list is there to take it.
    EXPECT_FALSE(frame->AddMonitorAlarm(nullptr, Trade, 10.f, 3000.f, L"主力监控"));
    // The pointer is put back before the window is destroyed. The list deletes itself with its
    // window, and the frame would otherwise be left with a pointer to a deleted object.
    frame->m_pDlgAlarm = pOld;
    pList->DestroyWindow();
    platform::test::Pump();
}
