#include "cefclient/ClientHandler.h"

int ClientHandler::GetBrowserId() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_iBrowserId;
}

void ClientHandler::SetBrowserId(int iBrowserId)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_iBrowserId = iBrowserId;
}
