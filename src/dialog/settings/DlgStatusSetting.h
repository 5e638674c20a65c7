// CDlgStatusSetting ("状态栏设置"): which of the status bar's four groups of four quotes scroll,
// the merchandise of each slot (changed through the merchandise chooser, or back to its
// default) and the switching interval (1 to 15 seconds). The status bar hands it copies of its
// slots and applies the result after IDOK; at least one group must stay on. Modal, UI thread.
#pragma once

#include "ctrlpack/DialogEx.h"
#include "toolbar/StatusBarEx.h"

class CMerch;

class CDlgStatusSetting : public CDialogEx {
    DECLARE_DYNAMIC(CDlgStatusSetting)
public:
    enum {
        IDD = 745,
        IDC_CHECK_FIRST = 1661,   // + 4k: the group's check box
        IDC_COMBO_FIRST = 1662,   // + 4k: its slots
        IDC_LABEL_FIRST = 1663,   // + 4k: "默认商品:"
        IDC_DEFAULT_FIRST = 1664, // + 4k: the default slot's name
        IDC_CHANGE_FIRST = 1313,  // + 2k: "修改当前"
        IDC_RESTORE_FIRST = 1314, // + 2k: "恢复默认"
        IDC_INTERVAL = 1678
    };
    enum { kGroups = 4, kSlotsPerGroup = 4 };

    explicit CDlgStatusSetting(CWnd* pParent = nullptr);

    // Copies of the sixteen slots and their defaults; an interval outside 1..15 becomes 1.
    void SetData(const T_StatusBarMerch* pSlots, const T_StatusBarMerch* pDefaults, int iSeconds);
    void GetData(T_StatusBarMerch* pSlots, int& iSeconds) const;
    int GetInterval() const { return m_iSeconds; }
    bool GetGroupFlag(int iGroup) const { return m_abGroup[iGroup]; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The merchandise chooser (a seam for tests): IDOK with the chosen merchandise.
    virtual int ChooseMerchs(CArray<CMerch*, CMerch*>& aMerchs);
    virtual void ShowRefusal(const CString& StrText);

    void FillGroup(int iGroup, int iSelect);
    void EnableGroup(int iGroup);
    void ShowDefaultName(int iGroup);
    void ChangeCurrent(int iGroup);
    void RestoreDefault(int iGroup);

    T_StatusBarMerch m_aSlots[kStatusMerchCount];
    T_StatusBarMerch m_aDefaults[kStatusMerchCount];
    int m_iSeconds = 1;
    bool m_abGroup[kGroups] = {true, true, true, true};
};
