// What a picture run (tools/run --screenshot with --page or --menu) asks of the program: to
// open a page by name as its menu entry does, and where the title bar's menu tab is, so the
// layer clicks it as the user would. Registered with the layer at start.
#pragma once

#include "showactions.h"

#include <string>

// "page NAME": the page of that name or display name (a named page, a page file of the
// public or the user's folder). "menu TAB": the caption of a title-bar menu tab ("行情",
// "设置"), in either script. Anything else, or no main frame: an error naming what exists.
platform::show::ActionResult RunShowAction(const std::wstring& kind, const std::wstring& arg);
void RegisterShowActions();
