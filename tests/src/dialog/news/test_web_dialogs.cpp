// The web dialogs over a main window: where the general web dialog goes for each placement a
// caller asks (and that a minimised one is only restored), which system commands a fixed
// login page refuses, how it closes, how the today-comment dialog makes a new browser for
// each page and follows language and skin, the F10 page dialog's owner rule, and the page
// marker's keys.
#include "afx.h"
#include "dialog/news/DlgNewCommentIE.h"
#include "dialog/news/DlgTodayComment.h"
#include "dialog/news/DlgWait.h"
#include "dialog/news/DlgWebContent.h"
#include "dialog/news/DlgWebF10.h"
#include "platform_test.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A general web dialog that keeps the system commands its default handling receives.
class CRecordingCommentDlg : public CDlgNewCommentIE {
public:
    std::vector<UINT> defaultCommands;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SYSCOMMAND) {
            defaultCommands.push_back(UINT(wParam));
            return 0;  // recorded only: no move or sizing loop in a test
        }
        return CDlgNewCommentIE::DefWindowProc(message, wParam, lParam);
    }
};

struct WebDialogs : ::testing::Test {
    void SetUp() override
    {
        CLanguage::GetInistance().SetLanguageType(ELTSimplifiedChinese);
        ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), L"main", WS_POPUP | WS_VISIBLE, CRect(20, 10, 1220, 910),
                                  nullptr, 0));
        app.m_pMainWnd = &main;
    }
    void TearDown() override
    {
        CLanguage::GetInistance().SetLanguageType(ELTSimplifiedChinese);
        if (CDlgTodayComment* p = CDlgTodayComment::GetInstance())
            p->DestroyWindow();
        CDlgWebF10::CloseWebF10Dialog(nullptr);
        platform::test::Pump();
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
    static CRect ClientOnScreen(CWnd& w)
    {
        CRect rc;
        w.GetClientRect(&rc);
        w.ClientToScreen(&rc);
        return rc;
    }
    static CString Caption(CWnd& w)
    {
        CString s;
        w.GetWindowText(s);
        return s;
    }

    CWinApp app{L"vexatest"};
    CWnd main;
};

} // namespace

