// "导入自选" and "自选详情": the search on its own thread (progress shown, every way of closing
// refused until it ends), the lists found in a fixture Wine prefix, importing the ticked lists
// with the count added, the details from the "详情" column following the dialog, a folder the
// user picks, the batch import, and pictures in both skins.
#include "dialog/blocks/DlgImportUserBlockBySoft.h"

#include "app/session_support.h"
#include "centerhub/UserBlockManager.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/blocks/dlg_support.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
namespace pt = platform::test;
using wsptest::U8;

namespace {

// Parent folders are created first, because an ofstream doesn't create them and the write would
// fail without a word. Binary mode keeps the "\r\n" line ends and the zero bytes of the fixture
// lists exactly as given.
void IdWrite(const fs::path& p, const std::string& bytes)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Builds a binary list file: a five-byte head, then one 16-byte record per code, so two codes give
// 5 + 2 * 16 = 37 bytes. A code must stay shorter than 15 characters, or the byte set at offset 14
// would overwrite part of it.
std::string IdRecords(const std::vector<std::string>& codes)
{
    // The length is passed explicitly because the head holds a zero byte; built from the bare
    // literal, the string would stop after its first byte.
    std::string b("\xA6\x00\x51\xFF\x01", 5);
    for (const std::string& c : codes) {
        std::string rec(16, '\0');
        // Replaces as many zeros as the code has characters, so the record stays 16 bytes long:
        // "SH600000" fills bytes 0 to 7 and the rest stay zero.
        rec.replace(0, c.size(), c);
        rec[14] = 9;
        b += rec;
    }
    return b;
}

// A Wine prefix with two programs: lists of users "alice" and "bob" in the first, one in the
// second.
fs::path MakePrefix(const fs::path& dir)
{
    const fs::path prefix = dir / "pfx";
    // In a raw string the doubled backslashes reach the file as they stand, which is how a Wine
    // registry file writes them. The two programs give their folder through different values, one
    // with a closing backslash and one without.
    IdWrite(prefix / "system.reg", R"(WINE REGISTRY Version 2
#arch=win32

[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QuoteOne] 1700000000
"AppExePath"="C:\\QuoteOne\\Tdxw.exe"
"DisplayName"="Quote One"
"InstallLocation"="C:\\QuoteOne\\"

[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QuoteTwo] 1700000000
"DisplayIcon"="C:\\QuoteTwo\\dzhtool.exe"
"DisplayName"="Quote Two"
"Inno Setup: App Path"="C:\\QuoteTwo"
)");
    IdWrite(prefix / "drive_c/QuoteOne/alice/ZXG.blk", "1600000\r\n0000001\r\n");
    // Three lines, but the tests expect a count of 2 for bob: 1999999 is left out of both the
    // count and the details. The first digit of a line is not part of the code, so 1600004 shows
    // as 600004.
    IdWrite(prefix / "drive_c/QuoteOne/bob/ZXG.blk", "0000001\r\n1600004\r\n1999999\r\n");
    IdWrite(prefix / "drive_c/QuoteTwo/USERDATA/block/自选股.blk", IdRecords({"SH600000", "HK00700"}));
    return prefix;
}

// The dialog searching the fixture prefix, its search held up while `hold` is set; the batch
// import and the folder choice stood in for.
class CProbeImportDialog : public CDlgImportUserBlockBySoft {
public:
    // Atomic because the test's thread sets it while the search thread polls it in RunScans.
    std::atomic<bool> hold{false};
    // `prefix` is read on the search thread, so it has to be set before the dialog opens and
    // starts searching. An empty `picked` stands for a folder choice that was cancelled.
    CString prefix, picked;
    std::vector<CString> batches;

