#include "business/CefListener.h"

namespace zvq_ceflistener {

CCefListener* CCefListener::Instance()
{
    static CCefListener s_Listener;
    return &s_Listener;
}

CCefListener::~CCefListener() { RemoveAll(); }

void CCefListener::AddClient(ClientHandlerRef pHandler)
{
    if (!pHandler)
        return;
    CLockSingleGuard guard(m_Lock);
    m_aHandlers.Add(pHandler);
}

void CCefListener::RemoveClient(ClientHandlerRef pHandler)
{
    if (!pHandler)
        return;
    CLockSingleGuard guard(m_Lock);
    for (INT_PTR i = 0; i < m_aHandlers.GetSize(); ++i) {
        if (m_aHandlers[i].get() == pHandler.get()) {
            m_aHandlers.RemoveAt(i);
            return;
        }
    }
}

void CCefListener::RemoveAll()
{
    CLockSingleGuard guard(m_Lock);
    m_aHandlers.RemoveAll();
}

ClientHandlerRef CCefListener::FindBrowserById(const int& iBrowserId)
{
    CLockSingleGuard guard(m_Lock);
    ClientHandlerRef pFound;
    for (INT_PTR i = 0; i < m_aHandlers.GetSize(); ++i) {
        const ClientHandlerRef& pHandler = m_aHandlers[i];
        if (pHandler && pHandler->GetBrowserId() == iBrowserId)
            pFound = pHandler;
    }
    return pFound;
}

void CCefListener::GetBrowsers(CClientHandlerArray& aHandlers)
{
    // Taken under the lock as well: a browser may register while the list is copied.
    CLockSingleGuard guard(m_Lock);
    aHandlers.Copy(m_aHandlers);
}

}  // namespace zvq_ceflistener
