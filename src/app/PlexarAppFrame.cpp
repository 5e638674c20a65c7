// The application's link to the main frame: creating it after the login and handing
// it the keyboard-spirit typing.
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "line5/Line5Program.h"
#include "line5/frame/Line5App.h"

BOOL CPlexarApp::CreateMainFrame()
{
    // The frame deletes itself when its window goes, including a failed creation.
    CMainFrame* pFrame = new CMainFrame;
    m_pMainWnd = pFrame;
    if (!pFrame->LoadFrame(CMainFrame::kFrameResource)) {
        if (m_pMainWnd == pFrame)
            m_pMainWnd = nullptr;
        // A frame whose window was made deleted itself (the global pointer is then
        // cleared); one that never got a window is still ours to delete.
        if (CMainFrame::GetGlobal() == pFrame && !::IsWindow(pFrame->GetSafeHwnd()))
            delete pFrame;
        return FALSE;
    }
    return TRUE;
}

void CPlexarApp::OpenFirstPage()
{
    if (auto* pFrame = dynamic_cast<CMainFrame*>(m_pMainWnd))
        pFrame->NewBlankChildFrame();
}

void CPlexarApp::OnMainFrameShown()
{
    auto* pFrame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    CAbsCenterManager* pCenter = m_pDocument ? m_pDocument->m_pAbsCenterManager : nullptr;
    if (pFrame && pCenter && pCenter->GetLoginState() == ELSLoggedIn)
        pFrame->StartLoggedInServices();
    // krvnmain: plotcore's self-drawing service, once the window shows.
    if (IsLine5Program())
        StartSelfDrawService();
}

BOOL CPlexarApp::RouteKeyBoardToMainFrame(MSG* pMsg)
{
    auto* pFrame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    return pFrame ? pFrame->PreTranslateKeyBoard(pMsg) : FALSE;
}
