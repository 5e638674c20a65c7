// The detail window's pages: each request shows one page for its merchandise and hands the
// merchandise to that page's view only (the others keep theirs), the title names the page and
// the merchandise, a request before the window exists is kept, right presses open nothing,
// and a resize keeps the shown page filling the window.
#include "dialog/statistics/DlgShowDetailInfo.h"

#include "ioview/base/IoViewBase.h"
#include "ioview/panels/signals_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace signaltest;
namespace pt = platform::test;

namespace {

class CDetailProbe : public CDlgShowDetailInfo {
public:
    using CDlgShowDetailInfo::PreTranslateMessage;
};

class DetailPages : public SignalsTest {
protected:
    void SetUp() override
    {
        SignalsTest::SetUp();
        app.m_pDocument->m_pAbsCenterManager = s_pMarket;
        a = Find(1, L"600000");
        b = Find(0, L"000001");
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
    }
    void TearDown() override
    {
        if (dlg.GetSafeHwnd())
            dlg.DestroyWindow();
        pt::Pump();
        SignalsTest::TearDown();
    }
    CString Title()
    {
        CString s;
        dlg.GetWindowText(s);
        return s;
    }
    CDetailProbe dlg;
    CMerch* a = nullptr;
    CMerch* b = nullptr;
};

TEST_F(DetailPages, ARequestGoesToItsPageOnly)
{
    ASSERT_TRUE(dlg.Create(CDlgShowDetailInfo::IDD, nullptr));
    dlg.ShowWindow(SW_SHOW);
    pt::Pump();
    EXPECT_EQ(dlg.GetMerch(), a) << "600000 until told otherwise";
    for (int i = 0; i < CDlgShowDetailInfo::kPageCount; ++i)
        EXPECT_EQ(dlg.GetPageView(i)->GetMerchXml(), nullptr) << "no view is told at opening";
    const CString nameA = a->m_MerchInfo.m_StrMerchCnName, nameB = b->m_MerchInfo.m_StrMerchCnName;
    struct Step {
        int page;
        CMerch* merch;
        int shown;
        std::vector<CMerch*> viewMerchs;  // pages 0, 1, 2
        CString title;
    } steps[] = {
        {0, a, 0, {a, nullptr, nullptr}, L"分笔成交(600000   " + nameA + L")"},
        {2, b, 2, {a, nullptr, b}, L"量价图(000001   " + nameB + L")"},
        {1, b, 1, {a, b, b}, L"分时查价(000001   " + nameB + L")"},
        {0, b, 0, {b, b, b}, L"分笔成交(000001   " + nameB + L")"},
        {2, a, 2, {b, b, a}, L"量价图(600000   " + nameA + L")"},
        {1, nullptr, 1, {b, b, a}, L"量价图(600000   " + nameA + L")"},  // no merchandise: the title stays
        {3, b, 1, {b, b, a}, L"量价图(600000   " + nameA + L")"},        // no such page
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.page);
        dlg.ShowMerchDetail(s.page, s.merch);
        pt::Pump();
        EXPECT_EQ(dlg.GetPage(), s.shown);
        CRect client;
        dlg.GetClientRect(&client);
        for (int i = 0; i < CDlgShowDetailInfo::kPageCount; ++i) {
            CIoViewBase* v = dlg.GetPageView(i);
            EXPECT_EQ(v->GetMerchXml(), s.viewMerchs[i]) << "page " << i;
            EXPECT_EQ(v->IsWindowVisible() != FALSE, i == s.shown) << "page " << i;
            CRect rc;
            v->GetWindowRect(&rc);
            dlg.ScreenToClient(&rc);
            if (i == s.shown)
                EXPECT_EQ(rc, client) << "page " << i;
            else
                EXPECT_TRUE(rc.IsRectEmpty()) << "page " << i;
        }
        EXPECT_EQ(Title(), s.title) << CW2A(Title(), CP_UTF8);
    }
    // A right press opens nothing on any page.
    for (int i = 0; i < CDlgShowDetailInfo::kPageCount; ++i) {
        MSG m{};
        m.hwnd = dlg.GetPageView(i)->GetSafeHwnd();
        m.message = WM_RBUTTONDOWN;
        EXPECT_TRUE(dlg.PreTranslateMessage(&m)) << i;
    }
    // The shown page follows the window's size.
    dlg.MoveWindow(0, 0, 640, 420);
    pt::Pump();
    CRect client, rc;
    dlg.GetClientRect(&client);
    dlg.GetPageView(dlg.GetPage())->GetWindowRect(&rc);
    dlg.ScreenToClient(&rc);
    EXPECT_EQ(rc, client);
}

TEST_F(DetailPages, ARequestBeforeTheWindowIsKept)
{
    dlg.ShowMerchDetail(2, b);
    EXPECT_EQ(dlg.GetPage(), 2);
    EXPECT_EQ(dlg.GetMerch(), b);
    ASSERT_TRUE(dlg.Create(CDlgShowDetailInfo::IDD, nullptr));
    pt::Pump();
    EXPECT_EQ(dlg.GetMerch(), b) << "not replaced by 600000";
    EXPECT_EQ(dlg.GetPageView(2)->GetMerchXml(), nullptr) << "the view learns it on a later call";
    EXPECT_EQ(Title(), CString(L"量价图"));
    dlg.ShowMerchDetail(2, b);
    EXPECT_EQ(dlg.GetPageView(2)->GetMerchXml(), b);
}

}  // namespace
