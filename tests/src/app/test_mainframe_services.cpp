// The frame's service messages: what each answers and which payloads it frees, the tab-name
// buffer, the remembered merchandise, news handed to the center manager, the browser's keys in
// their order, the pushed-message pop-up, the window lookups and the HTTP callbacks.
#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "dialog/login/DlgSloganExit.h"
#include "app/stub_center.h"
#include "ctrlpack/TabNameAsk.h"
#include "app/session_support.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/PlexarView.h"
#include "cefclient/PortalHttpClient.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/Components.h"
#include "ctrlpack/FaceScheme.h"
#include "dialog/news/PushMessage.h"
#include "dialog/settings/DlgTabName.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/IoViewChart.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewTextNews.h"
#include "msghub/HttpClient.h"
#include "platform_test.h"
#include "quotemodel/Language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SM = CMainFrame::ServiceMsg;

// Records what the frame hands to the center manager; answers nothing else.
class RecordingCenter : public apptest::StubCenter {
public:
    std::vector<std::wstring> newsTexts;   // 0x620 texts
    int requestIdCalls = 0;
    std::vector<bool> textNewsVisible;     // SetTextNewsViewVisible calls
    // NewsTitles compares its wParam with this id. The title test sends 78 to be turned away and
    // 77 to be accepted.
    int newsRequestId = 77;

    void OnWndMsg0620(const CString& s) override { newsTexts.emplace_back(s.GetString()); }
    // Counts the calls because the NewsRequestId message answers 0 whatever the id is, so the
    // count is the only trace that the frame asked.
    int GetNewsRequestId() override
    {
        ++requestIdCalls;
        return newsRequestId;
    }
    void SetTextNewsViewVisible(bool b) override { textNewsVisible.push_back(b); }
};

// An authentication client that is there (its operations are not used by these messages).
class PresentAuthClient : public CAuthClientHolder {
public:
    // Reports a loaded client with no user. The pushed-message test needs only a non-null client
    // from GetAuthClient, so the other operations return empty or failing answers.
    bool IsLoaded() const override { return true; }
    CString GetFailText() const override { return CString(); }
    CLoginUser* GetUser() const override { return nullptr; }
    BOOL Login(const CString&, const CString&) override { return FALSE; }
    void Logout() override {}
    void OnTimerTick() override {}
    bool CheckAuthorization() override { return true; }
};

// The key test really presses and releases Ctrl, and those messages may pass through the frame's
// key handling as well. Both key recorders filter modifiers with this, so the recorded lists hold
// only the key under test.
bool IsModifier(int vk)
{
    return vk == VK_CONTROL || vk == VK_MENU || vk == VK_SHIFT;
}

// A frame whose later subsystems' parts and key actions are recorded.
class ServicesFrame : public CMainFrame {
public:
    // Not owned. SetUp points it at the fixture's recorder, and a test may set it to null to act
    // out a frame without a center manager.
    RecordingCenter* center = nullptr;
    // One list shared by all key actions, so comparing it checks the order in which they ran as
    // well as which ones ran.
    std::vector<std::string> calls;
    // the tab-name dialog
    INT_PTR tabNameAnswer = IDCANCEL;
    CString tabNameTyped;
    bool realTabName = false;  // the frame's own tab-name dialog
    std::vector<std::wstring> tabNamesShown;
    // the news and the advertisement pop-up
    std::vector<std::wstring> advertisedContents;
    std::vector<LPARAM> advertisedTitles;
    // The answer of IsTextNewsViewVisible while realTextNews is false; the title test flips it to
    // see the value passed on to the center manager.
    bool textNewsVisible = false;
    // pushed messages
    CAuthClientHolder* auth = nullptr;
    bool hasPush = false;
    CString pushTitle, pushContent, pushText3;
    std::vector<T_PushMessage> popups;
    std::vector<CRect> popupRects;
    // HTTP callbacks
    std::vector<std::string> pushedJson;
    std::vector<int> connNotices;
    // key actions
    bool klineResult = true;
    // Needed by the merchandise test: only the base implementation remembers what was shown, while
    // the recorded version merely notes the call.
    bool realKLine = false;  // ShowCurrentMerchKLine runs the frame's own (its chart always opens)
    // What the last step of the key chain answers. FALSE makes a key that nobody took come back
    // from BrowserKey as 0.
    BOOL spiritResult = FALSE;

    CAbsCenterManager* GetCenterManager() const override { return center; }
    CAuthClientHolder* GetAuthClient() const override { return auth; }
    bool realTextNews = false;  // the frame's own answer
    bool IsTextNewsViewVisible() const override { return realTextNews ? CMainFrame::IsTextNewsViewVisible() : textNewsVisible; }
    void OnServerPushJson(const std::string& s) override { pushedJson.push_back(s); }
    void OnHttpConnNotice(int i) override { connNotices.push_back(i); }

    // With klineResult false, F10 counts as not handled and the frame goes on to the shortcut
    // table and then the spirit.
    bool ShowCurrentMerchKLine() override
    {
        if (realKLine)
            return CMainFrame::ShowCurrentMerchKLine();
        calls.push_back("kline");
        return klineResult;
    }
    bool ShowMerchChart(int, const CString&, int, int) override { return true; }
    void CloseActivePage() override { calls.push_back("closepage"); }
    void RunFormulaManager() override { calls.push_back("formula"); }
    void PostCloseActiveFrame() override { calls.push_back("postclose"); }
    // Returning true ends the chain, so F2 (113) is recorded here and never reaches
    // PreTranslateKeyBoard. Other keys are recorded, refused and passed on.
    bool RunShortcutAction(int iKey) override
    {
        if (IsModifier(iKey))
            return false;
        calls.push_back("shortcut:" + std::to_string(iKey));
        return iKey == VK_F2;  // one key the table knows
    }
    // Notes the message number as well as the key, so a WM_KEYDOWN of 'A' ("spirit:256:65") can be
    // told from a WM_CHAR with the same wParam ("spirit:258:65").
    BOOL PreTranslateKeyBoard(MSG* pMsg) override
    {
        if (!IsModifier(int(pMsg->wParam)))
            calls.push_back("spirit:" + std::to_string(pMsg->message) + ":" + std::to_string(pMsg->wParam));
        return spiritResult;
    }

