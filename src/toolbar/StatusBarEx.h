// The status bar along the bottom of the main window. It paints its whole client area
// itself (the indicator panes never show): a ticker of 16 merchandise slots in 4 groups of
// 4 that rotate, the search edit that opens the keyboard spirit, and at the right end the
// recent-merchandise, alarm-switch and connection icons. It keeps the connection status
// text with its balloon notices and announces alarms of the alarm centres.
#pragma once

#include "afx.h"
#include "afxext.h"
#include "afxframe.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/SpecialCEdit.h"
#include "ctrlpack/XTipWnd.h"
#include "dialog/alarm/AlarmCenter.h"
#include "quotemodel/UiNotify.h"

#include <map>

namespace Gdiplus {
class Image;
}
class CMerch;
class CMainFrame;
class CAbsCenterManager;

// One merchandise entry of the ticker.
struct T_StatusBarMerch {
    CString m_StrName;
    int m_iMarketId = 1;
    CString m_StrCode = L"600000";
    int m_iHide = 1;            // on entries 0, 4, 8, 12: hides the whole group
    CMerch* m_pMerch = nullptr; // resolved from market and code; not owned
};

enum { kStatusMerchCount = 16 };

// The process-wide default entries, built at start-up.
const T_StatusBarMerch* GetDefaultStatusMerchs();

// One ticker slot or icon area.
struct T_StatusArea {
    CRect m_rect;
    class CStatusBarEx* m_pOwner = nullptr;
    CString m_StrName;
    CString m_StrPrice;
    CString m_StrChange;
    CString m_StrPercent;
    bool m_bHovered = false;
    HCURSOR m_hCursor = nullptr;
};

class CStatusBarEx : public CStatusBar, public CAlarmNotify, public IUiNotifyMsg {
    DECLARE_DYNAMIC(CStatusBarEx)
public:
    enum {
        kTimerHeartbeat = 452136,
        kTimerRotate = 45215,
        kHeartbeatMs = 55,
        kSearchEditId = 5066,
        kMinHeight = 30,
        kMsgHotKeyResult = 0x600,
        kMsgHotKeyDone = 0x642,
        kMsgSearchButton = 0x658,
        kMsgSearchFocusCheck = 0x8000 + 0x658,  // WM_APP: where the focus went from the box
        kNoGroup = 4,
        kNoticeQuote = 1,
        kNoticeNews = 2,
        kSlotWidth = 240,
        kTickerRebuildTicks = 17,  // every 18th heartbeat, about a second
    };

    CStatusBarEx();
    ~CStatusBarEx() override;

    // ---- the frame's calls ----
    void Start();
    // Ends the session's data: the ticker no longer follows its prices and its realtime
    // registration is dropped. The timers run on (the bar keeps showing the connection) and
    // the alarm listener stays until the bar goes.
    void Stop();
    bool IsStarted() const { return m_bRunning; }
    void RebuildTicker();
    // The newest records of the Shanghai and Shenzhen markets (0, 1000) from the center
    // manager's record lists: a later or changed one is kept and the bar repainted.
    void RefreshLatestRecords();
    // The newest record kept of market 0 or 1000; false when none came yet.
    bool GetLatestRecord(int iMarketId, T_MarketRecord& Record) const;
    void ShowReconnectNotice();
    // A server serves again: the reconnection notice, if it still shows, goes.
    void ClearReconnectNotice();
    void ShowUnstableNotice();
    int ShowAlarmDialog(bool bShow);
    void ToggleOptionAlarmDialog(bool bShow);
    void ToggleOptionMonitorDialog(bool bShow);
    void ToggleFutureIndexAlarmDialog(bool bShow);
    // The indicator prompt above the bar's right end, showing the text: the frame's one while
    // it is open, else a new one that the frame keeps. False when none can be made.
    bool ShowIndexPrompt(const CString& StrText);
    // A "系统公告" item: its page, or its text with the addresses as links, in the
    // announcement dialog. False when the dialog cannot be made.
    static BOOL ShowAnnouncement(const CString& StrTitle, const CString& StrUrl, const CString& StrText);

