// The broker trade settings dialog (modal). Its pages (the broker cards) come with the trade
// subsystem; until then it is an empty window under its caption.
#pragma once

#include "afx.h"

class CDlgTradeSetting : public CDialog {
    DECLARE_DYNAMIC(CDlgTradeSetting)
public:
    enum { IDD = 729 };
    explicit CDlgTradeSetting(CWnd* pParent = nullptr);
    ~CDlgTradeSetting() override;
};