    // SendMessage returns only after the handler has run, so the answer and its effects can be
    // checked at once. Tests that use PostMessage must pump first.
    LRESULT Send(UINT m, WPARAM w = 0, LPARAM l = 0) { return SendMessage(m, w, l); }

protected:
    // StrName goes in as the given name and comes out as the chosen one. It is recorded before it
    // is overwritten, and a cancelled answer leaves it as it was.
    INT_PTR RunTabNameDlg(CString& StrName) override
    {
        if (realTabName)
            return CMainFrame::RunTabNameDlg(StrName);
        tabNamesShown.emplace_back(StrName.GetString());
        if (tabNameAnswer == IDOK)
            StrName = tabNameTyped;
        return tabNameAnswer;
    }
    // Keeps a copy of the text, since the news record belongs to the sender and may be gone when
    // the test looks at the list.
    void AdvertiseNewsContent(const T_NewsInfo& News) override { advertisedContents.emplace_back(News.m_StrContent.GetString()); }
    void AdvertiseNewsTitles(LPARAM l) override { advertisedTitles.push_back(l); }
    // False means nothing has been pushed, and the three outputs are then left untouched.
    bool GetLatestPushMessage(CString& t, CString& c, CString& x) override
    {
        if (!hasPush)
            return false;
        t = pushTitle, c = pushContent, x = pushText3;
        return true;
    }
    // Records the message and the rectangle in step, so popups[i] and popupRects[i] describe the
    // same pop-up and no real window opens.
    void ShowPushMessagePopup(const T_PushMessage& Msg, const CRect& rc) override
    {
        popups.push_back(Msg);
        popupRects.push_back(rc);
    }
};

struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

struct ServicesFixture : ::testing::Test {
    // The order matters: the document and its center manager exist before the frame is loaded, and
    // the recorder is attached before LoadFrame so that a lookup during creation already finds it.
    // The final pump clears messages posted by creation, so each test starts from a quiet queue.
    void SetUp() override
    {
        // With the document template, as start-up leaves it: the frame can open pages.
        ASSERT_NE(apptest::MakeDocument(app), nullptr);
        ASSERT_TRUE(app.m_pDocument->AcquireCenterManager());
        frame = new ServicesFrame;
        frame->center = &center;
        ASSERT_TRUE(frame->LoadFrame(CMainFrame::kFrameResource));
        app.m_pMainWnd = frame;
        platform::test::Pump();
    }
    void TearDown() override
    {
        // The null check covers a SetUp that stopped early and a test that destroyed the frame
        // itself and cleared the pointer. The frame must not be deleted here as well.
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();  // the frame deletes itself
        app.m_pMainWnd = nullptr;
        // A WM_QUIT left behind by the destroyed main window would otherwise be met by the next
        // test that pumps messages on this thread.
        apptest::DropQuitMessages();
    }

    // TearDown runs before these members are destroyed, so the application and the center recorder
    // both outlive the frame that points at them.
    NoRestartApp app;
    RecordingCenter center;
    ServicesFrame* frame = nullptr;
};

// ---- the plain answers ----------------------------------------------------------------------------

TEST_F(ServicesFixture, PlainAnswersComeFromTheirOwners)
{
    CFaceScheme* pFace = CFaceScheme::Instance();
    // Both options are given values other than 0, so a message that is not handled and answers 0
    // cannot pass for the right answer.
    CIoViewChart::SetShowVolBuySellColor(TRUE);
    CIoViewKLine::SetKLineDrawStyle(4);
    struct Row {
        UINT message;
        WPARAM wParam;
        LRESULT expected;
    };
    // The expected values are read from the owners themselves, so the table does not depend on the
    // colours or fonts in use. The center manager is cast to its base class first because the
    // answer is compared as a raw address, and a derived object's address need not equal that of
    // its base part.
    const Row rows[] = {
        {SM::FaceColor, 0, LRESULT(pFace->GetNowUseColors()[15])},
        {SM::SysColor, 3, LRESULT(pFace->GetSysColor(3))},
        {SM::SysColor, 40, LRESULT(pFace->GetSysColor(40))},
        {SM::SysFont, 1, reinterpret_cast<LRESULT>(pFace->GetSysFontObject(1))},
        {SM::Reserved, 0, 128},
        {SM::VolBuySellColor, 0, TRUE},
        {SM::KLineStyle, 0, 4},
        {SM::CenterManager, 0, reinterpret_cast<LRESULT>(static_cast<CAbsCenterManager*>(&center))},
        {SM::PortalIgnored1, 5, 0},
        {SM::PortalIgnored2, 5, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(frame->Send(r.message, r.wParam), r.expected) << std::hex << r.message;
    // Equality alone would also hold if both sides were null, so the font object is checked to
    // exist.
    EXPECT_NE(frame->Send(SM::SysFont, 1), 0);

    // The options answer what they are now, and the style stays within 0-5.
    CIoViewChart::SetShowVolBuySellColor(FALSE);
    // Values outside the range are moved to its nearest end: 9 reads back as 5, and -2 below reads
    // back as 0.
    CIoViewKLine::SetKLineDrawStyle(9);
    EXPECT_EQ(frame->Send(SM::VolBuySellColor), FALSE);
    EXPECT_EQ(frame->Send(SM::KLineStyle), 5);
    CIoViewKLine::SetKLineDrawStyle(-2);
    EXPECT_EQ(frame->Send(SM::KLineStyle), 0);
}

TEST_F(ServicesFixture, HiddenWindowIsShownAndTheAnswerIsAlwaysOne)
{
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"child", WS_CHILD, CRect(0, 0, 10, 10), frame, 4711));
    ASSERT_FALSE(::IsWindowVisible(child.GetSafeHwnd()));
    // IsWindowVisible also looks at the parents, so the frame has to be shown or the child would
    // count as hidden even after the message.
    frame->ShowWindow(SW_SHOW);
    EXPECT_EQ(frame->Send(SM::ShowWindow, WPARAM(child.GetSafeHwnd())), 1);
    EXPECT_TRUE(::IsWindowVisible(child.GetSafeHwnd()));
    // The second request finds the window already visible, and the one after it passes no window
    // at all; both still answer 1.
    EXPECT_EQ(frame->Send(SM::ShowWindow, WPARAM(child.GetSafeHwnd())), 1);
    EXPECT_TRUE(::IsWindowVisible(child.GetSafeHwnd()));
    EXPECT_EQ(frame->Send(SM::ShowWindow, 0), 1);
    child.DestroyWindow();
}

