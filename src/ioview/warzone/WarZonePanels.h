// The war-zone view's panels: the condition bar, the line strip, the method strip, the two
// status tables, the sector-stock grid with its strip and the strategy sell-signal panel, each
// a CWarZoneCom whose skinned window or grid is a child of the view window. A panel's window
// reports to its panel through a sink; the panel edits the view's request records and fires
// one named view event. UI thread only.
#pragma once

#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/XScrollBar.h"
#include "duilib/UIlib.h"
#include "duilib/XMLWnd.h"
#include "ioview/warzone/WarZoneCom.h"
#include "ioview/warzone/WarZoneDialogs.h"
#include "ioview/warzone/WarZoneSortSelection.h"

#include <functional>
#include <map>
#include <set>

class CWarZoneConditonTab;

// A grid that says "暂无数据" while it holds only its header row.
class CGridCtrlSysUI : public CGridCtrlSys {
    DECLARE_DYNCREATE(CGridCtrlSysUI)
public:
    static const wchar_t* const kNoData;

protected:
    void OnDraw(CDC* pDC) override;
};

// Formats of the war-zone grids' cells.
enum : UINT {
    kWzLeft = 0x824,
    kWzCenter = 0x825,
    kWzRight = 0x826,
};
constexpr COLORREF kWzNoColor = 0xFF000000;
constexpr COLORREF kWzStripeOdd = 0xFAFAFA;
constexpr COLORREF kWzStripeEven = 0xFFFFFF;
inline COLORREF WzStripe(int iRow) { return (iRow % 2) ? kWzStripeOdd : kWzStripeEven; }
// "600000.SS" shown as "600000".
CString WzShortCode(const CString& StrSymbol);
// The text of a grid row's number.
CString WzRowNumber(int iRow);

// ---- the strips' windows -----------------------------------------------------------------------

// A strip panel owns its skinned window from its creation, as a child of the view, to the
// window's final message, which tells the panel and deletes the window.
// Creates pNew with the panel as its sink; pWnd holds it only when the window came up.
template <class Wnd, class Sink>
void CreateStripWindow(Wnd*& pWnd, Wnd* pNew, HWND hParent, Sink* pSink)
{
    pNew->SetSink(pSink);
    pWnd = pNew;
    const HWND h = pNew->Create(hParent, L"DUIWnd", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0);
    if (!h || !::IsWindow(h))
        pWnd = nullptr;
}
// The panel going first: its window no longer reports to it and goes.
template <class Wnd>
void DestroyStripWindow(Wnd*& pWnd)
{
    if (!pWnd)
        return;
    pWnd->SetSink(nullptr);
    const HWND h = pWnd->GetHWND();
    pWnd = nullptr;
    if (::IsWindow(h))
        ::DestroyWindow(h);
}
// The window going first (its final message): its panel, if it still has one, forgets it.
template <class Panel, class Sink>
void StripWindowGone(Sink* pSink, void (Panel::*pfnGone)())
{
    if (auto* pOwner = dynamic_cast<Panel*>(pSink))
        (pOwner->*pfnGone)();
}

// ---- the condition bar -------------------------------------------------------------------------

class ISinkWarZoneConditonTab {
public:
    virtual ~ISinkWarZoneConditonTab() = default;
    virtual void OnUiEvent(T_WarZoneUiEvent Event) = 0;
};

// The date picker, the four time slots and the automatic-update tip. Dates are market-zone
// midnights; "now" is the view's clock.
class CWarZoneConditonTabUI : public DuiLib::CXMLWnd {
public:
    CWarZoneConditonTabUI(LPCTSTR pszLayout, CIoViewWarZone* pView);
    void SetSink(ISinkWarZoneConditonTab* pSink) { m_pSink = pSink; }

    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
    void OnFinalMessage(HWND hWnd) override;
    DuiLib::UILIB_RESOURCETYPE GetResourceType() const override { return DuiLib::UILIB_ZIPRESOURCE; }
    LPCTSTR GetResourceID() const override { return MAKEINTRESOURCE(2601); }

