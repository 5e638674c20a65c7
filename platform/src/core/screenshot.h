// Pictures of the running program (see showactions.h): the actions a picture run does and
// the picture of the screen. Qt is allowed here.
#pragma once

#include "core_state.h"

#include <QImage>
#include <QString>

#include <vector>

namespace platform::core {

struct ShowAction {
    enum Kind { Keys, Page, Menu, Command, Login };
    Kind kind = Keys;
    // Keys: the text, each function key as one private-use character (ShowFunctionKey);
    // Page, Menu: the name; Command: the id in decimal.
    QString arg;
};

// The character that stands for function key Fn (1..12) in the keys of an action.
QChar ShowFunctionKey(int n);

// Reads VEXA_SHOW_ACTIONS (one action a line, "KIND ARGUMENT"; empty lines are skipped).
// False with the reason, naming the line, when a line is not an action or the actions
// cannot follow each other (login first; only keys after it).
bool ParseShowActions(const QString& text, std::vector<ShowAction>* actions, QString* error);

// The program's visible top-level windows, bottom first: the order in which the layer
// stacks them (creation order, topmost windows above the rest, an owned window above its
// owner), the one WindowFromPoint uses.
std::vector<Window*> StackedTopLevels();

// The screen as the user sees it: those windows painted in that order over a black screen
// of the virtual desktop's size, then Qt's own pop-ups and dialogs.
QImage ComposeScreen();

} // namespace platform::core
