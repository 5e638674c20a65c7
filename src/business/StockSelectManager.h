// Which smart stock-selection results the user looks at: the type bits of the first kind,
// the bits of the second kind and which kind is current. Views and bars that show selection
// results derive from CStockSelectTypeChanged and hear of every change. UI thread.
#pragma once

#include "afx.h"

class CStockSelectTypeChanged {
public:
    CStockSelectTypeChanged();           // registers with the manager
    virtual ~CStockSelectTypeChanged();  // unregisters
    virtual void OnStockSelectTypeChanged() = 0;
};

class CStockSelectManager {
public:
    // The first call of the process sets the second-kind bits to 1 and the first-kind bits
    // to 0x2000 where they are still 0.
    static CStockSelectManager& Instance();
    virtual ~CStockSelectManager() = default;

    DWORD GetSelectTypes() const { return m_dwSelectTypes; }
    DWORD GetSelectFlags() const { return m_dwSelectFlags; }
    int GetSelectKind() const { return m_iSelectKind; }

    // Stores and announces the bits when they change (always with bForce). Types of
    // 0x50000 or more keep their low byte over 0x30000. bPrompt has no effect.
    bool SetSelectTypes(DWORD dwTypes, bool bPrompt = false, bool bForce = false);
    bool SetSelectFlags(DWORD dwFlags, bool bPrompt = false, bool bForce = false);
    // A kind other than 1 or 2 is 1.
    void SetSelectKind(int iKind, bool bPrompt = false, bool bForce = false);

    void AddListener(CStockSelectTypeChanged* pListener);
    void RemoveListener(CStockSelectTypeChanged* pListener);
    void NotifyTypeChanged();

private:
    CStockSelectManager() = default;

    DWORD m_dwSelectTypes = 0;
    DWORD m_dwSelectFlags = 0;
    int m_iSelectKind = 1;
    CArray<CStockSelectTypeChanged*, CStockSelectTypeChanged*> m_aListeners;
};

// The type bit of a selection command (35125 to 35136); false for a command without one.
bool GetSelectStockTypeByCmd(UINT nCmd, DWORD& dwType);
