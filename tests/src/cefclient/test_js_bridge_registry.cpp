// The web bridge's page registry: calls reach every page or the one asked for, a page that
// leaves while the pages are being called is not called afterwards, and a reset empties it.
#include "cefclient/JsBridgeRegistry.h"
#include "commonlib/Json.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Page : CJsBridgePage {
    std::vector<std::wstring> got;  // "function:argument text"
    std::function<void()> onCall;
    void CallJsFunction(const CString& f, const Json::Value& v) override
    {
        const std::string k = v["k"].asString();
        got.push_back(std::wstring(f.GetString()) + L":" + std::wstring(k.begin(), k.end()));
        if (onCall)
            onCall();
    }
};

HWND W(int i)
{
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x5000 + i));
}

struct Registry : ::testing::Test {
    void SetUp() override { reg->Reset(); }
    void TearDown() override { reg->Reset(); }
    CJsBridgeRegistry* reg = CJsBridgeRegistry::Instance();
    Json::Value Arg(const char* k)
    {
        Json::Value v;
        v["k"] = k;
        return v;
    }
};

TEST_F(Registry, CallsReachEveryPageOrTheOneAskedFor)
{
    Page a, b, c;
    const int ia = reg->RegisterPage(W(1), &a);
    const int ib = reg->RegisterPage(W(2), &b);
    const int ic = reg->RegisterPage(W(3), &c);
    EXPECT_GT(ia, 0);
    EXPECT_NE(ia, ib);
    EXPECT_NE(ib, ic);
    EXPECT_EQ(reg->RegisterPage(W(4), nullptr), -1);
    EXPECT_EQ(reg->GetPageCount(), 3);

    struct Case {
        int target;
        const char* arg;
        int called;
        std::vector<std::wstring> a, b, c;
    };
    const Case cases[] = {
        {-1, "all", 3, {L"f:all"}, {L"f:all"}, {L"f:all"}},
        {ib, "two", 1, {}, {L"f:two"}, {}},
        {9999, "none", 0, {}, {}, {}},
    };
    for (const Case& k : cases) {
        a.got.clear(), b.got.clear(), c.got.clear();
        EXPECT_EQ(reg->ExecuteJs(L"f", Arg(k.arg), k.target), k.called) << k.arg;
        EXPECT_EQ(a.got, k.a) << k.arg;
        EXPECT_EQ(b.got, k.b) << k.arg;
        EXPECT_EQ(c.got, k.c) << k.arg;
    }

    // A window registered again takes its new page under the same id.
    Page a2;
    EXPECT_EQ(reg->RegisterPage(W(1), &a2), ia);
    EXPECT_EQ(reg->GetPageCount(), 3);
    a.got.clear();
    reg->ExecuteJs(L"g", Arg("x"), ia);
    EXPECT_TRUE(a.got.empty());
    EXPECT_EQ(a2.got, (std::vector<std::wstring>{L"g:x"}));

    reg->UnregisterPageWindow(W(2));
    EXPECT_FALSE(reg->HasWindow(W(2)));
    reg->UnregisterPage(&c);
    EXPECT_EQ(reg->GetPageCount(), 1);
    reg->Reset();
    EXPECT_EQ(reg->GetPageCount(), 0);
    EXPECT_EQ(reg->ExecuteJs(L"f", Arg("after"), -1), 0);
    EXPECT_EQ(reg->GetMainFrame(), nullptr);
}

TEST_F(Registry, PageLeavingDuringTheCallsIsNotCalledAfterwards)
{
    // The first page closes the second (whose object is then gone) and itself while it is
    // being called; under the sanitizer build a call into a gone page fails the run.
    auto* second = new Page;
    Page first, third;
    reg->RegisterPage(W(1), &first);
    reg->RegisterPage(W(2), second);
    reg->RegisterPage(W(3), &third);
    first.onCall = [&] {
        reg->UnregisterPage(second);
        delete second;
        second = nullptr;
        reg->UnregisterPageWindow(W(1));
    };
    EXPECT_EQ(reg->ExecuteJs(L"f", Arg("v"), -1), 2);
    EXPECT_EQ(first.got.size(), 1u);
    EXPECT_EQ(third.got, (std::vector<std::wstring>{L"f:v"}));
    EXPECT_EQ(reg->GetPageCount(), 1);

    // A reset from inside a call stops the remaining calls.
    Page p, q;
    reg->RegisterPage(W(4), &p);
    reg->RegisterPage(W(5), &q);
    third.onCall = [&] { reg->Reset(); };
    EXPECT_EQ(reg->ExecuteJs(L"f", Arg("w"), -1), 1);
    EXPECT_TRUE(p.got.empty());
    EXPECT_TRUE(q.got.empty());
}

} // namespace
