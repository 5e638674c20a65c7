// The frame's main-menu analysis actions: market and indicator menus built in code, the
// renamed feature entries, the arbitrage dialog, automatic page turning, the market radar's
// alarm, the K-line with a side panel, broker names, the user-block entries, copying and
// pasting a view and the page's group lock. A menu's state pass runs none of the actions.
#include "app/session_support.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarView.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/UserBlockManager.h"
#include "common/SpecialMenuCaptions.h"
#include "commonlib/EtcConfig.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"
#include "ctrlpack/FaceScheme.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/hk/IoViewBigLucky.h"
#include "ioview/hk/IoViewHKBuySellData.h"
#include "ioview/hk/IoViewHKBuySellInfo.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewSingleReportEx.h"
#include "ioview/panels/IoViewSmLucky.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/report/IoViewReportArbitrage.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Turns a wide string into UTF-8 so that it can be logged and compared with the narrow literals in
// this file. The converter is a temporary; the returned string copies its buffer before it goes
// away.
std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

// The log the tests compare against: MenuFrame's overrides append one string per call, in call
// order. It is global, so a test clears it between steps, and Settle clears it after setup work.
std::vector<std::string> g_calls;

void Call(const std::string& s)
{
    g_calls.push_back(s);
}

using Calls = std::vector<std::string>;
using Cmd = CMainFrame::MenuActionCmd;

// Keeps a command under test from restarting the test process.
struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// Arbitrage records the frame only passes on.
char g_arbitrageA, g_arbitrageB;
// Two distinct addresses that pass as records. There is no CArbitrage behind them, so they may be
// compared and handed on but never dereferenced.
CArbitrage* const kArbitrageA = reinterpret_cast<CArbitrage*>(&g_arbitrageA);
CArbitrage* const kArbitrageB = reinterpret_cast<CArbitrage*>(&g_arbitrageB);

// Acts as a list with a selected row; the plain CIoViewReportArbitrage serves as the list without
// a selection.
struct SelectedArbitrageReport : CIoViewReportArbitrage {
    CArbitrage* GetSelectedArbitrage() override { return kArbitrageA; }
};

// A quote list whose start question is answered yes.
struct YesReport : CIoViewReport {
    int AskStartAutoPage() override { return IDYES; }
};

// A view that records the call after a paste.
struct PastedView : CIoViewBase {
    IOVIEW_PLAIN_OPERATIONS()
    int pasted = 0;
    void AdditionalAfterPaste() override { ++pasted; }
};

// The frame under test with its outward steps replaced. An override logs its name and arguments to
// g_calls and returns the answer a test put in one of the public fields, so the command routing
// and decisions of CMainFrame run for real while dialogs, pages and sounds don't. A test sets the
// answers, sends a command and compares the log.
class MenuFrame : public CMainFrame {
public:
    using CMainFrame::MenuActionCmd;
    CString userId = L"42";
    std::set<CString> shownIndexes;           // IsIndexInActiveKLine
    bool showWithMerch = false;               // TryShowIoViewWithMerch's answer
    CIoViewBase* createdView = nullptr;       // ShowOrCreateIoView's answer
    std::map<CString, DWORD> formulas;        // GetFomularFlags
    std::map<UINT, DWORD> selectTypes;        // GetSelectStockTypeByCmd
    DWORD currentSelectTypes = 0;
    INT_PTR arbitrageAnswer = IDCANCEL;
    CArbitrage* chartArbitrage = nullptr;
    bool inputOk = true;
    CString inputText;
    CString inputShown;                       // what the input dialog was given
    // Pending alarms, taken from the front one at a time.
    std::vector<T_MarketRadarAlarm> alarms;
    bool captionTab = false;
    // While set, GetCenterManager answers null, which stands for a frame without any merchandise
    // data. When clear, the real manager is returned.
    bool noCenter = false;
    CWnd* brokerView = nullptr;
    CIoViewBase* pastedView = nullptr;        // CreateIoViewFromXml's answer
    std::string pastedXml;

