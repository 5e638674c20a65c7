// SetUnhandledExceptionFilter over the fatal signals, and WriteCrashDump.
// Everything that runs inside the signal handler is async-signal-safe: no
// malloc, no stdio, no locks; text is formatted by hand into stack buffers.
#include "sync_internal.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>

namespace platform::sys {

namespace crash_handler_impl {

// Turns fatal signals into Win32-style exception reports. SetUnhandledExceptionFilter stores the
// filter and, on the first non-null one, points the signals listed here at Handler. Handler builds
// an exception record and a register context from what the kernel passes, hands both to the
// filter, then ends the process according to the verdict. A filter can call WriteCrashDump, which
// learns the current signal from g_signal and writes a text report through Out. Each thread needs
// its own alternate stack, set up by EnsureCrashAltStack after installation and given back by
// ReleaseCrashAltStack.
const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// The filter runs on this stack too, and with it WriteCrashDump, whose text, path, frame and copy
// buffers take several kilobytes. Mapping and unmapping must both use this size.
constexpr size_t kAltStackSize = 256 * 1024;

std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> g_filter{nullptr};
std::atomic<bool> g_installed{false};
// Holds the earlier action for the signal at the same index in kSignals, so both arrays are walked
// with one index.
struct sigaction g_previous[sizeof kSignals / sizeof kSignals[0]];

// Set by the handler for WriteCrashDump: the signal being handled.
volatile sig_atomic_t g_signal = 0;
// Zero means no crash is in progress. The first crashing thread stores its id here and nothing
// resets it, so one thread reports per process.
std::atomic<long> g_handlingThread{0};

// Set only when this code mapped the stack itself; a stack the thread got elsewhere leaves it null
// and is therefore never unmapped here.
thread_local void* t_altStack = nullptr;

// ---- async-signal-safe text ------------------------------------------------------------
struct Out {
    int fd;
    char buf[1024];
    // Bytes waiting in buf. There is no flush on destruction, so Flush must run before the
    // descriptor is written directly or closed.
    size_t n = 0;

    // Repeats after short writes. If a write fails, the rest of the buffer is dropped, so a full
    // disk cannot trap the handler in a loop.
    void Flush()
    {
        size_t done = 0;
        while (done < n) {
            ssize_t w = write(fd, buf + done, n - done);
            if (w <= 0)
                break;
            done += size_t(w);
        }
        n = 0;
    }
    void Str(const char* s)
    {
        while (*s) {
            if (n == sizeof buf)
                Flush();
            buf[n++] = *s++;
        }
    }
    void Dec(long long v)
    {
        char tmp[24];
        int i = 0;
        bool neg = v < 0;
        // Negating in unsigned arithmetic also works for the lowest value, whose positive
        // counterpart does not fit in a long long.
        unsigned long long u = neg ? 0ULL - (unsigned long long)v : (unsigned long long)v;
        // Digits come out lowest first and are reversed below: -42 gives "24-" in tmp, then "-42".
        // Testing at the end makes zero print as "0".
        do {
            tmp[i++] = char('0' + u % 10);
            u /= 10;
        } while (u);
        if (neg)
            tmp[i++] = '-';
        char s[24];
        int j = 0;
        while (i)
            s[j++] = tmp[--i];
        s[j] = 0;
        Str(s);
    }
    // Writes a fixed width, highest digit first: 0x1F with 4 digits becomes "0x001F". The buffer
    // allows at most 21 digits besides the prefix and terminator.
    void Hex(unsigned long long v, int digits)
    {
        char s[24] = "0x";
        for (int i = 0; i < digits; ++i)
            s[2 + i] = "0123456789ABCDEF"[(v >> (4 * (digits - 1 - i))) & 0xF];
        s[2 + digits] = 0;
        Str(s);
    }
};

const char* SignalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "";
    }
}

// Rough inverse of CodeFor, for reports written while no signal is being handled. The range test
// relies on the floating-point and integer arithmetic codes being consecutive; a code that matches
// nothing gives 0.
int SignalForCode(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: case EXCEPTION_IN_PAGE_ERROR: case EXCEPTION_STACK_OVERFLOW:
        return SIGSEGV;
    case EXCEPTION_DATATYPE_MISALIGNMENT: return SIGBUS;
    case EXCEPTION_ILLEGAL_INSTRUCTION: case EXCEPTION_PRIV_INSTRUCTION: return SIGILL;
    case EXCEPTION_SIGNAL_ABORT: return SIGABRT;
    default:
        return (code >= EXCEPTION_FLT_DENORMAL_OPERAND && code <= EXCEPTION_INT_OVERFLOW) ? SIGFPE : 0;
    }
}

