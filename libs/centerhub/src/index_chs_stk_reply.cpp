/*
 * Collects the answers to K-line requests sent through the center and queues them for one
 * registered receiver. RequestKLine remembers each id it sends; both data callbacks go through
 * Keep, which queues answers to remembered ids and notifies the main window, and TakeReplies
 * empties the queue. m_Lock guards the ids, the queue and the two counters. Register sets the
 * arrived count to zero, so it belongs before the requests it is to count.
 */
#include "centerhub/IndexChsStkReply.h"

#include "centerhub/AbsCenterManager.h"
#include "quotemodel/MerchManager.h"
#include "winuser.h"

// Ids of their own, apart from the views' and the frame's, so a reply is known before the
// request returns.
std::atomic<int> CIndexChsStkReplies::s_iNextId{0x5C000000};

CIndexChsStkReplies::CIndexChsStkReplies(CAbsCenterManager& Center, HWND hMainWnd) : m_Center(Center), m_hMainWnd(hMainWnd)
{
    m_Center.AddDataListner(this);
}

CIndexChsStkReplies::~CIndexChsStkReplies()
{
    if (m_Center.GetIndexChsStkReplies() == this)
        m_Center.SetIndexChsStkReplies(nullptr);
    m_Center.DelDataListner(this);
}

int CIndexChsStkReplies::RequestKLine(const CMmiReqMerchKLine& Req)
{
    const int iId = s_iNextId++;
    {
        std::lock_guard g(m_Lock);
        // Remembered before sending, because Keep drops an answer whose id is not in the set.
        m_setAsked.insert(iId);
    }
    if (m_Center.RequestData(Req, iId) < 0) {
        std::lock_guard g(m_Lock);
        m_setAsked.erase(iId);
        return -1;
    }
    return iId;
}

void CIndexChsStkReplies::Register(CIndexChsStkReceiver* pReceiver, int iExpected)
{
    {
        std::lock_guard g(m_Lock);
        m_iExpected = pReceiver ? iExpected : 0;
        m_iArrived = 0;
    }
    m_pReceiver.store(pReceiver);
    if (pReceiver)
        m_Center.SetIndexChsStkReplies(this);
    else if (m_Center.GetIndexChsStkReplies() == this)
        m_Center.SetIndexChsStkReplies(nullptr);
}

void CIndexChsStkReplies::TakeReplies(std::vector<T_IndexChsStkRespData>& aOut)
{
    std::lock_guard g(m_Lock);
    for (T_IndexChsStkRespData& r : m_aReplies)
        aOut.push_back(r);
    m_aReplies.clear();
}

bool CIndexChsStkReplies::IsComplete() const
{
    std::lock_guard g(m_Lock);
    // With nothing expected, as after registering a null receiver, this is true at once.
    return m_iArrived >= m_iExpected;
}

void CIndexChsStkReplies::Clear()
{
    std::lock_guard g(m_Lock);
    // Answers still on their way are unknown after this, so Keep ignores them.
    m_setAsked.clear();
    m_aReplies.clear();
    m_iArrived = 0;
}

void CIndexChsStkReplies::Keep(int iCommunicationId, const CMmiRespMerchKLine* pResp)
{
    T_IndexChsStkRespData Data;
    Data.m_iRequestId = iCommunicationId;
    if (pResp) {
        Data.m_iMarketId = pResp->m_iMarketId;
        Data.m_StrMerchCode = pResp->m_StrMerchCode;
        Data.m_iKLineType = int(pResp->m_eKLineTypeBase);
        Data.m_aKLines.SetSize(pResp->m_aKLines.GetSize());
        for (INT_PTR i = 0; i < pResp->m_aKLines.GetSize(); ++i)
            Data.m_aKLines[i] = pResp->m_aKLines[i];
        CMerchManager* pMerchs = m_Center.GetMerchManager();
        if (CMerch* pMerch = pMerchs ? pMerchs->FindMerch(Data.m_StrMerchCode, Data.m_iMarketId) : nullptr)
            Data.m_aWeights.Copy(pMerch->m_aWeightDatas);
    }
    const T_IndexPickMerchRecord Key{Data.m_iMarketId, Data.m_StrMerchCode};
    {
        // The lock is released before the window is notified: SendMessage waits for the window's
        // thread, which would hang if its handler called TakeReplies while the lock was held here.
        std::lock_guard g(m_Lock);
        // erase gives 0 for an id not asked here, already answered or cleared, so a request counts
        // once.
        if (!m_setAsked.erase(iCommunicationId))
            return;
        ++m_iArrived;
        m_aReplies.push_back(Data);
    }
    // Sent, not posted: the key lives on this stack until the frame has handled it.
    if (m_hMainWnd && ::IsWindow(m_hMainWnd) && m_pReceiver.load())
        ::SendMessageW(m_hMainWnd, kReplyMessage, reinterpret_cast<WPARAM>(&Key), LPARAM(iCommunicationId));
}

void CIndexChsStkReplies::OnDataRespMerchKLine(int iCommunicationId, const CMmiRespMerchKLine* pResp)
{
    if (pResp)
        Keep(iCommunicationId, pResp);
}

void CIndexChsStkReplies::OnDataRespError(int iCommunicationId, const CMmiRespError*)
{
    // A failed request counts as a reply without bars: the core drops its merchandise
    // instead of waiting for it.
    Keep(iCommunicationId, nullptr);
}
