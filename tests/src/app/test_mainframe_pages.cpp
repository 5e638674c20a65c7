// The frame's page, workspace and title-bar commands in a program folder of their own:
// pages and workspaces saved, closed and opened again, failed saves that keep the old
// file, an open page activated without reading its file, the close command with no page,
// blank pages following a maximised page, the split lock of system pages, page names,
// the views asked to refresh, and the title-bar and menu commands.
#include "app/session_support.h"
#include "damagedfile.h"
#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/NamedPages.h"
#include "app/MainFrm.h"
#include "toolbar/NewCaptionTBWnd.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/PlexarView.h"
#include "app/Workspace.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/IoViewListner.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"
#include "commonlib/XmlHelper.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewDynSelectStock.h"
#include "platform_test.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The CW2A object lives just until the end of the full expression, so its text is copied into the
// std::string before the return. The UTF-8 bytes serve both as gtest output and as the narrow form
// from which fs::path is built below.
std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

// Binary mode keeps every byte as stored, since tests compare a file before and after a command. A
// file that cannot be opened gives the same empty string as an empty file, so a test that compares
// two reads should first know that the file is there.
std::string ReadAll(const CString& path)
{
    std::ifstream in(fs::path(U8(path)), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Exists(const CString& path)
{
    return fs::exists(fs::path(U8(path)));
}

// A frame path that asks the application to restart ends here without effect, so the test process
// goes on running.
struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// A frame whose dialogs answer from queues and whose pages and buttons of later
// subsystems write to a log.
class PagesFrame : public CMainFrame {
public:
    // One entry is taken from the front for each name dialog, whatever it answers. An empty queue
    // counts as cancelled too, so a dialog nobody expected cannot save a page.
    std::deque<std::optional<CString>> nameAnswers;  // CDlgCfmName; nullopt: cancelled
    // Unlike the queue above, this answer and the two below it are not used up: each opening of
    // the dialog gets the same value until the test assigns another. Unset means cancelled.
    std::optional<CString> worksheetAnswer;          // CDlgOpenWorksheet
    std::optional<CString> wspNameAnswer;            // CDlgWspName
    std::optional<CString> workspaceFileAnswer;      // the workspace file chooser
    bool realChooser = false;                        // the frame's own chooser runs instead
    // One line for each call of the overrides that write here, in call order. Tests compare the
    // whole vector, so an unexpected call fails them just as a lacking one does.
    std::vector<std::string> log;
    // The views in the order the frame asked for their data. The pointers are borrowed and serve
    // for identity alone.
    std::vector<CIoViewBase*> requested;
    bool forwardRequests = false;  // the frame's own request hook runs too
    // One entry for each opening of the workspace dialog, holding the names it was given; the
    // outer size therefore tells how often it ran.
    std::vector<std::vector<std::wstring>> workspaceLists;
    T_MenuDropDownInfo dropDown;
    CRect dropDownRect;

    using CMainFrame::GetActivePage;
    using CMainFrame::RefreshWorkspaceCatalogue;

protected:
    // A cancelled dialog leaves out as the caller had it, so a test also covers callers that fill
    // the string with a proposal beforehand.
    static bool Answer(std::optional<CString> a, CString& out)
    {
        if (!a)
            return false;
        out = *a;
        return true;
    }
    bool RunCfmNameDlg(CString& s) override
    {
        if (nameAnswers.empty())
            return false;
        auto a = nameAnswers.front();
        // Popped before it is looked at, so a queued nullopt is used up as well. A test can then
        // tell from an empty queue that the dialog really was asked for.
        nameAnswers.pop_front();
        return Answer(a, s);
    }
    bool RunOpenWorksheetDlg(CString& s) override { return Answer(worksheetAnswer, s); }
    bool RunWspNameDlg(CString& s, int*) override { return Answer(wspNameAnswer, s); }
    // With realChooser set, the frame's own code runs and opens its dialog, which the test then
    // has to answer through a modal hook. Otherwise no window appears.
    bool ChooseWorkspaceFile(CString& s) override
    {
        return realChooser ? CMainFrame::ChooseWorkspaceFile(s) : Answer(workspaceFileAnswer, s);
    }
    // Keeps the display names, not the paths, in the order the frame passes them, and answers as
    // if the dialog had been confirmed.
    bool RunWorkSpaceSetDlg(const std::vector<T_WspFileInfo>& files) override
    {
        std::vector<std::wstring> names;
        for (const auto& f : files)
            names.emplace_back(f.m_StrShowName.GetString());
        workspaceLists.push_back(names);
        return true;
    }
    bool RunSystemSettingDlg(CIoViewBase*) override
    {
        log.push_back("system-setting");
        return true;
    }
    void ShowCompleteProfile() override { log.push_back("complete-profile"); }
    void ShowUserCenter() override { log.push_back("user-center"); }
    void OpenRegisterPage() override { log.push_back("register"); }
    void ShowServiceMenu() override { log.push_back("service-menu"); }
    void ShowAboutPage() override { log.push_back("about"); }
    void ShowMicroTrade() override { log.push_back("micro-trade"); }
    void ShowMenuDropDown(const T_MenuDropDownInfo& info, const CRect& rc, bool) override
    {
        // Written as caption, kind and group: the tab 2005 gives "drop-down 资讯 7/2". The full
        // record and the rectangle are kept beside it for checks of the other fields and of the
        // position.
        log.push_back("drop-down " + U8(info.m_StrCaption) + " " + std::to_string(info.m_iKind) + "/" +
                      std::to_string(info.m_iGroup));
        dropDown = info;
        dropDownRect = rc;
    }
    // Knows a single feature id. Command 2750 thus gets a name and ends in AddIndexToKLineView as
    // "index MACD", while 2751 gets false and must leave the log empty.
    bool FindFeatureMenuName(UINT id, CString& name) const override
    {
        if (id != 2750)
            return false;
        name = L"MACD";
        return true;
    }
    void AddIndexToKLineView(const CString& s) override { log.push_back("index " + U8(s)); }
    bool ShellOpen(const CString& s) override
    {
        log.push_back("shell " + U8(s));
        return true;
    }
    // Without forwardRequests the request ends here and the view never hears of it, which is
    // enough to test whom the frame asks. With it the base hook runs after the record is made and
    // reaches the view's RequestViewData.
    void RequestIoViewData(CIoViewBase* v) override
    {
        requested.push_back(v);
        if (forwardRequests)
            CMainFrame::RequestIoViewData(v);
    }

public:
    // Logs the request before the real opening runs, so an entry shows that the page was asked for
    // and not that it opened. Command 2800 logs "page Quistral" although its test has written no
    // such page file.
    bool OpenCfmPage(const CString& s) override
    {
        log.push_back("page " + U8(s));
        return CMainFrame::OpenCfmPage(s);
    }
};

// Records the boxes (answered OK) and toasts.
struct Notices {
    // Both sinks are application-wide and their lambdas hold this pointer, so the object must stay
    // where it was built for as long as they are set. The sinks found here are kept for the
    // destructor to put back.
    Notices()
    {
        oldBox = app_services::SetTipsBoxSink(
            [this](HWND, std::wstring text, std::wstring caption, int type, bool, std::wstring) {
                // The three vectors grow together, so the same index in boxes, captions and types
                // describes one box.
                boxes.push_back(text);
                captions.push_back(caption);
                types.push_back(type);
                // Answering at once means that no box waits for a user, and code that asks a
                // question goes on along its OK path.
                return IDOK;
            });
        oldToast = app_services::SetToastSink(
            [this](HWND, HWND, std::vector<std::wstring> texts, int, bool, int ms, bool) {
                // A toast may carry several texts and each becomes an entry of its own, so the
                // count is of texts. The duration is overwritten by each toast and belongs to the
                // last.
                for (auto& t : texts)
                    toasts.push_back(t);
                toastMs = ms;
            });
    }
    // Must run before this object's vectors are gone; otherwise a later box or toast would be
    // written through a dangling pointer.
    ~Notices()
    {
        app_services::SetTipsBoxSink(oldBox);
        app_services::SetToastSink(oldToast);
    }
    app_services::TipsBoxSink oldBox;
    app_services::ToastSink oldToast;
    std::vector<std::wstring> boxes, captions, toasts;
    std::vector<int> types;
    int toastMs = 0;
};

// A view that answers whether it may request now.
class ProbeView : public CIoViewBase {
public:
    IOVIEW_PLAIN_OPERATIONS()
    bool canRequest = true;
    // The answer the frame goes by in RefreshChildViews(FALSE). RefreshChildViews(TRUE) asks the
    // view for its data even when this says no.
    BOOL IsNowCanReqData() override { return canRequest ? TRUE : FALSE; }
};

// Used for the login, the frame and the workspace path alike. SetUp checks that the centre reports
// the same name, since UserFolder() would otherwise point to a folder the page manager does not
// use.
const wchar_t* const kUser = L"pageuser";

// A logged-in frame in a program folder of its own, with the page manager on its user.
class PagesTest : public ::testing::Test {
protected:
    NoRestartApp app;
    // Null until the session is open. gtest runs TearDown even after a fatal failure in SetUp, so
    // the closing helpers may be handed null for this and for center.
    PagesFrame* frame = nullptr;
    CAbsCenterManager* center = nullptr;
    fs::path home;
    // Being a member, it is in place before SetUp starts and goes after TearDown ends, so boxes
    // raised while the frame opens or closes are recorded as well.
    Notices notices;

    void SetUp() override
    {
        // Counts the tests of this process, so the first works in pages-home-1 and the next in
        // pages-home-2. What an earlier run left in the same folder is removed before it is
        // created again.
        static int run = 0;
        home = fs::path(std::getenv("VEXA_TEST_HOME") ? std::getenv("VEXA_TEST_HOME") : "/tmp") /
               ("pages-home-" + std::to_string(++run));
        fs::remove_all(home);
        fs::create_directories(home);
        // Read before the roots change, so that the program folder becomes the new empty one while
        // the resources stay where they were. The roots must be set before the session opens,
        // because user and public paths are taken from them.
        const CString resources = CPathFactory::GetResourcePath();
        CPathFactory::SetRootsForTest(CString(home.c_str()), resources);
        platform::sys::TakeDamagedFileNotices();  // none of another test's files

        CString error;
        center = apptest::OpenOfflineSession(app, kUser, error);
        ASSERT_NE(center, nullptr) << U8(error);
        ASSERT_EQ(center->GetUserName(), CString(kUser));

        frame = new PagesFrame;
        ASSERT_TRUE(apptest::ShowMaximisedFrame(app, frame, kUser));
    }

    void TearDown() override
    {
        // First of all, since a test stopped by an ASSERT may have left the fault on, and closing
        // the frame can save files. The frame then closes while its session and its folder still
        // exist.
        platform::sys::SetAtomicWriteFault(-1);
        apptest::CloseFrame(app, frame);
        apptest::EndHomeSession(center, home);
        // Takes out notices of damaged files that no box has shown, so that the next test does not
        // report them as its own.
        platform::sys::TakeDamagedFileNotices();
    }

    // The path ends with a separator: tests append the file name directly, as in UserFolder() +
    // L"MyWsp.wsp".
    CString UserFolder() const { return CPathFactory::GetPrivateWorkspacePath(kUser); }
    CString PublicFolder() const { return CPathFactory::GetPublicWorkspacePath(); }

    // A page file with one default view; lockSplit and the show name as given.
    static void WritePage(const CString& folder, const wchar_t* name, const wchar_t* showName, int lockSplit = 0)
    {
        // The names go into the XML as they are, so they must be free of quotes, ampersands and
        // angle brackets. The frame is restored rather than maximised (showCmd 1), with a normal
        // rectangle from 5,6 to 505,406, that is 500 by 400.
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" "
                          "data=\"ChildFrame\" showname=\"" +
                          U8(showName) +
                          "\"><ChildFrame GroupId=\"3\" showCmd=\"1\" NormalPosition.left=\"5\" "
                          "NormalPosition.top=\"6\" NormalPosition.right=\"505\" NormalPosition.bottom=\"406\" "
                          "lockSplit=\"" +
                          std::to_string(lockSplit) + "\"><PlexarView><IoViewManager/></PlexarView></ChildFrame></XMLDATA>";
        // The page manager does not notice a file written behind its back; a test must call
        // RescanCfmFiles() before it can open the page. The extension is .cfm even in the user's
        // folder, whereas a page the frame saves there under a new name gets .cfu.
        const fs::path p = fs::path(U8(folder)) / (U8(name) + ".cfm");
        fs::create_directories(p.parent_path());
        // The temporary stream is closed at the end of this statement, so the whole file is on
        // disk when a test scans the folder next.
        std::ofstream(p, std::ios::binary) << xml;
    }

    std::vector<CMPIChildFrame*> Pages() const { return apptest::FramePages(frame); }
    // Names come front page first: opening HangQing, a blank page, Gamma and Delta in that order
    // gives Delta, Gamma, null, HangQing.
    std::vector<std::string> PageNames() const
    {
        std::vector<std::string> names;
        for (CMPIChildFrame* p : Pages())
            names.push_back(U8(p->GetCfmName()));
        return names;
    }
    CMPIChildFrame* Active() const { return frame->GetActivePage(); }
    // Sent in the form of a menu command, with no notification code and no control, so a disabled
    // item does nothing here either. Pumping afterwards lets messages posted by the handler run
    // before the test looks at the result.
    void Command(UINT id)
    {
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        platform::test::Pump();
    }
};

// Follows one page through its whole life. Each stage builds on the one before: the record made by
// the first save, the lock stored by the second, and the file from which the page is opened at the
// end. The counts of boxes and toasts run through the test.
TEST_F(PagesTest, NewPageSavedLockedSavedAgainClosedAndOpenedFromItsFile)
{
    // 32905: a blank page saved at once as the user's page of the entered name.
    frame->nameAnswers = {CString(L"MyPage")};
    Command(CMainFrame::PageCmd::NewPage);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetCfmName(), CString(L"MyPage"));
    // Its tab at once, named as the page.
    CNewCaptionTBWnd* bar = CNewCaptionTBWnd::GetInstance();
    ASSERT_NE(bar, nullptr);
    const int iTab = bar->TabIndexOfFrame(Active()->GetSafeHwnd());
    // Stops the test before the cast to size_t below, which would turn a negative index into a
    // huge one.
    ASSERT_GE(iTab, 0);
    EXPECT_EQ(bar->GetTabs()[size_t(iTab)].GetCaption(1), CString(L"MyPage"));
    const CString file = UserFolder() + L"MyPage.cfu";  // a page of the user's own
    ASSERT_TRUE(Exists(file));
    {
        CXmlDocument doc;
        ASSERT_TRUE(doc.LoadFile((LPCWSTR)file));
        const TiXmlElement* root = doc.RootElement();
        EXPECT_STREQ(root->Value(), "XMLDATA");
        EXPECT_STREQ(root->Attribute("app"), "plexar");
        EXPECT_STREQ(root->Attribute("data"), "ChildFrame");
        EXPECT_STREQ(root->Attribute("showname"), "MyPage");
        ASSERT_NE(root->FirstChildElement("ChildFrame"), nullptr);
        EXPECT_NE(root->FirstChildElement("ChildFrame")->FirstChildElement("PlexarView"), nullptr);
    }
    T_CfmFileInfo info;
    // The record must follow from the save itself, as no rescan is done here.
    ASSERT_TRUE(CCfmManager::Instance().QueryCfm(L"MyPage", &info));
    EXPECT_FALSE(CCfmManager::Instance().QueryCfm(L"mypage", nullptr)) << "names are keys as written";
    EXPECT_EQ(info.m_StrPath, file);
    EXPECT_EQ(info.m_bSystem, 0);

    // Lock its split, save it (35165): the toast names the file.
    Command(CMainFrame::PageCmd::ToggleSplitLock);
    EXPECT_TRUE(Active()->IsLockedSplit());
    Command(CMainFrame::PageCmd::SavePage);
    // A count of one also shows that neither the first save under a new name nor the change of the
    // lock raised a toast.
    ASSERT_EQ(notices.toasts.size(), 1u);
    EXPECT_EQ(notices.toasts[0], L"屏幕文件[MyPage.cfu]已经储存成功");
    EXPECT_EQ(notices.toastMs, 2000);

    // Saving under an existing name (32907) is refused and the file stays.
    const std::string before = ReadAll(file);
    // Differs from the existing page in case alone. Lookups by QueryCfm tell the two apart, but a
    // new page may not take such a name.
    frame->nameAnswers = {CString(L"MYPAGE")};
    Command(CMainFrame::PageCmd::SavePageAs);
    EXPECT_EQ(notices.boxes.size(), 1u);
    EXPECT_EQ(ReadAll(file), before);

    // Closed (the only page of the page history stays on 34501: closing all pages closes
    // it), then opened again (32906) from its file, lock included.
    Command(CMainFrame::kCmdCloseActivePage);
    EXPECT_EQ(Pages().size(), 1u);
    Command(CMainFrame::PageCmd::CloseAllPages);
    EXPECT_TRUE(Pages().empty());
    frame->worksheetAnswer = CString(L"MyPage");
    Command(CMainFrame::PageCmd::OpenPage);
    ASSERT_EQ(Pages().size(), 1u);
    EXPECT_EQ(Active()->GetCfmName(), CString(L"MyPage"));
    // The lock was set after the first save, so it can come back only if the second save wrote it
    // and the loader read it.
    EXPECT_TRUE(Active()->IsLockedSplit());
    EXPECT_NE(Active()->GetFirstPlexarView(), nullptr);
    // Still the one box of the refused name: closing and opening again raised none.
    EXPECT_EQ(notices.boxes.size(), 1u);
}

// A blank page has the literal name "null" and no record in the page manager, so SavePage has no
// file to write to. It falls back to the name dialog, and a cancelled dialog must leave the page
// as it was.
TEST_F(PagesTest, SavingAPageWithoutRecordAsksForANameAsSaveAsDoes)
{
    frame->NewBlankChildFrame();
    platform::test::Pump();
    ASSERT_EQ(Active()->GetCfmName(), CString(L"null"));
    frame->nameAnswers = {std::nullopt};  // cancelled: nothing saved
    Command(CMainFrame::PageCmd::SavePage);
    // Shows that the dialog was asked at all; a command that did nothing would also have left the
    // name at "null".
    EXPECT_TRUE(frame->nameAnswers.empty());
    EXPECT_EQ(Active()->GetCfmName(), CString(L"null"));
    frame->nameAnswers = {CString(L"Second")};
    Command(CMainFrame::PageCmd::SavePage);
    EXPECT_EQ(Active()->GetCfmName(), CString(L"Second"));
    EXPECT_TRUE(Exists(UserFolder() + L"Second.cfu"));
    // The toast belongs to saving a page that already has its file. A save that went through the
    // name dialog gives none.
    EXPECT_TRUE(notices.toasts.empty());
}

// Removing the file under an open page makes any attempt to read it visible, since reading would
// fail and raise a box. No rescan follows the removal, so the record stays and the last part
// covers a listed page whose file is gone.
TEST_F(PagesTest, OpeningAnOpenPageActivatesItWithoutReadingItsFile)
{
    WritePage(UserFolder(), L"Alpha", L"甲");
    WritePage(UserFolder(), L"Beta", L"乙");
    CCfmManager::Instance().RescanCfmFiles();
    ASSERT_TRUE(frame->OpenCfmPage(L"Alpha"));
    CMPIChildFrame* alpha = Active();
    ASSERT_TRUE(frame->OpenCfmPage(L"Beta"));
    ASSERT_NE(Active(), alpha);
    // The file goes: an open page is not read again.
    fs::remove(fs::path(U8(UserFolder() + L"Alpha.cfm")));

    // In lower case on purpose: the open frame is found although the page is called Alpha.
    frame->worksheetAnswer = CString(L"alpha");
    Command(CMainFrame::PageCmd::OpenPage);
    EXPECT_EQ(Active(), alpha);
    EXPECT_EQ(Pages().size(), 2u);
    EXPECT_TRUE(notices.boxes.empty());
    Command(CMainFrame::PageCmd::OpenPage);  // once more: still the one frame
    EXPECT_EQ(Pages().size(), 2u);

    // Closed, it cannot come back without its file: said so, nothing opened.
    Command(CMainFrame::kCmdCloseActivePage);
    ASSERT_EQ(Pages().size(), 1u);
    // Goes past the dialog to get the result itself. It must be false, and the page left open must
    // stay the only one.
    EXPECT_FALSE(frame->OpenCfmPage(L"Alpha"));
    EXPECT_EQ(Pages().size(), 1u);
    ASSERT_EQ(notices.boxes.size(), 1u);
    EXPECT_EQ(notices.boxes[0], L"页面文件缺失，请确认是否已经安装!");
    EXPECT_EQ(notices.captions[0], L"错误");
}

// First the close command with no page at all, then a walk back through four pages. Refusals in
// the second part are silent: the single box at the end is still the one from the first part.
TEST_F(PagesTest, CloseCommandWithoutPageSaysSoAndClosingActivatesThePageBehind)
{
    // No page: the posted command (Esc) reports it, the menu item is disabled.
    frame->PostCloseActiveFrame();
    // The close was posted, not sent, so the box appears only once the messages are pumped.
    platform::test::Pump();
    ASSERT_EQ(notices.boxes.size(), 1u);
    EXPECT_EQ(notices.boxes[0], L"当前无可关闭窗口");
    EXPECT_EQ(notices.captions[0], std::wstring(AfxGetAppName()));
    EXPECT_NE(notices.types[0] & MB_ICONEXCLAMATION, 0);

    // Back through the page history: the newest page closes and the one behind it comes to
    // the front; the last page of the history and the default page stay.
    WritePage(PublicFolder(), L"HangQing", L"行情");
    WritePage(UserFolder(), L"Gamma", L"丙");
    WritePage(UserFolder(), L"Delta", L"丁");
    CCfmManager::Instance().RescanCfmFiles();
    ASSERT_TRUE(frame->OpenCfmPage(L"HangQing"));
    CMPIChildFrame* home = Active();
    frame->NewBlankChildFrame();
    platform::test::Pump();
    CMPIChildFrame* blank = Active();
    ASSERT_TRUE(frame->OpenCfmPage(L"Gamma"));
    ASSERT_TRUE(frame->OpenCfmPage(L"Delta"));
    // Starting point of the walk. The first two closes take away Delta and Gamma; the third finds
    // the blank page active and leaves it, so two pages remain.
    ASSERT_EQ(PageNames(), (std::vector<std::string>{"Delta", "Gamma", "null", "HangQing"}));
    Command(CMainFrame::kCmdCloseActivePage);
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"Gamma", "null", "HangQing"}));
    Command(CMainFrame::kCmdCloseActivePage);
    EXPECT_EQ(Active(), blank);
    Command(CMainFrame::kCmdCloseActivePage);  // HangQing alone is left in the history
    EXPECT_EQ(Active(), blank);
    // Brings the default page to the front to test the other rule: it is not closed even while
    // another page is open behind it.
    frame->MDIActivate(home);
    Command(CMainFrame::kCmdCloseActivePage);  // disabled for the default page
    EXPECT_EQ(Active(), home);
    EXPECT_EQ(Pages().size(), 2u);
    EXPECT_EQ(notices.boxes.size(), 1u);
}

