// The index cloud client between the service's push channel and the main window: data goes to
// the window as 5005 records only once it is set, a fatal message as 0x603, other messages as
// a box on the UI thread, and a fatal message without a window ends the program non-zero.
#include "dialog/formula/IndexCloudClient.h"

#include "afxdialog.h"
#include "app/MainFrmMsgs.h"
#include "platform_test.h"
#include "platform_test_http.h"
#include "winconst.h"
#include "winuser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using zvq_cloudengine::CIndexCloudClient;

namespace {

// Global because a window procedure has no test object to write to; the fixture empties it before
// a test.
std::vector<std::string> g_iccSeen;

std::string IccU8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

LRESULT CALLBACK IccRecorder(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == CIndexCloudClient::kIndexDataMessage) {
        // The record arrives as a raw pointer in lParam and is owned by the receiver, so it is put
        // into a unique_ptr and freed here.
        std::unique_ptr<T_CloudIndexRecord> r(reinterpret_cast<T_CloudIndexRecord*>(l));
        g_iccSeen.push_back("5005 " + IccU8(r->m_StrMerchCode) + "|" + IccU8(r->m_StrIndexName) + "|" + IccU8(r->m_StrData));
        return 0;
    }
    if (msg == CIndexCloudClient::kFatalMessage) {
        // The fatal text travels the same way but in wParam, and is freed here too; lParam is
        // noted as a number.
        std::unique_ptr<CString> s(reinterpret_cast<CString*>(w));
        g_iccSeen.push_back("0x603 " + IccU8(*s) + " " + std::to_string(l));
        return 0;
    }
    return ::DefWindowProcW(h, msg, w, l);
}

HWND IccMakeRecorder()
{
    // A window class can be registered under a name once per process, while a recorder is made for
    // every test.
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &IccRecorder;
        wc.lpszClassName = L"IccRecorder";
        ::RegisterClassExW(&wc);
        registered = true;
    }
    // A message-only window: it is never shown and gets no broadcasts, but takes posted and sent
    // messages like the main window would.
    return ::CreateWindowExW(0, L"IccRecorder", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// Notes the exit code instead of ending the process, so that the test can go on and check it.
class IccClient : public CIndexCloudClient {
public:
    std::vector<int> exits;

protected:
    void EndProgram(int code) override { exits.push_back(code); }
};

struct IndexCloudClient : ::testing::Test {
    HWND recorder = nullptr;
    std::vector<std::string> boxes;
    platform::ui::MessageBoxHook oldHook;
    void SetUp() override
    {
        g_iccSeen.clear();
        recorder = IccMakeRecorder();
        oldHook = platform::ui::SetMessageBoxHook([this](HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
            // A box becomes one line, "caption: text", with marks for the error icon and for an
            // owner window. The expected lines have no " owned", so the boxes must come without an
            // owner.
            boxes.push_back(IccU8(caption) + ": " + IccU8(text) + ((type & MB_ICONERROR) ? " (error)" : "") +
                            (owner ? " owned" : ""));
            return IDOK;
        });
    }
    void TearDown() override
    {
        platform::ui::SetMessageBoxHook(oldHook);
        ::DestroyWindow(recorder);
        // The address belongs to the class and not to one client, so it would carry over into the
        // next test.
        zvq_cloudengine::CCloudClient::SetServiceAddress(L"");
    }
};

}  // namespace

TEST_F(IndexCloudClient, DataBeforeTheWindowIsSetIsLostAndAfterItEveryPushIsOneRecord)
{
    IccClient client;
    // Data without a window is dropped, not kept for later: "early" must not turn up after SetMain
    // either.
    client.OnCloudIndexData(L"600000", L"early", L"");
    platform::test::Pump();
    EXPECT_TRUE(g_iccSeen.empty());
    client.SetMain(recorder);
    client.OnCloudIndexData(L"600000", L"d1", L"t1");
    client.OnCloudIndexData(L"云板块", L"d2", L"");
    // The records go through the message queue, so they are seen only after the pump has run.
    platform::test::Pump();
    EXPECT_EQ(g_iccSeen, (std::vector<std::string>{"5005 600000|d1|t1", "5005 云板块|d2|"}));
}

