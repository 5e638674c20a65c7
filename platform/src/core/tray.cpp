// Shell_NotifyIcon over QSystemTrayIcon: one Qt tray icon per (window, id),
// whose activations come back to the window as its callback message.
#include "tray.h"
#include "core_state.h"
#include "gdi/gdi_internal.h"
#include "shellapi.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>
#include <QPointer>

#include <map>
#include <memory>

namespace platform::core {

namespace tray_impl {

// Keeps a map from (window, id) to an icon record, and each record points to the Qt tray icon that
// draws it. Shell_NotifyIconW adds, changes and removes records, and ApplyTrayData copies the
// caller's flagged fields into both the Qt icon and a state that tests can read. In the other
// direction, Qt's signals carry the window and id, look the record up again and post the callback
// message. The version set by NIM_SETVERSION decides how that message is packed and which extra
// events follow a click.
struct TrayIcon {
    HWND hwnd = nullptr;
    UINT id = 0;
    UINT callback = 0;      // 0: no callback message
    UINT version = 0;
    bool hidden = false;
    // A child of the application object, which takes it down at exit.
    QPointer<QSystemTrayIcon> qt;
    TrayIconState state;
};

// Never destroyed: the icons left at exit go with the application object.
auto& g_trayIcons = *new std::map<std::pair<HWND, UINT>, std::unique_ptr<TrayIcon>>;
int g_availableOverride = -1;  // -1: ask Qt

bool TrayAvailable()
{
    if (g_availableOverride >= 0)
        return g_availableOverride != 0;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

TrayIcon* FindTrayIcon(HWND hwnd, UINT id)
{
    auto it = g_trayIcons.find({hwnd, id});
    return it == g_trayIcons.end() ? nullptr : it->second.get();
}

void RemoveTrayIcon(HWND hwnd, UINT id)
{
    auto it = g_trayIcons.find({hwnd, id});
    if (it == g_trayIcons.end())
        return;
    // The record leaves the map before the Qt icon is deleted, so no lookup can find it half
    // destroyed. If the application object has already deleted the Qt icon, the guarded pointer is
    // null and the delete does nothing.
    std::unique_ptr<TrayIcon> icon = std::move(it->second);
    g_trayIcons.erase(it);
    delete icon->qt.data();
}

// Posts one event of the icon to its window (as the shell does, never in the middle of a call).
void NotifyTrayOwner(TrayIcon* icon, UINT event)
{
    if (!icon->callback)
        return;
    // With id 5, WM_LBUTTONUP (0x0202) and the cursor at (300, 200), version 4 posts wParam
    // 0x00C8012C and lParam 0x00050202. Older versions post wParam 5 and lParam 0x0202. Version 4
    // leaves 16 bits for the id, so id 0x10005 arrives as 5.
    if (icon->version >= NOTIFYICON_VERSION_4) {
        POINT at{};
        GetCursorPos(&at);
        PostMessageW(icon->hwnd, icon->callback, MAKEWPARAM(WORD(at.x), WORD(at.y)),
                     MAKELPARAM(WORD(event), WORD(icon->id)));
    } else {
        PostMessageW(icon->hwnd, icon->callback, WPARAM(icon->id), LPARAM(event));
    }
}

// A window that is gone loses its icon when the user reaches it.
TrayIcon* LiveTrayIcon(HWND hwnd, UINT id)
{
    TrayIcon* icon = FindTrayIcon(hwnd, id);
    if (icon && !IsWindow(hwnd)) {
        // This frees the record, so a TrayIcon pointer obtained earlier for the same key must not
        // be used afterwards.
        RemoveTrayIcon(hwnd, id);
        return nullptr;
    }
    return icon;
}

void TrayActivated(HWND hwnd, UINT id, QSystemTrayIcon::ActivationReason reason)
{
    TrayIcon* icon = LiveTrayIcon(hwnd, id);
    if (!icon)
        return;
    // Versions 3 and 4 get NIN_SELECT or WM_CONTEXTMENU after the plain button messages; a version
    // of 0, the initial value, gets the button messages alone.
    const bool v3 = icon->version >= NOTIFYICON_VERSION;
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        NotifyTrayOwner(icon, WM_LBUTTONDOWN);
        NotifyTrayOwner(icon, WM_LBUTTONUP);
        if (v3)
            NotifyTrayOwner(icon, NIN_SELECT);
        break;
    case QSystemTrayIcon::DoubleClick:
        NotifyTrayOwner(icon, WM_LBUTTONDBLCLK);
        NotifyTrayOwner(icon, WM_LBUTTONUP);
        break;
    case QSystemTrayIcon::Context:
        NotifyTrayOwner(icon, WM_RBUTTONDOWN);
        NotifyTrayOwner(icon, WM_RBUTTONUP);
        if (v3)
            NotifyTrayOwner(icon, WM_CONTEXTMENU);
        break;
    case QSystemTrayIcon::MiddleClick:
        NotifyTrayOwner(icon, WM_MBUTTONDOWN);
        NotifyTrayOwner(icon, WM_MBUTTONUP);
        break;
    default:
        break;
    }
}

void TrayBalloonClicked(HWND hwnd, UINT id)
{
    if (TrayIcon* icon = LiveTrayIcon(hwnd, id))
        NotifyTrayOwner(icon, NIN_BALLOONUSERCLICK);
}

QString TrayText(const WCHAR* s, size_t max)
{
    // The length is bounded by the array size because a full field may have no terminator: 128
    // characters without a zero give n = 128, and s[128] is never read.
    size_t n = 0;
    while (n < max && s[n])
        ++n;
    return QString::fromWCharArray(s, qsizetype(n));
}

// Applies what the flags say; a balloon is shown last, once the icon is up.
void ApplyTrayData(TrayIcon* icon, const NOTIFYICONDATAW& d)
{
    QSystemTrayIcon* qt = icon->qt.data();
    if (!qt)
        return;
    // Taken first, so a balloon in the same call already reports to the new callback.
    if (d.uFlags & NIF_MESSAGE)
        icon->callback = d.uCallbackMessage;
    if (d.uFlags & NIF_ICON) {
        QImage img = d.hIcon ? platform::gdi::IconImage(d.hIcon) : QImage();
        qt->setIcon(img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img)));
        icon->state.hasIcon = !img.isNull();
    }
    if (d.uFlags & NIF_TIP) {
        icon->state.tip = TrayText(d.szTip, 128);
        qt->setToolTip(icon->state.tip);
    }
    // The mask decides whether the state bit counts: NIS_HIDDEN in dwState with a zero dwStateMask
    // leaves the icon as it was.
    if ((d.uFlags & NIF_STATE) && (d.dwStateMask & NIS_HIDDEN))
        icon->hidden = (d.dwState & NIS_HIDDEN) != 0;
    icon->state.visible = !icon->hidden;
    qt->setVisible(!icon->hidden);
    if (d.uFlags & NIF_INFO) {
        QString text = TrayText(d.szInfo, 256);
        if (text.isEmpty()) {
            // An empty text takes the balloon away.
            icon->state.balloonText.clear();
            icon->state.balloonTitle.clear();
            return;
        }
        QSystemTrayIcon::MessageIcon kind = QSystemTrayIcon::NoIcon;
        // The mask strips modifier bits: NIIF_WARNING with NIIF_NOSOUND is 0x12, which masks to 2
        // and gives Warning. NIIF_USER falls to the default, so it keeps NoIcon unless its own
        // picture loads below.
        switch (d.dwInfoFlags & NIIF_ICON_MASK) {
        case NIIF_INFO: kind = QSystemTrayIcon::Information; break;
        case NIIF_WARNING: kind = QSystemTrayIcon::Warning; break;
        case NIIF_ERROR: kind = QSystemTrayIcon::Critical; break;
        default: break;
        }
        // A timeout of 0 becomes 10000 ms.
        const int ms = d.uTimeout ? int(d.uTimeout) : 10000;
        icon->state.balloonTitle = TrayText(d.szInfoTitle, 64);
        icon->state.balloonText = text;
        icon->state.balloonIcon = int(kind);
        icon->state.balloonMs = ms;
        QImage own;
        if ((d.dwInfoFlags & NIIF_ICON_MASK) == NIIF_USER && d.hBalloonIcon)
            own = platform::gdi::IconImage(d.hBalloonIcon);
        if (!own.isNull())
            qt->showMessage(icon->state.balloonTitle, text, QIcon(QPixmap::fromImage(own)), ms);
        else
            qt->showMessage(icon->state.balloonTitle, text, kind, ms);
        NotifyTrayOwner(icon, NIN_BALLOONSHOW);
    }
}

} // namespace tray_impl
using namespace tray_impl;

