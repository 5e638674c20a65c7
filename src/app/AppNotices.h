// What the program tells the user about its own files: the damaged files the layer
// moved aside while loading them, shipped files that do not read, saves that failed, and
// a start-up that cannot go on. UI thread.
#pragma once

#include "afx.h"
#include "damagedfile.h"

#include <vector>

// Whether someone can answer a box: a real display in a run that is not unattended (a
// screenshot), or a test hook or automatic answers that answer boxes.
bool CanAskUser();

// The text telling about damaged files: each file, and the name of its copy beside it;
// then the shipped files that do not read and the files that could not be saved.
CString FormatDamagedFileNotices(const std::vector<platform::sys::DamagedFileNotice>& aNotices);
// The box's caption: 文件已损坏, or 文件未能保存 when every notice is a failed save.
CString DamagedFileNoticesCaption(const std::vector<platform::sys::DamagedFileNotice>& aNotices);

// Shows the damaged-file notices recorded so far in one skinned tip box owned by hOwner
// (the main window), each file once; they also go to the log (stderr), and only there when
// no one can answer a box. False when there was nothing to tell.
bool ShowDamagedFileNotices(HWND hOwner);

// The exit code of a start-up that could not go on.
constexpr int kStartupFailedExitCode = 1;

// A start-up that cannot go on: says why in a box that waits for the user (only in the log
// when no one can answer one) and makes the application exit with kStartupFailedExitCode.
// The reason is shown as given (paths in it must not follow the interface's script); the
// caption defaults to the application's name.
void ReportStartupFailure(const CString& StrReason, LPCWSTR pszCaption = nullptr,
                          UINT uStyle = MB_OK | MB_ICONERROR);
