// The page-name dialog (names refused or accepted, the page list, deleting a page and
// restoring a system page) and the display-text input dialog.
#include "common/DlgCfmName.h"
#include "common/DlgInputShowName.h"

#include "afx.h"
#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "../picture_checks.h"
#include "quotemodel/Language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace pt = platform::test;

namespace {

// Names the user's private folder. SetUp writes the pages there and gives the manager the same
// name, so both must use this constant.
const wchar_t kUser[] = L"namedlg";

// Turns wide text into UTF-8 for paths and test messages. The result is a copy, because the
// converter's buffer dies at the end of the statement.
std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

// Text of a dialog control, cut at 511 characters. The zeroed buffer gives an empty string when
// there is no such control.
std::wstring ItemText(HWND dlg, int id)
{
    wchar_t buf[512] = {};
    ::GetDlgItemTextW(dlg, id, buf, 512);
    return buf;
}

std::wstring WindowText(HWND h)
{
    wchar_t buf[512] = {};
    ::GetWindowTextW(h, buf, 512);
    return buf;
}

// Reads the list box in display order, so callers can check the sorting as well as the content. If
// the count fails with -1, the loop is skipped and the result is empty. LB_GETTEXT takes no buffer
// size, so item texts must stay under 256 characters.
std::vector<std::wstring> ListItems(HWND dlg)
{
    std::vector<std::wstring> out;
    HWND list = ::GetDlgItem(dlg, CDlgCfmName::IDC_LIST_CFM);
    const int n = int(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t buf[256] = {};
        ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
        out.emplace_back(buf);
    }
    return out;
}

// Selects the item as the user's click would (with the selection-change notice).
void SelectItem(HWND dlg, const std::wstring& text)
{
    HWND list = ::GetDlgItem(dlg, CDlgCfmName::IDC_LIST_CFM);
    // Starting at -1 searches the whole list from the top. Setting the selection by message raises
    // no LBN_SELCHANGE, so the notice is sent by hand below; without it the dialog would not
    // update its button. A failed assertion leaves this helper but not the calling test.
    const int i = int(::SendMessageW(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str())));
    ASSERT_GE(i, 0) << U8(CString(text.c_str()));
    ::SendMessageW(list, LB_SETCURSEL, i, 0);
    ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(CDlgCfmName::IDC_LIST_CFM, LBN_SELCHANGE), LPARAM(list));
}

// Sends the button's command straight to the dialog, so it works even on a disabled button. The
// call returns after the handler has finished, message boxes included, so the effects can be read
// on the next line.
void Click(HWND dlg, int id)
{
    ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(dlg, id)));
}