TEST_F(ServicesFixture, UserBlockMerchsAreAppendedToTheCallersArray)
{
    // The expected list comes from the manager and may be empty. The checks compare sizes and
    // shifted positions, so they hold for any number of blocks.
    CArray<CMerch*, CMerch*> expected;
    CUserBlockManager::Instance()->GetMerchs(expected);
    CMerch* pFirst = reinterpret_cast<CMerch*>(0x1000);  // only stored, never followed
    CArray<CMerch*, CMerch*> got;
    // An entry already in the array shows that the handler appends: it must stay at index 0, with
    // the manager's entries following from index 1.
    got.Add(pFirst);
    EXPECT_EQ(frame->Send(SM::UserBlockMerchs, 0, LPARAM(&got)), 0);
    ASSERT_EQ(got.GetSize(), expected.GetSize() + 1);
    EXPECT_EQ(got[0], pFirst);
    for (INT_PTR i = 0; i < expected.GetSize(); ++i)
        EXPECT_EQ(got[i + 1], expected[i]);
    EXPECT_EQ(frame->Send(SM::UserBlockMerchs, 0, 0), 0);  // no array: nothing to do
}

// ---- the tab name ---------------------------------------------------------------------------------

TEST_F(ServicesFixture, TabNameBufferHoldsAtMost254CharactersOfTheChosenName)
{
    const std::wstring longName(300, L'名');
    const std::wstring typed300(300, L'x');
    struct Row {
        const wchar_t* given;
        INT_PTR answer;
        std::wstring typed;
        std::wstring expected;
    };
    // The cases are a cancelled dialog, which keeps the given name and ignores the typed one, an
    // accepted one, an over-long name from each source, and no name at all. A 300-character name
    // is cut to 254 characters, which with the terminator fills the 255 of the buffer; a null name
    // counts as empty.
    const Row rows[] = {
        {L"自选", IDCANCEL, L"ignored", L"自选"},
        {L"自选", IDOK, L"新名字", L"新名字"},
        {longName.c_str(), IDCANCEL, L"", longName.substr(0, 254)},
        {L"short", IDOK, typed300, typed300.substr(0, 254)},
        {nullptr, IDCANCEL, L"", L""},
    };
    for (const Row& r : rows) {
        frame->tabNameAnswer = r.answer;
        frame->tabNameTyped = r.typed.c_str();
        frame->tabNamesShown.clear();
        // The name travels in wParam as a plain pointer, and the answer is itself a pointer to a
        // new buffer carried in the LRESULT.
        auto* pBuffer = reinterpret_cast<wchar_t*>(frame->Send(SM::AskTabName, WPARAM(r.given)));
        ASSERT_NE(pBuffer, nullptr);
        EXPECT_EQ(std::wstring(pBuffer), r.expected);
        ASSERT_EQ(frame->tabNamesShown.size(), 1u);  // the dialog starts from the given name
        EXPECT_EQ(frame->tabNamesShown[0], std::wstring(r.given ? r.given : L""));
        // The buffer is the documented 255 characters (ASan checks the last one is ours).
        EXPECT_EQ(pBuffer[254], L'\0');
        // The buffer belongs to the caller, who must release it with delete[]; the frame keeps no
        // hold on it.
        delete[] pBuffer;
    }
}

// A page's tab strip renames its tab through the same dialog once the frame is made.
TEST_F(ServicesFixture, TheTabStripsRenameAsksTheTabNameDialog)
{
    for (int button : {IDOK, IDCANCEL}) {
        // Reset on each pass, so the second button cannot pass on what the first one found.
        bool isTabNameDlg = false;
        // The hook runs while the dialog is up and plays the user: it types a name and then
        // presses the button. It holds references to locals of this loop, so the former hook is
        // put back right after the call.
        auto old = platform::ui::SetModalHook([&](HWND h) {
            isTabNameDlg = dynamic_cast<CDlgTabName*>(CWnd::FromHandlePermanent(h)) != nullptr;
            ::SetDlgItemTextW(h, CDlgTabName::IDC_EDIT_NAME, L"港股");
            ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), LPARAM(::GetDlgItem(h, button)));
            return false;
        });
        CString StrName = L"行情";
        const BOOL bOk = wnd::AskTabName(nullptr, StrName);
        platform::ui::SetModalHook(old);
        EXPECT_TRUE(isTabNameDlg);
        EXPECT_EQ(bOk != FALSE, button == IDOK);
        // The edit was changed in both passes, so on Cancel this shows that the typed text is
        // dropped and the caller's string stays as it was.
        EXPECT_EQ(std::wstring(StrName.GetString()), button == IDOK ? L"港股" : L"行情");
    }
}

