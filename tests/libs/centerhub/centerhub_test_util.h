// Shared helpers of the centerhub tests: a center manager on a manual clock, a view-like
// listener that records its calls (and one that keeps its plug-in replies), pumping until the
// worker's answers have arrived, and a notification window that keeps the records posted to it.
#pragma once

#include "centerhub/centerhub.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include "platform_test.h"
#include "winconst.h"
#include "winthread.h"
#include "winuser.h"

#include <marketsim/calendar.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace centerhub_test {

// A Monday on which the China markets trade.
inline marketsim::Date TradingDay()
{
    return marketsim::TradingCalendar::Get(marketsim::CalendarId::China).OnOrAfter(20240603);
}

inline std::string TestFolder(const std::string& name)
{
    const char* home = std::getenv("VEXA_TEST_HOME");
    std::string base = home ? home : "/tmp/centerhub-test-" + std::to_string(getpid());
    std::string dir = base + "/centerhub/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline T_CenterConfig ManualConfig(int hour, int minute, uint64_t seed = 7, const std::string& folder = "default")
{
    T_CenterConfig c;
    c.m_uSeed = seed;
    c.m_bManualClock = true;
    c.m_iStartTime = marketsim::BeijingTime(TradingDay(), hour, minute);
    const std::string dir = TestFolder(folder);
    c.m_StrPrivateRoot = CString((dir + "/users").c_str());
    c.m_StrAccountFile = CString((dir + "/accounts.ini").c_str());
    return c;
}

// Releases the manager at the end of a test.
struct ManagerHolder {
    CAbsCenterManager* p = nullptr;
    explicit ManagerHolder(CAbsCenterManager* m) : p(m) {}
    ~ManagerHolder()
    {
        if (p)
            p->Release();
    }
    CAbsCenterManager* operator->() const { return p; }
    ManagerHolder(const ManagerHolder&) = delete;
    ManagerHolder& operator=(const ManagerHolder&) = delete;
};

// Lets the worker finish and the UI thread run what it handed over, until done() holds.
inline bool Settle(CAbsCenterManager* m, const std::function<bool()>& done = [] { return false; }, int rounds = 50)
{
    for (int i = 0; i < rounds; ++i) {
        m->WaitWorkerIdle(60000);
        platform::test::Pump();
        if (done())
            return true;
    }
    return done();
}

struct Event {
    std::string kind;
    CMerch* merch = nullptr;
    DWORD arg = 0;
    DWORD thread = 0;
};

class RecordingView : public CIoViewListner {
public:
    std::vector<Event> events;
    std::vector<CSmartAttendMerch> attends;
    bool wantPush = false;
    T_QuotePushFlag lastFlags;
    CMerchPtrArray reportMerchs;  // the last page, of a market or a block
    int reportMarket = -1;
    int reportBlock = -1;
    std::function<void(const Event&)> onEvent;

    void OnVDataRealtimePriceUpdate(CMerch* m) override { Add("price", m); }
    void OnVDataRealtimePricePush(CMerch* m, const T_QuotePushFlag* f) override
    {
        if (f)
            lastFlags = *f;
        Add("push", m);
    }
    void OnVDataMerchKLineUpdate(CMerch* m, DWORD type) override { Add("kline", m, type); }
    void OnVDataRealtimeTickUpdate(CMerch* m) override { Add("tick", m); }
    void OnVDataMerchTimeSalesUpdate(CMerch* m, DWORD) override { Add("timesales", m); }
    void OnVDataPublicFileUpdate(CMerch* m, E_PublicFileType t) override { Add("file", m, DWORD(t)); }
    void OnVDataReportUpdate(int market, E_MerchReportField, DWORD, long, long, const CMerchPtrArray& merchs) override
    {
        reportMarket = market;
        reportMerchs.Copy(merchs);
        Add("report", nullptr);
    }
    void OnVDataReportInBlockUpdate(int block, E_MerchReportField, DWORD, long, long, const CMerchPtrArray& merchs) override
    {
        reportBlock = block;
        reportMerchs.Copy(merchs);
        Add("blockreport", nullptr);
    }
    void GetSmartAttendArray(CSmartAttendMerchArray& a) override
    {
        for (const auto& e : attends)
            a.Add(e);
    }
    BOOL IsNeedRealtimePricePushNotify() override { return wantPush; }

    size_t Count(const std::string& kind, CMerch* m = nullptr) const
    {
        size_t n = 0;
        for (const auto& e : events)
            n += e.kind == kind && (!m || e.merch == m);
        return n;
    }

private:
    void Add(const char* kind, CMerch* m, DWORD arg = 0)
    {
        events.push_back({kind, m, arg, GetCurrentThreadId()});
        if (onEvent)
            onEvent(events.back());
    }
};

// A data listener that keeps copies of the replies it is handed (reports, other replies,
// errors, deals).
class ReplyData : public CViewDataListner {
public:
    std::vector<std::unique_ptr<CMmiCommBase>> replies;
    void OnDataRespReport(int, const CMmiCommBase* p) override { replies.push_back(p->CloneUnique()); }
    void OnDataCommResponse(int, const CMmiCommBase* p) override { replies.push_back(p->CloneUnique()); }
    void OnDataRespError(int, const CMmiRespError* p) override { replies.push_back(p->CloneUnique()); }
    void OnRealtimeTick(const CMmiRespRealtimeTick* p, int) override { replies.push_back(p->CloneUnique()); }
};

// Sends one request and waits for the data listener's next reply: null when the request is
// refused or no reply comes.
inline const CMmiCommBase* Ask(CAbsCenterManager* m, ReplyData& data, const CMmiCommBase& req)
{
    const size_t before = data.replies.size();
    if (m->RequestData(req) < 0)
        return nullptr;
    if (!Settle(m, [&] { return data.replies.size() > before; }))
        return nullptr;
    return data.replies.back().get();
}

// A plug-in data view that keeps copies of the plug-in replies it is handed.
class PluginView : public RecordingView {
public:
    BOOL plugin = TRUE;
    std::vector<std::unique_ptr<CMmiQuotePluginBase>> replies;
    void OnVDataPluginResp(const CMmiQuotePluginBase* p) override
    {
        if (p)
            replies.push_back(p->CloneUnique());
    }
    BOOL IsPluginDataView() override { return plugin; }
    size_t CountKind(int kind) const
    {
        size_t n = 0;
        for (const auto& r : replies)
            n += r->GetCommType() == kind;
        return n;
    }
};

// Sends one plug-in request and waits for the view's next plug-in reply: null when the request
// is refused or no reply comes. pId receives the request's id.
inline const CMmiQuotePluginBase* Ask(CAbsCenterManager* m, PluginView& view, const CMmiQuotePluginBase& req,
                                      int* pId = nullptr)
{
    const size_t before = view.replies.size();
    const int id = m->RequestPluginData(&req);
    if (pId)
        *pId = id;
    if (id < 0 || !Settle(m, [&] { return view.replies.size() > before; }))
        return nullptr;
    return view.replies.back().get();
}

// What centerhub posted a notification window: state records (0xBC1, 0xBC2) and stock-picking
// results (0xBC0), each record freed as the receiver must.
struct PostedRecords {
    struct Pick {
        uint32_t kind = 0;
        int32_t time = 0, date = 0;
        std::vector<std::pair<int, std::wstring>> merchs;
    };
    std::vector<std::pair<UINT, T_CenterhubStateRecord>> states;
    std::vector<Pick> picks;
};

inline LRESULT CALLBACK PostedRecordsProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    auto* sink = reinterpret_cast<PostedRecords*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    if (!sink || (msg != UM_CENTER_STOCK_PICK && msg != UM_CENTER_MARKET_STATE && msg != UM_CENTER_CHOOSE_STOCK_STATE))
        return DefWindowProcW(h, msg, w, l);
    if (msg == UM_CENTER_STOCK_PICK) {
        const auto* r = reinterpret_cast<const T_StockPickResult*>(w);
        PostedRecords::Pick pick{r->m_uKind, r->m_iTime, r->m_iDate, {}};
        for (int i = 0; i < r->m_iCount; ++i)
            pick.merchs.emplace_back(r->Merch(i).m_iMarketId, r->Merch(i).m_szCode);
        sink->picks.push_back(std::move(pick));
    } else {
        sink->states.emplace_back(msg, *reinterpret_cast<const T_CenterhubStateRecord*>(w));
    }
    CenterhubFree(reinterpret_cast<void*>(w));
    return 0;
}

// A hidden window that keeps the records in *sink (destroy it with DestroyWindow).
inline HWND MakeRecordWindow(PostedRecords* sink)
{
    static const bool registered = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = PostedRecordsProc;
        wc.lpszClassName = L"CenterHubTestRecords";
        return RegisterClassExW(&wc) != 0;
    }();
    if (!registered)
        return nullptr;
    HWND h = CreateWindowExW(0, L"CenterHubTestRecords", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (h)
        SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(sink));
    return h;
}

inline CMerch* Find(CAbsCenterManager* m, int market, const wchar_t* code)
{
    return m->GetMerchManager()->FindMerch(CString(code), market);
}

}  // namespace centerhub_test
