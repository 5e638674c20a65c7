// The UI thread's message queue: posted, sent-from-other-thread and input
// messages, WM_PAINT and WM_TIMER synthesised when nothing else waits, WM_QUIT.
//
// Our loop is the master: GetMessage/PeekMessage poll Qt (which turns window
// events into queued messages) and then hand out messages in Windows' order.
// When a Qt-owned loop runs instead (a native modal dialog or menu), queued
// messages and timers are dispatched from Qt's callbacks so nothing stalls.
#include "core_state.h"
#include "winerror.h"
#include "sys/kobject.h"
#include "wintime.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace platform::core {

namespace {

// ---- clock --------------------------------------------------------------------
std::atomic<int64_t> g_clockOffset{0};

// ---- queues ---------------------------------------------------------------------
struct SentItem {
    MSG msg{};
    LRESULT result = 0;
    bool done = false;
};

std::mutex g_queueMutex;
std::condition_variable g_sentDone;
std::deque<MSG> g_posted;           // guarded by g_queueMutex (workers post)
std::deque<SentItem*> g_sent;       // guarded by g_queueMutex
// Input waiting to be taken, UI thread only. Keyboard input is addressed when it is taken, as
// Windows does: to the window that has the focus then (or the active window), so keys typed
// ahead reach the window that took the focus meanwhile, in order. `hwnd` is only where it
// goes when no window of ours is active. The characters TranslateMessage makes keep their
// key's window.
struct QueuedInput {
    MSG msg{};
    bool toFocus = false;
};
std::deque<QueuedInput> g_input;
// What travels with a queued input message (MSG::lPrivate): the key's text for
// TranslateMessage and, for input taken from a hosted Qt widget, the original
// event to hand on once the window procedure lets it through.
struct InputPayload {
    QString text;
    std::unique_ptr<QEvent> event;
    QPointer<QObject> target;
};
std::map<DWORD, InputPayload> g_payloads;
DWORD g_nextKeyText = 1;
std::vector<MSG> g_dispatching;  // messages being dispatched, innermost last
bool g_quitPosted = false;
int g_quitCode = 0;

thread_local bool t_inPoll = false;
// The Qt event-loop level at which our own code last took over (a window
// procedure runs). Qt callbacks dispatch the queue only from a Qt loop started
// above it: events Qt delivers synchronously inside our calls (hiding a window
// activates another) must not run posted messages in the middle of the caller.
thread_local int t_ownLevel = 0;
thread_local int t_procDepth = 0;  // window procedures (and timer procedures) running
int g_foreignDrainDepth = 0;

int LoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

bool ForeignLoopRunning()
{
    return !t_inPoll && LoopLevel() > t_ownLevel;
}

// ---- timers ---------------------------------------------------------------------
struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    uint64_t due = 0;
};
std::vector<Timer> g_timers;
UINT_PTR g_nextThreadTimerId = 1;
// The window a look at the queue (PM_NOREMOVE) found to paint: GetMessage hands its WM_PAINT
// out even when Qt painted the window meanwhile (its paintEvent runs the window's paint), so
// that a loop that peeked a message does not wait for the next one.
HWND g_peekedPaint = nullptr;

// Windows handed WM_PAINT while a timer was due and waiting behind them.
std::vector<HWND> g_paintedWhileTimerDue;

// ---- current message ------------------------------------------------------------
DWORD g_lastMsgTime = 0;
DWORD g_lastMsgPos = 0;
// Handling a message another thread sent (InSendMessage); a message dispatched
// from the queue meanwhile is not one.
bool g_inCrossThreadSend = false;
struct CrossThreadSendScope {
    explicit CrossThreadSendScope(bool on) : saved(g_inCrossThreadSend) { g_inCrossThreadSend = on; }
    ~CrossThreadSendScope() { g_inCrossThreadSend = saved; }
    bool saved;
};

class Waker;
Waker* g_waker = nullptr;
QTimer* g_timerWake = nullptr;

void DrainForeign();

