// OutputDebugString reaches standard error, one line per call.
#include "debugapi.h"

#include <gtest/gtest.h>

TEST(DebugOutput, WritesLinesToStandardError)
{
    testing::internal::CaptureStderr();
    OutputDebugStringW(L"first \u4E2D\u6587");
    OutputDebugStringW(L"second\n");
    OutputDebugStringW(nullptr);
    OutputDebugStringA(nullptr);
    OutputDebugStringA("third");
    // A missing newline is added, an existing one is not doubled, null prints nothing, and wide
    // text comes out as UTF-8.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "first \xE4\xB8\xAD\xE6\x96\x87\nsecond\nthird\n");
}
