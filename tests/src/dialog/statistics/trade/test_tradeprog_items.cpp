// What a broker program's description may carry: the page's JSON read into the item, the
// names reduced to plain names inside the program's folder (unsafe ones refused), the
// checksum, and which pages count as the trade service's.
#include "commonlib/UrlParser.h"
#include "dialog/statistics/trade/DlgTradeDownload.h"
#include "dialog/statistics/trade/TradeItem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string U8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

// Written in upper case while the expected text further down is lower case, so each accepted row
// also shows that SanitizeItem lowers the checksum's letters.
const char kSha[] = "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08";

// ParseTradeItemJson treats two kinds of bad input differently. A JSON object overwrites the text
// fields, so a missing or wrongly typed key clears them, while text that is no JSON object changes
// nothing. The texts preset in the loop tell the two apart.
TEST(TradeProgItems, JsonFillsEveryStringKeyAndNothingElse)
{
    struct Case {
        const char* name;
        const char* json;
        const char* broker;
        const char* shortcut;
        const char* run;
        const char* url;
        // Not preset by the loop, so the rows that leave the item alone show T_TradeItem's own
        // starting value, 1. An object without a usable iType gives 0.
        int type;
    } cases[] = {
        {"every key a string", R"({"StrBrokerName":"华安证券","StrAppName":"独立交易","StrShortcut":"HAZQ","iType":"1",
           "StrRun":"bin/trade.sh","StrUrl":"hazq.zip","StrLogo":"hazq.png","StrSha256":"ab"})",
         "华安证券", "HAZQ", "bin/trade.sh", "hazq.zip", 1},
        {"a numeric iType counts as missing", R"({"StrShortcut":"A","iType":1})", "", "A", "", "", 0},
        {"iType takes its leading number", R"({"iType":"12abc"})", "", "", "", "", 12},
        {"missing keys give empty texts", R"({})", "", "", "", "", 0},
        {"values of other types give empty texts", R"({"StrBrokerName":5,"StrRun":["x"],"StrUrl":{"a":1}})", "", "",
         "", "", 0},
        {"text that is not JSON leaves the item", "not json", "keep", "KEEP", "keep.sh", "keep.zip", 1},
        {"a JSON value that is no object leaves the item", "[1,2]", "keep", "KEEP", "keep.sh", "keep.zip", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T_TradeItem item;
        item.brokerName = L"keep";
        item.shortcut = L"KEEP";
        item.run = L"keep.sh";
        item.url = L"keep.zip";
        CDlgTradeDownload::ParseTradeItemJson(c.json, item);
        EXPECT_EQ(U8(item.brokerName), c.broker);
        EXPECT_EQ(U8(item.shortcut), c.shortcut);
        EXPECT_EQ(U8(item.run), c.run);
        EXPECT_EQ(U8(item.url), c.url);
        EXPECT_EQ(item.type, c.type);
        // No row's JSON has a key for these two flags, and parsing leaves both at 0.
        EXPECT_EQ(item.isDefault, 0);
        EXPECT_EQ(item.isDownload, 0);
    }
    // These three fields have no column in the table, so they get a check of their own.
    T_TradeItem full;
    CDlgTradeDownload::ParseTradeItemJson(R"({"StrAppName":"独立交易","StrLogo":"l.png","StrSha256":"ab"})", full);
    EXPECT_EQ(U8(full.appName), "独立交易");
    EXPECT_EQ(U8(full.logo), "l.png");
    EXPECT_EQ(U8(full.sha256), "ab");
}