class Waker : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            if (ForeignLoopRunning())
                DrainForeign();
            return true;
        }
        return QObject::event(e);
    }
};

void EnsureWaker()
{
    if (g_waker || !QCoreApplication::instance() || !IsUiThread())
        return;
    g_waker = new Waker;
    g_timerWake = new QTimer;
    g_timerWake->setSingleShot(true);
    g_timerWake->setTimerType(Qt::PreciseTimer);
    QObject::connect(g_timerWake, &QTimer::timeout, [] {
        if (ForeignLoopRunning())
            DrainForeign();
    });
}

bool InRange(UINT msg, UINT lo, UINT hi)
{
    if (lo == 0 && hi == 0)
        return true;
    if (lo <= hi)
        return msg >= lo && msg <= hi;
    // Windows: an inverted range excludes the messages between the bounds.
    return msg >= lo || msg <= hi;
}

bool WindowMatches(HWND filter, HWND msgHwnd)
{
    if (filter == nullptr)
        return true;
    if (filter == reinterpret_cast<HWND>(-1))
        return msgHwnd == nullptr;
    return msgHwnd == filter || IsChild(filter, msgHwnd);
}

void ProcessSentMessages()
{
    for (;;) {
        SentItem* item = nullptr;
        {
            std::lock_guard<std::mutex> lock(g_queueMutex);
            if (g_sent.empty())
                return;
            item = g_sent.front();
            g_sent.pop_front();
        }
        Window* w = PeekHandle(item->msg.hwnd);
        LRESULT r = 0;
        if (w) {
            CrossThreadSendScope scope(true);
            r = CallSentProc(w, item->msg.message, item->msg.wParam, item->msg.lParam, false);
        }
        {
            std::lock_guard<std::mutex> lock(g_queueMutex);
            item->result = r;
            item->done = true;
        }
        g_sentDone.notify_all();
    }
}

void PollQt(bool wait)
{
    EnsureWaker();
    PollGuard guard;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

uint64_t EarliestTimerDue()
{
    uint64_t best = UINT64_MAX;
    for (const Timer& t : g_timers)
        best = std::min(best, t.due);
    return best;
}

bool FindPaintWindow(HWND filter, Window* w, HWND& out)
{
    if (!(w->style & WS_VISIBLE) || w->redrawOff)
        return false;
    if ((w->ncPaintNeeded || !w->update.isEmpty()) && WindowMatches(filter, w->hwnd) && !ShowsNothing(w)) {
        out = w->hwnd;
        return true;
    }
    for (Window* c : w->children)
        if (FindPaintWindow(filter, c, out))
            return true;
    return false;
}

// A button pressed over a child is reported to its ancestors as the press is
// taken from the queue: each gets the button message in LOWORD(wParam) (and the
// X button in HIWORD) and the point in its own client coordinates, up the chain
// while the window reporting has WS_CHILD and not WS_EX_NOPARENTNOTIFY.
void NotifyParentsOfPress(const MSG& m)
{
    UINT press = m.message;
    if (press == WM_LBUTTONDBLCLK || press == WM_RBUTTONDBLCLK || press == WM_MBUTTONDBLCLK ||
        press == WM_XBUTTONDBLCLK)
        press -= 2;  // a double click is reported as the press it is
    if (press != WM_LBUTTONDOWN && press != WM_RBUTTONDOWN && press != WM_MBUTTONDOWN && press != WM_XBUTTONDOWN)
        return;
    Window* w = PeekHandle(m.hwnd);
    if (!w)
        return;
    QPoint pt = ClientOriginOnScreen(w) + QPoint(GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam));
    WPARAM wp = MAKEWPARAM(WORD(press), press == WM_XBUTTONDOWN ? HIWORD(m.wParam) : 0);
    while (w && (w->style & WS_CHILD) && !(w->exStyle & WS_EX_NOPARENTNOTIFY) && w->parent) {
        HWND parent = w->parent->hwnd;
        QPoint local = pt - ClientOriginOnScreen(w->parent);
        Send(w->parent, WM_PARENTNOTIFY, wp, MAKELPARAM(local.x(), local.y()));
        w = PeekHandle(parent);
    }
}

