// CSwitchEx: a plain child window of the registered class "SwitchEx" that keeps one
// integer for its owner; it draws nothing of its own beyond the class background.
#pragma once

#include "afx.h"

#define SWITCHEX_CLASSNAME _T("SwitchEx")

class CSwitchEx : public CWnd {
    DECLARE_DYNCREATE(CSwitchEx)
public:
    enum { kDefaultValue = 1349 };

    // Registers the class once per process (a second object finds it registered).
    CSwitchEx();
    ~CSwitchEx() override;

    BOOL CreateSwitch(LPCTSTR lpszTitle, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, int nValue,
                      CCreateContext* pContext = nullptr);

    int GetValue() const { return m_nValue; }
    void SetValue(int nValue) { m_nValue = nValue; }

    // TRUE when this object registered the class (FALSE: it existed already).
    BOOL RegisteredClass() const { return m_bRegistered; }

protected:
    int m_nValue;
    BOOL m_bRegistered;
};
