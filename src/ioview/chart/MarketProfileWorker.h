// The calculation thread of a market-profile view (the hourglass and the tick profile
// run one each). The UI thread hands the worker a copy of what a step needs (bars or
// ticks, interval, period, days) under the worker's one lock; the worker takes it at the
// start of a step, computes with no lock held and leaves the finished result stamped
// with the generation it was computed for, then posts kMsgCalcUpdate to the view. The
// UI thread swaps the result in, and a result of an older generation (another
// merchandise or setting) is dropped. The UI thread never waits for a running step:
// it only takes the one lock, which the worker holds for copies. A step notices a newer
// generation or the view closing through its CCalcStop and returns early, so closing a
// view mid-step returns at once.
#pragma once

#include "commonlib/Thread.h"
#include "winuser.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace mprofile {

// Posted to the view: wParam 1 a progress redraw; wParam 0 with lParam 1 a new result to
// take (TakeResult); wParam 0 with lParam 0 a step that had nothing to show.
constexpr UINT kMsgCalcUpdate = 0x700;
// Posted to the view: wParam 0 a step began (settings disabled), 1 it ended (enabled).
constexpr UINT kMsgCalcEnableSettings = 0x701;

// What a running step asks of its worker.
class CCalcStop {
public:
    CCalcStop(const std::atomic<bool>& bStop, const std::atomic<uint64_t>& uGeneration, uint64_t uMine,
              const std::atomic<HWND>& hNotify)
        : m_bStop(bStop), m_uGeneration(uGeneration), m_uMine(uMine), m_hNotify(hNotify) {}

    // The view closes, or a newer merchandise or setting made this step's result useless.
    bool IsCancelled() const { return m_bStop.load() || m_uGeneration.load() != m_uMine; }
    // Asks the view for a progress redraw.
    void Progress() const
    {
        if (HWND h = m_hNotify.load())
            ::PostMessageW(h, kMsgCalcUpdate, 1, 0);
    }
    uint64_t Generation() const { return m_uMine; }

private:
    const std::atomic<bool>& m_bStop;
    const std::atomic<uint64_t>& m_uGeneration;
    uint64_t m_uMine;
    const std::atomic<HWND>& m_hNotify;
};

template <class TInput, class TResult>
class CProfileWorker {
public:
    // Runs on the worker thread, no lock held. The input is the worker's own copy (the
    // function may keep state of its own between steps, e.g. for incremental updates).
    // False: nothing to show (the view hears kMsgCalcUpdate (0, 0)).
    using Compute = std::function<bool(TInput& input, TResult& result, const CCalcStop& stop)>;

    CProfileWorker(const char* pszThreadName, Compute fnCompute)
        : m_strName(pszThreadName ? pszThreadName : ""), m_fnCompute(std::move(fnCompute)) {}
    ~CProfileWorker() { Stop(); }
    CProfileWorker(const CProfileWorker&) = delete;
    CProfileWorker& operator=(const CProfileWorker&) = delete;

    // The window that hears kMsgCalcUpdate and kMsgCalcEnableSettings; null for none.
    void SetNotifyWindow(HWND hWnd) { m_hNotify.store(hWnd); }

    void Start()
    {
        if (m_thread.joinable())
            return;
        m_bStop.store(false);
        m_thread = std::thread([this] { Run(); });
    }

    // Cancels a running step and ends the thread; the step sees IsCancelled and returns.
    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_bStop.store(true);
        }
        m_wake.notify_all();
        if (m_thread.joinable()) {
            if (m_thread.get_id() == std::this_thread::get_id())
                m_thread.detach();
            else
                m_thread.join();
        }
    }

    bool IsRunning() const { return m_thread.joinable() && !m_bStop.load(); }

    // A new merchandise or setting: the pending input and every result of an older
    // generation are dropped, a running step is told to stop. Returns the new generation.
    uint64_t NewGeneration()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_pending.reset();
        m_result.reset();
        return ++m_uGeneration;
    }
    uint64_t Generation() const { return m_uGeneration.load(); }

    // The input of the next step of the current generation; replaces one not yet taken.
    void Submit(TInput input)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_pending.emplace(std::move(input));
            m_uPendingGeneration = m_uGeneration.load();
        }
        m_wake.notify_all();
    }

    // Changes the pending input in place under the one lock: fn (TInput& input, bool
    // bHadPending); without a pending input it starts from a default one. Lets a view add
    // new ticks to an input the worker has not taken yet.
    template <class Fn>
    void Amend(Fn&& fn)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            bool bHad = m_pending.has_value() && m_uPendingGeneration == m_uGeneration.load();
            if (!bHad)
                m_pending.emplace();
            fn(*m_pending, bHad);
            m_uPendingGeneration = m_uGeneration.load();
        }
        m_wake.notify_all();
    }

    // A step runs or an input waits for one.
    bool IsBusy() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_bRunning || m_pending.has_value();
    }

    // UI thread: moves the newest finished result out when it belongs to the current
    // generation; a stale one is dropped. False when there is none.
    bool TakeResult(TResult& out)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_result.has_value())
            return false;
        bool bFresh = m_uResultGeneration == m_uGeneration.load();
        if (bFresh)
            out = std::move(*m_result);
        m_result.reset();
        return bFresh;
    }

private:
    void Post(UINT uMsg, WPARAM w, LPARAM l) const
    {
        if (HWND h = m_hNotify.load())
            ::PostMessageW(h, uMsg, w, l);
    }

    void Run()
    {
        if (!m_strName.empty())
            SetThreadName(m_strName.c_str());
        for (;;) {
            std::optional<TInput> input;
            uint64_t uGen = 0;
            {
                std::unique_lock<std::mutex> lock(m_lock);
                m_wake.wait(lock, [this] { return m_bStop.load() || m_pending.has_value(); });
                if (m_bStop.load())
                    return;
                if (m_uPendingGeneration != m_uGeneration.load()) {
                    m_pending.reset();
                    continue;
                }
                input.swap(m_pending);
                uGen = m_uPendingGeneration;
                m_bRunning = true;
            }
            Post(kMsgCalcEnableSettings, 0, 0);
            TResult result{};
            CCalcStop stop(m_bStop, m_uGeneration, uGen, m_hNotify);
            bool bOk = m_fnCompute(*input, result, stop);
            bool bFresh = false;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_bRunning = false;
                bFresh = !m_bStop.load() && uGen == m_uGeneration.load();
                if (bFresh && bOk) {
                    m_result.emplace(std::move(result));
                    m_uResultGeneration = uGen;
                }
            }
            if (m_bStop.load())
                return;
            if (bFresh)
                Post(kMsgCalcUpdate, 0, bOk ? 1 : 0);
            Post(kMsgCalcEnableSettings, 1, 0);
        }
    }

    std::string m_strName;
    Compute m_fnCompute;
    std::thread m_thread;
    mutable std::mutex m_lock;  // the one lock: pending input, result, running flag
    std::condition_variable m_wake;
    std::atomic<bool> m_bStop{false};
    std::atomic<uint64_t> m_uGeneration{0};
    std::atomic<HWND> m_hNotify{nullptr};
    std::optional<TInput> m_pending;
    uint64_t m_uPendingGeneration = 0;
    std::optional<TResult> m_result;
    uint64_t m_uResultGeneration = 0;
    bool m_bRunning = false;
};

}  // namespace mprofile
