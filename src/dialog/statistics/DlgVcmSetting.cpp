#include "dialog/statistics/DlgVcmSetting.h"

IMPLEMENT_DYNAMIC(CDlgVcmSetting, CDialogEx)

CDlgVcmSetting::CDlgVcmSetting(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgVcmSetting::~CDlgVcmSetting() = default;
