// The frame's start-up advertisement board: its size from the picture, its place at the
// frame's corner (following the frame, not while the frame is minimised), its close button,
// its 30-second timer, and a click on the picture opening the link as the configuration asks
// (web addresses only) while a click in the transparent margin does nothing.
#include "app/session_support.h"
#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "config/UserPrivateConfig.h"
#include "dialog/news/DlgAdversitingBoard.h"
#include "gdiplus.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace pt = platform::test;

namespace {

// RestartSelf does nothing here, so a call to it through the app has no effect on the test
// process.
struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

std::string BoardU8(const CString& s)
{
    return UnicodeToUtf8(s.GetString());
}

// Both routes by which the frame can open a link are replaced by recorders that don't call the
// base class, so nothing is really opened. Each call becomes one string in opened, starting with
// "page" or "shell", so a test can check the route, the arguments and the order with a single
// vector comparison.
struct BoardFrame : CMainFrame {
    std::vector<std::string> opened;
    void ShowUrlInPage(const CString& p, const CString& u, const CString& t, int f) override
    {
        opened.push_back("page " + BoardU8(p) + " " + BoardU8(u) + " '" + BoardU8(t) + "' " + std::to_string(f));
    }
    bool ShellOpen(const CString& u) override
    {
        opened.push_back("shell " + BoardU8(u));
        return true;
    }
    // Gives null when the frame has no board or holds another dialog type; Show passes that null
    // on to the test.
    CDlgAdversitingBoard* Board() const { return dynamic_cast<CDlgAdversitingBoard*>(m_pDlgAdvertisingBoard); }
    using CMainFrame::ShowHomeAdvertisement;
};

// A picture file of that size: a blue field with a white band across it.
bool WriteBoardPicture(const fs::path& path, int w, int h)
{
    Gdiplus::Bitmap bmp(w, h);
    {
        // The inner scope ends the Graphics object before the bitmap is saved, so the drawing is
        // finished by then.
        Gdiplus::Graphics g(&bmp);
        Gdiplus::SolidBrush blue(Gdiplus::Color(255, 30, 90, 200)), white(Gdiplus::Color(255, 255, 255, 255));
        g.FillRectangle(&blue, 0, 0, w, h);
        // For a height of 180 the band covers rows 80 to 99; the pixel checks in ThePicture depend
        // on this.
        g.FillRectangle(&white, 0, h / 2 - 10, w, 20);
    }
    UINT n = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&n, &size);
    // The size is in bytes and can exceed n structures, because the strings that the entries point
    // to lie in the same block. The buffer must therefore outlive every use of codecs.
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(n, size, codecs);
    for (UINT i = 0; i < n; ++i)
        if (std::wcscmp(codecs[i].MimeType, L"image/png") == 0)
            return bmp.Save(path.wstring().c_str(), &codecs[i].Clsid) == Gdiplus::Ok;
    return false;
}

struct AdvertisingBoard : ::testing::Test {
    NoRestartApp app;
    CAbsCenterManager* center = nullptr;
    BoardFrame* frame = nullptr;
    // Kept apart from the frame pointer so that TearDown can ask whether the window still exists
    // without touching a frame object that may be gone.
    HWND hFrame = nullptr;
    fs::path home;
    fs::path picture;

