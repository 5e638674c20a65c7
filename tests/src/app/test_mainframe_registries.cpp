// The frame's registries and small services: the list of default views (each addition kept,
// each removal taking every entry), the list of live views (each view once), the random table
// (500 values per filling), the recently viewed store apart from the usage records, and the
// watch-list key that is consumed with or without the tool bar.
#include "app/session_support.h"
#include "app/MainFrm.h"
#include "app/AppServices.h"
#include "app/PlexarView.h"
#include "commonlib/PathFactory.h"
#include "dialog/news/DlgIm.h"
#include "ioview/panels/IoViewMainMonitoring.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class RegistriesTest : public apptest::FrameSessionTest<CMainFrame> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenFrameSession("registries", L"registryuser")); }

    std::vector<CPlexarView*> PlexarViews() const
    {
        CArray<CPlexarView*, CPlexarView*> a;
        frame->GetPlexarViewList(a);
        return std::vector<CPlexarView*>(a.GetData(), a.GetData() + a.GetSize());
    }
    size_t Registered(CIoViewBase* pView) const
    {
        size_t n = 0;
        for (INT_PTR i = 0; i < frame->m_aIoViews.GetSize(); ++i)
            n += frame->m_aIoViews[i] == pView ? 1 : 0;
        return n;
    }
};

TEST_F(RegistriesTest, DefaultViewsKeepEachAdditionAndLeaveAtOnce)
{
    const std::vector<CPlexarView*> before = PlexarViews();
    auto* a = new CPlexarView;  // a default view enters the list when it is made
    auto* b = new CPlexarView;
    std::vector<CPlexarView*> expected = before;
    expected.push_back(a);
    expected.push_back(b);
    EXPECT_EQ(PlexarViews(), expected);

    frame->AddPlexarView(a);
    frame->AddPlexarView(nullptr);
    expected.push_back(a);
    EXPECT_EQ(PlexarViews(), expected);

    frame->RemovePlexarView(a);
    expected.erase(std::remove(expected.begin(), expected.end(), a), expected.end());
    EXPECT_EQ(PlexarViews(), expected);
    delete a;
    delete b;  // and leaves it when it goes
    EXPECT_EQ(PlexarViews(), before);
}

TEST_F(RegistriesTest, LiveViewsAreListedOnce)
{
    CIoViewMainMonitoring view;
    frame->RegisterIoView(&view);
    frame->RegisterIoView(&view);
    frame->RegisterIoView(nullptr);
    EXPECT_EQ(Registered(&view), 1u);
    EXPECT_EQ(Registered(nullptr), 0u);
    frame->UnregisterIoView(&view);
    EXPECT_EQ(Registered(&view), 0u);
}

TEST_F(RegistriesTest, RandomTableServesFiveHundredValuesPerFilling)
{
    const size_t kSize = std::size(frame->m_aRandomTable);
    ASSERT_EQ(kSize, 500u);
    auto table = [&] { return std::vector<int>(frame->m_aRandomTable, frame->m_aRandomTable + kSize); };
    // Draw until the table is filled anew: that draw is the new table's first value.
    std::vector<int> before = table();
    int first = 0;
    size_t draws = 0;
    for (; draws <= kSize && table() == before; ++draws)
        first = frame->GetNextRandom();
    ASSERT_NE(table(), before) << "no refill within " << draws << " draws";
    std::vector<int> filled = table();
    EXPECT_EQ(first, filled[0]);
    // Then entries 1 to 499 in order from the same table, and the next draw fills it again.
    for (size_t i = 1; i < kSize; ++i) {
        ASSERT_EQ(frame->GetNextRandom(), filled[i]) << i;
        ASSERT_EQ(table(), filled) << i;
    }
    const int next = frame->GetNextRandom();
    EXPECT_NE(table(), filled);
    EXPECT_EQ(next, frame->m_aRandomTable[0]);
}

