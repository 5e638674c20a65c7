// The user-block manager view: the user's blocks beside a quote list of the chosen block.
// For now it holds only its embedded quote list, which takes the quote-list commands the
// frame forwards; the block side comes with the single-merchandise panels.
#pragma once

#include "ioview/base/IoViewBase.h"
#include "ioview/report/IoViewReport.h"

class CIoViewUserBlockManager : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewUserBlockManager)
public:
    IOVIEW_PLAIN_OPERATIONS()

    enum : UINT { kReportControlId = 0x2001 };

    CIoViewUserBlockManager() = default;

    // The embedded quote list; null while its window does not exist.
    CIoViewReport* GetReportView() { return m_Report.GetSafeHwnd() ? &m_Report : nullptr; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CIoViewReport m_Report;
};
