// The frame's side of the messages from views, pages and workers: what each message makes
// the frame do, that every payload is freed (run under AddressSanitizer with leak detection
// a lost or twice-freed payload fails the run), page calls that only the service's own
// pages may make, addresses handed to the desktop only when they are web addresses, the
// user-block answers, the refresh window and the restart path.
#include "app/session_support.h"
#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "ioview/report/NewStockManager.h"
#include "app/MainFrmMsgs.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/PlexarView.h"
#include "business/BusinessCenter.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/CenterhubRecords.h"
#include "centerhub/UserBlockManager.h"
#include "cefclient/CefFunctionCall.h"
#include "cefclient/JsBridgeRegistry.h"
#include "common/ChooseStockState.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/Json.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/login/ClientRefreshDataDlg.h"
#include "ioview/base/CowBearState.h"
#include "ioview/base/IoViewGlobals.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewDynSelectStock.h"
#include "ioview/price/IoViewPrice.h"
#include "ioview/report/IoViewReportSelect.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/UiNotify.h"
#include "stores/SmartStockModelStore.h"
#include "stores/TodayStockArray.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Notes, box texts and expectations are compared as UTF-8 byte strings, so a CString passes
// through here before it is recorded or streamed into a gtest failure message.
std::string U8(const CString& s)
{
    return UnicodeToUtf8(s.GetString());
}

// A frame whose operations of later subsystems write to a log instead of acting.
class MsgFrame : public CMainFrame {
public:
    // Holds one note for each overridden operation, in call order. The tests compare the whole
    // vector, so an extra, a lost or a reordered action fails as well as a wrong one. Tests clear
    // it before the step they check.
    Log log;
    std::vector<std::string> logLines;  // the program's log
    // Addresses that got past the frame's own checks and reached ShellOpen. The override opens
    // nothing, so the size of this list tells whether the desktop would have been asked.
    std::vector<std::string> shellOpened;
    INT_PTR userBlockDialogs = 0;
    // Runs inside RunUserBlockManagerDialog, while the frame still counts the dialog as open. A
    // test uses it to make a second request at that moment. An empty function is skipped.
    std::function<void()> duringUserBlockDialog;

    // SendMessage to a window of the calling thread runs the handler before it returns. The
    // result, the notes and the release of the payload can therefore be checked on the next line,
    // without pumping messages.
    LRESULT Send(UINT m, WPARAM w = 0, LPARAM l = 0) { return SendMessage(m, w, l); }
    void Note(const std::string& s) { log.push_back(s); }
    using CMainFrame::FindDynSelectStockInActivePage;
    // The override below turns ApplyFaceSchemeToView into a note. The qualified call skips virtual
    // dispatch and runs the frame's real code, which the effect-range test needs.
    void ApplyFaceForReal(int a, CIoViewBase* p) { CMainFrame::ApplyFaceSchemeToView(a, p); }

    // Reports success without opening a page. Code that goes on after a successful open therefore
    // works on the page that is already active, which is how the strategy-name test can place its
    // own view there first.
    bool OpenCfmPage(const CString& s) override
    {
        Note("open-page " + U8(s));
        return true;
    }
    // The note shows three things: the kind, whether a message came along, and whether the target
    // is the frame itself. A call of kind 6 with no message and the frame as target gives
    // "keyboard 6 frame".
    void ShowKeyBoardDlg(MSG* pMsg, CWnd* pTarget, int iKind) override
    {
        Note("keyboard " + std::to_string(iKind) + (pMsg ? " msg" : "") + (pTarget == this ? " frame" : ""));
    }
    void PromptOfflineDataCompletion() override { Note("offline-prompt"); }

protected:
    void ShowMerchInActivePage(int m, const CString& c) override { Note("merch-in-page " + std::to_string(m) + " " + U8(c)); }
    bool ShowTimeSaleForActiveMerch() override
    {
        Note("time-sale");
        return true;
    }
    void ShowBlockByName(const CString& n, int k) override { Note("block-by-name " + U8(n) + " " + std::to_string(k)); }
    void OpenMerchPageByName(const CHotKey& k) override { Note("page-by-name " + U8(k.m_StrParam)); }
    void ShowBlockFromRecord(const CHotKey& k) override { Note("block-record " + U8(k.m_StrParam)); }
    int NotifyViewsGridHeaderChanged(int t) override
    {
        Note("grid-header " + std::to_string(t));
        return 0;
    }
    // Drops the view and keeps the number: 1 for applying a face, 0 for resetting it. Rows that
    // send these messages see the frame's decision without any view being restyled.
    void ApplyFaceSchemeToView(int a, CIoViewBase*) override { Note("face " + std::to_string(a)); }
    void ApplyFontsToUserCfms() override { Note("cfm-fonts"); }
    void ApplyFaceToUserCfms() override { Note("cfm-face"); }
    void UpdateSelfDrawBar() override { Note("selfdraw"); }
    void LaunchTradeProgram() override { Note("trade-program"); }
    void OpenStockModelPage(const CString& n, int k) override { Note("stock-model " + U8(n) + " " + std::to_string(k)); }
    void ShowNewsDetail(const CString& t, const CString& u) override { Note("news " + U8(t) + " " + U8(u)); }
    // The title is written between quotes, so an empty one is still visible in the expectation as
    // ''. Size and position follow the address as width x height and x,y.
    void OpenCommentWeb(const CString& u, int w, int h, int x, int y, const CString& t) override
    {
        Note("comment-web " + U8(u) + " " + std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(x) +
             "," + std::to_string(y) + " '" + U8(t) + "'");
    }
    void ShowUrlInPage(const CString& p, const CString& u, const CString& t, int f) override
    {
        Note("url-in-page " + U8(p) + " " + U8(u) + " '" + U8(t) + "' " + std::to_string(f));
    }
    // The text after "js " has to equal the command's name exactly as pages send it, odd spellings
    // included, because PageCallsRunTheirCommand builds its expectation from that name.
    void DoJsChangeQuantitative(const T_CefFunctionCall&) override { Note("js ChangeQuantitative"); }
    void DoJsChangeStockDecision(const T_CefFunctionCall&) override { Note("js ChangeStockDecision"); }
    void DoJsRelogin(const T_CefFunctionCall&) override { Note("js Relogin"); }
    void DoJsCloseCefCell(const T_CefFunctionCall&) override { Note("js CloseCefCell"); }
    void DoJsTradeAppDownload(const T_CefFunctionCall&) override { Note("js TradeAppDownload"); }
    void DoJsOpenTrendCfm(const T_CefFunctionCall&) override { Note("js OpenTrendCfm"); }
    void DoJsRefreshUser(const T_CefFunctionCall&) override { Note("js RefreshUser"); }
    void DoJsNativeOpenCfm(const T_CefFunctionCall&) override { Note("js NativeOpenCfm"); }
    void DoJsH5Mounted(const T_CefFunctionCall&) override { Note("js H5Mounted"); }
    void DoJsBannerSwitchMode(const T_CefFunctionCall&) override { Note("js BannerSwitchMode"); }
    void DoJsSwitchKline(const T_CefFunctionCall&) override { Note("js SwitchKline"); }
    void DoJsSwitchFixUrl(const T_CefFunctionCall&) override { Note("js SwitchFixUrl"); }
    void DoJsSwitchSysApi(const T_CefFunctionCall&) override { Note("js SwitchSysApi"); }
    void DoJsMerchRealtimeprice(const T_CefFunctionCall&) override { Note("js MerchRealtimeprice"); }
    void DoJsUpdateCheckVerison(const T_CefFunctionCall&) override { Note("js UpdateCheckVerison"); }
    void DoJsHotRadar(const T_CefFunctionCall&) override { Note("js HotRadar"); }
    void DoJsHotRadarOpenTrendCfm(const T_CefFunctionCall&) override { Note("js HotRadarOpenTrendCfm"); }
    void DoJsMerchsHistoryKLine(const T_CefFunctionCall&) override { Note("js MerchsHistoryKLine"); }
    void DoJsAddUserMerchs(const T_CefFunctionCall&) override { Note("js AddUserMerchs"); }
    void DoJsDelUserMerchs(const T_CefFunctionCall&) override { Note("js DelUserMerchs"); }
    void DoJsGetUserBlocks(const T_CefFunctionCall&) override { Note("js GetUserBlocks"); }
    void DoJsGetUserDefalutMerchs(const T_CefFunctionCall&) override { Note("js GetUserDefalutMerchs"); }
    // Unlike the hooks above, this one gets the code and the market already taken out of the call,
    // so the note also proves which fields of the payload the frame read.
    void DoJsVeltaPickFollow(const CString& c, int m) override { Note("js VeltaPickFollow " + U8(c) + " " + std::to_string(m)); }
    void PassIndexPickMerch(int m, const CString& c, LPARAM id) override
    {
        Note("index-pick " + std::to_string(m) + " " + U8(c) + " " + std::to_string(id));
    }
    void HandNewStockData(const std::string& d, bool b) override { Note("new-stock " + d + " " + std::to_string(b)); }

public:
    // HandNewStockData is overridden with a note for the message table. This door runs the frame's
    // own version, so the calendar test can see what a reply does to the stored lists.
    void FrameNewStockData(const std::string& d, bool b) { CMainFrame::HandNewStockData(d, b); }

protected:
    void OptAlarmSysNotify(WPARAM w, LPARAM l) override { Note("opt-alarm " + std::to_string(w) + " " + std::to_string(l)); }
    void InitFutureAlarmMerchAndIndexInfo() override { Note("future-merchs"); }
    void InitFutureAlarmRecordList() override { Note("future-records"); }
    void InitFutureAlarmWarningSetting() override { Note("future-warnings"); }
    bool HasUserBlockManagerDialog() const override { return true; }
    // Counts first and runs the test's callback afterwards, so a nested run would show as a count
    // of two. Returning IDCANCEL ends the dialog as if the user had dismissed it.
    INT_PTR RunUserBlockManagerDialog() override
    {
        ++userBlockDialogs;
        if (duringUserBlockDialog)
            duringUserBlockDialog();
        return IDCANCEL;
    }
    bool ShellOpen(const CString& u) override
    {
        shellOpened.push_back(U8(u));
        return true;
    }
    void WriteLog(const CString& s) override { logLines.push_back(U8(s)); }
    // Replaces real time for the limit on desktop opens. Time stands still unless a test adds to
    // the clock, so a minute can pass without waiting and two steps can share the same second.
    double ShellClockSeconds() const override { return clock; }
    void ShowToast(const CString& s) override { Note("toast " + U8(s)); }

public:
    double clock = 1000;  // the desktop opens' clock, moved by the tests
    // Answers as if the user had cancelled and leaves the name alone, so the new-page command ends
    // after the question and no page is made.
    bool RunCfmNameDlg(CString&) override
    {
        Note("page-name-dialog");
        return false;
    }
};

// A page that records the functions the program calls in it.
struct RecordingPage : CJsBridgePage {
    std::vector<std::wstring> calls;
    // Stores the function's name with "(null)" or "(value)" behind it, since the tests care
    // whether an argument was passed and not what it held. A call without one is kept as
    // "UpdateOptional(null)".
    void CallJsFunction(const CString& f, const Json::Value& v) override
    {
        calls.push_back(f.GetString() + std::wstring(v.isNull() ? L"(null)" : L"(value)"));
    }
};

