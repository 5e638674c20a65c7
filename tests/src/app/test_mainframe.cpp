// The main frame's life cycle: creation after the login (and refusal without a center
// manager), closing with confirmation, the destroy order, and the frame's key filtering.
#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/PlexarView.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/login/DlgNewLogin.h"
#include "dialog/login/DlgSloganExit.h"
#include "ioview/base/MPIChildFrame.h"
#include "platform_test.h"
#include "toolbar/MyContainerBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An application that never starts a second copy of the test program.
class NoRestartApp : public CPlexarApp {
public:
    bool restarted = false;
    void RestartSelf() override { restarted = true; }
};

// Records the message boxes and answers them with `answer`.
struct BoxRecorder {
    explicit BoxRecorder(int answer)
    {
        old = app_services::SetTipsBoxSink([this, answer](HWND, std::wstring text, std::wstring, int type, bool,
                                                          std::wstring) {
            texts.push_back(text);
            types.push_back(type);
            return answer;
        });
    }
    ~BoxRecorder() { app_services::SetTipsBoxSink(old); }
    app_services::TipsBoxSink old;
    std::vector<std::wstring> texts;
    std::vector<int> types;
};

// A document holding a center manager, as the login leaves it, without the login dialog.
struct SessionApp {
    SessionApp()
    {
        app.m_pDocument = new CPlexarDoc;
        centerOk = app.m_pDocument->AcquireCenterManager() != FALSE;
    }
    ~SessionApp() { app.m_pMainWnd = nullptr; }
    NoRestartApp app;
    bool centerOk = false;
};

CMainFrame* CreateFrame(CMainFrame* pFrame = nullptr)
{
    if (!pFrame)
        pFrame = new CMainFrame;
    if (!pFrame->LoadFrame(CMainFrame::kFrameResource))
        return nullptr;  // a failed creation deleted the frame
    return pFrame;
}

