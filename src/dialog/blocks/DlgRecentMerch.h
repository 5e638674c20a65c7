// CDlgRecentMerch: the small modeless window of the merchandise the user looked at last
// (the frame's recently viewed store), each with its latest price, previous close and rise,
// kept live while it is open; a double click shows a row's merchandise in the active page.
// At most one exists: the frame keeps it, it clears the frame's pointer when it closes and
// deletes itself. UI thread only.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "quotemodel/UiNotify.h"

class CMerch;
class CMainFrame;

class CDlgRecentMerch : public CDialogEx, public IUiNotifyMsg {
    DECLARE_DYNAMIC(CDlgRecentMerch)
public:
    enum { IDD = 319, IDC_GRID = 54321, IDC_VSCROLL = 10203, IDC_HSCROLL = 10204 };
    enum { UM_RealtimePrice = 0x63f };
    enum { kColumns = 4, kRows = 11 };  // the header row and ten merchandise

    explicit CDlgRecentMerch(CWnd* pParent = nullptr);
    ~CDlgRecentMerch() override = default;

    // Creates the window from its template with the main frame as parent (no show).
    BOOL Create(CWnd* pParent);

    // Requests the prices of the listed merchandise and rewrites the rows.
    void RefreshRows();

    // What a row shows of a merchandise: its name ("_" for none), latest price, previous
    // close and rise in percent (from the previous settlement for report type 0), and the
    // price decimals. Zeros without a price.
    struct T_Values {
        CString m_StrName = L"_";
        double m_fLatest = 0;
        double m_fPrevClose = 0;
        double m_fRise = 0;
        int m_iDecimals = 2;
    };
    static T_Values GetMerchValues(const CMerch* pMerch);

    CGridCtrlSys& GetGrid() { return m_Grid; }

    // IUiNotifyMsg
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { OnClose(); }
    void OnCancel() override { OnClose(); }
    void PostNcDestroy() override;

    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGridDblClick(NMHDR* pNotifyStruct, LRESULT* pResult);
    afx_msg LRESULT OnRealtimeMsg(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void CreateGrid();
    void SetGridHeader();
    void SetMerchRow(int iRow, const CMerch* pMerch);
    CMainFrame* MainFrame() const;

    CGridCtrlSys m_Grid;
    CXScrollBar m_XSBVert;
    CXScrollBar m_XSBHorz;
};
