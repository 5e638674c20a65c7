// What the buy/sell panel and the broker board share: how a broker queue is laid into grid
// cells (numbers or names, spread markers, followed brokers in their colours), the 250 ms
// throttles of bursts of updates, the broker menu and the follow command.
#pragma once

#include "afx.h"
#include "quotemodel/RealtimeLevel2.h"

#include <initializer_list>
#include <map>

class CAbsCenterManager;
class CIoViewBase;
class CWnd;
class TiXmlElement;
class CGridCtrlSys;
class CMerch;
class CNewMenu;

// A burst of level-2 updates reaches the grids at most once per 250 ms; the timer shows the
// burst's last state.
struct HkBrokerThrottle {
    CMerch* pMerch = nullptr;
    DWORD dwTime = 0;
    bool bHasTime = false;
    bool bPending = false;
};
struct HkPriceThrottle {
    DWORD dwTime = 0;
    bool bHasTime = false;
    bool bPending = false;
};

enum : UINT {
    kHkTimerPriceThrottle = 12345,
    kHkTimerBrokerThrottle = 12346,
    kHkThrottleMs = 250,
    kHkCmdFollowBroker = 41002,
    kHkCmdFavBrokers = 41003,
    kHkCmdBrokerNames = 63046,
};
// The colour of a broker followed from the menu (RGB 54, 95, 179).
constexpr COLORREF kHkFollowColor = RGB(54, 95, 179);

// True when the update is to wait: a window is running (or starts now on hWnd's timer).
bool HkPriceThrottled(HkPriceThrottle& T, HWND hWnd);
void HkPriceThrottleReset(HkPriceThrottle& T, HWND hWnd);
void HkPriceThrottleRecord(HkPriceThrottle& T);
bool HkBrokerThrottled(HkBrokerThrottle& T, CMerch* pMerch, HWND hWnd);
void HkBrokerThrottleReset(HkBrokerThrottle& T, HWND hWnd);
void HkBrokerThrottleRecord(HkBrokerThrottle& T, CMerch* pMerch);

// The display name of a broker number ("" when unknown or without a center manager).
CString HkBrokerName(CAbsCenterManager* pCenter, int iBroker);

// One side of a queue into the grid: entry p goes to row p mod iRows, column iFirstCol +
// p div iRows; iEntries cells are written. iShowNumber 1: numbers with names as tips, 0 the
// other way round. Followed brokers (by name) get their colour as background.
struct HkQueueSide {
    const CLevel2DetailArray* pList = nullptr;
    bool bBid = true;
    int iRows = 5;
    int iEntries = 10;
    int iFirstCol = 0;
    int iShowNumber = 1;
    bool bAskSpaces = false;  // two blanks after every ask-side text
};
void HkFillQueueSide(CGridCtrlSys& Grid, CAbsCenterManager* pCenter, const HkQueueSide& Side,
                     const std::map<CString, COLORREF>& mapFollow);

// A broker's buy or sell positions into the grid, entry p at row p mod rows, column p div
// rows: codes (with their count past one) coloured by side, spread markers as -Ns / +Ns with
// data -1, the merchandise name as tip. bSetBackground also sets each cell's background.
// True when the grid is shown and a row came out too low to read (the caller lays out again).
bool HkFillBrokerPositions(CGridCtrlSys& Grid, CAbsCenterManager* pCenter, int iBroker, bool bBuy,
                           bool bSetBackground);

// Rows of equal height filling iHeight (the last takes the remainder), none below iMinRow:
// a grid that has shrunk gives its rows back, which ExpandRowsToFit alone never does.
void HkFitRows(CGridCtrlSys& Grid, int iHeight, int iMinRow);

// The broker menu: font items, the broker-name switch (checked while names show), the
// follow pop-up for the broker name (empty: none under the cursor).
void HkBuildBrokerMenu(CNewMenu& Menu, const CString& StrBroker, int iShowNumber,
                       const std::map<CString, COLORREF>& mapFollow);
// Follows or unfollows the broker text for the merchandise (by the broker's name as the
// center manager knows it); false when nothing changed.
bool HkToggleFollowBroker(CAbsCenterManager* pCenter, CMerch* pMerch, const CString& StrBroker,
                          const std::map<CString, COLORREF>& mapFollow);

// ---- what both views do alike as views of a frame ----

CMerch* HkFindMerch(CAbsCenterManager* pCenter, const CString& StrCode, int iMarketId);
// A grid of the panels: no selection, no lines, the normal font, centred text; bTitleTips
// also gives the title row its tips (and no mark).
void HkCreatePanelGrid(CGridCtrlSys& Grid, CWnd* pParent, UINT nId, CIoViewBase* pFace, int iCols, int iRows,
                       bool bTitleTips);
// The broker the main frame holds as current; false without a main frame.
bool HkGetFrameBroker(CString& StrBroker);
bool HkSetFrameBroker(const CString& StrBroker);
// The child frame's title: the view's name and the merchandise's.
void HkSetViewFrameTitle(CIoViewBase* pView, CMerch* pMerch);
// The element is the view's own: its fonts and colours are taken and its merchandise read;
// false (nothing taken) for another element or view type.
bool HkReadViewXml(CIoViewBase* pView, TiXmlElement* pElement, int& iMarketId, CString& StrCode);
// The view type and the merchandise (code, market) onto the element.
void HkWriteViewXml(TiXmlElement& Element, CIoViewBase* pView, CMerch* pMerch);
// Locks (bLock) or unlocks the redraw of the view's windows, of those that exist; nothing
// when bLocked already says so.
void HkLockRedraw(BOOL& bLocked, bool bLock, std::initializer_list<CWnd*> aWnds);
