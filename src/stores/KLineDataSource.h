// Synchronous reads of a merchandise's day bars, for workers that compute over history
// (the phase sort). The document holds the one the center manager hands out at login.
#pragma once

#include "afx.h"
#include "commonlib/GmtTime.h"
#include "quotemodel/MerchKLineNode.h"

class IKLineDataSource {
public:
    virtual ~IKLineDataSource() = default;
    // Day bars of the merchandise, oldest first: with iCount < 0 the last -iCount bars up to
    // and including End's day. False when none can be read. Any thread.
    virtual bool ReadKLines(int iMarketId, const CString& StrCode, int iKind, int iSubKind, const CGmtTime& End,
                            int iCount, CKLineArray& aKLines) = 0;
    // The merchandise's reference series (the whole of it).
    virtual bool ReadReferKLines(int iMarketId, const CString& StrCode, int iKind, int iSubKind,
                                 CKLineArray& aKLines) = 0;
    // A merchandise's local data file of a kind (0 rights records, 1 finance record); false
    // when the source keeps none of that kind.
    virtual bool GetDataFilePath(int iKind, int iMarketId, const CString& StrCode, CString& StrPath) const
    {
        (void)iKind, (void)iMarketId, (void)StrCode;
        StrPath.Empty();
        return false;
    }
};
