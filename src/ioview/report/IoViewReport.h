// The quote list. For now the frame needs its kind and the column-scheme switch of the
// commands 46080-46100; the list itself (columns, tabs, paging) comes with the quote lists.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewReport : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewReport)
public:
    // Column schemes 0 to 20 (one per command 46080-46100).
    enum { kHeaderSchemeCount = 21 };

    CIoViewReport() = default;

    // Switches the list to another column scheme; nothing when the id is unchanged or
    // unknown. Returns whether it switched.
    bool SetHeaderSchemeId(int iId);
    int GetHeaderSchemeId() const { return m_iHeaderSchemeId; }

    // Scheme 9 lists the user's own block: switch to that display, then lay the list out again.
    void SwitchToUserBlockDisplay() { m_bUserBlockDisplay = true; }
    bool IsUserBlockDisplay() const { return m_bUserBlockDisplay; }
    void RelayoutList();

private:
    int m_iHeaderSchemeId = 0;
    bool m_bUserBlockDisplay = false;
};