DWORD CodeFor(int sig, const siginfo_t* si, const CONTEXT& ctx)
{
    switch (sig) {
    case SIGSEGV: {
        // A fault just below the stack pointer is the guard page: stack overflow.
        uintptr_t addr = uintptr_t(si->si_addr), sp = uintptr_t(ctx.Rsp);
        // The window runs from 256 KB below the stack pointer to one page above it. With sp at
        // 0x7FFF0000, a fault at 0x7FFEFFF8 counts as overflow, while one at address 0 is an
        // access violation. A zero sp means no registers were captured, so the test is skipped.
        if (sp && addr < sp + 4096 && addr + 256 * 1024 > sp)
            return EXCEPTION_STACK_OVERFLOW;
        return EXCEPTION_ACCESS_VIOLATION;
    }
    // The report still says SIGBUS for this code, because WriteCrashDump prefers g_signal to the
    // signal derived from the code.
    case SIGBUS: return EXCEPTION_ACCESS_VIOLATION;
    case SIGILL: return si->si_code == ILL_PRVOPC ? EXCEPTION_PRIV_INSTRUCTION : EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGFPE:
        switch (si->si_code) {
        case FPE_INTOVF: return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV: return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF: return EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND: return EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES: return EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTINV: return EXCEPTION_FLT_INVALID_OPERATION;
        // Covers integer division by zero as well as any si_code not listed above.
        default: return EXCEPTION_INT_DIVIDE_BY_ZERO;
        }
    case SIGABRT: return EXCEPTION_SIGNAL_ABORT;
    default: return EXCEPTION_NONCONTINUABLE_EXCEPTION;
    }
}

// Without a machine context the registers stay zero, which CodeFor recognises by the zero Rsp. On
// AArch64 only the program counter, stack pointer and frame pointer (x29) are carried over, under
// their x64 names.
void FillContext(CONTEXT* c, const void* ucv)
{
    memset(c, 0, sizeof *c);
    c->ContextFlags = CONTEXT_FULL;
    if (!ucv)
        return;
    const ucontext_t* uc = static_cast<const ucontext_t*>(ucv);
#if defined(__x86_64__)
    const greg_t* g = uc->uc_mcontext.gregs;
    c->Rax = DWORD64(g[REG_RAX]);
    c->Rcx = DWORD64(g[REG_RCX]);
    c->Rdx = DWORD64(g[REG_RDX]);
    c->Rbx = DWORD64(g[REG_RBX]);
    c->Rsp = DWORD64(g[REG_RSP]);
    c->Rbp = DWORD64(g[REG_RBP]);
    c->Rsi = DWORD64(g[REG_RSI]);
    c->Rdi = DWORD64(g[REG_RDI]);
    c->R8 = DWORD64(g[REG_R8]);
    c->R9 = DWORD64(g[REG_R9]);
    c->R10 = DWORD64(g[REG_R10]);
    c->R11 = DWORD64(g[REG_R11]);
    c->R12 = DWORD64(g[REG_R12]);
    c->R13 = DWORD64(g[REG_R13]);
    c->R14 = DWORD64(g[REG_R14]);
    c->R15 = DWORD64(g[REG_R15]);
    c->Rip = DWORD64(g[REG_RIP]);
    c->EFlags = DWORD(g[REG_EFL]);
#elif defined(__aarch64__)
    c->Rip = DWORD64(uc->uc_mcontext.pc);
    c->Rsp = DWORD64(uc->uc_mcontext.sp);
    c->Rbp = DWORD64(uc->uc_mcontext.regs[29]);
#endif
}

