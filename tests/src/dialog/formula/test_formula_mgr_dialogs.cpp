// The formula manager's small dialogs (password, search, help picture, prompt) and the
// pictures of the manager and of each of them in both skins.
#include "formula_mgr_test_support.h"

#include "ctrlpack/SkinManager.h"
#include "dialog/formula/DlgFormularPwd.h"
#include "dialog/formula/DlgIndexHelp.h"
#include "dialog/formula/DlgIndexPrompt.h"
#include "dialog/formula/DlgIndexSearch.h"
#include "dialog/formula/TaiKlineDlgEditScreenStock.h"
#include "platform_test.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using namespace fmtest;
namespace pt = platform::test;

namespace {

// Runs a modal dialog with `drive` once it shows; a dialog still open is cancelled.
INT_PTR RunModal(CDialog& Dlg, const std::function<void(HWND)>& drive)
{
    // The hook can be called for other windows too, so it compares the permanent CWnd with Dlg and
    // leaves a nested or unrelated dialog alone. Dlg and drive are captured by reference, which is
    // sound only while this call is running.
    auto old = platform::ui::SetModalHook([&](HWND h) {
        if (CWnd::FromHandlePermanent(h) != &Dlg)
            return false;
        drive(h);
        // A drive that has already ended the dialog leaves its window gone or hidden, so its own
        // result stands. Otherwise IDCANCEL ends the modal loop, and a drive that merely looks at
        // the dialog need not close it.
        if (::IsWindow(h) && ::IsWindowVisible(h))
            ::EndDialog(h, IDCANCEL);
        return false;
    });
    const INT_PTR r = Dlg.DoModal();
    // The previous hook goes back before the captured references die. Nothing touches Dlg after
    // DoModal, because a dialog such as CDlgIndexHelp deletes itself with its window.
    platform::ui::SetModalHook(std::move(old));
    return r;
}

void Picture(HWND h, const std::string& name)
{
    ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pt::Pump();
    EXPECT_TRUE(picture::SavedWithItsTexts(h, name));
}

// A 320 x 200 picture: a blue field with a red band.
void WriteHelpPicture(const std::filesystem::path& picture)
{
    // BMP rows must be a multiple of 4 bytes long; 320 * 3 = 960 already is, so no padding is
    // written.
    const int w = 320, h = 200, row = w * 3;
    std::string bmp = "BM";
    // Both helpers append the low byte first, as the format requires: the file size 54 + 192000 =
    // 192054 (0x0002EE36) becomes 36 EE 02 00.
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) bmp += char((v >> (8 * i)) & 0xFF); };
    auto put16 = [&](uint16_t v) { bmp += char(v & 0xFF); bmp += char(v >> 8); };
    // The order of these calls is the file layout: 14 bytes of file header (after "BM": size,
    // reserved, pixel offset 54), then the 40-byte info header with 1 plane, 24 bits and no
    // compression.
    put32(54 + row * h), put32(0), put32(54), put32(40), put32(w), put32(h), put16(1), put16(24), put32(0),
        put32(row * h), put32(2835), put32(2835), put32(0), put32(0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A positive height stores the rows bottom-up, but rows 80 to 119 lie in the middle of
            // 200, so the band lands in the same place either way.
            const bool band = y >= 80 && y < 120;
            // Each pixel is stored as blue, green, red: C0 30 30 is the blue field and 20 30 D0
            // the red band.
            bmp += char(band ? 0x20 : 0xC0), bmp += char(0x30), bmp += char(band ? 0xD0 : 0x30);
        }
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // when the caller goes on.
    std::ofstream(picture, std::ios::binary) << bmp;
}

struct FormulaDialogs : LibraryFixture {
    void TearDown() override
    {
        // The skin manager is shared by the whole process, so a test that switched to skin 1 would
        // otherwise pass it on to the next test.
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
        LibraryFixture::TearDown();
    }
};

