// Hands work from centerhub's worker threads to the UI thread: a hidden message-only window
// created on the UI thread and a locked queue of tasks. Workers append and post one wake-up
// message while the queue is not empty; the window's procedure runs the tasks in the order
// they were queued.
#pragma once

#include "wintypes.h"

#include <deque>
#include <functional>
#include <mutex>

namespace centerhub::detail {

class UiDelivery {
public:
    using Task = std::function<void()>;
    static constexpr UINT kWakeMessage = 0x8000 + 0x51;  // WM_APP + 0x51

    UiDelivery() = default;
    ~UiDelivery();
    UiDelivery(const UiDelivery&) = delete;
    UiDelivery& operator=(const UiDelivery&) = delete;

    // On the UI thread; false when the window cannot be made.
    bool Create();
    // On the UI thread: the window goes, queued tasks are dropped.
    void Destroy();

    // Any thread. Dropped when the window does not exist.
    void Post(Task task);
    // Any thread: several tasks in one lock and at most one wake-up.
    void PostAll(std::deque<Task>& tasks);

    // UI thread: runs every queued task (also tasks queued while running).
    void Drain();
    size_t Pending() const;
    bool IsUiThread() const;
    HWND Hwnd() const { return m_hWnd; }

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Moves the tasks into the queue and posts one wake-up per drain; leaves them where they
    // are when the window does not exist.
    template <class It>
    void Enqueue(It first, It last);

    mutable std::mutex m_Lock;
    std::deque<Task> m_Queue;
    bool m_bWakePosted = false;
    HWND m_hWnd = nullptr;
    DWORD m_dwUiThread = 0;
};

}  // namespace centerhub::detail
