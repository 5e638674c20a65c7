// The page dialogs over page folders of the test's own: which pages the open dialog lists
// and in what kind, what it hands back, restoring one page from it, and restoring several
// system pages at once (the active one handed back to be opened again).
#include "dialog/blocks/DlgOpenWorksheet.h"

#include "commonlib/PathFactory.h"
#include "ctrlpack/SkinManager.h"
#include "dlg_support.h"
#include "quotemodel/Language.h"
#include "picture_checks.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace wsptest;

namespace {

const wchar_t kUser[] = L"pagedlg";
using Open = CDlgOpenWorksheet;
using Restore = CDlgRestoreWkSpace;

// The restore dialog with the frame's active page named by the test.
class CRestoreDlg : public CDlgRestoreWkSpace {
public:
    CString m_StrActive;

protected:
    bool IsActivePage(const CString& StrName) const override { return StrName.CompareNoCase(m_StrActive) == 0; }
};

std::vector<std::wstring> RowTexts(HWND dlg)
{
    std::vector<std::wstring> out;
    CListCtrl* pList = static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(dlg, Restore::IDC_LIST)));
    for (int i = 0; i < pList->GetItemCount(); ++i)
        out.emplace_back(pList->GetItemText(i, 0).GetString());
    return out;
}

void TickRow(HWND dlg, const std::wstring& text)
{
    CListCtrl* pList = static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(dlg, Restore::IDC_LIST)));
    for (int i = 0; i < pList->GetItemCount(); ++i)
        if (pList->GetItemText(i, 0).GetString() == text) {
            pList->SetCheck(i, TRUE);
            return;
        }
    ADD_FAILURE() << U8(text);
}

class PageDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int run = 0;
        home = fs::path(std::getenv("VEXA_TEST_HOME") ? std::getenv("VEXA_TEST_HOME") : "/tmp") /
               ("pagedlg-home-" + std::to_string(::getpid()) + "-" + std::to_string(++run));
        fs::remove_all(home);
        fs::create_directories(home);
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        systemDir = fs::path(std::string(CW2A(CCfmManager::GetSystemCfmFolder(), CP_UTF8)));
        userDir = fs::path(std::string(CW2A(CPathFactory::GetPrivateWorkspacePath(kUser), CP_UTF8)));
        fs::remove_all(systemDir);
        fs::create_directories(systemDir);
        fs::create_directories(userDir);
        // System pages (one hidden); the user changed SysA and SysC and has pages of his own,
        // one of them hidden and one named like a system page.
        WritePage(systemDir, "SysA", "系统甲");
        WritePage(systemDir, "SysB", "系统乙");
        WritePage(systemDir, "SysC", "系统丙");
        WritePage(systemDir, "SysHidden", "隐藏系统页", 1);
        WritePage(userDir, "SysA", "系统甲", 0, 1);
        WritePage(userDir, "SysC", "系统丙", 0, 1);
        WritePage(userDir, "MyPage", "我的页面");
        WritePage(userDir, "Secret", "秘密页", 1);
        CCfmManager::Instance().SetUserFolder(kUser);
    }
    void TearDown() override
    {
        CPathFactory::SetRootsForTest(L"", L"");
        CCfmManager::Instance().SetUserFolder(L"");
        std::error_code ignored;
        fs::remove_all(home, ignored);
        pt::Pump();
    }
    static void WritePage(const fs::path& dir, const std::string& name, const std::string& show, int secret = 0,
                          int fromSystem = 0)
    {
        std::ofstream out(dir / (name + ".cfm"), std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            << "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"ChildFrame\" showname=\"" << show << "\" secret=\""
            << secret << "\" fromSystem=\"" << fromSystem
            << "\"><ChildFrame><PlexarView><IoViewManager/></PlexarView></ChildFrame></XMLDATA>\n";
    }
    CWinApp app{L"vexatest"};
    fs::path home, systemDir, userDir;
};

}  // namespace

