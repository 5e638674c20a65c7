// "短线精灵": a small modeless popup in the bottom-right corner of the main window, above the
// status bar, with a fixed grid of 5 columns and 10 rows. Its cells hold placeholder texts
// only: no service fills them. The status bar opens one at a time (Show); it is kept until it
// closes. UI thread.
#pragma once

#include "afxcmn.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"

class CMainFrame;

class CDlgSpirite : public CDialogEx {
    DECLARE_DYNAMIC(CDlgSpirite)
public:
    enum { IDD = 160, IDC_GRID = 123456, IDC_VSCROLL = 10203, IDC_HSCROLL = 10204, kImageBitmap = 147 };
    enum { kColumns = 5, kRows = 10 };

    explicit CDlgSpirite(CMainFrame* pFrame);

    // Makes the popup over the frame when there is none, and shows it; null when it cannot be made.
    static CDlgSpirite* Show(CMainFrame* pFrame);
    // The open popup; null when none.
    static CDlgSpirite* GetInstance();

    CGridCtrlSys& GetGrid() { return m_Grid; }
    // Where the popup goes: against the right and the bottom of the frame's client area (screen
    // coordinates), above a status bar of that height; w and h are the dialog's client size.
    static CRect PlaceOver(const CRect& rcFrameClient, int iStatusBarHeight, int w, int h);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { PostMessage(WM_CLOSE); }
    void OnCancel() override { PostMessage(WM_CLOSE); }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void BuildGrid();
    void LayoutGrid();

    CMainFrame* m_pFrame = nullptr;
    CGridCtrlSys m_Grid;
    CImageList m_ImageList;
    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;
};
