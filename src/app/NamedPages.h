// The named pages: the built-in pages that menus, tool bars and frame commands open directly,
// known by a page type (0 to 12) and a fixed romanised name, which is also the page file's
// name. Built once before the application object starts, constant afterwards.
#pragma once

#include "wintypes.h"
#include "afxstr.h"
#include "afxcoll.h"

#include <array>
#include <cstdint>

struct T_NamedPage {
    int32_t pageType = 0;
    CString name;
};

inline constexpr int kNamedPageCount = 13;
inline constexpr int kNamedPageNone = 13;  // the type of a name that is not a named page
inline constexpr int kNamedPageHangQing = 8;

extern const std::array<T_NamedPage, kNamedPageCount> gNamedPages;  // row index == pageType

// The page the page-file manager falls back on: "ShouYe" as built; the manager's constructor
// sets it to the name of named page 8 ("HangQing"). UI thread.
extern CString gDefaultCfmName;

// Empties the array, then appends the 13 names in row order.
void GetNamedPageNames(CStringArray& aNames);
// Copies the name of page type 0 to 12 and returns true; false (text unchanged) otherwise.
bool GetNamedPageName(int iPageType, CString& StrName);
// The type of the first page whose name equals the text without regard to case; 13 when none.
int GetNamedPageType(const CString& StrName);
