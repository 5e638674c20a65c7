// The process's stock-choosing status: the main frame stores each status the center
// manager reports, and listeners (the navigation menu) hear every store. A hidden window,
// so that an owner can run a timer on it. UI thread.
#pragma once

#include "afx.h"

class CAbsCenterManager;

class IChooseStockStateListener {
public:
    virtual void OnChooseStockStateChanged() = 0;
    virtual ~IChooseStockStateListener() = default;
};

class CChooseStockState : public CWnd {
    DECLARE_DYNAMIC(CChooseStockState)
public:
    enum { kTimerRequestStatus = 1008 };

    // The single instance; its window ("Static", "ChooseStock", WS_POPUP, never shown) is
    // created on the first call that finds none.
    static CChooseStockState* Instance();

    // Stores the state and tells every listener, in list order, even when it did not change.
    void SetState(int iState);
    int GetState() const { return m_iState; }
    // Null is ignored; a listener is kept once.
    void AddStateListener(IChooseStockStateListener* pListener);
    // Null is ignored; every occurrence goes.
    void RemoveStateListener(IChooseStockStateListener* pListener);

    ~CChooseStockState() override;

protected:
    CChooseStockState() = default;
    // Timer kTimerRequestStatus asks the document's center manager for the status (when
    // both exist); an owner that wants the periodic request starts the timer on this window.
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // Hands a default stock-choosing status request to the center manager's plug-in
    // request operation (communication id -1); true when one was handed over. The answer
    // comes back through the frame, which stores it here.
    virtual bool RequestChooseStockStatus(CAbsCenterManager* pManager);
    DECLARE_MESSAGE_MAP()

private:
    int m_iState = 0;
    CArray<IChooseStockStateListener*, IChooseStockStateListener*> m_aListeners;
};