    using CDlgImportUserBlockBySoft::CDlgImportUserBlockBySoft;
    ~CProbeImportDialog() override
    {
        // Releases a held search before JoinSearch, which would otherwise wait for a loop that
        // never ends. The join belongs in this destructor, since RunScans reads `hold` and
        // `prefix`, and those members are gone by the time the base destructor runs.
        hold = false;
        JoinSearch();
    }

protected:
    void RunScans(const CString& StrFolder) override
    {
        // Set before the base scan, so that the search reads the fixture and not the Wine prefixes
        // of the machine running the tests. This happens on every search, the one for a picked
        // folder included.
        GetScanner().SetWinePrefixes({prefix});
        while (hold)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        CDlgImportUserBlockBySoft::RunScans(StrFolder);
    }
    bool PickFolder(CString& StrFolder) override
    {
        StrFolder = picked;
        return !picked.IsEmpty();
    }
    void RunBatchImport(const CString& StrBlockName) override { batches.push_back(StrBlockName); }
};

struct ImportDialogTest : ::testing::Test {
    CPlexarApp app;
    fs::path home, prefix;
    CAbsCenterManager* center = nullptr;
    CString block = CUserBlockManager::GetDefaultUserOptionsBlockName();

    void SetUp() override
    {
        ASSERT_TRUE(apptest::OpenHomeSession(app, "ubimpdlg", L"ubimpdlg", home, center));
        prefix = MakePrefix(home);
        // The tests compare the whole content of the block, so members it already holds would make
        // them fail.
        Empty();
    }
    void TearDown() override
    {
        // Done while the session still stands: the block's members are handed over as CMerch
        // pointers, and EndHomeSession comes after.
        Empty();
        apptest::EndHomeSession(center, home);
    }
    void Empty()
    {
        CArray<CMerch*, CMerch*> a;
        CUserBlockManager::Instance()->GetMerchsInBlock(block, a);
        if (!a.IsEmpty())
            CUserBlockManager::Instance()->DelMerchFromUserBlock(a, block);
    }
    std::vector<std::string> Members()
    {
        CArray<CMerch*, CMerch*> a;
        CUserBlockManager::Instance()->GetMerchsInBlock(block, a);
        std::vector<std::string> out;
        for (int i = 0; i < int(a.GetSize()); ++i)
            out.push_back(U8(std::wstring(a[i]->m_MerchInfo.m_StrMerchCode.GetString())));
        return out;
    }
    static bool WaitSearched(CDlgImportUserBlockBySoft& dlg)
    {
        // Sleeps up to 1000 times 5 ms, so a stuck search fails the test after some five seconds
        // and doesn't hang it. Messages are pumped in each round because the dialog lives on this
        // thread and couldn't act on the search's end otherwise.
        for (int i = 0; i < 1000 && dlg.IsSearching(); ++i) {
            pt::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One more pump lets the dialog handle what was posted as the search ended, before a
        // caller looks at its list.
        pt::Pump();
        return !dlg.IsSearching();
    }
    // Reads only the first `columns` cells of each row; a caller passing 3 leaves out the "查看"
    // cell.
    static std::vector<std::vector<std::string>> Rows(CListCtrl& list, int columns)
    {
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < list.GetItemCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < columns; ++c)
                rows.back().push_back(U8(std::wstring(list.GetItemText(r, c).GetString())));
        }
        return rows;
    }
    static void ClickCell(CDlgImportUserBlockBySoft& dlg, int row, int column)
    {
        // Sends the dialog the notification the list would send for a click, with no mouse
        // involved. It is sent and not posted, so the result can be checked as soon as this
        // returns. Row -1 stands for a click that hits no row.
        NMITEMACTIVATE n = {};
        n.hdr.hwndFrom = dlg.GetList().GetSafeHwnd();
        n.hdr.idFrom = CDlgImportUserBlockBySoft::IDC_LIST;
        n.hdr.code = NM_CLICK;
        n.iItem = row;
        n.iSubItem = column;
        ::SendMessageW(dlg.GetSafeHwnd(), WM_NOTIFY, CDlgImportUserBlockBySoft::IDC_LIST, LPARAM(&n));
    }
    // A thread of this process named "SearchUserBlockFile" (as far as the system keeps names).
    static bool SearchThreadRuns()
    {
        std::error_code ec;
        // With the error code, a system without /proc gives an empty loop and the answer false,
        // not an exception.
        for (const auto& task : fs::directory_iterator("/proc/self/task", ec)) {
            std::ifstream in(task.path() / "comm");
            std::string name;
            std::getline(in, name);
            // Linux keeps 15 characters of a thread's name, so the worker reads as
            // "SearchUserBlock". The test therefore asks whether the name found is a beginning of
            // the full one, and the minimum of 10 keeps a short name such as "Search" from
            // matching.
            if (!name.empty() && std::string("SearchUserBlockFile").rfind(name, 0) == 0 && name.size() >= 10)
                return true;
        }
        return false;
    }
    void Prepare(CProbeImportDialog& dlg) const { dlg.prefix = CString(prefix.c_str()); }
};

} // namespace