// A view that records the skin notifications it gets.
class SkinView : public CIoViewBase {
public:
    IOVIEW_PLAIN_OPERATIONS()
    std::vector<int> kinds;
    bool UiNotifyUpdate() override { return true; }
    // Keeps the notifications in the order they arrive, so a test can require the font before the
    // colour and can spot a notification given twice.
    void SkinNotifyUpdate(const E_SkinFaceUpdate& e) override { kinds.push_back(int(e)); }
};

// K-line views whose readiness to request is set by the test, recording strategy texts.
class TestKLine : public CIoViewKLine {
public:
    // FALSE makes the view one that may not request data now. Such a view has to be passed over
    // for cloud index data but still gets strategy texts.
    BOOL canRequest = TRUE;
    std::vector<std::string> strategy;
    BOOL IsNowCanReqData() override { return canRequest; }
    // Builds a string of its own from the pointer, so the record stays valid after the frame has
    // released the payload that carried the text.
    void OnVDataStrategyData(const char* p) override { strategy.emplace_back(p); }
};

// A listener view of another kind that attends the same cloud data.
class CloudListenerView : public CIoViewBase {
public:
    IOVIEW_PLAIN_OPERATIONS()
    CMerch* merch = nullptr;
    // Has to stay 0. The view attends the same merchandise with every data kind, so the one thing
    // that keeps cloud index data from it is that it is no K-line view.
    int updates = 0;
    BOOL IsAttendCloudIndexData() override { return TRUE; }
    void GetSmartAttendArray(CSmartAttendMerchArray& a) override { a.Add(CSmartAttendMerch(merch, EDSTAll)); }
    void OnVDataMerchCloudDataUpdate(CMerch*, const CString&) override { ++updates; }
};

// A selection list that keeps the condition results the frame hands it.
class PickSelect : public CIoViewReportSelect {
public:
    // Turns each merchandise into "market:code", for example 1 and 600000 into "1:600000", and
    // copies everything. The stored results then do not depend on the record, which is released
    // once the message is handled.
    void OnChooseStockResult(const T_ChooseStockResult& Result) override
    {
        std::vector<std::wstring> codes;
        for (INT_PTR i = 0; i < Result.m_aMerchs.GetSize(); ++i)
            codes.push_back(std::to_wstring(Result.m_aMerchs[i].m_iMarketId) + L":" + Result.m_aMerchs[i].m_StrMerchCode.GetString());
        results.push_back({Result.m_dwFlags, Result.m_iDate, codes});
    }
    struct Got {
        DWORD flags;
        int date;
        std::vector<std::wstring> codes;
    };
    std::vector<Got> results;
};

// A stock-picking record as centerhub posts it.
T_StockPickResult* PickRecord(uint32_t flags, int32_t time, std::initializer_list<CMerchKey> merchs)
{
    CArray<CMerchKey, const CMerchKey&> keys;
    for (const CMerchKey& k : merchs)
        keys.Add(k);
    // The third argument is the same fixed number for every record; the tests read back the flags,
    // the time and the merchandise. The returned record belongs to the frame as soon as it is sent
    // or posted, so callers keep no pointer to it.
    return CenterhubNewStockPickResult(flags, time, 20240603, keys);
}

struct StateListener : IChooseStockStateListener {
    int heard = 0;
    void OnChooseStockStateChanged() override { ++heard; }
};

// The restart path sets its flag and asks the window to close, and the tests check both. With an
// empty RestartSelf no second process can be started from a test run.
struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// SetUp names this host as one of the service's own. Call uses a page on it by default, so a test
// of the guard has to pass another page explicitly.
const CString kServiceHost = L"svc.example.com";
const CString kServicePage = L"https://svc.example.com/h5/index.html";

// A created frame over the embedded center manager, logged in offline (merchandise and
// user blocks loaded), with a page open and the service's host configured.
struct MsgsFixture : ::testing::Test {
    // The session comes first because the frame is built over it, and the configuration and the
    // box sink follow once the frame exists. A failed ASSERT here ends SetUp, and gtest then skips
    // the test body but still runs TearDown.
    void SetUp() override
    {
        CString error;
        center = apptest::OpenOfflineSession(app, L"msgsuser", error);
        ASSERT_NE(center, nullptr) << U8(error);
        // Made with new because the frame deletes itself when its window is destroyed. A frame on
        // the stack or in a smart pointer would be deleted twice.
        frame = new MsgFrame;
        ASSERT_TRUE(frame->LoadFrame(CMainFrame::kFrameResource));
        // The handle is kept apart from the pointer. After the window is gone the frame object is
        // gone too, and only the handle can still be asked about.
        hFrame = frame->GetSafeHwnd();
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        platform::test::Pump();
        // Showing the frame and pumping its first messages may leave notes. Clearing them here
        // lets the tests compare the log with exactly what they cause.
        frame->log.clear();
        // The two entries cover both forms: a plain host matches itself, and a "*." entry matches
        // the hosts below its domain.
        CConfigManager::Instance()->SetTrustedPageHosts({kServiceHost, L"*.example.org"});
        // A real message box would wait for a click and hang the run. The sink keeps "text |
        // caption" and answers IDOK at once. The previous sink is stored so that TearDown can put
        // it back.
        oldBoxSink = app_services::SetTipsBoxSink([this](HWND, std::wstring t, std::wstring c, int, bool, std::wstring) {
            boxes.push_back(U8(t.c_str()) + " | " + U8(c.c_str()));
            return IDOK;
        });
    }
    // Undoes the changes to objects that outlive the fixture: the box sink, the bridge registry,
    // the trusted hosts and the center manager's window. Left as they were, they would leak one
    // test's state into the next.
    void TearDown() override
    {
        app_services::SetTipsBoxSink(oldBoxSink);
        // Asks the handle, not the frame pointer, because a test may already have closed the
        // window and so deleted the frame.
        if (::IsWindow(hFrame))
            frame->DestroyWindow();  // the frame deletes itself
        app.m_pMainWnd = nullptr;
        MSG m;
        // In MFC the destruction of the application's main window posts WM_QUIT. The queue belongs
        // to the thread, so a message left there would reach the message loop of the following
        // test.
        while (::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        center->Logout();
        // The center manager outlives the window, so it must stop sending notifications to a
        // handle that no longer exists.
        center->SetNotifyWnd(nullptr);
        ResetJsBridgeRegistry();
        CConfigManager::Instance()->SetTrustedPageHosts({});
        app.m_bRestartOnExit = 0;
    }

    // Two merchandise of the embedded market.
    CMerch* Merch(int i)
    {
        // The index counts within a single market, not through all of them. The search takes the
        // first market holding more than i entries: with markets of 1 and 3 entries, index 0 comes
        // from the first and index 1 from the second. It gives null when no market is long enough,
        // so callers assert the result.
        CMerchManager* mm = center->GetMerchManager();
        for (INT_PTR b = 0; b < mm->m_BreedListPtr.GetSize(); ++b)
            for (INT_PTR m = 0; m < mm->m_BreedListPtr[b]->m_MarketListPtr.GetSize(); ++m) {
                CMarket* market = mm->m_BreedListPtr[b]->m_MarketListPtr[m];
                if (market->m_MerchsPtr.GetSize() > i)
                    return market->m_MerchsPtr[i];
            }
        return nullptr;
    }
    T_Block* OwnBlock() { return CUserBlockManager::Instance()->GetUserOptionsBlock(); }
    bool InOwnBlock(CMerch* p)
    {
        // The block may be missing, which counts as not containing the merchandise. FindMerch
        // gives an index, so 0 is a hit and a negative number means absent.
        T_Block* b = OwnBlock();
        return b && b->FindMerch(p) >= 0;
    }
    // The page the frame shows now (a blank page), made the active one.
    CMPIChildFrame* OpenPage()
    {
        // The new page becomes the active MDI child only as its messages are handled, hence the
        // pump before asking for it. The cast yields null if the active child is of another class,
        // and the callers check for that.
        frame->NewBlankChildFrame();
        platform::test::Pump();
        return dynamic_cast<CMPIChildFrame*>(frame->MDIGetActive());
    }
    // A view created as a window of the page and registered with the frame.
    template <class V>
    void PlaceView(V& view, CWnd* page, UINT id)
    {
        // The view stays the caller's, usually a local object, while the frame keeps a pointer to
        // it. The test must unregister it before it goes out of scope. A failed ASSERT leaves just
        // this helper, so the caller carries on with its next statement.
        ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 50, 50), page, id));
        frame->RegisterIoView(&view);
    }
    // The call is made on the heap because UM_JsCall hands it over to the frame. Once sent it may
    // not be touched or sent again, so every case makes a fresh one.
    T_CefFunctionCall* Call(const char* content, const CString& page = kServicePage)
    {
        auto* c = new T_CefFunctionCall;
        c->m_strContent = content;
        c->m_StrPageUrl = page;
        return c;
    }
    // Messages of that kind waiting for the frame (removed).
    int TakePosted(UINT message, WPARAM* pW = nullptr)
    {
        // The messages are removed and not dispatched. That lets a test prove that WM_CLOSE or a
        // relogin was asked for while the frame stays open. With several matches pW ends up with
        // the last one's wParam.
        int n = 0;
        MSG m;
        while (::PeekMessageW(&m, hFrame, message, message, PM_REMOVE)) {
            if (pW)
                *pW = m.wParam;
            ++n;
        }
        return n;
    }

    NoRestartApp app;
    CAbsCenterManager* center = nullptr;
    MsgFrame* frame = nullptr;
    HWND hFrame = nullptr;
    std::vector<std::string> boxes;
    app_services::TipsBoxSink oldBoxSink;
};

// Both halves start as zero, so an empty Payload is the message without anything attached, a form
// the handlers must accept.
struct Payload {
    WPARAM w = 0;
    LPARAM l = 0;
};

// The key fills two constructor arguments, and the flag is set afterwards because the constructor
// does not take it. The frame owns the result once it is sent.
CHotKey* HotKey(E_HotKeyType type, const wchar_t* key, const wchar_t* param, int market = 0, int flag = 0)
{
    auto* k = new CHotKey(type, key, key, param, market);
    k->m_iFlag = flag;
    return k;
}

// The payload is a function and not a ready value, so each allocation is made just before its
// message is sent. Nothing is allocated for rows that are not reached, and no row can reuse a
// payload already released.
struct Row {
    const char* what;
    UINT message;
    std::function<Payload()> payload;
    LRESULT result;
    Log expected;
};

