// Today's stock pool: the stocks the business service publishes as today's pool, one
// record per stock with the service's own display texts, and the pool views to tell when
// the list is replaced. The main frame hands it the service's reply. UI thread.
#pragma once

#include "afx.h"

#include <map>
#include <string>

class CIoViewTodayStockPool;

namespace zvq_TodayStockPool {

// One stock; the prices, rises and ratios stay the service's texts.
struct T_TodayStock {
    int m_iSeqNum = 0;
    CString m_StrStockCode;
    CString m_StrStockName;
    CString m_StrPrice;
    CString m_StrNewPrice;
    CString m_StrTime;
    CString m_StrIndustry;
    CString m_StrFiveRise;
    CString m_StrTwentyRise;
    CString m_StrCirculatingStock;
    CString m_StrCirculatingValue;
    CString m_StrPeRatio;
    CString m_StrActualRise;
    int m_iMarketId = 0;
};

}  // namespace zvq_TodayStockPool

class CTodayStockPool : public CArray<zvq_TodayStockPool::T_TodayStock, const zvq_TodayStockPool::T_TodayStock&> {
public:
    // Replaces the records with the reply's (UTF-8 JSON: code 0, message, result[] of
    // objects) and keeps the second text (ANSI code page); the views are told. A reply that
    // is not such JSON (not JSON, a key missing, code not the number 0, result not a list of
    // objects) raises std::runtime_error and changes nothing: the records, the second text
    // and the views stay as they were.
    void ParseJson(const std::string& strReply, const std::string& strSecond);
    // Whether a reply was taken since the start (or the last Reset).
    bool HasReply() const { return m_bHasReply; }
    // Back to the state before the first reply: no records, no second text.
    void Reset()
    {
        RemoveAll();
        m_StrSecond.Empty();
        m_bHasReply = false;
    }

    void AddView(CIoViewTodayStockPool* pView);
    void RemoveView(CIoViewTodayStockPool* pView);
    void NotifyViews();
    INT_PTR AddStock(const zvq_TodayStockPool::T_TodayStock& Stock) { return Add(Stock); }
    const CString& GetSecondText() const { return m_StrSecond; }

private:
    std::map<CIoViewTodayStockPool*, CIoViewTodayStockPool*> m_mapViews;
    CString m_StrSecond;
    bool m_bHasReply = false;
};

// The process's pool (built on first use).
CTodayStockPool* GetTodayStockArray();