TEST_F(ServicesFixture, TheTabNameDialogOpensWithTheNameSelectedAndHandsBackTheTypedOne)
{
    frame->realTabName = true;
    struct Row {
        int button;
        const wchar_t* typed;  // null: leave the edit alone
        std::wstring expected;
    };
    const Row rows[] = {
        {IDOK, L"我的版面", L"我的版面"},
        {IDOK, nullptr, L"自选股"},
        {IDCANCEL, L"丢弃", L"自选股"},
    };
    for (const Row& r : rows) {
        std::wstring caption, label, edit;
        // The start values differ from the expected 0 and 3, so a selection query that writes
        // nothing cannot pass.
        DWORD selStart = 99, selEnd = 0;
        bool isTabNameDlg = false;
        auto old = platform::ui::SetModalHook([&](HWND h) {
            isTabNameDlg = dynamic_cast<CDlgTabName*>(CWnd::FromHandlePermanent(h)) != nullptr;
            wchar_t buf[256] = {};
            ::GetWindowTextW(h, buf, 256);
            caption = buf;
            // The label is found by walking the dialog's children and comparing ids. If several
            // children share IDC_STATIC, the text of the last one is kept.
            for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
                if (::GetDlgCtrlID(c) == IDC_STATIC) {
                    ::GetWindowTextW(c, buf, 256);
                    label = buf;
                }
            HWND hEdit = ::GetDlgItem(h, CDlgTabName::IDC_EDIT_NAME);
            ::GetWindowTextW(hEdit, buf, 256);
            edit = buf;
            ::SendMessageW(hEdit, EM_GETSEL, WPARAM(&selStart), LPARAM(&selEnd));
            // The picture is taken only in the row that leaves the edit alone, and before the
            // button is pressed, so it shows the dialog as it opens.
            if (r.button == IDOK && !r.typed)
                EXPECT_TRUE(platform::test::RenderToPng(h, platform::test::OutputPath("tab_name_dialog.png")));
            if (r.typed)
                ::SetDlgItemTextW(h, CDlgTabName::IDC_EDIT_NAME, r.typed);
            ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(r.button, BN_CLICKED), LPARAM(::GetDlgItem(h, r.button)));
            return false;
        });
        auto* pBuffer = reinterpret_cast<wchar_t*>(frame->Send(SM::AskTabName, WPARAM(L"自选股")));
        // The hook refers to locals of this pass and is removed before the first fatal check,
        // which could otherwise leave the test with the hook still installed.
        platform::ui::SetModalHook(old);
        ASSERT_NE(pBuffer, nullptr);
        EXPECT_TRUE(isTabNameDlg);
        EXPECT_EQ(caption, L"名称:");
        EXPECT_EQ(label, L"请输入名称:");
        EXPECT_EQ(edit, L"自选股");
        EXPECT_EQ(selStart, 0u) << "the whole name is selected, so typing replaces it";
        // The given name has three characters, so a selection from 0 to 3 covers all of it.
        EXPECT_EQ(selEnd, 3u);
        EXPECT_EQ(std::wstring(pBuffer), r.expected);
        delete[] pBuffer;
    }
}

// ---- the remembered merchandise -------------------------------------------------------------------

TEST_F(ServicesFixture, KLineMerchIsTheDefaultUntilAKLineWasShownThenTheRememberedOne)
{
    // Junk start values show that the handler writes both outputs even when it answers 0. The
    // default pair equals the pair remembered later, so the answer, 0 or 1, is what tells the two
    // cases apart.
    int iMarket = -7;
    CString StrCode = L"junk";
    EXPECT_EQ(frame->Send(SM::KLineMerch, WPARAM(&iMarket), LPARAM(&StrCode)), 0);
    EXPECT_EQ(iMarket, 1);
    EXPECT_EQ(StrCode, CString(L"600000"));

    frame->realKLine = true;
    ASSERT_TRUE(frame->ShowCurrentMerchKLine());  // without an active view: 600000 of market 1
    iMarket = -7;
    StrCode = L"junk";
    EXPECT_EQ(frame->Send(SM::KLineMerch, WPARAM(&iMarket), LPARAM(&StrCode)), 1);
    // Compared with the frame's own getters, so the message and the getters must draw on the same
    // remembered pair.
    EXPECT_EQ(iMarket, frame->GetKLineMerchMarketId());
    EXPECT_EQ(StrCode, frame->GetKLineMerchCode());
    EXPECT_EQ(frame->Send(SM::KLineMerch, 0, 0), 1);  // null outputs are left alone
}

// ---- news -----------------------------------------------------------------------------------------

TEST_F(ServicesFixture, NewsTextIsCopiedToTheCenterManagerAndFreed)
{
    // ASan reports the text if the frame does not free it.
    EXPECT_EQ(frame->Send(SM::NewsText, WPARAM(new CString(L"快讯: 新闻")), 0), 0);
    ASSERT_EQ(center.newsTexts.size(), 1u);
    EXPECT_EQ(center.newsTexts[0], L"快讯: 新闻");
    // A null text is accepted, answers 0 and is not handed on, so the count stays at 1.
    EXPECT_EQ(frame->Send(SM::NewsText, 0, 0), 0);
    EXPECT_EQ(center.newsTexts.size(), 1u);

    // Posted, it reaches the frame's handler too (the center manager's range does not take it).
    frame->PostMessage(SM::NewsText, WPARAM(new CString(L"posted")), 0);
    platform::test::Pump();
    ASSERT_EQ(center.newsTexts.size(), 2u);
    EXPECT_EQ(center.newsTexts[1], L"posted");

    frame->center = nullptr;  // without a center manager the text is still freed
    EXPECT_EQ(frame->Send(SM::NewsText, WPARAM(new CString(L"lost")), 0), 0);
}

TEST_F(ServicesFixture, NewsRequestIdIsAskedFor)
{
    // The answer is 0 and not the recorder's 77: the frame asks the center manager for an id but
    // does not return it to the sender.
    EXPECT_EQ(frame->Send(SM::NewsRequestId), 0);
    EXPECT_EQ(center.requestIdCalls, 1);
}

