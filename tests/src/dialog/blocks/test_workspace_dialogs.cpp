// The workspace dialogs over folders of the test's own: which file opens and how its kind
// is checked (the file never renamed), putting a workspace back to its public copy, and the
// name dialog's refusals, overwriting and deleting.
#include "dialog/blocks/DlgWorkSpaceSet.h"

#include "commonlib/PathFactory.h"
#include "ctrlpack/SkinManager.h"
#include "dlg_support.h"
#include "picture_checks.h"

#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <array>
#include <sstream>

namespace fs = std::filesystem;
using namespace wsptest;

namespace {

using Set = CDlgWorkSpaceSet;
using Name = CDlgWspName;

// The set dialog with the frame's part recorded.
class CSetDlg : public CDlgWorkSpaceSet {
public:
    // The frame's calls in the order they came. Tests compare the whole list, so a missing,
    // repeated or swapped step fails just as a wrong file name does.
    std::vector<std::string> m_log;
    std::vector<std::string> m_seenFiles;  // the folder's file names when a workspace was read

protected:
    // The three overrides record the call and do not call the base class, so no real pages are
    // needed behind the dialog.
    void SaveAndCloseAllPages() override { m_log.push_back("close-all"); }
    // Lists the folder during the read itself, because a file renamed for the read and renamed
    // back afterwards would leave no trace once the dialog has ended. It reports success, so a
    // test that ends in failure got it from the dialog's own checks.
    bool RestoreWorkspace(const CString& StrPath) override
    {
        // The file name alone is logged. The folder differs from run to run and could not stand in
        // an expected list.
        m_log.push_back("read " + fs::path(std::string(CW2A(StrPath, CP_UTF8))).filename().string());
        for (const auto& e : fs::directory_iterator(fs::path(std::string(CW2A(StrPath, CP_UTF8))).parent_path()))
            m_seenFiles.push_back(e.path().filename().string());
        return true;
    }
    // Logs the name of the element the dialog hands over, or "-" for null. With the files made by
    // Write, the expected entry is "view IoViewManager": the child element, not the XMLDATA root.
    bool ApplyViewTemplate(TiXmlElement* pElement) override
    {
        m_log.push_back(std::string("view ") + (pElement ? pElement->Value() : "-"));
        return true;
    }
};

// Reads the bytes unchanged, line ends included. A missing file gives an empty string and no
// error, so two missing files would compare equal; tests that compare contents also count the
// files or check that they exist.
std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gives each test a fresh home with a user folder and points the path factory at it. The roots are
// global to the process, so SetUp and TearDown must stay paired.
class WorkspaceDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side apart, and the counter does so
        // for tests within one process: the first test of process 4242 gets wspdlg-home-4242-1.
        static int run = 0;
        home = fs::path(std::getenv("VEXA_TEST_HOME") ? std::getenv("VEXA_TEST_HOME") : "/tmp") /
               ("wspdlg-home-" + std::to_string(::getpid()) + "-" + std::to_string(++run));
        // Process ids come round again, so a run that broke off may have left a folder of this
        // very name.
        fs::remove_all(home);
        fs::create_directories(home);
        // The roots are set before the public folder is asked for, because the lines below delete
        // and recreate whatever path comes back. The resource path is passed back as it stands, so
        // only the first root changes.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        publicDir = fs::path(std::string(CW2A(CPathFactory::GetPublicWorkspacePath(), CP_UTF8)));
        userDir = home / "user-wsp";
        fs::remove_all(publicDir);
        fs::create_directories(publicDir);
        fs::create_directories(userDir);
    }
    void TearDown() override
    {
        CPathFactory::SetRootsForTest(L"", L"");
        std::error_code ignored;
        // The overload with an error code does not throw, so a file that cannot be removed does
        // not fail a test that has passed.
        fs::remove_all(home, ignored);
        pt::Pump();
    }
    // Writes a small well-formed file whose data attribute names its kind, the value the opening
    // test varies. The extra text goes into the start tag right after a closing quote, so it must
    // begin with a space, as in ' FileShowName="mine"'.
    static void Write(const fs::path& p, const std::string& data, const std::string& extra = "")
    {
        std::ofstream out(p, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA version=\"2.0\" app=\"plexar\" data=\"" << data
            << "\"" << extra << "><IoViewManager/></XMLDATA>\n";
    }
    // Goes through UTF-8 in both directions, matching the conversions in CSetDlg, so that paths
    // compare equal as strings.
    CString U(const fs::path& p) const { return CString(CA2W(p.string().c_str(), CP_UTF8)); }
    // Workspace entries: (file, caption, version).
    std::vector<T_WspFileInfo> Entries(const std::vector<std::array<std::string, 3>>& rows)
    {
        std::vector<T_WspFileInfo> v;
        for (const auto& r : rows) {
            T_WspFileInfo info;
            info.m_StrPath = U(userDir / r[0]);
            // The title is the file name without its extension: old.wsp gives "old", which the
            // name test then types as a name to be refused.
            info.m_StrTitle = U(fs::path(r[0]).stem());
            info.m_StrShowName = CString(CA2W(r[1].c_str(), CP_UTF8));
            info.m_StrVersion = CString(CA2W(r[2].c_str(), CP_UTF8));
            v.push_back(info);
        }
        return v;
    }
    // Paths and captions belong together by position, so both lists need the same length and
    // order: with {a.wsp, b.wsp} and {甲, 乙}, choosing 乙 means b.wsp. The files need not exist,
    // which the missing-file case relies on.
    void Fill(CDlgWorkSpaceSet& dlg, const std::vector<std::string>& files, const std::vector<std::wstring>& captions)
    {
        CStringArray paths, caps;
        for (const auto& f : files)
            paths.Add(U(userDir / f));
        for (const auto& c : captions)
            caps.Add(c.c_str());
        dlg.SetFileLists(paths, caps);
    }
    CWinApp app{L"vexatest"};
    fs::path home, publicDir, userDir;
};

}  // namespace