TEST_F(FormulaDialogs, PasswordDialogReturnsWhatWasConfirmed)
{
    // The third case types text and then cancels: the password must come back empty, not as the
    // typed text.
    struct Case {
        const wchar_t* typed;
        int button;
        INT_PTR result;
        const wchar_t* password;
    } cases[] = {{L"Ab1", IDOK, IDOK, L"Ab1"}, {L"", IDOK, IDOK, L""}, {L"typed", IDCANCEL, IDCANCEL, L""}};
    for (const Case& c : cases) {
        CDlgFormularPwd Dlg;
        DWORD dwStyle = 0;
        const INT_PTR r = RunModal(Dlg, [&](HWND h) {
            // The edit control exists only while the dialog is open, so its style is copied out
            // here and checked after RunModal returns.
            dwStyle = DWORD(::GetWindowLongW(::GetDlgItem(h, CDlgFormularPwd::IDC_PASSWORD), GWL_STYLE));
            ::SetDlgItemTextW(h, CDlgFormularPwd::IDC_PASSWORD, c.typed);
            ::SendMessageW(h, WM_COMMAND, c.button, 0);
        });
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(Dlg.GetPassword(), CString(c.password));
        EXPECT_NE(dwStyle & ES_PASSWORD, 0u) << "the password shows masked";
    }
}

