// The bar of buttons a view manager can carry above its views: the button descriptions
// its layout gives ("ManagerTopBtn" with "tabbar" children) and the buttons made from them.
#pragma once

#include "afx.h"
#include "stores/TabNcButton.h"

#include <map>

// What a tab-bar button does when clicked.
enum E_ManagerTopBtnType {
    EMTBTMerch = 1,    // shows a merchandise in the active page
    EMTBTPage = 2,     // opens a page by name
    EMTBTBlock = 3,    // shows a configured block in the quote list
    EMTBTCommand = 4,  // sends a command to the manager's first view
    EMTBTTabName = 5,  // shows the manager's views of the same tab name
};

// One button of the bar, as its layout describes it.
struct T_ManagerTopBtn {
    CString m_StrName;
    CString m_StrTradName;
    int m_iId = -1;
    int m_iCommandId = -1;
    int m_iBtnType = 0;
    int m_iMarketId = -1;
    CString m_StrMerchCode;
    CString m_StrCfmName;
    int m_iAlignment = 1;  // 1 left, 2 right, 3 centre
    int m_iShrinkSize = 0;
    int m_iBlockId = -1;
    bool m_bSelected = false;
    CString m_StrFontFamily = L"宋体";
    float m_fFontSize = 10.5f;
    CRect m_RectTextInset{0, 0, 0, 0};
};

class CManagerTopBarInfo {
public:
    int m_iBarHeight = 40;   // ManagerBarHight
    int m_iBtnWidth = 0;     // tabbarbtnWidth: 0 shares the bar among all buttons
    int m_iBarType = 0;      // ManagerBarType, kept for the layout
    std::map<int, T_ManagerTopBtn> m_mapBtnInfo;  // by id, in layout order
    std::map<int, CTabNcButton> m_mapLeftBtn;
    std::map<int, CTabNcButton> m_mapCenterBtn;
    std::map<int, CTabNcButton> m_mapRightBtn;

    bool HasButtons() const { return !m_mapBtnInfo.empty(); }
    int GetCreatedCount() const { return int(m_mapLeftBtn.size() + m_mapCenterBtn.size() + m_mapRightBtn.size()); }
    void ClearButtons()
    {
        m_mapLeftBtn.clear();
        m_mapCenterBtn.clear();
        m_mapRightBtn.clear();
    }
};
