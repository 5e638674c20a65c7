// Live grid workbooks: a name never opened costs nothing; opening writes the headers; a full
// refresh mirrors the visible rows (signs and colours as the sheet shows them) and blanks the
// rows written before; a one-row refresh lands where the full refresh put that row; an existing
// file is only replaced after the user picked it; a removed file ends the mirroring.
#include "export/GridWorkbook.h"

#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/stub_center.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/GridCtrlSys.h"
#include "dialog/blocks/dlg_support.h"
#include "export/export_test_support.h"

#include <gtest/gtest.h>

using namespace exporttest;

namespace {

constexpr UINT kLiveGridId = 4712;
// These are handed to each refresh and must come back as cell colours. They differ from each other
// and from the owner's colour below, so a cell's colour tells which source it came from.
constexpr DWORD kPlus = RGB(0, 160, 0), kMinus = RGB(220, 0, 0);
constexpr COLORREF kOwnColour = RGB(10, 20, 30);

class CLiveUserCenter : public apptest::StubCenter {
public:
    // Must be the same name that SetUp uses to find the private folder, or the tests would look
    // for the workbooks in another place.
    CString GetUserName() const override { return L"表格用户"; }
};

// A virtual grid: name, code, change (signed texts and a missing-value mark), price in a colour
// of its own; texts carry a version so a later refresh can be told from an earlier one.
class CLiveGridOwner : public CWnd {
public:
    // Goes into the name and the price: row 5 reads 股票5-1 and 15.01 at version 1, and 股票5-2 and
    // 15.02 at version 2.
    int version = 1;
    int columns = 4;
    BOOL CreateTop(int cx, int cy)
    {
        return CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr);
    }

protected:
    // The grid asks its parent for the contents of a cell through this notification, and the
    // answer is written into the item it passed. Other notifications go to the base class.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code != GVN_GETDISPINFO)
            return CWnd::OnNotify(wParam, lParam, pResult);
        GV_ITEM& item = reinterpret_cast<GV_DISPINFO*>(lParam)->item;
        static const wchar_t* const kHeaders[] = {L"名称", L"代码", L"涨幅", L"现价"};
        const int r = item.row, c = item.col;
        if (r == 0) {
            if (c < 4)
                item.strText = kHeaders[c];
            else
                item.strText.Format(L"列%d", c + 1);
        } else if (c == 0) {
            item.strText.Format(L"股票%d-%d", r, version);
        } else if (c == 1) {
            item.strText.Format(L"6000%02d", r);
        } else if (c == 2) {
            static const wchar_t* const kChanges[] = {L"+1.30", L"-0.52", L"--"};
            // The row number modulo 3 picks the text: row 6 gets +1.30, row 7 gets -0.52 and row 5
            // the missing-value mark. ExpectRow depends on the same cycle.
            item.strText = kChanges[r % 3];
        } else if (c == 3) {
            item.strText.Format(L"%d.%02d", 10 + r, version);
            // The price column is the one that sets a colour; the others leave whatever the grid
            // put in the item.
            item.crFgClr = kOwnColour;
        } else {
            item.strText.Format(L"%d", c + 1);
        }
        *pResult = 0;
        return TRUE;
    }
};

// Answers every open dialog with `path` (Cancel when it is empty).
class OpenAnswer {
public:
    std::wstring path;
    int shown = 0;
    std::vector<std::wstring> initialDirs;
    // The hook captures this, so it must not outlast the object. The previous hook is kept and put
    // back by the destructor, which lets such objects follow one another or nest.
    OpenAnswer()
    {
        m_old = pu::SetCommonDialogHook([this](int kind, void* data) {
            if (kind != pu::kOpenFileDialog)
                return false;
            // Counted before the path is looked at, so a cancelled dialog counts as shown too.
            ++shown;
            auto* a = static_cast<pu::FileDialogAnswer*>(data);
            // A request without a start folder is recorded as an empty text, which keeps one entry
            // for each dialog shown.
            initialDirs.push_back(a->request && a->request->lpstrInitialDir ? a->request->lpstrInitialDir : L"");
            if (path.empty())
                return false;
            a->paths = {path};
            return true;
        });
    }
    ~OpenAnswer() { pu::SetCommonDialogHook(std::move(m_old)); }

private:
    pu::CommonDialogHook m_old;
};

std::filesystem::path LiveU8Path(const CString& s)
{
    // The converted bytes belong to a temporary, so they are copied into a string before the path
    // is made.
    return std::filesystem::path(std::string(CW2A(s.GetString(), CP_UTF8)));
}

