// The keyboard shortcut table: 51 short codes typed into the keyboard spirit ("01", "61",
// "811" ...), eleven of them also on a function key, each running a main-frame action.
// Built by static initialisation, read-only afterwards. UI thread only.
#pragma once

#include "afxstr.h"

struct T_ShortcutItem {
    CString text;       // the code the user types
    void (*action)();   // finds the main frame itself; does nothing without one
    CString caption;    // the name shown in the keyboard spirit
    int key;            // VK_F1 (112) to VK_F12 (123), or -1
};

int GetShortcutCount();
// The entry at index 0 to GetShortcutCount() - 1; null for any other index.
const T_ShortcutItem* GetShortcutItem(int index);
// The first entry whose code equals text exactly (case-sensitive); null when none.
const T_ShortcutItem* FindShortcutItem(const CString& text);
// The first entry on that function key; null when none (and for -1).
const T_ShortcutItem* FindShortcutItemByKey(int key);