// Closing the main window asks the loop to quit; the next test's modal loops must not see that.
void DrainQuit()
{
    MSG m;
    while (::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

CDlgNewLogin* AsLoginDialog(HWND h)
{
    return dynamic_cast<CDlgNewLogin*>(CWnd::FromHandlePermanent(h));
}

TEST(MainFrame, CreatedAfterLoginShownMaximisedThenRestartClosesWithoutAsking)
{
    NoRestartApp app;
    int attempts = 0;
    auto old = platform::ui::SetModalHook([&](HWND dlg) {
        if (!AsLoginDialog(dlg))
            return false;
        if (attempts++ == 0) {
            ::SetDlgItemTextW(dlg, CDlgNewLogin::IDC_USER, L"tester");
            ::SetDlgItemTextW(dlg, CDlgNewLogin::IDC_PASSWORD, L"any-password");
            ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
        }
        return attempts < 100000;
    });
    const BOOL ok = app.InitInstance();
    platform::ui::SetModalHook(old);
    ASSERT_TRUE(ok);
    ASSERT_NE(app.m_pMainWnd, nullptr);
    ASSERT_TRUE(app.m_pMainWnd->IsKindOf(RUNTIME_CLASS(CMainFrame)));
    auto* frame = static_cast<CMainFrame*>(app.m_pMainWnd);
    EXPECT_EQ(g_pMainFrame, frame);
    EXPECT_EQ(AfxGetMainWnd(), frame);
    const HWND hFrame = frame->GetSafeHwnd();
    EXPECT_TRUE(::IsWindowVisible(hFrame));
    EXPECT_TRUE(::IsZoomed(hFrame));
    // The title is the application's, without the document name or a system menu.
    EXPECT_EQ(::GetWindowLongW(hFrame, GWL_STYLE) & WS_SYSMENU, 0);
    EXPECT_EQ(frame->GetTitle(), CString(AfxGetAppName()));
    wchar_t text[256] = {};
    ::GetWindowTextW(hFrame, text, 256);
    EXPECT_STREQ(text, AfxGetAppName());

    // The first page: one blank page, maximised over the whole client area, holding one
    // default view without content; the user's default page (a first login: the market
    // page) opens in front of it as the home page.
    platform::test::Pump();
    const HWND hClient = frame->m_hWndMDIClient;
    std::vector<HWND> pages;
    for (HWND h = ::GetWindow(hClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        pages.push_back(h);
    ASSERT_EQ(pages.size(), 2u);
    auto* home = dynamic_cast<CMPIChildFrame*>(CWnd::FromHandlePermanent(pages[0]));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->GetCfmName(), CString(L"HangQing"));
    EXPECT_EQ(frame->MDIGetActive(), home);
    auto* page = dynamic_cast<CMPIChildFrame*>(CWnd::FromHandlePermanent(pages[1]));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCfmName(), CString(L"null"));
    EXPECT_TRUE(::IsWindowVisible(pages[1]));
    EXPECT_TRUE(::IsZoomed(pages[1]));
    CRect rcClient, rcPage;
    ::GetClientRect(hClient, &rcClient);
    ::GetWindowRect(pages[1], &rcPage);
    ::ScreenToClient(hClient, reinterpret_cast<POINT*>(&rcPage.left));
    ::ScreenToClient(hClient, reinterpret_cast<POINT*>(&rcPage.right));
    EXPECT_TRUE(CRect().IntersectRect(rcClient, rcPage));
    EXPECT_LE(rcPage.left, 0);
    EXPECT_GE(rcPage.right, rcClient.right);
    EXPECT_GE(rcPage.bottom, rcClient.bottom);
    auto* view = dynamic_cast<CPlexarView*>(page->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsEmptyView());
    EXPECT_EQ(page->GetActiveView(), view);

    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        ::RedrawWindow(hFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        platform::test::Pump();
        EXPECT_TRUE(platform::test::RenderToPng(
            hFrame, platform::test::OutputPath(skin ? "mainframe_white.png" : "mainframe_black.png")));
    }

    // A restart request closes at once: no question, the restart flag set for ExitInstance.
    BoxRecorder boxes(IDNO);
    ASSERT_TRUE(frame->ExitApplication(true));
    EXPECT_FALSE(frame->ExitApplication(false));  // one request at a time
    platform::test::Pump();
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_FALSE(::IsWindow(hFrame));
    EXPECT_EQ(g_pMainFrame, nullptr);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.m_bRestartOnExit, 1);
    DrainQuit();
    app.ExitInstance();
    EXPECT_TRUE(app.restarted);
}

TEST(MainFrame, CreationFailsWithoutCenterManagerAndLeavesNothing)
{
    NoRestartApp app;
    app.m_pDocument = new CPlexarDoc;  // no center manager
    EXPECT_EQ(CreateFrame(), nullptr);
    EXPECT_EQ(g_pMainFrame, nullptr);
    EXPECT_EQ(CNewCaptionTBWnd::GetInstance(), nullptr);

    // Through the application: start-up would stop there.
    struct Probe : NoRestartApp {
        BOOL Create() { return CreateMainFrame(); }
    } probe;
    probe.m_pDocument = new CPlexarDoc;
    EXPECT_FALSE(probe.Create());
    EXPECT_EQ(probe.m_pMainWnd, nullptr);
}

TEST(MainFrame, BarsFloatingBarIconAndTraceEntry)
{
    platform::test::ScopedPrivateFolder cwd;  // the trace entry is written into the working folder
    SessionApp s;
    ASSERT_TRUE(s.centerOk);
    CNewMenu::ClearIcons();
    CMainFrame* frame = CreateFrame();
    ASSERT_NE(frame, nullptr);
    const HWND hFrame = frame->GetSafeHwnd();
    // The default menu's commands have their images from the frame's creation on.
    for (UINT nCommand : {34015u, 34800u, 34006u, 34007u})
        EXPECT_GE(CNewMenu::FindIcon(nCommand), 0) << nCommand;

    EXPECT_TRUE(::IsWindow(frame->m_wndStatusBar.GetSafeHwnd()));
    EXPECT_TRUE(::IsWindow(frame->m_wndCommentSBar.GetSafeHwnd()));
    EXPECT_TRUE(::IsWindow(frame->m_wndReBar.GetSafeHwnd()));
    EXPECT_TRUE(::IsWindow(frame->m_wndReBarCaption.GetSafeHwnd()));
    ASSERT_NE(frame->m_pNewWndTB, nullptr);
    EXPECT_EQ(::GetDlgCtrlID(frame->m_pNewWndTB->GetSafeHwnd()), 0x1234);
    EXPECT_EQ(CNewCaptionTBWnd::GetInstance(), frame->m_pCaptionTB);
    EXPECT_EQ(frame->m_wndStatusBar.GetCount(), 4);

    // The floating bar: docked at the bottom, hidden, golden-ratio wide on a readable work area.
    ASSERT_NE(frame->m_pFloatingBar, nullptr);
    EXPECT_EQ(frame->m_pFloatingBar->GetDlgCtrlID(), 59647);
    EXPECT_EQ(frame->m_pFloatingBar->GetCaption(), CString(L"浮动栏"));
    RECT rcWork{};
    const bool bWork = ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcWork, 0) != FALSE;
    EXPECT_EQ(frame->m_pFloatingBar->GetSizeDefault(), bWork ? CSize(863, 330) : CSize(700, 330));
    EXPECT_EQ(CMyContainerBar::DefaultSizeFor(false), CSize(700, 330));
    platform::test::Pump();
    EXPECT_FALSE(::IsWindowVisible(frame->m_pFloatingBar->GetSafeHwnd()));

    // The frame's handle in decimal under [TRACE2] HWND.
    wchar_t buf[32] = {};
    ::GetPrivateProfileStringW(L"TRACE2", L"HWND", L"", buf, 32, L"./trace.ini");
    CString expected;
    expected.Format(L"%d", int(reinterpret_cast<INT_PTR>(hFrame)));
    EXPECT_EQ(CString(buf), expected);

    // Not below 1366 x 768.
    MINMAXINFO mmi{};
    ::SendMessageW(hFrame, WM_GETMINMAXINFO, 0, LPARAM(&mmi));
    EXPECT_EQ(mmi.ptMinTrackSize.x, 1366);
    EXPECT_EQ(mmi.ptMinTrackSize.y, 768);
    frame->DestroyWindow();
}

