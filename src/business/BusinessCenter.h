// Business centers: each runs HTTP tasks of the business services on a worker
// thread of its own. The registry creates them by number.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>

class CBusinessCenter {
public:
    explicit CBusinessCenter(int iNumber);
    ~CBusinessCenter();  // stops the worker after the task in hand
    int GetNumber() const { return m_iNumber; }
    bool IsRunning() const;
    bool Start();
    // Queues a task for the worker; false when the center is not running.
    bool Post(std::function<void()> task);

private:
    struct Impl;
    int m_iNumber;
    std::unique_ptr<Impl> m_pImpl;
};

class CBusinessCenterRegistry {
public:
    static CBusinessCenterRegistry& Instance();
    // Creates center iNumber when absent and starts its worker; the center.
    CBusinessCenter* StartCenter(int iNumber);
    CBusinessCenter* GetCenter(int iNumber);

private:
    CBusinessCenterRegistry() = default;
    std::mutex m_Lock;
    std::map<int, std::unique_ptr<CBusinessCenter>> m_Centers;
};
