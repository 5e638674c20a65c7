// One tab of the intraday chart's sub-chart row: the kind of lower chart it selects, the
// merchandise group whose row holds it and its tab-shaped button (command 3000 + kind).
#pragma once

#include "ctrlpack/PolygonButton.h"

struct T_TrendBtn {
    enum : int { kNoKind = 22, kFirstId = 3000 };

    T_TrendBtn() = default;
    T_TrendBtn(int iKind, int iGroup, CWnd* pParent);

    void SetParentWnd(CWnd* pParent) { m_Btn.SetParentWnd(pParent); }

    UINT m_nID = 0;
    CPolygonButton m_Btn;
    int m_iKind = kNoKind;
    int m_iGroup = kNoKind;
};

// The translated name of a sub-chart kind 0 ... 21; empty for any other value.
CString GetTrendSubRegionName(int iKind);
