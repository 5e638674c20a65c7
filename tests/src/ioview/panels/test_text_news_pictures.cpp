// Pictures of the text news view over the embedded market's news (the live and the featured
// tab) and of the news dialog, in both skins.
#include "../picture_checks.h"
#include "ioview/panels/IoViewTextNews.h"

#include "ctrlpack/SkinManager.h"
#include "dialog/news/DlgNews.h"
#include "ioview/panels/signals_test_support.h"

#include <string>

using namespace signaltest;
namespace pt = platform::test;

namespace {

// Runs the view on the embedded market instead of a recording manager, and puts the skin back
// afterwards, because the test switches it on the shared CSkinManager instance.
class TextNewsPictures : public SignalsTest {
protected:
    void SetUp() override
    {
        SignalsTest::SetUp();
        app.m_pDocument->m_pAbsCenterManager = s_pMarket;
        iSkin = CSkinManager::GetSkinType();
    }
    void TearDown() override
    {
        // Without this, a test that runs later would start in the skin the loop used last.
        CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), false);
        SignalsTest::TearDown();
    }
    int iSkin = 0;
};

}  // namespace

TEST_F(TextNewsPictures, LiveAndFeaturedTabsAndTheNewsDialog)
{
    for (int skin = 0; skin <= 1; ++skin) {
        const std::string suffix = skin ? "_white.png" : "_black.png";
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CWnd frame;
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, 420, 360, nullptr, nullptr));
        CIoViewTextNews view;
        view.SetCenterManager(s_pMarket);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 360), &frame, 9));
        view.RequestViewData();
        // News arrives through a worker, so each round waits for it and then pumps this thread's
        // messages. The loop ends once both stores have entries; after 40 rounds it gives up, and
        // the asserts below report which one stayed empty.
        for (int i = 0; i < 40 && (view.GetLiveStore().empty() || view.GetFeaturedStore().empty()); ++i) {
            s_pMarket->WaitWorkerIdle(60000);
            pt::Pump();
        }
        ASSERT_FALSE(view.GetLiveStore().empty());
        ASSERT_FALSE(view.GetFeaturedStore().empty());
        for (int tab : {0, 1}) {
            view.SendMessage(WM_COMMAND, WPARAM(tab), 0);
            view.Invalidate();
            pt::Pump();
            CListEx& list = tab == 0 ? view.GetLiveList() : view.GetFeaturedList();
            EXPECT_TRUE(list.IsWindowVisible());
            EXPECT_EQ(list.GetItemText(0, 0), L"■");
            // Both forms have five characters, such as 09:30 and 12-17, so the check holds
            // whatever the age of the news.
            EXPECT_EQ(list.GetItemText(0, 2).GetLength(), 5);  // today's time, or a date
            EXPECT_TRUE(pt::RenderToPng(frame.m_hWnd, pt::OutputPath((tab == 0 ? "text_news_live" : "text_news_featured") + suffix)));
            // Drawn: the list's rows in more than one colour over its background.
            EXPECT_GE(picture_checks::ColourCount(pt::CaptureWindow(list.m_hWnd)), 3u) << tab;
        }
        // The child goes before its parent frame, and the next skin starts with new windows.
        view.DestroyWindow();
        frame.DestroyWindow();

        CDlgNews dlg;
        dlg.m_StrTitle = L"上证指数报3312.45点，涨0.52%";
        dlg.m_StrTime = L"12/17/2026 14:35";
        dlg.m_StrBody = L"截至14:35，上证指数报3312.45点，较前一交易日涨0.52%。\n银行板块表现活跃。";
        ASSERT_TRUE(dlg.Create(CDlgNews::IDD, nullptr));
        dlg.ShowWindow(SW_SHOW);
        pt::Pump();
        CString StrBody;
        dlg.GetDlgItemText(CDlgNews::IDC_EDIT_BODY, StrBody);
        // The body was set with a bare \n, but an edit control breaks lines only at \r\n. Finding
        // that pair before the second paragraph shows that the dialog converted it.
        EXPECT_NE(StrBody.Find(L"\r\n银行板块"), -1);
        EXPECT_TRUE(pt::RenderToPng(dlg.m_hWnd, pt::OutputPath("news_dialog" + suffix)));
        dlg.DestroyWindow();
        pt::Pump();
    }
}
