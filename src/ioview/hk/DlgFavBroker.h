// CDlgFavBroker ("关注经纪管理"): every followed Hong Kong broker of every merchandise with its
// colour, in a list of merchandise, broker, colour and a × to stop following it. A click on
// the colour cell picks a new colour, a click on × removes the broker; each change goes to
// the favourite-broker store at once, so the panels behind the dialog recolour while it is
// open. No OK or Cancel: the caption's close box or Esc closes it. UI thread only.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"

class CDlgFavBroker : public CDialogEx {
    DECLARE_DYNAMIC(CDlgFavBroker)
public:
    enum { IDD = 760, IDC_GRID = 291, IDC_VSCROLL = 12345 };
    enum { kColMerch = 0, kColBroker = 1, kColColor = 2, kColDelete = 3, kColumns = 4 };

    explicit CDlgFavBroker(CWnd* pParent = nullptr);
    ~CDlgFavBroker() override;

    // The Hong Kong panels' "颜色" command: the dialog, modal, without a parent.
    static INT_PTR ShowFavBrokerDialog();

    void CreateGrid();
    // The list again from the store: merchandise in the store's order, the brokers of each
    // in the order of their text.
    void FillGrid();
    void ResizeGrid();

    CGridCtrlSys& GetGrid() { return m_GridFavBroker; }
    CXScrollBar& GetScrollBar() { return m_ScrollFavBroker; }
    int GetRowHeight() const { return m_iRowHeight; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // The grid asks before it moves its selection: the answer is always no; a click on a
    // data row's colour or × cell acts on that broker.
    afx_msg void OnGridSelChanging(NMHDR* pNotifyStruct, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    CGridCtrlSys m_GridFavBroker;
    CXScrollBar m_ScrollFavBroker;
    LOGFONTW* m_pCellFont = nullptr;  // owned
    int m_iRowHeight = 0;
};
