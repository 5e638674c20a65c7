// The settings page of the condition alarm list: price alarms per merchandise ("价格预警"),
// formula alarms per user block ("公式预警") and how alarms are announced ("提示设置").
// Every edit happens in the lists: the "+" row adds, a value cell opens the one-value
// editor, "删除" deletes, the formula list's cells open menus of blocks, formulas and
// periods. Merchandise and blocks added without a condition wait on the page until their
// first condition. A child dialog, UI thread.
#pragma once

#include "afx.h"
#include "centerhub/ViewDataListner.h"
#include "dialog/alarm/AlarmFormularCdts.h"
#include "dialog/alarm/DlgAlarmNew.h"
#include "dialog/alarm/DrawAlarmManager.h"

#include <map>
#include <vector>

class CAbsCenterManager;
class CAlarmCenterNew;
class CFormularContent;
class CNewMenu;
class CMerch;
struct T_Block;

class CDlgAlarmSettingNew : public CDialog, public CViewDataListner, public CDrawAlarmNotify, public IAlarmSettingPanel {
public:
    enum {
        IDD = 539, IDC_PAGE_PRICE = 1260, IDC_PAGE_FORMULA = 1261, IDC_PAGE_PROMPT = 1262, IDC_SOUND_NONE = 1263,
        IDC_SOUND_SYSTEM = 1264, IDC_SOUND_CUSTOM = 1265, IDC_POPUP = 1133, IDC_STATUSBAR = 1134,
        IDC_PRICE_LIST = 1153, IDC_FORMULA_LIST = 1156,
    };
    enum {
        kCmdBlockFirst = 55701, kCmdBlockLast = 55750, kCmdFormulaFirst = 55751, kCmdFormulaLast = 56000,
        kCmdPeriodFirst = 56001, kCmdPeriodLast = 56100,
    };
    enum { kPriceColumns = 8, kFormulaColumns = 6 };

    explicit CDlgAlarmSettingNew(CWnd* pParent = nullptr, CAbsCenterManager* pCenter = nullptr);
    ~CDlgAlarmSettingNew() override;

    void SetAlarmCenter(CAlarmCenterNew* pCentre);
    BOOL Create(CWnd* pParent) { return CDialog::Create(IDD, pParent); }

    void ReloadTexts();
    void RefreshAllLists();
    void FillLists(int iKind);
    // Shown and in the window in use: a refill may take the focus.
    bool IsInUse() const;
    void FillPriceList();
    void FillFormulaList();
    void ShowPage(int iPage);
    int GetPage() const { return m_iPage; }
    static CString GetPeriodText(int iCode);
    static CString GetColumnTitle(int iIndex);
    // Written value of the alarm type from a sound index and the two check boxes.
    static unsigned AlarmTypeValue(int iSoundIndex, bool bPopup, bool bStatusBar);

    int AddPendingBlock(T_Block* pBlock);
    void AddPendingMerch(CMerch* pMerch);
    void RemovePendingMerch(CMerch* pMerch);
    void RemovePendingBlock(T_Block* pBlock);
    const std::vector<CMerch*>& GetPendingMerchs() const { return m_aPendingMerchs; }
    const std::vector<T_Block*>& GetPendingBlocks() const { return m_aPendingBlocks; }
    const std::map<UINT, CFormularContent*>& GetFormulaMenuMap() const { return m_mapFormulaMenu; }

    // The face the condition alarm list hosts it through.
    CWnd* GetPanelWnd() override { return this; }
    CAlarmCenterNew* GetPanelAlarmCenter() const override { return m_pCentre; }
    CString GetCycleName(int iCycle) const override { return GetPeriodText(iCycle); }
    void ReloadMerchAlarmList() override { FillPriceList(); }
    void ReloadAllAlarmLists() override { RefreshAllLists(); }
    void TranslatePanel() override { ReloadTexts(); }
    // The lists in the face scheme's colours; the page repainted over the skin's client.
    void ApplySkinColors();
    // The page made for a list: a shown child of it on the list's centre.
    static IAlarmSettingPanel* MakePanel(CWnd* pParent, CAlarmCenterNew* pCentre);

