// The news tab's browser window without a display: its background follows whether a skin
// is loaded, its handler reports to no window, and it deletes itself however it ends.
#include "cefclient/ClientHandler.h"
#include "cefclient/WndJPNews.h"
#include "ctrlpack/SkinManager.h"

#include "afx.h"
#include "platform_test.h"

#include <gtest/gtest.h>

namespace {

// Tells when it is deleted.
struct WatchedNews : CWndJPNews {
    explicit WatchedNews(bool* pDeleted) : m_pDeleted(pDeleted) {}
    // The flag belongs to the test and must outlive the window, because it is written while the
    // object is being destroyed.
    ~WatchedNews() override { *m_pDeleted = true; }
    bool* m_pDeleted;
};

TEST(NewsTabWindow, BackgroundFollowsTheSkinAndTheAddressStaysAsGiven)
{
    // The skin row comes first and the other removes the skin manager, so the two backgrounds are
    // seen from both states.
    struct Case {
        bool skin;
        COLORREF back;
    } cases[] = {{true, RGB(0xF2, 0xF2, 0xF2)}, {false, RGB(0xFF, 0xFF, 0xFF)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin ? "skin" : "no skin");
        if (c.skin)
            CSkinManager::Ins();
        else
            CSkinManager::Purge();
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 120), nullptr, 0));
        // Created on the heap and not deleted here: the window deletes itself when its parent is
        // destroyed.
        auto* news = new CWndJPNews;
        news->SetNewsUrl(L"alias://notresolved?b=1");
        ASSERT_TRUE(news->Create(15003, &parent, CRect(0, 30, 200, 120)));
        EXPECT_EQ(news->GetDlgCtrlID(), 15003);
        // The alias stays unresolved and the query untouched.
        EXPECT_EQ(news->GetUrl(), CString(L"alias://notresolved?b=1"));
        EXPECT_EQ(news->GetBackColor(), c.back);
        ASSERT_TRUE(news->GetClientHandler());
        EXPECT_EQ(news->GetClientHandler()->GetOwner(), nullptr);
        parent.ShowWindow(SW_SHOW);
        platform::test::Pump();
        HDC hdc = ::GetDC(news->GetSafeHwnd());
        // Reads the painted pixel as well, since a stored colour alone would not show that the
        // window uses it.
        EXPECT_EQ(::GetPixel(hdc, 5, 5), c.back);
        ::ReleaseDC(news->GetSafeHwnd(), hdc);
        parent.DestroyWindow();
    }
    // The last row has purged the manager; this brings it back for the tests that follow.
    CSkinManager::Ins();
}

TEST(NewsTabWindow, DeletesItselfHoweverItsWindowEnds)
{
    enum class End { Close, ParentDestroyed, Destroy };
    for (End end : {End::Close, End::ParentDestroyed, End::Destroy}) {
        SCOPED_TRACE(int(end));
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 120), nullptr, 0));
        bool deleted = false;
        auto* news = new WatchedNews(&deleted);
        news->SetNewsUrl(L"https://news.example.test/1.html");
        ASSERT_TRUE(news->Create(15000, &parent, CRect(0, 0, 100, 100)));
        // The handle is kept because the object is gone after the window ends and must not be
        // asked for it.
        const HWND hNews = news->GetSafeHwnd();
        if (end == End::Close)
            ::SendMessageW(hNews, WM_CLOSE, 0, 0);
        else if (end == End::Destroy)
            news->DestroyWindow();
        else
            parent.DestroyWindow();
        EXPECT_TRUE(deleted);
        EXPECT_FALSE(::IsWindow(hNews));
        // When the parent was the one destroyed its window no longer exists; in the other two
        // cases it is still open.
        if (::IsWindow(parent.GetSafeHwnd()))
            parent.DestroyWindow();
    }
}

} // namespace
