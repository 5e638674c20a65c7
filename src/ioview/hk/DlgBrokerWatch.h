// The broker watch window of the Hong Kong views: modeless, made once by the main frame and
// kept by it. It has no content of its own yet (the broker lists come with the Hong Kong
// quote panels), so it shows an empty window under its caption.
#pragma once

#include "ctrlpack/DialogEx.h"

class CDlgBrokerWatch : public CDialogEx {
    DECLARE_DYNAMIC(CDlgBrokerWatch)
public:
    enum { IDD = 307 };
    explicit CDlgBrokerWatch(CWnd* pParent = nullptr);
    ~CDlgBrokerWatch() override;
};