// The window a queued input message goes to if taken now; null when it has none left.
HWND InputTarget(const QueuedInput& in)
{
    if (in.toFocus) {
        if (HWND focus = GetFocus())
            return focus;
        if (HWND active = GetActiveWindow())
            return active;
    }
    return HandleAlive(in.msg.hwnd) ? in.msg.hwnd : nullptr;
}

// The key state follows the messages as they are taken, as on Windows.
void TakeInput(const MSG& m)
{
    UINT msg = m.message;
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
        SetKeyDown(int(m.wParam), true, false);
        NoteKeyDownForAltMenu(int(m.wParam));
    } else if (msg == WM_KEYUP || msg == WM_SYSKEYUP)
        SetKeyDown(int(m.wParam), false, false);
    else if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEWHEEL && msg != WM_MOUSEHWHEEL) {
        WPARAM k = m.wParam;
        SetKeyDown(VK_LBUTTON, (k & MK_LBUTTON) != 0, false);
        SetKeyDown(VK_RBUTTON, (k & MK_RBUTTON) != 0, false);
        SetKeyDown(VK_MBUTTON, (k & MK_MBUTTON) != 0, false);
        SetKeyDown(VK_SHIFT, (k & MK_SHIFT) != 0, false);
        SetKeyDown(VK_CONTROL, (k & MK_CONTROL) != 0, false);
        NotifyParentsOfPress(m);
    }
}

bool SameInput(const MSG& a, const MSG& b)
{
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
           a.time == b.time && a.lPrivate == b.lPrivate && a.pt.x == b.pt.x && a.pt.y == b.pt.y;
}

