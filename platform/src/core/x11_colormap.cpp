// Qt gives every X window a colormap of its own, which no one installs without a window
// manager. X screen dumps (xwd) translate each window's pixels through its colormap and
// then show a window that lies wholly over another such window as black, though the screen
// shows it. On the default (true-colour) visual the screen's own colormap maps the same,
// and a dump reads such windows straight from the screen. Kept out of unity builds: Xlib's
// macros (None, KeyPress, Status...) must not reach other sources.
#include "x11_colormap.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb)
#include <X11/Xlib.h>
#endif

namespace platform::core {

void X11UseScreenColormap(unsigned long long window)
{
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* dpy = x11 ? x11->display() : nullptr;
    if (!dpy || !window)
        return;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy, Window(window), &a) || !a.screen)
        return;
    if (a.visual != DefaultVisualOfScreen(a.screen) || a.colormap == DefaultColormapOfScreen(a.screen))
        return;  // a translucent window's visual keeps the colormap made for it
    XSetWindowColormap(dpy, Window(window), DefaultColormapOfScreen(a.screen));
    XFlush(dpy);
#else
    (void)window;
#endif
}

} // namespace platform::core
