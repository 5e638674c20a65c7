// Debug output: the text goes to the process's standard error, one line per
// call (a line end is added when it has none). NULL writes nothing.
#pragma once

#include "wintypes.h"

void OutputDebugStringW(LPCWSTR lpOutputString);
void OutputDebugStringA(LPCSTR lpOutputString);  // UTF-8
#define OutputDebugString OutputDebugStringW
