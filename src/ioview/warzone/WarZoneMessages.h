// How the assessment service's replies and pushes reach the war-zone view. The cloud client
// calls the view's port from its own threads; the port touches nothing but the view window's
// handle, its closures and its two push queues:
// - replies travel as closures (a copy of the record and the view's handler) posted to the
//   view window as message 0x401; the UI thread runs each once and deletes it. Closures still
//   waiting when the window goes are freed by the port, never run;
// - signal pushes wait as raw text in two bounded queues (300 entries each) that the view
//   drains on its 5 ms timer, one entry of each queue per tick, so a burst can neither flood
//   the window's message queue nor hold the UI thread. The timer runs only while they hold
//   something: the first push into empty queues posts the view a wake-up (OnSignalsQueued).
// Each queue has exactly one producer at a time: the stock queue's two writers (the client's
// push thread and the UI thread's warning positions) take turns under a lock.
#pragma once

#include "ioview/warzone/WarZoneRecords.h"

#include "wintypes.h"

#include <boost/lockfree/spsc_queue.hpp>

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_set>

namespace zvq_message {

// A closure run once on the UI thread; deleting it frees its payload copy.
class IMessage {
public:
    virtual ~IMessage() = default;
    virtual void Run() {}
};

// A copy of a record and the target's member handler that Run calls with it.
template <class Target, class Payload>
class UMessage : public IMessage {
public:
    typedef void (Target::*Handler)(const Payload*);
    UMessage(const Payload& Record, Target* pTarget, Handler pfnHandler)
        : m_Payload(Record), m_pTarget(pTarget), m_pfnHandler(pfnHandler)
    {
    }
    void Run() override
    {
        if (m_pTarget && m_pfnHandler)
            (m_pTarget->*m_pfnHandler)(&m_Payload);
    }

    Payload m_Payload;
    Target* m_pTarget;
    Handler m_pfnHandler;
};

}  // namespace zvq_message

namespace zvq_cloudengine {

// One waiting stock signal: the push text as received (UTF-8 JSON) and a strategy code that
// replaces the signal's own when not empty.
struct T_WarZoneStockQueueEntry {
    std::string strText;
    std::string strExtra;
};

// The war-zone view's side towards the cloud client (the view derives from it).
class CWarZoneViewPort {
public:
    enum : UINT {
        kMsgRunClosure = 0x401,  // WM_USER + 1; lParam: the closure
        kQueueCapacity = 300,
    };
    // What a sector signal's code names.
    enum E_SectorSignalKind { ESSKNone = 0, ESSKWarZone = 1, ESSKSector = 2 };

    CWarZoneViewPort();
    virtual ~CWarZoneViewPort();
    CWarZoneViewPort(const CWarZoneViewPort&) = delete;
    CWarZoneViewPort& operator=(const CWarZoneViewPort&) = delete;

    // The window the closures go to: the view sets it when its window is created and clears it
    // when the window is destroyed (the closures still waiting are then freed). UI thread.
    void SetPortWindow(HWND hWnd);
    HWND GetPortWindow() const { return m_hPortWnd.load(); }

    // ---- entry points (the client's threads) -----------------------------------------------
    // Each builds a closure and posts it; nothing when the window is gone. The configuration
    // is posted too: the client's thread never waits for the UI thread.
    void SendPublicConfig(const T_WarZonePublicConfig& Config);
    void PostWarZoneRecord(const T_WarZoneRecord& Record);
    void PostSectorsResult(const T_WarZoneSectorsResult& Result);
    void PostStrategyRecordResult(const T_WarZoneStrategyRecord& Record);
    void PostStrategyRecordWarn(const T_WarZoneStrategyRecordWarn& Record);
    // False when the queue is full (the push is lost).
    bool PushSectorSignal(const std::string& strText);
    bool PushStockSignal(const T_WarZoneStockQueueEntry& Entry);