// Message boxes answered from a queue (IDOK when it is empty) and recorded.
struct BoxRecorder {
    struct Box {
        std::wstring text, caption;
        int type;
    };
    std::vector<Box> boxes;
    std::deque<int> answers;
    // The sink that was installed before; the destructor puts it back, so recorders may be nested
    // as long as they end in reverse order.
    app_services::TipsBoxSink old;
    BoxRecorder()
    {
        // The lambda holds this, so the recorder must stay at its address while it is installed.
        old = app_services::SetTipsBoxSink([this](HWND, std::wstring t, std::wstring c, int type, bool, std::wstring) {
            boxes.push_back({t, c, type});
            // The box is recorded before the answer is chosen, so a box with no queued answer
            // still counts. Queued answers are used in order: with {IDNO, IDYES} the first box
            // gets no and the second yes.
            if (answers.empty())
                return IDOK;
            int a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    ~BoxRecorder() { app_services::SetTipsBoxSink(old); }
};

struct ToastRecorder {
    std::vector<std::wstring> texts;
    app_services::ToastSink old;
    ToastRecorder()
    {
        old = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> t, int, bool, int, bool) {
            // The texts of a toast are appended one by one, so the size of this list counts texts
            // and not toasts.
            texts.insert(texts.end(), t.begin(), t.end());
        });
    }
    ~ToastRecorder() { app_services::SetToastSink(old); }
};

// Runs the modal loop with the hook driving the dialog once; a dialog still open after the
// hook is cancelled.
INT_PTR RunModal(CDialog& dlg, const std::function<void(HWND)>& drive)
{
    // Tells the first hook call from later ones. The first drives the dialog; a further call means
    // the dialog is still running, so it is ended with IDCANCEL. A refused name therefore shows up
    // as IDCANCEL from DoModal, while a dialog that the driver closed keeps its own result.
    bool driven = false;
    auto old = platform::ui::SetModalHook([&](HWND h) {
        if (driven) {
            ::EndDialog(h, IDCANCEL);
            return false;
        }
        driven = true;
        drive(h);
        return ::IsWindow(h) != FALSE;
    });
    INT_PTR r = dlg.DoModal();
    // The hook refers to local variables of this function, so the previous one must be back before
    // it returns.
    platform::ui::SetModalHook(std::move(old));
    return r;
}

class CfmNameDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Gives each test in the process a home folder of its own, such as cfmname-home-1 and then
        // cfmname-home-2. Leftovers of an earlier process with the same number are removed below.
        static int run = 0;
        home = fs::path(std::getenv("VEXA_TEST_HOME") ? std::getenv("VEXA_TEST_HOME") : "/tmp") /
               ("cfmname-home-" + std::to_string(++run));
        fs::remove_all(home);
        fs::create_directories(home);
        // The roots are changed before the folders are asked for, so any path built on them
        // already points at the test's home. The resource path is passed back as it was.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        systemDir = fs::path(U8(CCfmManager::GetSystemCfmFolder()));
        userDir = fs::path(U8(CPathFactory::GetPrivateWorkspacePath(kUser)));
        fs::remove_all(systemDir);  // the pages the program ships are not the test's
        fs::create_directories(systemDir);
        fs::create_directories(userDir);
        // System pages; the user has changed SysA and has pages of his own.
        WritePage(systemDir, "SysA", "系统甲");
        WritePage(systemDir, "SysB", "系统乙");
        // The last argument sets the secret flag, which keeps the page out of the dialog's list.
        WritePage(systemDir, "SysHidden", "隐藏系统页", 1);
        // Same file name as the system page, with fromSystem set: this is what makes SysA a user's
        // copy that can be restored, where MyPage can simply be deleted.
        WritePage(userDir, "SysA", "系统甲", 0, 1);
        WritePage(userDir, "MyPage", "我的页面");
        WritePage(userDir, "Second", "第二页");
        WritePage(userDir, "Secret", "秘密页", 1);
        // Done last, when all the page files are on disk, since nothing here asks for a rescan
        // afterwards.
        CCfmManager::Instance().SetUserFolder(kUser);
    }
    // The roots and the user folder are shared by the whole process, so they are reset before the
    // next test.
    void TearDown() override
    {
        CPathFactory::SetRootsForTest(L"", L"");
        CCfmManager::Instance().SetUserFolder(L"");
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(home, ignored);
        pt::Pump();
    }
    // Writes a minimal page file. The file name is the page's name, while showname is the text the
    // dialog lists; most tests depend on the two being different, as with MyPage and 我的页面. The
    // strings must already be UTF-8, as the header declares.
    static void WritePage(const fs::path& dir, const std::string& name, const std::string& show, int secret = 0,
                          int fromSystem = 0)
    {
        std::ofstream out(dir / (name + ".cfm"), std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            << "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"ChildFrame\" showname=\"" << show << "\" secret=\""
            << secret << "\" fromSystem=\"" << fromSystem
            << "\"><ChildFrame><PlexarView><IoViewManager/></PlexarView></ChildFrame></XMLDATA>\n";
    }
    // As a fixture member the application object exists before SetUp runs and until after
    // TearDown.
    CWinApp app{L"vexatest"};
    fs::path home, systemDir, userDir;
};

