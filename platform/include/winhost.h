// Hosting a Qt widget as a window's client area: the layer's standard controls do it, and
// so may a program layer that wraps a Qt widget of its own (the embedded browser). Only
// the code that owns the widget needs Qt; this header does not include it.
#pragma once

#include "wintypes.h"

class QWidget;

namespace platform::core {

// Makes `content` the client area of `hwnd` (the window's widget owns it). Input
// reaching it is queued as window messages first, so PreTranslateMessage,
// subclassing and message maps see it; the control's window procedure hands it on
// with ForwardInputToHosted (what its default for input messages does).
void SetHostedWidget(HWND hwnd, QWidget* content);
QWidget* HostedWidget(HWND hwnd);
// The window's own widget (what Qt paints and shows for it); null for no window.
QWidget* WindowWidget(HWND hwnd);
bool ForwardInputToHosted(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace platform::core
