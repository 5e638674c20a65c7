#include "cefclient/ClientApp.h"

#include "app/PlexarDoc.h"
#include "app/AppServices.h"

ClientApp::ClientApp(int iProcessKind) : m_iProcessKind(iProcessKind) {}

bool ClientApp::InitCef(HINSTANCE)
{
    // The engine starts with the first page shown (CWndCef): nothing to initialise here.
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
