// The web bridge's command path: a page envelope reaches the first table that has its
// (command, content) row and is answered through executeJSCallback with a reply the page
// decodes to exactly the handler's text; tables register once, are dropped and reset;
// calls posted to a window arrive as heap records; native calls reach executeJS.
#include "cefclient/CefFunctionCall.h"
#include "cefclient/JsBridgeRegistry.h"
#include "commonlib/Json.h"
#include "platform_test.h"

#include "afxwin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What a page receives: the function a script calls and its argument after the script
// engine's reading of a single-quoted literal.
struct PageCall {
    std::string function;
    std::string argument;
};

// Reads "f('...');" the way a script engine reads the literal.
bool ReadScript(const std::string& script, PageCall& call)
{
    const size_t open = script.find("('");
    if (open == std::string::npos || script.size() < open + 5 || script.compare(script.size() - 3, 3, "');") != 0)
        return false;
    call.function = script.substr(0, open);
    const std::string body = script.substr(open + 2, script.size() - open - 5);
    std::string out;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\'' || c == '\r' || c == '\n')
            return false;  // would end the literal or the line
        if (static_cast<unsigned char>(c) == 0xE2 && i + 2 < body.size() && static_cast<unsigned char>(body[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(body[i + 2]) & 0xFE) == 0xA8)
            return false;  // U+2028/2029 end a line in a script
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= body.size())
            return false;
        switch (body[i]) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'u': {
            const unsigned cp = std::stoul(body.substr(i + 1, 4), nullptr, 16);
            i += 4;
            out += char(0xE0 | (cp >> 12)), out += char(0x80 | ((cp >> 6) & 0x3F)), out += char(0x80 | (cp & 0x3F));
            break;
        }
        default: out += body[i];
        }
    }
    call.argument = out;
    return true;
}

struct Page : CJsBridgePage {
    std::vector<PageCall> calls;
    std::vector<std::string> badScripts;
    void RunScript(const std::string& script) override
    {
        PageCall c;
        if (ReadScript(script, c))
            calls.push_back(c);
        else
            badScripts.push_back(script);
    }
};

// A window class with rows that record what they were given.
struct Target {
    std::string name;
    std::vector<std::string> got;  // "command|content|params"
    bool result = true;
    std::string text;
    std::function<void()> during;
    bool Row(int, const std::string& cmd, const std::string& content, const std::string& params, std::string& res)
    {
        got.push_back(cmd + "|" + content + "|" + params);
        res = text;
        if (during)
            during();
        return result;
    }
};

CJsWindowEntry* TableOf(Target& t, HWND h = nullptr)
{
    auto* e = new CJsWindowEntry(CJsBridgeRegistry::Instance());
    e->Bind(h, CJsBridgeRegistry::kCallMessage);
    e->AddCommand("msg", "GetUser", &t, &Target::Row);
    e->AddCommand("msg", "Other", &t, &Target::Row);
    return e;
}

Json::Value Parse(const std::string& s)
{
    Json::Value v;
    Json::Reader().parse(s, v, false);
    return v;
}

struct Dispatch : ::testing::Test {
    void SetUp() override
    {
        reg->Reset();
        browser = reg->RegisterPage(nullptr, &page);
    }
    void TearDown() override { reg->Reset(); }
    CJsBridgeRegistry* reg = CJsBridgeRegistry::Instance();
    Page page;
    int browser = 0;
};

TEST_F(Dispatch, EnvelopesAreCheckedAndAnsweredOnce)
{
    // Two window objects in one array: their addresses order them.
    Target targets[2];
    Target& t = targets[0];
    ASSERT_TRUE(reg->RegisterWindow(&t, TableOf(t)));

    struct Case {
        const char* envelope;
        const char* got;      // what the row received; empty: not run
        bool answered;
        const char* id;       // the reply's id
    };
    const Case cases[] = {
        {R"({"id":"a1","payload":{"command":"msg","content":"GetUser","params":{"x":1}}})", "msg|GetUser|{\"x\":1}", true, "a1"},
        {R"({"id":"a2","payload":{"command":"msg","content":"GetUser","params":null}})", "msg|GetUser|null", true, "a2"},
        {R"({"id":7,"payload":{"command":"msg","content":"GetUser","params":[]}})", "msg|GetUser|[]", true, ""},
        {R"({"id":"a3","payload":{"command":"msg","content":"GetUser"}})", "", false, ""},
        {R"({"payload":{"command":"msg","content":"GetUser","params":1}})", "", false, ""},
        {R"({"id":"a4","payload":{"command":"MSG","content":"GetUser","params":1}})", "", false, ""},
        {R"({"id":"a5","payload":{"command":"msg ","content":"GetUser","params":1}})", "", false, ""},
        {R"({"id":"a6","payload":{"command":"msg","content":"getuser","params":1}})", "", false, ""},
        {R"({"id":"a7","payload":"x"})", "", false, ""},
        {R"(not json)", "", false, ""},
    };
    for (const Case& c : cases) {
        t.got.clear();
        page.calls.clear();
        EXPECT_EQ(reg->DispatchCommand(c.envelope, browser), c.answered) << c.envelope;
        EXPECT_EQ(t.got, c.got[0] ? std::vector<std::string>{c.got} : std::vector<std::string>{}) << c.envelope;
        ASSERT_EQ(page.calls.size(), c.answered ? 1u : 0u) << c.envelope;
        if (!c.answered)
            continue;
        EXPECT_EQ(page.calls[0].function, "executeJSCallback");
        const Json::Value reply = Parse(page.calls[0].argument);
        EXPECT_EQ(reply["id"].asString(), c.id);
        EXPECT_EQ(reply["payload"]["result"]["code"].asInt(), 0);
        EXPECT_EQ(reply["payload"]["result"]["browerIndentifier"].asInt(), browser);
    }
}

