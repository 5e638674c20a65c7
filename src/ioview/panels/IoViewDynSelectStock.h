// The stock-picking button column beside the selection result list. The view's tab name picks
// the panel from "DynSelectStock.xml" (tab names and captions are configuration): five kinds
// show strategy buttons, the staged kind four stage boxes that count the stocks passing each
// stage of the server's pushed results. A click hands a selection kind and flag masks to the
// result list of the same group; a date picker asks for the picks of an earlier day. UI thread
// only.
#pragma once

#include "centerhub/IoViewListner.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/NewDateTimeCtrl.h"
#include "ioview/base/IoViewBase.h"

#include <ctime>
#include <map>
#include <vector>

struct T_StockPickResult;

class CIoViewDynSelectStock : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewDynSelectStock)
public:
    // The view type's command id (the page "TarvelXuanGu" holds one).
    enum { kViewType = 33435, kResultListType = 33374 };
    enum : UINT {
        kTimerFirstPress = 1,
        kFirstPressMs = 1000,
        kDateChangedMs = 500,
        kDatePickerId = 5300,
        kFirstButtonId = 1025,
    };
    // Panel kinds; 0 an empty panel (a tab name of none of them).
    enum { kPanelNone = 0, kPanelStaged = 6, kStageCount = 4 };
    // Result kinds: the four single criteria and the server's combined ones of stages 2 to 4.
    enum { kKind8 = 8, kKind16 = 16, kKind8192 = 8192, kKind16384 = 16384, kKind24 = 24, kKind8216 = 8216, kKind24600 = 24600 };

    struct T_Stage {
        bool m_bSelected = false;
        CString m_StrCaption;
        int m_iCount = 0;
        CString m_StrStatus = L"未知";
        CRect m_Rect;
    };
    // One panel of the configuration: its tab names, and its captions in button (or stage) order.
    struct T_PanelConfig {
        int m_iKind = kPanelNone;
        CString m_StrTab, m_StrTradTab;
        std::vector<CString> m_aCaptions;
    };

    CIoViewDynSelectStock();
    ~CIoViewDynSelectStock() override;

    // The panels read from the configuration file (once per process; the shipped copy when the
    // home folder has none). An unreadable file gives no panels.
    static const std::vector<T_PanelConfig>& Panels();
    // The tab name of a panel kind ("" when the configuration has none).
    static CString PanelTabName(int iKind);
    // Flags of button (or stage) index i of a panel kind; 0 past the end.
    static DWORD PanelFlag(int iKind, int i);
    static int PanelButtonCount(int iKind);

    // ---- CIoViewBase -------------------------------------------------------------------------
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override { CIoViewBase::OnIoViewDeactive(); }
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    BOOL IsKindOfReportSelect() override { return TRUE; }
    void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
    void OnVDataForceUpdate() override {}
    bool UiNotifyUpdate() override { return false; }
    void OnVDataClientTradeTimeUpdate() override;
    BOOL IsPluginDataView() override { return TRUE; }

    // A stock-picking result of centerhub, valid during the call only (the sender frees it).
    virtual void OnStockPickResult(const T_StockPickResult* pResult);
    int GetStockPickResultCount() const { return m_iResults; }

    // The frame presses button iIndex of the panel named StrName (the panel of kind 5 only).
    virtual void PressTarvelPickButton(const CString& StrName, int iIndex);
    // What the frame asked for last.
    const CString& GetPressedButton() const { return m_StrPressedButton; }
    int GetPressedIndex() const { return m_iPressedIndex; }

    // ---- the panel ---------------------------------------------------------------------------
    int GetPanelKind() const { return m_iPanelKind; }
    const std::vector<CNCButton>& GetButtons() const { return m_aButtons; }
    const std::vector<T_Stage>& GetStages() const { return m_aStages; }
    const std::map<int, CArray<CMerch*, CMerch*>>& GetResults() const { return m_mapResults; }
    bool GetShowDate() const { return m_bShowDate; }
    time_t GetPickedTime() const { return m_tmPicked; }
    int GetLastKind() const { return m_iLastKind; }
    DWORD GetLastIndexFlags() const { return m_dwLastIndexFlags; }
    DWORD GetLastHotFlags() const { return m_dwLastHotFlags; }
    CNewDateTimeCtrl& GetDatePicker() { return m_DatePicker; }

    // A button-up at a point of the client area.
    void ClickAt(CPoint pt);
    // The first-press timer's work (also driven by tests).
    void OnFirstPressTimer();
    // A date picked (seconds); a later time than now, or the value handled last, is ignored.
    void OnDatePicked(time_t tmPicked);

protected:
    // Hands the selection to the result list of the view's group; false when there is none.
    virtual bool SendSelection(int iKind, DWORD dwIndexFlags, DWORD dwHotFlags);
    // Hands the picked date to the result list; false when there is none.
    virtual bool SendSelectDate(int iDate);
    // Now, by the server's clock when there is one.
    time_t Now() const;
    void Layout();

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDateTimeChange(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void BuildPanel();
    void StartFirstPressTimer(UINT uMs);

    std::vector<CNCButton> m_aButtons;
    time_t m_tmPicked = 0;
    CNewDateTimeCtrl m_DatePicker;
    bool m_bShowDate = false;
    std::vector<T_Stage> m_aStages;
    std::map<int, CArray<CMerch*, CMerch*>> m_mapResults;
    int m_iLastKind = 0;
    DWORD m_dwLastIndexFlags = 0, m_dwLastHotFlags = 0;
    int m_iPanelKind = kPanelNone;
    time_t m_tmLastDateHandled = -1;
    bool m_bTimerPending = false;
    bool m_bClickHit = false;     // the last click hit a button or stage
    bool m_bUserPressed = false;  // the user chose before the first press

    int m_iResults = 0;
    CString m_StrPressedButton;
    int m_iPressedIndex = -1;
};