TEST_F(RegistriesTest, ViewedMerchandiseIsStoredWithoutAUsageRecord)
{
    CMarket* market = center->GetMerchManager()->FindMarket(1);
    ASSERT_TRUE(market && market->m_MerchsPtr.GetSize() >= 2);
    CMerch* a = market->m_MerchsPtr[0];
    CMerch* b = market->m_MerchsPtr[1];
    const size_t records = frame->GetPendingRecentItems().size();
    frame->AddViewedMerch(a);
    frame->AddViewedMerch(b);
    frame->AddViewedMerch(nullptr);
    CArray<T_RecentMerch, const T_RecentMerch&> recent;
    auto count = [&](CMerch* p) {
        frame->GetRecentMerchList(recent);
        return std::count_if(recent.GetData(), recent.GetData() + recent.GetSize(),
                             [&](const T_RecentMerch& r) { return r.m_pMerch == p; });
    };
    EXPECT_EQ(count(a), 1);
    EXPECT_EQ(count(b), 1);
    EXPECT_EQ(count(nullptr), 0);
    EXPECT_EQ(frame->GetPendingRecentItems().size(), records);
    // Viewed again, it is still listed once.
    frame->AddViewedMerch(a);
    EXPECT_EQ(count(a), 1);
}

TEST_F(RegistriesTest, WatchListKeyIsConsumedWithOrWithoutTheToolBar)
{
    CNewTBWnd* bar = frame->m_pNewWndTB;
    ASSERT_NE(bar, nullptr);
    frame->m_pNewWndTB = nullptr;
    const size_t pages = apptest::FramePages(frame).size();
    EXPECT_EQ(frame->OpenUserStockPage(), 1);
    EXPECT_EQ(apptest::FramePages(frame).size(), pages);
    frame->m_pNewWndTB = bar;
    EXPECT_EQ(frame->OpenUserStockPage(), 1);
    platform::test::Pump();
    auto* active = Active();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetCfmName(), CString(L"ZiXuanGu"));
}

// The instant-messaging client's tray window, as a window of the test that records what it
// is sent.
class TrayWindow : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> received;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CDlgIm::kMsgTrayIcon)
            received.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The status bar's IM area: the client's tray window named in "TrayHwnd.txt" gets the tray
// message with 1 and a double click; the handle is read once; without a file, a number or a
// window the user is told that no client is there.
TEST_F(RegistriesTest, ImAreaBringsUpTheClientThroughItsTrayWindow)
{
    std::vector<std::wstring> toasts;
    auto oldToast = app_services::SetToastSink([&](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
        toasts.insert(toasts.end(), texts.begin(), texts.end());
    });
    TrayWindow tray, other;
    ASSERT_TRUE(tray.CreateEx(0, AfxRegisterWndClass(0), L"tray", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), L"other", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    const std::filesystem::path folder = std::filesystem::path(std::string(CW2A(CPathFactory::GetAppPath(), CP_UTF8))) / "QXIM";
    std::filesystem::create_directories(folder);
    auto write = [&](const std::string& text) { std::ofstream(folder / "TrayHwnd.txt", std::ios::binary) << text; };
    auto number = [](HWND h) { return std::to_string(reinterpret_cast<uintptr_t>(h)); };

    std::filesystem::remove(folder / "TrayHwnd.txt");
    frame->ActivateImClient();
    EXPECT_EQ(toasts.size(), 1u) << "no file";
    for (const std::string& bad : {std::string("abc"), std::string("12x"), std::string(""), std::string("-5")}) {
        write(bad);
        frame->ActivateImClient();
    }
    EXPECT_EQ(toasts.size(), 5u) << "no number";
    EXPECT_TRUE(tray.received.empty());

    // The client's file names its window: the window gets the message, each time asked.
    write(" " + number(tray.GetSafeHwnd()) + "\r\n");
    frame->ActivateImClient();
    frame->ActivateImClient();
    ASSERT_EQ(tray.received.size(), 2u);
    EXPECT_EQ(tray.received[0], (std::pair<WPARAM, LPARAM>{1, WM_LBUTTONDBLCLK}));
    EXPECT_EQ(toasts.size(), 5u);
    // Read once: another handle written later is not taken.
    write(number(other.GetSafeHwnd()));
    frame->ActivateImClient();
    EXPECT_EQ(tray.received.size(), 3u);
    EXPECT_TRUE(other.received.empty());
    // The client gone: told.
    tray.DestroyWindow();
    frame->ActivateImClient();
    EXPECT_EQ(toasts, std::vector<std::wstring>(6, L"没有找到即时通讯客户端,请先启动它!"));
    other.DestroyWindow();
    app_services::SetToastSink(oldToast);
}

} // namespace