void Handler(int sig, siginfo_t* si, void* uc)
{
    long tid = long(syscall(SYS_gettid));
    long expected = 0;
    // On failure the exchange puts the owner's id into expected, which tells another thread's
    // crash from a second one on this thread.
    if (!g_handlingThread.compare_exchange_strong(expected, tid)) {
        if (expected != tid) {
            // Another thread is writing its report; it will end the process.
            for (;;)
                pause();
        }
        // A fault inside the filter itself: straight to the default action.
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    // Must be set before the filter runs, since WriteCrashDump reads it from there.
    g_signal = sig;

    CONTEXT context;
    // Filled before the record, because CodeFor needs Rsp and ExceptionAddress needs Rip.
    FillContext(&context, uc);
    EXCEPTION_RECORD record;
    memset(&record, 0, sizeof record);
    record.ExceptionCode = CodeFor(sig, si, context);
    record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    record.ExceptionAddress = reinterpret_cast<PVOID>(uintptr_t(context.Rip));
    if (sig == SIGSEGV || sig == SIGBUS) {
        ULONG_PTR write = 0;
#if defined(__x86_64__)
        // Bit 1 of the x86 page-fault error code is set when the access was a write.
        if (uc)
            write = (static_cast<ucontext_t*>(uc)->uc_mcontext.gregs[REG_ERR] & 2) ? 1 : 0;
#endif
        // Follows the Win32 layout for access violations: entry 0 is the access kind, entry 1 the
        // address touched. WriteCrashDump checks for two parameters before it reads them.
        record.NumberParameters = 2;
        record.ExceptionInformation[0] = write;
        record.ExceptionInformation[1] = ULONG_PTR(si->si_addr);
    }
    EXCEPTION_POINTERS pointers{&record, &context};

    // With no filter, or with any verdict other than EXCEPTION_EXECUTE_HANDLER, the signal's
    // default action ends the process; execution is not resumed.
    LONG verdict = EXCEPTION_CONTINUE_SEARCH;
    if (LPTOP_LEVEL_EXCEPTION_FILTER filter = g_filter.load())
        verdict = filter(&pointers);
    // _exit skips atexit handlers and static destructors, which could hang or fault again in a
    // broken process. The parent sees only the low 8 bits, so 0xC0000005 arrives as 5.
    if (verdict == EXCEPTION_EXECUTE_HANDLER)
        _exit(int(record.ExceptionCode));
    // Let the default action end the process: the signal is blocked while we
    // run, so the raised one is delivered with SIG_DFL as the handler returns
    // (a hardware fault would also simply recur).
    signal(sig, SIG_DFL);
    raise(sig);
}

} // namespace crash_handler_impl
using namespace crash_handler_impl;

// sigaltstack applies to the calling thread alone. Without such a stack, a stack overflow leaves
// the handler nowhere to run. Before the handlers are installed this does nothing.
void EnsureCrashAltStack()
{
    if (!g_installed.load() || t_altStack)
        return;
    stack_t current;
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
        return;  // the thread has one already
    void* mem = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED)
        return;
    stack_t ss{};
    ss.ss_sp = mem;
    ss.ss_size = kAltStackSize;
    if (sigaltstack(&ss, nullptr) != 0) {
        munmap(mem, kAltStackSize);
        return;
    }
    t_altStack = mem;
}

void ReleaseCrashAltStack()
{
    if (!t_altStack)
        return;
    stack_t ss{};
    ss.ss_flags = SS_DISABLE;
    // Disabled before the unmapping, or a later signal could be delivered onto memory that is
    // gone. This has to run on the thread that owns the stack.
    sigaltstack(&ss, nullptr);
    munmap(t_altStack, kAltStackSize);
    t_altStack = nullptr;
}