TEST_F(CfmNameDlgTest, NamesAreRefusedOrAccepted)
{
    // The refusals cover file extensions, reserved words, and clashes with existing pages by file
    // name or display name. Case is ignored (mypage meets MyPage), and a traditional spelling
    // meets the simplified display name. Outer spaces are trimmed, so a name of blanks counts as
    // empty.
    struct {
        const wchar_t* typed;
        bool accepted;
        const wchar_t* name;     // GetName() when accepted
        const wchar_t* message;  // the refusal's text, else null
    } cases[] = {
        {L"新页面", true, L"新页面", nullptr},
        {L"  新页面  ", true, L"新页面", nullptr},
        {L"abc.cfm", false, nullptr, L"[abc.cfm]与系统关键字或者已存在的页面文件名字冲突!\r\n请重新命名"},
        {L"mysystem", false, nullptr, L"[mysystem]与系统关键字或者已存在的页面文件名字冲突!\r\n请重新命名"},
        {L"默认页", false, nullptr, L"[默认页]与系统关键字或者已存在的页面文件名字冲突!\r\n请重新命名"},
        {L"x.wsp", false, nullptr, L"[x.wsp]与系统关键字或者已存在的页面文件名字冲突!\r\n请重新命名"},
        {L"mypage", false, nullptr, L"[mypage]与系统关键字或者已存在的页面文件名字冲突!\r\n请重新命名"},
        {L"系統乙", false, nullptr, L"[系統乙]与系统关键字或者已存在的页面文件名字冲突!\r\n请重新命名"},  // traditional display name
        {L"我的页面", false, nullptr, L"[我的页面]与系统关键字或者已存在的页面文件名字冲突!\r\n请重新命名"},
        {L"   ", false, nullptr, L"请输入页面名称"},
        {L"", false, nullptr, L"请输入页面名称"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(CString(c.typed)));
        BoxRecorder boxes;
        CDlgCfmName dlg(nullptr);
        // The window's state is collected inside the hook and checked after the loop, because the
        // handles are no longer valid once DoModal has returned.
        bool stayedOpen = false;
        std::pair<int, int> sel{-1, -1};
        HWND focus = nullptr, edit = nullptr;
        const INT_PTR r = RunModal(dlg, [&](HWND h) {
            edit = ::GetDlgItem(h, CDlgCfmName::IDC_EDIT_NAME);
            ::SetWindowTextW(edit, c.typed);
            Click(h, IDOK);
            stayedOpen = ::IsWindow(h) && ::IsWindowVisible(h);
            // EM_GETSEL packs the start of the selection into the low word and its end into the
            // high word, which is enough for names this short.
            DWORD s = DWORD(::SendMessageW(edit, EM_GETSEL, 0, 0));
            sel = {LOWORD(s), HIWORD(s)};
            focus = ::GetFocus();
        });
        if (c.accepted) {
            EXPECT_EQ(r, IDOK);
            EXPECT_EQ(std::wstring(dlg.GetName().GetString()), std::wstring(c.name));
            EXPECT_TRUE(boxes.boxes.empty());
        } else {
            // This result comes from RunModal cancelling on its second hook call; the refusal
            // itself leaves the dialog open.
            EXPECT_EQ(r, IDCANCEL);
            EXPECT_TRUE(stayedOpen);
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text, std::wstring(c.message));
            EXPECT_EQ(boxes.boxes[0].caption, L"错误");
            // An empty name gets the information icon, a clash the error icon.
            EXPECT_EQ(boxes.boxes[0].type, std::wstring(c.message) == L"请输入页面名称" ? int(MB_ICONINFORMATION)
                                                                                      : int(MB_ICONERROR));
            // The name is selected for correcting.
            EXPECT_EQ(focus, edit);
            EXPECT_EQ(sel.first, 0);
            // The whole text as typed is selected, not the trimmed one: three blanks give a
            // selection from 0 to 3.
            EXPECT_EQ(sel.second, int(std::wstring(c.typed).size()));
        }
    }
}

TEST_F(CfmNameDlgTest, ListShowsVisiblePagesUserOnlyFirst)
{
    std::vector<std::wstring> items;
    std::wstring button;
    // This and the selection below start with the value the test does not expect, so a hook that
    // never ran would be noticed.
    BOOL enabled = TRUE;
    int sel = 0;
    CDlgCfmName dlg(nullptr);
    RunModal(dlg, [&](HWND h) {
        items = ListItems(h);
        HWND b = ::GetDlgItem(h, CDlgCfmName::IDC_BTN_DELETE);
        button = WindowText(b);
        enabled = ::IsWindowEnabled(b);
        sel = int(::SendDlgItemMessageW(h, CDlgCfmName::IDC_LIST_CFM, LB_GETCURSEL, 0, 0));
    });
    // User-only pages (by name), then the system pages (SysA as the user's copy); hidden
    // pages of either kind never show.
    EXPECT_EQ(items, (std::vector<std::wstring>{L"我的页面", L"第二页", L"系统甲", L"系统乙"}));
    // Nothing is selected when the dialog opens, which is why the button shows its default caption
    // and is disabled.
    EXPECT_EQ(sel, LB_ERR);
    EXPECT_EQ(button, L"删除");
    EXPECT_FALSE(enabled);
}

