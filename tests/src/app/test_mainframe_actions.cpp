// The main frame's actions: the exit question on close, the skin switch (each page keeps
// its colours per skin), pushed messages through the message centre's dispatch, the
// micro-trade docking interface driven by a test engine, the user's web pages, the trade
// program, font steps and the welcome picture's once-a-day rule.
#include "app/session_support.h"
#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/PlexarView.h"
#include "ioview/base/IoViewManager.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/CodeFile.h"
#include "commonlib/EtcConfig.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "config/UserPrivateConfig.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/alarm/FutureAlarmRecord.h"
#include "dialog/login/DlgAccount.h"
#include "dialog/login/DlgResponsibility.h"
#include "dialog/login/DlgSloganExit.h"
#include "dialog/login/DlgWelcome.h"
#include "cefclient/WndJPNews.h"
#include "dialog/news/DlgJPNews.h"
#include "dialog/news/DlgPushMessage.h"
#include "dialog/news/DlgWeb.h"
#include "cefclient/WndCef.h"
#include "dialog/statistics/DlgShowDetailInfo.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/MPIChildFrame.h"
#include "dialog/settings/DlgFilterTimeSale.h"
#include "ioview/panels/IoViewDuoGuTongLie.h"
#include "ioview/panels/IoViewFenJiaBiao.h"
#include "ioview/panels/IoViewFenShiChaJia.h"
#include "quotemodel/MerchManager.h"
#include "ioview/panels/IoViewTimeSale.h"
#include "msghub/HttpClient.h"
#include "quotemodel/Merch.h"
#include "quotemodel/UiNotify.h"
#include "platform_test.h"
#include "toolbar/MyContainerBar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
namespace pt = platform::test;

namespace {

const wchar_t kUser[] = L"actionsuser";

struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// Records what would leave the program: desktop addresses, started programs, toasts, alarms.
struct ActionsFrame : CMainFrame {
    std::vector<CString> shellOpened, toasts, started;
    std::vector<T_FutureAlarmRecord> alarms;
    bool startOk = true;
    INT_PTR tradeSettingRuns = 0;
    bool ShellOpen(const CString& StrUrl) override
    {
        shellOpened.push_back(StrUrl);
        return true;
    }
    void ShowToast(const CString& StrText) override { toasts.push_back(StrText); }
    bool StartProgram(const CString& StrApp, const CString&, const CString& StrDir) override
    {
        started.push_back(StrApp + L"|" + StrDir);
        return startOk;
    }
    void PassFutureAlarmRecord(const T_FutureAlarmRecord& Record) override { alarms.push_back(Record); }
    INT_PTR RunTradeSettingDlg() override
    {
        ++tradeSettingRuns;
        return IDCANCEL;
    }
    using CMainFrame::ChangeActiveViewFontSize;
    using CMainFrame::GetShowDetailInfoDlg;
    using CMainFrame::CalcDetailInfoDlgRect;
    using CMainFrame::m_pDlgNewsDetail;
    using CMainFrame::ShowNewsDetail;
    using CMainFrame::ShowServiceMenu;
    using CMainFrame::ShowUserCenter;
    using CMainFrame::GetAccountPanel;
    using CMainFrame::ToggleAccountPanel;
    using CMainFrame::ShowWelcomeDlg;
    using CMainFrame::OpenRegisterPage;
};

// A micro-trade engine: its object counts the frame's notices, and it docks windows through
// the frame's interface only.
struct TestEngine : iMicroTradeNotify {
    // The engine's panel: the skin notices it takes.
    struct Panel : IUiNotifyMsg {
        std::vector<int> kinds;
        bool UiNotifyUpdate() override { return false; }
        void SkinNotifyUpdate(const E_SkinFaceUpdate& e) override { kinds.push_back(int(e)); }
    } panel;
    int notices = 0;
    std::vector<CMerchKey> merchs;
    void Notify() override { ++notices; }
    void SetMerch(const CMerchKey& key) override { merchs.push_back(key); }
    IUiNotifyMsg* GetSkinNotify() override { return &panel; }
};

struct Actions : ::testing::Test {
    NoRestartApp app;
    CAbsCenterManager* center = nullptr;
    ActionsFrame* frame = nullptr;
    HWND hFrame = nullptr;
    fs::path home;

    void SetUp() override
    {
        // A trading afternoon whatever the real clock says: the detail window's pages ask for
        // the day's deals, which a market before its open has none of.
        setenv("VEXA_MARKET_TIME", "2026-12-17 14:40", 1);
        home = apptest::MakeTestHome("actions");
        std::ofstream(home / "config" / "SysConfig.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA><APP appname=\"t\"/>"
               "<CustomCfg firstLogin=\"0\"/>"
               "<WndSize><Wnd ID=\"在线客服\" title=\"客服\" width=\"800\" height=\"0\"/>"
               "<Wnd ID=\"个人中心\" title=\"个人中心\" width=\"0\" height=\"0\"/></WndSize>"
               "<UserInfo url=\"https://example.test/user\" ShowType=\"1\"/>"
               "</XMLDATA>\n";
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(CConfigManager::Instance()->LoadSysConfig());
        CString error;
        center = apptest::OpenOfflineSession(app, kUser, error);
        ASSERT_NE(center, nullptr);
        app.m_pDocument->LoadUserPrivateConfig();
        frame = new ActionsFrame;
        ASSERT_TRUE(apptest::ShowFrame(app, frame));
        hFrame = frame->GetSafeHwnd();
    }
    void TearDown() override
    {
        app.m_pDocument->m_pMicroTrade = nullptr;
        if (::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        CUserPrivateConfig::Instance()->Load("");
        CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), false);
        apptest::RemoveTestHome(home);
        unsetenv("VEXA_MARKET_TIME");
    }
};

// Drives the exit dialog once it is up: the steps run on its window, then the button is clicked.
struct ExitDialogDriver {
    explicit ExitDialogDriver(int iButton, bool bTryKeys = false)
    {
        old = platform::ui::SetModalHook([this, iButton, bTryKeys](HWND h) {
            auto* pDlg = dynamic_cast<CDlgSloganExit*>(CWnd::FromHandlePermanent(h));
            if (!pDlg)
                return false;
            ++shown;
            if (bTryKeys) {
                // Enter and Escape never close it.
                pt::KeyPress(VK_ESCAPE);
                pt::KeyPress(VK_RETURN);
                pt::Pump();
                stayedAfterKeys = ::IsWindow(h) != FALSE;
            }
            const CNCButton* pButton = pDlg->GetButton(iButton);
            if (!pButton) {
                ::EndDialog(h, IDCANCEL);
                return false;
            }
            const CPoint c = pButton->GetRect().CenterPoint();
            pt::MouseMove(h, c.x, c.y);
            pt::MouseDown(h, c.x, c.y);
            pt::MouseUp(h, c.x, c.y);
            return false;
        });
    }
    ~ExitDialogDriver() { platform::ui::SetModalHook(old); }
    platform::ui::ModalHook old;
    int shown = 0;
    bool stayedAfterKeys = false;
};

} // namespace

