// The formula manager in the program: command 2300's hook opens it over the frame, and a
// formula deleted there leaves the views (they hear it go) and the keyboard spirit's table.
#include "afx.h"
#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/MainFrmMsgs.h"
#include "app/PlexarApp.h"
#include "app/session_support.h"
#include "commonlib/PathFactory.h"
#include "commonlib/HotKey.h"
#include "dialog/formula/DlgFormularManager.h"
#include "dialog/formula/DlgIndexPrompt.h"
#include "dialog/formula/TaiKlineDlgEditScreenStock.h"
#include "indicalc/FormulaLib.h"
#include "ioview/base/IoViewBase.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace pt = platform::test;

namespace {

// A view that notes what it hears about formulas. Comparing the whole list later shows both that
// the news came and that it came once.
class CFormulaHearingView : public CIoViewBase {
public:
    IOVIEW_PLAIN_OPERATIONS()
    std::vector<std::pair<int, std::wstring>> heard;
    void OnVDataFormulaChanged(int iType, const CString& StrName) override { heard.emplace_back(iType, StrName.GetString()); }
};

// The using-declaration makes BuildHotKeyList callable from the tests, which need to fill the
// table at a chosen moment.
class CFormulaMgrFrame : public CMainFrame {
public:
    using CMainFrame::BuildHotKeyList;
};

// Fixture that runs a real main frame with a blank page in an offline session. The application
// object is the first member, so it is built before the other members and destroyed after them.
struct FormulaManagerInFrame : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    CFormulaMgrFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;

    void SetUp() override
    {
        home = apptest::MakeTestHome("formula-manager");
        // The roots are moved to a test home before the frame opens, so that the user's real files
        // are not touched; the resource path stays as it is. The library instance is dropped
        // afterwards, so the next call of instance() builds one under the new roots.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        CFormulaLib::SetStoreFolder(L"");
        CFormulaLib::DelInstance();
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"formulas", center, frame, hFrame, page, host));
    }
    void TearDown() override
    {
        // gtest runs TearDown even when SetUp failed, so the frame may still be null, or its
        // window already gone. The window goes first, then the session, the home folder and the
        // library.
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
        CFormulaLib::DelInstance();
    }
    bool FrameHasHotKey(const CString& StrName)
    {
        const CArray<CHotKey, const CHotKey&>& a = frame->GetHotKeys();
        // Both the type and the text must match, since a hot key of another type could carry the
        // same text.
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            if (a[i].m_eHotKeyType == EHKTIndex && a[i].m_StrParam == StrName)
                return true;
        return false;
    }
};

TEST_F(FormulaManagerInFrame, TheHookOpensTheManagerAndADeletionReachesViewsAndSpirit)
{
    CFormularContent f;
    f.InitNew();
    f.name = L"框架公式";
    f.formular = L"A:CLOSE;";
    CFormulaLib::instance()->m_pUserIndex->NewGroupNormal();
    ASSERT_TRUE(CFormulaLib::instance()->m_pUserIndex->Add(CString(), CString(), f));
    // The table is built after the formula was added, and the assertion makes sure the entry is
    // there. Without it, the entry's absence at the end would prove nothing.
    frame->BuildHotKeyList();
    ASSERT_TRUE(FrameHasHotKey(L"框架公式"));
    CFormulaHearingView view;
    // The frame gets the address of a local view, so the view is unregistered before the test
    // returns.
    frame->RegisterIoView(&view);

    // Deleting asks first; this sink answers yes in the user's place, so no box holds up the test.
    auto oldBox = app_services::SetTipsBoxSink([](HWND, std::wstring, std::wstring, int, bool, std::wstring) { return IDYES; });
    CString StrCaption;
    int iOpened = 0;
    // The hook is called for a modal window once it is up. Windows other than the manager are left
    // alone; the manager is driven through its own messages and then ended.
    auto oldHook = platform::ui::SetModalHook([&](HWND h) {
        auto* pDlg = dynamic_cast<CDlgFormularManager*>(CWnd::FromHandlePermanent(h));
        if (!pDlg)
            return false;
        ++iOpened;
        pDlg->GetWindowText(StrCaption);
        // CheckRadioButton changes the marks but sends no click, so the BN_CLICKED command is sent
        // by hand to make the dialog switch its list.
        pDlg->CheckRadioButton(CDlgFormularManager::IDC_RADIO_ALL, CDlgFormularManager::IDC_RADIO_USER,
                               CDlgFormularManager::IDC_RADIO_USER);
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFormularManager::IDC_RADIO_USER, BN_CLICKED),
                          LPARAM(pDlg->GetDlgItem(CDlgFormularManager::IDC_RADIO_USER)->GetSafeHwnd()));
        // The user's only formula is selected; 删除 asks and deletes it.
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFormularManager::IDC_DELETE, BN_CLICKED),
                          LPARAM(pDlg->GetDlgItem(CDlgFormularManager::IDC_DELETE)->GetSafeHwnd()));
        ::EndDialog(h, IDCANCEL);
        return false;
    });
    // The command runs the dialog modally, with the hook inside it, so everything has happened by
    // the time SendMessage returns. The hooks are restored right after, before the checks.
    frame->SendMessage(WM_COMMAND, 2300, 0);
    platform::ui::SetModalHook(oldHook);
    app_services::SetTipsBoxSink(oldBox);

    EXPECT_EQ(iOpened, 1);
    EXPECT_EQ(StrCaption, CString(L"  公式管理"));
    EXPECT_EQ(CFormulaLib::instance()->m_pUserIndex->Get(L"框架公式"), nullptr);
    // Exactly one notice, with type 3 and the deleted name; a second notice for the same deletion
    // would fail here.
    EXPECT_EQ(view.heard, (std::vector<std::pair<int, std::wstring>>{{3, L"框架公式"}}));
    // The test does not rebuild the table itself, so the entry must have been taken out by the
    // deletion.
    EXPECT_FALSE(FrameHasHotKey(L"框架公式"));
    frame->UnregisterIoView(&view);
}

}  // namespace

