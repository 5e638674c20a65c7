// The state the program is in after its login, for tests of the frame and the pages.
#pragma once

#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "ioview/base/MPIChildFrame.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

// Gives the application its document template and its one document, as start-up does.
inline CPlexarDoc* MakeDocument(CPlexarApp& app)
{
    app.m_pDocTemplate = new CMPIDocTemplate(128, RUNTIME_CLASS(CPlexarDoc), RUNTIME_CLASS(CMPIChildFrame));
    app.AddDocTemplate(app.m_pDocTemplate);
    app.m_pDocument = dynamic_cast<CPlexarDoc*>(app.m_pDocTemplate->CreateNewDocument());
    return app.m_pDocument;
}

// The document's center manager logged in offline as StrUser (markets and user blocks
// loaded) and posting to no window yet; null, with the reason, when that fails.
inline CAbsCenterManager* OpenOfflineSession(CPlexarApp& app, const CString& StrUser, CString& StrError)
{
    if (!MakeDocument(app) || !app.m_pDocument->AcquireCenterManager()) {
        StrError = L"no document or center manager";
        return nullptr;
    }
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
}

// The path roots back to their defaults and the test's home folder removed.
inline void RemoveTestHome(const std::filesystem::path& home)
{
    CPathFactory::SetRootsForTest(L"", L"");
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}

} // namespace apptest