TEST_F(Actions, CloseAsksReloginExitOrCancel)
{
    struct Case {
        int button;
        bool closes;
        int restart;
    };
    // Cancel and the close button keep the program; exit closes; re-login closes and restarts.
    const Case cases[] = {{CDlgSloganExit::IDC_STAY, false, 0},
                          {CDlgSloganExit::IDC_CLOSE, false, 0},
                          {CDlgSloganExit::IDC_RELOGIN, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ExitDialogDriver driver(c.button, c.button == CDlgSloganExit::IDC_STAY);
        ::SendMessageW(hFrame, WM_CLOSE, 0, 0);
        pt::Pump();
        EXPECT_EQ(driver.shown, 1);
        if (c.button == CDlgSloganExit::IDC_STAY) {
            EXPECT_TRUE(driver.stayedAfterKeys);
        }
        EXPECT_EQ(::IsWindow(hFrame) == FALSE, c.closes);
        EXPECT_EQ(app.m_bRestartOnExit, c.restart);
    }
}

TEST_F(Actions, ExitClosesWithoutRestart)
{
    ExitDialogDriver driver(CDlgSloganExit::IDC_EXIT);
    ::SendMessageW(hFrame, WM_CLOSE, 0, 0);
    pt::Pump();
    EXPECT_EQ(driver.shown, 1);
    EXPECT_FALSE(::IsWindow(hFrame));
    EXPECT_EQ(app.m_bRestartOnExit, 0);
}

TEST(ExitDialog, ButtonsSitCentredInTheBottomBand)
{
    const CRect rcClient(0, 0, 482, 344);
    const CRect first = CDlgSloganExit::BottomButtonRect(rcClient, 0);
    const CRect last = CDlgSloganExit::BottomButtonRect(rcClient, 2);
    EXPECT_EQ(first.Size(), CSize(92, 32));
    EXPECT_EQ(CDlgSloganExit::BottomButtonRect(rcClient, 1).left - first.right, 20);
    EXPECT_EQ(first.left - 1, rcClient.right - 1 - last.right);  // centred inside the margin
    EXPECT_GE(first.top, rcClient.bottom - 1 - 60);
    EXPECT_EQ(first.top - (rcClient.bottom - 1 - 60), rcClient.bottom - 1 - first.bottom);
}

TEST_F(Actions, SkinSwitchKeepsEachPagesColoursPerSkin)
{
    CMPIChildFrame* named = apptest::OpenBlankPage(frame);
    ASSERT_NE(named, nullptr);
    named->SetCfmName(L"PageA");
    CMPIChildFrame* unnamed = apptest::OpenBlankPage(frame);
    ASSERT_NE(unnamed, nullptr);
    unnamed->SetCfmName(L"");
    CFaceScheme* scheme = CFaceScheme::Instance();
    auto setFace = [&](CMPIChildFrame* page, COLORREF clr) {
        T_ChildFrameFaceObject face;
        face.m_pChildFrame = page;
        scheme->GetNowUseColors(face.m_aColors);
        scheme->GetNowUseFonts(face.m_aFonts);
        face.m_aColors[0] = clr;
        scheme->UpdateChildFrameFaceObjectList(face);
    };
    auto faceColour = [&](CMPIChildFrame* page) -> COLORREF {
        T_ChildFrameFaceObject face;
        if (!scheme->GetChildFrameFaceObject(page, face) || face.m_pChildFrame != page)
            return CLR_INVALID;
        return face.m_aColors[0];
    };
    ASSERT_EQ(CSkinManager::GetSkinType(), ESTBlack);
    setFace(named, RGB(1, 2, 3));
    setFace(unnamed, RGB(7, 8, 9));

    ::SendMessageW(hFrame, WM_COMMAND, CMainFrame::SettingsCmd::SkinWhite, 0);
    EXPECT_EQ(CSkinManager::GetSkinType(), ESTWhite);
    EXPECT_FALSE(IsBlackTheme());
    // Nothing recorded for the white skin: the page follows the skin, not the black colours;
    // so does a page without a name, which records nothing.
    const COLORREF clrWhite = CFaceScheme::GetDefaultSysColor(ESTWhite, 0);
    EXPECT_EQ(faceColour(named), clrWhite);
    EXPECT_EQ(named->GetSkinType(), ESTWhite);
    EXPECT_EQ(faceColour(unnamed), clrWhite);
    setFace(named, RGB(4, 5, 6));

    ::SendMessageW(hFrame, WM_COMMAND, CMainFrame::SettingsCmd::SkinBlack, 0);
    EXPECT_TRUE(IsBlackTheme());
    EXPECT_EQ(faceColour(named), RGB(1, 2, 3));
    EXPECT_EQ(faceColour(unnamed), CFaceScheme::GetDefaultSysColor(ESTBlack, 0));
    ::SendMessageW(hFrame, WM_COMMAND, CMainFrame::SettingsCmd::SkinWhite, 0);
    EXPECT_EQ(faceColour(named), RGB(4, 5, 6));
    // The same skin again runs the whole sequence and changes nothing.
    ::SendMessageW(hFrame, WM_COMMAND, CMainFrame::SettingsCmd::SkinWhite, 0);
    EXPECT_EQ(faceColour(named), RGB(4, 5, 6));
    // The skin is kept for the user.
    EXPECT_EQ(CSkinManager::Ins()->GetSavedSkinType(center->GetUserName()), ESTWhite);
}

namespace {

// A kind-6 message as the service pushes it: texts in GBK.
std::string PushText(const std::string& fc, int type, const std::wstring& title, const std::wstring& content,
                     const std::string& extra = std::string())
{
    std::string s = "{\"fc\":\"" + fc + "\",\"data\":{\"Infotypecode\":" + std::to_string(type);
    if (!title.empty())
        s += ",\"title\":\"" + UnicodeToGbk32(title) + "\"";
    s += ",\"content\":\"" + UnicodeToGbk32(content) + "\",\"url\":\"https://example.test/n\"" + extra + "}}";
    return s;
}

// Pushed from a thread of its own, as the client does.
void PushFromWorker(const std::string& text)
{
    std::thread([text] { http_client::CHttpClient::DispatchData(text); }).join();
}

} // namespace

TEST_F(Actions, PushedMessagesPopUpByKindTypeAndSettings)
{
    frame->RegisterHttpClientCallbacks();
    auto* popup = dynamic_cast<CDlgPushMessage*>(frame->m_pDlgPushMessage);
    ASSERT_NE(popup, nullptr);
    CUserPrivateConfig* pPrivate = CUserPrivateConfig::Instance();
    struct Case {
        const char* what;
        std::string fc;
        int type;
        std::wstring content;
        bool ananciate, recommend;
        bool shown;
    };
    const Case cases[] = {
        {"type 2 always", "6", 2, L"正文", false, false, true},
        {"leading zero is kind 6", "06", 800, L"正文", false, false, true},
        {"a letter makes kind 0", "6a", 2, L"正文", true, true, false},
        {"kind 1 is dropped", "1", 2, L"正文", true, true, false},
        {"empty content shows nothing", "6", 2, L"", true, true, false},
        {"type 4 needs ananciateOn", "6", 4, L"正文", false, true, false},
        {"type 4 with ananciateOn", "6", 4, L"正文", true, false, true},
        {"type 100 needs both", "6", 100, L"正文", true, false, false},
        {"type 100 with both", "6", 100, L"正文", true, true, true},
        {"unknown type", "6", 9, L"正文", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        popup->ShowWindow(SW_HIDE);
        popup->SetMessage(T_PushMessage());
        pPrivate->SetAnanciateOn(c.ananciate);
        pPrivate->SetRecommendNewsOn(c.recommend);
        PushFromWorker(PushText(c.fc, c.type, L"标题", c.content));
        // Nothing runs on the client's thread: the text waits for the UI thread.
        EXPECT_FALSE(popup->IsWindowVisible());
        pt::Pump();
        EXPECT_EQ(popup->IsWindowVisible() != FALSE, c.shown);
        if (c.shown) {
            EXPECT_EQ(popup->GetMessage().m_StrTitle, CString(L"标题"));
            EXPECT_EQ(popup->GetMessage().m_StrContent, CString(c.content.c_str()));
            EXPECT_EQ(popup->GetMessage().m_iInfoType, c.type);
            EXPECT_EQ(popup->GetSourceText(), CString(L"Tessaro"));
        }
    }
    // Garbage and texts that are no object are dropped.
    for (const char* bad : {"", "{", "null", "[1,2]", "{\"fc\":6}"}) {
        popup->ShowWindow(SW_HIDE);
        PushFromWorker(bad);
        pt::Pump();
        EXPECT_FALSE(popup->IsWindowVisible()) << bad;
    }
    frame->UnregisterHttpClientCallbacks();
}

TEST_F(Actions, ASecondMessageReplacesTheVisibleOneWhereItStands)
{
    frame->RegisterHttpClientCallbacks();
    auto* popup = dynamic_cast<CDlgPushMessage*>(frame->m_pDlgPushMessage);
    ASSERT_NE(popup, nullptr);
    PushFromWorker(PushText("6", 1, L"一", L"第一条"));
    pt::Pump();
    ASSERT_TRUE(popup->IsWindowVisible());
    CRect rcFirst, rcFrame;
    popup->GetWindowRect(&rcFirst);
    frame->GetWindowRect(&rcFrame);
    // At the frame's bottom-right corner, in by the sizing frame.
    const int iFrameY = ::GetSystemMetrics(SM_CYFRAME);
    EXPECT_EQ(rcFirst, CRect(rcFrame.right - 300 - iFrameY, rcFrame.bottom - 200 - iFrameY, rcFrame.right - iFrameY,
                             rcFrame.bottom - iFrameY));
    // Moved away (as by the user): the next message shows where the pop-up stands.
    popup->MoveWindow(CRect(5, 5, 305, 205));
    rcFirst = CRect(5, 5, 305, 205);
    PushFromWorker(PushText("6", 1, L"二", L"第二条"));
    pt::Pump();
    CRect rcSecond;
    popup->GetWindowRect(&rcSecond);
    EXPECT_EQ(popup->GetMessage().m_StrContent, CString(L"第二条"));
    EXPECT_EQ(rcSecond, rcFirst);
    frame->UnregisterHttpClientCallbacks();
    // Unregistered: a late text is not delivered.
    popup->ShowWindow(SW_HIDE);
    EXPECT_FALSE(http_client::CHttpClient::DispatchData(PushText("6", 1, L"三", L"第三条")));
}

TEST_F(Actions, FutureIndexAlarmIsDecodedFromItsExtraData)
{
    frame->RegisterHttpClientCallbacks();
    // The record's JSON holds a NUL in a text: the extra data is decoded by its length.
    std::string json = "{\"c\":\"IF2612\",\"m\":8,\"n\":\"";
    json += UnicodeToUtf8(L"沪深");
    json += std::string("\0x", 2);
    json += "\",\"f\":3,\"cy\":5,\"t\":\"1766040000\",\"p\":4012.5,\"id\":77}";
    const std::string extra = ",\"exdata\":\"" + CCodeFile::EnCodeString(json) + "\"";
    PushFromWorker(PushText("6", 600, L"", L"x", extra));
    pt::Pump();
    ASSERT_EQ(frame->alarms.size(), 1u);
    const T_FutureAlarmRecord& r = frame->alarms[0];
    EXPECT_EQ(r.m_iId, 77);
    EXPECT_EQ(r.m_iMarketId, 8);
    EXPECT_EQ(r.m_StrCode, CString(L"IF2612"));
    EXPECT_EQ(r.m_iDirection, 3);
    EXPECT_EQ(r.m_iPeriod, 5);
    EXPECT_DOUBLE_EQ(r.m_fPrice, 4012.5);
    EXPECT_EQ(r.m_StrTime, CString(L"2025-12-18 14:40:00"));  // market time
    EXPECT_FALSE(frame->m_pDlgPushMessage->IsWindowVisible());  // an alarm pops nothing up
    // An integer price is no floating number; a text id is no integer.
    T_FutureAlarmRecord r2;
    ASSERT_TRUE(CMainFrame::DecodeFutureAlarm(CCodeFile::EnCodeString("{\"p\":4,\"id\":\"5\"}"), r2));
    EXPECT_EQ(r2.m_fPrice, 0.0);
    EXPECT_EQ(r2.m_iId, 0);
    EXPECT_EQ(r2.m_StrTime, CString(L"1970-01-01 08:00:00"));
    EXPECT_FALSE(CMainFrame::DecodeFutureAlarm("not base64 !", r2));
    frame->UnregisterHttpClientCallbacks();
}

TEST_F(Actions, MinimisedFramePutsThePopUpAtTheScreensCorner)
{
    RECT rcWork{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcWork, 0);
    const CRect rc = CMainFrame::CalcPushPopupRect(true, rcWork, CRect(0, 0, 10, 10), 4);
    EXPECT_EQ(rc, CRect(rcWork.right - 314, rcWork.bottom - 214, rcWork.right - 14, rcWork.bottom - 14));
}

TEST_F(Actions, MicroTradeEngineDocksItsWindowsThroughTheInterface)
{
    iMicroTradeComm* comm = frame;
    // Without an engine the trade button's notice goes nowhere.
    comm->NotifyMicroTradeObject();
    TestEngine engine;
    app.m_pDocument->m_pMicroTrade = &engine;
    comm->NotifyMicroTradeObject();
    EXPECT_EQ(engine.notices, 1);
    // The title bar's trade button (and so F12 and the tool bar's 微交易) tells the engine too.
    frame->SendMessage(WM_COMMAND, 49070, 0);
    EXPECT_EQ(engine.notices, 2);

    CMyContainerBar* bar = frame->m_pFloatingBar;
    ASSERT_NE(bar, nullptr);
    CWnd a, b;
    ASSERT_TRUE(a.Create(nullptr, L"a", WS_CHILD, CRect(0, 0, 10, 10), bar, 1));
    ASSERT_TRUE(b.Create(nullptr, L"b", WS_CHILD, CRect(0, 0, 10, 10), bar, 2));
    comm->AddMicroTradeWnd(&a);
    comm->AddMicroTradeWnd(&a);
    comm->AddMicroTradeWnd(&b);
    EXPECT_EQ(bar->GetSubWndPtrs().GetSize(), 2);
    EXPECT_TRUE(comm->HasMicroTradeWnd(&a));
    CWnd stranger;
    EXPECT_FALSE(comm->HasMicroTradeWnd(&stranger));

    comm->ShowMicroTradeWnd(&a);
    pt::Pump();
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_EQ(bar->GetCurWin(), &a);
    EXPECT_TRUE(a.IsWindowVisible());
    EXPECT_FALSE(b.IsWindowVisible());
    // A window that is not the current one goes; the bar stays.
    comm->RemoveMicroTradeWnd(&b);
    pt::Pump();
    EXPECT_TRUE(bar->IsVisible());
    comm->ToggleMicroTradeDock();  // bars stay docked here
    EXPECT_TRUE(bar->IsVisible());
    // A window the bar does not hold hides it, as null does, and the active page takes the focus.
    comm->ShowMicroTradeWnd(&stranger);
    pt::Pump();
    EXPECT_FALSE(bar->IsVisible());
    comm->ShowMicroTradeWnd(&a);
    pt::Pump();
    CMPIChildFrame* page = apptest::OpenBlankPage(frame);
    ASSERT_NE(page, nullptr);
    comm->ShowMicroTradeWnd(nullptr);
    pt::Pump();
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_TRUE(::GetFocus() == page->GetSafeHwnd() || ::IsChild(page->GetSafeHwnd(), ::GetFocus()));
    // The current window going hides the bar.
    comm->ShowMicroTradeWnd(&a);
    pt::Pump();
    comm->RemoveMicroTradeWnd(&a);
    pt::Pump();
    EXPECT_FALSE(bar->IsVisible());

    // Docking sides: only those asked for and missing are made.
    const int before = frame->GetControlBar(AFX_IDW_DOCKBAR_TOP) ? 1 : 0;
    comm->EnableMicroTradeDocking(CBRS_ALIGN_ANY);
    EXPECT_EQ(before, 1);  // the frame's own docking made them already
    for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT})
        EXPECT_NE(frame->GetControlBar(id), nullptr) << id;
}

