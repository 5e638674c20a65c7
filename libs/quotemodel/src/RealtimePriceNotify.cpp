/*
 * Delivers price notices to the receivers that have attached the merchandise concerned. Each
 * receiver holds its own list of CMerch pointers, while the shared state holds the receivers whose
 * list is not empty and the observers to tell when attachments change. SetAttachMerchs keeps the
 * two in step and the destructor takes the receiver out. No lock guards this state, so the calls
 * belong on one thread.
 */
#include "quotemodel/RealtimePriceNotify.h"

#include <algorithm>
#include <utility>

namespace {

struct NotifyState {
    std::vector<IRealtimePriceNotifyMsg*> receivers;  // those with something attached
    std::vector<std::pair<const void*, std::function<void()>>> observers;
};

NotifyState& State()
{
    static NotifyState s;
    return s;
}

void TellObservers()
{
    // Works on a copy, so an observer may add or remove observers while it runs; the change takes
    // effect from the next round.
    const auto observers = State().observers;
    for (const auto& [key, fn] : observers)
        if (fn)
            fn();
}

}  // namespace

IRealtimePriceNotifyMsg::~IRealtimePriceNotifyMsg()
{
    auto& v = State().receivers;
    const auto it = std::find(v.begin(), v.end(), this);
    if (it != v.end()) {
        // Erased before the observers run, so that GetAllAttachMerchs no longer reaches the object
        // being destroyed.
        v.erase(it);
        TellObservers();
    }
}

void IRealtimePriceNotifyMsg::SetAttachMerchs(const CArray<CMerch*, CMerch*>& aMerchs)
{
    std::vector<CMerch*> aNew;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
        if (aMerchs[i] && std::find(aNew.begin(), aNew.end(), aMerchs[i]) == aNew.end())
            aNew.push_back(aMerchs[i]);
    // Nulls and repeats are gone by now: {A, null, B, A} became {A, B}. The comparison respects
    // order, so {B, A} counts as a change.
    if (aNew == m_aAttach)
        return;
    m_aAttach = std::move(aNew);
    auto& v = State().receivers;
    const auto it = std::find(v.begin(), v.end(), this);
    if (m_aAttach.empty() && it != v.end())
        v.erase(it);
    else if (!m_aAttach.empty() && it == v.end())
        v.push_back(this);
    // Told last, when both lists already show the new state.
    TellObservers();
}

void IRealtimePriceNotifyMsg::GetAttachMerchs(CArray<CMerch*, CMerch*>& aMerchs) const
{
    aMerchs.RemoveAll();
    for (CMerch* p : m_aAttach)
        aMerchs.Add(p);
}

bool IRealtimePriceNotifyMsg::IsAttached(const CMerch* pMerch) const
{
    return pMerch && std::find(m_aAttach.begin(), m_aAttach.end(), pMerch) != m_aAttach.end();
}

// A receiver may detach itself, or be destroyed, while it is told: each is checked
// against the live list before it is called.
void IRealtimePriceNotifyMsg::NotifyRealtimePrice(CMerch* pMerch)
{
    if (!pMerch || State().receivers.empty())
        return;
    const std::vector<IRealtimePriceNotifyMsg*> snapshot = State().receivers;
    for (IRealtimePriceNotifyMsg* p : snapshot) {
        const auto& live = State().receivers;
        if (std::find(live.begin(), live.end(), p) != live.end() && p->IsAttached(pMerch))
            p->OnRealtimePriceNotify(pMerch);
    }
}

void IRealtimePriceNotifyMsg::GetAllAttachMerchs(std::vector<CMerch*>& aMerchs)
{
    aMerchs.clear();
    for (const IRealtimePriceNotifyMsg* p : State().receivers)
        for (CMerch* m : p->m_aAttach)
            if (std::find(aMerchs.begin(), aMerchs.end(), m) == aMerchs.end())
                aMerchs.push_back(m);
}

void IRealtimePriceNotifyMsg::AddAttachObserver(const void* pKey, std::function<void()> fn)
{
    // One observer per key: adding again replaces the old function.
    RemoveAttachObserver(pKey);
    State().observers.emplace_back(pKey, std::move(fn));
}

void IRealtimePriceNotifyMsg::RemoveAttachObserver(const void* pKey)
{
    auto& v = State().observers;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& e) { return e.first == pKey; }), v.end());
}
