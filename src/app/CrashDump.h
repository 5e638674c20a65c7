// The last-chance handler for exceptions no code catches: one crash dump per crash
// in "dump/" under the current (program) folder.
#pragma once

#include "afx.h"

// Always EXCEPTION_CONTINUE_SEARCH, so the process ends as the crash would end it.
LONG WINAPI CrashDumpFilter(EXCEPTION_POINTERS* pExceptionInfo);

// "dump/YYYY-MM-DD-hh-mm-ss-<ms>-<random % 100>.dmp" (two-digit minimum widths) into buf;
// async-signal-safe. Returns buf, or null when it does not fit.
char* FormatCrashDumpName(char* buf, size_t size, int year, int month, int day, int hour, int minute, int second,
                          int millis, unsigned random);