TEST_F(ServicesFixture, NewsContentReachesTheNewsBarAndTheAdvertisement)
{
    // The record lives on the stack and is only read by the frame. This differs from NewsText,
    // whose heap string passes to the frame and is freed there.
    T_NewsInfo News;
    News.m_iIndexID = 12;
    News.m_StrContent = L"正文";
    EXPECT_EQ(frame->Send(SM::NewsContent, WPARAM(&News)), 0);
    EXPECT_EQ(frame->m_wndCommentSBar.GetNewsContentCount(), 1);
    EXPECT_EQ(frame->m_wndCommentSBar.GetLatestNewsContent().m_iIndexID, 12);
    EXPECT_EQ(frame->m_wndCommentSBar.GetLatestNewsContent().m_StrContent, CString(L"正文"));
    EXPECT_EQ(frame->advertisedContents, std::vector<std::wstring>{L"正文"});
    // The reply stays the sender's: it is still usable afterwards.
    EXPECT_EQ(News.m_StrContent, CString(L"正文"));
    // Without a record the message is ignored, so the news bar still holds the one entry from
    // before.
    EXPECT_EQ(frame->Send(SM::NewsContent, 0), 0);
    EXPECT_EQ(frame->m_wndCommentSBar.GetNewsContentCount(), 1);
}

TEST_F(ServicesFixture, NewsTitlesOnlyForTheCurrentRequest)
{
    // An arbitrary number, passed through to AdvertiseNewsTitles and only compared; the recorder
    // never follows it as a pointer.
    const LPARAM record = 0x5150;
    center.newsRequestId = 77;
    // Another request id changes nothing.
    EXPECT_EQ(frame->Send(SM::NewsTitles, 78, record), 0);
    EXPECT_TRUE(center.textNewsVisible.empty());
    EXPECT_TRUE(frame->advertisedTitles.empty());

    for (bool visible : {false, true}) {
        frame->textNewsVisible = visible;
        EXPECT_EQ(frame->Send(SM::NewsTitles, 77, record), 0);
        ASSERT_FALSE(center.textNewsVisible.empty());
        // The frame hands its own IsTextNewsViewVisible answer to the center manager, whether that
        // is true or false.
        EXPECT_EQ(center.textNewsVisible.back(), visible);
    }
    // Two entries for two rounds: the titles are advertised whether or not a text news view shows.
    EXPECT_EQ(frame->advertisedTitles, (std::vector<LPARAM>{record, record}));
}

TEST_F(ServicesFixture, TextNewsViewVisibleOnlyWhileOneShows)
{
    frame->realTextNews = true;
    EXPECT_FALSE(frame->IsTextNewsViewVisible());
    // The view sits in a separate pop-up window and not below the frame, so the frame can know of
    // it only through RegisterIoView.
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"H", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    auto* pNews = new CIoViewTextNews;
    ASSERT_TRUE(pNews->Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 300, 200), &host, 1));
    frame->RegisterIoView(pNews);
    EXPECT_FALSE(frame->IsTextNewsViewVisible());  // hidden
    pNews->ShowWindow(SW_SHOW);
    EXPECT_TRUE(frame->IsTextNewsViewVisible());
    // The view's own visible style is unchanged here. Hiding its parent is enough, since a view
    // counts as showing only when its whole parent chain does.
    host.ShowWindow(SW_HIDE);
    EXPECT_FALSE(frame->IsTextNewsViewVisible());
    // Unregistered before it is deleted, so the frame is not left with a pointer to a dead view.
    // The test created the view and deletes it itself.
    frame->UnregisterIoView(pNews);
    pNews->DestroyWindow();
    delete pNews;
    host.DestroyWindow();
}

// ---- pushed messages ------------------------------------------------------------------------------

TEST_F(ServicesFixture, PushedMessageShowsOnlyWithAnAuthClientAndContent)
{
    PresentAuthClient auth;
    frame->pushTitle = L"标题";
    frame->pushContent = L"内容";
    frame->pushText3 = L"third";

    // Each of the next three steps leaves exactly one condition unmet: the client, then the
    // message, then its content. That way each empty result can be traced to a single cause.
    frame->hasPush = true;
    EXPECT_EQ(frame->Send(SM::PushMessage), 0);  // no authentication client
    EXPECT_TRUE(frame->popups.empty());

    frame->auth = &auth;
    frame->hasPush = false;
    EXPECT_EQ(frame->Send(SM::PushMessage), 0);  // nothing pushed yet
    EXPECT_TRUE(frame->popups.empty());

    frame->hasPush = true;
    frame->pushContent = L"";
    EXPECT_EQ(frame->Send(SM::PushMessage), 0);  // empty content
    EXPECT_TRUE(frame->popups.empty());

    frame->pushContent = L"内容";
    // The frame must not be minimized here, because the minimized case places the pop-up by the
    // work area instead of the frame.
    frame->ShowWindow(SW_SHOWNORMAL);
    frame->MoveWindow(100, 50, 1400, 800);
    EXPECT_EQ(frame->Send(SM::PushMessage), 0);
    ASSERT_EQ(frame->popups.size(), 1u);
    // Only the title is expected to go through LgConvertTS; the content and the third text arrive
    // as they were pushed.
    EXPECT_EQ(frame->popups[0].m_StrTitle, LgConvertTS(CString(L"标题")));
    EXPECT_EQ(frame->popups[0].m_StrContent, CString(L"内容"));
    EXPECT_EQ(frame->popups[0].m_StrText3, CString(L"third"));
    CRect rcFrame;
    // The rectangle is read back because the system may adjust the size that was asked for. The
    // pop-up is 300 by 200 and sits in the lower right corner, moved in by the same border value
    // on both axes.
    frame->GetWindowRect(&rcFrame);
    const int b = ::GetSystemMetrics(SM_CYFRAME);
    EXPECT_EQ(frame->popupRects[0], CRect(rcFrame.right - 300 - b, rcFrame.bottom - 200 - b, rcFrame.right - b,
                                          rcFrame.bottom - b));
}

