// CDlgSelectZQ: the choice of the periods a formula applies to, as the flag word's period
// bits: the caller presets the word, the dialog ticks its sixteen boxes from it and hands back
// the ticked ones after OK, which it refuses (a toast) while none is ticked. Bits outside the
// periods pass through unchanged. Modal, UI thread.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"

class CDlgSelectZQ : public CDialogEx {
    DECLARE_DYNAMIC(CDlgSelectZQ)
public:
    enum { IDD = 336, IDC_FIRST_PERIOD = 1401, kPeriodCount = 16 };

    explicit CDlgSelectZQ(CWnd* pParent = nullptr);

    // The period bit of box i (0 .. 15), in box order.
    static DWORD PeriodBit(int i);
    // Every period bit.
    static DWORD AllPeriodBits();

    // Before DoModal: the word to tick from; after IDOK: the ticked periods (and the bits
    // outside the periods as preset).
    DWORD m_dwFlag = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The refusal when nothing is ticked (tests record it).
    virtual void ShowRefusal(const CString& StrText);
};
