#include "business/BusinessCenter.h"

#include <condition_variable>
#include <deque>
#include <thread>

struct CBusinessCenter::Impl {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool stop = false;
    std::thread worker;
};

CBusinessCenter::CBusinessCenter(int iNumber) : m_iNumber(iNumber), m_pImpl(std::make_unique<Impl>()) {}

CBusinessCenter::~CBusinessCenter()
{
    {
        std::lock_guard g(m_pImpl->lock);
        m_pImpl->stop = true;
    }
    m_pImpl->wake.notify_all();
    if (m_pImpl->worker.joinable())
        m_pImpl->worker.join();
}

bool CBusinessCenter::IsRunning() const { return m_pImpl->worker.joinable(); }

bool CBusinessCenter::Start()
{
    if (IsRunning())
        return true;
    Impl* impl = m_pImpl.get();
    impl->worker = std::thread([impl] {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock g(impl->lock);
                impl->wake.wait(g, [impl] { return impl->stop || !impl->tasks.empty(); });
                if (impl->stop)
                    return;
                task = std::move(impl->tasks.front());
                impl->tasks.pop_front();
            }
            task();
        }
    });
    return true;
}

bool CBusinessCenter::Post(std::function<void()> task)
{
    if (!IsRunning() || !task)
        return false;
    {
        std::lock_guard g(m_pImpl->lock);
        m_pImpl->tasks.push_back(std::move(task));
    }
    m_pImpl->wake.notify_one();
    return true;
}

CBusinessCenterRegistry& CBusinessCenterRegistry::Instance()
{
    static CBusinessCenterRegistry s_Registry;  // its destructor stops the workers at exit
    return s_Registry;
}

CBusinessCenter* CBusinessCenterRegistry::StartCenter(int iNumber)
{
    std::lock_guard g(m_Lock);
    auto& slot = m_Centers[iNumber];
    if (!slot)
        slot = std::make_unique<CBusinessCenter>(iNumber);
    slot->Start();
    return slot.get();
}

CBusinessCenter* CBusinessCenterRegistry::GetCenter(int iNumber)
{
    std::lock_guard g(m_Lock);
    auto it = m_Centers.find(iNumber);
    return it == m_Centers.end() ? nullptr : it->second.get();
}