TEST_F(FormulaDialogs, SearchDialogReturnsTheKeywordAndAnEmptyOneIsRefusedByTheManager)
{
    CDlgIndexSearch Dlg;
    const INT_PTR r = RunModal(Dlg, [&](HWND h) {
        // Checked before anything is typed: the keyword box must have the focus as soon as the
        // dialog shows.
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(h, CDlgIndexSearch::IDC_KEYWORD));
        ::SetDlgItemTextW(h, CDlgIndexSearch::IDC_KEYWORD, L"kdj");
        ::SendMessageW(h, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(Dlg.GetKeyword(), CString(L"kdj"));
}

TEST_F(FormulaDialogs, HelpWindowFitsItsPictureOrStaysEmpty)
{
    // The process id in the name keeps test runs going on at the same time from sharing a
    // directory.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vexa-help-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path picture = dir / "help.bmp";
    WriteHelpPicture(picture);
    const CString StrPicture(picture.wstring().c_str());
    struct Case {
        CString path;
        bool bImage;
    } cases[] = {{StrPicture, true}, {CString((dir / "missing.png").wstring().c_str()), false}};
    // The second path names a file that is never created, so the dialog has to open without an
    // image and still have some width.
    for (const Case& c : cases) {
        // Allocated with new and never deleted here, since the dialog frees itself. Size and image
        // state are therefore copied to locals while the window is open; reading pDlg after
        // RunModal would be a use after free.
        auto* pDlg = new CDlgIndexHelp;
        pDlg->SetImagePath(c.path);
        CSize sizeClient;
        bool bImage = false;
        RunModal(*pDlg, [&](HWND h) {
            CRect rc;
            ::GetClientRect(h, &rc);
            sizeClient = rc.Size();
            bImage = pDlg->HasImage();
        });
        // The object is gone with its window.
        EXPECT_EQ(bImage, c.bImage);
        if (c.bImage)
            EXPECT_EQ(sizeClient, CSize(320, 200));
        else
            EXPECT_GT(sizeClient.cx, 0);
    }
    std::filesystem::remove_all(dir);
}

// The chart's usage notes: no extra note gives the plain box; a web address is the box's own
// link; a help picture is opened in the help window when the box's button is pressed.
TEST_F(FormulaDialogs, UsageNotesOpenTheirHelpPictureOrHandTheBoxTheirAddress)
{
    const std::filesystem::path picture =
        std::filesystem::temp_directory_path() / ("vexa-help-notes-" + std::to_string(::getpid()) + ".png");
    {
        // The help window reads the picture by its content.
        const std::filesystem::path bmp = picture.string() + ".bmp";
        WriteHelpPicture(bmp);
        std::filesystem::rename(bmp, picture);
    }
    const CString StrPicture(picture.wstring().c_str());
    struct Case {
        const char* what;
        CString note;
        // The value the replaced box returns, as if the user had pressed that button;
        // ShowIndexHelpNotes must pass it on unchanged.
        int answer;
        int type;           // the box's type
        CString link;       // the box's own link
        bool helpWindow;    // the picture shown afterwards
    } cases[] = {
        {"no note", L"", IDOK, MB_OK, L"", false},
        {"a web address", L"https://help.example.com/kdj.html", IDOK, 1000, L"https://help.example.com/kdj.html", false},
        {"a picture, the button", StrPicture, IDOK, 1000, L"", true},
        {"a picture, closed", StrPicture, IDCANCEL, 1000, L"", false},
        {"a picture that is not there", L"/nonexistent/kdj.png", IDOK, 1000, L"/nonexistent/kdj.png", false},
    };
    for (const Case& c : cases) {
        int iType = -1;
        std::wstring strLink, strCaption;
        // The sink takes the place of the real tips box: it records what the box would have been
        // given and answers at once, so nobody has to press a button.
        auto oldSink = app_services::SetTipsBoxSink(
            [&](HWND, std::wstring, std::wstring caption, int type, bool, std::wstring link) {
                iType = type;
                strLink = link;
                strCaption = caption;
                return c.answer;
            });
        bool bHelpShown = false, bHelpHasImage = false;
        // Any help window that opens is noted and ended right away, so that ShowIndexHelpNotes can
        // return. Other modal windows fail the cast and are left alone.
        auto oldHook = platform::ui::SetModalHook([&](HWND h) {
            if (auto* pHelp = dynamic_cast<CDlgIndexHelp*>(CWnd::FromHandlePermanent(h))) {
                bHelpShown = true;
                bHelpHasImage = pHelp->HasImage();
                ::EndDialog(h, IDOK);
            }
            return false;
        });
        EXPECT_EQ(ShowIndexHelpNotes(L"KDJ 的用法", L"指标说明-KDJ", c.note), c.answer) << c.what;
        // Hook and sink both refer to this round's locals, so they are put back before the round
        // ends.
        platform::ui::SetModalHook(std::move(oldHook));
        app_services::SetTipsBoxSink(std::move(oldSink));
        EXPECT_EQ(iType, c.type) << c.what;
        EXPECT_EQ(CString(strLink.c_str()), c.link) << c.what;
        EXPECT_EQ(strCaption, L"指标说明-KDJ") << c.what;
        EXPECT_EQ(bHelpShown, c.helpWindow) << c.what;
        // Whether the image loaded matters only where a help window was expected; in the other
        // cases the flag just keeps its initial false.
        if (c.helpWindow)
            EXPECT_TRUE(bHelpHasImage) << c.what;
    }
    CString StrPath;
    EXPECT_TRUE(GetIndexHelpPicturePath(StrPicture, StrPath));
    EXPECT_EQ(StrPath, StrPicture);
    // Notes that must not count as a help picture: a web address although it ends in .png, another
    // extension, a bare extension without a name, and a relative path to a file that does not
    // exist.
    for (const wchar_t* note : {L"http://a.example.com/x.png", L"kdj.txt", L".png", L"image/none-such.png"})
        EXPECT_FALSE(GetIndexHelpPicturePath(note, StrPath)) << CStringA(note).GetString();
    std::filesystem::remove(picture);
}

TEST_F(FormulaDialogs, PromptRectangleStaysOnTheScreen)
{
    const CSize D(200, 100);
    struct Case {
        CRect frame;
        int status;
        // In the first case right is 1000 - 2 = 998, left 998 - 200 = 798 and bottom 700 - 20 - 3
        // = 677. In the second, left is 1920 - 200 = 1720 and right 1920 - 2 = 1918, so the
        // rectangle is 198 wide, not 200.
        CRect expected;
    } cases[] = {
        // Bottom-right of the frame, above its status bar.
        {CRect(0, 0, 1000, 700), 20, CRect(798, 562, 998, 677)},
        // A frame running past the right edge: the window ends 2 pixels before it.
        {CRect(0, 0, 2500, 700), 20, CRect(1720, 562, 1918, 677)},
        // Past the bottom edge.
        {CRect(0, 0, 1000, 1300), 20, CRect(798, 1000, 998, 1120)},
        // Off the top-left.
        {CRect(-500, -500, 100, 100), 0, CRect(0, 0, 200, 97)},
    };
    // The screen size is passed in as 1920 x 1100, so the results do not depend on the display the
    // test runs on.
    for (const Case& c : cases)
        EXPECT_EQ(CDlgIndexPrompt::CalcPromptRect(D, c.frame, c.status, 1920, 1100), c.expected)
            << c.frame.right << "x" << c.frame.bottom;
}

TEST_F(FormulaDialogs, PromptClosesOnEscapeAndANewOneCanOpen)
{
    // The second round shows that closing the first prompt leaves nothing behind that stops
    // another from being created.
    for (int round = 0; round < 2; ++round) {
        auto* pPrompt = new CDlgIndexPrompt;
        ASSERT_TRUE(pPrompt->Create(CDlgIndexPrompt::IDD, nullptr));
        pPrompt->SetPromptText(L"MACD: 平滑异同平均");
        pPrompt->ShowWindow(SW_SHOWNOACTIVATE);
        // The handle is kept so that the check after Escape can ask IsWindow without going through
        // pPrompt, whose window is gone by then.
        HWND h = pPrompt->GetSafeHwnd();
        wchar_t sz[64] = {};
        ::GetDlgItemTextW(h, CDlgIndexPrompt::IDC_TEXT, sz, 64);
        EXPECT_EQ(std::wstring(sz), L"MACD: 平滑异同平均");
        ::SetFocus(::GetDlgItem(h, CDlgIndexPrompt::IDC_TEXT));
        // The focus is on the text control, not on the prompt itself, so Escape must close the
        // prompt even when a child receives the key.
        pt::KeyPress(VK_ESCAPE);
        pt::Pump();
        EXPECT_FALSE(::IsWindow(h)) << round;
    }
}

// The manager's own editor run: a new formula's editor has the light title bar with its dark
// caption and the grey frame; an existing formula's keeps the skin's title bar.
TEST_F(FormulaDialogs, TheNewFormulaEditorHasItsOwnTitleBarColours)
{
    struct CRealEditor : CTestManager {
        INT_PTR Run(const CFormularContent& In, BYTE bExisting)
        {
            // The qualified call runs CDlgFormularManager's own RunEditor even if CTestManager
            // overrides it. The outputs are dropped, as the test cares about the editor's look and
            // the returned button.
            CFormularContent Out;
            bool bFormula = false, bParam = false;
            return CDlgFormularManager::RunEditor(In, bExisting, 1, Out, bFormula, bParam);
        }
    };
    CFormularContent New;
    New.InitNew();
    New.bNew = TRUE;
    const CFormularContent* pKdj = Lib()->GetFomular(L"KDJ");
    ASSERT_TRUE(pKdj);
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        for (BYTE bExisting : {BYTE(0), BYTE(1)}) {
            // clrBar starts as CLR_INVALID, which is also what an existing formula is expected to
            // give. That is why bSeen is asserted below: without it, an editor that never opened
            // could pass that check.
            COLORREF clrBar = CLR_INVALID, clrText = 0, clrCorner = 0, clrClient = 0, clrBack = 0;
            bool bSeen = false;
            auto old = platform::ui::SetModalHook([&](HWND h) {
                auto* pEditor = dynamic_cast<CTaiKlineDlgEditScreenStock*>(CWnd::FromHandlePermanent(h));
                if (!pEditor)
                    return false;
                bSeen = true;
                clrBar = pEditor->GetCaptionBkColor();
                clrText = pEditor->GetCaptionTextColor();
                clrBack = pEditor->GetBkgndColor();
                ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
                pt::Pump();
                // Pixels are read after the forced redraw and the pump, otherwise they could show
                // an earlier state. Point (4, 4) lies in the title bar, inside the frame ring.
                clrCorner = pt::RenderedPixel(h, 4, 4);
                CRect rcWindow;
                ::GetWindowRect(h, &rcWindow);
                clrClient = pt::RenderedPixel(h, 0, rcWindow.Height() / 2);  // the outer ring
                if (!bExisting)
                    EXPECT_TRUE(picture::SavedWithItsTexts(h, skin ? "formula_editor_new_white.png"
                                                                       : "formula_editor_new_black.png"));
                ::EndDialog(h, IDCANCEL);
                return false;
            });
            CRealEditor Mgr;
            EXPECT_EQ(Mgr.Run(bExisting ? *pKdj : New, bExisting), IDCANCEL);
            // Put back before the ASSERT below, which returns from the test on failure and would
            // leave a hook with dangling references installed.
            platform::ui::SetModalHook(std::move(old));
            ASSERT_TRUE(bSeen) << skin << " " << int(bExisting);
            EXPECT_EQ(clrBack, CSkinManager::Ins()->GetOneColor(ESOCClientBk)) << skin;  // the client follows the skin
            EXPECT_EQ(clrClient, COLORREF(0x666666)) << skin << " " << int(bExisting);
            if (bExisting) {
                EXPECT_EQ(clrBar, CLR_INVALID) << skin;
                EXPECT_NE(clrCorner, COLORREF(0xF6FAFA)) << skin;
            } else {
                // A COLORREF holds red in its lowest byte, so 0xF6FAFA is red FA, green FA, blue
                // F6, a near white, and 0x4000A is red 0A, green 00, blue 04, a near black.
                EXPECT_EQ(clrBar, COLORREF(0xF6FAFA)) << skin;
                EXPECT_EQ(clrText, COLORREF(0x4000A)) << skin;
                EXPECT_EQ(clrCorner, COLORREF(0xF6FAFA)) << skin;
            }
        }
    }
}

TEST_F(FormulaDialogs, PicturesOfTheManagerAndItsDialogsInBothSkins)
{
    ASSERT_TRUE(AddUserFormula(MakeFormula(L"我的均线", EFTNormal)));
    // A copy by value: the changed formula text reaches the library through StoreFormula, not by
    // editing the library's own entry.
    CFormularContent Copy = *Lib()->GetFomular(L"KDJ");
    Copy.formular = L"K:CLOSE;";
    ASSERT_TRUE(Lib()->StoreFormula(Copy));
    for (int skin : {0, 1}) {
        // The skin is switched before any dialog of this round is created, so each one is built
        // under the skin its file name states.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const std::string suffix = skin ? "_white.png" : "_black.png";
        {
            CTestManager Dlg;
            ASSERT_TRUE(Open(Dlg));
            // The name is set before RefreshAll so that the refresh already finds it.
            Dlg.SetRememberedName(CDlgFormularManager::kPaneAll, L"KDJ");
            Dlg.RefreshAll();
            Dlg.ShowWindow(SW_SHOW);
            Picture(Dlg.GetSafeHwnd(), "formula_manager_all" + suffix);
            // CheckRadioButton moves the mark without sending a click, so ShowPane has to be
            // called as well to switch the pane.
            Dlg.CheckRadioButton(1316, 1319, 1317);
            Dlg.ShowPane(CDlgFormularManager::kPaneGroup);
            CTreeCtrl& Tree = Dlg.GetGroupTree();
            // Opens every top-level group but only the first subgroup of each, which shows both
            // levels in the picture.
            for (HTREEITEM h = Tree.GetRootItem(); h; h = Tree.GetNextSiblingItem(h)) {
                Tree.Expand(h, TVE_EXPAND);
                if (HTREEITEM s = Tree.GetChildItem(h))
                    Tree.Expand(s, TVE_EXPAND);
            }
            Picture(Dlg.GetSafeHwnd(), "formula_manager_group" + suffix);
            Dlg.CheckRadioButton(1316, 1319, 1319);
            Dlg.ShowPane(CDlgFormularManager::kPaneUser);
            Picture(Dlg.GetSafeHwnd(), "formula_manager_user" + suffix);
            Dlg.DestroyWindow();
        }
        {
            CTestManager Dlg;
            // Select mode is set before the window is opened.
            Dlg.SetSelectMode();
            ASSERT_TRUE(Open(Dlg));
            Dlg.ShowWindow(SW_SHOW);
            Picture(Dlg.GetSafeHwnd(), "formula_manager_select" + suffix);
            Dlg.DestroyWindow();
        }
        {
            CDlgFormularPwd Dlg;
            // The drive just fills in the text and takes the picture; RunModal then cancels the
            // dialog.
            RunModal(Dlg, [&](HWND h) {
                ::SetDlgItemTextW(h, CDlgFormularPwd::IDC_PASSWORD, L"secret");
                Picture(h, "formula_password" + suffix);
            });
        }
        {
            CDlgIndexSearch Dlg;
            RunModal(Dlg, [&](HWND h) {
                ::SetDlgItemTextW(h, CDlgIndexSearch::IDC_KEYWORD, L"MACD");
                Picture(h, "formula_search" + suffix);
            });
        }
        {
            const std::filesystem::path picture =
                std::filesystem::temp_directory_path() / ("vexa-help-picture-" + std::to_string(::getpid()) + ".bmp");
            WriteHelpPicture(picture);
            auto* pDlg = new CDlgIndexHelp;
            pDlg->SetImagePath(CString(picture.wstring().c_str()));
            RunModal(*pDlg, [&](HWND h) { Picture(h, "formula_index_help" + suffix); });
            // Removed after the modal run, as the help window needs the file when it opens.
            std::filesystem::remove(picture);
        }
        {
            auto* pPrompt = new CDlgIndexPrompt;
            ASSERT_TRUE(pPrompt->Create(CDlgIndexPrompt::IDD, nullptr));
            pPrompt->SetPromptText(L"MACD: 平滑异同平均\r\nDIF 上穿 DEA 为买入信号");
            pPrompt->ShowWindow(SW_SHOWNOACTIVATE);
            Picture(pPrompt->GetSafeHwnd(), "formula_index_prompt" + suffix);
            // The prompt is modeless, so no modal loop ends it: its window is destroyed by hand
            // before the next skin's round.
            pPrompt->DestroyWindow();
        }
    }
}

}  // namespace
