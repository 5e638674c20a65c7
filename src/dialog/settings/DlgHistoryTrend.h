// CDlgHistoryTrend: the intraday chart of a past day of a chart's merchandise, modal. The
// minute tick query beside the chart and the day stepping come with the settings dialogs;
// until then the dialog holds the chart alone. UI thread only.
#pragma once

#include "commonlib/GmtTime.h"
#include "ctrlpack/DialogEx.h"

#include <memory>

class CIoViewBase;
class CIoViewTrend;
class CMerch;

class CDlgHistoryTrend : public CDialogEx {
public:
    enum { IDD = 476, IDC_TREND = 261 };

    CDlgHistoryTrend(CMerch* pMerch, CGmtTime Day, CWnd* pParent = nullptr);
    ~CDlgHistoryTrend() override;

    // Runs the dialog for the view's merchandise and the day; 2 (nothing shown) without a
    // view, a merchandise or a day after 1900, else the dialog's result.
    static INT_PTR ShowForDate(CIoViewBase* pView, CGmtTime Day);

    CIoViewTrend* GetTrendView() const { return m_pTrend.get(); }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    void Layout();

    CMerch* m_pMerch = nullptr;
    CGmtTime m_Day;
    std::unique_ptr<CIoViewTrend> m_pTrend;
};
