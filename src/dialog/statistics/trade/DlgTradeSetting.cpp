#include "dialog/statistics/trade/DlgTradeSetting.h"

IMPLEMENT_DYNAMIC(CDlgTradeSetting, CDialog)

CDlgTradeSetting::CDlgTradeSetting(CWnd* pParent) : CDialog(IDD, pParent) {}

CDlgTradeSetting::~CDlgTradeSetting() = default;
