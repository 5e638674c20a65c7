// "经济席位监察": the broker watch window of the Hong Kong views: a broker-number field, a choice
// box, two buttons and two captioned grids (brokers, and their buy and sell orders). It loads
// no data; its controls have no actions yet. Esc or Enter closes it. The main frame keeps at
// most one.
#pragma once

#include "ctrlpack/DialogEx.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"

class CDlgBrokerWatch : public CDialogEx {
    DECLARE_DYNAMIC(CDlgBrokerWatch)
public:
    enum { IDD = 307, IDC_BROKER_NO = 1212, IDC_KIND = 1211, IDC_BY_NAME = 1129, IDC_BY_NUMBER = 1130,
           IDC_FRAME = 1213, IDC_SCROLL_LIST = 20203, IDC_SCROLL_ORDERS = 20204 };
    explicit CDlgBrokerWatch(CWnd* pParent = nullptr);
    ~CDlgBrokerWatch() override;

    BOOL CreateGrids();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    CGridCtrlSys& GetBrokerList() { return m_GridBrokerList; }
    CGridCtrlSys& GetBrokerOrders() { return m_GridBrokerOrders; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnClose();
    afx_msg void OnListSelChanged(NMHDR*, LRESULT* pResult);
    afx_msg void OnOrdersDblClk(NMHDR*, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    CGridCtrlSys m_GridBrokerList;
    CGridCtrlSys m_GridBrokerOrders;
    CXScrollBar m_ScrollList;
    CXScrollBar m_ScrollOrders;
};