TEST_F(Actions, WebPagesOpenInTheBrowserOnlyForZeroSizesAndWebAddresses)
{
    // "在线客服" has height 0: the browser, although a width is set.
    frame->ShowServiceMenu();
    ASSERT_EQ(frame->shellOpened.size(), 0u);  // "alias://onlineIm" resolves to nothing here
    // The user centre's 0 x 0 entry: its https address reaches the desktop.
    frame->ShowUserCenter();
    ASSERT_EQ(frame->shellOpened.size(), 1u);
    EXPECT_EQ(frame->shellOpened[0], CString(L"https://example.test/user"));
    // Defaults when an entry is missing.
    const CMainFrame::T_WebPageSize size = CMainFrame::FindWebPageSize(L"注册", 1024, 750, L"x");
    EXPECT_FALSE(size.m_bConfigured);
    EXPECT_EQ(size.m_iWidth, 1024);
    EXPECT_EQ(size.m_iHeight, 750);
    // Anything but http and https is refused.
    for (const wchar_t* url : {L"file:///etc/passwd", L"javascript:alert(1)", L"cmd.exe"})
        EXPECT_FALSE(frame->ShowWebPage(url, CMainFrame::T_WebPageSize{L"", 0, 0, false})) << CW2A(url);
    EXPECT_EQ(frame->shellOpened.size(), 1u);
}

