// The process's registry of live browser handlers: every browser adds its handler when it
// has been created and removes it before it closes; code holding only a browser id finds
// the handler here, and code that must reach every page takes a copy of the list. The
// registry keeps the handlers alive while they are registered. Any thread.
#pragma once

#include "afx.h"
#include "cefclient/ClientHandler.h"
#include "commonlib/Thread.h"

namespace zvq_ceflistener {

typedef CArray<ClientHandlerRef, const ClientHandlerRef&> CClientHandlerArray;

class CCefListener {
public:
    static CCefListener* Instance();
    virtual ~CCefListener();

    // Appends a handler (again when it is there already); an empty reference is ignored.
    void AddClient(ClientHandlerRef pHandler);
    // Removes the first element holding the same handler object.
    void RemoveClient(ClientHandlerRef pHandler);
    void RemoveAll();
    // The handler registered last whose browser has that id; empty when none.
    ClientHandlerRef FindBrowserById(const int& iBrowserId);
    // Replaces aHandlers with a copy of the registry's list.
    void GetBrowsers(CClientHandlerArray& aHandlers);

private:
    CCefListener() = default;

    LockSingle m_Lock;
    CClientHandlerArray m_aHandlers;
};

}  // namespace zvq_ceflistener
