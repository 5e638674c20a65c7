// The browser child window: the addresses it opens (the user's token only for the
// program's own hosts) and its honest fallback where no page can be shown.
#include "cefclient/WndCef.h"

#include "afx.h"
#include "platform_test.h"

#include "commonlib/UrlParser.h"
#include "config/ConfigManager.h"

#include <gtest/gtest.h>

namespace {

struct PageAddresses : ::testing::Test {
    void SetUp() override
    {
        CConfigManager::Instance()->SetTrustedPageHosts({L"news.testco.example", L"*.svc.testco.example"});
        CUrlConfig::Instance()->SetUrl(L"cefnews", L"https://news.testco.example/scroll.html?a=1");
        CUrlConfig::Instance()->SetUrl(L"cefother", L"https://ads.example.com/p.html");
    }
    void TearDown() override { CConfigManager::Instance()->SetTrustedPageHosts({}); }
};

CWndCef::T_PageSession LoggedIn(bool bBlack = true, bool bTraditional = false)
{
    CWndCef::T_PageSession s;
    s.bLoggedIn = true;
    s.iUserId = 1024;
    s.StrAccessToken = L"tok en&=1";
    s.bBlackTheme = bBlack;
    s.bTraditional = bTraditional;
    return s;
}

TEST_F(PageAddresses, TokenGoesOnlyToTrustedHosts)
{
    struct Case {
        const wchar_t* url;
        bool bTokenExpected;
    } cases[] = {
        {L"alias://cefnews", true},
        {L"https://news.testco.example/x", true},
        {L"http://a.svc.testco.example:8080/x", true},
        {L"https://svc.testco.example/x", false},            // "*." is only below the domain
        {L"https://news.testco.example.evil.com/x", false},
        {L"alias://cefother", false},
        {L"https://evil.com/?u=news.testco.example", false},
        {L"file:///etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.url).GetString());
        const CString StrUrl = CWndCef::BuildPageUrl(c.url, LoggedIn());
        UrlParser p(StrUrl.GetString());
        EXPECT_EQ(p.GetQueryValue(L"regFrom"), CString(L"PC"));
        EXPECT_EQ(p.GetQueryValue(L"theme"), CString(L"black"));
        EXPECT_EQ(p.GetQueryValue(L"lang"), CString(L"cn"));
        EXPECT_EQ(p.HasQueryValue(L"uid"), c.bTokenExpected);
        EXPECT_EQ(p.HasQueryValue(L"access_token"), c.bTokenExpected);
        if (c.bTokenExpected) {
            EXPECT_EQ(p.GetQueryValue(L"uid"), CString(L"1024"));
            // Encoded on the way, the same text when decoded.
            EXPECT_EQ(p.GetQueryValue(L"access_token"), CString(L"tok en&=1"));
        }
    }
}

TEST_F(PageAddresses, AliasIsResolvedAndQueryKept)
{
    const CString StrUrl = CWndCef::BuildPageUrl(L"alias://cefnews", LoggedIn(false, true));
    const CString StrPage = L"https://news.testco.example/scroll.html";
    EXPECT_EQ(StrUrl.Left(StrPage.GetLength()), StrPage);
    UrlParser p(StrUrl.GetString());
    EXPECT_EQ(p.GetQueryValue(L"a"), CString(L"1"));
    EXPECT_EQ(p.GetQueryValue(L"theme"), CString(L"white"));
    EXPECT_EQ(p.GetQueryValue(L"lang"), CString(L"hk"));
    // A value already in the address is replaced, not doubled.
    const CString StrAgain = CWndCef::BuildPageUrl(StrUrl, LoggedIn());
    UrlParser q(StrAgain.GetString());
    EXPECT_EQ(q.GetQueryValue(L"theme"), CString(L"black"));
    const CString StrQuery = L"&" + q.GetQuery();
    int iCount = 0;
    for (int i = StrQuery.Find(L"&uid="); i >= 0; i = StrQuery.Find(L"&uid=", i + 1))
        ++iCount;
    EXPECT_EQ(iCount, 1);
}

TEST_F(PageAddresses, WithoutLoginTheAddressIsUntouched)
{
    CWndCef::T_PageSession nobody;
    EXPECT_EQ(CWndCef::BuildPageUrl(L"https://news.testco.example/x?b=2", nobody), CString(L"https://news.testco.example/x?b=2"));
    // No document in the tests: SetUrl finds nobody logged in.
    CWndCef wnd;
    wnd.SetUrl(L"https://news.testco.example/x");
    EXPECT_EQ(wnd.GetUrl(), CString(L"https://news.testco.example/x"));
    // An alias that is not configured opens nothing rather than a half address.
    EXPECT_TRUE(CWndCef::BuildPageUrl(L"alias://nosuchpage", LoggedIn()).IsEmpty());
}

TEST(WndCefWindow, WithoutADisplayItKeepsTheAddressAndPaintsItsColour)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 120), nullptr, 0));
    CWndCef wnd;
    wnd.SetBackColor(RGB(10, 20, 30));
    ASSERT_TRUE(wnd.Create(123456, &parent, CRect(0, 2, 200, 40), L"https://news.testco.example/x"));
    EXPECT_EQ(wnd.GetUrl(), CString(L"https://news.testco.example/x"));
    EXPECT_EQ(wnd.GetDlgCtrlID(), 123456);
    // The tests run offscreen: no engine starts and none is claimed.
    EXPECT_FALSE(CWndCef::IsBrowserAvailable());
    EXPECT_FALSE(wnd.IsBrowserShown());
    wnd.Reload();  // nothing to reload, and no harm done
    // An empty start address keeps the one held before.
    CWndCef other;
    other.SetUrl(L"https://a.b/c");
    ASSERT_TRUE(other.Create(7, &parent, CRect(0, 50, 100, 80), L""));
    EXPECT_EQ(other.GetUrl(), CString(L"https://a.b/c"));

    parent.ShowWindow(SW_SHOW);
    platform::test::Pump();
    HDC hdc = ::GetDC(wnd.m_hWnd);
    EXPECT_EQ(::GetPixel(hdc, 5, 5), RGB(10, 20, 30));
    ::ReleaseDC(wnd.m_hWnd, hdc);
    // Without a colour of its own the window is the dark page background, never white.
    HDC hdcOther = ::GetDC(other.m_hWnd);
    EXPECT_EQ(::GetPixel(hdcOther, 5, 5), RGB(0x23, 0x22, 0x28));
    ::ReleaseDC(other.m_hWnd, hdcOther);
    parent.DestroyWindow();
}

} // namespace
