// The "热点战区" view: the sector-rotation analysis of the assessment service. A host of seven
// panels (the method strip on the left, the condition bar, the line strip, the war-zone and
// sector status tables, the sector-stock grid and the strategy sell-signal panel). It owns the
// request state the panels edit, keeps the last data of each kind, routes window events,
// timers and notifications to the panels and talks to the war-zone cloud client. Panels never
// send requests: they edit the view's records and fire named events, and the refresh guard
// sends what changed in one batch. UI thread only; the cloud client reaches the view only
// through the entry points of its message bridge.
#pragma once

#include "centerhub/UserBlockManager.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/warzone/WarZoneCom.h"
#include "ioview/warzone/WarZoneMessages.h"
#include "ioview/warzone/WarZoneRecords.h"
#include "ioview/warzone/WarZoneSortSelection.h"

#include <map>
#include <memory>
#include <string>

class CDlgLoadingShade;
class CMPIChildFrame;
class CGmtTime;
class TiXmlElement;

class CIoViewWarZone : public CIoViewBase, public zvq_cloudengine::CWarZoneViewPort, public CObserverUserBlock {
    DECLARE_DYNCREATE(CIoViewWarZone)
public:
    // Panel names: the keys of the panel map.
    static const wchar_t* const kComLeft;          // "左侧标签"
    static const wchar_t* const kComCondition;     // "条件标签"
    static const wchar_t* const kComLine;          // "线性标签"
    static const wchar_t* const kComZoneStatus;    // "战区状态"
    static const wchar_t* const kComSectorStatus;  // "板块状态"
    static const wchar_t* const kComResult;        // "板块结果集"
    static const wchar_t* const kComStrategy;      // "策略结果集"

    enum : UINT {
        kGridStatus = 20010,
        kGridResult = 20011,
        kGridStrategy = 20012,
        kCmdMoreSelect = 1026,
        kTimerDrain = 1, kTimerDrainMs = 5,
        kTimerSecond = 3, kTimerSecondMs = 1000,
        kTimerShade = 4, kTimerShadeMs = 4000,
        kTimerAutoCheck = 5, kTimerAutoCheckMs = 5000,
        kTimerIdle = 6, kTimerIdleMs = 10000,
        kTimerCountdown = 7, kTimerCountdownMs = 1000,
        kAutoRefreshSeconds = 300,
    };

    // One named event's handler.
    class CEventDelegate {
    public:
        using Handler = void (CIoViewWarZone::*)(T_WarZoneEvent*);
        CEventDelegate(CIoViewWarZone* pView, Handler pHandler) : m_pView(pView), m_pHandler(pHandler) {}
        void Invoke(T_WarZoneEvent* pEvent) const { (m_pView->*m_pHandler)(pEvent); }

    private:
        CIoViewWarZone* m_pView;
        Handler m_pHandler;
    };

    CIoViewWarZone();
    ~CIoViewWarZone() override;

    // ---- what the panels call -----------------------------------------------------------------
    // Runs a named event (showing the loading shade first); an unknown name does nothing.
    void FireEvent(const CString& StrName, T_WarZoneEvent* pEvent);
    // Registers a handler; a name already there keeps its first one.
    void AddEvent(const CString& StrName, CIoViewWarZone* pView, CEventDelegate::Handler pHandler);
    void ShowLoadingShade();
    void HideLoadingShade();
    // Opens the merchandise in a K-line page with the rotation banner (cycle 0 daily, 1 hourly).
    virtual void OpenMerchChart(CMerch* pMerch, int iCycle, const CString& StrLabel);
    // The row menu of a merchandise at the cursor, its commands going to the main frame;
    // "删除自选股" in it when the watch list holds the merchandise.
    virtual void ShowMerchMenu(CMerch* pMerch);
    // Rebuilds the attended merchandise from all panels and asks for their prices.
    void UpdateAttendMerchs();
    void SetFocusPanel(CWarZoneCom* pCom) { m_pFocusCom = pCom; }
    CWarZoneCom* GetFocusPanel() const { return m_pFocusCom; }
    // The market clock: the center manager's server time, else the local clock.
    virtual CGmtTime GetNowTime() const;
    // The panel of that name; a shared do-nothing panel for any other name.
    std::shared_ptr<CWarZoneCom> GetCom(const CString& StrName);
    // "#RRGGBB" as a Windows colour; 0 for an empty text.
    static COLORREF ColorFromHex(const CString& StrHex);
    // The merchandise of a code such as "600000.SS"; null without a center manager.
    CMerch* FindMerchBySymbol(const CString& StrSymbol) const;
    // The colour of the user block that holds the merchandise, when it has one of its own.
    static bool GetUserBlockColor(CMerch* pMerch, COLORREF& clr);
    static bool IsInUserBlock(CMerch* pMerch);
    void SetCurrentMerch(CMerch* pMerch);

    // ---- the refresh guard --------------------------------------------------------------------
    // Opening one starts a batch; the outermost one closing builds the parameters from the
    // view and sends the requests whose parameters changed (all of them when forced).
    class CWarZoneRefreshGuard {
    public:
        CWarZoneRefreshGuard(CIoViewWarZone* pView, bool bForce);
        ~CWarZoneRefreshGuard();
        CWarZoneRefreshGuard(const CWarZoneRefreshGuard&) = delete;
        CWarZoneRefreshGuard& operator=(const CWarZoneRefreshGuard&) = delete;
        static int GetNesting();

