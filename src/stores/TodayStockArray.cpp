#include "stores/TodayStockArray.h"

void CTodayStockArray::SetData(const std::string& StrFirst, const std::string& StrSecond)
{
    m_strFirst = StrFirst;
    m_strSecond = StrSecond;
    ++m_iRevision;
}

void CTodayStockArray::Clear()
{
    m_strFirst.clear();
    m_strSecond.clear();
    m_iRevision = 0;
}

CTodayStockArray* GetTodayStockArray()
{
    static CTodayStockArray s_Pool;
    return &s_Pool;
}
