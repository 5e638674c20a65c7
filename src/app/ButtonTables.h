// Descriptions of small text buttons: the back and forward buttons of a view title bar, the
// sub-region buttons of the K-line, intraday trend and index-trend views, and the items of the
// left shortcut tool bar. Built once before the application object starts (keyed labels and
// tips translated then), constant afterwards.
#pragma once

#include "wintypes.h"
#include "afxstr.h"

#include <array>
#include <cstdint>

struct T_TitleButtonInfo {
    int32_t id = 0;             // negative for the built-in buttons
    UINT imageNormal = 0;       // PNG resource ids; 0: no image, the button draws its label
    UINT imageHover = 0;
    UINT imagePressed = 0;
    CString label;
    CString tip;
};

// Ids of the sub-region buttons, the same in the three chart views.
enum : int32_t {
    kTitleBtnPrevViewId = -1,
    kTitleBtnNextViewId = -2,
    kRegionBtnAddId = -5,        // adds a sub-chart
    kRegionBtnDeleteId = -6,     // deletes the current sub-chart
    kRegionBtnIndicatorId = -9,  // opens the indicator choice
};

struct T_ShortcutBarItem {
    UINT commandId = 0;
    CString caption;      // empty: the buttons show images only
    CString description;  // tooltip
};

inline constexpr int kRegionButtonCount = 2;
inline constexpr int kShortcutBarItemCount = 21;
inline constexpr UINT kShortcutBarSeparatorId = 9010;  // no description, its own button style

extern const T_TitleButtonInfo gTitleBtnPrevView;
extern const T_TitleButtonInfo gTitleBtnNextView;
extern const std::array<T_TitleButtonInfo, kRegionButtonCount> gKLineRegionButtons;
extern const std::array<T_TitleButtonInfo, kRegionButtonCount> gTrendRegionButtons;
extern const std::array<T_TitleButtonInfo, kRegionButtonCount> gExpTrendRegionButtons;
extern const std::array<T_ShortcutBarItem, kShortcutBarItemCount> gShortcutBarItems;

// The tables as built in the current interface language.
std::array<T_TitleButtonInfo, kRegionButtonCount> MakeKLineRegionButtons();
std::array<T_TitleButtonInfo, kRegionButtonCount> MakeTrendRegionButtons();

// Row k of a view's sub-region buttons as the view hands it out: null unless 0 <= k < 2.
const T_TitleButtonInfo* GetRegionButton(const std::array<T_TitleButtonInfo, kRegionButtonCount>& aButtons, int k);
