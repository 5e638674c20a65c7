/*
 * Adapts the base window's creation and teardown to a news tab that owns itself.
 */
#include "cefclient/WndJPNews.h"

#include "cefclient/ClientHandler.h"
#include "ctrlpack/SkinManager.h"

IMPLEMENT_DYNAMIC(CWndJPNews, CWndCef)

BOOL CWndJPNews::Create(UINT nId, CWnd* pParent, const CRect& rect)
{
    SetBackColor(CSkinManager::HasInstance() ? kSkinnedBack : kPlainBack);
    return CWndCef::Create(nId, pParent, rect, CString());  // the address stays as it was given
}

ClientHandlerRef CWndJPNews::CreateClientHandler()
{
    // With no owner window, CreateView loads the address itself instead of OnBrowserCreated.
    return std::make_shared<ClientHandler>();
}

void CWndJPNews::PostNcDestroy()
{
    CWndCef::PostNcDestroy();
    // Must stay last, since no member may be touched afterwards.
    delete this;
}
