// The tray icons of Shell_NotifyIcon (tray.cpp), as tests see them.
#pragma once

#include "wintypes.h"

#include <QString>
#include <QSystemTrayIcon>

namespace platform::core {

// Tests: act as if the desktop had a tray (1) or none (0); -1 asks the desktop again.
void SetTrayAvailableForTesting(int available);
// What an icon holds now; false when there is no such icon.
struct TrayIconState {
    QString tip;
    bool visible = false;
    bool hasIcon = false;
    QString balloonTitle, balloonText;  // the last balloon shown
    int balloonIcon = 0;                // QSystemTrayIcon::MessageIcon
    int balloonMs = 0;
};
bool GetTrayIconState(HWND hWnd, UINT uID, TrayIconState* state);
// The user works the icon, or clicks its balloon.
bool ActivateTrayIconForTesting(HWND hWnd, UINT uID, QSystemTrayIcon::ActivationReason reason);
bool ClickTrayBalloonForTesting(HWND hWnd, UINT uID);

} // namespace platform::core
