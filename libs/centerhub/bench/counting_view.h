// A listener for the benchmarks: attends the given merchandise and counts the prices it gets.
#pragma once

#include "centerhub/centerhub.h"
#include "quotemodel/Merch.h"

#include <vector>

class CountingView : public CIoViewListner {
public:
    size_t prices = 0;
    std::vector<CSmartAttendMerch> attends;
    void OnVDataRealtimePriceUpdate(CMerch* m) override { prices += m->m_pRealtimePrice != nullptr; }
    void GetSmartAttendArray(CSmartAttendMerchArray& a) override
    {
        for (const auto& e : attends)
            a.Add(e);
    }
};
