// The user-defined cycle dialog: the count of minutes (1 to 720) or days (1 to 364) of a
// view's user cycle. OK clamps the entered count to its range; a changed count goes to the
// target view, an unchanged one just closes the dialog with OK. UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"

class CIoViewBase;

class CDlgUserCycleSet : public CDialogEx {
    DECLARE_DYNCREATE(CDlgUserCycleSet)
public:
    enum { IDD = 410, IDC_STATIC_PROMPT = 1410, IDC_EDIT_COUNT = 1411, IDC_STATIC_RANGE = 1412 };
    enum { kKindMinutes = 6, kKindDays = 7, kMaxMinutes = 720, kMaxDays = 364 };

    explicit CDlgUserCycleSet(CWnd* pParent = NULL);
    ~CDlgUserCycleSet() override;

    // The view whose cycle the dialog sets.
    void SetTargetView(CIoViewBase* pView) { m_pTargetView = pView; }
    // Kind 6 (minutes) or 7 (days); the count shown first is the target's.
    void SetKind(int iKind, int iValue);
    int GetKind() const { return m_iKind; }
    // The range caption of the kind.
    CString GetRangeText() const;
    // The count after OK (clamped).
    int GetCount() const { return m_iCount; }
    static int ClampCount(int iKind, int iCount);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    CIoViewBase* m_pTargetView = nullptr;
    int m_iKind = kKindMinutes;
    int m_iCount = 0;     // the count shown at the start, then the one confirmed
};