TEST(MainFrameServices, PushPopupRectangle)
{
    const CRect work(0, 0, 1920, 1040), frame(100, 50, 1500, 850);
    struct Row {
        bool minimized;
        int border;
        CRect expected;
    };
    // With a normal frame the right edge is 1500, so a border of 4 gives 1500 - 4 = 1496 and a
    // left edge of 1496 - 300 = 1196. With a minimized one the work area counts and another 10 is
    // kept free: 1920 - 10 - 4 = 1906, and 1040 - 10 - 4 = 1026 at the bottom.
    const Row rows[] = {
        {false, 0, CRect(1200, 650, 1500, 850)},
        {false, 4, CRect(1196, 646, 1496, 846)},
        {true, 0, CRect(1610, 830, 1910, 1030)},
        {true, 4, CRect(1606, 826, 1906, 1026)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CMainFrame::CalcPushPopupRect(r.minimized, work, frame, r.border), r.expected)
            << r.minimized << " " << r.border;
}

// ---- the browser's keys ---------------------------------------------------------------------------

struct KeyRow {
    int vk;
    unsigned mods;  // MK_CONTROL held down
    UINT message;
    // The exact list expected, in order; an action that should have been skipped makes the row
    // fail just as a missing one does.
    std::vector<std::string> calls;
    // 1 when the frame used the key up, 0 when it was offered to each step and none took it.
    LRESULT result;
    int boxes;  // the exit confirmation
};

TEST_F(ServicesFixture, BrowserKeysRunInOrderWhileNoSpiritIsOpen)
{
    frame->ShowWindow(SW_SHOW);
    frame->SetForegroundWindow();
    frame->SetFocus();
    platform::test::Pump();
    // A precondition for the Ctrl+F4 row: with no active page there is nothing to close, so the
    // key has to fall through.
    ASSERT_EQ(frame->MDIGetActive(), nullptr);

    // (Alt is not held down here: a lone Alt release would open the menu bar.)
    const unsigned ctrl = MK_CONTROL;
    const std::string spiritDown = "spirit:" + std::to_string(WM_KEYDOWN) + ":";
    // The fixed keys come first, then the shortcut table, then the spirit, and the first one that
    // takes the key ends the chain. 'A' is refused by the table ("shortcut:65") and goes on to the
    // spirit, while F2 stops at the table. A WM_CHAR skips the table and goes to the spirit
    // directly.
    const KeyRow rows[] = {
        {VK_F4, 0, WM_SYSKEYDOWN, {}, 1, 1},  // Alt, as the system key's context bit says
        {VK_F4, 0, WM_KEYDOWN, {"shortcut:115", spiritDown + "115"}, 0, 0},
        {VK_F4, ctrl, WM_KEYDOWN, {"shortcut:115", spiritDown + "115"}, 0, 0},  // no page is open
        {VK_F10, 0, WM_KEYDOWN, {"kline"}, 1, 0},
        {'F', ctrl, WM_KEYDOWN, {"formula"}, 1, 0},
        {'F', 0, WM_KEYDOWN, {"shortcut:70", spiritDown + "70"}, 0, 0},
        {VK_ESCAPE, 0, WM_KEYDOWN, {"postclose"}, 1, 0},
        {VK_F2, 0, WM_KEYDOWN, {"shortcut:113"}, 1, 0},
        {'A', 0, WM_KEYDOWN, {"shortcut:65", spiritDown + "65"}, 0, 0},
        {'A', 0, WM_CHAR, {"spirit:" + std::to_string(WM_CHAR) + ":65"}, 0, 0},
    };
    auto run = [&](const KeyRow& r) {
        // Answers No to the exit confirmation that Alt+F4 brings up, so the frame survives for the
        // rows that follow, and counts the boxes shown.
        apptest::BoxRecorder boxes(IDNO);
        frame->calls.clear();
        // The MSG itself does not carry the state of Ctrl, so the key is held down around the call
        // and released afterwards.
        if (r.mods & ctrl)
            platform::test::KeyDown(VK_CONTROL, ctrl);
        platform::test::Pump();
        // Cleared a second time, because pressing Ctrl and pumping may have recorded calls that do
        // not belong to the key under test.
        frame->calls.clear();
        MSG msg{};
        msg.hwnd = frame->GetSafeHwnd();
        msg.message = r.message;
        msg.wParam = WPARAM(r.vk);
        // Bit 29 of lParam is the context code, which Windows sets when Alt is down during a
        // system key message.
        msg.lParam = (r.message == WM_SYSKEYDOWN) ? LPARAM(1 << 29) : 0;
        const LRESULT got = frame->Send(SM::BrowserKey, WPARAM(&msg));
        // Copied before Ctrl is released and the queue is pumped, since both could add further
        // calls to the list.
        const std::vector<std::string> calls = frame->calls;
        if (r.mods & ctrl)
            platform::test::KeyUp(VK_CONTROL, 0);
        platform::test::Pump();
        EXPECT_EQ(got, r.result) << "vk " << r.vk << " mods " << r.mods;
        EXPECT_EQ(calls, r.calls) << "vk " << r.vk << " mods " << r.mods;
        EXPECT_EQ(int(boxes.texts.size()), r.boxes) << "vk " << r.vk << " mods " << r.mods;
    };
    for (const KeyRow& r : rows)
        run(r);
    ASSERT_TRUE(::IsWindow(frame->GetSafeHwnd()));  // the exit was declined

    // F10 whose K-line does not open goes on to the table and the spirit.
    frame->klineResult = false;
    run({VK_F10, 0, WM_KEYDOWN, {"kline", "shortcut:121", spiritDown + "121"}, 0, 0});
    frame->klineResult = true;

    // Ctrl+F4 closes an ordinary page, not the default page.
    frame->NewBlankChildFrame();
    auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, frame->MDIGetActive());
    ASSERT_NE(pPage, nullptr);
    run({VK_F4, ctrl, WM_KEYDOWN, {"closepage"}, 1, 0});
    // Bearing the default name is what makes this page the default one, as the next check
    // confirms. The same key then closes nothing and goes on to the table and the spirit.
    pPage->SetCfmName(gDefaultCfmName);
    ASSERT_EQ(CCfmManager::Instance().FindDefaultCfmFrame(), pPage);
    run({VK_F4, ctrl, WM_KEYDOWN, {"shortcut:115", spiritDown + "115"}, 0, 0});
}