TEST_F(CfmNameDlgTest, DeleteButtonFollowsTheSelection)
{
    struct {
        const wchar_t* item;
        const wchar_t* caption;
        bool enabled;
    } cases[] = {
        {L"我的页面", L"删除", true},  // the user's own page (display name differs from its name)
        {L"系统甲", L"恢复", true},    // the user's copy of a system page
        {L"系统乙", L"删除", false},   // a system page the user has not changed
    };
    for (const auto& c : cases) {
        std::wstring caption;
        BOOL enabled = FALSE;
        // A new dialog for each case, so the caption and state cannot be left over from the
        // previous selection.
        CDlgCfmName dlg(nullptr);
        RunModal(dlg, [&](HWND h) {
            SelectItem(h, c.item);
            HWND b = ::GetDlgItem(h, CDlgCfmName::IDC_BTN_DELETE);
            caption = WindowText(b);
            enabled = ::IsWindowEnabled(b);
        });
        EXPECT_EQ(caption, std::wstring(c.caption)) << U8(CString(c.item));
        EXPECT_EQ(bool(enabled), c.enabled) << U8(CString(c.item));
    }
}

TEST_F(CfmNameDlgTest, DeletingTheUsersOwnPage)
{
    BoxRecorder boxes;
    // The first click is answered no and the second yes, so one run shows both outcomes.
    boxes.answers = {IDNO, IDYES};
    std::vector<std::wstring> afterNo, afterYes;
    CDlgCfmName dlg(nullptr);
    RunModal(dlg, [&](HWND h) {
        SelectItem(h, L"我的页面");
        Click(h, CDlgCfmName::IDC_BTN_DELETE);  // answered no: nothing happens
        afterNo = ListItems(h);
        // The item is not selected again: after a no the selection must still be there for this
        // click to ask once more.
        Click(h, CDlgCfmName::IDC_BTN_DELETE);
        afterYes = ListItems(h);
    });
    ASSERT_EQ(boxes.boxes.size(), 2u);
    // The question names the page by its file name, although the list shows the display name.
    EXPECT_EQ(boxes.boxes[0].text, L"确认删除页面: MyPage");
    EXPECT_EQ(boxes.boxes[0].caption, L"提示");
    // The second button is the default, so pressing Enter at once does not delete the page.
    EXPECT_EQ(boxes.boxes[0].type, int(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(afterNo.size(), 4u);
    EXPECT_EQ(afterYes, (std::vector<std::wstring>{L"第二页", L"系统甲", L"系统乙"}));
    EXPECT_FALSE(fs::exists(userDir / "MyPage.cfm"));
    EXPECT_TRUE(fs::exists(userDir / "Second.cfm"));
    // The manager must have dropped the page as well as the file. The null argument asks whether
    // the page exists without fetching its details.
    EXPECT_FALSE(CCfmManager::Instance().QueryCfm(L"MyPage", nullptr));
}

TEST_F(CfmNameDlgTest, RestoringASystemPageDropsTheUsersCopy)
{
    BoxRecorder boxes;
    boxes.answers = {IDYES};
    std::vector<std::wstring> items;
    std::wstring caption;
    BOOL enabled = TRUE;
    CDlgCfmName dlg(nullptr);
    RunModal(dlg, [&](HWND h) {
        // The list entry stands for the user's copy here, so the same button restores instead of
        // deleting.
        SelectItem(h, L"系统甲");
        Click(h, CDlgCfmName::IDC_BTN_DELETE);
        items = ListItems(h);
        HWND b = ::GetDlgItem(h, CDlgCfmName::IDC_BTN_DELETE);
        caption = WindowText(b);
        enabled = ::IsWindowEnabled(b);
    });
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, L"确认恢复页面: SysA\r\n确认将丢弃您以前对该页面所做的修改！");
    EXPECT_FALSE(fs::exists(userDir / "SysA.cfm"));
    // Restoring removes the user's file and leaves the system's, which then becomes the page in
    // use.
    EXPECT_TRUE(fs::exists(systemDir / "SysA.cfm"));
    // The list shows the system page again, now without a user copy.
    EXPECT_EQ(items, (std::vector<std::wstring>{L"我的页面", L"第二页", L"系统甲", L"系统乙"}));
    // With the copy gone, SysA is in the same state as the unchanged SysB: default caption and a
    // disabled button.
    EXPECT_EQ(caption, L"删除");
    EXPECT_FALSE(enabled);
    T_CfmFileInfo info;
    ASSERT_TRUE(CCfmManager::Instance().QueryCfm(L"SysA", &info));
    // Shows that the manager now answers with the system page and not with a remembered entry for
    // the user's copy.
    EXPECT_EQ(info.m_bSystem, 1);
}

TEST_F(CfmNameDlgTest, UnchangedSystemPageCannotBeDeleted)
{
    BoxRecorder boxes;
    CDlgCfmName dlg(nullptr);
    RunModal(dlg, [&](HWND h) {
        SelectItem(h, L"系统乙");
        // The handler has to make its own check, since a command can arrive without the button
        // being usable.
        Click(h, CDlgCfmName::IDC_BTN_DELETE);  // the command itself, the button being disabled
    });
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // No question is asked in this case; the box is a plain notice, and its file name SysB differs
    // from the selected text.
    EXPECT_EQ(boxes.boxes[0].text, L"不能删除或者恢复工作页面: SysB");
    EXPECT_EQ(boxes.boxes[0].caption, L"提示");
    EXPECT_EQ(boxes.boxes[0].type, int(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_TRUE(fs::exists(systemDir / "SysB.cfm"));
}

TEST_F(CfmNameDlgTest, PageGoneFromTheManagerCountsAsNoSelection)
{
    BoxRecorder boxes;
    std::wstring caption;
    BOOL enabled = TRUE;
    CDlgCfmName dlg(nullptr);
    RunModal(dlg, [&](HWND h) {
        // The page disappears while the dialog is open. The list was filled earlier and still
        // shows the item, so it can be selected although the manager no longer knows it.
        fs::remove(userDir / "Second.cfm");
        CCfmManager::Instance().RescanCfmFiles();
        SelectItem(h, L"第二页");
        HWND b = ::GetDlgItem(h, CDlgCfmName::IDC_BTN_DELETE);
        caption = WindowText(b);
        enabled = ::IsWindowEnabled(b);
        Click(h, CDlgCfmName::IDC_BTN_DELETE);
    });
    EXPECT_EQ(caption, L"删除");
    EXPECT_FALSE(enabled);
    // The click must end quietly, with neither a question nor a refusal.
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CfmNameDlgTest, RenderedInBothSkins)
{
    const int old = CSkinManager::GetSkinType();
    for (int skin : {0, 1}) {
        // The dialog is constructed after the switch, so it starts out in the skin under test.
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        bool written = false;
        CDlgCfmName dlg(nullptr);
        RunModal(dlg, [&](HWND h) {
            ::SetDlgItemTextW(h, CDlgCfmName::IDC_EDIT_NAME, L"我的新页面");
            SelectItem(h, L"系统甲");
            // Lets pending paint messages run before the picture is taken.
            pt::Pump();
            written = picture::SavedWithItsTexts(h, skin ? "cfmname_white.png" : "cfmname_black.png");
        });
        EXPECT_TRUE(written);
    }
    CSkinManager::Ins()->ChangeSkinType(old, CString(), false);
}

// ---- CDlgInputShowName ----

class InputShowNameTest : public ::testing::Test {
protected:
    CWinApp app{L"vexatest"};
};

TEST_F(InputShowNameTest, TemplateTextsWhenNoneAreGiven)
{
    std::wstring caption, prompt, text;
    // The hook is set directly because DoInput makes its own dialog, and RunModal needs one to be
    // passed in. It ends the dialog in its first call.
    auto old = platform::ui::SetModalHook([&](HWND h) {
        caption = WindowText(h);
        prompt = ItemText(h, CDlgInputShowName::IDC_STATIC_PROMPT);
        text = ItemText(h, CDlgInputShowName::IDC_EDIT_TEXT);
        ::EndDialog(h, IDCANCEL);
        return false;
    });
    CString value;
    // Empty prompt and caption arguments leave the texts of the dialog template in place. The
    // value is empty too, so the edit starts empty.
    EXPECT_EQ(CDlgInputShowName::DoInput(value, L"", L""), IDCANCEL);
    platform::ui::SetModalHook(std::move(old));
    EXPECT_EQ(caption, L"显示字串");
    EXPECT_EQ(prompt, L"请输入显示字串");
    EXPECT_EQ(text, L"");
}

TEST_F(InputShowNameTest, TemplateTextsFollowTheInterfaceScript)
{
    CLanguage& language = CLanguage::GetInistance();
    const E_LanguageType before = language.GetLanguageType();
    // Must come before DoInput, as the texts are read while the dialog is open. The old language
    // is restored before the checks.
    language.SetLanguageType(ELTTraditionalChinese);
    std::wstring caption, prompt;
    auto old = platform::ui::SetModalHook([&](HWND h) {
        caption = WindowText(h);
        prompt = ItemText(h, CDlgInputShowName::IDC_STATIC_PROMPT);
        ::EndDialog(h, IDCANCEL);
        return false;
    });
    CString value;
    CDlgInputShowName::DoInput(value, L"", L"");
    platform::ui::SetModalHook(std::move(old));
    language.SetLanguageType(before);
    EXPECT_EQ(caption, L"顯示字串");
    EXPECT_EQ(prompt, L"請輸入顯示字串");
}

TEST_F(InputShowNameTest, CallerTextsAndResult)
{
    struct {
        // A text of two blanks is accepted and returned untrimmed, unlike in the page-name dialog.
        // After a cancel the caller's string keeps its old value.
        const wchar_t* typed;  // null: cancel
        int result;
        const wchar_t* after;
    } cases[] = {{L"新名字", IDOK, L"新名字"}, {L"  ", IDOK, L"  "}, {nullptr, IDCANCEL, L"原名"}};
    for (const auto& c : cases) {
        std::wstring caption, prompt, initial;
        auto old = platform::ui::SetModalHook([&](HWND h) {
            caption = WindowText(h);
            prompt = ItemText(h, CDlgInputShowName::IDC_STATIC_PROMPT);
            initial = ItemText(h, CDlgInputShowName::IDC_EDIT_TEXT);
            if (c.typed) {
                ::SetDlgItemTextW(h, CDlgInputShowName::IDC_EDIT_TEXT, c.typed);
                Click(h, IDOK);
            } else {
                Click(h, IDCANCEL);
            }
            return false;
        });
        CString value(L"原名");
        // The prompt comes before the caption, and the value serves as both the initial text and
        // the result.
        EXPECT_EQ(CDlgInputShowName::DoInput(value, L"请输入栏目名称", L"修改名称"), c.result);
        platform::ui::SetModalHook(std::move(old));
        EXPECT_EQ(caption, L"修改名称");
        EXPECT_EQ(prompt, L"请输入栏目名称");
        EXPECT_EQ(initial, L"原名");
        EXPECT_EQ(std::wstring(value.GetString()), std::wstring(c.after));
    }
}

TEST_F(InputShowNameTest, EmptyTextIsRefusedWithAToast)
{
    ToastRecorder toasts;
    bool stayedOpen = false;
    auto old = platform::ui::SetModalHook([&](HWND h) {
        ::SetDlgItemTextW(h, CDlgInputShowName::IDC_EDIT_TEXT, L"");
        Click(h, IDOK);
        // The dialog must still be visible after OK; the hook then ends it, so the IDCANCEL below
        // is the hook's and not the dialog's answer.
        stayedOpen = ::IsWindowVisible(h) != FALSE;
        ::EndDialog(h, IDCANCEL);
        return false;
    });
    CString value(L"旧");
    EXPECT_EQ(CDlgInputShowName::DoInput(value, L"", L""), IDCANCEL);
    platform::ui::SetModalHook(std::move(old));
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(toasts.texts.size(), 1u);
    EXPECT_EQ(toasts.texts[0], L"您不能输入空的字串！");
    // The refused empty text must not have been written to the caller's string.
    EXPECT_EQ(value, CString(L"旧"));
}

TEST(InputShowNameCreation, IsDynamicallyCreatable)
{
    // Creates the dialog from its runtime class alone, which needs a constructor without
    // arguments. The object is deleted through CObject, whose destructor is virtual.
    CObject* p = RUNTIME_CLASS(CDlgInputShowName)->CreateObject();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CDialogEx)));
    delete p;
}

} // namespace