    CListCtrl& PriceList() { return m_PriceList; }
    CListCtrl& FormulaList() { return m_FormulaList; }

    // krvnmain keeps a formula row by its block's name (column 0): the user block of that
    // name, none out of range or when it is gone; the row's occurrence index among the rows
    // of that block and formula (0 for a row out of range or naming others).
    T_Block* GetRowBlock(int iRow) const;
    int GetRowOrdinal(const CString& StrBlock, const CString& StrFormula, int iRow) const;
    // Formula alarms whose block is gone: unless silent, asked "此预警已失效，请删除！" first.
    void DeleteInvalidAlarms(bool bSilent);
    // A break price of a cell edit (type 3 upper, 4 lower) checked against the other one; a
    // refused value leaves the record alone. Types 5 and 6 are stored unchecked.
    bool CheckBreakPrices(int iType, float fValue, CAlarmConditions& Cdts);

    // Clicks as the lists report them.
    void OnClickPriceList(int iRow, int iColumn);
    void OnClickFormulaList(int iRow, int iColumn);
    afx_msg void OnFormulaMenuCommand(UINT nId);
    void ApplyAlarmType();

    // CViewDataListner
    void OnRealtimePrice(const CRealtimePrice& Price, long iCommunicationId, long iReserved, bool bPush) override;
    // CDrawAlarmNotify
    void OnDrawAlarmConditionNotify(int iEvent, const T_DrawAlarmCondition& Condition) override;
    void OnDrawAlarmCurveNotify(int iEvent, const _DrawAlarmCurve* pCurve) override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // The page's ways to the user, overridable for tests.
    // The one-value editor: value mode (0) or merchandise mode (1).
    virtual int RunFieldEditor(int iMode, const CString& StrLabel, float& fValue, CMerch*& pMerch);
    virtual int RunFormulaEditor(T_AlarmFormularCdts::FormulaSet& aFormulas);
    virtual bool AskYesNo(const CString& StrText);
    virtual void ShowToast(const CString& StrText);
    // A value refused (negative, lower break not below the upper): a warning box.
    virtual void ShowRefusal(const CString& StrText);
    virtual void ShowMerch(CMerch* pMerch, int iViewType);
    // A built menu at the cursor, skinned; the chosen command reaches the page as a WM_COMMAND.
    virtual void TrackMenu(CNewMenu& Menu);
    virtual bool ChooseSoundFile(CString& StrPath);

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The lists' headers drawn in the face scheme's header colours.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // The host's skin changed (its ResetSkin tells its children so).
    afx_msg void OnSysColorChange();
    afx_msg void OnNotifyPriceClick(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnNotifyFormulaClick(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnNotifyDblClick(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void InsertColumns();
    void LayoutLists(int cx, int cy);
    void ShowAlarmType();
    void OnRadioCustomSound();
    void AddMerchFromCode();
    void OnDeleteItem();
    void EditFormulaAlarm(int iRow);
    void ToggleFormulaAlarm();
    void OpenFormulaMenu(int iRow, int iColumn);
    int FirstSelected(CListCtrl& List) const;
    void SelectRow(CListCtrl& List, int iRow);
    T_Block* RowBlock(int iRow) const;
    int RowOrdinal(int iRow) const;  // 0 in vexa
    // Price-list rows: merchandise above the "+" row, arbitrages below it.
    int AddRowIndex() const;
    CMerch* RowMerch(int iRow) const;
    CArbitrage* RowArbitrage(int iRow) const;
    bool BlockHasAlarm(const T_Block* pBlock) const;

    CAlarmCenterNew* m_pCentre = nullptr;
    CAbsCenterManager* m_pCenter = nullptr;
    std::vector<CMerch*> m_aPendingMerchs;
    std::vector<T_Block*> m_aPendingBlocks;
    std::map<UINT, CFormularContent*> m_mapFormulaMenu;
    CListCtrl m_PriceList;
    CListCtrl m_FormulaList;
    int m_iPage = 0;
    int m_iSoundIndex = 3;
};