// SanitizeItem rewrites the item in place and returns whether it may be used. Shortcut, zip and
// logo are cut to their last part, and run keeps its sub-folders with forward slashes. A bad logo
// is merely emptied, but a bad shortcut, zip name, run or checksum refuses the whole item.
TEST(TradeProgItems, NamesAreReducedToPlainNamesAndUnsafeItemsRefused)
{
    struct Case {
        const char* name;
        // A null sha makes the row use kSha. An empty text is a real value here and stands for an
        // item without a checksum.
        const wchar_t *shortcut, *url, *run, *logo, *sha;
        bool ok;
        // Rows with ok false leave these out, so they are null pointers and must not be compared.
        const char *shortcutOut, *urlOut, *runOut, *logoOut;
    } cases[] = {
        {"plain names stay", L"HAZQ", L"hazq.zip", L"trade.sh", L"hazq.png", nullptr, true, "HAZQ", "hazq.zip",
         "trade.sh", "hazq.png"},
        {"addresses and paths give their last part", L" x/HAZQ ", L"https://cdn.example.com/a/hazq.zip?v=2",
         L"trade.sh", L"..\\..\\logo.png", nullptr, true, "HAZQ", "hazq.zip", "trade.sh", "logo.png"},
        {"run may name a sub-folder", L"A", L"a.zip", L"bin\\x64\\trade.sh", L"", nullptr, true, "A", "a.zip",
         "bin/x64/trade.sh", ""},
        {"an unsafe logo is dropped, not the item", L"A", L"a.zip", L"t.sh", L"..", nullptr, true, "A", "a.zip",
         "t.sh", ""},
        {"empty broker code", L"", L"a.zip", L"t.sh", L"", nullptr, false},
        {"a broker code of dots", L"..", L"a.zip", L"t.sh", L"", nullptr, false},
        {"a hidden broker folder", L".git", L"a.zip", L"t.sh", L"", nullptr, false},
        {"empty zip name", L"A", L"https://cdn.example.com/", L"t.sh", L"", nullptr, false},
        {"run leaving the folder", L"A", L"a.zip", L"../../bin/sh", L"", nullptr, false},
        {"run inside then out", L"A", L"a.zip", L"bin/../../x", L"", nullptr, false},
        {"an absolute run", L"A", L"a.zip", L"/usr/bin/xterm", L"", nullptr, false},
        {"a drive in run", L"A", L"a.zip", L"C:trade.exe", L"", nullptr, false},
        {"empty run", L"A", L"a.zip", L"", L"", nullptr, false},
        {"a control character", L"A\tB", L"a.zip", L"t.sh", L"", nullptr, false},
        {"no checksum", L"A", L"a.zip", L"t.sh", L"", L"", false},
        {"a checksum that is no SHA-256", L"A", L"a.zip", L"t.sh", L"", L"abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T_TradeItem item;
        item.shortcut = c.shortcut;
        item.url = c.url;
        item.run = c.run;
        item.logo = c.logo;
        item.sha256 = c.sha ? CString(c.sha) : CString(kSha);
        CString reason;
        // The second argument, true, demands a checksum. ASSERT ends the test on a wrong verdict,
        // because the output columns would then mean nothing.
        ASSERT_EQ(trade_prog::SanitizeItem(item, true, reason), c.ok) << U8(reason);
        // A refusal has to give a reason, and the loop moves on before the null output columns are
        // read.
        if (!c.ok) {
            EXPECT_FALSE(reason.IsEmpty());
            continue;
        }
        EXPECT_EQ(U8(item.shortcut), c.shortcutOut);
        EXPECT_EQ(U8(item.url), c.urlOut);
        EXPECT_EQ(U8(item.run), c.runOut);
        EXPECT_EQ(U8(item.logo), c.logoOut);
        EXPECT_EQ(U8(item.sha256), "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
    }
    // Read back from the configuration file, a program needs no checksum (it is unpacked).
    T_TradeItem kept;
    kept.shortcut = L"A";
    kept.url = L"a.zip";
    kept.run = L"t.sh";
    CString reason;
    // With false the item passes although its sha256 is empty; with true the "no checksum" row
    // above is refused.
    EXPECT_TRUE(trade_prog::SanitizeItem(kept, false, reason));
}

// A page counts when scheme, host and port together match one of the two configured addresses.
// Path and query play no part, and the host's letter case is ignored. So port 444 and plain http
// fail against the first address, while the second is itself plain http on port 8080.
TEST(TradeProgItems, OnlyTheTradeServicesHostIsTheTradeService)
{
    struct Case {
        const char* name;
        const wchar_t* page;
        bool service;
    } cases[] = {
        {"the broker page", L"https://trade.example.com/h5/brokers.html?uid=1", true},
        {"the host in other letters", L"https://TRADE.example.com/other.html", true},
        {"the download base's host", L"http://dl.example.com:8080/x.html", true},
        {"another host", L"https://svc.example.com/h5/brokers.html", false},
        {"a host ending like it", L"https://eviltrade.example.com/h5/", false},
        {"a host starting like it", L"https://trade.example.com.evil.net/h5/", false},
        {"the host on another port", L"https://trade.example.com:444/h5/", false},
        {"the host over plain http", L"http://trade.example.com/h5/", false},
        {"a local file", L"file:///tmp/brokers.html", false},
        {"no address", L"", false},
    };
    // CUrlConfig is one shared object, so these addresses stay in force until the end of the test
    // overwrites them.
    CUrlConfig::Instance()->SetUrl(L"tradeSet", L"https://trade.example.com/h5/brokers.html");
    CUrlConfig::Instance()->SetUrl(L"tradeDownload", L"http://dl.example.com:8080/trade/");
    for (const Case& c : cases)
        EXPECT_EQ(trade_prog::IsTradeServiceUrl(c.page), c.service) << c.name;
    T_TradeItem item;
    item.shortcut = L"HAZQ";
    item.url = L"独立 交易.zip";
    // The name is percent-encoded from its UTF-8 bytes, so the space becomes %20, and the second
    // argument comes back as rd=42.
    EXPECT_EQ(U8(trade_prog::ZipUrl(item, 42)),
              "http://dl.example.com:8080/trade/HAZQ/%E7%8B%AC%E7%AB%8B%20%E4%BA%A4%E6%98%93.zip?rd=42");
    EXPECT_EQ(U8(trade_prog::LogoUrl(L"h.png")), "http://dl.example.com:8080/trade/logo/h.png");

    // With no trade service configured no page is one, and nothing can be fetched.
    CUrlConfig::Instance()->SetUrl(L"tradeSet", L"");
    // Either address can make a page count, so both are emptied. The same host passed in the
    // table, which shows that the setting is looked up at the call and not remembered.
    CUrlConfig::Instance()->SetUrl(L"tradeDownload", L"");
    EXPECT_FALSE(trade_prog::IsTradeServiceUrl(L"https://trade.example.com/h5/brokers.html"));
    EXPECT_TRUE(trade_prog::ZipUrl(item, 42).IsEmpty());
    EXPECT_TRUE(trade_prog::ServicePage().IsEmpty());
}

}  // namespace