TEST_F(MsgsFixture, EachMessageDoesItsActionAndFreesItsPayload)
{
    // Neither created as a window nor registered. The face rows need a view to name, and the
    // overridden apply step does not touch it.
    CIoViewKLine view;
    // The two helpers differ in the type they allocate, CString here and std::string below. It
    // must be the type the handler deletes, since deleting through another type is undefined
    // behaviour.
    auto str = [](const wchar_t* s) { return WPARAM(new CString(s)); };
    auto json = [](const char* s) { return WPARAM(new std::string(s)); };
    // An empty expectation still checks something: the frame must take no action and yet release
    // what it was given. The rows with one half missing matter most here. For "model data: one
    // missing" the first pointer is null and the second is real, so a handler that returns early
    // on the null would leak the second.
    const std::vector<Row> rows = {
        {"hot key: merchandise", UM_HotKeyChosen, [] { return Payload{WPARAM(HotKey(EHKTMerch, L"600000", L"600000", 1))}; }, 0,
         {"merch-in-page 1 600000"}},
        {"hot key: shortcut", UM_HotKeyChosen, [] { return Payload{WPARAM(HotKey(EHKTShortCut, L"01", L"01"))}; }, 0,
         {"time-sale"}},  // the shortcut table's entry "01"
        {"hot key: shortcut of no entry", UM_HotKeyChosen, [] { return Payload{WPARAM(HotKey(EHKTShortCut, L"999", L"999"))}; },
         0, {}},
        {"hot key: block by name", UM_HotKeyChosen,
         [] { return Payload{WPARAM(HotKey(EHKTBlockName, L"自选股", L"自选股", 0, 3))}; }, 0, {"block-by-name 自选股 3"}},
        {"hot key: page", UM_HotKeyChosen, [] { return Payload{WPARAM(HotKey(EHKTIndex, L"MACD", L"MACD"))}; }, 0,
         {"page-by-name MACD"}},
        {"hot key: block record", UM_HotKeyChosen, [] { return Payload{WPARAM(HotKey(EHKTBlock, L"银行", L"801"))}; }, 0,
         {"block-record 801"}},
        {"hot key: unknown kind", UM_HotKeyChosen,
         [] { return Payload{WPARAM(HotKey(E_HotKeyType(7), L"x", L"x"))}; }, 0, {}},
        {"hot key: none", UM_HotKeyChosen, [] { return Payload{}; }, 0, {}},
        {"grid header", UM_GridHeaderChanged, [] { return Payload{4}; }, 0, {"grid-header 4"}},
        {"apply face", UM_ApplyFaceToView, [&] { return Payload{WPARAM(&view)}; }, 0, {"face 1"}},
        {"reset face", UM_ResetFaceOfView, [&] { return Payload{WPARAM(&view)}; }, 0, {"face 0"}},
        {"face without view", UM_ApplyFaceToView, [] { return Payload{}; }, 0, {}},
        {"self-drawn bar", UM_SelfDrawBarUpdate, [] { return Payload{}; }, 1, {"selfdraw"}},
        {"toast", UM_ToastText, [&] { return Payload{str(L"已加入自选股")}; }, 1, {"toast 已加入自选股"}},
        {"toast without text", UM_ToastText, [] { return Payload{}; }, 1, {}},
        {"frame command: new page", UM_FrameCommand, [] { return Payload{32905}; }, 0, {"page-name-dialog"}},
        {"frame command: trade program", UM_FrameCommand, [] { return Payload{46912}; }, 0, {"trade-program"}},
        {"frame command: other", UM_FrameCommand, [] { return Payload{32906}; }, 0, {}},
        {"native page: quantitative", UM_NativeOpenCfm, [&] { return Payload{str(L"Solvane量化")}; }, 0,
         {"open-page SolvaneLiangHua"}},
        {"native page: monitor", UM_NativeOpenCfm, [&] { return Payload{str(L"主力监控")}; }, 0,
         {"open-page ZhuLiJianKong"}},
        {"native page: other name", UM_NativeOpenCfm, [&] { return Payload{str(L"首页")}; }, 0, {}},
        {"native strategy", UM_NativeSelectStock, [&] { return Payload{str(L"Pellicor")}; }, 0,
         {"open-page TarvelXuanGu"}},
        {"native strategy: other name", UM_NativeSelectStock, [&] { return Payload{str(L"Other")}; }, 0, {}},
        {"index pick (sender keeps it)", UM_IndexPickMerch,
         [] {
             // The record belongs to the sender, so the handler must leave it alone. Being static
             // it outlives the lambda that returns its address, and a delete on it would be
             // reported by the sanitizer at once.
             static T_IndexPickMerchRecord rec{1, L"600000"};
             return Payload{WPARAM(&rec), 77};
         },
         0, {"index-pick 1 600000 77"}},
        {"new stock", UM_NewStockData, [&] { return Payload{json("{\"a\":1}"), 1}; }, 0, {"new-stock {\"a\":1} 1"}},
        {"new stock, flag clear", UM_NewStockData, [&] { return Payload{json("x"), 0}; }, 0, {"new-stock x 0"}},
        {"option alarm", UM_OptAlarmNotify, [] { return Payload{3, 4}; }, 0, {"opt-alarm 3 4"}},
        {"future alarm: merchandise", UM_FutureAlarmMerchs, [] { return Payload{}; }, 0, {"future-merchs"}},
        {"future alarm: records", UM_FutureAlarmRecords, [] { return Payload{}; }, 0, {"future-records"}},
        {"future alarm: warnings", UM_FutureAlarmWarnings, [] { return Payload{}; }, 0, {"future-warnings"}},
        {"strategy text", UM_StrategyData, [&] { return Payload{json("strategy")}; }, 0, {}},
        {"model list", UM_SmartStockModels, [&] { return Payload{json("[1]")}; }, 0, {}},
        {"model list: not JSON", UM_SmartStockModels, [&] { return Payload{json("{oops")}; }, 0, {}},
        {"model types", UM_SmartStockModelTypes, [&] { return Payload{json("[2]")}; }, 0, {}},
        {"stock pool", UM_TodayStockPool, [&] { return Payload{json("a"), LPARAM(json("b"))}; }, 0, {}},
        {"stock pool: one missing", UM_TodayStockPool, [&] { return Payload{json("a"), 0}; }, 0, {}},
        {"model data: one missing", UM_SmartStockModelData, [&] { return Payload{0, LPARAM(json("b"))}; }, 0, {}},
        {"cloud record of no merchandise", UM_CloudIndexData,
         [] { return Payload{0, LPARAM(new T_CloudIndexRecord{L"NOSUCH", L"idx", L"data"})}; }, 0, {}},
        {"page call", UM_JsCall, [&] { return Payload{0, LPARAM(Call("ShowNewspaper"))}; }, 1, {"news  "}},
        {"page call: none", UM_JsCall, [] { return Payload{}; }, 0, {}},
        {"browser pop-up", UM_BrowserPopup,
         [&] { return Payload{str(L"newsframe"), LPARAM(str(L"https://svc.example.com/n/1.html"))}; }, 0,
         {"news newsframe https://svc.example.com/n/1.html"}},
        {"browser pop-up: no address", UM_BrowserPopup, [&] { return Payload{str(L"x"), 0}; }, 0, {}},
        {"browser title", UM_BrowserTitle, [&] { return Payload{str(L"标题"), LPARAM(str(L"https://a.example/"))}; }, 0,
         {}},
        {"stock-pick result", UM_StockPickResult, [] { return Payload{WPARAM(PickRecord(0x8, 0, {}))}; }, 0, {}},
        {"bull/bear state", UM_CowBearState, [] { return Payload{WPARAM(std::calloc(1, sizeof(T_CenterhubStateRecord)))}; },
         0, {}},
        {"choose-stock state", UM_ChooseStockState,
         [] { return Payload{WPARAM(std::calloc(1, sizeof(T_CenterhubStateRecord)))}; }, 0, {}},
        {"centerhub record: none", UM_CowBearState, [] { return Payload{}; }, 0, {}},
    };
    for (const Row& r : rows) {
        frame->log.clear();
        const Payload p = r.payload();
        // EXPECT lets the remaining rows run after a mismatch, and the row's description tells
        // which message went wrong.
        EXPECT_EQ(frame->Send(r.message, p.w, p.l), r.result) << r.what;
        EXPECT_EQ(frame->log, r.expected) << r.what;
    }
}

// The flag chooses one of two lists. The reply sent with false fills that list with its two
// records and leaves the other empty. A text that is no reply must not clear what an earlier good
// reply brought.
TEST_F(MsgsFixture, NewStockRepliesReachTheCalendarAndABadOneKeepsIt)
{
    CNewStockManager* pCalendar = CNewStockManager::Instance();
    // The calendar is shared by the whole process, so it is emptied before the test and again at
    // its end.
    pCalendar->Reset();
    frame->FrameNewStockData(R"({"code":0,"message":"","result":{"records":[{"code":"688721"},{"code":"301592"}]}})", false);
    ASSERT_EQ(pCalendar->GetList(false).size(), 2u);
    EXPECT_TRUE(pCalendar->GetList(true).empty());
    frame->FrameNewStockData("not a reply", false);
    EXPECT_EQ(pCalendar->GetList(false).size(), 2u);
    // Leaves the calendar empty for tests that run afterwards in the same process.
    pCalendar->Reset();
}

// Here the payloads travel through PostMessage, where the sender is long done when the handler
// runs and nobody but the frame can release them. The set mixes handled, unknown and refused
// messages, because the paths that return early are the ones that tend to drop a payload.
TEST_F(MsgsFixture, PostedPayloadsAreFreedThroughTheQueue)
{
    // Under the sanitizer with leak detection a payload the frame keeps or frees twice fails the run.
    ASSERT_TRUE(::PostMessageW(hFrame, UM_HotKeyChosen, WPARAM(HotKey(E_HotKeyType(7), L"x", L"x")), 0));
    ASSERT_TRUE(::PostMessageW(hFrame, UM_NativeOpenCfm, WPARAM(new CString(L"其他")), 0));
    ASSERT_TRUE(::PostMessageW(hFrame, UM_ExitForRestart, WPARAM(new CString(L"重新启动")), 0));
    ASSERT_TRUE(::PostMessageW(hFrame, UM_JsCall, 0, LPARAM(Call("NoSuchCommand"))));
    // A guarded command from a page that is not the service's. The refusal has to release the call
    // just as its execution would.
    ASSERT_TRUE(::PostMessageW(hFrame, UM_JsCall, 0, LPARAM(Call("AddUserStock", L"https://evil.example.net/"))));
    ASSERT_TRUE(::PostMessageW(hFrame, UM_SmartStockModelData, WPARAM(new std::string("a")), LPARAM(new std::string("b"))));
    ASSERT_TRUE(::PostMessageW(hFrame, UM_CloudIndexData, 0, LPARAM(new T_CloudIndexRecord{L"", L"", L""})));
    ASSERT_TRUE(::PostMessageW(hFrame, UM_StockPickResult, WPARAM(PickRecord(0x8, 0, {CMerchKey(1, L"600000")})), 0));
    // Taken from the queue before the close that 0x603 asks for runs.
    MSG m;
    int taken = 0;
    // The filter takes in the program's own messages and leaves out WM_CLOSE, whose number is
    // 0x10. The close stays queued until the loop is done, so the frame lives to handle every
    // payload.
    while (::PeekMessageW(&m, hFrame, 0x600, 0x1400, PM_REMOVE)) {
        ::DispatchMessageW(&m);
        ++taken;
    }
    // Exactly the eight messages posted above. A higher number would mean that one of the handlers
    // posted a further message of this range to the frame.
    EXPECT_EQ(taken, 8);
    // Takes the close request out without dispatching it, so the frame is destroyed by TearDown
    // and not in the middle of the test.
    EXPECT_EQ(TakePosted(WM_CLOSE), 1);
}