TEST_F(WebDialogs, GeneralDialogGoesWhereItsPlacementSays)
{
    auto* pDlg = new CDlgNewCommentIE;  // deletes itself with its window
    const CRect rcMain = WindowRect(main);
    struct Case {
        const char* what;
        CRect placement;  // left, top, width, height
        CRect expected;   // left, top, right, bottom of the window
    };
    const Case cases[] = {
        {"no size: 800 x 600 centred over the main window", CRect(0, 0, 0, 0),
         CRect(rcMain.left + (rcMain.Width() - 800) / 2, rcMain.top + (rcMain.Height() - 600) / 2,
               rcMain.left + (rcMain.Width() - 800) / 2 + 800, rcMain.top + (rcMain.Height() - 600) / 2 + 600)},
        {"a place of its own", CRect(10, 0, 640, 480), CRect(10, 0, 650, 480)},
        {"larger than the main window: where it was, as it was", CRect(0, 0, 2000, 2000), CRect(10, 0, 650, 480)},
        {"no place, smaller: centred at its size", CRect(-1, -1, 300, 200),
         CRect(rcMain.left + (rcMain.Width() - 300) / 2, rcMain.top + (rcMain.Height() - 200) / 2,
               rcMain.left + (rcMain.Width() - 300) / 2 + 300, rcMain.top + (rcMain.Height() - 200) / 2 + 200)},
        {"a height of 0 asks for the default", CRect(30, 40, 500, 0),
         CRect(rcMain.left + (rcMain.Width() - 800) / 2, rcMain.top + (rcMain.Height() - 600) / 2,
               rcMain.left + (rcMain.Width() - 800) / 2 + 800, rcMain.top + (rcMain.Height() - 600) / 2 + 600)},
    };
    HWND hBrowser = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(CDlgNewCommentIE::ShowUrl(pDlg, L"简体标题", L"繁體標題", L"https://svc.example.com/a", c.placement,
                                              FALSE, FALSE));
        ASSERT_TRUE(::IsWindow(pDlg->GetSafeHwnd()));
        EXPECT_TRUE(pDlg->IsWindowVisible());
        EXPECT_EQ(WindowRect(*pDlg), c.expected);
        EXPECT_EQ(Caption(*pDlg), CString(L"简体标题"));
        // One browser for the dialog's life, made with the first page.
        ASSERT_TRUE(pDlg->HasBrowser());
        if (!hBrowser)
            hBrowser = pDlg->GetWndCef().GetSafeHwnd();
        EXPECT_EQ(pDlg->GetWndCef().GetSafeHwnd(), hBrowser);
        EXPECT_EQ(pDlg->GetWndCef().GetDlgCtrlID(), int(CDlgNewCommentIE::kWndCefId));
        EXPECT_EQ(ClientOnScreen(*pDlg), WindowRect(pDlg->GetWndCef()));  // the page fills the dialog
    }
    // A minimised dialog is only restored: not moved, not resized, the page still changes.
    const CRect rcBefore = WindowRect(*pDlg);
    pDlg->ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(pDlg->IsIconic());
    CLanguage::GetInistance().SetLanguageType(ELTTraditionalChinese);
    ASSERT_TRUE(CDlgNewCommentIE::ShowUrl(pDlg, L"简体标题", L"繁體標題", L"https://svc.example.com/b",
                                          CRect(50, 60, 400, 300), FALSE, FALSE));
    EXPECT_FALSE(pDlg->IsIconic());
    EXPECT_EQ(WindowRect(*pDlg), rcBefore);
    EXPECT_EQ(Caption(*pDlg), CString(L"繁體標題"));
    EXPECT_EQ(pDlg->GetUrl(), CString(L"https://svc.example.com/b"));
    EXPECT_EQ(pDlg->GetWndCef().GetUrl(), CString(L"https://svc.example.com/b"));

    // Closing: at once, and nothing else happens (no new window, no page).
    const HWND hDlg = pDlg->GetSafeHwnd();
    ASSERT_TRUE(CDlgNewCommentIE::ShowUrl(pDlg, L"x", L"x", L"https://svc.example.com/c", CRect(), TRUE, FALSE));
    EXPECT_FALSE(::IsWindow(hDlg));
    EXPECT_FALSE(::IsWindow(hBrowser));
}

TEST_F(WebDialogs, GeneralDialogWithoutMainWindowShowsNothingUnlessPlaced)
{
    app.m_pMainWnd = nullptr;
    auto* pDlg = new CDlgNewCommentIE;
    ASSERT_TRUE(CDlgNewCommentIE::ShowUrl(pDlg, L"a", L"a", L"https://svc.example.com/a", CRect(0, 0, 400, 300),
                                          FALSE, FALSE));
    ASSERT_TRUE(::IsWindow(pDlg->GetSafeHwnd()));
    EXPECT_FALSE(pDlg->IsWindowVisible());
    ASSERT_TRUE(CDlgNewCommentIE::ShowUrl(pDlg, L"a", L"a", L"https://svc.example.com/a", CRect(5, 6, 400, 300),
                                          FALSE, FALSE));
    EXPECT_TRUE(pDlg->IsWindowVisible());
    EXPECT_EQ(WindowRect(*pDlg), CRect(5, 6, 405, 306));
    pDlg->DestroyWindow();  // deletes it
}

TEST_F(WebDialogs, FixedLoginPageRefusesTheKeyboardMoveAndTheRightAndLowerSizing)
{
    struct Case {
        UINT command;
        bool reachesDefault;
    };
    const Case cases[] = {
        {0xF010, false},  // keyboard move
        {0xF002, false},  // sizing by the right edge
        {0xF003, false},  // the top edge
        {0xF006, false},  // the bottom edge
        {0xF008, false},  // the bottom-right corner
        {0xF012, true},   // moving by the caption
        {0xF001, true},   // sizing by the left edge
        {0xF011, true},   // an exact comparison: a neighbour of the move passes
    };
    for (bool movable : {false, true}) {
        auto* pDlg = new CRecordingCommentDlg;
        pDlg->SetMovable(movable);
        ASSERT_TRUE(pDlg->CreateDlg(&main));
        for (const Case& c : cases) {
            pDlg->defaultCommands.clear();
            pDlg->SendMessage(WM_SYSCOMMAND, c.command, 0);
            EXPECT_EQ(pDlg->defaultCommands.size(), (movable || c.reachesDefault) ? 1u : 0u)
                << std::hex << c.command << " movable " << movable;
        }
        pDlg->DestroyWindow();
    }
}