    // The steps the panel and the timer use (tests drive them on a fixed clock).
    void InitDate();
    void Refresh();
    void ChooseSlot(bool bToday);
    void EnableSlots(bool bToday);
    // The picker's drop-down closed on a date: false (and the tip shown) when refused.
    bool PickDate(const CTime& Day);
    // Steps the shown date to the previous or next trading day.
    void StepDate(bool bNext);
    // Whether a press on the control would be taken.
    bool AcceptPress(const CString& StrName) const;
    // The tip's three-tick count (on the view's one-second timer).
    void OnTipTick();
    CString GetSelectedSlot() const;
    bool IsSlotEnabled(const CString& StrName) const;
    bool IsTipShown() const;
    bool IsSlotGroupShown() const;
    void ShowSlotGroup(bool bShow);
    const CTime& GetChosenDate() const { return m_Chosen; }
    const CTime& GetLatestDate() const { return m_Latest; }
    bool IsTodayMode() const { return m_bToday; }
    DuiLib::CControlUI* Find(LPCTSTR pszName) const { return m_PaintManager.FindControl(pszName); }
    void ShowTip(bool bShow);

    CTime Now() const;
    static CTime Midnight(const CTime& t);
    static bool IsTradeDay(const CTime& Day);
    CTime PrevTradeDay(const CTime& Day) const;
    CTime NextTradeDay(const CTime& Day) const;

private:
    void SelectSlot(const CString& StrName);
    void OnDateClick();

    ISinkWarZoneConditonTab* m_pSink = nullptr;
    CIoViewWarZone* m_pView;
    CTime m_Chosen;
    CTime m_Latest;
    CTime m_NextOpen;
    bool m_bAutoSelected = false;
    bool m_bToday = false;
    int m_iTipTicks = 0;
};

class CWarZoneConditonTab : public CWarZoneCom, public ISinkWarZoneConditonTab {
public:
    using CWarZoneCom::CWarZoneCom;
    ~CWarZoneConditonTab() override;
    void Create() override;
    void SetRect(const CRect& rc) override;
    void OnPublicConfig(const zvq_cloudengine::T_WarZonePublicConfig& Config) override;
    void OnTimer(UINT_PTR nId) override;
    void ShowUpdateTips(bool bFixTips, bool bCountdown) override;
    void SetUpdateCountdown(const CString& StrText) override;
    void OnUiEvent(T_WarZoneUiEvent Event) override;
    CWarZoneConditonTabUI* GetWindow() const { return m_pWnd; }
    void OnWindowGone() { m_pWnd = nullptr; }

private:
    void OnDate(const T_WarZoneUiEvent& Event);
    void OnPrevDay(const T_WarZoneUiEvent& Event);
    void OnNextDay(const T_WarZoneUiEvent& Event);
    void OnSlot(const T_WarZoneUiEvent& Event);
    void Changed();

    CWarZoneConditonTabUI* m_pWnd = nullptr;
    std::map<CString, void (CWarZoneConditonTab::*)(const T_WarZoneUiEvent&)> m_mapHandlers;
};

// ---- the line strip ----------------------------------------------------------------------------

class ISinkWarZoneLineTab {
public:
    virtual ~ISinkWarZoneLineTab() = default;
    virtual void OnUiEvent(T_WarZoneUiEvent Event) = 0;
};

class CWarZoneLineTabUI : public DuiLib::CXMLWnd {
public:
    explicit CWarZoneLineTabUI(LPCTSTR pszLayout) : CXMLWnd(pszLayout) {}
    void SetSink(ISinkWarZoneLineTab* pSink) { m_pSink = pSink; }
    // Rebuilds the period tabs when the mode changed.
    void SetMode(const CString& StrMode, const zvq_cloudengine::T_WarZonePublicConfig& Config);
    void SelectTab(const CString& StrName);
    const std::vector<CString>& GetTabNames() const { return m_aNames; }
    void SetStatusTexts(const CString& StrZone, const CString& StrBlock);
    void SetZoneText(const CString& s);
    void SetBlockText(const CString& s);
    CString GetText(LPCTSTR pszName) const;

