// A page's new window becomes the news detail page: a web page tab of the frame captioned
// with the window's name (资讯详情 without one), for web addresses only.
#include "app/session_support.h"
#include "app/MainFrm.h"
#include "app/MainFrmMsgs.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/panels/IoViewNews.h"
#include "platform_test.h"

#include <gtest/gtest.h>

namespace {

std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

// The first news view in the window's subtree.
CIoViewNews* FindNewsView(HWND hWnd)
{
    for (HWND h = ::GetWindow(hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (auto* p = dynamic_cast<CIoViewNews*>(CWnd::FromHandlePermanent(h)))
            return p;
        if (CIoViewNews* p = FindNewsView(h))
            return p;
    }
    return nullptr;
}

class PopupFrame : public CMainFrame {
public:
    using CMainFrame::ShowNewsDetail;
};

class WebPopupTest : public apptest::FrameSessionTest<PopupFrame> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenFrameSession("webpopup", L"popupuser")); }

    // The web view of the active page and its caption; empty when it has none.
    std::pair<std::string, std::string> ActiveWebPage()
    {
        CMPIChildFrame* pPage = Active();
        if (!pPage)
            return {};
        CString StrCaption;
        pPage->GetWindowText(StrCaption);
        CIoViewNews* pNews = FindNewsView(pPage->GetSafeHwnd());
        return {U8(StrCaption), pNews ? U8(pNews->GetUrl()) : std::string()};
    }
};

TEST_F(WebPopupTest, NewWindowOfAPageOpensTheNewsDetailPage)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* url;
        const char* caption;  // null: no page opens
    } cases[] = {
        {L"要闻", L"https://svc.example.com/news/1.html", "要闻"},
        {L"", L"http://svc.example.com/news/2.html", "资讯详情"},
        {L"x", L"javascript:alert(1)", nullptr},
        {L"x", L"file:///etc/passwd", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.url));
        CMPIChildFrame* pBefore = Active();
        ASSERT_TRUE(::PostMessageW(frame->GetSafeHwnd(), UM_BrowserPopup, WPARAM(new CString(c.name)),
                                   LPARAM(new CString(c.url))));
        platform::test::Pump();
        if (!c.caption) {
            EXPECT_EQ(Active(), pBefore);
            continue;
        }
        const auto [caption, url] = ActiveWebPage();
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(url, U8(c.url));
    }
}

} // namespace