TEST_F(PagesTest, BlankPageFollowsAMaximisedActivePage)
{
    WritePage(UserFolder(), L"Delta", L"丁");  // restored (showCmd 1)
    CCfmManager::Instance().RescanCfmFiles();
    ASSERT_TRUE(frame->OpenCfmPage(L"Delta"));
    CMPIChildFrame* delta = Active();
    // Without this the test could pass for the wrong reason: were the page already maximised, the
    // message below would restore it instead.
    ASSERT_FALSE(::IsZoomed(delta->GetSafeHwnd()));
    delta->SendMessage(UM_ChildFrameToggleMax);
    platform::test::Pump();
    ASSERT_TRUE(::IsZoomed(delta->GetSafeHwnd()));
    frame->NewBlankChildFrame();
    platform::test::Pump();
    CMPIChildFrame* blank = Active();
    ASSERT_NE(blank, delta);
    EXPECT_TRUE(::IsZoomed(blank->GetSafeHwnd()));
    // The frame keeps its own note of being maximised beside the window state; the two must agree
    // on a page that was created maximised.
    EXPECT_TRUE(blank->IsMaxSizeState());
    EXPECT_EQ(blank->GetCfmName(), CString(L"null"));
}

// What makes a page a system page here is the public folder its file lies in; the user's page is
// written with the same content and can be locked.
TEST_F(PagesTest, SplitLockTogglesExceptOnSystemPages)
{
    WritePage(PublicFolder(), L"KXianFenXi", L"K线分析");
    WritePage(UserFolder(), L"Mine", L"我的");
    CCfmManager::Instance().RescanCfmFiles();
    struct Case {
        const wchar_t* page;
        bool toggles;
    } cases[] = {{L"KXianFenXi", false}, {L"Mine", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.page));
        ASSERT_TRUE(frame->OpenCfmPage(c.page));
        const BOOL before = Active()->IsLockedSplit();
        Command(CMainFrame::PageCmd::ToggleSplitLock);
        // Compares the fact of a change with the expected one, so the test does not depend on the
        // state the page was opened with.
        EXPECT_EQ(Active()->IsLockedSplit() != before, c.toggles);
    }
}