// Fills `out` with the next message in Windows' order. Returns false if none. Without
// `generated`, only what is queued (sent, posted, input, WM_QUIT): WM_PAINT and WM_TIMER are
// made only once the caller has looked for new input. With `hooks`, the keyboard and mouse
// hooks see the input first and may drop it.
bool NextMessage(MSG* out, HWND filter, UINT lo, UINT hi, UINT remove, bool generated = true, bool hooks = true)
{
    ProcessSentMessages();
    bool doRemove = (remove & PM_REMOVE) != 0;
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        for (auto it = g_posted.begin(); it != g_posted.end(); ++it) {
            if (WindowMatches(filter, it->hwnd) && InRange(it->message, lo, hi)) {
                *out = *it;
                if (doRemove)
                    g_posted.erase(it);
                return true;
            }
        }
    }
    for (auto it = g_input.begin(); it != g_input.end();) {
        HWND target = InputTarget(*it);
        if (!target) {
            // Input with no window left to take it is dropped; the key state still follows it.
            MSG dropped = it->msg;
            g_payloads.erase(dropped.lPrivate);
            it = g_input.erase(it);
            TakeInput(dropped);
            continue;
        }
        if (!WindowMatches(filter, target) || !InRange(it->msg.message, lo, hi)) {
            ++it;
            continue;
        }
        *out = it->msg;
        out->hwnd = target;
        if (hooks && InputHooksInstalled()) {
            // A hook may pump the queue: find the message again afterwards.
            const MSG queued = it->msg;
            const bool drop = InputHooksDrop(*out, doRemove);
            it = std::find_if(g_input.begin(), g_input.end(),
                              [&](const QueuedInput& q) { return SameInput(q.msg, queued); });
            if (drop || it == g_input.end()) {
                if (it != g_input.end()) {
                    if (it->msg.lPrivate)
                        g_payloads.erase(it->msg.lPrivate);
                    g_input.erase(it);
                }
                return NextMessage(out, filter, lo, hi, remove, generated, hooks);
            }
        }
        if (doRemove) {
            if (target != it->msg.hwnd) {
                // The Qt event behind it belongs to the widget that had Qt's focus; the
                // window taking the key now gets one made from the message.
                if (auto p = g_payloads.find(out->lPrivate); p != g_payloads.end())
                    p->second.event.reset();
            }
            g_input.erase(it);
            TakeInput(*out);
        }
        return true;
    }
    // WM_QUIT is handed out whatever the window and message filters ask for.
    if (g_quitPosted) {
        *out = MSG{};
        out->message = WM_QUIT;
        out->wParam = WPARAM(g_quitCode);
        if (doRemove)
            g_quitPosted = false;
        return true;
    }
    if (!generated)
        return false;
    // WM_PAINT comes before WM_TIMER, as on Windows. But a due timer does not wait for a
    // window that is handed WM_PAINT again while the timer waits (one that stays invalid,
    // invalidating itself as it paints): Windows would starve the timers then, and the
    // program's clock would stop for as long as that window repaints.
    const uint64_t now = NowMs();
    Timer* timer = nullptr;
    if (InRange(WM_TIMER, lo, hi))
        for (Timer& t : g_timers)
            if (t.due <= now && WindowMatches(filter, t.hwnd)) {
                timer = &t;
                break;
            }
    HWND paint = nullptr;
    if (InRange(WM_PAINT, lo, hi)) {
        SettleSurfaces();  // what layout changes uncovered is invalid now
        if (PaintMayBePending()) {
            for (Window* w : TopLevelWindows())
                if (FindPaintWindow(filter, w, paint))
                    break;
            if (!paint && !filter)
                NoPaintPending();
        }
    }
    const bool paintedAgain = paint && timer &&
        std::find(g_paintedWhileTimerDue.begin(), g_paintedWhileTimerDue.end(), paint) != g_paintedWhileTimerDue.end();
    if (paint && !paintedAgain) {
        g_peekedPaint = doRemove ? nullptr : paint;
        *out = MSG{};
        out->hwnd = paint;
        out->message = WM_PAINT;
        out->time = DWORD(now);
        if (doRemove) {
            if (timer)
                g_paintedWhileTimerDue.push_back(paint);
            else
                g_paintedWhileTimerDue.clear();
        }
        return true;  // WM_PAINT stays until the window is validated
    }
    if (timer) {
        *out = MSG{};
        out->hwnd = timer->hwnd;
        out->message = WM_TIMER;
        out->wParam = timer->id;
        out->lParam = reinterpret_cast<LPARAM>(timer->proc);
        out->time = DWORD(now);
        if (doRemove) {
            timer->due = now + timer->elapse;
            g_paintedWhileTimerDue.clear();
        }
        return true;
    }
    return false;
}

void RecordCurrent(const MSG& m)
{
    g_lastMsgTime = m.time;
    g_lastMsgPos = DWORD(MAKELONG(WORD(short(m.pt.x)), WORD(short(m.pt.y))));
}

// Dispatches what is queued when a loop that is not ours is running.
void DrainForeign()
{
    if (g_foreignDrainDepth > 4)
        return;
    ++g_foreignDrainDepth;
    MSG m;
    int guard = 0;
    while (guard++ < 1000 && NextMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            // Put it back for our own loop to see.
            PostQuitMessage(int(m.wParam));
            break;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
        if (m.message == WM_PAINT) {
            // A window that ignores WM_PAINT must not spin here.
            if (Window* w = PeekHandle(m.hwnd); w && !w->update.isEmpty())
                ValidateRect(m.hwnd, nullptr);
        }
    }
    --g_foreignDrainDepth;
    uint64_t due = EarliestTimerDue();
    if (due != UINT64_MAX && g_timerWake) {
        uint64_t now = NowMs();
        g_timerWake->start(int(due > now ? std::min<uint64_t>(due - now, 1u << 30) : 0));
    }
}

