// The frame's smart stock-model page: the code resolved through the store into the page
// address shown in the page "智能选股".
#include "app/MainFrm.h"
#include "commonlib/UrlParser.h"
#include "stores/SmartStockModelStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks how the frame turns a stock-model code into a page address. The subclass records each
// page name, address and history flag instead of showing a page, and makes OpenStockModelPage
// callable from the test. The test fills the shared model store and the configured addresses
// first, because the frame resolves a code through them, and empties the store afterwards.
class PageFrame : public CMainFrame {
public:
    std::vector<std::pair<CString, CString>> shown;
    std::vector<int> flags;  // 1: the page goes to the page history
    void ShowUrlInPage(const CString& StrPage, const CString& StrUrl, const CString&, int iFlag) override
    {
        shown.emplace_back(StrPage, StrUrl);
        flags.push_back(iFlag);
    }
    using CMainFrame::OpenStockModelPage;
};

}  // namespace

TEST(StockModelPage, TypeOrModelCodesOpenTheModelsPage)
{
    CSmartStockModelStore* store = CSmartStockModelStore::Instance();
    store->Clear();
    CString last;
    // Type A gets two models, M first and N second, while type E added below has none.
    ASSERT_TRUE(store->AnalysisModleInfo("{\"code\":0,\"message\":\"\",\"result\":["
                                         "{\"modeId\":7,\"modeCode\":\"M\",\"typeCode\":\"A\"},"
                                         "{\"modeId\":8,\"modeCode\":\"N\",\"typeCode\":\"A\"}]}",
                                         last));
    store->AddType(L"E", L"empty");
    CUrlConfig::Instance()->SetUrl(L"smartStockModle", L"https://models.example.test/m");
    CUrlConfig::Instance()->SetUrl(L"customStockModle", L"https://models.example.test/custom");

    PageFrame frame;
    struct Case {
        const wchar_t* code;
        const wchar_t* model;  // expected modelCode; null: nothing shown
    };
    // A type code opens its first model, so A gives M; a model code opens itself, so N gives N,
    // with A as its type. An empty type or an unknown code shows nothing.
    const Case cases[] = {{L"A", L"M"}, {L"N", L"N"}, {L"E", nullptr}, {L"unknown", nullptr}};
    for (const Case& c : cases) {
        frame.shown.clear();
        frame.flags.clear();
        frame.OpenStockModelPage(c.code, 0);
        if (!c.model) {
            EXPECT_TRUE(frame.shown.empty()) << CStringA(c.code).GetString();
            continue;
        }
        ASSERT_EQ(frame.shown.size(), 1u);
        EXPECT_EQ(frame.shown[0].first, L"智能选股");
        EXPECT_EQ(frame.flags[0], 1);
        // The address is parsed, so the check does not depend on the order of the query
        // parameters.
        UrlParser url(frame.shown[0].second.GetString());
        EXPECT_EQ(url.GetQueryValue(L"modelCode"), c.model);
        EXPECT_EQ(url.GetQueryValue(L"modelTypeCode"), L"A");
    }
    frame.shown.clear();
    frame.flags.clear();
    // The code "?" skips the store: the custom address is shown unchanged, in another page than
    // the models.
    frame.OpenStockModelPage(L"?", 0);
    ASSERT_EQ(frame.shown.size(), 1u);
    EXPECT_EQ(frame.shown[0].first, L"GuangGao");
    EXPECT_EQ(frame.shown[0].second, L"https://models.example.test/custom");
    EXPECT_EQ(frame.flags[0], 1);
    frame.shown.clear();
    frame.OpenStockModelPage(L"", 0);
    EXPECT_TRUE(frame.shown.empty());
    store->Clear();
}
