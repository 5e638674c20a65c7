// The login dialogs' small pieces: mobile numbers, URL-safe Base64, the code countdowns
// and the code service client against a local HTTP server.
#include "afx.h"
#include "dialog/login/LoginSupport.h"
#include "dialog/login/TempldateHelperCheck.h"
#include "platform_test_http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Each rejected row breaks one rule: a second digit of 2, ten digits, twelve digits, a trailing
// space, a letter, a first digit of 2, no text at all, and a full-width 1 in front of otherwise
// good digits. Only plain ASCII digits may pass.
TEST(LoginSupport, PhoneNumbers)
{
    const struct {
        const wchar_t* number;
        bool valid;
    } cases[] = {
        {L"13812345678", true},  {L"19912345678", true},   {L"12812345678", false}, {L"1381234567", false},
        {L"138123456789", false}, {L"13812345678 ", false}, {L"1381234567a", false}, {L"23812345678", false},
        {L"", false},            {L"１3812345678", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidPhoneNumber(c.number), c.valid) << CW2A(c.number, CP_UTF8);
}

TEST(LoginSupport, Base64UrlVectors)
{
    // The last three rows reach the two URL-safe characters. FB FF splits into 62, 63 and 60,
    // which gives "-_8" and one "=" of padding; FB EF BE is 62 four times, FF FF FF is 63 four
    // times.
    const struct {
        std::string in;
        const char* out;
    } cases[] = {
        {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF", "-_8="}, {"\xFB\xEF\xBE", "----"}, {"\xFF\xFF\xFF", "____"},
    };
    for (const auto& c : cases) {
        char out[32];
        // With no stray zero in the buffer, the text comparison matches only if the encoder writes
        // its own NUL.
        std::memset(out, 'x', sizeof out);
        const int n = Base64UrlEncode(out, sizeof out, reinterpret_cast<const unsigned char*>(c.in.data()), int(c.in.size()));
        EXPECT_STREQ(out, c.out) << c.in;
        EXPECT_EQ(n, int(std::strlen(c.out))) << c.in;
    }
    // A negative length takes the whole text.
    char out[16];
    // The four letters of "foob" fill one group of three and start a second, so the encoding takes
    // two groups of four characters, 8 in all.
    EXPECT_EQ(Base64UrlEncode(out, sizeof out, reinterpret_cast<const unsigned char*>("foob"), -1), 8);
    EXPECT_STREQ(out, "Zm9vYg==");
    // Nothing to encode, or no room for the whole encoding and its NUL: an empty text.
    const unsigned char three[] = {1, 2, 3};
    // Three bytes need four characters and a NUL, so a capacity of 4 misses by just one and 1 has
    // room for the NUL alone. A partial encoding is not written in either case.
    for (size_t capacity : {size_t(1), size_t(4)}) {
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(Base64UrlEncode(out, capacity, three, 3), 0);
        EXPECT_EQ(out[0], '\0');
        EXPECT_EQ(out[1], 'x');  // nothing beyond the capacity
    }
    // Five is the smallest capacity that fits. It leaves four characters in the buffer, so the
    // empty text checked below must come from the calls that follow.
    EXPECT_EQ(Base64UrlEncode(out, 5, three, 3), 4);
    EXPECT_EQ(Base64UrlEncode(out, sizeof out, three, 0), 0);
    EXPECT_EQ(Base64UrlEncode(out, sizeof out, nullptr, 3), 0);
    EXPECT_STREQ(out, "");
    // An index outside 0 to 63, on either side, gives the padding character.
    EXPECT_EQ(Base64UrlChar(64), '=');
    EXPECT_EQ(Base64UrlChar(-1), '=');
}

TEST(LoginSupport, CountdownsOnTheButton)
{
    // The voice countdown starts at 120 and the other at 60. They also end differently: the voice
    // one offers a retry text, the other goes back to the text it had before the start.
    for (bool voice : {false, true}) {
        CCodeCountdown c;
        EXPECT_EQ(c.ButtonText(), CString(L"获取验证码"));
        c.Start(voice);
        const int length = voice ? 120 : 60;
        EXPECT_EQ(c.ButtonText(), CString(voice ? L"120S" : L"60S"));
        // For 60 seconds this makes 59 ticks, showing 59S down to 1S, each returning true. The
        // 60th tick, after the loop, returns false and stops the countdown, so 0S is not shown.
        for (int i = 1; i < length; ++i) {
            ASSERT_TRUE(c.Tick()) << i;
            CString expected;
            expected.Format(L"%dS", length - i);
            ASSERT_EQ(c.ButtonText(), expected);
        }
        EXPECT_FALSE(c.Tick());
        EXPECT_FALSE(c.IsRunning());
        EXPECT_EQ(c.ButtonText(), CString(voice ? L"重新获取" : L"获取验证码"));
        // A tick after the end is harmless and still reports false.
        EXPECT_FALSE(c.Tick());
    }
}

namespace {
// A window that keeps the last code result it got.
struct CodeResultWnd : CWnd {
    int got = 0;
    WPARAM ok = 0;
    CString text;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UM_LOGIN_CODE_SENT) {
            ++got;
            ok = wParam;
            // The message carries ownership of a heap string, so the text is copied out and the
            // string deleted here. A null pointer counts as an empty text.
            CString* p = reinterpret_cast<CString*>(lParam);
            text = p ? *p : CString();
            delete p;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    bool WaitForResult()
    {
        // Up to 500 rounds of 10 ms give the answer about five seconds. The messages must be
        // dispatched here, since the test runs no other message loop.
        for (int i = 0; i < 500 && !got; ++i) {
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageW(&msg);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Exactly one result is wanted: none within the time fails, and so do two handled in the
        // same round.
        return got == 1;
    }
};
} // namespace

TEST(LoginSupport, CodeServiceOutcomeReachesTheWindow)
{
    // Declared before the server, whose handler holds a reference to it, so it outlives the
    // server.
    std::string lastBody;
    testhttp::LocalHttpServer server([&](const testhttp::Request& rq) {
        testhttp::Reply r;
        lastBody = rq.body;
        if (rq.path == "/ok")
            r.body = "{\"ok\":true,\"msg\":\"\"}";
        else if (rq.path == "/refuse")
            r.body = "{\"ok\":false,\"msg\":\"发送太频繁\"}";
        else if (rq.path == "/garbage")
            r.body = "<html>";
        else
            r.status = 500;
        return r;
    });
    const struct {
        std::wstring address;
        bool ok;
        const wchar_t* text;  // null: any non-empty text
    } cases[] = {
        {server.WUrl("/ok"), true, L""},
        {server.WUrl("/refuse"), false, L"发送太频繁"},
        {server.WUrl("/garbage"), false, nullptr},
        {server.WUrl("/broken"), false, nullptr},
        {L"", false, L"验证码服务未配置"},
        {L"ftp://127.0.0.1/x", false, nullptr},
    };
    for (const auto& c : cases) {
        CodeResultWnd wnd;
        // The outcome arrives as a window message, so every case needs a real window, though it is
        // not shown.
        ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
        SendCodeRequest(wnd.GetSafeHwnd(), 2, L"13812345678", c.address.c_str());
        ASSERT_TRUE(wnd.WaitForResult()) << CW2A(c.address.c_str(), CP_UTF8);
        EXPECT_EQ(wnd.ok != 0, c.ok);
        if (c.text)
            EXPECT_EQ(wnd.text, CString(c.text));
        else
            EXPECT_FALSE(wnd.text.IsEmpty());
        wnd.DestroyWindow();
    }
    // The last two addresses do not lead to this server, so the body kept here is the one sent to
    // /broken. It must carry the number and the kind 2 passed above.
    EXPECT_NE(lastBody.find("\"mobile\":\"13812345678\""), std::string::npos);
    EXPECT_NE(lastBody.find("\"kind\":2"), std::string::npos);
}

namespace {

// A holder whose component makes numbered objects, none, or throws.
struct Counted {
    int id;
    std::vector<int>* released;
};
enum class Make { Object, None, Throw };
class CountingHolder : public CTempldateHelperCheck<Counted> {
public:
    CountingHolder() : CTempldateHelperCheck<Counted>(L"Part", "GetPartObj", 3) {}
    // Release has to run here: once the base destructor runs, a virtual call no longer reaches
    // this class's ReleaseObject.
    ~CountingHolder() override { Release(); }
    Make make = Make::Object;
    int versionSeen = 0, made = 0;
    std::vector<int> released;
    // Owns the objects until the holder goes. ReleaseObject just notes the id, so a released
    // object is still valid memory.
    std::vector<std::unique_ptr<Counted>> objects;

protected:
    Counted* CreateObject(int iVersion) override
    {
        versionSeen = iVersion;
        if (make == Make::Throw)
            throw std::runtime_error("broken");
        if (make == Make::None)
            return nullptr;
        // Ids start at 1 and rise only when an object is really made; a null or a throw uses up no
        // number.
        objects.push_back(std::make_unique<Counted>(Counted{++made, &released}));
        return objects.back().get();
    }
    void ReleaseObject(Counted* p) override { released.push_back(p->id); }
};

} // namespace

TEST(LoginSupport, TheComponentHolderReleasesBeforeItLoadsAgainAndSaysWhyItHasNone)
{
    CountingHolder h;
    EXPECT_EQ(h.GetObject(), nullptr);
    EXPECT_STREQ(h.GetLastMessage(), L"");
    ASSERT_TRUE(h.Load());
    EXPECT_EQ(h.versionSeen, 3);
    EXPECT_EQ(h.GetObject()->id, 1);
    ASSERT_TRUE(h.Load());
    EXPECT_EQ(h.released, std::vector<int>{1}) << "the first goes before the second is made";
    EXPECT_EQ(h.GetObject()->id, 2);
    // Object 2 is still held at this point. The failing load lets go of it first, so afterwards
    // the holder has nothing and the message names the part and the function.
    h.make = Make::None;
    EXPECT_FALSE(h.Load());
    EXPECT_EQ(h.released, (std::vector<int>{1, 2}));
    EXPECT_EQ(h.GetObject(), nullptr);
    EXPECT_STREQ(h.GetLastMessage(), L"Part 组件创建函数 GetPartObj 创建组件失败!");
    // The exception stays inside Load, which returns false with a message of its own, different
    // from the one for a null object.
    h.make = Make::Throw;
    EXPECT_FALSE(h.Load());
    EXPECT_STREQ(h.GetLastMessage(), L"Part 组件创建函数 GetPartObj 发生了异常错误!");
    EXPECT_TRUE(h.Release());
    EXPECT_EQ(h.released.size(), 2u) << "nothing held, nothing released";
}
