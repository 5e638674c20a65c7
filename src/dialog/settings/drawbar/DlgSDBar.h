// CDlgSDBar: the floating tool bar "画线工具". A lock, the 31 kinds of user-drawn line and
// three commands on the active chart's lines (设置颜色, 设置线型, 删除全部). A tool hands its
// kind to the chart regions with the active chart (or none), so the next drag in that chart
// draws a line of that kind; with the lock the tool stays chosen after each line. Closing the
// bar switches the lock off and cancels the tool. At most one bar exists.
// UI thread only.
#pragma once

#include "dialog/settings/drawbar/DrawLineBar.h"

class CDlgSDBar : public CDrawLineBar {
public:
    enum {
        IDD = 156,
        kTipTimer = 24667,
        kBtnLock = 33496,
        kBtnFirstTool = 33497,   // 箭头, kind 0
        kBtnPriceChannel = 33500,
        kBtnLastTool = 33527,    // 收盘价, kind 30
        kBtnColor = 33528,
        kBtnLineStyle = 33529,
        kBtnDeleteAll = 33530,
    };

    CDlgSDBar();
    ~CDlgSDBar() override;

    // The bar that exists now, null when none.
    static CDlgSDBar* GetBar();
    // Creates the modeless window (template 156).
    BOOL CreateBar();

    CString GetTipText(int iId) const override;

    // IUiNotifyMsg: the title in the interface's script.
    bool UiNotifyUpdate() override;
    // Re-enables the line buttons (the lock keeps its state) and repaints.
    void EnableLineButtons(BOOL bRedraw);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void BuildButtons();
    void OnColorCommand();

    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    static CDlgSDBar* s_pBar;
};

// The main frame's drawing bar: hidden when shown, shown (placed at the active view's top-right
// corner, its pictures reloaded) when hidden, made and shown when there is none.
void ShowSelfDrawBar();
// Re-enables the bar's line buttons and repaints it; nothing without a bar.
void UpdateSelfDrawBar();
