// The embedded browser's handler object, one per browser, held by counted references.
// For now it carries the id of the browser it serves; the browser's events come with the
// embedded browser's bridge.
#pragma once

#include <memory>
#include <mutex>

class ClientHandler {
public:
    ClientHandler() = default;
    virtual ~ClientHandler() = default;

    // The id of the browser served, read under the handler's own lock; 0 before its
    // browser exists.
    int GetBrowserId() const;
    void SetBrowserId(int iBrowserId);

private:
    mutable std::mutex m_Lock;
    int m_iBrowserId = 0;
};

typedef std::shared_ptr<ClientHandler> ClientHandlerRef;