    // ---- the keyboard spirit's calls ----
    void GetMerchEditRect(CRect& rect) const { rect = m_rcEdit; }
    void SetMerchEditText(const CString& StrText);
    // The search box is the keyboard spirit's entry: typing opens the frame's spirit right
    // above it, listing what the box's text finds; Up and Down move in the list, Enter opens
    // the chosen entry (through the frame, as the spirit does), Escape closes the list, and
    // the list goes when the focus leaves the box for anything but the list. A key the box
    // took returns true.
    bool HandleSearchKey(const MSG& Msg);
    // The spirit the box opened, while it is open.
    CWnd* GetSearchSpirit() const;

    // ---- the merchandise list ----
    bool LoadMerchXml();
    bool SaveMerchXml();
    void SetMerchEntry(int iPos, const T_StatusBarMerch& Entry);
    void ShowMerchSettings();
    // Takes the entries and period a settings dialog returned (OK): applies every entry,
    // saves the list once and restarts the rotation with the new period.
    void ApplyMerchSettings(const T_StatusBarMerch* pEntries, int iSeconds);

    // ---- connection ----
    void UpdateConnectionStatus();
    void RefreshSignalLevel();
    static CString FormatDuration(DWORD dwSeconds);

    // ---- ticker ----
    void CollectTickerMerchs(CArray<CMerch*, CMerch*>& aMerchs);
    void AttendTickerMerchs(const CArray<CMerch*, CMerch*>& aMerchs);
    void RotateGroup();
    void OnHeartbeat();
    // What the bar paints, as values: the heartbeat repaints only when it changed. Compared at
    // every heartbeat without building or copying anything; taken at each paint.
    struct T_DrawnState {
        bool bTaken = false;
        int iGroup = 0, iSignal = 0, iEditLeft = 0, iEditRight = 0;
        bool bConnected = false, bStale = false, bAlarm = false;
        struct T_Slot {
            int iLeft = 0, iRight = 0;
            bool bHovered = false;
            CString StrName, StrPrice, StrChange, StrPercent;
        } aSlots[4];
    };
    bool DrawnStateChanged() const;
    void TakeDrawnState(T_DrawnState& State) const;
    void OpenTickerChart(int iSlot);

    // Listens to the document's alarm centres (again when a centre came after Start).
    void RegisterAlarmCentres();

    // ---- CAlarmNotify ----
    void OnAlarmChanged(void* pValue, int iCode, int iKind) override;
    void OnMerchAlarm(CMerch* pMerch, const CString& StrText, int iKind, int iCycle) override;
    void OnArbitrageAlarm(CArbitrage* pArbitrage, const CString& StrText) override;
    void OnAlarmsReloaded() override {}
    void OptSysAlarm(const T_OptAlarmContract* pContracts, int iCount) override;

