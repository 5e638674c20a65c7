// The offline data download behind the center manager: it asks the market for today's quotes
// or for bars of each merchandise of a request, a few at a time, through the manager's own
// request path (so it works alike in the process and against a quote server), and keeps the
// answers in the user's K-line folder:
//   <private>/kline/<kind>/<market>_<code>.csv   kind: min1, day, min5, month, quote
// Day and month files use the day-bar file layout ("date,open,high,low,close,volume,amount",
// date YYYYMMDD); minute files stamp their bars "YYYY-MM-DD HH:MM" (market time); quote files
// keep one line per trading day. Finance files (<private>/kline/finance/<market>_<code>.fin)
// keep the finance record as the market sends it; a day-bar download keeps them too, as the
// screening reads bars and finance together. A newer answer replaces the line of the same stamp. The
// newest bar time of each kind is kept in <private>/kline/offline.ini. UI thread only.
#pragma once

#include "centerhub/AbsCenterManager.h"
#include "centerhub/OffLineData.h"
#include "centerhub/ViewDataListner.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace centerhub::detail {

class OfflineStore : public CViewDataListner {
public:
    explicit OfflineStore(CAbsCenterManager& center) : m_Center(center) {}
    ~OfflineStore() override;

    void SetNotify(COffLineDataNotify* pNotify) { m_pNotify = pNotify; }
    COffLineDataNotify* GetNotify() const { return m_pNotify; }
    void SetDownloading(bool b) { m_bDownloading = b; }
    bool IsDownloading() const { return m_bDownloading; }
    // Forgets the running request: answers still on their way are dropped.
    void Stop();
    bool GetDataTime(CGmtTime& Time, int iKLineType) const;
    // Starts a request (forgetting a running one). False, with nothing reported, when nobody
    // is logged in or the kind is unknown.
    bool Start(const T_OffLineDataReq& Req);
    bool IsRunning() const { return m_pJob != nullptr; }

    // The folder name of a bar kind (EOLRTRealtime: "quote"); empty for an unknown kind.
    static const wchar_t* KindFolder(int iReqType, int iKLineType);

    // ---- reading what is kept (any thread; each call opens its own file) ----
    // The bars of a kind (EKTBMinute, EKTBDay, EKTB5Min, EKTBMonth) up to End (0: all), the last
    // iCount (-1: all), oldest first; false when none are kept.
    static bool ReadKLines(const CString& StrPrivate, int iMarketId, const CString& StrCode, int iKLineType,
                           const CGmtTime& End, int iCount, CKLineArray& aKLines);
    // All kept bars of a kind as the store holds them, shared and never changed (null when none
    // are kept): a run over many merchandise reads them without a copy.
    static std::shared_ptr<const CKLineArray> ReadKLinesShared(const CString& StrPrivate, int iMarketId,
                                                               const CString& StrCode, int iKLineType);
    // The newest kept quote of a merchandise; false when none is kept.
    static bool ReadRealtimePrice(const CString& StrPrivate, int iMarketId, const CString& StrCode, CRealtimePrice& Price);
    // The kept file of a kind (1: finance, "<private>/kline/finance/<market>_<code>.fin"); false
    // for another kind, no folder, or a code that cannot name a file.
    static bool FilePath(const CString& StrPrivate, int iKind, int iMarketId, const CString& StrCode, CString& StrPath);
    // Parses a kept bar file's text (day or minute layout); lines that are not bars are skipped.
    static void ParseKLines(const std::string& strText, CKLineArray& aKLines);
    // A bar file's bars, parsed anew only when the file changed since it was last read.
    static bool CachedKLines(const std::string& path, CKLineArray& aKLines);
    // The same bars shared with the cache (null when the file is missing or unreadable).
    static std::shared_ptr<const CKLineArray> SharedKLines(const std::string& path);

    void OnRealtimePriceGroup(CMerch* pFirst, int iCommunicationId, const CArray<CMerch*, CMerch*>& aMerchs) override;
    void OnDataRespMerchKLine(int iCommunicationId, const CMmiRespMerchKLine* pResp) override;
    void OnDataRespError(int iCommunicationId, const CMmiRespError* pResp) override;
    void OnDataRespPublicFile(int iCommunicationId, const CMmiRespPublicFile* pResp) override;

private:
    struct Job {
        int iReqType = 0;
        int iKLineType = 1;
        CGmtTime TimeStart, TimeEnd;
        std::vector<CMerch*> aMerchs;
        size_t iNext = 0;   // the first merchandise not asked for yet
        size_t iDone = 0;
        std::map<int, std::vector<CMerch*>> mapPending;  // request id -> its merchandise
        std::map<int, CMerch*> mapFinance;  // finance files asked along with day bars
        std::string strFolder;  // UTF-8, ends with '/'
        std::string strIni;
        int64_t iNewest = 0;
    };
    // Sends requests while few are on their way; reports the end when all are done.
    void Send();
    // A pending request answered: its merchandise are done.
    void Done(int iCommunicationId);
    void Fail(const CString& StrError);
    void Step(CMerch* pMerch);
    void Listen(bool bOn);
    bool WriteLines(CMerch* pMerch, const std::map<std::string, std::string>& mapLines);
    // Keeps a finance file; false when it cannot be written.
    bool WriteFinance(CMerch* pMerch, const CStringA& StrData);

    CAbsCenterManager& m_Center;
    COffLineDataNotify* m_pNotify = nullptr;
    bool m_bDownloading = false;
    bool m_bListening = false;
    std::unique_ptr<Job> m_pJob;
};

}  // namespace centerhub::detail
