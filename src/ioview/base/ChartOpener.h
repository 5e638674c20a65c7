// The view from which a chart was last opened (command 34016 of the main frame sets it; the
// view framework reads and clears it). Not owned; null when none. UI thread only.
#pragma once

class CIoViewBase;

extern CIoViewBase* gChartOpenerIoView;