// The enabled state an item of the command gets.
struct ProbeCmdUI : CCmdUI {
    // Neither TRUE nor FALSE, so an item that no update handler touched fails the comparison
    // instead of passing for a disabled one.
    BOOL enabled = -1;
    // Replaces the base method, which would act on a menu or control that the probe does not have.
    // The flag is set as the base does, since the command routing uses it to see that a handler
    // has decided.
    void Enable(BOOL on) override
    {
        enabled = on;
        m_bEnableChanged = TRUE;
    }
};

// The order of the cases matters: None has to come first while the frame has no page, and the
// later ones each put a new page in front without closing the earlier ones.
TEST_F(PagesTest, MenuItemStatesFollowTheActivePage)
{
    WritePage(PublicFolder(), L"HangQing", L"行情");
    CCfmManager::Instance().RescanCfmFiles();
    enum State { None, Unlocked, Locked, Default };
    const UINT ids[] = {ID_WINDOW_NEW, CMainFrame::PageCmd::SavePageAs, CMainFrame::PageCmd::SavePage,
                        CMainFrame::PageCmd::CloseSplitPane, 33569, 34010, 32778, CMainFrame::kCmdCloseActivePage};
    struct Case {
        State state;
        // Read with the same index as ids, so it needs all eight entries in that order. A locked
        // page differs from an unlocked one in the four commands from CloseSplitPane to 32778, and
        // the default page only in the close command at the end.
        std::vector<int> enabled;  // per id above
    } cases[] = {
        {None, {1, 0, 0, 0, 0, 0, 0, 0}},
        {Unlocked, {1, 1, 1, 1, 1, 1, 1, 1}},
        {Locked, {1, 1, 1, 0, 0, 0, 0, 1}},
        {Default, {1, 1, 1, 1, 1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        if (c.state == Unlocked || c.state == Locked) {
            frame->NewBlankChildFrame();
            platform::test::Pump();
            Active()->SetLockedSplit(c.state == Locked);
        } else if (c.state == Default) {
            ASSERT_TRUE(frame->OpenCfmPage(L"HangQing"));
        }
        for (size_t i = 0; i < std::size(ids); ++i) {
            ProbeCmdUI ui;
            ui.m_nID = ids[i];
            // FALSE keeps the update from disabling an item just because it has no handler; such
            // an item keeps the -1 and is reported.
            ui.DoUpdate(frame, FALSE);
            EXPECT_EQ(ui.enabled, c.enabled[i]) << "state " << c.state << " id " << ids[i];
        }
    }
}

// Besides unfit spellings, a name may clash with an existing page by its name or by its show name,
// both in the user's and in the public folder. Case is ignored, so "mine" clashes with Mine. So is
// the difference of traditional and simplified characters: "报价" clashes with the show name "報價".
TEST_F(PagesTest, PageNamesThatCannotBecomeUserPages)
{
    WritePage(PublicFolder(), L"KXianFenXi", L"K线分析");
    WritePage(UserFolder(), L"Mine", L"報價");
    CCfmManager::Instance().RescanCfmFiles();
    struct Case {
        CString name;
        bool ok;
    } cases[] = {
        {L"", false},          {L"a/b", false},       {L"..\\up", false},   {L"x.cfm", false},
        {L"默认页", false},    {L"MySystem", false},  {L"mine", false},     {L"kxianfenxi", false},
        {L"报价", false},      {L"K線分析", false},
        {L" pad", false},      {L"Fresh", true},      {L"自选股二", true},
    };
    // Reduces the result to accepted or refused; which reason the manager gives is not checked.
    for (const Case& c : cases)
        EXPECT_EQ(CCfmManager::Instance().ValidateCfmName(c.name) == CCfmManager::kNameOk, c.ok) << U8(c.name);

    // A refused name never becomes a file.
    frame->NewBlankChildFrame();
    platform::test::Pump();
    // Called directly, without the name dialog, to show that saving checks the name itself. The
    // blank page is needed so that there is an active frame to save.
    EXPECT_FALSE(CCfmManager::Instance().SaveActiveFrameAsCfm(L"../escape"));
    EXPECT_FALSE(Exists(CPathFactory::GetUserPath(kUser) + L"escape.cfm"));
}

// Takes the pages through a file and back. The page order is the measure: it is noted before
// saving, found as zindex in the file and expected again after opening.
TEST_F(PagesTest, WorkspaceSavedClosedAndOpenedKeepsPagesAndTheirOrder)
{
    WritePage(UserFolder(), L"Alpha", L"甲");
    WritePage(UserFolder(), L"Beta", L"乙");
    CCfmManager::Instance().RescanCfmFiles();
    frame->NewBlankChildFrame();
    ASSERT_TRUE(frame->OpenCfmPage(L"Beta"));
    ASSERT_TRUE(frame->OpenCfmPage(L"Alpha"));
    platform::test::Pump();
    const std::vector<std::string> order = PageNames();
    ASSERT_EQ(order, (std::vector<std::string>{"Alpha", "Beta", "null"}));

    frame->wspNameAnswer = CString(L"MyWsp");
    // Sent with the three pages open. It both writes the file and makes it the current workspace,
    // on which the later SaveWorkspace relies.
    Command(CMainFrame::PageCmd::SaveWorkspaceAs);
    const CString wsp = UserFolder() + L"MyWsp.wsp";
    ASSERT_TRUE(Exists(wsp));
    EXPECT_EQ(frame->GetCurrentWorkspacePath(), wsp);
    {
        CXmlDocument doc;
        ASSERT_TRUE(doc.LoadFile((LPCWSTR)wsp));
        const TiXmlElement* root = doc.RootElement();
        EXPECT_STREQ(root->Attribute("data"), "WorkSpace");
        EXPECT_STREQ(root->Attribute("FileShowName"), "MyWsp");
        std::vector<std::pair<int, std::string>> frames;
        const TiXmlElement* main = root->FirstChildElement("MainFrame");
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(GetXmlAttrInt(main, "WindowCounts", -1), 3);
        for (const TiXmlElement* e = main->FirstChildElement("ChildFrame"); e; e = e->NextSiblingElement("ChildFrame"))
            frames.emplace_back(GetXmlAttrInt(e, "zindex", -1), e->Attribute("cfmname"));
        // zindex 0 is the front page, so the order matches PageNames(). The default of -1 would
        // show up here if the attribute were lacking.
        EXPECT_EQ(frames, (std::vector<std::pair<int, std::string>>{{0, "Alpha"}, {1, "Beta"}, {2, "null"}}));
    }
    EXPECT_EQ(U8(ReadWorkspaceShowName(U8(wsp).c_str())), "MyWsp");
    EXPECT_FALSE(IsWorkspaceReadOnly(U8(wsp).c_str()));
    frame->RefreshWorkspaceCatalogue();
    // The folder also holds Alpha.cfm and Beta.cfm; a single entry shows that the catalogue takes
    // workspaces and no pages.
    ASSERT_EQ(frame->GetWorkspaceFiles().size(), 1u);
    EXPECT_EQ(frame->GetWorkspaceFiles()[0].m_StrShowName, CString(L"MyWsp"));
    EXPECT_EQ(frame->GetWorkspaceFiles()[0].m_StrPath, wsp);

    // 35167 closes every page (saving the named ones).
    Command(CMainFrame::PageCmd::CloseAllPages);
    EXPECT_TRUE(Pages().empty());

    // 32903: the pages come back in their order, the front page active.
    frame->workspaceFileAnswer = wsp;
    Command(CMainFrame::PageCmd::OpenWorkspace);
    EXPECT_EQ(PageNames(), order);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetCfmName(), CString(L"Alpha"));
    EXPECT_TRUE(notices.boxes.empty());

    // 33477 saves into the current workspace under its own display name.
    Command(CMainFrame::kCmdCloseActivePage);
    Command(CMainFrame::PageCmd::SaveWorkspace);
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile((LPCWSTR)wsp));
    EXPECT_STREQ(doc.RootElement()->Attribute("FileShowName"), "MyWsp");
    int count = 0;
    // Goes on to the next sibling of any name, so a foreign element after the first page would
    // also raise the count.
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("MainFrame")->FirstChildElement("ChildFrame"); e;
         e = e->NextSiblingElement())
        ++count;
    EXPECT_EQ(count, 2);

    // A file that is no workspace is refused and the pages stay.
    const size_t open = Pages().size();
    // Beta.cfm is well-formed and has the same root element; its data attribute says ChildFrame
    // and not WorkSpace. The refusal has to come before any page is closed.
    EXPECT_FALSE(frame->OpenWorkspaceFile(UserFolder() + L"Beta.cfm"));
    EXPECT_EQ(Pages().size(), open);
    EXPECT_EQ(notices.boxes.size(), 1u);
}

