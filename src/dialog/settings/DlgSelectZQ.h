// CDlgSelectZQ ("可用周期"): the choice of the periods a formula applies to, as the flag word's
// period bits: the caller presets the word, the dialog ticks its sixteen boxes from it and hands
// back the ticked ones after OK, which it refuses (a toast) while none is ticked. Two boxes (the
// intraday trend and the tick chart) are hidden: "全选中" and "全取消" leave them, and a hidden
// ticked box still counts. Bits outside the periods pass through unchanged. Modal, UI thread.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"

class CDlgSelectZQ : public CDialogEx {
    DECLARE_DYNAMIC(CDlgSelectZQ)
public:
    enum { IDD = 131, IDC_FIRST_PERIOD = 1401, kPeriodCount = 16, IDC_SELECT_ALL = 1129, IDC_CLEAR_ALL = 1130 };

    explicit CDlgSelectZQ(CWnd* pParent = nullptr);

    // The period bit of box i (0 .. 15), in box order.
    static DWORD PeriodBit(int i);
    // Every period bit.
    static DWORD AllPeriodBits();
    // Whether box i is shown (the intraday trend and tick chart boxes are not).
    static bool IsBoxShown(int i);

    // Before DoModal: the word to tick from; after IDOK: the ticked periods (and the bits
    // outside the periods as preset).
    DWORD m_dwFlag = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSelectAll();
    afx_msg void OnClearAll();
    void SetShownBoxes(bool bChecked);
    DECLARE_MESSAGE_MAP()
    // The refusal when nothing is ticked (tests record it).
    virtual void ShowRefusal(const CString& StrText);
};
