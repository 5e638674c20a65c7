// The embedded market's new-share calendar as the center manager posts it (message 0xBD2 with
// the new-stock service's JSON reply), and its option series table with the option keys of the
// merchandise it names.
#include "centerhub_test_util.h"

#include "commonlib/Json.h"

#include <marketsim/calendar.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace centerhub_test;

namespace {

// Filled by the window procedure in order of arrival. Each entry pairs the JSON text with the
// message's lParam, which is non-zero for the listed issues and zero for the coming ones.
struct NsrPosted {
    std::vector<std::pair<std::string, LPARAM>> replies;
};

LRESULT CALLBACK NsrProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // Messages sent while the window is being created arrive before the user data is set, so the
    // sink can be null here.
    auto* sink = reinterpret_cast<NsrPosted*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    if (msg != UM_CENTER_NEW_STOCKS || !sink)
        return DefWindowProcW(h, msg, w, l);
    // The message hands over a heap string: taking it into a unique_ptr frees it on return. A null
    // pointer is recorded as empty text, which then fails to parse in the test.
    std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(w));
    sink->replies.emplace_back(text ? *text : std::string(), l);
    return 0;
}

HWND NsrWindow(NsrPosted* sink)
{
    // The static initializer runs once per process. Registering the same class name a second time
    // would fail, so later calls reuse the first result.
    static const bool registered = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = NsrProc;
        wc.lpszClassName = L"CenterHubTestNewStocks";
        return RegisterClassExW(&wc) != 0;
    }();
    HWND h = registered ? CreateWindowExW(0, L"CenterHubTestNewStocks", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                          nullptr, nullptr)
                        : nullptr;
    if (h)
        SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(sink));
    return h;
}

// The day of a reply's millisecond date (UTC).
int NsrDay(const Json::Value& v)
{
    const int64_t ms = v.asInt64();
    // Zero stays zero and means that no date is set. Otherwise the divisions drop the time of day:
    // 129600000 ms is 129600 s, which is one whole day after the epoch, so 2 January 1970.
    return ms == 0 ? 0 : marketsim::CivilFromDays(int32_t(ms / 1000 / 86400));
}

}  // namespace

TEST(NewStockReply, ListedAndComingIssuesArePostedAsServiceReplies)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(14, 40)));
    ASSERT_TRUE(Settle(m.p, [&] { return m->IsMarketReady(); }));
    // Without a window to tell nothing is sent.
    m->SetNotifyWnd(nullptr);
    EXPECT_FALSE(m->RequestNewStockReply(true));

    NsrPosted posted;
    HWND h = NsrWindow(&posted);
    ASSERT_TRUE(h);
    m->SetNotifyWnd(h);
    ASSERT_TRUE(m->RequestNewStockReply(true));
    ASSERT_TRUE(m->RequestNewStockReply(false));
    // Both requests are answered through the message queue, so the checks wait until the two
    // replies are in. Their order does not matter, as lParam tells them apart.
    ASSERT_TRUE(Settle(m.p, [&] { return posted.replies.size() == 2; }));
    const marketsim::Date today = TradingDay();
    const auto& cal = marketsim::TradingCalendar::Get(marketsim::CalendarId::China);

    for (const auto& [text, listed] : posted.replies) {
        SCOPED_TRACE(listed ? "listed" : "coming");
        Json::Value root;
        ASSERT_TRUE(Json::Reader().parse(text, root, false)) << text;
        EXPECT_TRUE(root.isMember("message"));
        EXPECT_EQ(root["code"].asInt(), 0);
        const Json::Value& records = root["result"]["records"];
        ASSERT_TRUE(records.isArray());
        ASSERT_GE(records.size(), 5u);
        // Above any yyyymmdd date, so the first record passes the descending check. Equal listing
        // days are allowed.
        int lastListed = 99999999;
        for (const Json::Value& r : records) {
            const CString code(CA2W(r["code"].asCString(), CP_UTF8));
            CMerch* merch = nullptr;
            // The lookup must both succeed and yield a pointer for the code to count as known.
            const bool known = m->GetMerchManager()->FindMerch(code, merch, 1) && merch;
            EXPECT_FALSE(r["stock_name"].asString().empty());
            EXPECT_GT(r["pub_price"].asDouble(), 0);
            EXPECT_TRUE(r["pub_total"].isIntegral());
            EXPECT_GT(r["purchase_limit"].asDouble(), 0);
            const int purchase = NsrDay(r["purchase_date"]);
            // The signing day is two trading days after the purchase, counted on the China
            // calendar: with no holiday near, a Thursday purchase is signed on Monday.
            EXPECT_EQ(NsrDay(r["sign_date"]), cal.Next(cal.Next(purchase)));
            // Noon UTC: the day reads the same from UTC-11 to UTC+11.
            EXPECT_EQ(r["purchase_date"].asInt64() % 86400000, 43200000);
            // A listed issue has a full history: purchase, then listing, then at least one
            // finished day before today. With an issue price of 10.00 the first close has to be
            // above 12.00.
            if (listed) {
                EXPECT_TRUE(known) << code.GetString();
                const int day = NsrDay(r["listed_date"]);
                EXPECT_LT(day, today);
                EXPECT_GT(day, purchase);
                EXPECT_LE(day, lastListed);  // latest listing first
                lastListed = day;
                // New shares close their first day above the issue price.
                EXPECT_GT(r["first_day_close_price"].asDouble(), r["pub_price"].asDouble() * 1.2);
            } else {
                EXPECT_FALSE(known) << code.GetString();  // not listed yet: no merchandise
                EXPECT_EQ(r["listed_date"].asInt64(), 0);
                EXPECT_EQ(r["first_day_close_price"].asDouble(), 0);
                // A purchase day of today still counts as coming.
                EXPECT_GE(purchase, today);
            }
        }
    }
    // The manager outlives both the window and the sink, since it is declared first, so it has to
    // forget the handle before the window goes.
    m->SetNotifyWnd(nullptr);
    DestroyWindow(h);
}

