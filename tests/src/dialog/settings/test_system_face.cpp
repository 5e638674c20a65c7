// The appearance settings: the page opens on the view's colours and fonts, a swatch click or
// a scheme changes the working colours (scheme 0 brings the opening ones back), OK applies
// them to the face scheme with the chosen scope and posts 0x607, a font change posts 0x606 at
// once, a restore answered No still lets OK apply, one answered Yes posts 0x608 and leaves
// nothing to apply; a page without a view does nothing. Pictures in both skins.
#include "dialog/settings/DlgSystemFace.h"
#include "dialog/settings/DlgSystemSetting.h"

#include "afx.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/panels/IoViewDetail.h"
#include "platform_test.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

struct T_Posted {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// Answers the page's questions from its fields and records its messages instead of sending them,
// so a test can compare which were posted, and in which order.
class CFaceUnderTest : public CDlgSystemFace {
public:
    std::vector<T_Posted> posted;
    std::vector<std::wstring> asked;
    int iAnswer = IDYES;
    bool bFontOk = true;
    LOGFONT lfChosen{};
    bool bChooseSame = true;

protected:
    bool AskOtherColor(COLORREF& clr) override
    {
        // A colour the fixture's view does not hold, so finding it later proves it came from this
        // answer.
        clr = RGB(1, 2, 3);
        return true;
    }
    bool AskFont(LOGFONT& lf) override
    {
        // With bChooseSame the font passed in goes back untouched, as when the user presses OK
        // without picking another.
        if (!bChooseSame)
            lf = lfChosen;
        return bFontOk;
    }
    int Confirm(const CString& StrText) override
    {
        asked.push_back(StrText.GetString());
        return iAnswer;
    }
    void PostToFrame(UINT nMsg, WPARAM wParam, LPARAM lParam) override { posted.push_back({nMsg, wParam, lParam}); }
};

int RunSetting(CDlgSystemSetting& Dlg, const std::function<void(HWND, HWND)>& drive)
{
    auto old = platform::ui::SetModalHook([&](HWND h) {
        if (h != Dlg.GetSafeHwnd())
            return false;
        // The page's window handle is asked for here, not before DoModal, because the window is
        // created with the dialog.
        drive(h, Dlg.GetFacePage().GetSafeHwnd());
        if (::IsWindow(h) && ::IsWindowVisible(h))
            ::EndDialog(h, IDCANCEL);
        return false;
    });
    const int r = int(Dlg.DoModal());
    platform::ui::SetModalHook(std::move(old));
    return r;
}

// The command goes straight to h, so h must be the window that handles the button: the page for
// fonts and colours, the container for OK and the restores.
void PressButton(HWND h, int id)
{
    ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(h, id)));
}

// Setting a selection by message does not notify the parent, so the matching change notification
// follows. List boxes and combos use different codes for both, hence bCombo.
void SelectIn(HWND hPage, int id, int i, bool bCombo)
{
    HWND hCtl = ::GetDlgItem(hPage, id);
    ::SendMessageW(hCtl, bCombo ? CB_SETCURSEL : LB_SETCURSEL, WPARAM(i), 0);
    ::SendMessageW(hPage, WM_COMMAND, MAKEWPARAM(id, bCombo ? CBN_SELCHANGE : LBN_SELCHANGE), LPARAM(hCtl));
}

// The face scheme is one shared instance that applying writes to, so its colours and both scope
// values are saved before a test and put back after it.
class SystemFace : public ::testing::Test {
protected:
    void SetUp() override
    {
        pFace = CFaceScheme::Instance();
        pFace->GetNowUseColors(aSavedColors);
        iSavedRange = pFace->GetFaceEffectRange();
        iSavedPreRange = pFace->GetPreFaceEffectRange();
        // Gives each index its own colour, such as RGB(3, 252, 7) for 3, so a value stored under a
        // wrong index is noticed.
        for (int i = 0; i < ESCCount; ++i)
            view.m_aIoViewColor[i] = RGB(i, 255 - i, 7);
        // Must follow the loop, which would overwrite it. SwatchColor counts from 0, so 15 is
        // swatch 16.
        view.m_aIoViewColor[0] = CDlgSystemFace::SwatchColor(15);  // black: swatch 16 is marked
        for (int i = 0; i < ESFCount; ++i)
            view.m_aIoViewFont[i].SetFont(pFace->GetSysFont(i));
    }
    void TearDown() override
    {
        pFace->SetNowUseColors(aSavedColors);
        pFace->SetFaceEffectRange(iSavedRange);
        pFace->SetPreFaceEffectRange(iSavedPreRange);
    }
    // A dialog on the view with a recording page.
    CFaceUnderTest* MakePage(CDlgSystemSetting& Dlg, CIoViewBase* pView)
    {
        // Page and view are set before the dialog runs. Tests read the page again after the dialog
        // has closed, while Dlg is still in scope.
        auto* pPage = new CFaceUnderTest;
        Dlg.SetFacePage(pPage);
        Dlg.SetIoView(pView);
        return pPage;
    }

