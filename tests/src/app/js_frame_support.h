// The frame of the page-command tests: a frame that records what its page commands open,
// a test page that reads back what the program runs in it, and the fixture that logs a
// user in offline and registers the frame's table (see test_mainframe_js*.cpp).
#pragma once

#include "app/session_support.h"
#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "cefclient/CefFunctionCall.h"
#include "cefclient/JsBridgeRegistry.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/Json.h"
#include "config/ConfigManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string U8(const CString& s)
{
    return UnicodeToUtf8(s.GetString());
}

Json::Value Parse(const std::string& s)
{
    Json::Value v;
    Json::Reader().parse(s, v, false);
    return v;
}

// A page: what the program runs in it, read back the way a script engine reads the one
// single-quoted argument.
struct Page : CJsBridgePage {
    CString url;
    std::vector<std::pair<std::string, Json::Value>> calls;  // function, its JSON argument
    CString GetPageUrl() const override { return url; }
    void RunScript(const std::string& script) override
    {
        const size_t open = script.find("('");
        std::string body = script.substr(open + 2, script.size() - open - 5), out;
        for (size_t i = 0; i < body.size(); ++i) {
            if (body[i] != '\\') {
                out += body[i];
                continue;
            }
            const char c = body[++i];
            out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        }
        calls.emplace_back(script.substr(0, open), Parse(out));
    }
    // The results of the replies (executeJSCallback), in order.
    std::vector<Json::Value> Replies() const
    {
        std::vector<Json::Value> r;
        for (const auto& c : calls)
            if (c.first == "executeJSCallback")
                r.push_back(c.second["payload"]["result"]);
        return r;
    }
    // The params of the native calls of that name (executeJS), in order.
    std::vector<Json::Value> Native(const std::string& name) const
    {
        std::vector<Json::Value> r;
        for (const auto& c : calls)
            if (c.first == "executeJS" && c.second["payload"]["name"].asString() == name)
                r.push_back(c.second["payload"]["params"]);
        return r;
    }
};

class JsFrame : public CMainFrame {
public:
    std::vector<std::string> log, comments, shell, toasts;
    std::vector<std::string> urlPages;
    void ShowUrlInPage(const CString& p, const CString& u, const CString&, int) override
    {
        urlPages.push_back(U8(p) + " " + U8(u));
    }
    void WriteLog(const CString& s) override { log.push_back(U8(s)); }
    bool ShellOpen(const CString& u) override
    {
        shell.push_back(U8(u));
        return true;
    }
    void ShowToast(const CString& s) override { toasts.push_back(U8(s)); }
    void OpenCommentWeb(const CString& u, int w, int h, int x, int y, const CString& t) override
    {
        comments.push_back(U8(u) + " " + std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(x) + "," +
                           std::to_string(y) + " '" + U8(t) + "'");
    }
    CAuthClientHolder* auth = nullptr;  // null: the session's own
    CAuthClientHolder* GetAuthClient() const override { return auth ? auth : CMainFrame::GetAuthClient(); }
    using CMainFrame::MakeJsCall;
    using CMainFrame::GetActivePage;
    void Run(const T_CefFunctionCall& c) { DispatchJsCall(c); }
    // Programs started and pages opened by name, when recorded.
    bool recordPrograms = false;
    std::vector<std::string> started, namedPages;
    bool StartProgram(const CString& a, const CString& c, const CString& d) override
    {
        if (!recordPrograms)
            return CMainFrame::StartProgram(a, c, d);
        started.push_back(U8(a));
        return true;
    }
    bool OpenCfmPage(const CString& n) override
    {
        if (!recordPrograms)
            return CMainFrame::OpenCfmPage(n);
        namedPages.push_back(U8(n));
        return true;
    }
    // The main tool bar taken away (and given back).
    CNewTBWnd* SwapToolBar(CNewTBWnd* p)
    {
        std::swap(p, m_pNewWndTB);
        return p;
    }
    // No center manager, as before the login.
    bool noCenter = false;
    CAbsCenterManager* GetCenterManager() const override { return noCenter ? nullptr : CMainFrame::GetCenterManager(); }
    // Forgets an exit or restart asked for, so the next one is asked afresh.
    void ForgetExit()
    {
        while (!m_qExitRequests.empty())
            m_qExitRequests.pop();
        m_bExitConfirmed = false;
    }
};

struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

const CString kServicePage = L"https://svc.example.com/h5/index.html";

struct JsFixture : ::testing::Test {
    void SetUp() override
    {
        CString error;
        center = apptest::OpenOfflineSession(app, L"jsuser", error);
        ASSERT_NE(center, nullptr) << U8(error);
        frame = new JsFrame;
        ASSERT_TRUE(frame->LoadFrame(CMainFrame::kFrameResource));
        hFrame = frame->GetSafeHwnd();
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        platform::test::Pump();
        CConfigManager::Instance()->SetTrustedPageHosts({L"svc.example.com"});
        ResetJsBridgeRegistry();
        RegisterMainFrameJsCommands(frame);
        page.url = kServicePage;
        browser = CJsBridgeRegistry::Instance()->RegisterPage(nullptr, &page);
    }
    void TearDown() override
    {
        ResetJsBridgeRegistry();
        if (::IsWindow(hFrame))
            frame->DestroyWindow();
        app.m_pMainWnd = nullptr;
        MSG m;
        while (::PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        center->Logout();
        center->SetNotifyWnd(nullptr);
        CConfigManager::Instance()->SetTrustedPageHosts({});
        app.m_bRestartOnExit = 0;
    }
    // Sends the page's envelope; the reply's result.
    Json::Value Send(const std::string& content, const std::string& params, int from = 0)
    {
        const size_t before = page.Replies().size();
        const std::string env = R"({"id":"t","payload":{"command":"msg","content":")" + content + R"(","params":)" + params + "}}";
        CJsBridgeRegistry::Instance()->DispatchCommand(env, from ? from : browser);
        const auto replies = page.Replies();
        return replies.size() > before ? replies.back() : Json::Value("no reply");
    }
    // The calls the frame posted to itself (taken out of its queue).
    std::vector<std::unique_ptr<T_CefFunctionCall>> TakePosted()
    {
        std::vector<std::unique_ptr<T_CefFunctionCall>> r;
        MSG m;
        while (::PeekMessageW(&m, hFrame, CJsBridgeRegistry::kCallMessage, CJsBridgeRegistry::kCallMessage, PM_REMOVE))
            r.emplace_back(reinterpret_cast<T_CefFunctionCall*>(m.lParam));
        return r;
    }
    // Lets the center manager answer and the frame handle what it posted, until cond holds.
    template <class F>
    bool PumpUntil(F cond, int ms = 5000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!cond()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            platform::test::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    CMerch* Find(const CString& code)
    {
        CMerch* p = nullptr;
        center->GetMerchManager()->FindMerch(code, p);
        return p;
    }
    // Merchandise of the first market with realtime records, up to n.
    std::vector<CMerch*> PricedMerchs(size_t n)
    {
        std::vector<CMerch*> r;
        CMerchManager* mm = center->GetMerchManager();
        for (INT_PTR b = 0; b < mm->m_BreedListPtr.GetSize() && r.size() < n; ++b)
            for (INT_PTR k = 0; k < mm->m_BreedListPtr[b]->m_MarketListPtr.GetSize() && r.size() < n; ++k) {
                CMarket* market = mm->m_BreedListPtr[b]->m_MarketListPtr[k];
                for (INT_PTR i = 0; i < market->m_MerchsPtr.GetSize() && r.size() < n; ++i)
                    r.push_back(market->m_MerchsPtr[i]);
            }
        return r;
    }

    NoRestartApp app;
    CAbsCenterManager* center = nullptr;
    JsFrame* frame = nullptr;
    HWND hFrame = nullptr;
    Page page;
    int browser = 0;
};

}  // namespace
