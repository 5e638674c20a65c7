// Images of the bars, named as files of the program folder ("image//SkinBlack//More.png").
#pragma once

#include "afx.h"

namespace Gdiplus {
class Image;
}

// The program folder's copy when it has one, else the one shipped with the program; the
// caller deletes it. Null when neither loads.
Gdiplus::Image* LoadBarImage(LPCTSTR lpszRelativePath);