    bool ShowPageTab(const CString& p, const CString& t) override
    {
        Call("page-tab:" + U8(p) + "," + U8(t));
        return true;
    }
    bool ShowReportInPage(const CString& p, const CString& t, int k, int id) override
    {
        Call("report:" + U8(p) + "," + U8(t) + "," + std::to_string(k) + "," + std::to_string(id));
        return true;
    }
    bool OpenCfmByName(const CString& StrName) override
    {
        Call("page:" + U8(StrName));
        return true;
    }
    void ToggleOptionAlarmDialog() override { Call("option-alarm"); }
    void ToggleOptionMonitorDialog() override { Call("option-monitor"); }
    void ShowWebDialog(const CString& t, const CString& tt, const CString& url, int w, int h) override
    {
        Call("web:" + U8(t) + "," + U8(tt) + "," + U8(url) + "," + std::to_string(w) + "x" + std::to_string(h));
    }
    CString GetWebUserId() const override { return userId; }
    void ShowToast(const CString& s) override { Call("toast:" + U8(s)); }
    bool IsIndexInActiveKLine(const CString& n, int) const override { return shownIndexes.count(n) != 0; }
    bool TryShowIoViewWithMerch(int t) override
    {
        Call("try-show:" + std::to_string(t));
        return showWithMerch;
    }
    // Only the type and the first flag reach the log; the other five flags are not checked by any
    // test that uses it.
    CIoViewBase* ShowOrCreateIoView(int t, bool c, bool, bool, bool, bool, bool) override
    {
        Call("show-or-create:" + std::to_string(t) + "," + std::to_string(c));
        return createdView;
    }
    void ShowStelmarIndex(CIoViewKLine*) override { Call("stelmar"); }
    void ShowFalcorIndex(CIoViewKLine*) override { Call("falcor"); }
    void AddShowIndex(CIoViewBase*, const CString& n, int a, int b, int c) override
    {
        // The three numbers are written without separators: 0, 1 and 1 appear as "011".
        Call("add-index:" + U8(n) + "," + std::to_string(a) + std::to_string(b) + std::to_string(c));
    }
    void ReplaceIndex(CIoViewKLine*, const CString& n, const CString& r) override
    {
        Call("replace-index:" + U8(n) + "," + U8(r));
    }
    // False means that the formula is unknown, and f is then left as the caller had it.
    bool GetFomularFlags(const CString& n, DWORD& f) const override
    {
        auto it = formulas.find(n);
        if (it == formulas.end())
            return false;
        f = it->second;
        return true;
    }
    void BringIoViewToFront(CIoViewBase*) override { Call("front"); }
    bool GetSelectStockTypeByCmd(UINT id, DWORD& b) const override
    {
        auto it = selectTypes.find(id);
        if (it == selectTypes.end())
            return false;
        b = it->second;
        return true;
    }
    DWORD GetStockSelectTypes() const override { return currentSelectTypes; }
    void SetStockSelectTypes(DWORD t, int k) override { Call("select:" + std::to_string(t) + "," + std::to_string(k)); }
    CArbitrage* GetChartArbitrage(CIoViewBase*) override { return chartArbitrage; }
    INT_PTR RunArbitrageDlg(BOOL bNew, CArbitrage* p) override
    {
        Call("arbitrage-dlg:" + std::to_string(bNew) + "," +
             (p == kArbitrageA ? "A" : p == kArbitrageB ? "B" : p ? "?" : "null"));
        return arbitrageAnswer;
    }
    void OnOpenViewCommand(UINT nID) override { Call("open-view:" + std::to_string(nID)); }
    bool RunInputShowNameDlg(CString& v, const CString& prompt, const CString& title) override
    {
        // Taken before the answer overwrites v, so it holds the text the dialog would open with. A
        // cancelled dialog leaves v as it was.
        inputShown = v;
        Call("input:" + U8(prompt) + "," + U8(title));
        if (inputOk)
            v = inputText;
        return inputOk;
    }
    // Removes the alarm it hands out, so a second command finds nothing unless the test queues
    // another.
    bool TakeMarketRadarAlarm(T_MarketRadarAlarm& a) override
    {
        if (alarms.empty())
            return false;
        a = alarms.front();
        alarms.erase(alarms.begin());
        return true;
    }
    void PlayAlarmBeep() override { Call("beep"); }
    void PlayAlarmSound(const CString& f) override { Call("sound:" + U8(f)); }
    bool HasCaptionTab(const CString& c) const override { return captionTab && c == L"A股k线"; }
    bool ShowMerchChart(int iCommand, const CString& code, int market, int flag) override
    {
        Call("chart:" + std::to_string(iCommand) + "," + U8(code) + "," + std::to_string(market) + "," +
             std::to_string(flag));
        return true;
    }
    void ActivateIoViewTabByRuntimeClass(CMPIChildFrame*, LPCTSTR c) override { Call("tab:" + U8(c)); }
    CAbsCenterManager* GetCenterManager() const override { return noCenter ? nullptr : CMainFrame::GetCenterManager(); }
    CWnd* GetBrokerBuySellView() const override { return brokerView; }
    CIoViewBase* CreateIoViewFromXml(int t, int f, CIoViewManager* m, TiXmlElement* e, int f2) override
    {
        // The element and its attribute may each be missing; both cases are logged as text instead
        // of passing a null pointer to std::string.
        const char* type = e ? e->Attribute("IoViewType") : nullptr;
        Call("from-xml:" + std::to_string(t) + "," + std::to_string(f) + "," + std::to_string(f2) + "," +
             (m ? "manager" : "null") + "," + (e ? e->Value() : "null") + "," + (type ? type : ""));
        return pastedView;
    }
};

// Opens a MenuFrame on a blank page, with helpers to put one view into the page, send a command
// and collect what was posted. Several singletons are changed by the tests, so TearDown resets
// them before the next fixture starts.
struct MenusFixture : ::testing::Test {
    NoRestartApp app;
    CAbsCenterManager* center = nullptr;
    MenuFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    fs::path home;