    private:
        CIoViewWarZone* m_pView;
        bool m_bForce;
    };
    // The request parameters a refresh sends, built from copies of the view's records.
    void BuildParams(zvq_cloudengine::T_WarZoneSectorsParam& Sectors,
                     zvq_cloudengine::T_WarZonePositionParam& Position) const;

    // ---- data from the cloud client (UI thread, through the port's closures and queues) -----
    void OnPublicConfig(const zvq_cloudengine::T_WarZonePublicConfig* pConfig) override;
    void OnWarZoneRecord(const zvq_cloudengine::T_WarZoneRecord* pRecord) override;
    void OnSectorsResult(const zvq_cloudengine::T_WarZoneSectorsResult* pResult) override;
    void OnStrategyRecordResult(const zvq_cloudengine::T_WarZoneStrategyRecord* pRecord) override;
    void OnStrategyRecordWarn(const zvq_cloudengine::T_WarZoneStrategyRecordWarn* pWarn) override;
    // A stock signal for the sector-stock grid; a sector signal for its status table, which
    // also updates the rotation count of the line strip.
    void OnSignalsQueued() override;
    void OnPortStockSignal(const zvq_cloudengine::T_WarZoneStockSignal& Signal) override;
    void OnPortSectorSignal(const zvq_cloudengine::T_WarZoneSectorSignal& Signal, bool bWarZone) override;

    // ---- CIoViewBase ----------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    // A view made without a page element starts as with the default one.
    void DoInitNoXml() override { StartWarZone(); }
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override;
    bool GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs) override;
    BOOL GetStdMenuEnable(MSG* pMsg) override { (void)pMsg; return FALSE; }
    void RequestViewData() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
    void OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) override;
    BOOL IsNeedRealtimePricePushNotify() override { return TRUE; }
    BOOL IsAttendBreedOpenClose(int iBreedId) override { return iBreedId == 0 || iBreedId == 1; }
    void OnBreedOpen(int, int) override {}
    void OnBreedClose(int, int) override {}
    void OnVDataForceUpdate() override { RequestViewData(); }
    COLORREF GetIoViewColor(E_SysColor eSysColor) override;
    bool GetIoViewImageID(const E_SkinImgID& eImgID, int& iImageID) override;
    bool GetOneColor(const E_SkinOneColor& eColor, DWORD& dwColor) override;
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    void OnUserBlockUpdate(int iKind) override;

    // ---- state the panels edit and read -------------------------------------------------------
    std::map<CString, std::shared_ptr<CEventDelegate>> m_mapEvents;
    std::map<CString, std::shared_ptr<CWarZoneCom>> m_mapComs;
    zvq_cloudengine::T_WarZonePublicConfig m_PublicConfig;
    zvq_cloudengine::T_WarZoneSectorsParam m_SectorsParam;
    zvq_cloudengine::T_WarZonePositionParam m_PositionParam;
    zvq_cloudengine::T_WarZoneRecord m_WarZoneRecord;
    zvq_cloudengine::T_WarZoneStrategyRecord m_StrategyRecord;
    zvq_cloudengine::T_WarZoneSectorsResult m_SectorsResult;
    T_WarZoneSortSelection m_CompoundSort;
    bool m_bForceRequest = true;
    bool m_bConfigReceived = false;  // a configuration reply has arrived
    bool m_bConfigSent = false;      // the configuration request could go out
    bool m_bUserActive = false;
    int m_nCountdown = 0;
    bool m_bCountdown = false;
    CRect m_rcWarZoneStatus;
    CRect m_rcSectorStatus;
    bool m_bWarZonesFromXml = false;
    bool m_bBlocksFromXml = false;
    CDlgLoadingShade* m_pShade = nullptr;
    CWarZoneCom* m_pFocusCom = nullptr;
    std::map<CMerch*, int> m_mapAttendMerchs;
    std::map<CString, bool> m_mapWarZoneChecks;
    std::map<CString, bool> m_mapBlockChecks;

    // The named events' handlers.
    void OnChangeStrategyMechod(T_WarZoneEvent* pEvent);
    void OnChangConditonTab(T_WarZoneEvent* pEvent);
    void OnChangeMode(T_WarZoneEvent* pEvent);
    void OnChangeStrategy(T_WarZoneEvent* pEvent);
    void OnChangeStockConditon(T_WarZoneEvent* pEvent);
    void OnChangeBuySellConditon(T_WarZoneEvent* pEvent);

    // The view's timers, callable from tests on a fixed clock.
    void OnAutoRefreshCheck();
    void OnCountdownTick();

protected:
    // Connects to the cloud client, asks for the configuration and starts the timers.
    virtual void StartWarZone();
    // The screening dialog's codes (run modally); false when it found none.
    virtual bool RunMoreSelect(std::set<CString>& aCodes);
    // Whether the cloud client can send now (attached, with an address or the embedded market).
    bool CanReachService();
    // Whether this view is the main frame's active view (the shade shows only then).
    virtual bool IsActiveWarZone();
    // Sends the built parameters through the cloud client.
    virtual void SendRefresh(bool bForce);
    void CreateCom(const CString& StrName);
    void RegisterEvents();
    void LayoutComs(const CRect& rc);
    template <typename F> void ForEachCom(F f)
    {
        for (auto& [name, pCom] : m_mapComs)
            f(*pCom);
    }

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnGridNotify(UINT nId, NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnMoreSelect();
    afx_msg LRESULT OnRunClosure(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    friend class CWarZoneRefreshGuard;

private:
    std::shared_ptr<CWarZoneCom> m_pNullCom;
};