TEST_F(WebDialogs, GeneralDialogFollowsTheLanguage)
{
    auto* pDlg = new CDlgNewCommentIE;
    ASSERT_TRUE(CDlgNewCommentIE::ShowUrl(pDlg, L"资讯", L"資訊", L"https://svc.example.com/a", CRect(), FALSE, FALSE));
    const struct {
        E_LanguageType language;
        const wchar_t* caption;
    } cases[] = {{ELTTraditionalChinese, L"資訊"}, {ELTSimplifiedChinese, L"资讯"}, {ELTEnglish, L"資訊"}};
    for (const auto& c : cases) {
        CLanguage::GetInistance().SetLanguageType(c.language);
        CUiNotifyCenter::GetInistance()->SendUiUpdateMsg();
        EXPECT_EQ(Caption(*pDlg), CString(c.caption));
    }
    pDlg->DestroyWindow();
}

TEST_F(WebDialogs, TodayCommentTakesANewBrowserPerPageAndReloadsOnASkinChangeOnly)
{
    ASSERT_TRUE(ShowTodayCommentDialog(L"每日点评", L"https://svc.example.com/today", CRect(0, 0, 640, 400), FALSE,
                                       0x28241E));
    CDlgTodayComment* pDlg = CDlgTodayComment::GetInstance();
    ASSERT_NE(pDlg, nullptr);
    EXPECT_TRUE(pDlg->IsWindowVisible());
    EXPECT_EQ(WindowRect(*pDlg).Size(), CSize(640, 400));
    EXPECT_EQ(Caption(*pDlg), CString(L"每日点评"));
    ASSERT_TRUE(pDlg->HasBrowser());
    EXPECT_EQ(pDlg->GetWndCef().GetBackColor(), COLORREF(0x28241E));
    EXPECT_EQ(pDlg->GetWndCef().GetDlgCtrlID(), int(CDlgTodayComment::kWndCefId));
    const HWND hFirstBrowser = pDlg->GetWndCef().GetSafeHwnd();

    // The next page: the same dialog, a new browser in the new colour; an empty placement
    // asks for 800 x 600.
    ASSERT_TRUE(ShowTodayCommentDialog(L"每日点评", L"https://svc.example.com/cal", CRect(), FALSE, RGB(1, 2, 3)));
    EXPECT_EQ(CDlgTodayComment::GetInstance(), pDlg);
    EXPECT_FALSE(::IsWindow(hFirstBrowser));
    ASSERT_TRUE(pDlg->HasBrowser());
    EXPECT_EQ(pDlg->GetWndCef().GetBackColor(), RGB(1, 2, 3));
    EXPECT_EQ(pDlg->GetWndCef().GetUrl(), CString(L"https://svc.example.com/cal"));
    EXPECT_EQ(WindowRect(*pDlg).Size(), CSize(800, 600));
    EXPECT_EQ(ClientOnScreen(*pDlg), WindowRect(pDlg->GetWndCef()));

    // A language change renames it; only a skin change loads the page again.
    CLanguage::GetInistance().SetLanguageType(ELTTraditionalChinese);
    CUiNotifyCenter::GetInistance()->SendUiUpdateMsg();
    EXPECT_EQ(Caption(*pDlg), CString(L"每日點評"));
    pDlg->GetWndCef().SetUrl(L"https://svc.example.com/moved");
    pDlg->SkinNotifyUpdate(ESFUColor);
    EXPECT_EQ(pDlg->GetWndCef().GetUrl(), CString(L"https://svc.example.com/moved"));
    pDlg->SkinNotifyUpdate(ESFUSkin);
    EXPECT_EQ(pDlg->GetWndCef().GetUrl(), CString(L"https://svc.example.com/cal"));

    // Closed, the object stays and the next page makes a window again.
    ASSERT_TRUE(ShowTodayCommentDialog(CString(), CString(), CRect(), TRUE, 0));
    EXPECT_EQ(CDlgTodayComment::GetInstance(), nullptr);
    ASSERT_TRUE(ShowTodayCommentDialog(L"每日点评", L"https://svc.example.com/today", CRect(0, 0, 500, 300), FALSE, 0));
    ASSERT_EQ(CDlgTodayComment::GetInstance(), pDlg);
    EXPECT_TRUE(pDlg->IsWindowVisible());
}

