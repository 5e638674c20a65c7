// "指标走势": the K-line chart of a merchandise around the moment an indicator alarm fired,
// the alarm's indicator in the main region and a second one below. Modal, on the caller's stack.
#pragma once

#include "afx.h"
#include "commonlib/GmtTime.h"
#include "ctrlpack/DialogEx.h"
#include "quotemodel/UiNotify.h"

class CIoViewIndexAlarmKline;
class CMerch;

class CDlgIndexAlarm : public CDialogEx, public IUiNotifyMsg {
    DECLARE_DYNAMIC(CDlgIndexAlarm)
public:
    enum { IDD = 785, kViewId = 12288 };
    explicit CDlgIndexAlarm(CWnd* pParent);
    ~CDlgIndexAlarm() override;

    void SetAlarmInfo(CMerch* pMerch, const CString& StrMainIndex, const CString& StrSubIndex, int iCycleKind,
                      const CGmtTime& AlarmTime, bool bFlag1, bool bFlag2);
    // The half width of the window shown around the alarm, in seconds; 0 outside kinds 1 to 4.
    static long long HalfWidthOfCycle(int iCycleKind);
    CIoViewIndexAlarmKline* GetView() const { return m_pView; }

    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CIoViewIndexAlarmKline* m_pView = nullptr;
    CMerch* m_pMerch = nullptr;
    CString m_StrMainIndex, m_StrSubIndex;
    int m_iCycleKind = 0;
    CGmtTime m_AlarmTime;
    bool m_bFlag1 = true, m_bFlag2 = false;
};
