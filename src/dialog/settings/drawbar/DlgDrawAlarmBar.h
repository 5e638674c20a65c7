// CDlgDrawAlarmBar: the floating bar "画线预警" with two buttons that choose a line alarm for
// the active chart: a straight alarm line (kind 33) or an alarm price channel (34). Unlike the
// drawing bar, closing it leaves the chosen kind as it is. At most one bar exists.
// UI thread only.
#pragma once

#include "dialog/settings/drawbar/DrawLineBar.h"

class CDlgDrawAlarmBar : public CDrawLineBar {
public:
    enum { IDD = 788, kTipTimer = 24668, kBtnAlarmLine = 33575, kBtnAlarmChannel = 33576 };

    CDlgDrawAlarmBar();
    ~CDlgDrawAlarmBar() override;

    static CDlgDrawAlarmBar* GetBar();
    BOOL CreateBar();

    CString GetTipText(int iId) const override;
    bool UiNotifyUpdate() override;

protected:
    // The two buttons show the pictures of the tools 直线 and 价格通道线.
    int ImageOf(int iId) const override { return iId == kBtnAlarmLine ? 499 : 500; }
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    static CDlgDrawAlarmBar* s_pBar;
};

// The main frame's alarm-line bar: hidden when shown, placed and shown when hidden, made and
// shown when there is none.
void ShowDrawAlarmBar();
