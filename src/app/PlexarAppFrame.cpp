// The application's link to the main frame. The main frame is not part of the
// program yet: start-up stops honestly after the login.
#include "app/PlexarApp.h"

BOOL CPlexarApp::CreateMainFrame()
{
    return FALSE;  // no main frame class in this build
}

void CPlexarApp::OnMainFrameShown() {}

BOOL CPlexarApp::RouteKeyBoardToMainFrame(MSG*)
{
    return FALSE;
}
