// The X11 side of the compositor question, apart from the rest of the core.
#pragma once

namespace platform::core {

// 1 when a compositing manager owns the display's _NET_WM_CM_S<screen> selection,
// 0 when none does, -1 when the application does not run on X11.
int X11CompositorOwned();

} // namespace platform::core
