/*
 * Turns new-share records into the JSON text of the service's reply. NewStockReplyText picks the
 * listed or the upcoming issues from the engine, and NewStockReplyJson writes one record for each
 * in the given order, converting dates through NsrMilliseconds.
 */
#include "new_stock_reply.h"

#include "commonlib/Json.h"

#include <marketsim/calendar.h>

namespace centerhub::detail {

namespace {

// An unset date (0 or less) stays 0 instead of becoming a day in 1970.
Json::Int64 NsrMilliseconds(marketsim::Date d)
{
    if (d <= 0)
        return 0;
    // Widened to 64 bits before multiplying, since milliseconds overflow an int. Day 1 gives
    // (86400 + 43200) * 1000 = 129600000.
    return (Json::Int64(marketsim::DaysFromCivil(d)) * 86400 + 43200) * 1000;
}

}  // namespace

std::string NewStockReplyJson(const std::vector<marketsim::NewStock>& aStocks)
{
    Json::Value root(Json::objectValue);
    root["code"] = 0;
    root["message"] = "";
    Json::Value records(Json::arrayValue);
    for (const marketsim::NewStock& s : aStocks) {
        Json::Value r(Json::objectValue);
        r["code"] = s.code;
        r["stock_name"] = s.name;
        r["purchase_code"] = s.purchaseCode;
        r["purchase_date"] = NsrMilliseconds(s.purchaseDate);
        r["sign_date"] = NsrMilliseconds(s.signDate);
        r["listed_date"] = NsrMilliseconds(s.listedDate);
        r["pub_price"] = s.issuePrice;
        r["pub_win_rate"] = s.issuePe;
        r["industry_win_rate"] = s.industryPe;
        r["pub_total"] = Json::Int64(s.issueTotal);
        r["net_pub_total"] = Json::Int64(s.netIssueTotal);
        r["purchase_limit"] = s.purchaseLimit;
        r["first_day_close_price"] = s.firstDayClose;
        records.append(r);
    }
    root["result"]["records"] = records;
    Json::FastWriter writer;
    return writer.write(root);
}

std::string NewStockReplyText(const marketsim::Engine& engine, bool bListed)
{
    return NewStockReplyJson(bListed ? marketsim::ListedNewStocks(engine) : marketsim::UpcomingNewStocks(engine));
}

}  // namespace centerhub::detail