TEST_F(PageDialogs, OpenListsVisiblePagesUserOnlyFirstWithTheirKinds)
{
    std::vector<std::wstring> items, kinds;
    std::wstring caption;
    int sel = -2;
    bool restoreEnabled = true;
    Open dlg(nullptr);
    RunModal(dlg, [&](HWND h) {
        caption = WindowText(h);
        items = ListItems(h, Open::IDC_LIST);
        auto* pList = static_cast<CListBoxEx*>(CWnd::FromHandle(::GetDlgItem(h, Open::IDC_LIST)));
        for (int i = 0; i < int(items.size()); ++i) {
            const CListBoxEx::T_ItemColor* pColor = pList->GetItemColor(i);
            kinds.push_back(pColor ? std::to_wstring(pColor->m_iKind) : L"-");
        }
        sel = int(::SendDlgItemMessageW(h, Open::IDC_LIST, LB_GETCURSEL, 0, 0));
        restoreEnabled = Enabled(h, Open::IDC_BTN_RESTORE);
    });
    EXPECT_EQ(caption, L"打开页面文件");
    // Hidden pages of either folder never show; a user page named like a system page shows
    // once, among the system pages.
    EXPECT_EQ(items, (std::vector<std::wstring>{L"我的页面", L"系统甲", L"系统乙", L"系统丙"}));
    EXPECT_EQ(kinds, (std::vector<std::wstring>{L"11", L"10", L"10", L"10"}));
    EXPECT_EQ(sel, 0);
    EXPECT_FALSE(restoreEnabled);  // the first entry is the user's own page
}

TEST_F(PageDialogs, RestoreButtonOnlyForChangedSystemPages)
{
    struct {
        const wchar_t* item;
        bool enabled;
    } cases[] = {{L"我的页面", false}, {L"系统甲", true}, {L"系统乙", false}};
    for (const auto& c : cases) {
        bool enabled = !c.enabled;
        Open dlg(nullptr);
        RunModal(dlg, [&](HWND h) {
            SelectItem(h, Open::IDC_LIST, c.item);
            enabled = Enabled(h, Open::IDC_BTN_RESTORE);
        });
        EXPECT_EQ(enabled, c.enabled) << U8(c.item);
    }
}

TEST_F(PageDialogs, AcceptingHandsBackThePageNameNotItsDisplay)
{
    struct {
        const wchar_t* item;
        bool dblclk;
        const wchar_t* name;
        const wchar_t* show;
    } cases[] = {{L"系统甲", false, L"SysA", L"系统甲"}, {L"我的页面", true, L"MyPage", L"我的页面"}};
    for (const auto& c : cases) {
        Open dlg(nullptr);
        const INT_PTR r = RunModal(dlg, [&](HWND h) {
            SelectItem(h, Open::IDC_LIST, c.item);
            if (c.dblclk)
                DblClk(h, Open::IDC_LIST);
            else
                Click(h, IDOK);
        });
        EXPECT_EQ(r, IDOK) << U8(c.item);
        EXPECT_EQ(std::wstring(dlg.GetCfmName().GetString()), c.name);
        EXPECT_EQ(std::wstring(dlg.GetCfmShowName().GetString()), c.show);
    }
}

TEST_F(PageDialogs, OpenInTraditionalScriptFindsThePageByItsStoredName)
{
    CLanguage& language = CLanguage::GetInistance();
    const E_LanguageType before = language.GetLanguageType();
    language.SetLanguageType(ELTTraditionalChinese);
    std::vector<std::wstring> items;
    Open dlg(nullptr);
    const INT_PTR r = RunModal(dlg, [&](HWND h) {
        items = ListItems(h, Open::IDC_LIST);
        SelectItem(h, Open::IDC_LIST, L"系統乙");
        Click(h, IDOK);
    });
    language.SetLanguageType(before);
    EXPECT_EQ(items, (std::vector<std::wstring>{L"我的頁面", L"系統甲", L"系統乙", L"系統丙"}));
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(dlg.GetCfmName(), CString(L"SysB"));
    EXPECT_EQ(dlg.GetCfmShowName(), CString(L"系统乙"));
}

