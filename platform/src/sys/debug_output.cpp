// OutputDebugString: the process's standard error stands in for the debugger.
#include "debugapi.h"
#include "wincodepage.h"

#include <cerrno>
#include <string>
#include <unistd.h>

namespace {

void WriteDebugLine(std::string line)
{
    if (line.empty() || line.back() != '\n')
        line += '\n';
    // One write per call keeps lines from different threads whole.
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

void OutputDebugStringW(LPCWSTR lpOutputString)
{
    if (lpOutputString)
        WriteDebugLine(platform::text::WideToUtf8(lpOutputString));
}

void OutputDebugStringA(LPCSTR lpOutputString)
{
    if (lpOutputString)
        WriteDebugLine(lpOutputString);
}
