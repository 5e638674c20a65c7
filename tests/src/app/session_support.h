// The state the program is in after its login, for tests of the frame and the pages.
#pragma once

#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "ioview/base/MPIChildFrame.h"

namespace apptest {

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

} // namespace apptest