// 32903 lists the catalogue's workspaces in the workspace dialog; the one chosen there
// replaces the open pages, and cancelling or choosing nothing leaves them.
TEST_F(PagesTest, OpenWorkspaceChoosesInTheWorkspaceDialog)
{
    WritePage(UserFolder(), L"Alpha", L"甲");
    WritePage(UserFolder(), L"Beta", L"乙");
    CCfmManager::Instance().RescanCfmFiles();
    frame->NewBlankChildFrame();
    ASSERT_TRUE(frame->OpenCfmPage(L"Beta"));
    ASSERT_TRUE(frame->OpenCfmPage(L"Alpha"));
    platform::test::Pump();
    const std::vector<std::string> saved = PageNames();
    frame->wspNameAnswer = CString(L"MyWsp");
    Command(CMainFrame::PageCmd::SaveWorkspaceAs);  // saves and closes the pages
    platform::test::Pump();
    frame->wspNameAnswer = CString(L"Second");
    Command(CMainFrame::PageCmd::SaveWorkspaceAs);
    platform::test::Pump();
    const std::vector<std::string> blank = PageNames();
    // If both page lists were equal, the cases below could not tell an opened workspace from a
    // cancelled dialog.
    ASSERT_NE(blank, saved);

    frame->realChooser = true;
    // The two cases that must change nothing come first, since the last one replaces the pages
    // they are compared with.
    const struct Case {
        const wchar_t* choose;  // the entry selected; null: none
        UINT button;
        std::vector<std::string> after;
    } cases[] = {
        {L"MyWsp", IDCANCEL, blank},
        {nullptr, IDOK, blank},
        {L"MyWsp", IDOK, saved},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> listed;
        // Called with the dialog's window. It reads the list, selects the entry and leaves the
        // dialog to run on, as returning false does not answer it here.
        auto old = platform::ui::SetModalHook([&](HWND h) {
            const HWND list = ::GetDlgItem(h, 1154);
            const int count = int(::SendMessageW(list, LB_GETCOUNT, 0, 0));
            // Stays -1 if the case names no entry, and LB_SETCURSEL takes -1 as removing the
            // selection. OK is then pressed with nothing chosen.
            int pick = -1;
            for (int i = 0; i < count; ++i) {
                // LB_GETTEXT is given no length, so the names used in this test must fit in 128
                // characters with their terminator.
                wchar_t text[128] = {};
                ::SendMessageW(list, LB_GETTEXT, i, LPARAM(text));
                listed.push_back(text);
                if (c.choose && listed.back() == c.choose)
                    pick = i;
            }
            ::SendMessageW(list, LB_SETCURSEL, WPARAM(pick), 0);
            ::PostMessageW(h, WM_COMMAND, c.button, 0);
            return false;
        });
        Command(CMainFrame::PageCmd::OpenWorkspace);
        // Put back right after the command, because the hook refers to listed and c, which end
        // with this turn of the loop.
        platform::ui::SetModalHook(old);
        platform::test::Pump();
        // Sorted because this test requires which workspaces are listed and not their order.
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, (std::vector<std::wstring>{L"MyWsp", L"Second"})) << c.button;
        EXPECT_EQ(PageNames(), c.after) << c.button;
    }
    EXPECT_EQ(frame->GetCurrentWorkspacePath(), UserFolder() + L"MyWsp.wsp");
    EXPECT_TRUE(notices.boxes.empty());
}