TEST_F(PageDialogs, EntriesShownAlikeHandBackTheirOwnPages)
{
    // A page of the user's whose display name is a system page's in the other script: both
    // entries read the same on screen.
    WritePage(userDir, "Trad", "系統乙");
    CCfmManager::Instance().RescanCfmFiles();
    CLanguage& language = CLanguage::GetInistance();
    const E_LanguageType before = language.GetLanguageType();
    language.SetLanguageType(ELTTraditionalChinese);
    struct {
        int entry;
        const wchar_t* name;
    } cases[] = {{1, L"Trad"}, {3, L"SysB"}};
    for (const auto& c : cases) {
        std::vector<std::wstring> items;
        Open dlg(nullptr);
        RunModal(dlg, [&](HWND h) {
            items = ListItems(h, Open::IDC_LIST);
            SelectIndex(h, Open::IDC_LIST, c.entry);
            Click(h, IDOK);
        });
        ASSERT_EQ(items.size(), 5u);
        EXPECT_EQ(items[1], L"系統乙");
        EXPECT_EQ(items[3], L"系統乙");
        EXPECT_EQ(std::wstring(dlg.GetCfmName().GetString()), c.name);
    }
    language.SetLanguageType(before);
}

TEST_F(PageDialogs, OkWithoutAPageStaysOpenWithAToast)
{
    struct {
        const char* why;
        std::function<void(HWND)> prepare;
    } cases[] = {
        {"no selection", [](HWND h) { SelectIndex(h, Open::IDC_LIST, -1); }},
        {"page gone since filling",
         [this](HWND h) {
             fs::remove(userDir / "MyPage.cfm");
             CCfmManager::Instance().RescanCfmFiles();
             SelectItem(h, Open::IDC_LIST, L"我的页面");
         }},
    };
    for (const auto& c : cases) {
        ToastRecorder toasts;
        bool stillOpen = false;
        bool restoreEnabled = true;
        Open dlg(nullptr);
        const INT_PTR r = RunModal(
            dlg,
            [&](HWND h) {
                c.prepare(h);
                restoreEnabled = Enabled(h, Open::IDC_BTN_RESTORE);
                Click(h, IDOK);
            },
            &stillOpen);
        EXPECT_EQ(r, IDCANCEL) << c.why;
        EXPECT_TRUE(stillOpen) << c.why;
        EXPECT_FALSE(restoreEnabled) << c.why;
        EXPECT_EQ(toasts.texts, (std::vector<std::wstring>{L"请选择打开的页面!"})) << c.why;
        EXPECT_TRUE(dlg.GetCfmName().IsEmpty());
    }
}

TEST_F(PageDialogs, RestoringOnePageAsksAndKeepsTheDialogOpen)
{
    struct {
        int answer;
        bool userCopyLeft;
    } cases[] = {{IDNO, true}, {IDYES, false}};
    for (const auto& c : cases) {
        WritePage(userDir, "SysA", "系统甲", 0, 1);
        CCfmManager::Instance().RescanCfmFiles();
        BoxRecorder boxes;
        boxes.answers = {c.answer};
        bool stillOpen = false, enabledAfter = false;
        std::vector<std::wstring> items;
        Open dlg(nullptr);
        RunModal(
            dlg,
            [&](HWND h) {
                SelectItem(h, Open::IDC_LIST, L"系统甲");
                Click(h, Open::IDC_BTN_RESTORE);
                enabledAfter = Enabled(h, Open::IDC_BTN_RESTORE);
                items = ListItems(h, Open::IDC_LIST);
            },
            &stillOpen);
        EXPECT_TRUE(stillOpen);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, L"确认恢复页面: SysA\r\n确认将丢弃您以前对该页面所做的修改！");
        EXPECT_EQ(boxes.boxes[0].caption, L"提示");
        EXPECT_EQ(boxes.boxes[0].type, int(MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION));
        EXPECT_EQ(fs::exists(userDir / "SysA.cfm"), c.userCopyLeft);
        EXPECT_TRUE(fs::exists(systemDir / "SysA.cfm"));
        EXPECT_EQ(enabledAfter, c.userCopyLeft);
        EXPECT_EQ(items.size(), 4u);  // the list is not filled again
    }
}

