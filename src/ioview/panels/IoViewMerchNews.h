// The "商品资讯" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewMerchNews : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewMerchNews)
public:
    CIoViewMerchNews() = default;
    IOVIEW_PLAIN_OPERATIONS()

    // The view's page reported itself ready: it may be sent data.
    void SetPageReady() { m_bPageReady = true; }
    bool IsPageReady() const { return m_bPageReady; }

private:
    bool m_bPageReady = false;
};