TEST(NewStockReply, OptionSeriesTableAndTheOptionKeysOfWhatItNames)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(14, 40)));
    COptionSeriesMap table;
    table[L"stale"] = T_OptionSeries();  // replaced, not added to
    ASSERT_TRUE(m->GetOptionSeries(table));
    EXPECT_EQ(table.count(L"stale"), 0u);
    // One expected series: its key in the table, the market and code of its underlying, and its
    // nearest month as a yyyymmdd date with a yymm label, such as 20261230 and 2612.
    struct Case {
        const wchar_t* name;
        int market;
        const wchar_t* code;
        int firstMonth;
        const wchar_t* firstLabel;
    };
    const Case cases[] = {
        {L"TCH", 2002, L"00700", 20261230, L"2612"},
        {L"HKB", 2002, L"00005", 20261230, L"2612"},
        {L"HSI", 2005, L"HSI", 20261230, L"2612"},
        {L"50ETF", 3, L"510050", 20270324, L"2703"},
        {L"300ETF", 3, L"510300", 20270324, L"2703"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<const char*>(CW2A(c.name)));
        // Checked before the lookup below, because operator[] would insert an empty series for a
        // missing name and hide the real failure.
        ASSERT_EQ(table.count(c.name), 1u);
        const T_OptionSeries& s = table[c.name];
        EXPECT_EQ(s.m_StrName, CString(c.name));
        EXPECT_EQ(s.m_iMarketId, c.market);
        EXPECT_EQ(s.m_StrCode, CString(c.code));
        ASSERT_FALSE(s.m_aMonths.empty());
        EXPECT_EQ(s.m_aMonths.front().m_iDate, c.firstMonth);
        EXPECT_EQ(s.m_aMonths.front().m_StrLabel, CString(c.firstLabel));
        // Strictly ascending, so a month listed twice fails as well.
        for (size_t i = 1; i < s.m_aMonths.size(); ++i)
            EXPECT_LT(s.m_aMonths[i - 1].m_iDate, s.m_aMonths[i].m_iDate);
    }

    // Options carry their series, underlyings their first series; anything else none.
    const struct {
        int market;
        const wchar_t* code;
        const wchar_t* key;
    } keys[] = {
        {2002, L"00700", L"TCH"}, {2007, L"HSI17000L6", L"HSI"}, {9, L"10009001", L"50ETF"},
        {9, L"10009101", L"300ETF"}, {3, L"510050", L"50ETF"},  {2005, L"HSI", L"HSI"},
        {1, L"600000", L""},      {2003, L"13502", L""},        {2002, L"00388", L""},
    };
    // The rows with an empty key matter as much as the others: they show that a plain merchandise
    // gets no key.
    for (const auto& k : keys) {
        CMerch* p = Find(m.p, k.market, k.code);
        ASSERT_TRUE(p) << static_cast<const char*>(CW2A(k.code));
        EXPECT_EQ(p->m_MerchInfo.m_StrOptionKey, CString(k.key)) << static_cast<const char*>(CW2A(k.code));
    }
}