// MsgWaitForMultipleObjects asks whether a message of the given kinds waits,
// without taking or dispatching anything.
bool ProbeQueue(DWORD qs)
{
    if (!IsUiThread())
        return false;
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        if ((qs & QS_POSTMESSAGE) && !g_posted.empty())
            return true;
        if ((qs & QS_SENDMESSAGE) && !g_sent.empty())
            return true;
    }
    for (const QueuedInput& in : g_input) {
        bool key = in.msg.message >= WM_KEYFIRST && in.msg.message <= WM_KEYLAST;
        if ((qs & QS_KEY) && key)
            return true;
        if ((qs & (QS_MOUSEMOVE | QS_MOUSEBUTTON)) && !key)
            return true;
    }
    if ((qs & QS_POSTMESSAGE) && g_quitPosted)
        return true;
    if (qs & QS_TIMER) {
        uint64_t now = NowMs();
        for (const Timer& t : g_timers)
            if (t.due <= now)
                return true;
    }
    if (qs & QS_PAINT) {
        HWND h = nullptr;
        for (Window* w : TopLevelWindows())
            if (FindPaintWindow(nullptr, w, h))
                return true;
    }
    return false;
}

void PumpQtWhileWaiting()
{
    if (IsUiThread())
        PollQt(false);
}

const bool g_waitHooks = [] {
    platform::sys::SetQueueProbe(ProbeQueue);
    platform::sys::SetPumpHook(PumpQtWhileWaiting);
    platform::sys::SetTickSource(NowMs);  // timeGetTime follows the clock tests advance
    return true;
}();

} // namespace

// ---- internal API ------------------------------------------------------------------
namespace {
// Real milliseconds since the first look at the clock.
int64_t RealMs()
{
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return int64_t(duration_cast<milliseconds>(steady_clock::now() - start).count());
}
// Real time at which tests froze the clock, or -1.
std::atomic<int64_t> g_frozenAt{-1};
} // namespace

uint64_t NowMs()
{
    const int64_t frozen = g_frozenAt.load();
    // Start at a large value so tick arithmetic never sees zero.
    return uint64_t(frozen >= 0 ? frozen : RealMs()) + 100000u + uint64_t(g_clockOffset.load());
}

void AdvanceClockForTests(int64_t ms)
{
    g_clockOffset += ms;
}

void FreezeClockForTests(bool freeze)
{
    const int64_t frozen = g_frozenAt.load();
    if (freeze && frozen < 0) {
        g_frozenAt = RealMs();
    } else if (!freeze && frozen >= 0) {
        // Carry on from where the frozen clock stood.
        g_clockOffset -= RealMs() - frozen;
        g_frozenAt = -1;
    }
}

void MakeTimersDueForTests(HWND hwnd)
{
    uint64_t now = NowMs();
    for (Timer& t : g_timers)
        if (!hwnd || t.hwnd == hwnd)
            t.due = std::min(t.due, now);
}

PollGuard::PollGuard() : saved(t_inPoll) { t_inPoll = true; }
PollGuard::~PollGuard() { t_inPoll = saved; }
DispatchGuard::DispatchGuard() : saved(t_inPoll), savedLevel(t_ownLevel)
{
    t_inPoll = false;
    t_ownLevel = QCoreApplication::instance() ? LoopLevel() : 0;
    ++t_procDepth;
}
DispatchGuard::~DispatchGuard()
{
    t_inPoll = saved;
    t_ownLevel = savedLevel;
    --t_procDepth;
}
int ProcDepth() { return t_procDepth; }
bool InsideOurPoll() { return t_inPoll; }

void PostInput(const MSG& msg, const QString& text, QEvent* original, QObject* target)
{
    MSG m = msg;
    if (!text.isEmpty() || original) {
        m.lPrivate = g_nextKeyText++;
        if (g_nextKeyText == 0)
            g_nextKeyText = 1;
        InputPayload& p = g_payloads[m.lPrivate];
        p.text = text;
        p.event.reset(original ? original->clone() : nullptr);
        p.target = target;
        // Payloads of messages that were never dispatched do not pile up.
        while (g_payloads.size() > 256)
            g_payloads.erase(g_payloads.begin());
    }
    if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
        // Windows keeps only the latest mouse move of a window.
        if (!g_input.empty()) {
            MSG& last = g_input.back().msg;
            if (last.message == m.message && last.hwnd == m.hwnd && last.wParam == m.wParam) {
                last = m;
                return;
            }
        }
    }
    g_input.push_back(QueuedInput{m, m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST});
}

