// Default system colours and fonts of the face scheme, per skin.
#pragma once

#include "wintypes.h"

namespace ctrlpack::face {

struct SysColorDef {
    const wchar_t* key;    // base key name
    const wchar_t* name;   // display name
    COLORREF black;
    COLORREF white;
};

// Indexed by E_SysColor (66 entries).
extern const SysColorDef kSysColors[66];

struct SysFontDef {
    const wchar_t* baseName;   // "Normal", "Small", "Big", "Text"
    const wchar_t* face;
    long height;               // pixels, negative (character height)
    long weight;
    long charSet;
    long outPrecision;
};

// Indexed by E_SysFont.
extern const SysFontDef kSysFonts[4];

// Usable font heights (pixels), ascending.
extern const int kFontHeights[];
extern const int kFontHeightCount;

} // namespace ctrlpack::face
