// The state the program is in after its login, for tests of the frame and the pages.
#pragma once

#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "dialog/alarm/ArbitrageManage.h"
#include "dialog/login/DlgSloganExit.h"
#include "ioview/base/MPIChildFrame.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace apptest {

// A new, empty home folder for one test run with its "config" folder: <temp>/<prefix>-home-<pid>-<n>.
inline std::filesystem::path MakeTestHome(const std::string& prefix)
{
    static int run = 0;
    namespace fs = std::filesystem;
    fs::path home = fs::temp_directory_path() /
                    (prefix + "-home-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++run));
    fs::remove_all(home);
    fs::create_directories(home / "config");
    return home;
}

// A new home folder (MakeTestHome) as the program's root, with the shipped resources.
inline std::filesystem::path UseTestHome(const std::string& prefix)
{
    std::filesystem::path home = MakeTestHome(prefix);
    CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
    return home;
}

// Gives the application its document template and its one document, as start-up does.
inline CPlexarDoc* MakeDocument(CPlexarApp& app)
{
    app.m_pDocTemplate = new CMPIDocTemplate(128, RUNTIME_CLASS(CPlexarDoc), RUNTIME_CLASS(CMPIChildFrame));
    app.AddDocTemplate(app.m_pDocTemplate);
    app.m_pDocument = dynamic_cast<CPlexarDoc*>(app.m_pDocTemplate->CreateNewDocument());
    return app.m_pDocument;
}

// The user's arbitrage models name the session's merchandise: a session starts and ends with
// an empty store (a page that names a model puts it there).
inline void ResetSessionStores()
{
    CArbitrageManage::Instance()->Clear();
}

// The document's center manager logged in offline as StrUser (markets and user blocks
// loaded) and posting to no window yet; null, with the reason, when that fails.
inline CAbsCenterManager* OpenOfflineSession(CPlexarApp& app, const CString& StrUser, CString& StrError)
{
    if (!MakeDocument(app) || !app.m_pDocument->AcquireCenterManager()) {
        StrError = L"no document or center manager";
        return nullptr;
    }
    ResetSessionStores();
    CAbsCenterManager* pCenter = app.m_pDocument->m_pAbsCenterManager;
    pCenter->Logout();
    pCenter->SetNotifyWnd(nullptr);
    return pCenter->OfflineLogin(StrUser, StrError) ? pCenter : nullptr;
}

// Loads the frame, makes it the application's main window and shows it; false when it
// cannot be made.
inline bool ShowFrame(CWinApp& app, CMainFrame* pFrame)
{
    if (!pFrame->LoadFrame(CMainFrame::kFrameResource))
        return false;
    app.m_pMainWnd = pFrame;
    pFrame->ShowWindow(SW_SHOW);
    platform::test::Pump();
    return true;
}

// A blank page opened in the frame and left active; null when none came.
inline CMPIChildFrame* OpenBlankPage(CMainFrame* pFrame)
{
    pFrame->NewBlankChildFrame();
    platform::test::Pump();
    return dynamic_cast<CMPIChildFrame*>(pFrame->MDIGetActive());
}

// The offline session as StrUser, a new Frame shown as the main window and one blank page
// in it whose first default view is the host; says which step failed.
template <class Frame>
::testing::AssertionResult OpenFrameWithBlankPage(CPlexarApp& app, const CString& StrUser, CAbsCenterManager*& pCenter,
                                                  Frame*& pFrame, HWND& hFrame, CMPIChildFrame*& pPage,
                                                  CPlexarView*& pHost)
{
    CString StrError;
    pCenter = OpenOfflineSession(app, StrUser, StrError);
    if (!pCenter)
        return ::testing::AssertionFailure() << "offline login: " << std::string(CW2A(StrError, CP_UTF8));
    pFrame = new Frame;
    if (!ShowFrame(app, pFrame))
        return ::testing::AssertionFailure() << "the main frame could not be shown";
    hFrame = pFrame->GetSafeHwnd();
    pPage = OpenBlankPage(pFrame);
    if (!pPage)
        return ::testing::AssertionFailure() << "no blank page opened";
    pHost = pPage->GetFirstPlexarView();
    if (!pHost)
        return ::testing::AssertionFailure() << "the blank page holds no default view";
    return ::testing::AssertionSuccess();
}

// Destroying the main window posts WM_QUIT; left in the queue it would end the next
// test's first modal loop at once.
inline void DropQuitMessages()
{
    MSG m;
    while (::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

// After the main window is gone: its last messages handled and the session logged out.
inline void EndOfflineSession(CWinApp& app, CAbsCenterManager* pCenter)
{
    app.m_pMainWnd = nullptr;
    platform::test::Pump();
    DropQuitMessages();
    if (pCenter) {
        pCenter->Logout();
        pCenter->SetNotifyWnd(nullptr);
    }
    ResetSessionStores();
}

// The path roots back to their defaults and the test's home folder removed.
inline void RemoveTestHome(const std::filesystem::path& home)
{
    CPathFactory::SetRootsForTest(L"", L"");
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}

// A new home folder (MakeTestHome(prefix)) as the program's root and the offline session as
// StrUser in it; says why when the login fails.
inline ::testing::AssertionResult OpenHomeSession(CPlexarApp& app, const std::string& prefix, const CString& StrUser,
                                                  std::filesystem::path& home, CAbsCenterManager*& pCenter)
{
    home = UseTestHome(prefix);
    CString StrError;
    pCenter = OpenOfflineSession(app, StrUser, StrError);
    if (!pCenter)
        return ::testing::AssertionFailure() << std::string(CW2A(StrError, CP_UTF8));
    return ::testing::AssertionSuccess();
}

// Loads the frame, shows it maximised as the application's main window and puts the page
// manager on StrUser's pages; false when it cannot be made.
inline bool ShowMaximisedFrame(CWinApp& app, CMainFrame* pFrame, const CString& StrUser)
{
    if (!pFrame->LoadFrame(CMainFrame::kFrameResource))
        return false;
    app.m_pMainWnd = pFrame;
    pFrame->ShowWindow(SW_SHOWMAXIMIZED);
    platform::test::Pump();
    CCfmManager::Instance().SetUserFolder(StrUser);
    return true;
}

// The frame destroyed when it is still there, its last messages handled and no WM_QUIT left.
template <class Frame>
void CloseFrame(CWinApp& app, Frame*& pFrame)
{
    if (pFrame && ::IsWindow(pFrame->GetSafeHwnd()))
        pFrame->DestroyWindow();
    pFrame = nullptr;
    app.m_pMainWnd = nullptr;
    platform::test::Pump();
    DropQuitMessages();
}

// The session logged out, the path roots and the page manager back on the usual folders, and
// the home folder removed.
inline void EndHomeSession(CAbsCenterManager* pCenter, const std::filesystem::path& home)
{
    if (pCenter)
        pCenter->Logout();
    ResetSessionStores();
    CPathFactory::SetRootsForTest(L"", L"");
    CCfmManager::Instance().SetUserFolder(L"");
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}

// An application that never restarts itself, for tests that change what would ask it to.
struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// A test of the frame: the offline session as a user in a home folder of its own and a Frame
// shown maximised over it (OpenFrameSession, from SetUp), both undone in TearDown.
template <class Frame>
class FrameSessionTest : public ::testing::Test {
protected:
    NoRestartApp app;
    Frame* frame = nullptr;
    CAbsCenterManager* center = nullptr;
    std::filesystem::path home;

    void OpenFrameSession(const std::string& prefix, const CString& StrUser)
    {
        ASSERT_TRUE(OpenHomeSession(app, prefix, StrUser, home, center));
        frame = new Frame;
        ASSERT_TRUE(ShowMaximisedFrame(app, frame, StrUser));
    }

    void TearDown() override
    {
        CloseFrame(app, frame);
        EndHomeSession(center, home);
    }

    CMPIChildFrame* Active() const { return DYNAMIC_DOWNCAST(CMPIChildFrame, frame->MDIGetActive()); }
};

// The pages open in the frame, in window order.
inline std::vector<CMPIChildFrame*> FramePages(const CMainFrame* pFrame)
{
    std::vector<CMPIChildFrame*> aPages;
    for (HWND h = ::GetWindow(pFrame->m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (auto* pPage = dynamic_cast<CMPIChildFrame*>(CWnd::FromHandlePermanent(h)))
            aPages.push_back(pPage);
    return aPages;
}

// Records the message boxes and answers them with `answer`.
struct BoxRecorder {
    explicit BoxRecorder(int answer)
    {
        old = app_services::SetTipsBoxSink([this, answer](HWND, std::wstring text, std::wstring, int, bool,
                                                          std::wstring) {
            texts.push_back(text);
            return answer;
        });
        // The exit question counts as a box too: yes/OK answers 退出, anything else 取消.
        oldModal = platform::ui::SetModalHook([this, answer](HWND h) {
            if (!dynamic_cast<CDlgSloganExit*>(CWnd::FromHandlePermanent(h)))
                return false;
            texts.push_back(L"exit question");
            const int iButton =
                answer == IDYES || answer == IDOK ? CDlgSloganExit::IDC_EXIT : CDlgSloganExit::IDC_STAY;
            ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(iButton, BN_CLICKED), 0);
            return false;
        });
    }
    ~BoxRecorder()
    {
        app_services::SetTipsBoxSink(old);
        platform::ui::SetModalHook(oldModal);
    }
    app_services::TipsBoxSink old;
    platform::ui::ModalHook oldModal;
    std::vector<std::wstring> texts;
};

} // namespace apptest
