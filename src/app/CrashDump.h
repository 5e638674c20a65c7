// The last-chance handler for exceptions no code catches: one crash dump per crash
// in "dump/" under the current (program) folder.
#pragma once

#include "afx.h"

// Always EXCEPTION_CONTINUE_SEARCH, so the process ends as the crash would end it.
// Writes "dump/<local time>-<ms>-<random % 100>.dmp" relative to the current directory;
// without that folder (or when it is not writable) no dump is written.
LONG WINAPI CrashDumpFilter(EXCEPTION_POINTERS* pExceptionInfo);

// Creates "dump/" under the current directory and installs CrashDumpFilter. Local time is
// read once first, so the filter finds the zone's table built and needs no allocation.
// False when the folder could not be made (the filter is installed anyway).
bool InstallCrashDumpFilter();

// "dump/YYYY-MM-DD-hh-mm-ss-<ms>-<random % 100>.dmp" (two-digit minimum widths) into buf;
// async-signal-safe. Returns buf, or null when it does not fit.
char* FormatCrashDumpName(char* buf, size_t size, int year, int month, int day, int hour, int minute, int second,
                          int millis, unsigned random);
