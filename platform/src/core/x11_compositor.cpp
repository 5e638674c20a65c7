// Whether a compositing manager runs on the X display: it owns the selection
// _NET_WM_CM_S<screen> (EWMH) while it composites. Kept out of unity builds:
// Xlib's macros (None, KeyPress, Status...) must not reach other sources.
#include "x11_compositor.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb)
#include <X11/Xlib.h>
#endif

#include <cstdio>

namespace platform::core {

int X11CompositorOwned()
{
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* dpy = x11 ? x11->display() : nullptr;
    if (!dpy)
        return -1;
    static Atom selection = 0;
    if (!selection) {
        char name[32];
        std::snprintf(name, sizeof name, "_NET_WM_CM_S%d", DefaultScreen(dpy));
        selection = XInternAtom(dpy, name, False);
    }
    return XGetSelectionOwner(dpy, selection) != None ? 1 : 0;
#else
    return -1;
#endif
}

} // namespace platform::core