// The registration page: a web dialog (template 766) of the entry's title and size on the
// configured address; asked again it is only shown, on the page it has; an entry of size 0
// sends the address to the desktop instead.
TEST_F(Actions, RegistrationPageIsOneWebDialogShownAgain)
{
    auto config = [this](const char* size) {
        std::ofstream(home / "config" / "SysConfig.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA><APP appname=\"t\"/><CustomCfg firstLogin=\"0\"/>"
               "<REG on=\"1\" url=\"https://example.test/reg\"/><WndSize><Wnd ID=\"注册\" title=\"注册账号\" "
            << size << "/></WndSize></XMLDATA>\n";
        ASSERT_TRUE(CConfigManager::Instance()->LoadSysConfig());
    };
    config("width=\"640\" height=\"480\"");
    frame->OpenRegisterPage();
    CDlgWeb* dlg = frame->GetRegisterDlg();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(::IsWindow(dlg->GetSafeHwnd()));
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_EQ(dlg->GetTitle(), CString(L"注册账号"));
    EXPECT_EQ(dlg->GetUrl(), CString(L"https://example.test/reg"));
    EXPECT_EQ(dlg->GetWndCef().GetUrl(), CString(L"https://example.test/reg"));
    CRect rc;
    dlg->GetClientRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(640, 480));
    EXPECT_EQ(dlg->GetTitle(), CString(L"注册账号"));

    // Hidden and asked again: the same window, no new address.
    dlg->ShowWindow(SW_HIDE);
    dlg->GetWndCef().SetUrl(L"https://example.test/reg/step2");
    frame->OpenRegisterPage();
    EXPECT_EQ(frame->GetRegisterDlg(), dlg);
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_EQ(dlg->GetWndCef().GetUrl(), CString(L"https://example.test/reg/step2"));
    EXPECT_TRUE(frame->shellOpened.empty());

    config("width=\"0\" height=\"480\"");
    frame->OpenRegisterPage();
    EXPECT_EQ(frame->shellOpened, std::vector<CString>{L"https://example.test/reg"});
}

TEST_F(Actions, AccountPanelOpensWithTheUserCentreAndTheSameEntryHidesIt)
{
    CDlgAccount* panel = frame->GetAccountPanel();
    ASSERT_NE(panel, nullptr) << "created with the window";
    EXPECT_FALSE(panel->IsWindowVisible());
    ASSERT_TRUE(frame->ToggleAccountPanel());
    EXPECT_TRUE(panel->IsWindowVisible());
    EXPECT_EQ(panel->GetPageUrl(), CString(L"https://example.test/user"));
    CRect rcFrame, rcPanel;
    frame->GetWindowRect(&rcFrame);
    panel->GetWindowRect(&rcPanel);
    EXPECT_GE(rcPanel.left, rcFrame.left);
    EXPECT_GT(rcPanel.top, rcFrame.top) << "below the title bar";
    EXPECT_EQ(rcPanel.Height(), CDlgAccount::kHeight);
    ASSERT_TRUE(frame->ToggleAccountPanel());
    EXPECT_FALSE(panel->IsWindowVisible());
}

TEST_F(Actions, TradeProgramStartsFromItsFolderOrIsForgotten)
{
    // None stored: the settings are offered and nothing starts.
    CEtcXmlConfig::Instance()->Reload();
    ::SendMessageW(hFrame, WM_COMMAND, 46912, 0);
    EXPECT_EQ(frame->tradeSettingRuns, 1);
    EXPECT_TRUE(frame->started.empty());

    const fs::path exe = home / "broker" / "trade.bin";
    fs::create_directories(exe.parent_path());
    std::ofstream(exe) << "x";
    const CString StrExe(exe.c_str());
    ASSERT_TRUE(frame->SaveTradeProgramPath(&StrExe));
    ::SendMessageW(hFrame, WM_COMMAND, 46912, 0);
    ASSERT_EQ(frame->started.size(), 1u);
    EXPECT_EQ(frame->started[0], StrExe + L"|" + CString((home / "broker").c_str()));
    CString StrKept;
    EXPECT_TRUE(frame->FindTradeProgramPath(StrKept, false));
    EXPECT_EQ(StrKept, StrExe);

    // A failed start and a missing file each say so and forget the path.
    frame->startOk = false;
    ::SendMessageW(hFrame, WM_COMMAND, 46912, 0);
    ASSERT_EQ(frame->toasts.size(), 1u);
    EXPECT_EQ(frame->toasts[0].Left(8), CString(L"执行交易程序失败"));
    EXPECT_TRUE(frame->FindTradeProgramPath(StrKept, false));
    EXPECT_TRUE(StrKept.IsEmpty());
    ASSERT_TRUE(frame->SaveTradeProgramPath(&StrExe));
    fs::remove(exe);
    ::SendMessageW(hFrame, WM_COMMAND, 46912, 0);
    ASSERT_EQ(frame->toasts.size(), 2u);
    EXPECT_EQ(frame->toasts[1], CString(L"交易程序已不存在！"));
    EXPECT_EQ(frame->started.size(), 2u);

    // A path the settings emptied (their last program deleted) offers the settings again.
    ASSERT_TRUE(frame->SaveTradeProgramPath(nullptr));
    ::SendMessageW(hFrame, WM_COMMAND, 46912, 0);
    EXPECT_EQ(frame->tradeSettingRuns, 2);
    EXPECT_EQ(frame->started.size(), 2u);
}

