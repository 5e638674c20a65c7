// Shared by the tests that run real browser windows on the tests' display.
#pragma once

#include "afxstr.h"
#include "platform_test.h"

#include <chrono>
#include <string>
#include <thread>

namespace cefdisplay {

inline std::string U8(const CString& s)
{
    return std::string(CW2A(s.GetString(), CP_UTF8));
}

// Pumps the program's queue and Qt until done() holds; the engine works on its own
// threads and processes, so this waits for as long as a loaded machine may need.
template <class F>
bool PumpUntil(F done, int seconds = 90)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        platform::test::PumpUntil([](void*) { return false; }, nullptr, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace cefdisplay
