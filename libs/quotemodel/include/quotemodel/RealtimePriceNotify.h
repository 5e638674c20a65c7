// Realtime prices for windows that are not views: a receiver attaches the merchandise it
// wants and hears of each new price of one of them.
//
// The data source (the center manager) calls NotifyRealtimePrice on the UI thread after it
// stored a merchandise's new realtime price, and gathers the attached merchandise into its
// subscription (GetAllAttachMerchs), told of every change of them by the attach observers.
// UI thread only. A receiver is detached when it is destroyed.
#pragma once

#include "afxcoll.h"

#include <functional>
#include <vector>

class CMerch;

class IRealtimePriceNotifyMsg {
public:
    IRealtimePriceNotifyMsg() = default;
    IRealtimePriceNotifyMsg(const IRealtimePriceNotifyMsg&) {}  // a copy attaches nothing
    IRealtimePriceNotifyMsg& operator=(const IRealtimePriceNotifyMsg&) { return *this; }
    virtual ~IRealtimePriceNotifyMsg();

    // A new realtime price of an attached merchandise; true when it was taken.
    virtual bool OnRealtimePriceNotify(CMerch* pMerch) { (void)pMerch; return false; }

    // Replaces the attached merchandise (null entries skipped); an empty list detaches.
    void SetAttachMerchs(const CArray<CMerch*, CMerch*>& aMerchs);
    void GetAttachMerchs(CArray<CMerch*, CMerch*>& aMerchs) const;
    bool IsAttached(const CMerch* pMerch) const;

    // For the data source: tells every receiver that attached pMerch.
    static void NotifyRealtimePrice(CMerch* pMerch);
    // Every merchandise some receiver attached, each once.
    static void GetAllAttachMerchs(std::vector<CMerch*>& aMerchs);
    // Called after the attached set of any receiver changed; the key removes it again.
    static void AddAttachObserver(const void* pKey, std::function<void()> fn);
    static void RemoveAttachObserver(const void* pKey);

private:
    std::vector<CMerch*> m_aAttach;
};