TEST_F(ImportDialogTest, ClosingIsRefusedWhileTheSearchRunsThenTheListsShow)
{
    wsptest::BoxRecorder boxes;
    CProbeImportDialog dlg(block);
    Prepare(dlg);
    // Set before the dialog opens, or the small fixture could be searched through before the
    // checks below run.
    dlg.hold = true;
    bool stillOpen = true;
    const INT_PTR result = wsptest::RunModal(dlg, [&](HWND h) {
        ASSERT_TRUE(dlg.IsSearching());
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(h, CDlgImportUserBlockBySoft::IDC_PROGRESS)));
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(h, CDlgImportUserBlockBySoft::IDC_STATUS)));
        EXPECT_EQ(U8(wsptest::WindowText(::GetDlgItem(h, CDlgImportUserBlockBySoft::IDC_STATUS))),
                  " 正在扫描已安装股票软件的自选股，请稍后...");
        EXPECT_EQ(dlg.GetList().GetItemCount(), 0);
        EXPECT_TRUE(SearchThreadRuns()) << "the worker is named after its job";
        // The close box, "退出" and Esc: each refused with the waiting message.
        const std::function<void()> kCloses[] = {
            [&] { ::SendMessageW(h, WM_CLOSE, 0, 0); },
            [&] { wsptest::Click(h, CDlgImportUserBlockBySoft::IDC_EXIT); },
            [&] { ::SendMessageW(h, WM_COMMAND, IDCANCEL, 0); },
        };
        for (const auto& close : kCloses) {
            const size_t before = boxes.boxes.size();
            close();
            pt::Pump();
            ASSERT_TRUE(::IsWindow(h));
            // Exactly one more box for each way of closing: none would mean a silent refusal, two
            // that the close was handled twice.
            ASSERT_EQ(boxes.boxes.size(), before + 1);
            EXPECT_EQ(U8(boxes.boxes.back().text), "文件正在搜索，请稍后退出！");
            EXPECT_EQ(boxes.boxes.back().type & MB_ICONMASK, MB_ICONQUESTION);
        }
        dlg.hold = false;
        ASSERT_TRUE(WaitSearched(dlg));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, CDlgImportUserBlockBySoft::IDC_PROGRESS)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, CDlgImportUserBlockBySoft::IDC_STATUS)));
        EXPECT_EQ(dlg.GetProgress().GetPos(), 100);
        EXPECT_EQ(Rows(dlg.GetList(), 4), (std::vector<std::vector<std::string>>{
                                              {"Quote One", "alice", "2", "查看"},
                                              {"Quote One", "bob", "2", "查看"},
                                              {"Quote Two", "USERDATA", "2", "查看"},
                                          }));
        // Now "退出" closes it.
        const size_t before = boxes.boxes.size();
        wsptest::Click(h, CDlgImportUserBlockBySoft::IDC_EXIT);
        pt::Pump();
        EXPECT_EQ(boxes.boxes.size(), before);
    }, &stillOpen);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(ImportDialogTest, TheTickedListsGoIntoTheBlockWithTheCountAdded)
{
    wsptest::ToastRecorder toasts;
    CProbeImportDialog dlg(block);
    Prepare(dlg);
    wsptest::RunModal(dlg, [&](HWND h) {
        ASSERT_TRUE(WaitSearched(dlg));
        ASSERT_EQ(dlg.GetList().GetItemCount(), 3);
        wsptest::Click(h, CDlgImportUserBlockBySoft::IDC_IMPORT);
        ASSERT_EQ(toasts.texts.size(), 1u);
        EXPECT_EQ(U8(toasts.texts.back()), "未选择导入内容");
        EXPECT_TRUE(Members().empty());
        // alice and bob share 000001: it goes in once and counts once.
        dlg.GetList().SetCheck(0, TRUE);
        dlg.GetList().SetCheck(1, TRUE);
        wsptest::Click(h, CDlgImportUserBlockBySoft::IDC_IMPORT);
        // The order is that of the rows and of the lines in each file: alice gives 600000 and
        // 000001, bob adds only 600004, so 2 + 2 entries make 3 members.
        EXPECT_EQ(Members(), (std::vector<std::string>{"600000", "000001", "600004"}));
        EXPECT_EQ(U8(toasts.texts.back()), "导入自选股数目：3");
        // The lists' 0000001 is Shenzhen's 000001, not the Shanghai index of that code.
        CArray<CMerch*, CMerch*> members;
        CUserBlockManager::Instance()->GetMerchsInBlock(block, members);
        ASSERT_EQ(members.GetSize(), 3);
        CMerch* byCode = nullptr;
        center->GetMerchManager()->FindMerch(L"000001", byCode);
        // Makes sure that the code really names two different entries in the test market; if it
        // named one, the check that follows would prove nothing.
        ASSERT_NE(byCode, center->GetMerchManager()->FindMerch(L"000001", 1001)) << "the code alone names the index";
        EXPECT_EQ(members[1], center->GetMerchManager()->FindMerch(L"000001", 1001));
        // The same again adds nothing, and says so; the dialog stays open.
        wsptest::Click(h, CDlgImportUserBlockBySoft::IDC_IMPORT);
        EXPECT_EQ(U8(toasts.texts.back()), "导入自选股失败，没有可添加的新股票");
        // The ticks outlast an import, which is what the repeated import above relies on, so the
        // first two are taken off by hand. The third list holds 600000, already a member, and
        // 00700, hence a count of 1.
        dlg.GetList().SetCheck(0, FALSE);
        dlg.GetList().SetCheck(1, FALSE);
        dlg.GetList().SetCheck(2, TRUE);
        wsptest::Click(h, CDlgImportUserBlockBySoft::IDC_IMPORT);
        EXPECT_EQ(Members(), (std::vector<std::string>{"600000", "000001", "600004", "00700"}));
        EXPECT_EQ(U8(toasts.texts.back()), "导入自选股数目：1");
        EXPECT_TRUE(::IsWindow(h));
    });
}

