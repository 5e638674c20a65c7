#include "dialog/statistics/profitloss/DlgProfitLoss.h"

IMPLEMENT_DYNAMIC(CDlgProfitLoss, CDialogEx)

CDlgProfitLoss::CDlgProfitLoss(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgProfitLoss::~CDlgProfitLoss() = default;
