// The frame's bars: the status bar, the scrolling-news bar, the main tool bar window, the
// caption tab bar and the left shortcut tool bar.
#pragma once

#include "toolbar/CommentStatusBar.h"
#include "toolbar/NewCaptionTBWnd.h"
#include "toolbar/NewTBWnd.h"
#include "toolbar/ShortCutMenuToolBar.h"
#include "toolbar/StatusBarEx.h"