class LiveGridWorkbook : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.m_pDocument = new CPlexarDoc;
        // The document borrows the center, which is a member of the fixture; TearDown takes the
        // pointer out again before it deletes the document.
        app.m_pDocument->m_pAbsCenterManager = &center;
        folder = LiveU8Path(CPathFactory::GetPrivateExcelPath(L"表格用户"));
        std::error_code ec;
        // A workbook left by an earlier test would bring up the open dialog, so each test starts
        // without the folder. The error code keeps a failed removal from throwing.
        std::filesystem::remove_all(folder, ec);
        // 24 px header, 20 px rows, room for 10.25 rows: 11 rows are visible.
        ASSERT_TRUE(owner.CreateTop(900, 240));
        ASSERT_TRUE(grid.Create(CRect(0, 0, 900, 24 + 205), &owner, kLiveGridId, WS_CHILD | WS_VISIBLE));
        grid.SetVirtualMode(TRUE);
        grid.SetColumnCount(4);
        grid.SetFixedRowCount(1);
        // One header and thirty data rows, so the valid data rows are 1 to 30.
        grid.SetRowCount(31);
        grid.SetDefCellHeight(20);
        for (int r = 0; r < 31; ++r)
            grid.SetRowHeight(r, r == 0 ? 24 : 20);
        for (int c = 0; c < 4; ++c)
            grid.SetColumnWidth(c, 200);
        grid.Refresh();
        pt::Pump();
    }
    void TearDown() override
    {
        // Open workbooks are found by name and not through the fixture, so each name opened by a
        // test is closed here. A test that opens another name needs it added to this list.
        for (const wchar_t* name : {L"大单统计", L"另一个", L"a/b:c"})
            CloseGridWorkbook(name);
        // Destroying the owner also destroys the grid, its child window.
        if (::IsWindow(owner.m_hWnd))
            owner.DestroyWindow();
        pt::Pump();
        app.m_pDocument->m_pAbsCenterManager = nullptr;
        delete app.m_pDocument;
        app.m_pDocument = nullptr;
    }
    void ScrollTo(int firstRow)
    {
        // The scroll position counts data rows from 0 without the header, so grid row 5 is
        // position 4.
        grid.SetScrollPos32(SB_VERT, firstRow - 1);
        pt::Pump();
    }
    excel::_Workbook Read(const std::filesystem::path& file)
    {
        // Opens the file from disk, so the checks see what a refresh saved and not what the live
        // workbook holds in memory.
        excel::_Workbook book;
        CString detail;
        EXPECT_EQ(book.Open(CString(WidePath(file).c_str()), &detail), excel::EWE_None) << wsptest::U8(detail.GetString());
        return book;
    }
    // Sheet row s holds grid row r of the given version.
    void ExpectRow(const excel::_Worksheet& sheet, long s, int r, int version)
    {
        CString name, code, price;
        name.Format(L"股票%d-%d", r, version);
        code.Format(L"6000%02d", r);
        price.Format(L"%d.%02d", 10 + r, version);
        EXPECT_EQ(sheet.GetText(s, 1), name) << "sheet row " << s;
        EXPECT_EQ(sheet.GetText(s, 2), code) << "sheet row " << s;
        EXPECT_EQ(sheet.GetText(s, 4), price) << "sheet row " << s;
        const excel::T_Cell* change = sheet.GetItem(s, 3);
        // An ASSERT here leaves this helper but not the calling test, which goes on with its next
        // row.
        ASSERT_NE(change, nullptr) << "sheet row " << s;
        // Same order as the owner's texts, as the sheet must show them: the plus sign is dropped,
        // the minus sign stays and the missing-value mark becomes empty.
        static const wchar_t* const kShown[] = {L"1.30", L"-0.52", L""};
        EXPECT_EQ(std::wstring(change->StrText.GetString()), std::wstring(kShown[r % 3])) << "sheet row " << s;
        EXPECT_TRUE(change->bColor);
        // The empty change cell takes the minus colour as well: row 5 gives 5 % 3 = 2, so kMinus
        // is expected.
        EXPECT_EQ(change->dwColor, r % 3 == 0 ? kPlus : kMinus) << "sheet row " << s;
        const excel::T_Cell* own = sheet.GetItem(s, 4);
        ASSERT_NE(own, nullptr);
        EXPECT_TRUE(own->bColor);
        EXPECT_EQ(own->dwColor, DWORD(kOwnColour));
        EXPECT_EQ(sheet.GetItem(s, 1)->bColor, false) << "the grid's own colour is no colour";
    }

    CPlexarApp app;
    CLiveUserCenter center;
    CLiveGridOwner owner;
    CGridCtrlSys grid;
    std::filesystem::path folder;
};

}  // namespace