namespace {

TEST_F(FormulaManagerInFrame, ANewIndicatorWrittenInTheEditorIsStoredAndFoundByTheSpirit)
{
    frame->BuildHotKeyList();
    int iEditors = 0;
    // This hook is entered twice, one call inside the other: first for the manager, whose
    // NewFormula opens the editor modally, and then for the editor while the first call is still
    // waiting.
    auto oldHook = platform::ui::SetModalHook([&](HWND h) {
        CWnd* pWnd = CWnd::FromHandlePermanent(h);
        if (auto* pEditor = dynamic_cast<CTaiKlineDlgEditScreenStock*>(pWnd)) {
            ++iEditors;
            ::SetDlgItemTextW(h, CTaiKlineDlgEditScreenStock::IDC_NAME, L"编辑器线");
            ::SetDlgItemTextW(h, CTaiKlineDlgEditScreenStock::IDC_FORMULA, L"M5:MA(CLOSE,5);");
            // This is what the OK button sends. If the editor accepts, its window is gone; if it
            // is still there, it is cancelled, so that the modal loop ends and the test fails
            // instead of hanging.
            pEditor->SendMessage(WM_COMMAND, IDOK, 0);
            if (::IsWindow(h))
                ::EndDialog(h, IDCANCEL);  // refused: the test fails below
            return false;
        }
        if (auto* pDlg = dynamic_cast<CDlgFormularManager*>(pWnd)) {
            pDlg->ShowPane(CDlgFormularManager::kPaneUser);
            // NewFormula returns after the editor was closed, so the manager is ended with the new
            // formula already handled.
            pDlg->NewFormula(EFTNormal);
            ::EndDialog(h, IDOK);
        }
        return false;
    });
    frame->RunFormulaManager();
    platform::ui::SetModalHook(oldHook);

    EXPECT_EQ(iEditors, 1);
    T_IndexMapPtr* p = CFormulaLib::instance()->m_pUserIndex->Get(L"编辑器线");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pContent->m_eFormularType, EFTNormal);
    // The text is searched rather than compared, so the test does not depend on how the editor
    // lays out the rest of it.
    EXPECT_NE(p->pContent->formular.Find(L"MA(CLOSE,5)"), -1);
    EXPECT_TRUE(p->pContent->bOften);
    // No BuildHotKeyList call follows the edit here, so running the manager must itself bring the
    // new name into the table.
    EXPECT_TRUE(FrameHasHotKey(L"编辑器线"));
}

// The prompt tells how the indicator is computed: its parameters with their values and its
// formula, not only its name.
TEST_F(FormulaManagerInFrame, ThePromptGivesTheIndicatorsParametersAndFormula)
{
    ASSERT_TRUE(frame->ShowIndexPromptFor(L"RSI"));
    auto* pPrompt = dynamic_cast<CDlgIndexPrompt*>(frame->m_pDlgIndexPrompt);
    ASSERT_NE(pPrompt, nullptr);
    const CString StrText = pPrompt->GetPromptText();
    // Position 0 means that the prompt starts with the name; a mere mention further down would
    // give a larger number.
    EXPECT_EQ(StrText.Find(L"RSI"), 0);
    EXPECT_NE(StrText.Find(L"参数: N1=6 N2=12 N3=24"), -1) << static_cast<const char*>(CT2A(StrText, CP_UTF8));
    EXPECT_NE(StrText.Find(L"RSI1:SMA(MAX(CLOSE-LC,0),N1,1)"), -1) << static_cast<const char*>(CT2A(StrText, CP_UTF8));
    // Broken into lines the box holds (a static text breaks at blanks only).
    int iPos = 0;
    // Tokenize sets iPos to -1 when nothing is left, which ends the loop. Blank lines are skipped,
    // as neighbouring separators count as one.
    for (CString StrLine = StrText.Tokenize(L"\r\n", iPos); iPos >= 0; StrLine = StrText.Tokenize(L"\r\n", iPos))
        EXPECT_LE(StrLine.GetLength(), 36) << static_cast<const char*>(CT2A(StrLine, CP_UTF8));
    // The first part of the RSI1 line has 30 characters and this one 28, together more than the 36
    // allowed. The line is therefore broken between them, and the continuation starts with two
    // blanks.
    EXPECT_NE(StrText.Find(L"  SMA(ABS(CLOSE-LC),N1,1)*100;"), -1) << static_cast<const char*>(CT2A(StrText, CP_UTF8));
}