bool TakeOriginalInput(HWND hwnd, UINT message, std::unique_ptr<QEvent>* event, QPointer<QObject>* target)
{
    if (g_dispatching.empty())
        return false;
    const MSG& m = g_dispatching.back();
    if (m.hwnd != hwnd || m.message != message || !m.lPrivate)
        return false;
    auto it = g_payloads.find(m.lPrivate);
    if (it == g_payloads.end() || !it->second.event)
        return false;
    *event = std::move(it->second.event);
    *target = it->second.target;
    return true;
}

void WakeUp()
{
    if (g_waker)
        QCoreApplication::postEvent(g_waker, new QEvent(QEvent::User));
    else if (auto* d = QAbstractEventDispatcher::instance(QCoreApplication::instance()
                                                               ? QCoreApplication::instance()->thread()
                                                               : nullptr))
        d->wakeUp();
}

void AfterQtEventDispatch()
{
    if (ForeignLoopRunning())
        DrainForeign();
}

void OnWindowDestroyed(Window* w)
{
    HWND h = w->hwnd;
    g_timers.erase(std::remove_if(g_timers.begin(), g_timers.end(), [h](const Timer& t) { return t.hwnd == h; }),
                   g_timers.end());
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        g_posted.erase(std::remove_if(g_posted.begin(), g_posted.end(), [h](const MSG& m) { return m.hwnd == h; }),
                       g_posted.end());
    }
    // Keyboard input is not the window's until taken: it goes to the focus then.
    g_input.erase(std::remove_if(g_input.begin(), g_input.end(),
                                 [h](const QueuedInput& in) { return !in.toFocus && in.msg.hwnd == h; }),
                  g_input.end());
}

} // namespace platform::core

using namespace platform::core;