TEST_F(ServicesFixture, BrowserKeysDoNothingWhileTheSpiritIsOpenOrSwitchedOff)
{
    MSG msg{};
    msg.hwnd = frame->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_ESCAPE;
    struct Row {
        int on;
        int open;
        LRESULT result;
        size_t calls;
    };
    // The columns are switched on, open dialogs, result and number of calls. The second value is a
    // count, so 3 blocks the keys just as 1 does. The last row is the counter-check: with the
    // spirit on and closed, Escape runs its one action and answers 1.
    const Row rows[] = {{1, 1, 0, 0}, {1, 3, 0, 0}, {0, 0, 0, 0}, {1, 0, 1, 1}};
    for (const Row& r : rows) {
        app.m_bKbSpiritOn = r.on;
        app.m_iKbSpiritDlgCount = r.open;
        frame->calls.clear();
        EXPECT_EQ(frame->Send(SM::BrowserKey, WPARAM(&msg)), r.result) << r.on << " " << r.open;
        EXPECT_EQ(frame->calls.size(), r.calls) << r.on << " " << r.open;
    }
    // The gate is open again, so the 0 below comes from the missing MSG and not from the state of
    // the spirit.
    app.m_bKbSpiritOn = 1;
    app.m_iKbSpiritDlgCount = 0;
    EXPECT_EQ(frame->Send(SM::BrowserKey, 0), 0);
}

// ---- windows --------------------------------------------------------------------------------------

TEST_F(ServicesFixture, FindPlexarViewSearchesTheWindowTree)
{
    // Two pages, each holding one default view.
    frame->NewBlankChildFrame();
    auto* pPage1 = DYNAMIC_DOWNCAST(CMPIChildFrame, frame->MDIGetActive());
    frame->NewBlankChildFrame();
    auto* pPage2 = DYNAMIC_DOWNCAST(CMPIChildFrame, frame->MDIGetActive());
    ASSERT_TRUE(pPage1 && pPage2 && pPage1 != pPage2);
    // AFX_IDW_PANE_FIRST is the id MFC gives the main view of a frame window, so this fetches the
    // view each page hosts.
    auto* pView1 = DYNAMIC_DOWNCAST(CPlexarView, pPage1->GetDlgItem(AFX_IDW_PANE_FIRST));
    auto* pView2 = DYNAMIC_DOWNCAST(CPlexarView, pPage2->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_TRUE(pView1 && pView2);

    const WPARAM hPage1 = WPARAM(pPage1->GetSafeHwnd()), hPage2 = WPARAM(pPage2->GetSafeHwnd());
    struct Row {
        WPARAM window;
        CPlexarView* target;
        CPlexarView* expected;
    };
    // A null target asks for the first view found in the tree, while a given target is returned
    // only if it lies in that tree. With a target but no window the answer is null: the active
    // page is used only when both are missing.
    const Row rows[] = {
        {hPage1, nullptr, pView1},
        {hPage1, pView1, pView1},
        {hPage1, pView2, nullptr},  // not in that page
        {hPage2, pView2, pView2},
        {WPARAM(pView2->GetSafeHwnd()), nullptr, pView2},  // the window itself counts
        {WPARAM(frame->GetSafeHwnd()), pView2, pView2},    // found deep below the frame
        {0, pView1, nullptr},
    };
    for (const Row& r : rows)
        EXPECT_EQ(reinterpret_cast<CPlexarView*>(frame->Send(SM::FindPlexarView, r.window, LPARAM(r.target))),
                  r.expected);
    // Neither: the active page's host view.
    EXPECT_EQ(reinterpret_cast<CPlexarView*>(frame->Send(SM::FindPlexarView, 0, 0)), pView2);
    EXPECT_EQ(FindPlexarViewInWnd(nullptr, nullptr), nullptr);
}

TEST_F(ServicesFixture, FindPlexarViewWithoutAPageIsNull)
{
    // With neither a window nor a target the lookup turns to the active page, so having no page
    // must end in null.
    ASSERT_EQ(frame->MDIGetActive(), nullptr);
    EXPECT_EQ(frame->Send(SM::FindPlexarView, 0, 0), 0);
}

TEST(MainFrameServices, IsWindowOrChildOf)
{
    CWnd top, child, grandChild, other;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), L"top", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
    ASSERT_TRUE(child.Create(nullptr, L"c", WS_CHILD, CRect(0, 0, 50, 50), &top, 1));
    ASSERT_TRUE(grandChild.Create(nullptr, L"g", WS_CHILD, CRect(0, 0, 20, 20), &child, 2));
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), L"other", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
    const HWND t = top.GetSafeHwnd(), c = child.GetSafeHwnd(), g = grandChild.GetSafeHwnd(), o = other.GetSafeHwnd();
    struct Row {
        HWND target, wnd;
        BOOL expected;
    };
    // The first handle is the possible ancestor and the second the window asked about, so {c, g}
    // holds and {g, c} does not. Any depth counts, as {t, g} shows. Two null handles are equal and
    // still answer FALSE.
    const Row rows[] = {
        {t, t, TRUE}, {t, c, TRUE}, {t, g, TRUE}, {c, g, TRUE}, {g, c, FALSE},
        {t, o, FALSE}, {c, t, FALSE}, {t, nullptr, FALSE}, {nullptr, nullptr, FALSE},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CMainFrame::IsWindowOrChildOf(r.target, r.wnd), r.expected);
    other.DestroyWindow();
    // Destroying the top window takes its child and grandchild with it, so those need no calls of
    // their own.
    top.DestroyWindow();
}