    void Notify(DuiLib::TNotifyUI& msg) override;
    void OnFinalMessage(HWND hWnd) override;
    DuiLib::UILIB_RESOURCETYPE GetResourceType() const override { return DuiLib::UILIB_ZIPRESOURCE; }
    LPCTSTR GetResourceID() const override { return MAKEINTRESOURCE(2601); }

private:
    ISinkWarZoneLineTab* m_pSink = nullptr;
    CString m_StrMode;
    bool m_bModeSet = false;
    std::vector<CString> m_aNames;
};

class CWarZoneLineTab : public CWarZoneCom, public ISinkWarZoneLineTab {
public:
    using CWarZoneCom::CWarZoneCom;
    ~CWarZoneLineTab() override;
    void Create() override;
    void SetRect(const CRect& rc) override;
    void OnPublicConfig(const zvq_cloudengine::T_WarZonePublicConfig& Config) override;
    void OnWarZoneRecord(const zvq_cloudengine::T_WarZoneRecord& Record) override;
    void SetRotationText(T_WarZoneUiEvent Event) override;
    void OnUiEvent(T_WarZoneUiEvent Event) override;
    CWarZoneLineTabUI* GetWindow() const { return m_pWnd; }
    void OnWindowGone() { m_pWnd = nullptr; }
    bool HasHandler(const CString& StrName) const { return m_setHandlers.count(StrName) != 0; }
    // Rotating sectors among a list.
    static int CountRotating(const std::deque<zvq_cloudengine::T_WarZoneSector>& aSectors, const wchar_t* pszCode);
    static bool IsRotatingTips(const CString& StrTips);

private:
    CWarZoneLineTabUI* m_pWnd = nullptr;
    std::set<CString> m_setHandlers;
};

// ---- the method strip --------------------------------------------------------------------------

class ISinkWarZoneStrategyMechod {
public:
    virtual ~ISinkWarZoneStrategyMechod() = default;
    virtual void OnTabClick(const CString& StrName) = 0;
};

class CWarZoneStrategyMechodUI : public DuiLib::CXMLWnd {
public:
    struct T_Tab {
        CString title;
        CString code;
    };
    explicit CWarZoneStrategyMechodUI(LPCTSTR pszLayout) : CXMLWnd(pszLayout) {}
    void SetSink(ISinkWarZoneStrategyMechod* pSink) { m_pSink = pSink; }
    void SetMethodTabs(const std::vector<T_Tab>& aTabs);
    void SelectMethodTab(const CString& StrName, bool bTrigger);
    DuiLib::COptionUI* FindTab(const CString& StrName) const;
    int GetTabCount() const;

    void Notify(DuiLib::TNotifyUI& msg) override;
    void OnFinalMessage(HWND hWnd) override;
    DuiLib::UILIB_RESOURCETYPE GetResourceType() const override { return DuiLib::UILIB_ZIPRESOURCE; }
    LPCTSTR GetResourceID() const override { return MAKEINTRESOURCE(2601); }

private:
    ISinkWarZoneStrategyMechod* m_pSink = nullptr;
};

class CWarZoneStrategyMechod : public CWarZoneCom, public ISinkWarZoneStrategyMechod {
public:
    using CWarZoneCom::CWarZoneCom;
    ~CWarZoneStrategyMechod() override;
    void Create() override;
    void SetRect(const CRect& rc) override;
    void OnPublicConfig(const zvq_cloudengine::T_WarZonePublicConfig& Config) override;
    void SetSectorsParam(zvq_cloudengine::T_WarZoneSectorsParam& Param) override;
    void OnTabClick(const CString& StrName) override;
    CWarZoneStrategyMechodUI* GetWindow() const { return m_pWnd; }
    void OnWindowGone() { m_pWnd = nullptr; }

private:
    CWarZoneStrategyMechodUI* m_pWnd = nullptr;
};

// ---- a grid panel's common parts ---------------------------------------------------------------