TEST_F(MsgsFixture, PageCallsRunTheirCommand)
{
    struct Case {
        const char* content;
        // Sets the fields that the command reads. It is null for commands that need none, and the
        // loop then sends the call with the content name alone.
        std::function<void(T_CefFunctionCall&)> fill;
        Log expected;
    };
    // The ShowWebDlg case shows a derived size: the page asks for 794 x 567 and the dialog is
    // opened with 800 x 600, 6 more across and 33 more down. The position -1,-1 and the empty
    // title come from a call that sets neither.
    const std::vector<Case> cases = {
        {"ChangeStockModle", [](T_CefFunctionCall& c) { c.m_StrStockModelCode = L"M12"; }, {"stock-model M12 0"}},
        {"ShowNewspaper",
         [](T_CefFunctionCall& c) {
             c.m_StrNewsTitle = L"快讯";
             c.m_StrNewsUrl = L"https://news.example.com/1";
         },
         {"news 快讯 https://news.example.com/1"}},
        {"ShowWebDlg", [](T_CefFunctionCall& c) { c.SetWebDialog(L"https://svc.example.com/dlg", 794, 567); },
         {"comment-web https://svc.example.com/dlg 800x600 -1,-1 ''"}},
        {"OpenWebCfm",
         [](T_CefFunctionCall& c) {
             c.m_StrWebCfmName = L"WangYe";
             c.m_StrWebCfmUrl = L"alias://zhengu";
         },
         {"url-in-page WangYe alias://zhengu '' 1"}},
        {"KeyBoard", nullptr, {"keyboard 6 frame"}},
        {"VeltaPickFollow",
         [](T_CefFunctionCall& c) {
             c.m_TrendMerch.m_StrCode = L"000001";
             c.m_TrendMerch.m_iMarketId = 1000;
         },
         {"js VeltaPickFollow 000001 1000"}},
        {"NoSuchCommand", nullptr, {}},
    };
    for (const Case& c : cases) {
        frame->log.clear();
        T_CefFunctionCall* call = Call(c.content);
        if (c.fill)
            c.fill(*call);
        // The answer is 1 for each of these cases, the unknown command included, so the result
        // cannot be used to learn whether a command ran. The log tells that.
        EXPECT_EQ(frame->Send(UM_JsCall, 0, LPARAM(call)), 1) << c.content;
        EXPECT_EQ(frame->log, c.expected) << c.content;
    }
    // Commands whose work belongs to the bridge's handlers reach them by name.
    const char* const hooks[] = {"ChangeQuantitative", "ChangeStockDecision", "Relogin", "CloseCefCell",
                                 "TradeAppDownload", "OpenTrendCfm", "RefreshUser", "NativeOpenCfm", "H5Mounted",
                                 "BannerSwitchMode", "SwitchKline", "SwitchFixUrl", "SwitchSysApi",
                                 "MerchRealtimeprice", "UpdateCheckVerison", "HotRadar", "HotRadarOpenTrendCfm",
                                 "MerchsHistoryKLine", "AddUserMerchs", "DelUserMerchs", "GetUserBlocks",
                                 "GetUserDefalutMerchs"};
    for (const char* name : hooks) {
        frame->log.clear();
        frame->Send(UM_JsCall, 0, LPARAM(Call(name)));
        // Compares with a log of a single entry, so a command that reached a second hook as well
        // would fail here.
        EXPECT_EQ(frame->log, Log{std::string("js ") + name}) << name;
    }
}

