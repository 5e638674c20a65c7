// A listener for the benchmarks: attends the given merchandise and counts the prices it gets.
#pragma once

#include "centerhub/centerhub.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <vector>

class CountingView : public CIoViewListner {
public:
    size_t prices = 0;
    std::vector<CSmartAttendMerch> attends;
    void OnVDataRealtimePriceUpdate(CMerch* m) override { prices += m->m_pRealtimePrice != nullptr; }
    // Attends every merchandise of the manager for its prices and listens to it.
    void AttendAll(CAbsCenterManager* m)
    {
        CArray<CMerch*, CMerch*> all;
        m->GetMerchManager()->GetAllMerchs(all);
        for (INT_PTR i = 0; i < all.GetSize(); ++i)
            attends.push_back(CSmartAttendMerch(all[i], EDSTPrice));
        m->AddViewListner(this);
        m->OnAttendChanged();
    }
    void GetSmartAttendArray(CSmartAttendMerchArray& a) override
    {
        for (const auto& e : attends)
            a.Add(e);
    }
};
