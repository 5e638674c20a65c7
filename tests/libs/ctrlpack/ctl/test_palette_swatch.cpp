// Palette swatches report a click with 0x701 and their colour and show a mark; a swatch in
// general mode still reports nothing of the kind. The tab sheet shows the page of the chosen tab.
#include "ctl_test_support.h"

#include "ctrlpack/StaticSetColor.h"
#include "ctrlpack/TabSheet.h"

namespace {

using ctltest::CHost;

}  // namespace

TEST(PaletteSwatch, ClickReportsTheColourAndTheMarkShows)
{
    struct Case {
        bool palette;
        size_t reports;
    } const cases[] = {{true, 1}, {false, 0}};
    for (const Case& c : cases) {
        CHost host;
        host.m_watched.push_back(CStaticSetColor::kMsgColorClicked);
        CStaticSetColor swatch;
        ASSERT_TRUE(swatch.Create(L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 34, 26), &host, 1073));
        swatch.SetPaletteMode(c.palette);
        swatch.SetColor(RGB(255, 255, 0));
        ::SendMessageW(swatch.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        ::SendMessageW(swatch.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        const auto reports = host.Of(CStaticSetColor::kMsgColorClicked);
        ASSERT_EQ(reports.size(), c.reports);
        if (c.palette) {
            EXPECT_EQ(COLORREF(reports[0].wParam), RGB(255, 255, 0));
            EXPECT_FALSE(swatch.IsMarked());
            swatch.SetText(RGB(255, 255, 0));
            EXPECT_TRUE(swatch.IsMarked());
            ctltest::pt::Pump();
            // The mark rings the swatch: its corner is black, the swatch's middle yellow.
            CClientDC dc(&swatch);
            EXPECT_EQ(dc.GetPixel(0, 0) & 0xFFFFFF, RGB(0, 0, 0));
            EXPECT_EQ(dc.GetPixel(1, 1) & 0xFFFFFF, RGB(255, 255, 255));
            EXPECT_EQ(dc.GetPixel(12, 8) & 0xFFFFFF, RGB(255, 255, 0));
            swatch.SetDefaultText();
            EXPECT_FALSE(swatch.IsMarked());
        }
    }
}

TEST(TabSheet, ShowsThePageOfTheChosenTab)
{
    CHost host(400, 300);
    CTabSheet sheet;
    ASSERT_TRUE(sheet.Create(WS_CHILD | WS_VISIBLE, CRect(5, 5, 395, 295), &host, 1000));
    // Two pages from a child dialog template of the kit's tests.
    CDialog first, second;
    ASSERT_TRUE(sheet.AddPage(L"外观", &first, 154));
    ASSERT_TRUE(sheet.AddPage(L"其他", &second, 154));
    EXPECT_FALSE(sheet.AddPage(L"空", nullptr, 154));
    sheet.Show();
    ASSERT_TRUE(::IsWindow(first.GetSafeHwnd()));
    ASSERT_TRUE(::IsWindow(second.GetSafeHwnd()));
    EXPECT_EQ(sheet.GetItemCount(), 2);
    EXPECT_TRUE(first.IsWindowVisible());
    EXPECT_FALSE(second.IsWindowVisible());
    CRect rcPage;
    first.GetWindowRect(&rcPage);
    host.ScreenToClient(&rcPage);
    EXPECT_EQ(rcPage, sheet.GetPageRect());
    EXPECT_GT(rcPage.top, 5) << "below the tabs";
    sheet.SetCurSel(1);
    NMHDR nm{sheet.GetSafeHwnd(), 1000, UINT(TCN_SELCHANGE)};
    host.SendMessage(WM_NOTIFY, 1000, LPARAM(&nm));
    EXPECT_EQ(sheet.GetCurPage(), 1);
    EXPECT_FALSE(first.IsWindowVisible());
    EXPECT_TRUE(second.IsWindowVisible());
    EXPECT_FALSE(sheet.SetCurPage(2));
    first.DestroyWindow();
    second.DestroyWindow();
}
