// How the tabbed splitter asks for a tab's new name: the program hands it its tab-name dialog;
// until it does, the kit's own small name dialog asks with the same texts.
#pragma once

#include "afx.h"

#include <functional>

namespace wnd {

// Presets the dialog with StrName; TRUE and the typed name on OK.
using TabNameAsker = std::function<BOOL(CWnd* pParent, CString& StrName)>;
// Installs the program's dialog (an empty function: the kit's own again); returns the former.
TabNameAsker SetTabNameAsker(TabNameAsker fnAsk);
BOOL AskTabName(CWnd* pParent, CString& StrName);

}  // namespace wnd