    // ---- IUiNotifyMsg ----
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- state the tests read ----
    const T_StatusBarMerch& GetEntry(int i) const { return m_aEntries[i]; }
    const T_StatusArea& GetSlot(int i) const { return m_aSlots[i]; }
    const CRect& GetEditRect() const { return m_rcEdit; }
    const CRect& GetConnectionRect() const { return m_areaConnect.m_rect; }
    const CRect& GetAlarmRect() const { return m_areaAlarm.m_rect; }
    const CRect& GetRecentRect() const { return m_areaRecent.m_rect; }
    const CRect& GetImRect() const { return m_areaIm.m_rect; }
    int GetCurrentGroup() const { return m_iCurrentGroup; }
    int GetRotateSeconds() const { return m_iRotateSeconds; }
    bool IsPaused() const { return m_bPause; }
    bool IsReadOnly() const { return m_bReadOnly; }
    bool IsDirty() const { return m_bDirty; }
    int GetSignalLevel() const { return m_iSignalLevel; }
    bool IsQuoteConnected() const { return m_bQuoteConnected; }
    bool AreQuotesStale() const { return m_bQuotesStale; }
    bool IsNewsConnected() const { return m_bNewsConnected; }
    const CString& GetStatusText() const { return m_StrStatus; }
    int GetNoticeCount(int iKey) const;
    CSpecialCEdit& GetSearchEdit() { return m_editSearch; }
    bool IsAlarmRegistered() const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // The balloon notices (header, body, icon kind 1 information, 2 warning, 3 error, at a
    // screen point); the balloon on screen closes first.
    virtual void ShowBalloon(const CString& StrHeader, const CString& StrBody, int iIcon, CPoint ptScreen);
    // The settings dialog: true (OK) with the user's entries and period.
    virtual bool RunMerchSettingsDialog(T_StatusBarMerch* pEntries, int& iSeconds);
    // The signal level of the quote connection, 0..3, from the newest ping of the servers.
    virtual int MeasureSignalLevel() const;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnHotKeyResult(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHotKeyDone(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSearchButton(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSearchTextChanged();
    afx_msg void OnSearchFocus() {}
    afx_msg void OnSearchKillFocus();
    afx_msg LRESULT OnSearchFocusCheck(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void LoadSkinImages();
    void FreeSkinImages();
    void RecalcLayout();
    void DrawTickerSlot(CDC& dc, T_StatusArea& Slot);
    void DrawIcon(CDC& dc, const CRect& rcArea, Gdiplus::Image* pReference, Gdiplus::Image* pImage);
    void InvalidateBarRegions();
    void HandleAreaClick(CPoint point);
    void ShowRecentMerchDialog();
    void OpenKeyboardSpirit();
    void OpenSearchSpirit();
    void ApplySearchColours();
    void ResolveEntryNames();
    void UnregisterAlarmCentres();
    void ShowAlarmBalloon(const CString& StrBody);
    CPoint ConnectionBalloonPoint() const;
    bool IsMainWindowMinimised() const;
    int SlotUnder(CPoint point) const;
    void StartRotation();
    CAbsCenterManager* GetCenter() const;

    T_StatusArea m_aSlots[kStatusMerchCount];
    T_StatusBarMerch m_aEntries[kStatusMerchCount];
    int m_iCurrentGroup = 0;
    int m_iRotateSeconds = 5;
    bool m_bPause = false;
    bool m_bTracking = false;
    CPoint m_ptLastMouse{-1, -1};
    bool m_bRunning = false;
    bool m_bQuoteConnected = false;
    bool m_bQuotesStale = false;  // quote servers named, none serving: the ticker's prices are not live
    bool m_bNewsConnected = false;
    int m_iSignalLevel = 0;
    int m_iSignalTicks = 0;
    int m_iStatusTicks = 0;
    int m_iTickerTicks = 0;
    std::map<int, int> m_mapNoticeCounts;
    std::map<int, T_MarketRecord> m_mapLatestRecords;  // by market id
    CString m_StrStatus;
    T_DrawnState m_Painted;  // what the last paint drew
    // Only a list file that says so is read only: the user's own changes are saved.
    bool m_bReadOnly = false;
    bool m_bDirty = false;   // the user changed the list since it was last saved
    bool m_bAttended = false;

    CSpecialCEdit m_editSearch;
    bool m_bSettingEditText = false;  // SetMerchEditText at work
    HWND m_hSearchSpirit = nullptr;   // the spirit the box opened
    CRect m_rcEdit;
    CFont m_fontEdit;
    T_StatusArea m_areaConnect, m_areaAlarm, m_areaRecent, m_areaIm;
    CXTipWnd m_tip;

    Gdiplus::Image* m_pImgAlarmOn = nullptr;
    Gdiplus::Image* m_pImgAlarmOff = nullptr;
    Gdiplus::Image* m_pImgLevel[4] = {};
    Gdiplus::Image* m_pImgDisconnected = nullptr;
    Gdiplus::Image* m_pImgRecent = nullptr;
    Gdiplus::Image* m_pImgSearch = nullptr;
};