TEST_F(MsgsFixture, CommandsTouchingTheUserRunOnlyForTheServicePages)
{
    CMerch* merch = Merch(0);
    ASSERT_NE(merch, nullptr);
    // The merchandise must be absent at the start. Otherwise the first allowed case would pass
    // even if the frame had added nothing.
    ASSERT_FALSE(InOwnBlock(merch));
    struct Case {
        CString page;
        bool allowed;
    };
    // What counts is the parsed host, without regard to case, scheme http or https, or port. The
    // service's name in the path, as the beginning of a longer host or before an "@" does not make
    // a page the service's. In the "@" case the host is what follows the sign. An empty address is
    // refused too.
    const Case cases[] = {
        {kServicePage, true},
        {L"HTTPS://SVC.Example.com:8443/x", true},
        {L"http://svc.example.com/", true},
        {L"https://a.b.example.org/p", true},          // below a "*." entry
        {L"https://example.org/p", false},             // the "*." entry's own domain is not below it
        {L"https://evil.example.net/svc.example.com", false},
        {L"https://svc.example.com.evil.net/", false},
        {L"https://svc.example.com@evil.net/", false},
        {L"file:///svc.example.com/index.html", false},
        {L"alias://zhengu", false},
        {L"https://evil.example.net/h5?uid=42&access_token=SECRET", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        frame->logLines.clear();
        T_CefFunctionCall* add = Call("AddUserStock", c.page);
        add->m_AddUserStock.m_StrCode = merch->GetCode();
        add->m_AddUserStock.m_iMarketId = merch->GetMarketId();
        // A refused call also answers 1. The difference shows in the block and in the log line
        // that a refusal writes.
        EXPECT_EQ(frame->Send(UM_JsCall, 0, LPARAM(add)), 1);
        EXPECT_EQ(InOwnBlock(merch), c.allowed) << U8(c.page);
        // One line for a refusal and none for a permitted call, so the log cannot fill up with
        // ordinary use.
        EXPECT_EQ(frame->logLines.size(), c.allowed ? 0u : 1u) << U8(c.page);
        if (!c.allowed && !frame->logLines.empty()) {
            EXPECT_NE(frame->logLines[0].find("AddUserStock"), std::string::npos);
            EXPECT_NE(frame->logLines[0].find("refused"), std::string::npos);
            EXPECT_EQ(frame->logLines[0].find("SECRET"), std::string::npos);  // no token in the log
        }
        // Takes the merchandise out again through the page that was allowed to add it. This checks
        // DeleteUserStock and also restores the empty starting point that the next case relies on.
        if (InOwnBlock(merch)) {
            T_CefFunctionCall* del = Call("DeleteUserStock", c.page);
            del->m_DelUserStock.m_StrCode = merch->GetCode();
            del->m_DelUserStock.m_iMarketId = merch->GetMarketId();
            frame->Send(UM_JsCall, 0, LPARAM(del));
            EXPECT_FALSE(InOwnBlock(merch)) << U8(c.page);
        }
    }
    // Every guarded command is refused for another page; commands that only show things are not.
    for (const char* name : {"Relogin", "TradeAppDownload", "UpdateCheckVerison", "SwitchSysApi", "RefreshUser",
                             "GetUserBlocks", "GetUserDefalutMerchs", "AddUserMerchs", "DelUserMerchs"}) {
        frame->log.clear();
        frame->Send(UM_JsCall, 0, LPARAM(Call(name, L"https://evil.example.net/")));
        // These notes come from the hooks, so an empty log means that the command was stopped
        // before its hook. The refusal itself is written to logLines and does not disturb the
        // check.
        EXPECT_TRUE(frame->log.empty()) << name;
    }
    frame->log.clear();
    // The same foreign page as above, now with a command that touches nothing of the user's. It
    // runs, which shows that the guard belongs to the command and not to the page as a whole.
    frame->Send(UM_JsCall, 0, LPARAM(Call("H5Mounted", L"https://evil.example.net/")));
    EXPECT_EQ(frame->log, Log{"js H5Mounted"});
    // Without configured hosts no page may.
    CConfigManager::Instance()->SetTrustedPageHosts({});
    frame->log.clear();
    // Call uses the service's page, which was permitted for the guarded commands while the hosts
    // were set. An empty list therefore means nobody, not everybody.
    frame->Send(UM_JsCall, 0, LPARAM(Call("Relogin")));
    EXPECT_TRUE(frame->log.empty());
}

// A page whose clicks and address the test sets.
struct ClickedPage : CJsBridgePage {
    CString url;
    bool clicked = false;
    // The online-IME message carries a page's id and no page address, so this is where the frame's
    // answer about the sender comes from.
    CString GetPageUrl() const override { return url; }
    // Hands a click out once: the exchange returns the flag and clears it in the same step. The
    // age limit in the argument is ignored, so a click set here does not grow old.
    bool TakeUserInput(double) override { return std::exchange(clicked, false); }
};

TEST_F(MsgsFixture, OnlyWebAddressesGoToTheDesktop)
{
    ClickedPage service;
    service.url = kServicePage;
    // The id ties the online-IME message to a registered page. Without it the frame could not tell
    // that the request came from the service.
    const int serviceId = CJsBridgeRegistry::Instance()->RegisterPage(nullptr, &service);
    struct Case {
        const wchar_t* url;
        bool opened;
    };
    // The scheme is compared without regard to case. An address also needs a host, so the bare
    // scheme fails, and a line break anywhere in it fails even behind a good host. File paths,
    // program names and the program's own alias pages are not for the desktop.
    const Case cases[] = {
        {L"https://www.example.com/a?b=1", true},
        {L"HTTP://ime.example.com", true},
        {L"file:///etc/passwd", false},
        {L"javascript:alert(1)", false},
        {L"C:\\Windows\\System32\\calc.exe", false},
        {L"/usr/bin/xterm", false},
        {L"calc", false},
        {L"alias://zhengu", false},
        {L"https://", false},
        {L"https://a.example.com/\nrm", false},
        {L"file:///home/user/.ssh/id_rsa?SECRET", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        for (bool viaPage : {true, false}) {
            frame->shellOpened.clear();
            frame->logLines.clear();
            frame->clock += 60;  // the limit of a few a minute is not what this checks
            if (viaPage) {
                T_CefFunctionCall* call = Call("OpenExplorer");
                call->m_StrExplorerUrl = c.url;
                frame->Send(UM_JsCall, 0, LPARAM(call));
            } else {
                // The address is a string literal, so for this message the text stays the sender's
                // and the handler may only read it. This differs from the page call above, whose
                // object the frame deletes.
                frame->Send(UM_OpenOnlineIme, WPARAM(serviceId), LPARAM(c.url));
            }
            EXPECT_EQ(frame->shellOpened.size(), c.opened ? 1u : 0u) << U8(c.url) << (viaPage ? " page" : " ime");
            // The same check stands behind both ways in, so each refusal writes one line whether
            // the address came with a page call or with the IME message.
            EXPECT_EQ(frame->logLines.size(), c.opened ? 0u : 1u) << U8(c.url);
            for (const std::string& line : frame->logLines)
                EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        }
    }
    frame->shellOpened.clear();
    // Neither a page nor an address. The handler has to return 0 before it reads the text through
    // a null pointer.
    EXPECT_EQ(frame->Send(UM_OpenOnlineIme, 0, 0), 0);
    EXPECT_TRUE(frame->shellOpened.empty());
    // The registry holds a pointer to a local object, so the entry has to go before the test
    // returns.
    CJsBridgeRegistry::Instance()->UnregisterPage(&service);
}

// Another site's page reaches the desktop only as the user's answer to it (one click, one
// address); no page more than a few times a minute, which the log tells once.
TEST_F(MsgsFixture, PagesReachTheDesktopOnlyFromTheServiceOrAfterAClickAndAFewAMinute)
{
    ClickedPage other, service;
    other.url = L"https://elsewhere.example.net/";
    service.url = kServicePage;
    CJsBridgeRegistry* registry = CJsBridgeRegistry::Instance();
    const int otherId = registry->RegisterPage(nullptr, &other), serviceId = registry->RegisterPage(nullptr, &service);
    const CString target = L"https://www.example.com/";
    // The first two differ in who looks up the click. An explorer request carries the answer in
    // its call, while the IME message gives the frame an id to ask the registry with. The
    // sub-frame way sends id 0, so it names no page at all.
    enum Way { kExplorer, kIme, kImeFromSubFrame };
    struct Step {
        const char* what;
        Way way;
        bool fromService, clicked;
        double wait;  // seconds before the step
        bool opened;
    };
    // The steps build on one another. The first runs at clock 1060 and three opens succeed at that
    // same second, which uses up the allowance. At 1070 and 1080 even the service and a clicked
    // page are refused. At 1120 the first opens are 60 seconds old and the next one succeeds.
    const Step steps[] = {
        {"another site, no click", kExplorer, false, false, 60, false},
        {"another site, no click (ime)", kIme, false, false, 0, false},
        {"another site after a click", kExplorer, false, true, 0, true},
        {"the same click again", kExplorer, false, false, 0, false},
        {"a click, then the ime", kIme, false, true, 0, true},
        {"a sub-frame of the service (ime)", kImeFromSubFrame, true, false, 0, false},
        {"the service's page", kExplorer, true, false, 0, true},
        {"a fourth within the minute", kExplorer, true, false, 10, false},
        {"a fifth, clicked", kIme, true, true, 10, false},
        {"the minute over", kExplorer, true, false, 40, true},
    };
    size_t told = 0;
    for (const Step& st : steps) {
        frame->shellOpened.clear();
        frame->clock += st.wait;
        ClickedPage& page = st.fromService ? service : other;
        // Set anew for every step, so a click that one step did not use cannot let the following
        // step through.
        page.clicked = st.clicked;
        const size_t lines = frame->logLines.size();
        if (st.way == kExplorer) {
            T_CefFunctionCall* call = Call("OpenExplorer", page.url);
            call->m_StrExplorerUrl = target;
            // The click is taken while the call is made, as its field tells the frame afterwards
            // whether the user had acted. The id must be that of the page whose address the call
            // carries.
            call->m_bAfterUserInput = registry->TakeUserInput(st.fromService ? serviceId : otherId, 3);
            frame->Send(UM_JsCall, 0, LPARAM(call));
        } else {
            frame->Send(UM_OpenOnlineIme, st.way == kIme ? WPARAM(st.fromService ? serviceId : otherId) : 0,
                        LPARAM(target.GetString()));
        }
        EXPECT_EQ(frame->shellOpened.size(), st.opened ? 1u : 0u) << st.what;
        told += frame->logLines.size() - lines;
        // A refusal because of the limit may be silent, since its minute was already reported. The
        // wording is checked only when the step did add a line.
        if (!st.opened && frame->logLines.size() > lines) {
            EXPECT_NE(frame->logLines.back().find("refused"), std::string::npos) << st.what;
        }
    }
    // Refusals of the first kind are told each; the limit once for its minute.
    EXPECT_EQ(told, 5u);
    registry->UnregisterPage(&other);
    registry->UnregisterPage(&service);
}

// Pages and dialogs a page asks for show web addresses and the program's own pages, never a
// file or a script.
TEST_F(MsgsFixture, PagesShowOnlyWebAddressesAndTheProgramsOwnPages)
{
    struct Address {
        const wchar_t* url;
        bool shown;
    };
    const Address addresses[] = {
        {L"https://svc.example.com/w", true}, {L"alias://zhengu", true},  {L"file:///etc/passwd", false},
        {L"FILE:///etc/passwd", false},       {L"javascript:alert(1)", false}, {L"/etc/passwd", false},
        {L"data:text/html,<b>x</b>", false},  {L"alias://", false},        {L"https://a.example.com/\nx", false},
    };
    // Each command keeps its address in a field of its own, so each has to be checked on its own
    // way through the frame. A further command that shows a page's address belongs in this table.
    const struct {
        const char* content;
        std::function<void(T_CefFunctionCall&, const CString&)> fill;
    } calls[] = {
        {"OpenWebCfm", [](T_CefFunctionCall& c, const CString& u) { c.m_StrWebCfmName = L"WangYe"; c.m_StrWebCfmUrl = u; }},
        {"ShowWebDlg", [](T_CefFunctionCall& c, const CString& u) { c.SetWebDialog(u, 794, 567); }},
        {"ShowNewspaper", [](T_CefFunctionCall& c, const CString& u) { c.m_StrNewsTitle = L"快讯"; c.m_StrNewsUrl = u; }},
        {"SwitchFixUrl", [](T_CefFunctionCall& c, const CString& u) { c.m_StrFixUrl = u; }},
    };
    for (const auto& call : calls)
        for (const Address& a : addresses) {
            frame->log.clear();
            frame->logLines.clear();
            // The calling page is a foreign site on purpose. These commands are open to any page,
            // so the address alone decides whether something is shown.
            T_CefFunctionCall* c = Call(call.content, L"https://elsewhere.example.net/");
            call.fill(*c, a.url);
            frame->Send(UM_JsCall, 0, LPARAM(c));
            // An accepted address gives one note, a refused one gives none and one log line in its
            // place. The two counts together rule out both a silent refusal and an address that is
            // logged and shown anyway.
            EXPECT_EQ(frame->log.size(), a.shown ? 1u : 0u) << call.content << " " << U8(a.url);
            EXPECT_EQ(frame->logLines.size(), a.shown ? 0u : 1u) << call.content << " " << U8(a.url);
        }
}

TEST_F(MsgsFixture, SkinReapplyReachesOneViewOrAllWithTheFaceScheme)
{
    SkinView a, b;
    frame->RegisterIoView(&a);
    frame->RegisterIoView(&b);
    // Two pages are opened, one with its name removed. The named one is opened last and so is the
    // active page. Applying the skin to all must treat them differently.
    CMPIChildFrame* unnamed = OpenPage();
    ASSERT_NE(unnamed, nullptr);
    unnamed->SetCfmName(CString());
    CMPIChildFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page, unnamed);
    CFaceScheme* face = CFaceScheme::Instance();
    T_ChildFrameFaceObject pageFace;
    for (CMPIChildFrame* p : {page, unnamed}) {
        pageFace.m_pChildFrame = p;
        // Gives both pages a face of their own, so that the test can later see which entry was
        // dropped and which was kept.
        face->UpdateChildFrameFaceObjectList(pageFace);
    }
    // The white skin is in force: a named page is given it when every view's skin is applied.
    struct WhiteSkin {
        WhiteSkin() { CSkinManager::Ins()->ChangeSkinType(1, CString(), false); }
        ~WhiteSkin() { CSkinManager::Ins()->ChangeSkinType(old, CString(), false); }
        // Member initialisers run before the constructor's body, so this reads the skin type while
        // the old one is still in force. The destructor puts it back even when an ASSERT leaves
        // the test early.
        int old = CSkinManager::GetSkinType();
    } white;
    T_IoViewTypeFaceObject typeFace;
    typeFace.m_pIoViewClass = RUNTIME_CLASS(CIoViewKLine);
    face->GetNowUseColors(typeFace.m_aColors);
    face->GetNowUseFonts(typeFace.m_aFonts);
    // Starts from the faces in use and spoils one colour and one font height. If these two values
    // equal the ones in use later, the type's face really was rewritten.
    typeFace.m_aColors[ESCBackground] = RGB(1, 2, 3);
    typeFace.m_aFonts[ESFNormal].m_stLogfont.lfHeight = 99;
    face->UpdateIoViewTypeFaceObjectList(typeFace);
    // The program's view-type table gave every listed type a face already: find K-line's.
    int typeIndex = -1;
    for (int i = 0; i < face->GetIoViewTypeFaceObjectCount(); ++i) {
        T_IoViewTypeFaceObject f;
        if (face->GetIoViewTypeFaceObjectByIndex(i, f) && f.m_pIoViewClass == RUNTIME_CLASS(CIoViewKLine))
            typeIndex = i;
    }
    ASSERT_GE(typeIndex, 0);
    // Both settings start with values other than those the all-views case must leave behind, so
    // the checks further down cannot pass by accident.
    face->m_iUserFaceFlag = 1;
    face->m_iFaceEffectRange = 1;

    // One view: only it hears the font and the colour notification; the scheme stays.
    EXPECT_EQ(frame->Send(UM_ReapplySkin, WPARAM(&a), 0), 0);
    EXPECT_EQ(a.kinds, (std::vector<int>{ESFUFont, ESFUColor}));
    EXPECT_TRUE(b.kinds.empty());
    EXPECT_EQ(face->m_iFaceEffectRange, 1);
    T_ChildFrameFaceObject out;
    EXPECT_TRUE(face->GetChildFrameFaceObject(page, out));
    EXPECT_EQ(page->GetSkinType(), -1);
    EXPECT_TRUE(frame->log.empty());

    // All views: every view hears both, the type faces take the faces in use, the mode
    // becomes per page, the user's pages are rewritten and the page drops its own face.
    a.kinds.clear();
    EXPECT_EQ(frame->Send(UM_ReapplySkin, WPARAM(&a), 1), 0);
    EXPECT_EQ(a.kinds, (std::vector<int>{ESFUFont, ESFUColor}));
    EXPECT_EQ(b.kinds, (std::vector<int>{ESFUFont, ESFUColor}));
    // Reads the stored entry over the local one, so the comparisons below look at what the scheme
    // holds now and not at the spoiled copy made earlier.
    ASSERT_TRUE(face->GetIoViewTypeFaceObjectByIndex(typeIndex, typeFace));
    EXPECT_EQ(typeFace.m_pIoViewClass, RUNTIME_CLASS(CIoViewKLine));
    EXPECT_EQ(typeFace.m_aColors[ESCBackground], face->GetNowUseColors()[ESCBackground]);
    EXPECT_EQ(typeFace.m_aFonts[ESFNormal], face->GetNowUseFonts()[ESFNormal]);
    EXPECT_EQ(face->m_iUserFaceFlag, 0);
    EXPECT_EQ(face->m_iFaceEffectRange, EFERSameChildFrame);
    EXPECT_EQ(frame->log, (Log{"cfm-fonts", "cfm-face"}));
    EXPECT_FALSE(face->GetChildFrameFaceObject(page, out));
    // Equal to the skin type set by WhiteSkin. Before the call to all views the page had -1, which
    // means that it had no skin of its own.
    EXPECT_EQ(page->GetSkinType(), 1);
    // A page without a name keeps its face and gets no skin.
    EXPECT_TRUE(face->GetChildFrameFaceObject(unnamed, out));
    EXPECT_EQ(unnamed->GetSkinType(), -1);
    // The scheme outlives the page and finds its entries by the page's address, so the one that
    // was kept must be removed by hand.
    face->DelChildFrameFaceObject(unnamed);

    // Without a view nothing happens.
    a.kinds.clear();
    EXPECT_EQ(frame->Send(UM_ReapplySkin, 0, 1), 0);
    EXPECT_TRUE(a.kinds.empty());
    face->m_iFaceEffectRange = EFERSameClass;
    frame->UnregisterIoView(&a);
    frame->UnregisterIoView(&b);
}

// The current range is made to differ from the stored one before each message. Both messages have
// to copy the stored value back, whether they apply a face or reset it. The apply step itself is a
// note here, so it cannot be what changed the range.
TEST_F(MsgsFixture, FaceChangeOfOneViewRestoresTheStoredMode)
{
    CIoViewKLine view;
    CFaceScheme* face = CFaceScheme::Instance();
    for (UINT message : {UINT(UM_ApplyFaceToView), UINT(UM_ResetFaceOfView)}) {
        face->m_iPreFaceEffectRange = EFERSameClass;
        face->m_iFaceEffectRange = EFERAllViews;
        frame->Send(message, WPARAM(&view), 0);
        EXPECT_EQ(face->m_iFaceEffectRange, EFERSameClass) << message;
    }
}

// A font (1) or colour (0) change of one view reaches the views of the face-effect range; a font
// step of a view (Ctrl+Up and Ctrl+Down) runs in range 0 and reaches that view only.
TEST_F(MsgsFixture, AFaceChangeReachesTheViewsOfItsEffectRange)
{
    SkinView a, b;
    frame->RegisterIoView(&a);
    frame->RegisterIoView(&b);
    CFaceScheme* face = CFaceScheme::Instance();
    // The range lives in the shared scheme, so it is saved here and written back at the end.
    const int iOldRange = face->m_iFaceEffectRange;
    using Kinds = std::vector<int>;
    // Both views are of the same class and belong to no group, no tab splitter and no page.
    // Same-class therefore reaches both. The three ranges that need such a place reach neither
    // view, not even the one whose face was changed.
    const struct {
        int iRange, iApply;
        Kinds a, b;
    } cases[] = {
        {EFERCurrentView, 1, {ESFUFont}, {}},
        {EFERCurrentView, 0, {ESFUColor}, {}},
        {EFERSameClass, 1, {ESFUFont}, {ESFUFont}},
        {EFERSameGroup, 1, {}, {}},       // group 0 is no linked group
        {EFERSameTab, 0, {}, {}},         // in no tab splitter
        {EFERSameChildFrame, 1, {}, {}},  // in no page
        {EFERAllViews, 1, {ESFUFont}, {ESFUFont}},
        {EFERAllViews, 0, {ESFUColor}, {ESFUColor}},
    };
    for (const auto& c : cases) {
        a.kinds.clear();
        b.kinds.clear();
        face->m_iFaceEffectRange = c.iRange;
        frame->ApplyFaceForReal(c.iApply, &a);
        EXPECT_EQ(a.kinds, c.a) << c.iRange << " " << c.iApply;
        EXPECT_EQ(b.kinds, c.b) << c.iRange << " " << c.iApply;
    }
    // Every view takes the fonts in use.
    CFontNode aFonts[ESFCount];
    face->GetNowUseFonts(aFonts);
    // Gives the second view a font height of its own, so the comparison after the call shows
    // whether the fonts were handed over and not just whether a notification went out.
    aFonts[ESFText].m_stLogfont.lfHeight = -27;
    b.SetIoViewFontArray(aFonts);
    face->m_iFaceEffectRange = EFERAllViews;
    frame->ApplyFaceForReal(1, &a);
    EXPECT_EQ(b.GetIoViewFont(ESFText)->lfHeight, face->GetNowUseFonts()[ESFText].m_stLogfont.lfHeight);
    // Without a view nothing happens.
    a.kinds.clear();
    frame->ApplyFaceForReal(1, nullptr);
    EXPECT_TRUE(a.kinds.empty());
    face->m_iFaceEffectRange = iOldRange;
    frame->UnregisterIoView(&a);
    frame->UnregisterIoView(&b);
}

// Four views are set up so that exactly one meets all conditions: a K-line view, showing the
// merchandise of the record, and able to request data now. Each of the other three misses one of
// them.
TEST_F(MsgsFixture, CloudIndexDataReachesTheKLineViewsOfThatMerchandise)
{
    CMerch* m = Merch(0);
    CMerch* other = Merch(1);
    ASSERT_TRUE(m && other && m != other);
    TestKLine shows, showsOther, busy;
    CloudListenerView notKLine;
    shows.OnVDataMerchChanged(-1, CString(), m);
    showsOther.OnVDataMerchChanged(-1, CString(), other);
    busy.OnVDataMerchChanged(-1, CString(), m);
    busy.canRequest = FALSE;
    notKLine.merch = m;
    for (CIoViewBase* v : std::initializer_list<CIoViewBase*>{&shows, &showsOther, &busy, &notKLine})
        frame->RegisterIoView(v);

    // The record names its merchandise by code, and the frame has to look it up before it can
    // choose the views. Record and texts belong to the frame once sent.
    frame->Send(UM_CloudIndexData, 0, LPARAM(new T_CloudIndexRecord{m->GetCode(), L"云指标A", L"1,2,3"}));
    EXPECT_EQ(shows.GetLastCloudIndexName(), CString(L"云指标A"));
    EXPECT_TRUE(showsOther.GetLastCloudIndexName().IsEmpty());
    EXPECT_TRUE(busy.GetLastCloudIndexName().IsEmpty());
    EXPECT_EQ(notKLine.updates, 0);

    // A code the market does not know ends the handler.
    frame->Send(UM_CloudIndexData, 0, LPARAM(new T_CloudIndexRecord{L"ZZZZZZ", L"云指标B", L""}));
    EXPECT_EQ(shows.GetLastCloudIndexName(), CString(L"云指标A"));

    // Strategy data goes to every listener view.
    frame->Send(UM_StrategyData, WPARAM(new std::string("策略")));
    EXPECT_EQ(shows.strategy, (std::vector<std::string>{"策略"}));
    EXPECT_EQ(busy.strategy, (std::vector<std::string>{"策略"}));
    for (CIoViewBase* v : std::initializer_list<CIoViewBase*>{&shows, &showsOther, &busy, &notKLine})
        frame->UnregisterIoView(v);
}

TEST_F(MsgsFixture, CenterhubRecordsReachTheirReceivers)
{
    PickSelect report;
    CIoViewDynSelectStock dyn;
    CIoViewKLine kline;
    for (CIoViewBase* v : std::initializer_list<CIoViewBase*>{&report, &dyn, &kline})
        frame->RegisterIoView(v);
    // The time handed to PickRecord has to come out as the result's date, with the flags and the
    // order of the merchandise unchanged. The selection list and the dynamic picking view are both
    // told of the one record.
    frame->Send(UM_StockPickResult, WPARAM(PickRecord(0x18, 1717344000, {CMerchKey(1, L"600000"), CMerchKey(1001, L"000001")})));
    ASSERT_EQ(report.results.size(), 1u);
    EXPECT_EQ(report.results[0].flags, 0x18u);
    EXPECT_EQ(report.results[0].date, 1717344000) << "the list matches the time it asked for";
    EXPECT_EQ(report.results[0].codes, (std::vector<std::wstring>{L"1:600000", L"1001:000001"}));
    EXPECT_EQ(dyn.GetStockPickResultCount(), 1);
    // A message without a record must add no result, unlike the record with an empty list that
    // follows.
    frame->Send(UM_StockPickResult, 0);
    EXPECT_EQ(report.results.size(), 1u);
    // An empty result is still a result: the list shows that nothing was picked.
    frame->Send(UM_StockPickResult, WPARAM(PickRecord(0x8, 0, {})));
    ASSERT_EQ(report.results.size(), 2u);
    EXPECT_TRUE(report.results[1].codes.empty());

    StateListener listener;
    CChooseStockState::Instance()->AddStateListener(&listener);
    // The repeated 7 tests a state that does not change. The second record carries state + 100, so
    // the two stores cannot be mixed up without a check failing.
    for (int state : {7, 7, 2}) {
        // Allocated with malloc, as with calloc in the message table, so the handler has to
        // release it with free. A delete on it would be a mismatched release.
        auto* rec = static_cast<T_CenterhubStateRecord*>(std::malloc(sizeof(T_CenterhubStateRecord)));
        *rec = {11, 12, state};
        frame->Send(UM_CowBearState, WPARAM(rec));
        EXPECT_EQ(CCowBearState::Instance()->GetState(), state);
        rec = static_cast<T_CenterhubStateRecord*>(std::malloc(sizeof(T_CenterhubStateRecord)));
        *rec = {11, 12, state + 100};
        frame->Send(UM_ChooseStockState, WPARAM(rec));
        EXPECT_EQ(CChooseStockState::Instance()->GetState(), state + 100);
    }
    // One notification for each of the three records sent, although two of them carried the same
    // state.
    EXPECT_EQ(listener.heard, 3);  // a state stored again is told again
    CChooseStockState::Instance()->RemoveStateListener(&listener);
    for (CIoViewBase* v : std::initializer_list<CIoViewBase*>{&report, &dyn, &kline})
        frame->UnregisterIoView(v);
}

TEST_F(MsgsFixture, JsonRepliesArePublishedAndBadOnesIgnored)
{
    CSmartStockModelStore* store = CSmartStockModelStore::Instance();
    store->Clear();
    GetTodayStockArray()->RemoveAll();
    struct Case {
        UINT message;
        const char* json;
        size_t types;   // types held afterwards
        size_t models;  // models of type "A" afterwards
    };
    // The rows build on one another, so the counts are what the store holds after that reply and
    // all before it. The refused replies leave the one type and the one model in place. A reply
    // needs a code of 0 and a message field besides being valid JSON.
    const Case cases[] = {
        {UM_SmartStockModelTypes, "{\"code\":0,\"message\":\"\",\"result\":[{\"typeCode\":\"A\",\"typeName\":\"x\"}]}", 1, 0},
        {UM_SmartStockModels, "{\"code\":0,\"message\":\"\",\"result\":[{\"modeId\":3,\"modeCode\":\"M\",\"typeCode\":\"A\"}]}", 1, 1},
        {UM_SmartStockModels, "{\"code\":1,\"message\":\"\",\"result\":[{\"modeId\":4,\"modeCode\":\"N\",\"typeCode\":\"A\"}]}", 1, 1},
        {UM_SmartStockModels, "[{\"id\":", 1, 1},  // not JSON: nothing changes
        {UM_SmartStockModelTypes, "{\"code\":0,\"result\":[{\"typeCode\":\"B\"}]}", 1, 1},  // no message: raised, dropped
        {UM_SmartStockModelTypes, "not json at all", 1, 1},
    };
    for (const Case& c : cases) {
        frame->Send(c.message, WPARAM(new std::string(c.json)));
        EXPECT_EQ(store->GetTypes().size(), c.types) << c.json;
        T_SmartStockModel first;
        EXPECT_EQ(store->GetFirstModel(L"A", first), c.models != 0) << c.json;
    }
    // The reply with code 1 named another model with id 4. Still finding 3 under the first model's
    // code shows that this reply did not disturb the list.
    EXPECT_EQ(store->FindModelId(L"M"), 3);

    frame->Send(UM_SmartStockModelData, WPARAM(new std::string("data")), LPARAM(new std::string("key")));
    EXPECT_EQ(store->GetModelDataKey(), "key");  // lParam first
    EXPECT_EQ(store->GetModelData(), "data");
    frame->Send(UM_TodayStockPool,
                WPARAM(new std::string("{\"code\":0,\"message\":\"\",\"result\":[{\"stocktCode\":\"600000\"}]}")),
                LPARAM(new std::string("second")));
    ASSERT_EQ(GetTodayStockArray()->GetSize(), 1);
    EXPECT_EQ(GetTodayStockArray()->GetAt(0).m_StrStockCode, L"600000");
    EXPECT_EQ(GetTodayStockArray()->GetSecondText(), L"second");
    // With the first half missing the pool must stay as it was, and the half that did arrive still
    // has to be released.
    frame->Send(UM_TodayStockPool, 0, LPARAM(new std::string("alone")));
    EXPECT_EQ(GetTodayStockArray()->GetSize(), 1);
    frame->logLines.clear();
    // The text is well-formed JSON and its result is an empty list. Were the code 2 not checked
    // before the list is stored, the pool would be emptied.
    frame->Send(UM_TodayStockPool, WPARAM(new std::string("{\"code\":2,\"message\":\"\",\"result\":[]}")),
                LPARAM(new std::string("")));
    ASSERT_EQ(frame->logLines.size(), 1u);  // the refusal is logged with its reason
    EXPECT_NE(frame->logLines[0].find("json code value no equal 0"), std::string::npos) << frame->logLines[0];
    ASSERT_EQ(GetTodayStockArray()->GetSize(), 1);  // a refused reply keeps the pool the views show
    EXPECT_EQ(GetTodayStockArray()->GetAt(0).m_StrStockCode, L"600000");
    EXPECT_EQ(GetTodayStockArray()->GetSecondText(), L"second");
}

TEST_F(MsgsFixture, UserBlockAnswersApplyOrDropThePendingChange)
{
    CMerch* m = Merch(2);
    ASSERT_NE(m, nullptr);
    T_Block* own = OwnBlock();
    ASSERT_NE(own, nullptr);
    // A copy, because the pending change refers to its block by name.
    const CString name = own->m_StrName;
    CMPIChildFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    // The quote panel is the current view of the page's pane (the pane owns it).
    CPlexarView* pane = page->GetFirstPlexarView();
    ASSERT_NE(pane, nullptr);
    auto* pPrice = new CIoViewPrice;
    pPrice->SetCenterManager(center);  // a quote panel is created over its center manager
    ASSERT_TRUE(pane->GetIoViewManager().AddIoView(pPrice));
    ASSERT_TRUE(pane->GetIoViewManager().SetCurTab(pane->GetIoViewManager().GetIoViewCount() - 1));
    CIoViewPrice& price = *pPrice;
    // The answer handler updates the button of the view in use, so the panel has to be the frame's
    // active view. This stops the test early if the setup did not bring that about.
    ASSERT_EQ(frame->GetActiveIoView(), pPrice);
    RecordingPage web;
    CJsBridgeRegistry::Instance()->RegisterPage(nullptr, &web);
    CArray<CMerch*, CMerch*> list;
    list.Add(m);

    // The expectations are those after the step. Since the steps run in order on one block, one
    // panel and one page, inBlock, button and pageCalls carry over from step to step.
    struct Step {
        UINT message;
        WPARAM success;
        LRESULT result;
        bool inBlock;
        bool button;
        size_t pageCalls;
        LPARAM request = 7;  // negative: no answer came in time
        int toasts = 0;
        int awaited = 7;     // the request the frame waits for
        bool addAwaited = true;
    };
    // The page calls show the running total. It stays 0 until the accepted addition makes it 1,
    // stays there through the refused removals, and becomes 2 with the accepted one. Refusals,
    // time-outs and answers to other requests tell the pages nothing.
    const Step steps[] = {
        {UM_UserBlockAddAnswer, 0, 0, false, false, 0},  // refused: nothing changes
        {UM_UserBlockAddAnswer, 0, 0, false, false, 0, -7, 1},  // timed out: the user is told
        {UM_UserBlockAddAnswer, 1, 1, false, false, 0, 6},      // another request's answer
        {UM_UserBlockAddAnswer, 1, 1, false, false, 0, 7, 0, 7, false},  // a removal waits
        {UM_UserBlockAddAnswer, 1, 1, true, true, 1},
        {UM_UserBlockDelAnswer, 0, 0, true, true, 1, 8, 0, 8, false},    // refused: the block keeps it
        {UM_UserBlockDelAnswer, 0, 0, true, true, 1, -8, 1, 8, false},
        {UM_UserBlockDelAnswer, 1, 1, true, true, 1, -9, 0, 8, false},   // another's time-out
        {UM_UserBlockDelAnswer, 1, 1, false, false, 2, 8, 0, 8, false},
    };
    int toasts = 0;
    // Counts the toasts instead of showing them. The lambda refers to a local counter, so the old
    // sink must be back before the test ends.
    auto oldToast = app_services::SetToastSink([&](HWND, HWND, std::vector<std::wstring>, int, bool, int, bool) { ++toasts; });
    for (const Step& s : steps) {
        frame->SetPendingUserBlockChange(list, name, s.awaited, s.addAwaited);
        // An answer counts as the frame's own when its request number and its kind both match. A
        // time-out comes as the negated number: -7 belongs to request 7, while -9 does not belong
        // to the awaited 8.
        const bool ours = CBlockConfig::SyncRequestOf(s.request) == s.awaited &&
                          s.addAwaited == (s.message == UM_UserBlockAddAnswer);
        toasts = 0;
        EXPECT_EQ(frame->Send(s.message, s.success, s.request), ours ? s.result : 0);
        EXPECT_EQ(toasts, s.toasts) << std::hex << s.message << " " << s.request;
        EXPECT_EQ(InOwnBlock(m), s.inBlock) << std::hex << s.message << " " << s.success;
        EXPECT_EQ(price.GetPriceTab().IsUserBlockButtonOn(), s.button);
        EXPECT_EQ(web.calls.size(), s.pageCalls);
        // Taken, the change is gone; an answer that is not its own leaves it waiting.
        EXPECT_EQ(frame->GetPendingUserBlockMerchs().GetSize(), ours ? 0 : 1) << s.request;
        EXPECT_EQ(frame->GetPendingUserBlockName().IsEmpty(), ours) << s.request;
        EXPECT_EQ(frame->GetPendingUserBlockRequest(), ours ? 0 : s.awaited) << s.request;
    }
    app_services::SetToastSink(oldToast);
    EXPECT_EQ(web.calls.back(), L"UpdateOptional(null)");
    CJsBridgeRegistry::Instance()->UnregisterPage(&web);
}

// False adds and true removes. An unknown code, an empty code and an unknown market each have to
// leave the block as it is, which the count taken after the one good addition shows.
TEST_F(MsgsFixture, ChangeUserStockAddsAndRemovesKnownMerchandiseOnly)
{
    CMerch* m = Merch(3);
    ASSERT_NE(m, nullptr);
    frame->ChangeUserStock(m->GetCode(), m->GetMarketId(), false);
    EXPECT_TRUE(InOwnBlock(m));
    const INT_PTR count = OwnBlock()->m_aMerchs.GetSize();
    frame->ChangeUserStock(L"NOSUCH", m->GetMarketId(), false);
    frame->ChangeUserStock(L"", m->GetMarketId(), false);
    frame->ChangeUserStock(m->GetCode(), 987654, false);  // no such market
    EXPECT_EQ(OwnBlock()->m_aMerchs.GetSize(), count);
    frame->ChangeUserStock(m->GetCode(), m->GetMarketId(), true);
    EXPECT_FALSE(InOwnBlock(m));
}

TEST_F(MsgsFixture, TwoProgressMessagesLeaveOneRefreshWindowWithTheSecondValue)
{
    EXPECT_EQ(frame->Send(UM_RefreshProgress, 30), 1);
    CClientRefreshDataDlg* first = frame->GetRefreshDataDlg();
    ASSERT_NE(first, nullptr);
    // The handle is taken now because the second progress message replaces the window, and the
    // first object must not be used after that.
    const HWND hFirst = first->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(hFirst));
    EXPECT_EQ(first->GetWindow()->GetSeconds(), 30);
    EXPECT_EQ(frame->Send(UM_RefreshProgress, 64), 1);
    CClientRefreshDataDlg* second = frame->GetRefreshDataDlg();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(::IsWindow(hFirst));
    EXPECT_TRUE(::IsWindowVisible(second->GetSafeHwnd()));
    EXPECT_EQ(second->GetWindow()->GetSeconds(), 64);
    // Counts the top-level windows by their title. The callback has to be a lambda without
    // captures to serve as a plain function pointer, so the counter travels in the LPARAM. Longer
    // titles are cut to 15 characters and cannot match by mistake.
    int windows = 0;
    ::EnumWindows(
        [](HWND h, LPARAM l) -> BOOL {
            wchar_t text[16] = {};
            ::GetWindowTextW(h, text, 16);
            if (std::wstring(text) == L"DUIWnd")
                ++*reinterpret_cast<int*>(l);
            return TRUE;
        },
        LPARAM(&windows));
    EXPECT_EQ(windows, 1);
    // 344 x 171, centred in the frame's client area.
    CRect rc, client;
    ::GetWindowRect(second->GetSafeHwnd(), &rc);
    frame->GetClientRect(&client);
    // GetWindowRect gives screen coordinates, so the client area has to be converted before the
    // two centres can be compared.
    frame->ClientToScreen(&client);
    EXPECT_EQ(rc.Width(), 344);
    EXPECT_EQ(rc.Height(), 171);
    // One pixel of difference is allowed because halving an odd size, such as the height of 171,
    // rounds.
    EXPECT_LE(std::abs(rc.CenterPoint().x - client.CenterPoint().x), 1);
    EXPECT_LE(std::abs(rc.CenterPoint().y - client.CenterPoint().y), 1);
    // Makes the window's timers fire in the next pump, so its text can be read without waiting for
    // real seconds.
    platform::test::MakeTimersDue(second->GetSafeHwnd());
    platform::test::Pump();
    EXPECT_NE(U8(second->GetWindow()->GetContentText()).find("64 秒后将重新登录"), std::string::npos);
    platform::test::RenderToPng(second->GetSafeHwnd(), platform::test::OutputPath("refresh_window.png"));
}

