// The "即时监察" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewMainMonitoring : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMainMonitoring)
public:
    CIoViewMainMonitoring() = default;
    IOVIEW_PLAIN_OPERATIONS()

    // Set: a right-button press is swallowed instead of opening the context menu (the
    // view hosted by the monitoring window has none).
    void SetHideRightMenu(BYTE bHide) { m_bHideRightMenu = bHide; }
    BYTE GetHideRightMenu() const { return m_bHideRightMenu; }
    // The window hosting the view was hidden; nothing runs in the view yet that would
    // stop with it.
    void OnHostHidden() {}

    BOOL PreTranslateMessage(MSG* pMsg) override;

private:
    BYTE m_bHideRightMenu = 0;
};
