// CDialogSDSetting "自画线调整": the anchor points of one user-drawn line, each a bar of the
// chart's sequence and a value. The line's kind says which points it has (a text note only the
// first, a price channel all three). OK clamps the values to the chart's price range, moves
// each point to its chosen bar and marks the line for recalculation; Cancel changes nothing.
// UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"

class CSelfDrawNode;
class T_MerchNodeUserData;

class CDialogSDSetting : public CDialogEx {
public:
    enum {
        IDD = 313,
        IDC_TIME1 = 1047, IDC_TIME2 = 1048, IDC_TIME3 = 1049,
        IDC_VALUE1 = 1209, IDC_VALUE2 = 1210, IDC_VALUE3 = 1211,
    };

    CDialogSDSetting(CSelfDrawNode* pNode, T_MerchNodeUserData* pData, double fLow, double fHigh, CWnd* pParent = NULL);
    ~CDialogSDSetting() override;

    // Which of the second and third points a kind of line has.
    static void PointsOfKind(int iKind, bool& bSecond, bool& bThird);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnSelChange1();
    afx_msg void OnSelChange2();
    afx_msg void OnSelChange3();
    DECLARE_MESSAGE_MAP()

    // Fills a list with the bars' times and selects the bar at the time (the last such bar),
    // the first bar when none is at it.
    void FillTimes(CComboBox& Combo, int32_t iTime, int& iSel);

    CComboBox m_Combo1, m_Combo2, m_Combo3;
    float m_fValue1 = 0, m_fValue2 = 0, m_fValue3 = 0;
    int m_iSel1 = 0, m_iSel2 = 0, m_iSel3 = 0;
    int m_bSecondOn = 1, m_bThirdOn = 1;
    CSelfDrawNode* m_pNode;
    T_MerchNodeUserData* m_pData;
    double m_fLow, m_fHigh;
};
