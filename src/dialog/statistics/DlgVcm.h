// Today's VCM watch ("今日vcm关注"): the cooling-off periods of today of the enabled entries
// of the user's VCM watch list, the running ones in red, under a header that shows the
// focused merchandise's period and band. One window, made on first use and kept for the
// program's life: closing it only hides it. A timer turns a row black once its period ended.
// UI thread.
#pragma once

#include "ctrlpack/DialogEx.h"
#include "ctrlpack/GridCtrl.h"
#include "ctrlpack/XScrollBar.h"

#include <cstdint>
#include <vector>

class CMerch;
class CAbsCenterManager;
struct T_VcmWatchEntry;

// Creates the window once (parent the main window), brings it to the top and shows it; with a
// merchandise it becomes the focus, else the list is read again and the window shown.
void ShowVcmWatchDialog(CMerch* pMerch);
// Reads the list again (and drops a focus that is no enabled entry any more); nothing without
// the window or a center manager.
void RefreshVcmWatchDialog();

// The list grids of the VCM windows: the vertical bar, the skin's colours and the dialog's
// font in every default cell, fixed rows of iRowHeight, no header sort or grid lines. False
// when the grid could not be made.
bool CreateVcmGrid(CWnd* pParent, CGridCtrl& Grid, CXScrollBar& Bar, UINT nGridId, UINT nBarId, const LOGFONT& lf,
                   int iRowHeight);

class CDlgVcm : public CDialogEx {
    DECLARE_DYNAMIC(CDlgVcm)
public:
    enum { IDD = 748 };
    enum : UINT {
        IDC_TOGGLE = 1129,
        IDC_HEADER = 1163,
        IDC_GRID = 131584,
        IDC_SCROLL = 12345,
        kTimerRecolor = 123456,
        kTimerRecolorMs = 1000,
    };

    // One row of the list: the merchandise and its period (UTC seconds).
    struct T_Row {
        CMerch* m_pMerch = nullptr;
        int64_t m_iStart = 0;
        int64_t m_iEnd = 0;
    };
    // The rows of today (the market day of iNow): enabled entries with a realtime price whose
    // period starts and ends on that day, by start, equal starts by the later end first, then
    // by code.
    static std::vector<T_Row> BuildRows(const std::vector<T_VcmWatchEntry>& aEntries, int64_t iNow);
    // Red while iNow lies in the period, else black.
    static COLORREF RowColor(int64_t iStart, int64_t iEnd, int64_t iNow);

    // The window while it exists, else null.
    static CDlgVcm* GetInstance() { return s_pInstance; }
    // The old entry of the frame's command: ShowVcmWatchDialog without a merchandise.
    static CDlgVcm* ShowVcm(CWnd* pParent);

    void SetFocusMerch(CMerch* pMerch);
    CMerch* GetFocusMerch() const { return m_pFocusMerch; }
    void ClearFocusMerch() { m_pFocusMerch = nullptr; }
    void RebuildList();
    // What the once-a-second timer does: a red row whose period has ended turns black.
    void RecolorEndedRows();
    void ToggleList();
    bool IsListShown() const { return m_iListShown != 0; }
    void RedrawHeader();
    int GetRefreshCount() const { return m_iRefreshCount; }
    void CountRefresh() { ++m_iRefreshCount; }
    CGridCtrl& GetGrid() { return m_Grid; }
    const CRect& GetHeaderRect() const { return m_RectHeader; }

protected:
    explicit CDlgVcm(CWnd* pParent);
    ~CDlgVcm() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnCancel() override;
    void OnOK() override {}
    void PostNcDestroy() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnToggle();
    DECLARE_MESSAGE_MAP()

private:
    friend void ShowVcmWatchDialog(CMerch* pMerch);
    void CreateGrid();
    void TakeHeaderRect();
    void DrawHeader(CDC& dc);

    static CDlgVcm* s_pInstance;
    CGridCtrl m_Grid;
    CXScrollBar m_XBar;
    int m_iListShown = 0;
    CRect m_RectHeader;
    CMerch* m_pFocusMerch = nullptr;
    LOGFONT m_lf{};
    CFont m_FontBold;
    int m_iRowHeight = 32;
    int m_iExpandHeight = 320;
    int m_iRefreshCount = 0;
};