TEST_F(PageDialogs, RestoreListsSystemPagesAndHandsBackTheActiveOne)
{
    struct {
        const char* why;
        std::vector<std::wstring> ticked;
        const wchar_t* active;
        std::deque<int> answers;
        size_t boxes;
        const wchar_t* reopen;
        bool sysA, sysC;  // the user's copies left
        bool stillOpen;
    } cases[] = {
        {"nothing ticked", {}, L"SysA", {}, 0, L"", true, true, false},
        {"declined", {L"系统甲", L"系统丙"}, L"SysA", {IDNO}, 1, L"", true, true, true},
        {"active among them", {L"系统甲", L"系统丙"}, L"SysC", {IDYES}, 1, L"SysC", false, false, false},
        {"active not among them", {L"系统甲"}, L"MyPage", {IDYES}, 1, L"", false, true, false},
        {"unchanged page ticked", {L"系统乙"}, L"SysB", {IDYES}, 1, L"SysB", true, true, false},
    };
    for (const auto& c : cases) {
        WritePage(userDir, "SysA", "系统甲", 0, 1);
        WritePage(userDir, "SysC", "系统丙", 0, 1);
        CCfmManager::Instance().RescanCfmFiles();
        BoxRecorder boxes;
        boxes.answers = c.answers;
        std::vector<std::wstring> rows;
        std::wstring caption;
        bool stillOpen = false;
        CRestoreDlg dlg;
        dlg.m_StrActive = c.active;
        const INT_PTR r = RunModal(
            dlg,
            [&](HWND h) {
                caption = WindowText(h);
                rows = RowTexts(h);
                for (const auto& t : c.ticked)
                    TickRow(h, t);
                Click(h, IDOK);
            },
            &stillOpen);
        SCOPED_TRACE(c.why);
        EXPECT_EQ(caption, L"恢复系统页面");
        EXPECT_EQ(rows, (std::vector<std::wstring>{L"系统甲", L"系统乙", L"系统丙", L"隐藏系统页"}));
        EXPECT_EQ(stillOpen, c.stillOpen);
        EXPECT_EQ(r, c.stillOpen ? IDCANCEL : IDOK);
        EXPECT_EQ(boxes.boxes.size(), c.boxes);
        if (!boxes.boxes.empty()) {
            EXPECT_EQ(boxes.boxes[0].text, L"确认恢复系统页面，确认将丢弃您以前对该页面所做的修改！");
            EXPECT_EQ(boxes.boxes[0].type, int(MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION));
        }
        EXPECT_EQ(std::wstring(dlg.GetReopenCfmName().GetString()), c.reopen);
        EXPECT_EQ(fs::exists(userDir / "SysA.cfm"), c.sysA);
        EXPECT_EQ(fs::exists(userDir / "SysC.cfm"), c.sysC);
        EXPECT_TRUE(fs::exists(systemDir / "SysA.cfm") && fs::exists(systemDir / "SysB.cfm") &&
                    fs::exists(systemDir / "SysC.cfm"));
        EXPECT_TRUE(fs::exists(userDir / "MyPage.cfm"));
    }
}

TEST_F(PageDialogs, RenderedInBothSkins)
{
    const int old = CSkinManager::GetSkinType();
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const std::string suffix = skin ? "_white.png" : "_black.png";
        bool written[2] = {false, false};
        Open open(nullptr);
        RunModal(open, [&](HWND h) {
            SelectItem(h, Open::IDC_LIST, L"系统甲");
            pt::Pump();
            written[0] = bool(picture::SavedWithItsTexts(h, "open_worksheet" + suffix));
        });
        CRestoreDlg restore;
        RunModal(restore, [&](HWND h) {
            TickRow(h, L"系统丙");
            pt::Pump();
            written[1] = bool(picture::SavedWithItsTexts(h, "restore_wkspace" + suffix));
        });
        EXPECT_TRUE(written[0] && written[1]);
    }
    CSkinManager::Ins()->ChangeSkinType(old, CString(), false);
}
