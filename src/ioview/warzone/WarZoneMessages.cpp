#include "ioview/warzone/WarZoneMessages.h"

#include "commonlib/CodeConvert.h"
#include "winuser.h"

namespace zvq_cloudengine {

CWarZoneViewPort::CWarZoneViewPort() : m_queStockSignal(kQueueCapacity), m_queSectorSignal(kQueueCapacity) {}

CWarZoneViewPort::~CWarZoneViewPort()
{
    m_hPortWnd = nullptr;
    FreeClosures();
    ClearSignalQueues();
}

void CWarZoneViewPort::SetPortWindow(HWND hWnd)
{
    m_hPortWnd = hWnd;
    if (!hWnd)
        FreeClosures();
}

void CWarZoneViewPort::FreeClosures()
{
    std::unordered_set<zvq_message::IMessage*> setLeft;
    {
        std::lock_guard g(m_ClosureLock);
        setLeft.swap(m_setClosures);
    }
    for (zvq_message::IMessage* p : setLeft)
        delete p;
}

size_t CWarZoneViewPort::GetPendingClosures() const
{
    std::lock_guard g(m_ClosureLock);
    return m_setClosures.size();
}

template <class Message, class Payload>
void CWarZoneViewPort::Deliver(const Payload& Record, typename Message::Handler pfnHandler)
{
    const HWND hWnd = m_hPortWnd.load();
    if (!hWnd || !::IsWindow(hWnd))
        return;
    auto* pMessage = new Message(Record, this, pfnHandler);
    {
        std::lock_guard g(m_ClosureLock);
        m_setClosures.insert(pMessage);
    }
    if (::PostMessageW(hWnd, kMsgRunClosure, 0, LPARAM(static_cast<zvq_message::IMessage*>(pMessage))))
        return;
    std::lock_guard g(m_ClosureLock);
    if (m_setClosures.erase(pMessage))  // not freed with the window meanwhile
        delete pMessage;
}

void CWarZoneViewPort::SendPublicConfig(const T_WarZonePublicConfig& Config)
{
    Deliver<WarZonePublicConfigMessage>(Config, &CWarZoneViewPort::OnPublicConfig);
}

void CWarZoneViewPort::PostWarZoneRecord(const T_WarZoneRecord& Record)
{
    Deliver<WarZoneRecordMessage>(Record, &CWarZoneViewPort::OnWarZoneRecord);
}

void CWarZoneViewPort::PostSectorsResult(const T_WarZoneSectorsResult& Result)
{
    Deliver<WarZoneSectorsResultMessage>(Result, &CWarZoneViewPort::OnSectorsResult);
}

void CWarZoneViewPort::PostStrategyRecordResult(const T_WarZoneStrategyRecord& Record)
{
    Deliver<WarZoneStrategyRecordResultMessage>(Record, &CWarZoneViewPort::OnStrategyRecordResult);
}

void CWarZoneViewPort::PostStrategyRecordWarn(const T_WarZoneStrategyRecordWarn& Record)
{
    Deliver<WarZoneStrategyRecordResultWarnMessage>(Record, &CWarZoneViewPort::OnStrategyRecordWarn);
}

LRESULT CWarZoneViewPort::RunClosure(WPARAM, LPARAM lParam)
{
    auto* pMessage = reinterpret_cast<zvq_message::IMessage*>(lParam);
    if (!pMessage)
        return 0;
    {
        std::lock_guard g(m_ClosureLock);
        if (!m_setClosures.erase(pMessage))
            return 0;
    }
    pMessage->Run();
    delete pMessage;
    return 0;
}

void CWarZoneViewPort::WakeForSignals()
{
    if (!m_bDrainWanted.exchange(true))
        Deliver<SignalsQueuedMessage>(0, &CWarZoneViewPort::OnSignalsQueuedClosure);
}

bool CWarZoneViewPort::PushSectorSignal(const std::string& strText)
{
    bool bPushed = false;
    {
        std::lock_guard g(m_SectorPushLock);
        bPushed = m_queSectorSignal.push(strText);
    }
    if (bPushed)
        WakeForSignals();
    return bPushed;
}

bool CWarZoneViewPort::PushStockSignal(const T_WarZoneStockQueueEntry& Entry)
{
    bool bPushed = false;
    {
        std::lock_guard g(m_StockPushLock);
        bPushed = m_queStockSignal.push(Entry);
    }
    if (bPushed)
        WakeForSignals();
    return bPushed;
}

bool CWarZoneViewPort::SignalQueuesEmpty() const
{
    return m_queStockSignal.read_available() == 0 && m_queSectorSignal.read_available() == 0;
}

bool CWarZoneViewPort::RestIfDrained()
{
    if (!SignalQueuesEmpty())
        return false;
    m_bDrainWanted = false;
    if (SignalQueuesEmpty())
        return true;
    // A push came in between and saw the flag still set: it woke nobody, the drain goes on.
    m_bDrainWanted = true;
    return false;
}

int CWarZoneViewPort::QueueWarnPositions(const T_WarZoneStrategyRecordWarn& Record)
{
    int iQueued = 0;
    for (const T_WarZonePosition& p : Record.positions)
        if (!p.rawText.empty() && PushStockSignal({p.rawText, WarnStrategyCode()}))
            ++iQueued;
    return iQueued;
}

CWarZoneViewPort::E_SectorSignalKind CWarZoneViewPort::SectorSignalKind(const CString& StrCode)
{
    if (StrCode.Find(L'Z') >= 0)
        return ESSKWarZone;
    if (StrCode.Find(L'B') >= 0)
        return ESSKSector;
    return ESSKNone;
}

CString CWarZoneViewPort::RotationText(int iCount, int iTotal)
{
    CString s;
    s.Format(L"(%d/%d)", iCount, iTotal);
    return s;
}

void CWarZoneViewPort::DrainSignalQueues()
{
    T_WarZoneStockQueueEntry Stock;
    if (m_queStockSignal.pop(Stock)) {
        T_WarZoneStockSignal Signal;
        Signal.Parse(Stock.strText);
        if (!Stock.strExtra.empty())
            Signal.strategyCode = CString(Utf8ToUnicode(Stock.strExtra).c_str());
        OnPortStockSignal(Signal);
    }
    std::string strSector;
    if (!m_queSectorSignal.pop(strSector))
        return;
    T_WarZoneSectorSignal Signal;
    Signal.Parse(strSector);
    const E_SectorSignalKind eKind = SectorSignalKind(Signal.code);
    if (eKind != ESSKNone)
        OnPortSectorSignal(Signal, eKind == ESSKWarZone);
}

void CWarZoneViewPort::ClearSignalQueues()
{
    m_queStockSignal.consume_all([](const T_WarZoneStockQueueEntry&) {});
    m_queSectorSignal.consume_all([](const std::string&) {});
}

}  // namespace zvq_cloudengine