// What the three grid panels share: the grid and its two bars, the header sort, the stripes,
// the merchandise of each row and the walk over the rows.
class CWarZoneGridCom : public CWarZoneCom {
public:
    using CWarZoneCom::CWarZoneCom;
    CGridCtrlSysUI& GetGrid() { return m_Grid; }
    int GetSortColumn() const { return m_iSortColumn; }
    bool IsDescending() const { return m_bDescending; }
    void OnSkinNotify(const E_SkinFaceUpdate& eKind) override;
    // The rows' merchandise in their order, and the one after (before) a given one.
    CMerch* GetNextMerch(CMerch* pMerch, bool bPrev) override;
    bool GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs) override;

protected:
    void CreateGrid(UINT nGridId, UINT nVertId, bool bResultGrid);
    void PlaceGrid(const CRect& rcGrid, int iBarRight, int iBarBottom);
    void Stripe();
    void Renumber();
    void SortBy(int iCol);
    // The row's merchandise; the code column's item data names it.
    virtual CMerch* RowMerch(int iRow) const;
    CString RowCode(int iRow, int iCol) const;
    void SetRowCode(int iRow, int iCol, const CString& StrCode);
    CMerch* NextMerch(CMerch* pMerch, bool bPrev);
    void RecolourNames(int iCol);

    CGridCtrlSysUI m_Grid;
    CXScrollBar m_BarVert;
    CXScrollBar m_BarHorz;
    bool m_bDescending = true;
    int m_iSortColumn = -1;
    std::vector<std::unique_ptr<CString>> m_aCodes;  // the item data's texts
};

// ---- the status tables -------------------------------------------------------------------------

class CWarZoneStatus : public CWarZoneGridCom {
public:
    using CWarZoneGridCom::CWarZoneGridCom;
    ~CWarZoneStatus() override;
    void Create() override;
    void SetRect(const CRect& rc) override;
    void SetStatusKind(int iKind) override { m_iKind = iKind; }
    int GetKind() const { return m_iKind; }
    void OnPublicConfig(const zvq_cloudengine::T_WarZonePublicConfig& Config) override;
    void OnWarZoneRecord(const zvq_cloudengine::T_WarZoneRecord& Record) override;
    void OnSectorSignal(zvq_cloudengine::T_WarZoneSectorSignal Signal) override;
    void OnRealtimePrice(CMerch* pMerch, const T_QuotePushFlag* pFlags) override;
    void CollectAttendMerchs(std::map<CMerch*, int>& mapMerchs) override;
    void GetRotationCount(int* pCount) override;
    void OnGridClick(int iRow, int iCol) override;
    void OnGridDblClick(int iRow, int iCol, bool bStatusGrid) override;
    void OnGridRClick(int iRow, int iCol) override;
    void OnUserBlockChanged() override;

    void BuildStatusHeader();
    void FillStatusRows();
    // The quote of a sector code: the merchandise of its block information.
    static CMerch* QuoteOf(const CString& StrCode);
    bool IsHeaderChecked(int iCol);

protected:
    CMerch* RowMerch(int iRow) const override;

private:
    std::deque<zvq_cloudengine::T_WarZoneSector>& Sectors();
    std::map<CString, bool>& Checks();
    bool FromXml() const;
    void SyncHeaderTick();
    void FitColumns();
    void RefreshPrices(bool bPrice, bool bChange);
    void WriteRowPrices(int r, CMerch* pQuote, bool bPrice, bool bChange);

    int m_iKind = 0;
};

// ---- the sector-stock grid ---------------------------------------------------------------------

class ISinkWarZoneResult {
public:
    virtual ~ISinkWarZoneResult() = default;
    virtual void OnUiEvent(T_WarZoneUiEvent Event) = 0;
};

// The strategy tabs, the two stock filters and the compound-sort button above the grid.
class CWarZoneResultUI : public DuiLib::CXMLWnd {
public:
    explicit CWarZoneResultUI(LPCTSTR pszLayout) : CXMLWnd(pszLayout) {}
    void SetSink(ISinkWarZoneResult* pSink) { m_pSink = pSink; }
    void SetTabs(const CString& StrMode, const CString& StrPeriod);
    void SelectTab(const CString& StrName);
    void SelectTabByName(T_WarZoneUiEvent Event);
    void SetStCheck(bool bCheck, bool bTrigger);
    void SetReadyCheck(bool bCheck, bool bTrigger);
    int GetTabCount() const { return m_iTabCount; }
    DuiLib::CControlUI* Find(LPCTSTR pszName) const { return m_PaintManager.FindControl(pszName); }

