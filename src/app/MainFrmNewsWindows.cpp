// The frame's start-up advertisement board: made once with the frame, shown after the login
// with the configured picture and link, and kept at the frame's corner.
#include "app/MainFrm.h"
#include "dialog/news/DlgAdversitingBoard.h"

void CMainFrame::CreateAdvertisingBoard()
{
    if (m_pDlgAdvertisingBoard)
        return;
    auto* pBoard = new CDlgAdversitingBoard(this);
    if (!pBoard->CreateBoard(this)) {
        delete pBoard;
        return;
    }
    m_pDlgAdvertisingBoard = pBoard;
}

void CMainFrame::ShowHomeAdvertisement(const CString& StrLink, const CString& StrImageFolder)
{
    if (auto* pBoard = dynamic_cast<CDlgAdversitingBoard*>(m_pDlgAdvertisingBoard))
        pBoard->ShowImage(StrImageFolder, StrLink);
}

void CMainFrame::RepositionAdvertisingBoard()
{
    if (auto* pBoard = dynamic_cast<CDlgAdversitingBoard*>(m_pDlgAdvertisingBoard))
        pBoard->PlaceAtCorner();
}
