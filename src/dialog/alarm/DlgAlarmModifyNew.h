// CDlgAlarmModifyNew: the modal "预警条件" dialog in which the user sets the price conditions
// of one alarm (upper and lower break price, rise and fall in percent). It edits a copy of a
// condition record and hands it back on OK; adding or changing the alarm is the caller's.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"
#include "dialog/alarm/AlarmCenter.h"

class CMerch;

class CDlgAlarmModifyNew : public CDialogEx {
    DECLARE_DYNAMIC(CDlgAlarmModifyNew)
public:
    enum {
        IDD = 549,
        IDC_UPPER = 1442,
        IDC_LOWER = 1443,
        IDC_RISE = 1444,
        IDC_FALL = 1445,
        IDC_CLOUD = 1114,
    };

    explicit CDlgAlarmModifyNew(CWnd* pParent = nullptr);

    // The alarm's existing conditions (the cloud choice then stays as it is).
    void SetConditions(const CAlarmConditions& Cdts);
    void GetConditions(CAlarmConditions& Cdts) const { Cdts = m_Conditions; }
    // The merchandise whose name the caption shows.
    void SetMerchInfo(const CMerch* pMerch) { m_pMerch = pMerch; }

    // Reads the edits and checks them (CAlarmConditions::CheckInput); a refusal is shown
    // as a toast and returns false.
    bool ValidateInput();
    const CString& GetLastError() const { return m_StrError; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CAlarmConditions m_Conditions;
    int m_bExisting = 0;
    const CMerch* m_pMerch = nullptr;
    int m_bCloud = 0;
    float m_fUpper = 0, m_fLower = 0, m_fRise = 0, m_fFall = 0;
    CString m_StrError;
};
