// CDlgMarketProfileContainer: the "四度空间" window (template 809), holding one tick market
// profile view for the merchandise it is given. One for the program, made on first request as
// a modeless window of the main window (900 x 688, centred); closing only hides it, and the
// next request shows the same window with its view. It goes with its owner. UI thread only.
#pragma once

#include "afx.h"
#include "dialog/settings/DlgMerchViewHost.h"

class CIoViewMarketProfile;

class CDlgMarketProfileContainer : public CDlgMerchViewHost {
    DECLARE_DYNCREATE(CDlgMarketProfileContainer)
public:
    enum { IDD = 809, IDC_VIEW = 360, kWidth = 900, kHeight = 688 };

    explicit CDlgMarketProfileContainer(CWnd* pParent = nullptr);

    CIoViewMarketProfile* GetView() const;
    // The window made for the program (shown or hidden), else null.
    static CDlgMarketProfileContainer* GetOpen();
    // Shows the window for the merchandise: the one made takes it and comes up (restored when
    // minimised), else it is made. A null merchandise does nothing. Always 2.
    static int ShowForMerch(CMerch* pMerch);

protected:
    CIoViewBase* MakeView() override;
    void OnViewCreated() override;
    void OnViewReady() override;
};