    // Rewrites the whole configuration file with the given open mode and reloads it into the
    // shared manager. The config folder must already exist, since the stream creates no folders. A
    // failed assertion here leaves only this helper, not the calling test.
    void LoadConfig(int openMode)
    {
        std::ofstream(home / "config" / "SysConfig.xml", std::ios::trunc)
            << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA><APP appname=\"t\"/>"
               "<Advst OpenModle=\""
            << openMode << "\"/><CustomCfg firstLogin=\"0\"/></XMLDATA>\n";
        ASSERT_TRUE(CConfigManager::Instance()->LoadSysConfig());
    }
    void SetUp() override
    {
        home = apptest::MakeTestHome("advboard");
        // The roots must point at the test home before the first configuration load.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        LoadConfig(1);
        CString error;
        center = apptest::OpenOfflineSession(app, L"boarduser", error);
        ASSERT_NE(center, nullptr);
        app.m_pDocument->LoadUserPrivateConfig();
        frame = new BoardFrame;
        ASSERT_TRUE(apptest::ShowFrame(app, frame));
        hFrame = frame->GetSafeHwnd();
        frame->MoveWindow(10, 10, 760, 560);
        picture = home / "board.png";
        ASSERT_TRUE(WriteBoardPicture(picture, 300, 180));
    }
    // Runs even when SetUp stopped at a failed assertion, hence the window check. The window goes
    // before the session ends, and the test home goes last because the configuration is rewritten
    // inside it first.
    void TearDown() override
    {
        if (::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        CUserPrivateConfig::Instance()->Load("");
        LoadConfigDefaults();
        apptest::RemoveTestHome(home);
    }
    // Puts the shared configuration manager back to mode 0, so the mode of one test does not carry
    // over into the next.
    void LoadConfigDefaults()
    {
        if (fs::exists(home / "config"))
            LoadConfig(0);
    }
    // The board must exist before the advertisement is shown: it is looked up first, and null is
    // returned without showing anything. Repeated calls in a test work on the frame's current
    // board.
    CDlgAdversitingBoard* Show(const CString& link, const fs::path& file)
    {
        CDlgAdversitingBoard* board = frame->Board();
        if (!board)
            return nullptr;
        frame->ShowHomeAdvertisement(link, CString(file.wstring().c_str()));
        pt::Pump();
        return board;
    }
    // The board is the picture plus a 20 pixel margin on each side, placed 20 left of the frame's
    // right edge and 96 above its bottom. For a frame rectangle of (10, 10, 770, 570) and a 300 by
    // 180 picture this gives (410, 254, 750, 474), which is 340 by 220.
    CRect Expected(int w, int h) const
    {
        CRect rcFrame;
        frame->GetWindowRect(&rcFrame);
        return CRect(rcFrame.right - 20 - 40 - w, rcFrame.bottom - 96 - 40 - h, rcFrame.right - 20, rcFrame.bottom - 96);
    }
    // The point is in the same board coordinates as GetPictureRect and GetCloseRect.
    static void ClickBoard(CDlgAdversitingBoard* b, CPoint p)
    {
        pt::MouseDown(b->m_hWnd, p.x, p.y);
        pt::MouseUp(b->m_hWnd, p.x, p.y);
        pt::Pump();
    }
};

} // namespace

TEST_F(AdvertisingBoard, ThePictureSizesTheBoardAtTheFramesCornerAndTheBoardFollowsTheFrame)
{
    CDlgAdversitingBoard* board = Show(L"https://ads.example/a", picture);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->IsWindowVisible());
    EXPECT_EQ(board->GetPictureSize(), CSize(300, 180));
    CRect rc;
    board->GetWindowRect(&rc);
    EXPECT_EQ(rc, Expected(300, 180));
    EXPECT_EQ(rc.Size(), CSize(340, 220));
    EXPECT_EQ(board->GetPictureRect(), CRect(20, 20, 320, 200));
    // The close button at the client's top-right corner, a third of its image high.
    EXPECT_EQ(board->GetCloseRect(), CRect(340 - 24, 0, 340, 24));
    // The frame moves: so does the board.
    frame->MoveWindow(40, 30, 740, 540);
    pt::Pump();
    board->GetWindowRect(&rc);
    EXPECT_EQ(rc, Expected(300, 180));
    // Minimised, the frame does not take it along.
    const CRect rcBefore = rc;
    frame->ShowWindow(SW_MINIMIZE);
    pt::Pump();
    board->GetWindowRect(&rc);
    EXPECT_EQ(rc, rcBefore);
    frame->ShowWindow(SW_RESTORE);
    pt::Pump();
}