    // Declared ahead of view, so it is constructed before the view and destroyed after it.
    CWinApp app{L"vexatest"};
    CFaceScheme* pFace = nullptr;
    COLORREF aSavedColors[ESCCount] = {};
    int iSavedRange = 0, iSavedPreRange = 0;
    CIoViewDetail view;
};

}  // namespace

TEST_F(SystemFace, SchemeZeroBringsBackTheOpeningColours)
{
    CDlgSystemSetting Dlg;
    CFaceUnderTest* pPage = MakePage(Dlg, &view);
    std::vector<COLORREF> afterScheme, afterZero;
    int iMarked = -1;
    RunSetting(Dlg, [&](HWND, HWND hPage) {
        // Looks at four of the swatches and keeps the id of a marked one. A control without a
        // permanent CStaticSetColor object gives null and is skipped; iMarked stays -1 if none is
        // marked.
        for (int id : {1073, 1063, 1071, 1082})
            if (auto* p = dynamic_cast<CStaticSetColor*>(CWnd::FromHandlePermanent(::GetDlgItem(hPage, id))); p && p->IsMarked())
                iMarked = id;
        SelectIn(hPage, CDlgSystemFace::IDC_SCHEME, 3, true);
        // Copied now, because the next selection rewrites the page's working colours.
        afterScheme.assign(pPage->GetColors(), pPage->GetColors() + ESCCount);
        EXPECT_EQ(pPage->GetSchemeIndex(), 3);
        SelectIn(hPage, CDlgSystemFace::IDC_SCHEME, 0, true);
        afterZero.assign(pPage->GetColors(), pPage->GetColors() + ESCCount);
    });
    EXPECT_EQ(iMarked, 1071) << "the swatch of the background colour (16, black) is marked at opening";
    COLORREF aStyle[ESCCount] = {};
    // Asserted, since aStyle would otherwise stay zeroed and the comparison below would mean
    // nothing.
    ASSERT_TRUE(pFace->GetStyleData(3, aStyle));
    EXPECT_EQ(afterScheme, std::vector<COLORREF>(aStyle, aStyle + ESCCount));
    EXPECT_EQ(afterZero, std::vector<COLORREF>(view.m_aIoViewColor, view.m_aIoViewColor + ESCCount));
    // The index expected after going back is 1, although the entry selected last was 0.
    EXPECT_EQ(pPage->GetSchemeIndex(), 1);
    EXPECT_TRUE(pPage->posted.empty()) << "nothing reaches the views before apply";
}