TEST_F(LiveGridWorkbook, ANameNeverOpenedChangesNothing)
{
    wsptest::BoxRecorder boxes;
    // A row of -1 asks for a full refresh, and a row number for that row alone. Neither may open a
    // workbook by itself.
    AsyncGridToExcel(&grid, L"大单统计", L"", -1, kPlus, kMinus, 0);
    AsyncGridToExcel(&grid, L"大单统计", L"", 3, kPlus, kMinus, 0);
    EXPECT_EQ(FindGridWorkbook(L"大单统计"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder / "大单统计.xlsx"));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(LiveGridWorkbook, RefreshesMirrorTheVisibleRowsInOneRowMapping)
{
    wsptest::BoxRecorder boxes;
    OpenAnswer open;
    ScrollTo(5);
    OpenGridWorkbook(&grid, L"大单统计");
    EXPECT_EQ(open.shown, 0) << "no file yet: nothing to ask";
    const std::filesystem::path file = folder / "大单统计.xlsx";
    ASSERT_TRUE(std::filesystem::exists(file));
    {
        excel::_Workbook book = Read(file);
        ASSERT_EQ(book.GetCount(), 1);
        EXPECT_EQ(book.GetItem(1)->GetName(), CString(L"大单统计"));
        EXPECT_EQ(book.GetItem(1)->GetText(1, 3), CString(L"涨幅"));
        EXPECT_EQ(book.GetItem(1)->GetCellCount(), 4u) << "the headers only";
    }

    AsyncGridToExcel(&grid, L"大单统计", L"", -1, kPlus, kMinus, 0);
    {
        excel::_Workbook book = Read(file);
        const excel::_Worksheet& sheet = *book.GetItem(1);
        // The first visible row goes under the header on sheet row 2, so grid row 5 is on sheet
        // row 2 and grid row 15 on row 12.
        for (int r = 5; r <= 15; ++r)
            ExpectRow(sheet, r - 5 + 2, r, 1);
        long r0, c0, r1, c1;
        ASSERT_TRUE(sheet.GetUsedRange(r0, c0, r1, c1));
        EXPECT_EQ(r1, 12);
        EXPECT_EQ(c1, 4);
    }

    // Scrolled to the end: the rows from 21 on, the rows written before blanked first.
    owner.version = 2;
    // This asks for more than the grid can scroll, so the row it really stops at is read from the
    // live entry below instead of being assumed.
    ScrollTo(25);
    AsyncGridToExcel(&grid, L"大单统计", L"", -1, kPlus, kMinus, 0);
    const T_GridWorkbook* live = FindGridWorkbook(L"大单统计");
    ASSERT_NE(live, nullptr);
    const int first = live->iFirstRow;
    // The end row is one past the last row written: data rows end at 30.
    EXPECT_EQ(live->iEndRow, 31);
    // Above 15 means no grid row is shared with the first refresh, so each sheet row checked must
    // have been rewritten.
    EXPECT_GT(first, 15);
    {
        excel::_Workbook book = Read(file);
        const excel::_Worksheet& sheet = *book.GetItem(1);
        for (int r = first; r < 31; ++r)
            ExpectRow(sheet, r - first + 2, r, 2);
        long r0, c0, r1, c1;
        ASSERT_TRUE(sheet.GetUsedRange(r0, c0, r1, c1));
        // One header plus the rows from first to 30. With first at 21 that is 31 - 21 + 1 = 11,
        // one less than the 12 rows used before, so old row 12 must no longer count as used.
        EXPECT_EQ(r1, 31 - first + 1) << "nothing left below the rows shown";
    }

    // One row: the sheet row the full refresh gave it; rows not written by it are left alone.
    owner.version = 3;
    // Three calls with three outcomes: first + 2 lies in the mirrored range and goes to sheet row
    // 4, first - 1 lies above the range, and 31 is just past its end. The last two must change
    // nothing, so the neighbours still show version 2 and the used range keeps its size.
    AsyncGridToExcel(&grid, L"大单统计", L"", first + 2, kPlus, kMinus, 0);
    AsyncGridToExcel(&grid, L"大单统计", L"", first - 1, kPlus, kMinus, 0);
    AsyncGridToExcel(&grid, L"大单统计", L"", 31, kPlus, kMinus, 0);
    {
        excel::_Workbook book = Read(file);
        const excel::_Worksheet& sheet = *book.GetItem(1);
        ExpectRow(sheet, 4, first + 2, 3);
        ExpectRow(sheet, 3, first + 1, 2);
        ExpectRow(sheet, 2, first, 2);
        long r0, c0, r1, c1;
        ASSERT_TRUE(sheet.GetUsedRange(r0, c0, r1, c1));
        EXPECT_EQ(r1, 31 - first + 1);
    }

    // Only the headers left: the rows are blanked, nothing written.
    grid.SetRowCount(1);
    pt::Pump();
    AsyncGridToExcel(&grid, L"大单统计", L"", -1, kPlus, kMinus, 0);
    // Blanked cells must not be counted: what remains is the four headers.
    EXPECT_EQ(Read(file).GetItem(1)->GetCellCount(), 4u);
    EXPECT_TRUE(boxes.boxes.empty()) << "refreshes say nothing";
}

TEST_F(LiveGridWorkbook, AnExistingFileIsReplacedOnlyWhenPicked)
{
    // SetUp removed the folder, so it has to exist before a file can be put there.
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "大单统计.xlsx";
    { std::ofstream(file) << "the user's own"; }
    {
        OpenAnswer open;  // Cancel
        OpenGridWorkbook(&grid, L"大单统计");
        EXPECT_EQ(open.shown, 1);
        ASSERT_EQ(open.initialDirs.size(), 1u);
        EXPECT_EQ(LiveU8Path(CString(open.initialDirs[0].c_str())), LiveU8Path(CString(WidePath(folder).c_str()) + L"/"));
        EXPECT_EQ(FindGridWorkbook(L"大单统计"), nullptr);
        // After Cancel the name stays unopened and the file keeps its bytes.
        EXPECT_EQ(ReadBytes(file), "the user's own");
    }
    const std::filesystem::path picked = folder / "picked.xlsx";
    { std::ofstream(picked) << "old"; }
    OpenAnswer open;
    open.path = WidePath(picked);
    OpenGridWorkbook(&grid, L"大单统计");
    ASSERT_NE(FindGridWorkbook(L"大单统计"), nullptr);
    // The headers have taken the place of the old content in the picked file, while the file with
    // the default name is left as it was.
    EXPECT_EQ(Read(picked).GetItem(1)->GetText(1, 1), CString(L"名称"));
    EXPECT_EQ(ReadBytes(file), "the user's own");

    // Already open: nothing happens, even for another grid's call.
    OpenGridWorkbook(&grid, L"大单统计");
    EXPECT_EQ(open.shown, 1);
}

TEST_F(LiveGridWorkbook, ARemovedFileEndsTheMirroring)
{
    OpenGridWorkbook(&grid, L"另一个");
    const std::filesystem::path file = folder / "另一个.xlsx";
    ASSERT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);
    // This refresh finds the file gone and forgets the name. The second call then checks that a
    // later refresh does not bring the file back.
    AsyncGridToExcel(&grid, L"另一个", L"", -1, kPlus, kMinus, 0);
    EXPECT_EQ(FindGridWorkbook(L"另一个"), nullptr);
    AsyncGridToExcel(&grid, L"另一个", L"", -1, kPlus, kMinus, 0);
    EXPECT_FALSE(std::filesystem::exists(file)) << "a forgotten name writes nothing";
    OpenGridWorkbook(&grid, L"另一个");
    EXPECT_NE(FindGridWorkbook(L"另一个"), nullptr) << "the name can be opened again";
}