TEST_F(ImportDialogTest, TheDetailsColumnShowsTheListBesideTheDialogAndFollowsIt)
{
    CProbeImportDialog dlg(block);
    Prepare(dlg);
    wsptest::RunModal(dlg, [&](HWND h) {
        ASSERT_TRUE(WaitSearched(dlg));
        CDlgImpUserBlockDetails* details = dlg.GetDetails();
        ASSERT_NE(details, nullptr);
        EXPECT_FALSE(details->IsWindowVisible());
        // Only column 3 opens the details; the other columns, and column 3 without a row, must
        // leave the window hidden.
        for (int column : {0, 1, 2}) {
            ClickCell(dlg, 1, column);
            EXPECT_FALSE(details->IsWindowVisible()) << "column " << column;
        }
        ClickCell(dlg, -1, 3);
        EXPECT_FALSE(details->IsWindowVisible());
        ClickCell(dlg, 1, 3);
        ASSERT_TRUE(details->IsWindowVisible());
        ASSERT_EQ(details->GetList().GetItemCount(), 2);
        EXPECT_EQ(U8(std::wstring(details->GetList().GetItemText(0, 0).GetString())), "000001");
        EXPECT_EQ(U8(std::wstring(details->GetList().GetItemText(1, 0).GetString())), "600004");
        EXPECT_FALSE(details->GetList().GetItemText(0, 1).IsEmpty()) << "the name beside the code";
        EXPECT_EQ(U8(wsptest::WindowText(::GetDlgItem(details->GetSafeHwnd(), CDlgImpUserBlockDetails::IDC_SOFT))),
                  "Quote One");
        EXPECT_EQ(U8(wsptest::WindowText(::GetDlgItem(details->GetSafeHwnd(), CDlgImpUserBlockDetails::IDC_COUNT))),
                  "个股数：2");
        // Checks the place on each call, 3 pixels right of the dialog with the tops level, and
        // returns the size. The call after the move therefore tests the new place as well as the
        // unchanged size.
        auto CheckBeside = [&] {
            CRect rcDlg, rcDetails;
            ::GetWindowRect(h, &rcDlg);
            details->GetWindowRect(&rcDetails);
            EXPECT_EQ(rcDetails.left, rcDlg.right + 3);
            EXPECT_EQ(rcDetails.top, rcDlg.top);
            return rcDetails.Size();
        };
        const CSize size = CheckBeside();
        ::SetWindowPos(h, nullptr, 40, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        pt::Pump();
        EXPECT_EQ(CheckBeside(), size) << "moved, its size kept";
    });
}

TEST_F(ImportDialogTest, APickedFolderIsSearchedTooAndTheBatchImportTakesTheBlock)
{
    // Lies beside the fixture prefix and not inside it, so the first search can't find it and the
    // row must come from the picked folder.
    IdWrite(home / "picked/T0002/blocknew/ZXG.blk", "1600004\r\n");
    CProbeImportDialog dlg(block);
    Prepare(dlg);
    wsptest::RunModal(dlg, [&](HWND h) {
        ASSERT_TRUE(WaitSearched(dlg));
        // The details are opened first, so that their hiding when the second search starts can be
        // seen.
        ClickCell(dlg, 0, 3);
        ASSERT_TRUE(dlg.GetDetails()->IsWindowVisible());
        // No folder picked: nothing happens.
        wsptest::Click(h, CDlgImportUserBlockBySoft::IDC_PICK_FOLDER);
        EXPECT_FALSE(dlg.IsSearching());
        dlg.picked = CString((home / "picked").c_str());
        wsptest::Click(h, CDlgImportUserBlockBySoft::IDC_PICK_FOLDER);
        EXPECT_TRUE(dlg.IsSearching());
        EXPECT_FALSE(dlg.GetDetails()->IsWindowVisible()) << "the lists it shows are being extended";
        ASSERT_TRUE(WaitSearched(dlg));
        // The new search adds to the earlier result: the three fixture rows stay and the picked
        // list becomes the fourth, with the folder T0002 in the user column.
        const auto rows = Rows(dlg.GetList(), 3);
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[3], (std::vector<std::string>{"通达信", "T0002", "1"}));
        // The link-style button: a real click reaches the dialog; its caption is blue.
        HWND batch = ::GetDlgItem(h, CDlgImportUserBlockBySoft::IDC_BATCH);
        CRect rc;
        ::GetClientRect(batch, &rc);
        pt::Click(batch, 10, rc.Height() / 2);
        pt::Pump();
        ASSERT_EQ(dlg.batches.size(), 1u);
        EXPECT_EQ(dlg.batches[0], block);
        const pt::Capture face = pt::CaptureWindow(batch);
        int blue = 0;
        for (int y = 0; y < face.height; ++y)
            for (int x = 0; x < face.width; ++x)
                blue += face.at(x, y) == RGB(0, 0, 255) ? 1 : 0;
        // A count of pure blue pixels is enough to show a blue caption without depending on the
        // exact shape of the glyphs.
        EXPECT_GT(blue, 20);
    });
}