// The error handler shows the warning and then posts the relogin, so the restart runs after the
// handler has returned. Taking the posted message out leaves the two relogins sent below as the
// ones that count.
TEST_F(MsgsFixture, AuthErrorWarnsThenRestartsThroughTheClosePathOnce)
{
    EXPECT_EQ(frame->Send(UM_AuthError), 1);
    EXPECT_EQ(boxes, (std::vector<std::string>{"认证出现错误, 请重新登录! | 警告"}));
    EXPECT_EQ(TakePosted(UM_Relogin), 1);

    EXPECT_EQ(frame->Send(UM_Relogin), 1);
    EXPECT_EQ(app.m_bRestartOnExit, 1);
    EXPECT_TRUE(frame->HasExitRequest());
    // Still answers 1 but must not ask for a second close, as the count of WM_CLOSE in the next
    // check shows.
    EXPECT_EQ(frame->Send(UM_Relogin), 1);  // one restart at a time
    EXPECT_EQ(TakePosted(WM_CLOSE), 1);
}

TEST_F(MsgsFixture, RestartTextIsShownOnceForTheFirstRequest)
{
    frame->Send(UM_ExitForRestart, WPARAM(new CString(L"配置已更新, 程序将重新启动")));
    // While a restart is pending the second text is not shown, but its string still has to be
    // released.
    frame->Send(UM_ExitForRestart, WPARAM(new CString(L"第二次")));
    EXPECT_EQ(boxes, (std::vector<std::string>{"配置已更新, 程序将重新启动 | 退出"}));
    EXPECT_EQ(app.m_bRestartOnExit, 1);
    EXPECT_EQ(TakePosted(WM_CLOSE), 1);
}

