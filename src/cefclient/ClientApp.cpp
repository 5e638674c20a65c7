#include "cefclient/ClientApp.h"

#include "app/PlexarDoc.h"
#include "app/AppServices.h"

ClientApp::ClientApp(int iProcessKind) : m_iProcessKind(iProcessKind) {}

bool ClientApp::InitCef(HINSTANCE)
{
    // No browser library in this build: nothing to initialise, and no session to install.
    return false;
}

void ClientApp::ShutdownCef() {}

bool ClientApp::IsLibraryInitialised() { return false; }

CHttpExtendDataManager* CHttpExtendDataManager::Instance()
{
    static CHttpExtendDataManager s_Ins;
    return &s_Ins;
}

bool CHttpExtendDataManager::RegisterWithPlugin()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    if (!pDoc || !pDoc->m_pAuthClient)
        return false;
    m_bRegistered = true;
    return true;
}