TEST_F(SystemFace, ApplyPostsColoursWithTheScope)
{
    struct Case {
        const char* what;
        // The offset of the scope button from IDC_SCOPE_FIRST, and also the value the face scheme
        // must hold after OK.
        int scope;
        bool otherColor;
    } const cases[] = {{"swatch, same class", 1, false}, {"other colour, child frame", 4, true}, {"current view", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDlgSystemSetting Dlg;
        CFaceUnderTest* pPage = MakePage(Dlg, &view);
        const int r = RunSetting(Dlg, [&](HWND h, HWND hPage) {
            SelectIn(hPage, CDlgSystemFace::IDC_COLOR_LIST, 3, false);
            if (c.otherColor) {
                PressButton(hPage, CDlgSystemFace::IDC_OTHER_COLOR);
            } else {
                // A click on swatch 2 (yellow) reports its colour with 0x701.
                HWND hSwatch = ::GetDlgItem(hPage, 1063);
                ::SendMessageW(hSwatch, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
                ::SendMessageW(hSwatch, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
            }
            // CheckDlgButton does not clear the other buttons of a group, so all five are set and
            // exactly one ends up checked.
            for (int i = 0; i < 5; ++i)
                ::CheckDlgButton(hPage, CDlgSystemFace::IDC_SCOPE_FIRST + i, i == c.scope ? BST_CHECKED : BST_UNCHECKED);
            PressButton(h, IDOK);
        });
        EXPECT_EQ(r, IDOK);
        const COLORREF clr = c.otherColor ? RGB(1, 2, 3) : RGB(255, 255, 0);
        EXPECT_EQ(pPage->GetColors()[3], clr);
        EXPECT_EQ(pFace->GetNowUseColors()[3], clr);
        // The colour next to the changed one must arrive as the view had it, RGB(4, 251, 7).
        EXPECT_EQ(pFace->GetNowUseColors()[4], view.m_aIoViewColor[4]);
        EXPECT_EQ(pFace->GetFaceEffectRange(), c.scope);
        EXPECT_EQ(pFace->GetPreFaceEffectRange(), c.scope);
        // Asserted because posted[0] is read next. A second message, from the colour pick itself
        // for example, would fail here.
        ASSERT_EQ(pPage->posted.size(), 1u);
        EXPECT_EQ(pPage->posted[0].msg, 0x607u);
        // Cast to the base first: the number posted is the address of the CIoViewBase part, which
        // need not equal that of the whole object.
        EXPECT_EQ(pPage->posted[0].wParam, WPARAM(static_cast<CIoViewBase*>(&view)));
        EXPECT_NE(view.m_aIoViewColor[3], clr) << "the page never writes the view";
    }
}

TEST_F(SystemFace, FontsAndRestores)
{
    struct Case {
        const char* what;
        int button;           // on the page (font) or the container (restore)
        bool onPage;
        int answer;
        bool fontOk;
        // Order matters. A font change gives 0x606 at once and the OK after it 0x607, while an
        // accepted restore gives 0x608 and the OK adds nothing.
        std::vector<UINT> messages;  // posted, OK pressed last
        // The lParam of a restore message: 0 for the current view, 1 for all. Rows that post no
        // 0x608 do not use it.
        LPARAM lastRestore;
    } const cases[] = {
        {"table-title font, the same face", CDlgSystemFace::IDC_FONT_TABLE, true, IDYES, true, {0x606, 0x607}, 0},
        {"font dialog cancelled", CDlgSystemFace::IDC_FONT_CHART, true, IDYES, false, {0x607}, 0},
        {"font restore", CDlgSystemFace::IDC_FONT_RESTORE, true, IDYES, true, {0x606, 0x607}, 0},
        {"restore current answered No", CDlgSystemSetting::IDC_RESTORE_CURRENT, false, IDNO, true, {0x607}, 0},
        {"restore current answered Yes", CDlgSystemSetting::IDC_RESTORE_CURRENT, false, IDYES, true, {0x608}, 0},
        {"restore all answered Yes", CDlgSystemSetting::IDC_RESTORE_ALL, false, IDYES, true, {0x608}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDlgSystemSetting Dlg;
        CFaceUnderTest* pPage = MakePage(Dlg, &view);
        pPage->iAnswer = c.answer;
        pPage->bFontOk = c.fontOk;
        const int r = RunSetting(Dlg, [&](HWND h, HWND hPage) {
            // The row's button is pressed before OK in the same run, so the list shows what the
            // button leaves for OK to apply.
            PressButton(c.onPage ? hPage : h, c.button);
            PressButton(h, IDOK);
        });
        EXPECT_EQ(r, IDOK);
        std::vector<UINT> messages;
        for (const T_Posted& p : pPage->posted)
            messages.push_back(p.msg);
        EXPECT_EQ(messages, c.messages);
        if (!pPage->posted.empty() && pPage->posted[0].msg == 0x608) {
            EXPECT_EQ(pPage->posted[0].lParam, c.lastRestore);
            // Both kinds of restore are expected to leave the scope at 0.
            EXPECT_EQ(pFace->GetFaceEffectRange(), 0);
            EXPECT_EQ(pPage->GetColors()[5], pFace->GetSysColor(5)) << "the system colours";
            EXPECT_TRUE(pPage->IsRestored());
        }
    }
}

TEST_F(SystemFace, APageWithoutAViewDoesNothing)
{
    CDlgSystemSetting Dlg;
    CFaceUnderTest* pPage = MakePage(Dlg, nullptr);
    // Starts at -1, so the 0 expected below also proves that the drive function ran.
    int iLines = -1;
    RunSetting(Dlg, [&](HWND h, HWND hPage) {
        iLines = int(::SendDlgItemMessageW(hPage, CDlgSystemFace::IDC_COLOR_LIST, LB_GETCOUNT, 0, 0));
        PressButton(hPage, CDlgSystemFace::IDC_FONT_TABLE);
        PressButton(h, CDlgSystemSetting::IDC_RESTORE_ALL);
        PressButton(h, IDOK);
    });
    EXPECT_EQ(iLines, 0);
    EXPECT_TRUE(pPage->posted.empty());
    // Not even the restore's question may come up, so the page has to give up before it asks.
    EXPECT_TRUE(pPage->asked.empty());
}

TEST_F(SystemFace, PicturesInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // Replaces the test colours from SetUp by the system ones, read anew after the skin
        // change, so the picture shows real colours.
        for (int i = 0; i < ESCCount; ++i)
            view.m_aIoViewColor[i] = pFace->GetSysColor(i);
        CDlgSystemSetting Dlg;
        MakePage(Dlg, &view);
        bool bShot = false;
        RunSetting(Dlg, [&](HWND h, HWND hPage) {
            SelectIn(hPage, CDlgSystemFace::IDC_COLOR_LIST, 0, false);
            platform::test::Pump();
            bShot = bool(picture::SavedWithItsTexts(h, skin ? "system_face_white.png" : "system_face_black.png"));
        });
        EXPECT_TRUE(bShot);
    }
    // The fixture does not save the skin, so this test puts it back itself.
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