// Either part of info may be missing; the fields then print as zero or are left out. True means
// the file was opened, not that each write succeeded.
bool WriteCrashDump(const char* path, const EXCEPTION_POINTERS* info)
{
    if (!path)
        return false;
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const EXCEPTION_RECORD* rec = info ? info->ExceptionRecord : nullptr;
    const CONTEXT* ctx = info ? info->ContextRecord : nullptr;
    DWORD code = rec ? rec->ExceptionCode : 0;
    // Inside the handler the real signal wins; otherwise it is derived, so an access violation
    // code gives SIGSEGV.
    int sig = g_signal ? int(g_signal) : SignalForCode(code);

    Out o{fd, {}, 0};
    o.Str("Vexa crash report 1\n");
    char exe[1024];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    // readlink adds no terminator and returns -1 on failure, which leaves the path empty.
    exe[n > 0 ? n : 0] = 0;
    o.Str("program: ");
    o.Str(exe);
    o.Str("\npid: ");
    o.Dec(getpid());
    o.Str("\nthread: ");
    o.Dec(long(syscall(SYS_gettid)));
    o.Str("\nsignal: ");
    o.Dec(sig);
    if (*SignalName(sig)) {
        o.Str(" ");
        o.Str(SignalName(sig));
    }
    o.Str("\ncode: ");
    o.Hex(code, 8);
    o.Str("\naddress: ");
    o.Hex(rec ? uintptr_t(rec->ExceptionAddress) : 0, 16);
    o.Str("\nfault address: ");
    o.Hex(rec && rec->NumberParameters >= 2 ? rec->ExceptionInformation[1]
                                            : rec ? uintptr_t(rec->ExceptionAddress) : 0,
          16);
    if (rec && rec->NumberParameters >= 2 && (code == EXCEPTION_ACCESS_VIOLATION || code == EXCEPTION_STACK_OVERFLOW))
        o.Str(rec->ExceptionInformation[0] ? " (write)" : " (read)");
    o.Str("\ntime: ");
    o.Dec(time(nullptr));
    o.Str("\n");

    if (ctx) {
        o.Str("registers:\n");
        const struct {
            const char* name;
            DWORD64 value;
        } regs[] = {{"rax", ctx->Rax}, {"rbx", ctx->Rbx}, {"rcx", ctx->Rcx}, {"rdx", ctx->Rdx},
                    {"rsi", ctx->Rsi}, {"rdi", ctx->Rdi}, {"rbp", ctx->Rbp}, {"rsp", ctx->Rsp},
                    {"r8", ctx->R8},   {"r9", ctx->R9},   {"r10", ctx->R10}, {"r11", ctx->R11},
                    {"r12", ctx->R12}, {"r13", ctx->R13}, {"r14", ctx->R14}, {"r15", ctx->R15},
                    {"rip", ctx->Rip}, {"eflags", ctx->EFlags}};
        int col = 0;
        for (const auto& r : regs) {
            o.Str(r.name);
            o.Str(" ");
            o.Hex(r.value, 16);
            // Four registers to a line. The 18 entries fill four lines and leave two over, so the
            // check after the loop ends the last line.
            o.Str(++col % 4 == 0 ? "\n" : "  ");
        }
        if (col % 4)
            o.Str("\n");
    }

    o.Str("backtrace:\n");
    // backtrace_symbols_fd writes straight to the descriptor, so buffered text must go out first
    // to keep its place. Unlike backtrace_symbols, it does not allocate.
    o.Flush();
    void* frames[64];
    int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, fd);

    // The memory map turns the addresses above into files and offsets.
    o.Str("memory map:\n");
    // The map is also copied past Out's buffer, so the heading has to be written before it.
    o.Flush();
    int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps >= 0) {
        char buf[4096];
        ssize_t got;
        while ((got = read(maps, buf, sizeof buf)) > 0) {
            ssize_t done = 0;
            while (done < got) {
                ssize_t w = write(fd, buf + done, size_t(got - done));
                if (w <= 0)
                    break;
                done += w;
            }
        }
        close(maps);
    }
    o.Str("end\n");
    o.Flush();
    close(fd);
    return true;
}

} // namespace platform::sys

using namespace platform::sys;

// Once installed, a further non-null filter is only swapped in and the handlers stay. Passing null
// puts the earlier signal actions back. The return value is the filter that was replaced.
LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER lpTopLevelExceptionFilter)
{
    LPTOP_LEVEL_EXCEPTION_FILTER previous = g_filter.exchange(lpTopLevelExceptionFilter);
    if (lpTopLevelExceptionFilter && !g_installed.load()) {
        // Load the unwinder now: backtrace() would dlopen it inside the handler.
        void* frames[4];
        backtrace(frames, 4);
        // Has to come before EnsureCrashAltStack, which returns at once while this is false.
        g_installed = true;
        EnsureCrashAltStack();
        struct sigaction sa;
        memset(&sa, 0, sizeof sa);
        sa.sa_sigaction = Handler;
        sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
        // With an empty mask only the signal being handled is blocked. A different fatal signal
        // raised inside the filter therefore re-enters Handler and takes its same-thread branch.
        sigemptyset(&sa.sa_mask);
        for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
            sigaction(kSignals[i], &sa, &g_previous[i]);
    } else if (!lpTopLevelExceptionFilter && g_installed.load()) {
        for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
            sigaction(kSignals[i], &g_previous[i], nullptr);
        g_installed = false;
    }
    return previous;
}