TEST_F(MsgsFixture, CloseActivePagePostsTheCloseCommand)
{
    EXPECT_EQ(frame->Send(UM_CloseActivePage), 0);
    WPARAM w = 0;
    EXPECT_EQ(TakePosted(WM_COMMAND, &w), 1);
    // In WM_COMMAND the low word of wParam is the command id, and the high word is not part of it.
    // As TakePosted removes the message, the command itself does not run here.
    EXPECT_EQ(LOWORD(w), 34501);
}

TEST_F(MsgsFixture, StrategyNameOpensThePageAndPressesTheButtonOfItsPickingView)
{
    CMPIChildFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    CIoViewDynSelectStock dyn;
    // Placed before the message is sent, since the overridden OpenCfmPage opens nothing and the
    // frame then searches the page that is active.
    PlaceView(dyn, page, 4002);
    EXPECT_EQ(frame->FindDynSelectStockInActivePage(), &dyn);
    frame->Send(UM_NativeSelectStock, WPARAM(new CString(L"Pellicor")));
    EXPECT_EQ(frame->log, (Log{"open-page TarvelXuanGu"}));
    EXPECT_EQ(dyn.GetPressedButton(), CString(L"Tarvel选股"));
    // The one strategy name leads to three things: the page to open, the caption of the button and
    // the index pressed along with it.
    EXPECT_EQ(dyn.GetPressedIndex(), 8);
    frame->UnregisterIoView(&dyn);
}

