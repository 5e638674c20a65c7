// The new-stock service's replies and the finance data dialog of the tool bar's merchandise.
#include "app/MainFrm.h"

#include "dialog/news/DlgFinanceData.h"
#include "ioview/report/NewStockManager.h"

void CMainFrame::HandNewStockData(const std::string& StrData, bool bFlag)
{
    CNewStockManager::Instance()->ParseReply(StrData, bFlag);
}

void CMainFrame::ShowFinanceDataDlg(CMerch* pMerch)
{
    CDlgFinanceData::ShowModelessFor(pMerch);
}
