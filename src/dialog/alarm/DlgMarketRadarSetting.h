// "市场雷达设置": the market radar's settings on two pages, "雷达选项" (conditions,
// thresholds, sound, pop-up) and "其它选项" (which merchandise). Works on a copy; OK hands
// the edited copy back (GetResultParam) and writes the own list to the range file; a cancel
// writes nothing. Modal, UI thread.
#pragma once

#include "alarm/MarketRadar.h"
#include "ctrlpack/DialogEx.h"
#include "dialog/statistics/TabWndCtrl.h"

#include <set>

class CDlgMarketRadarOption : public CDialog {
public:
    enum { IDD = 531 };
    explicit CDlgMarketRadarOption(CWnd* pParent = nullptr) : CDialog(IDD, pParent) {}
    void SetCondition(const T_MarketRadarCondition& Cond)
    {
        m_Cond = Cond;
        m_bDisplayUnits = false;
    }
    // The condition in stored units (after a successful save).
    T_MarketRadarCondition GetCondition() const;
    // Reads the controls into the record; false (with a message, the focus on the field) when
    // a field is no number or out of its range.
    bool SaveFromControls();
    void LoadToControls();
    void ResetDefaults();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnConditionOrSound(UINT nID);
    afx_msg void OnChooseWave();
    afx_msg void OnTestWave();
    afx_msg void OnDefaults() { ResetDefaults(); }
    // The page stands inside the skinned dialog and wears its client colours.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        if (HBRUSH hSkin = CDialogEx::SkinCtlColor(pDC, nCtlColor))
            return hSkin;
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    DECLARE_MESSAGE_MAP()

private:
    void EnableDependents();
    T_MarketRadarCondition m_Cond;
    bool m_bDisplayUnits = false;  // the record's ratios and amount are in the edits' units
};

class CDlgMarketRadarEtc : public CDialog {
public:
    enum { IDD = 532, IDC_LIST = 1048 };
    explicit CDlgMarketRadarEtc(CWnd* pParent = nullptr);
    void SetParam(const T_MarketRadarParam& Param) { m_Param = Param; }
    const T_MarketRadarParam& GetParam() const { return m_Param; }
    void SaveFromControls();
    // The custom list shared by every opening (loaded from the range file once).
    static CArray<CMerch*, CMerch*>& CustomList();
    // Deletes the rows given (indexes into the custom list).
    void DeleteRows(const std::vector<int>& aRows);
    void AddMerchs(const CArray<CMerch*, CMerch*>& aMerchs);
    void ClearAll();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnRange(UINT nID);
    afx_msg void OnAdd();
    afx_msg void OnDelete();
    afx_msg void OnClear() { ClearAll(); }
    afx_msg void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);
    // The dialog's skin changed (its ResetSkin tells its pages so).
    afx_msg void OnSysColorChange()
    {
        CDialog::OnSysColorChange();
        ApplyListColors();
    }
    // The page stands inside the skinned dialog and wears its client colours.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        if (HBRUSH hSkin = CDialogEx::SkinCtlColor(pDC, nCtlColor))
            return hSkin;
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    DECLARE_MESSAGE_MAP()

private:
    void LoadToControls();
    void EnableList();
    void UpdateList();
    void ApplyListColors();
    T_MarketRadarParam m_Param;
    CListCtrl m_List;
    CImageList m_Images;
};

class CDlgMarketRadarSetting : public CDialogEx {
public:
    enum { IDD = 533, IDC_TAB = 1000 };
    explicit CDlgMarketRadarSetting(CWnd* pParent = nullptr);
    void InitParam(const T_MarketRadarParam& Param);
    const T_MarketRadarParam& GetResultParam() const { return m_Result; }
    CDlgMarketRadarOption& OptionPage() { return m_Option; }
    CDlgMarketRadarEtc& RangePage() { return m_Etc; }
    void SelectPage(int iPage);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

private:
    T_MarketRadarParam m_Result;
    CDlgMarketRadarOption m_Option;
    CDlgMarketRadarEtc m_Etc;
    CTabWndCtrl m_Tab;
};