TEST_F(Actions, BoldTwiceReturnsAndFontStepsStopAtTheLimit)
{
    frame->ShowMerchInActivePage(1, L"600000");  // the K-line page, its chart active
    pt::Pump();
    ASSERT_NE(frame->GetActiveIoView(), nullptr);
    CFaceScheme* scheme = CFaceScheme::Instance();
    const bool bBold = scheme->GetFontBold();
    // The face scheme is the program's: what the test changes goes back afterwards.
    CFontNode saved[ESFCount];
    scheme->GetNowUseFonts(saved);
    std::vector<T_IoViewTypeFaceObject> typeFaces(size_t(scheme->GetIoViewTypeFaceObjectCount()));
    for (size_t i = 0; i < typeFaces.size(); ++i)
        scheme->GetIoViewTypeFaceObjectByIndex(int(i), typeFaces[i]);
    struct Restore {
        CFaceScheme* scheme;
        CFontNode* fonts;
        bool bold;
        std::vector<T_IoViewTypeFaceObject>& typeFaces;
        ~Restore()
        {
            scheme->SetNowUseFonts(fonts);
            scheme->SetH5FontHeight(int(fonts[ESFText].GetFont()->lfHeight));
            scheme->SetH5FontBlod(bold);
            for (const T_IoViewTypeFaceObject& f : typeFaces)
                scheme->UpdateIoViewTypeFaceObjectList(f);
        }
    } restore{scheme, saved, bBold, typeFaces};
    frame->ChangeActiveViewFontSize(2);
    frame->ChangeActiveViewFontSize(2);
    EXPECT_EQ(scheme->GetFontBold(), bBold);
    const CFontNode* fonts = scheme->GetNowUseFonts();
    EXPECT_EQ(fonts[ESFBig].GetFont()->lfWeight, bBold ? 800 : 700);
    EXPECT_EQ(fonts[ESFNormal].GetFont()->lfWeight, bBold ? 800 : 400);
    // Larger until the limit: the last step changes nothing.
    for (int i = 0; i < 40; ++i)
        frame->ChangeActiveViewFontSize(0);
    const long lTop = scheme->GetNowUseFonts()[ESFText].GetFont()->lfHeight;
    frame->ChangeActiveViewFontSize(0);
    EXPECT_EQ(scheme->GetNowUseFonts()[ESFText].GetFont()->lfHeight, lTop);
}

// A colour style reaches every view once and then the face-effect range is what it was; the
// micro-trade panel (only when micro trading is configured) and the news strip take the new
// colours. A font step leaves later changes going by class. The engine follows the merchandise.
TEST_F(Actions, ColourStylesReachEveryViewAndTheTradePanel)
{
    // A K-line view in a page behind the active K-line page.
    CMPIChildFrame* behind = apptest::OpenBlankPage(frame);
    ASSERT_NE(behind, nullptr);
    ASSERT_NE(frame->CreateIoViewByType(33352, 1, &behind->GetFirstPlexarView()->GetIoViewManager()), nullptr);
    frame->ShowMerchInActivePage(1, L"600000");
    pt::Pump();
    ASSERT_NE(frame->GetActiveIoView(), nullptr);
    ASSERT_GE(frame->m_aIoViews.GetSize(), 2);
    CFaceScheme* scheme = CFaceScheme::Instance();
    COLORREF style[ESCCount] = {};
    ASSERT_TRUE(scheme->GetStyleData(4, style));
    TestEngine engine;
    app.m_pDocument->m_pMicroTrade = &engine;
    ASSERT_TRUE(::IsWindow(frame->m_wndCommentSBar.GetSafeHwnd()));
    CWndCef& strip = frame->m_wndCommentSBar.GetBrowser();

    // The face scheme and the configuration are the program's: both go back afterwards.
    COLORREF savedColors[ESCCount];
    scheme->GetNowUseColors(savedColors);
    CFontNode savedFonts[ESFCount];
    scheme->GetNowUseFonts(savedFonts);
    const int savedRange = scheme->GetFaceEffectRange(), savedPre = scheme->GetPreFaceEffectRange();
    const T_CefH5Font savedH5 = scheme->GetH5Font();
    auto setMicroTrade = [&](bool on) {
        std::ofstream(home / "config" / "SysConfig.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA><APP appname=\"t\" needMicroTrade=\""
            << (on ? 1 : 0) << "\"/><CustomCfg firstLogin=\"0\"/></XMLDATA>\n";
        ASSERT_TRUE(CConfigManager::Instance()->LoadSysConfig());
        ASSERT_EQ(CConfigManager::Instance()->IsNeedMicroTrade(), on);
    };
    struct Restore {
        std::function<void()> fn;
        ~Restore() { fn(); }
    } restore{[&] {
        scheme->SetNowUseColors(savedColors);
        scheme->SetNowUseFonts(savedFonts);
        scheme->SetH5FontHeight(int(savedFonts[ESFText].GetFont()->lfHeight));
        scheme->SetFaceEffectRange(savedRange);
        scheme->SetPreFaceEffectRange(savedPre);
        scheme->SetH5RaiseStyle(savedH5.m_bRaiseRed != 0, savedH5.m_bRaiseTint != 0);
        setMicroTrade(false);
    }};

    const COLORREF kMark = RGB(1, 2, 3);
    const struct {
        bool microTrade;
        std::vector<int> panelKinds;
    } cases[] = {{true, {ESFUColor}}, {false, {}}};
    for (const auto& c : cases) {
        setMicroTrade(c.microTrade);
        engine.panel.kinds.clear();
        strip.SetBackColor(kMark);
        COLORREF marked[ESCCount];
        std::fill(std::begin(marked), std::end(marked), kMark);
        for (INT_PTR i = 0; i < frame->m_aIoViews.GetSize(); ++i)
            frame->m_aIoViews[i]->SetIoViewColorArray(marked);
        scheme->SetFaceEffectRange(EFERCurrentView);
        ::SendMessageW(hFrame, WM_COMMAND, 2052, 0);
        for (INT_PTR i = 0; i < frame->m_aIoViews.GetSize(); ++i)
            EXPECT_EQ(frame->m_aIoViews[i]->GetIoViewColor(ESCBackground), style[ESCBackground]) << "view " << i;
        EXPECT_EQ(scheme->GetFaceEffectRange(), EFERCurrentView);
        EXPECT_EQ(engine.panel.kinds, c.panelKinds) << c.microTrade;
        EXPECT_NE(strip.GetBackColor(), kMark);
    }

    // A font step: later face changes reach the views of the changed view's class.
    const long lHeight = scheme->GetNowUseFonts()[ESFText].GetFont()->lfHeight;
    scheme->SetFaceEffectRange(EFERCurrentView);
    frame->ChangeActiveViewFontSize(1);
    ASSERT_NE(scheme->GetNowUseFonts()[ESFText].GetFont()->lfHeight, lHeight);
    EXPECT_EQ(scheme->GetFaceEffectRange(), EFERSameClass);

    // The engine is told the merchandise of a view's change and of a group's.
    CMerch* merch = frame->FindMerchByCode(L"000001");
    ASSERT_NE(merch, nullptr);
    frame->OnViewMerchChanged(frame->GetActiveIoView(), merch);
    frame->OnGroupMerchChanged(0, merch);
    EXPECT_EQ(engine.merchs, std::vector<CMerchKey>(2, merch->GetKey()));
}

// The detail window's place: smaller on a low or narrow frame.
TEST(DetailWindow, PlaceFollowsTheFramesSize)
{
    const struct {
        CSize frame;
        CRect expected;
    } cases[] = {
        {{1920, 1080}, {100, 300, 1500, 1200}},
        {{1280, 720}, {200, 200, 1100, 650}},
        {{1400, 799}, {100, 200, 1500, 650}},
        {{1399, 800}, {200, 300, 1100, 1200}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ActionsFrame::CalcDetailInfoDlgRect(c.frame), c.expected) << c.frame.cx << "x" << c.frame.cy;
}

// The detail window shows the page each command names for the current merchandise; closing
// hides it and the next request shows the same window again.
TEST_F(Actions, DetailWindowShowsThePageOfItsCommand)
{
    frame->ShowMerchInActivePage(1, L"600000");
    pt::Pump();
    CMerch* merch = frame->GetCurrentMerch();
    ASSERT_NE(merch, nullptr);
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 0, 700, 600);  // a low frame: the window is 450 pixels high
    const struct {
        UINT command;
        int page;
    } cases[] = {{2339, 1}, {2329, 0}, {2328, 2}, {2339, 1}};
    HWND hDlg = nullptr;
    for (const auto& c : cases) {
        ::SendMessageW(hFrame, WM_COMMAND, c.command, 0);
        pt::Pump();
        CDlgShowDetailInfo* dlg = frame->GetShowDetailInfoDlg();
        ASSERT_NE(dlg, nullptr);
        if (!hDlg)
            hDlg = dlg->GetSafeHwnd();
        EXPECT_EQ(dlg->GetSafeHwnd(), hDlg) << c.command;  // one window, made once
        EXPECT_TRUE(dlg->IsWindowVisible()) << c.command;
        CRect rc;
        dlg->GetWindowRect(&rc);
        EXPECT_EQ(rc.Height(), 450) << c.command;
        EXPECT_EQ(dlg->GetPage(), c.page);
        EXPECT_EQ(dlg->GetMerch(), merch);
        for (int page = 0; page < CDlgShowDetailInfo::kPageCount; ++page) {
            CIoViewBase* view = dlg->GetPageView(page);
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->IsWindowVisible() != FALSE, page == c.page) << c.command << " page " << page;
        }
        EXPECT_EQ(dlg->GetPageView(c.page)->GetMerchXml(), merch);
        CString title;
        dlg->GetWindowText(title);
        EXPECT_EQ(title.Find(CDlgShowDetailInfo::GetPageTitle(c.page)), 0) << CW2A(title, CP_UTF8);
        EXPECT_GT(title.Find(merch->GetCode()), 0) << CW2A(title, CP_UTF8);
        // Closing only hides it.
        ::SendMessageW(hDlg, WM_CLOSE, 0, 0);
        pt::Pump();
        EXPECT_TRUE(::IsWindow(hDlg));
        EXPECT_FALSE(::IsWindowVisible(hDlg));
    }
}