TEST_F(WebDialogs, StaticDialogsGoWithTheMainWindow)
{
    ASSERT_TRUE(ShowTodayCommentDialog(L"每日点评", L"https://svc.example.com/today", CRect(0, 0, 500, 300), FALSE, 0));
    CDlgWebF10::OpenWebF10Dialog(this, nullptr);
    ASSERT_NE(CDlgTodayComment::GetInstance(), nullptr);
    ASSERT_NE(CDlgWebF10::GetInstance(), nullptr);
    app.m_pMainWnd = nullptr;  // the main window's end would post the program's quit
    main.DestroyWindow();
    EXPECT_EQ(CDlgTodayComment::GetInstance(), nullptr);
    EXPECT_EQ(CDlgWebF10::GetInstance(), nullptr);
}

TEST_F(WebDialogs, F10DialogFollowsItsOwnerOrAnyGroupedChange)
{
    CBreed Breed(0, L"sh");
    CMarketInfo Mi;
    Mi.m_iMarketId = 1;
    CMarket Market(Breed, Mi);
    CMerchInfo InfoA, InfoB;
    InfoA.m_iMarketId = InfoB.m_iMarketId = 1;
    InfoA.m_StrMerchCode = L"600000";
    InfoB.m_StrMerchCode = L"600036";
    CMerch A(Market, InfoA), B(Market, InfoB);
    int owner = 0, other = 0;

    // Nothing exists yet: updates and closings pass.
    CDlgWebF10::UpdateWebF10DialogMerch(&owner, &A);
    CDlgWebF10::CloseWebF10Dialog(nullptr);
    EXPECT_EQ(CDlgWebF10::GetInstance(), nullptr);

    CDlgWebF10::OpenWebF10Dialog(&owner, &A);
    CDlgWebF10* pDlg = CDlgWebF10::GetInstance();
    ASSERT_NE(pDlg, nullptr);
    EXPECT_TRUE(pDlg->IsWindowVisible());
    EXPECT_EQ(pDlg->GetMerch(), &A);
    // Six tenths of the work area each way, centred over the main window inside the work area.
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const CRect rc = WindowRect(*pDlg);
    EXPECT_EQ(rc.Size(), CSize((work.right - work.left) / 10 * 6, (work.bottom - work.top) / 10 * 6));
    const int iCentred = std::max<int>(work.left, std::min<int>(work.right - rc.Width(),
                                                                WindowRect(main).CenterPoint().x - rc.Width() / 2));
    EXPECT_LE(std::abs(rc.left - iCentred), 1);
    EXPECT_EQ(pDlg->GetWndCef().GetDlgCtrlID(), int(CDlgWebF10::kWndCefId));

    struct Case {
        const void* owner;
        CMerch* merch;
        CMerch* shown;
    };
    const Case cases[] = {{&other, &B, &A}, {nullptr, &B, &B}, {&owner, &A, &A}, {&other, nullptr, &A}};
    for (const Case& c : cases) {
        CDlgWebF10::UpdateWebF10DialogMerch(c.owner, c.merch);
        EXPECT_EQ(pDlg->GetMerch(), c.shown);
    }
    // Another view's closing leaves it; its owner's closes it.
    CDlgWebF10::CloseWebF10Dialog(&other);
    ASSERT_EQ(CDlgWebF10::GetInstance(), pDlg);
    CDlgWebF10::CloseWebF10Dialog(&owner);
    platform::test::Pump();
    EXPECT_EQ(CDlgWebF10::GetInstance(), nullptr);

    // Opened again: a new dialog with the merchandise of the open call; Escape closes it.
    CDlgWebF10::OpenWebF10Dialog(&other, &B);
    ASSERT_NE(CDlgWebF10::GetInstance(), nullptr);
    EXPECT_EQ(CDlgWebF10::GetInstance()->GetMerch(), &B);
    EXPECT_EQ(CDlgWebF10::GetInstance()->GetOwner(), &other);
    MSG msg{};
    msg.hwnd = CDlgWebF10::GetInstance()->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_ESCAPE;
    EXPECT_TRUE(static_cast<CWnd*>(CDlgWebF10::GetInstance())->PreTranslateMessage(&msg));
    platform::test::Pump();
    EXPECT_EQ(CDlgWebF10::GetInstance(), nullptr);
}