TEST_F(LiveGridWorkbook, NamesKeepToTheFolderAndWideGridsToFiftyTwoColumns)
{
    owner.columns = 60;
    grid.SetColumnCount(60);
    pt::Pump();
    // The full name stays the key for later calls, and TearDown closes it under that name; the
    // shortened form is used for the file.
    OpenGridWorkbook(&grid, L"a/b:c");
    const std::filesystem::path file = folder / "abc.xlsx";
    ASSERT_TRUE(std::filesystem::exists(file)) << "the name's path characters are dropped from the file name";
    ScrollTo(1);
    AsyncGridToExcel(&grid, L"a/b:c", L"", -1, kPlus, kMinus, 0);
    excel::_Workbook book = Read(file);
    const excel::_Worksheet& sheet = *book.GetItem(1);
    EXPECT_EQ(sheet.GetName(), CString(L"Sheet1")) << "a name that cannot name a sheet";
    EXPECT_EQ(sheet.GetText(1, 60), CString(L"列60")) << "the headers are all written";
    // Cell texts are the column index plus one, so the last column written, index 51, holds 52.
    // The header row is not held to this limit.
    EXPECT_EQ(sheet.GetText(2, 52), CString(L"52"));
    EXPECT_EQ(sheet.GetItem(2, 53), nullptr) << "rows stop at column 52";
}

TEST(LiveGridPaths, NormalizePathSeparators)
{
    const struct Case {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"users\\u\\excel\\", L"users/u/excel/"},
        {L"./users/u\\excel", L"./users/u/excel"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        CString s = c.in;
        EXPECT_EQ(NormalizePathSeparators(s), int(wcslen(c.out)));
        EXPECT_EQ(s, CString(c.out));
    }
}
