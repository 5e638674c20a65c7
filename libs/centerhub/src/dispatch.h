// Listener lists and the delivery of pushes to them (UI thread).
#pragma once

#include "centerhub/IoViewListner.h"
#include "centerhub/ViewDataListner.h"
#include "feed.h"
#include "market_model.h"

#include <cstdint>
#include <vector>

namespace centerhub::detail {

// Listener lists that tolerate removal while they are being walked.
template <class T>
class ListenerList {
public:
    bool Add(T* p)
    {
        if (!p || Contains(p))
            return false;
        m_aItems.push_back(p);
        return true;
    }
    bool Remove(T* p)
    {
        for (auto it = m_aItems.begin(); it != m_aItems.end(); ++it)
            if (*it == p) {
                m_aItems.erase(it);
                ++m_uRemovals;
                return true;
            }
        return false;
    }
    bool Contains(const T* p) const
    {
        for (T* q : m_aItems)
            if (q == p)
                return true;
        return false;
    }
    bool Empty() const { return m_aItems.empty(); }
    const std::vector<T*>& Items() const { return m_aItems; }

    // A copy to walk; Alive tells whether an entry is still registered.
    struct Walk {
        const ListenerList* list;
        std::vector<T*> items;
        std::uint64_t removals;
        bool Alive(T* p) const { return list->m_uRemovals == removals || list->Contains(p); }
    };
    Walk Snapshot() const { return Walk{this, m_aItems, m_uRemovals}; }

private:
    std::vector<T*> m_aItems;
    std::uint64_t m_uRemovals = 0;
};

// Stores a push in the merchandise and tells the listeners: a price push goes to
// OnVDataRealtimePricePush for listeners that ask for push flags, to
// OnVDataRealtimePriceUpdate for the others.
void ApplyPushBatch(MarketModel& model, PushBatch& batch, const ListenerList<CIoViewListner>& views,
                    const ListenerList<CViewDataListner>& datas);

}  // namespace centerhub::detail
