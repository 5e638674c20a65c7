// The quote list. For now the frame needs its kind, the column-scheme switch of the
// commands 46080-46100 and automatic page turning; the list itself (columns, tabs, paging)
// comes with the quote lists.
#pragma once

#include "centerhub/ReportScheme.h"
#include "ioview/base/IoViewBase.h"

#include <map>

class CIoViewReport : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewReport)
public:
    IOVIEW_PLAIN_OPERATIONS()

    // Column schemes 0 to 20 (one per command 46080-46100).
    enum { kHeaderSchemeCount = 21 };
    // Automatic page turning: its timer, the tick, the period's bounds and start value.
    enum : UINT { kTimerAutoPage = 5000, kAutoPageTickMs = 1000 };
    enum { kAutoPageMin = 4, kAutoPageMax = 60, kAutoPageDefault = 8 };

    CIoViewReport() = default;

    // A column scheme of the lists: its name and columns.
    struct T_HeaderScheme {
        CString m_StrName;
        CArray<T_HeadInfo, const T_HeadInfo&> m_aHeadInfos;
    };
    // The schemes of all lists by id, made on first use with the default scheme (id -1,
    // no name, no columns of its own). UI thread only.
    static std::map<int, T_HeaderScheme>& GetHeaderSchemeMap();

    // Switches the list to another column scheme; nothing when the id is unchanged or
    // unknown. Returns whether it switched.
    bool SetHeaderSchemeId(int iId);
    int GetHeaderSchemeId() const { return m_iHeaderSchemeId; }

    // Scheme 9 lists the user's own block: switch to that display, then lay the list out again.
    void SwitchToUserBlockDisplay() { m_bUserBlockDisplay = true; }
    bool IsUserBlockDisplay() const { return m_bUserBlockDisplay; }
    void RelayoutList();

    // The page-turn period in seconds, one for all lists: the etc configuration's
    // "IoViewReport"/"autoPagePeriod" (read on every call, clamped to 4..60, a text that is
    // not a number reads as 4) when present, else the value held in the process (8 at start).
    static int GetAutoPagePeriod();
    // Clamps to 4..60 and keeps it; writes it to the etc configuration only when it changed.
    static void SetAutoPagePeriod(int iSeconds);
    // With bAsk the user is asked first, and any answer but yes stops paging instead.
    // Otherwise the period is taken and the page timer runs with a 1 s tick.
    void StartAutoPage(int bAsk);
    void StopAutoPage();
    bool IsAutoPaging() const { return m_iAutoPagePeriod > 0; }
    int GetAutoPageCountdown() const { return m_iAutoPageCountdown; }

protected:
    // The question before paging starts (IDYES to start).
    virtual int AskStartAutoPage();
    // One page forward when the countdown ends (the list's paging comes with the list).
    virtual void TurnAutoPage() {}
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    int m_iHeaderSchemeId = 0;
    bool m_bUserBlockDisplay = false;
    int m_iAutoPagePeriod = 0;  // 0: not paging
    int m_iAutoPageCountdown = 0;
};