// The detail window's minute tick query page: no menu, its filter panel, the merchandise handed
// over with its requests, the frame's filter command reaching it; the price-volume page gets
// its in-window flag while it shows and loses it when the window hides.
TEST_F(Actions, DetailWindowTickQueryPage)
{
    CMerch* hk = center->GetMerchManager()->FindMerch(L"00005", 2002);
    ASSERT_NE(hk, nullptr);
    frame->ShowDetailInfoDlgForMerch(1, hk);
    pt::Pump();
    CDlgShowDetailInfo* dlg = frame->GetShowDetailInfoDlg();
    ASSERT_NE(dlg, nullptr);
    auto* query = dynamic_cast<CIoViewFenShiChaJia*>(dlg->GetPageView(1));
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(dlg->GetPage(), 1);
    EXPECT_TRUE(query->HasNoContextMenu());
    EXPECT_TRUE(query->HasFilterBar());
    EXPECT_EQ(query->GetMerchXml(), hk);
    EXPECT_EQ(frame->m_pTimeFilterView, query);
    for (int i = 0; i < 30 && query->GetTicks().GetSize() == 0; ++i) {
        center->WaitWorkerIdle(60000);
        pt::Pump();
    }
    EXPECT_GT(query->GetTicks().GetSize(), 0) << "the page asked for the day's deals";
    // The same merchandise again asks again (the page keeps nothing of before).
    frame->ShowDetailInfoDlgForMerch(1, hk);
    EXPECT_EQ(query->GetTicks().GetSize(), 0);
    for (int i = 0; i < 30 && query->GetTicks().GetSize() == 0; ++i) {
        center->WaitWorkerIdle(60000);
        pt::Pump();
    }
    EXPECT_GT(query->GetTicks().GetSize(), 0);

    // The frame's filter command runs the filter dialog for the page's view.
    bool shown = false;
    auto old = platform::ui::SetModalHook([&](HWND h) {
        if (!dynamic_cast<CDlgFilterTimeSale*>(CWnd::FromHandlePermanent(h)))
            return false;
        shown = true;
        ::SetDlgItemTextW(h, CDlgFilterTimeSale::IDC_EDIT_VALUE, L"5000");
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(::GetDlgItem(h, IDOK)));
        return false;
    });
    ::SendMessageW(hFrame, WM_COMMAND, 63070, 0);
    platform::ui::SetModalHook(old);
    EXPECT_TRUE(shown);
    EXPECT_FLOAT_EQ(query->GetThreshold(), 5000);
    CString text;
    query->GetThresholdEdit().GetWindowText(text);
    EXPECT_EQ(text, L"5000");

    // A double click inside the window stays there.
    MSG dbl{};
    dbl.hwnd = query->GetGrid().GetSafeHwnd();
    dbl.message = WM_LBUTTONDBLCLK;
    EXPECT_TRUE(query->PreTranslateMessage(&dbl));
    EXPECT_EQ(dlg->GetPage(), 1);

    // The price-volume page: in the window while shown, out of it once hidden.
    frame->ShowDetailInfoDlgForMerch(2, hk);
    auto* table = dynamic_cast<CIoViewFenJiaBiao*>(dlg->GetPageView(2));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->IsInDetailDialog());
    ::SendMessageW(dlg->GetSafeHwnd(), WM_CLOSE, 0, 0);
    pt::Pump();
    EXPECT_FALSE(dlg->IsWindowVisible());
    EXPECT_FALSE(table->IsInDetailDialog());
    // Hidden on another page, the flag stays as it is.
    frame->ShowDetailInfoDlgForMerch(2, hk);
    frame->ShowDetailInfoDlgForMerch(1, hk);
    ::SendMessageW(dlg->GetSafeHwnd(), WM_CLOSE, 0, 0);
    pt::Pump();
    EXPECT_TRUE(table->IsInDetailDialog());
}