// ---- sending and posting ----------------------------------------------------------------
LRESULT SendMessageW(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (hWnd == HWND_BROADCAST) {
        for (Window* w : TopLevelWindows())
            if (HandleAlive(w->hwnd))
                SendMessageW(w->hwnd, msg, wParam, lParam);
        return 0;
    }
    if (!IsUiThread()) {
        if (!HandleAlive(hWnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        // A blocking hand-off: the UI thread runs the window procedure.
        SentItem item;
        item.msg.hwnd = hWnd;
        item.msg.message = msg;
        item.msg.wParam = wParam;
        item.msg.lParam = lParam;
        std::unique_lock<std::mutex> lock(g_queueMutex);
        g_sent.push_back(&item);
        lock.unlock();
        platform::sys::WakeWaiters();
        WakeUp();
        lock.lock();
        g_sentDone.wait(lock, [&] { return item.done; });
        return item.result;
    }
    Window* w = FromHandle(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return Send(w, msg, wParam, lParam);
}

BOOL SendNotifyMessageW(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (IsUiThread()) {
        SendMessageW(hWnd, msg, wParam, lParam);
        return TRUE;
    }
    return PostMessageW(hWnd, msg, wParam, lParam);
}

LRESULT SendMessageTimeoutW(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT, UINT, PDWORD_PTR result)
{
    if (!IsWindow(hWnd) && hWnd != HWND_BROADCAST)
        return 0;
    LRESULT r = SendMessageW(hWnd, msg, wParam, lParam);
    if (result)
        *result = DWORD_PTR(r);
    return 1;
}

BOOL PostMessageW(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (hWnd == HWND_BROADCAST) {
        if (!IsUiThread())
            return FALSE;
        for (Window* w : TopLevelWindows())
            PostMessageW(w->hwnd, msg, wParam, lParam);
        return TRUE;
    }
    if (hWnd && !HandleAlive(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MSG m{};
    m.hwnd = hWnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = DWORD(NowMs());
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        g_posted.push_back(m);
    }
    platform::sys::WakeWaiters();
    if (!IsUiThread() || !InsideOurPoll())
        WakeUp();
    return TRUE;
}

BOOL PostThreadMessageW(DWORD, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // One UI thread: thread messages go to its queue with no window.
    return PostMessageW(nullptr, msg, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    g_quitPosted = true;
    g_quitCode = exitCode;
    platform::sys::WakeWaiters();
    WakeUp();
}

// ---- retrieving -----------------------------------------------------------------------------
BOOL PeekMessageW(LPMSG msg, HWND hWnd, UINT lo, UINT hi, UINT remove)
{
    if (!msg || !IsUiThread())
        return FALSE;
    FlushGraveyard();
    // Input is looked for before WM_PAINT or WM_TIMER is made, as Windows' input queue always
    // has it: a window that stays invalid must not shut the input out.
    if (!NextMessage(msg, hWnd, lo, hi, remove, false)) {
        PollQt(false);
        if (!NextMessage(msg, hWnd, lo, hi, remove))
            return FALSE;
    }
    GetMessageHooks(msg, (remove & PM_REMOVE) != 0);
    RecordCurrent(*msg);
    return TRUE;
}

BOOL GetMessageW(LPMSG msg, HWND hWnd, UINT lo, UINT hi)
{
    if (!msg || !IsUiThread())
        return -1;
    FlushGraveyard();
    auto handOut = [msg] {
        g_peekedPaint = nullptr;
        GetMessageHooks(msg, true);
        RecordCurrent(*msg);
        return msg->message != WM_QUIT;
    };
    for (;;) {
        // As PeekMessage: new input first, then WM_PAINT and WM_TIMER.
        if (NextMessage(msg, hWnd, lo, hi, PM_REMOVE, false))
            return handOut();
        PollQt(false);
        if (NextMessage(msg, hWnd, lo, hi, PM_REMOVE))
            return handOut();
        EnsureWaker();
        ScreenshotIdleCheck();
        if (NextMessage(msg, hWnd, lo, hi, PM_REMOVE))
            return handOut();
        if (g_peekedPaint && HandleAlive(g_peekedPaint) && WindowMatches(hWnd, g_peekedPaint) &&
            InRange(WM_PAINT, lo, hi)) {
            *msg = MSG{};
            msg->hwnd = g_peekedPaint;
            msg->message = WM_PAINT;
            msg->time = DWORD(NowMs());
            return handOut();
        }
        uint64_t due = EarliestTimerDue();
        if (due != UINT64_MAX && g_timerWake) {
            uint64_t now = NowMs();
            g_timerWake->start(int(due > now ? std::min<uint64_t>(due - now, 1u << 30) : 0));
        }
        PollQt(true);
    }
}

BOOL WaitMessage()
{
    if (!IsUiThread())
        return FALSE;
    MSG m;
    if (NextMessage(&m, nullptr, 0, 0, PM_NOREMOVE, true, false))
        return TRUE;
    EnsureWaker();
    ScreenshotIdleCheck();
    if (NextMessage(&m, nullptr, 0, 0, PM_NOREMOVE, true, false))
        return TRUE;
    uint64_t due = EarliestTimerDue();
    if (due != UINT64_MAX && g_timerWake) {
        uint64_t now = NowMs();
        g_timerWake->start(int(due > now ? std::min<uint64_t>(due - now, 1u << 30) : 0));
    }
    PollQt(true);
    return TRUE;
}

DWORD GetQueueStatus(UINT flags)
{
    MSG m;
    DWORD status = 0;
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        if (!g_posted.empty())
            status |= QS_POSTMESSAGE;
        if (!g_sent.empty())
            status |= QS_SENDMESSAGE;
    }
    for (const QueuedInput& i : g_input)
        status |= (i.msg.message >= WM_KEYFIRST && i.msg.message <= WM_KEYLAST) ? QS_KEY : QS_MOUSE;
    if (NextMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE, true, false))
        status |= QS_PAINT;
    if (NextMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE, true, false))
        status |= QS_TIMER;
    return MAKELONG(WORD(status & flags), WORD(status & flags));
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg)
        return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return FALSE;
    auto it = g_payloads.find(msg->lPrivate);
    if (msg->lPrivate == 0 || it == g_payloads.end() || it->second.text.isEmpty())
        return FALSE;
    QString text = it->second.text;
    it->second.text.clear();
    UINT charMsg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // The characters go to the front of the input queue so they follow their key at once,
    // to the key's window whatever has the focus by then.
    std::vector<QueuedInput> chars;
    for (uint cp : text.toUcs4()) {
        MSG c = *msg;
        c.message = charMsg;
        c.wParam = WPARAM(cp);
        c.lPrivate = 0;
        chars.push_back(QueuedInput{c, false});
    }
    g_input.insert(g_input.begin(), chars.begin(), chars.end());
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg)
        return 0;
    CrossThreadSendScope queued(false);
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        // Only procedures registered with SetTimer are called: lParam is not trusted blindly.
        for (const Timer& t : g_timers) {
            if (t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == proc) {
                DispatchGuard guard;
                proc(msg->hwnd, WM_TIMER, msg->wParam, DWORD(NowMs()));
                return 0;
            }
        }
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    Window* w = FromHandle(msg->hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    RecordCurrent(*msg);
    g_dispatching.push_back(*msg);
    LRESULT r = CallProc(w, msg->message, msg->wParam, msg->lParam);
    g_dispatching.pop_back();
    if (msg->lPrivate)
        g_payloads.erase(msg->lPrivate);
    return r;
}

DWORD GetMessagePos()
{
    return g_lastMsgPos;
}

LONG GetMessageTime()
{
    return LONG(g_lastMsgTime);
}

BOOL InSendMessage()
{
    return IsUiThread() && g_inCrossThreadSend;
}

UINT RegisterWindowMessageW(LPCWSTR name)
{
    static std::mutex m;
    static std::map<std::wstring, UINT> names;
    static UINT next = 0xC000;
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring key;
    for (const wchar_t* p = name; *p; ++p)
        key.push_back(wchar_t(towlower(*p)));
    std::lock_guard<std::mutex> lock(m);
    auto it = names.find(key);
    if (it != names.end())
        return it->second;
    if (next > 0xFFFF)
        return 0;
    names[key] = next;
    return next++;
}

namespace {
platform::core::DialogMessageHook g_dialogMessageHook = nullptr;
}

void platform::core::SetDialogMessageHook(DialogMessageHook hook)
{
    g_dialogMessageHook = hook;
}

BOOL IsDialogMessageW(HWND hDlg, LPMSG msg)
{
    // Dialog keyboard navigation lives with the dialog manager.
    return g_dialogMessageHook ? g_dialogMessageHook(hDlg, msg) : FALSE;
}

// ---- timers ------------------------------------------------------------------------------------
UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (!IsUiThread())
        return 0;
    if (hWnd && !IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    elapse = std::max<UINT>(elapse, USER_TIMER_MINIMUM);
    if (elapse > USER_TIMER_MAXIMUM)
        elapse = USER_TIMER_MAXIMUM;
    if (!hWnd) {
        // Thread timers get fresh ids unless an existing one is replaced.
        bool exists = false;
        for (const Timer& t : g_timers)
            if (!t.hwnd && t.id == id)
                exists = true;
        if (!exists)
            id = g_nextThreadTimerId++;
    }
    for (Timer& t : g_timers) {
        if (t.hwnd == hWnd && t.id == id) {
            t.elapse = elapse;
            t.proc = proc;
            t.due = NowMs() + elapse;
            WakeUp();
            return hWnd ? (id ? id : 1) : id;
        }
    }
    Timer t;
    t.hwnd = hWnd;
    t.id = id;
    t.elapse = elapse;
    t.proc = proc;
    t.due = NowMs() + elapse;
    g_timers.push_back(t);
    if (!InsideOurPoll())
        WakeUp();
    return hWnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hWnd, UINT_PTR id)
{
    for (auto it = g_timers.begin(); it != g_timers.end(); ++it) {
        if (it->hwnd == hWnd && it->id == id) {
            g_timers.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

DWORD GetTickCount()
{
    return DWORD(NowMs());
}

ULONGLONG GetTickCount64()
{
    return NowMs();
}
