// The K-line reply route of the index stock-picking core. The core asks for bars through
// this collector; the replies arrive on the UI thread, are kept here for the core's receive
// thread (TakeReplies) and are announced to the main window with message 0xBC6 (WPARAM a
// T_IndexPickMerchRecord the sender keeps, LPARAM the request id), whose handler finds the
// registered receiver through the center manager (CAbsCenterManager::GetIndexChsStkReplies).
#pragma once

#include "centerhub/ViewDataListner.h"
#include "quotemodel/KLine.h"
#include "quotemodel/Merch.h"

#include "afxstr.h"
#include "afxwin.h"

#include <atomic>
#include <mutex>
#include <set>
#include <vector>

class CAbsCenterManager;

// One K-line reply as the collector hands it over.
struct T_IndexChsStkRespData {
    int m_iRequestId = -1;
    int m_iMarketId = -1;
    CString m_StrMerchCode;
    int m_iKLineType = 1;  // E_KLineTypeBase
    CArray<CKLine, CKLine&> m_aKLines;
    // The merchandise's ex-rights records when the reply arrived, copied on the UI thread,
    // so the workers never read what the UI thread may be updating.
    CWeightDataArray m_aWeights;

    T_IndexChsStkRespData() = default;
    T_IndexChsStkRespData(const T_IndexChsStkRespData& o) { *this = o; }
    T_IndexChsStkRespData& operator=(const T_IndexChsStkRespData& o)
    {
        if (this != &o) {
            m_iRequestId = o.m_iRequestId;
            m_iMarketId = o.m_iMarketId;
            m_StrMerchCode = o.m_StrMerchCode;
            m_iKLineType = o.m_iKLineType;
            m_aKLines.Copy(o.m_aKLines);
            m_aWeights.Copy(o.m_aWeights);
        }
        return *this;
    }
};

// The merchandise of a reply, as message 0xBC6 carries it.
struct T_IndexPickMerchRecord {
    int m_iMarketId = 0;
    CString m_StrCode;
};

// Who takes the replies: the index stock-picking core (UI-thread calls).
class CIndexChsStkReceiver {
public:
    virtual ~CIndexChsStkReceiver() = default;
    virtual bool IsPendingRequest(int iRequestId) = 0;
    virtual void OnKLineArrived(int iMarketId, const CString& StrCode, bool bComplete) = 0;
};

class CIndexChsStkReplies : public CViewDataListner {
public:
    static constexpr UINT kReplyMessage = 0xBC6;

    // UI thread: listens to the center manager from now on; hMainWnd gets 0xBC6 (none: no
    // message). The center manager must outlive the collector.
    CIndexChsStkReplies(CAbsCenterManager& Center, HWND hMainWnd);
    ~CIndexChsStkReplies() override;  // UI thread
    CIndexChsStkReplies(const CIndexChsStkReplies&) = delete;
    CIndexChsStkReplies& operator=(const CIndexChsStkReplies&) = delete;

    // Any thread. Sends a K-line request (a one-off fetch) and returns its id, -1 when the
    // center manager cannot serve it. Its reply (or failure: an empty reply) is kept.
    int RequestKLine(const CMmiReqMerchKLine& Req);
    // Any thread. Makes the receiver the one the main frame hands replies to (null: none)
    // and sets the number of replies that completes the run.
    void Register(CIndexChsStkReceiver* pReceiver, int iExpected);
    CIndexChsStkReceiver* GetReceiver() const { return m_pReceiver.load(); }
    // Any thread: moves the replies kept so far into aOut (appended).
    void TakeReplies(std::vector<T_IndexChsStkRespData>& aOut);
    // Any thread: every expected reply arrived.
    bool IsComplete() const;
    // Any thread: forgets requests on their way and kept replies.
    void Clear();

    void OnDataRespMerchKLine(int iCommunicationId, const CMmiRespMerchKLine* pResp) override;
    void OnDataRespError(int iCommunicationId, const CMmiRespError* pResp) override;

private:
    void Keep(int iCommunicationId, const CMmiRespMerchKLine* pResp);

    CAbsCenterManager& m_Center;
    HWND m_hMainWnd;
    std::atomic<CIndexChsStkReceiver*> m_pReceiver{nullptr};
    mutable std::mutex m_Lock;
    std::set<int> m_setAsked;
    std::vector<T_IndexChsStkRespData> m_aReplies;
    int m_iExpected = 0;
    int m_iArrived = 0;
    static std::atomic<int> s_iNextId;
};