    void SetUp() override
    {
        home = apptest::UseTestHome("menus");
        // The configuration store is a singleton and may still hold values read for an earlier
        // test; it is read again now that the home directory has changed.
        CEtcXmlConfig::Instance()->Reload();

        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"menususer", center, frame, hFrame, page, host));
        // Opening the frame can already log calls and post commands; the tests start with neither.
        Settle();
    }

    void TearDown() override
    {
        // The captions and the view table belong to singletons and would otherwise reach the next
        // test. They are taken away while the frame still exists.
        CSpecialMenuCaptions::Instance()->SetMenuTexts({});
        CFaceScheme::SetIoViewObjects(0, nullptr);
        if (frame && ::IsWindow(hFrame)) {
            // The broker view is a local of a test body and is gone by now, so the frame must not
            // reach it while it closes.
            frame->brokerView = nullptr;
            frame->DestroyWindow();
        }
        apptest::EndOfflineSession(app, center);
        // The roots are cleared and the store is read again before the directory goes, so later
        // code doesn't go on with this test's paths and settings.
        CPathFactory::SetRootsForTest(L"", L"");
        CEtcXmlConfig::Instance()->Reload();
        // With an error code the removal doesn't throw; a file that can't be deleted doesn't fail
        // the test.
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }

    // The order matters: pumping runs handlers that may log calls or post further commands, so the
    // queue is emptied after it and the log last.
    void Settle()
    {
        platform::test::Pump();
        TakePosted();
        g_calls.clear();
    }

    // The view becomes the only and active view of the page's pane (owned by it); null
    // empties the pane.
    template <class V>
    V* Activate(V* pView)
    {
        CIoViewManager& manager = host->GetIoViewManager();
        manager.DeleteAllIoViews();
        if (pView) {
            EXPECT_TRUE(manager.AddIoView(pView));
            manager.SetCurTab(0);
            manager.ShowCurTabIoView();
        }
        Settle();
        return pView;
    }

    struct Posted {
        HWND hwnd;
        UINT id;
    };
    // Takes the waiting WM_COMMAND messages of the thread's windows out of the queue without
    // dispatching them. A test can thus see that a command was posted, and to which window, while
    // the command itself never runs.
    std::vector<Posted> TakePosted()
    {
        std::vector<Posted> posted;
        MSG m;
        while (::PeekMessageW(&m, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            posted.push_back({m.hwnd, UINT(LOWORD(m.wParam))});
        return posted;
    }

    // Sent, not posted: the handler has finished when this returns, so g_calls can be read at
    // once. What the handler posted is still in the queue for TakePosted.
    void Command(UINT nID) { ::SendMessageW(hFrame, WM_COMMAND, MAKEWPARAM(nID, 0), 0); }

    // The first merchandise in list order, skipping markets without any. A negative breed accepts
    // every breed; null means that nothing matched.
    CMerch* FirstMerch(int iBreed = -1)
    {
        CMerchManager* mm = center->GetMerchManager();
        for (INT_PTR b = 0; b < mm->m_BreedListPtr.GetSize(); ++b) {
            CBreed* breed = mm->m_BreedListPtr[b];
            if (iBreed >= 0 && breed->m_iBreedId != iBreed)
                continue;
            for (INT_PTR m = 0; m < breed->m_MarketListPtr.GetSize(); ++m)
                if (breed->m_MarketListPtr[m]->m_MerchsPtr.GetSize() > 0)
                    return breed->m_MarketListPtr[m]->m_MerchsPtr[0];
        }
        return nullptr;
    }

    // The Shanghai exchange's "600000" in the embedded market; null when it has none.
    CMerch* Shanghai600000()
    {
        CMerchManager* mm = center->GetMerchManager();
        for (INT_PTR b = 0; b < mm->m_BreedListPtr.GetSize(); ++b) {
            CBreed* breed = mm->m_BreedListPtr[b];
            if (breed->m_iBreedId != 0)
                continue;
            for (INT_PTR m = 0; m < breed->m_MarketListPtr.GetSize(); ++m)
                if (CMerch* p = mm->FindMerch(L"600000", breed->m_MarketListPtr[m]->GetMarketId()))
                    return p;
        }
        return nullptr;
    }

    // A menu entry made without the configuration. kind and market are the two numbers that come
    // back at the end of a "report:" log line.
    static CMainFrame::T_QuoteMenuItem Item(UINT id, const wchar_t* page, const wchar_t* tab, int kind, int market)
    {
        CMainFrame::T_QuoteMenuItem it;
        it.m_uCommandId = id;
        it.m_StrCfmName = page;
        it.m_StrVirtualId = tab;
        it.m_iMarketType = kind;
        it.m_iMarketId = market;
        return it;
    }

    // Writes the three lists directly, with gaps between the ids on purpose: 2105 is the second
    // group, so a lookup by position instead of by id would miss it.
    void FillMarketMenus()
    {
        frame->m_aMarketMenuGroups = {Item(2100, L"HangQing", L"沪深", 0, -1), Item(2105, L"GangGu", L"港股", 0, -1)};
        frame->m_aMarketMenuItemsCN = {Item(2200, L"HangQing", L"沪深", 1, 1000), Item(2298, L"BanKuai", L"概念", 2, 7)};
        frame->m_aMarketMenuItems = {Item(2850, L"GangGu", L"主板", 1, 2001), Item(2900, L"QiHuo", L"上期", 3, 5),
                                     Item(2970, L"QuanQiu", L"指数", 1, 9000)};
    }
};

// ---- market menus ---------------------------------------------------------------------------------------

TEST_F(MenusFixture, MarketMenuIdsReachTheirPageAndTab)
{
    FillMarketMenus();
    // Group ids show a page and tab, while entry ids show a report with the entry's kind and
    // market. The ids in the gaps, 2101, 2201 and 2870, must do nothing.
    const struct {
        UINT id;
        Calls calls;
    } cases[] = {
        {2100, {"page-tab:HangQing,沪深"}},
        {2105, {"page-tab:GangGu,港股"}},
        {2101, {}},  // no entry of the menu
        {2200, {"report:HangQing,沪深,1,1000"}},
        {2298, {"report:BanKuai,概念,2,7"}},
        {2201, {}},
        {2850, {"report:GangGu,主板,1,2001"}},
        {2900, {"report:QiHuo,上期,3,5"}},
        {2970, {"report:QuanQiu,指数,1,9000"}},
        {2870, {}},
    };
    for (const auto& c : cases) {
        Command(c.id);
        EXPECT_EQ(g_calls, c.calls) << c.id;
        g_calls.clear();
    }
    // Each lookup answers only for its own range, even for an entry listed elsewhere.
    CMainFrame::T_QuoteMenuItem out;
    // 2150 now stands in the list that GetMarketMenuItem searches, but outside the ids it answers
    // for, so it is still refused. In the same way 2200 is found by the CN lookup and not by the
    // group lookup.
    frame->m_aMarketMenuItems.push_back(Item(2150, L"X", L"Y", 1, 1));
    EXPECT_FALSE(frame->GetMarketMenuItem(2150, out));
    EXPECT_TRUE(frame->GetMarketMenuItemCN(2200, out));
    EXPECT_EQ(out.m_iMarketId, 1000);
    EXPECT_FALSE(frame->FindMarketMenuItemById(2200, out));
}

// ---- indicator shortcuts --------------------------------------------------------------------------------

TEST_F(MenusFixture, IndicatorShortcutCodesRunTheirActions)
{
    CUrlConfig::Instance()->SetUrl(L"expertsPoint", L"https://experts.example.com/p");
    enum class View { None, KLine, Report };
    // The code is matched whatever its letter case, as "zsyl" and "ZSYL" or "GbTb" show. With kind
    // 0 or 1 it opens a page, dialog or web address, and an unknown code only shows a toast. With
    // kind 5 it acts on a K-line view: "MACD" is added there under the shortcut's name, "名称MACD",
    // and does nothing on a report.
    const struct {
        const wchar_t* code;
        int kind;
        View view;
        const wchar_t* userId;
        Calls calls;
    } cases[] = {
        {L"zsyl", 0, View::None, L"42", {"page:ZhiShuYiLan"}},
        {L"ZSYL", 1, View::None, L"42", {"page:ZhiShuYiLan"}},
        {L"flzz", 0, View::None, L"42", {"page:FalcorZhuiZong"}},
        {L"GbTb", 0, View::None, L"42", {"page:GuangBiaoTongBu"}},
        {L"VTLGGBK", 0, View::None, L"42", {"page:VortelGangGuBanKuai"}},
        {L"qztl", 0, View::None, L"42", {"page:QiZhiTaoLi"}},
        {L"QQYJ", 0, View::None, L"42", {"option-alarm"}},
        {L"spjc", 0, View::None, L"42", {"option-monitor"}},
        {L"ZJSD", 0, View::None, L"42", {"web:专家视点,專家視點,https://experts.example.com/p,1203x741"}},
        {L"ZJSD", 0, View::None, L"", {}},  // no user (offline login): nothing
        {L"XYZ", 0, View::None, L"42", {"toast:名称XYZ"}},
        // K-line indicators need a K-line view
        {L"ZIRO", 5, View::KLine, L"42", {"stelmar"}},
        {L"Falcor", 5, View::KLine, L"42", {"falcor"}},
        {L"MACD", 5, View::KLine, L"42", {"add-index:名称MACD,000"}},
        {L"MACD", 5, View::Report, L"42", {}},
        {L"ZSYL", 5, View::None, L"42", {}},
    };
    for (const auto& c : cases) {
        if (c.view == View::KLine)
            Activate(new CIoViewKLine);
        else if (c.view == View::Report)
            Activate(new CIoViewReport);
        else
            Activate<CIoViewBase>(nullptr);
        frame->userId = c.userId;
        // Leaves 2560 as the sole shortcut, so that 2561 is certain to have no entry.
        frame->m_mapIndexShortcuts.clear();
        frame->m_mapIndexShortcuts[2560] = {CString(L"名称") + c.code, c.code, c.kind};
        Command(2560);
        EXPECT_EQ(g_calls, c.calls) << U8(c.code) << " kind " << c.kind;
        g_calls.clear();
        Command(2561);  // not in the map
        EXPECT_TRUE(g_calls.empty());
    }
    // The user is set again and the address is emptied, so the missing address is the one reason
    // left for nothing to happen.
    CUrlConfig::Instance()->SetUrl(L"expertsPoint", L"");
    frame->userId = L"42";
    frame->m_mapIndexShortcuts[2560] = {L"专家", L"ZJSD", 0};
    Command(2560);
    EXPECT_TRUE(g_calls.empty()) << "no configured address";
}

// ---- renamed feature entries ------------------------------------------------------------------------------

TEST_F(MenusFixture, SpecialCaptionsRunOnlyWithACaption)
{
    CIoViewKLine* kline = Activate(new CIoViewKLine);
    Command(35107);
    Command(35125);
    EXPECT_TRUE(g_calls.empty()) << "no caption: nothing";

    CSpecialMenuCaptions::Instance()->SetMenuTexts({{35107, L"MACD"}, {35108, L"BOLL"}, {35125, L"短线精灵"},
                                                    {35126, L"波段"}});
    // The fake hands back the view that is already active, so the steps that follow have a K-line
    // view to work on.
    frame->createdView = kline;
    // Not shown yet: added, the view is brought to the front.
    Command(35107);
    EXPECT_EQ(g_calls, (Calls{"try-show:33352", "show-or-create:33352,1", "add-index:MACD,011", "front"}));
    g_calls.clear();
    // Shown: replaced, "MA" for a main-chart formula, "MACD" for the others.
    frame->shownIndexes = {L"MACD", L"BOLL"};
    // BOLL carries the flag 0x100000 and replaces "MA"; MACD has no flags and replaces "MACD".
    // Both are listed as shown, which is what selects replacing over adding.
    frame->formulas = {{L"MACD", 0}, {L"BOLL", 0x100000}};
    Command(35107);
    Command(35108);
    EXPECT_EQ(g_calls, (Calls{"try-show:33352", "show-or-create:33352,1", "replace-index:MACD,MACD", "front",
                              "try-show:33352", "show-or-create:33352,1", "replace-index:BOLL,MA", "front"}));
    g_calls.clear();
    // Shown without a formula: nothing replaced.
    frame->formulas.clear();
    Command(35107);
    EXPECT_EQ(g_calls, (Calls{"try-show:33352", "show-or-create:33352,1", "front"}));
    g_calls.clear();
    // A K-line page already shown for the merchandise: no new view is made.
    frame->showWithMerch = true;
    Command(35107);
    EXPECT_EQ(g_calls, (Calls{"try-show:33352", "front"}));
    g_calls.clear();
    // No K-line view results: nothing more.
    frame->showWithMerch = false;
    // Both sources of a K-line view are removed, the answer of ShowOrCreateIoView and the active
    // view. The log then ends after the attempt, without "front".
    frame->createdView = nullptr;
    Activate<CIoViewBase>(nullptr);
    Command(35107);
    EXPECT_EQ(g_calls, (Calls{"try-show:33352", "show-or-create:33352,1"}));
    g_calls.clear();

    // Selection entries: the smart-selection page, the id's type (8 when unknown), kind 1.
    frame->selectTypes = {{35126, 16}};
    Command(35125);
    Command(35126);
    EXPECT_EQ(g_calls, (Calls{"page:智能选股", "select:8,1", "page:智能选股", "select:16,1"}));
}

// A command-state probe: what the state entries set.
struct StateProbe : CCmdUI {
    int check = -1;
    int enabled = -1;
    void Enable(BOOL b) override { enabled = b ? 1 : 0; }
    void SetCheck(int n) override { check = n; }
};

TEST_F(MenusFixture, SpecialCaptionStateChecksShownIndicatorsAndCurrentSelections)
{
    CSpecialMenuCaptions::Instance()->SetMenuTexts({{35107, L"MACD"}, {35108, L"KDJ"}});
    frame->shownIndexes = {L"MACD"};
    frame->selectTypes = {{35126, 16}};
    // The current selection is 24, both bits set. 35126 matches through 16; 35125 and 35140 are
    // not in the map, count as 8 and match too. 35109 has no caption and stays unchecked, yet
    // enabled.
    frame->currentSelectTypes = 16 | 8;
    const struct {
        UINT id;
        int check;
    } cases[] = {{35107, 1}, {35108, 0}, {35109, 0}, {35126, 1}, {35125, 1} /* unknown: 8 */, {35140, 1}};
    for (const auto& c : cases) {
        StateProbe probe;
        probe.m_nID = c.id;
        probe.m_nIndex = 0;
        probe.m_nIndexMax = 1;
        // The update notification takes the same route through the frame as a command but asks for
        // the state only. That is why the log can be checked for being empty at the end.
        frame->OnCmdMsg(c.id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        EXPECT_EQ(probe.check, c.check) << c.id;
        EXPECT_EQ(probe.enabled, 1) << c.id;
    }
    // With bit 8 gone, the entry of unknown type has to lose its check: 16 & 8 is 0.
    frame->currentSelectTypes = 16;
    StateProbe probe;
    probe.m_nID = 35125;
    frame->OnCmdMsg(35125, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    EXPECT_EQ(probe.check, 0);
    EXPECT_TRUE(g_calls.empty()) << "state entries run no action";
}

// A menu that pops up asks every item's state; none of the built-in menus' actions may run.
TEST_F(MenusFixture, MenuPopupRunsNoActionOfItsItems)
{
    FillMarketMenus();
    frame->m_mapIndexShortcuts[2551] = {L"指数一览", L"ZSYL", 0};
    CSpecialMenuCaptions::Instance()->SetMenuTexts({{35107, L"MACD"}, {35125, L"短线精灵"}});
    frame->shownIndexes = {L"MACD"};
    // This list would start turning pages without asking. If the state pass ran that command by
    // mistake, IsAutoPaging below would show it.
    CIoViewReport* report = Activate(new YesReport);

    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    for (UINT id : {2100u, 2200u, 2850u, 2900u, 2970u, 2551u, 35107u, 35125u, 46028u})
        popup.AppendMenu(MF_STRING, id, L"item");
    // What Windows sends before a popup is shown. The frame answers by asking for the state of the
    // menu's items, so the menu never has to appear on screen.
    frame->SendMessage(WM_INITMENUPOPUP, WPARAM(popup.GetSafeHmenu()), 0);
    platform::test::Pump();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(report->IsAutoPaging());
    // The states are set all the same.
    EXPECT_TRUE(popup.GetMenuState(35107, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(popup.GetMenuState(46028, MF_BYCOMMAND) & MF_CHECKED);
    popup.DestroyMenu();

    // The same ids as commands run.
    Command(2551);
    Command(2100);
    EXPECT_EQ(g_calls, (Calls{"page:ZhiShuYiLan", "page-tab:HangQing,沪深"}));
}

// ---- arbitrage ------------------------------------------------------------------------------------------------

TEST_F(MenusFixture, ArbitrageDialogEditsTheActiveArbitrageOrDefinesANewOne)
{
    enum class View { None, Report, SelectedReport, Chart };
    // With no arbitrage to edit, the dialog gets 1 and null, and view 33399 opens only after IDOK.
    // With a selected row or a chart's record it gets 0 and that record, and no view opens even
    // after IDOK. The three command ids behave alike.
    const struct {
        UINT cmd;
        View view;
        INT_PTR answer;
        Calls calls;
    } cases[] = {
        {2302, View::None, IDOK, {"arbitrage-dlg:1,null", "open-view:33399"}},
        {46079, View::None, IDCANCEL, {"arbitrage-dlg:1,null"}},
        {46894, View::Report, IDOK, {"arbitrage-dlg:1,null", "open-view:33399"}},  // no row selected
        {2302, View::SelectedReport, IDOK, {"arbitrage-dlg:0,A"}},
        {46894, View::Chart, IDOK, {"arbitrage-dlg:0,B"}},
        {46079, View::Chart, IDCANCEL, {"arbitrage-dlg:0,B"}},
    };
    for (const auto& c : cases) {
        // The fake answers for whatever view is active, so a record left from a chart case would
        // turn the next case into an edit.
        frame->chartArbitrage = nullptr;
        switch (c.view) {
        case View::None: Activate<CIoViewBase>(nullptr); break;
        case View::Report: Activate(new CIoViewReportArbitrage); break;
        case View::SelectedReport: Activate(new SelectedArbitrageReport); break;
        case View::Chart:
            Activate(new CIoViewKLine);
            frame->chartArbitrage = kArbitrageB;
            break;
        }
        frame->arbitrageAnswer = c.answer;
        Command(c.cmd);
        EXPECT_EQ(g_calls, c.calls) << c.cmd << " view " << int(c.view);
        g_calls.clear();
    }
}

// ---- automatic page turning ------------------------------------------------------------------------------------

TEST_F(MenusFixture, AutoPagePeriodAcceptsFourToSixtySeconds)
{
    CIoViewReport::SetAutoPagePeriod(10);
    ASSERT_EQ(CIoViewReport::GetAutoPagePeriod(), 10);
    // The rows build on one another, since a rejected input keeps the period of the row before. 61
    // leaves 10, 4 is taken, 60 is taken, and "abc", 3, 0 and -5 all leave 60. The limits 4 and 60
    // are themselves accepted.
    const struct {
        const wchar_t* input;
        int period;
        bool rejected;
    } cases[] = {
        {L"61", 10, true}, {L"4", 4, false}, {L"60", 60, false}, {L"abc", 60, true},
        {L"3", 60, true},  {L"0", 60, true}, {L"-5", 60, true},  {L"15", 15, false},
    };
    for (const auto& c : cases) {
        // Read before the command, because the dialog has to open with the old period even when
        // the input then changes it.
        const int before = CIoViewReport::GetAutoPagePeriod();
        frame->inputText = c.input;
        Command(Cmd::AutoPagePeriod);
        Calls expected{"input:请输入自动翻页时间[4-60秒],自动翻页时间设置"};
        if (c.rejected)
            expected.push_back("toast:您输入的时间不符合要求，被忽略!");
        EXPECT_EQ(g_calls, expected) << U8(c.input);
        EXPECT_EQ(U8(frame->inputShown), std::to_string(before)) << "the dialog shows the current period";
        EXPECT_EQ(CIoViewReport::GetAutoPagePeriod(), c.period) << U8(c.input);
        g_calls.clear();
    }
    // Kept in the etc configuration: read back after the store is read again.
    CEtcXmlConfig::Instance()->Reload();
    EXPECT_EQ(CIoViewReport::GetAutoPagePeriod(), 15);
    // A cancelled dialog changes nothing.
    frame->inputOk = false;
    frame->inputText = L"30";
    Command(Cmd::AutoPagePeriod);
    EXPECT_EQ(CIoViewReport::GetAutoPagePeriod(), 15);
    // One call is the dialog itself; a second would be the toast for a rejected value, which a
    // cancel must not cause.
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(MenusFixture, AutoPageCommandStartsAndStopsTheActiveList)
{
    // The countdown of a started list begins at the full period, which the 6 is compared with
    // below.
    CIoViewReport::SetAutoPagePeriod(6);
    Command(Cmd::AutoPage);  // no list: nothing
    YesReport* report = Activate(new YesReport);
    // Asks for the check mark by an update notification, so reading the state doesn't toggle the
    // paging it reports on.
    auto checked = [&] {
        StateProbe probe;
        probe.m_nID = Cmd::AutoPage;
        frame->OnCmdMsg(Cmd::AutoPage, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        return probe.check;
    };
    EXPECT_EQ(checked(), 0);
    Command(Cmd::AutoPage);
    EXPECT_TRUE(report->IsAutoPaging());
    EXPECT_EQ(report->GetAutoPageCountdown(), 6);
    EXPECT_EQ(checked(), 1);
    Command(Cmd::AutoPage);
    EXPECT_FALSE(report->IsAutoPaging());
    EXPECT_EQ(checked(), 0);
}

// ---- market radar ----------------------------------------------------------------------------------------------

TEST_F(MenusFixture, MarketRadarAlarmSoundsAndOpensTheListWhenAsked)
{
    // Sound and list are decided separately. Kind 1 beeps without a file, kind 2 plays the file
    // and stays silent without a name, and kind 0 is silent even with one. The last row still
    // opens the list although nothing sounds.
    const struct {
        int kind;
        const wchar_t* file;
        bool list;
        Calls calls;
    } cases[] = {
        {1, L"", false, {"beep"}},
        {2, L"/snd/radar.wav", true, {"sound:/snd/radar.wav"}},
        {2, L"", false, {}},
        {0, L"/snd/radar.wav", true, {}},
    };
    for (const auto& c : cases) {
        CMainFrame::T_MarketRadarAlarm a;
        a.m_iSoundKind = c.kind;
        a.m_StrSoundFile = c.file;
        a.m_bShowList = c.list;
        frame->alarms = {a};
        Command(Cmd::MarketRadarAlarm);
        EXPECT_EQ(g_calls, c.calls) << c.kind;
        // The list is asked for by a posted command. Taking it from the queue keeps it from
        // running and leaves nothing over for the next row.
        const auto posted = TakePosted();
        // Fatal on a mismatch, because posted[0] is read next.
        ASSERT_EQ(posted.size(), c.list ? 1u : 0u);
        if (c.list) {
            EXPECT_EQ(posted[0].hwnd, hFrame);
            EXPECT_EQ(posted[0].id, 46021u);
        }
        g_calls.clear();
    }
    // The last row's alarm was removed when it was handled, so the queue is empty here.
    Command(Cmd::MarketRadarAlarm);  // nothing pending
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(TakePosted().empty());
}

// ---- K-line with a side panel -----------------------------------------------------------------------------------

TEST_F(MenusFixture, KLineWithPanelUsesTheSelectedMerchWhateverTheCaptionTabs)
{
    // No merchandise known at all (no merchandise directory): nothing.
    frame->noCenter = true;
    Command(Cmd::KLineChouMa);
    EXPECT_TRUE(g_calls.empty());
    frame->noCenter = false;

    // The active view's merchandise, with the "A股k线" tab and without it.
    CMerch* merch = FirstMerch();
    ASSERT_NE(merch, nullptr);
    CIoViewBase* view = Activate(new CIoViewReport);
    // Gives the view its merchandise directly, without a row being selected; with null, as further
    // down, the view has none.
    view->OnVDataMerchChanged(-1, CString(), merch);
    // The expected chart call: view type 33352, the code and market of the merchandise, and flag
    // 1. For a code 000001 in market 1001 it would read "chart:33352,000001,1001,1".
    const std::string chart = "chart:33352," + U8(merch->GetCode()) + "," + std::to_string(merch->GetMarketId()) + ",1";
    for (bool tab : {true, false}) {
        SCOPED_TRACE(tab);
        frame->captionTab = tab;
        Command(Cmd::KLineCapitalFlow);
        // The chart has to come first, then the side panel's tab is activated by the name of its
        // runtime class.
        EXPECT_EQ(g_calls, (Calls{chart, "tab:CIoViewWebCapitalFlow"}));
        g_calls.clear();
        Command(Cmd::KLineChouMa);
        EXPECT_EQ(g_calls, (Calls{chart, "tab:CIoViewChouMa"}));
        g_calls.clear();
    }
    // No merchandise on the view: 600000 (of market 1, else Shanghai's) when the market lists it.
    view->OnVDataMerchChanged(-1, CString(), nullptr);
    Command(Cmd::KLineChouMa);
    // The expectation is worked out from the market data in use: market 1 is tried first, then
    // Shanghai. If neither lists 600000, the command has to do nothing, so the test holds for any
    // embedded market.
    CMerch* fallback = frame->FindMerch(L"600000", 1);
    if (!fallback)
        fallback = Shanghai600000();
    if (fallback)
        EXPECT_EQ(g_calls, (Calls{"chart:33352,600000," + std::to_string(fallback->GetMarketId()) + ",1",
                                  "tab:CIoViewChouMa"}));
    else
        EXPECT_TRUE(g_calls.empty());
}

// ---- broker names ----------------------------------------------------------------------------------------------

TEST_F(MenusFixture, BrokerNamesSwitchTheActivePanelAndTheBrokerDialogView)
{
    // The command toggles, from 0 to 1 and back. The view is deleted by the next Activate, so
    // single must not be used after that.
    auto* single = Activate(new CIoViewSingleReportEx);
    Command(Cmd::BrokerNames);
    EXPECT_EQ(single->GetDisplayMode(), 1);
    Command(Cmd::BrokerNames);
    EXPECT_EQ(single->GetDisplayMode(), 0);

    auto* big = Activate(new CIoViewBigLucky);
    // This panel starts with names shown, unlike the others here, so the first command hides them.
    EXPECT_TRUE(big->IsShowName());
    Command(Cmd::BrokerNames);
    EXPECT_FALSE(big->IsShowName());
    auto* small = Activate(new CIoViewSmLucky);
    Command(Cmd::BrokerNames);
    EXPECT_EQ(small->GetDisplayMode(), 1);

    // The broker dialog's view switches too, whatever the active view.
    CIoViewHKBuySellData broker;
    // The view is a local and not owned by a manager. The test therefore has to take it from the
    // frame and destroy its window itself before the scope ends.
    ASSERT_TRUE(broker.CreateEx(0, AfxRegisterWndClass(0), L"broker", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    frame->brokerView = &broker;
    auto* hk = Activate(new CIoViewHKBuySellInfo);
    Command(Cmd::BrokerNames);
    EXPECT_TRUE(hk->IsBrokerNameShown());
    EXPECT_TRUE(broker.IsBrokerNameShown());
    // The second toggle runs without an active view, which shows that the broker dialog's view
    // doesn't depend on one: it goes from shown back to hidden.
    Activate<CIoViewBase>(nullptr);
    Command(Cmd::BrokerNames);
    EXPECT_FALSE(broker.IsBrokerNameShown());
    frame->brokerView = nullptr;
    broker.DestroyWindow();
}

// ---- user blocks -----------------------------------------------------------------------------------------------

TEST_F(MenusFixture, UserBlockEntriesNeedAMerchAndABlockToRemoveFrom)
{
    // No active view, or one without a merchandise.
    Command(Cmd::AddToUserBlock);
    Command(Cmd::RemoveFromUserBlock);
    EXPECT_EQ(g_calls, (Calls{"toast:没有选定的商品", "toast:没有选定的商品"}));
    EXPECT_TRUE(TakePosted().empty());
    CIoViewBase* view = Activate(new CIoViewReport);
    Command(Cmd::RemoveFromUserBlock);
    EXPECT_EQ(g_calls, (Calls{"toast:没有选定的商品"}));
    EXPECT_TRUE(TakePosted().empty());
    g_calls.clear();

    // A merchandise in no user block.
    CUserBlockManager* blocks = CUserBlockManager::Instance();
    ASSERT_NE(blocks, nullptr);
    CMerch* merch = nullptr;
    CArray<CMerch*, CMerch*> all;
    // Searches the whole market for merchandise outside the user's blocks, since the embedded data
    // decides which that is. The loop stops at the first hit.
    center->GetMerchManager()->GetAllMerchs(all);
    for (INT_PTR i = 0; i < all.GetSize() && !merch; ++i)
        if (!blocks->GetBlock(all[i]))
            merch = all[i];
    ASSERT_NE(merch, nullptr);
    view->OnVDataMerchChanged(-1, CString(), merch);
    Command(Cmd::RemoveFromUserBlock);
    EXPECT_EQ(g_calls, (Calls{"toast:该商品不属于任何自选板块"}));
    EXPECT_TRUE(TakePosted().empty());
    g_calls.clear();

    // Adding is the view's (35149); removing is posted (35148) once the merchandise is in a block.
    Command(Cmd::AddToUserBlock);
    // The add command above only posted 35149, and nothing dispatches it here. The merchandise is
    // therefore put into a block directly, or the remove command would answer with the toast
    // again.
    ASSERT_TRUE(blocks->AddMerchToUserBlock(merch, blocks->GetUserOptionsBlockName(), 1, false, false));
    Command(Cmd::RemoveFromUserBlock);
    EXPECT_TRUE(g_calls.empty());
    const auto posted = TakePosted();
    // Both posts are collected together and come out in the order they were sent: 35149 for
    // adding, then 35148 for removing. Both go to the view's window, not to the frame.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].hwnd, view->GetSafeHwnd());
    EXPECT_EQ(posted[0].id, 35149u);
    EXPECT_EQ(posted[1].hwnd, view->GetSafeHwnd());
    EXPECT_EQ(posted[1].id, 35148u);
}

// ---- copy and paste a view --------------------------------------------------------------------------------------

TEST_F(MenusFixture, PasteCreatesAViewFromTheCopiedLayoutOnly)
{
    // Static, because the face scheme is given the table's address and TearDown takes it back only
    // after the test body has ended. The first entry has no runtime class, so it can't be the
    // match for a copied view.
    static T_IoViewObject table[] = {
        T_IoViewObject(33351, 0, FALSE, L"分时", L"分時", L"分时", L"", L"", L"IoViewTrend", 1, nullptr),
        T_IoViewObject(33358, 0, TRUE, L"报价表", L"報價表", L"报价表", L"", L"", L"IoViewReport", 2,
                       RUNTIME_CLASS(CIoViewReport)),
    };
    CFaceScheme::SetIoViewObjects(2, table);
    // A local that is never given to a manager; the frame gets it as the answer of
    // CreateIoViewFromXml and only has to notify it.
    PastedView pasted;
    frame->pastedView = &pasted;

    // Nothing copied.
    Command(Cmd::PasteIoView);
    EXPECT_TRUE(g_calls.empty());
    // Copied without an active view: still nothing to paste.
    Activate<CIoViewBase>(nullptr);
    Command(Cmd::CopyIoView);
    // -1 with an empty text is the state of nothing copied.
    EXPECT_EQ(frame->m_iCopiedIoViewType, -1);
    EXPECT_TRUE(frame->m_StrCopiedIoViewXml.IsEmpty());
    Command(Cmd::PasteIoView);
    EXPECT_TRUE(g_calls.empty());
    // A view of no listed type is not pasted either.
    Activate(new PastedView);
    Command(Cmd::CopyIoView);
    Command(Cmd::PasteIoView);
    EXPECT_TRUE(g_calls.empty());

    // A quote list (a kind of the listed class): its element is parsed and made into a view
    // in the active view's manager, which is told about the paste.
    Activate(new YesReport);
    Command(Cmd::CopyIoView);
    EXPECT_EQ(frame->m_iCopiedIoViewType, 33358);
    Command(Cmd::PasteIoView);
    EXPECT_EQ(g_calls, (Calls{"from-xml:33358,1,1,manager,IoView,IoViewReport"}));
    EXPECT_EQ(pasted.pasted, 1);
    g_calls.clear();

    // Without an active view the host view's manager takes it; a view not made is not told.
    Activate<CIoViewBase>(nullptr);
    // The copied text is still held, so one copy can be pasted again. The count stays at 1 because
    // no view came back to be told.
    frame->pastedView = nullptr;
    Command(Cmd::PasteIoView);
    EXPECT_EQ(g_calls, (Calls{"from-xml:33358,1,1,manager,IoView,IoViewReport"}));
    EXPECT_EQ(pasted.pasted, 1);
    g_calls.clear();

    // Text that does not parse creates nothing.
    frame->m_StrCopiedIoViewXml = L"<IoView IoViewType=";
    Command(Cmd::PasteIoView);
    EXPECT_TRUE(g_calls.empty());
}

// ---- the page's group lock ---------------------------------------------------------------------------------------

TEST_F(MenusFixture, ToggleLockGroupIdSwitchesThePageAndTellsItsManagers)
{
    // Only the user's own pages change their group lock.
    frame->ToggleLockGroupId();
    EXPECT_TRUE(page->IsLockGroupId());
    // Saving with a user folder set turns the open page into one of the user's own, and from then
    // on the toggle works. The lock must survive the save itself.
    CCfmManager::Instance().SetUserFolder(L"menususer");
    ASSERT_TRUE(CCfmManager::Instance().SaveActiveFrameAsCfm(L"LockPage"));
    ASSERT_TRUE(page->IsLockGroupId());
    frame->ToggleLockGroupId();
    EXPECT_FALSE(page->IsLockGroupId());
    // The page and its view manager each hold the lock, and the two have to change together in
    // both directions.
    EXPECT_FALSE(host->GetIoViewManager().IsLockGroupId());
    frame->ToggleLockGroupId();
    EXPECT_TRUE(page->IsLockGroupId());
    EXPECT_TRUE(host->GetIoViewManager().IsLockGroupId());
    // The page manager is a singleton; the folder is cleared so that later tests don't run with
    // this user.
    CCfmManager::Instance().SetUserFolder(L"");
}

} // namespace

// The ranking shortcuts and the market entries show their list in the active page's list (with
// no list there, a new page with one opens: see the keyboard spirit's tests).
TEST_F(MenusFixture, MarketsAndBlocksShowInTheActiveList)
{
    CIoViewReport* report = Activate(new CIoViewReport);
    ASSERT_TRUE(frame->ShowConfigBlockReport(2000, 0, 1));
    ASSERT_EQ(report->GetTabCount(), 1);
    EXPECT_EQ(report->GetTabInfo(0)->m_Block.m_eType, int(T_BlockDesc::EBTLogicBlock));
    EXPECT_EQ(report->GetTabInfo(0)->m_Block.m_iId, 2000);
    // Merchandise rows count from 1: further down, row 1 is compared with element 0 of the
    // market's list.
    EXPECT_NE(report->GetRowMerch(1), nullptr);
    frame->ShowBlockById(1);
    ASSERT_EQ(report->GetTabCount(), 1) << "a list without a tab class replaces its one tab";
    EXPECT_EQ(report->GetTabInfo(report->GetCurTab())->m_Block.m_eType, int(T_BlockDesc::EBTMarket));
    EXPECT_EQ(report->GetRowMerch(1), center->GetMerchManager()->FindMarket(1)->m_MerchsPtr[0]);
    // An unknown block is refused with false.
    EXPECT_FALSE(frame->ShowConfigBlockReport(-7, 0, 1));
}

// Enter in the list opens the selected row's trend; a repeated Enter does not.
TEST_F(MenusFixture, EnterInTheListOpensTheSelectedRowsTrend)
{
    CIoViewReport* report = Activate(new CIoViewReport);
    frame->ShowBlockById(1);
    Settle();
    CMerch* first = center->GetMerchManager()->FindMarket(1)->m_MerchsPtr[0];
    // 284 is 28 with bit 8 (256) set, the bit that marks an extended key in the key message, as
    // with Enter on the number pad. Both open the chart. A repeat count of 2 or another scan code
    // must not, even though the key code is VK_RETURN each time.
    const struct {
        UINT repeat, scan;
        bool opens;
    } cases[] = {{1, 28, true}, {1, 284, true}, {2, 28, false}, {1, 57, false}};
    for (const auto& c : cases) {
        g_calls.clear();
        report->TestKeyDown(VK_RETURN, c.repeat, c.scan);
        // Unlike the side-panel charts, this one is view type 33351 with flag 0; the 1 before it
        // is the market that ShowBlockById filled the list with.
        const std::string expected = "chart:33351," + U8(first->GetCode()) + ",1,0";
        EXPECT_EQ(g_calls == std::vector<std::string>{expected}, c.opens) << c.repeat << " " << c.scan;
    }
}