// Every case changes both the set of pages and the lock of Keep, so a save that got through would
// alter the file. The old bytes, one report and no stray file are expected each time.
TEST_F(PagesTest, FailedSavesKeepTheOldFile)
{
    WritePage(UserFolder(), L"Keep", L"留");
    CCfmManager::Instance().RescanCfmFiles();
    ASSERT_TRUE(frame->OpenCfmPage(L"Keep"));
    // Not cleared afterwards: in the third case the same answer makes SaveWorkspaceAs write over
    // the existing Old.wsp.
    frame->wspNameAnswer = CString(L"Old");
    ASSERT_TRUE(frame->SaveWorkspaceAs());
    const CString wsp = UserFolder() + L"Old.wsp";
    const CString page = UserFolder() + L"Keep.cfm";

    struct Case {
        const char* what;
        UINT command;
        CString file;
    } cases[] = {
        {"save page", CMainFrame::PageCmd::SavePage, page},
        {"save workspace", CMainFrame::PageCmd::SaveWorkspace, wsp},
        {"save workspace as the same name", CMainFrame::PageCmd::SaveWorkspaceAs, wsp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->NewBlankChildFrame();  // the workspace would change
        // Puts Keep in front of the blank page just made, since the lock is changed on the active
        // page and SavePage writes that one.
        ASSERT_TRUE(frame->OpenCfmPage(L"Keep"));
        Active()->SetLockedSplit(!Active()->IsLockedSplit());  // the page would change
        const std::string before = ReadAll(c.file);
        // ReadAll gives an empty string for a lacking file, and two empty strings would compare as
        // an unchanged file.
        ASSERT_FALSE(before.empty());
        const size_t boxes = notices.boxes.size();
        // The fault is on for this one command alone; -1 switches it off, so that the comparisons
        // and the next case work normally.
        platform::sys::SetAtomicWriteFault(16);
        Command(c.command);
        platform::sys::SetAtomicWriteFault(-1);
        EXPECT_EQ(ReadAll(c.file), before);
        EXPECT_EQ(notices.boxes.size(), boxes + 1);  // the failure is reported
        EXPECT_TRUE(notices.toasts.empty());
        // Catches a temporary file left behind by the broken write: the folder may hold nothing
        // but workspaces and pages.
        for (const auto& e : fs::directory_iterator(fs::path(U8(UserFolder()))))
            EXPECT_TRUE(e.path().extension() == ".wsp" || e.path().extension() == ".cfm") << e.path();
    }
    // Without the fault the same saves go through.
    Command(CMainFrame::PageCmd::SaveWorkspace);
    // One box from each of the three failed cases; this save added none.
    EXPECT_EQ(notices.boxes.size(), 3u);
}

// The public folder gets one ordinary workspace with a blank name, a read-only one, a page with
// its extension in capitals and a file of another kind. The scan is checked on its own first, then
// the command that uses it.
TEST_F(PagesTest, WorkspaceManagerCopiesThePublicWorkspacesFirst)
{
    const fs::path pub(U8(PublicFolder()));
    fs::create_directories(pub);
    std::ofstream(pub / "Shipped.wsp") << "<XMLDATA version=\"100.2.5\" app=\"plexar\" data=\"WorkSpace\" "
                                          "FileShowName=\"  \"/>";
    std::ofstream(pub / "Locked.wsp") << "<XMLDATA version=\"1\" app=\"plexar\" data=\"WorkSpace\" "
                                         "FileShowName=\"锁定\" readonly=\"1\"/>";
    std::ofstream(pub / "Page.CFM") << "<XMLDATA/>";
    std::ofstream(pub / "readme.txt") << "x";

    std::vector<T_WspFileInfo> files;
    int fromPublic = 0;
    ScanWorkspaceFiles(kUser, files, &fromPublic);
    // It is 1 although two files are found, so it does not give their number.
    EXPECT_EQ(fromPublic, 1);
    ASSERT_EQ(files.size(), 2u);
    for (const auto& f : files) {
        // The entries lead to the user's folder, even though the test wrote the files to the
        // public one.
        EXPECT_EQ(f.m_StrPath, UserFolder() + f.m_StrTitle + L".wsp");
        EXPECT_EQ(f.m_bReadOnly, 0);
    }

    Command(CMainFrame::PageCmd::WorkspaceManager);
    EXPECT_TRUE(Exists(UserFolder() + L"Shipped.wsp"));
    EXPECT_TRUE(Exists(UserFolder() + L"readme.txt"));
    // Pages are left out of the copy, also with the extension in capitals, while the text file
    // next to it is taken along.
    EXPECT_FALSE(Exists(UserFolder() + L"Page.CFM"));
    // Listed: the user's own workspaces, not the read-only one; a blank name shows the title.
    ASSERT_EQ(frame->workspaceLists.size(), 1u);
    EXPECT_EQ(frame->workspaceLists[0], std::vector<std::wstring>{L"Shipped"});

    // A first field of exactly 100 is shown as 1, so "100.2.5" becomes "1.2.5". It is compared as
    // a whole field: "1000.1" begins with the same digits and stays as it is.
    struct Version {
        const wchar_t* version;
        const wchar_t* shown;
    } versions[] = {{L"100.2.5", L"1.2.5"}, {L"100.0.1", L"1.0.1"}, {L"1000.1", L"1000.1"}, {L"", L""}};
    for (const Version& v : versions) {
        T_WspFileInfo info;
        info.m_StrVersion = v.version;
        EXPECT_EQ(info.GetDisplayVersion(), CString(v.shown)) << U8(v.version);
    }
}

// Two conditions are kept apart: the view must be on the active page, and with FALSE it must also
// be able to ask now. The frame's own request hook stays off, so what is tested is the choice of
// views.
TEST_F(PagesTest, RefreshAsksTheActivePagesViewsThatMayRequest)
{
    frame->NewBlankChildFrame();
    platform::test::Pump();
    CMPIChildFrame* other = Active();
    frame->NewBlankChildFrame();
    platform::test::Pump();
    CMPIChildFrame* page = Active();
    ASSERT_NE(page, other);

    // The view goes into the pane's manager and is registered with the frame as well. The raw
    // pointer returned serves for comparison; the test does not delete it.
    auto addView = [&](CMPIChildFrame* p, bool can) {
        auto* v = new ProbeView;
        v->canRequest = can;
        EXPECT_TRUE(p->GetFirstPlexarView()->GetIoViewManager().AddIoView(v));
        frame->RegisterIoView(v);
        return v;
    };
    ProbeView* ready = addView(page, true);
    ProbeView* busy = addView(page, false);
    // May ask at any time but sits on the page behind, so it must not turn up in either list.
    addView(other, true);

    frame->RefreshChildViews(FALSE);
    EXPECT_EQ(frame->requested, (std::vector<CIoViewBase*>{ready}));
    frame->requested.clear();
    frame->RefreshChildViews(TRUE);
    EXPECT_EQ(frame->requested, (std::vector<CIoViewBase*>{ready, busy}));
}

// What the tool bar's refresh buttons (8046 "刷新": every view; 11017: those that may ask now)
// reach: the views ask the market for their data again.
TEST_F(PagesTest, RefreshHasTheViewsAskForTheirDataAgain)
{
    // Lets the request go on to the view itself, which the test before this one leaves out.
    frame->forwardRequests = true;
    frame->NewBlankChildFrame();
    platform::test::Pump();
    CMPIChildFrame* page = Active();
    struct CountingView : ProbeView {
        int requests = 0;
        void RequestViewData() override { ++requests; }
    };
    auto addView = [&](bool can) {
        auto* v = new CountingView;
        v->canRequest = can;
        EXPECT_TRUE(page->GetFirstPlexarView()->GetIoViewManager().AddIoView(v));
        frame->RegisterIoView(v);
        return v;
    };
    CountingView* ready = addView(true);
    CountingView* busy = addView(false);
    frame->RefreshChildViews(TRUE);
    EXPECT_EQ(ready->requests, 1);
    EXPECT_EQ(busy->requests, 1);
    // The counters run on: the ready view reaches 2, while the one that may not ask now stays at
    // the 1 it got from TRUE.
    frame->RefreshChildViews(FALSE);
    EXPECT_EQ(ready->requests, 2);
    EXPECT_EQ(busy->requests, 1);
}

// The command is tried without any page, where it must explain itself and open no dialog, and then
// with a page that has a view.
TEST_F(PagesTest, SystemSettingsNeedAView)
{
    Command(CMainFrame::PageCmd::SystemSetting);
    ASSERT_EQ(notices.boxes.size(), 1u);
    EXPECT_EQ(notices.boxes[0], L"当前没有可设置的视图或窗口!");
    frame->NewBlankChildFrame();
    platform::test::Pump();
    CIoViewManager& manager = Active()->GetFirstPlexarView()->GetIoViewManager();
    ASSERT_TRUE(manager.AddIoView(new ProbeView));
    manager.SetCurTab(0);
    // With no active view set, the view has to be found through the current tab chosen on the line
    // before.
    Active()->SetActiveIoView(nullptr);
    Command(CMainFrame::PageCmd::SystemSetting);
    // The dialog has run once in all, so the first command did not open it.
    EXPECT_EQ(frame->log, std::vector<std::string>{"system-setting"});
    EXPECT_EQ(notices.boxes.size(), 1u);
}

// The table sends each command and compares all that it set off. The parts after it need more than
// a log line: where the drop-down is placed, what may be handed to the desktop, and which button
// is pressed in the stock-picking view.
TEST_F(PagesTest, TitleBarMenuTabAndFeatureCommands)
{
    CUrlConfig::Instance()->SetUrl(L"appsub_url", L"https://example.com/sub");
    // The button's rectangle decides where the drop-down goes. If the frame has none for this tab,
    // one from 200,4 to 250,24 is put in its place.
    if (!frame->m_mapCaptionButtons.count(2005)) {
        CNCButton tab;
        tab.SetRect(CRect(200, 4, 250, 24));
        frame->m_mapCaptionButtons[2005] = tab;
    }
    struct Case {
        UINT id;
        std::vector<std::string> log;
    } cases[] = {
        {49007, {}},  // no user page configured: said why (below), no blank window
        {49009, {"register"}},
        {49011, {"shell https://example.com/sub"}},
        {49070, {"micro-trade"}},
        {49093, {"service-menu"}},
        {49094, {"about"}},
        {2005, {"drop-down 资讯 7/2"}},
        {2750, {"index MACD"}},
        {2751, {}},  // not a configured entry
        {2800, {"page Quistral"}},
        {2808, {"page TarvelXuanGu"}},
    };
    for (const Case& c : cases) {
        // Cleared for each command, so an empty expectation means that this command called none of
        // the logged methods.
        frame->log.clear();
        Command(c.id);
        EXPECT_EQ(frame->log, c.log) << c.id;
    }
    // Counts this one text among all toasts, since other commands of the table may raise toasts of
    // their own.
    EXPECT_EQ(std::count(notices.toasts.begin(), notices.toasts.end(), L"个人中心未配置服务地址, 此功能不可用"), 1);
    Command(49007);  // said once
    EXPECT_EQ(std::count(notices.toasts.begin(), notices.toasts.end(), L"个人中心未配置服务地址, 此功能不可用"), 1);
    // Below the tab's button, in screen coordinates.
    CRect rcWindow;
    frame->GetWindowRect(&rcWindow);
    const CRect rcTab = frame->m_mapCaptionButtons[2005].GetRect();
    // The button's rectangle is relative to the window. The frame border is taken off horizontally
    // but not vertically: for the button made above, left is the window's left plus 200 less the
    // border, and bottom is its top plus 24.
    EXPECT_EQ(frame->dropDownRect.left, rcWindow.left + rcTab.left - frame->m_iFrameBorderX);
    EXPECT_EQ(frame->dropDownRect.bottom, rcWindow.top + rcTab.bottom);
    EXPECT_EQ(frame->dropDown.m_StrCaptionTrad, CString(L"資訊"));

    // Only web addresses go to the desktop.
    CUrlConfig::Instance()->SetUrl(L"appsub_url", L"file:///etc/passwd");
    frame->log.clear();
    Command(49011);
    EXPECT_TRUE(frame->log.empty());
    CUrlConfig::Instance()->SetUrl(L"appsub_url", L"");

    // 34503 connects and disconnects in turn.
    const bool wasConnected = (frame->GetConnectFlags() & CMainFrame::kConnectQuoteServers) != 0;
    Command(CMainFrame::PageCmd::ToggleQuoteConnect);
    EXPECT_NE((frame->GetConnectFlags() & CMainFrame::kConnectQuoteServers) != 0, wasConnected);
    Command(CMainFrame::PageCmd::ToggleQuoteConnect);
    EXPECT_EQ((frame->GetConnectFlags() & CMainFrame::kConnectQuoteServers) != 0, wasConnected);

    // The stock-picking entries press their strategy button on the page that holds the view.
    WritePage(UserFolder(), L"TarvelXuanGu", L"选股");
    CCfmManager::Instance().RescanCfmFiles();
    ASSERT_TRUE(frame->OpenCfmPage(L"TarvelXuanGu"));
    auto* picker = new CIoViewDynSelectStock;
    ASSERT_TRUE(Active()->GetFirstPlexarView()->GetIoViewManager().AddIoView(picker));
    // Puts another page in front, so the first command has to find the page with the view and
    // activate it before pressing the button.
    frame->NewBlankChildFrame();
    const struct {
        UINT id;
        int index;
    } picks[] = {{2807, 3}, {2808, 2}, {2809, 4}};
    // The same button is pressed each time and only the index differs, so a command that did
    // nothing would leave the index of the one before and fail.
    for (const auto& p : picks) {
        Command(p.id);
        EXPECT_EQ(picker->GetPressedButton(), CString(L"Tarvel选股")) << p.id;
        EXPECT_EQ(picker->GetPressedIndex(), p.index) << p.id;
        EXPECT_EQ(Active()->GetCfmName(), CString(L"TarvelXuanGu"));
    }

    // The drop-down table.
    CMainFrame::T_MenuDropDownInfo info;
    EXPECT_TRUE(CMainFrame::GetMenuTabDropDown(2011, info));
    EXPECT_EQ(info.m_StrCaptionTrad, CString(L"期貨"));
    EXPECT_EQ(info.m_iKind, 3);
    EXPECT_FALSE(CMainFrame::GetMenuTabDropDown(2004, info));
}

} // namespace

