// The announcement dialog over a main window: a text shows in its box with the addresses as
// links, and a click on one hands it to the desktop (web addresses only); a page shows in its
// browser instead; the first show and every show after a Cancel make the window anew,
// centred over the main window; the status bar's announcements reach it.
#include "afx.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/news/DlgIE.h"
#include "platform_test.h"
#include "toolbar/StatusBarEx.h"
#include "picture_checks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace pt = platform::test;

// The desktop's opener, replaced by a script that writes down what it is asked to open.
class CRecordedOpener {
public:
    CRecordedOpener()
    {
        m_log = pt::OutputPath("announcement_opener.log");
        m_script = pt::OutputPath("announcement_opener.sh");
        {
            std::ofstream s(m_script);
            s << "#!/bin/sh\necho \"$@\" >> '" << m_log << "'\n";
        }
        ::chmod(m_script.c_str(), 0755);
        std::remove(m_log.c_str());
        if (const char* p = std::getenv("VEXA_OPENER")) {
            m_saved = p;
            m_hadOld = true;
        }
        ::setenv("VEXA_OPENER", m_script.c_str(), 1);
    }
    ~CRecordedOpener()
    {
        if (m_hadOld)
            ::setenv("VEXA_OPENER", m_saved.c_str(), 1);
        else
            ::unsetenv("VEXA_OPENER");
    }
    void Clear() { std::remove(m_log.c_str()); }
    // What was opened; waits a while for the opener process when something is expected.
    std::string Opened(bool bExpected)
    {
        for (int i = 0; i < 500 && bExpected; ++i) {
            std::ifstream in(m_log);
            if (in.good() && in.peek() != EOF)
                break;
            pt::Pump();
            ::Sleep(20);
        }
        std::ifstream in(m_log);
        std::stringstream got;
        got << in.rdbuf();
        return got.str();
    }

private:
    std::string m_log, m_script, m_saved;
    bool m_hadOld = false;
};

struct Announcement : ::testing::Test {
    void SetUp() override
    {
        // Inside the screen, so that centring over it needs no keeping on the screen.
        RECT work{};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        CRect rcMain(work);
        rcMain.DeflateRect(10, 10);
        ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), L"main", WS_POPUP | WS_VISIBLE, rcMain, nullptr, 0));
        app.m_pMainWnd = &main;
    }
    void TearDown() override
    {
        if (CDlgIE* p = CDlgIE::GetInstance())
            p->DestroyWindow();
        pt::Pump();
        app.m_pMainWnd = nullptr;
        if (main.GetSafeHwnd())
            main.DestroyWindow();
    }
    static CRect WindowRect(CWnd& w)
    {
        CRect rc;
        w.GetWindowRect(&rc);
        return rc;
    }
    static CString Caption(CWnd& w)
    {
        CString s;
        w.GetWindowText(s);
        return s;
    }
    // Centred over the main window at its own size.
    void ExpectCentred(CWnd& w)
    {
        const CRect rcMain = WindowRect(main), rc = WindowRect(w);
        EXPECT_NEAR(rc.left - rcMain.left, rcMain.right - rc.right, 1);
        EXPECT_NEAR(rc.top - rcMain.top, rcMain.bottom - rc.bottom, 1);
    }
    // Clicks a character of the box's text.
    static void ClickText(CDlgIE& dlg, const CString& text, const wchar_t* what)
    {
        const CPoint p = dlg.GetTextBox().GetCharPos(text.Find(what));
        pt::Click(dlg.GetTextBox().m_hWnd, p.x + 2, p.y + 6);
        pt::Pump();
    }

    CWinApp app{L"vexatest"};
    CWnd main;
};

const wchar_t kNotice[] = L"系统公告：行情服务今晚升级，详见 https://notice.example.com/up?id=7 。\r\n"
                          L"备用说明 ftp://files.example.com/readme 。";

} // namespace

TEST_F(Announcement, OnlyWebAddressesAreOpened)
{
    struct Case {
        const wchar_t* link;
        const wchar_t* opened;
    };
    const Case cases[] = {
        {L"https://notice.example.com/a", L"https://notice.example.com/a"},
        {L"HTTP://notice.example.com/b ", L"HTTP://notice.example.com/b"},
        {L"ftp://files.example.com/readme", L""},
        {L"file:///etc/passwd", L""},
        {L"javascript:alert(1)", L""},
        {L"notice.example.com", L""},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDlgIE::LinkToOpen(c.link), CString(c.opened)) << std::wstring(c.link).size();
}