    void Notify(DuiLib::TNotifyUI& msg) override;
    void OnFinalMessage(HWND hWnd) override;
    DuiLib::UILIB_RESOURCETYPE GetResourceType() const override { return DuiLib::UILIB_ZIPRESOURCE; }
    LPCTSTR GetResourceID() const override { return MAKEINTRESOURCE(2601); }

private:
    DuiLib::CContainerUI* TabLayout() const;

    ISinkWarZoneResult* m_pSink = nullptr;
    int m_iTabWidth = 133;
    int m_iTabHeight = 20;
    int m_iTabGap = 5;
    std::map<CString, int> m_mapTabIndex;
    CString m_StrLastOther;
    CString m_StrLastRotate;
    CString m_StrLayoutName = L"NewTabs";
    int m_iTabCount = 0;
};

class CWarZoneResult : public CWarZoneGridCom, public ISinkWarZoneResult, public ISinkWarZoneResultSort {
public:
    // One built column.
    struct T_Column {
        CString title;
        CString code;
        bool checkbox = false;
    };
    using CWarZoneGridCom::CWarZoneGridCom;
    ~CWarZoneResult() override;
    void Create() override;
    void SetRect(const CRect& rc) override;
    void OnPublicConfig(const zvq_cloudengine::T_WarZonePublicConfig& Config) override;
    void OnSectorsResult(const zvq_cloudengine::T_WarZoneSectorsResult& Result) override;
    void OnStockSignal(zvq_cloudengine::T_WarZoneStockSignal Signal) override;
    void CollectAttendMerchs(std::map<CMerch*, int>& mapMerchs) override;
    void OnRealtimePrice(CMerch* pMerch, const T_QuotePushFlag* pFlags) override;
    void OnGridClick(int iRow, int iCol) override;
    void OnGridDblClick(int iRow, int iCol, bool bStatusGrid) override;
    void OnGridRClick(int iRow, int iCol) override;
    void OnUserBlockChanged() override;

    void OnUiEvent(T_WarZoneUiEvent Event) override;
    void SetSortSelection(T_WarZoneSortSelection Selection, bool bConfirmed) override;
    void GetSortSelection(T_WarZoneSortSelection& Selection) override;

    std::vector<T_Column> BuildColumns();
    void BuildHeader();
    void FillRows();
    void BindStrip();
    int ColumnOf(const CString& StrCode) const;
    CWarZoneResultUI* GetStrip() const { return m_pStrip; }
    void OnStripGone() { m_pStrip = nullptr; }
    // Opens the compound-sort dialog modally (tests replace it).
    virtual void OpenCompoundSort();

private:
    void OnStrategyChoice(const T_WarZoneUiEvent& Event);
    void OnIncludeSt(const T_WarZoneUiEvent& Event);
    void OnIncludeStandby(const T_WarZoneUiEvent& Event);
    void OnCompoundSort(const T_WarZoneUiEvent& Event);
    void RebuildMerchRows();
    void ApplySortSpec();

    CWarZoneResultUI* m_pStrip = nullptr;
    std::map<CString, void (CWarZoneResult::*)(const T_WarZoneUiEvent&)> m_mapHandlers;
    std::set<CString> m_setCheckCodes;
    std::map<int, CString> m_mapCheckTitles;
    std::map<CString, int> m_mapColumnOfCode;
    std::map<int, CString> m_mapCodeOfColumn;
    std::set<CString> m_setTabsSeen;
    std::map<CString, bool> m_mapSortSpec;
    std::map<CMerch*, int> m_mapMerchRow;  // where each merchandise's row stands
};

// ---- the strategy sell-signal panel ------------------------------------------------------------

class ISinkWarZoneStrategy {
public:
    virtual ~ISinkWarZoneStrategy() = default;
    virtual void OnUiEvent(T_WarZoneUiEvent Event) = 0;
};

