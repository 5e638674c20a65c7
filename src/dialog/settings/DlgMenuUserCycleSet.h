// CDlgMenuUserCycleSet: the count of a user-defined K-line cycle, minutes (cycle 6, 1 to 720)
// or days (cycle 7, 1 to 364), asked when the user picks that cycle in a K-line view's cycle
// menu. The opener applies the count read after IDOK. An empty, negative or non-numeric entry
// is refused with a toast; 0 becomes 1 and a count above the range its maximum. UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"

class CIoViewBase;

class CDlgMenuUserCycleSet : public CDialogEx {
    DECLARE_DYNAMIC(CDlgMenuUserCycleSet)
public:
    enum { IDD = 706, IDC_LABEL_FIRST = 1658, IDC_LABEL_SECOND = 1659, IDC_EDIT_COUNT = 1660, IDC_BTN_OK = 1478 };

    explicit CDlgMenuUserCycleSet(CWnd* pParent = nullptr);

    void SetIoView(CIoViewBase* pView) { m_pIoView = pView; }
    // Cycle 6 or 7 and the view's current count.
    void SetCycle(int iCycle, int iCount)
    {
        m_iCycle = iCycle;
        m_iCount = iCount;
    }
    int GetCycle() const { return m_iCycle; }
    // After IDOK: the count to apply.
    int GetCount() const { return m_iCount; }
    const CString& GetFirstLabel() const { return m_StrLabel1; }
    const CString& GetSecondLabel() const { return m_StrLabel2; }

    // The entered text as a count of the cycle: false for an empty, negative or non-numeric
    // text; 0 becomes 1, anything above the range its maximum.
    static bool ParseCount(int iCycle, const CString& StrText, int& iCount);

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnBtnOk();
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

    CString m_StrLabel1, m_StrLabel2;
    CIoViewBase* m_pIoView = nullptr;
    int m_iCycle = 0;
    int m_iCount = 0;
};
