// The stock-selection result list: a quote list whose one selection tab ("条件选股") shows
// what the quote service selected, either by conditions (kind 1: condition bits, answered
// through the main frame) or by its hot rankings (kind 2: up to three plug-in rankings, of
// which the list keeps the first few stocks that are rising now, and only those in all of
// them). The stock-picking panel chooses the selection; the list only asks and shows.
#pragma once

#include "business/StockSelectManager.h"
#include "ioview/report/IoViewReport.h"

#include <map>

struct T_StockPickResult;

// A condition-selection answer of the quote service: the flag mask and the date it answers
// and the selected merchandise.
struct T_ChooseStockResult {
    DWORD m_dwFlags = 0;
    int m_iDate = 0;  // seconds since 1970, as asked (0: the latest)
    CArray<CMerchKey, const CMerchKey&> m_aMerchs;

    // From the service's answer or push, or from the record the main frame is handed.
    void Assign(const CMmiRespChooseStock& Resp);
    void Assign(const T_StockPickResult& Record);
};

class CIoViewReportSelect : public CIoViewReport, public CStockSelectTypeChanged {
    DECLARE_DYNCREATE(CIoViewReportSelect)
public:
    enum { kSelectNone = 0, kSelectCondition = 1, kSelectHot = 2 };
    enum : UINT { kTimerRestore = 111, kRestorePeriodMs = 100 };
    // The hot rankings: plug-in sort types, their market key and length.
    enum { kHotSortFirst = 125, kHotMarketKey = 2000, kHotRankCount = 15, kHotKeep = 4 };

    CIoViewReportSelect();
    ~CIoViewReportSelect() override;

    BOOL IsKindOfReportSelect() override { return TRUE; }
    BOOL IsPluginDataView() override { return TRUE; }
    bool UiNotifyUpdate() override { return false; }
    void OnStockSelectTypeChanged() override {}

    // The panel's choice: kind 1 with condition bits, kind 2 with ranking bits (0x1 sort type
    // 125, 0x2 126, 0x4 127). The first call shows the selection tab of that kind.
    void SetSelectType(int iSelType, DWORD dwIndexFlags, DWORD dwHotFlags);
    // The date of the condition selection (seconds since 1970); another date empties the list.
    // krvnmain: in the ranking mode the date of the rankings by date; an equal date does nothing.
    void SetSelectDate(int iDate);

    // krvnmain's rankings by date. The date checked before a request (bForResults false: a
    // date later than now becomes the center manager's reported time) or before results are
    // kept (true: then the local midnight of today, or that reported time when it is not 0).
    int64_t CheckSelectDate(bool bForResults);
    int64_t GetSelectDate() const { return m_llSelectDate; }
    void SetSelectDateValue(int64_t llDate) { m_llSelectDate = llDate; }
    // The local (market) midnight of the day holding tNow.
    static int64_t MidnightOf(int64_t tNow);
    // An answer of kind 2000 is taken only with one of the list's request ids, status 0 and
    // 15 records.
    bool AcceptDateAnswer(const CMmiRespMerchSortByDate& Resp) const;
    const CArray<int, int>& GetDateRequestIds() const { return m_aDateRequestIds; }
    // Whether a merchandise of a ranking is kept: rising now for today, its third value above 0
    // for an earlier day.
    bool KeepsRanked(CMerch* pMerch) const;
    // A condition result of the quote service (the frame frees it after the call).
    virtual void OnChooseStockResult(const T_ChooseStockResult& Result);
    // The condition-result record the main frame hands to every selection list.
    virtual void OnStockPickResult(const T_StockPickResult* pResult);