TEST_F(Dispatch, TheReplyCarriesTheHandlersTextExactlyAndItsFailure)
{
    Target t;
    ASSERT_TRUE(reg->RegisterWindow(&t, TableOf(t)));
    const std::string envelope = R"({"id":"q","payload":{"command":"msg","content":"Other","params":{}}})";
    struct Case {
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {"{\"a\":\"it's \\\"quoted\\\"\"}", true},
        {"back\\slash and C:\\dir\\", true},
        {"line1\r\nline2\nend", true},
        {"sep\xE2\x80\xA8para\xE2\x80\xA9" "end 中文", true},
        {"", false},
        {"why ' it failed", false},
    };
    for (const Case& c : cases) {
        page.calls.clear();
        t.text = c.text;
        t.result = c.ok;
        reg->DispatchCommand(envelope, browser);
        EXPECT_TRUE(page.badScripts.empty()) << c.text;
        ASSERT_EQ(page.calls.size(), 1u) << c.text;
        const Json::Value result = Parse(page.calls[0].argument)["payload"]["result"];
        EXPECT_EQ(result["data"].asString(), c.text);
        EXPECT_EQ(result["code"].asInt(), c.ok ? 0 : -1);
        if (c.ok) {
            EXPECT_EQ(result["message"].asString(), "");
        } else {
            const std::string message = result["message"].asString();
            EXPECT_NE(message.find("msg"), std::string::npos);
            EXPECT_NE(message.find("Other"), std::string::npos);
            ASSERT_GE(message.size(), c.text.size());
            EXPECT_EQ(message.substr(message.size() - c.text.size()), c.text) << message;
        }
    }
}

TEST_F(Dispatch, TablesRegisterOnceAndLeaveOnUnregisterAndReset)
{
    Target a, b;
    a.name = "a";
    b.name = "b";
    const std::string envelope = R"({"id":"r","payload":{"command":"msg","content":"GetUser","params":0}})";

    // A repeated pair, an empty name and a null object add nothing.
    auto* entry = TableOf(a);
    entry->AddCommand("msg", "GetUser", &a, &Target::Row);
    entry->AddCommand("", "X", &a, &Target::Row);
    entry->AddCommand("msg", "", &a, &Target::Row);
    entry->AddCommand("msg", "Y", static_cast<Target*>(nullptr), &Target::Row);
    EXPECT_EQ(entry->GetRowCount(), 2u);
    EXPECT_TRUE(reg->RegisterWindow(&a, entry));
    // A second table for the same window is dropped; the first stays.
    auto* second = new CJsWindowEntry(reg);
    second->AddCommand("msg", "GetUser", &b, &Target::Row);
    EXPECT_FALSE(reg->RegisterWindow(&a, second));
    reg->DispatchCommand(envelope, browser);
    EXPECT_EQ(a.got.size(), 1u);
    EXPECT_TRUE(b.got.empty());

    UnregisterJsBridgeWindow(&a);
    page.calls.clear();
    EXPECT_FALSE(reg->DispatchCommand(envelope, browser));
    EXPECT_TRUE(page.calls.empty());

    // Registered again (as after a new login), the table answers again; a reset drops it.
    EXPECT_TRUE(reg->RegisterWindow(&a, TableOf(a)));
    EXPECT_TRUE(reg->DispatchCommand(envelope, browser));
    ResetJsBridgeRegistry();
    EXPECT_FALSE(reg->DispatchCommand(envelope, browser));
    EXPECT_EQ(reg->FindEntry(&a), nullptr);
}