class CWarZoneStrategyUI : public DuiLib::CXMLWnd {
public:
    explicit CWarZoneStrategyUI(LPCTSTR pszLayout) : CXMLWnd(pszLayout) {}
    void SetSink(ISinkWarZoneStrategy* pSink) { m_pSink = pSink; }
    void RebuildComboIndex();
    void SetMonitorChecks(bool bHour, bool bLong, bool bTrigger);
    void SetHourCheck(bool bCheck, bool bTrigger);
    void SetLongCheck(bool bCheck, bool bTrigger);
    void ShowHourMonitor(bool bShow);
    void ShowLongMonitor(bool bShow);
    bool GetCheck(LPCTSTR pszName) const;
    bool IsShown(LPCTSTR pszName) const;
    DuiLib::CControlUI* Find(LPCTSTR pszName) const { return m_PaintManager.FindControl(pszName); }

    void Notify(DuiLib::TNotifyUI& msg) override;
    void OnFinalMessage(HWND hWnd) override;
    DuiLib::UILIB_RESOURCETYPE GetResourceType() const override { return DuiLib::UILIB_ZIPRESOURCE; }
    LPCTSTR GetResourceID() const override { return MAKEINTRESOURCE(2601); }

private:
    ISinkWarZoneStrategy* m_pSink = nullptr;
    std::map<CString, int> m_mapComboIndex;
    int m_iClickCount = 0;
};

class CWarZoneStrategy : public CWarZoneGridCom, public ISinkWarZoneStrategy, public ISinkListSellTip {
public:
    enum {
        kSellColumnCount = 6,
        kSellFixedRows = 1,
        kSellFixedColumns = 3,
        kSellRowNumberWidth = 50,
        kSellTimeWidth = 200,
        kSellTimeColumn = 4,
        kTipWidth = 350,
    };
    using CWarZoneGridCom::CWarZoneGridCom;
    ~CWarZoneStrategy() override;
    void Create() override;
    void SetRect(const CRect& rc) override;
    void OnPublicConfig(const zvq_cloudengine::T_WarZonePublicConfig& Config) override;
    void SetPositionParam(zvq_cloudengine::T_WarZonePositionParam& Param) override;
    void OnStrategyRecord(const zvq_cloudengine::T_WarZoneStrategyRecord& Record) override;
    void OnStrategyRecordWarn(const zvq_cloudengine::T_WarZoneStrategyRecordWarn& Warn) override;
    void OnTimer(UINT_PTR nId) override;
    void CheckUpdateDue(bool* pDue) override;
    void OnGridClick(int iRow, int iCol) override;
    void OnGridDblClick(int iRow, int iCol, bool bStatusGrid) override;
    void OnGridRClick(int iRow, int iCol) override;
    void OnUserBlockChanged() override;

    void OnUiEvent(T_WarZoneUiEvent Event) override;
    void OnItemActivate(CListSellTip* pList, const CString& StrSymbol) override;
    void OnHide(CListSellTip* pList) override;

    bool IsViewingToday() const;
    bool IsTradingHours() const;
    CListSellTip* GetHourList() const { return m_pHourList; }
    CListSellTip* GetLongList() const { return m_pLongList; }
    CWarZoneStrategyUI* GetStrip() const { return m_pStrip; }
    void OnStripGone() { m_pStrip = nullptr; }
    CGridCtrlSysUI& GetSellGrid() { return m_Grid; }

private:
    void OnMonitor(const T_WarZoneUiEvent& Event);
    void OnNothing(const T_WarZoneUiEvent&) {}
    void ShowList(CListSellTip* pList, bool bShow);

    std::map<CString, void (CWarZoneStrategy::*)(const T_WarZoneUiEvent&)> m_mapHandlers;
    CWarZoneStrategyUI* m_pStrip = nullptr;
    CListSellTip* m_pHourList = nullptr;
    CListSellTip* m_pLongList = nullptr;
    // The last second of the clock the switch times were looked at, so a late tick still
    // switches once the clock has crossed a switch time.
    int64_t m_iLastSwitchCheck = -1;
};