TEST_F(MsgsFixture, HotKeyChoiceForgetsTheLastClickedView)
{
    CIoViewKLine clicked;
    // The global points to a local view here. If the frame did not clear it, it would be left
    // pointing at a dead object after the test.
    gLastClickedIoView = &clicked;
    frame->Send(UM_HotKeyChosen, WPARAM(HotKey(EHKTMerch, L"600000", L"600000", 1)));
    EXPECT_EQ(gLastClickedIoView, nullptr);
}

// An edit field that counts the times it got the focus.
class FocusCountingEdit : public CWnd {
public:
    int focused = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counts before passing the message on, so the edit control keeps its normal behaviour.
        if (message == WM_SETFOCUS)
            ++focused;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(MsgsFixture, HotKeyChoiceRefocusesTheSpiritOfAnotherTargetThenTheFrameTakesTheFocus)
{
    CWnd target, spirit;
    FocusCountingEdit edit;
    ASSERT_TRUE(target.CreateEx(0, L"STATIC", L"target", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 40), nullptr, 0));
    // The spirit is a popup owned by the frame and holds the edit field as its child. The target
    // is a separate top-level window, so focus can really sit outside the frame before each case.
    ASSERT_TRUE(spirit.CreateEx(0, L"STATIC", L"spirit", WS_POPUP | WS_VISIBLE, CRect(50, 50, 250, 150), frame, 0));
    ASSERT_TRUE(edit.CreateEx(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &spirit, 1));
    // The frame only borrows the window. The pointer is taken back at the end, before the windows
    // are destroyed.
    frame->SetKeyBoardDlg(&spirit);
    struct Case {
        CWnd* target;
        bool visible;
        bool editRefocused;
    };
    const Case cases[] = {
        {&target, true, true},     // the spirit of another window: its field first
        {&target, false, false},   // hidden: only the frame
        {nullptr, true, false},    // the frame's own spirit: only the frame
    };
    for (const Case& c : cases) {
        frame->SetHotKeyTarget(c.target, c.target ? 1 : 6);
        spirit.ShowWindow(c.visible ? SW_SHOW : SW_HIDE);
        ::SetFocus(target.GetSafeHwnd());
        // Reset after the focus was moved to the target, so just the changes made by the message
        // are counted.
        edit.focused = 0;
        frame->Send(UM_HotKeyChosen, WPARAM(HotKey(EHKTMerch, L"600000", L"600000", 1)));
        EXPECT_EQ(edit.focused, c.editRefocused ? 1 : 0) << (c.target ? "target " : "frame ") << c.visible;
        // The frame has the focus at the end; it hands it on to its MDI client or page, as
        // frames do.
        const HWND focus = ::GetFocus();
        EXPECT_TRUE(focus == hFrame || ::IsChild(hFrame, focus)) << (c.target ? "target " : "frame ") << c.visible;
    }
    frame->SetKeyBoardDlg(nullptr);
    frame->SetHotKeyTarget(nullptr, 6);
    // Destroying the spirit takes its edit child with it. Both windows go here, while the C++
    // objects that wrap them still exist.
    spirit.DestroyWindow();
    target.DestroyWindow();
}

TEST_F(MsgsFixture, BusinessTaskCompletesOnTheUiThread)
{
    // A request whose connection is refused comes back through the frame as a failure.
    struct Owner {
        std::thread::id ranOn;
        int failures = 0;
        int code = -1;
        // What a successful answer would be parsed into. Here it just has to satisfy the template,
        // because this request is expected to fail.
        struct Entity {
            int m_iTag = 0;
            explicit Entity(const std::string&) {}
        };
        bool OnOk(Entity*) { return true; }
        bool OnFail(zvq_bussiness::httpError* e)
        {
            ranOn = std::this_thread::get_id();
            code = e->code;
            ++failures;
            return false;
        }
    } owner;
    const UINT message = zvq_bussiness::GetBusinessFutureMessage();
    // Messages registered by name with Windows get numbers from 0xC000 up. That keeps this one
    // clear of the fixed message numbers used in the rest of the program.
    ASSERT_GE(message, 0xC000u);
    EXPECT_EQ(message, CMainFrame::s_uMsgBusinessFuture);
    auto& centers = zvq_bussiness::CBusinessCenterMap::Instance();
    centers.StartCenter(1);
    // The window has to be known before the request goes out, since the result comes back as a
    // message to it.
    centers.SetFutureWindow(hFrame);
    zvq_bussiness::HttpRequestParam param;
    param.m_iCenterId = 1;
    param.m_iTaskId = 1;
    // Loopback with a port on which normally nothing listens, so the connection is refused at once
    // and no network is needed.
    param.m_StrUrl = L"http://127.0.0.1:1/";
    // Comes back as the error's code, which lets the check further down tell that the failure
    // belongs to this request.
    param.m_iTag = 42;
    centers.PostHttpRequest(param, &owner, &Owner::OnOk, &Owner::OnFail);
    // The pump is what delivers the completion, so the loop has to keep pumping while the request
    // runs elsewhere. It ends with the first failure, or after 20000 turns of at least a
    // millisecond each, so a lost completion fails the test and does not hang it.
    for (int i = 0; i < 20000 && !owner.failures; ++i) {
        platform::test::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The window is withdrawn before the centers stop, so nothing that ends during the shutdown is
    // still sent to the frame.
    centers.SetFutureWindow(nullptr);
    centers.StopAllCenters();
    EXPECT_FALSE(centers.HasCenter(1));
    EXPECT_EQ(owner.failures, 1);
    EXPECT_EQ(owner.code, 42);
    EXPECT_EQ(owner.ranOn, std::this_thread::get_id());
}

TEST_F(MsgsFixture, UserBlockManagerRunsOneAtATime)
{
    // Runs in the middle of the first dialog. The nested request must return without starting
    // another one, or the count checked below would be 2.
    frame->duringUserBlockDialog = [this] {
        EXPECT_TRUE(frame->IsUserBlockManagerOpen());
        frame->ShowUserBlockManager();  // a second request while it runs
    };
    frame->ShowUserBlockManager();
    EXPECT_EQ(frame->userBlockDialogs, 1);
    EXPECT_FALSE(frame->IsUserBlockManagerOpen());
    // The callback is still set, so this run makes a nested request as well. The total of 2 shows
    // that the open state was cleared after the first run and that the menu leads to the same
    // guarded way.
    frame->Send(WM_COMMAND, 32901, 0);  // the menu command
    EXPECT_EQ(frame->userBlockDialogs, 2);
}

// The service's hosts default to those of the URL configuration when the system
// configuration names none.
TEST(TrustedPageHosts, DefaultToTheHostsOfTheUrlConfiguration)
{
    namespace fs = std::filesystem;
    // The process id in the name keeps test programs that run at the same time out of each other's
    // files.
    const fs::path home = fs::temp_directory_path() / ("vexa-msgs-" + std::to_string(::getpid()));
    fs::create_directories(home / "config");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and is complete before the configuration reads it.
    std::ofstream(home / "config" / "UrlConfig.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA version=\"1.0\" app=\"plexar\" data=\"url\">"
           "<url name=\"zhengu\" value=\"https://H5.Service.example.com:8443/zhengu\"/>"
           "<url name=\"news\" value=\"http://news.example.com/list\"/>"
           "<url name=\"local\" value=\"file:///tmp/x.html\"/></XMLDATA>";
    const fs::path sysNoWeb = home / "SysNoWeb.xml";
    std::ofstream(sysNoWeb) << "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"SysConfig\"><App title=\"T\"/></XMLDATA>";
    const fs::path sysWeb = home / "SysWeb.xml";
    // The spaces around the first entry and its capital letter are there to show that entries are
    // split at the comma, trimmed and put in lower case.
    std::ofstream(sysWeb) << "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"SysConfig\"><App title=\"T\"/>"
                             "<Web trustedHosts=\" Only.example.com ,*.cdn.example.com\"/></XMLDATA>";

    // Roots and path have to be set before LoadSysConfig, which reads the files they lead to.
    CPathFactory::SetRootsForTest(CString(home.wstring().c_str()), CString());
    CConfigManager* config = CConfigManager::Instance();
    config->SetSysConfigPath(CString(sysNoWeb.wstring().c_str()));
    ASSERT_TRUE(config->LoadSysConfig());
    // Each web address of the URL configuration gives its host in lower case and without the port,
    // in the order of the file. The file address has no host and adds nothing.
    EXPECT_EQ(config->GetTrustedPageHosts(), (std::vector<CString>{L"h5.service.example.com", L"news.example.com"}));
    EXPECT_TRUE(config->IsTrustedPageUrl(L"https://h5.service.example.com/other"));
    EXPECT_FALSE(config->IsTrustedPageUrl(L"https://only.example.com/"));

    config->SetSysConfigPath(CString(sysWeb.wstring().c_str()));
    ASSERT_TRUE(config->LoadSysConfig());
    // The named hosts replace the defaults and are not added to them, so the news host accepted
    // before is refused further down.
    EXPECT_EQ(config->GetTrustedPageHosts(), (std::vector<CString>{L"only.example.com", L"*.cdn.example.com"}));
    EXPECT_TRUE(config->IsTrustedPageUrl(L"https://only.example.com/"));
    EXPECT_TRUE(config->IsTrustedPageUrl(L"https://img.cdn.example.com/"));
    EXPECT_FALSE(config->IsTrustedPageUrl(L"https://news.example.com/list"));

    // Neither the element nor a URL configuration: nobody.
    fs::remove(home / "config" / "UrlConfig.xml");
    // The same system configuration as in the first part, which named no hosts. With the URL
    // configuration deleted there is no source for defaults either, and the hosts loaded before
    // must not remain.
    config->SetSysConfigPath(CString(sysNoWeb.wstring().c_str()));
    ASSERT_TRUE(config->LoadSysConfig());
    EXPECT_TRUE(config->GetTrustedPageHosts().empty());
    EXPECT_FALSE(config->IsTrustedPageUrl(L"https://news.example.com/list"));

    // The configuration is shared by the process, so path and roots are set back and it is loaded
    // again without this test's files. The result is not checked, as no configuration need exist
    // there.
    config->SetSysConfigPath(CString());
    CPathFactory::SetRootsForTest(CString(), CString());
    config->LoadSysConfig();
    // Comes last, when the configuration no longer refers to anything inside the folder.
    fs::remove_all(home);
}

} // namespace