TEST(MainFrame, CloseAsksForConfirmationAndNoKeepsTheFrame)
{
    SessionApp s;
    ASSERT_TRUE(s.centerOk);
    CMainFrame* frame = CreateFrame();
    ASSERT_NE(frame, nullptr);
    const HWND hFrame = frame->GetSafeHwnd();
    s.app.m_pMainWnd = frame;
    DrainQuit();  // an earlier test's destroyed frame would end the question's loop at once
    // The exit question answered by its button iId (EndDialog as its command does).
    int questions = 0;
    auto answer = [&questions](int iId) {
        return platform::ui::SetModalHook([iId, &questions](HWND h) {
            if (!dynamic_cast<CDlgSloganExit*>(CWnd::FromHandlePermanent(h)))
                return false;
            ++questions;
            ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(iId, BN_CLICKED), 0);
            return false;
        });
    };
    {
        BoxRecorder boxes(IDNO);
        auto old = answer(CDlgSloganExit::IDC_STAY);
        ::SendMessageW(hFrame, WM_CLOSE, 0, 0);
        platform::ui::SetModalHook(old);
        EXPECT_EQ(questions, 1);
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_TRUE(::IsWindow(hFrame));
        EXPECT_EQ(g_pMainFrame, frame);
    }
    {
        auto old = answer(CDlgSloganExit::IDC_EXIT);
        ::SendMessageW(hFrame, WM_CLOSE, 0, 0);
        platform::ui::SetModalHook(old);
        EXPECT_EQ(questions, 2);
        EXPECT_FALSE(::IsWindow(hFrame));
        EXPECT_EQ(g_pMainFrame, nullptr);
        EXPECT_EQ(s.app.m_pMainWnd, nullptr);
        EXPECT_EQ(s.app.m_bRestartOnExit, 0);
    }
    platform::test::Pump();
    DrainQuit();
}

