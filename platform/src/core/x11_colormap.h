// The X11 colormap of a top-level window, apart from the rest of the core.
#pragma once

namespace platform::core {

// Gives the X window `window` the screen's default colormap when it shows on the screen's
// default visual. Does nothing off X11 or for a window on another visual.
void X11UseScreenColormap(unsigned long long window);

} // namespace platform::core