TEST_F(IndexCloudClient, MessagesGoToTheWindowWhenFatalAndToABoxOtherwise)
{
    // All four pairings of window and fatality. Only a fatal message without a window ends the
    // program, and it shows its box as well.
    struct Case {
        const char* name;
        bool window, fatal;
        std::vector<std::string> seen, boxes;
        size_t exits;
    } cases[] = {
        {"fatal with the window", true, true, {"0x603 已在别处登录 1"}, {}, 0},
        {"note with the window", true, false, {}, {"云指标服务: 已在别处登录 (error)"}, 0},
        {"note without a window", false, false, {}, {"云指标服务: 已在别处登录 (error)"}, 0},
        {"fatal without a window", false, true, {}, {"云指标服务: 已在别处登录 (error)"}, 1},
    };
    for (const Case& c : cases) {
        g_iccSeen.clear();
        boxes.clear();
        IccClient client;
        client.SetMain(c.window ? recorder : nullptr);
        client.OnCloudMessage(c.fatal, L"已在别处登录");
        platform::test::Pump();
        EXPECT_EQ(g_iccSeen, c.seen) << c.name;
        EXPECT_EQ(boxes, c.boxes) << c.name;
        // An ASSERT, because the next check reads exits[0].
        ASSERT_EQ(client.exits.size(), c.exits) << c.name;
        if (c.exits) {
            EXPECT_NE(client.exits[0], 0) << c.name;
        }
    }
}

TEST_F(IndexCloudClient, AFatalMessageBeforeTheFrameExistsEndsTheProgramNonZero)
{
    // The threadsafe style starts the test program anew for the child instead of going on from a
    // plain fork, which matters when threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The plain client is used, not the recording one, so that the real EndProgram runs. If it did
    // not end the child, the exit with 0 would fail the expected code.
    EXPECT_EXIT(
        {
            CIndexCloudClient client;
            client.OnCloudMessage(true, L"服务不可用");
            platform::test::Pump();
            std::exit(0);  // not reached
        },
        ::testing::ExitedWithCode(CIndexCloudClient::kFatalExitCode), "");
}

TEST_F(IndexCloudClient, ThePushChannelDeliversToTheWindow)
{
    std::atomic<int> asked{0};
    testhttp::LocalHttpServer server([&](const testhttp::Request&) {
        testhttp::Reply r;
        // The handler runs away from the test's thread, so the counter is atomic. The first
        // request gets one item; later ones are held for 3 seconds and answered empty, so the
        // client does not ask in a tight loop.
        if (asked++ == 0)
            r.body = R"({"seq": 1, "items": [{"type": "data", "code": "000001", "data": "[1,2]", "extra": "k"}]})";
        else
            r.holdMs = 3000, r.body = R"({"items": []})";
        return r;
    });
    ASSERT_TRUE(zvq_cloudengine::CCloudClient::SetServiceAddress(CString(server.WUrl("/").c_str())));
    IccClient client;
    // The window is set before connecting, since data that arrives earlier is lost.
    client.SetMain(recorder);
    zvq_cloudengine::ConnectClient(&client);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The recorder lives on this thread, so its messages are handled only while this loop pumps.
    // The wait ends with the first record or after 10 seconds.
    while (g_iccSeen.empty() && std::chrono::steady_clock::now() < until)
        platform::test::Pump();
    EXPECT_EQ(g_iccSeen, (std::vector<std::string>{"5005 000001|[1,2]|k"}));
    // The channel was given the address of a local client, so it is disconnected before that
    // client is destroyed.
    client.Disconnect();
}
