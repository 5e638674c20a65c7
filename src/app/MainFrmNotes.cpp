// The frame's note panel: the investment diary and the information mines of the active view's
// merchandise, docked in the bottom container bar.
#include "app/MainFrm.h"

#include "dialog/blocks/DlgNotePad.h"
#include "toolbar/MyContainerBar.h"

void CMainFrame::ShowNotePad(int iMode, const CGmtTime* pTime, CIoViewBase* pView)
{
    CDlgNotePad* pPad = GetNotePadDialog(true);
    CWnd* pHost = m_pFloatingBar && ::IsWindow(m_pFloatingBar->GetSafeHwnd()) ? static_cast<CWnd*>(m_pFloatingBar) : this;
    if (!::IsWindow(pPad->GetSafeHwnd()) && !pPad->Create(CDlgNotePad::IDD, pHost))
        return;
    if (pHost == m_pFloatingBar) {
        m_pFloatingBar->AddWindow(pPad);
        ShowControlBar(m_pFloatingBar, TRUE, FALSE);
        RecalcLayout();
        m_pFloatingBar->SetCurWin(pPad);
    } else {
        // Without the bar the panel takes the bottom of the frame's client area.
        CRect rc;
        GetClientRect(&rc);
        rc.top = std::max(rc.top, rc.bottom - 300);
        pPad->MoveWindow(&rc);
    }
    pPad->OpenDialy(iMode, pTime, pView);
    pPad->ShowWindow(SW_SHOW);
    pPad->BringWindowToTop();
}
