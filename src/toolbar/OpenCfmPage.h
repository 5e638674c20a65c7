// Opening a page by its name, the one way the bars, the frame's commands and the views
// do it. Four named pages stand for a single view (quote list, K-line chart, trend chart,
// news) and show that view in the main frame; other names open through the page-file
// manager; a name it does not know is reported as a missing page file. UI thread.
#pragma once

#include "afx.h"

// 1 when a page or a special view was shown, 0 otherwise. The extra text goes with the
// page into the page history (a web page's address, for instance); reopen 1 closes an open
// frame of the page first and reads it anew; mode and reserved are not read.
int OpenCfmPage(const CString& StrName, CString StrExtra = CString(), int iReopen = 0, int iMode = 0,
                int iReserved = 0);
// The special-page kind (1 quote list, 2 K-line, 3 trend, 4 news) of a name; 0 when not special.
int GetSpecialPageKind(const CString& StrName);
// The view command of a special-page kind; 0 for other kinds.
int GetSpecialPageViewCommand(int iKind);
// Shows the view of a kind in the main frame; 0 for another kind or without the main frame.
int ShowSpecialPageView(int iKind, int iIgnored = 0);
int OpenSpecialPage(const CString& StrName, int iIgnored = 0);
