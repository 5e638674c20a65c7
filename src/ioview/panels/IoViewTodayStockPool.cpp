#include "ioview/panels/IoViewTodayStockPool.h"

#include "stores/TodayStockArray.h"

IMPLEMENT_DYNCREATE(CIoViewTodayStockPool, CIoViewBase)

CIoViewTodayStockPool::CIoViewTodayStockPool() { GetTodayStockArray()->AddView(this); }

CIoViewTodayStockPool::~CIoViewTodayStockPool() { GetTodayStockArray()->RemoveView(this); }

void CIoViewTodayStockPool::OnPoolDataChanged(CTodayStockPool* pPool)
{
    m_iShownCount = pPool ? pPool->GetSize() : 0;
}
