// The composite ranking window ("综合排名"): nine rankings of one block, three by three, in
// one modeless window over the main window. Each ranking is a CIoViewReportRank that asks for
// and draws its own rows; the window places them, draws the title and the cell lines, walks
// the arrow keys across them, opens the chosen merchandise and switches the block from its
// context menu. One window at a time; it deletes itself when closed. UI thread.
#pragma once

#include "ctrlpack/DialogEx.h"

class CIoViewReportRank;
class CNewMenu;
class CBlockLikeMarket;

class CDlgReportRank : public CDialogEx {
    DECLARE_DYNCREATE(CDlgReportRank)
public:
    enum { IDD = 476 };
    enum { kViewCount = 9, kViewIdFirst = 1000, kCmdBlockFirst = 10, kCmdBlockLast = 999 };
    // Where every ShowForBlock puts the window (screen coordinates).
    enum { kLeft = 275, kTop = 100, kRight = 1075, kBottom = 700 };
    enum { kMinWidth = 640, kMinHeight = 480 };
    enum : UINT { kMsgTakeFocus = WM_APP + 0x476 };

    CDlgReportRank();
    ~CDlgReportRank() override;

    // Opens the window when none is open, puts it at kLeft,kTop-kRight,kBottom, shows it and
    // switches it to the block; the block it then shows (the default market-class block when
    // no window could be made).
    static long ShowForBlock(long lBlockId);
    // The same for a block found by name (the default market-class block when none is).
    static long ShowForBlockName(const CString& StrBlockName);
    // The open window, else null.
    static CDlgReportRank* GetInstance() { return s_pInstance; }

    // A block the block configuration knows becomes the one ranked by every view; false (and
    // nothing changes) for another.
    bool SetBlock(long lBlockId);
    long GetBlockId() const { return m_lBlockId; }
    // The ranking head of the view at index i = 3 * row + column: 3 * column + row.
    static int HeaderOfView(int i) { return 3 * (i % 3) + i / 3; }
    const CArray<CIoViewReportRank*, CIoViewReportRank*>& GetViews() const { return m_aViews; }
    const CRect& GetTitleRect() const { return m_RectTitle; }
    CString GetTitleText() const;
    // Cell (r, c) of the 3 x 3 grid over the area below the title.
    static CRect CellRect(const CRect& RectArea, int r, int c);
    // The market-class blocks the context menu lists: all but the one shown.
    void GetMenuBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const;

    // Where an arrow key moves the selection from row iRow of view iView, given each view's
    // visible rows: the view and the row to select, or view -1 when the key stays in the view
    // (Up and Down inside it) or no other view takes it.
    struct T_Walk {
        int m_iView = -1;
        int m_iRow = 0;
    };
    static T_Walk WalkFrom(UINT nKey, int iView, int iRow, const int* piVisibleRows, int iCount);

    void LayoutViews();
    // Arrow keys walk across the views, Enter opens the focused view's merchandise.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    void PostNcDestroy() override;
    // Tracks the block menu and gives the chosen id (tests answer here).
    virtual int TrackBlockMenu(CNewMenu& Menu, CPoint pt);

    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnPaint();
    afx_msg LRESULT OnTakeFocus(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    bool HandleKey(UINT nKey);
    CRect GridArea() const;

    static CDlgReportRank* s_pInstance;
    long m_lBlockId;
    CArray<CIoViewReportRank*, CIoViewReportRank*> m_aViews;
    CRect m_RectTitle;
};