TEST_F(Announcement, TextShowsInTheBoxAndAClickedAddressGoesToTheDesktop)
{
    CRecordedOpener opener;
    ASSERT_TRUE(ShowAnnouncementDialog(L"系统公告", CString(), kNotice));
    CDlgIE* pDlg = CDlgIE::GetInstance();
    ASSERT_NE(pDlg, nullptr);
    pt::Pump();
    EXPECT_TRUE(pDlg->IsWindowVisible());
    EXPECT_EQ(Caption(*pDlg), CString(L"系统公告"));
    ExpectCentred(*pDlg);
    // The box shows the text over the whole client area; the browser stays hidden.
    CDlgIE& dlg = *pDlg;
    EXPECT_TRUE(dlg.GetTextBox().IsWindowVisible());
    ASSERT_NE(dlg.GetWndCef().GetSafeHwnd(), nullptr);
    EXPECT_FALSE(dlg.GetWndCef().IsWindowVisible());
    CString shown;
    dlg.GetTextBox().GetWindowText(shown);
    EXPECT_EQ(shown, CString(kNotice));
    CRect rcClient, rcBox;
    dlg.GetClientRect(&rcClient);
    dlg.GetTextBox().GetWindowRect(&rcBox);
    dlg.ScreenToClient(&rcBox);
    EXPECT_EQ(rcBox, rcClient);
    // The text takes the skin's information-box colours.
    for (long i : {0L, 20L}) {
        dlg.GetTextBox().SetSel(i, i + 1);
        CHARFORMAT2 cf{};
        cf.cbSize = sizeof(cf);
        dlg.GetTextBox().GetSelectionCharFormat(cf);
        EXPECT_EQ(cf.crTextColor, CSkinManager::Ins()->GetOneColor(ESOCRichText)) << i;
    }

    // The web address opens on the desktop; other addresses and plain text open nothing.
    struct Case {
        const wchar_t* where;
        const char* opened;
    };
    const Case cases[] = {
        {L"notice.example", "https://notice.example.com/up?id=7"},
        {L"files.example", ""},
        {L"升级", ""},
    };
    for (const Case& c : cases) {
        opener.Clear();
        ClickText(dlg, kNotice, c.where);
        const std::string got = opener.Opened(*c.opened != 0);
        if (*c.opened)
            EXPECT_NE(got.find(c.opened), std::string::npos) << got;
        else
            EXPECT_TRUE(got.empty()) << got;
    }
}

TEST_F(Announcement, PageShowsInTheBrowserAndTextTakesTheBoxBack)
{
    ASSERT_TRUE(ShowAnnouncementDialog(L"系统公告", L"https://notice.example.com/page", CString()));
    CDlgIE* pDlg = CDlgIE::GetInstance();
    ASSERT_NE(pDlg, nullptr);
    pt::Pump();
    ASSERT_NE(pDlg->GetWndCef().GetSafeHwnd(), nullptr);
    EXPECT_TRUE(pDlg->GetWndCef().IsWindowVisible());
    EXPECT_FALSE(pDlg->GetTextBox().IsWindowVisible());
    EXPECT_EQ(pDlg->GetWndCef().GetUrl(), CString(L"https://notice.example.com/page"));
    EXPECT_EQ(pDlg->GetWndCef().GetDlgCtrlID(), int(CDlgIE::kWndCefId));

    // The same window, now with a text and a new caption.
    ASSERT_TRUE(ShowAnnouncementDialog(L"维护通知", CString(), L"今晚维护"));
    EXPECT_EQ(CDlgIE::GetInstance(), pDlg);
    EXPECT_TRUE(pDlg->GetTextBox().IsWindowVisible());
    EXPECT_FALSE(pDlg->GetWndCef().IsWindowVisible());
    EXPECT_EQ(Caption(*pDlg), CString(L"维护通知"));
}

TEST_F(Announcement, CancelEndsTheWindowAndTheNextShowMakesAndCentresItAgain)
{
    ASSERT_TRUE(ShowAnnouncementDialog(L"系统公告", CString(), L"第一条"));
    CDlgIE* pDlg = CDlgIE::GetInstance();
    ASSERT_NE(pDlg, nullptr);
    const HWND hFirst = pDlg->GetSafeHwnd();
    pDlg->MoveWindow(30, 20, 500, 300);
    // A second show keeps the window where the user put it.
    ASSERT_TRUE(ShowAnnouncementDialog(L"系统公告", CString(), L"第二条"));
    EXPECT_EQ(CDlgIE::GetInstance()->GetSafeHwnd(), hFirst);
    EXPECT_EQ(WindowRect(*pDlg).TopLeft(), CPoint(30, 20));

    pDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    pt::Pump();
    EXPECT_FALSE(::IsWindow(hFirst));
    EXPECT_EQ(CDlgIE::GetInstance(), nullptr);

    // The status bar's announcement: a new window, centred, showing its text at once.
    ASSERT_TRUE(CStatusBarEx::ShowAnnouncement(L"系统公告", CString(), L"第三条"));
    pDlg = CDlgIE::GetInstance();
    ASSERT_NE(pDlg, nullptr);
    EXPECT_TRUE(pDlg->IsWindowVisible());
    ExpectCentred(*pDlg);
    CString shown;
    pDlg->GetTextBox().GetWindowText(shown);
    EXPECT_EQ(shown, CString(L"第三条"));
}

TEST_F(Announcement, GoesWithTheMainWindow)
{
    ASSERT_TRUE(ShowAnnouncementDialog(L"系统公告", CString(), L"第一条"));
    ASSERT_NE(CDlgIE::GetInstance(), nullptr);
    app.m_pMainWnd = nullptr;  // the main window's end would post the program's quit
    main.DestroyWindow();
    EXPECT_EQ(CDlgIE::GetInstance(), nullptr);
}

TEST_F(Announcement, PictureInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        if (CDlgIE* p = CDlgIE::GetInstance())
            p->DestroyWindow();
        ASSERT_TRUE(ShowAnnouncementDialog(L"系统公告", CString(), kNotice));
        CDlgIE* pDlg = CDlgIE::GetInstance();
        ASSERT_NE(pDlg, nullptr);
        pDlg->MoveWindow(100, 100, 560, 240);
        pt::Pump();
        ASSERT_TRUE(picture::SavedWithItsTexts(pDlg->GetSafeHwnd(), std::string("dialog/announcement_") +
                                                                       (skin ? "white" : "black") + ".png"));
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