TEST_F(WebDialogs, PageMarkerClosesOnEscapeOrEnterAndPassesTheKeyOn)
{
    for (WPARAM key : {WPARAM(VK_ESCAPE), WPARAM(VK_RETURN)}) {
        CDlgWait* pOwnerPointer = nullptr;
        auto* pWait = new CDlgWait(&main);
        ASSERT_TRUE(pWait->CreateOver(&main, &pOwnerPointer));
        pOwnerPointer = pWait;
        const HWND hWait = pWait->GetSafeHwnd();
        MSG msg{};
        msg.hwnd = hWait;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        // Posted: the key goes on to the dialog's own handling first.
        static_cast<CWnd*>(pWait)->PreTranslateMessage(&msg);
        EXPECT_TRUE(::IsWindow(hWait));
        platform::test::Pump();
        EXPECT_FALSE(::IsWindow(hWait));
        EXPECT_EQ(pOwnerPointer, nullptr);
    }
}

TEST_F(WebDialogs, WaitMarkerDrawsRedTextFromTheCentreOnBlack)
{
    CDlgWait* pOwnerPointer = nullptr;
    auto* pWait = new CDlgWait(&main);
    ASSERT_TRUE(pWait->CreateOver(&main, &pOwnerPointer));
    CRect rc;
    pWait->GetClientRect(&rc);
    const char* out = std::getenv("VEXA_TEST_OUTPUT");
    const std::string path = std::string(out ? out : "/tmp") + "/dialog/web_wait_marker.png";
    ASSERT_TRUE(platform::test::RenderToPng(pWait->GetSafeHwnd(), path));
    // Black everywhere left of and above the centre; red glyph pixels only right of and below it.
    HWND h = pWait->GetSafeHwnd();
    const CPoint c(rc.Width() / 2, rc.Height() / 2);
    EXPECT_EQ(platform::test::RenderedPixel(h, c.x - 3, c.y + 5), RGB(0, 0, 0));
    EXPECT_EQ(platform::test::RenderedPixel(h, c.x + 20, c.y - 3), RGB(0, 0, 0));
    bool red = false;
    for (int x = c.x; x < c.x + 60 && !red; ++x)
        for (int y = c.y; y < c.y + 14 && !red; ++y) {
            const COLORREF p = platform::test::RenderedPixel(h, x, y);
            red = GetRValue(p) > 160 && GetGValue(p) < 80 && GetBValue(p) < 80;
        }
    EXPECT_TRUE(red);
    pWait->DestroyWindow();
}

TEST_F(WebDialogs, ContentHostIsHiddenAtItsSize)
{
    CDlgWebContent* pHost = CDlgWebContent::CreateHidden(&main);
    ASSERT_NE(pHost, nullptr);
    EXPECT_FALSE(pHost->IsWindowVisible());
    EXPECT_EQ(WindowRect(*pHost).Size(), CSize(CDlgWebContent::kWidth, CDlgWebContent::kHeight));
    EXPECT_EQ(pHost->GetBrowser(), nullptr);
    delete pHost;
}
