// Pictures of the running program (`VEXA_SCREENSHOT=FILE`, tools/run --screenshot): the
// layer does what the user would do before the picture, in order, then pictures the screen.
// `VEXA_SHOW_ACTIONS` holds the actions, one a line, "KIND ARGUMENT":
//   keys TEXT     types TEXT and Enter (a carriage return is an Enter, "<F1>".."<F12>" a
//                 function key) into the active window, one key at a time
//   page NAME     opens the page of that name (or display name)          } the program's
//   menu TAB      drops down the menu of the title bar's tab TAB          } action handler
//   command ID    posts WM_COMMAND ID to the main window, as a menu click does
//   login         (first only) pictures the login dialog instead of waiting for the main
//                 window; only keys may follow
// An action that cannot be done (a page or tab that does not exist, a malformed line) is
// written to stderr and the program exits with code 2 without a picture.
#pragma once

#include "wintypes.h"

#include <functional>
#include <string>

namespace platform::show {

// What the program answers for an action only it knows how to do ("page", "menu").
struct ActionResult {
    bool ok = false;
    std::wstring error;  // why not, in words the user of tools/run understands
    // The layer then clicks the left button here (screen coordinates), as the user would.
    bool click = false;
    POINT pt{};
};
using ActionHandler = std::function<ActionResult(const std::wstring& kind, const std::wstring& arg)>;
// Returns the previous handler; an empty function removes it. UI thread.
ActionHandler SetActionHandler(ActionHandler handler);

// Runs one "page", "menu" or "command" action now, as a picture run does (a click is posted
// as real input and happens once the loop takes it). False with the reason otherwise.
bool RunAction(const std::wstring& kind, const std::wstring& arg, std::wstring* error);

} // namespace platform::show
