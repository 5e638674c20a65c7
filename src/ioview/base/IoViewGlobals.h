// Program-wide view pointers of the view framework. UI thread only.
#pragma once

class CIoViewBase;

// The view last clicked in its grid (a view sets it); the main frame clears it when a
// keyboard-spirit choice arrives. Not owned; null when none.
extern CIoViewBase* gLastClickedIoView;