TEST_F(AdvertisingBoard, APictureThatFailsKeepsTheLastSizeAndTheBoardStillClosesAfterItsTime)
{
    CDlgAdversitingBoard* board = Show(L"https://ads.example/a", home / "missing.png");
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->HasPicture());
    // No picture has been loaded in this test yet, so the size kept is the board's starting one,
    // 320 by 200.
    EXPECT_EQ(board->GetPictureSize(), CSize(320, 200));
    EXPECT_TRUE(board->IsWindowVisible());
    CRect rc;
    board->GetWindowRect(&rc);
    EXPECT_EQ(rc, Expected(320, 200));
    // Makes the closing timer due at once, so that the next pump delivers it without a 30 second
    // wait.
    pt::MakeTimersDue(board->m_hWnd);
    pt::Pump();
    EXPECT_FALSE(board->IsWindowVisible());
    // A good picture after it: its own size, and the close button closes it.
    board = Show(L"https://ads.example/a", picture);
    EXPECT_EQ(board->GetPictureSize(), CSize(300, 180));
    board->SetFocus();
    // The centre, (328, 12), lies outside the picture rectangle (20, 20, 320, 200), so this click
    // can only count as one on the button.
    ClickBoard(board, board->GetCloseRect().CenterPoint());
    EXPECT_FALSE(board->IsWindowVisible());
    EXPECT_TRUE(frame->opened.empty());
}

TEST_F(AdvertisingBoard, AClickOnThePictureOpensTheLinkAsConfiguredAndTheMarginDoesNothing)
{
    // The fields closes and opened are separate because a click on the picture hides the board
    // even when the mode or the link means nothing is opened.
    struct Case {
        const char* what;
        int mode;
        CString link;
        CPoint at;
        bool closes;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"mode 1: the page GuangGao", 1, L"https://ads.example/a?x=1", CPoint(170, 110), true,
         {"page GuangGao https://ads.example/a?x=1 '' 1"}},
        {"mode 0: the desktop", 0, L"https://ads.example/b", CPoint(30, 30), true, {"shell https://ads.example/b"}},
        {"mode 2: nothing", 2, L"https://ads.example/c", CPoint(170, 110), true, {}},
        {"no web address: nothing", 1, L"file:///etc/passwd", CPoint(170, 110), true, {}},
        {"in the margin: nothing", 1, L"https://ads.example/d", CPoint(10, 110), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one frame, so the mode is reloaded and the record cleared before each
        // click; otherwise an earlier case's entry would show up in the comparison.
        LoadConfig(c.mode);
        frame->opened.clear();
        CDlgAdversitingBoard* board = Show(c.link, picture);
        ASSERT_NE(board, nullptr);
        board->SetFocus();
        ClickBoard(board, c.at);
        EXPECT_EQ(frame->opened, c.opened);
        EXPECT_EQ(board->IsWindowVisible() == FALSE, c.closes);
    }
}

TEST_F(AdvertisingBoard, ThePicture)
{
    CDlgAdversitingBoard* board = Show(L"https://ads.example/a", picture);
    ASSERT_NE(board, nullptr);
    board->Invalidate();
    pt::Pump();
    EXPECT_TRUE(pt::RenderToPng(board->m_hWnd, pt::OutputPath("advertising_board.png")));
    const pt::Capture cap = pt::CaptureWindow(board->m_hWnd);
    // With the 20 pixel margin, y 60 is picture row 40, above the band, and y 110 is row 90,
    // inside it.
    EXPECT_EQ(cap.at(100, 60), RGB(30, 90, 200));
    EXPECT_EQ(cap.at(100, 110), RGB(255, 255, 255));
    // The margins are fully transparent: they are no part of the board for the pointer.
    CRect rc;
    board->GetWindowRect(&rc);
    // WindowFromPoint takes screen coordinates, so the offsets are added to the window rectangle.
    // The first point is on the picture, the second 8 pixels into the left margin, the third in
    // the bottom margin.
    EXPECT_EQ(::WindowFromPoint(CPoint(rc.left + 100, rc.top + 100)), board->m_hWnd);
    EXPECT_NE(::WindowFromPoint(CPoint(rc.left + 8, rc.top + 100)), board->m_hWnd);
    EXPECT_NE(::WindowFromPoint(CPoint(rc.left + 100, rc.bottom - 8)), board->m_hWnd);
}
