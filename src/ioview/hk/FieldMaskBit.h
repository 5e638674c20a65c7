// Bit tests on the field masks that pushed quotes carry (an array of 32-bit words).
#pragma once

#include "afx.h"

// Whether bit n of the mask is set: bit n % 32 of word n / 32. False for a null mask or a
// negative bit number.
bool TestFieldMaskBit(const DWORD* pMask, int n);