TEST_F(ImportDialogTest, PicturesOfTheDialogAndItsDetailsInBothSkins)
{
    // The skin belongs to a manager shared by the whole process, so the old one is kept here and
    // put back at the end for the tests that follow.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CProbeImportDialog dlg(block);
        Prepare(dlg);
        dlg.hold = true;
        wsptest::RunModal(dlg, [&](HWND h) {
            const std::string suffix = skin ? "_white.png" : "_black.png";
            // Gives the progress bar up to 50 short rounds to reach 15, so the picture shows it
            // partly filled. The held search keeps it from finishing, and running out of rounds is
            // no failure.
            for (int i = 0; i < 50 && dlg.GetProgress().GetPos() < 15; ++i) {
                pt::Pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            EXPECT_TRUE(picture::SavedWithItsTexts(h, "import_user_block_searching" + suffix));
            dlg.hold = false;
            ASSERT_TRUE(WaitSearched(dlg));
            dlg.GetList().SetCheck(0, TRUE);
            ClickCell(dlg, 0, 3);
            pt::Pump();
            EXPECT_TRUE(picture::SavedWithItsTexts(h, "import_user_block" + suffix));
            EXPECT_TRUE(picture::SavedWithItsTexts(dlg.GetDetails()->GetSafeHwnd(), "import_user_block_details" + suffix));
        });
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