// ---- the portal and the HTTP callbacks ------------------------------------------------------------

TEST_F(ServicesFixture, PortalResultReachesTheListenersAndIsFreed)
{
    std::vector<std::wstring> first, second;
    CPortalHttpClient* pPortal = CPortalHttpClient::Instance();
    // The wParam of PortalResult picks the callback: 0 calls the first, 1 the second, and any
    // other value, such as the 2 below, calls neither. The frame frees the string in each case,
    // even if nobody listens.
    const int id = pPortal->AddListener([&](const CString& s) { first.emplace_back(s.GetString()); },
                                        [&](const CString& s) { second.emplace_back(s.GetString()); });
    EXPECT_EQ(frame->Send(SM::PortalResult, 0, LPARAM(new CString(L"ok-0"))), 0);
    EXPECT_EQ(frame->Send(SM::PortalResult, 1, LPARAM(new CString(L"ok-1"))), 0);
    EXPECT_EQ(frame->Send(SM::PortalResult, 2, LPARAM(new CString(L"nobody"))), 0);
    frame->PostMessage(SM::PortalResult, 0, LPARAM(new CString(L"posted")));
    platform::test::Pump();
    // The portal client is a shared instance that outlives this test, and the callbacks refer to
    // local vectors, so the listener has to be removed before the test ends.
    pPortal->RemoveListener(id);
    EXPECT_EQ(frame->Send(SM::PortalResult, 0, LPARAM(new CString(L"after"))), 0);
    EXPECT_EQ(first, (std::vector<std::wstring>{L"ok-0", L"posted"}));
    EXPECT_EQ(second, std::vector<std::wstring>{L"ok-1"});
}

TEST(MainFrameServices, PortalListenerRemovedDuringARoundIsNotCalled)
{
    CPortalHttpClient* pPortal = CPortalHttpClient::Instance();
    std::vector<int> called;
    // Declared ahead of the first listener, which captures it by reference; its value is filled in
    // only when the second listener is added.
    int id2 = 0;
    const int id1 = pPortal->AddListener([&](const CString&) { called.push_back(1); pPortal->RemoveListener(id2); },
                                         nullptr);
    id2 = pPortal->AddListener([&](const CString&) { called.push_back(2); }, nullptr);
    // Listener 1 removes listener 2 while the round is running. The round must notice this and
    // skip 2, which leaves {1} as the whole record.
    pPortal->NotifyListeners(0, L"x");
    pPortal->NotifyListeners(1, L"y");  // neither has a second callback
    pPortal->RemoveListener(id1);
    EXPECT_EQ(called, std::vector<int>{1});
    // Zero also requires that earlier tests in the same process removed their listeners from the
    // shared instance.
    EXPECT_EQ(pPortal->GetListenerCount(), 0u);
}

TEST_F(ServicesFixture, HttpCallbacksReachTheGlobalFrameOnly)
{
    // Creating the frame has set the global pointer, and the HTTP callbacks find their frame
    // through it.
    ASSERT_EQ(g_pMainFrame, frame);
    frame->RegisterHttpClientCallbacks();
    // Dispatching answers true while a callback is registered; the same call at the end of the
    // test answers false once the registration is gone.
    EXPECT_TRUE(http_client::CHttpClient::DispatchData(R"({"fc":1,"data":"x"})"));
    EXPECT_TRUE(http_client::CHttpClient::DispatchConn(3));
    // The pushed text is posted: the frame's window takes it on the UI thread.
    EXPECT_TRUE(frame->pushedJson.empty());
    platform::test::Pump();
    EXPECT_EQ(frame->pushedJson, std::vector<std::string>{R"({"fc":1,"data":"x"})"});
    EXPECT_EQ(frame->connNotices, std::vector<int>{3});

    // Without the global frame the connection callback does nothing.
    g_pMainFrame = nullptr;
    CMainFrame::OnHttpConnCallback(4);
    g_pMainFrame = frame;
    EXPECT_EQ(frame->pushedJson.size(), 1u);
    EXPECT_EQ(frame->connNotices.size(), 1u);

    // Destroying the frame takes its registrations back.
    frame->DestroyWindow();
    // The frame deleted itself when its window was destroyed, so the pointer is cleared to keep
    // TearDown from using it.
    frame = nullptr;
    EXPECT_EQ(http_client::CHttpClient::GetCallHttpData(), nullptr);
    EXPECT_EQ(http_client::CHttpClient::GetCallHttpConn(), nullptr);
    EXPECT_FALSE(http_client::CHttpClient::DispatchData("{}"));
}

TEST(MainFrameServices, HttpClientKeepsOtherRegistrationsOnUnregister)
{
    // Static so that the lambda below can count without a capture; only a captureless lambda
    // converts to a plain function pointer.
    static int s_calls = 0;
    auto other = [](const std::string&) { ++s_calls; };
    http_client::CHttpClient::SetCallHttpData(other);
    // A frame that never registered leaves someone else's callback alone.
    NoRestartApp app;
    app.m_pDocument = new CPlexarDoc;
    ASSERT_TRUE(app.m_pDocument->AcquireCenterManager());
    // A plain frame that never calls RegisterHttpClientCallbacks, so on destruction it has no
    // registration of its own to take back.
    auto* pFrame = new CMainFrame;
    ASSERT_TRUE(pFrame->LoadFrame(CMainFrame::kFrameResource));
    pFrame->DestroyWindow();
    // The callback set before the frame existed still answers, and the count of 1 shows that it
    // ran exactly once.
    EXPECT_TRUE(http_client::CHttpClient::DispatchData("{}"));
    EXPECT_EQ(s_calls, 1);
    // The registration is shared by the whole process, so it is cleared here to keep later tests
    // from calling this lambda.
    http_client::CHttpClient::SetCallHttpData(nullptr);
    apptest::DropQuitMessages();
}

} // namespace