// An indicator chosen by name shows its details in the prompt above the status bar's right
// end: one prompt at a time, a new one once the old was closed.
TEST_F(FormulaManagerInFrame, AnIndicatorChosenByNameShowsItsDetailsAboveTheStatusBar)
{
    // An unknown name gives false and must not leave an empty prompt behind.
    EXPECT_FALSE(frame->ShowIndexPromptFor(L"没有这个指标"));
    EXPECT_EQ(frame->m_pDlgIndexPrompt, nullptr);

    // As the keyboard spirit chooses it.
    auto* pChosen = new CHotKey(EHKTIndex, L"KDJ", L"KDJ", L"KDJ");
    frame->SendMessage(UM_HotKeyChosen, WPARAM(pChosen), 0);
    pt::Pump();
    auto* pPrompt = dynamic_cast<CDlgIndexPrompt*>(frame->m_pDlgIndexPrompt);
    ASSERT_NE(pPrompt, nullptr);
    ASSERT_TRUE(::IsWindow(pPrompt->GetSafeHwnd()));
    EXPECT_TRUE(pPrompt->IsWindowVisible());
    const CFormularContent* pKdj = CFormulaLib::instance()->GetFomular(L"KDJ");
    ASSERT_NE(pKdj, nullptr);
    EXPECT_EQ(pPrompt->GetPromptText().Find(L"KDJ"), 0);
    // An empty description is skipped, because searching for an empty text would succeed anywhere
    // and prove nothing.
    if (!pKdj->descripion.IsEmpty())
        EXPECT_NE(pPrompt->GetPromptText().Find(pKdj->descripion), -1);
    // GetDlgItemText cuts the text to 255 characters plus the terminator, so the comparison works
    // for prompts up to that length.
    wchar_t szShown[256] = {};
    ::GetDlgItemTextW(pPrompt->GetSafeHwnd(), CDlgIndexPrompt::IDC_TEXT, szShown, 256);
    EXPECT_EQ(CString(szShown), pPrompt->GetPromptText());
    // At the frame's right, just above the status bar.
    CRect rcPrompt, rcClient, rcStatus;
    pPrompt->GetWindowRect(&rcPrompt);
    frame->GetClientRect(&rcClient);
    // GetClientRect counts from the client area's own corner, while the other two rectangles are
    // in screen coordinates, so this one is converted before comparing.
    frame->ClientToScreen(&rcClient);
    frame->m_wndStatusBar.GetWindowRect(&rcStatus);
    // The prompt keeps 2 pixels from the client area's right edge and 3 from the top of the status
    // bar.
    EXPECT_EQ(rcPrompt.right, rcClient.right - 2);
    EXPECT_EQ(rcPrompt.bottom, rcStatus.top - 3);

    // The open prompt takes the next indicator's text.
    ASSERT_TRUE(frame->ShowIndexPromptFor(L"MACD"));
    // The same object is used again, with new text, instead of a second prompt being opened.
    EXPECT_EQ(frame->m_pDlgIndexPrompt, pPrompt);
    EXPECT_EQ(pPrompt->GetPromptText().Find(L"MACD"), 0);

    // Closed, it is gone; the next choice makes a new one.
    const HWND hOld = pPrompt->GetSafeHwnd();
    ::SendMessageW(hOld, WM_CLOSE, 0, 0);
    pt::Pump();
    EXPECT_FALSE(::IsWindow(hOld));
    // The frame must forget the closed prompt, or the next choice would write into a dead window.
    // pPrompt is not used from here on.
    EXPECT_EQ(frame->m_pDlgIndexPrompt, nullptr);
    ASSERT_TRUE(frame->ShowIndexPromptFor(L"BOLL"));
    ASSERT_NE(frame->m_pDlgIndexPrompt, nullptr);
    EXPECT_TRUE(::IsWindow(frame->m_pDlgIndexPrompt->GetSafeHwnd()));
    EXPECT_NE(frame->m_pDlgIndexPrompt->GetSafeHwnd(), hOld);
    pt::RenderToPng(frame->GetSafeHwnd(), pt::OutputPath("formula_index_prompt_frame.png"));
    // Destroying the window directly, without WM_CLOSE, must clear the frame's pointer as well.
    frame->m_pDlgIndexPrompt->DestroyWindow();
    EXPECT_EQ(frame->m_pDlgIndexPrompt, nullptr);
}

}  // namespace
