// The profit-loss trial dialog (modal). Its calculator comes with the trade subsystem;
// until then it is an empty window under its caption.
#pragma once

#include "ctrlpack/DialogEx.h"

class CDlgProfitLoss : public CDialogEx {
    DECLARE_DYNAMIC(CDlgProfitLoss)
public:
    enum { IDD = 810 };
    explicit CDlgProfitLoss(CWnd* pParent = nullptr);
    ~CDlgProfitLoss() override;
};
