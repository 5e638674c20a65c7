// CDlgHourGlass: the window of the market-profile hourglass ("市场轮廓", template 891), 900 x 688
// pixels and centred, holding one hourglass view over the document's center manager. One for
// the program, made on first request as a modeless window of the main window; closing only
// hides it, and the next request shows the same window and view for the new merchandise. It
// goes with its owner. UI thread only.
#pragma once

#include "dialog/settings/DlgMerchViewHost.h"

namespace hourclass {
class CIoViewHourGlass;
}

class CDlgHourGlass : public CDlgMerchViewHost {
    DECLARE_DYNAMIC(CDlgHourGlass)
public:
    enum { IDD = 891, IDC_VIEW = 361, kWidth = 900, kHeight = 688 };

    explicit CDlgHourGlass(CWnd* pParent = nullptr);

    // The window made for the program (shown or hidden), or null.
    static CDlgHourGlass* GetOpen();
    // Shows the window for the merchandise: the one made takes it and comes up (restored when
    // minimised), else it is made. A null merchandise does nothing. Always 2.
    static int ShowForMerch(CMerch* pMerch);

    hourclass::CIoViewHourGlass* GetView() const;

protected:
    CIoViewBase* MakeView() override;
    void OnViewCreated() override;
};
