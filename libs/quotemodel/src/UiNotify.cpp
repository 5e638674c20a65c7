/*
 * Passes interface and skin update notices to registered receivers, in the order they registered.
 * The centre and its list are single static objects, and the list holds plain pointers it does not
 * own, so a receiver must unregister before it is destroyed.
 */
#include "quotemodel/UiNotify.h"

#include <algorithm>
#include <vector>

struct CUiNotifyCenter::State {
    std::vector<IUiNotifyMsg*> receivers;
};

CUiNotifyCenter* CUiNotifyCenter::GetInistance()
{
    static CUiNotifyCenter center;
    return &center;
}

CUiNotifyCenter::State& CUiNotifyCenter::GetState() const
{
    static State state;
    return state;
}

void CUiNotifyCenter::Register(IUiNotifyMsg* p)
{
    auto& v = GetState().receivers;
    // A second registration is ignored, so one UnRegister is enough.
    if (p && std::find(v.begin(), v.end(), p) == v.end())
        v.push_back(p);
}

void CUiNotifyCenter::UnRegister(IUiNotifyMsg* p)
{
    auto& v = GetState().receivers;
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

bool CUiNotifyCenter::IsRegistered(const IUiNotifyMsg* p) const
{
    const auto& v = GetState().receivers;
    return std::find(v.begin(), v.end(), p) != v.end();
}

// Receivers may unregister (or be destroyed after unregistering) while a notice is
// delivered, so each is checked against the live list before it is called.
void CUiNotifyCenter::SendUiUpdateMsg()
{
    // The loop runs over a copy because a callback may change the list; a receiver added meanwhile
    // first hears the next notice.
    const std::vector<IUiNotifyMsg*> snapshot = GetState().receivers;
    for (IUiNotifyMsg* p : snapshot)
        if (IsRegistered(p))
            p->UiNotifyUpdate();
}

void CUiNotifyCenter::SendSkinUpdateMsg(E_SkinFaceUpdate eUpdate)
{
    const std::vector<IUiNotifyMsg*> snapshot = GetState().receivers;
    for (IUiNotifyMsg* p : snapshot)
        if (IsRegistered(p))
            p->SkinNotifyUpdate(eUpdate);
}
