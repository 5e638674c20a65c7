/*
 * A task goes from Post or PostAll through Enqueue into m_Queue, and a posted message makes
 * WndProc call Drain on the window's thread. The queue and the wake flag change only under m_Lock,
 * but tasks run outside it because they may queue further tasks. Create has to come first, since
 * tasks are dropped while there is no window.
 */
#include "ui_delivery.h"

#include "winconst.h"
#include "winthread.h"
#include "winuser.h"

namespace centerhub::detail {

namespace {
const wchar_t kClassName[] = L"CenterHubDelivery";
}

UiDelivery::~UiDelivery()
{
    if (m_hWnd && IsUiThread())
        Destroy();
}

bool UiDelivery::Create()
{
    if (m_hWnd)
        return true;
    static bool s_registered = false;
    if (!s_registered) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &UiDelivery::WndProc;
        wc.lpszClassName = kClassName;
        if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            return false;
        s_registered = true;
    }
    HWND h = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!h)
        return false;
    // The object is attached before m_hWnd is set, so a worker cannot post a wake-up to a window
    // that does not know its object yet.
    SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    std::lock_guard lock(m_Lock);
    m_hWnd = h;
    m_dwUiThread = GetCurrentThreadId();
    m_bWakePosted = false;
    return true;
}

void UiDelivery::Destroy()
{
    HWND h = nullptr;
    std::deque<Task> dropped;
    {
        std::lock_guard lock(m_Lock);
        h = m_hWnd;
        m_hWnd = nullptr;
        // Swapped out so that the tasks' destructors, which may run code of their captures, come
        // after the lock is released.
        dropped.swap(m_Queue);
        m_bWakePosted = false;
    }
    if (h) {
        // A wake-up that still arrives finds a null pointer and is ignored.
        SetWindowLongPtrW(h, GWLP_USERDATA, 0);
        DestroyWindow(h);
    }
}

template <class It>
void UiDelivery::Enqueue(It first, It last)
{
    HWND wake = nullptr;
    {
        std::lock_guard lock(m_Lock);
        if (!m_hWnd)
            return;
        for (; first != last; ++first)
            m_Queue.push_back(std::move(*first));
        if (!m_bWakePosted) {
            m_bWakePosted = true;
            wake = m_hWnd;
        }
    }
    if (wake)
        PostMessageW(wake, kWakeMessage, 0, 0);
}

void UiDelivery::Post(Task task)
{
    Enqueue(&task, &task + 1);
}

void UiDelivery::PostAll(std::deque<Task>& tasks)
{
    if (tasks.empty())
        return;
    Enqueue(tasks.begin(), tasks.end());
    // Moved out, or dropped when the window is gone (outside the lock, as Destroy does).
    tasks.clear();
}

void UiDelivery::Drain()
{
    {
        std::lock_guard lock(m_Lock);
        // Cleared before the queue is emptied: a task queued from now on posts its own wake-up,
        // which at worst finds nothing to do. Cleared at the end, it could strand a task added
        // after the last look at the queue.
        m_bWakePosted = false;
    }
    for (;;) {
        Task t;
        {
            std::lock_guard lock(m_Lock);
            if (m_Queue.empty())
                return;
            t = std::move(m_Queue.front());
            m_Queue.pop_front();
        }
        // A task may pump messages (a modal box): a nested drain simply continues the queue.
        t();
    }
}

size_t UiDelivery::Pending() const
{
    std::lock_guard lock(m_Lock);
    // A task that is running has already left the queue and is not counted.
    return m_Queue.size();
}

bool UiDelivery::IsUiThread() const
{
    // The id is 0 until the first successful Create, so before that no thread counts as the UI
    // thread.
    return m_dwUiThread != 0 && m_dwUiThread == GetCurrentThreadId();
}

LRESULT CALLBACK UiDelivery::WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kWakeMessage) {
        if (auto* self = reinterpret_cast<UiDelivery*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA)))
            self->Drain();
        return 0;
    }
    return DefWindowProcW(hWnd, msg, wParam, lParam);
}

}  // namespace centerhub::detail
