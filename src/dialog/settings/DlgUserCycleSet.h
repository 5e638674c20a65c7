// CDlgUserCycleSet: the caption-less period picker of the detail view. Fourteen period
// buttons (1 minute to a year) and a count field for user minutes (1 to 720) or days (1 to
// 364); it opens on the frame's remembered K-line period and, on OK, applies the period to the
// view that opened it and remembers it. User days are remembered and compared in minutes
// (days x 1440), so 5 days never passes for 5 minutes. Opened for user days it keeps its count
// field whatever period it opens on, and an empty count is refused. It closes without applying
// anything when another window is activated. UI thread only.
#pragma once

#include "afx.h"
#include "afxwin.h"
#include "ctrlpack/NCButton.h"
#include "dialog/login/DrawnButtonDialog.h"

#include <map>
#include <memory>

namespace Gdiplus {
class Image;
}

class CDlgUserCycleSet : public CDrawnButtonDialog {
    DECLARE_DYNAMIC(CDlgUserCycleSet)
public:
    enum {
        IDD = 410,
        IDC_STATIC_RANGE = 1295,
        IDC_EDIT_COUNT = 4900,
        IDC_BTN_FIRST = 5000,
        IDC_BTN_LAST = 5013,
        IDC_BTN_OK = 5020,
        IDC_CMD_OK = 1478
    };
    enum { kKindMinutes = 6, kKindDays = 7, kMaxMinutes = 720, kMaxDays = 364 };

    explicit CDlgUserCycleSet(CWnd* pParent = nullptr);
    ~CDlgUserCycleSet() override;

    void SetIoView(CObject* pView) { m_pIoView = pView; }
    // Cycle 6 (minutes) or 7 (days); the count is not used.
    void SetCycle(int iCycle, int iCount);
    int GetCycle() const { return m_iCycle; }
    int GetCount() const { return m_iCount; }
    const CString& GetLabel() const { return m_StrLabel; }
    // The id of the checked period button, -1 when none.
    int GetCheckedId() const;

    // A count clamped to its cycle's range (1 to 364 days, 1 to 720 minutes).
    static int ClampCount(int iCycle, int iCount);
    // The frame's remembered K-line period in minutes (the K-line view keeps it up to date).
    static int GetRememberedPeriod();
    static void SetRememberedPeriod(int iMinutes);

    // The standard periods: name, minutes and the cycle handed to the view.
    struct T_Period {
        const wchar_t* m_pszName;
        int m_iMinutes;
        int m_iCycle;
        const wchar_t* m_pszLabel;  // null: the count field is shown
    };
    static const T_Period& Period(int i);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnEditKillFocus();
    DECLARE_MESSAGE_MAP()

    void ShowCurrentPeriod();
    void CheckOnly(int iId);
    void ShowCountEdit(bool bShow);
    void ShowCount();
    bool IsEditShown() const;
    int HitButton(CPoint pt) const override;
    int ReadCount() const;

    std::map<int, CString> m_mapPeriodNames;
    CEdit m_EditCount;
    CFont m_FontEdit;
    CString m_StrLabel;
    int m_iCount = 0;
    CObject* m_pIoView = nullptr;
    int m_iCycle = 0;
    CBrush m_BrushStatic;
    std::unique_ptr<Gdiplus::Image> m_pImageBk, m_pImageButton, m_pImageOk;
};
