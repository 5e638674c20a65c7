// "提示": tells the user how drawn-line alarms end, after an alarm line is drawn; "不再提醒"
// before "我知道了" stops the tip. Modal, UI thread.
#pragma once

#include "ctrlpack/DialogEx.h"

class CDlgDrawAlarmTip : public CDialogEx {
public:
    enum { IDD = 784, IDC_TIP = 1331, IDC_NO_MORE = 2054, IDC_GOT_IT = 1609 };

    explicit CDlgDrawAlarmTip(CWnd* pParent = nullptr);
    ~CDlgDrawAlarmTip() override;

protected:
    BOOL OnInitDialog() override;
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnGotIt();
    DECLARE_MESSAGE_MAP()

private:
    CBrush m_BrushWhite;
};
