// CDlgOptMonitor: the option monitor window "商品监察". The user picks up to ten
// underlying-months, volume and open-interest conditions and, optionally, condition formulas
// with their cycle, and saves them to the option monitor centre, which checks them on live
// prices; each contract it reports becomes a row of the result list. Until "保存设置" the
// window's choice is its own, and a red notice says so.
#pragma once

#include "dialog/options/DlgOptAlarmBase.h"

#include <map>
#include <vector>

class CFormularContent;
class CNewMenu;

class CDlgOptMonitor : public CDlgOptAlarmBase, public CAlarmNotify {
public:
    enum {
        IDD = 778,
        IDC_CONDITION_PANEL = 1996, IDC_CHOOSE = 1314, IDC_COUNT_NOTE = 1970, IDC_VOLUME_ON = 1997,
        IDC_DIRECTION = 1972, IDC_VOLUME_LABEL = 1998, IDC_OPERATOR = 1967, IDC_THRESHOLD = 1968, IDC_HOLD_ON = 1999,
        IDC_QUANTITY = 1973, IDC_HOLD_LABEL = 2000, IDC_FORMULA_ON = 2001, IDC_FORMULA = 2002, IDC_PARAMS = 2004,
        IDC_CYCLE = 2005, IDC_DELETE = 2003, IDC_COMBINE_ALL = 1232, IDC_COMBINE_ANY = 1233, IDC_COMBINE_NOTE = 2007,
        IDC_SAVE = 1969, IDC_CHANGED = 1971,
    };
    enum { kColumns = 6, kMaxMonths = 10 };
    // Menu ids: formulas from 55751 (at most 250 of them), cycles from 56001.
    enum { kMenuFirst = 55700, kFormulaFirst = 55751, kFormulaLast = 56000, kCycleFirst = 56001, kMenuLast = 56101 };
    static constexpr int kMaxMenuFormulas = kFormulaLast - kFormulaFirst + 1;

    // Who lets the user choose underlying-months: true on OK with the choice in aNodes (which
    // holds the starting choice). Registered by the option list dialog's file; none: the
    // button is disabled.
    typedef bool (*PFN_ChooseMonths)(CWnd* pParent, std::vector<T_OptTreeCheckNode>& aNodes);
    static void SetMonthChooser(PFN_ChooseMonths pfn);
    static PFN_ChooseMonths GetMonthChooser();

    CDlgOptMonitor();
    ~CDlgOptMonitor() override;

    static CString GetCycleName(int iCode);

    // ---- the conditions panel ----
    void ShowConditions(bool bFromCentre);
    _OptMonitorCondition ReadConditions() const;
    void RefreshFormulaTexts();
    bool CheckConditionsChanged();
    bool IsChangeNoticeShown() const;
    // The choice of underlying-months: fewer than 11 are taken (true), more refused.
    bool TakeChosenMonths(const std::vector<T_OptTreeCheckNode>& aNodes);
    const std::vector<T_OptTreeCheckNode>& GetChosenMonths() const { return m_aNodes; }
    const T_AlarmFormularCdts& GetFormulas() const { return m_Formulas; }
    // The formula menu's items of the groups (at most 250, ids from 55751), into the map; the
    // number of items.
    int FillFormulaMenu(CNewMenu* pMenu, const std::map<CString, std::vector<CFormularContent*>>& mapGroups);
    const std::map<UINT, CFormularContent*>& GetFormulaMenuMap() const { return m_mapFormulaMenu; }

    void OnChooseMerchandise();
    void OnChooseFormula();
    void OnChooseCycle();
    void OnMenuCommand(UINT nId);
    void OnSetParameters();
    void OnDeleteFormulas();
    void OnSaveSettings();
    void OnConditionChanged();
    void OnCombineClicked();
    void OnConditionPanel() { ShowPanel(0); }

    // ---- CAlarmNotify ----
    void OnAlarmChanged(void* pValue, int iCode, int iKind) override;
    void OnMerchAlarm(CMerch* pMerch, const CString& StrText, int iKind, int iCycle) override;
    void OnArbitrageAlarm(CArbitrage*, const CString&) override {}
    void OnAlarmsReloaded() override {}

    bool UiNotifyUpdate() override;

    // Test hook: the parameter dialog's run (true on OK with the edited formulas).
    std::function<bool(T_AlarmFormularCdts::FormulaSet&)> m_fnEditParams;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

    void ShowOwnPanel(int iPanel) override;
    void LayoutControls() override;
    COLORREF StaticTextColor(int iId) const override;
    CString ResultFileFor(const CString& StrUser) const override;
    void ClearFramePointer() override;

private:
    void LoadCenterSettings();
    void FillCombo(int iId, std::initializer_list<const wchar_t*> aTexts, bool bConvert);
    void Toast(const CString& StrText);

    COptMonitorCenter* m_pMonCentre = nullptr;
    std::vector<T_OptTreeCheckNode> m_aNodes;
    T_AlarmFormularCdts m_Formulas;
    std::map<UINT, CFormularContent*> m_mapFormulaMenu;
    int m_iCombine = 0;
};
