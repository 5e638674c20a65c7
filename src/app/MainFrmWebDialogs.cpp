// The frame's side of the web dialogs: the F10 page dialog follows the views' merchandise.
#include "app/MainFrm.h"
#include "dialog/login/LoginLinks.h"
#include "dialog/news/DlgNewCommentIE.h"
#include "dialog/news/DlgTodayComment.h"
#include "dialog/news/DlgWebF10.h"

void CMainFrame::UpdateWebF10DialogMerch(CIoViewBase* pOwner, CMerch* pMerch)
{
    CDlgWebF10::UpdateWebF10DialogMerch(pOwner, pMerch);
}

void CMainFrame::CloseWebF10Dialog(CIoViewBase* pOwner)
{
    CDlgWebF10::CloseWebF10Dialog(pOwner);
}

void CMainFrame::ForgetNewCommentDlg(const CDlgNewCommentIE* pDlg)
{
    if (pDlg && m_pDlgNewComment.get() == pDlg)
        (void)m_pDlgNewComment.release();
}

void CMainFrame::CloseWebDialogWindows()
{
    // At once: a posted close would come after the frame.
    if (CDlgWebF10* pF10 = CDlgWebF10::GetInstance())
        pF10->DestroyWindow();
    if (CDlgTodayComment* pToday = CDlgTodayComment::GetInstance())
        pToday->DestroyWindow();
    CloseLoginPageDialogs();
}