TEST(MainFrame, DestroyFreesWhatTheFrameOwnsAndLeavesTheClipboardChain)
{
    SessionApp s;
    ASSERT_TRUE(s.centerOk);
    CMainFrame* frame = CreateFrame();
    ASSERT_NE(frame, nullptr);
    const HWND hFrame = frame->GetSafeHwnd();
    EXPECT_EQ(::GetClipboardViewer(), hFrame);

    auto* popup = new CWnd;
    ASSERT_TRUE(popup->CreateEx(0, AfxRegisterWndClass(0), L"owned", WS_POPUP, CRect(0, 0, 10, 10), frame, 0));
    frame->m_pOwnedPopup = popup;
    const HWND owned[] = {popup->GetSafeHwnd(), frame->m_pNewWndTB->GetSafeHwnd(),
                          frame->m_pCaptionTB->GetSafeHwnd(), frame->m_pFloatingBar->GetSafeHwnd(),
                          frame->m_wndStatusBar.GetSafeHwnd()};
    frame->DestroyWindow();  // the frame deletes itself with its window
    for (HWND h : owned)
        EXPECT_FALSE(::IsWindow(h));
    EXPECT_NE(::GetClipboardViewer(), hFrame);
    EXPECT_EQ(g_pMainFrame, nullptr);
    EXPECT_EQ(CNewCaptionTBWnd::GetInstance(), nullptr);
}

// ---- keys ----------------------------------------------------------------------------------------

class KeyFrame : public CMainFrame {
public:
    std::vector<std::string> calls;
    bool ShowCurrentMerchKLine() override
    {
        calls.push_back("kline");
        return true;
    }
    LRESULT OnDisabledCommand() override
    {
        calls.push_back("disabled");
        return 0;
    }
    void ShowMicroTrade() override { calls.push_back("microtrade"); }
    bool OpenCfmPage(const CString& StrName) override
    {
        calls.push_back("page:" + std::string(CW2A(StrName, CP_UTF8)));
        return true;
    }
    void CloseActivePage() override { calls.push_back("closepage"); }
    void ShowKeyBoardDlg(MSG*, CWnd* pTarget, int iKind) override
    {
        calls.push_back(pTarget == this ? "keyboard:" + std::to_string(iKind) : "keyboard:other");
    }
    void RunFormulaManager() override { calls.push_back("formula"); }
    void PostCloseActiveFrame() override { calls.push_back("postclose"); }
    bool RunShortcutAction(int iKey) override
    {
        if (!IsModifier(iKey))
            calls.push_back("shortcut:" + std::to_string(iKey));
        return iKey == VK_F2;  // one key the table knows
    }
    BOOL PreTranslateKeyBoard(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN && !IsModifier(int(pMsg->wParam)))
            calls.push_back("spirit");
        return FALSE;
    }
    static bool IsModifier(int vk) { return vk == VK_CONTROL || vk == VK_MENU || vk == VK_SHIFT; }
};