    // ---- UI thread ---------------------------------------------------------------------------
    // The 0x401 handler: runs the closure once and deletes it; one the port no longer holds
    // (freed with its window) is not touched. Answers 0.
    LRESULT RunClosure(WPARAM wParam, LPARAM lParam);
    // Queues the warning positions that carry their push text as stock signals of strategy
    // "i_mmzs"; how many went in.
    int QueueWarnPositions(const T_WarZoneStrategyRecordWarn& Record);
    // One tick of the drain: at most one stock signal (to OnPortStockSignal) and one sector
    // signal (to OnPortSectorSignal; those whose code names neither a war zone nor a sector
    // are dropped).
    void DrainSignalQueues();
    // Empties both queues.
    void ClearSignalQueues();
    // After a drain tick: true when both queues are empty, the next push then waking the view
    // again (the drain timer may stop); false while something waits.
    bool RestIfDrained();
    // Closures posted and not yet run or freed.
    size_t GetPendingClosures() const;

    // A code with "Z" names a war zone (also with "B"), one with "B" a sector.
    static E_SectorSignalKind SectorSignalKind(const CString& StrCode);
    // "(3/12)".
    static CString RotationText(int iCount, int iTotal);
    // The strategy code the warning positions are queued under.
    static const char* WarnStrategyCode() { return "i_mmzs"; }

protected:
    // The reply handlers (UI thread, from the closures).
    virtual void OnPublicConfig(const T_WarZonePublicConfig* pConfig) { (void)pConfig; }
    virtual void OnWarZoneRecord(const T_WarZoneRecord* pRecord) { (void)pRecord; }
    virtual void OnSectorsResult(const T_WarZoneSectorsResult* pResult) { (void)pResult; }
    virtual void OnStrategyRecordResult(const T_WarZoneStrategyRecord* pRecord) { (void)pRecord; }
    virtual void OnStrategyRecordWarn(const T_WarZoneStrategyRecordWarn* pRecord) { (void)pRecord; }
    // A push found the queues idle: the view starts draining them (UI thread).
    virtual void OnSignalsQueued() {}
    // The drained signals (UI thread).
    virtual void OnPortStockSignal(const T_WarZoneStockSignal& Signal) { (void)Signal; }
    virtual void OnPortSectorSignal(const T_WarZoneSectorSignal& Signal, bool bWarZone) { (void)Signal, (void)bWarZone; }

public:
    typedef zvq_message::UMessage<CWarZoneViewPort, T_WarZonePublicConfig> WarZonePublicConfigMessage;
    typedef zvq_message::UMessage<CWarZoneViewPort, T_WarZoneRecord> WarZoneRecordMessage;
    typedef zvq_message::UMessage<CWarZoneViewPort, T_WarZoneSectorsResult> WarZoneSectorsResultMessage;
    typedef zvq_message::UMessage<CWarZoneViewPort, T_WarZoneStrategyRecord> WarZoneStrategyRecordResultMessage;
    typedef zvq_message::UMessage<CWarZoneViewPort, T_WarZoneStrategyRecordWarn> WarZoneStrategyRecordResultWarnMessage;
    typedef zvq_message::UMessage<CWarZoneViewPort, int> SignalsQueuedMessage;

private:
    template <class Message, class Payload>
    void Deliver(const Payload& Record, typename Message::Handler pfnHandler);
    void FreeClosures();
    void WakeForSignals();
    void OnSignalsQueuedClosure(const int*) { OnSignalsQueued(); }
    bool SignalQueuesEmpty() const;

    std::atomic<HWND> m_hPortWnd{nullptr};
    mutable std::mutex m_ClosureLock;
    std::unordered_set<zvq_message::IMessage*> m_setClosures;  // posted, not yet run
    std::mutex m_StockPushLock;  // each queue's writers take turns
    std::mutex m_SectorPushLock;
    boost::lockfree::spsc_queue<T_WarZoneStockQueueEntry> m_queStockSignal;
    boost::lockfree::spsc_queue<std::string> m_queSectorSignal;
    std::atomic<bool> m_bDrainWanted{true};  // a drain runs or its wake-up is on its way
};

}  // namespace zvq_cloudengine