// Deleting a user page takes its file and its record; every frame that showed it stays open
// as a frame of no page.
TEST_F(PagesTest, DeletingAUserPageUnbindsItsFramesAndNamedPagesCloseLikeAnyPage)
{
    CString StrDefault;
    ASSERT_TRUE(GetNamedPageName(0, StrDefault));
    WritePage(UserFolder(), L"Alpha", L"甲");
    WritePage(UserFolder(), StrDefault.GetString(), L"默认页");
    WritePage(PublicFolder(), L"Sys", L"系统");
    CCfmManager& manager = CCfmManager::Instance();
    manager.RescanCfmFiles();
    ASSERT_TRUE(frame->OpenCfmPage(L"Alpha"));
    ASSERT_TRUE(frame->OpenCfmPage(StrDefault));
    EXPECT_EQ(U8(manager.FindCfmNameByShowName(L"甲")), "Alpha");

    // The quote-list page closes like any page (its tab's close area, Back and Esc need it).
    EXPECT_EQ(manager.CloseCfmFrames(StrDefault, FALSE, TRUE), 1);
    EXPECT_EQ(manager.FindCfmFrame(StrDefault), nullptr);

    // A system page has no user file to delete.
    manager.DeleteUserCfm(L"Sys", FALSE);
    EXPECT_TRUE(manager.QueryCfm(L"Sys", nullptr));

    // A second frame of the page.
    CMPIChildFrame* first = manager.FindCfmFrame(L"Alpha");
    ASSERT_NE(first, nullptr);
    // OpenCfmPage would just activate the frame already open; loading directly gives a second
    // frame of the same page, and the deletion has to unbind both.
    CMPIChildFrame* second = frame->LoadCfmChildFrame(L"Alpha", CString(), CString(), 0);
    ASSERT_NE(second, nullptr);
    // Any value but 0 would do: it lets the loop at the end see that the deletion reset the state.
    second->SetPageState(5);
    platform::test::Pump();
    const fs::path file = fs::path(U8(UserFolder() + L"Alpha.cfm"));
    const size_t open = Pages().size();
    // Deleting takes the name as written. Ignoring case here would have removed Alpha's file and
    // record.
    manager.DeleteUserCfm(L"alpha", FALSE);  // another page's name: nothing
    EXPECT_TRUE(manager.QueryCfm(L"Alpha", nullptr));
    EXPECT_TRUE(fs::exists(file));
    manager.DeleteUserCfm(L"Alpha", FALSE);
    platform::test::Pump();
    EXPECT_EQ(manager.FindCfmFrame(L"Alpha"), nullptr);
    EXPECT_FALSE(manager.QueryCfm(L"Alpha", nullptr));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Pages().size(), open) << "the frames stay open";
    for (CMPIChildFrame* page : {first, second}) {
        ASSERT_TRUE(::IsWindow(page->GetSafeHwnd()));
        // Empty, unlike the "null" of a new blank page.
        EXPECT_TRUE(page->GetCfmName().IsEmpty());
        EXPECT_EQ(page->GetPageState(), 0u);
    }
}

