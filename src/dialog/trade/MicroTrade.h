// The micro-trade engine's two sides: the object the engine hands the frame, and the
// docking interface the frame offers the engine (the main frame implements it).
#pragma once

#include "afx.h"

class CMerchKey;
class IUiNotifyMsg;

// The engine's object.
class iMicroTradeNotify {
public:
    virtual ~iMicroTradeNotify() = default;
    // The title bar's trade button was clicked.
    virtual void Notify() = 0;
    // The merchandise the user turned to; told at every merchandise change of the frame.
    virtual void SetMerch(const CMerchKey& Key) { (void)Key; }
    // The engine's panel that follows colour changes; null while it has none.
    virtual IUiNotifyMsg* GetSkinNotify() { return nullptr; }
};

// What the engine asks of the frame to dock, show and hide its windows and open charts.
class iMicroTradeComm {
public:
    virtual ~iMicroTradeComm() = default;
    virtual void NotifyMicroTradeObject() = 0;
    virtual void EnableMicroTradeDocking(DWORD dwDockStyle) = 0;
    virtual void AddMicroTradeWnd(CWnd* pWnd) = 0;
    virtual void RemoveMicroTradeWnd(CWnd* pWnd) = 0;
    // Shows the window in the bar; null hides the bar and gives the active page the focus.
    virtual void ShowMicroTradeWnd(CWnd* pWnd) = 0;
    virtual BOOL HasMicroTradeWnd(CWnd* pWnd) = 0;
    virtual void ToggleMicroTradeDock() = 0;
    // The intraday chart of the merchandise; nothing for null.
    virtual void ShowMicroTradeMerchTrend(const CMerchKey* pKey) = 0;
};
