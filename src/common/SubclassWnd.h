// Window-procedure hooks: an object watches and answers the messages of a window
// it does not own (a dialog, a tree control, any HWND) without deriving a class.
// Any number of hooks may watch one window; the newest sees each message first and
// passes on what it does not consume (base OnHookedMessage / CallDefault), down to
// the window's own procedure. The window's destruction unhooks every hook of it.
#pragma once

#include "afx.h"

class CSubclassWnd : public CObject {
    DECLARE_DYNAMIC(CSubclassWnd)
public:
    CSubclassWnd();
    ~CSubclassWnd() override;
    CSubclassWnd(const CSubclassWnd&) = delete;
    CSubclassWnd& operator=(const CSubclassWnd&) = delete;

    // A window: this hook goes in front of the window's chain (a hook already
    // watching another window leaves that one first). Null: leaves the chain.
    BOOL HookWindow(HWND hWnd) { return SetHookedWindow(hWnd); }
    BOOL SetHookedWindow(HWND hWnd);
    HWND GetHookedWindow() const { return m_hWnd; }
    BOOL IsHooked() const { return m_hWnd != nullptr; }

    // Passes the message down the chain: the next (older) hook, else the window's own procedure.
    virtual LRESULT OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The base OnHookedMessage with the message being handled now.
    LRESULT CallDefault();

    // The hook map: a window's newest hook, null when none.
    static CSubclassWnd* LookupHook(HWND hWnd);
    // Unhooks every hook of the window (its own procedure comes back).
    static void RemoveAllHooks(HWND hWnd);

private:
    friend class CSubclassWndMap;
    friend LRESULT CALLBACK SubclassWndProc(HWND, UINT, WPARAM, LPARAM);

    HWND m_hWnd;              // the watched window
    WNDPROC m_pOldWndProc;    // the window's procedure from before its first hook
    CSubclassWnd* m_pNext;    // the next older hook of the same window
};

// The procedure every hooked window gets.
LRESULT CALLBACK SubclassWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
