// WM_PRINT's default handling and AnimateWindow's frames (animate.cpp).
#pragma once

#include "core_state.h"

#include <functional>

namespace platform::core {

// DefWindowProc's WM_PRINT: the window drawn into `hdc` as the PRF_* flags ask
// (non-client area, WM_ERASEBKGND and WM_PRINTCLIENT at the client origin,
// visible children by their own WM_PRINT at their places).
void DefaultPrint(Window* w, HDC hdc, LPARAM flags);

// Test hook: each animation frame, with the part of the window shown (window
// coordinates), where the window's picture is drawn and that picture.
using AnimateFrameHook = std::function<void(HWND hwnd, const QRect& shown, const QPoint& pictureAt,
                                            const QImage& picture, qreal opacity)>;
void SetAnimateFrameHook(AnimateFrameHook hook);

} // namespace platform::core
