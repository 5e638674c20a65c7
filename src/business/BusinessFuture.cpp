#include "business/BusinessFuture.h"

#include "afx.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace zvq_bussiness {

UINT GetBusinessFutureMessage()
{
    static const UINT s_uMessage = [] {
        CString StrName;
        StrName.Format(L"WM_Business_Future:%u", unsigned(::GetTickCount()));
        return ::RegisterWindowMessageW(StrName);
    }();
    return s_uMessage;
}

const UINT WM_BUSINESS_FUTURE = GetBusinessFutureMessage();

namespace {

// Futures handed to the UI thread and not yet through: posted (waiting for the message)
// or dispatching (handlers running). Only addresses found here are dispatched, so a
// message that outlives its withdrawn future runs nothing.
enum class HandOver { Posted, Dispatching };

struct HandOverTable {
    std::mutex lock;
    std::condition_variable done;
    std::map<const Future<int>*, HandOver> futures;
};

HandOverTable& Table()
{
    static HandOverTable* s_pTable = new HandOverTable;  // workers may still use it at exit
    return *s_pTable;
}

}  // namespace

bool DispatchPostedFuture(LPARAM lParam)
{
    auto* pFuture = reinterpret_cast<Future<int>*>(lParam);
    HandOverTable& table = Table();
    {
        std::lock_guard<std::mutex> guard(table.lock);
        const auto it = table.futures.find(pFuture);
        if (!pFuture || it == table.futures.end() || it->second != HandOver::Posted)
            return false;
        it->second = HandOver::Dispatching;
    }
    try {
        pFuture->Dispatch();
    } catch (...) {
        // A handler's exception ends its own call only.
    }
    {
        std::lock_guard<std::mutex> guard(table.lock);
        table.futures.erase(pFuture);
    }
    table.done.notify_all();
    return true;
}

namespace detail {

bool HandOverFuture(Future<int>* pFuture, HWND hTarget, const std::atomic<bool>& bStop)
{
    if (!pFuture || !hTarget || !::IsWindow(hTarget) || bStop)
        return false;
    HandOverTable& table = Table();
    std::unique_lock<std::mutex> guard(table.lock);
    table.futures[pFuture] = HandOver::Posted;
    guard.unlock();
    if (!::PostMessageW(hTarget, WM_BUSINESS_FUTURE, 0, reinterpret_cast<LPARAM>(pFuture))) {
        guard.lock();
        table.futures.erase(pFuture);
        return false;
    }
    guard.lock();
    for (;;) {
        const auto it = table.futures.find(pFuture);
        if (it == table.futures.end())
            return true;  // dispatched
        // Handlers already running are waited for; a future still in the queue is taken
        // back when its center closes or the window that would run it is gone.
        if (it->second == HandOver::Posted && (bStop || !::IsWindow(hTarget))) {
            table.futures.erase(it);
            return false;
        }
        table.done.wait_for(guard, std::chrono::milliseconds(50));
    }
}

}  // namespace detail

}  // namespace zvq_bussiness
