/*
 * Defines the shared pointer to the last-clicked view, initially null.
 */
#include "ioview/base/IoViewGlobals.h"

CIoViewBase* gLastClickedIoView = nullptr;