// Pictures of the tick query page for a Hong Kong stock: the panel, the deals with their types
// and the A/B strip, in both skins.
TEST_F(Actions, DetailWindowTickQueryPictures)
{
    CMerch* hk = center->GetMerchManager()->FindMerch(L"00005", 2002);
    ASSERT_NE(hk, nullptr);
    for (int skin : {ESTBlack, ESTWhite}) {
        ::SendMessageW(hFrame, WM_COMMAND, skin == ESTBlack ? CMainFrame::SettingsCmd::SkinBlack
                                                            : CMainFrame::SettingsCmd::SkinWhite, 0);
        pt::Pump();
        frame->ShowDetailInfoDlgForMerch(1, hk);
        CDlgShowDetailInfo* dlg = frame->GetShowDetailInfoDlg();
        ASSERT_NE(dlg, nullptr);
        dlg->MoveWindow(0, 0, 1100, 560);
        auto* query = dynamic_cast<CIoViewFenShiChaJia*>(dlg->GetPageView(1));
        ASSERT_NE(query, nullptr);
        for (int i = 0; i < 40 && (query->GetTicks().GetSize() == 0 || query->GetACount() == 0); ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
        pt::Pump();
        ASSERT_GT(query->GetTicks().GetSize(), 0);
        EXPECT_GT(query->GetACount(), 0);
        EXPECT_GT(query->GetAVWAP(), 0);
        EXPECT_FALSE(query->GetAvwapRect().IsRectEmpty());
        EXPECT_FALSE(query->GetPanelRect().IsRectEmpty());
        EXPECT_GT(query->GetGroups(), 1);
        const std::string suffix = skin == ESTBlack ? "_black.png" : "_white.png";
        EXPECT_TRUE(pt::RenderToPng(dlg->GetSafeHwnd(), pt::OutputPath("detail_tick_query" + suffix)));
        dlg->ShowWindow(SW_HIDE);
    }
}

// The detail window's deals page is the window's own (no menu, a double click stays there) and
// asks for the deals of the merchandise it is given, also again for the one it shows.
TEST_F(Actions, DetailWindowsDealsPageAsksAgainForTheSameMerchandise)
{
    frame->ShowMerchInActivePage(1, L"600000");
    pt::Pump();
    CMerch* merch = frame->GetCurrentMerch();
    ASSERT_NE(merch, nullptr);
    const auto Settle = [&] {
        for (int i = 0; i < 40; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
    };
    frame->ShowDetailInfoDlgForMerch(0, merch);
    Settle();
    CDlgShowDetailInfo* dlg = frame->GetShowDetailInfoDlg();
    ASSERT_NE(dlg, nullptr);
    auto* page = DYNAMIC_DOWNCAST(CIoViewTimeSale, dlg->GetPageView(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetInDetailDialog(), 1);
    EXPECT_EQ(page->GetMerchXml(), merch);
    ASSERT_GT(page->GetTicks().GetSize(), 0);
    // The deals gone from the merchandise: showing it again asks for them anew.
    merch->m_pMerchTimeSales->m_Ticks.RemoveAll();
    dlg->ShowMerchDetail(0, merch);
    Settle();
    EXPECT_GT(merch->m_pMerchTimeSales->m_Ticks.GetSize(), 0);
    EXPECT_GT(page->GetTicks().GetSize(), 0);
    // A double click on the page opens nothing over it.
    MSG m{};
    m.hwnd = page->IsPaged() ? page->GetPagedGrid().m_hWnd : page->GetNormalGrid().m_hWnd;
    m.message = WM_LBUTTONDBLCLK;
    m.lParam = MAKELPARAM(30, 30);
    EXPECT_TRUE(page->PreTranslateMessage(&m));
    EXPECT_EQ(dlg->GetPage(), 0);
    dlg->ShowWindow(SW_HIDE);
}

// 多股同列 opens its page (only over a page) and its view takes the current merchandise.
TEST_F(Actions, SeveralContractsPageTakesTheCurrentMerchandise)
{
    CCfmManager::Instance().SetUserFolder(kUser);
    struct Back {
        ~Back() { CCfmManager::Instance().SetUserFolder(L""); }
    } back;
    auto pages = [&] {
        int n = 0;
        for (HWND h = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
            ++n;
        return n;
    };
    ASSERT_EQ(frame->MDIGetActive(), nullptr);
    ::SendMessageW(hFrame, WM_COMMAND, 2310, 0);
    pt::Pump();
    EXPECT_EQ(pages(), 0);

    CMerch* merch = frame->FindMerchByCode(L"000001");
    ASSERT_NE(merch, nullptr);
    frame->ShowMerchInActivePage(merch->GetMarketId(), merch->GetCode());
    pt::Pump();
    ASSERT_EQ(frame->GetCurrentMerch(), merch);
    const int before = pages();
    ::SendMessageW(hFrame, WM_COMMAND, 2310, 0);
    pt::Pump();
    auto* page = dynamic_cast<CMPIChildFrame*>(frame->MDIGetActive());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCfmName(), CString(L"DuoGuTongLie"));
    EXPECT_EQ(pages(), before + 1);
    CIoViewDuoGuTongLie* view = frame->FindDuoGuTongLieView(TRUE);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetMerchXml(), merch);
    // Again on that page: the same page and view.
    ::SendMessageW(hFrame, WM_COMMAND, 2310, 0);
    pt::Pump();
    EXPECT_EQ(frame->MDIGetActive(), page);
    EXPECT_EQ(pages(), before + 1);
    EXPECT_EQ(frame->FindDuoGuTongLieView(TRUE), view);
}

// News pages open as tabs of the news-detail window: one tab per address (a known address
// selects its tab), captions cut to seven characters; only web addresses are taken; closing
// empties and hides the window, and the next page shows it again.
TEST_F(Actions, NewsDetailsOpenOneTabPerWebAddress)
{
    const CString eight = L"八个字的新闻标题";
    const struct {
        const wchar_t* title;
        const wchar_t* url;
        int tabs;         // tabs afterwards (0: the window not made yet)
        int current;
        CString caption;  // of the current tab
    } cases[] = {
        {L"标题", L"ftp://news.test/0", 0, -1, L""},
        {eight, L"http://news.test/1", 1, 0, eight.Left(7) + L"..."},
        {L"", L"HTTPS://news.test/2", 2, 1, L"资讯详情"},
        {L"短", L"www.news.test/3", 3, 2, L"短"},
        {L"另一个标题", L"http://news.test/1", 3, 0, eight.Left(7) + L"..."},
        {L"标题", L"javascript:alert(1)", 3, 0, eight.Left(7) + L"..."},
    };
    for (const auto& c : cases) {
        frame->ShowNewsDetail(c.title, c.url);
        pt::Pump();
        CDlgJPNews* dlg = frame->m_pDlgNewsDetail.get();
        if (c.tabs == 0) {
            EXPECT_EQ(dlg, nullptr) << CW2A(c.url);
            continue;
        }
        ASSERT_NE(dlg, nullptr) << CW2A(c.url);
        EXPECT_TRUE(dlg->IsWindowVisible());
        CGuiTabWnd& tabs = dlg->GetTabWnd();
        ASSERT_EQ(tabs.GetCount(), c.tabs) << CW2A(c.url);
        ASSERT_EQ(tabs.GetCurtab(), c.current) << CW2A(c.url);
        EXPECT_EQ(tabs.GetTabsTitle(c.current), c.caption) << CW2A(c.url);
        // The current tab's page is made and shown.
        CWndCef* page = dlg->GetPage(tabs.GetTabsValue(c.current));
        ASSERT_NE(page, nullptr) << CW2A(c.url);
        EXPECT_TRUE(page->IsWindowVisible());
    }
    CDlgJPNews* dlg = frame->m_pDlgNewsDetail.get();
    ASSERT_NE(dlg, nullptr);
    ASSERT_NE(dlg->GetPage(L"HTTPS://news.test/2"), nullptr);
    EXPECT_FALSE(dlg->GetPage(L"HTTPS://news.test/2")->IsWindowVisible());
    EXPECT_EQ(dlg->GetTabWnd().GetTabsValue(1), CString(L"HTTPS://news.test/2"));

    const HWND hDlg = dlg->GetSafeHwnd();
    ::SendMessageW(hDlg, WM_CLOSE, 0, 0);
    pt::Pump();
    EXPECT_FALSE(::IsWindowVisible(hDlg));
    EXPECT_EQ(dlg->GetTabWnd().GetCount(), 0);
    EXPECT_EQ(dlg->GetPage(L"http://news.test/1"), nullptr);
    frame->ShowNewsDetail(L"", L"http://news.test/4");
    pt::Pump();
    EXPECT_EQ(frame->m_pDlgNewsDetail->GetSafeHwnd(), hDlg);
    EXPECT_TRUE(::IsWindowVisible(hDlg));
    EXPECT_EQ(dlg->GetTabWnd().GetCount(), 1);
}

TEST(Welcome, ShowsOncePerDay)
{
    const int64_t now = 1766040000;
    struct Case {
        int64_t stored;
        bool shows;
    } const cases[] = {{0, true}, {now, false}, {now - 86399, false}, {now - 86400, true}, {now - 3 * 86400, true}};
    for (const Case& c : cases)
        EXPECT_EQ(CDlgWelcome::ShouldShow(c.stored, now), c.shows) << c.stored;
}

TEST_F(Actions, DialogPicturesInBothSkins)
{
    for (int skin : {ESTBlack, ESTWhite}) {
        ::SendMessageW(hFrame, WM_COMMAND, skin == ESTBlack ? CMainFrame::SettingsCmd::SkinBlack
                                                            : CMainFrame::SettingsCmd::SkinWhite, 0);
        const std::string suffix = skin == ESTBlack ? "_black.png" : "_white.png";
        // The title bar of an offline login: no user area.
        ASSERT_TRUE(frame->IsOfflineLogin());
        frame->MoveWindow(0, 0, 1500, 768);
        ::RedrawWindow(hFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(hFrame, pt::OutputPath("frame_offline" + suffix)));
        // The exit question and the disclaimer, pictured while their loops run.
        auto picture = [&](const std::string& name) {
            return platform::ui::SetModalHook([name, suffix](HWND h) {
                pt::Pump();
                EXPECT_TRUE(pt::RenderToPng(h, pt::OutputPath(name + suffix)));
                ::EndDialog(h, IDCANCEL);
                return false;
            });
        };
        {
            auto old = picture("exit_question");
            CDlgSloganExit Dlg(frame);
            EXPECT_EQ(Dlg.DoModal(), IDCANCEL);
            platform::ui::SetModalHook(old);
        }
        {
            auto old = picture("disclaimer");
            CDlgResponsibility Dlg(frame, TRUE);
            Dlg.DoModal();
            platform::ui::SetModalHook(old);
            // The disclaimer document of the interface language is what the box shows.
        }
        // A pushed message in its pop-up.
        {
            frame->RegisterHttpClientCallbacks();
            PushFromWorker(PushText("6", 1, L"公告", L"明日休市一天，请留意交易安排。", ""));
            pt::Pump();
            CWnd* popup = frame->m_pDlgPushMessage;
            ASSERT_TRUE(popup && popup->IsWindowVisible());
            EXPECT_TRUE(pt::RenderToPng(popup->GetSafeHwnd(), pt::OutputPath("push_popup" + suffix)));
            popup->ShowWindow(SW_HIDE);
            frame->UnregisterHttpClientCallbacks();
        }
        // The welcome picture: modeless, deletes itself.
        CUserPrivateConfig::Instance()->SetWelcomeTime(0);
        frame->ShowWelcomeDlg();
        pt::Pump();
        CWnd* welcome = frame->GetWelcomeDlg();
        ASSERT_NE(welcome, nullptr);
        EXPECT_TRUE(pt::RenderToPng(welcome->GetSafeHwnd(), pt::OutputPath("welcome" + suffix)));
        welcome->DestroyWindow();
        pt::Pump();
        EXPECT_EQ(frame->GetWelcomeDlg(), nullptr);
    }
}

TEST_F(Actions, DetailAndNewsWindowPicturesInBothSkins)
{
    frame->ShowMerchInActivePage(1, L"600000");
    pt::Pump();
    for (int skin : {ESTBlack, ESTWhite}) {
        ::SendMessageW(hFrame, WM_COMMAND, skin == ESTBlack ? CMainFrame::SettingsCmd::SkinBlack
                                                            : CMainFrame::SettingsCmd::SkinWhite, 0);
        const std::string suffix = skin == ESTBlack ? "_black.png" : "_white.png";
        ::SendMessageW(hFrame, WM_COMMAND, 2329, 0);
        pt::Pump();
        CDlgShowDetailInfo* detail = frame->GetShowDetailInfoDlg();
        ASSERT_TRUE(detail && detail->IsWindowVisible());
        EXPECT_TRUE(pt::RenderToPng(detail->GetSafeHwnd(), pt::OutputPath("detail_info" + suffix)));
        detail->ShowWindow(SW_HIDE);
        frame->ShowNewsDetail(L"八个字的新闻标题", L"http://news.test/1");
        frame->ShowNewsDetail(L"", L"http://news.test/2");
        pt::Pump();
        CDlgJPNews* news = frame->m_pDlgNewsDetail.get();
        ASSERT_TRUE(news && news->IsWindowVisible());
        news->SkinNotifyUpdate(ESFUSkin);
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(news->GetSafeHwnd(), pt::OutputPath("news_detail" + suffix)));
        news->SendMessage(WM_CLOSE);
        pt::Pump();
    }
}

TEST_F(Actions, WelcomeCheckBoxKeepsItAwayForADay)
{
    CUserPrivateConfig::Instance()->SetWelcomeTime(0);
    frame->ShowWelcomeDlg();
    pt::Pump();
    CWnd* welcome = frame->GetWelcomeDlg();
    ASSERT_NE(welcome, nullptr);
    const HWND hWelcome = welcome->GetSafeHwnd();
    // Checked: the time is stored and the picture goes; it does not come back today.
    ::CheckDlgButton(hWelcome, CDlgWelcome::IDC_NOT_TODAY, BST_CHECKED);
    ::SendMessageW(hWelcome, WM_COMMAND, MAKEWPARAM(CDlgWelcome::IDC_NOT_TODAY, BN_CLICKED), 0);
    pt::Pump();
    EXPECT_FALSE(::IsWindow(hWelcome));
    const int64_t stored = CUserPrivateConfig::Instance()->GetWelcomeTime();
    EXPECT_NEAR(double(stored), double(std::time(nullptr)), 5.0);
    frame->ShowWelcomeDlg();
    pt::Pump();
    EXPECT_EQ(frame->GetWelcomeDlg(), nullptr);
    // Unchecked again before closing: 0 is stored, so it shows at the next start.
    CUserPrivateConfig::Instance()->SetWelcomeTime(0);
    frame->ShowWelcomeDlg();
    pt::Pump();
    welcome = frame->GetWelcomeDlg();
    ASSERT_NE(welcome, nullptr);
    const HWND h2 = welcome->GetSafeHwnd();
    ::CheckDlgButton(h2, CDlgWelcome::IDC_NOT_TODAY, BST_UNCHECKED);
    ::SendMessageW(h2, WM_COMMAND, MAKEWPARAM(CDlgWelcome::IDC_NOT_TODAY, BN_CLICKED), 0);
    pt::Pump();
    EXPECT_TRUE(::IsWindow(h2));
    EXPECT_EQ(CUserPrivateConfig::Instance()->GetWelcomeTime(), 0);
    ::DestroyWindow(h2);
    pt::Pump();
}

TEST(Disclaimer, DocumentFollowsTheLanguageNotTheScript)
{
    EXPECT_TRUE(CDlgResponsibility::DocumentPath(L"", true).Right(27) == L"notifyclause-simplified.rtf");
    EXPECT_TRUE(CDlgResponsibility::DocumentPath(L"", false).Right(19) == L"notifyclause-tw.rtf");
    EXPECT_TRUE(CDlgResponsibility::DocumentPath(L"useragreement-simplified.rtf", false).Right(28) ==
                L"useragreement-simplified.rtf");
}