TEST_F(Dispatch, TheCallingBrowsersHostAnswersBeforeOtherTables)
{
    // Two windows: the frame-like one (lower object address) and a dialog that hosts the
    // calling browser's window.
    Target targets[2];
    Target& low = targets[0];
    Target& dialogTarget = targets[1];
    CWnd dialog, browserWnd, other;
    ASSERT_TRUE(dialog.CreateEx(0, AfxRegisterWndClass(0), L"d", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    ASSERT_TRUE(browserWnd.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), &dialog, 1));
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), L"o", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    reg->RegisterWindow(&low, TableOf(low, other.GetSafeHwnd()));
    reg->RegisterWindow(&dialogTarget, TableOf(dialogTarget, dialog.GetSafeHwnd()));
    Page inDialog;
    const int hosted = reg->RegisterPage(browserWnd.GetSafeHwnd(), &inDialog);
    const std::string envelope = R"({"id":"h","payload":{"command":"msg","content":"GetUser","params":0}})";

    reg->DispatchCommand(envelope, hosted);
    EXPECT_EQ(dialogTarget.got.size(), 1u);
    EXPECT_TRUE(low.got.empty());
    // A browser that no table's window hosts goes by object address.
    reg->DispatchCommand(envelope, browser);
    EXPECT_EQ(low.got.size(), 1u);
    EXPECT_EQ(dialogTarget.got.size(), 1u);
    ASSERT_EQ(inDialog.calls.size(), 1u);
    EXPECT_EQ(page.calls.size(), 1u);
    browserWnd.DestroyWindow();
    dialog.DestroyWindow();
    other.DestroyWindow();
}

TEST_F(Dispatch, ARowMayDropItsOwnTableOrResetWhileItRuns)
{
    Target t;
    reg->RegisterWindow(&t, TableOf(t));
    t.during = [&] { ResetJsBridgeRegistry(); };
    // Run under the sanitizer build: the table stays alive for the call and its reply.
    EXPECT_TRUE(reg->DispatchCommand(R"({"id":"z","payload":{"command":"msg","content":"Other","params":0}})", browser));
    EXPECT_EQ(t.got.size(), 1u);
    EXPECT_EQ(reg->FindEntry(&t), nullptr);
}

TEST_F(Dispatch, PostedCallsArriveAsTheirOwnCopyAfterTheReply)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    Target t;
    T_CefFunctionCall call;
    call.m_iBrowserId = browser;
    call.m_strContent = "SwitchKline";
    call.m_KLineMerch.m_StrCode = L"600000";
    call.m_aKLineMerchs.resize(2);
    call.m_aKLineMerchs[1].m_StrCode = L"000001";
    t.during = [&] { EXPECT_TRUE(reg->PostCallToWindow(&t, call)); };
    reg->RegisterWindow(&t, TableOf(t, wnd.GetSafeHwnd()));
    reg->DispatchCommand(R"({"id":"p","payload":{"command":"msg","content":"Other","params":0}})", browser);
    // The reply ran already; the call waits in the window's queue.
    EXPECT_EQ(page.calls.size(), 1u);
    MSG m;
    ASSERT_TRUE(::PeekMessageW(&m, wnd.GetSafeHwnd(), CJsBridgeRegistry::kCallMessage, CJsBridgeRegistry::kCallMessage,
                               PM_REMOVE));
    std::unique_ptr<T_CefFunctionCall> got(reinterpret_cast<T_CefFunctionCall*>(m.lParam));
    ASSERT_NE(got.get(), &call);
    EXPECT_EQ(got->m_strContent, "SwitchKline");
    EXPECT_EQ(got->m_KLineMerch.m_StrCode, CString(L"600000"));
    ASSERT_EQ(got->m_aKLineMerchs.size(), 2u);
    EXPECT_EQ(got->m_aKLineMerchs[1].m_StrCode, CString(L"000001"));

    // No table, or a table without a window: dropped.
    Target none;
    EXPECT_FALSE(reg->PostCallToWindow(&none, call));
    Target unbound;
    reg->RegisterWindow(&unbound, TableOf(unbound, nullptr));
    EXPECT_FALSE(reg->PostCallToWindow(&unbound, call));
    ResetJsBridgeRegistry();
    EXPECT_FALSE(reg->PostCallToWindow(&t, call));
    wnd.DestroyWindow();
}

TEST_F(Dispatch, NativeCallsReachExecuteJsWithTheirNameAndValue)
{
    Page second;
    const int other = reg->RegisterPage(nullptr, &second);
    Json::Value v;
    v["merchCode"] = "60'0\"000\n";
    EXPECT_EQ(reg->ExecuteJs(L"updateStockCode", v, other), 1);
    EXPECT_TRUE(page.calls.empty());
    ASSERT_EQ(second.calls.size(), 1u);
    EXPECT_EQ(second.calls[0].function, "executeJS");
    const Json::Value call = Parse(second.calls[0].argument);
    EXPECT_EQ(call["payload"]["name"].asString(), "updateStockCode");
    EXPECT_EQ(call["payload"]["params"], v);
    // The call id: the UTC date and time as numbers written together, the year first.
    const std::string id = call["id"]["id"].asString();
    EXPECT_GE(id.size(), 10u);
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(id.substr(0, 2), "20");

    EXPECT_EQ(reg->ExecuteJs(L"RefreshWeb", Json::Value(), -1), 2);
    ResetJsBridgeRegistry();
    EXPECT_EQ(reg->ExecuteJs(L"RefreshWeb", Json::Value(), -1), 0);
}

} // namespace