    void RequestViewData() override;
    void OnIoViewActive() override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) override;
    void OnVDataForceUpdate() override;
    void OnVDataPluginResp(const CMmiQuotePluginBase* pResp) override;
    int UpdateVisibleAttendMerchs() override;
    bool FromXmlInChild(TiXmlElement* pElement) override;
    CString ToXmlInChild() override;

    // The choose-stock flags of the condition bits (the table of the service's flags).
    static DWORD ConditionFlags(DWORD dwIndexFlags);

    int GetSelType() const { return m_iCurSelType; }
    DWORD GetIndexSelectFlag() const { return m_dwIndexSelectFlag; }
    DWORD GetHotSelectFlag() const { return m_dwHotSelectFlag; }
    DWORD GetChooseFlags() const { return m_dwChooseFlags; }
    int GetChooseDate() const { return m_iChooseDate; }
    bool IsRestorePending() const { return m_bRestorePending; }
    // The selection tab (the current tab when it is one, else the first of kind 3 or 5); -1.
    int GetSelectTab() const;
    const CArray<int, int>& GetHotSortTypes() const { return m_aHotSortTypes; }
    // The merchandise the selection tab lists.
    const CArray<CMerch*, CMerch*>* GetSelectList() const;
    // The current selection tab lists nothing: the grid takes a third of the view and the
    // notice below it says so.
    bool IsShowingEmptySelection() const;

protected:
    // The condition request and its push twin go out here (bPush: the subscription, this
    // view's own, so it ends with the view); false when the view may not ask now.
    virtual bool SendChooseStockRequest(bool bPush, DWORD dwFlags, int iDate);
    // Ends the view's condition subscription.
    void WithdrawChooseStockPush();
    // Restore timer tick, also driven by tests.
    void OnRestoreTimer();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Shows the selection tab of that kind, replacing another selection tab.
    void ShowSelectTab(int iKind);
    void SetSelectList(const CArray<CMerch*, CMerch*>& aMerchs);
    // A new answer in the selection tab: its range starts afresh and the rows refill in place.
    void ShowSelectAnswer(const CArray<CMerch*, CMerch*>& aMerchs, bool bLayout);
    // Refills the grid from the selection tab's list (bRebuild: rows from the tab).
    void RefreshSelectGrid(bool bRebuild, bool bLayout);
    void ClampSelectRange(int iTab, int iCount, bool bKeepLength);
    void OnHotPrice(CMerch* pMerch);
    void BuildHotList(int iSortType);
    void AttendAndRequest(const CArray<CMerch*, CMerch*>& aMerchs);
    void AttendList(const CArray<CMerch*, CMerch*>& aMerchs);
    void RequestRankingsByDate();
    void OnDateAnswer(const CMmiRespMerchSortByDate& Resp);
    // For the results: the ranking date lies before today.
    bool IsSelectDateBeforeToday();
    bool IsSelectTabKind(int iTab) const;
    // The grid's height for an empty or a filled selection.
    void LayoutForSelection();

    int m_iActivating = 0;
    DWORD m_dwChooseFlags = 0;  // both choose-stock requests' flags
    int m_iChooseDate = 0;      // and their date
    CArray<int, int> m_aHotSortTypes;
    std::map<int, CArray<CMerch*, CMerch*>> m_mapRankings;  // sort type + 1000: raw; sort type: kept
    CArray<DWORD, DWORD> m_aRequestedFlags;
    std::map<DWORD, CArray<CMerch*, CMerch*>> m_mapConditionResults;
    int m_iLastIndexFlags = -1;
    int m_iCurSelType = kSelectNone;
    DWORD m_dwIndexSelectFlag = 0;
    DWORD m_dwHotSelectFlag = 0;
    bool m_bSelectTabShown = false;
    bool m_bRestorePending = false;
    UINT_PTR m_uRestoreTimer = 0;
    DWORD m_dwPushedFlags = 0;  // the flags of the view's condition subscription, 0 none
    int64_t m_llSelectDate = 0;              // krvnmain's ranking date (0: the reported time)
    CArray<int, int> m_aDateRequestIds;      // the ranking requests by date sent
    std::map<CMerch*, float> m_mapThirdValues;  // the third value of each ranked merchandise
};