TEST(MainFrame, KeyFiltering)
{
    SessionApp s;
    ASSERT_TRUE(s.centerOk);
    auto* frame = static_cast<KeyFrame*>(CreateFrame(new KeyFrame));
    ASSERT_NE(frame, nullptr);
    s.app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    frame->SetForegroundWindow();
    frame->SetFocus();
    platform::test::Pump();

    struct Case {
        int vk;
        unsigned mods;
        std::vector<std::string> calls;
        int boxes;  // exit questions (Alt+F4 closes through WM_CLOSE)
    };
    const unsigned ctrl = MK_CONTROL, alt = platform::test::kAlt;
    const Case cases[] = {
        {VK_F10, 0, {"kline"}, 0},
        {VK_F11, 0, {"disabled"}, 0},
        {VK_F12, ctrl, {"microtrade"}, 0},
        {VK_F6, 0, {"page:ZiXuanGu"}, 0},
        {VK_F4, alt, {}, 1},
        {VK_F4, ctrl, {"closepage"}, 0},
        {VK_F4, 0, {"shortcut:115", "spirit"}, 0},  // neither modifier: on to the table
        {'F', ctrl, {"keyboard:6"}, 0},
        {'F', alt, {"formula"}, 0},
        {VK_ESCAPE, 0, {"postclose"}, 0},
        {VK_F2, 0, {"shortcut:113"}, 0},  // found in the table: consumed
        {'A', 0, {"shortcut:65", "spirit"}, 0},
    };
    for (const Case& c : cases) {
        BoxRecorder boxes(IDNO);
        int questions = 0;  // each answered 取消
        auto old = platform::ui::SetModalHook([&questions](HWND h) {
            if (dynamic_cast<CDlgSloganExit*>(CWnd::FromHandlePermanent(h))) {
                ++questions;
                ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgSloganExit::IDC_STAY, BN_CLICKED), 0);
            }
            return false;
        });
        frame->calls.clear();
        platform::test::KeyPress(c.vk, c.mods);
        platform::test::Pump();
        platform::ui::SetModalHook(old);
        EXPECT_EQ(frame->calls, c.calls) << "vk " << c.vk << " mods " << c.mods;
        EXPECT_EQ(questions + int(boxes.texts.size()), c.boxes) << "vk " << c.vk << " mods " << c.mods;
    }
    ASSERT_TRUE(::IsWindow(frame->GetSafeHwnd()));

    // While a keyboard-spirit dialog counts, typing does not open another one.
    {
        CKbSpiritDlgCounter counting;
        frame->calls.clear();
        platform::test::KeyPress('A');
        platform::test::Pump();
        EXPECT_EQ(frame->calls, std::vector<std::string>{"shortcut:65"});
    }

    // Esc with the keyboard spirit open closes only the keyboard spirit.
    auto* spirit = new CWnd;
    ASSERT_TRUE(spirit->CreateEx(0, AfxRegisterWndClass(0), L"spirit", WS_POPUP, CRect(0, 0, 10, 10), frame, 0));
    const HWND hSpirit = spirit->GetSafeHwnd();
    frame->SetKeyBoardDlg(spirit);
    frame->SetFocus();
    frame->calls.clear();
    platform::test::KeyPress(VK_ESCAPE);
    platform::test::Pump();
    EXPECT_TRUE(frame->calls.empty());
    EXPECT_FALSE(::IsWindow(hSpirit));
    EXPECT_TRUE(::IsWindow(frame->GetSafeHwnd()));
    delete spirit;
    frame->SetKeyBoardDlg(nullptr);
    s.app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
}

TEST(MainFrame, CaptionButtonTooltipsFollowTheWindowState)
{
    SessionApp s;
    ASSERT_TRUE(s.centerOk);
    CMainFrame* frame = CreateFrame();
    ASSERT_NE(frame, nullptr);
    frame->m_rectCaptionButtons[0] = CRect(100, 0, 120, 20);
    frame->m_rectCaptionButtons[1] = CRect(120, 0, 140, 20);
    frame->m_rectCaptionButtons[2] = CRect(140, 0, 160, 20);
    struct Case {
        int show;
        CPoint pt;
        INT_PTR id;
        const wchar_t* text;
    };
    const Case cases[] = {
        {SW_SHOWNORMAL, {105, 5}, 8, L"最小化"},
        {SW_SHOWNORMAL, {125, 5}, 9, L"最大化"},
        {SW_SHOWMAXIMIZED, {125, 5}, 9, L"向下还原"},
        {SW_SHOWMINIMIZED, {105, 5}, 8, L"向上还原"},
        {SW_SHOWNORMAL, {145, 5}, 20, L"退出程序"},
        {SW_SHOWNORMAL, {10, 5}, -1, nullptr},
    };
    for (const Case& c : cases) {
        frame->ShowWindow(c.show);
        platform::test::Pump();
        TOOLINFO ti{};
        EXPECT_EQ(frame->OnToolHitTest(c.pt, &ti), c.id);
        if (c.text) {
            ASSERT_NE(ti.lpszText, nullptr);
            EXPECT_EQ(CString(ti.lpszText), CString(c.text));
            EXPECT_EQ(ti.hwnd, frame->GetSafeHwnd());
            EXPECT_EQ(ti.uId, UINT_PTR(c.id));
            std::free(ti.lpszText);
        }
    }
    frame->DestroyWindow();
}

} // namespace
