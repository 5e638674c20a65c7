// The network status grid: one column per quote server, six rows per market (one per kind of
// quote data). A cell is coloured while its server serves that market's data; F5 switches
// between colours and "YES"/"NO" texts, F6 between the whole window and the grid's own
// height. Modeless, one at a time: the main frame keeps it until its window closes. UI thread.
#pragma once

#include "afxcoll.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"

class CMainFrame;
class CQuoteComm;

struct T_FlowKindName {
    const wchar_t* m_pszName;
    int m_iBit;
};

class CDlgNetWork : public CDialogEx {
    DECLARE_DYNAMIC(CDlgNetWork)
public:
    enum { IDD = 293, IDC_GRID = 543216, IDC_VSCROLL = 10203, IDC_HSCROLL = 10204 };
    static const T_FlowKindName s_aKinds[6];
    // The colour of a cell whose server serves it.
    static constexpr COLORREF kServedColor = RGB(0, 160, 0);

    explicit CDlgNetWork(CMainFrame* pFrame);

    bool IsTextMode() const { return m_bTextMode; }
    bool IsShowAll() const { return m_bShowAll; }
    CGridCtrlSys& GetGrid() { return m_Grid; }
    void OnKey(UINT nKey);
    void SwitchDisplayMode();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { PostMessage(WM_CLOSE); }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    afx_msg void OnClose() { DestroyWindow(); }
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()

    // What a data cell shows of its server: coloured while the server is connected.
    virtual void FillCell(CQuoteComm* pComm, int iMarketId, int iKindBit, int iRow, int iCol);

private:
    void BuildGrid();

    CMainFrame* m_pFrame;
    CGridCtrlSys m_Grid;
    CXScrollBar m_XSBVert, m_XSBHorz;
    CArray<CQuoteComm*, CQuoteComm*> m_aComms;
    bool m_bTextMode = true;
    bool m_bShowAll = false;
};
