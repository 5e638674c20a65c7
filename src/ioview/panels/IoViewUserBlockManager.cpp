#include "ioview/panels/IoViewUserBlockManager.h"

IMPLEMENT_DYNCREATE(CIoViewUserBlockManager, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewUserBlockManager, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

int CIoViewUserBlockManager::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    LPCTSTR pszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!m_Report.Create(pszClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rc, this, kReportControlId))
        return -1;
    return 0;
}

void CIoViewUserBlockManager::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    if (m_Report.GetSafeHwnd())
        m_Report.MoveWindow(0, 0, cx, cy);
}