// In each case a.wsp is the current workspace and the user picks b.wsp and presses OK. The rows
// vary the dialog's kind and what b.wsp holds.
TEST_F(WorkspaceDialogs, OpeningReadsTheFileInPlaceByKind)
{
    // A file that cannot be opened is found out before the open pages close: they stay as they
    // were, the user is told and the dialog stays for another choice.
    struct {
        const char* why;
        int kind;
        const char* data;  // null: a file that does not parse
        bool exists;
        std::vector<std::string> log;
        std::vector<std::wstring> toasts;
        bool current;  // the file became the current workspace
        // Whether OK closes the dialog. Rows that leave it out expect it to close; the refused
        // ones give false.
        bool ends = true;
    } cases[] = {
        {"workspace", Set::kKindWorkspace, "WorkSpace", true, {"close-all", "read b.wsp"}, {}, true},
        {"other case", Set::kKindWorkspace, "workspace", true, {"close-all", "read b.wsp"}, {}, true},
        {"view template as workspace", Set::kKindWorkspace, "IoViewManger", true, {},
         {L"文件解析出错,请选择其他工作区文件!"}, false, false},
        {"does not parse", Set::kKindWorkspace, nullptr, true, {}, {L"文件解析出错,请选择其他工作区文件!"}, false,
         false},
        {"missing file", Set::kKindWorkspace, "WorkSpace", false, {}, {L"您所查看的页面文件不存在!"}, false, false},
        {"view template", Set::kKindViewTemplate, "ioviewmanger", true, {"view IoViewManager"}, {}, false},
        {"workspace as view template", Set::kKindViewTemplate, "WorkSpace", true, {},
         {L"文件解析出错,请选择其他视图组合文件!"}, false, false},
        {"page template", Set::kKindPageTemplate, "ChildFrame", true, {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The folder is made anew for each case, since the file count below must not include what
        // an earlier case wrote.
        fs::remove_all(userDir);
        fs::create_directories(userDir);
        Write(userDir / "a.wsp", "WorkSpace");
        if (c.exists && c.data)
            Write(userDir / "b.wsp", c.data);
        // The data attribute names the right kind but the text breaks off inside the next tag, so
        // a check that merely looked for the attribute would accept this file.
        if (c.exists && !c.data)
            std::ofstream(userDir / "b.wsp", std::ios::binary) << "<?xml version=\"1.0\"?>\n<XMLDATA data=\"WorkSpace\"><Io";
        const std::string before = c.exists ? Slurp(userDir / "b.wsp") : "";
        ToastRecorder toasts;
        CSetDlg dlg;
        Fill(dlg, {"a.wsp", "b.wsp"}, {L"甲", L"乙"});
        dlg.SetKind(c.kind);
        dlg.SetCurrentWorkspacePath(U(userDir / "a.wsp"));
        bool stillOpen = false;
        const INT_PTR r = RunModal(
            dlg,
            [&](HWND h) {
                SelectItem(h, Set::IDC_LIST, L"乙");
                Click(h, IDOK);
            },
            &stillOpen);
        // A refused choice leaves the dialog open when the script ends, and the run then yields
        // IDCANCEL. Result and stillOpen are therefore both checked against the same flag.
        EXPECT_EQ(r, c.ends ? IDOK : IDCANCEL);
        EXPECT_EQ(stillOpen, !c.ends);
        EXPECT_EQ(dlg.m_log, c.log);
        EXPECT_EQ(toasts.texts, c.toasts);
        EXPECT_EQ(dlg.GetCurrentWorkspacePath() == U(userDir / "b.wsp"), c.current);
        // The file keeps its name and content; nothing else appears beside it.
        if (c.exists) {
            EXPECT_EQ(Slurp(userDir / "b.wsp"), before);
        }
        // a.wsp and b.wsp make 2, or 1 when b.wsp was never written, so a backup or temporary copy
        // left behind raises the count.
        EXPECT_EQ(std::distance(fs::directory_iterator(userDir), fs::directory_iterator()), c.exists ? 2 : 1);
        // Holds names only in cases that reached RestoreWorkspace; in the others the loop has
        // nothing to check.
        for (const auto& f : dlg.m_seenFiles)
            EXPECT_TRUE(f == "a.wsp" || f == "b.wsp") << f;
    }
}

TEST_F(WorkspaceDialogs, OpeningSelectsTheCurrentWorkspaceWithRestoreDisabled)
{
    Write(userDir / "a.wsp", "WorkSpace");
    Write(userDir / "b.wsp", "WorkSpace");
    Write(publicDir / "b.wsp", "WorkSpace");  // b has a public copy
    struct {
        int kind;
        const wchar_t* caption;
        // The list index counted from 0: b.wsp is the second entry, so 1. The value -1 is LB_ERR,
        // no selection, expected for the kinds other than workspace even though a current path is
        // set.
        int sel;
    } cases[] = {{Set::kKindWorkspace, L"所有工作区文件", 1},
                 {Set::kKindPageTemplate, L"所有页面模板文件", -1},
                 {Set::kKindViewTemplate, L"所有视图模板文件", -1},
                 {Set::kKindNone, L"版面文件", -1}};
    for (const auto& c : cases) {
        std::wstring caption;
        // Starts at a value no row expects, so a script that never ran cannot pass. The first two
        // flags below likewise start opposite to what is expected.
        int sel = -2;
        bool restoreAtOpening = true, restoreAfterA = true, restoreAfterB = false;
        CSetDlg dlg;
        Fill(dlg, {"a.wsp", "b.wsp"}, {L"甲", L"乙"});
        dlg.SetKind(c.kind);
        dlg.SetCurrentWorkspacePath(U(userDir / "b.wsp"));
        RunModal(dlg, [&](HWND h) {
            caption = WindowText(h);
            sel = int(::SendDlgItemMessageW(h, Set::IDC_LIST, LB_GETCURSEL, 0, 0));
            // Must be read before the script selects anything. For a workspace, 乙 is already
            // selected and has a public copy, yet the button is still disabled; it becomes enabled
            // when 乙 is selected again below.
            restoreAtOpening = Enabled(h, Set::IDC_BTN_RESTORE);
            SelectItem(h, Set::IDC_LIST, L"甲");
            restoreAfterA = Enabled(h, Set::IDC_BTN_RESTORE);
            SelectItem(h, Set::IDC_LIST, L"乙");
            restoreAfterB = Enabled(h, Set::IDC_BTN_RESTORE);
        });
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(sel, c.sel);
        EXPECT_FALSE(restoreAtOpening);
        EXPECT_FALSE(restoreAfterA);  // no public copy of a.wsp
        EXPECT_EQ(restoreAfterB, c.kind == Set::kKindWorkspace);
    }
}

TEST_F(WorkspaceDialogs, RestoreDefaultReplacesTheFileWithItsPublicCopy)
{
    // The two copies differ only in FileShowName, which is enough for the byte comparison to tell
    // which one is in the user folder.
    Write(userDir / "b.wsp", "WorkSpace", " FileShowName=\"mine\"");
    Write(publicDir / "b.wsp", "WorkSpace", " FileShowName=\"public\"");
    CSetDlg dlg;
    Fill(dlg, {"b.wsp"}, {L"乙"});
    dlg.SetKind(Set::kKindWorkspace);
    const INT_PTR r = RunModal(dlg, [&](HWND h) {
        SelectItem(h, Set::IDC_LIST, L"乙");
        Click(h, Set::IDC_BTN_RESTORE);
    });
    // IDCANCEL does not mean that the restore failed: the copied content and the log below show
    // that it was carried out and the file read.
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(Slurp(userDir / "b.wsp"), Slurp(publicDir / "b.wsp"));
    EXPECT_EQ(dlg.m_log, (std::vector<std::string>{"close-all", "read b.wsp"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(userDir), fs::directory_iterator()), 1);
}

TEST_F(WorkspaceDialogs, RestoreDefaultFromAPublicCopyThatDoesNotParseChangesNothing)
{
    Write(userDir / "b.wsp", "WorkSpace", " FileShowName=\"mine\"");
    // The start tag is never closed, so parsing fails although the kind can be read in the text.
    std::ofstream(publicDir / "b.wsp", std::ios::binary) << "<XMLDATA data=\"WorkSpace\"";
    const std::string mine = Slurp(userDir / "b.wsp");
    ToastRecorder toasts;
    CSetDlg dlg;
    Fill(dlg, {"b.wsp"}, {L"乙"});
    dlg.SetKind(Set::kKindWorkspace);
    bool stillOpen = false;
    RunModal(
        dlg,
        [&](HWND h) {
            SelectItem(h, Set::IDC_LIST, L"乙");
            Click(h, Set::IDC_BTN_RESTORE);
        },
        &stillOpen);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Slurp(userDir / "b.wsp"), mine);
    // An empty log shows that the public copy was found bad before the open pages were closed, not
    // just before the file was replaced.
    EXPECT_TRUE(dlg.m_log.empty());
    EXPECT_EQ(toasts.texts, std::vector<std::wstring>{L"文件解析出错,请选择其他工作区文件!"});
}

TEST_F(WorkspaceDialogs, NameDialogListsNewFormatEntriesInOrder)
{
    std::vector<std::wstring> items;
    HWND focus = nullptr, edit = nullptr;
    Name dlg;
    // The entry to be left out, version 100.3, stands between two that are kept, 2.0 and 2.1, so
    // the test sees both the filtering and that the order of the rest is unchanged.
    dlg.SetEntries(Entries({{"a.wsp", "甲", "2.0"}, {"old.wsp", "旧版", "100.3"}, {"c.wsp", "丙", "2.1"}}));
    RunModal(dlg, [&](HWND h) {
        items = ListItems(h, Name::IDC_LIST);
        focus = ::GetFocus();
        edit = ::GetDlgItem(h, Name::IDC_EDIT_NAME);
    });
    EXPECT_EQ(items, (std::vector<std::wstring>{L"甲", L"丙"}));
    EXPECT_EQ(focus, edit);
}

TEST_F(WorkspaceDialogs, NameDialogRefusesOrAcceptsNames)
{
    // 21 characters, one over the limit. Its first 20 are accepted in the table below, so the
    // limit counts characters and not UTF-8 bytes, of which those 20 take 60.
    const std::wstring kTooLong = L"一二三四五六七八九十一二三四五六七八九十一";
    struct {
        std::wstring typed;
        const wchar_t* toast;  // null: accepted
        // The name expected after acceptance. Null in an accepted row means the typed text comes
        // back unchanged; the first row gives it because the surrounding spaces are trimmed.
        const wchar_t* name;
    } cases[] = {
        {L"  我的工作区 ", nullptr, L"我的工作区"},
        {kTooLong.substr(0, 20), nullptr, nullptr},
        {kTooLong, L"名称过长!", nullptr},
        {L"   ", L"名称不能为空!", nullptr},
        {L"我的默认布局", L"名称中包含系统关键字,请重新命名!", nullptr},
        {L"a.wspx", L"名称中包含系统关键字,请重新命名!", nullptr},
        {L"x.cfm", L"名称中包含系统关键字,请重新命名!", nullptr},
        {L"mysystem1", L"名称中包含系统关键字,请重新命名!", nullptr},
        {L"System", nullptr, L"System"},        // the words are compared with their case
        {L"old", L"名称中包含系统关键字,请重新命名!", nullptr},   // an old entry's file title
        {L"旧版", L"名称中包含系统关键字,请重新命名!", nullptr},  // an old entry's caption
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(c.typed));
        ToastRecorder toasts;
        bool stillOpen = false;
        Name dlg;
        dlg.SetEntries(Entries({{"a.wsp", "甲", "2.0"}, {"old.wsp", "旧版", "100.3"}}));
        const INT_PTR r = RunModal(
            dlg,
            [&](HWND h) {
                ::SetDlgItemTextW(h, Name::IDC_EDIT_NAME, c.typed.c_str());
                Click(h, IDOK);
            },
            &stillOpen);
        if (c.toast) {
            EXPECT_TRUE(stillOpen);
            EXPECT_EQ(toasts.texts, (std::vector<std::wstring>{c.toast}));
            EXPECT_EQ(dlg.GetFlags() & Name::kFlagNameAccepted, 0);
        } else {
            EXPECT_EQ(r, IDOK);
            EXPECT_TRUE(toasts.texts.empty());
            EXPECT_EQ(std::wstring(dlg.GetName().GetString()), c.name ? std::wstring(c.name) : c.typed);
            // An accepted name that matches no listed entry leaves this path empty, which tells
            // the caller that there is no file to replace.
            EXPECT_TRUE(dlg.GetFileToOverwrite().IsEmpty());
            EXPECT_EQ(dlg.GetFlags() & Name::kFlagNameAccepted, Name::kFlagNameAccepted);
        }
    }
}

TEST_F(WorkspaceDialogs, NameDialogOverwritesAListedFileOnlyWhenAgreed)
{
    struct {
        const char* why;
        // Chooses between the two ways to name an existing file, typing it or double-clicking it
        // in the list. Each has its own question text.
        bool dblclk;
        const wchar_t* typed;
        int answer;
        INT_PTR result;
        const wchar_t* question;
        bool overwrite;
    } cases[] = {
        {"typed in other case, yes", false, L"MyWork", IDYES, IDOK, L"此文件已存在,是否覆盖?", true},
        {"typed, no", false, L"mywork", IDNO, IDCANCEL, L"此文件已存在,是否覆盖?", false},
        {"double click, yes", true, nullptr, IDYES, IDOK, L"是否覆盖本文件?", true},
        {"double click, no", true, nullptr, IDNO, IDCANCEL, L"是否覆盖本文件?", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Write(userDir / "mywork.wsp", "WorkSpace");
        BoxRecorder boxes;
        boxes.answers = {c.answer};
        bool stillOpen = false;
        std::wstring editText;
        Name dlg;
        dlg.SetEntries(Entries({{"a.wsp", "甲", "2.0"}, {"mywork.wsp", "mywork", "2.0"}}));
        const INT_PTR r = RunModal(
            dlg,
            [&](HWND h) {
                if (c.dblclk) {
                    SelectItem(h, Name::IDC_LIST, L"mywork");
                    DblClk(h, Name::IDC_LIST);
                } else {
                    ::SetDlgItemTextW(h, Name::IDC_EDIT_NAME, c.typed);
                    Click(h, IDOK);
                }
                // Read inside the script, while the edit control still exists. It is checked only
                // for an agreed double click, which must have copied the caption into the edit.
                editText = WindowText(::GetDlgItem(h, Name::IDC_EDIT_NAME));
            },
            &stillOpen);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(stillOpen, c.result != IDOK);
        // Stops the test here if no question came up, since the lines below index the first box.
        // Exactly one also means that an agreed overwrite is not asked about twice.
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, c.question);
        EXPECT_EQ(boxes.boxes[0].type, int(MB_YESNO));
        EXPECT_EQ(dlg.GetFileToOverwrite(), c.overwrite ? U(userDir / "mywork.wsp") : CString());
        if (c.dblclk && c.overwrite) {
            EXPECT_EQ(editText, L"mywork");
        }
        // The file stays until the frame writes the new workspace over it.
        EXPECT_TRUE(fs::exists(userDir / "mywork.wsp"));
    }
}

TEST_F(WorkspaceDialogs, NameDialogDeletesFilesButNotTheCurrentOne)
{
    struct {
        const char* why;
        const wchar_t* select;  // null: none
        int answer;
        const wchar_t* toast;
        const wchar_t* question;
        bool aLeft, bLeft;
    } cases[] = {
        {"no selection", nullptr, IDYES, L"请选中需要删除的工作区文件", nullptr, true, true},
        {"the current one", L"乙", IDYES, L"不能删除当前正在使用的工作区文件", nullptr, true, true},
        {"declined", L"甲", IDNO, nullptr, L"确认删除文件: 甲 ?", true, true},
        {"agreed", L"甲", IDYES, nullptr, L"确认删除文件: 甲 ?", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Both files are written again for each case, so no row depends on what another one
        // deleted.
        Write(userDir / "a.wsp", "WorkSpace");
        Write(userDir / "b.wsp", "WorkSpace");
        ToastRecorder toasts;
        BoxRecorder boxes;
        boxes.answers = {c.answer};
        std::vector<std::wstring> items;
        Name dlg;
        dlg.SetEntries(Entries({{"a.wsp", "甲", "2.0"}, {"b.wsp", "乙", "2.0"}}));
        dlg.SetCurrentWorkspacePath(U(userDir / "B.WSP"));  // compared without case
        const INT_PTR r = RunModal(dlg, [&](HWND h) {
            if (c.select)
                SelectItem(h, Name::IDC_LIST, c.select);
            Click(h, Name::IDC_BTN_DELETE);
            items = ListItems(h, Name::IDC_LIST);
            // Every case ends with Cancel, so the result is the same throughout, and a deletion
            // shows only in the flags, the folder and the list.
            Click(h, IDCANCEL);
        });
        EXPECT_EQ(r, IDCANCEL);
        EXPECT_EQ(toasts.texts, c.toast ? std::vector<std::wstring>{c.toast} : std::vector<std::wstring>{});
        // The two refused rows must show their toast without asking, hence zero boxes there and
        // one in the others.
        ASSERT_EQ(boxes.boxes.size(), c.question ? 1u : 0u);
        if (c.question) {
            EXPECT_EQ(boxes.boxes[0].text, c.question);
        }
        EXPECT_EQ(fs::exists(userDir / "a.wsp"), c.aLeft);
        EXPECT_EQ(fs::exists(userDir / "b.wsp"), c.bLeft);
        EXPECT_EQ(items.size(), c.aLeft ? 2u : 1u);
        // Cancel after a deletion tells the caller to read the list again.
        EXPECT_EQ((dlg.GetFlags() & Name::kFlagFileDeleted) != 0, !c.aLeft);
    }
}

TEST_F(WorkspaceDialogs, RenderedInBothSkins)
{
    Write(userDir / "a.wsp", "WorkSpace");
    // The skin is shared by the whole process. It is kept here and put back at the end, and the
    // check in the loop is an EXPECT so that a failure still reaches that line.
    const int old = CSkinManager::GetSkinType();
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const std::string suffix = skin ? "_white.png" : "_black.png";
        bool written[2] = {false, false};
        CSetDlg set;
        // b.wsp is not on disk here; the list shows the captions it is given, and nothing is
        // opened.
        Fill(set, {"a.wsp", "b.wsp"}, {L"我的工作区", L"交易布局"});
        set.SetKind(Set::kKindWorkspace);
        set.SetCurrentWorkspacePath(U(userDir / "a.wsp"));
        RunModal(set, [&](HWND h) {
            // Lets waiting paint messages run first, so the picture is taken of a drawn dialog.
            pt::Pump();
            // The picture needs the live window, so it is saved inside the script and only the
            // outcome is carried out to the check below.
            written[0] = bool(picture::SavedWithItsTexts(h, "workspace_set" + suffix));
        });
        Name name;
        name.SetEntries(Entries({{"a.wsp", "我的工作区", "2.0"}, {"b.wsp", "交易布局", "2.0"}}));
        RunModal(name, [&](HWND h) {
            ::SetDlgItemTextW(h, Name::IDC_EDIT_NAME, L"新工作区");
            pt::Pump();
            written[1] = bool(picture::SavedWithItsTexts(h, "workspace_name" + suffix));
        });
        EXPECT_TRUE(written[0] && written[1]);
    }
    CSkinManager::Ins()->ChangeSkinType(old, CString(), false);
}
