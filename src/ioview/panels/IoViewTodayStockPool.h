// Today's stock-pool view. For now it registers with the pool and keeps the number of
// records it was last told of; its grid comes with the single-merchandise panels.
#pragma once

#include "ioview/base/IoViewBase.h"

class CTodayStockPool;

class CIoViewTodayStockPool : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewTodayStockPool)
public:
    CIoViewTodayStockPool();
    ~CIoViewTodayStockPool() override;

    // The pool's records were replaced.
    virtual void OnPoolDataChanged(CTodayStockPool* pPool);
    INT_PTR GetShownCount() const { return m_iShownCount; }
    IOVIEW_PLAIN_OPERATIONS()

private:
    INT_PTR m_iShownCount = 0;
};
