#include "ioview/hk/DlgBrokerWatch.h"

IMPLEMENT_DYNAMIC(CDlgBrokerWatch, CDialogEx)

CDlgBrokerWatch::CDlgBrokerWatch(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgBrokerWatch::~CDlgBrokerWatch() = default;
