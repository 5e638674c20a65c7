// The offline data download: what a download dialog hands the center manager and how the
// center manager reports back. The center manager keeps what it downloads in the user's K-line
// folder ("<private>/kline/"), one CSV file per merchandise and bar kind.
#pragma once

#include "quotemodel/GmtTime.h"
#include "afxcoll.h"
#include "afxstr.h"

#include <cstdint>

class CMerch;

// Request kinds of T_OffLineDataReq::eReqType.
enum E_OffLineReqType : int32_t {
    EOLRTRealtime = 16,  // today's quote data of each merchandise
    EOLRTKLine = 22,     // bars of a kind over a range of days
    EOLRTFinance = 23,   // the finance file of each merchandise (no range)
};

// One finished merchandise of a download step.
struct T_OffLineDataItem {
    CMerch* m_pMerch = nullptr;
    CString m_StrText;  // "code name"
};

// The receiver of a download's progress. The center manager may call it on any thread; an
// implementation should do no more than hand the news to its own thread.
class COffLineDataNotify {
public:
    virtual ~COffLineDataNotify() = default;
    // Reserved: nothing calls it yet.
    virtual void OnOffLineDataReserved(void* /*pReserved*/) {}
    // One merchandise of a request of kind iReqType is stored.
    virtual void OnOffLineDataStep(const T_OffLineDataItem* pItem, int iReqType) = 0;
    // The running request is done.
    virtual void OnOffLineDataFinish() = 0;
    // The running request failed and stopped; StrError says why.
    virtual void OnOffLineDataError(const CString& StrError) = 0;
};

// A download request; it owns only its list (not the merchandise).
struct T_OffLineDataReq {
    int32_t eReqType = 98;                   // E_OffLineReqType
    CArray<CMerch*, CMerch*> aMerchs;        // what to download
    CGmtTime TimeStart;                      // first day of the range (00:00 UTC of its date)
    CGmtTime TimeEnd;                        // last day of the range
    int32_t eKLineType = 5;                  // 0 one minute, 1 day, 2 five minutes, 4 month
};