// Covers the difference between what the program writes by itself on closing and what the user
// asks for. A page read only in part may be written in the second case alone.
TEST_F(PagesTest, DamagedWorkspaceOpensWhatCanBeReadAndKeepsItsFilesUntilSaved)
{
    WritePage(UserFolder(), L"Keep", L"留");
    CCfmManager::Instance().RescanCfmFiles();
    const CString page = UserFolder() + L"Keep.cfm";
    // Kept to the byte, because a file written again could still look right while having lost what
    // was unreadable.
    const std::string pageBefore = ReadAll(page);
    const std::string view = "<PlexarView><IoViewManager/></PlexarView>";
    // The named page's splitter lost its second pane; the blank page is cut short.
    const std::string wspText =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" data=\"WorkSpace\">"
        "<ChildFrame cfmname=\"Keep\" zindex=\"0\" GroupId=\"1\" showCmd=\"1\"><DualSplitWnd>" + view +
        "<Chart/></DualSplitWnd></ChildFrame>"
        "<ChildFrame cfmname=\"null\" zindex=\"1\" GroupId=\"1\" showCmd=\"1\">" + view + "</ChildFrame>"
        "<ChildFrame cfmname=\"null\" zindex=\"2\" GroupId=\"1\" showCmd=\"1\"><PlexarView><IoViewMan";
    const CString wsp = UserFolder() + L"Broken.wsp";
    fs::create_directories(fs::path(U8(UserFolder())));
    std::ofstream(fs::path(U8(wsp)), std::ios::binary) << wspText;

    ASSERT_TRUE(frame->OpenWorkspaceFile(wsp));
    platform::test::Pump();
    // Every page is open with what could be read (the last one with an empty pane); the
    // user is told once.
    EXPECT_EQ(Pages().size(), 3u);
    EXPECT_EQ(notices.boxes.size(), 1u);
    CMPIChildFrame* keep = CCfmManager::Instance().FindCfmFrame(L"Keep");
    ASSERT_NE(keep, nullptr);
    EXPECT_TRUE(keep->IsLayoutIncomplete());

    // Closing every page does not write the page read only in part, nor the workspace.
    Command(CMainFrame::PageCmd::CloseAllPages);
    // Keep was opened from the workspace with a pane lacking. Closing it must not carry that gap
    // over into its own page file.
    EXPECT_EQ(ReadAll(page), pageBefore);
    EXPECT_EQ(ReadAll(wsp), wspText);
    EXPECT_EQ(notices.boxes.size(), 1u);

    // Saved by the user, the page is written.
    ASSERT_TRUE(frame->OpenWorkspaceFile(wsp));
    CMPIChildFrame* again = CCfmManager::Instance().FindCfmFrame(L"Keep");
    ASSERT_NE(again, nullptr);
    // SavePage writes the active page, and which of the three is in front after opening is not
    // relied on.
    frame->MDIActivate(again);
    Command(CMainFrame::PageCmd::SavePage);
    EXPECT_NE(ReadAll(page), pageBefore);
    // A save by the user settles the matter: what is shown is now the page, so later automatic
    // saves need no longer hold back.
    EXPECT_FALSE(again->IsLayoutIncomplete());
}

