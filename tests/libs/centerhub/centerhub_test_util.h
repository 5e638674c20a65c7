// Shared helpers of the centerhub tests: a center manager on a manual clock, a view-like
// listener that records its calls, and pumping until the worker's answers have arrived.
#pragma once

#include "centerhub/centerhub.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include "platform_test.h"
#include "winthread.h"

#include <marketsim/calendar.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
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

inline CMerch* Find(CAbsCenterManager* m, int market, const wchar_t* code)
{
    return m->GetMerchManager()->FindMerch(CString(code), market);
}

}  // namespace centerhub_test