void SetTrayAvailableForTesting(int available)
{
    g_availableOverride = available;
}

bool GetTrayIconState(HWND hWnd, UINT uID, TrayIconState* state)
{
    TrayIcon* icon = FindTrayIcon(hWnd, uID);
    if (!icon)
        return false;
    // A null state turns the call into a plain existence check.
    if (state)
        *state = icon->state;
    return true;
}

bool ActivateTrayIconForTesting(HWND hWnd, UINT uID, QSystemTrayIcon::ActivationReason reason)
{
    TrayIcon* icon = FindTrayIcon(hWnd, uID);
    if (!icon || !icon->qt)
        return false;
    // Emitting Qt's own signal sends the test through the same connection as a real click.
    emit icon->qt->activated(reason);
    return true;
}

bool ClickTrayBalloonForTesting(HWND hWnd, UINT uID)
{
    TrayIcon* icon = FindTrayIcon(hWnd, uID);
    if (!icon || !icon->qt)
        return false;
    emit icon->qt->messageClicked();
    return true;
}

} // namespace platform::core

using namespace platform::core;

BOOL Shell_NotifyIconW(DWORD dwMessage, PNOTIFYICONDATAW lpData)
{
    // The icon map has no lock, so calls from other threads are refused before they reach it.
    if (!lpData || !IsUiThread())
        return FALSE;
    const HWND hwnd = lpData->hWnd;
    const UINT id = lpData->uID;
    switch (dwMessage) {
    case NIM_ADD: {
        // Adding a key that exists fails and leaves the existing icon unchanged; changes go
        // through NIM_MODIFY.
        if (!IsWindow(hwnd) || FindTrayIcon(hwnd, id) || !TrayAvailable())
            return FALSE;
        auto icon = std::make_unique<TrayIcon>();
        icon->hwnd = hwnd;
        icon->id = id;
        icon->qt = new QSystemTrayIcon(QCoreApplication::instance());
        // The handlers capture the key rather than the record, so a signal for a removed icon
        // finds nothing instead of a dangling pointer.
        QObject::connect(icon->qt.data(), &QSystemTrayIcon::activated,
                         [hwnd, id](QSystemTrayIcon::ActivationReason r) { TrayActivated(hwnd, id, r); });
        QObject::connect(icon->qt.data(), &QSystemTrayIcon::messageClicked,
                         [hwnd, id] { TrayBalloonClicked(hwnd, id); });
        // Moving the unique_ptr into the map does not move the record, so this pointer stays
        // valid.
        TrayIcon* raw = icon.get();
        g_trayIcons[{hwnd, id}] = std::move(icon);
        ApplyTrayData(raw, *lpData);
        return TRUE;
    }
    case NIM_MODIFY: {
        TrayIcon* icon = LiveTrayIcon(hwnd, id);
        if (!icon)
            return FALSE;
        ApplyTrayData(icon, *lpData);
        return TRUE;
    }
    case NIM_DELETE:
        // Looks up without the live-window check, so an icon can still be deleted, with TRUE
        // returned, after its window has gone.
        if (!FindTrayIcon(hwnd, id))
            return FALSE;
        RemoveTrayIcon(hwnd, id);
        return TRUE;
    case NIM_SETVERSION: {
        TrayIcon* icon = LiveTrayIcon(hwnd, id);
        // Versions 0 to 4 are accepted; 5 returns FALSE and keeps the previous version.
        if (!icon || lpData->uVersion > NOTIFYICON_VERSION_4)
            return FALSE;
        icon->version = lpData->uVersion;
        return TRUE;
    }
    case NIM_SETFOCUS:
        // Reports whether the icon exists; no focus is moved.
        return LiveTrayIcon(hwnd, id) ? TRUE : FALSE;
    default:
        return FALSE;
    }
}