// Each case damages a page in one way and follows it through opening, closing without loss and
// saving. Either the page opens in part and is marked incomplete, or the file is moved aside and
// the page is gone from the list.
TEST_F(PagesTest, DamagedPageOpensWhatCanBeReadAndKeepsItsFileUntilSaved)
{
    // Boxes can be answered, so the notice of a file moved aside is shown as a box.
    struct HookRestore {
        // As a member of a local object the old hook comes back even if an ASSERT leaves the test
        // early.
        platform::ui::ModalHook old = platform::ui::SetModalHook([](HWND) { return true; });
        ~HookRestore() { platform::ui::SetModalHook(old); }
    } hook;
    const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" "
                             "data=\"ChildFrame\" showname=\"x\">";
    const std::string view = "<PlexarView><IoViewManager/></PlexarView>";
    auto page = [&](const std::string& attrs, const std::string& body) {
        return head + "<ChildFrame " + attrs + ">" + body + "</ChildFrame></XMLDATA>";
    };
    const std::string good = page("GroupId=\"1\" showCmd=\"1\"", view);
    struct Case {
        const char* what;
        // What the page file is overwritten with. "Cut short" keeps the good text up to and
        // including "<IoVi", so the XML ends in the middle of a tag.
        std::string bytes;
        // If false, the record still comes from the whole file written first, and the damage is
        // met on opening.
        bool listedAgain;  // the folders are read again after the damage
        bool opens;        // otherwise moved aside, no frame
        bool wholeAfterSave = true;  // the file the user saved reads whole
        bool setAsideByScan = false;  // the scan keeps it aside and lists what it could read
    } cases[] = {
        {"cut short", good.substr(0, good.find("<IoViewManager") + 5), true, true, true, true},
        {"cut short before the layout", head, false, false},
        {"wrong root element", "<?xml version=\"1.0\"?><Workspace>" + view + "</Workspace>", false, false},
        {"wrong element", page("GroupId=\"1\" showCmd=\"1\"",
                               "<TabSplitWnd Current=\"0\"><TabItem Name=\"a\" GroupId=\"1\">" + view +
                                   "</TabItem><TabItem Name=\"b\" GroupId=\"2\"><Chart/></TabItem></TabSplitWnd>"),
         true, true, false},  // the tab left empty is saved empty, and an empty tab reads as a gap
        {"unknown view kind",
         page("GroupId=\"1\" showCmd=\"1\"",
              "<PlexarView><IoViewManager><IoView IoViewType=\"NoSuchKind\"/></IoViewManager></PlexarView>"),
         true, true},
        {"out of range", page("GroupId=\"999\" showCmd=\"77\"", "<DualSplitWnd Scale=\"-5\">" + view + view + "</DualSplitWnd>"),
         true, true},
        {"not XML", "this is not a page \x01\x02", false, false},
        {"empty", "", false, false},
    };
    CCfmManager& manager = CCfmManager::Instance();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Numbered from Damaged1 upwards, so no case sees the record, the frames or the set-aside
        // copies of another.
        const CString name = CString(L"Damaged") + CString(std::to_wstring(++n).c_str());
        const CString file = UserFolder() + name + L".cfm";
        // A whole page is written and scanned first, so that the name is known to the manager
        // before the bytes are replaced.
        WritePage(UserFolder(), name.GetString(), L"x");
        manager.RescanCfmFiles();
        std::ofstream(fs::path(U8(file)), std::ios::binary | std::ios::trunc) << c.bytes;
        if (c.listedAgain)
            manager.RescanCfmFiles();
        ASSERT_TRUE(manager.QueryCfm(name, nullptr));
        const size_t boxes = notices.boxes.size();
        // What the page file holds now: the damaged bytes, or what the scan could read of them
        // (the damaged file then kept aside, the user told with the page's opening).
        const std::string onDisk = ReadAll(file);
        // Found by its beginning, the page's file name followed by ".damaged-"; what comes after
        // that is left open. Empty means that nothing has been set aside so far.
        std::string copy;
        for (const auto& e : fs::directory_iterator(fs::path(U8(UserFolder()))))
            if (e.path().filename().string().rfind(U8(name) + ".cfm.damaged-", 0) == 0)
                copy = e.path().string();
        EXPECT_EQ(!copy.empty(), c.setAsideByScan);
        if (c.setAsideByScan) {
            EXPECT_EQ(ReadAll(CString(CA2W(copy.c_str(), CP_UTF8))), c.bytes);
            EXPECT_NE(onDisk, c.bytes);
        } else {
            EXPECT_EQ(onDisk, c.bytes);
        }

        const bool opened = frame->OpenCfmPage(name);
        platform::test::Pump();
        EXPECT_EQ(opened, c.opens);
        // Told once either way.
        ASSERT_EQ(notices.boxes.size(), boxes + 1);
        if (!c.opens) {
            // Moved aside: no frame, no longer listed, the copy holds the bytes.
            EXPECT_EQ(manager.FindCfmFrame(name), nullptr);
            EXPECT_FALSE(manager.QueryCfm(name, nullptr));
            EXPECT_FALSE(Exists(file));
            for (const auto& e : fs::directory_iterator(fs::path(U8(UserFolder()))))
                if (e.path().filename().string().rfind(U8(name) + ".cfm.damaged-", 0) == 0)
                    copy = e.path().string();
            ASSERT_FALSE(copy.empty());
            EXPECT_EQ(ReadAll(CString(CA2W(copy.c_str(), CP_UTF8))), c.bytes);
            // The box must name the file, so that the user can tell which page it was.
            EXPECT_NE(notices.boxes.back().find(std::wstring(file.GetString())), std::wstring::npos);
            continue;
        }
        CMPIChildFrame* opened1 = manager.FindCfmFrame(name);
        ASSERT_NE(opened1, nullptr);
        EXPECT_TRUE(opened1->IsLayoutIncomplete());
        if (c.setAsideByScan) {
            EXPECT_NE(notices.boxes.back().find(std::wstring(file.GetString())), std::wstring::npos);
            EXPECT_NE(notices.boxes.back().find(fs::path(copy).filename().wstring()), std::wstring::npos);
        } else {
            EXPECT_EQ(notices.boxes.back(), L"页面文件部分内容无法读取,已打开可读取的部分。");
        }
        // The frame must hold some window even where nothing of the layout was usable.
        EXPECT_NE(opened1->GetWindow(GW_CHILD), nullptr);

        // Closing through the manager with saving, or closing every page, keeps the file.
        EXPECT_EQ(manager.CloseCfmFrames(name, TRUE, FALSE), 1);
        platform::test::Pump();
        EXPECT_EQ(ReadAll(file), onDisk);
        ASSERT_TRUE(frame->OpenCfmPage(name));
        // The unchanged file is still incomplete, so opening it again tells the user again; the
        // third opening below does the same.
        EXPECT_EQ(notices.boxes.size(), boxes + 2);
        Command(CMainFrame::PageCmd::CloseAllPages);
        EXPECT_EQ(ReadAll(file), onDisk);

        // Saved by the user, the file is written and then reads whole.
        ASSERT_TRUE(frame->OpenCfmPage(name));
        ASSERT_EQ(notices.boxes.size(), boxes + 3);
        Command(CMainFrame::PageCmd::SavePage);
        EXPECT_NE(ReadAll(file), onDisk);
        Command(CMainFrame::PageCmd::CloseAllPages);
        if (c.wholeAfterSave) {
            ASSERT_TRUE(frame->OpenCfmPage(name));
            // No further box: what the save wrote is read without a gap.
            EXPECT_EQ(notices.boxes.size(), boxes + 3);
            ASSERT_NE(manager.FindCfmFrame(name), nullptr);
            EXPECT_FALSE(manager.FindCfmFrame(name)->IsLayoutIncomplete());
            Command(CMainFrame::PageCmd::CloseAllPages);
        }
    }
}

// Follows a stock code with no page to show it. The first code brings up a new page, the second
// must reuse the view now there, and an unknown one must leave everything alone.
TEST_F(PagesTest, ACodeWithNoViewToTakeItOpensItsKLinePage)
{
    CMerch* first = center->GetMerchManager()->FindMerch(L"600000", 1);
    CMerch* second = center->GetMerchManager()->FindMerch(L"600004", 1);
    // Both codes must exist in the offline session's data; without them the comparisons below
    // would mean nothing.
    ASSERT_TRUE(first && second);
    const size_t before = Pages().size();
    // Looks the view up anew at each call, in whichever page is active then. It gives null if
    // there is no page or the view found is of another class.
    auto shownKLine = [this]() -> CIoViewKLine* {
        CMPIChildFrame* page = Active();
        return page ? DYNAMIC_DOWNCAST(CIoViewKLine, frame->FindIoViewInFrame(33352, page)) : nullptr;
    };
    frame->ShowMerchInActivePage(1, L"600000");
    platform::test::Pump();
    ASSERT_EQ(Pages().size(), before + 1);
    CIoViewKLine* kline = shownKLine();
    ASSERT_NE(kline, nullptr) << "the new page shows a K-line view";
    EXPECT_EQ(kline->GetMerchXml(), first);
    // The next code goes to the K-line view already open.
    frame->ShowMerchInActivePage(1, L"600004");
    platform::test::Pump();
    EXPECT_EQ(Pages().size(), before + 1);
    // The same pointer as before: the view was given the second code and not replaced by a new
    // one.
    EXPECT_EQ(shownKLine(), kline);
    EXPECT_EQ(kline->GetMerchXml(), second);
    // An unknown code opens nothing.
    frame->ShowMerchInActivePage(1, L"999999");
    EXPECT_EQ(Pages().size(), before + 1);
}
