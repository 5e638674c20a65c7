#include "business/BusinessFuture.h"

#include "afx.h"

UINT GetBusinessFutureMessage()
{
    static const UINT s_uMessage = [] {
        CString StrName;
        StrName.Format(L"WM_Business_Future:%u", unsigned(::GetTickCount()));
        return ::RegisterWindowMessageW(StrName);
    }();
    return s_uMessage;
}
